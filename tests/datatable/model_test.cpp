// TDataTable model: defaults, access rules, sizing, nominal identifiers, copies, checksums.
#include "datatable/datatable.h"

#include "foundation/checksums.h"
#include "matrix/matrix.h"
#include "tablehelpers.h"

#include <gtest/gtest.h>

// The matrix exists from the start, so NumericData can be used before any Resize. The expected
// values here are also what cells, rows and columns added later start with.
TEST(DataTableModel, NewTableIsOneNamedIntervalCell) {
  TDataTable t;
  EXPECT_EQ(t.NrOfColumns(), 1);
  EXPECT_EQ(t.NrOfRows(), 1);
  EXPECT_EQ(t.ColName(1), "C-1");
  EXPECT_EQ(t.RowName(1), "R-1");
  EXPECT_EQ(t.MScaleType(1), stInterval);
  EXPECT_EQ(t.Elem(1, 1), 0.0);
  EXPECT_EQ(t.CellState(1, 1), 0);
  EXPECT_TRUE(t.Comment().isEmpty());
  EXPECT_EQ(t.NumericData()->NrOfColumns(), 1);
}

// Indices start at 1, so 0 is as much outside as 2 is in a table of one cell. Such writes are
// dropped without an event or an exception, which means a caller gets no sign of a wrong index.
TEST(DataTableModel, OutsideReadsDefaultsAndWritesNothing) {
  TDataTable t;
  TTableLog log;
  log.Watch(t);
  t.SetElem(0, 1, 5);
  t.SetElem(2, 1, 5);
  t.SetCellState(1, 2, 3);
  t.SetColName(2, "x");
  t.SetRowAttrib(0, 4);
  t.SetMScaleType(3, stNominal);
  t.SetNominalID(2, 0, "a");
  t.SetIsEmpty(0, 0, true);
  EXPECT_EQ(log.events, "");
  EXPECT_EQ(t.Elem(0, 1), 0.0);
  // A cell outside reads as state 0, and state 0 counts as a number, so IsNumber cannot serve as a
  // bounds check.
  EXPECT_TRUE(t.IsNumber(5, 5));
  EXPECT_FALSE(t.IsEmpty(5, 5));
  // Outside columns report stUnknown, which differs from the stInterval of a new column.
  EXPECT_EQ(t.MScaleType(0), stUnknown);
  EXPECT_TRUE(t.ColName(9).isEmpty());
  EXPECT_EQ(t.RowAttrib(-1), 0);
}

TEST(DataTableModel, AccessorsAnnounceTheirEvents) {
  TDataTable t;
  TTableLog log;
  log.Watch(t);
  t.SetElem(1, 1, 2.5);
  EXPECT_EQ(log.Take(), "D");
  t.SetCellState(1, 1, 0x40);
  // Repeating the same state is not a change, so the two calls give a single event.
  t.SetCellState(1, 1, 0x40);
  EXPECT_EQ(log.Take(), "C");
  // Names behave differently from states: writing the name the column already has is still
  // announced.
  t.SetColName(1, "C-1");
  EXPECT_EQ(log.Take(), "N");
  t.SetRowAttrib(1, 3);
  EXPECT_EQ(log.Take(), "A");
  t.SetMScaleType(1, stRatio);
  t.SetComment("x");
  // Scale type and comment share the setup event, hence the same letter twice.
  EXPECT_EQ(log.Take(), "SS");
  // Writing the matrix directly announces a data change through the table.
  t.NumericData()->SetVal(1, 1, 7);
  EXPECT_EQ(log.Take(), "D");
  EXPECT_EQ(t.Elem(1, 1), 7.0);
}

