// Axis scale painting on offscreen images: axis positions, tick lengths, label placement,
// caption, event order, and the stand-alone scale window.
#include "charts/scale.h"
#include "charts/scalecontrol.h"
#include "tests/common/testpaths.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Paints scales into images and reads the pixels back. The fixture lends the scale a painter on a
// white image, while the opaque case reads the scale's own image; DarkBox then finds the ink in a
// region chosen to leave out the axis and its ticks. Other tests count or order the paint events.
// The last two work on a real TScaleControl, where showing the window lifts the suppression that a
// new scale starts with.
bool Dark(const QImage &img, int x, int y) {
  return qGray(img.pixel(x, y)) < 128;
}

// Bounding box of the dark pixels inside r.
QRect DarkBox(const QImage &img, const QRect &r) {
  // Starts null, so uniting it with the first dark pixel gives just that pixel; without any dark
  // pixel it stays invalid, which callers check before using its edges.
  QRect box;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Dark(img, x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

struct ScalePaintTest : ::testing::Test {
  TScale s;
  // Paints the scale transparently onto a white image of the given size at (ox, 0).
  QImage PaintOnWhite(int width, int ox = 0) {
    s.SetTransparent(true);
    QImage img(width, 400, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    s.UseForeignCanvas(&p, ox, 0);
    s.ForcePaint();
    // The painter ends with this function, so the scale must let go of it first.
    s.UseForeignCanvas(nullptr, 0, 0);
    return img;
  }
  // Transparent scales paint at once only as helpers of a host; a scale of its own waits for its
  // window.
  void SetUp() override {
    s.SetFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    s.SetIsHelperComponent(true);
  }
};

TEST_F(ScalePaintTest, TransparentRightScaleOnAForeignCanvas) {
  s.SetScaleType(sctYR);
  const QImage img = PaintOnWhite(600, 100);
  // The axis line stands at 400 - 1 - 20 = 379 in the scale, and the offset of 100 moves it to
  // 479.
  for (int y = 20; y < 379; ++y) ASSERT_TRUE(Dark(img, 479, y)) << y;
  EXPECT_FALSE(Dark(img, 479, 380));
  const int top = s.ConvertToPixelCoords(100);  // a labelled tick
  for (int x = 474; x <= 479; ++x) EXPECT_TRUE(Dark(img, x, top)) << x;
  EXPECT_FALSE(Dark(img, 473, top));
  // The region covers x = 100 to 471 and so ends short of the long ticks, which begin at 474.
  const QRect labels = DarkBox(img, QRect(100, 0, 372, 400));
  ASSERT_TRUE(labels.isValid());
  EXPECT_LE(labels.right(), 470);
}

TEST_F(ScalePaintTest, OpaqueBottomScaleInItsOwnImage) {
  s.SetBounds(0, 0, 400, 60);
  s.SetColorBackGnd(0xFFFFFF);
  s.SetFrameStyle(fsNone);
  s.ForcePaint();
  const QImage &img = s.Image();
  ASSERT_EQ(img.size(), QSize(400, 60));
  // With a height of 60 the axis lies at y = 60 - 1 - 20 = 39; long ticks reach up to 33 and short
  // ones to 36.
  for (int x = 20; x < 379; ++x) ASSERT_TRUE(Dark(img, x, 39)) << x;
  const int px = s.ConvertToPixelCoords(40);
  for (int y = 33; y <= 39; ++y) EXPECT_TRUE(Dark(img, px, y)) << y;
  EXPECT_FALSE(Dark(img, px, 32));
  const int sx = s.ConvertToPixelCoords(45);  // a short tick
  EXPECT_TRUE(Dark(img, sx, 36));
  EXPECT_FALSE(Dark(img, sx, 35));
  const QRect labels = DarkBox(img, QRect(0, 0, 400, 33));
  ASSERT_TRUE(labels.isValid());
  EXPECT_LT(labels.bottom(), 32);
}

TEST_F(ScalePaintTest, EdgeLabelsArePushedInside) {
  // Blanks all labels but the two at the ends and makes those wide, so that centred on pixels 20
  // and 379 they would run over the edges.
  s.OnBeforeTickLabel = [](QObject *, TScaleType, double v, QString &label) {
    label = (v == 0 || v == 100) ? QStringLiteral("MMMMMMMM") : QString();
  };
  const QImage img = PaintOnWhite(400);
  // Stops at y = 371, above the long ticks that rise from the axis at 379 to 373.
  const QRect labels = DarkBox(img, QRect(0, 0, 400, 372));
  ASSERT_TRUE(labels.isValid());
  EXPECT_GE(labels.left(), 2);
  EXPECT_LE(labels.left(), 5);
  EXPECT_LE(labels.right(), 397);
  EXPECT_GE(labels.right(), 393);
}

TEST_F(ScalePaintTest, CaptionAtTheCentreAnchor) {
  s.SetScaleType(sctYL);
  s.SetLabelType(ftNoFigs);
  s.SetShortTicks(false);
  s.SetMinTicks(0);
  s.SetRange(0, 1);  // ticks only at the ends, away from the caption
  s.SetCaption("mV");
  s.SetCaptionAnchor(uaSclCenter);
  s.SetCaptionAlignment(taLeftJustify);
  const QImage img = PaintOnWhite(400);
  // Begins at x = 22 to leave out the axis line at 20.
  const QRect cap = DarkBox(img, QRect(22, 150, 200, 100));
  ASSERT_TRUE(cap.isValid());
  EXPECT_GE(cap.left(), 24);
  EXPECT_LE(cap.left(), 26);
  EXPECT_GE(cap.top(), 204);
  // Ink starts somewhat below the top of the text line, by an amount that depends on the font, so
  // the ascent serves as the upper limit.
  EXPECT_LE(cap.top(), 204 + QFontMetrics(s.Font()).ascent());
}

// "T<v>" for a tick mark event, "L<v>" for a label event.
QStringList EventOrder(TScale &s) {
  QStringList order;
  s.OnScaleTickDrawn = [&order](QObject *, QPainter &, TScaleType, double v, int, int) {
    order << QStringLiteral("T%1").arg(v);
  };
  s.OnBeforeTickLabel = [&order](QObject *, TScaleType, double v, QString &) {
    order << QStringLiteral("L%1").arg(v);
  };
  s.SetShortTicks(false);
  QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  s.UseForeignCanvas(&p, 0, 0);
  s.ForcePaint();
  // Four events cover the first two labelled ticks, enough to show which comes first.
  return order.mid(0, 4);
}

TEST_F(ScalePaintTest, EventOrderPerOrientation) {
  // The default bottom scale announces a label before its tick mark, which lets a handler still
  // change the text; the left and the logarithmic top scale draw the mark first.
  EXPECT_EQ(EventOrder(s), QStringList({"L0", "T0", "L20", "T20"}));
  s.SetScaleType(sctYL);
  EXPECT_EQ(EventOrder(s), QStringList({"T0", "L0", "T20", "L20"}));
  s.SetRange(1, 1000);
  s.SetLogarithmic(true);
  s.SetScaleType(sctXT);
  EXPECT_EQ(EventOrder(s), QStringList({"T1", "L1", "T10", "L10"}));
}

TEST_F(ScalePaintTest, NothingIsPaintedWhileSuppressedOrHidden) {
  int rendered = 0;
  s.OnAfterScaleRendered = [&rendered](QObject *, QPainter &) { ++rendered; };
  s.SetCaption("x");  // suppressed after creation
  EXPECT_EQ(rendered, 0);
  // Lifting the suppression paints at once, a single time, and includes the caption set before.
  s.SetSuppressPaint(false);
  EXPECT_EQ(rendered, 1);
  s.SetVisible(false);
  // Even a forced paint does nothing on a hidden scale, so the count stays at 1.
  s.ForcePaint();
  EXPECT_EQ(rendered, 1);
}

TEST(ScaleControlTest, WindowPaintsOnceShownAndFollowsItsSize) {
  TScaleControl w;
  w.resize(300, 80);
  EXPECT_TRUE(w.Scale().SuppressPaint());
  w.show();
  EXPECT_FALSE(w.Scale().SuppressPaint());
  EXPECT_EQ(w.Scale().Width(), 300);
  EXPECT_EQ(w.Scale().Image().size(), QSize(300, 80));
  const QImage shot = w.grab().toImage();
  EXPECT_EQ(shot.size(), QSize(300, 80));
  shot.save((VareloTestOutput() + QStringLiteral("/scale_control.png")));
}

TEST(ScaleControlTest, LeftDragPansTheAxis) {
  TScaleControl w;
  w.resize(400, 60);
  w.show();
  w.Scale().SetMouseAction(maPan);
  QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(100, 30));
  QTest::mouseMove(&w, QPoint(118, 30));  // the first counted move anchors the drag
  QTest::mouseMove(&w, QPoint(154, 30));
  QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(154, 30));
  // Only the 36 pixels from 118 to 154 count. Over the 360 pixels between the margins that is a
  // tenth of the range, and as the axis follows the pointer to the right, both bounds drop by 10.
  EXPECT_DOUBLE_EQ(w.Scale().RangeLow(), -10);
  EXPECT_DOUBLE_EQ(w.Scale().RangeHigh(), 90);
  // The double click switches the mouse action from panning to zooming.
  QTest::mouseDClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(100, 30));
  EXPECT_EQ(w.Scale().MouseAction(), maZoom);
}

}  // namespace
