// TCurveFit stored model: CalcRegModel, residuals, evaluation, prediction intervals and ANOVA.
#include "statistics/curvefit.h"

#include "curvefitfixture.h"
#include "statistics/continuousdistributions.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Stands for an undefined result of Evaluate, with a minus sign for the logarithmic models. The
// tests compare it exactly.
constexpr double kBig = 1.7e308;

// The codes are 0 for success, -1 for too few pairs and -2 for a model that cannot be requested.
// The last takes precedence, as rmNone gives -2 with no pairs and with one.
TEST(CurveFitModel, CalcRegModelCodesAndResiduals) {
  TCurveFit f;
  EXPECT_EQ(f.CalcRegModel(rmNone, 0), -2);
  f.EnterStatValue(1, 1);
  EXPECT_EQ(f.CalcRegModel(rmLinear, 0), -1);
  EXPECT_EQ(f.CalcRegModel(rmNone, 0), -2);
  EnterPairs(f, {2, 3, 4}, {3, 2, 5});
  EXPECT_EQ(f.NumResiduals(), 0);
  EXPECT_EQ(f.Residual(1), 0);
  ASSERT_EQ(f.CalcRegModel(rmLinear, 0), 0);
  EXPECT_EQ(f.RegModel(), rmLinear);
  ASSERT_EQ(f.NumResiduals(), 4);
  // y = 1.1 x.
  const double expected[] = {-0.1, 0.8, -1.3, 0.6};
  double sum = 0, sq = 0;
  for (int i = 1; i <= 4; ++i) {
    // Residuals are counted from 1, and an index past the last pair reads as 0.
    EXPECT_NEAR(f.Residual(i), expected[i - 1], 1e-14);
    sum += expected[i - 1];
    sq += expected[i - 1] * expected[i - 1];
  }
  EXPECT_EQ(f.Residual(5), 0);
  // The divisor is n - 1, not the n - 2 of a regression: the squares sum to 2.7, giving sqrt(2.7 /
  // 3).
  EXPECT_NEAR(f.StdDevResid(), std::sqrt((sq - sum * sum / 4) / 3), 1e-14);
}

TEST(CurveFitModel, CalcRegModelRefitsOnlyWhenNeeded) {
  TCurveFit f;
  EnterRefPairs(f, "x", "y");
  ASSERT_EQ(f.CalcRegModel(rmPolynomial, 2), 0);
  const double q2 = f.FitQual();
  // The model is the same but the order differs, so the stored quadratic must not be reused.
  ASSERT_EQ(f.CalcRegModel(rmPolynomial, 3), 0);
  EXPECT_EQ(f.PolyOrder(), 3);
  EXPECT_NE(f.FitQual(), q2);
  ASSERT_EQ(f.CalcRegModel(rmCenteredPoly, 2), 0);
  EXPECT_DOUBLE_EQ(f.CPXShift(), f.MeanX());
  // Asking for the circle returns 0 and leaves the stored model as it was.
  ASSERT_EQ(f.CalcRegModel(rmCircle, 0), 0);
  EXPECT_EQ(f.RegModel(), rmCenteredPoly);
}

TEST(CurveFitModel, ChangedPairsAreRefittedAfterRemovalAndFlip) {
  TCurveFit f, fresh;
  EnterPairs(f, {1, 2, 3, 4, 5}, {2, 4, 5, 4, 9});
  EnterPairs(fresh, {1, 2, 3, 5}, {2, 4, 5, 9});
  ASSERT_EQ(f.CalcRegModel(rmLinear, 0), 0);
  // Positions count from 1, so this removes the pair (4, 4).
  f.RemoveStatValue(4);
  EXPECT_EQ(f.RegModel(), rmLinear);  // still readable
  // The model kind has not changed, but the pairs have, so this call must fit again. Returning the
  // readable old model would give the slope of five pairs.
  ASSERT_EQ(f.CalcRegModel(rmLinear, 0), 0);
  ASSERT_EQ(fresh.CalcRegModel(rmLinear, 0), 0);
  EXPECT_DOUBLE_EQ(f.ModelPar(1, 1), fresh.ModelPar(1, 1));
  f.FlipXY();
  ASSERT_EQ(f.CalcRegModel(rmLinear, 0), 0);
  fresh.Init();
  EnterPairs(fresh, {2, 4, 5, 9}, {1, 2, 3, 5});
  ASSERT_EQ(fresh.CalcRegModel(rmLinear, 0), 0);
  EXPECT_DOUBLE_EQ(f.ModelPar(1, 1), fresh.ModelPar(1, 1));
}

