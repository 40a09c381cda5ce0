// The help viewer: the topic pages of the home's "help" folder (Markdown, and the generated HTML
// pages of the script API) in a text browser with Contents, Back, Forward and a search over the
// pages. It opens beside the window that asked (over its far side where the screen has no room),
// as that window's own child window, so a modal dialog leaves it usable; Esc and Ctrl+W close
// it, web links open in the browser.
#pragma once

#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QToolButton;

class TFrmHelpViewer : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmHelpViewer(QWidget *parent = nullptr);
  // Topic is "webbook/" + a topic name; its page is HelpFolder + name + ".md" (or ".html"). A
  // missing page shows a message naming the topic. In every language but English a line above
  // the page says that it is shown in English.
  void ShowTopic(const QString &HelpFolder, const QString &Topic);
  // Lists the pages that hold every word of Words, as links, with the line each first holds it.
  void SearchPages(const QString &Words);
  QTextBrowser *Browser() const { return FBrowser; }
  QLineEdit *SearchField() const { return FSearch; }

 protected:
  // Closing hides the viewer and takes it out of the window list.
  void closeEvent(QCloseEvent *event) override;

 private:
  void OpenLink(const QUrl &Link);
  void ShowMissing(const QString &Name);

  QTextBrowser *FBrowser = nullptr;
  QLineEdit *FSearch = nullptr;
  QToolButton *FContents = nullptr, *FBack = nullptr, *FForward = nullptr;
  QString FFolder;
};

// Installs the viewer (listed as "Help" among the open windows) as the handler of ShowHelpTopic,
// CloseHelpWindows and the message dialog's Help button, and F1 in every window.
void InstallHelpViewer();
// Frees the viewer at program end.
void ReleaseHelpViewer();
// The viewer while it exists (it is freed with the window it was last shown over).
TFrmHelpViewer *HelpViewer();
// How many times the viewer was asked for a page: F1 sees by it whether a help button answered.
int HelpViewerRequests();
