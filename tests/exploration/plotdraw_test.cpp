// The displays drawn into a chart core: point plots in their modes, marks, blurring, the
// distribution displays, range fitting, defaults, buttons and the refreshes of an announcement.
#include "explorationfixture.h"

#include "charts/deridicore.h"
#include "controls/translator.h"
#include "exploration/plotdraw.h"
#include "exploration/plotrefresh.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "statistics/continuousdistributions.h"
#include "tests/common/reportdigits.h"

#include <cmath>
#include <functional>

namespace {

// Each test fills Table, sets the fields of P it depends on and calls Draw, then judges the
// display by the items recorded in Chart. googletest builds a new fixture object for each test, so
// nothing drawn or set in one test reaches the next.
class Plot : public testing::Test {
 protected:
  // P starts from the values of a new plot window, so a test that leaves a field alone relies on
  // that start value. The chart gets a definite size here, since no window gives it one.
  void SetUp() override {
    SetNewWindowParams(P);
    Chart.SetBounds(0, 0, 1000, 700);
  }
  // The normal probability plot of Scale * (Shift + z) for 100 normal quantiles z, zoomed to its
  // data.
  TPlotContext NormalProbabilityPlot(double Scale, double Shift) {
    // The arguments run from 0.005 to 0.995 in steps of 0.01, so they stay clear of 0 and 1, where
    // the quantile is infinite. They lie symmetrically about 0.5, so the quantiles cancel in pairs
    // and their mean is Scale * Shift, apart from rounding.
    std::vector<double> v;
    for (int i = 1; i <= 100; ++i) v.push_back(Scale * (Shift + nDistriQuantile((i - 0.5) / 100)));
    FillColumn(Table, v);
    P.KindOfDisp = kdNProbPlt;
    P.DataRange = hrColumn;
    // For displays over a block of cells, entries 1 to 4 hold first column, first row, last column
    // and last row: here column 1, rows 1 to 100. Entry 0 stays 0.
    P.DispIx = {0, 1, 1, 1, 100};
    TPlotContext ctx{Chart, P, Table, Histo, false, {}, {}};
    // The range is fitted before the context is returned, so a test can check the axes before it
    // draws. The caller then passes the same context to DrawPlot.
    FitZoomToData(ctx);
    return ctx;
  }
  // Draws the current parameters over Table (Zoom11 true).
  void Draw(bool Blur = false) {
    // The context lives only for this call, so its title and button states are copied into the
    // fixture at the end, where the test can read them.
    TPlotContext ctx{Chart, P, Table, Histo, Blur, {}, {}};
    // The calculation comes before the drawing because a distribution display draws computed
    // results, not the raw cells.
    CalcForKind(ctx);
    DrawPlot(ctx, true);
    Title = ctx.Title;
    Buttons = ctx.Buttons;
  }
  // Walks the chart from item 0 upwards, so the result keeps the order of drawing and a test can
  // use an index such as lines[0] for the first one drawn. The items are copies and outlive a
  // later Draw.
  std::vector<TrcChartItem> Items(const std::function<bool(const TrcChartItem &)> &Pick) const {
    std::vector<TrcChartItem> out;
    for (int i = 0; i < Chart.NumItems(); ++i)
      if (const TrcChartItem it = Chart.GetChartItem(i); Pick(it)) out.push_back(it);
    return out;
  }
  std::vector<TrcChartItem> OfKind(TrcItem Kind) const {
    return Items([Kind](const TrcChartItem &it) { return it.ItemKind == Kind; });
  }
  // The symbol number of a mark sits in Param3. The kind is tested as well, so an item of another
  // kind with the same number there isn't counted.
  std::vector<TrcChartItem> Marks(uint8_t Symbol) const {
    return Items([Symbol](const TrcChartItem &it) {
      return it.ItemKind == tkMarkAt && it.Param3 == Symbol;
    });
  }
  // Collects the texts in drawing order; the tests compare whole lists or take the last entry, so
  // the order matters.
  QStringList Texts() const {
    QStringList t;
    for (const auto &it : Items([](const TrcChartItem &i) { return IsTextKind(i.ItemKind); }))
      t << it.Text.ToString();
    return t;
  }

