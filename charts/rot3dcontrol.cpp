// The window of the 3D display.
#include "charts/rot3dcontrol.h"

#include <QMouseEvent>
#include <QPainter>

// Hosts the model in a widget: size and mouse events go into it, and its callbacks come back as
// update(), so paintEvent only shows the picture the model holds, with the trace drawn over it.
TRot3DControl::TRot3DControl(QWidget *parent) : QWidget(parent), FModel(new TRot3D(this)) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(FModel->Width(), FModel->Height());
  FModel->OnRepaint = [this] { update(); };
  FModel->OnTraceChanged = [this] { update(); };
}

void TRot3DControl::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (FModel->NumMTracePoints() < 2) {
    p.drawImage(0, 0, FModel->Picture());
    return;
  }
  // The copy shares its pixels until a painter opens on it and detaches them, so the trace stays
  // out of the model's picture.
  QImage img = FModel->Picture();
  {
    // The inner block ends this painter before img is drawn to the window.
    QPainter ip(&img);
    FModel->DrawMouseTrace(ip);
  }
  p.drawImage(0, 0, img);
}

void TRot3DControl::resizeEvent(QResizeEvent *) {
  FModel->SetSize(width(), height());
}

void TRot3DControl::mouseMoveEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  // With mouse tracking on, moves also arrive while no button is held; both flags are then false.
  FModel->MouseMove(pos.x(), pos.y(), event->buttons() & Qt::LeftButton,
                    event->buttons() & Qt::RightButton);
}

void TRot3DControl::mouseReleaseEvent(QMouseEvent *) {
  FModel->MouseUp();
}
