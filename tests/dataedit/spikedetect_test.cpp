// Spike detection: the sliding Grubbs test against numpy/scipy and the Part's small cases.
#include "dataedit/spikedetect.h"

#include "datatable/datatable.h"
#include "signalfixture.h"
#include "statistics/outliertests.h"
#include "tablefixtures.h"
#include "tests/common/narrowaffinity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Runs DetectSpikes over tables built in memory and checks the marks, the returned count and the
// values left in the cells. Arrays and fixture positions count from 0 while table rows and columns
// count from 1, so the helpers and loops shift by one. Reference positions come from a fixture
// file, the small cases from a parameter list. The remaining tests cover the row-wise direction,
// refused settings, a stopped run and equal results on many threads and on one.
void ColumnOf(TDataTable &t, const TDoubleArray &x) {
  t.Resize(1, int(x.size()));
  for (int r = 1; r <= int(x.size()); ++r) t.SetElem(1, r, x[r - 1]);
}

std::vector<int> MarkedRows(const TDataTable &t, int col) {
  std::vector<int> rows;
  for (int r = 1; r <= t.NrOfRows(); ++r)
    if (t.CellState(col, r) & csMarkA) rows.push_back(r);
  return rows;
}

TEST(SpikeDetection, AgainstNumpySlidingWindows) {
  const auto fix = SignalFixture(QStringLiteral("signalbaseline.txt"));
  const double critical = GrubbsCriticalValues(7, 0.01, true);
  EXPECT_NEAR(critical, fix["spike_crit"][0], 1e-9);
  TDataTable t;
  t.Resize(4, 300);
  for (int c = 0; c < 4; ++c)
    for (int r = 1; r <= 300; ++r)
      t.SetElem(c + 1, r, fix[QStringLiteral("spike_x%1").arg(c)][r - 1]);
  // Both passes use the same table, so the second one finds the marks of the first and relies on
  // DetectSpikes clearing them.
  for (bool rel : {false, true}) {
    TSpikeSettings s;
    s.Width = 7;
    s.RelImportance = rel;
    int total = 0;
    // Negative results are codes, not counts, so a refused or stopped run ends the test before any
    // marks are compared.
    ASSERT_GE(total = DetectSpikes(t, s), 0);
    int expectedTotal = 0;
    for (int c = 0; c < 4; ++c) {
      std::vector<int> expected;
      for (double p : fix[QStringLiteral("spike_at%1_%2").arg(c).arg(int(rel))])
        expected.push_back(int(p) + 1);
      expectedTotal += int(expected.size());
      EXPECT_EQ(MarkedRows(t, c + 1), expected) << c << " rel " << rel;
    }
    EXPECT_EQ(total, expectedTotal);
  }
}

struct TSpikeCase {
  const char *Name;
  TDoubleArray Column;
  bool Remove;
  std::vector<int> Marked;
  TDoubleArray After;
  // The default initializers here and below let a case without empty cells leave out its last two
  // members.
  std::vector<int> Empty = {};  // rows whose cells are empty, the Column's value stored under them
  int Untested = 0;             // windows that hold one of them
};

class SpikeCases : public testing::TestWithParam<TSpikeCase> {};

TEST_P(SpikeCases, MarkAndReplace) {
  const TSpikeCase &c = GetParam();
  TDataTable t;
  ColumnOf(t, c.Column);
  // The state is set after the values, so the number stays stored under the empty cell; After
  // expects it back, such as 1e300 in row 3.
  for (int r : c.Empty) t.SetCellState(1, r, csEmpty);
  t.SetCellState(1, 1, csMarkB);  // every old mark goes
  TSpikeSettings s;
  s.RemoveSpikes = c.Remove;
  EXPECT_EQ(UntestedSpikeWindows(t, s), c.Untested);
  EXPECT_EQ(DetectSpikes(t, s), int(c.Marked.size()));
  EXPECT_EQ(MarkedRows(t, 1), c.Marked);
  EXPECT_FALSE(t.CellState(1, 1) & csMarkB);
  for (int r = 1; r <= t.NrOfRows(); ++r) EXPECT_DOUBLE_EQ(t.Elem(1, r), c.After[r - 1]) << r;
}

