#include "spreadsheet/native/zippackage.h"

#include "spreadsheet/native/xlsformaterror.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace nolt {

namespace {

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

ArchivePtr openMemory(const uint8_t* data, size_t size)
{
    ArchivePtr a(archive_read_new());
    if (!a)
        throw std::bad_alloc();
    archive_read_support_format_zip(a.get());
    if (archive_read_open_memory(a.get(), data, size) != ARCHIVE_OK)
        throw XlsFormatError::damaged();
    return a;
}

// The raw entry name. Part names inside office packages are ASCII or UTF-8;
// libarchive's locale conversion is not wanted here, the bytes are compared
// as they stand.
std::string entryName(archive_entry* entry)
{
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return utf8;
    if (const char* raw = archive_entry_pathname(entry))
        return raw;
    return std::string();
}

// Any header result but OK or EOF is damage. A warning about a name that
// does not convert to the current locale is harmless for the ASCII part
// names the reader looks for.
bool nextHeader(archive* a, archive_entry** entry)
{
    const int rc = archive_read_next_header(a, entry);
    if (rc == ARCHIVE_EOF)
        return false;
    if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN)
        throw XlsFormatError::damaged();
    return true;
}

} // namespace

TZipPackage::TZipPackage(const uint8_t* data, size_t size)
    : m_data(data)
    , m_size(size)
    , m_budget(std::min(kMaxUnpacked, std::max(kMinBudget, size * kRatio)))
{
    ArchivePtr a = openMemory(m_data, m_size);
    archive_entry* entry = nullptr;
    size_t count = 0;
    while (nextHeader(a.get(), &entry)) {
        // Each entry takes at least a 30-byte local header in the file.
        if (++count > m_size / 30 + 1)
            throw XlsFormatError::damaged();
        m_names.insert(entryName(entry));
    }
}

bool TZipPackage::hasSignature(const uint8_t* data, size_t size)
{
    return size >= 4 && data[0] == 'P' && data[1] == 'K' && data[2] == 3 && data[3] == 4;
}

std::map<std::string, std::string> TZipPackage::read(const std::set<std::string>& wanted)
{
    std::map<std::string, std::string> parts;
    ArchivePtr a = openMemory(m_data, m_size);
    archive_entry* entry = nullptr;
    while (parts.size() < wanted.size() && nextHeader(a.get(), &entry)) {
        const std::string name = entryName(entry);
        if (!wanted.count(name) || parts.count(name))
            continue;
        if (archive_entry_is_encrypted(entry))
            throw XlsFormatError::encrypted();
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > la_int64_t(m_budget))
            throw XlsFormatError::tooLarge();
        std::string& out = parts[name];
        char buffer[64 * 1024];
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
            if (n < 0)
                throw XlsFormatError::damaged();
            if (n == 0)
                break;
            // The budget is shared by every part read from this file.
            if (size_t(n) > m_budget)
                throw XlsFormatError::tooLarge();
            m_budget -= size_t(n);
            out.append(buffer, size_t(n));
        }
    }
    return parts;
}

} // namespace nolt
