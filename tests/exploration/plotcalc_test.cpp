// Binning and counting of the distribution displays, against numpy and scipy and in the edge
// cases of the displays.
#include "explorationfixture.h"

#include "exploration/normalquantile.h"
#include "exploration/plotcalc.h"
#include "exploration/plotstatsview.h"
#include "statistics/continuousdistributions.h"
#include "tests/common/scaledsamples.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

// The blocks of a fixture file: "case" starts one, every other line is keyed by its first word.
using TFixtureCase = std::map<QString, QStringList>;

// Reads the file line by line and files each line's remaining words under its first word in the
// newest block. The first non-blank line must be a "case" line, as cases.back() needs a block to
// exist. The "case" line keeps its own words too, and a key repeated within one block replaces the
// earlier entry. A file that can't be opened gives an empty vector.
std::vector<TFixtureCase> ReadFixture(const QString &Name) {
  QFile f((VareloTestData() + QStringLiteral("/")) + Name);
  std::vector<TFixtureCase> cases;
  if (!f.open(QIODevice::ReadOnly)) return cases;
  QTextStream in(&f);
  while (!in.atEnd()) {
    QStringList words = in.readLine().split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    const QString key = words.takeFirst();
    if (key == "case") cases.emplace_back();
    cases.back()[key] = words;
  }
  return cases;
}

// Converts the words from index From onward, so a caller can skip a leading word that isn't data:
// "values" and "z" lines are read from 1, "percentiles" and "fit" lines from 0. A word that is no
// number becomes 0 without an error.
std::vector<double> Numbers(const QStringList &Words, int From) {
  std::vector<double> v;
  for (int i = From; i < Words.size(); ++i) v.push_back(Words[i].toDouble());
  return v;
}

TEST(BinsAgainstNumpy, EdgesCountsAndFlagsOfEveryBinMode) {
  const auto cases = ReadFixture("bins.txt");
  // An unreadable file yields no blocks, and the loop below would then pass without checking
  // anything; the expected count rules that out. It has to change when a block is added to the
  // file.
  ASSERT_EQ(cases.size(), 8u);
  for (const TFixtureCase &c : cases) {
    // Words of the "case" line by position: 0 the name, 1 the bin mode as its enum number, 2 the
    // bin count, 3 the anchor, 4 the exact width, 5 "1" for a nominal column. Renumbering
    // THistoBinMode would silently change what the fixture asks for.
    const QStringList &head = c.at("case");
    SCOPED_TRACE(head[0].toStdString());
    TDataTable t;
    FillColumn(t, Numbers(c.at("values"), 1));
    if (head[5] == "1") t.SetMScaleType(1, stNominal);
    TPlotParams p;
    p.HistBinMode = THistoBinMode(head[1].toInt());
    p.HistNumCh = head[2].toInt();
    p.HistAnchor = head[3].toDouble();
    p.HistDist = head[4].toDouble();
    p.DataRange = hrColumn;
    p.DispIx = {0, 1, 1, 1, t.NrOfRows()};
    THistoData h;
    CalcHistogram(t, p, {1, 1, 1, t.NrOfRows()}, false, h);
    // The "bins" line holds the left edge, the width, the bin count and then the underflow and
    // overflow flags as "1" or not.
    const QStringList &bins = c.at("bins");
    EXPECT_NEAR(h.LeftHist, bins[0].toDouble(), 1e-12 * std::max(1.0, std::abs(h.LeftHist)));
    EXPECT_NEAR(h.BinWidth, bins[1].toDouble(), 1e-12 * h.BinWidth);
    ASSERT_EQ(h.NumBins, bins[2].toInt());
    EXPECT_EQ(h.HistoUFL, bins[3] == "1");
    EXPECT_EQ(h.HistoOFL, bins[4] == "1");
    const QStringList &counts = c.at("counts");
    // Bins run from 0 to NumBins inclusive, so a histogram with NumBins 7 has 8 counts. The size
    // must match before the loop indexes the fixture's words.
    ASSERT_EQ(counts.size(), h.NumBins + 1);
    for (int b = 0; b <= h.NumBins; ++b)
      EXPECT_EQ(h.HistoBinCount(b), counts[b].toInt()) << "bin " << b;
    EXPECT_EQ(h.NData, t.NrOfRows());
  }
}

