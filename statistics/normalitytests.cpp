// Kolmogorov-Smirnov, Lilliefors, Shapiro-Wilk and moment tests of normality.
#include "statistics/normalitytests.h"

#include "foundation/calcprogress.h"
#include "foundation/polynomial.h"
#include "foundation/processors.h"
#include "foundation/spreadsums.h"
#include "matrix/vector.h"
#include "matrix/workpool.h"
#include "statistics/continuousdistributions.h"
#include "statistics/persymmetricpower.h"
#include "statistics/testsupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Exact one-sample Kolmogorov-Smirnov critical values, n = 1..20, levels of TSignifLevel.
const double KSTable[20][5] = {
    {0.900, 0.925, 0.950, 0.975, 0.995}, {0.684, 0.726, 0.776, 0.842, 0.929},
    {0.565, 0.597, 0.642, 0.708, 0.828}, {0.494, 0.525, 0.564, 0.624, 0.733},
    {0.446, 0.474, 0.510, 0.565, 0.669}, {0.410, 0.436, 0.470, 0.521, 0.618},
    {0.381, 0.405, 0.438, 0.486, 0.577}, {0.358, 0.381, 0.411, 0.457, 0.543},
    {0.339, 0.360, 0.388, 0.432, 0.514}, {0.322, 0.342, 0.368, 0.410, 0.490},
    {0.307, 0.326, 0.352, 0.391, 0.468}, {0.295, 0.313, 0.338, 0.375, 0.450},
    {0.284, 0.302, 0.325, 0.361, 0.433}, {0.274, 0.292, 0.314, 0.349, 0.418},
    {0.266, 0.283, 0.304, 0.338, 0.404}, {0.258, 0.274, 0.295, 0.328, 0.392},
    {0.250, 0.266, 0.286, 0.318, 0.381}, {0.244, 0.259, 0.278, 0.309, 0.371},
    {0.237, 0.252, 0.272, 0.301, 0.363}, {0.231, 0.246, 0.264, 0.294, 0.356}};
// Quantiles of Kolmogorov's limiting distribution at the levels of TSignifLevel.
const double KSAsymptotic[5] = {1.072749, 1.137947, 1.223848, 1.358099, 1.627624};
const double KSLevels[5] = {0.20, 0.15, 0.10, 0.05, 0.01};

// D of sorted values against the standard normal distribution.
double KSOfSorted(const double *x, int n) {
  double d = 0;
  for (int i = 1; i <= n; ++i) {
    const double f = nDistriIntegral(x[i - 1]);
    d = std::max({d, std::fabs(double(i) / n - f), std::fabs(double(i - 1) / n - f)});
  }
  return d;
}

// Whether the p value of d for n values is the exact one (else the asymptotic formula).
bool ExactKS(int n, double d) {
  const double s = d * d * n;
  return !(s > 7.24 || (s > 3.76 && n >= 100));
}

// The table, or the limiting quantile shifted by the first-order term in n (sqrt(n) D is
// distributed close to K(x + 1/(6 sqrt(n)))): from about 1000 values on its p is within 1e-4 of
// the level (1e-6 near 10^5), so one exact p settles it.
double KSQuantileStart(int n, TSignifLevel alpha) {
  const double sn = std::sqrt(double(n));
  return n <= 20 ? KSTable[n - 1][alpha] : (KSAsymptotic[alpha] - 1 / (6 * sn)) / sn;
}

// Marsaglia, Tsang and Wang: P(D_n < d); NaN when CalcAbort stopped the matrix power.
double KolmogorovCdf(int n, double d) {
  const int k = static_cast<int>(n * d) + 1, m = 2 * k - 1;
  const double h = k - n * d;
  TSquare H(static_cast<size_t>(m) * m, 0.0);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j)
      if (i - j + 1 >= 0) H[i * m + j] = 1;
  for (int i = 0; i < m; ++i) {
    H[i * m] -= std::pow(h, i + 1);
    H[(m - 1) * m + i] -= std::pow(h, m - i);
  }
  if (2 * h - 1 > 0) H[(m - 1) * m] += std::pow(2 * h - 1, m);
  // Every element below the superdiagonal divided by 1, 2, .. (i - j + 1) in turn (a zero stays
  // zero); the elements away from the first column and the last row are 1, so one quotient
  // serves each diagonal.
  std::vector<double> unit(size_t(m) + 1, 1.0);
  for (int g = 1; g <= m; ++g) unit[size_t(g)] = unit[size_t(g) - 1] / g;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j) {
      double &x = H[i * m + j];
      if (j > 0 && i < m - 1)
        x = unit[size_t(i - j + 1)];
      else
        for (int g = 1; g <= i - j + 1 && x != 0; ++g) x /= g;
    }
  int e = 0;
  const TSquare Q = PersymmetricPower(H, m, n, e);
  if (Q.empty()) return std::numeric_limits<double>::quiet_NaN();
  double s = Q[(k - 1) * m + k - 1];
  for (int i = 1; i <= n; ++i) {
    s = s * i / n;
    if (s < 1e-140) {
      s *= 1e140;
      e -= 140;
    }
  }
  return s * std::pow(10.0, e);
}

