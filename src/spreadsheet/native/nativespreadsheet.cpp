/*
 * Adapts TXlsWorkbook to the TSpreadsheet interface. StartReader must come before OpenWorkbook,
 * and the read calls need an open workbook; requireStarted and requireOpen check this and throw
 * SpreadsheetError otherwise. The selected sheet index goes back to 0 whenever a workbook is
 * opened or closed, and errors from opening a file are rethrown as SpreadsheetError with the path.
 */
#include "spreadsheet/native/nativespreadsheet.h"

#include "spreadsheet/celladdress.h"
#include "spreadsheet/native/xlsformaterror.h"

namespace nolt {

void TNativeSpreadsheet::StartReader()
{
    m_started = true;
    // Drops any workbook left open from an earlier start.
    m_workbook.reset();
}

void TNativeSpreadsheet::OpenWorkbook(const QString& path)
{
    requireStarted();
    // Clearing first means a failed open leaves no workbook, so requireOpen refuses later reads.
    m_workbook.reset();
    m_sheet = 0;
    const QString failure = QStringLiteral("Възникна грешка при отваряне на файл: ") + path;
    try {
        m_workbook = TXlsWorkbook::fromFile(path);
    } catch (const XlsFormatError& e) {
        // The reason from XlsFormatError follows the message on a new line.
        throw SpreadsheetError(failure + QLatin1Char('\n') + e.text());
    } catch (const std::exception&) {
        // Out of memory or the like: still the file's fault as far as the user goes.
        throw SpreadsheetError(failure);
    }
}

void TNativeSpreadsheet::SelectSheet(const QString& name)
{
    requireOpen();
    const int index = m_workbook->sheetIndex(name);
    if (index < 0)
        throw SpreadsheetError(QStringLiteral("sheet:") + name + QStringLiteral(" не съществува!"));
    // sheetIndex returns a negative value for an unknown name.
    m_sheet = index;
}

CellVariant TNativeSpreadsheet::CellValue(int row, int column)
{
    requireOpen();
    return m_workbook->value(m_sheet, row, column);
}

CellVariant TNativeSpreadsheet::RangeValue(const QString& address)
{
    int row = 0, column = 0;
    // Dollars are stripped before parsing, so "$B$3" reads the same cell as "B3".
    if (!ParseCellAddress(StripDollars(address), &row, &column))
        throw SpreadsheetError(QStringLiteral("Невалиден адрес на клетка: ") + address);
    // Goes through CellValue, which checks for an open workbook and reads the selected sheet.
    return CellValue(row, column);
}

CellArea TNativeSpreadsheet::UsedArea()
{
    requireOpen();
    return CellArea{1, 1, 500, 10};
}

void TNativeSpreadsheet::CloseWorkbook()
{
    m_workbook.reset();
    m_sheet = 0;
}

void TNativeSpreadsheet::StopReader()
{
    // Closes first, so a stopped reader holds no workbook; after this, calls need StartReader
    // again.
    CloseWorkbook();
    m_started = false;
}

QStringList TNativeSpreadsheet::SheetNames()
{
    requireOpen();
    return m_workbook->sheetNames();
}

CellArea TNativeSpreadsheet::ContentArea()
{
    requireOpen();
    return m_workbook->contentArea(m_sheet);
}

void TNativeSpreadsheet::requireStarted() const
{
    if (!m_started)
        throw SpreadsheetError(QStringLiteral("Четецът на работни книги не е стартиран."));
}

void TNativeSpreadsheet::requireOpen() const
{
    requireStarted();
    if (!m_workbook)
        throw SpreadsheetError(QStringLiteral("Няма отворена работна книга."));
}

} // namespace nolt
