/*
 * Checks the routines that clone, convert, fill, copy and combine numeric arrays of one to four
 * dimensions. Tables are indexed column first, then row, and the expected values depend on that
 * layout. The routines report through a return code: 0 for success and negative numbers for empty
 * input or bad indices, with meanings that differ between routines. Integer overflow raises
 * EIntOverflow instead. Many tests therefore check two things, the code and that a refused call
 * left its target as it was.
 */
#include "foundation/openarrays_copy.h"

#include "foundation/intoverflow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(OpenArraysClone, EmptySourceLeavesTarget) {
  TDouble2DArray target{{7}};
  // The first column decides: it has no rows, so the whole table counts as empty although later
  // columns hold values.
  EXPECT_EQ(Clone2DArray({{}, {1}, {2}}, target), -1);
  EXPECT_EQ(target, (TDouble2DArray{{7}}));
  TDoubleArray v{1};
  EXPECT_EQ(Clone1DArray({}, v), -1);
  TDouble3DArray a3{{{1}}};
  EXPECT_EQ(Clone3DArray({{{}}}, a3), -1);
  TDouble4DArray a4;
  EXPECT_EQ(Clone4DArray({{{{}}}}, a4), -1);
  TIntArray iv;
  EXPECT_EQ(Clone1DIntArray({}, iv), -1);
}

TEST(OpenArraysClone, CopiesValues) {
  TDouble2DArray target;
  // The target starts without any cells, so the clone has to size it as well as fill it.
  EXPECT_EQ(Clone2DArray({{1, 2}, {3, 4}}, target), 0);
  EXPECT_EQ(target, (TDouble2DArray{{1, 2}, {3, 4}}));
  TInt2DArray it;
  EXPECT_EQ(Clone2DIntArray({{1}, {2}}, it), 0);
  EXPECT_EQ(it, (TInt2DArray{{1}, {2}}));
  TDouble4DArray a4;
  EXPECT_EQ(Clone4DArray({{{{1, 2}}}}, a4), 0);
  EXPECT_EQ(a4[0][0][0][1], 2);
}

// A later column shorter than the first makes the table empty for every routine.
TEST(OpenArraysClone, RaggedTableIsEmpty) {
  TDouble2DArray target;
  EXPECT_EQ(Clone2DArray({{1, 2}, {3}}, target), -1);
  TDouble2DArray ragged{{1, 2}, {3}};
  EXPECT_EQ(FillMatrix(ragged, 0), -1);
}

TEST(OpenArraysConvert, MatrixCopyToIntClampsAndRoundsHalfEven) {
  TInt2DArray out;
  // Values beyond the 32-bit range stop at its limits instead of raising. Ties go to the even
  // neighbour: 2.5 gives 2 and 3.5 gives 4, while -2.5 gives -2.
  ASSERT_EQ(MatrixCopyToInt({{1e12, -1e12, -2.5, 0.5}, {2.5, 3.5, -0.6, 1.49}}, out), 0);
  EXPECT_EQ(out, (TInt2DArray{{2147483647, -2147483647 - 1, -2, 0}, {2, 4, -1, 1}}));
  EXPECT_EQ(MatrixCopyToInt({}, out), -1);
  TDouble2DArray back;
  EXPECT_EQ(MatrixCopyFromInt({{1, -2}}, back), 0);
  EXPECT_EQ(back, (TDouble2DArray{{1, -2}}));
}