TEST(PercentilesAgainstNumpy, LinearRuleOverTheShownColumn) {
  for (const TFixtureCase &c : ReadFixture("bins.txt")) {
    SCOPED_TRACE(c.at("case")[0].toStdString());
    TDataTable t;
    FillColumn(t, Numbers(c.at("values"), 1));
    TPlotParams p;
    p.DataRange = hrColumn;
    p.DispIx = {0, 1, 1, 1, t.NrOfRows()};
    const std::vector<double> got = PlotPercentiles(p, t, t.NrOfRows());
    const std::vector<double> want = Numbers(c.at("percentiles"), 0);
    // Entry i belongs to 5 * (i + 1) percent, so entry 0 is 5 % and entry 9 is 50 %. Equal lengths
    // are asserted first because the loop indexes both vectors.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::abs(want[i]))) << 5 * (i + 1) << " %";
  }
}

TEST(NProbAgainstScipy, PositionsSortedValuesAndLine) {
  const auto cases = ReadFixture("nprob.txt");
  ASSERT_EQ(cases.size(), 2u);
  for (const TFixtureCase &c : cases) {
    SCOPED_TRACE(c.at("case")[0].toStdString());
    const std::vector<double> sorted = Numbers(c.at("values"), 1);
    std::vector<double> shuffled = sorted;
    // The fixture lists the values in the order expected of the points. They go into the table
    // reversed, so the test passes only if CalcNProbPlot puts them in order itself.
    std::reverse(shuffled.begin(), shuffled.end());
    TDataTable t;
    FillColumn(t, shuffled);
    const TNProbResult r = CalcNProbPlot(t, {1, 1, 1, t.NrOfRows()}, false);
    const std::vector<double> z = Numbers(c.at("z"), 1);
    ASSERT_EQ(r.Points.size(), sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
      // Compared exactly, since ordering the values must not alter them; the computed Z below gets
      // a tolerance.
      EXPECT_EQ(r.Points[i].Value, sorted[i]);
      EXPECT_NEAR(r.Points[i].Z, z[i], 1e-9) << "position " << i + 1;
    }
    // The "fit" line holds slope, intercept and fit quality, in that order. FitValid is asserted
    // before the three are compared.
    const std::vector<double> fit = Numbers(c.at("fit"), 0);
    ASSERT_TRUE(r.FitValid);
    EXPECT_NEAR(r.Slope, fit[0], 1e-9 * std::abs(fit[0]));
    EXPECT_NEAR(r.Intercept, fit[1], 1e-9 * std::max(1.0, std::abs(fit[1])));
    EXPECT_NEAR(r.FitQuality, fit[2], 1e-9);
  }
}

// One histogram edge case: values of one column, bin settings, and what must come out.
struct THistoCase {
  std::string name;
  std::vector<double> Values;
  THistoBinMode Mode;
  int NumCh;
  double Anchor, Dist;
  bool Nominal;
  int NumBins;
  double LeftHist, BinWidth;
};

class HistogramEdge : public testing::TestWithParam<THistoCase> {};

