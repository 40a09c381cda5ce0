// The dendrogram's layout and drawing: settings, ranges and transform in four orientations,
// class colours, labels, marked object, crosshair, the node under a pixel, copies and pictures.
#include "charts/dendrogram.h"
#include "dendrogramfixture.h"
#include "foundation/colors.h"
#include "foundation/errors.h"
#include "tests/common/testpaths.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Six objects joined by single linkage on a 300 x 300 control. The object range 0 to 7 leaves one
// free place on either side. Painting is released last, when tree and range are complete.
struct DendrogramDrawing : ::testing::Test {
  TDendrogramModel d;
  void SetUp() override {
    d.SetSize(300, 300);
    FillTree(d, SixObjects);
    d.SetClusterMethod(cmSingleLink);
    d.SetRange(0, 7, 0, 40);
    d.SetSuppressPaint(false);
  }
  QRgb At(int x, int y) const { return d.Picture().pixel(x, y); }
  static QRgb Rgb(TColor c) { return TColorToQColor(c).rgb(); }
  // The merge that joins Node as a member.
  int StepOf(int node) const {
    // Columns 1 and 2 of the result hold the two members of merge k, and n objects take n - 1
    // merges. The root is a member of none and yields 0.
    for (int k = 1; k < d.Data->NrOfRows(); ++k)
      if (d.ClustResult().Elem(1, k) == node || d.ClustResult().Elem(2, k) == node) return k;
    return 0;
  }
  // Pixel on an object's leg halfway up to its merge.
  QPoint OnLeg(int obj) const {
    // A leg runs from distance 0 to the height of the object's merge, so half that height is
    // surely on it. Objects lie along x in the upward and downward layouts and along y in the
    // other two.
    const int p = d.ObjToPixel(d.DendroCoord().Elem(obj));
    const int q = d.DistToPixel(d.ClustDist().Elem(StepOf(obj)) / 2);
    const bool vertical = d.Orientation() == dirUpward || d.Orientation() == dirDownward;
    return vertical ? QPoint(p, q) : QPoint(q, p);
  }
};

TEST_F(DendrogramDrawing, SettingsAreClampedOrIgnored) {
  // Sizes below 120, margins outside 0 to 200 and scale strips outside 0 to 120 are pulled to the
  // nearest limit.
  d.SetSize(50, 90);
  EXPECT_EQ(d.Width(), 120);
  EXPECT_EQ(d.Height(), 120);
  d.SetMargin(250);
  EXPECT_EQ(d.Margin(), 200);
  d.SetMargin(-5);
  EXPECT_EQ(d.Margin(), 0);
  d.SetScaleWidth(150);
  EXPECT_EQ(d.ScaleWidth(), 120);
  d.SetScaleHeight(-1);
  EXPECT_EQ(d.ScaleHeight(), 0);
  // A single end that would leave the range empty or reversed is ignored: 7 equals the high end,
  // and -3 lies below the low end 0.
  d.SetObjLow(7);
  EXPECT_EQ(d.ObjLow(), 0);
  d.SetDistHigh(-3);
  EXPECT_EQ(d.DistHigh(), 40);
  // SetRange sorts reversed pairs, so 2, 1 becomes 1..2 and 5, 0 becomes 0..5.
  d.SetRange(2, 1, 5, 0);
  EXPECT_EQ(d.ObjLow(), 1);
  EXPECT_EQ(d.ObjHigh(), 2);
  EXPECT_EQ(d.DistLow(), 0);
  EXPECT_EQ(d.DistHigh(), 5);
  d.SetRange(1, 1, 0, 5);
  // One empty pair rejects the whole call: the valid object range 0..3 is dropped along with 4..4,
  // and ObjHigh stays 2.
  d.SetRange(0, 3, 4, 4);
  EXPECT_EQ(d.ObjHigh(), 2);
  EXPECT_EQ(d.DistHigh(), 5);
  // The marked object is limited to the six rows, with 0 standing for none.
  d.SetMarkedObject(99);
  EXPECT_EQ(d.MarkedObject(), 6);
  d.SetMarkedObject(-2);
  EXPECT_EQ(d.MarkedObject(), 0);
}

