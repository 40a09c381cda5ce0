// TDataTable structure edits, sorts and searches.
#include "datatable/datatable.h"

#include "foundation/calcprogress.h"
#include "matrix/matrix.h"
#include "matrix/matrixsort.h"
#include "tablehelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>

namespace {
// Three columns (values 3, 1, 2 / 30, 10, 20 / 300, 100, 200), rows named a, b, c with
// attributes 7, 300, 5 and states 0x40, 0x80, 0x00 in column 1; column 3 nominal with "x".
void ThreeRows(TDataTable &t) {
  // Resizing and filling come first, since names, attributes and states need their rows. The last
  // two calls leave column 3 nominal whatever scale it had before, so tests may call this again on
  // a table that they have cut down or emptied.
  SetColumns(t, {{3, 1, 2}, {30, 10, 20}, {300, 100, 200}});
  const char *names[3] = {"a", "b", "c"};
  const int attribs[3] = {7, 300, 5};
  const uint8_t states[3] = {0x40, 0x80, 0x00};
  for (int r = 1; r <= 3; ++r) {
    t.SetRowName(r, names[r - 1]);
    t.SetRowAttrib(r, attribs[r - 1]);
    t.SetCellState(1, r, states[r - 1]);
  }
  t.SetColName(3, "nom");
  t.AddNominalID(3, "x");
  t.SetMScaleType(3, stInterval);
  t.SetMScaleType(3, stNominal);
}

std::vector<QString> RowNames(const TDataTable &t) {
  std::vector<QString> v;
  for (int r = 1; r <= t.NrOfRows(); ++r) v.push_back(t.RowName(r));
  return v;
}

std::vector<QString> ColNames(const TDataTable &t) {
  std::vector<QString> v;
  for (int c = 1; c <= t.NrOfColumns(); ++c) v.push_back(t.ColName(c));
  return v;
}
}  // namespace

// InsertRow takes 1 to NrOfRows + 1. With four rows, 5 appends; with five rows, 7 is past the
// limit of 6 and changes nothing. A new row has zero values, no name and state 0, and the rows
// below keep their own name, attribute and states: b with 300 and 0x80 goes from row 2 to row 3.
TEST(DataTableStruct, InsertRowShiftsEverythingAndAppendsAtTheEnd) {
  TDataTable t;
  ThreeRows(t);
  TTableLog log;
  log.Watch(t);
  t.InsertRow(2);
  EXPECT_EQ(log.Take(), "RNACS");
  EXPECT_EQ(t.NrOfRows(), 4);
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{3, 0, 1, 2}));
  EXPECT_EQ(RowNames(t), (std::vector<QString>{"a", "", "b", "c"}));
  EXPECT_EQ(t.RowAttrib(3), 300);
  EXPECT_EQ(t.CellState(1, 3), 0x80);
  EXPECT_EQ(t.CellState(1, 2), 0);
  t.InsertRow(5);
  EXPECT_EQ(t.NrOfRows(), 5);
  EXPECT_EQ(t.RowName(5), "");
  t.InsertRow(7);
  EXPECT_EQ(t.NrOfRows(), 5);
}

TEST(DataTableStruct, RemoveRowKeepsTheLastOne) {
  TDataTable t;
  ThreeRows(t);
  t.RemoveRow(1);
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{10, 20}));
  EXPECT_EQ(RowNames(t), (std::vector<QString>{"b", "c"}));
  EXPECT_EQ(t.CellState(1, 1), 0x80);
  // Two rows are left here, b and c. This call drops c, and the next one is ignored because b is
  // then the only row. RemoveRows has no such limit and can empty the table.
  t.RemoveRow(2);
  t.RemoveRow(1);
  EXPECT_EQ(t.NrOfRows(), 1);
  EXPECT_EQ(t.RowName(1), "b");
}

