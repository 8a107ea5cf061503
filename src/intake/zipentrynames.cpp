/*
 * Lists a zip archive's entry names without extracting anything. It finds the
 * end-of-central-directory record in the file's tail, reads the central directory that record
 * points to, and decodes each name as UTF-8 or as code page 866, according to the entry's flag.
 * The names come back ordered by local header offset, which is their stored order in the archive.
 * Any open or read failure, Zip64 marker or malformed header yields nullopt rather than a partial
 * list.
 */
#include "intake/zipentrynames.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace nolt {

namespace {

// 0x80-0xFF of code page 866: Cyrillic letters, box drawing, a few signs.
constexpr char16_t kCp866High[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Reads a little-endian 16-bit value from two bytes, whatever the host's byte order.
uint16_t u16(const char* p)
{
    return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8);
}

uint32_t u32(const char* p)
{
    return uint32_t(u16(p)) | uint32_t(u16(p + 2)) << 16;
}

constexpr qint64 kEndRecord = 22;             // end of central directory, without comment
// The widest archive comment a 16-bit length allows, so the end record lies within the last 22 +
// 65535 bytes.
constexpr qint64 kMaxComment = 0xFFFF;
// Caps the central directory read into memory at 64 MiB.
constexpr qint64 kMaxDirectory = qint64(64) << 20;

} // namespace

// Each byte becomes one character: bytes below 0x80 keep their value, and the rest are looked up
// in the table.
QString DecodeCp866(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const uint8_t b = uint8_t(c);
        out += QChar(b < 0x80 ? char16_t(b) : kCp866High[b - 0x80]);
    }
    return out;
}

std::optional<QStringList> ZipEntryNames(const QString& archivePath)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size < kEndRecord)
        return std::nullopt;
    // A file smaller than that window is read whole.
    const qint64 tailSize = std::min(size, kEndRecord + kMaxComment);
    if (!file.seek(size - tailSize))
        return std::nullopt;
    const QByteArray tail = file.read(tailSize);
    if (tail.size() != tailSize)
        return std::nullopt;
    // The end record is the last "PK\5\6" whose comment reaches the file's end.
    qsizetype end = -1;
    // The scan starts at tail size minus 22, so reading the record's fields up to offset 21 stays
    // inside tail.
    for (qsizetype i = tail.size() - kEndRecord; i >= 0; --i) {
        if (tail[i] == 'P' && tail[i + 1] == 'K' && tail[i + 2] == 5 && tail[i + 3] == 6
            && i + kEndRecord + u16(tail.constData() + i + 20) == tail.size()) {
            end = i;
            break;
        }
    }
    if (end < 0)
        return std::nullopt;
    const char* e = tail.constData() + end;
    // The entry count, directory size and directory offset sit at offsets 10, 12 and 16 of the end
    // record.
    const uint16_t count = u16(e + 10);
    const uint32_t dirSize = u32(e + 12);
    const uint32_t dirOffset = u32(e + 16);
    // The offset and size are added as 64-bit values, so the bounds check cannot wrap.
    if (count == 0xFFFF || dirOffset == 0xFFFFFFFFu || dirSize > kMaxDirectory
        || qint64(dirOffset) + dirSize > size)
        return std::nullopt; // Zip64 or damaged
    if (!file.seek(dirOffset))
        return std::nullopt;
    const QByteArray dir = file.read(dirSize);
    if (dir.size() != qsizetype(dirSize))
        return std::nullopt;

    std::vector<std::pair<uint32_t, QString>> entries;
    qsizetype at = 0;
    // Each header has 46 fixed bytes followed by the name, the extra field and the comment, whose
    // lengths are at offsets 28, 30 and 32. Every header is checked against the size of dir before
    // it is read.
    for (int i = 0; i < count; ++i) {
        if (at + 46 > dir.size())
            return std::nullopt;
        const char* h = dir.constData() + at;
        if (u32(h) != 0x02014b50u)
            return std::nullopt;
        // Bit 11 of the general-purpose flags marks a UTF-8 name.
        const bool utf8 = u16(h + 8) & 0x0800;
        const qsizetype nameLength = u16(h + 28);
        const qsizetype next = at + 46 + nameLength + u16(h + 30) + u16(h + 32);
        if (next > dir.size())
            return std::nullopt;
        const QByteArray raw(h + 46, nameLength);
        // Offset 42 holds the entry's local header offset, which is used as the sort key.
        entries.emplace_back(u32(h + 42), utf8 ? QString::fromUtf8(raw) : DecodeCp866(raw));
        at = next;
    }
    // stable_sort keeps directory order for entries with equal offsets.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList names;
    for (auto& entry : entries)
        names << std::move(entry.second);
    return names;
}

} // namespace nolt
