// F1 in every window and dialog: the help page of the window that holds the focus, found by its
// own help button or else by its class, shown in front of it.
#pragma once

#include <QString>

class QWidget;

// F1 without modifiers opens the help of the window in front (WindowInFront), unless the widget
// with the focus takes F1 itself (the script editors' context help does).
void InstallHelpKey();
void ReleaseHelpKey();

// The help of the window in front, asked from Asking (where the key went): the first window or
// dialog on the way up from Asking (a message box or standard dialog leads to where the user
// asked for it, else to the window in front when it opened), when it lies in the window in front,
// else from that window,
// whose own "?" button shows a page (the button knows the page of the window's mode), else the
// first one that names a page, else the contents.
void ShowWindowHelp(QWidget *Asking);

// The page of the first window on the way up from W that names one: its property "HelpContext",
// a message box's help topic, the page of the window a value dialog asks for, its class, or the
// page of the command it was opened for; "contents" without one.
QString WindowHelpTopic(const QWidget *W);

// The window the user works in, whatever holds the focus: the modal dialog, else the active
// window, and in the main window the active window of its desktop (a window just opened there is
// active before the focus reaches it); nullptr when no window is active.
QWidget *WindowInFront();

// The window the help is for: the one F1 was pressed in while its help is being shown, else the
// active modal dialog, the active window or the main window.
QWidget *HelpAskingWindow();

// While it lives, the dialogs that open without a page of their own are opened for the command
// whose page is Topic: F1 in them opens that page.
class THelpForDialogs {
 public:
  explicit THelpForDialogs(const QString &Topic);
  ~THelpForDialogs();
  THelpForDialogs(const THelpForDialogs &) = delete;
  THelpForDialogs &operator=(const THelpForDialogs &) = delete;

 private:
  QString FBefore;
};
