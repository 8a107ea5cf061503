/*
 * Looks for "soffice" on the search path first, then falls back to one fixed install path, which
 * must exist as an executable file.
 */
#include "app/officecheck.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace nolt {

bool IsSpreadsheetApplicationInstalled()
{
    if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return true;
    const QFileInfo fallback(QStringLiteral("/usr/lib/libreoffice/program/soffice"));
    return fallback.isFile() && fallback.isExecutable();
}

} // namespace nolt
