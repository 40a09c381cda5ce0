// Special functions of statistics.
#include "statistics/specialfunctions.h"

#include "statistics/errors.h"

#include <cmath>
#include <limits>

namespace {

// The series and continued fractions run to double precision; the pass limits lie far above
// what convergence needs in the range of arguments the distributions pass.
constexpr double Eps = 1e-15;
constexpr int MaxGammaSeriesTerms = 100000;
constexpr int MaxContFracPasses = 10000;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

constexpr double LnSqrt2Pi = 0.918938533204672741780329736406;

// ln Gamma(z) - ((z - 1/2) ln z - z + ln sqrt(2 pi)), the remainder of Stirling's formula: its
// asymptotic series from 10 on (error below 3e-17), below that the library's log-gamma.
double StirlingRemainder(double z) {
  if (z < 10) {
    int sign;
    return lgamma_r(z, &sign) - ((z - 0.5) * std::log(z) - z + LnSqrt2Pi);
  }
  static constexpr double c[] = {1.0 / 12,   -1.0 / 360,      1.0 / 1260, -1.0 / 1680,
                                 1.0 / 1188, -691.0 / 360360, 1.0 / 156,  -3617.0 / 122400};
  const double r = 1 / z, r2 = r * r;
  double s = 0;
  for (int k = 7; k >= 0; --k) s = s * r2 + c[k];
  return s * r;
}

// ln(1 + t) - t, given t and 1 + t each with its own digits. Near t = 0 without the
// cancellation: with y = t / (2 + t), ln(1 + t) = 2 (y + y^3/3 + y^5/5 + ...) and
// t = 2y + 2y^2 / (1 - y).
double Log1pMinusX(double t, double onePlusT) {
  if (t < -0.5 || t > 1) return std::log(onePlusT) - t;
  const double y = t / (2 + t), y2 = y * y;
  double power = y * y2, sum = 0;
  for (int k = 1; k < 40; ++k, power *= y2) {
    const double term = power / (2 * k + 1);
    sum += term;
    if (std::fabs(term) <= 1e-17 * std::fabs(sum)) break;
  }
  return 2 * (sum - y2 / (1 - y));
}

// ln(x^a e^-x / Gamma(a)). Written around x = a, so that large a loses no digits to the
// cancellation of a ln x, x and ln Gamma(a).
double LnGammaPrefactor(double x, double a) {
  return a * Log1pMinusX((x - a) / a, x / a) + 0.5 * std::log(a) - LnSqrt2Pi - StirlingRemainder(a);
}

// ln(x^a y^b / B(a, b)) for x + y = 1, written around the mean x0 = a / (a + b) for the same
// reason: a ln(x / x0) + b ln(y / y0) is the sum of the two Log1pMinusX terms, because their
// linear parts a (x / x0 - 1) and b (y / y0 - 1) cancel.
double LnBetaPrefactor(double x, double y, double a, double b) {
  const double c = a + b;
  const double lnx = a * Log1pMinusX(std::fma(x, c, -a) / a, x * (c / a));
  const double lny = b * Log1pMinusX(std::fma(y, c, -b) / b, y * (c / b));
  return lnx + lny + 0.5 * std::log(a / c * b) - LnSqrt2Pi + StirlingRemainder(c) -
         StirlingRemainder(a) - StirlingRemainder(b);
}

// e^lnFactor * f, also where e^lnFactor alone would underflow.
double Scaled(double lnFactor, double f) {
  return std::exp(lnFactor + std::log(f));
}

// Sum of x^n / (a (a+1) ... (a+n)) for n = 0, 1, ...
double GammaSeries(double x, double a) {
  double ap = a;
  double term = 1.0 / a;
  double sum = term;
  for (int n = 0; n < MaxGammaSeriesTerms; ++n) {
    ap += 1.0;
    term *= x / ap;
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * Eps) return sum;
  }
  return NaN;
}

// Continued fraction of the upper incomplete gamma, by the renormalised recurrence.
double GammaContFrac(double x, double a) {
  double a0 = 1.0, a1 = x, b0 = 0.0, b1 = 1.0, fac = 1.0;
  double g = 0.0, gold = 0.0;
  for (int n = 1; n <= MaxContFracPasses; ++n) {
    const double an = n - a;
    a0 = (a1 + a0 * an) * fac;
    b0 = (b1 + b0 * an) * fac;
    const double anf = n * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0.0) {
      fac = 1.0 / a1;
      g = b1 * fac;
      if (std::fabs((g - gold) / g) < Eps) return g;
      gold = g;
    }
  }
  return a1 == 0.0 ? 0.0 : NaN;
}

