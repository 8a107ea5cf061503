// TXlsxWorkbookParser: turns an Office Open XML workbook (.xlsx, .xlsm,
// .xltx) into a TXlsWorkbook. It reads only the parts a reader needs: the
// workbook (sheet list, 1904 date system) and its relationships, the shared
// strings, the styles (to tell dates by their number format) and each
// worksheet's cells. Formula cells give their cached results.
#pragma once

#include "spreadsheet/native/numberformattable.h"
#include "spreadsheet/native/xlsworkbook.h"

#include <string>

namespace pugi { class xml_node; }

namespace nolt {

class TZipPackage;

class TXlsxWorkbookParser {
public:
    explicit TXlsxWorkbookParser(TZipPackage& package);

    // True when the package holds a spreadsheet workbook part.
    static bool recognises(const TZipPackage& package);

    // Fills book; raises XlsFormatError for damaged or hostile content.
    void parse(TXlsWorkbook& book);

private:
    std::string workbookPart() const;
    void readSharedStrings(const pugi::xml_node& sst);
    void readStyles(const pugi::xml_node& styleSheet);
    void readSheet(const pugi::xml_node& worksheet, TXlsWorkbook::Sheet& sheet);

    TZipPackage& m_package;
    TXlsWorkbook* m_book = nullptr;
    TNumberFormatTable m_formats;
    bool m_date1904 = false;
    uint32_t m_sharedStrings = 0;
};

} // namespace nolt