struct TEvalCase {
  const char *Name;
  TRegModel Model;
  double x;
  // The exact value expected at x, where the model's formula is undefined.
  double Value;
};

class CurveFitEvaluate : public testing::TestWithParam<TEvalCase> {};

// Pairs on y = 1 + 2x (x > 0) give every model some parameters; the undefined points are fixed.
TEST_P(CurveFitEvaluate, UndefinedPoints) {
  TCurveFit f;
  // x and y are positive, so the reciprocal and logarithmic fits accept these pairs and the
  // failure lies in the evaluated point alone.
  EnterPairs(f, {1, 2, 4, 8}, {3, 5, 9, 17});
  ASSERT_EQ(f.CalcRegModel(GetParam().Model, 0), 0);
  EXPECT_EQ(f.Evaluate(GetParam().x), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(Models, CurveFitEvaluate,
                         testing::Values(TEvalCase{"HyperbolicAtZero", rmHyperbolic, 0, kBig},
                                         TEvalCase{"LogAtZero", rmLog, 0, -kBig},
                                         TEvalCase{"ReciLogAtNegative", rmReciLog, -1, -kBig}),
                         [](const auto &info) { return std::string(info.param.Name); });

// Compares Evaluate with each formula written out on the fixture's coefficients, so a mix-up in
// the stored parameter order would show.
TEST(CurveFitModel, EvaluateFollowsEachModelFormula) {
  TCurveFit f;
  EnterRefPairs(f, "x", "y");
  const double x = 3.7;
  struct TCheck {
    TRegModel Model;
    std::function<double(const TDoubleArray &)> Value;
    const char *Ref;
  };
  // The formulas take k[0] as the constant or factor. The linear model is left out; its fixture
  // line starts with the slope.
  const std::vector<TCheck> checks = {
      {rmReciLin, [&](const TDoubleArray &k) { return 1 / (k[0] + k[1] * x); }, "fit_recilin"},
      {rmHyperbolic, [&](const TDoubleArray &k) { return k[0] + k[1] / x; }, "fit_hyperbolic"},
      {rmReciHyperbolic, [&](const TDoubleArray &k) { return 1 / (k[0] + k[1] / x); },
       "fit_recihyperbolic"},
      {rmLog, [&](const TDoubleArray &k) { return k[0] + k[1] * std::log(x); }, "fit_log"},
      {rmReciLog, [&](const TDoubleArray &k) { return 1 / (k[0] + k[1] * std::log(x)); },
       "fit_recilog"},
      {rmPower, [&](const TDoubleArray &k) { return k[0] * std::pow(x, k[1]); }, "fit_power"},
      {rmExpo, [&](const TDoubleArray &k) { return k[0] * std::exp(k[1] * x); }, "fit_expo"},
      {rmHoerl, [&](const TDoubleArray &k) { return k[0] * std::pow(k[1], x) * std::pow(x, k[2]); },
       "fit_hoerl"},
      {rmParabolic, [&](const TDoubleArray &k) { return k[0] + k[1] * x + k[2] * x * x; },
       "fit_parabolic"},
  };
  for (const TCheck &c : checks) {
    ASSERT_EQ(f.CalcRegModel(c.Model, 0), 0) << RegModelNames[c.Model];
    EXPECT_LT(RelErr(f.Evaluate(x), c.Value(CurveFitRef(c.Ref))), 1e-9) << RegModelNames[c.Model];
  }
  // The Gaussian is fitted to its own pairs, hence a second object.
  TCurveFit g;
  EnterRefPairs(g, "gx", "gy");
  ASSERT_EQ(g.CalcRegModel(rmGaussian, 0), 0);
  const TDoubleArray k = CurveFitRef("fit_gauss");
  EXPECT_LT(RelErr(g.Evaluate(x), k[0] * std::exp(-(x - k[1]) * (x - k[1]) / k[2])), 1e-9);
}

// Several models may share a Ref line, because a line and a polynomial of order 1 must give the
// same intervals. Order matters to the polynomial models.
struct TPredictCase {
  const char *Name;
  const char *Ref;
  TRegModel Model;
  int Order;
};

class CurveFitPredict : public testing::TestWithParam<TPredictCase> {};

// Fixture rows: x0, level, value, prediction and confidence half-widths.
TEST_P(CurveFitPredict, IntervalsOfTheFittedModel) {
  TCurveFit f;
  EnterRefPairs(f, "x", "y");
  const TDoubleArray ref = CurveFitRef(GetParam().Ref);
  // An absent key passes this check with size 0 and skips the loop. The final check of RegModel()
  // then fails, because no model has been fitted.
  ASSERT_EQ(ref.size() % 5, 0u);
  for (size_t r = 0; r < ref.size(); r += 5) {
    double value, pred, conf;
    ASSERT_EQ(f.Predict(GetParam().Model, ref[r], ref[r + 1], GetParam().Order, value, pred, conf),
              0);
    EXPECT_LT(RelErr(value, ref[r + 2]), 1e-10) << "x0 " << ref[r];
    EXPECT_LT(RelErr(pred, ref[r + 3]), 1e-9) << "x0 " << ref[r] << " level " << ref[r + 1];
    EXPECT_LT(RelErr(conf, ref[r + 4]), 1e-9) << "x0 " << ref[r] << " level " << ref[r + 1];
  }
  EXPECT_EQ(f.RegModel(), GetParam().Model);
}

INSTANTIATE_TEST_SUITE_P(
    Models, CurveFitPredict,
    testing::Values(TPredictCase{"Line", "predict_linear", rmLinear, 0},
                    TPredictCase{"LineAsPolynomial", "predict_linear", rmPolynomial, 1},
                    TPredictCase{"Parabola", "predict_quadratic", rmParabolic, 0},
                    TPredictCase{"Quadratic", "predict_quadratic", rmPolynomial, 2},
                    TPredictCase{"CentredQuadratic", "predict_quadratic", rmCenteredPoly, 2},
                    TPredictCase{"Exponential", "predict_expo", rmExpo, 0}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(CurveFitPredict, ConfidenceAtTheMeanOfX) {
  TCurveFit f;
  EnterPairs(f, {1, 2, 3, 4, 5, 6}, {1.2, 1.9, 3.4, 3.9, 5.3, 5.8});
  double value, pred, conf;
  // At the mean, 3.5, the slope contributes nothing to the uncertainty, so the confidence
  // half-width reduces to s * sqrt(1 / n) * t. The prediction adds 1 under the root for the
  // scatter of a single value.
  ASSERT_EQ(f.Predict(rmLinear, 3.5, 0.95, 0, value, pred, conf), 0);
  double sse = 0;
  for (int i = 1; i <= 6; ++i) sse += f.Residual(i) * f.Residual(i);
  // Six pairs less two coefficients leave 4 degrees of freedom. The level 0.95 puts 0.025 in each
  // tail, and that lower quantile is negative, hence fabs.
  const double s = std::sqrt(sse / 4), t = std::fabs(tDistriQuantile(0.025, 4));
  EXPECT_NEAR(conf, s * std::sqrt(1.0 / 6) * t, 1e-13);
  EXPECT_NEAR(pred, s * std::sqrt(1 + 1.0 / 6) * t, 1e-13);
  EXPECT_GT(conf, 0);
}

// Tiny and huge data give the scaled value and intervals: the basis is standardised by a deviation
// taken near 1, the residuals' deviation in long double.
TEST(CurveFitPredict, TinyAndHugeDataGiveTheScaledIntervals) {
  const std::vector<double> x = {1, 2, 3, 4, 5, 6}, y = {1.2, 1.9, 3.4, 3.9, 5.3, 5.8};
  for (const TRegModel model : {rmLinear, rmPolynomial})
    for (const int e : {-520, 500}) {
      std::vector<double> xs = x, ys = y;
      // ldexp multiplies by a power of two without rounding here. Squares reach about 2^-1040,
      // below the normal range, or 2^1000, close to overflow at 2^1024.
      for (double &v : xs) v = std::ldexp(v, e);
      for (double &v : ys) v = std::ldexp(v, e);
      TCurveFit plain, scaled;
      EnterPairs(plain, x, y);
      EnterPairs(scaled, xs, ys);
      double want[3], got[3];
      ASSERT_EQ(plain.Predict(model, 3.7, 0.95, 2, want[0], want[1], want[2]), 0);
      // x0 is scaled along with x and y, so value and half-widths must scale by the same factor.
      ASSERT_EQ(scaled.Predict(model, std::ldexp(3.7, e), 0.95, 2, got[0], got[1], got[2]), 0) << e;
      for (int i = 0; i < 3; ++i)
        EXPECT_LT(RelErr(std::ldexp(got[i], -e), want[i]), 1e-12) << model << " " << e << " " << i;
    }
}

TEST(CurveFitPredict, FailureCodes) {
  TCurveFit f;
  double value = 1, pred = 1, conf = 1;
  // An unsupported model gives -3, and the outputs are reset from their starting 1 to 0.
  EXPECT_EQ(f.Predict(rmNone, 1, 0.95, 0, value, pred, conf), -3);
  EXPECT_EQ(value, 0);
  EnterPairs(f, {1, 2}, {1, 3});
  EXPECT_EQ(f.Predict(rmParabolic, 1, 0.95, 0, value, pred, conf), -2);
  // The level must lie above 0.4 and below 1; otherwise the code is -1.
  EXPECT_EQ(f.Predict(rmLinear, 1, 0.4, 0, value, pred, conf), -1);
  EXPECT_EQ(f.Predict(rmLinear, 1, 1.0, 0, value, pred, conf), -1);
  // Two pairs fix the line and leave no degrees of freedom for its scatter.
  EXPECT_EQ(f.Predict(rmLinear, 3, 0.95, 0, value, pred, conf), -4);
  // The line through (1, 1) and (2, 3) is y = 2x - 1, so the value at 3 is 5. It is returned even
  // though the code reports that there are no intervals.
  EXPECT_DOUBLE_EQ(value, 5);
  EXPECT_EQ(pred, 0);
  f.EnterStatValue(3, 4);
  EXPECT_EQ(f.Predict(rmCircle, 1, 0.95, 0, value, pred, conf), -3);
  EXPECT_EQ(f.Predict(rmLog, -1, 0.95, 0, value, pred, conf), -4);
  EXPECT_EQ(value, -kBig);
  // Order 3 needs four pairs and there are three. The polynomial fit's exception passes through,
  // whereas the parabola with too few pairs returned -2.
  EXPECT_THROW(f.Predict(rmPolynomial, 1, 0.95, 3, value, pred, conf), EQKTMath2Error);
}

struct TAnovaCase {
  const char *Name;
  bool IncludeConst;
  int dfres, dftotal;
  double SSR, SST, MSE, F;
};

class CurveFitAnova : public testing::TestWithParam<TAnovaCase> {};

// x is taken as observed and y as fitted, so SSE is the sum of (x - y)^2 = 0.01 + 0.01 + 0.04 +
// 0.04. With a constant, SST and SSR are taken about the mean 2.5, giving 5 and 4.5; without one,
// about 0, giving 30 and 29.5. SSR + SSE need not equal SST, as y is no least squares fit.
TEST_P(CurveFitAnova, TableOfObservedAndFitted) {
  const TAnovaCase &c = GetParam();
  TCurveFit f;
  EnterPairs(f, {1, 2, 3, 4}, {1.1, 1.9, 3.2, 3.8});
  int dfreg, dfres, dftotal;
  double SSE, SSR, SST, MSE, MSR, F;
  f.CalcAnovaReg(1, c.IncludeConst, dfreg, dfres, dftotal, SSE, SSR, SST, MSE, MSR, F);
  EXPECT_EQ(dfreg, 1);
  EXPECT_EQ(dfres, c.dfres);
  EXPECT_EQ(dftotal, c.dftotal);
  EXPECT_NEAR(SSE, 0.1, 1e-14);
  EXPECT_NEAR(SSR, c.SSR, 1e-13);
  EXPECT_NEAR(SST, c.SST, 1e-13);
  EXPECT_NEAR(MSE, c.MSE, 1e-14);
  EXPECT_NEAR(MSR, c.SSR, 1e-13);
  // F is MSR / MSE: 4.5 / 0.05 = 90 with the constant.
  EXPECT_NEAR(F, c.F, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Tables, CurveFitAnova,
                         testing::Values(TAnovaCase{"WithConstant", true, 2, 3, 4.5, 5, 0.05, 90},
                                         TAnovaCase{"WithoutConstant", false, 3, 4, 29.5, 30,
                                                    0.1 / 3, 885}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(CurveFitAnova, NoResidualDegreesOfFreedom) {
  TCurveFit f;
  EnterPairs(f, {1, 2}, {1.5, 2});
  int dfreg, dfres, dftotal;
  double SSE, SSR, SST, MSE, MSR, F;
  // Two pairs less one regressor and the constant leave no residual degrees of freedom. MSE is set
  // to 0 and F to 1e10 in place of a division by zero.
  f.CalcAnovaReg(1, true, dfreg, dfres, dftotal, SSE, SSR, SST, MSE, MSR, F);
  EXPECT_EQ(dfres, 0);
  EXPECT_EQ(MSE, 0);
  EXPECT_EQ(F, 1e10);
  // Without regressors MSR has no degrees of freedom either, and both MSR and F are 0.
  f.CalcAnovaReg(0, true, dfreg, dfres, dftotal, SSE, SSR, SST, MSE, MSR, F);
  EXPECT_EQ(MSR, 0);
  EXPECT_EQ(F, 0);
}

}  // namespace
