// The matrix clipboard and the matrix window on a million rows: appending 20 marked columns of
// a slot to the data matrix and replacing the data matrix by them (target 0.3 s each), and the
// matrix window's refresh of all its pages (target 100 ms).
#include "dataedit/frmmatrix.h"
#include "dataedit/matclipboardops.h"
#include "datatable/datatable.h"
#include "shell/currentdataset.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 1'000'000;

void Fill(TDataTable &t, int cols) {
  t.Resize(cols, Rows);
  for (int c = 1; c <= cols; ++c) {
    TDoubleArray values(Rows);
    for (int r = 0; r < Rows; ++r) values[r] = (c * 31 + r * 17) % 1009;
    t.CopyDataColumnFromArray(c, values);
  }
}

// A slot of 20 columns, every one marked, and a data matrix of 5 columns.
struct TSlotFixture {
  TSlotFixture() {
    Fill(slot, 20);
    slot.SetAllCellStates(csMarkA);
    Fill(data, 5);
  }
  TDataTable slot, data;
};

TSlotFixture &Slot() {
  static TSlotFixture f;
  return f;
}

// Times Move on a fresh copy of the data matrix in every round.
template <class Move>
void OnFreshData(benchmark::State &state, Move move) {
  TSlotFixture &f = Slot();
  TDataTable data;
  for (auto _ : state) {
    state.PauseTiming();
    data.Clone(&f.data);
    state.ResumeTiming();
    move(data, f.slot);
  }
}

void BM_AppendTwentyMarkedColumnsOfAMillionRows(benchmark::State &state) {
  OnFreshData(state, [](TDataTable &data, const TDataTable &slot) {
    benchmark::DoNotOptimize(AppendMarkedColumns(data, slot, QStringLiteral("Scores")));
  });
}
BENCHMARK(BM_AppendTwentyMarkedColumnsOfAMillionRows)->Unit(benchmark::kMillisecond);

void BM_ReplaceByTwentyMarkedColumnsOfAMillionRows(benchmark::State &state) {
  OnFreshData(state,
              [](TDataTable &data, const TDataTable &slot) { ReplaceByMarkedCells(data, slot); });
}
BENCHMARK(BM_ReplaceByTwentyMarkedColumnsOfAMillionRows)->Unit(benchmark::kMillisecond);

void BM_MatrixWindowRefreshOfAMillionRows(benchmark::State &state) {
  BenchApp();
  Fill(CurrentDataTable(), 5);
  TFrmMatrix window;
  window.resize(420, 560);
  for (auto _ : state) window.RefreshIt(true);
  CurrentDataTable().Resize(5, 100);
}
BENCHMARK(BM_MatrixWindowRefreshOfAMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
