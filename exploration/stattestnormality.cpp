// The normality tests of the statistical tests window, Kolmogorov-Smirnov with Lilliefors and
// Shapiro-Wilk: each block and, when A and B form pairs, their differences.
#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"
#include "foundation/formatting.h"
#include "matrix/vector.h"
#include "matrix/workpool.h"
#include "statistics/curvefit.h"
#include "statistics/normalitytests.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

// " (p = 0.1234)" up to 0.2, " (p > 0.2)" above, the same for every set. A p value that the
// routine cannot give (too few values for Lilliefors) reads "-".
QString PText(double p) {
  if (p > 0.2) return QStringLiteral(" (p > 0.2)");
  const QString value = p < 0 ? QStringLiteral("-") : PValueShowing(p, 4);
  return QStringLiteral(" (p = ") + value + u')';
}

// The five rows of critical values for n values (they cost an exact p each near 10^5 values, so
// the sets of one report that share their n share the rows, and the levels run side by side).
const QStringList &CriticalRows(int n, std::map<int, QStringList> &Cache) {
  QStringList &rows = Cache[n];
  if (!rows.isEmpty()) return rows;
  static const std::array<std::tuple<const char *, TSignifLevel, double>, 5> levels = {{
      {"  0.01 : ", Dot01, 0.01},
      {"  0.05 : ", Dot05, 0.05},
      {"  0.10 : ", Dot10, 0.10},
      {"  0.15 : ", Dot15, 0.15},
      {"  0.20 : ", Dot20, 0.20},
  }};
  std::array<double, 5> ks{};
  TWorkPool pool(int(levels.size()),
                 [&](int i) { ks[size_t(i)] = KSQuantile(n, std::get<1>(levels[size_t(i)])); });
  pool.Run(int(levels.size()), true);
  for (size_t i = 0; i < levels.size(); ++i)
    rows << QLatin1String(std::get<0>(levels[i])) + ReportNumber(ks[i], 4) + QStringLiteral("  ") +
                ReportNumber(LillieforsQuantile(n, std::get<2>(levels[i])), 4);
  return rows;
}

// The two distances of a set of values (n > 2).
struct TKSStatistics {
  int n = 0;
  double dKS = 0, dLF = 0;
};

TKSStatistics KSStatisticsOf(const TDoubleArray &values) {
  TVector v;
  FillVector(v, values);
  v.SortElems(true, 0, 0);
  TKSStatistics k;
  k.n = static_cast<int>(values.size());
  k.dKS = PerformKSNormalityTestVec(v, true);
  k.dLF = KSNormalityStatistic(v, true);
  return k;
}

// The progress steps of the exact p values of the sets and of the critical values of their
// different sizes.
double KSReportSteps(const std::vector<TKSStatistics> &Sets) {
  double steps = 0;
  std::set<int> sizes;
  for (const TKSStatistics &k : Sets) {
    steps += KSPValueSteps(k.n, k.dKS);
    if (sizes.insert(k.n).second)
      for (TSignifLevel level : {Dot20, Dot15, Dot10, Dot05, Dot01})
        steps += KSQuantileSteps(k.n, level);
  }
  return steps;
}

// The statistic lines and the table of critical values of one set of values (n > 2).
void KSLines(TTestReport &r, const TKSStatistics &k, std::map<int, QStringList> &Cache) {
  const int n = k.n;
  r.Labelled(QStringLiteral("KS-statistic"), 20,
             ReportNumber(k.dKS, 4) + PText(KSPValue(n, k.dKS)));
  r.Labelled(QStringLiteral("LF-statistic"), 20,
             ReportNumber(k.dLF, 4) + PText(LillieforsPValue(n, k.dLF)));
  r.Add();
  r.Add(r.Tr(QStringLiteral("critical values:")));
  r.Add(QStringLiteral("   alpha  KS(a)   LF(a)"));
  r.Dashes(21, QStringLiteral("  "));
  r.Lines << CriticalRows(n, Cache);
  r.Dashes(21, QStringLiteral("  "));
}

void DescriptiveLines(TTestReport &r, int n, double mean, double sd) {
  r.Labelled(QStringLiteral("No. of Data"), 20, QString::number(n));
  r.Labelled(QStringLiteral("Mean"), 20, ReportNumber(mean, 4));
  r.Labelled(QStringLiteral("Std. Dev."), 20, ReportNumber(sd, 4));
}

void LimitLines(TTestReport &r) {
  r.Add();
  r.BelowLimit(3, false);
}

TDoubleArray Differences(const TBlockPairs &pairs) {
  TDoubleArray d;
  for (size_t i = 0; i < pairs.A.size(); ++i) d.push_back(pairs.A[i] - pairs.B[i]);
  return d;
}

void DifferencesHeader(TTestReport &r, int LeftOut) {
  r.Add();
  r.Add(r.Tr(QStringLiteral("Differences of Block A and B")) + u':');
  r.Dashes(40);
  r.PairsLeftOut(LeftOut);
}

