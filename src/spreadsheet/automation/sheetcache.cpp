/*
 * Reads a sheet's cells from the office lazily and keeps them as values and formulas. load() must
 * come first: it records the sheet, the date helper and the used area's bounds, and drops earlier
 * blocks and writes. Every read goes through entry(). It answers from the cells written since the
 * load, or else from the fixed-size block that holds the cell, reading that block with readBlock()
 * on first use. TDocumentDates is reset per document; it caches which format keys are dates and
 * turns date-formatted numbers into serials on the common base.
 */
#include "spreadsheet/automation/sheetcache.h"

#include "spreadsheet/automation/unoconvert.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/NumberFormat.hpp>

#include <algorithm>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace nolt {

void TDocumentDates::reset(const Reference<util::XNumberFormats>& formats, double nullDateOffset)
{
    m_formats = formats;
    m_offset = nullDateOffset;
    m_isDate.clear();
}

// Each key is looked up once. A missing format object, a failed lookup or a non-date type all
// store false, so no key is asked of the office twice until the next reset().
bool TDocumentDates::isDateFormat(sal_Int32 key)
{
    auto known = m_isDate.constFind(key);
    if (known == m_isDate.constEnd()) {
        sal_Int16 type = 0;
        try {
            if (m_formats.is())
                m_formats->getByKey(key)->getPropertyValue("Type") >>= type;
        } catch (const uno::Exception&) {
            type = 0;
        }
        known = m_isDate.insert(key, (type & util::NumberFormat::DATE) != 0);
    }
    return known.value();
}

// The number is shifted by the document's offset before the calendar check: in the 1904 system
// (offset 1462) a cell number of 0 becomes serial 1462.
CellVariant TDocumentDates::value(double number, bool dateFormat) const
{
    if (dateFormat) {
        const double serial = number + m_offset;
        if (CellVariant::isCalendarSerial(serial))
            return CellVariant::dateSerial(serial);
    }
    return CellVariant::number(number);
}

void TSheetCache::load(const Reference<sheet::XSpreadsheet>& sheet, TDocumentDates& dates)
{
    m_sheet = sheet;
    m_dates = &dates;
    // The cursor is moved to the used area's start and then extended to its end, so its address is
    // the used area. UNO gives that address 0-based, so StartRow 0 becomes row 1.
    Reference<sheet::XSheetCellCursor> cursor = sheet->createCursor();
    Reference<sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
    used->gotoStartOfUsedArea(false);
    used->gotoEndOfUsedArea(true);
    const table::CellRangeAddress a = Reference<sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
    m_area = CellArea{a.StartRow + 1, a.StartColumn + 1, a.EndRow + 1, a.EndColumn + 1};
    // Blocks and writes belong to the previous sheet, so both are dropped.
    m_blocks.clear();
    m_written.clear();
    m_valuesStale = false;
}

