// The ridge trace (157 fits) on 10^4 rows x 50 descriptors on one thread and on as many threads
// as the machine has cores; bench/ridge_bench.py times scikit-learn's Ridge(solver="svd") looped
// over the same grid beside it. The trace on n threads should stay within 1.5 times that loop
// and run at least 0.6 n times faster than on one thread.
#include "bench/regressiondata.h"
#include "foundation/processors.h"
#include "learning/ridgecalc.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr int Rows = 10'000;
constexpr int Cols = 50;

const TMLRSetup &TraceSetup() {
  static const TMLRSetup *setup = new TMLRSetup(RandomRegressionSetup(Rows, Cols, 75));
  return *setup;
}

void RidgeTraceOnThreads(benchmark::State &state) {
  const TMLRSetup &setup = TraceSetup();
  const int threads = state.range(0) == 0 ? UsableProcessorCount() : 1;
  for (auto _ : state) benchmark::DoNotOptimize(RidgeTrace(setup, threads));
  state.counters["threads"] = threads;
}
BENCHMARK(RidgeTraceOnThreads)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
