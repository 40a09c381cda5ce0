// The gradient fill: a panel filled with a gradient between two colours in one of nine patterns,
// with an optional line hatch and a frame. The model draws on any image; TGradFillControl shows it.
#pragma once

#include "foundation/basetypes.h"

#include <QImage>
#include <QObject>

#include <cstdint>
#include <functional>

class QPainter;

enum TGradType : int {
  gtHoriz = 0,
  gtVert = 1,
  gtMidBandHoriz = 2,
  gtMidBandVert = 3,
  gtEllipticFull = 4,
  gtEllipticFit = 5,
  gtRadial = 6,
  gtDiagGrid = 7,
  gtRect = 8
};

enum TGridMode : int { gmNone = 0, gmHoriz = 1, gmVert = 2, gmBoth = 3 };

// a * b / c in 64 bits rounded to the nearest integer, halves away from zero; -1 when c is 0.
int GradMulDiv(int64_t a, int64_t b, int64_t c);

// Colour step k of n between First and Last, per channel first + MulDiv(k, difference, n) held
// in a byte; n = 0 gives First.
TColor GradStepColor(TColor First, TColor Last, int k, int n);

class TGradFill : public QObject {
 public:
  // 121 x 121, maroon to yellow in 16 horizontal bands, no hatch, no frame.
  explicit TGradFill(QObject *owner = nullptr);

  // The pattern, hatch and frame on bmp: the pattern over the image's size, the frame around
  // the control's own size. A single colour step (or a grid too low for its lines) fills with the
  // first colour.
  void DrawGradient(QImage &bmp) const;
  // The control's picture at (0, 0) of Canvas; then OnPaint.
  void Paint(QPainter &Canvas);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int AWidth, int AHeight);

  TColor ColorFirst() const { return FColorFirst; }
  void SetColorFirst(TColor value);
  TColor ColorLast() const { return FColorLast; }
  void SetColorLast(TColor value);
  // Exchanges the colours in effect; the pair as set is kept.
  bool ColorFlipped() const { return FColorsFlipped; }
  void SetColorFlipped(bool value);
  TGradType FillType() const { return FGradType; }
  void SetFillType(TGradType value);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle value);
  TColor GridColor() const { return FGridColor; }
  void SetGridColor(TColor value);
  TGridMode GridMode() const { return FGridMode; }
  void SetGridMode(TGridMode value);
  // 1..255.
  int NrColors() const { return FNrColors; }
  void SetNrColors(int value);

  TNotifyEvent OnPaint;
  // Set by the window: asks for a repaint later.
  std::function<void()> OnInvalidate;

 private:
  void Invalidate();
  void DrawPattern(QPainter &p, int W, int H) const;

  int FNrColors = 16;
  TGradType FGradType = gtHoriz;
  TColor FColorFirst = 0x000080;
  TColor FColorLast = 0x00FFFF;
  TColor FColFirstOrg = 0x000080;
  TColor FColLastOrg = 0x00FFFF;
  bool FColorsFlipped = false;
  TFrameStyle FFrameStyle = fsNone;
  TGridMode FGridMode = gmNone;
  TColor FGridColor = 0x800000;
  int FWidth = 121;
  int FHeight = 121;
};
