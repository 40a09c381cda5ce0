// TMatrix linear algebra on large data: the threaded cross-product matrix, the spectral norm
// (singular value decomposition) and the distance matrix. bench/matrix_linalg_bench.py times
// numpy on the same data beside these.
#include "matrix/matrix.h"
#include "foundation/processors.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>

namespace {
// x(r, c) = sin(0.37 r + 0.011 c^2) + ((7919 r + 104729 c) mod 1000) / 1000, 0-based r and c;
// the script builds the same numbers.
void FillBenchData(TMatrix &m, int rows, int cols) {
  m.Resize(cols, rows);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r)
      m.Mat[c][r] = std::sin(0.37 * r + 0.011 * c * c) +
                    static_cast<double>((int64_t(r) * 7919 + int64_t(c) * 104729) % 1000) / 1000.0;
}

void BM_MatrixSquare(benchmark::State &state) {
  TMatrix x, res;
  FillBenchData(x, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int threads = state.range(2) > 0 ? static_cast<int>(state.range(2))
                                         : UsableProcessorCount();
  for (auto _ : state) benchmark::DoNotOptimize(x.Square(&res, 1.0, threads));
  state.counters["threads"] = threads;
}
BENCHMARK(BM_MatrixSquare)
    ->Args({20000, 200, 1})
    ->Args({20000, 200, 0})
    ->ArgNames({"rows", "cols", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MatrixSpectralNorm(benchmark::State &state) {
  TMatrix x;
  FillBenchData(x, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(x.Norm(ntSpectral));
}
BENCHMARK(BM_MatrixSpectralNorm)
    ->Args({500, 200})
    ->ArgNames({"rows", "cols"})
    ->Unit(benchmark::kMillisecond);

void BM_MatrixCalcDistMat(benchmark::State &state) {
  TMatrix x, d;
  const int rows = static_cast<int>(state.range(0));
  FillBenchData(x, rows, static_cast<int>(state.range(1)));
  d.Resize(rows, rows);
  const auto mode = TDistMode(state.range(2));
  for (auto _ : state) benchmark::DoNotOptimize(x.CalcDistMat(mode, &d));
}
BENCHMARK(BM_MatrixCalcDistMat)
    ->ArgsProduct({{2000}, {50}, {dmJaccard, dmManhattan, dmEuclid, dmEuclidSqr, dmDice}})
    ->ArgNames({"rows", "cols", "mode"})
    ->Unit(benchmark::kMillisecond);
}  // namespace
