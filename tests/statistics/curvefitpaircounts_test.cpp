// Kendall's tau and Kruskal's gamma of TCurveFit against a count of every pair, on data with
// heavy ties, and with non-finite values.
#include "statistics/curvefit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace {

// Pairs by how their two coordinates compare. A pair equal in both x and y falls in none of the
// four counts.
struct TBruteCounts {
  int64_t Concordant = 0, Discordant = 0, TiedYOnly = 0, TiedXOnly = 0;
};

TBruteCounts CountEveryPair(const std::vector<double> &x, const std::vector<double> &y) {
  TBruteCounts c;
  for (size_t i = 0; i < x.size(); ++i)
    for (size_t j = i + 1; j < x.size(); ++j) {
      // Signs come from comparisons, not from a difference. Thus -0.0 equals 0.0, tiny differences
      // keep their sign, and a NaN, for which both comparisons are false, counts as a tie.
      const int sx = (x[i] > x[j]) - (x[i] < x[j]), sy = (y[i] > y[j]) - (y[i] < y[j]);
      if (sx * sy > 0)
        ++c.Concordant;
      else if (sx * sy < 0)
        ++c.Discordant;
      else if (sx != 0)
        ++c.TiedYOnly;
      else if (sy != 0)
        ++c.TiedXOnly;
    }
  return c;
}

// The tie-corrected variance of C - D from the counts of equal values.
double ScoreVariance(const std::vector<double> &x, const std::vector<double> &y) {
  const double n = double(x.size());
  double v = n * (n - 1) * (2 * n + 5), t1x = 0, t1y = 0, t2x = 0, t2y = 0;
  for (const auto *values : {&x, &y}) {
    // Groups equal values, with -0.0 and 0.0 under one key. A value that occurs once adds nothing,
    // because t - 1 is 0.
    std::map<double, int> runs;
    for (double a : *values) ++runs[a];
    for (const auto &[value, count] : runs) {
      const double t = count;
      v -= t * (t - 1) * (2 * t + 5);
      (values == &x ? t1x : t1y) += t * (t - 1);
      (values == &x ? t2x : t2y) += t * (t - 1) * (t - 2);
    }
  }
  // Needs n of at least 3 because of the division by n - 2. Three untied pairs give 3 * 2 * 11 /
  // 18 = 3.67.
  return v / 18 + t1x * t1y / (2 * n * (n - 1)) + t2x * t2y / (9 * n * (n - 1) * (n - 2));
}

// Init comes first so that one object can take several data sets in turn.
void Enter(TCurveFit &f, const std::vector<double> &x, const std::vector<double> &y) {
  f.Init();
  for (size_t i = 0; i < x.size(); ++i) f.EnterStatValue(x[i], y[i]);
}

struct TTieCase {
  const char *Name;
  int N;
  // A level count sets the step 4 / levels, not the exact number of distinct values: with 1, u
  // from -4 up to 0 becomes -1 and u from 0 up to 4 becomes 0.
  int XLevels;  // 0: continuous values
  int YLevels;
};

class PairCounts : public testing::TestWithParam<TTieCase> {};

TEST_P(PairCounts, TauAndGammaAsFromEveryPair) {
  const TTieCase &tc = GetParam();
  // A fixed seed for each size makes the data repeatable with the same standard library.
  std::mt19937 gen(4711 + tc.N);
  std::normal_distribution<double> noise;
  std::vector<double> x(tc.N), y(tc.N);
  for (int i = 0; i < tc.N; ++i) {
    const double u = noise(gen), v = 0.6 * u + noise(gen);
    x[i] = tc.XLevels ? std::floor(u * tc.XLevels / 4) : u;
    y[i] = tc.YLevels ? std::floor(v * tc.YLevels / 4) : v;
  }
  TCurveFit f;
  Enter(f, x, y);
  const TBruteCounts c = CountEveryPair(x, y);
  const double C = c.Concordant, D = c.Discordant;
  double p = 0;
  const double tau = f.KendallsTau(p);
  // The factors are the pairs that differ in x and the pairs that differ in y. If either is 0, tau
  // is expected to be 0.
  const double denom = std::sqrt((C + D + c.TiedYOnly) * (C + D + c.TiedXOnly));
  EXPECT_DOUBLE_EQ(tau, denom == 0 ? 0 : (C - D) / denom);
  EXPECT_DOUBLE_EQ(f.KruskalGamma(), C + D == 0 ? 0 : (C - D) / (C + D));
  // Two-sided normal p-value of C - D. If x or y is constant the variance is 0 as well, so p is
  // not checked.
  if (denom != 0)
    EXPECT_NEAR(p, std::erfc(std::fabs(C - D) / std::sqrt(2 * ScoreVariance(x, y))), 1e-14);
}

