// The correlation function against Pearson's r of the overlapping pairs (gen_signaltools.py),
// its zero rules, the shifts of the chart and the clipboard, threads and the stored table.
#include "dataedit/corrfunc.h"

#include "datatable/datatable.h"
#include "signalfixture.h"
#include "tests/common/scaledsamples.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A table of the two signals; NaN stands for an empty cell.
std::unique_ptr<TDataTable> SignalTable(const TDoubleArray &x, const TDoubleArray &y) {
  auto table = std::make_unique<TDataTable>();
  TDataTable &t = *table;
  t.Resize(2, int(x.size()));
  for (int r = 1; r <= int(x.size()); ++r) {
    for (int c = 1; c <= 2; ++c) {
      const double v = (c == 1 ? x : y)[r - 1];
      if (std::isnan(v))
        t.SetCellState(c, r, csEmpty);
      else
        t.SetElem(c, r, v);
    }
  }
  return table;
}

TEST(CorrFunction, MatchesPearsonOfTheOverlappingPairsForEvenAndOddN) {
  const auto fix = SignalFixture();
  for (const int n : {40, 41}) {
    const QString key = QStringLiteral("corr%1_").arg(n);
    const auto t = SignalTable(fix.value(key + "x"), fix.value(key + "y"));
    const TSignalPair pair = ReadSignalPair(*t, 1, 2);
    const TDoubleArray want = fix.value(key + "r");
    const int h = n / 2;
    ASSERT_EQ(int(want.size()), 2 * h + 1);
    for (int k = -h; k <= h; ++k)
      EXPECT_NEAR(CorrCoeffAtShift(pair, k, 3, n - 2), want[k + h], 1e-12) << n << ' ' << k;
    const std::vector<int> table = TableShifts(n);
    ASSERT_EQ(int(table.size()), n);
    EXPECT_EQ(table.front(), -h);
    EXPECT_EQ(table.back(), n % 2 ? h : h - 1);
  }
}

TEST(CorrFunction, ZeroRulesAndAutocorrelation) {
  auto t = SignalTable({1, 2, 3, 4, 5, 6, 7, 8}, {5, 5, 5, 5, 5, 5, 5, 5});
  const TSignalPair p = ReadSignalPair(*t, 1, 2);
  EXPECT_EQ(CorrCoeffAtShift(p, 0, 1, 8), 0);                         // constant signal 2
  EXPECT_EQ(CorrCoeffAtShift(ReadSignalPair(*t, 1, 1), 2, 4, 4), 0);  // one row: one pair
  EXPECT_EQ(CorrCoeffAtShift(p, 9, 1, 8), 0);                         // no pairs
  EXPECT_NEAR(CorrCoeffAtShift(ReadSignalPair(*t, 1, 1), 0, 1, 8), 1, 1e-15);
  auto zero = SignalTable({0, 0, 0, 0}, {1, 2, 3, 4});
  EXPECT_EQ(CorrCoeffAtShift(ReadSignalPair(*zero, 1, 2), 0, 1, 4), 0);  // zero energy
  // A column beyond the table has no numbers.
  EXPECT_EQ(CorrCoeffAtShift(ReadSignalPair(*t, 1, 7), 0, 1, 8), 0);
  // Identical columns in cross mode give the autocorrelation.
  auto same = SignalTable({1, 3, 2, 5, 4, 6}, {1, 3, 2, 5, 4, 6});
  for (int k = -3; k < 3; ++k)
    EXPECT_EQ(CorrCoeffAtShift(ReadSignalPair(*same, 1, 2), k, 1, 6),
              CorrCoeffAtShift(ReadSignalPair(*same, 1, 1), k, 1, 6));
}

