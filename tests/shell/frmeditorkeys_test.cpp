// The key filter on Qt's two text edits, driven with QTest: WordStar commands on the document,
// typed keys, plain copy and paste, scrolling, and which keys the window's shortcuts still get.
#include "shell/frmeditorkeys.h"
#include "shell/commdata.h"
#include "shell/editorkeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Each test runs once per edit class in EditKinds. The settings and the pending prefix are globals
// that outlive a test, so SetUp sets the start state and TearDown puts it back. Because the base
// class depends on a template parameter, test bodies must reach its members through this->.
template <class Edit>
class EditorKeyFilter : public testing::Test {
 protected:
  void SetUp() override {
    WordstarEdit = true;
    EditorKeyState = {};
    Window.resize(240, 120);
    auto *layout = new QVBoxLayout(&Window);
    Ed = new Edit(&Window);
    layout->addWidget(Ed);
    Window.show();
    // Focus and window shortcuts work only in the active window, so a test whose window fails to
    // activate stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Ed->setFocus();
  }
  void TearDown() override {
    WordstarEdit = false;
    UseTabsForCopy = false;
    EditorKeyState = {};
  }
  // Setting the text resets the cursor, so the selection has to follow it.
  void Start(const QString &text, int anchor, int caret, TEditorKeyMode mode) {
    Ed->setPlainText(text);
    Select(anchor, caret);
    InstallEditorKeyCommands(Ed, mode);
  }
  // The first setPosition moves both ends, the second only the caret: 1, 3 on "abcd" selects "bc"
  // with the caret after it.
  void Select(int anchor, int caret) {
    QTextCursor c = Ed->textCursor();
    c.setPosition(anchor);
    c.setPosition(caret, QTextCursor::KeepAnchor);
    Ed->setTextCursor(c);
  }
  // "QD": Ctrl+Q, Ctrl+D.
  void Ctrl(const char *letters) {
    // Takes capitals A to Z only. Each letter is a separate click, so a prefix has to last in
    // EditorKeyState from one to the next.
    for (; *letters; ++letters)
      QTest::keyClick(Ed, Qt::Key(Qt::Key_A + (*letters - 'A')), Qt::ControlModifier);
  }
  int Caret() const { return Ed->textCursor().position(); }
  QString Text() const { return Ed->toPlainText(); }

  // A dialog, because Escape closes one by default; as parent it also deletes Ed.
  QDialog Window;
  Edit *Ed = nullptr;
};

using EditKinds = testing::Types<QPlainTextEdit, QTextEdit>;
TYPED_TEST_SUITE(EditorKeyFilter, EditKinds);

TYPED_TEST(EditorKeyFilter, WordStarCommandsWorkOnTheDocument) {
  this->Start("abc\ndef", 1, 1, ekWordStarWhenSet);
  this->Ctrl("D");
  EXPECT_EQ(this->Caret(), 2);
  this->Ctrl("X");
  EXPECT_EQ(this->Caret(), 6);
  this->Ctrl("G");
  EXPECT_EQ(this->Text(), "abc\nde");
  this->Ctrl("QS");
  EXPECT_EQ(this->Caret(), 4);
  this->Ctrl("N");
  EXPECT_EQ(this->Text(), "abc\n\nde");
  EXPECT_EQ(this->Caret(), 4);
  // KB marks position 4, two steps left reach 2, and KK marks the other end there. The selection 2
  // to 4 holds "c" and a line break, which QTextCursor returns as a paragraph separator.
  this->Ctrl("KBSSKK");
  EXPECT_EQ(this->Ed->textCursor().selectedText(), QString("c") + QChar::ParagraphSeparator);
  this->Ctrl("S");
  this->Ctrl("Y");
  EXPECT_EQ(this->Text(), "\nde");
}

TYPED_TEST(EditorKeyFilter, TypedKeysReachTheControlAndClearThePrefix) {
  this->Start("ab", 0, 0, ekWordStarWhenSet);
  this->Ctrl("Q");
  QTest::keyClick(this->Ed, Qt::Key_X);
  // With Q still pending this would be QD and not the single step from 1 to 2.
  this->Ctrl("D");
  EXPECT_EQ(this->Text(), "xab");
  EXPECT_EQ(this->Caret(), 2);
  QTest::keyClick(this->Ed, Qt::Key_Return);
  QTest::keyClick(this->Ed, Qt::Key_Tab);
  EXPECT_EQ(this->Text(), "xa\nb");
  QTest::keyClick(this->Ed, Qt::Key_Backspace);
  EXPECT_EQ(this->Text(), "xab");
}