  TDEridiCore Chart;
  TPlotParams P;
  TDataTable Table;
  THistoData Histo;
  QString Title;
  TPlotButtonStates Buttons;
};

// Gives n consecutive values beginning at from: Ramp(9, 2) is 2 to 10. With the default start, the
// value in a row equals its row number.
std::vector<double> Ramp(int n, double from = 1) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i);
  return v;
}

TEST_F(Plot, LinesBreakAtEmptyCells) {
  FillColumn(Table, Ramp(10));
  // Two neighbouring empty cells leave the runs 1 to 4 and 7 to 10, so the gap must end one line
  // and start another.
  Table.SetCellState(1, 5, csEmpty);
  Table.SetCellState(1, 6, csEmpty);
  P.ModeDisp = mdLines;
  Draw();
  EXPECT_EQ(OfKind(tkMoveTo).size(), 2u);
  // Each valid point gets a line step, the first point of a run included: 4 + 4 = 8. Joining the
  // points alone would need only 3 + 3.
  EXPECT_EQ(OfKind(tkLineto).size(), 8u);
  // The second run opens at row 7, the first filled row after the gap.
  EXPECT_EQ(OfKind(tkMoveTo)[1].x, 7);
  EXPECT_EQ(Title, Translator->Translate("Col/Idx Plot"));
}

TEST_F(Plot, LineSpectrumFitsTheOrdinateFromZero) {
  FillColumn(Table, Ramp(9, 2));
  P.ModeDisp = mdLinSpec;
  Draw();
  // The data run from 2 to 10, but spectral lines stand on zero, so the fitted extent is 0 to 10.
  // A margin of 5 % of that width, 0.5, is added at both ends.
  EXPECT_DOUBLE_EQ(Chart.ScalePropsY(1)->RangeLow(), -0.5);
  EXPECT_DOUBLE_EQ(Chart.ScalePropsY(1)->RangeHigh(), 10.5);
  EXPECT_EQ(OfKind(tkLineto).size(), 9u);
}

TEST_F(Plot, ClassLinesJoinThePointsOfEachClassInRowOrder) {
  FillColumn(Table, Ramp(6));
  // Odd rows get class 2 and even rows class 1, so neighbouring points never share a class and a
  // line must skip a row.
  for (int r = 1; r <= 6; ++r) Table.SetRowAttrib(r, r % 2 + 1);
  P.ModeDisp = mdClassLines;
  Draw();
  const auto lines = OfKind(tkLineto);
  // Three points per class need two lines each, 2 * 2 = 4. Unlike mdLines, the first point of a
  // class adds no line step.
  ASSERT_EQ(lines.size(), 4u);
  // The lines of the classes alternate as the rows advance: row 3 closes the line from row 1 in
  // class 2, then row 4 the one from row 2 in class 1.
  EXPECT_EQ(lines[0].x, 3);
  EXPECT_EQ(lines[0].Color, ClassColors[2]);
  EXPECT_EQ(lines[1].x, 4);
  EXPECT_EQ(lines[1].Color, ClassColors[1]);
}

struct TAttribCase {
  std::string name;
  int Attrib;
  QStringList Texts;
};

// Plot already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PlotAttrib : public Plot, public testing::WithParamInterface<TAttribCase> {};

TEST_P(PlotAttrib, PointsShowTheirAttribute) {
  FillColumn(Table, Ramp(3));
  // The classes 11 to 13 differ from the row numbers 1 to 3, so a mix-up of the two attributes
  // shows in the texts.
  for (int r = 1; r <= 3; ++r) Table.SetRowAttrib(r, 10 + r);
  P.SetDataAttrib(GetParam().Attrib);
  Draw();
  EXPECT_EQ(Texts(), GetParam().Texts);
}

// The Symbols case expects an empty list, because points shown as symbols write no text into the
// chart.
INSTANTIATE_TEST_SUITE_P(Attributes, PlotAttrib,
                         testing::Values(TAttribCase{"RowNumbers", daNumeric, {"1", "2", "3"}},
                                         TAttribCase{
                                             "ClassNumbers", daClassNumbers, {"11", "12", "13"}},
                                         TAttribCase{"Symbols", daSymbols, {}}),
                         RowName<TAttribCase>);

