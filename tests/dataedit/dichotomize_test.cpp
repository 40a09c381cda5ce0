// Dichotomization thresholds against numpy and the block rules.
#include "dataedit/dichotomize.h"

#include "datatable/datatable.h"
#include "signalfixture.h"

#include <gtest/gtest.h>

namespace {

// Makes a table of a single column; element i of the vector goes to row i + 1.
void Column(TDataTable &t, const TDoubleArray &v) {
  t.Resize(1, int(v.size()));
  for (size_t i = 0; i < v.size(); ++i) t.SetElem(1, int(i) + 1, v[i]);
}

TEST(Dichotomize, ThresholdsAgreeWithNumpy) {
  const auto fx = SignalFixture(QStringLiteral("dataedit_fill.txt"));
  const struct {
    TDichoThreshold Threshold;
    double Q;
    const char *Key;
  } cases[] = {{dtMean, 0.5, "dicho_mean"},
               {dtQuantile, 0.5, "dicho_median"},
               {dtQuantile, 0.2, "dicho_q20"}};
  for (const auto &c : cases) {
    // Dichotomize overwrites the values with the two levels, so each case needs a freshly filled
    // table.
    TDataTable t;
    Column(t, fx.value(QStringLiteral("dicho_in")));
    TDichoOptions o;
    o.Threshold = c.Threshold;
    o.Quantile = c.Q;
    EXPECT_TRUE(Dichotomize(t, o).Error.isEmpty());
    const TDoubleArray ref = fx.value(QLatin1String(c.Key));
    // The loop below indexes the reference by row, so a difference in length has to stop the test
    // first.
    ASSERT_EQ(int(ref.size()), t.NrOfRows());
    for (int r = 1; r <= t.NrOfRows(); ++r) EXPECT_EQ(t.Elem(1, r), ref[size_t(r - 1)]) << c.Key;
  }
}

TEST(Dichotomize, EdgeCases) {
  // The quantile is not set in these cases, so "median" relies on the default of the options: 1 to
  // 4 split at 2.5. A value equal to the threshold counts as low, as 2 does with threshold 2. Two
  // values are too few for a quantile, and Out then equals In because an error leaves the data
  // alone.
  const struct {
    const char *Name;
    TDichoThreshold Threshold;
    double UserValue, Low, High;
    TDoubleArray In, Out;
    const char *Error;
  } cases[] = {
      {"median", dtQuantile, 0, 0, 1, {1, 2, 3, 4}, {0, 0, 1, 1}, ""},
      {"mean", dtMean, 0, 0, 1, {1, 2, 3, 4}, {0, 0, 1, 1}, ""},
      {"plus minus", dtQuantile, 0, -1, 1, {1, 2, 3, 4}, {-1, -1, 1, 1}, ""},
      {"equal is low", dtUserDefined, 2, 0, 1, {1, 2, 3}, {0, 0, 1}, ""},
      {"two values", dtQuantile, 0, 0, 1, {1, 2}, {1, 2}, "need more data to calculate quantile"},
  };
  for (const auto &c : cases) {
    TDataTable t;
    Column(t, c.In);
    TDichoOptions o;
    o.Threshold = c.Threshold;
    o.UserValue = c.UserValue;
    o.Low = c.Low;
    o.High = c.High;
    EXPECT_EQ(Dichotomize(t, o).Error, QLatin1String(c.Error)) << c.Name;
    for (int r = 1; r <= t.NrOfRows(); ++r) EXPECT_EQ(t.Elem(1, r), c.Out[size_t(r - 1)]) << c.Name;
  }
}

// Three columns: 1..4, a nominal column, 10..40; row 2 of column 1 empty.
void Mixed(TDataTable &t) {
  t.Resize(3, 4);
  t.SetColName(2, QStringLiteral("kind"));
  t.SetMScaleType(2, stNominal);
  for (int r = 1; r <= 4; ++r) {
    t.SetElem(1, r, r);
    t.SetElem(2, r, r % 2);
    t.SetElem(3, r, 10 * r);
  }
  // The value 2 remains stored in the empty cell, so the tests can tell whether it was touched.
  t.SetCellState(1, 2, csEmpty);
}

TEST(Dichotomize, BlocksAndScales) {
  TDataTable t;
  Mixed(t);
  TDichoOptions o;
  // Each column gets its own threshold: 8 / 3 for column 1, where the empty cell does not count,
  // and 25 for column 3, which puts 20 low and 30 high. The nominal column is skipped and reported
  // by its quoted name.
  o.Data = ddAllColwise;
  o.Threshold = dtMean;
  const TDichoResult res = Dichotomize(t, o);
  EXPECT_TRUE(res.Error.isEmpty());
  EXPECT_EQ(res.Skipped, QStringList{QStringLiteral("\"kind\"")});
  EXPECT_EQ(t.Elem(1, 1), 0);  // mean of 1, 3, 4
  EXPECT_EQ(t.Elem(1, 2), 2);  // empty: untouched
  EXPECT_EQ(t.Elem(1, 4), 1);
  EXPECT_EQ(t.Elem(2, 3), 1);
  EXPECT_EQ(t.Elem(3, 2), 0);
  EXPECT_EQ(t.Elem(3, 3), 1);

  // These modes compute thresholds across columns, so a single nominal column refuses the whole
  // call instead of being skipped.
  for (const TDichoData d : {ddRow, ddEntire, ddAllRowwise}) {
    TDataTable m;
    Mixed(m);
    o.Data = d;
    EXPECT_EQ(Dichotomize(m, o).Error,
              QStringLiteral("all variables have to be of either interval or ratio scale type"));
  }
  TDataTable m;
  Mixed(m);
  o.Data = ddColumn;
  // A nominal column chosen by itself is an error too, with a message of its own.
  o.Index = 2;
  EXPECT_EQ(Dichotomize(m, o).Error,
            QStringLiteral("invalid scale of measurement of the selected variable"));
}

TEST(Dichotomize, MarkedCellsAndRows) {
  TDataTable t;
  Mixed(t);
  // Without this the rowwise run further down would be refused.
  t.SetMScaleType(2, stInterval);
  t.SetCellState(1, 2, csEmpty | csMarkA);
  t.SetCellState(3, 4, csMarkB);
  TDichoOptions o;
  o.Data = ddMarked;
  o.Threshold = dtUserDefined;
  o.UserValue = 5;
  const double stored = t.Elem(1, 2);
  TDichoResult r = Dichotomize(t, o);
  EXPECT_TRUE(r.Error.isEmpty());
  EXPECT_EQ(t.Elem(1, 2), stored);  // marked but empty: left as it is, and counted
  EXPECT_EQ(r.LeftEmpty, 1);
  // The marked cells form one block with one threshold, wherever they lie; the 40 in column 3
  // exceeds 5 and becomes 1, while the unmarked 30 stays.
  EXPECT_EQ(r.Thresholds, std::vector<double>{5});
  EXPECT_EQ(t.Elem(3, 4), 1);
  EXPECT_EQ(t.Elem(3, 3), 30);
  EXPECT_EQ(t.CellState(1, 2), csEmpty | csMarkA);

  // This run continues on the table just changed, with one threshold per row. Row 3 has the mean
  // 34 / 3, so 30 turns high and 3 low.
  o.Data = ddAllRowwise;
  o.Threshold = dtMean;
  r = Dichotomize(t, o);
  EXPECT_TRUE(r.Error.isEmpty());
  EXPECT_EQ(r.Thresholds.size(), size_t(t.NrOfRows()));
  EXPECT_EQ(r.LeftEmpty, 1);
  EXPECT_EQ(t.Elem(3, 3), 1);  // row 3: 3, 1, 30
  EXPECT_EQ(t.Elem(1, 3), 0);
}

}  // namespace
