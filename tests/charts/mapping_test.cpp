// The chart's world-to-pixel mapping, scale layout, resize, range core and zoom history.
#include "charts/charterrors.h"
#include "charts/deridicore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// The declared margins 50/10/16/32 in place of the standard layout's 50/20/20/40.
void UseDeclaredMargins(TDEridiCore &chart) {
  // The left margin is 50 in both layouts and needs no call.
  chart.SetMarginRight(10);
  chart.SetMarginTop(16);
  chart.SetMarginBottom(32);
}

struct MappingTest : ::testing::Test {
  // Members are constructed before the constructor body runs, so chart is ready here although it
  // is declared further down.
  MappingTest() { UseDeclaredMargins(chart); }
  TDEridiCore chart;  // 280 x 200, margins 50/10/16/32, ranges 0..1
  QPoint Pix(int layer, double x, double y) const {
    int px = 0, py = 0;
    chart.R2M(layer, x, y, px, py);
    return {px, py};
  }
};

TEST_F(MappingTest, DefaultChart) {
  // The plot area runs from 50 to 280 - 10 = 270 and from 16 to 200 - 32 = 168. World y grows
  // upwards while pixel y grows downwards, so the origin is at the bottom left.
  EXPECT_EQ(Pix(1, 0, 0), QPoint(50, 168));
  EXPECT_EQ(Pix(1, 1, 1), QPoint(270, 16));
  double x = 0, y = 0;
  chart.M2R(1, 270, 16, x, y);
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 1);
  double kx, dx, ky, dy;
  // A pixel is k * value + d. With ranges of 0..1 the factors are the plot size, 270 - 50 = 220
  // and 16 - 168 = -152, and the offsets are the pixels of the origin.
  chart.GetTransformParams(1, kx, dx, ky, dy);
  EXPECT_DOUBLE_EQ(kx, 220);
  EXPECT_DOUBLE_EQ(dx, 50);
  EXPECT_DOUBLE_EQ(ky, -152);
  EXPECT_DOUBLE_EQ(dy, 168);
}

TEST_F(MappingTest, LayerNumbersAreClamped) {
  // Layer 16 gets a range of its own. Otherwise clamping 17 to 16 could not be told from clamping
  // it to layer 1.
  chart.ApplyLayerRange(16, 0, 0, 2, 2, false, false);
  EXPECT_EQ(Pix(0, 1, 1), Pix(1, 1, 1));
  EXPECT_EQ(Pix(17, 1, 1), Pix(16, 1, 1));
  EXPECT_NE(Pix(16, 1, 1), Pix(1, 1, 1));
}

TEST_F(MappingTest, LogarithmicAxes) {
  chart.ApplyLayerRange(1, 1, 1, 100, 100, false, false);
  chart.ScalePropsX(1)->SetLogarithmic(true);
  chart.ScalePropsY(1)->SetLogarithmic(true);
  // On 1..100 the value 10 is halfway in the logarithm, which gives 50 + 110 = 160 and 168 - 76 =
  // 92.
  EXPECT_EQ(Pix(1, 10, 10), QPoint(160, 92));
  EXPECT_EQ(Pix(1, 0, 0), QPoint(0, 200));  // at or below 1e-100: the low edges
  double x = 0, y = 0;
  chart.M2R(1, 160, 92, x, y);
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(y, 10, 1e-9);
  // With reversed bounds the low end is at the right and the top, so the same values go to the
  // opposite edges. These are the edges of the control, 280 and 0, not those of the plot area.
  chart.ApplyLayerRange(1, 100, 100, 1, 1, false, false);
  EXPECT_EQ(Pix(1, 0, 0), QPoint(280, 0));
}

TEST_F(MappingTest, LogarithmicAxisWithoutPositiveBoundsRaises) {
  const bool suppressed = chart.SuppressPaint();
  try {
    chart.ScalePropsX(3)->SetLogarithmic(true);  // accepted before loading ends, on 0..1
    FAIL() << "no error";
  } catch (const EQKTDEridiError &e) {
    EXPECT_EQ(e.Message(), "Logarithmic axis must not be negative.");
  }
  // The setter raised but kept the logarithmic flag, so calculating the mapping again raises
  // again.
  EXPECT_THROW(chart.CalcTransformParams(), EQKTDEridiError);
  // An error on the way out must leave the paint hold as it was, or the chart would stay frozen.
  EXPECT_EQ(chart.SuppressPaint(), suppressed);
}

TEST_F(MappingTest, LoadingDefersTheMappingUntilLoaded) {
  chart.BeginLoading();
  EXPECT_NO_THROW(chart.ScalePropsX(3)->SetLogarithmic(true));  // still 0..1
  // The arguments are low x, low y, high x, high y. The x range becomes 1..100, which a
  // logarithmic axis accepts once loading ends.
  EXPECT_NO_THROW(chart.SetRange(3, 1, 0, 100, 1));
  EXPECT_NO_THROW(chart.Loaded());
  EXPECT_TRUE(chart.ScalePropsX(3)->Logarithmic());
  EXPECT_EQ(Pix(3, 10, 1), QPoint(160, 16));
}

