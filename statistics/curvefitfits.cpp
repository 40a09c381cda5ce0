// TCurveFit closed-form fits: line, parabola, Gaussian, the linearised models, Hoerl and circle.
#include "statistics/curvefit.h"

#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "statistics/curvefitshared.h"
#include "statistics/errors.h"

#include <algorithm>
#include <cmath>

using namespace curvefit;

namespace {

// Below it exp() of a logarithmic intercept underflows.
constexpr long double kLogLimit = -744.4281322176367L;

QString Msg(const char *fit, const char *text) {
  return QString::fromLatin1(fit) + QStringLiteral(": ") + QString::fromLatin1(text);
}

// (num - S^2/n) / (den - S^2/n), or 1 when the denominator is 0.
long double Quality(long double num, long double den, long double S, long double n) {
  // The denominator is the spread of the values about their mean. Constant values have none, and
  // that case counts as a perfect fit.
  const long double d = den - S * S / n;
  return d == 0 ? 1.0L : (num - S * S / n) / d;
}

struct TParabola {
  long double c0 = 0, c1 = 0, c2 = 0, FitQual = 0;
};

// v = c0 + c1 u + c2 u^2 by the normal equations; substitute puts 1.7e38 where a coefficient's
// denominator is 0 (else 0).
TParabola FitParabola(const std::vector<long double> &u, const std::vector<long double> &v,
                      bool substitute) {
  const long double n = static_cast<long double>(u.size());
  long double Su = 0, Suu = 0, Suuu = 0, Suuuu = 0, Sv = 0, Svv = 0, Suv = 0, Suuv = 0;
  for (size_t i = 0; i < u.size(); ++i) {
    const long double a = u[i], b = v[i], a2 = a * a;
    Su += a;
    Suu += a2;
    Suuu += a2 * a;
    Suuuu += a2 * a2;
    Sv += b;
    Svv += b * b;
    Suv += a * b;
    Suuv += a2 * b;
  }
  // These are the normal equations with c0 eliminated, each multiplied by n. For u = -1, 0, 1 and
  // v = 1, 0, 1 they give P = 0, Q = 6, W = 12 and B = 0, hence c2 = 6 * (3 * 2 - 2 * 2) / 12 = 1.
  const long double P = n * Suuu - Suu * Su, Q = n * Suu - Su * Su;
  const long double W = Q * (n * Suuuu - Suu * Suu), B = n * Suv - Sv * Su;
  const long double fallback = substitute ? kSubst : 0;
  TParabola r;
  // In exact arithmetic P * P equals W when u has fewer than three distinct values, which cannot
  // fix a curvature. The order c2, c1, c0 matters, because each later coefficient is computed from
  // the earlier ones.
  r.c2 = P * P == W ? fallback : (Q * (n * Suuv - Suu * Sv) - P * B) / (W - P * P);
  r.c1 = Q == 0 ? fallback : (B - r.c2 * P) / Q;
  r.c0 = (Sv - r.c1 * Su - r.c2 * Suu) / n;
  r.FitQual = Quality(Sv * r.c0 + Suv * r.c1 + Suuv * r.c2, Svv, Sv, n);
  return r;
}

}  // namespace

// Drops the current model before throwing, so it does not return to the caller. Fits that throw
// directly instead leave the earlier model in place.
void TCurveFit::Refuse(const QString &msg) {
  FRegMod = rmNone;
  throw EQKTMath2Error(msg);
}

// The parameters land in FModPars[0] in the order of the list, so each fit must pass them in the
// order its model is evaluated. ClearModel has to run before the new values are written.
void TCurveFit::StoreModel(TRegModel model, std::initializer_list<double> pars, double fitQual) {
  ClearModel();
  int i = 0;
  for (const double p : pars) FModPars[0][i++] = p;
  FModR2 = fitQual;
  FRegMod = model;
  FModelFitsData = true;
}

