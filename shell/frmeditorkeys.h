// The connection of the text editors (report memo, comment editor) to the program's editor key
// commands: once installed, the commands see each key press first.
#pragma once

#include <functional>

class QKeyEvent;
class QPlainTextEdit;

// Installed by the editor key commands: true when the key was a command and has been carried
// out. While it is unset, the editors handle every key themselves.
inline std::function<bool(QPlainTextEdit &Editor, QKeyEvent &Key, bool WordStar, bool UseTabs)>
    OnEditorKeyCommand;

// Hands the key to the commands; true when they took it.
inline bool RunEditorKeyCommand(QPlainTextEdit &Editor, QKeyEvent &Key, bool WordStar,
                                bool UseTabs) {
  return OnEditorKeyCommand && OnEditorKeyCommand(Editor, Key, WordStar, UseTabs);
}
