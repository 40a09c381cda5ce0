/*
 * Checks that seeding the shared generator repeats its sequence, that draws stay in range, and
 * that a new seed also drops the value RandomGauss holds back.
 */
#include "foundation/random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, SeedMakesRunReproducible) {
  SetRandSeed(42);
  std::vector<double> a;
  for (int i = 0; i < 5; ++i) a.push_back(Random());
  const int ia = Random(1000);
  SetRandSeed(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random(), a[i]);
  EXPECT_EQ(Random(1000), ia);
  // The seed reported is the one set, unchanged by the draws since.
  EXPECT_EQ(RandSeed(), 42u);
}

TEST(Random, RangesAreRespected) {
  SetRandSeed(7);
  // Staying in range is not enough: both ends, 0 and 2, must also turn up.
  bool sawZero = false, sawTop = false;
  for (int i = 0; i < 10000; ++i) {
    const double r = Random();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    const int k = Random(3);
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 2);
    sawZero |= k == 0;
    sawTop |= k == 2;
  }
  EXPECT_TRUE(sawZero && sawTop);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
}

#include "foundation/randomdraws.h"

TEST(Random, ReseedForgetsCachedGaussValue) {
  SetRandSeed(3);
  const double first = RandomGauss();
  SetRandSeed(3);
  RandomGauss();
  RandomGauss();  // leaves nothing cached: a pair was used up
  SetRandSeed(3);
  // Without the reset, the next call would return this cached value instead of a fresh one.
  RandomGauss();  // leaves the second value of the pair cached
  SetRandSeed(3);
  EXPECT_EQ(RandomGauss(), first);
}