TEST_F(Plot, MarkedCellsGetSymbol25InTheirMarkColourOnTop) {
  Table.Resize(2, 4);
  for (int r = 1; r <= 4; ++r) Table.SetElem(1, r, r);
  Table.SetCellState(1, 2, csMarkA);
  // This mark lies in column 2, which isn't the plotted one. Row 3 must still be flagged on the
  // plot of column 1, but in MarkedDataColors[3] instead of a colour of its own mark.
  Table.SetCellState(2, 3, csMarkB);
  Draw();
  const auto marks = Marks(25);
  ASSERT_EQ(marks.size(), 2u);
  // The tag of a mark carries its row number, which ties the symbol back to the data.
  EXPECT_EQ(marks[0].Tag, 2);
  EXPECT_EQ(marks[0].Color, TColor(MarkedDataColors[0]));
  EXPECT_EQ(marks[1].Tag, 3);
  EXPECT_EQ(marks[1].Color, TColor(MarkedDataColors[3]));
  // Apart from one item, the whole chart consists of marks, so the symbols for marked cells are
  // ordinary tkMarkAt items as well.
  EXPECT_EQ(Chart.NumItems() - 1, int(OfKind(tkMarkAt).size()));
}

TEST_F(Plot, XYRowWithDifferentMarksInItsTwoCellsTakesTheShadowColour) {
  Table.Resize(2, 3);
  for (int r = 1; r <= 3; ++r) {
    Table.SetElem(1, r, r);
    Table.SetElem(2, r, 2 * r);
  }
  Table.SetCellState(1, 2, csMarkA);
  Table.SetCellState(2, 2, csMarkB);
  P.KindOfDisp = kdColCol;
  // In an XY plot, entry 1 is the column on the abscissa and entry 2 the one on the ordinate.
  P.DispIx = {0, 1, 2, 0, 0};
  Draw();
  const auto marks = Marks(25);
  // The row has two marked cells but is one point, so it gets a single symbol. As the two marks
  // disagree, neither colour is used.
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].Color, TColor(MarkedDataColors[3]));
  EXPECT_EQ(marks[0].y, 4);
  EXPECT_TRUE(Buttons.EyeDropX);
  // Column 1 is the first, so the abscissa can only go up; column 2 is the last of the two, so the
  // ordinate can only go down.
  EXPECT_FALSE(Buttons.Abs.Down);
  EXPECT_TRUE(Buttons.Abs.Up);
  EXPECT_TRUE(Buttons.Ord.Down);
  EXPECT_FALSE(Buttons.Ord.Up);
}

TEST_F(Plot, BlurringDrawsEveryPointTwice) {
  FillColumn(Table, {1, 2, 3, 1, 2, 3});
  // The column is made nominal, so its values are levels where many points can fall on one spot.
  Table.SetMScaleType(1, stNominal);
  Draw(true);
  const auto silver = Marks(16);
  const auto points = Marks(26);
  ASSERT_EQ(silver.size(), 6u);
  ASSERT_EQ(points.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(silver[i].Color, 0xC0C0C0u);
    // The shift stays under a quarter of the distance between two levels: a silver mark of level 3
    // lies between 2.75 and 3.25 and can't be taken for a neighbour's.
    EXPECT_LT(std::abs(silver[i].y - points[i].y), 0.25);
    EXPECT_EQ(silver[i].x, points[i].x);
    // The second mark keeps the exact value, so blurring doesn't move the point itself. Rows count
    // from 1, hence i + 1.
    EXPECT_EQ(points[i].y, Table.Elem(1, int(i) + 1));
  }
}

TEST_F(Plot, WithoutClassColoursAllPointsTakeTheDataColour) {
  FillColumn(Table, Ramp(4));
  // Four different classes would give the points class colours if the switch below had no effect.
  for (int r = 1; r <= 4; ++r) Table.SetRowAttrib(r, r);
  P.SetUseClassColors(false);
  P.Colors[1] = 0x123456;
  Draw();
  for (const auto &m : OfKind(tkMarkAt)) EXPECT_EQ(m.Color, 0x123456u);
}