TEST(DataTableStruct, InsertAndRemoveColumnsMoveWholeColumns) {
  TDataTable t;
  ThreeRows(t);
  t.SetMScaleType(2, stNominal);
  // An ID is stored while column 2 is nominal, then the scale goes back to ratio. Once the column
  // has moved to place 3 it must count no IDs, while the nominal column beside it keeps "x".
  t.SetNominalID(2, 4, "hid");
  t.SetMScaleType(2, stRatio);
  t.InsertColumn(1);
  EXPECT_EQ(ColNames(t), (std::vector<QString>{"", "C-1", "C-2", "nom"}));
  EXPECT_EQ(t.MScaleType(1), stInterval);
  EXPECT_EQ(t.MScaleType(3), stRatio);
  EXPECT_EQ(t.MScaleType(4), stNominal);
  EXPECT_EQ(t.NominalID(4, 0), "x");
  EXPECT_EQ(t.CountNominalIDs(3), 0);
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(t.CellState(2, 1), 0x40);
  // Column 2 is now the former column 1, the one that carried the states. They must go with it, so
  // C-2 moves into its place with state 0.
  t.RemoveColumn(2);
  EXPECT_EQ(ColNames(t), (std::vector<QString>{"", "C-2", "nom"}));
  EXPECT_EQ(ColumnOf(t, 3), (std::vector<double>{300, 100, 200}));
  EXPECT_EQ(t.NominalID(3, 0), "x");
  EXPECT_EQ(t.CellState(2, 1), 0);
}

TEST(DataTableStruct, RemoveRowsBlockAndAll) {
  TDataTable t;
  ThreeRows(t);
  // Row 4 does not exist, so the call returns -1 and removes nothing. The next call gives its
  // bounds in reverse, 3 and 2, and still removes both rows, while 0, 0 stands for the whole
  // table. The result is the number of rows removed.
  EXPECT_EQ(t.RemoveRows(2, 4), -1);
  EXPECT_EQ(t.RemoveRows(3, 2), 2);
  EXPECT_EQ(RowNames(t), (std::vector<QString>{"a"}));
  ThreeRows(t);
  EXPECT_EQ(t.RemoveRows(0, 0), 3);
  EXPECT_EQ(t.NrOfRows(), 0);
  // With no rows left, row 1 is NrOfRows + 1, so the insertion is valid. The columns outlived the
  // removal, which is why cell (1, 1) can be read and gives 0.
  t.InsertRow(1);
  EXPECT_EQ(t.NrOfRows(), 1);
  EXPECT_EQ(t.Elem(1, 1), 0.0);
}

TEST(DataTableStruct, RemoveMarkedColumnsKeepsTheOthersWithTheirHeadings) {
  TDataTable t;
  ThreeRows(t);
  // Clears the states that ThreeRows put in column 1, which share the bit 0x40 and would mark that
  // column too. A single marked cell, here (2, 2), is enough to have its whole column removed.
  t.SetAllCellStates(0);
  t.SetCellState(2, 2, 0x40);
  EXPECT_EQ(t.RemoveMarkedColumns(0, 0, 0x40), 1);
  EXPECT_EQ(ColNames(t), (std::vector<QString>{"C-1", "nom"}));
  EXPECT_EQ(t.MScaleType(2), stNominal);
  EXPECT_EQ(t.NominalID(2, 0), "x");
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{300, 100, 200}));
  // Bounds that do not fit the table give -1, as opposed to 0 when the bounds are fine but no
  // column is marked. Both remaining columns are then unmarked, and removing them may leave a
  // table without columns.
  EXPECT_EQ(t.RemoveMarkedColumns(0, 3, 0x40), -1);
  EXPECT_EQ(t.RemoveMarkedColumns(0, 0, 0x40), 0);
  EXPECT_EQ(t.RemoveUnmarkedColumns(0, 0, 0x40), 2);
  EXPECT_EQ(t.NrOfColumns(), 0);
}

TEST(DataTableStruct, RemoveMarkedAndUnmarkedRows) {
  TDataTable t;
  ThreeRows(t);
  TTableLog log;
  log.Watch(t);
  // A row counts as marked when one of its cells shares a bit with the mask. None of 0x40, 0x80
  // and 0x00 has a bit in 0x3F, so all three rows are unmarked and go. With 0xC0 below, rows a and
  // b match by one bit each and only c stays.
  EXPECT_EQ(t.RemoveUnmarkedRows(0, 0, 0x3F), 3);
  ThreeRows(t);
  // Drops the events of the removal and the refill, so that the next Take sees those of
  // RemoveMarkedRows alone.
  log.Take();
  EXPECT_EQ(t.RemoveMarkedRows(0, 0, 0xC0), 2);
  EXPECT_EQ(log.Take(), "RS");
  EXPECT_EQ(RowNames(t), (std::vector<QString>{"c"}));
  EXPECT_EQ(ColumnOf(t, 3), (std::vector<double>{200}));
  ThreeRows(t);
  t.SetAllCellStates(0x40);
  EXPECT_EQ(t.RemoveUnmarkedRows(0, 0, 0x40), 0);
  EXPECT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.RemoveMarkedRows(4, 1, 0x40), -1);
}

