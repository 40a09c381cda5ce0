// Where the dialogs and message boxes open: every registered dialog, a message box of each kind
// and a standard dialog, asked for by a window on the desktop or by the main window's menu, open
// centred on the window that asked (moved only as far as the screen and the main window's bars
// make them), inside the screen and wide enough for their titles.
#include "controls/messagedialog.h"
#include "exploration/exploration.h"
#include "shell/frmshelldialogs.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmwindowplacement.h"
#include "shell/windowregistry.h"
#include "showntexts.h"
#include "tests/regression/modelwindowworld.h"

#include <QColorDialog>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The faults of a dialog's frame opened for Asker: off the centre of the asker where the room
// below the main window's bars did not make it move, outside that room, narrower than its title.
QStringList PlacementFaults(const QWidget &Dialog, const QRect &Asker) {
  QStringList faults;
  const QRect frame = Dialog.frameGeometry();
  const QRect room = RoomBelowBars(PlacementScene(&Dialog));
  const QPoint off = frame.center() - Asker.center();
  const bool leftOrRight = frame.left() == room.left() || frame.right() == room.right();
  const bool topOrBottom = frame.top() == room.top() || frame.bottom() == room.bottom();
  if ((std::abs(off.x()) > 1 && !leftOrRight) || (std::abs(off.y()) > 1 && !topOrBottom))
    faults << QString::fromStdString("not centred on " + testing::PrintToString(Asker) + ": " +
                                     testing::PrintToString(frame));
  if (!room.contains(frame))
    faults << QString::fromStdString("outside " + testing::PrintToString(room) + ": " +
                                     testing::PrintToString(frame));
  const int title =
      std::min({TitleBarWidth(Dialog, Dialog.windowTitle()), Dialog.maximumWidth(), room.width()});
  if (Dialog.width() < title)
    faults << QStringLiteral("%1 px for the title \"%2\", which needs %3")
                  .arg(Dialog.width())
                  .arg(Dialog.windowTitle())
                  .arg(title);
  return faults;
}

class DialogPlacement : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override {
    RegisterProgramWindowsOnce();
    RegisterExplorationWindows();
    RegisterShellDialogs();
  }
  void SetUp() override {
    ModelWindowWorld::SetUp();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FFrm.get()));
    // A narrow window at the left of the desktop that holds the focus, as the data matrix
    // stands there.
    FAsker = new QWidget;
    FAsker->setObjectName(QStringLiteral("Asker"));
    FField = new QLineEdit(FAsker);
    QMdiSubWindow *sub = FFrm->Desktop()->addSubWindow(FAsker);
    sub->setGeometry(0, 0, 320, 620);
    sub->show();
    FFrm->Desktop()->setActiveSubWindow(sub);
  }
  // The frame the dialogs are centred on when Asker was clicked last: the desktop window's or
  // the main window's (its menu).
  QRect Click(bool OnDesktop) {
    if (OnDesktop) {
      QTest::mouseClick(FField, Qt::LeftButton);
      return WindowFrameOf(FAsker);
    }
    QMenuBar *bar = FFrm->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions()[0]).center());
    if (QWidget *menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_Escape);
    // The focus stays in the window of the desktop.
    QApplication::setActiveWindow(FFrm.get());
    FField->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), FField);
    return FFrm->frameGeometry();
  }
  QPointer<QWidget> FAsker;
  QLineEdit *FField = nullptr;
};

// Each registered dialog the program builds, shown after a click on a window of the desktop and
// after one on the main menu: the data matrix's narrow window does not pull a dialog of the main
// menu to the screen's left edge.
TEST_F(DialogPlacement, EveryRegisteredDialogOpensCentredOnTheWindowThatAsked) {
  int dialogs = 0;
  for (const QString &name : RegisteredWindowClasses()) {
    bool atStart = false;
    QWidget *form = BuiltRegisteredWindow(name, atStart);
    auto *dialog = qobject_cast<QDialog *>(form);
    if (!dialog) {
      if (form && !atStart) delete FrameOf(form);
      continue;
    }
    ++dialogs;
    for (const bool onDesktop : {true, false}) {
      SCOPED_TRACE(name.toStdString() + (onDesktop ? " from the desktop" : " from the menu"));
      const QRect asker = Click(onDesktop);
      dialog->show();
      QCoreApplication::processEvents();
      EXPECT_EQ(PlacementFaults(*dialog, asker), QStringList());
      dialog->hide();
    }
    if (!atStart) delete dialog;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_GT(dialogs, 20);
}

// Message boxes of every kind and Qt's own colour dialog, each run modally as the program runs
// them.
struct TBoxCase {
  const char *name;
  std::function<void()> Open;
};

void PrintTo(const TBoxCase &c, std::ostream *os) {
  *os << c.name;
}

class DialogPlacementOfBoxes : public DialogPlacement,
                               public testing::WithParamInterface<TBoxCase> {};

TEST_P(DialogPlacementOfBoxes, OpenCentredOnTheWindowThatAsked) {
  OnMsgDialogShown = nullptr;
  for (const bool onDesktop : {true, false}) {
    SCOPED_TRACE(onDesktop ? "from the desktop" : "from the menu");
    const QRect asker = Click(onDesktop);
    QStringList faults = {QStringLiteral("no dialog")};
    QTimer::singleShot(0, FFrm.get(), [&] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!dialog) return;
      faults = PlacementFaults(*dialog, asker);
      dialog->reject();
    });
    GetParam().Open();
    EXPECT_EQ(faults, QStringList());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, DialogPlacementOfBoxes,
    testing::Values(TBoxCase{"Information",
                             [] { MsgDialog(QStringLiteral("Done."), mtInformation, {mbOK}, 0); }},
                    TBoxCase{"Error",
                             [] { MsgDialog(QStringLiteral("Refused."), mtError, {mbOK}, 0); }},
                    TBoxCase{"SaveQuestion",
                             [] {
                               MsgDialog(QStringLiteral("The data have changed. Save them first?"),
                                         mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
                             }},
                    TBoxCase{"ColourDialog",
                             [] {
                               QColorDialog::getColor(Qt::red, nullptr, QString(),
                                                      QColorDialog::DontUseNativeDialog);
                             }}),
    [](const testing::TestParamInfo<TBoxCase> &info) { return std::string(info.param.name); });

}  // namespace
