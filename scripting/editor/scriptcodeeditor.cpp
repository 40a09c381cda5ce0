// Key handling, commands and settings of the code editor.
#include "scripting/editor/scriptcodeeditor.h"

#include "foundation/colors.h"

#include <Qsci/qscilexer.h>

#include <QKeyEvent>

namespace {

// Bookmarks 0..9 use markers 10..19 (the debugger keeps the lower ones).
constexpr int BookmarkMarker = 10;

struct TSciCommand {
  TEditorCommand Command;
  int Message;
};

// RunCommand searches this table first and sends the message without parameters, so only commands
// that Scintilla can carry out with no argument belong here. A command listed here never reaches
// the branches further down in RunCommand.
constexpr TSciCommand SciCommands[] = {
    {ecLeft, QsciScintillaBase::SCI_CHARLEFT},
    {ecRight, QsciScintillaBase::SCI_CHARRIGHT},
    {ecUp, QsciScintillaBase::SCI_LINEUP},
    {ecDown, QsciScintillaBase::SCI_LINEDOWN},
    {ecWordLeft, QsciScintillaBase::SCI_WORDLEFT},
    {ecWordRight, QsciScintillaBase::SCI_WORDRIGHT},
    {ecPageUp, QsciScintillaBase::SCI_PAGEUP},
    {ecPageDown, QsciScintillaBase::SCI_PAGEDOWN},
    {ecPageTop, QsciScintillaBase::SCI_STUTTEREDPAGEUP},
    {ecPageBottom, QsciScintillaBase::SCI_STUTTEREDPAGEDOWN},
    {ecEditorTop, QsciScintillaBase::SCI_DOCUMENTSTART},
    {ecEditorBottom, QsciScintillaBase::SCI_DOCUMENTEND},
    {ecLineStart, QsciScintillaBase::SCI_HOME},
    {ecLineEnd, QsciScintillaBase::SCI_LINEEND},
    {ecScrollUp, QsciScintillaBase::SCI_LINESCROLLUP},
    {ecScrollDown, QsciScintillaBase::SCI_LINESCROLLDOWN},
    {ecTab, QsciScintillaBase::SCI_TAB},
    {ecDeleteLastChar, QsciScintillaBase::SCI_DELETEBACK},
    {ecDeleteChar, QsciScintillaBase::SCI_CLEAR},
    {ecDeleteWord, QsciScintillaBase::SCI_DELWORDRIGHT},
    {ecDeleteLastWord, QsciScintillaBase::SCI_DELWORDLEFT},
    {ecDeleteLine, QsciScintillaBase::SCI_LINEDELETE},
    {ecLineBreak, QsciScintillaBase::SCI_NEWLINE},
    {ecSelectAll, QsciScintillaBase::SCI_SELECTALL},
    {ecUndo, QsciScintillaBase::SCI_UNDO},
    {ecToggleMode, QsciScintillaBase::SCI_EDITTOGGLEOVERTYPE},
    {ecCopy, QsciScintillaBase::SCI_COPY},
    {ecCut, QsciScintillaBase::SCI_CUT},
    {ecPaste, QsciScintillaBase::SCI_PASTE},
};

}  // namespace

// Keys is held by reference and must outlive the editor; Lexer is used at once and must not be
// null.
TScriptCodeEditor::TScriptCodeEditor(TEditorKeyMap &Keys, QsciLexer *Lexer, QWidget *parent)
    : QsciScintilla(parent), FKeys(Keys) {
  // setLexer does not take ownership, so the parent is what frees the lexer together with the
  // editor. Each editor therefore needs a lexer of its own.
  Lexer->setParent(this);
  setLexer(Lexer);
  setUtf8(true);
  setEolMode(EolWindows);
  setMarginType(0, NumberMargin);
  // The width is measured from the text: room for five digits.
  setMarginWidth(0, QStringLiteral("00000"));
  setMarginLineNumbers(0, true);
  setEdgeMode(EdgeLine);
  setEdgeColumn(80);
  setAutoIndent(true);
  setBraceMatching(SloppyBraceMatch);
  for (int n = 0; n <= 9; ++n) markerDefine(QsciScintilla::Bookmark, BookmarkMarker + n);
}

