/*
 * Distances between rows, tests for order and for two-valued data, counts and position lists are
 * checked on short inputs. Tables are lists of columns, with objects in rows and features in
 * columns. Each distance case runs through the function for one pair and through the one for a
 * range of objects, which must agree. Outputs are filled with other values beforehand, because
 * some functions reset them on failure and others leave them alone.
 */
#include "foundation/openarrays_search.h"

#include "foundation/intoverflow.h"

#include <gtest/gtest.h>

#include <cmath>

// One distance request with both the objects and the features given as zero-based, inclusive
// indices. The expected distance is 0 when the code is negative.
struct DistanceCase {
  const char *name;
  TDistMode mode;
  int obj1, obj2, feat1, feat2;
  int code;
  double dist;
};

void PrintTo(const DistanceCase &c, std::ostream *os) {
  *os << c.name;
}

// Runs the same table against both distance functions, so a case added to it covers the pair as
// well as the range.
class Distances : public testing::TestWithParam<DistanceCase> {};

// Rows are objects: row 0 = (1, 2, 0), row 1 = (2, 0, 2), row 2 = (0, 0, 0).
TEST_P(Distances, Table) {
  const DistanceCase &c = GetParam();
  const TDouble2DArray mat{{1, 2, 0}, {2, 0, 0}, {0, 2, 0}};
  double dist = 99;
  EXPECT_EQ(DistanceOfObjects(mat, c.mode, c.obj1, c.obj2, c.feat1, c.feat2, dist), c.code);
  EXPECT_DOUBLE_EQ(dist, c.dist);
  TDoubleArray dists{99};
  // Giving obj2 as first and last object makes a range of one, which must produce the same value
  // as the pair. On failure the list is emptied, so the 99 must not survive.
  EXPECT_EQ(DistancesToObjects(mat, c.mode, c.obj1, c.obj2, c.obj2, c.feat1, c.feat2, dists),
            c.code);
  if (c.code == 0) {
    ASSERT_EQ(dists.size(), 1u);
    EXPECT_DOUBLE_EQ(dists[0], c.dist);
  } else {
    EXPECT_TRUE(dists.empty());
  }
}

TEST(OpenArraysDistance, DistancesToARangeOfObjects) {
  const TDouble2DArray mat{{1, 2, 0}, {2, 0, 0}, {0, 2, 0}};
  TDoubleArray dists;
  ASSERT_EQ(DistancesToObjects(mat, dmManhattan, 0, 0, 2, 0, 2, dists), 0);
  EXPECT_EQ(dists, (TDoubleArray{0, 5, 3}));
  // A first object behind the last is an empty range and succeeds with an empty list, whereas an
  // index outside the table is refused.
  EXPECT_EQ(DistancesToObjects(mat, dmManhattan, 0, 2, 1, 0, 2, dists), 0);
  EXPECT_TRUE(dists.empty());
  EXPECT_EQ(DistancesToObjects(mat, dmManhattan, 0, 1, 3, 0, 2, dists), -2);
  EXPECT_EQ(DistancesToObjects(mat, dmManhattan, 0, -1, 2, 0, 2, dists), -2);
}

