// The data editor's marking and navigation arithmetic on small tables.
#include "dataedit/marktools.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "tablefixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises block selection, marking by threshold, extreme or chance, and the arithmetic for
// scrolling and status texts. Blocks are given as left column, top row, right column, bottom row,
// counted from 1 in the table. Grid selections have column numbers one higher than the table's,
// while rows agree. The marking tests fill a small table, call one tool and then read the mark
// bits back, mostly by counting them over the whole table.
int CountMarks(const TDataTable &t, uint8_t mark) {
  int n = 0;
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r) n += (t.CellState(c, r) & mark) != 0;
  return n;
}

TEST(MarkTools, OneSelectedCellMeansTheWholeTable) {
  TDataTable t;
  t.Resize(4, 6);
  // Grid column 3 is table column 2. A single cell widens to the whole table here, while
  // SelectedBlock keeps it as it is.
  EXPECT_EQ(ToolBlock(t, 3, 2, 3, 2), (TCellBlock{1, 1, 4, 6}));
  EXPECT_EQ(ToolBlock(t, 3, 2, 4, 6), (TCellBlock{2, 2, 3, 6}));
  EXPECT_EQ(SelectedBlock(3, 2, 3, 2), (TCellBlock{2, 2, 2, 2}));
}

TEST(MarkTools, ThresholdMarksAOnNumbersAtOrBeyondItAndClearsOtherMarks) {
  struct Case {
    bool Above;
    double Threshold;
    // The rows hold 101 to 105 and the threshold itself counts in both directions: 102 marks rows
    // 2 to 4 upwards, rows 1 and 2 downwards.
    std::vector<int> Marked;  // rows of column 1 marked A
  } cases[] = {{true, 102, {2, 3, 4}}, {false, 102, {1, 2}}, {true, 104, {4}}, {false, 100, {}}};
  for (const Case &k : cases) {
    TDataTable t;
    FillNumbered(t, 1, 5);
    t.SetIsEmpty(1, 5, true);  // holds 105 but counts as no number
    // This B mark has to go in each case, even where no cell reaches the threshold.
    t.SetCellState(1, 1, t.CellState(1, 1) | csMarkB);
    EXPECT_EQ(MarkByThreshold(t, {1, 1, 1, 5}, k.Threshold, k.Above), int(k.Marked.size()));
    std::vector<int> marked;
    for (int r = 1; r <= 5; ++r)
      if (t.CellState(1, r) & csMarkA) marked.push_back(r);
    EXPECT_EQ(marked, k.Marked) << k.Above << " " << k.Threshold;
    EXPECT_EQ(CountMarks(t, csMarkB), 0);
  }
}

TEST(MarkTools, AnEmptyCellIsNeverTheMinimum) {
  TDataTable t;
  FillNumbered(t, 2, 3);
  t.SetElem(2, 2, 0);
  // The 0 stays below the other numbers, so it would win if empty cells were compared.
  t.SetIsEmpty(2, 2, true);
  int c = 0, r = 0;
  ASSERT_TRUE(MarkExtremes(t, {1, 1, 2, 3}, false, c, r));
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(CountMarks(t, csMarkA), 1);
}

TEST(MarkTools, EveryMaximumIsMarkedAndTheFirstInColumnOrderHasTheFocus) {
  TDataTable t;
  t.Resize(3, 3);
  t.SetElem(3, 1, 9);
  t.SetElem(2, 3, 9);
  t.SetElem(3, 3, 9);
  int c = 0, r = 0;
  ASSERT_TRUE(MarkExtremes(t, {1, 1, 3, 3}, true, c, r));
  // Cell (3, 1) lies higher up, but column 2 is searched before column 3.
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(CountMarks(t, csMarkA), 3);
  EXPECT_TRUE(t.CellState(3, 1) & csMarkA);
  // With no number left there is no extreme to mark, and the call reports failure.
  t.SetAllCellStates(csEmpty);
  EXPECT_FALSE(MarkExtremes(t, {1, 1, 3, 3}, true, c, r));
}

TEST(MarkTools, RandomCountsFromPercentOrAbsoluteSizes) {
  struct Case {
    bool Percent;
    double Size;
    int Cells, Count;
  } cases[] = {{true, 50, 10, 5},     {true, 250, 10, 10},  {true, 100, 1, 1}, {true, 25, 10, 2},
               {false, 12.6, 20, 13}, {false, 500, 20, 20}, {false, 0, 20, 0}, {false, -3, 20, 0}};
  for (const Case &k : cases)
    EXPECT_EQ(RandomMarkCount(k.Percent, k.Size, k.Cells), k.Count) << k.Size;
  EXPECT_EQ(AbsoluteRandSize(12.6), 13);
  EXPECT_EQ(PercentRandSize(250), 100);
  EXPECT_EQ(PercentRandSize(12.6), 12.6);
}

