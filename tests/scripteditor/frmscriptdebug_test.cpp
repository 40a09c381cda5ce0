// The debugger of the script editor driven offscreen: pauses, steps, breakpoints, run to line,
// coloured lines, the commands per tab, the watch list on the clipboard and in the settings, abort.
#include "scripting/editor/frmscriptdebug.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "foundation/widgets/univsavedialog.h"
#include "foundation/registryhelpers.h"
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/editor/debuglines.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "scripting/host/programscripts.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <deque>

namespace {

const char *Program = R"(program d;
var i, k: integer;
procedure P;
begin
  k := k + 1;
end;
begin
  k := 0;
  for i := 1 to 2 do
    P;
  k := 10;
end.)";

class ScriptDebugWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterScriptingServices();
    AddScriptBindingsApi();
    RegisterScriptingWindows();
  }
  ScriptDebugWindow() {
    Form = std::make_unique<TFrmScriptEdit>();
    Form->resize(900, 640);
    Form->show();
    Dbg = Form->Debugger();
    OnMsgDialogShown = [this](TMessageForm &f) {
      Messages << f.MessageText();
      f.done(mrOk);
    };
    // one action at every pause, in order; with none left the run goes on. A pause whose
    // request is already made (the engine still waits in its idle loop) is not a new one.
    QObject::connect(&Driver, &QTimer::timeout, [this] {
      if (!Engine().Paused() || Engine().DebugMode() != TPSScriptDebugger::dmPaused || Busy) return;
      Busy = true;
      Lines.push_back(Dbg->ActiveLine());
      if (Actions.empty()) {
        Dbg->Resume();
      } else {
        auto a = Actions.front();
        Actions.pop_front();
        a();
      }
      Busy = false;
    });
    Driver.start(5);
  }
  ~ScriptDebugWindow() override { OnMsgDialogShown = nullptr; }

  TScriptCodeEditor *Load(const QString &Text, const QString &Name = QStringLiteral("d.iscr")) {
    const QString f = Dir.filePath(Name);
    QFile file(f);
    file.open(QIODevice::WriteOnly);
    file.write(Text.toLatin1());
    file.close();
    const int i = Form->LoadScript(f);
    return i >= 0 ? Form->Editor(i) : nullptr;
  }
  static TPSScriptDebugger &Engine() { return ProgramScriptRunner().DebugEngine(); }
  QString LastCompilerLine() const {
    return Form->CompilerMemo()->toPlainText().split(u'\n').last();
  }
  void Caret(int Line) { Form->Editor(0)->setCursorPosition(Line - 1, 0); }
  template <class T>
  T *Child(const char *Name) const {
    return Form->findChild<T *>(QLatin1String(Name));
  }
  // The debugger's markers at a line (1 breakpoint, 2 execution, 3 both) as a bit mask.
  unsigned Marks(int Line) const { return Form->Editor(0)->markersAtLine(Line - 1) & 0xE; }
  bool BlueText(int Line) const {
    TScriptCodeEditor *ed = Form->Editor(0);
    const long pos = ed->positionFromLineIndex(Line - 1, 2);
    return ed->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 8, pos) != 0;
  }

  std::unique_ptr<TFrmScriptEdit> Form;
  TScriptDebugControl *Dbg = nullptr;
  QTemporaryDir Dir;
  QStringList Messages;
  QTimer Driver;
  bool Busy = false;
  std::deque<std::function<void()>> Actions;
  std::vector<int> Lines;  // the execution line at each pause
};

