// Intake throughput: a folder of division workbooks through TIntakeRun into a
// fresh embedded database. A timing wrapper around the reader splits the time
// between reading workbooks (reader calls) and everything else (storing
// values, file records, commits, moving files).
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "intake/celldatawriter.h"
#include "appcore/runfeedback.h"
#include "intake/intakerun.h"
#include "intake/intakesettings.h"
#include "intake/reportlists.h"
#include "schema/createdatabase.h"
#include "spreadsheet/spreadsheet.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVector>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include <iostream>
#include <map>
#include <optional>
#include <cstdlib>

namespace nolt {
namespace {

// The 200 workbooks are named 1001.xls..1200.xls, and PrepareDatabase creates the same number of
// divisions. kAutomationWorkbooks sets the size of the smaller set used to compare the two reader
// kinds.
constexpr int kWorkbooks = 200;
constexpr int kAutomationWorkbooks = 20;

// Forwards every reader operation and adds up the time spent in them.
class TimingSpreadsheet : public TSpreadsheet {
public:
    // Takes ownership of the inner reader; every call is forwarded to it.
    explicit TimingSpreadsheet(std::unique_ptr<TSpreadsheet> inner) : m_inner(std::move(inner)) {}
    // Totals every timed call over the wrapper's whole life. RunIntake builds a new wrapper in
    // each iteration, so the total starts at zero for each run.
    double seconds = 0;

private:
    // Add adds the elapsed time in its destructor, which runs after f's result has been built, or
    // during unwinding if f throws. One helper therefore times void calls, value-returning calls
    // and failing calls alike.
    template <typename F>
    auto Time(F f)
    {
        const auto start = std::chrono::steady_clock::now();
        struct Add {
            double& total;
            std::chrono::steady_clock::time_point start;
            ~Add() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
        } add{seconds, start};
        return f();
    }

public:
    void StartReader() override { Time([&] { m_inner->StartReader(); }); }
    void OpenWorkbook(const QString& path) override { Time([&] { m_inner->OpenWorkbook(path); }); }
    void SelectSheet(const QString& name) override { Time([&] { m_inner->SelectSheet(name); }); }
    CellVariant CellValue(int r, int c) override { return Time([&] { return m_inner->CellValue(r, c); }); }
    CellVariant RangeValue(const QString& a) override { return Time([&] { return m_inner->RangeValue(a); }); }
    // UsedArea, SheetNames and ContentArea are forwarded without timing, so their time ends up in
    // store_s rather than read_s.
    CellArea UsedArea() override { return m_inner->UsedArea(); }
    void CloseWorkbook() override { Time([&] { m_inner->CloseWorkbook(); }); }
    void StopReader() override { Time([&] { m_inner->StopReader(); }); }
    QStringList SheetNames() override { return m_inner->SheetNames(); }
    CellArea ContentArea() override { return m_inner->ContentArea(); }

private:
    std::unique_ptr<TSpreadsheet> m_inner;
};

class QuietFeedback : public TRunFeedback {
public:
    bool Confirm(const QString&) override { return true; }
    void Warning(const QString&) override {}
    // Counts errors for the "errors" counter and keeps the text of the most recent one.
    void Error(const QString& text) override { errors++; last = text; }
    void Information(const QString&) override {}
    void InfoLine(const QString&) override {}
    int errors = 0;
    QString last;
};

QString WorkbookFolder()
{
    // The folder and generator paths come from build-time macros.
    const QString dir = QStringLiteral(NOLT_INTAKE_BENCH_DATA);
    // Only the number of .xls files is checked, not their names. If there are fewer than
    // kWorkbooks, the Python generator is run with the folder and the count, and it blocks until
    // the generator exits.
    if (QDir(dir).entryList({QStringLiteral("*.xls")}, QDir::Files).size() < kWorkbooks) {
        QProcess::execute(QStringLiteral("python3"),
                          {QStringLiteral(NOLT_INTAKE_BENCH_GENERATOR), dir, QString::number(kWorkbooks)});
    }
    return dir;
}

// A database with the benchmark's report (3 sheets, 2,000 data cells) and
// the divisions 1001.. ; returns the report and period ids.
void PrepareDatabase(db::Connection& connection, qint64* reportId, qint64* periodId)
{
    db::Transaction t(connection);
    db::Query q(t);
    q.execute(QStringLiteral("insert into REPORT(REPORT_ID, REPORT_NAME) values(1, 'bench')"));
    q.execute(QStringLiteral("insert into PERIODS(PERIOD_ID, PERIOD_NAME) values(1, 'bench')"));
    qint64 vid = 0, cell = 0;
    // Row kinds run from 3 to these last rows: 67 + 67 + 66 = 200 row kinds, which with 10 columns
    // each gives the 2,000 data cells.
    const int lastRows[] = {69, 69, 68};
    for (int s = 1; s <= 3; ++s) {
        q.execute(QStringLiteral("insert into SHEETS(SHEET_ID, SHEET_NAME, SHEET_XLS_NAME, REPORT_ID) "
                                 "values(:id, :n, :n, 1)"),
                  {{"id", s}, {"n", QStringLiteral("S%1").arg(s)}});
        // COLUMN_ID is s*100 + c, so sheet 2's columns are 200..209, and the cell insert below
        // uses the same formula to reference them.
        for (int c = 0; c < 10; ++c)
            q.execute(QStringLiteral("insert into COLUMNS(COLUMN_ID, SHEET_ID) values(:id, :s)"),
                      {{"id", s * 100 + c}, {"s", s}});
        db::Query vids(t), cells(t);
        vids.prepare(QStringLiteral("insert into VID(VID_ID, VID_SHIF, SHEET_ID) values(:id, :shif, :s)"));
        cells.prepare(QStringLiteral("insert into DATA_CELLS(CELL_ID, CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
                                     "values(:id, :a, :v, :c, :s)"));
        // vid and cell keep counting across sheets, so VID_IDs run 1..200 and CELL_IDs 1..2000
        // over the whole report.
        for (int r = 3; r <= lastRows[s - 1]; ++r) {
            vids.setParams({{"id", ++vid}, {"shif", QStringLiteral("R%1").arg(r)}, {"s", s}});
            vids.execute();
            for (int c = 0; c < 10; ++c) {
                // Column c becomes letters B..K, so the first cell of each sheet is $B$3.
                cells.setParams({{"id", ++cell}, {"a", QStringLiteral("$%1$%2").arg(QChar('B' + c)).arg(r)},
                                 {"v", vid}, {"c", s * 100 + c}, {"s", s}});
                cells.execute();
            }
        }
    }
    db::Query divs(t);
    divs.prepare(QStringLiteral("insert into DIVISIONS(DIV_ID, DIV_SHIF, DIV_LONG_NAME) values(:id, :shif, :shif)"));
    // DIV_ID i + 1 and DIV_SHIF 1001 + i use the same numbers as workbook (1001 + i).xls and the i
    // + 1 passed in each intake file entry.
    for (int i = 0; i < kWorkbooks; ++i) {
        divs.setParams({{"id", i + 1}, {"shif", QString::number(1001 + i)}});
        divs.execute();
    }
    t.commit();
    *reportId = 1;
    *periodId = 1;
}

// The test server of scripts/fbserver.sh, from the environment it prints.
struct Server {
    QString host = qEnvironmentVariable("NOLT_FB_SERVER");
    QString folder = qEnvironmentVariable("NOLT_FB_SERVER_DIR");
    QString password = qEnvironmentVariable("NOLT_FB_PASSWORD");
    // Needs a host and a folder; an empty password is passed through as is.
    bool available() const { return !host.isEmpty() && !folder.isEmpty(); }
};

// A fresh database from create.sql: an embedded file in dir, or on the
// server in a folder of its own.
// NOLT_BENCH_FORCED_WRITES=off runs on a database without forced writes,
// which takes the disk's synchronous writes at each commit out of the figures.
void CreateBenchDatabase(db::Connection& connection, const QTemporaryDir& dir, bool onServer)
{
    db::ConnectionParams params;
    if (qEnvironmentVariable("NOLT_BENCH_FORCED_WRITES") == QLatin1String("off"))
        params.forcedWrites = false;
    if (onServer) {
        const Server server;
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));   // the server writes here
        // The database name is host:path, with the path inside a temporary directory under the
        // server's folder.
        params.database = server.host + QLatin1Char(':') + QDir(dir.path()).filePath(QStringLiteral("bench.fdb"));
        params.password = server.password;
        CreateDatabase(connection, params);
        return;
    }
    const QString dbPath = QDir(dir.path()).filePath(QStringLiteral("bench.fdb"));
    // The embedded file is created from its path alone and then opened with params, which carry
    // the forced-writes choice.
    CreateDatabase(dbPath);
    params.database = dbPath;
    connection.open(params);
}

