/*
 * Normalizing, mean centering, rescaling and discretizing all change a table or vector in place,
 * and the tests compare the changed data with worked values. The rescaling functions take two
 * parameters by reference: on entry they hold targets, on success the statistics found in the
 * data, so a caller must set them again before each call. A table of cases covers the vector form
 * mode by mode, and further tests apply the matrix form to blocks. Return codes are 0 or negative,
 * and with two faults the later check decides the code.
 */
#include "foundation/openarrays_rescale.h"

#include "foundation/numerics.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(OpenArraysNormalize, ColumnsAndRows) {
  TDouble2DArray a{{3, 4}, {0, 0}};
  // The zero column cannot be scaled and causes the -1, yet the other column is still divided by
  // its length 5. The code therefore does not mean that the data are unchanged.
  EXPECT_EQ(NormalizeColumns(a), -1);
  EXPECT_EQ(a, (TDouble2DArray{{0.6, 0.8}, {0, 0}}));
  // Three columns, two rows: each row scaled by its length over all three columns.
  TDouble2DArray b{{1, 0}, {2, 3}, {2, 4}};
  // Row 0 is (1, 2, 2) with length 3, row 1 is (0, 3, 4) with length 5.
  EXPECT_EQ(NormalizeRows(b), 0);
  EXPECT_DOUBLE_EQ(b[0][0], 1.0 / 3);
  EXPECT_DOUBLE_EQ(b[2][0], 2.0 / 3);
  EXPECT_DOUBLE_EQ(b[1][1], 0.6);
  EXPECT_DOUBLE_EQ(b[2][1], 0.8);
  TDouble2DArray empty;
  EXPECT_EQ(NormalizeColumns(empty), -1);
}

TEST(OpenArraysMeanCenter, ColumnsAndRows) {
  TDouble2DArray a{{1, 2, 3}, {10, 20, 30}};
  TDoubleArray means;
  MeanCenterColumnsOfMatrix(a, means);
  EXPECT_EQ(a, (TDouble2DArray{{-1, 0, 1}, {-10, 0, 10}}));
  // An empty means array asks for no means and stays empty. A caller who wants them passes a
  // non-empty array, as below, where one element grows to the three row means.
  EXPECT_TRUE(means.empty());
  TDouble2DArray b{{1, 2, 3}, {3, 6, 9}};
  TDoubleArray rowMeans{0};
  MeanCenterRowsOfMatrix(b, rowMeans);
  EXPECT_EQ(rowMeans, (TDoubleArray{2, 4, 6}));
  EXPECT_EQ(b, (TDouble2DArray{{-1, -2, -3}, {1, 2, 3}}));
  TDoubleArray colMeans{0};
  TDouble2DArray c{{2, 4}, {1, 1}};
  MeanCenterColumnsOfMatrix(c, colMeans);
  EXPECT_EQ(colMeans, (TDoubleArray{3, 1}));
  TDouble2DArray noRows{{}, {}};
  MeanCenterColumnsOfMatrix(noRows, colMeans);
  // Columns without rows have no mean, and the earlier means stay as they were.
  EXPECT_EQ(colMeans, (TDoubleArray{3, 1}));
}

// One call with its expected outcome. par1 and par2 go in, outPar1 and outPar2 are what the same
// two variables hold afterwards, also when the code reports a failure. The name becomes part of
// the test name, so it must be unique and made of letters, digits or underscores.
struct RescaleCase {
  const char *name;
  TDoubleArray data;
  int first, last;
  TRescaleMode mode;
  double par1, par2;
  int code;
  TDoubleArray expected;
  double outPar1, outPar2;
};

// GoogleTest finds this overload through the type's namespace and prints the case name on a
// failure, instead of the raw bytes of the struct.
void PrintTo(const RescaleCase &c, std::ostream *os) {
  *os << c.name;
}

// Carries the cases of the table below; it needs no set-up, because each case brings its own data.
class RescaleVectors : public testing::TestWithParam<RescaleCase> {};

TEST_P(RescaleVectors, Table) {
  const RescaleCase &c = GetParam();
  // The case is shared and const, while RescaleVector works in place, so the data and both
  // parameters are copied first.
  TDoubleArray d = c.data;
  double p1 = c.par1, p2 = c.par2;
  EXPECT_EQ(RescaleVector(d, c.first, c.last, c.mode, p1, p2), c.code);
  // The loop indexes both vectors, so unequal sizes must end the test here.
  ASSERT_EQ(d.size(), c.expected.size());
  for (size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], c.expected[i], 1e-15) << i;
  EXPECT_DOUBLE_EQ(p1, c.outPar1);
  EXPECT_DOUBLE_EQ(p2, c.outPar2);
}

