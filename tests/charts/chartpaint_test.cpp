// The chart's picture offscreen: item kinds by their pixels, marks outside the range, duplicate
// marks, label and annotation order, the picture cache, background, shadow, printing and the
// screenshots of typical charts.
#include "charts/chartreplay.h"
#include "charts/deridi.h"
#include "foundation/chartprims.h"
#include "foundation/colors.h"
#include "tests/common/testpaths.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A TColor holds blue in the high byte and red in the low one, the reverse of a QRgb.
constexpr TColor Blue = 0xFF0000, Red = 0x0000FF, Green = 0x00A000, White = 0xFFFFFF;

QString OutPath(const char *name) {
  return (VareloTestOutput() + QStringLiteral("/")) + QLatin1String(name);
}

// Converts to TColor, so pixels can be compared directly with the constants above and with the
// chart's colour properties.
TColor At(const QImage &img, int x, int y) {
  return QColorToTColor(img.pixelColor(x, y));
}

// The mask drops the alpha byte, so images of formats with and without alpha are counted alike.
int NonWhite(const QImage &img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return n;
}

// 320 x 260 control, plot of 251 x 201 pixels, ranges 0..10 on layer 1.
struct ChartPaintTest : ::testing::Test {
  ChartPaintTest() {
    chart.SetBounds(0, 0, 320, 260);
    chart.SetRange(1, 0, 0, 10, 10);
  }
  // R2M yields pixels of the whole control, while the plot picture starts at the plot's corner, so
  // the margins are taken off. Tests that look into a picture of the whole control add them again.
  QPoint Plot(double x, double y) {
    int px, py;
    chart.R2M(1, x, y, px, py);
    return {px - chart.MarginLeft(), py - chart.MarginTop()};
  }
  // Renders before handing out the picture, so items added since the last call are in it.
  const QImage &Shown() {
    chart.ShowGraf();
    return chart.PlotAreaImage();
  }
  TDEridi chart;
};

// Integer arguments are pixels, floating-point ones world coordinates. Both corners belong to the
// rectangle: 10 to 20 covers 11 pixels, with the outline at 10 and 20 in the data colour and the
// fill between them. Equal corners still give one pixel, the one at (40, 40).
TEST_F(ChartPaintTest, PixelRectangleIncludesItsLastPixel) {
  chart.SetDataColor(Blue);
  chart.SetFillColor(Red);
  chart.Rectangle(10, 10, 20, 20);
  chart.Rectangle(40, 40, 40, 40);
  const QImage &img = Shown();
  EXPECT_EQ(At(img, 10, 10), Blue);
  EXPECT_EQ(At(img, 20, 20), Blue);
  EXPECT_EQ(At(img, 15, 15), Red);
  EXPECT_EQ(At(img, 21, 21), White);
  EXPECT_EQ(At(img, 40, 40), Blue);
  EXPECT_EQ(At(img, 41, 40), White);
}

TEST_F(ChartPaintTest, MarkOutsideTheRangeIsSkippedALineToItIsNot) {
  // The count for the chart without items is the baseline, so whatever else the plot picture shows
  // does not matter.
  const int empty = NonWhite(Shown());
  // 10.2 lies just beyond the range's end at 10, so the mark is left out whole, even though part
  // of its symbol could reach into the plot.
  chart.MarkAt(10.2, 5.0, 9);
  EXPECT_EQ(NonWhite(Shown()), empty);
  chart.ClearGraf();
  chart.SetDataColor(Red);
  chart.MoveTo(5.0, 5.0);
  chart.DrawTo(10.2, 5.0);
  // The line's end at 10.2 is outside, but the part up to the edge must be there; 9.9 is checked
  // because it is the last stretch before the cut.
  const QPoint p = Plot(9.9, 5);
  EXPECT_EQ(At(Shown(), p.x(), p.y()), Red);
}

