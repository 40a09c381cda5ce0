// The chart window driven by QTest's mouse: every gesture arrives through Qt's events, the
// shapes being drawn show over the picture, a double click on a scale, and the mouse box's loop.
#include "charts/deridi.h"
#include "pixelplot.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct ChartWindowMouseTest : ::testing::Test {
  TDEridi chart;
  void SetUp() override {
    UsePixelPlot(chart);
    chart.show();
    // The window must be on screen before a test sends it mouse events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  }
  void Drag(QPoint from, QPoint to, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(&chart, b, {}, from);
    QTest::mouseMove(&chart, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, b, {}, to);
  }
  // The low end of x and the high end of y are enough to tell the gestures in the table apart.
  double XLo() const { return chart.Scale1X()->RangeLow(); }
  double YHi() const { return chart.Scale1Y()->RangeHigh(); }
};

struct WindowGesture {
  TMouseActMode mode;
  double xLo, yHi;
};

TEST_F(ChartWindowMouseTest, GesturesArriveThroughQtEvents) {
  // The drag is 34 pixels right and 25 down from (150, 50), which is data (100, 218). A zoom
  // window that keeps the drawn order ends at y 268 - 75 = 193; the one that keeps the orientation
  // has 218 on top. The zoom drag goes 8 pixels right and none down, which trims 1 percent of 340,
  // or 3.4, and leaves y alone.
  const WindowGesture cases[] = {
      {maPan, -34, 277},         {maPanHoriz, -34, 252}, {maPanVert, 0, 277},
      {maPanGrid, -34, 277},     {maZoomDrag, 3.4, 252}, {maZoomWind, 100, 193},
      {maZoomWindPos, 100, 218}, {maRubberBand, 0, 252}, {maSelectRect, 0, 252},
      {maNone, 0, 252},          {maZoom, 0, 252},
  };
  for (const WindowGesture &c : cases) {
    SCOPED_TRACE(int(c.mode));
    // The fixture sets the chart up once per test, so the range has to be put back for every row.
    chart.SetRange(1, 0, 0, 340, 252);
    chart.SetMouseAction(c.mode);
    Drag({150, 50}, c.mode == maZoomDrag ? QPoint(158, 50) : QPoint(184, 75));
    EXPECT_NEAR(XLo(), c.xLo, 1e-9);
    EXPECT_NEAR(YHi(), c.yHi, 1e-9);
  }
}

TEST_F(ChartWindowMouseTest, ZoomWindowIsDrawnOverThePicture) {
  chart.SetMouseAction(maZoomWind);
  const QImage before = chart.grab().toImage();
  QTest::mousePress(&chart, Qt::LeftButton, {}, {100, 50});
  QTest::mouseMove(&chart, {200, 150});
  const QImage during = chart.grab().toImage();
  // The pixel (150, 50) lies on the top edge of the window being drawn and (150, 100) in its
  // middle, so the outline shows while the picture inside is untouched.
  EXPECT_NE(during.pixel(150, 50), before.pixel(150, 50));
  EXPECT_EQ(during.pixel(150, 100), before.pixel(150, 100));
  // Releasing the right button drops the window without zooming, so the same picture must come
  // back.
  QTest::mouseRelease(&chart, Qt::RightButton, {}, {200, 150});
  EXPECT_EQ(chart.grab().toImage().pixel(150, 50), before.pixel(150, 50));
}

TEST_F(ChartWindowMouseTest, TraceAndCrossHairAndLabel) {
  chart.SetMouseAction(maDrawMTrace);
  Drag({100, 100}, {200, 100});
  // The two moves of the drag make the two points; press and release add none.
  EXPECT_EQ(chart.NumMTracePoints(), 2);
  chart.CrossHairSetup(1, 0, chBoth, psSolid, 1);
  chart.CrossHairSetPos(1, 100, 100);
  chart.SetMouseAction(maDragCrossH);
  // The cross hair at data (100, 100) is at pixel (150, 168), and pixel 200 reads as data 150. The
  // label below is not attached to the data, so its position stays in pixels.
  Drag({150, 168}, {200, 100});
  EXPECT_EQ(chart.CrossHairPosX(1), 150);
  const int n = chart.AddTextLabel(100, 100, 0, "label", 0);
  chart.TextLabel(n).SetAttachToData(tlamNone);
  chart.SetMouseAction(maDragLabel);
  Drag({100, 100}, {120, 140});
  EXPECT_EQ(chart.TextLabel(n).PosX(), 120);
}

