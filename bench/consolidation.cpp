// Consolidation of a large report: 10,000 data cells on two sheets, 200
// stored workbooks (2,000,000 values, inserted with one INSERT ... SELECT),
// filled into its .xls template and saved, against opening and saving the
// same template in the same LibreOffice instance. The office is started
// once, outside the timings. Wall-clock time, a few iterations each.
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "demo/fodsdocument.h"
#include "demo/workbookwriter.h"
#include "outputs/consolidation.h"
#include "appcore/runfeedback.h"
#include "outputs/periodsums.h"
#include "schema/createdatabase.h"
#include "spreadsheet/automation/automationspreadsheet.h"
#include "spreadsheet/celladdress.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <memory>

using namespace nolt;

namespace {

constexpr int kSheets = 2;
constexpr int kRows = 100;        // row kinds per sheet
constexpr int kColumns = 50;      // columns per sheet: 2 x 100 x 50 = 10,000 data cells
// Data occupies rows 4..103 and columns 3..52. The template puts headings one row above (row 3),
// row labels in column 2 and the column totals at kFirstRow + kRows, which is row 104.
constexpr int kFirstRow = 4;
constexpr int kFirstColumn = 3;
// Each of the kFiles workbooks gets a value in every data cell: 200 x 10,000 = 2,000,000 CELL_DATA
// rows.
constexpr int kFiles = 200;

// Turns the zero-based sheet index into a one-based name, so s = 0 gives the name ending in 1.
// makeDatabase writes it to both SHEET_NAME and SHEET_XLS_NAME, and makeTemplate names the
// template sheet with it, so the stored sheets and the workbook's sheets carry the same names.
QString sheetName(int s)
{
    return QStringLiteral("Лист %1").arg(s + 1);
}

// The database, the template and a started office, made once.
class Setup {
public:
    // dir is the first member, so it already exists when the body builds the three paths from it.
    // The database and template are made before the office starts, and setup() is called before
    // any timed loop.
    Setup()
    {
        path = QDir(dir.path()).filePath(QStringLiteral("bench.fdb"));
        templatePath = QDir(dir.path()).filePath(QStringLiteral("template.xls"));
        output = QDir(dir.path()).filePath(QStringLiteral("out.xls"));
        makeDatabase();
        makeTemplate();
        TAutomationSpreadsheet::Options options;
        options.display = TAutomationSpreadsheet::Options::Display::Headless;
        office = std::make_unique<TAutomationSpreadsheet>(options);
        // The office is started once and stopped only in the destructor. Every benchmark reuses it
        // and closes its workbook at the end of each iteration, so the next iteration starts with
        // none open.
        office->StartReader();
    }
    ~Setup() { office->StopReader(); }

