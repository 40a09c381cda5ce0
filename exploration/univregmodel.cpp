// The univariate regression's model types: fits, model values, curves and residuals.
#include "exploration/univregmodel.h"

#include "datatable/datatable.h"
#include "statistics/curvefit.h"
#include "statistics/errors.h"
#include "statistics/serialcorr.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Fits a model type to the pairs entered in a TCurveFit and derives the model values, the points
// of the drawn curve and the residuals from the fit. FitUnivReg stores the coefficients in a
// TUnivRegFit, and CalcModelValue picks the formula by its RegType. The splines leave no
// coefficients there and are evaluated on the TCurveFit itself, which must therefore still hold
// the pairs and spline settings of the fit. A model without a value at some x yields a huge number
// or NaN, which ModelValueDefined rejects.
const std::array<const char *, NumRegTypes> RegTypeNames = {"Linear",
                                                            "Parabolic",
                                                            "Logarithmic",
                                                            "Hyperbolic",
                                                            "Reciprocal",
                                                            "Polynomial",
                                                            "Shifted Polynomial",
                                                            "Exponential",
                                                            "Normal Distribution",
                                                            "Hoerl Function",
                                                            "Natural Spline",
                                                            "Smoothed Spline",
                                                            "Theil-Sen Estimator"};

namespace {

// Twice UndefinedModelValue yet still finite, so a result of this size with either sign is taken
// as undefined.
constexpr double BigReal = 1.7e308;

// Sums k[i] * t^i with a running power instead of pow: k = {1, 2, 3}, order 2 and t = 2 give 1 + 4
// + 12 = 17.
double PolyValue(const TDoubleArray &k, int order, double t) {
  double sum = 0, power = 1;
  for (int i = 0; i <= order && i < int(k.size()); ++i) {
    sum += k[size_t(i)] * power;
    power *= t;
  }
  return sum;
}

// Fit is written only after the curve fit has succeeded, so a refusal leaves it as it was.
bool FitPolynomial(TCurveFit &Stats, bool Shifted, int Order, TUnivRegFit &Fit) {
  TDoubleArray k, alpha;
  double quality = 0, shift = 0;
  bool nearSingular = false;
  const bool ok = Shifted ? Stats.CalcCenteredPolyFit(Order, k, alpha, shift, quality, nearSingular)
                          : Stats.CalcPolyFit(Order, k, alpha, quality, nearSingular);
  if (!ok) return false;
  Fit.PolyK = k;
  Fit.Alpha = alpha;
  // Padding to 11 entries makes indices 0..10 valid for orders up to 10; the report reads PolyK
  // and Alpha up to PolyOrder without a bounds check.
  Fit.PolyK.resize(std::max<size_t>(Fit.PolyK.size(), 11));
  Fit.Alpha.resize(std::max<size_t>(Fit.Alpha.size(), 11));
  Fit.PolyOrder = Order;
  Fit.PolyXShift = Shifted ? shift : 0.0;
  Fit.FitQual = quality;
  Fit.NearSingular = nearSingular;
  return true;
}

}  // namespace

// NaN compares false and so counts as undefined, as do both infinities.
bool ModelValueDefined(double v) {
  return std::fabs(v) < UndefinedModelValue;
}

std::vector<TRegPair> CompletePairs(const TDataTable &Data, int XCol, int YCol) {
  std::vector<TRegPair> pairs;
  // Rows count from 1, and the row number is kept because skipped rows make it differ from the
  // index in the result.
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if (Data.IsNumber(XCol, r) && Data.IsNumber(YCol, r))
      pairs.push_back({r, Data.Elem(XCol, r), Data.Elem(YCol, r)});
  return pairs;
}

// Sorts entry numbers rather than the data, since Stats is const and the estimator wants ascending
// x. The entries of a TCurveFit count from 1, hence the start of iota.
void FitTheilSenLine(const TCurveFit &Stats, TUnivRegFit &Fit) {
  const int n = Stats.NumData();
  std::vector<int> order(size_t(std::max(n, 0)));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return Stats.DataX(a) < Stats.DataX(b); });
  TDoubleArray x, y;
  x.reserve(order.size());
  y.reserve(order.size());
  for (int ix : order) {
    x.push_back(Stats.DataX(ix));
    y.push_back(Stats.DataY(ix));
  }
  // The estimator writes into a copy, so an exception below leaves Fit unchanged.
  TUnivRegFit f = Fit;
  const int code = TheilSenEstimator(x, y, f.SenSlope, f.SenIcept, f.SenSlopeLL, f.SenSlopeUL,
                                     f.SenIceptLL, f.SenIceptUL);
  if (code == -1) throw EQKTMath2Error(QStringLiteral("TheilSenEstimator: not enough data points"));
  // Refused as the straight line refuses a constant x.
  if (code == -5) throw EQKTMath2Error(QStringLiteral("TheilSenEstimator: slope is infinite"));
  // Code -4 is the one negative code let through; its results are kept.
  if (code < 0 && code != -4)
    throw EQKTMath2Error(QStringLiteral("TheilSenEstimator: x values are not sorted"));
  // The band of predictions keeps each limit slope with its own intercept.
  f.SenIceptLL = TheilSenIntercept(x, y, f.SenSlopeLL);
  f.SenIceptUL = TheilSenIntercept(x, y, f.SenSlopeUL);
  Fit = f;
}