TEST(DataTableModel, StateBitsAreSetAndClearedAlone) {
  TDataTable t;
  t.SetCellState(1, 1, 0x40 | 0x20 | 0x04);
  // Setting empty adds 0x02 to the 0x64 already there and gives 0x66. Clearing empty and then
  // imputed (0x20) leaves 0x44, so each setter must touch its own bit alone.
  t.SetIsEmpty(1, 1, true);
  EXPECT_EQ(t.CellState(1, 1), 0x66);
  EXPECT_FALSE(t.IsNumber(1, 1));
  t.SetIsEmpty(1, 1, false);
  t.SetIsImputed(1, 1, false);
  EXPECT_EQ(t.CellState(1, 1), 0x44);
  // The remaining bits 0x40 and 0x04 do not stop a cell from being a number; the empty bit did.
  EXPECT_TRUE(t.IsNumber(1, 1));
  // Writing a value leaves the state as it is. Code that fills an empty cell therefore has to
  // clear the empty bit itself.
  t.SetElem(1, 1, 3);
  EXPECT_EQ(t.CellState(1, 1), 0x44);
}

TEST(DataTableModel, NamesAreCutAndCommentLosesControlCharacters) {
  TDataTable t;
  t.SetColName(1, QString(60, u'x'));
  // Names are cut to 50 characters without an error, so two long names can become equal.
  EXPECT_EQ(t.ColName(1), QString(50, u'x'));
  t.SetRowName(1, QString::fromUtf8("Mädchen"));
  EXPECT_EQ(t.RowName(1), QString::fromUtf8("Mädchen"));
  EXPECT_EQ(t.MaxColNameLength(), 50);
  // The length counts characters, not bytes: the name has 7 characters but takes 8 bytes in UTF-8.
  EXPECT_EQ(t.MaxRowNameLength(), 7);
  t.SetComment("line 1\r\nline 2\t.");
  // Carriage return, line feed and tab are removed with nothing in their place, so the words
  // around them run together.
  EXPECT_EQ(t.Comment(), "line 1line 2.");
}

struct TRoundCase {
  const char *name;
  TMScaleType scale;
  double stored, read;
};

class DataTableElemRounding : public testing::TestWithParam<TRoundCase> {};

// Rounding happens when Elem reads, not when SetElem stores. An ordinal 2.5 reads as 2 and 3.5 as
// 4, yet the matrix still holds the exact value, as the last check shows; interval and unknown
// columns read it unrounded.
TEST_P(DataTableElemRounding, CategorialColumnsReadRoundedHalvesToEven) {
  TDataTable t;
  t.SetMScaleType(1, GetParam().scale);
  t.SetElem(1, 1, GetParam().stored);
  EXPECT_EQ(t.Elem(1, 1), GetParam().read);
  EXPECT_EQ(t.NumericData()->GetVal(1, 1), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataTableElemRounding,
                         testing::Values(TRoundCase{"Ordinal2_5", stOrdinal, 2.5, 2},
                                         TRoundCase{"Ordinal3_5", stOrdinal, 3.5, 4},
                                         TRoundCase{"NominalNegative", stNominal, -1.5, -2},
                                         TRoundCase{"Nominal1_6", stNominal, 1.6, 2},
                                         TRoundCase{"IntervalKeeps", stInterval, 2.5, 2.5},
                                         TRoundCase{"UnknownKeeps", stUnknown, 3.5, 3.5}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DataTableModel, ResizeKeepsValuesAndNamesNewCells) {
  TDataTable t;
  TTableLog log;
  t.Resize(3, 3);
  // Each value spells its own position, 23 being column 2, row 3, so a cell that lands in the
  // wrong place during a resize shows up at once.
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 3; ++r) t.SetElem(c, r, 10 * c + r);
  t.SetCellState(2, 3, 0x80);
  log.Watch(t);
  // Asking for the present size is not a change and raises no event.
  t.Resize(3, 3);
  EXPECT_EQ(log.Take(), "");
  int oc = 0, orr = 0, nc = 0, nr = 0;
  // This takes the place of the log's own resize handler, which is why the log stays empty
  // although the next call changes the size. The arguments arrive as old columns, old rows, new
  // columns, new rows.
  t.OnResize = [&](QObject *, int a, int b, int c, int d) { oc = a, orr = b, nc = c, nr = d; };
  // One dimension shrinks while the other grows, so kept cells must survive both at once and only
  // row 4 may start at zero.
  t.Resize(2, 4);
  EXPECT_EQ(log.Take(), "");
  EXPECT_EQ((std::vector<int>{oc, orr, nc, nr}), (std::vector<int>{3, 3, 2, 4}));
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{11, 12, 13, 0}));
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{21, 22, 23, 0}));
  EXPECT_EQ(t.CellState(2, 3), 0x80);
  EXPECT_EQ(t.CellState(2, 4), 0);
  EXPECT_EQ(t.RowName(4), "R-4");
  t.SetNrOfColumns(4);
  EXPECT_EQ(t.ColName(4), "C-4");
  EXPECT_EQ(t.MScaleType(4), stInterval);
  // Changing the columns alone still reports the rows, 4 before and 4 after.
  EXPECT_EQ((std::vector<int>{oc, orr, nc, nr}), (std::vector<int>{2, 4, 4, 4}));
  // The matrix handler is back: direct writes still reach the table's listeners.
  log.Watch(t);
  t.NumericData()->SetVal(1, 1, 1);
  EXPECT_EQ(log.Take(), "D");
}

