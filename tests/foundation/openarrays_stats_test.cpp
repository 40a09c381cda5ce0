/*
 * These tests call array statistics on small literal tables and compare the return code as well as
 * the results left in reference parameters. A result of 0 means success and a negative code names
 * the reason for a refusal, so most tests check the code before reading the values.
 * Two-dimensional tables are lists of columns, so d[c][r] is row r of column c, and ranges are
 * given as first column, first row, last column, last row. The edge-vector cases share one
 * table-driven test, while the others build their own input.
 */
#include "foundation/openarrays_stats.h"
#include "foundation/spreadsums.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(OpenArraysExtremes, WholeArrays) {
  double mn, mx;
  // An empty array still writes both results: the minimum keeps its huge starting value and the
  // maximum its negative, so mn > mx marks that no element was seen.
  EXPECT_EQ(MinMaxOf1DArray({}, mn, mx), -1);
  EXPECT_EQ(mn, 1.7E308);
  EXPECT_EQ(mx, -1.7E308);
  EXPECT_EQ(MinMaxOf1DArray({3, -1, 7}, mn, mx), 0);
  EXPECT_EQ(mn, -1);
  EXPECT_EQ(mx, 7);
  EXPECT_EQ(MinMaxOf2DArray({{3, 9}, {-2, 4}}, mn, mx), 0);
  EXPECT_EQ(mn, -2);
  EXPECT_EQ(mx, 9);
}

TEST(OpenArraysExtremes, VectorRangeKeepsFirstOfEquals) {
  double mn, mx;
  int imn, imx;
  // Within 1..4 the value 1 stands at 1 and 3 and the value 9 at 2 and 4. The earlier position
  // wins, and it counts from the start of the whole array, not of the range.
  ASSERT_EQ(MinMaxVector({5, 1, 9, 1, 9}, 1, 4, mn, mx, imn, imx), 0);
  EXPECT_EQ(imn, 1);
  EXPECT_EQ(imx, 2);
  // A reversed range is accepted here as an empty one: code 0, the starting extremes, and both
  // positions set back to 0 from the 1 and 2 of the call before.
  ASSERT_EQ(MinMaxVector({5, 1, 9, 1}, 3, 1, mn, mx, imn, imx), 0);
  EXPECT_EQ(mn, 1.7E308);
  EXPECT_EQ(mx, -1.7E308);
  EXPECT_EQ(imn, 0);
  EXPECT_EQ(imx, 0);
  EXPECT_EQ(MinMaxVector({5}, 0, 1, mn, mx, imn, imx), -2);
  EXPECT_EQ(MinMaxVector({}, 0, 0, mn, mx, imn, imx), -1);
}

TEST(OpenArraysExtremes, BlockPositions) {
  const TDouble2DArray d{{1, 8, 3}, {0, 5, 8}, {-4, 2, 2}};
  double mn, mx;
  int c1, r1, c2, r2;
  // Columns 0..1 and rows 1..2 hold 8, 3 and 5, 8. The minimum 3 is at column 0, row 2; the 8
  // occurs twice and the one at column 0, row 1 is reported.
  ASSERT_EQ(MinMaxOf2DArrayRange(d, 0, 1, 1, 2, mn, mx, c1, r1, c2, r2), 0);
  EXPECT_EQ(mn, 3);
  EXPECT_EQ(c1, 0);
  EXPECT_EQ(r1, 2);
  EXPECT_EQ(mx, 8);
  EXPECT_EQ(c2, 0);
  EXPECT_EQ(r2, 1);
  EXPECT_EQ(MinMaxOf2DArrayRange(d, 0, 0, 3, 0, mn, mx, c1, r1, c2, r2), -2);
  const TInt2DArray id{{4, -6}, {7, 1}};
  int imn, imx;
  ASSERT_EQ(MinMaxOfInt2DArrayRange(id, 0, 0, 1, 1, imn, imx, c1, r1, c2, r2), 0);
  EXPECT_EQ(imn, -6);
  EXPECT_EQ(r1, 1);
  EXPECT_EQ(imx, 7);
  EXPECT_EQ(c2, 1);
  EXPECT_EQ(MinMaxOfInt2DArrayRange({}, 0, 0, 0, 0, imn, imx, c1, r1, c2, r2), -1);
  EXPECT_EQ(imn, 2147483647);
  EXPECT_EQ(MinOfInt2DArray(id), -6);
  EXPECT_EQ(MinOfInt2DArray({}), 2147483647);
}

