// Class numbers from a variable, the class histogram and the class editor's bulk operations.
#include "dataedit/classnumbers.h"

#include "datatable/datatable.h"
#include "tablefixtures.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

void Fill(TDataTable &t, const std::vector<double> &values) {
  t.Resize(1, int(values.size()));
  for (int r = 1; r <= int(values.size()); ++r) t.SetElem(1, r, values[size_t(r - 1)]);
}

std::vector<double> Values(const TDataTable &t) {
  std::vector<double> v;
  for (int r = 1; r <= t.NrOfRows(); ++r) v.push_back(t.Elem(1, r));
  return v;
}

TEST(ClassNumbers, ValuesMapLinearlyOntoTheClassRange) {
  TDataTable data;
  data.Resize(2, 3);
  const double col1[] = {0, 5, 10}, col2[] = {5, 5, 5};
  for (int r = 1; r <= 3; ++r) data.SetElem(1, r, col1[r - 1]), data.SetElem(2, r, col2[r - 1]);
  const TClassMapping m = ClassMappingOf(data, 1, 1, 3);
  EXPECT_EQ(m.ClassOf(0), 1);
  EXPECT_EQ(m.ClassOf(5), 2);
  EXPECT_EQ(m.ClassOf(10), 3);
  // All values alike: max becomes min + 1, every row the lowest class.
  const TClassMapping same = ClassMappingOf(data, 2, 7, 40);
  EXPECT_EQ(same.Max, 6);
  const TClassCounts counts = MappedClassCounts(data, 2, same);
  EXPECT_EQ(counts[7], 3);
  // Halves go to the even neighbour: 0.5 of 0..1 onto 0..5 is 2.5.
  EXPECT_EQ((TClassMapping{0, 1, 0, 5}.ClassOf(0.5)), 2);
}

// A cell without a number has no class: it is not counted, and its row keeps the class it had,
// whatever the cell stores.
TEST(ClassNumbers, EmptyCellsAreNotCountedAndKeepTheirRowsClass) {
  for (const double stored : {0.0, 1e300}) {
    SCOPED_TRACE(stored);
    TDataTable data, classes;
    FillAirSample(data);
    data.SetElem(1, 5, stored);
    for (int r = 1; r <= 14; ++r) data.SetRowAttrib(r, 9);
    const TClassMapping m = ClassMappingOf(data, 1, 1, 5);  // Ozone 9..41
    EXPECT_EQ(m.Min, 9);
    EXPECT_EQ(m.Max, 41);
    const TClassCounts counts = MappedClassCounts(data, 1, m);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 8);
    EXPECT_EQ(counts[1], 2);  // 9, 12
    LoadClassColumn(classes, data);
    EXPECT_EQ(ExtractClasses(classes, data, 1, m), 6);
    const std::vector<double> v = Values(classes);
    for (int r : {5, 9, 10, 12, 13, 14}) EXPECT_EQ(v[size_t(r - 1)], 9) << r;
    EXPECT_EQ(v[0], 5);   // 41
    EXPECT_EQ(v[10], 1);  // 9
  }
}

TEST(ClassNumbers, HistogramFrameOfTheClassesInUse) {
  struct Case {
    std::vector<int> Used;
    double XLow, XHigh;
  } cases[] = {{{4}, 3.2, 14.8}, {{2, 40}, 1.2, 40.8}, {{}, 126.2, 137.8}, {{0, 127}, -0.8, 127.8}};
  for (const Case &k : cases) {
    TClassCounts counts{};
    for (int c : k.Used) counts[size_t(c)] = 3;
    const THistogramFrame f = ClassHistogramFrame(counts);
    EXPECT_DOUBLE_EQ(f.XLow, k.XLow);
    EXPECT_DOUBLE_EQ(f.XHigh, k.XHigh);
    EXPECT_EQ(f.YHigh, k.Used.empty() ? 1 : 4);
  }
}

