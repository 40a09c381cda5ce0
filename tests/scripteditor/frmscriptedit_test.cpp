// The script editor window driven offscreen through its keys and commands.
#include "scripting/editor/frmscriptedit.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "foundation/registryhelpers.h"
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/editor/completionpopup.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "scripting/editor/scripteditorsettings.h"
#include "scripting/host/programscripts.h"
#include "shell/commdata.h"
#include "shell/frmdatalist.h"
#include "shell/frmwindowplacement.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"
#include "tests/common/manualtimers.h"
#include "tests/common/qtprinters.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Each test drives a real, shown editor window with synthetic keys, clicks and direct calls, then
// checks page state, editor text, the clipboard, files in a temporary folder and the compiler
// memo. Message dialogs don't wait for a person: a hook records the text in Messages and closes
// the dialog with Answer, so Answer has to be set before the step that asks. Load puts text on
// disk and opens it in a tab, and most tests begin there. Derived fixtures add a hand-moved clock
// for the completion pause, or parameter tables for changed files and indentation.
class ScriptEditWindow : public testing::Test {
 protected:
  // Googletest calls this once for each suite, and the suites of the derived fixtures inherit it.
  // In one process the registrations therefore run several times and have to stand being repeated.
  static void SetUpTestSuite() {
    RegisterScriptingServices();
    AddScriptBindingsApi();
    RegisterScriptingWindows();
  }
  ScriptEditWindow() {
    Form = std::make_unique<TFrmScriptEdit>();
    Form->resize(900, 640);
    Form->show();
    // The dialog is closed from inside the hook, so the call that raised it goes on at once with
    // Answer as the result. The lambda holds this, which ties the hook to the life of the fixture.
    OnMsgDialogShown = [this](TMessageForm &f) {
      Messages << f.MessageText();
      f.done(Answer);
    };
  }
  // Members are destroyed after this body, in reverse order: Messages goes before Form. The hook
  // is dropped first so that a dialog raised while the window goes down can't append to a list
  // that no longer exists.
  ~ScriptEditWindow() override { OnMsgDialogShown = nullptr; }

  // A tab with Text in a file of the temporary folder.
  TScriptCodeEditor *Load(const QString &Text, const QString &Name = QStringLiteral("a.iscr")) {
    // A Name with a folder in it needs that folder to exist already. The file is opened without
    // the Text flag, so the \r\n in Text reaches the disk unchanged and later comparisons can be
    // exact. Loading under a name used before rewrites that file first.
    const QString f = Dir.filePath(Name);
    QFile file(f);
    file.open(QIODevice::WriteOnly);
    file.write(Text.toLatin1());
    file.close();
    // LoadScript returns the page's index, or a negative number when it did not load. That becomes
    // nullptr here, so a test can check one pointer for both.
    const int i = Form->LoadScript(f);
    return i >= 0 ? Form->Editor(i) : nullptr;
  }
  void Key(TScriptCodeEditor *ed, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(ed, Qt::Key(key), mods);
  }

  std::unique_ptr<TFrmScriptEdit> Form;
  QTemporaryDir Dir;
  QStringList Messages;
  int Answer = mrOk;
};

TEST_F(ScriptEditWindow, LoadsReloadsAndRefusesANinthFile) {
  TScriptCodeEditor *ed = Load(QStringLiteral("program a;\r\nbegin\r\nend.\r\n"));
  ASSERT_NE(ed, nullptr);
  EXPECT_TRUE(Form->CheckValidScript(0));
  EXPECT_FALSE(Form->Pages().Page(0).Changed);
  ed->insert(QStringLiteral("x"));
  EXPECT_TRUE(Form->Pages().Page(0).Changed);
  Answer = mrCancel;
  // The page has unsaved text, so loading its file again asks first. Cancel leads to -2, and the
  // one recorded message proves that the question was put.
  EXPECT_EQ(Form->LoadScript(Dir.filePath(QStringLiteral("a.iscr"))), -2);
  EXPECT_EQ(Messages.size(), 1);
  // Page 0 is still in use, so i = 1 to 7 brings the total to eight, which is as many as the
  // window holds. The next load must then be refused.
  for (int i = 1; i < 8; ++i)
    ASSERT_NE(Load(QStringLiteral("x"), QStringLiteral("f%1.iscr").arg(i)), nullptr);
  EXPECT_EQ(Load(QStringLiteral("x"), QStringLiteral("ninth.iscr")), nullptr);
}

TEST_F(ScriptEditWindow, TitleAndTabShowTheFileAsItIsSpelled) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Mixed Case")));
  const QString name = QStringLiteral("Mixed Case/My Script.ISCR");
  ASSERT_NE(Load(QStringLiteral("program a;\r\nbegin\r\nend.\r\n"), name), nullptr);
  EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" - ") + Dir.filePath(name)))
      << Form->windowTitle().toStdString();
  // The tab shows neither folder nor extension, and .ISCR in capitals is cut off too, while the
  // title keeps the full path with its blanks and capitals.
  EXPECT_EQ(Form->findChild<QTabWidget *>(QStringLiteral("PCEdit"))->tabText(0), "My Script");
}

// A new page is named "unnamed" in the title, also while the template's warning is open.
TEST_F(ScriptEditWindow, NewPageTitleNamesItUnnamedThroughItsWarnings) {
  // The setting names a file that does not exist, which makes NewScript raise a warning. That
  // gives the hook a moment at which to read the title.
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("ScriptTemplate"),
              QStringLiteral("missing.iscr"));
  QStringList titles;
  // This takes the place of the fixture's hook, because the title has to be read while the dialog
  // is still open. Messages stays empty in this test.
  OnMsgDialogShown = [&](TMessageForm &f) {
    titles << Form->windowTitle();
    f.done(mrOk);
  };
  Form->NewScript();
  // The value lives in the registry and would outlast the test. It is removed before the first
  // ASSERT, since a failing ASSERT returns from the body at once.
  DeleteRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("ScriptTemplate"));
  const QString expected = QStringLiteral("VrloPascal Script Editor - unnamed");
  ASSERT_EQ(titles.size(), 1);
  EXPECT_EQ(titles[0], expected);
  EXPECT_EQ(Form->windowTitle(), expected);
}

// Text from the clipboard fills page 0 without giving it a file. Run has nothing to write to, so
// it must stop with a message and leave the file name empty, not invent one.
TEST_F(ScriptEditWindow, RunOfAnUnsavedTabIsRefusedBeforeSaving) {
  Form->LoadScriptFromClipBoard(0);
  Form->RunActiveScript();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QLatin1String("CANNOTRUN"))) << Messages[0].toStdString();
  EXPECT_TRUE(Form->Pages().Page(0).FileName.isEmpty());
}

