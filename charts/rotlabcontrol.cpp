// Window of the rotated label.
#include "charts/rotlabcontrol.h"

#include <QEvent>
#include <QPainter>

TRotLabControl::TRotLabControl(QWidget *parent) : QWidget(parent), FModel(new TRotLab(this)) {
  // repaint() paints before it returns, so an immediate refresh shows at once. A hidden window, or
  // a refresh that can wait, only gets update(), whose requests Qt merges.
  FModel->OnRefresh = [this](bool immediate) {
    if (immediate && isVisible())
      repaint();
    else
      update();
  };
  resize(FModel->Width(), FModel->Height());
}

void TRotLabControl::paintEvent(QPaintEvent *) {
  QPainter p(this);
  FModel->Paint(p);
}

void TRotLabControl::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FModel->Resized(width(), height(), parentWidget() != nullptr);
}

void TRotLabControl::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // Qt also sends this event when a parent is switched, so the model gets the effective state.
  if (event->type() == QEvent::EnabledChange) FModel->SetEnabled(isEnabled());
}
