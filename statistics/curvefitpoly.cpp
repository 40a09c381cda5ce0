// TCurveFit polynomial fits, plain and centred, through the SVD least-squares solver.
#include "statistics/curvefit.h"

#include "foundation/calcprogress.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "statistics/continuousdistributions.h"
#include "statistics/curvefitshared.h"
#include "statistics/errors.h"
#include "statistics/svd.h"

#include <cmath>

using namespace curvefit;

namespace {

// Fits polynomials up to this order by least squares and stores the result as the current model.
// The plain and the centred form both end in PolyFit, which rescales x, solves over the columns of
// PowerColumns, tests each coefficient and then converts the coefficients back to the caller's
// units. Plain coefficients belong to powers of x, centred ones to powers of x - XShift. The
// caller receives them with their p-values, and FModPars keeps a copy for evaluation.
constexpr int kMaxOrder = 10;

// Columns t^1..t^order and a last column of ones.
TDouble2DArray PowerColumns(const TDoubleArray &t, int order) {
  TDouble2DArray design(order + 1, TDoubleArray(t.size(), 1.0));
  // For t = 2 and order 3 the columns hold 2, 4, 8 and 1. Each power is built from the column
  // before it, so k must ascend.
  for (int k = 1; k <= order; ++k)
    for (size_t i = 0; i < t.size(); ++i)
      design[k - 1][i] = (k == 1 ? 1.0 : design[k - 2][i]) * t[i];
  return design;
}

}  // namespace

bool TCurveFit::PolyFit(bool centred, int nOrder, TDoubleArray &kArray, TDoubleArray &alpha,
                        double &XShift, double &FitQual, bool &NearSingular) {
  const QString fit =
      centred ? QStringLiteral("CalcCenteredPolyFit") : QStringLiteral("CalcPolyFit");
  // Cleared before the checks, so that a refused order leaves no model rather than the former one.
  ClearModel();
  FitQual = 0;
  NearSingular = false;
  if (nOrder < 0 || nOrder > kMaxOrder)
    Refuse(fit + QStringLiteral(": order of polynomial must lie between 0 and 10"));
  if (nOrder >= FNumData) Refuse(fit + QStringLiteral(": not enough data points"));
  kArray.assign(nOrder + 1, 0);
  alpha.assign(nOrder + 1, 0);
  FRegMod = centred ? rmCenteredPoly : rmPolynomial;
  CalcAbort = false;
  const TDoubleArray xs = Column(1), ys = Column(2);
  const int n = FNumData;
  double scale = 1, ymean = 0;
  TDoubleArray t = xs, target = ys;
  // The plain fit takes x times the power of two that brings tiny or huge values near 1, whose
  // powers are no doubles, and gives the coefficients their scale back.
  const int e = centred ? 0 : ScaleNearOne(t);
  if (centred) {
    // XShift goes both ways: 0 asks for the mean of x, which is handed back to the caller; another
    // value is used as the centre.
    if (XShift == 0) XShift = MeanX();
    // Equal x values have no spread, and a scale of 1 keeps the division below defined.
    scale = StdDevX() == 0 ? 1 : StdDevX();
    ymean = MeanY();
    for (int i = 0; i < n; ++i) t[i] = (xs[i] - XShift) / scale, target[i] = ys[i] - ymean;
  }
  TDouble2DArray design = PowerColumns(t, nOrder);
  TDoubleArray b, delta;
  const bool solved = MultiLinReg(design, target, b, &delta, NearSingular);
  // A decomposition that failed may leave them short.
  b.resize(nOrder + 1);
  delta.resize(nOrder + 1);
  // b[k - 1] belongs to t^k, b[nOrder] to the constant.
  TDoubleArray coeff(nOrder + 1), se(nOrder + 1);
  for (int k = 0; k <= nOrder; ++k) {
    const int j = k == 0 ? nOrder : k - 1;
    coeff[k] = b[j];
    se[k] = delta[j];
  }
  TDoubleArray fitted(size_t(n), 0.0);
  long double sse = 0;
  for (int i = 0; i < n; ++i) {
    // Horner's scheme from the highest power down. It runs in the scaled t, so it needs coeff
    // before the conversion further below.
    for (int k = nOrder; k >= 0; --k) fitted[i] = fitted[i] * t[i] + coeff[k];
    const long double e = fitted[i] - static_cast<long double>(target[i]);
    sse += e * e;
  }
  const int df = n - nOrder - 1;
  // The root in long double: the mean square of tiny residuals is no normal double.
  const double s = df > 0 ? static_cast<double>(std::sqrt(sse / df)) : 0.0;
  const double r = PairSpreadSums([&](auto visit) {
                     for (int i = 0; i < n; ++i) visit(fitted[i], target[i]);
                   }).Correlation();
  FitQual = r * r;
  for (int k = 0; k <= nOrder; ++k) {
    // Two-sided p-value of t = coeff / (s * se) against a true coefficient of 0. With an exact fit
    // or no degrees of freedom s is 0, and alpha keeps its 0.
    if (s != 0 && se[k] != 0)
      alpha[k] = 2 * tDistriUpperTail(std::fabs(coeff[k] / (s * se[k])), df);
    // Undoes the scaling of t: with a standard deviation of 2, a coefficient of 12 for t^2 becomes
    // 12 / 4 = 3 for (x - XShift)^2. In the plain fit t is x / 2^e, hence the factor 2^(-e * k).
    // The mean of y goes back into the constant alone.
    kArray[k] = (centred ? coeff[k] / std::pow(scale, k) : std::ldexp(coeff[k], -e * k)) +
                (k == 0 ? ymean : 0.0);
    FModPars[0][k] = kArray[k];
    FModPars[1][k] = alpha[k];
  }
  FModR2 = FitQual;
  FPolyOrder = nOrder;
  FXShift = centred ? XShift : 0.0;
  // Set last, because CalcRegModel reuses a model on the strength of this flag; a fit broken off
  // midway must not carry it.
  FModelFitsData = true;
  return centred ? solved : true;
}

bool TCurveFit::CalcPolyFit(int nOrder, TDoubleArray &kArray, TDoubleArray &Alpha, double &FitQual,
                            bool &NearSingular) {
  double shift = 0;
  return PolyFit(false, nOrder, kArray, Alpha, shift, FitQual, NearSingular);
}

bool TCurveFit::CalcPolyFit(int nOrder, TDoubleArray &kArray, double &FitQual, bool &NearSingular) {
  // The p-values are dropped for this caller but remain in FModPars[1].
  TDoubleArray alpha;
  return CalcPolyFit(nOrder, kArray, alpha, FitQual, NearSingular);
}

bool TCurveFit::CalcCenteredPolyFit(int nOrder, TDoubleArray &kArray, TDoubleArray &alpha,
                                    double &XShift, double &FitQual, bool &NearSingular) {
  return PolyFit(true, nOrder, kArray, alpha, XShift, FitQual, NearSingular);
}

bool TCurveFit::CalcCenteredPolyFit(int nOrder, TDoubleArray &kArray, double &XShift,
                                    double &FitQual, bool &NearSingular) {
  TDoubleArray alpha;
  return CalcCenteredPolyFit(nOrder, kArray, alpha, XShift, FitQual, NearSingular);
}
