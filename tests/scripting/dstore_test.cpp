// DStore, the table of the current data set, seen from scripts: the data flag and the one
// broadcast after the run, ownership, handlers, the values against direct calls of the table and
// the edge cases of the wrappers.
#include "bindings_helpers.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "shell/currentdataset.h"

#include <cmath>

namespace {

// Fills the program's current table with known values, lets scripts read and change it as DStore,
// and then inspects the table directly from C++. The table and the broadcast switch are shared
// with the rest of the program, so they are set up before and put back after each test. Tables of
// cases cover the data flag with its broadcast, and the copying of row attributes at the table's
// edges. The other tests compare script edits with direct calls on a clone and check the errors,
// NaN values and traces that a script gets to see.
class DStoreTest : public BindingsTest {
 protected:
  void SetUp() override {
    BindingsTest::SetUp();
    TDataTable &t = CurrentDataTable();
    t.Resize(3, 25);
    // Column c, row r holds 100 * c + r, so cell (2, 7) is 207 and a wrong value tells which cell
    // it came from.
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 25; ++r) t.SetElem(c, r, 100 * c + r);
  }
  void TearDown() override {
    CurrentDataTable().Clear();
    // A script may have switched this global off, which would silence the broadcasts that later
    // tests count.
    BroadcastAfterRun = true;
    BindingsTest::TearDown();
  }
};

struct TFlagCase {
  const char *Name;
  // Either plain statements or a whole block starting with "var"; the test wraps the first kind in
  // begin and end.
  const char *Body;
  // Expected flag after the run, which also decides whether one broadcast or none is expected.
  bool Changed;
  bool FullNominalColumn = false;  // column 1 nominal with every identifier slot taken
};

// Members that change DStore give one broadcast after the run, also those the mend marks.
const TFlagCase FlagCases[] = {
    {"ReadingChangesNothing", "Keep(DStore.Elem[1, 1]); Keep(DStore.CountNominalIDs(1));", false},
    {"ElemWrite", "DStore.Elem[1, 1] := 5;", true},
    {"ExchangeRowsAlone", "DStore.ExchangeRows(1, 2);", true},
    {"ExchangeColumnsAlone", "DStore.ExchangeColumns(1, 2);", true},
    {"ExchangeMarkingsAlone", "DStore.ExchangeMarkings;", true},
    {"UnmarkAllCellsAlone", "DStore.UnmarkAllCells;", true},
    {"AssignFromAnotherTable",
     "var s: TDataTable; begin s := TDataTable.Create(nil); Keep(DStore.Assign(s)); s.Free; end;",
     true},
    {"AssignNilChangesNothing", "Keep(DStore.Assign(nil));", true},
    {"ExchangeOnOwnTableLeavesTheFlag",
     "var s: TDataTable; begin s := TDataTable.Create(nil); s.ExchangeRows(1, 2);"
     " s.ExchangeMarkings; s.UnmarkAllCells; s.Free; end;",
     false},
    {"AddNominalIDOfOrdinalZero", "Keep(DStore.AddNominalID(1, 'a'));", true},
    {"AddNominalIDFailing", "Keep(DStore.AddNominalID(9, 'a'));", false},
    {"FailedCopyStillMarks", "Keep(DStore.CopyColumnFrom(nil, 1, 1));", true},
    {"FailedElemNominalLeavesTheFlag", "DStore.ElemNominal[1, 1] := 'new';", false, true},
    {"ElemNominalOfAKnownIdentifier", "DStore.ElemNominal[1, 1] := 'id7';", true, true},
    {"NumericDataWriteCopies",
     "var m: TMatrix; begin m := TMatrix.Create(nil); m.Resize(2, 2); DStore.NumericData := m;"
     " m.Free; Keep(DStore.NrOfRows); end;",
     true},
};

class DStoreFlag : public DStoreTest, public ::testing::WithParamInterface<TFlagCase> {};

