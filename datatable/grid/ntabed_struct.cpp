// TNTabEd: structure edits forwarded to the table, sizes, resize handling and geometry.
#include "datatable/grid/ntabed.h"

#include <QScrollBar>

#include <algorithm>
#include <new>

// Runs a structure change with painting suppressed, then updates the view once. With paintAfter
// false the previous setting returns, so nested suppression survives; with true painting is
// switched on regardless. The flag must be settled before UpdateScrollBars, which does nothing
// while Suppressed() holds.
template <class Op>
void TNTabEd::StructureOp(Op op, bool paintAfter) {
  const bool old = FSuppressPaint;
  FSuppressPaint = true;
  op();
  FSuppressPaint = paintAfter ? false : old;
  UpdateScrollBars();
  Repaint();
}

void TNTabEd::InsertRow(int ix) {
  // One past the last row is allowed and appends.
  if (ix < 1 || ix > NrOfRows() + 1) return;
  StructureOp([&] { Data->InsertRow(ix); }, false);
}

void TNTabEd::RemoveRow(int ix) {
  // The last row cannot be removed. The editor is closed first and its text discarded, since the
  // cell under it may vanish or move.
  if (ix < 1 || ix > NrOfRows() || NrOfRows() < 2) return;
  HideInplaceEditor(false);
  StructureOp([&] { Data->RemoveRow(ix); }, false);
}

void TNTabEd::InsertColumn(int ix) {
  if (ix < 1 || ix > NrOfColumns() + 1) return;
  StructureOp([&] { Data->InsertColumn(ix); }, false);
}

void TNTabEd::RemoveColumn(int ix) {
  if (ix < 1 || ix > NrOfColumns() || NrOfColumns() < 2) return;
  HideInplaceEditor(false);
  StructureOp([&] { Data->RemoveColumn(ix); }, false);
}

void TNTabEd::MirrorColumns() {
  StructureOp([&] { Data->MirrorColumns(); }, false);
}
void TNTabEd::MirrorRows() {
  StructureOp([&] { Data->MirrorRows(); }, false);
}

void TNTabEd::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow, bool IncludeHeaders) {
  // Must be set before the sort starts, because TableSortExchange consults it for each exchange it
  // handles.
  FSortIncludeHd = IncludeHeaders;
  StructureOp(
      [&] {
        Data->SortCols(SortRowIx, Ascending, LowCol, LowRow, HighCol, HighRow, IncludeHeaders);
      },
      true);
}

void TNTabEd::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow, bool IncludeHeaders) {
  FSortIncludeHd = IncludeHeaders;
  StructureOp(
      [&] {
        Data->SortRows(SortColIx, Ascending, LowCol, LowRow, HighCol, HighRow, IncludeHeaders);
      },
      true);
}

void TNTabEd::SortColAttributes(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow) {
  StructureOp([&] { Data->SortColAttributes(Ascending, LowCol, LowRow, HighCol, HighRow); }, true);
}
void TNTabEd::SortRowAttributes(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow) {
  StructureOp([&] { Data->SortRowAttributes(Ascending, LowCol, LowRow, HighCol, HighRow); }, true);
}
void TNTabEd::SortColNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                           int HighRow) {
  StructureOp([&] { Data->SortColNames(Ascending, IgnoreCase, LowCol, LowRow, HighCol, HighRow); },
              true);
}
void TNTabEd::SortRowNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                           int HighRow) {
  StructureOp([&] { Data->SortRowNames(Ascending, IgnoreCase, LowCol, LowRow, HighCol, HighRow); },
              true);
}

void TNTabEd::Clear() {
  StructureOp(
      [&] {
        Data->Clear();
        // Names are rebuilt from the position, giving "C-1", "C-2" and "R-1", "R-2", and the
        // decimal places of every column go back to 3.
        for (int c = 1; c <= NrOfColumns(); ++c) Data->SetColName(c, "C-" + QString::number(c));
        for (int r = 1; r <= NrOfRows(); ++r) Data->SetRowName(r, "R-" + QString::number(r));
        std::fill(FDecP.begin(), FDecP.end(), 3);
      },
      false);
}

