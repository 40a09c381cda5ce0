// The report functions of the statistical tests (one file per family of tests).
#pragma once

#include "exploration/stattests.h"

// Tests of means.
TStatTestResult Run1SampleTTest(const TStatTestInput &Input);
TStatTestResult Run2SampleTTest(const TStatTestInput &Input);
TStatTestResult RunMatchedPairsTTest(const TStatTestInput &Input);
TStatTestResult RunWelchTest(const TStatTestInput &Input);
// Tests of variances.
TStatTestResult Run1SampleChi2Test(const TStatTestInput &Input);
TStatTestResult Run2SampleFTest(const TStatTestInput &Input);
TStatTestResult RunBartlettTest(const TStatTestInput &Input);
TStatTestResult RunSiegelTukeyTest(const TStatTestInput &Input);
// Normality.
TStatTestResult RunKSLillieforsTest(const TStatTestInput &Input);
TStatTestResult RunShapiroWilkTest(const TStatTestInput &Input);
TStatTestResult RunSkewnessTest(const TStatTestInput &Input);
TStatTestResult RunKurtosisTest(const TStatTestInput &Input);
// Outliers.
TStatTestResult RunVarIQRTest(const TStatTestInput &Input);
TStatTestResult RunDeanDixonTest(const TStatTestInput &Input);
TStatTestResult RunGrubbsTest(const TStatTestInput &Input);
// Rank tests.
TStatTestResult RunMannWhitneyUTest(const TStatTestInput &Input);
TStatTestResult RunMedianTest(const TStatTestInput &Input);
TStatTestResult RunWilcoxonPairDiffTest(const TStatTestInput &Input);
// The non-zero differences A - B of the pairs, the ranks of |d| counted from the smallest (ties
// share the mean of their ranks) and W, the sum of the ranks of the positive differences.
struct TSignedRanks {
  TDoubleArray Differences, Ranks;
  double W = 0;
};
TSignedRanks SignedRanks(const TDoubleArray &A, const TDoubleArray &B);
// Correlation against a reference value; the pairs must be there before the value is asked for.
TStatTestResult RunCorrelationTest(const TStatTestInput &Input);
TInputRefusal CorrelationStartError(const TDataTable &Data);
// Chi-square goodness of fit.
TStatTestResult RunChi2BinnedTest(const TStatTestInput &Input);
TStatTestResult RunChi2FrequencyTest(const TStatTestInput &Input);
// The binned test's counts: 21 bins of width 0.3 s from m - 3 s of the pooled values (indexes
// below 0 in bin 0, above 20 in bin 20; every value in bin 20 when s = 0), A's values observed,
// B's expected.
struct TBinCounts {
  TIntArray Observed, Expected;
};
TBinCounts PooledBinCounts(const TDoubleArray &A, const TDoubleArray &B);

// A result that only shows the message box of Key.
TStatTestResult Refusal(const TStatTestInput &Input, const QString &Key,
                        const QStringList &Params = {});
