// 3D surface plot: property limits, angle normalising, colour coding, automatic decimals and
// scales, cell order and axis corners of two views, tick labels, mesh kinds, the hit test (also
// with every cell handled by the owner), mouse drags through the window, exports, and a
// screenshot sheet of every mesh kind and box style.
#include "charts/plot3d.h"
#include "charts/plot3dcontrol.h"
#include "foundation/colors.h"
#include "rastercompare.h"
#include "repaintcases.h"
#include "tests/common/testpaths.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

TEST(Plot3DTest, PropertyLimits) {
  TPlot3D p;
  // Neither limit may pass the other. Both writes are refused and 0..100 stays.
  p.SetColorScaleLow(100);
  p.SetColorScaleHigh(-5);
  EXPECT_EQ(p.ColorScaleLow(), 0);
  EXPECT_EQ(p.ColorScaleHigh(), 100);
  p.SetRangeLow(p3skZ, 1);
  EXPECT_EQ(p.RangeZLow(), 0);
  p.SetRangeHigh(p3skZ, 5);
  // A low bound that meets the high bound is set one unit below it, here 5 - 1 = 4.
  p.SetRangeLow(p3skZ, 5);
  EXPECT_EQ(p.RangeZLow(), 4);
  p.SetRangeHigh(p3skX, -1);
  EXPECT_EQ(p.RangeXHigh(), 0);
  // Equal bounds would leave no height to divide by, so 5..5 is widened by half a unit each way.
  p.SetRange(0, 1, 2, 3, 5, 5);
  EXPECT_EQ(p.RangeZLow(), 4.5);
  EXPECT_EQ(p.RangeZHigh(), 5.5);
  EXPECT_EQ(p.RangeYHigh(), 3);
  // The range is mapped onto a box that reaches from -150 to 150 around its centre.
  EXPECT_DOUBLE_EQ(p.CalibrateZ(4.5), -150);
  EXPECT_DOUBLE_EQ(p.CalibrateZ(5.5), 150);
  p.SetMagnification(7);
  EXPECT_EQ(p.Magnification(), 5);
  p.SetMagnification(0.01);
  EXPECT_EQ(p.Magnification(), 0.1);
  struct TClip {
    int set, tick, dec;
  };
  // One value is written to both settings. Ticks are held to 2..20 and decimals to -2..12, so 25
  // becomes 20 and 12.
  for (const TClip t : {TClip{1, 2, 1}, TClip{25, 20, 12}, TClip{-5, 2, -2}, TClip{20, 20, 12}}) {
    p.SetMinTick(p3skX, t.set);
    p.SetDecPlace(p3skX, t.set);
    EXPECT_EQ(p.MinTick(p3skX), t.tick) << t.set;
    EXPECT_EQ(p.DecPlace(p3skX), t.dec) << t.set;
  }
  p.SetCentX(-2000);
  EXPECT_EQ(p.CentX(), 325);  // AutoCenter recentres
  p.SetAutoCenter(false);
  p.SetCentX(-2000);
  // Without automatic centring the centre may lie one picture width outside on either side: -650
  // to 1300 for a width of 650.
  EXPECT_EQ(p.CentX(), -650);
  p.SetCentX(5000);
  EXPECT_EQ(p.CentX(), 1300);
  p.SetCentY(-2000);
  EXPECT_EQ(p.CentY(), -500);
  // Switching it on recentres at once, without waiting for a resize.
  p.SetAutoCenter(true);
  EXPECT_EQ(p.CentX(), 325);
  p.SetColorScheme(csBWG);
  EXPECT_EQ(p.GrayLine(), 0x808080u);
  EXPECT_EQ(p.WhiteLine(), 0xFFFFFFu);
  // The y centre was last at -500 and has come back to 500 / 2.
  EXPECT_EQ(p.CentY(), 250);
}

