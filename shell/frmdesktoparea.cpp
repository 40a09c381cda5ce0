// Painting the desktop behind the windows.
#include "shell/frmdesktoparea.h"

#include "foundation/colors.h"

#include <QPainter>
#include <QScrollBar>

TDesktopArea::TDesktopArea(QWidget *parent) : QMdiArea(parent) {}

// The update goes to the viewport because a scroll area paints its contents there, not on itself.
void TDesktopArea::SetLook(const TDesktopLook &Look) {
  FLook = Look;
  viewport()->update();
}

void TDesktopArea::SetDesktopColor(TColor Color) {
  setBackground(TColorToQColor(Color));
  viewport()->update();
}

QImage TDesktopArea::RenderBackground() const {
  QImage image(viewport()->size(), QImage::Format_RGB32);
  image.fill(background().color());
  QPainter painter(&image);
  PaintDesktopBackground(painter, image.size(), FLook, verticalScrollBar()->value());
  return image;
}

// The base class fills the background first, so the picture or grid must be painted after it. The
// child windows are widgets of their own and still appear on top.
void TDesktopArea::paintEvent(QPaintEvent *event) {
  QMdiArea::paintEvent(event);
  QPainter painter(viewport());
  PaintDesktopBackground(painter, viewport()->size(), FLook, verticalScrollBar()->value());
}
