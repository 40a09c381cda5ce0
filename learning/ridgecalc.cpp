// The ridge window's calculation.
#include "learning/ridgecalc.h"

#include "datatable/datatable.h"
#include "foundation/openarrays_lu.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "matrix/workpool.h"
#include "statistics/continuousdistributions.h"
#include "statistics/crossvalidator.h"
#include "statistics/regression.h"
#include "statistics/serialcorr.h"

#include <cmath>
#include <limits>

namespace {

void Fill(TMatrix &m, const TDouble2DArray &Columns) {
  m.Mat = Columns;
  m.SetMatExtentsAfterExternalMatChange();
}

void Fill(TVector &v, const TDoubleArray &Values) {
  v.Resize(int(Values.size()));
  std::copy(Values.begin(), Values.end(), v.Values());
}

TDoubleArray ValuesOf(const TVector &v) {
  return TDoubleArray(v.Values(), v.Values() + v.NrOfElem());
}

// X'X + Ridge I of the columns of X.
TDouble2DArray CrossProducts(const TDouble2DArray &X, double Ridge) {
  const size_t p = X.size(), n = p == 0 ? 0 : X[0].size();
  TDouble2DArray xtx(p, TDoubleArray(p, 0.0));
  for (size_t a = 0; a < p; ++a)
    for (size_t b = a; b < p; ++b) {
      double sum = a == b ? Ridge : 0.0;
      for (size_t i = 0; i < n; ++i) sum += X[a][i] * X[b][i];
      xtx[a][b] = xtx[b][a] = sum;
    }
  return xtx;
}

// The uncertainty factor of the raw mode's constant b0 = mean(y) - sum g_j b_j (g_j the mean of
// descriptor j over its deviation, b_j the standardized coefficients): the standardized columns
// sum to 0, so the mean and the b_j are uncorrelated and the factor is
// sqrt(1/n + g' (Z'Z + lambda I)^-1 g) with Z the standardized design. NaN when Z'Z + lambda I
// cannot be inverted.
double ConstantFactor(const TMatrix &Z, double Lambda, const TDoubleArray &Means,
                      const TDoubleArray &StdDevs) {
  const size_t p = Means.size();
  const size_t n = p == 0 ? 0 : Z.Mat[0].size();
  if (n == 0) return std::numeric_limits<double>::quiet_NaN();
  TDouble2DArray a = CrossProducts(Z.Mat, Lambda);
  if (InvertMatrix(a) != 0) return std::numeric_limits<double>::quiet_NaN();
  TDoubleArray g(p);
  for (size_t j = 0; j < p; ++j) g[j] = StdDevs[j] > 0 ? Means[j] / StdDevs[j] : Means[j];
  double q = 1.0 / double(n);
  for (size_t i = 0; i < p; ++i)
    for (size_t j = 0; j < p; ++j) q += g[i] * a[i][j] * g[j];
  return std::sqrt(q);
}

// The solver's coefficients with the constant last and the uncertainty factors of the
// coefficients as they are reported: the solver gives those of the standardized problem, so in
// the raw mode each is divided by its descriptor's deviation (t does not depend on the scale),
// and the constant's is computed.
bool Solve(const TMLRSetup &S, double Lambda, TRidgeResult &R) {
  TMatrix x;
  Fill(x, S.X);
  TVector y;
  Fill(y, S.Y);
  TVector coeffs, delta, means, sds;
  const bool ok = S.ThroughOrigin
                      ? RidgeRegStd(&x, &y, &coeffs, Lambda, &delta, &means, &sds, R.NearSingular)
                      : RidgeReg(&x, &y, &coeffs, Lambda, &delta, R.NearSingular);
  if (!ok) return false;
  if (!S.ThroughOrigin) x.StandardizeColumns(&means, &sds);
  R.vecX = ValuesOf(coeffs);
  R.Means = ValuesOf(means);
  R.StdDevs = ValuesOf(sds);
  const size_t p = S.SelColumns.size();
  R.VecdX.assign(p + 1, 0.0);
  for (size_t j = 0; j < p && j < size_t(delta.NrOfElem()); ++j) {
    R.VecdX[j] = delta.Values()[j];
    if (!S.ThroughOrigin && R.StdDevs[j] > 0) R.VecdX[j] /= R.StdDevs[j];
  }
  if (!S.ThroughOrigin) R.VecdX[p] = ConstantFactor(x, Lambda, R.Means, R.StdDevs);
  return true;
}

// Solution, estimates and statistics at one lambda.
bool Fit(const TMLRSetup &S, double Lambda, TRidgeResult &R) {
  R.Lambda = Lambda;
  R.Standardized = S.ThroughOrigin;
  // Both modes fit a constant, the standardized one as the target's mean: the statistics are
  // those of least squares with a constant (centred sums, n - p - 1 degrees of freedom).
  R.ofs = 1;
  R.EstY.assign(size_t(S.Rows), 0.0);
  R.Residuals.assign(size_t(S.Rows), 0.0);
  R.CooksDist.assign(size_t(S.Rows), 0.0);
  R.Used.assign(size_t(S.Rows), false);
  if (S.UsedRows.empty() || !Solve(S, Lambda, R)) return false;
  const size_t p = S.SelColumns.size();
  // The residuals about the means, where the constant is the target's mean: far from the origin
  // the estimates themselves carry the rounding of their size.
  TDouble2DArray x = S.X;
  TDoubleArray slopes(p), y = S.Y;
  CentreOnMean(y);
  for (size_t j = 0; j < p; ++j) {
    CentreOnMean(x[j]);
    // A constant column stays unscaled, as the solver keeps it.
    slopes[j] = S.ThroughOrigin && R.StdDevs[j] > 0 ? R.vecX[j] / R.StdDevs[j] : R.vecX[j];
  }
  for (size_t i = 0; i < S.UsedRows.size(); ++i) {
    double fit = 0;
    for (size_t j = 0; j < p; ++j) fit += slopes[j] * x[j][i];
    SetEstimate(S, i, fit - y[i], R);
  }
  FitStatistics(S, R);
  return true;
}

int DegreesOfFreedom(const TMLRSetup &S, const TMLRResult &R) {
  return int(S.UsedRows.size()) - int(S.SelColumns.size()) - R.ofs;
}

}  // namespace

