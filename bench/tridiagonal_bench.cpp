// The PCA's eigen step: the reduction to tridiagonal form, dsytrd on one thread beside the
// reduction shared by a team, on a quiet machine and beside busy threads on every core; the
// tridiagonal problem by one dstedc call beside the merges on threads; and the whole eigen step.
#include "statistics/blasthreads.h"
#include "foundation/processors.h"
#include "statistics/symmetriceigen.h"
#include "statistics/tridiagonaleigen.h"
#include "statistics/tridiagonalreduction.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// A covariance-like matrix: symmetric, column-major.
TDoubleArray SymmetricMatrix(int n) {
  TDoubleArray a(size_t(n) * n);
  for (int c = 0; c < n; ++c)
    for (int r = 0; r <= c; ++r)
      a[size_t(c) * n + r] = a[size_t(r) * n + c] =
          std::sin(0.37 * (r + 1) * (c + 1)) + ((r * 7919 + c * 104729) % 1000) / 1e3;
  return a;
}

// Threads that keep every core busy while they live.
class TBusyCores {
 public:
  explicit TBusyCores(bool On) {
    if (!On) return;
    for (int t = 0; t < UsableProcessorCount(); ++t)
      FThreads.emplace_back([this] {
        double x = 1.0;
        while (!FStop.load(std::memory_order_relaxed)) x = std::sqrt(x + 1.0);
        benchmark::DoNotOptimize(x);
      });
  }
  ~TBusyCores() {
    FStop = true;
    for (std::thread &t : FThreads) t.join();
  }

 private:
  std::atomic<bool> FStop{false};
  std::vector<std::thread> FThreads;
};

// Args: order, threads (1: dsytrd alone), 1 when every core is kept busy beside.
void BM_Tridiagonalise(benchmark::State &state) {
  KeepBlasInCallingThread();
  const int n = int(state.range(0)), threads = int(state.range(1));
  const TDoubleArray a0 = SymmetricMatrix(n);
  TDoubleArray a, d(a0.size() / size_t(n)), e(d.size()), tau(d.size());
  TBusyCores busy(state.range(2) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    a = a0;
    state.ResumeTiming();
    if (!TridiagonaliseOnThreads(a, n, d, e, tau, threads, threads == 1 ? n + 1 : 1))
      state.SkipWithError("the reduction failed");
  }
}
BENCHMARK(BM_Tridiagonalise)
    ->ArgsProduct({{500, 1000, 2000}, {1, 8}, {0}})
    ->Args({2000, 1, 1})
    ->Args({2000, 8, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Args: order, threads (0: one dstedc call); the tridiagonal form of SymmetricMatrix.
void BM_TridiagonalEigen(benchmark::State &state) {
  KeepBlasInCallingThread();
  const int n = int(state.range(0)), threads = int(state.range(1));
  TDoubleArray a = SymmetricMatrix(n), d0(static_cast<size_t>(n)), e0(d0.size()), tau(d0.size());
  if (!TridiagonaliseOnThreads(a, n, d0, e0, tau, 1, n + 1)) state.SkipWithError("no reduction");
  TDoubleArray d, e, z(size_t(n) * n);
  for (auto _ : state) {
    state.PauseTiming();
    d = d0;
    e = e0;
    state.ResumeTiming();
    const bool ok = threads == 0 ? DstedcInOneCall(n, d.data(), e.data(), z.data(), n)
                                 : TridiagonalEigenOnThreads(n, d, e, z, threads);
    if (!ok) state.SkipWithError("the solver failed");
  }
}
BENCHMARK(BM_TridiagonalEigen)
    ->ArgsProduct({{500, 1000, 2000}, {0, 1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Args: order; all threads, the program's split between the shared and the serial reduction.
void BM_SymmetricEigen(benchmark::State &state) {
  const int n = int(state.range(0));
  const TDoubleArray a0 = SymmetricMatrix(n);
  TDoubleArray a, w(a0.size() / size_t(n));
  const int threads = UsableProcessorCount();
  for (auto _ : state) {
    state.PauseTiming();
    a = a0;
    state.ResumeTiming();
    if (!SymmetricEigen(a, n, w, threads)) state.SkipWithError("the decomposition failed");
  }
}
BENCHMARK(BM_SymmetricEigen)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
