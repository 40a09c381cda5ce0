// Cells of the scatter-plot matrix.
#include "exploration/scattermatrix.h"

#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "foundation/errors.h"
#include "statistics/curvefit.h"
#include "statistics/polygontests.h"

#include <algorithm>
#include <cmath>

// Lays out and draws the cells of a scatter-plot matrix and handles the selection of points in
// them. Off-diagonal cells plot one column against another, diagonal cells show the frequency of
// each value as spikes. Marks carry their row number as tag; InkRowsInPolygon reads it back from
// the chart's items to flag rows, and DrawScatterCell takes such flags to draw the inked points.
int TScatterLayout::Span() const {
  return std::clamp(NumVarAss(), 1, ScatterCells);
}

// With two variables more than ScatterCells the last position is 2; if all fit, it is 0.
int TScatterLayout::ScrollMax() const {
  return std::max(NumVarAss() - ScatterCells, 0);
}

// Needed after the number of variables shrinks, when the old position may lie beyond ScrollMax.
void TScatterLayout::ClampScroll() {
  Xpos = std::clamp(Xpos, 0, ScrollMax());
  Ypos = std::clamp(Ypos, 0, ScrollMax());
}

std::vector<TSpike> DiagonalSpikes(const TDataTable &Table, int Col) {
  std::vector<double> v;
  for (int r = 1; r <= Table.NrOfRows(); ++r)
    if (Table.IsNumber(Col, r)) v.push_back(Table.Elem(Col, r));
  // Sorting brings equal values together, so comparing with the last spike suffices: 2, 1, 2 gives
  // 1 once and 2 twice.
  std::sort(v.begin(), v.end());
  std::vector<TSpike> spikes;
  for (double x : v) {
    if (spikes.empty() || spikes.back().Value != x)
      spikes.push_back({x, 1});
    else
      ++spikes.back().Count;
  }
  return spikes;
}

int MarkColorIndex(uint8_t StateX, uint8_t StateY) {
  // The bits of both cells are combined: 0x40 in one and 0x80 in the other give 3. Without either
  // bit the result is 4.
  switch ((StateX | StateY) & 0xC0) {
    case 0x40:
      return 1;
    case 0x80:
      return 2;
    case 0xC0:
      return 3;
    default:
      return 4;
  }
}

namespace {

constexpr TColor kDataGray = 0x404040;
constexpr TColor kRegressionRed = 0x0000FF;

// Rows beyond the end of the vector count as not set, so a short or empty vector is allowed.
bool Flag(const std::vector<bool> &v, int r) {
  return r < int(v.size()) && v[r];
}

}  // namespace

void DrawScatterCell(TDEridiCore &Chart, const TDataTable &Table, int Vx, int Vy,
                     const std::vector<bool> &Inked, const std::vector<bool> &Marked,
                     const TScatterCellLook &Look) {
  Chart.ClearGraf();
  Chart.SetDataColor(kDataGray);
  // Row numbers of the complete pairs; xs and ys run parallel to it, so the same index fits all
  // three.
  std::vector<int> rows;
  for (int r = 1; r <= Table.NrOfRows(); ++r)
    if (!Table.IsEmpty(Vx, r) && !Table.IsEmpty(Vy, r)) rows.push_back(r);
  std::vector<double> xs, ys;
  xs.reserve(rows.size());
  ys.reserve(rows.size());
  for (int r : rows) {
    xs.push_back(Table.Elem(Vx, r));
    ys.push_back(Table.Elem(Vy, r));
  }
  if (Look.ConnectDots && !rows.empty()) {
    Chart.MoveTo(xs[0], ys[0]);
    for (size_t i = 1; i < rows.size(); ++i) Chart.DrawTo(xs[i], ys[i]);
  }
  // Plain points come first, then marks, then inked points, so that the selection ends up on top.
  for (size_t i = 0; i < rows.size(); ++i)
    if (!Flag(Inked, rows[i])) {
      Chart.SetDataTag(rows[i]);
      Chart.MarkAt(xs[i], ys[i], 7);
    }
  for (size_t i = 0; i < rows.size(); ++i)
    if (Flag(Marked, rows[i])) {
      const int ix = MarkColorIndex(Table.CellState(Vx, rows[i]), Table.CellState(Vy, rows[i]));
      // MarkColorIndex counts from 1, the colour array from 0.
      Chart.SetDataColor(TColor(Look.MarkColors[ix - 1]));
      Chart.SetDataTag(rows[i]);
      Chart.MarkAt(xs[i], ys[i], 25);
    }
  Chart.SetDataColor(Look.InkColor);
  for (size_t i = 0; i < rows.size(); ++i)
    if (Flag(Inked, rows[i])) {
      Chart.SetDataTag(rows[i]);
      Chart.MarkAt(xs[i], ys[i], 26);
    }
  // Ranging precedes the regression line, which spans the finished x range and must not widen it.
  Chart.AutoRange(1, 5);  // every item is on layer 1
  if (!Look.RegressionLine || rows.size() < 2) return;
  TCurveFit fit;
  for (size_t i = 0; i < rows.size(); ++i) fit.EnterStatValue(xs[i], ys[i]);
  double k = 0, d = 0, quality = 0;
  try {
    fit.CalcLinFit(k, d, quality);
  } catch (const EQKTError &) {
    return;  // no line through points without spread in x
  }
  // A fit that is not finite would give unusable end points, so no line is drawn.
  if (std::isfinite(k) && std::isfinite(d)) {
    const double lo = Chart.ScaleX(1).RangeLow(), hi = Chart.ScaleX(1).RangeHigh();
    Chart.SetDataColor(kRegressionRed);
    Chart.Line(lo, k * lo + d, hi, k * hi + d);
  }
}

void DrawDiagonalCell(TDEridiCore &Chart, const TDataTable &Table, int V) {
  Chart.ClearGraf();
  Chart.SetDataColor(kDataGray);
  // Each spike rises from 0 to the number of rows with that value.
  for (const TSpike &s : DiagonalSpikes(Table, V))
    Chart.Line(s.Value, 0.0, s.Value, double(s.Count));
  Chart.AutoRange(1, 5);  // every item is on layer 1
}

TPDblArray MouseTracePolygon(const TDEridiCore &Chart) {
  TPDblArray polygon;
  for (int k = 1; k <= Chart.NumMTracePoints(); ++k) {
    const TColoredPoint p = Chart.GetMTracePoint(k);
    polygon.push_back({p.X, p.Y});
  }
  return polygon;
}

int InkRowsInPolygon(const TDEridiCore &Chart, const TPDblArray &Polygon, bool Add,
                     std::vector<bool> &Inked) {
  // With Add the earlier selection is kept and extended.
  if (!Add) std::fill(Inked.begin(), Inked.end(), false);
  const TPolygonIndex polygon(Polygon);
  const TChartItemList &items = Chart.DataList();
  for (int i = 0; i < items.Count(); ++i) {
    const TrcChartItem &it = items[i];
    // Tags index Inked directly and element 0 is unused: rows 1..100 need a size of 101, and
    // higher tags are ignored.
    if (it.ItemKind == tkMarkAt && it.Tag >= 1 && it.Tag < int(Inked.size()) &&
        polygon.Contains(it.x, it.y))
      Inked[it.Tag] = true;
  }
  // Counts all inked rows, including those kept from before, not just the new ones.
  return int(std::count(Inked.begin(), Inked.end(), true));
}
