// The script manager and the script search windows driven offscreen on a temporary script
// directory: a package installed and listed, the filter, the language, the broadcast, the editor
// commands, the launch through the registry and a search whose match opens in the editor.
#include "scripting/manager/frmvrloscripts.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "scripting/manager/frmsearchscripts.h"
#include "shell/progdirs.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"
#include "tests/common/accessletters.h"
#include "tests/common/testpaths.h"
#include "tests/scriptmanager/manager_helpers.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Records its runs instead of starting the script engine.
class TRecordingEditor : public TFrmScriptEdit {
 public:
  // Notes the file of the active page at the moment a run is asked for, so a test can tell which
  // script would have run without starting it.
  void RunActiveScript() override { Runs << Pages().Page(ActiveTab()).FileName; }
  QStringList Runs;
};

// Runs a real script list against a temporary script directory and a recording editor. Message
// dialogs are answered from a queue, so nothing waits for a user. Each test starts with two
// VrloPascal scripts and one Python script on disk.
class ManagerWindow : public testing::Test {
 protected:
  ManagerWindow() {
    // Scripts has no trailing slash and the globals get one, so expected paths are written as
    // Scripts + "/name".
    ScriptDir = Scripts + '/';
    WorkDir = Dir.path() + '/';
    WriteText(Scripts + "/calib.iscr",
              "{\r\n#author Jane Doe\r\n#caption Calibrates\r\n"
              "#datetime 2021-01-01 10-00-00\r\n}\r\nbegin\r\n"
              "  DStore(1);\r\nend.\r\n");
    WriteText(Scripts + "/zeta.iscr",
              "{\r\n#author Zed\r\n#datetime 2022-02-02 10-00-00\r\n}\r\n"
              "begin\r\nend.\r\n");
    WriteText(Scripts + "/tool.py", "#\r\n##author Py Author\r\n#\r\nx = vr.dstore[0, 0]\r\n");
    Editor = std::make_unique<TRecordingEditor>();
    // The windows find the editor by this name, so scripts opened from the list land in the
    // recorder and not in an editor of their own.
    SetGlobalForm("TFrmScriptEdit", Editor.get());
    // Closes each message dialog as it appears. With no language loaded its text is the bare key,
    // which is what the tests compare. Answers are used up from the front, and an empty queue
    // means Yes.
    OnMsgDialogShown = [this](TMessageForm &f) {
      Messages << f.MessageText();
      f.done(Answers.isEmpty() ? mrYes : Answers.takeFirst());
    };
    // Opening a script destroys this window, so it is held by a QPointer, which turns null by
    // itself, and not by an owning pointer.
    Form = new TFrmVrloScripts;
    Form->RefreshScriptList();
    Form->show();
  }
  ~ManagerWindow() override {
    // The hook captures this fixture, so it goes first. The form goes next, while the editor and
    // the temporary directory still exist; deleting a null pointer is harmless if a test has
    // already closed the list.
    OnMsgDialogShown = nullptr;
    delete Form.data();
    ScriptDir.clear();
    WorkDir.clear();
  }
  // Collects the cells of the enabled rows only. The filter leaves the other rows in the list but
  // greys them, so they have to be skipped here. Rows count from 1, so an index in the result is
  // one less than the row, provided no row is greyed.
  QStringList Column(int c) const {
    QStringList l;
    for (int r = 1; r <= Form->List()->NrOfRows(); ++r)
      if (Form->List()->RowEnabled(r)) l << Form->List()->GetElem(c, r);
    return l;
  }
  // Looks the button up by object name and gives null for an unknown one; the callers use the
  // result unchecked.
  QPushButton *Button(const char *Name) const {
    return Form->findChild<QPushButton *>(QLatin1String(Name));
  }
  // Goes by the file name in column 1. A name that is not listed leaves the selection as it was.
  void Select(const QString &FileName) {
    for (int r = 1; r <= Form->List()->NrOfRows(); ++r)
      if (Form->List()->GetElem(1, r) == FileName) Form->List()->SelectRow(r);
  }
  // calib.iscr selected, Return in Field opens it in the editor and closes the list.
  void ReturnOpensCalib(QWidget *Field) {
    Select("calib.iscr");
    // The spy has to be in place before the key is pressed, or a list that closes at once would go
    // unnoticed.
    QSignalSpy closed(Form.data(), &QObject::destroyed);
    // The release follows at once: the list is gone once the opening has run.
    QTest::keyPress(Field, Qt::Key_Return, Qt::NoModifier, 150);
    QTest::keyRelease(Field, Qt::Key_Return);
    // The count is looked at first because wait() reports only a signal that arrives while it
    // waits; a list already gone would cost the full minute and then fail.
    ASSERT_TRUE(closed.count() > 0 || closed.wait(60000));
    EXPECT_EQ(Editor->Pages().Page(0).FileName, Scripts + "/calib.iscr");
  }

