/*
 * Draws chart markers and frames into small images and compares the pixels with sets of offsets
 * from the marker centre. Markers with straight or diagonal edges are compared pixel by pixel,
 * others only by bounding box, corner points and centre. DrawKind paints one marker, PaintedPixels
 * turns the image into offsets, and the parameter tables hold the expected shapes. A paint device
 * that claims to be a printer records line calls instead, since markers are drawn differently
 * there. The last tests cover font size and font lookup, which depend on the screen resolution and
 * the installed fonts.
 */
#include "foundation/chartprims.h"

#include "foundation/colors.h"
#include "foundation/errors.h"
#include "tests/common/testpaths.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// The centre of the 40 by 40 marker image, which leaves room for offsets from -20 to 19.
constexpr int X0 = 20, Y0 = 20;
// Pen, brush and background differ, so a marker filled with the brush instead of the pen colour is
// noticed.
const QColor kPen(200, 0, 0);
const QColor kBrush(0, 0, 200);
const QColor kBackground(Qt::white);

// Pixel offsets from the marker centre.
using TPixels = std::set<std::pair<int, int>>;

// Union of two shapes; pixels that both contain count once.
TPixels operator+(TPixels a, const TPixels &b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Horizontal, vertical or 45-degree line without its end point.
TPixels Seg(int x1, int y1, int x2, int y2) {
  // The step is the sign of each difference, and the loop ends only when both coordinates meet the
  // end point. Any other slope, such as (0, 0) to (2, 1), would step past it and not stop there.
  // Equal end points give an empty set.
  TPixels px;
  const int sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
  for (int x = x1, y = y1; x != x2 || y != y2; x += sx, y += sy) px.insert({x, y});
  return px;
}

TPixels Path(std::initializer_list<std::pair<int, int>> pts) {
  // Each segment leaves out its end, which the next one supplies as its start. A closed path is
  // therefore complete, while an open one lacks its last point. The list must hold at least one
  // point.
  TPixels px;
  for (auto it = pts.begin(); it + 1 != pts.end(); ++it)
    px = px + Seg(it->first, it->second, (it + 1)->first, (it + 1)->second);
  return px;
}

TPixels Dot(int x, int y) {
  return {{x, y}};
}

// Exclusive right and bottom, filled or outline only.
TPixels Box(int l, int t, int r, int b, bool filled) {
  // Box(-1, -1, 2, 2, true) covers -1 to 1 both ways, nine pixels; the outline alone has eight.
  TPixels px;
  for (int x = l; x < r; ++x)
    for (int y = t; y < b; ++y)
      if (filled || x == l || x == r - 1 || y == t || y == b - 1) px.insert({x, y});
  return px;
}

TPixels Where(int radius, bool (*keep)(int dx, int dy)) {
  // Tries all offsets in the square of the given radius, so the radius must be large enough for
  // the shape that keep describes.
  TPixels px;
  for (int dx = -radius; dx <= radius; ++dx)
    for (int dy = -radius; dy <= radius; ++dy)
      if (keep(dx, dy)) px.insert({dx, dy});
  return px;
}

QImage BlankImage() {
  QImage img(2 * X0, 2 * Y0, QImage::Format_RGB32);
  img.fill(kBackground);
  return img;
}

void PreparePainter(QPainter &p) {
  p.setPen(QPen(kPen));
  p.setBrush(kBrush);
  p.setRenderHint(QPainter::Antialiasing, true);  // the primitives draw aliased regardless
}

QImage DrawKind(int kind) {
  QImage img = BlankImage();
  QPainter p(&img);
  PreparePainter(p);
  DrawChartElement(p, uint8_t(kind), X0, Y0);
  // Painting is finished before the image is handed back.
  p.end();
  return img;
}

// Painted pixels as offsets from the centre; every one must be in the pen colour.
TPixels PaintedPixels(const QImage &img) {
  TPixels px;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // A pixel painted in the background colour cannot be told from an untouched one. Any other
      // colour, such as a blend from antialiasing, fails the check below but still counts as
      // painted.
      if (c == kBackground) continue;
      EXPECT_EQ(c, kPen) << "at " << x - X0 << "," << y - Y0;
      px.insert({x - X0, y - Y0});
    }
  return px;
}

struct ExactKind {
  const char *name;
  int kind;
  TPixels expected;
};
void PrintTo(const ExactKind &row, std::ostream *os) {
  *os << row.name;
}

