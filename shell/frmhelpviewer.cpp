// The help viewer and its installation as the program's help system.
#include "shell/frmhelpviewer.h"

#include "controls/linkopen.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowhelp.h"
#include "shell/frmwindowplacement.h"
#include "shell/helppages.h"
#include "shell/helptopics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace {

// The pointer clears itself when Qt deletes the viewer together with its parent window, so
// ShowInViewer can test it and build a new viewer instead of using a dead object.
QPointer<TFrmHelpViewer> Viewer;
int Requests = 0;
const QString WindowListCaption = QStringLiteral("Help");
const QSize ViewerSize(720, 560);

QString Tr(const QString &Key, const QStringList &Params = {}) {
  // Without a translator the key itself is the text, which still reads well for keys such as
  // "Contents".
  return Translator ? Translator->Translate(Key, Params) : Key;
}

const QString SearchScheme = QStringLiteral("varelo-search");

// The pages of the other languages are the English ones, with a line that says so above them.
// A search's results are a page of the history too, so Back returns to them.
class THelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  std::function<QString(const QString &Words)> ResultsPage;

  QVariant loadResource(int Type, const QUrl &Name) override {
    // The words travel as the URL's path, so Back and Forward, which load a page again by its URL,
    // run the search anew. Returned here, the results skip the language note below.
    if (Name.scheme() == SearchScheme && ResultsPage) return ResultsPage(Name.path());
    QVariant data = QTextBrowser::loadResource(Type, Name);
    const bool page =
        Type == QTextDocument::MarkdownResource || Type == QTextDocument::HtmlResource;
    // Pictures, style sheets, data that is not a byte array and pages read with language 1 pass
    // through unchanged; the note goes only onto page text.
    if (!page || LanguageIndex == 1 || data.userType() != QMetaType::QByteArray) return data;
    return WithNoteInFront(data.toByteArray(), Type == QTextDocument::MarkdownResource,
                           Tr(QStringLiteral("MSG_HELP_NOT_TRANSLATED")));
  }
};

QToolButton *ToolButton(QWidget *Parent, const char *Name, const QString &Text) {
  auto *b = new QToolButton(Parent);
  b->setObjectName(QLatin1String(Name));
  b->setText(Text);
  b->setAutoRaise(true);
  return b;
}

// The window that asked, on the screen: for the main window, the desktop window it was asked
// from (the one holding the focus, else the active one).
QRect AskerFrame(QWidget *Over) {
  if (Over == FrmVarelo) {
    QMdiSubWindow *sub = nullptr;
    // Climbs from the focused control through its parents and stops at the first desktop window;
    // with no focus the loop does not run.
    for (QWidget *w = QApplication::focusWidget(); w && !sub; w = w->parentWidget())
      sub = qobject_cast<QMdiSubWindow *>(w);
    // The focus may lie in another top-level window, so a desktop window found there does not
    // count.
    if (!sub || sub->window() != Over) sub = FrmVarelo->Desktop()->activeSubWindow();
    // A desktop window's position is relative to its parent, so its corner is mapped to the
    // screen. When it is hidden or minimized, the main window's frame serves instead.
    if (sub && sub->isVisible() && !sub->isMinimized())
      return {sub->mapToGlobal(QPoint(0, 0)), sub->size()};
  }
  return ExpectedFrame(Over);
}

// The viewer becomes a child window of Asker's window, so it stays above that window and a modal
// dialog does not block it. A new parent puts it beside the window that asked, where the screen
// has room, else over that window's far side; it always fits the screen and leaves the main
// window's menu and tool bar free.
void PlaceInFront(TFrmHelpViewer &View, QWidget *Asker) {
  QWidget *over = Asker ? Asker->window() : nullptr;
  // Asked from the viewer itself, it cannot become its own parent; it keeps the one it has, so
  // moved stays false.
  if (over == &View) over = View.parentWidget();
  const bool moved = over && View.parentWidget() != over;
  // Qt::Window has to be passed again, since setParent without it would embed the viewer in the
  // other window. setParent also hides the viewer, so this must come before ShowTopic, which shows
  // it again.
  if (moved) View.setParent(over, Qt::Window);
  const TPlacementScene scene = PlacementScene(over ? over : &View);
  const QRect frame = ExpectedFrame(&View);
  const QSize least = LeastFrame(&View);
  // An open viewer that keeps its parent is placed from its current frame, so another request does
  // not send it back beside the asker.
  if (!moved && View.isVisible())
    SetFrame(&View, PlaceWindow(scene, frame, true, least));
  else if (over)
    SetFrame(&View, PlaceBeside(scene, AskerFrame(over), frame.size(), least));
  else
    SetFrame(&View, PlaceWindow(scene, frame, false, least));
}

