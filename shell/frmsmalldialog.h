// What the shell's small dialogs and report windows share: the Escape rule, a modal dialog base
// that follows it, and the tool button of their tool bars.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QEvent;
class QKeyEvent;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;

// True for the Escape key while the setting CloseOnEscape is on and no computation runs.
bool EscapeCloses(const QKeyEvent *Event);

// A modal dialog that Escape closes with Cancel only under that rule, wherever the focus is (the
// dialog sees the key before its controls); Translate translates its caption and control texts.
class TSmallDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TSmallDialog(QWidget *parent = nullptr);
  // Translates the window and everything it owns.
  void Translate();
  // For a dialog that asks a value for another window: the window in front when it was shown
  // (its page is the dialog's help); nullptr for the other dialogs or once that window is gone.
  QWidget *Asker() const { return FAsker; }

 protected:
  // Called by the constructors of the dialogs that ask a value for their caller.
  void TakeHelpFromAsker() { FHelpFromAsker = true; }
  // A label at the top of the dialog's box layout that repeats the caption: callers put their
  // question there, and window managers cut long titles.
  void ShowCaptionInside();
  void changeEvent(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
  // Subclasses that filter keys of their own controls call this for what they leave.
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void ShowCaption();
  QLabel *FCaptionLabel = nullptr;
  bool FHelpFromAsker = false;
  QPointer<QWidget> FAsker;
};

// The width a window needs for Title in a window manager's title bar: the title in bold beside
// an icon and three buttons, with room to spare.
int TitleBarWidth(const QWidget &Window, const QString &Title);

// Runs Dialog modally over the window that From lies in and gives that window back its activation
// and its focus afterwards, so that a free window that asked stays in front of the main window.
// Dialog returns to its own parent after. Without From, Dialog runs as it is.
int ExecFrom(QDialog &Dialog, QWidget *From);

// The translation of a caption key: "BF_Save" gives the translation of "Save"; other texts are
// translated as they stand.
QString TranslatedCaption(const QString &Key);

// True for the Enter and Return keys.
bool IsEnterKey(const QEvent *Event);
// A row at the bottom of the dialog (its layout is a box) with an OK button that accepts; Hint
// is its tool tip (a caption key).
QPushButton *AddOKButton(TSmallDialog *Dialog, const QString &Hint);
// A help button at the left of that row that shows the topic Topic() gives.
void AddHelpButton(TSmallDialog *Dialog, std::function<QString()> Topic);

// A tool button with a standard icon, hint text (a translation key) and object name, added to
// Bar.
QToolButton *AddToolButton(QToolBar *Bar, const QString &Name, const QString &Hint,
                           const QString &Text);
