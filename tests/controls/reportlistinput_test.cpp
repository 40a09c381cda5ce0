// The report grid's interaction driven by QTest: row selection modes, check-mark clicks,
// header-click sorting, double-click sizing, keys, the filter, structure changes, in-place
// editing and the grid's file operations.
#include "controls/reportlistview.h"

#include "reportlistfill.h"

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The view has a fixed size and is shown, so that QTest's clicks and keys meet a laid-out grid.
// The helpers turn columns and data rows into points of the viewport, where the mouse events are
// sent.
struct RLInputFixture : ::testing::Test {
  TReportListView v;
  int selChanges = 0;
  void SetUp() override {
    v.resize(420, 320);
    v.show();
    v.OnSelectedChange = [this](QObject *) { ++selChanges; };
  }
  void Fill(int cols, int rows) { FillReportList(v, cols, rows); }
  // The grid column g counts from 0 and the data row from 1, while CellRect counts the header rows
  // as well. With one header row, data row 3 is grid row 3 - 1 + 1 = 3.
  QRect Cell(int g, int dataRow) const { return v.CellRect(g, dataRow - 1 + v.CountHeadRows()); }
  // The column headers are the last of the header rows, directly above the data, so this also
  // holds with the common header shown.
  QRect HeaderCell(int g) const { return v.CellRect(g, v.CountHeadRows() - 1); }
  void Click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(v.viewport(), Qt::LeftButton, mods, at);
  }
  // The click goes to the middle of the second column, away from a check box at the left of a
  // cell, so it selects without ticking.
  void ClickRow(int dataRow, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Click(Cell(1, dataRow).center(), mods);
  }
  TIntArray Selected() const { return v.GetSelectedRows(); }
  QStringList Column(int c) const {
    QStringList l;
    for (int r = 1; r <= v.NrOfRows(); ++r) l << v.Elem(c, r);
    return l;
  }
};

TEST_F(RLInputFixture, ModeOneKeepsOneRow) {
  Fill(3, 8);
  ClickRow(3);
  ClickRow(5);
  EXPECT_EQ(Selected(), TIntArray({5}));
  // Moving the selection from row 3 to row 5 counts as one change, not as a deselection plus a
  // selection.
  EXPECT_EQ(selChanges, 2);
}

TEST_F(RLInputFixture, ModeTwoWithShiftAndCtrl) {
  Fill(3, 8);
  v.SetRowSelectMode(2);
  ClickRow(2);
  // Shift extends from the row clicked before, so rows 2 to 5 are selected. Ctrl then takes out
  // row 3 alone, and a plain click replaces the whole selection.
  ClickRow(5, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), TIntArray({2, 3, 4, 5}));
  ClickRow(3, Qt::ControlModifier);
  EXPECT_EQ(Selected(), TIntArray({2, 4, 5}));
  ClickRow(7);
  EXPECT_EQ(Selected(), TIntArray({7}));
  v.SetUseCtrlForMultiSel(false);
  ClickRow(2);
  EXPECT_EQ(Selected(), TIntArray({2, 7})) << "every plain click toggles";
  const QRect last = Cell(2, 1);
  // The third column has grid index 2, so a point 20 pixels past its right edge lies in no column,
  // though still at the height of row 1.
  Click(QPoint(last.right() + 20, last.center().y()));
  EXPECT_TRUE(Selected().empty()) << "a click right of the last column deselects all";
}

TEST_F(RLInputFixture, ModeZeroSelectsNothingButKeysDo) {
  Fill(3, 8);
  v.SetRowSelectMode(0);
  ClickRow(2);
  EXPECT_TRUE(Selected().empty());
  uint16_t key = 0;
  v.OnCursorKeyAction = [&](QObject *, uint16_t k) { key = k; };
  QTest::keyClick(&v, Qt::Key_Down);
  // The handler receives a 16-bit key code, not the value of Qt::Key_Down.
  EXPECT_EQ(key, 0x28);
  // The click on row 2 selected nothing but still made it the current row, so Down goes on to row
  // 3.
  EXPECT_EQ(Selected(), TIntArray({3}));
}