void TSheetCache::readBlock(Block& block)
{
    const CellArea& b = block.area;
    const qsizetype rows = qsizetype(b.lastRow) - b.firstRow + 1;
    const qsizetype columns = qsizetype(b.lastColumn) - b.firstColumn + 1;
    // UNO positions are 0-based and column first, hence the minus ones and the column-row order.
    const Reference<table::XCellRange> range =
        m_sheet->getCellRangeByPosition(b.firstColumn - 1, b.firstRow - 1, b.lastColumn - 1, b.lastRow - 1);

    const uno::Sequence<uno::Sequence<uno::Any>> data = Reference<sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
    const uno::Sequence<uno::Sequence<::rtl::OUString>> formulas =
        Reference<sheet::XCellRangeFormula>(range, UNO_QUERY_THROW)->getFormulaArray();

    // Cells whose number format is a date: the block split into ranges of
    // one format each, a few calls per distinct format.
    QVector<bool> isDate(rows * columns, false);
    Reference<container::XIndexAccess> formatRanges =
        Reference<sheet::XUniqueCellFormatRangesSupplier>(range, UNO_QUERY_THROW)->getUniqueCellFormatRanges();
    // Each entry is a set of ranges that share one number format; only those whose key is a date
    // format mark cells.
    const sal_Int32 formatCount = formatRanges->getCount();
    for (sal_Int32 i = 0; i < formatCount; ++i) {
        Reference<beans::XPropertySet> props(formatRanges->getByIndex(i), UNO_QUERY_THROW);
        sal_Int32 key = 0;
        props->getPropertyValue("NumberFormat") >>= key;
        if (!m_dates->isDateFormat(key))
            continue;
        Reference<sheet::XSheetCellRanges> ranges(props, UNO_QUERY_THROW);
        const uno::Sequence<table::CellRangeAddress> addresses = ranges->getRangeAddresses();
        for (const table::CellRangeAddress& r : addresses) {
            // Each range is clamped to the block and made block-relative: for a block starting at
            // row 257, UNO row 300 lands on block row 300 - 256 = 44.
            for (sal_Int32 row = std::max(r.StartRow, b.firstRow - 1); row <= std::min(r.EndRow, b.lastRow - 1); ++row)
                for (sal_Int32 col = std::max(r.StartColumn, b.firstColumn - 1);
                     col <= std::min(r.EndColumn, b.lastColumn - 1); ++col)
                    isDate[(row - (b.firstRow - 1)) * columns + (col - (b.firstColumn - 1))] = true;
        }
    }

    // Every cell starts as an empty Entry. The loops stop at the shorter of the block and the
    // returned arrays, so cells the arrays lack stay empty.
    block.cells = QVector<Entry>(rows * columns);
    for (qsizetype r = 0; r < rows && r < data.getLength(); ++r) {
        const uno::Sequence<uno::Any>& line = data[r];
        for (qsizetype c = 0; c < columns && c < line.getLength(); ++c) {
            Entry& e = block.cells[r * columns + c];
            const uno::Any& any = line[c];
            double number = 0;
            ::rtl::OUString text;
            // A number is tried first and passes through the date helper with this cell's own
            // flag; an empty text leaves the value empty.
            if (any >>= number) {
                e.value = m_dates->value(number, isDate[r * columns + c]);
            } else if (any >>= text) {
                if (!text.isEmpty())
                    e.value = CellVariant::text(unoconv::toQString(text));
            } else if (!any.hasValue()) {
                // An error value: the data array leaves it void; its shown
                // text is the error's name ("#DIV/0!").
                Reference<table::XCell> cell = range->getCellByPosition(c, r);
                // This costs one extra call per void cell, unlike the rest of the block, which is
                // read in bulk.
                const QString shown = unoconv::toQString(Reference<text::XText>(cell, UNO_QUERY_THROW)->getString());
                if (!shown.isEmpty())
                    e.value = CellVariant::text(shown);
            }
            if (r < formulas.getLength() && c < formulas[r].getLength()) {
                const ::rtl::OUString& f = formulas[r][c];
                // The formula array holds constants as their text too. Only text starting with "="
                // counts as a formula, so formula() falls back to the value text for every other
                // cell.
                if (f.startsWith("="))
                    e.formula = unoconv::toQString(f);
            }
        }
    }
}

// Every written cell widens the area, cleared ones included.
CellArea TSheetCache::usedArea() const
{
    CellArea a = m_area;
    for (auto it = m_written.constBegin(); it != m_written.constEnd(); ++it) {
        a.firstRow = std::min(a.firstRow, it.key().first);
        a.lastRow = std::max(a.lastRow, it.key().first);
        a.firstColumn = std::min(a.firstColumn, it.key().second);
        a.lastColumn = std::max(a.lastColumn, it.key().second);
    }
    return a;
}

