// Consolidation into a template: sums over every file of the period, kept
// formulas, ticked sheets, dynamic-area labels and user-table listings,
// against a real database and an in-memory template.
#include "appcore/lookups.h"
#include "outputs/consolidation.h"
#include "outputsfixture.h"
#include "spreadsheet/memoryspreadsheet.h"
#include "support/scriptedfeedback.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryFile>

using namespace nolt;

namespace {

// Template path shared by both sides: run() passes it as Options.templatePath, and the in-memory
// office registers its workbook under the same path. Tests that write into the template register
// it again before each run.
const QString kTemplate = QStringLiteral("/templates/obedinenie.xlt");

// Fixture with one report, one sheet "Лист1" and three data cells ($B$3, $C$3, $D$3). It also has
// two periods, two divisions and four files, and stores values in the files so each test can check
// exactly what the consolidation sums.
class ConsolidationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        report = f.addReport("Отчет");
        sheet = f.addSheet(report, "Лист1");
        const qint64 vid = f.addVid(sheet, "01", "Приходи");
        const qint64 col = f.addColumn(sheet);
        cellB3 = f.addDataCell(sheet, vid, col, "$B$3");
        cellC3 = f.addDataCell(sheet, vid, col, "$C$3");
        cellD3 = f.addDataCell(sheet, vid, col, "$D$3");
        period = f.addPeriod("Q1");
        otherPeriod = f.addPeriod("Q2");
        const qint64 divA = f.addDivision("100", "Поделение А");
        const qint64 divB = f.addDivision("200", "Поделение Б");
        // Two files of one division for the same period are both summed.
        const qint64 a1 = f.addFile(divA, report, period);
        const qint64 a2 = f.addFile(divA, report, period);
        const qint64 b = f.addFile(divB, report, period);
        // This file belongs to otherPeriod and carries 1000 for $B$3, so any leak across periods
        // would show in the $B$3 sum.
        const qint64 old = f.addFile(divB, report, otherPeriod);
        f.addValue(a1, cellB3, 10.25);
        f.addValue(a2, cellB3, 1.5);
        f.addValue(b, cellB3, -2);
        f.addValue(b, cellC3, 7);
        f.addValue(old, cellB3, 1000);
        // Only a1 has a value for $D$3, so its sum is 3. That number must replace the text
        // constant the template holds at $D$3.
        f.addValue(a1, cellD3, 3);

        // The template's $C$3 is a formula with cached value 2, and its $D$3 is text. With
        // overrideFormulas false the run should leave the formula (so "2" shows); with true it
        // should write file b's 7 there instead.
        office.addWorkbook(kTemplate)
            .addSheet("Лист1")
            .setFormula("Лист1", "$C$3", "=1+1", CellVariant::number(2))
            .setText("Лист1", "$D$3", "константа");
    }

    // A ticked sheet row.
    static TSheetRow SheetRow(qint64 id, const QString& xlsName, const QString& dinKey = QString())
    {
        TSheetRow row;
        row.id = id;
        row.xlsName = xlsName;
        row.dinKey = dinKey;
        return row;
    }

    // Builds a fresh TConsolidation on the fixture's transaction. If no sheet list is given, it
    // loads the report's list through LoadSheets; tests that pass their own list bypass that. It
    // returns the workbook the office opened last, which is the one Run filled.
    const TMemoryWorkbook& run(bool overrideFormulas, QList<TSheetRow> sheets = {},
                               QList<TTableRow> tables = {})
    {
        TConsolidation c(f.transaction);
        if (sheets.isEmpty())
            sheets = c.LoadSheets(report);
        TConsolidation::Options o;
        o.templatePath = kTemplate;
        o.reportId = report;
        o.periodId = period;
        o.overrideFormulas = overrideFormulas;
        office.StartReader();
        c.Run(office, o, sheets, tables, feedback);
        return *office.lastWorkbook();
    }

    OutputsFixture f;
    TMemorySpreadsheet office;
    TScriptedFeedback feedback;
    qint64 report = 0, sheet = 0, period = 0, otherPeriod = 0;
    qint64 cellB3 = 0, cellC3 = 0, cellD3 = 0;
};

// $B$3 sums division A's two files and division B's file: 10.25 + 1.5 - 2 = 9.75. $C$3 has only
// file b's 7, so the overrideFormulas flag alone decides between the kept formula's 2 and the
// summed 7.
TEST_F(ConsolidationTest, SumsEveryFileOfThePeriodAndKeepsFormulasUnlessOverridden)
{
    struct Case {
        bool overrideFormulas;
        QString c3;
    } cases[] = {{false, "2"}, {true, "7"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.overrideFormulas);
        const TMemoryWorkbook& wb = run(k.overrideFormulas);
        EXPECT_EQ(wb.value("Лист1", "$B$3").toText(), "9.75");  // 10.25 + 1.5 - 2, not the other period
        EXPECT_EQ(wb.value("Лист1", "$C$3").toText(), k.c3);
        EXPECT_EQ(wb.formula("Лист1", "$C$3").startsWith("="), !k.overrideFormulas);
        EXPECT_EQ(wb.value("Лист1", "$D$3").toText(), "3");      // a constant is overwritten
        // Whether formulas are kept or not, the run must leave calculation automatic and must have
        // recalculated at least once.
        EXPECT_FALSE(office.isCalculationManual());
        EXPECT_EQ(office.recalculationCount() > 0, true);
    }
}

