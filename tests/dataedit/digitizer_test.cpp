// The curve digitizer's logic: calibration on known ticks of generated chart images (linear,
// logarithmic and turned axes), the point and segment store, ".dig" files and the transfer
// table and report.
#include "dataedit/digicalibration.h"
#include "dataedit/digifile.h"
#include "dataedit/digiimage.h"
#include "dataedit/digipoints.h"
#include "dataedit/digitransfer.h"
#include "datatable/datatable.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString DataDir = (VareloSourceDir() + QStringLiteral("/tests/dataedit/data/digitizer/"));

// The known facts about one chart image: its size, whether y is logarithmic, and the pixel and
// true coordinates of its ticks and of points on its curve.
struct TChartTruth {
  QString Name;
  int Width = 0, Height = 0;
  bool LogY = false;
  std::vector<TCalPoint> Ticks, Curve;
};

std::vector<TChartTruth> ReadTruth() {
  QFile file(DataDir + QStringLiteral("charts.txt"));
  // An ASSERT would not compile here, because it returns without a value and this function returns
  // one. A file that fails to open therefore yields a recorded failure and an empty list.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  std::vector<TChartTruth> charts;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QStringList f = in.readLine().split(u' ', Qt::SkipEmptyParts);
    // Blank and short lines are passed over, so the fields up to index 4 can be read below.
    if (f.size() < 5) continue;
    if (f[0] == QStringLiteral("image")) {
      // An "image" line opens a new chart; the lines after it belong to that chart until the next
      // one.
      charts.push_back({f[1], f[2].toInt(), f[3].toInt(), f[4] == QStringLiteral("1"), {}, {}});
      continue;
    }
    // Pixel position first, then true values. Any keyword other than "tick" is taken as a curve
    // point, and an "image" line must have come before.
    const TCalPoint p{f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble()};
    (f[0] == QStringLiteral("tick") ? charts.back().Ticks : charts.back().Curve).push_back(p);
  }
  return charts;
}

// Starts lists the numbers of the points that begin a segment, counted from 1: {1, 4} with five
// points gives segments of 3 and 2.
TDigiPointStore Store(const std::vector<std::pair<double, double>> &Pts,
                      const std::vector<int> &Starts) {
  TDigiPointStore s;
  for (size_t i = 0; i < Pts.size(); ++i)
    s.Add(Pts[i].first, Pts[i].second,
          std::find(Starts.begin(), Starts.end(), int(i + 1)) != Starts.end());
  return s;
}

// One straight segment with a point every 10 pixels, so distances can be worked out in the head.
TDigiPointStore FivePoints() {
  return Store({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, {1});
}

}  // namespace

TEST(DigitizerCalibration, GeneratedChartsCalibrateOnTheirTicks) {
  const std::vector<TChartTruth> charts = ReadTruth();
  ASSERT_EQ(charts.size(), 5u);
  for (const TChartTruth &chart : charts) {
    SCOPED_TRACE(chart.Name.toStdString());
    QImage image;
    QString error;
    ASSERT_TRUE(LoadDigiImage(DataDir + chart.Name, image, error)) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(chart.Width, chart.Height));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    // The curve is drawn in dark red through its points.
    const TCalPoint &mid = chart.Curve[5];
    // True positions are fractions of a pixel, so they are rounded to the nearest one before the
    // colour is read.
    const QColor c = image.pixelColor(int(std::lround(mid.px)), int(std::lround(mid.py)));
    EXPECT_GT(c.red(), 120);
    EXPECT_LT(c.green(), 90);
    TDigiCalibration calib;
    for (const TCalPoint &t : chart.Ticks) calib.AddPoint(t);
    // The axis type has to be set before Fit, which works on the logarithms of the true values for
    // such an axis.
    calib.LogY = chart.LogY;
    double r2x = 0, r2y = 0;
    calib.Fit(r2x, r2y);
    EXPECT_NEAR(r2x, 1, 1e-12);
    EXPECT_NEAR(r2y, 1, 1e-12);
    for (const TCalPoint &p : chart.Curve) {
      // The tolerance grows with the value, 1e-3 at 1000, but does not shrink below 1e-6 for
      // values smaller than 1.
      EXPECT_NEAR(calib.CalibratedX(p.px, p.py), p.tx, 1e-6 * std::max(1.0, std::abs(p.tx)));
      EXPECT_NEAR(calib.CalibratedY(p.px, p.py), p.ty, 1e-6 * std::max(1.0, std::abs(p.ty)));
    }
    const bool turned = chart.Name.startsWith(QStringLiteral("turned"));
    // Coefficient 0 is the constant, 1 belongs to the pixel x and 2 to the pixel y. Only on turned
    // axes does the true x depend on the pixel y and the true y on the pixel x, so the cross terms
    // must vanish for the other charts.
    EXPECT_EQ(std::abs(calib.CalibX[2]) > 1e-6, turned);
    EXPECT_EQ(std::abs(calib.CalibY[1]) > 1e-6, turned);
  }
}

