// TPivotSheet: a computed pivot laid out as a rectangle of cells, the way
// every output shows it — header rows with the column items (and measure
// captions), header columns with the row items, then the values. The grid
// widget, the page painter and the file exports all read this one layout.
#pragma once

#include "analysis/pivotresult.h"

#include <QVariant>
#include <QVector>

namespace nolt {

struct TPivotSheet {
    enum class CellKind {
        Corner,       // above the row headers: the row fields' captions
        ColumnHeader, // a column item or measure caption
        RowHeader,    // a row item's label
        Value,        // a number (or empty)
    };
    struct Cell {
        QVariant value;            // QString for headers, double for values (invalid when empty)
        CellKind kind = CellKind::Value;
        bool total = false;        // in a subtotal or grand-total row or column
        bool integral = false;     // a count: shown without decimals
        // Header cells of an item that has items of an inner field: the
        // item's label path and whether it shows them (Expanded) or is
        // folded to one line (Collapsed).
        enum class Toggle { None, Expanded, Collapsed };
        Toggle toggle = Toggle::None;
        QStringList path;
    };

    int headerRows = 0;
    int headerColumns = 0;
    QVector<QVector<Cell>> cells;  // rows of equal length

    int RowCount() const { return cells.size(); }
    int ColumnCount() const { return cells.isEmpty() ? 0 : cells.first().size(); }
    // What the cell shows: headers as they stand, values by FormatPivotNumber.
    QString Text(int row, int column) const;
};

// Lays out `result`. Value columns run column item by column item, each
// with one cell per measure.
TPivotSheet PivotToSheet(const TPivotResult& result);

} // namespace nolt
