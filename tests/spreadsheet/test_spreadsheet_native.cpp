// The native .xls reader against real workbooks: the shared cell table that
// every backend must read alike, formula results, dates in both date
// systems, Excel 95 files in Windows-1251, string tables continued over
// several records, and the reader operations' errors.
#include "fixturetable.h"

#include "spreadsheet/celladdress.h"
#include "spreadsheet/native/nativespreadsheet.h"
#include "spreadsheet/spreadsheet.h"

#include <gtest/gtest.h>

#include <memory>

using namespace nolt;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(NOLT_FIXTURES_DIR "/") + QString::fromUtf8(name);
}

QString native(const char* name)
{
    return QStringLiteral(NOLT_FIXTURES_DIR "/native/") + QString::fromUtf8(name);
}

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class NativeReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        reader = CreateSpreadsheet(ReaderKind::Native);
        reader->StartReader();
    }
    void TearDown() override { reader->StopReader(); }

    QString text(const char* address) { return reader->RangeValue(u(address)).toText(); }

    std::unique_ptr<TSpreadsheet> reader;
};

// The same workbook written by LibreOffice as .xls, .xlsx (also in the 1904
// date system) and .ods reads alike.
TEST_F(NativeReader, ReadsTheSharedFixtureTable)
{
    for (const char* workbook : {fixture::kCellsWorkbook, "cells.xlsx", "cells1904.xlsx", "cells.ods"}) {
        SCOPED_TRACE(workbook);
        reader->OpenWorkbook(fixture(workbook));
        QStringList sheets;
        for (const char* s : fixture::kCellsSheets)
            sheets << u(s);
        EXPECT_EQ(reader->SheetNames(), sheets);

        for (const fixture::FixtureCell& c : fixture::kFixtureCells) {
            reader->SelectSheet(u(c.sheet));
            EXPECT_EQ(reader->RangeValue(u(c.address)).toText(), u(c.expected)) << c.sheet << "!" << c.address;
            // The same cell by row and column.
            int row = 0, column = 0;
            ASSERT_TRUE(ParseCellAddress(u(c.address), &row, &column));
            EXPECT_EQ(reader->CellValue(row, column).toText(), u(c.expected)) << c.sheet << "!" << c.address;
        }
        for (const fixture::FixtureArea& a : fixture::kFixtureContentAreas) {
            reader->SelectSheet(u(a.sheet));
            EXPECT_EQ(reader->ContentArea(), a.area) << a.sheet;
            EXPECT_EQ(reader->UsedArea(), (CellArea{1, 1, 500, 10})) << a.sheet;
        }
    }
}

