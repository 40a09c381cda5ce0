// Rank and sign tests against exact enumeration and scipy.
#include "statistics/ranktests.h"

#include "hypothesisfixture.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(UDistribution, AgreesWithExactCounts) {
  for (const QJsonValue &row : HypothesisRef("pwilcox").toArray()) {
    const int m = row["m"].toInt(), n = row["n"].toInt(), u = row["u"].toInt();
    EXPECT_NEAR(UDistriDensity(u, m, n), row["d"].toDouble(), 1e-14) << m << " " << n << " " << u;
    EXPECT_NEAR(UDistriIntegral(u, m, n), row["p"].toDouble(), 1e-14) << m << " " << n << " " << u;
  }
  EXPECT_EQ(UDistriIntegral(12, 3, 4), 1);
  EXPECT_EQ(UDistriDensity(0, 1, 1), 0.5);
  EXPECT_NEAR(UDistriIntegral(45000, 300, 300), 0.5 + 0.5 * UDistriDensity(45000, 300, 300), 1e-12);
}

TEST(UDistribution, Quantile) {
  EXPECT_EQ(UDistriQuantile(3, 3, 0.0), -1);
  // P(U <= 0) = 0.05, P(U <= 1) = 0.1 for 3 and 3: 0.08 is first reached at u = 1.
  EXPECT_EQ(UDistriQuantile(3, 3, 0.08), 0);
  EXPECT_EQ(UDistriQuantile(3, 3, 1.0), 8);
}

TEST(UDistribution, Refusals) {
  EXPECT_THROW(UDistriIntegral(0, 0, 3), EQKTStatisError);
  EXPECT_THROW(UDistriDensity(0, 301, 3), EQKTStatisError);
  EXPECT_THROW(UDistriQuantile(3, 3, 1.5), EQKTStatisError);
  try {
    UDistriIntegral(10, 3, 3);
    FAIL();
  } catch (const EQKTStatisError &e) {
    EXPECT_STREQ(e.what(), "UDistriIntegral: wrong U statistic (allowed range: 0..9)");
  }
}

TEST(MannWhitney, SmallExampleAndScipy) {
  double U;
  EXPECT_NEAR(PerformMannWhitneyUTest({1, 2, 3}, {4, 5, 6}, true, U), 0.05, 1e-15);
  EXPECT_EQ(U, 0);
  EXPECT_NEAR(PerformMannWhitneyUTest({1, 2, 3}, {4, 5, 6}, false, U), 0.1, 1e-15);
  // Equal samples: the doubled tail is held at 1.
  EXPECT_EQ(PerformMannWhitneyUTest({1, 2, 3}, {1, 2, 3}, false, U), 1);
  EXPECT_EQ(PerformMannWhitneyUTest({}, {1}, false, U), -1);
  for (const QJsonValue &row : HypothesisRef("mannwhitney").toArray()) {
    const TDoubleArray x = Doubles(row["x"]), y = Doubles(row["y"]);
    EXPECT_NEAR(PerformMannWhitneyUTest(x, y, false, U), row["p2"].toDouble(), 1e-12);
    EXPECT_EQ(U, row["u"].toDouble());
    TVector a, b;
    a.Resize(static_cast<int>(x.size()));
    b.Resize(static_cast<int>(y.size()));
    std::copy(x.begin(), x.end(), a.Values());
    std::copy(y.begin(), y.end(), b.Values());
    EXPECT_NEAR(PerformMannWhitneyUTestVec(a, b, true, U), row["p1"].toDouble(), 1e-12);
  }
}

// R's wilcox.test(x, y, exact = FALSE), from data/gen_mannwhitney_ties.R; airquality's Ozone of
// May against August (the exact p of untied samples would be 6.572E-05).
struct TTiedUCase {
  TDoubleArray x, y;
  bool OneSided;
  double U, p;
};