  // Declared first because Scripts is built from it, and therefore destroyed last, after the
  // editor.
  QTemporaryDir Dir;
  QString Scripts = Dir.filePath("scripts");
  std::unique_ptr<TRecordingEditor> Editor;
  QPointer<TFrmVrloScripts> Form;
  QStringList Messages;
  QList<int> Answers;
};

TEST_F(ManagerWindow, InstalledPackageIsListedNewestFirst) {
  Form->InstallFiles({Fixture("good.ispk")});
  // The package question gets the default Yes; the second message reports the finished
  // installation.
  EXPECT_EQ(Messages,
            QStringList({"MSG_SCRIPTPACKAGE_CONFIRM_CONFINED", "MSG_SCRIPTBUT_RESTART"}));
  // Two scripts from the package join calib.iscr and zeta.iscr; tool.py belongs to the other
  // language and is not counted.
  EXPECT_EQ(Column(1).size(), 4);
  EXPECT_TRUE(Column(1).contains("demo.iscr"));
  EXPECT_TRUE(Column(1).contains("helper.iscr"));
  EXPECT_EQ(Column(1).last(), "calib.iscr");  // the oldest date
  // Rows shown, then all rows in brackets. The filter test gets "1 [2]" from the same label.
  EXPECT_EQ(Form->CountLabel()->text(), "4 [4]");
  // No filter is set, so the position in the column plus 1 is the row.
  const int demo = int(Column(1).indexOf("demo.iscr")) + 1;
  EXPECT_EQ(Form->List()->GetElem(4, demo), "Ann Author");
  EXPECT_EQ(Form->List()->GetElem(6, demo), "Demo of a package");
  EXPECT_EQ(Form->List()->GetElem(7, demo), "public:team");
  // Column 0 keeps the full path. The folder "good" is named after the package good.ispk.
  EXPECT_EQ(Form->List()->GetElem(0, demo), Scripts + "/good/demo.iscr");
  Form->resize(960, 360);
  QApplication::processEvents();
  // Leaves a picture for a person to look at; no check depends on it.
  Form->grab().save((VareloTestOutput() + QStringLiteral("/frmvrloscripts-package.png")));
}

TEST_F(ManagerWindow, FilterByAuthorAndBackToAllByName) {
  // Matches the author line of calib.iscr although the case differs, so the filter ignores case
  // and looks beyond the file name.
  Form->FilterField()->setText("JANE");
  EXPECT_EQ(Column(1), QStringList({"calib.iscr"}));
  EXPECT_EQ(Form->CountLabel()->text(), "1 [2]");
  // Sorting is off while a filter is set and comes back once the field is empty.
  EXPECT_FALSE(Form->List()->SortEnabled());
  Form->FilterField()->clear();
  // By name calib comes before zeta; newest first would give the reverse order.
  EXPECT_EQ(Column(1), QStringList({"calib.iscr", "zeta.iscr"}));
  EXPECT_EQ(Form->CountLabel()->text(), "2 [2]");
  EXPECT_TRUE(Form->List()->SortEnabled());
}

