// Export of an automatic transposition: its grid laid out as the pivot
// exports read it (the division column, one column per data cell with both
// title levels, the sums row last), then written as CSV, a workbook through
// the spreadsheet writer (.xlsx, .ods, .xls) or a PDF.
#pragma once

#include "analysis/pivotsheet.h"

#include <QString>

namespace nolt {

struct TAutoTransResult;

TPivotSheet AutoTransSheet(const TAutoTransResult& result);

// The format follows the extension: csv, xlsx, ods, xls or pdf (the PDF
// needs a QGuiApplication). Throws std::runtime_error on failure.
void WriteAutoTransFile(const TAutoTransResult& result, const QString& title, const QString& path);

} // namespace nolt
