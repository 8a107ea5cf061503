// The OLAP inquiry over report data on 400,000 stored values (40 divisions x
// 100 row kinds x 100 columns) in an embedded database: reading the data
// query's rows (every column of every row), reading them into the pivot's
// column store, and pivoting them (rows: division x row kind; columns:
// column; sum) with and without laying out the grid's cells. Wall-clock time.
#include "analysis/pivotengine.h"
#include "analysis/pivotsheet.h"
#include "analysis/reportcube.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "schema/createdatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace nolt;

namespace {

constexpr int kDivisions = 40;
constexpr int kVids = 100;
constexpr int kColumns = 100;
// One stored value per division and data cell: 40 x 100 x 100 = 400,000. The benchmarks expect the
// data query and the loaded cube to have exactly this many rows.
constexpr int kValues = kDivisions * kVids * kColumns;

// Report 1, sheet 1, period 1 with one workbook per division; removed with
// the process.
class BenchDatabase {
public:
    BenchDatabase()
    {
        db::ConnectionParams params;
        params.database = QDir(dir.path()).filePath("pivot.fdb");
        params.forcedWrites = false;
        CreateDatabase(connection, params);

        // All inserts share one transaction, committed once at the end of the constructor.
        db::Transaction tr(connection);
        db::Query q(tr);
        q.execute("insert into REPORT (REPORT_ID, REPORT_NAME) values (1, 'Отчет')");
        q.execute("insert into SHEETS (SHEET_ID, SHEET_NAME, REPORT_ID) values (1, 'Лист', 1)");
        q.execute("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (1, 'Период')");
        q.prepare("insert into VID (VID_ID, VID_SHIF, VID_NAME, SHEET_ID) values (:id, :shif, :name, 1)");
        for (int v = 1; v <= kVids; ++v) {
            q.setParam("id", v);
            q.setParam("shif", QString::number(v));
            q.setParam("name", QString("Вид на реда %1").arg(v));
            q.execute();
        }
        q.prepare("insert into COLUMNS (COLUMN_ID, COLUMN_SHIF, COLUMN_NAME, SHEET_ID) values (:id, :shif, :name, 1)");
        for (int c = 1; c <= kColumns; ++c) {
            q.setParam("id", c);
            q.setParam("shif", QString::number(c));
            q.setParam("name", QString("Колона %1").arg(c));
            q.execute();
        }
        q.prepare("insert into DIVISIONS (DIV_ID, DIV_SHIF, DIV_LONG_NAME) values (:id, :shif, :name)");
        for (int d = 1; d <= kDivisions; ++d) {
            q.setParam("id", d);
            // Codes are zero-padded to three digits: division 7 gets "007" and division 40 gets
            // "040".
            q.setParam("shif", QString("%1").arg(d, 3, 10, QChar('0')));
            q.setParam("name", QString("Поделение %1").arg(d));
            q.execute();
        }
        q.prepare("insert into DATA_CELLS (CELL_ID, CELL_SHIF, CELL_NAME, CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
                  "values (:id, :shif, 'Клетка', :address, :vid, :col, 1)");
        for (int v = 1; v <= kVids; ++v) {
            for (int c = 1; c <= kColumns; ++c) {
                // Numbers the data cells row kind by row kind. v=1, c=1 gives 1, v=2, c=1 gives
                // 101, and v=100, c=100 gives 10,000. The ids therefore run 1..10,000 without
                // gaps, matching the cell loop further down.
                const int id = (v - 1) * kColumns + c;
                q.setParam("id", id);
                q.setParam("shif", QString::number(id));
                // For c=3, v=5 this gives "$C3$5".
                q.setParam("address", QString("$C%1$%2").arg(c).arg(v));
                q.setParam("vid", v);
                q.setParam("col", c);
                q.execute();
            }
        }
        // FILE_ID and DIV_ID are both bound from :id, so file d belongs to division d.
        q.prepare("insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID, FILE_NAME) values (:id, :id, 1, 1, :name)");
        for (int d = 1; d <= kDivisions; ++d) {
            q.setParam("id", d);
            q.setParam("name", QString("поделение_%1.xls").arg(d));
            q.execute();
        }
        q.prepare("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (:file, :cell, :value)");
        for (int d = 1; d <= kDivisions; ++d) {
            for (int cell = 1; cell <= kVids * kColumns; ++cell) {
                q.setParam("file", d);
                q.setParam("cell", cell);
                // Spreads the values over 0..9,999.99 with two decimals. For d=1, cell=1: (7,919 +
                // 104,729) % 1,000,000 = 112,648, which gives 1,126.48. The largest sum, at d=40,
                // cell=10,000, is 1,047,606,760, which still fits in an int.
                q.setParam("value", double((d * 7919 + cell * 104729) % 1000000) / 100.0);
                q.execute();
            }
        }
        tr.commit();
    }

