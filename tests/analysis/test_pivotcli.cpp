// nolt2005-cli pivot on a fixture database: the grid as CSV, a layout saved
// and reused by name, the PDF's pages and text, a workbook read back, and
// the command line's errors.
#include "analysisfixture.h"

#include "db/query.h"
#include "spreadsheet/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <clocale>
#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Exit code, standard output and standard error of one CLI run. text() joins both outputs for
// failure messages.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    std::string text() const { return (out + err).toStdString(); }
};

// Runs the CLI binary under a UTF-8 locale and waits up to three minutes. A crash or timeout gives
// exit code -1 instead of a misleading code.
CliRun RunCli(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    p.setProcessEnvironment(env);
    p.start(NOLT_CLI_PATH, args);
    p.waitForFinished(180000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Reads a CSV file written by the CLI. It must start with a UTF-8 byte order mark, which is
// dropped, and the rest is split on CRLF without empty lines. A file that cannot be opened gives
// an empty list, so the size checks fail.
QStringList CsvLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    return QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
}

class PivotCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        // The expected total uses two decimals, as in the CLI's CSV.
        total = QString::number(f.sheetTotal, 'f', 2);
        f.transaction.commit();
        // The test closes its own connection so the separate CLI process can open the database
        // file.
        f.db.close();
        base = {"pivot", "--db", f.db.path(), "--report", "Отчет", "--period", "Март"};
    }
    QString out(const QString& name) const { return QDir(f.db.folder()).filePath(name); }

    AnalysisFixture f;
    QStringList base;
    QString total;
};

} // namespace

