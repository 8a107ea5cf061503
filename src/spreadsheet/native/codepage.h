// TCodePage: decodes the 8-bit strings of Excel 95 workbooks (and the
// compressed strings of later ones never need it) from the code page named
// by the workbook's CODEPAGE record. Windows-1251 and Windows-1252 are built
// in; any other code page is read as Windows-1252, which keeps ASCII intact.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace nolt {

class TCodePage {
public:
    explicit TCodePage(int codePage = 1252);
    int number() const { return m_number; }
    QString decode(const uint8_t* bytes, size_t length) const;

private:
    int m_number;
    const char16_t* m_upper; // the characters of bytes 0x80..0xFF
};

} // namespace nolt