// Jaccard and Dice are similarities here, so larger means more alike. Rows 0 and 1 have the
// product sum 2 and the squared sums 5 and 8: Jaccard is 2 / (5 + 8 - 2) = 2/11, Dice is 2 * 2 /
// (5 + 8) = 4/13. Two zero rows give 0 instead of dividing 0 by 0. In the last case the mode and
// the feature order are both wrong, and the code of the later check, -4, is returned.
INSTANTIATE_TEST_SUITE_P(
    OpenArraysDistance, Distances,
    testing::Values(DistanceCase{"manhattan", dmManhattan, 0, 1, 0, 2, 0, 5},
                    DistanceCase{"euclid", dmEuclid, 0, 1, 0, 2, 0, 3},
                    DistanceCase{"euclidSqr", dmEuclidSqr, 0, 1, 0, 2, 0, 9},
                    DistanceCase{"jaccard", dmJaccard, 0, 1, 0, 2, 0, 2.0 / 11},
                    DistanceCase{"dice", dmDice, 0, 1, 0, 2, 0, 4.0 / 13},
                    DistanceCase{"featureSubRange", dmManhattan, 0, 1, 1, 2, 0, 4},
                    DistanceCase{"jaccardZeroRows", dmJaccard, 2, 2, 0, 2, 0, 0},
                    DistanceCase{"diceZeroRows", dmDice, 2, 2, 0, 2, 0, 0},
                    DistanceCase{"userDef", dmUserDef, 0, 1, 0, 2, -1, 0},
                    DistanceCase{"badObject", dmEuclid, 0, 3, 0, 2, -2, 0},
                    DistanceCase{"badFeature", dmEuclid, 0, 1, 0, 3, -3, 0},
                    DistanceCase{"reversedFeatures", dmEuclid, 0, 1, 2, 1, -4, 0},
                    DistanceCase{"laterCheckWins", dmUserDef, 0, 1, 2, 1, -4, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OpenArraysPredicates, Monotony) {
  // A pair passes the strict test even when its values are equal; with a third value the tie
  // counts against it.
  EXPECT_TRUE(IsStrictlyMonotone({1, 1}));
  EXPECT_FALSE(IsStrictlyMonotone({1, 1, 2}));
  EXPECT_TRUE(IsStrictlyMonotone({3, 2, 1}));
  EXPECT_FALSE(IsStrictlyMonotone({3, 2, 2}));
  EXPECT_TRUE(IsMonotone({1, 1, 2, 2}));
  EXPECT_TRUE(IsMonotone({4, 4, 4}));
  // The leading tie gives no direction, so it has to come from the first pair that differs. In the
  // next case the values rise and then fall, which fails.
  EXPECT_TRUE(IsMonotone({2, 2, 1, 1, 0}));
  EXPECT_FALSE(IsMonotone({2, 2, 3, 1}));
  EXPECT_TRUE(IsMonotone({}));
}

TEST(OpenArraysPredicates, Dichotomous) {
  double lo, hi;
  // The two values come back ordered by size, not by first appearance. A constant array fails but
  // still reports its value in both outputs, and a single element sets both to 0.
  EXPECT_TRUE(IsDichotomousArray({3, 1, 3, 1}, lo, hi));
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
  EXPECT_FALSE(IsDichotomousArray({2, 2, 2}, lo, hi));
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 2);
  EXPECT_FALSE(IsDichotomousArray({1, 2, 3}, lo, hi));
  EXPECT_FALSE(IsDichotomousArray({1}, lo, hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
}

TEST(OpenArraysPredicates, CountIntsInRange) {
  const TIntArray d{1, 5, 3, 7, 3};
  // Indices 1..4 cover 5, 3, 7 and 3, of which three lie in 3..5. Both ranges include their ends,
  // so index 5 is already outside the five elements.
  EXPECT_EQ(CountIntsInRange(d, 1, 4, 3, 5), 3);
  EXPECT_EQ(CountIntsInRange(d, 0, 4, 8, 9), 0);
  EXPECT_EQ(CountIntsInRange(d, 0, 5, 3, 5), -2);
  EXPECT_EQ(CountIntsInRange(d, 3, 2, 3, 5), -2);
  EXPECT_EQ(CountIntsInRange(d, 0, 1, 5, 3), -2);
  EXPECT_EQ(CountIntsInRange({}, 0, 0, 0, 0), -1);
}

TEST(OpenArraysPredicates, ListPositions) {
  TIntArray pos{42};
  EXPECT_EQ(ListElemPositionsBool({}, true, 0, 0, pos), -1);
  EXPECT_EQ(pos, (TIntArray{42}));
  const TBoolArray d{true, false, true, true};
  // The number after the searched value limits how many positions are listed, with 0 and -1
  // meaning no limit. The next one is added to each position: matches at 0, 2 and 3 become 10, 12
  // and 13.
  EXPECT_EQ(ListElemPositionsBool(d, true, 0, 10, pos), 3);
  EXPECT_EQ(pos, (TIntArray{10, 12, 13}));
  EXPECT_EQ(ListElemPositionsBool(d, true, 2, 0, pos), 2);
  EXPECT_EQ(pos, (TIntArray{0, 2}));
  EXPECT_EQ(ListElemPositionsBool(d, false, -1, 0, pos), 1);
  EXPECT_EQ(pos, (TIntArray{1}));
  // The match at position 2 plus this offset exceeds the int range, and the sum must throw rather
  // than wrap round to a negative position.
  EXPECT_THROW(ListElemPositionsBool(d, true, 0, 2147483647, pos), EIntOverflow);
}

TEST(OpenArraysPredicates, EqualIntArrays) {
  EXPECT_TRUE(EqualInt2DArrays({{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}));
  EXPECT_FALSE(EqualInt2DArrays({{1, 2}, {3, 4}}, {{1, 2}, {3, 5}}));
  // Both tables hold 1 and 2 but differ in shape, so comparing the values in sequence would not be
  // enough.
  EXPECT_FALSE(EqualInt2DArrays({{1, 2}}, {{1}, {2}}));
  EXPECT_TRUE(EqualInt2DArrays({}, {}));
}