TEST(Plot3DTest, AnglesAreNormalised) {
  struct TCase {
    double set, stored;
  };
  // A full turn is kept as 360 and not folded to 0, also when it comes from -360, while 720 ends
  // at 0. Stored angles can therefore take both ends of 0..360.
  for (const TCase t : {TCase{400, 40}, TCase{-30, 330}, TCase{720, 0}, TCase{-360, 360},
                        TCase{360, 360}, TCase{45, 45}}) {
    EXPECT_DOUBLE_EQ(NormalizeViewAngle(t.set), t.stored) << t.set;
    TPlot3D p;
    p.SetViewAngleX(t.set);
    EXPECT_DOUBLE_EQ(p.ViewAngleX(), t.stored) << t.set;
  }
  TPlot3D p;
  // Rows and columns count from 1 to 3, and an index outside gives 0 instead of reading past the
  // matrix.
  EXPECT_EQ(p.GetRotMat(0, 1), 0);
  EXPECT_EQ(p.GetRotMat(4, 4), 0);
  EXPECT_EQ(p.GetRotMat(1, 3), 0);
  // This element is the cosine of the tilt, 60 degrees in a new plot.
  EXPECT_NEAR(p.GetRotMat(3, 3), 0.5, 1e-15);
  p.SetViewAngles(90, 90);
  EXPECT_EQ(p.GetRotMat(1, 1), 0);  // tiny elements become exactly 0
  p.Reset();
  // Reset does not return to the angles of a new plot, which are 60 and 15.
  EXPECT_EQ(p.ViewAngleX(), 66);
  EXPECT_EQ(p.ViewAngleZ(), 135);
}

TEST(Plot3DTest, ColourCoding) {
  TPlot3D p;
  TPlot3D::TColors c = p.Colors();
  c.Low = 0x000010;
  c.Mid = 0x808080;
  c.High = 0xFF00FF;
  p.SetColors(c);
  struct TCase {
    TColorCodingMode mode;
    double h;
    TColor color;
  };
  // Each colour byte is interpolated on its own and rounded. Halfway from 10 to FF is 135.5,
  // stored as 88 in hexadecimal. With three colours, 25 is halfway from low to mid, so 10 and 80
  // give 48. Heights outside 0..100 take the end colours.
  for (const TCase t :
       {TCase{ccmTwoColors, -5, 0x000010}, TCase{ccmTwoColors, 200, 0xFF00FF},
        TCase{ccmTwoColors, 50, 0x800088}, TCase{ccmThreeColors, 50, 0x808080},
        TCase{ccmThreeColors, 25, 0x404048}, TCase{ccmThreeColors, 100, 0xFF00FF}}) {
    p.SetColorCodingMode(t.mode);
    EXPECT_EQ(p.ValueToColor(t.h), t.color) << t.mode << " " << t.h;
  }
  p.SetColorCodingMode(ccmColorArray);
  p.IsoColors.SetSize(4);
  // Elements count from 1, and each holds its own number, so the colour returned tells which entry
  // was chosen.
  for (int i = 1; i <= 4; ++i) p.IsoColors.SetColorElem(i, TColor(i));
  struct TPal {
    double h;
    TColor color;
  };
  // Four entries share 0..100. The lowest heights still get entry 1 and 100 gets entry 4, so the
  // index stays inside the array.
  for (const TPal t : {TPal{0, 1}, TPal{10, 1}, TPal{25, 1}, TPal{40, 2}, TPal{100, 4}})
    EXPECT_EQ(p.ValueToColor(t.h), t.color) << t.h;
}

TEST(Plot3DTest, AutomaticDecimalsAndScales) {
  struct TCase {
    double range;
    int dec;
  };
  // A setting of -2 asks for automatic decimals: two at a range of 1, one fewer for each factor of
  // ten above it and one more for each below. Ranges far too large or too small keep -2.
  for (const TCase t : {TCase{1, 2}, TCase{10, 1}, TCase{0.01, 4}, TCase{1e6, -2}, TCase{1e-4, -2},
                        TCase{100, 0}, TCase{99, 0}})
    EXPECT_EQ(Plot3DDecPlaces(-2, t.range, 0), t.dec) << t.range;
  // Other settings pass through unchanged, whatever the range.
  EXPECT_EQ(Plot3DDecPlaces(3, 1e9, 0), 3);
  EXPECT_EQ(Plot3DDecPlaces(-1, 1, 0), -1);
  TPlot3D p;
  // A grid without a single cell must not make the scaling fail.
  p.AutoScale();  // a one-node grid
  p.GridMat.Resize(10, 5);
  p.GridMat.Fill(3);
  p.AutoScale();
  EXPECT_EQ(p.ScaleFactX(), 1);
  // The grid has 10 columns and 5 rows, so y is stretched by 10 / 5 to match x.
  EXPECT_EQ(p.ScaleFactY(), 2);
  // A flat grid has no height to scale by, and the factor falls back to 1.
  EXPECT_EQ(p.ScaleFactZ(), 1);
  p.GridMat.SetVal(2, 2, 7);
  p.GridMat.SetVal(3, 3, -1);
  p.AutoScale();
  EXPECT_EQ(p.MinZ(), -1);
  EXPECT_EQ(p.MaxZ(), 7);
  // The heights now run from -1 to 7, a span of 8.
  EXPECT_DOUBLE_EQ(p.ScaleFactZ(), 2.0 / 8);
  EXPECT_EQ(p.ProjMapZ.NrOfColumns(), 10);
  // While painting is held the grid is not processed.
  p.SetSuppressPaint(true);
  p.GridMat.SetVal(1, 1, 100);
  EXPECT_EQ(p.MaxZ(), 7);
  p.SetSuppressPaint(false);
  EXPECT_EQ(p.MaxZ(), 100);
}