TEST_F(Plot, RowPlotsUseTheColumnsAsObjects) {
  Table.Resize(5, 2);
  // Only row 2 gets values, and the table has more columns than rows, so reading along the wrong
  // direction would change both the number of marks and their heights.
  for (int c = 1; c <= 5; ++c) Table.SetElem(c, 2, 10 * c);
  P.KindOfDisp = kdRowIdx;
  P.DispIx = {0, 2, 0, 0, 0};
  Draw();
  const auto marks = OfKind(tkMarkAt);
  ASSERT_EQ(marks.size(), 5u);
  EXPECT_EQ(marks[4].x, 5);
  EXPECT_EQ(marks[4].y, 50);
  EXPECT_EQ(Chart.ScalePropsX(1)->Caption(), Translator->Translate("column index"));
  // Row 2 is the last of two rows, so the buttons allow a step down but none up.
  EXPECT_TRUE(Buttons.Ord.Down);
  EXPECT_FALSE(Buttons.Ord.Up);
}

// Request lists low x, low y, high x, high y and the margin as a fraction of the width. The last
// four fields are the limits expected on the axes.
struct TZoomCase {
  std::string name;
  bool AutoZoom, LogX;
  TZoomRequest Request;
  double XLo, XHi, YLo, YHi;
};

class ZoomRange : public testing::TestWithParam<TZoomCase> {};

TEST_P(ZoomRange, LayerOneAroundTheExtent) {
  const TZoomCase &c = GetParam();
  TDEridiCore chart;
  chart.SetRange(1, -7, -7, 7, 7);
  // The low end becomes positive before the axis may turn logarithmic, as a logarithmic axis can't
  // start at -7. This also gives the 1 to 7 that the case without zooming must keep.
  chart.ScalePropsX(1)->SetRangeLow(1);
  chart.ScalePropsX(1)->SetLogarithmic(c.LogX);
  TPlotParams p;
  p.AutoZoom = c.AutoZoom;
  SetZoomRange(chart, p, c.Request);
  EXPECT_NEAR(chart.ScalePropsX(1)->RangeLow(), c.XLo, 1e-12);
  EXPECT_NEAR(chart.ScalePropsX(1)->RangeHigh(), c.XHi, 1e-12);
  EXPECT_NEAR(chart.ScalePropsY(1)->RangeLow(), c.YLo, 1e-12);
  EXPECT_NEAR(chart.ScalePropsY(1)->RangeHigh(), c.YHi, 1e-12);
}

// Linear: 5 % of the widths 10 and 20 adds 0.5 and 1 at each end. With zero width the margin is 5
// % of 1, so 3 becomes 2.95 to 3.05. On a logarithmic axis each end is scaled instead, 2 * 0.95 =
// 1.9 and 100 * 1.05 = 105; a linear margin of 4.9 would push the low end below zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomRange,
    testing::Values(
        TZoomCase{"AutoZoomOffKeepsTheRange", false, false, {0, 0, 10, 10, 0.05}, 1, 7, -7, 7},
        TZoomCase{"Linear", true, false, {0, 0, 10, 20, 0.05}, -0.5, 10.5, -1, 21},
        TZoomCase{"ZeroWidthCountsAsOne", true, false, {3, 2, 3, 2, 0.05}, 2.95, 3.05, 1.95, 2.05},
        TZoomCase{"Logarithmic", true, true, {2, 0, 100, 1, 0.05}, 1.9, 105, -0.05, 1.05}),
    RowName<TZoomCase>);

TEST_F(Plot, NormalProbabilityRangeOfHundredValues) {
  TPlotContext ctx = NormalProbabilityPlot(1, 0);
  // The outermost quantile is about 2.576, so t is about 3.076. The margin is 5 % of the width 2 *
  // t, that is 0.1 * t, and the axis ends near 3.383 on either side.
  const double t = nDistriQuantile(0.995) + 0.5;
  EXPECT_NEAR(Chart.ScalePropsY(1)->RangeHigh(), t + 0.1 * t, 1e-9);
  EXPECT_NEAR(Chart.ScalePropsY(1)->RangeLow(), -t - 0.1 * t, 1e-9);
  DrawPlot(ctx, true);
  const QStringList texts = Texts();
  // Exact normal quantiles put r2 next to 1, so both roundings of the last decimal are accepted.
  EXPECT_TRUE(texts.contains(" r2=1.00000") || texts.contains(" r2=0.99999"))
      << texts.join('|').toStdString();
  // The mean of symmetric quantiles: 0 but for the last bits of the sum.
  const QStringList mean = texts.filter(QStringLiteral(" m="));
  // This has to stop the test on failure, because the next line reads the first entry.
  ASSERT_EQ(mean.size(), 1) << texts.join("|").toStdString();
  EXPECT_LT(std::fabs(mean[0].mid(3).toDouble()), 1e-15) << mean[0].toStdString();
  const auto red =
      Items([](const TrcChartItem &it) { return it.ItemKind == tkLine && it.Color == 0xFF; });
  ASSERT_EQ(red.size(), 1u);
  // The plotted values are the quantiles themselves, unscaled, so the fitted line must rise by
  // about 1 per unit.
  const double k = (red[0].y2 - red[0].y) / (red[0].x2 - red[0].x);
  EXPECT_NEAR(k, 1, 0.02);
  EXPECT_EQ(Marks(7).size(), 100u);
  EXPECT_TRUE(texts.contains("99.999 %"));
  EXPECT_TRUE(texts.contains("0.001 %"));
}

