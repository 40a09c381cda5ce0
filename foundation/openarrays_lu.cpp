#include "foundation/openarrays_lu.h"

#include "foundation/calcprogress.h"
#include "foundation/openarrays_extents.h"
#include "foundation/openarrays_linalg.h"
#include "foundation/openarrays_progress.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

using openarrays::NrColsOf;
using openarrays::NrRowsOf;
using openarrays::TThrottledProgress;

namespace {
// An n x n matrix stored row after row: the factorisations run along contiguous rows.
class TSquareWork {
 public:
  explicit TSquareWork(const TDouble2DArray &cols) : FN(NrColsOf(cols)), FA(FN * FN) {
    for (int c = 0; c < FN; ++c)
      for (int r = 0; r < FN; ++r) At(r, c) = cols[c][r];
  }
  double &At(int r, int c) { return FA[static_cast<size_t>(r) * FN + c]; }
  double *Row(int r) { return FA.data() + static_cast<size_t>(r) * FN; }
  void SwapRows(int r1, int r2) { std::swap_ranges(Row(r1), Row(r1) + FN, Row(r2)); }

  // Columns of the part below the diagonal (unit diagonal) or of the part on and above it.
  TDouble2DArray Lower() const { return Part(true); }
  TDouble2DArray Upper() const { return Part(false); }
  TDouble2DArray All() const {
    TDouble2DArray out(FN, TDoubleArray(FN));
    for (int c = 0; c < FN; ++c)
      for (int r = 0; r < FN; ++r) out[c][r] = FA[static_cast<size_t>(r) * FN + c];
    return out;
  }

 private:
  TDouble2DArray Part(bool lower) const {
    TDouble2DArray out = All();
    for (int c = 0; c < FN; ++c)
      for (int r = 0; r < FN; ++r)
        if (lower ? r <= c : r > c) out[c][r] = lower && r == c ? 1 : 0;
    return out;
  }
  int FN;
  std::vector<double> FA;
};

// Step j of the elimination: divides the column below the pivot by it (when divide), then takes
// row j's multiples off the rows below, right of column j. Every cell receives its subtractions
// in the order of the textbook Crout and Doolittle sums, so the results are those of the sums.
void EliminateColumn(TSquareWork &a, int n, int j, bool divide) {
  const double pivot = a.At(j, j);
  const double *rowJ = a.Row(j);
  for (int i = j + 1; i < n; ++i) {
    double *rowI = a.Row(i);
    if (divide) rowI[j] /= pivot;
    const double l = rowI[j];
    for (int c = j + 1; c < n; ++c) rowI[c] -= l * rowJ[c];
  }
}

// Implicit scaling: 1/(largest absolute value) of each row; false for a row of zeros or abort.
bool ScaleFactors(const TDouble2DArray &data, int n, TDoubleArray &scale) {
  bool ok = true;
  for (int r = 0; r < n; ++r) {
    if (CalcAbort.load(std::memory_order_relaxed)) return false;
    double s = 0;
    for (int c = 0; c < n; ++c) s = std::max(s, std::abs(data[c][r]));
    if (s == 0)
      ok = false;
    else
      scale[r] = 1 / s;
  }
  return ok;
}

// Crout factorisation with scaled partial pivoting; false when singular or aborted. A pivot
// counts as 0 below 1E-100, or below 1E-100 of the largest magnitude where that is below 1, so
// that a matrix of tiny numbers is as regular as the same matrix times a power of two.
bool CroutFactorise(TSquareWork &a, int n, TDoubleArray &scale, TIntArray &index,
                    TThrottledProgress &progress) {
  double largest = 0;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) largest = std::max(largest, std::abs(a.At(r, c)));
  const double tiny = 1E-100 * std::min(1.0, largest);
  bool ok = true;
  for (int j = 0; j < n; ++j) {
    if (progress.Step()) return false;
    double big = 0;
    int p = j;
    for (int i = j; i < n; ++i) {
      const double d = scale[i] * std::abs(a.At(i, j));
      if (d >= big) {
        big = d;
        p = i;
      }
    }
    if (p != j) {
      a.SwapRows(p, j);
      scale[p] = scale[j];
    }
    index[j] = p;
    if (std::abs(a.At(j, j)) < tiny) {
      a.At(j, j) = tiny;
      ok = false;
    }
    EliminateColumn(a, n, j, true);
  }
  return ok;
}

// Forward substitution for unit vector e_j with the recorded row exchanges, skipping the leading
// zeros of the right-hand side.
void ForwardUnit(TSquareWork &a, int n, const TIntArray &index, int j, TDoubleArray &b) {
  std::fill(b.begin(), b.end(), 0.0);
  b[j] = 1;
  int first = -1;
  for (int i = 0; i < n; ++i) {
    const int ip = index[i];
    double sum = b[ip];
    b[ip] = b[i];
    const double *row = a.Row(i);
    if (first >= 0)
      for (int k = first; k < i; ++k) sum -= row[k] * b[k];
    else if (sum != 0)
      first = i;
    b[i] = sum;
  }
}

