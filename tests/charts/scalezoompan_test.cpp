// Pan and zoom of an axis by mouse drags, and the copy of a scale's settings.
#include "charts/scalezoompan.h"
#include "charts/scale.h"

#include <gtest/gtest.h>

namespace {

// A table of drags checks the range arithmetic of ScaleZoomPan by itself, without a scale object.
// The tests after it send mouse events to a TScale, where the first move with the button down only
// sets the anchor and later moves change the range and fire OnZoomPan. The last test copies one
// scale to another and checks what is carried over.
struct ZoomPanCase {
  const char *name;
  TMouseActMode action;
  TScaleType type;
  bool log;
  double lo, hi;    // anchor range, also the current range
  int anchor, pos;  // along the axis
  double newLo, newHi;
};

class ScaleZoomPanTest : public ::testing::TestWithParam<ZoomPanCase> {};

TEST_P(ScaleZoomPanTest, NewRange) {
  const ZoomPanCase &c = GetParam();
  const bool horiz = c.type == sctXB || c.type == sctXT;
  double lo = 0, hi = 0;
  // The coordinate across the axis stays at 50, so the drag runs along the axis alone. A size of
  // 400 less two margins of 20 leaves an axis of 360 pixels, from 20 to 380.
  ASSERT_TRUE(ScaleZoomPan(horiz ? c.pos : 50, horiz ? 50 : c.pos, horiz ? c.anchor : 50,
                           horiz ? 50 : c.anchor, 400, 400, 20, 20, 20, 20, c.lo, c.hi, c.action,
                           c.type, c.log, c.lo, c.hi, lo, hi));
  EXPECT_NEAR(lo, c.newLo, 1e-9);
  EXPECT_NEAR(hi, c.newHi, 1e-9);
}

// Panning is measured on the axis: 36 of 360 pixels shift 0..100 by 10, and 180 pixels shift two
// decades by one. Zoom dragging is measured on the full 400: 40 pixels take 10 percent off the
// span, 5 at each end, and 200 pixels halve two decades around 10. Zooming holds the end farther
// from the anchor and keeps the anchored value under the mouse: from 290 to 200 the distance to
// the low end falls from 270 to 180, so the high limit becomes 100 * 270 / 180 = 150.
INSTANTIATE_TEST_SUITE_P(
    Drags, ScaleZoomPanTest,
    ::testing::Values(
        ZoomPanCase{"pan_right", maPan, sctXB, false, 0, 100, 100, 136, -10, 90},
        ZoomPanCase{"pan_up", maPan, sctYL, false, 0, 100, 200, 164, -10, 90},
        ZoomPanCase{"pan_log_half_axis", maPan, sctXB, true, 1, 100, 200, 380, 0.1, 10},
        ZoomPanCase{"zoomdrag_narrows", maZoomDrag, sctXB, false, 0, 100, 100, 140, 5, 95},
        ZoomPanCase{"zoomdrag_vertical_widens", maZoomDrag, sctYL, false, 0, 100, 100, 140, -5,
                    105},
        ZoomPanCase{"zoomdrag_log", maZoomDrag, sctXB, true, 1, 100, 100, 300,
                    10 / 3.1622776601683795, 10 * 3.1622776601683795},
        ZoomPanCase{"zoom_right_half", maZoom, sctXB, false, 0, 100, 290, 200, 0, 150},
        ZoomPanCase{"zoom_left_half", maZoom, sctXB, false, 0, 100, 110, 200,
                    100 - 100 * 270.0 / 180, 100},
        ZoomPanCase{"zoom_lower_half_vertical", maZoom, sctYL, false, 0, 100, 290, 200,
                    100 - 100 * 270.0 / 180, 100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScaleZoomPanTest2, OtherActionsComputeNothing) {
  // Values no calculation would give here, so that a write to the outputs shows.
  double lo = 7, hi = 8;
  EXPECT_FALSE(ScaleZoomPan(10, 10, 0, 0, 400, 400, 20, 20, 20, 20, 0, 100, maRubberBand, sctXB,
                            false, 0, 100, lo, hi));
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 8);
}

TEST(ScaleMouseTest, DragPansFromTheAnchor) {
  TScale s;
  s.SetMouseAction(maPan);
  int zoomed = 0;
  s.OnZoomPan = [&zoomed](QObject *) { ++zoomed; };
  s.MouseMove(true, 100, 50);  // anchors
  EXPECT_EQ(zoomed, 0);
  s.MouseMove(true, 118, 50);
  s.MouseMove(true, 136, 50);  // measured from the anchor, not from the last step
  EXPECT_EQ(zoomed, 2);
  EXPECT_DOUBLE_EQ(s.RangeLow(), -10);
  EXPECT_DOUBLE_EQ(s.RangeHigh(), 90);
  s.MouseMove(true, 5, 50);  // outside the axis: ignored
  EXPECT_EQ(zoomed, 2);
  s.MouseUp();
  s.MouseMove(false, 200, 50);
  EXPECT_EQ(zoomed, 2);
}

// Only maPan and maZoom change places; another mode such as maZoomDrag survives the double click.
TEST(ScaleMouseTest, DoubleClickSwapsPanAndZoom) {
  TScale s;
  s.SetMouseAction(maPan);
  s.DblClick();
  EXPECT_EQ(s.MouseAction(), maZoom);
  s.DblClick();
  EXPECT_EQ(s.MouseAction(), maPan);
  s.SetMouseAction(maZoomDrag);
  s.DblClick();
  EXPECT_EQ(s.MouseAction(), maZoomDrag);
}

TEST(ScaleAssignTest, CopiesSettingsAndEventsButNotZoomPan) {
  TScale a, b;
  a.SetRange(3, 30);
  a.SetScaleType(sctYR);
  a.SetCaption("mV");
  a.SetMarginLeft(7);
  a.SetMouseAction(maPan);
  a.OnBeforeTickLabel = [](QObject *, TScaleType, double, QString &) {};
  a.OnZoomPan = [](QObject *) {};
  b.Assign(a);
  EXPECT_EQ(b.RangeLow(), 3);
  EXPECT_EQ(b.RangeHigh(), 30);
  EXPECT_EQ(b.ScaleType(), sctYR);
  EXPECT_EQ(b.Caption(), "mV");
  EXPECT_EQ(b.MarginLeft(), 7);
  // Equal pixels show that the copy can map values at once, with no painting in between.
  EXPECT_EQ(b.ConvertToPixelCoords(30), a.ConvertToPixelCoords(30));
  EXPECT_TRUE(bool(b.OnBeforeTickLabel));
  EXPECT_FALSE(bool(b.OnZoomPan));
  EXPECT_EQ(b.MouseAction(), maNone);
}

}  // namespace