void TCurveFit::CalcLinFit(double &k, double &d, double &FitQual) {
  // The outputs are cleared before any check, so a caller that catches the exception finds zeros
  // rather than stale values.
  k = d = FitQual = 0;
  if (FNumData < 2) Refuse(QStringLiteral("CalcLinFit: not enough data points"));
  const TDoubleArray xs = Column(1), ys = Column(2);
  // Working about the means keeps the products small when the data lie far from the origin.
  const long double n = FNumData, mx = FSums.sumx / n, my = FSums.sumy / n;
  long double Su = 0, Suu = 0, Suv = 0, Sv = 0, Svv = 0;
  bool allEqual = true;
  for (int i = 0; i < FNumData; ++i) {
    const long double u = xs[i] - mx, v = ys[i] - my;
    Su += u;
    Suu += u * u;
    Suv += u * v;
    Sv += v;
    Svv += v * v;
    // Tracked separately because equal x values can still leave a tiny nonzero D when their mean
    // has been rounded.
    allEqual = allEqual && xs[i] == xs[0];
  }
  const long double D = n * Suu - Su * Su;
  if (D == 0 || allEqual) Refuse(QStringLiteral("CalcLinFit: slope is infinite"));
  // For (1, 3), (2, 5), (3, 7) the means are 2 and 5, Suu = 2, Suv = 4 and D = 6, so the slope is
  // 12 / 6 = 2 and the offset 0 - 2 * 2 + 5 = 1.
  const long double kk = (n * Suv - Sv * Su) / D;
  // The quality from the offset about the means: the offset at the origin carries the rounding
  // of the data's distance from it.
  const long double dc = (Suu * Sv - Suv * Su) / D, dd = dc - kk * mx + my;
  k = static_cast<double>(kk);
  d = static_cast<double>(dd);
  FitQual = static_cast<double>(Quality(Sv * dc + Suv * kk, Svv, Sv, n));
  // The offset goes first, unlike in the parameter list: the model is stored with its constant
  // term leading.
  StoreModel(rmLinear, {d, k}, FitQual);
}

void TCurveFit::CalcParabolFit(double &k0, double &k1, double &k2, double &FitQual) {
  k0 = k1 = k2 = FitQual = 0;
  if (FNumData < 3) Refuse(QStringLiteral("CalcParabolFit: not enough data points"));
  const TDoubleArray xs = Column(1), ys = Column(2);
  const long double mx = FSums.sumx / FNumData, my = FSums.sumy / FNumData;
  std::vector<long double> u(FNumData), v(FNumData);
  for (int i = 0; i < FNumData; ++i) u[i] = xs[i] - mx, v[i] = ys[i] - my;
  // Without substitution a degenerate set of x is not refused: in exact arithmetic two distinct x
  // values give a straight line and equal ones a constant.
  const TParabola c = FitParabola(u, v, false);
  k2 = static_cast<double>(c.c2);
  // Multiplies out the shift by the means. For y = x^2 at x = 1, 2, 3 the centred fit has c2 = 1,
  // c1 = 4, c0 = -2/3 with means 2 and 14/3, so k1 = 4 - 4 = 0 and k0 = 4 - 2/3 - 8 + 14/3 = 0.
  k1 = static_cast<double>(c.c1 - 2 * c.c2 * mx);
  k0 = static_cast<double>(c.c2 * mx * mx + c.c0 - c.c1 * mx + my);
  FitQual = static_cast<double>(c.FitQual);
  StoreModel(rmParabolic, {k0, k1, k2}, FitQual);
}

void TCurveFit::CalcGaussFit(double &k0, double &k1, double &k2, double &FitQual) {
  k0 = k1 = k2 = FitQual = 0;
  if (FNumData <= 2) Refuse(QStringLiteral("CalcGaussFit: not enough data points"));
  if (FErrIndic & eiYNotPositive)
    Refuse(QStringLiteral("CalcGaussFit: y values must not be negative"));
  const TDoubleArray xs = Column(1), ys = Column(2);
  const long double mx = FSums.sumx / FNumData;
  std::vector<long double> u(FNumData), v(FNumData);
  // The logarithm turns the bell curve into a parabola, so the least squares and the quality refer
  // to ln y. Just x is centred here.
  for (int i = 0; i < FNumData; ++i) u[i] = xs[i] - mx, v[i] = std::log((long double)ys[i]);
  const TParabola c = FitParabola(u, v, true);
  FitQual = static_cast<double>(c.FitQual);
  // Completing the square gives y = k0 * exp(-(x - k1)^2 / k2). With c0 = 0, c1 = 2, c2 = -1 the
  // height is exp(1), the centre mx + 1 and k2 = 1. A positive c2 makes k2 negative, a curve that
  // opens upwards.
  if (c.c2 != 0) {
    k0 = static_cast<double>(std::exp(c.c0 - c.c1 * c.c1 / (4 * c.c2)));
    k1 = static_cast<double>(mx - c.c1 / (2 * c.c2));
    k2 = static_cast<double>(-1 / c.c2);
  } else {
    // With no curvature there is no centre to compute, so k0 and k1 stay 0 and -kSubst takes the
    // place of the infinite k2.
    k2 = -kSubst;
  }
  StoreModel(rmGaussian, {k0, k1, k2}, FitQual);
}

