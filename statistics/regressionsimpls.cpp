// SIMPLS partial least squares (de Jong 1993) on column arrays.
#include "foundation/calcprogress.h"
#include "foundation/openarrays_svd.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/errors.h"
#include "statistics/regression.h"

#include <algorithm>
#include <cmath>

namespace {

double Dot(const TDoubleArray &a, const TDoubleArray &b) {
  double s = 0.0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

double SumOfSquares(const TDouble2DArray &m) {
  double s = 0.0;
  for (const TDoubleArray &c : m) s += Dot(c, c);
  return s;
}

// M[c] (0-based column) of length len := v.
void StoreColumn(TMatrix *M, int col, const TDoubleArray &v) {
  std::copy(v.begin(), v.end(), M->Mat[col].begin());
}

// y := A x for the column array A (len(x) columns).
TDoubleArray Times(const TDouble2DArray &A, const TDoubleArray &x, size_t rows) {
  TDoubleArray y(rows, 0.0);
  for (size_t c = 0; c < A.size(); ++c) {
    const double f = x[c];
    if (f == 0.0) continue;
    const TDoubleArray &col = A[c];
    for (size_t r = 0; r < rows; ++r) y[r] += f * col[r];
  }
  return y;
}

// A' x: one value per column of A.
TDoubleArray TransposedTimes(const TDouble2DArray &A, const TDoubleArray &x) {
  TDoubleArray y(A.size());
  for (size_t c = 0; c < A.size(); ++c) y[c] = Dot(A[c], x);
  return y;
}

// v := v - o (o'v) for each of the first count columns o of M.
void Orthogonalise(TDoubleArray &v, const TMatrix *M, int count) {
  for (int c = 0; c < count; ++c) {
    const TDoubleArray &o = M->Mat[c];
    const double f = Dot(o, v);
    for (size_t i = 0; i < v.size(); ++i) v[i] -= o[i] * f;
  }
}

// The left singular vector of the largest singular value of S (m rows, columns of S), the first
// on ties; the decomposition's own progress does not count.
TDoubleArray DominantDirection(const TDouble2DArray &S) {
  TDouble2DArray U = S, V;
  TDoubleArray W;
  const double saved = CalcProgressCount;
  const bool ok = SingularValueDecomp(U, V, W);
  CalcProgressCount = saved;
  if (!ok) throw EQKTMath2Error("near singular covariance matrix");
  size_t best = 0;
  for (size_t j = 1; j < W.size(); ++j)
    if (W[j] > W[best]) best = j;
  if (W.empty() || !(W[best] > 0)) throw EQKTMath2Error("near singular covariance matrix");
  return U[best];
}

void SizeOutput(TMatrix *M, int cols, int rows) {
  M->Resize(cols, rows);
  M->Fill(0.0);
}

}  // namespace

void SIMPLS(const TMatrix *XMat, const TMatrix *YMat, int Factors, bool StandardizeX,
            TMatrix *ScoreX, TMatrix *ScoreY, TMatrix *LoadX, TMatrix *LoadY, TMatrix *WgtX,
            TMatrix *OrthoLd, TVector *VarX, TVector *VarY, TMatrix *RegCoeff) {
  CalcAbort = false;
  const int n = XMat->NrOfRows(), m = XMat->NrOfColumns(), l = YMat->NrOfColumns();
  const int A = Factors;
  if (A > std::min(n, m))
    throw EQKTMath2Error(QString("number of factors too high (max=%1)").arg(std::min(n, m)));
  if (A < 1) throw EQKTMath2Error("SIMPLS: at least one factor is needed");
  if (YMat->NrOfRows() != n)
    throw EQKTMath2Error("SIMPLS: X and Y differ in their number of objects");
  TMatrix X0, Y0;
  TVector meanX, sdX, meanY;
  X0.Clone(XMat);
  Y0.Clone(YMat);
  if (StandardizeX)
    X0.StandardizeColumns(&meanX, &sdX);
  else
    X0.MeanCenterColumns(&meanX);
  Y0.MeanCenterColumns(&meanY);
  // Tiny or huge X0 and Y0 are taken near 1 by powers of two (exact), so that their products
  // neither underflow nor overflow; the outputs get their units back below.
  const int kx = ScaleNearOne(X0.Mat), ky = ScaleNearOne(Y0.Mat);
  const TDouble2DArray &X = X0.Mat, &Y = Y0.Mat;

  for (TMatrix *M : {ScoreX, ScoreY}) SizeOutput(M, A, n);
  for (TMatrix *M : {LoadX, WgtX, OrthoLd}) SizeOutput(M, A, m);
  SizeOutput(LoadY, A, l);
  VarX->Resize(A);
  VarY->Resize(A);
  VarX->Fill(0.0);
  VarY->Fill(0.0);

  TDouble2DArray S(l);  // S = X0'Y0, column k of m rows
  for (int k = 0; k < l; ++k) S[k] = TransposedTimes(X, Y[k]);

  const int tickEvery = std::max(1, A * m / 100);
  int rowCounter = 0, done = 0;
  for (int j = 0; j < A && !CalcAbort; ++j) {
    TDoubleArray r = DominantDirection(S);
    TDoubleArray q(l);
    for (int k = 0; k < l; ++k) q[k] = Dot(S[k], r);
    TDoubleArray t = Times(X, r, n);
    const double tn = std::sqrt(Dot(t, t));
    for (double &v : t) v /= tn;
    TDoubleArray p = TransposedTimes(X, t);
    for (double &v : r) v /= tn;
    for (double &v : q) v /= tn;
    TDoubleArray u = Times(Y, q, n);
    TDoubleArray v = p;
    if (j > 0) {
      Orthogonalise(v, OrthoLd, j);
      Orthogonalise(u, ScoreX, j);
    }
    const double vn = std::sqrt(Dot(v, v));
    if (!(vn > 0)) throw EQKTMath2Error("SIMPLS: orthogonal loadings are all zero");
    for (double &x : v) x /= vn;
    TDoubleArray vS(l);
    for (int k = 0; k < l; ++k) vS[k] = Dot(v, S[k]);
    for (int i = 0; i < m; ++i) {
      if (CalcAbort) break;
      for (int k = 0; k < l; ++k) S[k][i] -= v[i] * vS[k];
      if (++rowCounter % tickEvery == 0) AdvanceCalcProgress();
    }
    StoreColumn(WgtX, j, r);
    StoreColumn(ScoreY, j, u);
    StoreColumn(LoadY, j, q);
    StoreColumn(ScoreX, j, t);
    StoreColumn(LoadX, j, p);
    StoreColumn(OrthoLd, j, v);
    VarX->Values()[j] = Dot(p, p);
    VarY->Values()[j] = Dot(q, q);
    done = j + 1;
  }
  const double ssx = SumOfSquares(X), ssy = SumOfSquares(Y);
  for (int j = 0; j < A; ++j) {
    if (ssx != 0) VarX->Values()[j] /= ssx;
    if (ssy != 0) VarY->Values()[j] /= ssy;
  }

  // Scores and orthogonal loadings have no unit; the loadings of X have X's, its weights the
  // inverse, the loadings of Y have Y's and its scores Y's twice.
  for (const auto &[M, k] : {std::pair{WgtX, -kx}, std::pair{LoadX, kx}, std::pair{LoadY, ky},
                             std::pair{ScoreY, 2 * ky}})
    if (k != 0)
      for (TDoubleArray &c : M->Mat)
        for (double &x : c) x = std::ldexp(x, k);
  RegCoeff->Resize(l, m + 1);
  for (int k = 0; k < l; ++k) {
    TDoubleArray &b = RegCoeff->Mat[k];
    double icpt = meanY.GetVal(k + 1);
    for (int i = 0; i < m; ++i) {
      double s = 0.0;
      for (int f = 0; f < done; ++f) s += WgtX->Mat[f][i] * LoadY->Mat[f][k];
      if (StandardizeX && sdX.GetVal(i + 1) != 0) s /= sdX.GetVal(i + 1);
      b[i] = s;
      icpt -= s * meanX.GetVal(i + 1);
    }
    b[m] = icpt;
  }
  for (TMatrix *M : {ScoreX, ScoreY, LoadX, LoadY, WgtX, OrthoLd, RegCoeff}) M->Changed();
  VarX->Changed();
  VarY->Changed();
}