void Hill(TPlot3D &p, int nc, int nr) {
  // The hold keeps the plot from processing the grid again for every node written below.
  p.SetSuppressPaint(true);
  p.GridMat.Resize(nc, nr);
  for (int c = 1; c <= nc; ++c)
    for (int r = 1; r <= nr; ++r) {
      // The nodes are centred on 0 and span a little less than 4 units. With 5 columns the first
      // is at (1 - 3) / 5 * 4 = -1.6.
      const double x = (c - (nc + 1) / 2.0) / nc * 4, y = (r - (nr + 1) / 2.0) / nr * 4;
      // The sine ripple makes the hill differ between left and right, so a mirrored picture would
      // show.
      p.GridMat.SetVal(c, r, 90 * std::exp(-(x * x + y * y) / 2) + 5 * std::sin(3 * x));
    }
  p.SetRange(-2, 2, -2, 2, 0, 100);
  p.SetSuppressPaint(false);
}

TEST(Plot3DTest, CellOrderAndAxisCornersOfTwoViews) {
  struct TCase {
    // at11 and atLast are the numbers that ProjMapZ must hold at the first and the last node, for
    // 5 x 4 nodes 1 and 20 in the first view, 14 and 7 in the second. The other fields are the box
    // corners where each axis starts and ends, with -1 for a view whose axes are not checked.
    double ax, az;
    int at11, atLast;
    int xA, xB, yA, yB, zA, zB;
  };
  const int nc = 5, nr = 4;
  for (const TCase t : {TCase{60, 15, 1, nc * nr, 2, 6, 4, 6, 4, 5},
                        TCase{60, 200, (nr - 2) * nc + nc - 1, nc + 2, -1, -1, -1, -1, -1, -1}}) {
    TPlot3D p;
    Hill(p, nc, nr);
    std::vector<std::pair<TP3ScaleKind, QPoint>> ticks;
    // The handler is attached after Hill has painted, so no label position of the earlier view
    // gets into the list.
    p.OnBeforeDrawScaleLabel = [&](QObject *, QPainter &, TP3ScaleKind kind, QString &, int x,
                                   int y) { ticks.emplace_back(kind, QPoint(x, y)); };
    p.SetViewAngles(t.ax, t.az);
    p.Paint();
    EXPECT_EQ(p.ProjMapZ.GetVal(1, 1), t.at11) << t.az;
    EXPECT_EQ(p.ProjMapZ.GetVal(nc, nr), t.atLast) << t.az;
    if (t.xA < 0) continue;
    auto corner = [&](int k) {
      // The bits of a corner number choose the side: 4 for x, 2 for y and 1 for z. The x axis from
      // corner 2 to 6 thus runs from (-150, 150, -150) to (150, 150, -150).
      return p.Project(k & 4 ? 150 : -150, k & 2 ? 150 : -150, k & 1 ? 150 : -150);
    };
    auto ends = [&](TP3ScaleKind kind) {
      std::vector<QPoint> pts;
      for (const auto &[k, pt] : ticks)
        if (k == kind) pts.push_back(pt);
      EXPECT_FALSE(pts.empty());
      // Taking the front of an empty list is undefined, and the check above does not stop the
      // function.
      return pts.empty() ? std::make_pair(QPoint(), QPoint())
                         : std::make_pair(pts.front(), pts.back());
    };
    EXPECT_EQ(ends(p3skX), std::make_pair(corner(t.xA), corner(t.xB)));
    EXPECT_EQ(ends(p3skY), std::make_pair(corner(t.yA), corner(t.yB)));
    EXPECT_EQ(ends(p3skZ), std::make_pair(corner(t.zA), corner(t.zB)));
  }
}

