// Golub-Reinsch singular value decomposition of open arrays.
#include "foundation/openarrays_svd.h"

#include "foundation/calcprogress.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxSvdPasses = 30;

// Progress tick of one step; true when the caller must stop.
bool TickAborted() {
  AdvanceCalcProgress();
  return CalcAbort.load();
}

// Zero counts as positive, so the result is never zero merely because b is.
double WithSignOf(double a, double b) {
  return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
}

// Column pair rotation: (x, z) := (x c + z s, z c - x s) over the first `count` rows.
void RotateColumns(TDoubleArray &x, TDoubleArray &z, double c, double s, size_t count) {
  for (size_t r = 0; r < count; ++r) {
    // Both old values are read first, since each new value needs both.
    const double y = x[r], w = z[r];
    x[r] = y * c + w * s;
    z[r] = w * c - y * s;
  }
}

// The state the phases hand on to one another. A, V and W refer to the caller's arrays. Both entry
// points fill the struct by position, so the order of the fields matters.
struct TSvdWork {
  TDouble2DArray &A;
  TDouble2DArray &V;
  TDoubleArray &W;
  // The superdiagonal: rv1[i] couples columns i - 1 and i.
  TDoubleArray rv1;
  size_t m, n;
  bool vectors = true;  // U and V are wanted
  // The largest |W[i]| + |rv1[i]|, the yardstick by which later phases call a value negligible.
  double anorm = 0.0;
  TDoubleArray t{};
};

// Phase 1: Householder reduction to upper bidiagonal form.
bool Bidiagonalise(TSvdWork &s) {
  TDouble2DArray &a = s.A;
  const size_t m = s.m, n = s.n;
  double g = 0.0, scale = 0.0;
  for (size_t i = 0; i < n; ++i) {
    if (TickAborted()) return false;
    const size_t l = i + 1;
    // Stores what the row step of the previous round left in g and scale. In the first round both
    // are 0, so rv1[0] is 0.
    s.rv1[i] = scale * g;
    g = scale = 0.0;
    double sum = 0.0;
    if (i < m) {
      TDoubleArray &ci = a[i];
      // Dividing by the sum of magnitudes keeps the squares from overflowing or vanishing. A zero
      // column needs no reflection and leaves W[i] at 0.
      for (size_t k = i; k < m; ++k) scale += std::fabs(ci[k]);
      if (scale != 0.0) {
        for (size_t k = i; k < m; ++k) {
          ci[k] /= scale;
          sum += ci[k] * ci[k];
        }
        const double f = ci[i];
        // The sign is opposite to f, so f - g adds magnitudes and loses no digits. For the column
        // (3, 4), scale is 7, g is -5/7 and W[i] becomes -5; Diagonalise settles the signs at the
        // end.
        g = -WithSignOf(std::sqrt(sum), f);
        const double h = f * g - sum;
        ci[i] = f - g;
        for (size_t j = l; j < n; ++j) {
          TDoubleArray &cj = a[j];
          double t = 0.0;
          for (size_t k = i; k < m; ++k) t += ci[k] * cj[k];
          const double fac = t / h;
          for (size_t k = i; k < m; ++k) cj[k] += fac * ci[k];
        }
        // Undoes the scaling; the reflection vector stays in the column for AccumulateLeft.
        for (size_t k = i; k < m; ++k) ci[k] *= scale;
      }
    }
    s.W[i] = scale * g;
    g = sum = scale = 0.0;
    // The last column has nothing to its right, and columns beyond the row count have no row i.
    if (i < m && i + 1 != n) {
      for (size_t k = l; k < n; ++k) scale += std::fabs(a[k][i]);
      if (scale != 0.0) {
        for (size_t k = l; k < n; ++k) {
          a[k][i] /= scale;
          sum += a[k][i] * a[k][i];
        }
        const double f = a[l][i];
        g = -WithSignOf(std::sqrt(sum), f);
        const double h = f * g - sum;
        a[l][i] = f - g;
        // Entries from l on serve as scratch space here; each gets its real value at the top of
        // its own later round.
        for (size_t k = l; k < n; ++k) s.rv1[k] = a[k][i] / h;
        // The products of rows j = l..m-1 with row i, all rows side by side along the columns
        // (each sum still in column order), then the update column by column.
        s.t.assign(m, 0.0);
        for (size_t k = l; k < n; ++k) {
          const double aki = a[k][i];
          const TDoubleArray &ck = a[k];
          for (size_t j = l; j < m; ++j) s.t[j] += ck[j] * aki;
        }
        for (size_t k = l; k < n; ++k) {
          TDoubleArray &ck = a[k];
          const double r = s.rv1[k];
          for (size_t j = l; j < m; ++j) ck[j] += s.t[j] * r;
        }
        for (size_t k = l; k < n; ++k) a[k][i] *= scale;
      }
    }
    s.anorm = std::max(s.anorm, std::fabs(s.W[i]) + std::fabs(s.rv1[i]));
  }
  return true;
}

