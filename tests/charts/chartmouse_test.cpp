// Mouse gestures of the chart core driven by synthetic events: pan and zoom of the plot area and
// of the scales, zoom windows, rubber bands, selection rectangles, crosshair and label drags, the
// mouse trace, the mouse box and double clicks.
#include "charts/deridicore.h"
#include "pixelplot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr auto L = Qt::LeftButton;
constexpr auto R = Qt::RightButton;
constexpr auto None = Qt::NoModifier;

// The pixel plot, fresh for every case of a table.
struct ChartMouseTest : ::testing::Test {
  TDEridiCore chart;
  // The expectations below rest on a plot with one data unit per pixel: data x is pixel x minus
  // 50, and data y is 268 minus pixel y. So the pixel (100, 100) reads as (50, 168), and the full
  // range of 340 by 252 spans pixels 50 to 390 and 16 to 268.
  void SetUp() override {
    chart.ResetComp();
    UsePixelPlot(chart);
  }
  void Drag(int x0, int y0, int x1, int y1, Qt::MouseButton b = L) {
    chart.MouseDown(b, None, x0, y0);
    // The first move stays on the pressed point, so handlers also see a step of zero before the
    // real one.
    chart.MouseMove(b, None, x0, y0);
    chart.MouseMove(b, None, x1, y1);
    chart.MouseUp(b, None, x1, y1);
  }
  TRectDouble Range(int layer = 1) const {
    // The order is left, top, right, bottom, so the high end of y comes second. The ends are taken
    // as the scale holds them; a mirrored axis keeps a low end above its high end.
    return {chart.ScalePropsX(layer)->RangeLow(), chart.ScalePropsY(layer)->RangeHigh(),
            chart.ScalePropsX(layer)->RangeHigh(), chart.ScalePropsY(layer)->RangeLow()};
  }
};

void ExpectRange(const TRectDouble &r, double xLo, double yLo, double xHi, double yHi) {
  EXPECT_NEAR(r.Left, xLo, 1e-9);
  EXPECT_NEAR(r.Bottom, yLo, 1e-9);
  EXPECT_NEAR(r.Right, xHi, 1e-9);
  EXPECT_NEAR(r.Top, yHi, 1e-9);
}

// The flags prepare the axis or the pan grid before the drag; the last four values are the range
// expected after it.
struct DragCase {
  const char *name;
  TMouseActMode mode;
  bool logX, mirrorX, grid;
  double xLo, yLo, xHi, yHi;
};

TEST_F(ChartMouseTest, PlotAreaDragsFollowTheirFormulas) {
  // On the logarithmic axis 34 of 340 pixels are a tenth of the three decades from 1 to 1000, so
  // panning multiplies both ends by 1000 to the power of -0.1, about 0.501.
  const double f = std::pow(1000.0, -0.1);
  // Panning keeps the data under the mouse: 34 pixels right and 25 down turn x 0..340 into
  // -34..306 and y 0..252 into 25..277. With a grid of 10 the same drag moves by 30 and 20. The
  // zoom drag of 40 right and 30 down takes 5 percent (17) off both ends of x and adds 5 percent
  // (12.6) at both ends of y.
  const DragCase cases[] = {
      {"pan", maPan, false, false, false, -34, 25, 306, 277},
      {"pan x only", maPanHoriz, false, false, false, -34, 0, 306, 252},
      {"pan y only", maPanVert, false, false, false, 0, 25, 340, 277},
      {"pan log x", maPanHoriz, true, false, false, f, 0, 1000 * f, 252},
      {"pan mirrored x", maPanHoriz, false, true, false, 374, 0, 34, 252},
      {"pan on a grid", maPanGrid, false, false, true, -30, 20, 310, 272},
      {"zoom drag", maZoomDrag, false, false, false, 17, -12.6, 323, 264.6},
  };
  for (const DragCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The chart is reset for every row, because the drag, the logarithmic switch and the mirrored
    // range of the row before would otherwise carry over.
    SetUp();
    // The range starts at 1 before the axis turns logarithmic, since zero has no logarithm.
    if (c.logX) chart.SetRange(1, 1, 0, 1000, 252);
    chart.ScalePropsX(1)->SetLogarithmic(c.logX);
    if (c.mirrorX) chart.SetRange(1, 340, 0, 0, 252);
    chart.SetPanGridDx(c.grid ? 10 : 1);
    chart.SetPanGridDy(c.grid ? 10 : 1);
    chart.SetMouseAction(c.mode);
    int zoomPans = 0;
    chart.OnZoomPan = [&](QObject *) { ++zoomPans; };
    Drag(100, 100, c.mode == maZoomDrag ? 140 : 134, c.mode == maZoomDrag ? 130 : 125);
    ExpectRange(Range(), c.xLo, c.yLo, c.xHi, c.yHi);
    // The drag sends two moves but must report one zoom or pan, and entry 0 of the layer's zoom
    // stack then holds the resulting range, not the one before the drag.
    EXPECT_EQ(zoomPans, 1);
    TRectDouble pushed;
    ASSERT_TRUE(chart.GetZoomStackEntry(1, 0, pushed));
    ExpectRange(pushed, c.xLo, c.yLo, c.xHi, c.yHi);
  }
}