// The line v = k0 + k1 u of the transformed pairs from sums of their deviations from the means,
// in two passes. All transformed x equal leave no slope; the sums carry rounding, so "equal" is
// relative.
TCurveFit::TLineFit TCurveFit::FitLinearised(const char *fit,
                                             std::initializer_list<TDomainCheck> checks,
                                             TTransform U, TTransform V) {
  // The bits collected while the pairs were entered decide whether the transforms are defined, so
  // this must precede the first call of U or V. The checks run in list order, and the first match
  // supplies the message.
  if (FNumData <= 2) Refuse(Msg(fit, "not enough data points"));
  for (const TDomainCheck &check : checks)
    if (FErrIndic & check.bits) Refuse(Msg(fit, check.text));
  const double *x = FData->Mat[0].data(), *y = FData->Mat[1].data();
  const long double n = FNumData;
  long double su = 0, sv = 0, raw = 0;
  for (int i = 0; i < FNumData; ++i) {
    const long double u = U(x[i]);
    su += u, sv += V(y[i]), raw += u * u;
  }
  const long double mu = su / n, mv = sv / n;
  long double du = 0, dv = 0, suu = 0, svv = 0, suv = 0;
  for (int i = 0; i < FNumData; ++i) {
    const long double a = U(x[i]) - mu, b = V(y[i]) - mv;
    du += a, dv += b, suu += a * a, svv += b * b, suv += a * b;
  }
  // In exact arithmetic du and dv would be 0; what is left of them is the rounding of the means,
  // and this takes its effect out of the sums.
  suu -= du * du / n, svv -= dv * dv / n, suv -= du * dv / n;
  // The limit scales with the sum of squares: three values near 1e6 give about 3e12 and a limit
  // near 0.003. The negated form refuses NaN too.
  if (!(suu > 1e-15L * raw)) Refuse(Msg(fit, "slope is infinite"));
  TLineFit r;
  r.k1 = suv / suu;
  // Carries the intercept from the means back to the origin, including the small remainders of the
  // means.
  r.k0 = mv + dv / n - r.k1 * (mu + du / n);
  // The squared correlation of the transformed values, or 1 when these are constant.
  r.FitQual = svv == 0 ? 1.0L : r.k1 * suv / svv;
  return r;
}

namespace {

constexpr const char *kYNotZero = "y values must not be zero";
constexpr const char *kXNotZero = "x values must not be zero";
constexpr const char *kYNotNeg = "y values must not be negative or zero";
constexpr const char *kXNotNeg = "x values must not be negative or zero";

}  // namespace

// The two-parameter models that are straight lines on transformed scales; rmPower and rmExpo
// fit ln y, and an intercept whose exp() underflows cannot be fitted (the model stays).
void TCurveFit::FitTransformedLine(TRegModel model, double &k0, double &k1, double &FitQual) {
  k0 = k1 = FitQual = 0;
  const char *fit = "";
  // Each transform converts to long double before it computes, so the sums do not start from
  // values rounded to double.
  const TTransform same = [](double v) -> long double { return v; };
  const TTransform reci = [](double v) { return 1 / static_cast<long double>(v); };
  const TTransform ln = [](double v) { return std::log(static_cast<long double>(v)); };
  TLineFit r;
  switch (model) {
    case rmReciLin:
      fit = "CalcReciLinFit";
      r = FitLinearised(fit, {{eiYZero, kYNotZero}}, same, reci);
      break;
    case rmHyperbolic:
      fit = "CalcHyperbolFit";
      r = FitLinearised(fit, {{eiXZero, kXNotZero}}, reci, same);
      break;
    case rmReciHyperbolic:
      fit = "CalcReciHyperbolFit";
      r = FitLinearised(fit, {{eiYZero, kYNotZero}, {eiXZero, kXNotZero}}, reci, reci);
      break;
    case rmLog:
      fit = "CalcLogFit";
      r = FitLinearised(fit, {{eiXNotPositive, kXNotNeg}}, ln, same);
      break;
    case rmReciLog:
      fit = "CalcReciLogFit";
      // Both y bits are combined because this fit turns down negative y as well, although 1/y
      // would exist there.
      r = FitLinearised(fit, {{eiYZero | eiYNotPositive, kYNotNeg}, {eiXNotPositive, kXNotNeg}}, ln,
                        reci);
      break;
    case rmPower:
      fit = "CalcPowerFit";
      r = FitLinearised(fit, {{eiYNotPositive, kYNotNeg}, {eiXNotPositive, kXNotNeg}}, ln, ln);
      break;
    // Serves rmExpo, the one model the callers below pass that has no case of its own.
    default:
      fit = "CalcExponentialFit";
      r = FitLinearised(fit, {{eiYNotPositive, kYNotNeg}, {eiXNotPositive, kXNotNeg}}, same, ln);
      break;
  }
  if (model == rmPower || model == rmExpo) {
    // Thrown directly, not through Refuse, so FRegMod keeps its value. The outputs are still 0.
    if (r.k0 < kLogLimit) throw EQKTMath2Error(Msg(fit, "cannot fit function"));
    // The fitted intercept is ln k0, so an intercept of 0.693 becomes a factor of 2. The slope
    // needs no conversion.
    r.k0 = std::exp(r.k0);
  }
  k0 = static_cast<double>(r.k0);
  k1 = static_cast<double>(r.k1);
  FitQual = static_cast<double>(r.FitQual);
  StoreModel(model, {k0, k1}, FitQual);
}

