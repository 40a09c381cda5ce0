// Correlation tables against numpy, pandas and scipy (data/gen_corrtables.py): Pearson and
// covariance on wine.asc, pairwise Pearson and Spearman with empty cells, Spearman equal to
// TCurveFit's bit for bit, the significance, threshold and extremes indications and the report.
#include "dataedit/corrtable.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "matrix/matrix.h"
#include "statistics/curvefit.h"
#include "tablefixtures.h"
#include "tests/common/reportdigits.h"
#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Computes correlation and covariance matrices and compares them with stored references, then
// follows them into the displayed table and the text report. CalcCorrelationTable fills a matrix
// from a data table, FillCorrelationTable turns it into a lower triangle, the Indicate functions
// set mark bits on those cells, and CorrTableReport prints them. The wine data and the reference
// file are loaded on first use and shared by the tests of a process, so tests that need changed
// data work on a clone or a table of their own.
const QString WineFile = (VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"));

struct TReference {
  std::map<QString, std::vector<std::vector<double>>> Tables;  // lower triangles by row
  // Row first, then column, both counted from 1 and with the row the larger, as the significance
  // test builds its own strings.
  QStringList Significant;                                     // "i,j"
  TDataTable Block;
};

// The file is tab-separated and a keyword opens each section. TABLE carries a name and a size and
// is followed by that many lines of a lower triangle, SIGNIFICANT5 holds its pairs on the same
// line, and BLOCK gives rows and columns before its cells.
void ReadReference(TReference &r) {
  QFile file((VareloTestData() + QStringLiteral("/corrtables.txt")));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QStringList f = in.readLine().split(u'\t');
    if (f[0] == u"TABLE") {
      auto &t = r.Tables[f[1]];
      for (int i = 0; i < f[2].toInt(); ++i) {
        t.emplace_back();
        for (const QString &v : in.readLine().split(u'\t')) t.back().push_back(v.toDouble());
      }
    } else if (f[0] == u"SIGNIFICANT5") {
      r.Significant = f[1].split(u' ');
    } else if (f[0] == u"BLOCK") {
      // The file names the rows first, Resize takes the columns first, hence the swapped fields.
      r.Block.Resize(f[2].toInt(), f[1].toInt());
      for (int row = 1; row <= f[1].toInt(); ++row) {
        const QStringList cells = in.readLine().split(u'\t');
        for (int c = 1; c <= cells.size(); ++c)
          if (cells[c - 1] == u"EMPTY")
            r.Block.SetCellState(c, row, csEmpty);
          else
            r.Block.SetElem(c, row, cells[c - 1].toDouble());
      }
    }
  }
}

const TReference &Reference() {
  static TReference ref;
  // The comma expression runs the reader during the one-time initialisation of the flag, so the
  // file is read at the first call and ref is already constructed by then.
  static const bool read = (ReadReference(ref), true);
  EXPECT_TRUE(read);
  return ref;
}

// Imports the file while the table has fewer than two rows and afterwards hands out the same
// object. The reference is not const: a change made through it would reach the tests that run
// later in the process.
TDataTable &Wine() {
  static TDataTable wine;
  if (wine.NrOfRows() < 2) {
    EXPECT_EQ(wine.ImportASC(WineFile), 0);
  }
  return wine;
}

// The first Cols columns (all when 0).
void ExpectTable(const TMatrix &m, const std::vector<std::vector<double>> &expected, double tol,
                 size_t Cols = 0) {
  // A failed ASSERT leaves just this helper, and the calling test goes on with its next table.
  ASSERT_EQ(m.NrOfColumns(), int(expected.size()));
  for (size_t i = 0; i < (Cols ? Cols : expected.size()); ++i)
    for (size_t j = 0; j <= i; ++j) {
      const double e = expected[i][j];
      // The tolerance is absolute for values up to 1 in size and relative above: with tol 1e-12 a
      // covariance of 1e5 may be off by 1e-7.
      EXPECT_NEAR(m.Mat[j][i], e, tol * std::max(1.0, std::fabs(e))) << i + 1 << "," << j + 1;
      // The two halves must be equal to the last bit, not just close.
      EXPECT_EQ(m.Mat[j][i], m.Mat[i][j]);
    }
}

