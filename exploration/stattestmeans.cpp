// The t tests of the statistical tests window: one sample against a reference mean, two samples
// with pooled variance, matched pairs, and Welch's test of two samples with unequal variances.
// The p values are those of the observed direction.
#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"
#include "foundation/formatting.h"
#include "statistics/continuousdistributions.h"
#include "statistics/meantests.h"

namespace {

// The statistic and one-sided p lines: "infinite" and "-" when the spread is zero but the
// difference is not; t = 0 (p = 0.5) when both are zero. Refused: the routine found no spread.
// The p line's label is right-justified in PWidth characters (Width when not given).
void tLines(TTestReport &r, bool Refused, double Difference, double t, double p, int df, int Width,
            int PWidth = -1) {
  QString tText, pText;
  // A negative p from the test routine reaches this as Refused. A difference without any spread
  // has no finite t, so words replace the numbers.
  if (Refused && Difference != 0) {
    tText = r.Tr(QStringLiteral("infinite"));
    pText = QStringLiteral("-");
  } else {
    // The p passed in is then only the refusal code and must be replaced; half of the symmetric t
    // distribution lies above 0.
    if (Refused) t = 0, p = 1 - tDistriIntegral(0, df);
    tText = ReportNumber(t, 4);
    pText = PValueShowing(p, 4);
  }
  r.Labelled(QStringLiteral("t-statistic"), Width, tText);
  r.Labelled(QStringLiteral("p(t), 1-sided"), PWidth < 0 ? Width : PWidth, pText);
}

void Report1SampleTTestBlock(TTestReport &r, const TStatBlocks &blocks, int block, double mu0) {
  r.AddBlockHeader(block);
  r.Dashes(40);
  r.BlockLines(blocks, block);
  r.Add();
  const int n = blocks.Count(block);
  // Comes after the block's data lines, so a block that is too small still shows its statistics.
  if (n <= 2) return r.BelowLimit(3);
  double mean, sd, t;
  int df;
  const double p = Perform1SampleTTest(blocks.Values(block), mu0, true, mean, sd, t, df);
  // Set from n and not taken from the routine, because tLines and the table need it also when the
  // routine refused: 10 values give 9.
  df = n - 1;
  tLines(r, p < 0, mean - mu0, t, p, df, 20);
  r.Labelled(QStringLiteral("reference value my0"), 20, ReportNumber(mu0, 4));
  r.Labelled(QStringLiteral("deg. freedom"), 20, QString::number(df));
  r.Add();
  r.AddCriticalValueTable(df);
}

}  // namespace

TStatTestResult Run1SampleTTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_1sttest.bmp"), QStringLiteral("MSG_1sttestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  // The blocks are tested independently against the same reference, and an empty one gets no
  // section.
  if (blocks.Count(1) > 0) Report1SampleTTestBlock(r, blocks, 1, Input.RefValue);
  r.Add();
  if (blocks.Count(2) > 0) Report1SampleTTestBlock(r, blocks, 2, Input.RefValue);
  result.ShowReport = true;
  return result;
}

TStatTestResult Run2SampleTTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_2sttest.bmp"), QStringLiteral("MSG_2sttestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  r.BlockSections(blocks);
  result.ShowReport = true;
  const int nA = blocks.Count(1), nB = blocks.Count(2);
  // Each block needs three values of its own; 10 and 2 are refused although they total 12.
  if (nA < 3 || nB < 3) {
    r.BelowLimit(3);
    return result;
  }
  double mA, mB, sA, sB, meanDiff, sp, t;
  int df;
  const double p = Perform2SampleTTest(blocks.Values(1), blocks.Values(2), ttHomoScedastic, true,
                                       mA, mB, sA, sB, meanDiff, sp, t, df);
  // Two means are estimated, so blocks of 8 and 7 values leave 13.
  df = nA + nB - 2;
  tLines(r, p < 0, mA - mB, t, p, df, 20);
  r.Labelled(QStringLiteral("pooled stdv."), 20, ReportNumber(sp, 4));
  r.Labelled(QStringLiteral("deg. freedom"), 20, QString::number(df));
  r.Add();
  r.AddCriticalValueTable(df);
  return result;
}