// Runs one row of the table below through CalcHistogram over the whole of column 1. Edge and width
// are compared relative to their size once that exceeds 1, and to an absolute 1e-12 below it.
TEST_P(HistogramEdge, Bins) {
  const THistoCase &c = GetParam();
  TDataTable t;
  FillColumn(t, c.Values);
  if (c.Nominal) t.SetMScaleType(1, stNominal);
  TPlotParams p;
  p.HistBinMode = c.Mode;
  p.HistNumCh = c.NumCh;
  p.HistAnchor = c.Anchor;
  p.HistDist = c.Dist;
  p.DataRange = hrColumn;
  p.DispIx = {0, 1, 1, 1, t.NrOfRows()};
  THistoData h;
  CalcHistogram(t, p, {1, 1, 1, t.NrOfRows()}, false, h);
  EXPECT_EQ(h.NumBins, c.NumBins);
  EXPECT_NEAR(h.LeftHist, c.LeftHist, 1e-12 * std::max(1.0, std::abs(c.LeftHist)));
  EXPECT_NEAR(h.BinWidth, c.BinWidth, 1e-12 * std::max(1.0, c.BinWidth));
  // Each value must be counted exactly once, including those past the last bin. In
  // OptimalOnFarApartOrdinals 1e12 lies far beyond 128 bins of width 1, yet the total must still
  // be 2.
  int total = 0;
  for (int b = 0; b <= h.NumBins; ++b) total += h.HistoBinCount(b);
  EXPECT_EQ(total, int(c.Values.size()));
}

// Gives n values starting at from; a negative step counts down. Each value is computed from its
// index rather than by repeated adding, so rounding errors don't build up along the sequence.
std::vector<double> Range(double from, double step, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i * step);
  return v;
}

// With a fixed or optimal count the width is the span divided by NumBins, and the left edge lies
// half a width below the minimum. So 0..7 in 7 bins gives width 1 and left edge -0.5, with bin 0
// centred on 0 and bin 7 on 7; 0..99 in 11 bins gives width 9 and left edge -4.5. Exact mode
// starts at the anchor instead: from 0 in steps of 0.5, the value 2.1 falls into bin 4 and NumBins
// is 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistogramEdge,
    testing::Values(
        // Equal values are widened to 4..6 before binning.
        THistoCase{"AllEqual", {5, 5, 5}, hbmFixBinNum, 2, 0, 1, false, 2, 3.5, 1},
        // Mend: zeros, whose binary magnitude has no exponent, by 1 as well.
        THistoCase{"AllZero", {0, 0, 0}, hbmFixBinNum, 2, 0, 1, false, 2, -1.5, 1},
        // Mend: where 1 is lost in their rounding, by 2^-40 of 2^998 on each side.
        THistoCase{"AllEqualNear3e300", {3e300, 3e300}, hbmFixBinNum, 2, 0, 1, false, 2,
                   3e300 - 1.5 * std::ldexp(1.0, 958), std::ldexp(1.0, 958)},
        THistoCase{"FixedSevenOnZeroToSeven", Range(0, 1, 8), hbmFixBinNum, 7, 0, 1, false, 7, -0.5,
                   1},
        THistoCase{"OptimalOnHundredValues", Range(0, 1, 100), hbmOpti, 0, 0, 1, false, 11,
                   -99.0 / 22, 99.0 / 11},
        THistoCase{
            "OptimalOnNominalOrdinals", {1, 2, 3, 4, 2, 3}, hbmOpti, 0, 0, 1, true, 3, 0.5, 1},
        // Mend: ordinals too far apart for one bin each take at most 128.
        THistoCase{"OptimalOnFarApartOrdinals", {0, 1e12}, hbmOpti, 0, 0, 1, true, 128, -0.5, 1},
        THistoCase{"ExactHalves", {0.3, 1.2, 2.1}, hbmExact, 0, 0, 0.5, false, 5, 0, 0.5},
        // Mend: an exact width of 0 (from a script) counts as 1.
        THistoCase{"ExactWidthZero", {0.3, 1.2, 2.1}, hbmExact, 0, 0, 0, false, 3, 0, 1},
        // Mends: a bin count below 1 counts as 1, above 1001 as 1001 (the width follows).
        THistoCase{"FixedCountZero", Range(0, 1, 5), hbmFixBinNum, 0, 0, 1, false, 1, -2, 4},
        THistoCase{"FixedCountHuge", Range(0, 1, 5), hbmFixBinNum, 5000, 0, 1, false, 1001,
                   -2.0 / 1001, 4.0 / 1001}),
    RowName<THistoCase>);

