// F1 and the help buttons of the windows: every registered window opens a page that exists, and
// the viewer comes up in front of the asking window, inside the screen, and usable over a modal
// dialog.
#include "controls/translator.h"
#include "datatable/grid/ntabed.h"
#include "exploration/exploration.h"
#include "exploration/frmstattests.h"
#include "shell/currentdataset.h"
#include "shell/frmhelpviewer.h"
#include "shell/frmnumin.h"
#include "shell/frmprogrambody.h"
#include "shell/frmsetupgeneral.h"
#include "shell/frmsimpleinput.h"
#include "shell/frmupdate.h"
#include "shell/frmwindowhelp.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"
#include "showntexts.h"
#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"

#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {

const QString Missing = QStringLiteral("is not available yet");

class WindowHelp : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override {
    // The program registers once; the world registers some folders again for each test.
    RegisterProgramWindowsOnce();
    RegisterExplorationWindows();
  }
  void SetUp() override {
    ModelWindowWorld::SetUp();
    // The manual's pages as the build bundles them.
    const QString help = Home() + QStringLiteral("help/");
    QDir().mkpath(help);
    const QDir pages(VareloSourceDir() + QStringLiteral("/docs/help"));
    for (const QString &name : pages.entryList({QStringLiteral("*.md")}, QDir::Files))
      QFile::copy(pages.filePath(name), help + name);
    QFile manual(VareloSourceDir() + QStringLiteral("/docs/manual.md"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    WriteFileBytes(help + QStringLiteral("contents.md"), manual.readAll().replace("](help/", "]("));
    InstallHelpViewer();
  }
  void TearDown() override {
    ReleaseHelpViewer();
    ModelWindowWorld::TearDown();
  }
  static QString ShownPage() {
    return HelpViewer() ? HelpViewer()->Browser()->source().fileName() : QString();
  }
  static QString ShownText() {
    return HelpViewer() ? HelpViewer()->Browser()->toPlainText() : QString();
  }
  // F1 where a person's key goes (the focus, else the window with the focus), at a person's
  // pace; the page it showed, the viewer closed again.
  static QString PageOfF1(QWidget *In = nullptr) {
    const int before = HelpViewerRequests();
    QTest::keyClick(In, Qt::Key_F1, Qt::NoModifier, 150);
    if (HelpViewerRequests() == before) return QStringLiteral("no page");
    const QString page = ShownPage();
    HelpViewer()->close();
    return page;
  }
};

// F1 in each registered window shows a page of the manual; the window's own "?" button answers
// first where it has one.
TEST_F(WindowHelp, F1InEveryRegisteredWindowOpensAnExistingPage) {
  const QStringList classes = RegisteredWindowClasses();
  ASSERT_GT(classes.size(), 60);
  for (const QString &name : classes) {
    bool atStart = false;
    QWidget *form = BuiltRegisteredWindow(name, atStart);
    if (!form) continue;
    QPointer<QWidget> frame = FrameOf(form);
    frame->show();
    Deliver();
    const int before = HelpViewerRequests();
    QTest::keyClick(form, Qt::Key_F1);
    Deliver();
    EXPECT_GT(HelpViewerRequests(), before) << name.toStdString() << ": F1 showed no page";
    EXPECT_FALSE(ShownText().contains(Missing))
        << name.toStdString() << ": " << ShownText().toStdString();
    EXPECT_TRUE(ShownPage().endsWith(QLatin1String(".md"))) << name.toStdString();
    if (HelpViewer()) HelpViewer()->close();
    if (frame && !atStart) {
      delete frame;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (frame) {
      frame->hide();
    }
  }
}

// In the main window with no window of its desktop active F1 is its help button's: the contents,
// which lead to every page.
TEST_F(WindowHelp, F1InTheMainWindowShowsTheContents) {
  FFrm->findChild<QMdiArea *>()->setActiveSubWindow(nullptr);
  QTest::keyClick(FFrm.get(), Qt::Key_F1);
  EXPECT_EQ(ShownPage(), "contents.md");
  EXPECT_TRUE(ShownText().contains("The main window"));
  EXPECT_TRUE(ShownText().contains("Principal component analysis"));
}

// A modal dialog blocks every window but its own: the viewer opens as the dialog's own window,
// active, inside the screen, and its buttons work while the dialog waits.
TEST_F(WindowHelp, TheViewerIsInFrontAndUsableOverAModalDialog) {
  TFrmEdString dialog(FFrm.get());
  dialog.setWindowTitle(QStringLiteral("a modal question"));
  dialog.move(FFrm->screen()->availableGeometry().bottomRight() - QPoint(120, 80));
  bool checked = false;
  QTimer::singleShot(0, &dialog, [&] {
    QTest::keyClick(dialog.Edit, Qt::Key_F1);
    Deliver();
    TFrmHelpViewer *viewer = HelpViewer();
    [&] {
      ASSERT_NE(viewer, nullptr);
      EXPECT_TRUE(viewer->isVisible());
      EXPECT_EQ(viewer->parentWidget(), &dialog);
      EXPECT_TRUE(viewer->isWindow());
      EXPECT_TRUE(QTest::qWaitForWindowActive(viewer));
      EXPECT_EQ(ShownPage(), "input_dialogs.md");
      EXPECT_TRUE(dialog.screen()->availableGeometry().contains(viewer->frameGeometry()))
          << "viewer outside the screen: " << testing::PrintToString(viewer->frameGeometry())
          << " in " << testing::PrintToString(dialog.screen()->availableGeometry());
      auto *contents = viewer->findChild<QToolButton *>(QStringLiteral("SButContents"));
      ASSERT_NE(contents, nullptr);
      QTest::mouseClick(contents, Qt::LeftButton);
      EXPECT_EQ(ShownPage(), "contents.md");
      auto *search = viewer->SearchField();
      QTest::keyClicks(search, QStringLiteral("Proline"));
      QTest::keyClick(search, Qt::Key_Return);
      EXPECT_TRUE(ShownText().contains("Pages that contain \"Proline\""));
      checked = true;
    }();
    dialog.reject();
  });
  dialog.setModal(true);
  dialog.exec();
  EXPECT_TRUE(checked);
}

// A confirm box of the main window opens its help topic on F1, as its own Help button does.
struct TConfirmCase {
  std::string name;
  const char *MenuItem, *Page;
};

void PrintTo(const TConfirmCase &c, std::ostream *os) {
  *os << c.name;
}

class F1InAConfirmBox : public WindowHelp, public testing::WithParamInterface<TConfirmCase> {};

TEST_P(F1InAConfirmBox, OpensTheTopicOfItsHelpButton) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(FFrm.get()));
  QString byKey, byButton;
  OnMsgDialogShown = [&](TMessageForm &Form) {
    if (QTest::qWaitForWindowActive(&Form)) {
      byKey = PageOfF1();
      Form.Button(mbHelp)->click();
      byButton = ShownPage();
      if (HelpViewer()) HelpViewer()->close();
    }
    Form.Button(mbCancel)->click();
  };
  FFrm->MenuItem(QLatin1String(GetParam().MenuItem))->trigger();
  EXPECT_EQ(byButton, QLatin1String(GetParam().Page));
  EXPECT_EQ(byKey, QLatin1String(GetParam().Page));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, F1InAConfirmBox,
    testing::Values(TConfirmCase{"Transpose", "TransposeMatrix1", "transpose_matrix.md"},
                    TConfirmCase{"Serialize", "SerializeDataMatrix", "serialize_matrix.md"}),
    RowName<TConfirmCase>);