void ShowInViewer(const QString &HelpFile, const QString &Topic) {
  ++Requests;
  QWidget *asker = HelpAskingWindow();
  // Only the part after the last slash counts: "webbook/plots" gives "plots". When that is empty,
  // the topic comes from the focused control, or from the asking window if nothing has the focus.
  QString name = Topic.section(u'/', -1);
  if (name.isEmpty())
    name = WindowHelpTopic(QApplication::focusWidget() ? QApplication::focusWidget() : asker);
  if (!Viewer) Viewer = new TFrmHelpViewer();
  PlaceInFront(*Viewer, asker);
  // The page folder sits beside the help file: for /opt/v/main.hlp it is /opt/v/help/.
  Viewer->ShowTopic(QFileInfo(HelpFile).absolutePath() + QStringLiteral("/help/"),
                    QStringLiteral("webbook/") + name);
  // Shown, the window has its frame: it must fit the screen too.
  PlaceInFront(*Viewer, asker);
}

}  // namespace

TFrmHelpViewer::TFrmHelpViewer(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmHelpViewer"));
  setWindowFlag(Qt::Window);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto *bar = new QHBoxLayout;
  FContents = ToolButton(this, "SButContents", Tr(QStringLiteral("Contents")));
  FBack = ToolButton(this, "SButBack", QStringLiteral("\u25C0"));
  FBack->setToolTip(Tr(QStringLiteral("Back")));
  FForward = ToolButton(this, "SButForward", QStringLiteral("\u25B6"));
  FForward->setToolTip(Tr(QStringLiteral("Forward")));
  FSearch = new QLineEdit(this);
  FSearch->setObjectName(QStringLiteral("EdSearch"));
  FSearch->setPlaceholderText(Tr(QStringLiteral("search the help pages")));
  FSearch->setClearButtonEnabled(true);
  auto *find = ToolButton(this, "SButSearch", Tr(QStringLiteral("Search")));
  for (QWidget *w : {static_cast<QWidget *>(FContents), static_cast<QWidget *>(FBack),
                     static_cast<QWidget *>(FForward)})
    bar->addWidget(w);
  bar->addWidget(FSearch, 1);
  bar->addWidget(find);
  outer->addLayout(bar);
  auto *browser = new THelpBrowser(this);
  // FFolder is read when the results are built, not when this is set, so a search covers the
  // folder last given to ShowTopic.
  browser->ResultsPage = [this](const QString &Words) {
    return HelpHitsPage(SearchHelpPages(FFolder, Words), FFolder,
                        Tr(QStringLiteral("MSG_HELP_SEARCH_RESULTS"), {Words}),
                        Tr(QStringLiteral("MSG_HELP_SEARCH_NONE"), {Words}));
  };
  FBrowser = browser;
  FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
  // Web links go to the browser through OpenLink, which says why when one cannot be opened.
  FBrowser->setOpenLinks(false);
  outer->addWidget(FBrowser, 1);
  connect(FBrowser, &QTextBrowser::anchorClicked, this, &TFrmHelpViewer::OpenLink);
  connect(FBrowser, &QTextBrowser::backwardAvailable, FBack, &QWidget::setEnabled);
  connect(FBrowser, &QTextBrowser::forwardAvailable, FForward, &QWidget::setEnabled);
  connect(FBack, &QToolButton::clicked, FBrowser, &QTextBrowser::backward);
  connect(FForward, &QToolButton::clicked, FBrowser, &QTextBrowser::forward);
  connect(FContents, &QToolButton::clicked, this,
          [this] { ShowTopic(FFolder, QStringLiteral("webbook/contents")); });
  connect(FSearch, &QLineEdit::returnPressed, this, [this] { SearchPages(FSearch->text()); });
  connect(find, &QToolButton::clicked, this, [this] { SearchPages(FSearch->text()); });
  // The two signals above come only when the history changes, so the buttons start disabled to
  // match the empty history.
  FBack->setEnabled(false);
  FForward->setEnabled(false);
  for (const QKeySequence &keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto *shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
  resize(ViewerSize);
  ListWhenActivated(this, WindowListCaption);
}

// The viewer is not set to delete itself on closing, so it keeps its history and Viewer stays
// valid for the next request.
void TFrmHelpViewer::closeEvent(QCloseEvent *event) {
  QWidget::closeEvent(event);
  LeaveWindowList(this);
}

void TFrmHelpViewer::ShowMissing(const QString &Name) {
  // The text is escaped as a whole, so a "<" or "&" in the topic name shows as typed and is not
  // read as markup.
  FBrowser->setHtml(QStringLiteral("<p>") +
                    Tr(QStringLiteral("MSG_HELP_TOPIC_MISSING"), {Name}).toHtmlEscaped() +
                    QStringLiteral("</p>"));
}

void TFrmHelpViewer::OpenLink(const QUrl &Link) {
  // Resolving against the current page completes relative links and bare anchors: in /help/a.md,
  // "#top" becomes /help/a.md#top. toLocalFile then drops the anchor, so the file check below
  // tests a.md itself.
  const QUrl url = FBrowser->source().resolved(Link);
  // The leading :: picks the global OpenLink; without it this method would call itself.
  if (!url.isLocalFile() && !url.isRelative()) {
    ::OpenLink(url);
    return;
  }
  if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile())
    ShowMissing(QFileInfo(url.toLocalFile()).completeBaseName());
  else
    FBrowser->setSource(url);
}

