// TFrmDavedor: the non-modal window with the hints that scripts give the user as HTML. Its view
// loads nothing but a picture of the program's folder and opens only web links, in the desktop
// browser.
#pragma once

#include "shell/broadcast.h"
#include "shell/frmhtmlview.h"

#include <QWidget>

#include <functional>

class QLabel;

inline const QString EmptyDavedorHtml = QStringLiteral("<p></p>");

// The hint view (also the info page's): a click on an http or https link hands it to OnOpenLink.
class TDavedorView : public THtmlView {
  Q_OBJECT

 public:
  explicit TDavedorView(QWidget *parent = nullptr);
  // Opens the address in the desktop browser (a failure shows the address and the reason);
  // tests replace it.
  std::function<void(const QUrl &Url)> OnOpenLink;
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
