// The grid widget: binding and sizes, notifications, cell display, editing with keys and mouse,
// the popup commands and the clipboard.
#include "datatable/grid/ntabed.h"
#include "datatable/grid/gridcolors.h"
#include "foundation/colors.h"
#include "matrix/matrix.h"
#include "tests/common/testpaths.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>

namespace {

// A shown grid of 4 columns and 5 rows holding c * 10 + r, with counters on its events.
class GridFixture : public ::testing::Test {
 protected:
  // Fills the table before the handlers are attached and clears the counters at the end, so a test
  // counts only what it causes itself. The value c * 10 + r names its cell: 23 is column 2, row 3.
  void SetUp() override {
    grid.resize(520, 260);
    grid.Redimension(4, 5);
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 5; ++r) grid.SetElem(c, r, c * 10 + r);
    // Makes one handler for each name. It keeps the bare pointer, which is sound because the names
    // are literals.
    auto count = [this](const char *name) { return [this, name](QObject *) { ++events[name]; }; };
    grid.OnChange = count("change");
    grid.OnChangeSetup = count("setup");
    grid.OnHeadingChanged = count("heading");
    grid.OnAttributeChanged = count("attrib");
    grid.OnCellStateChanged = count("states");
    grid.OnEmptyStChanged = count("empty");
    grid.OnLayoutChanged = count("layout");
    grid.OnSelectionChanged = count("selection");
    grid.OnPaste = count("paste");
    grid.show();
    // Clicks, keys and cell rectangles need a window that is really on screen; a failure here ends
    // the test before its body runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    events.clear();
  }
  // Grid cell of data cell (c, r).
  QPoint CellCentre(int c, int r) {
    // CellRect wants grid cells, which count the heading and any attribute column or row, so the
    // offsets are added. With the attribute column shown, data cell (2, 3) is grid cell (3, 3).
    return grid.CellRect(c + grid.ColOffset(), r + grid.RowOffset()).center();
  }
  void Click(int c, int r, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(grid.viewport(), b, Qt::NoModifier, CellCentre(c, r));
  }
  void SelectData(int c1, int r1, int c2, int r2) {
    // The rectangle's order is left, top, right, bottom, in grid cells, so tests that compare
    // Selection() directly have to write data column 2 as 3.
    grid.SetSelection({c1 + grid.ColOffset(), r1 + grid.RowOffset(), c2 + grid.ColOffset(),
                       r2 + grid.RowOffset()});
  }
  // Looks up the target again for each character, because the first key typed on the grid opens
  // the editor and the rest must go to that editor. For a pick list the keys go to the line edit
  // inside the combo box.
  void Type(const QString &text) {
    for (QChar ch : text) {
      QWidget *target = grid.InplaceEditor() ? grid.InplaceEditor() : static_cast<QWidget *>(&grid);
      if (auto *cb = qobject_cast<QComboBox *>(target)) target = cb->lineEdit();
      QTest::keyClicks(target, QString(ch));
    }
  }
  // Return goes to the open editor if there is one, which stores the text, and otherwise to the
  // grid itself.
  void Enter() {
    QWidget *target = grid.InplaceEditor() ? grid.InplaceEditor() : static_cast<QWidget *>(&grid);
    if (auto *cb = qobject_cast<QComboBox *>(target)) target = cb->lineEdit();
    QTest::keyClick(target, Qt::Key_Return);
  }
  TNTabEd grid;
  // Counts by event name. Reading a name with [] adds it with 0, so a check that the map is empty
  // has to come before any such read.
  std::map<std::string, int> events;
};

// ---- binding, properties, sizes ----

TEST(NTabEdNew, ThreeByFourZerosThreeDecimalsAttribColumnShown) {
  // A grid on its own, without the fixture, to see the values it starts with.
  TNTabEd g;
  EXPECT_EQ(g.NrOfColumns(), 3);
  EXPECT_EQ(g.NrOfRows(), 4);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(g.GetDecPlaces(c), 3);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(g.GetElem(c, r), 0);
  }
  // AttribRowVisible governs the extra column at the left and AttribColVisible the extra row at
  // the top. So there are 3 data columns, the heading column and the attribute column, 5 in all,
  // but 4 data rows and only the heading row, also 5.
  EXPECT_TRUE(g.AttribRowVisible());
  EXPECT_FALSE(g.AttribColVisible());
  EXPECT_EQ(g.ColCount(), 5);
  EXPECT_EQ(g.RowCount(), 5);
  // Column -1 is the attribute column and 0 the column of row names; data columns start at 1.
  EXPECT_EQ(g.GetColWidths(-1), 32);
  EXPECT_EQ(g.GetColWidths(0), 80);
}

// A table reduced to one cell keeps it: removing the last row or column is ignored, so neither
// count reaches 0 this way.
TEST_F(GridFixture, RemovingTheOnlyRowOrColumnDoesNothing) {
  grid.Redimension(1, 1);
  grid.RemoveRow(1);
  grid.RemoveColumn(1);
  EXPECT_EQ(grid.NrOfRows(), 1);
  EXPECT_EQ(grid.NrOfColumns(), 1);
}

// Inserting moves the values but not the decimals: the old column 2 with its 21 is now column 3,
// while columns 1 to 4 still have 1 to 4 decimals. The new last column takes the 4 of the one
// before it.
TEST_F(GridFixture, DecimalPlacesStayWithPositions) {
  for (int c = 1; c <= 4; ++c) grid.SetDecPlaces(c, c);
  grid.InsertColumn(2);
  EXPECT_EQ(grid.NrOfColumns(), 5);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(grid.GetDecPlaces(c), c);
  EXPECT_EQ(grid.GetDecPlaces(5), 4);
  EXPECT_EQ(grid.GetElem(3, 1), 21);
}

// Columns added to a table that has none get 2 decimals, not the 3 of a new grid. Otherwise added
// columns copy the last one: after column 3 is set to 5, columns 4 and 5 get 5 as well.
TEST(NTabEdSizes, RedimensionGivesNewColumnsDecimals) {
  TNTabEd g;
  g.Redimension(0, 0);
  g.Redimension(4, 2);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(g.GetDecPlaces(c), 2) << c;
  g.Redimension(3, 2);
  g.SetDecPlaces(3, 5);
  g.Redimension(5, 2);
  EXPECT_EQ(g.GetDecPlaces(4), 5);
  EXPECT_EQ(g.GetDecPlaces(5), 5);
  EXPECT_EQ(g.ColCount(), 5 + 2);
}

