/*
 * Sorting, shuffling, random filling and resampling are checked, partly with exact results and
 * partly by counting many random draws. Tests that count draws set a seed first, so their outcome
 * is repeatable and the limits are not hit by chance from run to run. Index lists returned by
 * sorting and resampling start at 1, which is why the checks subtract 1 before using them.
 * Resampling also needs non-empty targets and index arrays on entry, even though it replaces their
 * contents.
 */
#include "foundation/openarrays_sort.h"

#include "foundation/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

TEST(OpenArraysSort, SortVectorWithIndex) {
  TDoubleArray d{3, 1, 2};
  TIntArray ix;
  ASSERT_EQ(SortVector(true, d, ix), 0);
  EXPECT_EQ(d, (TDoubleArray{1, 2, 3}));
  // The smallest value was the second element, so the index list begins with 2.
  EXPECT_EQ(ix, (TIntArray{2, 3, 1}));
  TDoubleArray one{5};
  EXPECT_EQ(SortVector(true, one, ix), -1);
  // A single element or none gives -1 because there is nothing to sort, but the index list is
  // still set to match the data.
  EXPECT_EQ(ix, (TIntArray{1}));
  TDoubleArray none;
  EXPECT_EQ(SortVector(false, none, ix), -1);
  EXPECT_TRUE(ix.empty());
}

// Random data with ties, both directions: sorted, and the index points at the original values.
TEST(OpenArraysSort, SortVectorMatchesStdSort) {
  SetRandSeed(3);
  for (int trial = 0; trial < 40; ++trial) {
    const bool asc = trial % 2 == 0;
    // At least two elements are drawn, since SortVector answers -1 for fewer.
    TDoubleArray d(2 + Random(60));
    for (double &x : d) x = Random(trial < 20 ? 5 : 1000);
    const TDoubleArray orig = d;
    TIntArray ix;
    ASSERT_EQ(SortVector(asc, d, ix), 0);
    TDoubleArray expected = orig;
    if (asc)
      std::sort(expected.begin(), expected.end());
    else
      std::sort(expected.begin(), expected.end(), std::greater<>());
    EXPECT_EQ(d, expected);
    for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(orig[ix[i] - 1], d[i]);
    // With ties, a repeated index could still point at the right value. Sorting the indices and
    // comparing them with 1..n shows that each one occurs exactly once.
    std::sort(ix.begin(), ix.end());
    for (size_t i = 0; i < ix.size(); ++i) EXPECT_EQ(ix[i], static_cast<int>(i) + 1);
  }
}

TEST(OpenArraysSort, SortUnique) {
  TIntArray d{4, 1, 4, 4, 2};
  // The result is the number of duplicates removed: five values shrink to three, which gives 2.
  EXPECT_EQ(SortUniqueIntArray(d, true), 2);
  EXPECT_EQ(d, (TIntArray{1, 2, 4}));
  TIntArray e{1, 3, 2};
  EXPECT_EQ(SortUniqueIntArray(e, false), 0);
  EXPECT_EQ(e, (TIntArray{3, 2, 1}));
  TIntArray same{7, 7};
  EXPECT_EQ(SortUniqueIntArray(same, true), 1);
  EXPECT_EQ(same, (TIntArray{7}));
  TIntArray one{1};
  EXPECT_EQ(SortUniqueIntArray(one, true), -1);
}

// Every permutation of three elements is about equally likely, the identity included.
TEST(OpenArraysShuffle, Uniform) {
  SetRandSeed(17);
  std::map<TIntArray, int> counts;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    // Each draw starts again from the same order, so the counts belong to single shuffles and not
    // to a chain of them.
    TIntArray d{0, 1, 2};
    ASSERT_EQ(ShuffleIntArray(d), 0);
    ++counts[d];
  }
  ASSERT_EQ(counts.size(), 6u);
  // The expected count is 10000 with a standard deviation of about 91, so a margin of 500 leaves
  // room for chance but not for a real bias.
  for (const auto &[perm, n] : counts) EXPECT_NEAR(n, draws / 6, 500);
  TIntArray one{4};
  EXPECT_EQ(ShuffleIntArray(one), -1);
}

TEST(OpenArraysShuffle, TwoElementsCanStay) {
  SetRandSeed(5);
  int stayed = 0;
  for (int i = 0; i < 200; ++i) {
    TIntArray d{0, 1};
    ShuffleIntArray(d);
    stayed += d[0] == 0;
  }
  // About 100 of 200 pairs should stay in place. A shuffle that swaps each time would give 0.
  EXPECT_GT(stayed, 50);
  EXPECT_LT(stayed, 150);
}