TEST_F(DendrogramDrawing, AutoRangeSpansObjectsAndTheHighestMerge) {
  std::vector<double> x;
  for (int i = 0; i < 20; ++i) x.push_back(i * i * 0.01);
  FillTree(d, x);
  d.SetClusterMethod(cmSingleLink);
  d.SetDistMeasure(dmManhattan);
  double top = 0;
  for (int k = 1; k < 20; ++k) top = std::max(top, d.ClustDist().Elem(k));
  d.AutoRange();
  EXPECT_DOUBLE_EQ(d.ObjLow(), 0);
  // Twenty objects get the range 0 to 21, a free place at each end, and the distance axis ends 5 %
  // above the highest merge.
  EXPECT_DOUBLE_EQ(d.ObjHigh(), 21);
  EXPECT_DOUBLE_EQ(d.DistLow(), 0);
  EXPECT_DOUBLE_EQ(d.DistHigh(), 1.05 * top);
}

struct TransformCase {
  TDirection dir;
  // Pixels of object 0 and 7 and of distance 0 and 40 on a 300 x 300 control.
  int obj0, obj7, dist0, dist40;
};

TEST_F(DendrogramDrawing, TransformOfEachOrientation) {
  // Margin 120, scale strips 30 high and 60 wide.
  const TransformCase cases[] = {{dirUpward, 60, 300, 120, 300},
                                 {dirDownward, 60, 300, 180, 0},
                                 {dirLeftward, 30, 300, 120, 300},
                                 {dirRightward, 30, 300, 180, 0}};
  for (const TransformCase &c : cases) {
    SCOPED_TRACE(int(c.dir));
    d.SetOrientation(c.dir);
    EXPECT_EQ(d.ObjToPixel(0), c.obj0);
    EXPECT_EQ(d.ObjToPixel(7), c.obj7);
    EXPECT_EQ(d.DistToPixel(0), c.dist0);
    EXPECT_EQ(d.DistToPixel(40), c.dist40);
    // At 4.5 pixels per unit, distance 20 falls on a whole pixel, 90 away from the feet, so the
    // way back is exact.
    EXPECT_DOUBLE_EQ(d.PixelToDist(d.DistToPixel(20)), 20);
    // Every object's leg is drawn in the tree's colour.
    for (int obj = 1; obj <= 6; ++obj) EXPECT_EQ(At(OnLeg(obj).x(), OnLeg(obj).y()), Rgb(0));
  }
}

TEST_F(DendrogramDrawing, JoinsTakeTheirMembersCommonClassColour) {
  d.SetOrientation(dirLeftward);
  // No object is marked, so that no marker covers the pixels read below.
  d.SetMarkedObject(0);
  d.SetClassColor(3, 0x0000FF);
  d.SetClassColor(4, 0xFF0000);
  d.SetClassSubTree(1, 3);
  d.SetClassSubTree(2, 3);
  d.SetClassSubTree(3, 3);
  d.SetClassSubTree(4, 4);
  d.SetShowClassColors(true);
  // The join of an object's merge, halfway between its members.
  const auto joinPixel = [&](int obj) {
    // Merge k creates node NrOfRows + k, and the position of that node lies midway between its
    // members. With six objects, merge 1 is node 7.
    const int k = StepOf(obj);
    return At(d.DistToPixel(d.ClustDist().Elem(k)),
              d.ObjToPixel(d.DendroCoord().Elem(d.Data->NrOfRows() + k)));
  };
  EXPECT_EQ(At(OnLeg(1).x(), OnLeg(1).y()), Rgb(0x0000FF));
  EXPECT_EQ(At(OnLeg(4).x(), OnLeg(4).y()), Rgb(0xFF0000));
  EXPECT_EQ(joinPixel(1), Rgb(0x0000FF));
  // Object 3 is joined with a member of another class, so this join falls back to the plain tree
  // colour.
  EXPECT_EQ(joinPixel(3), Rgb(0));
  d.SetShowClassColors(false);
  EXPECT_EQ(joinPixel(1), Rgb(0));
}

TEST_F(DendrogramDrawing, LabelHandlerSeesEveryObjectAndSetsItsColour) {
  std::vector<int> seen;
  // The colour is set before the handler is attached; a repaint caused by it would otherwise add
  // entries to the list.
  d.SetColorDendrogram(0x008000);
  d.OnBeforeShowObjLabel = [&](QObject *, int obj, QString &text, TColor &color) {
    seen.push_back(obj);
    EXPECT_EQ(color, 0x008000u);
    text = QStringLiteral("WWWW");
    color = 0x0000FF;
  };
  // The change of orientation triggers the one repaint in which the handler sees six objects. The
  // colour it receives is the tree's, and what it writes back is used for the text in the left 120
  // columns.
  d.SetOrientation(dirLeftward);
  EXPECT_EQ(seen.size(), 6u);
  int red = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 120; ++x) red += At(x, y) == Rgb(0x0000FF);
  EXPECT_GT(red, 20);
}

