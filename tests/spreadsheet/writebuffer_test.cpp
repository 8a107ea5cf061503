/*
 * Checks how TWriteBuffer turns cell-by-cell set calls into blocks: rows that start at the same
 * column with the same width join one rectangle, a later write to a cell replaces the earlier
 * value, and an empty CellVariant becomes a clear that no block holds and that splits a run.
 */
#include "spreadsheet/automation/writebuffer.h"

#include <gtest/gtest.h>

using namespace nolt;

namespace {
CellVariant n(double v) { return CellVariant::number(v); }
}

TEST(WriteBuffer, GroupsAdjacentWritesIntoRectangles)
{
    TWriteBuffer b;
    // A 2x3 rectangle at B2, written out of order, with one cell rewritten.
    for (int r = 2; r <= 3; ++r)
        for (int c = 4; c >= 2; --c)
            b.set(r, c, n(r * 10 + c));
    // Replaces 23 at row 2, column 3, so the first block's top row reads 22, 99, 24.
    b.set(2, 3, n(99));
    // A lone cell, a run with a different span below the rectangle, a clear.
    b.set(10, 1, CellVariant::text(QStringLiteral("x")));
    // Row 4 starts at column 2 but spans two columns, not three, so it stays a block of its own.
    b.set(4, 2, n(1));
    b.set(4, 3, n(2));
    b.set(7, 7, CellVariant());

    const QVector<TWriteBuffer::Block> blocks = b.blocks();
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].row, 2);
    EXPECT_EQ(blocks[0].column, 2);
    ASSERT_EQ(blocks[0].values.size(), 2);
    EXPECT_EQ(blocks[0].values[0], (QVector<CellVariant>{n(22), n(99), n(24)}));
    EXPECT_EQ(blocks[0].values[1], (QVector<CellVariant>{n(32), n(33), n(34)}));
    EXPECT_EQ(blocks[1].row, 4);
    EXPECT_EQ(blocks[1].values, (QVector<QVector<CellVariant>>{{n(1), n(2)}}));
    EXPECT_EQ(blocks[2].row, 10);
    EXPECT_EQ(blocks[2].values[0][0].toText(), QStringLiteral("x"));
    ASSERT_EQ(b.clears().size(), 1);
    EXPECT_EQ(b.clears()[0], std::make_pair(7, 7));
}

TEST(WriteBuffer, AClearSplitsARun)
{
    TWriteBuffer b;
    b.set(1, 1, n(1));
    b.set(1, 2, CellVariant());
    b.set(1, 3, n(3));
    const QVector<TWriteBuffer::Block> blocks = b.blocks();
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[1].column, 3);
}
