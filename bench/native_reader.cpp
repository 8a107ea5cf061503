// Benchmarks of the native reader: open a workbook and read every cell of it
// through the spreadsheet interface (the value, and with text:1 also its
// text form, as the intake uses it), over (a) 200 .xls workbooks of 2,000
// cells, (b) one .xls workbook of 200,000 cells, (c) the 200 workbooks as
// .xlsx; and (d) the same 200 .xlsx through LibreOffice (the automation
// backend, one office for the run).
// The workbooks come from native_reader_data.py; the folder is taken from
// NOLT_NATIVE_BENCH_DATA or defaults to the build's bench-data folder.
// native_reader_compare.py runs this and python3-xlrd on the same files.
#include "spreadsheet/spreadsheet.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace nolt;

namespace {

QString dataDir()
{
    const char* env = std::getenv("NOLT_NATIVE_BENCH_DATA");
    return QString::fromLocal8Bit(env && *env ? env : NOLT_NATIVE_BENCH_DATA);
}

// Opens the workbook and reads every cell of every sheet; returns the cells read.
size_t readAll(TSpreadsheet& reader, const QString& path, bool asText, size_t* checksum)
{
    reader.OpenWorkbook(path);
    size_t cells = 0;
    for (const QString& sheet : reader.SheetNames()) {
        reader.SelectSheet(sheet);
        const CellArea a = reader.ContentArea();
        for (int r = a.firstRow; r <= a.lastRow; ++r)
            for (int c = a.firstColumn; c <= a.lastColumn; ++c) {
                const CellVariant v = reader.CellValue(r, c);
                *checksum += asText ? size_t(v.toText().size()) : size_t(v.kind());
                ++cells;
            }
    }
    reader.CloseWorkbook();
    return cells;
}

void run(benchmark::State& state, const QStringList& files, ReaderKind kind = ReaderKind::Native)
{
    if (files.isEmpty()) {
        state.SkipWithError("no workbooks: run bench/native_reader_data.py <folder> first");
        return;
    }
    auto reader = CreateSpreadsheet(kind);
    reader->StartReader();
    size_t cells = 0, text = 0;
    for (auto _ : state) {
        cells = 0;
        for (const QString& f : files)
            cells += readAll(*reader, f, state.range(0) != 0, &text);
    }
    benchmark::DoNotOptimize(text);
    reader->StopReader();
    state.counters["workbooks"] = double(files.size());
    state.counters["cells"] = double(cells);
    state.counters["cells/s"] = benchmark::Counter(double(cells), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_NativeRead_200Workbooks(benchmark::State& state)
{
    QDir dir(dataDir() + QStringLiteral("/many"));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.xls")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    run(state, files);
}

QStringList xlsxFiles()
{
    QDir dir(dataDir() + QStringLiteral("/xlsx"));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

void BM_NativeRead_200Xlsx(benchmark::State& state)
{
    run(state, xlsxFiles());
}

void BM_AutomationRead_200Xlsx(benchmark::State& state)
{
    run(state, xlsxFiles(), ReaderKind::Automation);
}

void BM_NativeRead_BigWorkbook(benchmark::State& state)
{
    const QString big = dataDir() + QStringLiteral("/big.xls");
    run(state, QFileInfo::exists(big) ? QStringList{big} : QStringList{});
}

} // namespace

BENCHMARK(BM_NativeRead_200Workbooks)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NativeRead_BigWorkbook)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NativeRead_200Xlsx)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// One pass: LibreOffice takes seconds for the 200 files.
BENCHMARK(BM_AutomationRead_200Xlsx)->ArgName("text")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
