// Cyclic Jacobi eigen decomposition into a result object.
#include "statistics/eigenstore.h"
#include "statistics/pca.h"

#include "foundation/calcprogress.h"
#include "matrix/matrix.h"

#include <cmath>
#include <new>
#include <utility>

namespace {

// Finds the eigenvalues and eigenvectors of a symmetric matrix by rotating its off-diagonal
// elements to zero. CalcEigVec loads one triangle into a TJacobi, Iterate runs Sweep until nothing
// is left off the diagonal, and Sweep calls Rotate for each pair worth it. The global CalcAbort is
// cleared at the start and ends the loops early when it is set.
constexpr int MaxJacobiDim = 10000;
constexpr int MaxJacobiPasses = 100;

// Working state: the full symmetric matrix row by row (both triangles kept equal, so rows are
// contiguous), and the eigenvectors as rows, transposed into the result at the end.
struct TJacobi {
  size_t n;
  TDoubleArray a;
  TDoubleArray &vt;
  TDoubleArray &values;
  // d is the current diagonal, b the diagonal at the start of the sweep, and z the sum of the
  // changes made to it during the sweep.
  TDoubleArray b, d, z;
  double &At(size_t r, size_t c) { return a[r * n + c]; }
};

// Equals x = c * g - s * h and y = s * g + c * h, because s * tau = 1 - c; written as corrections
// to the old values it loses less to rounding.
void RotatePair(double &x, double &y, double s, double tau) {
  const double g = x, h = y;
  x = g - s * (h + g * tau);
  y = h + s * (g - h * tau);
}

// Annihilates element (p, q) by one rotation.
void Rotate(TJacobi &J, size_t p, size_t q) {
  const size_t n = J.n;
  const double apq = J.At(p, q);
  const double g = 200.0 * std::fabs(apq);
  double h = J.d[q] - J.d[p];
  double t;
  // When apq is negligible beside h, the plain quotient is the tangent, and theta, whose square
  // could overflow, is not needed.
  if (std::fabs(h) + g == std::fabs(h)) {
    t = apq / h;
  } else {
    const double theta = h / (2.0 * apq);
    // Takes the smaller root, so |t| <= 1. For the rows (2, 1) and (1, 2), theta = 0 and t = 1
    // turn the diagonal into 1 and 3.
    t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
    if (theta < 0.0) t = -t;
  }
  const double c = 1.0 / std::sqrt(1.0 + t * t), s = t * c, tau = s / (1.0 + c);
  h = t * apq;
  J.z[p] -= h;
  J.z[q] += h;
  J.d[p] -= h;
  J.d[q] += h;
  J.At(p, q) = J.At(q, p) = 0.0;
  double *rp = &J.a[p * n], *rq = &J.a[q * n];
  for (size_t j = 0; j < n; ++j) {
    if (j == p || j == q) continue;
    RotatePair(rp[j], rq[j], s, tau);
    J.a[j * n + p] = rp[j];
    J.a[j * n + q] = rq[j];
  }
  double *vp = &J.vt[p * n], *vq = &J.vt[q * n];
  for (size_t j = 0; j < n; ++j) RotatePair(vp[j], vq[j], s, tau);
}

void Sweep(TJacobi &J, int pass, double sm) {
  const size_t n = J.n;
  // The first three passes leave small elements alone and spend rotations on the large ones.
  const double threshold = pass < 4 ? 0.2 * sm / (double(n) * n) : 0.0;
  for (size_t p = 0; p + 1 < n && !CalcAbort; ++p) {
    for (size_t q = p + 1; q < n && !CalcAbort; ++q) {
      const double apq = J.At(p, q);
      const double g = 200.0 * std::fabs(apq);
      if (pass > 4 && std::fabs(J.d[p]) + g == std::fabs(J.d[p]) &&
          std::fabs(J.d[q]) + g == std::fabs(J.d[q]))
        J.At(p, q) = J.At(q, p) = 0.0;
      else if (std::fabs(apq) > threshold)
        Rotate(J, p, q);
    }
    // One tick per pair, handed to the hook once per row of pairs.
    AdvanceCalcProgress(static_cast<double>(n - 1 - p));
  }
  if (CalcAbort) return;
  // Rebuilding the diagonal from its start value and the summed changes keeps rounding errors from
  // piling up over single rotations.
  for (size_t i = 0; i < n; ++i) {
    J.b[i] += J.z[i];
    J.d[i] = J.b[i];
    J.z[i] = 0.0;
  }
  J.values = J.d;
}

double OffDiagonalSum(TJacobi &J) {
  double sm = 0.0;
  for (size_t p = 0; p + 1 < J.n; ++p)
    for (size_t q = p + 1; q < J.n; ++q) sm += std::fabs(J.At(p, q));
  return sm;
}

// Runs the passes; true when the off-diagonal sum reached 0 within the allowed passes.
bool Iterate(TJacobi &J) {
  bool done = false;
  for (int pass = 1; !CalcAbort; ++pass) {
    AdvanceCalcProgress();
    const double sm = OffDiagonalSum(J);
    if (sm == 0.0)
      done = true;
    else
      Sweep(J, pass, sm);
    if (pass + 1 > MaxJacobiPasses) return false;
    if (done) return true;
  }
  return false;
}

void TransposeSquare(TDoubleArray &m, size_t n) {
  for (size_t r = 0; r < n; ++r)
    for (size_t c = r + 1; c < n; ++c) std::swap(m[r * n + c], m[c * n + r]);
}

}  // namespace

bool CalcEigVec(TDouble2DArray &M, TEigenResult &Result) {
  const size_t n = M.size();
  if (n > MaxJacobiDim) {
    Result = TEigenResult{};
    return FailEigen(Result, "more than 10000 columns");
  }
  ResizeEigenResult(Result, static_cast<int>(n));
  TJacobi J{n, {}, Result.Vectors, Result.Values, {}, {}, TDoubleArray(n, 0.0)};
  try {
    J.a.assign(n * n, 0.0);
  } catch (const std::bad_alloc &) {
    RaiseEigenMemory();
  }
  // Reads M[i][r] for r < i and mirrors it; the opposite triangle of M is ignored, and places
  // missing from a short M[i] count as 0.
  for (size_t i = 0; i < n; ++i) {
    Result.Vectors[i * n + i] = 1.0;
    J.b.push_back(i < M[i].size() ? M[i][i] : 0.0);
    for (size_t r = 0; r < i && r < M[i].size(); ++r) J.At(r, i) = J.At(i, r) = M[i][r];
  }
  J.d = J.b;
  Result.Values = J.d;
  CalcAbort = false;
  const bool ok = Iterate(J);
  // J.vt refers to Result.Vectors, so this turns the result itself, also after an abort or failed
  // convergence.
  TransposeSquare(Result.Vectors, n);
  for (size_t i = 0; i < n; ++i)
    for (size_t r = 0; r < i && r < M[i].size(); ++r) M[i][r] = J.At(r, i);
  if (CalcAbort) return FailEigen(Result, "aborted");
  if (!ok) return FailEigen(Result, "no convergence within 100 passes");
  Result.Valid = true;
  return true;
}

bool CalcEigVec(TMatrix *M) {
  if (!M) return false;
  const bool ok = CalcEigVec(M->Mat);
  // Called on failure too, because the decomposition overwrites one triangle of the matrix.
  M->Changed();
  return ok;
}
