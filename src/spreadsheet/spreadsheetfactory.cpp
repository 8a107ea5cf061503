#include "spreadsheet/spreadsheet.h"

#ifdef NOLT_HAVE_AUTOMATION
#include "spreadsheet/automation/automationspreadsheet.h"
#endif

namespace nolt {

std::unique_ptr<TSpreadsheet> CreateSpreadsheet(ReaderKind kind)
{
    switch (kind) {
    case ReaderKind::Automation:
#ifdef NOLT_HAVE_AUTOMATION
        return std::make_unique<TAutomationSpreadsheet>();
#else
        throw SpreadsheetError(QStringLiteral("Програмата е построена без връзка с LibreOffice."));
#endif
    case ReaderKind::Native:
        // The native .xls reader joins here once it is built.
        throw SpreadsheetError(QStringLiteral("Четецът на .xls файлове (Native Excel) не е наличен."));
    }
    throw SpreadsheetError(QStringLiteral("Непознат начин на четене."));
}

} // namespace nolt