void ReportDifferences(TTestReport &r, const TDoubleArray &d, int LeftOut, const TKSStatistics *k,
                       std::map<int, QStringList> &Cache) {
  TCurveFit fit;
  fit.Init();
  for (double x : d) fit.EnterStatValue(x, 0);
  DifferencesHeader(r, LeftOut);
  DescriptiveLines(r, fit.NumData(), fit.MeanX(), fit.StdDevX());
  if (!k) return LimitLines(r);
  KSLines(r, *k, Cache);
  r.Add();
}

// The heading of a normality report without its empty line, and the warning on cells with both
// marks preceded by one.
void BeginNormalityReport(TTestReport &r, const TStatBlocks &blocks, const char *Picture,
                          const char *Heading) {
  r.Begin(QLatin1String(Picture), QLatin1String(Heading), false);
  if (blocks.OverlapCount > 0) {
    r.Add();
    r.Stars(QStringLiteral("WARNING"));
    r.Add(r.Tr(QStringLiteral("MSG_MARKED_BOTHAB"), {QString::number(blocks.OverlapCount)}));
  }
}

// The pairs of A and B when both hold values and they form pairs.
bool PairsOf(const TDataTable &data, const TStatBlocks &blocks, TBlockPairs &pairs) {
  if (blocks.Count(1) == 0 || blocks.Count(2) == 0) return false;
  const TPairCheck check = CheckPairLayout(data, blocks);
  if (check.Layout != plTwoRows && check.Layout != plTwoColumns) return false;
  pairs = FormPairs(data, check);
  return true;
}

// Count, mean and deviation (0 and 0 for a single value), then W and p(W) from three values on.
void ShapiroWilkLines(TTestReport &r, const TDoubleArray &values) {
  const int n = static_cast<int>(values.size());
  double mean = 0, variance = 0, pW = 1, W = 1;
  if (n > 1) {
    TVector v;
    FillVector(v, values);
    v.MeanVar(1, n, mean, variance);
    ShapiroWilkTestVec(v, 0, pW, W);
  }
  r.Labelled(QStringLiteral("No. of Data"), 0, QString::number(n));
  r.Labelled(QStringLiteral("Mean"), 0, ReportNumber(mean, 4));
  r.Labelled(QStringLiteral("Std. Dev."), 0, ReportNumber(std::sqrt(variance), 4));
  if (n <= 2) return LimitLines(r);
  r.Labelled(QStringLiteral("W-statistic"), 0, ReportNumber(W, 4));
  r.Labelled(QStringLiteral("       p(W)"), 0, PValueShowing(pW, 4));
  r.Add();
}

}  // namespace

TStatTestResult RunShapiroWilkTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  BeginNormalityReport(r, blocks, "explain_shapirowtest.bmp", "MSG_shapirowilktestresults");
  TBlockPairs pairs;
  const bool paired = PairsOf(*Input.Data, blocks, pairs);
  if (Input.OnProgressTotal) {
    double steps = 0;
    for (int block : {1, 2}) steps += ShapiroWilkSteps(blocks.Count(block), 0);
    if (paired) steps += ShapiroWilkSteps(int(pairs.A.size()), 0);
    Input.OnProgressTotal(steps);
  }
  for (int block : {1, 2}) {
    if (blocks.Count(block) == 0) continue;
    r.Add();
    r.AddBlockHeader(block);
    r.CellsLeftOut(blocks, block);
    r.Dashes(40);
    ShapiroWilkLines(r, blocks.Values(block));
  }
  if (paired) {
    DifferencesHeader(r, pairs.LeftOut);
    ShapiroWilkLines(r, Differences(pairs));
  }
  result.ShowReport = true;
  return result;
}

TStatTestResult RunKSLillieforsTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  std::map<int, QStringList> critical;
  // The distances first, for the steps of the exact p values they need.
  std::optional<TKSStatistics> sets[3];
  for (int block : {1, 2})
    if (blocks.Count(block) > 2) sets[block - 1] = KSStatisticsOf(blocks.Values(block));
  TBlockPairs pairs;
  const bool paired = PairsOf(*Input.Data, blocks, pairs);
  const TDoubleArray differences = paired ? Differences(pairs) : TDoubleArray();
  if (differences.size() > 2) sets[2] = KSStatisticsOf(differences);
  if (Input.OnProgressTotal) {
    std::vector<TKSStatistics> present;
    for (const auto &k : sets)
      if (k) present.push_back(*k);
    Input.OnProgressTotal(KSReportSteps(present));
  }
  BeginNormalityReport(r, blocks, "explain_KStest.bmp", "MSG_kolmogsmirntestresults");
  for (int block : {1, 2}) {
    if (blocks.Count(block) == 0) continue;
    const TBlockStats &s = blocks.StatsOf(block);
    r.Add();
    r.AddBlockHeader(block);
    r.CellsLeftOut(blocks, block);
    r.Dashes(40);
    DescriptiveLines(r, s.Count, s.Mean, s.StdDev);
    if (const auto &k = sets[block - 1])
      KSLines(r, *k, critical);
    else
      LimitLines(r);
  }
  if (paired)
    ReportDifferences(r, differences, pairs.LeftOut, sets[2] ? &*sets[2] : nullptr, critical);
  result.ShowReport = true;
  return result;
}
