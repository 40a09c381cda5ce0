// The two key maps of the code editors.
#include "scripting/editor/editorkeymap.h"

#include <vector>

namespace {

constexpr int Ctrl = Qt::ControlModifier;
constexpr int Shift = Qt::ShiftModifier;
constexpr int Alt = Qt::AltModifier;

// One row of the classic table. Lookup compares all three of Prefix, Mods and Key exactly, so the
// second key of a two-key stroke needs Ctrl held as well.
struct TStroke {
  int Prefix;  // 0, Qt::Key_Q or Qt::Key_K (with Ctrl)
  int Mods;
  int Key;
  TEditorCommand Command;
};

std::vector<TStroke> ClassicStrokes() {
  std::vector<TStroke> s = {
      {0, Ctrl, Qt::Key_S, ecLeft},
      {0, 0, Qt::Key_Left, ecLeft},
      {0, Ctrl, Qt::Key_D, ecRight},
      {0, 0, Qt::Key_Right, ecRight},
      {0, Ctrl, Qt::Key_E, ecUp},
      {0, 0, Qt::Key_Up, ecUp},
      {0, Ctrl, Qt::Key_X, ecDown},
      {0, 0, Qt::Key_Down, ecDown},
      {0, Ctrl, Qt::Key_A, ecWordLeft},
      {0, Ctrl, Qt::Key_F, ecWordRight},
      {0, Ctrl, Qt::Key_R, ecPageUp},
      {0, 0, Qt::Key_PageUp, ecPageUp},
      {0, Ctrl, Qt::Key_C, ecPageDown},
      {0, 0, Qt::Key_PageDown, ecPageDown},
      {0, Ctrl, Qt::Key_PageUp, ecPageTop},
      {Qt::Key_Q, Ctrl, Qt::Key_E, ecPageTop},
      {0, Ctrl, Qt::Key_PageDown, ecPageBottom},
      {Qt::Key_Q, Ctrl, Qt::Key_X, ecPageBottom},
      {Qt::Key_Q, Ctrl, Qt::Key_R, ecEditorTop},
      {Qt::Key_Q, Ctrl, Qt::Key_C, ecEditorBottom},
      {Qt::Key_Q, Ctrl, Qt::Key_S, ecLineStart},
      {Qt::Key_Q, Ctrl, Qt::Key_D, ecLineEnd},
      {0, Ctrl, Qt::Key_W, ecScrollUp},
      {0, Ctrl, Qt::Key_Up, ecScrollUp},
      {0, Ctrl, Qt::Key_Z, ecScrollDown},
      {0, Ctrl, Qt::Key_Down, ecScrollDown},
      {0, Ctrl, Qt::Key_I, ecTab},
      {0, 0, Qt::Key_Tab, ecTab},
      {0, Ctrl, Qt::Key_H, ecDeleteLastChar},
      {0, 0, Qt::Key_Backspace, ecDeleteLastChar},
      {0, Ctrl, Qt::Key_G, ecDeleteChar},
      {0, 0, Qt::Key_Delete, ecDeleteChar},
      {0, Ctrl, Qt::Key_T, ecDeleteWord},
      {0, Ctrl, Qt::Key_Backspace, ecDeleteLastWord},
      {0, Ctrl, Qt::Key_Y, ecDeleteLine},
      {0, 0, Qt::Key_Return, ecLineBreak},
      {0, Shift, Qt::Key_Return, ecLineBreak},
      {0, 0, Qt::Key_Enter, ecLineBreak},
      {0, Shift, Qt::Key_Enter, ecLineBreak},
      {0, Ctrl, Qt::Key_N, ecInsertLine},
      {0, Alt, Qt::Key_A, ecSelectAll},
      {0, Alt, Qt::Key_Backspace, ecUndo},
      {0, Ctrl, Qt::Key_V, ecToggleMode},
      {0, 0, Qt::Key_F4, ecCopy},
      {Qt::Key_K, Ctrl, Qt::Key_T, ecCut},
      {0, 0, Qt::Key_F5, ecCut},
      {Qt::Key_K, Ctrl, Qt::Key_C, ecPaste},
      {0, 0, Qt::Key_F6, ecPaste},
      {Qt::Key_K, Ctrl, Qt::Key_I, ecBlockIndent},
      {Qt::Key_K, Ctrl, Qt::Key_U, ecBlockUnindent},
      {Qt::Key_Q, Ctrl, Qt::Key_F, ecSearchWord},
      {Qt::Key_Q, Ctrl, Qt::Key_A, ecReplaceWord},
      {0, Ctrl, Qt::Key_L, ecSearchAgain},
  };
  // Digit keys and marker commands both run consecutively, so one offset serves both: for n = 3,
  // Ctrl+Q Ctrl+3 goes to marker 3 and Ctrl+K Ctrl+3 sets it.
  for (int n = 0; n <= 9; ++n) {
    s.push_back({Qt::Key_Q, Ctrl, Qt::Key_0 + n, TEditorCommand(ecGotoMarker0 + n)});
    s.push_back({Qt::Key_K, Ctrl, Qt::Key_0 + n, TEditorCommand(ecSetMarker0 + n)});
  }
  return s;
}

// The strokes of both maps (the completion components and the help command).
TEditorCommand CommonCommand(int Key, int Mods) {
  if (Mods == 0 && Key == Qt::Key_F1) return ecContextHelp;
  if (Mods == Ctrl && Key == Qt::Key_J) return ecCompletion;
  if (Mods == Ctrl && Key == Qt::Key_M) return ecParamHint;
  return ecNone;
}

}  // namespace

