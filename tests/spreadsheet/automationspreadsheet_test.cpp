// The LibreOffice backend against a real, headless office with a private
// profile. One office serves the whole suite; tests that need their own
// instance (lifetime, load timeout) start and stop it themselves.
#include "spreadsheet/automation/automationspreadsheet.h"

#include "fixturetable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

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

// Sheet "Данни" of native/cells.xls (and of native/cells1904.xls, the same
// cells in the 1904 date system), as the native reader's tests expect it.
struct KindedCell {
    const char* address;
    CellVariant::Kind kind;
    const char* text;
};
const KindedCell kNativeDataCells[] = {
    {"A1", CellVariant::Kind::Number, "42"},
    {"A3", CellVariant::Kind::Date, "31.01.2024"},           // DD.MM.YYYY
    {"B3", CellVariant::Kind::Date, "31.01.2024 12:30:00"},  // date and time
    {"C3", CellVariant::Kind::Date, "31.12.1999"},           // YYYY-MM-DD
    {"D3", CellVariant::Kind::Number, "3.5"},                // 0.00
    {"E3", CellVariant::Kind::Number, "1234.5"},             // #,##0.00" лв."
    {"F3", CellVariant::Kind::Date, "25.12.2023"},           // =DATE(2023;12;25)
};

void checkKindedCells(TSpreadsheet& r, const char* workbook, const char* sheet, const KindedCell* cells, size_t count)
{
    r.OpenWorkbook(fixturePath(workbook));
    r.SelectSheet(QString::fromUtf8(sheet));
    for (size_t i = 0; i < count; ++i) {
        const CellVariant v = r.RangeValue(QString::fromLatin1(cells[i].address));
        EXPECT_EQ(v.kind(), cells[i].kind) << workbook << " " << cells[i].address;
        EXPECT_EQ(v.toText().toStdString(), cells[i].text) << workbook << " " << cells[i].address;
    }
}

// Number format keys belong to their document: a key that is a date format
// in one workbook is a currency format in the other, and the other way round
// (cells.xls and native/cells.xls). One reader reads them in turn.
TEST_F(AutomationSpreadsheet, DateFormatsAreTakenFromEachWorkbook)
{
    for (bool direct : {false, true}) {
        TAutomationSpreadsheet::Options o = headless();
        o.directCellAccess = direct;
        std::unique_ptr<TAutomationSpreadsheet> own;
        if (direct) {
            own = std::make_unique<TAutomationSpreadsheet>(o);
            own->StartReader();
        }
        TAutomationSpreadsheet& r = direct ? *own : reader();
        SCOPED_TRACE(direct ? "direct cell access" : "cached");
        checkFixtureTable(r);
        checkKindedCells(r, "native/cells.xls", "Данни", kNativeDataCells, std::size(kNativeDataCells));
        checkFixtureTable(r);
        if (own)
            own->StopReader();
    }
}

// A workbook in the 1904 date system reads exactly like its 1900 twin: its
// serials move onto the common base.
TEST_F(AutomationSpreadsheet, Date1904WorkbookReadsLikeThe1900One)
{
    TAutomationSpreadsheet& r = reader();
    struct Read {
        QString sheet;
        int row, column;
        CellVariant value;
    };
    auto readAll = [&](const char* workbook) {
        std::vector<Read> cells;
        r.OpenWorkbook(fixturePath(workbook));
        for (const QString& sheet : r.SheetNames()) {
            r.SelectSheet(sheet);
            const CellArea a = r.ContentArea();
            for (int row = a.firstRow; row <= a.lastRow; ++row)
                for (int column = a.firstColumn; column <= a.lastColumn; ++column)
                    cells.push_back({sheet, row, column, r.CellValue(row, column)});
        }
        return cells;
    };
    const std::vector<Read> base = readAll("native/cells.xls");
    const std::vector<Read> other = readAll("native/cells1904.xls");
    ASSERT_EQ(base.size(), other.size());
    int dates = 0;
    for (size_t i = 0; i < base.size(); ++i) {
        EXPECT_EQ(base[i].value, other[i].value)
            << base[i].sheet.toStdString() << " " << base[i].row << "," << base[i].column << ": "
            << base[i].value.toText().toStdString() << " / " << other[i].value.toText().toStdString();
        dates += base[i].value.isDate();
    }
    EXPECT_EQ(dates, 4);
    checkKindedCells(r, "native/cells1904.xls", "Данни", kNativeDataCells, std::size(kNativeDataCells));

    const KindedCell formulas1904[] = {
        {"A2", CellVariant::Kind::Date, "01.01.1904"},  // serial 0 of the 1904 system
        {"B2", CellVariant::Kind::Number, "3.5"},
        {"C2", CellVariant::Kind::Number, "1.5"},       // elapsed time, no date
        {"D2", CellVariant::Kind::Date, "31.01.2024"},
    };
    checkKindedCells(r, "native/formulas1904.xls", "Formulas", formulas1904, std::size(formulas1904));
}

