// TSheetCache: one sheet's cells read from the office in blocks, so that cell
// reads cost no round trip of their own. A block (at most kBlockRows rows by
// kBlockColumns columns of the used area) is read in a handful of calls
// (values, formulas, which cells carry a date format, error texts) when a
// cell in it is first asked for; a sheet whose used area is stretched by one
// stray far cell costs no more than the blocks actually read, and at most
// kMaxBlocks blocks are held at once. Writes made through the backend are
// applied to the cache as well, so formula reads stay valid while writes wait
// in the buffer.
#pragma once

#include "spreadsheet/cellvariant.h"
#include "spreadsheet/spreadsheet.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>

#include <utility>

namespace nolt {

// What one document says about its dates: which of its number format keys
// are date formats (keys are the document's own: the same key is a date in
// one workbook and a currency in the next), and where its day 0 lies (the
// 1904 date system starts 1462 days after the common base). Reset for every
// document.
class TDocumentDates {
public:
    // A document's formats and its null date (serial day 0) as days from
    // the common base 1899-12-30.
    void reset(const css::uno::Reference<css::util::XNumberFormats>& formats, double nullDateOffset);
    void clear() { reset({}, 0); }

    // Whether the format key is a date format (an unknown key is not).
    bool isDateFormat(sal_Int32 key);
    // A number of a cell with this format as it crosses the interface: a
    // date on the common base, unless no calendar day matches (then the
    // plain number), or the number itself.
    CellVariant value(double number, bool dateFormat) const;
    // The number a value written to a cell takes in this document: a date
    // goes back from the common base to the document's own.
    double documentNumber(const CellVariant& value) const
    {
        return value.isDate() ? value.numberValue() - m_offset : value.numberValue();
    }

private:
    css::uno::Reference<css::util::XNumberFormats> m_formats;
    double m_offset = 0;
    QHash<sal_Int32, bool> m_isDate;
};

class TSheetCache {
public:
    static constexpr int kBlockRows = 256;
    static constexpr int kBlockColumns = 64;
    static constexpr int kMaxBlocks = 64;

    // Starts over on the sheet: reads the bounds of its used area only;
    // dates are told by the sheet's document, which outlives the cache's use.
    void load(const css::uno::Reference<css::sheet::XSpreadsheet>& sheet, TDocumentDates& dates);

    // The office's used area (A1 alone for an empty sheet), widened by the
    // cells written since the load.
    CellArea usedArea() const;
    // The extent of the non-empty cells; empty when there are none.
    CellArea contentArea();
    CellVariant value(int row, int column);
    // "=..." for a formula cell, else the constant's text form.
    QString formula(int row, int column);

    // A write made after the load: the cell now holds this constant.
    void applyWrite(int row, int column, const CellVariant& value);
    // Whether values may differ from the office's (formula results after
    // writes in automatic calculation mode).
    bool valuesStale() const { return m_valuesStale; }
    void markValuesStale() { m_valuesStale = true; }

private:
    struct Entry {
        CellVariant value;
        QString formula;
    };
    struct Block {
        CellArea area;
        QVector<Entry> cells;   // row-major over area
    };
    const Entry* entry(int row, int column);
    void readBlock(Block& block);

    css::uno::Reference<css::sheet::XSpreadsheet> m_sheet;
    TDocumentDates* m_dates = nullptr;
    CellArea m_area{1, 1, 0, 0};
    QHash<qint64, Block> m_blocks;   // by block row << 32 | block column
    QHash<std::pair<int, int>, Entry> m_written;
    bool m_valuesStale = false;
};

} // namespace nolt
