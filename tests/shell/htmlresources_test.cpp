// What the HTML views of outside text may open and show: web and mail addresses and files of the
// program's folder for a link; a picture only from a plain file of that folder, within a size.
#include "shell/htmlresources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

TEST(HtmlResources, Links) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("help");
  QFile inside(dir.path() + "/help/notes.html");
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
  inside.close();
  QFile outside(dir.path() + "/../h54_outside.html");
  const QString program = dir.path() + "/";
  QString target;
  EXPECT_EQ(HtmlLinkTarget("https://example.org/a", program, target), lkAddress);
  EXPECT_EQ(target, "https://example.org/a");
  EXPECT_EQ(HtmlLinkTarget("HTTP://example.org", program, target), lkAddress);
  EXPECT_EQ(HtmlLinkTarget("mailto:desk@example.org", program, target), lkAddress);
  EXPECT_EQ(HtmlLinkTarget("help/notes.html", program, target), lkFile);
  EXPECT_EQ(target, QFileInfo(inside).canonicalFilePath());
  for (const char *refused :
       {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "/etc/passwd",
        "../h54_outside.html", "help/missing.html", "help", ""})
    EXPECT_EQ(HtmlLinkTarget(refused, program, target), lkRefused) << refused;
}

// A picture is read only as a relative name of a plain file inside the program's
// folder, within the size cap; nothing else is read.
TEST(HtmlResources, Pictures) {
  QTemporaryDir dir;
  const QString program = dir.filePath("program") + "/";
  QDir().mkpath(program + "pics");
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(program + "pics/a.png"));
  ASSERT_TRUE(picture.save(dir.filePath("outside.png")));
  QFile big(program + "big.png");
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(HtmlPictureMaxBytes + 1));
  big.close();
  QFile text(program + "notes.txt");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no picture");
  text.close();
  ASSERT_EQ(mkfifo(QFile::encodeName(program + "pipe.png").constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(dir.filePath("outside.png"), program + "link.png"));
  EXPECT_EQ(HtmlPicture("pics/a.png", program).size(), QSize(3, 2));
  for (const char *refused :
       {"pipe.png", "big.png", "notes.txt", "link.png", "../outside.png", "/dev/zero",
        "file:///dev/zero", "https://example.org/a.png", "data:image/png;base64,AAAA", ""})
    EXPECT_TRUE(HtmlPicture(refused, program).isNull()) << refused;
}

}  // namespace
