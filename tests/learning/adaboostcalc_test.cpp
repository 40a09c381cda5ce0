// The AdaBoost calculation without Python: the input check, the arrays for Python, the results
// of scikit-learn's fitted values on the wine data against numpy and roc_auc_score
// (data/gen_adaboost.py), and the scans with a stand-in fit: their steps from a Python
// transcription, repetitions, abort after the running fit and a failing fit.
#include "learning/adaboostcalc.h"

#include "datatable/datatable.h"
#include "tests/regression/regressionfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The file is parsed once, at the first call, and shared by the tests after that. The map is
// const, so looking up an unknown key gives an empty vector and no error; a misspelt key shows up
// only as a failed size or value comparison.
const QMap<QString, std::vector<double>> &Ref() {
  static const QMap<QString, std::vector<double>> ref = ReadReference("adaboost_wine.txt");
  return ref;
}

constexpr int Alcohol = 1;

// One table serves all callers, so tests may only read it; those that change cell states fill a
// table of their own. The load runs once, but its success is checked at every call, so each test
// using a failed load reports it.
TDataTable &Wine() {
  static TDataTable table;
  static const bool loaded = LoadWineWithCultivarOne(table);
  EXPECT_TRUE(loaded);
  return table;
}

// A fit that answers with Values (or fails with Error) and records its parameters.
struct TStandInFit {
  TDoubleArray Values;
  QString Error{};
  int FailAt = 0;  // the call (from 1) that fails
  std::vector<TAdaBoostParams> Calls{};
  std::function<void()> During{};
  // The returned function holds a pointer to this object, so the object must outlive every use of
  // it and must not be moved in between.
  TAdaBoostFit Fit() {
    return [this](int Trees, int Depth, const TDouble2DArray &, double Rate, const TDouble2DArray &,
                  TDouble2DArray &ResMat, QString &Msg) {
      // The call is recorded before During runs and before FailAt is compared, so both see a count
      // that includes the running call. FailAt = 0 therefore never matches, as the count is at
      // least 1 here.
      Calls.push_back({Trees, Depth, Rate});
      if (During) During();
      if (int(Calls.size()) == FailAt) {
        Msg = Error;
        return -1;
      }
      // The fitted values go back as the single row of a two-dimensional array, one value per data
      // row.
      ResMat = {Values};
      return 0;
    };
  }
};

TEST(AdaBoostInput, ChecksInTheirOrder) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}, {0, 1, 0, 1, 1}});
  struct TCase {
    const char *Name;
    std::vector<int> Descriptors;
    int Target;
    TAdaBoostCheck Check;
    bool Among;
  };
  // Five rows refuse four descriptors, and the repeated column 1 counts as one of the four. That
  // case also expects Among to be true, so the flag is set even when the check refuses the input.
  // A target among the descriptors is flagged but still passes as abcOK.
  const TCase cases[] = {
      {"no descriptor", {}, 3, abcNoDescriptor, false},
      {"too many for the rows", {1, 2, 3, 1}, 3, abcTooManyVars, true},
      {"no target", {1, 2}, 0, abcNoTarget, false},
      {"target among them", {1, 3}, 3, abcOK, true},
      {"fine", {1, 2}, 3, abcOK, false},
  };
  for (const TCase &c : cases) {
    const TAdaBoostInput in = CheckAdaBoostInput(t, c.Descriptors, c.Target);
    EXPECT_EQ(in.Check, c.Check) << c.Name;
    EXPECT_EQ(in.TargetAmongDescriptors, c.Among) << c.Name;
  }
  // An empty cell of a descriptor or the target is refused by name, also where all of the row's
  // cells are empty; a descriptor that is not a number where the target is one does not fit.
  t.SetCellState(2, 4, csEmpty);
  // Cell states are addressed by column, then row, while the message parameters name the row
  // first. With one of the five cells of column 2 empty, the smallest cell count is 4.
  TAdaBoostInput in = CheckAdaBoostInput(t, {1, 2}, 3);
  EXPECT_EQ(in.Check, abcEmptyCell);
  EXPECT_EQ(in.EmptyCell.Params, (QStringList{t.RowName(4), t.ColName(2)}));
  EXPECT_EQ(in.numcellsmin, 4);
  t.SetCellState(3, 4, csEmpty);
  // Now all three cells of row 4 are empty, and the cell reported moves from column 2 to column 1,
  // the first descriptor.
  t.SetCellState(1, 4, csEmpty);
  in = CheckAdaBoostInput(t, {1, 2}, 3);
  EXPECT_EQ(in.Check, abcEmptyCell);
  EXPECT_EQ(in.EmptyCell.Params, (QStringList{t.RowName(4), t.ColName(1)}));
  // State 0 clears the empty mark in columns 1 and 3, which leaves row 4 with a missing number in
  // column 2 alone. Once the other two columns lack it as well, the columns agree again and the
  // check passes.
  for (int c = 1; c <= 3; ++c) t.SetCellState(c, 4, c == 2 ? csNaN : 0);
  EXPECT_EQ(CheckAdaBoostInput(t, {1, 2}, 3).Check, abcNonEqualRows);
  t.SetCellState(3, 4, csNaN);
  t.SetCellState(1, 4, csNaN);
  EXPECT_EQ(CheckAdaBoostInput(t, {1, 2}, 3).Check, abcOK);
}

