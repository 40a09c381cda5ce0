// Rotatable 3D display: rotation matrices against a numpy fixture, property limits, the item
// store, the display list, the searches (lasso against matplotlib), painting, the mouse driven
// through the window, exports, and a screenshot of a class-coloured scatter with labels.
#include "charts/rot3d.h"
#include "charts/rot3dcontrol.h"
#include "foundation/colors.h"
#include "rastercompare.h"
#include "repaintcases.h"
#include "tests/common/testpaths.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Fills the matrix row by row from nine fields starting at from: i = 5 lands in row 1, column 2. f
// must hold from + 9 fields. A field that is no integer reads as 0, so a damaged line shows up as
// a mismatch.
TRotMatrix Matrix(const QStringList &f, int from) {
  TRotMatrix m{};
  for (int i = 0; i < 9; ++i) m[i / 3][i % 3] = f[from + i].toInt();
  return m;
}

// The open check doesn't stop the test. If it fails, the list comes back empty and the callers'
// loops run over nothing, so each caller also checks how much it read.
QStringList FixtureLines() {
  QFile f((VareloTestData() + QStringLiteral("/rot3d.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(Rot3DTest, RotationMatricesMatchProductsOfElementaryRotations) {
  int n = 0;
  for (const QString &line : FixtureLines()) {
    const QStringList f = line.split(' ');
    if (f[0] == "rot2") {
      // A rot2 line holds two angles before the matrix, so the nine entries start at field 3; a
      // rot3 line holds three and they start at field 4.
      EXPECT_EQ(RotMatrix2D(f[1].toDouble(), f[2].toDouble(), adLeftHanded), Matrix(f, 3))
          << line.toStdString();
      ++n;
    } else if (f[0] == "rot3") {
      EXPECT_EQ(RotMatrix3D(f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), adLeftHanded),
                Matrix(f, 4))
          << line.toStdString();
      ++n;
    }
  }
  // Without this count a missing fixture, or one whose keywords changed, would pass with nothing
  // compared.
  EXPECT_EQ(n, 24);
}

TEST(Rot3DTest, DefaultViewAndHandedness) {
  TRot3D r;
  // Entries are whole thousandths. The default z angle is 210 degrees, whose cosine -0.866 is
  // stored as -866.
  EXPECT_EQ(r.RotMat()[0], (std::array<int32_t, 3>{-866, 500, 0}));
  // GetRotMat counts from 1 and returns fractions: (1, 1) is RotMat()[0][0] / 1000. An index
  // outside 1 to 3, such as 0 or 4, gives 0.
  EXPECT_DOUBLE_EQ(r.GetRotMat(1, 1), -0.866);
  EXPECT_EQ(r.GetRotMat(0, 1), 0);
  EXPECT_EQ(r.GetRotMat(1, 4), 0);
  // A copy, not a reference: SetAxDir changes the matrix that the loop compares against. The other
  // handedness swaps the first two columns and leaves the third alone.
  const TRotMatrix left = r.RotMat();
  r.SetAxDir(adRightHanded);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.RotMat()[i][0], left[i][1]);
    EXPECT_EQ(r.RotMat()[i][1], left[i][0]);
    EXPECT_EQ(r.RotMat()[i][2], left[i][2]);
  }
  r.SetAxDir(adLeftHanded);
  r.SetMouseRot3Axes(true);
  // Turning on three-axis rotation rebuilds the matrix at once and brings in the y angle, 150 by
  // default, which the two-axis matrix doesn't use.
  EXPECT_EQ(r.RotMat(), RotMatrix3D(110, 150, 210, adLeftHanded));
  EXPECT_EQ(r.CentX(), 225);
  EXPECT_EQ(r.CentY(), 150);
}

TEST(Rot3DTest, PropertyLimits) {
  TRot3D r;
  struct TBox {
    int set, stored;
  };
  // Sizes are held to 0 to 4000 and made even downwards, so 801 is stored as 800 and 7 as 6.
  for (const TBox t : {TBox{801, 800}, TBox{9000, 4000}, TBox{-5, 0}, TBox{7, 6}}) {
    r.SetBoundBoxSize(t.set);
    EXPECT_EQ(r.BoundBoxSize(), t.stored) << t.set;
  }
  struct TMag {
    double set, read;
    int magnify;
  };
  // The magnification is limited to 0.1 to 5.0, and Magnify is 4000 divided by it: 10 becomes 5.0
  // and gives 800, 0.01 becomes 0.1 and gives 40000.
  for (const TMag t : {TMag{10, 5.0, 800}, TMag{0.01, 0.1, 40000}, TMag{0.8, 0.8, 5000}}) {
    r.SetMagnification(t.set);
    EXPECT_DOUBLE_EQ(r.Magnification(), t.read);
    EXPECT_EQ(r.Magnify(), t.magnify);
  }
  r.SetLineWidth(0);
  EXPECT_EQ(r.LineWidth(), 1);
  r.SetLineWidth(40);
  EXPECT_EQ(r.LineWidth(), 32);
  // Only the low 24 bits are kept as colour. The display list needs the top byte of Prop for its
  // item code.
  r.SetColorData(0x12345678);
  EXPECT_EQ(r.ColorData(), 0x345678u);
  r.SetAllocSize(0);
  EXPECT_EQ(r.AllocSize(), 1000);
  r.SetAllocSize(1000001);
  EXPECT_EQ(r.AllocSize(), 1000);
  r.SetAxSize(5000);
  EXPECT_EQ(r.AxSize(), 4000);
  // The centre stays within the picture, 450 by 300 by default, so 1000 stops at 450 and -3 at 0.
  r.SetCentX(1000);
  EXPECT_EQ(r.CentX(), 450);
  r.SetCentY(-3);
  EXPECT_EQ(r.CentY(), 0);
}

