// Definition import on the embedded engine: each iteration imports a fresh
// document into a fresh database (a copy of one made by CreateDatabase), so
// every data cell is looked up and inserted. Wall-clock time.
#include "largedefinition.h"

#include "appcore/runfeedback.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "reportdef/xmltodbstruct.h"
#include "schema/createdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

using namespace nolt;

namespace {

// Notes the time of every batch commit (the import lets the user interface
// run after each), so the first and the last batch can be compared.
class BatchClock : public TRunFeedback {
public:
    bool Confirm(const QString&) override { return true; }
    void Warning(const QString&) override {}
    void Error(const QString&) override {}
    void Information(const QString&) override {}
    void InfoLine(const QString&) override {}
    void ProcessEvents() override { marks.push_back(timer.elapsed()); }
    QElapsedTimer timer;
    std::vector<qint64> marks;
};

// The empty database every iteration starts from.
const QString& emptyDatabase()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath(QStringLiteral("empty.fdb"));
        CreateDatabase(p);
        return p;
    }();
    return path;
}

void BM_ImportDefinition(benchmark::State& state)
{
    const int cells = static_cast<int>(state.range(0));
    const QStringList document = LargeDefinition(cells);
    QTemporaryDir dir;
    double firstBatch = 0;
    double lastBatch = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("run%1.fdb").arg(run++));
        QFile::copy(emptyDatabase(), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db::Connection connection;
        db::ConnectionParams params;
        params.database = path;
        connection.open(params);
        db::Transaction transaction(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
        TXmlToDBStruct importer;
        importer.LoadXml(document);
        importer.ParseXml();
        BatchClock feedback;
        state.ResumeTiming();

        feedback.timer.start();
        if (!importer.ImportStructure(transaction, 1, {}, feedback))
            state.SkipWithError("import stopped");

        const auto& m = feedback.marks;
        if (m.size() >= 2) {
            firstBatch += static_cast<double>(m[0]);
            lastBatch += static_cast<double>(m[m.size() - 1] - m[m.size() - 2]);
        }

        state.PauseTiming();
        connection.close();
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * cells);
    state.counters["cells"] = cells;
    // Milliseconds for the first and for the last 5,000 data cells.
    state.counters["first_batch_ms"] = firstBatch / static_cast<double>(state.iterations());
    state.counters["last_batch_ms"] = lastBatch / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ImportDefinition)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReadDefinition(benchmark::State& state)
{
    const QStringList document = LargeDefinition(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TXmlToDBStruct importer;
        importer.LoadXml(document);
        importer.ParseXml();
        benchmark::DoNotOptimize(importer.DataCells().count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDefinition)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
