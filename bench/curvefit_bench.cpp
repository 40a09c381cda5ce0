// TCurveFit on many pairs: entering them, a fit with prediction, rank correlations and splines.
#include "statistics/curvefit.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Feeds generated pairs to TCurveFit and times entering them, predicting from a parabola, two rank
// correlations and a smoothed spline. Only the entering benchmark fills its object inside the
// timed loop; the others fill it once beforehand.
void Fill(TCurveFit &f, int n) {
  // x keeps rising, because its slope 1 + 0.35 cos(0.7 i) is at least 0.65, so the x values are
  // distinct; i = 1 gives about (1.32, 3.37).
  for (int i = 0; i < n; ++i)
    f.EnterStatValue(i + 0.5 * std::sin(0.7 * i), 3 + 0.01 * i + std::sin(0.37 * i));
}

void BM_EnterStatValue(benchmark::State &state) {
  for (auto _ : state) {
    TCurveFit f;
    Fill(f, state.range(0));
    benchmark::DoNotOptimize(f.CorrCoeff());
  }
}
BENCHMARK(BM_EnterStatValue)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PredictParabola(benchmark::State &state) {
  TCurveFit f;
  Fill(f, state.range(0));
  double value, pred, conf;
  for (auto _ : state) {
    // The sample gains one pair per iteration, so with 100000 pairs the first prediction sees
    // 100001.
    f.EnterStatValue(1, 1);  // forces a new fit
    f.Predict(rmParabolic, 10, 0.95, 0, value, pred, conf);
    benchmark::DoNotOptimize(conf);
  }
}
BENCHMARK(BM_PredictParabola)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SpearmanRankCorr(benchmark::State &state) {
  TCurveFit f;
  Fill(f, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(f.SpearmanRankCorr());
}
BENCHMARK(BM_SpearmanRankCorr)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_KendallsTau(benchmark::State &state) {
  TCurveFit f;
  Fill(f, state.range(0));
  double p;
  for (auto _ : state) {
    f.EnterStatValue(1, 1);  // invalidates the pair counts
    benchmark::DoNotOptimize(f.KendallsTau(p));
  }
}
// 10000 points already form 10000 * 9999 / 2 = 49995000 pairs to compare.
BENCHMARK(BM_KendallsTau)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SmoothedSpline(benchmark::State &state) {
  TCurveFit f;
  Fill(f, state.range(0));
  double q;
  bool valid;
  for (auto _ : state) {
    f.SetSplineSmoothingFactor(0.5);
    benchmark::DoNotOptimize(f.SmoothedSpline(100.5, q, valid));
  }
}
BENCHMARK(BM_SmoothedSpline)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