// Keeps the decimal places with their columns during a sort that moves the headings. Exchanging
// columns 2 and 5 swaps FDecP[1] and FDecP[4]; other kinds of exchange and indexes out of range
// are ignored.
void TNTabEd::TableSortExchange(uint8_t ExchgWhat, int index1, int index2) {
  const int n = static_cast<int>(FDecP.size());
  if (ExchgWhat != 1 || !FSortIncludeHd || index1 < 1 || index2 < 1 || index1 > n || index2 > n)
    return;
  std::swap(FDecP[index1 - 1], FDecP[index2 - 1]);
}

// Brings the grid's own arrays into line with the new table size, then pulls scroll position and
// selection back inside it. The arrays come first because the scroll bars and the repaint read
// them.
void TNTabEd::TableResized(int OldColumns, int, int NewColumns, int NewRows) {
  try {
    const int w = FColWidths.empty() ? FDefaultColWidth : FColWidths.back();
    // One entry for the name column, FColOffset for the attribute column and the rest for data: 4
    // columns with an offset of 1 need 6. Added columns take the width of the last one.
    FColWidths.resize(NewColumns + FColOffset + 1, w);
    FRowHeights.Resize(NewRows + FRowOffset + 1, FDefaultRowHeight);
    // New columns inherit the decimal places of the old last column, or 2 if there was none.
    // Growing from 3 to 5 columns when the third shows 4 decimals gives columns 4 and 5 also 4.
    const int d = (OldColumns >= 1 && OldColumns <= static_cast<int>(FDecP.size()))
                      ? FDecP[OldColumns - 1]
                      : 2;
    FDecP.resize(NewColumns, static_cast<int8_t>(d));
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTNTabedError>(this, "not enough memory on heap");
  }
  // Without data cells the last index can lie below the first scrollable one. Raising the upper
  // bound keeps the arguments of std::clamp valid.
  auto clampTo = [](int &v, int lo, int hi) { v = std::clamp(v, lo, std::max(lo, hi)); };
  clampTo(FLeftCol, FixedCols(), ColCount() - 1);
  clampTo(FTopRow, FixedRows(), RowCount() - 1);
  clampTo(FAnchorCol, FixedCols(), ColCount() - 1);
  clampTo(FCurCol, FixedCols(), ColCount() - 1);
  clampTo(FAnchorRow, FixedRows(), RowCount() - 1);
  clampTo(FCurRow, FixedRows(), RowCount() - 1);
  UpdateScrollBars();
  Repaint();
}

void TNTabEd::SetNrOfColumns(int n) {
  // Holds back the grid's reactions while the table resizes; ChangedSetup then reports the change
  // once.
  FInternSuppPaint = true;
  Data->Resize(n, NrOfRows());
  FInternSuppPaint = false;
  ChangedSetup();
}

void TNTabEd::SetNrOfRows(int n) {
  FInternSuppPaint = true;
  Data->Resize(NrOfColumns(), n);
  FInternSuppPaint = false;
  ChangedSetup();
}

void TNTabEd::Redimension(int NrCols, int NrRows) {
  FInternSuppPaint = true;
  // With no columns present, any decimal places left over must not carry on into the new ones.
  if (NrOfColumns() == 0) FDecP.clear();
  Data->Resize(NrCols, NrRows);
  FInternSuppPaint = false;
  ChangedSetup();
  Repaint();
}

// Index uses data numbering: from 1 on a data column, 0 the row names, negative the attribute
// column. With an offset of 1, index 3 reads FColWidths[4]. A column that does not exist has width
// 0.
int TNTabEd::GetColWidths(int Index) const {
  if (Index > 0) return Index + FColOffset < ColCount() ? FColWidths[Index + FColOffset] : 0;
  if (Index == 0) return FColWidths[0];
  return FColOffset == 1 ? FColWidths[1] : 0;
}

// Uses the same numbering as GetColWidths. The attribute column's width is also kept in
// FClassColWidth. A changed width alters how many columns fit, so the scroll bars are recomputed
// before the repaint.
void TNTabEd::SetColWidths(int Index, int Value) {
  if (Index > 0) {
    if (Index + FColOffset < ColCount()) FColWidths[Index + FColOffset] = Value;
  } else if (Index == 0) {
    FColWidths[0] = Value;
  } else if (FColOffset == 1) {
    FColWidths[1] = Value;
    FClassColWidth = Value;
  }
  UpdateScrollBars();
  Repaint();
  ChangedLayout();
}

// ---- geometry: the grid scrolls by whole cells, as the platform grid does; the page counts
// the fully visible cells ----

