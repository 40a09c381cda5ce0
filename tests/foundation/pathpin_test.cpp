// Pinned files and folders: the change of a name after the pin shows (a link or another folder
// put at it), and a confined write beneath the held folder reaches that folder, or refuses a file
// put at the pinned file's name since.
#include "foundation/pathpin.h"

#include "tests/common/filetesthelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <functional>

namespace {

class PathPinTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(QDir().mkpath(In("shared/proj")));
    ASSERT_TRUE(QDir().mkpath(In("elsewhere")));
    WriteBytes(In("shared/proj/data.csv"), "data\n");
    WriteBytes(In("elsewhere/data.csv"), "victim\n");
  }
  QString In(const QString &Rel) const { return QDir::cleanPath(Dir.filePath(Rel)); }
  // Saves through a temporary file, as the program's saves do.
  static bool Save(const QString &Path, const QByteArray &Bytes) {
    QSaveFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size() && f.commit();
  }
  void SwapForLink(const QString &Rel, const QString &Target) {
    ASSERT_TRUE(QDir().rename(In(Rel), In(Rel + ".old")));
    ASSERT_TRUE(QFile::link(In(Target), In(Rel)));
  }

 protected:
  QTemporaryDir Dir;
};

struct TMoveCase {
  const char *Name;
  std::function<void(PathPinTest &)> Change;
  const char *MovedFolder, *MovedFile;  // what Moved(false) and Moved(true) name
};

class PinMoves : public PathPinTest, public ::testing::WithParamInterface<TMoveCase> {};

TEST_P(PinMoves, TheNameThatNowLeadsElsewhereShows) {
  const TMoveCase &c = GetParam();
  TPathPin file = TPathPin::File(In("shared/proj/data.csv"));
  TPathPin folder = TPathPin::Folder(In("shared/proj"));
  ASSERT_FALSE(file.IsEmpty());
  ASSERT_FALSE(folder.IsEmpty());
  c.Change(*this);
  const auto named = [&](const char *rel) { return *rel ? In(rel) : QString(); };
  EXPECT_EQ(file.Moved(false), named(c.MovedFolder));
  EXPECT_EQ(file.Moved(true), named(c.MovedFile));
  EXPECT_EQ(folder.Moved(false), named(c.MovedFolder));
}

const TMoveCase MoveCases[] = {
    {"Nothing", [](PathPinTest &) {}, "", ""},
    {"FileRewritten",
     [](PathPinTest &t) {
       QFile::remove(t.In("shared/proj/data.csv"));
       WriteBytes(t.In("shared/proj/data.csv"), "new\n");
     },
     "", ""},
    {"FileSwappedForALink",
     [](PathPinTest &t) { t.SwapForLink("shared/proj/data.csv", "elsewhere/data.csv"); }, "",
     "shared/proj/data.csv"},
    {"FolderSwappedForALink", [](PathPinTest &t) { t.SwapForLink("shared/proj", "elsewhere"); },
     "shared/proj", "shared/proj"},
    {"FolderReplacedByAnotherFolder",
     [](PathPinTest &t) {
       ASSERT_TRUE(QDir().rename(t.In("shared/proj"), t.In("shared/proj.old")));
       ASSERT_TRUE(QDir().mkpath(t.In("shared/proj")));
     },
     "shared/proj", "shared/proj"},
    {"FolderAboveSwappedForALink",
     [](PathPinTest &t) {
       ASSERT_TRUE(QDir().mkpath(t.In("elsewhere/proj")));
       t.SwapForLink("shared", "elsewhere");
     },
     "shared/proj", "shared/proj"},
};

INSTANTIATE_TEST_SUITE_P(Changes, PinMoves, ::testing::ValuesIn(MoveCases),
                         [](const ::testing::TestParamInfo<TMoveCase> &info) {
                           return std::string(info.param.Name);
                         });

