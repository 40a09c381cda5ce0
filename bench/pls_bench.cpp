// PLS: one leave-one-out pass at 10 factors over 500 x 100 (compare with bench/pls_bench.R,
// R's plsr with validation = "LOO", within 2 times), and the window's whole calculation of
// 10 factors on 5000 x 500 (model, prediction, protocol, charts) against CalculateModel alone
// (within 1.5 times; run both in one go on a loaded machine).
#include "bench/benchapp.h"
#include "charts/deridicore.h"
#include "foundation/random.h"
#include "regression/plscalc.h"
#include "regression/regressioncharts.h"

#include <benchmark/benchmark.h>

namespace {

TPLSSetup RandomSetup(int Rows, int Cols, int Factors) {
  TPLSSetup s;
  SetRandSeed(777);
  s.X.assign(size_t(Cols), TDoubleArray(size_t(Rows)));
  s.Y.assign(1, TDoubleArray(size_t(Rows)));
  for (int r = 0; r < Rows; ++r) {
    double y = 0;
    for (int c = 0; c < Cols; ++c) {
      const double x = Random();
      s.X[size_t(c)][size_t(r)] = x;
      y += (c % 7) * x;
    }
    s.Y[0][size_t(r)] = y + Random();
  }
  for (int c = 0; c < Cols; ++c) s.PredNames << QStringLiteral("x%1").arg(c + 1);
  s.RespNames << QStringLiteral("y");
  s.Factors = Factors;
  return s;
}

void BM_PLSLeaveOneOut(benchmark::State &state) {
  const TPLSSetup s = RandomSetup(500, 100, 10);
  auto model = NewPLSModel(s);
  for (auto _ : state) benchmark::DoNotOptimize(model->CrossValidateModel(1));
}
BENCHMARK(BM_PLSLeaveOneOut)->Unit(benchmark::kMillisecond);

const TPLSSetup &BigSetup() {
  static const TPLSSetup s = RandomSetup(5000, 500, 10);
  return s;
}

void BM_PLSCalculateModelAlone(benchmark::State &state) {
  auto model = NewPLSModel(BigSetup());
  for (auto _ : state) model->CalculateModel();
}
BENCHMARK(BM_PLSCalculateModelAlone)->Unit(benchmark::kMillisecond);

// As the window calculates: the setup taken from the table beforehand (not timed), the model,
// the estimates with the protocol formatted beside them, then the charts.
void BM_PLSWholeCalculation(benchmark::State &state) {
  BenchApp();
  for (auto _ : state) {
    state.PauseTiming();
    TPLSSetup s = BigSetup();
    state.ResumeTiming();
    QString protocol;
    const TPLSResult r = CalcPLSWithProtocol(s, QStringLiteral("PLS of "), QString(), protocol);
    benchmark::DoNotOptimize(protocol.size());
    TDEridiCore fit, resid;
    fit.SetBounds(0, 0, 800, 600);
    resid.SetBounds(0, 0, 800, 600);
    std::vector<TRowPoint> points, residuals;
    for (int i = 0; i < s.Rows(); ++i) {
      points.push_back({i + 1, s.Y[0][size_t(i)], r.YHat[0][size_t(i)]});
      residuals.push_back({i + 1, double(i + 1), r.YHat[0][size_t(i)] - s.Y[0][size_t(i)]});
    }
    DrawFitChart(fit, {}, points, true, QString(), QString());
    DrawResidualChart(resid, {}, residuals, {true, s.Rows(), {}, {}}, true);
  }
}
BENCHMARK(BM_PLSWholeCalculation)->Unit(benchmark::kMillisecond);

// The parts of the whole calculation.
void BM_PLSProtocolOnly(benchmark::State &state) {
  const TPLSResult r = CalcPLS(BigSetup());
  for (auto _ : state)
    benchmark::DoNotOptimize(PLSProtocol(*r.Model, QStringLiteral("PLS of "), QString()).size());
}
BENCHMARK(BM_PLSProtocolOnly)->Unit(benchmark::kMillisecond);

void BM_PLSCalcOnly(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(CalcPLS(BigSetup()).YHat.size());
}
BENCHMARK(BM_PLSCalcOnly)->Unit(benchmark::kMillisecond);

}  // namespace