// A sheet added with mark 0 is listed but unticked. A sheet owning no data cells is left out
// entirely, so LoadSheets yields exactly Лист1 then Изключен.
TEST_F(ConsolidationTest, SheetListTicksByMarkAndSkipsUntickedSheets)
{
    // The third argument is the sheet's mark. Лист1 was added without one.
    const qint64 off = f.addSheet(report, "Изключен", 0);
    const qint64 vid = f.addVid(off, "01", "x");
    f.addDataCell(off, vid, f.addColumn(off), "$A$1");
    f.addSheet(report, "БезКлетки");  // owns no data cells: not listed

    TConsolidation c(f.transaction);
    const QList<TSheetRow> sheets = c.LoadSheets(report);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].xlsName, "Лист1");
    EXPECT_TRUE(sheets[0].active);  // NULL mark: ticked
    EXPECT_EQ(sheets[1].xlsName, "Изключен");
    EXPECT_FALSE(sheets[1].active);
    // The template lacks the unticked sheet; skipping it means no error.
    EXPECT_NO_THROW(run(false, sheets));
}

// With no sheets and no tables, Run still opens the template (its path is what the office recorded
// last) and still leaves calculation automatic.
TEST_F(ConsolidationTest, ReportWithoutDataCellsOnlyOpensTheTemplate)
{
    const qint64 empty = f.addReport("Празен");
    TConsolidation c(f.transaction);
    EXPECT_TRUE(c.LoadSheets(empty).isEmpty());
    TConsolidation::Options o;
    o.templatePath = kTemplate;
    o.reportId = empty;
    o.periodId = period;
    office.StartReader();
    c.Run(office, o, {}, {}, feedback);
    EXPECT_EQ(office.lastWorkbookPath(), kTemplate);
    EXPECT_FALSE(office.isCalculationManual());
}

// A ticked sheet that the template lacks makes Run throw SpreadsheetError. Calculation must be
// back to automatic afterwards, so it is restored on the error path as well.
TEST_F(ConsolidationTest, MissingTemplateSheetEndsTheRunButRestoresCalculation)
{
    QList<TSheetRow> sheets{SheetRow(sheet, "НямаТакъв")};
    EXPECT_THROW(run(false, sheets), SpreadsheetError);
    EXPECT_FALSE(office.isCalculationManual());
}

// The sheet's dinKey picks what goes into the vid's key cell $A$5: "Shif" gives the code 07 and
// "Name" gives the name. The lower-case "shif" matches neither, so the key comparison is
// case-sensitive and the cell stays empty.
TEST_F(ConsolidationTest, DynamicAreaKeyCellsGetCodeOrName)
{
    struct Case {
        QString dinKey;
        QString expected;
    } cases[] = {{"Shif", "07"}, {"Name", "Разходи"}, {"shif", ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dinKey.toStdString());
        const qint64 dyn = f.addSheet(report, "Динамичен", QVariant(), k.dinKey);
        // The fourth argument is the vid's key-cell address, the cell that receives the code or
        // name.
        const qint64 vid = f.addVid(dyn, "07", "Разходи", "$A$5");
        f.addDataCell(dyn, vid, f.addColumn(dyn), "$B$5");
        office.addWorkbook(kTemplate).addSheet("Динамичен");
        const TMemoryWorkbook& wb = run(false, {SheetRow(dyn, "Динамичен", k.dinKey)});
        EXPECT_EQ(wb.value("Динамичен", "$A$5").toText(), k.expected);
        // The sheet row is removed after each pass, so the next pass has only its own Динамичен
        // sheet in the database.
        f.exec("delete from SHEETS where SHEET_ID = :id", {{"id", dyn}});
    }
}