// Phase 2: accumulation of the right-hand transformations into V.
bool AccumulateRight(TSvdWork &s) {
  TDouble2DArray &a = s.A;
  TDouble2DArray &v = s.V;
  const size_t n = s.n;
  double g = 0.0;
  size_t l = n;
  // Runs from the last column back, with g and l still holding rv1[i + 1] and i + 1 from the round
  // before.
  for (size_t i = n; i-- > 0;) {
    if (TickAborted()) return false;
    if (i + 1 < n) {
      if (g != 0.0) {
        // Two divisions instead of one by the product, which could underflow.
        for (size_t j = l; j < n; ++j) v[i][j] = (a[j][i] / a[l][i]) / g;
        for (size_t j = l; j < n; ++j) {
          double t = 0.0;
          for (size_t k = l; k < n; ++k) t += a[k][i] * v[j][k];
          for (size_t k = l; k < n; ++k) v[j][k] += t * v[i][k];
        }
      }
      // Row and column i of V become those of the identity, also when g is 0 and there is no
      // reflection to apply.
      for (size_t j = l; j < n; ++j) v[j][i] = v[i][j] = 0.0;
    }
    v[i][i] = 1.0;
    g = s.rv1[i];
    l = i;
  }
  return true;
}

// Phase 3: accumulation of the left-hand transformations; A becomes U.
bool AccumulateLeft(TSvdWork &s) {
  TDouble2DArray &a = s.A;
  const size_t m = s.m, n = s.n;
  // A matrix with fewer rows than columns has only m left-hand reflections.
  for (size_t i = std::min(m, n); i-- > 0;) {
    if (TickAborted()) return false;
    const size_t l = i + 1;
    double g = s.W[i];
    // Wipes the row reflections that AccumulateRight reads, so that phase must have run before
    // this one.
    for (size_t j = l; j < n; ++j) a[j][i] = 0.0;
    TDoubleArray &ci = a[i];
    if (g != 0.0) {
      g = 1.0 / g;
      for (size_t j = l; j < n; ++j) {
        TDoubleArray &cj = a[j];
        double t = 0.0;
        for (size_t k = l; k < m; ++k) t += ci[k] * cj[k];
        const double f = (t / ci[i]) * g;
        for (size_t k = i; k < m; ++k) cj[k] += f * ci[k];
      }
      for (size_t j = i; j < m; ++j) ci[j] *= g;
    } else {
      for (size_t j = i; j < m; ++j) ci[j] = 0.0;
    }
    // Together with the zeros set above, a column whose W[i] is 0 becomes a unit vector.
    ci[i] += 1.0;
  }
  return true;
}

// Cancels rv1[l..k] by rotations on the columns of U when W[l-1] is negligible.
void CancelSuperDiagonal(TSvdWork &s, size_t l, size_t k) {
  const size_t nm = l - 1;
  // With these starting values the first round moves all of rv1[l] into f and sets rv1[l] to 0;
  // later rounds push the remainder along the block.
  double c = 0.0, sn = 1.0;
  for (size_t i = l; i <= k; ++i) {
    const double f = sn * s.rv1[i];
    s.rv1[i] = c * s.rv1[i];
    // The rest is too small to matter. Past this test f is not 0, so h can be inverted.
    if (std::fabs(f) + s.anorm == s.anorm) break;
    const double g = s.W[i];
    double h = std::hypot(f, g);
    s.W[i] = h;
    h = 1.0 / h;
    c = g * h;
    sn = -f * h;
    if (s.vectors) RotateColumns(s.A[nm], s.A[i], c, sn, s.m);
  }
}

