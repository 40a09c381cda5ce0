// Jacobi eigen decomposition and principal components against numpy and R's prcomp.
#include "statistics/pca.h"

#include "foundation/calcprogress.h"
#include "linalgfixture.h"
#include "statistics/covariance.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

// Eigenvalues and eigenvectors ([component][variable]) of the store.
TDoubleArray StoredValues() {
  // Second index 0 of GetPCAResult is the eigenvalue and 1 to the dimension are the loadings;
  // components count from 1 as well.
  TDoubleArray v;
  for (int k = 1; k <= GetPCADim(); ++k) v.push_back(GetPCAResult(k, 0));
  return v;
}

TDouble2DArray StoredVectors() {
  const int n = GetPCADim();
  TDouble2DArray v(n, TDoubleArray(n));
  for (int k = 1; k <= n; ++k)
    for (int j = 1; j <= n; ++j) v[k - 1][j - 1] = GetPCAResult(k, j);
  return v;
}

TEST(CalcEigVec, MatchesNumpyEighUpToOrderAndSign) {
  TDouble2DArray m = LinalgBlock("eig_m");
  const TDouble2DArray original = m;
  ASSERT_TRUE(CalcEigVec(m));
  ASSERT_EQ(GetPCADim(), 8);
  // Sort the stored pairs ascending as numpy does.
  const TDoubleArray values = StoredValues();
  const TDouble2DArray vectors = StoredVectors();
  std::vector<size_t> order(8);
  std::iota(order.begin(), order.end(), 0);
  // CalcEigVec is not held to any order of its pairs, so the test sorts indices rather than values
  // and each vector stays with its eigenvalue.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  TDouble2DArray sortedVectors;
  const TDoubleArray expected = LinalgVector("eig_values");
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_NEAR(values[order[k]], expected[k], 1e-12);
    sortedVectors.push_back(vectors[order[k]]);
  }
  EXPECT_LT(MaxDifferenceUpToSign(sortedVectors, LinalgBlock("eig_vectors")), 1e-12);
  for (size_t c = 0; c < 8; ++c)
    for (size_t r = 0; r < 8; ++r)
      if (r >= c) {
        // The elements with r < c are left unchecked, so a caller who still needs the whole matrix
        // after the call must keep a copy, as original does here.
        EXPECT_EQ(m[c][r], original[c][r]) << "diagonal and lower triangle are kept";
      }
}

TEST(CalcEigVec, OneByOneConvergesAtOnce) {
  TDouble2DArray m = {{4.5}};
  // The progress counter is global and runs on across tests, so only the difference means
  // anything.
  const double start = CalcProgressCount;
  ASSERT_TRUE(CalcEigVec(m));
  EXPECT_EQ(CalcProgressCount - start, 1.0);
  EXPECT_EQ(GetPCADim(), 1);
  EXPECT_EQ(GetPCAResult(1, 0), 4.5);
  EXPECT_EQ(GetPCAResult(1, 1), 1.0);
}

TEST(CalcEigVec, RefusesMoreThanTenThousandColumns) {
  TDouble2DArray m = {{2.0}};
  ASSERT_TRUE(CalcEigVec(m));
  // The 10001 columns are empty, which keeps the test cheap: the refusal has to come from the
  // column count alone. The store still holds the 1 x 1 result afterwards.
  TDouble2DArray huge(10001);
  EXPECT_FALSE(CalcEigVec(huge));
  EXPECT_EQ(GetPCADim(), 1);
}

TEST(CalcEigVec, AbortKeepsTheStoredResult) {
  TDouble2DArray one = {{4.5}};
  ASSERT_TRUE(CalcEigVec(one));
  TDouble2DArray m = LinalgBlock("eig_m");
  // The abort is requested from inside the first progress call, so the decomposition has already
  // begun when it sees the flag. Both forms are tried: the one filling a caller's result and the
  // one writing the store.
  OnCalcProgress = [](double) { CalcAbort = true; };
  TEigenResult reached;
  EXPECT_FALSE(CalcEigVec(m, reached));
  EXPECT_FALSE(CalcEigVec(m));
  // Hook and flag are global; left set, they would abort the calculations of later tests.
  OnCalcProgress = nullptr;
  CalcAbort = false;
  EXPECT_FALSE(reached.Valid);
  EXPECT_EQ(reached.Message, "aborted");
  EXPECT_EQ(reached.Dim, 8);  // the state reached, marked invalid
  EXPECT_EQ(GetPCADim(), 1);
  EXPECT_EQ(GetPCAResult(1, 0), 4.5);
}

