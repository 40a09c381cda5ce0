/*
 * Multiplies, transposes, permutes and diagonally fills column-wise tables, and builds the hat
 * matrix from these steps and InvertMatrix. Shapes are checked first, because the loops index
 * without further tests. Table results are built in a local table and moved to the target last, so
 * a target may also be an input and stays unchanged on refusal. The diagonal fills work in place
 * instead.
 */
#include "foundation/openarrays_linalg.h"

#include "foundation/openarrays_extents.h"
#include "foundation/openarrays_lu.h"

#include <algorithm>

using openarrays::IsEmpty2D;
using openarrays::NrColsOf;
using openarrays::NrRowsOf;

namespace {
// The result has nr columns of nc cells, so 2 columns of 3 rows become 3 columns of 2.
template <class T>
int TransposeTable(std::vector<std::vector<T>> &data) {
  if (IsEmpty2D(data)) return -1;
  const int nc = NrColsOf(data), nr = NrRowsOf(data);
  std::vector<std::vector<T>> out(nr, std::vector<T>(nc));
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) out[r][c] = data[c][r];
  data = std::move(out);
  return 0;
}

template <class T>
int FillDiag(std::vector<std::vector<T>> &mat, T diag) {
  if (IsEmpty2D(mat)) return -1;
  const int n = NrColsOf(mat);
  if (NrRowsOf(mat) != n) return -2;
  for (int c = 0; c < n; ++c) {
    std::fill(mat[c].begin(), mat[c].end(), T(0));
    mat[c][c] = diag;
  }
  return 0;
}

// For every column (row) of a permutation matrix the index of its single 1; false otherwise.
bool PermutationTargets(const TInt2DArray &p, TIntArray &oneAt) {
  const int n = NrColsOf(p);
  TIntArray perRow(n, 0);
  oneAt.assign(n, -1);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      if (p[j][k] == 0) continue;
      // Refuses a value other than 0 or 1, a second 1 in column j, or a second 1 in row k, which
      // perRow counts across columns.
      if (p[j][k] != 1 || oneAt[j] >= 0 || perRow[k]++ > 0) return false;
      oneAt[j] = k;
    }
  // A column of zeros passes the loop and is caught here by its remaining -1.
  return std::find(oneAt.begin(), oneAt.end(), -1) == oneAt.end();
}
}  // namespace

int MatrixMult(const TDouble2DArray &Mat1, const TDouble2DArray &Mat2, TDouble2DArray &TargetMat) {
  if (IsEmpty2D(Mat1) || IsEmpty2D(Mat2)) return -1;
  const int inner = NrColsOf(Mat1), nr = NrRowsOf(Mat1), nc = NrColsOf(Mat2);
  if (inner != NrRowsOf(Mat2)) return -2;
  TDouble2DArray out(nc, TDoubleArray(nr, 0.0));
  // Column j of the product is a weighted sum of the columns of Mat1: with Mat2[j] = {2, 3} it is
  // 2*Mat1[0] + 3*Mat1[1]. This order keeps the inner loop on contiguous cells.
  for (int j = 0; j < nc; ++j) {
    double *t = out[j].data();
    for (int k = 0; k < inner; ++k) {
      const double f = Mat2[j][k];
      const double *m = Mat1[k].data();
      for (int i = 0; i < nr; ++i) t[i] += m[i] * f;
    }
  }
  TargetMat = std::move(out);
  return 0;
}

int VectorMultiply(const TDoubleArray &InVec1, const TDoubleArray &InVec2,
                   TDouble2DArray &Product) {
  if (InVec1.empty() || InVec2.empty()) return -1;
  // InVec1 runs over the columns: {1, 2} and {3, 4, 5} give the columns {3, 4, 5} and {6, 8, 10}.
  TDouble2DArray out(InVec1.size(), TDoubleArray(InVec2.size()));
  for (size_t i = 0; i < InVec1.size(); ++i)
    for (size_t j = 0; j < InVec2.size(); ++j) out[i][j] = InVec1[i] * InVec2[j];
  Product = std::move(out);
  return 0;
}

int VectorDotProduct(const TDoubleArray &Vec1, const TDoubleArray &Vec2, double &Product) {
  Product = 0;
  if (Vec1.empty() || Vec2.empty()) return -1;
  if (Vec1.size() != Vec2.size()) return -2;
  for (size_t i = 0; i < Vec1.size(); ++i) Product += Vec1[i] * Vec2[i];
  return 0;
}

int Transpose2DArray(TDouble2DArray &Data) {
  return TransposeTable(Data);
}

int TransposeInt2DArray(TInt2DArray &Data) {
  return TransposeTable(Data);
}

int FillDiagMatrix(TDouble2DArray &Mat, double Diag) {
  return FillDiag(Mat, Diag);
}

int FillDiagIntMatrix(TInt2DArray &Mat, int Diag) {
  return FillDiag(Mat, Diag);
}

// Computes X * inverse(X'X) * X'. The products' results are not tested because their shapes fit
// once X is not empty; only the inversion can refuse, and its code is passed on with Hat
// untouched.
int HatMatrix(const TDouble2DArray &X, TDouble2DArray &Hat) {
  if (IsEmpty2D(X)) return -1;
  TDouble2DArray xt = X, p, xp, hat;
  Transpose2DArray(xt);
  MatrixMult(xt, X, p);
  const int res = InvertMatrix(p);
  if (res != 0) return res;
  MatrixMult(X, p, xp);
  MatrixMult(xp, xt, hat);
  Hat = std::move(hat);
  return 0;
}

int PermuteMatrix(const TDouble2DArray &Data, const TInt2DArray &PermMat, TApplyColRow Mode,
                  bool TransposeP, TDouble2DArray &PData) {
  const int n = NrColsOf(PermMat);
  int result = NrRowsOf(PermMat) == n ? 0 : -1;
  // A size mismatch with Data takes precedence over a PermMat that is not square.
  if ((Mode == apColumns && NrColsOf(Data) != n) || (Mode == apRows && NrRowsOf(Data) != n))
    result = -2;
  TIntArray oneAt;
  if (result == 0 && !PermutationTargets(PermMat, oneAt)) result = -1;
  if (result != 0) return result;
  if (TransposeP) {
    // Transposing a permutation inverts its index list: {1, 2, 0} becomes {2, 0, 1}.
    TIntArray inverse(n);
    for (int j = 0; j < n; ++j) inverse[oneAt[j]] = j;
    oneAt = std::move(inverse);
  }
  // oneAt[j] = k where P[j][k] = 1.
  TDouble2DArray out = Data;
  for (int j = 0; j < n; ++j) {
    // Columns are fetched (Data * P), rows are sent (P * Data). With oneAt = {1, 2, 0}, columns a,
    // b, c become b, c, a, but rows a, b, c become c, a, b.
    if (Mode == apColumns) {
      out[j] = Data[oneAt[j]];
    } else {
      for (size_t c = 0; c < Data.size(); ++c) out[c][oneAt[j]] = Data[c][j];
    }
  }
  PData = std::move(out);
  return 0;
}
