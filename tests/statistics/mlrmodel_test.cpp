// TMLRModel: fit, statistics, accessors and size checks.
#include "statistics/mlrmodel.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <gtest/gtest.h>

namespace {

// Fits a one-variable linear model to five points and compares coefficients, fit quality and
// prediction with values worked out by hand, then checks how sizes and names are limited. Data go
// in through the matrix and vector the model hands out after SetNumData, and CalculateModel must
// succeed before the results are read.
TEST(TMLRModel, FitsLineWithFStatistic) {
  TMLRModel m;
  EXPECT_EQ(m.InVarName(1), "V1");
  EXPECT_EQ(m.OutVarName(), "Target");
  m.SetNumData(5);
  EXPECT_EQ(m.XData()->NrOfRows(), 5);
  EXPECT_EQ(m.YData()->NrOfElem(), 5);
  const double xs[] = {1, 2, 4, 5, 8}, ys[] = {2, 3, 7, 8, 13};
  for (int r = 1; r <= 5; ++r) m.XData()->SetVal(1, r, xs[r - 1]), m.YData()->SetVal(r, ys[r - 1]);
  ASSERT_EQ(m.CalculateModel(), 0);
  EXPECT_NEAR(m.RegCoeffs(0), 0.2, 1e-12);
  EXPECT_NEAR(m.RegCoeffs(1), 1.6, 1e-12);
  // An index past the last coefficient reads as 0.
  EXPECT_EQ(m.RegCoeffs(2), 0.0);
  // Residuals 0.2, -0.4, 0.4, -0.2, 0: SSE 0.4, SST 77.2, SSR 76.8; F = SSR / (SSE / 3).
  EXPECT_NEAR(m.FitR2(), 76.8 / 77.2, 1e-12);
  EXPECT_NEAR(m.FStat(), 76.8 / (0.4 / 3), 1e-8);
  TVector sensor;
  sensor.Resize(1);
  sensor.SetVal(1, 10);
  // 0.2 + 1.6 * 10 = 16.2.
  EXPECT_NEAR(m.ApplyModel(&sensor), 16.2, 1e-12);
}

TEST(TMLRModel, SizesNamesAndFiles) {
  TMLRModel m;
  m.SetNumData(-3);
  EXPECT_EQ(m.NumData(), 0);
  m.SetNumData(4);
  // Four rows of x now face three targets, so the fit is refused.
  m.YData()->Resize(3);
  EXPECT_EQ(m.CalculateModel(), -1);
  m.SetInVarName(1, QString(60, 'x'));
  EXPECT_EQ(m.InVarName(1).size(), 50);
  m.SetInVarName(2, "ignored");
  EXPECT_EQ(m.InVarName(2), "");
  EXPECT_EQ(m.InVarName(0), "");
  EXPECT_FALSE(m.StoreModel("/tmp/none.mlr"));
  EXPECT_FALSE(m.LoadModel("/tmp/none.mlr"));
}

}  // namespace
