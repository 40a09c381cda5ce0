// The main window's list of open windows: the combo box and the Window menu filled from the
// window list, bringing a listed window to the front, windows entering the list when they are
// activated, and desktop attachment.
#include "shell/frmvarelo.h"

#include "controls/translator.h"
#include "shell/windowlist.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

// Enters its window in the window list whenever the window becomes active: as a free window
// (its activation event) or on the desktop (its frame's activation, or the main window's while
// the frame is the desktop's active one; the window itself never hears of either).
class TWindowListWatch : public QObject {
 public:
  TWindowListWatch(QWidget *Form, const QString &Caption)
      : QObject(Form), FForm(Form), FCaption(Caption) {
    // Named with its caption, so that a check of the shown texts finds it.
    setObjectName(QStringLiteral("WindowListCaption"));
    setProperty("Caption", Caption);
    Form->installEventFilter(this);
    WatchFrame();
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::WindowActivate && watched == FArea) {
      // The main window became active again: its desktop's active window does not hear of it.
      if (FArea->activeSubWindow() == FForm->parentWidget()) EnterInWindowList(FForm, FCaption);
      return false;
    }
    if (watched != FForm) return false;
    if (event->type() == QEvent::WindowActivate && FForm->isWindow())
      EnterInWindowList(FForm, FCaption);
    else if (event->type() == QEvent::ParentChange)
      WatchFrame();
    return false;
  }

 private:
  void WatchFrame() {
    disconnect(FFrameWatch);
    if (FArea) FArea->removeEventFilter(this);
    FArea = nullptr;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(FForm->parentWidget())) {
      FFrameWatch = connect(frame, &QMdiSubWindow::aboutToActivate, this,
                            [this] { EnterInWindowList(FForm, FCaption); });
      FArea = frame->mdiArea();
      if (FArea) FArea->installEventFilter(this);
    }
  }

  QWidget *FForm;
  QString FCaption;
  QMetaObject::Connection FFrameWatch;
  QPointer<QMdiArea> FArea;
};

// Windows list themselves under their English caption; the list shows the title a window shows,
// so that the two never differ, and for a window without a title its caption in the user's
// language, without the mnemonics of menu texts ("&Help"; "&&" keeps one "&").
QString ShownCaption(int Position) {
  const auto *form = qobject_cast<const QWidget *>(WindowListForm(Position));
  if (form && !form->windowTitle().isEmpty()) return form->windowTitle();
  QString text = Translator->Translate(WindowListCaption(Position));
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == u'&') text.remove(i, 1);
  return text;
}

}  // namespace

void TFrmVarelo::ReloadVisibleForms(int Position) {
  const int count = WindowListCount();
  const int selected = Position >= 1 && Position <= count ? Position : 0;
  CBoxOpenWIndows->clear();
  for (int i = 1; i <= count; ++i) CBoxOpenWIndows->addItem(ShownCaption(i));
  CBoxOpenWIndows->setCurrentIndex(selected - 1);
  // The Window menu lists the same windows below its commands. An entry may be the one whose
  // command runs now: it goes later.
  QMenu *menu = findChild<QMenu *>(QStringLiteral("MenWindowMenu"));
  for (QAction *entry : FWindowMenuEntries) {
    menu->removeAction(entry);
    entry->deleteLater();
  }
  FWindowMenuEntries.clear();
  if (count == 0) return;
  FWindowMenuEntries.push_back(menu->addSeparator());
  for (int i = 1; i <= count; ++i) {
    QAction *entry = menu->addAction(ShownCaption(i));
    entry->setCheckable(true);
    entry->setChecked(i == selected);
    connect(entry, &QAction::triggered, this, [this, i] { ShowListedWindow(i); });
    FWindowMenuEntries.push_back(entry);
  }
}

void TFrmVarelo::CBoxOpenWIndowsClick(int index) {
  ShowListedWindow(index + 1);
}

void TFrmVarelo::ShowListedWindow(int Position) {
  BringWindowToFront(qobject_cast<QWidget *>(WindowListForm(Position)));
}

void BringWindowToFront(QWidget *Form) {
  if (!Form) return;
  auto *sub = qobject_cast<QMdiSubWindow *>(Form->parentWidget());
  QWidget *frame = sub ? sub : Form;
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  frame->raise();
  frame->activateWindow();
  if (sub && sub->mdiArea()) {
    sub->mdiArea()->setActiveSubWindow(sub);
    // A free window in front of the main window (the one that asked, often) would hide it.
    sub->window()->raise();
  }
}

void EnterInWindowList(QObject *Form, const QString &Caption) {
  const int position = AddFormToWindowList(Form, Caption);
  if (FrmVarelo) FrmVarelo->ReloadVisibleForms(position);
}

void LeaveWindowList(QObject *Form) {
  RemoveFormFromWindowList(Form);
  if (FrmVarelo) FrmVarelo->ReloadVisibleForms(0);
}

void ListWhenActivated(QWidget *Form, const QString &Caption) {
  new TWindowListWatch(Form, Caption);
}

QMdiSubWindow *NewDesktopFrame(QWidget *Form) {
  QMdiSubWindow *frame = FrmVarelo->Desktop()->addSubWindow(Form);
  // Geometry set directly is held only by the frame's minimum size, not by Form's.
  if (!Form->minimumSize().isNull())
    frame->setMinimumSize(Form->minimumSize().grownBy(frame->contentsMargins()));
  return frame;
}

void AttachFormToDesktop(QWidget *Form, bool Attach) {
  if (!FrmVarelo || !Form) return;
  const QSize size = Form->size();
  auto *oldFrame = qobject_cast<QMdiSubWindow *>(Form->parentWidget());
  if (Attach) {
    if (oldFrame) return;
    QMdiSubWindow *sub = NewDesktopFrame(Form);
    sub->show();
    sub->resize(sub->size() - Form->size() + size);
    sub->move(110, 130);
    sub->showNormal();
    return;
  }
  Form->setParent(nullptr, Qt::Window);
  if (oldFrame) oldFrame->deleteLater();
  Form->resize(size);
  Form->move(200, 200);
  Form->showNormal();
}
