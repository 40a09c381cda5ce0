// Editor key commands in plain and WordStar mode, and the caret position helpers.
#include "shell/editorkeys.h"

#include "foundation/stringutils.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Turns control characters into caret moves, scrolling and text changes on an abstract edit
// control. ProcessEditorKeyCommand is the entry: it takes the pending prefixes out of the shared
// state, sets them anew for the next key and passes the key to the plain or the WordStar commands.
// These work out a target position with the line and word helpers and act through TEditorControl
// alone. The values are the characters that Ctrl with a letter produces, counted from A = 1.
enum : char16_t {
  CtrlA = 1,
  CtrlB = 2,
  CtrlC = 3,
  CtrlD = 4,
  CtrlE = 5,
  CtrlF = 6,
  CtrlG = 7,
  Backspace = 8,
  CtrlK = 11,
  CarriageReturn = 13,
  CtrlN = 14,
  CtrlQ = 17,
  CtrlR = 18,
  CtrlS = 19,
  CtrlT = 20,
  CtrlV = 22,
  CtrlW = 23,
  CtrlX = 24,
  CtrlY = 25,
  CtrlZ = 26
};

// The position just after the previous line break, or 0: in "ab\ncd" position 4 gives 3. LineEnd
// gives the position of the break itself, so the caret stays on its line.
int LineStart(const TEditorControl &c, int pos) {
  while (pos > 0 && c.At(pos - 1) != u'\n') --pos;
  return pos;
}

int LineEnd(const TEditorControl &c, int pos) {
  const int len = c.Length();
  while (pos < len && c.At(pos) != u'\n') ++pos;
  return pos;
}

void MoveCaret(TEditorControl &c, int pos) {
  c.Select(pos, pos);
}

// Moves the caret to pos even when count is 0, which also ends a selection.
void Delete(TEditorControl &c, int pos, int count) {
  if (count > 0) c.Replace(pos, count, QString());
  MoveCaret(c, pos);
}

// A line break inside a word-left run ends it: the break stands for carriage return (no word
// character) and line feed (a word character).
int WordLeft(const TEditorControl &c, int p) {
  while (p > 0 && !IsWordChar(c.At(p - 1))) --p;
  while (p > 0 && IsWordChar(c.At(p - 1))) {
    // The break is stepped over before the loop ends: in "ab\ncd" the way from 5 leads to 2, the
    // end of the first line.
    if (c.At(--p) == u'\n') break;
  }
  return p;
}

int WordRight(const TEditorControl &c, int p) {
  const int len = c.Length();
  // The first character is passed whatever it is, so the caret moves on even from a line break.
  // The following loops pass the rest of the identifier and then the gap; a line break is a word
  // character and stops the second one. In "ab cd" 0 leads to 3.
  if (p < len) ++p;
  while (p < len && IsIdentChar(c.At(p))) ++p;
  while (p < len && !IsWordChar(c.At(p))) ++p;
  return p;
}

// The end of what Ctrl+T deletes from p: a run of blanks, an identifier with the blanks after
// it, a line break alone, or one other character with the blanks after it.
int WordDeleteEnd(const TEditorControl &c, int p) {
  // The character at p is read at once, so p must lie before the end of the text; the Ctrl+T
  // command checks this.
  const int len = c.Length();
  if (c.At(p) == u'\n') return p + 1;
  if (IsIdentChar(c.At(p))) {
    while (p < len && IsIdentChar(c.At(p))) ++p;
  } else if (c.At(p) != u' ') {
    ++p;
  }
  while (p < len && c.At(p) == u' ') ++p;
  return p;
}

void LineUp(TEditorControl &c) {
  const int caret = c.Caret(), start = LineStart(c, caret);
  if (start == 0) return MoveCaret(c, 0);
  const int above = LineStart(c, start - 1);
  // Keeps the column unless the line above is shorter; start - 1 is the break that ends that line.
  // In "ab\ncdef" the caret at 6 (column 4) goes to 2. The wanted column is not remembered for the
  // next move.
  MoveCaret(c, std::min(above + caret - start, start - 1));
}

void LineDown(TEditorControl &c) {
  const int caret = c.Caret(), end = LineEnd(c, caret);
  if (end == c.Length()) return MoveCaret(c, end);
  const int below = end + 1;
  MoveCaret(c, std::min(below + caret - LineStart(c, caret), LineEnd(c, below)));
}