// Ten values scaled to any part of the range of doubles fall into the bins of the unscaled
// values (a negative scale mirrors them), whichever way the bins are chosen.
struct TScaledHisto {
  std::string name;
  double Scale;
  THistoBinMode Mode;
};

class HistogramScaled : public testing::TestWithParam<TScaledHisto> {};

TEST_P(HistogramScaled, BinsEqualThoseOfTheUnscaledValues) {
  // In 7 bins the width is 9/7 and the inner edges are about 1.64, 2.93, 4.21, 5.5, 6.79, 8.07 and
  // 9.36. No value lies close to one of them, so rounding in the scaled runs can't move a value
  // into the neighbouring bin. Keep that distance when changing the values.
  const std::vector<double> values = {1.0, 2.3, 2.8, 4.1, 5.3, 5.9, 7.3, 8.6, 9.1, 10.0};
  const auto histogram = [&](double Scale) {
    std::vector<double> scaled;
    for (double v : values) scaled.push_back(v * Scale);
    TDataTable t;
    FillColumn(t, scaled);
    TPlotParams p;
    p.HistBinMode = GetParam().Mode;
    p.HistNumCh = 7;
    p.DataRange = hrColumn;
    p.DispIx = {0, 1, 1, 1, t.NrOfRows()};
    THistoData h;
    CalcHistogram(t, p, {1, 1, 1, t.NrOfRows()}, false, h);
    EXPECT_FALSE(h.HistoUFL || h.HistoOFL);
    std::vector<int> counts;
    for (int b = 0; b <= h.NumBins; ++b) counts.push_back(h.HistoBinCount(b));
    return std::pair{counts, h.BinWidth};
  };
  const auto [plain, width] = histogram(1);
  auto [counts, scaledWidth] = histogram(GetParam().Scale);
  // A negative scale turns the smallest value into the largest, so the first bin of the scaled run
  // corresponds to the last bin of the plain one.
  if (GetParam().Scale < 0) std::reverse(counts.begin(), counts.end());
  EXPECT_EQ(counts, plain);
  // The width stays positive under a negative scale, hence the division by the absolute value.
  EXPECT_NEAR(scaledWidth / std::abs(GetParam().Scale), width, 1e-12 * width);
}

// The scales go where intermediate results break: 1e300 squared exceeds the largest double, 1e-300
// squared underflows to 0, and 1e40 is beyond the range of a float.
INSTANTIATE_TEST_SUITE_P(Scales, HistogramScaled,
                         testing::Values(TScaledHisto{"Near1e300Optimal", 1e300, hbmOpti},
                                         TScaledHisto{"Near1e300Fixed", 1e300, hbmFixBinNum},
                                         TScaledHisto{"NearMinus1e300", -1e300, hbmFixBinNum},
                                         TScaledHisto{"Near1e40", 1e40, hbmFixBinNum},
                                         TScaledHisto{"Near1eMinus300", 1e-300, hbmFixBinNum}),
                         RowName<TScaledHisto>);

TEST(Histogram, WithoutValidCellsTheBinsComeFromTheCount) {
  TDataTable t;
  FillColumn(t, {7});
  // The only cell is emptied, leaving no minimum or maximum to derive bins from. Even in optimal
  // mode the count then comes from HistNumCh, with width 1 and left edge 0.
  t.SetCellState(1, 1, csEmpty);
  TPlotParams p;
  p.HistBinMode = hbmOpti;
  p.HistNumCh = 9;
  THistoData h;
  CalcHistogram(t, p, {1, 1, 1, 1}, false, h);
  EXPECT_EQ(h.NumBins, 9);
  EXPECT_EQ(h.BinWidth, 1);
  EXPECT_EQ(h.LeftHist, 0);
  EXPECT_EQ(h.NData, 0);
}

