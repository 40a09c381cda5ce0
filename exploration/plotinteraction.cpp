// The rules behind a plot window's interaction, without the window.
#include "exploration/plotinteraction.h"

#include "controls/translator.h"
#include "datatable/datatable.h"

#include <algorithm>
#include <cmath>

namespace {

// Works out what a plot window does in answer to switch buttons, eye-drops, cursor snaps, scale
// drags and double clicks, as plain functions over the parameters, the data table and pixel
// positions. Index changes run through MovedSlot, which picks the entry of DispIx to alter, and
// then RedrawFor, which tells the caller how much to redo. The functions draw nothing: they edit
// TPlotParams where needed and hand back a description of the follow-up work. Table indices count
// from 1, and a result of 0 for a slot, column or orientation means that nothing applies.
constexpr double ZoomMargin = 0.05;
constexpr double TickTolerance = 1e-6;

// The block of a distribution display showing one column or one row.
TPlotBlock LineBlock(bool Row, int Index, const TDataTable &t) {
  // The corners are given column first, so row 3 of a table with 8 columns gives {1, 3, 8, 3}.
  if (Row) return {1, Index, t.NrOfColumns(), Index};
  return {Index, 1, Index, t.NrOfRows()};
}

// The slot of DispIx a step or an eye-drop moves, and whether it counts rows; 0 for none.
int MovedSlot(const TPlotParams &p, bool Abscissa, bool &Rows) {
  // Rows is set here for the index and x-y plots; the distribution kinds overwrite it below from
  // their data range.
  Rows = p.KindOfDisp == kdRowIdx || p.KindOfDisp == kdRowRow;
  switch (p.KindOfDisp) {
    case kdColIdx:
    case kdRowIdx:
      return 1;
    case kdColCol:
    case kdRowRow:
      return Abscissa ? 1 : 2;
    case kdHisto:
    case kdCumuFq:
    case kdNProbPlt:
      Rows = p.DataRange == hrRow;
      // The block in DispIx starts with its column in slot 1 and its row in slot 2, so the data
      // range decides which of the two moves. Other data ranges have no single line to step.
      return p.DataRange == hrColumn ? 1 : p.DataRange == hrRow ? 2 : 0;
    case kdPareto:
      return p.DataRange == hrColumn ? 1 : 0;
    default:
      return 0;
  }
}

// The redraw of a display whose index in Slot is now Index.
TIndexChange RedrawFor(const TPlotParams &p, const TDataTable &t, int Slot, bool Rows) {
  TIndexChange c;
  // The comparison relies on the enumerator order: the index and x-y plots must stay at or below
  // kdRowRow, or they would ask for a recomputation.
  if (p.KindOfDisp <= kdRowRow) {
    c.Redraw = irDisplay;
    return c;
  }
  c.Redraw = irProcess;
  // DispIx must already hold the new index when this runs, since the block is built from it.
  c.Block = LineBlock(Rows, p.DispIx[Slot], t);
  return c;
}

void Extent(const TDataTable &t, bool Row, int Index, double &Lo, double &Hi) {
  // These zeros are the answer for a line without numbers. The flag makes the first number replace
  // them; otherwise values 5 to 9 would give a low end of 0.
  Lo = Hi = 0;
  bool any = false;
  const int n = Row ? t.NrOfColumns() : t.NrOfRows();
  for (int i = 1; i <= n; ++i) {
    const int c = Row ? i : Index, r = Row ? Index : i;
    if (!t.IsNumber(c, r) || t.IsEmpty(c, r)) continue;
    const double v = t.Elem(c, r);
    Lo = any ? std::min(Lo, v) : v;
    Hi = any ? std::max(Hi, v) : v;
    any = true;
  }
}

QString IndexCaption(const TPlotParams &p, const TDataTable &t, bool Row, int Index) {
  // LabelMode -1 takes the name from the table; other modes build a translated word and the index,
  // such as "Column 3".
  if (p.LabelMode == -1) return (Row ? t.RowName(Index) : t.ColName(Index)).trimmed();
  return Translator->Translate(Row ? QStringLiteral("Row") : QStringLiteral("Column")) + u' ' +
         QString::number(Index);
}

// The column whose levels label the ticks of Scale, 0 for none.
int LabelledColumn(const TPlotParams &p, const TDataTable &t, const THistoData &h,
                   TScaleType Scale) {
  const bool x = Scale == sctXB || Scale == sctXT;
  int col = 0;
  switch (p.KindOfDisp) {
    case kdColIdx:
      col = x ? 0 : p.DispIx[1];
      break;
    case kdColCol:
      col = x ? p.DispIx[1] : p.DispIx[2];
      break;
    case kdHisto:
    case kdCumuFq:
    case kdNProbPlt:
      col = x ? p.DispIx[1] : 0;
      break;
    case kdPareto:
      // The Pareto column is returned directly, without the categorial test at the end.
      return x ? h.ParetoColumn : 0;
    default:
      return 0;
  }
  return col > 0 && t.IsCategorial(col) ? col : 0;
}

}  // namespace

