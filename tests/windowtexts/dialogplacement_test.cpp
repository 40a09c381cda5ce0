// Where the dialogs and message boxes open: every dialog of the program (registered or built by
// its command), a message box of each kind and a standard dialog, asked for by a window on the
// desktop or by the main window's menu, open centred on the window that asked (moved only as far
// as the screen and the main window's bars make them), inside the screen and wide enough for their
// titles. A dialog class of the sources that none of these reaches is a failure.
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "exploration/exploration.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmshelldialogs.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmvarsellist.h"
#include "shell/frmwindowplacement.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"
#include "showntexts.h"
#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"

#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMultiMap>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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

// Runs Open, which shows a modal dialog, and gives the faults of that dialog's placement for the
// frame Asker gives once it is shown; the dialog is then cancelled.
QStringList ModalDialogFaults(const std::function<QRect()> &Asker,
                              const std::function<void()> &Open) {
  QStringList faults = {QStringLiteral("no dialog")};
  QTimer::singleShot(0, qApp, [&] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog) return;
    faults = PlacementFaults(*dialog, Asker());
    dialog->reject();
  });
  Open();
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
  // Dialog shown after a click on a window of the desktop and after one on the main menu: the
  // data matrix's narrow window does not pull a dialog of the main menu to the screen's left edge.
  void ExpectPlacedWhereAsked(QDialog *Dialog, const QString &Name) {
    for (const bool onDesktop : {true, false}) {
      SCOPED_TRACE(Name.toStdString() + (onDesktop ? " from the desktop" : " from the menu"));
      const QRect asker = Click(onDesktop);
      Dialog->show();
      QCoreApplication::processEvents();
      EXPECT_EQ(PlacementFaults(*Dialog, asker), QStringList());
      Dialog->hide();
    }
  }
  QPointer<QWidget> FAsker;
  QLineEdit *FField = nullptr;
};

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
    ExpectPlacedWhereAsked(dialog, name);
    if (!atStart) delete dialog;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_GT(dialogs, 20);
}

// The dialogs their commands build: preferences, favourites, the about box, the file browser (the
// word help's topic chooser among its uses), the selection and input dialogs.
TEST_F(DialogPlacement, EveryDialogOutsideTheRegistryOpensCentredOnTheWindowThatAsked) {
  int dialogs = 0;
  for (const auto &[name, build] : WindowsOutsideTheRegistry()) {
    const std::unique_ptr<QWidget> form(build());
    if (auto *dialog = qobject_cast<QDialog *>(form.get())) {
      ++dialogs;
      ExpectPlacedWhereAsked(dialog, name);
    }
  }
  EXPECT_GT(dialogs, 10);
}

// The classes of the program's sources derived, at any depth, from one of Qt's dialogs, each with
// the classes derived from it.
QMultiMap<QString, QString> DialogClassesOfTheSources() {
  static const QRegularExpression derived(
      QStringLiteral(R"(class\s+(T\w+)\s*(?:final\s*)?:\s*public\s+(\w+))"));
  const QDir root(VareloSourceDir());
  QMultiMap<QString, QString> heirs;
  for (QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString path = root.relativeFilePath(it.next());
    if (path.startsWith(u"tests/") || path.startsWith(u"bench/") || path.startsWith(u"build") ||
        path.contains(u"/."))
      continue;
    QFile file(root.filePath(path));
    if (!file.open(QIODevice::ReadOnly)) continue;
    for (auto m = derived.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();) {
      const QRegularExpressionMatch match = m.next();
      heirs.insert(match.captured(2), match.captured(1));
    }
  }
  QMultiMap<QString, QString> dialogs;
  QStringList bases = {"QDialog",     "QFileDialog", "QColorDialog",    "QFontDialog",
                       "QInputDialog", "QMessageBox", "QProgressDialog", "QWizard"};
  while (!bases.isEmpty()) {
    const QString base = bases.takeFirst();
    for (const QString &heir : heirs.values(base)) {
      if (dialogs.contains(heir)) continue;
      dialogs.insert(heir, QString());
      bases << heir;
    }
  }
  for (const QString &dialog : dialogs.uniqueKeys())
    for (const QString &heir : heirs.values(dialog)) dialogs.insert(dialog, heir);
  return dialogs;
}

// Whether Dialog, or a class derived from it, is among Reached.
bool Reaches(const QStringList &Reached, const QMultiMap<QString, QString> &Dialogs,
             const QString &Dialog, int Depth = 0) {
  if (Reached.contains(Dialog)) return true;
  if (Depth > 8) return false;
  for (const QString &heir : Dialogs.values(Dialog))
    if (!heir.isEmpty() && Reaches(Reached, Dialogs, heir, Depth + 1)) return true;
  return false;
}

