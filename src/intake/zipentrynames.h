// ZipEntryNames: the entry names of a .zip archive read from its central
// directory, decoded as Windows archivers write them: UTF-8 when the entry's
// flag says so, otherwise the OEM code page of Cyrillic Windows, CP866 (so
// "отчет_101.xls" made by a Windows archiver is found by its name). The
// names come in the order of the entries' data in the file, the order in
// which libarchive walks them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace nolt {

// Decodes bytes of the DOS code page 866 (ASCII below 0x80).
QString DecodeCp866(const QByteArray& bytes);

// The names, or nothing when the archive's directory cannot be read this way
// (not a zip, damaged, or a Zip64 archive); callers then use libarchive's.
std::optional<QStringList> ZipEntryNames(const QString& archivePath);

} // namespace nolt
