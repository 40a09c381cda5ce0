// The script editor window driven offscreen through its keys and commands.
#include "scripting/editor/frmscriptedit.h"

#include "controls/messagedialog.h"
#include "foundation/registryhelpers.h"
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/editor/completionpopup.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "scripting/editor/scripteditorsettings.h"
#include "scripting/host/programscripts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class ScriptEditWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterScriptingServices();
    AddScriptBindingsApi();
    RegisterScriptingWindows();
  }
  ScriptEditWindow() {
    Form = std::make_unique<TFrmScriptEdit>();
    Form->resize(900, 640);
    Form->show();
    OnMsgDialogShown = [this](TMessageForm &f) {
      Messages << f.MessageText();
      f.done(Answer);
    };
  }
  ~ScriptEditWindow() override { OnMsgDialogShown = nullptr; }

  // A tab with Text in a file of the temporary folder.
  TScriptCodeEditor *Load(const QString &Text, const QString &Name = QStringLiteral("a.iscr")) {
    const QString f = Dir.filePath(Name);
    QFile file(f);
    file.open(QIODevice::WriteOnly);
    file.write(Text.toLatin1());
    file.close();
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
  EXPECT_EQ(Form->LoadScript(Dir.filePath(QStringLiteral("a.iscr"))), -2);
  EXPECT_EQ(Messages.size(), 1);
  for (int i = 1; i < 8; ++i)
    ASSERT_NE(Load(QStringLiteral("x"), QStringLiteral("f%1.iscr").arg(i)), nullptr);
  EXPECT_EQ(Load(QStringLiteral("x"), QStringLiteral("ninth.iscr")), nullptr);
}

TEST_F(ScriptEditWindow, RunOfAnUnsavedTabIsRefusedBeforeSaving) {
  Form->LoadScriptFromClipBoard(0);
  Form->RunActiveScript();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QLatin1String("CANNOTRUN"))) << Messages[0].toStdString();
  EXPECT_TRUE(Form->Pages().Page(0).FileName.isEmpty());
}

TEST_F(ScriptEditWindow, ClassicKeysMoveAndCopy) {
  Form->KeyMap().Kind = kmClassic;
  QString text;
  for (int i = 1; i <= 200; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  TScriptCodeEditor *ed = Load(text);
  ed->setFocus();
  ed->setCursorPosition(0, 0);
  Key(ed, Qt::Key_C, Qt::ControlModifier);  // a page down, no copy
  EXPECT_GT(ed->CaretLine(), 5);
  QApplication::clipboard()->setText(QStringLiteral("clip"));
  ed->setSelection(0, 0, 0, 4);
  Key(ed, Qt::Key_F4);
  EXPECT_EQ(QApplication::clipboard()->text(), "line");
  Key(ed, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(ed->overwriteMode());
}

TEST_F(ScriptEditWindow, CtrlQCtrlFTakesTheWordAtTheCaret) {
  Form->KeyMap().Kind = kmClassic;
  TScriptCodeEditor *ed = Load(QStringLiteral("program alpha;\r\n"));
  ed->setFocus();
  ed->setCursorPosition(0, 10);
  Key(ed, Qt::Key_Q, Qt::ControlModifier);
  Key(ed, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(Form->SearchField()->text(), "alpha");
}

TEST_F(ScriptEditWindow, ReplaceWithAllReplacesTheRest) {
  TScriptCodeEditor *ed = Load(QStringLiteral("a b a b a\r\n"));
  ed->setCursorPosition(0, 1);
  Form->SearchField()->setText(QStringLiteral("a"));
  Form->findChild<QLineEdit *>(QStringLiteral("EdReplace"))->setText(QStringLiteral("z"));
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
  Form->RunActiveScript();
  EXPECT_TRUE(Form->CompilerMemo()->toPlainText().contains(QLatin1String("[Error]")));
  ed->setFocus();
  ed->setCursorPosition(3, 6);
  Key(ed, Qt::Key_J, Qt::ControlModifier);
  TCompletionPopup *popup = Form->CompletionPopup();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_GT(popup->VisibleRows(), 0);
  EXPECT_LT(popup->VisibleRows(), Form->CompletionLists().CCNiceList.size());
  for (int r = 0; r < popup->VisibleRows(); ++r)
    EXPECT_TRUE(popup->List()->topLevelItem(r)->text(2).startsWith(QLatin1String("Fi"),
                                                                   Qt::CaseInsensitive));
  QDir().mkpath(QStringLiteral(VARELO_TEST_OUTPUT));
  QImage shot(Form->size(), QImage::Format_RGB32);
  Form->render(&shot);
  QPainter p(&shot);
  popup->render(&p, Form->mapFromGlobal(popup->pos()));
  p.end();
  shot.save(QStringLiteral(VARELO_TEST_OUTPUT "/scripteditor_completion.png"));
  for (int r = 0; r < popup->VisibleRows(); ++r) {
    QTreeWidgetItem *item = popup->List()->topLevelItem(r);
    if (item->text(1) == u"TMatrix" && item->text(2) == u"Fill")
      popup->List()->setCurrentItem(item);
  }
  QTest::keyClick(popup->List(), Qt::Key_Return);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_TRUE(ed->text(3).startsWith(QLatin1String("  m.Fill"))) << ed->text(3).toStdString();
}

TEST_F(ScriptEditWindow, ClosingAndMovingTabsCarryTheirTexts) {
  for (int i = 0; i < 4; ++i)
    Load(QStringLiteral("text %1").arg(i), QStringLiteral("t%1.iscr").arg(i));
  ASSERT_TRUE(Form->CloseScriptTab(1));
  EXPECT_EQ(Form->Editor(1)->text(), "text 2");
  EXPECT_EQ(Form->Editor(2)->text(), "text 3");
  EXPECT_FALSE(Form->Pages().Page(3).Used);
  Form->Editor(0)->setFocus();
  Form->findChild<QTabWidget *>(QStringLiteral("PCEdit"))->setCurrentIndex(2);
  Form->MoveToFirstTab();
  EXPECT_EQ(Form->Editor(0)->text(), "text 3");
  EXPECT_EQ(Form->Editor(1)->text(), "text 0");
}

}  // namespace

namespace {

TEST_F(ScriptEditWindow, KeyMappingSettingSwitchesTheMapAndTwoKeepsIt) {
  const QString key = QStringLiteral("Software\\Korvel\\Varelo\\scripteditor");
  const struct {
    const char *Value;
    TKeyMapKind Kind;
  } steps[] = {{"1", kmClassic}, {"2", kmClassic}, {"0", kmDefault}, {"2", kmDefault}};
  for (const auto &s : steps) {
    SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("KeyMapping"), QLatin1String(s.Value));
    Form->ReadEditorSettings();
    EXPECT_EQ(Form->KeyMap().Kind, s.Kind) << s.Value;
  }
  SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("RightEdge"), QStringLiteral("64"));
  SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("ScrMetaAnal"), QStringLiteral("30"));
  Form->ReadEditorSettings();
  EXPECT_EQ(Form->Editor(0)->edgeColumn(), 64);
  EXPECT_EQ(Form->MetaLines, 30);
}