TEST_F(ChartMouseTest, PanMovesOnlyTheLayersTheMouseAffectsAndTheirJointLayers) {
  chart.SetRange(2, 0, 0, 340, 252);
  chart.SetRange(3, 0, 0, 340, 252);
  // Layer 3 has its x axis tied to layer 1 and so follows the pan to -34. Layer 2 starts with the
  // same range but has no such tie, and must stay at 0..340.
  chart.JointLayers().SetXControlledBy(3, 1);
  chart.SetMouseAction(maPanHoriz);
  Drag(100, 100, 134, 100);
  ExpectRange(Range(1), -34, 0, 306, 252);
  ExpectRange(Range(2), 0, 0, 340, 252);
  EXPECT_NEAR(Range(3).Left, -34, 1e-9);
}

TEST_F(ChartMouseTest, ConfinementKeepsPanningInside) {
  // The limits equal the current range, so there is no room to pan. Unconfined, this drag would
  // put the left end at -34.
  chart.ConfineZoomRange(0, 0, 340, 252);
  chart.SetMouseAction(maPanHoriz);
  Drag(100, 100, 134, 100);
  EXPECT_GE(Range().Left, 0);
  EXPECT_LE(Range().Right, 340);
}

// The press is the same for all rows, so a row gives just the point of the release, in pixels, and
// the expected range.
struct WindowCase {
  const char *name;
  TMouseActMode mode;
  bool isometric;
  int x1, y1;
  double xLo, yLo, xHi, yHi;
};

TEST_F(ChartMouseTest, ZoomWindowsSetTheDrawnRange) {
  // The press at (100, 50) is data (50, 218) and the release at (200, 150) is (150, 118).
  // maZoomWind takes the pressed corner as the low ends, which turns y round to 218..118, while
  // maZoomWindPos sorts them to 118..218. A release at pixel 20 is held at the plot's left edge,
  // giving x 0..50. A window without width leaves the range as it was.
  const WindowCase cases[] = {
      {"leftwards mirrors nothing but y", maZoomWind, false, 200, 150, 50, 218, 150, 118},
      {"keeping orientation", maZoomWindPos, false, 200, 150, 50, 118, 150, 218},
      {"drawn leftwards keeps orientation", maZoomWindPos, false, 20, 150, 0, 118, 50, 218},
      {"isometric square", maZoomWind, true, 200, 120, 50, 218, 150, 118},
      {"zero width changes nothing", maZoomWind, false, 100, 150, 0, 0, 340, 252},
  };
  for (const WindowCase &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    chart.SetMouseAction(c.mode);
    if (c.isometric) {
      chart.SetBounds(0, 0, 400, 300);
      chart.SetIsometric(true);
      chart.SetRange(1, 0, 0, 340, 252);
    }
    chart.MouseDown(L, None, 100, 50);
    EXPECT_EQ(chart.ZoomState(), zsDrawWin);
    chart.MouseMove(L, None, c.x1, c.y1);
    chart.MouseUp(L, None, c.x1, c.y1);
    EXPECT_EQ(chart.ZoomState(), zsNormal);
    if (!c.isometric) ExpectRange(Range(), c.xLo, c.yLo, c.xHi, c.yHi);
    // The isometric row checks the window's corner instead of the range: a drag 100 wide and 70
    // high becomes a square, so the corner lies at 50 + 100 = 150 although the mouse was released
    // at 120.
    if (c.isometric) {
      EXPECT_EQ(chart.WindOldCornerY(), 150);
    }
  }
}