TEST(DataTableStruct, ExchangeAndMirror) {
  TDataTable t;
  ThreeRows(t);
  TTableLog log;
  log.Watch(t);
  t.ExchangeRows(1, 2);
  EXPECT_EQ(log.Take(), "DCANS");
  EXPECT_EQ(t.RowAttrib(1), 300);
  EXPECT_EQ(t.RowAttrib(2), 7);
  EXPECT_EQ(t.CellState(1, 1), 0x80);
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{10, 30, 20}));
  // Column 1 holds the states 0x80, 0x40, 0 after the row exchange. They travel with the column to
  // place 3, as do its heading and, in the other direction, the nominal ID "x".
  t.ExchangeColumns(1, 3);
  EXPECT_EQ(ColNames(t), (std::vector<QString>{"nom", "C-2", "C-1"}));
  EXPECT_EQ(t.NominalID(1, 0), "x");
  EXPECT_EQ(t.CellState(3, 1), 0x80);
  // Indices outside 1 to the count make an exchange do nothing. Zero is no shorthand for the whole
  // range here, unlike in the sorts and block removals.
  t.ExchangeColumns(1, 4);
  t.ExchangeRows(0, 1);
  EXPECT_EQ(t.ColName(1), "nom");
  log.Take();
  // The rows stand as b, a, c after the exchange, so mirroring gives c, a, b. An odd count leaves
  // the middle row in place.
  t.MirrorRows();
  EXPECT_EQ(log.Take(), "DCANS");
  EXPECT_EQ(RowNames(t), (std::vector<QString>{"c", "a", "b"}));
  t.MirrorColumns();
  EXPECT_EQ(ColNames(t), (std::vector<QString>{"C-1", "C-2", "nom"}));
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{2, 3, 1}));
}

// Sorts run the same with and without an OnSortExchange listener (which makes the table move
// its data at every exchange instead of once); both must give one outcome.
class DataTableSortRows : public testing::TestWithParam<bool> {};

TEST_P(DataTableSortRows, ByColumnMovesStatesAndOptionallyHeadings) {
  TDataTable t;
  ThreeRows(t);
  std::vector<std::tuple<int, int, int, int, int>> reports;
  if (GetParam())
    t.OnSortExchange = [&](QObject *s, uint8_t w, int i, int j, int f, int l) {
      EXPECT_EQ(s, &t);
      reports.emplace_back(w, i, j, f, l);
    };
  // The arguments are the key column, the direction, the block as low column, low row, high
  // column, high row, and whether headings move. A zero bound means the edge of the table. With
  // false the names stay a, b, c while values and states move.
  t.SortRows(1, true, 0, 0, 0, 0, false);
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(ColumnOf(t, 3), (std::vector<double>{100, 200, 300}));
  EXPECT_EQ(t.CellState(1, 1), 0x80);
  EXPECT_EQ(t.CellState(1, 3), 0x40);
  EXPECT_EQ(RowNames(t), (std::vector<QString>{"a", "b", "c"}));
  if (GetParam()) {
    // ASSERT rather than EXPECT, because reports[0] below must exist. The listener gets the bounds
    // already resolved: zeros were passed to SortRows, but the report says 1 and 3.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(std::get<0>(reports[0]), 2);
    EXPECT_EQ(std::get<3>(reports[0]), 1);
    EXPECT_EQ(std::get<4>(reports[0]), 3);
  }
  // The names did not move in the first sort, so a, b, c now stand beside 10, 20, 30. This sort
  // takes them along, which gives c, b, a beside 30, 20, 10.
  t.SortRows(2, false, 0, 0, 0, 0, true);
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{30, 20, 10}));
  EXPECT_EQ(RowNames(t), (std::vector<QString>{"c", "b", "a"}));
}

