#include "spreadsheet/automation/sheetcache.h"

#include "spreadsheet/automation/unoconvert.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XCell.hpp>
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
    Reference<sheet::XSheetCellCursor> cursor = sheet->createCursor();
    Reference<sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
    used->gotoStartOfUsedArea(false);
    used->gotoEndOfUsedArea(true);
    const table::CellRangeAddress a = Reference<sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
    m_area = CellArea{a.StartRow + 1, a.StartColumn + 1, a.EndRow + 1, a.EndColumn + 1};
    const int rows = a.EndRow - a.StartRow + 1;
    const int columns = a.EndColumn - a.StartColumn + 1;

    const uno::Sequence<uno::Sequence<uno::Any>> data =
        Reference<sheet::XCellRangeData>(cursor, UNO_QUERY_THROW)->getDataArray();
    const uno::Sequence<uno::Sequence<::rtl::OUString>> formulas =
        Reference<sheet::XCellRangeFormula>(cursor, UNO_QUERY_THROW)->getFormulaArray();

    // Cells whose number format is a date: the used area split into ranges
    // of one format each, a few calls per distinct format.
    QVector<bool> isDate(rows * columns, false);
    Reference<container::XIndexAccess> formatRanges =
        Reference<sheet::XUniqueCellFormatRangesSupplier>(cursor, UNO_QUERY_THROW)->getUniqueCellFormatRanges();
    const sal_Int32 formatCount = formatRanges->getCount();
    for (sal_Int32 i = 0; i < formatCount; ++i) {
        Reference<beans::XPropertySet> props(formatRanges->getByIndex(i), UNO_QUERY_THROW);
        sal_Int32 key = 0;
        props->getPropertyValue("NumberFormat") >>= key;
        if (!dates.isDateFormat(key))
            continue;
        Reference<sheet::XSheetCellRanges> ranges(props, UNO_QUERY_THROW);
        const uno::Sequence<table::CellRangeAddress> addresses = ranges->getRangeAddresses();
        for (const table::CellRangeAddress& r : addresses) {
            for (sal_Int32 row = std::max(r.StartRow, a.StartRow); row <= std::min(r.EndRow, a.EndRow); ++row)
                for (sal_Int32 col = std::max(r.StartColumn, a.StartColumn);
                     col <= std::min(r.EndColumn, a.EndColumn); ++col)
                    isDate[(row - a.StartRow) * columns + (col - a.StartColumn)] = true;
        }
    }

    m_cells = QVector<Entry>(rows * columns);
    m_written.clear();
    m_valuesStale = false;
    for (int r = 0; r < rows && r < data.getLength(); ++r) {
        const uno::Sequence<uno::Any>& line = data[r];
        for (int c = 0; c < columns && c < line.getLength(); ++c) {
            Entry& e = m_cells[r * columns + c];
            const uno::Any& any = line[c];
            double number = 0;
            ::rtl::OUString text;
            if (any >>= number) {
                e.value = dates.value(number, isDate[r * columns + c]);
            } else if (any >>= text) {
                if (!text.isEmpty())
                    e.value = CellVariant::text(unoconv::toQString(text));
            } else if (!any.hasValue()) {
                // An error value: the data array leaves it void; its shown
                // text is the error's name ("#DIV/0!").
                Reference<table::XCell> cell = sheet->getCellByPosition(a.StartColumn + c, a.StartRow + r);
                const QString shown = unoconv::toQString(Reference<text::XText>(cell, UNO_QUERY_THROW)->getString());
                if (!shown.isEmpty())
                    e.value = CellVariant::text(shown);
            }
            if (r < formulas.getLength() && c < formulas[r].getLength()) {
                const ::rtl::OUString& f = formulas[r][c];
                if (f.startsWith("="))
                    e.formula = unoconv::toQString(f);
            }
        }
    }
}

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

CellArea TSheetCache::contentArea() const
{
    CellArea a{1, 1, 0, 0};
    bool any = false;
    auto add = [&](int row, int column) {
        if (!any) {
            a = CellArea{row, column, row, column};
            any = true;
            return;
        }
        a.firstRow = std::min(a.firstRow, row);
        a.lastRow = std::max(a.lastRow, row);
        a.firstColumn = std::min(a.firstColumn, column);
        a.lastColumn = std::max(a.lastColumn, column);
    };
    const int columns = m_area.lastColumn - m_area.firstColumn + 1;
    for (int i = 0; i < m_cells.size(); ++i) {
        const int row = m_area.firstRow + i / columns;
        const int column = m_area.firstColumn + i % columns;
        if (m_written.contains({row, column}))
            continue;
        if (!m_cells[i].value.isEmpty() || !m_cells[i].formula.isEmpty())
            add(row, column);
    }
    for (auto it = m_written.constBegin(); it != m_written.constEnd(); ++it)
        if (!it.value().value.isEmpty())
            add(it.key().first, it.key().second);
    return a;
}

const TSheetCache::Entry* TSheetCache::entry(int row, int column) const
{
    const auto w = m_written.constFind({row, column});
    if (w != m_written.constEnd())
        return &w.value();
    if (row < m_area.firstRow || row > m_area.lastRow || column < m_area.firstColumn || column > m_area.lastColumn)
        return nullptr;
    const int columns = m_area.lastColumn - m_area.firstColumn + 1;
    return &m_cells[(row - m_area.firstRow) * columns + (column - m_area.firstColumn)];
}

CellVariant TSheetCache::value(int row, int column) const
{
    const Entry* e = entry(row, column);
    return e ? e->value : CellVariant();
}

QString TSheetCache::formula(int row, int column) const
{
    const Entry* e = entry(row, column);
    if (!e)
        return QString();
    return e->formula.isEmpty() ? e->value.toText() : e->formula;
}

void TSheetCache::applyWrite(int row, int column, const CellVariant& value)
{
    m_written.insert({row, column}, Entry{value, QString()});
}

} // namespace nolt