TEST_F(MappingTest, ResizeKeepsAMinimumSize) {
  chart.SetBounds(0, 0, 10, 10);
  // The request for 10 x 10 is raised to 140 x 68. Less the margins of 60 and 48, that leaves a
  // plot area of 80 x 20, whose lower right corner is (130, 36).
  EXPECT_EQ(chart.Width(), 140);
  EXPECT_EQ(chart.Height(), 68);
  EXPECT_EQ(chart.ScaleX(5).Width(), 140);
  EXPECT_EQ(Pix(1, 1, 0), QPoint(130, 36));
}

TEST_F(MappingTest, ScalesCoincideWithThePlotArea) {
  chart.SetBounds(0, 0, 400, 300);
  chart.ApplyLayerRange(2, -3, 5, 7, 9, false, false);
  const TScale &sx = chart.ScaleX(2), &sy = chart.ScaleY(2);
  // The scales convert values by themselves, apart from the chart's mapping. Both ends and a value
  // between them must land on the same pixel, or ticks and data would drift apart.
  for (double v : {-3.0, 0.0, 7.0}) EXPECT_EQ(sx.ConvertToPixelCoords(v), Pix(2, v, 5).x());
  for (double v : {5.0, 6.5, 9.0}) EXPECT_EQ(sy.ConvertToPixelCoords(v), Pix(2, 0, v).y());
}

TEST_F(MappingTest, ScalePosSetsTheOuterMargin) {
  TScalePropsHoriz &px = *chart.ScalePropsX(1);
  TScalePropsVert &py = *chart.ScalePropsY(1);
  px.SetScalePos(5);
  EXPECT_EQ(chart.ScaleX(1).ScaleType(), sctXT);
  // The plot's lower edge is at 200 - 32 = 168, and the distance of 5 puts the scale at 173.
  EXPECT_EQ(chart.ScaleX(1).MarginTop(), 5 + 200 - 32);
  px.SetScaleLocation(slTop);
  px.SetScalePos(5);
  // Counted from the bottom edge, the plot's top row 16 is 200 - 16 - 1 = 183 pixels away. The
  // distance of 5 makes it 188.
  EXPECT_EQ(chart.ScaleX(1).MarginBottom(), 5 + 200 - 16 - 1);
  py.SetScalePos(4);
  EXPECT_EQ(chart.ScaleY(1).ScaleType(), sctYR);
  EXPECT_EQ(chart.ScaleY(1).MarginRight(), 4 + 280 - 50 - 1);
  py.SetScaleLocation(slRight);
  EXPECT_EQ(chart.ScaleY(1).MarginLeft(), 4 + 280 - 10);
}

TEST_F(MappingTest, PropertyChangesReachScalesAndMapping) {
  // No recalculation is asked for here. Writing the property alone has to update both the mapping
  // and the scale.
  chart.ScalePropsX(1)->SetRangeHigh(2);
  chart.ScalePropsX(1)->SetCaption("t");
  EXPECT_EQ(Pix(1, 2, 0).x(), 270);
  EXPECT_EQ(chart.ScaleX(1).RangeHigh(), 2);
  EXPECT_EQ(chart.ScaleX(1).Caption(), "t");
}

TEST_F(MappingTest, MarginsMoveThePlotArea) {
  chart.SetMarginLeft(30);
  chart.SetShadowWidth(4);
  // The shadow takes its width from the right and the bottom: 200 - 32 - 4 = 164 and 280 - 10 - 4
  // = 266.
  EXPECT_EQ(Pix(1, 0, 0), QPoint(30, 164));
  EXPECT_EQ(Pix(1, 1, 1), QPoint(266, 16));
  EXPECT_EQ(chart.ScaleX(1).MarginLeft(), 30);
  // The scale's far margins include the shadow less one pixel: 10 + 4 - 1 = 13 here and 32 + 4 - 1
  // = 35 below.
  EXPECT_EQ(chart.ScaleX(1).MarginRight(), 13);
  EXPECT_EQ(chart.ScaleY(1).MarginBottom(), 35);
}

TEST_F(MappingTest, NarrowRangesAreRefused) {
  chart.ScalePropsX(1)->SetMinRange(1);
  // The two axes are judged apart, so an x range that is too narrow does not hold back the y range
  // of the same call.
  chart.ApplyLayerRange(1, 0, 0, 0.5, 2, false, false);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 1);  // x refused
  EXPECT_EQ(chart.ScalePropsY(1)->RangeHigh(), 2);  // y taken
  chart.ApplyLayerRange(1, 0, 0, 0.995, 2, false, false);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 0.995);  // within 0.99 of the minimum
}

TEST_F(MappingTest, LogarithmicGuardKeepsTheOldLowBound) {
  // The bounds must be positive before the axis turns logarithmic, otherwise the switch itself
  // raises.
  chart.ApplyLayerRange(1, 1, 0, 100, 1, false, false);
  chart.ScalePropsX(1)->SetLogarithmic(true);
  // The low bound 0 has no logarithm and is dropped, while the high bound 50 is still taken.
  chart.ApplyLayerRange(1, 0, 0, 50, 1, false, false);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeLow(), 1);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 50);
}