TEST_F(ScriptEditWindow, ClassicKeysMoveAndCopy) {
  // The kind is changed on the window's own key map, so it applies from the next key on and ends
  // with this window.
  Form->KeyMap().Kind = kmClassic;
  QString text;
  for (int i = 1; i <= 200; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  TScriptCodeEditor *ed = Load(text);
  ed->setFocus();
  ed->setCursorPosition(0, 0);
  Key(ed, Qt::Key_C, Qt::ControlModifier);  // a page down, no copy
  EXPECT_GT(ed->CaretLine(), 5);
  // A known text goes into the clipboard first. If F4 did not copy, "clip" would still be there
  // and the comparison would fail.
  QApplication::clipboard()->setText(QStringLiteral("clip"));
  ed->setSelection(0, 0, 0, 4);
  Key(ed, Qt::Key_F4);
  EXPECT_EQ(QApplication::clipboard()->text(), "line");
  // In this map Ctrl+V switches to overwriting and does not paste, just as Ctrl+C above moved the
  // caret and did not copy.
  Key(ed, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(ed->overwriteMode());
}

TEST_F(ScriptEditWindow, CtrlQCtrlFTakesTheWordAtTheCaret) {
  Form->KeyMap().Kind = kmClassic;
  TScriptCodeEditor *ed = Load(QStringLiteral("program alpha;\r\n"));
  ed->setFocus();
  // "alpha" starts at column 8, so column 10 lies inside the word, between "l" and "p". The whole
  // word must be taken, not just the part after the caret.
  ed->setCursorPosition(0, 10);
  // The command is a sequence of two keys: Ctrl+Q begins it and Ctrl+F, sent as a separate key,
  // completes it.
  Key(ed, Qt::Key_Q, Qt::ControlModifier);
  Key(ed, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(Form->SearchField()->text(), "alpha");
}

TEST_F(ScriptEditWindow, ReplaceWithAllReplacesTheRest) {
  TScriptCodeEditor *ed = Load(QStringLiteral("a b a b a\r\n"));
  // Column 1 is just behind the first "a". The search runs from the caret to the end without
  // starting over at the top, so that "a" stays and the other two become "z".
  ed->setCursorPosition(0, 1);
  Form->SearchField()->setText(QStringLiteral("a"));
  Form->findChild<QLineEdit *>(QStringLiteral("EdReplace"))->setText(QStringLiteral("z"));
  // The first match asks, and the answer All covers the matches after it too. Hence one message
  // for two replacements.
  Answer = mrAll;
  Form->Replace();
  EXPECT_EQ(Messages.size(), 1);
  EXPECT_EQ(ed->text(), "a b z b z\r\n");
}

TEST_F(ScriptEditWindow, MetaTagsGoToTheNextLineStart) {
  QString text;
  for (int i = 1; i <= 20; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  TScriptCodeEditor *ed = Load(text);
  Form->UserName = QStringLiteral("Ann");
  ed->setCursorPosition(2, 3);  // middle of line 3
  Form->InsertMetaTags();
  EXPECT_EQ(ed->text(3), "{\r\n");
  EXPECT_EQ(ed->text(2), "line 3\r\n");
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QLatin1String("{\r\n  #AUTHOR  Ann")));
  EXPECT_TRUE(Form->Pages().Page(0).Changed);
  // Row 14 is the 15th line of the text as it now stands, with the first block of tags in it. The
  // refusal must show one message and leave the text untouched.
  ed->setCursorPosition(14, 0);  // line 15 is refused
  const QString before = ed->text();
  Form->InsertMetaTags();
  EXPECT_EQ(Messages.size(), 1);
  EXPECT_EQ(ed->text(), before);
}

TEST_F(ScriptEditWindow, CompilerLineLeadsToTheError) {
  QString text;
  for (int i = 1; i <= 40; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  TScriptCodeEditor *ed = Load(text);
  // The position is read from the "(25:4)" in the message, line first and then column, both
  // counted from 1 like CaretLine and CaretColumn.
  Form->GotoCompilerLine(QStringLiteral("[Error] (25:4): Unknown identifier 'x'"));
  EXPECT_EQ(ed->CaretLine(), 25);
  EXPECT_EQ(ed->CaretColumn(), 4);
  EXPECT_EQ(ed->firstVisibleLine(), 14);
}

TEST_F(ScriptEditWindow, CompletionPopupFiltersAndShowsTheCompilerError) {
  TScriptCodeEditor *ed =
      Load(QStringLiteral(
               "program demo;\r\nvar m: TMatrix;\r\nbegin\r\n  m.Fi\r\n  x := 1;\r\nend.\r\n"),
           QStringLiteral("demo.iscr"));
  // The program can't compile, as "m.Fi" is unfinished and x is not declared. Completion has to
  // work on a text in just this state, and the memo must show the error.
  Form->RunActiveScript();
  EXPECT_TRUE(Form->CompilerMemo()->toPlainText().contains(QLatin1String("[Error]")));
  ed->setFocus();
  // "  m.Fi" has six characters, so column 6 is right behind the typed beginning "Fi", which then
  // filters the list.
  ed->setCursorPosition(3, 6);
  Key(ed, Qt::Key_J, Qt::ControlModifier);
  TCompletionPopup *popup = Form->CompletionPopup();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_GT(popup->VisibleRows(), 0);
  // Fewer rows than the complete list shows that a filter was applied; the loop below checks that
  // the rows left are the right ones.
  EXPECT_LT(popup->VisibleRows(), Form->CompletionLists().CCNiceList.size());
  for (int r = 0; r < popup->VisibleRows(); ++r)
    EXPECT_TRUE(popup->List()->topLevelItem(r)->text(2).startsWith(QLatin1String("Fi"),
                                                                   Qt::CaseInsensitive));
  QDir().mkpath(VareloTestOutput());
  QImage shot(Form->size(), QImage::Format_RGB32);
  Form->render(&shot);
  QPainter p(&shot);
  // The popup is a window of its own and is not part of what Form renders. It is painted over the
  // picture at its screen position converted to the form's coordinates.
  popup->render(&p, Form->mapFromGlobal(popup->pos()));
  p.end();
  shot.save((VareloTestOutput() + QStringLiteral("/scripteditor_completion.png")));
  // Several entries can begin with "Fi", so the row is found by class (column 1) and name (column
  // 2) and made current, rather than trusting the order of the list.
  for (int r = 0; r < popup->VisibleRows(); ++r) {
    QTreeWidgetItem *item = popup->List()->topLevelItem(r);
    if (item->text(1) == u"TMatrix" && item->text(2) == u"Fill")
      popup->List()->setCurrentItem(item);
  }
  // The key goes to the list, which has the keyboard while it is shown. The chosen name replaces
  // the typed "Fi", so the line reads "m.Fill" and not "m.FiFill".
  QTest::keyClick(popup->List(), Qt::Key_Return);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_TRUE(ed->text(3).startsWith(QLatin1String("  m.Fill"))) << ed->text(3).toStdString();
}

TEST_F(ScriptEditWindow, ClosingAndMovingTabsCarryTheirTexts) {
  for (int i = 0; i < 4; ++i)
    Load(QStringLiteral("text %1").arg(i), QStringLiteral("t%1.iscr").arg(i));
  // Closing page 1 moves the later pages down by one: "text 2" goes from 2 to 1 and "text 3" from
  // 3 to 2. Page 3 becomes free, so the used pages stay without a gap.
  ASSERT_TRUE(Form->CloseScriptTab(1));
  EXPECT_EQ(Form->Editor(1)->text(), "text 2");
  EXPECT_EQ(Form->Editor(2)->text(), "text 3");
  EXPECT_FALSE(Form->Pages().Page(3).Used);
  Form->Editor(0)->setFocus();
  // The order is now 0, 2, 3, so index 2 holds "text 3". Moving it to the front pushes the pages
  // before it up by one, which puts "text 0" at index 1.
  Form->findChild<QTabWidget *>(QStringLiteral("PCEdit"))->setCurrentIndex(2);
  Form->MoveToFirstTab(Form->ActiveTab());
  EXPECT_EQ(Form->Editor(0)->text(), "text 3");
  EXPECT_EQ(Form->Editor(1)->text(), "text 0");
}

// Tab 1 active, the menu opened with a right click on tab 2: each command acts on tab 2.
TEST_F(ScriptEditWindow, TheTabMenuActsOnTheTabItWasOpenedOn) {
  struct TCase {
    const char *Command;
    int Item;  // in the tab menu
    QStringList Texts;
    bool ReadOnly2;
  };
  const TCase cases[] = {
      {"Close Page", 0, {"text 0", "text 1", "text 3"}, false},
      {"Close All Other Pages", 1, {"text 2"}, false},
      {"Read Only", 2, {"text 0", "text 1", "text 2", "text 3"}, true},
      {"Move to First Tab", 3, {"text 2", "text 0", "text 1", "text 3"}, false},
  };
  for (const TCase &c : cases) {
    // The commands close, move or lock pages, so each case needs a window with four untouched
    // ones.
    Form = std::make_unique<TFrmScriptEdit>();
    Form->resize(900, 640);
    Form->show();
    for (int i = 0; i < 4; ++i)
      Load(QStringLiteral("text %1").arg(i), QStringLiteral("t%1.iscr").arg(i));
    auto *tabs = Form->findChild<QTabWidget *>(QStringLiteral("PCEdit"));
    tabs->setCurrentIndex(1);
    QTabBar *bar = tabs->tabBar();
    // The menu runs its own event loop, so sendEvent below does not return until the menu is
    // closed. The click must therefore be queued beforehand; the timer fires inside the menu's
    // loop.
    QTimer::singleShot(0, [&c] {
      auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      // QList::value gives nullptr for an index out of range, so a shorter menu fails the check
      // below instead of reading past the end.
      QAction *item = menu->actions().value(c.Item);
      ASSERT_NE(item, nullptr);
      // The mnemonic sign is taken out first, since it may stand anywhere in the caption.
      // Comparing the label makes sure that the index still belongs to the intended command.
      EXPECT_TRUE(item->text().remove(u'&').endsWith(QLatin1String(c.Command)))
          << item->text().toStdString();
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    // Tab 2 is clicked while tab 1 stays current. A command that used the current page would
    // produce different texts from those in the table.
    const QPoint at = bar->tabRect(2).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &click);
    QStringList texts;
    // Pages in use are contiguous from 0, so the first unused page ends the list. The bound of 8
    // is the number of pages.
    for (int i = 0; i < 8 && Form->Pages().Page(i).Used; ++i) texts << Form->Editor(i)->text();
    EXPECT_EQ(texts, c.Texts) << c.Command;
    // For Read Only the flag is expected on page 2, where the menu was opened. In the other cases
    // page 1 is looked at and must not be locked.
    const int readOnly = c.Item == 2 ? 2 : 1;
    EXPECT_EQ(Form->Pages().Page(readOnly).ReadOnly, c.ReadOnly2) << c.Command;
  }
}

}  // namespace

namespace {

TEST_F(ScriptEditWindow, KeyMappingSettingSwitchesTheMapAndTwoKeepsIt) {
  const QString key = QStringLiteral("Software\\Korvel\\Varelo\\scripteditor");
  const struct {
    const char *Value;
    TKeyMapKind Kind;
  } steps[] = {{"1", kmClassic}, {"2", kmClassic}, {"0", kmDefault}, {"2", kmDefault}};
  // "2" comes once after the classic map and once after the default one. Both times the map must
  // stay, which shows that "2" keeps the current choice and does not stand for a map of its own.
  for (const auto &s : steps) {
    SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("KeyMapping"), QLatin1String(s.Value));
    Form->ReadEditorSettings();
    EXPECT_EQ(Form->KeyMap().Kind, s.Kind) << s.Value;
  }
  SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("RightEdge"), QStringLiteral("64"));
  SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("ScrMetaAnal"), QStringLiteral("30"));
  // One reading brings the new values both to an editor that already exists and to the form's own
  // MetaLines.
  Form->ReadEditorSettings();
  EXPECT_EQ(Form->Editor(0)->edgeColumn(), 64);
  EXPECT_EQ(Form->MetaLines, 30);
}

TEST(ScriptEditorSettings, HexColours) {
  // The "$" is optional and so are the leading zeros: eight digits and six give the same kind of
  // number, with the digits taken in the order written.
  EXPECT_EQ(ParseHexColor(QStringLiteral("$00FF0000")), TColor(0xFF0000));
  EXPECT_EQ(ParseHexColor(QStringLiteral("C0C0C0")), TColor(0xC0C0C0));
  // No value is a result of its own, distinct from black, so a caller can tell a missing or
  // unreadable setting from the colour 0.
  EXPECT_FALSE(ParseHexColor(QStringLiteral("")).has_value());
  EXPECT_FALSE(ParseHexColor(QStringLiteral("$zz")).has_value());
}

}  // namespace