TEST(MannWhitney, TiedSamplesTakeTheNormalApproximation) {
  const TDoubleArray may = {41, 36, 12, 18, 28, 23, 19, 8, 7,  16, 11, 14,  18,
                            14, 34, 6,  30, 11, 1,  11, 4, 32, 23, 45, 115, 37};
  const TDoubleArray august = {39, 9,  16, 78, 35, 66,  122, 89, 110, 44, 28,  65, 22,
                               59, 23, 31, 44, 21, 9, 45, 168, 73, 76,  118, 84, 85};
  const TTiedUCase cases[] = {
      {may, august, false, 127.5, 0.00012080783076877442},
      {may, august, true, 127.5, 6.0403915384387211e-05},
      {{1, 2, 3}, {3, 5, 6}, false, 0.5, 0.12118327283746319},
      {{1, 2, 3}, {3, 5, 6}, true, 0.5, 0.060591636418731595},
      {{2, 2, 4, 4, 4, 7}, {4, 7, 7, 9, 9}, false, 3.5, 0.03701604845693731},
  };
  for (const TTiedUCase &c : cases) {
    const TMannWhitneyResult r = MannWhitneyUTest(c.x, c.y, c.OneSided);
    EXPECT_EQ(r.U, c.U);
    EXPECT_NEAR(r.p, c.p, 1e-12 * c.p) << c.U;
    EXPECT_TRUE(r.TieCorrected);
  }
  // Untied samples keep the exact p; all values equal leave nothing to test.
  EXPECT_FALSE(MannWhitneyUTest({1, 2, 3}, {4, 5, 6}, false).TieCorrected);
  EXPECT_EQ(MannWhitneyUTest({1, 1}, {1}, false).p, 1);
  EXPECT_EQ(MannWhitneyUTest({}, {1}, false).p, -1);
}

TEST(SiegelTukey, ScoresSpreadAndCodes) {
  double U;
  // Pooled 1..6 get the scores 1, 4, 5, 6, 3, 2: sample {1, 6, 2} has 1 + 2 + 4 = 7, U1 = 8.
  EXPECT_NEAR(PerformSiegelTukeyTest({1, 6, 2}, {3, 4, 5}, U), UDistriIntegral(1, 3, 3), 1e-15);
  EXPECT_EQ(U, 1);
  // Ties share their mean score: 2, 2 take (4 + 5) / 2 each, R1 = 10, R2 = 11, U = 4.
  EXPECT_NEAR(PerformSiegelTukeyTest({1, 2, 2}, {3, 4, 5}, U), UDistriIntegral(4, 3, 3), 1e-15);
  EXPECT_EQ(U, 4);
  EXPECT_EQ(PerformSiegelTukeyTest({}, {3}, U), -1);
  EXPECT_EQ(PerformSiegelTukeyTest(TDoubleArray(301, 1.0), {3}, U), -2);
}

TEST(Wilcoxon, CriticalValues) {
  EXPECT_EQ(WilcoxonCriticalValue(8, true, 0.05), 3);
  EXPECT_EQ(WilcoxonCriticalValue(7, true, 0.05), -1);
  EXPECT_EQ(WilcoxonCriticalValue(20, true, 0.3), -1);
  EXPECT_EQ(WilcoxonCriticalValue(20, true, 0.0001), -1);
  // At the tabulated levels the least-squares parabola gives the exact critical values back
  // within its smoothing (at most 2 of about 1900 for 99 pairs).
  for (const QJsonValue &row : HypothesisRef("psignrank").toArray()) {
    const int n = row["n"].toInt();
    const double level = row["level"].toDouble();
    if (n < 13) continue;
    const int t = row["t"].toInt();
    EXPECT_NEAR(WilcoxonCriticalValue(n, true, level), t, std::max(1.0, 0.002 * t))
        << n << " " << level;
  }
  // One-sided at alpha is two-sided at 2 alpha.
  EXPECT_EQ(WilcoxonCriticalValue(30, false, 0.025), WilcoxonCriticalValue(30, true, 0.05));
  // Beyond 100 the normal approximation: 200 pairs, two-sided 5 %.
  EXPECT_EQ(WilcoxonCriticalValue(200, true, 0.05),
            static_cast<int>(std::nearbyint(
                200.0 * 201 / 4 - 1.959963984540054 * std::sqrt(200.0 * 201 * 401 / 24))));
}

TEST(Wilcoxon, SignedRankTest) {
  for (const QJsonValue &row : HypothesisRef("wilcoxon").toArray()) {
    const TDoubleArray x = Doubles(row["x"]), y = Doubles(row["y"]);
    double md, W, lo, hi;
    EXPECT_EQ(WilcoxonSignedRankTest(x, y, 0.05, false, md, W, lo, hi), 0);
    EXPECT_EQ(W, row["w"].toDouble());
    EXPECT_NEAR(md, row["median"].toDouble(), 1e-12);
    const int m = static_cast<int>(x.size());
    EXPECT_EQ(lo, WilcoxonCriticalValue(m, true, 0.05));
    EXPECT_EQ(hi, m * (m + 1) / 2.0 - lo);
  }
}

