/*
 * Small tables with hand-worked results check matrix and vector products, transposition, diagonal
 * fills, the hat matrix and permutations. A table is a list of columns, so m[c][r] is row r of
 * column c and each inner brace of an initializer is one column. The functions return 0 on success
 * and a negative code on refusal, while results come back through a reference argument. Targets
 * are often filled beforehand, so that a refusal can be seen to leave them alone. The tests share
 * no state and can run in any order.
 */
#include "foundation/openarrays_linalg.h"

#include <gtest/gtest.h>

TEST(OpenArraysProducts, MatrixMult) {
  // Mat1: 2 rows, 3 columns; Mat2: 3 rows, 1 column.
  const TDouble2DArray m1{{1, 4}, {2, 5}, {3, 6}};
  TDouble2DArray t{{9}};
  // The rows of m1 are (1, 2, 3) and (4, 5, 6). Times (1, 0, -1) they give 1 - 3 = -2 and 4 - 6 =
  // -2.
  ASSERT_EQ(MatrixMult(m1, {{1, 0, -1}}, t), 0);
  EXPECT_EQ(t, (TDouble2DArray{{-2, -2}}));
  EXPECT_EQ(MatrixMult(m1, {{1, 0}}, t), -2);
  EXPECT_EQ(MatrixMult({}, m1, t), -1);
  EXPECT_EQ(t, (TDouble2DArray{{-2, -2}}));
  // The target may be one of the factors.
  TDouble2DArray sq{{1, 1}, {0, 1}};
  // With the target equal to both factors, the product must not be written over cells that are
  // still to be read.
  ASSERT_EQ(MatrixMult(sq, sq, sq), 0);
  EXPECT_EQ(sq, (TDouble2DArray{{1, 2}, {0, 1}}));
}

TEST(OpenArraysProducts, VectorProducts) {
  TDouble2DArray outer;
  // Column i of the outer product is the second vector times element i of the first, so 2 gives
  // {6, 8, 10}.
  ASSERT_EQ(VectorMultiply({1, 2}, {3, 4, 5}, outer), 0);
  EXPECT_EQ(outer, (TDouble2DArray{{3, 4, 5}, {6, 8, 10}}));
  EXPECT_EQ(VectorMultiply({}, {1}, outer), -1);
  double dot = 7;
  EXPECT_EQ(VectorDotProduct({1, 2, 3}, {1, 2, 3, 4}, dot), -2);
  // Unlike the matrix target above, the result is reset on refusal: the 7 becomes 0.
  EXPECT_EQ(dot, 0);
  ASSERT_EQ(VectorDotProduct({1, 2, 3}, {4, -5, 6}, dot), 0);
  EXPECT_EQ(dot, 12);
  EXPECT_EQ(VectorDotProduct({}, {}, dot), -1);
}

TEST(OpenArraysShapes, TransposeAndDiagonal) {
  TDouble2DArray d{{1, 2, 3}, {4, 5, 6}};
  ASSERT_EQ(Transpose2DArray(d), 0);
  EXPECT_EQ(d, (TDouble2DArray{{1, 4}, {2, 5}, {3, 6}}));
  TInt2DArray i{{1, 2}};
  ASSERT_EQ(TransposeInt2DArray(i), 0);
  EXPECT_EQ(i, (TInt2DArray{{1}, {2}}));
  TDouble2DArray empty;
  EXPECT_EQ(Transpose2DArray(empty), -1);
  TDouble2DArray m(2, TDoubleArray(2, 5));
  ASSERT_EQ(FillDiagMatrix(m, 3), 0);
  EXPECT_EQ(m, (TDouble2DArray{{3, 0}, {0, 3}}));
  // The transposition above left d with 3 columns of 2 rows, and a diagonal fill needs a square
  // table.
  EXPECT_EQ(FillDiagMatrix(d, 1), -2);
  TInt2DArray im(2, TIntArray(2, 5));
  ASSERT_EQ(FillDiagIntMatrix(im, 1), 0);
  EXPECT_EQ(im, (TInt2DArray{{1, 0}, {0, 1}}));
}

