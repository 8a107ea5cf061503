/*
 * Maps the two choices onto backends: CreateSpreadsheet picks the automation or native reader by
 * ReaderKind, and CreateWriter always builds an automation backend whose display option follows
 * WriterDisplay.
 */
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
    // Reached only for a value outside the named cases, such as one cast from an integer.
    throw SpreadsheetError(QStringLiteral("Непознат начин на четене."));
}

std::unique_ptr<TSpreadsheet> CreateWriter(WriterDisplay display)
{
    TAutomationSpreadsheet::Options options;
    options.display = display == WriterDisplay::Headless ? TAutomationSpreadsheet::Options::Display::Headless
                                                         : TAutomationSpreadsheet::Options::Display::Auto;
    return std::make_unique<TAutomationSpreadsheet>(options);
}

} // namespace nolt
