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
typename TVectorOf<T>::TElemArray TVectorOf<T>::SelectedRange(int LowElem, int HighElem,
                                                              std::vector<int> Positions) const {
  MakeValidElemRange(LowElem, HighElem);
  if constexpr (std::is_floating_point_v<T>) {
    // Selection needs an ordering; with a NaN only the sort gives the old order.
    if (std::any_of(FVec.begin() + (LowElem - 1), FVec.begin() + HighElem,
                    [](T x) { return std::isnan(x); }))
      return SortedRange(LowElem, HighElem);
  }
  TElemArray s;
  try {
    s.assign(FVec.begin() + (LowElem - 1), FVec.begin() + HighElem);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTVectorError>(this, MsgNotEnoughMemory);
  }
  std::sort(Positions.begin(), Positions.end());
  Positions.erase(std::unique(Positions.begin(), Positions.end()), Positions.end());
  auto from = s.begin();
  for (const int i : Positions) {
    if (i < 0 || i >= static_cast<int>(s.size()) || s.begin() + i < from) continue;
    std::nth_element(from, s.begin() + i, s.end());
    from = s.begin() + i + 1;
  }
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
  MakeValidElemRange(LowElem, HighElem);
  const int m = HighElem - LowElem + 1;
  if (m < 1) return false;
  // s is 0-based: s(k) of the rule is s[k - 1].
  const double p[3] = {0.25, 0.5, 0.75};
  int k[3];
  std::vector<int> needed;
  for (int q = 0; q < 3; ++q) {
    k[q] = static_cast<int>(std::trunc((m + 1) * p[q]));
    for (int i : {k[q] - 1, k[q]}) needed.push_back(std::clamp(i, 0, m - 1));
  }
  const TElemArray s = SelectedRange(LowElem, HighElem, needed);
  if (s.size() == 1) {
    Q1 = Q2 = Q3 = s[0];
    return true;
  }
  auto quartile = [&](int q) -> double {
    const double pos = (m + 1) * p[q];
    if (k[q] == 0) return s[0];
    if (k[q] >= m) return s[m - 1];
    return s[k[q] - 1] + (static_cast<double>(s[k[q]]) - s[k[q] - 1]) * (pos - k[q]);
  };
  Q1 = quartile(0);
  Q2 = quartile(1);
  Q3 = quartile(2);
  return true;
}

template <class T>
double TVectorOf<T>::Percentile(double prob, int LowElem, int HighElem) const {
  if (!(prob >= 0)) prob = 0;
  if (prob > 100) prob = 100;
  MakeValidElemRange(LowElem, HighElem);
  const int m = HighElem - LowElem + 1;
  if (m < 1) return 0;
  const double pos = prob * (m - 1) / 100;
  const int k = std::max(0, std::min(static_cast<int>(std::trunc(pos)), m - 2));
  const TElemArray s = SelectedRange(LowElem, HighElem, {0, k, k + 1, m - 1});
  if (m == 1) return s[0];
  if (prob == 100) return s[m - 1];
  return s[k] + (static_cast<double>(s[k + 1]) - s[k]) * (pos - k);
}

template class TVectorOf<double>;
template class TVectorOf<int32_t>;
