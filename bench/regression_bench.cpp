// The regression window's whole calculation on 10^5 rows x 50 descriptors (fit, hat diagonal,
// Cook's distances, report of every row, the result charts) against MultiLinReg alone; the
// whole run should stay within 1.5 times the solver, its peak memory under 3 times the design
// matrix (the counters report the peak resident growth in design-matrix units).
#include "bench/benchapp.h"
#include "bench/regressiondata.h"
#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "regression/mlrcalc.h"
#include "regression/mlrreport.h"
#include "regression/regressioncharts.h"
#include "statistics/svd.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int Rows = 100'000;
constexpr int Cols = 50;

const TMLRSetup &BigSetup() {
  static const TMLRSetup *setup = new TMLRSetup(RandomRegressionSetup(Rows, Cols, 4321));
  return *setup;
}

double DesignMegabytes() {
  return double(Rows) * (Cols + 1) * 8 / 1e6;
}

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1e3;
}

void BM_MultiLinRegAlone(benchmark::State &state) {
  const TMLRSetup &s = BigSetup();
  for (auto _ : state) {
    TDouble2DArray design = s.X;
    design.emplace_back(s.Y.size(), 1.0);
    TDoubleArray coeffs, delta;
    bool near = false;
    benchmark::DoNotOptimize(MultiLinReg(design, s.Y, coeffs, &delta, near));
  }
}
BENCHMARK(BM_MultiLinRegAlone)->Unit(benchmark::kMillisecond);

void BM_WholeRegression(benchmark::State &state) {
  BenchApp();
  const TMLRSetup &s = BigSetup();
  TMLRReportNames names;
  names.TargetName = QStringLiteral("y");
  names.DescriptorNames.assign(Cols, QStringLiteral("x"));
  names.RowNames.assign(Rows, QStringLiteral("row"));
  const TReportTexts texts = MakeReportTexts([](const QString &k) { return k; });
  const double before = PeakMegabytes();
  for (auto _ : state) {
    const TMLRResult r = CalcMLR(s);
    benchmark::DoNotOptimize(MLRReport(s, r, names, texts).size());
    TDEridiCore fit, cooks;
    fit.SetBounds(0, 0, 800, 600);
    cooks.SetBounds(0, 0, 800, 600);
    std::vector<TRowPoint> points, distances;
    for (size_t i = 0; i < s.UsedRows.size(); ++i) {
      const int row = s.UsedRows[i];
      points.push_back({row, s.Y[i], r.EstY[size_t(row - 1)]});
      distances.push_back({row, double(row), r.CooksDist[size_t(row - 1)]});
    }
    DrawFitChart(fit, {}, points, true, QString(), QString());
    DrawCooksChart(cooks, distances, s.Rows, 1.0 / Cols, true);
  }
  state.counters["PeakGrowthInDesigns"] = (PeakMegabytes() - before) / DesignMegabytes();
}
BENCHMARK(BM_WholeRegression)->Unit(benchmark::kMillisecond);

}  // namespace
