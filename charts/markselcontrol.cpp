// Window of the plot-symbol selector.
#include "charts/markselcontrol.h"

#include <QMouseEvent>
#include <QPainter>

// Feeds size and mouse events to the selector model and shows its finished picture again whenever
// the model reports a change.
TMarkSelControl::TMarkSelControl(QWidget *parent) : QWidget(parent), FModel(new TMarkSel(this)) {
  FModel->OnImageChanged = [this] { update(); };
  // Without tracking, Qt reports moves only while a button is held, and hovering would not
  // highlight.
  setMouseTracking(true);
  resize(FModel->Width(), FModel->Height());
}

void TMarkSelControl::paintEvent(QPaintEvent *) {
  // Paint clears the flag, so the update requested by its own notification merely copies the
  // picture again.
  if (FModel->NeedsPaint()) FModel->Paint();
  QPainter p(this);
  p.drawImage(0, 0, FModel->Image());
}

void TMarkSelControl::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FModel->SetSize(width(), height());
}

void TMarkSelControl::mouseMoveEvent(QMouseEvent *event) {
  QWidget::mouseMoveEvent(event);
  const QPoint pos = event->position().toPoint();
  FModel->MouseMove(pos.x(), pos.y());
}

void TMarkSelControl::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) FModel->LeftButtonUp(pos.x(), pos.y());
}

// Qt sends a release before and after this event, so a double click also runs LeftButtonUp.
void TMarkSelControl::mouseDoubleClickEvent(QMouseEvent *event) {
  QWidget::mouseDoubleClickEvent(event);
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) FModel->LeftDblClick(pos.x(), pos.y());
}
