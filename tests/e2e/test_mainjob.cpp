// The main job through nolt2005-cli on the demo's sample: the report
// definition is imported, the divisions' workbooks (.xls, .xlsx and .ods,
// plain and zipped, one with its dynamic rows reordered) are taken in, and
// the consolidated workbook must show exactly the sums of what the divisions
// sent. The marked-up template must define the same report as the document
// made from it.
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "demo/demodatabase.h"
#include "demo/demoreport.h"
#include "demo/demousertable.h"
#include "spreadsheet/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace nolt;

namespace {

// Result of one CLI run. exitCode stays -1 when the process crashed or was killed, and text()
// joins both streams for failure messages.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    std::string text() const { return (out + err).toStdString(); }
};

// Runs the CLI built at NOLT_CLI_PATH and waits up to 600000 ms, that is ten minutes. A run still
// going then is killed, and the second wait collects it so that its output can be read.
CliRun runCli(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The C.UTF-8 locale goes with the fromUtf8 decoding of both streams below.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NOLT_CLI_PATH), args);
    if (!p.waitForFinished(600000))
        p.kill();
    p.waitForFinished();
    // An abnormal exit, such as a crash or the kill above, reports -1 instead of whatever
    // exitCode() holds.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The commands of the main job that nolt2005-cli does not offer yet.
QStringList missingCommands(const QStringList& needed)
{
    // A command counts as offered when the help output has it after a newline and two spaces and
    // before a space, for example "\n  import ".
    const QString help = runCli({QStringLiteral("--help")}).out;
    QStringList missing;
    for (const QString& name : needed)
        if (!help.contains(QStringLiteral("\n  ") + name + QLatin1Char(' ')))
            missing << name;
    return missing;
}

// Skips the current test when any listed command is missing. GTEST_SKIP returns from the enclosing
// function, so the macro must be used in the test body itself.
#define SKIP_WITHOUT(...)                                                                       \
    do {                                                                                        \
        const QStringList missing = missingCommands({__VA_ARGS__});                             \
        if (!missing.isEmpty())                                                                 \
            GTEST_SKIP() << "nolt2005-cli has no command " << missing.join(", ").toStdString() \
                         << " yet: the main job cannot run end to end";                         \
    } while (0)

// One line of expected.csv: a cell's sheet and address, the kind of entry, its code and the value
// it must hold.
struct Expected {
    QString sheet;
    QString address;
    QString kind;
    QString code;
    double value = 0;
};

// The first line is a header and is skipped, and fields are split on ';'. Any line without exactly
// five fields is dropped. An unreadable file gives an empty list, which the caller's size
// assertion then rejects.
QList<Expected> readExpected(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Expected> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split(QLatin1Char(';'));
        if (f.size() == 5)
            rows.append({f[0], f[1], f[2], f[3], f[4].toDouble()});
    }
    return rows;
}

// The data cells a database defines, one line each: sheet, address, code,
// name, row kind with its parent, column.
QStringList definedCells(const QString& database)
{
    // Only the file path is set, and the other ConnectionParams keep their defaults.
    db::ConnectionParams params;
    params.database = database;
    db::Connection connection;
    connection.open(params);
    db::Transaction tr(connection);
    db::Query q(tr);
    // Joins each data cell to its sheet, row kind, optional parent row kind and column. The left
    // join keeps cells whose row kind has no parent, which leaves that field empty. Ordering by
    // sheet name and address lets two databases' lists be compared line by line.
    q.execute(QStringLiteral(
        "select s.SHEET_XLS_NAME, c.CELL_ADDRESS, c.CELL_SHIF, c.CELL_NAME, v.VID_SHIF, v.VID_NAME, "
        "v.DIN_ADDRESS, p.VID_SHIF as PARENT_SHIF, k.COLUMN_SHIF, k.COLUMN_NAME "
        "from DATA_CELLS c join SHEETS s on s.SHEET_ID = c.SHEET_ID join VID v on v.VID_ID = c.VID_ID "
        "left join VID p on p.VID_ID = v.PARENT_ID join COLUMNS k on k.COLUMN_ID = c.COLUMN_ID "
        "order by 1, 2"));
    QStringList cells;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.columnCount(); ++i)
            f << q.value(i).toString();
        // Ten fields joined by '|': sheet, address, cell code, cell name, row code, row name,
        // dynamic address, parent code, column code and column name.
        cells << f.join(QLatin1Char('|'));
    }
    return cells;
}