// All types work on the copy f, assigned at the end, so neither a thrown refusal nor a false
// return changes Fit. Coefficients the type does not set keep the values of the previous model, so
// readers must go by RegType.
bool FitUnivReg(TCurveFit &Stats, TRegType Type, int PolyOrder, double Smoothing,
                TUnivRegFit &Fit) {
  TUnivRegFit f = Fit;
  f.RegType = Type;
  f.NearSingular = false;
  switch (Type) {
    case rtLinear:
      // The straight line takes the slope k1 first and the intercept k0 second, unlike the calls
      // below that start with k0.
      Stats.CalcLinFit(f.k1, f.k0, f.FitQual);
      break;
    case rtParabol:
      Stats.CalcParabolFit(f.k0, f.k1, f.k2, f.FitQual);
      break;
    case rtLog:
      Stats.CalcLogFit(f.k0, f.k1, f.FitQual);
      break;
    case rtHyperbol:
      Stats.CalcHyperbolFit(f.k0, f.k1, f.FitQual);
      break;
    case rtRecip:
      Stats.CalcReciLinFit(f.k0, f.k1, f.FitQual);
      break;
    case rtPolynom:
    case rtShiftedPoly:
      if (!FitPolynomial(Stats, Type == rtShiftedPoly, PolyOrder, f)) return false;
      break;
    case rtExponential:
      Stats.CalcExponentialFit(f.k0, f.k1, f.FitQual);
      break;
    case rtGauss:
      Stats.CalcGaussFit(f.k0, f.k1, f.k2, f.FitQual);
      break;
    case rtHoerl:
      Stats.CalcHoerlFit(f.k0, f.k1, f.k2, f.FitQual);
      break;
    case rtNaturalSpline:
      Stats.SetSplineNatural1(true);
      Stats.SetSplineNaturalN(true);
      // The value is not used; if this call throws, it does so before Fit is assigned.
      Stats.CubicSpline(Stats.MinX());
      f.FitQual = 1;
      break;
    case rtSmoothedSpline: {
      // The factor is a setting of Stats, so later evaluations use whatever Stats holds then; the
      // copy in f.SmoothingFactor does not reach them.
      Stats.SetSplineSmoothingFactor(Smoothing);
      bool valid = false;
      Stats.SmoothedSpline(Stats.MinX(), f.FitQual, valid);
      f.SmoothingFactor = Smoothing;
      break;
    }
    case rtTheilSen:
      FitTheilSenLine(Stats, f);
      break;
  }
  Fit = f;
  return true;
}

double CalcModelValue(const TUnivRegFit &Fit, TCurveFit &Stats, double x) {
  switch (Fit.RegType) {
    case rtLinear:
      return Fit.k1 * x + Fit.k0;
    case rtParabol:
      return Fit.k1 * x + Fit.k0 + Fit.k2 * x * x;
    case rtLog:
      // The logarithm has no value at x <= 0; the sentinel makes DefinedResiduals drop such a
      // pair.
      return x <= 0 ? -BigReal : Fit.k1 * std::log(x) + Fit.k0;
    case rtHyperbol:
      return x == 0 ? BigReal : Fit.k0 + Fit.k1 / x;
    case rtRecip: {
      // volatile makes the sum a stored double, so that the zero test and the division see the
      // same precision.
      const volatile double t = Fit.k1 * x + Fit.k0;
      return t == 0 ? BigReal : 1 / t;
    }
    case rtPolynom:
      return PolyValue(Fit.PolyK, Fit.PolyOrder, x);
    case rtShiftedPoly:
      return PolyValue(Fit.PolyK, Fit.PolyOrder, x - Fit.PolyXShift);
    case rtExponential:
      return Fit.k0 * std::exp(Fit.k1 * x);
    case rtGauss:
      return Fit.k0 * std::exp(-(x - Fit.k1) * (x - Fit.k1) / Fit.k2);
    case rtHoerl:
      // k0 * k1^x * x^k2 written with logarithms. A negative x gives NaN, which counts as
      // undefined.
      return std::exp(x * std::log(Fit.k1)) * Fit.k0 * std::exp(std::log(x) * Fit.k2);
    case rtNaturalSpline:
      return Stats.CubicSpline(x);
    case rtSmoothedSpline: {
      double quality = 0;
      bool valid = false;
      return Stats.SmoothedSpline(x, quality, valid);
    }
    case rtTheilSen:
      return Fit.SenSlope * x + Fit.SenIcept;
  }
  return 0;
}