TEST(OpenArraysMeanVar, SmallCountsHaveUnitVariance) {
  double mean, var;
  // Two values give a variance of exactly 1, not the 2 that dividing by n - 1 would give. From
  // three values on it is the sample variance: 4, 6, 8 have squared deviations 4 + 0 + 4, over 2
  // is 4.
  ASSERT_EQ(MeanVarOf1DArray({4, 6}, 0, 1, mean, var), 0);
  EXPECT_EQ(mean, 5);
  EXPECT_EQ(var, 1.0);
  ASSERT_EQ(MeanVarOf1DArray({4, 6, 8}, 0, 2, mean, var), 0);
  EXPECT_EQ(var, 4);
  ASSERT_EQ(MeanVarOf1DArray({1, 4, 6, 8}, 1, 3, mean, var), 0);
  EXPECT_EQ(mean, 6);
  EXPECT_EQ(var, 4);
  // The numbers 1 to 6 have mean 3.5 and squared deviations adding up to 17.5, which over 5 gives
  // 3.5 again.
  ASSERT_EQ(MeanVarOf2DArray({{1, 2}, {3, 4}, {5, 6}}, 0, 0, 2, 1, mean, var), 0);
  EXPECT_EQ(mean, 3.5);
  EXPECT_DOUBLE_EQ(var, 3.5);
}

TEST(OpenArraysMeanVar, Refusals) {
  // Starting at 9 makes it visible that a refusal of empty input still sets the mean to 0.
  double mean = 9, var = 9;
  EXPECT_EQ(MeanVarOf1DArray({}, 0, 0, mean, var), -1);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(MeanVarOf1DArray({1, 2}, 0, 2, mean, var), -2);
  EXPECT_EQ(MeanVarOf1DArray({1, 2}, 1, 0, mean, var), -2);  // reversed range
  EXPECT_EQ(MeanVarOf2DArray({{1, 2}}, 0, 0, 0, 2, mean, var), -2);
  EXPECT_EQ(MeanVarOf2DArray({{1, 2}, {3, 4}}, 1, 0, 0, 1, mean, var), -2);
}

// Many equal large values: the one-pass formula must not go negative.
TEST(OpenArraysMeanVar, RoundingNeverGivesNegativeVariance) {
  double mean, var;
  // The squares add up to about 7e16, where neighbouring doubles lie 8 apart, so the difference of
  // two such sums can come out slightly below zero although the true variance is 0.
  ASSERT_EQ(MeanVarOf1DArray(TDoubleArray(7, 0.1 + 1e8), 0, 6, mean, var), 0);
  EXPECT_GE(var, 0);
}

TEST(OpenArraysMeanVar, StdDev) {
  double sd = 5;
  // A single value has deviation 0, not an error; sd starts at 5 to show that it is written.
  EXPECT_EQ(StdDevOf1DArray({1, 2, 3}, 1, 1, sd), 0);
  EXPECT_EQ(sd, 0);
  // The mean is 5 and the squared deviations add up to 32, divided by n - 1 = 7.
  ASSERT_EQ(StdDevOf1DArray({2, 4, 4, 4, 5, 5, 7, 9}, 0, 7, sd), 0);
  EXPECT_DOUBLE_EQ(sd, std::sqrt(32.0 / 7));
  EXPECT_EQ(StdDevOf1DArray({1, 2}, 1, 0, sd), -2);
  EXPECT_EQ(StdDevOf1DArray({}, 0, 0, sd), -1);
}

TEST(OpenArraysPercentile, RankRule) {
  const TDoubleArray d{5, 1, 4, 2};
  // Sorted, the values are 1, 2, 4, 5 and rank 2, counted from 0, is 4. Probabilities outside
  // 0..100 give the smallest or the largest value.
  EXPECT_EQ(PercentileVector(50, d), 4);
  EXPECT_EQ(PercentileVector(150, d), 5);
  EXPECT_EQ(PercentileVector(-3, d), 1);
  EXPECT_EQ(PercentileVector(50, {}), 0);
  EXPECT_EQ(d, (TDoubleArray{5, 1, 4, 2}));  // the caller's array is not reordered
  // Range 3..0 is exchanged to 0..3; prob 30 gives rank Round(1.2) = 1 of the sub-range 1..3.
  EXPECT_EQ(PercentileVectorRange(d, 3, 0, 50), 4);
  // The last index 9 is cut to 3, leaving 1, 4, 2; sorted, rank 1 counted from 0 is 2.
  EXPECT_EQ(PercentileVectorRange(d, 1, 9, 30), 2);
  EXPECT_EQ(PercentileVectorRange({}, 0, 0, 50), 0);
}

// The median is the middle element; the 50th percentile of three values would be the largest.
TEST(OpenArraysPercentile, MedianIsTheMiddle) {
  EXPECT_EQ(PercentileVector(50, {3, 1, 2}), 3);
  EXPECT_EQ(MedianOf1DArray({3, 1, 2}), 2);
  EXPECT_EQ(MedianOf1DArray({7, 1, 6, 2, 5, 3, 4}), 4);
  // With an even count the upper of the two middle values is taken, 4 here, not the average 3 of 2
  // and 4.
  EXPECT_EQ(MedianOf1DArray({5, 1, 4, 2}), 4);
}

