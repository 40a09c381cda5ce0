// The confined write, with openat2 and step by step: writes in place and through a temporary
// file reach the file named; a link on the way or at the name, a second hard link and a name
// flipped to a link after the check send nothing elsewhere; folders are made and files removed
// without following links.
#include "foundation/confinedwrite.h"

#include "tests/common/filetesthelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ConfinedWriteTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ConfinedWriteStepwise = GetParam();
    Root = QFileInfo(Dir.filePath("root")).absoluteFilePath();
    ASSERT_TRUE(QDir().mkpath(Root + "/sub"));
    Root = QFileInfo(Root).canonicalFilePath();
    Victim = Dir.filePath("victim.txt");
    WriteBytes(Victim, "victim\n");
  }
  void TearDown() override { ConfinedWriteStepwise = false; }

  QString In(const QString &Rel) const { return Root + u'/' + Rel; }
  // Nothing but the names given is left in the folder (no private folder of a write).
  QStringList Entries(const QString &Rel) const {
    return QDir(In(Rel)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                   QDir::System);
  }
  static bool Append(const QString &Path, const QByteArray &Bytes) {
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(Bytes) == Bytes.size();
  }
  static bool Save(const QString &Path, const QByteArray &Bytes) {
    QSaveFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size() && f.commit();
  }

  QTemporaryDir Dir;
  QString Root, Victim;
};

