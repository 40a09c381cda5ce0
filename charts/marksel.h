// The plot-symbol selector: the 52 plot symbols in a grid, the symbol under the mouse
// highlighted, a click picks one; hidden symbols leave no gap. The model paints into its own
// picture; TMarkSelControl shows it and passes size and mouse on.
#pragma once

#include "foundation/basetypes.h"

#include <QImage>
#include <QObject>
#include <QPoint>

#include <algorithm>
#include <array>
#include <functional>

class QPainter;

using TMarkClickEvent = std::function<void(QObject *Sender, int X, int Y, int Mark)>;

inline constexpr int NrOfPlotSymbols = 52;

class TMarkSel : public QObject {
 public:
  // 236 x 178, 8 columns by 6 rows, every symbol visible, none selected.
  explicit TMarkSel(QObject *owner = nullptr);

  // Renders the whole grid into Image(); then OnPaint. The highlight is gone until the mouse
  // moves to another symbol.
  void Paint();
  const QImage &Image() const { return FImage; }
  // An invalidation waits for the window's next paint.
  bool NeedsPaint() const { return FNeedsPaint; }

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int AWidth, int AHeight);

  // Symbols 1..51 shown or hidden (symbol 0 keeps its state); redraws.
  void ShowAllMarks();
  void HideAllMarks();
  // Outside 0..51 reads symbol 0.
  bool GetVis(int ix) const;
  // Only symbols 1..51; redraws.
  void SetVis(int ix, bool Value);
  // Anchor of a visible symbol's cell after the last paint.
  QPoint MarkCoords(int ix) const { return FMarkCoords[size_t(std::clamp(ix, 0, 51))]; }
  // The visible symbol whose anchor is nearest to (X, Y), the lowest code on ties.
  int NearestMark(int X, int Y) const;
  int HighlightedMark() const { return FLastHiLite; }

  // 1..51.
  int NrOfColumns() const { return FNrCols; }
  void SetNrOfColumns(int value);
  int NrOfRows() const { return FNrRows; }
  void SetNrOfRows(int value);
  TColor ColorBackGnd() const { return FColorBG; }
  void SetColorBackGnd(TColor value);
  TColor ColorMarks() const { return FColorFG; }
  void SetColorMarks(TColor value);
  TColor ColorHiLiteBG() const { return FColorHiLite; }
  void SetColorHiLiteBG(TColor value);
  TColor ColorHiLiteSymbol() const { return FColorHiSymb; }
  void SetColorHiLiteSymbol(TColor value);
  TColor ColorSelBG() const { return FColorSelBG; }
  void SetColorSelBG(TColor value);
  TColor ColorSelFG() const { return FColorSelFG; }
  void SetColorSelFG(TColor value);
  // A disabled selector is grey and takes no mouse input.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle value);
  // -1 (none) .. 51.
  int Selected() const { return FSelected; }
  void SetSelected(int value);
  bool ShowZeroAsCross() const { return FZeroAsCross; }
  void SetShowZeroAsCross(bool value);

  // Mouse input of the window.
  void MouseMove(int X, int Y);
  // Both coordinates -1: nothing happens.
  void LeftButtonUp(int X, int Y);
  void LeftDblClick(int X, int Y);

  TMarkClickEvent OnMarkClick;
  TMarkClickEvent OnMarkDblClick;
  TNotifyEvent OnPaint;
  // Set by the window: asks it to show Image() again.
  std::function<void()> OnImageChanged;

 private:
  void Invalidate();
  void ImageChanged();
  template <class T>
  void Redraw(T &field, const T &value);
  void DrawCell(QPainter &p, int ix, TColor pen, TColor brush, int inset0, int inset1) const;
  void DrawSymbol(QPainter &p, int ix, TColor pen) const;
  void Highlight(int ix);
  void Unhighlight(int ix);
  void Clicked(int X, int Y, const TMarkClickEvent &event);

  std::array<bool, NrOfPlotSymbols> FMarkVis{};
  std::array<QPoint, NrOfPlotSymbols> FMarkCoords{};
  TColor FColorBG = 0;
  TColor FColorFG = 0;
  TColor FColorSelFG = 0x800000;
  TColor FColorSelBG = 0xFFFFFF;
  int FSelected = -1;
  TFrameStyle FFrameStyle = fsEngraved;
  int FLastHiLite = 0;
  TColor FColorHiLite = 0x0000FF;
  TColor FColorHiSymb = 0xFFFFFF;
  int FNrCols = 8;
  int FNrRows = 6;
  bool FEnabled = true;
  bool FZeroAsCross = true;
  int FMarkMarginHorz = 0;
  int FMarkMarginVert = 0;
  int FMarkDistHorz = 0;
  int FMarkDistVert = 0;
  int FWidth = 236;
  int FHeight = 178;
  bool FNeedsPaint = true;
  QImage FImage;
};
