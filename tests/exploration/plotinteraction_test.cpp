// The rules of the plot window's interaction without the window: marking by polygon per kind of
// display, switching and eye-drop, snapping, nominal tick labels, drop zones, double-click
// regions, the set-up dialog's rounding and range checks, and the symbol grid.
#include "exploration/plotinteraction.h"
#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "exploration/plotmarking.h"
#include "exploration/plotsetuplogic.h"
#include "exploration/symbolgrid.h"
#include "explorationfixture.h"

#include <gtest/gtest.h>

namespace {

// Marking writes bits into the cell states of T, so the tests check both the count returned and
// the bits left in the table. The table has 14 columns and 178 rows.
class PlotMarking : public ExplorationWorld {
 protected:
  void SetUp() override {
    ExplorationWorld::SetUp();
    // A fatal failure in SetUp keeps googletest from running the test body, so no test works on a
    // table that failed to load.
    ASSERT_TRUE(LoadWine(T));
    SetNewWindowParams(P);
  }
  // Counts over the whole table, so a mark set outside the plotted column is noticed too. A cell
  // counts once, even if Bit combines two marks and it has both.
  int Marked(uint8_t Bit) const {
    int n = 0;
    for (int c = 1; c <= T.NrOfColumns(); ++c)
      for (int r = 1; r <= T.NrOfRows(); ++r) n += (T.CellState(c, r) & Bit) != 0;
    return n;
  }
  // Returns the number of cells the polygon changed, using the current P; a test can therefore
  // switch the display between two calls.
  int Mark(const TPDblArray &Polygon, uint8_t Bit) {
    return MarkDataInPolygon(T, P, Chart, Polygon, Bit);
  }
  TDataTable T;
  TPlotParams P;
  TDEridiCore Chart;
};

TEST_F(PlotMarking, SameColourTwiceUnmarksAndRedThenBlueSetsBoth) {
  P.KindOfDisp = kdColIdx;
  P.DispIx = {0, 1, 0, 0, 0};
  // On an index plot x is the row number, so 0.5 to 10.5 takes in rows 1 to 10, and 0 to 100 holds
  // the values of the column.
  const TPDblArray box = RectanglePolygon(0.5, 0, 10.5, 100);
  EXPECT_EQ(Mark(box, csMarkA), 10);
  EXPECT_EQ(Marked(csMarkA), 10);
  EXPECT_NE(T.CellState(1, 10) & csMarkA, 0);
  EXPECT_EQ(T.CellState(2, 10) & csMarkA, 0);
  // Marking toggles: the same colour over the same ten cells takes the marks away again.
  Mark(box, csMarkA);
  EXPECT_EQ(Marked(csMarkA), 0);
  Mark(box, csMarkA);
  // Each colour has its own bit, so the second one is added and the first remains.
  Mark(box, csMarkB);
  EXPECT_EQ(T.CellState(1, 5) & (csMarkA | csMarkB), csMarkA | csMarkB);
}

TEST_F(PlotMarking, ColumnAgainstItselfTogglesEachCellOnce) {
  P.KindOfDisp = kdColCol;
  // With one column on both axes, each point names the same cell twice. Toggling it twice would
  // undo the mark, so the count must be 178 and the marks must remain.
  P.DispIx = {0, 1, 1, 0, 0};
  EXPECT_EQ(Mark(RectanglePolygon(0, 0, 100, 100), csMarkA), 178);
  EXPECT_EQ(Marked(csMarkA), 178);
}

TEST_F(PlotMarking, XYPlotMarksBothColumnsOfEachInsidePoint) {
  P.KindOfDisp = kdColCol;
  P.DispIx = {0, 1, 2, 0, 0};
  // Each of the 178 points stands for a cell in both columns, which makes 356 changed cells.
  EXPECT_EQ(Mark(RectanglePolygon(0, 0, 100, 100), csMarkB), 2 * 178);
  EXPECT_NE(T.CellState(2, 1) & csMarkB, 0);
}

TEST_F(PlotMarking, HistogramLassoCountsOnlyItsXExtent) {
  P.KindOfDisp = kdHisto;
  P.DispIx = {0, 1, 1, 1, 178};
  int expected = 0;
  // Both limits count as inside, matching the lasso's x extent from 12 to 13.
  for (int r = 1; r <= 178; ++r) expected += T.Elem(1, r) >= 12 && T.Elem(1, r) <= 13;
  ASSERT_GT(expected, 0);
  // A flat lasso far above the bars.
  const TPDblArray lasso = {{12, 50}, {12.5, 51}, {13, 50}};
  EXPECT_EQ(Mark(lasso, csMarkA), expected);
}

TEST_F(PlotMarking, NormalProbabilityPlotUsesTheBoundingBox) {
  P.KindOfDisp = kdNProbPlt;
  P.DataRange = hrColumn;
  P.DispIx = {0, 1, 1, 1, 178};
  for (int r : {3, 4}) {
    // The tag is set before the mark is drawn, so that the mark carries its row number. Marking in
    // this display needs that to get from a drawn point back to a cell.
    Chart.SetDataTag(r);
    Chart.MarkAt(T.Elem(1, r), 0.0, 7);
  }
  // A triangle whose inside holds neither point, whose bounding box holds both.
  const double lo = std::min(T.Elem(1, 3), T.Elem(1, 4)) - 0.01;
  const double hi = std::max(T.Elem(1, 3), T.Elem(1, 4)) + 0.01;
  const TPDblArray lasso = {{lo, 1}, {hi, 1}, {hi, -1}};
  // The bounding box runs from lo to hi and from -1 to 1, so both points at height 0 lie within
  // it.
  EXPECT_EQ(Mark(lasso, csMarkA), 2);
  EXPECT_NE(T.CellState(1, 3) & csMarkA, 0);
  // Over the marked data the same lasso changes nothing, in line with the mark button being
  // disabled there.
  P.DataRange = hrMarkedData;
  EXPECT_EQ(Mark(lasso, csMarkA), 0);
}

TEST_F(PlotMarking, RowDisplaysMarkTheCellsOfTheirRows) {
  P.KindOfDisp = kdRowIdx;
  P.DispIx = {0, 5, 0, 0, 0};
  // In a row plot x is the column number: 0.5 to 3.5 covers columns 1 to 3 of row 5, and the huge
  // y limits let their values play no part.
  EXPECT_EQ(Mark(RectanglePolygon(0.5, -1e6, 3.5, 1e6), csMarkA), 3);
  EXPECT_NE(T.CellState(3, 5) & csMarkA, 0);
  P.KindOfDisp = kdRowRow;
  P.DispIx = {0, 6, 7, 0, 0};
  // Rows 6 and 7 give one point for each of the 14 columns, with two cells per point, 28 in total.
  EXPECT_EQ(Mark(RectanglePolygon(-1e6, -1e6, 1e6, 1e6), csMarkB), 2 * 14);
  EXPECT_NE(T.CellState(14, 7) & csMarkB, 0);
}

TEST_F(PlotMarking, CumulativeFrequencyOfTheWholeMatrixByValue) {
  P.KindOfDisp = kdCumuFq;
  P.DispIx = {0, 1, 1, 14, 178};
  int expected = 0;
  // Here a cell is chosen by its value alone, in whichever column it lies, so the expected count
  // runs over the full matrix.
  for (int c = 1; c <= 14; ++c)
    for (int r = 1; r <= 178; ++r) expected += T.Elem(c, r) >= 2 && T.Elem(c, r) <= 3;
  EXPECT_EQ(Mark(RectanglePolygon(2, 0, 3, 1), csMarkA), expected);
}

TEST_F(PlotMarking, EmptyRectangleAndNoBitChangeNothing) {
  P.KindOfDisp = kdColIdx;
  P.DispIx = {0, 1, 0, 0, 0};
  // The rectangle covers rows 1 to 50 but lies far above their values. The next one does enclose
  // points, but carries no mark bit.
  EXPECT_EQ(Mark(RectanglePolygon(1, 500, 50, 600), csMarkA), 0);
  EXPECT_EQ(Mark(RectanglePolygon(0, 0, 200, 200), 0), 0);
  EXPECT_EQ(Marked(csMarkA | csMarkB), 0);
}

// Slot names the entry of DispIx to look at afterwards and Stored its expected value; Bound tells
// whether the index then stands at an end of the table.
struct SwitchCase {
  std::string name;
  TKindOfDisp Kind;
  TDataRange Range;
  int Start;
  bool Up, Abscissa;
  int Slot, Stored;
  bool Bound;
  TIndexRedraw Redraw;
};

class PlotSwitching : public ExplorationWorld, public testing::WithParamInterface<SwitchCase> {};

TEST_P(PlotSwitching, StepsWithinTheMatrix) {
  TDataTable t;
  ASSERT_TRUE(LoadWine(t));
  TPlotParams p;
  SetNewWindowParams(p);
  const SwitchCase &c = GetParam();
  p.KindOfDisp = c.Kind;
  p.DataRange = c.Range;
  // The four entries start equal, so one Start serves displays of columns and of rows alike.
  p.DispIx = {0, c.Start, c.Start, c.Start, c.Start};
  // Starts as true, so a case expecting false passes only if the function really writes it.
  bool bound = true;
  const TIndexChange change = SwitchDisplayedIndex(p, t, c.Up, c.Abscissa, bound);
  EXPECT_EQ(p.DispIx[size_t(c.Slot)], c.Stored);
  EXPECT_EQ(bound, c.Bound);
  EXPECT_EQ(change.Redraw, c.Redraw);
}

// A step up from column 14 stays at 14, while rows run on to 178. Plots of points ask just for a
// redraw, histograms for new processing, because their counts change with the column. Over all or
// marked data there is no single index to step, so nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotSwitching,
    testing::Values(
        SwitchCase{"DownFrom2Stores1", kdColIdx, hrColumn, 2, false, false, 1, 1, true, irDisplay},
        SwitchCase{"UpInTheMiddle", kdColIdx, hrColumn, 5, true, true, 1, 6, false, irDisplay},
        SwitchCase{"UpAtLastColumn", kdColIdx, hrColumn, 14, true, false, 1, 14, true, irDisplay},
        SwitchCase{"RowsCountRows", kdRowIdx, hrColumn, 177, true, false, 1, 178, true, irDisplay},
        SwitchCase{"OrdinateOfXY", kdColCol, hrColumn, 3, true, false, 2, 4, false, irDisplay},
        SwitchCase{"HistogramColumn", kdHisto, hrColumn, 3, true, true, 1, 4, false, irProcess},
        SwitchCase{"HistogramRow", kdHisto, hrRow, 3, false, true, 2, 2, false, irProcess},
        SwitchCase{"HistogramAll", kdHisto, hrAll, 3, true, true, 1, 3, false, irNone},
        SwitchCase{"HistogramMarked", kdHisto, hrMarkedData, 3, true, true, 1, 3, false, irNone},
        SwitchCase{"ParetoRowNothing", kdPareto, hrRow, 3, true, true, 2, 3, false, irNone}),
    RowName<SwitchCase>);

