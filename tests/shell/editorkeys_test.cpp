// The editor key commands on a text with caret and selection (no widget): tables of key
// sequences in plain and WordStar mode, scrolling against a view of a few lines, the swallowed
// keys, the caret position helpers and the tab conversion of copied report text.
#include "shell/editorkeys.h"
#include "shellfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A text with caret and selection shown by a view of PageLines lines from line FirstLine (0-based).
class TFakeEdit final : public TEditorControl {
 public:
  QString Text;
  // Offsets between characters, from 0 to Length(). Equal means no selection; the anchor may lie
  // on either side of the caret.
  int CaretPos = 0, AnchorPos = 0;
  bool IsReadOnly = false;
  QString Clipboard;
  int FirstLine = 0;
  int PageLines = 3;

  int Length() const override { return int(Text.size()); }
  // QString::at needs a position inside the text, so the key commands have to test for the end
  // before they ask.
  QChar At(int Pos) const override { return Text.at(Pos); }
  QString Slice(int Pos, int Count) const override { return Text.mid(Pos, Count); }
  int Caret() const override { return CaretPos; }
  int Anchor() const override { return AnchorPos; }
  void Select(int Anchor, int Caret) override {
    AnchorPos = Anchor;
    CaretPos = Caret;
  }
  // Changes the text and leaves caret and anchor alone: a command has to set them itself with
  // Select when the change moves or removes what they point to.
  void Replace(int Pos, int Count, const QString &Inserted) override {
    EXPECT_FALSE(Inserted.contains(u'\r'));
    Text.replace(Pos, Count, Inserted);
  }
  bool ReadOnly() const override { return IsReadOnly; }
  QString ClipboardText() const override { return Clipboard; }
  void SetClipboardText(const QString &Copied) override { Clipboard = Copied; }
  void Scroll(TEditorScroll How) override {
    const int last = std::max(0, LineCount() - PageLines);
    const int to[] = {FirstLine - 1, FirstLine + 1, FirstLine - PageLines, FirstLine + PageLines, 0,
                      last};
    FirstLine = std::clamp(to[How], 0, last);
  }
  int FirstVisibleLineStart() const override { return LineColToPos(Text, FirstLine + 1, 1); }
  int LastVisibleLineStart() const override {
    return LineColToPos(Text, std::min(FirstLine + PageLines, LineCount()), 1);
  }
  void ScrollCaretIntoView() override {
    int line, col;
    PosToLineCol(Text, CaretPos, line, col);
    FirstLine = std::clamp(FirstLine, line - PageLines, line - 1);
  }
  int LineCount() const { return int(Text.count(u'\n')) + 1; }
};

// "a[bc|d": text "abcd" with the anchor at 1 and the caret at 3; "|" alone: no selection.
TFakeEdit Parse(const QString &marked) {
  TFakeEdit e;
  const int caret = int(marked.indexOf(u'|')), anchor = int(marked.indexOf(u'['));
  e.Text = marked;
  e.Text.remove(u'|').remove(u'[');
  // Positions found in the marked string count the other marker too when it stands before: in
  // "a|bc[d" the anchor is found at 4 and becomes 3.
  e.CaretPos = caret - (anchor >= 0 && anchor < caret ? 1 : 0);
  e.AnchorPos = anchor < 0 ? e.CaretPos : anchor - (caret < anchor ? 1 : 0);
  return e;
}

QString Marked(const TFakeEdit &e) {
  QString s = e.Text;
  if (e.AnchorPos == e.CaretPos) return s.insert(e.CaretPos, u'|');
  const bool caretFirst = e.CaretPos < e.AnchorPos;
  // The later marker goes in first; the other way round, the first insertion would shift the
  // second position by one.
  s.insert(std::max(e.CaretPos, e.AnchorPos), caretFirst ? u'[' : u'|');
  return s.insert(std::min(e.CaretPos, e.AnchorPos), caretFirst ? u'|' : u'[');
}