namespace {

// Keys typed at a person's speed, 150 ms from one to the next, on timers the test moves.
// A run that fails puts the caret where it failed, as the status line names it: at the
// statement of a run-time error, at the first compile error.
TEST_F(ScriptEditWindow, AFailedRunPutsTheCaretWhereItFailed) {
  RegisterScriptEditorServices();
  // The window is entered under its class name for the run. The fixture owns it, so the entry is
  // taken back at the end, before the window is destroyed.
  SetGlobalForm(QStringLiteral("TFrmScriptEdit"), Form.get());
  const struct {
    const char *Name, *Script, *Status;
    int Line, Col;  // from 0, as the editor counts
  } cases[] = {
      {"runtime.iscr",
       "program a;\r\nvar i, s: integer;\r\nbegin\r\n  s := 0;\r\n"
       "  for i := 1 to 3 do s := s + 10 div (2 - i);\r\nend.\r\n",
       "execution failed", 4, 21},
      {"compile.iscr", "program a;\r\nbegin\r\n  x := 1;\r\nend.\r\n", "compiling failed", 2,
       2},
  };
  for (const auto &c : cases) {
    TScriptCodeEditor *ed = Load(QLatin1String(c.Script), QLatin1String(c.Name));
    ASSERT_NE(ed, nullptr) << c.Name;
    // The caret starts at the top, so finding it at the error afterwards proves that the run moved
    // it. In the first script i = 2 makes the divisor 0; column 21 of row 4 is the "s" that begins
    // the loop's statement, not the "div". In the second, column 2 of row 2 is the undeclared x.
    ed->setCursorPosition(0, 0);
    QTest::mouseClick(Form->findChild<QToolButton *>(QStringLiteral("SButRunScript")),
                      Qt::LeftButton);
    EXPECT_EQ(Form->CompilerMemo()->toPlainText().split(u'\n').last(), c.Status) << c.Name;
    int line = -1, col = -1;
    ed->getCursorPosition(&line, &col);
    EXPECT_EQ(line, c.Line) << c.Name;
    EXPECT_EQ(col, c.Col) << c.Name;
  }
  SetGlobalForm(QStringLiteral("TFrmScriptEdit"), nullptr);
}

class TypedCompletion : public ScriptEditWindow {
 protected:
  TypedCompletion() {
    // The base constructor has already made a window, but at that time Timers did not exist.
    // Timers is a member of this class and so is constructed before this body, which is why the
    // window is made once more here.
    Form.reset();  // the window made now runs its pauses on the test's clock
    Form = std::make_unique<TFrmScriptEdit>();
    Form->resize(900, 640);
    Form->show();
  }
  // An editor on a new program whose line 4 is empty, the caret there.
  TScriptCodeEditor *Line4() {
    // The number in the name gives each call a file and a page of its own. A test can call this at
    // most eight times before the pages run out.
    TScriptCodeEditor *ed = Load(
        QStringLiteral(
            "program a;\r\nvar m: TMatrix; s: string; i, j: integer;\r\nbegin\r\n\r\nend.\r\n"),
        QStringLiteral("typed%1.iscr").arg(++Programs));
    ed->setFocus();
    ed->setCursorPosition(3, 0);
    return ed;
  }
  TCompletionPopup *Popup() const { return Form->CompletionPopup(); }
  // Each key goes to what has the keyboard: the list while it is shown, else the editor.
  void Type(TScriptCodeEditor *ed, const QString &Keys) {
    // The target is chosen anew for each key, because the list may open or close in the middle of
    // Keys. "\n" stands for Return.
    for (const QChar c : Keys) {
      QWidget *to = Popup()->isVisible() ? static_cast<QWidget *>(Popup()->List()) : ed;
      if (c == u'\n')
        QTest::keyClick(to, Qt::Key_Return);
      else
        QTest::keyClick(to, c.toLatin1());
      // Visibility is sampled before and after the clock moves, so a list that shows briefly and
      // closes again still leaves its mark. Nothing resets ListSeen here; a test that relies on it
      // clears it first.
      ListSeen = ListSeen || Popup()->isVisible();
      Timers.Advance(150);
      ListSeen = ListSeen || Popup()->isVisible();
    }
  }