TEST(Rot3DTest, ItemStore) {
  TRot3D r;
  EXPECT_EQ(r.TypeOfFirstItem(), tkNone);
  EXPECT_EQ(r.TypeOfLastItem(), tkNone);
  // Allocation goes in steps of two here: the four items below take two steps, and the allocated
  // count is back at 0 once the last item is removed.
  r.SetAllocSize(2);
  r.SetColorData(0xFF);
  r.SetDataTag(7);
  r.SetLineWidth(3);
  r.MarkAt(1, 2, 3, 25);
  r.Moveto(0, 0, 0);
  r.Drawto(1, 1, 1);
  r.Line(0, 0, 0, 2, 2, 2);
  EXPECT_EQ(r.NumItems(), 4);
  EXPECT_EQ(r.NumAllocated(), 4);
  EXPECT_EQ(r.TypeOfFirstItem(), tkMarkAt);
  EXPECT_EQ(r.TypeOfLastItem(), tkLine);
  // marklw has two meanings: the mark code for a MarkAt item, the line width for line items. Hence
  // 25 for the mark and 3 for the Drawto, though both were added with width 3 set.
  EXPECT_EQ(r.GetChartItem(0).marklw, 25);
  EXPECT_EQ(r.GetChartItem(0).tag, 7);
  EXPECT_EQ(r.GetChartItem(2).marklw, 3);
  EXPECT_EQ(r.GetChartItem(3).z2, 2);
  // Reading past either end gives an item of kind tkNone instead of failing.
  EXPECT_EQ(r.GetChartItem(4).ItemKind, tkNone);
  EXPECT_EQ(r.GetChartItem(-1).ItemKind, tkNone);
  Tr3ChartItem it = r.GetItemParams(0);
  // An item of kind tkNone is refused as a whole, so x stays 1. The same item passes once its kind
  // is valid.
  it.ItemKind = tkNone;
  it.x = 99;
  r.SetItemParams(0, it);
  EXPECT_EQ(r.GetChartItem(0).x, 1);
  it.ItemKind = tkMarkAt;
  r.SetItemParams(0, it);
  EXPECT_EQ(r.GetChartItem(0).x, 99);
  r.RemoveItem(9);
  EXPECT_EQ(r.NumItems(), 4);
  r.RemoveFirstItem();
  EXPECT_EQ(r.TypeOfFirstItem(), tkMoveto);
  // Later items move down after a removal. With the mark gone the store is Moveto, Drawto, Line,
  // so index 1 takes out the Drawto and the Line stays last.
  r.RemoveItem(1);
  EXPECT_EQ(r.TypeOfLastItem(), tkLine);
  r.RemoveLastItem();
  r.RemoveLastItem();
  EXPECT_EQ(r.NumItems(), 0);
  EXPECT_EQ(r.NumAllocated(), 0);
}

