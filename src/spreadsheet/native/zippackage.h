// TZipPackage: reads named parts out of a zip container held in memory (the
// container of .xlsx and .ods workbooks) through libarchive. Only the parts
// asked for are decompressed, and all of them together may not grow beyond
// a budget tied to the file's size: a small file that would unpack into
// gigabytes (a zip bomb) is refused instead of filling the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace nolt {

class TZipPackage {
public:
    // The most any workbook may unpack to, whatever its size (parsed XML
    // takes several times its text in memory).
    static constexpr size_t kMaxUnpacked = size_t(256) << 20;
    // Every file may unpack to this much; beyond it, to kRatio times its size.
    static constexpr size_t kMinBudget = size_t(32) << 20;
    static constexpr size_t kRatio = 200;

    // The data must outlive this object.
    TZipPackage(const uint8_t* data, size_t size);

    // True when the bytes start like a zip archive.
    static bool hasSignature(const uint8_t* data, size_t size);

    // The names of every entry. Raises XlsFormatError for a damaged archive.
    const std::set<std::string>& names() const { return m_names; }
    bool contains(const std::string& name) const { return m_names.count(name) != 0; }

    // The contents of the named parts that exist (absent names are left
    // out). Raises XlsFormatError for a damaged archive, an encrypted part
    // or a part beyond the budget.
    std::map<std::string, std::string> read(const std::set<std::string>& wanted);

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_budget;
    std::set<std::string> m_names;
};

} // namespace nolt