TEST(OpenArraysConvert, BoolsAndIntegers) {
  TDoubleArray d;
  // The number for false comes before the number for true, so true maps to 5 here.
  EXPECT_EQ(BoolToNumVector({true, false}, -1, 5, d), 0);
  EXPECT_EQ(d, (TDoubleArray{5, -1}));
  TDouble2DArray m;
  EXPECT_EQ(BoolToNumMatrix({{false}, {true}}, 0, 1, m), 0);
  EXPECT_EQ(m, (TDouble2DArray{{0}, {1}}));
  TIntArray off;
  EXPECT_EQ(OffsetIntArray({1, -3}, 10, off), 0);
  EXPECT_EQ(off, (TIntArray{11, 7}));
  TBoolArray th;
  // The comparison is strict: 2 against the threshold 2 gives false.
  EXPECT_EQ(ThresholdIntArray({1, 2, 3}, 2, th), 0);
  EXPECT_EQ(th, (TBoolArray{false, false, true}));
  EXPECT_EQ(ThresholdIntArray({}, 2, th), -1);
}

TEST(OpenArraysConvert, OffsetOverflowRaisesAndKeepsDest) {
  TIntArray dest{9};
  // The first element would fit (1 + 1 = 2) and only the second overflows. The old content must
  // survive even so, which rules out writing results into dest as they are computed.
  EXPECT_THROW(OffsetIntArray({1, 2147483647}, 1, dest), EIntOverflow);
  EXPECT_EQ(dest, (TIntArray{9}));
}

TEST(OpenArraysFill, ConstantsAndEmpty) {
  // The fill routines write into existing cells and do not size the array, so it needs its
  // dimensions beforehand. An array without cells gives -1.
  TDouble2DArray m(2, TDoubleArray(3));
  EXPECT_EQ(FillMatrix(m, 4), 0);
  EXPECT_EQ(m, TDouble2DArray(2, TDoubleArray(3, 4)));
  TBool2DArray b(1, TBoolArray(2));
  EXPECT_EQ(FillBoolMatrix(b, true), 0);
  EXPECT_TRUE(b[0][1]);
  TIntArray iv;
  EXPECT_EQ(Fill1DIntArray(iv, 3), -1);
  TDoubleArray v(3);
  EXPECT_EQ(Fill1DArray(v, 2), 0);
  EXPECT_EQ(v, (TDoubleArray{2, 2, 2}));
  TInt2DArray im(2, TIntArray(1));
  EXPECT_EQ(Fill2DIntArray(im, -1), 0);
  EXPECT_EQ(im, (TInt2DArray{{-1}, {-1}}));
}

// The 1-D fill computes every element from its index; the 2-D one adds up, so rounding piles up.
TEST(OpenArraysFill, SerialComputedVersusAccumulated) {
  TDoubleArray v(11);
  ASSERT_EQ(Fill1DArraySerial(v, 1, 0.1), 0);
  EXPECT_EQ(v[10], 1 + 10 * 0.1);
  TDouble2DArray m(1, TDoubleArray(11));
  ASSERT_EQ(Fill2DArraySerial(m, 1, 0.1), 0);
  double running = 1;
  // Repeats the additions in the same order, so the rounding errors agree bit for bit and an exact
  // comparison is right. Computing 1 + 10 * 0.1 here would test something else.
  for (int i = 0; i < 10; ++i) running += 0.1;
  EXPECT_EQ(m[0][10], running);
}

TEST(OpenArraysFill, SerialOrderRowsFastest) {
  TInt2DArray im(2, TIntArray(3));
  ASSERT_EQ(Fill2DIntArraySerial(im, 10, -2), 0);
  // The last index runs fastest and the count carries on into the next column: 10, 8, 6, then 4,
  // 2, 0.
  EXPECT_EQ(im, (TInt2DArray{{10, 8, 6}, {4, 2, 0}}));
  TDouble3DArray a3(2, TDouble2DArray(2, TDoubleArray(2)));
  ASSERT_EQ(Fill3DArraySerial(a3, 0, 1), 0);
  // With two cells in each dimension, element [i][j][k] holds 4i + 2j + k, so [0][1][0] is 2 and
  // [1][0][1] is 5.
  EXPECT_EQ(a3[0][1][0], 2);
  EXPECT_EQ(a3[1][0][1], 5);
  TDouble4DArray a4(2, TDouble3DArray(1, TDouble2DArray(2, TDoubleArray(2))));
  ASSERT_EQ(Fill4DArraySerial(a4, 0, 1), 0);
  EXPECT_EQ(a4[1][0][1][1], 7);
  TDouble3DArray empty3(1);
  EXPECT_EQ(Fill3DArraySerial(empty3, 0, 1), -1);
}