TEST_F(DendrogramDrawing, MarkedObjectAndCrossHair) {
  // Empty labels keep the strip beside the feet clear for the marker.
  d.OnBeforeShowObjLabel = [](QObject *, int, QString &text, TColor &) { text.clear(); };
  d.SetOrientation(dirLeftward);
  const QPoint leg = OnLeg(2);
  d.SetMarkedObject(2);
  d.SetMarkedObjType(motBoldFoot);
  // The bold mark thickens the leg itself, so the row next to it is black even halfway up.
  EXPECT_EQ(At(leg.x(), leg.y() + 1), Rgb(0));
  d.SetMarkedObjType(motNone);
  EXPECT_NE(At(leg.x(), leg.y() + 1), Rgb(0));
  d.SetMarkedObjType(motTriangle);
  // The triangle's base, 7 pixels wide, lies in the label strip beside the foot.
  const int a = d.DistToPixel(0) + 1;
  // The feet are at 120, which puts a at 121 and the base at column 114. Rows -3 to +3 around the
  // leg make the 7 pixels, and +4 is already outside.
  EXPECT_EQ(At(a - 7, leg.y() + 3), Rgb(0));
  EXPECT_EQ(At(a - 7, leg.y() - 3), Rgb(0));
  EXPECT_NE(At(a - 7, leg.y() + 4), Rgb(0));

  TCrossHair ch;
  ch.SetMode(chBox);
  ch.SetColor(0xFF00FF);
  ch.SetLineWid(5);
  ch.SetLineType(psDash);
  // The first coordinate belongs to the object axis and the second to the distance axis. In this
  // orientation that means y = 30 + 3.5 * 270 / 7 = 165 and x = 120 + 30 * 4.5 = 255.
  ch.SetPos(3.5, 30);
  d.SetCrossHair(ch);
  const int cx = d.DistToPixel(30), cy = d.ObjToPixel(3.5);
  EXPECT_EQ(At(cx + 10, cy), Rgb(0xFF00FF));
  // The box reaches 10 pixels from the centre. A dashed line is drawn one pixel wide despite the
  // width of 5, so the row beside it stays free.
  EXPECT_NE(At(cx + 10, cy + 1), Rgb(0xFF00FF));
  EXPECT_EQ(At(cx, cy - 10), Rgb(0xFF00FF));
  EXPECT_EQ(At(cx + 1, cy + 1), Rgb(d.ColorDendrogramBackGnd()));
  // A solid line does use the width: 5 pixels cover the centre and two on either side, which the
  // offsets of 2 below rely on.
  d.CrossHair().SetLineType(psSolid);
  d.CrossHair().SetMode(chBoth);
  EXPECT_EQ(At(cx - 60, cy + 2), Rgb(0xFF00FF));
  EXPECT_EQ(At(cx + 2, 100), Rgb(0xFF00FF));
  d.CrossHair().SetMode(chCrossBox);
  EXPECT_NE(At(cx + 10, cy), Rgb(0xFF00FF));
}

TEST_F(DendrogramDrawing, FindClusterAtPosUsesOnlyDrawnLegs) {
  TDendrogramModel fresh;
  FillTree(fresh, SixObjects);
  // The lookup works on the legs of the last drawing, not on the tree. This model has its tree,
  // but painting was never released.
  EXPECT_EQ(fresh.FindClusterAtPos(200, 100), 0);  // nothing drawn yet
  for (const TDirection dir : {dirUpward, dirDownward, dirLeftward, dirRightward}) {
    SCOPED_TRACE(int(dir));
    d.SetOrientation(dir);
    for (int obj = 1; obj <= 6; ++obj)
      EXPECT_EQ(d.FindClusterAtPos(OnLeg(obj).x(), OnLeg(obj).y()), obj);
  }
  d.SetOrientation(dirLeftward);
  // Between two legs the nearer one; the label strip holds no leg.
  const QPoint a = OnLeg(1), b = OnLeg(2);
  const int nearA = a.y() + (b.y() > a.y() ? 1 : -1);
  EXPECT_EQ(d.FindClusterAtPos(a.x(), nearA), 1);
  EXPECT_EQ(d.FindClusterAtPos(60, a.y()), 0);
  // The root has no leg: above its merge nothing is found.
  const int root = d.DistToPixel(d.ClustDist().Elem(5)) + 5;
  EXPECT_EQ(d.FindClusterAtPos(root, 150), 0);
}