class PcaMode : public testing::TestWithParam<int> {};

TEST_P(PcaMode, MatchesNumpyEigh) {
  const TDouble2DArray data = LinalgBlock("pca_data");
  // Columns 1 to 6 and rows 1 to 40, both counted from 1 and inclusive; the other tests pass 0, 0
  // for the rows to take them all.
  ASSERT_TRUE(CalcPCA(data, 1, 6, 1, 40, GetParam(), false));
  ASSERT_EQ(GetPCADim(), 6);
  const TDoubleArray values = StoredValues();
  const TDoubleArray expected = LinalgVector("pca_values_mode" + std::to_string(GetParam()));
  // No sorting here, unlike for CalcEigVec: CalcPCA has to deliver the components in the order of
  // the reference. The tolerance scales with the first eigenvalue because the modes differ in
  // magnitude.
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(values[k], expected[k], 1e-10 * expected[0]);
  EXPECT_LT(MaxDifferenceUpToSign(StoredVectors(),
                                  LinalgBlock("pca_vectors_mode" + std::to_string(GetParam()))),
            1e-10);
}

INSTANTIATE_TEST_SUITE_P(Modes, PcaMode, testing::Values(0, 1, 2));

TEST(CalcPCA, CovarianceMatchesPrcomp) {
  ASSERT_TRUE(CalcPCA(LinalgBlock("pca_data"), 1, 6, 0, 0, 1, false));
  const TDoubleArray sdev = LinalgVector("prcomp_sdev");
  // prcomp reports standard deviations, while the store holds variances, hence the square.
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(GetPCAResult(k, 0), sdev[k - 1] * sdev[k - 1], 1e-9);
  EXPECT_LT(MaxDifferenceUpToSign(StoredVectors(), LinalgBlock("prcomp_rotation")), 1e-10);
  for (const TDoubleArray &v : StoredVectors()) {
    // An eigenvector is defined only up to its sign. CalcPCA settles it by making the loading of
    // largest magnitude positive, so the search compares absolute values but returns the signed
    // element.
    const auto big = std::max_element(
        v.begin(), v.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_GT(*big, 0.0) << "largest loading is positive";
  }
}

// Many variables, ten of them copies (a cluster of zero eigenvalues, compared as a subspace),
// against the Jacobi decomposition: values within 1e-12 of the largest, vectors up to sign.
TEST(CalcPCA, ManyVariablesMatchTheJacobiDecomposition) {
  const int p = 150, n = 400, copies = 10;
  TDouble2DArray data(p, TDoubleArray(n));
  for (int c = 0; c < p; ++c)
    for (int r = 0; r < n; ++r)
      data[c][r] = std::sin(0.37 * r + 0.011 * c * c) + ((r * 7919 + c * 104729) % 1000) / 1e3;
  // Columns 140 to 149 repeat columns 90 to 99. Each copy makes the difference of two variables
  // vanish, which adds one zero eigenvalue to the covariance matrix.
  for (int c = p - copies; c < p; ++c) data[c] = data[c - 50];
  TDouble2DArray cov(p, TDoubleArray(p));
  ASSERT_TRUE(CalcCovCorrMatrix(data, cov, 0, 0, 0, 0, covCovariance));
  TEigenResult pca, jacobi;
  ASSERT_TRUE(CalcPCA(data, 1, p, 0, 0, covCovariance, false, pca));
  // CalcEigVec may overwrite part of cov, so this is the last use of the matrix.
  ASSERT_TRUE(CalcEigVec(cov, jacobi));
  std::vector<int> order(p);
  std::iota(order.begin(), order.end(), 0);
  // Brings the Jacobi pairs into the descending order of CalcPCA; order[k] is the Jacobi column
  // that belongs to component k.
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return jacobi.Values[a] > jacobi.Values[b]; });
  const double top = jacobi.Values[order[0]];
  const auto column = [](const TEigenResult &e, int c) {
    TDoubleArray v(e.Dim);
    // Vectors is stored row by row with one eigenvector per column: with Dim 150, variable 2 of
    // component 3 lies at 2 * 150 + 3 = 303.
    for (int r = 0; r < e.Dim; ++r) v[r] = e.Vectors[size_t(r) * e.Dim + c];
    return v;
  };
  for (int k = 0; k < p; ++k) EXPECT_NEAR(pca.Values[k], jacobi.Values[order[k]], 1e-12 * top) << k;
  // Separated components: the same vector up to sign. Both solvers err by about u |A| / gap, so
  // the gap must be some way above 1e-8 of the largest value for 1e-10 to hold for the pair.
  for (int k = 0; k + copies < p; ++k) {
    // The distance to the nearer neighbour decides how well a vector is determined. The first
    // component has no predecessor, so top stands in. The loop ends before the cluster, which
    // keeps k + 1 within the values.
    const double gap = std::min(k ? pca.Values[k - 1] - pca.Values[k] : top,
                                pca.Values[k] - pca.Values[k + 1]);
    if (gap <= 1e-7 * top) continue;
    TDoubleArray a = column(pca, k), b = column(jacobi, order[k]);
    // A negative dot product means the two solvers chose opposite signs, and b is then compared
    // negated.
    const double dot = std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
    for (int r = 0; r < p; ++r)
      EXPECT_NEAR(a[r], dot < 0 ? -b[r] : b[r], 1e-10) << k << ", " << r << " gap " << gap / top;
  }
  // The cluster: the same projector.
  for (int i = 0; i < p; i += 7)
    for (int j = 0; j < p; j += 5) {
      // Within a shared eigenvalue any orthonormal basis is valid, so single vectors may differ
      // between the solvers. The sum of v[i] * v[j] over the ten vectors does not depend on the
      // basis and can be compared.
      double mine = 0, theirs = 0;
      for (int k = p - copies; k < p; ++k) {
        mine += pca.Vectors[size_t(i) * p + k] * pca.Vectors[size_t(j) * p + k];
        theirs += jacobi.Vectors[size_t(i) * p + order[k]] * jacobi.Vectors[size_t(j) * p + order[k]];
      }
      EXPECT_NEAR(mine, theirs, 1e-10) << i << ", " << j;
    }
}

