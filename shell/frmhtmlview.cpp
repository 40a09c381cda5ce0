// The HTML view of outside text: pictures from the program's folder only, nothing else loaded.
#include "shell/frmhtmlview.h"

#include "shell/htmlresources.h"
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

THtmlView::THtmlView(QWidget *parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
}

QVariant THtmlView::loadResource(int Type, const QUrl &Name) {
  if (Type == QTextDocument::ImageResource) {
    const QImage image = HtmlPicture(Name.toString(), HomeDir);
    if (!image.isNull()) return image;
    ++FRefused;
    return NoPicture();
  }
  ++FRefused;
  return QByteArray();
}
