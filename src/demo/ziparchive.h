// WriteZip: packs one file into a new .zip archive, the way a division sends
// its workbook compressed.
#pragma once

#include <QString>

namespace nolt::demo {

// Writes archivePath holding the file at sourcePath under entryName.
// Throws std::runtime_error when either file cannot be read or written.
void WriteZip(const QString& archivePath, const QString& entryName, const QString& sourcePath);

} // namespace nolt::demo
