/*
 * Tests the cell-address helpers: converting column numbers to letters and back, building absolute
 * addresses and shifting their rows, splitting and classifying address texts, and parsing one-cell
 * addresses. Bad input to the converters and to DecomposeAddress must throw SpreadsheetError,
 * while ParseCellAddress reports failure by returning false. Each test loops over a table of cases
 * and streams the input into the failure message.
 */
#include "spreadsheet/celladdress.h"
#include "spreadsheet/spreadsheet.h"

#include <gtest/gtest.h>

using namespace nolt;

// Letters count in base 26 with no zero digit: 27 is 1×26+1, "AA"; 702 is 26×26+26, "ZZ"; 16384 is
// 24×676+6×26+4, "XFD".
TEST(CellAddress, ColumnNumbersAndLettersConvertBothWays)
{
    const struct {
        int number;
        const char* letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {78, "BZ"},
                 {256, "IV"}, {676, "YZ"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnLetters(c.number), QString::fromLatin1(c.letters)) << c.number;
        EXPECT_EQ(ColumnNumber(QString::fromLatin1(c.letters)), c.number) << c.letters;
    }
}

TEST(CellAddress, InvalidLettersOrNumbersRaiseInternalError)
{
    // Lower or mixed case, a trailing digit, a dollar sign, empty text, a Cyrillic letter and a
    // run too long must all throw "Internal error"; ADD_FAILURE catches any that return a number
    // instead.
    for (const QString& bad : {QStringLiteral("iv"), QStringLiteral("Ab"), QStringLiteral("A1"),
                              QStringLiteral("$A"), QStringLiteral(""), QStringLiteral("ЖA"),
                              QStringLiteral("ZZZZZZZZZZ")}) {
        try {
            ColumnNumber(bad);
            ADD_FAILURE() << bad.toStdString() << " was accepted";
        } catch (const SpreadsheetError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Internal error")) << bad.toStdString();
        }
    }
    // Column 0 has no letters, so it throws as well.
    EXPECT_THROW(ColumnLetters(0), SpreadsheetError);
}

TEST(CellAddress, AbsoluteAddressesAreBuiltAndShifted)
{
    EXPECT_EQ(AbsoluteAddress(12, 3), QStringLiteral("$C$12"));
    EXPECT_EQ(AbsoluteAddress(QStringLiteral("IV"), 65536), QStringLiteral("$IV$65536"));

    const AddressParts p = DecomposeAddress(QStringLiteral("$AB$17"));
    EXPECT_EQ(p.letters, QStringLiteral("AB"));
    EXPECT_EQ(p.row, 17);
    // The shift is subtracted from the row, 17 − 2 = 15, and the result is written with dollar
    // signs.
    EXPECT_EQ(ShiftAddress(QStringLiteral("$AB$17"), 2), QStringLiteral("$AB$15"));
    // A negative shift moves down; addresses without "$" decompose the same.
    EXPECT_EQ(ShiftAddress(QStringLiteral("c5"), -3), QStringLiteral("$c$8"));
    // Text with no letters, or with no row, cannot be split.
    EXPECT_THROW(DecomposeAddress(QStringLiteral("$17")), SpreadsheetError);
    EXPECT_THROW(DecomposeAddress(QStringLiteral("ABC")), SpreadsheetError);
}

// Found by fuzzing: the long s and the Kelvin sign matched [A-Z] without
// regard to case, and other scripts' digits matched \d, so texts that no
// column or row number can be made of passed as addresses.
TEST(CellAddress, OnlyLatinLettersAndAsciiDigitsMakeAddresses)
{
    EXPECT_THROW(DecomposeAddress(QStringLiteral("\u017F1")), SpreadsheetError);
    // The Kelvin sign is not taken as a letter, so only "B" comes out as the column.
    EXPECT_EQ(DecomposeAddress(QStringLiteral("\u212AB7")).letters, QStringLiteral("B"));
    for (const QString& text : {QStringLiteral("$\u212A:$\u212A"), QStringLiteral("$\u0663:$\u0669"),
                                QStringLiteral("$B$\u0663"), QStringLiteral("$\u017F$3:$D$9")})
        EXPECT_EQ(ClassifyAddress(text).kind, AddressKind::Other) << text.toStdString();
}

// Only dollar forms are classified; "B3", "B3:D9" and a trailing space fall to Other, while the
// letter case of columns does not matter.
TEST(CellAddress, SelectionsAreClassifiedInRuleOrder)
{
    const struct {
        const char* text;
        AddressKind kind;
    } cases[] = {
        {"$B:$D", AddressKind::Columns},      {"$3:$9", AddressKind::Rows},
        {"$B$3:$D$9", AddressKind::Rectangle}, {"$B$3", AddressKind::SingleCell},
        {"$b$3", AddressKind::SingleCell},     {"B3", AddressKind::Other},
        {"$B$3 ", AddressKind::Other},         {"", AddressKind::Other},
        {"$b:$d", AddressKind::Columns},       {"B3:D9", AddressKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyAddress(QString::fromLatin1(c.text)).kind, c.kind) << c.text;

    const AddressClass cols = ClassifyAddress(QStringLiteral("$AB:$IV"));
    EXPECT_EQ(cols.firstColumn, QStringLiteral("AB"));
    EXPECT_EQ(cols.lastColumn, QStringLiteral("IV"));
}

TEST(CellAddress, CellAddressesParseInEveryForm)
{
    int row = 0, column = 0;
    for (const QString& a : {QStringLiteral("C12"), QStringLiteral("$C12"), QStringLiteral("C$12"),
                            QStringLiteral("$C$12"), QStringLiteral("c12")}) {
        ASSERT_TRUE(ParseCellAddress(a, &row, &column)) << a.toStdString();
        EXPECT_EQ(row, 12);
        EXPECT_EQ(column, 3);
    }
    // Row 0, a missing row or missing letters, a range and trailing text are all rejected.
    for (const QString& bad : {QStringLiteral("C0"), QStringLiteral("12"), QStringLiteral("C"),
                              QStringLiteral("$B$3:$D$9"), QStringLiteral("C1x")})
        EXPECT_FALSE(ParseCellAddress(bad, &row, &column)) << bad.toStdString();
    EXPECT_EQ(StripDollars(QStringLiteral("$C$12")), QStringLiteral("C12"));
}
