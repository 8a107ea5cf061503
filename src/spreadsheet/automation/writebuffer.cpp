/*
 * Pending writes sit in a map ordered by row, then column, so one pass walks them row-major.
 * blocks() cuts that pass into row runs and stacks the runs into rectangles. clears() lists the
 * empty writes that blocks() skips.
 */
#include "spreadsheet/automation/writebuffer.h"

#include <QHash>

namespace nolt {

void TWriteBuffer::set(int row, int column, const CellVariant& value)
{
    m_cells[{row, column}] = value;
}

QVector<TWriteBuffer::Block> TWriteBuffer::blocks() const
{
    QVector<Block> result;
    // Blocks that may still grow downwards, by their column span.
    QHash<std::pair<int, int>, int> open;
    auto it = m_cells.begin();
    // Each pass of this loop takes one run. A run ends at a column gap, a new row or an empty
    // value.
    while (it != m_cells.end()) {
        if (it->second.isEmpty()) {
            ++it;
            continue;
        }
        // One run: consecutive non-empty cells of one row.
        const int row = it->first.first;
        const int first = it->first.second;
        QVector<CellVariant> run;
        int last = first - 1;
        while (it != m_cells.end() && it->first.first == row && it->first.second == last + 1
               && !it->second.isEmpty()) {
            run.push_back(it->second);
            last = it->first.second;
            ++it;
        }
        const std::pair<int, int> span{first, last};
        const auto o = open.constFind(span);
        // A run is stacked only onto the block with the same span that ends on the row just above.
        // With A1:B1 and A2:B2 written, the row-1 block holds one row and 1 + 1 == 2, so row 2
        // joins it. After a gap, a new block takes over the span.
        if (o != open.constEnd()) {
            Block& b = result[o.value()];
            if (b.row + b.values.size() == row) {
                b.values.push_back(run);
                continue;
            }
        }
        result.push_back(Block{row, first, {run}});
        open.insert(span, result.size() - 1);
    }
    return result;
}

QVector<std::pair<int, int>> TWriteBuffer::clears() const
{
    QVector<std::pair<int, int>> result;
    for (const auto& [key, value] : m_cells)
        if (value.isEmpty())
            result.push_back(key);
    return result;
}

} // namespace nolt
