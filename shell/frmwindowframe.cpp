// The common window frame of the windows above the shell.
#include "shell/frmwindowframe.h"

#include "shell/commdata.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowplacement.h"
#include "shell/windowregistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

bool OnDesktop(const QWidget *form) {
  return qobject_cast<const QMdiSubWindow *>(form->parentWidget()) != nullptr;
}

// Carries out what closing means for one window; keeps its toggle in step with its place.
class TFrameWatch : public QObject {
 public:
  TFrameWatch(QWidget *Form, TFrameClose Close) : QObject(Form), FForm(Form), FClose(Close) {
    Form->installEventFilter(this);
    Form->setAttribute(Qt::WA_DeleteOnClose, Close == fcFree);
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != FForm) return false;
    if (event->type() == QEvent::ParentChange) {
      FForm->setAttribute(Qt::WA_DeleteOnClose, FClose == fcFree);
      if (auto *toggle = FForm->findChild<QToolButton *>(QStringLiteral("OOButMDI"))) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(OnDesktop(FForm));
      }
    } else if (event->type() == QEvent::Close && FClose == fcMinimize) {
      event->ignore();
      if (auto *frame = qobject_cast<QMdiSubWindow *>(FForm->parentWidget()))
        frame->showMinimized();
      else
        FForm->hide();
      return true;
    } else if (event->type() == QEvent::Close && FClose == fcFree) {
      // Whether the window accepted closing is known only after its own handler ran.
      QTimer::singleShot(0, FrmVarelo, [form = QPointer<QWidget>(FForm)] {
        if (form && form->isVisible()) return;
        if (form)
          LeaveWindowList(form);
        else if (FrmVarelo)
          FrmVarelo->ReloadVisibleForms(0);
      });
    }
    return false;
  }

 private:
  QWidget *FForm;
  TFrameClose FClose;
};

}  // namespace

QToolButton *NewMDIToggle(QWidget *Form) {
  auto *toggle = new QToolButton(Form);
  toggle->setObjectName(QStringLiteral("OOButMDI"));
  toggle->setCheckable(true);
  toggle->setChecked(OnDesktop(Form));
  toggle->setText(QStringLiteral("BF_MDI Form"));
  toggle->setToolTip(QStringLiteral("BF_attach the form to the Varelo desktop"));
  QObject::connect(toggle, &QToolButton::toggled, Form,
                   [Form](bool on) { AttachFormToDesktop(Form, on); });
  return toggle;
}

void InstallWindowFrame(QWidget *Form, const QString &ClassName, const QString &ListCaption,
                        TFrameClose Close) {
  SetGlobalForm(ClassName, Form);
  ListWhenActivated(Form, ListCaption);
  new TFrameWatch(Form, Close);
  CloseOnEscapeKey(Form);
}

void CloseOnEscapeKey(QWidget *Form) {
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), Form);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(escape, &QShortcut::activated, Form, [Form] {
    if (CloseOnEscape && !CalculationRunning) CloseFramedWindow(Form);
  });
}

QWidget *OuterFrame(QWidget *Form) {
  if (auto *frame = qobject_cast<QMdiSubWindow *>(Form->parentWidget())) return frame;
  return Form;
}

namespace {

// The room of Frame: the desktop's for a window on the desktop, else the screen's.
QSize FrameRoom(const QWidget *Frame) {
  // A window on the desktop fits the desktop, where its layout lets it: a default size taller
  // than a small screen's desktop would hide its lower part.
  if (auto *sub = qobject_cast<const QMdiSubWindow *>(Frame);
      sub && sub->mdiArea() && !sub->mdiArea()->viewport()->size().isEmpty())
    return sub->mdiArea()->viewport()->size();
  return Frame->screen() ? Frame->screen()->availableSize() : Frame->size();
}

}  // namespace

int RoomForFormWidth(QWidget *Form) {
  const QWidget *frame = OuterFrame(Form);
  // What the frame and, once shown, the window manager's border take around the window.
  return FrameRoom(frame).width() - (frame->frameGeometry().width() - Form->width());
}

void FitFrameToLayout(QWidget *Form) {
  if (!Form) return;
  QWidget *frame = OuterFrame(Form);
  // The hints of controls not yet polished are computed with the style's default font.
  frame->ensurePolished();
  // Texts translated on hidden pages or in hidden controls leave stale hints in their layouts;
  // renewing every hint and running the pending layout requests makes the minimum count them.
  for (QWidget *w : Form->findChildren<QWidget *>()) w->updateGeometry();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const QSize room = FrameRoom(frame);
  const QSize least = frame->minimumSizeHint();
  frame->resize(frame->size().expandedTo(least).boundedTo(room).expandedTo(least));
  if (auto *sub = qobject_cast<QMdiSubWindow *>(frame); sub && sub->mdiArea()) {
    // Moved up or left as far as it takes to show it whole.
    const QPoint at(std::clamp(frame->x(), 0, std::max(0, room.width() - frame->width())),
                    std::clamp(frame->y(), 0, std::max(0, room.height() - frame->height())));
    frame->move(at);
  } else if (frame->isVisible()) {
    // Grown, a free window may reach beyond the screen or over the main window's bars again.
    KeepPlaced(frame);
  }
}

void CloseFramedWindow(QWidget *Form) {
  OuterFrame(Form)->close();
}
