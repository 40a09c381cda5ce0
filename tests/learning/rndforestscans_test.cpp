// The random forest's scans and cross validation: step lists against their Python transcription
// (data/gen_rfscan.py), the store of a complete and an aborted scan, the validation's figures
// and their summary, and the validation of breast-cancer data against scikit-learn's
// (data/gen_rfcvd.py).
#include "learning/rndforestscans.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "tests/regression/regressionfixture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Reads the reference file on the first call and keeps it for the rest of the run. The map is
// const, so indexing it with an unknown key gives an empty vector instead of adding an entry.
const QMap<QString, std::vector<double>> &ForestRef() {
  static const QMap<QString, std::vector<double>> ref = ReadReference("rfscan_ref.txt");
  return ref;
}

// Two features; class 1 when their sum is positive (or the sum itself for regression).
void FillForest(TRndForest &f, int n, bool Classifier) {
  // Reseeds the program-wide generator, so two calls with the same n and kind give the same data.
  // A test that needs a seed of its own has to set it after this call.
  SetRandSeed(9);
  // A failed ASSERT leaves this helper alone; the calling test goes on.
  ASSERT_EQ(f.ResizeTrnData(2, n), 0);
  for (int i = 1; i <= n; ++i) {
    const double a = Random() - 0.5, b = Random() - 0.5;
    f.TrnDataX()->SetElem(1, i, a);
    f.TrnDataX()->SetElem(2, i, b);
    f.SetTrnDataY(i, Classifier ? (a + b > 0 ? 1 : 0) : a + b);
  }
  f.SetIsClassifier(Classifier);
}

TEST(RndForestScans, StepListsFollowTheirRule) {
  // Doubles are compared exactly, without a tolerance.
  EXPECT_EQ(RScanSteps(), ForestRef()["rsteps"]);
  const std::vector<int> trees = TreeScanSteps();
  EXPECT_EQ(std::vector<double>(trees.begin(), trees.end()), ForestRef()["treesteps"]);
  EXPECT_EQ(RScanSteps().size(), 33u);
  EXPECT_EQ(trees.size(), 54u);
}

