// Text rules of the intake without a database: expressions, division codes
// from file names, cell texts read as numbers, archive workbook names and
// the validation lines.
#include "intake/archiveextractor.h"
#include "intake/cellnumber.h"
#include "intake/divisioncode.h"
#include "intake/intakeerror.h"
#include "intake/intakesettings.h"
#include "intake/regexmatch.h"
#include "intake/validateselections.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace nolt {
namespace {

// Each case gives a text, an expression and the first match expected; an empty expected match
// means nothing matched. "[a-z]{2}" finding "AB" shows case is ignored. "^[а-я]+" taking the
// leading "Ё" shows that Cyrillic ranges cover Ё and ё, which lie outside the plain Unicode а–я
// block. "a.b" matching itself shows the dot is a regex wildcard, not a literal.
TEST(IntakeText, FirstMatchIgnoresCaseAndKnowsCyrillicRanges)
{
    struct Case { const char* text; const char* expression; const char* match; };
    const Case cases[] = {
        {"отчет_AB12_2024.xls", "[a-z]{2}\\d+", "AB12"},
        {"Ёлхово-15.xls", "^[а-я]+", "Ёлхово"},
        {"ёжко.xls", "[А-Я]+", "ёжко"},
        {"1234.xls", "\\d+", "1234"},
        {"abc.xls", "\\d+", ""},
        {"a.b.xls", "a.b", "a.b"},
    };
    // The text and the expression are streamed into the failure message, so a failing case names
    // itself.
    for (const Case& c : cases)
        EXPECT_EQ(FirstMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.expression)), QString::fromUtf8(c.match))
            << c.text << " / " << c.expression;
    EXPECT_TRUE(MatchesExpression(QStringLiteral("Общо"), QStringLiteral("^общ")));
    // An empty text never matches, even against ".+", which needs at least one character.
    EXPECT_FALSE(MatchesExpression(QString(), QStringLiteral(".+")));
    // A malformed expression is reported with TIntakeError, not turned into an empty match.
    EXPECT_THROW(FirstMatch(QStringLiteral("x"), QStringLiteral("(")), TIntakeError);
}

// Position mode reads the digits that start at a 1-based position: position 3 in "AB123-x" gives
// "123" and stops at "-". It gives "" when that character is no digit ("AB-1") or lies past the
// name (position 20 in "12"). RegEx mode returns the first match, case ignored, so "^[a-z]+" takes
// "Sofia".
TEST(IntakeText, DivisionCodeFromFileName)
{
    struct Case { RecognitionMode mode; int position; const char* regex; const char* name; const char* code; };
    const Case cases[] = {
        {RecognitionMode::Position, 3, "", "AB123-x.xls", "123"},
        {RecognitionMode::Position, 3, "", "AB-1.xls", ""},
        {RecognitionMode::Position, 2, "", "01234.xls", "1234"},
        {RecognitionMode::Position, 1, "", "1234.xls", "1234"},
        {RecognitionMode::Position, 20, "", "12.xls", ""},
        {RecognitionMode::FileContent, 1, "", "77.xls", "77"},
        {RecognitionMode::RegEx, 1, "\\d{3}", "ab12345.xls", "123"},
        {RecognitionMode::RegEx, 1, "^[a-z]+", "Sofia_1.xls", "Sofia"},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case keep one case's mode, position or expression from leaking
        // into the next.
        TIntakeSettings settings;
        settings.SetRecognition(c.mode);
        settings.SetPosition(c.position);
        settings.SetRegEx(QString::fromUtf8(c.regex));
        EXPECT_EQ(DivisionCodeFromFileName(QString::fromUtf8(c.name), settings), QString::fromUtf8(c.code)) << c.name;
    }
}

// Accepted are a dot decimal, a sign, surrounding spaces, an exponent and a leading dot. Rejected
// are a comma decimal, an empty text, a date, an inner space, an exponent without digits and a
// lone sign.
TEST(IntakeText, CellTextToNumber)
{
    struct Case { const char* text; bool ok; double value; };
    const Case cases[] = {
        {"12.5", true, 12.5}, {"-3", true, -3}, {" 7 ", true, 7}, {"+4", true, 4}, {"1E3", true, 1000},
        {"1.5e-2", true, 0.015}, {".5", true, 0.5}, {"0", true, 0},
        {"12,5", false, 0}, {"", false, 0}, {"abc", false, 0}, {"01.02.2024", false, 0}, {"12 5", false, 0},
        {"1e", false, 0}, {"-", false, 0},
    };
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(CellTextToNumber(QString::fromUtf8(c.text), &value), c.ok) << c.text;
        // The value is compared only when the text is accepted; for a rejected text the test makes
        // no claim about it.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

// Every lower-case "zip" is replaced, even inside the stem: "zipdata.zip" becomes "xlsdata.xls".
// The replacement is case-sensitive, so "A.ZIP" comes back unchanged.
TEST(IntakeText, ExpectedWorkbookNameReplacesEveryZip)
{
    EXPECT_EQ(ExpectedWorkbookName(QStringLiteral("a.zip")), QStringLiteral("a.xls"));
    EXPECT_EQ(ExpectedWorkbookName(QStringLiteral("zipdata.zip")), QStringLiteral("xlsdata.xls"));
    EXPECT_EQ(ExpectedWorkbookName(QStringLiteral("A.ZIP")), QStringLiteral("A.ZIP"));
}

// Each failing check adds one "- ... !" line ending in "\n" then "\r", in a fixed order.
TEST(IntakeText, SelectionErrorsInOrder)
{
    // The temporary folder exists but is empty, so "missing.xls" inside it is surely absent.
    QTemporaryDir dir;
    const QString lineEnd = QStringLiteral("\n\r");

    // A default selection lacks a report, a period and data files, so it gets three lines.
    TIntakeSelection none;
    EXPECT_EQ(SelectionErrors(none), QStringLiteral("- Не е избран отчет !") + lineEnd
                                         + QStringLiteral("- Не е избран период !") + lineEnd
                                         + QStringLiteral("- Липсват файлове с данни !") + lineEnd);

    TIntakeSelection single;
    single.reportId = 1;
    single.periodId = 2;
    // On the single-file page the file-count check is not reported; the path that does not exist
    // and the missing division are.
    single.singleFilePage = true;
    single.singleFilePath = dir.filePath(QStringLiteral("missing.xls"));
    EXPECT_EQ(SelectionErrors(single), QStringLiteral("- Не е избран валиден файл !") + lineEnd
                                           + QStringLiteral("- Не е избрано поделение !") + lineEnd);

    TIntakeSelection folder;
    folder.reportId = 1;
    folder.periodId = 2;
    folder.fileCount = 3;
    // The folder page with a report, a period and a positive file count passes every check, so the
    // result is empty.
    EXPECT_TRUE(SelectionErrors(folder).isEmpty());
}

} // namespace
} // namespace nolt
