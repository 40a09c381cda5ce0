// The rank and median tests of the statistical tests window: Mann-Whitney's U, the two-sample
// median test, Wilcoxon's signed-rank test of matched pairs and the Siegel-Tukey test.
#include "datatable/datatable.h"
#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "matrix/matrixblock.h"
#include "matrix/vector.h"
#include "statistics/continuousdistributions.h"
#include "statistics/ranktests.h"
#include "statistics/testsupport.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The exact distribution of U is known up to this many values per sample.
constexpr int UTestMaxValues = 300;

}  // namespace

// Reports both blocks first, then U with its p value and the table of critical values for the two
// sample sizes. The wording after p tells whether it is exact or corrected for ties.
TStatTestResult RunMannWhitneyUTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_2sutest.bmp"), QStringLiteral("MSG_2sutestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  r.BlockSections(blocks);
  // Set before the size check, so that the early return still shows the block sections and the
  // message.
  result.ShowReport = true;
  const int nA = blocks.Count(1), nB = blocks.Count(2);
  // One sample above the limit is enough to stop; exactly 300 values are still tested.
  if (nA > UTestMaxValues || nB > UTestMaxValues) {
    r.Add(r.Tr(QStringLiteral("MSG_UTEST_ABOVE_LIMIT"), {QString::number(UTestMaxValues)}));
    r.Add();
    return result;
  }
  const TMannWhitneyResult test = MannWhitneyUTest(blocks.Values(1), blocks.Values(2), false);
  r.Add(r.Tr(QStringLiteral("U-statistic")) + QStringLiteral(": ") + RankSumText(test.U));
  r.Add(r.Tr(QStringLiteral("p-value (2-sided):")) + u' ' + PValueShowing(test.p, 4) + u' ' +
        r.Tr(test.TieCorrected ? QStringLiteral("MSG_UTEST_P_TIES")
                               : QStringLiteral("MSG_UTEST_P_EXACT")));
  r.Add();
  r.AddCriticalUTable(nA, nB);
  return result;
}

namespace {

// Called for both blocks without a check on their size, so an empty block gets its section too,
// with a count of 0.
void MedianBlockLines(TTestReport &r, const TStatBlocks &blocks, int block) {
  const TBlockStats &s = blocks.StatsOf(block);
  r.AddBlockHeader(block);
  r.Labelled(QStringLiteral("No. of Data"), 0, QString::number(s.Count));
  r.CellsLeftOut(blocks, block);
  r.Labelled(QStringLiteral("Median"), 0, ReportNumber(s.Q2, 5));
  r.Labelled(QStringLiteral("IQR"), 0, ReportNumber(s.Q3 - s.Q1, 5));
  r.Labelled(QStringLiteral("Mean"), 0, ReportNumber(s.Mean, 5));
  r.Labelled(QStringLiteral("Std. Dev."), 0, ReportNumber(s.StdDev, 5));
  r.Add();
}

// Fisher's p as printed: "(not calculated)" when it was not, else kept within 0..1; it is summed
// term by term, so that small values keep their digits.
QString ExactPText(const TTestReport &r, double pExact) {
  // Exactly -1 is the mark for "not calculated" and must be caught before formatting. The cap
  // handles a sum that rounding has pushed slightly above 1, which then prints as 1.
  if (pExact == -1) return r.Tr(QStringLiteral("(not calculated)"));
  return PValueShowing(pExact > 1 ? 1 : pExact, 4);
}

}  // namespace