// Empty key cells go last in either direction, whatever they store, along rows and columns.
TEST_P(DataTableSortRows, EmptyKeysGoLast) {
  struct TCase {
    bool Ascending;
    std::vector<double> Keys;
  };
  for (const TCase &c : {TCase{true, {1, 2, 4}}, TCase{false, {4, 2, 1}}}) {
    SCOPED_TRACE(c.Ascending);
    TDataTable t;
    // Rows 1 and 3 become empty but store 0 and 1e300, which would lead the ascending and the
    // descending order if values alone decided. The filled keys 4, 1, 2 must take rows 1 to 3,
    // leaving rows 4 and 5 to the empty ones.
    SetColumns(t, {{0, 4, 1e300, 1, 2}, {1, 2, 3, 4, 5}});
    for (int r : {1, 3}) t.SetCellState(1, r, csEmpty);
    if (GetParam()) t.OnSortExchange = [](QObject *, uint8_t, int, int, int, int) {};
    t.SortRows(1, c.Ascending, 0, 0, 0, 0, false);
    const std::vector<double> keys = ColumnOf(t, 1);
    EXPECT_EQ(std::vector<double>(keys.begin(), keys.begin() + 3), c.Keys);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(t.IsEmpty(1, r), r > 3) << r;
    TDataTable w;
    w.Resize(5, 1);
    for (int k = 1; k <= 5; ++k) w.SetElem(k, 1, t.Elem(2, k));
    w.SetCellState(2, 1, csEmpty);
    // The value is written after the state, and the cell must still be empty afterwards: SetElem
    // does not clear the mark. As the smallest key, -1e300 would come first in ascending order,
    // yet column 2 has to end as column 5 both ways.
    w.SetElem(2, 1, -1e300);
    w.SortCols(1, c.Ascending, 0, 0, 0, 0, false);
    EXPECT_TRUE(w.IsEmpty(5, 1));
    EXPECT_EQ(w.Elem(5, 1), -1e300);
  }
}

TEST_P(DataTableSortRows, KeyOutsideTheBlockMovesAlong) {
  TDataTable t;
  ThreeRows(t);
  // The listener does nothing, as its mere presence selects the path that moves data at each
  // exchange.
  if (GetParam()) t.OnSortExchange = [](QObject *, uint8_t, int, int, int, int) {};
  // The block is column 2 alone and the key is column 1. The key column is reordered with the
  // block, states included, so that keys and rows still match; column 3 is in neither and stays.
  t.SortRows(1, true, 2, 0, 2, 0, false);
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(ColumnOf(t, 3), (std::vector<double>{300, 100, 200}));
  EXPECT_EQ(t.CellState(1, 1), 0x80);
}

TEST_P(DataTableSortRows, ByAttributesAndNames) {
  TDataTable t;
  ThreeRows(t);
  if (GetParam()) t.OnSortExchange = [](QObject *, uint8_t, int, int, int, int) {};
  TTableLog log;
  log.Watch(t);
  // The attributes 7, 300, 5 put the rows in the order c, a, b. Names and values follow, though
  // only the events D and A are sent.
  t.SortRowAttributes(true, 0, 0, 0, 0);
  EXPECT_EQ(log.Take(), "DA");
  EXPECT_EQ(RowNames(t), (std::vector<QString>{"c", "a", "b"}));
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{2, 3, 1}));
  t.SetRowName(1, "b");
  t.SetRowName(2, "A");
  t.SetRowName(3, "B");
  t.SetRowAttrib(2, -1);
  // The second argument makes case irrelevant: b, A, B becomes A, b, B, with b and B equal and
  // left in their order. Column 1 shows it as 3, 2, 1, where a case-sensitive order would give 3,
  // 1, 2. The block is column 1, so column 2 keeps 20, 30, 10, but the attribute -1 still follows
  // its name.
  t.SortRowNames(true, true, 1, 0, 1, 0);
  EXPECT_EQ(t.RowName(1), "A");
  EXPECT_EQ(t.RowAttrib(1), -1);
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{20, 30, 10}));
  t.SetRowName(1, "b");
  t.SetRowName(2, "a");
  t.SetRowName(3, "B");
  // Case counts in this call, and capitals sort before small letters, so B precedes a.
  t.SortRowNames(true, 0, 0, 0, 0);
  EXPECT_EQ(RowNames(t), (std::vector<QString>{"B", "a", "b"}));
}

INSTANTIATE_TEST_SUITE_P(Listener, DataTableSortRows, testing::Bool(),
                         [](const auto &info) { return info.param ? "Reported" : "Silent"; });