TStatTestResult RunMatchedPairsTTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  const TPairCheck check = CheckPairLayout(*Input.Data, blocks);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_difft.bmp"), QStringLiteral("MSG_matchedttestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  // The layout must pass before FormPairs is called, since that returns no pairs for a layout it
  // cannot use.
  const TInputRefusal refusal = PairLayoutRefusal(*Input.Data, check);
  result.ErrorKey = refusal.Key, result.ErrorParams = refusal.Params;
  if (!result.ErrorKey.isEmpty()) return result;
  const TBlockPairs pairs = FormPairs(*Input.Data, check);
  // The printed means and deviations come from here; of the routine's results below only t and p
  // are used.
  const TPairStats s = PairStatistics(pairs);
  const int n = s.Count;
  const double meanD = s.MeanDiff;
  r.Labelled(QStringLiteral("No. of Data"), 28, QString::number(n));
  r.PairsLeftOut(pairs.LeftOut);
  r.Labelled(QStringLiteral("Mean of differences"), 28, ReportNumber(meanD, 5));
  r.Labelled(QStringLiteral("Std. dev. of diff."), 28, ReportNumber(s.SdDiff, 5));
  r.Labelled(QStringLiteral("Mean of Group A (red)"), 28, ReportNumber(s.MeanA, 5));
  r.Labelled(QStringLiteral("Mean of Group B (blue)"), 28, ReportNumber(s.MeanB, 5));
  r.Add();
  result.ShowReport = true;
  // Checked on the complete pairs, as pairs with an empty cell may have brought a larger block
  // below the limit. The data lines above are shown in either case.
  if (n <= 2) {
    r.Add(r.Tr(QStringLiteral("MSG_DATAPAIRSBELOWLIMIT"), {QStringLiteral("3")}));
    return result;
  }
  double m1, m2, s1, s2, md, sd, t;
  int df;
  const double p =
      Perform2SampleTTest(pairs.A, pairs.B, ttPaired, true, m1, m2, s1, s2, md, sd, t, df);
  // A pair counts as one observation: 10 pairs give 9, where two separate samples of 10 would give
  // 18.
  df = n - 1;
  // t is negated for a negative mean difference, so a routine result of 2.1 is then printed as
  // -2.1.
  tLines(r, p < 0, meanD, meanD < 0 ? -t : t, p, df, 16);
  r.Labelled(QStringLiteral("deg. of freedom"), 16, QString::number(df));
  r.Add();
  r.AddCriticalValueTable(df);
  return result;
}

TStatTestResult RunWelchTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_welchtest.bmp"), QStringLiteral("MSG_welchtestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  r.BlockSections(blocks, 0);
  result.ShowReport = true;
  const int nA = blocks.Count(1), nB = blocks.Count(2);
  // Guards the divisions by n - 1 in Welch's formula as well as the test itself.
  if (nA < 3 || nB < 3) {
    r.BelowLimit(3);
    return result;
  }
  double mA, mB, sA, sB, meanDiff, sd, t;
  int df;
  // The p value, the printed degrees of freedom and the critical values all take Welch's
  // fractional degrees of freedom.
  const double p = Perform2SampleTTest(blocks.Values(1), blocks.Values(2), ttHeteroScedastic, true,
                                       mA, mB, sA, sB, meanDiff, sd, t, df);
  // With no spread in either block Welch's formula would be 0 / 0, so a refusal takes the pooled
  // count instead. Otherwise nu depends on the deviations: two blocks of 5 with deviations 1 and 3
  // give 4 / 0.82, about 4.878, and not 8.
  const double nu = p < 0 ? nA + nB - 2 : WelchDegreesOfFreedom(nA, sA, nB, sB);
  // Cutting nu to an integer loses nothing: tLines reads df only after a refusal, and nu is then
  // the whole number nA + nB - 2. The sign of t follows mA - mB.
  tLines(r, p < 0, mA - mB, mA < mB ? -t : t, p, int(nu), 0, 20);
  // nu >= 1: three decimals show four digits.
  r.Labelled(QStringLiteral("deg. freedom"), 0, ReportNumber(nu, 3));
  r.Add();
  r.AddCriticalValueTable(nu);
  return result;
}
