// The table of the statistical tests.
#include "exploration/stattests.h"

#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"

// Holds the table that drives the statistical tests window and the checks made before a test runs.
// A row of StatTests() ties a button to its group, its data need, the number it asks for and its
// report function. FindStatTest picks the row by button name, and StartError holds that row's Need
// and then its Check against the data table. RefInputCaption turns the row's Ask into a dialog
// key. The group numbers in the rows are positions in the label list, so a label added or moved
// here shifts the rows after it.
const std::vector<const char *> &StatTestGroups() {
  static const std::vector<const char *> groups = {
      "BF_compare means:",      "",
      "BF_compare medians:",    "BF_compare variances:",
      "BF_test for normality:", "BF_outliers:",
      "BF_correlation:",        "BF_distributions:"};
  return groups;
}

// The rows are filled by position, so a row with a tooltip but no Check has to write nullptr in
// the Check place. Rows with bnNone pass the general data check untested, and their Run or Check
// function must look at the data itself. The vector is static and const, so pointers to its rows
// stay valid after the call.
const std::vector<TStatTestDef> &StatTests() {
  static const std::vector<TStatTestDef> tests = {
      {"SBtTest", "BF_1-Sample t-Test", 0, bnEither, false, riMean, &Run1SampleTTest},
      {"SBMatchedP", "BF_t-Test (matched pairs)", 0, bnBoth, false, riNone, &RunMatchedPairsTTest},
      {"SButWilcoxonPairDiff", "BF_Wilcoxon (matched pairs)", 0, bnBoth, false, riNone,
       &RunWilcoxonPairDiffTest, nullptr, "BF_Wilcoxon signed rank test for matched pairs"},
      {"SB2samplettest", "BF_2-Sample t-Test", 1, bnBoth, false, riNone, &Run2SampleTTest},
      {"SBWelchTest", "BF_Welch-Test", 1, bnBoth, false, riNone, &RunWelchTest, nullptr,
       "BF_comparing the means of two samples with unequal variances"},
      {"SB2SampleUTest", "BF_2-Sample U-Test", 2, bnBoth, false, riNone, &RunMannWhitneyUTest},
      {"SButMedianTest", "BF_2-Sample Median Test", 2, bnBoth, false, riNone, &RunMedianTest,
       nullptr, "BF_two-sample median test"},
      {"SBChiSquare", "BF_1-Sample Chi2 Test", 3, bnEither, true, riStdDev, &Run1SampleChi2Test},
      {"SB2SampleFTest", "BF_2-Sample F-Test", 3, bnBoth, false, riNone, &Run2SampleFTest},
      {"SButSiegelTukey", "BF_Siegel-Tukey Test", 3, bnBoth, false, riNone, &RunSiegelTukeyTest,
       nullptr, "BF_non-parametric comparison of the variances of two samples"},
      {"SbutBartlett", "BF_Bartlett Test", 3, bnNone, false, riNone, &RunBartlettTest},
      {"SBKolmogSmirnov", "BF_KS/Lilliefors", 4, bnMoreThanOne, false, riNone,
       &RunKSLillieforsTest},
      {"SButShapiroWilk", "BF_Shapiro-Wilk", 4, bnMoreThanOne, false, riNone, &RunShapiroWilkTest,
       nullptr, "BF_testing for a normal distribution"},
      {"SBVarIRQ", "BF_variance/iqr", 5, bnEither, false, riNone, &RunVarIQRTest},
      {"SButDixon", "BF_Dean/Dixon", 5, bnEither, false, riNone, &RunDeanDixonTest},
      {"SButGrubbs", "BF_Grubbs", 5, bnNone, false, riNone, &RunGrubbsTest, nullptr,
       "BF_Grubbs outlier test"},
      {"SButCorr", "BF_Correlation", 6, bnNone, false, riCorrelation, &RunCorrelationTest,
       &CorrelationStartError, "BF_testing the significance of Pearson's correlation coefficient"},
      {"SButChi2Test", "BF_Chi2 Test (obs.)", 7, bnBoth, false, riNone, &RunChi2BinnedTest, nullptr,
       "BF_goodness of fit test (red: observed data, blue: expected data)"},
      {"SbutChi2TestFq", "BF_Chi2 Test (frequ.)", 7, bnBoth, false, riNone, &RunChi2FrequencyTest,
       nullptr, "BF_goodness of fit test (red: observed frequencies, blue: expected frquencies)"},
      {"SButTestSkewness", "BF_Skewness", 7, bnNone, false, riNone, &RunSkewnessTest, nullptr,
       "BF_test symmetry of distribution (skewness)"},
      {"SButTestKurtosis", "BF_Kurtosis", 7, bnNone, false, riNone, &RunKurtosisTest, nullptr,
       "BF_test flatness of a distribution (kurtosis)"},
  };
  return tests;
}

// Compares the exact object name, upper and lower case included: the table holds both "SBut..."
// and "Sbut..." names. An unknown name gives nullptr, which the caller has to handle.
const TStatTestDef *FindStatTest(const QString &Button) {
  for (const TStatTestDef &def : StatTests())
    if (Button == QLatin1String(def.Button)) return &def;
  return nullptr;
}

QString BlockNeedError(TBlockNeed Need, const TStatBlocks &Blocks) {
  // Block 1 is A and block 2 is B.
  const int a = Blocks.Count(1), b = Blocks.Count(2);
  bool ok = true;
  switch (Need) {
    case bnNone:
      break;
    case bnEither:
      // One filled block is enough here, so a test with this need must still cope with the other
      // block being empty.
      ok = a > 0 || b > 0;
      break;
    case bnBoth:
      ok = a > 0 && b > 0;
      break;
    case bnMoreThanOne:
      // One block alone must hold two values: counts of 1 and 1 fail, 2 and 0 pass.
      ok = a > 1 || b > 1;
      break;
  }
  return ok ? QString() : QStringLiteral("MSG_NEEDMOREDATA");
}

TInputRefusal StartError(const TStatTestDef &Def, const TDataTable &Data) {
  const QString missing = BlockNeedError(Def.Need, CollectBlockData(Data));
  // The Check function runs only when the need is met, so it can rely on that. Without a Check the
  // empty key in missing is returned, which means the test may go on.
  if (!missing.isEmpty() || !Def.Check) return {missing, {}};
  return Def.Check(Data);
}

QString RefInputCaption(TRefInput Ask) {
  switch (Ask) {
    case riMean:
      return QStringLiteral("MSG_SPECIFY_MEANPOP");
    case riStdDev:
      return QStringLiteral("MSG_SPECIFY_SDTDEVPOP");
    case riCorrelation:
      return QStringLiteral("MSG_SPECIFY_REFCORR");
    case riNone:
      // No number is asked for, so the key stays empty.
      break;
  }
  return {};
}

TStatTestResult Refusal(const TStatTestInput &Input, const QString &Key,
                        const QStringList &Params) {
  // The report is never begun and ShowReport keeps its default of false, so the result carries
  // nothing but the error key and its parameters.
  TStatTestResult result(Input.Translate);
  result.ErrorKey = Key;
  result.ErrorParams = Params;
  return result;
}
