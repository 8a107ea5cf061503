// TWriteBuffer: cell writes held back so that they reach the office in as few
// calls as possible. Writes are grouped into rectangles — runs of adjacent
// cells in a row, and runs with the same columns on consecutive rows merged —
// each of which the backend sends with one setDataArray call.
#pragma once

#include "spreadsheet/cellvariant.h"

#include <QVector>

#include <map>
#include <utility>

namespace nolt {

class TWriteBuffer {
public:
    struct Block {
        int row = 1;       // top-left cell, 1-based
        int column = 1;
        QVector<QVector<CellVariant>> values;  // rows of equal length
    };

    // A later write to the same cell replaces the earlier one; an empty value
    // clears the cell.
    void set(int row, int column, const CellVariant& value);
    bool isEmpty() const { return m_cells.empty(); }
    int size() const { return static_cast<int>(m_cells.size()); }
    void clear() { m_cells.clear(); }

    // The non-empty writes as rectangles, in row order.
    QVector<Block> blocks() const;
    // The cells to clear (row, column).
    QVector<std::pair<int, int>> clears() const;

private:
    std::map<std::pair<int, int>, CellVariant> m_cells;
};

} // namespace nolt