TEST_F(ScriptDebugWindow, PausesBeforeTheFirstStatementAndSteps) {
  ASSERT_NE(Load(QString::fromLatin1(Program)), nullptr);
  auto step = [this] { Dbg->MenDebugStepClick(); };
  auto trace = [this] { Dbg->MenDebugTraceIntoClick(); };
  Actions = {[this, step] {
               EXPECT_EQ(Marks(8), 1u << 2);
               EXPECT_TRUE(Child<QToolButton>("SButF8")->isEnabled());
               EXPECT_TRUE(Child<QWidget>("LblDebugActive")->isVisible());
               step();
             },
             step,
             trace,
             step,
             step,
             step};
  Dbg->SButDebugStartClick();
  // 8 first statement, 9 the loop, 10 the call, 5 inside it, 10 the second call stepped over, 11
  EXPECT_EQ(Lines, std::vector<int>({8, 9, 10, 5, 10, 11}));
  EXPECT_EQ(LastCompilerLine(), "successfully executed");
  EXPECT_EQ(Dbg->ActiveLine(), 0);
  EXPECT_EQ(Marks(8), 0u);
  EXPECT_FALSE(Child<QToolButton>("SButF8")->isEnabled());
  EXPECT_FALSE(Child<QWidget>("LblDebugActive")->isVisible());
}

TEST_F(ScriptDebugWindow, BreakpointsStopAndShowTheirColours) {
  ASSERT_NE(Load(QString::fromLatin1(Program)), nullptr);
  Caret(11);
  Dbg->ToggleBreakpoint();
  Caret(5);
  Dbg->ToggleBreakpoint();
  EXPECT_EQ(Marks(11), 1u << 1);
  EXPECT_TRUE(BlueText(11));
  EXPECT_FALSE(BlueText(10));
  Actions = {[this] { Dbg->Resume(); },
             [this] {
               // the breakpoint on the execution line: both colours
               EXPECT_EQ(Marks(5), 1u << 3);
               EXPECT_TRUE(BlueText(5));
               Caret(5);
               Dbg->ToggleBreakpoint();
               EXPECT_EQ(Marks(5), 1u << 2);
               EXPECT_FALSE(BlueText(5));
               Form->RunActiveScript();  // the Run button continues the paused run
             }};
  Dbg->SButDebugStartClick();
  EXPECT_EQ(Lines, std::vector<int>({8, 5, 11}));
  EXPECT_EQ(Marks(11), 1u << 1);
  Dbg->RemoveAllBreakpoints();
  EXPECT_EQ(Marks(11), 0u);
  EXPECT_EQ(LastCompilerLine(), "successfully executed");
}

