// The confined write on the Linux *at calls and /proc/self/fd.
#include "foundation/confinedwrite.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// An owned file descriptor.
class TFd {
 public:
  TFd() = default;
  explicit TFd(int fd) : FFd(fd) {}
  ~TFd() { Reset(); }
  TFd(TFd &&o) noexcept : FFd(std::exchange(o.FFd, -1)) {}
  TFd &operator=(TFd &&o) noexcept {
    // Without the self-assignment test Reset would close the very descriptor being taken over.
    if (this != &o) {
      Reset();
      FFd = std::exchange(o.FFd, -1);
    }
    return *this;
  }
  int Get() const { return FFd; }
  bool Valid() const { return FFd >= 0; }
  void Reset() {
    // For -1 close is not called, so the errno of a failed open survives the move into a TFd;
    // CheckExisting reads it after such a move.
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
  }

 private:
  int FFd = -1;
};

constexpr int DirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

QByteArray Native(const QString &s) {
  return QFile::encodeName(s);
}

QString WayError(const QString &Name, int error) {
  if (error == ELOOP || error == EXDEV)
    return QStringLiteral("\"%1\" is a link or lies behind one").arg(Name);
  return QStringLiteral("\"%1\": %2").arg(Name, QString::fromLocal8Bit(std::strerror(error)));
}

