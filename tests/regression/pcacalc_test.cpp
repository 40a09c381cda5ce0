// The principal component analysis against numpy and scikit-learn (gen_pca.py) on the wine data
// and on random data in all three scalings, the input checks, the progress total, the summary,
// the installation as the current analysis, and the charts' rules (eigenvalue colours, bi-plot
// scaling, loading bars at the column numbers).
#include "regression/pcacalc.h"

#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "foundation/scanning.h"
#include "matrix/matrix.h"
#include "regression/pcacharts.h"
#include "regression/pcareport.h"
#include "regression/regressioncharts.h"
#include "regressionfixture.h"
#include "shell/commdata.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <cmath>

namespace {

// Fills Table with the four columns of the random data. Lines that do not split into exactly four
// fields are skipped, which also drops the empty piece after a final line break. The result is
// false only when the file cannot be opened.
bool LoadRandom(TDataTable &Table) {
  QFile f((VareloTestData() + QStringLiteral("/pca_random.txt")));
  if (!f.open(QIODevice::ReadOnly)) return false;
  std::vector<std::vector<double>> cols(4);
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QStringList parts = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4) continue;
    for (int c = 0; c < 4; ++c) cols[size_t(c)].push_back(ParseFloat(parts[c]));
  }
  FillTable(Table, cols);
  return true;
}

// The tag chooses the data set and, together with scaling, the keys of the reference values.
struct TRefCase {
  const char *name;
  const char *tag;
  int scaling;
};

// Loads the reference values and the data set of the case. Columns holds the 1-based numbers of
// the analysed columns: 1 to 13 for wine, 1 to 4 for the random data.
class PCAReference : public testing::TestWithParam<TRefCase> {
 protected:
  void SetUp() override {
    Ref = ReadReference("pca_ref.txt");
    ASSERT_FALSE(Ref.isEmpty());
    const bool wine = QLatin1String(GetParam().tag) == QLatin1String("wine");
    ASSERT_TRUE(wine ? LoadWineWithCultivarOne(Table) : LoadRandom(Table));
    const int n = wine ? 13 : 4;
    for (int c = 1; c <= n; ++c) Columns.push_back(c);
  }
  // The key joins tag, scaling and quantity, so the wine case with scaling 2 reads its loadings
  // under "wine_s2_loadings". An unknown key gives an empty vector, so indexing is only sound
  // after a size check.
  std::vector<double> Values(const char *what) const {
    return Ref.value(QStringLiteral("%1_s%2_%3")
                         .arg(QLatin1String(GetParam().tag))
                         .arg(GetParam().scaling)
                         .arg(QLatin1String(what)));
  }
  // The tolerance is absolute near zero and relative for large values: with tol 1e-9 an expected 0
  // allows 1e-9, an expected 999 allows 1e-6.
  static void Near(double actual, double expected, double tol) {
    EXPECT_NEAR(actual, expected, tol * (1 + std::fabs(expected)));
  }
  QMap<QString, std::vector<double>> Ref;
  TDataTable Table;
  std::vector<int> Columns;
};