// Pairs with an empty cell are left out whatever it stores, and the cells are counted: of signal
// 1 inside the stretch, of signal 2 in every row.
TEST(CorrFunction, PairsWithAnEmptyCellAreLeftOutAndCounted) {
  const TDoubleArray x = {1, 4, NAN, 2, 8, 5, 7, NAN, 3, 6}, y = {2, NAN, 5, 3, 9, 4, 8, 6, 2, NAN};
  auto t = SignalTable(x, y);
  const double plain = CorrCoeffAtShift(ReadSignalPair(*t, 1, 2), 1, 1, 10);
  for (const double stored : {0.0, 1e300}) {
    for (const auto &[c, r] : {std::pair{1, 3}, {1, 8}, {2, 2}, {2, 10}}) t->SetElem(c, r, stored);
    const TSignalPair p = ReadSignalPair(*t, 1, 2);
    EXPECT_EQ(CorrCoeffAtShift(p, 1, 1, 10), plain);
    EXPECT_EQ(UncountedCells(p, 1, 10).X, 2);
    EXPECT_EQ(UncountedCells(p, 4, 10).X, 1);
    EXPECT_EQ(UncountedCells(p, 4, 10).Y, 2);
  }
  // Pearson of the pairs (x[r], y[r + 1]) with both present, by hand: r = 1, 3.., as numpy would.
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (int r = 0; r + 1 < 10; ++r)
    if (!std::isnan(x[r]) && !std::isnan(y[r + 1])) {
      n += 1, sx += x[r], sy += y[r + 1], sxx += x[r] * x[r], syy += y[r + 1] * y[r + 1];
      sxy += x[r] * y[r + 1];
    }
  EXPECT_NEAR(plain, (sxy - sx * sy / n) / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n)),
              1e-12);
}

TEST(CorrFunction, ChartShiftsThinBeyond375) {
  EXPECT_TRUE(ChartShifts(0).empty());
  EXPECT_TRUE(ChartShifts(1).empty());
  EXPECT_EQ(ChartShifts(4), (std::vector<int>{-2, -1, 0, 1}));
  EXPECT_EQ(ChartShifts(5), (std::vector<int>{-2, -1, 0, 1}));
  EXPECT_EQ(TableShifts(1), (std::vector<int>{0}));
  const std::vector<int> s = ChartShifts(2000);
  EXPECT_EQ(s.front(), -1000);
  EXPECT_LT(s.back(), 1000);
  EXPECT_EQ(s[1], -996);
  for (size_t i = 1; i < s.size(); ++i)
    EXPECT_EQ(s[i] - s[i - 1], std::max(1, int(std::nearbyint(std::abs(s[i - 1]) / 250.0))));
  // One by one below 375 in size (coming from below, -375 steps by 2 to -373, as 375 does).
  for (int k = -373; k <= 374; ++k) EXPECT_NE(std::find(s.begin(), s.end(), k), s.end()) << k;
  EXPECT_EQ(*(std::find(s.begin(), s.end(), 375) + 1), 377);
}

