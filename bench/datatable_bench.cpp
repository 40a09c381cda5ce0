// Data table bulk work on a million rows by twenty columns: sizing, copies to and from a
// TMatrix, sorting by a column and the checksums.
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "matrix/matrix.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int Cols = 20, Rows = 1'000'000;

// A fresh table of random values (a sort must not start from sorted data).
void FillRandom(TDataTable &t) {
  t.Resize(Cols, Rows);
  SetRandSeed(17);
  t.NumericData()->FillRandomUniform(0, 1);
  t.SetCellStates(1, 1, Cols, Rows / 3, 0x40, loOR);
}

void SetCells(benchmark::State &state) {
  state.SetItemsProcessed(state.iterations() * int64_t(Cols) * Rows);
}

void BM_DataTableResize(benchmark::State &state) {
  for (auto _ : state) {
    TDataTable t;
    t.Resize(Cols, Rows);
    benchmark::DoNotOptimize(t.NumericData()->Mat.data());
  }
  SetCells(state);
}

void BM_DataTableCopyToMatrix(benchmark::State &state) {
  TDataTable t;
  FillRandom(t);
  TMatrix m;
  m.Resize(Cols, Rows);
  for (auto _ : state) benchmark::DoNotOptimize(t.CopyDataToMatrix(&m, 0, 0, 0, 0, 1, 1));
  SetCells(state);
}

void BM_DataTableCopyFromMatrix(benchmark::State &state) {
  TDataTable t;
  t.Resize(Cols, Rows);
  TMatrix m;
  m.Resize(Cols, Rows);
  m.FillRandomUniform(0, 1);
  for (auto _ : state) benchmark::DoNotOptimize(t.CopyDataFromMatrix(&m, 0, 0, 0, 0, 1, 1));
  SetCells(state);
}

void BM_DataTableSortRows(benchmark::State &state) {
  TDataTable t;
  for (auto _ : state) {
    state.PauseTiming();
    FillRandom(t);
    state.ResumeTiming();
    t.SortRows(1, true, 0, 0, 0, 0, true);
  }
  SetCells(state);
}

void BM_DataTableChecksums(benchmark::State &state) {
  TDataTable t;
  FillRandom(t);
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.CRCofCellStates());
    benchmark::DoNotOptimize(t.CRCofNamesAndAttributes());
  }
  SetCells(state);
}
}  // namespace

BENCHMARK(BM_DataTableResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataTableCopyToMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataTableCopyFromMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataTableSortRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataTableChecksums)->Unit(benchmark::kMillisecond);