TEST_P(PCAReference, MatchesNumpyAndScikitLearn) {
  TPCARun run;
  run.Columns = Columns;
  run.Scaling = GetParam().scaling;
  ASSERT_TRUE(CalcPCARun(PCAWorkMatrix(Table, Columns), run));
  const int n = int(Columns.size());
  const std::vector<double> eigen = Values("eigenvalues"), loadings = Values("loadings"),
                            comm = Values("communalities"), shares = Values("shares"),
                            scores = Values("scores");
  ASSERT_EQ(int(eigen.size()), n);
  // The first reference eigenvalue sets the scale. Eigenvalues are compared within a fraction of
  // it, because the small ones carry rounding errors of its size rather than of their own.
  const double big = eigen.front();
  for (int k = 1; k <= n; ++k)
    EXPECT_NEAR(run.Eigen.Value(k, 0), eigen[size_t(k - 1)], 1e-10 * big);
  // Loadings of components with a tiny share are left to rounding.
  for (int j = 1; j <= n; ++j)
    for (int k = 1; k <= n; ++k)
      if (eigen[size_t(k - 1)] > 1e-6 * big) {
        // The reference is flat with one row per variable: with n = 13, variable 2 and component 3
        // stand at index 13 + 2 = 15. Signs are compared too, so each component must point the
        // same way as in the reference.
        EXPECT_NEAR(run.Eigen.Value(k, j), loadings[size_t((j - 1) * n + k - 1)], 1e-6)
            << "variable " << j << " component " << k;
      }
  for (int j = 1; j <= n; ++j)
    for (int k = 1; k <= n; ++k)
      Near(PCACommunality(run.Eigen, j, k), comm[size_t((j - 1) * n + k - 1)], 1e-9);

  // Moves the run into the global state that PCAValid, PCANumVars, PCAScaling, GetPCAResult and
  // CurrentPCAScores read. It must come before them, and run must not be read afterwards.
  InstallPCARun(std::move(run));
  EXPECT_TRUE(PCAValid);
  EXPECT_EQ(PCANumVars, n);
  EXPECT_EQ(PCAScaling, GetParam().scaling);
  TMatrix s;
  // The scores are computed from the table and the installed analysis, so the table must still
  // hold the data that was analysed.
  CurrentPCAScores(Table, s);
  ASSERT_EQ(s.NrOfColumns(), n);
  // The number of rows comes from the reference, which holds n scores for each row.
  const int rows = int(scores.size()) / n;
  for (int r = 1; r <= rows; ++r)
    for (int k = 1; k <= n; ++k)
      if (eigen[size_t(k - 1)] > 1e-6 * big) {
        // Elem takes the component as column first and the row second, while the flat reference
        // runs row by row. Components with a tiny eigenvalue are left out here for the same reason
        // as in the loadings.
        EXPECT_NEAR(s.Elem(k, r), scores[size_t((r - 1) * n + k - 1)],
                    1e-6 * (1 + std::fabs(scores[size_t((r - 1) * n + k - 1)])))
            << "row " << r << " component " << k;
      }

  TDoubleArray values;
  // Index 0 asks for the eigenvalue of component k, as in run.Eigen.Value(k, 0). The column names
  // turn these into percentages of their sum, so shares[0] must be in percent as well.
  for (int k = 1; k <= n; ++k) values.push_back(GetPCAResult(k, 0));
  const std::vector<QString> names = PCAScoreColumnNames(values);
  ASSERT_EQ(int(names.size()), n);
  EXPECT_EQ(names[0], QStringLiteral("PC-1 (") + QString::number(shares[0], 'f', 2) + "%)");
}

INSTANTIATE_TEST_SUITE_P(Scalings, PCAReference,
                         testing::Values(TRefCase{"WineRaw", "wine", 0},
                                         TRefCase{"WineCovariance", "wine", 1},
                                         TRefCase{"WineCorrelation", "wine", 2},
                                         TRefCase{"RandomRaw", "random", 0},
                                         TRefCase{"RandomCovariance", "random", 1},
                                         TRefCase{"RandomCorrelation", "random", 2}),
                         RowName<TRefCase>);

// One input check: the table is spoiled with states, the given columns are checked, and key is the
// expected message key. An empty key means that the input passes.
struct TPcaCheckCase {
  const char *name;
  std::vector<int> columns;
  // cells (column, row) and their states
  std::vector<std::array<int, 3>> states;
  const char *key;
  QStringList params = {};  // of the refusal: the empty cell's row and column
};

class PCAInputCheck : public testing::TestWithParam<TPcaCheckCase> {};

// The states are set before the check, on a fresh table of three rows for each case.
TEST_P(PCAInputCheck, NamesTheFirstFault) {
  TDataTable t;
  FillTable(t, {{1, 2, 3}, {4, 5, 7}, {1, 0, 1}});
  for (const auto &s : GetParam().states) t.SetCellState(s[0], s[1], uint8_t(s[2]));
  const TInputRefusal check = CheckPCAInput(t, GetParam().columns);
  EXPECT_EQ(check.Key, QLatin1String(GetParam().key));
  EXPECT_EQ(check.Params, GetParam().params);
}

