// The pictures of the help pages: every picture a page links is a small PNG that loads and fits
// the viewer, every picture file is linked by a page, and the viewer shows the pictures of the
// pages the build bundles.
#include "shell/frmhelpviewer.h"
#include "tests/common/testpaths.h"
#include "tests/shell/shellfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

// The viewer is 720 px wide; a picture leaves room for its scroll bar.
constexpr int ViewerRoom = 680;

QString PagesDir() {
  return VareloSourceDir() + QStringLiteral("/docs/help/");
}

// The pictures each page links, by page name.
QMap<QString, QStringList> LinkedPictures() {
  static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
  QMap<QString, QStringList> linked;
  for (const QFileInfo &page :
       QDir(PagesDir()).entryInfoList({QStringLiteral("*.md")}, QDir::Files)) {
    QFile f(page.filePath());
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(f.readAll());
    for (auto it = picture.globalMatch(text); it.hasNext();)
      linked[page.completeBaseName()] << it.next().captured(1);
  }
  return linked;
}

TEST(HelpPictures, EveryLinkedPictureIsASmallPngThatFitsTheViewer) {
  const QMap<QString, QStringList> linked = LinkedPictures();
  ASSERT_FALSE(linked.isEmpty());
  for (auto it = linked.cbegin(); it != linked.cend(); ++it)
    for (const QString &target : it.value()) {
      const std::string where = it.key().toStdString() + ": " + target.toStdString();
      EXPECT_TRUE(target.startsWith(QLatin1String("pictures/")) &&
                  target.endsWith(QLatin1String(".png")))
          << where;
      const QString path = PagesDir() + target;
      QImage image;
      ASSERT_TRUE(image.load(path, "PNG")) << where;
      EXPECT_LE(image.width(), ViewerRoom) << where;
      EXPECT_LT(QFileInfo(path).size(), 60 * 1024) << where;
    }
}

TEST(HelpPictures, EveryPictureFileIsLinkedByAPage) {
  QSet<QString> linked;
  for (const QStringList &targets : LinkedPictures()) linked.unite(QSet<QString>(targets.begin(), targets.end()));
  const QStringList files = QDir(PagesDir() + QStringLiteral("pictures")).entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString &file : files)
    EXPECT_TRUE(linked.contains(QStringLiteral("pictures/") + file))
        << "docs/help/pictures/" << file.toStdString() << " is on no page";
}

class HelpPicturesInTheViewer : public ShellWorld {};

// The page in the viewer, from the build's home, holds each of its pictures as an image the
// viewer loads.
TEST_F(HelpPicturesInTheViewer, ShowThePicturesOfTheBundledPages) {
  LoadEnglishTexts();
  const QString help = VareloTestOutput() + QStringLiteral("/../resources/help/");
  const QMap<QString, QStringList> linked = LinkedPictures();
  TFrmHelpViewer viewer;
  for (auto it = linked.cbegin(); it != linked.cend(); ++it) {
    viewer.ShowTopic(help, QStringLiteral("webbook/") + it.key());
    QTextDocument &doc = *viewer.Browser()->document();
    QStringList shown;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      for (auto f = b.begin(); !f.atEnd(); ++f)
        if (f.fragment().charFormat().isImageFormat())
          shown << f.fragment().charFormat().toImageFormat().name();
    EXPECT_EQ(shown, it.value()) << it.key().toStdString();
    for (const QString &name : shown) {
      const QVariant data = doc.resource(QTextDocument::ImageResource, QUrl(name));
      QImage image = data.value<QImage>();
      if (image.isNull()) image = QImage::fromData(data.toByteArray());
      EXPECT_FALSE(image.isNull()) << it.key().toStdString() << ": " << name.toStdString();
    }
  }
}

}  // namespace
