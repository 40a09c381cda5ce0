// Statistics of one range of TVectorOf: sum, moments, means, mode, quartiles and percentiles.
#include "matrix/vectorcore.h"

#include "foundation/combsort.h"
#include "foundation/errors.h"
#include "foundation/spreadsums.h"
#include "matrix/checkedarith.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Puts the values of the ascending ranks [rank, rankEnd) (offsets from base) of [lo, hi) in place,
// the others in between: the middle rank first, so that the ranks on either side select within
// their part only; a rank at either end of its part is found by one scan.
template <class It>
void PlaceRanks(It lo, It hi, It base, const int *rank, const int *rankEnd) {
  if (rank == rankEnd) return;
  const int *mid = rank + (rankEnd - rank) / 2;
  const It at = base + *mid;
  if (at == lo)
    std::iter_swap(at, std::min_element(lo, hi));
  else if (at == hi - 1)
    std::iter_swap(at, std::max_element(lo, hi));
  else
    std::nth_element(lo, at, hi);
  PlaceRanks(lo, at, base, rank, mid);
  PlaceRanks(at + 1, hi, base, mid + 1, rankEnd);
}

// The values at some ascending ranks (0-based) of a range, looked up by rank.
template <class T>
class TRankValues {
 public:
  std::vector<int> Ranks;
  std::vector<T> Values;
  T operator[](int rank) const {
    return Values[std::lower_bound(Ranks.begin(), Ranks.end(), rank) - Ranks.begin()];
  }
};

// Ranges at least this long are bracketed from a sample instead of copied for selection.
constexpr size_t BracketedFrom = size_t(1) << 16;
constexpr size_t SampleSize = size_t(1) << 15;
// Sample ranks on either side of a rank's estimate: at least five standard deviations of it.
constexpr ptrdiff_t SampleMargin = 452;

// Values that one read keeps in at most this many brackets.
constexpr int MaxBrackets = 4;
// The kept values are checked against their limit after each block of this many.
constexpr size_t ScanBlock = 4096;

// One read of x[0..n) for brackets [lo[b], hi[b]] (ascending, disjoint): below[b] counts the
// values under bracket b, and the values inside any bracket are copied to kept in their order
// (k of them). False when more than cap are kept or a value is not a number.
template <class T>
bool ScanBrackets(const T *x, size_t n, int nb, const T *lo, const T *hi, size_t *below, T *kept,
                  size_t &k, size_t cap) {
  for (size_t i = 0; i < n; ++i) {
    const T v = x[i];
    if constexpr (std::is_floating_point_v<T>)
      if (v != v) return false;
    bool in = false;
    for (int b = 0; b < nb; ++b) {
      below[b] += v < lo[b];
      in |= v >= lo[b] && v <= hi[b];
    }
    kept[k] = v;
    k += in;
    if (k > cap) return false;
  }
  return true;
}

#if defined(__SSE2__)
// Two values at a time with the counts in registers and the kept values copied without branches.
template <int NB>
bool ScanBracketsSSE2(const double *x, size_t n, const double *lo, const double *hi, size_t *below,
                      double *kept, size_t &k, size_t cap) {
  __m128d l[NB], h[NB];
  __m128i count[NB];
  for (int b = 0; b < NB; ++b)
    l[b] = _mm_set1_pd(lo[b]), h[b] = _mm_set1_pd(hi[b]), count[b] = _mm_setzero_si128();
  __m128d unordered = _mm_setzero_pd();
  const size_t pairs = n & ~size_t(1);
  for (size_t from = 0; from < pairs; from += ScanBlock) {
    const size_t end = std::min(pairs, from + ScanBlock);
    for (size_t i = from; i < end; i += 2) {
      const __m128d v = _mm_loadu_pd(x + i);
      unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(v, v));
      __m128d in = _mm_setzero_pd();
      for (int b = 0; b < NB; ++b) {
        count[b] = _mm_sub_epi64(count[b], _mm_castpd_si128(_mm_cmplt_pd(v, l[b])));
        in = _mm_or_pd(in, _mm_and_pd(_mm_cmpge_pd(v, l[b]), _mm_cmple_pd(v, h[b])));
      }
      const int mask = _mm_movemask_pd(in);
      _mm_storel_pd(kept + k, v);
      k += mask & 1;
      _mm_storeh_pd(kept + k, v);
      k += mask >> 1;
    }
    if (k > cap) return false;
  }
  if (_mm_movemask_pd(unordered) != 0) return false;
  for (int b = 0; b < NB; ++b)
    below[b] += size_t(_mm_cvtsi128_si64(count[b]) +
                       _mm_cvtsi128_si64(_mm_unpackhi_epi64(count[b], count[b])));
  return ScanBrackets(x + pairs, n - pairs, NB, lo, hi, below, kept, k, cap);
}