// The squared sum of {1, 1} is 2 and the target is 1, so each value is multiplied by the square
// root of 1/2.
const double s1 = 1 / std::sqrt(2.0);

// Bounds 0 and 0 select the whole vector. For sctRange the parameters change roles: on entry par1
// is the target of the largest value and par2 that of the smallest, on return they hold the
// smallest and the largest value found. With targets 1 and 0, {2, 4, 6} becomes {0, 0.5, 1} and
// the parameters 2 and 6. For sctConstSum, {1, 3} has sum 4 and target 2, so the factor is 0.5.
// Failing cases keep their data but may still report statistics, such as mean 2 and deviation 0
// for a constant vector.
INSTANTIATE_TEST_SUITE_P(
    OpenArraysRescale, RescaleVectors,
    testing::Values(
        RescaleCase{"meanCenterAll", {1, 2, 3}, 0, 0, sctMeanCenter, 7, 7, 0, {-1, 0, 1}, 2, 0},
        RescaleCase{
            "boundsClamped", {1, 2, 3, 6}, 5, -3, sctMeanCenter, 0, 0, 0, {-2, -1, 0, 3}, 3, 0},
        RescaleCase{"subRange", {9, 1, 3, 9}, 1, 2, sctMeanCenter, 0, 0, 0, {9, -1, 1, 9}, 2, 0},
        RescaleCase{"standardize", {1, 2, 3}, 0, 0, sctStandardize, 0, 0, 0, {-1, 0, 1}, 2, 1},
        // Two values have variance 1.0 by definition.
        RescaleCase{"standardizeTwo", {4, 6}, 0, 0, sctStandardize, 0, 0, 0, {-1, 1}, 5, 1},
        RescaleCase{
            "standardizeConstant", {2, 2, 2}, 0, 0, sctStandardize, 0, 0, -5, {2, 2, 2}, 2, 0},
        RescaleCase{"constSum", {1, 3}, 0, 0, sctConstSum, 2, 9, 0, {0.5, 1.5}, 4, 0},
        RescaleCase{"constSumZero", {1, -1}, 0, 0, sctConstSum, 2, 9, -6, {1, -1}, 0, 0},
        RescaleCase{"constSquaredSum", {1, 1}, 0, 0, sctConstSquaredSum, 1, 9, 0, {s1, s1}, 2, 0},
        RescaleCase{
            "negativeSquaredTarget", {1, 1}, 0, 0, sctConstSquaredSum, -1, 9, -6, {1, 1}, 2, 0},
        RescaleCase{"maxAbs", {-4, 2}, 0, 0, sctMaxAbs, 2, 9, 0, {-2, 1}, 4, 0},
        RescaleCase{"maxAbsZero", {0, 0}, 0, 0, sctMaxAbs, 2, 9, -8, {0, 0}, 0, 0},
        RescaleCase{"range", {2, 4, 6}, 0, 0, sctRange, 1, 0, 0, {0, 0.5, 1}, 2, 6},
        RescaleCase{"rangeReversedTarget", {2, 4, 6}, 0, 0, sctRange, -1, 1, 0, {1, 0, -1}, 2, 6},
        RescaleCase{"rangeFlat", {3, 3}, 0, 0, sctRange, 1, 0, -7, {3, 3}, 3, 3},
        RescaleCase{"qNormalizeAt50", {1, 2, 3}, 0, 0, sctQNormalize, 50, 4, -9, {1, 2, 3}, 50, 4},
        // Sub-range 1..4 = {2, 4, 6, 8}: median (rank 2) 6, 75th percentile (rank 3) 8.
        RescaleCase{"qNormalizeSubRange",
                    {100, 2, 4, 6, 8, -100},
                    1,
                    4,
                    sctQNormalize,
                    75,
                    0,
                    0,
                    {100, -2, -1, 0, 1, -100},
                    6,
                    2},
        // Three values: the median is the middle one, not the largest.
        RescaleCase{"qNormalizeThreeValues",
                    {1, 2, 5},
                    0,
                    0,
                    sctQNormalize,
                    99,
                    0,
                    0,
                    {-1.0 / 3, 0, 1},
                    2,
                    3},
        RescaleCase{"qNormalizeFlat", {1, 1, 1}, 0, 0, sctQNormalize, 75, 0, -5, {1, 1, 1}, 1, 0},
        RescaleCase{"squash", {0, 1}, 0, 0, sctSquash, 0, 1, 0, {0, Squash(1, 0, 1, 1)}, 0, 1},
        RescaleCase{"undefined", {5, 6}, 0, 0, sctUndefined, 1, 2, 0, {5, 6}, 1, 2},
        RescaleCase{"empty", {}, 0, 0, sctMeanCenter, 1, 2, -3, {}, 1, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OpenArraysRescale, MatrixBlock) {
  TDouble2DArray a{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  double p1 = 0, p2 = 0;
  // The bounds are first column, first row, last column, last row. The block holds 5, 6, 8 and 9,
  // and one mean of 7 is taken over all four cells instead of one per column.
  ASSERT_EQ(RescaleMatrix(a, 1, 1, 2, 2, sctMeanCenter, p1, p2), 0);
  EXPECT_EQ(p1, 7);
  EXPECT_EQ(a, (TDouble2DArray{{1, 2, 3}, {4, -2, -1}, {7, 1, 2}}));
  TDouble2DArray b{{2, 4}, {6, 8}};
  p1 = 1;
  p2 = 0;
  // Four zeros select the whole matrix, as in the vector form. Smallest and largest are 2 and 8,
  // so 4 becomes (4 - 2) / 6 = 1/3.
  ASSERT_EQ(RescaleMatrix(b, 0, 0, 0, 0, sctRange, p1, p2), 0);
  const TDouble2DArray expected{{0, 1.0 / 3}, {2.0 / 3, 1}};
  for (int col = 0; col < 2; ++col)
    for (int r = 0; r < 2; ++r) EXPECT_NEAR(b[col][r], expected[col][r], 1e-15);
  EXPECT_EQ(p1, 2);
  EXPECT_EQ(p2, 8);
  TDouble2DArray c{{1, 2}, {3, 4}};
  p1 = 0;
  ASSERT_EQ(RescaleMatrix(c, 0, 0, 1, 1, sctStandardize, p1, p2), 0);
  EXPECT_DOUBLE_EQ(p1, 2.5);
  // The squared deviations from 2.5 add up to 5 and are divided by n - 1 = 3.
  EXPECT_DOUBLE_EQ(p2, std::sqrt(5.0 / 3));
}

// Values far from the origin keep the digits of their differences.
TEST(OpenArraysRescale, RangeFarFromTheOrigin) {
  TDoubleArray a{1e9 + 0.1, 1e9 + 0.4, 1e9 + 0.7};
  // Doubles near 1e9 lie about 1.2e-7 apart, so the stored middle value is not exactly halfway.
  // The expected value is therefore computed from the stored numbers. Scaling before subtracting
  // the minimum would lose far more than the 1e-15 allowed.
  const double middle = (a[1] - a[0]) / (a[2] - a[0]);
  double p1 = 1, p2 = 0;
  ASSERT_EQ(RescaleVector(a, 0, 0, sctRange, p1, p2), 0);
  EXPECT_EQ(a[0], 0);
  EXPECT_NEAR(a[1], middle, 1e-15);
  EXPECT_NEAR(a[2], 1, 1e-15);
}

TEST(OpenArraysRescale, MatrixBounds) {
  TDouble2DArray a{{1, 2}, {3, 4}};
  const TDouble2DArray before = a;
  double p1 = 0, p2 = 0;
  EXPECT_EQ(RescaleMatrix(a, 0, 0, 2, 1, sctMeanCenter, p1, p2), -1);
  // Column 2 and row 2 are both outside the 2 x 2 matrix, and the row code -2 replaces the column
  // code -1 seen above.
  EXPECT_EQ(RescaleMatrix(a, 0, 0, 2, 2, sctMeanCenter, p1, p2), -2);
  EXPECT_EQ(RescaleMatrix(a, 1, 0, 0, 1, sctMeanCenter, p1, p2), -1);  // reversed columns
  EXPECT_EQ(RescaleMatrix(a, 0, 1, 1, 0, sctMeanCenter, p1, p2), -2);  // reversed rows
  TDouble2DArray noRows{{}};
  EXPECT_EQ(RescaleMatrix(noRows, 0, 0, 0, 0, sctMeanCenter, p1, p2), -3);
  EXPECT_EQ(a, before);
}

TEST(OpenArraysDiscretize, Levels) {
  TDouble2DArray d{{-1, 0, 0.5, 1.5}, {2.9, 3, 7, std::nextafter(3.0, 0.0)}};
  // Five levels leave three inner bins of width 1 between 0 and 3. Values up to 0 get level 0 and
  // values from 3 on get level 4, while 0.5, 1.5 and 2.9 fall into bins 1, 2 and 3. The largest
  // double below 3 must still land in bin 3.
  ASSERT_EQ(DiscretizeMatrix(d, 5, 0, 3, 0, 4), 0);
  EXPECT_EQ(d, (TDouble2DArray{{0, 0, 1, 2}, {3, 4, 4, 3}}));
  EXPECT_EQ(DiscretizeMatrix(d, 2, 0, 3, 0, 4), -1);
  // Two levels alone give -1, but the empty input range 3..3 is checked later and turns the code
  // into -2.
  EXPECT_EQ(DiscretizeMatrix(d, 2, 3, 3, 0, 4), -2);
}
