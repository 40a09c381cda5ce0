// HTML of the kind anyone may write into a data file's comment, a script's hints or a web page:
// it names pipes as a picture, a table's background and a style sheet, /dev/zero (which would
// fill the memory) and pictures inside and outside the program's folder. A view shows it safely
// when it opens none of the pipes and shows the one picture of the program's folder alone.
#pragma once

#include "tests/common/pipewatch.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

class THtmlBait {
 public:
  // ProgramDir (with its trailing "/") gets the picture "inside.png".
  explicit THtmlBait(const QString &ProgramDir)
      : FImage(FDir.filePath("image.pipe")),
        FBackground(FDir.filePath("background.pipe")),
        FStyle(FDir.filePath("style.pipe")) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    FMade = FImage.Made() && FBackground.Made() && FStyle.Made() &&
            picture.save(ProgramDir + "inside.png") && picture.save(FDir.filePath("outside.png"));
  }
  bool Made() const { return FMade; }

  QString Html() const {
    return QString(
               "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head><body>"
               "<p><img src=\"%2\"><img src=\"/dev/zero\"><img src=\"file:///dev/zero\"></p>"
               "<table background=\"%3\"><tr><td>cell</td></tr></table><p>"
               "<img src=\"inside.png\"><img src=\"../inside.png\"><img src=\"%4\"></p>"
               "</body></html>")
        .arg(FStyle.Path(), FImage.Path(), FBackground.Path(), FDir.filePath("outside.png"));
  }

  // View, laid out and drawn with Html, opened no pipe and shows the picture of the program's
  // folder, for every other name the empty stand-in.
  void ExpectShownSafely(QTextBrowser *View) const {
    View->document()->size();
    View->grab();
    EXPECT_FALSE(FImage.Opened());
    EXPECT_FALSE(FBackground.Opened());
    EXPECT_FALSE(FStyle.Opened());
    const auto shown = [View](const QString &Src) {
      return View->document()
          ->resource(QTextDocument::ImageResource, QUrl(Src))
          .value<QImage>()
          .size();
    };
    EXPECT_EQ(shown("inside.png"), QSize(3, 2));
    for (const QString &src :
         {QStringLiteral("/dev/zero"), QStringLiteral("file:///dev/zero"),
          QStringLiteral("../inside.png"), FImage.Path(), FDir.filePath("outside.png")})
      EXPECT_EQ(shown(src), QSize(1, 1)) << src.toStdString();
  }

 private:
  QTemporaryDir FDir;
  TPipeWatch FImage, FBackground, FStyle;
  bool FMade = false;
};