// Repeated marks are copied from a picture of the first: every symbol must look as drawn.
TEST_F(ChartPaintTest, CopiedMarksMatchTheSymbols) {
  chart.SetDataColor(Blue);
  chart.SetFillColor(Red);
  // Lays out 52 kinds, 13 to a row and 18 pixels apart, each kind twice in succession. Kind 14,
  // for instance, goes to column 1 of row 1: first at (28, 28), then again at (28, 118). The
  // comparison below looks at the second one, since that is the repeated mark.
  for (int k = 0; k <= 51; ++k) {
    chart.MarkAt(10 + (k % 13) * 18, 10 + (k / 13) * 18, uint8_t(k));
    chart.MarkAt(10 + (k % 13) * 18, 100 + (k / 13) * 18, uint8_t(k));
  }
  const QImage &img = Shown();
  // The reference is painted straight with DrawChartElement in the same colours and at the places
  // of the repeated marks.
  QImage direct(img.size(), QImage::Format_ARGB32_Premultiplied);
  direct.fill(Qt::white);
  QPainter p(&direct);
  // A pen of width 0 is cosmetic in Qt: one pixel wide under any transformation.
  p.setPen(QPen(TColorToQColor(Blue), 0));
  p.setBrush(TColorToQColor(Red));
  for (int k = 0; k <= 51; ++k)
    DrawChartElement(p, uint8_t(k), 10 + (k % 13) * 18, 100 + (k / 13) * 18);
  p.end();
  for (int k = 0; k <= 51; ++k) {
    // The box reaches 8 pixels to each side of the mark's centre. With centres 18 apart,
    // neighbouring boxes of 17 pixels do not overlap, so a failure points to one kind.
    const QRect r(10 + (k % 13) * 18 - 8, 100 + (k / 13) * 18 - 8, 17, 17);
    EXPECT_EQ(img.copy(r), direct.copy(r)) << "kind " << k;
  }
}

// Thousands of marks on few pixels in two looks, with spikes on one pixel column over them, are
// stamped together: the picture is the one a painter that draws mark by mark makes (a clip of two
// rectangles takes that path).
TEST_F(ChartPaintTest, MarksAndLinesDrawnTogetherLookAsOneByOne) {
  // The moduli 97 and 89 spread the marks over x from 0 to 9.6 and y from 0 to about 9.8, all
  // inside the range. With 20000 marks on 97 * 89 = 8633 places, many fall on each other, so the
  // order of drawing shows in the colours.
  for (int i = 0; i < 20000; ++i) {
    chart.SetDataColor(i % 5 == 0 ? Red : Blue);
    chart.MarkAt(double(i % 97) / 10, double(i % 89) / 9, uint8_t(i % 7 == 0 ? 26 : 7));
  }
  chart.SetDataColor(Green);
  // At 25 pixels per unit the 2000 lines span 0.02 units, about half a pixel. Their heights
  // alternate between 1, 2 and 3, so the longest decides how far up the column is green.
  for (int i = 0; i < 2000; ++i) chart.Line(5 + i * 1e-5, 0.0, 5 + i * 1e-5, double(1 + i % 3));
  // Neither image is filled first, so the comparison relies on RenderChart painting the whole
  // control.
  QImage together(320, 260, QImage::Format_RGB32), single(320, 260, QImage::Format_RGB32);
  for (QImage *img : {&together, &single}) {
    QPainter p(img);
    // The two parts cover rows 0 to 99 and 100 to 259, the full height, so the clip cuts nothing
    // off and the pictures may be compared whole.
    if (img == &single) p.setClipRegion(QRegion(0, 0, 320, 100) + QRegion(0, 100, 320, 160));
    chart.RenderChart(p, false);
  }
  EXPECT_EQ(together, single);
}

TEST(ChartCaptionTest, LongCaptionIsCutToItsRoom) {
  const QFontMetrics fm(QApplication::font());
  const QString cap(40, QChar('W'));
  // A third of the width of 40 letters leaves room for about 13 of them, which forces a cut.
  const int room = fm.horizontalAdvance(cap) / 3;
  const QString cut = TrimCaption(cap, fm, room);
  EXPECT_TRUE(cut.endsWith("..."));
  // The cut caption with its dots may exceed the room by up to the width of one letter.
  EXPECT_LE(fm.horizontalAdvance(cut), room + fm.horizontalAdvance("W"));
  EXPECT_EQ(TrimCaption("short", fm, 1000), "short");
}

