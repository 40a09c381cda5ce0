// The grid of the 128 plot symbols of the symbol picker.
#include "exploration/symbolgrid.h"

#include "charts/deridicore.h"
#include "shell/commdata.h"

#include <cmath>

namespace {

// Lays the symbols out row by row, 12 to a row. Drawing and hit testing share this numbering, cell
// = row * 12 + column, so they must change together.
constexpr TColor FrameColor = 12628096;  // red 128, green 176, blue 192
constexpr double FrameSide = 0.6;

}  // namespace

uint8_t SymbolOfCell(int i) {
  if (i >= 0 && i < int(DefaultClassSymbols.size())) return DefaultClassSymbols[size_t(i)];
  return uint8_t(i);
}

int SymbolCellAt(double x, double y) {
  const long c = std::lround(x), r = std::lround(y);
  if (c < 0 || c >= SymbolGridColumns || r < 0) return -1;
  // The last row is only partly filled: row 10, column 7 is cell 127, while column 8 gives 128 and
  // so -1.
  const long i = r * SymbolGridColumns + c;
  return i < SymbolCells ? int(i) : -1;
}

void DrawSymbolGrid(TDEridiCore &Chart, int MarkerType) {
  // The y range runs from 11 down to -1, which puts row 0 at the top.
  Chart.SetRange(1, -1, SymbolGridRows, SymbolGridColumns, -1);
  Chart.ClearGraf();
  Chart.SetDataColor(0);
  for (int i = 0; i < SymbolCells; ++i) {
    const double x = i % SymbolGridColumns, y = i / SymbolGridColumns;
    // The frame is filled, so it is drawn before the symbol, which would otherwise be covered.
    if (SymbolOfCell(i) == MarkerType) {
      Chart.SetDataColor(FrameColor);
      Chart.SetFillColor(FrameColor);
      const double h = FrameSide / 2;
      Chart.Rectangle(x - h, y - h, x + h, y + h);
      Chart.SetDataColor(0);
    }
    Chart.MarkAt(x, y, SymbolOfCell(i));
  }
  Chart.ShowGraf();
}