class ExactMarkerTest : public testing::TestWithParam<ExactKind> {};

TEST_P(ExactMarkerTest, PaintsExactlyItsPixels) {
  EXPECT_EQ(PaintedPixels(DrawKind(GetParam().kind)), GetParam().expected);
}

bool EvenSum(int dx, int dy) {
  // This also holds for negative sums: the remainder of an odd one is -1, which is not 0 either.
  return (dx + dy) % 2 == 0;
}
bool Diamond2(int dx, int dy) {
  // The limit 2 gives rows of 1, 3, 5, 3 and 1 pixels, 13 in all.
  return std::abs(dx) + std::abs(dy) <= 2;
}
bool Diamond3(int dx, int dy) {
  return std::abs(dx) + std::abs(dy) <= 3;
}
bool DownTriangle2(int dx, int dy) {
  // Rows count downwards in the image, so the widest row is at dy = 0: 5, 3 and 1 pixels for the
  // limit 2.
  return dy >= 0 && std::abs(dx) + dy <= 2;
}
bool DownTriangle3(int dx, int dy) {
  return dy >= 0 && std::abs(dx) + dy <= 3;
}

TPixels Plus(int k) {
  // The ends are k + 1 because Seg leaves out its end point. Plus(2) covers -2 to 2 both ways and
  // shares the centre, nine pixels in all.
  return Seg(-k, 0, k + 1, 0) + Seg(0, -k, 0, k + 1);
}
TPixels Diagonals(int k) {
  return Seg(-k, -k, k + 1, k + 1) + Seg(-k, k, k + 1, -k - 1);
}
TPixels OpenDownTriangle(int k) {
  // For k = 2 the path runs (-2, 0), (-1, 1), (0, 2), (1, 1), (2, 0) and back along the top row,
  // eight pixels.
  return Path({{-k, 0}, {0, k}, {k, 0}, {-k, 0}}) + Dot(k, 0);
}

// Expected shapes by kind number. Remember the missing end point when reading Seg: "VeeUp3" runs
// to (-3, 3) but its last pixels are (-2, 2) and (2, 2), so it has five pixels. The same holds for
// the stem of "InvertedT", which stops at -7.
INSTANTIATE_TEST_SUITE_P(
    ChartPrims, ExactMarkerTest,
    testing::Values(
        ExactKind{"Pixel", 0, Dot(0, 0)}, ExactKind{"Plus1", 1, Plus(1)},
        ExactKind{"Plus2", 2, Plus(2)}, ExactKind{"Plus3", 3, Plus(3)},
        ExactKind{"Cross1", 4, Diagonals(1)}, ExactKind{"Cross2", 5, Diagonals(2)},
        ExactKind{"Cross3", 6, Diagonals(3)},
        ExactKind{"FilledSquare1", 7, Box(-1, -1, 2, 2, true)},
        ExactKind{"FilledSquare2", 8, Box(-2, -2, 3, 3, true)},
        ExactKind{"FilledSquare3", 9, Box(-3, -3, 4, 4, true)},
        ExactKind{"OpenSquare1", 10, Box(-1, -1, 2, 2, false)},
        ExactKind{"OpenSquare2", 11, Box(-2, -2, 3, 3, false)},
        ExactKind{"OpenSquare3", 12, Box(-3, -3, 4, 4, false)},
        ExactKind{"DiamondWithCentre", 13,
                  Path({{-3, 0}, {0, 3}, {3, 0}, {0, -3}, {-3, 0}}) + Dot(0, 0)},
        ExactKind{"FilledDiamond2", 14, Where(2, Diamond2)},
        ExactKind{"FilledDiamond3", 15, Where(3, Diamond3)},
        ExactKind{"Checkerboard", 18, Where(3, EvenSum)},
        ExactKind{"Diamond", 19, Path({{-3, 0}, {0, 3}, {3, 0}, {0, -3}, {-3, 0}})},
        ExactKind{"VeeUp3", 20, Seg(0, 0, -3, 3) + Seg(0, 0, 3, 3)},
        ExactKind{"VeeUp4", 21, Seg(0, 0, -4, 4) + Seg(0, 0, 4, 4)},
        ExactKind{"VeeDown3", 22, Seg(0, 0, -3, -3) + Seg(0, 0, 3, -3)},
        ExactKind{"VeeDown4", 23, Seg(0, 0, -4, -4) + Seg(0, 0, 4, -4)},
        ExactKind{"ThickCross", 25,
                  Seg(-3, -3, 3, 3) + Seg(-3, -2, 2, 3) + Seg(-2, -3, 3, 2) + Seg(-3, 3, 3, -3) +
                      Seg(-3, 2, 2, -3) + Seg(-2, 3, 3, -2)},
        ExactKind{"FilledDownTriangle2", 29, Where(2, DownTriangle2)},
        ExactKind{"FilledDownTriangle3", 30, Where(3, DownTriangle3)},
        ExactKind{"OpenDownTriangle2", 31, OpenDownTriangle(2)},
        ExactKind{"OpenDownTriangle3", 32, OpenDownTriangle(3)},
        ExactKind{"InvertedT", 37, Seg(-3, 0, 4, 0) + Seg(0, 0, 0, -8)},
        ExactKind{"IBeam", 38, Seg(-3, -2, 4, -2) + Seg(-3, 2, 4, 2) + Seg(0, -2, 0, 2)},
        ExactKind{"SquareWithPlus", 48,
                  Box(-3, -3, 4, 4, false) + Seg(-3, 0, 4, 0) + Seg(0, -3, 0, 4)},
        ExactKind{"SquareWithLongPlus", 49,
                  Box(-2, -2, 3, 3, false) + Seg(-4, 0, 5, 0) + Seg(0, -4, 0, 5)},
        ExactKind{"Asterisk", 50,
                  Seg(-4, 0, 5, 0) + Seg(0, -4, 0, 5) + Seg(-3, -3, 4, 4) + Seg(-3, 3, 4, -4)},
        ExactKind{"BarredPlus", 51,
                  Seg(-4, 0, 5, 0) + Seg(0, -4, 0, 5) + Seg(-1, -3, 2, -3) + Seg(-1, 3, 2, 3) +
                      Seg(-3, -1, -3, 2) + Seg(3, -1, 3, 2)}),
    [](const auto &info) { return std::string(info.param.name); });

