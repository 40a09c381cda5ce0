// TVector and TIntVector core: size, access, events, fills and copies (one typed suite for both).
#include "matrix/vector.h"
#include "matrix/intvector.h"

#include "foundation/errors.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

// Tests on this fixture run once for the real and once for the integer vector. ValuesOf turns the
// elements into doubles, so one expected list serves both.
template <class V>
class VectorCore : public testing::Test {};
using VectorTypes = testing::Types<TVector, TIntVector>;
TYPED_TEST_SUITE(VectorCore, VectorTypes);

TYPED_TEST(VectorCore, NewVectorHoldsOneZero) {
  TypeParam v;
  TEventLog log;
  log.Watch(v);
  EXPECT_EQ(v.NrOfElem(), 1);
  EXPECT_EQ(v.Elem(1), 0);
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(v.Elem(0), 0);
  EXPECT_EQ(v.Elem(2), 0);
  // Elements count from 1. Reading outside the vector gives 0 and writing there is ignored without
  // an event. The next index is the smallest int, from which not even 1 can be subtracted without
  // overflow.
  v.SetElem(2, 3);
  v.SetElem(-2147483647 - 1, 3);
  EXPECT_EQ(log.events, "");
  EXPECT_TRUE(v.IsEmpty());
  v.SetElem(1, 3);
  EXPECT_EQ(log.events, "C");
  EXPECT_FALSE(v.IsEmpty());
}

TYPED_TEST(VectorCore, ResizeKeepsValuesAndRefusesBelowOne) {
  TypeParam v;
  SetValues(v, {1, 2, 3});
  TEventLog log;
  log.Watch(v);
  EXPECT_FALSE(v.Resize(0));
  EXPECT_FALSE(v.Resize(-5));
  // Asking for the present size succeeds without an event; a real change fires one and keeps the
  // leading values, with zeros behind them when the vector grows.
  EXPECT_TRUE(v.Resize(3));
  EXPECT_EQ(log.events, "");
  EXPECT_TRUE(v.Resize(5));
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1, 2, 3, 0, 0}));
  EXPECT_TRUE(v.Resize(2));
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1, 2}));
  EXPECT_EQ(log.events, "CC");
  v.SetNrOfElem(0);
  v.SetNrOfElem(2);
  EXPECT_EQ(log.events, "CC");
  v.SetNrOfElem(4);
  EXPECT_EQ(v.NrOfElem(), 4);
  // IsEmpty reports a flag and does not look at the values. SetValues writes through the raw
  // pointer, which leaves the flag set although the vector holds 1, 2, 0, 0.
  EXPECT_TRUE(v.IsEmpty());
}

// The pair (0, 0) stands for the whole vector and a reversed pair is swapped; both return 0. A
// limit that had to be pulled into 1..10 gives -1, and so does a 0 that is paired with another
// number.
struct ElemRangeCase {
  const char *name;
  int lo, hi, wantLo, wantHi, wantResult;
};

class VectorElemRange : public testing::TestWithParam<ElemRangeCase> {};

TEST_P(VectorElemRange, Clamps) {
  const ElemRangeCase &c = GetParam();
  TVector v;
  v.Resize(10);
  int lo = c.lo, hi = c.hi;
  EXPECT_EQ(v.MakeValidElemRange(lo, hi), c.wantResult);
  EXPECT_EQ(lo, c.wantLo);
  EXPECT_EQ(hi, c.wantHi);
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorElemRange,
                         testing::Values(ElemRangeCase{"Whole", 0, 0, 1, 10, 0},
                                         ElemRangeCase{"Reversed", 7, 2, 2, 7, 0},
                                         ElemRangeCase{"Outside", -3, 99, 1, 10, -1},
                                         ElemRangeCase{"BeyondEnd", 12, 15, 10, 10, -1},
                                         ElemRangeCase{"LowZero", 0, 4, 1, 4, -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TYPED_TEST(VectorCore, FillsFireOnceAndSetTheFlag) {
  TypeParam v;
  v.Resize(4);
  TEventLog log;
  log.Watch(v);
  v.Fill(7);
  EXPECT_FALSE(v.IsEmpty());
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{7, 7, 7, 7}));
  v.Clear();
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{0, 0, 0, 0}));
  v.FillSerial(5, -2);
  EXPECT_FALSE(v.IsEmpty());
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{5, 3, 1, -1}));
  EXPECT_EQ(log.events, "CCC");
}

