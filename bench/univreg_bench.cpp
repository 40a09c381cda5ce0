// The univariate regression: a straight-line fit of 10^5 pairs with its three charts (built and
// rendered at 780 x 500) and the details report, and the Theil-Sen line of 5000 pairs
// (univreg_bench.py times scipy.stats.theilslopes on the same pairs).
#include "bench/benchapp.h"
#include "charts/deridicore.h"
#include "exploration/univregcharts.h"
#include "exploration/univregreport.h"
#include "statistics/curvefit.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The same formula as univreg_bench.py.
std::vector<TRegPair> Pairs(int n) {
  std::vector<TRegPair> pairs;
  for (int i = 1; i <= n; ++i) {
    // The step 10/n is far smaller than the sine term of up to 0.3 (0.002 for n = 5000), so the x
    // values do not arrive in sorted order.
    const double x = 10.0 * i / n + 0.3 * std::sin(1.7 * i);
    // The pairs scatter around y = 2 + 0.5 x by at most 1.5. No random generator is involved, so
    // the same n gives the same data.
    pairs.push_back({i, x, 2 + 0.5 * x + std::sin(0.91 * i) + 0.5 * std::cos(2.3 * i)});
  }
  return pairs;
}

void Render(TDEridiCore &Chart) {
  QImage image(780, 500, QImage::Format_RGB32);
  // The painter is declared after the image and so is destroyed first; Qt requires painting to end
  // before the paint device goes away.
  QPainter painter(&image);
  Chart.RenderChart(painter, false);
}

void BM_UnivRegLinearWithChartsAndDetails(benchmark::State &state) {
  BenchApp();
  TUnivRegData data;
  data.XName = "x";
  data.YName = "y";
  data.Pairs = Pairs(100'000);
  TDEridiCore regress, resid, histo;
  for (TDEridiCore *c : {&regress, &resid, &histo}) c->SetBounds(0, 0, 780, 500);
  TUnivRegLook look;
  for (auto _ : state) {
    // A new accumulator in each iteration keeps earlier passes out of the fit and puts the entry
    // of the pairs into the measured time.
    TCurveFit stats;
    for (const TRegPair &p : data.Pairs) stats.EnterStatValue(p.X, p.Y);
    TUnivRegFit fit;
    FitUnivReg(stats, rtLinear, 3, 0, fit);
    DrawRegressionPoints(regress, look, data.Pairs);
    SetRegressionDataRange(regress, data.Pairs);
    // The curve is sampled between the limits read back from the chart's x scale, so
    // SetRegressionDataRange has to run first.
    DrawFittedCurve(regress, CurvePoints(fit, stats, regress.ScaleX(1).RangeLow(),
                                         regress.ScaleX(1).RangeHigh()));
    const std::vector<TResidual> residuals = DefinedResiduals(data.Pairs, fit, stats);
    DrawUnivRegResiduals(resid, look, residuals, {false, "estimate", "residuals"});
    DrawUnivRegHistogram(histo, ResidualHistogram(residuals, int(data.Pairs.size())), "e", "n");
    benchmark::DoNotOptimize(RegressionDetails(data, fit, stats));
    for (TDEridiCore *c : {&regress, &resid, &histo}) Render(*c);
  }
}
BENCHMARK(BM_UnivRegLinearWithChartsAndDetails)->Unit(benchmark::kMillisecond);

void BM_UnivRegTheilSen5000(benchmark::State &state) {
  TCurveFit stats;
  // The pairs are entered before the timing loop, so only the fit is measured. 5000 pairs have
  // 5000 * 4999 / 2 = 12,497,500 pairwise slopes.
  for (const TRegPair &p : Pairs(5000)) stats.EnterStatValue(p.X, p.Y);
  for (auto _ : state) {
    TUnivRegFit fit;
    FitTheilSenLine(stats, fit);
    benchmark::DoNotOptimize(fit.SenSlope);
  }
}
BENCHMARK(BM_UnivRegTheilSen5000)->Unit(benchmark::kMillisecond);

}  // namespace