// Shapes whose edges are not axis-parallel or diagonal: the rasteriser picks the pixels along
// the edges, so only the bounding box, the corner points and the inside are fixed.
struct OutlineKind {
  const char *name;
  int kind;
  int left, top, right, bottom;  // inclusive bounding box of the painted pixels
  // Offsets from the centre that must be painted, such as the tips of a triangle.
  std::vector<std::pair<int, int>> mustPaint;
  // Whether the pixel in the middle of the box must be painted.
  bool filled;
};
void PrintTo(const OutlineKind &row, std::ostream *os) {
  *os << row.name;
}

class OutlineMarkerTest : public testing::TestWithParam<OutlineKind> {};

TEST_P(OutlineMarkerTest, StaysInsideItsBoxAndTouchesItsPoints) {
  const OutlineKind &k = GetParam();
  const TPixels px = PaintedPixels(DrawKind(k.kind));
  // These start values lie beyond any possible offset, so an image with nothing painted fails the
  // box checks.
  int l = 99, t = 99, r = -99, b = -99;
  for (const auto &[x, y] : px) {
    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
  }
  EXPECT_EQ(l, k.left);
  EXPECT_EQ(t, k.top);
  EXPECT_EQ(r, k.right);
  EXPECT_EQ(b, k.bottom);
  for (const auto &p : k.mustPaint)
    EXPECT_TRUE(px.count(p)) << "point " << p.first << "," << p.second;
  // A point well inside the shape is painted exactly when the shape is filled.
  const int cx = (k.left + k.right) / 2, cy = (k.top + k.bottom) / 2;
  // Integer division drops the fraction, so a box from -4 to 3 gives -1 / 2 = 0 and the probe
  // still falls on the marker centre.
  EXPECT_EQ(px.count({cx, cy}) == 1, k.filled);
}

