// Placing the top-level windows when they are shown.
#include "shell/frmwindowplacement.h"

#include "shell/frmvarelo.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QMdiSubWindow>
#include <QScreen>

namespace {

const char *const PlacedBeforeFramed = "PlacedBeforeFramed";
// Where the rule last put a dialog: a dialog still there was given no place of its own since.
const char *const PlacedAt = "PlacedAt";

QMargins FrameMargins(const QWidget *Window) {
  const QRect frame = Window->frameGeometry(), client = Window->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

bool Framed(const QWidget *Window) {
  return !FrameMargins(Window).isNull();
}

QMargins ExpectedMargins(const QWidget *Window) {
  if (Framed(Window) || Window->windowFlags().testFlag(Qt::FramelessWindowHint) || !FrmVarelo ||
      Window == FrmVarelo)
    return FrameMargins(Window);
  // The window manager frames the program's windows alike.
  return FrameMargins(FrmVarelo);
}

QRect MainBars() {
  if (!FrmVarelo || !FrmVarelo->isVisible() || FrmVarelo->isMinimized() ||
      !FrmVarelo->centralWidget())
    return {};
  const QRect frame = FrmVarelo->frameGeometry();
  const int bottom = FrmVarelo->centralWidget()->mapToGlobal(QPoint(0, 0)).y() - 1;
  return {frame.topLeft(), QPoint(frame.right(), bottom)};
}

bool PlacedByTheRule(const QWidget *Window) {
  if (!Window->isWindow() || Window == FrmVarelo || Window->testAttribute(Qt::WA_DontShowOnScreen))
    return false;
  switch (Window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
      break;
    default:
      return false;
  }
  return !(Window->windowState() &
           (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void Place(QWidget *Window, bool HasPosition) {
  const QRect frame = ExpectedFrame(Window);
  const QRect placed = PlaceWindow(PlacementScene(Window), frame, HasPosition, LeastFrame(Window));
  if (placed != frame) SetFrame(Window, placed);
}

bool HasOwnPlace(const QWidget *Dialog) {
  const QVariant at = Dialog->property(PlacedAt);
  return Dialog->testAttribute(Qt::WA_Moved) && (!at.isValid() || at.toPoint() != Dialog->pos());
}

// The widget a dialog was opened from: its parent, else the widget with the focus, else the
// active window.
QWidget *OpenedFrom(const QWidget *Dialog) {
  if (QWidget *parent = Dialog->parentWidget(); parent && parent->window()->isVisible())
    return parent;
  for (QWidget *w : {QApplication::focusWidget(), QApplication::activeWindow()})
    if (w && w->window() != Dialog) return w;
  return FrmVarelo && FrmVarelo->isVisible() ? FrmVarelo : nullptr;
}

// Centred on the window it was opened from (or on the screen), each time it is shown, unless it
// was given a place of its own. Qt would centre it only after this, and only at its first show.
void PlaceDialog(QWidget *Dialog) {
  if (HasOwnPlace(Dialog)) {
    Place(Dialog, true);
    return;
  }
  QRect frame = ExpectedFrame(Dialog);
  const QWidget *from = OpenedFrom(Dialog);
  if (from) frame.moveCenter(WindowFrameOf(from).center());
  SetFrame(Dialog, PlaceWindow(PlacementScene(Dialog), frame, from, LeastFrame(Dialog)));
  Dialog->setProperty(PlacedAt, Dialog->pos());
}

class TWindowPlacer : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      auto *window = qobject_cast<QWidget *>(watched);
      if (!window || !PlacedByTheRule(window)) return false;
      if (qobject_cast<QDialog *>(window))
        PlaceDialog(window);
      else
        Place(window, window->testAttribute(Qt::WA_Moved));
      if (!Framed(window)) window->setProperty(PlacedBeforeFramed, true);
    } else if (event->type() == QEvent::WindowActivate) {
      // Every control of the window hears of its activation; the window itself is asked.
      auto *window = qobject_cast<QWidget *>(watched);
      if (!window || !window->isWindow() || !window->property(PlacedBeforeFramed).toBool())
        return false;
      window->setProperty(PlacedBeforeFramed, QVariant());
      KeepPlaced(window);
    }
    return false;
  }
};

}  // namespace

TPlacementScene PlacementScene(const QWidget *Window) {
  const QScreen *screen = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
  return {screen ? screen->availableGeometry() : QRect(), MainBars()};
}

QRect WindowFrameOf(const QWidget *W) {
  for (; W && !W->isWindow(); W = W->parentWidget())
    if (qobject_cast<const QMdiSubWindow *>(W) && W->isVisible() && !W->isMinimized())
      return {W->mapToGlobal(QPoint(0, 0)), W->size()};
  return W ? ExpectedFrame(W) : QRect();
}

QRect ExpectedFrame(const QWidget *Window) {
  if (Framed(Window)) return Window->frameGeometry();
  return {Window->pos(), Window->size().grownBy(ExpectedMargins(Window))};
}

QSize LeastFrame(const QWidget *Window) {
  return Window->minimumSize()
      .expandedTo(Window->minimumSizeHint())
      .grownBy(ExpectedMargins(Window));
}

void SetFrame(QWidget *Window, const QRect &Frame) {
  // Resizing a window to its own size would keep Qt from fitting it to its contents again.
  if (const QSize size = Frame.size().shrunkBy(ExpectedMargins(Window)); size != Window->size())
    Window->resize(size);
  Window->move(Frame.topLeft());
}

void KeepPlaced(QWidget *Window) {
  if (PlacedByTheRule(Window)) Place(Window, true);
}

void PlaceWindowsWhenShown(QObject *Owner) {
  qApp->installEventFilter(new TWindowPlacer(Owner));
}
