// The tests of variances of the statistical tests window: one standard deviation against a
// reference (chi-square), two variances (F) and the classes of a block (Bartlett).
#include "datatable/datatable.h"
#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"
#include "foundation/formatting.h"
#include "statistics/continuousdistributions.h"
#include "statistics/meantests.h"

namespace {

// Builds the reports of three variance tests. Each Run function collects the values of blocks A
// and B, begins a report, adds the block statistics and then the test's own lines and critical
// values. Input that allows no report at all is refused before the report is begun, while too few
// values or zero deviations are explained inside a report that is still shown. A negative p from
// the F and Bartlett computations is a signal and not a probability, so it is tested before
// anything is printed from it.
void Report1SampleChi2Block(TTestReport &r, const TStatBlocks &blocks, int block, double s0) {
  r.AddBlockHeader(block);
  r.Dashes(40);
  r.BlockLines(blocks, block);
  r.Add();
  // The header and the block statistics are already written, so a block of one or two values still
  // shows them, followed by the note that 3 are needed.
  if (blocks.Count(block) <= 2) return r.BelowLimit(3);
  double mean, sd, x2;
  int df;
  const double p = Perform1SampleChi2Test(blocks.Values(block), s0, true, mean, sd, x2, df);
  r.Labelled(QStringLiteral("X2-statistic"), 20, ReportNumber(x2, 4));
  r.Labelled(QStringLiteral("p(X2), 1-sided"), 20, PValueShowing(p, 4));
  r.Labelled(QStringLiteral("reference value s0"), 20, ReportNumber(s0, 4));
  r.Labelled(QStringLiteral("deg. freedom"), 20, QString::number(df));
  r.Add();
  r.Add(r.Tr(QStringLiteral("critical X2-values:")));
  r.Add(QStringLiteral("  alpha   X2(a)   X2(1-a)"));
  // Both tails are listed because a deviation can be too large or too small against the reference.
  // For alpha 0.1 the first column is the quantile at 0.9, the second the one at 0.1.
  r.LevelRows([df](double alpha) {
    return ReportNumber(Chi2DistriQuantile(1 - alpha, df), 4) + QStringLiteral("  ") +
           ReportNumber(Chi2DistriQuantile(alpha, df), 4);
  });
}

// The F lines after the statistic: its p, the degrees of freedom and the critical values.
void FLines(TTestReport &r, const QString &F, const QString &p, int df1, int df2) {
  // F and p arrive as text so that the caller can pass "infinite" and "-" when there is no finite
  // ratio. The width of 27 leaves room for the longest label, which has 26 characters
  // untranslated; a longer one would be cut.
  r.Labelled(QStringLiteral("F-statistic"), 27, F);
  r.Labelled(QStringLiteral("p(F), 1-sided"), 27, p);
  r.Labelled(QStringLiteral("deg. freedom (numerator)"), 27, QString::number(df1));
  r.Labelled(QStringLiteral("deg. freedom (denominator)"), 27, QString::number(df2));
  r.Add();
  r.Add(r.Tr(QStringLiteral("critical F-values:")));
  r.Add(QStringLiteral("  ") + r.Tr(QStringLiteral("alpha   F(a)")));
  r.Dashes(13, QStringLiteral("  "));
  // Upper-tail values, matching the one-sided p. The numerator's degrees of freedom must come
  // first, as swapping them gives another distribution.
  r.LevelRows([=](double alpha) { return ReportNumber(FDistriQuantile(1 - alpha, df1, df2), 4); });
  r.Dashes(13, QStringLiteral("  "));
}

// Lists at most 15 sizes to keep the line short. Fifteen groups are shown in full; with 16 the
// dots follow the fifteenth number directly, without a comma.
QString GroupSizesText(const TIntArray &sizes) {
  QStringList parts;
  for (size_t i = 0; i < sizes.size() && i < 15; ++i) parts << QString::number(sizes[i]);
  return parts.join(u',') + (sizes.size() > 15 ? QStringLiteral("...") : QString());
}

}  // namespace

