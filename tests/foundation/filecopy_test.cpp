// Copying one file: overwrite rule, permissions, and an intact target after a failed copy.
#include "foundation/filecopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
  QByteArray Get(const char *name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir FDir;
};

TEST_F(CopyOneFileTest, CopiesContentAndPermissions) {
  QByteArray big(3 << 20, 'x');
  big[12345] = 'y';
  Put("src.bin", big);
  QFile::setPermissions(Path("src.bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_TRUE(CopyOneFile(Path("src.bin"), Path("dst.bin"), false));
  EXPECT_EQ(Get("dst.bin"), big);
  EXPECT_TRUE(QFile::permissions(Path("dst.bin")) & QFile::ExeOwner);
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
  EXPECT_FALSE(CopyOneFile(FDir.path(), Path("dst.txt"), true));
  EXPECT_EQ(Get("dst.txt"), "old");
  Put("src.txt", "new");
  EXPECT_FALSE(CopyOneFile(Path("src.txt"), Path("no/such/folder/dst.txt"), true));
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), (QStringList{"dst.txt", "src.txt"}));
}

}  // namespace