TEST_P(DStoreFlag, BroadcastsOnceWhenDStoreChanged) {
  // With the ordinals 0 to MaxNominalOrdinal taken, 'new' finds no slot and the write fails, while
  // 'id7' is already known and can be written. These direct calls bypass the script, so they do
  // not set the flag.
  if (GetParam().FullNominalColumn) {
    for (int k = 0; k <= MaxNominalOrdinal; ++k)
      CurrentDataTable().AddNominalID(1, QStringLiteral("id%1").arg(k));
  }
  QString body = QString::fromLatin1(GetParam().Body);
  // A block only needs its closing "end;" turned into "end." to be a program. QString::replace
  // changes every match, so a block in the table may contain "end;" just once.
  const bool block = body.startsWith(u"var");
  RunOk(block ? body.replace(QStringLiteral("end;"), QStringLiteral("end."))
              : QStringLiteral("begin %1 end.").arg(body),
        false);
  EXPECT_EQ(DataChangedByScript, GetParam().Changed);
  EXPECT_EQ(Status.Broadcasts, GetParam().Changed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(DStore, DStoreFlag, ::testing::ValuesIn(FlagCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(DStoreTest, NoBroadcastWhenSwitchedOff) {
  // what the host procedure BroadcastChanges (false) does
  TScriptApiProvider p;
  p.Name = QStringLiteral("no broadcast");
  p.LibraryHeads = {
      {"procedure NoBroadcast;", [](TPsCall &) { BroadcastAfterRun = false; }, QString()}};
  AddScriptApiProvider(std::move(p));
  RunOk("begin NoBroadcast; DStore.Elem[1, 1] := 5; end.", false);
  RemoveScriptApiProvider(QStringLiteral("no broadcast"));
  // The switch holds back the broadcast alone; the change itself is still recorded.
  EXPECT_TRUE(DataChangedByScript);
  EXPECT_EQ(Status.Broadcasts, 0);
}

TEST_F(DStoreTest, FreeOfDStoreOrItsMatrixOnlyWarns) {
  RunOk("begin DStore.Free; DStore.NumericData.Free; Keep(DStore.NrOfRows); end.", false);
  EXPECT_EQ(Output.Lines(),
            QStringList({"TDataTable.Free: ***** WARNING: the object belongs to the program and "
                         "is not freed *****",
                         "TMatrix.Free: ***** WARNING: the object belongs to the program and is "
                         "not freed *****"}));
  // The row count is read after both Free calls, so 25 shows that the table survived them.
  EXPECT_EQ(Kept, std::vector<double>({25}));
}

TEST_F(DStoreTest, AHandlerOnTheValueMatrixEndsWithTheRun) {
  RunOk(
      "var n: integer;\n"
      "procedure Changed(Sender: TObject); begin n := n + 1; end;\n"
      "begin DStore.NumericData.OnChange := @Changed; DStore.NumericData.Changed; Keep(n); end.",
      false);
  EXPECT_EQ(Kept, std::vector<double>({1}));
  // The script procedure behind the handler is gone once the run ends, so the matrix must not keep
  // it. The direct call of Changed below would otherwise reach into a finished script.
  EXPECT_FALSE(bool(CurrentDataTable().NumericData()->OnChange));
  CurrentDataTable().NumericData()->Changed();
}

TEST_F(DStoreTest, DiscardedMemberAbortsWithItsLine) {
  // The line reports an error and is no trace, so it has to appear with the monitor off as well.
  // Each pass expects a single line, which also means that a run starts with empty output.
  for (bool monitor : {false, true}) {
    Runner.MonitorCalls = monitor;
    EXPECT_EQ(Run("var a: TDoubleArray; begin Keep(DStore.CopyDataColumnToArray(1, a)); end."), -3);
    EXPECT_EQ(Output.Lines(), QStringList({"CopyDataColumnToArray ***** ERROR: Function "
                                           "discarded, see help for replacement *****"}));
  }
}

TEST_F(DStoreTest, TracesOfNamesStatesAndAttributes) {
  RunOk(
      "var a: TIntArray; begin DStore.ColName[1] := "
      "'123456789012345678901234567890123456789012345678901234567890';"
      " DStore.SetAllCellStates($00000005); DStore.InvertCellStates(5);"
      " DStore.CopyRowAttToArray(a); Keep(Length(a)); end.");
  // The script assigns 60 characters and the table keeps the first 50.
  EXPECT_EQ(CurrentDataTable().ColName(1),
            QStringLiteral("12345678901234567890123456789012345678901234567890"));
  // Setting the column name leaves no line. The two state calls print their hexadecimal argument
  // in different widths, eight digits and two, and the array trace stops after ten elements
  // although the array has 25.
  EXPECT_EQ(Output.Lines(), QStringList({"SetAllCellStates ($00000005);", "InvertCellStates ($05);",
                                         "CopyRowAttToArray ([0,0,0,0,0,0,0,0,0,0,...]);"}));
  EXPECT_EQ(Kept, std::vector<double>({25}));
}

struct TRowAttCase {
  const char *Name;
  const char *Array;  // the script's elements
  // Row meant for element 0 of the array; it may lie outside the table.
  int FirstRow;
  // 0 when rows were written, a negative code when none were.
  int Result;
  std::vector<int> Rows;  // attributes of rows 1..4 afterwards
};

// The table has rows 1 to 4, and elements that fall outside are dropped. Starting at row 0, the 7
// is lost and 8 and 9 land in rows 1 and 2; starting at row 3, the 9 is lost. Two elements from
// row -1 reach only row 0, hence -2. An empty array gives -1 at row 2 but -2 at row 1.
const TRowAttCase RowAttCases[] = {
    {"Inside", "7, 8", 2, 0, {0, 7, 8, 0}},
    {"StartsBeforeRowOne", "7, 8, 9", 0, 0, {8, 9, 0, 0}},
    {"RunsPastTheLastRow", "7, 8, 9", 3, 0, {0, 0, 7, 8}},
    {"EmptyArray", "", 2, -1, {0, 0, 0, 0}},
    {"EmptyArrayAtRowOne", "", 1, -2, {0, 0, 0, 0}},
    {"CoversNoRow", "7, 8", -1, -2, {0, 0, 0, 0}},
    {"AfterTheLastRow", "7", 5, -2, {0, 0, 0, 0}},
};

class RowAttCase : public DStoreTest, public ::testing::WithParamInterface<TRowAttCase> {};

TEST_P(RowAttCase, CopyRowAttFromArray) {
  const TRowAttCase &k = GetParam();
  CurrentDataTable().Resize(2, 4);
  const QString elems = QString::fromLatin1(k.Array);
  // The element count is the number of commas plus one, so "7, 8" gives 2. Empty text needs its
  // own case, as the sum would give 1.
  const int n = elems.isEmpty() ? 0 : int(elems.count(u',')) + 1;
  QString fill;
  const QStringList values = elems.split(u',', Qt::SkipEmptyParts);
  for (int i = 0; i < n; ++i)
    fill += QStringLiteral(" a[%1] := %2;").arg(i).arg(values[i].trimmed());
  // Each arg call replaces the lowest numbered marker left in the whole string, so the inserted
  // assignments must not contain a percent marker of their own.
  RunOk(QStringLiteral("var a: TIntArray; begin SetLength(a, %1);%2 "
                       "Keep(DStore.CopyRowAttFromArray(a, %3)); end.")
            .arg(n)
            .arg(fill)
            .arg(k.FirstRow),
        false);
  EXPECT_EQ(Kept, std::vector<double>({double(k.Result)}));
  // The flag is expected in the failing cases too, where no row has changed.
  EXPECT_TRUE(DataChangedByScript);
  std::vector<int> rows;
  for (int r = 1; r <= 4; ++r) rows.push_back(CurrentDataTable().RowAttrib(r));
  EXPECT_EQ(rows, k.Rows);
}

INSTANTIATE_TEST_SUITE_P(DStore, RowAttCase, ::testing::ValuesIn(RowAttCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The same edits through DStore and directly on a copy give the same table.
TEST_F(DStoreTest, ValuesMatchTheDirectCalls) {
  TDataTable direct;
  // The clone is taken before the script runs, so both tables start from the same cells.
  direct.Clone(&CurrentDataTable());
  RunOk(
      "var a: TDoubleArray; begin DStore.RemoveRows(3, 20); DStore.InsertColumn(2);"
      " DStore.MirrorRows; DStore.SetCellStates(1, 1, 2, 3, 1, loXOR);"
      " Keep(DStore.FillMarkedCells(-1, 1)); DStore.Fill(3, 4, 1, 2, 0.5);"
      " SetLength(a, 3); Keep(DStore.CopyDataRowTo1DArray(a, 4, 1, 3, 0));"
      " Keep(a[0]); Keep(a[1]); Keep(a[2]); end.",
      false);
  // The direct calls keep the script's order, because removing and inserting shift the rows and
  // columns that later calls address.
  direct.RemoveRows(3, 20);
  direct.InsertColumn(2);
  direct.MirrorRows();
  direct.SetCellStates(1, 1, 2, 3, 1, loXOR);
  const int filled = direct.FillMarkedCells(-1, 1);
  // The script's Fill has its counterpart in the value matrix, not in the table class.
  direct.NumericData()->Fill(3, 4, 1, 2, 0.5);
  TDoubleArray a(3);
  const int copied = direct.CopyDataRowToArray(a, 4, 1, 3, 0);
  EXPECT_EQ(Kept, std::vector<double>({double(filled), double(copied), a[0], a[1], a[2]}));
  const TDataTable &t = CurrentDataTable();
  // These are ASSERTs because the loops take their bounds from t and would read outside direct if
  // the sizes differed.
  ASSERT_EQ(t.NrOfColumns(), direct.NrOfColumns());
  ASSERT_EQ(t.NrOfRows(), direct.NrOfRows());
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r) {
      EXPECT_EQ(t.Elem(c, r), direct.Elem(c, r)) << c << ',' << r;
      EXPECT_EQ(t.CellState(c, r), direct.CellState(c, r)) << c << ',' << r;
    }
}

// An off-by-one loop stops at the first cell outside the table, naming the index and the size.
TEST_F(DStoreTest, ACellOutsideTheTableIsARunTimeError) {
  const std::pair<const char *, const char *> cases[] = {
      {"Keep(DStore.Elem[1, 26]);", "Row index 26 out of range (the table has 25 rows)"},
      {"Keep(DStore.Elem[1, 0]);", "Row index 0 out of range (the table has 25 rows)"},
      {"DStore.Elem[4, 1] := 2;", "Column index 4 out of range (the table has 3 columns)"},
      {"Keep(DStore.CellState[99, 1]);", "Column index 99 out of range (the table has 3 columns)"},
      {"DStore.CellState[1, 30] := 2;", "Row index 30 out of range (the table has 25 rows)"},
      {"if DStore.IsNumber[0, 1] then Keep(1);",
       "Column index 0 out of range (the table has 3 columns)"},
      {"DStore.IsEmpty[1, 26] := true;", "Row index 26 out of range (the table has 25 rows)"},
      {"if DStore.IsImputed[1, 26] then Keep(1);",
       "Row index 26 out of range (the table has 25 rows)"},
      {"DStore.ElemNominal[1, 26] := 'a';", "Row index 26 out of range (the table has 25 rows)"},
      {"if DStore.ElemNominal[4, 1] = 'x' then Keep(1);",
       "Column index 4 out of range (the table has 3 columns)"},
  };
  for (const auto &[body, message] : cases) {
    // All cases share one test, so values kept by an earlier case must not hide or fake a result.
    Kept.clear();
    // Keep(-1) is reached only if the access goes through, so an empty Kept shows that the script
    // stopped at the bad cell.
    EXPECT_EQ(Run(QStringLiteral("begin %1 Keep(-1); end.").arg(QLatin1String(body))), -1) << body;
    EXPECT_TRUE(Output.Text().startsWith(QLatin1String(message))) << Output.Text().toStdString();
    EXPECT_TRUE(Kept.empty()) << body;
  }
  // Cell (1, 25) lies next to the row 26 that several cases address, and it still holds 100 * 1 +
  // 25.
  EXPECT_EQ(CurrentDataTable().Elem(1, 25), 125.0);
}

// An empty cell and a text cell read NaN, whatever value they store; copies out of the table
// carry the NaN, and coutDTab shows it.
TEST_F(DStoreTest, CellsWithoutANumberReadNaN) {
  TDataTable &t = CurrentDataTable();
  t.Resize(2, 3);
  // The cell had been filled with 102. Emptying it must make reads give NaN, whatever number is
  // still stored.
  t.SetIsEmpty(1, 2, true);
  t.SetCellState(2, 3, csNaN);
  RunOk(
      "var a: TDoubleArray; begin Keep(DStore.Elem[1, 2]); Keep(DStore.Elem[2, 3]);"
      " Keep(DStore.Elem[1, 1]); SetLength(a, 3); Keep(DStore.CopyDataColTo1DArray(a, 1, 1, 3, 0));"
      " Keep(a[0]); Keep(a[1]); if IsNaN(DStore.Elem[2, 3]) then Keep(7); coutDTab('d', DStore);"
      " end.",
      false);
  // The elements are checked one by one, since NaN never equals NaN and a comparison of whole
  // vectors would fail. The order is three cells, the copy's result 0, a[0], a[1] and the 7 from
  // IsNaN.
  ASSERT_EQ(Kept.size(), 7u);
  EXPECT_TRUE(std::isnan(Kept[0]));
  EXPECT_TRUE(std::isnan(Kept[1]));
  EXPECT_EQ(Kept[2], 101.0);
  EXPECT_EQ(Kept[3], 0.0);
  EXPECT_EQ(Kept[4], 101.0);
  EXPECT_TRUE(std::isnan(Kept[5]));
  EXPECT_EQ(Kept[6], 7.0);
  EXPECT_EQ(Output.Lines().mid(0, 2), QStringList({"d (TDataTable0[2,3]):", "101.0,201.0,"}));
  EXPECT_FALSE(Output.Lines().value(2).contains(QLatin1String("102")))
      << Output.Text().toStdString();
}

TEST_F(DStoreTest, CoutDTabShowsTheTable) {
  CurrentDataTable().Resize(2, 1);
  RunOk("begin coutDTab('d', DStore); end.");
  // The brackets give columns before rows, and the one row holds 100 + 1 and 200 + 1.
  EXPECT_EQ(Output.Lines(), QStringList({"d (TDataTable0[2,1]):", "101.0,201.0,"}));
}

}  // namespace