// The folder held open is written even once its name leads elsewhere: nothing reaches the place
// the name leads to now.
TEST_F(PathPinTest, AWriteBeneathTheHeldFolderStaysInIt) {
  const TPathPin pin = TPathPin::Folder(In("shared/proj"));
  SwapForLink("shared/proj", "elsewhere");
  TConfinedWrite w(pin.Dir(), pin.RealDir(), "data.csv");
  ASSERT_TRUE(w.Ok()) << w.Error().toStdString();
  ASSERT_TRUE(Save(w.Path(), "saved\n"));
  EXPECT_TRUE(w.Commit());
  EXPECT_EQ(ReadBytes(In("shared/proj.old/data.csv")), "saved\n");
  EXPECT_EQ(ReadBytes(In("elsewhere/data.csv")), "victim\n");
  QString error;
  EXPECT_TRUE(MakeFoldersBeneath(pin.Dir(), pin.RealDir(), "made", error)) << error.toStdString();
  EXPECT_TRUE(RemoveFileBeneath(pin.Dir(), pin.RealDir(), "data.csv", error));
  EXPECT_TRUE(QFileInfo(In("shared/proj.old/made")).isDir());
  EXPECT_FALSE(QFileInfo::exists(In("shared/proj.old/data.csv")));
  EXPECT_EQ(QDir(In("elsewhere")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"data.csv"}));
}

// A file put at the pinned file's name since is refused by the write and the removal; the file a
// write leaves is the one to expect next.
TEST_F(PathPinTest, AFileReplacedSinceThePinIsRefused) {
  TPathPin pin = TPathPin::File(In("shared/proj/data.csv"));
  ASSERT_TRUE(pin.Identity().has_value());
  {
    TConfinedWrite w(pin.Dir(), pin.RealDir(), "data.csv", pin.Identity());
    ASSERT_TRUE(w.Ok()) << w.Error().toStdString();
    ASSERT_TRUE(Save(w.Path(), "ours\n"));
    ASSERT_TRUE(w.Commit());
    ASSERT_TRUE(w.Written().has_value());
    EXPECT_NE(*w.Written(), *pin.Identity());
    pin.SetIdentity(w.Written());
  }
  {
    TConfinedWrite w(pin.Dir(), pin.RealDir(), "data.csv", pin.Identity());
    EXPECT_TRUE(w.Ok()) << w.Error().toStdString();
  }
  QFile::remove(In("shared/proj/data.csv"));
  WriteBytes(In("shared/proj/data.csv"), "theirs\n");
  TConfinedWrite w(pin.Dir(), pin.RealDir(), "data.csv", pin.Identity());
  EXPECT_FALSE(w.Ok());
  EXPECT_TRUE(w.Error().contains("replaced")) << w.Error().toStdString();
  QString error;
  EXPECT_FALSE(RemoveFileBeneath(pin.Dir(), pin.RealDir(), "data.csv", error, pin.Identity()));
  EXPECT_TRUE(error.contains("replaced")) << error.toStdString();
  EXPECT_EQ(ReadBytes(In("shared/proj/data.csv")), "theirs\n");
}

// The system gives a removed file's inode number to the next new file: a file put at the name that
// got the pinned file's number is still another file.
TEST_F(PathPinTest, AFileAtTheFreedInodeNumberIsRefused) {
  const QString name = In("shared/proj/data.csv");
  TPathPin pin = TPathPin::File(name);
  ASSERT_TRUE(pin.Identity().has_value());
  const auto inode = [&name] {
    struct stat st {};
    return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const ino_t pinned = inode();
  bool reused = false;
  for (int i = 0; i < 100 && !reused; ++i) {
    QFile::remove(name);
    WriteBytes(name, "theirs\n");
    reused = inode() == pinned;
  }
  if (!reused) GTEST_SKIP() << "this file system gave the name a new inode number";
  TConfinedWrite w(pin.Dir(), pin.RealDir(), "data.csv", pin.Identity());
  EXPECT_FALSE(w.Ok());
  EXPECT_TRUE(w.Error().contains("replaced")) << w.Error().toStdString();
}

// A file named through a link is pinned where the link led; a missing file pins its folder.
TEST_F(PathPinTest, ALinkedOrMissingFileIsPinnedWhereItLies) {
  ASSERT_TRUE(QFile::link(In("elsewhere/data.csv"), In("shared/proj/current.csv")));
  const TPathPin linked = TPathPin::File(In("shared/proj/current.csv"));
  EXPECT_EQ(linked.Name(), In("shared/proj/current.csv"));
  EXPECT_EQ(linked.Real(), QFileInfo(In("elsewhere/data.csv")).canonicalFilePath());
  EXPECT_EQ(linked.Moved(true), QString());
  const TPathPin missing = TPathPin::File(In("shared/proj/new.csv"));
  ASSERT_FALSE(missing.IsEmpty());
  EXPECT_FALSE(missing.Identity().has_value());
  EXPECT_TRUE(TPathPin::File(In("none/x.csv")).IsEmpty());
  EXPECT_TRUE(TPathPin::Folder(In("shared/proj/data.csv")).IsEmpty());
}

}  // namespace