TEST(DataTableModel, ZeroRowsGrowBackToZeroCells) {
  TDataTable t;
  t.Resize(2, 3);
  t.SetElem(1, 1, 9);
  t.SetCellState(1, 1, 0x40);
  // Dropping all rows must discard value 9 and state 0x40. If growing again merely uncovered old
  // storage, both would come back in the checks below.
  t.SetNrOfRows(0);
  EXPECT_EQ(t.NrOfRows(), 0);
  EXPECT_EQ(t.Elem(1, 1), 0.0);
  // Four zeros stand for the whole table, which without rows has nothing to count.
  EXPECT_EQ(t.CountNumCells(0, 0, 0, 0), 0);
  t.SetNrOfRows(2);
  EXPECT_EQ(t.Elem(1, 1), 0.0);
  EXPECT_EQ(t.CellState(1, 1), 0);
  EXPECT_EQ(t.RowName(1), "R-1");
}

TEST(DataTableModel, ElemNominalReadsIdentifiersOrNumbers) {
  TDataTable t;
  t.Resize(2, 3);
  t.SetMScaleType(1, stNominal);
  EXPECT_EQ(t.AddNominalID(1, "red"), 0);
  EXPECT_EQ(t.AddNominalID(1, "green"), 1);
  t.SetElem(1, 1, 1);
  t.SetElem(1, 2, 200);
  t.SetElem(1, 3, 5);
  EXPECT_EQ(t.ElemNominal(1, 1), "green");
  // 200 lies beyond the identifier slots and reads as its number, while 5 is a slot without an
  // identifier and reads as empty text. Column 2 is not nominal and gives empty text too.
  EXPECT_EQ(t.ElemNominal(1, 2), "200");
  EXPECT_EQ(t.ElemNominal(1, 3), "");
  EXPECT_EQ(t.ElemNominal(2, 1), "");
  TTableLog log;
  log.Watch(t);
  // The lookup ignores case, so this finds "red" in slot 0 and adds nothing.
  t.SetElemNominal(1, 3, "RED");
  EXPECT_EQ(t.Elem(1, 3), 0.0);
  // An unknown identifier is added in the next free slot, here 2, and cut to 10 characters. The
  // log shows only the data event for this, no setup event.
  t.SetElemNominal(1, 3, "blue and yellow");
  EXPECT_EQ(t.Elem(1, 3), 2.0);
  EXPECT_EQ(t.NominalID(1, 2), "blue and y");
  EXPECT_EQ(log.Take(), "DD");
}

TEST(DataTableModel, AddNominalIDMakesTheColumnNominal) {
  TDataTable t;
  t.Resize(2, 1);
  TTableLog log;
  log.Watch(t);
  EXPECT_EQ(t.AddNominalID(1, "Red"), 0);
  EXPECT_EQ(t.MScaleType(1), stNominal);
  // The identifier is already there apart from case, so its slot is returned and no second setup
  // event follows.
  EXPECT_EQ(t.AddNominalID(1, "red"), 0);
  EXPECT_EQ(log.Take(), "S");
  // The last argument chooses whether case is ignored; with false only the exact spelling matches.
  EXPECT_EQ(t.OrdinalOfNominalID(1, "red", false), -1);
  EXPECT_EQ(t.OrdinalOfNominalID(1, "Red", false), 0);
  EXPECT_EQ(t.OrdinalOfNominalID(1, "", true), -1);
  t.SetMScaleType(2, stOrdinal);
  t.SetNominalID(2, 0, "low");
  // Turning an ordinal column nominal keeps its identifiers: "low" stays in slot 0, so "high" gets
  // slot 1.
  EXPECT_EQ(t.AddNominalID(2, "high"), 1);
  EXPECT_EQ(t.MScaleType(2), stNominal);
  EXPECT_EQ(t.AddNominalID(3, "x"), -1);
  EXPECT_EQ(t.ListOfCategorialVars(), (TIntArray{1, 2}));
}

