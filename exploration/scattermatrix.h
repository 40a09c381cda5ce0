// The cells of the scatter-plot matrix: which variables a cell of the 5 x 5 grid shows, its
// headers and scroll range, the spikes of a diagonal cell, the symbols of an off-diagonal cell
// (plain, marked in the data matrix's mark colours, inked) and the rows a lasso inks.
#pragma once

#include "foundation/basetypes.h"

#include <array>
#include <cstdint>
#include <vector>

class TDataTable;
class TDEridiCore;

inline constexpr int ScatterCells = 5;

// The assigned variables and the scroll positions; grid columns and rows count 1..5.
struct TScatterLayout {
  std::vector<int> VarAss;  // column numbers in matrix order
  int Xpos = 0, Ypos = 0;

  int NumVarAss() const { return int(VarAss.size()); }
  // The variable of grid column i (row j); 0 beyond the assigned ones.
  int VarOfColumn(int i) const { return VarAt(Xpos + i); }
  int VarOfRow(int j) const { return VarAt(Ypos + j); }
  bool InUse(int i, int j) const { return VarOfColumn(i) > 0 && VarOfRow(j) > 0; }
  bool Diagonal(int i, int j) const { return Xpos + i == Ypos + j; }
  // The cells per side: the number of variables held within 1..5.
  int Span() const;
  // Both scroll bars run from 0 to this.
  int ScrollMax() const;
  // The positions held within 0..ScrollMax.
  void ClampScroll();

 private:
  int VarAt(int k) const { return k >= 1 && k <= NumVarAss() ? VarAss[k - 1] : 0; }
};

// A diagonal cell's spike: a distinct value and how often the column holds it.
struct TSpike {
  double Value;
  int Count;
};
// The spikes of the numeric cells of column Col, ascending.
std::vector<TSpike> DiagonalSpikes(const TDataTable &Table, int Col);

// The entry of the mark colours (1 mark A, 2 mark B, 3 both, 4 shadow: marked in other columns
// only) for a marked row whose cells in the two shown columns have these states.
int MarkColorIndex(uint8_t StateX, uint8_t StateY);

// What an off-diagonal cell draws besides its points.
struct TScatterCellLook {
  bool ConnectDots = false;
  bool RegressionLine = false;
  TColor InkColor = 0x00FF00;
  std::array<int, 4> MarkColors{};  // A, B, both, shadow
};
// Fills Chart (cleared first) with the cell of x column Vx and y column Vy: rows with both cells
// not empty get symbol 7 unless inked (Inked and Marked are indexed by row, 0 unused), marked
// rows symbol 25 in their mark colour, inked rows symbol 26 in the ink colour, each tagged with
// its row; the chart is ranged over its items with 5 % margin, then the regression line follows.
void DrawScatterCell(TDEridiCore &Chart, const TDataTable &Table, int Vx, int Vy,
                     const std::vector<bool> &Inked, const std::vector<bool> &Marked,
                     const TScatterCellLook &Look);
// Fills Chart (cleared first) with the spikes of column V and ranges it with 5 % margin.
void DrawDiagonalCell(TDEridiCore &Chart, const TDataTable &Table, int V);
// The points of the chart's mouse trace (world units), as the polygon of a lasso.
TPDblArray MouseTracePolygon(const TDEridiCore &Chart);
// Inks (or, without Add, replaces the inked set by) the rows whose symbols in Chart lie inside
// Polygon (world units); answers the number of inked rows.
int InkRowsInPolygon(const TDEridiCore &Chart, const TPDblArray &Polygon, bool Add,
                     std::vector<bool> &Inked);
