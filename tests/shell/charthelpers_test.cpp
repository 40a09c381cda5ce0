// The chart helpers of the analysis windows on a chart core without a screen: zooming all layers,
// the mouse action of the scales, marking modes, encircled rows and the drawing of data points.
#include "shell/charthelpers.h"
#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shellfixture.h"

#include <gtest/gtest.h>

namespace {

// Zoom is a plain function pointer, so a lambda can stand in a row only if it captures nothing, as
// in InThenOut.
struct ZoomRow {
  std::string name;
  void (*Zoom)(TDEridiCore &);
  double Lo, Hi;        // the x range before; y runs from 2 * Lo to 2 * Hi
  double NewLo, NewHi;  // the x range after
};

class ZoomAllLayers : public testing::TestWithParam<ZoomRow> {};

TEST_P(ZoomAllLayers, BothAxesOfEveryLayer) {
  const ZoomRow &r = GetParam();
  TDEridiCore chart;
  // Layer 0 addresses all layers at once, which the loop below confirms. The y range is twice the
  // x range, so a zoom that mixed up the axes or reused one axis's width for the other would show.
  chart.SetRange(0, r.Lo, 2 * r.Lo, r.Hi, 2 * r.Hi);
  r.Zoom(chart);
  for (int L = 1; L <= NrOfLayers; ++L) {
    SCOPED_TRACE(L);
    EXPECT_NEAR(chart.ScalePropsX(L)->RangeLow(), r.NewLo, 1e-12);
    EXPECT_NEAR(chart.ScalePropsX(L)->RangeHigh(), r.NewHi, 1e-12);
    EXPECT_NEAR(chart.ScalePropsY(L)->RangeLow(), 2 * r.NewLo, 1e-12);
    EXPECT_NEAR(chart.ScalePropsY(L)->RangeHigh(), 2 * r.NewHi, 1e-12);
  }
  // Painting must be enabled again after the zoom, or the chart would stay frozen on its old
  // picture.
  EXPECT_FALSE(chart.SuppressPaint());
}

// Each zoom moves both ends by 15 % of the current width. Out of 0..10 gives -1.5..11.5; out of
// -4..-2 moves by 0.3 to -4.3..-1.7. In gives 1.5..8.5, and zooming out from there adds 1.05 on
// each side, which ends at 0.45..9.55 and not at the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomAllLayers,
    testing::Values(ZoomRow{"Out", ZoomOutChart, 0, 10, -1.5, 11.5},
                    ZoomRow{"In", ZoomInChart, 0, 10, 1.5, 8.5},
                    ZoomRow{"OutOfNegativeRange", ZoomOutChart, -4, -2, -4.3, -1.7},
                    // 0.7 times 1.3: in and out again leaves 91 % of the width.
                    ZoomRow{"InThenOut",
                            [](TDEridiCore &c) {
                              ZoomInChart(c);
                              ZoomOutChart(c);
                            },
                            0, 10, 0.45, 9.55}),
    RowName<ZoomRow>);

TEST(ZoomHistory, OneStepBackUndoesAZoom) {
  TDEridiCore chart;
  chart.SetRange(0, 0, 0, 10, 10);
  ZoomOutChart(chart);
  // One step must bring back both axes of all layers together; a history entry per layer or axis
  // would leave some of them zoomed. The two layers looked at stand for the rest.
  chart.ZoomHistory(-1);
  for (const int L : {1, 16}) {
    EXPECT_DOUBLE_EQ(chart.ScalePropsX(L)->RangeLow(), 0);
    EXPECT_DOUBLE_EQ(chart.ScalePropsY(L)->RangeHigh(), 10);
  }
}

TEST(ChartMouseAction, SetsTheChosenScalesOfAllLayers) {
  TDEridiCore chart;
  // The scale argument is a set of bits: X and Y can be set apart or together, and 0 selects
  // neither, so the last call leaves maNone in place.
  SetChartMouseAction(chart, caScalesX, maPan);
  SetChartMouseAction(chart, caScalesY, maZoom);
  for (int L = 1; L <= NrOfLayers; ++L) {
    EXPECT_EQ(chart.ScalePropsX(L)->MouseAction(), maPan);
    EXPECT_EQ(chart.ScalePropsY(L)->MouseAction(), maZoom);
  }
  SetChartMouseAction(chart, caScalesX | caScalesY, maNone);
  EXPECT_EQ(chart.ScalePropsX(7)->MouseAction(), maNone);
  EXPECT_EQ(chart.ScalePropsY(7)->MouseAction(), maNone);
  SetChartMouseAction(chart, 0, maPan);
  EXPECT_EQ(chart.ScalePropsX(7)->MouseAction(), maNone);
}

