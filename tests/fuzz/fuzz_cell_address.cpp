// libFuzzer entry for cell addresses: any text given to ColumnNumber,
// DecomposeAddress, ClassifyAddress and ParseCellAddress ends in a result or
// a SpreadsheetError, and what they accept is consistent: column letters and
// numbers convert both ways, a parsed cell address written in the absolute
// form parses back to the same cell, and the letters they hand on are Latin
// letters that ColumnNumber can read.
#include "fuzzcheck.h"

#include "spreadsheet/celladdress.h"
#include "spreadsheet/spreadsheet.h"

#include <QRegularExpression>

#include <cstring>

using namespace nolt;
using nolt::fuzz::Check;

namespace {

bool LatinLetters(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z]+\\z"));
    return re.match(text).hasMatch();
}

void CheckColumnNumber(const QString& text)
{
    int number = 0;
    try {
        number = ColumnNumber(text);
    } catch (const SpreadsheetError&) {
        return;
    }
    Check(number >= 1, QStringLiteral("ColumnNumber(%1) = %2").arg(text).arg(number));
    Check(ColumnLetters(number) == text, QStringLiteral("ColumnLetters(ColumnNumber(%1))").arg(text));
}

void CheckDecompose(const QString& text)
{
    AddressParts parts;
    try {
        parts = DecomposeAddress(text);
    } catch (const SpreadsheetError&) {
        return;
    }
    Check(LatinLetters(parts.letters), QStringLiteral("DecomposeAddress(%1) letters %2").arg(text, parts.letters));
    Check(parts.row >= 0, QStringLiteral("DecomposeAddress(%1) row %2").arg(text).arg(parts.row));
}

void CheckClassify(const QString& text)
{
    const AddressClass c = ClassifyAddress(text);
    if (c.kind == AddressKind::Columns) {
        Check(LatinLetters(c.firstColumn) && LatinLetters(c.lastColumn),
              QStringLiteral("ClassifyAddress(%1) columns %2:%3").arg(text, c.firstColumn, c.lastColumn));
    }
}

void CheckParse(const QString& text)
{
    int row = 0, column = 0;
    bool parsed = false;
    try {
        parsed = ParseCellAddress(text, &row, &column);
    } catch (const SpreadsheetError&) {
        nolt::fuzz::Fail(QStringLiteral("ParseCellAddress(%1) threw").arg(text));
    }
    if (!parsed)
        return;
    Check(row >= 1 && column >= 1, QStringLiteral("ParseCellAddress(%1) = %2,%3").arg(text).arg(row).arg(column));
    const QString absolute = AbsoluteAddress(row, column);
    int row2 = 0, column2 = 0;
    Check(ParseCellAddress(absolute, &row2, &column2) && row2 == row && column2 == column,
          QStringLiteral("ParseCellAddress(%1) -> %2 does not parse back").arg(text, absolute));
    const AddressParts parts = DecomposeAddress(absolute);
    Check(parts.row == row && ColumnNumber(parts.letters) == column,
          QStringLiteral("DecomposeAddress(%1)").arg(absolute));
    Check(ClassifyAddress(absolute).kind == AddressKind::SingleCell,
          QStringLiteral("ClassifyAddress(%1) is not a single cell").arg(absolute));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckColumnNumber(text);
    CheckDecompose(text);
    CheckClassify(text);
    CheckParse(text);
    // The column letters of every number the bytes spell, both ways.
    if (size >= 4) {
        int number = 0;
        std::memcpy(&number, data, sizeof number);
        if (number >= 1)
            Check(ColumnNumber(ColumnLetters(number)) == number, QStringLiteral("ColumnLetters(%1)").arg(number));
    }
    return 0;
}
