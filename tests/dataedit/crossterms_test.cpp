// Cross terms against numpy products, indicator blocks against pandas.get_dummies, the raster
// against itertools.product.
#include "dataedit/crossterms.h"
#include "dataedit/indicatorblocks.h"
#include "dataedit/raster.h"

#include "datatable/datatable.h"
#include "shell/indicatorvariables.h"
#include "signalfixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds new table columns in three ways: products of chosen columns, 0/1 columns for the levels
// of a category, and a grid of all combinations of variable steps. Each builder is compared with
// stored reference columns and then tried at its limits, such as missing columns, too many levels
// or too many points. Cross terms are made in a separate table and appended in a second step,
// while indicator blocks go straight into the source table. A raster should pass CheckRaster
// before MakeRaster fills the table.
TEST(CrossTerms, CountsOfTheKinds) {
  EXPECT_EQ(CrossTermCount(3, ctSquares | ctMixed | ctThirdOrder), 16);
  EXPECT_EQ(CrossTermCount(1, ctMixed), 0);
  EXPECT_EQ(CrossTermCount(4, ctThirdOrder), 20);
  EXPECT_EQ(CrossTermCount(5, 0), 0);
}

TEST(CrossTerms, ProductsInTheWindowsOrder) {
  const auto fx = SignalFixture(QStringLiteral("dataedit_fill.txt"));
  TDataTable src;
  src.Resize(4, 8);
  const char *names[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    const TDoubleArray x = fx.value(QStringLiteral("cross_in%1").arg(i));
    // The factors sit in columns 2 to 4, so a mix-up between column number and position in the
    // list would show.
    src.SetColName(i + 2, QLatin1String(names[i]));
    for (int r = 1; r <= 8; ++r) src.SetElem(i + 2, r, x[size_t(r - 1)]);
  }
  src.SetCellState(2, 3, csEmpty);
  src.SetElem(2, 3, 1e300);  // under the empty cell: its terms are empty and store 0
  src.SetCellState(3, 3, csMarkA);
  TDataTable terms;
  // the nine terms with the factor a are left empty in row 3
  EXPECT_EQ(MakeCrossTerms(src, {2, 3, 4}, ctSquares | ctMixed | ctThirdOrder, terms), 9);
  ASSERT_EQ(terms.NrOfColumns(), 16);
  // Squares come first, then pairs, then triples, with the factors in list order and repeats
  // allowed in triples. Three factors give 3 + 3 + 10 = 16 terms.
  const QStringList expected = {"sqr(a)", "sqr(b)", "sqr(c)", "a*b",   "a*c",   "b*c",
                                "a*a*a",  "a*a*b",  "a*a*c",  "a*b*b", "a*b*c", "a*c*c",
                                "b*b*b",  "b*b*c",  "b*c*c",  "c*c*c"};
  for (int k = 1; k <= 16; ++k) {
    EXPECT_EQ(terms.ColName(k), expected[k - 1]);
    const TDoubleArray ref = fx.value(QStringLiteral("cross_term%1").arg(k));
    for (int r = 1; r <= 8; ++r)
      EXPECT_NEAR(terms.Elem(k, r), terms.IsEmpty(k, r) ? 0.0 : ref[size_t(r - 1)], 1e-12)
          << k << " " << r;
  }
  // A term takes over the states of its factors: a is empty and b is marked in row 3, so a*b is
  // both, while sqr(c) has neither.
  EXPECT_EQ(terms.CellState(1, 3), csEmpty);
  EXPECT_EQ(terms.CellState(4, 3), csEmpty | csMarkA);
  EXPECT_EQ(terms.CellState(3, 3), 0);

  AppendTerms(src, terms);
  // The 16 terms follow the 4 source columns, so term k becomes column 4 + k and the factors keep
  // their numbers.
  ASSERT_EQ(src.NrOfColumns(), 20);
  EXPECT_EQ(src.ColName(5), QStringLiteral("sqr(a)"));
  EXPECT_EQ(src.Elem(20, 2), terms.Elem(16, 2));
  EXPECT_EQ(src.CellState(8, 3), csEmpty | csMarkA);
}

