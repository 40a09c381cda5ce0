// Inversion and Jacobi eigen decomposition of dense matrices of the open-array routines.
#include "foundation/basetypes.h"
#include "foundation/openarrays_eigen.h"
#include "foundation/openarrays_lu.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {
// A well-conditioned general matrix, or a symmetric one, from a fixed seed.
TDouble2DArray TestMatrix(int n, bool symmetric) {
  // Seeding on each call repeats the same numbers for a given n, so timings of separate runs stay
  // comparable.
  std::mt19937_64 gen(42);
  std::uniform_real_distribution<double> u(-1, 1);
  TDouble2DArray a(n, TDoubleArray(n));
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) a[c][r] = u(gen);
  for (int c = 0; c < n; ++c) {
    a[c][c] += 4;
    // Mirrors the drawn values across the diagonal: for c = 2, r = 0, a[2][0] overwrites a[0][2].
    if (symmetric)
      for (int r = 0; r < c; ++r) a[r][c] = a[c][r];
  }
  return a;
}

void BM_InvertMatrix(benchmark::State &state) {
  const TDouble2DArray a = TestMatrix(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    // A fresh copy for each pass keeps a intact, so no inversion starts from the previous result;
    // the copying counts in the measured time.
    TDouble2DArray work = a;
    benchmark::DoNotOptimize(InvertMatrix(work));
  }
}

void BM_EigenDecomposition(benchmark::State &state) {
  const TDouble2DArray a = TestMatrix(static_cast<int>(state.range(0)), true);
  TDouble2DArray vecs;
  TDoubleArray vals;
  for (auto _ : state) benchmark::DoNotOptimize(EigenDecomposition(a, true, vecs, vals));
}
}  // namespace

// With cubic work, size 500 costs about 2.5^3, or 15.6, times as much as 200.
BENCHMARK(BM_InvertMatrix)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EigenDecomposition)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