using P = std::pair<int, int>;
// Left, top, right and bottom are inclusive here, unlike in Box. "CircleWithPlus" has filled set
// because its plus passes through the probed centre.
INSTANTIATE_TEST_SUITE_P(
    ChartPrims, OutlineMarkerTest,
    testing::Values(
        OutlineKind{"OpenCircle2", 16, -2, -2, 2, 2, {{-2, 0}, {2, 0}, {0, -2}, {0, 2}}, false},
        OutlineKind{"OpenCircle3", 17, -3, -3, 3, 3, {{-3, 0}, {3, 0}, {0, -3}, {0, 3}}, false},
        OutlineKind{"FilledCircle3", 24, -3, -3, 3, 3, {{-3, 0}, {3, 0}, {0, -3}, {0, 3}}, true},
        OutlineKind{"FilledCircle2", 26, -2, -2, 2, 2, {{-2, 0}, {2, 0}, {0, -2}, {0, 2}}, true},
        OutlineKind{"SmallFilledCircle", 28, -2, -2, 1, 1, {{-2, -1}, {1, -1}, {-1, -2}}, true},
        OutlineKind{"OpenTriangleDown", 33, -4, -3, 4, 4, {{-4, -3}, {0, 4}, {4, -3}}, false},
        OutlineKind{"FilledTriangleDown", 34, -4, -3, 4, 4, {{-4, -3}, {0, 4}, {4, -3}}, true},
        OutlineKind{"OpenTriangleUp", 35, -4, -4, 4, 3, {{-4, 3}, {0, -4}, {4, 3}}, false},
        OutlineKind{"FilledTriangleUp", 36, -4, -4, 4, 3, {{-4, 3}, {0, -4}, {4, 3}}, true},
        OutlineKind{
            "CircleWithPlus", 39, -3, -3, 3, 3, {{-3, 0}, {3, 0}, {0, -3}, {0, 3}, {0, 0}}, true},
        OutlineKind{"OpenSmallLeft", 40, -2, -2, 3, 2, {{3, -2}, {-2, 0}, {3, 2}}, false},
        OutlineKind{"FilledSmallLeft", 41, -2, -2, 3, 2, {{3, -2}, {-2, 0}, {3, 2}}, true},
        OutlineKind{"OpenLeft", 42, -3, -3, 4, 3, {{4, -3}, {-3, 0}, {4, 3}}, false},
        OutlineKind{"FilledLeft", 43, -3, -3, 4, 3, {{4, -3}, {-3, 0}, {4, 3}}, true},
        OutlineKind{"OpenSmallRight", 44, -3, -2, 2, 2, {{-3, -2}, {2, 0}, {-3, 2}}, false},
        OutlineKind{"FilledSmallRight", 45, -3, -2, 2, 2, {{-3, -2}, {2, 0}, {-3, 2}}, true},
        OutlineKind{"OpenRight", 46, -4, -3, 3, 3, {{-4, -3}, {3, 0}, {-4, 3}}, false},
        OutlineKind{"FilledRight", 47, -4, -3, 3, 3, {{-4, -3}, {3, 0}, {-4, 3}}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChartPrims, SmallOpenCircleStaysInItsExclusiveBox) {
  const TPixels px = PaintedPixels(DrawKind(27));
  // Without this check an empty image would pass, since the loop would have nothing to test.
  ASSERT_FALSE(px.empty());
  for (const auto &[x, y] : px) {
    EXPECT_TRUE(x >= -2 && x <= 1 && y >= -2 && y <= 1) << x << "," << y;
  }
}

struct BrushAfter {
  const char *name;
  int kind;
  // The brush style expected after the marker has been drawn; the colour must stay the same in all
  // rows.
  Qt::BrushStyle style;
};
void PrintTo(const BrushAfter &row, std::ostream *os) {
  *os << row.name;
}

class BrushAfterTest : public testing::TestWithParam<BrushAfter> {};

TEST_P(BrushAfterTest, KeepsTheBrushColour) {
  QImage img = BlankImage();
  QPainter p(&img);
  PreparePainter(p);
  // A pattern that no marker sets by itself: if it is still there afterwards, the call left the
  // brush alone.
  p.setBrush(QBrush(kBrush, Qt::Dense4Pattern));
  DrawChartElement(p, uint8_t(GetParam().kind), X0, Y0);
  EXPECT_EQ(p.brush().color(), kBrush);
  EXPECT_EQ(p.brush().style(), GetParam().style);
  EXPECT_EQ(p.pen().color(), kPen);
  EXPECT_EQ(p.pen().capStyle(), Qt::SquareCap);
  // PreparePainter turned the hint on, and the caller must find it on again although the marker is
  // drawn aliased.
  EXPECT_TRUE(p.testRenderHint(QPainter::Antialiasing));
}

// Kind 2 leaves the pattern in place. The other three end with a solid brush, even the open circle
// 16 and the asterisk 50, whose shape consists of lines.
INSTANTIATE_TEST_SUITE_P(ChartPrims, BrushAfterTest,
                         testing::Values(BrushAfter{"LinesOnly", 2, Qt::Dense4Pattern},
                                         BrushAfter{"Filled", 7, Qt::SolidPattern},
                                         BrushAfter{"Outlined", 16, Qt::SolidPattern},
                                         BrushAfter{"Asterisk", 50, Qt::SolidPattern}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ChartPrims, FilledSquareAtTenTen) {
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(kBackground);
  QPainter p(&img);
  PreparePainter(p);
  DrawChartElement(p, 7, 10, 10);
  p.end();
  // The window is one pixel wider than the square on each side, so a square that is too large
  // fails as well as one that is too small.
  for (int y = 8; y <= 12; ++y)
    for (int x = 8; x <= 12; ++x) {
      const bool inside = x >= 9 && x <= 11 && y >= 9 && y <= 11;
      EXPECT_EQ(img.pixelColor(x, y), inside ? kPen : kBackground) << x << "," << y;
    }
}

TEST(ChartPrims, CharacterKindsWriteCentredText) {
  struct Row {
    int kind;
    QChar ch;
  };
  // Kinds 65 and 126 stand for the character with that code, while 200 and 203 give the digits 0
  // and 3, that is 200 plus the digit.
  for (const Row &row : {Row{65, 'A'}, Row{203, '3'}, Row{200, '0'}, Row{126, '~'}}) {
    QImage img = BlankImage(), ref = BlankImage();
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels makes the text height independent of the resolution of the image.
    font.setPixelSize(12);
    {
      QPainter p(&img);
      PreparePainter(p);
      p.setFont(font);
      DrawChartElement(p, uint8_t(row.kind), X0, Y0);
      // Text output leaves the painter without a brush, unlike the marker kinds tested above.
      EXPECT_EQ(p.brush().style(), Qt::NoBrush);
    }
    {
      QPainter p(&ref);
      p.setPen(kPen);
      p.setFont(font);
      // The reference measures with the same font and device and halves width and height as
      // integers, so an odd size is rounded the same way in both images.
      const QFontMetrics fm(font, &ref);
      const int w = fm.horizontalAdvance(row.ch), h = fm.height();
      p.drawText(QRect(X0 - w / 2, Y0 - h / 2, w, h),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, row.ch);
    }
    EXPECT_EQ(img, ref) << row.kind;
    // Two blank images would also be equal, so the marker must have left something.
    EXPECT_NE(img, BlankImage()) << row.kind;
  }
}

// A paint device that reports itself as a printer and records the lines and rectangles.
class TRecordingEngine : public QPaintEngine {
 public:
  // Claiming all features keeps QPainter from emulating operations, so the calls reach this engine
  // as they were made.
  TRecordingEngine() : QPaintEngine(AllFeatures) {}
  bool begin(QPaintDevice *) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState &) override {}
  void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
  void drawLines(const QLine *lines, int n) override {
    Lines.insert(Lines.end(), lines, lines + n);
  }
  // QPainter may hand over lines with integer or floating-point ends; both go into one list,
  // rounded to whole pixels here.
  void drawLines(const QLineF *lines, int n) override {
    for (int i = 0; i < n; ++i) Lines.push_back(lines[i].toLine());
  }
  // Only the number matters: the tests want to see that no rectangles were used in place of lines.
  void drawRects(const QRect *, int n) override { Rects += n; }
  void drawRects(const QRectF *, int n) override { Rects += n; }
  Type type() const override { return User; }

  std::vector<QLine> Lines;
  int Rects = 0;
};

class TPrinterDevice : public QPaintDevice {
 public:
  // This answer is what makes the device pass for a printer; the line tests below depend on it.
  int devType() const override { return QInternal::Printer; }
  QPaintEngine *paintEngine() const override { return &Engine; }
  // QPainter asks for these values when it starts. The 1000 given for the remaining ones, width
  // and height among them, leaves plenty of room around the centre at (20, 20).
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 600;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // Qt carries fractional pixel ratios as an int multiplied by this factor, so the factor
        // itself stands for a ratio of 1.
        return int(devicePixelRatioFScale());
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return 0;
      default:
        return 1000;
    }
  }
  // Mutable because paintEngine is const but has to return a pointer through which the engine can
  // be changed.
  mutable TRecordingEngine Engine;
};

