// The gridding of the surface and contour plots against a numpy brute force on wine.asc
// (data/gen_xyzgrids.py), their colour rules and the contour colour file.
#include "datatable/datatable.h"
#include "exploration/contourcalc.h"
#include "exploration/surfacecalc.h"
#include "explorationfixture.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace {

// "name value..." lines of the generator.
const QHash<QString, QStringList> &Refs() {
  static const QHash<QString, QStringList> refs = [] {
    QHash<QString, QStringList> r;
    QFile f((VareloTestData() + QStringLiteral("/xyzgrids_py.txt")));
    if (f.open(QIODevice::ReadOnly))
      for (const QByteArray &line : f.readAll().split('\n')) {
        QStringList words = QString::fromLatin1(line).split(' ', Qt::SkipEmptyParts);
        if (words.size() >= 2) r[words.takeFirst()] = words;
      }
    return r;
  }();
  return refs;
}

double GridRef(const QString &Key, int Ix = 0) {
  EXPECT_TRUE(Refs().contains(Key)) << Key.toStdString();
  return Refs().value(Key).value(Ix).toDouble();
}

constexpr int kAlcohol = 1, kColorIntensity = 10, kProline = 13;

class XYZGrids : public ExplorationWorld {
 protected:
  void SetUp() override {
    ExplorationWorld::SetUp();
    ASSERT_TRUE(LoadWine(Wine));
    ASSERT_TRUE(GatherXYZSample(Wine, kAlcohol, kProline, kColorIntensity, Sample));
  }
  TDataTable Wine;
  TXYZSample Sample;
};

bool GridNear(double a, double b) {
  return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

}  // namespace

TEST_F(XYZGrids, SurfaceMatchesTheBruteForceEstimator) {
  for (const auto &[interpol, name] :
       {std::pair{siBiquadratic, "quad"}, std::pair{siWeightedAverage, "gauss"}}) {
    TSurfaceOptions o;
    o.Resolution = 10;
    o.Interpol = interpol;
    TSurfaceResult r;
    ASSERT_TRUE(CalcSurfaceGrid(Sample, o, r));
    ASSERT_TRUE(r.Valid);
    for (int i = 1; i <= 10; ++i)
      for (int j = 1; j <= 10; ++j) {
        const QString key = QStringLiteral("surf.%1.%2.%3").arg(QLatin1String(name)).arg(i).arg(j);
        EXPECT_PRED2(GridNear, r.Grid.Estimates[i - 1][j - 1], GridRef(key)) << key.toStdString();
        EXPECT_PRED2(GridNear, r.Grid.Distances[i - 1][j - 1], GridRef(key, 1))
            << key.toStdString();
      }
    // The local quadratic overshoots the z range by more than its span in the corners.
    EXPECT_EQ(r.Warning, interpol == siBiquadratic);
  }
}

TEST(SurfaceRules, WarningColorInputsAndFarCells) {
  // span 2: the warning starts beyond 1 - 2 and 3 + 2.
  EXPECT_FALSE(SurfaceOvershoots(-1, 5, 1, 3));
  EXPECT_TRUE(SurfaceOvershoots(-1.01, 5, 1, 3));
  EXPECT_TRUE(SurfaceOvershoots(0, 5.01, 1, 3));
  double lo, hi;
  ColorInputRange(1, 3, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 4);
  ColorInputRange(7, 7, lo, hi);
  EXPECT_EQ(lo, 6.5);
  EXPECT_EQ(hi, 7.5);
  EXPECT_EQ(FarCellLook(fcGray, 1.2, 1), fcGray);
  EXPECT_EQ(FarCellLook(fcGray, 1.0, 1), fcIgnore);
  EXPECT_EQ(FarCellLook(fcHide, 1e-9, 0), fcHide);
  EXPECT_EQ(FarCellLook(fcHide, 0, 0), fcIgnore);
  EXPECT_EQ(FarCellLook(fcIgnore, 5, 0), fcIgnore);
}