TEST(AdaBoostInput, PythonGetsEveryRowByVariable) {
  TDataTable t;
  FillTable(t, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  t.SetCellState(3, 2, csNaN);
  // The variables come out in the order chosen, column 3 before column 1, not in table order. The
  // cell marked csNaN does not drop its row: the stored 8 is still handed over, and the row count
  // stays 3.
  TAdaBoostInput in = CheckAdaBoostInput(t, {3, 1}, 2);
  const TAdaBoostData d = AdaBoostData(t, in);
  ASSERT_EQ(d.X.size(), 2u);
  EXPECT_EQ(d.X[0], (TDoubleArray{7, 8, 9}));
  EXPECT_EQ(d.X[1], (TDoubleArray{1, 2, 3}));
  EXPECT_EQ(d.Y, (TDouble2DArray{{4, 5, 6}}));
  EXPECT_EQ(d.Rows(), 3);
}

// The order of S is fixed by the reference file, and other tests index into it: 1 is SSE and 10
// the standard deviation of the residuals. A new statistic has to be added to the file, to got and
// to names at the same position.
void ExpectStatistics(const TAdaBoostResults &R, const std::vector<double> &S) {
  ASSERT_EQ(S.size(), 11u);
  const double got[] = {R.RXY,
                        R.SSE,
                        R.SSR,
                        R.SST,
                        R.MSE,
                        R.MSR,
                        R.FStatistic,
                        R.MinResid,
                        R.MaxResid,
                        R.Stats.MeanDiff(),
                        R.Stats.StdDevDiff()};
  const char *names[] = {"r", "SSE", "SSR", "SST", "MSE", "MSR", "F", "min", "max", "mean", "sd"};
  // The tolerance is relative above 1 and absolute below it: a reference of 250 allows 2.5e-9, one
  // of 0.01 allows 1e-11.
  for (size_t k = 0; k < S.size(); ++k)
    EXPECT_NEAR(got[k], S[k], 1e-11 * std::max(1.0, std::fabs(S[k]))) << names[k];
}

TEST(AdaBoostResults, FittedValuesOfScikitLearnGiveNumpysStatistics) {
  struct TCase {
    const char *Fit, *Stats;
    std::vector<int> Descriptors;
    int Target;
    bool Classification;
  };
  for (const TCase &c : {TCase{"class_fit", "class_stats", {1, 2}, WineCultivarOne, true},
                         TCase{"reg_fit", "reg_stats", {2, 7, 10, 13}, Alcohol, false}}) {
    const TAdaBoostInput in = CheckAdaBoostInput(Wine(), c.Descriptors, c.Target);
    ASSERT_EQ(in.Check, abcOK);
    const TAdaBoostData d = AdaBoostData(Wine(), in);
    TStandInFit fit{Ref()[c.Fit]};
    TAdaBoostResults r;
    QString error;
    ASSERT_TRUE(CalculateAdaBoost(r, fit.Fit(), d, {}, in.NrSelcol(), c.Classification, error));
    EXPECT_TRUE(r.AdaboostValid);
    EXPECT_EQ(r.EstY, Ref()[c.Fit]);
    // The regression degrees of freedom equal the number of descriptors and the total is the full
    // row count, with nothing taken off for a mean: two descriptors leave 176 for the residuals,
    // four leave 174.
    EXPECT_EQ(r.dfreg, in.NrSelcol());
    EXPECT_EQ(r.dftotal, 178);
    EXPECT_EQ(r.dfres, 178 - in.NrSelcol());
    ExpectStatistics(r, Ref()[c.Stats]);
    if (c.Classification) {
      EXPECT_NEAR(r.AUC, Ref()["class_auc"][0], 1e-12);
      EXPECT_EQ(r.DichoV1, 0);
      EXPECT_EQ(r.DichoV2, 1);
      EXPECT_EQ(r.OptThresh, r.ThreshMMC);
      EXPECT_GT(r.ROCCoords.size(), 1u);
    }
  }
}

TEST(AdaBoostResults, FailedFitKeepsThePreviousResults) {
  const TAdaBoostInput in = CheckAdaBoostInput(Wine(), {1, 2}, WineCultivarOne);
  const TAdaBoostData d = AdaBoostData(Wine(), in);
  TAdaBoostResults r;
  QString error;
  TStandInFit good{Ref()["class_fit"]};
  ASSERT_TRUE(CalculateAdaBoost(r, good.Fit(), d, {}, 2, true, error));
  const double auc = r.AUC;
  // The members are filled in order: no values, the error text, and FailAt = 1, so the very first
  // call fails.
  TStandInFit bad{{}, QStringLiteral("ModuleNotFoundError: No module named 'sklearn'"), 1};
  EXPECT_FALSE(CalculateAdaBoost(r, bad.Fit(), d, {7, 3, 0.5}, 2, true, error));
  EXPECT_EQ(error, bad.Error);
  EXPECT_EQ(r.AUC, auc);
  EXPECT_EQ(r.EstY, Ref()["class_fit"]);
  ASSERT_EQ(bad.Calls.size(), 1u);
  EXPECT_EQ(bad.Calls[0].NTrees, 7);
  EXPECT_EQ(bad.Calls[0].TreeDepth, 3);
  // A result of the wrong length is a failure too.
  TStandInFit shortFit{{1, 0}};
  // This fit reports success, so the refusal comes from comparing the number of values with the
  // number of rows after the call.
  EXPECT_FALSE(CalculateAdaBoost(r, shortFit.Fit(), d, {}, 2, true, error));
  EXPECT_EQ(error, QStringLiteral("the fit gave back 2 values for 178 rows"));
}

TEST(AdaBoostScans, StepsFollowTheirPythonTranscription) {
  EXPECT_EQ(LearningRateScanSteps(), Ref()["lrates"]);
  const std::vector<int> trees = TreeScanCounts();
  EXPECT_EQ(std::vector<double>(trees.begin(), trees.end()), Ref()["trees"]);
  // The counts end at 498 and the following one would be 504. A complete scan reports that
  // following count as the position it reached.
  EXPECT_EQ(trees.size(), 106u);
  EXPECT_EQ(trees.back(), 498);
  EXPECT_EQ(NextTreeCount(498), 504);
}

class AdaBoostScan : public ::testing::Test {
 protected:
  void SetUp() override {
    const TAdaBoostInput in = CheckAdaBoostInput(Wine(), {2, 7, 10, 13}, Alcohol);
    Data = AdaBoostData(Wine(), in);
    Fit.Values = Ref()["reg_fit"];
    // Reps and Abort are read through the fixture at each call, not copied, so a test can change
    // them from During while a scan is running.
    Hooks.Repetitions = [this] { return Reps; };
    Hooks.Aborted = [this] { return Abort; };
    Hooks.OnPoint = [this](double X, double Y) { Points.push_back({X, Y}); };
    Hooks.OnStepDone = [this](int Step) { Steps.push_back(Step); };
  }
  TAdaBoostData Data;
  TStandInFit Fit;
  TAdaBoostScanHooks Hooks;
  TAdaBoostResults R;
  int Reps = 2;
  bool Abort = false;
  std::vector<std::pair<double, double>> Points;
  std::vector<int> Steps;
};

TEST_F(AdaBoostScan, CompleteLearningRateScanFitsEveryRateWithTheWindowsTreesAndDepth) {
  const TAdaBoostScanOutcome out =
      RunLearningRateScan(R, Fit.Fit(), Data, {40, 3, 1.0}, false, Hooks);
  EXPECT_FALSE(out.Failed);
  EXPECT_EQ(out.Steps, 50);
  // The position reached lies one step beyond the last rate fitted. Fit 99, counted from 0, is the
  // second repetition of step 49, hence the index into the rates below.
  EXPECT_NEAR(out.XReached, 5.1, 1e-9);
  ASSERT_EQ(Fit.Calls.size(), 100u);
  EXPECT_EQ(Fit.Calls[0].NTrees, 40);
  EXPECT_EQ(Fit.Calls[0].TreeDepth, 3);
  EXPECT_EQ(Fit.Calls[99].LearnRate, Ref()["lrates"][49]);
  ASSERT_EQ(Points.size(), 100u);
  // The regression's point: the standard deviation of the residuals.
  EXPECT_NEAR(Points[0].second, Ref()["reg_stats"][10], 1e-12);
  EXPECT_EQ(Steps.size(), 50u);
  // The last fit's residuals stay; the valid flag and the fit statistics are not the scan's.
  EXPECT_EQ(R.EstY, Ref()["reg_fit"]);
  // The scan received fresh results, so a false flag and a zero SSE show that it wrote neither.
  EXPECT_FALSE(R.AdaboostValid);
  EXPECT_EQ(R.SSE, 0);
}

TEST_F(AdaBoostScan, TreeScanPlotsTheAUCOfAClassification) {
  const TAdaBoostInput in = CheckAdaBoostInput(Wine(), {1, 2}, WineCultivarOne);
  Data = AdaBoostData(Wine(), in);
  Fit.Values = Ref()["class_fit"];
  Reps = 1;
  const TAdaBoostScanOutcome out = RunTreeScan(R, Fit.Fit(), Data, {50, 2, 0.7}, true, Hooks);
  EXPECT_EQ(out.Steps, 106);
  // The scan ends one step past its last point, 504 against 498. The 50 trees passed in are
  // replaced by each step's count, whereas the rate of 0.7 reaches every fit.
  EXPECT_EQ(out.XReached, 504);
  ASSERT_EQ(Fit.Calls.size(), 106u);
  EXPECT_EQ(Fit.Calls[13].NTrees, 20);
  EXPECT_EQ(Fit.Calls[13].LearnRate, 0.7);
  EXPECT_NEAR(Points.back().second, Ref()["class_auc"][0], 1e-12);
  EXPECT_EQ(Points.back().first, 498);
}

TEST_F(AdaBoostScan, AbortEndsAfterTheRunningFitAndRepetitionsAreReadAgain) {
  Reps = 3;
  Fit.During = [this] {
    if (Fit.Calls.size() == 1) Reps = 2;  // read again before the next repetition
    if (Fit.Calls.size() == 3) Abort = true;
  };
  const TAdaBoostScanOutcome out =
      RunLearningRateScan(R, Fit.Fit(), Data, {50, 2, 1.0}, false, Hooks);
  // Step 1 makes two fits; the abort during the first fit of step 2 keeps that fit's point and
  // leaves out its second repetition.
  EXPECT_EQ(Fit.Calls.size(), 3u);
  EXPECT_EQ(Points.size(), 3u);
  EXPECT_EQ(out.Steps, 2);
  // Two steps were begun, with the rates at index 0 and 1, so an aborted scan reports the next
  // rate, index 2, just as a complete one does.
  EXPECT_EQ(out.XReached, Ref()["lrates"][2]);
  EXPECT_FALSE(out.Failed);
}

TEST_F(AdaBoostScan, FailingFitStopsTheScanWithPythonsMessage) {
  Fit.FailAt = 3;
  Fit.Error = QStringLiteral("ValueError: Input contains NaN");
  const TAdaBoostScanOutcome out = RunTreeScan(R, Fit.Fit(), Data, {50, 2, 1.0}, false, Hooks);
  EXPECT_TRUE(out.Failed);
  EXPECT_EQ(out.Error, Fit.Error);
  EXPECT_EQ(Fit.Calls.size(), 3u);
  EXPECT_EQ(Points.size(), 2u);
  // With two repetitions, the third fit is the first of step 2. That step counts as begun but is
  // never reported as done and adds no point. Unlike after an abort, the position stays at the
  // failing step's own tree count, 2.
  EXPECT_EQ(out.Steps, 2);
  EXPECT_EQ(out.XReached, 2);
  EXPECT_EQ(Steps, (std::vector<int>{1}));
}

TEST(AdaBoostResults, ResidualDeviationWithoutDegreesOfFreedomIsZero) {
  TAdaBoostResults r;
  r.SSE = 8;
  EXPECT_EQ(AdaBoostResidualDeviation(r, 5, 5, 0), 0);
  // An SSE of 8 over 6 - 4 = 2 degrees of freedom gives sqrt(4) = 2; with 5 - 5 = 0 the function
  // returns 0 instead of dividing.
  EXPECT_EQ(AdaBoostResidualDeviation(r, 6, 4, 0), 2);
}

}  // namespace
