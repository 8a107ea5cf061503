// Column inquiry and automatic transposition against a real database and an
// in-memory template: division columns, totals, headers, the narrowed column
// pattern, letters checked before any copy; transposed rows, zero columns.
#include "outputs/autotransposition.h"
#include "outputs/columninquiry.h"
#include "outputs/pathmacros.h"
#include "outputsfixture.h"
#include "spreadsheet/memoryspreadsheet.h"
#include "spreadsheet/spreadsheet.h"
#include "support/scriptedfeedback.h"

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Used both as the setting's file name and as the in-memory workbook's name, so a run opens this
// workbook.
const QString kTemplate = QStringLiteral("/templates/kolona.xlt");

// Three data cells under one row kind and column: C5, C6 and CA5. Period Q2 never gets a file.
class ColumnInquiryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        report = f.addReport("Отчет");
        sheet = f.addSheet(report, "Лист1");
        vid = f.addVid(sheet, "01", "Приходи");
        col = f.addColumn(sheet);
        cellC5 = f.addDataCell(sheet, vid, col, "$C$5");
        cellC6 = f.addDataCell(sheet, vid, col, "$C$6");
        // Column CA begins with the same letter: never part of column C.
        cellCA5 = f.addDataCell(sheet, vid, col, "$CA$5");
        period = f.addPeriod("Q1");
        emptyPeriod = f.addPeriod("Q2");
        divA = f.addDivision("100", "Поделение А");
        divB = f.addDivision("200", "Поделение Б");
        // C1 of the template holds "Шаблон", so a copy of column C can be seen in the target
        // columns.
        office.addWorkbook(kTemplate).addSheet("Изход").setText("Изход", "$C$1", "Шаблон");
    }

    // Column C is copied into columns from startCol; std::nullopt for divRow or shifRow means no
    // name or code header row.
    TColumnInquirySetting setting(const QString& startCol, std::optional<int> divRow = 1,
                                  std::optional<int> shifRow = 2) const
    {
        TColumnInquirySetting s;
        s.name = "Справка";
        s.sheetName = "Лист1";
        s.sheetSpr = "Изход";
        s.copyCol = "C";
        s.startCol = startCol;
        s.divRow = divRow;
        s.divShifRow = shifRow;
        s.fileName = kTemplate;
        return s;
    }

    // The reader is started before each run, and the inquiry runs in the fixture's transaction.
    bool run(const TColumnInquirySetting& s, qint64 per)
    {
        office.StartReader();
        return TColumnInquiry(f.transaction).Run(office, s, report, per, sheet, PathMacroFolders{"/app", "/data"},
                                                 feedback);
    }

    // Reads from the workbook the last run opened.
    QString text(const QString& address) const { return office.lastWorkbook()->value("Изход", address).toText(); }

    OutputsFixture f;
    TMemorySpreadsheet office;
    TScriptedFeedback feedback;
    qint64 report = 0, sheet = 0, vid = 0, col = 0, period = 0, emptyPeriod = 0, divA = 0, divB = 0;
    qint64 cellC5 = 0, cellC6 = 0, cellCA5 = 0;
};

} // namespace

TEST_F(ColumnInquiryTest, EachFileGetsAColumnWithHeadersAndTheTemplateColumnTheTotals)
{
    const qint64 a1 = f.addFile(divA, report, period);
    const qint64 a2 = f.addFile(divA, report, period);
    const qint64 b = f.addFile(divB, report, period);
    f.exec("update FILES set FILE_NAME = 'a2.xls' where FILE_ID = :id", {{"id", a2}});
    f.addValue(a1, cellC5, 10);
    f.addValue(a2, cellC5, 1.5);
    f.addValue(b, cellC6, 7);
    f.addValue(b, cellCA5, 1000);

    // Worked numbers: C5 totals a1's 10 plus a2's 1.5, giving 11.5, and C6 is b's 7. CA5's 1000
    // stays out, since CA is a different column.
    ASSERT_TRUE(run(setting("E"), period));
    // Three files, three columns E, F, G: the template column copied over them.
    struct Expect { const char* address; const char* text; } cells[] = {
        {"$C$5", "11.5"}, {"$C$6", "7"},              // totals, CA left out
        {"$E$1", "Поделение А f.xls"}, {"$E$2", "100"}, {"$E$5", "10"},
        {"$F$1", "Поделение А a2.xls"}, {"$F$2", "100"}, {"$F$5", "1.5"},
        {"$G$1", "Поделение Б f.xls"}, {"$G$2", "200"}, {"$G$6", "7"}, {"$G$5", ""},
        {"$H$1", ""},
    };
    // E, F and G follow the files a1, a2 and b: row 1 holds the division name with the file name,
    // row 2 the code. G5 stays empty because b has no C5 value, and H1 stays empty because there
    // are only three files.
    for (const Expect& e : cells)
        EXPECT_EQ(text(e.address), QString::fromUtf8(e.text)) << e.address;
    EXPECT_EQ(text("$G$3"), QString());

    // One file: the single copy lands on START_COL; no header rows asked for.
    f.exec("delete from FILES where FILE_ID <> :id", {{"id", b}});
    ASSERT_TRUE(run(setting("E", std::nullopt, std::nullopt), period));
    EXPECT_EQ(text("$E$6"), "7");
    // With no header rows asked for, E1 keeps the copied "Шаблон".
    EXPECT_EQ(text("$E$1"), "Шаблон");   // the copied template column, no name written
    EXPECT_EQ(text("$F$6"), "");
}

