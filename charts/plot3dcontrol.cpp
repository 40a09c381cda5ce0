// The window of the surface plot.
#include "charts/plot3dcontrol.h"

#include <QMouseEvent>
#include <QPainter>

// Joins the model to a Qt widget: resizes and mouse moves go into the model, whose repaint
// callback schedules update(), and paintEvent then copies the finished picture.
TPlot3DControl::TPlot3DControl(QWidget *parent) : QWidget(parent), FModel(new TPlot3D(this)) {
  // Without tracking, moves with no button held would not arrive, and MouseMove takes its drag
  // anchors from those.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(FModel->Width(), FModel->Height());
  FModel->OnRepaint = [this] { update(); };
}

void TPlot3DControl::paintEvent(QPaintEvent *) {
  QPainter(this).drawImage(0, 0, FModel->Picture());
}

void TPlot3DControl::resizeEvent(QResizeEvent *) {
  FModel->SetSize(width(), height());
}

void TPlot3DControl::mouseMoveEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  FModel->MouseMove(pos.x(), pos.y(), event->buttons() & Qt::LeftButton,
                    event->buttons() & Qt::RightButton, event->modifiers());
}
