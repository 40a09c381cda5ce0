// TFrmDavedor: the non-modal window with the hints that scripts give the user as HTML. Its view
// loads nothing from the network and opens only web links, in the desktop browser.
#pragma once

#include "shell/broadcast.h"

#include <QTextBrowser>
#include <QWidget>

#include <functional>

class QLabel;

inline const QString EmptyDavedorHtml = QStringLiteral("<p></p>");

// The hint view: local resources only; a click on an http or https link hands it to OnOpenLink.
class TDavedorView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TDavedorView(QWidget *parent = nullptr);
  QVariant loadResource(int type, const QUrl &name) override;
  // The addresses the view was asked for and refused, for the window's users to see.
  int RefusedRequests() const { return FRefused; }
  // Opens the address in the desktop browser (a failure shows the address and the reason);
  // tests replace it.
  std::function<void(const QUrl &Url)> OnOpenLink;

 private:
  int FRefused = 0;
};

class TFrmDavedor : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmDavedor(QWidget *parent = nullptr);

  // The hint document as it was given ("<p></p>" while empty).
  const QString &Html() const { return FHtml; }
  void SetHtml(const QString &Html);

  // A new data set (NewData 1) closes the window; other changes are ignored.
  void BroadcastReceived(int ChangeBits, int NewData) override;

  TDavedorView *HtmlEd = nullptr;
  QLabel *Image1 = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  QString FHtml = EmptyDavedorHtml;
};

// The program's Davedor window once the program body built it; nullptr before.
TFrmDavedor *FrmDavedor();
// Help, "BF_Davedor": hides the window when its menu item is checked, else shows it, checks the
// item and lists the window.
void Davedor1Click();