  TManualTimers Timers;
  bool ListSeen = false;
  int Programs = 0;
};

// The list that opens after the pause holds the members of the class before the dot only, and
// what is typed on filters them.
TEST_F(TypedCompletion, ADotOpensTheListOfThatClassAfterItsPause) {
  const struct {
    const char *Keys, *Class, *Filtered;
  } cases[] = {{"  m.", "TMatrix", ""}, {"  DStore.", "TDataTable", "Col"}};
  for (const auto &c : cases) {
    TScriptCodeEditor *ed = Line4();
    Type(ed, QLatin1String(c.Keys));
    // Type has already let 150 ms pass after the dot and the list is still closed. Another 50 ms
    // must open it, so the pause is longer than 150 ms and at most 200 ms.
    EXPECT_FALSE(Popup()->isVisible());
    Timers.Advance(50);
    ASSERT_TRUE(Popup()->isVisible()) << c.Keys;
    Type(ed, QLatin1String(c.Filtered));
    ASSERT_GT(Popup()->VisibleRows(), 0);
    // Members of one class are a small part of the full list, so staying under a quarter of it
    // shows that the filter by class took effect. With an empty Filtered the name check below
    // holds for any row, and the class check does the work.
    EXPECT_LT(Popup()->VisibleRows(), Form->CompletionLists().CCNiceList.size() / 4);
    for (int r = 0; r < Popup()->VisibleRows(); ++r) {
      const QTreeWidgetItem *item = Popup()->List()->topLevelItem(r);
      EXPECT_EQ(item->text(1), QLatin1String(c.Class)) << c.Keys;
      EXPECT_TRUE(item->text(2).startsWith(QLatin1String(c.Filtered), Qt::CaseInsensitive));
    }
    // The list must be closed before the next case, or Type would send the next program's first
    // keys to it.
    QTest::keyClick(Popup()->List(), Qt::Key_Escape);
  }
}

// A dot after the program's end or after a name without members opens nothing, however long
// the user waits.
TEST_F(TypedCompletion, ADotAfterEndOrAPlainNameOpensNothing) {
  // The three dots are the end of the program, a member access on an integer, and a decimal point.
  // None of them has members to offer.
  for (const char *keys : {"end.", "  i.", "  x := 1.5;"}) {
    TScriptCodeEditor *ed = Line4();
    ListSeen = false;
    // The last key is followed by 150 ms here and 1000 ms below, far beyond the 200 ms that
    // suffice after a dot with members.
    Type(ed, QLatin1String(keys));
    Timers.Advance(1000);
    EXPECT_FALSE(ListSeen || Popup()->isVisible()) << keys;
  }
}

// The list came up after the pause; the user goes on typing. An end character completes the
// bare name and follows it; Return chooses the first match, and an indexed property comes
// without its index types. Either way the index list is the user's alone, and the line compiles.
TEST_F(TypedCompletion, TheListCompletesTheIdentifierOnly) {
  const struct {
    const char *Before, *Chosen, *After, *Line;
  } cases[] = {
      {"  DStore.", "", "ColName[1] := 'a';", "  DStore.ColName[1] := 'a';"},
      {"  s := DStore.", "", "Elem[i, j];", "  s := DStore.Elem[i, j];"},
      {"  s := DStore.", "ColN\n", "[1];", "  s := DStore.ColName[1];"},
      {"  DStore.", "CellSt\n", "[1, 2] := 0;", "  DStore.CellState[1, 2] := 0;"},
  };
  for (const auto &c : cases) {
    TScriptCodeEditor *ed = Line4();
    Type(ed, QLatin1String(c.Before));
    // With the 150 ms inside Type this makes 250 ms after the dot, enough for the list to be up
    // before typing goes on.
    Timers.Advance(100);
    ASSERT_TRUE(Popup()->isVisible()) << c.Line;
    Type(ed, QLatin1String(c.Chosen));
    // In the first row the letters of "ColName" go to the list and narrow it; "[" then completes
    // the name, closes the list and is itself inserted. The rest reaches the editor. Had the list
    // added index types of its own, the exact comparison of the line would fail.
    Type(ed, QLatin1String(c.After));
    EXPECT_FALSE(Popup()->isVisible()) << c.Line;
    EXPECT_EQ(ed->text(3), QLatin1String(c.Line) + QStringLiteral("\r\n"));
  }
}

// A run after the list has been open ends its status lines with the run's end.
TEST_F(TypedCompletion, ARunAfterTheListEndsWithItsEndLine) {
  TScriptCodeEditor *ed = Line4();
  Type(ed, QStringLiteral("  s := DStore."));
  Timers.Advance(100);
  ASSERT_TRUE(Popup()->isVisible());
  // The "[" ends the completion, so the list is closed when the Run button is clicked.
  Type(ed, QStringLiteral("ColName[1];"));
  ASSERT_FALSE(Popup()->isVisible());
  QTest::mouseClick(Form->findChild<QToolButton *>(QStringLiteral("SButRunScript")),
                    Qt::LeftButton);
  EXPECT_EQ(Form->CompilerMemo()->toPlainText().split(u'\n').last(), "successfully executed")
      << Form->CompilerMemo()->toPlainText().toStdString();
}

// Typed on without the pause, the text stays exactly what was typed and no list comes up: a
// Return or blank typed before the list shows never chooses an entry.
TEST_F(TypedCompletion, KeysTypedAheadOfTheListNeverComplete) {
  const struct {
    const char *Keys, *Line4;
  } cases[] = {
      {"  s := DStore.Elem[i, j];", "  s := DStore.Elem[i, j];\r\n"},
      {"  m. x", "  m. x\r\n"},
      {"  m.\nx", "  m.\r\n  x\r\n"},  // the new line takes the indentation
  };
  for (const auto &c : cases) {
    TScriptCodeEditor *ed = Line4();
    ListSeen = false;
    // Each key follows the one before after 150 ms, which is shorter than the pause, so the key
    // after a dot arrives before the list can open. In "m. x" the blank must be a blank, and in
    // the last case Return must break the line.
    Type(ed, QLatin1String(c.Keys));
    Timers.Advance(1000);
    EXPECT_FALSE(ListSeen) << c.Keys;
    // The whole text is compared, not just the typed line, so an insertion anywhere else would be
    // noticed too.
    EXPECT_EQ(ed->text(), QStringLiteral("program a;\r\nvar m: TMatrix; s: string; i, j: "
                                         "integer;\r\nbegin\r\n") +
                              QLatin1String(c.Line4) + QStringLiteral("end.\r\n"));
  }
}

}  // namespace

