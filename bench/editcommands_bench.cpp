// The Edit menu's bulk operations on a data matrix of 10^6 rows by 20 columns: transposing,
// serializing and deleting the marked rows (every third row marked). Each iteration works on a
// fresh copy; making and freeing the copy is not timed.
#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "shell/editcommands.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int Cols = 20, Rows = 1000000;

const TDataTable &Source() {
  static const std::unique_ptr<TDataTable> t = [] {
    auto t = std::make_unique<TDataTable>();
    t->Resize(Cols, Rows);
    for (int c = 0; c < Cols; ++c) {
      double *v = t->NumericData()->Mat[c].data();
      for (int r = 0; r < Rows; ++r) v[r] = std::sin(0.37 * r + c);
    }
    for (int r = 1; r <= Rows; r += 3) t->SetCellState(1 + r % Cols, r, csMarkA);
    return t;
  }();
  return *t;
}

template <class Op>
void Run(benchmark::State &state, Op op) {
  for (auto _ : state) {
    state.PauseTiming();
    auto t = std::make_unique<TDataTable>();
    t->Clone(&Source());
    state.ResumeTiming();
    op(*t);
    benchmark::DoNotOptimize(t->NrOfRows());
    state.PauseTiming();
    t.reset();
    state.ResumeTiming();
  }
}

void BM_TransposeTable(benchmark::State &state) {
  Run(state, [](TDataTable &t) { TransposeTable(t); });
}
BENCHMARK(BM_TransposeTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SerializeTable(benchmark::State &state) {
  Run(state, [](TDataTable &t) { t.Serialize(true, true); });
}
BENCHMARK(BM_SerializeTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteMarkedRows(benchmark::State &state) {
  Run(state, [](TDataTable &t) {
    t.RemoveMarkedRows(0, 0, MarkMask);
    t.UnmarkAllCells();
  });
}
BENCHMARK(BM_DeleteMarkedRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteChosenRows(benchmark::State &state) {
  std::vector<bool> remove(Rows, false);
  for (int r = 0; r < Rows; r += 3) remove[r] = true;
  Run(state, [&](TDataTable &t) { DeleteRows(t, remove); });
}
BENCHMARK(BM_DeleteChosenRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
