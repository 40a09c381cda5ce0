// What the axis scale and the colour scale bar share: a panel of its own size, painted by the
// panel itself, with margins around what it draws, a frame in the line colours of a colour
// scheme, a mouse action and a switch that holds painting back.
#pragma once

#include "foundation/basetypes.h"

#include <QFont>
#include <QObject>

#include <functional>

// The frame's grey and light lines in Scheme: the desktop palette's dark and light colours
// (csSystem), else grey and white.
void PaletteFrameLines(TColorScheme Scheme, TColor &Grey, TColor &Light);

class TPaintedPanel : public QObject {
 public:
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  const QFont &Font() const { return FFont; }
  void SetFont(const QFont &value);

  // Each panel limits and applies its margins its own way.
  int MarginTop() const { return FMarginTop; }
  int MarginBottom() const { return FMarginBottom; }
  int MarginLeft() const { return FMarginLeft; }
  int MarginRight() const { return FMarginRight; }

  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle value);
  // csSystem takes the frame's grey and light lines from the desktop's palette.
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme value);
  TMouseActMode MouseAction() const { return FMouseAction; }
  void SetMouseAction(TMouseActMode value) { FMouseAction = value; }
  // Switching it off paints at once.
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool value);

  // Set by the window that shows the panel: asks it to show the panel's picture again.
  std::function<void()> OnImageChanged;

 protected:
  TPaintedPanel(QObject *owner, int AWidth, int AHeight);
  // Paints after a setting changed.
  virtual void Repaint() = 0;
  // Frame style, scheme, line colours and margins of Source.
  void AssignPanel(const TPaintedPanel &Source);

  int FWidth;
  int FHeight;
  bool FVisible = true;
  QFont FFont;
  int FMarginTop = 0;
  int FMarginBottom = 0;
  int FMarginLeft = 0;
  int FMarginRight = 0;
  TFrameStyle FFrameStyle = fsLowered;
  TColor FColBlackLine = 0;
  TColor FColGrayLine = 0x808080;
  TColor FColWhiteLine = 0xFFFFFF;
  TColorScheme FColorScheme = csBWG;
  TMouseActMode FMouseAction = maNone;
  bool FSuppressPaint = false;
};
