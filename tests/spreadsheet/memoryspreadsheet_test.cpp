/*
 * Drives TMemorySpreadsheet through the same calls a reader backend takes. addTemplate registers
 * an in-memory workbook, and each test then starts the reader, opens it, selects sheets, reads or
 * writes, and stops. The second test checks that writes go to a copy: SaveWorkbookAs stores the
 * edited workbook under the new path, and lastWorkbook returns it while the template keeps its
 * original cells. errorText turns a thrown SpreadsheetError into its text so that messages can be
 * compared exactly.
 */
#include "spreadsheet/memoryspreadsheet.h"

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// A template with two sheets: values, a formula and a text label.
void addTemplate(TMemorySpreadsheet& ss)
{
    // The address "$B$2" lands on row 2, column 2. setFormula stores both the formula text and the
    // cached value 3, which reads return.
    ss.addWorkbook(QStringLiteral("/t/template.xls"))
        .addSheet(QStringLiteral("Данни"))
        .addSheet(QStringLiteral("Лист2"))
        .setNumber(QStringLiteral("Данни"), QStringLiteral("$B$2"), 1.5)
        .setText(QStringLiteral("Данни"), QStringLiteral("A1"), QStringLiteral("Общо"))
        .setFormula(QStringLiteral("Данни"), QStringLiteral("C4"), QStringLiteral("=B2*2"),
                    CellVariant::number(3));
}

// A call that throws nothing yields "<no error>", so a missing error shows up as a text mismatch.
// Other exception types propagate.
QString errorText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const SpreadsheetError& e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(MemorySpreadsheet, ReadsLikeAReader)
{
    TMemorySpreadsheet ss;
    addTemplate(ss);
    ss.StartReader();
    EXPECT_EQ(errorText([&] { ss.OpenWorkbook(QStringLiteral("/t/none.xls")); }),
              QStringLiteral("Възникна грешка при отваряне на файл: /t/none.xls"));
    ss.OpenWorkbook(QStringLiteral("/t/template.xls"));
    EXPECT_EQ(ss.SheetNames(), QStringList({QStringLiteral("Данни"), QStringLiteral("Лист2")}));
    EXPECT_EQ(errorText([&] { ss.SelectSheet(QStringLiteral("Няма")); }),
              QStringLiteral("sheet:Няма не съществува!"));
    // The lowercase name still selects "Данни", so sheet lookup ignores case.
    ss.SelectSheet(QStringLiteral("данни"));
    EXPECT_EQ(ss.CellValue(2, 2), CellVariant::number(1.5));
    EXPECT_EQ(ss.RangeValue(QStringLiteral("A1")).toText(), QStringLiteral("Общо"));
    EXPECT_EQ(ss.RangeValue(QStringLiteral("$C$4")).toText(), QStringLiteral("3"));
    EXPECT_TRUE(ss.CellValue(9, 9).isEmpty());
    // The cells at A1 (1,1), B2 (2,2) and C4 (4,3) give rows 1 to 4 and columns 1 to 3.
    EXPECT_EQ(ss.UsedArea(), (CellArea{1, 1, 4, 3}));
    ss.SelectSheet(QStringLiteral("Лист2"));
    EXPECT_TRUE(ss.UsedArea().isEmpty());
    ss.CloseWorkbook();
    // Once the workbook is closed, reads throw instead of returning empty values.
    EXPECT_THROW(ss.CellValue(1, 1), SpreadsheetError);
    ss.StopReader();
}

TEST(MemorySpreadsheet, WritesCopiesAndSaves)
{
    TMemorySpreadsheet ss;
    addTemplate(ss);
    ss.StartReader();
    ss.OpenWorkbook(QStringLiteral("/t/template.xls"));
    ss.SetCalculationManual(true);
    // Formula gives the formula text for a formula cell, the number's text for a constant, and an
    // empty QString for an empty cell.
    EXPECT_EQ(ss.Formula(QStringLiteral("C4")), QStringLiteral("=B2*2"));
    EXPECT_EQ(ss.Formula(QStringLiteral("B2")), QStringLiteral("1.5"));
    EXPECT_EQ(ss.Formula(QStringLiteral("D9")), QString());
    // Writing a value over C4 replaces its formula, so the saved copy's Formula reads "10".
    ss.SetValue(QStringLiteral("$C$4"), CellVariant::number(10));
    ss.SetCellValue(5, 1, CellVariant::text(QStringLiteral("ред")));
    // The single row fills B6, C6 and D6 from column 2. The empty CellVariant leaves C6 empty, as
    // checked below.
    ss.SetBlock(6, 2, {{CellVariant::number(1), CellVariant(), CellVariant::number(3)}});
    // Column B repeated over D:E.
    ss.CopyColumns(2, 2, 4, 5);
    ss.SetCalculationManual(false);
    // Exactly one recalculation is expected, counted by recalculationCount.
    ss.Recalculate();
    ss.ShowWorkbook();
    ss.SaveWorkbookAs(QStringLiteral("/t/out.xls"));
    ss.StopReader();

    // The workbook as it was saved. It may be null, so the test asserts before dereferencing it.
    const TMemoryWorkbook* wb = ss.lastWorkbook();
    ASSERT_NE(wb, nullptr);
    const QString sh = QStringLiteral("Данни");
    EXPECT_EQ(wb->formula(sh, QStringLiteral("C4")), QStringLiteral("10"));
    EXPECT_EQ(wb->value(sh, 5, 1).toText(), QStringLiteral("ред"));
    EXPECT_EQ(wb->value(sh, 6, 2), CellVariant::number(1));
    EXPECT_TRUE(wb->value(sh, 6, 3).isEmpty());
    // Column B's cells replaced what column D held (3 at D6).
    EXPECT_EQ(wb->value(sh, 6, 4), CellVariant::number(1));
    // CopyColumns(2, 2, 4, 5) repeats B2's 1.5 into D2 and E2.
    EXPECT_EQ(wb->value(sh, 2, 4), CellVariant::number(1.5));
    EXPECT_EQ(wb->value(sh, 2, 5), CellVariant::number(1.5));
    EXPECT_EQ(wb->value(sh, 6, 5), CellVariant::number(1));
    EXPECT_FALSE(ss.isCalculationManual());
    EXPECT_EQ(ss.recalculationCount(), 1);
    EXPECT_TRUE(ss.isShown());
    // The template file itself is untouched; the saved copy holds the writes.
    EXPECT_EQ(ss.file(QStringLiteral("/t/template.xls"))->value(sh, 3, 4), CellVariant());
    EXPECT_EQ(ss.file(QStringLiteral("/t/template.xls"))->formula(sh, QStringLiteral("C4")),
              QStringLiteral("=B2*2"));
    ASSERT_NE(ss.file(QStringLiteral("/t/out.xls")), nullptr);
    EXPECT_EQ(ss.file(QStringLiteral("/t/out.xls"))->value(sh, 5, 1).toText(), QStringLiteral("ред"));
}