// One implicit-shift QR sweep on the block l..k.
void QrSweep(TSvdWork &s, size_t l, size_t k) {
  double x = s.W[l];
  const size_t nm = k - 1;
  double y = s.W[nm];
  double g = s.rv1[nm];
  double h = s.rv1[k];
  double z = s.W[k];
  // The shift comes from the lower end of the block. The divisors h, y and x are not 0, because
  // the search in Diagonalise went past them only as they were not negligible.
  double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
  g = std::hypot(f, 1.0);
  f = ((x - z) * (x + z) + h * ((y / (f + WithSignOf(g, f))) - h)) / x;
  double c = 1.0, sn = 1.0;
  for (size_t j = l; j <= nm; ++j) {
    const size_t i = j + 1;
    g = s.rv1[i];
    y = s.W[i];
    h = sn * g;
    g = c * g;
    z = std::hypot(f, h);
    s.rv1[j] = z;
    c = f / z;
    sn = h / z;
    f = x * c + g * sn;
    g = g * c - x * sn;
    h = y * sn;
    y *= c;
    if (s.vectors) RotateColumns(s.V[j], s.V[i], c, sn, s.n);
    z = std::hypot(f, h);
    s.W[j] = z;
    // When z is 0 any rotation will do, so the previous c and sn are kept.
    if (z != 0.0) {
      z = 1.0 / z;
      c = f * z;
      sn = h * z;
    }
    f = c * g + sn * y;
    x = c * y - sn * g;
    if (s.vectors) RotateColumns(s.A[j], s.A[i], c, sn, s.m);
  }
  // The first round of the loop wrote a working value here; the top of the block must be uncoupled
  // again.
  s.rv1[l] = 0.0;
  s.rv1[k] = f;
  s.W[k] = x;
}

// Phase 4: diagonalisation of the bidiagonal form. converged is cleared when a value needed
// more than the allowed passes.
bool Diagonalise(TSvdWork &s, bool &converged) {
  // Settles one value at a time from the last to the first, so a finished W[k] lies outside every
  // later block.
  for (size_t k = s.n; k-- > 0;) {
    if (TickAborted()) return false;
    for (int pass = 1; pass <= MaxSvdPasses; ++pass) {
      bool cancel = true;
      size_t l = k;
      for (;; --l) {
        // rv1[0] is always 0; the l == 0 test only guards NaN data.
        if (l == 0 || std::fabs(s.rv1[l]) + s.anorm == s.anorm) {
          cancel = false;
          break;
        }
        // Adding to anorm tests size against rounding: with anorm = 1, a value of 1e-17 disappears
        // and counts as zero, while 1e-15 does not. l is at least 1 here.
        if (std::fabs(s.W[l - 1]) + s.anorm == s.anorm) break;
      }
      if (cancel) CancelSuperDiagonal(s, l, k);
      if (l == k) {
        // Turning the sign of W[k] together with column k of V leaves the product unchanged.
        if (s.W[k] < 0.0) {
          s.W[k] = -s.W[k];
          if (s.vectors)
            for (double &e : s.V[k]) e = -e;
        }
        break;
      }
      // Only the flag is cleared; the sweep still runs and the remaining values are still
      // computed.
      if (pass == MaxSvdPasses) converged = false;
      QrSweep(s, l, k);
    }
  }
  return true;
}

}  // namespace

bool SingularValueDecomp(TDouble2DArray &A, TDouble2DArray &V, TDoubleArray &W) {
  const size_t n = A.size();
  const size_t m = n ? A[0].size() : 0;
  W.assign(n, 0.0);
  V.assign(n, TDoubleArray(n, 0.0));
  TSvdWork s{A, V, W, TDoubleArray(n, 0.0), m, n};
  bool converged = true;
  // The order is fixed: each phase reads what the earlier ones left in A, W and rv1, and an abort
  // skips the rest.
  if (!Bidiagonalise(s) || !AccumulateRight(s) || !AccumulateLeft(s)) return false;
  if (!Diagonalise(s, converged)) return false;
  return converged;
}

bool SingularValues(TDouble2DArray &A, TDoubleArray &W) {
  const size_t n = A.size();
  const size_t m = n ? A[0].size() : 0;
  W.assign(n, 0.0);
  TDouble2DArray none;
  // The last argument turns off every rotation of U and V, so the empty table is never indexed. W
  // does not depend on those rotations.
  TSvdWork s{A, none, W, TDoubleArray(n, 0.0), m, n, false};
  bool converged = true;
  if (!Bidiagonalise(s) || !Diagonalise(s, converged)) return false;
  return converged;
}
