// Principal components and their building blocks on large data matrices. bench/statistics_bench.py
// runs these and times numpy on the same data.
#include "statistics/covariance.h"
#include "statistics/pca.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Deterministic data, [column][row]; bench/statistics_bench.py builds the same values.
TDouble2DArray BenchData(int rows, int cols) {
  TDouble2DArray data(cols, TDoubleArray(rows));
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r)
      data[c][r] = std::sin(0.37 * r + 0.011 * c * c) + ((r * 7919L + c * 104729L) % 1000) / 1000.0;
  return data;
}

// args: rows (objects), columns (variables).
void BM_CalcPCA(benchmark::State &state) {
  const int rows = state.range(0), cols = state.range(1);
  const TDouble2DArray data = BenchData(rows, cols);
  for (auto _ : state) {
    if (!CalcPCA(data, 1, cols, 1, rows, 1, false)) state.SkipWithError("CalcPCA failed");
    benchmark::DoNotOptimize(GetPCAResult(1, 0));
  }
}
// The decomposition runs in a worker thread: wall time is what counts.
BENCHMARK(BM_CalcPCA)
    ->Args({2000, 500})
    ->Args({500, 2000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The sizes of bench/pca_growth_bench.py, which fits how the time grows with the variables.
void BM_PCAGrowth(benchmark::State &state) {
  BM_CalcPCA(state);
}
BENCHMARK(BM_PCAGrowth)
    ->ArgsProduct({{2000}, {250, 500, 750, 1000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CalcCovCorrMatrix(benchmark::State &state) {
  const int rows = state.range(0), cols = state.range(1);
  const TDouble2DArray data = BenchData(rows, cols);
  TDouble2DArray result(cols, TDoubleArray(cols));
  for (auto _ : state) {
    if (!CalcCovCorrMatrix(data, result, 0, 0, 0, 0, covCovariance))
      state.SkipWithError("CalcCovCorrMatrix failed");
    benchmark::DoNotOptimize(result[0][0]);
  }
}
BENCHMARK(BM_CalcCovCorrMatrix)
    ->Args({2000, 500})
    ->Args({500, 2000})
    ->Unit(benchmark::kMillisecond);

// The Jacobi decomposition on the covariance of 2000 x 500 data.
void BM_CalcEigVec(benchmark::State &state) {
  const int rows = state.range(0), cols = state.range(1);
  TDouble2DArray cov(cols, TDoubleArray(cols));
  CalcCovCorrMatrix(BenchData(rows, cols), cov, 0, 0, 0, 0, covCovariance);
  for (auto _ : state) {
    TDouble2DArray m = cov;
    if (!CalcEigVec(m)) state.SkipWithError("CalcEigVec failed");
  }
}
BENCHMARK(BM_CalcEigVec)->Args({2000, 500})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