void RunIntake(benchmark::State& state, ReaderKind kind, int workbooks, bool onServer = false)
{
    // Skips with a hint on how to export the server's environment instead of failing the run.
    if (onServer && !Server().available()) {
        state.SkipWithError("no test server (eval \"$(bash scripts/fbserver.sh env | sed 's/^/export /')\")");
        return;
    }
    const QString source = WorkbookFolder();
    for (auto _ : state) {
        // Everything up to ResumeTiming is per-iteration set-up kept out of the library's time:
        // fresh copies of the workbooks, a fresh database, the lists and the reader.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("in"));
        // mkpath creates both in and in/Ready in one call.
        QDir(dir.path()).mkpath(QStringLiteral("in/Ready"));
        for (int i = 0; i < workbooks; ++i) {
            const QString name = QStringLiteral("%1.xls").arg(1001 + i);
            QFile::copy(QDir(source).filePath(name), QDir(folder).filePath(name));
        }
        // Created only for server runs, in the server's folder; it is removed at the end of the
        // iteration along with the database in it.
        std::optional<QTemporaryDir> serverDir;
        if (onServer)
            serverDir.emplace(Server().folder + QStringLiteral("/bench-XXXXXX"));
        db::Connection connection;
        CreateBenchDatabase(connection, onServer ? *serverDir : dir, onServer);
        qint64 reportId = 0, periodId = 0;
        PrepareDatabase(connection, &reportId, &periodId);

        // The run and the later count share this transaction, so the count sees whatever the run
        // wrote in it; it is rolled back at the end.
        db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
        TIntakeSettings settings;
        TIntakeLists lists;
        lists.sheets = LoadIntakeSheets(tr, reportId);
        for (int i = 0; i < workbooks; ++i)
            lists.files.append({true, QStringLiteral("%1.xls").arg(1001 + i), TFileType::Xls, i + 1, QString()});
        // Wrapping the reader is what separates read_s from store_s.
        TimingSpreadsheet reader(CreateSpreadsheet(kind));
        QuietFeedback feedback;
        TIntakeRun run(tr, reader, feedback, settings, lists);
        state.ResumeTiming();

        // A separate timer, because the derived counters need this iteration's own elapsed time.
        // With Iterations(1), the counters describe that single run.
        QElapsedTimer timer;
        timer.start();
        run.ProcessFolder(reportId, periodId, folder, false);
        const double total = timer.nsecsElapsed() / 1e9;

        state.PauseTiming();
        db::Query count(tr);
        count.execute(QStringLiteral("select count(*) from CELL_DATA"));
        count.next();
        const double values = count.value(0).toDouble();
        state.counters["files"] = run.FilesRead();
        state.counters["values"] = values;
        state.counters["files_per_s"] = run.FilesRead() / total;
        state.counters["values_per_s"] = values / total;
        state.counters["read_s"] = reader.seconds;
        // Everything outside reader calls: for example, total 50 s with 30 s in the reader gives
        // store_s 20.
        state.counters["store_s"] = total - reader.seconds;
        state.counters["total_s"] = total;
        state.counters["errors"] = feedback.errors;
        // Rolled back before the connection closes; the database file goes with its temporary
        // directory.
        tr.rollback();
        connection.close();
        state.ResumeTiming();
    }
}

