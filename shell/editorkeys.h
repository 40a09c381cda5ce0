// The key commands every multi-line text box of the program shares: copy and paste through the
// program's own code in plain mode, the classic control-key commands in WordStar mode, the
// conversion of blank-aligned report text into tab-separated text, and caret position helpers.
// Positions are those of Qt's text controls: 0..length, a line break is the one character '\n'.
#pragma once

#include <QChar>
#include <QString>

// Word characters: a-z, A-Z, 0-9, the German letters and the line break; identifier characters:
// a-z, A-Z, 0-9, the German letters and "_".
bool IsWordChar(QChar c);
bool IsIdentChar(QChar c);

// The position of column Col (from 1) of line Line (from 1): never past the end of that line;
// a line beyond the last gives the end of the text. Values below 1 count as 1.
int LineColToPos(const QString &Text, int Line, int Col);
// Line (from 1, counted by line breaks) and column (from 1) of position Pos, which is limited to
// 0..length.
void PosToLineCol(const QString &Text, int Pos, int &Line, int &Col);

// Report text made tab-separated: runs of two or more blanks become a tab, ": " and the blanks
// after it ":" and a tab, " +/-" and the blanks after it a tab and "+/-".
QString SpacesToTabs(const QString &Text);

enum TEditorScroll : int { esLineUp, esLineDown, esPageUp, esPageDown, esTop, esBottom };

// The edit control as the key commands see it.
class TEditorControl {
 public:
  virtual ~TEditorControl() = default;
  virtual int Length() const = 0;
  // The character at Pos (0..Length() - 1); a line break reads '\n'.
  virtual QChar At(int Pos) const = 0;
  // The text of Count characters from Pos, line breaks as '\n'.
  virtual QString Slice(int Pos, int Count) const = 0;
  // The caret and the other end of the selection (the same position without a selection).
  virtual int Caret() const = 0;
  virtual int Anchor() const = 0;
  virtual void Select(int Anchor, int Caret) = 0;
  // Count characters at Pos replaced by Text, whose line breaks are '\n'.
  virtual void Replace(int Pos, int Count, const QString &Text) = 0;
  virtual bool ReadOnly() const = 0;
  virtual QString ClipboardText() const = 0;
  virtual void SetClipboardText(const QString &Text) = 0;
  virtual void Scroll(TEditorScroll How) = 0;
  // The start positions of the first and of the last line shown whole.
  virtual int FirstVisibleLineStart() const = 0;
  virtual int LastVisibleLineStart() const = 0;
  virtual void ScrollCaretIntoView() = 0;
};

// The WordStar prefixes (Ctrl+Q, Ctrl+K pending) and the block begin (Ctrl+K Ctrl+B), shared by
// all edit controls.
struct TEditorKeyState {
  bool QPending = false;
  bool KPending = false;
  int BlockBegin = 0;
};
inline TEditorKeyState EditorKeyState;

// Runs the command of the key character Key on Control and scrolls the caret into view. Key
// becomes 0 for every character below 32 but carriage return (13) and backspace (8): the control
// must not act on it.
// Plain mode: Ctrl+C copies the selection (through SpacesToTabs with UseTabs), Ctrl+V inserts
// the clipboard text before the selection, Ctrl+A selects the whole text, every other control
// character does nothing.
// WordStar mode: Ctrl+A word left, Ctrl+F word right, Ctrl+S / Ctrl+D character left / right
// (after Ctrl+Q: start / end of line), Ctrl+E / Ctrl+X line up / down, Ctrl+R / Ctrl+C page up /
// down (after Ctrl+Q: start / end of text), Ctrl+W / Ctrl+Z scroll a line up / down keeping the
// caret in view, Ctrl+G delete character, Ctrl+T delete word, Ctrl+Y delete line, Ctrl+N insert
// a line break after the caret, Ctrl+K Ctrl+B block begin, Ctrl+K Ctrl+K select the block. Ctrl+Q
// keeps Q pending, Ctrl+K keeps K pending, every other key clears both. A read-only control
// moves, scrolls and copies but its text is not changed.
void ProcessEditorKeyCommand(TEditorControl &Control, QChar &Key, bool WordStar, bool UseTabs,
                             TEditorKeyState &State = EditorKeyState);