TEST(CorrTable, FullDataMatchNumpyAndPandas) {
  struct TCase {
    int Mode;
    const char *Table;
  };
  for (const TCase c : {TCase{cmCorr, "wine_pearson"}, TCase{cmCovar, "wine_cov"},
                        TCase{cmRankCorr, "wine_spearman"}}) {
    // Failures are reported at lines inside ExpectTable, so the trace tells which table was being
    // compared.
    SCOPED_TRACE(c.Table);
    TMatrix m;
    ASSERT_TRUE(CalcCorrelationTable(Wine(), c.Mode, m));
    // The table's covariance reads a nominal column's mean as 0; the window shows no number there.
    ExpectTable(m, Reference().Tables.at(c.Table), 1e-12, c.Mode == cmCovar ? 13 : 0);
  }
}

TEST(CorrTable, EmptyCellsArePairwiseAsInPandas) {
  TDataTable block;
  // The reference is const and shared, so the calculation gets a copy.
  block.Clone(&Reference().Block);
  for (const auto &[mode, name] :
       {std::pair{int(cmCorr), "block_pearson"}, std::pair{int(cmRankCorr), "block_spearman"}}) {
    SCOPED_TRACE(name);
    TMatrix m;
    ASSERT_TRUE(CalcCorrelationTable(block, mode, m));
    ExpectTable(m, Reference().Tables.at(name), 1e-12);
  }
}

TEST(CorrTable, RankCorrelationsEqualTheCurveFitsBitForBit) {
  TDataTable block;
  block.Clone(&Reference().Block);
  // Row 3 takes the value of row 4, so the ranking has to deal with equal values as well as with
  // the empty cells.
  block.SetElem(2, 3, block.Elem(2, 4));  // a tie
  for (TDataTable *t : {&block, &Wine()}) {
    TMatrix m;
    ASSERT_TRUE(CalcCorrelationTable(*t, cmRankCorr, m));
    for (int i = 1; i <= t->NrOfColumns(); ++i)
      for (int j = 1; j < i; ++j) {
        // A new fit for each pair keeps the values of earlier pairs out. It receives just the rows
        // in which both columns hold a number, in row order, which is the same pairwise selection
        // the table has to make.
        TCurveFit fit;
        for (int r = 1; r <= t->NrOfRows(); ++r)
          if (t->IsNumber(i, r) && t->IsNumber(j, r))
            fit.EnterStatValue(t->Elem(j, r), t->Elem(i, r));
        EXPECT_EQ(m.Mat[size_t(j - 1)][size_t(i - 1)], fit.SpearmanRankCorr()) << i << "," << j;
      }
  }
}

TEST(CorrTable, AnAbortStopsTheRankTable) {
  // CalcAbort is global and stays set until it is cleared. The check in between is an EXPECT,
  // which does not leave the test on failure, so the reset is reached and later calculations are
  // not stopped.
  CalcAbort = true;
  TMatrix m;
  EXPECT_FALSE(CalcCorrelationTable(Wine(), cmRankCorr, m));
  CalcAbort = false;
}

// Fill takes the wine data through matrix and table into Tab, and the tests then mark Tab and read
// the marks back. googletest builds a new fixture for each test, so no marks carry over from one
// test to another.
class Indications : public testing::Test {
 protected:
  void Fill(int Mode) {
    TMatrix m;
    ASSERT_TRUE(CalcCorrelationTable(Wine(), Mode, m));
    FillCorrelationTable(Tab, m, Wine());
  }
  // Takes the column before the row, as CellState does. The mask drops csEmpty and other state
  // bits, so a result of 0 means unmarked.
  uint8_t Marks(int c, int r) const { return Tab.CellState(c, r) & (csMarkA | csMarkB); }
  TDataTable Tab;
};

TEST_F(Indications, TheTableIsTheLowerTriangleWithOnesOnTheDiagonal) {
  Fill(cmCorr);
  EXPECT_EQ(Tab.NrOfColumns(), 14);
  EXPECT_EQ(Tab.ColName(2), "Malic acid");
  EXPECT_EQ(Tab.RowName(2), "Malic acid");
  for (int c = 1; c <= 14; ++c) {
    EXPECT_EQ(Tab.Elem(c, c), 1);
    // Here the column is greater than the row, which is the half above the diagonal.
    for (int r = 1; r < c; ++r) EXPECT_EQ(Tab.CellState(c, r), csEmpty);
  }
}

