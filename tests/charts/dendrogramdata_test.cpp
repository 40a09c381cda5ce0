// The dendrogram's tree: clustering on data changes, class numbers, cutting, lookups, report.
#include "charts/dendrogramdata.h"
#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// One variable; the values give distinct merge heights.
void Fill(TDendrogramData &d, const std::vector<double> &x) {
  // Each change to the table would start a clustering of its own. Suppressing them while the cells
  // are filled leaves a single run at the end, when the table is complete. Columns and rows count
  // from 1, with the column first.
  d.SetSuppressClustAnal(true);
  d.Data->SetNrOfColumns(1);
  d.Data->SetNrOfRows(static_cast<int>(x.size()));
  for (size_t i = 0; i < x.size(); ++i) d.Data->SetElem(1, static_cast<int>(i) + 1, x[i]);
  d.SetSuppressClustAnal(false);
}

// Class numbers are kept as row attributes of the data table; this lists them in row order.
std::vector<int> Classes(const TDendrogramData &d) {
  std::vector<int> out;
  for (int r = 1; r <= d.Data->NrOfRows(); ++r) out.push_back(d.Data->RowAttrib(r));
  return out;
}
}  // namespace

TEST(DendrogramData, ClustersOnceWhenSuppressionEnds) {
  TDendrogramData d;
  int runs = 0;
  d.OnDendroBegin = [&](QObject *) { ++runs; };
  Fill(d, {0, 1, 5, 6.5});
  EXPECT_EQ(runs, 1);
  // Column 3 holds the number of the new node. Four objects are nodes 1 to 4, so the three merges
  // create 5, 6 and 7.
  EXPECT_EQ(d.ClustResult().Elem(3, 3), 7);
  // The setter returns only when the run is over, so results can be read directly afterwards.
  EXPECT_FALSE(d.IsProcessing());
  d.SetSuppressClustAnal(true);
  d.Data->SetElem(1, 1, 100);
  // The changed cell is only remembered here; ending the suppression brings the one run that makes
  // up for it.
  EXPECT_EQ(runs, 1);
  d.SetSuppressClustAnal(false);
  EXPECT_EQ(runs, 2);
}

// Enough objects that the worker is still busy when the first progress is relayed.
std::vector<double> ManyObjects() {
  std::vector<double> x;
  // Neighbours are mostly 3.1 apart, and 2.4 where i % 7 falls back from 6 to 0. No pair is closer
  // than that, which the next test relies on.
  for (int i = 0; i < 500; ++i) x.push_back(i * 3.0 + (i % 7) * 0.1);
  return x;
}

TEST(DendrogramData, ProgressIsRelayedAndAChangeDuringARunQueuesOneMore) {
  TDendrogramData d;
  Fill(d, ManyObjects());
  std::vector<int> percents;
  int runs = 0;
  d.OnDendroBegin = [&](QObject *) { ++runs; };
  d.OnProgress = [&](QObject *, int p) {
    percents.push_back(p);
    // Changes the table from inside the first run, at its first progress report. The guard keeps
    // the second run from changing it again, which would queue run after run.
    if (runs == 1 && percents.size() == 1) d.Data->SetElem(1, 2, 2);
  };
  d.SetClusterMethod(cmSingleLink);
  EXPECT_EQ(runs, 2);
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  // Rows 1 and 2 are now 0 and 2, closer than the 2.4 that was the smallest gap before, so a first
  // merge at 2 can only come from the changed data.
  EXPECT_DOUBLE_EQ(d.ClustDist().Elem(1), 2);  // the second run saw row 2 moved to 2
}

TEST(DendrogramData, AbortClearsTheTree) {
  TDendrogramData d;
  Fill(d, {0, 1, 5, 6.5, 9});
  d.OnCalcDistance = [](QObject *, int r1, int r2, double &dist) {
    dist = std::abs(r1 - r2);
    // The flag is raised from inside the distance handler, while the run is under way. Fill has
    // already built a complete tree, so the zeros below also show that the old result is not kept.
    CalcAbort = true;
  };
  d.SetDistMeasure(dmUserDef);
  // The flag is global and would otherwise stay raised beyond this test.
  CalcAbort = false;
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(d.ClustResult().Elem(1, k), 0);
    EXPECT_EQ(d.ClustDist().Elem(k), 0);
  }
}