// Decimals are held between -1 and 10, and a column that doesn't exist reads as 0. Values have no
// limits until a range is set: -3 is stored at first, but once the upper limit is 10 it becomes 0,
// as the lower limit is then 0, and 12.5 becomes 10.
TEST_F(GridFixture, DecPlacesLimitedValueRangeClamps) {
  grid.SetDecPlaces(1, 25);
  EXPECT_EQ(grid.GetDecPlaces(1), 10);
  grid.SetDecPlaces(1, -7);
  EXPECT_EQ(grid.GetDecPlaces(1), -1);
  EXPECT_EQ(grid.GetDecPlaces(9), 0);
  grid.SetElem(1, 1, -3);
  EXPECT_EQ(grid.GetElem(1, 1), -3);
  grid.SetVRangeHigh(10);
  grid.SetElem(1, 1, 12.5);
  EXPECT_EQ(grid.GetElem(1, 1), 10);
  grid.SetElem(1, 1, -3);
  EXPECT_EQ(grid.GetElem(1, 1), 0);
}

// Blanks at the ends and letter case don't matter. As columns and rows count from 1, a result of 0
// means that nothing was found.
TEST_F(GridFixture, FindColumnAndRowByTrimmedUpperCaseName) {
  grid.SetColName(3, "Weight");
  EXPECT_EQ(grid.FindColIndex("  wEIGHT "), 3);
  EXPECT_EQ(grid.FindRowIndex("nobody"), 0);
}

TEST_F(GridFixture, AttributeColumnShownTwiceAndRestoredAtItsWidth) {
  grid.SetColWidths(-1, 45);
  events.clear();
  // The column is shown already, so setting it again announces nothing; the two layout events
  // below come from hiding and showing it.
  grid.SetAttribRowVisible(true);
  EXPECT_EQ(events["layout"], 0);
  grid.SetAttribRowVisible(false);
  EXPECT_EQ(grid.ColOffset(), 0);
  // A hidden column reads as width 0, but the 45 is remembered apart from that and comes back when
  // it is shown.
  EXPECT_EQ(grid.GetColWidths(-1), 0);
  EXPECT_EQ(grid.ColCount(), 5);
  grid.SetAttribRowVisible(true);
  EXPECT_EQ(grid.GetColWidths(-1), 45);
  EXPECT_EQ(events["layout"], 2);
  grid.SetAttribColVisible(true);
  // Five data rows, the heading row and now the attribute row.
  EXPECT_EQ(grid.RowCount(), 5 + 2);
  EXPECT_EQ(grid.RowOffset(), 1);
}

// Notifications are dropped during suppression and not saved up: after it ends nothing has been
// counted, and the next edit gives exactly one.
TEST_F(GridFixture, SuppressPaintSilencesEveryNotification) {
  grid.SetSuppressPaint(true);
  grid.SetElem(1, 1, 5);
  grid.SetColName(1, "x");
  grid.SetElemMarkedA(1, 1, true);
  grid.SetDecPlaces(1, 2);
  grid.SetNrOfRows(7);
  grid.SetSuppressPaint(false);
  // Has to stand before the first read through [], which would add an entry to the map.
  EXPECT_TRUE(events.empty());
  grid.SetElem(1, 1, 6);
  EXPECT_EQ(events["change"], 1);
}

TEST_F(GridFixture, ExternalTableIsBoundNotOwned) {
  auto *ext = new TDataTable();
  ext->Resize(2, 3);
  grid.AssignAnotherDataMatrix(ext);
  EXPECT_EQ(grid.NrOfColumns(), 2);
  events.clear();
  // The edit goes to the table directly, past the grid, and the grid must still announce it.
  ext->SetElem(1, 1, 4);
  EXPECT_EQ(events["change"], 1);
  EXPECT_EQ(grid.GetElem(1, 1), 4);
  // The copy takes over the external table's size and values through the grid that shows it.
  // Copying states from a null grid is refused with false instead of failing.
  TNTabEd copy;
  copy.CopyContentsFrom(&grid);
  EXPECT_EQ(copy.NrOfColumns(), 2);
  EXPECT_EQ(copy.GetElem(1, 1), 4);
  EXPECT_FALSE(copy.CopyCellStatesFrom(nullptr));
  EXPECT_TRUE(copy.CopyCellStatesFrom(&grid));
  // Binds another table first, so that the grid no longer uses ext when it is deleted on the next
  // line.
  grid.AssignAnotherDataMatrix(new TDataTable(&grid));
  delete ext;
}

// The grid listens beside the table's own handler and any other listener: none replaces another.
TEST_F(GridFixture, GridAndOtherListenersAllHearOneChange) {
  TDataTable ext;
  ext.Resize(2, 3);
  int handler = 0, other = 0;
  // Set before the table is bound, so the check after binding shows that the grid has left this
  // handler in place.
  ext.OnChange = [&](QObject *) { ++handler; };
  QObject context;
  QObject::connect(&ext, &TDataTable::Changed, &context, [&] { ++other; });
  grid.AssignAnotherDataMatrix(&ext);
  ASSERT_TRUE(ext.OnChange);
  events.clear();
  // One edit must reach each of the three listeners once: the grid, the table's own handler and
  // the connected context.
  ext.SetElem(2, 3, 1.5);
  EXPECT_EQ(events["change"], 1);
  EXPECT_EQ(handler, 1);
  EXPECT_EQ(other, 1);
  // A whole replacement reaches the grid as one change with its new size.
  TDataTable loaded;
  loaded.Resize(5, 7);
  ext.TakeContentsOf(loaded);
  EXPECT_EQ(events["change"], 2);
  EXPECT_EQ(events["setup"], 1);
  EXPECT_EQ(other, 2);
  // The counts follow the new table of 5 by 7: data columns, the attribute offset and 1 for the
  // heading.
  EXPECT_EQ(grid.ColCount(), 5 + grid.ColOffset() + 1);
  EXPECT_EQ(grid.RowCount(), 7 + grid.RowOffset() + 1);
  // Binding another table cuts the grid off from ext while the table's own handler stays. It has
  // heard two edits and the replacement, hence 3, while the grid's count stays at 2. It also
  // leaves ext unbound before it goes out of scope.
  grid.AssignAnotherDataMatrix(new TDataTable(&grid));
  ext.SetElem(1, 1, 2);
  EXPECT_EQ(events["change"], 2) << "an unbound table no longer reaches the grid";
  EXPECT_EQ(handler, 3);
}