TEST_F(Indications, SignificantPairsAreScipysAtFivePercent) {
  Fill(cmCorr);
  IndicateSignificant(Tab, 5, NumberPairCounts(Wine()));
  QStringList marked;
  for (int c = 1; c <= 14; ++c) {
    // The diagonal counts as a significant positive correlation and is left out of the list
    // compared with scipy's pairs.
    EXPECT_EQ(Marks(c, c), csMarkA);
    for (int r = c + 1; r <= 14; ++r)
      if (Marks(c, r)) {
        marked << QStringLiteral("%1,%2").arg(r).arg(c);
        EXPECT_EQ(Marks(c, r), Tab.Elem(c, r) < 0 ? csMarkB : csMarkA);
      }
  }
  QStringList expected = Reference().Significant;
  // The loop collects the pairs column by column. Sorting both lists as text makes the comparison
  // independent of the order in the file.
  std::sort(marked.begin(), marked.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(marked, expected);
  // Tab still carries the marks of the call before, so this also shows that a new indication
  // removes old ones, the diagonal's included.
  IndicateSignificant(Tab, 5, TInt2DArray(14, TIntArray(14, 2)));  // too few pairs: nothing
  EXPECT_FALSE(AnyMarked(Tab));
}

// scipy's coefficients and two-sided p values over each pair's complete rows
// (data/gen_pairsignificance.py).
struct TScipyPair {
  // Row and Col count from 1 with Row the larger, and Pairs is the number of rows in which both
  // columns have a number.
  int Row, Col, Pairs;
  double Pearson, PearsonP, Spearman, SpearmanP;
};
const TScipyPair AirPairs[] = {
    {2, 1, 6, 0.6216551996, 0.187638, 0.6571428571, 0.156175},
    {3, 1, 8, -0.7721709196, 0.0247428, -0.7142857143, 0.0465282},
    {3, 2, 11, 0.125731127, 0.712607, 0.05011402523, 0.883665},
    {4, 1, 8, -0.4792010148, 0.229573, -0.4564354646, 0.255618},
    {4, 2, 11, 0.198811506, 0.557846, 0.1699323552, 0.617405},
    {4, 3, 14, 0.9073338856, 7.46752e-06, 0.912699814, 5.28345e-06},
};

TEST(CorrTable, EachPairCountsItsOwnCompleteRows) {
  TDataTable air;
  FillAirSample(air);
  const TInt2DArray pairs = NumberPairCounts(air);
  for (const TScipyPair &p : AirPairs) {
    // The counts are indexed from 0 and filled in both halves, so each pair is looked up in both
    // orders.
    EXPECT_EQ(pairs[size_t(p.Row - 1)][size_t(p.Col - 1)], p.Pairs) << p.Row << "," << p.Col;
    EXPECT_EQ(pairs[size_t(p.Col - 1)][size_t(p.Row - 1)], p.Pairs) << p.Row << "," << p.Col;
  }
  // A column paired with itself counts its own numbers: 8 here, although only 6 of those rows also
  // have a number in column 2.
  EXPECT_EQ(pairs[0][0], 8);  // the numbers of Ozone
  EXPECT_EQ(pairs[3][3], 14);
}

struct TSignificanceCase {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  std::string Name;
  int Mode;
  double Level;  // percent
};

class PairSignificance : public testing::TestWithParam<TSignificanceCase> {};

// A pair is marked exactly when scipy's p over its own pairs lies below the level: with all 14
// rows counted, Solar.R-Ozone (6 pairs) would pass at 5 % and Temp-Ozone (8 pairs) at 2 %.
TEST_P(PairSignificance, MarksFollowScipysPOfEachPair) {
  const TSignificanceCase &c = GetParam();
  TDataTable air, tab;
  FillAirSample(air);
  TMatrix m;
  ASSERT_TRUE(CalcCorrelationTable(air, c.Mode, m));
  FillCorrelationTable(tab, m, air);
  IndicateSignificant(tab, c.Level, NumberPairCounts(air));
  for (const TScipyPair &p : AirPairs) {
    const bool pearson = c.Mode == cmCorr;
    const double r = pearson ? p.Pearson : p.Spearman, pv = pearson ? p.PearsonP : p.SpearmanP;
    // The references are written with ten digits, which is why 1e-9 is the limit here and not
    // 1e-12.
    EXPECT_NEAR(tab.Elem(p.Col, p.Row), r, 1e-9) << p.Row << "," << p.Col;
    const uint8_t marks = tab.CellState(p.Col, p.Row) & (csMarkA | csMarkB);
    // The level is a percentage and p a fraction. Pearson for row 3, column 1 has p = 0.0247 and r
    // below 0: csMarkB at 5 %, since 0.0247 < 0.05, and no mark at 2 %.
    EXPECT_EQ(marks, pv < c.Level / 100 ? (r < 0 ? csMarkB : csMarkA) : 0)
        << p.Row << "," << p.Col << " p = " << pv;
  }
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(tab.CellState(d, d) & (csMarkA | csMarkB), csMarkA);
}

// The levels fall between the p values of the sample: for Pearson and for Spearman alike 20 %
// marks three pairs, 5 % two and 2 % one.
const TSignificanceCase SignificanceCases[] = {
    {"Pearson20", cmCorr, 20},      {"Pearson5", cmCorr, 5},      {"Pearson2", cmCorr, 2},
    {"Spearman20", cmRankCorr, 20}, {"Spearman5", cmRankCorr, 5}, {"Spearman2", cmRankCorr, 2}};

INSTANTIATE_TEST_SUITE_P(CorrTable, PairSignificance, testing::ValuesIn(SignificanceCases),
                         [](const testing::TestParamInfo<TSignificanceCase> &i) {
                           return i.param.Name;
                         });

TEST_F(Indications, ThresholdMarksBothEnds) {
  Tab.Resize(3, 3);
  const double v[3][3] = {{1, 0, 0}, {-0.30, 1, 0}, {0.30, 0.2999, 1}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= r; ++c) Tab.SetElem(c, r, v[r - 1][c - 1]);
  // The limit itself counts as beyond: -0.30 and 0.30 are marked, 0.2999 is not. The sign chooses
  // the mark, csMarkB for the negative end.
  IndicateBeyondThreshold(Tab, 0.30);
  EXPECT_EQ(Marks(1, 2), csMarkB);
  EXPECT_EQ(Marks(1, 3), csMarkA);
  EXPECT_EQ(Marks(2, 3), 0);
  EXPECT_EQ(Marks(2, 2), csMarkA);
}

TEST_F(Indications, ExtremesSkipTheDiagonalOfCorrelationsAndNominalPairs) {
  Fill(cmCorr);
  double lo, hi;
  ASSERT_TRUE(IndicateExtremes(Tab, Wine(), cmCorr, lo, hi));
  // A maximum of 1 would mean that the diagonal had been taken into the search.
  EXPECT_LT(hi, 1);
  int found = 0;
  for (int c = 1; c <= 14; ++c)
    for (int r = c; r <= 14; ++r)
      if (Marks(c, r)) {
        ++found;
        EXPECT_NE(c, r);
        // Column 14 is the nominal one. As r is never below c here, excluding row 14 covers each
        // pair it belongs to.
        EXPECT_NE(r, 14);
        // lo and hi must be exactly the values stored in the marked cells, hence no tolerance.
        EXPECT_EQ(Tab.Elem(c, r), Marks(c, r) == csMarkA ? hi : lo);
      }
  EXPECT_EQ(found, 2);
  Fill(cmCovar);
  ASSERT_TRUE(IndicateExtremes(Tab, Wine(), cmCovar, lo, hi));
  // A covariance table keeps its diagonal in the search, because variances are real results and
  // not fixed ones.
  EXPECT_EQ(hi, Tab.Elem(13, 13));  // the variance of proline
  EXPECT_EQ(Marks(13, 13), csMarkA);
}

TEST_F(Indications, CellKindsAndTheReport) {
  TDataTable data;
  FillNumbered(data, 30, 5);
  data.SetMScaleType(2, stOrdinal);
  data.SetMScaleType(3, stNominal);
  TMatrix m;
  ASSERT_TRUE(CalcCorrelationTable(data, cmCorr, m));
  FillCorrelationTable(Tab, m, data);
  EXPECT_EQ(CorrCellKind(data, cmCorr, 1, 2), ccOrdinal);
  // A scatter table still shows a number for an ordinal column, but not for a nominal one. Where
  // both scales meet, as in columns 2 and 3, nominal wins.
  EXPECT_EQ(CorrCellKind(data, cmScatter, 1, 2), ccNumber);
  EXPECT_EQ(CorrCellKind(data, cmScatter, 3, 5), ccNominal);
  EXPECT_EQ(CorrCellKind(data, cmCorr, 2, 3), ccNominal);
  const QStringList lines = CorrTableReport(
      Tab, data, cmCorr,
      {"Cross Correlation Table", "File", "x.asc", "ordinal", "nominal", "2026-01-02 03:04:05"});
  EXPECT_EQ(lines[0], QString(72, u'='));
  // The title has 23 characters and the time 19, so 30 blanks between them bring the line to the
  // 72 of the rule above.
  EXPECT_EQ(lines[1], QStringLiteral("Cross Correlation Table") + QString(19 + 11, u' ') +
                          QStringLiteral("2026-01-02 03:04:05"));
  EXPECT_EQ(lines[4], "File: x.asc");
  EXPECT_TRUE(lines[6].startsWith(QString(12, u' ') + QStringLiteral("    C1         C2     ")));
  EXPECT_EQ(lines[7], QString(255, u'-'));  // 11 * 30 + 11 = 341, cut
  // Name and cells are each 11 characters wide. In the rows after this one a word replaces the
  // number, on the diagonal too.
  EXPECT_EQ(lines[8], QStringLiteral("C1         ") + QStringLiteral("     1.000 "));
  EXPECT_EQ(lines[9], QStringLiteral("C2         ") + QStringLiteral(" ordinal    ordinal   "));
  EXPECT_TRUE(lines[10].startsWith(QStringLiteral("C3          nominal    nominal    nominal ")));
  // Eight lines up to the dashed rule, one line for each of the 30 variables and two closing
  // lines.
  EXPECT_EQ(lines.size(), 8 + 30 + 2);
}

// Every value of the report shows four significant digits in its column, whatever the scale of
// the data: three columns of 20 values.
struct TCorrScaledCase {
  std::string name;
  int Mode;
  double Scale;
};

class CorrReportScaled : public testing::TestWithParam<TCorrScaledCase> {};

// Each column is proportional to Scale, so covariances change with its square (1e-4 gives 1e-8)
// while correlations stay the same. The result is cut to the three variable rows behind the eight
// heading lines.
QStringList ScaledCorrReport(int Mode, double Scale) {
  TDataTable data, tab;
  data.Resize(3, 20);
  for (int r = 1; r <= 20; ++r) {
    data.SetElem(1, r, Scale * r);
    data.SetElem(2, r, Scale * (r + 8 * std::sin(1.1 * r)));
    data.SetElem(3, r, Scale * std::cos(0.7 * r));
  }
  TMatrix m;
  EXPECT_TRUE(CalcCorrelationTable(data, Mode, m));
  FillCorrelationTable(tab, m, data);
  return CorrTableReport(tab, data, Mode, {"Table", "File", "x.asc", "ordinal", "nominal", "now"})
      .mid(8, 3);
}

TEST_P(CorrReportScaled, ValuesShowFourSignificantDigitsInTheirColumns) {
  const QStringList rows = ScaledCorrReport(GetParam().Mode, GetParam().Scale);
  EXPECT_EQ(ShortNumbers(rows), QStringList()) << rows.join('\n').toStdString();
  // The report at scale 1 is the yardstick for which values may show as zero.
  EXPECT_EQ(HiddenZeros(rows, ScaledCorrReport(GetParam().Mode, 1)), QStringList());
  // Row r of the triangle has r + 1 cells, so the lengths are 22, 33 and 44. A number that outgrew
  // its column would change them.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(rows[r].size(), 11 + 11 * (r + 1)) << rows[r].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, CorrReportScaled,
                         testing::Values(TCorrScaledCase{"CorrelationSmall", cmCorr, 1e-4},
                                         TCorrScaledCase{"CovarianceSmall", cmCovar, 1e-4},
                                         TCorrScaledCase{"CovarianceLarge", cmCovar, 1e4},
                                         TCorrScaledCase{"ScatterSmall", cmScatter, 1e-4},
                                         TCorrScaledCase{"ScatterLarge", cmScatter, 1e4}),
                         RowName<TCorrScaledCase>);

// The grid's decimals follow the smallest finite value other than 0; a column with no such value
// (only zeros, only infinite values) keeps the least decimals.
TEST(CorrTable, ColumnDecimalsCountFiniteValuesOnly) {
  TDataTable t;
  t.Resize(3, 2);
  for (int r = 1; r <= 2; ++r) {
    t.SetElem(1, r, r == 1 ? 0.0 : INFINITY);
    t.SetElem(2, r, r == 1 ? -INFINITY : 0.0);
    t.SetElem(3, r, r == 1 ? INFINITY : 0.00123);
  }
  EXPECT_EQ(CorrColumnDecimals(t, 1), 4);
  EXPECT_EQ(CorrColumnDecimals(t, 2), 4);
  // The infinite value is passed over and 0.00123 decides: six decimals show it as 0.001230, with
  // four significant digits.
  EXPECT_EQ(CorrColumnDecimals(t, 3), 6);
}

}  // namespace