TEST(Plot3DTest, TickLabels) {
  TPlot3D p;
  std::vector<QString> x, z;
  p.OnBeforeDrawScaleLabel = [&](QObject *, QPainter &, TP3ScaleKind kind, QString &text, int,
                                 int) {
    if (kind != p3skY) (kind == p3skX ? x : z).push_back(text);
  };
  p.SetDecPlace(p3skX, 12);
  // The change of decimals repainted the plot with the old range, and those labels must go.
  x.clear();
  z.clear();
  p.SetRange(-1, 1, -1, 1, 0, 1e6);
  ASSERT_FALSE(x.empty());
  // Twelve decimals were asked for and eleven appear, as the text ends at 14 characters.
  EXPECT_EQ(x.front(), QStringLiteral("-1.00000000000"));
  EXPECT_EQ(x.front().size(), 14);
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z.front(), QStringLiteral("0.0"));
}

// A paint device that keeps the rectangle of every text drawn on it.
class TTextRecorder : public QPaintDevice {
 public:
  struct TText {
    QString Text;
    QRectF Box;
  };
  std::vector<TText> Texts;
  QPaintEngine *paintEngine() const override { return &FEngine; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      // QPainter asks the device for its size and resolution. 650 x 500 is the size of a new plot,
      // so the layout is the same as on screen.
      case PdmWidth: return 650;
      case PdmHeight: return 500;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      // Qt reads this value as a fixed-point number, so a ratio of 1 has to be returned multiplied
      // by its scale.
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  class TEngine : public QPaintEngine {
   public:
    // Claiming all features makes QPainter hand over its calls directly instead of emulating them
    // through other ones.
    explicit TEngine(TTextRecorder &Owner) : QPaintEngine(AllFeatures), FOwner(Owner) {}
    // QPainter does not start on an engine that answers false here.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // Shapes are dropped, as the recorder is concerned with text alone.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override {
      // The point is the start of the baseline in the painter's own coordinates. It is mapped to
      // the device first, and the box then reaches from the ascent above it to the descent below.
      // Width and height are taken as they are, which assumes a painter that is shifted but not
      // turned or scaled.
      const QPointF at = painter()->transform().map(p);
      FOwner.Texts.push_back({item.text(), QRectF(at.x(), at.y() - item.ascent(), item.width(),
                                                  item.ascent() + item.descent())});
    }
    Type type() const override { return User; }

   private:
    TTextRecorder &FOwner;
  };
  // paintEngine is const but has to return a pointer that allows changes, hence mutable.
  mutable TEngine FEngine{*this};
};

// Seen from any side, no scale label or axis caption covers another, also where an axis is
// seen nearly end on and its labels crowd together.
TEST(Plot3DTest, AxisTextsNeverCoverEachOther) {
  TPlot3D p;
  Hill(p, 12, 10);
  p.SetRange(11, 15, 0.5, 6, 1.3, 3.3);
  p.SetCaption(p3skX, QStringLiteral("Alcohol"));
  p.SetCaption(p3skY, QStringLiteral("Malic acid"));
  p.SetCaption(p3skZ, QStringLiteral("Ash"));
  // Fourteen tilts and eighteen turns give 252 views.
  for (int ax = 10; ax < 360; ax += 25)
    for (int az = 0; az < 360; az += 20) {
      p.SetViewAngles(ax, az);
      TTextRecorder device;
      QPainter painter(&device);
      p.DrawOnForeignCanvas(painter);
      // The painter must end before its device goes away at the end of the loop body.
      painter.end();
      const auto &t = device.Texts;
      // At least the three captions must have been drawn, otherwise the pair check would pass on
      // an empty list.
      ASSERT_GE(t.size(), 3u);
      for (size_t i = 0; i < t.size(); ++i)
        for (size_t j = i + 1; j < t.size(); ++j)
          EXPECT_FALSE(t[i].Box.intersects(t[j].Box))
              << "'" << t[i].Text.toStdString() << "' and '" << t[j].Text.toStdString()
              << "' seen at " << ax << ", " << az;
    }
}

int CountColour(const QImage &img, TColor c) {
  // The match is exact, so blended edge pixels are not counted.
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += QColorToTColor(img.pixelColor(x, y)) == c;
  return n;
}