TEST(CrossTerms, LongNamesAndMissingColumns) {
  TDataTable src;
  src.Resize(1, 2);
  src.SetColName(1, QString(48, u'x'));
  src.SetElem(1, 1, 3);
  TDataTable terms;
  // The table has one column, so 5 does not exist. Its term gets an empty name and the value 0 and
  // is not flagged empty.
  MakeCrossTerms(src, {1, 5}, ctSquares, terms);
  // The full name would have 4 + 48 + 1 = 53 characters. The cut at 50 takes two of the x and the
  // closing parenthesis.
  EXPECT_EQ(terms.ColName(1), QStringLiteral("sqr(") + QString(46, u'x'));
  EXPECT_EQ(terms.ColName(2), QStringLiteral("sqr()"));
  EXPECT_EQ(terms.Elem(1, 1), 9);
  EXPECT_EQ(terms.Elem(2, 1), 0);
  EXPECT_EQ(terms.CellState(2, 1), 0);
}

TEST(IndicatorBlocks, LevelsAsPandasGetDummies) {
  const auto fx = SignalFixture(QStringLiteral("dataedit_fill.txt"));
  const TDoubleArray lev = fx.value(QStringLiteral("indi_in"));
  TDataTable t;
  t.Resize(2, int(lev.size()));
  t.SetColName(1, QStringLiteral("grade"));
  t.SetMScaleType(1, stOrdinal);
  for (int r = 1; r <= t.NrOfRows(); ++r) {
    t.SetElem(1, r, lev[size_t(r - 1)]);
    // Odd rows get class 2 and even rows class 5, which makes the two levels of the class source.
    t.SetRowAttrib(r, r % 2 ? 2 : 5);
  }
  // Entry 0 stands for the row classes and entry c for column c, so the list is one longer than
  // the number of columns.
  const std::vector<TIndicatorSource> src = IndicatorSources(t);
  ASSERT_EQ(src.size(), 3u);
  EXPECT_EQ(src[0].Levels, 2);
  EXPECT_EQ(src[1].Levels, 5);
  EXPECT_TRUE(src[1].Enabled);
  EXPECT_FALSE(src[2].Categorial);
  EXPECT_FALSE(src[2].Enabled);
  int announced = 0;
  QObject::connect(&t, &TDataTable::Changed, [&] { ++announced; });
  EXPECT_EQ(CreateIndicatorBlocks(t, {0, 1}), 7);
  // Two class columns and five level columns are added, yet listeners hear of it once.
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(t.ColName(3).endsWith(QStringLiteral("-2")));  // the class block first
  EXPECT_TRUE(t.ColName(4).endsWith(QStringLiteral("-5")));
  // The order of the levels is asked for, not assumed. The reference column is then picked by the
  // level's value, so the comparison holds for whatever order comes back.
  const std::vector<double> order = IndicatorValues(t, 1, MaxIndicatorValues);
  for (int k = 0; k < 5; ++k) {
    const int v = int(order[size_t(k)]);
    EXPECT_EQ(t.ColName(5 + k), QStringLiteral("grade.%1").arg(v));
    const TDoubleArray ref = fx.value(QStringLiteral("indi_col%1").arg(v));
    for (int r = 1; r <= t.NrOfRows(); ++r) EXPECT_EQ(t.Elem(5 + k, r), ref[size_t(r - 1)]);
  }
}

TEST(IndicatorBlocks, TooManyLevelsAndNoRows) {
  TDataTable t;
  t.Resize(1, 120);
  t.SetMScaleType(1, stNominal);
  for (int r = 1; r <= 120; ++r) {
    // The remainders give 101 different values over 120 rows, and every row gets a class number of
    // its own.
    t.SetElem(1, r, r % 101);
    t.SetRowAttrib(r, r);
  }
  const std::vector<TIndicatorSource> src = IndicatorSources(t);
  // The count stops at MaxIndicatorValues and does not report the real number of classes.
  EXPECT_EQ(src[0].Levels, MaxIndicatorValues);
  EXPECT_FALSE(src[0].Enabled);
  EXPECT_FALSE(src[1].Enabled);
  // Asking for sources that are not enabled adds nothing, and the table keeps its single column.
  EXPECT_EQ(CreateIndicatorBlocks(t, {0, 1}), 0);
  EXPECT_EQ(t.NrOfColumns(), 1);
  TDataTable empty;
  empty.Resize(2, 0);
  EXPECT_EQ(IndicatorSources(empty)[0].Levels, 0);
  EXPECT_EQ(CreateIndicatorBlocks(empty, {0}), 0);
}

