// THtmlView: the view of HTML that comes from outside the program (a data set's comment, a
// script's hints, the info page, reports that hold names from files). It loads nothing but a
// picture that HtmlPicture allows from the program's folder and follows no link itself.
#pragma once

#include <QTextBrowser>

class THtmlView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit THtmlView(QWidget *parent = nullptr);

  // Every resource the HTML names is answered here: an empty answer would make Qt read the name
  // itself (a pipe there blocks the window, /dev/zero fills the memory).
  QVariant loadResource(int Type, const QUrl &Name) override;
  // The resources the view was asked for and did not load.
  int RefusedRequests() const { return FRefused; }

 private:
  int FRefused = 0;
};
