// The table of the statistical tests.
#include "exploration/stattests.h"

#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"

const std::vector<const char *> &StatTestGroups() {
  static const std::vector<const char *> groups = {
      "BF_compare means:", "BF_compare medians:", "BF_compare variances:", "BF_test for normality:",
      "BF_outliers:"};
  return groups;
}

const std::vector<TStatTestDef> &StatTests() {
  static const std::vector<TStatTestDef> tests = {
      {"SBtTest", "BF_1-Sample t-Test", 0, bnEither, false, riMean, &Run1SampleTTest},
      {"SBMatchedP", "BF_t-Test (matched pairs)", 0, bnBoth, false, riNone, &RunMatchedPairsTTest},
      {"SB2samplettest", "BF_2-Sample t-Test", 0, bnBoth, false, riNone, &Run2SampleTTest},
      {"SB2SampleUTest", "BF_2-Sample U-Test", 1, bnBoth, false, riNone, &RunMannWhitneyUTest},
      {"SBChiSquare", "BF_1-Sample Chi2 Test", 2, bnEither, true, riStdDev, &Run1SampleChi2Test},
      {"SB2SampleFTest", "BF_2-Sample F-Test", 2, bnBoth, false, riNone, &Run2SampleFTest},
      {"SbutBartlett", "BF_Bartlett Test", 2, bnNone, false, riNone, &RunBartlettTest},
      {"SBKolmogSmirnov", "BF_KS/Lilliefors", 3, bnMoreThanOne, false, riNone,
       &RunKSLillieforsTest},
      {"SBVarIRQ", "BF_variance/iqr", 4, bnEither, false, riNone, &RunVarIQRTest},
      {"SButDixon", "BF_Dean/Dixon", 4, bnEither, false, riNone, &RunDeanDixonTest},
  };
  return tests;
}

const TStatTestDef *FindStatTest(const QString &Button) {
  for (const TStatTestDef &def : StatTests())
    if (Button == QLatin1String(def.Button)) return &def;
  return nullptr;
}

QString BlockNeedError(TBlockNeed Need, const TStatBlocks &Blocks) {
  const int a = Blocks.Count(1), b = Blocks.Count(2);
  bool ok = true;
  switch (Need) {
    case bnNone:
      break;
    case bnEither:
      ok = a > 0 || b > 0;
      break;
    case bnBoth:
      ok = a > 0 && b > 0;
      break;
    case bnMoreThanOne:
      ok = a > 1 || b > 1;
      break;
  }
  return ok ? QString() : QStringLiteral("MSG_NEEDMOREDATA");
}

QString RefInputCaption(TRefInput Ask) {
  switch (Ask) {
    case riMean:
      return QStringLiteral("MSG_SPECIFY_MEANPOP");
    case riStdDev:
      return QStringLiteral("MSG_SPECIFY_SDTDEVPOP");
    case riNone:
      break;
  }
  return {};
}

TStatTestResult Refusal(const TStatTestInput &Input, const QString &Key) {
  TStatTestResult result(Input.Translate);
  result.ErrorKey = Key;
  return result;
}