std::vector<QLine> PrinterLines(int kind, int *rects = nullptr) {
  // Declared before the painter, so the device and its engine outlive it.
  TPrinterDevice dev;
  QPainter p(&dev);
  PreparePainter(p);
  DrawChartElement(p, uint8_t(kind), X0, Y0);
  p.end();
  if (rects) *rects = dev.Engine.Rects;
  return dev.Engine.Lines;
}

// Turns offsets from the marker centre into the device coordinates that the engine records.
QLine L(int x1, int y1, int x2, int y2) {
  return QLine(X0 + x1, Y0 + y1, X0 + x2, Y0 + y2);
}

TEST(ChartPrims, PrinterDrawsLinesInsteadOfPixels) {
  // Starts at a value that cannot be a count, so the 0 below must come from the recording.
  int rects = -1;
  // Printed lines reach one unit further than the screen pixels: kind 2 covers -2 to 2 on the
  // screen but is drawn from -3 to 3. The order of the lines is compared too.
  EXPECT_EQ(PrinterLines(2, &rects), (std::vector<QLine>{L(-3, 0, 3, 0), L(0, -3, 0, 3)}));
  EXPECT_EQ(rects, 0);
  EXPECT_EQ(PrinterLines(1), (std::vector<QLine>{L(-2, 0, 2, 0), L(0, -2, 0, 2)}));
  EXPECT_EQ(PrinterLines(6), (std::vector<QLine>{L(-4, -4, 4, 4), L(-4, 4, 4, -4)}));
  const std::vector<QLine> checker = PrinterLines(18, &rects);
  // Of the 49 cells in -3 to 3, 9 have two even and 16 two odd offsets, which makes 25 with an
  // even sum. Each is drawn as a line of zero length.
  EXPECT_EQ(checker.size(), 25u);
  EXPECT_EQ(rects, 0);
  for (const QLine &l : checker) {
    EXPECT_EQ(l.p1(), l.p2());
    EXPECT_EQ((l.x1() - X0 + l.y1() - Y0) % 2, 0);
  }
  EXPECT_EQ(PrinterLines(25),
            (std::vector<QLine>{L(-3, -3, 4, 4), L(-3, -2, 3, 4), L(-2, -3, 4, 3), L(-3, 3, 4, -4),
                                L(-3, 2, 3, -4), L(-2, 3, 4, -3)}));
}

