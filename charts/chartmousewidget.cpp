// The chart window's side of the mouse: Qt's events reach the core's gestures, the gestures'
// shapes are drawn over the cached picture and the mouse box waits in a local event loop.
#include "charts/deridi.h"

#include "charts/eventguard.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

// Turns Qt events into calls on the chart core, each mouse handler going through Guarded with
// positions rounded to whole pixels. MouseBox blocks its caller in a nested loop while those same
// handlers keep running, and FMouseBoxLoop is non-null for as long as it waits. Destroying, hiding
// or closing the widget aborts a waiting box, since no mouse input could finish it any more.
TCustomDEridi::~TCustomDEridi() {
  if (FMouseBoxLoop) MouseBoxAbort();
}

void TCustomDEridi::mousePressEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  Guarded([&] { MouseDown(event->button(), event->modifiers(), p.x(), p.y()); });
}

void TCustomDEridi::mouseMoveEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  // A move event has no button of its own, so the set of held buttons is passed here, where press
  // and release pass the one that changed.
  Guarded([&] { MouseMoveMessage(event->buttons(), event->modifiers(), p.x(), p.y()); });
}

void TCustomDEridi::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  Guarded([&] { MouseUp(event->button(), event->modifiers(), p.x(), p.y()); });
}

// Qt sends this in place of the second press, so that click reaches the core as DblClick and not
// through mousePressEvent, though its release still arrives as MouseUp.
void TCustomDEridi::mouseDoubleClickEvent(QMouseEvent *) {
  Guarded([&] { DblClick(); });
}

void TCustomDEridi::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Accepting the key keeps it from travelling on to the parent widget.
      event->accept();
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

void TCustomDEridi::enterEvent(QEnterEvent *event) {
  QWidget::enterEvent(event);
  MouseEntered();
}

void TCustomDEridi::leaveEvent(QEvent *event) {
  QWidget::leaveEvent(event);
  MouseLeft();
}

void TCustomDEridi::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  if (FMouseBoxLoop) MouseBoxAbort();
}

void TCustomDEridi::closeEvent(QCloseEvent *event) {
  QWidget::closeEvent(event);
  if (FMouseBoxLoop) MouseBoxAbort();
}

void TCustomDEridi::SetChartCursor(TChartCursor Cursor) {
  switch (Cursor) {
    case ccDefault:
      unsetCursor();
      break;
    case ccCross:
      setCursor(Qt::CrossCursor);
      break;
    case ccHand:
      setCursor(Qt::OpenHandCursor);
      break;
    case ccZoomWindow:
      setCursor(Qt::CrossCursor);
      break;
    case ccZoomDrag:
      setCursor(Qt::SizeVerCursor);
      break;
    case ccZoomWindowPos:
      setCursor(Qt::CrossCursor);
      break;
  }
}

void TCustomDEridi::MouseBoxEnded() {
  // quit only asks the loop to end; MouseBox resumes once the running event handler has returned.
  if (FMouseBoxLoop) FMouseBoxLoop->quit();
}

bool TCustomDEridi::MouseBox(double &xLo, double &yLo, double &xHi, double &yHi) {
  // A second call while one is waiting, or a call on a hidden widget, returns at once and leaves
  // the four outputs alone.
  if (FMouseBoxLoop || !isVisible()) return false;
  BeginMouseBox();
  QEventLoop loop;
  FMouseBoxLoop = &loop;
  QPointer<TCustomDEridi> self(this);
  loop.exec();
  // The widget may be deleted while the loop runs, and then no member may be touched.
  if (!self) return false;
  // The pointer refers to a local loop, so it must be cleared before this function returns.
  FMouseBoxLoop = nullptr;
  update();
  return TakeMouseBox(xLo, yLo, xHi, yHi);
}

void TCustomDEridi::DrawMouseOverlays(QPainter &Canvas) {
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  Canvas.setClipRect(QRect(MarginLeft(), MarginTop(),
                           Width() - MarginLeft() - MarginRight() - ShadowWidth() + 1,
                           Height() - MarginTop() - MarginBottom() - ShadowWidth() + 1));
  DrawMouseTrace(MarginLeft(), MarginTop(), Canvas);
  // XOR with white inverts the pixels below, so 0x336699 becomes 0xCC9966 and the shape shows on
  // any background colour. The trace is drawn before this because it picks its own mode per
  // segment.
  Canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  Canvas.setPen(QPen(Qt::white, 0));
  Canvas.setBrush(Qt::NoBrush);
  const auto box = [&](int x1, int y1, int x2, int y2) {
    // A drag up or to the left gives swapped corners, which normalized puts in order.
    Canvas.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized());
  };
  if (ZoomState() == zsDrawWin) {
    if (MouseAction() == maRubberBand)
      Canvas.drawLine(WindAnchorX(), WindAnchorY(), WindOldCornerX(), WindOldCornerY());
    else
      box(WindAnchorX(), WindAnchorY(), WindOldCornerX(), WindOldCornerY());
  }
  if (MouseBoxState() == msRectDraw) box(MouseBoxX1(), MouseBoxY1(), MouseBoxX2(), MouseBoxY2());
  Canvas.restore();
}
