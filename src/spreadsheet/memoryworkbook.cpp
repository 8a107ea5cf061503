/*
 * A workbook kept as an ordered list of named sheets, each a map from (row, column) to a value
 * plus optional formula text. Name lookups go through sheetIndex, which compares without regard to
 * case. requireSheet and requireAddress turn a bad sheet name or cell address into a
 * SpreadsheetError. The builder methods return *this so that calls can be chained.
 */
#include "spreadsheet/memoryworkbook.h"

#include "spreadsheet/celladdress.h"

#include <algorithm>

namespace nolt {

TMemoryWorkbook& TMemoryWorkbook::addSheet(const QString& name)
{
    // A name that already exists, in any case, adds nothing, so sheet names stay unique under
    // case-insensitive comparison.
    if (sheetIndex(name) < 0)
        m_sheets.push_back(Sheet{name, {}});
    return *this;
}

TMemoryWorkbook& TMemoryWorkbook::set(const QString& sheet, int row, int column, const CellVariant& value)
{
    Cells& c = m_sheets[requireSheet(sheet)].cells;
    // Setting Empty erases the cell, so the map holds only non-empty cells, and a formula there is
    // dropped too.
    if (value.isEmpty())
        c.erase({row, column});
    else
        c[{row, column}] = Cell{value, QString()};
    return *this;
}

TMemoryWorkbook& TMemoryWorkbook::set(const QString& sheet, const QString& address, const CellVariant& value)
{
    const auto [row, column] = requireAddress(address);
    return set(sheet, row, column, value);
}

TMemoryWorkbook& TMemoryWorkbook::setNumber(const QString& sheet, const QString& address, double value)
{
    return set(sheet, address, CellVariant::number(value));
}

TMemoryWorkbook& TMemoryWorkbook::setText(const QString& sheet, const QString& address, const QString& value)
{
    return set(sheet, address, CellVariant::text(value));
}

TMemoryWorkbook& TMemoryWorkbook::setFormula(const QString& sheet, const QString& address,
                                             const QString& formula, const CellVariant& result)
{
    const auto key = requireAddress(address);
    // Unlike set, an Empty result still stores the cell, so the formula text is kept. Such a cell
    // also counts in contentArea.
    m_sheets[requireSheet(sheet)].cells[key] = Cell{result, formula};
    return *this;
}

QStringList TMemoryWorkbook::sheetNames() const
{
    QStringList names;
    for (const Sheet& s : m_sheets)
        names << s.name;
    return names;
}

int TMemoryWorkbook::sheetIndex(const QString& name) const
{
    for (int i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

CellVariant TMemoryWorkbook::value(const QString& sheet, int row, int column) const
{
    const Cells& c = m_sheets[requireSheet(sheet)].cells;
    const auto it = c.find({row, column});
    return it == c.end() ? CellVariant() : it->second.value;
}

CellVariant TMemoryWorkbook::value(const QString& sheet, const QString& address) const
{
    const auto [row, column] = requireAddress(address);
    return value(sheet, row, column);
}

QString TMemoryWorkbook::formula(const QString& sheet, const QString& address) const
{
    const Cells& c = m_sheets[requireSheet(sheet)].cells;
    const auto it = c.find(requireAddress(address));
    if (it == c.end())
        return QString();
    // A cell without a formula gives its value's text, so a number cell holding 3 gives "3".
    return it->second.formula.isEmpty() ? it->second.value.toText() : it->second.formula;
}

CellArea TMemoryWorkbook::contentArea(int sheet) const
{
    // The index is not checked here. Callers pass an index they already checked against
    // sheetCount.
    const Cells& c = m_sheets[sheet].cells;
    if (c.empty())
        return CellArea{1, 1, 0, 0};
    // The first key seeds all four bounds, and the loop then widens them. Cells at (2,5) and (4,3)
    // give rows 2..4 and columns 3..5.
    CellArea a{c.begin()->first.first, c.begin()->first.second, c.begin()->first.first,
               c.begin()->first.second};
    for (const auto& [key, cell] : c) {
        a.firstRow = std::min(a.firstRow, key.first);
        a.lastRow = std::max(a.lastRow, key.first);
        a.firstColumn = std::min(a.firstColumn, key.second);
        a.lastColumn = std::max(a.lastColumn, key.second);
    }
    return a;
}

int TMemoryWorkbook::requireSheet(const QString& name) const
{
    const int i = sheetIndex(name);
    if (i < 0)
        throw SpreadsheetError(QStringLiteral("sheet:") + name + QStringLiteral(" не съществува!"));
    return i;
}

std::pair<int, int> TMemoryWorkbook::requireAddress(const QString& address)
{
    int row = 0, column = 0;
    if (!ParseCellAddress(address, &row, &column))
        throw SpreadsheetError(QStringLiteral("Невалиден адрес на клетка: ") + address);
    return {row, column};
}

} // namespace nolt
