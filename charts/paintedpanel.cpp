// The settings every painted panel shares.
#include "charts/paintedpanel.h"

#include "foundation/colors.h"

#include <QGuiApplication>
#include <QPalette>

// Stores the settings shared by painted panels and calls the derived class's Repaint after a
// change. The setters for frame style, colour scheme and paint hold return early on an unchanged
// value, while visibility and font repaint every time. None of them tests FSuppressPaint before
// calling Repaint, so holding paint back is left to the override.
void PaletteFrameLines(TColorScheme Scheme, TColor &Grey, TColor &Light) {
  const QPalette pal = QGuiApplication::palette();
  Grey = Scheme == csSystem ? QColorToTColor(pal.color(QPalette::Dark)) : 0x808080;
  Light = Scheme == csSystem ? QColorToTColor(pal.color(QPalette::Light)) : 0xFFFFFF;
}

TPaintedPanel::TPaintedPanel(QObject *owner, int AWidth, int AHeight)
    : QObject(owner), FWidth(AWidth), FHeight(AHeight) {}

void TPaintedPanel::SetVisible(bool value) {
  FVisible = value;
  Repaint();
}

void TPaintedPanel::SetFont(const QFont &value) {
  FFont = value;
  Repaint();
}

void TPaintedPanel::SetFrameStyle(TFrameStyle value) {
  if (value == FFrameStyle) return;
  FFrameStyle = value;
  Repaint();
}

void TPaintedPanel::SetColorScheme(TColorScheme value) {
  if (value == FColorScheme) return;
  FColorScheme = value;
  // FColBlackLine is not passed, so it keeps its colour under every scheme.
  PaletteFrameLines(value, FColGrayLine, FColWhiteLine);
  Repaint();
}

void TPaintedPanel::SetSuppressPaint(bool value) {
  if (value == FSuppressPaint) return;
  FSuppressPaint = value;
  if (!value) Repaint();
}

// Writes the fields directly and does not repaint; size, visibility, font, mouse action and paint
// hold stay the target's own.
void TPaintedPanel::AssignPanel(const TPaintedPanel &Source) {
  FFrameStyle = Source.FFrameStyle;
  FColBlackLine = Source.FColBlackLine;
  FColGrayLine = Source.FColGrayLine;
  FColWhiteLine = Source.FColWhiteLine;
  FColorScheme = Source.FColorScheme;
  FMarginTop = Source.FMarginTop;
  FMarginBottom = Source.FMarginBottom;
  FMarginLeft = Source.FMarginLeft;
  FMarginRight = Source.FMarginRight;
}
