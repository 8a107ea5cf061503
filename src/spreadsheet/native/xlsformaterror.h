// XlsFormatError: why a file could not be read as a workbook (not a workbook
// of a known format, damaged, encrypted, too large, an unsupported version).
// The backend puts this reason under its "cannot open the file" message.
#pragma once

#include "spreadsheet/spreadsheet.h"

namespace nolt {

class XlsFormatError : public SpreadsheetError {
public:
    using SpreadsheetError::SpreadsheetError;

    // The common reasons, worded once.
    static XlsFormatError damaged() { return XlsFormatError(QStringLiteral("Файлът е повреден или непълен.")); }
    static XlsFormatError notWorkbook()
    {
        return XlsFormatError(QStringLiteral("Файлът не е работна книга (.xls, .xlsx или .ods)."));
    }
    // Would unpack or expand beyond what any real workbook needs.
    static XlsFormatError tooLarge() { return XlsFormatError(QStringLiteral("Файлът е твърде голям, за да бъде прочетен.")); }
    // XML with a document type declaration: entities are never expanded.
    static XlsFormatError declarations()
    {
        return XlsFormatError(QStringLiteral("Файлът съдържа XML декларации (DOCTYPE), които не се приемат."));
    }
    static XlsFormatError encrypted() { return XlsFormatError(QStringLiteral("Работната книга е защитена с парола и не може да бъде прочетена.")); }
    static XlsFormatError unsupportedVersion()
    {
        return XlsFormatError(QStringLiteral("Форматът на файла не се поддържа (четат се .xls файлове от Excel 95 и Excel 97-2003)."));
    }
};

} // namespace nolt