TEST(Histogram, ClassesAbove127CountInClass127AndNotNumbersAreLeftOut) {
  TDataTable t;
  FillColumn(t, {1, 2, 3, 4});
  t.SetRowAttrib(1, 200);
  t.SetRowAttrib(2, 5);
  t.SetCellState(1, 4, csNaN);
  TPlotParams p;
  p.HistBinMode = hbmFixBinNum;
  p.HistNumCh = 3;
  THistoData h;
  CalcHistogram(t, p, {1, 1, 1, 4}, false, h);
  EXPECT_EQ(h.NData, 3);
  EXPECT_EQ(h.Histo[0][127], 1);
  // Shows that the NaN cell stays out of the range as well as the counts. The valid values 1..3 in
  // 3 bins give width 2/3 and left edge 2/3, which puts the value 2 at the start of bin 2. With
  // the 4 included the width would be 1 and the 2 would fall into bin 1.
  EXPECT_EQ(h.Histo[2][5], 1);
  EXPECT_EQ(h.HistoMax, 1);
}

TEST(Histogram, MarkedModeTakesTheMarkedCellsOfTheWholeMatrix) {
  TDataTable t;
  t.Resize(2, 3);
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 3; ++r) t.SetElem(c, r, 10 * c + r);
  t.SetCellState(1, 2, csMarkA);
  t.SetCellState(2, 3, csMarkB);
  TPlotParams p;
  p.HistBinMode = hbmFixBinNum;
  p.HistNumCh = 1;
  THistoData h;
  // The block covers just the first cell, but in marked mode it doesn't limit the search. The
  // marked cells hold 12 and 23, so one bin has width 11, the left edge is 12 - 5.5 and the mean
  // is 17.5.
  CalcHistogram(t, p, {1, 1, 1, 1}, true, h);
  EXPECT_EQ(h.NData, 2);
  EXPECT_DOUBLE_EQ(h.LeftHist, 12 - 5.5);
  EXPECT_DOUBLE_EQ(h.HistoMean, 17.5);
}

// The density curve's mean and deviation of values near 1e300, whose variance is beyond the
// largest double, and of values near 1e-160, whose variance underflows; also of marked cells.
TEST(Histogram, FarFromOneTheDensityCurveKeepsItsDeviation) {
  TPlotParams p;
  TDataTable plain;
  FillColumn(plain, TwelveValues());
  THistoData h0;
  CalcHistogram(plain, p, {1, 1, 1, 12}, false, h0);
  // A deviation of 0 in the reference would make the scaled comparisons below say nothing.
  ASSERT_GT(h0.HistoStdDev, 0);
  for (const double f : FarScales())
    for (const bool marked : {false, true}) {
      SCOPED_TRACE(testing::Message() << f << (marked ? " marked" : ""));
      TDataTable t;
      FillColumn(t, Times(TwelveValues(), f));
      // All twelve cells are marked, so marked and block mode see the same values and one
      // reference serves both.
      for (int r = 1; r <= 12; ++r) t.SetCellState(1, r, csMarkA);
      THistoData h;
      CalcHistogram(t, p, {1, 1, 1, 12}, marked, h);
      EXPECT_TRUE(ScaledNear(h.HistoMean, h0.HistoMean, f));
      EXPECT_TRUE(ScaledNear(h.HistoStdDev, h0.HistoStdDev, f));
    }
}

TEST(Histogram, ExactBinsBeyondTheLimitFlagTheOverflow) {
  TDataTable t;
  FillColumn(t, {0, 50, 100});
  TPlotParams p;
  p.HistBinMode = hbmExact;
  p.HistDist = 0.01;
  THistoData h;
  CalcHistogram(t, p, {1, 1, 1, 3}, false, h);
  EXPECT_EQ(h.NumBins, MaxHistoBin);
  EXPECT_TRUE(h.HistoOFL);
  EXPECT_FALSE(h.HistoUFL);
  // Bins of 0.01 would have to number 10000 to reach 100. The limit ends them about 10 above the
  // left edge, so 50 and 100 both gather in the last bin and raise the overflow flag, while 0
  // still lies inside.
  EXPECT_EQ(h.HistoBinCount(MaxHistoBin), 2);
  ASSERT_TRUE(h.Zoom);
  EXPECT_DOUBLE_EQ(h.Zoom->XHi, h.LeftHist + 1002 * 0.01);
}