TEST(DendrogramData, UserDefinedDistanceRunsWithTheTablesMatrix) {
  TDendrogramData d;
  QObject *sender = nullptr;
  d.OnCalcDistance = [&](QObject *s, int r1, int r2, double &dist) {
    sender = s;
    dist = std::abs(r1 - r2);
  };
  d.SetDistMeasure(dmUserDef);
  Fill(d, {0, 0, 0});
  // The handler gets the table's numeric matrix as its sender, not the dendrogram, so it can look
  // up the rows there.
  EXPECT_EQ(sender, d.Data->NumericData());
  // All rows are equal and every built-in distance between them would be 0. The 1 must be the
  // handler's |r1 - r2| for neighbouring rows.
  EXPECT_EQ(d.ClustDist().Elem(1), 1);
}

TEST(DendrogramData, FlexAlphaIsClampedAndReclustersOnlyForTheFlexibleStrategy) {
  TDendrogramData d;
  Fill(d, {0, 1, 5});
  int runs = 0;
  d.OnDendroBegin = [&](QObject *) { ++runs; };
  const struct {
    double In, Stored;
    // The factor is held within 0.5 to 1, so 0.2 is stored as 0.5 and 3 as 1. The method in use
    // does not depend on it, hence no runs.
    int Runs;
  } cases[] = {{0.2, 0.5, 0}, {3, 1, 0}, {1, 1, 0}};
  for (const auto &c : cases) {
    d.SetFlexAlpha(c.In);
    EXPECT_EQ(d.FlexAlpha(), c.Stored);
    EXPECT_EQ(runs, c.Runs);
  }
  d.SetClusterMethod(cmFlexLink);
  d.SetFlexAlpha(0.7);
  // One run comes from changing the method and one from the new factor, which matters now.
  EXPECT_EQ(runs, 2);
}

TEST(DendrogramData, CuttingTheTree) {
  TDendrogramData d;
  d.SetClusterMethod(cmSingleLink);
  Fill(d, {0, 1, 5, 6.5});  // merges at 1, 1.5, 4
  const struct {
    double Threshold;
    std::vector<int> Expected;
  } cases[] = {{10, {1, 1, 1, 1}},
               {4, {1, 1, 1, 1}},
               {3, {1, 1, 2, 2}},
               {1.2, {1, 1, 2, 3}},
               {0.5, {1, 2, 3, 4}}};
  for (const auto &c : cases) {
    EXPECT_FALSE(d.CalcClasses(c.Threshold));
    std::vector<int> got = Classes(d);
    // Which side takes which number is the numbering's; the partition is what counts.
    EXPECT_EQ(got.size(), c.Expected.size());
    for (size_t i = 0; i < got.size(); ++i)
      for (size_t j = 0; j < got.size(); ++j)
        EXPECT_EQ(got[i] == got[j], c.Expected[i] == c.Expected[j]) << c.Threshold;
    // The highest number must equal the number of classes, so numbering starts at 1 and leaves no
    // gaps.
    EXPECT_EQ(*std::max_element(got.begin(), got.end()),
              *std::max_element(c.Expected.begin(), c.Expected.end()));
  }
}

TEST(DendrogramData, MoreThan255ClassesAreReported) {
  for (const int n : {128, 129}) {
    TDendrogramData d;
    std::vector<double> x;
    // Gaps of 1, 2, 3 and so on make all positions distinct, so a threshold of 0 leaves every
    // object by itself.
    for (int i = 0; i < n; ++i) x.push_back(i * (i + 1) / 2.0);
    Fill(d, x);
    // A tree over n objects has 2n - 1 nodes, 255 for 128 objects and 257 for 129. The result is
    // expected to turn true between these two sizes.
    EXPECT_EQ(d.CalcClasses(0), n >= 129) << n;
  }
}

TEST(DendrogramData, SubTreesAndClassColours) {
  TDendrogramData d;
  Fill(d, {0, 1, 5, 6.5});
  // Node 7 is the root of this tree, and assigning a class to it is expected to change nothing.
  d.SetClassSubTree(7, 4);
  EXPECT_EQ(Classes(d), (std::vector<int>{0, 0, 0, 0}));
  // Class numbers end at 255, so 300 is stored as 255. Node 3 is a single object, and only its row
  // changes.
  d.SetClassSubTree(3, 300);
  EXPECT_EQ(Classes(d), (std::vector<int>{0, 0, 255, 0}));
  const int pair = d.ClustResult().Elem(3, 1);  // the first merge joins two objects
  d.SetClassSubTree(pair, 6);
  EXPECT_EQ(d.ClassOfNode(pair), 6);
  // The objects below the root carry the classes 6, 255 and 0 by now. A node without one common
  // class yields -1.
  EXPECT_EQ(d.ClassOfNode(7), -1);
  EXPECT_EQ(d.GetClassColor(-4), d.GetClassColor(0));
  EXPECT_EQ(d.GetClassColor(1000), d.GetClassColor(255));
  EXPECT_EQ(d.GetClassColor(17), 0x000080u);
}

