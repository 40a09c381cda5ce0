// The Mann-Whitney U test of the statistical tests window.
#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"
#include "matrix/vector.h"
#include "statistics/ranktests.h"

namespace {

// The exact distribution of U is known up to this many values per sample.
constexpr int UTestMaxValues = 300;

}  // namespace

TStatTestResult RunMannWhitneyUTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_2sutest.bmp"), QStringLiteral("MSG_2sutestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  for (int block : {1, 2}) {
    r.AddBlockHeader(block);
    r.BlockLines(blocks, block);
    r.Add();
  }
  result.ShowReport = true;
  const int nA = blocks.Count(1), nB = blocks.Count(2);
  if (nA > UTestMaxValues || nB > UTestMaxValues) {
    r.Add(r.Tr(QStringLiteral("MSG_UTEST_ABOVE_LIMIT"), {QString::number(UTestMaxValues)}));
    r.Add();
    return result;
  }
  TVector a, b;
  FillVector(a, blocks.Values(1));
  FillVector(b, blocks.Values(2));
  double U = 0;
  const double p = PerformMannWhitneyUTestVec(a, b, false, U);
  r.Add(r.Tr(QStringLiteral("U-statistic")) + QStringLiteral(": ") + Fixed(U, 1));
  r.Add(r.Tr(QStringLiteral("p-value (2-sided):")) + u' ' + Fixed(p, 4));
  r.Add();
  r.Add(r.Tr(QStringLiteral("critical U-values")) + u':');
  r.Add(QStringLiteral("  alpha  U(a)"));
  r.LevelRows([=](double alpha) { return QString::number(UDistriQuantile(nA, nB, alpha)); });
  return result;
}
