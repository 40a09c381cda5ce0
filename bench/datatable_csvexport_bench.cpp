// The CSV save of the File menu on a table of a million rows by twenty numbers, as the save
// dialog writes it (target: under 3 s, the window kept alive by the worker that writes).
#include "benchcsv.h"
#include "datatable/csvexport.h"
#include "datatable/datatable.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

void BM_DataTableExportCSV(benchmark::State &state) {
  constexpr int cols = 20, rows = 1'000'000;
  TDataTable t;
  t.Resize(cols, rows);
  for (int c = 1; c <= cols; ++c)
    for (int r = 1; r <= rows; ++r) t.SetElem(c, r, (r * 7919 % 100003) / (c + 0.37));
  const QString path = BenchDir() + QStringLiteral("/varelo_bench_export_1e6x20.csv");
  const bool utf8 = state.range(0) == 1;
  for (auto _ : state) {
    if (!ExportAsCSVWithProgress(t, path, {csvComma, u'.', 6, utf8, true, true}, {}).isEmpty())
      state.SkipWithError("export failed");
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

}  // namespace

BENCHMARK(BM_DataTableExportCSV)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