// The counts follow from windows of 5 cells. Nine rows give windows starting at rows 1 to 5: row 5
// lies in all five, row 3 in the three that start at 1 to 3. With eleven rows, row 8 spoils the
// windows starting at 4 to 7, and those starting at 1 to 3 still find the spike in row 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpikeCases,
    testing::Values(
        TSpikeCase{
            "OneSpike", {1, 1, 1, 1, 10, 1, 1, 1, 1}, false, {5}, {1, 1, 1, 1, 10, 1, 1, 1, 1}},
        TSpikeCase{"OneSpikeRemoved",
                   {1, 1, 1, 1, 10, 1, 1, 1, 1},
                   true,
                   {5},
                   {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        TSpikeCase{"Constant", {2, 2, 2, 2, 2, 2, 2}, true, {}, {2, 2, 2, 2, 2, 2, 2}},
        TSpikeCase{"ShorterThanWindow", {1, 50, 1, 1}, true, {}, {1, 50, 1, 1}},
        // A window that holds an empty cell is not tested: its stored 0 is no spike, nor does a
        // huge stored number hide one.
        TSpikeCase{"EmptyCellIsNoSpike",
                   {10, 10, 10, 10, 0, 10, 10, 10, 10},
                   true,
                   {},
                   {10, 10, 10, 10, 0, 10, 10, 10, 10},
                   {5},
                   5},
        TSpikeCase{"WindowWithAnEmptyCellIsNotTested",
                   {1, 1, 1e300, 1, 10, 1, 1, 1, 1},
                   true,
                   {},
                   {1, 1, 1e300, 1, 10, 1, 1, 1, 1},
                   {3},
                   3},
        TSpikeCase{"EmptyCellBesideTheWindow",
                   {1, 1, 1, 1, 10, 1, 1, 1e300, 1, 1, 1},
                   true,
                   {5},
                   {1, 1, 1, 1, 1, 1, 1, 1e300, 1, 1, 1},
                   {8},
                   4}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(SpikeDetection, RowWiseRunsAlongTheRows) {
  TDataTable t;
  // Two rows are too short for a window down a column, so the one spike can be found only along
  // row 2.
  t.Resize(9, 2);
  const TDoubleArray x = {1, 1, 1, 1, 10, 1, 1, 1, 1};
  for (int c = 1; c <= 9; ++c) t.SetElem(c, 2, x[c - 1]);
  TSpikeSettings s;
  s.RowWise = true;
  s.RemoveSpikes = true;
  EXPECT_EQ(DetectSpikes(t, s), 1);
  EXPECT_TRUE(t.CellState(5, 2) & csMarkA);
  EXPECT_EQ(t.Elem(5, 2), 1);
}

TEST(SpikeDetection, RefusesBadSettingsAndStopsOnRequest) {
  TDataTable t;
  ColumnOf(t, {1, 1, 1, 1, 10, 1, 1, 1, 1});
  t.SetCellState(1, 2, csMarkA);
  TSpikeSettings s;
  s.Width = 2;
  EXPECT_EQ(DetectSpikes(t, s), -1);
  s.Width = 16;
  EXPECT_EQ(DetectSpikes(t, s), -1);
  // The width is valid again before Alpha is spoiled, so each refusal has a single cause.
  s.Width = 5;
  s.Alpha = 1;
  EXPECT_EQ(DetectSpikes(t, s), -1);
  EXPECT_TRUE(t.CellState(1, 2) & csMarkA);  // nothing changed
  s.Alpha = 0.01;
  EXPECT_EQ(DetectSpikes(t, s, [](int64_t, int64_t) { return false; }), -2);
}

// Long columns are tested on several threads: the marks and the values left are those of one
// thread.
TEST(SpikeDetection, ThreadsChangeNothing) {
  const auto run = [] {
    auto t = std::make_unique<TDataTable>();
    t->Resize(6, 400000);
    for (int c = 1; c <= 6; ++c)
      for (int r = 1; r <= 400000; ++r)
        t->SetElem(c, r, std::sin(0.01 * r + c) + (r % 997 == 500 || r % 1009 == 3 ? 25 : 0));
    TSpikeSettings s;
    s.RemoveSpikes = true;
    const int found = DetectSpikes(*t, s);
    return std::make_pair(found, std::move(t));
  };
  const auto [many, a] = run();
  // The lambda limits the narrowed affinity to the second run; the first has already finished with
  // the cores it was given.
  const auto single = [&] {
    const TNarrowAffinity one(1);
    EXPECT_TRUE(one.Ok());
    return run();
  }();
  // Without a spike found, two equal results would prove nothing.
  EXPECT_GT(many, 0);
  EXPECT_EQ(many, single.first);
  for (int c = 1; c <= 6; ++c)
    for (int r = 1; r <= 400000; ++r) {
      ASSERT_EQ(a->CellState(c, r), single.second->CellState(c, r)) << c << ", " << r;
      ASSERT_EQ(a->Elem(c, r), single.second->Elem(c, r)) << c << ", " << r;
    }
}

TEST(SpikeDetection, TheFiveLevels) {
  EXPECT_EQ(SpikeAlphaOfLevel(0), 0.10);
  EXPECT_EQ(SpikeAlphaOfLevel(2), 0.01);
  EXPECT_EQ(SpikeAlphaOfLevel(4), 0.001);
}

}  // namespace