QString WithLineFeeds(QString text) {
  // Pairs go first; otherwise each "\r\n" would turn into two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

void PlainCommand(TEditorControl &c, char16_t key, bool UseTabs) {
  const int from = std::min(c.Anchor(), c.Caret());
  const int count = std::abs(c.Anchor() - c.Caret());
  if (key == CtrlC && count > 0) {
    const QString text = c.Slice(from, count);
    c.SetClipboardText(UseTabs ? SpacesToTabs(text) : text);
  } else if (key == CtrlV && !c.ReadOnly()) {
    const QString text = WithLineFeeds(c.ClipboardText());
    // Count 0 replaces nothing, so selected text stays and ends up behind the inserted text.
    c.Replace(from, 0, text);
    MoveCaret(c, from + int(text.size()));
  } else if (key == CtrlA) {
    c.Select(0, c.Length());
  }
}

// q and k tell whether the key before this one was Ctrl+Q or Ctrl+K. Commands that change text
// check editable themselves. Ctrl+V has no case here and does nothing in this mode.
void WordStarCommand(TEditorControl &c, char16_t key, bool q, bool k, TEditorKeyState &State) {
  const int caret = c.Caret(), len = c.Length();
  const bool editable = !c.ReadOnly();
  switch (key) {
    case CtrlA:
      return MoveCaret(c, WordLeft(c, caret));
    case CtrlB:
      if (!k) return;
      State.BlockBegin = caret;
      return MoveCaret(c, caret);
    case CtrlC:
      if (q) {
        MoveCaret(c, len);
        return c.Scroll(esBottom);
      }
      c.Scroll(esPageDown);
      // The first visible line is asked for after scrolling, so the caret lands on the new page.
      return MoveCaret(c, c.FirstVisibleLineStart());
    case CtrlD:
      return MoveCaret(c, q ? LineEnd(c, caret) : std::min(caret + 1, len));
    case CtrlE:
      return LineUp(c);
    case CtrlF:
      return MoveCaret(c, WordRight(c, caret));
    case CtrlG:
      if (editable && caret < len) Delete(c, caret, 1);
      return;
    case CtrlK:
      // The state is shared by all controls, so the block begin may come from a longer text and is
      // limited to this one's length.
      if (k) c.Select(std::min(State.BlockBegin, len), caret);
      return;
    case CtrlN:
      if (!editable) return;
      c.Replace(caret, 0, QStringLiteral("\n"));
      return MoveCaret(c, caret);
    case CtrlR:
      if (q) {
        MoveCaret(c, 0);
        return c.Scroll(esTop);
      }
      c.Scroll(esPageUp);
      return MoveCaret(c, c.FirstVisibleLineStart());
    case CtrlS:
      return MoveCaret(c, q ? LineStart(c, caret) : std::max(caret - 1, 0));
    case CtrlT:
      if (editable && caret < len) Delete(c, caret, WordDeleteEnd(c, caret) - caret);
      return;
    case CtrlW:
      c.Scroll(esLineUp);
      // Scrolling up can push the caret's line out at the bottom; the caret then follows by one
      // line. Ctrl+Z does the same at the top.
      if (LineStart(c, caret) > c.LastVisibleLineStart()) LineUp(c);
      return;
    case CtrlX:
      return LineDown(c);
    case CtrlY:
      if (editable) {
        const int start = LineStart(c, caret), end = LineEnd(c, caret);
        // The line break goes with the line: in "ab\ncd" the caret at 1 deletes 3 characters and
        // leaves "cd". The last line has no break of its own, so the limit is the text length and
        // the break before it stays.
        Delete(c, start, std::min(end + 1, len) - start);
      }
      return;
    case CtrlZ:
      c.Scroll(esLineDown);
      if (LineStart(c, caret) < c.FirstVisibleLineStart()) LineDown(c);
      return;
    default:
      return;
  }
}

}  // namespace

// The two classes differ in the line break and "_", so WordLeft stops at an underscore while
// WordRight passes it.
bool IsWordChar(QChar c) {
  return IsAlphaNumChar(c) || IsUmlautChar(c) || c == u'\n';
}

bool IsIdentChar(QChar c) {
  return IsAlphaNumChar(c) || IsUmlautChar(c) || c == u'_';
}

int LineColToPos(const QString &Text, int Line, int Col) {
  qsizetype start = 0;
  for (int l = 1; l < Line; ++l) {
    const qsizetype lf = Text.indexOf(u'\n', start);
    if (lf < 0) return int(Text.size());
    start = lf + 1;
  }
  qsizetype end = Text.indexOf(u'\n', start);
  if (end < 0) end = Text.size();
  return int(std::min(start + std::max(Col, 1) - 1, end));
}

void PosToLineCol(const QString &Text, int Pos, int &Line, int &Col) {
  Pos = std::clamp(Pos, 0, int(Text.size()));
  const QStringView before = QStringView(Text).left(Pos);
  Line = 1 + int(before.count(u'\n'));
  Col = Pos - int(before.lastIndexOf(u'\n') + 1) + 1;
}

QString SpacesToTabs(const QString &Text) {
  static const QRegularExpression blankRuns(QStringLiteral(" {2,}"));
  static const QRegularExpression colonBlanks(QStringLiteral(": +"));
  // After the first pass the blanks behind the sign may be a tab.
  static const QRegularExpression plusMinus(QStringLiteral(" \\+/-[ \\t]*"));
  QString s = Text;
  // For example "x: 5 +/- 2" becomes "x:", tab, "5", tab, "+/-2".
  s.replace(blankRuns, QStringLiteral("\t"));
  s.replace(colonBlanks, QStringLiteral(":\t"));
  s.replace(plusMinus, QStringLiteral("\t+/-"));
  return s;
}

void ProcessEditorKeyCommand(TEditorControl &Control, QChar &Key, bool WordStar, bool UseTabs,
                             TEditorKeyState &State) {
  const char16_t key = Key.unicode();
  // The flags are read before they are set anew, so a prefix acts on just the next key: Ctrl+Q
  // then Ctrl+S goes to the line start, another Ctrl+S moves one character. Plain mode clears
  // both.
  const bool q = State.QPending, k = State.KPending;
  State.QPending = WordStar && key == CtrlQ;
  State.KPending = WordStar && key == CtrlK;
  if (WordStar)
    WordStarCommand(Control, key, q, k, State);
  else
    PlainCommand(Control, key, UseTabs);
  Control.ScrollCaretIntoView();
  if (key < 32 && key != CarriageReturn && key != Backspace) Key = QChar();
}
