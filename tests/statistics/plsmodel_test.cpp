// TPLSModel: model, prediction, discriminant thresholds, cross validation and accessors.
#include "statistics/plsmodel.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "modelsfixture.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

void LoadReference(TPLSModel &m) {
  BlockToMatrix(ModelsBlock("simpls_x"), *m.XMat());
  BlockToMatrix(ModelsBlock("simpls_y"), *m.YMat());
}

// Two classes along the first of three predictors; the indicator is 1 for the second class.
void LoadClasses(TPLSModel &m) {
  // A fixed seed keeps the classes, and with them the bounds on thresholds and rates, the same in
  // every run.
  SetRandSeed(11);
  const int n = 40;
  m.XMat()->Resize(3, n);
  m.YMat()->Resize(1, n);
  m.XMat()->FillRandomGauss(0, 1);
  for (int r = 1; r <= n; ++r) {
    const bool second = r > n / 2;
    // Objects 21 to 40 move by three standard deviations along predictor 1; the other two
    // predictors stay pure noise.
    m.XMat()->SetVal(1, r, m.XMat()->GetVal(1, r) + (second ? 3 : 0));
    m.YMat()->SetVal(1, r, second ? 1 : 0);
  }
}

TEST(TPLSModel, ModelMatchesSimplsAndPredicts) {
  TPLSModel m;
  EXPECT_EQ(m.Factors(), 3);
  LoadReference(m);
  m.CalculateModel();
  const TDouble2DArray ref = ModelsBlock("simpls_center_3");
  // Seven rows per response: six coefficients and the constant.
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 7; ++r) EXPECT_NEAR(m.RegCoeff()->Mat[c][r], ref[c][r], 1e-9);
  EXPECT_EQ(m.ClassifThreshold()->NrOfElem(), 2);
  // Without the discriminant flag the thresholds are sized to the responses but stay at zero.
  EXPECT_EQ(m.ClassifThreshold()->GetVal(1), 0.0);
  TMatrix yhat;
  m.Predict(m.XMat(), &yhat);
  ASSERT_EQ(yhat.NrOfColumns(), 2);
  ASSERT_EQ(yhat.NrOfRows(), 30);
  TDoubleArray row(6), one;
  // Mat counts from 0, so this is object 5, whose prediction must agree with row 4 of the matrix
  // form.
  for (int k = 0; k < 6; ++k) row[k] = m.XMat()->Mat[k][4];
  m.Predict(row, one);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_NEAR(one[1], yhat.Mat[1][4], 1e-12);
  m.SetScalingMode(scmStandardize);
  m.CalculateModel();
  EXPECT_NEAR(m.RegCoeff()->Mat[0][2], ModelsBlock("simpls_std_3")[0][2], 1e-9);
  // One factor more than the six predictors allow: the setter accepts it, and the calculation
  // raises.
  m.SetFactors(7);
  EXPECT_EQ(m.MaxFactors(), 6);
  EXPECT_THROW(m.CalculateModel(), EQKTMath2Error);
}

TEST(TPLSModel, PredictUsesTheLastRowAsConstant) {
  TPLSModel m;
  m.RegCoeff()->Resize(1, 3);
  // 2 * 3 - 1 * 4 + 10 = 12.
  m.RegCoeff()->Mat[0] = {2.0, -1.0, 10.0};
  TMatrix x;
  x.Resize(2, 1);
  x.Mat = {{3.0}, {4.0}};
  TMatrix yhat;
  m.Predict(&x, &yhat);
  EXPECT_EQ(yhat.GetVal(1, 1), 12.0);
}

TEST(TPLSModel, DiscriminantThresholdAndCrossValidation) {
  TPLSModel m;
  LoadClasses(m);
  m.SetIsDiscriminantModel(true);
  m.SetFactors(2);
  m.CalculateModel();
  const double t = m.ClassifThreshold()->GetVal(1);
  // The indicator is 0 or 1, so a useful threshold lies well between the two.
  EXPECT_GT(t, 0.1);
  EXPECT_LT(t, 0.9);
  int progress = 0;
  m.OnPercentDone = [&](QObject *, int) { ++progress; };
  const double rmsep = m.CrossValidateModel(5);
  EXPECT_GT(rmsep, 0.0);
  EXPECT_LT(rmsep, 0.5);
  EXPECT_EQ(m.CvdRmsEP()->GetVal(1), rmsep);
  EXPECT_GT(m.CvdTPRate()->GetVal(1), 0.8);
  EXPECT_LT(m.CvdFPRate()->GetVal(1), 0.2);
  EXPECT_GT(m.CvdMCC()->GetVal(1), 0.6);
  EXPECT_GT(progress, 40);
}