TEST(DigitizerCalibration, LogAxisGrowsTenfoldPerStepAndTakesNonPositiveAsMinus1000) {
  // The ticks put 1, 10 and 100 at the pixel rows 200, 100 and 0, so the logarithm of y is 2 - py
  // / 100. Row -100 lies beyond the ticks and gives 3, that is 1000.
  TDigiCalibration calib;
  calib.AddPoint({0, 200, 0, 1});
  calib.AddPoint({100, 100, 1, 10});
  calib.AddPoint({0, 0, 0, 100});
  calib.AddPoint({100, 0, 1, 100});
  calib.LogY = true;
  double r2x = 0, r2y = 0;
  calib.Fit(r2x, r2y);
  EXPECT_NEAR(calib.CalibratedY(0, 200), 1, 1e-9);
  EXPECT_NEAR(calib.CalibratedY(0, 100), 10, 1e-9);
  EXPECT_NEAR(calib.CalibratedY(0, 0), 100, 1e-9);
  EXPECT_NEAR(calib.CalibratedY(0, -100), 1000, 1e-6);
  EXPECT_NEAR(r2y, 1, 1e-12);
  // The argument selects the axis: false asks about the true y values, true about the x values.
  EXPECT_TRUE(calib.AllTrueValuesPositive(false));
  EXPECT_FALSE(calib.AllTrueValuesPositive(true));  // a true x is 0
  // A later non-positive value enters the fit as -1000 on the log scale, so the fit is poor.
  calib.Rows[1].ty = 0;
  calib.Fit(r2x, r2y);
  EXPECT_LT(r2y, 0.99);
}

TEST(DigitizerCalibration, EmptyTableAndTooFewPoints) {
  TDigiCalibration calib;
  // The table keeps one row of zeros even without points, so the number of points has to be taken
  // from NCalPoints and not from the size of Rows.
  EXPECT_EQ(calib.Rows.size(), 1u);
  EXPECT_FALSE(calib.AllTrueValuesPositive(true));  // one row of zeros fails
  // All coefficients are 0 before a fit. On a logarithmic axis the result is raised to a power of
  // ten, so the same 0 comes out as 1.
  EXPECT_EQ(calib.CalibratedX(10, 20), 0);
  calib.LogX = true;
  EXPECT_EQ(calib.CalibratedX(10, 20), 1);
  calib.AddPoint({1, 2, 3, 4});
  calib.AddPoint({5, 6, 7, 8});
  EXPECT_EQ(calib.NCalPoints, 2);
  // Rows count from 1 and move up after a deletion, so deleting row 1 twice removes both points.
  // The zero row then takes their place.
  calib.DeleteRow(1);
  calib.DeleteRow(1);
  EXPECT_EQ(calib.NCalPoints, 0);
  ASSERT_EQ(calib.Rows.size(), 1u);
  EXPECT_EQ(calib.Rows[0].px, 0);
  // A number beyond the last row is ignored.
  calib.DeleteRow(7);
  EXPECT_EQ(calib.Rows.size(), 1u);
}

