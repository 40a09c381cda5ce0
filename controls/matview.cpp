// TMatView: properties, marks and mouse.
#include "controls/matview.h"

#include "controls/drawing/controlcolors.h"
#include "datatable/datatable.h"
#include "foundation/bitfield.h"

#include <QMouseEvent>

using namespace VclColors;

// Holds the state behind the picture of a data table: settings, marks and the last mouse position,
// with update() called when a change should show. Marks are bits counted from 1 in FSelFlags and
// stand for columns or rows according to FDSelMode; FSelFlagsBak keeps one stored copy. SetDMatrix
// sizes and clears both, so marks are to be set after the table. Row and Column are worked out
// from the mouse position through Layout at each call.
TMatView::TMatView(QWidget *owner)
    : QWidget(owner),
      FColorWinBakg(clSilver),
      FColorData(clBlack),
      FColorOutBakG(clBtnFace),
      FColBlackLine(clBlack),
      FColGrayLine(clGray),
      FColWhiteLine(clWhite),
      FSelFlags(new TBitFld(this)),
      FSelFlagsBak(new TBitFld(this)) {
  FSelFlags->SetSize(1);
  FSelFlagsBak->SetSize(1);
  resize(200, 100);
  setMouseTracking(true);
}

void TMatView::SetMargin(int Value) {
  if (Value == FMargin || Value < 0) return;
  // At 200 by 100 pixels a value of 80 becomes 50, half the height. The limit is applied only
  // here, not on a later resize.
  FMargin = std::min(std::min(Value, width() / 2), height() / 2);
  update();
}

void TMatView::SetRim(int &rim, int Value, int limit) {
  if (Value == rim || Value < 0) return;
  rim = std::min(Value, limit);
  update();
}

void TMatView::SetMouseAction(TMouseAction Value) {
  if (Value == FMouseAction) return;
  FMouseAction = Value;
  update();
}

void TMatView::SetColorScheme(TColorScheme Value) {
  if (Value == FColorScheme) return;
  FColorScheme = Value;
  SchemeLineColors(Value, FColGrayLine, FColWhiteLine);
  update();
}

void TMatView::ResizeFlags() {
  // The longer side, so the fields fit either mode: 5 columns and 300 rows give 300 bits.
  const int n = std::max(FDMatrix->NrOfColumns(), FDMatrix->NrOfRows());
  for (TBitFld *f : {FSelFlags, FSelFlagsBak}) {
    f->SetSize(n);
    f->Clear();
  }
}

void TMatView::SetDMatrix(TDataTable *Value) {
  FDMatrix = Value;
  if (FDMatrix) ResizeFlags();
  // The cursor stood over a cell of the table as it was; the next mouse move places it anew.
  FLastPosX = FLastPosY = -1;
  update();
}

void TMatView::SetSelectMode(TDSelMode Value) {
  FDSelMode = Value;
  // Bit 3 would change from column 3 to row 3, so the marks are dropped, even if the mode is set
  // to its present value.
  if (FDMatrix) ResizeFlags();
  update();
}

void TMatView::SetSuppressPaint(bool Value) {
  if (Value == FSuppressPaint) return;
  FSuppressPaint = Value;
  // Makes up for changes that came while painting was suppressed.
  if (!Value) update();
}

TMatViewLayout TMatView::Layout() const {
  TMatViewLayout lay;
  lay.W = width();
  lay.H = height();
  lay.L = FLeftRim;
  lay.T = FTopRim;
  lay.Rr = FRightRim;
  lay.Br = FBottomRim;
  lay.M = FMargin;
  if (FDMatrix) lay.Compute(FDMatrix->NrOfColumns(), FDMatrix->NrOfRows());
  return lay;
}

int TMatView::Row() const {
  return FDMatrix ? Layout().RowAt(FLastPosY) : 1;
}
int TMatView::Column() const {
  return FDMatrix ? Layout().ColumnAt(FLastPosX) : 1;
}

bool TMatView::GetFSelFlags(int ix) const {
  return FSelFlags->GetBit(ix);
}

void TMatView::SetFSelFlags(int ix, bool Value) {
  FSelFlags->SetBit(ix, Value);
  update();
}

void TMatView::ClearSelection() {
  FSelFlags->Clear();
  update();
}

int TMatView::NrMarkable() const {
  if (!FDMatrix) return 0;
  return FDSelMode == slRows ? FDMatrix->NrOfRows() : FDMatrix->NrOfColumns();
}

void TMatView::SelectAll() {
  // Touches only the indices of the present mode, whereas ClearSelection clears the whole field.
  for (int i = 1; i <= NrMarkable(); ++i) FSelFlags->SetBit(i, true);
  update();
}

void TMatView::DeSelectAll() {
  for (int i = 1; i <= NrMarkable(); ++i) FSelFlags->SetBit(i, false);
  update();
}

void TMatView::InvertSelection() {
  for (int i = 1; i <= NrMarkable(); ++i) FSelFlags->ToggleBit(i);
  update();
}

void TMatView::RegularSelection(int FirstIx, int Distance) {
  FSelFlags->Clear();
  for (int ix : RegularSelectionIndices(FirstIx, Distance, NrMarkable()))
    FSelFlags->SetBit(ix, true);
  update();
}

void TMatView::StoreSelection() {
  // Both fields are always resized together, so the indices match. A new table or SetSelectMode
  // clears the stored copy as well.
  for (int i = 1; i <= FSelFlags->Size(); ++i) FSelFlagsBak->SetBit(i, FSelFlags->GetBit(i));
}

void TMatView::ReloadSelection() {
  for (int i = 1; i <= FSelFlags->Size(); ++i) FSelFlags->SetBit(i, FSelFlagsBak->GetBit(i));
  update();
}

void TMatView::mouseMoveEvent(QMouseEvent *event) {
  QWidget::mouseMoveEvent(event);
  const QPoint pt = event->position().toPoint();
  const int x = pt.x(), y = pt.y(), W = width(), H = height();
  const bool inY = y >= FTopRim + 2 && y <= H - FBottomRim - 2;
  const bool inX = x >= FLeftRim + 2 && x <= W - FRightRim - 2;
  // With maNone each position is recorded, so Row and Column keep following the mouse; the other
  // actions keep the last position inside their limits. With a height of 100 and no rims, y counts
  // from 2 to 98.
  const bool take = FMouseAction == maNone || (FMouseAction == maCurBigCross && inX && inY) ||
                    (FMouseAction == maCurHorizLine && inY) ||
                    (FMouseAction == maCurVertLine && inX);
  if (!take) return;
  FLastPosX = x;
  FLastPosY = y;
  // Without a cursor to draw, a move changes nothing in the picture.
  if (FMouseAction != maNone) update();
}