bool ScanBrackets(const double *x, size_t n, int nb, const double *lo, const double *hi,
                  size_t *below, double *kept, size_t &k, size_t cap) {
  switch (nb) {
    case 1:
      return ScanBracketsSSE2<1>(x, n, lo, hi, below, kept, k, cap);
    case 2:
      return ScanBracketsSSE2<2>(x, n, lo, hi, below, kept, k, cap);
    case 3:
      return ScanBracketsSSE2<3>(x, n, lo, hi, below, kept, k, cap);
    default:
      return ScanBracketsSSE2<4>(x, n, lo, hi, below, kept, k, cap);
  }
}
#endif

// The values of ranks of [x, x + n) from one read: each rank gets a bracket of sample values,
// the values below each bracket are counted and those inside kept, and the rank is selected
// among those kept. False where a bracket misses its rank (a sample unlike the whole), more than
// MaxBrackets are needed, over a quarter of the values would be kept, or a value is not a number.
template <class T>
bool BracketedRanks(const T *x, size_t n, TRankValues<T> &r) {
  std::vector<T> sample(SampleSize);
  const size_t stride = n / SampleSize;
  for (size_t i = 0; i < SampleSize; ++i) sample[i] = x[i * stride + stride / 2];
  if constexpr (std::is_floating_point_v<T>)
    if (std::any_of(sample.begin(), sample.end(), [](T v) { return v != v; })) return false;
  std::sort(sample.begin(), sample.end());
  constexpr T Lowest = std::numeric_limits<T>::has_infinity ? -std::numeric_limits<T>::infinity()
                                                            : std::numeric_limits<T>::lowest();
  constexpr T Highest = std::numeric_limits<T>::has_infinity ? std::numeric_limits<T>::infinity()
                                                             : std::numeric_limits<T>::max();
  T lo[MaxBrackets], hi[MaxBrackets];
  size_t below[MaxBrackets] = {};
  int nb = 0;
  std::vector<int> of;  // the bracket of each rank
  for (const int rank : r.Ranks) {
    const ptrdiff_t at = static_cast<ptrdiff_t>(double(rank) * SampleSize / n);
    const ptrdiff_t first = at - SampleMargin, last = at + SampleMargin + 1;
    const T low = first < 0 ? Lowest : sample[size_t(first)];
    const T high = last >= ptrdiff_t(SampleSize) ? Highest : sample[size_t(last)];
    if (nb == 0 || low > hi[nb - 1]) {
      if (nb == MaxBrackets) return false;
      lo[nb] = low, hi[nb] = high, ++nb;
    } else {
      hi[nb - 1] = std::max(hi[nb - 1], high);
    }
    of.push_back(nb - 1);
  }
  const size_t cap = n / 4;
  const auto kept = std::make_unique_for_overwrite<T[]>(cap + ScanBlock);
  size_t k = 0;
  if (!ScanBrackets(x, n, nb, lo, hi, below, kept.get(), k, cap)) return false;
  std::vector<T> inside;
  std::vector<int> within;
  for (int b = 0; b < nb; ++b) {
    inside.clear();
    std::copy_if(kept.get(), kept.get() + k, std::back_inserter(inside),
                 [&](T v) { return v >= lo[b] && v <= hi[b]; });
    within.clear();
    for (size_t i = 0; i < r.Ranks.size(); ++i) {
      if (of[i] != b) continue;
      const size_t rank = size_t(r.Ranks[i]);
      if (rank < below[b] || rank >= below[b] + inside.size()) return false;
      within.push_back(static_cast<int>(rank - below[b]));
    }
    PlaceRanks(inside.begin(), inside.end(), inside.begin(), within.data(),
               within.data() + within.size());
    for (const int w : within) r.Values.push_back(inside[size_t(w)]);
  }
  return true;
}