TEST(Rot3DTest, DisplayListCodesMeansAndScales) {
  TRot3D r;
  r.MakeVisible();
  EXPECT_EQ(r.NRotObj(), 0);
  r.SetColorData(0x00FF00);
  r.SetLineWidth(2);
  r.Line(0, 0, 5, 10, 4, 5);
  r.MakeVisible();
  // One Line item makes two entries, its start and its end. The top byte of Prop is 1 for the
  // start and 2 for the drawn end, the rest is the colour, and BackLink leads back to the item.
  ASSERT_EQ(r.NRotObj(), 2);
  const auto &d = r.DisplayList();
  EXPECT_EQ(d[0].Prop, 0x0100FF00u);
  EXPECT_EQ(d[1].Prop, 0x0200FF00u);
  EXPECT_EQ(d[1].LineWid, 2);
  EXPECT_EQ(d[1].BackLink, 0);
  // The automatic origin is the mean of each coordinate, and the scale is 1000 divided by its
  // spread: x runs from 0 to 10, giving origin 5 and factor 100; y from 0 to 4 gives 2 and 250. So
  // x = 0 lands at (0 - 5) * 100 = -500, and y = 4 at (4 - 2) * 250 = 500.
  EXPECT_DOUBLE_EQ(r.OriginX(), 5);
  EXPECT_DOUBLE_EQ(r.OriginY(), 2);
  EXPECT_DOUBLE_EQ(r.OriginZ(), 5);
  EXPECT_DOUBLE_EQ(r.ScaleFactX(), 100);
  EXPECT_DOUBLE_EQ(r.ScaleFactY(), 250);
  EXPECT_DOUBLE_EQ(r.ScaleFactZ(), 1);  // no spread in z
  EXPECT_EQ(d[0].x, -500);
  EXPECT_EQ(d[1].y, 500);
  // Isometric display uses the smallest of the three factors for every axis: 1 out of 100, 250 and
  // 1 here, and 3 out of 3, 4 and 5 below.
  r.SetIsoMetric(true);
  EXPECT_DOUBLE_EQ(r.ScaleFactY(), 1);
  r.SetAutoScale(false);
  r.SetScaleFactors(3, 4, 5);
  r.MakeVisible();
  EXPECT_DOUBLE_EQ(r.ScaleFactZ(), 3);
  r.SetIsoMetric(false);  // the factors in use were stored back
  EXPECT_DOUBLE_EQ(r.ScaleFactZ(), 3);
  r.SetAutoOrigin(false);
  // With the origin fixed at 0 and the x factor still 3, the segment's end at x = 10 lands at 30.
  r.SetOrigins(0, 0, 0);
  r.MakeVisible();
  EXPECT_EQ(r.DisplayList()[1].x, 30);
  r.MarkAt(1, 1, 1, 65);
  r.MakeVisible();
  EXPECT_EQ(r.DisplayList()[2].Prop >> 24, 3u);
  EXPECT_EQ(r.DisplayList()[2].Mark, 65);
  // Huge coordinates saturate instead of wrapping.
  r.MarkAt(1e300, 0, 0, 1);
  r.MakeVisible();
  EXPECT_EQ(r.DisplayList()[3].x, 2147483647);
}

TEST(Rot3DTest, SingleOriginAndScaleWritesRepaintOnChange) {
  TRot3D r;
  int repaints = 0;
  r.OnRepaint = [&] { ++repaints; };
  r.SetOriginY(2);
  r.SetOriginY(2);
  r.SetScaleFactZ(4);
  r.SetScaleFactZ(4);
  r.SetOriginX(-1);
  r.SetOriginZ(3);
  r.SetScaleFactX(0.5);
  r.SetScaleFactY(7);
  // Eight writes, two of which repeat the value before them, leave six changes and so six
  // repaints.
  EXPECT_EQ(repaints, 6);
  EXPECT_EQ(std::vector<double>({r.OriginX(), r.OriginY(), r.OriginZ()}),
            std::vector<double>({-1, 2, 3}));
  EXPECT_EQ(std::vector<double>({r.ScaleFactX(), r.ScaleFactY(), r.ScaleFactZ()}),
            std::vector<double>({0.5, 7, 4}));
}

TEST(Rot3DTest, NearestItems) {
  TRot3D r;
  double dist = 0;
  EXPECT_EQ(r.FindNearestItemReal(0, 0, 0, tkEverything, dist), -1);
  EXPECT_EQ(r.FindNearestItemScreen(0, 0, tkEverything, dist), -1);
  // Starts with a stale entry to show that the search empties the list even when there is nothing
  // to find.
  TIntArray list{5};
  EXPECT_EQ(r.FindEncircledData({{0, 0}, {500, 0}, {500, 500}}, list), 0);
  EXPECT_TRUE(list.empty());
  r.MarkAt(0, 0, 0, 1);
  r.MarkAt(2, 0, 0, 1);
  r.Line(1, 1, 0, 5, 5, 5);
  // Same place as item 0, so searches near it must settle a tie, and the lower index wins.
  r.MarkAt(0, 0, 0, 1);
  struct TCase {
    double x, y, z;
    Tr3Item kind;
    int index;
    double dist;
  };
  // The search in data coordinates measures a Line from its start only: from (5, 5, 5) to (1, 1,
  // 0) is the root of 16 + 16 + 25, although the segment ends exactly there. When no item has the
  // wanted kind, the index is -1 and the distance is the root of DBL_MAX.
  for (const TCase t : {TCase{0.1, 0, 0, tkEverything, 0, 0.1}, TCase{1, 0, 0, tkMarkAt, 0, 1},
                        TCase{1, 1, 0, tkMarkAt, 0, std::sqrt(2.0)},
                        TCase{5, 5, 5, tkLine, 2, std::sqrt(16.0 + 16 + 25)},
                        TCase{0, 0, 0, tkMoveto, -1, std::sqrt(DBL_MAX)},
                        TCase{0, 0, 0, tkNone, -1, std::sqrt(DBL_MAX)}}) {
    EXPECT_EQ(r.FindNearestItemReal(t.x, t.y, t.z, t.kind, dist), t.index) << t.x;
    EXPECT_DOUBLE_EQ(dist, t.dist) << t.x;
  }
  r.MakeVisible();
  // The far end of the segment is a candidate too.
  const auto &far = r.DisplayList()[3];
  // The two marks take entries 0 and 1 and the segment 2 and 3, so entry 3 is its far end. The
  // search answers with the item's index, 2, not the entry's.
  const QPoint p = r.Project(far.x, far.y, far.z);
  EXPECT_EQ(r.FindNearestItemScreen(p.x() + 1, p.y(), tkLine, dist), 2);
  EXPECT_DOUBLE_EQ(dist, 1);
  EXPECT_EQ(r.FindNearestItemScreen(p.x() + 1, p.y(), tkMoveto, dist), -1);
  const auto &first = r.DisplayList()[0];
  const QPoint q = r.Project(first.x, first.y, first.z);
  EXPECT_EQ(r.FindNearestItemScreen(q.x(), q.y(), tkMarkAt, dist), 0);  // ties keep the first
  r.Clear();
  // The store is empty now, yet the screen search still answers 0. Its result alone doesn't prove
  // that the item exists.
  EXPECT_EQ(r.FindNearestItemScreen(q.x(), q.y(), tkEverything, dist), 0);
}