TEST(Wilcoxon, Refusals) {
  double md = 1, W = 1, lo = 1, hi = 1;
  const TDoubleArray ten(10, 2.0);
  // No difference is left: too few pairs after dropping the zeros.
  EXPECT_EQ(WilcoxonSignedRankTest(ten, ten, 0.05, false, md, W, lo, hi), -1);
  EXPECT_EQ(W, 0);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(
      WilcoxonSignedRankTest(TDoubleArray(7, 1), TDoubleArray(7, 2), 0.05, false, md, W, lo, hi),
      -1);
  EXPECT_EQ(
      WilcoxonSignedRankTest(TDoubleArray(9, 1), TDoubleArray(8, 2), 0.05, false, md, W, lo, hi),
      -2);
  EXPECT_EQ(WilcoxonSignedRankTest(ten, TDoubleArray(10, 1), 0, false, md, W, lo, hi), -3);
  // A level beyond the critical values is refused, not returned as a bound of -1.
  EXPECT_EQ(WilcoxonSignedRankTest(ten, TDoubleArray(10, 1), 0.5, false, md, W, lo, hi), -3);
}

TEST(MedianTest, AgreesWithScipy) {
  double c, p, cy, py, pe;
  // The chi-square tail of one degree of freedom is good to about 2e-11.
  for (const QJsonValue &row : HypothesisRef("mediantest").toArray()) {
    ASSERT_EQ(MedianTest(Doubles(row["x"]), Doubles(row["y"]), c, p, cy, py, pe), 0);
    EXPECT_NEAR(c, row["chi2"].toDouble(), 1e-12);
    EXPECT_NEAR(p, row["p"].toDouble(), 1e-10);
    EXPECT_NEAR(cy, row["chi2yates"].toDouble(), 1e-12);
    EXPECT_NEAR(py, row["pyates"].toDouble(), 1e-10);
    EXPECT_NEAR(pe, row["pexact"].toDouble(), 1e-12);
    EXPECT_LE(pe, 1.0);
  }
}

TEST(MedianTest, Refusals) {
  double c = 9, p = 9, cy = 9, py = 9, pe = 9;
  EXPECT_EQ(MedianTest({}, {1, 2}, c, p, cy, py, pe), -1);
  EXPECT_EQ(pe, -1);
  // Pooled 1 2 2 2 2: the median is 2 and no value lies above it.
  EXPECT_EQ(MedianTest({1, 2, 2}, {2, 2}, c, p, cy, py, pe), -2);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(p, 1);  // the table shows no difference at all
  EXPECT_EQ(cy, 0);
  EXPECT_EQ(py, 0);
  EXPECT_EQ(pe, 1);
  // Above 1000 values the exact test refuses; the chi-square results still stand.
  TDoubleArray a(600), b(600);
  for (int i = 0; i < 600; ++i) a[i] = i, b[i] = i + 300;
  EXPECT_EQ(MedianTest(a, b, c, p, cy, py, pe), 0);
  EXPECT_EQ(pe, -1);
  EXPECT_GT(c, 100);
}

TEST(BinomSign, ProbabilityAndCodes) {
  const QJsonValue ref = HypothesisRef("binomsign");
  TBoolArray x;
  for (const QJsonValue &v : ref["x"].toArray()) x.push_back(v.toBool());
  EXPECT_NEAR(BinomSigntest(x, ref["p1"].toDouble()), ref["p"].toDouble(), 1e-9);
  EXPECT_EQ(BinomSigntest({true, false}, 0.5), -1);
  EXPECT_EQ(BinomSigntest({true, false, true}, 1.5), -2);
  EXPECT_EQ(BinomSigntest({true, false, true}, 0), -3);
}

TEST(Friedman, AgreesWithScipy) {
  const QJsonValue ref = HypothesisRef("friedman");
  const QJsonArray rows = ref["rows"].toArray();
  TMatrix m;
  m.Resize(rows[0].toArray().size(), rows.size());
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].toArray().size(); ++c)
      m.SetVal(c + 1, r + 1, rows[r][c].toDouble());
  double chi2;
  EXPECT_NEAR(FriedmanTest(m, chi2), ref["p"].toDouble(), 1e-10);
  EXPECT_NEAR(chi2, ref["chi2"].toDouble(), 1e-10);
  TMatrix two;
  two.Resize(2, 5);
  EXPECT_EQ(FriedmanTest(two, chi2), -1);
}