TEST_F(RLInputFixture, CheckBoxClicks) {
  Fill(3, 4);
  v.SetCheckedCol(1, true);
  int changes = 0;
  // The checks inside the handler fit the click on row 2 alone, so a report for row 3 or 4 would
  // fail here as well.
  v.OnCheckedChange = [&](QObject *, bool &state, int col, int row) {
    ++changes;
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    EXPECT_TRUE(state);
  };
  // Nine pixels right of and below the cell's corner lie inside the box; further down, 18 pixels
  // to the right already miss it.
  const auto box = [&](int r) { return Cell(0, r).topLeft() + QPoint(9, 9); };
  Click(box(2));
  EXPECT_TRUE(v.ElemChecked(1, 2));
  EXPECT_EQ(changes, 1);
  v.SetRowEnabled(3, false);
  Click(box(3));
  EXPECT_FALSE(v.ElemChecked(1, 3)) << "disabled row";
  v.SetCheckMarksReadOnly(true);
  Click(box(4));
  EXPECT_FALSE(v.ElemChecked(1, 4)) << "read-only marks";
  v.SetCheckMarksReadOnly(false);
  Click(Cell(0, 4).topLeft() + QPoint(18, 9));
  EXPECT_FALSE(v.ElemChecked(1, 4)) << "18 pixels right of the edge only selects";
  EXPECT_EQ(Selected(), TIntArray({4}));
}

// Space ticks the box of the row the keys reached, as a click on it does; a row whose box a
// click could not tick keeps Space for the in-place editor.
TEST_F(RLInputFixture, SpaceTicksTheBoxOfTheCurrentRow) {
  Fill(3, 4);
  v.SetRowSelectMode(0);
  v.SetColCheckMode(2, cmBox);
  int changes = 0;
  v.OnCheckedChange = [&](QObject *, bool &, int col, int) {
    ++changes;
    EXPECT_EQ(col, 2);
  };
  ASSERT_FALSE(v.ElemChecked(2, 2));
  // Mode 0 has no current row; the first key reaches the first row.
  QTest::keyClick(&v, Qt::Key_Down);
  ASSERT_EQ(Selected(), TIntArray({1}));
  QTest::keyClick(&v, Qt::Key_Down);
  ASSERT_EQ(Selected(), TIntArray({2}));
  QTest::keyClick(&v, Qt::Key_Space);
  EXPECT_TRUE(v.ElemChecked(2, 2));
  QTest::keyClick(&v, Qt::Key_Space);
  EXPECT_FALSE(v.ElemChecked(2, 2));
  // Unticking is reported like ticking, so the two presses make two changes.
  EXPECT_EQ(changes, 2);
  v.SetRowEnabled(3, false);
  QTest::keyClick(&v, Qt::Key_Down);
  EXPECT_EQ(Selected(), TIntArray({4})) << "the disabled row is passed over";
  v.SetCheckMarksReadOnly(true);
  QTest::keyClick(&v, Qt::Key_Space);
  EXPECT_FALSE(v.ElemChecked(2, 4)) << "read-only marks";
  // The press on the read-only mark must not reach the handler either.
  EXPECT_EQ(changes, 2);
}

// The cursor keys pass over greyed rows, which a click could not choose either: the current row
// stays one the list shows marked. Where no enabled row lies ahead, the nearest one behind.
TEST_F(RLInputFixture, CursorKeysPassOverDisabledRows) {
  const struct {
    int From;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    int Reached;
  } cases[] = {
      {2, Qt::Key_Down, {}, 4},
      {4, Qt::Key_Up, {}, 2},
      {2, Qt::Key_Up, {}, 2},
      {5, Qt::Key_Down, {}, 5},
      {4, Qt::Key_PageDown, {}, 5},
      {5, Qt::Key_Home, Qt::ControlModifier, 2},
      {2, Qt::Key_End, Qt::ControlModifier, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + " key " + std::to_string(c.Key));
    Fill(3, 6);
    // Rows 2, 4 and 5 remain enabled. Up from row 2 and Down from row 5 find no enabled row ahead
    // and stay, while Down from row 2 skips row 3 and reaches 4.
    for (const int r : {1, 3, 6}) v.SetRowEnabled(r, false);
    // The starting rows in the table are enabled ones, because a click could not choose a disabled
    // row.
    ClickRow(c.From);
    ASSERT_EQ(Selected(), TIntArray({c.From}));
    QTest::keyClick(&v, c.Key, c.Mods);
    EXPECT_EQ(Selected(), TIntArray({c.Reached}));
  }
}

