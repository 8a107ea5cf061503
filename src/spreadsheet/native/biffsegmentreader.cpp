/*
 * Reads little-endian fields and strings from a list of byte segments as one logical stream.
 * m_index and m_pos mark the current segment and the offset within it. available() moves past
 * segments that are used up, so each scalar read may cross from one segment to the next. Reading
 * past the last segment raises XlsFormatError.
 */
#include "spreadsheet/native/biffsegmentreader.h"

#include "spreadsheet/native/xlsformaterror.h"

#include <algorithm>

namespace nolt {

void TBiffSegmentReader::addSegment(const uint8_t* data, size_t size)
{
    m_segments.push_back({data, size});
}

size_t TBiffSegmentReader::available()
{
    // Empty and used-up segments are skipped here, so the returned count is always for a segment
    // with bytes left, or 0 at the end.
    while (m_index < m_segments.size()) {
        const size_t left = m_segments[m_index].size - m_pos;
        if (left > 0)
            return left;
        ++m_index;
        m_pos = 0;
    }
    return 0;
}

// Unlike available(), this leaves m_index and m_pos untouched, so it can be const.
bool TBiffSegmentReader::atEnd() const
{
    for (size_t i = m_index; i < m_segments.size(); ++i)
        if (m_segments[i].size > (i == m_index ? m_pos : 0))
            return false;
    return true;
}

uint8_t TBiffSegmentReader::u8()
{
    if (available() == 0)
        throw XlsFormatError::damaged();
    return m_segments[m_index].data[m_pos++];
}

uint16_t TBiffSegmentReader::u16()
{
    if (available() >= 2) {
        const uint8_t* p = m_segments[m_index].data + m_pos;
        m_pos += 2;
        return uint16_t(p[0] | p[1] << 8);
    }
    // The low byte is read into a variable first. Within a single | expression the two u8() calls
    // would have no fixed order.
    const uint8_t lo = u8();
    return uint16_t(lo | u8() << 8);
}

uint32_t TBiffSegmentReader::u32()
{
    // The same split keeps the low half read before the high half.
    const uint16_t lo = u16();
    return uint32_t(lo) | uint32_t(u16()) << 16;
}

void TBiffSegmentReader::skip(size_t count)
{
    while (count > 0) {
        const size_t left = available();
        if (left == 0)
            throw XlsFormatError::damaged();
        const size_t step = std::min(left, count);
        m_pos += step;
        count -= step;
    }
}

QString TBiffSegmentReader::unicodeString(bool longCount)
{
    // The layout is a count, a flags byte and the characters. Flag bit 0 means two-byte
    // characters, bit 3 adds a rich-run count and bit 2 a phonetic byte size.
    const size_t chars = longCount ? u16() : u8();
    const uint8_t flags = u8();
    bool wide = flags & 0x01;
    const size_t runs = (flags & 0x08) ? u16() : 0;
    const size_t phonetic = (flags & 0x04) ? u32() : 0;

    QString s(static_cast<qsizetype>(chars), Qt::Uninitialized);
    QChar* out = s.data();
    size_t done = 0;
    while (done < chars) {
        // When a segment ends in the middle of the characters, the next non-empty segment begins
        // with its own flags byte. That byte can switch between one-byte and two-byte characters.
        if (m_index >= m_segments.size() || m_pos >= m_segments[m_index].size) {
            // The characters go on in the next segment, behind a new flags byte.
            do {
                ++m_index;
                m_pos = 0;
            } while (m_index < m_segments.size() && m_segments[m_index].size == 0);
            if (m_index >= m_segments.size())
                throw XlsFormatError::damaged();
            wide = m_segments[m_index].data[m_pos++] & 0x01;
            continue;
        }
        const Segment& seg = m_segments[m_index];
        const size_t left = seg.size - m_pos;
        // Example: wide, 10 characters still due, 5 bytes left. That takes 2 characters (4 bytes),
        // and the next pass finds take 0 with 1 byte left.
        const size_t take = std::min(chars - done, wide ? left / 2 : left);
        // A two-byte character cut in half: damaged.
        if (take == 0)
            throw XlsFormatError::damaged();
        const uint8_t* p = seg.data + m_pos;
        if (wide) {
            for (size_t i = 0; i < take; ++i)
                out[done + i] = QChar(uint16_t(p[2 * i] | p[2 * i + 1] << 8));
            m_pos += 2 * take;
        } else {
            for (size_t i = 0; i < take; ++i)
                out[done + i] = QChar(p[i]);
            m_pos += take;
        }
        done += take;
    }
    // Each rich run takes 4 bytes, and the phonetic data takes its given size. Both are skipped
    // because only the characters are kept.
    skip(4 * runs + phonetic);
    return s;
}

QString TBiffSegmentReader::byteString(bool longCount, const TCodePage& codePage)
{
    const size_t length = longCount ? u16() : u8();
    if (length == 0)
        return QString();
    // When the whole string lies in the current segment, it is decoded in place. Otherwise it is
    // gathered byte by byte across segments, with no flags byte between them.
    if (available() >= length) {
        const QString s = codePage.decode(m_segments[m_index].data + m_pos, length);
        m_pos += length;
        return s;
    }
    std::vector<uint8_t> bytes(length);
    for (auto& b : bytes)
        b = u8();
    return codePage.decode(bytes.data(), bytes.size());
}

} // namespace nolt