TRidgeResult CalcRidge(const TMLRSetup &S, double Lambda,
                       const std::function<void(int)> &Progress) {
  TRidgeResult R;
  if (Progress) Progress(20);
  if (!Fit(S, Lambda, R)) return R;
  // The leverages of the least-squares design with its constant, which both modes fit: at
  // lambda 0 the distances are those of the MLR.
  CooksDistances(S, DesignHatDiagonal(S, 1), R);
  R.DurbinWatson = DurbinWatsonTest(R.Residuals);
  if (Progress) Progress(50);
  R.Valid = true;
  return R;
}

TCoeffTest RidgeCoeffTest(const TMLRSetup &S, const TRidgeResult &R, int Ix) {
  TCoeffTest c;
  const int df = DegreesOfFreedom(S, R);
  const double s = df > 0 ? R.StdError : 0.0;
  const double b = R.vecX[size_t(Ix)], d = R.VecdX[size_t(Ix)];
  if (s != 0 && d != 0) c.t = b / s / d;
  c.p = 2 * tDistriUpperTail(std::fabs(c.t), df);
  return c;
}

const TDoubleArray &RidgeLambdaGrid() {
  static const TDoubleArray grid = [] {
    TDoubleArray g;
    for (double lambda = 0; lambda < 1; lambda += (std::round(lambda / 0.05) + 1) * 0.001)
      g.push_back(lambda);
    return g;
  }();
  return grid;
}

