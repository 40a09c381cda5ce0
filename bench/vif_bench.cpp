// Variance inflation factors of the multicollinearity window: 50 variables over 10^5 rows (the
// peer timing is statsmodels' variance_inflation_factor loop, bench/vif_bench.py).
#include "datatable/datatable.h"
#include "exploration/vifcalc.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>

namespace {

// The data of vif_bench.py: 10 sin(0.37 (3 r + c)) + ((7919 r + 104729 c) mod 1000) / 100.
void FillBenchData(TDataTable &t, int Rows, int Cols) {
  t.Resize(Cols, Rows);
  for (int c = 1; c <= Cols; ++c)
    for (int r = 1; r <= Rows; ++r) {
      const long long i = r - 1, j = c - 1;
      t.SetElem(
          c, r,
          10 * std::sin(0.37 * double(i * 3 + j)) + double((i * 7919 + j * 104729) % 1000) / 100);
    }
}

void BM_VarianceInflationFactors(benchmark::State &state) {
  const int rows = int(state.range(0)), cols = int(state.range(1));
  TDataTable t;
  FillBenchData(t, rows, cols);
  std::vector<int> columns;
  for (int c = 1; c <= cols; ++c) columns.push_back(c);
  const std::vector<bool> included(size_t(cols), true);
  std::atomic<bool> abort{false};
  for (auto _ : state) benchmark::DoNotOptimize(CalcVIFs(t, columns, included, abort, {}));
}
BENCHMARK(BM_VarianceInflationFactors)->Args({100000, 50})->Unit(benchmark::kMillisecond);

}  // namespace
