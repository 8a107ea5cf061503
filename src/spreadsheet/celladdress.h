// Cell addresses: column letters and numbers (bijective base 26, A = 1),
// absolute A1 addresses ("$C$12"), taking an address apart and shifting its
// row, and classifying the address of a selection (whole columns, whole
// rows, rectangle, single cell).
#pragma once

#include <QString>

namespace nolt {

// 1 -> "A", 26 -> "Z", 27 -> "AA", 256 -> "IV". n < 1 raises "Internal error".
QString ColumnLetters(int column);

// "A" -> 1, "AZ" -> 52, "IV" -> 256. Upper-case letters A-Z only: any other
// character (lower case included), an empty text or a value beyond the range
// of int raises SpreadsheetError("Internal error").
int ColumnNumber(const QString& letters);

// The absolute form in which addresses are stored: "$" + letters + "$" + row.
QString AbsoluteAddress(int row, int column);
QString AbsoluteAddress(const QString& letters, int row);

// An address taken apart: the letters are the first run of Latin letters,
// the row the first run of digits; "$" signs play no part.
struct AddressParts {
    QString letters;
    int row = 0;
};
// Raises SpreadsheetError when the address has no letters or no row.
AddressParts DecomposeAddress(const QString& address);
// "$" + letters + "$" + (row - shift), e.g. ("$AB$17", 2) -> "$AB$15".
QString ShiftAddress(const QString& address, int shift);

// Classification of a selection's address, the first matching rule deciding.
enum class AddressKind {
    Other = 0,       // anything else, e.g. B3 without "$"
    Columns = 1,     // $B:$D
    Rows = 2,        // $3:$9
    Rectangle = 3,   // $B$3:$D$9
    SingleCell = 4,  // $B$3 (the whole text)
};
struct AddressClass {
    AddressKind kind = AddressKind::Other;
    // For whole columns: the first and the last column's letters.
    QString firstColumn;
    QString lastColumn;
};
AddressClass ClassifyAddress(const QString& address);

// Parses one A1 cell address with or without "$" signs (letters in either
// case) into 1-based row and column. Returns false for anything else.
bool ParseCellAddress(const QString& address, int* row, int* column);
// The address with every "$" removed, as the native reader is given it.
QString StripDollars(const QString& address);

} // namespace nolt