// Fills column 1 of the caller's table and makes it nominal, which CalcParetoHisto requires: any
// other scale type gives state 1 instead of bars, as the state tests below show.
TDataTable &NominalTable(TDataTable &t, const std::vector<double> &Values) {
  FillColumn(t, Values);
  t.SetMScaleType(1, stNominal);
  return t;
}

TEST(Pareto, CountsSortedDescendingWithTheirOrdinals) {
  TDataTable t;
  NominalTable(t, {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2});
  TPlotParams p;
  THistoData h;
  CalcParetoHisto(t, p, {1, 1, 1, t.NrOfRows()}, false, h);
  EXPECT_EQ(h.ParetoState, 0);
  EXPECT_EQ(h.ParetoColumn, 1);
  EXPECT_EQ(h.NumBins, 3);
  EXPECT_EQ(h.NData, 17);
  // Row 0 of the matrix holds the bar heights and row 1 the ordinal each bar belongs to. Ordinals
  // 1 and 2 both occur 7 times, so only the last place, ordinal 0 with 3, is certain; the order
  // within the tie is left unchecked.
  const auto &counts = h.ParetoHist.Mat[0];
  const auto &ordinals = h.ParetoHist.Mat[1];
  EXPECT_EQ(counts[0], 7);
  EXPECT_EQ(counts[1], 7);
  EXPECT_EQ(counts[2], 3);
  EXPECT_EQ(ordinals[2], 0);
  EXPECT_EQ(counts[0] + counts[1] + counts[2], h.NData);
  EXPECT_EQ(h.HistoMax, 7);
  ASSERT_TRUE(h.ParetoLayer2);
  EXPECT_DOUBLE_EQ(h.ParetoLayer2->YHi, 105);
}

// Mends: the bar count of extremes that are both 0, both infinite or far apart.
struct TParetoSpan {
  std::string name;
  std::vector<double> Values;
  int NumBins;
  double TopOrdinal;
  bool Over;
};

class ParetoSpan : public testing::TestWithParam<TParetoSpan> {};

TEST_P(ParetoSpan, BarCount) {
  const TParetoSpan &c = GetParam();
  TDataTable t;
  NominalTable(t, c.Values);
  TPlotParams p;
  THistoData h;
  CalcParetoHisto(t, p, {1, 1, 1, t.NrOfRows()}, false, h);
  EXPECT_EQ(h.NumBins, c.NumBins);
  EXPECT_EQ(h.NData, int(c.Values.size()));
  // The first entry of row 1 is the ordinal of the tallest bar.
  EXPECT_EQ(h.ParetoHist.Mat[1][0], c.TopOrdinal);
  EXPECT_EQ(h.HistoOFL, c.Over);
}

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Ordinals that don't fit into ParetoRows bars raise HistoOFL but still count in NData. Two
// infinities gather in the last bar, making ParetoRows - 1 the top ordinal. In FarApart the two
// zeros outnumber the single 1e12, so the top ordinal stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParetoSpan,
    testing::Values(TParetoSpan{"AllZero", {0, 0, 0}, 3, 0, false},
                    TParetoSpan{
                        "AllInfinite", {Infinity, Infinity}, ParetoRows, ParetoRows - 1, true},
                    TParetoSpan{"FarApart", {0, 0, 1e12}, ParetoRows, 0, true}),
    RowName<TParetoSpan>);

