// The memory-based learner window's leave-one-out estimates of 10^4 objects x 20 predictors with
// k = 7 on one thread and on as many threads as the machine has cores, its k-trace to k = 100,
// and the k-means window's Optimize with 20 starts on 10^5 x 20, k = 10. bench/mbl_bench.py
// times scikit-learn beside them: the estimates on n threads should stay within 2 times
// kneighbors(k + 1, kd tree) plus the averaging and run at least 0.6 n times faster than on one
// thread; the k-trace under 3 times one calculation; Optimize within 2 times KMeans(init =
// "random", n_init = 20, algorithm = "lloyd") on one thread.
#include "datatable/datatable.h"
#include "foundation/processors.h"
#include "learning/kmeanscalc.h"
#include "learning/mblcalc.h"
#include "matrix/matrix.h"

#include <benchmark/benchmark.h>

#include <random>
#include <thread>

namespace {

constexpr int Objects = 10'000, Predictors = 20, K = 7;

// Uniform predictors in 0..1 and a response of their sum plus noise.
const TMemBasedLearner &Learner() {
  static TMemBasedLearner *learner = [] {
    auto *l = new TMemBasedLearner;
    TDataTable &t = *l->ModelData;
    t.SetNrOfColumns(Predictors + 1);
    t.SetNrOfRows(Objects);
    std::mt19937_64 gen(78);
    std::uniform_real_distribution<double> u(0, 1);
    for (int r = 1; r <= Objects; ++r) {
      double y = 0;
      for (int c = 1; c <= Predictors; ++c) {
        const double v = u(gen);
        t.SetElem(c, r, v);
        y += v;
      }
      t.SetElem(Predictors + 1, r, y + 0.1 * u(gen));
    }
    for (int c = 1; c <= Predictors; ++c) l->SetVarType(c, mblVarIndep);
    l->SetVarType(Predictors + 1, mblVarTarget);
    l->SetNumNearestNb(K);
    return l;
  }();
  return *learner;
}

int Threads(const benchmark::State &state) {
  return state.range(0) == 0 ? UsableProcessorCount() : 1;
}

void MBLLeaveOneOut(benchmark::State &state) {
  const TMemBasedLearner &l = Learner();
  const int threads = Threads(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(CalcMBLEstimates(l, Predictors + 1, true, false, {}, threads));
  state.counters["threads"] = threads;
}
BENCHMARK(MBLLeaveOneOut)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void MBLKTraceTo100(benchmark::State &state) {
  const TMemBasedLearner &l = Learner();
  for (auto _ : state) benchmark::DoNotOptimize(MBLKTrace(l, Predictors + 1, true, 1, 100));
}
BENCHMARK(MBLKTraceTo100)->Unit(benchmark::kMillisecond)->UseRealTime();

void KMeansOptimize20Starts(benchmark::State &state) {
  static TMatrix *data = [] {
    auto *m = new TMatrix;
    m->SetNrOfColumns(20);
    m->SetNrOfRows(100'000);
    std::mt19937_64 gen(78);
    std::uniform_real_distribution<double> u(0, 1);
    for (int r = 1; r <= m->NrOfRows(); ++r)
      for (int c = 1; c <= 20; ++c) m->SetElem(c, r, u(gen));
    return m;
  }();
  for (auto _ : state) benchmark::DoNotOptimize(KMeansOptimize(*data, 10, 21));
}
BENCHMARK(KMeansOptimize20Starts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