TEST_F(ManagerWindow, LanguageChoosesTheScriptsAndTheCaption) {
  // The new language reaches the rows with the refresh that follows.
  Form->SetProgLang(plPython);
  Form->RefreshScriptList();
  EXPECT_EQ(Column(1), QStringList({"tool.py"}));
  QFile english((VareloSourceDir() + QStringLiteral("/resources/lang/varelo-eng.itl")));
  ASSERT_TRUE(english.open(QIODevice::ReadOnly));
  Translator->LoadFromStream(english);
  // Set once more after the texts are loaded, so that the caption is built from the English ones.
  Form->SetProgLang(plPython);
  EXPECT_EQ(Form->windowTitle(), "Varelo Scripts (Python)");
  // The translator is shared by all tests, and others compare bare message keys, so an empty
  // stream is loaded in place of the English texts.
  QBuffer none;
  none.open(QIODevice::ReadOnly);
  Translator->LoadFromStream(none);
}

// The buttons and the filter field have letters of their own in every language; the filter's
// letter moves the focus into the field.
TEST_F(ManagerWindow, ButtonsAndFilterHaveUniqueLettersInEveryLanguage) {
  for (const char *language : {"eng", "ger", "esp", "fra"}) {
    SCOPED_TRACE(language);
    QFile file(VareloSourceDir() + "/resources/lang/varelo-" + language + ".itl");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && Translator->LoadFromStream(file));
    // A new form for each language, so that no text translated in the pass before is checked
    // again.
    delete Form.data();
    Form = new TFrmVrloScripts;
    Translator->TranslateComponent(Form);
    Form->show();
    QStringList texts;
    for (QPushButton *b : Form->findChildren<QPushButton *>()) texts << b->text();
    auto *filter = Form->findChild<QLabel *>("LblFilter");
    // The label joins the buttons in one list because its letter must not clash with any of
    // theirs.
    texts << filter->text();
    EXPECT_EQ(AccessLetterFaults(texts), QStringList()) << texts.join(" | ").toStdString();
    EXPECT_EQ(filter->buddy(), Form->FilterField());
  }
  QBuffer none;
  none.open(QIODevice::ReadOnly);
  Translator->LoadFromStream(none);
}

TEST_F(ManagerWindow, ScriptFilesBroadcastRefreshesTheList) {
  WriteText(Scripts + "/new.iscr", "begin end.");
  BroadcastToForms(nullptr, bcScriptFiles, 0);
  // Lets a refresh that was only queued run before the list is read.
  QApplication::processEvents();
  EXPECT_TRUE(Column(1).contains("new.iscr"));
}

TEST_F(ManagerWindow, CommandsNeedASelectedRow) {
  // A plain refresh selects nothing, whereas typing in the filter makes the first remaining row
  // current.
  EXPECT_FALSE(Button("SButEdit")->isEnabled());
  EXPECT_FALSE(Button("SButExecute")->isEnabled());
  Select("zeta.iscr");
  EXPECT_TRUE(Button("SButEdit")->isEnabled());
  EXPECT_TRUE(Button("SButDelete")->isEnabled());
  EXPECT_EQ(Form->SelectedFile(), Scripts + "/zeta.iscr");
}

TEST_F(ManagerWindow, EditLoadsTheScriptAndClosesTheList) {
  Select("calib.iscr");
  Button("SButEdit")->click();
  QApplication::processEvents();
  EXPECT_EQ(Editor->Pages().Page(0).FileName, Scripts + "/calib.iscr");
  EXPECT_TRUE(Editor->isVisible());
  // Null means that the window was destroyed, not just hidden.
  EXPECT_TRUE(Form.isNull());
}