TEST_F(ExplorationWorld, EyeDropClampsAndAsksForTheColumnsRange) {
  TDataTable t;
  ASSERT_TRUE(LoadWine(t));
  TPlotParams p;
  SetNewWindowParams(p);
  p.KindOfDisp = kdColIdx;
  p.LabelMode = 0;
  // Index 99 is beyond the table and ends at the last column, 14; further down, 0 ends at column
  // 1.
  TIndexChange c = SetNewParamsFromEyeDrop(p, t, false, 99);
  EXPECT_EQ(p.DispIx[1], 14);
  // Both optionals are dereferenced below, so the test has to stop here if one is unset.
  ASSERT_TRUE(c.OrdCaption && c.Zoom);
  EXPECT_EQ(c.OrdCaption->right(3), " 14");
  double lo = 0, hi = 0;
  ValidExtentOfColumn(t, 14, lo, hi);
  EXPECT_EQ(c.Zoom->YLo, lo);
  EXPECT_EQ(c.Zoom->YHi, hi);
  EXPECT_EQ(c.Zoom->XHi, 178);
  p.LabelMode = -1;
  c = SetNewParamsFromEyeDrop(p, t, false, 0);
  EXPECT_EQ(p.DispIx[1], 1);
  // With LabelMode -1 the caption is the name of the column; with 0 it ended in its number.
  EXPECT_EQ(*c.OrdCaption, "Alcohol");
  p.KindOfDisp = kdColCol;
  p.DispIx = {0, 1, 2, 0, 0};
  c = SetNewParamsFromEyeDrop(p, t, true, 7);
  // A drop on the abscissa replaces entry 1 and leaves the ordinate's column 2 alone.
  EXPECT_EQ(p.DispIx[1], 7);
  EXPECT_EQ(p.DispIx[2], 2);
  p.KindOfDisp = kdHisto;
  p.DataRange = hrAll;
  EXPECT_EQ(DisplayOrientation(p), 0);
  EXPECT_EQ(SetNewParamsFromEyeDrop(p, t, true, 3).Redraw, irNone);
  p.DataRange = hrRow;
  c = SetNewParamsFromEyeDrop(p, t, true, 5);
  EXPECT_EQ(p.DispIx[2], 5);
  // A histogram of a row takes its index from entry 2, and its block spans that row up to the last
  // column, 14.
  EXPECT_EQ(c.Block.LowY, 5);
  EXPECT_EQ(c.Block.HighX, 14);
}

