// Scaling of a data matrix of 10^6 rows by 20 columns in each type and grouping, the two passes
// of the column statistics over 10^7 rows, and Kendall's tau with Kruskal's gamma of 10^5 pairs
// with ties. bench/matrixscaling_bench.py times numpy and scipy on the same data.
#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "shell/matrixscaling.h"
#include "shell/univariatestats.h"
#include "statistics/curvefit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// The values bench/matrixscaling_bench.py builds: column c (from 0), row r (from 0).
double BenchValue(long r, long c) {
  return std::sin(0.37 * r + 0.011 * c * c) + ((r * 7919 + c * 104729) % 1000) / 1000.0;
}

std::unique_ptr<TDataTable> BenchTable(int cols, int rows) {
  auto t = std::make_unique<TDataTable>();
  t->Resize(cols, rows);
  for (int c = 0; c < cols; ++c) {
    double *v = t->NumericData()->Mat[c].data();
    for (int r = 0; r < rows; ++r) v[r] = BenchValue(r, c);
  }
  return t;
}

// args: mode, type. The same table, its first half marked, is scaled again in every iteration.
void BM_TransformMatrixData(benchmark::State &state) {
  const int mode = state.range(0), type = state.range(1);
  static const std::unique_ptr<TDataTable> table = [] {
    std::unique_ptr<TDataTable> t = BenchTable(20, 1000000);
    t->SetCellStates(1, 1, 20, 500000, csMarkA, loOR);
    return t;
  }();
  TIntArray items;
  const int n = mode == sgRows ? table->NrOfRows() : table->NrOfColumns();
  for (int i = 1; i <= n; ++i) items.push_back(i);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        TransformMatrixData(mode, type, items, type == 6 ? 75 : 1, type == 5 ? 2 : 0.5, *table));
}
BENCHMARK(BM_TransformMatrixData)
    ->ArgsProduct({{sgColumns}, {0, 1, 2, 3, 4, 5, 6, 7}})
    ->Args({sgRows, 1})
    ->Args({sgTable, 1})
    ->Args({sgMarkedColumns, 1})
    ->Args({sgMarkedRows, 1})
    ->Args({sgMarkedTable, 6})
    ->Unit(benchmark::kMillisecond);

void BM_ColumnStatsPasses(benchmark::State &state) {
  static const std::unique_ptr<TDataTable> table = BenchTable(1, 10000000);
  TUnivariateResult r;
  for (auto _ : state) {
    CalcColumnStatsPass1(1, -1, *table, r);
    CalcColumnStatsPass2(1, -1, *table, r);
    benchmark::DoNotOptimize(r.Q2);
  }
}
BENCHMARK(BM_ColumnStatsPasses)->Unit(benchmark::kMillisecond);

// Pairs with ties in both variables, as class-like data give them.
void BM_KendallAndGamma(benchmark::State &state) {
  TCurveFit f;
  for (long i = 0; i < state.range(0); ++i)
    f.EnterStatValue(std::floor(8 * BenchValue(i, 1)), std::floor(50 * BenchValue(i, 7)));
  double p;
  for (auto _ : state) {
    f.EnterStatValue(1, 1);  // invalidates the pair counts
    benchmark::DoNotOptimize(f.KendallsTau(p));
    benchmark::DoNotOptimize(f.KruskalGamma());
  }
}
BENCHMARK(BM_KendallAndGamma)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
