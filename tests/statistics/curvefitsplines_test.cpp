// TCurveFit splines against scipy: natural and clamped cubic splines, Reinsch's smoothing spline.
#include "statistics/curvefit.h"

#include "curvefitfixture.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Only EQKTMath2Error is caught, so an exception of another type leaves the helper and fails the
// calling test through gtest. ADD_FAILURE covers the case where the call returns normally.
void ExpectMessage(const std::function<void()> &call, const QString &message) {
  try {
    call();
    ADD_FAILURE() << "no exception";
  } catch (const EQKTMath2Error &e) {
    EXPECT_EQ(e.Message(), message);
  }
}

// The spline points entered in reverse order: the spline sorts them.
void EnterSplinePoints(TCurveFit &f) {
  // Both arrays are reversed alike, so each x keeps its own y.
  TDoubleArray x = CurveFitRef("spl_x"), y = CurveFitRef("spl_y");
  std::reverse(x.begin(), x.end());
  std::reverse(y.begin(), y.end());
  EnterPairs(f, x, y);
}

TEST(CurveFitCubicSpline, NaturalThenClampedEndsAgainstScipy) {
  TCurveFit f;
  EnterSplinePoints(f);
  EXPECT_TRUE(f.SplineNatural1());
  EXPECT_TRUE(f.SplineNaturalN());
  const TDoubleArray at = CurveFitRef("spl_at"), natural = CurveFitRef("spl_natural"),
                     clamped = CurveFitRef("spl_clamped");
  for (size_t i = 0; i < at.size(); ++i)
    EXPECT_NEAR(f.CubicSpline(at[i]), natural[i], 1e-13) << at[i];
  // The same object has just been evaluated with natural ends, so this also checks that changed
  // end conditions take effect without entering the points again.
  f.SetSplineNatural1(false);
  f.SetSplineNaturalN(false);
  f.SetSplineDerivY1(0.5);
  f.SetSplineDerivYN(-1.0);
  for (size_t i = 0; i < at.size(); ++i)
    EXPECT_NEAR(f.CubicSpline(at[i]), clamped[i], 1e-13) << at[i];
  // A point entered after evaluations must take part in the next one, so the value at 7.2 has to
  // differ from the last clamped reference.
  f.EnterStatValue(7.5, 0);
  EXPECT_NE(f.CubicSpline(7.2), clamped.back());
}

TEST(CurveFitCubicSpline, CollinearPointsGiveTheLine) {
  TCurveFit f;
  // The points (2, 5), (0, 1), (1, 3) lie on y = 1 + 2x. The arguments -1 and 3 fall outside them,
  // so the line must also continue beyond the ends: 7 at x = 3.
  EnterPairs(f, {2, 0, 1}, {5, 1, 3});
  for (const double x : {-1.0, 0.5, 1.5, 3.0}) EXPECT_NEAR(f.CubicSpline(x), 1 + 2 * x, 1e-14);
}

TEST(CurveFitCubicSpline, RefusesRepeatedXAndTooFewPoints) {
  TCurveFit f;
  f.EnterStatValue(1, 1);
  ExpectMessage([&] { f.CubicSpline(1); }, QStringLiteral("CubicSpline: not enough data points"));
  // These pairs join the point (1, 1) already there, giving (1, 1), (2, 0), (1, 4) with x = 1
  // twice.
  EnterPairs(f, {2, 1}, {0, 4});
  ExpectMessage([&] { f.CubicSpline(1); },
                QStringLiteral("CubicSpline: two or more x-values are identical"));
  // The index counts from 1: dropping the third point leaves (1, 1) and (2, 0), whose line gives
  // 0.5 at 1.5. The earlier refusals must not keep the object from working.
  f.RemoveStatValue(3);
  EXPECT_NEAR(f.CubicSpline(1.5), 0.5, 1e-15);
}

TEST(CurveFitSmoothingSpline, MatchesThePenalisedSplineOfTheSameResidual) {
  TCurveFit f;
  EnterSplinePoints(f);
  EXPECT_EQ(f.SplineSmoothingFactor(), 0.5);
  f.SetSplineSmoothingFactor(CurveFitRef("smooth_factor")[0]);
  const TDoubleArray at = CurveFitRef("smooth_at"), values = CurveFitRef("smooth_values");
  double q = 0;
  bool valid = false;
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_NEAR(f.SmoothedSpline(at[i], q, valid), values[i], 1e-7) << at[i];
    EXPECT_TRUE(valid);
  }
  // q holds what the last call of the loop stored, since every call gets the same variable.
  EXPECT_NEAR(q, CurveFitRef("smooth_fitqual")[0], 1e-7);
  // Smoothing must leave the regression model as it was.
  EXPECT_EQ(f.RegModel(), rmLinear);
  // Outside the range of the points the result is 0 with valid false. As 0 can also be a proper
  // value, callers have to look at valid.
  EXPECT_EQ(f.SmoothedSpline(-0.5, q, valid), 0);
  EXPECT_FALSE(valid);
  EXPECT_EQ(f.SmoothedSpline(6.7, q, valid), 0);
  EXPECT_FALSE(valid);
}

TEST(CurveFitSmoothingSpline, FactorZeroInterpolatesAndOneSmoothsMore) {
  TCurveFit f;
  EnterSplinePoints(f);
  f.SetSplineSmoothingFactor(0);
  const TDoubleArray x = CurveFitRef("spl_x"), y = CurveFitRef("spl_y");
  double q;
  bool valid;
  // With factor 0 the curve passes through every point, so the quality of fit q comes out as 1.
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(f.SmoothedSpline(x[i], q, valid), y[i], 1e-12);
  EXPECT_NEAR(q, 1, 1e-12);
  // Between the points it is the natural interpolating spline.
  EXPECT_NEAR(f.SmoothedSpline(2.9, q, valid), CurveFitRef("spl_natural")[5], 1e-12);
  f.SetSplineSmoothingFactor(1);
  // Called for q alone: stronger smoothing moves the curve off the points, and q falls below 0.9
  // but stays positive.
  f.SmoothedSpline(2.9, q, valid);
  EXPECT_LT(q, 0.9);
  EXPECT_GT(q, 0);
}

TEST(CurveFitSmoothingSpline, RefusesRepeatedX) {
  TCurveFit f;
  EnterPairs(f, {1, 2, 2, 3}, {1, 2, 3, 1});
  double q;
  bool valid;
  // The message names PenalizedCubicSpline although the call is to SmoothedSpline, so the text
  // expected here differs from the method called.
  ExpectMessage([&] { f.SmoothedSpline(1.5, q, valid); },
                QStringLiteral("PenalizedCubicSpline: two or more x-values are identical"));
}

TEST(CurveFitSmoothingSpline, TwoPointsGiveTheirLine) {
  TCurveFit f;
  // The line through (3, 2) and (1, 6) has slope -2, hence 4 at x = 2. The second check sits on
  // the upper end point, which still counts as inside.
  EnterPairs(f, {3, 1}, {2, 6});
  double q;
  bool valid;
  EXPECT_NEAR(f.SmoothedSpline(2, q, valid), 4, 1e-14);
  EXPECT_TRUE(valid);
  EXPECT_NEAR(f.SmoothedSpline(3, q, valid), 2, 1e-14);
}

}  // namespace