TEST_F(PivotCli, CsvGridAndASavedLayoutReusedByName)
{
    CliRun run = RunCli(base + QStringList{"--rows", "Поделение", "--columns", "COLUMN_SHIF", "--save-as",
                                           "По поделения", "--out", out("p.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    EXPECT_TRUE(run.out.contains("По поделения")) << run.text();
    const QStringList lines = CsvLines(out("p.csv"));
    // Two header rows, one per division and a total row.
    ASSERT_EQ(lines.size(), 2 + 3 + 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "Колона - Шифър,1,2,3,Общо");
    EXPECT_EQ(lines[1], "Поделение,Сума - Стойност,Сума - Стойност,Сума - Стойност,Сума - Стойност");
    // The third division's code and name, quoted and with doubled quotes because of its comma and
    // quotes.
    EXPECT_TRUE(lines[4].startsWith("\"03 Бургас, \"\"Юг\"\"\","));
    EXPECT_TRUE(lines[5].startsWith("Общо,")) << lines[5].toStdString();
    EXPECT_TRUE(lines[5].endsWith("," + total)) << lines[5].toStdString();

    // The saved layout, with the measure changed on the command line.
    run = RunCli(base + QStringList{"--layout", "По поделения", "--measure", "count", "--out", out("n.csv")});
    // The saved layout is found by name, and --measure count replaces its sum, so the total
    // becomes the number of values, 30.
    ASSERT_EQ(run.exitCode, 0) << run.text();
    const QStringList counts = CsvLines(out("n.csv"));
    ASSERT_EQ(counts.size(), 6);
    EXPECT_TRUE(counts[5].endsWith("," + QString::number(f.sheetValues))) << counts[5].toStdString();
}

TEST_F(PivotCli, PdfPagesRepeatTheHeaders)
{
    // Data cell x file: 49 rows, more than one A4 landscape page.
    const CliRun run = RunCli(base + QStringList{"--rows", "CELL_SHIF,FILE_NAME", "--columns", "DIV_SHIF",
                                                 "--out", out("p.pdf")});
    // The rows are data cells by file, too many for one landscape page.
    ASSERT_EQ(run.exitCode, 0) << run.text();
    QFile pdf(out("p.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // Without pdftotext the file is only checked to be a PDF.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess p;
    p.start(pdftotext, {"-layout", out("p.pdf"), "-"});
    p.waitForFinished();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so the form feeds count the pages.
    const int pages = text.count('\f');
    EXPECT_GE(pages, 2) << text.toStdString();
    // The header row is repeated on every page, the title shows report, period and sheet, and the
    // last page's footer says N of N.
    EXPECT_EQ(text.count("Клетка - Шифър"), pages);   // header row on every page
    EXPECT_TRUE(text.contains("Отчет - Март - Лист1"));
    EXPECT_TRUE(text.contains(QString("Стр. %1 от %1").arg(pages)));
    EXPECT_TRUE(text.contains("отчет_2.xls"));
}

TEST_F(PivotCli, WorkbookThroughTheWriter)
{
    const CliRun run = RunCli(base + QStringList{"--rows", "VID_SHIF", "--out", out("p.ods")});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    // Reads the written workbook back through the spreadsheet reader. Rows and columns start at 1.
    std::unique_ptr<TSpreadsheet> reader = CreateSpreadsheet(ReaderKind::Automation);
    reader->StartReader();
    reader->OpenWorkbook(out("p.ods"));
    reader->SelectSheet("OLAP");
    EXPECT_EQ(reader->CellValue(1, 1).toText(), "Вид - Шифър");
    EXPECT_EQ(reader->CellValue(1, 2).toText(), "Сума - Стойност");
    // The row kind without a code sorts first as "(празно)", then 10, 20 and 30, then the total in
    // row 6.
    EXPECT_EQ(reader->CellValue(2, 1).toText(), "(празно)");
    EXPECT_EQ(reader->CellValue(3, 1).toText(), "10");
    EXPECT_EQ(reader->CellValue(6, 1).toText(), "Общо");
    EXPECT_NEAR(reader->CellValue(6, 2).numberValue(), f.sheetTotal, 0.005);
    reader->CloseWorkbook();
    reader->StopReader();
}

TEST_F(PivotCli, BadCommandLinesAreRefused)
{
    // Usage errors exit with 2 and failed name lookups with 1, and each case expects its text on
    // standard error.
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--rows", "NO_FIELD", "--out", out("x.csv")}, 2, "unknown field \"NO_FIELD\""},
        {{"--rows", "VID_SHIF", "--out", out("x.txt")}, 2, "--out must end in"},
        {{"--out", out("x.csv")}, 2, "give --rows"},
        {{"--rows", "VID_SHIF", "--measure", "median", "--out", out("x.csv")}, 2, "--measure"},
        {{"--layout", "Няма такава", "--out", out("x.csv")}, 1, "няма справка с име"},
        {{"--rows", "VID_SHIF", "--sheet", "Лист9", "--out", out("x.csv")}, 1, "Няма лист с име"},
        {{"--rows", "VID_SHIF", "--sheet", "Лист1", "--table", "Т", "--out", out("x.csv")}, 2, "not both"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(base + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString() << "\n" << run.text();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.text();
    }
    // No refused run may leave an output file behind.
    EXPECT_FALSE(QFile::exists(out("x.csv")));
}

TEST_F(PivotCli, UserTableByName)
{
    // Reopens the closed database so the test can add a user table directly.
    f.db.reopen();
    {
        db::Transaction tr(f.db.connection());
        db::Query q(tr);
        q.execute("insert into TABLES (TBL_ID, TBL_NAME, SHEET_NAME, REPORT_ID, GENERATED, TBL_ACTIVE) "
                  "values (7, 'Автомобили', 'Лист1', :report, 1, 1)",
                  {{"report", f.reportId}});
        q.execute("insert into TBL_STRUCT (TS_ID, TBL_ID, TS_CELL, TS_TYPE, TS_NAME) "
                  "values (1, 7, 3, 'NUMERIC', 'Пробег \"км\"')");
        q.execute("CREATE TABLE TBL_7 (TBL_ID BIGINT NOT NULL PRIMARY KEY, FILE_ID BIGINT, TBL_3 NUMERIC(15,2))");
        // The table definition and its DDL are committed before rows go into TBL_7.
        tr.commit();
        for (int i = 0; i < 3; ++i)
            q.execute("insert into TBL_7 values (:id, :file, :km)", {{"id", i + 1}, {"file", f.fileIds[i]}, {"km", 100.5 * (i + 1)}});
        tr.commit();
    }
    f.db.close();
    CliRun run = RunCli(base + QStringList{"--table", "Автомобили", "--rows", "Шифър поделение", "--save-as", "Пробег",
                                           "--out", out("t.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    const QStringList lines = CsvLines(out("t.csv"));
    // With no column axis there is a single header row, so one header row, three divisions and a
    // total.
    ASSERT_EQ(lines.size(), 1 + 3 + 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "Шифър поделение,\"Сума - Пробег \"\"км\"\"\"");
    // The sum of 100.5, 201 and 301.5 is 603, and the layout saved under "Пробег" is reused with
    // max, giving 301.50.
    EXPECT_EQ(lines[4], "Общо,603.00");
    run = RunCli(base + QStringList{"--table", "Автомобили", "--layout", "Пробег", "--measure", "max", "--out", out("m.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    EXPECT_EQ(CsvLines(out("m.csv")).value(4), "Общо,301.50");
    // A table name with no created and active table is refused with exit code 1.
    run = RunCli(base + QStringList{"--table", "Няма", "--rows", "Отчет", "--out", out("x.csv")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Няма създадена и активна таблица")) << run.text();
}