TEST(Plot3DTest, MeshKindsAndHiddenOutlines) {
  TPlot3D p;
  Hill(p, 12, 10);
  TPlot3D::TColors c = p.Colors();
  // Pure green serves as the marker for mesh lines: one such pixel proves that lines were drawn.
  c.Mesh = 0x00FF00;
  p.SetColors(c);
  struct TCase {
    TMeshKind kind;
    bool visible, lines;
  };
  // Hiding the mesh removes the lines of mkMesh. The waterfall and grid kinds listed with a hidden
  // mesh still draw theirs, since they would otherwise lose their shape.
  for (const TCase t : {TCase{mkMesh, true, true}, TCase{mkMesh, false, false},
                        TCase{mkWaterfallHorz, false, true}, TCase{mkWaterfallVert, true, true},
                        TCase{mkWaterfallDiag, false, true}, TCase{mkGrid, false, true}}) {
    p.SetMeshKind(t.kind);
    p.SetMeshVisible(t.visible);
    EXPECT_EQ(CountColour(p.Picture(), 0x00FF00) > 0, t.lines) << t.kind << " " << t.visible;
  }
}

// The raster path writes cells into the image's scanlines; a clipped painter draws the same
// picture through QPainter.
TEST(Plot3DTest, ScanlineCellsMatchQPainter) {
  struct TCase {
    TMeshKind kind;
    bool visible;
    double ax, az, mag;
  };
  const std::vector<TCase> cases{
      {mkMesh, true, 60, 15, 1},           {mkMesh, false, 60, 200, 1.5},
      {mkWaterfallHorz, true, 75, 120, 1}, {mkWaterfallVert, false, 200, 300, 1},
      {mkWaterfallDiag, true, 60, 15, 2},  {mkGrid, true, 30, 250, 1},
      {mkMesh, true, 60, 15, 5},  // cells far beyond the picture
  };
  for (const TCase &t : cases) {
    TPlot3D p;
    Hill(p, 24, 20);
    p.SetMeshKind(t.kind);
    p.SetMeshVisible(t.visible);
    p.SetViewAngles(t.ax, t.az);
    p.SetMagnification(t.mag);
    // The same drawing code serves both pictures. They differ in the painter alone, so a
    // difference comes from the way the cells are filled.
    auto draw = [&](QPainter &c) { p.RenderPlot(c, false); };
    const QImage own = DrawnPicture(QSize(650, 500), false, draw);
    const QImage ref = DrawnPicture(QSize(650, 500), true, draw);
    EXPECT_TRUE(SameUpToEdges(own, ref)) << t.kind << " " << t.ax << " " << t.az;
  }
}

// One cell from above: its pixels and colours exactly, with a pixel of tolerance on the edges.
TEST(Plot3DTest, ScanlineCellOfKnownSize) {
  TPlot3D p;
  p.SetSuppressPaint(true);
  // Two by two nodes enclose exactly one cell.
  p.GridMat.Resize(2, 2);
  p.GridMat.Fill(50);
  p.SetRange(-1, 1, -1, 1, 0, 100);
  p.SetSuppressPaint(false);
  // Box and axes would add pixels of their own to the counts below.
  p.SetBoundBoxStyle(bbNone);
  for (TP3ScaleKind a : {p3skX, p3skY, p3skZ}) p.SetVisibleCoords(a, false);
  p.SetViewAngles(0, 0);
  p.SetMagnification(0.1);  // the cell spans 30 x 30 pixels
  const QImage own =
      DrawnPicture(QSize(650, 500), false, [&](QPainter &c) { p.RenderPlot(c, false); });
  const TColor fill = p.ValueToColor(50);
  // The outline is a square of 31 x 31 pixels. Its border has 4 * 30 = 120 pixels, and 29 x 29
  // remain inside for the fill.
  EXPECT_EQ(CountColour(own, p.Colors().Mesh), 4 * 30);
  EXPECT_EQ(CountColour(own, fill), 29 * 29);
}