// Marks A and B are independent flags, so cell (2, 3) counts in both. Exchanging turns one A and
// two B into two A and one B. A row that doesn't exist counts as unmarked.
TEST_F(GridFixture, MarksAndCounts) {
  grid.SetElemMarkedA(2, 3, true);
  grid.SetElemMarkedB(2, 3, true);
  grid.SetElemMarkedB(4, 1, true);
  EXPECT_TRUE(grid.IfRowMarked(3));
  EXPECT_FALSE(grid.IfRowMarked(2));
  EXPECT_FALSE(grid.IfRowMarked(99));
  EXPECT_TRUE(grid.IfColumnMarked(4));
  EXPECT_EQ(grid.NrOfMarkedDataA(), 1);
  EXPECT_EQ(grid.NrOfMarkedDataB(), 2);
  grid.ExchangeMarkings();
  EXPECT_EQ(grid.NrOfMarkedDataA(), 2);
  grid.UnMarkAllElems();
  EXPECT_FALSE(grid.IfAnyMarked());
  grid.MarkAllElemsB();
  EXPECT_EQ(grid.NrOfMarkedDataB(), 20);
  // One event for each call: three single marks, the exchange, the unmarking and the marking of
  // all 20 cells. Commands on the whole table must not announce cell by cell.
  EXPECT_EQ(events["states"], 6);
}

// ---- display ----

// What OnBeforeRenderCell is handed for each data cell while painting.
struct TRendered {
  QString text;
  TColor fg, bg;
  bool bold;
};

// Reads text and colours through the handler called before each cell is painted, so no pixels need
// to be compared. A mark's colour wins over the selection's for the text, but not for the
// background: marked cell (2, 2) has the selection's background, and unmarked (3, 3) takes both
// colours from the selection.
TEST_F(GridFixture, CellTextsAndColoursByState) {
  std::map<std::pair<int, int>, TRendered> seen;
  auto K = [](int c, int r) { return std::make_pair(c, r); };
  grid.OnBeforeRenderCell = [&](QObject *, int c, int r, QString &t, TColor &fg, TColor &bg,
                                QFont &f) {
    // The arguments are references that the grid goes on using, so their values are copied here.
    seen[{c, r}] = {t, fg, bg, f.bold()};
  };
  grid.SetCellState(1, 2, csMarkA);
  grid.SetCellState(1, 3, csMarkB | csEmpty);
  grid.SetCellState(2, 2, csMarkA | csMarkB);
  grid.SetCellState(3, 3, csNaN);
  SelectData(2, 2, 3, 3);
  // Paints at once; update() would only queue the painting, and the map could still be empty at
  // the checks.
  grid.viewport()->repaint();
  EXPECT_EQ(seen[K(1, 1)].text, QStringLiteral("11.000"));
  EXPECT_EQ(seen[K(1, 1)].fg, grid.ColorNormal());
  EXPECT_EQ(seen[K(1, 1)].bg, grid.ColorBackground());
  EXPECT_EQ(seen[K(1, 2)].fg, grid.ColorMarkedA());
  EXPECT_TRUE(seen[K(1, 2)].bold);
  // An empty cell has no text, but its marking colour is still handed over.
  EXPECT_EQ(seen[K(1, 3)].text, QString());
  EXPECT_EQ(seen[K(1, 3)].fg, grid.ColorMarkedB());
  EXPECT_EQ(seen[K(2, 2)].fg, grid.ColorMarkedBoth());
  EXPECT_EQ(seen[K(2, 2)].bg, grid.ColorRangeSelBG());
  EXPECT_TRUE(seen[K(2, 2)].bold);
  EXPECT_EQ(seen[K(3, 3)].text, QStringLiteral("-nan-"));
  EXPECT_EQ(seen[K(3, 3)].fg, grid.ColorRangeSelFG());
  EXPECT_EQ(seen[K(3, 3)].bg, grid.ColorRangeSelBG());
  // Uses count() because [] would add the missing cell. The last data cell being there shows that
  // the painting reached the table's far corner.
  EXPECT_FALSE(seen.count(K(4, 5)) == 0);
  // The cursor reads as column:row in data cells and stands at the selection's top left.
  EXPECT_EQ(grid.CellCursorText(), QStringLiteral("2:2"));
}

TEST(NTabEdDisplay, OnlyVisibleCellsAreFormatted) {
  TNTabEd g;
  g.resize(400, 300);
  g.Redimension(100, 1000000);
  int calls = 0;
  g.OnBeforeRenderCell = [&](QObject *, int, int, QString &, TColor &, TColor &, QFont &) {
    ++calls;
  };
  g.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  // Drops the calls from the first painting, so that just the repaint after the jump is counted.
  calls = 0;
  g.SetTopRow(500000);
  g.viewport()->repaint();
  EXPECT_GT(calls, 0);
  // The bound depends on the 400 by 300 view and not on the table's 100 million cells; formatting
  // cells out of view would exceed it at once.
  EXPECT_LT(calls, 200);
  EXPECT_EQ(g.TopRow(), 500000);
}