// Several users at once: the same 200 workbooks as four concurrent intakes
// of 50 (disjoint divisions), each on its own server connection, reader and
// read-committed transaction, into the one period; values/s over the wall
// time until the last run ends, against BM_IntakeServer200.
void RunConcurrentServerIntakes(benchmark::State& state, int runs)
{
    if (!Server().available()) {
        state.SkipWithError("no test server (eval \"$(bash scripts/fbserver.sh env | sed 's/^/export /')\")");
        return;
    }
    const QString source = WorkbookFolder();
    // Integer division: 4 runs give 50 each. A count that does not divide 200 leaves the remainder
    // unprocessed (3 runs cover 198).
    const int perRun = kWorkbooks / runs;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QTemporaryDir serverDir(Server().folder + QStringLiteral("/bench-XXXXXX"));
        db::Connection connection;
        CreateBenchDatabase(connection, serverDir, true);
        qint64 reportId = 0, periodId = 0;
        PrepareDatabase(connection, &reportId, &periodId);
        // Copied so that every thread can open its own connection with the same settings.
        const db::ConnectionParams params = connection.params();
        std::atomic<int> errors{0};
        std::vector<std::thread> threads;
        // A start barrier: each thread increments it after its own set-up and yields until all
        // runs are ready, so the ProcessFolder calls begin together.
        std::atomic<int> ready{0};
        state.ResumeTiming();

        QElapsedTimer timer;
        // Folder creation, copying and each thread's set-up happen after the timer starts, so they
        // count in total_s.
        timer.start();
        for (int r = 0; r < runs; ++r) {
            const QString folder = QDir(dir.path()).filePath(QStringLiteral("in%1").arg(r));
            QDir().mkpath(folder + QStringLiteral("/Ready"));
            // r and folder are copied because they change with every loop pass; the rest is shared
            // by reference and outlives the threads, since they are joined below.
            threads.emplace_back([&, r, folder] {
                db::Connection own;
                own.open(params);
                db::Transaction tr(own, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
                TIntakeSettings settings;
                TIntakeLists lists;
                lists.sheets = LoadIntakeSheets(tr, reportId);
                // Run r takes workbooks r*perRun.. (r+1)*perRun - 1; for r = 1 those are
                // 1051.xls..1100.xls.
                for (int i = r * perRun; i < (r + 1) * perRun; ++i) {
                    const QString name = QStringLiteral("%1.xls").arg(1001 + i);
                    QFile::copy(QDir(source).filePath(name), QDir(folder).filePath(name));
                    lists.files.append({true, name, TFileType::Xls, i + 1, QString()});
                }
                std::unique_ptr<TSpreadsheet> reader = CreateSpreadsheet(ReaderKind::Native);
                QuietFeedback feedback;
                TIntakeRun run(tr, *reader, feedback, settings, lists);
                ++ready;
                while (ready < runs)
                    std::this_thread::yield();
                run.ProcessFolder(reportId, periodId, folder, false);
                errors += feedback.errors;
                // Each run commits its own transaction, so the final count on a new transaction
                // sees all of them.
                tr.commit();
            });
        }
        for (std::thread& t : threads)
            t.join();
        // Measured after every join, so the time runs until the last intake ends.
        const double total = timer.nsecsElapsed() / 1e9;

        state.PauseTiming();
        db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
        db::Query count(tr);
        count.execute(QStringLiteral("select count(*) from CELL_DATA"));
        count.next();
        const double values = count.value(0).toDouble();
        state.counters["runs"] = runs;
        state.counters["values"] = values;
        state.counters["values_per_s"] = values / total;
        state.counters["total_s"] = total;
        state.counters["errors"] = errors.load();
        tr.rollback();
        connection.close();
        state.ResumeTiming();
    }
}