// Tries the table, then the commands that need the caret or the selection, and hands the rest to
// OnWindowCommand. Without that callback an unknown command does nothing.
void TScriptCodeEditor::RunCommand(TEditorCommand Command) {
  for (const TSciCommand &c : SciCommands) {
    if (c.Command == Command) {
      SendScintilla(c.Message);
      return;
    }
  }
  int line = 0, col = 0;
  getCursorPosition(&line, &col);
  // The range test and the subtraction rely on the ten enumerators being consecutive: ecSetMarker0
  // + 3 gives marker 13.
  if (Command >= ecSetMarker0 && Command <= ecSetMarker9) {
    const int marker = BookmarkMarker + Command - ecSetMarker0;
    // Removing the marker everywhere first keeps a bookmark on one line at most, so setting it
    // again moves it.
    markerDeleteAll(marker);
    markerAdd(line, marker);
  } else if (Command >= ecGotoMarker0 && Command <= ecGotoMarker9) {
    const int found = markerFindNext(0, 1u << (BookmarkMarker + Command - ecGotoMarker0));
    if (found >= 0) setCursorPosition(found, 0);
  } else if (Command == ecInsertLine) {
    InsertLineBreakAfterCaret();
  } else if (Command == ecBlockIndent || Command == ecBlockUnindent) {
    IndentBlock(Command == ecBlockIndent);
  } else if (OnWindowCommand) {
    OnWindowCommand(Command);
  }
}

void TScriptCodeEditor::InsertLineBreakAfterCaret() {
  if (isReadOnly()) return;
  int line = 0, col = 0;
  getCursorPosition(&line, &col);
  // The break matches the Windows line ends chosen in the constructor.
  insertAt(QStringLiteral("\r\n"), line, col);
  // The caret stays in front of the new break, and only the text after it goes to the next line.
  setCursorPosition(line, col);
}

void TScriptCodeEditor::IndentBlock(bool In) {
  if (isReadOnly()) return;
  int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
  getSelection(&l1, &c1, &l2, &c2);
  // Without a selection getSelection gives -1 for its positions; the block is then the caret's
  // line alone. The comma keeps both assignments under the condition.
  if (l1 < 0) getCursorPosition(&l1, &c1), l2 = l1;
  // Grouped, so that one undo takes back the whole block instead of a single line.
  beginUndoAction();
  for (int l = l1; l <= l2; ++l) In ? indent(l) : unindent(l);
  endUndoAction();
}

// The key map sees each key press before QScintilla does. Only kaPass lets the base class type or
// handle the key; a stroke that is pending or swallowed ends here, so that no part of a key
// sequence gets into the text.
void TScriptCodeEditor::keyPressEvent(QKeyEvent *e) {
  const TKeyResult r = FKeys.Press(e->key(), e->modifiers(), e->text());
  switch (r.Action) {
    case kaPass:
      QsciScintilla::keyPressEvent(e);
      return;
    case kaCommand:
      RunCommand(r.Command);
      break;
    case kaPending:
    case kaSwallow:
      break;
  }
  e->accept();
}

void TScriptCodeEditor::mousePressEvent(QMouseEvent *e) {
  SendScintilla(SCI_CALLTIPCANCEL);
  QsciScintilla::mousePressEvent(e);
}