// Keys without ties, with ties (and 0 beside -0) and with NaN: a table sorted without a listener
// ends in the order that the exchanges reported to a listener leave, ties included.
TEST(DataTableSortRowsOrder, EveryKindOfKeyEndsAsTheReportedExchangesLeaveIt) {
  struct TKeys {
    const char *name;
    double (*key)(int);
  };
  // Each function maps a row number to its key. In "ties", row 7 gives -0.0 and row 11 gives 0.0,
  // which compare equal but differ in their bits, so a sort working on bit patterns must treat
  // them as one key.
  const TKeys kinds[] = {
      {"distinct", [](int r) { return std::sin(r * 0.731) * 1e3; }},
      {"ties", [](int r) { return r % 7 == 0 ? -0.0 : double((r * 37) % 11); }},
      {"nan", [](int r) { return r % 13 == 0 ? std::nan("") : std::cos(r * 1.3); }},
      // Both signs, infinities, subnormals, neighbours in the last place and the far exponents.
      {"signs and magnitudes",
       [](int r) {
         if (r < 3) return (r == 1 ? -1 : 1) * std::numeric_limits<double>::infinity();
         // The remainder by 4 picks the magnitude and the remainder by 8 the sign, so each of the
         // four kinds occurs with both signs. Row 5, for example, gives -5e-310, a subnormal.
         const double v[] = {r * 1e300, 1e-310 * r, 1 + r * 0x1p-52,
                             std::ldexp(1 + r * 0x1p-40, r % 600 - 300)};
         return (r % 8 < 4 ? 1 : -1) * v[r % 4];
       }},
      // The only tie is of the two zeros, whose bits differ.
      {"one zero of each sign", [](int r) { return r == 5   ? -0.0
                                                   : r == 9 ? 0.0
                                                            : r + 0.5; }}};
  constexpr int Rows = 2000;
  for (const TKeys &kind : kinds) {
    for (const bool ascending : {true, false}) {
      SCOPED_TRACE(std::string(kind.name) + (ascending ? " ascending" : " descending"));
      TDataTable reported, silent;
      for (TDataTable *t : {&reported, &silent}) {
        t->Resize(2, Rows);
        for (int r = 1; r <= Rows; ++r) {
          t->SetElem(1, r, kind.key(r));
          // Column 2 keeps the original row number, so comparing it after the sort reveals the
          // order of equal keys, which the keys would hide. Column 1 cannot be compared itself:
          // NaN is unequal to NaN.
          t->SetElem(2, r, r);
        }
      }
      reported.OnSortExchange = [](QObject *, uint8_t, int, int, int, int) {};
      reported.SortRows(1, ascending, 0, 0, 0, 0, true);
      silent.SortRows(1, ascending, 0, 0, 0, 0, true);
      EXPECT_EQ(ColumnOf(silent, 2), ColumnOf(reported, 2));
      EXPECT_EQ(RowNames(silent), RowNames(reported));
    }
  }
}

// A range of rows inside a table long enough to move on threads: the rows outside stay, and the
// values, states, names and attributes inside end as the reported exchanges one by one leave them.
TEST(DataTableSortRowsOrder, ARangeOfRowsOnThreadsEndsAsTheReportedExchangesLeaveIt) {
  constexpr int Rows = 350'000, Low = 7, High = Rows - 5;
  TDataTable reported, silent;
  for (TDataTable *t : {&reported, &silent}) {
    t->Resize(3, Rows);
    for (int r = 1; r <= Rows; ++r) {
      t->SetElem(1, r, std::sin(r * 0.731));
      t->SetElem(2, r, r);
      // The states sit outside the key column, where an empty mark would change the order. Cycles
      // of 5 for states and 7 for attributes make a row that received another row's data likely to
      // show.
      t->SetCellState(3, r, uint8_t(r % 5));
      t->SetRowAttrib(r, r % 7);
    }
  }
  reported.OnSortExchange = [](QObject *, uint8_t, int, int, int, int) {};
  reported.SortRows(1, true, 1, Low, 3, High, true);
  silent.SortRows(1, true, 1, Low, 3, High, true);
  EXPECT_EQ(ColumnOf(silent, 1), ColumnOf(reported, 1));
  EXPECT_EQ(ColumnOf(silent, 2), ColumnOf(reported, 2));
  EXPECT_EQ(RowNames(silent), RowNames(reported));
  for (int r = 1; r <= Rows; ++r) {
    ASSERT_EQ(silent.CellState(3, r), reported.CellState(3, r)) << r;
    ASSERT_EQ(silent.RowAttrib(r), reported.RowAttrib(r)) << r;
  }
  // Column 2 was filled with row numbers, so the rows next to the range, 6 and 349996, and the two
  // ends of the table must still hold their own.
  for (int r : {1, Low - 1, High + 1, Rows}) EXPECT_EQ(silent.Elem(2, r), r);
}

