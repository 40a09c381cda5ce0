// The key strokes of the code editors: the editor's default map, which adds only context help,
// completion and the parameter hint, and the classic map, which replaces every stroke by its
// table and knows the two-key strokes Ctrl+Q x and Ctrl+K x. Widget-free; the editor widget
// runs the commands.
#pragma once

#include <QString>
#include <Qt>

enum TEditorCommand : int {
  ecNone,
  ecLeft,
  ecRight,
  ecUp,
  ecDown,
  ecWordLeft,
  ecWordRight,
  ecPageUp,
  ecPageDown,
  ecPageTop,
  ecPageBottom,
  ecEditorTop,
  ecEditorBottom,
  ecLineStart,
  ecLineEnd,
  ecScrollUp,
  ecScrollDown,
  ecTab,
  ecDeleteLastChar,
  ecDeleteChar,
  ecDeleteWord,
  ecDeleteLastWord,
  ecDeleteLine,
  ecLineBreak,
  ecInsertLine,
  ecSelectAll,
  ecUndo,
  ecToggleMode,
  ecCopy,
  ecCut,
  ecPaste,
  ecBlockIndent,
  ecBlockUnindent,
  ecGotoMarker0,
  ecGotoMarker9 = ecGotoMarker0 + 9,
  ecSetMarker0,
  ecSetMarker9 = ecSetMarker0 + 9,
  ecContextHelp,
  ecCompletion,
  ecParamHint,
  ecSearchWord = 1001,   // the selection or the word at the caret into the search field
  ecReplaceWord = 1002,  // the same
  ecSearchAgain = 1003,  // the Find button
};

// What a key press becomes.
enum TKeyAction {
  kaPass,     // the editor handles the key itself (typing, or any key of the default map)
  kaPending,  // the first key of a two-key stroke: nothing happens yet
  kaCommand,  // run Command
  kaSwallow,  // the key has no binding: nothing happens
};

struct TKeyResult {
  TKeyAction Action = kaPass;
  TEditorCommand Command = ecNone;
};

// "KeyMapping" values: "0" the default map, "1" the classic map; every other value keeps the
// map in use.
enum TKeyMapKind { kmDefault, kmClassic };
bool ParseKeyMapping(const QString &Value, TKeyMapKind &Kind);
// Shift, Ctrl, Alt, Meta and AltGr pressed alone.
bool IsModifierKey(int Key);

class TEditorKeyMap {
 public:
  TKeyMapKind Kind = kmDefault;

  // Key is a Qt::Key, Modifiers those held (the keypad flag is ignored); Text the text the
  // press would type.
  TKeyResult Press(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text);
  // Whether the map gives the stroke a meaning in the editor (typing, a command, the first or
  // second key of a two-key stroke); strokes it leaves free may serve the window's shortcuts.
  bool Takes(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text) const;
  // Forgets a pending first key (window activation).
  void Reset() { FPrefix = 0; }
  bool Pending() const { return FPrefix != 0; }

 private:
  TKeyResult Lookup(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text) const;
  int FPrefix = 0;  // Qt::Key_Q or Qt::Key_K while the second key is awaited
};
