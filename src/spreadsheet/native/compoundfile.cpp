/*
 * Parses a compound document held in memory. The constructor checks the header, takes the sector
 * and mini-sector sizes and counts the sectors the file holds. It then builds the allocation table
 * (readFat) and after it the directory and mini allocation table (readDirectory); that order
 * matters because the directory is read through the table. rootStream finds a stream by name among
 * the root's entries. It reads the stream from the main chain, or from the mini stream when it is
 * smaller than the cutoff; the mini stream is loaded from the root entry's chain on first use and
 * then kept. Offsets are checked against m_size and chain walks against step limits, and any
 * failure raises XlsFormatError::damaged.
 */
#include "spreadsheet/native/compoundfile.h"

#include "spreadsheet/native/xlsformaterror.h"

#include <algorithm>
#include <cstring>

namespace nolt {

namespace {

const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr size_t kHeaderSize = 512;
constexpr size_t kEntrySize = 128;
constexpr uint8_t kStreamEntry = 2;
constexpr uint8_t kRootEntry = 5;

// Little-endian, with no bounds check of its own: the callers here read only inside a range they
// have already checked.
uint32_t readU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t readU16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

bool TCompoundFile::hasSignature(const uint8_t* data, size_t size)
{
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

TCompoundFile::TCompoundFile(const uint8_t* data, size_t size)
    : m_data(data)
    , m_size(size)
{
    if (!hasSignature(data, size))
        throw XlsFormatError::notWorkbook();
    // The fixed header offsets read below all lie inside these first 512 bytes.
    if (size < kHeaderSize || readU16(data + 28) != 0xFFFE)
        throw XlsFormatError::damaged();
    m_sectorShift = readU16(data + 30);
    m_miniShift = readU16(data + 32);
    // Shifts 7..16 give sectors of 128 to 65536 bytes; a mini sector must be smaller than a
    // sector, e.g. shift 9 gives 512-byte sectors and shift 6 gives 64-byte mini sectors.
    if (m_sectorShift < 7 || m_sectorShift > 16 || m_miniShift < 2 || m_miniShift >= m_sectorShift)
        throw XlsFormatError::damaged();
    // Decides whether the high half of an entry's size is used when the directory is read.
    m_version4 = readU16(data + 26) >= 4;
    // Streams smaller than this value are read from the mini stream in rootStream.
    m_miniCutoff = u32(56);
    // Example: a 1636-byte file with 512-byte sectors gives (1636 - 512 + 511) / 512 = 3, so
    // sectors 0..2, the last only partly present.
    const size_t sectorSize = size_t(1) << m_sectorShift;
    // Sector n lies at (n + 1) * sector size; a partly present last sector counts.
    m_fileSectors = size > sectorSize ? (size - sectorSize + sectorSize - 1) / sectorSize : 0;
    readFat();
    readDirectory();
}

uint32_t TCompoundFile::u32(size_t offset) const
{
    // Written as a subtraction so that offset + 4 cannot overflow.
    if (offset > m_size || m_size - offset < 4)
        throw XlsFormatError::damaged();
    return readU32(m_data + offset);
}

void TCompoundFile::readFat()
{
    const size_t sectorSize = size_t(1) << m_sectorShift;
    // Rejecting a count larger than the file's sector count also bounds the reserve and the m_fat
    // allocation below.
    const uint32_t fatSectors = u32(44);
    if (fatSectors > m_fileSectors)
        throw XlsFormatError::damaged();

    // The first 109 table sectors are listed in the header, the rest in a
    // chain of DIFAT sectors, each ending with the number of the next one.
    std::vector<uint32_t> tableSectors;
    tableSectors.reserve(fatSectors);
    for (uint32_t i = 0; i < 109 && tableSectors.size() < fatSectors; ++i)
        tableSectors.push_back(u32(76 + 4 * i));
    uint32_t difat = u32(68);
    // A DIFAT sector holds sectorSize/4 - 1 sector numbers followed by the link; with 512-byte
    // sectors that is 127 numbers, and the link sits at byte 508.
    const size_t perDifat = sectorSize / 4 - 1;
    uint64_t steps = 0;
    while (tableSectors.size() < fatSectors) {
        // A chain cannot visit more sectors than the file has, so a looping DIFAT chain ends here.
        if (difat >= m_fileSectors || ++steps > m_fileSectors)
            throw XlsFormatError::damaged();
        const size_t base = (size_t(difat) + 1) * sectorSize;
        for (size_t i = 0; i < perDifat && tableSectors.size() < fatSectors; ++i)
            tableSectors.push_back(u32(base + 4 * i));
        difat = u32(base + 4 * perDifat);
    }

    // Each table sector contributes sectorSize/4 entries, e.g. two 512-byte table sectors give 256
    // entries.
    m_fat.resize(size_t(fatSectors) * (sectorSize / 4));
    for (size_t i = 0; i < tableSectors.size(); ++i) {
        const uint32_t s = tableSectors[i];
        if (s >= m_fileSectors)
            throw XlsFormatError::damaged();
        const size_t base = (size_t(s) + 1) * sectorSize;
        // A table sector must lie wholly inside the file, unlike the last sector of a stream.
        if (base + sectorSize > m_size)
            throw XlsFormatError::damaged();
        uint32_t* out = m_fat.data() + i * (sectorSize / 4);
        for (size_t k = 0; k < sectorSize / 4; ++k)
            out[k] = readU32(m_data + base + 4 * k);
    }
}

// With wholeSectors the chain is followed to kEndOfChain in full sectors, and size is only an
// upper limit; without it, exactly size bytes are taken and the last sector is cut short.
std::vector<uint8_t> TCompoundFile::readChain(uint32_t start, uint64_t size, bool wholeSectors) const
{
    const size_t sectorSize = size_t(1) << m_sectorShift;
    // Keeps the reserve below, and the result, no larger than the file's sectors.
    if (size > uint64_t(m_fileSectors) * sectorSize)
        throw XlsFormatError::damaged();
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(size));
    uint32_t sector = start;
    uint64_t steps = 0;
    while (wholeSectors ? sector != kEndOfChain : out.size() < size) {
        // A chain longer than the table has a loop in it.
        if (sector >= m_fat.size() || sector >= m_fileSectors || ++steps > m_fat.size())
            throw XlsFormatError::damaged();
        const size_t base = (size_t(sector) + 1) * sectorSize;
        // Example: size 1000 with 512-byte sectors takes 512 bytes and then 488.
        const size_t take = wholeSectors ? sectorSize : static_cast<size_t>(std::min<uint64_t>(sectorSize, size - out.size()));
        if (base > m_size || m_size - base < take)
            throw XlsFormatError::damaged();
        if (wholeSectors && out.size() + take > size)
            throw XlsFormatError::damaged();
        out.insert(out.end(), m_data + base, m_data + base + take);
        // In byte mode the loop stops on the count, so the chain need not end with kEndOfChain.
        sector = m_fat[sector];
    }
    return out;
}

std::vector<uint8_t> TCompoundFile::readMiniChain(uint32_t start, uint64_t size) const
{
    // Loaded on first use into a mutable member, so that the const rootStream can fill it.
    if (!m_miniStream) {
        const Entry& root = m_entries.front();
        m_miniStream = readChain(root.start, root.size, false);
    }
    const std::vector<uint8_t>& mini = *m_miniStream;
    // Mini sectors are counted from the start of the mini stream, not the file: with a shift of 6,
    // sector 3 starts at byte 192.
    const size_t miniSize = size_t(1) << m_miniShift;
    if (size > mini.size())
        throw XlsFormatError::damaged();
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(size));
    uint32_t sector = start;
    uint64_t steps = 0;
    while (out.size() < size) {
        // A chain longer than the mini table has a loop in it.
        if (sector >= m_miniFat.size() || ++steps > m_miniFat.size())
            throw XlsFormatError::damaged();
        const size_t base = size_t(sector) * miniSize;
        const size_t take = static_cast<size_t>(std::min<uint64_t>(miniSize, size - out.size()));
        if (base > mini.size() || mini.size() - base < take)
            throw XlsFormatError::damaged();
        out.insert(out.end(), mini.begin() + base, mini.begin() + base + take);
        sector = m_miniFat[sector];
    }
    return out;
}

void TCompoundFile::readDirectory()
{
    const size_t sectorSize = size_t(1) << m_sectorShift;
    const std::vector<uint8_t> dir = readChain(u32(48), uint64_t(m_fileSectors) * sectorSize, true);
    // The directory is made of 128-byte entries; a trailing partial entry is dropped.
    const size_t count = dir.size() / kEntrySize;
    if (count == 0)
        throw XlsFormatError::damaged();
    m_entries.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = dir.data() + i * kEntrySize;
        Entry& e = m_entries[i];
        const unsigned nameBytes = readU16(p + 64);
        // The name length is in bytes and includes a terminating null: 18 bytes give 8 characters,
        // and a length outside 2..64 gives an empty name.
        const unsigned chars = nameBytes >= 2 && nameBytes <= 64 ? nameBytes / 2 - 1 : 0;
        e.name.resize(chars);
        for (unsigned k = 0; k < chars; ++k)
            e.name[k] = QChar(readU16(p + 2 * k));
        e.type = p[66];
        e.left = readU32(p + 68);
        e.right = readU32(p + 72);
        e.child = readU32(p + 76);
        e.start = readU32(p + 116);
        // Version 3 files may leave garbage in the size's high half.
        e.size = readU32(p + 120) | (m_version4 ? uint64_t(readU32(p + 124)) << 32 : 0);
    }
    // readMiniChain and rootStream use the first entry as the root.
    if (m_entries.front().type != kRootEntry)
        throw XlsFormatError::damaged();

