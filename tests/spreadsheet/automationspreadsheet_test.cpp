// The LibreOffice backend against a real, headless office with a private
// profile. One office serves the whole suite; tests that need their own
// instance (lifetime, load timeout) start and stop it themselves.
#include "spreadsheet/automation/automationspreadsheet.h"

#include "fixturetable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace nolt;

namespace {

QString fixturePath(const char* name)
{
    return QDir(QStringLiteral(NOLT_FIXTURES_DIR)).filePath(QString::fromUtf8(name));
}

QString errorText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const SpreadsheetError& e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

bool processAlive(long pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

TAutomationSpreadsheet::Options headless()
{
    TAutomationSpreadsheet::Options o;
    o.display = TAutomationSpreadsheet::Options::Display::Headless;
    return o;
}

} // namespace

class AutomationSpreadsheet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TAutomationSpreadsheet::IsInstalled());
        s_reader = new TAutomationSpreadsheet(headless());
        s_reader->StartReader();
    }
    static void TearDownTestSuite()
    {
        const long pid = s_reader->officePid();
        delete s_reader;
        s_reader = nullptr;
        EXPECT_FALSE(processAlive(pid)) << "office left running";
    }
    void TearDown() override
    {
        if (s_reader)
            s_reader->CloseWorkbook();
    }

    TAutomationSpreadsheet& reader() { return *s_reader; }
    static TAutomationSpreadsheet* s_reader;
};
TAutomationSpreadsheet* AutomationSpreadsheet::s_reader = nullptr;

// Runs the shared fixture table through a reader.
void checkFixtureTable(TSpreadsheet& r)
{
    using namespace fixture;
    r.OpenWorkbook(fixturePath(kCellsWorkbook));
    QStringList sheets;
    for (const char* s : kCellsSheets)
        sheets << QString::fromUtf8(s);
    EXPECT_EQ(r.SheetNames(), sheets);
    for (const FixtureCell& c : kFixtureCells) {
        r.SelectSheet(QString::fromUtf8(c.sheet));
        EXPECT_EQ(r.RangeValue(QString::fromLatin1(c.address)).toText(), QString::fromUtf8(c.expected))
            << c.sheet << "!" << c.address;
    }
    for (const FixtureArea& a : kFixtureContentAreas) {
        r.SelectSheet(QString::fromUtf8(a.sheet));
        EXPECT_EQ(r.ContentArea(), a.area) << a.sheet;
    }
    // Kinds, not only texts: dates are dates, booleans numbers, errors texts.
    r.SelectSheet(QStringLiteral("Дати"));
    EXPECT_TRUE(r.CellValue(1, 1).isDate());
    EXPECT_TRUE(r.CellValue(1, 2).isNumber());
    r.SelectSheet(QStringLiteral("Формули"));
    EXPECT_TRUE(r.CellValue(4, 1).isNumber());
    EXPECT_TRUE(r.CellValue(6, 1).isText());
    EXPECT_TRUE(r.CellValue(9, 1).isEmpty());
}

TEST_F(AutomationSpreadsheet, EveryFixtureCellReadsAsExpected)
{
    checkFixtureTable(reader());
}

TEST_F(AutomationSpreadsheet, UsedAreaIsTheOfficesUsedRange)
{
    reader().OpenWorkbook(fixturePath(fixture::kCellsWorkbook));
    const struct {
        const char* sheet;
        CellArea area;
    } cases[] = {{"Числа", {1, 1, 12, 4}}, {"Отместен", {5, 3, 9, 5}}, {"Празен", {1, 1, 1, 1}}};
    for (const auto& c : cases) {
        reader().SelectSheet(QString::fromUtf8(c.sheet));
        EXPECT_EQ(reader().UsedArea(), c.area) << c.sheet;
    }
    // Sheet names match without regard to case; a cell by row and column.
    reader().SelectSheet(QStringLiteral("отместен"));
    EXPECT_EQ(reader().CellValue(9, 5).toText(), QStringLiteral("край"));
}

TEST_F(AutomationSpreadsheet, MissingSheetsAndUnreadableFilesRaiseTheirTexts)
{
    reader().OpenWorkbook(fixturePath(fixture::kCellsWorkbook));
    EXPECT_EQ(errorText([&] { reader().SelectSheet(QStringLiteral("Лист9")); }),
              QStringLiteral("sheet:Лист9 не съществува!"));
    const QString missing = fixturePath("няма такъв.xls");
    for (const QString& path : {missing, fixturePath("corrupt.xls"), fixturePath("truncated.xls")})
        EXPECT_EQ(errorText([&] { reader().OpenWorkbook(path); }),
                  QStringLiteral("Възникна грешка при отваряне на файл: ") + path);
    // The reader carries on with the next file.
    reader().OpenWorkbook(fixturePath(fixture::kCellsWorkbook));
    reader().SelectSheet(QStringLiteral("Числа"));
    EXPECT_EQ(reader().RangeValue(QStringLiteral("A1")).toText(), QStringLiteral("42"));
}

