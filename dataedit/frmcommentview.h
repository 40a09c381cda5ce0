// The view of the data set's HTML comment, which comes with a data file that anyone may have
// written: it loads nothing but a picture that CommentImage allows from the program's folder.
#pragma once

#include <QTextBrowser>

class TCommentView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TCommentView(QWidget *parent = nullptr);

  // Every resource the comment names is answered here: an empty answer would make Qt read the
  // name itself (a pipe there blocks the window, /dev/zero fills the memory).
  QVariant loadResource(int Type, const QUrl &Name) override;
};
