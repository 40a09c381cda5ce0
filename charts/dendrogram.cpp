// The dendrogram window.
#include "charts/dendrogram.h"

#include "charts/eventguard.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace {
// Shows a TDendrogramModel in a widget and feeds it with Qt events. Resize, font and mouse
// handlers call the model inside Guarded; the model draws its picture and answers through
// OnRepaint, which leads back to paintEvent. The model starts with painting suppressed, and
// showEvent lifts that.
constexpr int MinSize = 120;
}  // namespace

TDendrogram::TDendrogram(QWidget *parent) : QWidget(parent), FModel(new TDendrogramModel(this)) {
  setMouseTracking(true);
  // Qt then leaves the background unerased, so paintEvent has to cover the widget with the
  // picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(MinSize, MinSize);
  FModel->SetFont(font());
  resize(FModel->Width(), FModel->Height());
  FModel->OnRepaint = [this] { update(); };
  FModel->OnOverlayChanged = [this] { update(); };
  FModel->OnSetCursor = [this](Qt::CursorShape Shape) {
    if (Shape == Qt::ArrowCursor)
      unsetCursor();
    else
      setCursor(Shape);
  };
}

void TDendrogram::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  setGeometry(ALeft, ATop, std::max(AWidth, MinSize), std::max(AHeight, MinSize));
}

void TDendrogram::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawImage(0, 0, FModel->Picture());
  if (FModel->ZoomState() != zsDrawWin) return;
  // XOR with white inverts each pixel below the outline, for example 0xC0DCC0 to 0x3F233F.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(QPen(Qt::white, 0));
  p.setBrush(Qt::NoBrush);
  // The corner may lie left of or above the anchor; normalized() puts the edges in order.
  p.drawRect(QRect(FModel->ZoomWindowAnchor(), FModel->ZoomWindowCorner()).normalized());
}

void TDendrogram::resizeEvent(QResizeEvent *) {
  Guarded([&] { FModel->SetSize(width(), height()); });
}

void TDendrogram::showEvent(QShowEvent *) {
  // Paints on the first show only; later calls find suppression already off.
  Guarded([&] { FModel->SetSuppressPaint(false); });
}

void TDendrogram::changeEvent(QEvent *event) {
  if (event->type() == QEvent::FontChange) Guarded([&] { FModel->SetFont(font()); });
  QWidget::changeEvent(event);
}

void TDendrogram::mousePressEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  Guarded([&] { FModel->MouseDown(event->button(), event->buttons(), p.x(), p.y()); });
}

void TDendrogram::mouseMoveEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  Guarded([&] { FModel->MouseMove(event->buttons(), p.x(), p.y()); });
}

void TDendrogram::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  Guarded([&] { FModel->MouseUp(event->button(), event->buttons(), p.x(), p.y()); });
}