// Table 5 lists rows of TBL_5 on Лист1 from TBL_BEGIN row 10, writing TS_CELL 1 (text) and 3
// (number). Only fileC's two rows belong to the period; fileOld's row must not appear.
TEST_F(ConsolidationTest, UserTableRowsAreListedWithTheirDivision)
{
    // A user-defined table as its definition window generates it.
    const qint64 tbl = 5;
    f.exec("insert into TABLES (TBL_ID, TBL_NAME, SHEET_NAME, TBL_BEGIN, REPORT_ID) values (5, 'Списък', 'Лист1', 10, :r)",
           {{"r", report}});
    f.exec("insert into TBL_STRUCT (TS_ID, TBL_ID, TS_CELL, TS_TYPE, TS_NAME) values (1, 5, 1, 'VARCHAR', 'Име')");
    f.exec("insert into TBL_STRUCT (TS_ID, TBL_ID, TS_CELL, TS_TYPE, TS_NAME) values (2, 5, 3, 'NUMERIC', 'Сума')");
    f.transaction.commit();
    {
        // TBL_5 follows the definition: a TBL_n column for each TS_CELL, plus FILE_ID linking each
        // row to its file.
        db::Query ddl(f.transaction);
        ddl.execute("CREATE TABLE TBL_5 (TBL_ID BIGINT NOT NULL PRIMARY KEY, FILE_ID BIGINT, TBL_1 VARCHAR(20), "
                    "TBL_3 NUMERIC(18,2))");
    }
    f.transaction.commit();
    const qint64 divC = f.addDivision("300", "Поделение В");
    const qint64 fileC = f.addFile(divC, report, period);
    const qint64 fileOld = f.addFile(divC, report, otherPeriod);
    f.exec("insert into TBL_5 values (1, :f, 'ред 1', 1.5)", {{"f", fileC}});
    f.exec("insert into TBL_5 values (2, :f, 'ред 2', NULL)", {{"f", fileC}});
    f.exec("insert into TBL_5 values (3, :f, 'стар', 9)", {{"f", fileOld}});

    struct Case {
        qint64 sprBegin;
        int divCol;
        int firstRow;
        bool label;
    } cases[] = {{0, 2, 10, true}, {-1, 0, 10, false}, {65536, 256, 10, false}, {4, 255, 4, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sprBegin);
        office.addWorkbook(kTemplate).addSheet("Лист1");
        TConsolidation c(f.transaction);
        QList<TTableRow> tables = c.LoadTables(report);
        ASSERT_EQ(tables.size(), 1);
        EXPECT_EQ(tables[0].tblId, tbl);
        tables[0].sheetSprBegin = k.sprBegin;
        tables[0].divCol = k.divCol;
        const TMemoryWorkbook& wb = run(false, {}, tables);
        EXPECT_EQ(wb.value("Лист1", k.firstRow, 1).toText(), "ред 1");
        EXPECT_EQ(wb.value("Лист1", k.firstRow, 3).toText(), "1.5");
        EXPECT_EQ(wb.value("Лист1", k.firstRow + 1, 1).toText(), "ред 2");
        // Only two rows are listed; the third would have been fileOld's row of the other period.
        EXPECT_TRUE(wb.value("Лист1", k.firstRow + 2, 1).isEmpty());  // the other period's row
        if (k.label) {
            EXPECT_EQ(wb.value("Лист1", k.firstRow, k.divCol).toText(), "300 Поделение В");
        }
        // Every column from 4 to 256 of the first row must stay empty, except the label column.
        // ASSERT stops at the first stray value, and the streamed column number names it.
        for (int col = 4; col <= 256; ++col) {
            if (!k.label || col != k.divCol) {
                ASSERT_TRUE(wb.value("Лист1", k.firstRow, col).isEmpty()) << col;
            }
        }
    }
}

// The first table names a sheet missing from the template. The run reports exactly one error
// through feedback and stops the tables phase, so table 78, which has no definition, is never
// read.
TEST_F(ConsolidationTest, UnknownSourceSheetStopsTheTablesPhaseWithItsMessage)
{
    // Two default-constructed rows; only tblId and sheetName are set on each.
    QList<TTableRow> tables(2);
    tables[0].tblId = 77;
    tables[0].sheetName = "Липсващ";
    tables[1].tblId = 78;
    tables[1].sheetName = "Лист1";
    run(false, {}, tables);  // table 78 does not exist: reaching it would raise
    ASSERT_EQ(feedback.errors.size(), 1);
    EXPECT_EQ(feedback.errors[0], "Лист: Липсващне е намерен.");
}

// Validate returns one message per failed check, in the order file, report, period. A nonexistent
// path with zero ids fails all three, while an existing file with nonzero ids gives an empty list.
TEST(ConsolidationValidate, CollectsEveryFailingCheckInOrder)
{
    EXPECT_EQ(TConsolidation::Validate("/no/such/file.xlt", 0, 0),
              (QStringList{"- Не е избран валиден файл !", "- Не е избран отчет !", "- Не е избран период !"}));
    // An existing file (not this source's path: the compiler may record it
    // relative to a folder the test does not run in).
    QTemporaryFile templ(QDir::tempPath() + QStringLiteral("/XXXXXX.xlt"));
    ASSERT_TRUE(templ.open());
    EXPECT_EQ(TConsolidation::Validate(templ.fileName(), 1, 2), QStringList());
}

// The caption is the period name, begin date and end date, each separated by one blank, with dates
// as dd.MM.yyyy. addPeriod is given only the name, so the dates shown are the ones the fixture
// stores by itself.
TEST(ConsolidationPeriods, CaptionShowsNameAndDatesSeparatedByBlanks)
{
    OutputsFixture f;
    f.addPeriod("Първо тримесечие");
    const QVector<TPeriodInfo> periods = LoadPeriods(f.transaction);
    ASSERT_EQ(periods.size(), 1);
    EXPECT_EQ(periods[0].Caption(), "Първо тримесечие 01.01.2026 31.03.2026");
}

} // namespace