int DisplayOrientation(const TPlotParams &Params) {
  switch (Params.KindOfDisp) {
    case kdRowIdx:
    case kdRowRow:
      return 2;
    case kdHisto:
    case kdCumuFq:
    case kdNProbPlt:
      return Params.DataRange == hrColumn ? 1 : Params.DataRange == hrRow ? 2 : 0;
    case kdColIdx:
    case kdColCol:
    case kdPareto:
      return 1;
    default:
      return 0;
  }
}

TIndexChange SwitchDisplayedIndex(TPlotParams &Params, const TDataTable &Table, bool Up,
                                  bool Abscissa, bool &BoundReached) {
  BoundReached = false;
  bool rows = false;
  const int slot = MovedSlot(Params, Abscissa, rows);
  if (slot == 0) return {};
  const int N = rows ? Table.NrOfRows() : Table.NrOfColumns();
  // With 5 columns, a step up from 4 gives 5 and reports the bound, and a step down from 2 gives 1
  // and reports it too. An index of 9 stepped down gives 8, which is cut to 5, also with the bound
  // reported.
  const int next = Params.DispIx[size_t(slot)] + (Up ? 1 : -1);
  const int kept = std::max(next, 1);
  // The inner maximum keeps the index at 1 when the table has no rows or columns.
  Params.DispIx[size_t(slot)] = kept >= N ? std::max(N, 1) : kept;
  BoundReached = kept >= N || next < 2;
  return RedrawFor(Params, Table, slot, rows);
}

TIndexChange SetNewParamsFromEyeDrop(TPlotParams &Params, const TDataTable &Table, bool AbsOrd,
                                     int matix) {
  const int orient = DisplayOrientation(Params);
  matix = std::max(matix, 1);
  // Column 12 asked of an 8-column table becomes 8. The outer maximum restores 1 when the table is
  // empty.
  if (orient == 1) matix = std::max(1, std::min(matix, Table.NrOfColumns()));
  if (orient == 2) matix = std::max(1, std::min(matix, Table.NrOfRows()));
  TPlotParams &p = Params;
  TIndexChange c;
  switch (p.KindOfDisp) {
    case kdColIdx:
    case kdRowIdx: {
      const bool row = p.KindOfDisp == kdRowIdx;
      // An index plot has one data index, so slot 1 is written whatever AbsOrd says.
      p.DispIx[1] = matix;
      if (p.LabelMode != 1) c.OrdCaption = IndexCaption(p, Table, row, matix);
      // The x range runs from 1 to the number of cells in the line; the y ends start at 0 and
      // Extent fills them in.
      TZoomRequest z{1, 0, double(row ? Table.NrOfColumns() : Table.NrOfRows()), 0, ZoomMargin};
      Extent(Table, row, matix, z.YLo, z.YHi);
      c.Zoom = z;
      c.Redraw = irDisplay;
      return c;
    }
    case kdColCol:
    case kdRowRow: {
      const bool row = p.KindOfDisp == kdRowRow;
      p.DispIx[AbsOrd ? 1 : 2] = matix;
      TZoomRequest z{0, 0, 0, 0, ZoomMargin};
      // Both axes are measured although only one index changed, because the zoom request carries
      // both ranges. This must follow the write to DispIx.
      Extent(Table, row, p.DispIx[1], z.XLo, z.XHi);
      Extent(Table, row, p.DispIx[2], z.YLo, z.YHi);
      c.Zoom = z;
      c.Redraw = irDisplay;
      return c;
    }
    default:
      break;
  }
  // The distribution kinds arrive here. Where MovedSlot finds nothing to move, the parameters stay
  // as they are and the change still reads irNone.
  bool rows = false;
  const int slot = MovedSlot(p, AbsOrd, rows);
  if (slot == 0) return c;
  p.DispIx[size_t(slot)] = matix;
  return RedrawFor(p, Table, slot, rows);
}

