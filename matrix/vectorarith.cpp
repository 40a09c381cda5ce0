// Arithmetic, search and ordering of TVectorOf.
#include "matrix/vectorcore.h"

#include "foundation/errors.h"
#include "foundation/random.h"
#include "foundation/spreadsums.h"
#include "matrix/checkedarith.h"
#include "matrix/sortedsearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {
// Does elementwise arithmetic, searches, statistics and reordering on the cells of one vector, for
// real and 32-bit integer elements alike. Element arithmetic goes through the Checked functions,
// while distances are summed in double. Element numbers count from 1, so a cell is reached as
// FVec[i - 1], and searches answer 0 for not found. Members that take a range first pass it
// through MakeValidElemRange or clamp it themselves. The constant here is the starting value for
// the searches for a smallest or largest real.
constexpr double BigDistance = 1.7e308;
}  // namespace

template <class T>
void TVectorOf<T>::CheckSameCount(const TVectorOf *OtherVec) const {
  if (OtherVec->FNElem != FNElem)
    RaiseComponentError<EQKTVectorError>(this, QStringLiteral("vectors have different dimensions"));
}

// A null OtherVec changes nothing and fires no event. OtherVec may be this vector itself, since
// each pair is read before its cell is written: adding a vector to itself doubles it.
template <class T>
template <class Op>
void TVectorOf<T>::CombineWith(const TVectorOf *OtherVec, Op op) {
  if (!OtherVec) return;
  CheckSameCount(OtherVec);
  const T *y = OtherVec->FVec.data();
  for (int i = 0; i < FNElem; ++i) FVec[i] = op(FVec[i], y[i]);
  Changed();
}

template <class T>
void TVectorOf<T>::Add(const TVectorOf *OtherVec) {
  CombineWith(OtherVec, CheckedAdd<T>);
}

template <class T>
void TVectorOf<T>::Subtract(const TVectorOf *OtherVec) {
  CombineWith(OtherVec, CheckedSub<T>);
}

template <class T>
void TVectorOf<T>::SMult(T scalar) {
  for (T &x : FVec) x = CheckedMul(x, scalar);
  Changed();
}

template <class T>
void TVectorOf<T>::AbsVal() {
  for (T &x : FVec) x = CheckedAbs(x);
  Changed();
}

template <class T>
T TVectorOf<T>::DotProduct(const TVectorOf *OtherVec) const {
  if (!OtherVec) return T(0);
  CheckSameCount(OtherVec);
  const T *y = OtherVec->FVec.data();
  T s = T(0);
  for (int i = 0; i < FNElem; ++i) s = CheckedAdd(s, CheckedMul(FVec[i], y[i]));
  return s;
}

template <class T>
double TVectorOf<T>::EuclideanDistance(const TVectorOf *OtherVec) const {
  if (!OtherVec || OtherVec->FNElem != FNElem)
    throw EQKTVectorError(QStringLiteral("EuclideanDistance: dimensions of vectors do not match"));
  const T *y = OtherVec->FVec.data();
  double s = 0;
  for (int i = 0; i < FNElem; ++i) {
    // Both values are widened before subtracting, because the difference of two 32-bit integers
    // may not fit in 32 bits.
    const double d = static_cast<double>(FVec[i]) - static_cast<double>(y[i]);
    s += d * d;
  }
  return std::sqrt(s);
}

template <class T>
double TVectorOf<T>::PearsonCorrCoeff(const TVectorOf *OtherVec) const {
  const int n = FNElem;
  if (!OtherVec || OtherVec->FNElem != n || n < 2) return 0;
  const T *y = OtherVec->FVec.data();
  // The integer forms still refuse a product beyond their range.
  for (int i = 0; i < n; ++i) static_cast<void>(CheckedMul(FVec[i], y[i]));
  return PairSpreadSums([&](auto visit) {
           for (int i = 0; i < n; ++i) visit(double(FVec[i]), double(y[i]));
         })
      .Correlation();
}

template <class T>
int TVectorOf<T>::Find(int LowElem, int HighElem, T value) const {
  MakeValidElemRange(LowElem, HighElem);
  double best = BigDistance;
  int found = 0;
  for (int i = LowElem; i <= HighElem; ++i) {
    const double d = static_cast<double>(CheckedAbs(CheckedSub(FVec[i - 1], value)));
    // The strict comparison keeps the first of equally near elements: looking for 6 in 3, 7, 5
    // gives distances 3, 1, 1 and returns 2. A NaN distance fails the test, so a range holding
    // nothing but NaN returns 0.
    if (d < best) best = d, found = i;
  }
  return found;
}