// A window just opened on the desktop is the active one before the focus reaches any of its
// controls: F1 opens its page, in each language.
struct TOpenedCase {
  std::string name;
  const char *LanguageFile;
  TLanguage Language;
  const char *MenuItem, *Page;
};

void PrintTo(const TOpenedCase &c, std::ostream *os) {
  *os << c.name;
}

class F1RightAfterOpening : public WindowHelp, public testing::WithParamInterface<TOpenedCase> {
 protected:
  void RegisterFolderWindows() override {
    WindowHelp::RegisterFolderWindows();
    ASSERT_TRUE(LoadShippedLanguage(GetParam().LanguageFile, GetParam().Language));
  }
  void TearDown() override {
    WindowHelp::TearDown();
    LoadEnglishTexts();
  }
};

TEST_P(F1RightAfterOpening, OpensTheNewWindowsPage) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(FFrm.get()));
  FFrm->MenuItem(QLatin1String(GetParam().MenuItem))->trigger();
  EXPECT_EQ(PageOfF1(), QLatin1String(GetParam().Page));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, F1RightAfterOpening,
    testing::Values(
        TOpenedCase{"KohonenMap", "varelo-eng.itl", lgEnglish, "Kohonen1", "kohonen_map.md"},
        TOpenedCase{"DataEditorInGerman", "varelo-ger.itl", lgGerman, "MenEditData",
                    "numerical_data_editor.md"}),
    RowName<TOpenedCase>);