// The mean, the deviation and r2 written into the plot keep four significant digits on small
// data.
TEST_F(Plot, NormalProbabilityLabelsOfSmallValues) {
  // The mean is 3e-4 and the deviation about 1e-4, small enough that a fixed number of decimals
  // would cut off digits or print zero.
  TPlotContext ctx = NormalProbabilityPlot(1e-4, 3);
  DrawPlot(ctx, true);
  QStringList labels;
  for (const QString &text : Texts())
    if (text.startsWith(" m=") || text.startsWith(" s=") || text.startsWith(" r2="))
      labels << text.mid(text.indexOf('=') + 1);
  // Checks that the three labels were found, since the two checks below would also pass on an
  // empty list.
  EXPECT_EQ(labels.size(), 3);
  EXPECT_EQ(ShortNumbers(labels), QStringList());
  EXPECT_EQ(ZeroNumbers(labels), QStringList());
}

TEST_F(Plot, HistogramBarsStackedByClassWithUnderAndOverflowLabels) {
  FillColumn(Table, {1, 1, 2, 3});
  Table.SetRowAttrib(1, 4);
  // Rows 1 and 2 hold the same value and so share a bin, but differ in class, which gives the
  // stack its two parts.
  Table.SetRowAttrib(2, 9);
  P.KindOfDisp = kdHisto;
  P.LabelMode = -1;  // as the defaults of the histogram set it
  P.DataRange = hrColumn;
  P.HistBinMode = hbmFixBinNum;
  P.HistNumCh = 2;
  P.ClassifHisto = true;
  P.DispIx = {0, 1, 1, 1, 4};
  Draw();
  const auto bars = OfKind(tk3DBar);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(bars[0].FillColor, ClassColors[4]);
  EXPECT_EQ(bars[1].FillColor, ClassColors[9]);
  // The bar of class 9 begins at 1, where the bar of class 4 ends, and reaches 2, the count of
  // both rows.
  EXPECT_EQ(bars[1].y, 1);
  EXPECT_EQ(bars[1].y2, 2);
  EXPECT_EQ(OfKind(tkLineto).size(), 501u);
  EXPECT_EQ(Title, Translator->Translate("Histogram"));
  EXPECT_EQ(Chart.ScalePropsY(1)->Caption(), "cnt [C-1]");
  // The flags are set by hand and DrawPlot is called directly. Draw would run the calculation
  // first, which works on Histo again.
  Histo.HistoUFL = Histo.HistoOFL = true;
  TPlotContext ctx{Chart, P, Table, Histo, false, {}, {}};
  DrawPlot(ctx, false);
  EXPECT_EQ(Chart.TextLabel(1).Caption(), "UFL");
  EXPECT_EQ(Chart.TextLabel(2).Caption(), "OFL");
  EXPECT_EQ(Chart.TextLabel(2).AttachToData(), tlamBoth);
}

struct TNoDataCase {
  std::string name;
  TKindOfDisp Kind;
  TDataRange Range;
  QString Message;
};

class NoData : public Plot, public testing::WithParamInterface<TNoDataCase> {};

