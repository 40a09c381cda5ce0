// Imputation rules against pandas, the noise, the undo and the reset.
#include "dataedit/imputation.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "foundation/randomdraws.h"
#include "matrix/matrix.h"
#include "signalfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks gap filling on two levels: a single line held as a value vector with a parallel vector of
// empty flags, and whole tables whose cells carry state bits. The line tests pass in their own
// noise source, so results can be worked out by hand or compared with stored references. The table
// tests empty some cells, impute, then read states and stored values back. Table calls count
// columns and rows from 1 but the Mat array counts from 0, so Mat[1][2] is column 2, row 3.
const auto NoNoise = [] { return 0.0; };

// A line from a fixture row: nan marks an empty cell.
void FromFixture(const TDoubleArray &in, TDoubleArray &v, std::vector<char> &e) {
  v = in;
  e.assign(in.size(), 0);
  for (size_t i = 0; i < in.size(); ++i)
    if (std::isnan(in[i])) {
      e[i] = 1;
      v[i] = -99;  // whatever an empty cell holds must not matter
    }
}

TEST(Imputation, FourMethodsAgreeWithPandas) {
  const auto fx = SignalFixture(QStringLiteral("dataedit_fill.txt"));
  const struct {
    TImputeMethod Method;
    const char *Key;
  } methods[] = {{imMeanFill, "impute_mean"},
                 {imPropagateDown, "impute_down"},
                 {imPropagateUp, "impute_up"},
                 {imLinear, "impute_linear"}};
  for (int k = 0; k < 4; ++k)
    for (const auto &m : methods) {
      TDoubleArray v;
      std::vector<char> e;
      FromFixture(fx.value(QStringLiteral("impute_in%1").arg(k)), v, e);
      // An empty line would run through the loop below without a single check.
      ASSERT_EQ(v.size(), 40u);
      ImputeLine(v, e, m.Method, 0, NoNoise);
      const TDoubleArray ref = fx.value(QLatin1String(m.Key) + QString::number(k));
      for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i], ref[i], 1e-12) << m.Key << k << " at " << i;
        // Filling a gap also has to clear its flag.
        EXPECT_EQ(e[i], 0);
      }
    }
}

TEST(Imputation, EdgeCasesOfTheRules) {
  const double E = NAN;
  // Gaps at the ends have a value on one side only. Propagation then borrows from the other side,
  // and the linear rule extends the line: 1 and 5 lie two cells apart, so the step is 2 and the
  // leading cells become -1 and -3.
  const struct {
    TImputeMethod Method;
    TDoubleArray In, Out;
  } cases[] = {
      {imLinear, {1, E, E, 4}, {1, 2, 3, 4}},
      {imLinear, {E, 2, 4, E}, {0, 2, 4, 6}},
      {imLinear, {E, E, 1, E, 5, E}, {-3, -1, 1, 3, 5, 7}},
      {imPropagateDown, {E, E, 3, E, 5, E}, {3, 3, 3, 3, 5, 5}},
      {imPropagateUp, {E, 3, E, 5, E, E}, {3, 3, 5, 5, 5, 5}},
      {imMeanFill, {E, 1, E, 5}, {3, 1, 3, 5}},
  };
  for (const auto &c : cases) {
    TDoubleArray v;
    std::vector<char> e;
    FromFixture(c.In, v, e);
    ImputeLine(v, e, c.Method, 0, NoNoise);
    for (size_t i = 0; i < v.size(); ++i) EXPECT_DOUBLE_EQ(v[i], c.Out[i]) << c.Method << " " << i;
  }
  TDoubleArray one{NAN, 4, NAN};
  std::vector<char> e;
  TDoubleArray v;
  FromFixture(one, v, e);
  ImputeLine(v, e, imMeanFill, 0, NoNoise);
  EXPECT_EQ(e[0], 1);  // a single value is not enough
}

TEST(Imputation, PropagationCarriesOnlyFormerValuesNotTheirNoise) {
  TDoubleArray v{1, -9, -9, 7};
  std::vector<char> e{0, 1, 1, 0};
  int draws = 0;
  // A counter as noise makes the draws distinguishable; cells that already hold a value must not
  // use one up.
  ImputeLine(v, e, imPropagateDown, 1, [&] { return double(++draws); });
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(v[1], 2);  // 1 + 1 * 1
  EXPECT_EQ(v[2], 3);  // 1 + 1 * 2, not from the noisy v[1]
}

// A table with one interval column and one nominal column, 10 % empty cells.
void Gapped(TDataTable &t, int rows) {
  t.Resize(2, rows);
  t.SetMScaleType(2, stNominal);
  for (int r = 1; r <= rows; ++r) {
    t.SetElem(1, r, r % 7);
    t.SetElem(2, r, r % 3);
    // Rows 3, 13, 23 and so on. The periods 7 and 3 share no factor with 10, so the gaps spread
    // evenly over the values and hardly shift the mean.
    if (r % 10 == 3) {
      t.SetCellState(1, r, csEmpty);
      t.SetCellState(2, r, csEmpty);
    }
  }
}