bool TScriptCodeEditor::event(QEvent *e) {
  // Strokes of the key map take precedence over the window's shortcuts; those the classic map
  // leaves free (Ctrl+O, F9) reach them.
  if (e->type() == QEvent::ShortcutOverride) {
    auto *k = static_cast<QKeyEvent *>(e);
    // Asked before anything else, so these keys stay with the window even in the middle of a key
    // sequence.
    if (IsWindowShortcut && IsWindowShortcut(*k)) return QsciScintilla::event(e);
    const bool classic =
        FKeys.Kind == kmClassic && FKeys.Takes(k->key(), k->modifiers(), k->text());
    // Accepting a ShortcutOverride makes Qt deliver the stroke as a normal key press, which brings
    // it to keyPressEvent. While a sequence is pending, its next key must come here whatever it
    // is. F1, Ctrl+J and Ctrl+M are claimed under each key map, the last two only with Ctrl as the
    // sole modifier.
    if (classic || FKeys.Pending() || k->key() == Qt::Key_F1 ||
        (k->modifiers() == Qt::ControlModifier &&
         (k->key() == Qt::Key_J || k->key() == Qt::Key_M))) {
      e->accept();
      return true;
    }
  }
  return QsciScintilla::event(e);
}

void TScriptCodeEditor::ApplySettings(const TScriptEditorSettings &S,
                                      const QList<int> &CommentStyles,
                                      const QList<int> &KeywordStyles) {
  QsciLexer *lex = lexer();
  // Starts from the lexer's default font, so a setting that gives only the name keeps the size,
  // and the other way round.
  if (S.FontName || S.FontSize) {
    QFont f = lex->defaultFont();
    if (S.FontName) f.setFamily(*S.FontName);
    // A size of zero or less is ignored, since QFont accepts only positive point sizes.
    if (S.FontSize && *S.FontSize > 0) f.setPointSize(*S.FontSize);
    lex->setDefaultFont(f);
    // Style -1 stands for all styles, so fonts set for single styles are replaced as well.
    lex->setFont(f, -1);
    setMarginsFont(f);
  }
  if (S.ColorText) {
    lex->setDefaultColor(TColorToQColor(*S.ColorText));
    // Only style 0 gets the text colour; with -1 the colours of all other styles would be lost.
    lex->setColor(TColorToQColor(*S.ColorText), 0);
  }
  for (int style : CommentStyles)
    if (S.ColorComment) lex->setColor(TColorToQColor(*S.ColorComment), style);
  for (int style : KeywordStyles)
    if (S.ColorReserved) lex->setColor(TColorToQColor(*S.ColorReserved), style);
  // A read-only editor keeps the paper that SetReadOnlyLook gave it, so the result depends on
  // which of the two methods runs first.
  if (S.Background && !isReadOnly()) {
    lex->setDefaultPaper(TColorToQColor(*S.Background));
    lex->setPaper(TColorToQColor(*S.Background), -1);
  }
  if (S.SelectionBG) setSelectionBackgroundColor(TColorToQColor(*S.SelectionBG));
  if (S.RightEdge) setEdgeColumn(*S.RightEdge);
  // The key map is shared, so this switches every editor that refers to the same one.
  if (S.KeyMapping) FKeys.Kind = *S.KeyMapping;
}

void TScriptCodeEditor::SetReadOnlyLook(bool ReadOnly, const QColor &Background) {
  setReadOnly(ReadOnly);
  const QColor paper = ReadOnly ? QColor(0xC0, 0xC0, 0xC0) : Background;
  lexer()->setDefaultPaper(paper);
  lexer()->setPaper(paper, -1);
}

QString TScriptCodeEditor::SelectionOrWord() const {
  if (hasSelectedText()) return selectedText();
  int line = 0, col = 0;
  getCursorPosition(&line, &col);
  return wordAtLineIndex(line, col);
}

// QScintilla counts lines and columns from 0, the callers from 1; GotoPosition converts back.
int TScriptCodeEditor::CaretLine() const {
  int line = 0, col = 0;
  getCursorPosition(&line, &col);
  return line + 1;
}

int TScriptCodeEditor::CaretColumn() const {
  int line = 0, col = 0;
  getCursorPosition(&line, &col);
  return col + 1;
}

void TScriptCodeEditor::GotoPosition(int TopLine, int Line, int Col) {
  // Scrolls before the caret is placed: setting the caret brings it into view, so it moves the
  // view again only if Line lies outside it. Values below 1 count as 1.
  setFirstVisibleLine(std::max(TopLine, 1) - 1);
  setCursorPosition(std::max(Line, 1) - 1, std::max(Col, 1) - 1);
  setFocus();
}