// Modes outside 0 to 3 give no bit at all, so toggling with such a result leaves the cells as they
// are.
TEST(MarkMode, ModesZeroAndTwoMarkAOneAndThreeMarkB) {
  const std::pair<int, uint8_t> cases[] = {{0, 0x40}, {1, 0x80}, {2, 0x40},
                                           {3, 0x80}, {4, 0},    {-1, 0}};
  for (const auto &[mode, bit] : cases) EXPECT_EQ(MarkModeToCellState(mode), bit) << mode;
}

// The link from a point to its row is the data tag set before the point is drawn, not its position
// in the chart.
class EncircledRows : public testing::Test {
 protected:
  void SetUp() override {
    Table.Resize(3, 5);
    // A bit that is no mark, there to show that toggling leaves other state bits alone.
    Table.SetCellState(2, 3, csEmpty);
    // Connected after the table has been set up, so that the preparation cannot add to the count.
    QObject::connect(&Table, &TDataTable::Changed, [this] { ++Announcements; });
    // Rows 1..5 at x = row, y = 0; a second point of row 2 and points tagged outside the table.
    for (int row = 1; row <= 5; ++row) {
      Chart.SetDataTag(row);
      Chart.MarkAt(double(row), 0.0, 1);
    }
    // All four lie inside the loop. Tag 2 gives row 2 a second point; 0, 99 and -1 name no row of
    // the five and must be passed over.
    for (const int tag : {2, 0, 99, -1}) {
      Chart.SetDataTag(tag);
      Chart.MarkAt(2.5, 0.5, 1);
    }
  }
  std::vector<uint8_t> StatesOfRow(int row) const {
    std::vector<uint8_t> s;
    for (int c = 1; c <= Table.NrOfColumns(); ++c) s.push_back(Table.CellState(c, row));
    return s;
  }
  // Around x = 1.5..3.5, so rows 2 and 3 and the extra points.
  const TPDblArray Loop{{1.5, -1}, {3.5, -1}, {3.5, 1}, {1.5, 1}};
  TDataTable Table;
  TDEridiCore Chart;
  int Announcements = 0;
};

TEST_F(EncircledRows, FlipsTheBitInEveryColumnOfEachRowFound) {
  // Mode 1 stands for bit 0x80. However many rows and cells change, the table announces it once.
  ToggleMarksOfEncircledData(Chart, Loop, MarkModeToCellState(1), Table);
  EXPECT_EQ(Announcements, 1);
  EXPECT_EQ(StatesOfRow(1), std::vector<uint8_t>({0, 0, 0}));
  // Row 2 is encircled twice (two points): flipped back.
  EXPECT_EQ(StatesOfRow(2), std::vector<uint8_t>({0, 0, 0}));
  // Column 2 keeps its csEmpty bit beside the new mark.
  EXPECT_EQ(StatesOfRow(3), std::vector<uint8_t>({0x80, 0x80 | csEmpty, 0x80}));
  EXPECT_EQ(StatesOfRow(4), std::vector<uint8_t>({0, 0, 0}));
}

TEST_F(EncircledRows, EncirclingTwiceRestoresTheMarks) {
  // Column 1 starts with the mark and the others without it, so the first pass clears one cell and
  // sets its neighbours; the second pass must undo both directions.
  Table.SetCellState(1, 3, csMarkA);
  const QString before = Table.CRCofCellStates();
  ToggleMarksOfEncircledData(Chart, Loop, csMarkA, Table);
  EXPECT_EQ(Table.CellState(1, 3), 0);
  EXPECT_EQ(Table.CellState(3, 3), csMarkA);
  ToggleMarksOfEncircledData(Chart, Loop, csMarkA, Table);
  EXPECT_EQ(Table.CRCofCellStates(), before);
}

TEST_F(EncircledRows, AModeWithoutBitOrAnEmptyLoopChangesNothing) {
  const QString before = Table.CRCofCellStates();
  Announcements = 0;
  // Mode 4 yields no bit; the triangle in the next call holds no point. Neither may alter a cell
  // or announce a change.
  ToggleMarksOfEncircledData(Chart, Loop, MarkModeToCellState(4), Table);
  ToggleMarksOfEncircledData(Chart, {{10, 10}, {11, 10}, {11, 11}}, csMarkA, Table);
  EXPECT_EQ(Table.CRCofCellStates(), before);
  EXPECT_EQ(Announcements, 0);
}

