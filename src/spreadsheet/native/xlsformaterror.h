// XlsFormatError: why a file could not be read as a workbook (not a compound
// document, damaged, encrypted, an unsupported version). The backend puts
// this reason under its "cannot open the file" message.
#pragma once

#include "spreadsheet/spreadsheet.h"

namespace nolt {

class XlsFormatError : public SpreadsheetError {
public:
    using SpreadsheetError::SpreadsheetError;

    // The common reasons, worded once.
    static XlsFormatError damaged() { return XlsFormatError(QStringLiteral("Файлът е повреден или непълен.")); }
    static XlsFormatError notWorkbook() { return XlsFormatError(QStringLiteral("Файлът не е работна книга на MS Excel (.xls).")); }
    static XlsFormatError encrypted() { return XlsFormatError(QStringLiteral("Работната книга е защитена с парола и не може да бъде прочетена.")); }
    static XlsFormatError unsupportedVersion()
    {
        return XlsFormatError(QStringLiteral("Форматът на файла не се поддържа (четат се .xls файлове от Excel 95 и Excel 97-2003)."));
    }
};

} // namespace nolt