TEST_F(ChartMouseTest, RightReleaseEndsAWindowWithoutZooming) {
  chart.SetMouseAction(maZoomWind);
  chart.MouseDown(L, None, 100, 50);
  chart.MouseMove(L, None, 200, 150);
  // The right button's release ends the drawing state just as the left one's does, but the range
  // must stay complete.
  chart.MouseUp(R, None, 200, 150);
  EXPECT_EQ(chart.ZoomState(), zsNormal);
  ExpectRange(Range(), 0, 0, 340, 252);
}

TEST_F(ChartMouseTest, RubberBandAndSelectionReportTheirCorners) {
  std::vector<std::array<double, 5>> got;
  const auto record = [&](QObject *, int layer, double a, double b, double c, double d) {
    got.push_back({double(layer), a, b, c, d});
  };
  chart.OnRubberBand = record;
  chart.OnSelectRect = record;
  chart.SetMouseAction(maRubberBand);
  chart.MouseDown(L, None, 200, 50);
  chart.MouseMove(L, None, 500, 150);
  EXPECT_EQ(chart.WindOldCornerX(), 390) << "the band stays in the plot area";
  chart.MouseMove(L, None, 100, 150);
  chart.MouseUp(L, None, 100, 150);
  chart.SetMouseAction(maSelectRect);
  chart.MouseDown(L, None, 200, 50);
  chart.MouseMove(L, None, 100, 150);
  chart.MouseUp(L, None, 100, 150);
  ASSERT_EQ(got.size(), 2u);
  // The rubber band reports the pressed corner first and the released one second, in the order
  // drawn. The selection rectangle reports the same two points sorted, low ends before high ends.
  EXPECT_EQ(got[0], (std::array<double, 5>{1, 150, 218, 50, 118}));
  EXPECT_EQ(got[1], (std::array<double, 5>{1, 50, 118, 150, 218}));
  ExpectRange(Range(), 0, 0, 340, 252);
}

TEST_F(ChartMouseTest, ScaleDragsPanAndZoomTheirAxis) {
  // The action belongs to the scale, and the drag starts below the plot area at y 290, so x pans
  // while y keeps its range.
  chart.Scale1X()->SetMouseAction(maPan);
  Drag(100, 290, 134, 290);
  ExpectRange(Range(), -34, 0, 306, 252);
  chart.Scale1Y()->SetMouseAction(maPan);
  chart.SetRange(1, 0, 0, 340, 252);
  Drag(30, 100, 30, 125);
  ExpectRange(Range(), 0, 25, 340, 277);
}

TEST_F(ChartMouseTest, DetectScaleBands) {
  // The result is 1 on the left scale, -1 on the bottom scale and 0 elsewhere. The pairs 1 and 0,
  // and 307 and 308, fix the outer edges of the bands to the pixel.
  EXPECT_EQ(chart.DetectScale(30, 100), 1);
  EXPECT_EQ(chart.DetectScale(1, 100), 1);
  EXPECT_EQ(chart.DetectScale(0, 100), 0);
  EXPECT_EQ(chart.DetectScale(100, 290), -1);
  EXPECT_EQ(chart.DetectScale(100, 307), -1);
  EXPECT_EQ(chart.DetectScale(100, 308), 0);
  EXPECT_EQ(chart.DetectScale(200, 150), 0);
}

