// Regression of columns, ridge regression and variance inflation factors.
#include "statistics/regression.h"

#include "foundation/calcprogress.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/curvefit.h"
#include "statistics/errors.h"
#include "statistics/svd.h"

#include <algorithm>
#include <cmath>

namespace {

void StoreArray(TVector *dst, const TDoubleArray &src, int count) {
  if (!dst) return;
  if (dst->NrOfElem() != count) dst->Resize(count);
  std::fill_n(dst->Values(), dst->NrOfElem(), 0.0);
  std::copy_n(src.begin(), std::min<size_t>(src.size(), dst->NrOfElem()), dst->Values());
  dst->Changed();
}

TDoubleArray VectorValues(const TVector *v) {
  return v ? TDoubleArray(v->Values(), v->Values() + v->NrOfElem()) : TDoubleArray();
}

// Standardised copy of Data extended by p rows of sqrt(Lambda) on the diagonal, and y by p zeros;
// then the solver. Means and StdDevs receive the column statistics.
bool SolveRidge(const TMatrix *Data, const TVector *y, double Lambda, TDoubleArray &c,
                TDoubleArray &dc, TVector *Means, TVector *StdDevs, double &meanY,
                bool &NearSingular, const char *routine) {
  NearSingular = false;
  if (Lambda < 0) throw EQKTMath2Error(QString("%1: Lambda must not be negative").arg(routine));
  TMatrix Z;
  Z.Clone(Data);
  Z.StandardizeColumns(Means, StdDevs);
  const int p = Z.NrOfColumns(), n = Z.NrOfRows();
  TDoubleArray target = VectorValues(y);
  // The standardised columns sum to 0, so y about its mean gives the same coefficients, and far
  // from the origin its mean costs no digits.
  meanY = CentreOnMean(target);
  target.resize(n, 0.0);
  target.resize(n + p, 0.0);
  const double root = std::sqrt(Lambda);
  TDouble2DArray work = std::move(Z.Mat);
  for (int j = 0; j < p; ++j) {
    work[j].resize(n + p, 0.0);
    work[j][n + j] = root;
  }
  // CalcAbort stays: the ridge trace runs its fits on a pool that stops when it is set.
  return MultiLinReg(work, target, c, &dc, NearSingular);
}

}  // namespace

double MultiLinRegOfColumns(const TMatrix *Data, const TIntArray &VarList, int TargetCol,
                            bool WithoutIntercept, double &ResStdDev, double &FValue, double &ResSS,
                            TVector *coeffs, TVector *deltacoeffs, bool &NearSingular) {
  NearSingular = false;
  const int k = static_cast<int>(VarList.size()), c = WithoutIntercept ? 0 : 1;
  const int n = Data->NrOfRows();
  if (coeffs && coeffs->NrOfElem() != k + c) coeffs->Resize(k + c);
  if (deltacoeffs && deltacoeffs->NrOfElem() != k + c) deltacoeffs->Resize(k + c);
  if (k + c == 0) return 0.0;
  TDouble2DArray work(k, TDoubleArray(n));
  for (int j = 0; j < k; ++j)
    for (int r = 0; r < n; ++r) work[j][r] = Data->GetVal(VarList[j], r + 1);
  TDoubleArray y(n);
  for (int r = 0; r < n; ++r) y[r] = Data->GetVal(TargetCol, r + 1);
  CalcAbort = false;
  TDoubleArray b, db, e(n);
  const TDouble2DArray x = c ? TDouble2DArray() : work;
  if (c ? !MultiLinRegWithConstant(work, y, b, &db, NearSingular, &e)
        : !MultiLinReg(work, y, b, &db, NearSingular))
    return 0.0;
  StoreArray(coeffs, b, k + c);
  StoreArray(deltacoeffs, db, k + c);
  // With a constant the pairs are taken about the target's mean, from the residuals of the fit
  // about the means: far from the origin the fitted values carry the rounding of their size.
  if (c) CentreOnMean(y);
  TCurveFit fit;
  long double rss = 0.0;
  for (int r = 0; r < n; ++r) {
    if (!c) {
      e[r] = -y[r];
      for (int j = 0; j < k; ++j) e[r] += b[j] * x[j][r];
    }
    rss += static_cast<long double>(e[r]) * e[r];
    fit.EnterStatValue(y[r] + e[r], y[r]);
  }
  ResSS = static_cast<double>(rss);
  ResStdDev = fit.StdDevDiff();
  const double R = fit.CorrCoeff(), r2 = R * R;
  if (k == 0)
    FValue = 0.0;
  else if (std::fabs(1.0 - r2) < 1e-8)
    FValue = 99999999.0;
  else
    FValue = (r2 / (1.0 - r2)) * (n - k - c) / k;
  return R;
}

bool RidgeRegStd(const TMatrix *Data, const TVector *y, TVector *coeffs, double Lambda,
                 TVector *deltacoeffs, TVector *Means, TVector *StdDevs, bool &NearSingular) {
  TDoubleArray c, dc;
  double meanY = 0.0;
  const bool ok =
      SolveRidge(Data, y, Lambda, c, dc, Means, StdDevs, meanY, NearSingular, "RidgeRegStd");
  if (!ok) return false;
  const int p = Data->NrOfColumns();
  c.resize(p + 1);
  c[p] = meanY;
  StoreArray(coeffs, c, p + 1);
  StoreArray(deltacoeffs, dc, p);
  return true;
}

bool RidgeReg(const TMatrix *Data, const TVector *y, TVector *coeffs, double Lambda,
              TVector *deltacoeffs, bool &NearSingular) {
  TDoubleArray c, dc;
  double meanY = 0.0;
  TVector means, sds;
  const bool ok = SolveRidge(Data, y, Lambda, c, dc, &means, &sds, meanY, NearSingular, "RidgeReg");
  if (!ok) return false;
  const int p = Data->NrOfColumns();
  c.resize(p + 1);
  double icpt = meanY;
  for (int j = 0; j < p; ++j) {
    // A constant column stays unscaled in the standardised problem.
    const double sd = sds.GetVal(j + 1);
    if (sd > 0) c[j] /= sd;
    icpt -= c[j] * means.GetVal(j + 1);
  }
  c[p] = icpt;
  StoreArray(coeffs, c, p + 1);
  dc.resize(p + 1, deltacoeffs ? deltacoeffs->GetVal(p + 1) : 0.0);
  StoreArray(deltacoeffs, dc, p + 1);
  return true;
}

int VarInflatFact(const TMatrix *Data, const TIntArray &VarList, TDoubleArray &VIFs,
                  const TOnPercentDoneEvent &progress) {
  int result = 0;
  CalcAbort = false;
  const int len = static_cast<int>(VarList.size());
  VIFs.resize(len);
  for (int i = 0; i < len && result == 0 && !CalcAbort; ++i) {
    const int col = VarList[i];
    if (col < 1 || col > Data->NrOfColumns()) {
      result = -1;
      break;
    }
    if (progress) progress(nullptr, static_cast<int>(std::lround((i + 1) * 100.0 / len)));
    TIntArray others;
    std::copy_if(VarList.begin(), VarList.end(), std::back_inserter(others),
                 [col](int v) { return v != col; });
    if (others.empty()) continue;
    double sd = 0, F = 0, rss = 0;
    bool ns = false;
    const double R =
        MultiLinRegOfColumns(Data, others, col, false, sd, F, rss, nullptr, nullptr, ns);
    const double r2 = R * R;
    VIFs[i] = r2 > 0.999999 ? 1000000.0 : r2 < 0.00001 ? 1.0 : 1.0 / (1.0 - r2);
  }
  return result;
}