// Series near a large offset whose values differ a little, with r of one shift in exact
// arithmetic (tests/statistics/data/gen_offsets.py).
QJsonArray OffsetSeries() {
  QFile file(VareloSourceDir() + QStringLiteral("/tests/statistics/data/offsets.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("corr")].toArray();
}

class OffsetCorr : public testing::TestWithParam<int> {};

TEST_P(OffsetCorr, KeepsThirteenDigitsAndStaysWithinOne) {
  const QJsonObject c = OffsetSeries()[GetParam()].toObject();
  TDoubleArray x;
  for (const QJsonValue &v : c["values"].toArray()) x.push_back(v.toString().toDouble());
  const auto t = SignalTable(x, x);
  const TSignalPair pair = ReadSignalPair(*t, 1, 2);
  const int n = int(x.size()), shift = c["shift"].toInt();
  const double exact = c["r"].toDouble();
  for (const int s : {shift, -shift})
    EXPECT_NEAR(CorrCoeffAtShift(pair, s, 1, n), exact, 1e-13 * std::fabs(exact)) << s;
  // Four shifts at a time and every shift of the chart.
  std::vector<double> r;
  const std::vector<int> shifts = TableShifts(n);
  CorrCoeffsAtShifts(pair, shifts, 1, n, r, {}, 2);
  for (size_t i = 0; i < shifts.size(); ++i) {
    EXPECT_LE(std::fabs(r[i]), 1.0) << shifts[i];
    if (std::abs(shifts[i]) == shift) EXPECT_NEAR(r[i], exact, 1e-13 * std::fabs(exact));
  }
}

INSTANTIATE_TEST_SUITE_P(Series, OffsetCorr, testing::Range(0, 3), [](const auto &info) {
  return OffsetSeries()[info.param].toObject()["name"].toString().toStdString();
});

TEST(CorrFunction, ThreadsAndMaskedSumsGiveTheSameBits) {
  const auto fix = SignalFixture();
  const auto t = SignalTable(fix.value("corr41_x"), fix.value("corr41_y"));
  TSignalPair pair = ReadSignalPair(*t, 1, 2);
  ASSERT_TRUE(pair.Finite);
  const std::vector<int> shifts = TableShifts(41);
  std::vector<double> one, many, plain;
  EXPECT_EQ(CorrCoeffsAtShifts(pair, shifts, 2, 39, one, {}, 1), 41);
  EXPECT_EQ(CorrCoeffsAtShifts(
                pair, shifts, 2, 39, many, [](int, int) { return true; }, 5),
            41);
  EXPECT_EQ(one, many);
  pair.Finite = false;
  CorrCoeffsAtShifts(pair, shifts, 2, 39, plain, {}, 3);
  EXPECT_EQ(one, plain);
  for (size_t i = 0; i < shifts.size(); ++i)
    EXPECT_EQ(one[i], CorrCoeffAtShift(pair, shifts[i], 2, 39));
  // Thinned shifts far apart, four at a time, over a stretch that leaves rows on both sides.
  TDataTable wide;
  wide.Resize(2, 3000);
  for (int r = 1; r <= 3000; ++r) {
    wide.SetElem(1, r, std::sin(r * 0.05) + (r % 7) * 0.01);
    wide.SetElem(2, r, std::cos(r * 0.03) * r * 1e-3);
  }
  wide.SetCellState(2, 1500, csEmpty);
  const TSignalPair far = ReadSignalPair(wide, 1, 2);
  const std::vector<int> thinned = ChartShifts(3000);
  CorrCoeffsAtShifts(far, thinned, 100, 2900, many, {}, 3);
  for (size_t i = 0; i < thinned.size(); ++i)
    EXPECT_EQ(many[i], CorrCoeffAtShift(far, thinned[i], 100, 2900)) << thinned[i];
}

// Squares of values near 1e-160 fall below the normal doubles, near 1e150 beyond the largest.
TEST(CorrFunction, SignalsFarFromOneGiveTheCoefficientsOfTheUnscaled) {
  const auto plain = SignalTable(TwelveValues(), TwelvePartners());
  const TSignalPair unscaled = ReadSignalPair(*plain, 1, 2);
  const std::vector<int> shifts = TableShifts(12);
  std::vector<double> want, got;
  CorrCoeffsAtShifts(unscaled, shifts, 1, 12, want, {}, 1);
  for (const double f : FarScales()) {
    const auto t = SignalTable(Times(TwelveValues(), f), Times(TwelvePartners(), 1 / f));
    const TSignalPair pair = ReadSignalPair(*t, 1, 2);
    CorrCoeffsAtShifts(pair, shifts, 1, 12, got, {}, 1);
    for (size_t i = 0; i < shifts.size(); ++i) {
      EXPECT_NEAR(got[i], want[i], 1e-13) << f << ' ' << shifts[i];
      EXPECT_NEAR(CorrCoeffAtShift(pair, shifts[i], 1, 12), want[i], 1e-13) << f;
    }
  }
}

TEST(CorrFunction, APollThatSaysStopEndsTheWork) {
  TDataTable t;
  t.Resize(1, 20000);
  for (int r = 1; r <= 20000; ++r) t.SetElem(1, r, std::sin(r * 0.01));
  const TSignalPair pair = ReadSignalPair(t, 1, 1);
  std::vector<double> r;
  const int done = CorrCoeffsAtShifts(
      pair, TableShifts(20000), 1, 20000, r, [](int, int) { return false; }, 2);
  EXPECT_LT(done, 20000);
  for (int i = 0; i < done; ++i) EXPECT_EQ(r[i], CorrCoeffAtShift(pair, i - 10000, 1, 20000));
}

TEST(CorrFunction, StoredTableAndLabels) {
  TDataTable t;
  StoreCorrFunction(t, {-1, 0, 1}, {0.5, 1, 0.5}, 3, 5);
  ASSERT_EQ(t.NrOfColumns(), 2);
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.ColName(1), "shift");
  EXPECT_EQ(t.ColName(2), "r(3,5)");
  EXPECT_EQ(t.RowName(3), "R-3");
  EXPECT_EQ(t.Elem(1, 1), -1);
  EXPECT_EQ(t.Elem(2, 2), 1);
  EXPECT_EQ(ShortColumnName("Temperature"), "Temperat..");
  EXPECT_EQ(ShortColumnName("Temperatur"), "Temperatur");
}

}  // namespace