// The hat matrix is a symmetric projection whose trace is the number of columns of X.
TEST(OpenArraysHat, ProjectionProperties) {
  const TDouble2DArray x{{1, 1, 1, 1}, {1, 2, 4, 7}};
  TDouble2DArray hat;
  ASSERT_EQ(HatMatrix(x, hat), 0);
  ASSERT_EQ(hat.size(), 4u);
  double trace = 0;
  for (int i = 0; i < 4; ++i) {
    trace += hat[i][i];
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(hat[i][j], hat[j][i], 1e-12);
  }
  EXPECT_NEAR(trace, 2, 1e-12);
  TDouble2DArray hx;
  // Projecting onto the column space of X must give back the columns of X themselves, so H * X =
  // X.
  ASSERT_EQ(MatrixMult(hat, x, hx), 0);
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(hx[c][r], x[c][r], 1e-12);
}

TEST(OpenArraysHat, SingularLeavesHat) {
  TDouble2DArray hat{{5}};
  // The second column is twice the first, so X'X = {{5, 10}, {10, 20}} has determinant 100 - 100 =
  // 0 and cannot be inverted.
  EXPECT_EQ(HatMatrix({{1, 2}, {2, 4}}, hat), -3);
  EXPECT_EQ(hat, (TDouble2DArray{{5}}));
  EXPECT_EQ(HatMatrix({}, hat), -1);
}

TEST(OpenArraysPermute, ColumnsAndRows) {
  const TDouble2DArray data{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  // P[0][1] = P[1][2] = P[2][0] = 1.
  const TInt2DArray p{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  TDouble2DArray out;
  // Column i of the result is column j of the data where P[i][j] = 1. P[0][1] = 1 brings {4, 5, 6}
  // to the front.
  ASSERT_EQ(PermuteMatrix(data, p, apColumns, false, out), 0);
  EXPECT_EQ(out, (TDouble2DArray{{4, 5, 6}, {7, 8, 9}, {1, 2, 3}}));
  // With the flag set, P acts as its transpose, which for a permutation matrix is the inverse:
  // column 0 now comes from k = 2, where P[k][0] = 1.
  ASSERT_EQ(PermuteMatrix(data, p, apColumns, true, out), 0);
  EXPECT_EQ(out, (TDouble2DArray{{7, 8, 9}, {1, 2, 3}, {4, 5, 6}}));
  // Row i of the result is row k of Data where P[k][i] = 1.
  ASSERT_EQ(PermuteMatrix(data, p, apRows, false, out), 0);
  EXPECT_EQ(out, (TDouble2DArray{{3, 1, 2}, {6, 4, 5}, {9, 7, 8}}));
  ASSERT_EQ(PermuteMatrix(data, p, apRows, true, out), 0);
  EXPECT_EQ(out, (TDouble2DArray{{2, 3, 1}, {5, 6, 4}, {8, 9, 7}}));
}

TEST(OpenArraysPermute, Refusals) {
  const TDouble2DArray data{{1, 2}, {3, 4}};
  TDouble2DArray out{{0}};
  // The four tables refused with -1 are not permutation matrices: two ones in a column, an entry
  // of 2, both ones in the same row, and a table that is not square.
  EXPECT_EQ(PermuteMatrix(data, {{1, 1}, {0, 0}}, apColumns, false, out), -1);
  EXPECT_EQ(PermuteMatrix(data, {{2, 0}, {0, 1}}, apColumns, false, out), -1);
  EXPECT_EQ(PermuteMatrix(data, {{1, 0}, {1, 0}}, apRows, false, out), -1);
  EXPECT_EQ(PermuteMatrix(data, {{1, 0, 0}, {0, 1, 0}}, apColumns, false, out), -1);
  EXPECT_EQ(PermuteMatrix(data, {{1}}, apRows, false, out), -2);
  // This P is invalid and also too small for three rows. The answer is -2, so the size mismatch
  // takes precedence.
  EXPECT_EQ(PermuteMatrix({{1, 2, 3}}, {{1, 1}, {0, 0}}, apRows, false, out), -2);
  EXPECT_EQ(out, (TDouble2DArray{{0}}));
}