// The engine's own speed for the same work: a PSQL loop per file creates the
// FILES row and inserts one value per data cell (the same 2,000 values, the
// same table with its keys), then the same commit retaining per file.
void RunPsqlLoop(benchmark::State& state, int workbooks)
{
    // Embedded only: the database and prepared block are made with timing paused, and only the
    // per-file executes and commits are timed.
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        db::Connection connection;
        CreateBenchDatabase(connection, dir, false);
        qint64 reportId = 0, periodId = 0;
        PrepareDatabase(connection, &reportId, &periodId);
        db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
        db::Query insert(tr);
        // Parameter checking is off because :div_id, :file_id and :cell_id are the block's own
        // variables; the only statement parameter is the positional ?.
        insert.setParamCheck(false);
        // Each call creates one FILES row through proc_files and inserts one value per DATA_CELLS
        // row: 2,000 per file, 400,000 for 200 files.
        insert.prepare(QStringLiteral(
            "execute block (div_id bigint = ?) as declare file_id bigint; declare cell_id bigint; begin "
            "  execute procedure proc_files(:div_id, 1, 1, :div_id || '.xls') returning_values :file_id; "
            "  for select cell_id from data_cells into :cell_id do "
            "    insert into cell_data (file_id, datacell_id, cell_value) "
            "    values (:file_id, :cell_id, mod(:cell_id * 13, 1000) + 0.25); "
            "end"));
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < workbooks; ++i) {
            // Division ids 1..200, matching PrepareDatabase.
            insert.setParam(0, i + 1);
            insert.execute();
            // Commits each file's values while keeping the transaction and the prepared block
            // usable for the next file.
            tr.commitRetaining();
        }
        const double total = timer.nsecsElapsed() / 1e9;

        state.PauseTiming();
        db::Query count(tr);
        count.execute(QStringLiteral("select count(*) from CELL_DATA"));
        count.next();
        state.counters["values"] = count.value(0).toDouble();
        state.counters["values_per_s"] = count.value(0).toDouble() / total;
        state.counters["total_s"] = total;
        tr.rollback();
        connection.close();
        state.ResumeTiming();
    }
}