TEST(Imputation, NoiseHasMeanZeroAndTheScaledDeviation) {
  TDataTable t;
  constexpr int rows = 1000000;
  Gapped(t, rows);
  double mean = 0, var = 0;
  // Taken before imputing, as the reference must come from the original values alone.
  t.MeanVarOfNumCells(1, 1, 1, rows, mean, var);
  SetRandSeed(7);
  // Cleared together with the seeding, so that the draws do not depend on what ran before.
  ClearRandomGaussCache();
  EXPECT_TRUE(ImputeTable(t, {1, 2}, {false, imMeanFill, 0.3}).empty());
  double s = 0, q = 0;
  int n = 0;
  for (int r = 3; r <= rows; r += 10) {
    const double d = t.Elem(1, r) - mean;
    s += d;
    q += d * d;
    ++n;
    ASSERT_EQ(t.CellState(1, r), csImputed);
    // Column 2 is nominal: its filled cells must all equal the first one, at row 3.
    ASSERT_EQ(t.NumericData()->Mat[1][size_t(r - 1)], t.NumericData()->Mat[1][2]);  // no noise
  }
  ASSERT_EQ(n, 100000);
  const double sd = 0.3 * std::sqrt(var);
  // Both bounds are four standard errors, sd / sqrt(n) for the mean and sd / sqrt(2n) for the
  // deviation. With n = 100000 they allow about 1.3 % and 0.9 % of sd.
  EXPECT_NEAR(s / n, 0, 4 * sd / std::sqrt(n));
  EXPECT_NEAR(std::sqrt(q / n), sd, 4 * sd / std::sqrt(2.0 * n));
  EXPECT_NEAR(t.NumericData()->Mat[1][2], 1.0, 1e-5);  // the mean of the values r mod 3
}

TEST(Imputation, RowwiseNoiseReachesNominalColumns) {
  TDataTable t;
  Gapped(t, 20);
  // Row 3 is empty in columns 1 and 2, so the new columns supply the two values, 6 and 9, that a
  // rowwise fill needs. Row 4 has no gap and therefore names no target.
  t.Resize(4, 20);
  for (int r = 1; r <= 20; ++r) {
    t.SetElem(3, r, 2 * r);
    t.SetElem(4, r, 3 * r);
  }
  EXPECT_EQ(CategorialTargets(t, true, {3, 4}), u'"' + t.ColName(2) + QStringLiteral("\" (#2)"));
  EXPECT_EQ(CategorialTargets(t, true, {4}), QString());
  SetRandSeed(3);
  ImputeTable(t, {3}, {true, imMeanFill, 1});
  EXPECT_TRUE(t.IsImputed(2, 3));
  const double stored = t.NumericData()->Mat[1][2];
  EXPECT_NE(stored, std::nearbyint(stored));
}

TEST(Imputation, SkipsLinesWithFewerThanTwoValues) {
  TDataTable t;
  t.Resize(2, 3);
  for (int r = 1; r <= 3; ++r) t.SetCellState(1, r, csEmpty);
  t.SetCellState(2, 1, csEmpty);
  // Column 1 has no value left and is returned as skipped; column 2 keeps two values and is
  // filled.
  EXPECT_EQ(ImputeTable(t, {1, 2}, {false, imMeanFill, 0}), TIntArray{1});
  EXPECT_TRUE(t.IsEmpty(1, 2));
  EXPECT_TRUE(t.IsImputed(2, 1));
  const TLineCounts c = CountLine(t, false, 1);
  EXPECT_EQ(c.Empty, 3);
  EXPECT_EQ(c.Positions, 3);
  EXPECT_EQ(CountLine(t, false, 2).Imputed, 1);
}

TEST(Imputation, UndoTakesBackOnlyTheLatestAndResetEmptiesAll) {
  TDataTable t;
  t.Resize(2, 6);
  for (int r = 1; r <= 6; ++r) t.SetElem(1, r, r);
  t.SetCellState(1, 2, csEmpty);
  // The mark must outlive both filling and reset: only the empty and imputed bits change places.
  t.SetCellState(1, 5, csEmpty | csMarkA);
  TImputationBackup backup;
  ImputeTable(t, {1}, {false, imLinear, 0});
  EXPECT_FALSE(t.IsEmpty(1, 2));
  t.SetCellState(1, 4, csEmpty);
  // Taken after the first fill and with cell 4 already emptied, so Undo reopens cell 4 but leaves
  // 2 and 5 imputed.
  backup.Take(t);
  ImputeTable(t, {1}, {false, imLinear, 0});
  ASSERT_TRUE(backup.Undo(t));
  EXPECT_TRUE(t.IsEmpty(1, 4));
  EXPECT_FALSE(t.IsImputed(1, 4));
  EXPECT_TRUE(t.IsImputed(1, 2));
  EXPECT_EQ(t.CellState(1, 5), csImputed | csMarkA);
  t.Resize(3, 6);
  EXPECT_FALSE(backup.Undo(t));  // the table changed its size
  ResetImputedCells(t);
  EXPECT_EQ(t.CellState(1, 2), csEmpty);
  EXPECT_EQ(t.CellState(1, 5), csEmpty | csMarkA);
  EXPECT_EQ(t.CountImputedCells(1, 1, 3, 6), 0);
}

TEST(Imputation, CategorialTargetsColumnwise) {
  TDataTable t;
  t.Resize(3, 2);
  t.SetColName(2, QStringLiteral("colour"));
  t.SetColName(3, QStringLiteral("size"));
  t.SetMScaleType(2, stNominal);
  t.SetMScaleType(3, stOrdinal);
  // No cell was emptied here: columnwise, the scale type of the chosen columns decides.
  EXPECT_EQ(CategorialTargets(t, false, {1, 2, 3}),
            QStringLiteral("\"colour\" (#2), \"size\" (#3)"));
  EXPECT_EQ(CategorialTargets(t, false, {1}), QString());
}

}  // namespace