TStatTestResult Run1SampleChi2Test(const TStatTestInput &Input) {
  // The statistic divides by the reference variance, so a reference of 0 or less is turned away
  // before any data are collected.
  if (Input.RefValue <= 0) return Refusal(Input, QStringLiteral("MSG_STDDEVLESS0"));
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_chisq.bmp"), QStringLiteral("MSG_chisqrtestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  // The test starts when only one block holds values, so each block is checked on its own.
  if (blocks.Count(1) > 0) Report1SampleChi2Block(r, blocks, 1, Input.RefValue);
  r.Add();
  if (blocks.Count(2) > 0) Report1SampleChi2Block(r, blocks, 2, Input.RefValue);
  r.Add();
  result.ShowReport = true;
  return result;
}

TStatTestResult Run2SampleFTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_ftest.bmp"), QStringLiteral("MSG_2sFtestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  r.BlockSections(blocks);
  // Set before the early returns below, so that the block statistics appear even when no F can be
  // computed.
  result.ShowReport = true;
  const TBlockStats &a = blocks.StatsOf(1), &b = blocks.StatsOf(2);
  if (a.Count < 3 || b.Count < 3) {
    r.BelowLimit(3);
    return result;
  }
  // This must come before the F computation: with both deviations at zero neither sample can serve
  // as the numerator, and the branch for a single zero variance would wrongly report an infinite
  // F.
  if (a.StdDev == 0 && b.StdDev == 0) {
    r.Stars(QStringLiteral("ERROR"));
    r.Add(r.Tr(QStringLiteral("MSG_STDDEVEQU0")));
    return result;
  }
  double m1, m2, s1, s2, F;
  int df1, df2;
  const double p =
      PerformFTest(blocks.Values(1), blocks.Values(2), true, m1, m2, s1, s2, F, df1, df2);
  if (p < 0) {
    // One variance is zero: the other sample is the numerator.
    const bool aOnTop = s1 > s2;
    // The degrees of freedom follow the sample that varies. With 10 varying values in A and 6
    // equal ones in B they are 9 and 5; with the roles exchanged, 5 and 9.
    df1 = (aOnTop ? a.Count : b.Count) - 1;
    df2 = (aOnTop ? b.Count : a.Count) - 1;
    FLines(r, r.Tr(QStringLiteral("infinite")), QStringLiteral("-"), df1, df2);
  } else {
    FLines(r, ReportNumber(F, 4), PValueShowing(p, 4), df1, df2);
  }
  return result;
}

TStatTestResult RunBartlettTest(const TStatTestInput &Input) {
  const int levels = Input.Data->RowAttribLevels();
  // A single class leaves nothing to compare, and the critical values below would get 0 degrees of
  // freedom.
  if (levels == 1) return Refusal(Input, QStringLiteral("MSG_NOATTGROUPS_DEFINED"));
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  // The table row of this test has the need bnNone, so the data are checked here, after the
  // classes. One filled block is enough.
  if (!BlockNeedError(bnEither, blocks).isEmpty())
    return Refusal(Input, BlockNeedError(bnEither, blocks));
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_bartletttest.bmp"), QStringLiteral("MSG_bartletttestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  for (int block : {1, 2}) {
    if (blocks.Count(block) == 0) continue;
    const TClassGroups groups = GroupByClass(*Input.Data, block, levels);
    double chi2 = 0;
    const double p = BartlettTest(groups.Values, groups.Sizes, chi2);
    r.AddBlockHeader(block);
    r.BlockLines(blocks, block);
    r.Labelled(QStringLiteral("Group Sizes"), 20, GroupSizesText(groups.Sizes));
    // A negative p means that no statistic was obtained; chi2 is not printed then, and the loop
    // goes on to the next block.
    if (p < 0) {
      r.Stars(QStringLiteral("WARNING"));
      r.Add(r.Tr(QStringLiteral("MSG_LT6_OBSERVATIONS")));
    } else {
      r.Labelled(QStringLiteral("Chi-Square statistic"), 20, SigDigStr(chi2, 9, 5, true));
      r.Labelled(QStringLiteral("p-value"), 20, PValueShowing(p, 4));
    }
    r.Add();
  }
  r.Add();
  r.Add(r.Tr(QStringLiteral("critical chi2-values:")));
  r.Add(QStringLiteral("  alpha  chi2(alpha)"));
  // One table serves both blocks, as its degrees of freedom depend only on the number of classes:
  // 4 classes give 3.
  r.LevelRows([levels](double alpha) {
    return ReportNumber(Chi2DistriQuantile(1 - alpha, levels - 1), 4);
  });
  result.ShowReport = true;
  return result;
}
