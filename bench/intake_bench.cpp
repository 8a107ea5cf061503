// Intake throughput: a folder of division workbooks through TIntakeRun into a
// fresh embedded database. A timing wrapper around the reader splits the time
// between reading workbooks (reader calls) and everything else (storing
// values, file records, commits, moving files).
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "intake/intakefeedback.h"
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

#include <chrono>
#include <cstdlib>

namespace nolt {
namespace {

constexpr int kWorkbooks = 200;
constexpr int kAutomationWorkbooks = 20;

// Forwards every reader operation and adds up the time spent in them.
class TimingSpreadsheet : public TSpreadsheet {
public:
    explicit TimingSpreadsheet(std::unique_ptr<TSpreadsheet> inner) : m_inner(std::move(inner)) {}
    double seconds = 0;

private:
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
    CellArea UsedArea() override { return m_inner->UsedArea(); }
    void CloseWorkbook() override { Time([&] { m_inner->CloseWorkbook(); }); }
    void StopReader() override { Time([&] { m_inner->StopReader(); }); }
    QStringList SheetNames() override { return m_inner->SheetNames(); }
    CellArea ContentArea() override { return m_inner->ContentArea(); }

private:
    std::unique_ptr<TSpreadsheet> m_inner;
};

class QuietFeedback : public TIntakeFeedback {
public:
    bool Confirm(const QString&) override { return true; }
    void Warning(const QString&) override {}
    void Error(const QString& text) override { errors++; last = text; }
    void Information(const QString&) override {}
    void InfoLine(const QString&) override {}
    int errors = 0;
    QString last;
};

QString WorkbookFolder()
{
    const QString dir = QStringLiteral(NOLT_INTAKE_BENCH_DATA);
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
    const int lastRows[] = {69, 69, 68};
    for (int s = 1; s <= 3; ++s) {
        q.execute(QStringLiteral("insert into SHEETS(SHEET_ID, SHEET_NAME, SHEET_XLS_NAME, REPORT_ID) "
                                 "values(:id, :n, :n, 1)"),
                  {{"id", s}, {"n", QStringLiteral("S%1").arg(s)}});
        for (int c = 0; c < 10; ++c)
            q.execute(QStringLiteral("insert into COLUMNS(COLUMN_ID, SHEET_ID) values(:id, :s)"),
                      {{"id", s * 100 + c}, {"s", s}});
        db::Query vids(t), cells(t);
        vids.prepare(QStringLiteral("insert into VID(VID_ID, VID_SHIF, SHEET_ID) values(:id, :shif, :s)"));
        cells.prepare(QStringLiteral("insert into DATA_CELLS(CELL_ID, CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
                                     "values(:id, :a, :v, :c, :s)"));
        for (int r = 3; r <= lastRows[s - 1]; ++r) {
            vids.setParams({{"id", ++vid}, {"shif", QStringLiteral("R%1").arg(r)}, {"s", s}});
            vids.execute();
            for (int c = 0; c < 10; ++c) {
                cells.setParams({{"id", ++cell}, {"a", QStringLiteral("$%1$%2").arg(QChar('B' + c)).arg(r)},
                                 {"v", vid}, {"c", s * 100 + c}, {"s", s}});
                cells.execute();
            }
        }
    }
    db::Query divs(t);
    divs.prepare(QStringLiteral("insert into DIVISIONS(DIV_ID, DIV_SHIF, DIV_LONG_NAME) values(:id, :shif, :shif)"));
    for (int i = 0; i < kWorkbooks; ++i) {
        divs.setParams({{"id", i + 1}, {"shif", QString::number(1001 + i)}});
        divs.execute();
    }
    t.commit();
    *reportId = 1;
    *periodId = 1;
}

void RunIntake(benchmark::State& state, ReaderKind kind, int workbooks)
{
    const QString source = WorkbookFolder();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("in"));
        QDir(dir.path()).mkpath(QStringLiteral("in/Ready"));
        for (int i = 0; i < workbooks; ++i) {
            const QString name = QStringLiteral("%1.xls").arg(1001 + i);
            QFile::copy(QDir(source).filePath(name), QDir(folder).filePath(name));
        }
        const QString dbPath = QDir(dir.path()).filePath(QStringLiteral("bench.fdb"));
        CreateDatabase(dbPath);
        db::Connection connection;
        db::ConnectionParams params;
        params.database = dbPath;
        connection.open(params);
        qint64 reportId = 0, periodId = 0;
        PrepareDatabase(connection, &reportId, &periodId);

        db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
        TIntakeSettings settings;
        TIntakeLists lists;
        lists.sheets = LoadIntakeSheets(tr, reportId);
        for (int i = 0; i < workbooks; ++i)
            lists.files.append({true, QStringLiteral("%1.xls").arg(1001 + i), TFileType::Xls, i + 1, QString()});
        TimingSpreadsheet reader(CreateSpreadsheet(kind));
        QuietFeedback feedback;
        TIntakeRun run(tr, reader, feedback, settings, lists);
        state.ResumeTiming();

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
        state.counters["store_s"] = total - reader.seconds;
        state.counters["total_s"] = total;
        state.counters["errors"] = feedback.errors;
        tr.rollback();
        connection.close();
        state.ResumeTiming();
    }
}

void BM_IntakeNative200(benchmark::State& state) { RunIntake(state, ReaderKind::Native, kWorkbooks); }
void BM_IntakeNative20(benchmark::State& state) { RunIntake(state, ReaderKind::Native, kAutomationWorkbooks); }
void BM_IntakeAutomation20(benchmark::State& state) { RunIntake(state, ReaderKind::Automation, kAutomationWorkbooks); }

BENCHMARK(BM_IntakeNative200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IntakeNative20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IntakeAutomation20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace nolt

BENCHMARK_MAIN();
