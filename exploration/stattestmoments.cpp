// The tests of skewness and kurtosis of the statistical tests window: each block of at least 20
// values against the moments of a normal distribution, the signed z with its two-sided p.
#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"
#include "foundation/formatting.h"
#include "statistics/continuousdistributions.h"
#include "statistics/normalitytests.h"

namespace {

// Runs a moment test on blocks A and B and writes its outcome as a text report. One runner serves
// both tests: a constant TMomentTest record supplies picture, heading, labels and the routine to
// call, so the two entry points differ only in the record they pass. RunMomentTest collects the
// blocks, refuses the input when neither reaches MinValues, and otherwise has ReportMomentBlock
// write a section for each block that holds values.
constexpr int MinValues = 20;

struct TMomentTest {
  const char *Picture, *Heading, *MomentLabel, *GammaLabel;
  double (*Test)(const TDoubleArray &Data, bool OneSided, double &Moment, double &Gamma, double &z);
};

const TMomentTest Skewness = {"explain_skewnesstest.bmp", "MSG_skewnesstestresults", "3th moment",
                              "skewness", &CalcAndTestSkewness};
const TMomentTest Kurtosis = {"explain_kurtosistest.bmp", "MSG_kurtosistestresults", "4th moment",
                              "kurtosis", &CalcAndTestKurtosis};

void ReportMomentBlock(TTestReport &r, const TMomentTest &test, const TStatBlocks &blocks,
                       int block) {
  r.AddBlockHeader(block);
  r.Dashes(40);
  r.BlockLines(blocks, block, 5, 0);
  r.Add();
  // A short block can still arrive here, since one long block is enough to start the run: with 25
  // values in A and 8 in B, A is tested and B gets only the limit message.
  if (blocks.Count(block) < MinValues) {
    r.BelowLimit(MinValues);
  } else {
    // The two-sided form gives |z|; the one-sided form the signed z of the same statistic.
    double moment, gamma, absZ, z;
    const double p = test.Test(blocks.Values(block), false, moment, gamma, absZ);
    test.Test(blocks.Values(block), true, moment, gamma, z);
    // A negative p stands for zero variance. The output variables start without values, so they
    // are read only in the other branch.
    if (p < 0) {
      r.Add(r.Tr(QStringLiteral("MSG_ZEROVARIANCE")));
    } else {
      r.Labelled(QLatin1String(test.MomentLabel), 0, ReportNumber(moment, 4));
      r.Labelled(QLatin1String(test.GammaLabel), 0, ReportNumber(gamma, 4));
      r.Labelled(QStringLiteral("z-statistic"), 0, ReportNumber(z, 4));
      r.Labelled(QStringLiteral("p"), 0, PValueShowing(p, 4));
      r.Add();
      r.Add(r.Tr(QStringLiteral("critical z-values:")));
      r.Add(QStringLiteral("  alpha  z(alpha)"));
      // Alpha is split over both tails because p is two-sided: 0.05 asks for the quantile at
      // 0.975, about 1.96, to be compared with the size of z.
      r.LevelRows([](double alpha) { return ReportNumber(nDistriQuantile(1 - alpha / 2), 4); });
    }
  }
  r.Add();
}

TStatTestResult RunMomentTest(const TStatTestInput &Input, const TMomentTest &Test) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  if (blocks.Count(1) < MinValues && blocks.Count(2) < MinValues)
    return Refusal(Input, QStringLiteral("MSG_DATABELOWLIMIT"), {QString::number(MinValues)});
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QLatin1String(Test.Picture), QLatin1String(Test.Heading));
  r.AddOverlapWarning(blocks.OverlapCount);
  for (int block : {1, 2})
    if (blocks.Count(block) > 0) ReportMomentBlock(r, Test, blocks, block);
  result.ShowReport = true;
  return result;
}

}  // namespace

TStatTestResult RunSkewnessTest(const TStatTestInput &Input) {
  return RunMomentTest(Input, Skewness);
}

TStatTestResult RunKurtosisTest(const TStatTestInput &Input) {
  return RunMomentTest(Input, Kurtosis);
}
