// TDataTable cell-state operations over blocks and the whole table.
#include "datatable/datatable.h"

#include "matrix/matrix.h"
#include "tablehelpers.h"

#include <gtest/gtest.h>

namespace {
// A 3 x 2 table whose states are, column by column: 0x00 0x02 | 0x20 0x40 | 0x80 0xC0.
void FillStates(TDataTable &t) {
  t.Resize(3, 2);
  // The array is indexed by column first, as the table's calls are, but from 0 where the table
  // counts from 1.
  const uint8_t states[3][2] = {{0x00, 0x02}, {0x20, 0x40}, {0x80, 0xC0}};
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) t.SetCellState(c, r, states[c - 1][r - 1]);
}
}  // namespace

// One operation: every cell starts with the state before, is combined with mask by op and must end
// as after.
struct TLogicCase {
  const char *name;
  uint8_t before, mask;
  TLogicOp op;
  uint8_t after;
};

class DataTableSetCellStates : public testing::TestWithParam<TLogicCase> {};

TEST_P(DataTableSetCellStates, CombinesEveryStateOfTheBlock) {
  const TLogicCase &p = GetParam();
  TDataTable t;
  t.Resize(2, 3);
  t.SetAllCellStates(p.before);
  TTableLog log;
  log.Watch(t);
  // Four zeros select the whole table, so all six cells must change.
  t.SetCellStates(0, 0, 0, 0, p.mask, p.op);
  // The block reports one C, not one for each cell. The unknown operation reports it as well,
  // though its states stay.
  EXPECT_EQ(log.Take(), "C");
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(t.CellState(c, r), p.after);
}