TEST(PlotSnapping, BarsSnapToTheirTopCentre) {
  TrcChartItem bar;
  bar.x = 1, bar.y = 0, bar.x2 = 3, bar.y2 = 7;
  const TPointDouble h = SnapPointOf(kdHisto, bar);
  // The middle between the edges 1 and 3 is 2, and the height is the bar's upper end, 7. For other
  // kinds the item's first point is taken as it stands.
  EXPECT_EQ(h.X, 2);
  EXPECT_EQ(h.Y, 7);
  const TPointDouble p = SnapPointOf(kdColIdx, bar);
  EXPECT_EQ(p.X, 1);
  EXPECT_EQ(p.Y, 0);
}

TEST_F(ExplorationWorld, NominalTicksAreLabelledByTheirLevels) {
  TDataTable t;
  FillColumn(t, {1, 2, 3});
  t.SetMScaleType(1, stNominal);
  t.SetNominalID(1, 2, "two");
  TPlotParams p;
  SetNewWindowParams(p);
  p.KindOfDisp = kdColIdx;
  p.DispIx = {0, 1, 0, 0, 0};
  THistoData h;
  // A tick position may miss its level by a rounding error and still get the name. value_or turns
  // a missing label into "-", so it fails the comparison instead of being dereferenced.
  EXPECT_EQ(NominalTickLabel(p, t, h, sctYL, 2.0000004).value_or("-"), "two");
  // Halfway between two levels there is nothing to name. A level without an identifier, like 3
  // below, shows its number in brackets.
  EXPECT_FALSE(NominalTickLabel(p, t, h, sctYL, 2.5));
  EXPECT_EQ(NominalTickLabel(p, t, h, sctYL, 3).value_or("-"), "(3)");
  EXPECT_FALSE(NominalTickLabel(p, t, h, sctXB, 2));
  p.KindOfDisp = kdHisto;
  // In a histogram the values lie along x, so now the bottom axis has the names; on the index plot
  // it showed row numbers.
  EXPECT_EQ(NominalTickLabel(p, t, h, sctXB, 2).value_or("-"), "two");
  p.KindOfDisp = kdRowIdx;
  EXPECT_FALSE(NominalTickLabel(p, t, h, sctYL, 2));
  t.SetMScaleType(1, stInterval);
  p.KindOfDisp = kdColIdx;
  EXPECT_FALSE(NominalTickLabel(p, t, h, sctYL, 2));
}

