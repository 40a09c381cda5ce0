// Kolmogorov-Smirnov, Lilliefors, Shapiro-Wilk and moment tests against scipy and statsmodels.
#include "statistics/normalitytests.h"

#include "foundation/calcprogress.h"
#include "hypothesisfixture.h"
#include "matrix/vector.h"
#include "tests/common/scaledsamples.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(KolmogorovSmirnov, ExactPValuesAgreeWithScipy) {
  const QJsonArray rows = HypothesisRef("kspvalue").toArray();
  ASSERT_FALSE(rows.isEmpty());
  for (const QJsonValue &row : rows) {
    const QJsonObject r = row.toObject();
    const int n = r["n"].toInt();
    const double d = r["d"].toDouble();
    // scipy's kstwo leaves the exact computation above 140 values for an asymptotic series.
    const double tolerance = n <= 140 ? 1e-9 : 1e-6;
    EXPECT_NEAR(KSPValue(n, d), r["p"].toDouble(), tolerance) << n << " " << d;
  }
}

TEST(KolmogorovSmirnov, AsymptoticBranch) {
  // d^2 n = 8 > 7.24: the closed formula, close to the exact tail there.
  const double d = std::sqrt(8.0 / 30);
  EXPECT_NEAR(KSPValue(30, d), 2 * std::exp(-(2.000071 + 0.331 / std::sqrt(30.0) + 1.409 / 30) * 8),
              1e-15);
  // With 100 values the switch comes at 3.76.
  EXPECT_NEAR(KSPValue(100, 0.2), 2 * std::exp(-(2.000071 + 0.0331 + 0.01409) * 4), 1e-15);
  EXPECT_EQ(KSPValue(10, 0), 1);
}

TEST(KolmogorovSmirnov, StatisticsAgreeWithScipy) {
  for (const QJsonValue &row : HypothesisRef("ksstat").toArray()) {
    TDoubleArray x = Doubles(row["x"]);
    const double expected = row["d"].toDouble();
    TDoubleArray copy = x;
    EXPECT_NEAR(PerformKSNormalityTest(copy, false), expected, 1e-10);
    EXPECT_TRUE(std::is_sorted(copy.begin(), copy.end()));
    TVector v;
    v.Resize(static_cast<int>(x.size()));
    std::copy(x.begin(), x.end(), v.Values());
    EXPECT_NEAR(PerformKSNormalityTestVec(v, false), expected, 1e-10);
  }
  TDoubleArray none;
  EXPECT_EQ(PerformKSNormalityTest(none, true), 0);
}

TEST(KolmogorovSmirnov, QuantileRefinesToTheLevel) {
  for (int n : {1, 5, 20, 21, 80, 1000})
    for (TSignifLevel level : {Dot20, Dot05, Dot01}) {
      const double q = KSQuantile(n, level);
      ASSERT_FALSE(std::isnan(q)) << n;
      EXPECT_NEAR(KSPValue(n, q), level == Dot20 ? 0.2 : level == Dot05 ? 0.05 : 0.01, 1e-4) << n;
    }
  EXPECT_NEAR(KSQuantile(10, Dot05), 0.410, 2e-3);
}

// The progress window's Abort stops the exact p of 10^5 values (a matrix of 859 rows raised to
// the 10^5th power) before its first product; the next call, not aborted, is the same as before.
TEST(KolmogorovSmirnov, AbortStopsTheExactPValue) {
  const double before = KSPValue(2000, 0.03);
  CalcAbort = true;
  EXPECT_TRUE(std::isnan(KSPValue(100000, 0.0043)));
  EXPECT_TRUE(std::isnan(KSQuantile(100000, Dot05)));
  CalcAbort = false;
  EXPECT_EQ(KSPValue(2000, 0.03), before);
}

// The steps announced for a progress display are those the exact computations count (to the
// rounding of the large shared counter); the asymptotic branch counts none.
TEST(KolmogorovSmirnov, ProgressStepsAreTheStepsCounted) {
  double counted = CalcProgressCount.load();
  KSPValue(2000, 0.03);
  const double pSteps = KSPValueSteps(2000, 0.03);
  EXPECT_GT(pSteps, 0);
  EXPECT_NEAR(CalcProgressCount.load() - counted, pSteps, 1e-6 * pSteps);
  counted = CalcProgressCount.load();
  KSQuantile(1000, Dot05);
  const double qSteps = KSQuantileSteps(1000, Dot05);
  EXPECT_NEAR(CalcProgressCount.load() - counted, qSteps, 1e-6 * qSteps);
  EXPECT_EQ(KSPValueSteps(100, 0.2), 0);
}

