// The cluster windows' logic: Newick texts of the small trees, quoting, the report's merge lines,
// and on wine.asc the trees, cuts and sums against scipy (data/gen_cluster.py), the correlation
// structure's profiles against numpy.corrcoef.
#include "exploration/hcareport.h"
#include "charts/dendrogramdata.h"
#include "datatable/datatable.h"
#include "exploration/clustertables.h"
#include "explorationfixture.h"
#include "matrix/intmatrix.h"
#include "matrix/vector.h"
#include "tests/common/reportdigits.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

// Keys starting with "BF_" lose that prefix and other keys pass unchanged. The arg() call replaces
// the inner %1, so for i = 0 the searched mark is "<%1%>", and Params[0] goes in its place.
const TTranslate Plain = [](const QString &Key, const QStringList &Params) {
  QString s = Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key;
  for (int i = 0; i < Params.size(); ++i) s.replace(QString("<%%1%>").arg(i + 1), Params[i]);
  return s;
};

// A hand-made tree: merges (first, second) and heights, names of the objects.
struct TTree {
  // Column 1 and 2 hold the two joined members, column 3 the number of the new node; row k is the
  // k-th merge.
  TIntMatrix Merges;
  TVector Heights;
  QStringList Names;
  // Expects n - 1 merges and n - 1 heights, in merge order. With n = 1 both containers are sized
  // to zero rows and the loop does not run.
  TTree(int n, const std::vector<std::array<int, 2>> &m, const std::vector<double> &h,
        const QStringList &names)
      : Names(names) {
    Merges.Resize(3, n - 1);
    Heights.SetNrOfElem(n - 1);
    for (int k = 1; k < n; ++k) {
      Merges.SetElem(1, k, m[k - 1][0]);
      Merges.SetElem(2, k, m[k - 1][1]);
      // Objects are 1..n and the k-th merge creates node n + k, so a later merge can name it: with
      // n = 4 the merge {5, 6} joins the nodes of merges 1 and 2.
      Merges.SetElem(3, k, n + k);
      Heights.SetElem(k, h[k - 1]);
    }
  }
  // The returned tree points into this object and its name function captures this, so the TTree
  // must outlive it. A temporary TTree lasts until the end of the full expression, which is enough
  // for a direct call of NewickText.
  TClusterTree Tree() const {
    return {&Merges, &Heights, int(Names.size()), [this](int i) { return Names[i - 1]; }};
  }
};

// A branch length is the height of the parent node minus the height of the member itself, where a
// leaf has height 0.
TEST(Newick, SmallTreesAsTheWindowWritesThem) {
  // Node 4 is the pair A, B made at height 1.5. The root lies at 4.0, so the pair's branch is 4.0
  // - 1.5 = 2.5, while C hangs directly from the root with the full 4.0.
  const TTree three(3, {{{1, 2}}, {{4, 3}}}, {1.5, 4.0}, {"A", "B", "C"});
  EXPECT_EQ(NewickText(three.Tree()), "(((A:1.5000E+00,B:1.5000E+00):2.5000E+00,C:4.0000E+00));");
  // The pairs lie at heights 1 and 2 and the root at 3, which gives the inner branches 3 - 1 = 2
  // and 3 - 2 = 1. The expected text also fixes the CR LF between the two subtrees.
  const TTree four(4, {{{1, 2}}, {{3, 4}}, {{5, 6}}}, {1, 2, 3}, {"A", "B", "C", "D"});
  EXPECT_EQ(
      NewickText(four.Tree()),
      "(((A:1.0000E+00,B:1.0000E+00):2.0000E+00,\r\n(C:2.0000E+00,D:2.0000E+00):1.0000E+00));");
  // A merge at height 0 prints its lengths as plain 0.0000 without an exponent, and the space in a
  // name becomes an underscore.
  const TTree twins(2, {{{1, 2}}}, {0}, {"x y", "z"});
  EXPECT_EQ(NewickText(twins.Tree()), "((x_y:0.0000,z:0.0000));");
  // One object has no merge, and the result is an empty string rather than a tree with a single
  // leaf.
  EXPECT_EQ(NewickText(TTree(1, {}, {}, {"A"}).Tree()), QString());
}