TEST(SurfaceRules, RowsWithoutThreeNumbersStayOut) {
  TDataTable t;
  t.SetNrOfColumns(3);
  t.SetNrOfRows(4);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c) t.SetElem(c, r, r * c);
  t.SetIsEmpty(2, 4, true);  // row 4 has no y
  t.SetElem(3, 4, 1000);
  TXYZSample s;
  ASSERT_TRUE(GatherXYZSample(t, 1, 2, 3, s));
  EXPECT_EQ(s.Rows(), 3);
  EXPECT_EQ(s.XMax, 3);
  EXPECT_EQ(s.ZMax, 9);
  // A constant z: every estimate is that value and the colour inputs get z ± 0.5.
  for (int r = 1; r <= 3; ++r) t.SetElem(3, r, 4);
  ASSERT_TRUE(GatherXYZSample(t, 1, 2, 3, s));
  TSurfaceOptions o;
  o.Resolution = 10;
  o.Interpol = siWeightedAverage;
  TSurfaceResult r;
  ASSERT_TRUE(CalcSurfaceGrid(s, o, r));
  EXPECT_EQ(r.Grid.MinEstimate, 4);
  EXPECT_EQ(r.Grid.MaxEstimate, 4);
  EXPECT_FALSE(r.Warning);
  EXPECT_FALSE(GatherXYZSample(t, 1, 2, 4, s));
  EXPECT_EQ(s.Rows(), 0);
  EXPECT_FALSE(CalcSurfaceGrid(s, o, r));
  EXPECT_FALSE(r.Valid);
}

TEST_F(XYZGrids, ProgressCountsEveryNodeAndStops) {
  TSurfaceOptions o;
  o.Resolution = 30;
  std::atomic<int> calls{0}, highest{0};
  TSurfaceResult r;
  ASSERT_TRUE(CalcSurfaceGrid(Sample, o, r, [&](int Done) {
    ++calls;
    int h = highest;
    while (Done > h && !highest.compare_exchange_weak(h, Done)) {
    }
    return true;
  }));
  EXPECT_EQ(calls, 900);
  EXPECT_EQ(highest, 900);
  EXPECT_FALSE(CalcSurfaceGrid(Sample, o, r, [](int Done) { return Done < 50; }));
  EXPECT_FALSE(r.Valid);
}

TEST_F(XYZGrids, ContourMatchesTheBruteForceEstimator) {
  for (const auto &[weighting, name] :
       {std::pair{cwGaussian, "gauss"}, std::pair{cwAverage, "mean"},
        std::pair{cwMedian, "median"}}) {
    TContourOptions o;
    o.Resolution = 8;
    o.Weighting = weighting;
    TContourResult r;
    ASSERT_TRUE(CalcContourGrid(Sample, o, r));
    ASSERT_EQ(r.R, 8);
    for (int i = 1; i <= 8; ++i)
      for (int j = 1; j <= 8; ++j) {
        const QString key = QStringLiteral("cont.%1.%2.%3").arg(QLatin1String(name)).arg(i).arg(j);
        const double e = r.Grid.Estimates[i - 1][j - 1];
        EXPECT_PRED2(GridNear, e, GridRef(key)) << key.toStdString();
        if (weighting == cwGaussian) {
          EXPECT_EQ(ColorOfValue(e, r.ColorLow, r.ColorHigh, TContourColors{}),
                    TColor(GridRef(QStringLiteral("col.%1.%2").arg(i).arg(j))))
              << key.toStdString();
        }
      }
  }
  TContourOptions o;
  o.Interquartile = true;
  TContourResult r;
  ContourLayout(Sample, o, r);
  EXPECT_PRED2(GridNear, r.ColorLow, GridRef(QStringLiteral("cont.iqr")));
  EXPECT_PRED2(GridNear, r.ColorHigh, GridRef(QStringLiteral("cont.iqr"), 1));
}

