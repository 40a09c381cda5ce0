// Nearest-item, axis and window queries of the chart on 10^4 random items, against the brute
// force answers of gen_nearest.py.
#include "charts/deridicore.h"

#include <QFile>
#include <QStringList>

#include "plaingeometry.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

namespace {

// Items keep the order of the file, because the expected answers name them by index. A query is
// its line split into words, with the kind of query first.
struct TFixture {
  std::vector<TrcChartItem> Items;
  std::vector<QStringList> Queries;
};

const TFixture &Fixture() {
  // The file is read once, on first use, and shared by all tests of this program.
  static const TFixture fx = [] {
    TFixture r;
    QFile f((VareloTestData() + QStringLiteral("/nearest.txt")));
    // A file that cannot be opened gives an empty fixture, which the size check in SetUp then
    // reports.
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QString &line : QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
      const QStringList w = line.split(u' ');
      if (w[0] != QLatin1String("item")) {
        r.Queries.push_back(w);
        continue;
      }
      TrcChartItem it;
      it.ItemKind = TrcItem(w[1].toInt());
      it.ItemClass = uint8_t(w[2].toInt());
      it.Layer = w[3].toInt();
      it.x = w[4].toDouble();
      it.y = w[5].toDouble();
      it.x2 = w[6].toDouble();
      it.y2 = w[7].toDouble();
      r.Items.push_back(it);
    }
    return r;
  }();
  return fx;
}

void Fill(TDEridiCore &chart) {
  for (const TrcChartItem &it : Fixture().Items) {
    // MarkAt only makes room at the end of the list. The next line overwrites that item with the
    // real one, so chart and fixture indices agree.
    chart.MarkAt(0.0, 0.0, 0);
    chart.SetChartItem(chart.NumItems() - 1, it);
  }
}

struct NearestQueriesTest : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(Fixture().Items.size(), 10000u);
    SetPlainGeometry(chart);
    // 440 x 304 units on 220 x 152 pixels give half a pixel per unit. This factor is exact in
    // binary, which lets distances be compared for equality.
    chart.SetRange(1, 0, 0, 440, 304);
    double kx, dx, ky, dy;
    chart.GetTransformParams(1, kx, dx, ky, dy);
    ASSERT_EQ(kx, 0.5);
    ASSERT_EQ(dx, 50);
    ASSERT_EQ(ky, -0.5);
    ASSERT_EQ(dy, 168);
    Fill(chart);
    // The nearest, axis and minmax queries run with layer 2 hidden, so the expected answers have
    // to be made for that state.
    chart.SetLayerVisib(2, false);
  }
  TDEridiCore chart;
};

TEST_F(NearestQueriesTest, NearestInWorldAndScreenUnits) {
  int n = 0;
  for (const QStringList &q : Fixture().Queries) {
    const bool real = q[0] == QLatin1String("real");
    // The file mixes all kinds of queries, and each test picks its own lines.
    if (!real && q[0] != QLatin1String("screen")) continue;
    const double mx = q[1].toDouble(), my = q[2].toDouble();
    const TrcItem id = TrcItem(q[3].toInt());
    const uint8_t cls = uint8_t(q[4].toInt());
    const bool vis = q[5].toInt() != 0;
    double dist = -1;
    const int got = real ? chart.FindNearestItemReal(mx, my, id, cls, vis, dist)
                         : chart.FindNearestItemScreen(mx, my, id, cls, vis, dist);
    // Words 6 and 7 hold the expected item index and distance.
    EXPECT_EQ(got, q[6].toInt()) << q.join(u' ').toStdString();
    EXPECT_EQ(dist, q[7].toDouble()) << q.join(u' ').toStdString();
    ++n;
  }
  // The count covers both kinds together. It keeps the test from passing when no line matched.
  EXPECT_EQ(n, 600);
}

TEST_F(NearestQueriesTest, NearestAlongAnAxis) {
  int n = 0;
  for (const QStringList &q : Fixture().Queries) {
    if (q[0] != QLatin1String("axis")) continue;
    double dist = -1;
    // The file names the axis before the coordinate, the call takes them the other way round.
    const int got =
        chart.FindNearestItemAlongAxis(q[2].toDouble(), TAxis(q[1].toInt()), TrcItem(q[3].toInt()),
                                       uint8_t(q[4].toInt()), q[5].toInt() != 0, dist);
    EXPECT_EQ(got, q[6].toInt()) << q.join(u' ').toStdString();
    EXPECT_EQ(dist, q[7].toDouble()) << q.join(u' ').toStdString();
    ++n;
  }
  EXPECT_EQ(n, 600);
}

TEST_F(NearestQueriesTest, ExtremesInsideAWindow) {
  int n = 0;
  for (const QStringList &q : Fixture().Queries) {
    if (q[0] != QLatin1String("minmax")) continue;
    double r[4];
    chart.FindMinMax(q[1].toInt(), q[2].toDouble(), q[3].toDouble(), q[4].toDouble(),
                     q[5].toDouble(), r[0], r[1], r[2], r[3]);
    // The four expected extremes follow the window in words 6 to 9, in the order in which the call
    // returns them.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r[k], q[6 + k].toDouble()) << q.join(u' ').toStdString();
    ++n;
  }
  EXPECT_EQ(n, 100);
}

TEST_F(NearestQueriesTest, MarkingInsideAWindow) {
  int n = 0;
  for (const QStringList &q : Fixture().Queries) {
    if (q[0] != QLatin1String("window")) continue;
    // Marking changes the class of the items, so every query needs a freshly filled chart.
    TDEridiCore fresh;
    Fill(fresh);
    const int marked = fresh.MarkItemsInWindow(q[1].toDouble(), q[2].toDouble(), q[3].toDouble(),
                                               q[4].toDouble(), TrcItem(q[5].toInt()), 200);
    EXPECT_EQ(marked, q[6].toInt()) << q.join(u' ').toStdString();
    int withClass = 0;
    // Counting class 200 checks the returned number against the items themselves. This holds as
    // long as no fixture item has class 200 from the start.
    for (int i = 0; i < fresh.NumItems(); ++i) withClass += fresh.GetChartItem(i).ItemClass == 200;
    EXPECT_EQ(withClass, marked);
    ++n;
  }
  EXPECT_EQ(n, 100);
}

}  // namespace
