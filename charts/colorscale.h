// The colour scale bar: a palette spread over a value range, an axis scale along the bar, an
// optional caption and a cross-hair marking one value; converts values to colours and back, and
// lets the mouse drag the cross-hair or pan and zoom the colour range. The model paints into its
// own picture; TColorScaleControl shows it and passes size and mouse on.
#pragma once

#include "charts/paintedpanel.h"
#include "charts/scale.h"
#include "foundation/chartlabels.h"
#include "foundation/fontstyles.h"
#include "foundation/palette.h"

#include <QImage>
#include <QObject>

#include <functional>

enum TColScaleOrientation : int { csoHorizontal = 0, csoVertical = 1 };

// The keys held during a mouse event.
using TShiftState = Qt::KeyboardModifiers;
using TMouseMoveInColorScaleEvent =
    std::function<void(QObject *Sender, bool InScale, TShiftState Shift, double rMousePos)>;

class TColorScale : public TPaintedPanel {
 public:
  // 300 x 75, horizontal, both ranges -10..10, palette of 1000 colours, red dotted cross-hair.
  explicit TColorScale(QObject *owner = nullptr);

  // Copies the settings, the inner scale and the palette of Source (not the size) and repaints.
  void Assign(const TColorScale &Source);
  void AssignTo(TColorScale &Dest) const { Dest.Assign(*this); }

  // Renders the control into Image() (nothing while invisible or suppressed).
  void Paint();
  const QImage &Image() const { return FGrafBmp; }
  // The last painted image into Bitmap at (PosX, PosY); a negative position resizes Bitmap to
  // the image and copies to (0, 0). Nothing for nullptr.
  void CopyToBitMap(QImage *Bitmap, int PosX, int PosY) const;

  // New size, then the inner scale's layout; repaints.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  // Palette colour of v: ColorLow gets the first, ColorHigh the last; an empty colour range
  // gives the middle one.
  TColor ValueToColor(double v) const;
  // The value of the palette colour nearest to cl.
  double ColorToValue(TColor cl) const;
  int ValueToPixel(double v) const { return FScale->ConvertToPixelCoords(v); }
  // Both ranges; equal bounds widen to lowval - 1 .. highval + 1.
  void SetScaleRange(double lowval, double highval);

  TColorArray &ColorArray() { return *FColorArray; }
  const TColorArray &ColorArray() const { return *FColorArray; }
  TScale &Scale() { return *FScale; }
  const TScale &Scale() const { return *FScale; }
  TCrossHair &CrossHair() { return *FCrossHair; }
  void SetCrossHair(const TCrossHair &value);

  double ScaleRangeLow() const { return FColSclMin; }
  void SetScaleRangeLow(double value);
  double ScaleRangeHigh() const { return FColSclMax; }
  void SetScaleRangeHigh(double value);
  double ColorLow() const { return FColorLow; }
  void SetColorLow(double value);
  double ColorHigh() const { return FColorHigh; }
  void SetColorHigh(double value);
  void SetMarginTop(int value);
  void SetMarginBottom(int value);
  void SetMarginLeft(int value);
  void SetMarginRight(int value);
  // 2..10, kept by the inner scale.
  int MinTicks() const { return FScale->MinTicks(); }
  void SetMinTicks(int value);
  TColScaleOrientation Orientation() const { return FColScaleOrient; }
  void SetOrientation(TColScaleOrientation value);

  const QString &Caption() const { return FCaption; }
  void SetCaption(const QString &value);
  TColor CaptionColor() const { return FCaptColor; }
  void SetCaptionColor(TColor value);
  int CaptionPosX() const { return FCaptPosX; }
  void SetCaptionPosX(int value);
  int CaptionPosY() const { return FCaptPosY; }
  void SetCaptionPosY(int value);
  int CaptionSize() const { return FCaptSize; }
  void SetCaptionSize(int value);
  TFontStyles CaptionStyle() const { return FCaptStyle; }
  void SetCaptionStyle(TFontStyles value);
  TColor ColorSclBkgd() const { return FColorSclBkgd; }
  void SetColorSclBkgd(TColor value);
  TColor ColorOfScale() const { return FColorScale; }
  void SetColorOfScale(TColor value);
  bool ExtendColors() const { return FExtendColors; }
  void SetExtendColors(bool value);
  bool FramedColorScale() const { return FFramedColors; }
  void SetFramedColorScale(bool value);
  TZoomPanMode ZoomPanMode() const { return FZoomPanMode; }

  // Mouse input of the window; of the mouse actions only maDragCrossH and maZoomPanColors act.
  void MouseDown(bool LeftButton, int X, int Y);
  void MouseMove(bool LeftButtonDown, TShiftState Shift, int X, int Y);
  void MouseUp(bool LeftButton, int X, int Y);

  TNotifyEvent OnCrossHairMove;
  TScaleRenderedEvent OnDataRendered;
  TMouseMoveInColorScaleEvent OnMouseMoveInScale;
  TZoomPanEvent OnZoomPan;

 private:
  void Repaint() override { Paint(); }
  void LayoutScale();
  void TakeScaleRange();
  void PaintBand(QPainter &p, int n) const;
  void PaintCrossHair(QPainter &p) const;
  // Value under the mouse along the bar.
  double ValueAt(int X, int Y) const;
  template <class T>
  void Store(T &field, const T &value);

  QString FCaption;
  TColor FCaptColor = 0;
  int FCaptPosX = 10;
  int FCaptPosY = 10;
  int FCaptSize = 12;
  TFontStyles FCaptStyle = fsBold;
  double FColSclMin = -10;
  double FColSclMax = 10;
  TCrossHair *FCrossHair;
  bool FExtendColors = false;
  bool FLeftButWasDown = false;
  int FMouseAnchorX = 0;
  int FMouseAnchorY = 0;
  double FAnchorSclLow = 0;
  double FAnchorSclHigh = 0;
  TZoomPanMode FZoomPanMode = zpmPan;
  bool FFramedColors = true;
  double FColorLow = -10;
  double FColorHigh = 10;
  TColScaleOrientation FColScaleOrient = csoHorizontal;
  TColor FColorSclBkgd = 0xC0C0C0;
  TColor FColorScale = 0;
  TScale *FScale;
  TColorArray *FColorArray;
  QImage FGrafBmp;
};