TEST(DataTableModel, NominalIdentifierLimit) {
  TDataTable t;
  t.SetMScaleType(1, stNominal);
  // Every pass adds an identifier and writes its slot to the same cell, so the cell ends at the
  // last slot, 150, with 151 slots in use.
  for (int i = 0; i < NrOfNominalSlots; ++i) t.SetElemNominal(1, 1, QString("v%1").arg(i));
  EXPECT_EQ(t.Elem(1, 1), 150.0);
  EXPECT_EQ(t.CountNominalIDs(1), 151);
  t.setObjectName("tab");
  try {
    // With no slot free this throws before the cell is written, and the cell keeps 150.
    // AddNominalID reports the same condition by returning -1 instead.
    t.SetElemNominal(1, 1, "one more");
    FAIL() << "no error";
  } catch (const EQKTDataTableError &e) {
    EXPECT_EQ(e.Message(), "Component \"tab\": number of available nominal values exceeded");
  }
  EXPECT_EQ(t.Elem(1, 1), 150.0);
  EXPECT_EQ(t.AddNominalID(1, "one more"), -1);
  t.ClearNominalIDs(1);
  EXPECT_EQ(t.CountNominalIDs(1), 0);
  // Clearing the identifiers does not turn the scale type back.
  EXPECT_EQ(t.MScaleType(1), stNominal);
}

TEST(DataTableModel, NominalIDOfOtherScalesIsHiddenButClearable) {
  TDataTable t;
  t.SetMScaleType(1, stNominal);
  t.SetNominalID(1, 5, "kept");
  t.SetMScaleType(1, stInterval);
  // Identifiers outlive a change to the interval scale: reading gives empty text, but the count
  // still sees them, and they reappear when the column is nominal again.
  EXPECT_EQ(t.NominalID(1, 5), "");
  EXPECT_EQ(t.CountNominalIDs(1), 1);
  TTableLog log;
  log.Watch(t);
  // On an interval column a non-empty identifier is not stored, though the setup event is raised
  // all the same.
  t.SetNominalID(1, 4, "x");
  EXPECT_EQ(log.Take(), "S");
  t.SetMScaleType(1, stNominal);
  EXPECT_EQ(t.NominalID(1, 4), "");
  EXPECT_EQ(t.NominalID(1, 5), "kept");
  t.SetMScaleType(1, stInterval);
  // Empty text removes the hidden identifier even while the scale is interval.
  t.SetNominalID(1, 5, "");
  EXPECT_EQ(t.CountNominalIDs(1), 0);
  t.SetNominalID(1, 151, "");
  // Four calls, three events: two scale changes and the removal. Slot 151 is past the last one,
  // 150, and is ignored.
  EXPECT_EQ(log.Take(), "SSS");
}

