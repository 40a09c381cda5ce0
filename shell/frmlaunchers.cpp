// The main window's launchers: windows of the higher folders opened by one pattern, the
// correlation table launcher, and the menu items that exist only for registered windows.
#include "shell/frmvarelo.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/errors.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowcalls.h"
#include "shell/frmwindowframe.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMdiSubWindow>

namespace {

// A form on the desktop sits inside a QMdiSubWindow, and that frame is what must be moved and
// shown. A form without one is its own frame; an object that is not a widget gives null.
QWidget *FrameOf(QObject *form) {
  auto *widget = qobject_cast<QWidget *>(form);
  if (!widget) return nullptr;
  if (auto *frame = qobject_cast<QMdiSubWindow *>(widget->parentWidget())) return frame;
  return widget;
}

QString ErrorText(const std::exception &e) {
  // The program's own errors carry their text as a QString; for others the bytes of what() are
  // read in the local encoding.
  if (const auto *error = dynamic_cast<const EQKTError *>(&e)) return error->Message();
  return QString::fromLocal8Bit(e.what());
}

}  // namespace

void ShowWindowNotOpened(const QString &ClassName, const std::exception &Error) {
  MsgDialog(
      Translator->Translate(QStringLiteral("MSG_window_not_opened"), {ClassName, ErrorText(Error)}),
      mtError, {mbOK}, 0);
}

namespace {

// The list of open windows drops down when the mouse enters it, if the user wants that.
class TDropDownOnEnter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The event is only watched, not consumed, so the combo box still handles the mouse entering
    // it.
    if (event->type() == QEvent::Enter) FrmVarelo->CBoxOpenWIndowsMouseEnter();
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void TFrmVarelo::LaunchWindow(const TLauncherDef &Def,
                              const std::function<void(QObject *)> &ExtraStep,
                              const std::function<void(QObject *, bool)> &BeforeHook) {
  const QString name = QString::fromLatin1(Def.Class);
  QObject *form = GlobalForm(name);
  // Remembered for the whole launch: only a new form is translated, placed and fitted, and only a
  // new one is deleted on failure. An open window keeps its place and size.
  const bool created = !form;
  try {
    if (created) {
      form = CreateRegisteredForm(name);
      if (!form) return;
      Translator->TranslateComponent(form);
      // A new window starts 100 pixels beyond the matrix window's width: with a width of 500 it
      // goes to x = 600, y = 100. A width of 0 in Def leaves the geometry alone.
      if (QWidget *frame = FrameOf(form); frame && Def.Width > 0)
        frame->setGeometry(TMatrixWindowCalls(GlobalForm(MatrixWindowClass)).Width() + 100, 100,
                           Def.Width, Def.Height);
    }
    // The order is fixed: BeforeHook, then the registered hook, then ExtraStep, which therefore
    // finds the form already set up. All three run before the window is shown and also for a
    // window that was already open.
    if (BeforeHook) BeforeHook(form, created);
    RunLaunchHook(name, form, created);
    if (ExtraStep) ExtraStep(form);
  } catch (const std::exception &e) {
    // A form that failed halfway is not kept, while one that was open before survives. If creation
    // itself threw, form is still null and the delete does nothing.
    if (created) delete form;
    ShowWindowNotOpened(name, e);
    return;
  }
  if (QWidget *frame = FrameOf(form)) {
    frame->showNormal();
    BringWindowToFront(qobject_cast<QWidget *>(form));
    // Shown and polished, the controls tell the room their texts need.
    if (created) FitFrameToLayout(qobject_cast<QWidget *>(form));
  }
  EnterInWindowList(form, QString::fromLatin1(Def.Caption));
}

void TFrmVarelo::CalcAndShowCrossCorr(int mode) {
  // The question comes only from CorrTabQuestionColumns columns upward; any answer but Yes stops
  // before the wait cursor is set.
  if (CurrentDataTable().NrOfColumns() >= CorrTabQuestionColumns &&
      MsgDialog(Translator->Translate(QStringLiteral("MSG_longtime")), mtConfirmation,
                {mbYes, mbNo}, 0) != mrYes)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Width and height 0 leave the window's size to the form. The mode is applied on each call, so
  // an open table is set up again for the new choice.
  LaunchWindow({"", CorrTabClass, 0, 0, CorrTabCaption},
               [mode](QObject *form) { TCorrTabWindowCalls(form).InitializeCorrTabForm(mode); });
  QApplication::restoreOverrideCursor();
}

void TFrmVarelo::CBoxOpenWIndowsMouseEnter() {
  if (AutoDDWndList) CBoxOpenWIndows->showPopup();
}

// A command exists when its window's class is registered; the others stay disabled.
void TFrmVarelo::ConnectLaunchers() {
  const auto connectItem = [this](const char *item, const char *className,
                                  std::function<void()> command) {
    QAction *action = MenuItem(QLatin1String(item));
    action->setEnabled(WindowClassRegistered(QLatin1String(className)));
    connect(action, &QAction::triggered, this, command);
  };
  // The commands hold def by reference and run long after this loop, so the launcher tables must
  // outlive the menu actions.
  for (const TLauncherDef &def : WindowLaunchers())
    connectItem(def.MenuItem, def.Class, [this, &def] { LaunchWindow(def); });
  for (const TCorrTabLauncher &def : CorrTabLaunchers())
    connectItem(def.MenuItem, CorrTabClass, [this, &def] { CalcAndShowCrossCorr(def.Mode); });
  connectItem("SBNewPlotWin1", PlotWindowClass, [this] { SBNewPlotWinClick(); });
  // The combo box owns the filter, which is freed with it.
  CBoxOpenWIndows->installEventFilter(new TDropDownOnEnter(CBoxOpenWIndows));
  ConnectConfigLaunchers();
}