TEST_P(NoData, MessageInTextLabelOne) {
  const TNoDataCase &c = GetParam();
  Table.Resize(2, 3);
  // Resizing alone isn't relied on for empty cells; each one is set to csEmpty.
  for (int col = 1; col <= 2; ++col)
    for (int r = 1; r <= 3; ++r) Table.SetCellState(col, r, csEmpty);
  P.KindOfDisp = c.Kind;
  P.DataRange = c.Range;
  P.DispIx = {0, 1, 1, 1, 3};
  // The marked range covers both columns, columns 1 to 2 and rows 1 to 3, while the other cases
  // look at column 1 alone.
  if (c.Range == hrMarkedData) P.DispIx = {0, 1, 1, 2, 3};
  Draw();
  EXPECT_TRUE(Chart.TextLabel(1).Visible());
  EXPECT_EQ(Chart.TextLabel(1).Caption(), Translator->Translate(c.Message));
  EXPECT_EQ(Chart.TextLabel(1).FontColor(), 0x000080u);
}

// In the Pareto case the cells are empty too, yet the message is about the scale: the column isn't
// nominal, and that outranks the lack of data.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoData,
    testing::Values(TNoDataCase{"Histogram", kdHisto, hrColumn, "MSG_PLOT_NODATA"},
                    TNoDataCase{"HistogramMarked", kdHisto, hrMarkedData, "MSG_PLOT_NOMARKEDDATA"},
                    TNoDataCase{"CumulativeFrequency", kdCumuFq, hrColumn, "MSG_PLOT_NODATA"},
                    TNoDataCase{"NormalProbability", kdNProbPlt, hrColumn, "MSG_PLOT_NODATA"},
                    TNoDataCase{"ParetoOfIntervalColumn", kdPareto, hrColumn,
                                "MSG_PLOT_NONOMINALDATA"}),
    RowName<TNoDataCase>);

TEST_F(Plot, ParetoBarsWithIdentifiersAndACumulativeLineEndingAt100) {
  // Level 0 occurs 3 times, levels 1 and 2 occur 7 times each, 17 values in total.
  FillColumn(Table, {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2});
  Table.SetMScaleType(1, stNominal);
  Table.SetNominalID(1, 0, "red");
  Table.SetNominalID(1, 1, "green");
  Table.SetNominalID(1, 2, "blue");
  P.KindOfDisp = kdPareto;
  P.DataRange = hrColumn;
  P.DispIx = {0, 1, 1, 1, Table.NrOfRows()};
  Draw();
  const auto bars = OfKind(tk3DBar);
  ASSERT_EQ(bars.size(), 3u);
  // The bars are sorted by falling count, not by level, so level 0 with its 3 values comes last,
  // and so does its identifier "red".
  EXPECT_EQ(bars[0].y2, 7);
  EXPECT_EQ(bars[2].y2, 3);
  EXPECT_EQ(Texts().last(), "red");
  const auto cumulative = OfKind(tkLineto);
  ASSERT_EQ(cumulative.size(), 3u);
  // The line adds up the shares of the sorted bars: 7/17 is 41.2 %, 14/17 is 82.4 %, then 100 %.
  // It belongs to layer 2, because percentages need a scale of their own beside the counts.
  EXPECT_NEAR(cumulative.back().y, 100, 1e-9);
  EXPECT_EQ(cumulative.back().Layer, 2);
  EXPECT_TRUE(Chart.ScalePropsY(2)->Visible());
  EXPECT_EQ(Chart.MarginRight(), 40);
}

TEST_F(Plot, CumulativeFrequencyThroughTheSortedValuesOrTheFineBins) {
  FillColumn(Table, {3, 1, 2});
  P.KindOfDisp = kdCumuFq;
  P.LabelMode = -1;
  P.DataRange = hrColumn;
  P.DispIx = {0, 1, 1, 1, 3};
  Draw();
  auto lines = OfKind(tkLineto);
  ASSERT_EQ(lines.size(), 3u);
  // The first step is at the smallest value, not at the 3 of row 1, so the values were sorted. The
  // third one reaches the full share of 1.
  EXPECT_EQ(lines[0].x, 1);
  EXPECT_DOUBLE_EQ(lines[2].y, 1);
  EXPECT_EQ(Chart.ScalePropsY(1)->Caption(), "p [C-1]");
  FillColumn(Table, Ramp(1002));
  // The last row has to follow the new column length, or the plot would still cover three rows.
  P.DispIx = {0, 1, 1, 1, 1002};
  Draw();
  lines = OfKind(tkLineto);
  ASSERT_EQ(lines.size(), 1002u);
  EXPECT_NEAR(lines.back().y, 1, 1e-12);
}

