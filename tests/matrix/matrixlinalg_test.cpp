// TMatrix linear algebra: inversion, determinant, LU and Cholesky factors, trace, norms and the
// singular values behind them (against numpy), balancing and the hat matrix.
#include "matrix/matrix.h"

#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "foundation/openarrays_svd.h"
#include "foundation/random.h"
#include "matrix/vector.h"
#include "matrixfixture.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// The tolerance is absolute up to a size of 1 and relative above it: for want = 200 and tol =
// 1e-12 a difference of 2e-10 passes.
void ExpectClose(double got, double want, double tol, const std::string &what) {
  EXPECT_NEAR(got, want, tol * std::max(1.0, std::fabs(want))) << what;
}

// The wanted table is [column][row] and needs at least one column. The size checks guard the
// indexing below. A failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectCells(const TMatrix &m, const TDouble2DArray &want, double tol) {
  ASSERT_EQ(m.NrOfColumns(), static_cast<int>(want.size()));
  ASSERT_EQ(m.NrOfRows(), static_cast<int>(want[0].size()));
  for (size_t c = 0; c < want.size(); ++c)
    for (size_t r = 0; r < want[c].size(); ++r)
      ExpectClose(m.Mat[c][r], want[c][r], tol,
                  "cell " + std::to_string(c + 1) + ", " + std::to_string(r + 1));
}

// An unknown name or an unreadable fixture gives an empty array. A loop over it would pass without
// checking anything, which is why some tests first assert that there are cases.
QJsonArray Cases(const char *name) {
  return LinalgFixture()[name].toArray();
}
}  // namespace

TEST(MatrixLinalg, InverseAndDeterminantAgreeWithNumpy) {
  ASSERT_FALSE(Cases("square").isEmpty());
  for (const QJsonValue &v : Cases("square")) {
    const QJsonObject c = v.toObject();
    TMatrix a;
    SetColumns(a, ColumnsOf(c["matrix"]));
    // The determinant is taken first because Invert replaces the cells of a. The inverse checked
    // below also shows that Determinant left the cells usable.
    ExpectClose(a.Determinant(), c["determinant"].toDouble(), 1e-12, "determinant");
    TEventLog log;
    log.Watch(a);
    ASSERT_TRUE(a.Invert());
    ExpectCells(a, ColumnsOf(c["inverse"]), 1e-11);
    EXPECT_EQ(log.events, "");
  }
}

TEST(MatrixLinalg, DeterminantPivotsWhereTheLeadingPivotIsZero) {
  TMatrix a;
  // The two rows must be exchanged to get a nonzero pivot, and the exchange flips the sign, hence
  // -1.
  SetRows(a, {{0, 1}, {1, 0}});
  EXPECT_EQ(a.Determinant(), -1.0);
  SetRows(a, {{0, 2, 1}, {1, 1, 0}, {3, 0, 1}});
  // Expanded along the first row: 0 - 2 * (1 * 1 - 0 * 3) + 1 * (1 * 0 - 1 * 3) = -5.
  EXPECT_DOUBLE_EQ(a.Determinant(), -5.0);
  a.Resize(4, 4);
  a.Fill(0);
  a.FillDiag(1);
  EXPECT_EQ(a.Determinant(), 1.0);
  SetRows(a, {{1, 2}, {2, 4}});
  EXPECT_EQ(a.Determinant(), 0.0);
  // A matrix that is not square has determinant 0 and raises no error.
  a.Resize(3, 2);
  EXPECT_EQ(a.Determinant(), 0.0);
}

TEST(MatrixLinalg, InvertRefusesASingularMatrix) {
  TMatrix a;
  SetRows(a, {{1, 2}, {0, 0}});
  // The checksum of the cells shows that a failed inversion leaves the matrix as it was, with no
  // half-finished elimination in it.
  const QString crc = a.CRCofData();
  EXPECT_FALSE(a.Invert());
  EXPECT_EQ(a.CRCofData(), crc);
  a.Resize(3, 2);
  EXPECT_FALSE(a.Invert());
}

TEST(MatrixLinalg, LUFactorsMultiplyBack) {
  const QJsonObject c = Cases("square")[0].toObject();
  TMatrix a, l, u, lu;
  SetColumns(a, ColumnsOf(c["matrix"]));
  ASSERT_TRUE(a.LUdecomposition(&l, &u));
  const int n = a.NrOfColumns();
  for (int i = 1; i <= n; ++i) {
    // The diagonal of ones belongs to L, so U carries the pivots. Elem takes the column first, so
    // Elem(j, i) with j > i lies above the diagonal.
    EXPECT_EQ(l.Elem(i, i), 1.0);
    for (int j = i + 1; j <= n; ++j) {
      EXPECT_EQ(l.Elem(j, i), 0.0) << "L above its diagonal";
      EXPECT_EQ(u.Elem(i, j), 0.0) << "U below its diagonal";
    }
  }
  ASSERT_TRUE(l.Multiply(&u, &lu));
  ExpectCells(lu, a.Mat, 1e-13);
}