TEST_F(NativeReader, FormulaCellsGiveTheirResults)
{
    reader->OpenWorkbook(native("cells.xls"));
    reader->SelectSheet(u("Данни"));
    struct Case {
        const char* address;
        CellVariant::Kind kind;
        const char* text;
    } cases[] = {
        {"A2", CellVariant::Kind::Number, "84"},                  // =A1*2
        {"B2", CellVariant::Kind::Text, "абcd"},                  // CONCATENATE, result in a STRING record
        {"C2", CellVariant::Kind::Number, "1"},                   // =1<2
        {"G2", CellVariant::Kind::Number, "0"},                   // =1>2
        {"D2", CellVariant::Kind::Text, "#DIV/0!"},               // =1/0
        {"F2", CellVariant::Kind::Text, "#N/A"},                  // =NA()
        {"E2", CellVariant::Kind::Empty, ""},                     // =""
        {"H2", CellVariant::Kind::Number, "14"},                  // =A1/3
        {"I2", CellVariant::Kind::Text, "Текст на кирилица!"},    // =E1&"!"
        {"F3", CellVariant::Kind::Date, "25.12.2023"},            // =DATE(2023;12;25) in a date style
    };
    for (const Case& c : cases) {
        const CellVariant v = reader->RangeValue(u(c.address));
        EXPECT_EQ(v.kind(), c.kind) << c.address;
        EXPECT_EQ(v.toText(), u(c.text)) << c.address;
    }

    // The same results written by hand, including a text result of a formula
    // and a formula result in a date style (this file is in the 1904 system).
    reader->OpenWorkbook(native("formulas1904.xls"));
    const char* expected[][2] = {
        {"A1", "2.5"}, {"B1", "текст"}, {"C1", "1"}, {"D1", "0"},
        {"E1", "#DIV/0!"}, {"F1", ""}, {"G1", "01.01.1904"},
        {"A3", "1"}, {"B3", "0"}, {"C3", "#N/A"}, {"D3", "#REF!"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(text(e[0]), u(e[1])) << e[0];
}

TEST_F(NativeReader, RecognisesDatesByTheirFormat)
{
    reader->OpenWorkbook(native("formulas1904.xls"));
    struct Case {
        const char* address;
        CellVariant::Kind kind;
        const char* text;
    } cases[] = {
        {"A2", CellVariant::Kind::Date, "01.01.1904"},    // yyyy\-mm\-dd;@, serial 0 of 1904
        {"B2", CellVariant::Kind::Number, "3.5"},         // 0.00" dm": letters in quotes
        {"C2", CellVariant::Kind::Number, "1.5"},         // [h]:mm:ss: elapsed time, no date
        {"D2", CellVariant::Kind::Date, "31.01.2024"},    // built-in format 14, no FORMAT record
    };
    for (const Case& c : cases) {
        const CellVariant v = reader->RangeValue(u(c.address));
        EXPECT_EQ(v.kind(), c.kind) << c.address;
        EXPECT_EQ(v.toText(), u(c.text)) << c.address;
    }

    reader->OpenWorkbook(native("cells.xls"));
    EXPECT_EQ(text("A3"), u("31.01.2024"));           // dd.mm.yyyy
    EXPECT_EQ(text("B3"), u("31.01.2024 12:30:00"));  // date and time
    EXPECT_EQ(text("C3"), u("31.12.1999"));           // yyyy-mm-dd
    EXPECT_EQ(text("D3"), u("3.5"));                  // 0.00
    EXPECT_EQ(text("E3"), u("1234.5"));               // #,##0.00" лв."
}

// Every cell of both sheets, in both the 1900 and the 1904 date systems,
// must read the same: the 1904 serials move onto the 1900 base.
TEST_F(NativeReader, Date1904WorkbookReadsLikeThe1900One)
{
    auto other = CreateSpreadsheet(ReaderKind::Native);
    other->StartReader();
    reader->OpenWorkbook(native("cells.xls"));
    other->OpenWorkbook(native("cells1904.xls"));
    ASSERT_EQ(reader->SheetNames(), other->SheetNames());
    int dates = 0;
    for (const QString& sheet : reader->SheetNames()) {
        reader->SelectSheet(sheet);
        other->SelectSheet(sheet);
        const CellArea area = reader->ContentArea();
        ASSERT_EQ(area, other->ContentArea());
        for (int r = area.firstRow; r <= area.lastRow; ++r)
            for (int c = area.firstColumn; c <= area.lastColumn; ++c) {
                const CellVariant v = reader->CellValue(r, c);
                EXPECT_EQ(v, other->CellValue(r, c)) << sheet.toStdString() << " " << r << "," << c;
                dates += v.isDate();
            }
    }
    EXPECT_EQ(dates, 4);
    other->StopReader();
}

TEST_F(NativeReader, ReadsExcel95WorkbookInWindows1251)
{
    reader->OpenWorkbook(native("biff5_cp1251.xls"));
    EXPECT_EQ(reader->SheetNames(), (QStringList{u("Отчет"), u("Празен")}));
    reader->SelectSheet(u("Отчет"));
    EXPECT_EQ(text("A1"), u("Поделение"));
    EXPECT_EQ(text("A2"), u("София – Ёё Ґґ №"));
    EXPECT_EQ(text("B2"), u("1234.56"));
    EXPECT_EQ(text("C2"), u("31.01.2024"));
    EXPECT_EQ(text("B3"), u("-17"));
    EXPECT_EQ(text("C3"), u("резултат"));  // formula text result, 8-bit
    reader->SelectSheet(u("Празен"));
    EXPECT_TRUE(reader->ContentArea().isEmpty());
    EXPECT_TRUE(reader->CellValue(1, 1).isEmpty());
}

TEST_F(NativeReader, ReadsStringTablesContinuedOverRecords)
{
    // Written by hand: a 9000-character string changing from two-byte to
    // one-byte characters where it crosses into the next record.
    reader->OpenWorkbook(native("sst_continue.xls"));
    EXPECT_EQ(text("A1"), QString(4000, QChar(0x0416)) + QString(5000, QLatin1Char('z')));
    for (int i = 1; i < 700; ++i)
        ASSERT_EQ(reader->CellValue(i + 1, 1).toText(),
                  u("ред ") + QString::number(i) + QLatin1Char(' ') + QString(i % 37, QLatin1Char('x')));
    EXPECT_EQ(text("A701"), u("end"));

    // Written by LibreOffice: 600 strings and one of 9000 letters.
    reader->OpenWorkbook(native("longstrings.xls"));
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(reader->CellValue(i + 1, 1).toText(), u("Низ номер %1 — string %1").arg(i));
    EXPECT_EQ(text("A601"), u("Дълъг текст ").repeated(750).left(9000));
}

TEST_F(NativeReader, OpensTemplates)
{
    reader->OpenWorkbook(native("cells.xlt"));
    reader->SelectSheet(u("Данни"));
    EXPECT_EQ(text("E1"), u("Текст на кирилица"));
}

TEST_F(NativeReader, SheetsAndAreas)
{
    reader->OpenWorkbook(native("cells.xls"));
    // The first sheet is selected on open.
    EXPECT_EQ(text("A1"), u("42"));
    // Names are found without regard to case.
    reader->SelectSheet(u("SECOND"));
    EXPECT_EQ(text("L600"), u("7"));
    EXPECT_EQ(reader->ContentArea(), (CellArea{600, 12, 600, 12}));
    EXPECT_EQ(reader->UsedArea(), (CellArea{1, 1, 500, 10}));
    reader->SelectSheet(u("данни"));
    EXPECT_EQ(text("$A$1"), u("42"));
    // Far outside any cell.
    EXPECT_TRUE(reader->CellValue(65536, 256).isEmpty());
    EXPECT_TRUE(reader->CellValue(1000000, 1).isEmpty());

    try {
        reader->SelectSheet(u("Няма такъв"));
        FAIL() << "a missing sheet was selected";
    } catch (const SpreadsheetError& e) {
        EXPECT_EQ(e.text(), u("sheet:Няма такъв не съществува!"));
    }
    EXPECT_THROW(reader->RangeValue(u("1A")), SpreadsheetError);
}

TEST_F(NativeReader, BadFilesGiveTheOpenError)
{
    const QString prefix = u("Възникна грешка при отваряне на файл: ");
    struct Case {
        QString path;
        const char* reason; // part of the second line
    } cases[] = {
        {native("encrypted.xls"), "парола"},
        {fixture("corrupt.xls"), "повреден"},
        {fixture("truncated.xls"), "повреден"},
        {native("cells.fods"), "не е работна книга"},
        {native("no-such-file.xls"), "не може да бъде прочетен"},
    };
    for (const Case& c : cases) {
        try {
            reader->OpenWorkbook(c.path);
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const SpreadsheetError& e) {
            EXPECT_TRUE(e.text().startsWith(prefix + c.path + QLatin1Char('\n'))) << e.what();
            EXPECT_TRUE(e.text().contains(u(c.reason))) << e.what();
        }
        // A failed open leaves no workbook behind.
        EXPECT_THROW(reader->CellValue(1, 1), SpreadsheetError);
    }
}

TEST_F(NativeReader, OperationsNeedAStartedReaderAndAnOpenWorkbook)
{
    EXPECT_THROW(reader->CellValue(1, 1), SpreadsheetError);
    EXPECT_THROW(reader->SelectSheet(u("Данни")), SpreadsheetError);
    reader->OpenWorkbook(native("cells.xls"));
    reader->CloseWorkbook();
    EXPECT_THROW(reader->CellValue(1, 1), SpreadsheetError);
    // Read only: writing is refused.
    reader->OpenWorkbook(native("cells.xls"));
    EXPECT_FALSE(reader->SupportsWriting());
    EXPECT_THROW(reader->SetValue(u("A1"), CellVariant::number(1)), SpreadsheetError);
    reader->StopReader();
    EXPECT_THROW(reader->OpenWorkbook(native("cells.xls")), SpreadsheetError);
}

} // namespace
