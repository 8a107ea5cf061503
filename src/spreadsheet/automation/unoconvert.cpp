/*
 * Builds absolute file URLs from local paths and turns UNO exception messages into trimmed Qt
 * text, with a fixed fallback text.
 */
#include "spreadsheet/automation/unoconvert.h"

#include <QFileInfo>
#include <QUrl>

namespace nolt::unoconv {

::rtl::OUString fileUrl(const QString& path)
{
    return toOUString(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

QString message(const css::uno::Exception& e)
{
    const QString m = toQString(e.Message).trimmed();
    return m.isEmpty() ? QStringLiteral("LibreOffice error") : m;
}

} // namespace nolt::unoconv
