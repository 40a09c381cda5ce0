// Colour scale bar: value and colour mapping, ranges and margins, the band with and without
// extended colours, copies, the frame colours, the cross-hair drag and the 42/16/42 % press
// zones through the window, and screenshots of both orientations.
#include "charts/colorscale.h"
#include "charts/colorscalecontrol.h"
#include "foundation/colors.h"
#include "tests/common/testpaths.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Reads one pixel back as a TColor, the type in which the palette and the frame colours are
// compared. TColor keeps red in its low byte, so 0x0000FF is red here.
TColor At(const QImage &img, int x, int y) {
  return QColorToTColor(img.pixelColor(x, y));
}

TEST(ColorScaleTest, ValuesToPaletteColours) {
  TColorScale c;
  const TColorArray &pal = c.ColorArray();
  ASSERT_EQ(pal.Size(), 1000);
  struct TCase {
    double v;
    int ix;
  };
  // The default colour range is -10 to 10 over 1000 palette entries, counted from 1. The value 0
  // lies halfway and gives entry 500, and 5 lies at three quarters and gives 750. Values at or
  // beyond the ends stay on entries 1 and 1000.
  for (const TCase t : {TCase{0, 500}, TCase{-10, 1}, TCase{-50, 1}, TCase{10, 1000},
                        TCase{99, 1000}, TCase{5, 750}})
    EXPECT_EQ(c.ValueToColor(t.v), pal.ColorElem(t.ix)) << t.v;
  // The inverse takes the entry's share of the range: -10 + 20 * 750 / 1000 = 5.
  EXPECT_NEAR(c.ColorToValue(pal.ColorElem(750)), 5, 1e-9);
  // Both colour ends at 3 leave no range to interpolate in. Any division by its width must be
  // avoided, and the middle entry 500 is expected even for -8, which lies below it.
  c.SetColorLow(3);
  c.SetColorHigh(3);
  EXPECT_EQ(c.ValueToColor(-8), pal.ColorElem(500));
}

TEST(ColorScaleTest, RangesAndTheirLimits) {
  TColorScale c;
  // An empty scale range is widened by 1 on either side, so 5..5 becomes 4..6, and the colour
  // range is set along with it.
  c.SetScaleRange(5, 5);
  EXPECT_EQ(c.ScaleRangeLow(), 4);
  EXPECT_EQ(c.ScaleRangeHigh(), 6);
  EXPECT_EQ(c.ColorLow(), 4);
  EXPECT_EQ(c.ColorHigh(), 6);
  c.SetScaleRangeHigh(4);  // the scale moves the other end
  EXPECT_EQ(c.ScaleRangeLow(), 3);
  EXPECT_EQ(c.ColorLow(), 4);
  // Unlike the scale ends, the colour ends may coincide: a low end above the high one pushes the
  // high end up to the same value, and a high end below the low one pulls the low end down.
  c.SetColorLow(8);
  EXPECT_EQ(c.ColorHigh(), 8);
  c.SetColorHigh(-1);
  EXPECT_EQ(c.ColorLow(), -1);
  struct TCase {
    int set, get;
  };
  for (const TCase t : {TCase{1, 2}, TCase{15, 10}, TCase{5, 5}}) {
    c.SetMinTicks(t.set);
    EXPECT_EQ(c.MinTicks(), t.get);
  }
  // Margins are limited so that at least one pixel of the bar remains. On the default 300 x 75
  // area the opposite margins are 8 at the top and 16 at the left, which leaves 66 and 283 as the
  // largest values.
  c.SetMarginBottom(200);
  EXPECT_EQ(c.MarginBottom(), 75 - 8 - 1);
  c.SetMarginRight(500);
  EXPECT_EQ(c.MarginRight(), 300 - 16 - 1);
}