// Fits 1/y = k0 + k1 * x, so small y values weigh most and the quality refers to 1/y.
void TCurveFit::CalcReciLinFit(double &k0, double &k1, double &FitQual) {
  FitTransformedLine(rmReciLin, k0, k1, FitQual);
}

// Fits y = k0 + k1 / x. Only x is transformed, so the quality refers to y itself.
void TCurveFit::CalcHyperbolFit(double &k0, double &k1, double &FitQual) {
  FitTransformedLine(rmHyperbolic, k0, k1, FitQual);
}

// Fits 1/y = k0 + k1 / x, which is y = x / (k0 * x + k1).
void TCurveFit::CalcReciHyperbolFit(double &k0, double &k1, double &FitQual) {
  FitTransformedLine(rmReciHyperbolic, k0, k1, FitQual);
}

// Fits y = k0 + k1 * ln x, so k0 is the value at x = 1.
void TCurveFit::CalcLogFit(double &k0, double &k1, double &FitQual) {
  FitTransformedLine(rmLog, k0, k1, FitQual);
}

// Fits 1/y = k0 + k1 * ln x.
void TCurveFit::CalcReciLogFit(double &k0, double &k1, double &FitQual) {
  FitTransformedLine(rmReciLog, k0, k1, FitQual);
}

// Fits y = k0 * x^k1 through ln y = ln k0 + k1 * ln x; the least squares therefore weigh relative,
// not absolute, errors of y.
void TCurveFit::CalcPowerFit(double &k0, double &k1, double &FitQual) {
  FitTransformedLine(rmPower, k0, k1, FitQual);
}

// Fits y = k0 * exp(k1 * x), with k1 the rate itself and not its exponential as in CalcHoerlFit.
void TCurveFit::CalcExponentialFit(double &k0, double &k1, double &FitQual) {
  FitTransformedLine(rmExpo, k0, k1, FitQual);
}

void TCurveFit::CalcHoerlFit(double &k0, double &k1, double &k2, double &FitQual) {
  k0 = k1 = k2 = FitQual = 0;
  if (FNumData <= 2) Refuse(QStringLiteral("CalcHoerlFit: not enough data points"));
  if (FErrIndic & eiYNotPositive) Refuse(Msg("CalcHoerlFit", kYNotNeg));
  if (FErrIndic & eiXNotPositive) Refuse(Msg("CalcHoerlFit", kXNotNeg));
  // ln y = a + b' x + c ln x on x, ln x and ln y taken about their means: raw power sums of x
  // far from the origin or of y far from 1 (whose logarithms share a large offset) would cancel
  // the digits the fit is made of.
  const double *x = FData->Mat[0].data(), *y = FData->Mat[1].data();
  const long double n = FNumData;
  long double mx = 0, ml = 0, mv = 0;
  for (int i = 0; i < FNumData; ++i)
    mx += x[i], ml += std::log((long double)x[i]), mv += std::log((long double)y[i]);
  mx /= n, ml /= n, mv /= n;
  long double d1 = 0, d2 = 0, dv = 0, s11 = 0, s12 = 0, s22 = 0, s1v = 0, s2v = 0, svv = 0;
  for (int i = 0; i < FNumData; ++i) {
    const long double u1 = x[i] - mx, u2 = std::log((long double)x[i]) - ml,
                      v = std::log((long double)y[i]) - mv;
    d1 += u1, d2 += u2, dv += v;
    s11 += u1 * u1, s12 += u1 * u2, s22 += u2 * u2, s1v += u1 * v, s2v += u2 * v, svv += v * v;
  }
  // Removes what the rounded means left behind, as FitLinearised does, here for two regressors.
  s11 -= d1 * d1 / n, s12 -= d1 * d2 / n, s22 -= d2 * d2 / n;
  s1v -= d1 * dv / n, s2v -= d2 * dv / n, svv -= dv * dv / n;
  // Solves the two normal equations for c by determinants and then puts c into the first one to
  // get b. The determinant is zero when x and ln x do not vary independently.
  const long double c = (s11 * s2v - s12 * s1v) / (s11 * s22 - s12 * s12);
  const long double b = (s1v - s12 * c) / s11;
  const long double a = mv + dv / n - b * (mx + d1 / n) - c * (ml + d2 / n);
  // The negated comparison also catches NaN: with every x equal to 1 the quotient for c is 0/0 and
  // ends here. The earlier model stays, since Refuse is not used.
  if (!(a >= kLogLimit)) throw EQKTMath2Error(QStringLiteral("CalcHoerlFit: cannot fit function"));
  k0 = static_cast<double>(std::exp(a));
  // Stored as a base, so the model reads y = k0 * k1^x * x^k2; a fitted b of ln 2 gives k1 = 2.
  k1 = static_cast<double>(std::exp(b));
  k2 = static_cast<double>(c);
  FitQual = static_cast<double>(svv == 0 ? 1.0L : (b * s1v + c * s2v) / svv);
  StoreModel(rmHoerl, {k0, k1, k2}, FitQual);
}

