// Continuous distributions: normal, Student t, chi-square, F and Weibull.
#include "statistics/continuousdistributions.h"

#include "statistics/specialfunctions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Widening multiplies the bracket width by 1.5 per pass: far beyond any double range.
constexpr int MaxWideningPasses = 2000;
// Halving a double bracket until it stops shrinking takes fewer passes than this.
constexpr int MaxBisectionPasses = 2200;

using TCumulative = std::function<double(double)>;

// Bisects [lo, hi] (cdf(lo) <= p <= cdf(hi)) until cdf(mid) hits p or the bracket stops
// shrinking in double precision; NaN when the bracket holds NaN.
double Bisect(const TCumulative &cdf, double p, double lo, double hi) {
  for (int pass = 0; pass < MaxBisectionPasses; ++pass) {
    const double mid = 0.5 * (lo + hi);
    const double f = cdf(mid);
    if (std::isnan(f)) return NaN;
    if (f == p || mid <= lo || mid >= hi) return mid;
    if (f > p)
      hi = mid;
    else
      lo = mid;
  }
  return NaN;
}

// Widens [lo, hi] until it encloses p, remembering the best inner bounds met on the way,
// then bisects.
double BracketSearch(const TCumulative &cdf, double p, double lo, double hi) {
  double savedHigh = 0.0, savedLow = 0.0;
  for (int pass = 0;; ++pass) {
    if (pass == MaxWideningPasses) return NaN;
    const double flo = cdf(lo), fhi = cdf(hi);
    if (std::isnan(flo) || std::isnan(fhi)) return NaN;
    if (flo < p && fhi > p) break;
    if (flo >= p) {
      savedHigh = lo;
      lo -= 0.5 * std::fabs(hi - lo);
    }
    if (fhi <= p) {
      savedLow = hi;
      hi += 0.5 * std::fabs(hi - lo);
    }
  }
  if (savedHigh != 0.0) hi = savedHigh;
  if (savedLow != 0.0) lo = savedLow;
  return Bisect(cdf, p, lo, hi);
}

// P(|T| > |t|) = I_x(df/2, 1/2) with x = df/(df + t^2); x and 1 - x are both formed without a
// subtraction, and an infinite t gives 0. Where x would underflow (a p value survives there only
// for a few degrees of freedom) the sum is its leading term x^a / (a B(a, 1/2)), a = df/2.
double tTwoTails(double t, double df) {
  const double r = t * t / df;
  // Very many degrees of freedom, where the incomplete beta's continued fraction no longer
  // converges: the normal limit with the first-order correction of t (Abramowitz and Stegun
  // 26.7.8), whose error of order 1/df^2 lies below the double's precision there.
  if (df >= 1e8 && r < 1) {
    const double z = std::fabs(t) * (1.0 - 0.25 / df) / std::sqrt(1.0 + 0.5 * r);
    return 2.0 * nDistriUpperTail(z);
  }
  if (r > 1e300 && !std::isinf(t)) {
    const double a = df / 2.0;
    int sign;
    const double lnBeta = lgamma_r(a, &sign) + lgamma_r(0.5, &sign) - lgamma_r(a + 0.5, &sign);
    return std::exp(a * (std::log(df) - 2.0 * std::log(std::fabs(t))) - std::log(a) - lnBeta);
  }
  return IncompleteBetaXY(1.0 / (1.0 + r), 1.0 / (1.0 + 1.0 / r), df / 2.0, 0.5);
}

double tCumulative(double t, double df) {
  const double i = tTwoTails(t, df);
  return t <= 0 ? 0.5 * i : 1.0 - 0.5 * i;
}

}  // namespace

double nDistriDensity(double u) {
  return std::exp(-u * u / 2.0) * 0.3989422804014327;
}

// The lower tail takes the complement directly, which keeps its small values accurate.
double nDistriIntegral(double u) {
  const double x = u * u / 2.0;
  return u <= 0 ? 0.5 * IncompleteGammaCompl(x, 0.5) : 0.5 * (1.0 + IncompleteGamma(x, 0.5));
}

double nDistriUpperTail(double u) {
  return nDistriIntegral(-u);
}

