// TSheetCache: one sheet's used area read from the office in a handful of
// calls (values, formulas, which cells carry a date format, error texts), so
// that cell reads cost no round trip. Writes made through the backend are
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

class TSheetCache {
public:
    // Reads the sheet's used area. dateFormats remembers, per number format
    // key, whether it is a date format (shared by the sheets of a workbook).
    void load(const css::uno::Reference<css::sheet::XSpreadsheet>& sheet,
              const css::uno::Reference<css::util::XNumberFormats>& formats,
              QHash<sal_Int32, bool>& dateFormats);

    // The office's used area (A1 alone for an empty sheet), widened by the
    // cells written since the load.
    CellArea usedArea() const;
    // The extent of the non-empty cells; empty when there are none.
    CellArea contentArea() const;
    CellVariant value(int row, int column) const;
    // "=..." for a formula cell, else the constant's text form.
    QString formula(int row, int column) const;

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
    const Entry* entry(int row, int column) const;

    CellArea m_area{1, 1, 0, 0};
    QVector<Entry> m_cells;  // row-major over m_area
    QHash<std::pair<int, int>, Entry> m_written;
    bool m_valuesStale = false;
};

} // namespace nolt