void TFrmHelpViewer::ShowTopic(const QString &HelpFolder, const QString &Topic) {
  // Kept for the Contents button and the search, which have no folder of their own to go by.
  FFolder = HelpFolder;
  const QString name = Topic.section(u'/', -1);
  const QString page = HelpPagePath(HelpFolder, name);
  setWindowTitle(Tr(QStringLiteral("MSG_HELP_WINDOW_TITLE")));
  if (page.isEmpty())
    ShowMissing(name);
  else
    FBrowser->setSource(QUrl::fromLocalFile(page));
  // A missing page also gets here, so its message is seen. Showing comes first, because only a
  // visible window can be raised and activated.
  show();
  raise();
  activateWindow();
  EnterInWindowList(this, WindowListCaption);
}

void TFrmHelpViewer::SearchPages(const QString &Words) {
  // "  plot   axis " becomes "plot axis". Blank input leaves the current page and the history as
  // they are.
  const QString words = Words.simplified();
  if (words.isEmpty()) return;
  QUrl results;
  results.setScheme(SearchScheme);
  results.setPath(words);
  // The type is given because Qt would otherwise go by the path's ending: a search for "notes.md"
  // would have its results read as Markdown.
  FBrowser->setSource(results, QTextDocument::HtmlResource);
}

void InstallHelpViewer() {
  OnShowHelpTopic = ShowInViewer;
  OnCloseHelpWindows = [] {
    if (Viewer) Viewer->close();
  };
  OnMsgDialogHelp = ShowInViewer;
  InstallHelpKey();
}

void ReleaseHelpViewer() {
  ReleaseHelpKey();
  // Deleting a null pointer does nothing, so this also works when no help was asked for or the
  // viewer already went with its parent.
  delete Viewer;
  OnShowHelpTopic = nullptr;
  OnCloseHelpWindows = nullptr;
  OnMsgDialogHelp = nullptr;
}

TFrmHelpViewer *HelpViewer() {
  return Viewer;
}

int HelpViewerRequests() {
  return Requests;
}