TEST(CalcPCA, NormalisedEigenvaluesShareOne) {
  // Mode 0 neither centres nor scales: the products of the columns form diag(3, 1, 0), whose
  // shares of the total 4 are 0.75, 0.25 and 0. Centring two rows would leave a single component.
  const TDouble2DArray data = {{std::sqrt(3.0), 0}, {0, 1}, {0, 0}};
  ASSERT_TRUE(CalcPCA(data, 1, 3, 1, 2, 0, true));
  EXPECT_NEAR(GetPCAResult(1, 0), 0.75, 1e-15);
  EXPECT_NEAR(GetPCAResult(2, 0), 0.25, 1e-15);
  EXPECT_NEAR(GetPCAResult(3, 0), 0.0, 1e-15);
}

TEST(CalcPCA, ZeroMatrixKeepsUnitVectorsInOrder) {
  // All eigenvalues tie at zero, so ordering and sign fixing must leave the unit vectors where
  // they are.
  const TDouble2DArray data(3, TDoubleArray(4, 0.0));
  ASSERT_TRUE(CalcPCA(data, 1, 3, 0, 0, 0, false));
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(GetPCAResult(k, j), k == j ? 1.0 : 0.0);
}

TEST(CalcPCA, WholeColumnRangeFailsOnSeveralColumns) {
  EXPECT_FALSE(CalcPCA(LinalgBlock("pca_data"), 0, 0, 0, 0, 1, false));
  const TDouble2DArray single = {{1, 2, 4}};
  EXPECT_TRUE(CalcPCA(single, 0, 0, 0, 0, 1, false));
  // The mean is 7/3 and the squared deviations add up to 14/3; divided by n - 1 = 2 this gives
  // 7/3.
  EXPECT_NEAR(GetPCAResult(1, 0), 7.0 / 3.0, 1e-14);
}

TEST(CalcPCA, ColumnRangeBeyondDataAddsZeroComponents) {
  const TDouble2DArray data = {{1, 2, 4}, {2, 2, 3}};
  ASSERT_TRUE(CalcPCA(data, 1, 3, 0, 0, 1, false));
  EXPECT_EQ(GetPCADim(), 3);
  // The eigenvalues of a covariance matrix add up to its trace, the variances 7/3 and 1/3 of the
  // two columns. The third column, absent from the data, counts as zeros and gets a component of
  // its own.
  EXPECT_NEAR(GetPCAResult(1, 0) + GetPCAResult(2, 0), 7.0 / 3.0 + 1.0 / 3.0, 1e-14);
  EXPECT_NEAR(GetPCAResult(3, 0), 0.0, 1e-15);
  EXPECT_NEAR(GetPCAResult(3, 3), 1.0, 1e-15);
}

