// The spectral norm: the largest singular value as the root of the largest eigenvalue of the
// smaller cross-product matrix. That eigenvalue is found to a few units of its own last place,
// however small the other singular values are.
#include "matrix/spectralnorm.h"

#include "foundation/calcprogress.h"
#include "foundation/openarrays_svd.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The symmetric n x n matrix a (column-major, destroyed) reduced by Householder reflections to
// tridiagonal form: diagonal d, off-diagonal e (e[k] couples k and k + 1).
void Tridiagonalise(std::vector<double> &a, int n, std::vector<double> &d, std::vector<double> &e) {
  d.assign(n, 0.0);
  e.assign(std::max(n - 1, 0), 0.0);
  std::vector<double> v(n), w(n);
  const auto at = [&](int r, int c) -> double & { return a[size_t(c) * n + r]; };
  for (int k = 0; k + 2 < n; ++k) {
    const int m = n - k - 1;  // rows below the diagonal element of column k
    double norm2 = 0.0;
    for (int i = 0; i < m; ++i) norm2 += at(k + 1 + i, k) * at(k + 1 + i, k);
    d[k] = at(k, k);
    const double x0 = at(k + 1, k), alpha = x0 >= 0.0 ? -std::sqrt(norm2) : std::sqrt(norm2);
    e[k] = alpha;
    const double vnorm2 = norm2 - x0 * alpha * 2.0 + alpha * alpha;
    if (norm2 == 0.0 || vnorm2 == 0.0) {
      e[k] = x0;
      continue;
    }
    for (int i = 0; i < m; ++i) v[i] = at(k + 1 + i, k);
    v[0] -= alpha;
    const double tau = 2.0 / vnorm2;
    // w = tau A v - (tau^2 v'Av / 2) v, then A -= v w' + w v' on the trailing block.
    std::fill_n(w.begin(), m, 0.0);
    for (int c = 0; c < m; ++c) {
      const double *col = &at(k + 1, k + 1 + c);
      const double vc = v[c];
      for (int i = 0; i < m; ++i) w[i] += col[i] * vc;
    }
    double vw = 0.0;
    for (int i = 0; i < m; ++i) vw += v[i] * w[i];
    const double half = 0.5 * tau * tau * vw;
    for (int i = 0; i < m; ++i) w[i] = tau * w[i] - half * v[i];
    for (int c = 0; c < m; ++c) {
      double *col = &at(k + 1, k + 1 + c);
      const double vc = v[c], wc = w[c];
      for (int i = 0; i < m; ++i) col[i] -= v[i] * wc + w[i] * vc;
    }
  }
  if (n >= 2) {
    d[n - 2] = at(n - 2, n - 2);
    e[n - 2] = at(n - 1, n - 2);
  }
  if (n >= 1) d[n - 1] = at(n - 1, n - 1);
}

// How many eigenvalues of the tridiagonal matrix lie below x (Sturm sequence of its LDL' pivots).
int EigenvaluesBelow(const std::vector<double> &d, const std::vector<double> &e, double x) {
  int count = 0;
  double q = 1.0;
  for (size_t i = 0; i < d.size(); ++i) {
    q = d[i] - x - (i ? e[i - 1] * e[i - 1] / q : 0.0);
    if (q == 0.0) q = -1e-300;
    if (q < 0.0) ++count;
  }
  return count;
}

// The largest eigenvalue of the tridiagonal matrix, by bisection from Gershgorin's bounds to the
// last bits.
double LargestTridiagonalEigenvalue(const std::vector<double> &d, const std::vector<double> &e) {
  const int n = static_cast<int>(d.size());
  double lo = d[0], hi = d[0];
  for (int i = 0; i < n; ++i) {
    const double r = (i ? std::fabs(e[i - 1]) : 0.0) + (i + 1 < n ? std::fabs(e[i]) : 0.0);
    lo = std::min(lo, d[i] - r);
    hi = std::max(hi, d[i] + r);
  }
  for (int step = 0; step < 200; ++step) {
    const double mid = 0.5 * (lo + hi);
    if (mid <= lo || mid >= hi) break;
    if (EigenvaluesBelow(d, e, mid) == n)
      hi = mid;
    else
      lo = mid;
  }
  return hi;
}

// Through the decomposition of our own, for data that are not all finite.
bool LargestOfDecomposition(const TDouble2DArray &a, double &value) {
  TDouble2DArray work = a;
  TDoubleArray w;
  if (!SingularValues(work, w)) return false;
  value = 0.0;
  for (double x : w) value = std::max(value, x);
  return true;
}

}  // namespace

bool LargestSingularValue(const TMatrix &A, double &Value) {
  Value = 0.0;
  const TDouble2DArray &a = A.Mat;
  const int cols = A.NrOfColumns(), rows = A.NrOfRows();
  double big = 0.0;
  bool finite = true;
  for (const TDoubleArray &c : a)
    for (double x : c) {
      finite = finite && std::isfinite(x);
      big = std::max(big, std::fabs(x));
    }
  if (!finite) return LargestOfDecomposition(a, Value);
  if (cols == 0 || rows == 0 || big == 0.0) return !CalcAbort.load();
  // Scaled by a power of two (exact) so that the squares neither overflow nor underflow.
  const int shift = std::clamp(-std::ilogb(big), -1000, 1000);
  const double factor = std::ldexp(1.0, shift);
  TMatrix scaled;
  scaled.Resize(cols, rows);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) scaled.Mat[c][r] = a[c][r] * factor;
  if (rows < cols) scaled.Transpose();
  TMatrix gram;
  if (!scaled.Square(&gram, 1.0)) return false;
  const int n = gram.NrOfColumns();
  std::vector<double> g(static_cast<size_t>(n) * n), d, e;
  for (int c = 0; c < n; ++c) std::copy_n(gram.Mat[c].begin(), n, g.begin() + size_t(c) * n);
  Tridiagonalise(g, n, d, e);
  Value = std::ldexp(std::sqrt(std::max(LargestTridiagonalEigenvalue(d, e), 0.0)), -shift);
  return !CalcAbort.load();
}