// A space alone turns into an underscore and needs no quotes. Brackets, comma, colon, semicolon or
// an apostrophe put the name in single quotes, with the apostrophe itself doubled. The last case
// shows both rules together: "a b:c" becomes 'a_b:c'.
TEST(Newick, NamesWithReservedCharactersAreQuoted) {
  const struct {
    const char *Name, *Leaf;
  } cases[] = {{"plain", "plain"},      {"two words", "two_words"}, {"a(b)", "'a(b)'"},
               {"x,y", "'x,y'"},        {"t:1", "'t:1'"},           {"end;", "'end;'"},
               {"O'Neil", "'O''Neil'"}, {"a b:c", "'a_b:c'"}};
  for (const auto &c : cases) EXPECT_EQ(NewickName(c.Name), c.Leaf) << c.Name;
}

TEST(Newick, FileIsOneCp1252LineAndAFailureKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString name = dir.filePath("tree.nwk");
  QString error;
  // The umlaut comes in as two UTF-8 bytes and has to leave as the single byte FC. The writer also
  // appends the closing CR LF, which the passed text lacks.
  ASSERT_TRUE(SaveNewickFile(name, QString::fromUtf8("((Mül:1.0000E+00,B:1.0000E+00));"), error));
  QFile f(name);
  // Opened without the Text flag, so the line end reaches the comparison as the bytes that were
  // written.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("((M\xFCl:1.0000E+00,B:1.0000E+00));\r\n"));
  // The folder "missing" does not exist, so the file cannot be created. The call must return false
  // and also leave a message in error.
  EXPECT_FALSE(SaveNewickFile(dir.filePath("missing/tree.nwk"), "x", error));
  EXPECT_FALSE(error.isEmpty());
}

// The lines are compared by fixed index, so a line added to or taken from the report's head shifts
// the later checks.
TEST(HCAReport, MergeLinesCountNodesFromNPlusOne) {
  // The second height is 0 and the second name is longer than its column, so the merge lines below
  // cover both special forms.
  const TTree four(4, {{{1, 2}}, {{3, 4}}, {{5, 6}}}, {1, 0, 12.3456789},
                   {"Alpha", "a long object name", "C", "D"});
  const QStringList lines =
      HCAReportLines({"wine.asc", dmEuclid, cmWard, true}, four.Tree(), Plain);
  EXPECT_EQ(lines[1], "Hierarchical Cluster Analysis: wine.asc");
  EXPECT_EQ(lines[4], "        no. of objects: 4");
  EXPECT_EQ(lines[5], "         dist. measure: Euclidean");
  EXPECT_EQ(lines[6], "     clustering method: Ward's method");
  EXPECT_EQ(lines[7], "       scaling of data: standardized");
  EXPECT_EQ(lines[9], "    Obj.1           Obj.2          Node       Distance");
  EXPECT_EQ(lines[10], QString(57, '-'));
  EXPECT_EQ(lines[11], "     1|Alpha         2|a long obj    5       1.000000E+00");
  // Names are cut to ten characters: "a long object name" becomes "a long obj". The first merge of
  // four objects makes node 4 + 1 = 5.
  EXPECT_EQ(lines[12], "     3|C             4|D             6      0.000000");
  // A distance of 0 is written as 0.000000, without the exponent that the other distances carry.
  EXPECT_EQ(lines[13], "     5|+             6|+             7       1.234568E+01");
  // Members 5 and 6 are nodes and not objects, so a plus sign stands where the name would be. The
  // height 12.3456789 is rounded to 1.234568E+01.
  EXPECT_EQ(lines[16], "Dendrogram in Newick Format:");
  EXPECT_EQ(lines.size(), 20);
}

// The distances of the merge lines and the branch lengths of the Newick text keep four
// significant digits at any scale of the heights.
TEST(HCAReport, DistancesShowFourSignificantDigitsAtAnyScale) {
  // At the scale 1e-4 the second height is 0.00005; a fixed number of four decimals would leave
  // one digit of it at most.
  for (double scale : {1e-4, 1.0, 1e4}) {
    const TTree four(4, {{{1, 2}}, {{3, 4}}, {{5, 6}}},
                     {scale * 1.25, scale * 0.5, scale * 12.3456789}, {"A", "B", "C", "D"});
    const QStringList lines =
        HCAReportLines({"wine.asc", dmEuclid, cmWard, true}, four.Tree(), Plain);
    // The helpers return the numbers that break the rule, so an empty list is the pass, and a
    // failure prints the offending numbers along with the scale.
    EXPECT_EQ(ShortNumbers(lines), QStringList()) << scale;
    EXPECT_EQ(ZeroNumbers(lines), QStringList()) << scale;
  }
}