// A row the program selected is where the keys go on from, while no click or key has chosen a
// current row; without one the first key reaches the first row, in every mode.
TEST_F(RLInputFixture, TheKeysGoOnFromTheRowTheProgramSelected) {
  const struct {
    int Mode, Preselected;
    Qt::Key Key;
    int Reached;
  } cases[] = {
      {1, 4, Qt::Key_Down, 5},
      {1, 4, Qt::Key_Up, 3},
      {2, 4, Qt::Key_Down, 5},
      {1, 0, Qt::Key_Down, 1},
      {2, 0, Qt::Key_Down, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.Mode) + ", row " + std::to_string(c.Preselected) +
                 ", key " + std::to_string(c.Key));
    v.SetRowSelectMode(c.Mode);
    // The cases share one view. The first leaves the keys at row 5, and the second expects Up to
    // go from the preselected row 4 to 3, so refilling the list has to forget the old current row.
    Fill(3, 6);
    v.DeselectAllRows();
    // Preselected 0 means that the program selects no row; it cannot clash with a real row, as
    // rows count from 1.
    if (c.Preselected > 0) v.SetRowSelect(c.Preselected, true);
    QTest::keyClick(&v, c.Key);
    EXPECT_EQ(Selected(), TIntArray({c.Reached}));
  }
}

// A list of mode 0 has no current row until a click or a key chooses one, whether its rows came
// before or after the mode: the first Down reaches the first row, and so does the first Space,
// which ticks nothing the user has not chosen. After a click, Space ticks the row clicked.
TEST_F(RLInputFixture, TheFirstKeyWithoutACurrentRowReachesTheFirstRow) {
  for (const bool modeFirst : {false, true})
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Space}) {
      SCOPED_TRACE(std::string(modeFirst ? "mode, then rows; " : "rows, then mode; ") +
                   (key == Qt::Key_Down ? "Down" : "Space"));
      // The mode is set either before or after the rows arrive, since neither order may leave a
      // current row behind.
      if (modeFirst) v.SetRowSelectMode(0);
      Fill(3, 4);
      if (!modeFirst) v.SetRowSelectMode(0);
      v.SetColCheckMode(2, cmBox);
      // The view is reused, and the marks set in the previous pass would spoil the check that the
      // first Space ticks nothing.
      for (int r = 1; r <= 4; ++r) v.SetElemChecked(2, r, false);
      QTest::keyClick(&v, key);
      EXPECT_EQ(Selected(), TIntArray({1}));
      EXPECT_FALSE(v.ElemChecked(2, 1));
      // Row 1 is now the current row, so this Space does tick its box, whichever key came first.
      QTest::keyClick(&v, Qt::Key_Space);
      EXPECT_TRUE(v.ElemChecked(2, 1));
      ClickRow(3);
      QTest::keyClick(&v, Qt::Key_Space);
      EXPECT_TRUE(v.ElemChecked(2, 3));
    }
}