TEST(OpenArraysRandomFill, Codes) {
  TIntArray a(5, -9);
  // Five distinct values cannot come from 1..3. The wide range in the next call is refused as well
  // when repeats are forbidden, but accepted further down when they are allowed.
  EXPECT_EQ(RandomFillIntArray(a, 1, 3, false), -3);
  EXPECT_EQ(RandomFillIntArray(a, 0, 2000000, false), -4);
  EXPECT_EQ(RandomFillIntArray(a, 2000000, 0, false), -2);
  EXPECT_EQ(a, TIntArray(5, -9));
  TIntArray none;
  EXPECT_EQ(RandomFillIntArray(none, 0, 1, true), -1);
  EXPECT_EQ(RandomFillIntArray(a, 1, 3, true), 0);
  for (int x : a) EXPECT_TRUE(x >= 1 && x <= 3);
  EXPECT_EQ(RandomFillIntArray(a, 0, 2000000, true), 0);
  for (int x : a) EXPECT_TRUE(x >= 0 && x <= 2000000);
}

TEST(OpenArraysRandomFill, DistinctValuesAndFullRange) {
  SetRandSeed(8);
  TIntArray a(10);
  // The range -5..4 has exactly ten candidates for ten places, so each must appear once, the lower
  // bound included.
  ASSERT_EQ(RandomFillIntArray(a, -5, 4, false), 0);
  EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 10u);
  EXPECT_EQ(*std::min_element(a.begin(), a.end()), -5);
  // The full 32-bit range with repetitions allowed.
  TIntArray b(100);
  // This range holds 2^32 values, a width that does not fit an int. The lower bound is written as
  // a difference because 2147483648 is not an int literal.
  EXPECT_EQ(RandomFillIntArray(b, -2147483647 - 1, 2147483647, true), 0);
  EXPECT_GT(std::set<int>(b.begin(), b.end()).size(), 95u);
}

// A single draw from 1..3 without repetition picks each value, the first one too, about equally.
TEST(OpenArraysRandomFill, EveryCandidateCanComeFirst) {
  SetRandSeed(21);
  std::map<int, int> counts;
  for (int i = 0; i < 3000; ++i) {
    TIntArray a(1);
    RandomFillIntArray(a, 1, 3, false);
    ++counts[a[0]];
  }
  // Each value is expected 1000 times with a standard deviation of about 26, so 150 is a wide
  // margin.
  for (int v = 1; v <= 3; ++v) EXPECT_NEAR(counts[v], 1000, 150) << v;
}

TEST(OpenArraysResample, KeepsColumnsAtFullPercentage) {
  SetRandSeed(1);
  TDouble2DArray src(4, TDoubleArray(6));
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 6; ++r) src[c][r] = 10 * c + r;
  TDouble2DArray dst{{0}};
  TIntArray cols{0}, rows{0};
  ASSERT_EQ(ResampleMatrix(src, dst, 100, 100, false, cols, rows), 0);
  EXPECT_EQ(cols, (TIntArray{1, 2, 3, 4}));
  // The row order is random and needed again for the comparison below, so a copy is sorted
  // instead.
  TIntArray sortedRows = rows;
  std::sort(sortedRows.begin(), sortedRows.end());
  EXPECT_EQ(sortedRows, (TIntArray{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(dst.size(), 4u);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 6; ++r) EXPECT_EQ(dst[c][r], src[c][rows[r] - 1]);
}

TEST(OpenArraysResample, SubsetAndBootstrap) {
  SetRandSeed(2);
  TDouble2DArray src(10, TDoubleArray(8));
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 8; ++r) src[c][r] = 100 * c + r;
  TDouble2DArray dst{{0}};
  TIntArray cols{0}, rows{0};
  // 25 % of 10 columns rounds half to even: 2 columns; 150 % of the rows is refused.
  EXPECT_EQ(ResampleMatrix(src, dst, 25, 150, true, cols, rows), -2);
  ASSERT_EQ(ResampleMatrix(src, dst, 25, 100, true, cols, rows), 0);
  ASSERT_EQ(cols.size(), 2u);
  // Columns are drawn without repetition even in bootstrap mode. Rows may repeat there, so only
  // their number is checked.
  EXPECT_NE(cols[0], cols[1]);
  ASSERT_EQ(rows.size(), 8u);
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 8; ++r) EXPECT_EQ(dst[c][r], src[cols[c] - 1][rows[r] - 1]);
}

TEST(OpenArraysResample, Codes) {
  const TDouble2DArray src(10, TDoubleArray(3, 1));
  TDouble2DArray dst{{0}}, empty;
  TIntArray cols{0}, rows{0}, none;
  // 0.1 % of ten columns is 0.01 and rounds to no column at all, which is refused like a
  // percentage above 100.
  EXPECT_EQ(ResampleMatrix(src, dst, 0.1, 100, false, cols, rows), -1);
  EXPECT_EQ(ResampleMatrix(src, dst, 100.5, 100, false, cols, rows), -1);
  // Both percentages are bad here, and the row code -2 takes the place of the column code -1.
  EXPECT_EQ(ResampleMatrix(src, dst, 0.1, 0, false, cols, rows), -2);
  EXPECT_EQ(ResampleMatrix(src, empty, 100, 100, false, cols, rows), -4);
  EXPECT_EQ(ResampleMatrix(src, dst, 100, 100, false, none, rows), -5);
  EXPECT_EQ(ResampleMatrix({}, dst, 100, 100, false, cols, rows), -3);
  EXPECT_EQ(dst, (TDouble2DArray{{0}}));
  EXPECT_EQ(cols, (TIntArray{0}));
}