TEST(VectorFill, SerialIsARunningSum) {
  TVector v;
  v.Resize(11);
  v.FillSerial(1, 0.1);
  // The exact comparison demands repeated addition: ten rounded additions of 0.1 need not give the
  // same double as 1 + 10 * 0.1.
  double run = 1;
  for (int i = 2; i <= 11; ++i) run += 0.1;
  EXPECT_EQ(v.Elem(11), run);
}

TEST(VectorFill, RandomUniformIsInRange) {
  TVector v;
  v.Resize(1000);
  v.FillRandomUniform(-2, 3);
  double lo, hi;
  v.MinMax(0, 0, lo, hi);
  EXPECT_GE(lo, -2.0);
  // The lower bound may be drawn, the upper one may not.
  EXPECT_LT(hi, 3.0);
  EXPECT_FALSE(v.IsEmpty());
}

TYPED_TEST(VectorCore, CloneTakesSizeAndValuesOnly) {
  TypeParam a, b;
  SetValues(a, {4, 5, 6});
  int heardA = 0;
  a.OnChange = [&](QObject *) { ++heardA; };
  TEventLog log;
  log.Watch(b);
  b.Clone(&a);
  EXPECT_EQ(ValuesOf(b), (std::vector<double>{4, 5, 6}));
  // One event comes from the resize from 1 to 3 elements, the other from storing the values.
  EXPECT_EQ(log.events, "CC");
  EXPECT_FALSE(b.IsEmpty());
  b.Clone(nullptr);
  // Had Clone taken over the handler of a, this change would raise heardA. The null source just
  // before must do nothing.
  b.SetVal(1, 1);
  EXPECT_EQ(heardA, 0);
}

TYPED_TEST(VectorCore, AssignCopiesEventsAndFlag) {
  TypeParam a, b;
  SetValues(a, {1, 2});
  int heard = 0, exchanges = 0;
  a.OnChange = [&](QObject *) { ++heard; };
  a.OnSortExchange = [&](QObject *, uint8_t, int, int, int, int) { ++exchanges; };
  b.Assign(&a);
  EXPECT_EQ(heard, 0);
  // The flag is copied along with the values: a was filled through SetValues and still counts as
  // empty. Clone, in contrast, clears the flag of its target.
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(ValuesOf(b), (std::vector<double>{1, 2}));
  // From here on b fires the handlers it took from a, so heard counts a change of b. The copying
  // itself stayed silent.
  b.SetVal(1, 9);
  EXPECT_EQ(heard, 1);
  b.SortElems(true, 0, 0);
  EXPECT_EQ(exchanges, 1);
  TypeParam c;
  a.AssignTo(&c);
  EXPECT_EQ(c.NrOfElem(), 2);
  QObject other;
  EXPECT_THROW(c.Assign(&other), std::invalid_argument);
  EXPECT_THROW(c.AssignTo(&other), std::invalid_argument);
}

TEST(VectorAssign, RealAndIntegerVectorsDoNotMix) {
  TVector v;
  TIntVector iv;
  EXPECT_THROW(v.Assign(&iv), std::invalid_argument);
  EXPECT_THROW(iv.AssignTo(&v), std::invalid_argument);
}

TYPED_TEST(VectorCore, CopyFromVectorCodes) {
  TypeParam src, v;
  SetValues(src, {1, 2, 3, 4});
  v.Resize(3);
  TEventLog log;
  log.Watch(v);
  EXPECT_EQ(v.CopyFrom(static_cast<TypeParam *>(nullptr), 0, 0, 1), -1);
  EXPECT_EQ(v.CopyFrom(&src, 0, 5, 1), -2);
  // Both the range and the target are wrong here, and -3 shows that the target is checked first.
  EXPECT_EQ(v.CopyFrom(&src, 0, 5, 4), -3);
  EXPECT_EQ(v.CopyFrom(&src, 1, 2, 0), -3);
  EXPECT_EQ(log.events, "");
  EXPECT_TRUE(v.IsEmpty());
  // (0, 0) copies the whole source; the surplus is dropped.
  EXPECT_EQ(v.CopyFrom(&src, 0, 0, 1), 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1, 2, 3}));
  EXPECT_FALSE(v.IsEmpty());
  // The reversed range means elements 3 to 4, which land on positions 2 and 3.
  EXPECT_EQ(v.CopyFrom(&src, 4, 3, 2), 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1, 3, 4}));
  EXPECT_EQ(log.events, "CC");
  // Source and target overlap. Copying elements 1 and 2 one after the other from the front would
  // overwrite the 3 before it is read and give 1, 1, 1.
  EXPECT_EQ(v.CopyFrom(&v, 1, 2, 2), 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1, 1, 3}));
}