// A breakpoint set on a new page before it was first saved stays on its line after the save, which
// a debug run asks for first.
TEST_F(ScriptDebugWindow, BreakpointsOfANewPageStayWhenItIsSaved) {
  Form->NewScript();
  Form->Editor(0)->setText(QString::fromLatin1(Program));
  Caret(11);
  Dbg->ToggleBreakpoint();
  ASSERT_EQ(Marks(11), 1u << 1);
  SetSaveDialogExecHook([this](QFileDialog &d) {
    d.selectFile(Dir.filePath(QStringLiteral("saved.iscr")));
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(Form->SaveScriptAs(0));
  SetSaveDialogExecHook({});
  EXPECT_EQ(Marks(11), 1u << 1);
  Dbg->SButDebugStartClick();
  EXPECT_EQ(Lines, std::vector<int>({8, 11}));
}

// The file changed outside: both ways of reloading it (loading it again, and saving the page,
// which takes the newer file) keep the breakpoints whose lines remain and drop the others.
TEST_F(ScriptDebugWindow, ReloadAfterAnOutsideChangeKeepsTheBreakpointsOfLinesThatRemain) {
  const QString shorter = QStringLiteral(
      "program d;\r\nvar k: integer;\r\nbegin\r\n  k := 1;\r\n"
      "  k := 2;\r\nend.\r\n");
  const std::function<void(const QString &)> reloads[] = {
      [this](const QString &f) { EXPECT_EQ(Form->LoadScript(f), 0); },
      [this](const QString &) { EXPECT_TRUE(Form->SaveScript(0)); }};
  for (const auto &reload : reloads) {
    ASSERT_NE(Load(QString::fromLatin1(Program)), nullptr);
    for (int line : {5, 11}) {
      Caret(line);
      Dbg->ToggleBreakpoint();
    }
    QFile file(Dir.filePath(QStringLiteral("d.iscr")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(shorter.toLatin1());
    file.close();
    reload(file.fileName());
    EXPECT_EQ(Form->Editor(0)->text(), shorter);
    EXPECT_EQ(Marks(5), 1u << 1);
    EXPECT_TRUE(Engine().HasBreakPoint(file.fileName(), 5));
    EXPECT_FALSE(Engine().HasBreakPoint(file.fileName(), 11));
    Dbg->SButDebugStartClick();
    EXPECT_EQ(Lines, std::vector<int>({4, 5})) << "the first statement, then the breakpoint";
    Lines.clear();
    Dbg->RemoveAllBreakpoints();
  }
}

TEST_F(ScriptDebugWindow, RunToCurrentLineAlsoOntoABreakpoint) {
  ASSERT_NE(Load(QString::fromLatin1(Program)), nullptr);
  Caret(11);
  Dbg->ToggleBreakpoint();
  Actions = {[this] {
               Caret(5);
               Dbg->RunToCurrentLine();
             },
             [this] {
               EXPECT_FALSE(Engine().HasBreakPoint(Engine().MainFileName, 5));
               Caret(11);
               Dbg->RunToCurrentLine();
             },
             [this] {
               // recorded as the temporary breakpoint, so it is gone now
               EXPECT_FALSE(Engine().HasBreakPoint(Engine().MainFileName, 11));
               Dbg->Resume();
             }};
  Dbg->SButDebugStartClick();
  EXPECT_EQ(Lines, std::vector<int>({8, 5, 11}));
  // a line without a statement is never reached: its temporary breakpoint goes with the run
  Actions = {[this] {
    Caret(1);
    Dbg->RunToCurrentLine();
  }};
  Dbg->SButDebugStartClick();
  EXPECT_FALSE(Engine().HasBreakPoint(Engine().MainFileName, 1));
  EXPECT_EQ(Marks(1), 0u);
}

TEST_F(ScriptDebugWindow, ClassicKeyMapLeavesTheDebugKeysToTheDebugger) {
  TScriptCodeEditor *ed = Load(QString::fromLatin1(Program));
  ASSERT_NE(ed, nullptr);
  Form->KeyMap().Kind = kmClassic;
  Form->activateWindow();
  ed->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Actions = {[ed] { QTest::keyClick(ed, Qt::Key_F8); },
             [this, ed] {
               Caret(5);
               QTest::keyClick(ed, Qt::Key_F4);
             }};
  Dbg->SButDebugStartClick();
  EXPECT_EQ(Lines, std::vector<int>({8, 9, 5}));
}

TEST_F(ScriptDebugWindow, AbortDebuggingEndsAsAborted) {
  ASSERT_NE(Load(QString::fromLatin1(Program)), nullptr);
  Actions = {[this] { Dbg->MenDebugAbortClick(); }};
  Dbg->SButDebugStartClick();
  EXPECT_EQ(LastCompilerLine(), "aborted by user");
  EXPECT_FALSE(Dbg->DebugRunning());
  // stepping without a run says so
  Dbg->MenDebugStepClick();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QLatin1String("DEBUGGER_NOTSTARTED")))
      << Messages[0].toStdString();
}

// Abort Debugging is there only while a debug run is: not before it, not after it, not in a
// plain run.
TEST_F(ScriptDebugWindow, AbortDebuggingIsEnabledOnlyDuringADebugRun) {
  ASSERT_NE(Load(QString::fromLatin1(Program)), nullptr);
  QAction *abort = Child<QAction>("MenDebugAbort");
  EXPECT_FALSE(abort->isEnabled());
  std::vector<bool> atPauses;
  Actions = {[&] {
               atPauses.push_back(abort->isEnabled());
               Dbg->MenDebugStepClick();
             },
             [&] {
               atPauses.push_back(abort->isEnabled());
               Dbg->Resume();
             }};
  Dbg->SButDebugStartClick();
  EXPECT_EQ(atPauses, std::vector<bool>({true, true}));
  EXPECT_EQ(LastCompilerLine(), "successfully executed");
  EXPECT_FALSE(abort->isEnabled());
  Form->RunActiveScript();
  EXPECT_EQ(LastCompilerLine(), "successfully executed");
  EXPECT_FALSE(abort->isEnabled());
}

TEST_F(ScriptDebugWindow, CommandsAndColoursOnlyOnTheFirstTab) {
  ASSERT_NE(Load(QString::fromLatin1(Program)), nullptr);
  Caret(11);
  Dbg->ToggleBreakpoint();
  ASSERT_NE(Load(QStringLiteral("program e;\r\nbegin\r\nend.\r\n"), QStringLiteral("e.iscr")),
            nullptr);
  EXPECT_EQ(Form->ActiveTab(), 1);
  EXPECT_FALSE(Child<QToolButton>("SButDebugStart")->isEnabled());
  EXPECT_FALSE(Child<QToolButton>("SButToggleBreakpt")->isEnabled());
  EXPECT_FALSE(Child<QAction>("MenDebugStep")->isEnabled());
  EXPECT_FALSE(Child<QAction>("PopMenRunToCurrentLine")->isEnabled());
  EXPECT_EQ(Marks(11), 0u);
  // moving the second tab to the first place enables the commands and drops the breakpoints
  Form->MoveToFirstTab(Form->ActiveTab());
  EXPECT_EQ(Form->ActiveTab(), 0);
  EXPECT_TRUE(Child<QToolButton>("SButDebugStart")->isEnabled());
  EXPECT_FALSE(Child<QToolButton>("SButF8")->isEnabled());
  EXPECT_FALSE(Engine().HasBreakPoint(Engine().MainFileName, 11));
}

TEST_F(ScriptDebugWindow, WatchesShowValuesWhilePaused) {
  // the panel brings the chart book's renderer along
  const std::unique_ptr<QObject> book(CreateRegisteredForm(QStringLiteral("TFrmChart")));
  ASSERT_NE(Load(QString::fromLatin1(Program)), nullptr);
  QApplication::clipboard()->setText(
      QStringLiteral("k\r\ni\tstale\r\n\r\nnothere\r\nChartBook.TabCaption[9]"));
  Dbg->PasteWatches();
  EXPECT_EQ(Dbg->WatchExpressions(), QStringList({"k", "i", "nothere", "ChartBook.TabCaption[9]"}));
  Caret(11);
  Dbg->ToggleBreakpoint();
  QStringList values;
  Actions = {[this] { Dbg->Resume(); },
             [this, &values] {
               values = Dbg->WatchValues();
               Dbg->Resume();
             }};
  Dbg->SButDebugStartClick();
  EXPECT_EQ(values, QStringList({"2", "2", "(unknown identifier)", "(invalid parameter)"}));
  // The run is over: its last values are not shown as if they were current, now or later.
  const QStringList none(4, QStringLiteral("(script not running)"));
  EXPECT_EQ(Dbg->WatchValues(), none);
  QApplication::clipboard()->setText(QStringLiteral("k\r\ni\r\nnothere\r\nk"));
  Dbg->PasteWatches();
  EXPECT_EQ(Dbg->WatchValues(), none);
}

TEST_F(ScriptDebugWindow, WatchListCopiesPastesAndSurvivesTheWindow) {
  QApplication::clipboard()->setText(QStringLiteral("mat.nrofrows\r\nsl.strings[0]\r\nx"));
  Dbg->PasteWatches();
  const QStringList three = {"mat.nrofrows", "sl.strings[0]", "x"};
  Dbg->CopyAllWatches();
  QApplication::clipboard()->setText(QApplication::clipboard()->text());
  Dbg->PasteWatches();
  EXPECT_EQ(Dbg->WatchExpressions(), three);
  QApplication::clipboard()->setText(QStringLiteral("  \r\n "));
  Dbg->PasteWatches();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Dbg->WatchExpressions(), three);
  Form->close();
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, DebuggerRegKey, "nvars"), "3");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, DebuggerRegKey, "vi002"), "sl.strings[0]");
  Form = std::make_unique<TFrmScriptEdit>();
  Form->show();
  EXPECT_EQ(Form->Debugger()->WatchExpressions(), three);
  Form->Debugger()->WatchList()->SelectAllRows();
  Form->Debugger()->RemoveSelectedWatches();
  Form->close();
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, DebuggerRegKey, "nvars"), "0");
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, DebuggerRegKey, "vi001"));
}

