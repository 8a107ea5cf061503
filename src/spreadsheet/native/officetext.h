// Value texts of the XML workbook formats: numbers as written in cells, ISO
// dates and durations (OpenDocument, and the rare typed dates of Office Open
// XML), and the _xHHHH_ escapes Office Open XML uses for characters XML
// cannot carry.
#pragma once

#include <QString>

#include <string>

namespace nolt::officetext {

// A number in the XML form ("-1.5E-7", "42"), whole text, "." as separator,
// no locale. False for anything else.
bool parseNumber(const char* text, double* value);

// "2005-03-31" or "2005-03-31T13:45:00[.fff]" (a trailing zone is ignored)
// as a serial day counted from 1899-12-30. False when it is no such date.
bool parseIsoDateTime(const char* text, double* serial);

// An ISO duration such as "PT12H30M00S", "P1DT2H" or "-PT1H" in days.
bool parseDuration(const char* text, double* days);

// UTF-8 text with every _xHHHH_ replaced by its character.
QString decodeXlsxEscapes(const std::string& utf8);

} // namespace nolt::officetext