TEST(ChartPrims, ScreenCrossSetsNinePixels) {
  // Five pixels across and five down share the centre.
  EXPECT_EQ(PaintedPixels(DrawKind(2)).size(), 9u);
}

TEST(ChartPrims, WidePenDrawsThroughThePainter) {
  QImage img = BlankImage();
  QPainter p(&img);
  // The square's outline lies at -3 and 3; a pen of width 3 adds one pixel on either side and so
  // reaches -4 and 4, while the middle stays empty.
  p.setPen(QPen(kPen, 3));
  DrawChartElement(p, 12, X0, Y0);
  p.end();
  const TPixels px = PaintedPixels(img);
  EXPECT_TRUE(px.count({-4, 0}) && px.count({0, 4})) << "a 3-pixel pen widens the square";
  EXPECT_FALSE(px.count({0, 0}));
}

// For a person to look at: every symbol kind, some characters and the frame styles, enlarged.
TEST(ChartPrims, SheetOfAllKindsForTheEye) {
  QImage img(16 * 20, 5 * 20, QImage::Format_RGB32);
  img.fill(kBackground);
  QPainter p(&img);
  p.setPen(kPen);
  // Sixteen kinds per row in cells of 20 pixels: kind 17 has its centre at (30, 30). Four rows
  // hold the 64 kinds and the fifth is left for the frames.
  for (int kind = 0; kind < 64; ++kind)
    DrawChartElement(p, uint8_t(kind), 10 + 20 * (kind % 16), 10 + 20 * (kind / 16));
  // The frames are 24 wide and 30 apart; style 5 spans x from 124 to 148.
  for (int style = fsSimple; style <= fsEngraved; ++style)
    DrawFrame(p, TFrameStyle(style), 4 + 30 * (style - 1), 84, 28 + 30 * (style - 1), 98,
              0x00FFFFFF, 0x00C0C0C0, 0x00808080, 0x00000000, 0x000000FF);
  p.end();
  // Only saving is checked, so the output directory must exist and be writable.
  EXPECT_TRUE(
      img.scaled(img.size() * 3).save((VareloTestOutput() + QStringLiteral("/chart_markers.png"))));
}

