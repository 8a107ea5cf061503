// Throughput of the LibreOffice backend over 20,000 cells (200 rows x 100
// columns): reading and writing through per-cell UNO calls versus the cached
// used-area read and the block writes, and the time to start and stop an
// office. Run: bench_spreadsheet_automation (headless office, private profile).
#include "spreadsheet/automation/automationspreadsheet.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace nolt;

namespace {

constexpr int kRows = 200;
constexpr int kColumns = 100;
constexpr int kCells = kRows * kColumns;

TAutomationSpreadsheet::Options options(bool direct)
{
    TAutomationSpreadsheet::Options o;
    o.display = TAutomationSpreadsheet::Options::Display::Headless;
    o.directCellAccess = direct;
    return o;
}

QString templatePath()
{
    return QDir(QStringLiteral(NOLT_FIXTURES_DIR)).filePath(QStringLiteral("cells.xls"));
}

CellVariant valueAt(int r, int c)
{
    return CellVariant::number(r * 1000 + c + 0.5);
}

// A workbook whose empty sheet holds kCells numbers, written once.
const QString& dataWorkbook()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("bench.xls"));
        TAutomationSpreadsheet s(options(false));
        s.StartReader();
        s.OpenWorkbook(templatePath());
        s.SelectSheet(QStringLiteral("Празен"));
        QVector<QVector<CellVariant>> block(kRows, QVector<CellVariant>(kColumns));
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                block[r][c] = valueAt(r + 1, c + 1);
        s.SetBlock(1, 1, block);
        s.SaveWorkbookAs(p);
        s.StopReader();
        return p;
    }();
    return path;
}

void readCells(benchmark::State& state, bool direct)
{
    const QString path = dataWorkbook();
    TAutomationSpreadsheet s(options(direct));
    s.StartReader();
    for (auto _ : state) {
        // Each pass opens the workbook afresh, so the cached read pays for
        // its one used-area read every time.
        s.OpenWorkbook(path);
        s.SelectSheet(QStringLiteral("Празен"));
        double sum = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                sum += s.CellValue(r, c).numberValue();
        benchmark::DoNotOptimize(sum);
        s.CloseWorkbook();
    }
    state.counters["cells/s"] = benchmark::Counter(double(kCells) * state.iterations(), benchmark::Counter::kIsRate);
    s.StopReader();
}

void writeCells(benchmark::State& state, bool direct)
{
    TAutomationSpreadsheet s(options(direct));
    s.StartReader();
    for (auto _ : state) {
        s.OpenWorkbook(templatePath());
        s.SelectSheet(QStringLiteral("Празен"));
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                s.SetCellValue(r, c, valueAt(r, c));
        // Reading the used area sends whatever is still buffered.
        benchmark::DoNotOptimize(s.UsedArea());
        s.CloseWorkbook();
    }
    state.counters["cells/s"] = benchmark::Counter(double(kCells) * state.iterations(), benchmark::Counter::kIsRate);
    s.StopReader();
}

void BM_ReadPerCellCalls(benchmark::State& state) { readCells(state, true); }
void BM_ReadUsedArea(benchmark::State& state) { readCells(state, false); }
void BM_WritePerCellCalls(benchmark::State& state) { writeCells(state, true); }
void BM_WriteBuffered(benchmark::State& state) { writeCells(state, false); }

void BM_StartStopOffice(benchmark::State& state)
{
    for (auto _ : state) {
        TAutomationSpreadsheet s(options(false));
        s.StartReader();
        s.StopReader();
    }
}

// A workbook with one value in B2 and, when stray is set, one more value in
// the last cell of the format (IV65536), which stretches the sheet's used
// area to 65,536 rows by 256 columns.
QString strayWorkbook(bool stray)
{
    static QTemporaryDir dir;
    const QString p = dir.filePath(stray ? QStringLiteral("stray.xls") : QStringLiteral("plain.xls"));
    if (!QFileInfo::exists(p)) {
        TAutomationSpreadsheet s(options(false));
        s.StartReader();
        s.OpenWorkbook(templatePath());
        s.SelectSheet(QStringLiteral("Празен"));
        s.SetValue(QStringLiteral("$B$2"), CellVariant::number(2.5));
        if (stray)
            s.SetValue(QStringLiteral("$IV$65536"), CellVariant::number(1));
        s.SaveWorkbookAs(p);
        s.StopReader();
    }
    return p;
}

long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Opening the workbook and reading B2 (the office started once, outside).
void readB2(benchmark::State& state, bool stray)
{
    const QString path = strayWorkbook(stray);
    TAutomationSpreadsheet s(options(false));
    s.StartReader();
    const long rssBefore = maxRssKb();
    for (auto _ : state) {
        s.OpenWorkbook(path);
        s.SelectSheet(QStringLiteral("Празен"));
        if (s.RangeValue(QStringLiteral("$B$2")).numberValue() != 2.5)
            state.SkipWithError("B2 read wrong");
        s.CloseWorkbook();
    }
    state.counters["client_peak_growth_MB"] = double(maxRssKb() - rssBefore) / 1024;
    s.StopReader();
}

void BM_ReadB2(benchmark::State& state) { readB2(state, false); }
void BM_ReadB2StrayIV65536(benchmark::State& state) { readB2(state, true); }

} // namespace

BENCHMARK(BM_ReadB2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadB2StrayIV65536)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadPerCellCalls)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadUsedArea)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_WritePerCellCalls)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WriteBuffered)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_StartStopOffice)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