TEST_F(ChartPaintTest, MultiLineTextGetsOneBackgroundBox) {
  chart.SetTextBkStyle(tbSolid);
  chart.SetFillColor(Green);
  chart.SetTextAlignment(taLeftJustify);
  chart.Text(60, 100, 9, QStringLiteral("one\ntwo\nthree"));
  // The image is there to carry a painter: the text is measured with the chart's font at size 9,
  // as it is drawn, so the expected box follows the font of the machine.
  QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&probe);
  p.setFont(chart.TextFont());
  SetCanvasFontSize(p, 9);
  int wmax, total, lh;
  EXPECT_EQ(MeasureText(QStringLiteral("one\ntwo\nthree"), p, wmax, total, lh), 3);
  p.end();
  const QImage &img = Shown();
  // The given y is the middle of the first line, so the text starts half a line above 100. With a
  // line height of 14, top is 93 and the green box must cover rows 91 to 136: 2 pixels above the
  // text and 2 rows below the three lines, with row 137 white. At the left it starts 4 pixels
  // before the text.
  const int top = 100 - lh / 2;
  EXPECT_EQ(At(img, 60 - 4, top - 2), Green);
  EXPECT_EQ(At(img, 60 - 5, top), White);
  EXPECT_EQ(At(img, 60 + wmax + 3, top + 3 * lh + 1), Green);
  EXPECT_EQ(At(img, 60 + wmax + 3, top + 3 * lh + 2), White);
}

// A second mark dx pixels to the right of the first, its kind, and whether it must show up in the
// picture.
struct DupCase {
  const char *name;
  int dx;
  uint8_t secondKind;
  bool drawn;
};
class DuplicateMarkTest : public ::testing::TestWithParam<DupCase> {};

