// F1 and the window that asks for help.
#include "shell/frmwindowhelp.h"

#include "controls/messagedialog.h"
#include "shell/frmhelpviewer.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowplacement.h"
#include "shell/helptopics.h"
#include "shell/windowhelptopics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QVariant>

namespace {

QPointer<QWidget> PendingAsker;
QString CommandTopic;
// What a dialog was opened for: the command's page, and the window in front as it opened.
const char *const CommandTopicProperty = "CommandHelpTopic";
const char *const OpenerProperty = "HelpOpener";
// Dialogs shown again may name each other as openers: a longer walk goes round in a circle.
const int MostSteps = 64;

QString ClassTopic(const QWidget *W) {
  return WindowClassHelpTopic(QLatin1String(W->metaObject()->className()));
}

// The page of the window a value dialog asks for; empty when the main window asks, whose own page
// says nothing about the value.
QString AskersTopic(const QWidget *W) {
  const auto *dialog = qobject_cast<const TSmallDialog *>(W);
  const QWidget *asker = dialog ? dialog->Asker() : nullptr;
  if (!asker || qobject_cast<const QMainWindow *>(asker)) return QString();
  return WindowHelpTopic(asker);
}

// A window opened for one purpose names its page in the property "HelpContext", a message box in
// its help topic, a value dialog by the window it asks for; else its class names it.
QString OwnTopic(const QWidget *W) {
  if (W->isWindow()) {
    if (const QString topic = W->property("HelpContext").toString(); !topic.isEmpty()) return topic;
    const auto *box = qobject_cast<const TMessageForm *>(W);
    if (box && !box->HelpKeyword().isEmpty()) return box->HelpKeyword();
    if (const QString topic = AskersTopic(W); !topic.isEmpty()) return topic;
    if (const QString topic = ClassTopic(W); !topic.isEmpty()) return topic;
    return W->property(CommandTopicProperty).toString();
  }
  return ClassTopic(W);
}

// A message box or standard dialog without a page of its own belongs to the window that opened
// it; other widgets belong to their parents.
QWidget *HelpOwner(const QWidget *W) {
  if (W->isWindow())
    if (QWidget *opener = W->property(OpenerProperty).value<QPointer<QWidget>>()) return opener;
  return W->parentWidget();
}

// The opener is where the user asked (a main menu command is the main window's, whichever window
// of its desktop is active), else the window in front.
void NoteOpener(QDialog *Dialog) {
  Dialog->setProperty(CommandTopicProperty, CommandTopic);
  QWidget *front = WhereTheUserAsked(Dialog);
  if (!front) front = WindowInFront();
  if (front && front->window() == Dialog) front = nullptr;
  Dialog->setProperty(OpenerProperty, QVariant::fromValue(QPointer<QWidget>(front)));
}

// The main window stands for the active window of its desktop.
QWidget *FormInFront(QWidget *Window) {
  const QMdiArea *desktop = FrmVarelo && Window == FrmVarelo ? FrmVarelo->Desktop() : nullptr;
  const QMdiSubWindow *frame = desktop ? desktop->activeSubWindow() : nullptr;
  return frame && frame->widget() ? frame->widget() : Window;
}

// Windows, dialogs and the windows of the desktop own the help buttons inside them.
bool OwnsHelp(const QWidget *W) {
  return W->isWindow() || !ClassTopic(W).isEmpty();
}

QAbstractButton *OwnHelpButton(QWidget *W) {
  if (!OwnsHelp(W)) return nullptr;
  for (QAbstractButton *b : W->findChildren<QAbstractButton *>()) {
    if (b->objectName() != QLatin1String("SBHelp") && b->objectName() != QLatin1String("SButHelp"))
      continue;
    QWidget *owner = b->parentWidget();
    while (owner && !OwnsHelp(owner)) owner = owner->parentWidget();
    if (owner == W && b->isEnabled()) return b;
  }
  return nullptr;
}

// A widget that answers a shortcut override for F1 (a code editor) keeps F1 for itself.
bool TakesF1Itself(QObject *Receiver) {
  QKeyEvent probe(QEvent::ShortcutOverride, Qt::Key_F1, Qt::NoModifier);
  probe.ignore();
  QCoreApplication::sendEvent(Receiver, &probe);
  return probe.isAccepted();
}

class THelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::Show && !Event->spontaneous())
      if (auto *dialog = qobject_cast<QDialog *>(Watched)) NoteOpener(dialog);
    if (Event->type() != QEvent::KeyPress || !Watched->isWidgetType()) return false;
    const auto *key = static_cast<QKeyEvent *>(Event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    auto *widget = static_cast<QWidget *>(Watched);
    if (widget->window()->windowType() == Qt::Popup || TakesF1Itself(Watched)) return false;
    if (!key->isAutoRepeat()) ShowWindowHelp(widget);
    return true;
  }
};

QPointer<THelpKeyFilter> KeyFilter;

}  // namespace

void InstallHelpKey() {
  if (KeyFilter || !qApp) return;
  KeyFilter = new THelpKeyFilter(qApp);
  qApp->installEventFilter(KeyFilter);
}

void ReleaseHelpKey() {
  delete KeyFilter;
}

QString WindowHelpTopic(const QWidget *W) {
  for (int steps = 0; W && steps < MostSteps; W = HelpOwner(W), ++steps)
    if (const QString topic = OwnTopic(W); !topic.isEmpty()) return topic;
  return QStringLiteral("contents");
}

QWidget *WindowInFront() {
  QWidget *window = QApplication::activeModalWidget();
  if (!window) window = QApplication::activeWindow();
  return window ? FormInFront(window) : nullptr;
}

void ShowWindowHelp(QWidget *Asking) {
  QWidget *front = WindowInFront();
  if (!front) front = FormInFront(Asking->window());
  if (front != Asking && !front->isAncestorOf(Asking)) Asking = front;
  PendingAsker = Asking;
  const auto done = qScopeGuard([] { PendingAsker = nullptr; });
  int steps = 0;
  for (QWidget *w = Asking; w && steps < MostSteps; w = HelpOwner(w), ++steps) {
    if (QAbstractButton *help = OwnHelpButton(w)) {
      const int before = HelpViewerRequests();
      help->click();
      if (HelpViewerRequests() != before) return;
    }
    if (const QString topic = OwnTopic(w); !topic.isEmpty()) {
      ShowHelpTopic(topic);
      return;
    }
  }
  ShowHelpTopic(QStringLiteral("contents"));
}

THelpForDialogs::THelpForDialogs(const QString &Topic) : FBefore(CommandTopic) {
  CommandTopic = Topic;
}

THelpForDialogs::~THelpForDialogs() {
  CommandTopic = FBefore;
}

QWidget *HelpAskingWindow() {
  if (PendingAsker) return PendingAsker->window();
  if (QWidget *modal = QApplication::activeModalWidget()) return modal;
  if (QWidget *active = QApplication::activeWindow()) return active;
  return FrmVarelo;
}
