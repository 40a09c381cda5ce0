// Regression routines on large data: SIMPLS with 10 factors on 5000 x 500 and the column
// regression on 100000 x 50.
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/regression.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

void BM_SIMPLS(benchmark::State &state) {
  SetRandSeed(5);
  TMatrix X, Y, sx, sy, lx, ly, wx, ol, b;
  TVector vx, vy;
  X.Resize(500, 5000);
  X.FillRandomGauss(0, 1);
  Y.Resize(2, 5000);
  for (int r = 0; r < 5000; ++r)
    Y.Mat[0][r] = X.Mat[0][r] - 0.5 * X.Mat[7][r], Y.Mat[1][r] = X.Mat[3][r] + X.Mat[9][r];
  for (auto _ : state) {
    SIMPLS(&X, &Y, 10, true, &sx, &sy, &lx, &ly, &wx, &ol, &vx, &vy, &b);
    benchmark::DoNotOptimize(b.Mat[0][0]);
  }
}
BENCHMARK(BM_SIMPLS)->Unit(benchmark::kMillisecond);

void BM_MultiLinRegOfColumns(benchmark::State &state) {
  SetRandSeed(6);
  TMatrix D;
  D.Resize(51, 100000);
  D.FillRandomGauss(0, 1);
  for (int r = 0; r < 100000; ++r) D.Mat[50][r] += 2 * D.Mat[0][r] - D.Mat[20][r];
  TIntArray vars(50);
  std::iota(vars.begin(), vars.end(), 1);
  TVector coeffs, delta;
  for (auto _ : state) {
    double sd, F, rss;
    bool ns;
    benchmark::DoNotOptimize(
        MultiLinRegOfColumns(&D, vars, 51, false, sd, F, rss, &coeffs, &delta, ns));
  }
}
BENCHMARK(BM_MultiLinRegOfColumns)->Unit(benchmark::kMillisecond);

}  // namespace