// LUdecomposition does not exchange rows, so a leading pivot of 0 is refused although Determinant
// and Invert cope with the same kind of matrix. A matrix that is not square and a null result are
// refused as well.
TEST(MatrixLinalg, LURefusals) {
  TMatrix a, l, u;
  SetColumns(a, ColumnsOf(Cases("square")[1].toObject()["matrix"]));  // zero leading pivot
  EXPECT_FALSE(a.LUdecomposition(&l, &u));
  a.Resize(3, 2);
  EXPECT_FALSE(a.LUdecomposition(&l, &u));
  a.Resize(2, 2);
  EXPECT_FALSE(a.LUdecomposition(nullptr, &u));
}

TEST(MatrixLinalg, CholeskyOfAPositiveDefiniteMatrix) {
  TMatrix a, l;
  SetRows(a, {{4, 2}, {2, 3}});
  ASSERT_TRUE(a.CholeskyDecomp(&l));
  // The factor is 2 = sqrt(4), 1 = 2 / 2 and sqrt(3 - 1 * 1). Tables are written by column, so {2,
  // 1} is the first column of L and the 0 lies above the diagonal.
  ExpectCells(l, {{2, 1}, {0, std::sqrt(2.0)}}, 1e-15);
  // Self keeps its diagonal and lower part and holds L' above the diagonal.
  ExpectCells(a, {{4, 2}, {1, 3}}, 1e-15);
}

TEST(MatrixLinalg, CholeskyReportsFailureWithoutDividingByZero) {
  TMatrix a, l, wide;
  SetRows(a, {{1, 2}, {2, 1}});  // indefinite: the second pivot is -3
  // The 9 in the single cell of l marks it, so that a failed decomposition can be seen to neither
  // resize nor fill the result.
  l.Fill(9);
  EXPECT_FALSE(a.CholeskyDecomp(&l));
  EXPECT_EQ(l.NrOfColumns(), 1);
  EXPECT_EQ(l.Elem(1, 1), 9.0);
  // Here the first pivot is already 0, and dividing the rest of the column by its root would give
  // NaN.
  SetRows(a, {{0, 0}, {0, 1}});
  EXPECT_FALSE(a.CholeskyDecomp(&l));
  wide.Resize(2, 3);
  EXPECT_FALSE(wide.CholeskyDecomp(&l));
  EXPECT_FALSE(a.CholeskyDecomp(nullptr));
}

TEST(MatrixLinalg, Trace) {
  TMatrix a;
  SetRows(a, {{1, 2}, {3, 4}});
  EXPECT_EQ(a.Trace(), 5.0);
  a.Resize(2, 3);
  EXPECT_EQ(a.Trace(), 0.0);
}

TEST(MatrixLinalg, NormsOfTheSmallExample) {
  TMatrix a;
  SetRows(a, {{1, -2}, {3, 4}});
  // The column sums of absolute values are 4 and 6, the row sums 3 and 7, and each norm is the
  // larger one. The squares add up to 1 + 4 + 9 + 16 = 30.
  EXPECT_EQ(a.Norm(ntColwise), 6.0);
  EXPECT_EQ(a.Norm(ntRowwise), 7.0);
  EXPECT_DOUBLE_EQ(a.Norm(ntFrobenius), std::sqrt(30.0));
  // Largest singular value: sqrt of the largest eigenvalue of A'A = [[10, 10], [10, 20]].
  EXPECT_DOUBLE_EQ(a.Norm(ntSpectral), std::sqrt(15 + 5 * std::sqrt(5.0)));
  // A value outside the enumeration gives 0.
  EXPECT_EQ(a.Norm(static_cast<TNormType>(7)), 0.0);
}

TEST(MatrixLinalg, NormsAgreeWithNumpy) {
  for (const QJsonValue &v : Cases("norms")) {
    const QJsonObject c = v.toObject();
    TMatrix a;
    SetColumns(a, ColumnsOf(c["matrix"]));
    const QString crc = a.CRCofData();
    ExpectClose(a.Norm(ntColwise), c["colwise"].toDouble(), 1e-14, "colwise");
    ExpectClose(a.Norm(ntRowwise), c["rowwise"].toDouble(), 1e-14, "rowwise");
    ExpectClose(a.Norm(ntFrobenius), c["frobenius"].toDouble(), 1e-14, "frobenius");
    ExpectClose(a.Norm(ntSpectral), c["spectral"].toDouble(), 1e-12, "spectral");
    EXPECT_EQ(a.CRCofData(), crc) << "the norms leave the matrix alone";
  }
}

