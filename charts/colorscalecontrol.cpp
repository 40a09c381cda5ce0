// Window of the colour scale bar.
#include "charts/colorscalecontrol.h"

#include <QMouseEvent>
#include <QPainter>

// Puts a TColorScale model into a widget. The constructor has the model's OnImageChanged call
// update(), so a changed image comes back through paintEvent, which copies it to the top left
// corner. Size and mouse positions go the other way, from the Qt handlers to the model, after the
// base class has seen the event.
TColorScaleControl::TColorScaleControl(QWidget *parent)
    : QWidget(parent), FModel(new TColorScale(this)) {
  FModel->OnImageChanged = [this] { update(); };
  FModel->SetFont(font());
  setMouseTracking(true);
  resize(FModel->Width(), FModel->Height());
}

void TColorScaleControl::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawImage(0, 0, FModel->Image());
}

void TColorScaleControl::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FModel->SetBounds(x(), y(), width(), height());
}

void TColorScaleControl::mousePressEvent(QMouseEvent *event) {
  QWidget::mousePressEvent(event);
  const QPoint pos = event->position().toPoint();
  FModel->MouseDown(event->button() == Qt::LeftButton, pos.x(), pos.y());
}

void TColorScaleControl::mouseMoveEvent(QMouseEvent *event) {
  QWidget::mouseMoveEvent(event);
  const QPoint pos = event->position().toPoint();
  // During a move button() is NoButton, so the held buttons are tested instead.
  FModel->MouseMove(event->buttons() & Qt::LeftButton, event->modifiers(), pos.x(), pos.y());
}

void TColorScaleControl::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  const QPoint pos = event->position().toPoint();
  FModel->MouseUp(event->button() == Qt::LeftButton, pos.x(), pos.y());
}
