// Durbin-Watson, runs tests, Theil-Sen line, Gini coefficient, AIC and the density estimate.
#include "statistics/serialcorr.h"

#include "foundation/openarrays_search.h"
#include "foundation/openarrays_stats.h"
#include "foundation/selection.h"
#include "foundation/spreadsums.h"
#include "matrix/vector.h"
#include "statistics/continuousdistributions.h"
#include "statistics/durbinwatsontables.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// C(a, b) as a double, exact while it stays below 2^53; 0 for b < 0 or b > a.
double Choose(int a, int b) {
  // RunsDistriIntegral relies on the zero: its terms can ask for b = -1 or for more parts than
  // there are elements.
  if (b < 0 || a < 0 || b > a) return 0;
  b = std::min(b, a - b);
  double c = 1;
  // Multiplying before dividing keeps the steps whole, as c is C(a, i + 1) after step i: C(5, 2)
  // runs through 5 and 20 / 2 = 10.
  for (int i = 0; i < b; ++i) c = c * (a - i) / (i + 1);
  return std::nearbyint(c);
}

double Correction(const double *c, double x) {
  double sum = 0, power = 1;
  // Reads seven coefficients, the constant term first.
  for (int j = 0; j < 7; ++j, power *= x) sum += c[j] * power;
  return sum;
}

int RoundHalfEven(double x) {
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(x));
}

// Adds the gaps |x_i - x_(i+step)| (1-based) walking from j - step while |x_i - x_j| < W; only
// pairs of real data points count, so the walk starts inside 1..n and stops at the ends.
void AddGaps(const double *x, int n, int j, int step, double W, double &S, int &c) {
  // Starting one step behind j includes the gap on its other side. For x = 1, 2, 4 with W = 3, j =
  // 1 and step 1 the start is clamped to 1, and the gaps 1 and 2 give S = 3, c = 2.
  for (int i = std::clamp(j - step, 1, n); i + step >= 1 && i + step <= n; i += step) {
    if (!(std::fabs(x[i - 1] - x[j - 1]) < W)) break;
    S += std::fabs(x[i - 1] - x[i + step - 1]);
    ++c;
  }
}

// Puts the values of the ranks (0-based) where a full ascending sort would put them; the other
// elements end in some order between them. The slopes of 5000 pairs are 1.25e7 values, and a
// selection of four ranks costs a fraction of their sort.
void PlaceOrderStatistics(TDoubleArray &v, std::vector<int> ranks) {
  // In ascending order a selection needs to look only behind the previous rank, since everything
  // before it is already no larger.
  std::sort(ranks.begin(), ranks.end());
  auto from = v.begin();
  for (int r : ranks) {
    const auto at = v.begin() + r;
    // A repeated rank is already in place.
    if (at < from) continue;
    std::nth_element(from, at, v.end());
    from = at + 1;
  }
}

}  // namespace

void DurbinWatsonSums(const double *Residuals, size_t n, double &Differences, double &Squares) {
  // The copy leaves the caller's residuals as they are. Both sums come from the scaled values, so
  // it is their ratio that counts.
  TDoubleArray e(Residuals, Residuals + n);
  ScaleNearOne(e);
  Differences = Squares = 0;
  for (size_t i = 0; i < n; ++i) {
    Squares += e[i] * e[i];
    if (i > 0) Differences += (e[i] - e[i - 1]) * (e[i] - e[i - 1]);
  }
}

double DurbinWatsonTest(const TDoubleArray &Residuals) {
  const size_t n = Residuals.size();
  // Too few residuals give 2, the value that stands for no serial correlation. Residuals 1, -1, 1,
  // -1 give 12 / 4 = 3.
  if (n < 3) return 2.0;
  double num, den;
  DurbinWatsonSums(Residuals.data(), n, num, den);
  return den == 0 ? 0 : num / den;
}

bool DurbinWatsonCrit5pct(int NData, int NParam, double &dLower, double &dUpper) {
  // With NParam at least 1, the last condition makes NData at least 6, so the row NData - 6 below
  // starts at 0.
  if (NData < 5 || NData > 2000 || NParam < 1 || NParam > 20 || NData - NParam < 5) return false;
  const int k = NParam - 1;
  if (NData <= 100) {
    dLower = DurbinWatsonLower[NData - 6][k];
    dUpper = DurbinWatsonUpper[NData - 6][k];
    return true;
  }
  // The large-sample normal approximation with mean 2 and variance 4 / n; the branches below add a
  // correction to it. For n = 400 the root is 0.1.
  const double n = NData, e = 2 + nDistriQuantile(0.05) * std::sqrt(4 / n);
  if (NData <= 200) {
    // The polynomial runs in the distance from the middle of the range, which keeps the powers
    // small; at n = 150 only the constant term remains.
    dLower = e + Correction(DurbinWatsonNear150Lower[k], n - 150);
    dUpper = e + Correction(DurbinWatsonNear150Upper[k], n - 150);
  } else if (NData <= 500) {
    dLower = e + Correction(DurbinWatsonNear350Lower[k], n - 350);
    dUpper = e + Correction(DurbinWatsonNear350Upper[k], n - 350);
  } else {
    const double *c = DurbinWatsonFar[k];
    dLower = e + 1 / (c[0] + c[1] * n);
    dUpper = e + 1 / (c[2] + c[3] * n);
  }
  return true;
}

