// Window of the stand-alone axis scale.
#include "charts/scalecontrol.h"

#include <QMouseEvent>
#include <QPainter>

TScaleControl::TScaleControl(QWidget *parent) : QWidget(parent), FScale(new TScale(this)) {
  // Paint ends by calling this handler. Without the flag, painting a transparent scale inside
  // paintEvent would request the next paint event, and so on without end.
  FScale->OnImageChanged = [this] {
    if (!FPainting) update();
  };
  resize(FScale->Width(), FScale->Height());
}

// The scale starts painting once it has a window, as a control does when its window is created.
void TScaleControl::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The font goes in before suppression ends, so the first visible painting already uses it.
  FScale->SetFont(font());
  FScale->SetSuppressPaint(false);
}

void TScaleControl::paintEvent(QPaintEvent *) {
  // An opaque scale has already painted its image when a setting changed; a transparent one is
  // rendered only now, over the background Qt has prepared.
  if (FScale->Transparent()) {
    FPainting = true;
    FScale->Paint();
    FPainting = false;
  }
  QPainter p(this);
  p.drawImage(0, 0, FScale->Image());
}

void TScaleControl::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FScale->SetBounds(x(), y(), width(), height());
}

void TScaleControl::mouseMoveEvent(QMouseEvent *event) {
  QWidget::mouseMoveEvent(event);
  const QPoint pos = event->position().toPoint();
  FScale->MouseMove(event->buttons() & Qt::LeftButton, pos.x(), pos.y());
}

void TScaleControl::mouseReleaseEvent(QMouseEvent *event) {
  FScale->MouseUp();
  QWidget::mouseReleaseEvent(event);
}

void TScaleControl::mouseDoubleClickEvent(QMouseEvent *event) {
  FScale->DblClick();
  QWidget::mouseDoubleClickEvent(event);
}
