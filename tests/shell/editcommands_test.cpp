// The Edit menu's table operations on small tables: transposition and serialization against
// numpy (data/editcommands.txt from data/gen_editcommands.py), deletions, copies, the class
// offset, zeroing and the extracts that fill the matrix clipboard.
#include "shell/editcommands.h"

#include "datatable/datatable.h"
#include "foundation/scanning.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads the fixture anew on each call, one vector per non-empty line: 0 is the source row by row,
// 1 its transpose, 2 its cells column by column. A file that does not open is recorded as a
// failure but gives no lines, so at() in FillSource then throws.
std::vector<std::vector<double>> Expected() {
  QFile f((VareloTestData() + QStringLiteral("/editcommands.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  std::vector<std::vector<double>> lines;
  for (const QByteArray &line : f.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    lines.emplace_back();
    for (const QByteArray &v : line.split(' '))
      lines.back().push_back(ParseFloat(QString::fromLatin1(v)));
  }
  return lines;
}

// 3 columns, 5 rows filled from the first fixture line, named and classed, a few states.
void FillSource(TDataTable &t) {
  const std::vector<double> src = Expected().at(0);
  t.Resize(3, 5);
  for (int r = 1; r <= 5; ++r) {
    t.SetRowName(r, QStringLiteral("obj%1").arg(r));
    t.SetRowAttrib(r, r + 10);
    // SetElem takes column and row from 1, src counts from 0 with 3 numbers a row: column 2 of row
    // 4 is src[3 * 3 + 1], the number at 10.
    for (int c = 1; c <= 3; ++c) t.SetElem(c, r, src[(r - 1) * 3 + c - 1]);
  }
  for (int c = 1; c <= 3; ++c) {
    t.SetColName(c, QStringLiteral("var%1").arg(c));
    t.SetColAttrib(c, c);
  }
  // Both states sit off the diagonal, so a transposition that leaves them in place shows: (2, 4)
  // has to turn up at (4, 2) and (3, 1) at (1, 3).
  t.SetCellState(2, 4, csEmpty);
  t.SetCellState(3, 1, csMarkA);
  t.SetComment("kept");
}

TEST(Transposition, MatchesNumpyWithNamesAttributesAndStates) {
  TDataTable t;
  FillSource(t);
  TransposeTable(t);
  ASSERT_EQ(t.NrOfColumns(), 5);
  ASSERT_EQ(t.NrOfRows(), 3);
  const std::vector<double> want = Expected().at(1);  // .T row by row
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 5; ++c)
      EXPECT_EQ(t.Elem(c, r), want[(r - 1) * 5 + c - 1]) << c << "," << r;
  EXPECT_EQ(t.ColName(2), "obj2");
  EXPECT_EQ(t.ColAttrib(2), 12);
  EXPECT_EQ(t.RowName(3), "var3");
  EXPECT_EQ(t.RowAttrib(3), 3);
  EXPECT_EQ(t.CellState(4, 2), csEmpty);
  EXPECT_EQ(t.CellState(1, 3), csMarkA);
  // The old place of the empty cell lies below the 3 rows left; its state reads as 0.
  EXPECT_EQ(t.CellState(2, 4), 0);
  EXPECT_EQ(t.Comment(), "kept");
  TransposeTable(t);
  TDataTable again;
  FillSource(again);
  EXPECT_EQ(t.CRCofNamesAndAttributes(), again.CRCofNamesAndAttributes());
  EXPECT_EQ(t.CRCofCellStates(), again.CRCofCellStates());
}

TEST(Transposition, AnnouncesOnce) {
  TDataTable t;
  FillSource(t);
  int heard = 0;
  QObject::connect(&t, &TDataTable::Changed, [&] { ++heard; });
  TransposeTable(t);
  EXPECT_EQ(heard, 1);
}

TEST(Serialization, ColumnByColumnAsRavelInFortranOrder) {
  TDataTable t;
  FillSource(t);
  t.Serialize(true, true);
  ASSERT_EQ(t.NrOfColumns(), 4);
  ASSERT_EQ(t.NrOfRows(), 15);
  const std::vector<double> want = Expected().at(2);
  for (int k = 1; k <= 15; ++k) {
    EXPECT_EQ(t.Elem(4, k), want[k - 1]) << k;
    // Five rows per former column: k = 9 gives 8 / 5 + 1 = 2 and 8 % 5 + 1 = 4, the empty cell
    // checked below.
    EXPECT_EQ(t.Elem(2, k), (k - 1) / 5 + 1) << k;  // former column
    EXPECT_EQ(t.Elem(3, k), (k - 1) % 5 + 1) << k;  // former row
    EXPECT_EQ(t.RowName(k), QStringLiteral("obj%1").arg((k - 1) % 5 + 1)) << k;
  }
  EXPECT_EQ(t.ColName(1), "(column)");
  EXPECT_EQ(t.ColName(4), "(data)");
  // The second argument is no row number: row 1 came from var1, yet 1 yields the label of var2.
  EXPECT_EQ(t.NominalID(1, 1), "2:var2");
  EXPECT_EQ(t.CellState(4, 5 + 4), csEmpty);  // column 2, row 4
}

TEST(Serialization, CapCountsFourCellsPerCell) {
  TDataTable t;
  t.Resize(5, 5);
  EXPECT_TRUE(CanSerialize(t, 100));
  EXPECT_FALSE(CanSerialize(t, 99));
}

TEST(Deletion, KeepsTheRestAndRefusesToRemoveEverything) {
  TDataTable t;
  FillSource(t);
  EXPECT_FALSE(DeleteRows(t, std::vector<bool>(5, true)));
  EXPECT_FALSE(DeleteColumns(t, std::vector<bool>(3, true)));
  EXPECT_EQ(t.NrOfRows(), 5);
  // Flag 0 stands for row 1: rows 1 and 4 go, and obj2, obj3 and obj5 become rows 1, 2 and 3.
  ASSERT_TRUE(DeleteRows(t, {true, false, false, true, false}));
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.RowName(1), "obj2");
  EXPECT_EQ(t.RowName(3), "obj5");
  EXPECT_EQ(t.RowAttrib(3), 15);
  EXPECT_EQ(t.Comment(), "kept");
  ASSERT_TRUE(DeleteColumns(t, {false, true, false}));
  ASSERT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.ColName(2), "var3");
  EXPECT_EQ(t.ColAttrib(2), 3);
  EXPECT_EQ(t.Elem(2, 3), Expected()[0][4 * 3 + 2]);
}

