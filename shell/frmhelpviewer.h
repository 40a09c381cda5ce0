// The help viewer: topic pages of the home's "help" folder in a text browser window; Esc and
// Ctrl+W close it, web links open in the browser.
#pragma once

#include <QTextBrowser>

class TFrmHelpViewer : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TFrmHelpViewer(QWidget *parent = nullptr);
  // Topic is "webbook/" + a topic name; its page is HelpFolder + name + ".html". A missing page
  // shows a message naming the topic.
  void ShowTopic(const QString &HelpFolder, const QString &Topic);

 protected:
  // Closing hides the viewer and takes it out of the window list.
  void closeEvent(QCloseEvent *event) override;
};

// Installs the viewer (listed as "Help" among the open windows) as the handler of ShowHelpTopic,
// CloseHelpWindows and the message dialog's Help button.
void InstallHelpViewer();
// Frees the viewer at program end.
void ReleaseHelpViewer();
