// The links and pictures an HTML view of outside text may follow and show.
#include "shell/htmlresources.h"

#include "foundation/plainfileread.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QUrl>

// Decides what a link or picture name in an HTML view may reach, and loads the pictures.
// HtmlPicture passes its source through HtmlLinkTarget and goes on only for lkFile, so pictures
// and links share one rule for staying inside ProgramDir. Target is left unchanged when the result
// is lkRefused.
TLinkKind HtmlLinkTarget(const QString &Href, const QString &ProgramDir, QString &Target) {
  const QString href = Href.trimmed();
  const QUrl url(href);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto")) {
    Target = href;
    return lkAddress;
  }
  if (href.isEmpty() || !url.scheme().isEmpty() || QDir::isAbsolutePath(href)) return lkRefused;
  const QString root = QFileInfo(ProgramDir).canonicalFilePath();
  const QFileInfo file(QDir(ProgramDir).filePath(href));
  const QString path = file.canonicalFilePath();
  // Both paths are canonical, so ".." and symbolic links are resolved before they are compared.
  // The added slash keeps a sibling such as /opt/app2 from matching the root /opt/app.
  if (root.isEmpty() || !file.isFile() || !path.startsWith(root + u'/')) return lkRefused;
  Target = path;
  return lkFile;
}

QImage HtmlPicture(const QString &Src, const QString &ProgramDir) {
  QString path;
  if (HtmlLinkTarget(Src, ProgramDir, path) != lkFile) return {};
  QByteArray bytes;
  // The canonical path has no link left: one put there since is not followed.
  const TPlainFileRead r = ReadPlainFile(
      path, HtmlPictureMaxBytes,
      [&](const char *Data, int64_t Size) {
        bytes.append(Data, qsizetype(Size));
        return true;
      },
      true);
  if (r != prOk) return {};
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(HtmlPictureMaxDecodedMB);
  return reader.read();
}
