// The meter: geometry, value and range rules, limit watch, conversions, ticks, painting events.
#include "controls/meter.h"
#include "controls/drawing/controlcolors.h"

#include "screenshot.h"

#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>

#include <gtest/gtest.h>

using namespace VclColors;

namespace {

TEST(MeterGeometry, DefaultMeterWithRims) {
  TMeterScale s;
  // A quarter circle has its centre near the bottom edge: 209 - 8 - 10 = 191, and 16 pixels kept
  // free above leave a radius of 175. The full circle below must fit the same 175 as a diameter,
  // hence 87.5.
  ComputeMeterGeometry(s, mlCirc90, 297, 209, 8, 10, 10);
  EXPECT_EQ(s.CenterX, 148);
  EXPECT_EQ(s.CenterY, 191);
  EXPECT_DOUBLE_EQ(s.Radius, 175);
  ComputeMeterGeometry(s, mlCirc360, 297, 209, 8, 10, 10);
  EXPECT_DOUBLE_EQ(s.Radius, (209 - 8 - 10 - 16) / 2.0);
  EXPECT_EQ(s.CenterY, 16 + 88);  // Round(8 + 8 + 87.5), half to even
}

TEST(MeterGeometry, CreatedInCodeKeepsZeroRimGeometry) {
  TMeter m;
  // With rims of 0 only 8 pixels stay free at the bottom and at the top: 209 - 8 = 201 and 201 - 8
  // = 193.
  EXPECT_EQ(m.OriginY(), 201);
  EXPECT_DOUBLE_EQ(m.ScaleRadius(), 193);
}

TEST(Meter, ValueClippedAndOverflowAtThreshold) {
  TMeter m;
  m.SetMeterMaxValue(100);
  int over = 0, normal = 0, under = 0;
  m.OnOverFlow = [&](QObject *) { ++over; };
  m.OnNormalRange = [&](QObject *) { ++normal; };
  m.OnUnderFlow = [&](QObject *) { ++under; };
  // The value is cut to 100, and standing exactly at the upper limit already counts as overflow.
  // The same holds for underflow at 0 below.
  m.SetValue(150);
  EXPECT_EQ(m.Value(), 100);
  EXPECT_TRUE(m.Overflow());
  EXPECT_EQ(over, 1);
  // Coming back into the range has its own event, which must fire once.
  m.SetValue(0.5);
  EXPECT_FALSE(m.Overflow());
  EXPECT_EQ(normal, 1);
  m.SetValue(0);
  EXPECT_TRUE(m.Underflow());
  EXPECT_EQ(under, 1);
}

TEST(Meter, RangeRules) {
  TMeter m;
  m.SetMeterMaxValue(100);
  m.SetValue(50);
  // A maximum below the minimum pushes the minimum to one less than itself, -5 - 1 = -6, and the
  // value 50 is then clipped into the new range.
  m.SetMeterMaxValue(-5);
  EXPECT_EQ(m.MeterMinValue(), -6);
  EXPECT_EQ(m.MeterMaxValue(), -5);
  EXPECT_EQ(m.Value(), -5);

  TMeter lg;
  lg.SetMeterMinValue(1);
  lg.SetMeterMaxValue(1000);
  lg.SetLogarithmic(true);
  ASSERT_TRUE(lg.Logarithmic());
  // A logarithmic scale cannot start at 0, so the old minimum stays.
  lg.SetMeterMinValue(0);
  EXPECT_EQ(lg.MeterMinValue(), 1);
  // Subtracting 1, as on a linear scale, would give a negative minimum here. The logarithmic scale
  // takes a tenth of the new maximum instead: 0.5 / 10 = 0.05.
  lg.SetMeterMaxValue(0.5);
  EXPECT_DOUBLE_EQ(lg.MeterMinValue(), 0.05);

  TMeter zero;  // 0..1: a logarithmic scale needs both limits above 0
  zero.SetLogarithmic(true);
  EXPECT_FALSE(zero.Logarithmic());
  zero.SetMeterNrTicks(50);
  EXPECT_EQ(zero.MeterNrTicks(), 21);
  zero.SetMeterDecPlaces(-1);
  EXPECT_EQ(zero.MeterDecPlaces(), 0);
}

TEST(Meter, PixelValueConversions) {
  TMeter m;
  m.SetMeterMaxValue(100);
  double v = -1;
  // A point straight above the centre reads as the middle of the range, here 50 of 0 to 100.
  EXPECT_TRUE(m.ConvertPixelToValue(m.OriginX(), m.OriginY() - 50, v));
  EXPECT_DOUBLE_EQ(v, 50);
  for (TMeterLayout layout : {mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300}) {
    m.SetMeterLayout(layout);
    // Straight below the centre lies the gap these layouts leave open, so the conversion fails and
    // sets the value to 0. Only the full circle in this test has a scale there.
    EXPECT_FALSE(m.ConvertPixelToValue(m.OriginX(), m.OriginY() + 50, v)) << layout;
    EXPECT_EQ(v, 0);
  }
  m.SetMeterLayout(mlCirc360);
  EXPECT_TRUE(m.ConvertPixelToValue(m.OriginX(), m.OriginY() + 50, v));
  m.SetMeterLayout(mlCirc180);
  // The half circle runs from 90 to 270 degrees, which puts the middle value at 180, straight up.
  EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(0), 90);
  EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(100), 270);
  int x = 0, y = 0;
  // The second 100 places the point on the full scale radius. The highest value of a half circle
  // lies level with the centre, to its right.
  m.ConvertToPixelCoords(100, 100, x, y);
  EXPECT_EQ(y, m.OriginY());
  EXPECT_EQ(x, m.OriginX() + int(m.ScaleRadius()));
}

