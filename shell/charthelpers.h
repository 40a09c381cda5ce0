// Small routines the analysis windows share on their 2D charts: zooming and the mouse action of
// all layers, one data point drawn in the program's colour and label conventions, marks toggled
// on the rows whose points the user encircles, and the per-class line flags of the plot window.
#pragma once

#include "foundation/basetypes.h"
#include "shell/currentdataset.h"

#include <array>
#include <cstdint>

class TDEridiCore;
class TDataTable;

// Every layer 1..16 widened by 15 % of its width at both ends of both axes (0..10 becomes
// -1.5..11.5), or narrowed by as much (1.5..8.5); one zoom-history entry, one repaint.
void ZoomOutChart(TDEridiCore &Chart);
void ZoomInChart(TDEridiCore &Chart);

// Which scales SetChartMouseAction sets: bit 1 the x scales, bit 2 the y scales.
inline constexpr int caScalesX = 1;
inline constexpr int caScalesY = 2;
// Sets the mouse action of the chosen scales of all 16 layers.
void SetChartMouseAction(TDEridiCore &Chart, int Which, TMouseActMode Action);

// The mark colour of a cell's mark bits: mark A, mark B, both, or the shadow colour for none
// (MarkedDataColors 1 to 4).
TColor MarkColor(uint8_t CellMarks);

// The cell-state bit of a window's marking mode: mark A (0x40) for modes 0 and 2, mark B (0x80)
// for modes 1 and 3, 0 (marks nothing) for any other mode.
uint8_t MarkModeToCellState(int MarkMode);

// Flips Bit (its low byte) in every cell state of each row whose point lies inside Polygon: the
// data items' tags are row numbers; tags outside the table are skipped, a row found twice is
// flipped twice. The table announces the change once, at the end; the window broadcasts the
// new marks (bcMarks) itself.
void ToggleMarksOfEncircledData(const TDEridiCore &Chart, const TPDblArray &Polygon, uint8_t Bit,
                                TDataTable &Table = CurrentDataTable());

// What a data point shows besides its position.
enum TPointLabelMode : int {
  plSymbol = 0,       // the style's marker symbol
  plRowNumber = 1,    // the data tag (the row number) as text
  plClassNumber = 2,  // the class number as text
  plClassSymbol = 3   // the plot symbol of the class (ClassSymbols)
};

// How a window draws all points of one plot.
struct TDataPointStyle {
  // The points in the colours of their marks (MarkedDataColors) as symbol 25; label mode,
  // symbol and colour are then ignored.
  bool ShowMarks = false;
  // The points in the colours of their classes (ClassColors) instead of Color.
  bool ColorByClass = false;
  TPointLabelMode LabelMode = plSymbol;  // other values draw the symbol
  uint8_t Symbol = 0;
  TColor Color = 0;
};

// Adds one data point at (x, y) to Chart, tagged with Tag (the row number) so that encircling
// finds its row. CellMarks are the row's mark bits (only 0x40 and 0x80 count); a class number
// outside 0..127 counts as class 0. Texts have size 8 on a clear background.
void PlotDataPoint(TDEridiCore &Chart, const TDataPointStyle &Style, int Tag, double x, double y,
                   uint8_t CellMarks, int ClassNr);

// One flag per class number: the plot window's connected line of that class has its first
// point already.
inline std::array<bool, 128> ClassLineFlags{};
// All 128 flags false; the plot window calls it before it draws its class-wise lines.
void ResetClassLineFlags();