// The progress hook lets windows paint; whenever it runs during a long sort or shuffle, every row
// still holds its own cells (column 2 is twice column 1 in each row).
TEST(DataTableSortRowsOrder, TheProgressHookNeverMeetsHalfMovedRows) {
  constexpr int Rows = 600'000;
  TDataTable t;
  t.Resize(2, Rows);
  for (int r = 1; r <= Rows; ++r) {
    t.SetElem(1, r, std::sin(r * 0.731));
    // Doubling a double is exact here, so the hook can compare with != and needs no tolerance.
    t.SetElem(2, r, 2 * std::sin(r * 0.731));
  }
  int mixed = 0;
  OnCalcProgress = [&](double) {
    for (int r = 1; r <= Rows; ++r)
      if (t.Elem(2, r) != 2 * t.Elem(1, r)) ++mixed;
  };
  t.SortRows(1, true, 0, 0, 0, 0, true);
  TIntArray order(Rows);
  // The order lists 1-based row numbers, each once, from Rows down to 1. Applied to the ascending
  // result it reverses the table, hence the check for falling values at the end.
  for (int k = 0; k < Rows; ++k) order[size_t(k)] = Rows - k;
  EXPECT_TRUE(t.PermuteRows(order));
  // The hook is global and refers to t and mixed, so it must be cleared before they go out of
  // scope. The checks before this line are EXPECTs, which do not leave the test early.
  OnCalcProgress = nullptr;
  EXPECT_EQ(mixed, 0);
  for (int r = 2; r <= Rows; ++r) ASSERT_GE(t.Elem(1, r - 1), t.Elem(1, r)) << r;
}

TEST(DataTableStruct, SortColsAndColumnHeadings) {
  TDataTable t;
  SetColumns(t, {{2, 0}, {3, 1}, {1, 5}});
  t.SetColName(1, "b");
  t.SetColName(2, "C");
  t.SetColName(3, "a");
  t.SetColAttrib(1, 9);
  t.AddNominalID(3, "id");
  t.SetCellState(3, 2, 0x40);
  t.SortCols(1, true, 0, 0, 0, 0, true);
  EXPECT_EQ(ColNames(t), (std::vector<QString>{"a", "b", "C"}));
  EXPECT_EQ(t.NominalID(1, 0), "id");
  EXPECT_EQ(t.CellState(1, 2), 0x40);
  EXPECT_EQ(t.Elem(1, 2), 5.0);
  // Descending without regard to case gives C, b, a. If case counted, C would come last, as
  // capitals are below small letters.
  t.SortColNames(false, true, 0, 0, 0, 0);
  EXPECT_EQ(ColNames(t), (std::vector<QString>{"C", "b", "a"}));
  EXPECT_EQ(t.Elem(1, 1), 3.0);
  // Column b is the one given an attribute, 9, so the descending order puts it first.
  t.SortColAttributes(false, 0, 0, 0, 0);
  EXPECT_EQ(t.ColName(1), "b");
  // Only row 1 of the block moves; row 2 stays where it was.
  t.SortCols(1, true, 0, 1, 0, 1, false);
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{1, 0}));
  EXPECT_EQ(t.ColName(1), "b");
}

TEST(DataTableStruct, DirectMatrixSortsFollowTheLastHeadingChoice) {
  TDataTable t;
  ThreeRows(t);
  int reports = 0;
  t.OnSortExchange = [&](QObject *, uint8_t, int, int, int, int) { ++reports; };
  t.SortRows(1, true, 0, 0, 0, 0, true);
  reports = 0;
  // Sorting the matrix directly passes no heading choice, so the table applies the one from its
  // last sort, true here. Rows b, c, a become a, c, b with their states, and the listener is told
  // of these exchanges too.
  SortMatrixRows(*t.NumericData(), 2, false, 0, 0, 0, 0);
  EXPECT_GT(reports, 0);
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{30, 20, 10}));
  EXPECT_EQ(RowNames(t), (std::vector<QString>{"a", "c", "b"}));
  EXPECT_EQ(t.CellState(1, 1), 0x40);
}

