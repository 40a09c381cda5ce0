/*
 * Measures distances between table rows and answers simple questions about vectors, such as
 * monotony, two-valuedness, counts and positions. Both distance routines check their arguments
 * first and only then run the shared summing code, which indexes the table without checks of its
 * own. A table is a list of columns, so a row is read across the outer index. No state is kept
 * between calls.
 */
#include "foundation/openarrays_search.h"

#include "foundation/intoverflow.h"
#include "foundation/openarrays_extents.h"

#include <cmath>

using openarrays::InRange;
using openarrays::InRangeOf;
using openarrays::NrColsOf;
using openarrays::NrRowsOf;

namespace {
// A NaN gives 0, as both comparisons are false.
int Sign(double x) {
  return (x > 0) - (x < 0);
}

// a / b, 0 where both rows are all zero (b = 0).
double SimilarityRatio(double a, double b) {
  return b == 0 ? 0 : a / b;
}

// The checks of the distance routines, the later failing one overriding an earlier one.
int CheckDistanceArgs(const TDouble2DArray &Mat, TDistMode Mode, int obj1, int obj2, int feat1,
                      int feat2) {
  const int nc = NrColsOf(Mat), nr = NrRowsOf(Mat);
  int result = 0;
  // The mode is tested by its ordinal, so the order of the enumerators matters here.
  if (Mode < dmJaccard || Mode > dmDice) result = -1;
  if (!InRange(obj1, nr) || !InRange(obj2, nr)) result = -2;
  if (!InRange(feat1, nc) || !InRange(feat2, nc)) result = -3;
  if (feat2 < feat1) result = -4;
  return result;
}

// The measure between two rows (arguments checked). Only the sums the measure needs, so that
// distance matrices of many objects stay fast.
double Distance(const TDouble2DArray &Mat, TDistMode Mode, int obj1, int obj2, int feat1,
                int feat2) {
  auto sum = [&](auto term) {
    double s = 0;
    for (int f = feat1; f <= feat2; ++f) s += term(Mat[f][obj1], Mat[f][obj2]);
    return s;
  };
  double sxy = 0, sxx = 0, syy = 0;
  auto products = [&] {
    for (int f = feat1; f <= feat2; ++f) {
      const double x = Mat[f][obj1], y = Mat[f][obj2];
      sxy += x * y;
      sxx += x * x;
      syy += y * y;
    }
  };
  switch (Mode) {
    case dmJaccard:
      products();
      // Rows 1,1,0 and 1,0,1 give sxy = 1 and sxx = syy = 2, so 1/(2+2-1) = 1/3; Dice gives 2/4.
      // Equal non-zero rows give 1 in both, where the other measures give 0.
      return SimilarityRatio(sxy, sxx + syy - sxy);
    case dmManhattan:
      return sum([](double x, double y) { return std::abs(x - y); });
    case dmEuclid:
      return std::sqrt(sum([](double x, double y) { return (x - y) * (x - y); }));
    case dmEuclidSqr:
      return sum([](double x, double y) { return (x - y) * (x - y); });
    case dmDice:
      products();
      return SimilarityRatio(2 * sxy, sxx + syy);
    default:
      return 0;
  }
}
}  // namespace

int DistanceOfObjects(const TDouble2DArray &Mat, TDistMode Mode, int obj1, int obj2, int feat1,
                      int feat2, double &dist) {
  dist = 0;
  const int result = CheckDistanceArgs(Mat, Mode, obj1, obj2, feat1, feat2);
  if (result == 0) dist = Distance(Mat, Mode, obj1, obj2, feat1, feat2);
  return result;
}

int DistancesToObjects(const TDouble2DArray &Mat, TDistMode Mode, int obj, int FirstObj,
                       int LastObj, int feat1, int feat2, TDoubleArray &dists) {
  dists.clear();
  int result = CheckDistanceArgs(Mat, Mode, obj, FirstObj, feat1, feat2);
  // Checking both end rows covers every row between them.
  if (result == 0) result = CheckDistanceArgs(Mat, Mode, obj, LastObj, feat1, feat2);
  if (result != 0 || LastObj < FirstObj) return result;
  // Rows 4 to 6 give three entries, with row 4 at index 0.
  dists.resize(LastObj - FirstObj + 1);
  for (int j = FirstObj; j <= LastObj; ++j)
    dists[j - FirstObj] = Distance(Mat, Mode, obj, j, feat1, feat2);
  return 0;
}

bool IsMonotone(const TDoubleArray &data) {
  int s = 0;
  for (size_t i = 1; i < data.size(); ++i) {
    // The first non-zero sign fixes the direction, and equal neighbours (d = 0) never break it.
    // 1,2,2,1 fails at its last step, where s = 1 and d = -1.
    const int d = Sign(data[i] - data[i - 1]);
    if (s == 0)
      s = d;
    else if (d == -s)
      return false;
  }
  return true;
}

bool IsStrictlyMonotone(const TDoubleArray &data) {
  if (data.size() < 3) return true;
  // Earlier minus later, here and in the loop, so rising data gives -1; only the agreement of the
  // signs counts.
  const int s = Sign(data[0] - data[1]);
  if (s == 0) return false;
  for (size_t i = 1; i < data.size(); ++i)
    if (Sign(data[i - 1] - data[i]) != s) return false;
  return true;
}

bool IsDichotomousArray(const TDoubleArray &Data, double &LowVal, double &HighVal) {
  LowVal = HighVal = 0;
  if (Data.size() < 2) return false;
  LowVal = HighVal = Data[0];
  bool second = false;
  for (double x : Data) {
    if (x == LowVal || (second && x == HighVal)) continue;
    // A third value ends the search before the exchange below, so the outputs then hold the first
    // two values in order of appearance.
    if (second) return false;
    HighVal = x;
    second = true;
  }
  if (LowVal > HighVal) std::swap(LowVal, HighVal);
  return second;
}

int CountIntsInRange(const TIntArray &Data, int First, int Last, int Low, int High) {
  if (Data.empty()) return -1;
  if (!InRangeOf(First, Data) || !InRangeOf(Last, Data) || Last < First || High < Low) return -2;
  int count = 0;
  for (int i = First; i <= Last; ++i) count += Data[i] >= Low && Data[i] <= High;
  return count;
}

int ListElemPositionsBool(const TBoolArray &Data, bool Value, int MaxCount, int Offset,
                          TIntArray &Positions) {
  if (Data.empty()) return -1;
  // Collected apart, so that Positions keeps its old content when an overflow throws.
  TIntArray found;
  for (size_t i = 0; i < Data.size(); ++i) {
    if (MaxCount >= 1 && static_cast<int>(found.size()) == MaxCount) break;
    if (Data[i] != Value) continue;
    int pos;
    if (__builtin_add_overflow(static_cast<int>(i), Offset, &pos)) throw EIntOverflow();
    found.push_back(pos);
  }
  Positions = std::move(found);
  return static_cast<int>(Positions.size());
}

bool EqualInt2DArrays(const TInt2DArray &Arr1, const TInt2DArray &Arr2) {
  return Arr1 == Arr2;
}