// The values of ranks of the n values at x; Select gives them as the selected copy does
// (SelectedRange) where the range is short or bracketing fails.
template <class T, class Select>
TRankValues<T> ValuesAtRanks(const T *x, size_t n, std::vector<int> ranks, Select select) {
  std::sort(ranks.begin(), ranks.end());
  ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  std::erase_if(ranks, [&](int i) { return i < 0 || size_t(i) >= n; });
  TRankValues<T> r{ranks, {}};
  if (n >= BracketedFrom && BracketedRanks(x, n, r)) return r;
  r.Values.clear();
  const std::vector<T> s = select();
  for (const int rank : r.Ranks) r.Values.push_back(s[size_t(rank)]);
  return r;
}

}  // namespace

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
  std::erase_if(Positions, [&](int i) { return i < 0 || i >= static_cast<int>(s.size()); });
  PlaceRanks(s.begin(), s.end(), s.begin(), Positions.data(), Positions.data() + Positions.size());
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
  const TSpreadSums s = SpreadSums([&](auto visit) {
    for (int i = LowElem - 1; i < HighElem; ++i) visit(double(FVec[i]));
  });
  Mean = s.MeanX;
  Variance = s.N >= 2 ? s.VarianceX() : 1.0;
}

template <class T>
void TVectorOf<T>::SkewKurt(int LowElem, int HighElem, double &Skewness, double &Kurtosis) const {
  Skewness = Kurtosis = 0;
  MakeValidElemRange(LowElem, HighElem);
  const int m = HighElem - LowElem + 1;
  if (m < 4) return;
  // Skewness and kurtosis do not depend on the scale: the values are taken times the power of two
  // that brings them near 1 (ordinary data as they are), so that no fourth power overflows or
  // underflows.
  double largest = 0;
  for (int i = LowElem - 1; i < HighElem; ++i)
    largest = std::max(largest, std::fabs(double(FVec[i])));
  const double f = std::ldexp(1.0, -MomentScale(largest));
  double sum = 0;
  for (int i = LowElem - 1; i < HighElem; ++i) sum += FVec[i] * f;
  const double mean = sum / m;
  double s1 = 0, s2 = 0, m3 = 0, m4 = 0;
  for (int i = LowElem - 1; i < HighElem; ++i) {
    const double d = FVec[i] * f - mean, d2 = d * d;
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
  const TRankValues<T> s = ValuesAtRanks(FVec.data() + (LowElem - 1), size_t(m), needed,
                                         [&] { return SelectedRange(LowElem, HighElem, needed); });
  if (m == 1) {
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
  const std::vector<int> needed = {0, k, k + 1, m - 1};
  const TRankValues<T> s = ValuesAtRanks(FVec.data() + (LowElem - 1), size_t(m), needed,
                                         [&] { return SelectedRange(LowElem, HighElem, needed); });
  if (m == 1) return s[0];
  if (prob == 100) return s[m - 1];
  return s[k] + (static_cast<double>(s[k + 1]) - s[k]) * (pos - k);
}

template class TVectorOf<double>;
template class TVectorOf<int32_t>;