// For a position, n is the nearest point and m its neighbour on the side where the position lies.
// At x = 21 the nearest is point 3 and the position lies towards point 4; at 19 it lies towards
// point 2. An end point has one neighbour only, so 39 gives 5 and 4.
TEST(DigitizerPoints, NearestAndInsertPositions) {
  const TDigiPointStore five = FivePoints();
  struct TCase {
    double x, y;
    int n, m;
  };
  const TCase cases[] = {{1, 0, 1, 2}, {39, 3, 5, 4}, {21, 0, 3, 4}, {19, 0, 3, 2}, {15, 0, 2, 3}};
  for (const TCase &c : cases) {
    int n = 0, m = 0;
    ASSERT_TRUE(five.FindInsertPosition(c.x, c.y, n, m));
    EXPECT_EQ(n, c.n) << c.x;
    EXPECT_EQ(m, c.m) << c.x;
  }
  EXPECT_EQ(five.FindNearestPoint(5, 0), 1);  // a tie goes to the lower number
  EXPECT_EQ(TDigiPointStore().FindNearestPoint(0, 0), 0);
  TDigiPointStore none;
  // An empty store has no neighbour to insert beside and refuses with 0. With a single point the
  // new one goes behind it.
  EXPECT_EQ(none.Insert(1, 1), 0);
  TDigiPointStore one = Store({{3, 3}}, {1});
  EXPECT_EQ(one.Insert(9, 9), 2);
}

TEST(DigitizerPoints, InsertNearTheLastPointGoesBeforeIt) {
  TDigiPointStore s = FivePoints();
  // Position 38 lies between points 4 and 5, so the new point takes number 5 and the old last
  // point becomes 6. It joins the existing segment and does not start one.
  EXPECT_EQ(s.Insert(38, 1), 5);
  EXPECT_EQ(s.NumPoints(), 6);
  EXPECT_EQ(s.Point(5).x, 38);
  EXPECT_EQ(s.Point(6).x, 40);
  EXPECT_FALSE(s.Point(5).Start);
}

TEST(DigitizerPoints, DeletingKeepsSegments) {
  TDigiPointStore s = Store({{0, 0}, {1, 0}, {2, 0}, {10, 0}, {11, 0}}, {1, 4});
  EXPECT_EQ(s.SegmentCounts(), (std::vector<int>{3, 2}));
  // When the first point of a segment goes, the next one has to take over the start; otherwise the
  // rest would merge into the segment before it.
  ASSERT_TRUE(s.Delete(4));  // the first point of segment 2
  EXPECT_EQ(s.SegmentCounts(), (std::vector<int>{3, 1}));
  EXPECT_TRUE(s.StartsSegment(4));
  // The same holds at the front of the list. All later numbers drop by one, so point 3 is now the
  // one left of segment 2.
  ASSERT_TRUE(s.Delete(1));
  EXPECT_EQ(s.SegmentCounts(), (std::vector<int>{2, 1}));
  EXPECT_FALSE(s.Delete(9));
  EXPECT_EQ(s.SegmentOf(3), 2);
}

TEST(DigitizerPoints, DeletingSegments) {
  TDigiPointStore s = Store({{0, 0}, {1, 0}, {2, 0}, {10, 0}, {11, 0}, {20, 0}}, {1, 4, 6});
  // The argument is the number of any point in the segment, not that of the segment: point 5
  // selects points 4 and 5. The return value is the number of points removed.
  EXPECT_EQ(s.DeleteSegment(5), 2);
  EXPECT_EQ(s.SegmentCounts(), (std::vector<int>{3, 1}));
  EXPECT_EQ(s.DeleteSegment(2), 3);
  EXPECT_EQ(s.NumPoints(), 1);
  // After the removal the last remaining segment begins at number 1 and must still carry its start
  // mark.
  EXPECT_TRUE(s.StartsSegment(1));
  EXPECT_EQ(s.Point(1).x, 20);
  EXPECT_EQ(s.DeleteSegment(1), 1);
  EXPECT_EQ(s.NumPoints(), 0);
  EXPECT_EQ(s.DeleteSegment(1), 0);
}

