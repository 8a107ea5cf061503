#include "spreadsheet/spreadsheet.h"

#include "spreadsheet/automation/automationspreadsheet.h"
#include "spreadsheet/native/nativespreadsheet.h"

namespace nolt {

std::unique_ptr<TSpreadsheet> CreateSpreadsheet(ReaderKind kind)
{
    switch (kind) {
    case ReaderKind::Automation:
        return std::make_unique<TAutomationSpreadsheet>();
    case ReaderKind::Native:
        return std::make_unique<TNativeSpreadsheet>();
    }
    throw SpreadsheetError(QStringLiteral("Непознат начин на четене."));
}

} // namespace nolt
