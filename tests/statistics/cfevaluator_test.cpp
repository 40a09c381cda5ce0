// TCFEvaluator: confusion matrix, metrics and ROC against sklearn and hand-worked cases.
#include "statistics/cfevaluator.h"
#include "matrix/matrix.h"
#include "modelsfixture.h"
#include "statistics/svd.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Column numbers passed to the evaluator count from 1. Assigning Mat replaces both columns at
// once, so truth and est must have the length given to Resize.
void Load(TCFEvaluator &ev, const TDoubleArray &truth, const TDoubleArray &est) {
  TMatrix m;
  m.Resize(2, static_cast<int>(truth.size()));
  m.Mat = {truth, est};
  ev.CopyTrueFromMatrix(1, &m);
  ev.CopyEstFromMatrix(2, &m);
}

// The counts start at -1, which no real count can be, so a value that was not filled in shows up
// in a comparison.
struct TCounts {
  int tp = -1, fp = -1, tn = -1, fn = -1;
  double t = 0;
};

// The confusion matrix at thresh.
TCounts CountsAt(TCFEvaluator &ev, double thresh) {
  TCounts c;
  EXPECT_EQ(ev.CalcConfusionMatrix(thresh), 0);
  EXPECT_EQ(ev.GetConfMatValues(c.tp, c.fp, c.tn, c.fn, c.t), 0);
  return c;
}

// Collects the outputs of one OptimizeThresholds call. The thresholds start at -9, far from the
// estimates used here, so an output left unset fails the checks.
struct TRoc {
  TDouble2DArray coords;
  int best = -1;
  double auc = 0, tMcc = -9, tAcc = -9, tInf = -9;
  int Run(TCFEvaluator &ev) { return ev.OptimizeThresholds(coords, best, auc, tMcc, tAcc, tInf); }
};

TEST(TCFEvaluator, SeparableClasses) {
  TCFEvaluator ev;
  Load(ev, {0, 0, 1, 1}, {0.1, 0.2, 0.8, 0.9});
  const TCounts c = CountsAt(ev, 0.5);
  EXPECT_EQ(c.tp, 2);
  EXPECT_EQ(c.tn, 2);
  EXPECT_EQ(c.fp + c.fn, 0);
  EXPECT_EQ(c.t, 0.5);
  EXPECT_EQ(ev.Accuracy(), 1.0);
  EXPECT_EQ(ev.MatthewsCorr(), 1.0);
  // With perfect agreement the mutual information equals each entropy, ln 2 for two balanced
  // classes. The expected ratio keeps the 1e-15 in the divisor, so it lies just below 1.
  EXPECT_NEAR(ev.UncertCoeff(), 2 * std::log(2.0) / (2 * std::log(2.0) + 1e-15), 1e-15);
  EXPECT_EQ(ev.Informedness(), 1.0);
  EXPECT_EQ(ev.FpRate(), 0.0);

  TRoc roc;
  ASSERT_EQ(roc.Run(ev), 0);
  // The three vectors are false positive rate, true positive rate and threshold. At 0.9 one of two
  // positives is found, giving (0, 0.5); 0.8 gives (0, 1), which is the best point at index 1. The
  // final point (1, 1) appears twice.
  const TDouble2DArray expected = {{0, 0, 0.5, 1, 1}, {0.5, 1, 1, 1, 1}, {0.9, 0.8, 0.2, 0.1, 0.1}};
  EXPECT_EQ(roc.coords, expected);
  EXPECT_EQ(roc.auc, 1.0);
  EXPECT_EQ(roc.best, 1);
  // Accuracy is 1 on the whole plateau between the classes; its mean lies there.
  EXPECT_GT(roc.tAcc, 0.2);
  // The upper bound is inclusive because an estimate equal to the threshold counts as positive: a
  // cut at exactly 0.8 still separates the classes.
  EXPECT_LE(roc.tAcc, 0.8);
  EXPECT_GT(roc.tInf, 0.2);
  EXPECT_LE(roc.tMcc, 0.8);
}