TEST(Rot3DTest, LassoMatchesMatplotlib) {
  TRot3D r;
  // Automatic origin and scale would depend on the spread of the points; switched off, the
  // fixture's coordinates keep their meaning.
  r.SetAutoOrigin(false);
  r.SetAutoScale(false);
  TPDblArray polygon;
  TIntArray expected;
  for (const QString &line : FixtureLines()) {
    const QStringList f = line.split(' ');
    if (f[0] == "view") {
      r.SetViewAngles(f[1].toDouble(), 0, f[2].toDouble());
      // The fixture gives Magnify itself, so it is turned back into a magnification: 5000 becomes
      // 0.8. The check after it stops the test if limits or rounding changed the value, since
      // every projected point would then be off.
      r.SetMagnification(4000.0 / f[3].toInt());
      ASSERT_EQ(r.Magnify(), f[3].toInt());
    } else if (f[0] == "point") {
      // Marks are added in file order, so the n-th point line, counted from 0, is item n. The
      // numbers on the inside line refer to these.
      r.MarkAt(f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), 1);
    } else if (f[0] == "polygon") {
      for (int i = 1; i + 1 < f.size(); i += 2)
        polygon.push_back({f[i].toDouble(), f[i + 1].toDouble()});
    } else if (f[0] == "inside") {
      for (int i = 1; i < f.size(); ++i) expected.push_back(f[i].toInt());
    }
  }
  // The lasso works on projected points, so the display list must be built after the last mark is
  // added.
  r.MakeVisible();
  TIntArray found;
  EXPECT_EQ(r.FindEncircledData(polygon, found), int(expected.size()));
  EXPECT_EQ(found, expected);
  // Guards against an empty fixture, where nothing found would match nothing expected.
  EXPECT_GT(expected.size(), 20u);
}

QImage Picture(TRot3D &r, bool BlkWhite) {
  QImage img;
  r.CopyToBitmap(&img, BlkWhite, false);
  return img;
}

// TColor keeps red in its lowest byte, so a pure red pixel reads 0x0000FF, the reverse of a QRgb.
TColor At(const QImage &img, int x, int y) {
  return QColorToTColor(img.pixelColor(x, y));
}

TEST(Rot3DTest, FaceShadesAndAStraightOnFace) {
  struct TCase {
    TColor lo, hi;
    int a;
    TColor result;
  };
  // The shade runs from lo at 0 to hi at 400, channel by channel, with the step cut towards zero.
  // At 100, a channel going from 255 to 0 drops 63.75, cut to 63, and ends at 192, which is 0xC0;
  // one going from 0 to 255 ends at 63, or 0x3F.
  for (const TCase t :
       {TCase{0xC0C0C0, 0xEEEEEE, 0, 0xC0C0C0}, TCase{0xC0C0C0, 0xEEEEEE, 400, 0xEEEEEE},
        TCase{0x000000, 0xFF8040, 200, 0x7F4020}, TCase{0xFF0000, 0x0000FF, 100, 0xC0003F}})
    EXPECT_EQ(FaceShade(t.lo, t.hi, t.a), t.result) << t.a;
  TRot3D r;
  r.SetShowAxes(false);
  r.SetViewAngles(0, 0, 0);
  // Seen along z, the z-minus face is straight on and gets the high colour.
  EXPECT_EQ(At(Picture(r, false), 245, 170), 0xEEEEEEu);
  // With the frame alone no face is filled, so the same pixel shows the white background.
  r.SetBoundBoxStyle(bbFrame);
  EXPECT_EQ(At(Picture(r, false), 245, 170), 0xFFFFFFu);
}