// The path leads to the open folder or file itself, even after a rename, and holds just in this
// process and as long as fd stays open.
QString ProcFd(int fd) {
  return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

// O_NOFOLLOW does not stop "..", so the step-by-step walk depends on this test to stay below its
// start. An empty list passes.
bool PlainParts(const QStringList &parts) {
  for (const QString &p : parts)
    if (p == u"." || p == u"..") return false;
  return true;
}

// Where a walk down the folders ended: the deepest folder opened, how many parts were opened and
// why the next one was not (0 when all were).
struct TWay {
  TFd Dir;
  qsizetype Reached = 0;
  int Error = 0;
};

// The folder Name in Dir, not followed when it is a link (errno ELOOP then).
int OpenStep(int Dir, const QByteArray &Name) {
  const int fd = ::openat(Dir, Name.constData(), DirFlags | O_NOFOLLOW);
  // O_DIRECTORY answers a link with ENOTDIR.
  struct stat st {};
  if (fd < 0 && errno == ENOTDIR &&
      ::fstatat(Dir, Name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
    errno = ELOOP;
  return fd;
}

// Takes over From. Each folder is opened relative to the one before, which the assignment to Dir
// closes; on a failure Dir stays at the last folder that opened.
TWay WalkSteps(TFd From, const QStringList &Parts) {
  TWay w;
  w.Dir = std::move(From);
  for (const QString &part : Parts) {
    const int fd = OpenStep(w.Dir.Get(), Native(part));
    if (fd < 0) {
      w.Error = errno;
      break;
    }
    w.Dir = TFd(fd);
    ++w.Reached;
  }
  return w;
}

// openat2 is missing on kernels before 5.6 and may be blocked by a sandbox.
bool NoOpenat2(int error) {
  return error == ENOSYS || error == EPERM || error == E2BIG;
}

// The folders Parts below From (AT_FDCWD with an absolute path from "/"). openat2 answers most
// walks in one call; a missing folder is looked for step by step, to know how deep the way goes.
TWay OpenWay(int From, bool Absolute, const QStringList &Parts) {
  if (!ConfinedWriteStepwise) {
    open_how how{};
    how.flags = DirFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | (Absolute ? 0 : RESOLVE_BENEATH);
    // An empty path would fail with ENOENT; "." opens From itself.
    const QByteArray path =
        Native(Absolute ? u'/' + Parts.join(u'/') : Parts.isEmpty() ? QStringLiteral(".")
                                                                    : Parts.join(u'/'));
    const int fd = int(::syscall(SYS_openat2, From, path.constData(), &how, sizeof how));
    if (fd >= 0) {
      TWay w;
      w.Dir = TFd(fd);
      w.Reached = Parts.size();
      return w;
    }
    const int error = errno;
    // Other errors, such as a link on the way, are final: Dir is empty and Reached 0 then. ENOENT
    // goes on to the walk, which finds the deepest existing folder.
    if (error != ENOENT && !NoOpenat2(error)) {
      TWay w;
      w.Error = error;
      return w;
    }
  }
  // The walk closes what it is given, so it gets a copy and the caller's From stays open.
  const int start = Absolute ? ::open("/", DirFlags) : ::fcntl(From, F_DUPFD_CLOEXEC, 0);
  if (start < 0) {
    TWay w;
    w.Error = errno;
    return w;
  }
  return WalkSteps(TFd(start), Parts);
}

// Root itself, opened from "/" without following a link.
TFd OpenRoot(const QString &Root, QString &Error) {
  const QStringList parts = Root.split(u'/', Qt::SkipEmptyParts);
  if (!Root.startsWith(u'/') || !PlainParts(parts)) {
    Error = QStringLiteral("\"%1\" is no real folder name").arg(Root);
    return {};
  }
  TWay w = OpenWay(AT_FDCWD, true, parts);
  if (w.Error != 0) Error = WayError(Root, w.Error);
  return w.Error == 0 ? std::move(w.Dir) : TFd();
}

// The names in Dir (without "." and "..").
QStringList Entries(int Dir) {
  QStringList names;
  // closedir closes the descriptor it reads from, hence the copy. The copy shares its read
  // position with Dir, so a second listing through the same Dir would start where the first ended.
  const int fd = ::fcntl(Dir, F_DUPFD_CLOEXEC, 0);
  DIR *d = fd < 0 ? nullptr : ::fdopendir(fd);
  if (!d) {
    if (fd >= 0) ::close(fd);
    return names;
  }
  while (const dirent *e = ::readdir(d)) {
    const QString name = QFile::decodeName(e->d_name);
    if (name != u"." && name != u"..") names << name;
  }
  ::closedir(d);
  return names;
}

// Empties a folder of ours, never leaving it through a link.
void RemoveEntries(int Dir) {
  // The names are collected before the first removal, so deleting does not disturb the reading.
  // Errors are passed over: what cannot be removed stays.
  for (const QString &name : Entries(Dir)) {
    const QByteArray n = Native(name);
    struct stat st {};
    if (::fstatat(Dir, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      const TFd sub(::openat(Dir, n.constData(), DirFlags | O_NOFOLLOW));
      if (sub.Valid()) RemoveEntries(sub.Get());
      ::unlinkat(Dir, n.constData(), AT_REMOVEDIR);
    } else {
      ::unlinkat(Dir, n.constData(), 0);
    }
  }
}

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

TFileIdentity IdentityOf(int Dir, const QByteArray &Name) {
  return FileIdentityAt(Dir, Name.constData()).value_or(TFileIdentity{});
}

QString ReplacedError(const QString &Name) {
  return QStringLiteral("\"%1\" is another file now than the one meant: it was replaced").arg(Name);
}

// A copy of Dir that the caller may own.
TFd Held(int Dir) {
  return TFd(::fcntl(Dir, F_DUPFD_CLOEXEC, 0));
}

}  // namespace

std::optional<TFileIdentity> FileIdentityAt(int Dir, const char *Name) {
  struct statx st {};
  // With an empty name statx describes Dir itself, which works for an O_PATH descriptor too. Name
  // must not be null.
  const int flags = AT_SYMLINK_NOFOLLOW | (*Name ? 0 : AT_EMPTY_PATH);
  if (::statx(Dir, Name, flags, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0 ||
      !S_ISREG(st.stx_mode))
    return std::nullopt;
  TFileIdentity id{quint64(makedev(st.stx_dev_major, st.stx_dev_minor)), quint64(st.stx_ino)};
  // An inode number can be used again after a deletion; the birth time tells the new file from the
  // old. File systems without it leave BirthNs at its default.
  if (st.stx_mask & STATX_BTIME)
    id.BirthNs = qint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec;
  return id;
}

// Prepare opens Parent and builds the private folder Stage in it, the writer works at Path inside
// Stage, and Commit renames the result from Stage into Parent. After a successful start both stay
// open until the object goes, since Path and the clean-up depend on them.
struct TConfinedWrite::Impl {
  // Folder: the deepest existing folder on the way, as the messages name it.
  QString Error, Path, Name, StageName, Folder;
  TFd Parent, Stage, OldFile;
  struct stat Old {};  // the existing file
  TFileIdentity OldIdentity;
  bool Ok = false, HadFile = false, FolderMissing = false, FolderAtName = false;
  std::optional<TFileIdentity> Expected, Now;

  void Start(int Root, const QString &RootName, const QString &Rel) {
    Ok = Prepare(Root, RootName, Rel);
    if (Ok) return;
    RemoveStage();
    Path.clear();
  }
  bool Prepare(int Root, const QString &RootName, const QString &Rel);
  bool CheckExisting();
  bool MakeStage();
  void RemoveStage();
  bool Fail(const QString &Text) {
    Error = Text;
    return false;
  }
};

bool TConfinedWrite::Impl::Prepare(int Root, const QString &RootName, const QString &Rel) {
  QStringList parts = Rel.split(u'/', Qt::SkipEmptyParts);
  if (parts.isEmpty() || !PlainParts(parts))
    return Fail(QStringLiteral("\"%1\" names no file below \"%2\"").arg(Rel, RootName));
  Name = parts.takeLast();
  // After a failed OpenRoot the message is already in Error and is kept; a bad descriptor from the
  // caller gets EBADF.
  if (Root < 0) return Error.isEmpty() ? Fail(WayError(RootName, EBADF)) : false;
  TWay way = OpenWay(Root, false, parts);
  if (way.Error != 0 && way.Error != ENOENT)
    return Fail(WayError(RootName + u'/' + parts.mid(0, way.Reached + 1).join(u'/'), way.Error));
  Parent = std::move(way.Dir);
  // For "a/b/c.txt" with only a present, Reached is 1 of 2, Parent is a, and Path ends in
  // "b/c.txt" below Stage, where b is missing as well.
  FolderMissing = way.Reached < parts.size();
  Folder = way.Reached > 0 ? RootName + u'/' + parts.mid(0, way.Reached).join(u'/') : RootName;
  if (!FolderMissing && !CheckExisting()) return false;
  if (!MakeStage()) return false;
  // The old file, as opened and checked, becomes the private folder's entry.
  if (HadFile && ::linkat(AT_FDCWD, Native(ProcFd(OldFile.Get())).constData(), Stage.Get(),
                          Native(Name).constData(), AT_SYMLINK_FOLLOW) != 0)
    return Fail(WayError(Name, errno));
  if (FolderAtName && ::mkdirat(Stage.Get(), Native(Name).constData(), 0700) != 0)
    return Fail(WayError(Name, errno));
  OldFile.Reset();
  Path = ProcFd(Stage.Get()) + u'/';
  if (FolderMissing) Path += parts.mid(way.Reached).join(u'/') + u'/';
  Path += Name;
  return true;
}

// The file at the name now, opened without following a link and checked as opened.
bool TConfinedWrite::Impl::CheckExisting() {
  // O_PATH needs no read permission on the file and, with O_NOFOLLOW, opens a link itself instead
  // of failing, so the link test below is needed.
  OldFile = TFd(::openat(Parent.Get(), Native(Name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!OldFile.Valid()) {
    if (errno == ENOENT) return true;
    return Fail(WayError(Name, errno));
  }
  if (::fstat(OldFile.Get(), &Old) != 0) return Fail(WayError(Name, errno));
  if (S_ISLNK(Old.st_mode)) return Fail(QStringLiteral("\"%1\" is a link").arg(Name));
  // A folder stays one for the writer, which fails on it as it would.
  FolderAtName = S_ISDIR(Old.st_mode);
  if (FolderAtName) return true;
  if (!S_ISREG(Old.st_mode)) return Fail(QStringLiteral("\"%1\" is no plain file").arg(Name));
  // Prepare adds a link of its own later, so a second confined write to the same file is refused
  // here while the first still holds that link.
  if (Old.st_nlink > 1)
    return Fail(QStringLiteral("\"%1\" has more than one name (a hard link)").arg(Name));
  // Read from the descriptor, not the name, so it belongs to the same file that Prepare links into
  // Stage.
  OldIdentity = IdentityOf(OldFile.Get(), QByteArray());
  if (Expected && OldIdentity != *Expected) return Fail(ReplacedError(Name));
  HadFile = true;
  return true;
}

// A folder only we can enter, beside the file (on its file system, so the result renames).
bool TConfinedWrite::Impl::MakeStage() {
  for (int attempt = 0; attempt < 16; ++attempt) {
    StageName = QStringLiteral(".varelo-write-%1")
                    .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    const QByteArray n = Native(StageName);
    if (::mkdirat(Parent.Get(), n.constData(), 0700) != 0) {
      if (errno == EEXIST) continue;
      // The private folder is ours alone: the user meets the folder the file goes to.
      if (errno == EACCES || errno == EPERM || errno == EROFS)
        return Fail(QStringLiteral("the folder \"%1\" is not writable (%2)")
                        .arg(Folder, QString::fromLocal8Bit(std::strerror(errno))));
      return Fail(WayError(Folder, errno));
    }
    Stage = TFd(::openat(Parent.Get(), n.constData(), DirFlags | O_NOFOLLOW));
    struct stat st {};
    // The folder is reached by name after mkdirat, so the opened one must belong to us and be
    // closed to group and others.
    if (Stage.Valid() && ::fstat(Stage.Get(), &st) == 0 && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) == 0)
      return true;
    // With Stage reset, RemoveStage leaves alone a folder that is not known to be ours.
    Stage.Reset();
    StageName.clear();
    return Fail(QStringLiteral("the private folder for the write was taken away"));
  }
  return Fail(QStringLiteral("no private folder for the write could be made"));
}

void TConfinedWrite::Impl::RemoveStage() {
  if (!Stage.Valid()) return;
  RemoveEntries(Stage.Get());
  struct stat ours {}, named {};
  const QByteArray n = Native(StageName);
  // The removal works by name, so the name must still lead to the folder held open; another one
  // put there stays.
  if (::fstat(Stage.Get(), &ours) == 0 &&
      ::fstatat(Parent.Get(), n.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(ours, named))
    ::unlinkat(Parent.Get(), n.constData(), AT_REMOVEDIR);
  Stage.Reset();
}

TConfinedWrite::TConfinedWrite(const QString &Root, const QString &Rel)
    : d(std::make_unique<Impl>()) {
  // root closes at the end of the constructor; Parent has its own descriptor by then. If OpenRoot
  // fails, Start gets -1 and Prepare keeps its message.
  const TFd root = OpenRoot(Root, d->Error);
  d->Start(root.Get(), Root, Rel);
}

TConfinedWrite::TConfinedWrite(int RootDir, const QString &RootName, const QString &Rel,
                               std::optional<TFileIdentity> Expected)
    : d(std::make_unique<Impl>()) {
  // Must be set before Start, which compares it in CheckExisting.
  d->Expected = Expected;
  d->Start(RootDir, RootName, Rel);
}

TConfinedWrite::~TConfinedWrite() {
  d->RemoveStage();
}

bool TConfinedWrite::Ok() const {
  return d->Ok;
}

const QString &TConfinedWrite::Error() const {
  return d->Error;
}

const QString &TConfinedWrite::Path() const {
  return d->Path;
}

bool TConfinedWrite::Commit() {
  if (!d->Ok) return false;
  // No missing folders are made here: nothing is moved, and the destructor drops what Stage holds.
  if (d->FolderMissing) return true;
  // Set before the steps that can fail, so Written answers the old identity until a rename
  // succeeds.
  if (d->HadFile) d->Now = d->OldIdentity;
  const QByteArray n = Native(d->Name);
  struct stat st {};
  // ENOENT means that the writer left nothing at the name: that counts as success, and Commit does
  // not touch a file in Parent.
  if (::fstatat(d->Stage.Get(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || d->Fail(WayError(d->Name, errno));
  if (d->FolderAtName && S_ISDIR(st.st_mode)) return true;
  if (!S_ISREG(st.st_mode)) return d->Fail(QStringLiteral("the writer left no plain file"));
  // The old file is still the one in Stage, so anything written went into it in place and Parent
  // already shows it. A rename between two links of one file would do nothing and leave both, so
  // the private link is just removed.
  if (d->HadFile && SameFile(st, d->Old)) {
    ::unlinkat(d->Stage.Get(), n.constData(), 0);
    return true;
  }
  // Taken before the rename, which keeps inode and birth time; afterwards the name could already
  // mean another file.
  const TFileIdentity written = IdentityOf(d->Stage.Get(), n);
  if (::renameat(d->Stage.Get(), n.constData(), d->Parent.Get(), n.constData()) != 0)
    return d->Fail(WayError(d->Name, errno));
  d->Now = written;
  return true;
}

std::optional<TFileIdentity> TConfinedWrite::Written() const {
  return d->Now;
}

bool MakeFoldersBeneath(const QString &Root, const QString &Rel, QString &Error) {
  const TFd root = OpenRoot(Root, Error);
  return root.Valid() && MakeFoldersBeneath(root.Get(), Root, Rel, Error);
}

bool MakeFoldersBeneath(int RootDir, const QString &RootName, const QString &Rel, QString &Error) {
  const QStringList parts = Rel.split(u'/', Qt::SkipEmptyParts);
  if (!PlainParts(parts)) {
    Error = QStringLiteral("\"%1\" names no folder below \"%2\"").arg(Rel, RootName);
    return false;
  }
  // A copy, as the loop closes each folder when it moves on and RootDir stays the caller's. An
  // empty Rel makes nothing and succeeds.
  TFd dir = Held(RootDir);
  if (!dir.Valid()) {
    Error = WayError(RootName, errno);
    return false;
  }
  QString done = RootName;
  for (const QString &part : parts) {
    done += u'/' + part;
    const QByteArray n = Native(part);
    int fd = OpenStep(dir.Get(), n);
    if (fd < 0 && errno == ENOENT) {
      // EEXIST is no failure: someone else made the entry meanwhile, and the OpenStep below
      // decides whether it is a real folder. The umask narrows 0777; folders made before a later
      // failure remain.
      if (::mkdirat(dir.Get(), n.constData(), 0777) != 0 && errno != EEXIST) {
        Error = WayError(done, errno);
        return false;
      }
      fd = OpenStep(dir.Get(), n);
    }
    if (fd < 0) {
      Error = WayError(done, errno);
      return false;
    }
    dir = TFd(fd);
  }
  return true;
}

bool RemoveFileBeneath(const QString &Root, const QString &Rel, QString &Error) {
  const TFd root = OpenRoot(Root, Error);
  return root.Valid() && RemoveFileBeneath(root.Get(), Root, Rel, Error);
}

bool RemoveFileBeneath(int RootDir, const QString &RootName, const QString &Rel, QString &Error,
                       std::optional<TFileIdentity> Expected) {
  QStringList parts = Rel.split(u'/', Qt::SkipEmptyParts);
  if (parts.isEmpty() || !PlainParts(parts)) {
    Error = QStringLiteral("\"%1\" names no file below \"%2\"").arg(Rel, RootName);
    return false;
  }
  const QString name = parts.takeLast();
  const TWay way = OpenWay(RootDir, false, parts);
  // Unlike in a write, a missing folder is an error here, and so is a missing file further down.
  if (way.Error != 0) {
    Error = WayError(RootName + u'/' + Rel, way.Error);
    return false;
  }
  const QByteArray n = Native(name);
  struct stat st {};
  if (::fstatat(way.Dir.Get(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    Error = WayError(name, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    Error = QStringLiteral("\"%1\" is no plain file").arg(name);
    return false;
  }
  if (Expected && IdentityOf(way.Dir.Get(), n) != *Expected) {
    Error = ReplacedError(name);
    return false;
  }
  if (::unlinkat(way.Dir.Get(), n.constData(), 0) != 0) {
    Error = WayError(name, errno);
    return false;
  }
  return true;
}
