// Binomial and hypergeometric distributions.
#include "statistics/discretedistributions.h"

#include "statistics/errors.h"
#include "statistics/specialfunctions.h"

#include <algorithm>
#include <cmath>

namespace {

// Term i of the binomial sum, in logarithms so that large samples do not underflow; an exact
// 0 where a power of 0 enters.
double BinomTerm(int32_t n, double fraction, int32_t k) {
  // The end fractions are handled before the logarithms: log(0) is minus infinity, and multiplied
  // by a zero count it would turn the sum into NaN.
  if (fraction == 0.0) return k == 0 ? 1.0 : 0.0;
  if (fraction == 1.0) return k == n ? 1.0 : 0.0;
  // For n = 4, fraction = 0.5 and k = 2 this is exp(4 ln 0.5 + ln 6) = 6/16 = 0.375.
  return std::exp(k * std::log(fraction) + (n - k) * std::log1p(-fraction) + LnBinomCoeff(n, k));
}

double LnFactorial(int32_t m) {
  return LnGamma(m + 1.0);
}

[[noreturn]] void RaiseHyperGeo(const char *msg) {
  throw EQKTStatisError(QStringLiteral("HyperGeoDistriDensity: ") + QString::fromLatin1(msg));
}

}  // namespace

double BinomDistriDensity(int32_t SampleSize, double FractionA, int32_t k) {
  const int32_t n = std::max(SampleSize, 1);
  return BinomTerm(n, std::clamp(FractionA, 0.0, 1.0), std::clamp(k, 0, n));
}

double BinomDistriIntegral(int32_t SampleSize, double FractionA, int32_t k) {
  const int32_t n = std::max(SampleSize, 1);
  const double fraction = std::clamp(FractionA, 0.0, 1.0);
  // A negative k still sums term 0.
  const int32_t last = std::min(n, std::max(k, 0));
  double sum = 0.0;
  for (int32_t i = 0; i <= last; ++i) sum += BinomTerm(n, fraction, i);
  return sum;
}

double BinomDistriUpperTail(int32_t SampleSize, double FractionA, int32_t k) {
  const int32_t n = std::max(SampleSize, 1);
  const double fraction = std::clamp(FractionA, 0.0, 1.0);
  // Both ends are settled here because the beta parameters k + 1 and n - k below must be positive.
  if (k >= n) return 0.0;
  if (k < 0) return 1.0;
  return IncompleteBetaXY(fraction, 1.0 - fraction, k + 1.0, double(n - k));
}

int32_t BinomDistriQuantile(int32_t SampleSize, double FractionA, double p, double &ActualProb) {
  const int32_t n = std::max(SampleSize, 1);
  const double fraction = std::clamp(FractionA, 0.0, 1.0);
  const double target = std::clamp(p, 0.0, 1.0);
  double sum = 0.0;
  int32_t i = 0;
  // The bound on i is needed as well, since rounding can leave the sum of all terms just below a
  // target of 1; k is then n. For n = 2, fraction = 0.5 and p = 0.7 the sums run 0.25, 0.75, i
  // ends at 2 and k is 1.
  while (sum < target && i <= n) {
    sum += BinomTerm(n, fraction, i);
    ++i;
  }
  const int32_t k = i - 1;
  ActualProb = BinomDistriIntegral(n, fraction, k);
  return k;
}

double HyperGeoDistriDensity(double p, int32_t npop, int32_t nsample, int32_t k) {
  if (p < 0.0 || p > 1.0) RaiseHyperGeo("probability p must be between 0.0 and 1.0");
  if (npop <= 0) RaiseHyperGeo("npop must be greater than 0");
  if (nsample > npop) RaiseHyperGeo("nsample must not be greater than npop");
  if (nsample <= 0) RaiseHyperGeo("nsample must not be less than 1");
  const auto m = static_cast<int32_t>(std::nearbyint(p * npop));
  // With npop = 10, m = 8 and nsample = 5 only 2 objects are failures, so k is at least 3. The
  // test also keeps the factorial arguments below from going negative.
  if (k < 0 || k > m || k > nsample || k < nsample + m - npop) return 0.0;
  // C(m, k) C(npop - m, nsample - k) / C(npop, nsample), summed as logarithms because the
  // factorials themselves would overflow.
  return std::exp(LnFactorial(m) - LnFactorial(k) - LnFactorial(m - k) + LnFactorial(npop - m) -
                  LnFactorial(nsample - k) - LnFactorial(npop - m - nsample + k) -
                  LnFactorial(npop) + LnFactorial(nsample) + LnFactorial(npop - nsample));
}