// Return in the list opens the selected script as Edit does; without a selection it opens none.
TEST_F(ManagerWindow, ReturnInTheListOpensTheSelectedScript) {
  Form->List()->setFocus();
  // First the case without a selection: page 0 stays unused and the list stays open.
  // ReturnOpensCalib then presses the same key with a row selected.
  QTest::keyClick(Form->List(), Qt::Key_Return, Qt::NoModifier, 150);
  EXPECT_FALSE(Editor->Pages().Page(0).Used);
  ASSERT_FALSE(Form.isNull());
  ReturnOpensCalib(Form->List());
}

// Return in the filter field opens the selected script as Return in the list does.
TEST_F(ManagerWindow, ReturnInTheFilterOpensTheSelectedScript) {
  Form->FilterField()->setFocus();
  QTest::keyClick(Form->FilterField(), Qt::Key_Return, Qt::NoModifier, 150);
  ASSERT_FALSE(Form.isNull());
  ReturnOpensCalib(Form->FilterField());
}

// On the desktop, as the editor's Open button leaves them: the script opened from the list has the
// focus in the active editor window, whatever had the focus there before.
TEST_F(ManagerWindow, AScriptOpenedOnTheDesktopHasTheFocusInTheEditor) {
  delete Form.data();
  // Adding the editor makes it a child of this local window, which would delete it at the end of
  // the test; it has to be taken out again before that.
  QMdiArea desktop;
  desktop.resize(1200, 800);
  QMdiSubWindow *editorFrame = desktop.addSubWindow(Editor.get());
  Form = new TFrmVrloScripts;
  desktop.addSubWindow(Form.data());
  desktop.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&desktop));
  editorFrame->show();
  desktop.setActiveSubWindow(editorFrame);
  // Puts the focus somewhere other than the code, so the last check cannot pass just because the
  // old focus came back.
  Editor->SearchField()->setFocus();
  Form->RefreshScriptList();
  Form->parentWidget()->show();
  desktop.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(Form->parentWidget()));
  // Typed into whatever has the focus, which shows that the list gives it to the filter field by
  // itself.
  QTest::keyClicks(QApplication::focusWidget(), "calib", Qt::NoModifier, 60);
  QTest::keyClick(Form->FilterField(), Qt::Key_Down, Qt::NoModifier, 150);
  QSignalSpy closed(Form.data(), &QObject::destroyed);
  QTest::keyPress(Form->List(), Qt::Key_Return, Qt::NoModifier, 150);
  QTest::keyRelease(Form->List(), Qt::Key_Return);
  ASSERT_TRUE(closed.count() > 0 || closed.wait(60000));
  QApplication::processEvents();
  const int tab = Editor->ActiveTab();
  // The tab is used as an index below, so a negative one must stop the test here.
  ASSERT_GE(tab, 0);
  EXPECT_EQ(Editor->Pages().Page(tab).FileName, Scripts + "/calib.iscr");
  EXPECT_EQ(desktop.activeSubWindow(), editorFrame);
  EXPECT_EQ(QApplication::focusWidget(), Editor->Editor(tab));
  Editor->setParent(nullptr);  // the fixture owns the editor
}