// The threshold of a training pass equals that of a model built on those objects alone, so the
// left-out object never shapes it.
TEST(TPLSModel, CrossValidationThresholdsComeFromTrainingObjects) {
  TPLSModel m;
  LoadClasses(m);
  m.SetIsDiscriminantModel(true);
  m.SetFactors(2);
  const int n = m.XMat()->NrOfRows();
  std::vector<double> allowed;
  for (int out = 1; out <= n; ++out) {
    TPLSModel part;
    part.SetIsDiscriminantModel(true);
    part.SetFactors(2);
    part.XMat()->Resize(3, n - 1);
    part.YMat()->Resize(1, n - 1);
    // r walks through all objects and k through the rows of the smaller model; k stays put when
    // the left-out object is skipped.
    for (int r = 1, k = 1; r <= n; ++r) {
      if (r == out) continue;
      for (int c = 1; c <= 3; ++c) part.XMat()->SetVal(c, k, m.XMat()->GetVal(c, r));
      part.YMat()->SetVal(1, k++, m.YMat()->GetVal(1, r));
    }
    part.CalculateModel();
    allowed.push_back(part.ClassifThreshold()->GetVal(1));
  }
  int checked = 0;
  // The hook runs in the middle of the validation, so it sees the threshold m holds for the
  // current pass. That value must match one of the 40 models built above.
  m.OnPercentDone = [&](QObject *, int) {
    const double t = m.ClassifThreshold()->GetVal(1);
    EXPECT_TRUE(std::any_of(allowed.begin(), allowed.end(), [t](double a) {
      return std::fabs(a - t) < 1e-12;
    })) << t;
    ++checked;
  };
  EXPECT_GT(m.CrossValidateModel(1), 0.0);
  // Two progress calls per left-out object, 80 in all; the count also proves that the hook's
  // checks ran.
  EXPECT_EQ(checked, 2 * n);
}

TEST(TPLSModel, FailingCrossValidationLeavesMinusOne) {
  TPLSModel m;
  LoadReference(m);
  // More factors than the data allow make CalculateModel raise, but cross validation answers -1
  // and fills all four result vectors with -1, one element per response.
  m.SetFactors(40);
  EXPECT_EQ(m.CrossValidateModel(3), -1.0);
  for (TVector *v : {m.CvdRmsEP(), m.CvdMCC(), m.CvdFPRate(), m.CvdTPRate()}) {
    EXPECT_EQ(v->NrOfElem(), 2);
    EXPECT_EQ(v->GetVal(1), -1.0);
    EXPECT_EQ(v->GetVal(2), -1.0);
  }
  bool asked = false;
  m.SetFactors(2);
  // The factor count is valid now, so the -1 below comes from the abort request alone.
  m.OnCheckCVDAbort = [&](QObject *, bool &abort) { asked = abort = true; };
  EXPECT_EQ(m.CrossValidateModel(3), -1.0);
  EXPECT_TRUE(asked);
}

TEST(TPLSModel, ObjectArraysFollowXMat) {
  TPLSModel m;
  m.SetFactors(-2);
  EXPECT_EQ(m.Factors(), 0);
  m.XMat()->Resize(4, 6);
  m.SetObjName(6, "last");
  // There are six objects, so index 7 is ignored on writing and reads back as an empty name.
  m.SetObjName(7, "outside");
  EXPECT_EQ(m.NameObj(6), "last");
  EXPECT_EQ(m.NameObj(7), "");
  m.SetPredName(4, QString(55, 'p'));
  EXPECT_EQ(m.NamePredictor(4).size(), 50);
  m.SetObjAttribs(3);
  m.SetObjTags(-4);
  EXPECT_EQ(m.ObjAttrib(6), 3);
  EXPECT_EQ(m.ObjTag(1), -4);
  m.SetObjTag(2, 9);
  EXPECT_EQ(m.GetObjTag(2), 9);
  // Growing to eight objects keeps the existing entries; the new ones start at 0 and do not take
  // over the 3 set for all objects before.
  m.XMat()->Resize(4, 8);
  EXPECT_EQ(m.ObjAttrib(8), 0);
  EXPECT_EQ(m.NameObj(6), "last");
  m.YMat()->Resize(3, 6);
  m.SetRespoName(3, "third");
  EXPECT_EQ(m.NameResponse(3), "third");
}

}  // namespace
