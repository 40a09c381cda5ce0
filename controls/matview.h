// TMatView, the overview picture of a data table: a strip per column, a box per cell whose area
// grows with the value, hollow boxes for cells without a number, marked columns or rows shown
// inverted and a cursor that follows the mouse.
#pragma once

#include "controls/matviewlayout.h"
#include "foundation/basetypes.h"

#include <QImage>
#include <QWidget>

class TBitFld;
class TDataTable;

class TMatView : public QWidget {
  Q_OBJECT

 public:
  enum TFrameStyle : int {
    fsNone,
    fsSimple,
    fsLowered,
    fsLoweredBold,
    fsRaised,
    fsRaisedBold,
    fsEmbossed,
    fsEngraved
  };
  enum TScaleMode : int { smAllData, smColumns };
  enum TDSelMode : int { slColumns, slRows };
  enum TMouseAction : int { maNone, maCurBigCross, maCurHorizLine, maCurVertLine };

  explicit TMatView(QWidget *owner = nullptr);

  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  TMouseAction MouseAction() const { return FMouseAction; }
  void SetMouseAction(TMouseAction Value);
  int RimLeft() const { return FLeftRim; }
  void SetRimLeft(int Value) { SetRim(FLeftRim, Value, width()); }
  int RimRight() const { return FRightRim; }
  void SetRimRight(int Value) { SetRim(FRightRim, Value, width()); }
  int RimTop() const { return FTopRim; }
  void SetRimTop(int Value) { SetRim(FTopRim, Value, height()); }
  int RimBottom() const { return FBottomRim; }
  void SetRimBottom(int Value) { SetRim(FBottomRim, Value, height()); }
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value) { Store(FFrameStyle, Value); }
  TColor ColorWinBakg() const { return FColorWinBakg; }
  void SetColorWinBakg(TColor Value) { Store(FColorWinBakg, Value); }
  TColor ColorData() const { return FColorData; }
  void SetColorData(TColor Value) { Store(FColorData, Value); }
  TColor ColorOutBakG() const { return FColorOutBakG; }
  void SetColorOutBakG(TColor Value) { Store(FColorOutBakG, Value); }
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  TScaleMode ScaleMode() const { return FScaleMode; }
  void SetScaleMode(TScaleMode Value) { Store(FScaleMode, Value); }

  // The table stays the caller's and must outlive its use here; nullptr shows the placeholder.
  TDataTable *DMatrix() const { return FDMatrix; }
  void SetDMatrix(TDataTable *Value);
  TDSelMode SelectMode() const { return FDSelMode; }
  void SetSelectMode(TDSelMode Value);
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool Value);
  // The cell under the last recorded mouse position.
  int Row() const;
  int Column() const;

  bool GetFSelFlags(int ix) const;
  void SetFSelFlags(int ix, bool Value);
  void ClearSelection();
  void SelectAll();
  void DeSelectAll();
  void InvertSelection();
  // Distance < 1 marks FirstIx alone.
  void RegularSelection(int FirstIx, int Distance);
  void StoreSelection();
  void ReloadSelection();

  TMatViewLayout Layout() const;
  // The picture; only the columns that meet Region are drawn (all for an empty region).
  QImage RenderImage(qreal dpr, const QRect &Region = {}) const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

 private:
  template <class T>
  void Store(T &field, const T &value) {
    if (field == value) return;
    field = value;
    update();
  }
  void SetRim(int &rim, int Value, int limit);
  int NrMarkable() const;
  void ResizeFlags();
  void PaintFrame(QPainter &p) const;
  void PaintPlaceholder(QPainter &p, TMatViewLayout &lay) const;
  void PaintColumn(QPainter &p, const TMatViewLayout &lay, int q, double lo, double hi) const;
  void PaintMarks(QPainter &p, const TMatViewLayout &lay) const;
  void PaintCursor(QPainter &p) const;

  TFrameStyle FFrameStyle = fsLowered;
  TColor FColorWinBakg, FColorData, FColorOutBakG;
  TColor FColBlackLine, FColGrayLine, FColWhiteLine;
  TColorScheme FColorScheme = csBWG;
  bool FSuppressPaint = false;
  TScaleMode FScaleMode = smColumns;
  int FMargin = 1;
  TDataTable *FDMatrix = nullptr;
  TBitFld *FSelFlags, *FSelFlagsBak;
  TDSelMode FDSelMode = slColumns;
  int FTopRim = 0, FBottomRim = 0, FLeftRim = 0, FRightRim = 0;
  TMouseAction FMouseAction = maCurVertLine;
  int FLastPosX = -1, FLastPosY = -1;
};