// From the filter field, which has the focus when the list opens, typed at a person's pace: the
// first row of the filtered list is current, Tab or Down move into the list with that row
// selected, and Return opens it.
TEST_F(ManagerWindow, TheKeyboardReachesTheFirstRowOfAFilteredList) {
  for (Qt::Key into : {Qt::Key_Tab, Qt::Key_Down}) {
    SCOPED_TRACE(into);
    // Removes the fixture's form in the first pass; in the second the pointer is already null, as
    // Return closed the list.
    delete Form.data();
    Form = new TFrmVrloScripts;
    Form->RefreshScriptList();
    Form->show();
    Form->activateWindow();
    // The focus can only be checked once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form->window()));
    ASSERT_EQ(QApplication::focusWidget(), Form->FilterField());
    // Found through the author of zeta.iscr; the file name does not contain these letters.
    QTest::keyClicks(Form->FilterField(), "zed", Qt::NoModifier, 60);
    ASSERT_EQ(Column(1), QStringList({"zeta.iscr"}));
    EXPECT_EQ(Form->SelectedFile(), Scripts + "/zeta.iscr");
    QTest::keyClick(Form->FilterField(), into, Qt::NoModifier, 150);
    EXPECT_EQ(QApplication::focusWidget(), Form->List());
    EXPECT_EQ(Form->SelectedFile(), Scripts + "/zeta.iscr");
    // the greyed rows the filter left out are not reached either
    QTest::keyClick(Form->List(), Qt::Key_Down, Qt::NoModifier, 150);
    EXPECT_EQ(Form->SelectedFile(), Scripts + "/zeta.iscr");
    QSignalSpy closed(Form.data(), &QObject::destroyed);
    QTest::keyPress(Form->List(), Qt::Key_Return, Qt::NoModifier, 150);
    QTest::keyRelease(Form->List(), Qt::Key_Return);  // before the opening closes the list
    ASSERT_TRUE(closed.count() > 0 || closed.wait(60000));
    // The editor lives through both passes, so the second one opens a script that is already
    // loaded. The active tab is asked for that reason, not a fixed page.
    EXPECT_EQ(Editor->Pages().Page(Editor->ActiveTab()).FileName, Scripts + "/zeta.iscr");
  }
}

TEST_F(ManagerWindow, ExecuteRunsTheSelectedScriptInTheEditorUnlessItIsFull) {
  Select("zeta.iscr");
  Button("SButExecute")->click();
  EXPECT_EQ(Editor->Runs, QStringList({Scripts + "/zeta.iscr"}));
  // Unlike Edit, Execute leaves the list open.
  EXPECT_FALSE(Form.isNull());
  // Page 0 already holds zeta.iscr from the first run, so filling from 1 leaves no page free.
  for (int i = 1; i < ScriptPageCount; ++i) Editor->LoadScriptTemplate(i);
  Select("calib.iscr");
  Button("SButExecute")->click();
  EXPECT_EQ(Messages, QStringList({"MSG_SCRIPTED_FULL"}));
  // Still the one run from before: a full editor gives the message and runs nothing.
  EXPECT_EQ(Editor->Runs.size(), 1);
}

TEST_F(ManagerWindow, NewFillsAFreePageUntilTheEditorIsFull) {
  // All pages are free at the start, so exactly ScriptPageCount clicks pass without a message and
  // the next one gets it.
  for (int i = 0; i < ScriptPageCount; ++i) Button("SButNew")->click();
  EXPECT_TRUE(Messages.isEmpty());
  Button("SButNew")->click();
  EXPECT_EQ(Messages, QStringList({"MSG_SCRIPTED_FULL"}));
  EXPECT_FALSE(Form.isNull());
}

TEST_F(ManagerWindow, DeleteAsksAndRemovesOnlyTheScriptFile) {
  Form->InstallFiles({Fixture("good.ispk")});
  // Drops the two installation messages, so the size checked below counts the delete questions
  // alone.
  Messages.clear();
  Select("demo.iscr");
  // Only the first question is cancelled; the second finds the queue empty and gets Yes.
  Answers = {mrCancel};
  Button("SButDelete")->click();
  EXPECT_TRUE(QFileInfo::exists(Scripts + "/good/demo.iscr"));
  Button("SButDelete")->click();
  EXPECT_EQ(Messages.size(), 2);
  EXPECT_FALSE(QFileInfo::exists(Scripts + "/good/demo.iscr"));
  EXPECT_TRUE(QFileInfo::exists(Scripts + "/good/readme.txt"));
  EXPECT_FALSE(Column(1).contains("demo.iscr"));
}