// Ctrl+A selects every enabled row of a multiple selection, as clicks would; the other modes keep
// their one row.
TEST_F(RLInputFixture, CtrlASelectsAllInAMultipleSelection) {
  const struct {
    int Mode;
    TIntArray Selected;
  } cases[] = {{2, {1, 2, 4, 5}}, {1, {2}}, {0, {2}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Mode);
    Fill(3, 5);
    v.SetRowSelectMode(c.Mode);
    v.SetRowEnabled(3, false);
    // Ctrl+Home and Down put the current row on row 2. That is the one row modes 1 and 0 have to
    // keep when Ctrl+A arrives.
    QTest::keyClick(&v, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&v, Qt::Key_Down);
    int clicks = 0;
    // The handler is installed after the two moving keys, so the count covers Ctrl+A alone: one
    // click event for the whole selection in mode 2 and none in the other modes.
    v.OnClick = [&](QObject *) { ++clicks; };
    QTest::keyClick(&v, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected(), c.Selected);
    EXPECT_EQ(clicks, c.Mode == 2 ? 1 : 0);
    // The handler refers to a counter that ends with this pass, so it must be gone before the next
    // pass sends keys.
    v.OnClick = nullptr;
  }
}

TEST_F(RLInputFixture, BeforeCheckedChangeDecidesAndRadioStaysMarked) {
  Fill(2, 4);
  v.SetColCheckMode(2, cmRadio);
  v.SetElemChecked(2, 1, true);
  const auto box = [&](int r) { return Cell(1, r).topLeft() + QPoint(9, 9); };
  Click(box(1));
  EXPECT_TRUE(v.ElemChecked(2, 1)) << "a marked radio cell stays marked";
  // A radio column holds one mark: ticking row 3 takes the mark from row 1.
  Click(box(3));
  EXPECT_TRUE(v.ElemChecked(2, 3));
  EXPECT_FALSE(v.ElemChecked(2, 1));
  v.SetCheckedCol(1, true);
  // The state is passed by reference, and what the handler leaves in it decides: the click asks
  // for a mark and the handler turns that into none.
  v.OnBeforeCheckedChange = [](QObject *, bool &state, int, int) { state = false; };
  Click(Cell(0, 2).topLeft() + QPoint(9, 9));
  EXPECT_FALSE(v.ElemChecked(1, 2)) << "the handler refused the mark";
}

TEST_F(RLInputFixture, HeaderClicksSortDescendingThenAscending) {
  Fill(3, 5);
  const char *texts[] = {"b", "d", "a", "e", "c"};
  for (int r = 1; r <= 5; ++r) v.SetElem(2, r, texts[r - 1]);
  ClickRow(2);
  const QRect h = HeaderCell(1);
  // Two pixels from the left edge belong to the zone for sizing columns, so no sort starts and the
  // sort column stays at -1.
  Click(QPoint(h.left() + 2, h.center().y()));
  EXPECT_EQ(v.LastSortColumn(), -1) << "near the edge the click sizes, not sorts";
  Click(h.center());
  EXPECT_EQ(Column(2), QStringList({"e", "d", "c", "b", "a"}));
  // The selection follows the data and not the position. "d" is in row 2 before and after the
  // descending sort and moves to row 4 in the ascending one, where the selection is expected
  // again.
  EXPECT_EQ(Selected(), TIntArray({2})) << "d stays selected";
  EXPECT_EQ(v.Elem(2, v.CurrentGridRow()), "d");
  Click(h.center());
  EXPECT_EQ(Column(2), QStringList({"a", "b", "c", "d", "e"}));
  EXPECT_TRUE(v.LastSortOrder());
  EXPECT_EQ(Selected(), TIntArray({4}));
  v.SetSortEnabled(false);
  Click(h.center());
  EXPECT_EQ(Column(2), QStringList({"a", "b", "c", "d", "e"}));
}

TEST_F(RLInputFixture, DoubleClickOnHeaderBorderFitsLeftColumn) {
  Fill(3, 3);
  v.SetElem(2, 2, "a rather long text in column two");
  const QRect h = HeaderCell(1);
  // The point lies just inside the right edge of the second grid column, so the double click fits
  // that column and not its neighbour.
  const QPoint border(h.right() - 1, h.center().y());
  QTest::mouseMove(v.viewport(), border);
  QTest::mouseDClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, border);
  EXPECT_EQ(v.ColWidths(2), v.DetermineMaxColWidth(2, true));
  int dbl = 0;
  // The handler comes after the header's double click, so the count covers the one in the cell.
  v.OnDblClick = [&](QObject *) { ++dbl; };
  const QPoint cell = Cell(0, 1).center();
  QTest::mouseMove(v.viewport(), cell);
  QTest::mouseDClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
  EXPECT_EQ(dbl, 1);
}