// An empty cell counts only in a chosen column: the one at column 3, row 3 does not matter when
// columns 1 and 2 are chosen. Not-a-number cells are accepted when the chosen columns all have
// them in the same row, here row 2, and a single column has no other to disagree with.
INSTANTIATE_TEST_SUITE_P(
    Cases, PCAInputCheck,
    testing::Values(
        TPcaCheckCase{"NoColumn", {}, {}, "MSG_PCA_NODESCRIPTOR"},
        TPcaCheckCase{"Clean", {1, 2, 3}, {}, ""},
        TPcaCheckCase{
            "EmptyCell", {1, 2}, {{2, 3, csEmpty}}, "MSG_CHOSEN_CELL_EMPTY", {"r3", "v2"}},
        TPcaCheckCase{"EmptyCellElsewhere", {1, 2}, {{3, 3, csEmpty}}, ""},
        TPcaCheckCase{"NotANumberInOneColumn", {1, 2}, {{2, 2, csNaN}}, "MSG_PCA_NONEQUALROWS"},
        TPcaCheckCase{"NotANumberInEveryColumn", {1, 2}, {{1, 2, csNaN}, {2, 2, csNaN}}, ""},
        TPcaCheckCase{"SingleColumn", {2}, {{2, 2, csNaN}}, ""}),
    RowName<TPcaCheckCase>);

// The formula is used for large tables, while a small one such as 50 rows by 3 columns gets the
// floor of 1000.
TEST(PCAProgressTotal, IsAtLeast1000) {
  EXPECT_EQ(PCAProgressTotal(50, 3), 1000);
  // 12·1000·10 + 12677 − 74060 + 39485 − 44300
  EXPECT_EQ(PCAProgressTotal(1000, 10), 53802);
}

TEST(PCASummary, SharesAndZeroTotal) {
  TPCARun run;
  run.Columns = {1, 2};
  run.Scaling = pcaStandardize;
  ASSERT_TRUE(CalcPCARun({{1, 2, 3, 4}, {2, 1, 4, 3}}, run));
  InstallPCARun(std::move(run));
  const std::vector<TPCASummaryRow> rows = PCASummaryRows();
  ASSERT_EQ(rows.size(), 2u);
  // r = 0.6: eigenvalues 1.6 and 0.4
  EXPECT_EQ(rows[0].Number, QStringLiteral(" 1"));
  // 1.6 of a total of 2 is 80 %. The cumulative share is padded to the six characters of "100.00",
  // hence the leading blank in " 80.00".
  EXPECT_EQ(rows[0].Share, QStringLiteral("80.00"));
  EXPECT_EQ(rows[0].Cumulative, QStringLiteral(" 80.00"));
  EXPECT_EQ(rows[1].Cumulative, QStringLiteral("100.00"));
  // All-zero data without scaling has only zero eigenvalues, so there is no total to divide by.
  // The calculation must still succeed and the shares must read 0.00.
  TPCARun zero;
  zero.Columns = {1, 2};
  zero.Scaling = pcaNoScaling;
  ASSERT_TRUE(CalcPCARun({{0, 0, 0}, {0, 0, 0}}, zero));
  // Taken after the first installation, so that the next one alone accounts for the step of one.
  const int version = PCAVersion;
  InstallPCARun(std::move(zero));
  EXPECT_EQ(PCAVersion, version + 1);
  EXPECT_EQ(PCASummaryRows()[1].Share, QStringLiteral("0.00"));
}

// Eigenvalues and the expected marker of each, by position; values and colors must have the same
// length.
struct TMarkerCase {
  const char *name;
  TDoubleArray values;
  bool standardized;
  std::vector<int> colors;  // 1 red, 0 black, -1 none
};

class EigenvalueMarkerColors : public testing::TestWithParam<TMarkerCase> {};

// The colour is compared only for markers that are drawn. Red is 0x0000FF because a TColor keeps
// red in its lowest byte.
TEST_P(EigenvalueMarkerColors, FollowTheRule) {
  const std::vector<TEigenMarker> m = EigenvalueMarkers(GetParam().values, GetParam().standardized);
  ASSERT_EQ(m.size(), GetParam().colors.size());
  for (size_t i = 0; i < m.size(); ++i) {
    const int want = GetParam().colors[i];
    EXPECT_EQ(m[i].Drawn, want >= 0) << i;
    if (want >= 0) {
      EXPECT_EQ(m[i].Color, want == 1 ? 0x0000FFu : 0u) << i;
    }
  }
}