template <class T>
int TVectorOf<T>::FindExact(int LowElem, int HighElem, T value) const {
  MakeValidElemRange(LowElem, HighElem);
  for (int i = LowElem; i <= HighElem; ++i)
    if (FVec[i - 1] == value) return i;
  return 0;
}

template <class T>
int TVectorOf<T>::FindInSortedVector(bool Ascending, T Value) const {
  return FindNearestInSorted(FVec.data(), FNElem, Ascending, Value);
}

template <class T>
void TVectorOf<T>::MinMax(int LowElem, int HighElem, T &Minimum, T &Maximum) const {
  int minIx, maxIx;
  MinMax(LowElem, HighElem, Minimum, Maximum, minIx, maxIx);
}

// The real form starts from +-1.7e308 and lets an undefined value replace the minimum
// (!(x >= min)); the integer form starts from +-2147483647 and compares strictly both ways.
template <class T>
void TVectorOf<T>::MinMax(int LowElem, int HighElem, T &Minimum, T &Maximum, int &MinIx,
                          int &MaxIx) const {
  MakeValidElemRange(LowElem, HighElem);
  if constexpr (std::is_integral_v<T>) {
    Minimum = std::numeric_limits<T>::max();
    Maximum = -std::numeric_limits<T>::max();
  } else {
    Minimum = BigDistance;
    Maximum = -BigDistance;
  }
  // An index stays 0 when no element gets past its starting value; in an integer vector filled
  // with 2147483647, MinIx stays 0 while MaxIx becomes the first element of the range.
  MinIx = MaxIx = 0;
  for (int i = LowElem; i <= HighElem; ++i) {
    const T x = FVec[i - 1];
    if (std::is_integral_v<T> ? x < Minimum : !(x >= Minimum)) Minimum = x, MinIx = i;
    if (x > Maximum) Maximum = x, MaxIx = i;
  }
}

// For 2, 2, 5, 2, 5 the first loop stops at the 5, v2 takes it, and the rest must equal 2 or 5. A
// constant vector also counts, with v1 equal to v2; fewer than two elements give false and two
// zeros.
template <class T>
bool TVectorOf<T>::IsDichotomous(T &v1, T &v2) const {
  v1 = v2 = T(0);
  if (FNElem < 2) return false;
  v1 = FVec[0];
  int i = 1;
  while (i < FNElem && FVec[i] == v1) ++i;
  v2 = i < FNElem ? FVec[i] : v1;
  for (; i < FNElem; ++i)
    if (FVec[i] != v1 && FVec[i] != v2) return false;
  return true;
}

// A comb sort: elements a gap apart are compared, and the gap shrinks by 1.3 per pass down to 1.
// For ten elements the gaps are 6, 4, 3, 2, 1, and passes with gap 1 repeat until one makes no
// exchange. The bounds 0, 0 mean the whole vector.
template <class T>
void TVectorOf<T>::SortElems(bool Ascending, int RangeFirst, int RangeLast) {
  if (RangeFirst == 0 && RangeLast == 0) RangeFirst = 1, RangeLast = FNElem;
  if (RangeLast < RangeFirst) std::swap(RangeFirst, RangeLast);
  RangeFirst = std::clamp(RangeFirst, 1, FNElem);
  RangeLast = std::clamp(RangeLast, 1, FNElem);
  int gap = RangeLast - RangeFirst;
  if (gap <= 0) return;
  T *x = FVec.data();
  bool exchanged;
  do {
    gap = std::max(static_cast<int>(std::trunc(gap / 1.3)), 1);
    exchanged = false;
    for (int i = RangeFirst; i + gap <= RangeLast; ++i) {
      T &a = x[i - 1], &b = x[i - 1 + gap];
      // The comparison has to be strict: exchanging equal elements would keep the flag set and the
      // loop would not end.
      if (Ascending ? a > b : a < b) {
        std::swap(a, b);
        // Reports each exchange by element numbers, after it is made, so that a listener can
        // repeat it on data kept in step with this vector.
        SortExchanged(i, i + gap);
        exchanged = true;
      }
    }
  } while (gap > 1 || exchanged);
  Changed();
}

template <class T>
void TVectorOf<T>::Mirror() {
  std::reverse(FVec.begin(), FVec.end());
  Changed();
}

template <class T>
void TVectorOf<T>::ShuffleElems() {
  // Walks down from the last cell and exchanges each with one at or below it, so Random(i + 1) has
  // to give an index from 0 to i.
  for (int i = FNElem - 1; i > 0; --i) std::swap(FVec[i], FVec[Random(i + 1)]);
}

// The member templates are defined in a source file, so they must be instantiated here for every
// element type in use; another type would fail to link.
template class TVectorOf<double>;
template class TVectorOf<int32_t>;