TStatTestResult RunMedianTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_2smediantest.bmp"), QStringLiteral("MSG_mediantestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  // The block statistics come before the size check, so a sample too small for the test still gets
  // its figures along with the limit message.
  for (int block : {1, 2}) MedianBlockLines(r, blocks, block);
  result.ShowReport = true;
  if (blocks.Count(1) < 3 || blocks.Count(2) < 3) {
    r.BelowLimit(3);
    return result;
  }
  double chi2, pChi2, chi2Yates, pYates, pExact;
  const int code =
      MedianTest(blocks.Values(1), blocks.Values(2), chi2, pChi2, chi2Yates, pYates, pExact);
  r.Labelled(QStringLiteral("Deg. Freedom"), 0, QStringLiteral("1"));
  r.Add();
  r.Labelled(QStringLiteral("Chi2-statistic"), 0, ReportNumber(chi2, 4));
  r.Labelled(QStringLiteral("p(Chi2)"), 0, PValueShowing(pChi2, 4));
  r.Labelled(QStringLiteral("p(Exact)"), 20, ExactPText(r, pExact));
  r.Add();
  // The Yates-corrected figures are printed only for return code 0; the uncorrected ones and the
  // exact p above appear whatever the code.
  if (code == 0) {
    r.Add(r.Tr(QStringLiteral("MSG_YATESCORR")) + u':');
    r.Labelled(QStringLiteral("Chi2-statistic"), 0, ReportNumber(chi2Yates, 4));
    r.Labelled(QStringLiteral("p(Chi2)"), 0, PValueShowing(pYates, 4));
    r.Add();
  }
  r.Add(r.Tr(QStringLiteral("Critical chisq-values:")));
  r.Add(QStringLiteral("  alpha  Chi2(alpha)"));
  r.LevelRows([](double alpha) {
    // The whole alpha lies in the upper tail, with one degree of freedom: 0.05 asks for the
    // quantile at 0.95, about 3.84.
    return QStringLiteral("  ") + ReportNumber(Chi2DistriQuantile(1 - alpha, 1), 4);
  });
  return result;
}

// Drops the pairs with equal values, ranks the sizes of the remaining differences and sums the
// ranks of the positive ones in W. For A = 5, 7, 3, 9 and B = 3, 7, 4, 7 the differences are 2,
// -1, 2; their sizes get the mid-ranks 2.5, 1, 2.5, so W is 5. The loop runs over A, so B must be
// at least as long.
TSignedRanks SignedRanks(const TDoubleArray &A, const TDoubleArray &B) {
  TSignedRanks ranks;
  TDoubleArray magnitude;
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i] != B[i]) {
      // Both lists grow together, so that index i means the same pair in Differences and in Ranks
      // when W is summed.
      ranks.Differences.push_back(A[i] - B[i]);
      magnitude.push_back(std::fabs(A[i] - B[i]));
    }
  testsupport::MidRanks(magnitude, ranks.Ranks);
  for (size_t i = 0; i < ranks.Differences.size(); ++i)
    if (ranks.Differences[i] > 0) ranks.W += ranks.Ranks[i];
  return ranks;
}

namespace {

struct TQuartiles {
  double Q1 = 0, Q2 = 0, Q3 = 0;
};

// The quartiles of the values of a group's pairs; 0 without values.
TQuartiles PairQuartiles(TDoubleArray Values) {
  TQuartiles q;
  if (Values.empty()) return q;
  // Sorts the function's own copy; the pairs of the caller keep their order, on which the matching
  // of A with B depends.
  std::sort(Values.begin(), Values.end());
  QuartilesOfSorted(Values, q.Q1, q.Q2, q.Q3);
  return q;
}

// The labels are padded to ten characters each, so the critical values line up whatever the number
// of decimals.
constexpr std::array<std::pair<double, const char *>, 8> WilcoxonLevels = {{{0.0005, "  0.0005: "},
                                                                            {0.001, "  0.001 : "},
                                                                            {0.0025, "  0.0025: "},
                                                                            {0.005, "  0.005 : "},
                                                                            {0.01, "  0.01  : "},
                                                                            {0.025, "  0.025 : "},
                                                                            {0.05, "  0.05  : "},
                                                                            {0.1, "  0.1   : "}}};

}  // namespace