TEST_F(RLInputFixture, WheelHandlerMayTakeTheEvent) {
  Fill(2, 100);
  bool seen = false;
  v.OnMouseWheelDown = [&](QObject *, Qt::KeyboardModifiers, QPoint, bool &handled) {
    seen = true;
    handled = true;
  };
  // An angle of -120 is one notch of the wheel towards the user. The list would normally scroll,
  // and the top row stays at 1 because the handler reports the event as handled.
  QWheelEvent wheel(QPointF(20, 40), v.mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(v.viewport(), &wheel);
  EXPECT_TRUE(seen);
  EXPECT_EQ(v.TopRow(), 1);
}

TEST_F(RLInputFixture, FilterSimpleBooleanAndGrep) {
  Fill(2, 5);
  const char *texts[] = {"xAB", "none", "aBc", "ab", "zz"};
  for (int r = 1; r <= 5; ++r) v.SetElem(2, r, texts[r - 1]);
  v.FilterAndSort("", {2}, true, fmSimple, -1, true);
  EXPECT_EQ(v.NumEnabledRows(), 5);
  EXPECT_EQ(v.Elem(2, 1), "xAB");
  // The third argument true ignores case, so "xAB", "aBc" and "ab" match. Sorting by column 2
  // orders them among themselves, and the rows that do not match follow, disabled but still in the
  // list.
  v.FilterAndSort("ab", {2}, true, fmSimple, 2, true);
  EXPECT_EQ(v.NumEnabledRows(), 3);
  EXPECT_EQ(Column(2), QStringList({"ab", "aBc", "xAB", "none", "zz"}));
  EXPECT_TRUE(v.RowEnabled(3));
  EXPECT_FALSE(v.RowEnabled(4));
  // With case respected, "ab" is the one text that contains the pattern.
  v.FilterAndSort("ab", {2}, false, fmSimple, -1, true);
  EXPECT_EQ(v.NumEnabledRows(), 1);
  // The comma means "or" in a boolean filter: "zz" and "none" are both kept.
  v.FilterAndSort("zz,none", {2}, true, fmBoolean, -1, true);
  EXPECT_EQ(v.NumEnabledRows(), 2);
  // The caret ties the pattern to the start of the text, so "aBc" and "ab" match and "xAB" does
  // not.
  v.FilterAndSort("^a", {2}, true, fmGrep, -1, true);
  EXPECT_EQ(v.NumEnabledRows(), 2);
  // The handler gives its own verdict on a row and chooses how it is joined with the filter's.
  // With "or", row 5 is kept beside the row holding "none".
  v.OnBeforeFilter = [](QObject *, int row, bool &found, TLogicOp &op) {
    found = row == 5;
    op = loOR;
  };
  v.FilterAndSort("none", {2}, true, fmSimple, -1, true);
  EXPECT_EQ(v.NumEnabledRows(), 2) << "the handler keeps its row";
}

TEST_F(RLInputFixture, InvalidExpressionEnablesAllAndRaises) {
  Fill(2, 3);
  // A row disabled beforehand shows that the failed filter enables the rows again and does not
  // just leave them as they were.
  v.SetRowEnabled(2, false);
  try {
    // The asterisk has nothing to repeat, which makes the regular expression invalid.
    v.FilterAndSort("*a", {2}, true, fmGrep, -1, true);
    FAIL() << "no exception";
  } catch (const EQKTRepListError &e) {
    EXPECT_EQ(e.Message(), "FilterAndSort: invalid search expression");
  }
  EXPECT_EQ(v.NumEnabledRows(), 3);
  // The exception must not leave painting held, or the grid would no longer show changes.
  EXPECT_FALSE(v.SuppressPaint());
  EXPECT_THROW(v.FilterAndSort("(a", {2}, true, fmBoolean, -1, true), EQKTRepListError);
}

TEST_F(RLInputFixture, SelectionHelpers) {
  Fill(3, 6);
  v.SetSelectedRows({2, 4});
  EXPECT_EQ(v.NumSelectedRows(), 2);
  EXPECT_EQ(v.FirstSelectedRow(), 2);
  v.SetRowEnabled(2, false);
  // Row 4 is still selected and enabled, but the helper does not search on and answers 0.
  EXPECT_EQ(v.FirstSelectedRow(), 0) << "a disabled first selected row";
  v.SelectAllRows();
  // Unlike Ctrl+A, the program's SelectAllRows includes the disabled row 2.
  EXPECT_EQ(v.NumSelectedRows(), 6);
  v.DisableAllRows();
  EXPECT_EQ(v.NumEnabledRows(), 0);
  v.EnableAllRows();
  v.SelectColumn(2);
  EXPECT_EQ(v.FirstSelectedColumn(), 2);
  v.SelectAllColumns();
  EXPECT_EQ(v.NumSelectedColumns(), 3);
  v.DeselectAllColumns();
  EXPECT_EQ(v.NumSelectedColumns(), 0);
  v.SortEnabledState(-1, -1, true);
  v.SetRowEnabled(1, false);
  v.SortEnabledState(1, -1, true);
  // Row 1 was disabled, so its text "1.1" is now found in the last of the six rows.
  EXPECT_EQ(v.Elem(1, 6), "1.1") << "disabled rows follow the enabled ones";
}

TEST_F(RLInputFixture, CenterScrollAndSelect) {
  Fill(2, 200);
  v.CenterScrollAndSelect(100);
  EXPECT_EQ(Selected(), TIntArray({100}));
  const int V = v.VisibleRowCount();
  // The row is placed in the middle with integer division: 12 visible rows would give a top row of
  // 100 - 6 = 94.
  EXPECT_EQ(v.TopRow(), 100 - V / 2);
  v.CenterScrollAndSelect(199);
  // Near the end there are not enough rows below to centre row 199. The top row stops where row
  // 200 is the last visible one, which would be 189 with 12 visible rows.
  EXPECT_EQ(v.TopRow(), 200 - V + 1);
}

TEST_F(RLInputFixture, StructureThroughTheGrid) {
  Fill(2, 3);
  v.Sort(1, -1, false);
  // Row 0 is refused with the result 0 and no row is added. The sort column is expected to be
  // forgotten by then all the same.
  EXPECT_EQ(v.InsertRow(0), 0);
  EXPECT_EQ(v.NrOfRows(), 3);
  EXPECT_EQ(v.LastSortColumn(), -1);
  // A position past the end appends: 8 is asked for and the new row becomes number 4.
  EXPECT_EQ(v.InsertRow(v.NrOfRows() + 5), 4);
  EXPECT_EQ(v.NrOfRows(), 4);
  EXPECT_EQ(v.InsertRow(2), 2);
  EXPECT_EQ(v.Elem(1, 2), "");
  v.RemoveEmptyRows();
  // Of the five rows, the appended one and the one inserted at 2 are blank, which leaves the three
  // filled ones.
  EXPECT_EQ(v.NrOfRows(), 3);
  v.SetCommonHeaderVisible(true);
  while (v.NrOfRows() > 1) v.RemoveRow(1);
  v.RemoveRow(1);
  EXPECT_EQ(v.NrOfRows(), 0);
  // Adding a row has to work from an empty list too, and the new row is number 1.
  EXPECT_EQ(v.AddRow(), 1);
  v.RemoveColumn(1);
  EXPECT_EQ(v.NrOfColumns(), 1);
}

TEST_F(RLInputFixture, InPlaceEditingKeepsMark) {
  Fill(2, 3);
  v.SetCheckedCol(1, true);
  v.SetElemChecked(1, 2, true);
  v.SetColumnEditable(1, true);
  QString set;
  v.OnSetEditText = [&](QObject *, int, int row, const QString &value) {
    set = QStringLiteral("%1:").arg(row) + value;
  };
  // Forty pixels from the left edge are clear of the check box, so the click chooses the cell and
  // leaves its mark alone.
  Click(Cell(0, 2).topLeft() + QPoint(40, 9));
  QTest::keyClick(&v, Qt::Key_F2);
  ASSERT_TRUE(v.EditorMode());
  EXPECT_EQ(v.InplaceEditor()->text(), "1.2");
  v.InplaceEditor()->setText("edited");
  // Return is sent to the editor, which has the text; the same key sent to the grid would not be
  // typed into it.
  QTest::keyClick(v.InplaceEditor(), Qt::Key_Return);
  EXPECT_FALSE(v.EditorMode());
  EXPECT_EQ(v.Elem(1, 2), "edited");
  // The new text replaces the old one without touching the mark, since the editor showed the plain
  // text "1.2".
  EXPECT_TRUE(v.ElemChecked(1, 2));
  EXPECT_EQ(set, "2:edited");
  Click(Cell(1, 2).center());
  QTest::keyClick(&v, Qt::Key_F2);
  EXPECT_FALSE(v.EditorMode()) << "column 2 is not editable";
}

TEST_F(RLInputFixture, AutoAdvanceMovesDownOnEnter) {
  Fill(2, 5);
  v.SetAutoAdvance(true);
  ClickRow(2);
  QTest::keyClick(&v, Qt::Key_Return);
  EXPECT_EQ(Selected(), TIntArray({3}));
}

TEST_F(RLInputFixture, XMLStringResetsColumnLook) {
  Fill(2, 2);
  v.SetColumnIsPwd(1, true);
  v.SetColAlignment(2, taCenter);
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  ASSERT_TRUE(v.WriteToXMLStream(buf, false, ""));
  TReportListView w;
  ASSERT_TRUE(w.ReadFromXMLString(QString::fromLatin1(buf.data()), ""));
  EXPECT_EQ(w.NrOfRows(), 2);
  // The asterisks arrive as ordinary cell text: the real value was not in the stream, so the
  // reader cannot restore it.
  EXPECT_EQ(w.Elem(1, 1), "******") << "the masked column was not exported in the clear";
  EXPECT_EQ(w.Elem(2, 2), "2.2");
  // Painting is already held by the caller when the text is read. The reader may hold it as well
  // but must not release it for the caller.
  v.SetSuppressPaint(true);
  ASSERT_TRUE(v.ReadFromXMLString(QString::fromLatin1(buf.data()), ""));
  // The read also resets the view's own settings: the mask and the centred alignment set above are
  // gone afterwards.
  EXPECT_FALSE(v.ColumnIsPwd(1));
  EXPECT_EQ(v.ColumnAlignment(2), taLeftJustify);
  EXPECT_TRUE(v.SuppressPaint()) << "the caller's suppression stays";
}

TEST_F(RLInputFixture, AssignCopiesLookAndData) {
  Fill(3, 4);
  v.SetRowSelectMode(2);
  v.SetColAlignment(2, taRightJustify);
  v.SetCommonHeaderVisible(true);
  v.SetEmptyMessage("not copied");
  TReportListView w;
  w.Assign(&v);
  EXPECT_EQ(w.NrOfRows(), 4);
  EXPECT_EQ(w.RowSelectMode(), 2);
  EXPECT_EQ(w.ColumnAlignment(2), taRightJustify);
  EXPECT_TRUE(w.CommonHeaderVisible());
  // The message for an empty list is left out of the copy, although the other settings checked
  // here are taken over.
  EXPECT_EQ(w.EmptyMessage(), "");
  EXPECT_EQ(w.Elem(3, 4), "3.4");
  QObject other;
  // Assign accepts a QObject pointer, so a wrong type shows up at run time, as an exception.
  EXPECT_THROW(w.Assign(&other), std::invalid_argument);
}

}  // namespace
