// TBiffRecordReader: walks the records of a BIFF5/BIFF8 workbook stream
// (a 2-byte id, a 2-byte length and the body), refusing any record whose
// body would run past the end of the stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nolt {

struct BiffRecord {
    uint16_t id = 0;
    uint16_t size = 0;
    const uint8_t* data = nullptr;

    uint8_t u8(size_t offset) const { return data[offset]; }
    uint16_t u16(size_t offset) const { return uint16_t(data[offset] | data[offset + 1] << 8); }
    uint32_t u32(size_t offset) const
    {
        return uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 | uint32_t(data[offset + 2]) << 16
            | uint32_t(data[offset + 3]) << 24;
    }
    double f64(size_t offset) const;
};

namespace biff {
constexpr uint16_t kFormula = 0x0006;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kDateMode = 0x0022;
constexpr uint16_t kFilePass = 0x002F;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kCodePage = 0x0042;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kMulRk = 0x00BD;
constexpr uint16_t kMulBlank = 0x00BE;
constexpr uint16_t kRString = 0x00D6;
constexpr uint16_t kXf = 0x00E0;
constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kLabelSst = 0x00FD;
constexpr uint16_t kBlank = 0x0201;
constexpr uint16_t kNumber = 0x0203;
constexpr uint16_t kLabel = 0x0204;
constexpr uint16_t kBoolErr = 0x0205;
constexpr uint16_t kString = 0x0207;
constexpr uint16_t kRk = 0x027E;
constexpr uint16_t kFormat = 0x041E;
constexpr uint16_t kBof = 0x0809;
} // namespace biff

class TBiffRecordReader {
public:
    TBiffRecordReader(const uint8_t* data, size_t size, size_t start = 0);

    // Reads the next record; false at the end of the stream. Raises
    // XlsFormatError for a record cut short by the end of the stream.
    bool next(BiffRecord& record);
    // The id of the record that next() would return, or 0xFFFF at the end.
    uint16_t peekId() const;
    // Offset of the next record in the stream.
    size_t position() const { return m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos;
};

} // namespace nolt