// Colours of the frame tests.
constexpr TColor kHi = 0x00FFFFFF, kLight = 0x00C0C0C0, kShadow = 0x00808080, kDark = 0x00000000,
                 kSimple = 0x000000FF;

QImage DrawFrameImage(int style) {
  // The frame runs from 1 to 10 in a 12 by 12 image, which leaves a margin of one pixel where
  // stray output would show.
  QImage img(12, 12, QImage::Format_RGB32);
  img.fill(QColor(0, 200, 0));
  QPainter p(&img);
  p.setPen(kPen);
  DrawFrame(p, TFrameStyle(style), 1, 1, 10, 10, kHi, kLight, kShadow, kDark, kSimple);
  return img;
}

TColor At(const QImage &img, int x, int y) {
  // Offsets 0 to 9 are the frame, while -1 and 10 reach into the margin around it.
  return QColorToTColor(img.pixelColor(x + 1, y + 1));  // frame corner at (1, 1)
}

TEST(DrawFrame, NoneAndUnknownStylesDrawNothing) {
  QImage blank(12, 12, QImage::Format_RGB32);
  blank.fill(QColor(0, 200, 0));
  // 128 on its own draws nothing, although 129 in the next test paints like fsSimple.
  for (int style : {int(fsNone), 6, 127, 128}) EXPECT_EQ(DrawFrameImage(style), blank) << style;
}

TEST(DrawFrame, SimpleOutlinesEveryCorner) {
  for (int style : {int(fsSimple), 129}) {
    const QImage img = DrawFrameImage(style);
    for (int x = 0; x <= 9; ++x)
      for (int y = 0; y <= 9; ++y) {
        const bool edge = x == 0 || y == 0 || x == 9 || y == 9;
        // Right and bottom are inclusive: the edge given as 10 is offset 9. The value 0x0000C800
        // is the green fill, 200 being C8 in hexadecimal.
        EXPECT_EQ(At(img, x, y), edge ? kSimple : 0x0000C800u) << style << ":" << x << "," << y;
      }
  }
}

TEST(DrawFrame, RaisedRingsOnZeroToNine) {
  const QImage img = DrawFrameImage(fsRaised);
  // The loop limits show who owns the corners: the top row keeps (9, 0), so the right side starts
  // at y = 1, and the bottom row takes (0, 9), so the left side ends at y = 8. The inner ring
  // follows the same rule one pixel further in.
  for (int x = 0; x <= 9; ++x) EXPECT_EQ(At(img, x, 0), kHi) << x;
  for (int y = 0; y <= 8; ++y) EXPECT_EQ(At(img, 0, y), kHi) << y;
  for (int y = 1; y <= 9; ++y) EXPECT_EQ(At(img, 9, y), kDark) << y;
  for (int x = 0; x <= 9; ++x) EXPECT_EQ(At(img, x, 9), kDark) << x;
  for (int x = 1; x <= 8; ++x) EXPECT_EQ(At(img, x, 1), kLight) << x;
  for (int y = 1; y <= 7; ++y) EXPECT_EQ(At(img, 1, y), kLight) << y;
  for (int y = 2; y <= 8; ++y) EXPECT_EQ(At(img, 8, y), kShadow) << y;
  for (int x = 1; x <= 8; ++x) EXPECT_EQ(At(img, x, 8), kShadow) << x;
  EXPECT_EQ(At(img, 4, 4), 0x0000C800u);
}

struct FrameColors {
  const char *name;
  TFrameStyle style;
  TColor a, b, c, d;  // outer left/top, outer right/bottom, inner left/top, inner right/bottom
};
void PrintTo(const FrameColors &row, std::ostream *os) {
  *os << row.name;
}

class DrawFrameStyleTest : public testing::TestWithParam<FrameColors> {};

