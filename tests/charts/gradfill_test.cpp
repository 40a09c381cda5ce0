// Gradient fill: step arithmetic, band edges, flipped colours, the nine patterns with one colour
// step, hatch and frame, the window, and a screenshot of all nine patterns.
#include "charts/gradfill.h"
#include "charts/gradfillcontrol.h"
#include "foundation/colors.h"
#include "tests/common/testpaths.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Compares single pixels of drawn gradients with colours computed by GradStepColor, so arithmetic
// and painting are checked against each other. Draw paints a model onto a white image, and At
// reads a pixel back as a TColor, which has red in its lowest byte. The later tests add the hatch,
// the frame and the window around the same model, and the last one writes a picture to look at.
constexpr TColor Red = 0x0000FF, Blue = 0xFF0000, Green = 0x008000;

TColor At(const QImage &img, int x, int y) {
  return QColorToTColor(img.pixelColor(x, y));
}

QImage Draw(const TGradFill &g, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  g.DrawGradient(img);
  return img;
}

TEST(GradFillTest, MulDivRoundsHalvesAwayAndGivesMinusOneForZero) {
  struct TCase {
    int a, b, c, result;
  };
  // Worked out: 121 / 16 = 7.56 gives 8, 7.5 gives 8, -7.5 gives -8, two negative signs cancel,
  // and 70 / 3 = 23.3 gives 23.
  for (const TCase t : {TCase{1, 121, 16, 8}, TCase{5, 3, 2, 8}, TCase{-5, 3, 2, -8},
                        TCase{5, -3, -2, 8}, TCase{7, 10, 3, 23}, TCase{1, 2, 0, -1}})
    EXPECT_EQ(GradMulDiv(t.a, t.b, t.c), t.result) << t.a << " " << t.b << " " << t.c;
  // Half of the way, channel by channel: red 0x80 + 63.5 rounds to 0xC0, green 127.5 rounds to
  // 0x80, and blue stays 0.
  EXPECT_EQ(GradStepColor(0x000080, 0x00FFFF, 8, 16), 0x0080C0u);
  // Zero steps give the first colour, not one built from the -1 of a division by zero.
  EXPECT_EQ(GradStepColor(Red, Blue, 3, 0), Red);
}

TEST(GradFillTest, NrColorsStaysWithinOneTo255) {
  TGradFill g;
  g.SetNrColors(0);
  // Values outside the range are moved to the nearest limit, not ignored.
  EXPECT_EQ(g.NrColors(), 1);
  g.SetNrColors(1000);
  EXPECT_EQ(g.NrColors(), 255);
}

TEST(GradFillTest, HorizontalBandsOfSixteenSteps) {
  TGradFill g;
  const QImage img = Draw(g, 121, 121);
  const TColor first = GradStepColor(0x000080, 0x00FFFF, 0, 16);
  EXPECT_EQ(At(img, 60, 0), first);
  EXPECT_EQ(At(img, 60, 7), first);
  // Band i starts at row i * 121 / 16, rounded: band 1 at 7.56, so row 8, and band 15 at 113.4, so
  // row 113. Rows 7 and 112 are therefore the last of their bands.
  EXPECT_EQ(At(img, 60, 8), GradStepColor(0x000080, 0x00FFFF, 1, 16));
  EXPECT_EQ(At(img, 0, 112), GradStepColor(0x000080, 0x00FFFF, 14, 16));
  EXPECT_EQ(At(img, 120, 113), GradStepColor(0x000080, 0x00FFFF, 15, 16));
}

TEST(GradFillTest, FlippingExchangesTheColoursAndKeepsThePair) {
  TGradFill g;
  g.SetColorFirst(Red);
  g.SetColorLast(Blue);
  g.SetColorFlipped(true);
  EXPECT_EQ(g.ColorFirst(), Blue);
  EXPECT_EQ(g.ColorLast(), Red);
  // While flipped, the setter writes to the exchanged pair: Green lands in the place that is the
  // last colour once the flip is undone.
  g.SetColorFirst(Green);
  EXPECT_EQ(g.ColorFirst(), Green);
  EXPECT_EQ(g.ColorLast(), Red);
  g.SetColorFlipped(false);
  EXPECT_EQ(g.ColorFirst(), Red);
  EXPECT_EQ(g.ColorLast(), Green);
  g.SetNrColors(2);
  EXPECT_EQ(At(Draw(g, 10, 10), 5, 0), Red);
}

