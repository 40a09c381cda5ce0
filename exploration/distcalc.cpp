// Tail probabilities, critical values and sampled curves of the distribution calculator.
#include "exploration/distcalc.h"

#include "foundation/formatting.h"
#include "statistics/continuousdistributions.h"
#include "statistics/discretedistributions.h"

#include <algorithm>
#include <cmath>

namespace {

// Computes the two halves of the calculator from one set of arguments. ProbabilityHalf and
// CriticalHalf first check the arguments and return a default half with Valid false when the check
// fails; otherwise they fill in their values and add the curve that Sample draws. Four small
// dispatchers choose the routine for a continuous distribution. Their default branch is F, so the
// binomial must be branched off before they are called. DistTableRows and NearestTableRow work
// afterwards on the sampled points alone.
double Density(TDistKind Kind, const TDistArgs &a, double x) {
  switch (Kind) {
    case dkNormal:
      return nDistriDensity(x);
    case dkChi2:
      return Chi2DistriDensity(x, a.Df1);
    case dkStudentT:
      return tDistriDensity(x, a.Df1);
    default:
      return FDistriDensity(x, a.Df1, a.Df2);
  }
}

double Cumulative(TDistKind Kind, const TDistArgs &a, double x) {
  switch (Kind) {
    case dkNormal:
      return nDistriIntegral(x);
    case dkChi2:
      return Chi2DistriIntegral(x, a.Df1);
    case dkStudentT:
      return tDistriIntegral(x, a.Df1);
    default:
      return FDistriIntegral(x, a.Df1, a.Df2);
  }
}

// The upper tail beyond x, computed directly (never as 1 - the integral), so that a far tail keeps
// its relative digits.
double UpperTail(TDistKind Kind, const TDistArgs &a, double x) {
  switch (Kind) {
    case dkNormal:
      return nDistriUpperTail(x);
    case dkChi2:
      return Chi2DistriUpperTail(x, a.Df1);
    case dkStudentT:
      return tDistriUpperTail(x, a.Df1);
    default:
      return FDistriUpperTail(x, a.Df1, a.Df2);
  }
}

double Quantile(TDistKind Kind, const TDistArgs &a, double p) {
  switch (Kind) {
    case dkNormal:
      return nDistriQuantile(p);
    case dkChi2:
      return Chi2DistriQuantile(p, a.Df1);
    case dkStudentT:
      return tDistriQuantile(p, a.Df1);
    default:
      return FDistriQuantile(p, a.Df1, a.Df2);
  }
}

// Unlike in the dispatchers above, the default branch here is the binomial. A p of exactly 0 or
// 100 percent is accepted; a sample size of 0 is not.
bool ParamsValid(TDistKind Kind, const TDistArgs &a) {
  switch (Kind) {
    case dkNormal:
      return true;
    case dkChi2:
    case dkStudentT:
      return a.Df1 > 0;
    case dkF:
      return a.Df1 > 0 && a.Df2 > 0;
    default:
      return a.PPercent >= 0 && a.PPercent <= 100 && a.SampleSize > 0 &&
             a.SampleSize <= MaxBinomSampleSize;
  }
}

// Hundredths from round(100 XLow) to round(100 XHigh), thinned to MaxDistPoints.
TDistCurve SampleContinuous(TDistKind Kind, const TDistArgs &a, double XLow, double XHigh) {
  // Chi-square replaces the caller's XHigh: 5 degrees of freedom give 20, 10 give 30.
  if (Kind == dkChi2) XHigh = std::max(20.0, 3.0 * a.Df1);
  // The loop counts whole hundredths, so x comes from one division and no rounding error adds up
  // along the curve.
  long long lo = std::llround(100 * XLow), hi = std::llround(100 * XHigh);
  if (Kind == dkF) lo = std::max(lo, 1LL);
  const long long span = std::max(0LL, hi - lo);
  // Span divided by 20000, rounded up: a span of 20000 keeps stride 1 and gives 20001 points, a
  // span of 20001 needs stride 2.
  const long long stride = std::max(1LL, (span + MaxDistPoints - 2) / (MaxDistPoints - 1));
  TDistCurve c;
  const auto add = [&](long long i) {
    const double x = double(i) / 100;
    c.X.push_back(x);
    c.Density.push_back(Density(Kind, a, x));
    c.Cumul.push_back(Cumulative(Kind, a, x));
    c.Upper.push_back(UpperTail(Kind, a, x));
  };
  long long i = lo;
  // After the loop i - stride is the last point added. From 0 to 20001 with stride 2 that is
  // 20000, so the end point still has to follow. With hi below lo the curve stays empty.
  for (; i <= hi; i += stride) add(i);
  // The high end always ends the curve (the stride need not divide the span).
  if (hi >= lo && i - stride < hi) add(hi);
  return c;
}

// P(i) for i = 0 .. n; beyond MaxDistPoints only the stretch around the mean where the terms
// matter (twelve standard deviations each side).
TDistCurve SampleBinomial(const TDistArgs &a) {
  const int n = a.SampleSize;
  const double p = a.PPercent / 100;
  int lo = 0, hi = n;
  if (n + 1 > MaxDistPoints) {
    // For n = 1000000 and p = 50 % the standard deviation is 500 and the spread 6001, which gives
    // the counts 493999 to 506001. The added 1 keeps the stretch from shrinking to nothing when p
    // is 0 or 100 %.
    const double mean = n * p, spread = 12 * std::sqrt(n * p * (1 - p)) + 1;
    lo = std::clamp(int(std::floor(mean - spread)), 0, n);
    hi = std::clamp(int(std::ceil(mean + spread)), lo, std::min(n, lo + MaxDistPoints - 1));
  }
  TDistCurve c;
  // The running sum starts with the probability of the counts left out below lo, so Cumul still
  // counts from 0.
  double cumul = lo > 0 ? BinomDistriIntegral(n, p, lo - 1) : 0.0;
  for (int i = lo; i <= hi; ++i) {
    const double pi = BinomDistriDensity(n, p, i);
    cumul += pi;
    c.X.push_back(i);
    c.Density.push_back(pi);
    // Rounding in a long sum can carry it slightly above 1.
    c.Cumul.push_back(std::min(cumul, 1.0));
    c.Upper.push_back(BinomDistriUpperTail(n, p, i));
  }
  return c;
}

TDistCurve Sample(TDistKind Kind, const TDistArgs &a, double XLow, double XHigh) {
  return Kind == dkBinomial ? SampleBinomial(a) : SampleContinuous(Kind, a, XLow, XHigh);
}

// The quantile is held within 0..n, so the critical value is a possible count.
int BinomCritical(const TDistArgs &a, double prob) {
  double actual = 0;
  return std::clamp(BinomDistriQuantile(a.SampleSize, a.PPercent / 100, prob, actual), 0,
                    a.SampleSize);
}

}  // namespace