// With standardised data an eigenvalue of at least 1 is red, so 1.0 is red and 0.99 black, but the
// first is red even at 0.5. Otherwise the running share decides. In {3, 0, -1} the first component
// already passes 98 % and is still red, while zero and negative values get no marker.
INSTANTIATE_TEST_SUITE_P(
    Rules, EigenvalueMarkerColors,
    testing::Values(
        TMarkerCase{"StandardizedAtLeastOne", {2.5, 1.0, 0.99, 0.51}, true, {1, 1, 0, 0}},
        TMarkerCase{"FirstAlwaysRed", {0.5, 0.5}, true, {1, 0}},
        // shares 90, 97, 98.5, 100: the component reaching 98 % and later ones black
        TMarkerCase{"RunningShare", {90, 7, 1.5, 1.5}, false, {1, 1, 0, 0}},
        TMarkerCase{"NotPositiveHasNone", {3, 0, -1}, false, {1, -1, -1}}),
    RowName<TMarkerCase>);

// Five rows and four columns, of which column 2 is constant and left out of the analysis. View
// points into Run, Scores and Table, so these must live as long as it is used, and a later change
// of a cell state in Table is seen by the drawing.
class PCACharts : public testing::Test {
 protected:
  void SetUp() override {
    FillTable(Table, {{1, 2, 3, 4, 6}, {0, 0, 0, 0, 0}, {2, 1, 4, 3, 9}, {5, 3, 3, 1, 0}});
    Run.Columns = {1, 3, 4};
    Run.Scaling = pcaStandardize;
    ASSERT_TRUE(CalcPCARun(PCAWorkMatrix(Table, Run.Columns), Run));
    // A copy is installed because View keeps pointing at Run.Eigen. The installation has to
    // precede CurrentPCAScores, which works from the installed analysis.
    InstallPCARun(TPCARun(Run));
    CurrentPCAScores(Table, Scores);
    View.Eigen = &Run.Eigen;
    View.Columns = Run.Columns;
    View.DataColumns = Table.NrOfColumns();
    View.Scores = &Scores;
    View.Data = &Table;
    Chart.SetBounds(0, 0, 400, 300);
  }
  TDataTable Table;
  TPCARun Run;
  TMatrix Scores;
  TPCAView View;
  TDEridiCore Chart;
};

// Scores and loadings share one pair of axes, so each group is scaled to fit within -1 to 1. The
// loading end with the largest coordinate must land on 1 exactly, apart from rounding.
TEST_F(PCACharts, TheBiplotKeepsEverythingWithinOne) {
  DrawBiplot(Chart, View, 1, 2);
  double largestLoadingEnd = 0;
  int objects = 0;
  for (int i = 0; i < Chart.NumItems(); ++i) {
    const TrcChartItem item = Chart.GetItemParams(i);
    if (item.ItemKind != tkMarkAt) continue;
    EXPECT_LE(std::fabs(item.x), 1 + 1e-12);
    EXPECT_LE(std::fabs(item.y), 1 + 1e-12);
    // Positive tags mark the objects, one for each of the five rows; negative tags mark the ends
    // of the loadings.
    if (item.Tag > 0) ++objects;
    if (item.Tag < 0)
      largestLoadingEnd = std::max({largestLoadingEnd, std::fabs(item.x), std::fabs(item.y)});
  }
  EXPECT_EQ(objects, 5);
  EXPECT_NEAR(largestLoadingEnd, 1.0, 1e-12);
  const TBiplotScale s = BiplotScale(View, 1, 2);
  // The score scale is the largest absolute score on either of the two components, one common
  // value for both axes.
  double m = 0;
  for (int r = 1; r <= 5; ++r)
    m = std::max({m, std::fabs(Scores.Elem(1, r)), std::fabs(Scores.Elem(2, r))});
  EXPECT_DOUBLE_EQ(s.ScoreMax, m);
}

