// The shared look-ups: the one period caption, divisions with or without the
// ones the intake created, and finding a report, period or sheet by name.
#include "appcore/lookuperror.h"
#include "appcore/lookups.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <functional>

namespace nolt {
namespace {

// Each test gets a fresh database and one transaction on it, and exec runs every statement inside
// that transaction without committing.
class LookupsTest : public ::testing::Test {
protected:
    void exec(const QString& sql, const QVariantMap& params = {})
    {
        db::Query q(tr);
        q.execute(sql, params);
    }

    TestDatabase database;
    // Declared after database so it is built from an existing connection, since members are
    // initialised in declaration order.
    db::Transaction tr{database.connection()};
};

// The caption is the name, the start date and the end date as dd.MM.yyyy, each separated by a
// space, cut to 82 characters. 70 letters plus " 01.01.2026 " is exactly 82, so the end date falls
// away, and a period without dates ends in two spaces.
TEST(PeriodCaption, NameAndDatesCutAt82)
{
    struct Case {
        TPeriodInfo period;
        QString caption;
    } cases[] = {
        {{1, QStringLiteral("Q1"), {}, QDate(2026, 1, 1), QDate(2026, 3, 31)}, QStringLiteral("Q1 01.01.2026 31.03.2026")},
        {{2, QStringLiteral("Без дати"), {}, {}, {}}, QStringLiteral("Без дати  ")},
        {{3, QString(70, QLatin1Char('x')), {}, QDate(2026, 1, 1), QDate(2026, 3, 31)},
         QString(70, QLatin1Char('x')) + QStringLiteral(" 01.01.2026 ")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.period.Caption(), c.caption);
        EXPECT_LE(c.period.Caption().size(), 82);
    }
}

TEST_F(LookupsTest, ListsAndPickItems)
{
    exec(QStringLiteral("insert into PERIODS (PERIOD_ID, PERIOD_NAME, PERIOD_BEGIN, PERIOD_END) "
                        "values (1, 'Б', '2026-04-01', '2026-06-30')"));
    exec(QStringLiteral("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (2, 'А')"));
    exec(QStringLiteral("insert into DIVISIONS (DIV_ID, DIV_SHIF, DIV_LONG_NAME) values (1, '200', 'Второ')"));
    exec(QStringLiteral("insert into DIVISIONS (DIV_ID, DIV_SHIF, DIV_LONG_NAME) values (2, '100', 'Първо')"));
    exec(QStringLiteral("insert into DIVISIONS (DIV_ID, DIV_LONG_NAME, FROM_INPUT_VALUES) values (3, 'Файл.xls', 1)"));

    // Periods come sorted by name, so "А" with id 2 is first and, lacking dates, has the two-space
    // caption.
    const QVector<TPickItem> periods = PickItems(LoadPeriods(tr));   // by name
    ASSERT_EQ(periods.size(), 2);
    EXPECT_EQ(periods[0].id, 2);
    EXPECT_EQ(periods[0].text, QStringLiteral("А  "));
    EXPECT_EQ(periods[1].text, QStringLiteral("Б 01.04.2026 30.06.2026"));

    // Divisions from the intake are left out by default. The rest are sorted by code, "100" before
    // "200", with code and long name as the caption.
    const QVector<TPickItem> divisions = PickItems(LoadDivisions(tr));   // by code, the user's own
    ASSERT_EQ(divisions.size(), 2);
    EXPECT_EQ(divisions[0].text, QStringLiteral("100 Първо"));
    EXPECT_EQ(divisions[1].id, 1);
    // Passing true includes the intake's division, which comes first here and has no code.
    const QVector<TDivisionInfo> all = LoadDivisions(tr, true);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].Caption(), QStringLiteral("Файл.xls"));   // no code: the long name alone
    EXPECT_TRUE(all[0].fromIntake);
}

TEST_F(LookupsTest, ByNameFindsTheRowOrSaysWhatIsMissing)
{
    // Report 7 has a template path, and report 9 has no sheets, which the failing sheet look-up
    // below relies on.
    exec(QStringLiteral("insert into REPORT (REPORT_ID, REPORT_NAME, DAFAULT_FILE_PATH) values (7, 'Баланс', '%DATA%t.xlt')"));
    exec(QStringLiteral("insert into REPORT (REPORT_ID, REPORT_NAME) values (9, 'Друг')"));
    exec(QStringLiteral("insert into SHEETS (SHEET_ID, REPORT_ID, SHEET_NAME, SHEET_XLS_NAME) values (3, 7, 'Л', 'Лист1')"));
    exec(QStringLiteral("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (4, 'Q1')"));

    const TReportInfo report = ReportByName(tr, QStringLiteral("Баланс"));
    EXPECT_EQ(report.id, 7);
    EXPECT_EQ(report.templatePath, QStringLiteral("%DATA%t.xlt"));
    EXPECT_EQ(PeriodByName(tr, QStringLiteral("Q1")).id, 4);
    // The sheet is matched within report 7 by its worksheet name, not by SHEET_NAME.
    EXPECT_EQ(SheetByName(tr, 7, QStringLiteral("ЛИСТ1")).id, 3);   // the worksheet's name, any case
    EXPECT_EQ(ReportById(tr, 9).name, QStringLiteral("Друг"));
    // An unknown id gives an empty record with id 0 instead of throwing.
    EXPECT_EQ(PeriodById(tr, 5).id, 0);

    struct Case {
        std::function<void()> find;
        const char* text;
    } cases[] = {
        {[&] { ReportByName(tr, QStringLiteral("Няма")); }, "Няма отчет с име \"Няма\"."},
        {[&] { PeriodByName(tr, QStringLiteral("Q2")); }, "Няма период с име \"Q2\"."},
        {[&] { SheetByName(tr, 9, QStringLiteral("Лист1")); }, "Няма лист с име \"Лист1\"."},
    };
    // Each name look-up must throw TLookupError with the exact message, and returning normally
    // counts as a failure.
    for (const Case& c : cases) {
        try {
            c.find();
            ADD_FAILURE() << c.text;
        } catch (const TLookupError& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

} // namespace
} // namespace nolt