// The number a statistical test asks for belongs to the test: F1 in its dialog opens the page of
// the statistical tests, and the dialog asked by no window keeps its own page.
TEST_F(WindowHelp, AValueDialogOpensThePageOfTheWindowThatAsks) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(FFrm.get()));
  FFrm->MenuItem(QStringLiteral("MenStatTests"))->trigger();
  auto *tests = qobject_cast<TFrmStatTests *>(GlobalForm(QStringLiteral("TFrmStatTests")));
  ASSERT_NE(tests, nullptr);
  tests->NTabData->SetSelection({2, 1, 2, 5});
  tests->findChild<QToolButton *>(QStringLiteral("SBMarkRangeA"))->click();
  auto *dialog = qobject_cast<TFrmNumIn *>(GlobalForm(QStringLiteral("TFrmNumIn")));
  ASSERT_NE(dialog, nullptr);
  QString asked;
  QTimer::singleShot(0, dialog, [&] {
    if (QTest::qWaitForWindowActive(dialog)) asked = PageOfF1();
    dialog->reject();
  });
  tests->findChild<QToolButton *>(QStringLiteral("SBtTest"))->click();
  EXPECT_EQ(asked, "statistical_tests.md");

  FFrm->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FFrm.get()));
  FFrm->findChild<QMdiArea *>()->setActiveSubWindow(nullptr);
  QString own;
  QTimer::singleShot(0, dialog, [&] {
    if (QTest::qWaitForWindowActive(dialog)) own = PageOfF1();
    dialog->reject();
  });
  dialog->exec();
  EXPECT_EQ(own, "input_dialogs.md");
}

// F1 in a message box or standard dialog opens the page of the window or command that opened it.
struct TOpenedDialogCase {
  std::string name;
  // The window in front when the dialog opens, built for the test (the main window frees it);
  // none for the start of the program.
  std::function<QWidget *(TFrmVarelo &)> Front;
  std::function<void(TFrmVarelo &)> Open;
  const char *Page;
};

void PrintTo(const TOpenedDialogCase &c, std::ostream *os) {
  *os << c.name;
}

class F1InAnOpenedDialog : public WindowHelp,
                           public testing::WithParamInterface<TOpenedDialogCase> {
 protected:
  void Bring(QWidget *Form) {
    QWidget *frame = FrameOf(Form);
    frame->show();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) sub->mdiArea()->setActiveSubWindow(sub);
    // A dialog of the main window shares its activation, so only the active window tells.
    QApplication::setActiveWindow(frame->window());
    ASSERT_EQ(QApplication::activeWindow(), frame->window());
  }
};

std::function<QWidget *(TFrmVarelo &)> Registered(const char *Class) {
  return [Class](TFrmVarelo &Frm) {
    bool atStart = false;
    QWidget *form = BuiltRegisteredWindow(QLatin1String(Class), atStart);
    if (form && !atStart && FrameOf(form) == form) form->setParent(&Frm, form->windowFlags());
    return form;
  };
}

void ShowBox(TFrmVarelo &) {
  MsgDialog(QStringLiteral("a message"), mtError, {mbOK}, 0);
}

// A command of the main menu, chosen as a user does (the menu opened with a click), while the
// window in front on the desktop keeps the focus.
std::function<void(TFrmVarelo &)> FromTheMenu(std::function<void(TFrmVarelo &)> Command) {
  return [Command](TFrmVarelo &Frm) {
    QWidget *focus = QApplication::focusWidget();
    QMenuBar *bar = Frm.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions()[0]).center());
    if (QWidget *menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_Escape);
    if (focus) focus->setFocus();
    Command(Frm);
  };
}