TEST_F(ChartWindowMouseTest, DoubleClickOnTheBottomScaleTogglesItAndTheNextClickCounts) {
  chart.Scale1X()->SetMouseAction(maPan);
  int ups = 0;
  chart.OnMouseUp = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++ups; };
  QTest::mouseMove(&chart, {100, 290});
  QTest::mouseDClick(&chart, Qt::LeftButton, {}, {100, 290});
  EXPECT_EQ(chart.Scale1X()->MouseAction(), maZoom);
  // The count is taken after the double click, so the test does not depend on how many releases
  // QTest sends for it; just the next click has to add one.
  const int afterDouble = ups;
  QTest::mouseClick(&chart, Qt::LeftButton, {}, {100, 290});
  EXPECT_EQ(ups, afterDouble + 1);
}

TEST_F(ChartWindowMouseTest, MouseBoxFinishedAbortedAndEndedByHiding) {
  double xLo = 0, yLo = 0, xHi = 0, yHi = 0;
  // MouseBox does not return until the box is finished or ended, so the mouse events are queued
  // beforehand and run inside its event loop.
  QTimer::singleShot(0, [&] {
    QTest::mousePress(&chart, Qt::LeftButton, {}, {200, 150});
    QTest::mouseMove(&chart, {100, 50});
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {100, 50});
  });
  ASSERT_TRUE(chart.MouseBox(xLo, yLo, xHi, yHi));
  EXPECT_EQ((std::array{xLo, yLo, xHi, yHi}), (std::array<double, 4>{50, 118, 150, 218}));
  EXPECT_EQ(chart.MouseBoxState(), msNormal);

  QTimer::singleShot(0, [&] { QTest::mousePress(&chart, Qt::RightButton, {}, {200, 150}); });
  EXPECT_FALSE(chart.MouseBox(xLo, yLo, xHi, yHi));

  QTimer::singleShot(0, [&] { chart.MouseBoxAbort(); });
  EXPECT_FALSE(chart.MouseBox(xLo, yLo, xHi, yHi));

  bool inner = true;
  // The inner call must return false at once instead of starting a second loop; hiding the chart
  // then ends the outer one.
  QTimer::singleShot(0, [&] {
    inner = chart.MouseBox(xLo, yLo, xHi, yHi);
    chart.hide();
  });
  EXPECT_FALSE(chart.MouseBox(xLo, yLo, xHi, yHi));
  EXPECT_FALSE(inner) << "no second box while one runs";
  // Nothing is queued here to end a loop, so the call on the hidden chart has to return by itself.
  EXPECT_FALSE(chart.MouseBox(xLo, yLo, xHi, yHi)) << "a hidden chart gives no box";
}

TEST_F(ChartWindowMouseTest, CursorsByModeUnlessFixed) {
  int entered = 0;
  chart.OnMouseEnter = [&](QObject *) { ++entered; };
  QEnterEvent enter({100, 100}, {100, 100}, {100, 100});
  QApplication::sendEvent(&chart, &enter);
  EXPECT_EQ(entered, 1);
  const struct {
    TMouseActMode mode;
    bool fixed;
    // The fixed row comes first, while the cursor is still the default arrow and no mode has
    // changed it.
    Qt::CursorShape shape;
  } cases[] = {{maPan, true, Qt::ArrowCursor},
               {maPan, false, Qt::OpenHandCursor},
               {maNone, false, Qt::CrossCursor},
               {maRubberBand, false, Qt::ArrowCursor}};
  int x = 100;
  for (const auto &c : cases) {
    chart.SetMouseAction(c.mode);
    chart.SetMouseCursorFixed(c.fixed);
    // The x position grows with every row, so each move goes to a new place.
    QTest::mouseMove(&chart, {++x, 100});
    EXPECT_EQ(chart.cursor().shape(), c.shape) << int(c.mode) << c.fixed;
  }
  QTest::mouseMove(&chart, {10, 10});
  EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor) << "outside the plot area";
}

TEST_F(ChartWindowMouseTest, ArrowKeysAndTabReachTheChart) {
  QWidget window;
  chart.setParent(&window);
  // The second widget can take the focus, so Tab or an arrow key that the chart let through would
  // have somewhere to move it.
  QWidget other(&window);
  other.setFocusPolicy(Qt::StrongFocus);
  // Qt hides a widget when its parent changes, so the chart must be shown again.
  chart.show();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  chart.setFocus();
  ASSERT_TRUE(chart.hasFocus());
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Down}) {
    QTest::keyClick(&chart, key);
    EXPECT_TRUE(chart.hasFocus()) << key;
  }
  // The chart is a member of the fixture, and a QWidget deletes its children. It has to leave the
  // local window before that is destroyed.
  chart.setParent(nullptr);
}

TEST(ChartWindowMouseBoxTest, DestroyingTheChartEndsTheBox) {
  auto *chart = new TDEridi;
  chart->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(chart));
  // The chart is deleted inside its own MouseBox loop, so the call must come back with false
  // without using the object any more. That is why the chart is on the heap here.
  QTimer::singleShot(0, [chart] { delete chart; });
  double a, b, c, d;
  EXPECT_FALSE(chart->MouseBox(a, b, c, d));
}

}  // namespace
