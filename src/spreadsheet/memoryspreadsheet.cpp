#include "spreadsheet/memoryspreadsheet.h"

#include "spreadsheet/celladdress.h"

namespace nolt {

TMemoryWorkbook& TMemorySpreadsheet::addWorkbook(const QString& path)
{
    // QMap's operator[] creates an empty workbook for a new path and returns the stored one for a
    // known path, so adding the same path twice builds on one workbook.
    return m_files[path];
}

const TMemoryWorkbook* TMemorySpreadsheet::file(const QString& path) const
{
    const auto it = m_files.constFind(path);
    return it == m_files.constEnd() ? nullptr : &it.value();
}

const TMemoryWorkbook* TMemorySpreadsheet::lastWorkbook() const
{
    // This is the working copy that OpenWorkbook made, not the registered file, so it shows the
    // writes even when SaveWorkbookAs was never called.
    return m_workbook ? &*m_workbook : nullptr;
}

QString TMemorySpreadsheet::selectedSheet() const
{
    // This gives an empty text while no workbook is open, or when the open one has no sheets,
    // because sheetName would then index nothing.
    return m_open && m_workbook->sheetCount() > 0 ? m_workbook->sheetName(m_sheet) : QString();
}

void TMemorySpreadsheet::StartReader()
{
    m_started = true;
}

void TMemorySpreadsheet::OpenWorkbook(const QString& path)
{
    requireStarted();
    const auto it = m_files.constFind(path);
    if (it == m_files.constEnd())
        throw SpreadsheetError(QStringLiteral("Възникна грешка при отваряне на файл: ") + path);
    // The optional takes a copy of the registered workbook. Writes change only this copy until
    // SaveWorkbookAs stores it back under a path.
    m_workbook = it.value();
    m_lastPath = path;
    // Each open starts on the first sheet, whatever was selected in a previous workbook.
    m_sheet = 0;
    m_open = true;
}

void TMemorySpreadsheet::SelectSheet(const QString& name)
{
    requireOpen();
    // Sheet names match without regard to case, so "data" selects a sheet named "Data".
    const int i = m_workbook->sheetIndex(name);
    if (i < 0)
        throw SpreadsheetError(QStringLiteral("sheet:") + name + QStringLiteral(" не съществува!"));
    m_sheet = i;
}

CellVariant TMemorySpreadsheet::CellValue(int row, int column)
{
    const TMemoryWorkbook::Cells& c = selectedCells();
    const auto it = c.find({row, column});
    // A position with no stored cell reads as an Empty value.
    return it == c.end() ? CellVariant() : it->second.value;
}

CellVariant TMemorySpreadsheet::RangeValue(const QString& address)
{
    int row = 0, column = 0;
    if (!ParseCellAddress(address, &row, &column))
        throw SpreadsheetError(QStringLiteral("Невалиден адрес на клетка: ") + address);
    return CellValue(row, column);
}

CellArea TMemorySpreadsheet::UsedArea()
{
    // Because cells are stored only where they hold something, the used area and the content area
    // are the same here.
    return ContentArea();
}

void TMemorySpreadsheet::CloseWorkbook()
{
    // Only the flag is cleared. m_workbook is kept so lastWorkbook still works after closing.
    m_open = false;
}

void TMemorySpreadsheet::StopReader()
{
    m_open = false;
    m_started = false;
}

QStringList TMemorySpreadsheet::SheetNames()
{
    requireOpen();
    return m_workbook->sheetNames();
}

CellArea TMemorySpreadsheet::ContentArea()
{
    // The call is made for its checks, that a workbook is open and has a sheet, before contentArea
    // indexes m_sheet.
    selectedCells();
    return m_workbook->contentArea(m_sheet);
}

QString TMemorySpreadsheet::Formula(const QString& address)
{
    int row = 0, column = 0;
    if (!ParseCellAddress(address, &row, &column))
        throw SpreadsheetError(QStringLiteral("Невалиден адрес на клетка: ") + address);
    const TMemoryWorkbook::Cells& c = selectedCells();
    const auto it = c.find({row, column});
    if (it == c.end())
        return QString();
    // A plain value cell gives its text form, for example the Number 2.5 gives "2.5".
    return it->second.formula.isEmpty() ? it->second.value.toText() : it->second.formula;
}

void TMemorySpreadsheet::SetValue(const QString& address, const CellVariant& value)
{
    int row = 0, column = 0;
    if (!ParseCellAddress(address, &row, &column))
        throw SpreadsheetError(QStringLiteral("Невалиден адрес на клетка: ") + address);
    SetCellValue(row, column, value);
}

void TMemorySpreadsheet::SetCellValue(int row, int column, const CellVariant& value)
{
    TMemoryWorkbook::Cells& c = selectedCells();
    // Writing an Empty value removes the cell, including any formula it held.
    if (value.isEmpty())
        c.erase({row, column});
    else
        c[{row, column}] = TMemoryWorkbook::Cell{value, QString()};
}

void TMemorySpreadsheet::SetBlock(int row, int column, const QVector<QVector<CellVariant>>& values)
{
    TMemoryWorkbook::Cells& c = selectedCells();
    // Empty entries are skipped, so they leave the cells already there rather than clearing them
    // as SetCellValue would.
    for (int r = 0; r < values.size(); ++r)
        for (int k = 0; k < values[r].size(); ++k)
            if (!values[r][k].isEmpty())
                c[{row + r, column + k}] = TMemoryWorkbook::Cell{values[r][k], QString()};
}

void TMemorySpreadsheet::CopyColumns(int sourceFirst, int sourceLast, int destFirst, int destLast)
{
    TMemoryWorkbook::Cells& c = selectedCells();
    const int width = sourceLast - sourceFirst + 1;
    const int destWidth = destLast - destFirst + 1;
    if (width < 1 || destWidth < 1)
        throw SpreadsheetError(QStringLiteral("Невалиден обхват на колони за копиране."));
    // As in a spreadsheet application: a destination that is a multiple of
    // the source's width is filled by repeating it, otherwise one copy lands
    // at the first destination column.
    const int copies = destWidth % width == 0 ? destWidth / width : 1;
    // The snapshot keeps reads on the original cells when the source and destination overlap,
    // since c changes as columns are written.
    const TMemoryWorkbook::Cells source = c;
    for (int n = 0; n < copies; ++n) {
        for (int k = 0; k < width; ++k) {
            const int from = sourceFirst + k;
            const int to = destFirst + n * width + k;
            if (from == to)
                continue;
            // The destination column is cleared first, so cells that the source column lacks do
            // not survive the copy.
            for (auto it = c.begin(); it != c.end();)
                it = it->first.second == to ? c.erase(it) : std::next(it);
            for (const auto& [key, cell] : source)
                if (key.second == from)
                    c[{key.first, to}] = cell;
        }
    }
}

void TMemorySpreadsheet::SetCalculationManual(bool manual)
{
    requireOpen();
    m_calculationManual = manual;
}

void TMemorySpreadsheet::Recalculate()
{
    requireOpen();
    // Nothing is evaluated. The count only records how often the code under test asked for a
    // recalculation.
    ++m_recalculations;
}

void TMemorySpreadsheet::ShowWorkbook()
{
    requireOpen();
    m_shown = true;
}

void TMemorySpreadsheet::SaveWorkbookAs(const QString& path)
{
    requireOpen();
    // This replaces any file already stored under path. m_saved records every call, so a path
    // saved twice appears twice.
    m_files[path] = *m_workbook;
    m_saved << path;
}

TMemoryWorkbook::Cells& TMemorySpreadsheet::selectedCells()
{
    // Because the sheet count is checked here, the cells(m_sheet) call below always has a sheet to
    // index.
    requireOpen();
    if (m_workbook->sheetCount() == 0)
        throw SpreadsheetError(QStringLiteral("Работната книга няма листове."));
    return m_workbook->cells(m_sheet);
}

void TMemorySpreadsheet::requireStarted() const
{
    if (!m_started)
        throw SpreadsheetError(QStringLiteral("Четецът на работни книги не е стартиран."));
}

void TMemorySpreadsheet::requireOpen() const
{
    // The started check comes first, so before StartReader the error says the reader is not
    // started, even if no workbook is open either.
    requireStarted();
    if (!m_open)
        throw SpreadsheetError(QStringLiteral("Няма отворена работна книга."));
}

} // namespace nolt