    // Ids come from the loop indices, so rows link without reading keys back. On zero-based sheet
    // s, row kind r gets VID_ID s*kRows+r+1 and column c gets COLUMN_ID s*kColumns+c+1. For s = 1,
    // r = 0, c = 0 that gives VID 101 and COLUMN 51.
    void makeDatabase()
    {
        db::ConnectionParams params;
        params.database = path;
        // Only the set-up commits. The benchmarks' transactions default to rollback and are never
        // committed.
        params.forcedWrites = false;
        CreateDatabase(connection, params);
        // All set-up rows go into this one transaction, which is committed only at the end of
        // makeDatabase.
        db::Transaction tr(connection);
        db::Query q(tr);
        q.execute(QStringLiteral("insert into REPORT (REPORT_ID, REPORT_NAME) values (1, 'Голям отчет')"));
        q.execute(QStringLiteral("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (1, 'Година')"));
        // :name appears twice, so SHEET_NAME and SHEET_XLS_NAME both receive sheetName(s).
        db::Query sheet(tr, QStringLiteral("insert into SHEETS (SHEET_ID, SHEET_NAME, SHEET_XLS_NAME, REPORT_ID) "
                                           "values (:id, :name, :name, 1)"));
        db::Query vid(tr, QStringLiteral("insert into VID (VID_ID, VID_SHIF, SHEET_ID) values (:id, :shif, :sheet)"));
        db::Query column(tr, QStringLiteral("insert into COLUMNS (COLUMN_ID, COLUMN_SHIF, SHEET_ID) "
                                            "values (:id, :shif, :sheet)"));
        db::Query cell(tr, QStringLiteral("insert into DATA_CELLS (CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
                                          "values (:address, :vid, :column, :sheet)"));
        for (int s = 0; s < kSheets; ++s) {
            sheet.setParams({{QStringLiteral("id"), s + 1}, {QStringLiteral("name"), sheetName(s)}});
            sheet.execute();
            for (int r = 0; r < kRows; ++r) {
                vid.setParams({{QStringLiteral("id"), s * kRows + r + 1},
                               {QStringLiteral("shif"), QStringLiteral("R%1").arg(r + 1)},
                               {QStringLiteral("sheet"), s + 1}});
                vid.execute();
            }
            for (int c = 0; c < kColumns; ++c) {
                column.setParams({{QStringLiteral("id"), s * kColumns + c + 1},
                                  {QStringLiteral("shif"), QStringLiteral("K%1").arg(c + 1)},
                                  {QStringLiteral("sheet"), s + 1}});
                column.execute();
            }
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c) {
                    // The stored address is the template position of the cell's row label and
                    // column heading: loop cell (r, c) sits at row kFirstRow + r, column
                    // kFirstColumn + c.
                    cell.setParams({{QStringLiteral("address"), AbsoluteAddress(kFirstRow + r, kFirstColumn + c)},
                                    {QStringLiteral("vid"), s * kRows + r + 1},
                                    {QStringLiteral("column"), s * kColumns + c + 1},
                                    {QStringLiteral("sheet"), s + 1}});
                    cell.execute();
                }
        }
        // q, used until now for one-off statements, is prepared here for the divisions. Division f
        // gets DIV_SHIF 1001..1200, and because :id appears twice in the FILES insert, file f
        // belongs to division f.
        q.prepare(QStringLiteral("insert into DIVISIONS (DIV_ID, DIV_SHIF) values (:id, :shif)"));
        db::Query file(tr, QStringLiteral("insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID, FILE_NAME) "
                                          "values (:id, :id, 1, 1, :name)"));
        for (int f = 1; f <= kFiles; ++f) {
            q.setParams({{QStringLiteral("id"), f}, {QStringLiteral("shif"), QString::number(1000 + f)}});
            q.execute();
            file.setParams({{QStringLiteral("id"), f}, {QStringLiteral("name"), QStringLiteral("%1.xls").arg(f)}});
            file.execute();
        }
        // Every workbook holds a value in every data cell.
        q.execute(QStringLiteral("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) "
                                 "select f.FILE_ID, c.CELL_ID, mod(f.FILE_ID * 7 + c.CELL_ID * 13, 1000) + 0.25 "
                                 "from FILES f cross join DATA_CELLS c"));
        // The INSERT ... SELECT before this commit is a cross join of 200 files and 10,000 cells.
        // mod(..., 1000) + 0.25 keeps every value between 0.25 and 999.25.
        tr.commit();
    }

    // The data cells are left empty. Only titles, headings, row labels and the SUM row under each
    // column are written, so the consolidation has every data cell to fill.
    void makeTemplate()
    {
        demo::FodsDocument document;
        for (int s = 0; s < kSheets; ++s) {
            demo::FodsSheet& sheet = document.addSheet(sheetName(s));
            sheet.setText(1, 1, QStringLiteral("Голям отчет, ") + sheetName(s), demo::CellStyle::Bold);
            for (int c = 0; c < kColumns; ++c)
                sheet.setText(3, kFirstColumn + c, QStringLiteral("Колона %1").arg(c + 1), demo::CellStyle::Bold);
            for (int r = 0; r < kRows; ++r)
                sheet.setText(kFirstRow + r, 2, QStringLiteral("Ред %1").arg(r + 1));
            // A total under every column.
            for (int c = 0; c < kColumns; ++c)
                sheet.setFormula(kFirstRow + kRows, kFirstColumn + c,
                                 QStringLiteral("=SUM(%1)").arg(demo::OdfColumnRange(kFirstColumn + c, kFirstRow,
                                                                                    kFirstRow + kRows - 1)),
                                 QStringLiteral("0"), demo::CellStyle::Bold);
        }
        // The writer turns the in-memory document into the .xls file that both office benchmarks
        // open.
        demo::WorkbookWriter writer;
        writer.Write(document, templatePath);
    }