void TCurveFit::CalcCircleFit(double &r, double &dx, double &dy) {
  r = dx = dy = 0;
  if (FNumData <= 2) Refuse(QStringLiteral("CalcCircleFit: not enough data points"));
  // On coordinates about the means, scaled by one power of two: raw power sums of points far
  // from the origin (map coordinates) would cancel the digits the circle is made of.
  const TSpreadSums m = PairSums(false);
  const double *x = FData->Mat[0].data(), *y = FData->Mat[1].data();
  // The largest distance from the means in either coordinate sets the common scale. Both axes must
  // share it, or the circle would become an ellipse.
  double largest = 0;
  for (int i = 0; i < FNumData; ++i)
    largest = std::max({largest, std::fabs(x[i] - m.MeanX), std::fabs(y[i] - m.MeanY)});
  const int k = MomentScale(largest);
  // Scaling by a power of two changes just the exponent, so within the normal range it adds no
  // rounding.
  const double f = std::ldexp(1.0, -k);
  long double su = 0, sv = 0, suu = 0, svv = 0, suv = 0, bu = 0, bv = 0;
  for (int i = 0; i < FNumData; ++i) {
    const long double u = (x[i] - m.MeanX) * f, v = (y[i] - m.MeanY) * f, q = u * u + v * v;
    su += u, sv += v, suu += u * u, svv += v * v, suv += u * v, bu += u * q, bv += v * q;
  }
  // The least-squares circle u^2 + v^2 = 2 a u + 2 b v + c, the small sums of u and v kept.
  const long double n = FNumData;
  const long double Suu = suu - su * su / n, Svv = svv - sv * sv / n, Suv = suv - su * sv / n;
  const long double q = suu + svv;
  // The halves come from the factor 2 in 2 a u + 2 b v, so solving with Bu and Bv yields the
  // centre directly.
  const long double Bu = (bu - su * q / n) / 2, Bv = (bv - sv * q / n) / 2;
  // Zero when the points lie on one line or coincide, as no finite circle is then determined.
  const long double H = Suu * Svv - Suv * Suv;
  if (H == 0) Refuse(QStringLiteral("CalcCircleFit: radius is infinite"));
  const long double a = (Bu * Svv - Bv * Suv) / H, b = (Bv * Suu - Bu * Suv) / H;
  // Follows from averaging the circle equation over the points. For (1, 0), (-1, 0), (0, 1), (0,
  // -1) at scale 1, a = b = 0 and c = 4 / 4 = 1, so the radius is 1.
  const long double c = (q - 2 * (a * su + b * sv)) / n;
  dx = m.MeanX + std::ldexp(static_cast<double>(a), k);
  dy = m.MeanY + std::ldexp(static_cast<double>(b), k);
  // Since c = r^2 - a^2 - b^2, the centre terms are added back before the root. Lengths are scaled
  // up by 2^k, and the means are added to the centre alone.
  r = std::ldexp(static_cast<double>(std::sqrt(c + a * a + b * b)), k);
  // Stores the centre before the radius, unlike the parameter list. This fit computes no quality,
  // so 0 is recorded.
  StoreModel(rmCircle, {dx, dy, r}, 0);
}
