// A user table end to end: defined and created, filled from two divisions'
// workbooks by the intake run, listed by the consolidation under the
// divisions' labels, and exported by nolt2005-cli table-rows.
#include "usertablesfixture.h"

#include "intake/intakerun.h"
#include "intake/intakesettings.h"
#include "intake/reportlists.h"
#include "outputs/consolidation.h"
#include "spreadsheet/memoryspreadsheet.h"
#include "support/scriptedfeedback.h"
#include "usertables/tablerowslisting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace nolt {
namespace {

// Drives a user table through its whole path. SetUp defines "Автомобили" on the fixture report
// with three columns, creates it, and fills it by running the intake on in-memory workbooks: two
// divisions for period1 and one for period2. The consolidation test reads the rows back from the
// "Свод" sheet and through ListTableRows. The CLI test commits, closes the database and runs the
// binary at NOLT_CLI_PATH for table-rows and delete-report. Each workbook is registered in the
// TMemorySpreadsheet under the path of a placeholder file written into the temporary folder that
// the intake scans.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the binary with a C.UTF-8 locale so its output can be decoded as UTF-8, and waits up to 120
// seconds. The exit code is -1 unless the process exited normally.
CliRun RunCli(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NOLT_CLI_PATH), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class ListingTest : public UserTablesTest {
protected:
    // Every test starts with the table created and both periods already taken in, all inside the
    // fixture transaction.
    void SetUp() override
    {
        UserTablesTest::SetUp();
        table = TTableDefinition::New(reportId);
        table.name = "Автомобили";
        table.sheetName = "Списък";
        // Matches Workbook, which puts the header on row 3 and the first vehicle on row 4.
        table.begin = 4;
        // Workbook writes a running number into column 1 of each vehicle row, so the ".+"
        // expression on cell 1 holds for every written row.
        table.critCell = 1;
        table.critExp = ".+";
        // The consolidation test expects rows from row 3 of "Свод", with the division label in
        // column 6.
        table.sprSheet = "Свод";
        table.sprBegin = 3;
        table.divInfoCol = 6;
        TUserTables tables(*tr);
        tables.SaveTable(table);
        // Cells 2 to 4 are the cells Workbook fills; the DATE column gets no size.
        for (TTableColumn c : {Column(2, "VARCHAR", 30, 0, "Модел"), Column(3, "NUMERIC", 15, 2, "Пробег, км"),
                               Column(4, "DATE", 0, 0, "Преглед")})
            tables.SaveColumn(table, c);
        tables.Create(table.tblId);
        // Keeps the transaction open, so the intake and the listings below see the created table
        // through the same tr.
        tr->commitRetaining();

        // Two divisions' workbooks for the first period, one for the second.
        ASSERT_TRUE(QDir(folder.path()).mkpath("Ready"));
        // The second vehicle has no inspection date, so its cell in column 4 is never set. The
        // mileage "120500,5" uses a decimal comma and is expected back as 120500.5.
        Workbook("100.xls", {{"Опел", "120500,5", QDate(2024, 6, 1)}, {"Шкода", "80000", QDate()}});
        Workbook("200.xls", {{"Дачия", "1500", QDate(2024, 1, 15)}});
        // Period1 gets divA and divB and period2 only divA, so period1 lists three rows and
        // period2 one.
        Intake(period1, {{"100.xls", divA}, {"200.xls", divB}});
        Workbook("100-2025.xls", {{"Нов", "1", QDate(2025, 1, 1)}});
        Intake(period2, {{"100-2025.xls", divA}});
    }

    struct Vehicle {
        QString model;
        QString mileage;
        QDate inspection;
    };
    // A real file must exist for the folder scan, so a placeholder is written. The cell contents
    // come from the in-memory workbook registered under the same path.
    void Workbook(const QString& name, const QVector<Vehicle>& vehicles)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("placeholder");
        TMemoryWorkbook& wb = reader.addWorkbook(path).addSheet("Списък");
        wb.set("Списък", 3, 2, CellVariant::text("Модел"));   // header above the list
        for (int i = 0; i < vehicles.size(); ++i) {
            wb.set("Списък", 4 + i, 1, CellVariant::number(i + 1));
            wb.set("Списък", 4 + i, 2, CellVariant::text(vehicles[i].model));
            wb.set("Списък", 4 + i, 3, CellVariant::text(vehicles[i].mileage));
            if (vehicles[i].inspection.isValid())
                wb.set("Списък", 4 + i, 4, CellVariant::date(vehicles[i].inspection));
        }
    }
    // Builds the intake lists by hand: each file name is mapped to its division, and divName
    // reuses the file name. ProcessFolder must succeed and read exactly as many files as were
    // listed.
    void Intake(qint64 periodId, const QVector<QPair<QString, qint64>>& files)
    {
        TIntakeLists lists;
        lists.tables = LoadIntakeTables(*tr, reportId);
        for (const auto& [name, divId] : files) {
            TFileRow row;
            row.fileName = name;
            row.divId = divId;
            row.divName = name;
            lists.files.append(row);
        }
        TIntakeSettings settings;
        TScriptedFeedback feedback;
        TIntakeRun run(*tr, reader, feedback, settings, lists);
        ASSERT_TRUE(run.ProcessFolder(reportId, periodId, folder.path(), false));
        ASSERT_EQ(run.FilesRead(), files.size());
    }