// Grid lines stay solid when the screen scales by a fraction: along the border between two data
// columns and along the border between two data rows every device pixel has the line colour.
TEST_F(GridFixture, GridLinesAreSolidAtAFractionalScale) {
  // Odd sizes make the borders miss whole device pixels: at 1.25 a row of 19 is 23.75 pixels high
  // and a column of 57 is 71.25 wide.
  grid.SetDefaultRowHeight(19);
  grid.SetDefaultColWidth(57);
  grid.Redimension(4, 5);
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 5; ++r) grid.SetCellState(c, r, csEmpty);
  // The cells were emptied above, so no text is drawn near the lines whose pixels are counted.
  const QColor line = TColorToQColor(clSilver);
  for (const double scale : {1.0, 1.25, 1.5, 1.75}) {
    // The image is sized in device pixels, and its pixel ratio lets the grid paint in its usual
    // logical coordinates.
    QImage image((QSizeF(grid.size()) * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    grid.render(&image);
    const QRect a = grid.viewport()->geometry();
    // CellRect is relative to the viewport, but render() draws the whole widget, frame included,
    // so the rectangles are shifted by the viewport's place.
    const QRect first = grid.CellRect(2 + grid.ColOffset(), 2).translated(a.topLeft());
    const QRect last = grid.CellRect(3 + grid.ColOffset(), 4).translated(a.topLeft());
    // Device pixels of the vertical border right of data column 2 and of the horizontal border
    // below data row 2, searched for across a cell width around where they should be.
    auto column = [&](int x) {
      // Counts the pixels of the line colour in one device column, from 3 logical pixels below the
      // top of the first cell to 3 above the bottom of the last, so the ends of the line are left
      // out.
      int n = 0;
      for (int y = int((first.top() + 3) * scale); y < int((last.bottom() - 3) * scale); ++y)
        n += image.pixelColor(x, y) == line;
      return n;
    };
    auto row = [&](int y) {
      int n = 0;
      for (int x = int((first.left() + 3) * scale); x < int((last.right() - 3) * scale); ++x)
        n += image.pixelColor(x, y) == line;
      return n;
    };
    int bestColumn = 0, bestRow = 0;
    // The exact device pixel depends on rounding, so each candidate within 2 logical pixels of the
    // border is tried and the best one kept.
    for (int x = int((first.right() - 2) * scale); x <= int((first.right() + 2) * scale); ++x)
      bestColumn = std::max(bestColumn, column(x));
    for (int y = int((first.bottom() - 2) * scale); y <= int((first.bottom() + 2) * scale); ++y)
      bestRow = std::max(bestRow, row(y));
    // The expected count is the length of the counting loop, so a single pixel of another colour,
    // or a line that shifts sideways on its way, fails the test.
    EXPECT_EQ(bestColumn, int((last.bottom() - 3) * scale) - int((first.top() + 3) * scale))
        << "scale " << scale;
    EXPECT_EQ(bestRow, int((last.right() - 3) * scale) - int((first.left() + 3) * scale))
        << "scale " << scale;
  }
}

// The auto functions return the size and also set it, which the width checks after them confirm.
// The third argument of AutoColWidth is added to the text's width along with a fixed 8 pixels.
TEST_F(GridFixture, AutoSizesHaveTheirMinimums) {
  const int w = grid.AutoColWidth(0, true, 3);
  // The heading column is kept wide enough for a cursor text such as "999:9999", however short the
  // row names are.
  EXPECT_GE(w, QFontMetrics(grid.font()).horizontalAdvance("999:9999") + 3 + 8);
  EXPECT_EQ(grid.GetColWidths(0), w);
  grid.SetElem(2, 4, 1234.5);
  const int w2 = grid.AutoColWidth(2, false, 0);
  // "1234.500" is the widest text of column 2 at 3 decimals, so the width must match exactly and
  // not just reach a minimum.
  EXPECT_EQ(w2, QFontMetrics(grid.font()).horizontalAdvance("1234.500") + 8);
  EXPECT_EQ(grid.GetColWidths(2), w2);
  EXPECT_GE(grid.AutoRowHeight(1, -100), 8);
  // A column that doesn't exist has no text to measure, and just the 8 pixels remain.
  EXPECT_EQ(grid.AutoColWidth(99, true, 0), 8);
}

TEST_F(GridFixture, ScreenshotWithMarksSelectionAndEmptyTable) {
  grid.SetColName(1, "Length");
  // Shows the attribute row, so RowOffset is now 1 and data row 4 is grid row 5. CellCentre takes
  // this into account.
  grid.SetAttribColVisible(true);
  grid.SetCellState(1, 2, csMarkA);
  grid.SetCellState(2, 2, csMarkB);
  grid.SetCellState(3, 2, csMarkA | csMarkB);
  grid.SetCellState(4, 4, csEmpty);
  grid.SetCellState(4, 5, csNaN);
  SelectData(2, 3, 3, 4);
  grid.viewport()->repaint();
  const QImage shot = grid.grab().toImage();
  EXPECT_TRUE(shot.save((VareloTestOutput() + QStringLiteral("/datagrid_marks.png"))));
  // A point 3 pixels inside the right edge of a selected, unmarked cell, where its background can
  // be read instead of its digits.
  const QPoint inSel = CellCentre(3, 4) + QPoint(grid.CellRect(4, 4).width() / 2 - 3, 0);
  // The picture holds the whole grid, so the viewport point is mapped to the grid first.
  EXPECT_EQ(QColor(shot.pixel(grid.viewport()->mapTo(&grid, inSel))), QColor(224, 232, 248));
  grid.SetEmptyMessage("No data|load a file");
  // Without rows the grid has nothing but the message to show; the picture is saved for looking
  // at, and only the saving is checked.
  grid.Redimension(2, 0);
  EXPECT_TRUE(grid.grab().save((VareloTestOutput() + QStringLiteral("/datagrid_empty.png"))));
}

// ---- editing with keys and mouse ----

TEST_F(GridFixture, TypingAValueAndEnterAdvances) {
  Click(2, 2);
  // The first character opens the editor on the cell under the cursor, and the comma is read as a
  // decimal sign.
  Type("1,5");
  ASSERT_NE(grid.InplaceEditor(), nullptr);
  Enter();
  EXPECT_EQ(grid.GetElem(2, 2), 1.5);
  // Return stores the value, closes the editor and moves one row down in the same column.
  EXPECT_EQ(grid.CellCursorText(), QStringLiteral("2:3"));
  EXPECT_EQ(grid.InplaceEditor(), nullptr);
}

// Clicking into the current cell and typing replaces its text, as typing on a cell just selected
// does; what is then no number is refused: it stays in the editor, is told, and never becomes
// "not a number" in the table.
TEST_F(GridFixture, TypingReplacesTheTextAndNoNumberStaysInTheEditor) {
  QStringList refused;
  grid.OnEditTextRefused = [&](QObject *, int, int, const QString &text) { refused << text; };
  Click(2, 2);
  // The first click only moves the cursor here; this second one opens the editor with the cell's
  // text, which the typing below must replace and not extend.
  Click(2, 2);
  ASSERT_NE(grid.InplaceEditor(), nullptr);
  Type("9.99");
  Enter();
  EXPECT_EQ(grid.GetElem(2, 2), 9.99);
  EXPECT_EQ(grid.CellCursorText(), QStringLiteral("2:3"));

  // Typed on (2, 3), where the last Return has moved the cursor.
  Type("2.1409.99");
  Enter();
  auto *ed = qobject_cast<QLineEdit *>(grid.InplaceEditor());
  // The editor must still be open after Return; the pointer is kept to check further down that it
  // is the same one and not a new editor.
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->text(), QStringLiteral("2.1409.99"));
  EXPECT_EQ(refused, QStringList{"2.1409.99"});
  EXPECT_EQ(grid.CellCursorText(), QStringLiteral("2:3"));
  Click(4, 5);  // neither a click elsewhere nor an arrow key takes the text or the cursor away
  QTest::keyClick(ed, Qt::Key_Down);
  EXPECT_EQ(grid.CellCursorText(), QStringLiteral("2:3"));
  EXPECT_EQ(grid.InplaceEditor(), ed);
  // The cell keeps its old 23 and still counts as a number, as a refused text is not written at
  // all.
  EXPECT_EQ(grid.GetElem(2, 3), 23);
  EXPECT_TRUE(grid.GetIsNumber(2, 3));
  Type("7");  // the refused text is selected: typing replaces it
  Enter();
  EXPECT_EQ(grid.GetElem(2, 3), 7);
  EXPECT_EQ(grid.InplaceEditor(), nullptr);

  Type("abc");
  // Escape is the way out of a text that is no number: it closes the editor and cell (2, 4) keeps
  // its 24.
  QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
  EXPECT_EQ(grid.InplaceEditor(), nullptr);
  EXPECT_EQ(grid.GetElem(2, 4), 24);
  EXPECT_TRUE(grid.GetIsNumber(2, 4));
}

