// Evaluation of report checks over an in-memory workbook.
#include "reportdef/checks/checkevaluator.h"

#include "spreadsheet/memoryspreadsheet.h"

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Builds one check. active defaults to true, so only the case that passes false is inactive.
TReportCheck check(const QString& name, const QString& sheet, const QString& address,
                   const QString& value, bool active = true)
{
    TReportCheck c;
    c.checkName = name;
    c.sheetName = sheet;
    c.checkAddress = address;
    c.checkValue = value;
    c.active = active;
    return c;
}

class CheckEvaluation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The workbook holds text at A1, the number 2005 at B2 and 1.5 at C3. SetUp opens it so
        // the checks read from it.
        ss.addWorkbook(QStringLiteral("/in/div1.xls"))
            .addSheet(QStringLiteral("Отчет"))
            .setText(QStringLiteral("Отчет"), QStringLiteral("A1"), QStringLiteral("Форма 1"))
            .setNumber(QStringLiteral("Отчет"), QStringLiteral("B2"), 2005)
            .setNumber(QStringLiteral("Отчет"), QStringLiteral("C3"), 1.5);
        ss.StartReader();
        ss.OpenWorkbook(QStringLiteral("/in/div1.xls"));
    }
    TMemorySpreadsheet ss;
};

} // namespace

// Cell text is compared exactly. "$A$1" and "A1" address the same cell, and a case difference
// fails. 2005 matches "2005", but 1.5 is found as "1.5", not "1,5". Empty D4 fails with an empty
// found value. The inactive check and the bad address "1A" add no failure. Failures keep check
// order.
TEST_F(CheckEvaluation, ComparesCellTextExactlyAndListsFailuresInOrder)
{
    const QVector<TReportCheck> checks{
        check(QStringLiteral("заглавие"), QStringLiteral("Отчет"), QStringLiteral("$A$1"), QStringLiteral("Форма 1")),
        check(QStringLiteral("регистър"), QStringLiteral("Отчет"), QStringLiteral("A1"), QStringLiteral("форма 1")),
        check(QStringLiteral("година"), QStringLiteral("Отчет"), QStringLiteral("B2"), QStringLiteral("2005")),
        check(QStringLiteral("дроб"), QStringLiteral("Отчет"), QStringLiteral("C3"), QStringLiteral("1,5")),
        check(QStringLiteral("празна"), QStringLiteral("Отчет"), QStringLiteral("D4"), QStringLiteral("x")),
        check(QStringLiteral("неактивна"), QStringLiteral("Отчет"), QStringLiteral("A1"), QStringLiteral("друго"), false),
        check(QStringLiteral("лош адрес"), QStringLiteral("Отчет"), QStringLiteral("1A"), QStringLiteral("x")),
    };
    const QVector<TCheckFailure> failures = EvaluateReportChecks(ss, checks);
    ASSERT_EQ(failures.size(), 3);
    EXPECT_EQ(failures[0].checkName, QStringLiteral("регистър"));
    EXPECT_EQ(failures[0].valueFound, QStringLiteral("Форма 1"));
    EXPECT_EQ(failures[1].checkName, QStringLiteral("дроб"));
    EXPECT_EQ(failures[1].valueFound, QStringLiteral("1.5"));
    EXPECT_EQ(failures[2].checkName, QStringLiteral("празна"));
    EXPECT_EQ(failures[2].valueFound, QString());
    EXPECT_EQ(FormatCheckFailure(failures[0]), QStringLiteral("\tрегистър: Форма 1\n"));
}

// A check on a missing sheet throws SpreadsheetError carrying the reader's text, instead of being
// recorded as a failure.
TEST_F(CheckEvaluation, MissingSheetEndsTheRunWithTheReadersError)
{
    const QVector<TReportCheck> checks{
        check(QStringLiteral("a"), QStringLiteral("Няма"), QStringLiteral("A1"), QStringLiteral("x"))};
    try {
        EvaluateReportChecks(ss, checks);
        FAIL() << "no error";
    } catch (const SpreadsheetError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("sheet:Няма не съществува!"));
    }
}