CellArea TSheetCache::contentArea()
{
    // {1,1,0,0} is the empty area, with its last row before its first. The first range added
    // replaces it outright, so its ones never enter the minimum.
    CellArea a{1, 1, 0, 0};
    bool any = false;
    auto add = [&](int firstRow, int firstColumn, int lastRow, int lastColumn) {
        if (!any) {
            a = CellArea{firstRow, firstColumn, lastRow, lastColumn};
            any = true;
            return;
        }
        a.firstRow = std::min(a.firstRow, firstRow);
        a.lastRow = std::max(a.lastRow, lastRow);
        a.firstColumn = std::min(a.firstColumn, firstColumn);
        a.lastColumn = std::max(a.lastColumn, lastColumn);
    };
    // The office lists its non-empty cells as ranges: no cell is read.
    if (m_sheet.is() && m_area.lastRow >= m_area.firstRow) {
        // This is skipped for an empty used area, where lastRow is below firstRow.
        const Reference<table::XCellRange> range = m_sheet->getCellRangeByPosition(
            m_area.firstColumn - 1, m_area.firstRow - 1, m_area.lastColumn - 1, m_area.lastRow - 1);
        const Reference<sheet::XSheetCellRanges> filled =
            Reference<sheet::XCellRangesQuery>(range, UNO_QUERY_THROW)
                ->queryContentCells(sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME | sheet::CellFlags::STRING
                                    | sheet::CellFlags::FORMULA);
        for (const table::CellRangeAddress& r : filled->getRangeAddresses())
            add(r.StartRow + 1, r.StartColumn + 1, r.EndRow + 1, r.EndColumn + 1);
    }
    // A written cell counts here only when its value is non-empty.
    for (auto it = m_written.constBegin(); it != m_written.constEnd(); ++it)
        if (!it.value().value.isEmpty())
            add(it.key().first, it.key().second, it.key().first, it.key().second);
    return a;
}

// Written cells win over blocks. The returned pointer points into a hash and is good only until
// the next entry() or applyWrite(), since either may insert or clear; value() and formula() copy
// from it at once.
const TSheetCache::Entry* TSheetCache::entry(int row, int column)
{
    const auto w = m_written.constFind({row, column});
    if (w != m_written.constEnd())
        return &w.value();
    if (!m_sheet.is() || row < m_area.firstRow || row > m_area.lastRow || column < m_area.firstColumn
        || column > m_area.lastColumn)
        return nullptr;
    // Block coordinates, e.g. with the used area starting at A1: row 600 is block row 599 / 256 =
    // 2, column 70 is block column 69 / 64 = 1, and the key is 2 << 32 | 1.
    const qint64 blockRow = (row - m_area.firstRow) / kBlockRows;
    const qint64 blockColumn = (column - m_area.firstColumn) / kBlockColumns;
    const qint64 key = (blockRow << 32) | blockColumn;
    auto it = m_blocks.find(key);
    if (it == m_blocks.end()) {
        // A full cache drops every block, not just the oldest.
        if (m_blocks.size() >= kMaxBlocks)
            m_blocks.clear();   // bounded memory: start again with the blocks now asked for
        Block block;
        block.area.firstRow = m_area.firstRow + int(blockRow) * kBlockRows;
        block.area.firstColumn = m_area.firstColumn + int(blockColumn) * kBlockColumns;
        // Blocks on the area's lower or right edge are cut short, so the index below uses this
        // block's own width.
        block.area.lastRow = std::min(m_area.lastRow, block.area.firstRow + kBlockRows - 1);
        block.area.lastColumn = std::min(m_area.lastColumn, block.area.firstColumn + kBlockColumns - 1);
        readBlock(block);
        it = m_blocks.insert(key, std::move(block));
    }
    const Block& b = it.value();
    const qsizetype columns = qsizetype(b.area.lastColumn) - b.area.firstColumn + 1;
    return &b.cells[qsizetype(row - b.area.firstRow) * columns + (column - b.area.firstColumn)];
}

CellVariant TSheetCache::value(int row, int column)
{
    const Entry* e = entry(row, column);
    return e ? e->value : CellVariant();
}

QString TSheetCache::formula(int row, int column)
{
    const Entry* e = entry(row, column);
    if (!e)
        return QString();
    return e->formula.isEmpty() ? e->value.toText() : e->formula;
}

void TSheetCache::applyWrite(int row, int column, const CellVariant& value)
{
    // The written entry has no formula, so the cell reads as this constant from now on. Its block
    // is left as it is, since entry() looks in m_written first.
    m_written.insert({row, column}, Entry{value, QString()});
}

} // namespace nolt