// A date written into a 1904 workbook lands on the same calendar day: it goes
// back onto the document's own base (buffered and direct writes alike).
TEST_F(AutomationSpreadsheet, DatesWrittenToA1904WorkbookKeepTheirDay)
{
    QTemporaryDir dir;
    for (bool direct : {false, true}) {
        TAutomationSpreadsheet::Options o = headless();
        o.directCellAccess = direct;
        std::unique_ptr<TAutomationSpreadsheet> own;
        if (direct) {
            own = std::make_unique<TAutomationSpreadsheet>(o);
            own->StartReader();
        }
        TAutomationSpreadsheet& r = direct ? *own : reader();
        SCOPED_TRACE(direct ? "direct cell access" : "cached");
        const QString out = dir.filePath(direct ? QStringLiteral("direct.xls") : QStringLiteral("cached.xls"));
        r.OpenWorkbook(fixturePath("native/cells1904.xls"));
        r.SelectSheet(QStringLiteral("Данни"));
        r.SetValue(QStringLiteral("A3"), CellVariant::date(QDate(2030, 6, 15)));  // DD.MM.YYYY
        r.SaveWorkbookAs(out);
        r.CloseWorkbook();
        r.OpenWorkbook(out);
        r.SelectSheet(QStringLiteral("Данни"));
        EXPECT_EQ(r.RangeValue(QStringLiteral("A3")).toText().toStdString(), "15.06.2030");
        EXPECT_EQ(r.RangeValue(QStringLiteral("C3")).toText().toStdString(), "31.12.1999");
        if (own)
            own->StopReader();
    }
}

// Numbers in a date format that no calendar day matches stay numbers, as the
// native reader keeps them.
TEST_F(AutomationSpreadsheet, DateFormattedNumbersBeyondTheCalendarStayNumbers)
{
    const KindedCell cells[] = {
        {"A1", CellVariant::Kind::Number, "1E300"},
        {"A2", CellVariant::Kind::Number, "-1E300"},
        {"A3", CellVariant::Kind::Number, "-693594"},  // the day before 0001-01-01
        {"A4", CellVariant::Kind::Date, "01.01.0001"},
        {"A5", CellVariant::Kind::Date, "31.12.9999 12:00:00"},
        {"A6", CellVariant::Kind::Number, "2958466"},  // 10000-01-01
        {"A7", CellVariant::Kind::Date, "31.03.2005"},
    };
    checkKindedCells(reader(), "fardates.xls", "Дати", cells, std::size(cells));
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

// One value far out at IV65536 stretches the used area to the whole format;
// cells are read in blocks around the ones asked for, so this costs neither
// time nor memory, and cells on both sides of a block border read right.
TEST_F(AutomationSpreadsheet, StrayFarCellStretchesTheAreaButReadsInBlocks)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("stray.xls"));
    TAutomationSpreadsheet& r = reader();
    r.OpenWorkbook(fixturePath(fixture::kCellsWorkbook));
    r.SelectSheet(QStringLiteral("Празен"));
    const struct {
        int row, column;
        double value;
    } cells[] = {{2, 2, 2.5}, {257, 65, 1}, {258, 66, 2}, {257, 66, 3}, {65536, 256, 9}};
    for (const auto& c : cells)
        r.SetCellValue(c.row, c.column, CellVariant::number(c.value));
    r.SaveWorkbookAs(out);
    r.CloseWorkbook();

    r.OpenWorkbook(out);
    r.SelectSheet(QStringLiteral("Празен"));
    for (const auto& c : cells)
        EXPECT_EQ(r.CellValue(c.row, c.column).numberValue(), c.value) << c.row << "," << c.column;
    EXPECT_TRUE(r.CellValue(258, 65).isEmpty());
    EXPECT_TRUE(r.RangeValue(QStringLiteral("IV65535")).isEmpty());
    EXPECT_EQ(r.UsedArea(), (CellArea{2, 2, 65536, 256}));
    EXPECT_EQ(r.ContentArea(), (CellArea{2, 2, 65536, 256}));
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

// A shown workbook keeps its office running after the program ends; the
// office must hold none of the program's descriptors (the embedded database
// file and its lock), or the database stays locked for the next start.
TEST(AutomationSpreadsheetLifetime, TheOfficeInheritsNoDescriptorOfOurs)
{
    QTemporaryDir dir;
    const QByteArray held = QDir(dir.path()).filePath(QStringLiteral("held.fdb")).toLocal8Bit();
    const int fd = ::open(held.constData(), O_RDWR | O_CREAT, 0600);   // no O_CLOEXEC, as a library may do
    ASSERT_GE(fd, 0);
    TAutomationSpreadsheet r(headless());
    r.StartReader();
    const long pid = r.officePid();
    QStringList openFiles;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& entry : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files))
        openFiles << QFileInfo(fds.filePath(entry)).symLinkTarget();
    r.StopReader();
    ::close(fd);
    EXPECT_FALSE(openFiles.isEmpty());
    EXPECT_FALSE(openFiles.contains(QString::fromLocal8Bit(held))) << openFiles.join(' ').toStdString();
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