// Every pause marks its line and shows the values of that moment, also when another editor
// window was made after this one (the program makes the Python editor later); Run To Current
// Line leaves no breakpoint behind once the run stops elsewhere.
TEST_F(ScriptDebugWindow, EveryPauseMarksItsLineAndRefreshesTheWatches) {
  ASSERT_NE(Load(QString::fromLatin1(Program)), nullptr);
  const TFrmScriptEdit later;
  QApplication::clipboard()->setText(QStringLiteral("k\r\ni"));
  Dbg->PasteWatches();
  Caret(5);
  Dbg->ToggleBreakpoint();
  struct TPause {
    int Line;
    unsigned Marks;
    QStringList Values;
    bool RunToLineKept;
  };
  std::vector<TPause> pauses;
  auto seen = [this, &pauses] {
    const int line = Dbg->ActiveLine();
    pauses.push_back({line, line > 0 ? Marks(line) : 0u, Dbg->WatchValues(),
                      Engine().HasBreakPoint(Engine().MainFileName, 11) || Marks(11) != 0});
  };
  Actions = {[this, seen] {
               seen();
               Caret(11);
               Dbg->RunToCurrentLine();  // the breakpoint on line 5 comes first
             },
             [this, seen] {
               seen();
               Dbg->MenDebugStepClick();
             },
             [this, seen] {
               seen();
               Dbg->MenDebugAbortClick();
             }};
  Dbg->SButDebugStartClick();
  const unsigned exec = 1u << 2, both = 1u << 3;
  ASSERT_EQ(pauses.size(), 3u);
  const TPause expected[] = {
      {8, exec, {"0", "0"}, false}, {5, both, {"0", "1"}, false}, {10, exec, {"1", "2"}, false}};
  for (size_t p = 0; p < pauses.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(pauses[p].Line, expected[p].Line);
    EXPECT_EQ(pauses[p].Marks, expected[p].Marks);
    EXPECT_EQ(pauses[p].Values, expected[p].Values);
    EXPECT_EQ(pauses[p].RunToLineKept, expected[p].RunToLineKept);
  }
  EXPECT_FALSE(Engine().HasBreakPoint(Engine().MainFileName, 11));
}