double Poly(const std::vector<double> &c, double x) {
  return EvalPolynomial(c, static_cast<int>(c.size()) - 1, x);
}

// The normal scores m[1..nn2] of N values, shared by the work pool in runs of ScoreRun (each a
// bisection per score: near a second of one core at 10^5 values); false when CalcAbort stopped
// them. One progress step per score.
bool SWNormalScores(int N, std::vector<double> &m) {
  constexpr int ScoreRun = 512;
  const int nn2 = N / 2, runs = (nn2 + ScoreRun - 1) / ScoreRun;
  TWorkPool pool(runs, [&](int run) {
    const int first = run * ScoreRun + 1, last = std::min(nn2, first + ScoreRun - 1);
    for (int i = first; i <= last; ++i) m[i] = nDistriQuantile((i - 0.375) / (N + 0.25));
    CalcProgressCount.fetch_add(last - first + 1, std::memory_order_relaxed);
  });
  const int cores = UsableProcessorCount();
  return pool.Run(std::min(cores, runs), true);
}

// Coefficients a[1..N/2] of Royston's approximation (a[0] unused); empty when CalcAbort stopped
// them.
std::vector<double> SWCoefficients(int N) {
  const int nn2 = N / 2;
  std::vector<double> a(nn2 + 1, 0.0);
  if (N == 3) {
    a[1] = std::sqrt(0.5);
    return a;
  }
  static const std::vector<double> C1 = {0, 0.221157, -0.147981, -2.07119, 4.434685, -2.706056};
  static const std::vector<double> C2 = {0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633};
  std::vector<double> m(nn2 + 1, 0.0);
  if (!SWNormalScores(N, m)) return {};
  double summ2 = 0;
  for (int i = 1; i <= nn2; ++i) summ2 += m[i] * m[i];
  summ2 *= 2;
  const double ssumm2 = std::sqrt(summ2), rsn = 1 / std::sqrt(double(N));
  const double a1 = Poly(C1, rsn) - m[1] / ssumm2;
  int first;
  double fac;
  if (N > 5) {
    const double a2 = -m[2] / ssumm2 + Poly(C2, rsn);
    fac = std::sqrt((summ2 - 2 * m[1] * m[1] - 2 * m[2] * m[2]) / (1 - 2 * a1 * a1 - 2 * a2 * a2));
    a[2] = a2;
    first = 3;
  } else {
    fac = std::sqrt((summ2 - 2 * m[1] * m[1]) / (1 - 2 * a1 * a1));
    first = 2;
  }
  a[1] = a1;
  for (int i = first; i <= nn2; ++i) a[i] = -m[i] / fac;
  return a;
}

// Signed coefficient of sorted position i (1-based) paired with j = N + 1 - i.
double SignedCoeff(const std::vector<double> &a, int i, int j) {
  return i == j ? 0.0 : (i > j ? 1.0 : -1.0) * a[std::min(i, j)];
}

// Whether the sums about the mean (the k statistics do not depend on the origin, and centring
// keeps them precise) can be tested: -1 for fewer than minCount values, -2 for zero spread, else 0.
int MomentsUsable(const TDeviationSums &p, double minCount) {
  if (p.n < minCount) return -1;
  return p.Variance == 0 ? -2 : 0;
}

// p and the reported z of a normal score: one-sided the upper tail of z as given, else two-sided.
double NormalP(double z, bool OneSided, double &zStatistic) {
  if (OneSided) {
    zStatistic = z;
    return nDistriUpperTail(z);
  }
  zStatistic = std::fabs(z);
  return 2 * nDistriUpperTail(zStatistic);
}

