// The chi-square goodness-of-fit tests of the statistical tests window: block A observed against
// block B expected, either as raw values sorted into 21 bins of the pooled spread or as
// frequencies paired cell by cell.
#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"
#include "foundation/formatting.h"
#include "statistics/contingency.h"
#include "statistics/continuousdistributions.h"
#include "statistics/curvefit.h"

#include <cmath>

namespace {

// Compares block A as observed with block B as expected by chi-square. RunChi2BinnedTest sorts raw
// values into common bins with PooledBinCounts, so the blocks need not match in shape;
// RunChi2FrequencyTest takes the cells as frequencies and therefore needs paired lines. Both hand
// two integer arrays of equal length to PerformChi2DistComp and print through ResultLines, unless
// the routine answers with a negative code.
constexpr int BinCount = 21;

// Merging can leave a single group (too few expected values): no degree of freedom, no test.
void ResultLines(TTestReport &r, double chi2, double p, int df) {
  if (df < 1) {
    r.Add(r.Tr(QStringLiteral("MSG_CHI2_FEWGROUPS")));
    return;
  }
  // One degree is lost because the groups share a total: 8 merged bins give df 7.
  r.Labelled(QStringLiteral("no. of merged bins"), 0, QString::number(df + 1));
  r.Labelled(QStringLiteral("deg. of freedom"), 0, QString::number(df));
  r.Labelled(QStringLiteral("chi2-statistic"), 0, ReportNumber(chi2, 4));
  r.Labelled(QStringLiteral("p(chi2), 1-sided"), 0, PValueShowing(p, 4));
  r.Add();
  r.Add(r.Tr(QStringLiteral("critical chi2-values:")));
  r.Add(QStringLiteral("  alpha  chi2(alpha)"));
  // The test is on the upper tail, so alpha 0.05 needs the 0.95 quantile.
  r.LevelRows([df](double alpha) { return ReportNumber(Chi2DistriQuantile(1 - alpha, df), 4); });
}

void BeginReport(TTestReport &r, const TStatBlocks &blocks, const char *Heading) {
  r.Begin(QStringLiteral("explain_chisq_goodnessoffit.bmp"), QLatin1String(Heading));
  r.AddOverlapWarning(blocks.OverlapCount);
}

}  // namespace

TBinCounts PooledBinCounts(const TDoubleArray &A, const TDoubleArray &B) {
  TCurveFit fit;
  fit.Init();
  // Both samples go into one fit, so that A and B are counted against the same bin edges.
  for (const TDoubleArray *values : {&A, &B})
    for (double x : *values) fit.EnterStatValue(x, 0);
  int n;
  double m, meanY, s, sdY, meanD, sdD, rxy;
  fit.CalcStatistics(n, m, meanY, s, sdY, meanD, sdD, rxy);
  // Twenty bins of 0.3 s cover m - 3 s to m + 3 s, and the last bin takes what lies above. With m
  // = 10 and s = 2, low is 4 and width 0.6: 10.1 goes to bin 10, 17 to bin 20 and 3 to bin 0.
  const double low = m - 3 * s, width = 0.3 * s;
  const auto bin = [&](double x) {
    // Without spread the width is 0 and the division below would fail, so all values share the
    // last bin.
    if (s == 0) return BinCount - 1;
    const double k = std::trunc((x - low) / width);
    // The limits are applied while k is still a double; a far outlier could otherwise overflow the
    // conversion to int.
    return k < 0 ? 0 : k > BinCount - 1 ? BinCount - 1 : static_cast<int>(k);
  };
  TBinCounts counts{TIntArray(BinCount, 0), TIntArray(BinCount, 0)};
  for (double x : A) ++counts.Observed[bin(x)];
  for (double x : B) ++counts.Expected[bin(x)];
  return counts;
}

TStatTestResult RunChi2BinnedTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  BeginReport(r, blocks, "MSG_chi2testresults");
  // Only an overlap is refused here; any other layout will do, since raw values are not paired.
  if (CheckPairLayout(*Input.Data, blocks).Layout == plOverlap) {
    result.ErrorKey = QStringLiteral("MSG_test_exact_overlap");
    return result;
  }
  result.ShowReport = true;
  const int n = blocks.Count(1) + blocks.Count(2);
  r.Labelled(QStringLiteral("no. of data"), 0, QString::number(n));
  // The limit holds for both blocks together, not for each one.
  if (n <= 2) {
    r.Add(r.Tr(QStringLiteral("MSG_DATAPAIRSBELOWLIMIT"), {QStringLiteral("3")}));
    return result;
  }
  const TBinCounts bins = PooledBinCounts(blocks.Values(1), blocks.Values(2));
  double chi2 = 0, p = 0;
  int df = 0, nObs = 0, nExp = 0;
  const int code = PerformChi2DistComp(bins.Observed, bins.Expected, chi2, p, df, nObs, nExp);
  // After a negative code chi2, p and df are not printed, only the code.
  if (code < 0)
    r.Add(r.Tr(QStringLiteral("PROBLEM")) + QStringLiteral(": ") + r.Tr(QStringLiteral("error")) +
          u' ' + QString::number(code));
  else
    ResultLines(r, chi2, p, df);
  return result;
}

TStatTestResult RunChi2FrequencyTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  const TPairCheck check = CheckPairLayout(*Input.Data, blocks);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  BeginReport(r, blocks, "MSG_chi2frequtestresults");
  const TInputRefusal refusal = PairLayoutRefusal(*Input.Data, check);
  result.ErrorKey = refusal.Key, result.ErrorParams = refusal.Params;
  if (!result.ErrorKey.isEmpty()) return result;
  result.ShowReport = true;
  const TBlockPairs pairs = FormPairs(*Input.Data, check);
  TIntArray observed, expected;
  // Halves go to the even neighbour.
  for (double x : pairs.A) observed.push_back(static_cast<int>(std::nearbyint(x)));
  // Here 2.5 becomes 2 and 3.5 becomes 4. Both arrays keep the order of the pairs, so equal
  // indexes stay the same bin.
  for (double x : pairs.B) expected.push_back(static_cast<int>(std::nearbyint(x)));
  // Counts the pairs that are left after those with an empty cell were dropped.
  const int n = static_cast<int>(observed.size());
  r.Labelled(QStringLiteral("no. of bins"), 0, QString::number(n));
  r.PairsLeftOut(pairs.LeftOut);
  if (n <= 2) {
    r.Add(r.Tr(QStringLiteral("MSG_DATAPAIRSBELOWLIMIT"), {QStringLiteral("3")}));
    return result;
  }
  double chi2 = 0, p = 0;
  int df = 0, nObs = 0, nExp = 0;
  const int code = PerformChi2DistComp(observed, expected, chi2, p, df, nObs, nExp);
  if (code < 0) {
    r.Add();
    r.Add(r.Tr(QStringLiteral("MSG_DISTRI_ZEROOBS"), {QString::number(code)}));
  } else {
    ResultLines(r, chi2, p, df);
  }
  return result;
}