TEST(ScriptEditorSettings, HexColours) {
  EXPECT_EQ(ParseHexColor(QStringLiteral("$00FF0000")), TColor(0xFF0000));
  EXPECT_EQ(ParseHexColor(QStringLiteral("C0C0C0")), TColor(0xC0C0C0));
  EXPECT_FALSE(ParseHexColor(QStringLiteral("")).has_value());
  EXPECT_FALSE(ParseHexColor(QStringLiteral("$zz")).has_value());
}

}  // namespace

namespace {

TEST_F(ScriptEditWindow, ADotOpensTheCompletionAfterItsPause) {
  TScriptCodeEditor *ed =
      Load(QStringLiteral("program a;\r\nvar m: TMatrix;\r\nbegin\r\n  m\r\nend.\r\n"));
  ed->setFocus();
  ed->setCursorPosition(3, 3);
  auto *timer = Form->findChild<QTimer *>(QStringLiteral("TriggerTimer"));
  ASSERT_NE(timer, nullptr);
  QTest::keyClick(ed, Qt::Key_Period, Qt::NoModifier, 0);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 200);
  EXPECT_FALSE(Form->CompletionPopup()->isVisible());
  timer->start(0);  // the pause elapses at once
  QApplication::processEvents();
  ASSERT_TRUE(Form->CompletionPopup()->isVisible());
  EXPECT_EQ(Form->CompletionPopup()->VisibleRows(), Form->CompletionLists().CCNiceList.size());
}

}  // namespace

namespace {

TEST_F(ScriptEditWindow, CtrlMShowsTheParametersOfTheCall) {
  TScriptCodeEditor *ed =
      Load(QStringLiteral("program a;\r\nbegin\r\n  x := Anova1F(d, l, \r\nend.\r\n"));
  ed->setFocus();
  ed->setCursorPosition(2, 21);
  QTest::keyClick(ed, Qt::Key_M, Qt::ControlModifier);
  EXPECT_TRUE(ed->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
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
  ASSERT_EQ(popup->VisibleRows(), 1);
  QTest::keyClick(popup->List(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(ed->text(2).startsWith(QLatin1String("  Anova1F (Data: TDoubleArray;")))
      << ed->text(2).toStdString();
  EXPECT_FALSE(ed->text(2).contains(QLatin1String("function")));
}

}  // namespace
