// Vector arithmetic, search and ordering for both vector classes, and where they differ.
#include "matrix/intvector.h"
#include "matrix/vector.h"

#include "foundation/errors.h"
#include "foundation/intoverflow.h"
#include "foundation/random.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

// Holds the tests whose results agree for both classes. Where rounding, undefined values or int
// limits make them differ, a plain TEST names the class it uses.
template <class V>
class VectorArith : public testing::Test {};
using VectorTypes = testing::Types<TVector, TIntVector>;
TYPED_TEST_SUITE(VectorArith, VectorTypes);

TYPED_TEST(VectorArith, AddSubtractScaleAbs) {
  TypeParam a, b;
  SetValues(a, {1, -2, 3});
  SetValues(b, {10, 20, 30});
  TEventLog log;
  log.Watch(a);
  a.Add(&b);
  EXPECT_EQ(ValuesOf(a), (std::vector<double>{11, 18, 33}));
  // Each operation works in place on the result of the one before: the subtraction restores 1, -2,
  // 3 and the scaling gives 3, -6, 9.
  a.Subtract(&b);
  a.SMult(3);
  EXPECT_EQ(ValuesOf(a), (std::vector<double>{3, -6, 9}));
  a.AbsVal();
  EXPECT_EQ(ValuesOf(a), (std::vector<double>{3, 6, 9}));
  EXPECT_EQ(log.events, "CCCC");
  // A null operand leaves the vector alone and fires nothing, and the dot product with it is 0.
  a.Add(nullptr);
  a.Subtract(nullptr);
  EXPECT_EQ(log.events, "CCCC");
  EXPECT_EQ(a.DotProduct(&b), 3 * 10 + 6 * 20 + 9 * 30);
  EXPECT_EQ(a.DotProduct(nullptr), 0);
}