std::vector<TRidgeTracePoint> RidgeTrace(const TMLRSetup &S, int Threads) {
  const TDoubleArray &grid = RidgeLambdaGrid();
  std::vector<TRidgeTracePoint> trace(grid.size());
  const size_t p = S.SelColumns.size();
  TWorkPool pool(int(grid.size()), [&](int k) {
    TRidgeTracePoint &point = trace[size_t(k)];
    point.Lambda = grid[size_t(k)];
    TRidgeResult r;
    point.Ok = Fit(S, point.Lambda, r);
    if (!point.Ok) return;
    point.Coeffs.assign(r.vecX.begin(), r.vecX.begin() + long(p));
    for (size_t j = 0; j < p; ++j)
      point.PValues.push_back(std::max(1e-15, RidgeCoeffTest(S, r, int(j)).p));
  });
  if (!pool.Run(std::max(1, Threads), true)) trace.clear();
  return trace;
}

TRidgeCVPoint RidgeCrossValidate(const TMLRSetup &S, double Lambda, int TestSize, int Repeats,
                                 const std::function<bool()> &Abort) {
  TRidgeCVPoint point;
  point.Lambda = Lambda;
  const size_t n = S.UsedRows.size(), p = S.SelColumns.size();
  TCrossValidator cv;
  cv.SetSizeTestSet(TestSize);
  Fill(*cv.XMat(), S.X);
  Fill(*cv.YMat(), TDouble2DArray{S.Y});
  TDoubleArray model;
  cv.OnModelCreateRequest = [&](QObject *, int, const TIntArray &Objects, bool &Success) {
    TDouble2DArray x(p, TDoubleArray(Objects.size()));
    TDoubleArray y(Objects.size());
    for (size_t i = 0; i < Objects.size(); ++i) {
      const size_t o = size_t(Objects[i] - 1);
      y[i] = S.Y[o];
      for (size_t j = 0; j < p; ++j) x[j][i] = S.X[j][o];
    }
    TMatrix xm;
    Fill(xm, x);
    TVector yv;
    Fill(yv, y);
    TVector coeffs, delta;
    bool nearSingular = false;
    Success = RidgeReg(&xm, &yv, &coeffs, Lambda, &delta, nearSingular);
    model = ValuesOf(coeffs);
  };
  cv.OnModelApplyRequest = [&](QObject *, int, const TDoubleArray &X, TDoubleArray &Response,
                               TDoubleArray &) {
    double est = model[p];
    for (size_t j = 0; j < p; ++j) est += model[j] * X[j];
    Response[0] = est;
  };
  // Asked after every test object: one leave-one-out run on many rows fits a model per row.
  cv.OnCheckAbort = [&Abort](QObject *, bool &Aborted) { Aborted = Abort && Abort(); };
  const int runs = TestSize == 1 ? 1 : Repeats;
  for (int run = 0; run < runs && n > 0; ++run) {
    if (Abort && Abort()) break;
    if (cv.Execute()) point.RMSEPs.push_back(cv.GetRMSEP(1));
  }
  const size_t m = point.RMSEPs.size();
  for (double v : point.RMSEPs) point.Mean += v / double(m);
  if (m >= 3) {
    double ss = 0;
    for (double v : point.RMSEPs) ss += (v - point.Mean) * (v - point.Mean);
    point.StdDev = std::sqrt(ss / double(m - 1));
  }
  return point;
}

MLRMod RidgeModelOfResult(const TDataTable &Data, const TMLRSetup &S, const TRidgeResult &R) {
  MLRMod m = MLRModelOfResult(Data, S, R);
  const int p = int(S.SelColumns.size());
  m.RSqr = RSquared(R, 1);  // both modes fit a constant
  m.Lambda = R.Lambda;
  m.StdCoeffs = R.Standardized ? 1.0 : 0.0;
  SetMLRCoeff(m, p + 1, R.vecX[size_t(p)]);
  if (R.Standardized)
    for (int i = 1; i <= p; ++i)
      SetMLRVarMeanVar(m, i, R.Means[size_t(i - 1)],
                       R.StdDevs[size_t(i - 1)] * R.StdDevs[size_t(i - 1)]);
  return m;
}