// The row attribute carries the class. Class 1 has the mean (1, 0) and adds 1 + 1, class 0 has the
// mean (10, 11) and adds 1 + 1, and the single row of class 2 lies on its own mean and adds 0.
TEST(HCASums, ClassZeroCountsAgainstItsOwnMeanAndCutsCountMergesAbove) {
  TDataTable t;
  t.Resize(2, 5);
  const double v[5][2] = {{0, 0}, {2, 0}, {10, 10}, {10, 12}, {5, 5}};
  const int cls[5] = {1, 1, 0, 0, 2};
  for (int r = 1; r <= 5; ++r) {
    t.SetElem(1, r, v[r - 1][0]);
    t.SetElem(2, r, v[r - 1][1]);
    t.SetRowAttrib(r, cls[r - 1]);
  }
  EXPECT_DOUBLE_EQ(SumOfSquaredIntraClusterDistances(t), 2.0 + 2.0);
  // Four merges at heights 1 to 4 join five objects. The number of clusters is one more than the
  // merges strictly above the cut: 3.5 leaves one above and gives 2, while a cut of exactly 4
  // leaves none and gives 1.
  TVector h;
  h.SetNrOfElem(4);
  for (int k = 1; k <= 4; ++k) h.SetElem(k, k);
  const struct {
    double Cut;
    int Clusters;
  } cuts[] = {{10, 1}, {4, 1}, {3.5, 2}, {1, 4}, {0.5, 5}};
  for (const auto &c : cuts) EXPECT_EQ(ClustersAtCut(h, 5, c.Cut), c.Clusters) << c.Cut;
}

// The fixture's records: a keyword and its values, in file order.
std::vector<std::pair<QString, QStringList>> ReadFixture(const char *Name) {
  QFile f((VareloSourceDir() + QStringLiteral("/tests/exploration/data/")) + Name);
  std::vector<std::pair<QString, QStringList>> records;
  // A file that cannot be opened gives an empty list; the fixture's SetUp turns that into a
  // failure.
  if (!f.open(QIODevice::ReadOnly)) return records;
  QTextStream in(&f);
  while (!in.atEnd()) {
    // The split is at single blanks, so a value that contains blanks arrives in pieces. The tests
    // join the Newick record with a blank again before they compare it.
    QStringList parts = in.readLine().split(' ');
    const QString key = parts.takeFirst();
    records.emplace_back(key, parts);
  }
  return records;
}

// Class numbers may differ between the two sides, but the pairing must be one to one. Classes 1,
// 1, 2 against labels 5, 5, 5 fail in the second map, classes 1, 1, 1 against 5, 6, 6 in the
// first. The list needs a label for each row.
bool SamePartition(const TDataTable &t, const QStringList &labels) {
  std::map<int, int> ours, theirs;
  for (int r = 1; r <= t.NrOfRows(); ++r) {
    const int a = t.RowAttrib(r), b = labels[r - 1].toInt();
    if (ours.count(a) && ours[a] != b) return false;
    if (theirs.count(b) && theirs[b] != a) return false;
    ours[a] = b;
    theirs[b] = a;
  }
  return true;
}

class ClusterWine : public ExplorationWorld {
 protected:
  void SetUp() override {
    ExplorationWorld::SetUp();
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the wine
    // table and the records without checking them again.
    ASSERT_TRUE(LoadWine(FWine));
    FRecords = ReadFixture("cluster_py.txt");
    ASSERT_FALSE(FRecords.empty());
  }
  // Reads the records one after the other: ix moves on with each call, so the calls must follow
  // the order of the file. A wrong keyword is reported but does not stop the test. The reference
  // stays valid because FRecords does not change after SetUp.
  const QStringList &Record(size_t &ix, const char *Key) {
    EXPECT_EQ(FRecords[ix].first, Key);
    return FRecords[ix++].second;
  }
  // The analysis is held back while both settings change, so that the tree read afterwards belongs
  // to the new method and the new distance together. The data must already be in the table.
  void Cluster(TDendrogramData &d, TClusterMethod Method, TDistMode Mode) {
    d.SetSuppressClustAnal(true);
    d.SetClusterMethod(Method);
    d.SetDistMeasure(Mode);
    d.SetSuppressClustAnal(false);
  }
  void ExpectHeights(const TDendrogramData &d, const QStringList &Heights) {
    // ASSERT leaves this helper alone and not the calling test; it keeps the loop from reading
    // past the shorter of the two lists.
    ASSERT_EQ(d.ClustDist().NrOfElem(), Heights.size());
    for (int k = 1; k <= Heights.size(); ++k) {
      const double h = Heights[k - 1].toDouble();
      // The tolerance is relative to the height, as the heights of different methods differ in
      // size. For a height of 0 it becomes 0 and asks for an exact match.
      EXPECT_NEAR(d.ClustDist().Elem(k), h, 1e-9 * h) << k;
    }
  }
  TDataTable FWine;
  std::vector<std::pair<QString, QStringList>> FRecords;
};

