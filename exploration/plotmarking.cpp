// Marking data cells of the data matrix by a polygon drawn on a plot window's chart.
#include "exploration/plotmarking.h"

#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "exploration/plotparams.h"
#include "statistics/polygontests.h"

#include <cmath>
#include <vector>

namespace {

// Flips a mark bit in the table cells that belong to the points enclosed by a polygon.
// MarkDataInPolygon derives the polygon's bounding box and containment index, then picks one
// routine by kind of display, and that routine passes the matching cells to a shared TToggler.
// Because a flip is its own inverse, a cell handed over twice in one run would end up unchanged
// yet count twice, so the routines must pass each cell at most once.
struct TToggler {
  TDataTable &Table;
  uint8_t Bit;
  int Count = 0;
  void operator()(int c, int r) {
    // The exclusive or leaves the other state bits alone: 0x41 with bit 0x40 becomes 0x01, and a
    // second marking brings 0x41 back.
    Table.SetCellState(c, r, Table.CellState(c, r) ^ Bit);
    ++Count;
  }
};

// Both ends belong to the range, and a NaN value fails the comparisons and is never within.
bool Within(double v, double lo, double hi) {
  return lo <= v && v <= hi;
}

// Index plots: the integer positions of the polygon's x extent, limited to 1..N.
void IndexRange(double xmin, double xmax, int N, int &First, int &Last) {
  // An extent of 2.3 to 5.8 gives positions 3 to 5. One of 2.3 to 2.8 gives 3 to 2, which the
  // caller's loop treats as empty.
  First = int(std::max(1.0, std::ceil(xmin)));
  Last = int(std::min(double(N), std::floor(xmax)));
}

void MarkIndexPlot(TToggler &Toggle, const TPlotParams &p, const TPolygonIndex &Inside, double xmin,
                   double xmax) {
  const TDataTable &t = Toggle.Table;
  const bool rows = p.KindOfDisp == kdRowIdx;
  int first = 0, last = 0;
  IndexRange(xmin, xmax, rows ? t.NrOfColumns() : t.NrOfRows(), first, last);
  for (int i = first; i <= last; ++i) {
    const int c = rows ? i : p.DispIx[1], r = rows ? p.DispIx[1] : i;
    if (Inside.Contains(i, t.Elem(c, r))) Toggle(c, r);
  }
}

void MarkXYPlot(TToggler &Toggle, const TPlotParams &p, const TPolygonIndex &Inside) {
  const TDataTable &t = Toggle.Table;
  const bool rows = p.KindOfDisp == kdRowRow;
  const int n = rows ? t.NrOfColumns() : t.NrOfRows();
  const int a = p.DispIx[1], b = p.DispIx[2];
  for (int i = 1; i <= n; ++i) {
    const double x = rows ? t.Elem(i, a) : t.Elem(a, i);
    const double y = rows ? t.Elem(i, b) : t.Elem(b, i);
    if (!Inside.Contains(x, y)) continue;
    rows ? Toggle(i, a) : Toggle(a, i);
    // A point stands for two cells, and both are flipped. When both axes show the same line they
    // are one cell, and a second flip would undo the first.
    if (b != a) rows ? Toggle(i, b) : Toggle(b, i);
  }
}

void MarkBlockByValue(TToggler &Toggle, const TPlotParams &p, double xmin, double xmax) {
  const TDataTable &t = Toggle.Table;
  // The block is cut to the table. An end below its start, such as a last column of 0, makes the
  // loops do nothing.
  const int c1 = std::max(1, p.DispIx[1]), c2 = std::min(t.NrOfColumns(), p.DispIx[3]);
  const int r1 = std::max(1, p.DispIx[2]), r2 = std::min(t.NrOfRows(), p.DispIx[4]);
  for (int c = c1; c <= c2; ++c)
    for (int r = r1; r <= r2; ++r)
      if (Within(t.Elem(c, r), xmin, xmax)) Toggle(c, r);
}

void MarkNProbPlot(TToggler &Toggle, const TPlotParams &p, const TDEridiCore &Chart,
                   const TRectDouble &Box) {
  if (p.DataRange == hrMarkedData) return;
  const TDataTable &t = Toggle.Table;
  // A row plotted with several of its cells is toggled once, not once per symbol.
  std::vector<bool> done(size_t(t.NrOfRows()) + 1, false);
  for (int i = 0; i < Chart.NumItems(); ++i) {
    const TrcChartItem it = Chart.GetChartItem(i);
    if (it.ItemKind != tkMarkAt || it.Tag == 0) continue;
    if (!Within(it.x, Box.Left, Box.Right) || !Within(it.y, Box.Top, Box.Bottom)) continue;
    const int r = it.Tag;
    // Tags outside the table are skipped before they index the list of finished rows, which has
    // one extra entry so that rows can count from 1.
    if (r < 1 || r > t.NrOfRows() || done[size_t(r)]) continue;
    done[size_t(r)] = true;
    // With a column plotted, a symbol stands for one cell in that column. Other ranges search the
    // symbol's whole row and flip each cell whose value lies in the x extent.
    if (p.DataRange == hrColumn) {
      if (Within(t.Elem(p.DispIx[1], r), Box.Left, Box.Right)) Toggle(p.DispIx[1], r);
      continue;
    }
    for (int c = 1; c <= t.NrOfColumns(); ++c)
      if (Within(t.Elem(c, r), Box.Left, Box.Right)) Toggle(c, r);
  }
}

}  // namespace

TPDblArray RectanglePolygon(double LoX, double LoY, double HiX, double HiY) {
  // The corners run around the edge, (0,0), (0,2), (3,2), (3,0) for a 3 by 2 rectangle; a diagonal
  // order would make the sides cross.
  return {{LoX, LoY}, {LoX, HiY}, {HiX, HiY}, {HiX, LoY}};
}

int MarkDataInPolygon(TDataTable &Table, const TPlotParams &Params, const TDEridiCore &Chart,
                      const TPDblArray &Polygon, uint8_t Bit) {
  // Leaving before the update object exists means that an empty request never opens a table
  // update.
  if (Bit == 0 || Polygon.empty()) return 0;
  TRectDouble box;
  // Top receives the low y and Bottom the high y, the order in which MarkNProbPlot tests them.
  PolygonExtent(Polygon, box.Left, box.Top, box.Right, box.Bottom);
  const TPolygonIndex inside(Polygon);
  TToggler toggle{Table, Bit};
  // This object must live until the function returns, so that its scope covers all the flips made
  // below.
  TTableUpdate once(Table);
  switch (Params.KindOfDisp) {
    case kdColIdx:
    case kdRowIdx:
      MarkIndexPlot(toggle, Params, inside, box.Left, box.Right);
      break;
    case kdColCol:
    case kdRowRow:
      MarkXYPlot(toggle, Params, inside);
      break;
    case kdHisto:
    case kdCumuFq:
    case kdPareto:
      MarkBlockByValue(toggle, Params, box.Left, box.Right);
      break;
    case kdNProbPlt:
      MarkNProbPlot(toggle, Params, Chart, box);
      break;
    default:
      break;
  }
  return toggle.Count;
}