TEST_F(GridFixture, SecondClickOpensTheEditor) {
  // The first click on a cell just moves the cursor to it, so no editor may appear yet.
  Click(3, 1);
  EXPECT_EQ(grid.InplaceEditor(), nullptr);
  Click(3, 1);
  ASSERT_NE(grid.InplaceEditor(), nullptr);
  auto *ed = qobject_cast<QLineEdit *>(grid.InplaceEditor());
  ASSERT_NE(ed, nullptr);
  // The editor starts with the value at the column's 3 decimals, not in the shortest form.
  EXPECT_EQ(ed->text(), QStringLiteral("31.000"));
  QTest::keyClick(ed, Qt::Key_Escape);
  EXPECT_EQ(grid.InplaceEditor(), nullptr);
  EXPECT_EQ(grid.GetElem(3, 1), 31);
  // Near the lower right corner of the widget; the click must not write into the cell edited
  // before.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(515, 255));
  EXPECT_EQ(grid.GetElem(3, 1), 31);
}

TEST_F(GridFixture, ReadOnlyAndWriteProtectedSwallowTypingButMove) {
  // Protects a single cell, while SetDataReadOnly below covers the whole table. In both cases keys
  // that type are swallowed but keys that move still work.
  grid.SetCellState(1, 1, csWriteProtected);
  Click(1, 1);
  Type("7");
  EXPECT_EQ(grid.InplaceEditor(), nullptr);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.CellCursorText(), QStringLiteral("1:2"));
  grid.SetDataReadOnly(true);
  Type("7");
  // The cursor is on (1, 2) already, so this is a click into the current cell, which would open
  // the editor in a writable table.
  Click(1, 2);
  EXPECT_EQ(grid.InplaceEditor(), nullptr);
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.CellCursorText(), QStringLiteral("2:2"));
  EXPECT_EQ(grid.GetElem(1, 2), 12);
}

TEST_F(GridFixture, TabWheelAndShiftArrowsMoveAndAnnounce) {
  int topLeft = 0;
  grid.OnTopLeftChanged = [&](QObject *) { ++topLeft; };
  Click(1, 1);
  // Clears the counters after the click, so that its own selection isn't among the four expected.
  events.clear();
  QTest::keyClick(&grid, Qt::Key_Tab);
  EXPECT_EQ(grid.CellCursorText(), QStringLiteral("2:1"));
  // Tab would normally pass the focus to the next widget; the grid has to keep it and move its
  // cursor.
  EXPECT_TRUE(grid.hasFocus());
  QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
  // Data column 2 is grid column 3. The selection grows from row 1 to row 2.
  EXPECT_EQ(grid.Selection(), (TGridRect{3, 1, 3, 2}));
  // An angle of 120 is one notch of a usual wheel, so -240 is two notches towards the user, and
  // the cursor goes from row 2 to row 4.
  QWheelEvent wheel(QPointF(50, 50), grid.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(grid.viewport(), &wheel);
  EXPECT_EQ(grid.CellCursorText(), QStringLiteral("2:4"));
  // Every key down announces the selection, the Shift key of Shift+Down too.
  EXPECT_EQ(events["selection"], 4);
  // Five rows fit into the view, so it takes more rows before a page down can scroll.
  grid.Redimension(4, 50);
  QTest::keyClick(&grid, Qt::Key_PageDown);
  QTest::keyClick(&grid, Qt::Key_PageDown);
  EXPECT_GT(grid.TopRow(), 1);
  EXPECT_GE(topLeft, 1);
}

TEST_F(GridFixture, HomeAndEndGoAlongTheRowWithCtrlToTheEndsOfTheTable) {
  grid.Redimension(4, 50);
  struct Row {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *cursor;
    TGridRect selection;
  };
  // The order matters: Ctrl+End scrolls row 3 out of view, and Ctrl+Home, whose result doesn't
  // depend on where the click lands, brings it back for the last case. There the cursor text stays
  // at 2:3 while the selection stretches to the table's last cell.
  const Row rows[] = {{Qt::Key_End, Qt::NoModifier, "4:3", {5, 3, 5, 3}},
                      {Qt::Key_Home, Qt::NoModifier, "1:3", {2, 3, 2, 3}},
                      {Qt::Key_End, Qt::ControlModifier, "4:50", {5, 50, 5, 50}},
                      {Qt::Key_Home, Qt::ControlModifier, "1:1", {2, 1, 2, 1}},
                      {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, "2:3", {3, 3, 5, 50}}};
  for (const Row &row : rows) {
    Click(2, 3);
    QTest::keyClick(&grid, row.key, row.modifiers);
    EXPECT_EQ(grid.CellCursorText(), QString::fromLatin1(row.cursor)) << row.cursor;
    EXPECT_EQ(grid.Selection(), row.selection) << row.cursor;
  }
  QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_GT(grid.TopRow(), 1);  // the last row scrolled into view
}

TEST_F(GridFixture, NominalPickKeepsImputedAndMarks) {
  grid.Data->SetMScaleType(2, stNominal);
  grid.Data->SetNominalID(2, 0, "red");
  grid.Data->SetNominalID(2, 2, "blue");
  // The list holds the named levels only, so its positions aren't levels: item 1 is "blue", level
  // 2.
  EXPECT_EQ(grid.PickListItems(2), (QStringList{"red", "blue"}));
  grid.SetCellState(2, 1, csImputed | csMarkA | csNaN);
  // Two clicks, as the first moves the cursor and the second opens the pick list.
  Click(2, 1);
  Click(2, 1);
  auto *cb = qobject_cast<QComboBox *>(grid.InplaceEditor());
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(cb->count(), 2);
  cb->setCurrentIndex(1);
  // Changing the index from code doesn't emit activated(), which Qt reserves for the user's
  // choice, so the test emits it itself.
  cb->activated(1);
  EXPECT_EQ(grid.GetElem(2, 1), 2);
  // Picking a level makes the cell a number again, so just csNaN goes; the mark and the imputed
  // flag stay.
  EXPECT_EQ(grid.GetCellState(2, 1), csImputed | csMarkA);
}

// The popup cell is given in grid cells and decides what the name editor changes: an attribute in
// row 1, a row name in column 0.
TEST_F(GridFixture, NameEditorLimitsAttributesAndNames) {
  grid.SetAttribColVisible(true);
  grid.SetPopupCell(3, 1);  // column attribute of data column 2
  for (const auto &[text, want] :
       std::vector<std::pair<QString, int>>{{"300", 255}, {"-4", 0}, {"2.7", 3}}) {
    // Opened anew for each text, because Return closes the editor.
    grid.PopupMenuClickChangeID(nullptr);
    ASSERT_TRUE(grid.NameEditor()->isVisible());
    grid.NameEditor()->setText(text);
    QTest::keyClick(grid.NameEditor(), Qt::Key_Return);
    EXPECT_EQ(grid.GetColAttrib(2), want) << text.toStdString();
  }
  grid.PopupMenuClickChangeID(nullptr);
  // A text that is no number leaves the attribute at the 3 from the last round.
  grid.NameEditor()->setText("x");
  QTest::keyClick(grid.NameEditor(), Qt::Key_Return);
  EXPECT_EQ(grid.GetColAttrib(2), 3);
  grid.SetPopupCell(0, 2);  // row name of data row 1
  events.clear();
  grid.PopupMenuClickChangeID(nullptr);
  // Names are cut to 50 characters, not refused, so 60 letters leave the first 50.
  grid.NameEditor()->setText(QString(60, u'n'));
  QTest::keyClick(grid.NameEditor(), Qt::Key_Return);
  EXPECT_EQ(grid.GetRowName(1), QString(50, u'n'));
  EXPECT_EQ(events["heading"], 2);
  EXPECT_FALSE(grid.NameEditor()->isVisible());
}

TEST_F(GridFixture, CommentEditorOpensOnCornerAndEscapeKeepsComment) {
  grid.SetComment("old");
  // The top left corner belongs to no row or column, and a right click there opens the comment
  // editor. Escape drops the new text and Return stores it.
  QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 5));
  ASSERT_TRUE(grid.CommentEditor()->isVisible());
  grid.CommentEditor()->setPlainText("new");
  QTest::keyClick(grid.CommentEditor(), Qt::Key_Escape);
  EXPECT_EQ(grid.Comment(), QStringLiteral("old"));
  QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 5));
  grid.CommentEditor()->setPlainText("new");
  QTest::keyClick(grid.CommentEditor(), Qt::Key_Return);
  EXPECT_EQ(grid.Comment(), QStringLiteral("new"));
  EXPECT_FALSE(grid.CommentEditor()->isVisible());
}