TEST_F(Plot, SnappingAppendsThePlaceholder) {
  FillColumn(Table, Ramp(3));
  P.FSnapObj = true;
  Draw();
  // The placeholder must be the very last item, after the points of the plot.
  const TrcChartItem last = Chart.GetChartItem(Chart.NumItems() - 1);
  EXPECT_EQ(last.ItemKind, tkMoveTo);
  EXPECT_EQ(last.Color, P.Colors[4]);
}

TEST_F(Plot, AColumnTheDataSetLacksDrawsNoPoints) {
  FillColumn(Table, Ramp(3));
  // The table has one column, so column 4 is beyond its end. In the XY plot below the ordinate
  // index is 0, which is no column either, as they count from 1.
  P.DispIx = {0, 4, 0, 0, 0};
  Draw();
  EXPECT_EQ(OfKind(tkMarkAt).size(), 0u);
  P.KindOfDisp = kdColCol;
  P.DispIx = {0, 1, 0, 0, 0};
  Draw();
  EXPECT_EQ(OfKind(tkMarkAt).size(), 0u);
}

TEST_F(Plot, KindAboveSevenDrawsNothing) {
  FillColumn(Table, Ramp(3));
  // The cast makes a kind that has no display. Neither items nor a title may come out of it, even
  // though the table holds valid data.
  P.KindOfDisp = TKindOfDisp(8);
  Draw();
  EXPECT_EQ(Chart.NumItems(), 0);
  EXPECT_TRUE(Title.isEmpty());
}

struct TDefaultsCase {
  std::string name;
  TKindOfDisp Kind;
  TDataRange Range;
  QString Title;
  int XDec, YDec;
  bool Ord, Abs, Compute;
};

class Defaults : public testing::TestWithParam<TDefaultsCase> {};

TEST_P(Defaults, ByKindOfDisplay) {
  const TDefaultsCase &c = GetParam();
  TDataTable t;
  // Three columns and five rows: the different sizes tell a limit taken from the columns from one
  // taken from the rows.
  t.Resize(3, 5);
  TPlotParams p;
  p.KindOfDisp = c.Kind;
  p.DataRange = c.Range;
  p.DispIx = {0, 2, 4, 0, 0};
  const TPlotDefaults d = PlotDefaultsOf(p, t, false);
  EXPECT_EQ(d.Title, Translator->Translate(c.Title));
  EXPECT_EQ(d.XDecimals, c.XDec);
  EXPECT_EQ(d.YDecimals, c.YDec);
  EXPECT_EQ(d.OrdEnabled, c.Ord);
  EXPECT_EQ(d.AbsEnabled, c.Abs);
  EXPECT_EQ(d.Compute, c.Compute);
  // The block is checked only for the histogram of a row: row 4 comes from entry 2 of DispIx, and
  // the block reaches to the last column, 3.
  if (c.Range == hrRow && d.HistoLike) {
    EXPECT_EQ(d.Block.LowY, 4);
    EXPECT_EQ(d.Block.HighX, 3);
  }
}

// Axes that show an index or a count get 0 decimals. Compute is set for the histogram, cumulative
// and normal probability displays, but not for the Pareto chart or the plots of points.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Defaults,
    testing::Values(
        TDefaultsCase{"ColIdx", kdColIdx, hrColumn, "Col/Idx Plot", 0, -2, true, false, false},
        TDefaultsCase{"RowIdx", kdRowIdx, hrColumn, "Row/Idx Plot", 0, -2, true, false, false},
        TDefaultsCase{"ColCol", kdColCol, hrColumn, "Col/Col Plot", -2, -2, true, true, false},
        TDefaultsCase{"RowRow", kdRowRow, hrColumn, "Row/Row Plot", -2, -2, true, true, false},
        TDefaultsCase{"Histo", kdHisto, hrColumn, "Histogram", -2, 0, false, true, true},
        TDefaultsCase{"HistoRow", kdHisto, hrRow, "Histogram", -2, 0, false, true, true},
        TDefaultsCase{"CumuAll", kdCumuFq, hrAll, "Cumulative Frequency", -2, -2, false, false,
                      true},
        TDefaultsCase{"NProbMarked", kdNProbPlt, hrMarkedData, "Normal Probability Plot", -2, -2,
                      false, false, true},
        TDefaultsCase{"ParetoMarked", kdPareto, hrMarkedData, "Pareto Chart", -2, 0, false, false,
                      false}),
    RowName<TDefaultsCase>);

