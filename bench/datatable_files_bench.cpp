// Data table file imports on a 120 MB CSV of a million rows by ten numbers (and the same data as
// ASC), and on files of the same kind from 10^5 to 10^7 rows. The files are made once in the
// folder of VARELO_BENCH_DIR (default /tmp/varelo_bench); bench/datatable_files_bench.py times
// pandas.read_csv on them beside these (target: ours / pandas <= 1.0 at every size).
#include "benchcsv.h"
#include "datatable/datatable.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {
constexpr int Cols = 10, Rows = 1'000'000;

QString TenColumnCSV() {
  return BenchCSV(Rows, Cols, 10, QStringLiteral("varelo_bench_1e6x10.csv"));
}

void ImportCSV(benchmark::State &state, const QString &path, int rows) {
  for (auto _ : state) {
    TDataTable t;
    if (t.ImportFromCSV(path, csvComma, true, false) != 0 || t.NrOfRows() != rows)
      state.SkipWithError("import failed");
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_DataTableImportCSV(benchmark::State &state) {
  ImportCSV(state, TenColumnCSV(), Rows);
}

// The same kind of file at a range of lengths.
void BM_DataTableImportCSVRows(benchmark::State &state) {
  const int rows = int(state.range(0));
  ImportCSV(state, rows == Rows ? TenColumnCSV() : BenchCSV(rows, Cols, 10), rows);
}

void BM_DataTableImportCSVDetect(benchmark::State &state) {
  const QString path = TenColumnCSV();
  for (auto _ : state) {
    TDataTable t;
    benchmark::DoNotOptimize(t.ImportFromCSV(path, csvUnknown, true, false));
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_DataTableImportASC(benchmark::State &state) {
  const QString asc = BenchDir() + QStringLiteral("/varelo_bench_1e6x10.asc");
  if (!QFileInfo::exists(asc)) {
    TDataTable t;
    t.ImportFromCSV(TenColumnCSV(), csvComma, true, false);
    t.ExportAsASC(asc, 6);
  }
  for (auto _ : state) {
    TDataTable t;
    if (t.ImportASC(asc) != 0) state.SkipWithError("import failed");
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(asc).size());
}

}  // namespace

BENCHMARK(BM_DataTableImportCSV)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataTableImportCSVRows)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_DataTableImportCSVDetect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataTableImportASC)->Unit(benchmark::kMillisecond)->Iterations(3);
