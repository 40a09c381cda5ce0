// The Python script editor driven offscreen: a run with its memos, the traceback of a failing
// script, the version tag, the abort button, the refused second run and the meta-tag block.
#include "scripting/python/frmpyscript.h"

#include "controls/messagedialog.h"
#include "datatable/datatable.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "scripting/python/pythonbridge.h"
#include "shell/currentdataset.h"
#include "tests/common/testpaths.h"
#include "tests/python/boundedscripts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Drives the script editor form with real scripts and reads the results back from its widgets.
// Load writes the text to a file and opens it, RunActiveScript runs it, and then MMCompiler holds
// the status lines and MMOutput the script's output. The constructor sets the first cell of the
// shared table to 1.5, which tells whether a script's write arrived. It also hooks the message
// dialogs, so that each is recorded in Messages and closed with mrOk instead of waiting for a
// user.
class PyScriptWindow : public testing::Test {
 protected:
  PyScriptWindow() {
    CurrentDataTable().Resize(2, 4);
    CurrentDataTable().SetElem(1, 1, 1.5);
    Form = std::make_unique<TFrmPyScript>();
    Form->resize(900, 640);
    Form->show();
    OnMsgDialogShown = [this](TMessageForm &f) {
      Messages << f.MessageText();
      f.done(mrOk);
    };
  }
  // The hook is global and holds a pointer to this fixture, so it must be cleared before Messages
  // is destroyed.
  ~PyScriptWindow() override { OnMsgDialogShown = nullptr; }

  // Uses the same file name each time, so a second call in a test rewrites the file. The tests
  // expect 0 from that call too, and reach the page as Editor(0).
  int Load(const QString &Text) {
    const QString f = Dir.filePath(QStringLiteral("script.py"));
    QFile file(f);
    file.open(QIODevice::WriteOnly);
    file.write(Text.toUtf8());
    file.close();
    return Form->LoadScript(f);
  }
  // The widgets are found by object name, so renaming one in the form breaks these tests at run
  // time and not at compile time.
  QString Memo(const char *Name) const {
    return Form->findChild<QPlainTextEdit *>(QLatin1String(Name))->toPlainText();
  }
  QToolButton *Button(const char *Name) const {
    return Form->findChild<QToolButton *>(QLatin1String(Name));
  }

  std::unique_ptr<TFrmPyScript> Form;
  QTemporaryDir Dir;
  QStringList Messages;
};

TEST_F(PyScriptWindow, RunShowsStatusAndOutputAndWritesTheData) {
  ASSERT_EQ(Load("import varelo as vr\nfrom varelo import *\nprint('rows', vr.nrofrows)\n"
                 "vr.dstore[0, 0] = 99\n"),
            0);
  Form->RunActiveScript();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
  EXPECT_EQ(Memo("MMCompiler"), QStringLiteral("loading the Python subsystem...\nexecuting Python "
                                               "script...\nsuccessfully executed"));
  EXPECT_EQ(Memo("MMOutput"), QStringLiteral("rows 4"));
  // dstore counts from 0 and the table from 1, so dstore[0, 0] is Elem(1, 1).
  EXPECT_EQ(CurrentDataTable().Elem(1, 1), 99.0);
  EXPECT_EQ(Form->ActiveScrFName(), Dir.filePath(QStringLiteral("script.py")));
  // The picture is only saved for looking at; nothing compares it.
  Form->grab().save((VareloTestOutput() + QStringLiteral("/frmpyscript-run.png")));
}

// Another program rewrote the file of an unchanged tab: Run takes the file's text and leaves the
// file as it is.
TEST_F(PyScriptWindow, RunOfAnUnchangedTabTakesTheFileAsAnotherProgramLeftIt) {
  ASSERT_EQ(Load("print('old')\n"), 0);
  const QByteArray newer = "print('new')\n";
  QFile file(Dir.filePath(QStringLiteral("script.py")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(newer);
  file.close();
  Form->RunActiveScript();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
  EXPECT_EQ(Memo("MMOutput"), QStringLiteral("new"));
  // The page must show the newer text as well, so that the editor and the script that ran agree.
  EXPECT_EQ(Form->Editor(0)->text(), QString::fromLatin1(newer));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), newer);
}

TEST_F(PyScriptWindow, FailingScriptEndsWithItsReasonAfterTheTraceback) {
  ASSERT_EQ(Load("print('start')\n1 / 0\n"), 0);
  Form->RunActiveScript();
  EXPECT_EQ(Memo("MMCompiler"), QStringLiteral("loading the Python subsystem...\nexecuting Python "
                                               "script...\nexecution failed: "
                                               "ZeroDivisionError: division by zero"));
  // What the script printed before the error stays, and the traceback follows it.
  EXPECT_TRUE(Memo("MMOutput").startsWith(QLatin1String("start\nTraceback")));
  EXPECT_TRUE(Memo("MMOutput").contains(QLatin1String("ZeroDivisionError")));
  EXPECT_TRUE(Form->isEnabled());
}

