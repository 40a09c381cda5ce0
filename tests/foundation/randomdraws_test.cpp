/*
 * Checks the normal draws and the pronounceable words, both fed by the uniform generator of
 * Random. Normal values are made in pairs, one returned and one cached, so the tests set the seed
 * and clear the cache to start from a known state.
 */
#include "foundation/randomdraws.h"

#include "foundation/random.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RandomGauss, PolarPairGivesSecondValueFirst) {
  ClearRandomGaussCache();
  SetRandSeed(5);
  double u1, u2, s;
  // Points outside the unit circle are thrown away, so the number of uniform draws used varies
  // with the seed. The loop has to draw in the same order as RandomGauss for the exact comparisons
  // below to hold.
  do {
    u1 = 2 * Random() - 1;
    u2 = 2 * Random() - 1;
    s = u1 * u1 + u2 * u2;
  } while (s >= 1);
  const double factor = std::sqrt(-2 * std::log(s) / s);
  // Marks where the uniform sequence stands after one pair, to show later that two normal values
  // used up just that pair.
  const double afterPair = Random();

  SetRandSeed(5);
  EXPECT_EQ(RandomGauss(), u2 * factor);
  EXPECT_EQ(RandomGauss(), u1 * factor);  // from the cache: no uniform draw
  EXPECT_EQ(Random(), afterPair);
}

TEST(RandomGauss, ReseedingRepeatsTheSequence) {
  ClearRandomGaussCache();
  SetRandSeed(9);
  const double a = RandomGauss(), b = RandomGauss(), c = RandomGauss();
  ClearRandomGaussCache();
  SetRandSeed(9);
  EXPECT_EQ(RandomGauss(), a);
  EXPECT_EQ(RandomGauss(), b);
  EXPECT_EQ(RandomGauss(), c);
}

TEST(RandomGauss, IsStandardNormal) {
  ClearRandomGaussCache();
  SetRandSeed(123);
  // With this many draws the mean has a standard error of about 0.0022, so the tolerance 0.01 is
  // more than four times as wide.
  const int n = 200000;
  double sum = 0, sumSq = 0;
  int within1 = 0;
  for (int i = 0; i < n; ++i) {
    const double g = RandomGauss();
    sum += g;
    sumSq += g * g;
    within1 += std::abs(g) < 1;
  }
  const double mean = sum / n;
  EXPECT_NEAR(mean, 0, 0.01);
  EXPECT_NEAR(sumSq / n - mean * mean, 1, 0.02);
  EXPECT_NEAR(double(within1) / n, 0.6827, 0.005);
}

namespace {
// The class of each character of a word of length len: V vowel, C consonant, D digit.
QString ExpectedPattern(int len) {
  // Length 9 gives "V" and three times "CV", that is VCVCVCV; the digits go in at index 6, giving
  // VCVCVCDDV.
  QString p = len % 2 ? "V" : "";
  for (int i = 0; i < len / 2 - 1; ++i) p += "CV";
  // For short words the digits go at the end; inserting beyond it would pad the string with
  // blanks.
  p.insert(std::min<qsizetype>(6, p.size()), "DD");
  return p;
}

QChar ClassOf(QChar c) {
  if (QStringLiteral("aeiouy").contains(c)) return 'V';
  if (QStringLiteral("bcdfghjklmnpqrstvwxz").contains(c)) return 'C';
  if (c.isDigit()) return 'D';
  return '?';
}
}  // namespace

TEST(RandomPronounceableWord, ShapeForEveryLength) {
  SetRandSeed(77);
  struct Row {
    int len;
    const char *pattern;
  };
  const Row fixed[] = {{20, "CVCVCVDDCVCVCV"}, {5, "VCVDD"},    {4, "CVDD"},
                       {-3, "CVDD"},           {8, "CVCVCVDD"}, {9, "VCVCVCDDV"}};
  // The helper is checked against patterns written out by hand before it judges the random words.
  // Lengths below 4 count as 4 and those above 14 as 14.
  for (const Row &r : fixed)
    EXPECT_EQ(ExpectedPattern(r.len < 4 ? 4 : std::min(r.len, 14)), r.pattern);
  for (int len = -2; len <= 20; ++len) {
    for (int trial = 0; trial < 20; ++trial) {
      const QString w = RandomPronounceableWord(len);
      QString classes;
      for (QChar c : w) classes += ClassOf(c);
      ASSERT_EQ(classes, ExpectedPattern(std::clamp(len, 4, 14))) << len << " " << w.toStdString();
    }
  }
}

TEST(RandomPronounceableWord, UsesAllLettersAndDigits) {
  SetRandSeed(78);
  QString seen;
  for (int i = 0; i < 2000; ++i)
    for (QChar c : RandomPronounceableWord(14))
      if (!seen.contains(c)) seen += c;
  EXPECT_EQ(seen.size(), 6 + 20 + 10);
}