TEST_F(DendrogramDrawing, ScalableFontTurnsLabelsUpright) {
  d.SetFont(QFont(QStringLiteral("No Such Family 45")));
  // The family does not exist, so the property has to be judged by the font that Qt puts in its
  // place.
  EXPECT_EQ(d.IsTTFont(), QFontDatabase::isSmoothlyScalable(QFontInfo(d.Font()).family()));
  d.SetFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  ASSERT_TRUE(d.IsTTFont());
  d.OnBeforeShowObjLabel = [](QObject *, int obj, QString &text, TColor &) {
    // Only object 1 keeps a label, so the inked box measures a single text and not a row of them.
    text = obj == 1 ? QStringLiteral("WWWWWW") : QString();
  };
  // The extent of the ink in the label strip.
  const auto inkedBox = [&] {
    QRect box;
    for (int y = 2; y < d.Margin(); ++y)
      for (int x = d.ScaleHeight(); x < 298; ++x)
        if (At(x, y) != Rgb(d.ColorLabelsBG())) box |= QRect(x, y, 1, 1);
    return box;
  };
  d.SetOrientation(dirUpward);
  // Six wide letters give a box much taller than wide when the text is turned, and the reverse
  // once staggered labels force it to run horizontally. The turned text must end close to the feet
  // at the edge of the margin.
  const QRect upright = inkedBox();
  EXPECT_GT(upright.height(), 2 * upright.width());
  EXPECT_NEAR(upright.bottom(), d.Margin() - 3, 2);
  d.SetForceStaggeredLabels(true);
  const QRect staggered = inkedBox();
  EXPECT_GT(staggered.width(), 2 * staggered.height());
}

TEST_F(DendrogramDrawing, Copies) {
  d.CopyToBitmap(nullptr, true);
  QImage img;
  d.SetFrameStyle(fsSimple);
  d.CopyToBitmap(&img, false);
  EXPECT_EQ(img.size(), QSize(300, 300));
  EXPECT_NE(img.pixel(0, 150), At(0, 150));  // the frame only on the screen picture
  d.CopyToClipboard(false);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(300, 300));
  QTemporaryDir dir;
  // The name is cut at its first dot, not its last: out.v2.png is written as out.bmp. A folder
  // that does not exist raises the file error.
  d.CopyToBMP(dir.filePath("out.v2.png"), true);
  EXPECT_TRUE(QFile::exists(dir.filePath("out.bmp")));
  EXPECT_THROW(d.CopyToBMP(dir.filePath("missing/out.bmp"), true), EQKTFileSysError);
}

// Four orientations with class colours, a marked object and a crosshair, side by side.
TEST(DendrogramScreenshot, FourOrientationsWithClassColours) {
  TDendrogram w;
  w.resize(320, 300);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  TDendrogramModel &d = w.Model();
  std::vector<double> x;
  for (int i = 0; i < 24; ++i) x.push_back(std::sin(i * 1.7) * 20 + i * (i % 3));
  FillTree(d, x);
  d.AutoRange();
  // A merge exactly at the threshold still counts as joined, so the small amount taken off
  // excludes it. With 24 objects this is merge 21 of 23; as long as the heights rise, the last
  // three merges are cut and four classes remain.
  d.CalcClasses(d.ClustDist().Elem(d.Data->NrOfRows() - 3) - 1e-9);
  d.SetShowClassColors(true);
  d.SetMarkedObject(5);
  d.SetMarkedObjType(motTriangle);
  d.SetMarginIsMoveable(true);
  d.CrossHair().SetPos(12, d.DistHigh() / 2);
  d.SetMargin(60);
  QImage sheet(640, 600, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  const TDirection dirs[] = {dirUpward, dirDownward, dirLeftward, dirRightward};
  for (int i = 0; i < 4; ++i) {
    d.SetOrientation(dirs[i]);
    // Places the pictures two by two: i % 2 selects the column and i / 2 the row.
    p.drawImage((i % 2) * 320, (i / 2) * 300, d.Picture());
  }
  p.end();
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(sheet.save((VareloTestOutput() + QStringLiteral("/dendrogram_orientations.png"))));
}

}  // namespace
