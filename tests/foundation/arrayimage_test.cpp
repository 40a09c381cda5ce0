// Integer tables as pictures: file formats, magnification, clipboard hook and result codes.
#include "foundation/arrayimage.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two columns, three rows: red, green, blue over white, black, grey.
const TInt2DArray Table{{0x0000FF, 0x00FF00, 0xFF0000}, {0xFFFFFF, 0x000000, 0x808080}};

// SetImageClipboard installs its hook outside the fixture, so it would outlive a test. TearDown
// removes it, because EmptyNameGoesToTheClipboard installs a lambda that refers to a local QImage.
class SaveMatrixAsImgTest : public ::testing::Test {
 protected:
  void TearDown() override { SetImageClipboard({}); }
  QString Path(const char *name) const {
    return QDir(FDir.path()).filePath(QString::fromLatin1(name));
  }
  QTemporaryDir FDir;
};

TEST_F(SaveMatrixAsImgTest, LosslessFormatsKeepEveryCell) {
  for (const char *name : {"t.bmp", "t.PNG"}) {
    ASSERT_EQ(SaveMatrixAsImg(Path(name), Table, 3), 0) << name;
    const QImage img(Path(name));
    ASSERT_EQ(img.size(), QSize(6, 9)) << name;
    for (int x = 0; x < 6; ++x) {
      for (int y = 0; y < 9; ++y) {
        // Table is indexed column first, and dividing by the magnification 3 maps a pixel to its
        // cell: (1, 7) gives Table[0][2]. Red sits in the low byte there, so 0xFF0000 must come
        // out as pure blue.
        const uint32_t c = uint32_t(Table[x / 3][y / 3]);
        EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, qRgb(c & 0xff, (c >> 8) & 0xff, c >> 16) & 0xFFFFFF);
      }
    }
  }
}

TEST_F(SaveMatrixAsImgTest, JpegIsWritten) {
  ASSERT_EQ(SaveMatrixAsImg(Path("t.jpg"), Table, 10), 0);
  const QImage img(Path("t.jpg"));
  EXPECT_EQ(img.size(), QSize(20, 30));
  // JPEG is lossy, so only a strong red is asked of a pixel in the middle of the first 10 by 10
  // cell.
  EXPECT_GT(qRed(img.pixel(5, 5)), 200);
}

struct CodeCase {
  const char *name;
  int mag;
  int code;
};

// With both faults present, an unsupported extension wins over the magnification (-1), but with no
// extension at all the magnification wins (-2).
TEST_F(SaveMatrixAsImgTest, ResultCodes) {
  for (const CodeCase &c : {CodeCase{"t.gif", 3, -1},
                            {"t.png", 0, -2},
                            {"t.gif", 0, -1},
                            {"t.bmp", 11, -2},
                            {"noextension", 2, -1},
                            {"noextension", 0, -2}}) {
    EXPECT_EQ(SaveMatrixAsImg(Path(c.name), Table, c.mag), c.code) << c.name << " " << c.mag;
  }
  EXPECT_EQ(SaveMatrixAsImg(Path("e.png"), {}, 1), -3);
  EXPECT_EQ(SaveMatrixAsImg(Path("e.png"), {{}, {}}, 1), -3);
  EXPECT_EQ(SaveMatrixAsImg(Path("missing/folder/t.png"), Table, 1), -3);
  EXPECT_TRUE(QDir(FDir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(SaveMatrixAsImgTest, FailedSaveKeepsTheOldFile) {
  QFile old(Path("t.png"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  EXPECT_EQ(SaveMatrixAsImg(Path("t.png"), {}, 1), -3);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST_F(SaveMatrixAsImgTest, EmptyNameGoesToTheClipboard) {
  QImage taken;
  SetImageClipboard([&](const QImage &img) {
    taken = img;
    return true;
  });
  ASSERT_EQ(SaveMatrixAsImg(QString(), Table, 2), 0);
  EXPECT_EQ(taken.size(), QSize(4, 6));
  // At magnification 2, pixel (3, 5) is the last corner and belongs to column 1, row 2, the grey
  // cell.
  EXPECT_EQ(taken.pixel(3, 5) & 0xFFFFFF, 0x808080u);
  SetImageClipboard([](const QImage &) { return false; });
  EXPECT_EQ(SaveMatrixAsImg(QString(), Table, 2), -3);
  // An empty function brings back the application's own clipboard, which needs a QGuiApplication.
  SetImageClipboard({});
  ASSERT_TRUE(qGuiApp);
  ASSERT_EQ(SaveMatrixAsImg(QString(), Table, 3), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(6, 9));
}

}  // namespace