// "^Q^D x": Ctrl+Q, Ctrl+D, a blank and x.
void Type(TFakeEdit &e, const QString &keys, bool WordStar, TEditorKeyState &state,
          bool UseTabs = false) {
  for (int i = 0; i < keys.size(); ++i) {
    QChar key = keys[i];
    // Ctrl+A to Ctrl+Z arrive as the characters 1 to 26: ^D is 'D' - 'A' + 1 = 4.
    if (key == u'^') key = QChar(keys[++i].unicode() - u'A' + 1);
    // The call may change key, and state carries prefixes and the block begin from one key to the
    // next. A key left for the control is not inserted here, so the x of "^Qx^D" does not appear
    // in the text.
    ProcessEditorKeyCommand(e, key, WordStar, UseTabs, state);
  }
}

struct KeyRow {
  std::string name;
  bool WordStar;
  QString Before;
  QString Keys;
  QString After;
  bool ReadOnly = false;
};

class KeyTable : public testing::TestWithParam<KeyRow> {};

TEST_P(KeyTable, MoveEditSelectAndPaste) {
  const KeyRow &r = GetParam();
  TFakeEdit e = Parse(r.Before);
  e.IsReadOnly = r.ReadOnly;
  // Two foreign line breaks; a paste has to turn each into a single '\n'.
  e.Clipboard = QStringLiteral("P\r\nQ\rR");
  e.PageLines = 100;
  TEditorKeyState state;
  Type(e, r.Keys, r.WordStar, state);
  EXPECT_EQ(Marked(e), r.After);
}

constexpr bool WS = true, Plain = false;