TEST_P(ConfinedWriteTest, WritesInPlaceThroughATemporaryFileAndAsNewFile) {
  WriteBytes(In("sub/a.txt"), "old\n");
  {
    TConfinedWrite w(Root, "sub/a.txt");
    ASSERT_TRUE(w.Ok()) << w.Error().toStdString();
    EXPECT_TRUE(w.Path().endsWith("/a.txt"));
    EXPECT_TRUE(QFileInfo(w.Path()).isFile());  // the old file, for writers that look first
    EXPECT_TRUE(Append(w.Path(), "more\n"));
    EXPECT_TRUE(w.Commit());
  }
  EXPECT_EQ(ReadBytes(In("sub/a.txt")), "old\nmore\n");
  {
    TConfinedWrite w(Root, "sub/a.txt");
    ASSERT_TRUE(w.Ok());
    EXPECT_TRUE(Save(w.Path(), "new\n"));
    EXPECT_TRUE(w.Commit());
  }
  EXPECT_EQ(ReadBytes(In("sub/a.txt")), "new\n");
  {
    TConfinedWrite w(Root, "sub/b.csv");
    ASSERT_TRUE(w.Ok());
    EXPECT_FALSE(QFileInfo::exists(w.Path()));
    EXPECT_TRUE(Save(w.Path(), "b\n"));
    EXPECT_TRUE(w.Commit());
  }
  EXPECT_EQ(ReadBytes(In("sub/b.csv")), "b\n");
  EXPECT_EQ(Entries("sub"), QStringList({"a.txt", "b.csv"}));
  // A writer that fails leaves the old file and nothing else.
  {
    TConfinedWrite w(Root, "sub/a.txt");
    ASSERT_TRUE(w.Ok());
    QSaveFile f(w.Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("half");
    f.cancelWriting();
    EXPECT_FALSE(f.commit());
    EXPECT_TRUE(w.Commit());
  }
  EXPECT_EQ(ReadBytes(In("sub/a.txt")), "new\n");
  EXPECT_EQ(Entries("sub"), QStringList({"a.txt", "b.csv"}));
}

struct TRefusedCase {
  const char *Name;
  std::function<void(const QString &Root, const QString &Victim)> Plant;
  const char *Rel;
};

TEST_P(ConfinedWriteTest, LinksAndSecondNamesAreRefusedBeforeAnythingIsWritten) {
  const TRefusedCase cases[] = {
      {"link at the name",
       [](const QString &r, const QString &v) { QFile::link(v, r + "/sub/l.txt"); }, "sub/l.txt"},
      {"link to a folder on the way",
       [](const QString &r, const QString &v) {
         QFile::link(QFileInfo(v).absolutePath(), r + "/sub/out");
       },
       "sub/out/victim.txt"},
      {"link to a folder of the allowed folder",
       [](const QString &r, const QString &) { QFile::link(r + "/sub", r + "/alias"); },
       "alias/x.txt"},
      {"second hard link",
       [](const QString &r, const QString &v) {
         ASSERT_EQ(::link(QFile::encodeName(v).constData(),
                          QFile::encodeName(r + "/sub/h.txt").constData()),
                   0);
       },
       "sub/h.txt"},
      {"no plain file",
       [](const QString &r, const QString &) {
         ASSERT_EQ(::mkfifo(QFile::encodeName(r + "/sub/fifo").constData(), 0600), 0);
       },
       "sub/fifo"},
      {"dot-dot", [](const QString &, const QString &) {}, "sub/../../victim.txt"},
  };
  for (const TRefusedCase &c : cases) {
    SCOPED_TRACE(c.Name);
    c.Plant(Root, Victim);
    TConfinedWrite w(Root, QString::fromLatin1(c.Rel));
    EXPECT_FALSE(w.Ok());
    EXPECT_FALSE(w.Error().isEmpty());
    EXPECT_TRUE(w.Path().isEmpty());
    EXPECT_FALSE(w.Commit());
  }
  EXPECT_EQ(ReadBytes(Victim), "victim\n");
  EXPECT_FALSE(QFileInfo::exists(In("sub/x.txt")));
  EXPECT_EQ(Entries("sub"), QStringList({"fifo", "h.txt", "l.txt", "out"}));
}

// Another user flips the name to a link between the check and the write: the bytes stay with the
// file that was checked (in place), or a new file replaces the link instead of following it (a
// save through a temporary file), which then leaves no link at the name.
TEST_P(ConfinedWriteTest, ANameFlippedToALinkAfterTheCheckSendsNothingThere) {
  const std::pair<bool (*)(const QString &, const QByteArray &), bool> writers[] = {
      {Append, true}, {Save, false}};
  for (const auto &[write, linkStays] : writers) {
    SCOPED_TRACE(linkStays ? "in place" : "new file");
    QFile::remove(In("sub/a.txt"));
    WriteBytes(In("sub/a.txt"), "old\n");
    TConfinedWrite w(Root, "sub/a.txt");
    ASSERT_TRUE(w.Ok());
    ASSERT_TRUE(QFile::remove(In("sub/a.txt")));
    ASSERT_TRUE(QFile::link(Victim, In("sub/a.txt")));
    EXPECT_TRUE(write(w.Path(), "new\n"));
    EXPECT_TRUE(w.Commit());
    EXPECT_EQ(ReadBytes(Victim), "victim\n");
    EXPECT_EQ(QFileInfo(In("sub/a.txt")).isSymLink(), linkStays);
  }
  EXPECT_EQ(ReadBytes(In("sub/a.txt")), "new\n");
}

// The writer fails on a missing folder, or a folder at the name, as it would without the checks.
TEST_P(ConfinedWriteTest, AMissingFolderOrAFolderAtTheNameMakesTheWriterFail) {
  for (const char *rel : {"none/deeper/x.txt", "sub"}) {
    SCOPED_TRACE(rel);
    TConfinedWrite w(Root, QString::fromLatin1(rel));
    ASSERT_TRUE(w.Ok()) << w.Error().toStdString();
    EXPECT_FALSE(Save(w.Path(), "x"));
    EXPECT_FALSE(Append(w.Path(), "x"));
    EXPECT_TRUE(w.Commit());
  }
  EXPECT_FALSE(QFileInfo::exists(In("none")));
  EXPECT_EQ(Entries(""), QStringList({"sub"}));
  EXPECT_EQ(Entries("sub"), QStringList());
}

// A folder the user may not write to is named in the message, not the write's private folder.
TEST_P(ConfinedWriteTest, AFolderWithoutWritePermissionIsNamed) {
  const QByteArray sub = QFile::encodeName(In("sub"));
  ASSERT_EQ(::chmod(sub.constData(), 0555), 0);
  const int fd = ::open(sub.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // root writes anywhere: the write runs with the file rights of another user then
  const bool root = ::geteuid() == 0;
  if (root) ::setfsuid(65534);
  TConfinedWrite w(fd, In("sub"), QStringLiteral("x.csv"));
  if (root) ::setfsuid(0);
  ::close(fd);
  ::chmod(sub.constData(), 0755);
  EXPECT_FALSE(w.Ok());
  EXPECT_EQ(w.Error(),
            QStringLiteral("the folder \"%1\" is not writable (Permission denied)").arg(In("sub")));
  EXPECT_EQ(Entries("sub"), QStringList());
}

TEST_P(ConfinedWriteTest, FoldersAreMadeAndFilesRemovedWithoutFollowingLinks) {
  QString error;
  EXPECT_TRUE(MakeFoldersBeneath(Root, "sub/x/y", error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(In("sub/x/y")).isDir());
  EXPECT_TRUE(MakeFoldersBeneath(Root, "sub/x/y", error));
  ASSERT_TRUE(QFile::link(Dir.path(), In("out")));
  EXPECT_FALSE(MakeFoldersBeneath(Root, "out/made", error));
  EXPECT_TRUE(error.contains("link")) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath("made")));

  WriteBytes(In("sub/gone.txt"), "g");
  EXPECT_TRUE(RemoveFileBeneath(Root, "sub/gone.txt", error));
  EXPECT_FALSE(QFileInfo::exists(In("sub/gone.txt")));
  ASSERT_TRUE(QFile::link(Victim, In("sub/l.txt")));
  EXPECT_FALSE(RemoveFileBeneath(Root, "sub/l.txt", error));
  EXPECT_FALSE(RemoveFileBeneath(Root, "out/victim.txt", error));
  EXPECT_FALSE(RemoveFileBeneath(Root, "sub/x", error));  // a folder
  EXPECT_EQ(ReadBytes(Victim), "victim\n");
  EXPECT_TRUE(QFileInfo(In("sub/l.txt")).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(Ways, ConfinedWriteTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "StepByStep" : "Openat2";
                         });

}  // namespace