// Royston's normal score z of W, whose upper tail is the p value; false with p set instead for
// three values (the exact arcsine law) and where W lies beyond the range of the approximation.
bool SWNormalScore(double WStat, int NDat, int NCens, double &z, double &p) {
  const int N = NDat + NCens;
  if (N == 3) {
    p = 1.909859317102744 * (std::asin(std::sqrt(WStat)) - 1.047198);
    return false;
  }
  static const std::vector<double> C3 = {0.544, -0.39978, 0.025054, -0.0006714};
  static const std::vector<double> C4 = {1.3822, -0.77857, 0.062767, -0.0020322};
  static const std::vector<double> C5 = {-1.5861, -0.31082, -0.083751, 0.0038915};
  static const std::vector<double> C6 = {-0.4803, -0.082676, 0.0030302};
  double y = std::log(1 - WStat), mu, sigma;
  const double xx = std::log(double(N));
  if (N <= 11) {
    const double gamma = -2.273 + 0.459 * N;
    if (y >= gamma) {
      p = 1e-15;
      return false;
    }
    y = -std::log(gamma - y);
    mu = Poly(C3, N);
    sigma = std::exp(Poly(C4, N));
  } else {
    mu = Poly(C5, xx);
    sigma = std::exp(Poly(C6, xx));
  }
  if (NCens > 0) {
    const double LD = -std::log(double(NCens) / N), bf = 1 + 0.8378 * xx;
    const double z90 = 1.2816 + bf * std::pow(0.164 + 0.533 * std::pow(0.556, xx), LD);
    const double z95 = 1.6449 + bf * std::pow(0.1736 + 0.315 * std::pow(0.622, xx), LD);
    const double z99 = 2.3263 + bf * std::pow(0.256 - 0.00635 * xx, LD);
    const double zfm = (z90 + z95 + z99) / 3;
    const double zsd =
        (1.2816 * (z90 - zfm) + 1.6449 * (z95 - zfm) + 2.3263 * (z99 - zfm)) / 0.56268;
    const double zbar = zfm - 1.7509 * zsd;
    mu += zbar * sigma;
    sigma *= zsd;
  }
  z = (y - mu) / sigma;
  return true;
}

}  // namespace

double PerformKSNormalityTest(TDoubleArray &Data, bool IsSorted) {
  if (!IsSorted) std::sort(Data.begin(), Data.end());
  return KSOfSorted(Data.data(), static_cast<int>(Data.size()));
}

double PerformKSNormalityTestVec(TVector &Data, bool IsSorted) {
  if (!IsSorted) Data.SortElems(true, 0, 0);
  return KSOfSorted(Data.Values(), Data.NrOfElem());
}

double KSNormalityStatistic(TVector &Data, bool IsSorted) {
  if (!IsSorted) Data.SortElems(true, 0, 0);
  double mean, stddev;
  Data.Standardize(mean, stddev);
  return KSOfSorted(Data.Values(), Data.NrOfElem());
}

double KSPValue(int NumData, double KSD) {
  if (std::isnan(KSD)) return KSD;
  if (NumData < 1 || KSD <= 0) return 1;
  // The largest distance there is: the exact tail is 0, the asymptotic one (from 8 values on)
  // keeps its small value.
  if (KSD >= 1 && ExactKS(NumData, 1)) return 0;
  const double n = NumData, s = std::min(KSD, 1.0) * std::min(KSD, 1.0) * n;
  if (!ExactKS(NumData, KSD))
    return std::min(1.0, 2 * std::exp(-(2.000071 + 0.331 / std::sqrt(n) + 1.409 / n) * s));
  return std::clamp(1 - KolmogorovCdf(NumData, KSD), 0.0, 1.0);
}

double KSPValueSteps(int NumData, double KSD) {
  if (std::isnan(KSD) || NumData < 1 || KSD <= 0 || KSD >= 1 || !ExactKS(NumData, KSD)) return 0;
  return PersymmetricPowerSteps(2 * (static_cast<int>(NumData * KSD) + 1) - 1, NumData);
}

double KSQuantileSteps(int NumData, TSignifLevel alpha) {
  return NumData < 1 ? 0 : KSPValueSteps(NumData, KSQuantileStart(NumData, alpha));
}