TEST(DigitizerFile, GoldenFileReadsAndWritesBackByteForByte) {
  QFile file(DataDir + QStringLiteral("golden.dig"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray golden = file.readAll();
  TDigiDocument doc;
  TReadFailure failure;
  ASSERT_EQ(ReadDigiFile(golden, doc, failure), dfOK) << failure.Reason.toStdString();
  EXPECT_EQ(doc.ImgFName, QStringLiteral("/data/charts/scan 1.png"));
  EXPECT_FALSE(doc.LogX);
  EXPECT_TRUE(doc.LogY);
  ASSERT_EQ(doc.CalPoints.size(), 3u);
  EXPECT_EQ(doc.CalPoints[2].ty, 100);
  EXPECT_EQ(doc.Points.SegmentCounts(), (std::vector<int>{3, 2}));
  EXPECT_EQ(doc.Points.Point(2).y, 190.25);
  EXPECT_EQ(doc.Points.Point(4).y, -3);
  // Writing what was read must give the same bytes, so any change to the written format, even to
  // blanks or the number format, shows up here.
  EXPECT_EQ(DigiFileText(doc), golden);
}

TEST(DigitizerFile, WrittenAndReadBackRoundsCalibrationPixels) {
  TDigiDocument doc;
  doc.ImgFName = QStringLiteral("/tmp/b\u00e4r.png");
  // Calibration pixels are written as whole numbers, 10.4 as 10 and 20.6 as 21, while the true
  // values keep their fractions and exponents.
  doc.CalPoints = {{10.4, 20.6, -1.5e-3, 2.5e7}};
  doc.Points = Store({{1.234567, 2.5}, {3, 4}, {5, 6}}, {1, 3});
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("a.dig"));
  QString error;
  ASSERT_TRUE(WriteDigiFile(name, doc, error)) << error.toStdString();
  TDigiDocument back;
  TReadFailure failure;
  ASSERT_EQ(ReadDigiFile(name, back, failure), dfOK);
  EXPECT_EQ(back.ImgFName, doc.ImgFName);
  EXPECT_EQ(back.CalPoints[0].px, 10);
  EXPECT_EQ(back.CalPoints[0].py, 21);
  EXPECT_DOUBLE_EQ(back.CalPoints[0].tx, -1.5e-3);
  // Curve points are written with six significant digits, so 1.234567 comes back as 1.23457.
  EXPECT_NEAR(back.Points.Point(1).x, 1.23457, 1e-12);
  EXPECT_EQ(back.Points.SegmentCounts(), (std::vector<int>{2, 1}));
}

TEST(DigitizerFile, KeysInAnyCaseOrderAndUnknownLines) {
  // The reader ignores case in the signature, the keys and the value "True", and passes over
  // unknown keys and lines without a key. Text after the fourth calibration number does no harm.
  // Each /DATA block starts a segment; the one with count 0 adds nothing, which leaves two
  // segments of one point.
  const QByteArray text =
      "  <VARELO DIGITIZER> v2\n/data=1\n7 8\n/Version=3\nno key here\n/other=1\n"
      "/LogXAx=True\n/Calibration= +1\n1 2 3 4 trailing words\n/DATA=0\n/data=1\n9 10\n";
  TDigiDocument doc;
  TReadFailure failure;
  ASSERT_EQ(ReadDigiFile(text, doc, failure), dfOK) << failure.Reason.toStdString();
  EXPECT_TRUE(doc.LogX);
  EXPECT_FALSE(doc.LogY);
  ASSERT_EQ(doc.CalPoints.size(), 1u);
  EXPECT_EQ(doc.CalPoints[0].ty, 4);
  EXPECT_EQ(doc.Points.SegmentCounts(), (std::vector<int>{1, 1}));
}

TEST(DigitizerFile, BadFilesNameTheLineAndLeaveTheDocument) {
  struct TCase {
    const char *Name;
    QByteArray Text;
    TDigiFileResult Result;
    int Line;
  };
  const TCase cases[] = {
      {"no signature", "Varelo\n/DATA=1\n1 2\n", dfNoSignature, 1},
      {"empty", "", dfNoSignature, 1},
      {"bad number", "<Varelo Digitizer>\n/DATA=2\n1 2\n1 x2\n", dfBadNumber, 4},
      {"bad count", "<Varelo Digitizer>\n/CALIBRATION=three\n", dfBadNumber, 2},
      {"negative count", "<Varelo Digitizer>\n/DATA=-2\n", dfBadNumber, 2},
      {"too few values", "<Varelo Digitizer>\n/CALIBRATION=1\n1 2 3\n", dfBadNumber, 3},
      {"truncated", "<Varelo Digitizer>\n/DATA=5\n1 2\n3 4\n", dfTruncated, 2},
      {"huge count", "<Varelo Digitizer>\n/DATA=2000000000\n1 2\n", dfTruncated, 2},
  };
  for (const TCase &c : cases) {
    TDigiDocument doc;
    // A value set beforehand shows whether a failed read has already written into the caller's
    // document.
    doc.ImgFName = QStringLiteral("kept");
    TReadFailure failure;
    EXPECT_EQ(ReadDigiFile(c.Text, doc, failure), c.Result) << c.Name;
    EXPECT_EQ(failure.Line, c.Line) << c.Name;
    EXPECT_FALSE(failure.Reason.isEmpty()) << c.Name;
    EXPECT_EQ(doc.ImgFName, QStringLiteral("kept")) << c.Name;
  }
}

TEST(DigitizerTransfer, ThreeAndTwoPointsGiveEightColumnsAndEmptyCells) {
  TDigiCalibration calib;
  // These coefficients mean x = 1 + 2 * px and y = -py, so raw and calibrated columns cannot be
  // confused.
  calib.CalibX = {1, 2, 0};
  calib.CalibY = {0, 0, -1};
  const TDigiPointStore s = Store({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, {1, 4});
  TDataTable data;
  // The table starts with another size on purpose; the transfer resizes it to four columns per
  // segment and as many rows as the longest segment has points.
  data.Resize(2, 10);
  data.SetRowAttrib(2, 7);
  TransferDigiSegments(s, calib, data);
  ASSERT_EQ(data.NrOfColumns(), 8);
  ASSERT_EQ(data.NrOfRows(), 3);
  EXPECT_EQ(data.ColName(5), QStringLiteral("Seg-2 [x]"));
  EXPECT_EQ(data.ColName(4), QStringLiteral("Seg-1 [scly]"));
  EXPECT_EQ(data.RowName(3), QStringLiteral("P-3"));
  // The class of a row that still exists after the resize is kept.
  EXPECT_EQ(data.RowAttrib(2), 7);
  EXPECT_EQ(data.Elem(3, 2), 5);   // 1 + 2 * 2
  EXPECT_EQ(data.Elem(8, 2), -5);  // -py of point 5
  // Segment 2 has only two points, so its four columns are empty in row 3, while segment 1 fills
  // that row.
  for (int c = 5; c <= 8; ++c) EXPECT_EQ(data.CellState(c, 3), csEmpty);
  EXPECT_TRUE(data.IsNumber(1, 3));
  EXPECT_EQ(data.MScaleType(6), stInterval);
}

TEST(DigitizerTransfer, CommentAndReport) {
  TDigiCalibration calib;
  calib.AddPoint({40, 210, 0, 1});
  // Calibrated and pixel coordinates are made equal, so the two lengths in the report must agree.
  calib.CalibX = {0, 1, 0};
  calib.CalibY = {0, 0, 1};
  EXPECT_EQ(DigiTransferComment(QStringLiteral("a.png"), calib),
            QStringLiteral("Digitized data obtained from image \"a.png\"<p><b>Calibration "
                           "Data</b>:<pre>  x    y      rx          ry<br>  40  210  0.0000E+00  "
                           "1.0000E+00<br>"));
  // Points 1 and 2 are 5 pixels apart (3, 4, 5). The step to point 3 is not counted, since a new
  // segment starts there; a segment of one point has length 0.
  const TDigiPointStore s = Store({{0, 0}, {3, 4}, {10, 10}}, {1, 3});
  // The last argument looks up texts by key; returning the key itself makes the expected lines
  // independent of any translation.
  const QStringList lines = DigiReportLines(s, calib, QStringLiteral("a.png"),
                                            QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)),
                                            [](const QString &k) { return k; });
  ASSERT_GE(lines.size(), 20);
  EXPECT_EQ(lines[0], QString(60, u'='));
  EXPECT_EQ(lines[1], QStringLiteral("Curve Digitisation").leftJustified(30) +
                          QStringLiteral("2026-01-02 03:04:05").rightJustified(30));
  EXPECT_EQ(lines[4], QStringLiteral("Image File: a.png"));
  EXPECT_EQ(lines[6], QStringLiteral("X Axis: linear"));
  EXPECT_EQ(lines[9], QStringLiteral("Segment   NP   Length [px]  Length [calib.]"));
  EXPECT_EQ(lines[10], QStringLiteral("     1:    2        5.00     5.00000E+00"));
  EXPECT_EQ(lines[11], QStringLiteral("     2:    1        0.00     0.00000E+00"));
  EXPECT_EQ(lines[13], QStringLiteral("Segment 1: 2 points"));
  EXPECT_EQ(lines[15], QStringLiteral("     3      4      3.00000E+00  4.00000E+00"));
}

