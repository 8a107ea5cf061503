/*
 * Lays a computed pivot result out as a grid of cells. Header rows for the column fields and the
 * measure captions sit on top, header columns for the row fields on the left. The body has one
 * cell per visible column and measure. Header cells hold the labels HeaderTexts gives with repeats
 * blanked, plus a toggle and path where a click should fold or unfold an item. Body cells hold the
 * raw number, which Text formats when asked.
 */
#include "analysis/pivotsheet.h"

#include <cmath>

namespace nolt {

namespace {

// Marks the header cell of `level` of an item whose label shows there as
// one that folds or unfolds its item.
void SetToggle(TPivotSheet::Cell& cell, const TPivotHeader& header, int level)
{
    // Grand totals and cells blanked as repeats get no toggle.
    if (header.kind == TPivotHeader::Kind::GrandTotal || cell.value.toString().isEmpty())
        return;
    const int last = int(header.path.size()) - 1;
    // For path [2024, Q1, Jan], level 0 is an expanded toggle for [2024] and level 1 for [2024,
    // Q1]. The last level toggles only when the item is collapsed, with the full path. Every shown
    // level of a subtotal counts as expanded.
    if (level < last || header.kind == TPivotHeader::Kind::Subtotal) {
        cell.toggle = TPivotSheet::Cell::Toggle::Expanded;
        cell.path = header.path.mid(0, level + 1);
    } else if (level == last && header.collapsed) {
        cell.toggle = TPivotSheet::Cell::Toggle::Collapsed;
        cell.path = header.path;
    }
}

} // namespace

QString TPivotSheet::Text(int row, int column) const
{
    const Cell& cell = cells[row][column];
    if (cell.kind != CellKind::Value)
        return cell.value.toString();
    // A missing value, as left for NaN results, shows as empty text.
    return cell.value.isValid() ? FormatPivotNumber(cell.value.toDouble(), cell.integral) : QString();
}

TPivotSheet PivotToSheet(const TPivotResult& result)
{
    TPivotSheet sheet;
    const int measures = result.MeasureCount();
    const int columnLevels = result.columnFields.size();
    // One header row per column field, then one with the row fields'
    // captions and the measures' captions.
    sheet.headerRows = columnLevels + 1;
    // At least one header column, so the corner exists even with no row fields.
    sheet.headerColumns = qMax(1, int(result.rowFields.size()));
    // Each visible column spans one sheet column per measure; 2 row fields, 3 columns and 2
    // measures give 2 + 3 × 2 = 8.
    const int width = sheet.headerColumns + int(result.columns.size()) * measures;
    const auto blankRow = [&] {
        QVector<TPivotSheet::Cell> row(width);
        return row;
    };

    for (int r = 0; r < sheet.headerRows; ++r) {
        QVector<TPivotSheet::Cell> row = blankRow();
        for (int c = 0; c < sheet.headerColumns; ++c) {
            row[c].kind = TPivotSheet::CellKind::Corner;
            if (r == sheet.headerRows - 1 && c < result.rowFieldCaptions.size())
                row[c].value = result.rowFieldCaptions[c];
            else
                row[c].value = QString();
        }
        sheet.cells.append(row);
    }
    // The column fields' captions stand in the corner, one per header row.
    for (int level = 0; level < columnLevels; ++level)
        sheet.cells[level][sheet.headerColumns - 1].value = result.columnFieldCaptions[level];
    for (int column = 0; column < result.columns.size(); ++column) {
        const TPivotHeader& header = result.columns[column];
        const bool total = header.kind != TPivotHeader::Kind::Item;
        const QStringList texts = result.HeaderTexts(false, column, true);
        for (int m = 0; m < measures; ++m) {
            const int x = sheet.headerColumns + column * measures + m;
            for (int level = 0; level < columnLevels; ++level) {
                TPivotSheet::Cell& cell = sheet.cells[level][x];
                cell.kind = TPivotSheet::CellKind::ColumnHeader;
                cell.total = total;
                // Only the first of a column's measure cells carries its label and toggle; the
                // others stay empty but keep the header kind and total flag.
                cell.value = m == 0 ? texts.value(level) : QString();
                if (m == 0)
                    SetToggle(cell, header, level);
            }
            TPivotSheet::Cell& cell = sheet.cells[sheet.headerRows - 1][x];
            cell.kind = TPivotSheet::CellKind::ColumnHeader;
            cell.total = total;
            cell.value = result.measureCaptions[m];
        }
    }

    for (int r = 0; r < result.rows.size(); ++r) {
        QVector<TPivotSheet::Cell> row = blankRow();
        const bool rowTotal = result.rows[r].kind != TPivotHeader::Kind::Item;
        const QStringList texts = result.HeaderTexts(true, r, true);
        for (int c = 0; c < sheet.headerColumns; ++c) {
            row[c].kind = TPivotSheet::CellKind::RowHeader;
            row[c].total = rowTotal;
            row[c].value = texts.value(c);
            SetToggle(row[c], result.rows[r], c);
        }
        for (int column = 0; column < result.columns.size(); ++column) {
            // A body cell is a total when its row or its column is a subtotal or grand total.
            const bool total = rowTotal || result.columns[column].kind != TPivotHeader::Kind::Item;
            for (int m = 0; m < measures; ++m) {
                TPivotSheet::Cell& cell = row[sheet.headerColumns + column * measures + m];
                const double value = result.Value(r, column, m);
                // NaN leaves the cell's value invalid, which Text and the exports show as blank.
                if (!std::isnan(value))
                    cell.value = value;
                cell.total = total;
                // Counts are flagged integral so they print without decimals.
                cell.integral = result.measures[m].aggregate == TPivotAggregate::Count;
            }
        }
        sheet.cells.append(row);
    }
    return sheet;
}

} // namespace nolt