double KSQuantile(int NumData, TSignifLevel alpha) {
  if (NumData < 1) return std::numeric_limits<double>::quiet_NaN();
  const double a = KSLevels[alpha];
  double x = KSQuantileStart(NumData, alpha);
  double dev = KSPValue(NumData, x) - a;
  double xOld = x, devOld = dev;
  for (int iter = 0; iter < 10000 && !std::isnan(dev); ++iter) {
    if (std::fabs(dev) <= 1e-4) return x;
    double next = x * (1 + dev);
    if (iter > 0 && dev != devOld) {
      const double secant = x - dev * (x - xOld) / (dev - devOld);
      if (secant > 0 && secant < 1) next = secant;
    }
    xOld = x, devOld = dev;
    x = next;
    dev = KSPValue(NumData, x) - a;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

double PerformLillieforsTest(TDoubleArray &Data, bool IsSorted) {
  if (!IsSorted) std::sort(Data.begin(), Data.end());
  double s = testsupport::Deviations(Data.data(), int(Data.size()), Data);
  if (s == 0) s = 1;
  for (double &x : Data) x /= s;
  return KSOfSorted(Data.data(), static_cast<int>(Data.size()));
}

double LillieforsPValue(int NumData, double LFStat) {
  if (NumData <= 5) return -1;
  double d = LFStat, n = NumData;
  if (NumData > 100) {
    d *= std::pow(n / 100, 0.49);
    n = 100;
  }
  const double np = n + 2.78019;
  const double l = -7.01256 * d * d * np + 2.99587 * d * std::sqrt(np) - 0.122119 +
                   0.97498 / std::sqrt(n) + 1.67997 / n;
  return std::exp(std::min(l, 0.0));
}

double LillieforsQuantile(int NumData, double alpha) {
  static const std::vector<double> P1 = {6.32207539843126,   -17.1398870006148, 38.42812675101057,
                                         -45.93241384693391, 7.88697700041829,  29.79317711037858,
                                         -18.48090137098585};
  static const std::vector<double> P2 = {12.940399038404,   -53.458334259532, 186.923866119699,
                                         -410.582178349305, 517.377862566267, -343.581476222384,
                                         92.123451358715};
  const double y = 1 - alpha;
  return 1 / std::sqrt(NumData * Poly(P1, y) + Poly(P2, y));
}

int ShapiroWilkTest(const TDoubleArray &Data, int NCens, double &pW, double &WStat) {
  pW = 1;
  if (WStat >= 0) WStat = 1;
  const int k = static_cast<int>(Data.size()), N = k + NCens;
  if (k < 3) return 1;
  if (!(NCens == 0 || (NCens > 0 && N >= 20))) return 4;
  const std::vector<double> a = SWCoefficients(N);
  if (a.empty()) {
    pW = std::numeric_limits<double>::quiet_NaN();
    return 7;
  }
  if (double(NCens) / N > 0.8) return 5;
  TDoubleArray x = Data;
  std::sort(x.begin(), x.end());
  // Values equal within their rounding have no shape to test; the bound is relative to their
  // size, so that data far from 1 are tested as the same data near 1.
  const double range = x[k - 1] - x[0];
  if (!(range > 1e-15 * std::max({std::fabs(x[0]), std::fabs(x[k - 1]), 1e-300}))) return 6;
  // About the smallest value: far from the origin x / range would carry the rounding of its size.
  const double lo = x[0];
  double sx = 0, sa = -a[1];
  for (int i = 2, j = N - 1; i <= k; ++i, --j) {
    sx += (x[i - 1] - lo) / range;
    sa += SignedCoeff(a, i, j);
  }
  const int code = N > 5000 ? 2 : 0;
  sa /= k;
  sx /= k;
  double ssa = 0, ssx = 0, sax = 0;
  for (int i = 1, j = N; i <= k; ++i, --j) {
    const double asa = SignedCoeff(a, i, j) - sa, xsx = (x[i - 1] - lo) / range - sx;
    ssa += asa * asa;
    ssx += xsx * xsx;
    sax += asa * xsx;
  }
  const double ssassx = std::sqrt(ssa * ssx);
  const double w1 = (ssassx - sax) * (ssassx + sax) / (ssa * ssx);
  WStat = 1 - w1;
  pW = std::clamp(ShapiroWilkPValue(WStat, k, NCens), 0.0, 1.0);
  return code;
}

int ShapiroWilkTestVec(const TVector &Data, int NCens, double &pW, double &WStat) {
  const TDoubleArray values(Data.Values(), Data.Values() + Data.NrOfElem());
  return ShapiroWilkTest(values, NCens, pW, WStat);
}

double ShapiroWilkSteps(int NDat, int NCens) {
  const int N = NDat + NCens;
  return NDat < 3 || N == 3 ? 0 : N / 2;
}

double ShapiroWilkPValue(double WStat, int NDat, int NCens) {
  double z, p;
  return SWNormalScore(WStat, NDat, NCens, z, p) ? nDistriUpperTail(z) : p;
}

double ShapiroWilkIntegral(double WStat, int NDat, int NCens) {
  double z, p;
  return SWNormalScore(WStat, NDat, NCens, z, p) ? nDistriIntegral(z) : 1 - p;
}

TDeviationSums DeviationSums(const TDoubleArray &Data) {
  TDeviationSums p;
  const double mean = ArraySpreadSums(Data.data(), long(Data.size())).MeanX;
  p.n = static_cast<double>(Data.size());
  // Fourth powers of values beyond 1e77 or below 1e-77 would overflow or underflow.
  double largest = 0;
  for (const double v : Data) largest = std::max(largest, std::fabs(v));
  p.Scale = MomentScale(largest);
  const double f = std::ldexp(1.0, -p.Scale), centre = mean * f;
  for (double v : Data) {
    const double d = v * f - centre;
    p.S1 += d;
    p.S2 += d * d;
    p.S3 += d * d * d;
    p.S4 += d * d * d * d;
  }
  p.Variance = p.n < 2 ? 0 : p.S2 / (p.n - 1);
  return p;
}

double CalcAndTestKurtosis(const TDoubleArray &Data, bool OneSided, double &m4, double &Gamma,
                           double &zStatistic) {
  return TestKurtosis(DeviationSums(Data), OneSided, m4, Gamma, zStatistic);
}

double TestKurtosis(const TDeviationSums &p, bool OneSided, double &m4, double &Gamma,
                    double &zStatistic) {
  m4 = Gamma = zStatistic = 0;
  if (const int code = MomentsUsable(p, 20)) return code;
  const double n = p.n, s = std::sqrt(p.Variance);
  m4 = (n * n * (n + 1) * p.S4 - 4 * n * (n + 1) * p.S3 * p.S1 - 3 * n * (n - 1) * p.S2 * p.S2 +
        12 * n * p.S2 * p.S1 * p.S1 - 6 * std::pow(p.S1, 4)) /
       (n * (n - 1) * (n - 2) * (n - 3));
  Gamma = m4 / std::pow(s, 4);
  m4 = std::ldexp(m4, 4 * p.Scale);
  const double x =
      (n - 2) * (n - 3) * Gamma /
      ((n - 1) * (n + 1) *
       std::sqrt(24 * n * (n - 2) * (n - 3) / ((n + 1) * (n + 1) * (n + 3) * (n + 5))));
  const double beta = 6 * (n * n - 5 * n + 2) / ((n + 7) * (n + 9)) *
                      std::sqrt(6 * (n + 3) * (n + 5) / (n * (n - 2) * (n - 3)));
  const double A = 6 + 8 / beta * (2 / beta + std::sqrt(1 + 4 / (beta * beta)));
  const double c = std::cbrt((1 - 2 / A) / (1 + x * std::sqrt(2 / (A - 4))));
  const double B = 2 / (9 * A);
  return NormalP((1 - B - c) / std::sqrt(B), OneSided, zStatistic);
}

double CalcAndTestSkewness(const TDoubleArray &Data, bool OneSided, double &m3, double &Gamma,
                           double &zStatistic) {
  return TestSkewness(DeviationSums(Data), OneSided, m3, Gamma, zStatistic);
}

double TestSkewness(const TDeviationSums &p, bool OneSided, double &m3, double &Gamma,
                    double &zStatistic) {
  m3 = Gamma = zStatistic = 0;
  if (const int code = MomentsUsable(p, 8)) return code;
  const double n = p.n, s = std::sqrt(p.Variance);
  m3 = (n * p.S3 - 3 * p.S2 * p.S1 + 2 * std::pow(p.S1, 3) / n) / ((n - 1) * (n - 2));
  Gamma = m3 / std::pow(s, 3);
  m3 = std::ldexp(m3, 3 * p.Scale);
  const double Y =
      std::sqrt((n + 1) * (n + 3) / (6 * (n - 2))) * (n - 2) * Gamma / std::sqrt(n * (n - 1));
  const double beta2 =
      3 * (n * n + 27 * n - 70) * (n + 1) * (n + 3) / ((n - 2) * (n + 5) * (n + 7) * (n + 9));
  const double W2 = std::sqrt(2 * (beta2 - 1)) - 1;
  const double delta = 1 / std::sqrt(std::log(std::sqrt(W2)));
  const double alpha = std::sqrt(2 / (W2 - 1));
  const double Z = delta * std::log(Y / alpha + std::sqrt((Y / alpha) * (Y / alpha) + 1));
  if (OneSided) {
    zStatistic = Z;
    return nDistriUpperTail(std::fabs(Z));
  }
  return NormalP(Z, false, zStatistic);
}
