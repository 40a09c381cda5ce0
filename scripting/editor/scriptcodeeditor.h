// The code editor of one script tab: QScintilla with the program's key maps, bookmarks as
// markers and the settings of the script editors. The VrloPascal and Python editors share it;
// each gives it its lexer.
#pragma once

#include "scripting/editor/editorkeymap.h"
#include "scripting/editor/scripteditorsettings.h"

#include <Qsci/qsciscintilla.h>

#include <functional>

class TScriptCodeEditor : public QsciScintilla {
  Q_OBJECT

 public:
  // Keys is the key map shared by all editors of a window (not owned); Lexer becomes owned.
  TScriptCodeEditor(TEditorKeyMap &Keys, QsciLexer *Lexer, QWidget *parent = nullptr);

  // Runs an editor command; commands of the window (help, search, completion) go to
  // OnWindowCommand.
  void RunCommand(TEditorCommand Command);
  std::function<void(TEditorCommand)> OnWindowCommand;
  // Keys left to the window's shortcuts even where the classic key map binds them (the
  // debugger's F4).
  std::function<bool(const QKeyEvent &)> IsWindowShortcut;

  // Font, colours, right edge and key map from the settings; missing values change nothing.
  // The comment and keyword styles are the lexer's StyleComment and StyleKeyword.
  void ApplySettings(const TScriptEditorSettings &S, const QList<int> &CommentStyles,
                     const QList<int> &KeywordStyles);
  // Read-only with the silver background, or editable with Background.
  void SetReadOnlyLook(bool ReadOnly, const QColor &Background);

  // The selection, else the word at the caret.
  QString SelectionOrWord() const;
  // Line (from 1) and column (from 1) of the caret.
  int CaretLine() const;
  int CaretColumn() const;
  // Top line TopLine and caret at Line, Col (all from 1).
  void GotoPosition(int TopLine, int Line, int Col);

 protected:
  void keyPressEvent(QKeyEvent *e) override;
  // A click closes the parameter hint.
  void mousePressEvent(QMouseEvent *e) override;
  bool event(QEvent *e) override;

 private:
  void InsertLineBreakAfterCaret();
  void IndentBlock(bool In);
  TEditorKeyMap &FKeys;
};
