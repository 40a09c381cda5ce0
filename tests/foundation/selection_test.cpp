/*
 * Checks the selection of the k-th smallest value, within a range of an array and over data with
 * one frequent value. SelectKthSmallest reorders the range it is given, so tests that need the
 * data again pass a copy. Its rank k is an index into the whole array, not an offset from the
 * start of the range. SelectKthSmallestWithTies takes the frequent value as its third argument and
 * leaves the data unchanged.
 */
#include "foundation/selection.h"

#include "foundation/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(SelectKthSmallest, DuplicatesAndAllEqual) {
  std::vector<double> a{5, 5, 1};
  EXPECT_EQ(SelectKthSmallest(a, 0, 0, 2), 1);
  std::vector<double> same{3, 3, 3};
  EXPECT_EQ(SelectKthSmallest(same, 1, 0, 2), 3);
  EXPECT_EQ(same, (std::vector<double>{3, 3, 3}));
}

TEST(SelectKthSmallest, EmptyRangeGivesZero) {
  std::vector<double> a{4, 2};
  // A range whose last index lies before its first gives 0 without reading the array.
  EXPECT_EQ(SelectKthSmallest(a, 0, 1, 0), 0);
  std::vector<double> none;
  EXPECT_EQ(SelectKthSmallest(none, 0, 0, -1), 0);
}

// Every rank of random data, with many ties, over the whole array and over a sub-range.
TEST(SelectKthSmallest, MatchesSortedOrder) {
  // A fixed seed makes a failing trial repeatable.
  SetRandSeed(11);
  for (int trial = 0; trial < 50; ++trial) {
    const int n = 1 + Random(40);
    std::vector<double> data(n);
    // Odd trials draw from just 5 values, which forces many ties; even trials draw from 1000.
    for (double &v : data) v = Random(trial % 2 ? 5 : 1000);
    // Gives 0 <= first <= last < n, so the range holds at least one element.
    const int first = Random(n), last = first + Random(n - first);
    std::vector<double> sorted(data.begin() + first, data.begin() + last + 1);
    std::sort(sorted.begin(), sorted.end());
    for (int k = first; k <= last; ++k) {
      // A fresh copy for each rank, as the previous call has already reordered its own.
      std::vector<double> work = data;
      ASSERT_EQ(SelectKthSmallest(work, k, first, last), sorted[k - first]) << trial << " " << k;
      // Only the range is reordered, and it keeps its values.
      EXPECT_TRUE(std::equal(work.begin(), work.begin() + first, data.begin()));
      EXPECT_TRUE(std::equal(work.begin() + last + 1, work.end(), data.begin() + last + 1));
      // Sorting the range afterwards shows that elements were moved, not lost or duplicated.
      std::sort(work.begin() + first, work.begin() + last + 1);
      EXPECT_TRUE(std::equal(sorted.begin(), sorted.end(), work.begin() + first));
    }
  }
}

// A rank outside the range gives the first element of the range instead of hanging.
TEST(SelectKthSmallest, RankOutsideRangeEnds) {
  std::vector<double> a{9, 4, 7, 1};
  // Rank 5 lies outside 1..3, so the value at index 1 is returned.
  EXPECT_EQ(SelectKthSmallest(a, 5, 1, 3), 4);
  std::vector<double> b{9, 4, 7, 1};
  EXPECT_EQ(SelectKthSmallest(b, 0, 1, 3), 4);
}

TEST(SelectKthSmallest, BoundsAreKeptInsideTheArray) {
  std::vector<double> a{3, 1, 2};
  // The bounds -4 and 10 are drawn in to 0 and 2, and rank 2 of three values is the largest.
  EXPECT_EQ(SelectKthSmallest(a, 2, -4, 10), 3);
}

TEST(SelectKthSmallestWithTies, TiesTakeTheirRank) {
  const std::vector<double> data{0, 5, 0, 2, 8, 0, -1};
  // sorted: -1 0 0 0 2 5 8
  const double expected[] = {-1, 0, 0, 0, 2, 5, 8};
  // One value lies below the three zeros, so ranks 1 to 3 give 0 and rank 4 goes on with 2.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(SelectKthSmallestWithTies(data, k, 0, 0), expected[k]) << k;
  EXPECT_EQ(data, (std::vector<double>{0, 5, 0, 2, 8, 0, -1}));
}

TEST(SelectKthSmallestWithTies, NoTiesAndOnlyTies) {
  const std::vector<double> plain{3, 1, 2};
  // 99 doesn't occur in the data, so this is a plain selection without ties.
  EXPECT_EQ(SelectKthSmallestWithTies(plain, 1, 99, 0), 2);
  const std::vector<double> ties{7, 7, 7};
  EXPECT_EQ(SelectKthSmallestWithTies(ties, 2, 7, 0), 7);
}