// Suite fixture: the demo sample is written once into a temporary folder shared by all tests. Each
// test first asserts on the stored demo result, so a failed demo run fails every test and shows
// its output.
class MainJob : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_demo = QDir(s_dir->path()).filePath(QStringLiteral("demo"));
        // The run result is only stored here, and each test asserts on it.
        s_demoRun = runCli({QStringLiteral("demo"), s_demo});
    }
    // Dropping the QTemporaryDir removes the sample and every database the tests wrote into it.
    static void TearDownTestSuite() { s_dir.reset(); }

    static QString demoFile(const QString& name) { return QDir(s_demo).filePath(name); }

    static std::unique_ptr<QTemporaryDir> s_dir;
    static QString s_demo;
    static CliRun s_demoRun;
};

// Out-of-class definitions of the fixture's static members.
std::unique_ptr<QTemporaryDir> MainJob::s_dir;
QString MainJob::s_demo;
CliRun MainJob::s_demoRun;

TEST_F(MainJob, DemoWritesItsSample)
{
    ASSERT_EQ(s_demoRun.exitCode, 0) << s_demoRun.text();
    const demo::DemoReport report = demo::DemoReport::Standard();
    for (const char* name : {"demo.fdb", "nolt2005.xml", "template.xls", "report.xml", "consolidation.xlt",
                             "expected.csv"})
        EXPECT_TRUE(QFile::exists(demoFile(QString::fromUtf8(name)))) << name;
    const QDir intake(demoFile(QStringLiteral("intake")));
    // 18 .xls, 3 .xlsx, 3 .ods and 6 .zip files make 30, the count that the intake test later
    // finds in Ready.
    EXPECT_EQ(intake.entryList({"*.xls"}, QDir::Files).size(), 18);
    EXPECT_EQ(intake.entryList({"*.xlsx"}, QDir::Files).size(), 3);
    EXPECT_EQ(intake.entryList({"*.ods"}, QDir::Files).size(), 3);
    EXPECT_EQ(intake.entryList({"*.zip"}, QDir::Files).size(), 6);
    EXPECT_TRUE(intake.exists(QStringLiteral("Ready")));
    // A second run into the same folder refuses rather than mixing samples.
    const CliRun again = runCli({QStringLiteral("demo"), s_demo});
    // The folder now holds the first sample, so this run must exit with 1.
    EXPECT_EQ(again.exitCode, 1) << again.text();
    EXPECT_TRUE(again.err.contains(QStringLiteral("не е празна"))) << again.text();
}

