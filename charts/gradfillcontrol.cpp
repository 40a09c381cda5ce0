// Window of the gradient fill.
#include "charts/gradfillcontrol.h"

#include <QPainter>

// Links a widget to its gradient model: the model's change requests schedule a repaint, and each
// resize passes the new size back to the model.
TGradFillControl::TGradFillControl(QWidget *parent) : QWidget(parent), FModel(new TGradFill(this)) {
  FModel->OnInvalidate = [this] { update(); };
  resize(FModel->Width(), FModel->Height());
}

void TGradFillControl::paintEvent(QPaintEvent *) {
  QPainter p(this);
  FModel->Paint(p);
}

void TGradFillControl::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FModel->SetSize(width(), height());
}