TYPED_TEST(VectorArith, DifferentCountsRaiseBeforeAnyChange) {
  TypeParam a, b;
  a.setObjectName("Vec1");
  SetValues(a, {1, 2, 3});
  SetValues(b, {1, 2, 3, 4});
  TEventLog log;
  log.Watch(a);
  // The message is part of what is tested, so the exception is caught by hand. It carries the
  // object name set above, which the one from EuclideanDistance does not.
  try {
    a.Add(&b);
    FAIL() << "no exception";
  } catch (const EQKTVectorError &e) {
    EXPECT_EQ(e.Message(), "Component \"Vec1\": vectors have different dimensions");
  }
  EXPECT_THROW(a.Subtract(&b), EQKTVectorError);
  EXPECT_THROW(a.DotProduct(&b), EQKTVectorError);
  // The counts are compared before the first element is touched, so a refused call leaves neither
  // half-changed values nor an event.
  EXPECT_EQ(ValuesOf(a), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(log.events, "");
  try {
    a.EuclideanDistance(&b);
    FAIL() << "no exception";
  } catch (const EQKTVectorError &e) {
    EXPECT_EQ(e.Message(), "EuclideanDistance: dimensions of vectors do not match");
  }
  EXPECT_THROW(a.EuclideanDistance(nullptr), EQKTVectorError);
  // The correlation answers 0 for a null or unequal partner, where the distance throws.
  EXPECT_EQ(a.PearsonCorrCoeff(&b), 0.0);
  EXPECT_EQ(a.PearsonCorrCoeff(nullptr), 0.0);
}

TYPED_TEST(VectorArith, DistanceAndCorrelation) {
  TypeParam a, b, c;
  SetValues(a, {0, 0});
  SetValues(b, {3, 4});
  EXPECT_EQ(a.EuclideanDistance(&b), 5.0);
  EXPECT_EQ(b.EuclideanDistance(&b), 0.0);
  SetValues(a, {1, 2, 3});
  SetValues(b, {2, 4, 6});
  SetValues(c, {5, 5, 5});
  EXPECT_DOUBLE_EQ(a.PearsonCorrCoeff(&b), 1.0);
  // A constant vector has no variance to divide by, and the result is defined as 0. The same goes
  // for the single elements at the end.
  EXPECT_EQ(c.PearsonCorrCoeff(&a), 0.0);
  SetValues(b, {3, 1, 2});
  // The deviations from the mean are (-1, 0, 1) and (1, -1, 0). Their products add up to -1, and
  // divided by sqrt(2 * 2) = 2 this gives -0.5.
  EXPECT_DOUBLE_EQ(a.PearsonCorrCoeff(&b), -0.5);
  TypeParam one, other;
  one.SetVal(1, 2);
  other.SetVal(1, 3);
  EXPECT_EQ(one.PearsonCorrCoeff(&other), 0.0);
}

// The field find is the position of the nearest value, findExact that of an equal one; both count
// from 1, with 0 for no hit.
struct SearchCase {
  const char *name;
  std::vector<double> values;
  double value;
  int find, findExact;
};

class VectorSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(VectorSearch, FindAndFindExact) {
  const SearchCase &c = GetParam();
  TVector v;
  v.Resize(static_cast<int>(c.values.size()));
  // The values come from a std::vector, which SetValues does not take, so they are copied straight
  // into the storage.
  std::copy(c.values.begin(), c.values.end(), v.Values());
  EXPECT_EQ(v.Find(0, 0, c.value), c.find);
  EXPECT_EQ(v.FindExact(0, 0, c.value), c.findExact);
}

// For the value 2 the distances are 3, 1, 1, 1 and the first of the smallest wins, giving 2.
// Neither an undefined nor an infinite distance counts as a hit.
INSTANTIATE_TEST_SUITE_P(Cases, VectorSearch,
                         testing::Values(SearchCase{"FirstOfEqualHits", {5, 1, 3, 1}, 1, 2, 2},
                                         SearchCase{
                                             "EqualDistanceEarlierWins", {5, 1, 3, 1}, 2, 2, 0},
                                         SearchCase{"Nearest", {5, 1, 3, 1}, 4.9, 1, 0},
                                         SearchCase{"Undefined", {NAN, NAN}, 1, 0, 0},
                                         SearchCase{"Infinite", {INFINITY}, 1, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TYPED_TEST(VectorArith, FindWithinARange) {
  TypeParam v;
  SetValues(v, {5, 1, 3, 1});
  // The limit 9 is cut to 4. The position returned counts from the start of the vector, not of the
  // range.
  EXPECT_EQ(v.Find(3, 9, 1), 4);
  EXPECT_EQ(v.FindExact(4, 3, 3), 3);
}

TYPED_TEST(VectorArith, FindInSortedVector) {
  TypeParam v;
  SetValues(v, {1, 2, 3, 4});
  EXPECT_EQ(v.FindInSortedVector(true, 3), 3);
  EXPECT_EQ(v.FindInSortedVector(true, 0), 1);
  EXPECT_EQ(v.FindInSortedVector(true, 9), 4);
  SetValues(v, {9, 7, 5, 3, 1});
  EXPECT_EQ(v.FindInSortedVector(false, 7), 2);
  // 3 and 1 are equally far from 2, and the higher index wins. The unsorted Find settles such a
  // tie the other way, for the earlier element.
  EXPECT_EQ(v.FindInSortedVector(false, 2), 5);
  SetValues(v, {6});
  EXPECT_EQ(v.FindInSortedVector(true, 100), 1);
}

TEST(VectorSearch, SortedTieGoesToTheHigherIndex) {
  TVector v;
  SetValues(v, {1, 2, 3, 4});
  EXPECT_EQ(v.FindInSortedVector(true, 2.5), 3);
}

TYPED_TEST(VectorArith, MinMaxReportsFirstOccurrences) {
  TypeParam v;
  SetValues(v, {2, 7, 7, 2});
  typename TypeParam::TElem lo, hi;
  int loIx, hiIx;
  v.MinMax(0, 0, lo, hi, loIx, hiIx);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 7);
  EXPECT_EQ(loIx, 1);
  EXPECT_EQ(hiIx, 2);
  v.MinMax(3, 4, lo, hi, loIx, hiIx);
  EXPECT_EQ(loIx, 4);
  EXPECT_EQ(hiIx, 3);
}

TEST(VectorMinMax, IntegerStartValuesShowAtTheLimits) {
  TIntVector v;
  v.Resize(2);
  // The search for the minimum starts from the largest int and takes smaller values only. Nothing
  // here is smaller, so the index stays 0.
  v.Fill(2147483647);
  int lo, hi, loIx, hiIx;
  v.MinMax(0, 0, lo, hi, loIx, hiIx);
  EXPECT_EQ(loIx, 0);
  EXPECT_EQ(hiIx, 1);
  v.Fill(-2147483647 - 1);
  v.MinMax(0, 0, lo, hi, loIx, hiIx);
  EXPECT_EQ(hiIx, 0);
  // The search for the maximum starts one above the smallest int. With every element below that,
  // the start value itself comes back, and the index 0 tells that it is not an element.
  EXPECT_EQ(hi, -2147483647);
  EXPECT_EQ(lo, -2147483647 - 1);
}

TEST(VectorMinMax, UndefinedValueTakesTheMinimum) {
  TVector v;
  SetValues(v, {3, NAN, 1});
  double lo, hi;
  int loIx, hiIx;
  // The undefined value must not stop the search: the 1 behind it still becomes the minimum, and
  // the maximum stays with the 3 in front.
  v.MinMax(0, 0, lo, hi, loIx, hiIx);
  EXPECT_EQ(loIx, 3);
  EXPECT_EQ(hiIx, 1);
}

struct DichotomyCase {
  const char *name;
  std::vector<double> values;
  bool result;
  double v1, v2;
};

class VectorDichotomy : public testing::TestWithParam<DichotomyCase> {};

TEST_P(VectorDichotomy, IsDichotomous) {
  const DichotomyCase &c = GetParam();
  TIntVector v;
  v.Resize(static_cast<int>(c.values.size()));
  std::copy(c.values.begin(), c.values.end(), v.Values());
  // The -1 shows that both outputs are written in every case, even for a single element, where
  // they become 0.
  int v1 = -1, v2 = -1;
  EXPECT_EQ(v.IsDichotomous(v1, v2), c.result);
  EXPECT_EQ(v1, c.v1);
  EXPECT_EQ(v2, c.v2);
}

// The values are reported in order of appearance. A third value makes the result false but leaves
// the first two in place, and a constant vector counts as dichotomous with both values equal.
INSTANTIATE_TEST_SUITE_P(Cases, VectorDichotomy,
                         testing::Values(DichotomyCase{"TwoValues", {4, 4, 9, 4}, true, 4, 9},
                                         DichotomyCase{"ThreeValues", {4, 9, 5}, false, 4, 9},
                                         DichotomyCase{"OneElement", {4}, false, 0, 0},
                                         DichotomyCase{"Constant", {3, 3}, true, 3, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

TYPED_TEST(VectorArith, SortReportsEveryExchange) {
  TypeParam v;
  SetValues(v, {3, 1, 2});
  std::vector<std::pair<int, int>> exchanges;
  // Positions i and j count from 1. The handler stays attached for the partial sort at the end, so
  // first and last must be 0 there as well.
  v.OnSortExchange = [&](QObject *, uint8_t what, int i, int j, int first, int last) {
    EXPECT_EQ(what, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    exchanges.emplace_back(i, j);
  };
  TEventLog log;
  log.Watch(v);
  v.SortElems(true, 0, 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1, 2, 3}));
  // Gap 1: (3 1 2) -> (1 3 2) -> (1 2 3).
  EXPECT_EQ(exchanges, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
  EXPECT_EQ(log.events, "C");
  // A range that shrinks to one element needs no sorting and fires no event.
  v.SortElems(true, 4, 4);
  EXPECT_EQ(log.events, "C");
  SetValues(v, {1, 5, 2, 9});
  // The reversed limits mean elements 1 to 3; the 9 behind them stays where it is although the
  // order is descending.
  v.SortElems(false, 3, 1);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{5, 2, 1, 9}));
}

TYPED_TEST(VectorArith, SortReplaysOnAnotherArray) {
  TypeParam v;
  v.Resize(200);
  SetRandSeed(3);
  for (int i = 0; i < 200; ++i) v.Values()[i] = static_cast<typename TypeParam::TElem>(Random(50));
  std::vector<double> shadow = ValuesOf(v);
  // Applying the same exchanges to a copy has to reproduce the sorted vector. Parallel data can be
  // kept in step this way only if no move goes unreported.
  v.OnSortExchange = [&](QObject *, uint8_t, int i, int j, int, int) {
    std::swap(shadow[i - 1], shadow[j - 1]);
  };
  v.SortElems(false, 0, 0);
  EXPECT_TRUE(std::is_sorted(shadow.rbegin(), shadow.rend()));
  EXPECT_EQ(shadow, ValuesOf(v));
}

TYPED_TEST(VectorArith, MirrorAndShuffle) {
  TypeParam v;
  SetValues(v, {1, 2, 3, 4, 5});
  TEventLog log;
  log.Watch(v);
  int exchanges = 0;
  v.OnSortExchange = [&](QObject *, uint8_t, int, int, int, int) { ++exchanges; };
  v.Mirror();
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{5, 4, 3, 2, 1}));
  EXPECT_EQ(log.events, "C");
  // Shuffling fires neither a change nor an exchange event, so a listener does not learn of it.
  v.ShuffleElems();
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(exchanges, 0);
  std::vector<double> values = ValuesOf(v);
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST(VectorShuffle, EveryPositionIsReached) {
  // Each value must be able to stay in place or move anywhere.
  TVector v;
  v.Resize(4);
  int seen[4][4] = {};
  SetRandSeed(5);
  for (int round = 0; round < 400; ++round) {
    // Refilling with 0, 1, 2, 3 makes each value name its starting place, so seen[v][i] counts
    // moves from v to i. An even shuffle gives about 400 / 4 = 100 per cell, and the bound of 50
    // leaves room for chance.
    v.FillSerial(0, 1);
    v.ShuffleElems();
    for (int i = 0; i < 4; ++i) ++seen[static_cast<int>(v.Values()[i])][i];
  }
  for (auto &row : seen)
    for (int count : row) EXPECT_GT(count, 50);
}

TEST(VectorCorrelate, RealShiftPairsWithTheEarlierElement) {
  TVector a, b;
  SetValues(a, {1, 2, 3});
  SetValues(b, {1, 1, 1});
  EXPECT_EQ(a.Correlate(&b, 0), 6.0);
  // Element i of a meets element i - 1 of b. As b holds ones, the sum is 2 + 3 = 5, and the shift
  // -1 gives 1 + 2 = 3.
  EXPECT_EQ(a.Correlate(&b, 1), 5.0);
  EXPECT_EQ(a.Correlate(&b, 2), 0.0);
  EXPECT_EQ(a.Correlate(&b, -1), 3.0);
  EXPECT_EQ(a.Correlate(nullptr, 0), 0.0);
  // The smallest int has no positive counterpart, so its sign cannot simply be flipped; the result
  // must be 0.
  EXPECT_EQ(a.Correlate(&b, -2147483647 - 1), 0.0);
}

TEST(VectorCorrelate, IntegerShiftPairsWithTheLaterElement) {
  TIntVector a, b;
  SetValues(a, {1, 2, 3});
  SetValues(b, {1, 1, 1});
  // Here element i of a meets element i + 1 of b, which gives 1 + 2 = 3. The same shift means the
  // opposite direction in the real vector. A shift of 2 still sums the one remaining pair, where
  // the real class returns 0.
  EXPECT_EQ(a.Correlate(&b, 1), 3);
  EXPECT_EQ(a.Correlate(&b, 2), 1);
  EXPECT_EQ(a.Correlate(&b, 0), 6);
  EXPECT_EQ(a.Correlate(&b, -1), 5);
  EXPECT_EQ(a.Correlate(&b, 3), 0);
  EXPECT_EQ(a.Correlate(nullptr, 0), 0);
}

TEST(VectorOverflow, IntegerArithmeticRaises) {
  TIntVector a, b;
  a.SetVal(1, 2147483647);
  b.SetVal(1, 1);
  EXPECT_THROW(a.Add(&b), EIntOverflow);
  // The calls that follow all need this value, so each must raise before it stores a result.
  a.SetVal(1, -2147483647 - 1);
  EXPECT_THROW(a.Subtract(&b), EIntOverflow);
  EXPECT_THROW(a.AbsVal(), EIntOverflow);
  EXPECT_THROW(a.SMult(2), EIntOverflow);
  EXPECT_THROW(a.DotProduct(&a), EIntOverflow);
  // The distance from the smallest int to 1 is 2147483649 and does not fit an int.
  EXPECT_THROW(a.Find(0, 0, 1), EIntOverflow);
  EXPECT_THROW(a.Correlate(&a, 0), EIntOverflow);
  TIntVector s;
  s.Resize(3);
  // The second element is the largest int, so the step to the third one overflows.
  EXPECT_THROW(s.FillSerial(2147483646, 1), EIntOverflow);
  s.Resize(2);
  s.Fill(2000000000);
  EXPECT_THROW(s.Sum(0, 0), EIntOverflow);
  // The length is computed in doubles and does not raise, although the plain sum of the same
  // elements does.
  EXPECT_EQ(s.Leng(), std::sqrt(2.0) * 2000000000.0);
}