TEST(Meter, LinearTicks) {
  TMeter m;
  m.SetMeterMaxValue(100);
  std::vector<std::pair<double, bool>> longs;
  std::vector<double> shorts;
  m.ScaleTicks(longs, shorts);
  ASSERT_EQ(longs.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(longs[i].first, 20 * i, 1e-9);
  // Steps of 5 from 0 to 100 give 21 positions; the 6 long ticks take their share and 15 remain.
  ASSERT_EQ(shorts.size(), 15u);  // every 5, without the long ticks
  EXPECT_NEAR(shorts.front(), 5, 1e-9);
}

TEST(Meter, LogarithmicTicksLabelOneTwoFive) {
  TMeter m;
  m.SetMeterMinValue(1);
  m.SetMeterMaxValue(1000);
  m.SetLogarithmic(true);
  std::vector<std::pair<double, bool>> longs;
  std::vector<double> shorts;
  m.ScaleTicks(longs, shorts);
  // Three decades with nine ticks each make 27, and the closing 1000 is the 28th. The bool of each
  // pair tells whether the tick is labelled.
  ASSERT_EQ(longs.size(), 28u);
  EXPECT_NEAR(longs.back().first, 1000, 1e-9);
  std::vector<double> labels;
  for (const auto &[v, l] : longs)
    if (l) labels.push_back(v);
  const std::vector<double> expected = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  ASSERT_EQ(labels.size(), expected.size());
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_NEAR(labels[i], expected[i], 1e-9);
}

TEST(Meter, PaintingEvents) {
  TMeter m;
  m.SetMeterMaxValue(100);
  int labels = 0;
  m.OnBeforeDrawScaleLabel = [&](QObject *, QPainter &, QString &t, int, int) {
    ++labels;
    t.clear();
  };
  bool rendered = false;
  m.OnMeterRendered = [&](QObject *, QPainter &) { rendered = true; };
  // Setting drawn tells the meter that the needle is taken care of, so it paints none.
  m.OnBeforeDrawNeedle = [](QObject *, QPainter &, bool &drawn) { drawn = true; };
  // At 50 the needle would point straight up, through the pixel checked at the end.
  m.SetValue(50);
  const QImage img = m.RenderImage(1);
  EXPECT_EQ(labels, 6);
  EXPECT_TRUE(rendered);
  // No needle: straight above the centre only the background shows.
  EXPECT_EQ(img.pixel(m.OriginX(), m.OriginY() - 100) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Meter, TooSmallDrawsNothing) {
  TMeter m;
  m.resize(20, 20);
  // Qt holds back the resize event of a hidden widget until it is shown, so the test delivers it
  // by hand.
  QResizeEvent e(QSize(20, 20), QSize(297, 209));
  QCoreApplication::sendEvent(&m, &e);
  EXPECT_LE(m.ScaleRadius(), 0);
  const QImage img = m.RenderImage(1);
  EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);  // not even the frame
}

TEST(Meter, Screenshots) {
  TMeter m;
  m.SetMeterMaxValue(100);
  m.SetCaption("%");
  m.SetScaleBkVisible(true);
  m.SetScaleBkWidth(20);
  m.SetThresholdLow(20);
  m.SetThresholdHigh(80);
  m.SetValue(64);
  m.NeedleLayout().SetThickness(4);
  m.NeedleLayout().SetShadowDx(2);
  m.NeedleLayout().SetShadowDy(2);
  SaveScreenshots(m, "meter-90");
  TMeter r;
  r.resize(220, 220);
  QResizeEvent e(QSize(220, 220), QSize(297, 209));
  r.SetMeterLayout(mlCirc300);
  QCoreApplication::sendEvent(&r, &e);
  // The limits come before the logarithmic switch, which is refused while the minimum is still 0.
  r.SetMeterMinValue(1);
  r.SetMeterMaxValue(1000);
  r.SetLogarithmic(true);
  r.SetValue(30);
  r.NeedleLayoutSec().SetVisible(true);
  r.SetValueSec(300);
  SaveScreenshots(r, "meter-log300");
}

}  // namespace