struct TMarkCase {
  std::string name;
  TKindOfDisp Kind;
  TDataRange Range;
  bool Mark;
  int Unmark;  // -1 unchanged
  int Down;    // -1 unchanged
};

class MarkButtons : public testing::TestWithParam<TMarkCase> {};

TEST_P(MarkButtons, ByKind) {
  const TMarkCase &c = GetParam();
  TPlotParams p;
  p.KindOfDisp = c.Kind;
  p.DataRange = c.Range;
  const TMarkButtonStates s = AllowedMarkButtons(p);
  EXPECT_EQ(s.MarkEnabled, c.Mark);
  // Folds the optional into one number, so that unset, false and true compare as -1, 0 and 1.
  EXPECT_EQ(s.UnmarkEnabled ? int(*s.UnmarkEnabled) : -1, c.Unmark);
  EXPECT_EQ(s.MarkDown ? int(*s.MarkDown) : -1, c.Down);
}

// The normal probability plot allows marking over a column but not over the marked data, so its
// button depends on the range as well as on the kind.
INSTANTIATE_TEST_SUITE_P(Kinds, MarkButtons,
                         testing::Values(TMarkCase{"ColCol", kdColCol, hrColumn, true, -1, -1},
                                         TMarkCase{"Histo", kdHisto, hrColumn, true, 1, -1},
                                         TMarkCase{"Cumu", kdCumuFq, hrColumn, false, 0, -1},
                                         TMarkCase{"Pareto", kdPareto, hrColumn, false, 0, -1},
                                         TMarkCase{"NProb", kdNProbPlt, hrColumn, true, -1, 1},
                                         TMarkCase{"NProbMarked", kdNProbPlt, hrMarkedData, false,
                                                   -1, 0}),
                         RowName<TMarkCase>);

TEST(PlotCaption, PrefixedOnceWithThePlotNumber) {
  EXPECT_EQ(PlotWindowCaption(3, "Histogram"), "Plot 3: Histogram");
  // An existing prefix is found whatever its case and keeps its own number, 5, though 3 is passed.
  // "Plotting" begins with the same letters but has no number after them, so it gets the prefix.
  EXPECT_EQ(PlotWindowCaption(3, "PLOT 5: Histogram"), "PLOT 5: Histogram");
  EXPECT_EQ(PlotWindowCaption(3, "Plotting"), "Plot 3: Plotting");
}

struct TRefreshCase {
  std::string name;
  int Bits;
  bool CumuMarked;
  std::vector<std::pair<bool, bool>> Steps;  // defaults, fitted
};

class Refreshes : public testing::TestWithParam<TRefreshCase> {};

TEST_P(Refreshes, OnePerBitGroup) {
  const TRefreshCase &c = GetParam();
  std::vector<std::pair<bool, bool>> got;
  // The refreshes are gathered in the order returned, so the comparison also fixes which one comes
  // first.
  for (const TPlotRefresh &r : PlotRefreshesOf(c.Bits, c.CumuMarked))
    got.push_back({r.Defaults, r.Zoom11});
  EXPECT_EQ(got, c.Steps);
}

// Values and marks together give two refreshes, the full one first. Headings and variables share a
// group and give one. Marks alone refit the axes when the cumulative display shows marked data,
// since its data then change with the marks.
INSTANTIATE_TEST_SUITE_P(
    Bits, Refreshes,
    testing::Values(
        TRefreshCase{"Everything", bcEverything, false, {{true, true}}},
        TRefreshCase{"ValuesAndMarks", bcValues | bcMarks, false, {{true, true}, {false, false}}},
        TRefreshCase{"Preferences", bcPreferences, false, {{false, false}}},
        TRefreshCase{"HeadingsAndVariables", bcHeadings | bcMLRVariables, false, {{false, false}}},
        TRefreshCase{"MarksOfMarkedCumulative", bcMarks, true, {{false, true}}},
        TRefreshCase{"EmptyStatesOnly", bcEmptyStates, false, {}}),
    RowName<TRefreshCase>);

}  // namespace