INSTANTIATE_TEST_SUITE_P(
    Ties, PairCounts,
    testing::Values(TTieCase{"Three", 3, 0, 0}, TTieCase{"Continuous", 257, 0, 0},
                    TTieCase{"TiesInX", 300, 3, 0}, TTieCase{"TiesInY", 301, 0, 4},
                    TTieCase{"TiesInBoth", 500, 3, 3}, TTieCase{"ConstantX", 40, 1, 5},
                    TTieCase{"OddSize", 1001, 6, 6}),
    [](const testing::TestParamInfo<TTieCase> &info) { return std::string(info.param.Name); });

TEST(PairCountsEdges, IdenticalPairsCountNowhere) {
  TCurveFit f;
  // Three pairs are concordant and three are identical, so tau is 3 / sqrt(3 * 3) = 1.
  Enter(f, {1, 1, 1, 2}, {5, 5, 5, 6});
  double p = 0;
  EXPECT_DOUBLE_EQ(f.KendallsTau(p), 1);
  EXPECT_DOUBLE_EQ(f.KruskalGamma(), 1);
  Enter(f, {2, 2, 2}, {1, 1, 1});
  EXPECT_EQ(f.KendallsTau(p), 0);
  EXPECT_EQ(f.KruskalGamma(), 0);
}

TEST(PairCountsEdges, TinyDifferencesAreNotTies) {
  TCurveFit f;
  // The product of two such differences, 1e-400, would underflow to 0 and look like a tie.
  Enter(f, {0, 1e-200, 2e-200}, {0, 1e-200, 2e-200});
  double p = 0;
  EXPECT_DOUBLE_EQ(f.KendallsTau(p), 1);
}

TEST(PairCountsEdges, SignedZerosAndNegativeValuesKeepTheirOrder) {
  // Zeros of both signs must tie although their bit patterns differ.
  const std::vector<double> x = {-0.0, 0.0, -3.5, 1e300, -1e-300, -0.0, 2},
                            y = {0.0, -0.0, -1e300, 4, -2, 1, -0.0};
  TCurveFit f;
  Enter(f, x, y);
  const TBruteCounts c = CountEveryPair(x, y);
  const double C = c.Concordant, D = c.Discordant;
  double p = 0;
  EXPECT_DOUBLE_EQ(f.KendallsTau(p), (C - D) / std::sqrt((C + D + c.TiedYOnly) *
                                                         (C + D + c.TiedXOnly)));
  EXPECT_DOUBLE_EQ(f.KruskalGamma(), (C - D) / (C + D));
}

TEST(PairCountsEdges, NotANumberTiesTheXOfItsPairs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TCurveFit f;
  Enter(f, {1, 2, 3, nan}, {1, 2, 3, 4});
  // Three concordant pairs; the three with the NaN count as tied in y only.
  double p = 0;
  // One factor counts six pairs, the other the three without the NaN, giving about 0.707. Gamma
  // leaves ties out.
  EXPECT_DOUBLE_EQ(f.KendallsTau(p), 3 / std::sqrt(6.0 * 3));
  EXPECT_DOUBLE_EQ(f.KruskalGamma(), 1);
}

}  // namespace