TEST_F(ClusterWine, TreesNewickCutsAndSumsMatchScipy) {
  std::vector<int> cols;
  for (int c = 1; c <= 13; ++c) cols.push_back(c);
  size_t ix = 0;
  const int n = Record(ix, "objects")[0].toInt();
  ASSERT_EQ(n, FWine.NrOfRows());
  for (int m = 0; m < 5; ++m) {
    // Within a pass the records are consumed as method, heights, newick, cut and ss, and this
    // order must be kept.
    const QStringList method = Record(ix, "method");
    SCOPED_TRACE(method.join(' ').toStdString());
    TDendrogramData d;
    d.SetSuppressClustAnal(true);
    LoadHCATable(*d.Data, FWine, cols, true);
    Cluster(d, TClusterMethod(method[0].toInt()), TDistMode(method[1].toInt()));
    ExpectHeights(d, Record(ix, "heights"));
    // Object r of the tree is row r of the wine table. This holds because n was checked against
    // the number of rows, so no row was left out in loading.
    const TClusterTree tree{&d.ClustResult(), &d.ClustDist(), n,
                            [this](int r) { return FWine.RowName(r); }};
    // The fixture keeps a record on one line, therefore the CR LF breaks of the text are turned
    // into bars before comparing.
    EXPECT_EQ(NewickText(tree).replace("\r\n", "|"), Record(ix, "newick").join(' '));
    // The first value is the height of the cut; what remains after takeFirst is the class label of
    // each row.
    QStringList cut = Record(ix, "cut");
    const double t = cut.takeFirst().toDouble();
    ASSERT_LE(ClustersAtCut(d.ClustDist(), n, t), MaxCutClusters);
    // Writes the class of each object into the row attributes of d.Data, which the partition
    // check, the number check and the sum of squares below all read.
    d.CalcClasses(t);
    EXPECT_TRUE(SamePartition(*d.Data, cut));
    std::set<int> numbers;
    for (int r = 1; r <= n; ++r) numbers.insert(d.Data->RowAttrib(r));
    // Smallest number 1 and largest number equal to the count of different numbers mean that the
    // classes run 1, 2, 3 without a gap; the set {1, 2, 4} would fail with 4 against 3.
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), int(numbers.size()));
    const double ss = Record(ix, "ss")[0].toDouble();
    EXPECT_NEAR(SumOfSquaredIntraClusterDistances(*d.Data), ss, 1e-9 * ss);
  }
}

// A standardized profile of n objects has the squared length n - 1, so two profiles with
// correlation r lie at the squared distance 2(n - 1)(1 - r): 0 for r = 1 and 2(n - 1) for r = 0.
TEST_F(ClusterWine, StandardizedProfilesGiveTwoNMinusOneTimesOneMinusR) {
  size_t ix = 0;
  while (FRecords[ix].first != "profiles") ++ix;
  const QStringList sizes = Record(ix, "profiles");
  const int objects = sizes[0].toInt(), vars = sizes[1].toInt();
  std::vector<int> rows;
  // The correlations in the fixture belong to the wines from row 41 on, so the start row and the
  // number of objects must agree with the script that wrote it.
  for (int r = 41; r < 41 + objects; ++r) rows.push_back(r);
  TDendrogramData d;
  d.SetSuppressClustAnal(true);
  LoadCorrStructTable(*d.Data, FWine, rows);
  // The table is turned round: variables become rows and objects become columns, so that the
  // clustering joins variables. The row names are then the variable names.
  ASSERT_EQ(d.Data->NrOfRows(), vars);
  ASSERT_EQ(d.Data->NrOfColumns(), objects);
  EXPECT_EQ(d.Data->RowName(2), "Malic acid");
  // The correlations are listed as the upper triangle, row by row: (1,2), (1,3) and so on. The
  // counter k relies on the two loops running in that same order.
  const QStringList corr = Record(ix, "corr");
  int k = 0;
  for (int i = 1; i <= vars; ++i)
    for (int j = i + 1; j <= vars; ++j) {
      double sq = 0;
      for (int o = 1; o <= objects; ++o) sq += std::pow(d.Data->Elem(o, i) - d.Data->Elem(o, j), 2);
      EXPECT_NEAR(sq, 2.0 * (objects - 1) * (1 - corr[k++].toDouble()), 1e-9) << i << " " << j;
    }
  Cluster(d, cmWard, dmEuclidSqr);
  ExpectHeights(d, Record(ix, "heights"));
  // Leaves are variables here, so the names come from the columns of the wine table and not from
  // its rows.
  const TClusterTree tree{&d.ClustResult(), &d.ClustDist(), vars,
                          [this](int c) { return FWine.ColName(c); }};
  EXPECT_EQ(NewickText(tree).replace("\r\n", "|"), Record(ix, "newick").join(' '));
}

