// TCurveFit stored model: clearing, fitting by kind, evaluation, residuals and the ANOVA table.
#include "statistics/curvefit.h"

#include "foundation/polynomial.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "statistics/curvefitshared.h"

#include <cmath>

using namespace curvefit;

// Keeps one fitted regression model at a time, its kind in FRegMod and its parameters in FModPars,
// and answers queries from it. CalcRegModel runs the fit for the requested kind, or reuses the
// stored one, and then fills FResids; Residual and StdDevResid read that array, so they need this
// call first. Evaluation always takes the stored parameters, whatever kind it is asked for. The
// ANOVA table stands apart: it works on the data pairs, not on the stored model.
void TCurveFit::ClearModel() {
  FRegMod = rmNone;
  FModelFitsData = false;
  FPolyOrder = 0;
  FResids.clear();
  FModR2 = 0;
  FXShift = 0;
  FModPars[0].fill(0);
  FModPars[1].fill(-1);
}

double TCurveFit::StdDevResid() const {
  // Fewer than two residuals have no spread to estimate, so the result is 0, as it is right after
  // ClearModel.
  if (FResids.size() < 2) return 0;
  return std::sqrt(ArraySpreadSums(FResids.data(), long(FResids.size())).VarianceX());
}

double TCurveFit::Residual(int ix) const {
  // ix counts from 1, so residual 1 is FResids[0]. The 0 returned out of range is also a possible
  // residual; callers must check the range themselves.
  if (FRegMod == rmNone || ix < 1 || ix > NumResiduals()) return 0;
  return FResids[ix - 1];
}

double TCurveFit::ModelPar(int ix, int iy) const {
  if (ix != 1 && ix != 2) return -1;
  // Row 1 holds the coefficients, row 2 their significance levels, and iy runs from 0 to 10.
  // Without a model the results match what ClearModel fills in: 0 and -1.
  if (FRegMod == rmNone || iy < 0 || iy > 10) return ix == 1 ? 0.0 : -1.0;
  return FModPars[ix - 1][iy];
}

int TCurveFit::CalcRegModel(TRegModel RegModel, int PolyOrder) {
  int result = FNumData < MinPairs(RegModel) ? -1 : 0;
  // Tested after the pair count, so rmNone yields -2 even where -1 was set.
  if (RegModel == rmNone) result = -2;
  if (result != 0) return result;
  const bool polynomial = RegModel == rmPolynomial || RegModel == rmCenteredPoly;
  // Only the polynomials depend on PolyOrder; for the other kinds a different order does not force
  // a new fit.
  const bool stored =
      FModelFitsData && FRegMod == RegModel && (!polynomial || FPolyOrder == PolyOrder);
  double a, b, c, q, shift = 0;
  bool singular;
  TDoubleArray k;
  if (!stored) switch (RegModel) {
      case rmLinear:
        CalcLinFit(a, b, q);
        break;
      case rmParabolic:
        CalcParabolFit(a, b, c, q);
        break;
      case rmGaussian:
        CalcGaussFit(a, b, c, q);
        break;
      case rmReciLin:
        CalcReciLinFit(a, b, q);
        break;
      case rmHyperbolic:
        CalcHyperbolFit(a, b, q);
        break;
      case rmReciHyperbolic:
        CalcReciHyperbolFit(a, b, q);
        break;
      case rmLog:
        CalcLogFit(a, b, q);
        break;
      case rmReciLog:
        CalcReciLogFit(a, b, q);
        break;
      case rmPower:
        CalcPowerFit(a, b, q);
        break;
      case rmExpo:
        CalcExponentialFit(a, b, q);
        break;
      case rmHoerl:
        CalcHoerlFit(a, b, c, q);
        break;
      case rmPolynomial:
        CalcPolyFit(PolyOrder, k, q, singular);
        break;
      case rmCenteredPoly:
        CalcCenteredPolyFit(PolyOrder, k, shift, q, singular);
        break;
      default:
        break;
    }
  // Rebuilt even when the fit is reused: a polynomial fit called directly stores its model but
  // leaves FResids empty.
  FResids.resize(FNumData);
  for (int i = 0; i < FNumData; ++i)
    FResids[i] = FData->Mat[1][i] - EvaluateModel(FRegMod, FData->Mat[0][i]);
  return 0;
}

