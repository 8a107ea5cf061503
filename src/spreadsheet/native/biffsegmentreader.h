// TBiffSegmentReader: reads values and strings from the body of one record
// and the CONTINUE records that extend it, as one sequence. The string
// readers follow the split rules of the format: a string's characters may
// move into the next segment, which then starts with a fresh flags byte
// saying whether they are stored in one byte or two. Reading past the last
// segment raises XlsFormatError.
#pragma once

#include "spreadsheet/native/codepage.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nolt {

class TBiffSegmentReader {
public:
    TBiffSegmentReader() = default;
    TBiffSegmentReader(const uint8_t* data, size_t size) { addSegment(data, size); }

    void addSegment(const uint8_t* data, size_t size);
    bool atEnd() const;

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    void skip(size_t count);

    // A BIFF8 string: a character count (2 bytes when longCount, else 1),
    // a flags byte, optional rich-text and phonetic blocks (skipped).
    QString unicodeString(bool longCount);
    // A BIFF5 string: a byte count (2 or 1 bytes) and the bytes in the
    // workbook's code page.
    QString byteString(bool longCount, const TCodePage& codePage);

private:
    struct Segment {
        const uint8_t* data;
        size_t size;
    };
    // Bytes left in the current segment, moving to the next non-empty one
    // when it is used up; 0 only at the very end.
    size_t available();

    std::vector<Segment> m_segments;
    size_t m_index = 0;
    size_t m_pos = 0;
};

} // namespace nolt