TEST(ColorScaleTest, InnerScaleFollowsTheBar) {
  TColorScale c;
  EXPECT_EQ(c.Scale().ScaleType(), sctXT);
  // The inner scale begins where the bar ends: its top margin is the height 75 less the bar's
  // bottom margin of 22. In the vertical case below, its left margin is the width 80 less the
  // right margin of 16.
  EXPECT_EQ(c.Scale().MarginTop(), 75 - 22);
  EXPECT_EQ(c.ValueToPixel(-10), 16);
  EXPECT_EQ(c.ValueToPixel(10), 300 - 16 - 1);
  c.SetOrientation(csoVertical);
  c.SetBounds(0, 0, 80, 300);
  EXPECT_EQ(c.Scale().ScaleType(), sctYL);
  EXPECT_EQ(c.Scale().MarginLeft(), 80 - 16);
  // Vertical pixels count from the top, so the high value sits at the top margin 8 and the low
  // value at the last bar row, 277.
  EXPECT_EQ(c.ValueToPixel(10), 8);
  EXPECT_EQ(c.ValueToPixel(-10), 300 - 22 - 1);
}

TEST(ColorScaleTest, BandOutsideTheColourRangeKeepsTheBackgroundUnlessExtended) {
  TColorScale c;
  // The cross-hair starts at 0, inside the bar, and its line could be taken for a coloured column
  // in the count further down.
  c.CrossHair().SetMode(chOff);
  // The scale range has to be set first, because SetScaleRange also overwrites the colour range.
  c.SetScaleRange(-20, 20);
  c.SetColorLow(-10);
  c.SetColorHigh(10);
  const int left = c.ValueToPixel(-15), right = c.ValueToPixel(15), y = 30;
  EXPECT_EQ(At(c.Image(), left, y), c.ColorSclBkgd());
  EXPECT_EQ(At(c.Image(), c.ValueToPixel(-10), y), c.ColorArray().ColorElem(1));
  EXPECT_EQ(At(c.Image(), c.ValueToPixel(10), y), c.ColorArray().ColorElem(1000));
  c.SetExtendColors(true);
  EXPECT_EQ(At(c.Image(), left, y), c.ColorArray().ColorElem(1));
  EXPECT_EQ(At(c.Image(), right, y), c.ColorArray().ColorElem(1000));
  c.SetColorLow(25);  // drags ColorHigh along: one line in the middle colour at the right end
  // With extended colours the whole bar left of the range would be coloured and the count would
  // say nothing.
  c.SetExtendColors(false);
  int coloured = 0;
  // The bar's end columns 16 and 283 are left out of the count; 283 is checked on its own
  // afterwards.
  for (int x = 17; x < 283; ++x) coloured += At(c.Image(), x, y) != c.ColorSclBkgd();
  EXPECT_EQ(coloured, 1);
  EXPECT_EQ(At(c.Image(), 283, y), c.ColorArray().ColorElem(500));
}

TEST(ColorScaleTest, CopyWithANegativePositionResizesTheTarget) {
  TColorScale c;
  QImage target(10, 10, QImage::Format_RGB32);
  // A negative position makes the target take the size of the picture, 10 x 10 becoming 300 x 75,
  // with the picture at its origin. The null target at the end only has to be tolerated.
  c.CopyToBitMap(&target, -1, 0);
  EXPECT_EQ(target.size(), QSize(300, 75));
  EXPECT_EQ(target.pixel(150, 30), c.Image().pixel(150, 30));
  c.CopyToBitMap(nullptr, 0, 0);
}

TEST(ColorScaleTest, SystemSchemeFramesWithTheDesktopShades) {
  TColorScale c;
  c.SetColorScheme(csSystem);
  const QPalette pal = QGuiApplication::palette();
  // Column 0 and column 299 are the left and right frame lines, dark and light like a sunken
  // desktop control. The other scheme takes a fixed grey instead of asking the palette.
  EXPECT_EQ(At(c.Image(), 0, 30), QColorToTColor(pal.color(QPalette::Dark)));
  EXPECT_EQ(At(c.Image(), 299, 30), QColorToTColor(pal.color(QPalette::Light)));
  c.SetColorScheme(csBWG);
  EXPECT_EQ(At(c.Image(), 0, 30), 0x808080u);
}