// ---- popups, marking and clipboard ----

TEST_F(GridFixture, CopyOfTwoByTwoWithEmptyCell) {
  grid.SetCellState(2, 3, csEmpty);
  SelectData(1, 2, 2, 3);
  // Copies at full precision, which is the setting the grid starts with. A positive number has a
  // blank in its sign place, and a row has one more in front, hence the two blanks before 12 but
  // only one before 22.
  grid.PopupMenuClickCopy(nullptr);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("  1.2000000000000E+0001\t 2.2000000000000E+0001\r\n"
                           "  1.3000000000000E+0001\t####\r\n"));
  // Without full precision each column is copied with its own decimals: 2 for column 1 and the
  // untouched 3 for column 2.
  grid.SetClipboardUseFullPrec(false);
  grid.SetDecPlaces(1, 2);
  grid.SetElem(1, 2, 3.14159);
  grid.PopupMenuClickCopy(nullptr);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral(" 3.14\t22.000\r\n")));
}

TEST_F(GridFixture, PasteRestoresValuesAndStatesElsewhere) {
  grid.SetCellState(1, 1, csMarkA | csImputed);
  SelectData(1, 1, 2, 2);
  grid.PopupMenuClickCopy(nullptr);
  // Other text on the system clipboard must not matter: this paste uses the grid's own copy
  // buffer, which keeps the cell states that plain text can't carry.
  QApplication::clipboard()->setText("999");
  SelectData(3, 4, 3, 4);
  events.clear();
  grid.PopupMenuClickPaste(nullptr);
  EXPECT_EQ(grid.GetElem(3, 4), 11);
  EXPECT_EQ(grid.GetElem(4, 5), 22);
  EXPECT_EQ(grid.GetCellState(3, 4), csMarkA | csImputed);
  // The whole block counts as one change, however many cells it fills.
  EXPECT_EQ(events["change"], 1);
  EXPECT_EQ(events["paste"], 1);
  const TGridRect s = grid.Selection();
  // The 2 by 2 block put at (3, 4) ends at (4, 5), the table's last cell, so the selection's
  // corner is that of the grid.
  EXPECT_EQ(s.Right, grid.ColCount() - 1);
  EXPECT_EQ(s.Bottom, grid.RowCount() - 1);
}

// Unlike the paste from the copy buffer, this command reads the clipboard's text. The block starts
// at the selected cell and may reach beyond the selection, which afterwards covers what was
// written.
TEST_F(GridFixture, ExtractFromClipboardWritesAndSelectsTheBlock) {
  grid.SetCellState(3, 3, csEmpty);
  QApplication::clipboard()->setText("1\t2\t3\r\n4\t5\t6\r\n");
  SelectData(2, 3, 2, 3);
  grid.PopupMenuClickExtClip(nullptr);
  EXPECT_EQ(grid.GetElem(2, 3), 1);
  EXPECT_EQ(grid.GetElem(4, 4), 6);
  EXPECT_FALSE(grid.GetIsEmpty(3, 3));  // the cell holds the pasted number
  const TGridRect s = grid.Selection();
  EXPECT_EQ(s, (TGridRect{2 + 1, 3, 4 + 1, 4}));
  int nc = 0, nr = 0;
  EXPECT_TRUE(grid.GetClipMatrixSize(nc, nr));
  EXPECT_EQ(nc, 3);
  EXPECT_EQ(nr, 2);
  QApplication::clipboard()->setText("1,5");
  // With a decimal comma "1,5" is one number and fills one cell; the neighbour's 21 shows that it
  // wasn't split into two.
  grid.SetDecimalSeparator(u',');
  SelectData(1, 1, 1, 1);
  grid.PopupMenuClickExtClip(nullptr);
  EXPECT_EQ(grid.GetElem(1, 1), 1.5);
  EXPECT_EQ(grid.GetElem(2, 1), 21);
}

