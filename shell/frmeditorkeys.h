// Hands the key presses of a multi-line text box to the shared editor key commands
// (ProcessEditorKeyCommand): the control never acts on a control character itself.
#pragma once

class QObject;
class QPlainTextEdit;
class QTextEdit;

enum TEditorKeyMode : int {
  ekPlain,           // copy and paste through the program's own code
  ekWordStarWhenSet  // the WordStar commands while the setting WordstarEdit is on
};

// Installs the key filter on Edit, which owns it; copies go through SpacesToTabs while the
// setting UseTabsForCopy is on. Ctrl+letter keys that the mode handles take precedence over
// the window's shortcuts while Edit has the focus; Escape still reaches the window.
QObject *InstallEditorKeyCommands(QPlainTextEdit *Edit, TEditorKeyMode Mode = ekPlain);
QObject *InstallEditorKeyCommands(QTextEdit *Edit, TEditorKeyMode Mode = ekPlain);