// A choice of marked columns and the state it must lead to: 0 for one nominal column, 1 for one
// column that isn't nominal, 2 for more than one column.
struct TParetoCase {
  std::string name;
  std::vector<int> MarkedColumns;
  bool FirstNominal;
  int State;
};

class ParetoState : public testing::TestWithParam<TParetoCase> {};

TEST_P(ParetoState, MarkedColumnsDecide) {
  const TParetoCase &c = GetParam();
  TDataTable t;
  t.Resize(2, 4);
  if (c.FirstNominal) t.SetMScaleType(1, stNominal);
  for (int col : c.MarkedColumns) t.SetCellState(col, 2, csMarkA);
  TPlotParams p;
  THistoData h;
  CalcParetoHisto(t, p, {1, 1, 1, 4}, true, h);
  EXPECT_EQ(h.ParetoState, c.State);
  // A selection that can't be shown must still leave NumBins at ParetoRows.
  if (c.State > 0) {
    EXPECT_EQ(h.NumBins, ParetoRows);
  }
}

// Column 2 is never made nominal, so marking it alone gives 1. Having no marks at all is not an
// error state: it gives 0, like a single nominal column.
INSTANTIATE_TEST_SUITE_P(Cases, ParetoState,
                         testing::Values(TParetoCase{"TwoColumns", {1, 2}, true, 2},
                                         TParetoCase{"OneIntervalColumn", {2}, true, 1},
                                         TParetoCase{"OneNominalColumn", {1}, true, 0},
                                         TParetoCase{"NothingMarked", {}, true, 0}),
                         RowName<TParetoCase>);

TEST(Pareto, BlockOfOneIntervalColumnOrOfSeveralColumns) {
  TDataTable t;
  t.Resize(2, 3);
  TPlotParams p;
  THistoData h;
  CalcParetoHisto(t, p, {2, 1, 2, 3}, false, h);
  EXPECT_EQ(h.ParetoState, 1);
  // Neither column is nominal here, so state 2 shows that the number of columns takes precedence
  // over the scale type. Reusing h also shows that the state is set anew by each call.
  CalcParetoHisto(t, p, {1, 1, 2, 3}, false, h);
  EXPECT_EQ(h.ParetoState, 2);
}

TEST(CumulativeFrequency, RawValuesUpTo1001ThenFineBins) {
  TDataTable t;
  TPlotParams p;
  THistoData h;
  // The values go in descending, 1001 down to 1, so CumuFq[0] being 1 and CumuFq[1000] being 1001
  // proves that they were sorted.
  std::vector<double> values = Range(1001, -1, 1001);
  FillColumn(t, values);
  CalcCumuFq(t, p, {1, 1, 1, t.NrOfRows()}, false, h);
  EXPECT_EQ(h.NData, 1001);
  EXPECT_EQ(h.CumuFq[0], 1);
  EXPECT_EQ(h.CumuFq[1000], 1001);
  // One value more than the raw list takes switches to bins. The span is now 0.5 to 1001, or
  // 1000.5, divided into 1001 widths, and the bins together must still hold all 1002 values.
  values.push_back(0.5);
  FillColumn(t, values);
  CalcCumuFq(t, p, {1, 1, 1, t.NrOfRows()}, false, h);
  EXPECT_EQ(h.NData, 1002);
  EXPECT_DOUBLE_EQ(h.BinWidth, 1000.5 / 1001);
  int total = 0;
  for (int b = 0; b <= MaxHistoBin; ++b) total += h.HistoBinCount(b);
  EXPECT_EQ(total, 1002);
}

