// Stored values per second: the intake's CELL_DATA insert (one prepared
// insert per value, one transaction per workbook) and the consolidation's
// sum per cell address over 400,000 stored values. Embedded engine, forced
// writes on as in a database made by CreateDatabase; wall-clock time.
#include "db/connection.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/storedproc.h"
#include "db/transaction.h"
#include "outputs/periodsums.h"
#include "schema/createdatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace nolt;

namespace {

constexpr int kCellsPerSheet = 2000;    // data cells of one report sheet
constexpr int kFilesForSum = 200;       // submitted workbooks: 200 x 2000 = 400,000 values

// A database with one report sheet of kCellsPerSheet data cells, one
// division, the period the sum reads (1) and the one the insert benchmark
// fills (2); removed with the process.
class BenchDatabase
{
public:
    BenchDatabase()
    {
        path = QDir(dir.path()).filePath("bench.fdb");
        db::ConnectionParams params;
        params.database = path;
        CreateDatabase(connection, params);

        db::Transaction tr(connection);
        db::Query q(tr);
        q.execute("insert into REPORT (REPORT_ID, REPORT_NAME) values (1, 'Отчет')");
        q.execute("insert into SHEETS (SHEET_ID, SHEET_NAME, REPORT_ID) values (1, 'Лист', 1)");
        q.execute("insert into VID (VID_ID, SHEET_ID) values (1, 1)");
        q.execute("insert into COLUMNS (COLUMN_ID, SHEET_ID) values (1, 1)");
        q.execute("insert into DIVISIONS (DIV_ID) values (1)");
        q.execute("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (1, 'Сумиран период')");
        q.execute("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (2, 'Записван период')");
        q.prepare("insert into DATA_CELLS (CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
                  "values (:a, 1, 1, 1) returning CELL_ID");
        for (int i = 0; i < kCellsPerSheet; ++i) {
            // $B$1 ... one column per 100 rows, the way a form lays out.
            q.setParam("a", QString("$%1$%2").arg(QChar('B' + i / 100)).arg(i % 100 + 1));
            q.execute();
            q.next();
            cells.push_back(q.value(0).toLongLong());
        }
        tr.commit();
    }

    // Stores one workbook of the period: a new FILES row and one value per
    // data cell.
    void storeFile(qint64 period, const QString &name)
    {
        db::Transaction tr(connection);
        db::StoredProc files(tr, "PROC_FILES");
        files.setParam("DIV_ID", 1);
        files.setParam("REPORT_ID", 1);
        files.setParam("PERIOD_ID", period);
        files.setParam("FILE_NAME", name);
        files.execute();
        const qint64 file = files.value("FILE_ID").toLongLong();
        db::Query insert(tr, "Insert Into cell_data(file_id,datacell_id,cell_value) "
                             "values (:pfile_id,:pdatacell_id,:pcell_value)");
        insert.setParam("pfile_id", file);
        double value = 0.25;
        for (qint64 cell : cells) {
            insert.setParam("pdatacell_id", cell);
            insert.setParam("pcell_value", value);
            insert.execute();
            value += 1.5;
        }
        tr.commit();
    }

    QTemporaryDir dir;
    QString path;
    db::Connection connection;
    std::vector<qint64> cells;
};

BenchDatabase &database()
{
    static BenchDatabase instance;
    return instance;
}

// One iteration stores one workbook of kCellsPerSheet values.
void BM_CellDataInsert(benchmark::State &state)
{
    BenchDatabase &db = database();
    int n = 0;
    for (auto _ : state)
        db.storeFile(2, QString("insert-%1.xls").arg(++n));
    state.SetItemsProcessed(state.iterations() * kCellsPerSheet);
}
BENCHMARK(BM_CellDataInsert)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// One iteration runs the consolidation's statement over the period and
// fetches every row; items are the stored values summed.
void BM_ConsolidationSum(benchmark::State &state)
{
    BenchDatabase &db = database();
    const QString countValues = "select count(*) from CELL_DATA d join FILES f "
                                "on f.FILE_ID = d.FILE_ID where f.PERIOD_ID = 1";
    {
        db::Transaction tr(db.connection);
        const qint64 stored = db::Scalar::integer(tr, countValues);
        tr.commit();
        for (qint64 have = stored / kCellsPerSheet; have < kFilesForSum; ++have)
            db.storeFile(1, QString("sum-%1.xls").arg(have));
    }
    db::Transaction tr(db.connection);
    const qint64 values = db::Scalar::integer(tr, countValues);
    qint64 rows = 0;
    for (auto _ : state) {
        rows = TPeriodSums(tr, 1).SheetRows(1).size();
        benchmark::DoNotOptimize(rows);
    }
    if (rows != kCellsPerSheet)
        state.SkipWithError("the sum returned the wrong number of addresses");
    state.SetItemsProcessed(state.iterations() * values);
    state.counters["values"] = static_cast<double>(values);
}
BENCHMARK(BM_ConsolidationSum)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