TEST(MarkTools, RandomMarkingMarksExactlyItsCountAndLeavesTheOtherMark) {
  SetRandSeed(4711);
  TDataTable t;
  FillNumbered(t, 6, 8);
  t.SetCellStates(1, 1, 6, 8, csMarkA | csMarkB, loOR);
  for (int count : {0, 1, 7, 12}) {
    MarkRandomly(t, {2, 3, 5, 6}, count, csMarkB);
    // The block has 4 x 4 = 16 cells. Its old B marks are dropped before the new ones are set, so
    // the 32 cells outside keep theirs and only count is added.
    EXPECT_EQ(CountMarks(t, csMarkB), 48 - 16 + count);
    EXPECT_EQ(CountMarks(t, csMarkA), 48);
  }
  // Asking for more marks than the block has cells must still come to an end.
  MarkRandomly(t, {4, 4, 4, 4}, 5, csMarkA);
  EXPECT_TRUE(t.CellState(4, 4) & csMarkA);
}

TEST(MarkTools, RandomMarksFallOnEveryCellAlike) {
  SetRandSeed(20261216);
  TDataTable t;
  t.Resize(5, 4);
  constexpr int Runs = 4000, Count = 5;
  std::vector<int> hits(20, 0);
  for (int run = 0; run < Runs; ++run) {
    MarkRandomly(t, {1, 1, 5, 4}, Count, csMarkA);
    // The counters run column by column, four rows each, so cell (2, 1) lands at index 4.
    for (int c = 1; c <= 5; ++c)
      for (int r = 1; r <= 4; ++r)
        hits[size_t((c - 1) * 4 + r - 1)] += (t.CellState(c, r) & csMarkA) != 0;
  }
  // 4000 runs with 5 marks over 20 cells give 1000 hits per cell.
  const double expected = double(Runs) * Count / 20;
  double chi2 = 0;
  for (int h : hits) chi2 += (h - expected) * (h - expected) / expected;
  // 19 degrees of freedom: 43.8 is the 0.001 quantile from the top.
  EXPECT_LT(chi2, 43.8);
}

TEST(MarkTools, StatusOfASelectionAndItsRangeReadBack) {
  // Columns 2 to 3 and rows 2 to 6 make 2 x 5 = 10 cells; the texts are range, cells, columns and
  // rows.
  const std::array<QString, 4> s = SelectionStatus(3, 2, 4, 6);
  EXPECT_EQ(s[0], "2/2-3/6");
  EXPECT_EQ(s[1], "10");
  EXPECT_EQ(s[2], "2");
  EXPECT_EQ(s[3], "5");
  int c = 0, r = 0;
  ASSERT_TRUE(ReadRangeStart(s[0], c, r));
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 2);
  ASSERT_TRUE(ReadRangeStart("17/250-18/300", c, r));
  EXPECT_EQ(c, 17);
  EXPECT_EQ(r, 250);
  EXPECT_FALSE(ReadRangeStart("", c, r));
}

TEST(MarkTools, CornerJumpsAndTheCentre) {
  struct Case {
    TGridCorner Corner;
    TGridJump Jump;
  } cases[] = {{gcTopLeft, {1, 1, 2, 1}},
               {gcTopRight, {41, 1, 51, 1}},
               {gcBottomLeft, {1, 181, 2, 200}},
               {gcBottomRight, {41, 181, 51, 200}}};
  for (const Case &k : cases) {
    // With 50 columns and 10 visible, the last page starts at 50 - 10 + 1 = 41; the selected
    // column 51 is table column 50 in grid counting.
    const TGridJump j = CornerJump(k.Corner, 50, 200, 10, 20);
    EXPECT_EQ(j.LeftCol, k.Jump.LeftCol);
    EXPECT_EQ(j.TopRow, k.Jump.TopRow);
    EXPECT_EQ(j.SelCol, k.Jump.SelCol);
    EXPECT_EQ(j.SelRow, k.Jump.SelRow);
  }
  // Half a page before the target: 30 - 5 = 25. Column 48 would give 43 and is held at the last
  // page start, 41; results below 1 become 1.
  EXPECT_EQ(CentredStart(30, 50, 10), 25);
  EXPECT_EQ(CentredStart(48, 50, 10), 41);
  EXPECT_EQ(CentredStart(3, 50, 10), 1);
  EXPECT_EQ(CentredStart(2, 4, 10), 1);
}

}  // namespace