TEST(ClassNumbers, RemapClosesTheGapsInOrder) {
  struct Case {
    std::vector<double> Before, After;
  } cases[] = {{{0, 1, 5, 9, 5}, {0, 1, 2, 3, 2}},
               {{3, 7, 3}, {0, 1, 0}},
               {{0, 1, 2}, {0, 1, 2}},
               {{2, 127}, {0, 1}},
               // Values outside 0..127 count in the end classes but keep their values.
               {{200, 5}, {200, 0}},
               {{-4, 9}, {-4, 1}}};
  for (const Case &k : cases) {
    TDataTable t;
    Fill(t, k.Before);
    RemapClasses(t);
    EXPECT_EQ(Values(t), k.After);
  }
}

TEST(ClassNumbers, StepsSetAndMapStayWithinTheClasses) {
  TDataTable t;
  Fill(t, {127, 0, 5, 5.4});
  StepClasses(t, AllClassRows(t), 1);
  EXPECT_EQ(Values(t), (std::vector<double>{127, 1, 6, 6.4}));
  StepClasses(t, ClassRowRange(t, 2, 2), -1);
  StepClasses(t, ClassRowRange(t, 2, 2), -1);
  EXPECT_EQ(Values(t), (std::vector<double>{127, 0, 6, 6.4}));
  MapClass(t, 6, 9);
  EXPECT_EQ(Values(t), (std::vector<double>{127, 0, 9, 9}));
  SetClasses(t, ClassRowRange(t, 3, 4), 200);
  EXPECT_EQ(Values(t), (std::vector<double>{127, 0, 127, 127}));
  SetClasses(t, ClassRowRange(t, 0, 1), 2.5);
  EXPECT_EQ(Values(t)[0], 2);
}

TEST(ClassNumbers, CountsSkipCellsHoldingNoNumberAlone) {
  TDataTable t;
  Fill(t, {3, 3, 300, -2, 4});
  t.SetCellState(1, 5, csNaN);
  const TClassCounts counts = ClassColumnCounts(t);
  EXPECT_EQ(counts[3], 2);
  EXPECT_EQ(counts[127], 1);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[4], 0);
}

TEST(ClassNumbers, LoadRevertAndStoreTheDataSetsClasses) {
  TDataTable data;
  FillNumbered(data, 3, 4);
  for (int r = 1; r <= 4; ++r) data.SetRowAttrib(r, r * 2);
  data.SetCellState(3, 2, csMarkB);
  TDataTable classes;
  LoadClassColumn(classes, data);
  ASSERT_EQ(classes.NrOfRows(), 4);
  EXPECT_EQ(Values(classes), (std::vector<double>{2, 4, 6, 8}));
  EXPECT_EQ(classes.RowName(3), "R3");
  EXPECT_TRUE(classes.CellState(1, 2) & csMarkA);
  EXPECT_FALSE(classes.CellState(1, 1) & csMarkA);
  EXPECT_EQ(MarkedClassRows(data), (std::vector<bool>{false, true, false, false}));
  const std::vector<int> backup = RowClasses(data);
  EXPECT_EQ(ExtractClasses(classes, data, 1, ClassMappingOf(data, 1, 0, 300)), 0);
  EXPECT_EQ(Values(classes), (std::vector<double>{0, 100, 200, 300}));
  // Update limits to the 128 classes.
  StoreClassColumn(classes, data);
  EXPECT_EQ(data.RowAttrib(4), 127);
  EXPECT_EQ(data.RowAttrib(2), 100);
  data.SetCellState(3, 2, 0);
  data.SetCellState(1, 4, csMarkA);
  RevertClassColumn(classes, backup, data);
  EXPECT_EQ(Values(classes), (std::vector<double>{2, 4, 6, 8}));
  EXPECT_FALSE(classes.CellState(1, 2) & csMarkA);
  EXPECT_TRUE(classes.CellState(1, 4) & csMarkA);
}

}  // namespace