TEST(CalcPCA, DataThatIsNotFiniteFails) {
  const TDouble2DArray single = {{1, 2, 4}};
  // Puts a known result into the store, so the checks after the loop can show that the failures
  // did not touch it.
  ASSERT_TRUE(CalcPCA(single, 0, 0, 0, 0, 1, false));
  for (const double bad : {NAN, INFINITY}) {
    const TDouble2DArray data = {{1, 2, bad, 4}, {2, 1, 0, 3}};
    TEigenResult result;
    EXPECT_FALSE(CalcPCA(data, 1, 2, 0, 0, 1, false, result));
    EXPECT_FALSE(result.Valid);
    EXPECT_EQ(result.Message, "the data hold values that are not finite");
    EXPECT_FALSE(CalcPCA(data, 1, 2, 0, 0, 1, false));
  }
  EXPECT_EQ(GetPCADim(), 1) << "a failed analysis leaves the store as it was";
  EXPECT_NEAR(GetPCAResult(1, 0), 7.0 / 3.0, 1e-14);
}

TEST(CalcPCA, IntoTheCallersResult) {
  TEigenResult result;
  ASSERT_TRUE(CalcPCA(LinalgBlock("pca_data"), 1, 6, 0, 0, 1, false, result));
  EXPECT_TRUE(result.Valid);
  EXPECT_TRUE(result.Message.isEmpty());
  ASSERT_TRUE(CalcPCA(LinalgBlock("pca_data"), 1, 6, 0, 0, 1, false));
  for (int k = 1; k <= 6; ++k)
    for (int j = 0; j <= 6; ++j) EXPECT_EQ(result.Value(k, j), GetPCAResult(k, j)) << k << j;
}

TEST(CalcPCA, AbortDuringDecompositionReturnsAtOnce) {
  const TDouble2DArray small = {{1, 2, 4}, {2, 2, 3}};
  ASSERT_TRUE(CalcPCA(small, 1, 2, 0, 0, 1, false));
  const double before = GetPCAResult(1, 0);
  // The hook sees an unchanged count only while it waits for the decomposition.
  double last = -1;
  // last starts at -1, which no count equals, so the first call cannot trigger the abort.
  OnCalcProgress = [&](double count) {
    if (count == last) CalcAbort = true;
    last = count;
  };
  TEigenResult aborted;
  EXPECT_FALSE(CalcPCA(LinalgBlock("pca_data"), 1, 6, 0, 0, 1, false, aborted));
  EXPECT_FALSE(aborted.Valid);
  EXPECT_EQ(aborted.Message, "aborted");
  EXPECT_FALSE(CalcPCA(LinalgBlock("pca_data"), 1, 6, 0, 0, 1, false));
  // The hook captures last by reference and must be gone before this scope ends.
  OnCalcProgress = nullptr;
  CalcAbort = false;
  EXPECT_EQ(GetPCADim(), 2) << "the previous result stays";
  EXPECT_EQ(GetPCAResult(1, 0), before);
  // The next analysis waits for the aborted worker and succeeds.
  ASSERT_TRUE(CalcPCA(LinalgBlock("pca_data"), 1, 6, 0, 0, 1, false));
  EXPECT_EQ(GetPCADim(), 6);
}

TEST(GetPCAResult, OutsideTheStoreGivesZero) {
  ASSERT_TRUE(CalcPCA(LinalgBlock("pca_data"), 1, 6, 0, 0, 1, false));
  EXPECT_EQ(GetPCAResult(1, -1), 0.0);
  EXPECT_EQ(GetPCAResult(1, 7), 0.0);
  EXPECT_EQ(GetPCAResult(0, 1), 0.0);
  EXPECT_EQ(GetPCAResult(7, 0), 0.0);
  // The last element inside the store; being nonzero, it shows that the zeros above come from the
  // bounds check and not from an empty store.
  EXPECT_NE(GetPCAResult(6, 6), 0.0);
}

}  // namespace
