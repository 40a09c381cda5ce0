// Path inside a folder: prefixes that are not folders, links, "..", case and missing parts.
#include "foundation/pathplace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tree holds the folders prog/sub, prog2 and data, plus two links in data: one to the folder
// prog/sub, one to prog/new.txt, which is not created.
class PathPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    QDir root(FDir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("prog/sub")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("prog2")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("data")));
    ASSERT_TRUE(QFile::link(P("prog/sub"), P("data/link")));
    ASSERT_TRUE(QFile::link(P("prog/new.txt"), P("data/dangling")));
  }
  QString P(const char *rel) const { return QDir(FDir.path()).filePath(QString::fromLatin1(rel)); }
  // Both arguments become absolute paths below the temporary folder, and prog is the folder asked
  // about.
  TPathPlace Place(const char *path, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const {
    return PathPlace(P(path), P("prog"), cs);
  }
  QTemporaryDir FDir;
};

TEST_F(PathPlaceTest, ComponentsNotCharacters) {
  EXPECT_EQ(Place("prog"), ppInside);
  EXPECT_EQ(Place("prog/a.txt"), ppInside);
  EXPECT_EQ(Place("prog/sub/missing/deeper/a.txt"), ppInside);
  // "prog2" begins with the characters of "prog" but is its sibling, so a plain prefix comparison
  // would fail here.
  EXPECT_EQ(Place("prog2/a.txt"), ppOutside);
  EXPECT_EQ(Place("data/a.txt"), ppOutside);
  EXPECT_EQ(Place("./data/../prog/./a.txt"), ppInside);
  EXPECT_EQ(Place("prog/../data/a.txt"), ppOutside);
}

TEST_F(PathPlaceTest, LinksAreFollowed) {
  EXPECT_EQ(Place("data/link/a.txt"), ppInside);
  EXPECT_EQ(Place("data/link/../../data/a.txt"), ppOutside);  // ".." of prog/sub is prog
  EXPECT_EQ(Place("data/link/../a.txt"), ppInside);
  EXPECT_EQ(Place("data/dangling"), ppUnsure);
  // The folder argument is resolved too: data/link/.. is the parent of prog/sub, which is prog.
  EXPECT_EQ(PathPlace(P("prog/x.txt"), P("data/link/.."), Qt::CaseSensitive), ppInside);
}

TEST_F(PathPlaceTest, DoubtAndCase) {
  // Tidying the text alone would give prog/a.txt, but ".." below a folder that does not exist has
  // no certain target.
  EXPECT_EQ(Place("data/missing/../../prog/a.txt"), ppUnsure);
  EXPECT_EQ(Place("PROG/a.txt"), ppInside);
  EXPECT_EQ(Place("PROG/a.txt", Qt::CaseSensitive), ppOutside);
  EXPECT_EQ(PathPlace(P("prog/a.txt"), P("missingdir"), Qt::CaseSensitive), ppOutside);
  EXPECT_EQ(PathPlace(P("missingdir/a"), P("missingdir"), Qt::CaseSensitive), ppInside);
  // The current directory belongs to the whole process, so it is put back for later tests.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(P("prog")));
  EXPECT_EQ(PathPlace(QStringLiteral("a.txt"), P("prog"), Qt::CaseSensitive), ppInside);
  QDir::setCurrent(previous);
}

}  // namespace