TEST(RndForestScans, MeasuresInReportOrder) {
  // Every field holds its own position, so a measure number mapped to the wrong field shows at
  // once: measure 3 must read 3. Number 0 lies below the range and gives 0.
  const TRFReport r{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (int m = 1; m <= RFErrorMeasures; ++m) EXPECT_EQ(RFErrorMeasure(r, m), m);
  EXPECT_EQ(RFErrorMeasure(r, 0), 0);
  // Measure numbers start at 1, the array of names at 0.
  EXPECT_STREQ(RFErrorNames[RFDefaultMeasure - 1], "OOB RMS Prob. Error");
}

TEST(RndForestScans, RScanStoresEveryRepetitionAndRepeatsWithItsSeed) {
  TRndForest f;
  FillForest(f, 60, true);
  TRFScanHooks hooks;
  hooks.Seed = 5;
  int trained = 0;
  hooks.OnTrained = [&](int, int) { ++trained; };
  const TRFScan scan = RunRScan(f, 4, 2, hooks);
  ASSERT_EQ(scan.Result, rftOK);
  ASSERT_EQ(scan.Steps(), 33);
  // 33 steps of two repetitions make 66 calls of the hook.
  EXPECT_EQ(trained, 66);
  EXPECT_EQ(scan.X.front(), 0.06);
  // Reports is indexed from 0, so 32 is the last of the 33 steps.
  EXPECT_EQ(scan.Reports[32].size(), 2u);
  // The scan works on the forest passed in and leaves it with the 4 trees asked for.
  EXPECT_EQ(f.NTrees(), 4);
  const double mean = (scan.Value(3, 1, 8) + scan.Value(3, 2, 8)) / 2;
  EXPECT_EQ(scan.Mean(3, 8), mean);
  // The same hooks carry the same seed 5, so the values must repeat exactly. The counting hook
  // runs on here, which is why its count is checked before this scan.
  const TRFScan again = RunRScan(f, 4, 2, hooks);
  EXPECT_EQ(again.Value(17, 2, 3), scan.Value(17, 2, 3));
}

// The abort stops the step under way (its forests take long on many rows): the steps done stay.
TEST(RndForestScans, AnAbortedTreeScanKeepsTheStepsDone) {
  TRndForest f;
  FillForest(f, 40, false);
  std::atomic<bool> abort = false;
  TRFScanHooks hooks;
  // The hooks hold a pointer to the flag, so the flag must outlive the scan.
  hooks.Abort = &abort;
  int repetitions = 0;
  // Raises the abort from inside the scan, once a forest of step 11 is trained, and notes which
  // repetition that was. Steps count from 1 here, so ten are complete by then.
  hooks.OnTrained = [&](int Step, int Repetition) {
    if (Step == 11) {
      abort = true;
      repetitions = Repetition;
    }
  };
  const TRFScan scan = RunTreeScan(f, 0.5, 3, hooks);
  // Step 11 had one of its three repetitions when it was stopped; an incomplete step is not
  // stored.
  ASSERT_EQ(scan.Steps(), 10);
  EXPECT_EQ(scan.X.back(), TreeScanSteps()[9]);
  EXPECT_EQ(repetitions, 1);
  // An abort is no error: the result stays rftOK, and the number of steps shows that the scan was
  // cut short.
  EXPECT_EQ(scan.Result, rftOK);
}

TEST(RndForestScans, AFailingTrainingEndsTheScan) {
  TRndForest f;
  FillForest(f, 20, true);
  // Odd rows get 3 and even rows 2, while the forest is still marked as a classifier. Training
  // refuses such targets, and the scan ends before its first step is stored.
  for (int i = 1; i <= 20; ++i) f.SetTrnDataY(i, 2 + i % 2);
  const TRFScan scan = RunRScan(f, 3, 1, {});
  EXPECT_EQ(scan.Result, rftRefused);
  EXPECT_EQ(scan.Steps(), 0);
}

// The kind follows from the distinct target values: zeros and ones make a classifier, two other
// values such as 1 and 2 are reported as not zero-one, and three values mean regression.
TEST(RndForestScans, TargetKinds) {
  struct TCase {
    double Y0, Y1, Y2;
    TRFTargetKind Want;
  };
  for (const TCase &c : {TCase{0, 1, 0, rtkClassifier}, TCase{1, 2, 1, rtkNotZeroOne},
                         TCase{0, 1, 2, rtkRegression}}) {
    TRndForest f;
    f.ResizeTrnData(1, 3);
    f.SetTrnDataY(1, c.Y0);
    f.SetTrnDataY(2, c.Y1);
    f.SetTrnDataY(3, c.Y2);
    EXPECT_EQ(ForestTargetKind(f), c.Want) << c.Y0 << c.Y1 << c.Y2;
  }
}

TEST(RndForestScans, CrossValidationOfAClassifierAndARegression) {
  TRndForest f;
  FillForest(f, 80, true);
  SetRandSeed(2);
  // The last three numbers are the trees, the test size and the runs, here 20, 10 and 2.
  const TRFCrossValidation cls = RunForestCrossValidation(f, true, 0.6, 20, 10, 2, {});
  ASSERT_EQ(cls.Runs.size(), 2u);
  EXPECT_FALSE(cls.Aborted);
  // A run holds the RMS error, the true and false positive rates and the MCC, in the order of the
  // bands in the breast-cancer test. The limits are wide, as no exact figures are expected here.
  for (const TRFCvdRun &run : cls.Runs) {
    EXPECT_GT(run[0], 0.0);
    EXPECT_LT(run[0], 0.5);
    EXPECT_GT(run[1], 0.7);
    EXPECT_LT(run[2], 0.3);
    EXPECT_GT(run[3], 0.4);
  }
  TRndForest g;
  FillForest(g, 50, false);
  const TRFCrossValidation reg = RunForestCrossValidation(g, false, 0.6, 10, 100, 1, {});
  ASSERT_EQ(reg.Runs.size(), 1u);
  // The deviation starts at 1, so the check below proves that a single run makes CvdSummary write
  // 0. Measure 1 is element 0 of a run.
  double mean = 0, sd = 1;
  CvdSummary(reg.Runs, 1, mean, sd);
  EXPECT_EQ(mean, reg.Runs[0][0]);
  EXPECT_EQ(sd, 0);

  // With the flag raised before the start no run is made, and Aborted tells this from a validation
  // that was asked for none.
  std::atomic<bool> abort = true;
  TRFScanHooks hooks;
  hooks.Abort = &abort;
  const TRFCrossValidation none = RunForestCrossValidation(g, false, 0.6, 10, 5, 3, hooks);
  EXPECT_TRUE(none.Runs.empty());
  EXPECT_TRUE(none.Aborted);
}

// A run off the user-interface thread draws its test sets from a copy of the program-wide
// generator: the same runs as from the generator itself, and the copy ends where it would.
TEST(RndForestScans, CrossValidationOnACopyOfTheGenerator) {
  TRndForest f;
  FillForest(f, 60, true);
  // Has to follow FillForest, which leaves the generator on a seed of its own.
  SetRandSeed(5);
  const TRFCrossValidation direct = RunForestCrossValidation(f, true, 0.6, 10, 15, 2, {});
  const TRandomEngine after = RandomEngine();
  SetRandSeed(5);
  TRandomEngine copy = RandomEngine();
  TRFScanHooks hooks;
  hooks.TestSets = &copy;
  const TRFCrossValidation onCopy = RunForestCrossValidation(f, true, 0.6, 10, 15, 2, hooks);
  EXPECT_EQ(onCopy.Runs, direct.Runs);
  // The copy has advanced exactly as far as the generator did in the direct validation, while the
  // generator itself still stands where SetRandSeed(5) put it.
  EXPECT_TRUE(copy == after);
  EXPECT_TRUE(RandomEngine() == TRandomEngine(5));
}

TEST(RndForestScans, SummaryOverTheRuns) {
  std::vector<TRFCvdRun> runs;
  for (double v : ForestRef()["runs"]) runs.push_back({v, 0, 0, 0});
  double mean = 0, sd = 0;
  CvdSummary(runs, 1, mean, sd);
  EXPECT_DOUBLE_EQ(mean, ForestRef()["summary"][0]);
  EXPECT_DOUBLE_EQ(sd, ForestRef()["summary"][1]);
}

TEST(RndForestScans, BreastCancerValidationLiesInScikitLearnsBand) {
  const QMap<QString, std::vector<double>> ref = ReadReference("rfcvd_ref.txt");
  // The const map returns the vector by value; the const reference keeps that temporary alive to
  // the end of the test.
  const std::vector<double> &y = ref["y"];
  ASSERT_EQ(y.size(), 569u);
  const std::vector<double> &settings = ref["settings"];
  const int trees = int(settings[0]), testSize = int(settings[2]);
  TRndForest f;
  ASSERT_EQ(f.ResizeTrnData(30, int(y.size())), 0);
  for (int c = 1; c <= 30; ++c) {
    // The keys are padded to two digits: x01 to x30.
    const std::vector<double> &x = ref[QStringLiteral("x%1").arg(c, 2, 10, QLatin1Char('0'))];
    ASSERT_EQ(x.size(), y.size()) << c;
    for (int r = 1; r <= int(y.size()); ++r) f.TrnDataX()->SetElem(c, r, x[size_t(r - 1)]);
  }
  for (int r = 1; r <= int(y.size()); ++r) f.SetTrnDataY(r, y[size_t(r - 1)]);
  f.SetIsClassifier(true);
  ASSERT_EQ(ForestTargetKind(f), rtkClassifier);
  std::vector<TRFCvdRun> runs;
  // Ten validations of one run, each on its own seed. The seed goes to the program-wide generator,
  // which supplies the test sets as hooks.TestSets is not set, and to the hooks.
  for (int seed = 1; seed <= 10; ++seed) {
    SetRandSeed(seed);
    TRFScanHooks hooks;
    hooks.Seed = uint64_t(seed);
    const TRFCrossValidation cvd =
        RunForestCrossValidation(f, true, settings[1], trees, testSize, 1, hooks);
    ASSERT_EQ(cvd.Runs.size(), 1u);
    runs.push_back(cvd.Runs[0]);
  }
  const char *const names[] = {"rms_band", "tprate_band", "fprate_band", "mcc_band"};
  for (int m = 1; m <= 4; ++m) {
    double mean = 0, sd = 0;
    CvdSummary(runs, m, mean, sd);
    // A band is a lower and an upper limit for the mean over the ten runs.
    const std::vector<double> &band = ref[QLatin1String(names[m - 1])];
    EXPECT_GE(mean, band[0]) << names[m - 1];
    EXPECT_LE(mean, band[1]) << names[m - 1];
  }
}

}  // namespace