TEST(CorrStructTable, FewObjectsAreOnlyCentredAndConstantProfilesStayRaw) {
  TDataTable data;
  data.Resize(3, 3);
  const double v[3][3] = {{1, 5, 7}, {3, 5, 8}, {2, 5, 20}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) data.SetElem(c, r, v[r - 1][c - 1]);
  TDataTable t;
  // With two objects the profile 1, 3 becomes -1, 1. Dividing by its deviation of 1.414 would have
  // given -0.707 and 0.707.
  LoadCorrStructTable(t, data, {1, 2});
  EXPECT_DOUBLE_EQ(t.Elem(1, 1), -1);
  EXPECT_DOUBLE_EQ(t.Elem(2, 1), 1);
  EXPECT_DOUBLE_EQ(t.Elem(1, 2), 0);  // centred like every profile of two objects
  // The same table is loaded again and must hold three objects now. With three objects profiles
  // are divided by their deviation, except the constant one, whose deviation of 0 rules that out:
  // it keeps its 5.
  LoadCorrStructTable(t, data, {1, 2, 3});
  EXPECT_DOUBLE_EQ(t.Elem(2, 1), 1);  // 1, 3, 2: mean 2, deviation 1
  EXPECT_DOUBLE_EQ(t.Elem(3, 2), 5);
  // Variables 1 and 3 over objects 1..3 are no linear function of each other; 2 is constant.
  EXPECT_NE(t.Elem(1, 3), t.Elem(1, 1));
}

}  // namespace

namespace {

constexpr double Gap = -999;  // an empty cell in the tables below

// Columns of values, Gap an empty cell (stored as Stored), rows named R1..
std::unique_ptr<TDataTable> GappedTable(const std::vector<std::vector<double>> &Columns,
                                        double Stored = 0) {
  auto table = std::make_unique<TDataTable>();
  TDataTable &t = *table;
  // The first column sets the number of rows, so the columns must all be at least that long.
  t.Resize(int(Columns.size()), int(Columns[0].size()));
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r) {
      const double v = Columns[c - 1][r - 1];
      // The number kept beneath an empty cell is chosen by the caller. A calculation that ignores
      // the empty mark would take it in, and its result would then change with Stored.
      t.SetElem(c, r, v == Gap ? Stored : v);
      t.SetCellState(c, r, v == Gap ? csEmpty : 0);
    }
  for (int r = 1; r <= t.NrOfRows(); ++r) t.SetRowName(r, "R" + QString::number(r));
  return table;
}

// Ozone, Solar.R and Temp of six days in the manner of airquality.
const std::vector<std::vector<double>> AirColumns = {
    {41, 36, 12, 18, Gap, 28}, {190, 118, 149, 313, Gap, Gap}, {67, 72, 74, 62, 56, 66}};