TEST(Deletion, MarkedRowsAndColumnsAreFoundByEitherMark) {
  TDataTable t;
  FillSource(t);
  t.SetCellState(1, 5, csMarkB | csEmpty);
  // Row 1 is found by the A mark of FillSource, row 5 by the B mark. Emptiness is no mark, so row
  // 4 and column 2 with their empty cell count as unmarked.
  EXPECT_EQ(MarkedRows(t), std::vector<int>({1, 5}));
  EXPECT_EQ(MarkedRows(t, false), std::vector<int>({2, 3, 4}));
  EXPECT_EQ(MarkedColumns(t), std::vector<int>({1, 3}));
  EXPECT_EQ(MarkedColumns(t, false), std::vector<int>({2}));
}

TEST(Copies, RowCopyTakesTheStatesAndColumnCopyEverything) {
  TDataTable t;
  FillSource(t);
  t.SetCellState(1, 2, csEmpty);
  // Source first, then target. The target's cell in column 1 was made empty above to show that the
  // copy replaces states too.
  ASSERT_TRUE(CopyRow(t, 1, 2));
  EXPECT_EQ(t.RowName(2), "obj1");
  EXPECT_EQ(t.RowAttrib(2), 11);
  EXPECT_EQ(t.Elem(2, 2), t.Elem(2, 1));
  EXPECT_EQ(t.CellState(1, 2), 0);  // the copied number is a number
  EXPECT_EQ(t.CellState(3, 2), csMarkA);
  EXPECT_FALSE(CopyRow(t, 3, 3));
  EXPECT_FALSE(CopyColumn(t, 2, 2));
  t.SetMScaleType(2, stNominal);
  t.SetNominalID(2, 1, "low");
  ASSERT_TRUE(CopyColumn(t, 2, 1));
  EXPECT_EQ(t.ColName(1), "var2");
  EXPECT_EQ(t.MScaleType(1), stNominal);
  EXPECT_EQ(t.NominalID(1, 1), "low");
  EXPECT_EQ(t.CellState(1, 4), csEmpty);
}