TDistRange PageRange(TDistKind Kind) {
  switch (Kind) {
    case dkNormal:
      return {-5, 5, 0.5};
    case dkChi2:
      return {0, 20, 0.4};
    case dkStudentT:
      return {-8, 8, 0.5};
    default:
      return {0, 10, 0.9};
  }
}

TDistHalf ProbabilityHalf(TDistKind Kind, const TDistArgs &Args, double XLow, double XHigh) {
  TDistHalf h;
  // Chi-square and F have no negative values, so a negative entry leaves the half invalid. A
  // negative binomial entry passes here and becomes 0 below.
  const bool nonNegative = Kind != dkChi2 && Kind != dkF ? true : Args.Value >= 0;
  if (!Args.TextValid || !ParamsValid(Kind, Args) || !nonNegative) return h;
  h.Valid = true;
  if (Kind == dkBinomial) {
    // With n = 15 an entry of 7.5 becomes 8 and one of 40 becomes 15.
    const int k = std::clamp(int(std::lround(Args.Value)), 0, Args.SampleSize);
    h.Upper = k;
    h.Result = BinomDistriUpperTail(Args.SampleSize, Args.PPercent / 100, k);
  } else {
    h.Upper = Args.Value;
    h.Result = UpperTail(Kind, Args, Args.Value);
  }
  h.Curve = Sample(Kind, Args, XLow, XHigh);
  return h;
}

TDistHalf CriticalHalf(TDistKind Kind, const TDistArgs &Args, double XLow, double XHigh) {
  TDistHalf h;
  // Written as a negated range test, so a level that is NaN is refused too.
  if (!Args.TextValid || !ParamsValid(Kind, Args) || !(Args.Alpha > 0 && Args.Alpha < 1)) return h;
  h.Valid = true;
  h.TwoSided = Args.TwoSided;
  // A level of 0.05 gives 0.95 one-sided; two-sided it is split into 0.975 here and 0.025 for the
  // lower value.
  const double upperP = Args.TwoSided ? 1 - Args.Alpha / 2 : 1 - Args.Alpha;
  if (Kind == dkBinomial) {
    h.Upper = BinomCritical(Args, upperP);
    if (h.TwoSided) h.Lower = BinomCritical(Args, Args.Alpha / 2);
  } else {
    h.Upper = Quantile(Kind, Args, upperP);
    // The normal and t distributions are symmetric about 0, so the lower value is the mirrored
    // upper one; chi-square and F need a second quantile.
    if (h.TwoSided)
      h.Lower =
          Kind == dkNormal || Kind == dkStudentT ? -h.Upper : Quantile(Kind, Args, Args.Alpha / 2);
  }
  h.Result = h.Upper;
  h.Curve = Sample(Kind, Args, XLow, XHigh);
  return h;
}

std::vector<TDistTableRow> DistTableRows(const TDistCurve &Curve) {
  std::vector<TDistTableRow> rows;
  for (size_t i = 0; i < Curve.X.size(); ++i) {
    // The negated test also drops a density that is NaN.
    if (!(Curve.Density[i] > 1e-6)) continue;
    // x is a point of the grid in steps of 0.01 (or a count): its four decimals show it whole.
    rows.push_back({Curve.X[i],
                    {strff(Curve.X[i], 1, 4), ReportNumber(Curve.Density[i], 5),
                     ReportNumber(Curve.Cumul[i], 5), ReportNumber(Curve.Upper[i], 5)}});
  }
  return rows;
}

int NearestTableRow(const std::vector<TDistTableRow> &Rows, double Value) {
  int best = -1;
  double bestDist = 0;
  for (size_t i = 0; i < Rows.size(); ++i) {
    const double d = std::fabs(Rows[i].X - Value);
    // The first row is taken without comparing. The strict comparison then keeps the earlier of
    // two equally near rows: for 2.5 between the counts 2 and 3 it is the row of 2.
    if (best < 0 || d < bestDist) best = int(i), bestDist = d;
  }
  return best;
}

QString DistributionName(TDistKind Kind) {
  // Indexed by TDistKind, so the names must stay in the order of that enum.
  static const char *const names[] = {"Normal Distribution", "Chi-Square Distribution",
                                      "t Distribution", "F Distribution", "Binomal Distribution"};
  return QLatin1String(names[Kind]);
}