TEST_F(ColumnInquiryTest, BadLettersStopBeforeTheTemplateOpensAndAnEmptyPeriodOpensNothing)
{
    f.addValue(f.addFile(divA, report, period), cellC5, 10);
    office.StartReader();
    // A period without files returns false, and no template workbook is opened.
    EXPECT_FALSE(run(setting("E"), emptyPeriod));
    EXPECT_EQ(office.lastWorkbook(), nullptr);
    try {
        // Lower-case column letters throw SpreadsheetError before the template opens, so
        // lastWorkbook stays null.
        run(setting("e"), period);
        FAIL() << "lower-case letters accepted";
    } catch (const SpreadsheetError& e) {
        EXPECT_STREQ(e.what(), "Internal error");
    }
    EXPECT_EQ(office.lastWorkbook(), nullptr);
}

// Rows follow the ticked files, columns follow the data cells, and a missing value reads as 0.
TEST_F(ColumnInquiryTest, AutoTranspositionRowsPerFileMissingValuesZeroUntickedLeftOut)
{
    const qint64 vid2 = f.addVid(sheet, "02", "Разходи");
    const qint64 cellC7 = f.addDataCell(sheet, vid2, col, "$C$7");
    const qint64 a1 = f.addFile(divA, report, period);
    const qint64 a2 = f.addFile(divA, report, period);
    const qint64 b = f.addFile(divB, report, period);
    // With 90 'ф' in the name, "100 Поделение А " (16 characters) plus the file name is 106, so
    // the label comes back cut to 100.
    f.exec("update FILES set FILE_NAME = :n where FILE_ID = :id", {{"n", QString(90, QChar(u'ф'))}, {"id", a2}});
    f.addValue(a1, cellC5, 10);
    f.addValue(a2, cellC6, 2);
    f.addValue(b, cellC5, 5);

    TAutoTransposition t(f.transaction);
    QVector<TAutoTransDivision> divisions = t.Divisions(report, period);
    ASSERT_EQ(divisions.size(), 3);
    EXPECT_EQ(divisions.at(0).label, "100 Поделение А f.xls");
    EXPECT_EQ(divisions.at(1).label.size(), 100);
    // Period 0 fails validation with a message that begins "Отчет и Период"; an empty division
    // list has its own message.
    EXPECT_TRUE(t.Validate(report, 0, divisions).startsWith("Отчет и Период"));
    EXPECT_EQ(t.Validate(report, period, {}), "Липсват данни на поделения.");

    divisions[2].active = false;   // division Б unticked
    const TAutoTransResult r = t.Run(sheet, col, divisions);
    // The run selects by sheet and column ids, not by letter, so CA5 is included here. The order
    // is row kind 01's cells, then 02's.
    ASSERT_EQ(r.columns.size(), 4);   // C5, C6, CA5 of row kind 01, then C7 of 02
    EXPECT_EQ(r.columns.at(3).cellId, cellC7);
    EXPECT_TRUE(r.columns.at(3).Title().startsWith("Разходи|["));
    // Result labels are cut again, to 60 characters.
    EXPECT_EQ(r.labels, QStringList({"100 Поделение А f.xls", divisions.at(1).label.left(60)}));
    // Worked numbers: a1 has C5=10, a2 has C6=2, and every other cell is 0. Division Б is unticked
    // and gets no row.
    EXPECT_EQ(r.values, (QVector<QVector<double>>{{10, 0, 0, 0}, {0, 2, 0, 0}}));
    EXPECT_EQ(r.Sums(), (QVector<double>{10, 2, 0, 0}));
    // Columns 2 and 3 sum to 0, so they are hidden.
    EXPECT_EQ(r.ZeroColumnsToHide(), (QVector<int>{2, 3}));

    // Every column zero: one stays visible.
    TAutoTransResult zero = r;
    zero.values = {{0, 0, 0, 0}};
    // When every column is zero, all but the last are hidden, and index 3 stays visible.
    EXPECT_EQ(zero.ZeroColumnsToHide(), (QVector<int>{0, 1, 2}));
    // A sheet column without data cells: the division column only.
    const TAutoTransResult none = t.Run(sheet, f.addColumn(sheet), divisions);
    EXPECT_TRUE(none.columns.isEmpty());
    EXPECT_EQ(none.labels.size(), 2);
}