TEST(Plot3DTest, HitTestFindsKnownCells) {
  TPlot3D p;
  p.SetSuppressPaint(true);
  // Four nodes each way make 3 x 3 cells, each 100 pixels wide in the box of 300.
  p.GridMat.Resize(4, 4);
  p.SetSuppressPaint(false);
  p.SetViewAngles(0, 0);  // seen from straight above: screen = box + centre
  struct TCase {
    int x, y, c, r;
  };
  const int cx = p.CentX(), cy = p.CentY();
  // The offset 60 is 210 pixels from the left side of the box and so in column 3, and -20 is 130
  // from the top and so in row 2. The last two points are outside the box, where the answer is 0,
  // 0.
  const std::vector<TCase> cases{{cx - 100, cy - 100, 1, 1}, {cx + 60, cy - 20, 3, 2},
                                 {cx + 140, cy + 140, 3, 3}, {cx - 149, cy + 70, 1, 3},
                                 {cx + 200, cy, 0, 0},       {cx, cy - 151, 0, 0}};
  auto check = [&] {
    for (const TCase &t : cases) {
      // Starting from -1 shows that a miss writes both numbers too.
      int c = -1, r = -1;
      EXPECT_EQ(p.CellAt(t.x, t.y, c, r), t.c != 0) << t.x << " " << t.y;
      EXPECT_EQ(c, t.c) << t.x << " " << t.y;
      EXPECT_EQ(r, t.r) << t.x << " " << t.y;
    }
  };
  check();
  // A new plot has a single node and no cells, so its picture is the box and axes alone.
  const QImage bare = [] {
    TPlot3D q;
    q.SetViewAngles(0, 0);
    return q.Picture();
  }();
  p.OnBeforeRenderPolygon = [](QObject *, QPainter &, bool &Handled, int, int, TQuad &, TColor &) {
    // Setting Handled tells the plot that the owner has drawn the cell. Nothing is painted then,
    // yet the hit test below must still find the cells.
    Handled = true;
  };
  p.Paint();
  EXPECT_EQ(p.Picture(), bare);
  check();
  TPlot3D q;
  // The start values are the opposite of what is expected, so the checks fail if the handler is
  // not called.
  int c = 5, r = 5;
  bool over = true;
  q.OnMouseMoveOverPlot = [&](QObject *, bool o, Qt::KeyboardModifiers, int mc, int mr) {
    over = o;
    c = mc;
    r = mr;
  };
  q.MouseMove(q.CentX(), q.CentY(), false, false);
  EXPECT_FALSE(over);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 0);
}

void Move(QWidget &w, int x, int y, Qt::MouseButtons buttons) {
  // A move event names no changed button, the ones held down go into the button state. sendEvent
  // delivers it before returning, so the model can be checked right after.
  QMouseEvent e(QEvent::MouseMove, QPointF(x, y), w.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                buttons, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

TEST(Plot3DTest, DragsTurnTiltZoomAndShift) {
  TPlot3DControl w;
  TPlot3D &p = w.Model();
  ASSERT_EQ(p.Width(), 650);
  // A move without a button sets the point from which the next drag is measured.
  Move(w, 100, 100, Qt::NoButton);
  Move(w, 100 + 650 / 4, 100, Qt::LeftButton);
  // A full picture width is a whole turn. 650 / 4 is 162 in whole numbers, about 89.7 degrees, so
  // the angle goes from 15 below 0 and is brought back by 360.
  EXPECT_DOUBLE_EQ(p.ViewAngleZ(), 15 - 162 * 360.0 / 650 + 360);
  Move(w, 100 + 650 / 4, 100 - 125, Qt::LeftButton);  // outside: nothing
  EXPECT_DOUBLE_EQ(p.ViewAngleX(), 60);
  Move(w, 100 + 650 / 4, 200, Qt::LeftButton);
  // The ignored move did not shift the starting point. The drag still counts 100 of 500 pixels
  // from y = 100, which is 72 degrees.
  EXPECT_DOUBLE_EQ(p.ViewAngleX(), 60 - 72 + 360);

  p.SetViewAngles(60, 15);
  p.SetMouseAction(maRotXOnly);
  Move(w, 100, 100, Qt::NoButton);
  Move(w, 300, 225, Qt::LeftButton);
  // In this mode dragging down increases the tilt, 125 / 500 of a turn being 90 degrees. The
  // sideways part is ignored.
  EXPECT_DOUBLE_EQ(p.ViewAngleX(), 60 + 90);
  EXPECT_DOUBLE_EQ(p.ViewAngleZ(), 15);

  p.SetMouseAction(maRotZOnly);
  Move(w, 100, 100, Qt::NoButton);
  Move(w, 100 - 650 / 2, 300, Qt::LeftButton);  // outside
  Move(w, 0, 300, Qt::LeftButton);
  // Measured from x = 100 again, as the move outside is skipped. 100 pixels to the left add to the
  // angle and the vertical part has no effect.
  EXPECT_DOUBLE_EQ(p.ViewAngleZ(), 15 + 100 * 360.0 / 650);

  p.SetMouseAction(maZoom);
  int zoomed = 0;
  p.OnZoomPan = [&](QObject *) { ++zoomed; };
  Move(w, 50, 100, Qt::NoButton);
  Move(w, 50, 0, Qt::LeftButton);
  // The whole range of 0.1 to 5 is 4.9, and a full picture height is worth half of it. 100 of 500
  // pixels upwards add 0.49.
  EXPECT_DOUBLE_EQ(p.Magnification(), 1.49);
  EXPECT_EQ(zoomed, 1);

  p.SetMouseAction(maRotAndZoom);
  p.SetMagnification(1);
  p.SetViewAngles(60, 15);
  Move(w, 50, 100, Qt::NoButton);
  Move(w, 50, 200, Qt::RightButton);
  // In this mode the right button zooms and leaves the angles alone. Dragging down by 100 pixels
  // takes off the same 0.49.
  EXPECT_DOUBLE_EQ(p.Magnification(), 1 - 4.9 * 100 / 500 / 2);
  EXPECT_DOUBLE_EQ(p.ViewAngleX(), 60);

  p.SetMouseAction(maPan);
  // The handler gets the new values by reference before they are stored, so its extra pixel shows
  // up in the centre.
  p.OnMouseAction = [](QObject *, int &cx, int &, double &, double &, double &,
                       Qt::KeyboardModifiers) { cx += 1; };
  Move(w, 50, 100, Qt::NoButton);
  Move(w, 40, 130, Qt::LeftButton);
  // The centre follows the mouse pixel for pixel, 10 to the left and 30 down.
  EXPECT_EQ(p.CentX(), 325 - 10 + 1);
  EXPECT_EQ(p.CentY(), 250 + 30);
}

TEST(Plot3DTest, ExportsKeepColoursAndNameFiles) {
  TPlot3D p;
  Hill(p, 8, 8);
  const TPlot3D::TColors before = p.Colors();
  QImage bw;
  p.CopyToBitmap(&bw, true, true);
  // The export draws in other colours for a while and must put the old ones back.
  EXPECT_EQ(p.Colors().High, before.High);
  EXPECT_EQ(p.Colors().BakGnd, before.BakGnd);
  EXPECT_EQ(p.Colors().XAx, before.XAx);
  EXPECT_EQ(bw.size(), QSize(650, 500));
  EXPECT_EQ(CountColour(bw, before.XAx), 0);
  // A missing target is accepted without an error.
  p.CopyToBitmap(nullptr, true, true);
  QTemporaryDir dir;
  p.CopyToBMP(dir.filePath(QStringLiteral("plot.final.png")), true);
  // The name is cut at its first dot before the extension is added, so plot.final.png becomes
  // plot.bmp.
  EXPECT_EQ(QImage(dir.filePath(QStringLiteral("plot.bmp"))).size(), QSize(650, 500));
  p.CopyToWMF(dir.filePath(QStringLiteral("plot.wmf")), true);
  // The vector export writes SVG and changes the extension to match.
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("plot.svg"))));
  QImage page(1000, 800, QImage::Format_RGB32);
  int x = 0, y = 0;
  {
    QPainter painter(&page);
    p.CopyToOpenPrinter(painter, x, y, 1, false, true);
  }
  // y comes back as the lower end of the print. 500 pixels at 96 per inch are converted to the
  // resolution of the page.
  EXPECT_EQ(y, 500 * page.logicalDpiY() / 96);
}

