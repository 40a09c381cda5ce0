// The progress bar: defaults, range, clipping setters, bar pixels per direction and mode, timer.
#include "controls/progbar/progbar.h"
#include "controls/drawing/controlcolors.h"

#include "screenshot.h"

#include <gtest/gtest.h>

using namespace VclColors;

namespace {

// Drops the alpha byte, so that pixels compare by colour alone.
QRgb Px(const QImage &img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}
// Brings a TColor into the QRgb form that Px returns, so the two can be compared directly.
QRgb Rgb(TColor c) {
  return ToQColor(c).rgb() & 0xFFFFFF;
}

TEST(ProgBar, DefaultBarCoversTenPercentInBlue) {
  TProgBar bar;
  // The text is switched off so that no digit can cover a probed pixel.
  bar.SetTextVisible(false);
  const QImage img = bar.RenderImage(1);
  EXPECT_EQ(bar.size(), QSize(300, 28));
  // L = Round(292 * 0.1) = 29: x = 4 .. 32 blue, 33 silver; inside the lowered inner frame.
  EXPECT_EQ(Px(img, 20, 14), Rgb(clBlue));
  EXPECT_EQ(Px(img, 32, 14), Rgb(clBlue));
  EXPECT_EQ(Px(img, 33, 14), Rgb(clSilver));
  EXPECT_EQ(Px(img, 200, 14), Rgb(clSilver));
  EXPECT_EQ(bar.ValueText(), "10");
}

TEST(ProgBar, SetRangeOrdersLimits) {
  TProgBar bar;
  // Limits given in the wrong order are swapped, not refused, and equal limits are accepted.
  bar.SetRange(5, 1);
  EXPECT_EQ(bar.Min(), 1);
  EXPECT_EQ(bar.Max(), 5);
  bar.SetRange(3, 3);
  EXPECT_EQ(bar.Min(), 3);
  EXPECT_EQ(bar.Max(), 3);
  bar.RenderImage(1);  // an empty range draws no bar and does not fail
}

TEST(ProgBar, SettersClipAndIgnore) {
  TProgBar bar;
  // Two kinds of answer to bad input show here. Decimals are cut to -2..10, the interval is raised
  // to 10, and the angle and text position are cut to 360 and the width of 300. A step of 0 is
  // refused and leaves 1.0.
  bar.SetTextDecPlaces(11);
  EXPECT_EQ(bar.TextDecPlaces(), 10);
  bar.SetTextDecPlaces(-5);
  EXPECT_EQ(bar.TextDecPlaces(), -2);
  bar.SetRepeatInterval(3);
  EXPECT_EQ(bar.RepeatInterval(), 10);
  bar.SetAutoIncStep(0);
  EXPECT_EQ(bar.AutoIncStep(), 1.0);
  bar.SetTextAngle(400);
  EXPECT_EQ(bar.TextAngle(), 360);
  bar.SetTextPosX(1000);
  EXPECT_EQ(bar.TextPosX(), 300);
  // The colour table ends at index 1023, so 1024 is the first index outside it and gives black.
  EXPECT_EQ(bar.GetBarColorElem(1024), clBlack);
  bar.SetBackGroundImg("/nonexistent/picture.png");
  EXPECT_TRUE(bar.BackGroundImg().isEmpty());
}

TEST(ProgBar, ExponentTextForMinusOne) {
  TProgBar bar;
  bar.SetValue(1234.5);
  bar.SetTextDecPlaces(-1);
  EXPECT_EQ(bar.ValueText(), " 1.2E+03");  // exponent form, two-digit exponent
  // The handler gets the finished text by reference and may change it before ValueText returns it.
  bar.OnShowValue = [](QObject *, QString &t) { t = "x" + t; };
  EXPECT_TRUE(bar.ValueText().startsWith('x'));
}

TEST(ProgBar, ColorTableBlendsEnds) {
  TProgBar bar;
  bar.SetColorMin(0x000000);
  bar.SetColorMax(0x0003FF);
  EXPECT_EQ(bar.GetBarColorElem(0), 0u);
  EXPECT_EQ(bar.GetBarColorElem(1023), 0x0003FFu);
  // The low byte runs from 0 to 255 over the table, and the division cuts: 255 * 512 / 1023 gives
  // 127.
  EXPECT_EQ(bar.GetBarColorElem(512) & 0xFF, TColor(255 * 512 / 1023));
}

// The two points are neighbours on either side of the bar's moving end, so a bar one pixel too
// long or too short fails.
struct TDirCase {
  TDirection dir;
  QPoint inBar, outside;
};

class ProgBarDirection : public testing::TestWithParam<TDirCase> {};

TEST_P(ProgBarDirection, BarGrowsFromItsBase) {
  TProgBar bar;
  bar.resize(100, 100);
  bar.SetTextVisible(false);
  bar.SetDirection(GetParam().dir);
  // The bar area covers 4 .. 95 on both axes. Rightward and downward bars fill 4 .. 49, while
  // leftward and upward ones start at 95 and fill down to 50.
  bar.SetValue(50);  // E = 92, L = 46
  const QImage img = bar.RenderImage(1);
  EXPECT_EQ(Px(img, GetParam().inBar.x(), GetParam().inBar.y()), Rgb(clBlue));
  EXPECT_EQ(Px(img, GetParam().outside.x(), GetParam().outside.y()), Rgb(clSilver));
}

INSTANTIATE_TEST_SUITE_P(All, ProgBarDirection,
                         testing::Values(TDirCase{dirRightward, {49, 50}, {50, 50}},
                                         TDirCase{dirLeftward, {50, 50}, {49, 50}},
                                         TDirCase{dirUpward, {50, 50}, {50, 49}},
                                         TDirCase{dirDownward, {50, 49}, {50, 50}}));

TEST(ProgBar, GradientModes) {
  TProgBar bar;
  bar.SetTextVisible(false);
  // The probes at x = 4 sit on the outermost bar pixel, which an inner frame could cover.
  bar.SetFrameStyleInner(fsNone);
  bar.SetShowColorGradient(true);
  bar.SetValue(50);  // E = 292, L = 146, lines at x = 4 .. 149
  // Stretch fits the whole colour table to the bar, so its end is almost the last colour. Move
  // puts the maximum colour exactly at the bar's end. Cover spreads the table over all 292 pixels,
  // so a half-full bar ends near the middle of the table.
  bar.SetColorMapMode(cgmStretch);
  QImage img = bar.RenderImage(1);
  EXPECT_EQ(Px(img, 4, 14), Rgb(clBlue));
  EXPECT_EQ(Px(img, 149, 14), Rgb(bar.GetBarColorElem(1016)));  // Round(145 * 1023 / 146)
  bar.SetColorMapMode(cgmMove);
  img = bar.RenderImage(1);
  EXPECT_EQ(Px(img, 149, 14), Rgb(clRed));
  bar.SetColorMapMode(cgmCover);
  img = bar.RenderImage(1);
  EXPECT_EQ(Px(img, 149, 14), Rgb(bar.GetBarColorElem(508)));  // Round(145 * 1023 / 292)
  // A value below the minimum draws no bar, so even its first pixel shows the background.
  bar.SetValue(-10);
  img = bar.RenderImage(1);
  EXPECT_EQ(Px(img, 4, 14), Rgb(clSilver));
}

TEST(ProgBar, TimerTicksAddStepPastMax) {
  TProgBar bar;
  int ticks = 0;
  // The ticks are called directly, so the test never waits. The first tick shortens the interval
  // from 1500 to 700. Two steps of 1.0 lead from 99.5 to 101.5, with no stop at the maximum. The
  // handler is set after the first tick and so counts one.
  bar.SetValue(99.5);
  bar.SetAutoInc(true);
  EXPECT_TRUE(bar.Timer().isActive());
  EXPECT_EQ(bar.Timer().interval(), 1500);
  bar.TimerTick();
  EXPECT_EQ(bar.Timer().interval(), 700);
  bar.SetOnAutoInc([&](QObject *) { ++ticks; });
  bar.TimerTick();
  EXPECT_EQ(bar.Value(), 101.5);
  EXPECT_EQ(ticks, 1);
  bar.SetAutoInc(false);
  EXPECT_FALSE(bar.Timer().isActive());
}

TEST(ProgBar, AssignCopiesDisplayNotTimer) {
  TProgBar a, b;
  a.SetValue(42);
  a.SetDirection(dirUpward);
  a.SetColorMax(clGreen);
  a.SetAutoIncStep(5);
  b.Assign(a);
  EXPECT_EQ(b.Value(), 42);
  EXPECT_EQ(b.Direction(), dirUpward);
  EXPECT_EQ(b.ColorMax(), clGreen);
  // The source has a step of 5, but the copy keeps its default.
  EXPECT_EQ(b.AutoIncStep(), 1.0);
}

TEST(ProgBar, Screenshots) {
  TProgBar bar;
  bar.SetValue(64);
  bar.SetShowColorGradient(true);
  // The text positions of both bars are the middle of their widgets: 150 of 300 here, and (20, 80)
  // in 40 x 160 below.
  bar.SetGridDist(10);
  bar.SetColorGrid(clSilver);
  bar.SetTextPosX(150);
  SaveScreenshots(bar, "progbar-gradient");
  TProgBar up;
  up.resize(40, 160);
  up.SetDirection(dirUpward);
  up.SetValue(70);
  up.SetTextPosX(20);
  up.SetTextPosY(80);
  up.SetTextAngle(90);
  SaveScreenshots(up, "progbar-upward");
}

}  // namespace
