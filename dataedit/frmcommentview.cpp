// The comment view: pictures from the program's folder only, and nothing else loaded.
#include "dataedit/frmcommentview.h"

#include "dataedit/matrixwindowops.h"
#include "shell/progdirs.h"

#include <QImage>

namespace {

// What stands in for a picture that is not shown: not empty, so Qt does not try the name itself.
QImage NoPicture() {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace

TCommentView::TCommentView(QWidget *parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
}

QVariant TCommentView::loadResource(int Type, const QUrl &Name) {
  if (Type != QTextDocument::ImageResource) return QByteArray();
  const QImage image = CommentImage(Name.toString(), HomeDir);
  return image.isNull() ? NoPicture() : image;
}
