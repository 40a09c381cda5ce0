// TMatrix linear algebra: inversion, LU and Cholesky factors, determinant, trace, norms,
// balancing, the hat matrix and the singular value decomposition.
#include "matrix/matrix.h"

#include "foundation/errors.h"
#include "foundation/openarrays_linalg.h"
#include "foundation/openarrays_lu.h"
#include "foundation/openarrays_svd.h"
#include "matrix/spectralnorm.h"
#include "matrix/vector.h"

#include <algorithm>
#include <cmath>

namespace {
// Factors, measures and rescales a matrix held as columns, Mat[c][r]. Inversion, LU, determinant,
// hat matrix and singular values are left to array routines that work on Mat, while Cholesky,
// trace, balancing and three of the four norms are computed here. Cholesky and balancing write
// into this matrix as they go; LU leaves it alone and fills the two targets. This constant bounds
// the balancing passes if the factors do not settle.
constexpr int MaxBalancePasses = 100;

// The off-diagonal absolute sums of column j and of row j (0-based).
void OffDiagonalSums(const TDouble2DArray &a, int n, int j, double &colSum, double &rowSum) {
  colSum = rowSum = 0;
  for (int k = 0; k < n; ++k)
    if (k != j) {
      colSum += std::fabs(a[j][k]);
      rowSum += std::fabs(a[k][j]);
    }
}
}  // namespace

bool TMatrix::Invert() {
  return InvertMatrix(Mat) == 0;
}

bool TMatrix::LUdecomposition(TMatrix *MatL, TMatrix *MatU) const {
  if (!MatL || !MatU || FNCol != FNRow || FNCol < 1) return false;
  TDouble2DArray l, u;
  // The factors land in local arrays first, so a failed factorisation leaves both targets as they
  // were.
  if (::LUdecomposition(Mat, l, u) != 0) return false;
  MatL->Resize(FNCol, FNCol);
  MatU->Resize(FNCol, FNCol);
  MatL->CopyFromArray(l, 0, 0, 0, 0, 1, 1);
  MatU->CopyFromArray(u, 0, 0, 0, 0, 1, 1);
  return true;
}

bool TMatrix::CholeskyDecomp(TMatrix *MatL) {
  if (!MatL || FNCol != FNRow) return false;
  const int n = FNCol;
  // Mat[c][r] is the element in row r, column c: L(j, i) for j > i is kept in Mat[j][i].
  TDoubleArray diag(n);
  // Reads the triangle Mat[i][j], j >= i, and writes the factor into the opposite one, so the
  // source triangle and diagonal survive. For columns {4, 2} and {2, 5}: diag[0] = 2, Mat[1][0] =
  // 2 / 2 = 1, diag[1] = sqrt(5 - 1 * 1) = 2.
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      double sum = Mat[i][j];
      for (int k = i - 1; k >= 0; --k) sum -= Mat[i][k] * Mat[j][k];
      if (j == i) {
        // Written as a negated test so that a NaN pivot is refused along with zero and negative
        // ones. MatL has not been resized yet at this point.
        if (!(sum > 0)) return false;
        diag[i] = std::sqrt(sum);
      } else {
        Mat[j][i] = sum / diag[i];
      }
    }
  MatL->Resize(n, n);
  for (int i = 0; i < n; ++i) {
    MatL->SetVal(i + 1, i + 1, diag[i]);
    for (int j = i + 1; j < n; ++j) MatL->SetVal(i + 1, j + 1, Mat[j][i]);
  }
  return true;
}

double TMatrix::Determinant() const {
  return ::Determinant(Mat);
}

double TMatrix::Trace() const {
  if (FNCol != FNRow) return 0;
  double s = 0;
  for (int i = 0; i < FNCol; ++i) s += Mat[i][i];
  return s;
}

double TMatrix::Norm(TNormType nt) const {
  double result = 0;
  switch (nt) {
    case ntColwise:
      for (int c = 0; c < FNCol; ++c) {
        double s = 0;
        for (int r = 0; r < FNRow; ++r) s += std::fabs(Mat[c][r]);
        result = std::max(result, s);
      }
      break;
    case ntRowwise:
      for (int r = 0; r < FNRow; ++r) {
        double s = 0;
        for (int c = 0; c < FNCol; ++c) s += std::fabs(Mat[c][r]);
        result = std::max(result, s);
      }
      break;
    case ntFrobenius:
      for (int c = 0; c < FNCol; ++c)
        for (int r = 0; r < FNRow; ++r) result += Mat[c][r] * Mat[c][r];
      result = std::sqrt(result);
      break;
    case ntSpectral:
      if (!LargestSingularValue(*this, result))
        throw EQKTMatrixError(QStringLiteral("near singular covariance matrix"));
      break;
  }
  return result;
}

bool TMatrix::Balance(double Tolerance) {
  if (FNCol != FNRow) return false;
  Tolerance = std::max(Tolerance, 1.000001);
  // The threshold ends up between 1.000001 and 1.05, so a Tolerance of 2 acts as 1.05. The
  // starting value of largest lies above that, which guarantees a first pass.
  const double threshold = std::min(Tolerance, 1.05);
  const int n = FNCol;
  double largest = 2.1;
  for (int pass = 0; pass < MaxBalancePasses && largest > threshold; ++pass) {
    largest = 0;
    for (int j = 0; j < n; ++j) {
      double cs, rs;
      OffDiagonalSums(Mat, n, j, cs, rs);
      // A row sum of 0 would make the factor 0: such an index is left alone like cs = 0.
      if (cs == 0 || rs == 0) continue;
      // Dividing row j and multiplying column j by f makes their sums equal: cs = 1 and rs = 4
      // give f = 2, and both become 2. The diagonal stays put and the eigenvalues are kept, as
      // this is a similarity transform.
      const double f = std::sqrt(rs / cs);
      for (int k = 0; k < n; ++k)
        if (k != j) {
          Mat[k][j] /= f;
          Mat[j][k] *= f;
        }
      largest = std::max(largest, f);
    }
  }
  return true;
}

int TMatrix::CalcHatMatrix(TMatrix *HatMat) const {
  if (!HatMat) return -1;
  HatMat->Resize(FNRow, FNRow);
  return HatMatrix(Mat, HatMat->Mat);
}

bool TMatrix::DecomposeSVD(TMatrix *V, TVector *W) {
  TDouble2DArray v;
  TDoubleArray w;
  const bool ok = SingularValueDecomp(Mat, v, w);
  for (int c = 0; c < static_cast<int>(v.size()); ++c)
    for (int r = 0; r < static_cast<int>(v[c].size()); ++r) V->SetVal(c + 1, r + 1, v[c][r]);
  for (int i = 0; i < static_cast<int>(w.size()); ++i) W->SetVal(i + 1, w[i]);
  return ok;
}
