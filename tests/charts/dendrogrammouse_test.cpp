// The dendrogram window driven by QTest's mouse: panning by strip, drag zoom, the zoom window,
// the crosshair drag and the grip of the label strip in every orientation.
#include "charts/dendrogram.h"
#include "dendrogramfixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sends synthetic mouse events to an exposed dendrogram window and reads the outcome back from its
// model. Orient picks a direction and resets both ranges, Inside gives a press point in the plot
// area for it, and ObjAt and DistAt turn pixels into object and distance values under the ranges
// valid at that moment. Expected values therefore have to be read before a drag changes the
// ranges. The two counters are raised by the model's callbacks, so tests compare them with an
// earlier reading.
struct DendrogramMouse : ::testing::Test {
  TDendrogram w;
  // Bound to the model inside w, so it must stay declared after w: members are initialised in
  // declaration order.
  TDendrogramModel &d = w.Model();
  int zoomPans = 0, crossMoves = 0;
  void SetUp() override {
    w.resize(300, 300);
    FillTree(d, SixObjects);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    d.OnZoomPan = [this](QObject *) { ++zoomPans; };
    d.OnCrossHairMove = [this](QObject *) { ++crossMoves; };
    d.SetRange(0, 10, 0, 100);
  }
  void Orient(TDirection dir) {
    d.SetOrientation(dir);
    // Without this reset a pan or zoom would carry over into the next case.
    d.SetRange(0, 10, 0, 100);
  }
  bool Vertical() const { return d.Orientation() == dirUpward || d.Orientation() == dirDownward; }
  // A point inside the plot area of each orientation (margin 120, scale strips 30 and 60).
  QPoint Inside() const {
    switch (d.Orientation()) {
      case dirUpward:
        return {200, 200};
      case dirDownward:
        return {200, 80};
      case dirLeftward:
        return {200, 150};
      default:
        return {80, 150};
    }
  }
  double ObjAt(QPoint p) const { return d.PixelToObj(Vertical() ? p.x() : p.y()); }
  double DistAt(QPoint p) const { return d.PixelToDist(Vertical() ? p.y() : p.x()); }
  void Drag(QPoint from, QPoint to, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(&w, b, {}, from);
    QTest::mouseMove(&w, from);
    QTest::mouseMove(&w, to);
    QTest::mouseRelease(&w, b, {}, to);
    QTest::mouseMove(&w, to);  // the first move without the button ends the drag
  }
  // A move onto p from a neighbouring pixel (Qt drops a move to where the pointer is).
  void Hover(QPoint p) {
    QTest::mouseMove(&w, p + QPoint(2, 2));
    QTest::mouseMove(&w, p);
  }
};

const TDirection AllDirections[] = {dirUpward, dirDownward, dirLeftward, dirRightward};

TEST_F(DendrogramMouse, PanningKeepsTheGrabbedValuesUnderThePointer) {
  for (const TMouseActMode mode : {maPan, maPanHoriz, maPanVert})
    for (const TDirection dir : AllDirections) {
      SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " direction " << int(dir));
      Orient(dir);
      d.SetMouseAction(mode);
      // Unequal steps of 13 and 27 pixels would expose exchanged axes.
      const QPoint from = Inside(), to = from + QPoint(13, 27);
      const double obj = ObjAt(from), dist = DistAt(from);
      const int before = zoomPans;
      Drag(from, to);
      EXPECT_GT(zoomPans, before);
      // maPanHoriz moves only the distances, maPanVert only the objects, whatever the orientation.
      if (mode == maPanHoriz)
        EXPECT_DOUBLE_EQ(d.ObjLow(), 0);
      else
        EXPECT_NEAR(ObjAt(to), obj, 1e-9);
      if (mode == maPanVert)
        EXPECT_DOUBLE_EQ(d.DistLow(), 0);
      else
        EXPECT_NEAR(DistAt(to), dist, 1e-9);
    }
}

TEST_F(DendrogramMouse, PanningInAStripMovesOnlyItsAxis) {
  Orient(dirLeftward);
  d.SetMouseAction(maPan);
  // The 270 pixels below the 30 pixel scale strip hold 10 objects, so 27 pixels down shift the
  // range by 1, to a low end of -1; the 13 pixels across count for nothing.
  Drag({60, 150}, {73, 177});  // label strip
  EXPECT_DOUBLE_EQ(d.ObjLow(), -1);
  EXPECT_DOUBLE_EQ(d.DistLow(), 0);
  Orient(dirLeftward);
  // The 180 pixels beside the margin of 120 hold 100 distance units, so 18 pixels to the right are
  // 18 / 1.8 = 10 units and the low end becomes -10.
  Drag({200, 10}, {218, 20});  // scale strip
  EXPECT_DOUBLE_EQ(d.ObjLow(), 0);
  EXPECT_DOUBLE_EQ(d.DistLow(), -10);
  Orient(dirLeftward);
  Drag({60, 10}, {73, 20});  // the corner
  EXPECT_DOUBLE_EQ(d.ObjLow(), 0);
  EXPECT_DOUBLE_EQ(d.DistLow(), 0);
}