void ValidExtentOfColumn(const TDataTable &Table, int Col, double &Lo, double &Hi) {
  Extent(Table, false, Col, Lo, Hi);
}

void ValidExtentOfRow(const TDataTable &Table, int Row, double &Lo, double &Hi) {
  Extent(Table, true, Row, Lo, Hi);
}

bool AnyCellMarked(const TDataTable &Table) {
  return Table.IfAnyCellHasCellState(1, 1, Table.NrOfColumns(), Table.NrOfRows(),
                                     csMarkA | csMarkB);
}

bool BlurAllowed(const TPlotParams &Params, const TDataTable &Table) {
  const TPlotParams &p = Params;
  if (p.KindOfDisp == kdColIdx) return Table.IsCategorial(p.DispIx[1]);
  if (p.KindOfDisp == kdColCol)
    return Table.IsCategorial(p.DispIx[1]) || Table.IsCategorial(p.DispIx[2]);
  return false;
}

TPointDouble SnapPointOf(TKindOfDisp Kind, const TrcChartItem &Item) {
  // A bar from x 2 to 4 with y2 of 7 snaps to (3, 7).
  if (Kind == kdHisto || Kind == kdPareto) return {(Item.x + Item.x2) / 2, Item.y2};
  return {Item.x, Item.y};
}

QString SnapCaption(const TPlotParams &Params, const TDataTable &Table, const THistoData &Histo,
                    const TrcChartItem &Item, std::optional<int> &Attrib) {
  // Clearing first means that each early return below leaves no attribute from an earlier item.
  Attrib.reset();
  const int r = Item.Tag;
  switch (Params.KindOfDisp) {
    case kdPareto: {
      const int k = Rnd(Item.x);
      // Bars count from 1 but the matrix row from 0, so bar 3 reads entry 2. Both limits are
      // tested before the array is touched.
      if (k < 1 || k > Histo.NumBins || k > ParetoRows) return {};
      return Table.NominalID(Histo.ParetoColumn, Histo.ParetoHist.Mat[1][size_t(k - 1)]);
    }
    case kdColIdx:
    case kdColCol:
    case kdNProbPlt:
      if (r == 0) return {};
      Attrib = Table.RowAttrib(r);
      return Table.RowName(r);
    case kdRowIdx:
    case kdRowRow:
      if (r == 0) return {};
      // In the row displays the points run across the columns, so the tag is a column here.
      Attrib = Table.ColAttrib(r);
      return Table.ColName(r);
    default:
      return {};
  }
}

std::optional<QString> NominalTickLabel(const TPlotParams &Params, const TDataTable &Table,
                                        const THistoData &Histo, TScaleType Scale, double Tick) {
  const int col = LabelledColumn(Params, Table, Histo, Scale);
  // A tick at 2.9999999 counts as level 3, while one at 2.5 gets no nominal label.
  if (col == 0 || std::abs(Tick - std::round(Tick)) > TickTolerance) return std::nullopt;
  int level = int(std::lround(Tick));
  if (Params.KindOfDisp == kdPareto) {
    if (level < 1 || level > ParetoRows) return std::nullopt;
    // On a Pareto chart the tick is a bar position, so it is exchanged for the level stored for
    // that bar before the identifier is looked up.
    level = Histo.ParetoHist.Mat[1][size_t(level - 1)];
  }
  const QString id = Table.NominalID(col, level);
  if (!id.isEmpty()) return id;
  return u'(' + QString::number(level) + u')';
}

