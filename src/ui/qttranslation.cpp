#include "ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace nolt {

bool InstallQtTranslation()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Owned by the application, so it lives as long as the texts are used.
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Bulgarian, QLocale::Bulgaria), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace nolt
