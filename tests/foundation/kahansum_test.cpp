/*
 * Checks that compensated summation keeps tiny additions, and that a mean over NaN stays NaN.
 */
#include "foundation/kahansum.h"
#include "foundation/spreadsums.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(KahanSum, KeepsAdditionsBelowTheRoundingStep) {
  TKahanSum sum;
  sum.Add(1.0);
  double naive = 1.0;
  // Ten million times 1e-16 makes 1e-9, yet each addition is below half the step at 1.0, about
  // 1.1e-16.
  for (int i = 0; i < 10000000; ++i) {
    sum.Add(1e-16);
    naive += 1e-16;
  }
  EXPECT_LT(std::abs(sum.Sum() - 1.000000001), 1e-15);
  EXPECT_EQ(naive, 1.0);  // what the compensation prevents
}

TEST(KahanSum, ResetStartsAfresh) {
  TKahanSum sum;
  EXPECT_EQ(sum.Sum(), 0.0);
  sum.Add(1.0);
  // If this remainder outlived Reset, 0.5 + 1e-16 would round to the next double above 0.5.
  sum.Add(1e-16);
  sum.Reset();
  sum.Add(0.5);
  EXPECT_EQ(sum.Sum(), 0.5);
}

TEST(KahanSum, IsOwnedByItsParent) {
  QObject owner;
  auto *sum = new TKahanSum(&owner);
  EXPECT_EQ(sum->parent(), &owner);
}

TEST(MeanOfValues, OfNotANumberIsNaN) {
  // The largest magnitude stays 0, which gives no scale for the second pass.
  TMeanOfValues m;
  m.Add(std::nan(""));
  EXPECT_TRUE(std::isnan(m.Mean([](auto visit) { visit(std::nan("")); })));
}