struct DropCase {
  std::string name;
  TKindOfDisp Kind;
  int x, y;
  bool Accepted;
  TDropZone Zone;
};

class PlotDrops : public testing::TestWithParam<DropCase> {};

TEST_P(PlotDrops, AcceptedWhereTheKindAllows) {
  // Width 400 and height 300, then the margins left 60, right 16, top 20 and bottom 40. The plot
  // area therefore spans x 60 to 384 and y 20 to 260.
  const TChartFrame f{400, 300, 60, 16, 20, 40};
  const DropCase &c = GetParam();
  EXPECT_EQ(DropAccepted(c.Kind, f, c.x, c.y), c.Accepted);
  // The zone follows from the position alone, so a drop that the kind refuses still reports its
  // zone.
  EXPECT_EQ(DropZoneOf(f, c.x, c.y), c.Zone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotDrops,
    testing::Values(DropCase{"XYLeftMargin", kdColCol, 10, 100, true, dzLeft},
                    DropCase{"XYBottomMargin", kdColCol, 200, 290, true, dzBottom},
                    DropCase{"XYCorner", kdColCol, 10, 290, true, dzCorner},
                    DropCase{"XYPlotArea", kdColCol, 200, 100, false, dzNone},
                    DropCase{"CumuFqLeftRefused", kdCumuFq, 10, 100, false, dzLeft},
                    DropCase{"CumuFqBottom", kdCumuFq, 200, 290, true, dzBottom},
                    DropCase{"ParetoLeft", kdPareto, 10, 100, true, dzLeft},
                    DropCase{"ParetoBottomRefused", kdPareto, 200, 290, false, dzBottom},
                    DropCase{"NProbNowhere", kdNProbPlt, 10, 100, false, dzLeft}),
    RowName<DropCase>);

TEST(PlotDrops, ZonesTakeTheirRanges) {
  // The two rectangles differ in all four sides, so each result shows from which one a side was
  // taken.
  const TRectDouble target{0, 0, 10, 10}, source{-5, 100, 5, 200};
  const TRectDouble y = DroppedRange(dzLeft, target, source);
  EXPECT_EQ(y.Left, 0);
  EXPECT_EQ(y.Top, 100);
  EXPECT_EQ(y.Bottom, 200);
  const TRectDouble x = DroppedRange(dzBottom, target, source);
  EXPECT_EQ(x.Left, -5);
  EXPECT_EQ(x.Top, 0);
  const TRectDouble both = DroppedRange(dzCorner, target, source);
  EXPECT_EQ(both.Right, 5);
  EXPECT_EQ(both.Bottom, 200);
  // Without a zone the target range comes back unchanged.
  EXPECT_EQ(DroppedRange(dzNone, target, source).Right, 10);
}

TEST(PlotDoubleClick, RegionsOfStatisticsAndCaptions) {
  const TChartFrame f{400, 300, 60, 16, 20, 40};
  TPlotParams p;
  p.KindOfDisp = kdColIdx;
  p.LabelMode = 0;
  EXPECT_EQ(DblClickZoneOf(f, p, 200, 100), dzcStatistics);
  EXPECT_EQ(DblClickZoneOf(f, p, 80, 10), dzcNothing);
  p.LabelMode = 1;
  EXPECT_EQ(DblClickZoneOf(f, p, 80, 10), dzcOrdCaption);
  // The plot area is 400 - 60 - 16 = 324 wide, so 60 + 162 is its middle, where the abscissa
  // caption is hit.
  EXPECT_EQ(DblClickZoneOf(f, p, 60 + 162, 295), dzcAbsCaption);
  p.KindOfDisp = kdHisto;
  // A histogram has no ordinate caption to edit, even with the LabelMode that allowed it above.
  EXPECT_EQ(DblClickZoneOf(f, p, 80, 10), dzcNothing);
}

TEST(PlotSetup, RangesRoundOutwardsToTicks) {
  const std::vector<double> ticks = {-2, 0, 2, 4, 6, 8, 10, 12};
  double lo = 0, hi = 0;
  // The tick step is 2. Both ends lie outside the tick list, so it is continued by that step: -3.7
  // goes down to -4 and 12.2 up to 14.
  RoundRangeToTicks(ticks, -3.7, 12.2, lo, hi);
  EXPECT_EQ(lo, -4);
  EXPECT_EQ(hi, 14);
  // Limits that already sit on a tick must not be pushed out by another step.
  RoundRangeToTicks(ticks, -2, 12, lo, hi);
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 12);
  // A single tick gives no step, so the range stays as it was.
  RoundRangeToTicks({1}, 0.5, 1.5, lo, hi);
  EXPECT_EQ(lo, 0.5);
}

