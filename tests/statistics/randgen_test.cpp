// TRandGen: the table, its fillers and the distribution of the drawn numbers.
#include "statistics/randgen.h"

#include "foundation/random.h"
#include "statistics/continuousdistributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Sets up a table of bin probabilities, then reads it back, rescales it, fills it from densities
// and samples it with Random. Bins count from 1, and bin i starts at the low border plus i - 1 bin
// widths. Between two bin starts the sampled density runs linearly, which is why the last bin
// falls to 0 and why a single filled bin also draws into the one before it. The tests that count
// draws call SetRandSeed first, so their tolerances meet the same numbers on each run.
TEST(RandGen, ResolutionIsClampedAndStartsFlat) {
  TRandGen gen;
  EXPECT_EQ(gen.Resolution(), 500);
  EXPECT_EQ(gen.Probability(500), 1.0);
  for (const auto &[set, want] : {std::pair{5, 10}, {5000, 4000}, {77, 77}}) {
    // The marked bin shows that a new resolution resets the whole table to 1 instead of keeping or
    // stretching the old values.
    gen.SetProbability(3, 0.25);
    gen.SetResolution(set);
    EXPECT_EQ(gen.Resolution(), want);
    for (int i = 1; i <= want; ++i) ASSERT_EQ(gen.Probability(i), 1.0) << set << " bin " << i;
    EXPECT_EQ(gen.Probability(want + 1), 0);
  }
}

TEST(RandGen, ProbabilitiesAreClampedAndOutsideIndexesIgnored) {
  TRandGen gen;
  EXPECT_EQ(gen.Probability(0), 0);
  gen.SetProbability(3, 1.5);
  EXPECT_EQ(gen.Probability(3), 1.0);
  gen.SetProbability(4, -2);
  EXPECT_EQ(gen.Probability(4), 0.0);
  gen.SetProbability(501, 0.5);
  EXPECT_EQ(gen.Probability(501), 0);
}

TEST(RandGen, BinStartsAndIndexes) {
  TRandGen gen;
  EXPECT_EQ(gen.IndexOfLambda(0), 1);  // default borders: an interval of width 0
  EXPECT_EQ(gen.IndexOfLambda(-1), 0);
  EXPECT_EQ(gen.IndexOfLambda(1), 501);
  gen.SetLowBorder(2);
  gen.SetHighBorder(12);
  gen.SetResolution(10);
  // Ten bins over 2..12 are 1 wide, so bin 4 starts at 2 + 3 * 1 = 5. Index 0 and index 11 read
  // the two borders.
  EXPECT_EQ(gen.Lambda(0), 2);
  EXPECT_EQ(gen.Lambda(11), 12);
  EXPECT_EQ(gen.Lambda(1), 2);
  EXPECT_EQ(gen.Lambda(4), 5);
  EXPECT_EQ(gen.IndexOfLambda(1.9), 0);
  EXPECT_EQ(gen.IndexOfLambda(2), 1);
  EXPECT_EQ(gen.IndexOfLambda(5.5), 4);
  // The high border itself no longer belongs to bin 10: from 12 upwards the index is the
  // resolution plus 1, as 0 stands for values below the low border.
  EXPECT_EQ(gen.IndexOfLambda(12), 11);
  EXPECT_EQ(gen.IndexOfLambda(12.1), 11);
}

TEST(RandGen, NormalizeAndStandardize) {
  TRandGen gen;
  gen.SetResolution(10);
  gen.Normalize();
  EXPECT_EQ(gen.Probability(1), 1.0) << "a flat table stays";
  // The values run from 0.15 to 0.6. Normalize maps the smallest to 0 and the largest to 1, so bin
  // 4 with 0.3 becomes 0.15 / 0.45 = 3/9.
  for (int i = 1; i <= 10; ++i) gen.SetProbability(i, 0.1 + 0.05 * i);
  gen.Normalize();
  EXPECT_DOUBLE_EQ(gen.Probability(1), 0);
  EXPECT_DOUBLE_EQ(gen.Probability(10), 1);
  EXPECT_NEAR(gen.Probability(4), 3.0 / 9, 1e-15);
  for (int i = 1; i <= 10; ++i) gen.SetProbability(i, 0.05 * i);
  // Standardize only divides by the largest value: 0.25 / 0.5 = 0.5 in bin 5. An all-zero table
  // has nothing to divide by, so it returns false and stays as it is.
  EXPECT_TRUE(gen.Standardize());
  EXPECT_DOUBLE_EQ(gen.Probability(5), 0.5);
  for (int i = 1; i <= 10; ++i) gen.SetProbability(i, 0);
  EXPECT_FALSE(gen.Standardize());
  EXPECT_EQ(gen.Probability(1), 0);
}