TEST(OpenArraysFill, IntSerialOverflowWritesNothing) {
  TInt2DArray im(1, TIntArray(3, 5));
  // Three cells from 2147483646 would end at 2147483648. The first two values fit, but none may be
  // written. Starting one lower ends exactly at the limit and is accepted, so the check must not
  // look one step past the last cell.
  EXPECT_THROW(Fill2DIntArraySerial(im, 2147483646, 1), EIntOverflow);
  EXPECT_EQ(im, TInt2DArray(1, TIntArray(3, 5)));
  EXPECT_EQ(Fill2DIntArraySerial(im, 2147483645, 1), 0);
  EXPECT_EQ(im[0][2], 2147483647);
}

struct Copy1DCase {
  const char *name;
  TDoubleArray src;
  // lo and hi are both included in the source range; dst is the index in the target that receives
  // the first value.
  int lo, hi, dst;
  int targetLen;
  int expected;
};

void PrintTo(const Copy1DCase &c, std::ostream *os) {
  *os << c.name;
}

class Copy1Dto1D : public testing::TestWithParam<Copy1DCase> {};

TEST_P(Copy1Dto1D, Codes) {
  const Copy1DCase &c = GetParam();
  TDoubleArray target(c.targetLen, 0);
  const TDoubleArray before = target;
  EXPECT_EQ(Copy1Dto1DArray(c.src, c.lo, c.hi, c.dst, target), c.expected);
  // A refused copy must not leave part of the values behind. The content after a successful copy
  // is checked in Copy1DValues.
  if (c.expected != 0) {
    EXPECT_EQ(target, before);
  }
}