    // Destroyed last, after office and connection, taking the database, template and output file
    // with it.
    QTemporaryDir dir;
    QString path;
    QString templatePath;
    QString output;
    // Shared by the set-up and by the benchmarks that read the database; each of those opens its
    // own snapshot transaction on it.
    db::Connection connection;
    std::unique_ptr<TAutomationSpreadsheet> office;
};

// A function-local static. The first benchmark to call it pays for the database, template and
// office start before its loop begins; later benchmarks reuse the same instance, which is
// destroyed at exit.
Setup& setup()
{
    static Setup s;
    return s;
}

// The run's questions and messages go nowhere: nothing asks during a
// consolidation, and its one message (an unknown sheet) cannot occur here.
class QuietFeedback : public TRunFeedback {
public:
    // Any question is answered yes, so a run never waits on input.
    bool Confirm(const QString&) override { return true; }
    void Warning(const QString&) override {}
    void Error(const QString&) override {}
    void Information(const QString&) override {}
    void InfoLine(const QString&) override {}
};

void BM_Consolidation(benchmark::State& state)
{
    Setup& s = setup();
    // Opened once, before the loop, so every iteration reads the same snapshot; it rolls back when
    // the function returns.
    db::Transaction tr(s.connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    TConsolidation consolidation(tr);
    TConsolidation::Options options;
    options.templatePath = s.templatePath;
    options.reportId = 1;
    options.periodId = 1;
    QuietFeedback feedback;
    for (auto _ : state) {
        // LoadSheets and LoadTables are evaluated as arguments in every iteration, so loading them
        // is part of the measured time.
        consolidation.Run(*s.office, options, consolidation.LoadSheets(1), consolidation.LoadTables(1), feedback);
        // Writes to the same output path in each iteration, and BM_OfficeOpenSave uses that path
        // too.
        s.office->SaveWorkbookAs(s.output);
        s.office->CloseWorkbook();
    }
    // The counters give the workload size (10,000 cells and 2,000,000 values), not rates, because
    // no rate flag is set.
    state.counters["cells"] = kSheets * kRows * kColumns;
    state.counters["values"] = double(kSheets) * kRows * kColumns * kFiles;
}
// Iterations(3) fixes the count instead of letting the library choose it, and UseRealTime makes
// the reported time wall-clock.
BENCHMARK(BM_Consolidation)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// LibreOffice alone: open the same template and save it under the same name.
void BM_OfficeOpenSave(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        // The baseline for the ratio: the same template, output path and close as
        // BM_Consolidation, with no data filled in.
        s.office->OpenWorkbook(s.templatePath);
        s.office->SaveWorkbookAs(s.output);
        s.office->CloseWorkbook();
    }
}
BENCHMARK(BM_OfficeOpenSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The sums alone: the consolidation's sums of both sheets.
void BM_SumQuery(benchmark::State& state)
{
    Setup& s = setup();
    db::Transaction tr(s.connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    for (auto _ : state) {
        // Built inside the loop, so the time covers constructing TPeriodSums plus SheetRows for
        // sheets 1 and 2.
        TPeriodSums sums(tr, 1);
        qsizetype rows = 0;
        for (int sheet = 1; sheet <= kSheets; ++sheet)
            rows += sums.SheetRows(sheet).size();
        // Keeps rows observable so the calls that produce it count as used.
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SumQuery)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Prints the results as usual and then the consolidation's time as a
// multiple of LibreOffice's open-and-save time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The base class prints first, then each run's adjusted real time is stored under its full
    // name, in the benchmark's unit (milliseconds here).
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // The keys include the suffixes the library appends for Iterations(3) and UseRealTime;
        // changing either registration changes the name, and the ratio is then not printed. Both
        // benchmarks use kMillisecond, so the units cancel in the ratio.
        const auto a = seconds.find("BM_Consolidation/iterations:3/real_time");
        const auto b = seconds.find("BM_OfficeOpenSave/iterations:3/real_time");
        // Nothing is printed when either benchmark was filtered out or the baseline time is zero.
        if (a != seconds.end() && b != seconds.end() && b->second > 0)
            std::cout << "Consolidation / LibreOffice open+save: " << a->second / b->second << "\n";
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Passing this reporter makes the ratio line follow the library's normal table.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
