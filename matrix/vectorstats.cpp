// Statistics of one range of TVectorOf: sum, moments, means, mode, quartiles and percentiles.
#include "matrix/vectorcore.h"

#include "foundation/combsort.h"
#include "foundation/errors.h"
#include "matrix/checkedarith.h"

#include <algorithm>
#include <cmath>

template <class T>
typename TVectorOf<T>::TElemArray TVectorOf<T>::SortedRange(int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  TElemArray s;
  try {
    s.assign(FVec.begin() + (LowElem - 1), FVec.begin() + HighElem);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTVectorError>(this, MsgNotEnoughMemory);
  }
  if constexpr (std::is_floating_point_v<T>)
    CombSortDoubles(s, true);
  else
    CombSortInts(s, true);
  return s;
}

template <class T>
T TVectorOf<T>::Sum(int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  T s = T(0);
  for (int i = LowElem - 1; i < HighElem; ++i) s = CheckedAdd(s, FVec[i]);
  return s;
}

template <class T>
void TVectorOf<T>::MeanVar(int LowElem, int HighElem, double &Mean, double &Variance) const {
  MakeValidElemRange(LowElem, HighElem);
  const int m = HighElem - LowElem + 1;
  double sx = 0, sxx = 0;
  for (int i = LowElem - 1; i < HighElem; ++i) {
    const double x = FVec[i];
    sx += x;
    sxx += x * x;
  }
  Mean = sx / m;
  Variance = 1;
  if (m >= 2) Variance = std::max((sxx - sx * sx / m) / (m - 1), 0.0);
}

template <class T>
void TVectorOf<T>::SkewKurt(int LowElem, int HighElem, double &Skewness, double &Kurtosis) const {
  Skewness = Kurtosis = 0;
  MakeValidElemRange(LowElem, HighElem);
  const int m = HighElem - LowElem + 1;
  if (m < 4) return;
  double sum = 0;
  for (int i = LowElem - 1; i < HighElem; ++i) sum += FVec[i];
  const double mean = sum / m;
  double s1 = 0, s2 = 0, m3 = 0, m4 = 0;
  for (int i = LowElem - 1; i < HighElem; ++i) {
    const double d = FVec[i] - mean, d2 = d * d;
    s1 += d;
    s2 += d2;
    m3 += d2 * d;
    m4 += d2 * d2;
  }
  const double s = std::sqrt((s2 - s1 * s1 / m) / (m - 1));
  Skewness = m3;
  Kurtosis = m4;
  if (s != 0) {
    Skewness = m3 / m / (s * s * s);
    Kurtosis = m4 / m / (s * s * s * s) - 3;
  }
}

template <class T>
void TVectorOf<T>::SkewKurtSample(int LowElem, int HighElem, double &Skewness,
                                  double &Kurtosis) const {
  SkewKurt(LowElem, HighElem, Skewness, Kurtosis);
  MakeValidElemRange(LowElem, HighElem);
  const double m = HighElem - LowElem + 1;
  if (m <= 3) {
    Skewness = Kurtosis = 0;
    return;
  }
  Kurtosis = (Kurtosis + 3) * m * m * (m + 1) / ((m - 1) * (m - 2) * (m - 3)) -
             3 * (m - 1) * (m - 1) / ((m - 2) * (m - 3));
  Skewness = m * Skewness * m / ((m - 1) * (m - 2));
}

template <class T>
double TVectorOf<T>::GeometricMean(int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  double logs = 0;
  bool zero = false;
  for (int i = LowElem - 1; i < HighElem; ++i) {
    const double x = FVec[i];
    if (x < 0)
      RaiseComponentError<EQKTVectorError>(
          this, QStringLiteral("negative argument passed to GeometricMean"));
    if (x == 0)
      zero = true;
    else
      logs += std::log(x);
  }
  return zero ? 0 : std::exp(logs / (HighElem - LowElem + 1));
}

template <class T>
double TVectorOf<T>::HarmonicMean(int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  double recips = 0;
  for (int i = LowElem - 1; i < HighElem; ++i) {
    const double x = FVec[i];
    if (x <= 0)
      RaiseComponentError<EQKTVectorError>(
          this, QStringLiteral("negative or zero argument passed to HarmonicMean"));
    recips += 1 / x;
  }
  return (HighElem - LowElem + 1) / recips;
}

template <class T>
T TVectorOf<T>::Mode(int LowElem, int HighElem) const {
  const TElemArray s = SortedRange(LowElem, HighElem);
  size_t pos = 0;
  int run = 0, best = 0;
  for (size_t j = 0; j + 1 < s.size(); ++j) {
    run = s[j] == s[j + 1] ? run + 1 : 0;
    if (run > best) best = run, pos = j + 1;
  }
  return s[pos];
}

template <class T>
bool TVectorOf<T>::Quartiles(int LowElem, int HighElem, double &Q1, double &Q2, double &Q3) const {
  Q1 = Q2 = Q3 = 0;
  const TElemArray s = SortedRange(LowElem, HighElem);
  const int m = static_cast<int>(s.size());
  if (m == 1) {
    Q1 = Q2 = Q3 = s[0];
    return true;
  }
  // s is 0-based: s(k) of the rule is s[k - 1].
  auto quartile = [&](double p) -> double {
    const double pos = (m + 1) * p;
    const int k = static_cast<int>(std::trunc(pos));
    if (k == 0) return s[0];
    if (k >= m) return s[m - 1];
    return s[k - 1] + (static_cast<double>(s[k]) - s[k - 1]) * (pos - k);
  };
  Q1 = quartile(0.25);
  Q2 = quartile(0.5);
  Q3 = quartile(0.75);
  return true;
}

template <class T>
double TVectorOf<T>::Percentile(double prob, int LowElem, int HighElem) const {
  if (!(prob >= 0)) prob = 0;
  if (prob > 100) prob = 100;
  const TElemArray s = SortedRange(LowElem, HighElem);
  const int m = static_cast<int>(s.size());
  if (m == 1) return s[0];
  if (prob == 100) return s[m - 1];
  const double pos = prob * (m - 1) / 100;
  const int k = std::min(static_cast<int>(std::trunc(pos)), m - 2);
  return s[k] + (static_cast<double>(s[k + 1]) - s[k]) * (pos - k);
}

template class TVectorOf<double>;
template class TVectorOf<int32_t>;