TEST(MatrixLinalg, SingularValuesAgreeWithNumpy) {
  ASSERT_FALSE(Cases("svd").isEmpty());
  for (const QJsonValue &v : Cases("svd")) {
    const QJsonObject c = v.toObject();
    TDouble2DArray a = ColumnsOf(c["matrix"]), vm;
    TDoubleArray w;
    TMatrix m;
    // The matrix takes its copy before the decomposition gets the table, so the norm below works
    // on the original cells whatever happens to a.
    SetColumns(m, a);
    ASSERT_TRUE(SingularValueDecomp(a, vm, w));
    // The fixture lists the values from the largest down, and the test does not rely on the
    // decomposition for that order.
    std::sort(w.begin(), w.end(), std::greater<>());
    const QJsonArray want = c["singular"].toArray();
    ASSERT_GE(w.size(), static_cast<size_t>(want.size()));
    for (int i = 0; i < want.size(); ++i)
      ExpectClose(w[i], want[i].toDouble(), 1e-12, "singular value");
    // A wider than tall matrix has as many singular values as rows; the rest are 0.
    for (size_t i = want.size(); i < w.size(); ++i) EXPECT_NEAR(w[i], 0.0, 1e-12);
    ExpectClose(m.Norm(ntSpectral), want[0].toDouble(), 1e-12, "spectral norm");
  }
}

TEST(MatrixLinalg, ValuesAloneAreTheDecompositionsValues) {
  // Tall, wide, square with two equal columns, and a single row.
  for (auto [rows, cols] : {std::pair{60, 25}, {9, 14}, {12, 12}, {1, 4}}) {
    TDouble2DArray a(cols, TDoubleArray(rows));
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r) a[c][r] = std::sin(0.37 * r + 0.011 * c * c) + (r * c % 7);
    // Only the 12 x 12 case is square. Its fourth and sixth columns become equal, which makes the
    // rank deficient.
    if (rows == cols) a[3] = a[5];
    TDouble2DArray u = a, v;
    TDoubleArray w, values;
    ASSERT_TRUE(SingularValueDecomp(u, v, w));
    ASSERT_TRUE(SingularValues(a, values));
    // Values and order must match exactly, so both routines have to go through the same
    // arithmetic.
    EXPECT_EQ(values, w) << rows << " x " << cols;
  }
}

// Describes a generated matrix: its shape, the factor applied to the cells, and whether the
// columns are all copies of the first, which gives rank one.
struct TSpectralCase {
  const char *name;
  int rows, cols;
  double scale;
  bool equalColumns;
};

class SpectralNorm : public ::testing::TestWithParam<TSpectralCase> {};

// The norm (from the cross-product matrix) against the largest value of the full decomposition:
// tall, wide, rank-deficient, and scales whose squares would overflow or underflow.
TEST_P(SpectralNorm, IsTheLargestSingularValue) {
  const TSpectralCase &t = GetParam();
  TDouble2DArray a(t.cols, TDoubleArray(t.rows));
  for (int c = 0; c < t.cols; ++c)
    for (int r = 0; r < t.rows; ++r)
      a[c][r] = std::sin(0.37 * r + 0.011 * c * c) + (r * 7 + c * 3) % 5 - 2.0;
  if (t.equalColumns)
    for (int c = 1; c < t.cols; ++c) a[c] = a[0];
  TMatrix m;
  SetColumns(m, a);
  m.SMult(t.scale);
  TDoubleArray w;
  ASSERT_TRUE(SingularValues(a, w));
  // Only m is scaled. The decomposition works on the plain table and its largest value is scaled
  // afterwards, so the reference itself cannot overflow: a cell near 1e250 squared would pass the
  // largest double, about 1.8e308.
  const double want = t.scale * *std::max_element(w.begin(), w.end());
  // The tolerance is purely relative. With an absolute one, a norm of 0 would pass for the scale
  // 1e-250.
  EXPECT_NEAR(m.Norm(ntSpectral), want, 1e-13 * want) << t.name;
}