namespace {

TEST_F(ScriptEditWindow, CtrlMShowsTheParametersOfTheCall) {
  TScriptCodeEditor *ed =
      Load(QStringLiteral("program a;\r\nbegin\r\n  x := Anova1F(d, l, \r\nend.\r\n"));
  ed->setFocus();
  // Column 21 is the end of the line, behind the second comma and inside the bracket that is still
  // open. The call is recognised though it is unfinished.
  ed->setCursorPosition(2, 21);
  QTest::keyClick(ed, Qt::Key_M, Qt::ControlModifier);
  EXPECT_TRUE(ed->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
  // A click into the text takes the hint away. It goes to the viewport because that is the child
  // widget which receives the mouse in a scroll area.
  QTest::mouseClick(ed->viewport(), Qt::LeftButton);
  EXPECT_FALSE(ed->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
  ed->setCursorPosition(0, 3);
  QTest::keyClick(ed, Qt::Key_M, Qt::ControlModifier);  // no call here
  EXPECT_FALSE(ed->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
}

}  // namespace

namespace {

TEST_F(ScriptEditWindow, CtrlEnterInsertsTheWholeDeclaration) {
  TScriptCodeEditor *ed = Load(QStringLiteral("program a;\r\nbegin\r\n  Anova1\r\nend.\r\n"));
  ed->setFocus();
  ed->setCursorPosition(2, 8);
  QTest::keyClick(ed, Qt::Key_J, Qt::ControlModifier);
  TCompletionPopup *popup = Form->CompletionPopup();
  ASSERT_TRUE(popup->isVisible());
  // "Anova1" leaves a single row, so Return needs no selection to be made first.
  ASSERT_EQ(popup->VisibleRows(), 1);
  // Return alone inserts the name; with Ctrl the parameters come along as well. The leading word
  // "function" is left out, so the line can be edited into a call.
  QTest::keyClick(popup->List(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(ed->text(2).startsWith(QLatin1String("  Anova1F (Data: TDoubleArray;")))
      << ed->text(2).toStdString();
  EXPECT_FALSE(ed->text(2).contains(QLatin1String("function")));
}

}  // namespace

namespace {

// Closing with unsaved pages and answering No drops their edits: the next Run writes the file's
// own text, and a page that never had a file is emptied.
TEST_F(ScriptEditWindow, ADeclinedEditNeverReachesTheDisk) {
  const QString text = QStringLiteral("program a;\r\nbegin\r\nend.\r\n");
  TScriptCodeEditor *ed = Load(text);
  ed->setCursorPosition(1, 0);
  ed->insert(QStringLiteral("{declined}"));
  QApplication::clipboard()->setText(QStringLiteral("program b;"));
  // Page 1 gets text but no file. So the one question at closing covers both kinds of unsaved
  // page: one that can go back to its file, and one with nothing to go back to.
  Form->LoadScriptFromClipBoard(1);
  Answer = mrNo;
  Form->close();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(ed->text(), text);
  EXPECT_FALSE(Form->Pages().Page(0).Changed);
  EXPECT_TRUE(Form->Editor(1)->text().isEmpty());
  EXPECT_FALSE(Form->AnyUnsavedScript());
  // Closing hides the window and does not destroy it, so the same pages and editors are in use
  // when it is shown again. That is why declined text must be gone from the editors by then.
  Form->show();
  Form->findChild<QTabWidget *>(QStringLiteral("PCEdit"))->setCurrentIndex(0);
  Form->RunActiveScript();
  QFile file(Dir.filePath(QStringLiteral("a.iscr")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(file.readAll()), text);
  EXPECT_TRUE(Form->CompilerMemo()->toPlainText().contains(QLatin1String("successfully")));
}

// One value of the template setting and what must follow. Loaded means the page holds the file's
// text and no message appears; otherwise the page is empty and exactly one warning has come.
struct TTemplateCase {
  const char *Setting;  // "<dir>" stands for the temporary folder
  bool Loaded;
  const char *Message;  // the warning's start, "" for none
};

// A new page takes the template only as a plain file of the script folder; any other name the
// setting holds is refused with a warning that names the plain-name rule, a plain name without
// its file with the not-found warning, and the page stays empty.
TEST_F(ScriptEditWindow, TheTemplateIsAPlainFileOfTheScriptFolderOnly) {
  const QString scripts = Dir.filePath(QStringLiteral("scripts"));
  QDir().mkpath(scripts + QStringLiteral("/sub"));
  QDir().mkpath(Dir.filePath(QStringLiteral("outside")));
  const QString planted = Dir.filePath(QStringLiteral("outside/evil.iscr"));
  for (const QString &f :
       {scripts + QStringLiteral("/starter.iscr"), planted,
        scripts + QStringLiteral("/sub/deep.iscr"), scripts + QStringLiteral("/.hidden.iscr")}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("program t;");
  }
  // The link has a plain name and lies in the script folder, but its target is outside. The name
  // alone is therefore not enough to accept a template.
  ASSERT_TRUE(QFile::link(planted, scripts + QStringLiteral("/link.iscr")));
  // ScriptDir belongs to the whole program, so the old value is kept and put back at the end. The
  // folder is given with its closing slash.
  const QString oldScriptDir = std::exchange(ScriptDir, scripts + u'/');
  const char *notPlain = "is not taken: a template must be the plain name of a file directly in "
                         "the script folder";
  const TTemplateCase cases[] = {
      {"starter.iscr", true, ""},
      {"<dir>/outside/evil.iscr", false, notPlain},
      {"<dir>/scripts/starter.iscr", false, notPlain},
      {"../outside/evil.iscr", false, notPlain},
      {"sub/deep.iscr", false, notPlain},
      {"link.iscr", false, notPlain},
      {".hidden.iscr", false, notPlain},
      {"missing.iscr", false, "was not found"},
  };
  QFile english(VareloSourceDir() + QStringLiteral("/resources/lang/varelo-eng.itl"));
  // The warnings are checked by their English wording, so that language is loaded for this test.
  // The empty buffer loaded at the end takes the texts away again for the tests that follow.
  ASSERT_TRUE(english.open(QIODevice::ReadOnly) && Translator->LoadFromStream(english));
  for (const TTemplateCase &c : cases) {
    SCOPED_TRACE(c.Setting);
    const QString setting = QString::fromLatin1(c.Setting).replace("<dir>", Dir.path());
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("ScriptTemplate"), setting);
    Messages.clear();
    // The same page is used for all cases. The good template comes first, so the second case
    // starts with "program t;" on the page and shows that a refusal also clears what was there.
    Form->LoadScriptTemplate(1);
    EXPECT_EQ(Form->Editor(1)->text(), c.Loaded ? QStringLiteral("program t;") : QString());
    ASSERT_EQ(Messages.size(), c.Loaded ? 0 : 1);
    if (!c.Loaded)
      EXPECT_TRUE(Messages[0].contains(QLatin1String(c.Message)) && Messages[0].contains(setting))
          << Messages[0].toStdString();
  }
  QBuffer none;
  none.open(QIODevice::ReadOnly);
  Translator->LoadFromStream(none);
  DeleteRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("ScriptTemplate"));
  ScriptDir = oldScriptDir;
}

// The letter after the mnemonic "&", or a null character.
QChar MnemonicOf(const QString &Text) {
  // "&&" is a plain ampersand in a caption, so both signs are skipped. "Cut && &Paste" gives "p".
  // A single "&" at the very end has no letter after it and counts as none. Lower case makes
  // "&File" and "&find" clash, as they do on the keyboard.
  for (qsizetype i = 0; i + 1 < Text.size(); ++i)
    if (Text[i] == u'&') {
      if (Text[i + 1] != u'&') return Text[i + 1].toLower();
      ++i;
    }
  return {};
}

// Every entry of every menu has its own letter.
void ExpectMnemonics(const QList<QAction *> &Actions, const QString &Menu) {
  // The set is local, so letters must differ within one menu but may come again in a submenu,
  // which the recursion checks with a set of its own.
  QSet<QChar> letters;
  for (QAction *a : Actions) {
    if (a->isSeparator()) continue;
    const QChar m = MnemonicOf(a->text());
    EXPECT_FALSE(m.isNull()) << Menu.toStdString() << ": " << a->text().toStdString();
    EXPECT_FALSE(letters.contains(m)) << Menu.toStdString() << ": " << a->text().toStdString();
    letters.insert(m);
    if (a->menu()) ExpectMnemonics(a->menu()->actions(), a->text());
  }
}

TEST_F(ScriptEditWindow, MenusHaveMnemonics) {
  ExpectMnemonics(Form->menuBar()->actions(), QStringLiteral("menu bar"));
  ExpectMnemonics(Form->Editor(0)->actions(), QStringLiteral("editor menu"));
  QStringList bar;
  for (QAction *a : Form->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar, QStringList({"&File", "&Edit", "&Run", "&Debug"}));
}

// Ctrl+S, Ctrl+N, Ctrl+O and F9 where the key map leaves them free: all four in the default
// map; the classic map keeps Ctrl+S (caret left) and Ctrl+N (insert line) its own.
TEST_F(ScriptEditWindow, FileAndRunKeysWhereTheKeyMapLeavesThemFree) {
  int opened = 0;
  const auto oldList = ScriptService().OpenScriptList;
  // The replacement counts its calls and reports success, so no real list window opens.
  ScriptService().OpenScriptList = [&opened](int) { return ++opened > 0; };
  Form.reset();  // Open is enabled for a window made while the script list is there
  Form = std::make_unique<TFrmScriptEdit>();
  Form->show();
  Form->activateWindow();
  // Qt matches shortcuts in the active window, so the keys below would have no effect before the
  // activation has come through.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  const QString text = QStringLiteral("program k;\r\nbegin\r\nend.\r\n");
  for (const TKeyMapKind kind : {kmDefault, kmClassic}) {
    SCOPED_TRACE(kind == kmDefault ? "default map" : "classic map");
    Form->KeyMap().Kind = kind;
    const QString name = kind == kmDefault ? QStringLiteral("k0.iscr") : QStringLiteral("k1.iscr");
    TScriptCodeEditor *ed = Load(text, name);
    ed->setFocus();
    ed->setCursorPosition(1, 0);
    ed->insert(QStringLiteral("{x}"));
    // The caret goes behind the inserted "{x}", at column 3, or 4 when counted from 1. Saving
    // leaves it at 4, while the classic map's caret-left brings it to 3 and writes nothing.
    ed->setCursorPosition(1, 3);
    Key(ed, Qt::Key_S, Qt::ControlModifier);
    QFile file(Dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(file.readAll()).contains(QLatin1String("{x}")),
              kind == kmDefault);
    EXPECT_EQ(ed->CaretColumn(), kind == kmDefault ? 4 : 3);
    Key(ed, Qt::Key_O, Qt::ControlModifier);
    // The counter runs on through both passes, so 1 and then 2 means that Ctrl+O works in both
    // maps.
    EXPECT_EQ(opened, kind == kmDefault ? 1 : 2);
    // Without this the second pass could find the "successfully" of the first.
    Form->CompilerMemo()->clear();
    Key(ed, Qt::Key_F9);
    EXPECT_TRUE(Form->CompilerMemo()->toPlainText().contains(QLatin1String("successfully")));
    // Taken just before Ctrl+N: the default map must add a page and leave this editor's lines
    // alone, the classic map must add a line here and no page.
    const int used = Form->Pages().UsedCount(), lines = ed->lines();
    Key(ed, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Form->Pages().UsedCount(), kind == kmDefault ? used + 1 : used);
    EXPECT_EQ(ed->lines(), kind == kmDefault ? lines : lines + 1);
  }
  // The window goes first, while the replaced service is still in place; after that the old one
  // comes back, since the lambda refers to a local of this test.
  Form.reset();
  ScriptService().OpenScriptList = oldList;
}

}  // namespace

namespace {

// Another program writes the script's file while its tab is open; then F9, as a person presses
// it. The file's new text is never overwritten unasked.
struct TChangedOnDiskCase {
  const char *Name;
  bool TabEdited;
  int Answer;  // to the question, when there is one
  bool FileKeepsTheNewText, Runs;
};
// Googletest finds this by its name and prints the case with it; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const TChangedOnDiskCase &c, std::ostream *os) {
  *os << c.Name;
}

class FileChangedOnDisk : public ScriptEditWindow,
                          public testing::WithParamInterface<TChangedOnDiskCase> {
 protected:
  // A file that can't be opened reads as empty text, which differs from both expected texts and so
  // fails the comparison.
  static QString FileText(const QString &Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
  }
};

TEST_P(FileChangedOnDisk, RunNeverWritesAnOldTextOverANewerFile) {
  const TChangedOnDiskCase &c = GetParam();
  const QString old = QStringLiteral("program a;\r\nbegin\r\nend.\r\n");
  const QString newer =
      QStringLiteral("program a;\r\nvar i: integer;\r\nbegin\r\n  i := 1;\r\nend.\r\n");
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  TScriptCodeEditor *ed = Load(old);
  ASSERT_NE(ed, nullptr);
  ed->setFocus();
  ed->setCursorPosition(1, 0);
  // "{mine}" is a Pascal comment, so the edited program still compiles and the case that keeps it
  // can run.
  if (c.TabEdited) QTest::keyClicks(ed, QStringLiteral("{mine}"), Qt::NoModifier, 150);
  const QString mine = ed->text();
  const QString path = Dir.filePath(QStringLiteral("a.iscr"));
  {
    // The inner block closes the file before F9 is pressed, so the new text is on the disk in full
    // when the window looks at it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(newer.toLatin1());
  }
  Answer = c.Answer;
  QTest::keyClick(ed, Qt::Key_F9, Qt::NoModifier, 150);
  // An unedited tab has nothing to lose and is reloaded without a question; an edited one asks
  // exactly once.
  EXPECT_EQ(Messages.size(), c.TabEdited ? 1 : 0);
  const QString expected = c.FileKeepsTheNewText ? newer : mine;
  EXPECT_EQ(FileText(path), expected);
  // After Yes or No the file and the editor agree, on the newer text or on mine. Cancel is the one
  // answer that leaves them apart: the file keeps the newer text, the editor keeps mine, and the
  // page stays marked as changed.
  EXPECT_EQ(ed->text(), c.Answer == mrCancel ? mine : expected);
  EXPECT_EQ(Form->Pages().Page(0).Changed, c.Answer == mrCancel);
  EXPECT_EQ(Form->CompilerMemo()->toPlainText().contains(QLatin1String("successfully")), c.Runs);
  // The text run or kept is the page's own now: a second Run asks nothing and writes nothing.
  if (c.Answer == mrCancel) return;
  Messages.clear();
  QTest::keyClick(ed, Qt::Key_F9, Qt::NoModifier, 150);
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(FileText(path), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Run, FileChangedOnDisk,
    testing::Values(TChangedOnDiskCase{"UnchangedTabIsReloaded", false, mrOk, true, true},
                    TChangedOnDiskCase{"ChangedTabReloads", true, mrYes, true, true},
                    TChangedOnDiskCase{"ChangedTabKeepsMine", true, mrNo, false, true},
                    TChangedOnDiskCase{"ChangedTabCancelsTheRun", true, mrCancel, true, false}),
    [](const testing::TestParamInfo<TChangedOnDiskCase> &i) { return i.param.Name; });

}  // namespace

namespace {

// Return typed at the end of a line, then the start of the next line, as a person types them.
struct TIndentCase {
  const char *Name;
  TKeyMapKind Map;
  const char *Line, *Typed, *NewLine;
};
void PrintTo(const TIndentCase &c, std::ostream *os) {
  *os << c.Name;
}

class AutoIndent : public ScriptEditWindow, public testing::WithParamInterface<TIndentCase> {};

TEST_P(AutoIndent, ANewLineKeepsTheIndentOfTheLineAbove) {
  const TIndentCase &c = GetParam();
  Form->KeyMap().Kind = c.Map;
  TScriptCodeEditor *ed = Load(QStringLiteral("program a;\r\nbegin\r\n") + QLatin1String(c.Line) +
                               QStringLiteral("\r\nend.\r\n"));
  ASSERT_NE(ed, nullptr);
  ed->setFocus();
  // Column and byte count agree because the lines are plain ASCII, so the caret stands at the end
  // of the line and Return doesn't split it.
  ed->setCursorPosition(2, int(qstrlen(c.Line)));
  QTest::keyClick(ed, Qt::Key_Return, Qt::NoModifier, 150);
  QTest::keyClicks(ed, QLatin1String(c.Typed), Qt::NoModifier, 150);
  EXPECT_EQ(ed->text(2), QLatin1String(c.Line) + QStringLiteral("\r\n"));
  EXPECT_EQ(ed->text(3), QLatin1String(c.NewLine) + QStringLiteral("\r\n"));
}

// The new line copies the indentation and nothing more: "begin", "do" and "then" don't deepen it,
// and typing "end;" after four blanks doesn't pull it back to two.
INSTANTIATE_TEST_SUITE_P(
    Typed, AutoIndent,
    testing::Values(
        TIndentCase{"AfterBegin", kmDefault, "  begin", "x", "  x"},
        TIndentCase{"AfterDo", kmDefault, "  while i < 3 do", "x", "  x"},
        TIndentCase{"AfterThen", kmDefault, "    if i > 0 then", "x", "    x"},
        TIndentCase{"EndTypedAfterAStatement", kmDefault, "    i := 1;", "end;", "    end;"},
        TIndentCase{"NotIndented", kmDefault, "i := 1;", "x", "x"},
        TIndentCase{"ClassicMapAfterBegin", kmClassic, "  begin", "x", "  x"},
        TIndentCase{"ClassicMapEndTyped", kmClassic, "    i := 1;", "end;", "    end;"}),
    [](const testing::TestParamInfo<TIndentCase> &i) { return i.param.Name; });

// New, by its key or its button: what is typed next goes into the new page's editor.
TEST_F(ScriptEditWindow, NewGivesTheNewPageTheKeyboard) {
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  TScriptCodeEditor *first = Load(QStringLiteral("program a;\r\nbegin\r\nend.\r\n"));
  ASSERT_NE(first, nullptr);
  for (const bool button : {false, true}) {
    SCOPED_TRACE(button ? "button" : "Ctrl+N");
    // The second round would otherwise start in the page made by the first, and the focus must
    // really have to move.
    first->setFocus();
    const int used = Form->Pages().UsedCount();
    if (button)
      QTest::mouseClick(Form->findChild<QToolButton *>(QStringLiteral("SButNewScript")),
                        Qt::LeftButton, Qt::NoModifier, QPoint(), 150);
    else
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier, 150);
    ASSERT_EQ(Form->Pages().UsedCount(), used + 1);
    // The keys go to whichever widget has the focus, not to a chosen editor, so they show where a
    // person's typing would land. The exact "abc" also shows that the new page began empty.
    for (const char c : {'a', 'b', 'c'})
      QTest::keyClick(QApplication::focusWidget(), c, Qt::NoModifier, 150);
    EXPECT_EQ(Form->Editor(Form->ActiveTab())->text(), "abc");
    EXPECT_TRUE(Form->SearchField()->text().isEmpty());
  }
}

}  // namespace

namespace {

// F1 on a word that leads to several pages lists them under named columns, each row naming the
// group of its page, in a chooser centred on the editor as every dialog; the row chosen opens its
// page.
TEST_F(ScriptEditWindow, F1OnAWordOfSeveralPagesListsThemByGroup) {
  TScriptCodeEditor *ed = Load(QStringLiteral("program a;\r\nbegin\r\n  couts('x');\r\nend.\r\n"));
  ed->setFocus();
  ed->setCursorPosition(2, 4);
  QString shown;
  // The topic is recorded here instead of a help page being opened.
  OnShowHelpTopic = [&shown](const QString &, const QString &Topic) { shown = Topic; };
  QObject placement;
  PlaceWindowsWhenShown(&placement);
  TFrmDataList *list = FrmDataList();
  QStringList heads, groups;
  QPoint centre;
  // F1 does not return until the chooser is closed, so its contents have to be read and a row
  // chosen from a timer set beforehand. The position is also taken here, while the chooser is on
  // the screen.
  QTimer::singleShot(0, list, [&] {
    centre = list->frameGeometry().center();
    for (int c = 1; c <= list->RLDataFiles->NrOfColumns(); ++c)
      heads << list->RLDataFiles->Header(c);
    for (int r = 1; r <= list->RLDataFiles->NrOfRows(); ++r)
      groups << list->RLDataFiles->GetElem(1, r);
    // Rows count from 1, so this is the second one, "Script functions". Choosing it and not the
    // first shows that the topic follows the selection.
    list->RLDataFiles->SelectRow(2);
    list->OKClick();
  });
  QTest::keyClick(ed, Qt::Key_F1);
  // The hook refers to the local variable shown, so it is cleared before any check.
  OnShowHelpTopic = nullptr;
  EXPECT_EQ(heads, QStringList({"Related Topic", "Keyword"}));
  EXPECT_EQ(groups, QStringList({"cout", "Script functions"}));
  EXPECT_EQ(shown, "webbook/vrlopas_couts");
  // manhattanLength adds the horizontal and the vertical distance. The 2 pixels leave room for
  // rounding when the centres of frames with odd and even sizes are compared.
  EXPECT_LE((centre - Form->frameGeometry().center()).manhattanLength(), 2);
}

}  // namespace
