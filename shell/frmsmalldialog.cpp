/*
 * Supplies the common behaviour of the shell's small dialogs. On showing, a dialog notes the
 * window that asked and installs itself as event filter on its controls, so Escape reaches
 * eventFilter first; keys that arrive at the dialog itself go to keyPressEvent. Both paths use
 * EscapeCloses. The free functions build the button row and run a dialog over another window.
 */
#include "shell/frmsmalldialog.h"

#include "controls/numcommit.h"
#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/frmwindowhelp.h"
#include "shell/helptopics.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

bool EscapeCloses(const QKeyEvent *Event) {
  return Event->key() == Qt::Key_Escape && CloseOnEscape && !CalculationRunning;
}

int ExecFrom(QDialog &Dialog, QWidget *From) {
  // exec runs its own event loop, in which the asking window or its focused control can be
  // deleted; the guarded pointers then turn null and the steps afterwards are skipped.
  QPointer<QWidget> window = From ? From->window() : nullptr;
  if (!window) return Dialog.exec();
  QPointer<QWidget> focus = window->focusWidget();
  QWidget *owner = Dialog.parentWidget();
  // The window manager activates a closed dialog's parent: that shall be the window that asked.
  if (owner != window) Dialog.setParent(window, Dialog.windowFlags());
  const int result = Dialog.exec();
  // The flags are passed along because setParent without them resets the window flags and would
  // make the dialog an embedded child.
  if (owner != window) Dialog.setParent(owner, Dialog.windowFlags());
  if (window) {
    window->raise();
    window->activateWindow();
  }
  if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
  return result;
}

QString TranslatedCaption(const QString &Key) {
  const QString &prefix = Translator->TranslationPrefix();
  return Translator->Translate(Key.startsWith(prefix) ? Key.mid(prefix.size()) : Key);
}

// With a bold font 16 pixels high, the allowance beside the title is 5 * (16 + 8) = 120 pixels.
int TitleBarWidth(const QWidget &Window, const QString &Title) {
  QFont bold = Window.font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  // An icon and three buttons, and the padding a window manager keeps around the title (a
  // title of the program's bold font fits openbox's bar only so).
  return fm.horizontalAdvance(Title) + 5 * (fm.height() + 8);
}

TSmallDialog::TSmallDialog(QWidget *parent) : QDialog(parent) {}

void TSmallDialog::Translate() {
  Translator->TranslateComponent(this);
}

// Needs the box layout to be set already, since the cast is unchecked. From then on changeEvent
// keeps the label equal to the window title.
void TSmallDialog::ShowCaptionInside() {
  FCaptionLabel = new QLabel(this);
  FCaptionLabel->setObjectName(QStringLiteral("LblCaption"));
  FCaptionLabel->setWordWrap(true);
  static_cast<QBoxLayout *>(layout())->insertWidget(0, FCaptionLabel);
  ShowCaption();
}

void TSmallDialog::ShowCaption() {
  FCaptionLabel->setText(windowTitle());
  FCaptionLabel->setVisible(!windowTitle().isEmpty());
  // A short caption (the calibration point's) fits the title bar whole; a long question is
  // wrapped by the label, and the dialog stays narrower than a title that long.
  constexpr int WidestForTitle = 560;
  // A title needing 300 pixels gives a minimum of 300; one needing 900 gives 560.
  setMinimumWidth(std::min(TitleBarWidth(*this, windowTitle()), WidestForTitle));
}

void TSmallDialog::changeEvent(QEvent *event) {
  QDialog::changeEvent(event);
  if (FCaptionLabel && event->type() == QEvent::WindowTitleChange) ShowCaption();
}

void TSmallDialog::showEvent(QShowEvent *event) {
  // Shown, not yet active: the window in front is the one that asks.
  if (FHelpFromAsker) {
    QWidget *front = WindowInFront();
    // When the dialog itself is in front there is no asker.
    FAsker = front != this ? front : nullptr;
  }
  // Done on showing, when the subclass constructors have added their controls. Repeating it at the
  // next showing is harmless, as Qt keeps an object only once in a filter list.
  for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
  QDialog::showEvent(event);
}

bool TSmallDialog::eventFilter(QObject *watched, QEvent *event) {
  // While a number field is being edited, Escape is left to that field instead of closing the
  // dialog.
  if (watched != this && event->type() == QEvent::KeyPress &&
      EscapeCloses(static_cast<QKeyEvent *>(event)) && !NumberFieldEditing(watched)) {
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TSmallDialog::keyPressEvent(QKeyEvent *event) {
  if (event->key() != Qt::Key_Escape) {
    QDialog::keyPressEvent(event);
    return;
  }
  // QDialog would reject on any Escape, so the key is kept from it and accepted even when the rule
  // forbids closing.
  if (EscapeCloses(event)) reject();
  event->accept();
}

QToolButton *AddToolButton(QToolBar *Bar, const QString &Name, const QString &Hint,
                           const QString &Text) {
  auto *b = new QToolButton(Bar);
  b->setObjectName(Name);
  b->setToolTip(Hint);
  b->setText(Text);
  b->setAutoRaise(true);
  Bar->addWidget(b);
  return b;
}

bool IsEnterKey(const QEvent *Event) {
  if (Event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent *>(Event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QPushButton *AddOKButton(TSmallDialog *Dialog, const QString &Hint) {
  auto *ok = new QPushButton(QStringLiteral("OK"), Dialog);
  ok->setObjectName(QStringLiteral("BButOK"));
  ok->setToolTip(Hint);
  // Keeps QDialog from making this the default button that Return presses from other controls.
  ok->setAutoDefault(false);
  QObject::connect(ok, &QPushButton::clicked, Dialog, &QDialog::accept);
  auto *row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  static_cast<QBoxLayout *>(Dialog->layout())->addLayout(row);
  return ok;
}

void AddHelpButton(TSmallDialog *Dialog, std::function<QString()> Topic) {
  auto *help = new QToolButton(Dialog);
  help->setObjectName(QStringLiteral("SButHelp"));
  help->setText(QStringLiteral("?"));
  help->setToolTip(QStringLiteral("BF_Help"));
  // Topic is evaluated at each click, so a HelpContext set after construction is honoured.
  QObject::connect(help, &QToolButton::clicked, Dialog,
                   [Topic = std::move(Topic)] { ShowHelpTopic(Topic()); });
  auto *layout = static_cast<QBoxLayout *>(Dialog->layout());
  // Expects the row from AddOKButton as the last layout item; any other last item breaks the
  // unchecked cast.
  static_cast<QBoxLayout *>(layout->itemAt(layout->count() - 1)->layout())->insertWidget(0, help);
}
