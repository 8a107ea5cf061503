#include "spreadsheet/native/biffrecordreader.h"

#include "spreadsheet/native/xlsformaterror.h"

#include <cstring>

namespace nolt {

// The eight bytes are copied with memcpy instead of being cast in place. Record bodies have no
// alignment guarantee.
double BiffRecord::f64(size_t offset) const
{
    // The stream is little-endian, as is every platform this program runs on.
    double v;
    std::memcpy(&v, data + offset, sizeof v);
    return v;
}

TBiffRecordReader::TBiffRecordReader(const uint8_t* data, size_t size, size_t start)
    : m_data(data)
    , m_size(size)
    , m_pos(start)
{
}

bool TBiffRecordReader::next(BiffRecord& record)
{
    if (m_pos >= m_size)
        return false;
    // Every record needs its 4-byte header. Fewer bytes left means the stream was cut short.
    if (m_size - m_pos < 4)
        throw XlsFormatError::damaged();
    const uint8_t* p = m_data + m_pos;
    record.id = uint16_t(p[0] | p[1] << 8);
    record.size = uint16_t(p[2] | p[3] << 8);
    // The check subtracts from m_size instead of adding to m_pos, which cannot wrap because m_pos
    // < m_size here.
    if (m_size - m_pos - 4 < record.size)
        throw XlsFormatError::damaged();
    record.data = p + 4;
    m_pos += 4 + size_t(record.size);
    return true;
}

uint16_t TBiffRecordReader::peekId() const
{
    if (m_pos >= m_size || m_size - m_pos < 4)
        return 0xFFFF;
    return uint16_t(m_data[m_pos] | m_data[m_pos + 1] << 8);
}

} // namespace nolt