TEST_F(MainJob, TemplateMarkupDefinesTheSameReportAsTheDocument)
{
    ASSERT_EQ(s_demoRun.exitCode, 0) << s_demoRun.text();
    SKIP_WITHOUT(QStringLiteral("import"));
    const demo::DemoReport report = demo::DemoReport::Standard();
    // Two fresh databases: one is filled from report.xml, the other from the marked-up
    // template.xls given the same report name and description.
    const QString fromXml = QDir(s_dir->path()).filePath(QStringLiteral("from-xml.fdb"));
    const QString fromTemplate = QDir(s_dir->path()).filePath(QStringLiteral("from-template.fdb"));
    for (const QString& db : {fromXml, fromTemplate})
        ASSERT_EQ(runCli({QStringLiteral("create-db"), QStringLiteral("--db"), db}).exitCode, 0);
    CliRun run = runCli({"import", "--db", fromXml, "--xml", demoFile("report.xml")});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    run = runCli({"import", "--db", fromTemplate, "--template", demoFile("template.xls"), "--name", report.name,
                  "--description", report.description});
    ASSERT_EQ(run.exitCode, 0) << run.text();

    const QStringList cells = definedCells(fromXml);
    // 3 * 7 + 2 * 6 + 2 * 8 gives 49 cells. The template-built database must list the same cells
    // in the same order.
    EXPECT_EQ(cells.size(), 3 * 7 + 2 * 6 + 2 * 8);
    EXPECT_EQ(definedCells(fromTemplate), cells);
    // Nested row kinds keep their parents; the dynamic area's key cells
    // are the codes in column A.
    EXPECT_TRUE(cells.contains(QStringLiteral("Персонал|$E$13|G31K3|Квалифицирани работници, Фонд работна заплата, лв.|"
                                              "G31|Квалифицирани работници||G3|K3|Фонд работна заплата, лв.")))
        << cells.join(QLatin1Char('\n')).toStdString();
    // Here the row kind has the dynamic address $A$7 and no parent, the reverse of the previous
    // line.
    EXPECT_TRUE(cells.contains(QStringLiteral("Продажби|$D$7|P03V|Месо и месни продукти, Стойност, лв.|P03|"
                                              "Месо и месни продукти|$A$7||V|Стойност, лв.")))
        << cells.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainJob, ConsolidatedWorkbookShowsTheDivisionsSums)
{
    ASSERT_EQ(s_demoRun.exitCode, 0) << s_demoRun.text();
    // Both import and intake must be offered, or the test is skipped.
    SKIP_WITHOUT(QStringLiteral("import"), QStringLiteral("intake"));
    const demo::DemoReport report = demo::DemoReport::Standard();
    const QString db = demoFile(QStringLiteral("demo.fdb"));
    const QString output = demoFile(QStringLiteral("consolidated.xls"));

    // Each later command names the report by report.name, so the import must come first. The
    // intake then reads the workbooks before consolidation sums them.
    CliRun run = runCli({"import", "--db", db, "--xml", demoFile("report.xml")});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    run = runCli({"table-create", "--db", db, "--report", report.name, "--definition", demoFile("usertables.json")});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    run = runCli({"intake", "--db", db, "--report", report.name, "--period", report.periodName, "--dir",
                  demoFile("intake")});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    // Every workbook and archive was read and moved to "Ready"; the
    // workbooks taken out of archives are gone again.
    const QDir intake(demoFile(QStringLiteral("intake")));
    const QStringList kinds = {"*.xls", "*.xlsx", "*.ods", "*.zip"};
    EXPECT_TRUE(intake.entryList(kinds, QDir::Files).isEmpty()) << run.text();
    // All 30 files the demo wrote, archives included, end up in Ready.
    EXPECT_EQ(QDir(intake.filePath("Ready")).entryList(kinds, QDir::Files).size(), 30);

    run = runCli({"consolidate", "--db", db, "--report", report.name, "--period", report.periodName, "--template",
                  demoFile("consolidation.xlt"), "--out", output});
    ASSERT_EQ(run.exitCode, 0) << run.text();

    run = runCli({"status", "--db", db, "--report", report.name, "--period", report.periodName});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    // Exactly 30 status lines end in Да and 2 in Не.
    EXPECT_EQ(run.out.count(QStringLiteral("\tДа\n")), 30) << run.text();
    EXPECT_EQ(run.out.count(QStringLiteral("\tНе\n")), 2) << run.text();

    const QList<Expected> expected = readExpected(demoFile(QStringLiteral("expected.csv")));
    // 3 * 11 + 2 * 9 + 2 * 9 gives 69 rows, more than the 49 defined cells. The CSV also holds
    // rows of other kinds than datacell, which the pivot sum below leaves out.
    ASSERT_EQ(expected.size(), 3 * 11 + 2 * 9 + 2 * 9);

    // The OLAP inquiry over the first sheet: its grand total (the CSV's last
    // field) is the sum of that sheet's expected data-cell values.
    const QString pivotSheet = expected.first().sheet;
    run = runCli({"pivot", "--db", db, "--report", report.name, "--period", report.periodName, "--sheet", pivotSheet,
                  "--rows", "DIV_SHIF_NAME", "--out", demoFile("pivot.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    QFile pivot(demoFile(QStringLiteral("pivot.csv")));
    ASSERT_TRUE(pivot.open(QIODevice::ReadOnly));
    // The pivot file uses \r\n line ends and comma-separated fields.
    const QStringList pivotLines = QString::fromUtf8(pivot.readAll()).split("\r\n", Qt::SkipEmptyParts);
    double sheetSum = 0;
    for (const Expected& e : expected)
        sheetSum += e.sheet == pivotSheet && e.kind == QLatin1String("datacell") ? e.value : 0.0;
    // The 0.005 tolerance allows half a unit in the second decimal place.
    EXPECT_NEAR(pivotLines.last().section(',', -1).toDouble(), sheetSum, 0.005) << pivotLines.last().toStdString();
    // The native reader is tried first. If creating it throws SpreadsheetError, the automation
    // reader is used instead.
    std::unique_ptr<TSpreadsheet> reader;
    try {
        reader = CreateSpreadsheet(ReaderKind::Native);
    } catch (const SpreadsheetError&) {
        reader = CreateSpreadsheet(ReaderKind::Automation);
    }
    reader->StartReader();
    reader->OpenWorkbook(output);
    QString sheet;
    for (const Expected& e : expected) {
        // The sheet is selected only when it differs from the last one, so rows of one sheet that
        // follow each other need a single selection.
        if (e.sheet != sheet)
            reader->SelectSheet(sheet = e.sheet);
        const CellVariant cell = reader->RangeValue(e.address);
        // Cells nobody filled stay empty, as the template left them.
        const double value = cell.isEmpty() ? 0.0 : cell.numberValue();
        // A cell must hold a number, unless it is empty and 0 was expected.
        EXPECT_TRUE(cell.isNumber() || (cell.isEmpty() && e.value == 0))
            << e.sheet.toStdString() << "!" << e.address.toStdString() << " holds " << cell.toText().toStdString();
        EXPECT_NEAR(value, e.value, 0.005) << e.sheet.toStdString() << "!" << e.address.toStdString() << " "
                                           << e.kind.toStdString() << " " << e.code.toStdString();
    }
    // The user table's rows: every submitting branch's cars, listed under
    // the frame in branch-code order with the branch's label.
    const demo::DemoVehicleTable vehicles = demo::DemoVehicleTable::Standard(report);
    // Only submitting divisions contribute cars. For example, such divisions with 3 and 2 cars
    // give 5 rows.
    int cars = 0;
    for (int i = 0; i < report.divisions.size(); ++i)
        if (report.divisions[i].submits)
            cars += int(demo::DivisionVehicles(i).size());
    reader->SelectSheet(vehicles.sheet);
    const QList<demo::DemoVehicle> first = demo::DivisionVehicles(0);
    // Column 2 of the first row holds the first division's first model, and the division column
    // holds its code, a space and its long name.
    EXPECT_EQ(reader->CellValue(vehicles.firstRow, 2).toText(), first[0].model);
    EXPECT_EQ(reader->CellValue(vehicles.firstRow, vehicles.divisionColumn).toText(),
              report.divisions[0].code + " " + report.divisions[0].longName);
    // The last filled row is firstRow + cars - 1, and the row after it must be empty, so exactly
    // cars rows were written.
    EXPECT_FALSE(reader->CellValue(vehicles.firstRow + cars - 1, vehicles.divisionColumn).isEmpty());
    EXPECT_TRUE(reader->CellValue(vehicles.firstRow + cars, vehicles.divisionColumn).isEmpty());
    run = runCli({"table-rows", "--db", db, "--report", report.name, "--period", report.periodName, "--table",
                  vehicles.name});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    // The output must have exactly one line more than the number of cars.
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 1 + cars) << run.text();

    // The dynamic area's key cells carry the row kinds' codes again.
    reader->SelectSheet(QStringLiteral("Продажби"));
    // A5 and A12 must hold P01 and P08.
    EXPECT_EQ(reader->RangeValue(QStringLiteral("A5")).toText(), QStringLiteral("P01"));
    EXPECT_EQ(reader->RangeValue(QStringLiteral("A12")).toText(), QStringLiteral("P08"));
    // The workbook is closed before the reader is stopped.
    reader->CloseWorkbook();
    reader->StopReader();
}

} // namespace