// Back substitution of up to Batch columns of cols from j0 on, side by side: each keeps the order
// of subtractions of a solve of its own. work holds n * Batch values.
constexpr int Batch = 4;

void BackBatch(TSquareWork &a, int n, TDouble2DArray &cols, int j0, int count,
               std::vector<double> &work) {
  auto b = [&](int k) { return &work[static_cast<size_t>(k) * Batch]; };
  std::fill(work.begin(), work.end(), 0.0);
  for (int r = 0; r < count; ++r)
    for (int k = 0; k < n; ++k) b(k)[r] = cols[j0 + r][k];
  for (int i = n - 1; i >= 0; --i) {
    const double *row = a.Row(i);
    double sum[Batch];
    for (int r = 0; r < Batch; ++r) sum[r] = b(i)[r];
    for (int k = i + 1; k < n; ++k) {
      const double *bk = b(k);
      for (int r = 0; r < Batch; ++r) sum[r] -= row[k] * bk[r];
    }
    for (int r = 0; r < Batch; ++r) b(i)[r] = sum[r] / row[i];
  }
  for (int r = 0; r < count; ++r)
    for (int k = 0; k < n; ++k) cols[j0 + r][k] = b(k)[r];
}

bool InvertInto(const TDouble2DArray &data, int n, TDouble2DArray &result,
                TThrottledProgress &progress) {
  TDoubleArray scale(n);
  TIntArray index(n);
  if (!ScaleFactors(data, n, scale)) return false;
  TSquareWork a(data);
  if (!CroutFactorise(a, n, scale, index, progress)) return false;
  result.assign(n, TDoubleArray(n));
  std::vector<double> work(static_cast<size_t>(n) * Batch);
  for (int j0 = 0; j0 < n; j0 += Batch) {
    const int count = std::min(Batch, n - j0);
    for (int j = j0; j < j0 + count; ++j) {
      if (progress.Step()) return false;
      ForwardUnit(a, n, index, j, result[j]);
    }
    BackBatch(a, n, result, j0, count, work);
  }
  return true;
}

bool IsSquare(const TDouble2DArray &data) {
  const int n = NrColsOf(data);
  return n > 0 && NrRowsOf(data) == n;
}

// Doolittle factorisation, optionally with partial pivoting recorded in MatP.
int Doolittle(const TDouble2DArray &data, TDouble2DArray &MatL, TDouble2DArray &MatU,
              TInt2DArray *MatP, int *NumPerm) {
  if (!IsSquare(data)) return -1;
  const int n = NrColsOf(data);
  TSquareWork u(data);
  int result = 0;
  for (int i = 0; i < n; ++i) {
    if (MatP) {
      double big = 0;
      int p = -1;
      for (int j = i; j < n; ++j)
        if (std::abs(u.At(j, i)) > big) {
          big = std::abs(u.At(j, i));
          p = j;
        }
      if (p >= 0 && p != i) {
        ++*NumPerm;
        u.SwapRows(i, p);
        std::swap((*MatP)[i], (*MatP)[p]);
      }
    }
    const bool zeroPivot = u.At(i, i) == 0;
    if (zeroPivot) result = -2;
    EliminateColumn(u, n, i, !zeroPivot);
  }
  if (result == 0) {
    MatL = u.Lower();
    MatU = u.Upper();
  } else {
    MatL.assign(n, TDoubleArray(n, 0));
    MatU = u.All();
  }
  return result;
}
}  // namespace

int InvertMatrix(TDouble2DArray &Data) {
  if (!IsSquare(Data)) return -1;
  const int n = NrColsOf(Data);
  TDouble2DArray result;
  TThrottledProgress progress;
  bool ok;
  try {
    ok = InvertInto(Data, n, result, progress);
  } catch (const std::bad_alloc &) {
    progress.Finish();
    return -2;
  }
  progress.Finish();
  if (!ok) return -3;
  Data = std::move(result);
  return 0;
}

int LUdecomposition(const TDouble2DArray &data, TDouble2DArray &MatL, TDouble2DArray &MatU) {
  return Doolittle(data, MatL, MatU, nullptr, nullptr);
}

int LUPdecomposition(const TDouble2DArray &data, TDouble2DArray &MatL, TDouble2DArray &MatU,
                     TInt2DArray &MatP, int &NumPerm) {
  if (!IsSquare(data)) return -1;
  const int n = NrColsOf(data);
  MatP.assign(n, TIntArray(n, 0));
  FillDiagIntMatrix(MatP, 1);
  NumPerm = 0;
  return Doolittle(data, MatL, MatU, &MatP, &NumPerm);
}

double Determinant(const TDouble2DArray &InData) {
  TDouble2DArray l, u;
  TInt2DArray p;
  int perms = 0;
  if (LUPdecomposition(InData, l, u, p, perms) != 0) return 0;
  double det = 1;
  for (size_t i = 0; i < u.size(); ++i) det *= u[i][i];
  return perms % 2 ? -det : det;
}
