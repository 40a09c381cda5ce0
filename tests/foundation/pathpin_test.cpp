// Pinned files and folders: the change of a name after the pin shows (a link or another folder
// put at it), and a confined write beneath the held folder reaches that folder, or refuses a file
// put at the pinned file's name since.
#include "foundation/pathpin.h"

#include "tests/common/filetesthelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A name that is a link is pinned as the link, never where it leads; a missing file pins its
// folder.
TEST_F(PathPinTest, ALinkedOrMissingFileIsPinnedAtItsOwnName) {
  ASSERT_TRUE(QFile::link(In("elsewhere/data.csv"), In("shared/proj/current.csv")));
  const TPathPin linked = TPathPin::File(In("shared/proj/current.csv"));
  EXPECT_EQ(linked.Name(), In("shared/proj/current.csv"));
  EXPECT_TRUE(linked.IsLink());
  EXPECT_EQ(linked.Real(), QFileInfo(In("shared/proj")).canonicalFilePath() + "/current.csv");
  EXPECT_FALSE(linked.Identity().has_value());
  TConfinedWrite w(linked.Dir(), linked.RealDir(), "current.csv", linked.Identity());
  EXPECT_FALSE(w.Ok());
  EXPECT_FALSE(TPathPin::File(In("shared/proj/data.csv")).IsLink());
  const TPathPin missing = TPathPin::File(In("shared/proj/new.csv"));
  ASSERT_FALSE(missing.IsEmpty());
  EXPECT_FALSE(missing.IsLink());
  EXPECT_FALSE(missing.Identity().has_value());
  EXPECT_TRUE(TPathPin::File(In("none/x.csv")).IsEmpty());
  EXPECT_TRUE(TPathPin::Folder(In("shared/proj/data.csv")).IsEmpty());
}

// A file read through its pinned read is the file opened: a link renamed over its name after the
// open (as another user of the folder does the moment the file is opened) changes neither what
// is read nor what the pin holds, and the pin shows that the name now leads elsewhere.
TEST_F(PathPinTest, APinnedReadHoldsTheFileOpenedWhateverIsPutAtItsName) {
  const QString name = In("shared/proj/data.csv");
  const TPinnedRead read(name);
  ASSERT_TRUE(read.Ok()) << read.Error().toStdString();
  const std::optional<TFileIdentity> opened =
      FileIdentityAt(AT_FDCWD, QFile::encodeName(name).constData());
  SwapForLink("shared/proj/data.csv", "elsewhere/data.csv");
  EXPECT_EQ(ReadBytes(read.Path()), "data\n");
  EXPECT_EQ(read.Pin().Identity(), opened);
  EXPECT_FALSE(read.Pin().IsLink());
  EXPECT_EQ(read.Pin().Moved(true), name);
  TConfinedWrite w(read.Pin().Dir(), read.Pin().RealDir(), "data.csv", read.Pin().Identity());
  EXPECT_FALSE(w.Ok());
  EXPECT_EQ(ReadBytes(In("elsewhere/data.csv")), "victim\n");
}

// A link, a FIFO (which would block the reader until its other end writes), a folder and a
// missing name are refused with the reason; only a missing one counts as missing.
TEST_F(PathPinTest, APinnedReadRefusesWhatIsNoPlainFileOfItsOwnName) {
  ASSERT_TRUE(QFile::link(In("elsewhere/data.csv"), In("shared/proj/linked.csv")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(In("shared/proj/fifo.csv")).constData(), 0600), 0);
  const struct {
    const char *Rel, *Why;
    bool Missing;
  } cases[] = {
      {"shared/proj/linked.csv", "is a link to", false},
      {"shared/proj/fifo.csv", "no plain file", false},
      {"shared/proj", "no plain file", false},
      {"shared/proj/none.csv", "does not exist", true},
      {"none/none.csv", "does not exist", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Rel);
    const TPinnedRead read(In(c.Rel));
    EXPECT_FALSE(read.Ok());
    EXPECT_EQ(read.Missing(), c.Missing);
    EXPECT_TRUE(read.Error().contains(QLatin1String(c.Why))) << read.Error().toStdString();
    EXPECT_TRUE(read.Path().isEmpty());
  }
  const TPinnedRead linked(In("shared/proj/linked.csv"));
  EXPECT_TRUE(linked.Error().contains(In("elsewhere/data.csv"))) << linked.Error().toStdString();
}

// Another user who puts a link at a part of the folder's name chooses where the name leads: such
// a link is not followed, also when an own link leads to it. A link of the user or of root is.
// Giving a link to another user takes root; without that right the test is skipped.
TEST_F(PathPinTest, AFolderReachedThroughALinkOfAnotherUserIsRefused) {
  ASSERT_TRUE(QFile::link(In("elsewhere"), In("shared/foreign")));
  ASSERT_TRUE(QFile::link(In("elsewhere"), In("shared/own")));
  ASSERT_TRUE(QFile::link(In("shared"), In("via")));
  const uid_t other = ::geteuid() == 12345 ? 12346 : 12345;
  if (::lchown(QFile::encodeName(In("shared/foreign")).constData(), other, other) != 0)
    GTEST_SKIP() << "a link cannot be given to another user here";
  for (const char *rel : {"shared/foreign/data.csv", "via/foreign/data.csv"}) {
    SCOPED_TRACE(rel);
    const TPinnedRead read(In(rel));
    EXPECT_FALSE(read.Ok());
    EXPECT_FALSE(read.Missing());
    EXPECT_TRUE(read.Error().contains(In("shared/foreign"))) << read.Error().toStdString();
    EXPECT_TRUE(read.Error().contains(In("elsewhere"))) << read.Error().toStdString();
    EXPECT_TRUE(TPathPin::File(In(rel)).IsEmpty());
  }
  EXPECT_TRUE(TPathPin::Folder(In("shared/foreign")).IsEmpty());
  for (const char *rel : {"shared/own/data.csv", "via/own/data.csv", "via/proj/data.csv"}) {
    SCOPED_TRACE(rel);
    const TPinnedRead read(In(rel));
    ASSERT_TRUE(read.Ok()) << read.Error().toStdString();
    EXPECT_EQ(read.Pin().RealDir(), QFileInfo(In(rel)).canonicalPath());
  }
}

}  // namespace
