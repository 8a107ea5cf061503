// TXlsWorkbookParser: turns the bytes of an .xls file into a TXlsWorkbook in
// one pass: the compound document's "Workbook" (BIFF8) or "Book" (BIFF5)
// stream, its global records (code page, date system, formats, styles,
// sheet list, shared strings) and then every sheet's cell records. Formula
// cells give their stored results; numbers in date styles become dates.
#pragma once

#include "spreadsheet/native/codepage.h"
#include "spreadsheet/native/numberformattable.h"
#include "spreadsheet/native/xlsworkbook.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nolt {

struct BiffRecord;
class TBiffRecordReader;

class TXlsWorkbookParser {
public:
    // The largest file the reader takes on; bigger ones are refused rather
    // than read into memory.
    static constexpr size_t kMaxFileSize = size_t(512) << 20;

    TXlsWorkbookParser(const uint8_t* data, size_t size);
    // Fills book; raises XlsFormatError for anything that is not a readable,
    // unencrypted BIFF5 or BIFF8 workbook.
    void parse(TXlsWorkbook& book);

private:
    struct SheetEntry {
        uint32_t offset;
        uint8_t type;
        QString name;
    };

    void parseStream(const uint8_t* stream, size_t size);
    void parseGlobals();
    // Reads one sheet's records; returns where they end in the stream.
    size_t parseSheet(const SheetEntry& entry, TXlsWorkbook::Sheet& sheet);
    void readSharedStrings(const BiffRecord& sst, TBiffRecordReader& reader);
    void addNumber(TXlsWorkbook::Sheet& sheet, unsigned row, unsigned column, double value, unsigned xf);
    void addText(TXlsWorkbook::Sheet& sheet, unsigned row, unsigned column, uint32_t text);
    uint32_t errorText(uint8_t code);

    const uint8_t* m_data;
    size_t m_size;
    const uint8_t* m_stream = nullptr;
    size_t m_streamSize = 0;
    TXlsWorkbook* m_book = nullptr;
    bool m_biff8 = true;
    bool m_date1904 = false;
    TCodePage m_codePage;
    TNumberFormatTable m_formats;
    std::vector<SheetEntry> m_sheets;
    uint32_t m_sharedStrings = 0;
    int64_t m_emptyText = -1;
    int64_t m_errorTexts[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

} // namespace nolt