TEST(KolmogorovSmirnov, StandardisedStatistic) {
  TVector v;
  v.Resize(6);
  const double x[] = {12, 10, 11, 15, 9, 13};
  std::copy(std::begin(x), std::end(x), v.Values());
  const double d = KSNormalityStatistic(v, false);
  double mean, var;
  v.MeanVar(0, 0, mean, var);
  EXPECT_NEAR(mean, 0, 1e-12);
  EXPECT_NEAR(var, 1, 1e-12);
  TDoubleArray copy(x, x + 6);
  EXPECT_NEAR(d, PerformLillieforsTest(copy, false), 1e-12);
}

TEST(Lilliefors, AgreesWithStatsmodels) {
  for (const QJsonValue &row : HypothesisRef("lilliefors").toArray()) {
    TDoubleArray x = Doubles(row["x"]);
    const int n = static_cast<int>(x.size());
    const double d = PerformLillieforsTest(x, false);
    EXPECT_NEAR(d, row["d"].toDouble(), 1e-10);
    const double p = row["p"].toDouble();
    // Only the Dallal-Wilkinson range is comparable; its constant 0.97498 (statsmodels 0.974598)
    // moves p by less than 0.05 % relative.
    if (p < 0.1) {
      EXPECT_NEAR(LillieforsPValue(n, d), p, 5e-4 * p + 1e-12) << n;
    }
  }
  EXPECT_EQ(LillieforsPValue(5, 0.3), -1);
}

TEST(Lilliefors, QuantileMatchesThePValue) {
  // The critical value polynomial and the p value formula describe the same distribution.
  for (int n : {10, 30, 80}) {
    const double q = LillieforsQuantile(n, 0.05);
    EXPECT_NEAR(LillieforsPValue(n, q), 0.05, 0.01) << n;
  }
}

TEST(ShapiroWilk, AgreesWithScipy) {
  for (const QJsonValue &row : HypothesisRef("shapiro").toArray()) {
    const TDoubleArray x = Doubles(row["x"]);
    double pW, W = 0;
    EXPECT_EQ(ShapiroWilkTest(x, 0, pW, W), 0);
    // scipy's swilk works in single precision.
    EXPECT_NEAR(W, row["w"].toDouble(), 2e-6) << x.size();
    EXPECT_NEAR(pW, row["p"].toDouble(), 1e-4) << x.size();
    if (x.size() == 3) {
      EXPECT_NEAR(pW, 1 - ShapiroWilkIntegral(W, 3, 0), 1e-15);
    }
  }
}

TEST(ShapiroWilk, ResultCodes) {
  double pW, W = 0;
  EXPECT_EQ(ShapiroWilkTest({1, 2}, 0, pW, W), 1);
  EXPECT_EQ(ShapiroWilkTest({4, 4, 4}, 0, pW, W), 6);
  EXPECT_EQ(pW, 1);
  EXPECT_EQ(W, 1);
  // The range is small against the values, not against 1: tiny data are tested, values equal
  // but for their last digits far from 1 are not.
  double pW0, W0 = 0;
  ASSERT_EQ(ShapiroWilkTest({1, 2, 4, 7}, 0, pW0, W0), 0);
  EXPECT_EQ(ShapiroWilkTest({1e-160, 2e-160, 4e-160, 7e-160}, 0, pW, W), 0);
  EXPECT_NEAR(W, W0, 1e-12);
  EXPECT_NEAR(pW, pW0, 1e-12);
  EXPECT_EQ(ShapiroWilkTest({1e6, 1e6 + 1e-10, 1e6 + 2e-10}, 0, pW, W), 6);
  EXPECT_EQ(ShapiroWilkTest({1, 2, 3, 5, 8}, 2, pW, W), 4);
  TDoubleArray few = {1, 2, 3};
  EXPECT_EQ(ShapiroWilkTest(few, 20, pW, W), 5);
  W = -1;
  EXPECT_EQ(ShapiroWilkTest({1, 2}, 0, pW, W), 1);
  EXPECT_EQ(W, -1);
  TDoubleArray censored;
  for (int i = 1; i <= 20; ++i) censored.push_back(std::log(double(i)));
  EXPECT_EQ(ShapiroWilkTest(censored, 5, pW, W), 0);
  EXPECT_GT(pW, 0);
  EXPECT_LE(pW, 1);
  TVector v;
  v.Resize(3);
  v.SetVal(1, 1);
  v.SetVal(2, 2);
  v.SetVal(3, 4);
  double pv, wv = 0, pa, wa = 0;
  EXPECT_EQ(ShapiroWilkTestVec(v, 0, pv, wv), 0);
  EXPECT_EQ(ShapiroWilkTest({1, 2, 4}, 0, pa, wa), 0);
  EXPECT_EQ(pv, pa);
}