TEST_F(ChartMouseTest, DoubleClickOnAScaleTogglesItsActionAndSwallowsTheNextRelease) {
  chart.Scale1X()->SetMouseAction(maPan);
  int ups = 0;
  chart.OnMouseUp = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++ups; };
  // DblClick takes no coordinates, so the events before it must have put the mouse on the scale.
  chart.MouseMove(Qt::NoButton, None, 100, 290);
  chart.MouseDown(L, None, 100, 290);
  chart.MouseUp(L, None, 100, 290);
  chart.DblClick();
  EXPECT_EQ(chart.Scale1X()->MouseAction(), maZoom);
  // Qt sends a second release after a double click. It must not reach OnMouseUp, so the count
  // stays at 1.
  chart.MouseUp(L, None, 100, 290);
  EXPECT_EQ(ups, 1);
  chart.MouseDown(L, None, 100, 290);
  chart.MouseUp(L, None, 100, 290);
  EXPECT_EQ(ups, 2) << "the click after a double click counts";
  chart.DblClick();
  EXPECT_EQ(chart.Scale1X()->MouseAction(), maPan);
}

TEST_F(ChartMouseTest, CrossHairFollowsTheMouseUnlessRefused) {
  chart.CrossHairSetup(1, 0, chVert, psSolid, 1);
  // Data x 100 lies at pixel 150, so the press at 152 catches the line two pixels off. Its y does
  // not matter for a vertical line.
  chart.CrossHairSetPos(1, 100, 100);
  chart.SetMouseAction(maDragCrossH);
  bool allow = true;
  int moved = 0;
  std::vector<int> dxs;
  chart.OnBeforeCrossHairMove = [&](QObject *, int ch, int dx, int, bool &a) {
    EXPECT_EQ(ch, 1);
    dxs.push_back(dx);
    a = allow;
  };
  chart.OnCrossHairMove = [&](QObject *, int) { ++moved; };
  allow = false;
  Drag(152, 100, 250, 120);
  EXPECT_EQ(chart.CrossHairPosX(1), 100);
  EXPECT_EQ(moved, 0);
  // The refused line stays at pixel 150, so the second question measures 250 - 150 = 100 from
  // there and not 98 from the previous mouse position.
  EXPECT_EQ(dxs, (std::vector<int>{2, 100})) << "asked again on every move";
  allow = true;
  Drag(152, 100, 250, 120);
  EXPECT_EQ(chart.CrossHairPosX(1), 200);
  EXPECT_EQ(moved, 1);
}

TEST_F(ChartMouseTest, LabelDragByAttachment) {
  chart.SetMouseAction(maDragLabel);
  const int far = chart.AddTextLabel(300, 200, 0, "far", 0);
  const int near = chart.AddTextLabel(100, 100, 0, "near", 0);
  chart.TextLabel(near).SetAttachToData(tlamNone);
  chart.TextLabel(far).SetAttachToData(tlamNone);
  int movedLabel = 0;
  chart.OnTextLabelMove = [&](QObject *, int n) { movedLabel = n; };
  // The press is a little beside the near label, yet the label ends exactly at the release point:
  // the offset of the grip is not kept.
  Drag(103, 101, 150, 80);
  EXPECT_EQ(movedLabel, near);
  EXPECT_EQ(chart.TextLabel(near).PosX(), 150);
  EXPECT_EQ(chart.TextLabel(near).PosY(), 80);
  // Attached to the data, the label's position counts in data units, so (100, 100) is found at
  // pixel (150, 168). Dragging it 100 pixels right gives 200.
  chart.TextLabel(far).SetAttachToData(tlamBoth);
  chart.TextLabel(far).SetPosX(100);
  chart.TextLabel(far).SetPosY(100);
  Drag(150, 168, 250, 168);
  EXPECT_EQ(movedLabel, far);
  EXPECT_EQ(chart.TextLabel(far).PosX(), 200);
  EXPECT_EQ(chart.TextLabel(far).PosY(), 100);
}