TEST(ContourRules, ColoursRangesAndCells) {
  const TContourColors c;
  EXPECT_EQ(ColorOfValue(0, 0, 1, c), c.Low);
  EXPECT_EQ(ColorOfValue(0.5, 0, 1, c), c.Mid);
  EXPECT_EQ(ColorOfValue(1, 0, 1, c), c.High);
  // Beyond the range: the end colours; an empty range: the mid colour.
  EXPECT_EQ(ColorOfValue(-5, 0, 1, c), c.Low);
  EXPECT_EQ(ColorOfValue(7, 0, 1, c), c.High);
  EXPECT_EQ(ColorOfValue(3, 3, 3, c), c.Mid);
  // A quarter: halfway from low (128, 128, 255) to mid (128, 255, 128), rounded: 191.5 -> 192.
  EXPECT_EQ(ColorOfValue(0.25, 0, 1, c), TColor(128 + 192 * 256 + 192 * 65536));
  EXPECT_EQ(ColorBarLine(0, c), c.Low);
  EXPECT_EQ(ColorBarLine(250, c), c.Mid);
  EXPECT_EQ(ColorBarLine(499, c), BlendColors(c.Mid, c.High, 249.0 / 250));

  // A constant z gets min - 0.1 .. min + 0.1 and every cell the mid colour; fewer rows than
  // neighbours use all rows; a resolution and a number of neighbours below 1 count as 1.
  TXYZSample s;
  s.X = {-1, 0, 1};
  s.Y = {0, 1, -1};
  s.Z = {2, 2, 2};
  s.XMin = 0, s.XMax = 2, s.YMin = 5, s.YMax = 7, s.ZMin = s.ZMax = 2;
  TContourOptions o;
  o.Resolution = 0.3;
  o.NumNb = -4;
  TContourResult r;
  ASSERT_TRUE(CalcContourGrid(s, o, r));
  EXPECT_EQ(r.R, 1);
  EXPECT_DOUBLE_EQ(r.ColorLow, 1.9);
  EXPECT_DOUBLE_EQ(r.ColorHigh, 2.1);
  EXPECT_EQ(ColorOfValue(r.Grid.Estimates[0][0], r.ColorLow, r.ColorHigh, c), c.Mid);
  EXPECT_DOUBLE_EQ(r.XLow, -0.04);
  EXPECT_DOUBLE_EQ(r.XHigh, 2.04);
  o.Resolution = 4;
  o.NumNb = 50;
  o.Weighting = cwAverage;
  s.Z = {1, 2, 6};
  ASSERT_TRUE(CalcContourGrid(s, o, r));
  EXPECT_DOUBLE_EQ(r.Grid.Estimates[2][1], 3);
  // The cell that shows: of overlapping cells the one painted last.
  int i = 0, j = 0;
  ASSERT_TRUE(ContourCellAt(r, r.XLow + 0.5 * r.Dx, r.YLow + 1.5 * r.Dy, i, j));
  EXPECT_EQ(std::pair(i, j), std::pair(1, 2));
  ASSERT_TRUE(ContourCellAt(r, r.XHigh, r.YHigh, i, j));
  EXPECT_EQ(std::pair(i, j), std::pair(4, 4));
  EXPECT_FALSE(ContourCellAt(r, r.XLow - 1, r.YLow, i, j));
}

TEST(ContourRules, MedianOfFiveIsTheMiddleValue) {
  TXYZSample s;
  s.X = {0, 0.1, -0.1, 0, 0, 9};
  s.Y = {0, 0, 0, 0.1, -0.1, 9};
  s.Z = {5, 1, 9, 3, 7, 100};
  TGridResult g;
  ASSERT_TRUE(GridEstimates(s, {0}, {0}, 5, cwMedian, 1, g));
  EXPECT_EQ(g.Estimates[0][0], 5);
}

// A table of x, y and z, with Shift added to x and y; with ConstantX, x is 5 and z is y.
void FillXYZ(TDataTable &t, double Shift, bool ConstantX) {
  t.SetNrOfColumns(3);
  t.SetNrOfRows(12);
  for (int r = 1; r <= 12; ++r) {
    const double x = ConstantX ? 5 : 0.25 * (r * 7 % 11), y = 0.5 * (r * 5 % 7);
    t.SetElem(1, r, x + Shift);
    t.SetElem(2, r, y + Shift);
    t.SetElem(3, r, ConstantX ? y : x * y - r);
  }
}

