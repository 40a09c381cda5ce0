// Placing the top-level windows when they are shown.
#include "shell/frmwindowplacement.h"

#include "controls/messagedialog.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmvarelo.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace {

const char *const PlacedBeforeFramed = "PlacedBeforeFramed";
// Where the rule last put a dialog: a dialog still there was given no place of its own since.
const char *const PlacedAt = "PlacedAt";
// The window a dialog was centred on: a dialog that closed stands for it.
const char *const PlacedFor = "PlacedFor";
const char *const CentredUntilActive = "CentredUntilActive";

// Where the user last clicked or typed: the window that asks for a dialog. A press a widget
// leaves goes on to its parents: the widget it reached first counts.
QPointer<QWidget> LastInput;
// The window the dialog of LastInput was opened from: it stands for the input once a message box
// answered is gone.
QPointer<QWidget> LastInputOpener;
const QEvent *LastInputEvent = nullptr;

void NoteInput(QWidget *W, const QEvent *Event) {
  if (Event == LastInputEvent && LastInput && W->isAncestorOf(LastInput)) return;
  LastInput = W;
  LastInputOpener = W->window()->property(PlacedFor).value<QPointer<QWidget>>();
  LastInputEvent = Event;
}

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

// A menu or another popup stands for the widget it belongs to: the main menu for the main window.
QWidget *BeyondPopups(QWidget *W) {
  while (W && W->window()->windowType() == Qt::Popup) W = W->window()->parentWidget();
  return W;
}

// The shown window a widget of W's window stands for: a dialog that is gone for the window it was
// opened from.
QWidget *ShownOpener(QWidget *W) {
  for (int steps = 0; W && steps < 16; ++steps) {
    if (W->window()->isVisible()) return W;
    W = W->window()->property(PlacedFor).value<QPointer<QWidget>>();
  }
  return nullptr;
}

// The widget a dialog was opened from: where the user last clicked or typed (a main menu
// command is the main window's, not that of the window active on its desktop), else its parent,
// the widget with the focus or the active window.
QWidget *OpenedFrom(const QWidget *Dialog) {
  QWidget *parent = Dialog->parentWidget();
  for (QWidget *w :
       {WhereTheUserAsked(Dialog), parent && parent->window()->isVisible() ? parent : nullptr,
        QApplication::focusWidget(), QApplication::activeWindow()})
    if (w && w->window() != Dialog) return w;
  return FrmVarelo && FrmVarelo->isVisible() ? FrmVarelo : nullptr;
}

// As wide as its title needs in the window manager's title bar, where it may grow.
QRect WideEnoughForTitle(const QWidget *Dialog, QRect Frame) {
  const int margins = Frame.width() - Dialog->width();
  const int wanted =
      std::min(TitleBarWidth(*Dialog, Dialog->windowTitle()), Dialog->maximumWidth()) + margins;
  if (wanted > Frame.width()) Frame.setWidth(wanted);
  return Frame;
}

// Centred on the window it was opened from (or on the screen), each time it is shown, unless it
// was given a place of its own. Qt would centre it only after this, and only at its first show.
void CentreDialog(QWidget *Dialog, QWidget *From) {
  QRect frame = WideEnoughForTitle(Dialog, ExpectedFrame(Dialog));
  if (From) frame.moveCenter(WindowFrameOf(From).center());
  SetFrame(Dialog, PlaceWindow(PlacementScene(Dialog), frame, From, LeastFrame(Dialog)));
  Dialog->setProperty(PlacedAt, Dialog->pos());
  Dialog->setProperty(PlacedFor, QVariant::fromValue(QPointer<QWidget>(From)));
}

void PlaceDialog(QWidget *Dialog) {
  // A message box has a place of its own when its caller gave one; else it would centre itself
  // on the main window after this.
  auto *box = qobject_cast<TMessageForm *>(Dialog);
  if (box ? !box->CentersOnMainWindow() : HasOwnPlace(Dialog)) {
    Place(Dialog, true);
    return;
  }
  if (box) box->SetCenterOnMainWindow(false);
  CentreDialog(Dialog, OpenedFrom(Dialog));
  Dialog->setProperty(CentredUntilActive, true);
}

// A dialog that fills itself as it is shown grows after it was centred: it is centred again on
// the same window until the user sees it.
void CentreAgain(QWidget *Dialog) {
  static bool centring = false;
  if (centring || !Dialog->property(CentredUntilActive).toBool() ||
      Dialog->property(PlacedAt).toPoint() != Dialog->pos())
    return;
  centring = true;
  CentreDialog(Dialog, Dialog->property(PlacedFor).value<QPointer<QWidget>>());
  centring = false;
}

class TWindowPlacer : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject *watched, QEvent *event) override {
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) &&
        watched->isWidgetType())
      NoteInput(static_cast<QWidget *>(watched), event);
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      auto *window = qobject_cast<QWidget *>(watched);
      if (!window || !PlacedByTheRule(window)) return false;
      if (qobject_cast<QDialog *>(window))
        PlaceDialog(window);
      else
        Place(window, window->testAttribute(Qt::WA_Moved));
      if (!Framed(window)) window->setProperty(PlacedBeforeFramed, true);
    } else if (event->type() == QEvent::Resize && qobject_cast<QDialog *>(watched)) {
      CentreAgain(static_cast<QWidget *>(watched));
    } else if (event->type() == QEvent::WindowActivate) {
      // Every control of the window hears of its activation; the window itself is asked.
      auto *window = qobject_cast<QWidget *>(watched);
      if (!window || !window->isWindow()) return false;
      const bool centred = window->property(CentredUntilActive).toBool();
      window->setProperty(CentredUntilActive, QVariant());
      if (window->property(PlacedBeforeFramed).toBool()) {
        window->setProperty(PlacedBeforeFramed, QVariant());
        KeepPlaced(window);
      }
      // Only now is the window manager's frame known, which may be thicker than the one
      // expected: the dialog is centred again with it. The move the window manager made as it
      // framed the dialog is still the rule's place, so a dialog shown again is centred anew
      // unless the user moved it.
      if (centred) {
        CentreDialog(window, window->property(PlacedFor).value<QPointer<QWidget>>());
        window->setProperty(PlacedAt, window->pos());
      }
    }
    return false;
  }
};

}  // namespace

QWidget *WhereTheUserAsked(const QWidget *Dialog) {
  QWidget *w = ShownOpener(LastInput ? BeyondPopups(LastInput) : LastInputOpener.data());
  return w && w->window() != Dialog ? w : nullptr;
}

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
  const QMargins margins = ExpectedMargins(Window);
  // Resizing a window to its own size would keep Qt from fitting it to its contents again.
  if (const QSize size = Frame.size().shrunkBy(margins); size != Window->size())
    Window->resize(size);
  // A window shown but not yet framed is moved by its client area: the window manager puts the
  // frame around it, so the client goes below where the frame is to begin.
  const bool clientMoves = Window->testAttribute(Qt::WA_WState_Created) && !Framed(Window);
  Window->move(clientMoves ? Frame.topLeft() + QPoint(margins.left(), margins.top())
                           : Frame.topLeft());
}

void KeepPlaced(QWidget *Window) {
  if (PlacedByTheRule(Window)) Place(Window, true);
}

void PlaceWindowsWhenShown(QObject *Owner) {
  qApp->installEventFilter(new TWindowPlacer(Owner));
}