TEST_P(DrawFrameStyleTest, PaintsTwoRings) {
  const FrameColors &f = GetParam();
  QImage img(12, 12, QImage::Format_RGB32);
  img.fill(QColor(0, 200, 0));
  QPainter p(&img);
  p.setPen(QPen(kPen, 1));
  DrawFrame(p, f.style, 1, 1, 10, 10, kHi, kLight, kShadow, kDark, kSimple);
  EXPECT_EQ(QColorToTColor(p.pen().color()), f.d);  // the pen keeps the last colour
  EXPECT_EQ(p.pen().capStyle(), Qt::SquareCap);
  p.end();
  // For each ring the table probes the middle of the sides and the four corners. The top right
  // corner belongs to the left/top colour and the bottom left one to the right/bottom colour. The
  // last four probes, one inside and three in the margin, must still show the fill.
  const struct {
    int x, y;
    TColor expected;
  } probes[] = {{5, 0, f.a},        {0, 5, f.a},         {0, 0, f.a},         {9, 0, f.a},
                {9, 5, f.b},        {5, 9, f.b},         {0, 9, f.b},         {9, 9, f.b},
                {5, 1, f.c},        {1, 5, f.c},         {1, 1, f.c},         {8, 1, f.c},
                {8, 5, f.d},        {5, 8, f.d},         {1, 8, f.d},         {8, 8, f.d},
                {5, 5, 0x0000C800}, {-1, 5, 0x0000C800}, {10, 5, 0x0000C800}, {5, 10, 0x0000C800}};
  for (const auto &pr : probes) EXPECT_EQ(At(img, pr.x, pr.y), pr.expected) << pr.x << "," << pr.y;
}

// Lowered and raised frames use four different colours. Embossed and engraved ones use two, with
// the inner ring reversing the outer one, which gives a ridge or a groove.
INSTANTIATE_TEST_SUITE_P(
    DrawFrame, DrawFrameStyleTest,
    testing::Values(FrameColors{"Lowered", fsLowered, kShadow, kHi, kDark, kLight},
                    FrameColors{"Raised", fsRaised, kHi, kDark, kLight, kShadow},
                    FrameColors{"Embossed", fsEmbossed, kHi, kShadow, kShadow, kHi},
                    FrameColors{"Engraved", fsEngraved, kShadow, kHi, kHi, kShadow}),
    [](const auto &info) { return std::string(info.param.name); });

int ScreenDpi() {
  return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

TEST(SetCanvasFontSize, PointsOnTheScreenResolution) {
  QImage img = BlankImage();
  // An inch is 0.0254 metres, so 96 dpi becomes 3780 dots per metre.
  img.setDotsPerMeterX(qRound(ScreenDpi() / 0.0254));
  img.setDotsPerMeterY(qRound(ScreenDpi() / 0.0254));
  // The value is rounded on its way to dots per metre and back; the check below only makes sense
  // if both resolutions still agree.
  ASSERT_EQ(img.logicalDpiY(), ScreenDpi());
  QPainter p(&img);
  SetCanvasFontSize(p, 11);
  // With equal resolutions the size stays in points instead of being turned into pixels.
  EXPECT_EQ(p.font().pointSize(), 11);
}

TEST(SetCanvasFontSize, OtherResolutionGetsTheScreenPixelHeight) {
  QImage img = BlankImage();
  img.setDotsPerMeterX(23622);  // 600 dpi
  img.setDotsPerMeterY(23622);
  QPainter p(&img);
  SetCanvasFontSize(p, 10);
  // Adding 36, half of 72, rounds to the nearest pixel. On a 96 dpi screen, 10 points give (960 +
  // 36) / 72 = 13 pixels, regardless of the image's own 600 dpi.
  EXPECT_EQ(p.font().pixelSize(), (10 * ScreenDpi() + 36) / 72);
  const QFont before = p.font();
  // Size 0 must leave the font as it is.
  SetCanvasFontSize(p, 0);
  EXPECT_EQ(p.font(), before);
}

TEST(IsTrueTypeFont, InstalledOutlineFontAnyCase) {
  // Needs the DejaVu Sans family on the machine that runs the tests.
  EXPECT_TRUE(IsTrueTypeFont(QStringLiteral("DejaVu Sans")));
  EXPECT_TRUE(IsTrueTypeFont(QStringLiteral("dejavu SANS")));
}

TEST(IsTrueTypeFont, MissingFontRaises) {
  // An unknown family is an error and not simply "false".
  EXPECT_THROW(IsTrueTypeFont(QStringLiteral("No Such Font Family 42")), EQKTError);
  try {
    IsTrueTypeFont(QStringLiteral("Nope"));
  } catch (const EQKTError &e) {
    // The text starts with the routine's name, a colon and a blank, and names the requested font
    // in quotes.
    EXPECT_TRUE(e.Message().startsWith("IsTrueTypeFont: ")) << e.what();
    EXPECT_TRUE(e.Message().contains("\"Nope\"")) << e.what();
  }
}

}  // namespace
