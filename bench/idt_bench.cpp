// Native data file save and load of a million rows by twenty values (160 MB of values), in the
// folder of the bench files (benchcsv.h); both should run at disk speed.
#include "bench/benchcsv.h"
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "shell/idtfile.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {
constexpr int Cols = 20, Rows = 1'000'000;

QString BenchFile() {
  return BenchDir() + QStringLiteral("/varelo_bench_1e6x20.idt");
}

void FillTable(TDataTable &t) {
  t.Resize(Cols, Rows);
  SetRandSeed(4711);
  for (auto &column : t.NumericData()->Mat)
    for (double &v : column) v = Random();
}

void BM_IdtSave(benchmark::State &state) {
  TDataTable t;
  FillTable(t);
  QString error;
  for (auto _ : state)
    if (!WriteIdtFile(BenchFile(), t, {}, error)) state.SkipWithError(error.toStdString().c_str());
  state.SetBytesProcessed(state.iterations() * int64_t(Cols) * Rows * 8);
}
BENCHMARK(BM_IdtSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IdtLoad(benchmark::State &state) {
  {
    TDataTable t;
    FillTable(t);
    QString error;
    WriteIdtFile(BenchFile(), t, {}, error);
  }
  for (auto _ : state) {
    TDataTable t;
    TIdtExtras x;
    int version = 0;
    bool cut = false;
    if (ReadIdtFile(BenchFile(), t, x, version, false, MaxDataCells, cut) != idtOk)
      state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * int64_t(Cols) * Rows * 8);
  QFile::remove(BenchFile());
}
BENCHMARK(BM_IdtLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