double RunsDistriIntegral(int N1, int N2, int r) {
  const int m = std::min(N1, N2), M = std::max(N1, N2);
  double sum = 0;
  // Both kinds occur, so there are at least two runs. N elements form v runs in C(N - 1, v - 1)
  // ways. With an odd u one kind has a run more than the other; with an even u either kind can
  // begin, hence the factor 2. For N1 = N2 = 2 and r = 2 this gives 2 / 6.
  for (int u = 2; u <= r; ++u) {
    if (u % 2 == 1) {
      const int v = (u + 1) / 2;
      sum +=
          Choose(m - 1, v - 1) * Choose(M - 1, v - 2) + Choose(m - 1, v - 2) * Choose(M - 1, v - 1);
    } else {
      const int v = u / 2;
      sum += 2 * Choose(m - 1, v - 1) * Choose(M - 1, v - 1);
    }
  }
  return sum / Choose(m + M, m);
}

bool RunsTest(const TBoolArray &Data, double &p) {
  const int N1 = static_cast<int>(std::count(Data.begin(), Data.end(), true));
  const int N0 = static_cast<int>(Data.size()) - N1;
  p = 1;
  // With a single kind of value there is nothing to test, and p stays 1.
  if (N0 == 0 || N1 == 0) return false;
  int r = 1;
  for (size_t i = 1; i < Data.size(); ++i)
    if (Data[i] != Data[i - 1]) ++r;
  if (N0 > 25 || N1 > 25) {
    // The leading 2.0 makes the whole product a double, so large counts do not overflow an int.
    const double h = 2.0 * N0 * N1, N = N0 + N1;
    const double sigma = std::sqrt(h * (h - N) / (N * N * (N - 1)));
    if (sigma == 0) {
      p = 0;
      return true;
    }
    // h / N + 1 is the expected number of runs. For 30 and 30 it is 31 with sigma about 3.84, so
    // 25 runs give z of about -1.56.
    const double z = (r - h / N - 1) / sigma;
    p = z <= 0 ? nDistriIntegral(z) : nDistriUpperTail(z);
  } else {
    p = RunsDistriIntegral(N1, N0, r);
  }
  return p < 0.05;
}

bool RunsTestSerial(const TDoubleArray &Data, double &p) {
  p = -1;
  double median;
  // Empty data end here as well, because Last is then -1, and p stays -1.
  if (PercentileOfRange(Data, 0, static_cast<int>(Data.size()) - 1, 50, median) != 0) return false;
  TBoolArray above(Data.size());
  // Values equal to the median count as not above it, so constant data form one kind and RunsTest
  // gives false with p = 1.
  for (size_t i = 0; i < Data.size(); ++i) above[i] = Data[i] > median;
  return RunsTest(above, p);
}

int PercentileOfRange(const TDoubleArray &Data, int First, int Last, double Percent,
                      double &Value) {
  const int n = static_cast<int>(Data.size());
  int code = 0;
  // Later checks overwrite earlier codes, so the last failing one is reported. Value is not set on
  // an error.
  if (First < 0 || First >= n || Last < 0 || Last >= n) code = -1;
  if (Percent < 0 || Percent > 100) code = -2;
  if (Last < First) code = -3;
  if (code != 0) return code;
  TDoubleArray copy(Data.begin() + First, Data.begin() + Last + 1);
  const int e = static_cast<int>(copy.size());
  // A 0-based rank: 50 percent of 5 elements is 2.5, rounded to 2, the middle one. 100 percent
  // would give e, which the min brings back to the last element.
  const int k = std::min(e - 1, RoundHalfEven(Percent * e / 100));
  Value = SelectKthSmallest(copy, k, 0, e - 1);
  return 0;
}

double TheilSenIntercept(const TDoubleArray &DataX, const TDoubleArray &DataY, double slope) {
  TDoubleArray residuals(DataX.size());
  for (size_t i = 0; i < DataX.size(); ++i) residuals[i] = DataY[i] - slope * DataX[i];
  return PercentileVector(50, residuals);
}