// The Not forms invert the mask first: 0x00 | ~0xFE gives 0x01, and 0x0F ^ ~0xF0 gives 0x00. An
// operation outside the enumeration leaves 0x5A as it was.
INSTANTIATE_TEST_SUITE_P(
    Ops, DataTableSetCellStates,
    testing::Values(TLogicCase{"OrMarksA", 0x22, 0x40, loOR, 0x62},
                    TLogicCase{"AndNotClearsAOnly", 0xE2, 0x40, loANDNot, 0xA2},
                    TLogicCase{"And", 0xE2, 0x42, loAND, 0x42},
                    TLogicCase{"Xor", 0x41, 0x42, loXOR, 0x03},
                    TLogicCase{"OrNotMakesNaN", 0x00, 0xFE, loORNot, 0x01},
                    TLogicCase{"XorNot", 0x0F, 0xF0, loXORNot, 0x00},
                    TLogicCase{"UnknownOpKeeps", 0x5A, 0xFF, static_cast<TLogicOp>(9), 0x5A}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DataTableStates, SetCellStatesOnlyTouchesTheNormalisedBlock) {
  TDataTable t;
  t.Resize(3, 3);
  // The corners come in reverse order and row 9 lies beyond the table. The block becomes columns 2
  // to 3 and rows 2 to 3, so column 2 counts two marked cells.
  t.SetCellStates(3, 9, 2, 2, 0x40, loOR);
  EXPECT_EQ(t.CellState(1, 3), 0);
  EXPECT_EQ(t.CellState(2, 1), 0);
  EXPECT_EQ(t.CellState(2, 2), 0x40);
  EXPECT_EQ(t.CellState(3, 3), 0x40);
  EXPECT_EQ(t.CountMarkedCellsInColumn(2, 0x40), 2);
}

TEST(DataTableStates, MarkExchangeAndUnmarkKeepOtherBits) {
  TDataTable t;
  FillStates(t);
  // Bits 0x40 and 0x80 trade places: 0x40 becomes 0x80 and the reverse, while 0xC0 holds both and
  // stays.
  t.ExchangeMarkings();
  EXPECT_EQ(t.CellState(2, 2), 0x80);
  EXPECT_EQ(t.CellState(3, 1), 0x40);
  EXPECT_EQ(t.CellState(3, 2), 0xC0);
  EXPECT_EQ(t.CellState(1, 2), 0x02);
  t.UnmarkAllCells();
  EXPECT_EQ(t.CellState(1, 2), 0x02);
  EXPECT_EQ(t.CellState(2, 1), 0x20);
  EXPECT_EQ(t.CellState(3, 2), 0x00);
  // Only the bits of the mask flip: 0x20 turns into 0x01, and 0x00 into 0x21.
  t.InvertCellStates(0x21);
  EXPECT_EQ(t.CellState(2, 1), 0x01);
  EXPECT_EQ(t.CellState(1, 1), 0x21);
}

TEST(DataTableStates, FillMarkedCellsWritesValuesAndKeepsStates) {
  TDataTable t;
  FillStates(t);
  t.NumericData()->Fill(5);
  TTableLog log;
  log.Watch(t);
  // Only cell (1, 2) carries 0x02. It gets the value but stays empty, since filling doesn't touch
  // states.
  EXPECT_EQ(t.FillMarkedCells(0, 0x02), 1);
  EXPECT_EQ(log.Take(), "D");
  EXPECT_EQ(t.Elem(1, 2), 0.0);
  EXPECT_TRUE(t.IsEmpty(1, 2));
  // One bit of the mask is enough for a match, so 0x40, 0x80 and 0xC0 are all filled.
  EXPECT_EQ(t.FillMarkedCells(-1, 0xC0), 3);
  EXPECT_EQ(t.Elem(3, 1), -1.0);
  EXPECT_EQ(t.Elem(1, 1), 5.0);
  log.Take();
  // Without a matching cell there is no notification; the Take above emptied the log of the
  // earlier fill.
  EXPECT_EQ(t.FillMarkedCells(1, 0x08), 0);
  EXPECT_EQ(log.Take(), "");
}

TEST(DataTableStates, TestsAndCounts) {
  TDataTable t;
  FillStates(t);
  EXPECT_TRUE(t.IfRowHasCellState(1, 0xC0));
  EXPECT_FALSE(t.IfRowHasCellState(1, 0x02));
  // Row 3 and column 0 don't exist and have no states. Here 0 doesn't stand for the whole table,
  // as it does in the block calls.
  EXPECT_FALSE(t.IfRowHasCellState(3, 0xFF));
  EXPECT_TRUE(t.IfColHasCellState(1, 0x02));
  EXPECT_FALSE(t.IfColHasCellState(1, 0x40));
  EXPECT_FALSE(t.IfColHasCellState(0, 0xFF));
  EXPECT_TRUE(t.IfAnyCellHasCellState(2, 1, 3, 1, 0x80));
  EXPECT_FALSE(t.IfAnyCellHasCellState(1, 1, 2, 1, 0x80));
  EXPECT_EQ(t.CountMarkedCellsInRow(2, 0xC0), 2);
  EXPECT_EQ(t.CountMarkedCellsInRow(0, 0xFF), 0);
  EXPECT_EQ(t.CountMarkedCellsInColumn(1, 0x03), 1);
  EXPECT_EQ(t.CountMarkedCellsInColumn(3, 0x80), 2);
}

// The states are read 64 rows of several columns at a time: a state in the first, the last whole
// or the partial stretch of rows counts, in either group of columns, and only with its bit.
TEST(DataTableStates, ColumnsWithCellStateFindsStatesAtTheStretchesEdges) {
  TDataTable t;
  // 131 rows make two whole stretches, 1 to 64 and 65 to 128, and a partial one of three rows.
  t.Resize(6, 131);
  t.SetCellState(2, 1, 0x40);
  t.SetCellState(3, 131, 0x40);
  t.SetCellState(4, 64, 0x40);
  t.SetCellState(5, 65, 0x80);
  t.SetCellState(6, 100, 0xC0);
  // The result keeps the order of the request and leaves out columns 0 and 9, which don't exist.
  // Column 5 holds only 0x80 and is missing too.
  EXPECT_EQ(t.ColumnsWithCellState({6, 0, 3, 1, 2, 9, 4, 5}, 0x40),
            (std::vector<int>{6, 3, 2, 4}));
  EXPECT_EQ(t.ColumnsWithCellState({1, 2, 3, 4, 5, 6}, 0x80), (std::vector<int>{5, 6}));
  EXPECT_TRUE(t.ColumnsWithCellState({}, 0xFF).empty());
  EXPECT_TRUE(t.IfColHasCellState(3, 0x40));
  EXPECT_TRUE(t.IfAnyCellHasCellState(3, 131, 3, 131, 0x40));
  // The block ends one row before column 4's state in row 64, so reading the whole stretch without
  // cutting it at row 63 would wrongly find it.
  EXPECT_FALSE(t.IfAnyCellHasCellState(3, 1, 5, 63, 0x40));
}