TEST(TCFEvaluator, MatchesSklearnWithTiedEstimates) {
  const TDouble2DArray d = ModelsBlock("roc_data");
  const TDoubleArray ref = ModelsVector("roc_result");
  TCFEvaluator ev;
  Load(ev, d[0], d[1]);
  const TCounts c = CountsAt(ev, 0.5);
  // The reference vector holds the area first, then tp, fp, tn and fn, and the Matthews
  // coefficient last.
  EXPECT_EQ(c.tp, int(ref[1]));
  EXPECT_EQ(c.fp, int(ref[2]));
  EXPECT_EQ(c.tn, int(ref[3]));
  EXPECT_EQ(c.fn, int(ref[4]));
  EXPECT_NEAR(ev.MatthewsCorr(), ref[5], 1e-14);
  TRoc roc;
  ASSERT_EQ(roc.Run(ev), 0);
  EXPECT_NEAR(roc.auc, ref[0], 1e-14);

  // The curve does not depend on the order in which tied estimates arrive.
  TCFEvaluator reversed;
  Load(reversed, TDoubleArray(d[0].rbegin(), d[0].rend()),
       TDoubleArray(d[1].rbegin(), d[1].rend()));
  TRoc roc2;
  ASSERT_EQ(roc2.Run(reversed), 0);
  EXPECT_EQ(roc2.coords, roc.coords);
  EXPECT_EQ(roc2.auc, roc.auc);
}

TEST(TCFEvaluator, EstimateAtThresholdIsPositiveForBothClasses) {
  TCFEvaluator ev;
  Load(ev, {1, 2, 1, 2}, {0.5, 0.5, 0.2, 0.9});
  // The larger label, 2, is the positive class. Both estimates of 0.5 count as positive, one
  // rightly and one wrongly; 0.9 adds the second true positive and 0.2 is the true negative.
  const TCounts c = CountsAt(ev, 0.5);
  EXPECT_EQ(c.tp, 2);
  EXPECT_EQ(c.fp, 1);
  EXPECT_EQ(c.tn, 1);
  EXPECT_EQ(c.fn, 0);
  EXPECT_EQ(ev.DichoV1(), 1.0);
  EXPECT_EQ(ev.DichoV2(), 2.0);
  // A fully tied pair of classes is half of a step.
  TCFEvaluator tied;
  Load(tied, {0, 1}, {0.3, 0.3});
  TRoc roc;
  ASSERT_EQ(roc.Run(tied), 0);
  EXPECT_EQ(roc.auc, 0.5);
}

TEST(TCFEvaluator, ErrorCodes) {
  TCFEvaluator ev;
  TMatrix m;
  m.Resize(2, 4);
  // The truth column holds a single value, so there are no two classes to tell apart: that gives
  // -2, while a column number beyond the matrix gives -1.
  m.Mat = {{1, 1, 1, 1}, {0.1, 0.2, 0.3, 0.4}};
  EXPECT_EQ(ev.CopyTrueFromMatrix(3, &m), -1);
  EXPECT_EQ(ev.CopyTrueFromMatrix(1, &m), -2);
  ev.CopyEstFromMatrix(2, &m);
  EXPECT_EQ(ev.CalcConfusionMatrix(0.5), -2);
  for (double v :
       {ev.TpRate(), ev.Precision(), ev.NegPredVal(), ev.ThreatScore(), ev.UncertCoeff(),
        ev.F1Score(), ev.TnRate(), ev.FnRate(), ev.FpRate(), ev.MatthewsCorr(), ev.Accuracy()})
    EXPECT_EQ(v, -2.0);
  EXPECT_EQ(ev.Informedness(), -3.0);
  TRoc roc;
  EXPECT_EQ(roc.Run(ev), -1);

  // Usable data alone are not enough: until CalcConfusionMatrix has run, the metrics return
  // negative codes, and these differ from the ones for unusable truth data above.
  Load(ev, {0, 1, 0, 1}, {0.1, 0.2, 0.3, 0.4});
  EXPECT_EQ(ev.TpRate(), -1.0);
  EXPECT_EQ(ev.MatthewsCorr(), -3.0);
  EXPECT_EQ(ev.Informedness(), -2.0);
  int tp, fp, tn, fn;
  double t;
  EXPECT_EQ(ev.GetConfMatValues(tp, fp, tn, fn, t), -1);

  TMatrix longer;
  // Six estimates against four true values leave no common length, which NData reports as -1.
  // Setting the length to 4 settles it and keeps the true values.
  longer.Resize(1, 6);
  ev.CopyEstFromMatrix(1, &longer);
  EXPECT_EQ(ev.NData(), -1);
  EXPECT_EQ(ev.CalcConfusionMatrix(0.5), -1);
  EXPECT_EQ(roc.Run(ev), -3);
  ev.SetNData(4);
  EXPECT_EQ(ev.NData(), 4);
  EXPECT_EQ(ev.TrueData(2), 1.0);
  // An index beyond the data reads as 0.
  EXPECT_EQ(ev.EstimData(9), 0.0);
}