std::function<void(TFrmVarelo &)> MenuCommand(const char *Item) {
  return FromTheMenu([Item](TFrmVarelo &Frm) { Frm.MenuItem(QLatin1String(Item))->trigger(); });
}

TEST_P(F1InAnOpenedDialog, OpensThePageOfItsOpener) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(FFrm.get()));
  const TOpenedDialogCase &row = GetParam();
  if (row.Front) {
    QWidget *front = row.Front(*FFrm);
    ASSERT_NE(front, nullptr);
    Bring(front);
  }
  QString page = QStringLiteral("no dialog");
  OnMsgDialogShown = nullptr;
  QTimer::singleShot(0, FFrm.get(), [&] {
    QWidget *dialog = QApplication::activeModalWidget();
    // A dialog of the main window is active with it: the key goes where the user looks.
    if (dialog) QApplication::setActiveWindow(dialog);
    if (dialog && QTest::qWaitForWindowActive(dialog))
      page = PageOfF1(dialog->focusWidget() ? dialog->focusWidget() : dialog);
    if (auto *box = qobject_cast<QDialog *>(dialog)) box->reject();
  });
  row.Open(*FFrm);
  EXPECT_EQ(page, QLatin1String(row.Page));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, F1InAnOpenedDialog,
    testing::Values(
        TOpenedDialogCase{"StartUpWarning", nullptr,
                          [](TFrmVarelo &) {
                            ProgramBootstrapEnv().ShowMessage(QStringLiteral("a folder"),
                                                              mtWarning);
                          },
                          "preferences_dirs.md"},
        TOpenedDialogCase{"OpenDialog", nullptr,
                          [](TFrmVarelo &Frm) { Frm.MenuItem("ApplyRBFModel")->trigger(); },
                          "apply_rbf_models.md"},
        TOpenedDialogCase{"LdaErrorBox", Registered("TFrmMClassLDA"), ShowBox, "multiclass_lda.md"},
        TOpenedDialogCase{"EditorFileChangedQuestion", Registered("TFrmScriptEdit"),
                          [](TFrmVarelo &) {
                            MsgDialog(QStringLiteral("changed on disk"), mtConfirmation,
                                      {mbYes, mbNo}, 0);
                          },
                          "vrlopas_script_editor.md"},
        // The preferences' help button knows the page of the tab shown.
        TOpenedDialogCase{"ColourDialog",
                          [](TFrmVarelo &Frm) { return new TFrmSetupGeneral(&Frm); },
                          [](TFrmVarelo &) { QColorDialog::getColor(); }, "preferences_dirs.md"},
        TOpenedDialogCase{"UpdateErrorBox", [](TFrmVarelo &Frm) { return new TFrmUpdate(&Frm); },
                          ShowBox, "update.md"},
        // A box of a main menu command is the main window's (its help is the contents),
        // whichever window is in front.
        TOpenedDialogCase{"MainMenuBox", Registered("TFrmSpikeDetect"), FromTheMenu(ShowBox),
                          "contents.md"},
        TOpenedDialogCase{"SaveFirstQuestion", Registered("TFrmSpikeDetect"),
                          [](TFrmVarelo &Frm) {
                            CurrentDataTable().SetElem(1, 1, 99);
                            MenuCommand("LoadASCFile1")(Frm);
                          },
                          "saving_data_in_idt_format.md"},
        TOpenedDialogCase{"ExtractFromClipboardWarning", Registered("TFrmMClassLDA"),
                          [](TFrmVarelo &Frm) {
                            QApplication::clipboard()->setText(QStringLiteral("no script"));
                            MenuCommand("MenVrloPasScriptExtractClipbd")(Frm);
                          },
                          "vrlopas_scripts.md"},
        TOpenedDialogCase{"DesktopColour", Registered("TFrmSpikeDetect"),
                          MenuCommand("DesktopBackground1"), "setup.md"}),
    RowName<TOpenedDialogCase>);

}  // namespace