TEST_F(DendrogramMouse, DragZoomNarrowsToTheRightAndUpward) {
  d.SetMouseAction(maZoomDrag);
  for (const TDirection dir : AllDirections) {
    SCOPED_TRACE(int(dir));
    Orient(dir);
    const QPoint from = Inside();
    Drag(from, from + QPoint(30, -30));
    // The fraction is taken of the whole window, not of the plot area: 30 of 300 pixels leave 0.9
    // of a span, so 10 objects become 9 and 100 distance units become 90.
    const double fx = 1 - 30.0 / 300, fy = 1 - 30.0 / 300;
    const double objSpan = 10 * (Vertical() ? fx : fy), distSpan = 100 * (Vertical() ? fy : fx);
    EXPECT_NEAR(d.ObjHigh() - d.ObjLow(), objSpan, 1e-9);
    // The object range shrinks about its middle, from 0..10 to 0.5..9.5, so the sum of its ends
    // stays 10.
    EXPECT_NEAR(d.ObjLow() + d.ObjHigh(), 10, 1e-9);
    EXPECT_NEAR(d.DistHigh() - d.DistLow(), distSpan, 1e-9);
  }
  // A drag of the whole width would empty the range: it is refused and the ranges stay.
  Orient(dirLeftward);
  QTest::mousePress(&w, Qt::LeftButton, {}, {0, 150});
  QTest::mouseMove(&w, {0, 150});
  QTest::mouseMove(&w, {300, 150});
  QTest::mouseRelease(&w, Qt::LeftButton, {}, {300, 150});
  EXPECT_DOUBLE_EQ(d.DistHigh(), 100);
}

TEST_F(DendrogramMouse, ZoomWindowTakesTheRangesOfItsCorners) {
  d.SetMouseAction(maZoomWind);
  for (const TDirection dir : AllDirections) {
    SCOPED_TRACE(int(dir));
    Orient(dir);
    const QPoint a = Inside(), b = a + QPoint(40, 50);
    const double o1 = ObjAt(a), o2 = ObjAt(b), d1 = DistAt(a), d2 = DistAt(b);
    const QImage before = w.grab().toImage();
    QTest::mousePress(&w, Qt::LeftButton, {}, a);
    QTest::mouseMove(&w, b, 0);
    EXPECT_EQ(d.ZoomState(), zsDrawWin);
    const QImage during = w.grab().toImage();
    // The probe lies on the upper edge of the rectangle, halfway along its 40 pixels, where the
    // outline must change the picture.
    EXPECT_NE(during.pixel(a.x() + 20, a.y()), before.pixel(a.x() + 20, a.y()));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, b);
    EXPECT_EQ(d.ZoomState(), zsNormal);
    // A value may rise or fall along the screen depending on the direction, so the corners are
    // sorted first.
    EXPECT_NEAR(d.ObjLow(), std::min(o1, o2), 1e-9);
    EXPECT_NEAR(d.ObjHigh(), std::max(o1, o2), 1e-9);
    EXPECT_NEAR(d.DistLow(), std::min(d1, d2), 1e-9);
    EXPECT_NEAR(d.DistHigh(), std::max(d1, d2), 1e-9);
  }
  // The right button cancels; a window without width ends the state and keeps the ranges.
  Orient(dirLeftward);
  QTest::mousePress(&w, Qt::LeftButton, {}, {200, 150});
  QTest::mouseMove(&w, {240, 200});
  QTest::mouseRelease(&w, Qt::RightButton, {}, {240, 200});
  EXPECT_EQ(d.ZoomState(), zsNormal);
  QTest::mouseRelease(&w, Qt::LeftButton, {}, {240, 200});
  QTest::mousePress(&w, Qt::LeftButton, {}, {200, 150});
  QTest::mouseMove(&w, {200, 200});
  QTest::mouseRelease(&w, Qt::LeftButton, {}, {200, 200});
  EXPECT_EQ(d.ZoomState(), zsNormal);
  EXPECT_DOUBLE_EQ(d.ObjHigh(), 10);
  EXPECT_DOUBLE_EQ(d.DistHigh(), 100);
  // A press outside the plot area starts no window.
  QTest::mousePress(&w, Qt::LeftButton, {}, {60, 150});
  EXPECT_EQ(d.ZoomState(), zsNormal);
  QTest::mouseRelease(&w, Qt::LeftButton, {}, {60, 150});
}