// What a paste cannot place is reported: fields that are not numbers (their cells emptied, the
// first named by its data cell) and the rows and columns beyond the table's edge.
TEST_F(GridFixture, PastesReportFieldsThatAreNotNumbersAndWhatTheEdgeCut) {
  // One paste: the text, the data cell where it goes, the report expected and the selection left,
  // which is in grid cells and covers only the part that fits.
  struct TCase {
    const char *text;
    int col, row;  // where the block goes
    int notNumbers, firstCol, firstRow;
    const char *first;
    int cutRows, cutCols, cutFields;
    TGridRect selection;
  };
  // In the third case a 3 by 2 block goes to column 3, row 5 of a 4 by 5 table. Just "1" and "x"
  // fit; the 3 beyond the right edge and the three fields of the second line make 4 cut fields,
  // from 1 column and 1 row. In the second case one column of four starts at row 4, so two rows
  // and two fields are cut.
  const TCase cases[] = {
      {"1\t5x\r\n1,5\t2\r\n", 2, 1, 2, 3, 1, "5x", 0, 0, 0, {3, 1, 4, 2}},
      {"1\r\n2\r\n3\r\n4\r\n", 1, 4, 0, 1, 4, "", 2, 0, 2, {2, 4, 2, 5}},
      {"1\tx\t3\r\n4\t5\t6\r\n", 3, 5, 1, 4, 5, "x", 1, 1, 4, {4, 5, 5, 5}},
      // a text beyond the edge is cut off, not counted among the fields that are not numbers
      {"1\tzz\r\nyy\t2\r\n", 4, 4, 1, 4, 5, "yy", 0, 1, 2, {5, 4, 5, 5}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.text);
    QApplication::clipboard()->setText(QString::fromLatin1(c.text));
    SelectData(c.col, c.row, c.col, c.row);
    grid.PopupMenuClickExtClip(nullptr);
    const TNTabEd::TPasteReport &r = grid.LastPaste();
    EXPECT_EQ(r.NotNumbers, c.notNumbers);
    // The first refused field is checked only where there is one; its place is a data cell of the
    // table, not a position within the pasted text.
    if (c.notNumbers > 0) {
      EXPECT_EQ(r.FirstText, QString::fromLatin1(c.first));
      EXPECT_EQ(r.FirstCol, c.firstCol);
      EXPECT_EQ(r.FirstRow, c.firstRow);
      EXPECT_TRUE(grid.GetIsEmpty(c.firstCol, c.firstRow));
    }
    EXPECT_EQ(r.CutRows, c.cutRows);
    EXPECT_EQ(r.CutCols, c.cutCols);
    EXPECT_EQ(r.CutFields, c.cutFields);
    EXPECT_EQ(grid.Selection(), c.selection);
  }
  // The copy buffer's block is cut at the edge the same way.
  SelectData(1, 1, 2, 3);
  grid.PopupMenuClickCopy(nullptr);
  SelectData(4, 4, 4, 4);
  grid.PopupMenuClickPaste(nullptr);
  EXPECT_EQ(grid.LastPaste().CutRows, 1);
  EXPECT_EQ(grid.LastPaste().CutCols, 1);
  EXPECT_EQ(grid.LastPaste().CutFields, 4);
  EXPECT_EQ(grid.LastPaste().NotNumbers, 0);
}

// Copy and paste of a block with empty and not-a-number cells, as a table with missing
// measurements has them: every cell keeps its column, the empty ones come back empty, and the
// cells of the target block take the numbers and the emptiness of the copy; marks stay.
TEST_F(GridFixture, CopiedBlockWithEmptyCellsPastesBackCellForCell) {
  // Both settings, as the numbers have another text in each but must come back equal.
  for (const bool fullPrec : {true, false}) {
    SCOPED_TRACE(fullPrec);
    grid.SetClipboardUseFullPrec(fullPrec);
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 5; ++r) {
        // The paste of the first round has changed values and states, so each round starts from
        // the same table. The value is set before the state.
        grid.SetElem(c, r, c * 10 + r);
        grid.SetCellState(c, r, 0);
      }
    grid.SetCellState(2, 1, csEmpty);
    grid.SetCellState(1, 2, csNaN);
    grid.SetCellState(3, 2, csEmpty);
    // A cell of the target block: the 22 pasted into it must end its emptiness, while its mark
    // stays.
    grid.SetCellState(3, 4, csEmpty | csMarkA);
    SelectData(1, 1, 3, 2);
    grid.PopupMenuClickCopy(nullptr);
    SelectData(2, 3, 2, 3);
    events.clear();
    grid.PopupMenuClickExtClip(nullptr);
    const std::vector<std::vector<double>> values{{11, 21, 31}, {12, 22, 32}};
    // The second line starts with true because the not-a-number cell is copied as "####", the same
    // text as an empty one, and so comes back empty.
    const std::vector<std::vector<bool>> empty{{false, true, false}, {true, false, true}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
        EXPECT_EQ(grid.GetIsEmpty(2 + c, 3 + r), empty[size_t(r)][size_t(c)]);
        if (!empty[size_t(r)][size_t(c)]) {
          EXPECT_EQ(grid.GetElem(2 + c, 3 + r), values[size_t(r)][size_t(c)]);
          EXPECT_TRUE(grid.GetIsNumber(2 + c, 3 + r));
        }
      }
    EXPECT_EQ(grid.GetCellState(3, 4) & csMarkA, csMarkA);
    EXPECT_EQ(grid.GetElem(1, 3), 13);  // left of the block: untouched
    EXPECT_EQ(grid.Selection(), (TGridRect{2 + 1, 3, 4 + 1, 4}));
    // The whole paste announces the changed emptiness once, though it both empties cells and fills
    // an empty one.
    EXPECT_EQ(events["empty"], 1);
  }
  // Text from elsewhere: an empty field between two tabs empties its cell.
  QApplication::clipboard()->setText("1\t\t3");
  SelectData(1, 5, 1, 5);
  grid.PopupMenuClickExtClip(nullptr);
  EXPECT_EQ(grid.GetElem(1, 5), 1);
  EXPECT_TRUE(grid.GetIsEmpty(2, 5));
  EXPECT_EQ(grid.GetElem(3, 5), 3);
  // Right of the three pasted columns, so its 45 stays.
  EXPECT_EQ(grid.GetElem(4, 5), 45);
}

