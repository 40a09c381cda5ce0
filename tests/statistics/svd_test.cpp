// Singular value decomposition and least squares against numpy.
#include "statistics/svd.h"

#include "foundation/calcprogress.h"
#include "linalgfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Compares the decomposition and the regression built on it with stored numpy results, read by
// name through LinalgBlock and LinalgVector. Matrices are stored column first, a[c][r], and the
// columns of u and v belong to the weight of the same index, so this product rebuilds the input as
// the sum of u[j][r] * w[j] * v[j][c]. SingularValueDecomp and MultiLinReg overwrite their matrix
// with U, so a test that needs the original keeps a copy. Progress and abort run through global
// variables, which ProgressWatch resets after its tests.
TDouble2DArray Product(const TDouble2DArray &u, const TDoubleArray &w, const TDouble2DArray &v) {
  const size_t n = w.size(), m = u[0].size();
  TDouble2DArray a(n, TDoubleArray(m, 0.0));
  for (size_t c = 0; c < n; ++c)
    for (size_t r = 0; r < m; ++r)
      for (size_t j = 0; j < n; ++j) a[c][r] += u[j][r] * w[j] * v[j][c];
  return a;
}

// Largest deviation of the Gram matrix of the columns from the identity, over the columns with
// a non-zero weight.
double NonOrthogonality(const TDouble2DArray &q, const TDoubleArray &w) {
  double worst = 0;
  for (size_t i = 0; i < q.size(); ++i)
    for (size_t k = 0; k < q.size(); ++k) {
      // The weights only select columns and do not scale the products; two unit columns with a dot
      // product of 0.1 give 0.1.
      if (w[i] == 0 || w[k] == 0) continue;
      double dot = 0;
      for (size_t r = 0; r < q[i].size(); ++r) dot += q[i][r] * q[k][r];
      worst = std::max(worst, std::fabs(dot - (i == k ? 1.0 : 0.0)));
    }
  return worst;
}

class Svd : public testing::TestWithParam<std::string> {};

TEST_P(Svd, DecomposesLikeNumpy) {
  const TDouble2DArray a = LinalgBlock(GetParam());
  ASSERT_FALSE(a.empty());
  TDouble2DArray u = a, v;
  TDoubleArray w;
  ASSERT_TRUE(SingularValueDecomp(u, v, w));
  // Only a copy is sorted, in descending order like the reference. Sorting w itself would part the
  // weights from their columns in u and v.
  TDoubleArray sorted = w;
  std::sort(sorted.rbegin(), sorted.rend());
  const TDoubleArray expected = LinalgVector(GetParam() + "_w");
  ASSERT_EQ(sorted.size(), expected.size());
  for (size_t j = 0; j < w.size(); ++j) {
    EXPECT_GE(w[j], 0.0);
    EXPECT_NEAR(sorted[j], expected[j], 1e-12);
  }
  EXPECT_LT(MaxDifference(Product(u, w, v), a), 1e-12);
  const TDoubleArray ones(w.size(), 1.0);
  EXPECT_LT(NonOrthogonality(v, ones), 1e-13);
  // V must be orthogonal in full, but a column of U whose singular value is practically zero has
  // no direction fixed by the matrix, so it is left out.
  TDoubleArray significant = w;
  for (double &x : significant) x = x > 1e-12 ? 1.0 : 0.0;
  EXPECT_LT(NonOrthogonality(u, significant), 1e-13);
}

INSTANTIATE_TEST_SUITE_P(Matrices, Svd, testing::Values("svd_a", "svd_rankdef"));

class ProgressWatch : public testing::Test {
 protected:
  // The callback captures the fixture and would outlive it, and a CalcAbort left true could stop
  // later calculations.
  void TearDown() override {
    OnCalcProgress = nullptr;
    CalcAbort = false;
  }
  int Ticks = 0;
};

TEST_F(ProgressWatch, SvdTicksFourTimesPerColumn) {
  TDouble2DArray u = LinalgBlock("svd_a"), v;
  TDoubleArray w;
  // The counter runs on across calculations, so only its growth is compared: 4 ticks for each of 5
  // columns is 20.
  const double start = CalcProgressCount;
  OnCalcProgress = [this](double) { ++Ticks; };
  ASSERT_TRUE(SingularValueDecomp(u, v, w));
  EXPECT_EQ(Ticks, 4 * 5);
  EXPECT_EQ(CalcProgressCount - start, 20.0);
}