// Three values placed at index 3 would need cells 3 to 5 of a target with 5 cells, so the call is
// refused and not cut. At index 2 they fill cells 2 to 4 and fit.
INSTANTIATE_TEST_SUITE_P(OpenArraysCopy, Copy1Dto1D,
                         testing::Values(Copy1DCase{"reversed", {1, 2, 3}, 2, 1, 0, 5, -2},
                                         Copy1DCase{"doesNotFit", {1, 2, 3}, 0, 2, 3, 5, -2},
                                         Copy1DCase{"fitsExactly", {1, 2, 3}, 0, 2, 2, 5, 0},
                                         Copy1DCase{"emptyTarget", {1, 2, 3}, 0, 2, 0, 0, -1},
                                         Copy1DCase{"srcOutside", {1, 2, 3}, 0, 3, 0, 5, -2},
                                         Copy1DCase{"negativeDst", {1, 2, 3}, 0, 0, -1, 5, -2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OpenArraysCopy, Copy1DValues) {
  TDoubleArray target(5, 0);
  ASSERT_EQ(Copy1Dto1DArray({1, 2, 3}, 1, 2, 3, target), 0);
  EXPECT_EQ(target, (TDoubleArray{0, 0, 0, 2, 3}));
}

TEST(OpenArraysCopy, Copy2Dto2DBlock) {
  const TDouble2DArray src{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  TDouble2DArray dst(3, TDoubleArray(3, 0));
  // Both corners belong to the block: (1,1) to (2,2) covers the four cells 5, 6, 8 and 9, which
  // land at the origin of dst.
  ASSERT_EQ(Copy2Dto2DArray(src, 1, 1, 2, 2, 0, 0, dst), 0);
  EXPECT_EQ(dst, (TDouble2DArray{{5, 6, 0}, {8, 9, 0}, {0, 0, 0}}));
  // A full 3 x 3 block shifted by one no longer fits. Block copies refuse this, unlike the copies
  // from a table into a vector, which cut.
  EXPECT_EQ(Copy2Dto2DArray(src, 0, 0, 2, 2, 1, 0, dst), -2);
  EXPECT_EQ(Copy2Dto2DArray(src, 1, 0, 0, 0, 0, 0, dst), -2);
  TDouble2DArray empty;
  EXPECT_EQ(Copy2Dto2DArray(src, 0, 0, 0, 0, 0, 0, empty), -1);
}

TEST(OpenArraysCopy, ColumnIntoShortVectorIsCut) {
  TDouble2DArray src(2, TDoubleArray(10));
  for (int r = 0; r < 10; ++r) src[1][r] = r;
  TDoubleArray dest(4, -1);
  // Ten values are asked for, but from index 1 on only three cells are left, so 0, 1 and 2 are
  // written and the result is still 0. A caller can't tell from the code that values were dropped.
  ASSERT_EQ(Copy2DColTo1DArray(src, 1, 0, 9, dest, 1), 0);
  EXPECT_EQ(dest, (TDoubleArray{-1, 0, 1, 2}));
  // Each cause has its own code: -2 for a reversed range, -3 for a column outside the table, -4
  // for a target without room at the start index, and -1 for an empty source.
  EXPECT_EQ(Copy2DColTo1DArray(src, 1, 5, 4, dest, 0), -2);
  EXPECT_EQ(Copy2DColTo1DArray(src, 2, 0, 1, dest, 0), -3);
  TDoubleArray none;
  EXPECT_EQ(Copy2DColTo1DArray(src, 0, 0, 1, none, 0), -4);
  EXPECT_EQ(Copy2DColTo1DArray({}, 0, 0, 1, dest, 0), -1);
}

TEST(OpenArraysCopy, RowIntoShortVectorIsCut) {
  const TDouble2DArray src{{1, 2}, {3, 4}, {5, 6}};
  TDoubleArray dest(2, 0);
  // Row 1 takes the second value of each column: 2, 4 and 6. The target has two cells, so the 6 is
  // dropped.
  ASSERT_EQ(Copy2DRowTo1DArray(src, 1, 0, 2, dest, 0), 0);
  EXPECT_EQ(dest, (TDoubleArray{2, 4}));
  EXPECT_EQ(Copy2DRowTo1DArray(src, 1, 0, 3, dest, 0), -2);
  EXPECT_EQ(Copy2DRowTo1DArray(src, 2, 0, 2, dest, 0), -3);
  // Start index 2 is already past the end of a vector of two; with no cell to write, this is an
  // error and not a cut.
  EXPECT_EQ(Copy2DRowTo1DArray(src, 1, 0, 2, dest, 2), -4);
}

TEST(OpenArraysCopy, ColumnAndRowSizeTheirTarget) {
  const TDouble2DArray src{{1, 2, 3}, {4, 5, 6}};
  TDoubleArray out;
  // Unlike the copies into an existing vector, these set the length of out themselves, here from 0
  // to 2. The failing calls below must leave both its length and its values alone.
  ASSERT_EQ(CopyArrayColumn(src, 1, 1, 2, out), 0);
  EXPECT_EQ(out, (TDoubleArray{5, 6}));
  ASSERT_EQ(CopyArrayRow(src, 2, 0, 1, out), 0);
  EXPECT_EQ(out, (TDoubleArray{3, 6}));
  EXPECT_EQ(CopyArrayColumn(src, 2, 0, 1, out), -3);
  EXPECT_EQ(CopyArrayRow(src, 0, 1, 0, out), -2);
  EXPECT_EQ(CopyArrayRow({}, 0, 0, 0, out), -1);
  EXPECT_EQ(out, (TDoubleArray{3, 6}));
}

TEST(OpenArraysCopy, VectorIntoTableStopsAtEdge) {
  TDouble2DArray dst(2, TDoubleArray(3, 0));
  ASSERT_EQ(CopyToArrayColumn({1, 2, 3, 4}, 0, 0, 1, 1, dst), 0);
  EXPECT_EQ(dst, (TDouble2DArray{{0, 0, 0}, {0, 1, 2}}));
  // Source elements 1 to 2, that is 8 and 9, go to row 2 of columns 0 and 1. The 7 is not part of
  // the range.
  ASSERT_EQ(CopyToArrayRow({7, 8, 9}, 1, 2, 0, 2, dst), 0);
  EXPECT_EQ(dst, (TDouble2DArray{{0, 0, 8}, {0, 1, 9}}));
  EXPECT_EQ(CopyToArrayRow({7, 8, 9}, 2, 1, 0, 0, dst), 0);  // reversed: nothing written
  // Here the source range 0 to 5 is outside a vector of two, which gives -1. A target column or
  // row outside the table gives -2.
  EXPECT_EQ(CopyToArrayColumn({1, 2}, 0, 5, 0, 0, dst), -1);
  EXPECT_EQ(CopyToArrayColumn({1, 2}, 0, 5, 2, 0, dst), -2);  // -2 wins over -1
  EXPECT_EQ(CopyToArrayColumn({1, 2}, 0, 1, 0, -1, dst), -2);
  EXPECT_EQ(dst, (TDouble2DArray{{0, 0, 8}, {0, 1, 9}}));
}

TEST(OpenArraysArithmetic, Reciprocals) {
  TDoubleArray v{2, 0, -4};
  // The second argument replaces the inverse of zero, so 0 becomes 99 and no division by zero
  // takes place.
  ASSERT_EQ(ReciprocalVector(v, 99), 0);
  EXPECT_EQ(v, (TDoubleArray{0.5, 99, -0.25}));
  TDouble2DArray m{{4}, {0}};
  ASSERT_EQ(ReciprocalMatrix(m, -1), 0);
  EXPECT_EQ(m, (TDouble2DArray{{0.25}, {-1}}));
  TDoubleArray none;
  EXPECT_EQ(ReciprocalVector(none, 0), -1);
}

// No floating-point trap: an inverse beyond the double range becomes NaN and the code says so.
TEST(OpenArraysArithmetic, ReciprocalOverflowGivesNaN) {
  TDoubleArray v{std::numeric_limits<double>::denorm_min(), 2};
  // 1 / denorm_min is beyond the largest double. The code -2 does not mean that nothing was done:
  // the remaining elements are still inverted in place, so 2 becomes 0.5.
  EXPECT_EQ(ReciprocalVector(v, 0), -2);
  EXPECT_TRUE(std::isnan(v[0]));
  EXPECT_EQ(v[1], 0.5);
}

TEST(OpenArraysArithmetic, Accumulate) {
  TDoubleArray v{1, 2};
  // The factor scales the added vector, not the running one: 1 + 0.5 * 10 = 6 and 2 + 0.5 * 20 =
  // 12.
  ASSERT_EQ(AccumulateVector(v, {10, 20}, 0.5), 0);
  EXPECT_EQ(v, (TDoubleArray{6, 12}));
  EXPECT_EQ(AccumulateVector(v, {1}, 1), -2);
  EXPECT_EQ(AccumulateVector(v, {}, 1), -1);
  TDouble2DArray m(2, TDoubleArray(3, 1));
  const TDouble2DArray before = m;
  // Both tables have six cells, but 3 x 2 and 2 x 3 differ in shape, and the shape is what has to
  // match.
  EXPECT_EQ(AccumulateMatrix(m, TDouble2DArray(3, TDoubleArray(2, 1)), 1), -2);
  EXPECT_EQ(m, before);
  ASSERT_EQ(AccumulateMatrix(m, TDouble2DArray(2, TDoubleArray(3, 2)), -1), 0);
  EXPECT_EQ(m, TDouble2DArray(2, TDoubleArray(3, -1)));
}