TEST(DataTableModel, CloneCopiesEverythingButHiddenIdentifiers) {
  TDataTable src, dst;
  src.Resize(3, 2);
  src.SetComment("c");
  src.AddNominalID(1, "a");
  src.SetElem(1, 2, 0.6);
  src.SetMScaleType(2, stNominal);
  src.SetNominalID(2, 3, "hidden");
  src.SetMScaleType(2, stInterval);
  src.SetElem(2, 1, 1.25);
  src.SetColName(3, "mass");
  src.SetColAttrib(3, 7);
  src.SetRowName(2, "obj");
  src.SetRowAttrib(2, 4);
  src.SetCellState(3, 2, 0xC1);
  TTableLog log;
  log.Watch(dst);
  dst.Clone(&src);
  EXPECT_EQ(log.Take(), "RDCSNAR");
  EXPECT_EQ(dst.Comment(), "c");
  EXPECT_EQ(dst.NominalID(1, 0), "a");
  // The clone takes values as Elem reads them, so the 0.6 of a nominal column becomes 1.0 in the
  // copy's matrix, while the source still stores 0.6.
  EXPECT_EQ(dst.NumericData()->GetVal(1, 2), 1.0);
  EXPECT_EQ(dst.Elem(2, 1), 1.25);
  // Column 2 is interval when it is cloned, so its hidden identifier is left behind.
  EXPECT_EQ(dst.CountNominalIDs(2), 0);
  EXPECT_EQ(dst.ColName(3), "mass");
  EXPECT_EQ(dst.ColAttrib(3), 7);
  EXPECT_EQ(dst.RowName(2), "obj");
  EXPECT_EQ(dst.RowAttrib(2), 4);
  EXPECT_EQ(dst.CellState(3, 2), 0xC1);
  EXPECT_EQ(dst.CRCofCellStates(), src.CRCofCellStates());
  // The copy's identifiers are its own.
  dst.SetNominalID(1, 0, "b");
  EXPECT_EQ(src.NominalID(1, 0), "a");
  EXPECT_NE(src.CRCofNamesAndAttributes(), dst.CRCofNamesAndAttributes());
}

TEST(DataTableModel, AssignCopiesHandlersAndKeepsTheOwnMatrixHooked) {
  TDataTable src, dst;
  src.Resize(2, 2);
  src.SetElem(2, 2, 4);
  int srcEvents = 0;
  src.OnChange = [&](QObject *) { ++srcEvents; };
  // The handler set on src comes along, so later changes of dst run it too. The matrix is not
  // shared, and its events must still reach dst.
  dst.Assign(&src);
  EXPECT_EQ(dst.NrOfColumns(), 2);
  EXPECT_EQ(dst.Elem(2, 2), 4.0);
  EXPECT_NE(dst.NumericData(), src.NumericData());
  // The count starts over here because the assignment may itself have raised events through the
  // copied handler.
  srcEvents = 0;
  dst.NumericData()->SetVal(1, 1, 3);
  EXPECT_EQ(srcEvents, 1);
  EXPECT_EQ(src.Elem(1, 1), 0.0);
  TMatrix m;
  EXPECT_THROW(dst.Assign(&m), std::invalid_argument);
}

TEST(DataTableModel, CallersMatrixIsUsedNotFreed) {
  auto *m = new TMatrix();
  m->Resize(3, 2);
  m->SetVal(3, 2, 8);
  {
    TDataTable t;
    // A scale other than the default shows that taking over a matrix resets the setup: the column
    // is interval again below.
    t.SetMScaleType(1, stNominal);
    TTableLog log;
    log.Watch(t);
    t.AssignAnotherDataMatrix(m);
    EXPECT_EQ(log.Take(), "RRDSNAC");
    EXPECT_EQ(t.NumericData(), m);
    EXPECT_EQ(t.NrOfColumns(), 3);
    EXPECT_EQ(t.Elem(3, 2), 8.0);
    EXPECT_EQ(t.MScaleType(1), stInterval);
    EXPECT_EQ(t.ColName(3), "C-3");
    m->SetVal(1, 1, 2);
    EXPECT_EQ(log.Take(), "D");
  }
  // The destructor must take its handlers off the caller's matrix. Otherwise the next SetVal would
  // call into a destroyed table.
  EXPECT_FALSE(m->OnChange);
  EXPECT_FALSE(m->OnSortExchange);
  EXPECT_EQ(m->GetVal(3, 2), 8.0);
  delete m;
}