// Storing alone on the server: the values of 20 workbooks (40,000) through
// the intake's writer, one insert per value or in EXECUTE BLOCK batches,
// with a commit retaining per 2,000 values as the intake does per file.
void RunServerWriter(benchmark::State& state, bool batched)
{
    if (!Server().available()) {
        state.SkipWithError("no test server (eval \"$(bash scripts/fbserver.sh env | sed 's/^/export /')\")");
        return;
    }
    // 20 files x 2,000 cells = 40,000 values.
    constexpr int files = 20;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir serverDir(Server().folder + QStringLiteral("/bench-XXXXXX"));
        db::Connection connection;
        CreateBenchDatabase(connection, serverDir, true);
        qint64 reportId = 0, periodId = 0;
        PrepareDatabase(connection, &reportId, &periodId);
        db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
        db::Query q(tr);
        // FILE_ID equals DIV_ID for divisions 1..20, so file number f in the timed loop refers to
        // an existing FILES row.
        q.execute(QStringLiteral("insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID, FILE_NAME) "
                                 "select DIV_ID, DIV_ID, 1, 1, 'x' from DIVISIONS where DIV_ID <= :n"),
                  {{QStringLiteral("n"), files}});
        QVector<qint64> cells;
        q.execute(QStringLiteral("select CELL_ID from DATA_CELLS order by CELL_ID"));
        while (q.next())
            cells.append(q.value(0).toLongLong());
        // Commits the set-up rows before timing starts, keeping the transaction open for the
        // writer.
        tr.commitRetaining();
        TCellDataWriter writer(tr, batched);
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        for (int f = 1; f <= files; ++f) {
            for (qint64 cell : cells)
                writer.Add(f, cell, cell * 0.25 + f);
            // Flush runs before each commitRetaining, once per 2,000 values, the same rhythm as
            // the intake's commit per file.
            writer.Flush();
            tr.commitRetaining();
        }
        const double total = timer.nsecsElapsed() / 1e9;
        // Computed from the loop sizes, not counted back from the table.
        state.counters["values"] = double(files) * cells.size();
        state.counters["values_per_s"] = double(files) * cells.size() / total;
        state.PauseTiming();
        tr.rollback();
        connection.close();
        state.ResumeTiming();
    }
}

void BM_IntakeNative200(benchmark::State& state) { RunIntake(state, ReaderKind::Native, kWorkbooks); }
void BM_IntakeServer200(benchmark::State& state) { RunIntake(state, ReaderKind::Native, kWorkbooks, true); }
void BM_IntakeServer4x50(benchmark::State& state) { RunConcurrentServerIntakes(state, 4); }
void BM_ServerPerRow(benchmark::State& state) { RunServerWriter(state, false); }
void BM_ServerBatched(benchmark::State& state) { RunServerWriter(state, true); }
void BM_PsqlLoop200(benchmark::State& state) { RunPsqlLoop(state, kWorkbooks); }
void BM_IntakeNative20(benchmark::State& state) { RunIntake(state, ReaderKind::Native, kAutomationWorkbooks); }
void BM_IntakeAutomation20(benchmark::State& state) { RunIntake(state, ReaderKind::Automation, kAutomationWorkbooks); }

// One iteration each, because every iteration rebuilds a database; all counters therefore describe
// that single run.
BENCHMARK(BM_IntakeNative200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsqlLoop200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IntakeServer200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IntakeServer4x50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerPerRow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerBatched)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IntakeNative20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IntakeAutomation20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the results and then the ratios the intake is held to: 200
// workbooks against 20, and the intake of 200 against the PSQL loop.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The key is the name up to the first '/', so "BM_IntakeNative200/iterations:1/real_time" is
    // stored as "BM_IntakeNative200", whatever options the registration adds.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            seconds[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // count is checked before operator[], so no entries are added for benchmarks that did not
        // run; nothing is printed when either is absent or the divisor is zero.
        auto ratio = [&](const char* a, const char* b, const char* text) {
            if (seconds.count(a) && seconds.count(b) && seconds[b] > 0)
                std::cout << text << ": " << seconds[a] / seconds[b] << "\n";
        };
        ratio("BM_IntakeNative200", "BM_IntakeNative20", "Intake 200 / 20 workbooks");
        ratio("BM_IntakeNative200", "BM_PsqlLoop200", "Intake of 200 workbooks / PSQL loop insert of their values");
    }
    std::map<std::string, double> seconds;
};

} // namespace
} // namespace nolt

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The reporter is passed explicitly so the ratio lines follow the normal table.
    nolt::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