TEST(PlotSetup, FixedRangesMustBeDrawable) {
  TRectDouble r;
  // The texts come as low x, high x, low y, high y; an empty result means they're accepted. Blanks
  // around a number and exponents are allowed, so "2.5e1" reads as 25.
  EXPECT_EQ(CheckFixedRanges("-1", "2.5e1", " 0 ", "4", false, false, r), "");
  EXPECT_EQ(r.Right, 25);
  EXPECT_EQ(CheckFixedRanges("a", "2", "0", "4", false, false, r), "MSG_FIXEDRANGE_NOTNUMBER");
  EXPECT_EQ(CheckFixedRanges("1.5x", "2", "0", "4", false, false, r), "MSG_FIXEDRANGE_NOTNUMBER");
  EXPECT_EQ(CheckFixedRanges("", "2", "0", "4", false, false, r), "MSG_FIXEDRANGE_NOTNUMBER");
  EXPECT_EQ(CheckFixedRanges("3", "2", "0", "4", false, false, r), "MSG_FIXEDRANGE_ORDER");
  // Equal limits are refused too, as they would leave an axis without length.
  EXPECT_EQ(CheckFixedRanges("1", "2", "4", "4", false, false, r), "MSG_FIXEDRANGE_ORDER");
  // A logarithmic axis needs limits above zero, so 0 already fails; the flags apply to x and y
  // separately.
  EXPECT_EQ(CheckFixedRanges("0", "2", "1", "4", true, false, r), "MSG_FIXEDRANGE_LOG");
  EXPECT_EQ(CheckFixedRanges("1", "2", "-1", "4", false, true, r), "MSG_FIXEDRANGE_LOG");
}