class DataPoint : public testing::Test {
 protected:
  void SetUp() override {
    ResetClassColors();
    InitClassSymbols();
    // Four different values, so each case can be told apart: mark A, mark B, both marks, no mark,
    // in this order.
    MarkedDataColors = {0x11, 0x22, 0x33, 0x44};
  }
  // The colours are global and would otherwise carry over into later tests.
  void TearDown() override { MarkedDataColors = DefaultMarkedDataColors; }
  TrcChartItem Plot(const TDataPointStyle &style, uint8_t marks, int cls) {
    // Set to the opposite of what is expected, so that tbClear on a text item can only come from
    // PlotDataPoint itself.
    Chart.SetTextBkStyle(tbSolid);
    PlotDataPoint(Chart, style, 42, 1.5, -2.5, marks, cls);
    EXPECT_EQ(Chart.NumItems(), 1);
    const TrcChartItem it = Chart.GetChartItem(0);
    EXPECT_EQ(it.Tag, 42);
    EXPECT_EQ(it.x, 1.5);
    EXPECT_EQ(it.y, -2.5);
    return it;
  }
  TDEridiCore Chart;
};

// Symbol is compared for markers and Text for labels; the field that does not apply to a row is
// ignored.
struct PointRow {
  std::string name;
  TDataPointStyle Style;
  uint8_t Marks;
  int Class;
  TrcItem Kind;
  TColor Color;
  int Symbol;    // of a marker
  QString Text;  // of a text
};

class PointStyles : public DataPoint, public testing::WithParamInterface<PointRow> {};

TEST_P(PointStyles, KindColourAndLabel) {
  const PointRow &r = GetParam();
  const TrcChartItem it = Plot(r.Style, r.Marks, r.Class);
  EXPECT_EQ(it.ItemKind, r.Kind);
  EXPECT_EQ(it.Color, r.Color);
  if (r.Kind == tkMarkAt) {
    EXPECT_EQ(it.Param3, r.Symbol);
  } else {
    EXPECT_EQ(it.Text.ToString(), r.Text);
    EXPECT_EQ(it.Param1, 8);
    EXPECT_EQ(it.Param2, tbClear);
  }
}

constexpr TColor Blue = 0xFF0000;

// The style fields are: show marks, colour by class, label mode, symbol, colour. Class 200 lies
// beyond the colour table and falls back to the colour of class 0. In the MarkB row the csEmpty
// bit is ignored when the colour is chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointStyles,
    testing::Values(
        PointRow{"Symbol", {false, false, plSymbol, 7, Blue}, 0, 3, tkMarkAt, Blue, 7, {}},
        PointRow{"RowNumber", {false, false, plRowNumber, 7, Blue}, 0, 3, tkText, Blue, 0, "42"},
        PointRow{"ClassNumber", {false, false, plClassNumber, 7, Blue}, 0, 3, tkText, Blue, 0, "3"},
        PointRow{"ClassSymbol",
                 {false, false, plClassSymbol, 7, Blue},
                 0,
                 20,
                 tkMarkAt,
                 Blue,
                 DefaultClassSymbols[20],
                 {}},
        PointRow{"ClassColour",
                 {false, true, plSymbol, 7, Blue},
                 0,
                 5,
                 tkMarkAt,
                 DefaultClassColors[5],
                 7,
                 {}},
        PointRow{"ClassOutsideTheTable",
                 {false, true, plSymbol, 7, Blue},
                 0,
                 200,
                 tkMarkAt,
                 DefaultClassColors[0],
                 7,
                 {}},
        PointRow{"UnknownLabelModeDrawsTheSymbol",
                 {false, false, TPointLabelMode(9), 7, Blue},
                 0,
                 3,
                 tkMarkAt,
                 Blue,
                 7,
                 {}},
        // With marks shown, label mode, symbol and colours by class are ignored.
        PointRow{"NoMark", {true, true, plRowNumber, 7, Blue}, 0, 3, tkMarkAt, 0x44, 25, {}},
        PointRow{"MarkA", {true, false, plClassSymbol, 7, Blue}, 0x40, 3, tkMarkAt, 0x11, 25, {}},
        PointRow{
            "MarkB", {true, false, plSymbol, 7, Blue}, 0x80 | csEmpty, 3, tkMarkAt, 0x22, 25, {}},
        PointRow{"BothMarks", {true, false, plSymbol, 7, Blue}, 0xC0, 3, tkMarkAt, 0x33, 25, {}}),
    RowName<PointRow>);

TEST(ClassLines, ResetClearsAllFlags) {
  // All flags are raised first, as they might already be false and the reset would then prove
  // nothing.
  ClassLineFlags.fill(true);
  ResetClassLineFlags();
  for (const bool f : ClassLineFlags) EXPECT_FALSE(f);
}

}  // namespace