TEST(DataTableStruct, DirectMatrixColumnSortsMoveColumnStates) {
  TDataTable t;
  SetColumns(t, {{2, 0}, {1, 5}});
  t.SetColName(1, "two");
  t.SetCellState(1, 2, 0x80);
  t.SortCols(1, true, 0, 0, 0, 0, false);
  EXPECT_EQ(t.ColName(1), "two");
  EXPECT_EQ(t.CellState(2, 2), 0x80);
  // The first sort moved the state 0x80 to column 2 along with its values. Row 2 now reads 5, 0,
  // so this sort swaps the columns back and the state returns. The heading stays, since the last
  // choice was false.
  SortMatrixCols(*t.NumericData(), 2, true, 0, 0, 0, 0);
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{2, 0}));
  EXPECT_EQ(t.CellState(2, 2), 0x00);
  EXPECT_EQ(t.CellState(1, 2), 0x80);
  EXPECT_EQ(t.ColName(1), "two");
}

TEST(DataTableSearch, FindByNameIgnoresBlanksAndCase) {
  TDataTable t;
  ThreeRows(t);
  t.SetColName(2, "MASS");
  EXPECT_EQ(t.FindColIndex(" mass "), 2);
  // The whole name has to match, not just its beginning. Indices start at 1, which leaves 0 to
  // mean not found.
  EXPECT_EQ(t.FindColIndex("mas"), 0);
  EXPECT_EQ(t.FindRowIndex("C"), 3);
  EXPECT_EQ(t.FindRowIndex("d"), 0);
}

struct TFindCase {
  const char *name;
  TCompareMode op;
  double limit, limit2;
  int result;
};

class DataTableFindCells : public testing::TestWithParam<TFindCase> {};

TEST_P(DataTableFindCells, ComparesRawValues) {
  // Column 1: 1..4, column 2: 5..8; cell (1, 2) is empty but keeps its value 2.
  TDataTable t;
  SetColumns(t, {{1, 2, 3, 4}, {5, 6, 7, 8}});
  t.SetIsEmpty(1, 2, true);
  TInt2DArray list;
  EXPECT_EQ(t.FindCells(GetParam().limit, GetParam().limit2, GetParam().op, 0, 0, 0, 0, list),
            GetParam().result);
}

// The counts include the empty cell's value 2, as EQ 2 giving 1 shows. Both limits belong to the
// range: 1 to 3 finds 1, 2 and 3, and outside 2 to 6 lie just 1, 7 and 8. A mode that is none of
// the known ones gives -1.
INSTANTIATE_TEST_SUITE_P(
    Modes, DataTableFindCells,
    testing::Values(TFindCase{"LT", cmLT, 3, 0, 2}, TFindCase{"GT", cmGT, 3, 0, 5},
                    TFindCase{"LE", cmLE, 3, 0, 3}, TFindCase{"GE", cmGE, 3, 0, 6},
                    TFindCase{"EQ", cmEQ, 2, 0, 1}, TFindCase{"NE", cmNE, 2, 0, 7},
                    TFindCase{"InRange", cmInRange, 1, 3, 3},
                    TFindCase{"OutOfRange", cmOutOfRange, 2, 6, 3},
                    TFindCase{"Unknown", static_cast<TCompareMode>(8), 0, 0, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DataTableSearch, FindCellsListsColumnsThenRowsUpToTheLimit) {
  TDataTable t;
  SetColumns(t, {{1, 2, 3}, {2, 9, 1}});
  TInt2DArray list;
  EXPECT_EQ(t.FindCells(1, 2, cmInRange, 0, 0, 0, 0, list), 4);
  // The first list holds columns and the second rows, so the hits are (1, 1), (1, 2), (2, 1) and
  // (2, 3).
  EXPECT_EQ(list, (TInt2DArray{{1, 1, 2, 2}, {1, 2, 1, 3}}));
  t.Resize(1, 10001);
  t.NumericData()->Fill(0);
  // All 10001 cells match, one more than the list can take. The result is then -2 instead of a
  // count, and the list keeps the first 10000 hits.
  EXPECT_EQ(t.FindCells(0, 0, cmEQ, 0, 0, 0, 0, list), -2);
  EXPECT_EQ(list[0].size(), 10000u);
  EXPECT_EQ(list[1][9999], 10000);
}
