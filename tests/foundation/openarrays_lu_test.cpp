/*
 * Inversion, LU factoring with and without row exchanges, and determinants are checked against
 * hand-made matrices and numpy results. Tables are lists of columns, so l[1][0] is column 1, row
 * 0. Inversion also works through global state: it advances CalcProgressCount, calls the
 * OnCalcProgress hook and stops when CalcAbort is set. The counter is not reset between tests, so
 * they compare differences, while the fixture clears hook and flag so that one test's abort cannot
 * stop the next. Factoring is verified by multiplying the factors back together.
 */
#include "foundation/openarrays_lu.h"

#include "foundation/calcprogress.h"
#include "foundation/openarrays_copy.h"
#include "foundation/openarrays_linalg.h"
#include "openarrays_fixture.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
using InvertMatrixTest = TCalcStateTest;

// Gives the size of a reference column, from which the numpy comparison derives its tolerance. The
// result is 0 for an empty vector, and a NaN is passed over because its comparison with the
// running maximum is false.
double MaxAbs(const TDoubleArray &v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::abs(x));
  return m;
}
}  // namespace

TEST_F(InvertMatrixTest, DiagonalAndProgressCount) {
  TDouble2DArray d{{2, 0}, {0, 4}};
  const double before = CalcProgressCount;
  ASSERT_EQ(InvertMatrix(d), 0);
  EXPECT_EQ(d, (TDouble2DArray{{0.5, 0}, {0, 0.25}}));
  EXPECT_EQ(CalcProgressCount - before, 4);
}

// The first matrix has a row of zeros, the second a column that is twice the other. Both give -3
// and come back unchanged, so a caller may go on using its data after a failure. Tables that are
// not square or are empty give -1.
TEST_F(InvertMatrixTest, SingularLeavesDataUnchanged) {
  TDouble2DArray zeroRow{{1, 0}, {2, 0}};
  EXPECT_EQ(InvertMatrix(zeroRow), -3);
  EXPECT_EQ(zeroRow, (TDouble2DArray{{1, 0}, {2, 0}}));
  TDouble2DArray dependent{{1, 2}, {2, 4}};
  EXPECT_EQ(InvertMatrix(dependent), -3);
  EXPECT_EQ(dependent, (TDouble2DArray{{1, 2}, {2, 4}}));
  TDouble2DArray notSquare{{1, 2}};
  EXPECT_EQ(InvertMatrix(notSquare), -1);
  TDouble2DArray empty;
  EXPECT_EQ(InvertMatrix(empty), -1);
}

TEST_F(InvertMatrixTest, AbortSetBeforeCall) {
  TDouble2DArray d{{2, 1}, {1, 3}};
  CalcAbort = true;
  const double before = CalcProgressCount;
  // An abort returns the same -3 as a singular matrix, so the code alone does not tell them apart;
  // CalcAbort does. No step is counted when the flag is set beforehand.
  EXPECT_EQ(InvertMatrix(d), -3);
  EXPECT_EQ(d, (TDouble2DArray{{2, 1}, {1, 3}}));
  EXPECT_EQ(CalcProgressCount, before);
}

// The first step calls the hook at once; a hook that aborts stops the inversion there.
TEST_F(InvertMatrixTest, HookCanAbort) {
  TDouble2DArray d{{2, 1}, {1, 3}};
  int calls = 0;
  // The hook refers to a local counter, which is gone once the test body ends. Clearing the hook
  // in TearDown keeps later calls from reaching it.
  OnCalcProgress = [&](double) {
    ++calls;
    CalcAbort = true;
  };
  const double before = CalcProgressCount;
  EXPECT_EQ(InvertMatrix(d), -3);
  // The step that called the hook is still counted; the abort takes effect after it, before a
  // second step.
  EXPECT_EQ(CalcProgressCount - before, 1);
  EXPECT_EQ(d, (TDouble2DArray{{2, 1}, {1, 3}}));
  EXPECT_GE(calls, 1);
}

// The hook is rate-limited but always sees the final count.
TEST_F(InvertMatrixTest, HookIsRateLimitedAndSeesFinalCount) {
  const int n = 120;
  TDouble2DArray d(n, TDoubleArray(n, 0));
  for (int i = 0; i < n; ++i) d[i][i] = 1 + i;
  int calls = 0;
  double last = 0;
  OnCalcProgress = [&](double count) {
    ++calls;
    last = count;
  };
  ASSERT_EQ(InvertMatrix(d), 0);
  // If the rate limit also swallowed the last call, a progress display would stop short of the
  // end.
  EXPECT_EQ(last, CalcProgressCount);
  EXPECT_LT(calls, 2 * n);
  EXPECT_DOUBLE_EQ(d[n - 1][n - 1], 1.0 / n);
}

