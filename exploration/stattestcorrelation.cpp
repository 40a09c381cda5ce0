// The correlation test of the statistical tests window: Pearson's r of paired blocks against a
// reference value, with the pairs as the report's chart.
#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"
#include "foundation/formatting.h"
#include "statistics/contingency.h"

#include <cmath>

// Tests the correlation of the paired blocks A and B against a reference value.
// CorrelationStartError checks the block sizes and the pairing without running anything;
// RunCorrelationTest repeats that check, then checks the reference, forms the pairs and writes the
// report and chart points. The figures of the blocks come from PairStatistics, while r, t and p
// come from CorrTest.
TInputRefusal CorrelationStartError(const TDataTable &Data) {
  const TStatBlocks blocks = CollectBlockData(Data);
  if (blocks.Count(1) <= 3 || blocks.Count(2) <= 3)
    return {QStringLiteral("MSG_CORR_NEEDMOREDATA"),
            {QString::number(blocks.Count(1)), QString::number(blocks.Count(2))}};
  return PairLayoutRefusal(Data, CheckPairLayout(Data, blocks));
}

TStatTestResult RunCorrelationTest(const TStatTestInput &Input) {
  if (const TInputRefusal refusal = CorrelationStartError(*Input.Data); !refusal.Passed())
    return Refusal(Input, refusal.Key, refusal.Params);
  const double r0 = Input.RefValue;
  // Written as a negation so that a NaN reference is refused as well; -1 and 1 themselves are
  // outside.
  if (!(r0 > -1 && r0 < 1))
    return Refusal(Input, QStringLiteral("MSG_WRONGRVALUE"), {ReportNumber(r0, 3)});
  // The blocks are collected again because the start check hands back only its refusal.
  const TBlockPairs pairs =
      FormPairs(*Input.Data, CheckPairLayout(*Input.Data, CollectBlockData(*Input.Data)));
  const TPairStats s = PairStatistics(pairs);
  const int n = s.Count;
  double r = 0, t = 0, p = 0;
  CorrTest(pairs.A, pairs.B, r0, r, t, p);

  TStatTestResult result(Input.Translate);
  TTestReport &rep = result.Report;
  rep.Begin(QStringLiteral("explain_corrcoeff.bmp"), QStringLiteral("MSG_corrcoefftest"));
  const double means[2] = {s.MeanA, s.MeanB}, sds[2] = {s.SdA, s.SdB};
  for (int block : {1, 2}) {
    rep.AddBlockHeader(block);
    rep.Labelled(QStringLiteral("No. of Data"), 0, QString::number(n));
    rep.Labelled(QStringLiteral("Mean"), 0, ReportNumber(means[block - 1], 5));
    rep.Labelled(QStringLiteral("Std. Dev."), 0, ReportNumber(sds[block - 1], 5));
    rep.Add();
  }
  rep.PairsLeftOut(pairs.LeftOut);
  result.ShowReport = true;
  // Filled before the exit for zero deviation, so the chart is there even when the report ends in
  // an error.
  for (size_t i = 0; i < pairs.A.size(); ++i)
    result.ChartPoints.emplace_back(pairs.A[i], pairs.B[i]);
  result.ChartCaption = QStringLiteral("r = ") + ReportNumber(r, 4);
  // A constant block leaves r undefined, as its deviation is a divisor.
  if (s.SdA == 0 || s.SdB == 0) {
    rep.Stars(QStringLiteral("ERROR"));
    rep.Add(rep.Tr(QStringLiteral("MSG_STDDEVEQU0")));
    return result;
  }
  // Two degrees are lost to the fitted line: 12 pairs leave 10.
  const int df = n - 2;
  rep.Labelled(QStringLiteral("est. corr. coeff."), 0, ReportNumber(r, 4));
  rep.Labelled(QStringLiteral("r-reference"), 0, ReportNumber(r0, 4));
  QString pText;
  // All points on one line make t infinite, so there is no p value to print.
  if (r * r >= 1 && r0 != r) {
    rep.Labelled(QStringLiteral("t-statistic"), 0, rep.Tr(QStringLiteral("infinite")));
    pText = QStringLiteral("-");
  } else {
    rep.Labelled(QStringLiteral("t-statistic"), 20, ReportNumber(t, 4));
    pText = PValueShowing(p, 4);
  }
  rep.Labelled(QStringLiteral("p(t), 1-sided"), 20, pText);
  rep.Labelled(QStringLiteral("deg. freedom"), 0, QString::number(df));
  rep.Add();
  rep.AddCriticalValueTable(df);
  return result;
}