double nDistriQuantile(double p) {
  if (!(p > 0 && p < 1)) return 0.0;
  // The integral near 1 cannot tell close values apart: search the lower tail of 1 - p (exact
  // for p above one half) and mirror it.
  if (p > 0.5) return -nDistriQuantile(1.0 - p);
  const double t = std::sqrt(-2.0 * std::log(p));
  double c = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                     (1.0 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
  if (p < 0.5) c = -c;
  const double w = std::max(std::fabs(c), 0.1);
  return Bisect(nDistriIntegral, p, c - 0.1 * w, c + 0.1 * w);
}

double ConfidenceInterval(double alpha, double StdDev, int32_t NumData) {
  if (NumData <= 0) return 0.0;
  return nDistriQuantile(1.0 - alpha / 2.0) * StdDev / std::sqrt(static_cast<double>(NumData));
}

double tDistriDensity(double t, int32_t df) {
  const double v = df;
  return std::exp(LnGamma((v + 1.0) / 2.0) - std::log(std::sqrt(v * M_PI)) - LnGamma(v / 2.0) -
                  ((v + 1.0) / 2.0) * std::log(1.0 + t * t / v));
}

double tDistriIntegral(double t, int32_t df) {
  return tCumulative(t, df);
}

double tDistriUpperTail(double t, double df) {
  const double i = tTwoTails(t, df);
  return t >= 0 ? 0.5 * i : 1.0 - 0.5 * i;
}

double tDistriQuantile(double p, int32_t df) {
  return tDistriQuantileReal(p, df);
}

double tDistriQuantileReal(double p, double df) {
  if (!(p > 0 && p < 1) || !(df >= 1)) return 0.0;
  const double z = nDistriQuantile(std::max(p, 1.0 - p));
  const double z2 = z * z, z3 = z2 * z, z5 = z3 * z2, z7 = z5 * z2, z9 = z7 * z2;
  const double g1 = (z3 + z) / 4.0;
  const double g2 = (5 * z5 + 16 * z3 + 3 * z) / 96.0;
  const double g3 = (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / 384.0;
  const double g4 = (79 * z9 + 776 * z7 + 1482 * z5 - 1920 * z3 - 945 * z) / 92160.0;
  const double v = df;
  double start = z + g1 / v + g2 / (v * v) + g3 / (v * v * v) + g4 / (v * v * v * v);
  if (p < 0.5) start = -start;
  const double half = 0.1 * std::max(std::fabs(start), 0.1);
  return BracketSearch([df](double t) { return tCumulative(t, df); }, p, start - half,
                       start + half);
}

double Chi2DistriDensity(double chi2, int32_t df) {
  if (chi2 <= 0) return 0.0;
  const double h = df / 2.0;
  return std::exp((h - 1.0) * std::log(chi2) - chi2 / 2.0 - h * std::log(2.0) - LnGamma(h));
}

double Chi2DistriIntegral(double chi2, int32_t df) {
  return IncompleteGamma(chi2 / 2.0, df / 2.0);
}

double Chi2DistriUpperTail(double chi2, int32_t df) {
  return IncompleteGammaCompl(chi2 / 2.0, df / 2.0);
}

double Chi2DistriQuantile(double p, int32_t df) {
  if (!(p > 0 && p < 1) || df < 1) return 0.0;
  const double z = nDistriQuantile(p);
  const double h = 2.0 / (9.0 * df);
  const double r = z * std::sqrt(h) + 1.0 - h;
  const double s = std::max(df * r * r * r, 0.0);
  const double half = 0.2 * std::max(std::fabs(s), 0.1);
  return BracketSearch([df](double x) { return Chi2DistriIntegral(x, df); }, p, s - half, s + half);
}

double FDistriDensity(double F, int32_t df1, int32_t df2) {
  if (F <= 0) return 0.0;
  const double a = df1 / 2.0, b = df2 / 2.0;
  return std::exp(LnGamma(a + b) - LnGamma(a) - LnGamma(b) +
                  a * std::log(static_cast<double>(df1) / df2) + (a - 1.0) * std::log(F) -
                  (a + b) * std::log(1.0 + df1 * F / df2));
}

// 1 - I_x(df2/2, df1/2) with x = df2/(df2 + df1 F), taken as I_(1-x)(df1/2, df2/2) so that
// small probabilities at small F keep their digits.
double FDistriIntegral(double F, int32_t df1, int32_t df2) {
  if (F <= 0) return 0.0;
  const double r = df1 * F / df2;
  return IncompleteBetaXY(1.0 / (1.0 + 1.0 / r), 1.0 / (1.0 + r), df1 / 2.0, df2 / 2.0);
}

double FDistriUpperTail(double F, int32_t df1, int32_t df2) {
  if (F <= 0) return 1.0;
  const double r = df1 * F / df2;
  return IncompleteBetaXY(1.0 / (1.0 + r), 1.0 / (1.0 + 1.0 / r), df2 / 2.0, df1 / 2.0);
}

double FDistriQuantile(double p, int32_t df1, int32_t df2) {
  if (!(p > 0 && p < 1) || df1 < 1 || df2 < 1) return 0.0;
  const double z = nDistriQuantile(p);
  const double h = 2.0 / (1.0 / df2 + 1.0 / df1);
  const double lambda = (z * z - 3.0) / 6.0;
  const double w = z * std::sqrt(h + lambda) / h -
                   (1.0 / df1 - 1.0 / df2) * (lambda + 5.0 / 6.0 - 2.0 / (3.0 * h));
  const double start = std::exp(2.0 * w);
  return BracketSearch([df1, df2](double f) { return FDistriIntegral(f, df1, df2); }, p,
                       std::max(0.9 * start, 0.0), 1.1 * start);
}

double WeibullDistriDensity(double x, double beta, double eta) {
  if (x <= 0 || eta <= 0) return 0.0;
  const double xPow = std::exp((beta - 1.0) * std::log(x));
  const double etaPow = std::exp(beta * std::log(eta));
  return beta * xPow / etaPow * std::exp(-std::exp(beta * std::log(x / eta)));
}
