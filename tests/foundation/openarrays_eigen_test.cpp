/*
 * Tests EigenDecomposition on symmetric tables, from small ones solvable by hand to reference
 * cases read from a file. Results are judged by eigenvalue and by residual. The routine also talks
 * to the caller through the globals CalcProgressCount, CalcAbort and OnCalcProgress, so several
 * tests set or read these around a call. Return codes separate refused input (-1), no convergence
 * (-2) and an abort (-3).
 */
#include "foundation/openarrays_eigen.h"

#include "foundation/calcprogress.h"
#include "openarrays_fixture.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
using EigenDecompositionTest = TCalcStateTest;

// Largest |A v - lambda v| over all eigenpairs and largest deviation of V'V from the identity.
void Residuals(const TDouble2DArray &a, const TDouble2DArray &vecs, const TDoubleArray &vals,
               double &eigenResidual, double &orthoResidual) {
  const int n = static_cast<int>(vals.size());
  eigenResidual = orthoResidual = 0;
  for (int k = 0; k < n; ++k) {
    for (int r = 0; r < n; ++r) {
      double av = 0;
      // Tables are column first, so a[c][r] is row r of column c. In vecs the second index selects
      // the eigenvector: component c of vector k is vecs[c][k].
      for (int c = 0; c < n; ++c) av += a[c][r] * vecs[c][k];
      eigenResidual = std::max(eigenResidual, std::abs(av - vals[k] * vecs[r][k]));
    }
    for (int l = 0; l < n; ++l) {
      double dot = 0;
      for (int m = 0; m < n; ++m) dot += vecs[m][k] * vecs[m][l];
      orthoResidual = std::max(orthoResidual, std::abs(dot - (k == l ? 1 : 0)));
    }
  }
}
}  // namespace