TEST(ClassNumbers, OffsetFromTheCellsHoldingNumbers) {
  TDataTable t;
  t.Resize(1, 5);
  const double values[] = {-3.5, 2.5, 130.2, -10, 0.4};
  for (int r = 1; r <= 5; ++r) t.SetElem(1, r, values[r - 1]);
  t.SetIsEmpty(1, 4, true);  // its stored -10 does not count
  const int base = ClassOffsetBase(t, 1);
  EXPECT_EQ(base, -4);  // -3.5 rounds to the even -4
  ColumnToClassNumbers(t, 1, -base);
  // Each number is rounded and shifted by 4, halves going to the even side: 2.5 gives 6. 130.2
  // would give 134 and stops at 127; the empty row 4 gets class 0.
  const int want[] = {0, 6, 127, 0, 4};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(t.RowAttrib(r), want[r - 1]) << r;
  ColumnToClassNumbers(t, 1, 0);
  EXPECT_EQ(t.RowAttrib(2), 2);
  t.SetCellState(1, 1, csMarkA);
  // The classes overwrite the column, and the mark in row 1 and the empty state in row 4 are
  // cleared with it.
  ClassNumbersToColumn(t, 1, "CLASSINFO");
  EXPECT_EQ(t.ColName(1), "CLASSINFO");
  EXPECT_EQ(t.MScaleType(1), stNominal);
  EXPECT_EQ(t.Elem(1, 2), 2);
  EXPECT_EQ(t.CellState(1, 1), 0);
  EXPECT_EQ(t.CellState(1, 4), 0);
}

TEST(Zeroing, KeepsStatesAndClampsToTheGridRange) {
  TDataTable t;
  FillSource(t);
  // Column 9 does not exist and is passed over, hence the count of 1.
  EXPECT_EQ(ZeroColumns(t, {2, 9}, 0, 0), 1);
  EXPECT_EQ(t.Elem(2, 4), 0);
  EXPECT_EQ(t.CellState(2, 4), csEmpty);
  // The last two arguments bound the number written: 0 is outside 1 to 9 and becomes 1.
  EXPECT_EQ(ZeroRows(t, {5}, 1, 9), 1);
  EXPECT_EQ(t.Elem(3, 5), 1);
  EXPECT_EQ(ZeroRows(t, {}, 0, 0), 0);
}

TEST(ClipboardExtract, ChosenRowsWithoutMarksAndIdentifiersOnlyOfCategorialColumns) {
  TDataTable src;
  src.Resize(2, 9);
  for (int r = 1; r <= 9; ++r) {
    src.SetRowName(r, QStringLiteral("o%1").arg(r));
    src.SetRowAttrib(r, r % 3);
    src.SetElem(1, r, r);
    src.SetElem(2, r, r * 10);
  }
  src.SetMScaleType(1, stOrdinal);
  src.SetNominalID(1, 2, "two");
  src.SetCellState(2, 5, csMarkA | csMarkB | csImputed | csEmpty);
  src.SetComment("not in a part");
  TDataTable slot;
  slot.Resize(7, 7);
  ExtractTable(src, AllColumns(src), {2, 5, 9}, 0x3F, false, slot);
  ASSERT_EQ(slot.NrOfRows(), 3);
  ASSERT_EQ(slot.NrOfColumns(), 2);
  EXPECT_EQ(slot.RowName(2), "o5");
  EXPECT_EQ(slot.RowAttrib(3), 0);
  EXPECT_EQ(slot.Elem(2, 3), 90);
  // Source row 5: both marks are dropped, the other two states stay.
  EXPECT_EQ(slot.CellState(2, 2), csImputed | csEmpty);
  EXPECT_EQ(slot.NominalID(1, 2), "two");
  EXPECT_TRUE(slot.Comment().isEmpty());
  // Column 2 becomes column 1 of the slot, so the ordinal scale left there by the first extract
  // has to go. This time the comment comes along.
  ExtractTable(src, {2}, AllRows(src), 0x3F, true, slot);
  EXPECT_EQ(slot.Comment(), "not in a part");
  EXPECT_EQ(slot.MScaleType(1), stInterval);
}

TEST(ClipboardExtract, ClassesCountedAndTheirRowsInOrder) {
  TDataTable t;
  t.Resize(1, 6);
  const int classes[] = {3, 0, 3, 7, 0, 3};
  for (int r = 1; r <= 6; ++r) t.SetRowAttrib(r, classes[r - 1]);
  const std::vector<int> counts = ClassCounts(t);
  EXPECT_EQ(counts[3], 3);
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[7], 1);
  std::vector<bool> chosen(256, false);
  chosen[3] = chosen[7] = true;
  // Rows come in table order, not grouped by class: row 4 of class 7 stands between rows 3 and 6
  // of class 3.
  EXPECT_EQ(RowsOfClasses(t, chosen), std::vector<int>({1, 3, 4, 6}));
}

}  // namespace