TEST(NProb, EmptyCellsAndMarkedModeAndTheRangeHeight) {
  TDataTable t;
  FillColumn(t, {3, 1, 2, 4});
  t.SetCellState(1, 2, csEmpty);
  t.SetCellState(1, 4, csMarkB);
  EXPECT_EQ(CalcNProbPlot(t, {1, 1, 1, 4}, false).Points.size(), 3u);
  const TNProbResult marked = CalcNProbPlot(t, {1, 1, 1, 4}, true);
  // Row is the 1-based table row, not the position among the points. A single point determines no
  // line, so FitValid must be false.
  ASSERT_EQ(marked.Points.size(), 1u);
  EXPECT_EQ(marked.Points[0].Row, 4);
  EXPECT_FALSE(marked.FitValid);
  // 2.5758 is the normal quantile at 0.995, which equals 1 - 0.5 / 100; the other 0.5 is added on
  // top.
  EXPECT_NEAR(NProbRangeHalfHeight(100), 2.5758293035489 + 0.5, 1e-9);
}

// Values near 1e-160 and 1e300 give the scaled mean, deviation and line, never "s=+Inf".
TEST(NProbPlot, FarFromOneTheStatisticsAreTheScaledOnes) {
  TDataTable plain;
  FillColumn(plain, TwelveValues());
  const TNProbResult r0 = CalcNProbPlot(plain, {1, 1, 1, 12}, false);
  for (const double f : FarScales()) {
    SCOPED_TRACE(f);
    TDataTable t;
    FillColumn(t, Times(TwelveValues(), f));
    const TNProbResult r = CalcNProbPlot(t, {1, 1, 1, 12}, false);
    EXPECT_TRUE(ScaledNear(r.Mean, r0.Mean, f));
    EXPECT_TRUE(ScaledNear(r.StdDev, r0.StdDev, f));
    ASSERT_TRUE(r.FitValid);
    // The line gives Z as a function of the value. Multiplying the values by f therefore divides
    // the slope by f, while the intercept and the fit quality stay as they were.
    EXPECT_TRUE(ScaledNear(r.Slope, r0.Slope, 1 / f, 1e-12));
    EXPECT_NEAR(r.Intercept, r0.Intercept, 1e-12 * std::fabs(r0.Intercept));
    EXPECT_NEAR(r.FitQuality, r0.FitQuality, 1e-13);
  }
}

TEST(Block, NormalisedIntoTheMatrixAndOrdered) {
  TDataTable t;
  t.Resize(4, 10);
  // The corners are given as column, row, column, row. In a matrix of 4 columns and 10 rows, 7 and
  // -3 are clamped to 4 and 1, and 12 and 0 to 10 and 1; each pair is then swapped into ascending
  // order.
  const TPlotBlock b = NormalizedBlock({7, 12, -3, 0}, t);
  EXPECT_EQ(b.LowX, 1);
  EXPECT_EQ(b.HighX, 4);
  EXPECT_EQ(b.LowY, 1);
  EXPECT_EQ(b.HighY, 10);
}

}  // namespace

namespace {

TEST(NormalQuantile, AgreesWithTheBisectionAndWithScipyInTheUpperTail) {
  // The list includes 0.075 and 0.925, where |p - 0.5| is 0.425 and AS241 changes from its central
  // formula to the tail ones, plus far tails down to 1e-300.
  for (const double p : {1e-300, 1e-20, 1e-9, 0.001, 0.02425, 0.075, 0.3, 0.5, 0.5 + 1e-12, 0.7,
                         0.925, 0.97575, 0.999}) {
    const double want = nDistriQuantile(p);
    EXPECT_NEAR(NormalQuantileAS241(p), want, 1e-13 * std::max(1.0, std::abs(want))) << p;
  }
  // Near 1 the bisection resolves Phi(z) only to the spacing of doubles below 1; these are
  // scipy.special.ndtri's values.
  EXPECT_NEAR(NormalQuantileAS241(0.99999999900000003), 5.997807019601637, 1e-14);
  EXPECT_NEAR(NormalQuantileAS241(0.999999999999999), 7.941444487415979, 1e-13);
  // The true quantiles at 0 and 1 are infinite; the function returns 0 for both, so callers get a
  // finite number.
  EXPECT_EQ(NormalQuantileAS241(0), 0);
  EXPECT_EQ(NormalQuantileAS241(1), 0);
}

}  // namespace
