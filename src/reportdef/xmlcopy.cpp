/*
 * Turns a report name into a file path inside the given folder, ending in ".xml".
 */
#include "reportdef/xmlcopy.h"

#include <QDir>

namespace nolt {

QString XmlCopyPath(const QString& folder, const QString& reportName)
{
    QString name = reportName;
    for (QChar& c : name)
        if (c < QChar(0x20) || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // A name that is empty, "." or ".." gets a leading "_", so ".." becomes "_...xml" and never
    // points at a parent folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name.prepend(QLatin1Char('_'));
    return QDir(folder).filePath(name + QStringLiteral(".xml"));
}

} // namespace nolt
