// The Whittaker smoother: band Cholesky factor, triangular solves along the band, blocks.
#include "foundation/whittaker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Smooths a signal by solving a banded linear system once per pass, with weights taken from the
// curve of the pass before. WhittakerSmooth cuts long signals into overlapping blocks and
// WhittakerSmoothBlock runs the passes on each. A pass adds the weights to the penalty diagonal,
// factorises the matrix and substitutes forward, then backward. A failed solve turns the whole
// result into NaN.
constexpr int Band = 2;  // the penalty couples each point with its two neighbours on each side
constexpr int BlockLength = 400;
constexpr int BlockStep = 200;
constexpr int SingleBlockLimit = 600;
constexpr int FadeStart = 50;
constexpr int FadeEnd = 149;

// λ·DᵀD with D the second-difference operator: rows 1, -2, 1 / -2, 5, -4, 1 / 1, -4, 6, -4, 1 ...
TBandMatrix Penalty(int n, double lambda) {
  static constexpr double d[3] = {1, -2, 1};
  TBandMatrix a(n, {0, 0, 0});
  // Adds the products of 1, -2, 1 at every position; an inner diagonal element collects 1 + 4 + 1
  // = 6. c starts at r because only the upper half is stored.
  for (int k = 0; k + 2 < n; ++k)
    for (int r = 0; r < 3; ++r)
      for (int c = r; c < 3; ++c) a[k + r][c - r] += d[r] * d[c];
  for (auto &row : a)
    for (double &v : row) v *= lambda;
  return a;
}

// Solves Uᵀ·v = r (transposed) or U·z = r by substitution along the band, column by column as
// an elimination would run; false on a zero diagonal.
bool SolveTriangular(const TBandMatrix &U, const TDoubleArray &r, bool transposed,
                     TDoubleArray &x) {
  const int n = int(r.size());
  x = r;
  for (int step = 0; step < n; ++step) {
    const int j = transposed ? step : n - 1 - step;
    if (U[j][0] == 0) return false;
    x[j] /= U[j][0];
    for (int k = 1; k <= Band; ++k) {
      const int i = transposed ? j + k : j - k;
      if (i < 0 || i >= n) continue;
      // Row i of Uᵀ is column i of U, so its element (j + k, j) is read from U[j][k].
      x[i] -= (transposed ? U[j][k] : U[i][k]) * x[j];
    }
  }
  return true;
}

bool Fail(TDoubleArray &Z, size_t n) {
  Z.assign(n, std::numeric_limits<double>::quiet_NaN());
  return false;
}

// One weighted pass: z solves (λ·DᵀD + diag(w))·z = w·Y.
bool SmoothPass(const TBandMatrix &penalty, const TDoubleArray &Y, const TDoubleArray &w,
                TDoubleArray &z) {
  const int n = int(Y.size());
  // Works on a copy, since the next pass needs the penalty without these weights.
  TBandMatrix a = penalty, u;
  TDoubleArray r(n), v;
  for (int i = 0; i < n; ++i) {
    a[i][0] += w[i];
    r[i] = w[i] * Y[i];
  }
  return BandCholeskySolve(a, u, n) && SolveTriangular(u, r, true, v) &&
         SolveTriangular(u, v, false, z);
}

}  // namespace

bool BandCholeskySolve(const TBandMatrix &A, TBandMatrix &U, int n) {
  U.assign(n, {0, 0, 0});
  for (int i = 0; i < n; ++i) {
    for (int j = i; j <= std::min(i + Band, n - 1); ++j) {
      double s = A[i][j - i];
      // Starts at j - Band because rows further up have no element in column j.
      for (int k = std::max(0, j - Band); k < i; ++k) s -= U[k][i - k] * U[k][j - k];
      if (j == i) {
        // Written as a negation so that NaN is refused as well.
        if (!(s > 0)) return false;
        U[i][0] = std::sqrt(s);
      } else {
        U[i][j - i] = s / U[i][0];
      }
    }
  }
  return true;
}

bool WhittakerSmoothBlock(const TDoubleArray &Y, TDoubleArray &Z, bool UpperEnvelope, double P,
                          double Lambda, int NumIter) {
  const int n = int(Y.size());
  // The negated comparisons also refuse NaN; infinity would pass the test for Lambda and is
  // checked separately.
  if (!(P > 0 && P < 1) || !(Lambda >= 0) || std::isinf(Lambda)) return Fail(Z, n);
  if (n < 3) {
    Z = NumIter > 0 ? Y : TDoubleArray(n, 0.0);
    return true;
  }
  Z.assign(n, 0.0);
  const TBandMatrix penalty = Penalty(n, Lambda);
  TDoubleArray w(n, 1.0);
  for (int pass = 0; pass < NumIter; ++pass) {
    if (!SmoothPass(penalty, Y, w, Z)) return Fail(Z, n);
    for (int i = 0; i < n; ++i) {
      if (UpperEnvelope) {
        // With P = 0.01 a point above the curve weighs 0.99 here and pulls the curve up; in the
        // other branch it weighs 0.01, and points below dominate.
        w[i] = Y[i] > Z[i] ? 1 - P : P;
      } else {
        w[i] = Y[i] >= Z[i] ? P : 1 - P;
      }
    }
  }
  return true;
}

bool WhittakerSmooth(const TDoubleArray &Y, TDoubleArray &Z, bool UpperEnvelope, double P,
                     double Lambda, int NumIter) {
  const int n = int(Y.size());
  if (n < SingleBlockLimit) return WhittakerSmoothBlock(Y, Z, UpperEnvelope, P, Lambda, NumIter);
  Z.assign(n, 0.0);
  TDoubleArray r;
  for (int start = 0; start < n;) {
    // For 1000 points the blocks are 0 to 399, 200 to 599 and, as 400 >= 1000 - 600, a last one
    // from 400 to 999.
    const bool last = start >= n - SingleBlockLimit;
    const int end = last ? n : start + BlockLength;
    if (!WhittakerSmoothBlock(TDoubleArray(Y.begin() + start, Y.begin() + end), r, UpperEnvelope, P,
                              Lambda, NumIter))
      return Fail(Z, n);
    const int from = start == 0 ? 0 : FadeEnd;
    // Z still holds the predecessor here. Points 0 to 49 of the new block are ignored, as they lie
    // at its edge; at j = 100 both curves count half.
    for (int j = FadeStart; start > 0 && j < FadeEnd; ++j) {
      const double t = (j - FadeStart) / 100.0;
      Z[start + j] = (1 - t) * Z[start + j] + t * r[j];
    }
    std::copy(r.begin() + from, r.end(), Z.begin() + start + from);
    start = last ? n : start + BlockStep;
  }
  return true;
}