// One mouse mode with the x range that layer 1 must have afterwards.
struct ConfineCase {
  const char *name;
  TMouseActMode action;
  double lo, hi;
};

class ConfineTest : public ::testing::TestWithParam<ConfineCase> {};

TEST_P(ConfineTest, KeepsInsideTheZoomRange) {
  TDEridiCore chart;
  chart.ConfineZoomRange(0, 0, 100, 100);
  chart.SetMouseAction(GetParam().action);
  // The request 90..120 passes the limit of 100 by 20. Panning along x keeps the width of 30 and
  // shifts to 70..100, while the other modes cut to 90..100. The last argument switches this
  // confinement on.
  chart.ApplyLayerRange(1, 90, 10, 120, 20, false, true);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeLow(), GetParam().lo);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), GetParam().hi);
  chart.ApplyLayerRange(1, 90, 10, 120, 20, false, false);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 120);
}

// The names become part of the test names, so they must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ConfineTest,
                         ::testing::Values(ConfineCase{"pan_shifts", maPan, 70, 100},
                                           ConfineCase{"panhoriz_shifts", maPanHoriz, 70, 100},
                                           ConfineCase{"panvert_cuts_x", maPanVert, 90, 100},
                                           ConfineCase{"zoom_cuts", maZoom, 90, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MappingTest, ZoomHistoryRestoresEntries) {
  chart.ClearZoomHistory();
  // Clearing stores the current range as the first entry, so there is a state to go back to.
  EXPECT_EQ(chart.ZoomStack(1, 1).Right, 1);
  chart.ApplyLayerRange(1, 0, 0, 10, 5, true, false);
  chart.ApplyLayerRange(1, 0, 0, 20, 5, true, false);
  // Steps count back from the newest entry, not from the one shown last: -1 gives 10, -2 gives 1
  // and 0 gives 20. Restoring adds no entry of its own.
  chart.ZoomHistory(-1);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 10);
  chart.ZoomHistory(-2);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 1);
  chart.ZoomHistory(0);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 20);
  // Steps outside -15..0 are ignored.
  chart.ZoomHistory(1);
  chart.ZoomHistory(-16);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 20);
  chart.ZoomHistory(-5);  // empty entries leave the layers alone
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 20);
}

TEST_F(MappingTest, ZoomHistoryIsARingOfSixteen) {
  chart.ClearZoomHistory();
  // With the entry made by clearing, 18 ranges go into 16 places. The two oldest are lost, so the
  // oldest left is 20 and the newest is 170.
  for (int i = 1; i <= 17; ++i) chart.ApplyLayerRange(1, 0, 0, i * 10.0, 5, true, false);
  chart.ZoomHistory(-15);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 20);
  chart.ZoomHistory(0);
  EXPECT_EQ(chart.ScalePropsX(1)->RangeHigh(), 170);
}

TEST_F(MappingTest, TickPositionsOfTheActiveLayer) {
  EXPECT_EQ(chart.GetTickPosX(0), 0);
  chart.ScalePropsX(1)->SetVisible(true);
  TScale &sx = chart.ScaleX(1);
  QImage img(280, 200, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  // Tick positions come from painting the scale, so it is given an image to draw on and painted at
  // once.
  sx.UseForeignCanvas(&p, 0, 0);
  sx.ForcePaint();
  // Ticks are numbered from 1. Steps of 0.05 over 0..1 make 21 of them, and a number past the last
  // gives 0.
  ASSERT_EQ(chart.TickNumX(), 21);
  EXPECT_DOUBLE_EQ(chart.GetTickPosX(2), 0.05);
  EXPECT_EQ(chart.GetTickPosX(22), 0);
  chart.ApplyLayerRange(1, 1, 0, 0, 1, false, false);
  sx.ForcePaint();
  EXPECT_NEAR(chart.GetTickPosX(2), 0.05, 1e-12);  // counted from the low end
  // The painter ends with this test body, before the chart does, so the scale must let go of it
  // first.
  sx.UseForeignCanvas(nullptr, 0, 0);
}

TEST_F(MappingTest, IsometricRecentresTheYRange) {
  chart.SetBounds(0, 0, 280, 200);
  chart.ApplyLayerRange(1, 0, 0, 2.2, 1, false, false);
  chart.SetIsometric(true);
  // (H - 48 + 1) / (W - 60 + 1) = 153 / 221 of the x width, around the old centre 0.5
  const double half = 2.2 * 153.0 / 221.0 / 2;
  EXPECT_DOUBLE_EQ(chart.ScalePropsY(1)->RangeLow(), 0.5 - half);
  EXPECT_DOUBLE_EQ(chart.ScalePropsY(1)->RangeHigh(), 0.5 + half);
  // The x extent grows from 221 to 442 pixels for the same 2.2 units, so y has to span half as
  // much as before.
  chart.SetBounds(0, 0, 280 + 221, 200);
  EXPECT_NEAR(chart.ScalePropsY(1)->RangeHigh() - chart.ScalePropsY(1)->RangeLow(),
              2.2 * 153.0 / 442.0, 1e-12);
}

}  // namespace