TEST_F(ChartMouseTest, MouseTraceRecordsUpTo5000PointsAndEndsStrokes) {
  chart.SetMouseAction(maDrawMTrace);
  chart.MouseDown(L, None, 100, 100);
  // One move more than the trace can hold is sent, and the surplus must not raise the count. The x
  // values run from 60 to 359 and so stay in the plot area.
  for (int i = 0; i < MaxMTracePoints + 1; ++i) chart.MouseMove(L, None, 60 + i % 300, 100);
  chart.MouseUp(L, None, 100, 100);
  EXPECT_EQ(chart.NumMTracePoints(), MaxMTracePoints);
  const TColoredPoint first = chart.GetMTracePoint(1), last = chart.GetMTracePoint(MaxMTracePoints);
  // The press itself records no point: the first one comes from the move to pixel 60, which is
  // data 10. Flag 2 marks the start of the stroke and flag 1 its end.
  EXPECT_EQ(first.X, 10);
  EXPECT_EQ(first.Y, 168);
  EXPECT_EQ(first.Flag, 2);
  EXPECT_EQ(last.Flag, 1);
  chart.ClearMouseTrace();
  chart.SetMouseTraceInvert(false);
  // With the inversion off, this move is recorded without a press before it.
  chart.MouseMove(L, None, 0, 0);
  EXPECT_EQ(chart.GetMTracePoint(1).X, 0) << "clamped into the plot area";
  EXPECT_EQ(chart.GetMTracePoint(1).Flag, 0);
}

TEST_F(ChartMouseTest, MouseBoxStates) {
  double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  chart.BeginMouseBox();
  EXPECT_EQ(chart.MouseBoxState(), msFirstCorner);
  chart.MouseDown(L, None, 200, 150);
  EXPECT_EQ(chart.MouseBoxState(), msRectDraw);
  chart.MouseMove(L, None, 500, 20);
  EXPECT_EQ(chart.MouseBoxX2(), 390);
  // The box is drawn from lower right to upper left, but TakeMouseBox hands out sorted corners,
  // low ends first, and leaves the state normal.
  chart.MouseUp(L, None, 100, 50);
  ASSERT_TRUE(chart.TakeMouseBox(x1, y1, x2, y2));
  EXPECT_EQ(chart.MouseBoxState(), msNormal);
  EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array<double, 4>{50, 118, 150, 218}));
  chart.BeginMouseBox();
  // The right button cancels the box at either stage, as the first press here or as the release
  // below.
  chart.MouseDown(R, None, 200, 150);
  EXPECT_EQ(chart.MouseBoxState(), msNormal);
  chart.BeginMouseBox();
  chart.MouseDown(L, None, 200, 150);
  chart.MouseUp(R, None, 100, 50);
  EXPECT_EQ(chart.MouseBoxState(), msNormal);
  chart.BeginMouseBox();
  chart.MouseBoxAbort();
  EXPECT_FALSE(chart.TakeMouseBox(x1, y1, x2, y2));
}

TEST_F(ChartMouseTest, MovesReportThePositionAndAskForCursors) {
  std::vector<bool> inChart;
  chart.OnMouseMoveInChart = [&](QObject *, bool in, Qt::KeyboardModifiers, double x, double) {
    inChart.push_back(in);
    if (in) {
      EXPECT_EQ(x, 50);
    }
  };
  chart.MouseMoveMessage(Qt::NoButton, None, 100, 100);
  chart.MouseMoveMessage(Qt::NoButton, None, 10, 10);
  EXPECT_EQ(inChart, (std::vector<bool>{true, false}));
  // The move outside the plot area is reported as such but leaves the last position inside it,
  // (50, 168), in place.
  EXPECT_EQ(chart.MousePosX(), 50);
  EXPECT_EQ(chart.MousePosY(), 168);
}

}  // namespace