// Continued fraction of the incomplete beta function.
double BetaContFrac(double a, double b, double x) {
  const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
  double am = 1.0, bm = 1.0, az = 1.0;
  double bz = 1.0 - qab * x / qap;
  for (int m = 1; m <= MaxContFracPasses; ++m) {
    const double tem = 2.0 * m;
    double d = m * (b - m) * x / ((qam + tem) * (a + tem));
    const double ap = az + d * am;
    const double bp = bz + d * bm;
    d = -(a + m) * (qab + m) * x / ((qap + tem) * (a + tem));
    const double app = ap + d * az;
    const double bpp = bp + d * bz;
    const double aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1.0;
    if (std::fabs(az - aold) < Eps * std::fabs(az)) return az;
  }
  return NaN;
}

// P(a, x), or Q(a, x) = 1 - P(a, x) when upper: the series gives P below x = a + 1 and the
// continued fraction Q above; the other one is the complement, which is never small there.
double GammaTail(double x, double a, bool upper) {
  if (x <= 0 || a <= 0) return upper ? 1.0 : 0.0;
  if (std::isinf(x)) return upper ? 0.0 : 1.0;
  const double lnPre = LnGammaPrefactor(x, a);
  if (x < a + 1.0) {
    const double p = Scaled(lnPre, GammaSeries(x, a));
    return upper ? 1.0 - p : p;
  }
  const double q = Scaled(lnPre, GammaContFrac(x, a));
  return upper ? q : 1.0 - q;
}

}  // namespace

double LnGamma(double x) {
  if (x <= 0) return 0.0;
  static constexpr double c[6] = {76.18009173,  -86.50532033,  24.01409822,
                                  -1.231739516, 0.00120858003, -0.00000536382};
  double ser = 1.0;
  for (int j = 0; j < 6; ++j) ser += c[j] / (x + j);
  return (x - 0.5) * std::log(x + 4.5) - (x + 4.5) + std::log(2.5066282746310005 * ser);
}

double LnBeta(double z, double w) {
  if (z < 0 || w < 0) return 0.0;
  return LnGamma(z) + LnGamma(w) - LnGamma(z + w);
}

int32_t BinomCoeff(int32_t n, int32_t k) {
  if (n < 0 || k < 0 || k > n) return 0;
  const double v = std::round(std::exp(LnGamma(n + 1.0) - LnGamma(k + 1.0) - LnGamma(n - k + 1.0)));
  return v > 2147483647.0 ? -1 : static_cast<int32_t>(v);
}

double LnBinomCoeff(int32_t n, int32_t k) {
  if (n < 0 || k < 0 || k > n) return -1.0;
  return LnGamma(n + 1.0) - LnGamma(k + 1.0) - LnGamma(n - k + 1.0);
}

double IncompleteGamma(double x, double a) {
  return GammaTail(x, a, false);
}

double IncompleteGammaCompl(double x, double a) {
  return GammaTail(x, a, true);
}

double IncompleteBeta(double x, double a, double b) {
  if (x < 0) return 0.0;
  if (x > 1) return 1.0;
  return IncompleteBetaXY(x, 1.0 - x, a, b);
}

// The continued fraction converges below the mean; above it the complement is never small.
double IncompleteBetaXY(double x, double y, double a, double b) {
  if (x <= 0) return 0.0;
  if (y <= 0) return 1.0;
  const double lnPre = LnBetaPrefactor(x, y, a, b);
  if (x < (a + 1.0) / (a + b + 2.0)) return Scaled(lnPre, BetaContFrac(a, b, x) / a);
  return 1.0 - Scaled(lnPre, BetaContFrac(b, a, y) / b);
}

double Erf(double x) {
  const double p = IncompleteGamma(x * x, 0.5);
  return x < 0 ? -p : p;
}

double ErfApprox(double x) {
  const double t = 1.0 / (1.0 + 0.5 * std::fabs(x));
  const double e =
      t *
      std::exp(
          -x * x - 1.26551223 +
          t * (1.00002368 +
               t * (0.37409196 +
                    t * (0.09678418 +
                         t * (-0.18628806 +
                              t * (0.27886807 + t * (-1.13520398 +
                                                     t * (1.48851587 + t * (-0.82215223 +
                                                                            t * 0.17087277)))))))));
  return x >= 0 ? 1.0 - e : e - 1.0;
}

double FisherTransform(double x) {
  if (x <= -1.0 || x >= 1.0)
    throw EQKTStatisError(QStringLiteral("FisherTransform: argument out of range"));
  return 0.5 * std::log((1.0 + x) / (1.0 - x));
}

double FisherTransformInv(double x) {
  const double e = std::exp(2.0 * x);
  if (std::isinf(e)) return 1.0;
  return (e - 1.0) / (e + 1.0);
}

double CalcFishQ(double m1, double m2, double s1, double s2) {
  double d = s1 * s1 + s2 * s2;
  if (d < 1e-6) d = 1e-6;
  return (m1 - m2) * (m1 - m2) / d;
}