TEST(DebugLines, ColoursAndScrollRule) {
  EXPECT_FALSE(DebugLineLook(false, false).Special);
  EXPECT_EQ(DebugLineLook(true, true).Background, QColor(201, 180, 212));
  EXPECT_EQ(DebugLineLook(true, true).Text, QColor(0, 0, 255));
  EXPECT_EQ(DebugLineLook(true, false).Background, QColor(199, 199, 255));
  EXPECT_EQ(DebugLineLook(false, true).Background, QColor(204, 153, 153));
  EXPECT_EQ(DebugLineLook(false, true).Text, QColor(0, 0, 0));
  EXPECT_EQ(DebugTopLine(29, 1, 30), 1);
  EXPECT_EQ(DebugTopLine(30, 1, 30), 15);
  EXPECT_EQ(DebugTopLine(3, 1, 30), 1);
  EXPECT_EQ(DebugTopLine(11, 10, 30), 1);
  EXPECT_EQ(DebugTopLine(12, 10, 30), 10);
}

TEST(DebugLines, PastedTextKeepsExpressionsUpToTheTab) {
  EXPECT_EQ(WatchExpressionsOfText(WatchListText({"a", "b.c[1]"}, {"1", "(syntax error)"})),
            QStringList({"a", "b.c[1]"}));
  EXPECT_EQ(WatchExpressionsOfText(QStringLiteral("a\x01x\r\n\r\n\tv")), QStringList({"ax"}));
}

}  // namespace