bool IsModifierKey(int Key) {
  return Key == Qt::Key_Control || Key == Qt::Key_Shift || Key == Qt::Key_Alt ||
         Key == Qt::Key_Meta || Key == Qt::Key_AltGr;
}

// Blanks around the value are ignored. Kind is written only when the result is true.
bool ParseKeyMapping(const QString &Value, TKeyMapKind &Kind) {
  const QString v = Value.trimmed();
  if (v == u'0')
    Kind = kmDefault;
  else if (v == u'1')
    Kind = kmClassic;
  else
    return false;
  return true;
}

TKeyResult TEditorKeyMap::Press(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text) {
  // Returning before FPrefix is touched lets the user release Ctrl and press it again between the
  // two keys of a stroke.
  if (IsModifierKey(Key)) return {kaPass, ecNone};
  const TKeyResult r = Lookup(Key, Modifiers, Text);
  // Lookup only reads FPrefix; the change happens here. A pending result stores its key, and any
  // other result, a swallowed key included, ends the wait.
  if (Kind == kmClassic) FPrefix = r.Action == kaPending ? Key : 0;
  return r;
}

// Asks the same Lookup as Press, with the prefix pending at the moment, but changes nothing. It
// can therefore be called before Press without using up a first key.
bool TEditorKeyMap::Takes(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text) const {
  return IsModifierKey(Key) || Lookup(Key, Modifiers, Text).Action != kaSwallow;
}

TKeyResult TEditorKeyMap::Lookup(int Key, Qt::KeyboardModifiers Modifiers,
                                 const QString &Text) const {
  // The mask drops the keypad flag, so Enter on the keypad still matches its row with Mods 0.
  const int mods = int(Modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
  // While a prefix is pending these commands have to wait: the second keys of the table are tried
  // first, and the check further down catches them afterwards.
  if (const TEditorCommand c = CommonCommand(Key, mods); c != ecNone && FPrefix == 0)
    return {kaCommand, c};
  if (Kind == kmDefault) return {kaPass, ecNone};

  // Built at the first classic lookup and then shared by all key map objects.
  static const std::vector<TStroke> strokes = ClassicStrokes();
  if (FPrefix != 0) {
    // Ctrl+Q Ctrl+Q (Ctrl+K Ctrl+K) keeps the prefix; an unknown second key acts alone.
    if (mods == Ctrl && Key == FPrefix) return {kaPending, ecNone};
    // The prefix decides the meaning: Ctrl+K Ctrl+C is ecPaste, while Ctrl+C without a prefix is
    // ecPageDown.
    for (const TStroke &s : strokes)
      if (s.Prefix == FPrefix && s.Mods == mods && s.Key == Key) return {kaCommand, s.Command};
  }
  // Also reached when the second key did not match, so Ctrl+Q followed by Ctrl+K drops the first
  // prefix and waits for a Ctrl+K stroke.
  if (mods == Ctrl && (Key == Qt::Key_Q || Key == Qt::Key_K)) return {kaPending, ecNone};
  if (const TEditorCommand c = CommonCommand(Key, mods); c != ecNone) return {kaCommand, c};
  for (const TStroke &s : strokes)
    if (s.Prefix == 0 && s.Mods == mods && s.Key == Key) return {kaCommand, s.Command};
  // Plain typing stays the editor's; every other stroke has no binding.
  const bool typing = (mods & (Ctrl | Alt)) == 0 && !Text.isEmpty() && Text[0].isPrint();
  // Shift alone does not prevent typing: Shift+A with the text "A" passes. Shift+Left has no row
  // and types no text, so it is swallowed.
  return {typing ? kaPass : kaSwallow, ecNone};
}
