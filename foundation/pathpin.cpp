// Pinned files and folders on O_PATH descriptors.
#include "foundation/pathpin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

QString Parent(const QString &real) {
  const int slash = real.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : real.left(slash);
}

QString LeafOf(const QString &real) {
  return real.mid(real.lastIndexOf(u'/') + 1);
}

QString Joined(const QString &Folder, const QString &Name) {
  return Folder.endsWith(u'/') ? Folder + Name : Folder + u'/' + Name;
}

QString ProcFd(int fd) {
  return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

// What the link Name in the folder Dir (AT_FDCWD: a path) holds; empty when it is no link.
QString LinkText(int Dir, const QByteArray &Name) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlinkat(Dir, Name.constData(), buf, sizeof buf);
  return n > 0 && size_t(n) < sizeof buf ? QFile::decodeName(QByteArray(buf, int(n))) : QString();
}

// The path the system gives for an open folder: where it lies now, with no link in it.
QString PathOf(int fd) {
  return LinkText(AT_FDCWD, ProcFd(fd).toLatin1());
}

bool SameIdentity(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A link another user owns may lead anywhere he likes; one of the user's own or of root leads
// where the user (or the system) meant.
bool TrustedLinkOwner(uid_t Owner) {
  return Owner == ::geteuid() || Owner == 0;
}

// The link of another user that stands on the way to an opened folder, and what it holds.
struct TForeignLink {
  QString Name, Target;
};

// Opens Folder as its name leads to it, part by part, each on the folder held before: a link is
// followed only when its owner is trusted, so no one can swap a part between the look and the
// open. -1 when it cannot be opened; Foreign then names a link of another user on the way.
int OpenFolderThroughOwnLinks(const QString &Folder, TForeignLink &Foreign) {
  int dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  QStringList parts = Folder.split(u'/', Qt::SkipEmptyParts);
  int links = 0;
  while (dir >= 0 && !parts.isEmpty()) {
    const QByteArray part = QFile::encodeName(parts.takeFirst());
    const int fd = ::openat(dir, part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      if (fd >= 0) ::close(fd);
      ::close(dir);
      return -1;
    }
    if (!S_ISLNK(st.st_mode)) {
      ::close(dir);
      dir = fd;
      continue;
    }
    const QString target = LinkText(fd, QByteArray());
    ::close(fd);
    if (!TrustedLinkOwner(st.st_uid)) {
      Foreign = {Joined(PathOf(dir), QFile::decodeName(part)), target};
      ::close(dir);
      return -1;
    }
    if (target.isEmpty() || ++links > 40) {
      ::close(dir);
      return -1;
    }
    parts = target.split(u'/', Qt::SkipEmptyParts) + parts;
    if (target.startsWith(u'/')) {
      ::close(dir);
      dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
  }
  struct stat st {};
  if (dir >= 0 && (::fstat(dir, &st) != 0 || !S_ISDIR(st.st_mode))) {
    ::close(dir);
    return -1;
  }
  return dir;
}

}  // namespace

struct TPathPin::Impl {
  QString Name, NameFolder, RealNameFolder, RealDir, Real;
  bool File = false, Link = false;
  int Fd = -1;
  std::optional<TFileIdentity> Identity;
  ~Impl() {
    if (Fd >= 0) ::close(Fd);
  }
  // Opens Folder, following the links of the user and of root as the user's name does.
  bool Open(const QString &Folder) {
    TForeignLink foreign;
    Fd = OpenFolderThroughOwnLinks(Folder, foreign);
    RealDir = Fd < 0 ? QString() : PathOf(Fd);
    return !RealDir.isEmpty();
  }
};

QString RealPath(const QString &Path) {
  QString head = QDir::cleanPath(Path);
  QString tail;
  while (!head.isEmpty()) {
    const QFileInfo info(head);
    if (info.exists() || info.isSymLink()) {
      const QString real = info.canonicalFilePath();
      if (real.isEmpty()) return QString();  // a dangling link
      return tail.isEmpty() ? real : QDir::cleanPath(real + u'/' + tail);
    }
    const int slash = head.lastIndexOf(u'/');
    if (slash < 0) return QString();
    tail = tail.isEmpty() ? head.mid(slash + 1) : head.mid(slash + 1) + u'/' + tail;
    head = slash == 0 ? QStringLiteral("/") : head.left(slash);
  }
  return QString();
}

TPathPin TPathPin::Folder(const QString &Name) {
  auto d = std::make_shared<Impl>();
  d->Name = d->NameFolder = QDir::cleanPath(QFileInfo(Name).absoluteFilePath());
  if (!d->Open(d->Name)) return {};
  d->RealNameFolder = d->Real = d->RealDir;
  TPathPin pin;
  pin.d = std::move(d);
  return pin;
}

TPathPin TPathPin::File(const QString &Name) {
  auto d = std::make_shared<Impl>();
  d->File = true;
  d->Name = QDir::cleanPath(QFileInfo(Name).absoluteFilePath());
  d->NameFolder = Parent(d->Name);
  if (!d->Open(d->NameFolder)) return {};
  d->RealNameFolder = d->RealDir;
  // The last part is never followed: a link there is pinned as the link it is.
  const QByteArray leaf = QFile::encodeName(LeafOf(d->Name));
  struct stat st {};
  d->Link =
      ::fstatat(d->Fd, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
  d->Real = Joined(d->RealDir, LeafOf(d->Name));
  d->Identity = FileIdentityAt(d->Fd, leaf.constData());
  TPathPin pin;
  pin.d = std::move(d);
  return pin;
}

bool TPathPin::IsFile() const {
  return d && d->File;
}

bool TPathPin::IsLink() const {
  return d && d->Link;
}

const QString &TPathPin::Name() const {
  static const QString none;
  return d ? d->Name : none;
}

QString TPathPin::NameFolder() const {
  return d ? d->NameFolder : QString();
}

const QString &TPathPin::RealDir() const {
  static const QString none;
  return d ? d->RealDir : none;
}

const QString &TPathPin::Real() const {
  static const QString none;
  return d ? d->Real : none;
}

int TPathPin::Dir() const {
  return d ? d->Fd : -1;
}

std::optional<TFileIdentity> TPathPin::Identity() const {
  return d ? d->Identity : std::nullopt;
}

void TPathPin::SetIdentity(std::optional<TFileIdentity> Identity) {
  if (d) d->Identity = Identity;
}

QString TPathPin::Moved(bool File) const {
  if (!d) return QString();
  if (RealPath(d->NameFolder) != d->RealNameFolder) return d->NameFolder;
  if (File && d->File && RealPath(d->Name) != d->Real) return d->Name;
  struct stat named {}, held {};
  if (::stat(QFile::encodeName(d->RealDir).constData(), &named) != 0 ||
      ::fstat(d->Fd, &held) != 0 || !SameIdentity(named, held))
    return d->RealNameFolder == d->RealDir ? d->NameFolder : d->RealDir;
  return QString();
}

TPinnedRead::TPinnedRead(const QString &Name) : FPin(TPathPin::File(Name)) {
  if (FPin.IsEmpty()) {
    const QString folder = QFileInfo(Name).absolutePath();
    TForeignLink foreign;
    if (const int fd = OpenFolderThroughOwnLinks(QDir::cleanPath(folder), foreign); fd >= 0)
      ::close(fd);
    FMissing = foreign.Name.isEmpty() && !QFileInfo(folder).isDir();
    if (!foreign.Name.isEmpty())
      FError = QStringLiteral(
                   "its folder is reached through \"%1\", a link of another user that leads to "
                   "\"%2\"; no such link is followed: open the file under its folder's own name")
                   .arg(foreign.Name, foreign.Target);
    else
      FError = FMissing ? QStringLiteral("the file does not exist")
                        : QStringLiteral("its folder cannot be opened");
    return;
  }
  const QByteArray leaf = QFile::encodeName(LeafOf(FPin.Name()));
  // Not blocking on a FIFO, whose other end may never come.
  const int fd = ::openat(FPin.Dir(), leaf.constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const int error = errno;
  struct stat st {};
  if (fd < 0) {
    FMissing = error == ENOENT;
    if (FMissing)
      FError = QStringLiteral("the file does not exist");
    else if (error == ELOOP)
      FError = QStringLiteral(
                   "the name is a link to \"%1\", and no link is followed here: open "
                   "the file under its own name")
                   .arg(LinkText(FPin.Dir(), leaf));
    else
      FError = QStringLiteral("the file cannot be opened (%1)")
                   .arg(QString::fromLocal8Bit(std::strerror(error)));
    return;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || FPin.IsLink()) {
    ::close(fd);
    FError = FPin.IsLink() ? QStringLiteral("the name changed while the file was opened")
                           : QStringLiteral("the name is no plain file");
    return;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FFd = fd;
  FPin.SetIdentity(FileIdentityAt(fd, ""));
  FPath = ProcFd(fd);
}

TPinnedRead::~TPinnedRead() {
  if (FFd >= 0) ::close(FFd);
}