TEST(Rot3DTest, BlackAndWhiteDrawsPointsBlackAndKeepsTheCube) {
  TRot3D r;
  r.SetShowAxes(false);
  r.SetViewAngles(0, 0, 0);
  // A background other than white, so that the white corner checked below can come only from the
  // black-and-white mode.
  r.SetColodEridi(0x808000);
  r.SetColorData(0x0000FF);
  r.MarkAt(0, 0, 0, 5);
  r.MarkAt(1, 1, 1, 5);
  r.MarkAt(2, 2, 2, 5);
  r.MakeVisible();
  // Entry 1 is the middle mark, which lies at the mean of the three and so at the centre of the
  // cube.
  const auto &d = r.DisplayList()[1];
  const QPoint p = r.Project(d.x, d.y, d.z);
  EXPECT_EQ(At(Picture(r, false), p.x(), p.y()), 0x0000FFu);
  const QImage bw = Picture(r, true);
  EXPECT_EQ(At(bw, p.x(), p.y()), 0u);
  EXPECT_EQ(At(bw, 2, 2), 0xFFFFFFu);
  EXPECT_EQ(At(bw, 245, 170), 0xEEEEEEu);
}

// Returns the box around all differing pixels, empty if there are none. It starts null, so the
// first difference sets it. b must be at least as large as a, because it is read at a's
// coordinates.
QRect Difference(const QImage &a, const QImage &b) {
  QRect box;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

// On the raster path thin polylines are written into the scanlines; a clipped painter draws the
// same picture through QPainter.
TEST(Rot3DTest, ScanlinePolylinesMatchQPainter) {
  TRot3D r;
  r.SetColorData(0x0000C0);
  r.Moveto(0, 0, 0);
  for (int i = 1; i < 400; ++i) {
    // Colour changes every 50 points and width is 3 from 200 to 299, so the polyline has to be
    // split into runs, and wide stretches sit between thin ones.
    r.SetColorData(i / 50 % 2 ? 0x0000C0 : 0x00A000);
    r.SetLineWidth(i / 100 == 2 ? 3 : 1);
    r.Drawto(std::sin(i * 0.37), std::cos(i * 0.11), std::sin(i * 0.013));
  }
  r.Line(-1, -1, -1, 1, 1, 1);
  r.SetColorData(0xC00000);
  r.MarkAt(0.5, 0.5, 0.5, 3);
  r.MakeVisible();
  for (const double mag : {0.8, 5.0}) {  // 5: lines far beyond the picture
    r.SetMagnification(mag);
    for (const bool bw : {false, true}) {
      // One drawing function serves both pictures; only the clip differs, and it is the clip that
      // keeps the second from writing scanlines directly.
      auto draw = [&](QPainter &c) { r.RenderData(c, bw); };
      const QImage own = DrawnPicture(QSize(r.Width(), r.Height()), false, draw);
      const QImage ref = DrawnPicture(QSize(r.Width(), r.Height()), true, draw);
      EXPECT_TRUE(SameUpToEdges(own, ref)) << mag << " " << bw;
    }
  }
}

TEST(Rot3DTest, ClearEmptiesThePictureAndAsksForARepaint) {
  TRot3D r;
  r.SetColodEridi(0x00FFFF);
  r.MarkAt(0, 0, 0, 5);
  r.MakeVisible();
  int repaints = 0;
  // Attached after MakeVisible, so that only the repaint asked for by Clear is counted.
  r.OnRepaint = [&] { ++repaints; };
  r.Clear();
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(r.NumItems(), 0);
  EXPECT_EQ(r.Picture().size(), QSize(r.Width(), r.Height()));
  // The corner shows the new background, and the centre shows that the cube and the mark are gone
  // too.
  for (const QPoint p : {QPoint(0, 0), QPoint(r.CentX(), r.CentY())})
    EXPECT_EQ(At(r.Picture(), p.x(), p.y()), 0x00FFFFu);
}

TEST(Rot3DTest, LabelsAndCharacterMarks) {
  TRot3D r;
  // Without axes and cube the picture holds only the mark, so whatever differs once the handler is
  // set is the label.
  r.SetShowAxes(false);
  r.SetBoundBoxStyle(bbNone);
  r.MarkAt(0, 0, 0, 1);
  r.MakeVisible();
  const QImage plain = Picture(r, false);
  int calls = 0;
  r.OnLblRequest = [&](QObject *, int obj, QString &text, int &dx, int &dy, TAlignment &ha,
                       TVerticalAlignment &va, QFont &) {
    EXPECT_EQ(obj, 0);
    ++calls;
    text = QStringLiteral("MW");
    dx = 5;
    dy = 0;
    ha = taLeftJustify;
    va = vaTop;
  };
  const QRect box = Difference(plain, Picture(r, false));
  EXPECT_EQ(calls, 1);
  ASSERT_FALSE(box.isEmpty());
  // A single mark is its own mean and projects to the centre, 225,150. Left-aligned text with dx =
  // 5 starts at 230; the two pixels across and six down leave room for the blank space around the
  // glyphs.
  EXPECT_GE(box.left(), 225 + 5);
  EXPECT_LE(box.left(), 225 + 7);
  EXPECT_GE(box.top(), 150);
  EXPECT_LE(box.top(), 150 + 6);
  // Codes above 51 are characters and ask for no label.
  struct TCase {
    uint8_t a, b;
    bool same;
  };
  r.OnLblRequest = nullptr;
  auto draw = [&](uint8_t code) {
    r.Clear();
    r.MarkAt(0, 0, 0, code);
    r.MakeVisible();
    return Picture(r, false);
  };
  for (const TCase t : {TCase{65, 'A', true}, TCase{203, 51, false}, TCase{203, 200, false},
                        TCase{51, 52, false}, TCase{25, 65, false}})
    EXPECT_EQ(draw(t.a) == draw(t.b), t.same) << int(t.a) << " " << int(t.b);
  r.OnLblRequest = [&](QObject *, int, QString &, int &, int &, TAlignment &, TVerticalAlignment &,
                       QFont &) { ++calls; };
  draw(65);
  EXPECT_EQ(calls, 1);
}

// The event is handled before this returns, so the model can be checked straight away. The
// position may lie outside the widget, which is how the tests leave the control in mid-drag.
void Move(QWidget &w, int x, int y, Qt::MouseButtons buttons) {
  QMouseEvent e(QEvent::MouseMove, QPointF(x, y), w.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                buttons, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

// The button is passed as the one that changed, and no button as still held, which is the state
// after a release.
void Release(QWidget &w, int x, int y, Qt::MouseButton button) {
  QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x, y), w.mapToGlobal(QPointF(x, y)), button,
                Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

TEST(Rot3DTest, DragsTurnZoomAndShift) {
  TRot3DControl w;
  w.resize(450, 300);
  TRot3D &r = w.Model();
  // A move without a button sets the point from which the next drag is measured.
  Move(w, 100, 100, Qt::NoButton);
  Move(w, 212, 100, Qt::LeftButton);
  // A full width is 360 degrees: 112 of 450 pixels to the right take 89.6 off z. The x angle gains
  // a whole turn though y didn't move, which leaves the matrix the same as for 110.
  EXPECT_DOUBLE_EQ(r.ViewAngleZ(), 210 + (-112 * 360) / 450.0);
  EXPECT_DOUBLE_EQ(r.ViewAngleX(), 110 + 360);
  EXPECT_EQ(r.RotMat(), RotMatrix2D(110, r.ViewAngleZ(), adLeftHanded));
  // Leaving the control keeps the view; coming back resumes the drag.
  Move(w, 600, 100, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(r.ViewAngleZ(), 210 + (-112 * 360) / 450.0);
  Move(w, 100, 130, Qt::LeftButton);
  // Back at the starting column z is 210 again, because angles follow from the start of the drag
  // and don't add up move by move. For x, 30 of 300 pixels down give 396 degrees, a turn of 36
  // plus a full one.
  EXPECT_DOUBLE_EQ(r.ViewAngleZ(), 210);
  EXPECT_DOUBLE_EQ(r.ViewAngleX(), 110 + (330 * 360) / 300.0);
  // A full width to the left turns z by a full turn.
  Move(w, 450, 0, Qt::NoButton);
  Move(w, 0, 0, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(r.ViewAngleZ(), 210 + 360);

  r.SetMouseRot3Axes(true);
  r.SetViewAngles(10, 20, 30);
  Move(w, 100, 100, Qt::NoButton);
  Move(w, 145, 130, Qt::LeftButton);
  // With three axes, horizontal movement turns x and vertical movement turns y: 45 of 450 pixels
  // and 30 of 300 are 36 degrees each, y with a full turn on top. z stays.
  EXPECT_DOUBLE_EQ(r.ViewAngleX(), 10 - 36);
  EXPECT_DOUBLE_EQ(r.ViewAngleY(), 20 + 396);
  EXPECT_DOUBLE_EQ(r.ViewAngleZ(), 30);

  r.SetMouseAction(maZoom);
  Move(w, 100, 200, Qt::NoButton);
  Move(w, 100, 170, Qt::LeftButton);
  // A full height covers the whole range of 4.9, from 0.1 to 5.0. Thirty pixels up add 0.49 to
  // 0.8, and 4000 / 1.29 rounds to 3101.
  EXPECT_EQ(r.Magnify(), int(std::nearbyint(4000 / (0.8 + 4.9 * 30 / 300))));
  Move(w, 100, 0, Qt::LeftButton);
  // Starts a new drag at the bottom edge, so that the next one spans the full height and would
  // pass 5.0 without the limit.
  Move(w, 100, 300, Qt::NoButton);
  Move(w, 100, 0, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(r.Magnification(), 5.0);

  r.SetMouseAction(maRotAndZoom);
  r.SetMagnification(0.8);
  Move(w, 100, 200, Qt::NoButton);
  // In this mode the right button zooms. Moving down makes the picture smaller: 0.8 - 0.49 = 0.31.
  Move(w, 100, 230, Qt::RightButton);
  EXPECT_EQ(r.Magnify(), int(std::nearbyint(4000 / (0.8 - 4.9 * 30 / 300))));

  r.SetMouseAction(maPan);
  Move(w, 100, 100, Qt::NoButton);
  Move(w, 90, 120, Qt::LeftButton);
  // Panning moves the centre by as much as the pointer: 10 left from 225, 20 down from 150.
  EXPECT_EQ(r.CentX(), 215);
  EXPECT_EQ(r.CentY(), 170);
}

TEST(Rot3DTest, MouseTraceKeepsFiveThousandPoints) {
  TRot3DControl w;
  w.resize(450, 300);
  TRot3D &r = w.Model();
  r.SetMouseAction(maDrawMTrace);
  r.SetMouseTraceColor(0x0000FF);
  Move(w, -5, 400, Qt::LeftButton);
  Move(w, 20, 30, Qt::LeftButton);
  Release(w, 20, 30, Qt::LeftButton);
  ASSERT_EQ(r.NumMTracePoints(), 2);
  // Trace points count from 1. The first move, at -5,400, is pulled to the edge and stored as
  // 1,300.
  EXPECT_EQ(r.GetMTracePoint(1).X, 1);
  EXPECT_EQ(r.GetMTracePoint(1).Y, 300);
  EXPECT_EQ(r.GetMTracePoint(1).Flag, 2);
  // The release adds no point but marks the last one, whose flag goes from 2 to 3. Indices outside
  // the trace, 0 as well as 3, answer with flag 0xFFFF.
  EXPECT_EQ(r.GetMTracePoint(2).Flag, 3);
  EXPECT_EQ(r.GetMTracePoint(2).Color, 0x0000FFu);
  EXPECT_EQ(r.GetMTracePoint(3).Flag, 0xFFFF);
  EXPECT_EQ(r.GetMTracePoint(0).Flag, 0xFFFF);
  r.SetMouseTraceInvert(false);
  for (int i = 0; i < MaxMTracePoints; ++i) Move(w, 10 + i % 400, 10 + i % 250, Qt::LeftButton);
  EXPECT_EQ(r.NumMTracePoints(), MaxMTracePoints);
  // Two points are already stored, so move i becomes point i + 3 and the last two moves are
  // dropped. With room for 5000 points, the last one kept is move 4997, at X = 10 + 197 = 207.
  EXPECT_EQ(r.GetMTracePoint(MaxMTracePoints).X, 10 + (MaxMTracePoints - 3) % 400);
  EXPECT_EQ(r.GetMTracePoint(MaxMTracePoints).Flag, 0);
  // The trace shows over the cached picture until a repaint discards it.
  QImage shown(450, 300, QImage::Format_RGB32);
  w.render(&shown);
  EXPECT_NE(shown, r.Picture());
  r.SetColorFrame(0x00FF00);
  EXPECT_EQ(r.NumMTracePoints(), 0);
}

TEST(Rot3DTest, ExportsNameFilesAndKeepTheSize) {
  TRot3D r;
  r.MarkAt(0, 0, 0, 1);
  r.MakeVisible();
  // A null target must be accepted without harm; there is nothing to compare afterwards.
  r.CopyToBitmap(nullptr, false, true);
  QTemporaryDir dir;
  // The name is cut at its first dot before the extension is added, so view.2.png is written as
  // view.bmp.
  r.CopyToBMP(dir.filePath(QStringLiteral("view.2.png")), true);
  QImage bmp(dir.filePath(QStringLiteral("view.bmp")));
  EXPECT_EQ(bmp.size(), QSize(450, 300));
  // The data is written as SVG under that extension, whatever extension was asked for.
  r.CopyToWMF(dir.filePath(QStringLiteral("view.wmf")), false);
  QFile svg(dir.filePath(QStringLiteral("view.svg")));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
  QImage page(900, 700, QImage::Format_RGB32);
  page.fill(Qt::white);
  int x = 10, y = 20;
  {
    QPainter p(&page);
    r.CopyToOpenPrinter(p, x, y, 1.0, true, true);
  }
  // x comes in as the left edge and is moved on by the printed width, scaled from 96 dpi to the
  // page's resolution. At 96 dpi it would be 460.
  EXPECT_EQ(x, 10 + 450 * page.logicalDpiX() / 96);
  EXPECT_EQ(r.ColorFrame(), 0u);
  r.CopyToClipboard(true);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(450, 300));
  r.CopyToClipboardWMF(true);
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("view.pdf")));
  // PrintIt takes the document name from the object name, so this has to be set first.
  r.setObjectName(QStringLiteral("Rot3D1"));
  r.PrintIt(printer, 1, true, true);
  QFile pdf(dir.filePath(QStringLiteral("view.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  EXPECT_EQ(printer.docName(), QStringLiteral("Rot3D1"));
}

TEST(Rot3DTest, WritesRepaintAndRenderEventsFrameTheData) {
  TRot3D r;
  int repaints = 0;
  r.OnRepaint = [&] { ++repaints; };
  // The handler must be in place before these run. The angles repaint only when they change, so
  // each value has to differ from the current one or its first write would count 0.
  ExpectRepaints(repaints, {
                               {"scheme", [&] { r.SetColorScheme(csBWG); }, 1},
                               {"frame style", [&] { r.SetFrameStyle(fsRaised); }, 1},
                               {"cube frame", [&] { r.SetColorCubeFrame(0x102030); }, 2},
                               {"hidden lines", [&] { r.SetColorCubeHidLin(0x102030); }, 2},
                               {"face low", [&] { r.SetColorCubeFaceLow(0x102030); }, 2},
                               {"face high", [&] { r.SetColorCubeFaceHigh(0x102030); }, 2},
                               {"font style", [&] { r.SetTextFontStyle(fsBold); }, 2},
                               {"mark size", [&] { r.SetTextMarkSize(12); }, 2},
                               {"angle x", [&] { r.SetViewAngleX(20); }, 1},
                               {"angle y", [&] { r.SetViewAngleY(30); }, 1},
                               {"angle z", [&] { r.SetViewAngleZ(40); }, 1},
                               {"trace cleared", [&] { r.ClearMouseTrace(); }, 2},
                           });
  EXPECT_EQ(r.ColorCubeFaceHigh(), 0x102030u);
  EXPECT_EQ(r.TextMarkSize(), 12);
  // Only the x angle of 20 decides this entry in two-axis mode. It is stored in thousandths, hence
  // the tolerance of half a thousandth.
  EXPECT_NEAR(r.GetRotMat(3, 3), std::cos(20 * std::numbers::pi / 180), 5e-4);
  Tr3ChartItem item;
  item.ItemKind = tkMarkAt;
  item.x = 4;
  r.SetChartitem(0, item);  // outside the store: ignored
  EXPECT_EQ(r.NumItems(), 0);
  r.MarkAt(0, 0, 0, 1);
  r.SetChartitem(0, item);
  EXPECT_EQ(r.GetChartItem(0).x, 4);
  std::vector<QString> order;
  r.OnBeforeRenderData = [&](QObject *, QPainter &c) {
    order.push_back(QStringLiteral("before %1").arg(c.device()->width()));
  };
  r.OnDataRendered = [&](QObject *, QPainter &c) {
    order.push_back(QStringLiteral("after %1").arg(c.device()->width()));
  };
  r.MakeVisible();
  // One MakeVisible renders once, with each handler called once and in this order. The width shows
  // that both get a painter on the full-size picture.
  EXPECT_EQ(order,
            std::vector<QString>({QStringLiteral("before 450"), QStringLiteral("after 450")}));
}

TEST(Rot3DTest, ScreenshotOfAClassColouredScatter) {
  TRot3DControl w;
  w.resize(450, 300);
  TRot3D &r = w.Model();
  // Holds back painting while the items are added; it is lifted before MakeVisible, which then
  // draws everything in one go.
  r.SetSuppressPaint(true);
  const TColor classes[3] = {0x0000C0, 0x00A000, 0xC00000};
  for (int i = 0; i < 90; ++i) {
    const int c = i % 3;
    r.SetColorData(classes[c]);
    r.SetDataTag(i);
    const double t = i * 0.37;
    r.MarkAt(c * 3 + std::cos(t) * 2, c * 2 + std::sin(t * 1.3) * 2, std::sin(t) * 2 + c,
             uint8_t(2 + c));
  }
  r.SetColorData(0x404040);
  r.Moveto(-2, -2, -2);
  r.Drawto(8, 6, 4);
  r.OnLblRequest = [](QObject *, int obj, QString &text, int &dx, int &, TAlignment &ha,
                      TVerticalAlignment &, QFont &) {
    // obj is the item's index, so every fifteenth mark gets a label. For the others text is left
    // as it came.
    if (obj % 15 == 0) {
      text = QStringLiteral("#%1").arg(obj);
      dx = 6;
      ha = taLeftJustify;
    }
  };
  r.SetAxNameX(QStringLiteral("alcohol"));
  r.SetViewAngles(115, 0, 235);
  r.SetMagnification(1.1);
  r.SetSuppressPaint(false);
  r.MakeVisible();
  // QImage::save doesn't create directories, so the output path has to exist first.
  QDir().mkpath(VareloTestOutput());
  QImage shot(450, 300, QImage::Format_RGB32);
  w.render(&shot);
  EXPECT_TRUE(shot.save((VareloTestOutput() + QStringLiteral("/rot3d_scatter.png"))));
  // With no mouse trace the control shows the cached picture unchanged. The comparison covers size
  // and format too, so shot has to match the picture in both.
  EXPECT_EQ(shot, r.Picture());
}

}  // namespace
