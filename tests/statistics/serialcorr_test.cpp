// Durbin-Watson, runs, percentiles, Theil-Sen, Gini, AIC and the density estimate.
#include "statistics/serialcorr.h"

#include "hypothesisfixture.h"
#include "matrix/vector.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

TEST(DurbinWatson, StatisticAgreesWithStatsmodels) {
  const QJsonValue ref = HypothesisRef("durbinwatson");
  EXPECT_NEAR(DurbinWatsonTest(Doubles(ref["e"])), ref["d"].toDouble(), 1e-12);
  EXPECT_EQ(DurbinWatsonTest({1, 2}), 2.0);
  EXPECT_EQ(DurbinWatsonTest({0, 0, 0, 0}), 0);
}

TEST(DurbinWatson, BoundsMatchTheExactTable) {
  QFile file((VareloTestData() + QStringLiteral("/durbinwatson.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  int rows = 0;
  for (const QByteArray &line : file.readAll().split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    if (f.size() != 5 || f[0] != "T") continue;
    double lo = 0, hi = 0;
    ASSERT_TRUE(DurbinWatsonCrit5pct(f[1].toInt(), f[2].toInt(), lo, hi));
    EXPECT_DOUBLE_EQ(lo, f[3].toDouble()) << line.constData();
    EXPECT_DOUBLE_EQ(hi, f[4].toDouble()) << line.constData();
    ++rows;
  }
  EXPECT_EQ(rows, 1710);
}

TEST(DurbinWatson, BoundsBeyondTheTable) {
  double lo = -1, hi = -1;
  EXPECT_FALSE(DurbinWatsonCrit5pct(6, 2, lo, hi));
  EXPECT_EQ(lo, -1);
  EXPECT_FALSE(DurbinWatsonCrit5pct(2001, 1, lo, hi));
  EXPECT_FALSE(DurbinWatsonCrit5pct(50, 21, lo, hi));
  ASSERT_TRUE(DurbinWatsonCrit5pct(6, 1, lo, hi));
  EXPECT_DOUBLE_EQ(lo, 0.610);
  EXPECT_DOUBLE_EQ(hi, 1.400);
  // Exact bounds (Imhof, gen_durbinwatson.py) against the fitted terms.
  struct TCase {
    int n, k;
    double lo, hi;
  };
  for (const TCase &c : {TCase{150, 1, 1.71969, 1.74652}, TCase{350, 1, 1.81890, 1.83036},
                         TCase{1500, 1, 1.91378, 1.91645}}) {
    ASSERT_TRUE(DurbinWatsonCrit5pct(c.n, c.k, lo, hi));
    EXPECT_NEAR(lo, c.lo, 2e-5) << c.n;
    EXPECT_NEAR(hi, c.hi, 2e-5) << c.n;
  }
  // The fitted pieces join the table and each other without jumps.
  for (int k : {1, 2, 5, 10, 20}) {
    double l100, h100, l101, h101, l200, h200, l201, h201, l500, h500, l501, h501;
    DurbinWatsonCrit5pct(100, k, l100, h100);
    DurbinWatsonCrit5pct(101, k, l101, h101);
    DurbinWatsonCrit5pct(200, k, l200, h200);
    DurbinWatsonCrit5pct(201, k, l201, h201);
    DurbinWatsonCrit5pct(500, k, l500, h500);
    DurbinWatsonCrit5pct(501, k, l501, h501);
    EXPECT_NEAR(l101, l100, 1e-2) << k;
    EXPECT_NEAR(h101, h100, 1e-2) << k;
    EXPECT_NEAR(l201, l200, 2e-3) << k;
    EXPECT_NEAR(h201, h200, 2e-3) << k;
    EXPECT_NEAR(l501, l500, 1e-3) << k;
    EXPECT_NEAR(h501, h500, 1e-3) << k;
    EXPECT_LT(l501, h501);
  }
}

TEST(Runs, ExactDistributionAgreesWithEnumeration) {
  for (const QJsonValue &row : HypothesisRef("runs").toArray())
    EXPECT_NEAR(RunsDistriIntegral(row["n1"].toInt(), row["n0"].toInt(), row["r"].toInt()),
                row["p"].toDouble(), 1e-14);
  const double p = RunsDistriIntegral(20, 20, 10);
  EXPECT_GT(p, 0);
  EXPECT_LT(p, 1);
}

TEST(Runs, Tests) {
  double p;
  EXPECT_FALSE(RunsTest({true, true, false, false, true, true, false, false}, p));
  EXPECT_NEAR(p, 26.0 / 70, 1e-15);
  TBoolArray alternating(60);
  for (size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 == 0;
  EXPECT_TRUE(RunsTest(alternating, p));  // too many runs: the smaller normal tail
  TBoolArray blocks(60);
  for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = i < 30;
  EXPECT_TRUE(RunsTest(blocks, p));
  EXPECT_LT(p, 1e-10);
  // One kind only: a single run is the only arrangement.
  EXPECT_FALSE(RunsTest(TBoolArray(10, false), p));
  EXPECT_EQ(p, 1);
  EXPECT_FALSE(RunsTest({}, p));
  TDoubleArray trend;
  for (int i = 0; i < 20; ++i) trend.push_back(i);
  EXPECT_TRUE(RunsTestSerial(trend, p));
  EXPECT_FALSE(RunsTestSerial({}, p));
  EXPECT_EQ(p, -1);
}

TEST(PercentileOfRange, RanksAndCodes) {
  const TDoubleArray x = {5, 1, 4, 2, 3, 9};
  double v = -7;
  EXPECT_EQ(PercentileOfRange(x, 0, 4, 50, v), 0);
  EXPECT_EQ(v, 3);  // rank round(2.5) = 2 of 1..5
  EXPECT_EQ(PercentileOfRange(x, 1, 5, 100, v), 0);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(PercentileOfRange(x, 0, 6, 50, v), -1);
  EXPECT_EQ(PercentileOfRange(x, 0, 5, 101, v), -2);
  EXPECT_EQ(PercentileOfRange(x, 3, 2, 50, v), -3);
}

TEST(TheilSen, SmallExampleAndScipy) {
  double b, a, bl, bu, al, au;
  EXPECT_EQ(TheilSenEstimator({1, 2, 3}, {2, 4, 7}, b, a, bl, bu, al, au), -4);
  EXPECT_EQ(b, 2.5);
  const QJsonValue ref = HypothesisRef("theilsen");
  const TDoubleArray x = Doubles(ref["x"]), y = Doubles(ref["y"]);
  EXPECT_EQ(TheilSenEstimator(x, y, b, a, bl, bu, al, au), 0);
  EXPECT_NEAR(b, ref["slope"].toDouble(), 1e-12);
  EXPECT_NEAR(bl, ref["low"].toDouble(), 1e-12);
  EXPECT_NEAR(bu, ref["high"].toDouble(), 1e-12);
  TDoubleArray residuals;
  for (size_t i = 0; i < x.size(); ++i) residuals.push_back(y[i] - b * x[i]);
  std::sort(residuals.begin(), residuals.end());
  EXPECT_EQ(a, residuals[8]);  // rank round(15 / 2) = 8
  EXPECT_EQ(TheilSenEstimator({1, 2}, {1, 2}, b, a, bl, bu, al, au), -1);
  EXPECT_EQ(TheilSenEstimator({1, 2, 3}, {1, 2}, b, a, bl, bu, al, au), -2);
  EXPECT_EQ(TheilSenEstimator({1, 3, 2}, {1, 2, 3}, b, a, bl, bu, al, au), -3);
}

// Pairs of equal x get the tie slope 1e99; a slope or limit it decides is an error, and the
// outputs stay as they were.
struct TSenTieCase {
  const char *Name;
  TDoubleArray x, y;
};

class TheilSenTies : public testing::TestWithParam<TSenTieCase> {};

TEST_P(TheilSenTies, AreRefused) {
  double v[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(TheilSenEstimator(GetParam().x, GetParam().y, v[0], v[1], v[2], v[3], v[4], v[5]), -5);
  for (double d : v) EXPECT_EQ(d, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TheilSenTies,
    testing::Values(TSenTieCase{"ConstantX", TDoubleArray(12, 5), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                    TSenTieCase{"ThreePoints", {1, 1, 2}, {1, 2, 3}},
                    // 13 of the 45 slopes are ties: the upper limit (rank 34) is one.
                    TSenTieCase{"UpperLimitIsATie",
                                {1, 1, 1, 1, 1, 2, 2, 2, 3, 4},
                                {1, 2, 3, 4, 5, 2, 4, 6, 3, 5}},
                    // Three of six slopes are ties: the median is the mean of a slope and 1e99.
                    TSenTieCase{"HalfTheSlopesAreTies", {1, 1, 1, 2}, {1, 2, 3, 5}}),
    [](const testing::TestParamInfo<TSenTieCase> &info) { return std::string(info.param.Name); });

// Far from the origin the lower slope limit gives the higher intercept; both intervals come in
// ascending order, the intercepts being those of the two limit slopes.
TEST(TheilSen, IntervalsAscendOnALargeOffset) {
  TDoubleArray x, y;
  for (int i = 0; i < 20; ++i) {
    x.push_back(1e6 + i);
    y.push_back(3 + 0.5 * i + std::sin(2.3 * i));
  }
  double b, a, bl, bu, al, au;
  ASSERT_EQ(TheilSenEstimator(x, y, b, a, bl, bu, al, au), 0);
  EXPECT_LT(bl, b);
  EXPECT_LT(b, bu);
  EXPECT_LT(al, au);
  EXPECT_EQ(al, TheilSenIntercept(x, y, bu));
  EXPECT_EQ(au, TheilSenIntercept(x, y, bl));
  EXPECT_EQ(a, TheilSenIntercept(x, y, b));
}

// The slope and its limits are order statistics of the pairwise slopes: they must be the values
// a full sort puts at their ranks, for odd and even counts, ties in x (slopes of 1e99) and
// repeated slopes.
struct TSenCase {
  const char *Name;
  int N;
  int XStep;  // x advances every XStep points: ties in x from 2 on
  int YLevels;  // 0: continuous y, else y rounded to so many levels
};

class TheilSenRanks : public testing::TestWithParam<TSenCase> {};

TEST_P(TheilSenRanks, AreTheSortedSlopesAtTheirRanks) {
  const TSenCase &tc = GetParam();
  TDoubleArray x, y;
  for (int i = 0; i < tc.N; ++i) {
    x.push_back(i / tc.XStep);
    const double v = 0.3 * i + std::sin(1.7 * i);
    y.push_back(tc.YLevels ? std::round(v * tc.YLevels / tc.N) : v);
  }
  TDoubleArray slopes;
  for (int j = 0; j < tc.N; ++j)
    for (int k = j + 1; k < tc.N; ++k)
      slopes.push_back(x[k] == x[j] ? 1e99 : (y[k] - y[j]) / (x[k] - x[j]));
  std::sort(slopes.begin(), slopes.end());
  const int C = int(slopes.size());
  const double n = tc.N, spread = 1.96 * std::sqrt(n * (n - 1) * (2 * n + 5) / 18);
  const int upper = std::min(int(std::nearbyint((spread + C) / 2 + 1)), C);
  const int lower = std::max(int(std::nearbyint((C - spread) / 2)), 1);
  double b, a, bl, bu, al, au;
  TheilSenEstimator(x, y, b, a, bl, bu, al, au);
  EXPECT_EQ(b, C % 2 == 1 ? slopes[C / 2] : (slopes[C / 2 - 1] + slopes[C / 2]) / 2);
  EXPECT_EQ(bl, slopes[size_t(lower - 1)]);
  EXPECT_EQ(bu, slopes[size_t(upper - 1)]);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, TheilSenRanks,
    testing::Values(TSenCase{"OddCount", 14, 1, 0}, TSenCase{"EvenCount", 12, 1, 0},
                    TSenCase{"TiesInX", 41, 3, 0}, TSenCase{"RepeatedSlopes", 60, 1, 4},
                    TSenCase{"Larger", 301, 2, 0}),
    [](const testing::TestParamInfo<TSenCase> &info) { return std::string(info.param.Name); });

TEST(GiniAndAkaike, Values) {
  const QJsonValue ref = HypothesisRef("gini");
  EXPECT_NEAR(GiniCoeff(Doubles(ref["x"])), ref["g"].toDouble(), 1e-12);
  EXPECT_EQ(GiniCoeff({}), 0);
  EXPECT_EQ(GiniCoeff({-1, 1}), 0);
  EXPECT_EQ(GiniCoeff({3, 3, 3}), 0);
  EXPECT_NEAR(AkaikeInfoCriterion(10, 3, 20), 10 * std::log(2.0) + 6, 1e-12);
}

TEST(ProbDensity, IntegratesToOneAndFindsTheMode) {
  TVector sample, density;
  sample.Resize(7);
  const double x[] = {2.0, 1.0, 3.0, 2.2, 1.9, 2.1, 5.0};
  std::copy(std::begin(x), std::end(x), sample.Values());
  int minIx, maxIx, calls = 0, last = -1;
  auto progress = [&](QObject *, int percent) {
    ++calls;
    EXPECT_GE(percent, last);
    last = percent;
  };
  EXPECT_EQ(EstimateProbDensity(sample, density, -5, 12, 1, 1.0, 400, minIx, maxIx, progress), 0);
  EXPECT_TRUE(std::is_sorted(sample.Values(), sample.Values() + 7));
  EXPECT_EQ(density.NrOfElem(), 401);
  double area = 0;
  for (int i = 1; i <= 401; ++i) area += density.GetVal(i) * 17.0 / 400;
  EXPECT_NEAR(area, 1, 1e-3);
  const double mode = -5 + (maxIx - 1) * 17.0 / 400;
  EXPECT_NEAR(mode, 2.05, 0.15);
  EXPECT_EQ(minIx, 1);
  EXPECT_EQ(calls, 7 + 401);
  EXPECT_EQ(last, 100);
}

TEST(ProbDensity, WidthsUseDataPointsOnly) {
  // One point: no neighbours, the kernel keeps WindowWidth times Smoothing; far from 0 a phantom
  // zero would have shrunk it.
  TVector sample, density;
  sample.Resize(1);
  sample.SetVal(1, 100);
  int minIx, maxIx;
  EXPECT_EQ(EstimateProbDensity(sample, density, 90, 110, 0.5, 4, 20, minIx, maxIx, nullptr), 0);
  const double h = 0.5 * 4;
  EXPECT_NEAR(density.GetVal(11), 1 / (h * std::sqrt(2 * std::numbers::pi)), 1e-12);
  EXPECT_EQ(maxIx, 11);
  EXPECT_EQ(EstimateProbDensity(sample, density, 0, 1, 1, 1, 9, minIx, maxIx, nullptr), -1);
  EXPECT_EQ(EstimateProbDensity(sample, density, 0, 1, 0, 1, 10, minIx, maxIx, nullptr), -2);
}
