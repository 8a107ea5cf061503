// TOdsWorkbookParser: turns an OpenDocument spreadsheet (.ods, .ots) into a
// TXlsWorkbook from its content.xml: every table with its rows and cells,
// repeated rows and columns expanded (within a cell budget), covered cells of
// merged areas empty, values by their value type (float, percentage,
// currency, date, time, boolean, string). Formula cells carry their results.
#pragma once

#include "spreadsheet/native/xlsworkbook.h"

#include <cstdint>

namespace pugi { class xml_node; }

namespace nolt {

class TZipPackage;

class TOdsWorkbookParser {
public:
    explicit TOdsWorkbookParser(TZipPackage& package);

    // True when the package's mimetype is an OpenDocument spreadsheet or
    // spreadsheet template.
    static bool recognises(TZipPackage& package);

    // Fills book; raises XlsFormatError for damaged or hostile content.
    void parse(TXlsWorkbook& book);

private:
    void readRows(const pugi::xml_node& parent, TXlsWorkbook::Sheet& sheet, uint64_t* row, int depth);
    void readRow(const pugi::xml_node& rowNode, TXlsWorkbook::Sheet& sheet, uint64_t row, uint64_t repeat);

    TZipPackage& m_package;
    TXlsWorkbook* m_book = nullptr;
    uint64_t m_cells = 0; // over all sheets, bounded by TXlsWorkbook::kMaxCells
};

} // namespace nolt