TEST(RandGen, FillersEvaluateAtTheBinStarts) {
  TRandGen gen;
  gen.SetResolution(10);
  gen.SetLowBorder(-5);
  gen.SetHighBorder(5);
  gen.NormalDistri(0, 2);
  EXPECT_EQ(gen.Probability(6), 1.0);  // x = 0
  EXPECT_DOUBLE_EQ(gen.Probability(1), std::exp(-0.5 * 25 / 4));
  // A standard deviation of 0 leaves a single spike in the bin that starts at the mean.
  gen.NormalDistri(0, 0);
  EXPECT_EQ(gen.Probability(6), 1.0);
  EXPECT_EQ(gen.Probability(5), 0.0);
  gen.tDistri(3);
  EXPECT_DOUBLE_EQ(gen.Probability(8), tDistriDensity(2, 3));
  gen.Chi2Distri(4);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(gen.Probability(i), 0) << "bins starting below 0";
  EXPECT_DOUBLE_EQ(gen.Probability(8), Chi2DistriDensity(2, 4));
  gen.FDistri(3, 7);
  EXPECT_EQ(gen.Probability(6), 0);  // x = 0
  EXPECT_DOUBLE_EQ(gen.Probability(7), FDistriDensity(1, 3, 7));
  gen.WeibullDistri(2, 3);
  EXPECT_DOUBLE_EQ(gen.Probability(9), WeibullDistriDensity(3, 2, 3));
  gen.UniformDistri();
  EXPECT_EQ(gen.Probability(1), 1.0);
}

TEST(RandGen, FlatTableIsUniformExceptTheFallingLastBin) {
  TRandGen gen;
  gen.SetResolution(10);
  gen.SetHighBorder(10);
  SetRandSeed(7);
  // The table weighs 9 * 1 + 0.5 = 9.5, so 95000 draws put about 10000 into each full bin and 5000
  // into the last.
  constexpr int n = 95000;
  std::vector<int> counts(10, 0);
  double lastBinSum = 0;
  for (int k = 0; k < n; ++k) {
    const double x = gen.Random();
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 10);
    ++counts[size_t(x)];
    if (x >= 9) lastBinSum += x - 9;
  }
  // Bins 1 to 9 weigh 1 each, the last bin 1/2 (its height falls from 1 to 0).
  for (int b = 0; b < 9; ++b) EXPECT_NEAR(counts[size_t(b)], n / 9.5, 4 * std::sqrt(n / 9.5)) << b;
  EXPECT_NEAR(counts[9], n / 19.0, 4 * std::sqrt(n / 19.0));
  EXPECT_NEAR(lastBinSum / counts[9], 1.0 / 3, 0.02);  // density 2(1 - u) has mean 1/3
}

TEST(RandGen, DrawsFollowTheTable) {
  TRandGen gen;
  gen.SetResolution(10);
  gen.SetHighBorder(10);
  for (int i = 1; i <= 10; ++i) gen.SetProbability(i, 0);
  gen.SetProbability(3, 1);
  SetRandSeed(11);
  int inBin3 = 0;
  for (int k = 0; k < 4000; ++k) {
    const double x = gen.Random();
    ASSERT_GE(x, 1) << "bin 2 rises towards bin 3";
    ASSERT_LT(x, 3) << "bin 3 falls towards bin 4";
    inBin3 += x >= 2;
  }
  // The ramps over 1..2 and 2..3 have equal areas, so half of the 4000 draws are due at 2 or
  // above. The standard deviation is about 32, which makes 200 a wide margin.
  EXPECT_NEAR(inBin3, 2000, 200);
}

TEST(RandGen, AnEmptyTableStillEnds) {
  TRandGen gen;
  gen.SetResolution(10);
  gen.SetLowBorder(-1);
  gen.SetHighBorder(1);
  for (int i = 1; i <= 10; ++i) gen.SetProbability(i, 0);
  const double x = gen.Random();
  EXPECT_GE(x, -1);
  EXPECT_LT(x, 1);
}
