// The grid axis's runs of cell sizes: the same edits applied to the runs and to a plain vector
// give the same sizes and the same places in the viewport, in few runs.
#include "datatable/grid/gridaxis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Assign takes A as the new cell count, Fill ignores A and Erase ignores B; cases put 0 in the
// unused place.
enum TOpKind { opAssign, opFill, opSet, opResize, opInsert, opErase };

// An edit of the axis: cell (or count) A, size B.
struct TOp {
  TOpKind Kind;
  int A, B;
};

// Applies one edit to the runs and to the vector that serves as the reference. Nothing here checks
// bounds, and an index outside the vector is undefined, so a case must keep A below the current
// size for Set and Erase, and at most equal to it for Insert. Inserting at the size itself
// appends.
void Apply(const TOp &op, TAxisSizes &runs, std::vector<int> &plain) {
  switch (op.Kind) {
    case opAssign:
      runs.Assign(op.A, op.B);
      plain.assign(size_t(op.A), op.B);
      break;
    case opFill:
      runs.Fill(op.B);
      std::fill(plain.begin(), plain.end(), op.B);
      break;
    case opSet:
      runs.Set(op.A, op.B);
      plain[size_t(op.A)] = op.B;
      break;
    case opResize:
      runs.Resize(op.A, op.B);
      plain.resize(size_t(op.A), op.B);
      break;
    case opInsert:
      runs.Insert(op.A, op.B);
      plain.insert(plain.begin() + op.A, op.B);
      break;
    case opErase:
      runs.Erase(op.A);
      plain.erase(plain.begin() + op.A);
      break;
  }
}

struct AxisCase {
  const char *name;
  std::vector<TOp> ops;
  int runs;  // the runs left
};

class AxisSizesTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisSizesTest, MatchesAPlainVector) {
  const AxisCase &c = GetParam();
  TAxisSizes runs;
  std::vector<int> plain;
  for (const TOp &op : c.ops) Apply(op, runs, plain);
  // Stops the test on a difference, because the loops below index both containers up to the same
  // n.
  ASSERT_EQ(runs.size(), int(plain.size()));
  EXPECT_EQ(runs.RunCount(), c.runs);
  const int n = runs.size();
  // The cells near the axis's start, near the first shown one and the last.
  auto cellsAround = [n](int first) {
    // Includes the places just outside the axis, -1 and n, so both forms must also agree on what
    // they return there. A cell may turn up twice in the list, which only repeats a check.
    std::vector<int> cells = {-1, n - 1, n};
    for (int i = 0; i < 4; ++i) cells.push_back(i);
    for (int i = std::max(first - 2, 0); i < std::min(first + 40, n); ++i) cells.push_back(i);
    return cells;
  };
  for (int i = 0; i < n; ++i) ASSERT_EQ(runs[i], plain[size_t(i)]) << "cell " << i;
  // With n = 0 every choice of first is skipped below, so the empty case checks just the size and
  // the run count.
  for (int fixed : {0, 1, 2})
    for (int first : {fixed, fixed + 3, n / 2, n - 2}) {
      // The first scrolled cell can't lie among the fixed ones or past the end. With 5 cells and 2
      // fixed, the choices 2, 5, 2 and 3 lose the 5.
      if (first < fixed || first >= n) continue;
      for (int extent : {0, 60, 300}) {
        SCOPED_TRACE(std::to_string(fixed) + " fixed, first " + std::to_string(first) +
                     ", extent " + std::to_string(extent));
        EXPECT_EQ(AxisFullyVisible(runs, fixed, first, extent),
                  AxisFullyVisible(plain, fixed, first, extent));
        for (int i : cellsAround(first))
          EXPECT_EQ(AxisPos(runs, fixed, first, i, extent), AxisPos(plain, fixed, first, i, extent))
              << "cell " << i;
        // Goes from just before the viewport to beyond its extent. The step of 7 keeps the count
        // low; for extent 0 it tries -1, 6, 13, 20 and 27.
        for (int p = -1; p <= extent + 30; p += 7)
          EXPECT_EQ(AxisCellAt(runs, fixed, first, p), AxisCellAt(plain, fixed, first, p))
              << "at " << p;
      }
    }
}

// The cell count, so the last index is 1'000'000.
constexpr int Million = 1'000'001;

// The last number is the run count after all edits. AMillionRowsAFewDiffer leaves 24, many 18, one
// 40, many 18 and a 7, which is 5 runs. ResizeGrowsWithTheSizeGivenAndShrinks cuts away the cells
// of 12 again at 45, leaving 40 cells of 24, one of 9 and four of 24; the last resize adds three
// more of 24 to that end run, so 3 remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, AxisSizesTest,
    ::testing::Values(
        AxisCase{"Empty", {}, 0}, AxisCase{"AMillionRowsOfOneHeight", {{opAssign, Million, 18}}, 1},
        AxisCase{"AMillionRowsAFewDiffer",
                 {{opAssign, Million, 18},
                  {opSet, 0, 24},
                  {opSet, 500'000, 40},
                  {opSet, Million - 1, 7}},
                 5},
        AxisCase{"NeighboursOfOneSizeJoin",
                 {{opAssign, 50, 24}, {opSet, 7, 40}, {opSet, 9, 40}, {opSet, 8, 40}},
                 3},
        AxisCase{"SetBackToTheSizeAround", {{opAssign, 50, 24}, {opSet, 7, 40}, {opSet, 7, 24}}, 1},
        AxisCase{
            "SetAll", {{opAssign, 50, 24}, {opSet, 0, 30}, {opSet, 20, 40}, {opFill, 0, 19}}, 1},
        // The heading row's height given to the attribute row shown after it, then hidden.
        AxisCase{"AttributeRowShown", {{opAssign, 50, 24}, {opSet, 0, 30}, {opInsert, 1, 30}}, 2},
        AxisCase{"AttributeRowShownAndHidden",
                 {{opAssign, 50, 24}, {opSet, 0, 30}, {opInsert, 1, 30}, {opErase, 1, 0}},
                 2},
        AxisCase{"InsertOfAnotherSizeSplits", {{opAssign, 50, 24}, {opInsert, 10, 30}}, 3},
        AxisCase{"InsertAtTheStartAndEnd",
                 {{opAssign, 5, 24}, {opInsert, 0, 30}, {opInsert, 6, 31}, {opInsert, 7, 31}},
                 3},
        AxisCase{"EraseLetsTwoRunsJoin",
                 {{opAssign, 50, 24}, {opSet, 10, 40}, {opErase, 10, 0}, {opErase, 0, 0}},
                 1},
        AxisCase{
            "EraseTheFirstOfItsOwnSize", {{opAssign, 6, 24}, {opSet, 0, 30}, {opErase, 0, 0}}, 1},
        AxisCase{"ResizeGrowsWithTheSizeGivenAndShrinks",
                 {{opAssign, 50, 24},
                  {opSet, 40, 9},
                  {opResize, 60, 12},
                  {opResize, 45, 24},
                  {opResize, 48, 24}},
                 3},
        AxisCase{"ResizeToNothingAndBack",
                 {{opAssign, 50, 24}, {opSet, 3, 9}, {opResize, 0, 24}, {opResize, 5, 18}},
                 1}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