int TNTabEd::VisibleDataCols() const {
  return AxisFullyVisible(FColWidths, FixedCols(), FLeftCol, viewport()->width());
}

int TNTabEd::VisibleDataRows() const {
  return AxisFullyVisible(FRowHeights, FixedRows(), FTopRow, viewport()->height());
}

void TNTabEd::UpdateScrollBars() {
  if (Suppressed()) return;
  const int dataCols = ColCount() - FixedCols(), dataRows = RowCount() - FixedRows();
  const int pageC = VisibleDataCols(), pageR = VisibleDataRows();
  // Ranges are set before the values because a scroll bar limits its value to its range. With 20
  // data columns and 6 fully visible, the range is 0 to 14, and 14 brings the last column into
  // view.
  horizontalScrollBar()->setRange(0, std::max(0, dataCols - pageC));
  horizontalScrollBar()->setPageStep(pageC);
  verticalScrollBar()->setRange(0, std::max(0, dataRows - pageR));
  verticalScrollBar()->setPageStep(pageR);
  horizontalScrollBar()->setValue(FLeftCol - FixedCols());
  verticalScrollBar()->setValue(FTopRow - FixedRows());
}

// The pixel distances are ignored; the bars count whole cells and their values alone give the new
// top left cell.
void TNTabEd::scrollContentsBy(int, int) {
  const int lc = FixedCols() + horizontalScrollBar()->value();
  const int tr = FixedRows() + verticalScrollBar()->value();
  // UpdateScrollBars also moves the bars and can lead back here. When they merely confirm the
  // current position there is nothing to do.
  if (lc == FLeftCol && tr == FTopRow) return;
  FLeftCol = lc;
  FTopRow = tr;
  // The cell scrolls away from its editor: a refused text (already reported) is dropped.
  if (!HideInplaceEditor(true)) HideInplaceEditor(false);
  Repaint();
  AnnounceSelectionIfChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TNTabEd::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  // The number of cells that fit depends on the viewport, so page steps and ranges are stale after
  // a resize.
  UpdateScrollBars();
}

int TNTabEd::ColX(int ACol) const {
  return AxisPos(FColWidths, FixedCols(), FLeftCol, ACol, viewport()->width());
}

int TNTabEd::RowY(int ARow) const {
  return AxisPos(FRowHeights, FixedRows(), FTopRow, ARow, viewport()->height());
}

// A negative position means the cell is not on screen. The test also comes before the width
// lookup, so an index of -1 never reaches the arrays.
QRect TNTabEd::CellRect(int ACol, int ARow) const {
  const int x = ColX(ACol), y = RowY(ARow);
  if (x < 0 || y < 0) return {};
  return {x, y, FColWidths[ACol], FRowHeights[ARow]};
}

// Both outputs are written even when the point lies outside the cells, so they may be negative;
// use them only if the result is true.
bool TNTabEd::MouseToCell(QPoint p, int &ACol, int &ARow) const {
  ACol = AxisCellAt(FColWidths, FixedCols(), FLeftCol, p.x());
  ARow = AxisCellAt(FRowHeights, FixedRows(), FTopRow, p.y());
  return ACol >= 0 && ARow >= 0;
}

// Anchor and current cell may lie in any order; sorting them here lets all callers count on Left
// <= Right and Top <= Bottom.
TGridRect TNTabEd::Selection() const {
  return {std::min(FAnchorCol, FCurCol), std::min(FAnchorRow, FCurRow),
          std::max(FAnchorCol, FCurCol), std::max(FAnchorRow, FCurRow)};
}

// The anchor goes to the bottom right and the current cell to the top left: columns 2 to 4 give
// FAnchorCol 4 and FCurCol 2. Limiting to the scrollable cells keeps headings out of the
// selection. Nothing is announced here.
void TNTabEd::SetSelection(const TGridRect &r) {
  auto fit = [](int v, int lo, int hi) { return std::clamp(v, lo, std::max(lo, hi)); };
  FAnchorCol = fit(r.Right, FixedCols(), ColCount() - 1);
  FAnchorRow = fit(r.Bottom, FixedRows(), RowCount() - 1);
  FCurCol = fit(r.Left, FixedCols(), ColCount() - 1);
  FCurRow = fit(r.Top, FixedRows(), RowCount() - 1);
  Repaint();
}