INSTANTIATE_TEST_SUITE_P(
    MatrixLinalg, SpectralNorm,
    ::testing::Values(TSpectralCase{"tall", 120, 37, 1.0, false},
                      TSpectralCase{"wide", 9, 40, 1.0, false},
                      TSpectralCase{"single_row", 1, 6, 1.0, false},
                      TSpectralCase{"single_column", 7, 1, 1.0, false},
                      TSpectralCase{"rank_one", 30, 12, 1.0, true},
                      TSpectralCase{"huge", 25, 10, 1e250, false},
                      TSpectralCase{"tiny", 25, 10, 1e-250, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MatrixLinalg, SpectralNormOfZerosAndOfNotFiniteCells) {
  TMatrix a;
  SetRows(a, {{0, 0}, {0, 0}});
  EXPECT_EQ(a.Norm(ntSpectral), 0.0);
  SetRows(a, {{1, NAN}, {3, 4}});
  EXPECT_THROW(a.Norm(ntSpectral), EQKTMatrixError);
}

TEST(MatrixLinalg, SpectralNormRaisesWhenTheDecompositionIsAborted) {
  TMatrix a;
  SetRows(a, {{1, 2}, {3, 4}});
  // The flag is global and makes the decomposition give up, which Norm must turn into an exception
  // instead of returning a number. It is reset at the end so that later tests in the same process
  // are not aborted.
  CalcAbort = true;
  try {
    a.Norm(ntSpectral);
    ADD_FAILURE() << "no exception";
  } catch (const EQKTMatrixError &e) {
    EXPECT_EQ(e.Message(), "near singular covariance matrix");
  }
  CalcAbort = false;
}

TEST(MatrixLinalg, BalanceEvensOutRowAndColumnSums) {
  TMatrix a, orig;
  SetRows(a, {{1, 1e4, 3}, {1e-4, 2, 5e3}, {2e-3, 1e-2, 3}});
  orig.Clone(&a);
  EXPECT_TRUE(a.Balance(0.5));  // raised to 1.000001, stops at 1.05
  // Balancing scales a row and the matching column by inverse factors, so the diagonal, the trace
  // and the determinant survive.
  EXPECT_DOUBLE_EQ(a.Trace(), orig.Trace());
  ExpectClose(a.Determinant(), orig.Determinant(), 1e-12, "similarity keeps the determinant");
  for (int j = 1; j <= 3; ++j) {
    double cs = 0, rs = 0;
    // The diagonal is left out because the scaling cannot change it. cs sums column j and rs sums
    // row j.
    for (int k = 1; k <= 3; ++k)
      if (k != j) cs += std::fabs(a.Elem(j, k)), rs += std::fabs(a.Elem(k, j));
    EXPECT_LT(std::max(cs, rs) / std::min(cs, rs), 1.05 * 1.05 + 1e-9) << "index " << j;
  }
  a.Resize(3, 2);
  EXPECT_FALSE(a.Balance(1.01));
}

TEST(MatrixLinalg, BalanceSkipsAnIndexWithoutOffDiagonalRowEntries) {
  TMatrix a;
  // The off-diagonal sum of row 1 is 0, so a scale factor formed from the ratio of the two sums
  // would not be finite. The index has to be skipped.
  SetRows(a, {{1, 0}, {5, 2}});  // row 1 has no off-diagonal entry, column 1 has one
  EXPECT_TRUE(a.Balance(1.01));
  for (const auto &col : a.Mat)
    for (double x : col) EXPECT_TRUE(std::isfinite(x));
}

// The hat matrix X (X'X)^-1 X' has one row and column for each of the 8 rows of x. It projects
// onto the columns of x, so it is symmetric, its trace equals the rank 3, and multiplying it with
// x gives x back. The fixed seed keeps the data the same in each run.
TEST(MatrixLinalg, HatMatrixProjectsOntoTheColumns) {
  TMatrix x, hat, hx;
  SetRandSeed(11);
  x.Resize(3, 8);
  x.FillRandomGauss(0, 1);
  ASSERT_EQ(x.CalcHatMatrix(&hat), 0);
  ASSERT_EQ(hat.NrOfColumns(), 8);
  ASSERT_EQ(hat.NrOfRows(), 8);
  ExpectClose(hat.Trace(), 3.0, 1e-12, "trace = rank");
  ASSERT_TRUE(hat.Multiply(&x, &hx));
  ExpectCells(hx, x.Mat, 1e-12);
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r) EXPECT_NEAR(hat.Elem(c, r), hat.Elem(r, c), 1e-12);
  EXPECT_EQ(x.CalcHatMatrix(nullptr), -1);
}

TEST(MatrixLinalg, HatMatrixOfDependentColumnsReportsTheInversionFailure) {
  TMatrix x, hat;
  // The second column is twice the first, so X'X = [[14, 28], [28, 56]] has determinant 0. By the
  // time the inversion fails with -3, the result already has its 3 x 3 size.
  SetRows(x, {{1, 2}, {2, 4}, {3, 6}});
  EXPECT_EQ(x.CalcHatMatrix(&hat), -3);
  EXPECT_EQ(hat.NrOfColumns(), 3);
  EXPECT_EQ(hat.NrOfRows(), 3);
}
