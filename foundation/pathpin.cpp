// Pinned files and folders on O_PATH descriptors.
#include "foundation/pathpin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

QString Parent(const QString &real) {
  const int slash = real.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : real.left(slash);
}

QString Joined(const QString &Folder, const QString &Name) {
  return Folder.endsWith(u'/') ? Folder + Name : Folder + u'/' + Name;
}

// The path the system gives for an open folder: where it lies now, with no link in it.
QString PathOf(int fd) {
  char buf[PATH_MAX];
  const QByteArray proc = QStringLiteral("/proc/self/fd/%1").arg(fd).toLatin1();
  const ssize_t n = ::readlink(proc.constData(), buf, sizeof buf);
  return n > 0 && size_t(n) < sizeof buf ? QFile::decodeName(QByteArray(buf, int(n))) : QString();
}

bool SameIdentity(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

struct TPathPin::Impl {
  QString Name, NameFolder, RealNameFolder, RealDir, Real;
  bool File = false;
  int Fd = -1;
  std::optional<TFileIdentity> Identity;
  ~Impl() {
    if (Fd >= 0) ::close(Fd);
  }
  // Opens Folder, following links as the user's name does.
  bool Open(const QString &Folder) {
    Fd = ::open(QFile::encodeName(Folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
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
  d->RealNameFolder = RealPath(d->NameFolder);
  // A name that is a link pins the file it leads to.
  const QString real = RealPath(d->Name);
  if (real.isEmpty() || !d->Open(Parent(real))) return {};
  const QString leaf = real.mid(real.lastIndexOf(u'/') + 1);
  d->Real = Joined(d->RealDir, leaf);
  d->Identity = FileIdentityAt(d->Fd, QFile::encodeName(leaf).constData());
  TPathPin pin;
  pin.d = std::move(d);
  return pin;
}

bool TPathPin::IsFile() const {
  return d && d->File;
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