TEST(OpenArraysMeanAbsDev, Modes) {
  double cp = 0;
  EXPECT_DOUBLE_EQ(MeanAbsDevVector({-1, 1, 3}, 2, cp), 5.0 / 3);
  EXPECT_EQ(cp, 0);
  EXPECT_DOUBLE_EQ(MeanAbsDevVector({-1, 1, 3}, 0, cp), 4.0 / 3);
  EXPECT_EQ(cp, 1);
  // The mean would be 10/3, so a centre of 1 shows that mode 1 uses the median: 9 + 2 + 0 = 11,
  // over 3 values.
  EXPECT_DOUBLE_EQ(MeanAbsDevVector({10, -1, 1}, 1, cp), 11.0 / 3);
  EXPECT_EQ(cp, 1);
  // An unknown mode and an empty array both return 0 and leave the centre as the caller had it.
  cp = 7;
  EXPECT_EQ(MeanAbsDevVector({1, 2}, 3, cp), 0);
  EXPECT_EQ(MeanAbsDevVector({}, 0, cp), 0);
  EXPECT_EQ(cp, 7);
}

// One row of the edge table. An empty ix selects every row or column, and expected holds one value
// per column for orHoriz and one per row for orVert.
struct EdgeCase {
  const char *name;
  TOrientation orient;
  TEdgeOp op;
  TIntArray ix;
  int code;
  TDoubleArray expected;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes.
void PrintTo(const EdgeCase &c, std::ostream *os) {
  *os << c.name;
}

class EdgeVectors : public testing::TestWithParam<EdgeCase> {};

// Columns {1,2,3}, {4,5,9}: two columns of three rows.
TEST_P(EdgeVectors, Table) {
  const EdgeCase &c = GetParam();
  const TDouble2DArray src{{1, 2, 3}, {4, 5, 9}};
  TDoubleArray dest;
  EXPECT_EQ(EdgeVector(src, c.orient, c.op, c.ix, dest), c.code);
  // The results are compared for negative codes too, since a bad index is skipped and the rest is
  // still computed. The size check must stop the test, or the loop could read past expected.
  ASSERT_EQ(dest.size(), c.expected.size());
  for (size_t i = 0; i < dest.size(); ++i) EXPECT_DOUBLE_EQ(dest[i], c.expected[i]) << i;
}

// In horizMeanBadIndex index 7 is left out, so rows 0 and 2 give (1 + 3) / 2 = 2 and (4 + 9) / 2 =
// 6.5 beside code -2. In vertMeanDividesByColumns only column 0 is summed, yet the divisor is the
// table's 2 columns, giving 0.5, 1, 1.5. A standard deviation of fewer than three values is 0.
INSTANTIATE_TEST_SUITE_P(
    OpenArraysEdge, EdgeVectors,
    testing::Values(EdgeCase{"horizMeanBadIndex", orHoriz, eopMean, {0, 2, 7}, -2, {2, 6.5}},
                    EdgeCase{"horizStdDevTwoValues", orHoriz, eopStdDev, {0, 1}, 0, {0, 0}},
                    EdgeCase{"horizStdDevAll", orHoriz, eopStdDev, {}, 0, {1, std::sqrt(7.0)}},
                    EdgeCase{"vertMeanDividesByColumns", orVert, eopMean, {0}, 0, {0.5, 1, 1.5}},
                    EdgeCase{"vertSum", orVert, eopSum, {}, 0, {5, 7, 12}},
                    EdgeCase{"vertMax", orVert, eopMax, {1, 0}, 0, {4, 5, 9}},
                    EdgeCase{"horizMin", orHoriz, eopMin, {}, 0, {1, 4}},
                    EdgeCase{"horizMinNoValidIndex", orHoriz, eopMin, {5}, -2, {1.7E308, 1.7E308}},
                    EdgeCase{"horizMeanNoValidIndex", orHoriz, eopMean, {-1}, -2, {0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OpenArraysEdge, IntegerFormAndEmpty) {
  TDoubleArray dest{42};
  EXPECT_EQ(EdgeVectorAll({}, orVert, eopSum, dest), -1);
  EXPECT_EQ(dest, (TDoubleArray{42}));
  // The integer form divides a column mean by the table's row count, whatever the index list.
  ASSERT_EQ(EdgeVectorInt({{1, 2, 3}, {4, 5, 9}}, orHoriz, eopMean, {0, 2}, dest), 0);
  // Rows 0 and 2 add up to 4 and 13, both divided by 3 rows; the floating-point form divides by
  // the 2 selected ones.
  EXPECT_EQ(dest, (TDoubleArray{4.0 / 3, 13.0 / 3}));
  ASSERT_EQ(EdgeVectorIntAll({{1, 2}, {3, 4}}, orVert, eopMax, dest), 0);
  EXPECT_EQ(dest, (TDoubleArray{3, 4}));
}

TEST(OpenArraysHistogram, BinsUnderflowOverflow) {
  const TDouble2DArray d{{10.5, 11, -0.1, 0}, {3.2, 3.7, 9.99, 5}};
  TBool2DArray mask(2, TBoolArray(4, false));
  mask[1][3] = true;  // 5 is excluded
  TIntArray fd;
  int under, over, maxCnt;
  // Four zero bounds stand for the whole matrix, not for its first cell. The range 0..10 with
  // width 1 has 11 bins, the last one reaching up to 11, so 10.5 is counted there while 11
  // overflows.
  ASSERT_EQ(FrequDistOfMatrix(d, mask, 0, 0, 0, 0, 0, 10, 1, fd, under, over, maxCnt), 0);
  ASSERT_EQ(fd.size(), 11u);
  EXPECT_EQ(fd[10], 1);
  EXPECT_EQ(fd[0], 1);
  EXPECT_EQ(fd[3], 2);
  EXPECT_EQ(fd[5], 0);
  EXPECT_EQ(fd[9], 1);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(maxCnt, 2);
}

// A bin width that does not divide the range: values past the last bin count as overflow.
TEST(OpenArraysHistogram, PartialLastBinIsOverflow) {
  TIntArray fd;
  int under, over, maxCnt;
  ASSERT_EQ(FrequDistOfMatrix({{0.5, 3.4, 2.9}}, {{false, false, false}}, 0, 0, 0, 2, 0, 2.4, 1, fd,
                              under, over, maxCnt),
            0);
  // The bins cover 0..3 although the upper limit is 2.4: 2.9 still falls into the last one and 3.4
  // goes to overflow.
  ASSERT_EQ(fd.size(), 3u);
  EXPECT_EQ(fd[0], 1);
  EXPECT_EQ(fd[2], 1);
  EXPECT_EQ(over, 1);
}

TEST(OpenArraysHistogram, Codes) {
  const TDouble2DArray d{{1, 2}, {3, 4}};
  const TBool2DArray mask(2, TBoolArray(2, false));
  // The 7 must survive each refused call, which shows that the checks come before the output is
  // touched.
  TIntArray fd{7};
  int u = 0, o = 0, m = 0;
  EXPECT_EQ(FrequDistOfMatrix({}, mask, 0, 0, 0, 0, 0, 1, 1, fd, u, o, m), -1);
  EXPECT_EQ(FrequDistOfMatrix(d, mask, 0, 0, 2, 0, 0, 1, 1, fd, u, o, m), -1);
  EXPECT_EQ(FrequDistOfMatrix(d, mask, 1, 0, 0, 1, 0, 1, 1, fd, u, o, m), -2);
  EXPECT_EQ(FrequDistOfMatrix(d, mask, 0, 0, 1, 1, 1, 1, 1, fd, u, o, m), -3);
  EXPECT_EQ(FrequDistOfMatrix(d, mask, 0, 0, 1, 1, 0, 1, 0, fd, u, o, m), -4);
  EXPECT_EQ(FrequDistOfMatrix(d, {{false}}, 0, 0, 1, 1, 0, 1, 1, fd, u, o, m), -6);
  EXPECT_EQ(FrequDistOfMatrix(d, mask, 0, 0, 1, 1, 0, 1000, 0.5, fd, u, o, m), -5);
  EXPECT_EQ(fd, (TIntArray{7}));
}

// A residual standard error of tiny or huge residuals, whose squares are no doubles, is the scaled
// one of the same residuals near 1.
TEST(OpenArrays, RootOfSquaresAtAnyScale) {
  const std::vector<double> e = {0.5, -1.25, 2.0, -0.75};
  const double want = std::sqrt((0.25 + 1.5625 + 4 + 0.5625) / 3);
  EXPECT_DOUBLE_EQ(RootOfSquaresOver(e, 3), want);
  // The squares would be near 2^-1080, below the smallest double, or near 2^1040, above the
  // largest. A power of two changes only the exponent, so scaling the result back by -k must give
  // the same root.
  for (const int k : {-540, 520}) {
    std::vector<double> scaled = e;
    for (double &x : scaled) x = std::ldexp(x, k);
    EXPECT_DOUBLE_EQ(std::ldexp(RootOfSquaresOver(scaled, 3), -k), want) << k;
  }
}
