// The reduction to tridiagonal form of the PCA's eigen step: dsytrd on one thread beside the
// reduction shared by a team, on a quiet machine and beside busy threads on every core, and the
// whole eigen step with the program's choice between them.
#include "statistics/blasthreads.h"
#include "statistics/symmetriceigen.h"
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
    for (unsigned t = 0; t < std::thread::hardware_concurrency(); ++t)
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

// Args: order; all threads, the program's split between the shared and the serial reduction.
void BM_SymmetricEigen(benchmark::State &state) {
  const int n = int(state.range(0));
  const TDoubleArray a0 = SymmetricMatrix(n);
  TDoubleArray a, w(a0.size() / size_t(n));
  const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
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
