// TCurveFit prediction and confidence intervals of the stored model.
//
// Every model is a linear least-squares fit on some scale: the line, the parabola and the
// polynomials on y itself, the linearised models on 1/y or ln y with their transformed x. The
// intervals are those of that linear fit (its leverage x0' (X'X)^-1 x0 and its n - p degrees of
// freedom), and for a transformed scale their half-widths are carried to y by the slope of the
// back-transformation at the predicted value (the delta method).
#include "statistics/curvefit.h"

#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "statistics/continuousdistributions.h"
#include "statistics/curvefitshared.h"
#include "statistics/svd.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace curvefit;

namespace {

enum TFitScale { fsY, fsReciprocal, fsLog };

TFitScale ScaleOf(TRegModel model) {
  switch (model) {
    case rmReciLin:
    case rmReciHyperbolic:
    case rmReciLog:
      return fsReciprocal;
    case rmGaussian:
    case rmPower:
    case rmExpo:
    case rmHoerl:
      return fsLog;
    default:
      return fsY;
  }
}

double Transformed(TFitScale scale, double y) {
  return scale == fsY ? y : scale == fsReciprocal ? 1 / y : std::log(y);
}

// |dy / dY'| at the predicted value.
double BackSlope(TFitScale scale, double y) {
  return scale == fsY ? 1.0 : scale == fsReciprocal ? y * y : std::fabs(y);
}

using TBasis = std::function<TDoubleArray(double x)>;

// The regressors of the model's linear fit; polynomial ones in the standardised x, which spans
// the same space and keeps X'X well conditioned.
TBasis BasisOf(TRegModel model, int order, const TDoubleArray &xs) {
  switch (model) {
    case rmLinear:
    case rmReciLin:
    case rmExpo:
      return [](double x) { return TDoubleArray{1, x}; };
    case rmHyperbolic:
    case rmReciHyperbolic:
      return [](double x) { return TDoubleArray{1, 1 / x}; };
    case rmLog:
    case rmReciLog:
    case rmPower:
      return [](double x) { return TDoubleArray{1, std::log(x)}; };
    case rmHoerl:
      return [](double x) { return TDoubleArray{1, x, std::log(x)}; };
    default:
      break;
  }
  if (model == rmParabolic || model == rmGaussian) order = 2;
  const double n = static_cast<double>(xs.size());
  double mean = 0, ss = 0, largest = 0;
  for (const double x : xs) mean += x / n;
  for (const double x : xs) largest = std::max(largest, std::fabs(x - mean));
  // The deviations near 1 by a power of two: the squares of tiny or huge ones are no doubles.
  const int k = MomentScale(largest);
  const double f = std::ldexp(1.0, -k);
  for (const double x : xs) ss += ((x - mean) * f) * ((x - mean) * f);
  const double sd = ss > 0 ? std::ldexp(std::sqrt(ss / std::max(n - 1, 1.0)), k) : 1.0;
  return [order, mean, sd](double x) {
    TDoubleArray f(order + 1, 1.0);
    for (int k = 1; k <= order; ++k) f[k] = f[k - 1] * (x - mean) / sd;
    return f;
  };
}

// f0' (X'X)^-1 f0 through X = U W V'; singular values below 1e-14 of the largest are dropped.
bool Leverage(const TBasis &basis, const TDoubleArray &xs, double x0, double &h) {
  TDoubleArray f0 = basis(x0);
  const size_t p = f0.size();
  TDouble2DArray A(p, TDoubleArray(xs.size()));
  for (size_t i = 0; i < xs.size(); ++i) {
    const TDoubleArray f = basis(xs[i]);
    for (size_t j = 0; j < p; ++j) A[j][i] = f[j];
  }
  // A regressor of tiny or huge values (x itself) is brought near 1 by a power of two, which leaves
  // h as it is: beside the constant its singular value would count as none.
  for (size_t j = 0; j < p; ++j) {
    const int k = ScaleNearOne(A[j]);
    f0[j] = std::ldexp(f0[j], -k);
  }
  TDouble2DArray V;
  TDoubleArray W;
  if (!SingularValueDecomp(A, V, W)) return false;
  const double wmax = *std::max_element(W.begin(), W.end());
  h = 0;
  for (size_t j = 0; j < p; ++j) {
    if (!(W[j] > 1e-14 * wmax)) continue;
    double z = 0;
    for (size_t k = 0; k < p; ++k) z += V[j][k] * f0[k];
    h += (z / W[j]) * (z / W[j]);
  }
  return std::isfinite(h);
}

}  // namespace

int TCurveFit::Predict(TRegModel RegModel, double XVal, double p, int PolyOrder, double &PredVal,
                       double &PredIv, double &ConfIv) {
  PredVal = PredIv = ConfIv = 0;
  if (RegModel == rmNone || RegModel == rmCircle) return -3;
  if (FNumData < MinPairs(RegModel)) return -2;
  if (!(p >= 0.5 && p < 1)) return -1;
  const int rc = CalcRegModel(RegModel, PolyOrder);
  if (rc != 0) return rc;
  PredVal = EvaluateModel(RegModel, XVal);
  const TFitScale scale = ScaleOf(RegModel);
  TDoubleArray xs;
  long double sse = 0;
  for (int i = 0; i < FNumData; ++i) {
    const double x = FData->Mat[0][i], fitted = EvaluateModel(RegModel, x);
    if (!(std::fabs(fitted) < kBig / 2)) continue;
    const long double d = Transformed(scale, FData->Mat[1][i]) - Transformed(scale, fitted);
    sse += d * d;
    xs.push_back(x);
  }
  const TBasis basis = BasisOf(RegModel, FPolyOrder, xs);
  const int df = static_cast<int>(xs.size() - basis(XVal).size());
  double h = 0;
  if (df < 1 || !Leverage(basis, xs, XVal, h)) return -4;
  // In long double: the mean square of tiny residuals is no normal double, its root is.
  const double s = static_cast<double>(std::sqrt(sse / df));
  const double t = std::fabs(tDistriQuantile((1 - p) / 2, df));
  const double k = BackSlope(scale, PredVal);
  PredIv = k * s * std::sqrt(1 + h) * t;
  ConfIv = k * s * std::sqrt(h) * t;
  return 0;
}