double TCurveFit::EvaluateModel(TRegModel model, double x) const {
  const double k0 = FModPars[0][0], k1 = FModPars[0][1], k2 = FModPars[0][2];
  switch (model) {
    case rmLinear:
      return k0 + k1 * x;
    case rmParabolic:
      return k0 + k1 * x + k2 * x * x;
    case rmGaussian:
      return k0 * std::exp(-(x - k1) * (x - k1) / k2);
    case rmReciLin: {
      const double den = k0 + k1 * x;
      return den == 0 ? kBig : 1 / den;
    }
    case rmHyperbolic:
      return x == 0 ? kBig : k0 + k1 / x;
    case rmReciHyperbolic: {
      // This is 1 / (k0 + k1 / x) multiplied through by x, so x = 0 gives 0 and not a pole, unless
      // k1 is 0 as well.
      const double den = k1 + k0 * x;
      return den == 0 ? kBig : x / den;
    }
    case rmLog:
      return x <= 0 ? -kBig : k0 + k1 * std::log(x);
    case rmReciLog: {
      if (x <= 0) return -kBig;
      const double den = k0 + k1 * std::log(x);
      return den == 0 ? kBig : 1 / den;
    }
    case rmPower:
      return k0 * std::pow(x, k1);
    case rmExpo:
      return k0 * std::exp(k1 * x);
    case rmHoerl:
      // Equals k0 * k1^x * x^k2: with k0 = 2, k1 = 3, k2 = 1 and x = 2 it gives 2 * 9 * 2 = 36. A
      // negative x or k1 makes it NaN through the logarithm.
      return k0 * std::exp(x * std::log(k1)) * std::exp(k2 * std::log(x));
    case rmPolynomial:
      return EvalPolynomial(FModPars[0], FPolyOrder, x);
    case rmCenteredPoly:
      return EvalPolynomialShifted(FModPars[0], FPolyOrder, x, FXShift);
    default:
      return 0;
  }
}

double TCurveFit::Evaluate(double XVal) const {
  return EvaluateModel(FRegMod, XVal);
}

// Without residual or regression degrees of freedom the mean square is 0, and F follows.
void TCurveFit::CalcAnovaReg(int NumVars, bool IncludeConst, int &dfreg, int &dfres, int &dftotal,
                             double &SSE, double &SSR, double &SST, double &MSE, double &MSR,
                             double &F) const {
  // Ten pairs, one variable and a constant give 1 degree of freedom for the regression, 9 in total
  // and 8 for the residuals; without the constant the total is 10 and the residuals have 9.
  dfreg = NumVars;
  dftotal = IncludeConst ? FNumData - 1 : FNumData;
  dfres = dftotal - dfreg;
  // In extended precision, whose range holds the squares of any double: F of tiny or huge data
  // is that of the data near 1, where the sums as doubles would underflow or overflow.
  const long double sse = FSums.SumDiffq;
  long double ssr, sst;
  if (IncludeConst) {
    // About the mean of x, from the centred sums: sum (y - mx)^2 = Syy + n (my - mx)^2.
    const TSpreadSums s = PairSums(false);
    // The mean difference of the pairs, exact where the two means are not.
    const long double shift = PairSums(true).MeanY;
    // SSR comes from y and SST from x, so x must hold the observed values and y the fitted ones.
    // The spread sums are scaled by powers of two; twice the exponent restores a sum of squares.
    ssr = std::ldexp(static_cast<long double>(s.Uyy), 2 * s.KY) + s.N * shift * shift;
    sst = std::ldexp(static_cast<long double>(s.Uxx), 2 * s.KX);
  } else {
    ssr = FSums.sumyq;
    sst = FSums.sumxq;
  }
  const long double mse = dfres > 0 ? sse / dfres : 0.0L, msr = dfreg > 0 ? ssr / dfreg : 0.0L;
  SSE = static_cast<double>(sse), SSR = static_cast<double>(ssr), SST = static_cast<double>(sst);
  MSE = static_cast<double>(mse), MSR = static_cast<double>(msr);
  // The test of msr comes first, so 0 / 0 gives 0; a zero mse under a real regression gives 1e10
  // in place of a division by zero.
  F = msr == 0 ? 0.0 : mse != 0 ? static_cast<double>(msr / mse) : 1e10;
}
