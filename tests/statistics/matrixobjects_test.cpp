// The linear-algebra routines on TMatrix and TVector give what their array forms give.
#include "foundation/calcprogress.h"
#include "linalgfixture.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/covariance.h"
#include "statistics/pca.h"
#include "statistics/svd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the decomposition, regression, covariance and PCA routines on TMatrix and TVector objects
// and compares them with the array form or with blocks of the linear-algebra fixture. MatrixOf
// writes the cells straight into Mat, so it must then have the matrix bring its extents into line.
// ValuesOf copies a vector out so that it can be compared as a whole. The blocks count columns and
// rows from 0, GetVal from 1, hence the shifted indices in the comparisons.
std::unique_ptr<TMatrix> MatrixOf(const TDouble2DArray &cells) {
  auto m = std::make_unique<TMatrix>();
  m->Mat = cells;
  m->SetMatExtentsAfterExternalMatChange();
  return m;
}

TDoubleArray ValuesOf(const TVector &v) {
  return {v.Values(), v.Values() + v.NrOfElem()};
}

TEST(MatrixObjects, SvdResizesOutputsAndFiresChanges) {
  const TDouble2DArray cells = LinalgBlock("svd_a");
  auto a = MatrixOf(cells);
  TMatrix v;
  TVector w;
  int changes = 0;
  // The handler is attached after the matrix has been filled, so the count covers the
  // decomposition alone.
  a->OnChange = [&](QObject *) { ++changes; };
  ASSERT_TRUE(SingularValueDecomp(a.get(), &v, &w));
  // The array form overwrites its input with U, so it works on a copy of the cells.
  TDouble2DArray u = cells, va;
  TDoubleArray wa;
  ASSERT_TRUE(SingularValueDecomp(u, va, wa));
  EXPECT_EQ(a->Mat, u);
  EXPECT_EQ(v.Mat, va);
  EXPECT_EQ(ValuesOf(w), wa);
  EXPECT_EQ(v.NrOfColumns(), 5);
  EXPECT_EQ(v.NrOfRows(), 5);
  EXPECT_EQ(changes, 1);
}

TEST(MatrixObjects, MultiLinRegThroughVectors) {
  auto x = MatrixOf(LinalgBlock("mlr_x"));
  TVector y, coeffs, delta;
  const TDoubleArray target = LinalgVector("mlr_y");
  y.Resize(static_cast<int>(target.size()));
  std::copy(target.begin(), target.end(), y.Values());
  // Starting from true shows that the routine itself clears the flag.
  bool nearSingular = true;
  ASSERT_TRUE(MultiLinReg(x.get(), &y, &coeffs, &delta, nearSingular));
  EXPECT_FALSE(nearSingular);
  const TDoubleArray expected = LinalgVector("mlr_coeffs");
  ASSERT_EQ(coeffs.NrOfElem(), 4);
  ASSERT_EQ(delta.NrOfElem(), 4);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(coeffs.GetVal(i), expected[i - 1], 1e-12);
}

TEST(MatrixObjects, CovCorrWritesTopLeftBlock) {
  auto data = MatrixOf(LinalgBlock("cov_data"));
  TMatrix result;
  // Columns 2 to 6 need a 5 x 5 result. The matrix is one larger each way and filled with -1, so a
  // write outside the block would show in the corner (6, 6).
  result.Resize(6, 6);
  result.Fill(-1);
  int changes = 0;
  result.OnChange = [&](QObject *) { ++changes; };
  ASSERT_TRUE(CalcCovCorrMatrix(data.get(), &result, 2, 6, 3, 18, covCovariance));
  const TDouble2DArray expected = LinalgBlock("cov_mode1");
  for (int c = 1; c <= 5; ++c)
    for (int r = 1; r <= 5; ++r) EXPECT_NEAR(result.GetVal(c, r), expected[c - 1][r - 1], 1e-6);
  EXPECT_EQ(result.GetVal(6, 6), -1.0);
  EXPECT_EQ(changes, 1);
  // Four columns cannot hold five variables: the call must refuse and leave the cells as they
  // were.
  TMatrix small;
  small.Resize(4, 5);
  EXPECT_FALSE(CalcCovCorrMatrix(data.get(), &small, 2, 6, 3, 18, covCovariance));
  EXPECT_EQ(small.GetVal(1, 1), 0.0);
}

TEST(MatrixObjects, EigenAndPcaFillTheStore) {
  auto m = MatrixOf(LinalgBlock("eig_m"));
  ASSERT_TRUE(CalcEigVec(m.get()));
  // CalcEigVec and CalcPCA return just success or failure here; their results are read afterwards
  // through GetPCADim and GetPCAResult, so these reads must follow the call they belong to.
  EXPECT_EQ(GetPCADim(), 8);
  auto data = MatrixOf(LinalgBlock("pca_data"));
  ASSERT_TRUE(CalcPCA(data.get(), 1, 6, 1, 40, covCorrelation, false));
  const TDoubleArray expected = LinalgVector("pca_values_mode2");
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(GetPCAResult(k, 0), expected[k - 1], 1e-12);
}

}  // namespace