// ^K^B notes where a block begins, ^K^K selects from there to the caret. With none noted the begin
// is 0: in BlockBeginOnlyAfterK the bare ^B is ignored, ^D goes to 2 and ^K^K gives "[ab|cd". A
// begin past the end is cut back: in BlockBeginBeyondAShortenedText it is noted at 3, two ^G leave
// "a", and begin and caret meet at 1, so nothing is selected. A plain paste goes in at the lower
// end of the selection and keeps the selected text, whichever side the caret is on.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTable,
    testing::Values(
        KeyRow{"CharRight", WS, "a|bc", "^D", "ab|c"},
        KeyRow{"CharRightOverLineBreak", WS, "ab|\ncd", "^D", "ab\n|cd"},
        KeyRow{"CharRightAtEnd", WS, "ab|", "^D", "ab|"},
        KeyRow{"CharLeftOverLineBreak", WS, "ab\n|cd", "^S", "ab|\ncd"},
        KeyRow{"CharLeftAtStart", WS, "|ab", "^S", "|ab"},
        KeyRow{"MovingDropsTheSelection", WS, "a[bc|d", "^S", "ab|cd"},
        KeyRow{"LineEnd", WS, "a|b\ncd", "^Q^D", "ab|\ncd"},
        KeyRow{"LineEndOfLastLine", WS, "ab\nc|d", "^Q^D", "ab\ncd|"},
        KeyRow{"LineStart", WS, "ab\nc|d", "^Q^S", "ab\n|cd"},
        KeyRow{"QThenAnotherLetterActsWithoutPrefix", WS, "ab\nc|d", "^Q^E", "a|b\ncd"},
        KeyRow{"QQKeepsThePrefix", WS, "a|b\ncd", "^Q^Q^D", "ab|\ncd"},
        KeyRow{"ATypedCharacterClearsThePrefix", WS, "a|bc", "^Qx^D", "ab|c"},
        KeyRow{"LineUpSameColumn", WS, "abcd\nef|gh", "^E", "ab|cd\nefgh"},
        KeyRow{"LineUpToAShorterLine", WS, "ab\ncdef|", "^E", "ab|\ncdef"},
        KeyRow{"LineUpOnTheFirstLine", WS, "ab|c", "^E", "|abc"},
        KeyRow{"LineDownSameColumn", WS, "ab|cd\nefgh", "^X", "abcd\nef|gh"},
        KeyRow{"LineDownToAShorterLine", WS, "abc|d\nef\ngh", "^X", "abcd\nef|\ngh"},
        KeyRow{"LineDownOnTheLastLine", WS, "ab\nc|d", "^X", "ab\ncd|"},
        KeyRow{"WordLeft", WS, "foo  bar|", "^A", "foo  |bar"},
        KeyRow{"WordLeftOverBlanks", WS, "foo  |bar", "^A", "|foo  bar"},
        KeyRow{"WordLeftStopsAtTheLineEnd", WS, "abc\n  |def", "^A", "abc|\n  def"},
        KeyRow{"WordLeftPassesTheLineBreakBeforeTheWord", WS, "x\nabc|", "^A", "x|\nabc"},
        KeyRow{"WordLeftOverGermanLetters", WS, "x Müß|", "^A", "x |Müß"},
        KeyRow{"WordRight", WS, "|foo_1, bar", "^F", "foo_1, |bar"},
        KeyRow{"WordRightStopsBeforeTheLineBreak", WS, "|abc  \ndef", "^F", "abc  |\ndef"},
        KeyRow{"WordRightFromTheLineEnd", WS, "abc|\n  def", "^F", "abc\n  |def"},
        KeyRow{"WordRightWithoutWordToTheEnd", WS, "ab |--", "^F", "ab --|"},
        KeyRow{"DeleteChar", WS, "a|bc", "^G", "a|c"},
        KeyRow{"DeleteCharJoinsLines", WS, "ab|\ncd", "^G", "ab|cd"},
        KeyRow{"DeleteCharAtTheEnd", WS, "ab|", "^G", "ab|"},
        KeyRow{"DeleteWordIdentifierAndBlanks", WS, "|foo_1  bar", "^T", "|bar"},
        KeyRow{"DeleteWordBlanks", WS, "a|   b", "^T", "a|b"},
        KeyRow{"DeleteWordOtherCharAndBlanks", WS, "|+  x", "^T", "|x"},
        KeyRow{"DeleteWordLineBreakAlone", WS, "ab|\n  cd", "^T", "ab|  cd"},
        KeyRow{"DeleteWordKeepsTheLineBreak", WS, "|ab  \ncd", "^T", "|\ncd"},
        KeyRow{"DeleteLine", WS, "ab\nc|d\nef", "^Y", "ab\n|ef"},
        KeyRow{"DeleteLastLine", WS, "ab\nc|d", "^Y", "ab\n|"},
        KeyRow{"InsertLineBreak", WS, "ab|cd", "^N", "ab|\ncd"},
        KeyRow{"SelectBlock", WS, "a|bcd", "^K^B^D^D^K^K", "a[bc|d"},
        KeyRow{"SelectBlockBackwards", WS, "abc|d", "^K^B^S^S^K^K", "a|bc[d"},
        KeyRow{"BlockBeginOnlyAfterK", WS, "a|bcd", "^B^D^K^K", "[ab|cd"},
        KeyRow{"AnotherKeyClearsK", WS, "a|bcd", "^K^D^B^K^K", "[ab|cd"},
        KeyRow{"KKKeepsThePrefix", WS, "ab|cd", "^K^K^B^D^K^K", "ab[c|d"},
        KeyRow{"BlockBeginEndsTheSelection", WS, "a[bc|d", "^K^B", "abc|d"},
        KeyRow{"BlockBeginBeyondAShortenedText", WS, "abc|", "^K^B^S^S^G^G^K^K", "a|"},
        KeyRow{"PasteIsNoWordStarCommand", WS, "a|b", "^V", "a|b"},
        KeyRow{"ReadOnlyDeletesNothing", WS, "a|b\ncd", "^G^T^Y^N", "a|b\ncd", true},
        KeyRow{"ReadOnlyMoves", WS, "a|b\ncd", "^X^Q^S", "ab\n|cd", true},
        KeyRow{"PasteBeforeTheSelection", Plain, "a[bc|d", "^V", "aP\nQ\nR|bcd"},
        KeyRow{"PasteBeforeABackwardSelection", Plain, "a|bc[d", "^V", "aP\nQ\nR|bcd"},
        KeyRow{"PasteIntoReadOnly", Plain, "a|b", "^V", "a|b", true},
        KeyRow{"WordStarKeysDoNothing", Plain, "a|b\ncd", "^D^G^X^Y^N^K^K", "a|b\ncd"},
        KeyRow{"CutAndUndoDoNothing", Plain, "a[b|c", "^X^Z", "a[b|c"},
        KeyRow{"SelectAll", Plain, "a|b\ncd", "^A", "[ab\ncd|"},
        KeyRow{"SelectAllInReadOnly", Plain, "a[b|c", "^A", "[abc|", true},
        KeyRow{"SelectAllOfNothing", Plain, "|", "^A", "|"}),
    RowName<KeyRow>);