    // Declared before the connection so the folder exists when the constructor builds the path. It
    // is also destroyed after the connection is.
    QTemporaryDir dir;
    db::Connection connection;
};

BenchDatabase& Database()
{
    // Built on first use and shared by every benchmark in the process. Each benchmark calls this
    // before its timed loop, so creating and filling the database is never timed.
    static BenchDatabase instance;
    return instance;
}

// Bound below as report 1, period 1, sheet 1; these match the ids the constructor inserts.
const TReportCubeKey kKey{1, 1, 1};

TPivotLayout BenchLayout()
{
    TPivotLayout layout;
    // With these fields, the shape check in BM_Pivot expects 40 x (100 + 1) + 1 = 4,041 rows and
    // 100 + 1 = 101 columns.
    layout.rows = {"DIV_SHIF_NAME", "VID_SHIF_NAME"};
    layout.columns = {"COL_SHIF_NAME"};
    return layout;
}

// The baseline: the data query's rows, every value of every row touched.
void BM_ReadRowsFromDatabase(benchmark::State& state)
{
    db::Transaction tr(Database().connection);
    db::Query q(tr);
    // Prepared once; each iteration only re-executes it.
    q.prepare(ReportCubeSql());
    q.setParams({{"report_id", kKey.reportId}, {"period_id", kKey.periodId}, {"sheet_id", kKey.sheetId}});
    qint64 rows = 0;
    for (auto _ : state) {
        q.execute();
        rows = 0;
        while (q.next()) {
            for (int i = 0; i < q.columnCount(); ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
    }
    // Only the last iteration's count is checked.
    if (rows != kValues)
        state.SkipWithError("the data query returned the wrong number of rows");
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadRowsFromDatabase)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Reading the same rows into the pivot's column store (what a refresh does).
void BM_LoadCube(benchmark::State& state)
{
    db::Transaction tr(Database().connection);
    int rows = 0;
    for (auto _ : state) {
        // Each iteration loads the whole cube afresh, so the time includes running the query.
        const TPivotData data = LoadReportCube(tr, kKey);
        rows = data.RowCount();
    }
    if (rows != kValues)
        state.SkipWithError("the cube holds the wrong number of rows");
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_LoadCube)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

const TPivotData& LoadedCube()
{
    // Loaded once and shared by BM_Pivot and BM_PivotAndSheet, so their timings leave out loading.
    // The transaction ends as soon as the load returns.
    static const TPivotData data = [] {
        db::Transaction tr(Database().connection);
        return LoadReportCube(tr, kKey);
    }();
    return data;
}

// The pivot of the loaded rows: groups, aggregates, totals, item order.
void BM_Pivot(benchmark::State& state)
{
    const TPivotData& data = LoadedCube();
    const TPivotLayout layout = BenchLayout();
    for (auto _ : state) {
        const TPivotResult result = ComputePivot(data, layout);
        benchmark::DoNotOptimize(result.rows.size());
        // Runs inside the timed loop, so a wrong shape is reported on the first iteration where it
        // occurs.
        if (result.rows.size() != kDivisions * (kVids + 1) + 1 || result.columns.size() != kColumns + 1)
            state.SkipWithError("the pivot has the wrong shape");
    }
    state.SetItemsProcessed(state.iterations() * data.RowCount());
}
BENCHMARK(BM_Pivot)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The pivot and every cell of its grid laid out (what an export reads).
void BM_PivotAndSheet(benchmark::State& state)
{
    const TPivotData& data = LoadedCube();
    const TPivotLayout layout = BenchLayout();
    for (auto _ : state) {
        // The pivot is recomputed here rather than reused, so this time covers both computing it
        // and laying out the sheet.
        const TPivotSheet sheet = PivotToSheet(ComputePivot(data, layout));
        benchmark::DoNotOptimize(sheet.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * data.RowCount());
}
BENCHMARK(BM_PivotAndSheet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