    // Scanned by the intake and also used for the CSV output of the CLI test.
    QTemporaryDir folder;
    TMemorySpreadsheet reader;
    TTableDefinition table;
};

TEST_F(ListingTest, ConsolidationListsTheRowsOfTwoDivisionsUnderTheirLabels)
{
    TMemorySpreadsheet office;
    // The template needs both the summary sheet "Свод" and the list sheet "Списък".
    office.addWorkbook("/templates/svod.xlt").addSheet("Свод").addSheet("Списък");
    TConsolidation consolidation(*tr);
    TConsolidation::Options options;
    options.templatePath = "/templates/svod.xlt";
    options.reportId = reportId;
    options.periodId = period1;
    TScriptedFeedback feedback;
    office.StartReader();
    consolidation.Run(office, options, {}, consolidation.LoadTables(reportId), feedback);
    const TMemoryWorkbook& wb = *office.lastWorkbook();

    // The missing inspection date of "Шкода" is expected as 30.12.1899. Row 6 lies past the three
    // rows and is expected empty. Division labels are code and name.
    const QStringList expected{"Опел|120500.5|01.06.2024|100 Поделение А",
                               "Шкода|80000|30.12.1899|100 Поделение А",
                               "Дачия|1500|15.01.2024|200 Поделение Б", "|||"};
    QStringList rows;
    // Reads rows 3 to 6 and columns 2, 3, 4 and 6; column 5 is skipped.
    for (int r = 3; r <= 6; ++r)
        rows << QStringList{wb.value("Свод", r, 2).toText(), wb.value("Свод", r, 3).toText(),
                            wb.value("Свод", r, 4).toText(), wb.value("Свод", r, 6).toText()}
                    .join('|');
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(feedback.errors.isEmpty());

    // ListTableRows puts the division code and name before the table's own columns. It formats the
    // numeric column with its scale of 2, e.g. 120500.5 as "120500.50".
    const TTableRowsListing listing = ListTableRows(*tr, table, period1);
    EXPECT_EQ(listing.header, (QStringList{"Шифър", "Поделение", "Модел", "Пробег, км", "Преглед"}));
    ASSERT_EQ(listing.rows.size(), 3);
    EXPECT_EQ(listing.rows[0], (QStringList{"100", "Поделение А", "Опел", "120500.50", "01.06.2024"}));
    // The optional division code narrows period1 to the single row of "200".
    EXPECT_EQ(ListTableRows(*tr, table, period1, "200").rows.size(), 1);
}

TEST_F(ListingTest, TableRowsCommandPrintsTabsOrWritesCsv)
{
    // The CLI opens the database on its own, so the fixture's work must be committed and its
    // connection closed first.
    tr->commit();
    database.close();
    const QStringList common{"table-rows", "--db", database.path(), "--report", "Отчет", "--table", "Автомобили"};

    CliRun r = RunCli(common + QStringList{"--period", "2024"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The header plus the three period1 rows; the last line is the "200" row.
    QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Шифър\tПоделение\tМодел\tПробег, км\tПреглед");
    EXPECT_EQ(lines[3], "200\tПоделение Б\tДачия\t1500.00\t15.01.2024");

    const QString csv = QDir(folder.path()).filePath("rows.csv");
    // Period 2025 narrowed to division 100 yields one row. The CSV quotes the header that contains
    // a comma and ends each line with CRLF.
    r = RunCli(common + QStringList{"--period", "2025", "--division", "100", "--csv", csv});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "Шифър,Поделение,Модел,\"Пробег, км\",Преглед\r\n100,Поделение А,Нов,1.00,01.01.2025\r\n");

    // mid(0, 5) keeps the arguments up to the report name and drops the --table pair, so another
    // table name can be passed.
    r = RunCli(common.mid(0, 5) + QStringList{"--table", "Няма", "--period", "2024"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Няма таблица с име \"Няма\" в отчета.")) << r.err.toStdString();

    // Deleting the report takes its generated table with it.
    r = RunCli({"delete-report", "--db", database.path(), "--report", "Отчет"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A fresh connection is opened because the fixture's connection was closed above.
    db::Connection connection;
    connection.open(database.params());
    db::Transaction check(connection);
    EXPECT_FALSE(db::Scalar::value(check, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :n",
                                   {{"n", "TBL_" + QString::number(table.tblId)}})
                     .isValid());
    // No table definition remains in TABLES.
    EXPECT_EQ(db::Scalar::integer(check, "select count(*) from TABLES"), 0);
}

} // namespace
} // namespace nolt