TEST(DataTableModel, CopyColumnFromCopiesHeadingsAndTheCommonRows) {
  TDataTable src, dst;
  src.Resize(2, 5);
  src.AddNominalID(2, "x");
  src.SetColName(2, "name");
  for (int r = 1; r <= 5; ++r) src.SetElem(2, r, r);
  src.SetCellState(2, 3, 0x40);
  dst.Resize(2, 3);
  EXPECT_EQ(dst.CopyColumnFrom(nullptr, 1, 1), -4);
  EXPECT_EQ(dst.CopyColumnFrom(&src, 3, 1), -1);
  // Both column numbers are outside here, and the code for the destination, -2, wins over the -1
  // for the source.
  EXPECT_EQ(dst.CopyColumnFrom(&src, 3, 3), -2);
  // A negative result need not mean that nothing was copied. The source has 5 rows and the
  // destination 3, so -3 reports the difference while the 3 common rows, the name and the
  // identifiers are copied.
  EXPECT_EQ(dst.CopyColumnFrom(&src, 2, 1), -3);
  EXPECT_EQ(ColumnOf(dst, 1), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(dst.ColName(1), "name");
  EXPECT_EQ(dst.NominalID(1, 0), "x");
  EXPECT_EQ(dst.CellState(1, 3), 0x40);
}

TEST(DataTableModel, CopyFromRaisesZeroBoundsToOne) {
  TDataTable src, dst;
  SetColumns(src, {{1, 2}, {3, 4}});
  src.SetCellState(1, 1, 0x02);
  dst.Resize(3, 3);
  TTableLog log;
  log.Watch(dst);
  // Zero bounds become 1, so this copies the single cell (1,1) to (2,2), not the whole table as
  // zeros mean in MakeValidColRange.
  dst.CopyFrom(&src, 0, 0, 0, 0, 2, 2);
  EXPECT_EQ(log.Take(), "DC");
  EXPECT_EQ(dst.Elem(2, 2), 1.0);
  EXPECT_EQ(dst.CellState(2, 2), 0x02);
  EXPECT_EQ(dst.Elem(3, 3), 0.0);
  // Bounds past the source are cut to its 2 by 2 cells. Placed from (2,2) on, its last value, 4,
  // lands in (3,3).
  dst.CopyFrom(&src, 1, 1, 9, 9, 2, 2);
  EXPECT_EQ(dst.Elem(3, 3), 4.0);
  EXPECT_TRUE(dst.CopyCellStatesFrom(&dst));
  // States are copied only between tables of equal size; 2 by 2 into 3 by 3 is refused.
  EXPECT_FALSE(dst.CopyCellStatesFrom(&src));
  // A block copied onto itself, shifted, reads the source before writing.
  dst.CopyFrom(&dst, 2, 2, 3, 3, 1, 1);
  EXPECT_EQ(dst.Elem(1, 1), 1.0);
  EXPECT_EQ(dst.Elem(2, 2), 4.0);
}

TEST(DataTableModel, ClearKeepsTheSize) {
  TDataTable t;
  t.Resize(2, 2);
  t.SetColName(1, "a");
  t.AddNominalID(2, "z");
  t.SetElem(2, 2, 5);
  t.SetRowAttrib(1, 3);
  t.SetCellState(1, 1, 0x40);
  t.SetComment("c");
  TTableLog log;
  log.Watch(t);
  t.Clear();
  // No resize event is among these, since the size stays.
  EXPECT_EQ(log.Take(), "DNACS");
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.ColName(1), "C-1");
  EXPECT_EQ(t.MScaleType(2), stInterval);
  EXPECT_EQ(t.CountNominalIDs(2), 0);
  EXPECT_EQ(t.Elem(2, 2), 0.0);
  EXPECT_EQ(t.RowAttrib(1), 0);
  EXPECT_EQ(t.CellState(1, 1), 0);
  EXPECT_TRUE(t.Comment().isEmpty());
}

TEST(DataTableModel, AttributesWithAndWithoutMask) {
  TDataTable t;
  t.Resize(2, 3);
  t.SetRowAttrib(2, 0x0F);
  // With a mask only the masked bits are replaced: 0x0F keeps its low half, takes 0x30 in the high
  // half and becomes 0x3F. Without one, as below for columns, the whole attribute is overwritten.
  t.SetRowAttributes(0x30, 0xF0);
  EXPECT_EQ(t.RowAttrib(1), 0x30);
  EXPECT_EQ(t.RowAttrib(2), 0x3F);
  t.SetColAttributes(-4);
  EXPECT_EQ(t.ColAttrib(2), -4);
}