// k1 * x is monotonic in x, so testing both ends covers the whole range. With k1 = 2 and Hi = 350
// the exponent is 700 and the curve is refused; a double overflows shortly above 709.
bool ExponentialOutOfRange(const TUnivRegFit &Fit, double Lo, double Hi) {
  return Fit.k1 * Lo >= 700 || Fit.k1 * Hi >= 700;
}

std::vector<TCurvePoint> CurvePoints(const TUnivRegFit &Fit, TCurveFit &Stats, double Lo,
                                     double Hi) {
  std::vector<TCurvePoint> points;
  if (Fit.RegType == rtLinear) {
    points.push_back({Lo, CalcModelValue(Fit, Stats, Lo), true});
    points.push_back({Hi, CalcModelValue(Fit, Stats, Hi), false});
    return points;
  }
  if (Fit.RegType == rtSmoothedSpline) {
    Lo = Stats.MinX();
    Hi = Stats.MaxX();
  }
  // This point is the move that starts the path, so the first sample with x > 0 is joined to it by
  // a line.
  if (Fit.RegType == rtLog && Lo <= 0) points.push_back({0, -1e100, true});
  const double step = (Hi - Lo) / 200;
  for (int i = 0; i <= 200; ++i) {
    const double x = Lo + i * step;
    double y = 0;
    switch (Fit.RegType) {
      case rtLog:
        if (x <= 0) continue;
        y = CalcModelValue(Fit, Stats, x);
        break;
      case rtHyperbol:
        // 1e100 replaces the 1.7e308 of CalcModelValue, which leaves room for differences without
        // overflow.
        y = x == 0 ? 1e100 : CalcModelValue(Fit, Stats, x);
        break;
      case rtRecip:
        if (Fit.k1 * x + Fit.k0 == 0) continue;
        y = CalcModelValue(Fit, Stats, x);
        break;
      case rtSmoothedSpline: {
        // Evaluated here and not through CalcModelValue, which does not pass on the valid flag.
        double quality = 0;
        bool valid = false;
        y = Stats.SmoothedSpline(x, quality, valid);
        if (!valid) continue;
        break;
      }
      default:
        y = CalcModelValue(Fit, Stats, x);
    }
    // Move is true just for the first stored point, whichever sample that is.
    points.push_back({x, y, points.empty()});
  }
  return points;
}

std::vector<TResidual> DefinedResiduals(const std::vector<TRegPair> &Pairs, const TUnivRegFit &Fit,
                                        TCurveFit &Stats) {
  std::vector<TResidual> residuals;
  residuals.reserve(Pairs.size());
  for (const TRegPair &p : Pairs) {
    const double f = CalcModelValue(Fit, Stats, p.X);
    if (ModelValueDefined(f)) residuals.push_back({p.Row, f, p.Y - f});
  }
  return residuals;
}

void ResidualRange(const std::vector<TResidual> &Residuals, double &Min, double &Max) {
  Min = 1e100;
  Max = -1e100;
  for (const TResidual &r : Residuals) {
    Min = std::min(Min, r.E);
    Max = std::max(Max, r.E);
  }
  // A range of zero would give the histogram bins of width 0 and a division by it; residuals that
  // are all 0 get -1..1.
  if (Min == Max) {
    Min -= 1;
    Max += 1;
  }
}

// 30 rows give 5, raised to 7; 400 rows give 20; 20000 rows give 141, cut to 100.
int ResidualBins(int Rows) {
  return std::clamp(int(std::lround(std::sqrt(double(std::max(Rows, 0))))), 7, 100);
}

TResidHistogram ResidualHistogram(const std::vector<TResidual> &Residuals, int Rows) {
  TResidHistogram h;
  ResidualRange(Residuals, h.Min, h.Max);
  const int bins = ResidualBins(Rows);
  h.Counts.assign(size_t(bins), 0);
  // Without residuals the range is reversed and Width negative, but then nothing is binned and the
  // counts stay 0.
  h.Width = (h.Max - h.Min) / bins;
  TCurveFit moments;
  for (const TResidual &r : Residuals) {
    moments.EnterStatValue(0, r.E);
    const double pos = (r.E - h.Min) / h.Width;
    // With Min = -2 and Width = 0.5 a residual of 0.3 has pos 4.6 and falls in bin 5. The largest
    // residual has pos = bins, one past the end, and is clamped into the last bin. The cap at 1e9
    // keeps the conversion to int in range.
    const int bin = std::clamp(pos < 0 ? 1 : int(std::min(pos, 1e9)) + 1, 1, bins);
    h.MaxCount = std::max(h.MaxCount, ++h.Counts[size_t(bin - 1)]);
  }
  h.Mean = moments.MeanY();
  h.StdDev = moments.StdDevY();
  return h;
}
