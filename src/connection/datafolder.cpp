#include "connection/datafolder.h"

#include "connection/databaselist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace nolt {

namespace {

QString WithSeparator(QString folder)
{
    // Paths typed for Windows carry backslashes; here they become "/".
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString StoredFolder(QSettings::Scope scope)
{
    QSettings settings(QSettings::NativeFormat, scope, QStringLiteral("Kavrinex"),
                       QStringLiteral("Nolt2005"));
    // A system-scope QSettings also falls back to nothing else; a user-scope one
    // would fall back to the system file, which is the next step anyway.
    settings.setFallbacksEnabled(false);
    const QVariant value = settings.value(QStringLiteral("DataFolder"));
    // The INI format reads an unquoted value holding commas back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (value.typeId() != QMetaType::QString)
        return {};
    return value.toString();
}

} // namespace

QString GetDataFolder(const QString& programFolder)
{
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        const QString folder = StoredFolder(scope);
        if (!folder.isEmpty())
            return WithSeparator(folder);
    }
    const QString folder = WithSeparator(programFolder);
    if (!programFolder.isEmpty() && QFileInfo(DatabaseListFileName(folder)).isFile())
        return folder;
    return {};
}

QString GetDataFolder()
{
    return GetDataFolder(QCoreApplication::applicationDirPath());
}

} // namespace nolt