// Day 5 lacks Ozone and Solar.R, day 6 lacks Solar.R. Columns 1 and 3 therefore keep five rows,
// all three columns keep rows 1 to 4, and Temp alone keeps all six.
TEST(HCATable, RowsWithAnEmptyCellInAListedColumnAreLeftOutBeforeStandardizing) {
  struct TCase {
    std::vector<int> columns;
    std::vector<int> rows;
  };
  for (const TCase &c : {TCase{{1, 3}, {1, 2, 3, 4, 6}}, TCase{{1, 2, 3}, {1, 2, 3, 4}},
                         TCase{{3}, {1, 2, 3, 4, 5, 6}}}) {
    // With 1e300 beneath the empty cells, a single one of them in a mean or deviation would ruin
    // the whole column.
    for (double stored : {0.0, 1e300}) {
      const auto table = GappedTable(AirColumns, stored);
      const TDataTable &data = *table;
      TDataTable t;
      EXPECT_EQ(LoadHCATable(t, data, c.columns, true), c.rows);
      ASSERT_EQ(t.NrOfRows(), int(c.rows.size()));
      // The same table from the complete rows alone.
      std::vector<std::vector<double>> complete(AirColumns.size());
      for (size_t col = 0; col < AirColumns.size(); ++col)
        for (int r : c.rows) complete[col].push_back(AirColumns[col][r - 1]);
      // The reference table has been stripped of the incomplete rows beforehand, so equal values
      // show that means and deviations come from the kept rows alone. For columns 1 and 3 it still
      // has a gap in Solar.R, which does not matter because that column is not listed.
      TDataTable expected;
      std::vector<int> all(c.rows.size());
      for (size_t k = 0; k < all.size(); ++k) all[k] = int(k + 1);
      EXPECT_EQ(LoadHCATable(expected, *GappedTable(complete), c.columns, true), all);
      for (int k = 1; k <= t.NrOfRows(); ++k) {
        // The names keep the original row: for columns 1 and 3 the fifth row of the result is
        // called R6.
        EXPECT_EQ(t.RowName(k), "R" + QString::number(c.rows[k - 1]));
        for (int col = 1; col <= t.NrOfColumns(); ++col)
          EXPECT_DOUBLE_EQ(t.Elem(col, k), expected.Elem(col, k)) << col << " " << k;
      }
    }
  }
}

TEST(CorrStructTable, EachPairOfVariablesUsesTheObjectsWhereBothHoldNumbers) {
  const std::vector<int> rows = {1, 2, 3, 4, 5, 6};
  for (double stored : {0.0, 1e300}) {
    const auto table = GappedTable(AirColumns, stored);
    const TDataTable &data = *table;
    TDataTable t;
    LoadCorrStructTable(t, data, rows);
    EXPECT_GT(EmptyCellsAt(data, rows), 0);
    EXPECT_EQ(EmptyCellsAt(data, {1, 2, 3, 4}), 0);
    // Column 5 is the fifth day and row 1 is Ozone. The gap stays marked as empty and holds 0, not
    // the number stored beneath it in the source.
    EXPECT_TRUE(t.IsEmpty(5, 1));
    EXPECT_EQ(t.Elem(5, 1), 0);
    // Ozone's five numbers standardized among themselves.
    double sum = 0;
    for (int o = 1; o <= 6; ++o) sum += t.IsEmpty(o, 1) ? 0 : t.Elem(o, 1);
    EXPECT_NEAR(sum, 0, 1e-12);
    struct TPair {
      int a, b, n;
      double r;  // numpy.corrcoef of the complete pairs
    };
    // n is the count of days where both variables hold numbers: five for Ozone with Temp, four for
    // the pairs with Solar.R. The distance then follows from r as 2(n - 1)(1 - r), for the first
    // pair 8 · 1.0687.
    for (const TPair &p : {TPair{1, 3, 5, -0.06872892815}, TPair{1, 2, 4, -0.31791068132},
                           TPair{2, 3, 4, -0.92683068569}}) {
      const double squared = PairwiseProfileDistance(data, rows, p.a, p.b, true);
      EXPECT_NEAR(squared, 2.0 * (p.n - 1) * (1 - p.r), 1e-9) << p.a << " " << p.b;
      // The last argument chooses between the squared distance and its root.
      EXPECT_DOUBLE_EQ(PairwiseProfileDistance(data, rows, p.a, p.b, false), std::sqrt(squared));
    }
  }
}

TEST(CorrStructTable, WithoutEmptyCellsThePairDistanceIsTheTablesOwn) {
  const auto table = GappedTable(AirColumns);
  const TDataTable &data = *table;
  // Days 1 to 4 have no gap in the three columns. Each pair then uses the same objects, and the
  // pairwise distance must equal the one taken from the standardized table.
  const std::vector<int> rows = {1, 2, 3, 4};
  TDataTable t;
  LoadCorrStructTable(t, data, rows);
  for (const auto &[a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}})
    for (TDistMode mode : {dmEuclid, dmEuclidSqr})
      EXPECT_NEAR(PairwiseProfileDistance(data, rows, a, b, mode == dmEuclidSqr),
                  t.NumericData()->DistanceOfObjects(mode, a, b), 1e-12);
}

}  // namespace
