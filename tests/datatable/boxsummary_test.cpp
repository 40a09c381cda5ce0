// The one-pass box summary of a column against numpy and against the table's single routines.
#include "datatable/datatable.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
struct TBoxCase {
  TDoubleArray Values;
  TDoubleArray Expected;  // min, max, mean, Q1, Q2, Q3, P10, P90
};

std::vector<TBoxCase> Cases() {
  std::vector<TBoxCase> out;
  QFile f((VareloTestData() + QStringLiteral("/boxstats.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  // Two lines make one case, the values and then the expected figures; a last line without a
  // partner is left out.
  for (int i = 0; i + 1 < lines.size(); i += 2) {
    TBoxCase c;
    const QStringList v = lines[i].split(u' ');
    // Field 0 of a values line is skipped, while the expected line is read from its first field.
    for (int k = 1; k < v.size(); ++k) c.Values.push_back(v[k].toDouble());
    for (const QString &e : lines[i + 1].split(u' ')) c.Expected.push_back(e.toDouble());
    out.push_back(c);
  }
  return out;
}

// Column 1 holds the values with an empty and a not-a-number cell between them.
void FillWithGaps(TDataTable &t, const TDoubleArray &values) {
  const int n = static_cast<int>(values.size());
  t.SetNrOfColumns(1);
  t.SetNrOfRows(n + 2);
  // 99 and -99 sit in the two cells that must not count, in row 1 and row n + 2, so value i lands
  // in row i + 2.
  t.SetElem(1, 1, 99);
  t.SetCellState(1, 1, csEmpty);
  for (int i = 0; i < n; ++i) t.SetElem(1, i + 2, values[i]);
  t.SetElem(1, n + 2, -99);
  t.SetCellState(1, n + 2, csNaN);
}
}  // namespace

TEST(BoxSummary, MatchesNumpyAndTheSingleRoutines) {
  const auto cases = Cases();
  // Without this stop, a file that did not open would give no cases and the loop below would pass
  // without testing anything.
  ASSERT_EQ(cases.size(), 5u);
  for (const TBoxCase &c : cases) {
    TDataTable t;
    FillWithGaps(t, c.Values);
    const int R = t.NrOfRows();
    const TNumCellsSummary s = t.SummaryOfNumCells(1, 1, 1, R);
    SCOPED_TRACE(c.Values.size());
    EXPECT_EQ(s.NumData, static_cast<int>(c.Values.size()));
    const double got[] = {s.Minimum, s.Maximum, s.Mean, s.Q1, s.Q2, s.Q3, s.P10, s.P90};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(got[k], c.Expected[k], 1e-12) << k;
    double q1, q2, q3, mean, var;
    int n;
    t.QuartilesOfNumCells(1, 1, 1, R, q1, q2, q3, n);
    t.MeanVarOfNumCells(1, 1, 1, R, mean, var);
    // The single routines must agree to the last bit, while the figures from the file get a
    // tolerance of 1e-12.
    EXPECT_EQ(s.Q1, q1);
    EXPECT_EQ(s.Q2, q2);
    EXPECT_EQ(s.Q3, q3);
    EXPECT_EQ(s.Mean, mean);
    EXPECT_EQ(s.P10, t.PercentileOfNumCells(10, 1, 1, 1, R, n));
    EXPECT_EQ(s.P90, t.PercentileOfNumCells(90, 1, 1, 1, R, n));
  }
}

TEST(BoxSummary, ColumnWithoutNumbers) {
  TDataTable t;
  FillWithGaps(t, {});
  const TNumCellsSummary s = t.SummaryOfNumCells(1, 1, 1, t.NrOfRows());
  EXPECT_EQ(s.NumData, 0);
  // With no numbers the minimum lies above the maximum, so a caller has to look at NumData before
  // using either.
  EXPECT_EQ(s.Minimum, 1.7e38);
  EXPECT_EQ(s.Maximum, -1.7e38);
  EXPECT_EQ(s.Q3, 0);
  EXPECT_EQ(s.P90, 0);
}
