// Writing a laid-out pivot to files: comma-separated text, and workbooks
// (.xlsx, .ods, .xls) through the spreadsheet interface's writer.
#pragma once

#include "analysis/pivotsheet.h"

#include <QString>

namespace nolt {

class TSpreadsheet;

// UTF-8 with a byte-order mark (so spreadsheet programs read the Cyrillic
// right), comma-separated, quoted where needed; numbers with "." and two
// decimals, without grouping. Throws std::runtime_error when the file
// cannot be written.
void WritePivotCsv(const TPivotSheet& sheet, const QString& path);
// The text WritePivotCsv writes.
QByteArray PivotCsv(const TPivotSheet& sheet);

// Writes the pivot into a new workbook with one sheet "OLAP" and saves it
// as `path` (the format follows the extension). `writer` is a started
// spreadsheet backend that can write; the workbook is closed afterwards.
void WritePivotWorkbook(TSpreadsheet& writer, const TPivotSheet& sheet, const QString& path);

} // namespace nolt