TEST(SymbolGrid, CellsAndTheirSymbols) {
  // Cell 0 shows symbol 3, while a cell such as 60 shows the symbol of its own number.
  EXPECT_EQ(SymbolOfCell(0), 3);
  // Cells are numbered along rows of twelve: row 5, column 0 is 5 * 12 = 60.
  EXPECT_EQ(SymbolCellAt(0, 5), 60);
  EXPECT_EQ(SymbolOfCell(60), 60);
  EXPECT_EQ(SymbolCellAt(11.3, 0.2), 11);
  EXPECT_EQ(SymbolCellAt(-1, 0), -1);
  // 10 * 12 + 7 = 127 is the last cell. The next position in that row lies inside the grid's
  // outline but has no cell, so it gives -1.
  EXPECT_EQ(SymbolCellAt(7, 10), 127);
  EXPECT_EQ(SymbolCellAt(8, 10), -1);
  EXPECT_EQ(SymbolCellAt(0, 11), -1);
  EXPECT_EQ(SymbolCellAt(12, 0), -1);
}

TEST(SymbolGrid, FramesTheCellOfTheSymbol) {
  TDEridiCore c;
  DrawSymbolGrid(c, 3);
  int frames = 0, marks = 0;
  for (int i = 0; i < c.NumItems(); ++i) {
    const TrcChartItem it = c.GetChartItem(i);
    frames += it.ItemKind == tkRect;
    marks += it.ItemKind == tkMarkAt;
    if (it.ItemKind == tkRect) {
      // Symbol 3 is framed in cell 0, at the left edge of the grid, and not in cell 3 further to
      // the right.
      EXPECT_NEAR(it.x, -0.3, 1e-12);
    }
  }
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(marks, 128);
  // No cell shows symbol 250, so no frame is drawn. The frame from the first call must be gone
  // too, which means that drawing the grid replaces the old items.
  DrawSymbolGrid(c, 250);
  frames = 0;
  for (int i = 0; i < c.NumItems(); ++i) frames += c.GetChartItem(i).ItemKind == tkRect;
  EXPECT_EQ(frames, 0);
}

}  // namespace