TEST(PlainCopy, SelectionToTheClipboardWithTabsWhenAsked) {
  for (const bool tabs : {false, true}) {
    TFakeEdit e = Parse(QStringLiteral("x\n[Mean:    1.5 +/-  0.2|"));
    TEditorKeyState state;
    Type(e, QStringLiteral("^C"), false, state, tabs);
    EXPECT_EQ(e.Clipboard, tabs ? QStringLiteral("Mean:\t1.5\t+/-0.2")
                                : QStringLiteral("Mean:    1.5 +/-  0.2"));
    EXPECT_EQ(Marked(e), QStringLiteral("x\n[Mean:    1.5 +/-  0.2|"));
  }
  TFakeEdit e = Parse(QStringLiteral("ab|c"));
  // ^C without a selection must not empty the clipboard.
  e.Clipboard = QStringLiteral("kept");
  TEditorKeyState state;
  Type(e, QStringLiteral("^C"), false, state);
  EXPECT_EQ(e.Clipboard, QStringLiteral("kept"));
}

struct SwallowRow {
  std::string name;
  char16_t Key;
  bool Kept;
};

class Swallowed : public testing::TestWithParam<SwallowRow> {};

TEST_P(Swallowed, OnlyReturnBackspaceAndTypedCharactersReachTheControl) {
  const SwallowRow &r = GetParam();
  for (const bool wordStar : {false, true}) {
    TFakeEdit e = Parse(QStringLiteral("a|b"));
    TEditorKeyState state;
    QChar key(r.Key);
    ProcessEditorKeyCommand(e, key, wordStar, false, state);
    // A swallowed key comes back as the null QChar, whether or not it was a command in that mode:
    // Ctrl+V pastes in plain mode and does nothing in WordStar mode, yet neither passes it on.
    EXPECT_EQ(key, r.Kept ? QChar(r.Key) : QChar()) << wordStar;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Swallowed,
    testing::Values(SwallowRow{"Return", 13, true}, SwallowRow{"Backspace", 8, true},
                    SwallowRow{"Letter", u'x', true}, SwallowRow{"Blank", u' ', true},
                    SwallowRow{"Tab", 9, false}, SwallowRow{"CtrlC", 3, false},
                    SwallowRow{"CtrlV", 22, false}, SwallowRow{"CtrlX", 24, false},
                    SwallowRow{"Escape", 27, false}, SwallowRow{"LineFeed", 10, false}),
    RowName<SwallowRow>);

struct ScrollRow {
  std::string name;
  QString Keys;
  int FirstBefore, LineBefore, ColBefore;  // lines from 1, the view's first line from 0
  int FirstAfter, LineAfter, ColAfter;
};

class Scrolling : public testing::TestWithParam<ScrollRow> {};

TEST_P(Scrolling, ViewAndCaret) {
  const ScrollRow &r = GetParam();
  TFakeEdit e;
  for (int i = 0; i < 10; ++i) e.Text += (i ? QStringLiteral("\nline") : QStringLiteral("line"));
  e.FirstLine = r.FirstBefore;
  e.CaretPos = e.AnchorPos = LineColToPos(e.Text, r.LineBefore, r.ColBefore);
  TEditorKeyState state;
  Type(e, r.Keys, true, state);
  int line, col;
  PosToLineCol(e.Text, e.CaretPos, line, col);
  EXPECT_EQ(e.FirstLine, r.FirstAfter);
  EXPECT_EQ(line, r.LineAfter);
  EXPECT_EQ(col, r.ColAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, Scrolling,
                         testing::Values(ScrollRow{"PageDown", "^C", 0, 2, 3, 3, 4, 1},
                                         ScrollRow{"PageUp", "^R", 6, 8, 2, 3, 4, 1},
                                         ScrollRow{"EndOfText", "^Q^C", 0, 1, 1, 7, 10, 5},
                                         ScrollRow{"StartOfText", "^Q^R", 7, 9, 2, 0, 1, 1},
                                         ScrollRow{"LineDownCaretStays", "^Z", 2, 4, 2, 3, 4, 2},
                                         ScrollRow{"LineDownCaretFollows", "^Z", 2, 3, 2, 3, 4, 2},
                                         ScrollRow{"LineUpCaretStays", "^W", 3, 5, 2, 2, 5, 2},
                                         ScrollRow{"LineUpCaretFollows", "^W", 3, 6, 2, 2, 5, 2},
                                         ScrollRow{"LineUpAtTheTop", "^W", 0, 2, 2, 0, 2, 2}),
                         RowName<ScrollRow>);

TEST(CaretPositions, LineAndColumnBothWays) {
  const QString text = QStringLiteral("ab\ncd");
  // Line, column, expected position. Too large a column stops before the line break (1, 5 gives
  // 2), too large a line gives the end of the text, and 0, 0 the start.
  const std::tuple<int, int, int> toPos[] = {{1, 1, 0}, {2, 1, 3}, {1, 5, 2}, {2, 9, 5},
                                             {3, 1, 5}, {0, 0, 0}, {2, 2, 4}};
  for (const auto &[line, col, pos] : toPos)
    EXPECT_EQ(LineColToPos(text, line, col), pos) << line << "," << col;
  const std::tuple<int, int, int> toLineCol[] = {{0, 1, 1}, {2, 1, 3},  {3, 2, 1},
                                                 {5, 2, 3}, {99, 2, 3}, {-4, 1, 1}};
  for (const auto &[pos, line, col] : toLineCol) {
    int l = 0, c = 0;
    PosToLineCol(text, pos, l, c);
    EXPECT_EQ(std::make_pair(l, c), std::make_pair(line, col)) << pos;
  }
}

TEST(SpacesToTabs, ReportLinesBecomeTabSeparated) {
  // Two or more blanks become one tab, and so does a single blank after a colon. A "+/-" gets a
  // tab before it and loses the blanks after it; other single blanks stay.
  const std::pair<QString, QString> cases[] = {
      {"Mean:    1.5 +/-  0.2", "Mean:\t1.5\t+/-0.2"},
      {"single blanks only, no sign", "single blanks only, no sign"},
      {"n: 12", "n:\t12"},
      {"a  b     c", "a\tb\tc"},
      {"1.5 +/- 0.2", "1.5\t+/-0.2"},
      {"", ""}};
  for (const auto &[in, out] : cases) EXPECT_EQ(SpacesToTabs(in), out) << in.toStdString();
}

TEST(CharacterClasses, WordAndIdentifierCharacters) {
  for (const QChar c : QStringLiteral("azAZ09äöüÄÖÜß")) {
    EXPECT_TRUE(IsWordChar(c));
    EXPECT_TRUE(IsIdentChar(c));
  }
  // The two classes differ here in two characters: a line break belongs to words but not to
  // identifiers, an underscore the other way round.
  EXPECT_TRUE(IsWordChar(u'\n'));
  EXPECT_FALSE(IsIdentChar(u'\n'));
  EXPECT_TRUE(IsIdentChar(u'_'));
  EXPECT_FALSE(IsWordChar(u'_'));
  // Of the letters beyond ASCII tried here, the umlauts and ß count and é does not.
  for (const QChar c : QStringLiteral(" \r\t-é")) {
    EXPECT_FALSE(IsWordChar(c));
    EXPECT_FALSE(IsIdentChar(c));
  }
}

}  // namespace