TYPED_TEST(VectorCore, CopyFromArrayCodes) {
  using A = typename TypeParam::TElemArray;
  TypeParam v;
  v.Resize(3);
  EXPECT_EQ(v.CopyFrom(A{}, 0, 0, 1), -1);
  EXPECT_EQ(v.CopyFrom(A{1, 2}, 0, 2, 4), -3);
  EXPECT_EQ(v.CopyFrom(A{1, 2}, 0, 2, 1), -2);
  // Array indices count from 0, but (0, 0) again means the whole array: 1 goes to position 3 and 2
  // falls off the end.
  EXPECT_EQ(v.CopyFrom(A{1, 2}, 0, 0, 3), 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(v.CopyFrom(A{5, 6, 7}, 2, 1, 1), 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{6, 7, 1}));
  // Unlike the vector form, this one accepts a target below 1. The 8 would go to position 0 and is
  // dropped, and the 9 reaches position 1.
  EXPECT_EQ(v.CopyFrom(A{8, 9}, 0, 0, -0), 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{9, 7, 1}));
}

TYPED_TEST(VectorCore, CopyFromTwoDimensionalArray) {
  using A2 = typename TypeParam::TElem2DArray;
  const A2 src{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  TypeParam v;
  v.Resize(4);
  TEventLog log;
  log.Watch(v);
  // The first index of the array is the column. Row 9 is pulled back to the last row, 2, and the
  // reversed range covers columns 0 to 2, giving 3, 6, 9 from position 2 on.
  v.CopyFrom2DArrayRow(src, 9, 2, 0, 2);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{0, 3, 6, 9}));
  v.CopyFrom2DArrayColumn(src, 1, -1, 1, -0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{5, 3, 6, 9}));
  EXPECT_EQ(log.events, "CC");
  // No target would reach the vector.
  v.CopyFrom2DArrayColumn(src, 0, 0, 2, -2);
  v.CopyFrom2DArrayRow(src, 0, 0, 2, 5);
  v.CopyFrom2DArrayRow(A2{}, 0, 0, 2, 1);
  EXPECT_EQ(log.events, "CC");
  // Limits follow the length of the chosen column, so the short column 1 supplies its single
  // value.
  v.CopyFrom2DArrayColumn(A2{{1, 2, 3}, {4}}, 1, 0, 2, 1);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{4, 3, 6, 9}));
}

TYPED_TEST(VectorCore, CopyToArrays) {
  using A = typename TypeParam::TElemArray;
  using A2 = typename TypeParam::TElem2DArray;
  TypeParam v;
  SetValues(v, {7, 8});
  A a{1, 1, 1, 1, 1, 1, 1};
  // A one-dimensional target is resized to end right behind the last value copied, here from 7 to
  // 5 elements.
  v.CopyToArray(a, 1, 2, 3);
  EXPECT_EQ(a, (A{1, 1, 1, 7, 8}));
  v.CopyToArray(a, 2, 9, -4);
  EXPECT_EQ(a, (A{8}));
  A2 m(2, A(3, 0));
  // A two-dimensional target keeps its size: 7 goes to m[1][2] and the 8 finds no place. The last
  // argument chooses whether the copy runs along the second index (true) or the first.
  v.CopyToArray(m, 0, 0, 1, 2, true);
  EXPECT_EQ(m[1], (A{0, 0, 7}));
  v.CopyToArray(m, 0, 0, -5, 0, false);
  EXPECT_EQ(m[0][0], 7);
  EXPECT_EQ(m[1][0], 8);
  A2 none;
  v.CopyToArray(none, 0, 0, 0, 0, true);
  EXPECT_TRUE(none.empty());
}

TEST(VectorLeng, ReadAndRescale) {
  TVector v;
  SetValues(v, {3, 4});
  EXPECT_EQ(v.Leng(), 5.0);
  TEventLog log;
  log.Watch(v);
  v.SetLeng(10);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{6, 8}));
  // The factor is -5 / 10, so a negative length turns the vector round. A zero vector has no
  // direction to scale and stays as it is, without an event.
  v.SetLeng(-5);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{-3, -4}));
  EXPECT_EQ(log.events, "CC");
  TVector zero;
  zero.Resize(3);
  log.Watch(zero);
  zero.SetLeng(1);
  EXPECT_EQ(log.events, "CC");
  TIntVector iv;
  // 46341 squared is 2147488281, just above the largest int, so the squares have to be summed in a
  // wider type.
  iv.SetVal(1, 46341);
  EXPECT_EQ(iv.Leng(), 46341.0);
}