// Inverse and determinant against numpy, up to 50 x 50, within 1e-9 of each column's scale.
TEST_F(InvertMatrixTest, MatchesNumpy) {
  const auto cases = ReadLinalgCases((VareloTestData() + "/linalg_inverse.txt").toStdString());
  // A file that cannot be opened yields an empty list, and the loop below would then pass without
  // testing anything.
  ASSERT_EQ(cases.size(), 6u);
  for (const TLinalgCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TDouble2DArray a = c.Table("A");
    const TDouble2DArray ref = c.Table("inv");
    const double det = c.Scalars.at("det");
    // The determinant must be taken first, because InvertMatrix replaces a with its inverse.
    EXPECT_NEAR(Determinant(a), det, 1e-9 * std::abs(det));
    ASSERT_EQ(InvertMatrix(a), 0);
    for (int col = 0; col < c.N; ++col) {
      // A fixed tolerance would be too strict for large entries. If the largest entry of a column
      // is 1000, differences up to 1e-6 pass in that column.
      const double scale = MaxAbs(ref[col]);
      for (int r = 0; r < c.N; ++r) ASSERT_NEAR(a[col][r], ref[col][r], 1e-9 * scale) << col;
    }
  }
}

TEST(OpenArraysLU, FactorsMultiplyBack) {
  const TDouble2DArray a{{4, 6, 2}, {3, 3, 5}, {1, 7, 9}};
  TDouble2DArray l, u, lu;
  ASSERT_EQ(LUdecomposition(a, l, u), 0);
  // L has ones on its diagonal and zeros above it, and U has zeros below its diagonal. Here the
  // first pivot is 4, so column 0 of L is {1, 1.5, 0.5}.
  EXPECT_EQ(l[0][0], 1);
  EXPECT_EQ(l[1][0], 0);
  EXPECT_EQ(u[0][2], 0);
  ASSERT_EQ(MatrixMult(l, u, lu), 0);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(lu[c][r], a[c][r], 1e-12);
}

TEST(OpenArraysLU, ZeroPivotWithoutPivoting) {
  TDouble2DArray l, u;
  EXPECT_EQ(LUdecomposition({{0, 1}, {1, 0}}, l, u), -2);
  // The first pivot is 0 and this variant exchanges no rows, so it stops with -2. L is
  // nevertheless sized to the matrix and holds zeros.
  EXPECT_EQ(l, TDouble2DArray(2, TDoubleArray(2, 0)));
  EXPECT_EQ(LUdecomposition({{0, 1}}, l, u), -1);
}

TEST(OpenArraysLU, PivotingRecordsExchanges) {
  const TDouble2DArray a{{0, 1}, {1, 0}};
  TDouble2DArray l, u;
  TInt2DArray p;
  int perms = -1;
  ASSERT_EQ(LUPdecomposition(a, l, u, p, perms), 0);
  // Exchanging the two rows once turns the matrix into the identity, so U is the identity and P
  // records the swap.
  EXPECT_EQ(perms, 1);
  EXPECT_EQ(p, (TInt2DArray{{0, 1}, {1, 0}}));
  EXPECT_EQ(u, (TDouble2DArray{{1, 0}, {0, 1}}));
  // P * A = L * U for a 3 x 3 matrix with the largest element low in the first column.
  const TDouble2DArray b{{1, 2, 8}, {3, 9, 4}, {5, 6, 7}};
  ASSERT_EQ(LUPdecomposition(b, l, u, p, perms), 0);
  TDouble2DArray pd, lu, pb;
  // P holds integers, and MatrixMult works on tables of doubles, so P is converted before P * A is
  // formed.
  MatrixCopyFromInt(p, pd);
  MatrixMult(pd, b, pb);
  MatrixMult(l, u, lu);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(lu[c][r], pb[c][r], 1e-12);
  EXPECT_EQ(LUPdecomposition({{0, 0}, {0, 0}}, l, u, p, perms), -2);
}

TEST(OpenArraysLU, Determinant) {
  // Elimination needs one row exchange here, which flips the sign of the product of the pivots, 1
  // * 1. A 0 further down stands for a singular matrix as well as for one that is empty or not
  // square.
  EXPECT_EQ(Determinant({{0, 1}, {1, 0}}), -1);
  EXPECT_EQ(Determinant({{1, 2, 3}, {4, 5, 6}}), 0);
  EXPECT_EQ(Determinant({{1, 2}, {2, 4}}), 0);
  EXPECT_EQ(Determinant({}), 0);
  EXPECT_DOUBLE_EQ(Determinant({{2, 1}, {1, 3}}), 5);
}