TEST_F(EigenDecompositionTest, TwoByTwo) {
  TDouble2DArray vecs;
  TDoubleArray vals;
  ASSERT_EQ(EigenDecomposition({{2, 1}, {1, 2}}, true, vecs, vals), 0);
  EXPECT_DOUBLE_EQ(vals[0], 3);
  EXPECT_DOUBLE_EQ(vals[1], 1);
  // The sign of an eigenvector is free, so only the magnitude is fixed. For eigenvalue 3 both
  // components are equal, which the next check covers without assuming a sign.
  EXPECT_NEAR(std::abs(vecs[0][0]), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(vecs[0][0], vecs[1][0], 1e-15);
}

TEST_F(EigenDecompositionTest, DiagonalConvergesAtOnce) {
  TDouble2DArray vecs;
  TDoubleArray vals;
  const double before = CalcProgressCount;
  ASSERT_EQ(EigenDecomposition({{5, 0, 0}, {0, -1, 0}, {0, 0, 2}}, false, vecs, vals), 0);
  EXPECT_EQ(CalcProgressCount - before, 1);  // one pass, no sweep
  // Sorting is off, so the eigenvalues stay in diagonal order and the vectors form the identity.
  EXPECT_EQ(vals, (TDoubleArray{5, -1, 2}));
  EXPECT_EQ(vecs, (TDouble2DArray{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
}

// Negative eigenvalues are sorted too (descending), with their vectors.
TEST_F(EigenDecompositionTest, SortOrdersNegativeValues) {
  TDouble2DArray vecs;
  TDoubleArray vals;
  ASSERT_EQ(EigenDecomposition({{-3, 0, 0}, {0, -1, 0}, {0, 0, -2}}, true, vecs, vals), 0);
  EXPECT_EQ(vals, (TDoubleArray{-1, -2, -3}));
  // -1 stood in position 1 of the diagonal, so the first vector has its 1 in component 1, which is
  // cell [1][0] here. Sorting the values without moving the vectors would break this pairing.
  EXPECT_EQ(vecs, (TDouble2DArray{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}));
  ASSERT_EQ(EigenDecomposition({{-2, 1}, {1, -2}}, true, vecs, vals), 0);
  EXPECT_DOUBLE_EQ(vals[0], -1);
  EXPECT_DOUBLE_EQ(vals[1], -3);
}

TEST_F(EigenDecompositionTest, RefusesNonSquareAndKeepsOutputs) {
  TDouble2DArray vecs{{7}};
  TDoubleArray vals{7};
  EXPECT_EQ(EigenDecomposition({{1, 2}}, true, vecs, vals), -1);
  EXPECT_EQ(EigenDecomposition({}, true, vecs, vals), -1);
  EXPECT_EQ(vals, (TDoubleArray{7}));
  EXPECT_EQ(vecs, (TDouble2DArray{{7}}));
}

// Only the diagonal and the cells above it are read, and the caller's table is not changed.
TEST_F(EigenDecompositionTest, ReadsUpperTriangleOnly) {
  // Column first, the 99 is column 0, row 1, below the diagonal. The 1 in column 1, row 0 is the
  // one used, giving the eigenvalues 3 and 1.
  const TDouble2DArray a{{2, 99}, {1, 2}};
  TDouble2DArray vecs;
  TDoubleArray vals;
  ASSERT_EQ(EigenDecomposition(a, true, vecs, vals), 0);
  EXPECT_DOUBLE_EQ(vals[0], 3);
  EXPECT_EQ(a, (TDouble2DArray{{2, 99}, {1, 2}}));
}

// A CalcAbort left set by an earlier computation is cleared; one set during the run stops it.
TEST_F(EigenDecompositionTest, AbortDuringRun) {
  TDouble2DArray vecs;
  TDoubleArray vals;
  CalcAbort = true;
  EXPECT_EQ(EigenDecomposition({{2, 1}, {1, 2}}, false, vecs, vals), 0);
  OnCalcProgress = [](double) { CalcAbort = true; };
  EXPECT_EQ(EigenDecomposition({{2, 1}, {1, 2}}, false, vecs, vals), -3);
  // The abort came before any rotation, so the outputs hold the starting state: the diagonal of
  // the input and the identity. After -3 they are filled but are not a solution.
  EXPECT_EQ(vals, (TDoubleArray{2, 2}));
  EXPECT_EQ(vecs, (TDouble2DArray{{1, 0}, {0, 1}}));
}

TEST_F(EigenDecompositionTest, NaNNeverConverges) {
  TDouble2DArray vecs;
  TDoubleArray vals;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Comparisons with NaN are false, so an off-diagonal size never drops below a limit. The run has
  // to end by itself with -2, and the outputs are sized nevertheless.
  EXPECT_EQ(EigenDecomposition({{1, nan}, {nan, 1}}, true, vecs, vals), -2);
  EXPECT_EQ(vals.size(), 2u);
}

TEST_F(EigenDecompositionTest, HookIsRateLimitedAndSeesFinalCount) {
  const auto cases = ReadLinalgCases((VareloTestData() + "/linalg_eigen.txt").toStdString());
  int calls = 0;
  double last = 0;
  // The hook refers to local variables and must not be called after this test has returned.
  OnCalcProgress = [&](double count) {
    ++calls;
    last = count;
  };
  const double before = CalcProgressCount;
  TDouble2DArray vecs;
  TDoubleArray vals;
  ASSERT_EQ(EigenDecomposition(cases.back().Table("A"), true, vecs, vals), 0);
  EXPECT_EQ(last, CalcProgressCount);
  // 50 * 49 / 2 = 1225 is the number of cells above the diagonal of a 50 x 50 table. The count
  // passes this while the hook runs fewer than 50 times, yet its last call must deliver the final
  // count.
  EXPECT_GT(CalcProgressCount - before, 50 * 49 / 2);
  EXPECT_LT(calls, 50);
}

// Eigenvalues against numpy, up to 50 x 50, within 1e-9 of the largest; vectors by residual.
TEST_F(EigenDecompositionTest, MatchesNumpy) {
  const auto cases = ReadLinalgCases((VareloTestData() + "/linalg_eigen.txt").toStdString());
  ASSERT_EQ(cases.size(), 6u);
  for (const TLinalgCase &c : cases) {
    SCOPED_TRACE(c.Name);
    const TDouble2DArray a = c.Table("A");
    const TDoubleArray ref = c.Blocks.at("eig")[0];
    // In a sorted list the largest magnitude is at one of the two ends. The reference values must
    // be in descending order, because they are compared with vals by position.
    const double scale = std::max(std::abs(ref.front()), std::abs(ref.back()));
    TDouble2DArray vecs;
    TDoubleArray vals;
    ASSERT_EQ(EigenDecomposition(a, true, vecs, vals), 0);
    ASSERT_EQ(vals.size(), ref.size());
    for (size_t k = 0; k < ref.size(); ++k) EXPECT_NEAR(vals[k], ref[k], 1e-9 * scale) << k;
    double eigenRes, orthoRes;
    Residuals(a, vecs, vals, eigenRes, orthoRes);
    EXPECT_LT(eigenRes, 1e-9 * scale);
    // The vectors have unit length, so this limit is absolute, whereas the eigenvalue residual
    // grows with the table and is scaled.
    EXPECT_LT(orthoRes, 1e-12);
  }
}