TEST(TCFEvaluator, ActualDichoValues) {
  TCFEvaluator ev;
  double v1 = 9, v2 = 9;
  EXPECT_FALSE(ev.GetActualDichoValues(v1, v2));
  ev.SetNData(3);
  // This writes 3, 2, 1, which are three distinct values and so not a two-class column. Changing
  // the second to 3 leaves 1 and 3, returned with the smaller one first.
  for (int i = 1; i <= 3; ++i) ev.SetTrueData(i, 4 - i);
  EXPECT_FALSE(ev.GetActualDichoValues(v1, v2));
  ev.SetTrueData(2, 3);
  EXPECT_TRUE(ev.GetActualDichoValues(v1, v2));
  EXPECT_EQ(v1, 1.0);
  EXPECT_EQ(v2, 3.0);
}

// A least-squares discriminant of breast_cancer (data/rf_breast_cancer.csv): its thresholds are
// the best of every cut, as a brute-force scan finds them (data/gen_thresholds.py, sklearn's
// accuracy and Matthews coefficient). A grid of 1 % steps gave 0.5889, accuracy 0.9789 and MCC
// 0.9549.
TEST(TCFEvaluator, ThresholdsAreTheBestOfEveryCut) {
  QFile f(VareloTestData() + QStringLiteral("/rf_breast_cancer.csv"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  f.readLine();
  // The design has 30 feature columns and a constant column of ones for the intercept. The last
  // field of each line is the class label.
  TDouble2DArray design(31);
  TDoubleArray y;
  while (!f.atEnd()) {
    const QList<QByteArray> values = f.readLine().trimmed().split(',');
    if (values.size() != 31) continue;
    for (int c = 0; c < 30; ++c) design[size_t(c)].push_back(values[c].toDouble());
    design[30].push_back(1.0);
    y.push_back(values[30].toDouble());
  }
  ASSERT_EQ(y.size(), 569u);
  // The prediction below uses this copy, so it does not depend on what MultiLinReg does with the
  // matrix it is given.
  const TDouble2DArray x = design;
  TDoubleArray b;
  bool nearSingular = false;
  ASSERT_TRUE(MultiLinReg(design, y, b, nullptr, nearSingular));
  TDoubleArray est(y.size(), 0.0);
  for (size_t i = 0; i < y.size(); ++i)
    for (size_t c = 0; c < x.size(); ++c) est[i] += b[c] * x[c][i];
  TCFEvaluator ev;
  Load(ev, y, est);
  TRoc roc;
  ASSERT_EQ(roc.Run(ev), 0);
  // The pointer to member lets one loop check all three thresholds. An accuracy of 0.98067 means
  // 558 of 569 cases right; the third cut reaches the same number with a slightly different
  // Matthews coefficient.
  const struct {
    double TRoc::*threshold;
    double t, accuracy, mcc;
  } cases[] = {{&TRoc::tMcc, 0.5899150030844755, 0.9806678383128296, 0.9586224093610367},
               {&TRoc::tAcc, 0.5899150030844755, 0.9806678383128296, 0.9586224093610367},
               {&TRoc::tInf, 0.6158479905975962, 0.9806678383128296, 0.9586175792052772}};
  for (const auto &c : cases) {
    EXPECT_NEAR(roc.*c.threshold, c.t, 1e-9);
    // The metrics refer to the latest confusion matrix, so it has to be computed at this threshold
    // before they are read.
    CountsAt(ev, roc.*c.threshold);
    EXPECT_NEAR(ev.Accuracy(), c.accuracy, 1e-15);
    EXPECT_NEAR(ev.MatthewsCorr(), c.mcc, 1e-12);
  }
}

}  // namespace