TEST(Raster, PointsAsItertoolsProduct) {
  const auto fx = SignalFixture(QStringLiteral("dataedit_fill.txt"));
  const std::vector<TRasterVariable> vars = {{QStringLiteral("a"), 0, 1, 3},
                                             {QStringLiteral("b"), 10, 20, 4},
                                             {QStringLiteral("c"), -1, 1, 2}};
  // The step counts multiply: 3 * 4 * 2 = 24.
  EXPECT_EQ(RasterPointCount(vars), 24);
  ASSERT_EQ(CheckRaster(vars, 1000), rcOK);
  TDataTable t;
  MakeRaster(vars, t);
  ASSERT_EQ(t.NrOfColumns(), 3);
  ASSERT_EQ(t.NrOfRows(), 24);
  for (int i = 1; i <= 3; ++i) {
    const TDoubleArray ref = fx.value(QStringLiteral("raster_col%1").arg(i));
    for (int r = 1; r <= 24; ++r) EXPECT_NEAR(t.Elem(i, r), ref[size_t(r - 1)], 1e-12);
  }
  EXPECT_EQ(t.ColName(2), QStringLiteral("b"));
}

TEST(Raster, EdgeCases) {
  TDataTable t;
  MakeRaster({{QStringLiteral("x"), 0, 1, 3}, {QStringLiteral("y"), 10, 20, 3}}, t);
  // The first variable runs fastest. Three steps include both ends of the range, so x moves by (1
  // - 0) / 2 = 0.5.
  const double expected[9][2] = {{0, 10}, {0.5, 10}, {1, 10},   {0, 15}, {0.5, 15},
                                 {1, 15}, {0, 20},   {0.5, 20}, {1, 20}};
  for (int r = 1; r <= 9; ++r) {
    EXPECT_EQ(t.Elem(1, r), expected[r - 1][0]);
    EXPECT_EQ(t.Elem(2, r), expected[r - 1][1]);
  }
  // A default variable has three steps, so three of them give 3 * 3 * 3 points.
  const std::vector<TRasterVariable> three(3, TRasterVariable{});
  EXPECT_EQ(RasterPointCount(three), 27);
  EXPECT_EQ(CheckRaster({{QString(), 0, 1, 1}}, 1000), rcTooFewSteps);
  EXPECT_EQ(CheckRaster({}, 1000), rcNoVariables);
  const std::vector<TRasterVariable> huge(8, TRasterVariable{QString(), 0, 1, 100});
  // 100 to the power 8 is far beyond 32 bits, so the count has to be 64 bits wide.
  EXPECT_EQ(RasterPointCount(huge), int64_t(1e16));
  EXPECT_EQ(CheckRaster(huge, 500'000'000), rcTooLarge);
  // The limit applies to table cells, not to points: 10 * 10 points in two columns are 200 cells,
  // one more than 199.
  EXPECT_EQ(CheckRaster(std::vector<TRasterVariable>(2, {QString(), 0, 1, 10}), 199), rcTooLarge);
  double lo = 0, hi = 0;
  // The percentage refers to the width of the range and is applied at both ends: 2 to 4 widens by
  // 2 each way, and below 0 to 10 shrinks by 1 each way.
  RasterRangeLimits(rrPlus100, 2, 4, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 6);
  RasterRangeLimits(rrMinus10, 0, 10, lo, hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 9);
}

TEST(Raster, WritesAnAscFile) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("r.asc"));
  // An empty string means success; otherwise the returned text appears in the failure message.
  ASSERT_EQ(WriteRasterFile({{QStringLiteral("x"), 0, 1, 2}, {QStringLiteral("y"), 5, 6, 3}}, name),
            QString());
  TDataTable back;
  ASSERT_EQ(back.ImportASC(name), 0);
  EXPECT_EQ(back.NrOfRows(), 6);
  EXPECT_EQ(back.ColName(2), QStringLiteral("y"));
  // The last of the 2 * 3 rows holds the upper end of each variable.
  EXPECT_EQ(back.Elem(2, 6), 6);
}

}  // namespace