int TheilSenEstimator(const TDoubleArray &DataX, const TDoubleArray &DataY, double &slope,
                      double &intercept, double &slopeLL, double &slopeUL, double &iceptLL,
                      double &iceptUL) {
  const int n = static_cast<int>(DataX.size());
  if (n <= 2) return -1;
  if (DataY.size() != DataX.size()) return -2;
  if (!IsMonotone(DataX)) return -3;
  TDoubleArray s;
  // The cast comes before the product, so n * (n - 1) is not computed as an int.
  s.reserve(static_cast<size_t>(n) * (n - 1) / 2);
  for (int j = 0; j < n; ++j)
    for (int k = j + 1; k < n; ++k)
      s.push_back(DataX[k] == DataX[j] ? TheilSenTieSlope
                                       : (DataY[k] - DataY[j]) / (DataX[k] - DataX[j]));
  const int C = static_cast<int>(s.size());
  // The variance of Kendall's S without ties, from which the 95 percent limits follow as 1-based
  // ranks. For n = 10 it is 125 and C is 45, giving ranks 12 and 34.
  const double f = double(n) * (n - 1) * (2 * n + 5) / 18;
  const int upper = std::min(RoundHalfEven((1.96 * std::sqrt(f) + C) / 2 + 1), C);
  const int lower = std::max(RoundHalfEven((C - 1.96 * std::sqrt(f)) / 2), 1);
  // The two middle ranks coincide for an odd C and are averaged for an even one.
  PlaceOrderStatistics(s, {lower - 1, (C - 1) / 2, C / 2, upper - 1});
  const double b = C % 2 == 1 ? s[C / 2] : (s[C / 2 - 1] + s[C / 2]) / 2;
  // A slope or limit that pairs of equal x decide (the tie slope, or the mean of it and a real
  // slope) is no line; the upper limit is the largest of the three.
  if (s[upper - 1] >= TheilSenTieSlope / 2) return -5;
  slope = b;
  intercept = TheilSenIntercept(DataX, DataY, slope);
  slopeLL = s[lower - 1];
  slopeUL = s[upper - 1];
  const double a1 = TheilSenIntercept(DataX, DataY, slopeLL),
               a2 = TheilSenIntercept(DataX, DataY, slopeUL);
  // Which slope limit gives the smaller intercept depends on the sign of the x values.
  iceptLL = std::min(a1, a2);
  iceptUL = std::max(a1, a2);
  // With -4 all outputs are set; the other negative codes leave them untouched.
  return n <= 9 ? -4 : 0;
}

double GiniCoeff(const TDoubleArray &Data) {
  const size_t n = Data.size();
  double total = 0, diffs = 0;
  for (double x : Data) total += x;
  if (n == 0 || total == 0) return 0;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) diffs += std::fabs(Data[i] - Data[j]);
  // The loops count each pair twice, which the 2 makes up for. Data 1, 3 give 4 / (2 * 2 * 4) =
  // 0.25.
  return diffs / (2.0 * n * total);
}

double AkaikeInfoCriterion(int NumData, int NumParams, double SSE) {
  return NumData * std::log(SSE / NumData) + 2.0 * NumParams;
}

int EstimateProbDensity(TVector &SampleData, TVector &Probability, double LowBorder,
                        double HighBorder, double Smoothing, double WindowWidth, int Resolution,
                        int &MinDensIx, int &MaxDensIx, const TOnPercentDoneEvent &OnPercentDone) {
  if (Resolution < 10 || Resolution > 10000) return -1;
  if (Smoothing <= 0) return -2;
  // Sorts the caller's vector itself; AddGaps needs neighbouring values side by side.
  SampleData.SortElems(true, 0, 0);
  const int n = SampleData.NrOfElem();
  const double *x = SampleData.Values();
  const double total = n + Resolution;
  auto report = [&](int count) {
    if (OnPercentDone) OnPercentDone(nullptr, std::min(100, RoundHalfEven(count / total * 100)));
  };
  // A sample without any pair in reach keeps the full window width.
  std::vector<double> b(n, WindowWidth);
  for (int j = 1; j <= n; ++j) {
    double S = 0;
    int c = 0;
    AddGaps(x, n, j, -1, WindowWidth, S, c);
    AddGaps(x, n, j, +1, WindowWidth, S, c);
    // The width is the mean gap nearby. If all gaps are 0, the window is shared among the pairs:
    // width 2 with 4 pairs gives 0.5.
    if (c > 0) b[j - 1] = S != 0 ? S / c : WindowWidth / c;
    report(j);
  }
  // One point more than Resolution, so that both borders are included.
  Probability.Resize(Resolution + 1);
  double *prob = Probability.Values();
  const double norm = 1 / (n * std::sqrt(2 * std::numbers::pi));
  double highest = 0, lowest = 1.7e308;
  MinDensIx = MaxDensIx = 0;
  for (int k = 0; k <= Resolution; ++k) {
    const double at = LowBorder + k * (HighBorder - LowBorder) / Resolution;
    double sum = 0;
    for (int j = 0; j < n; ++j) {
      // A product of 0 would divide by zero below, so Smoothing alone then serves as the width.
      const double h = Smoothing * b[j] != 0 ? Smoothing * b[j] : Smoothing;
      const double u = (at - x[j]) / h;
      sum += std::exp(-0.5 * u * u) / h;
    }
    prob[k] = norm * sum;
    // Positions are 1-based, and the first of equal extremes is kept. MaxDensIx stays 0 if no
    // density is above 0.
    if (prob[k] > highest) highest = prob[k], MaxDensIx = k + 1;
    if (prob[k] < lowest) lowest = prob[k], MinDensIx = k + 1;
    report(n + k + 1);
  }
  // The values were written through the raw pointer, so the vector has to be told about them.
  Probability.SetIsEmpty(false);
  Probability.Changed();
  return 0;
}