// A new dialog class cannot be left out of the tests above: each dialog class of the sources is a
// registered window or one built outside the registry (by its name or the class a factory
// builds), or a base of one. The message box runs in the cases below.
TEST_F(DialogPlacement, EveryDialogClassOfTheSourcesIsReachedByTheseTests) {
  QStringList reached = RegisteredWindowClasses();
  for (const QString &name : RegisteredWindowClasses()) {
    bool atStart = false;
    QWidget *form = BuiltRegisteredWindow(name, atStart);
    if (!form) continue;
    reached << QString::fromLatin1(form->metaObject()->className());
    if (!atStart) delete FrameOf(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  for (const auto &[name, build] : WindowsOutsideTheRegistry()) reached << name;
  reached << "TMessageForm";
  const QMultiMap<QString, QString> dialogs = DialogClassesOfTheSources();
  EXPECT_GT(dialogs.uniqueKeys().size(), 30);
  QStringList missed;
  for (const QString &dialog : dialogs.uniqueKeys())
    if (!Reaches(reached, dialogs, dialog)) missed << dialog;
  EXPECT_EQ(missed, QStringList());
}

// The window manager frames a dialog after it is shown and moves it as it does, by its title bar
// and a frame thicker than the main window's: once active, the dialog is centred with the frame it
// got. Shown again for another window, it is centred on that one, not left where the first
// showing put it.
TEST_F(DialogPlacement, ADialogShownAgainIsCentredOnTheWindowThatAsksNow) {
  QDialog dialog(FFrm.get());
  dialog.resize(300, 200);
  const QRect menu = Click(false);
  // Active only after the frame moved, as under a window manager.
  dialog.setAttribute(Qt::WA_ShowWithoutActivating);
  dialog.show();
  dialog.move(dialog.pos() + QPoint(1, 18));
  dialog.setAttribute(Qt::WA_ShowWithoutActivating, false);
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QCoreApplication::processEvents();
  EXPECT_EQ(PlacementFaults(dialog, menu), QStringList()) << "first showing";
  dialog.hide();
  ExpectPlacedWhereAsked(&dialog, QStringLiteral("shown again"));
}

// A message box answered with a click is gone when the next dialog opens: that one is centred on
// the window the box was opened from.
TEST_F(DialogPlacement, ADialogAfterAnAnsweredBoxIsCentredOnTheWindowThatAsked) {
  OnMsgDialogShown = nullptr;
  const QRect asker = Click(true);
  QTimer::singleShot(0, FFrm.get(), [] {
    if (auto *box = qobject_cast<TMessageForm *>(QApplication::activeModalWidget()))
      QTest::mouseClick(box->Button(mbOK), Qt::LeftButton);
  });
  EXPECT_EQ(MsgDialog(QStringLiteral("Done."), mtInformation, {mbOK}, 0), mrOk);
  QDialog dialog(FFrm.get());
  dialog.resize(300, 200);
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(PlacementFaults(dialog, asker), QStringList());
}

// The repository's rename box opens centred on the repository, whose list's menu asked for it.
TEST_F(DialogPlacement, TheRenameBoxOfTheVariableRepositoryOpensCentredOnIt) {
  VarSetList = {QStringLiteral("wine.asc;1:Alcohol\t")};
  TFrmVarselList repository(FFrm.get());
  repository.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&repository));
  QTest::mouseClick(repository.Filter(), Qt::LeftButton);
  repository.ReposList()->SetRowSelect(1, true);
  EXPECT_EQ(ModalDialogFaults([&] { return WindowFrameOf(&repository); },
                              [&] { repository.RenameSelectedSet(); }),
            QStringList());
  EXPECT_EQ(VarSetList, QStringList{QStringLiteral("wine.asc;1:Alcohol\t")});
  VarSetList.clear();
}

// Clear in the matrix window asks centred on the matrix window, where the user clicked.
TEST_F(DialogPlacement, TheClearAllQuestionOpensCentredOnTheMatrixWindow) {
  OnMsgDialogShown = nullptr;
  auto *matrix = qobject_cast<QWidget *>(GlobalForm(QLatin1String(MatrixWindowClass)));
  ASSERT_NE(matrix, nullptr);
  auto *clear = matrix->findChild<QToolButton *>(QStringLiteral("SButClear"));
  ASSERT_NE(clear, nullptr);
  FFrm->Desktop()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(FrameOf(matrix)));
  const int rows = CurrentDataTable().NrOfRows();
  EXPECT_EQ(ModalDialogFaults([&] { return WindowFrameOf(clear); },
                              [&] { QTest::mouseClick(clear, Qt::LeftButton); }),
            QStringList());
  EXPECT_EQ(CurrentDataTable().NrOfRows(), rows);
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
    EXPECT_EQ(ModalDialogFaults([&] { return asker; }, GetParam().Open), QStringList());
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