TEST(ColorScaleTest, AssignCopiesSettingsPaletteAndScale) {
  TColorScale a, b;
  a.SetCaption(QStringLiteral("mV"));
  a.SetOrientation(csoVertical);
  a.SetScaleRange(0, 50);
  a.ColorArray().SetSize(16);
  a.CrossHair().SetPosX(7);
  int moves = 0;
  a.OnCrossHairMove = [&](QObject *) { ++moves; };
  b.Assign(a);
  EXPECT_EQ(b.Caption(), "mV");
  EXPECT_EQ(b.Orientation(), csoVertical);
  EXPECT_EQ(b.ScaleRangeHigh(), 50);
  // The inner scale keeps a range of its own, so it is checked apart from the range of the bar.
  EXPECT_EQ(b.Scale().RangeHigh(), 50);
  EXPECT_EQ(b.ColorArray().Size(), 16);
  EXPECT_EQ(b.CrossHair().PosX(), 7);
  // Assign hands over the event handler as well, not only the settings.
  ASSERT_TRUE(b.OnCrossHairMove);
}

// Runs the model inside a real window, so that mouse events take the whole way through the widget.
// The member w must stay declared before c, since c is bound to the model that w owns.
struct ColorScaleWindowTest : ::testing::Test {
  TColorScaleControl w;
  TColorScale &c = w.Model();
  void SetUp() override {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  }
  // A single move between press and release is enough for zooming and panning, whereas a
  // cross-hair drag would only be started by it.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(&w, Qt::LeftButton, {}, from);
    QTest::mouseMove(&w, to);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, to);
  }
};

TEST_F(ColorScaleWindowTest, FirstMoveOnlyStartsTheCrossHairDrag) {
  c.SetMouseAction(maDragCrossH);
  int moves = 0;
  c.OnCrossHairMove = [&](QObject *) { ++moves; };
  const int y = 30, x0 = c.ValueToPixel(2), x1 = c.ValueToPixel(5);
  QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(x0, y));
  QTest::mouseMove(&w, QPoint(x0 + 1, y));
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(c.CrossHair().PosX(), 0);
  QTest::mouseMove(&w, QPoint(x1, y));
  EXPECT_EQ(moves, 1);
  // One pixel is 20 / 267, about 0.075, so half a pixel of rounding stays within 0.05.
  EXPECT_NEAR(c.CrossHair().PosX(), 5, 0.05);
  EXPECT_EQ(c.CrossHair().PosY(), c.CrossHair().PosX());
  int red = 0;  // the red dotted line
  for (int y = 10; y < 50; ++y) red += At(c.Image(), x1, y) == 0x0000FFu;
  EXPECT_GT(red, 10);
  QTest::mouseMove(&w, QPoint(295, y));  // beyond the bar: the value stops at the range
  EXPECT_EQ(c.CrossHair().PosX(), 10);
  QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(295, y));
}

// Horizontal bar: span 268 pixels from x = 16; zones end at 16 + 113 and start at 16 + 155.
TEST_F(ColorScaleWindowTest, PressZonesChooseWhichEndsMove) {
  // The cases lie on both sides of each zone border: 128 and 129 around 16 + 113, 171 and 172
  // around 16 + 155. Resetting the range before each drag keeps the cases independent, and the
  // colour ends must follow the scale ends every time.
  c.SetMouseAction(maZoomPanColors);
  int zoomPans = 0;
  c.OnZoomPan = [&](QObject *) { ++zoomPans; };
  struct TCase {
    int x;
    TZoomPanMode mode;
    bool lowMoves, highMoves;
  };
  for (const TCase t :
       {TCase{40, zpmColZoomLeft, true, false}, TCase{128, zpmColZoomLeft, true, false},
        TCase{129, zpmPan, true, true}, TCase{150, zpmPan, true, true},
        TCase{171, zpmPan, true, true}, TCase{172, zpmColZoomRight, false, true},
        TCase{260, zpmColZoomRight, false, true}}) {
    c.SetScaleRange(-10, 10);
    Drag(QPoint(t.x, 30), QPoint(t.x + 27, 30));
    EXPECT_EQ(c.ZoomPanMode(), t.mode) << t.x;
    EXPECT_EQ(c.ScaleRangeLow() != -10, t.lowMoves) << t.x;
    EXPECT_EQ(c.ScaleRangeHigh() != 10, t.highMoves) << t.x;
    EXPECT_EQ(c.ColorLow(), c.ScaleRangeLow());
    EXPECT_EQ(c.ColorHigh(), c.ScaleRangeHigh());
  }
  // Each of the seven drags reports once; setting the range from code does not count.
  EXPECT_EQ(zoomPans, 7);
  c.SetScaleRange(-10, 10);
  // The content follows the mouse: 20 * 134 / 268 = 10, and a drag to the right lowers both ends.
  Drag(QPoint(150, 30), QPoint(150 + 134, 30));  // half the span: the range moves by 10
  EXPECT_NEAR(c.ScaleRangeLow(), -20, 1e-9);
  EXPECT_NEAR(c.ScaleRangeHigh(), 0, 1e-9);
}