// Far from the origin the rows keep their standardised positions and the nodes their estimates
// and distances: both are taken about the same means, in two parts. A column without spread
// leaves rows and nodes as they are, so a node on a row lies at distance 0 from it.
TEST(GridRules, FarFromTheOriginAndWithoutSpread) {
  constexpr double shift = 0x1p30;
  TDataTable plain, shifted;
  FillXYZ(plain, 0, false);
  FillXYZ(shifted, shift, false);
  TXYZSample a, b;
  ASSERT_TRUE(GatherXYZSample(plain, 1, 2, 3, a));
  ASSERT_TRUE(GatherXYZSample(shifted, 1, 2, 3, b));
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(b.X[i], a.X[i], 1e-9) << i;
    EXPECT_NEAR(b.Y[i], a.Y[i], 1e-9) << i;
  }
  const TDoubleArray xs = {0.375, 1.125, 2.0}, ys = {0.25, 1.75};
  TDoubleArray xsFar = xs, ysFar = ys;
  for (double &v : xsFar) v += shift;
  for (double &v : ysFar) v += shift;
  TGridResult g, gFar;
  ASSERT_TRUE(GridEstimates(a, xs, ys, 3, cwAverage, 1, g));
  ASSERT_TRUE(GridEstimates(b, xsFar, ysFar, 3, cwAverage, 1, gFar));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      EXPECT_NEAR(gFar.Estimates[i][j], g.Estimates[i][j], 1e-9) << i << "," << j;
      EXPECT_NEAR(gFar.Distances[i][j], g.Distances[i][j], 1e-9) << i << "," << j;
    }

  TDataTable flat;
  FillXYZ(flat, 0, true);
  TXYZSample c;
  ASSERT_TRUE(GatherXYZSample(flat, 1, 2, 3, c));
  EXPECT_EQ(c.X[0], 5);
  ASSERT_TRUE(GridEstimates(c, {5}, {flat.Elem(2, 1)}, 1, cwAverage, 1, g));
  EXPECT_EQ(g.Distances[0][0], 0);
  EXPECT_EQ(g.Estimates[0][0], flat.Elem(3, 1));
}

TEST(ContourColorFile, RoundTripAndDamagedFiles) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("mine.cpc"));
  const TContourColors colors{0x123456, 0x000001, 0xFFFFFF};
  ASSERT_TRUE(WriteContourColors(name, colors));
  TContourColors read{0, 0, 0};
  int bad = -1;
  ASSERT_TRUE(ReadContourColors(name, read, bad));
  EXPECT_EQ(read.Low, colors.Low);
  EXPECT_EQ(read.Mid, colors.Mid);
  EXPECT_EQ(read.High, colors.High);
  struct TCase {
    const char *content;
    int badLine;
  };
  for (const TCase &c : {TCase{"1\n2\n", 3}, TCase{"abc\n2\n3\n", 1}, TCase{"1\n-2\n3\n", 2},
                         TCase{"1\n2\n99999999999\n", 3}, TCase{"", 1}, TCase{"1\n\n3\n", 2}}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    f.close();
    TContourColors kept = colors;
    EXPECT_FALSE(ReadContourColors(name, kept, bad)) << c.content;
    EXPECT_EQ(bad, c.badLine) << c.content;
    EXPECT_EQ(kept.Low, colors.Low);
  }
  // The rest of a line after its number is ignored.
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("255 red\r\n65280\r\n16711680 blue\r\n");
  f.close();
  ASSERT_TRUE(ReadContourColors(name, read, bad));
  EXPECT_EQ(read.Low, 255u);
  EXPECT_EQ(read.High, 16711680u);
  EXPECT_FALSE(ReadContourColors(dir.filePath(QStringLiteral("none.cpc")), read, bad));
  EXPECT_EQ(bad, 0);
  // A failed save leaves the old file.
  EXPECT_FALSE(WriteContourColors(dir.filePath(QStringLiteral("no/such/dir/x.cpc")), colors));
}