// Above 5000 values the normal scores are shared by the work pool: one step each, and an abort
// stops them with code 7; the run after it is whole again.
TEST(ShapiroWilk, ManyValuesCountTheirStepsAndAbort) {
  TDoubleArray x;
  for (int i = 1; i <= 20001; ++i) x.push_back(std::log(double(i)) + std::sin(double(i)));
  double pW, W = 0;
  CalcAbort = true;
  EXPECT_EQ(ShapiroWilkTest(x, 0, pW, W), 7);
  EXPECT_TRUE(std::isnan(pW));
  CalcAbort = false;
  const double counted = CalcProgressCount.load();
  EXPECT_EQ(ShapiroWilkTest(x, 0, pW, W), 2);
  EXPECT_NEAR(CalcProgressCount.load() - counted, ShapiroWilkSteps(20001, 0), 1e-3);
  EXPECT_EQ(ShapiroWilkSteps(20001, 0), 10000);
  EXPECT_GT(W, 0.5);
  EXPECT_LT(W, 1);
  EXPECT_GE(pW, 0);
  EXPECT_EQ(ShapiroWilkSteps(2, 0), 0);
}

TEST(MomentTests, AgreeWithScipy) {
  for (const QJsonValue &row : HypothesisRef("moments").toArray()) {
    const TDoubleArray x = Doubles(row["x"]);
    double m, gamma, z;
    EXPECT_NEAR(CalcAndTestSkewness(x, false, m, gamma, z), row["ps"].toDouble(), 1e-9);
    EXPECT_NEAR(gamma, row["skew"].toDouble(), 1e-9);
    EXPECT_NEAR(z, std::fabs(row["zs"].toDouble()), 1e-9);
    EXPECT_NEAR(CalcAndTestKurtosis(x, false, m, gamma, z), row["pk"].toDouble(), 1e-9);
    EXPECT_NEAR(gamma, row["kurt"].toDouble(), 1e-9);
    EXPECT_NEAR(z, std::fabs(row["zk"].toDouble()), 1e-9);
    const double one = CalcAndTestKurtosis(x, true, m, gamma, z);
    EXPECT_NEAR(z, row["zk"].toDouble(), 1e-9);
    EXPECT_NEAR(one, 1 - 0.5 * std::erfc(-z / std::sqrt(2.0)), 1e-10);
  }
}

// Fourth powers of data beyond 1e77 overflow, below 1e-77 underflow: the tests are those of the
// unscaled data, the moments the scaled ones.
TEST(MomentTests, DataFarFromOneGiveTheUnscaledTests) {
  TDoubleArray x = TwelveValues();
  for (const double v : TwelvePartners()) x.push_back(v * v);
  double m3, m4, gs, gk, zs, zk;
  const double ps = CalcAndTestSkewness(x, false, m3, gs, zs);
  const double pk = CalcAndTestKurtosis(x, false, m4, gk, zk);
  for (const double f : {1e-160, 1e80, 1e150, std::ldexp(1.0, -300), std::ldexp(1.0, 250)}) {
    SCOPED_TRACE(f);
    const TDoubleArray y = Times(x, f);
    double m, g, z;
    EXPECT_NEAR(CalcAndTestSkewness(y, false, m, g, z), ps, 1e-12);
    EXPECT_NEAR(g, gs, 1e-12 * std::fabs(gs));
    EXPECT_NEAR(z, zs, 1e-12 * std::fabs(zs));
    if (std::isnormal(m3 * f * f * f)) EXPECT_TRUE(ScaledNear(m, m3, f * f * f, 1e-12));
    EXPECT_NEAR(CalcAndTestKurtosis(y, false, m, g, z), pk, 1e-12);
    EXPECT_NEAR(g, gk, 1e-12 * std::fabs(gk));
    EXPECT_NEAR(z, zk, 1e-12 * std::fabs(zk));
    if (std::isnormal(m4 * f * f * f * f)) EXPECT_TRUE(ScaledNear(m, m4, f * f * f * f, 1e-12));
  }
}

TEST(MomentTests, Refusals) {
  double m = 1, gamma = 1, z = 1;
  EXPECT_EQ(CalcAndTestSkewness(TDoubleArray(7, 1.0), false, m, gamma, z), -1);
  EXPECT_EQ(CalcAndTestSkewness(TDoubleArray(8, 1.0), false, m, gamma, z), -2);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(CalcAndTestKurtosis(TDoubleArray(19, 1.0), false, m, gamma, z), -1);
  EXPECT_EQ(CalcAndTestKurtosis(TDoubleArray(20, 1.0), false, m, gamma, z), -2);
  EXPECT_EQ(gamma, 0);
  EXPECT_EQ(z, 0);
}