// One colour step (and a grid too low for its lines) paints the first colour, not a wrapped one.
TEST(GradFillTest, OneColourStepFillsWithTheFirstColour) {
  for (TGradType t : {gtHoriz, gtVert, gtMidBandHoriz, gtMidBandVert, gtEllipticFull, gtEllipticFit,
                      gtRadial, gtRect}) {
    TGradFill g;
    g.SetColorFirst(Red);
    g.SetColorLast(Blue);
    g.SetFillType(t);
    g.SetNrColors(1);
    const QImage img = Draw(g, 40, 30);
    for (QPoint p : {QPoint(0, 0), QPoint(20, 15), QPoint(39, 29), QPoint(39, 0)})
      EXPECT_EQ(At(img, p.x(), p.y()), Red) << t << " at " << p.x() << "," << p.y();
  }
  TGradFill g;
  g.SetColorFirst(Red);
  g.SetColorLast(Blue);
  g.SetFillType(gtDiagGrid);
  // The diagonal grid is tested apart from the loop because it shows both colours even in an image
  // three rows high.
  const QImage low = Draw(g, 20, 3);
  EXPECT_EQ(At(low, 3, 0), Red);
  EXPECT_EQ(At(low, 3, 2), Blue);
}

TEST(GradFillTest, PatternCentresAndEdges) {
  TGradFill g;
  g.SetColorFirst(Red);
  g.SetColorLast(Blue);
  // The last of 16 steps has index 15, so it stops one sixteenth short of Blue. Cases that expect
  // Blue itself are places painted with the unmixed last colour.
  const TColor last = GradStepColor(Red, Blue, 15, 16);
  struct TCase {
    TGradType type;
    QPoint at;
    TColor color;
  };
  for (const TCase c : {TCase{gtEllipticFull, {60, 60}, Red}, TCase{gtEllipticFull, {0, 0}, last},
                        TCase{gtEllipticFit, {60, 60}, Red}, TCase{gtEllipticFit, {0, 0}, Blue},
                        TCase{gtRect, {60, 60}, Red}, TCase{gtRect, {0, 0}, last},
                        TCase{gtRadial, {60, 110}, Red}, TCase{gtRadial, {60, 5}, last},
                        TCase{gtMidBandHoriz, {5, 0}, Red}, TCase{gtMidBandHoriz, {5, 120}, Red},
                        TCase{gtMidBandHoriz, {5, 64}, Blue}, TCase{gtVert, {0, 60}, Red},
                        TCase{gtDiagGrid, {1, 1}, Red}, TCase{gtDiagGrid, {1, 119}, Blue}}) {
    g.SetFillType(c.type);
    EXPECT_EQ(At(Draw(g, 121, 121), c.at.x(), c.at.y()), c.color) << c.type;
  }
}

TEST(GradFillTest, HatchCoversEverySecondLineAndTheFrameTheControl) {
  TGradFill g;
  // Both gradient colours are white, so a blue pixel can come only from the hatch.
  g.SetColorFirst(0xFFFFFF);
  g.SetColorLast(0xFFFFFF);
  g.SetGridMode(gmBoth);
  g.SetGridColor(Blue);
  g.SetFrameStyle(fsSimple);
  g.SetSize(30, 20);
  const QImage img = Draw(g, 40, 40);
  EXPECT_EQ(At(img, 4, 7), Blue);  // a hatch column
  EXPECT_EQ(At(img, 5, 6), Blue);  // a hatch row
  EXPECT_EQ(At(img, 5, 7), 0xFFFFFFu);
  // Column 29 and row 19 are both odd, so the hatch leaves this pixel alone and black can come
  // only from the frame. The frame follows the size 30 by 20, not the image of 40 by 40.
  EXPECT_EQ(At(img, 29, 19), 0u);  // frame corner of the control's size
  EXPECT_EQ(At(img, 35, 35), 0xFFFFFFu);
}

TEST(GradFillTest, WindowShowsThePictureAndReportsEachPaint) {
  TGradFillControl w;
  int paints = 0;
  w.Model().OnPaint = [&](QObject *) { ++paints; };
  w.Model().SetColorFirst(Red);
  w.resize(50, 40);
  const QImage shown = w.grab().toImage();
  EXPECT_EQ(w.Model().Width(), 50);
  EXPECT_EQ(At(shown, 25, 1), Red);
  EXPECT_GE(paints, 1);
}

TEST(GradFillTest, ScreenshotOfTheNinePatterns) {
  QImage sheet(3 * 130, 3 * 130, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  // Relies on the nine patterns having the values 0 to 8; t % 3 gives the column and t / 3 the row
  // of the sheet.
  for (int t = 0; t < 9; ++t) {
    TGradFill g;
    g.SetFillType(TGradType(t));
    g.SetFrameStyle(fsLowered);
    g.SetGridMode(t == 8 ? gmHoriz : gmNone);
    QImage img(121, 121, QImage::Format_RGB32);
    g.DrawGradient(img);
    p.drawImage(4 + 130 * (t % 3), 4 + 130 * (t / 3), img);
  }
  // The painter has to finish with the sheet before it is saved.
  p.end();
  sheet.save((VareloTestOutput() + QStringLiteral("/gradfill_patterns.png")));
}

}  // namespace
