// The matrix view: layout arithmetic, property clipping, marks, mouse position and pixels.
#include "controls/matview.h"
#include "datatable/datatable.h"

#include "screenshot.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Delivered directly: the control is never shown.
void MoveMouse(TMatView &v, QPoint pt) {
  // No button is held and the global position is mapped from the local one. sendEvent returns only
  // after the control has handled the move, so a test can read Column() and Row() on the next
  // line.
  QMouseEvent e(QEvent::MouseMove, pt, v.mapToGlobal(pt), Qt::NoButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(&v, &e);
}

// Columns and rows count from 1. The formula gives repeatable values from 0 to 10: cell (1, 1) is
// 10 % 11 = 10, cell (1, 2) is 13 % 11 = 2.
void Fill(TDataTable &t, int cols, int rows) {
  t.SetNrOfColumns(cols);
  t.SetNrOfRows(rows);
  for (int c = 1; c <= cols; ++c)
    for (int r = 1; r <= rows; ++r) t.SetElem(c, r, (c * 7 + r * 3) % 11);
}

TEST(MatViewLayout, SamplingStepsAndSizes) {
  TMatViewLayout lay;
  lay.W = 200;
  lay.H = 300;
  lay.Compute(10, 1000);
  EXPECT_EQ(lay.rs, 6);  // 1000 div 150
  EXPECT_EQ(lay.cs, 1);
  EXPECT_DOUBLE_EQ(lay.fx, (200 - 4 - 2 - 2) / 10.0);
  int bw, bh;
  // A value at the low end of its range still gets a box of one pixel and does not vanish.
  lay.BoxSize(MatViewBoxScale(3, 3, 9), bw, bh);
  EXPECT_EQ(bw, 1);
  EXPECT_EQ(bh, 1);
  // The top of the range scales to about 0.909, not to 1.
  EXPECT_DOUBLE_EQ(MatViewBoxScale(9, 3, 9), 1 / 1.1);
}

TEST(MatViewLayout, RegularSelectionEnds) {
  // The arguments are first index, step and count: 1, 6 and 11 fit into 12, 16 does not.
  EXPECT_EQ(RegularSelectionIndices(1, 5, 12), (std::vector<int>{1, 6, 11}));
  EXPECT_EQ(RegularSelectionIndices(3, 0, 12), (std::vector<int>{3}));
  EXPECT_EQ(RegularSelectionIndices(3, -2, 12), (std::vector<int>{3}));
  // The first index is returned even when it lies beyond the count.
  EXPECT_EQ(RegularSelectionIndices(20, 5, 12), (std::vector<int>{20}));
  // Adding this step to 1 does not fit an int, so the series has to end before the sum is used.
  EXPECT_EQ(RegularSelectionIndices(1, 2147483647, 12), (std::vector<int>{1}));
}

TEST(MatView, PropertyClipping) {
  TMatView v;
  v.SetMargin(500);
  EXPECT_EQ(v.Margin(), 50);
  v.SetRimLeft(-3);
  EXPECT_EQ(v.RimLeft(), 0);
  v.SetRimTop(150);
  EXPECT_EQ(v.RimTop(), 100);
}

TEST(MatView, MarksNeedTableAndInvertTwiceRestores) {
  TDataTable t;
  Fill(t, 12, 20);
  TMatView v;
  v.SetDMatrix(&t);
  v.RegularSelection(1, 5);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(v.GetFSelFlags(i), i == 1 || i == 6 || i == 11) << i;
  v.RegularSelection(2, 0);
  EXPECT_TRUE(v.GetFSelFlags(2));
  EXPECT_FALSE(v.GetFSelFlags(3));
  v.StoreSelection();
  v.InvertSelection();
  EXPECT_FALSE(v.GetFSelFlags(2));
  EXPECT_TRUE(v.GetFSelFlags(12));
  EXPECT_FALSE(v.GetFSelFlags(13));  // columns only
  v.InvertSelection();
  EXPECT_TRUE(v.GetFSelFlags(2));
  v.SelectAll();
  v.ReloadSelection();
  // Column 1 was marked by the first regular selection and again by SelectAll. It is clear now
  // because the second regular selection replaced the first before the store, and reloading
  // replaces the marks instead of adding to them.
  EXPECT_FALSE(v.GetFSelFlags(1));
  v.SetSelectMode(TMatView::slRows);
  v.SelectAll();
  // In row mode the index runs over the 20 rows, past the 12 columns.
  EXPECT_TRUE(v.GetFSelFlags(20));
}

TEST(MatView, MousePositionGivesCell) {
  TDataTable t;
  Fill(t, 10, 10);
  TMatView v;
  EXPECT_EQ(v.Column(), 1);
  v.SetDMatrix(&t);
  // Even without a mouse action the position is tracked, and a point left of the cells gives
  // column 1.
  v.SetMouseAction(TMatView::maNone);
  MoveMouse(v, QPoint(1, 50));
  EXPECT_EQ(v.Column(), 1);
  MoveMouse(v, QPoint(195, 95));
  EXPECT_EQ(v.Column(), 10);
  EXPECT_EQ(v.Row(), 10);
  v.SetMouseAction(TMatView::maCurVertLine);
  MoveMouse(v, QPoint(1, 50));  // left of the area: not recorded
  EXPECT_EQ(v.Column(), 10);
}

// The cursor line of a table shown before does not stay over the cells of the next one.
TEST(MatView, ANewTableShowsNoCursorUntilTheMouseMoves) {
  TDataTable before, now;
  Fill(before, 14, 20);
  Fill(now, 7, 16);
  // The view called fresh never gets a mouse event, so its picture is the one v must match after
  // the change of table.
  TMatView v, fresh;
  for (TMatView *view : {&v, &fresh}) view->resize(200, 100);
  fresh.SetDMatrix(&now);
  v.SetDMatrix(&before);
  MoveMouse(v, QPoint(185, 50));
  ASSERT_NE(v.grab().toImage(), fresh.grab().toImage());
  v.SetDMatrix(&now);
  EXPECT_EQ(v.grab().toImage(), fresh.grab().toImage());
}

TEST(MatView, BoxesAndEmptyCells) {
  TDataTable t;
  t.SetNrOfColumns(2);
  t.SetNrOfRows(2);
  t.SetElem(1, 1, 0);
  t.SetElem(1, 2, 10);
  t.SetElem(2, 1, 5);
  t.SetIsEmpty(2, 2, true);
  TMatView v;
  v.resize(100, 100);
  v.SetDMatrix(&t);
  const TMatViewLayout lay = v.Layout();
  const QImage img = v.RenderImage(1);
  // Column 1: the minimum is one pixel, the maximum a large box.
  EXPECT_EQ(img.pixel(lay.CenterX(1), lay.CenterY(1)) & 0xFFFFFF, 0u);
  EXPECT_EQ(img.pixel(lay.CenterX(1) - 3, lay.CenterY(1)) & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_EQ(img.pixel(lay.CenterX(1) - 10, lay.CenterY(2)) & 0xFFFFFF, 0u);
  // Column 2: one valid value, so the range is empty: one pixel per cell.
  EXPECT_EQ(img.pixel(lay.CenterX(2), lay.CenterY(2)) & 0xFFFFFF, 0u);
  EXPECT_EQ(img.pixel(lay.CenterX(2) + 2, lay.CenterY(2)) & 0xFFFFFF, 0xC0C0C0u);
  v.SetFSelFlags(1, true);
  const QImage marked = v.RenderImage(1);
  // Marking inverts the column's pixels: 0xFF - 0xC0 = 0x3F in each colour channel.
  EXPECT_EQ(marked.pixel(lay.CenterX(1) - 3, lay.CenterY(1)) & 0xFFFFFF, 0x3F3F3Fu);
}

TEST(MatView, Screenshots) {
  TDataTable t;
  Fill(t, 40, 60);
  for (int r = 5; r <= 60; r += 9) t.SetIsEmpty(7, r, true);
  TMatView v;
  v.resize(320, 240);
  v.SetDMatrix(&t);
  v.SetFSelFlags(3, true);
  v.SetFSelFlags(4, true);
  SaveScreenshots(v, "matview");
  TMatView empty;
  SaveScreenshots(empty, "matview-placeholder");
}

}  // namespace