TEST(DataTableChecksums, OneCellOfStateZero) {
  TDataTable t;
  const uint8_t zero = 0;
  const QString lane1 = QString::asprintf("%08X", CRC32OfBuffer({&zero, 1}, 1));
  // The text is eight lanes of 8 hex digits. The only byte is at position 1 and goes to lane 1,
  // counted from 0; lane 0 and the six after it got no byte and print as zeros.
  EXPECT_EQ(t.CRCofCellStates(), "00000000" + lane1 + QString(48, u'0'));
}

TEST(DataTableChecksums, LanesTakeBytesByPosition) {
  // Three rows: bytes at positions 1, 2, 3 go to lanes 1, 2, 3; a second column starts over.
  TDataTable t;
  t.Resize(2, 3);
  t.SetCellState(1, 2, 0x40);
  t.SetCellState(2, 2, 0x80);
  auto crcOf = [](std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> b(bytes);
    return QString::asprintf("%08X", CRC32OfBuffer(b, static_cast<int>(b.size())));
  };
  // Each lane gathers the same row of both columns, so row 2 gives 0x40 and 0x80 in lane 2. Lanes
  // 4 to 7 are the 32 zeros.
  const QString expected =
      "00000000" + crcOf({0, 0}) + crcOf({0x40, 0x80}) + crcOf({0, 0}) + QString(32, u'0');
  EXPECT_EQ(t.CRCofCellStates(), expected);
}

TEST(DataTableChecksums, WhatChangesWhich) {
  TDataTable t;
  t.Resize(3, 20);
  const QString names = t.CRCofNamesAndAttributes(), states = t.CRCofCellStates();
  EXPECT_EQ(names.size(), 64);
  // Values enter neither checksum, so both must stay the same here.
  t.SetElem(2, 5, 3.25);
  EXPECT_EQ(t.CRCofNamesAndAttributes(), names);
  EXPECT_EQ(t.CRCofCellStates(), states);
  t.SetCellState(3, 17, 0x40);
  EXPECT_NE(t.CRCofCellStates(), states);
  EXPECT_EQ(t.CRCofNamesAndAttributes(), names);
  t.SetColName(1, "x");
  const QString renamed = t.CRCofNamesAndAttributes();
  EXPECT_NE(renamed, names);
  t.AddNominalID(2, "id");
  EXPECT_NE(t.CRCofNamesAndAttributes(), renamed);
}

// The checksum is kept beside saved data sets: names of every length must keep giving it.
TEST(DataTableChecksums, NamesOfEveryLengthKeepTheirChecksum) {
  TDataTable t;
  t.Resize(3, 5);
  t.SetColName(1, "");
  t.SetColName(3, QString(50, u'c'));
  t.SetRowName(2, QString::fromUtf8("Wein \u00e9"));
  t.SetRowName(3, QString(60, u'r'));
  t.SetRowName(4, QString::fromUtf8("\u03a9"));
  // The long name is replaced by a short one on purpose: nothing left over from the 40 characters
  // may enter the checksum.
  t.SetRowName(5, QString(40, u'l'));
  t.SetRowName(5, "short");
  t.SetRowAttrib(2, 7);
  EXPECT_EQ(t.CRCofNamesAndAttributes(),
            "A692BBB4F9B9380B221A4905E78A3CBA24AE1C4C64A4635F4D6C3875A692BBB4");
}

TEST(DataTableRanges, NormalisationCodes) {
  TDataTable t;
  t.Resize(5, 5);
  int lo = 0, hi = 0;
  // Both bounds at 0 mean the whole range and become 1 and 5. The arguments are changed in place,
  // so they are set anew before each call.
  EXPECT_EQ(t.MakeValidColRange(lo, hi), 0);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 5);
  lo = 4, hi = 2;
  EXPECT_EQ(t.MakeValidColRange(lo, hi), 0);
  EXPECT_EQ(lo, 2);
  lo = 4, hi = 2;
  // Reversed bounds are swapped for columns, 4 and 2 becoming 2 and 4 with code 0, but for rows
  // the same pair gives -1.
  EXPECT_EQ(t.MakeValidRowRange(lo, hi), -1);
  lo = -3, hi = 9;
  // Bounds outside the table are cut to 1 and 5 and still return -1, so the code alone does not
  // tell whether the range was adjusted.
  EXPECT_EQ(t.MakeValidColRange(lo, hi), -1);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 5);
}