// Works on pairs, not on two separate samples: the layout is checked, the pairs are formed, their
// differences ranked, and W is set against critical values for the number of pairs that differ.
TStatTestResult RunWilcoxonPairDiffTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  const TPairCheck check = CheckPairLayout(*Input.Data, blocks);
  // The layout has to pass before FormPairs is called with it; a refusal carries its own message
  // key and parameters.
  if (const TInputRefusal refusal = PairLayoutRefusal(*Input.Data, check); !refusal.Passed())
    return Refusal(Input, refusal.Key, refusal.Params);
  const TBlockPairs pairs = FormPairs(*Input.Data, check);
  const TSignedRanks ranks = SignedRanks(pairs.A, pairs.B);
  // The pairs left after equal ones are dropped. This number, not that of all pairs, decides on
  // the size limit and the critical values.
  const int m = static_cast<int>(ranks.Differences.size());
  // A sorted copy, because ranks.Differences has to stay in step with its ranks. The median
  // therefore leaves out zero differences, and it reads 0 if all pairs are equal.
  TDoubleArray sorted = ranks.Differences;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted.empty() ? 0 : QuartileOfSorted(sorted, 0.5);

  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_wilcoxon_srdiff.bmp"),
          QStringLiteral("MSG_matched_wilcoxonsrtestresults"));
  r.Labelled(QStringLiteral("No. of Data"), 32, QString::number(pairs.A.size()));
  r.PairsLeftOut(pairs.LeftOut);
  r.Labelled(QStringLiteral("No. of different pairs"), 32, QString::number(m));
  r.Labelled(QStringLiteral("Median of Differences (A-B)"), 32, ReportNumber(median, 5));
  r.Add();
  const char *const medianLabels[2] = {"Median of Group A (red)", "Median of Group B (blue)"};
  for (int block : {1, 2}) {
    const TQuartiles q = PairQuartiles(block == 1 ? pairs.A : pairs.B);
    r.Labelled(QLatin1String(medianLabels[block - 1]), 32, ReportNumber(q.Q2, 5));
    r.Add(RightString(r.Tr(QStringLiteral("Interquartile Range, Group")), 30) +
          (block == 1 ? QStringLiteral(" A: ") : QStringLiteral(" B: ")) +
          ReportNumber(q.Q3 - q.Q1, 5));
    r.Add();
  }
  result.ShowReport = true;
  // Eight differing pairs are the least for the test; with fewer, the report ends after the
  // medians and quartile ranges. Twenty pairs of which 13 are equal leave m = 7 and stop here.
  if (m <= 7) {
    r.Add(r.Tr(QStringLiteral("MSG_DATAPAIRSBELOWLIMIT"), {QStringLiteral("8")}));
    return result;
  }
  r.Labelled(QStringLiteral("W-statistic"), 16, RankSumText(ranks.W));
  r.Add();
  r.Add(r.Tr(QStringLiteral("critical W-values")) + u':');
  r.Add(QStringLiteral("  alpha   W(alpha)  W(1-alpha)"));
  for (const auto &[alpha, label] : WilcoxonLevels) {
    const int wc = WilcoxonCriticalValue(m, false, alpha);
    // W runs from 0 to m(m+1)/2 and is symmetric, so the upper critical value mirrors the lower
    // one: for m = 10 the total is 55, and a lower value of 8 gives 47.
    r.Add(QLatin1String(label) + CenterString(QString::number(wc), 8) + QStringLiteral("  ") +
          CenterString(QString::number(m * (m + 1) / 2 - wc), 8));
  }
  return result;
}

// Has no size check of its own: the test routine judges the samples, and a negative p ends the
// report with a message naming both sizes. Otherwise U and p are followed by the same table of
// critical U values as in the Mann-Whitney report.
TStatTestResult RunSiegelTukeyTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_siegeltukeytest.bmp"), QStringLiteral("MSG_siegeltukeyresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  r.BlockSections(blocks, 0);
  result.ShowReport = true;
  const int nA = blocks.Count(1), nB = blocks.Count(2);
  double U = 0;
  const double p = PerformSiegelTukeyTest(blocks.Values(1), blocks.Values(2), U);
  if (p < 0) {
    r.Add(
        r.Tr(QStringLiteral("MSG_SiegelTukey_Error"), {QString::number(nA), QString::number(nB)}));
    return result;
  }
  r.Labelled(QStringLiteral("U-statistic"), 0, RankSumText(U));
  r.Add(r.Tr(QStringLiteral("p-value:")) + u' ' + PValueShowing(p, 4));
  r.Add();
  r.AddCriticalUTable(nA, nB);
  return result;
}