TEST_F(ManagerWindow, InstallRemembersTheFolderAndCancelInstallsNothing) {
  QString asked;
  // Stands in for the file dialog; an empty list is what a cancelled dialog returns.
  Form->OnChooseFiles = [&](const QString &Filter, const QString &) {
    asked = Filter;
    return QStringList();
  };
  Form->SButInstallscriptClick();
  EXPECT_TRUE(asked.contains("*.ispk"));
  EXPECT_TRUE(Messages.isEmpty());
  Form->SetProgLang(plPython);
  Form->OnChooseFiles = [&](const QString &Filter, const QString &) {
    asked = Filter;
    return QStringList({Fixture("tools.pypk")});
  };
  Form->SButInstallscriptClick();
  EXPECT_TRUE(asked.contains("*.pypk"));
  EXPECT_TRUE(Column(1).contains("clean.py"));
  // This script lies in the package's lib subfolder, so the list reads the folders below the
  // script directory too.
  EXPECT_TRUE(Column(1).contains("plot.py"));
}

// Adds the window registry to the fixture: the windows are created by class name and reach each
// other through the script service. The base constructor has run by then, so the script directory
// and the editor are ready.
class RegisteredWindows : public ManagerWindow {
 protected:
  RegisteredWindows() {
    RegisterScriptManagerWindows();
    Search = CreateRegisteredForm("TFrmSearchScripts");
  }
  ~RegisteredWindows() override {
    // Runs before the base destructor. The registry and the service outlive the test, so the
    // classes and hooks are taken back for the next one.
    delete Search.data();
    UnregisterWindowClass("TFrmVrloScripts");
    UnregisterWindowClass("TFrmSearchScripts");
    ScriptService().OpenScriptList = nullptr;
    ScriptService().InstallScripts = nullptr;
    ScriptService().OpenScriptSearch = nullptr;
  }
  QPointer<QObject> Search;
};

TEST_F(RegisteredWindows, LaunchHookSetsTheLanguageAndReadsTheList) {
  delete Form.data();
  QObject *f = CreateRegisteredForm("TFrmVrloScripts");
  ASSERT_TRUE(f);
  // Mode 1 asks for Python. The hook passes it on and reads the list, which is why no refresh is
  // called here.
  f->setProperty("LaunchMode", 1);
  RunLaunchHook("TFrmVrloScripts", f, true);
  // Handed to the fixture, so that Column reads this window and the destructor deletes it.
  Form = qobject_cast<TFrmVrloScripts *>(f);
  EXPECT_EQ(Form->ProgLang(), plPython);
  EXPECT_EQ(Column(1), QStringList({"tool.py"}));
}

TEST_F(RegisteredWindows, SearchFromTheEditorOpensTheMatchSelected) {
  TFrmScriptEdit editor;  // built after the registration: its search button works
  auto *all = editor.findChild<QToolButton *>("SButSearchAll");
  ASSERT_TRUE(all->isEnabled());
  all->click();
  auto *search = qobject_cast<TFrmSearchScripts *>(Search.data());
  ASSERT_TRUE(search->isVisible());
  // The language comes from the editor that asked. It keeps tool.py out, although that script
  // contains dstore as well.
  EXPECT_EQ(search->SearchMode(), smPascal);
  search->SearchField()->setText("DSTORE");
  search->Search();
  ASSERT_EQ(search->Results()->NrOfRows(), 1);
  EXPECT_EQ(search->Results()->GetElem(2, 1), "3|7");
  EXPECT_EQ(search->Results()->CommonHeader(), "1 entries in 1 scripts");
  search->Results()->SelectRow(1);
  search->OpenMatch(1);
  // The match opens in the fixture's registered editor, not in the local one whose button was
  // clicked.
  const int tab = Editor->Pages().FindLoadedScript(Scripts + "/calib.iscr");
  ASSERT_GE(tab, 0);
  EXPECT_EQ(Editor->Editor(tab)->selectedText(), "DStore");
  // The selection keeps the spelling of the file, while the search text arrives in lower case.
  EXPECT_EQ(Editor->SearchField()->text(), "dstore");
  Form->SearchScripts();
  EXPECT_EQ(search->Results()->NrOfRows(), 1);
  // A new search from the list clears the old match. One row remains, so the empty path in column
  // 0 is what shows that nothing is listed.
  EXPECT_TRUE(search->Results()->GetElem(0, 1).isEmpty());
}

}  // namespace
