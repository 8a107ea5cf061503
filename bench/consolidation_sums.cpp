// The consolidation's sums against one scan of the period's stored values:
// a report of 10,000 data cells on two sheets, 200 files per period, with 1
// and then 4 periods stored (2,000,000 values per period). Each sums run
// gives every address of both sheets; the scan only counts and adds up the
// period's values. The ratio sums / scan is printed for both database sizes:
// it must stay the same when more periods are stored.
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "outputs/periodsums.h"
#include "schema/createdatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>

using namespace nolt;

namespace {

constexpr int kSheets = 2;
constexpr int kRows = 100;
constexpr int kColumns = 50;     // 2 x 100 x 50 = 10,000 data cells
constexpr int kFiles = 200;      // per period

class Database {
public:
    Database()
    {
        db::ConnectionParams params;
        params.database = QDir(dir.path()).filePath(QStringLiteral("sums.fdb"));
        params.forcedWrites = false;   // only the set-up writes
        CreateDatabase(connection, params);
        db::Transaction tr(connection);
        db::Query q(tr);
        q.execute(QStringLiteral("insert into REPORT (REPORT_ID, REPORT_NAME) values (1, 'Отчет')"));
        db::Query block(tr);
        block.setParamCheck(false);   // :s and friends are the block's own variables
        block.execute(QStringLiteral(
            "execute block as declare s int = 1; declare r int; declare c int; begin "
            "while (s <= 2) do begin "
            "  insert into SHEETS (SHEET_ID, SHEET_NAME, SHEET_XLS_NAME, REPORT_ID) values (:s, 'S' || :s, 'S' || :s, 1); "
            "  r = 0; while (r < 100) do begin "
            "    insert into VID (VID_ID, VID_SHIF, SHEET_ID) values (:s * 1000 + :r, 'R' || :r, :s); r = r + 1; end "
            "  c = 0; while (c < 50) do begin "
            "    insert into COLUMNS (COLUMN_ID, COLUMN_SHIF, SHEET_ID) values (:s * 1000 + :c, 'K' || :c, :s); "
            "    c = c + 1; end "
            "  r = 0; while (r < 100) do begin c = 0; while (c < 50) do begin "
            "    insert into DATA_CELLS (CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) values "
            "      ('$' || ascii_char(67 + mod(:c, 26)) || iif(:c >= 26, 'A', '') || '$' || (4 + :r), "
            "       :s * 1000 + :r, :s * 1000 + :c, :s); c = c + 1; end r = r + 1; end "
            "  s = s + 1; end "
            "s = 1; while (s <= 200) do begin insert into DIVISIONS (DIV_ID, DIV_SHIF) values (:s, :s); "
            "  s = s + 1; end "
            "end"));
        tr.commit();
    }

    // Stores periods until `count` exist, each with kFiles files holding a
    // value in every data cell.
    void storePeriods(int count)
    {
        for (; periods < count; ++periods) {
            const int p = periods + 1;
            db::Transaction tr(connection);
            db::Query q(tr);
            q.execute(QStringLiteral("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (:p, 'P' || :p)"),
                      {{QStringLiteral("p"), p}});
            q.execute(QStringLiteral("insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID, FILE_NAME) "
                                     "select (:p - 1) * 200 + DIV_ID, DIV_ID, 1, :p, DIV_ID || '.xls' "
                                     "from DIVISIONS"),
                      {{QStringLiteral("p"), p}});
            q.execute(QStringLiteral("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) "
                                     "select f.FILE_ID, c.CELL_ID, mod(f.FILE_ID * 7 + c.CELL_ID * 13, 1000) + 0.25 "
                                     "from FILES f cross join DATA_CELLS c where f.PERIOD_ID = :p"),
                      {{QStringLiteral("p"), p}});
            tr.commit();
        }
    }

    QTemporaryDir dir;
    db::Connection connection;
    int periods = 0;
};

Database& database(int periods)
{
    static Database instance;
    instance.storePeriods(periods);
    return instance;
}

// The period asked for is always the first one.
void BM_ScanPeriod(benchmark::State& state)
{
    Database& d = database(int(state.range(0)));
    db::Transaction tr(d.connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    db::Query q(tr, QStringLiteral("select count(*), sum(d.cell_value) from files f "
                                   "join cell_data d on d.file_id = f.file_id where f.period_id = 1 "
                                   "plan join (f index (fk_files_period), d index (fk_cell_data_file))"));
    for (auto _ : state) {
        q.execute();
        q.next();
        benchmark::DoNotOptimize(q.value(1));
        q.close();
    }
}

void BM_SumsPeriod(benchmark::State& state)
{
    Database& d = database(int(state.range(0)));
    db::Transaction tr(d.connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    qsizetype rows = 0;
    for (auto _ : state) {
        TPeriodSums sums(tr, 1);
        rows = 0;
        for (int sheet = 1; sheet <= kSheets; ++sheet)
            rows += sums.SheetRows(sheet).size();
        benchmark::DoNotOptimize(rows);
    }
    if (rows != kSheets * kRows * kColumns)
        state.SkipWithError("wrong number of addresses");
}

BENCHMARK(BM_ScanPeriod)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SumsPeriod)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ScanPeriod)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SumsPeriod)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Prints the results and then sums / scan for each number of periods.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const std::string periods = name.substr(name.find('/') + 1, 1);
            (name.rfind("BM_Scan", 0) == 0 ? scan : sums)[periods] = {run.GetAdjustedRealTime(),
                                                                      run.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [periods, s] : sums) {
            const auto b = scan.find(periods);
            if (b != scan.end() && b->second.first > 0)
                std::cout << "Sums of both sheets / one scan of the period, " << periods
                          << " period(s) stored: " << s.first / b->second.first << " (CPU "
                          << s.second / b->second.second << ")\n";
        }
    }
    std::map<std::string, std::pair<double, double>> scan, sums;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