// The traceback names the page's file and the editor's line.
TEST_F(PyScriptWindow, ErrorsPointAtTheEditorsLine) {
  ASSERT_EQ(Load("x = 1\ny = 2\nz = 1 / 0\n"), 0);
  Form->RunActiveScript();
  const QString expected =
      QStringLiteral("File \"%1\", line 3").arg(Dir.filePath(QStringLiteral("script.py")));
  EXPECT_TRUE(Memo("MMOutput").contains(expected)) << Memo("MMOutput").toStdString();
}

// Python scripts have no debugger: no debug panel, no Debug menu, no watch list of their own.
TEST_F(PyScriptWindow, HasNoDebugger) {
  EXPECT_EQ(Form->Debugger(), nullptr);
  EXPECT_EQ(Form->findChild<QWidget *>(QStringLiteral("PnlDebug")), nullptr);
  EXPECT_EQ(Form->findChild<QMenu *>(QStringLiteral("MenDebug")), nullptr);
}

TEST_F(PyScriptWindow, MinimumVersionAboveTheProgramsIsRefused) {
  // The pair 5.3 refused and 5.2 accepted holds only while the program's version is at least 5.2
  // and below 5.3; a new version number needs new values here.
  ASSERT_EQ(Load("#\n##MINVRLOVERSION 5.3\n#\nprint('ran')\n"), 0);
  Form->RunActiveScript();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QLatin1String("REQUIRES_VERSION"))) << Messages[0].toStdString();
  // No output means the script was refused before its first statement, not stopped on the way.
  EXPECT_TRUE(Memo("MMOutput").isEmpty());
  // Cleared so that the check after the second run sees only that run's messages.
  Messages.clear();
  ASSERT_EQ(Load("#\n##MINVRLOVERSION 5.2\n#\nimport varelo as vr\nfrom varelo import *\n"
                 "print('ran')\n"),
            0);
  Form->RunActiveScript();
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Memo("MMOutput"), QStringLiteral("ran"));
}

// The stop ends the run before its read-back: the data set stays, the next run works.
TEST_F(PyScriptWindow, AbortButtonShowsDuringTheRunAndStopsIt) {
  ASSERT_EQ(
      Load("import varelo as vr\nfrom varelo import *\nvr.dstore[0, 0] = 99\n" + LoopUntilAborted),
      0);
  EXPECT_FALSE(Button("SButAbortScript")->isVisible());
  bool shown = false;
  // Fires while the outer RunActiveScript below is still working, which needs a run that keeps
  // handling events. The nested call has to return at once after its refusal, or the click that
  // ends the outer run would not be reached.
  QTimer::singleShot(50, Form.get(), [&] {
    shown = Button("SButAbortScript")->isVisible();
    Form->RunActiveScript();  // a second run is refused
    Button("SButAbortScript")->click();
  });
  Form->RunActiveScript();
  // Lets events left over from the run be handled before the button's state is checked.
  QApplication::processEvents();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(Button("SButAbortScript")->isVisible());
  // The one message is the refusal of the second run; the abort itself shows no dialog and is
  // reported in the memos.
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QLatin1String("ALREADY_RUNNING"))) << Messages[0].toStdString();
  EXPECT_TRUE(Memo("MMOutput").contains(QLatin1String("KeyboardInterrupt")))
      << Memo("MMOutput").toStdString() << "\n" << Memo("MMCompiler").toStdString();
  EXPECT_TRUE(Memo("MMCompiler").endsWith(QLatin1String("\naborted by user")))
      << Memo("MMCompiler").toStdString();
  EXPECT_EQ(CurrentDataTable().Elem(1, 1), 1.5);
  EXPECT_TRUE(Button("SButRunScript")->isEnabled());
  ASSERT_EQ(Load("print('again')\n"), 0);
  Form->RunActiveScript();
  EXPECT_EQ(Memo("MMOutput"), QStringLiteral("again"));
}

TEST_F(PyScriptWindow, MetaTagsOnlyInTheFirst14Lines) {
  QString text;
  for (int i = 0; i < 20; ++i) text += QStringLiteral("x = %1\n").arg(i);
  ASSERT_EQ(Load(text), 0);
  TScriptCodeEditor *ed = Form->Editor(0);
  // Editor lines count from 0: 14 is the fifteenth line and is refused with a message, while 13 is
  // the fourteenth and the last one allowed.
  ed->setCursorPosition(14, 0);
  Form->InsertMetaTags();
  ASSERT_EQ(Messages.size(), 1);
  ed->setCursorPosition(13, 0);
  Form->InsertMetaTags();
  EXPECT_EQ(Messages.size(), 1);
  EXPECT_TRUE(ed->text(13).startsWith(u'#'));
  EXPECT_TRUE(ed->text(14).startsWith(QLatin1String("##PROGNAME script")));
  EXPECT_TRUE(Form->Pages().Page(0).Changed);
}

}  // namespace