TEST_F(GridFixture, MarkCommandsCoverRangeColumnRowAll) {
  // The selection of 2 by 2 sets the reach of the commands: 4 cells as a range, 2 whole columns of
  // 5 for the B marks, which is 10, and 2 whole rows for the unmarking. Those rows hold 4 of the
  // 10, so 6 remain.
  SelectData(2, 2, 3, 3);
  grid.PopupMenuClickMarkARange(nullptr);
  EXPECT_EQ(grid.NrOfMarkedDataA(), 4);
  grid.PopupMenuClickMarkBColumn(nullptr);
  EXPECT_EQ(grid.NrOfMarkedDataB(), 10);
  grid.PopupMenuClickUnMarkBRow(nullptr);
  EXPECT_EQ(grid.NrOfMarkedDataB(), 6);
  grid.PopupMenuClickMarkAAll(nullptr);
  EXPECT_EQ(grid.NrOfMarkedDataA(), 20);
  grid.PopupMenuClickUnMarkAll(nullptr);
  EXPECT_FALSE(grid.IfAnyMarked());
  // Emptying acts on the selection only, which the marking commands have left as it was.
  grid.PopupMenuClickEmptyCells(nullptr);
  EXPECT_TRUE(grid.GetIsEmpty(2, 2));
  EXPECT_EQ(events["empty"], 1);
  grid.PopupMenuClickResetEmptyStates(nullptr);
  EXPECT_FALSE(grid.GetIsEmpty(2, 2));
}

TEST_F(GridFixture, ClearAndItsReplacement) {
  grid.SetCellState(2, 2, csMarkA);
  SelectData(2, 2, 2, 2);
  grid.PopupMenuClickClear(nullptr);
  EXPECT_EQ(grid.GetElem(2, 2), 0);
  EXPECT_EQ(grid.GetCellState(2, 2), 0);
  int cleared = 0;
  // A handler takes the place of the grid's own clearing: the 33 stays because this one just
  // counts. The change and state events are still announced once each.
  grid.OnClear = [&](QObject *) { ++cleared; };
  SelectData(3, 3, 3, 3);
  events.clear();
  grid.PopupMenuClickClear(nullptr);
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(grid.GetElem(3, 3), 33);
  EXPECT_EQ(events["change"], 1);
  EXPECT_EQ(events["states"], 1);
}

TEST_F(GridFixture, PrecisionStepsAndInsertColumnThroughHeadingPopup) {
  grid.SetDecPlaces(2, 0);
  // A popup cell in heading row 0 tells the commands which column they are meant for. Set directly
  // here, without opening the menu.
  grid.SetPopupCell(2 + grid.ColOffset(), 0);
  grid.PopupMenuClickPrecision(nullptr);
  EXPECT_EQ(grid.GetDecPlaces(2), -1);
  grid.PopupMenuClickPrecision(nullptr);
  EXPECT_EQ(grid.GetDecPlaces(2), 10);
  grid.HeadingPopup()->hide();
  events.clear();
  // Inserts before the popup's column, so the new column is number 2. It counts as a heading
  // change and not as a change of data.
  grid.PopupMenuClickInsertCol(nullptr);
  EXPECT_EQ(grid.NrOfColumns(), 5);
  EXPECT_EQ(grid.GetColName(2), QStringLiteral("(...)"));
  EXPECT_EQ(events["heading"], 1);
  EXPECT_EQ(events["change"], 0);
  // The popup cell hasn't moved, so this deletes the column just inserted.
  grid.PopupMenuClickDeleteCol(nullptr);
  EXPECT_EQ(grid.NrOfColumns(), 4);
  EXPECT_EQ(events["setup"], 1);
}

TEST_F(GridFixture, RightClicksOpenTheirPopupsUnlessBlocked) {
  std::vector<QMenu *> opened;
  // The handler is given the menu before it opens, which lets the test tell which one was chosen.
  grid.OnBeforePopup = [&](QObject *, QMenu *m) { opened.push_back(m); };
  Click(2, 2, Qt::RightButton);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], grid.DataPopup());
  EXPECT_EQ(opened[0]->objectName(), QStringLiteral("PopupDTAction"));
  // An open menu would take the next click, so it is hidden before the heading is clicked.
  grid.DataPopup()->hide();
  const QPoint heading = grid.CellRect(3 + grid.ColOffset(), 0).center();
  QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, heading);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], grid.HeadingPopup());
  EXPECT_EQ(grid.PopupCol(), 3 + grid.ColOffset());
  EXPECT_EQ(grid.HeadingPopup()->actions().at(2)->text(), QStringLiteral("Select Column"));
  grid.HeadingPopup()->actions().at(2)->trigger();
  // Triggering the entry uses the column remembered from the right click: data column 3 is grid
  // column 4, over all 5 data rows.
  EXPECT_EQ(grid.Selection(), (TGridRect{4, 1, 4, 5}));
  grid.HeadingPopup()->hide();
  // With the internal menus blocked the handler isn't called either, so the count stays at 2.
  grid.SetBlockInternalPopup(true);
  Click(2, 2, Qt::RightButton);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(GridFixture, MasksGovernPopupItems) {
  // Each bit of the mask stands for one menu entry by its position. 2147483647 has all 31 bits
  // set; taking out 0x0020, which is bit 5, hides the action at index 5.
  grid.SetPopupDMask(2147483647 & ~0x0020);
  grid.SetDataReadOnly(false);
  // The menu takes over mask, read-only setting and copy buffer only when it is prepared, so it
  // has to be prepared again after a change.
  grid.PrepareDataPopup();
  QAction *clear = grid.DataPopup()->actions().at(5);
  EXPECT_FALSE(clear->isVisible());
  QAction *paste = grid.DataPopup()->actions().at(7);
  // Nothing has been copied yet, so there is nothing to paste; after the copy below the same
  // action becomes enabled.
  EXPECT_FALSE(paste->isEnabled());
  SelectData(1, 1, 1, 1);
  grid.PopupMenuClickCopy(nullptr);
  grid.PrepareDataPopup();
  EXPECT_TRUE(paste->isEnabled());
  // In column 0 the popup belongs to a row, so the heading menu's texts change from columns to
  // rows.
  grid.SetPopupCell(0, 2);
  grid.PrepareHeadingPopup();
  EXPECT_FALSE(grid.HeadingPopup()->actions().at(1)->isEnabled());
  EXPECT_EQ(grid.HeadingPopup()->actions().at(3)->text(), QStringLiteral("Insert Row"));
  grid.SetPopupDCaption(6, "Leeren");
  EXPECT_EQ(grid.GetPopupDCaption(6), QStringLiteral("Leeren"));
  // A number without a caption reads as an empty string instead of failing.
  EXPECT_EQ(grid.GetPopupDCaption(14), QString());
  grid.SetPopupMCaption(1, "Bereich");
  EXPECT_EQ(grid.GetPopupMCaption(1), QStringLiteral("Bereich"));
}

}  // namespace
