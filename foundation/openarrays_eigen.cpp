#include "foundation/openarrays_eigen.h"

#include "foundation/calcprogress.h"
#include "foundation/openarrays_extents.h"
#include "foundation/openarrays_progress.h"

#include <algorithm>
#include <cmath>
#include <utility>

using openarrays::NrColsOf;
using openarrays::NrRowsOf;
using openarrays::TThrottledProgress;

namespace {
constexpr int MaxPasses = 100;

// The iteration state. The cells above the diagonal are stored column after column; while the
// pairs of row i are visited, that row is held in a contiguous buffer. So all but one of the
// three runs of a rotation are contiguous. Eigenvector k is row k of Vecs.
class TJacobi {
 public:
  explicit TJacobi(const TDouble2DArray &data)
      : FN(NrColsOf(data)), FA(Cells()), FVecs(Cells()), FRow(FN), FB(FN), FD(FN), FZ(FN) {
    for (int c = 0; c < FN; ++c) {
      std::copy_n(data[c].begin(), c, ACol(c));
      FB[c] = FD[c] = data[c][c];
      Vec(c)[c] = 1;
    }
  }

  int Run(TThrottledProgress &progress);
  void SortDescending();
  void Output(TDouble2DArray &vectors, TDoubleArray &values) const;

 private:
  size_t Cells() const { return static_cast<size_t>(FN) * FN; }
  double &A(int r, int c) { return FA[static_cast<size_t>(c) * FN + r]; }
  double *ACol(int c) { return FA.data() + static_cast<size_t>(c) * FN; }
  double *Vec(int k) { return FVecs.data() + static_cast<size_t>(k) * FN; }
  double OffDiagonalSum();
  bool Sweep(int pass, double sm, TThrottledProgress &progress);
  void Rotate(int i, int j);

  int FN;
  std::vector<double> FA, FVecs;
  TDoubleArray FRow, FB, FD, FZ;
};

// p' = p - s(q + tau p), q' = q + s(p - tau q).
inline void RotatePair(double &p, double &q, double s, double tau) {
  const double g = p, h = q;
  p = g - s * (h + g * tau);
  q = h + s * (g - h * tau);
}

// The same over k in [from, to) of two contiguous rows.
void RotatePairs(double *p, double *q, int from, int to, double s, double tau) {
  for (int k = from; k < to; ++k) RotatePair(p[k], q[k], s, tau);
}

double TJacobi::OffDiagonalSum() {
  double sm = 0;
  for (int i = 0; i < FN - 1; ++i)
    for (int j = i + 1; j < FN; ++j) sm += std::abs(A(i, j));
  return sm;
}

// Annihilates a(i, j) (i < j, row i in FRow) and rotates the other cells of rows and columns i
// and j.
void TJacobi::Rotate(int i, int j) {
  const double aij = FRow[j];
  const double g = 200 * std::abs(aij);
  double h = FD[j] - FD[i];
  double t;
  if (std::abs(h) + g == std::abs(h)) {
    t = aij / h;
  } else {
    const double theta = h / (2 * aij);
    t = 1 / (std::abs(theta) + std::sqrt(theta * theta + 1));
    if (theta < 0) t = -t;
  }
  const double c = 1 / std::sqrt(t * t + 1);
  const double s = t * c;
  const double tau = s / (1 + c);
  h = t * aij;
  FZ[i] -= h;
  FZ[j] += h;
  FD[i] -= h;
  FD[j] += h;
  FRow[j] = 0;
  double *ci = ACol(i), *cj = ACol(j);
  RotatePairs(ci, cj, 0, i, s, tau);
  RotatePairs(FRow.data(), cj, i + 1, j, s, tau);
  for (int k = j + 1; k < FN; ++k) RotatePair(FRow[k], A(j, k), s, tau);
  RotatePairs(Vec(i), Vec(j), 0, FN, s, tau);
}

// One cyclic sweep; false when it stopped on CalcAbort.
bool TJacobi::Sweep(int pass, double sm, TThrottledProgress &progress) {
  const double threshold = pass < 4 ? 0.2 * sm / (static_cast<double>(FN) * FN) : 0.0;
  bool aborted = false;
  for (int i = 0; i < FN - 1 && !aborted; ++i) {
    for (int k = i + 1; k < FN; ++k) FRow[k] = A(i, k);
    for (int j = i + 1; j < FN; ++j) {
      if (progress.Step()) {
        aborted = true;
        break;
      }
      const double g = 200 * std::abs(FRow[j]);
      if (pass > 4 && std::abs(FD[i]) + g == std::abs(FD[i]) &&
          std::abs(FD[j]) + g == std::abs(FD[j]))
        FRow[j] = 0;
      else if (std::abs(FRow[j]) > threshold)
        Rotate(i, j);
    }
    for (int k = i + 1; k < FN; ++k) A(i, k) = FRow[k];
  }
  for (int k = 0; k < FN; ++k) {
    FB[k] += FZ[k];
    FD[k] = FB[k];
    FZ[k] = 0;
  }
  return !aborted;
}

int TJacobi::Run(TThrottledProgress &progress) {
  for (int pass = 1;; ++pass) {
    progress.Step();
    const double sm = OffDiagonalSum();
    const bool converged = sm == 0;
    if (!converged) Sweep(pass, sm, progress);
    if (CalcAbort.load(std::memory_order_relaxed)) return -3;
    if (pass == MaxPasses) return -2;
    if (converged) return 0;
  }
}

// Descending by selection of the largest remaining value (the first of equals).
void TJacobi::SortDescending() {
  for (int k = 0; k < FN; ++k) {
    int best = k;
    for (int l = k + 1; l < FN; ++l)
      if (FD[l] > FD[best]) best = l;
    if (best == k) continue;
    std::swap(FD[k], FD[best]);
    std::swap_ranges(Vec(k), Vec(k) + FN, Vec(best));
  }
}

void TJacobi::Output(TDouble2DArray &vectors, TDoubleArray &values) const {
  vectors.assign(FN, TDoubleArray(FN));
  for (int k = 0; k < FN; ++k)
    for (int m = 0; m < FN; ++m) vectors[m][k] = FVecs[static_cast<size_t>(k) * FN + m];
  values = FD;
}
}  // namespace

int EigenDecomposition(const TDouble2DArray &Data, bool SortEV, TDouble2DArray &EigenVectors,
                       TDoubleArray &EigenValues) {
  const int n = NrColsOf(Data);
  if (n == 0 || NrRowsOf(Data) != n) return -1;
  CalcAbort = false;
  TJacobi jacobi(Data);
  TThrottledProgress progress;
  const int result = jacobi.Run(progress);
  progress.Finish();
  if (SortEV) jacobi.SortDescending();
  jacobi.Output(EigenVectors, EigenValues);
  return result;
}
