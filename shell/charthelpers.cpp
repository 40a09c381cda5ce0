// Shared chart routines of the analysis windows.
#include "shell/charthelpers.h"

#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "shell/commdata.h"

namespace {

constexpr uint8_t MarksSymbol = 25;
constexpr int LabelTextSize = 8;

// Moves both ends of every layer's ranges outwards by Share of the width (inwards when negative).
void WidenAllLayers(TDEridiCore &Chart, double Share) {
  // Painting stays off until all layers and the zoom history are updated, which leaves a single
  // repaint.
  Chart.SetSuppressPaint(true);
  for (int L = 1; L <= NrOfLayers; ++L) {
    const TScaleProps &px = *Chart.ScalePropsX(L);
    const TScaleProps &py = *Chart.ScalePropsY(L);
    const double dx = Share * (px.RangeHigh() - px.RangeLow());
    const double dy = Share * (py.RangeHigh() - py.RangeLow());
    Chart.SetLayerRange(L, px.RangeLow() - dx, py.RangeLow() - dy, px.RangeHigh() + dx,
                        py.RangeHigh() + dy, false, false);
  }
  Chart.PushZoomState();
  Chart.SetSuppressPaint(false);
}

int ClassIndex(int ClassNr) {
  // The result indexes ClassSymbols as well as ClassColors, so the former must be at least as
  // long.
  return ClassNr >= 0 && ClassNr < int(ClassColors.size()) ? ClassNr : 0;
}

}  // namespace

TColor MarkColor(uint8_t CellMarks) {
  // Other state bits are masked out first, so 0xC1 counts as both marks.
  switch (CellMarks & (csMarkA | csMarkB)) {
    case csMarkA:
      return TColor(MarkedDataColors[0]);
    case csMarkB:
      return TColor(MarkedDataColors[1]);
    case csMarkA | csMarkB:
      return TColor(MarkedDataColors[2]);
    default:
      return TColor(MarkedDataColors[3]);
  }
}

void ZoomOutChart(TDEridiCore &Chart) {
  WidenAllLayers(Chart, 0.15);
}

void ZoomInChart(TDEridiCore &Chart) {
  // Not the inverse of zooming out: 0..10 becomes -1.5..11.5, and zooming in then takes 1.95 off
  // each end, giving 0.45..9.55.
  WidenAllLayers(Chart, -0.15);
}

void SetChartMouseAction(TDEridiCore &Chart, int Which, TMouseActMode Action) {
  for (int L = 1; L <= NrOfLayers; ++L) {
    if (Which & caScalesX) Chart.ScalePropsX(L)->SetMouseAction(Action);
    if (Which & caScalesY) Chart.ScalePropsY(L)->SetMouseAction(Action);
  }
}

uint8_t MarkModeToCellState(int MarkMode) {
  switch (MarkMode) {
    case 0:
    case 2:
      return csMarkA;
    case 1:
    case 3:
      return csMarkB;
    default:
      return 0;
  }
}

void ToggleMarksOfEncircledData(const TDEridiCore &Chart, const TPDblArray &Polygon, uint8_t Bit,
                                TDataTable &Table) {
  TIntArray items;
  if (Bit == 0 || Chart.FindEncircledData(Polygon, items) == 0) return;
  // Lives until the function returns and so holds back the table's announcement until all rows are
  // done.
  TTableUpdate once(Table);
  for (const int item : items) {
    // Found items are numbered from 1, while GetChartItem counts from 0.
    const int row = Chart.GetChartItem(item - 1).Tag;
    if (row < 1 || row > Table.NrOfRows()) continue;
    // XOR over all columns flips each cell by itself, so encircling the same row again restores
    // it.
    Table.SetCellStates(1, row, Table.NrOfColumns(), row, Bit, loXOR);
  }
}

void PlotDataPoint(TDEridiCore &Chart, const TDataPointStyle &Style, int Tag, double x, double y,
                   uint8_t CellMarks, int ClassNr) {
  const int cls = ClassIndex(ClassNr);
  if (Style.ColorByClass) Chart.SetDataColor(ClassColors[cls]);
  // The tag has to be set before the point is drawn; ToggleMarksOfEncircledData reads it back as
  // the row number.
  Chart.SetDataTag(Tag);
  if (Style.ShowMarks) {
    // Replaces the class colour that may have been set above, so marks win over classes.
    Chart.SetDataColor(MarkColor(CellMarks));
    Chart.MarkAt(x, y, MarksSymbol);
    return;
  }
  if (!Style.ColorByClass) Chart.SetDataColor(Style.Color);
  switch (Style.LabelMode) {
    case plRowNumber:
    case plClassNumber:
      Chart.SetTextBkStyle(tbClear);
      // The text shows the class number as given, while colour and symbol use the limited index:
      // class 200 is written as "200" in the colour of class 0.
      Chart.Text(x, y, LabelTextSize,
                 QString::number(Style.LabelMode == plRowNumber ? Tag : ClassNr));
      break;
    case plClassSymbol:
      Chart.MarkAt(x, y, ClassSymbols[cls]);
      break;
    default:
      Chart.MarkAt(x, y, Style.Symbol);
  }
}

void ResetClassLineFlags() {
  // The flags are shared by the whole program, not kept per chart.
  ClassLineFlags.fill(false);
}
