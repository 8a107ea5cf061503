// TCompoundFile: reads streams out of an OLE2 compound document held in
// memory (the container of .xls workbooks). Every sector number, chain and
// size taken from the file is checked against the file's real length, chains
// that loop are caught, and nothing larger than the file is ever allocated.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nolt {

class TCompoundFile {
public:
    // Reads the header, the allocation tables and the directory. Raises
    // XlsFormatError when the bytes are not a sound compound document. The
    // data must outlive this object.
    TCompoundFile(const uint8_t* data, size_t size);

    // True when the bytes start with the compound document signature.
    static bool hasSignature(const uint8_t* data, size_t size);

    // The content of the stream with this name among the root storage's
    // entries (names compared without regard to case), or nothing when
    // there is no such stream. Raises XlsFormatError for a damaged stream.
    std::optional<std::vector<uint8_t>> rootStream(const QString& name) const;

private:
    struct Entry {
        QString name;
        uint8_t type = 0;
        uint32_t left = 0;
        uint32_t right = 0;
        uint32_t child = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    uint32_t u32(size_t offset) const;
    std::vector<uint8_t> readChain(uint32_t start, uint64_t size, bool wholeSectors) const;
    std::vector<uint8_t> readMiniChain(uint32_t start, uint64_t size) const;
    void readFat();
    void readDirectory();

    const uint8_t* m_data;
    size_t m_size;
    unsigned m_sectorShift = 9;
    unsigned m_miniShift = 6;
    uint32_t m_miniCutoff = 4096;
    uint64_t m_fileSectors = 0;
    bool m_version4 = false;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    std::vector<Entry> m_entries;
    mutable std::optional<std::vector<uint8_t>> m_miniStream;
};

} // namespace nolt
