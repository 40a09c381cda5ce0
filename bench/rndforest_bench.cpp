// Benchmarks of random forest training: 100 trees (r = 0.5) on 100000 samples of 20 inputs, a
// classifier and a regressor, on one thread and on all cores, and on a quarter and half of the
// samples on one thread (beside sklearn's single-threaded
// fit: rndforest_bench.py, which uses the same data), and the time its cross validation on those
// samples takes to stop after an abort at 0.5 and 3 s.
#include "bench/stoptime.h"
#include "datatable/datatable.h"
#include "foundation/processors.h"
#include "foundation/random.h"
#include "learning/rndforestscans.h"
#include "statistics/rndforest.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <thread>

namespace {

constexpr int kRows = 100000, kCols = 20;

// Row r (from 0), column c of the benchmark data; rndforest_bench.py computes the same.
double Cell(int64_t r, int64_t c) {
  return 10 * std::sin(0.37 * double(r * 3 + c)) + double((r * 7919 + c * 104729) % 1000) / 100;
}

void Fill(TRndForest &f, bool Classifier, int Rows = kRows) {
  f.ResizeTrnData(kCols, Rows);
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < kCols; ++c) f.TrnDataX()->SetElem(c + 1, r + 1, Cell(r, c));
    const double s = Cell(r, 0) + 0.5 * Cell(r, 3) - 0.25 * Cell(r, 7);
    f.SetTrnDataY(r + 1, Classifier ? (s > 3 ? 1 : 0) : s);
  }
  f.SetIsClassifier(Classifier);
  f.SetNTrees(100);
  f.SetRPar(0.5);
}

void BM_RandomForestTraining(benchmark::State &state) {
  TRndForest f;
  Fill(f, state.range(0) != 0, state.range(2) > 0 ? int(state.range(2)) : kRows);
  TRFTrainHooks hooks;
  hooks.Threads =
      state.range(1) > 0 ? int(state.range(1)) : UsableProcessorCount();
  SetRandSeed(1);
  for (auto _ : state) benchmark::DoNotOptimize(f.TrainRF(hooks));
  state.counters["threads"] = hooks.Threads;
}
// (classifier, threads, rows); threads 0 = all cores, rows 0 = kRows. The smaller sizes on one
// thread give the growth of the time with the rows.
BENCHMARK(BM_RandomForestTraining)
    ->Args({1, 1, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, kRows / 4})
    ->Args({1, 1, kRows / 2})
    ->Args({0, 1, kRows / 4})
    ->Args({0, 1, kRows / 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_RandomForestCrossValidationStop(benchmark::State &state) {
  TRndForest f;
  Fill(f, true);
  TRFScanHooks hooks;
  hooks.Abort = &CalcAbort;
  TRandomEngine testSets(3);
  hooks.TestSets = &testSets;
  MeasureStopTime(
      state,
      [&] {
        benchmark::DoNotOptimize(
            RunForestCrossValidation(f, true, 0.5, 100, 10'000, 5, hooks).Runs.size());
      },
      std::chrono::milliseconds(state.range(0)));
}
BENCHMARK(BM_RandomForestCrossValidationStop)
    ->Arg(500)
    ->Arg(3000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