TEST_F(DendrogramMouse, CrossHairFollowsTheDrag) {
  d.SetMouseAction(maDragCrossH);
  for (const TDirection dir : AllDirections) {
    SCOPED_TRACE(int(dir));
    Orient(dir);
    const QPoint from = Inside(), to = from + QPoint(-20, 25);
    const int moves = crossMoves;
    Drag(from, to);
    // One report for the whole drag, although Drag sends three moves.
    EXPECT_EQ(crossMoves, moves + 1);
    // PosX is the object value and PosY the distance in all four directions, even where the
    // objects run along the screen's y.
    EXPECT_NEAR(d.CrossHair().PosX(), ObjAt(to), 1e-9);
    EXPECT_NEAR(d.CrossHair().PosY(), DistAt(to), 1e-9);
    EXPECT_NEAR(d.MousePosObj(), ObjAt(to), 1e-9);
    EXPECT_NEAR(d.MousePosDist(), DistAt(to), 1e-9);
  }
}

// The border lies at 120 with the strip at the top or left and at 300 - 120 = 180 with it at the
// bottom or right, so 123 and 177 are both 3 pixels inside the plot area.
struct GripCase {
  TDirection dir;
  QPoint on;       // 3 pixels from the border towards the plot area, in the scale strip
  QPoint outside;  // as far from the border, outside the scale strip
  Qt::CursorShape cursor;
};

TEST_F(DendrogramMouse, GripMovesTheLabelStripBorder) {
  const GripCase cases[] = {{dirUpward, {10, 123}, {100, 123}, Qt::SplitVCursor},
                            {dirDownward, {10, 177}, {100, 177}, Qt::SplitVCursor},
                            {dirLeftward, {123, 10}, {123, 40}, Qt::SplitHCursor},
                            {dirRightward, {177, 10}, {177, 40}, Qt::SplitHCursor}};
  d.SetMouseAction(maPan);
  for (const GripCase &c : cases) {
    SCOPED_TRACE(int(c.dir));
    d.SetMarginIsMoveable(false);
    Orient(c.dir);
    d.SetMargin(120);
    Hover(c.on);
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    Drag(c.on + QPoint(1, 1), c.on);
    EXPECT_EQ(d.Margin(), 120);
    d.SetMarginIsMoveable(true);
    Hover(c.on);
    EXPECT_EQ(w.cursor().shape(), c.cursor);
    Drag(c.on + QPoint(1, 1), c.on);
    // The margin counts from the strip's own window edge: 123 directly, or 300 - 177 = 123.
    EXPECT_EQ(d.Margin(), 123);
    Hover(c.outside);
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    // With the border back at 120 the outside point is again 3 pixels from it, so only its place
    // beyond the scale strip makes the difference.
    d.SetMargin(120);
    Drag(c.outside + QPoint(1, 1), c.outside);
    EXPECT_EQ(d.Margin(), 120);
  }
  // The border stays inside 51..199.
  Orient(dirLeftward);
  d.SetMargin(52);
  // A target of 45 leaves the margin at 52; it is not clamped to 51.
  Drag({46, 11}, {45, 10});
  EXPECT_EQ(d.Margin(), 52);
  d.SetMargin(200);
  Drag({206, 11}, {205, 10});
  EXPECT_EQ(d.Margin(), 200);
}

TEST_F(DendrogramMouse, WindowKeepsItsMinimumSize) {
  // The width of 50 is raised to 120 while the height of 400 passes; model and picture must follow
  // the size the window really got.
  w.SetBounds(0, 0, 50, 400);
  QTest::qWait(0);
  EXPECT_EQ(w.width(), 120);
  EXPECT_EQ(d.Width(), 120);
  EXPECT_EQ(d.Height(), 400);
  EXPECT_EQ(d.Picture().size(), QSize(120, 400));
}

TEST_F(DendrogramMouse, MouseEventsReachTheHandlers) {
  int downs = 0, moves = 0, ups = 0;
  d.OnMouseDown = [&](QObject *, Qt::MouseButton b, Qt::MouseButtons, int, int) {
    downs += b == Qt::LeftButton;
  };
  d.OnMouseMove = [&](QObject *, Qt::MouseButtons, int, int) { ++moves; };
  // Counts only a release reported at x 40, so the position is checked along with the call.
  d.OnMouseUp = [&](QObject *, Qt::MouseButton, Qt::MouseButtons, int x, int) { ups += x == 40; };
  Drag({30, 30}, {40, 40});
  EXPECT_EQ(downs, 1);
  EXPECT_GE(moves, 2);
  EXPECT_EQ(ups, 1);
}

}  // namespace
