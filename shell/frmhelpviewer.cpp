// The help viewer and its installation as the program's help system.
#include "shell/frmhelpviewer.h"

#include "controls/linkopen.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "shell/frmvarelo.h"
#include "shell/helptopics.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QUrl>

namespace {

TFrmHelpViewer *Viewer = nullptr;
const QString WindowListCaption = QStringLiteral("Help");

// The help file stands for the home folder's "help" pages.
void ShowInViewer(const QString &HelpFile, const QString &Topic) {
  if (!Viewer) Viewer = new TFrmHelpViewer();
  Viewer->ShowTopic(QFileInfo(HelpFile).absolutePath() + QStringLiteral("/help/"), Topic);
}

}  // namespace

TFrmHelpViewer::TFrmHelpViewer(QWidget *parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("FrmHelpViewer"));
  setWindowFlag(Qt::Window);
  // Web links go to the browser through OpenLink, which says why when one cannot be opened.
  setOpenLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &Link) {
    const QUrl url = source().resolved(Link);
    if (url.isLocalFile() || url.isRelative())
      setSource(url);
    else
      OpenLink(url);
  });
  for (const QKeySequence &keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto *shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
  resize(720, 560);
  ListWhenActivated(this, WindowListCaption);
}

void TFrmHelpViewer::closeEvent(QCloseEvent *event) {
  QTextBrowser::closeEvent(event);
  LeaveWindowList(this);
}

void TFrmHelpViewer::ShowTopic(const QString &HelpFolder, const QString &Topic) {
  const QString name = Topic.section(u'/', -1);
  const QString page = HelpFolder + name + QStringLiteral(".html");
  setWindowTitle(Translator->Translate(QStringLiteral("MSG_HELP_WINDOW_TITLE")));
  if (QFileInfo(page).isFile()) {
    setSource(QUrl::fromLocalFile(page));
  } else {
    setHtml(
        QStringLiteral("<p>") +
        Translator->Translate(QStringLiteral("MSG_HELP_TOPIC_MISSING"), {name}).toHtmlEscaped() +
        QStringLiteral("</p>"));
  }
  show();
  raise();
  activateWindow();
  EnterInWindowList(this, WindowListCaption);
}

void InstallHelpViewer() {
  OnShowHelpTopic = ShowInViewer;
  OnCloseHelpWindows = [] {
    if (Viewer) Viewer->close();
  };
  OnMsgDialogHelp = ShowInViewer;
}

void ReleaseHelpViewer() {
  delete Viewer;
  Viewer = nullptr;
  OnShowHelpTopic = nullptr;
  OnCloseHelpWindows = nullptr;
  OnMsgDialogHelp = nullptr;
}