TEST_F(ProgressWatch, SvdStopsOnAbort) {
  TDouble2DArray u = LinalgBlock("svd_a"), v;
  TDoubleArray w;
  OnCalcProgress = [this](double) {
    // The abort must take effect before the next tick, so the count stays at 7.
    if (++Ticks == 7) CalcAbort = true;
  };
  EXPECT_FALSE(SingularValueDecomp(u, v, w));
  EXPECT_EQ(Ticks, 7);
}

// Solves the numpy least-squares problem with its columns in the given units (x is replaced by U)
// and compares coefficients and standard errors, brought back to the original units.
void ExpectLstsqInUnits(TDouble2DArray &x, const TDoubleArray &unit) {
  for (size_t j = 0; j < x.size(); ++j)
    for (double &v : x[j]) v /= unit[j];
  TDoubleArray coeffs, delta;
  // Starts with the opposite of the expected value, so the call has to set it.
  bool nearSingular = true;
  ASSERT_TRUE(MultiLinReg(x, LinalgVector("mlr_y"), coeffs, &delta, nearSingular));
  EXPECT_FALSE(nearSingular);
  const TDoubleArray expected = LinalgVector("mlr_coeffs"),
                     expectedDelta = LinalgVector("mlr_delta");
  for (size_t i = 0; i < 4; ++i) {
    // Dividing a column by its unit multiplies its coefficient and standard error by that unit;
    // this division takes it back.
    EXPECT_NEAR(coeffs[i] / unit[i], expected[i], 1e-12);
    EXPECT_NEAR(delta[i] / unit[i], expectedDelta[i], 1e-12);
  }
}

TEST(MultiLinReg, MatchesLstsqAndStandardErrors) {
  TDouble2DArray x = LinalgBlock("mlr_x");
  const TDouble2DArray original = x;
  ExpectLstsqInUnits(x, {1, 1, 1, 1});
  TDouble2DArray u = original, v;
  TDoubleArray w;
  ASSERT_TRUE(SingularValueDecomp(u, v, w));
  // An exact match: for these columns the regression must leave the same U as a plain
  // decomposition, without rounding of its own.
  EXPECT_EQ(MaxDifference(x, u), 0.0);
}

TEST(MultiLinReg, ColumnsInFarApartUnitsKeepTheirDigits) {
  // Two columns in units 1e20 apart: unscaled, their singular values would lie 1e20 apart.
  TDouble2DArray x = LinalgBlock("mlr_x");
  // The two units lie further apart than the 16 or so digits of a double, yet the design must not
  // be reported as near singular.
  ExpectLstsqInUnits(x, {1e10, 1e-10, 1, 1});
}

TEST(MultiLinReg, CollinearDesignGivesMinimumNorm) {
  TDouble2DArray x = LinalgBlock("mlr_collinear_x");
  TDoubleArray coeffs;
  bool nearSingular = false;
  // Near singularity is no failure: the call returns true and sets the flag. The standard errors
  // are optional, so null is passed.
  ASSERT_TRUE(MultiLinReg(x, LinalgVector("mlr_y"), coeffs, nullptr, nearSingular));
  EXPECT_TRUE(nearSingular);
  const TDoubleArray expected = LinalgVector("mlr_collinear_coeffs");
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(coeffs[i], expected[i], 1e-10);
}

TEST(MultiLinReg, DesignColumnHoldingNaNFails) {
  // Its scale is taken from a NaN norm first.
  TDouble2DArray x = {{1, std::nan(""), 3}, {1, 1, 1}};
  TDoubleArray coeffs;
  bool nearSingular = false;
  EXPECT_FALSE(MultiLinReg(x, {1, 2, 3}, coeffs, nullptr, nearSingular));
}

// With no information in the design, coefficients and standard errors must be exactly 0, not NaN
// from a division by a zero norm.
TEST(MultiLinReg, ZeroDesignIsNearSingular) {
  TDouble2DArray x(2, TDoubleArray(3, 0.0));
  TDoubleArray coeffs, delta;
  bool nearSingular = false;
  ASSERT_TRUE(MultiLinReg(x, {1, 2, 3}, coeffs, &delta, nearSingular));
  EXPECT_TRUE(nearSingular);
  EXPECT_EQ(coeffs, TDoubleArray({0, 0}));
  EXPECT_EQ(delta, TDoubleArray({0, 0}));
}

}  // namespace