TEST_F(PCACharts, LoadingBarsStandAtTheColumnNumbers) {
  // The run has three analysed columns and so three components; asking for the fifth shows PC3.
  DrawLoadingPlot1D(Chart, View, 5);  // clamped to 3
  EXPECT_EQ(Chart.ScalePropsY(1)->Caption(), QStringLiteral("PC3"));
  std::vector<double> xs;
  for (int i = 0; i < Chart.NumItems(); ++i) {
    const TrcChartItem item = Chart.GetItemParams(i);
    if (Chart.GetChartItem(i).ItemClass == DataItemClass && item.ItemKind == tkLine)
      xs.push_back(item.x);
  }
  // The bars stand at the table's column numbers rather than at 1, 2, 3, leaving a gap at column
  // 2, which was not analysed.
  EXPECT_EQ(xs, (std::vector<double>{1, 3, 4}));
}

TEST_F(PCACharts, MarkedRowsTakeTheColoursOfTheirAnalysedMarks) {
  View.Style.ColorByClass = false;
  View.Style.Color = 0x123456;
  // SetCellState takes the column first: this marks row 2 in column 3, which is analysed, so the
  // second point takes colour 1 of MarkedDataColors. The next call marks row 4 in column 2,
  // outside the analysis, so the fourth point takes colour 3.
  Table.SetCellState(3, 2, csMarkB);
  Table.SetCellState(2, 4, csMarkA);  // only outside the analysis: the shadow colour
  DrawScorePlot2D(Chart, View, 1, 2);
  std::vector<TColor> colors;
  std::vector<int> symbols;
  for (int i = 0; i < Chart.NumItems(); ++i) {
    colors.push_back(Chart.GetChartItem(i).Color);
  }
  // The plot holds one item for each row and nothing else, so index i belongs to row i + 1.
  ASSERT_EQ(colors.size(), 5u);
  EXPECT_EQ(colors[0], 0x123456u);
  EXPECT_EQ(colors[1], TColor(MarkedDataColors[1]));
  EXPECT_EQ(colors[2], 0x123456u);
  EXPECT_EQ(colors[3], TColor(MarkedDataColors[3]));
  EXPECT_EQ(colors[4], 0x123456u);
}

// Column 2 is constant, so its standard deviation is zero and dividing by it would spoil every
// score of the first component with NaN or infinity.
TEST_F(PCACharts, AZeroVarianceColumnAddsNothingToTheScores) {
  TPCARun run;
  run.Columns = {1, 2};
  run.Scaling = pcaStandardize;
  ASSERT_TRUE(CalcPCARun(PCAWorkMatrix(Table, run.Columns), run));
  InstallPCARun(std::move(run));
  TMatrix s;
  CurrentPCAScores(Table, s);
  for (int r = 1; r <= 5; ++r) EXPECT_TRUE(std::isfinite(s.Elem(1, r)));
}

TEST(PCAEigenvalueChart, OneComponentRunsFromMinusTwo) {
  TDEridiCore chart;
  chart.SetBounds(0, 0, 400, 300);
  DrawEigenvalueChart(chart, {100}, 10, true, {});
  EXPECT_DOUBLE_EQ(chart.ScaleY(1).RangeLow(), -2);
  EXPECT_DOUBLE_EQ(chart.ScaleY(1).RangeHigh(), 3);
  EXPECT_DOUBLE_EQ(chart.ScaleX(1).RangeHigh(), 2);
  // Redraws on the same chart. A mark left over from the first drawing would raise the count
  // below, and the eigenvalue -0.5 must not add one.
  DrawEigenvalueChart(chart, {2, -0.5}, 10, true, {});
  int marks = 0;
  for (int i = 0; i < chart.NumItems(); ++i)
    if (chart.GetItemParams(i).ItemKind == tkMarkAt) ++marks;
  EXPECT_EQ(marks, 1);
  // The item added last has to end below the lower limit of the Y scale, so that it reaches the
  // bottom of the plot.
  const TrcChartItem drop = chart.GetItemParams(chart.NumItems() - 1);
  EXPECT_LT(drop.y2, chart.ScaleY(1).RangeLow());
}

}  // namespace
