#include "spreadsheet/spreadsheet.h"

#ifdef NOLT_HAVE_AUTOMATION
#include "spreadsheet/automation/automationspreadsheet.h"
#endif
#ifdef NOLT_HAVE_NATIVE
#include "spreadsheet/native/nativespreadsheet.h"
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
#ifdef NOLT_HAVE_NATIVE
        return std::make_unique<TNativeSpreadsheet>();
#else
        throw SpreadsheetError(QStringLiteral("Четецът на .xls файлове (Native Excel) не е наличен."));
#endif
    }
    throw SpreadsheetError(QStringLiteral("Непознат начин на четене."));
}

} // namespace nolt