TEST_P(DuplicateMarkTest, SkipsTheSameTypeNearby) {
  // The picture with the second mark is compared with the one without it: any difference means the
  // mark was drawn. The chart ends with the lambda, so the picture is handed out as a copy.
  auto picture = [](bool second) {
    TDEridi c;
    c.SetBounds(0, 0, 320, 260);
    c.SetAvoidDuplicateMarks(true);
    // The distance is inclusive: a mark of the same kind 2 pixels away is dropped, one 3 pixels
    // away is drawn. Another kind is drawn even on the same pixel.
    c.SetMinDupMarkDist(2);
    c.MarkAt(60, 60, 2);
    if (second) c.MarkAt(60 + GetParam().dx, 60, GetParam().secondKind);
    c.ShowGraf();
    return c.PlotAreaImage().copy();
  };
  EXPECT_EQ(picture(true) != picture(false), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateMarkTest,
                         ::testing::Values(DupCase{"SameTypeTwoPixels", 2, 2, false},
                                           DupCase{"SameTypeThreePixels", 3, 2, true},
                                           DupCase{"OtherTypeSamePixel", 0, 9, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChartPaintTest, LabelOneIsDrawnOverLabelTwo) {
  // Both labels get the same place and text, so the colour of the box tells which one lies on top.
  // Label 1 is set first, which shows that the number decides and not the order of setting.
  for (int n : {1, 2}) {
    chart.SetTextLabel(n, 150, 120, 0, "MM", 0);
    TCustomTextLabel &l = chart.TextLabel(n);
    // Without attachment to the data the position is in pixels of the control. The checks below
    // take off the margins of 50 and 20 and look 2 pixels left of the position, where there is box
    // but no letter.
    l.SetAttachToData(tlamNone);
    l.SetAlignment(taLeftJustify);
    l.SetMode(tlBox);
    l.SetColorBkg(n == 1 ? Red : Green);
  }
  const QImage &img = Shown();
  EXPECT_EQ(At(img, 150 - 50 - 2, 120 - 20), Red);
  chart.TextLabel(1).SetVisible(false);
  EXPECT_EQ(At(Shown(), 150 - 50 - 2, 120 - 20), Green);
}

TEST_F(ChartPaintTest, AnnotationsOverOrUnderTheData) {
  chart.SetFillColor(Green);
  chart.Rectangle(2.0, 2.0, 8.0, 8.0);
  // From here on new items go to the annotations; the green rectangle before it is data.
  chart.SetAnnoMode(true);
  chart.SetFillColor(Red);
  chart.Rectangle(3.0, 3.0, 7.0, 7.0);
  const QPoint c = Plot(5, 5);
  EXPECT_EQ(At(Shown(), c.x(), c.y()), Red);
  // Reverses the order of the two lists. The larger green rectangle, 2 to 8, then covers the red
  // one, 3 to 7, completely.
  chart.SetAnnoBelowChart(true);
  EXPECT_EQ(At(Shown(), c.x(), c.y()), Green);
}

TEST_F(ChartPaintTest, BlackAndWhiteCopyDrawsItemsBlack) {
  chart.SetDataColor(Red);
  chart.MoveTo(1.0, 5.0);
  chart.DrawTo(9.0, 5.0);
  // RenderChart paints the control with its margins, so the image has the control's size and the
  // margins are added back to the plot position.
  QImage img(chart.Width(), chart.Height(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  chart.RenderChart(p, true);
  p.end();
  const QPoint c = Plot(5, 5);
  // The line was set to red; the true passed to RenderChart makes it black.
  EXPECT_EQ(At(img, c.x() + chart.MarginLeft(), c.y() + chart.MarginTop()), 0u);
}

TEST_F(ChartPaintTest, GridAtTheTicksAndAtASpacing) {
  chart.SetGridColor(Blue);
  chart.SetGridStyle(gsVertLines);
  // A spacing of 2.5 on the range 0 to 10 puts lines at 2.5, 5 and 7.5; 3.7 lies between two of
  // them.
  chart.SetGridDx(2.5);
  const QImage &img = Shown();
  for (double x : {2.5, 5.0, 7.5}) EXPECT_EQ(At(img, Plot(x, 5).x(), Plot(x, 5).y()), Blue) << x;
  EXPECT_EQ(At(img, Plot(3.7, 5).x(), Plot(3.7, 5).y()), White);
}

// The negative step picks the pattern: -1 draws the decades, -2 adds twice and five times each
// decade, -3 draws all multiples. The lists hold x values that must and must not have a line.
struct LogGridCase {
  const char *name;
  double step;
  std::vector<double> lines, gaps;
};
class LogGridTest : public ::testing::TestWithParam<LogGridCase> {};

TEST_P(LogGridTest, LinesAtDecadesAndTheirMultiples) {
  TDEridi c;
  c.SetBounds(0, 0, 420, 300);
  // The bounds are xLo, yLo, xHi, yHi, here x from 1 to 1000. The low bound is positive before the
  // axis is made logarithmic.
  c.SetRange(1, 1, 0, 1000, 1);
  c.ScalePropsX(1)->SetLogarithmic(true);
  c.SetGridColor(Blue);
  c.SetGridStyle(gsVertLines);
  c.SetGridDx(GetParam().step);
  c.ShowGraf();
  const QImage &img = c.PlotAreaImage();
  auto col = [&](double x) {
    int px, py;
    c.R2M(1, x, 0.5, px, py);
    return At(img, px - c.MarginLeft(), py - c.MarginTop());
  };
  for (double x : GetParam().lines) EXPECT_EQ(col(x), Blue) << x;
  // The gaps stay clear of the lines by several pixels: with over 110 pixels per decade, 25 lies
  // about 11 pixels from 20 and 9 from 30.
  for (double x : GetParam().gaps) EXPECT_EQ(col(x), White) << x;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LogGridTest,
    ::testing::Values(LogGridCase{"Decades", -1, {10, 100}, {2, 5, 20, 300}},
                      LogGridCase{"OneTwoFive", -2, {2, 5, 10, 20, 50, 200, 500}, {3, 30, 300}},
                      LogGridCase{"EveryMultiple", -3, {2, 3, 7, 30, 400}, {1.5, 25, 450}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChartPaintTest, BackgroundAreaBand) {
  TBakGndImg band;
  band.SetAreaMode(bamVStripe);
  // The stripe is given in world coordinates, from 2 to 4, and runs over the full height; x = 3 is
  // inside it, 6 outside.
  band.SetAreaColor(Green);
  band.SetAreaLeft(2);
  band.SetAreaRight(4);
  chart.SetBackGroundImg(band);
  const QImage &img = Shown();
  EXPECT_EQ(At(img, Plot(3, 5).x(), Plot(3, 5).y()), Green);
  EXPECT_EQ(At(img, Plot(6, 5).x(), Plot(6, 5).y()), White);
}

TEST_F(ChartPaintTest, HandlersChangeItemsAndTextsBeforeTheyAreDrawn) {
  chart.SetDataColor(Blue);
  chart.MoveTo(1.0, 5.0);
  chart.DrawTo(9.0, 5.0);
  chart.Text(2.0, 2.0, 9, "abc");
  std::vector<int> seen;
  // The handler receives the item by reference, so the colour it sets is the one drawn: the line
  // was added in blue and appears red.
  chart.OnBeforeRendedEridiItem = [](QObject *, TrcChartItem &it, int, bool anno) {
    if (!anno && it.ItemKind == tkLineto) it.Color = Red;
  };
  chart.OnBeforeRenderText = [&](QObject *, QString &text, int index, bool) {
    seen.push_back(index);
    EXPECT_EQ(text, "abc");
  };
  const QImage &img = Shown();
  EXPECT_EQ(At(img, Plot(5, 5).x(), Plot(5, 5).y()), Red);
  // One call, with the item's index counted from 0: MoveTo is 0, DrawTo 1, the text 2.
  EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(ChartPaintTest, AnExposeBlitsTheCachedPicture) {
  int replays = 0;
  // This event comes with each replay of the items, so the counter tells a fresh rendering from a
  // copy of the cached picture.
  chart.OnBeforeRenderData = [&](QObject *, QPainter &, int, int) { ++replays; };
  chart.show();
  // A window that is not exposed yet is not painted, and the counts below would mean nothing.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  chart.repaint();
  // The window system may ask for more than one paint while showing, so the count so far is the
  // baseline and not a fixed 1.
  const int first = replays;
  EXPECT_GE(first, 1);
  chart.repaint();
  // Setting up and moving a crosshair must not replay the items: it is drawn over the cached
  // picture.
  chart.CrossHairSetup(1, Red, chBoth, psSolid, 1);
  chart.CrossHairSetPos(1, 5, 5);
  chart.repaint();
  EXPECT_EQ(replays, first);
  // The chart colour is part of the cached picture, so this change costs exactly one replay.
  chart.SetChartColor(0xE0E0E0);
  chart.repaint();
  EXPECT_EQ(replays, first + 1);
  const QImage img = chart.ToImage();
  // (2, 5) lies on the crosshair's horizontal line and away from its centre, so red there proves
  // that the crosshair is in the image.
  const QPoint c = Plot(2, 5);
  EXPECT_EQ(At(img, c.x() + chart.MarginLeft(), c.y() + chart.MarginTop()), Red);
}

TEST_F(ChartPaintTest, ShowGrafRendersOnlyThePlotArea) {
  int replays = 0, frames = 0;
  chart.OnBeforeRenderData = [&](QObject *, QPainter &, int, int) { ++replays; };
  // Counts how often the scales are drawn, apart from the replays of the items.
  chart.OnScalesRendered = [&](QObject *, QPainter &, int, int) { ++frames; };
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  chart.repaint();
  const int r0 = replays, f0 = frames;
  chart.SetDataColor(Red);
  chart.MarkAt(5.0, 5.0, 9);
  chart.ShowGraf();
  chart.repaint();
  // ShowGraf replays the items once; the repaint after it adds no replay, and the scales are not
  // drawn again.
  EXPECT_EQ(replays, r0 + 1);
  EXPECT_EQ(frames, f0);
  const QImage img = chart.grab().toImage();
  const QPoint c = Plot(5, 5);
  EXPECT_EQ(At(img, c.x() + chart.MarginLeft(), c.y() + chart.MarginTop()), Red);
}

TEST_F(ChartPaintTest, NoExceptionLeavesThePaint) {
  chart.show();
  chart.SetRange(1, 1, 1, 10, 10);
  chart.ScalePropsX(1)->SetLogarithmic(true);
  // Whether the negative bound is refused with an exception or not is left open here; what counts
  // is that the repaint afterwards does not throw.
  try {
    chart.ScalePropsX(1)->SetRangeLow(-5);
  } catch (const std::exception &) {
  }
  EXPECT_NO_THROW(chart.repaint());
}

TEST_F(ChartPaintTest, BackgroundImageIsReadOncePerName) {
  QTemporaryDir dir;
  const QString file = dir.filePath("bg.png");
  QImage bg(8, 8, QImage::Format_RGB32);
  bg.fill(TColorToQColor(Green));
  ASSERT_TRUE(bg.save(file));
  chart.BackGroundImg().SetIncludePath(true);
  chart.BackGroundImg().SetName(file);
  EXPECT_EQ(At(Shown(), 100, 100), Green);
  // The file now holds red under the same name, but the picture stays green, because the image
  // read first is kept.
  bg.fill(TColorToQColor(Red));
  bg.save(file);
  EXPECT_EQ(At(Shown(), 100, 100), Green);
  // A name that cannot be read leaves the plain chart colour as the background, and the name is
  // emptied during the rendering.
  chart.BackGroundImg().SetName(dir.filePath("missing.png"));
  EXPECT_EQ(At(Shown(), 100, 100), chart.ChartColor());
  EXPECT_TRUE(chart.BackGroundImg().Name().isEmpty());
}

TEST_F(ChartPaintTest, BoxShadowAtTheRightAndBottom) {
  chart.SetShadowWidth(5);
  chart.SetShadowStyle(ssBox);
  chart.SetShadowColor(Blue);
  const QImage img = chart.ToImage();
  // With a shadow width of 5 the last columns and rows belong to the shadow: W - 3 is inside the
  // strip, W - 5 is the black frame line. The strip does not reach the top right corner, where the
  // shadow's background colour shows.
  const int W = chart.Width(), H = chart.Height();
  EXPECT_EQ(At(img, W - 3, H / 2), Blue);
  EXPECT_EQ(At(img, W / 2, H - 3), Blue);
  EXPECT_EQ(At(img, W - 5, H / 2), 0u);
  EXPECT_EQ(At(img, W - 3, 1), chart.ShadowBakColor());
}

TEST_F(ChartPaintTest, PrintsToPdf) {
  chart.MarkAt(5.0, 5.0, 9);
  chart.SetCaption("Printed chart");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString file = OutPath("chart_print.pdf");
  // A file left by an earlier run would pass the size check even if nothing were printed.
  QFile::remove(file);
  printer.setOutputFileName(file);
  chart.PrintIt(printer, 1, false);
  EXPECT_GT(QFileInfo(file).size(), 1000);
}

// --- screenshots of typical charts

void SaveShot(TDEridi &c, const char *name) {
  const QImage img = c.ToImage();
  // Guards against an empty picture; beyond that the saved image is meant for the eye.
  EXPECT_GT(NonWhite(img), 1000);
  img.save(OutPath(name));
}

// 640 x 460 with room for the axis captions.
void Titles(TDEridi &c, const QString &caption, const QString &x, const QString &y) {
  c.SetBounds(0, 0, 640, 460);
  c.SetMarginLeft(60);
  c.SetMarginBottom(50);
  c.SetMarginTop(30);
  c.SetCaption(caption);
  c.ScalePropsX(1)->SetCaption(x);
  c.ScalePropsY(1)->SetCaption(y);
}

TEST(ChartScreenshotTest, ScatterChart) {
  TDEridi c;
  Titles(c, "Wine samples: alcohol against colour intensity", "alcohol [%]", "colour intensity");
  c.SetGridStyle(gsDotLines);
  c.SetGridColor(0xC0C0C0);
  const TColor colors[] = {0xB4772D, 0x0E7FFF, 0x2CA02C};
  const uint8_t kinds[] = {24, 15, 9};
  for (int k = 0; k < 3; ++k) {
    c.SetDataColor(colors[k]);
    c.SetFillColor(colors[k]);
    for (int i = 0; i < 40; ++i) {
      // Sine and cosine scatter the points the same way in each run. The three groups have their
      // centres at x = 11.5, 12.4 and 13.3 and y = 3, 5 and 7.
      const double x = 11.5 + k * 0.9 + std::sin(i * 1.7 + k) * 0.5;
      const double y = 3 + k * 2 + std::cos(i * 2.3 + k * 0.5) * 1.2;
      c.MarkAt(x, y, kinds[k]);
    }
  }
  c.AutoRange(1, 5);
  SaveShot(c, "chart_scatter.png");
}

TEST(ChartScreenshotTest, LineChartWithErrorBars) {
  TDEridi c;
  Titles(c, "Reaction yield over time", "time [h]", "yield [%]");
  c.SetGridStyle(gsHorizLines);
  c.SetGridColor(0xE0E0E0);
  c.SetDataColor(0x8B3A00);
  c.SetLineWidth(2);
  // The first point opens the line with MoveTo, the other twelve continue it. The curve rises from
  // 0 to about 87.
  for (int i = 0; i <= 12; ++i) {
    const double t = i, y = 90 * (1 - std::exp(-t / 3.5));
    if (i == 0)
      c.MoveTo(t, y);
    else
      c.DrawTo(t, y);
  }
  c.SetLineWidth(1);
  c.SetFillColor(0x8B3A00);
  for (int i = 0; i <= 12; ++i) {
    const double t = i, y = 90 * (1 - std::exp(-t / 3.5));
    c.MarkErrorBar(t, y, 2 + i * 0.3, 2 + i * 0.3, orVert, 12);
  }
  // The range leaves room for the error bars: the lowest ends at -2, the highest at about 87.1 +
  // 5.6 = 92.7.
  c.SetRange(1, -0.5, -5, 12.5, 100);
  SaveShot(c, "chart_errorbars.png");
}

TEST(ChartScreenshotTest, TextLabelsAndCrosshair) {
  TDEridi c;
  Titles(c, "Calibration line with annotations", "concentration [mg/l]", "absorbance");
  c.SetDataColor(0x000000);
  for (int i = 1; i <= 8; ++i) c.MarkAt(i * 1.0, 0.05 + i * 0.11 + std::sin(i * 3.0) * 0.02, 9);
  c.SetDataColor(0x0000C0);
  // The line follows y = 0.05 + 0.11 x, which gives 1.04 at x = 9. The marks lie at most 0.02 off
  // it.
  c.Line(0.0, 0.05, 9.0, 1.04);
  c.SetRange(1, 0, 0, 9, 1.1);
  c.SetTextLabel(1, 2, 0.85, 0x000000, QStringLiteral("y = 0.11 x + 0.05\nr\u00b2 = 0.998"), 0);
  c.TextLabel(1).SetMode(tlShadow);
  c.TextLabel(1).SetShadowDx(3);
  c.TextLabel(1).SetShadowDy(3);
  c.TextLabel(1).SetColorBkg(0xF0FFFF);
  // Label 1 is in use, so this one gets number 2, which the next line relies on.
  c.AddTextLabel(7.0, 0.3, 0x0000C0, "outlier?", 0);
  c.TextLabel(2).SetMode(tlBox);
  c.CrossHairSetup(1, 0x808080, chBoth, psDot, 1);
  c.CrossHairSetPos(1, 4.5, 0.55);
  SaveShot(c, "chart_labels.png");
}

}  // namespace
