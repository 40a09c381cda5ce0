// The matrix clipboard's operations: slot headings, the chooser's first slot, heading clicks and
// the buttons they enable, appending and replacing by marked columns and rows.
#include "dataedit/matclipboardops.h"

#include "tablefixtures.h"

#include <gtest/gtest.h>

namespace {

// The operations run on small numbered tables, where the cell in column c and row r starts as
// c*100 + r, so a moved cell tells where it came from. Heading clicks mark cells with csMarkA,
// keep the kind of selection in a mode variable of the caller and return the button states. The
// append and replace functions then work from those marks without being given the mode, so a test
// clicks first and transfers afterwards.
TEST(MatClipboard, HeadingIsShortenedAfter40Characters) {
  EXPECT_EQ(ShortenedSlotHeading(QString(40, u'x')), QString(40, u'x'));
  EXPECT_EQ(ShortenedSlotHeading(QString(45, u'y')), QString(38, u'y') + "..");
  EXPECT_EQ(ShortenedSlotHeading(QString(41, u'z')).size(), 40);
}

// occupied[0] stands for slot 1, so a free entry at position 3 gives slot 4. Slot 8 is the answer
// when the first seven are taken, whether or not it is occupied itself.
struct PreselectCase {
  const char *name;
  std::array<bool, 8> occupied;
  int expected;
};

class Preselect : public testing::TestWithParam<PreselectCase> {};

TEST_P(Preselect, FirstFreeOfAToGElseH) {
  EXPECT_EQ(PreselectedSlot(GetParam().occupied), GetParam().expected);
}

// Entries left out of an initializer are false, so seven times true leaves the last slot free.
INSTANTIATE_TEST_SUITE_P(
    Slots, Preselect,
    testing::Values(PreselectCase{"AllFree", {}, 1}, PreselectCase{"AOccupied", {true}, 2},
                    PreselectCase{"AToGOccupied", {true, true, true, true, true, true, true}, 8},
                    PreselectCase{
                        "AllOccupied", {true, true, true, true, true, true, true, true}, 8},
                    PreselectCase{"GapAtD", {true, true, true, false, true}, 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MatClipboard, SecondClickOnAColumnHeadingClearsItAndDisablesTheButtons) {
  TDataTable slot;
  FillNumbered(slot, 4, 5);
  int mode = lmNone;
  // The first flag goes with either kind of selection, the second with columns and the third with
  // rows.
  EXPECT_EQ(ClickColumnHeading(slot, 3, mode), (TTransferButtons{true, true, false}));
  EXPECT_EQ(mode, lmColumns);
  EXPECT_EQ(slot.CountMarkedCellsInColumn(3, csMarkA), 5);
  EXPECT_EQ(ClickColumnHeading(slot, 3, mode), TTransferButtons{});
  EXPECT_EQ(mode, lmNone);
  EXPECT_FALSE(AnyMarked(slot));
}

TEST(MatClipboard, RowHeadingAfterColumnHeadingsRemovesTheColumnMarks) {
  TDataTable slot;
  FillNumbered(slot, 3, 4);
  int mode = lmNone;
  ClickColumnHeading(slot, 1, mode);
  ClickColumnHeading(slot, 2, mode);
  EXPECT_EQ(ClickRowHeading(slot, 2, mode), (TTransferButtons{true, false, true}));
  EXPECT_EQ(mode, lmRows);
  // One cell is left in column 1, the one where the marked row 2 crosses it.
  EXPECT_EQ(slot.CountMarkedCellsInColumn(1, csMarkA), 1);
  EXPECT_EQ(slot.CountMarkedCellsInRow(2, csMarkA), 3);
  EXPECT_EQ(slot.CountMarkedCellsInRow(1, csMarkA), 0);
}

TEST(MatClipboard, ButtonStatesFollowTheMarksAndTheLastMode) {
  TDataTable slot;
  FillNumbered(slot, 2, 2);
  EXPECT_EQ(SlotButtonStates(slot, lmNone), TTransferButtons{});
  slot.SetAllCellStates(csMarkA);
  EXPECT_EQ(SlotButtonStates(slot, lmAll), (TTransferButtons{true, true, true}));
  // The marks are the same as for lmAll; the mode alone takes the column flag away.
  EXPECT_EQ(SlotButtonStates(slot, lmRows), (TTransferButtons{true, false, true}));
}

class Transfer : public testing::Test {
 protected:
  // Both tables have three rows, so columns of Slot fit Data. Their column counts are 2 and 3, so
  // rows of Slot do not.
  void SetUp() override {
    FillNumbered(Data, 2, 3, "D");
    FillNumbered(Slot, 3, 3, "PC");
    Slot.SetMScaleType(2, stNominal);
    Slot.SetNominalID(2, 1, "low");
    Slot.SetCellState(3, 2, csEmpty);
  }
  TDataTable Data, Slot;
};

TEST_F(Transfer, AppendedColumnsAreNamedAfterTheSlotAndLoseTheirMarks) {
  int mode = lmNone;
  ClickColumnHeading(Slot, 2, mode);
  ClickColumnHeading(Slot, 3, mode);
  ASSERT_EQ(AppendMarkedColumns(Data, Slot, "Scores"), 2);
  ASSERT_EQ(Data.NrOfColumns(), 4);
  EXPECT_EQ(Data.ColName(3), "[Scores] PC2");
  EXPECT_EQ(Data.ColName(4), "[Scores] PC3");
  EXPECT_EQ(Data.MScaleType(3), stNominal);
  EXPECT_EQ(Data.NominalID(3, 1), "low");
  EXPECT_EQ(Data.Elem(4, 3), 303);
  // The comparison is exact: the empty state comes along with the cell, but the mark set by the
  // click must be gone.
  EXPECT_EQ(Data.CellState(4, 2), csEmpty);
  EXPECT_FALSE(AnyMarked(Data));
  EXPECT_EQ(Data.ColName(1), "D1");
}

TEST_F(Transfer, ColumnsOfAnotherRowCountOrWithoutMarksChangeNothing) {
  // Matching row counts without marks give 0, a count of nothing appended; a differing row count
  // gives AppendUnmatched even though all cells are marked.
  EXPECT_EQ(AppendMarkedColumns(Data, Slot, "S"), 0);
  TDataTable tall;
  FillNumbered(tall, 1, 4);
  tall.SetAllCellStates(csMarkA);
  EXPECT_EQ(AppendMarkedColumns(Data, tall, "S"), AppendUnmatched);
  EXPECT_EQ(Data.NrOfColumns(), 2);
}

TEST_F(Transfer, AppendedRowsKeepNamesAndClasses) {
  TDataTable slot;
  FillNumbered(slot, 2, 4);
  slot.SetRowAttrib(3, 7);
  int mode = lmNone;
  ClickRowHeading(slot, 3, mode);
  ASSERT_EQ(AppendMarkedRows(Data, slot), 1);
  ASSERT_EQ(Data.NrOfRows(), 4);
  EXPECT_EQ(Data.RowName(4), "R3");
  EXPECT_EQ(Data.RowAttrib(4), 7);
  EXPECT_EQ(Data.Elem(2, 4), 203);
  EXPECT_FALSE(AnyMarked(Data));
  // Slot has no marks here either, so the differing column count is reported ahead of the missing
  // selection.
  EXPECT_EQ(AppendMarkedRows(Data, Slot), AppendUnmatched);
}

TEST_F(Transfer, ReplaceByARowSelectionKeepsEveryColumn) {
  int mode = lmNone;
  ClickRowHeading(Slot, 2, mode);
  // The marks alone decide the shape: row 2 is marked across all columns, so it becomes row 1 with
  // 102 in its first cell, and the empty cell [3,2] moves to [3,1].
  ReplaceByMarkedCells(Data, Slot);
  ASSERT_EQ(Data.NrOfColumns(), 3);
  ASSERT_EQ(Data.NrOfRows(), 1);
  EXPECT_EQ(Data.ColName(2), "PC2");
  EXPECT_EQ(Data.NominalID(2, 1), "low");
  EXPECT_EQ(Data.RowName(1), "R2");
  EXPECT_EQ(Data.Elem(1, 1), 102);
  EXPECT_EQ(Data.CellState(3, 1), csEmpty);
  EXPECT_FALSE(AnyMarked(Data));
}

TEST_F(Transfer, ReplaceByAColumnSelectionKeepsEveryRow) {
  int mode = lmNone;
  ClickColumnHeading(Slot, 3, mode);
  Slot.SetRowAttrib(2, 5);
  ReplaceByMarkedCells(Data, Slot);
  ASSERT_EQ(Data.NrOfColumns(), 1);
  ASSERT_EQ(Data.NrOfRows(), 3);
  EXPECT_EQ(Data.ColName(1), "PC3");
  EXPECT_EQ(Data.RowAttrib(2), 5);
  // Column 3 became column 1 while the rows kept their places, so 303 now stands in [1,3].
  EXPECT_EQ(Data.Elem(1, 3), 303);
  EXPECT_FALSE(AnyMarked(Data));
}

}  // namespace
