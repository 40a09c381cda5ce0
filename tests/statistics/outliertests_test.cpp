// Dean-Dixon and Grubbs outlier tests.
#include "statistics/outliertests.h"

#include "matrix/vector.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

// Checks the Dean-Dixon and Grubbs tests first through their critical values and then on whole
// data sets. Both lookups answer -1 for arguments they do not cover. DeanDixonTest returns the
// position of the suspect value, or -1 when none stands out, and raises on a sample size without a
// table row. GrubbsTest returns a status code instead and hands back the statistic and the
// position by reference. The array forms count positions from 0, the TVector forms from 1.
TEST(DeanDixon, TableRowsAndBounds) {
  EXPECT_DOUBLE_EQ(DeanDixonCriticalValues(3, Dot050), 0.941);
  EXPECT_DOUBLE_EQ(DeanDixonCriticalValues(13, Dot001), 0.713);
  EXPECT_DOUBLE_EQ(DeanDixonCriticalValues(20, Dot010), 0.538);
  EXPECT_DOUBLE_EQ(DeanDixonCriticalValues(100, Dot500), 0.111);
  EXPECT_EQ(DeanDixonCriticalValues(2, Dot050), -1);
  EXPECT_EQ(DeanDixonCriticalValues(101, Dot050), -1);
  // Computed rows lie between their published neighbours and fall with the level.
  for (int n = 15; n < 100; ++n)
    for (int level = Dot001; level <= Dot500; ++level) {
      const auto l = static_cast<TSignifLevelEx>(level);
      EXPECT_GE(DeanDixonCriticalValues(n, l), DeanDixonCriticalValues(n + 1, l)) << n;
      if (level > Dot001) {
        EXPECT_LT(DeanDixonCriticalValues(n, l),
                  DeanDixonCriticalValues(n, static_cast<TSignifLevelEx>(level - 1)));
      }
    }
}

TEST(DeanDixon, FindsTheHighOutlier) {
  double statistic = -1;
  EXPECT_EQ(DeanDixonTest({1, 2, 3, 4, 100}, Dot050, statistic), 4);
  // The gap to the nearest neighbour over the whole range: (100 - 4) / (100 - 1).
  EXPECT_NEAR(statistic, 96.0 / 99, 1e-12);
}

TEST(DeanDixon, LowOutlierAndTies) {
  double statistic;
  // n = 8 uses r11: low = (x2 - x1)/(x7 - x1) = 15/15.4.
  EXPECT_EQ(DeanDixonTest({10, 10.2, -5, 10.1, 10.4, 10.3, 10.5, 10.25}, Dot050, statistic), 2);
  EXPECT_NEAR(statistic, 15 / 15.4, 1e-12);
  // Equal values have a range of zero, so the ratio would be 0/0; the expected answer is no
  // outlier and a statistic of 0.
  EXPECT_EQ(DeanDixonTest({5, 5, 5, 5, 5, 5}, Dot050, statistic), -1);
  EXPECT_EQ(statistic, 0);
}

TEST(DeanDixon, VectorFormCountsFromOneAndTooFewRaise) {
  TVector v;
  v.Resize(5);
  const double x[] = {100, 1, 2, 3, 4};
  std::copy(std::begin(x), std::end(x), v.Values());
  double statistic;
  EXPECT_EQ(DeanDixonTestVec(v, Dot050, statistic), 1);
  EXPECT_THROW(DeanDixonTest({1, 2}, Dot050, statistic), EQKTStatisError);
  EXPECT_THROW(DeanDixonTest(TDoubleArray(101, 1.0), Dot050, statistic), EQKTStatisError);
}

TEST(Grubbs, CriticalValuesAndTest) {
  // Published two-sided 5 % value for n = 10: 2.290.
  EXPECT_NEAR(GrubbsCriticalValues(10, 0.05, true), 2.2900, 5e-4);
  EXPECT_NEAR(GrubbsCriticalValues(10, 0.05, false), 2.1761, 5e-4);
  EXPECT_EQ(GrubbsCriticalValues(2, 0.05, true), -1);
  EXPECT_EQ(GrubbsCriticalValues(10, 1.0, true), -1);
  double statistic;
  int outlier;
  const TDoubleArray data = {9.9, 10.1, 10.0, 9.8, 10.2, 10.0, 13.5, 9.9, 10.1, 10.0};
  EXPECT_EQ(GrubbsTest(data, 0.05, statistic, outlier), 0);
  EXPECT_EQ(outlier, 6);
  EXPECT_GT(statistic, 2.29);
  // The status is 0 with and without an outlier; only the position, here -1, tells the two apart.
  EXPECT_EQ(GrubbsTest({1, 2, 3, 4, 5}, 0.05, statistic, outlier), 0);
  EXPECT_EQ(outlier, -1);
}

TEST(Grubbs, Refusals) {
  // Both start at 5 so that the checks below prove a refusal overwrites them.
  double statistic = 5;
  int outlier = 5;
  EXPECT_EQ(GrubbsTest({1, 2, 3}, 0.05, statistic, outlier), -2);
  EXPECT_EQ(statistic, 0);
  EXPECT_EQ(outlier, -1);
  EXPECT_EQ(GrubbsTest({1, 2, 3, 4}, 0, statistic, outlier), -1);
  EXPECT_EQ(GrubbsTest({4, 4, 4, 4}, 0.05, statistic, outlier), 0);
  EXPECT_EQ(statistic, 0);
  EXPECT_EQ(outlier, -1);
  TVector v;
  v.Resize(5);
  const double x[] = {1, 1.1, 0.9, 1, 9};
  std::copy(std::begin(x), std::end(x), v.Values());
  EXPECT_EQ(GrubbsTestVec(v, 0.05, statistic, outlier), 0);
  EXPECT_EQ(outlier, 5);
}
