// The digitizer's image view.
#include "dataedit/frmdigiimageview.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTransform>
#include <QWheelEvent>

#include <cmath>

// Shows a bitmap at a zoom factor in a scrollable viewport and hands mouse and wheel input to the
// owner through callbacks. The scroll bars hold the position and FZoom the scale; Mapping combines
// them into the conversion between control and bitmap coordinates that painting, zooming and the
// owner share. A change of image, zoom or viewport size has to be followed by UpdateScrollBars, so
// that the ranges fit before a position is set.
TDigiImageView::TDigiImageView(QWidget *parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("ImgScan"));
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TDigiImageView::SetBitmap(const QImage &Image) {
  FImage = Image;
  UpdateScrollBars();
  viewport()->update();
}

void TDigiImageView::SetScale(double Zoom) {
  if (Zoom <= 0 || Zoom == FZoom) return;
  // Keep the bitmap point under the middle of the view where it is.
  const QSize view = viewport()->size();
  // Has to be taken before FZoom changes, as Mapping uses the old zoom and scroll positions.
  const QPointF centre =
      Mapping().ControlToBitmap(QPointF(view.width() / 2.0, view.height() / 2.0));
  FZoom = Zoom;
  UpdateScrollBars();
  // The new ranges must be in place, because setValue clamps to them. Bitmap x 200 at zoom 2 in a
  // view 300 wide gives 400 - 150 = 250.
  horizontalScrollBar()->setValue(int(std::lround(centre.x() * FZoom - view.width() / 2.0)));
  verticalScrollBar()->setValue(int(std::lround(centre.y() * FZoom - view.height() / 2.0)));
  viewport()->update();
}

TDigiViewMapping TDigiImageView::Mapping() const {
  const QSize view = viewport()->size();
  return {DigiViewOffset(view.width(), FImage.width(), FZoom, horizontalScrollBar()->value()),
          DigiViewOffset(view.height(), FImage.height(), FZoom, verticalScrollBar()->value()),
          FZoom};
}

void TDigiImageView::Scroll(int dx, int dy) {
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void TDigiImageView::Rotate90(bool Clockwise) {
  if (Empty()) return;
  // SetBitmap also renews the scroll ranges, which is needed because width and height change
  // places.
  SetBitmap(FImage.transformed(QTransform().rotate(Clockwise ? 90 : -90)));
}

void TDigiImageView::UpdateScrollBars() {
  const QSize view = viewport()->size();
  // Rounded up so that a partly covered last pixel can be reached: 401 pixels at zoom 0.5 give
  // 201.
  const int w = int(std::ceil(FImage.width() * FZoom)), h = int(std::ceil(FImage.height() * FZoom));
  horizontalScrollBar()->setRange(0, std::max(0, w - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(0, h - view.height()));
  verticalScrollBar()->setPageStep(view.height());
}

void TDigiImageView::paintEvent(QPaintEvent *event) {
  QPainter painter(viewport());
  const QRect exposed = event->rect();
  // The viewport is set to opaque painting, so Qt does not erase it and the whole exposed area
  // must be filled here.
  painter.fillRect(exposed, Qt::gray);
  const TDigiViewMapping map = Mapping();
  if (!Empty()) {
    // Only the bitmap pixels under the exposed rectangle are scaled and drawn.
    const QPointF tl = map.ControlToBitmap(exposed.topLeft());
    // bottomRight is the last pixel inside a QRect, so one is added to get the far edge: 99
    // becomes 100 for a width of 100 from 0.
    const QPointF br = map.ControlToBitmap(exposed.bottomRight() + QPoint(1, 1));
    const QRect source = QRect(QPoint(int(std::floor(tl.x())), int(std::floor(tl.y()))),
                               QPoint(int(std::ceil(br.x())), int(std::ceil(br.y()))))
                             .intersected(FImage.rect());
    if (!source.isEmpty()) {
      // The target starts at a whole source pixel, possibly outside the exposed rectangle, which
      // keeps partial repaints in line with each other.
      const QPointF a = map.BitmapToControl(source.topLeft());
      const QRectF target(a, QSizeF(source.width() * FZoom, source.height() * FZoom));
      painter.drawImage(target, FImage, source);
    }
  }
  if (OnPaintOverlay) OnPaintOverlay(painter, map);
}

void TDigiImageView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void TDigiImageView::mousePressEvent(QMouseEvent *event) {
  if (OnMouseDown) OnMouseDown(event->button(), event->position().toPoint());
}

void TDigiImageView::mouseMoveEvent(QMouseEvent *event) {
  if (OnMouseMove) OnMouseMove(event->buttons(), event->position().toPoint());
}

void TDigiImageView::mouseReleaseEvent(QMouseEvent *event) {
  if (OnMouseUp) OnMouseUp(event->button(), event->position().toPoint());
}

void TDigiImageView::wheelEvent(QWheelEvent *event) {
  if (OnWheel && OnWheel(event->angleDelta().y()))
    event->accept();
  else
    QAbstractScrollArea::wheelEvent(event);
}

void TDigiImageView::scrollContentsBy(int, int) {
  // Replaces the base method: everything is redrawn at the position Mapping now reads from the
  // scroll bars.
  viewport()->update();
}