TEST_F(ColorScaleWindowTest, VerticalZonesRunFromTheTop) {
  c.SetOrientation(csoVertical);
  // The model takes its size from the window, so the pending resize has to be processed before
  // pixels are used.
  w.resize(80, 300);
  QApplication::processEvents();
  c.SetMouseAction(maZoomPanColors);
  c.SetScaleRange(-10, 10);
  Drag(QPoint(40, 20), QPoint(40, 40));  // top zone: the high end
  EXPECT_EQ(c.ZoomPanMode(), zpmColZoomRight);
  EXPECT_EQ(c.ScaleRangeLow(), -10);
  EXPECT_GT(c.ScaleRangeHigh(), 10);
  c.SetScaleRange(-10, 10);
  // Dragging away from the outer edge widens the range: upwards from the bottom zone lowers the
  // low end, just as downwards from the top zone raised the high one.
  Drag(QPoint(40, 260), QPoint(40, 240));
  EXPECT_EQ(c.ZoomPanMode(), zpmColZoomLeft);
  EXPECT_LT(c.ScaleRangeLow(), -10);
  EXPECT_EQ(c.ScaleRangeHigh(), 10);
}

TEST_F(ColorScaleWindowTest, MouseMovesReportTheValueAndWhetherOverTheBar) {
  std::vector<std::pair<bool, double>> seen;
  c.OnMouseMoveInScale = [&](QObject *, bool in, TShiftState, double v) {
    seen.push_back({in, v});
  };
  QTest::mouseMove(&w, QPoint(c.ValueToPixel(0), 30));
  // This point is left of the bar, which starts at 16, and below its last row 52. The handler is
  // still called, with the flag false.
  QTest::mouseMove(&w, QPoint(5, 70));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].first);
  EXPECT_NEAR(seen[0].second, 0, 0.05);
  EXPECT_FALSE(seen[1].first);
}

TEST(ColorScaleScreenshotTest, BothOrientations) {
  TColorScale h;
  h.SetFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  h.SetBounds(0, 0, 360, 80);
  h.SetMarginTop(26);
  h.SetCaption(QStringLiteral("height [m]"));
  h.SetCaptionPosY(4);
  h.SetScaleRange(0, 2500);
  h.CrossHair().SetPos(1200, 1200);
  h.Image().save((VareloTestOutput() + QStringLiteral("/colorscale_horizontal.png")));
  TColorScale v;
  v.SetFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  v.SetOrientation(csoVertical);
  // The size comes before the margins, because margins are limited by the size at the time they
  // are set.
  v.SetBounds(0, 0, 90, 320);
  v.SetMarginTop(30);
  v.SetMarginRight(50);
  v.SetCaption(QStringLiteral("mV"));
  v.SetScaleRange(-5, 5);
  // Colours from -3 to 4 on a scale from -5 to 5 leave a strip at both ends for the extended
  // colours to fill.
  v.SetColorLow(-3);
  v.SetColorHigh(4);
  v.SetExtendColors(true);
  v.CrossHair().SetMode(chOff);
  v.Image().save((VareloTestOutput() + QStringLiteral("/colorscale_vertical.png")));
  EXPECT_EQ(v.Image().size(), QSize(90, 320));
}

}  // namespace