TEST(Plot3DTest, ClipboardPrintingAndForeignCanvas) {
  TPlot3D p;
  // The object name serves as the document name of the print job below.
  p.setObjectName(QStringLiteral("Plot3D1"));
  Hill(p, 8, 8);
  p.CopyToClipboard(false);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(650, 500));
  p.CopyToClipboardWMF(false);
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  // Printing into a PDF file needs no printer on the machine.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("plot.pdf")));
  const TPlot3D::TColors before = p.Colors();
  p.PrintIt(printer, 0.5, true, true);
  EXPECT_EQ(p.Colors().High, before.High);
  // Printing must not leave the paint hold switched on.
  EXPECT_FALSE(p.SuppressPaint());
  EXPECT_EQ(printer.docName(), QStringLiteral("Plot3D1"));
  QFile pdf(dir.filePath(QStringLiteral("plot.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  // On a foreign canvas: box, surface and axes without background or frame, and the control
  // repainted afterwards with the grid reprocessed.
  int repaints = 0;
  p.OnRepaint = [&] { ++repaints; };
  QImage foreign(650, 500, QImage::Format_RGB32);
  foreign.fill(0x00FF00);
  {
    QPainter c(&foreign);
    p.DrawOnForeignCanvas(c);
  }
  // The corner keeps the green of the image, so no background was painted over it.
  EXPECT_EQ(foreign.pixel(1, 1), 0xFF00FF00u);
  EXPECT_EQ(foreign.pixel(p.CentX(), p.CentY() - 20) == 0xFF00FF00u, false);
  EXPECT_EQ(repaints, 1);
}

TEST(Plot3DTest, WritesRepaintClearAndDataRenderedEvent) {
  TPlot3D p;
  Hill(p, 6, 5);
  int repaints = 0;
  p.OnRepaint = [&] { ++repaints; };
  // Each entry has a setting, the write to it and the number of repaints expected from it.
  ExpectRepaints(
      repaints,
      {
          {"caption", [&] { p.SetCaption(p3skY, QStringLiteral("depth")); }, 1},
          {"label distance", [&] { p.SetLabDist(p3skZ, 30); }, 1},
          {"frame style", [&] { p.SetFrameStyle(fsSimple); }, 1},
          {"average colour", [&] { p.SetColorCodeAvg(true); }, 1},
          {"angle z", [&] { p.SetViewAngleZ(400); }, 2},  // stored as 40, then differs again
          {"scale x", [&] { p.SetScaleFactX(0.5); }, 2},
          {"scale y", [&] { p.SetScaleFactY(0.7); }, 2},
          {"scale z", [&] { p.SetScaleFactZ(2); }, 2},
          {"colour high", [&] { p.SetColorHigh(0x112233); }, 2},
          {"background", [&] { p.SetColorBakGnd(0x445566); }, 2},
      });
  EXPECT_EQ(p.Caption(p3skY), QStringLiteral("depth"));
  EXPECT_DOUBLE_EQ(p.ViewAngleZ(), 40);
  EXPECT_EQ(p.Colors().High, 0x112233u);
  EXPECT_EQ(p.ColorBakGnd(), 0x445566u);
  EXPECT_EQ(p.Picture().pixelColor(3, 3), TColorToQColor(0x445566));
  int rendered = 0;
  p.OnDataRendered = [&](QObject *, QPainter &c) {
    ++rendered;
    // The handler receives the painter while it is still active, on a picture of full width.
    EXPECT_EQ(c.device()->width(), 650);
  };
  repaints = 0;
  p.Clear();
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(rendered, 1);
  EXPECT_EQ(p.MaxZ(), 0);
  // Clearing sets the heights to 0.
  EXPECT_EQ(p.GridMat.GetVal(3, 3), 0);
  // A grid resized while painting is held reaches the maps when the hold ends.
  p.SetSuppressPaint(true);
  p.GridMat.Resize(9, 7);
  EXPECT_EQ(p.ProjMapX.NrOfColumns(), 6);
  p.SetSuppressPaint(false);
  EXPECT_EQ(p.ProjMapZ.NrOfColumns(), 9);
  EXPECT_EQ(p.ProjMapY.NrOfRows(), 7);
}

TEST(Plot3DTest, ScreenshotOfEveryMeshKindAndBoxStyle) {
  const int w = 325, h = 250;
  QImage sheet(4 * w, 2 * h, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  int tile = 0;
  auto shoot = [&](TMeshKind kind, TBoundingBox box, TColorCodingMode mode) {
    TPlot3D p;
    p.SetSize(w, h);
    // The diagonal of the box is 300 * 1.73, about 520 pixels. At 0.45 it takes 234 and fits the
    // tile height of 250 from any angle.
    p.SetMagnification(0.45);
    Hill(p, 24, 20);
    p.SetMeshKind(kind);
    p.SetBoundBoxStyle(box);
    p.SetColorCodingMode(mode);
    // Each tile is tilted and turned further than the one before, up to 95 and 190 degrees in the
    // last.
    p.SetViewAngles(60 + 5 * tile, 15 + 25 * tile);
    // Tiles fill rows of four, so tile 5 goes to column 1 of row 1, at (325, 250).
    painter.drawImage((tile % 4) * w, (tile / 4) * h, p.Picture());
    ++tile;
  };
  // Five mesh kinds and the three calls after the loop fill the eight places of the sheet.
  for (TMeshKind k : {mkMesh, mkWaterfallHorz, mkWaterfallVert, mkWaterfallDiag, mkGrid})
    shoot(k, bbFaces, ccmTwoColors);
  shoot(mkMesh, bbFrame, ccmThreeColors);
  shoot(mkMesh, bbNone, ccmThreeColors);
  shoot(mkWaterfallHorz, bbFaces, ccmThreeColors);
  // The painter has to finish before the sheet is saved.
  painter.end();
  // Saving does not create directories, so the output path is made first.
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(sheet.save((VareloTestOutput() + QStringLiteral("/plot3d_kinds.png"))));
}

}  // namespace
