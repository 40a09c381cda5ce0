// The report functions of the statistical tests (one file per family of tests).
#pragma once

#include "exploration/stattests.h"

// Tests of means.
TStatTestResult Run1SampleTTest(const TStatTestInput &Input);
TStatTestResult Run2SampleTTest(const TStatTestInput &Input);
TStatTestResult RunMatchedPairsTTest(const TStatTestInput &Input);
// Tests of variances.
TStatTestResult Run1SampleChi2Test(const TStatTestInput &Input);
TStatTestResult Run2SampleFTest(const TStatTestInput &Input);
TStatTestResult RunBartlettTest(const TStatTestInput &Input);
// Normality.
TStatTestResult RunKSLillieforsTest(const TStatTestInput &Input);
// Outliers.
TStatTestResult RunVarIQRTest(const TStatTestInput &Input);
TStatTestResult RunDeanDixonTest(const TStatTestInput &Input);
// Rank tests.
TStatTestResult RunMannWhitneyUTest(const TStatTestInput &Input);

// A result that only shows the message box of Key.
TStatTestResult Refusal(const TStatTestInput &Input, const QString &Key);