    // The mini allocation table is read whole; its chain is checked like any other.
    const uint32_t miniFatStart = u32(60);
    // With no mini table, m_miniFat stays empty and any mini read fails its first check.
    if (miniFatStart != kEndOfChain && miniFatStart != kNoStream) {
        const std::vector<uint8_t> bytes = readChain(miniFatStart, uint64_t(m_fileSectors) * sectorSize, true);
        m_miniFat.resize(bytes.size() / 4);
        for (size_t i = 0; i < m_miniFat.size(); ++i)
            m_miniFat[i] = readU32(bytes.data() + 4 * i);
    }
}

std::optional<std::vector<uint8_t>> TCompoundFile::rootStream(const QString& name) const
{
    // The root's children form a tree through their left and right links;
    // walk it with a visited mark so that crafted links cannot loop.
    std::vector<bool> visited(m_entries.size(), false);
    std::vector<uint32_t> pending{m_entries.front().child};
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        // Out-of-range ids, kNoStream among them, are skipped, so an empty link ends the walk
        // along that branch.
        if (id >= m_entries.size() || visited[id])
            continue;
        visited[id] = true;
        const Entry& e = m_entries[id];
        // Child links are not followed, so only the root's own level is searched; entries of other
        // types are passed over, but their left and right links are still walked.
        if (e.type == kStreamEntry && e.name.compare(name, Qt::CaseInsensitive) == 0) {
            // Example: with a cutoff of 4096, a 4000-byte stream is read from the mini stream.
            if (e.size < m_miniCutoff)
                return readMiniChain(e.start, e.size);
            return readChain(e.start, e.size, false);
        }
        pending.push_back(e.left);
        pending.push_back(e.right);
    }
    return std::nullopt;
}

} // namespace nolt