TEST(DendrogramData, FindObjectAndOneRow) {
  TDendrogramData d;
  // A single row gives a tree without merges: the object itself is still found, numbers outside 1
  // to 1 give 0, and the report consists of its heading only.
  Fill(d, {3});
  EXPECT_EQ(d.FindObject(1), 1);
  EXPECT_EQ(d.FindObject(0), 0);
  EXPECT_EQ(d.FindObject(2), 0);
  QTemporaryDir dir;
  d.StoreProtocol(dir.filePath("p.txt"));
  QFile f(dir.filePath("p.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(),
            " distance measure: Euclidean\r\nclustering method: Ward's method\r\n\r\n"
            " Obj.1 Obj.2  New Cluster   Distance\r\n");
}

TEST(DendrogramData, ProtocolLines) {
  TDendrogramData d;
  d.SetClusterMethod(cmSingleLink);
  Fill(d, {0, 10, 30, 31.5});
  QTemporaryDir dir;
  d.StoreProtocol(dir.filePath("p.txt"));
  QFile f(dir.filePath("p.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  // Two settings lines, an empty line and the column heads come first, so index 4 is the first
  // merge. Rows 3 and 4 are 1.5 apart and form node 5, the first number after the four objects.
  // Splitting at the line feed leaves the carriage return in place.
  EXPECT_EQ(lines[4], "   3     4         5        1.5000\r");
  EXPECT_THROW(d.StoreProtocol(dir.filePath("no/p.txt")), EQKTFileSysError);
}

namespace {
std::vector<int> Ints(const QString &line) {
  std::vector<int> out;
  for (const QString &w : line.split(u' ', Qt::SkipEmptyParts)) out.push_back(w.toInt());
  return out;
}

std::vector<double> Doubles(const QString &line) {
  std::vector<double> out;
  for (const QString &w : line.split(u' ', Qt::SkipEmptyParts)) out.push_back(w.toDouble());
  return out;
}

// Compares groupings regardless of the numbers used: 1 1 2 matches 2 2 1, because the same pairs
// belong together, but not 1 2 2.
bool SamePartition(const std::vector<int> &a, const std::vector<int> &b) {
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < a.size(); ++j)
      if ((a[i] == a[j]) != (b[i] == b[j])) return false;
  return a.size() == b.size();
}
}  // namespace

TEST(DendrogramData, LeafOrderHeightsAndCutsAsScipy) {
  QFile f((VareloTestData() + QStringLiteral("/dendrogram.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  const int n = lines[0].toInt();
  TDendrogramData d;
  d.SetSuppressClustAnal(true);
  d.Data->SetNrOfColumns(2);
  d.Data->SetNrOfRows(n);
  for (int r = 1; r <= n; ++r) {
    const std::vector<double> x = Doubles(lines[r]);
    d.Data->SetElem(1, r, x[0]);
    d.Data->SetElem(2, r, x[1]);
  }
  d.SetSuppressClustAnal(false);
  // After the count and the n points come five blocks of six lines: method and distance codes,
  // leaf order, merge heights and three cuts. The check keeps the fixed offsets in the loop within
  // the list.
  ASSERT_EQ(lines.size(), 1 + n + 5 * 6);
  for (int at = n + 1; at < lines.size(); at += 6) {
    const std::vector<int> method = Ints(lines[at]);
    SCOPED_TRACE(method[0]);
    d.SetDistMeasure(TDistMode(method[1]));
    d.SetClusterMethod(TClusterMethod(method[0]));
    const std::vector<int> leaves = Ints(lines[at + 1]);
    // The file names the object at each place, while DendroCoord gives the place of each object,
    // so the lookup goes through the leaf.
    for (int p = 1; p <= n; ++p) EXPECT_EQ(d.DendroCoord().Elem(leaves[p - 1]), p);
    const std::vector<double> heights = Doubles(lines[at + 2]);
    for (int k = 1; k < n; ++k)
      EXPECT_NEAR(d.ClustDist().Elem(k), heights[k - 1], 1e-9 * heights[k - 1]);
    for (int c = 3; c <= 5; ++c) {
      const std::vector<double> cut = Doubles(lines[at + c]);
      d.CalcClasses(cut[0]);
      // A cut line starts with its threshold, followed by one class number per object.
      std::vector<int> expected(cut.begin() + 1, cut.end());
      EXPECT_TRUE(SamePartition(Classes(d), expected)) << cut[0];
    }
  }
}
