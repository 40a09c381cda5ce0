// Copying one file: overwrite rule, permissions, and an intact target after a failed copy.
#include "foundation/filecopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own fixture object and so a fresh temporary folder, which goes away with its
// contents when the test ends.
class CopyOneFileTest : public ::testing::Test {
 protected:
  QString Path(const char *name) const {
    return QDir(FDir.path()).filePath(QString::fromLatin1(name));
  }
  void Put(const char *name, const QByteArray &data) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  // A file that can't be opened reads as "<missing>", so a comparison tells it from an empty one.
  QByteArray Get(const char *name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir FDir;
};

TEST_F(CopyOneFileTest, CopiesContentAndPermissions) {
  QByteArray big(3 << 20, 'x');
  // One odd byte at offset 12345 among 3145728 equal ones would expose blocks written in the wrong
  // place.
  big[12345] = 'y';
  Put("src.bin", big);
  QFile::setPermissions(Path("src.bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QDateTime stamp(QDate(2020, 5, 17), QTime(8, 30));
  {
    // ReadWrite opens without truncating, and setFileTime needs an open file. The block closes the
    // file before the copy starts.
    QFile src(Path("src.bin"));
    ASSERT_TRUE(src.open(QIODevice::ReadWrite));
    ASSERT_TRUE(src.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(CopyOneFile(Path("src.bin"), Path("dst.bin"), false));
  EXPECT_EQ(Get("dst.bin"), big);
  EXPECT_TRUE(QFile::permissions(Path("dst.bin")) & QFile::ExeOwner);
  EXPECT_EQ(QFileInfo(Path("dst.bin")).lastModified(), stamp);
}

TEST_F(CopyOneFileTest, ExistingTargetNeedsOverwrite) {
  Put("src.txt", "new");
  Put("dst.txt", "old");
  EXPECT_FALSE(CopyOneFile(Path("src.txt"), Path("dst.txt"), false));
  EXPECT_EQ(Get("dst.txt"), "old");
  EXPECT_TRUE(CopyOneFile(Path("src.txt"), Path("dst.txt"), true));
  EXPECT_EQ(Get("dst.txt"), "new");
}

TEST_F(CopyOneFileTest, FailuresLeaveTargetAlone) {
  Put("dst.txt", "old");
  EXPECT_FALSE(CopyOneFile(Path("missing.txt"), Path("dst.txt"), true));
  // A folder as source, and below as target, has to fail even with overwriting allowed.
  EXPECT_FALSE(CopyOneFile(FDir.path(), Path("dst.txt"), true));
  Put("src.txt", "new");
  EXPECT_FALSE(CopyOneFile(Path("src.txt"), FDir.path(), true));
  EXPECT_EQ(Get("dst.txt"), "old");
  EXPECT_FALSE(CopyOneFile(Path("src.txt"), Path("no/such/folder/dst.txt"), true));
  // entryList sorts by name, so this exact list also shows that no partial or temporary file
  // stayed behind.
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), (QStringList{"dst.txt", "src.txt"}));
}

}  // namespace
