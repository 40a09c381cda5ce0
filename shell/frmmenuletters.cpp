// The main menu's letters, routed from every window of the program.
#include "shell/frmmenuletters.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// Application-wide filter. Shortcut events and plain key presses both end in OpenMenuOf; returning
// true consumes the event, while false lets the window handle its letter as usual.
class TMenuLetters final : public QObject {
 public:
  explicit TMenuLetters(QMainWindow *Main) : QObject(Main), FMain(Main) {}

  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::Shortcut) {
      // The menu bar's own shortcut needs no help.
      if (qobject_cast<QMenuBar *>(Watched)) return false;
      // When no menu title matches, this is false and the control that owns the shortcut still
      // receives it.
      return OpenMenuOf(static_cast<QShortcutEvent *>(Event)->key());
    }
    if (Event->type() != QEvent::KeyPress) return false;
    // In the main window no shortcut took the key: the focus widget asked for it.
    if (QApplication::activeWindow() == FMain) return false;
    const auto *key = static_cast<QKeyEvent *>(Event);
    // The keypad flag is ignored, but Shift or Ctrl together with Alt leaves the key alone.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    return OpenMenuOf(QKeySequence(key->key() | Qt::AltModifier));
  }

 private:
  bool Routed(const QWidget *Active) const {
    if (!Active || QApplication::activeModalWidget() || QApplication::activePopupWidget())
      return false;
    // This test must come before the next one, which would reject the main window for its own menu
    // bar.
    if (Active == FMain) return true;
    return !qobject_cast<const QDialog *>(Active) && !Active->findChild<QMenuBar *>();
  }

  bool OpenMenuOf(const QKeySequence &Key) {
    QWidget *active = QApplication::activeWindow();
    if (Key.count() != 1 || !Routed(active)) return false;
    QMenuBar *bar = FMain->menuBar();
    for (QAction *title : bar->actions()) {
      if (!title->isVisible() || !title->isEnabled() || !title->menu()) continue;
      // "&File" yields Alt+F; a title without a mnemonic yields an empty sequence and cannot
      // match.
      if (QKeySequence::mnemonic(title->text()) != Key) continue;
      if (active != FMain) FMain->activateWindow();
      bar->setActiveAction(title);
      return true;
    }
    return false;
  }

  QMainWindow *FMain;
};

}  // namespace

void RouteMainMenuLetters(QMainWindow *Main) {
  qApp->installEventFilter(new TMenuLetters(Main));
}