TEST_F(AutomationSpreadsheet, FormulaGivesFormulaTextOrConstant)
{
    reader().OpenWorkbook(fixturePath(fixture::kCellsWorkbook));
    reader().SelectSheet(QStringLiteral("Формули"));
    EXPECT_EQ(reader().Formula(QStringLiteral("$A$1")), QStringLiteral("=2+3"));
    EXPECT_TRUE(reader().Formula(QStringLiteral("A3")).startsWith(QLatin1Char('=')));
    EXPECT_EQ(reader().Formula(QStringLiteral("C40")), QString());
    reader().SelectSheet(QStringLiteral("Числа"));
    EXPECT_EQ(reader().Formula(QStringLiteral("A3")), QStringLiteral("1234.5"));
    reader().SelectSheet(QStringLiteral("Текстове"));
    EXPECT_EQ(reader().Formula(QStringLiteral("A4")), QStringLiteral("00123"));
}

TEST_F(AutomationSpreadsheet, WritesCopiesAndSavesThenRereads)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("изход.xls"));
    TAutomationSpreadsheet& r = reader();
    r.OpenWorkbook(fixturePath(fixture::kCellsWorkbook));
    r.SelectSheet(QStringLiteral("Отместен"));
    r.SetValue(QStringLiteral("$C$5"), CellVariant::number(7.25));
    r.SetCellValue(1, 1, CellVariant::text(QStringLiteral("Заглавие")));
    r.SetValue(QStringLiteral("E9"), CellVariant());  // clears "край"
    r.SetBlock(10, 3, {{CellVariant::number(1), CellVariant(), CellVariant::number(3)},
                       {CellVariant::number(4), CellVariant::number(5), CellVariant::number(6)}});
    // Written values read back before anything reached the file.
    EXPECT_EQ(r.Formula(QStringLiteral("C5")), QStringLiteral("7.25"));
    EXPECT_EQ(r.CellValue(11, 4).toText(), QStringLiteral("5"));
    // Column C (with its values) repeated over G:H.
    r.CopyColumns(3, 3, 7, 8);
    r.SelectSheet(QStringLiteral("Формули"));
    r.SetValue(QStringLiteral("B5"), CellVariant::text(QStringLiteral("=не формула")));
    r.SaveWorkbookAs(out);
    r.CloseWorkbook();

    r.OpenWorkbook(out);
    r.SelectSheet(QStringLiteral("Отместен"));
    const struct {
        const char* address;
        const char* expected;
    } cases[] = {{"C5", "7.25"}, {"A1", "Заглавие"}, {"E9", ""}, {"C10", "1"}, {"D10", ""},
                 {"E10", "3"},   {"D11", "5"},       {"G5", "7.25"}, {"H5", "7.25"}, {"G11", "4"},
                 {"H10", "1"},   {"D7", "2.5"},      {"F5", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(r.RangeValue(QString::fromLatin1(c.address)).toText(), QString::fromUtf8(c.expected))
            << c.address;
    r.SelectSheet(QStringLiteral("Формули"));
    // Text that looks like a formula stays text; formulas survive the save.
    EXPECT_EQ(r.RangeValue(QStringLiteral("B5")).toText(), QStringLiteral("=не формула"));
    EXPECT_EQ(r.Formula(QStringLiteral("A2")), QStringLiteral("=A1/2"));
}

TEST_F(AutomationSpreadsheet, CopiedFormulasFollowTheirColumn)
{
    TAutomationSpreadsheet& r = reader();
    r.OpenWorkbook(fixturePath(fixture::kCellsWorkbook));
    r.SelectSheet(QStringLiteral("Формули"));
    r.CopyColumns(1, 1, 4, 4);
    EXPECT_EQ(r.Formula(QStringLiteral("D2")), QStringLiteral("=D1/2"));
    EXPECT_EQ(r.RangeValue(QStringLiteral("D2")).toText(), QStringLiteral("2.5"));
}

TEST_F(AutomationSpreadsheet, ManualCalculationHoldsFormulasUntilRecalculated)
{
    TAutomationSpreadsheet& r = reader();
    r.OpenWorkbook(fixturePath(fixture::kCellsWorkbook));
    r.SelectSheet(QStringLiteral("Формули"));
    // Automatic: a write shows in dependent formulas at once.
    r.SetValue(QStringLiteral("A1"), CellVariant::number(20));
    EXPECT_EQ(r.RangeValue(QStringLiteral("A2")).toText(), QStringLiteral("10"));

    r.SetCalculationManual(true);
    r.SetValue(QStringLiteral("A1"), CellVariant::number(100));
    EXPECT_EQ(r.RangeValue(QStringLiteral("A1")).toText(), QStringLiteral("100"));
    EXPECT_EQ(r.RangeValue(QStringLiteral("A2")).toText(), QStringLiteral("10"));
    r.SetCalculationManual(false);
    r.Recalculate();
    EXPECT_EQ(r.RangeValue(QStringLiteral("A2")).toText(), QStringLiteral("50"));
    EXPECT_EQ(r.RangeValue(QStringLiteral("A10")).toText(), QStringLiteral("150"));
}

TEST_F(AutomationSpreadsheet, DirectCellAccessReadsTheSameTable)
{
    TAutomationSpreadsheet::Options o = headless();
    o.directCellAccess = true;
    TAutomationSpreadsheet direct(o);
    direct.StartReader();
    checkFixtureTable(direct);
    direct.StopReader();
}

TEST(AutomationSpreadsheetLifetime, NoOfficeOutlivesTheReader)
{
    long pid = -1;
    try {
        TAutomationSpreadsheet r(headless());
        r.StartReader();
        pid = r.officePid();
        ASSERT_TRUE(processAlive(pid));
        r.OpenWorkbook(fixturePath(fixture::kCellsWorkbook));
        r.SelectSheet(QStringLiteral("Числа"));
        r.SetValue(QStringLiteral("A1"), CellVariant::number(1));
        // The caller fails half-way: the reader goes out of scope unstopped.
        throw std::runtime_error("caller failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(processAlive(pid));

    TAutomationSpreadsheet r(headless());
    r.StartReader();
    pid = r.officePid();
    r.StopReader();
    EXPECT_FALSE(processAlive(pid));
    EXPECT_EQ(r.officePid(), -1);
    EXPECT_THROW(r.OpenWorkbook(fixturePath(fixture::kCellsWorkbook)), SpreadsheetError);
}

TEST(AutomationSpreadsheetLifetime, ALoadThatTakesTooLongIsGivenUp)
{
    TAutomationSpreadsheet::Options o = headless();
    o.loadTimeoutMs = 1;
    TAutomationSpreadsheet r(o);
    r.StartReader();
    const long pid = r.officePid();
    const QString path = fixturePath(fixture::kCellsWorkbook);
    EXPECT_EQ(errorText([&] { r.OpenWorkbook(path); }),
              QStringLiteral("Възникна грешка при отваряне на файл: ") + path);
    // The hung office was killed; the reader stays usable and stops cleanly.
    EXPECT_FALSE(processAlive(pid));
    r.StopReader();
}

// Runs only with a display (ctest runs it under Xvfb): the shown workbook
// moves into a normal window and its office stays when the reader stops.
TEST(AutomationSpreadsheetVisible, AShownWorkbookStaysOpenForTheUser)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "no display";
    QTemporaryDir dir;
    TAutomationSpreadsheet::Options o;
    o.display = TAutomationSpreadsheet::Options::Display::Visible;
    long pid = -1;
    {
        TAutomationSpreadsheet r(o);
        ASSERT_FALSE(r.isHeadless());
        r.StartReader();
        pid = r.officePid();
        r.OpenWorkbook(fixturePath(fixture::kCellsWorkbook));
        r.SelectSheet(QStringLiteral("Числа"));
        r.SetValue(QStringLiteral("A1"), CellVariant::number(77));
        r.ShowWorkbook();
        // The workbook lives on in its new window, writes included.
        r.SaveWorkbookAs(dir.filePath(QStringLiteral("shown.xls")));
        r.StopReader();
        EXPECT_TRUE(processAlive(pid));
    }
    EXPECT_TRUE(processAlive(pid)) << "the user's office was closed";
    ::kill(static_cast<pid_t>(pid), SIGKILL);

    TAutomationSpreadsheet check(headless());
    check.StartReader();
    check.OpenWorkbook(dir.filePath(QStringLiteral("shown.xls")));
    check.SelectSheet(QStringLiteral("Числа"));
    EXPECT_EQ(check.RangeValue(QStringLiteral("A1")).toText(), QStringLiteral("77"));
    check.StopReader();
}