TYPED_TEST(EditorKeyFilter, ReadOnlyMovesButKeepsItsText) {
  this->Start("ab cd", 0, 0, ekWordStarWhenSet);
  this->Ed->setReadOnly(true);
  this->Ctrl("FGTN");
  EXPECT_EQ(this->Text(), "ab cd");
  EXPECT_EQ(this->Caret(), 3);
}

TYPED_TEST(EditorKeyFilter, PlainPastesBeforeTheSelectionAndSwallowsTheOtherKeys) {
  QGuiApplication::clipboard()->setText("X\r\nY");
  this->Start("abcd", 1, 3, ekPlain);
  this->Ctrl("V");
  EXPECT_EQ(this->Text(), "aX\nYbcd");
  // The three characters "X", break, "Y" go in at 1, ahead of the selected "bc", so the caret ends
  // at 4.
  EXPECT_EQ(this->Caret(), 4);
  this->Select(0, 2);
  this->Ctrl("XZD");
  EXPECT_EQ(this->Text(), "aX\nYbcd");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "X\r\nY");
}

TYPED_TEST(EditorKeyFilter, PlainCopyMakesTabsWhenSet) {
  UseTabsForCopy = true;
  // 21 is the end of the first line, before its break.
  this->Start("Mean:    1.5 +/-  0.2\nnext", 0, 21, ekPlain);
  this->Ctrl("C");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Mean:\t1.5\t+/-0.2");
}

TYPED_TEST(EditorKeyFilter, WordStarFollowsTheSetting) {
  WordstarEdit = false;
  this->Start("abc", 1, 1, ekWordStarWhenSet);
  this->Ctrl("D");
  EXPECT_EQ(this->Caret(), 1);
  // The filter is not installed again: the setting counts at each key press.
  WordstarEdit = true;
  this->Ctrl("D");
  EXPECT_EQ(this->Caret(), 2);
}

TYPED_TEST(EditorKeyFilter, ScrollingKeepsTheCaretInView) {
  QStringList lines;
  for (int i = 0; i < 200; ++i) lines << QString("line %1").arg(i);
  this->Start(lines.join('\n'), 0, 0, ekWordStarWhenSet);
  QScrollBar *bar = this->Ed->verticalScrollBar();
  auto caretShown = [this] {
    const QRect r = this->Ed->cursorRect();
    return r.top() >= 0 && r.bottom() < this->Ed->viewport()->height();
  };
  this->Ctrl("C");
  // QPlainTextEdit scrolls by lines and QTextEdit by pixels, so only comparisons hold for both.
  EXPECT_GT(bar->value(), 0);
  EXPECT_GT(this->Ed->textCursor().blockNumber(), 0);
  EXPECT_EQ(this->Ed->textCursor().positionInBlock(), 0);
  EXPECT_TRUE(caretShown());
  const int pageDown = bar->value();
  this->Ctrl("QC");
  EXPECT_GT(bar->value(), pageDown);
  EXPECT_EQ(this->Caret(), this->Text().size());
  EXPECT_TRUE(caretShown());
  this->Ctrl("QR");
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(this->Caret(), 0);
  this->Ctrl("Z");
  EXPECT_GT(bar->value(), 0);
  EXPECT_EQ(this->Ed->textCursor().blockNumber(), 1);
  EXPECT_TRUE(caretShown());
  this->Ctrl("W");
  EXPECT_EQ(bar->value(), 0);
}

TYPED_TEST(EditorKeyFilter, WordStarKeysOutrankTheWindowsShortcutsPlainKeysDoNot) {
  int triggered = 0;
  QAction action(&this->Window);
  action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  this->Window.addAction(&action);
  QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
  this->Start("abc", 0, 0, ekWordStarWhenSet);
  this->Ctrl("D");
  EXPECT_EQ(triggered, 0);
  EXPECT_EQ(this->Caret(), 1);
  // With the setting off the same key goes to the action.
  WordstarEdit = false;
  this->Ctrl("D");
  EXPECT_EQ(triggered, 1);
}

TYPED_TEST(EditorKeyFilter, EscapeReachesTheWindow) {
  this->Start("abc", 0, 0, ekWordStarWhenSet);
  this->Ctrl("Q");
  QTest::keyClick(this->Ed, Qt::Key_Escape);
  EXPECT_FALSE(this->Window.isVisible());
  // Escape must also drop the pending Q, or the next letter would complete a command.
  EXPECT_FALSE(EditorKeyState.QPending);
}

}  // namespace