TDropZone DropZoneOf(const TChartFrame &F, int x, int y) {
  // Pixel y grows downwards. With Height 300 and BRim 40 the corner starts at y 260, while
  // dzBottom starts at 261.
  const bool left = x < F.LRim, bottom = y >= F.Height - F.BRim;
  if (left) return bottom ? dzCorner : dzLeft;
  return y > F.Height - F.BRim ? dzBottom : dzNone;
}

bool DropAccepted(TKindOfDisp Kind, const TChartFrame &F, int x, int y) {
  const bool left = x<F.LRim, bottom = y> F.Height - F.BRim;
  switch (Kind) {
    case kdColIdx:
    case kdRowIdx:
    case kdColCol:
    case kdRowRow:
    case kdHisto:
      return left || bottom;
    case kdCumuFq:
      // These positions are the ones DropZoneOf calls dzBottom, so a drop here changes only the x
      // range.
      return x > F.LRim && bottom;
    case kdPareto:
      // This matches dzLeft, so a drop on a Pareto chart changes only the y range.
      return left && y < F.Height - F.BRim;
    default:
      return false;
  }
}

bool DragStartsAt(const TChartFrame &F, int x, int y) {
  return x < F.LRim || y > F.Height - F.BRim;
}

TRectDouble DroppedRange(TDropZone Zone, const TRectDouble &Target, const TRectDouble &Source) {
  // Starting from the target leaves an axis outside the zone unchanged, and dzNone returns the
  // target as it was. The corner passes both tests below and takes both ranges.
  TRectDouble r = Target;
  if (Zone == dzLeft || Zone == dzCorner) {
    r.Top = Source.Top;
    r.Bottom = Source.Bottom;
  }
  if (Zone == dzBottom || Zone == dzCorner) {
    r.Left = Source.Left;
    r.Right = Source.Right;
  }
  return r;
}

TDblClickZone DblClickZoneOf(const TChartFrame &F, const TPlotParams &Params, int x, int y) {
  // The plot area is tested first, so the caption tests below see only clicks on its border or
  // outside it.
  if (F.LRim < x && x < F.Width - F.RRim && F.TRim < y && y < F.Height - F.BRim)
    return dzcStatistics;
  if (Params.LabelMode != 1) return dzcNothing;
  if (F.LRim < x && x < F.LRim + 100 && y < F.TRim && Params.KindOfDisp <= kdRowRow)
    return dzcOrdCaption;
  // This is the middle of the plot area: Width 500, LRim 60 and RRim 20 give 270, so the abscissa
  // caption answers for x from 221 to 319.
  const int c = F.LRim + (F.Width - F.LRim - F.RRim) / 2;
  if (c - 50 < x && x < c + 50 && y > F.Height - F.BRim - 20) return dzcAbsCaption;
  return dzcNothing;
}

void ClampDisplayIndices(TPlotParams &p, const TDataTable &t) {
  // The minimum of 1 keeps the upper limit from falling below the lower one, which std::clamp
  // requires, so an empty table yields index 1.
  const int C = std::max(1, t.NrOfColumns()), R = std::max(1, t.NrOfRows());
  auto clamp = [](int &v, int hi) { v = std::clamp(v, 1, hi); };
  switch (p.KindOfDisp) {
    case kdColIdx:
      clamp(p.DispIx[1], C);
      break;
    case kdRowIdx:
      clamp(p.DispIx[1], R);
      break;
    case kdColCol:
      clamp(p.DispIx[1], C);
      clamp(p.DispIx[2], C);
      break;
    case kdRowRow:
      clamp(p.DispIx[1], R);
      clamp(p.DispIx[2], R);
      break;
    default:
      // Slots 1 and 3 hold the block's columns and slots 2 and 4 its rows. Each is limited by
      // itself: columns 4 to 15 in a 10-column table become 4 to 10.
      clamp(p.DispIx[1], C);
      clamp(p.DispIx[3], C);
      clamp(p.DispIx[2], R);
      clamp(p.DispIx[4], R);
  }
}