TEST(DigitizerView, MappingZoomAndFit) {
  // The offset is rounded to whole pixels before use: (35 - 10) / 2.5 gives exactly 10, whereas
  // 10.4 would give 9.84. For y, (30 + 20) / 2.5 gives 20.
  const TDigiViewMapping map{10.4, -20, 2.5};
  const QPointF b = map.ControlToBitmap(QPointF(35, 30));
  EXPECT_DOUBLE_EQ(b.x(), 10);
  EXPECT_DOUBLE_EQ(b.y(), 20);
  EXPECT_EQ(map.BitmapToControl(b), QPointF(35, 30));
  // An image of 100 at zoom 2 takes 200 of the 500 pixels and is centred with 150 on either side.
  // When it is larger than the view, the offset is the negative scroll position instead.
  EXPECT_EQ(DigiViewOffset(500, 100, 2, 0), 150);
  EXPECT_EQ(DigiViewOffset(100, 100, 2, 30), -30);
  // One wheel step multiplies or divides by 1.1 and rounds: 100 / 1.1 gives 91. The result stays
  // between 10 and 1000 percent, so 950 stops at 1000.
  struct TCase {
    int From;
    bool Up;
    int To;
  } cases[] = {
      {1000, true, 1000}, {10, false, 10}, {100, true, 110}, {100, false, 91}, {950, true, 1000}};
  for (const TCase &c : cases) EXPECT_EQ(DigiWheelZoom(c.From, c.Up), c.To) << c.From;
  // The full 425 pixels would allow 53 percent for a width of 800, but the fit leaves some room
  // around the image. Without an image there is nothing to divide by and the current zoom is kept.
  EXPECT_EQ(DigiFitZoom(425, 325, 800, 600, 100), 50);
  EXPECT_EQ(DigiFitZoom(425, 325, 0, 0, 77), 77);
  EXPECT_EQ(DigiFitZoom(100000, 100000, 10, 10, 100), 1000);
}

TEST(DigitizerImage, UnreadableFileAndPastedImageSave) {
  QTemporaryDir dir;
  const QString bad = dir.filePath(QStringLiteral("bad.png"));
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not an image");
  f.close();
  QImage image(3, 3, QImage::Format_ARGB32);
  image.fill(Qt::green);
  // A failed load must leave the caller's image as it was, so it is compared with this copy's
  // source afterwards.
  QImage kept = image;
  QString error;
  EXPECT_FALSE(LoadDigiImage(bad, kept, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(kept, image);
  const QString bmp = dir.filePath(QStringLiteral("pasted.bmp"));
  ASSERT_TRUE(SaveDigiImageBmp(bmp, image, error));
  QImage back;
  ASSERT_TRUE(LoadDigiImage(bmp, back, error));
  EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::green));
  // Missing folders are not created; the save reports failure.
  EXPECT_FALSE(SaveDigiImageBmp(dir.filePath(QStringLiteral("no/such/dir/x.bmp")), image, error));
}
