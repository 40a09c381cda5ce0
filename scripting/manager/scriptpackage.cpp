// Script packages: entry names checked first, then the entries inflated under the caps into a
// temporary folder that takes the package folder's place.
#include "scripting/manager/scriptpackage.h"

#include "dataedit/zippackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr qsizetype BlockBytes = qsizetype(1) << 20;

struct TPlannedEntry {
  int64_t Index = 0;
  QString Name, Path;
  bool Directory = false;
  QDateTime Modified;
};

TPackageResult Refused(const QString &Entry, const QString &Reason) {
  TPackageResult r;
  r.Entry = Entry;
  r.Reason = Reason;
  return r;
}

// The zip layer's reasons begin with the entry's name, which the result holds apart.
QString WithoutName(const QString &Reason, const QString &Name) {
  const QString prefix = Name + QStringLiteral(": ");
  return Reason.startsWith(prefix) ? Reason.mid(prefix.size()) : Reason;
}

bool Move(const QString &From, const QString &To) {
  return std::rename(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()) == 0;
}

bool Exists(const QString &Path) {
  const QFileInfo fi(Path);
  return fi.exists() || fi.isSymLink();
}

// Every entry name is checked, and the sizes the directory claims, before anything is written.
bool PlanEntries(const TZipPackage &Zip, const TPackageLimits &Limits,
                 std::vector<TPlannedEntry> &Plan, TPackageResult &Result) {
  const int64_t count = Zip.EntryCount();
  if (count > Limits.MaxEntries) {
    Result = Refused(QString(), QStringLiteral("the package holds %1 entries, more than %2")
                                    .arg(count)
                                    .arg(Limits.MaxEntries));
    return false;
  }
  QSet<QString> files;
  for (int64_t i = 0; i < count; ++i) {
    TZipEntryInfo info;
    if (!Zip.EntryInfo(i, info)) {
      Result = Refused(QStringLiteral("entry %1").arg(i + 1), QStringLiteral("cannot be read"));
      return false;
    }
    QString reason;
    TPlannedEntry e{i, info.Name, PackageEntryPath(info.Name, reason), false, info.Modified};
    if (e.Path.isEmpty()) {
      Result = Refused(info.Name, reason);
      return false;
    }
    if (info.IsLink || info.IsSpecial) {
      Result = Refused(info.Name, info.IsLink ? QStringLiteral("the entry is a link")
                                              : QStringLiteral("the entry is no plain file"));
      return false;
    }
    e.Directory = e.Path.endsWith(u'/');
    if (!e.Directory && files.contains(e.Path)) {
      Result = Refused(info.Name, QStringLiteral("a second entry of the same name"));
      return false;
    }
    if (info.ClaimedSize > Limits.MaxBytes) {
      Result = Refused(info.Name, QStringLiteral("the entry claims %1 bytes, more than a package "
                                                 "may hold (%2)")
                                      .arg(info.ClaimedSize)
                                      .arg(Limits.MaxBytes));
      return false;
    }
    files.insert(e.Path);
    Plan.push_back(e);
  }
  return true;
}

// Inflates one file entry into Target, counting its bytes into Total.
bool WriteEntry(TZipPackage &Zip, const TPlannedEntry &E, const QString &Target,
                const TPackageLimits &Limits, int64_t &Total, QByteArray &Block,
                TPackageResult &Result) {
  QString reason;
  std::unique_ptr<TZipEntry> entry = Zip.OpenEntryAt(E.Index, reason);
  if (!entry) {
    Result = Refused(E.Name, WithoutName(reason, E.Name));
    return false;
  }
  QFile out(Target);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    Result = Refused(E.Name, out.errorString());
    return false;
  }
  for (;;) {
    const int64_t got = entry->Read(Block.data(), Block.size());
    if (got < 0) {
      Result = Refused(E.Name, WithoutName(entry->Reason, E.Name));
      return false;
    }
    if (got == 0) {
      if (!out.flush()) {
        Result = Refused(E.Name, out.errorString());
        return false;
      }
      // The scripts keep the time they were packed with, which the list shows.
      if (E.Modified.isValid()) out.setFileTime(E.Modified, QFileDevice::FileModificationTime);
      return true;
    }
    Total += got;
    if (Total > Limits.MaxBytes) {
      Result = Refused(
          E.Name, QStringLiteral("the package unpacks to more than %1 bytes").arg(Limits.MaxBytes));
      return false;
    }
    if (out.write(Block.constData(), got) != got) {
      Result = Refused(E.Name, out.errorString());
      return false;
    }
  }
}

bool Unpack(TZipPackage &Zip, const std::vector<TPlannedEntry> &Plan, const QString &Root,
            const TPackageLimits &Limits, TPackageResult &Result) {
  QByteArray block(BlockBytes, Qt::Uninitialized);
  int64_t total = 0;
  for (const TPlannedEntry &e : Plan) {
    const QString target = QDir::cleanPath(Root + u'/' + e.Path);
    if (!target.startsWith(Root + u'/')) {
      Result = Refused(e.Name, QStringLiteral("the entry lies outside the package folder"));
      return false;
    }
    const QString dir = e.Directory ? target : QFileInfo(target).path();
    if (!QDir().mkpath(dir)) {
      Result = Refused(e.Name, QStringLiteral("the folder %1 cannot be created").arg(dir));
      return false;
    }
    if (e.Directory) continue;
    if (!WriteEntry(Zip, e, target, Limits, total, block, Result)) return false;
    ++Result.Files;
  }
  return true;
}

// Moves what Old holds and New lacks into New, folder by folder.
void KeepOldFiles(const QString &Old, const QString &New) {
  const QFileInfoList entries = QDir(Old).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                        QDir::Hidden | QDir::System);
  for (const QFileInfo &fi : entries) {
    const QString dest = New + u'/' + fi.fileName();
    if (!Exists(dest))
      Move(fi.filePath(), dest);
    else if (fi.isDir() && !fi.isSymLink() && QFileInfo(dest).isDir() &&
             !QFileInfo(dest).isSymLink())
      KeepOldFiles(fi.filePath(), dest);
  }
}

bool PutInPlace(const QString &Temp, const QString &Folder, const QString &Parent,
                TPackageResult &Result) {
  QFile::setPermissions(Temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                  QFile::ExeOther);
  if (!Exists(Folder)) {
    if (Move(Temp, Folder)) return true;
    Result = Refused(QString(), QStringLiteral("the folder %1 cannot be created").arg(Folder));
    return false;
  }
  // An empty folder of our own that the old one replaces, so no other file can take the name.
  QTemporaryDir old(Parent + QStringLiteral("/.old-XXXXXX"));
  if (!old.isValid() || !Move(Folder, old.path())) {
    Result = Refused(QString(), QStringLiteral("the folder %1 cannot be replaced").arg(Folder));
    return false;
  }
  if (!Move(Temp, Folder)) {
    Move(old.path(), Folder);
    Result = Refused(QString(), QStringLiteral("the folder %1 cannot be replaced").arg(Folder));
    return false;
  }
  KeepOldFiles(old.path(), Folder);
  return true;
}

}  // namespace

QString TPackageResult::Message() const {
  return Entry.isEmpty() ? Reason : Entry + QStringLiteral(": ") + Reason;
}

QString PackageEntryPath(const QString &Name, QString &Reason) {
  QString name = Name;
  name.replace(u'\\', u'/');
  for (const QChar c : name) {
    if (c.unicode() < 32 || c.unicode() == 127) {
      Reason = QStringLiteral("the name holds a control character");
      return {};
    }
  }
  if (name.startsWith(u'/')) {
    Reason = QStringLiteral("an absolute name");
    return {};
  }
  if (name.size() >= 2 && name[1] == u':' && name[0].isLetter()) {
    Reason = QStringLiteral("a name with a drive letter");
    return {};
  }
  QStringList parts;
  for (const QString &part : name.split(u'/', Qt::SkipEmptyParts)) {
    if (part == QStringLiteral("..")) {
      Reason = QStringLiteral("a name that leads out of its folder (\"..\")");
      return {};
    }
    if (part != QStringLiteral(".")) parts << part;
  }
  if (parts.isEmpty()) {
    Reason = QStringLiteral("an empty name");
    return {};
  }
  return parts.join(u'/') + (name.endsWith(u'/') ? QStringLiteral("/") : QString());
}

TPackageResult UnpackScriptPackage(const QString &Package, const QString &Folder,
                                   const TPackageLimits &Limits) {
  TZipPackage zip;
  QString reason;
  if (!zip.Open(Package, reason)) return Refused(QString(), reason);
  std::vector<TPlannedEntry> plan;
  TPackageResult result;
  if (!PlanEntries(zip, Limits, plan, result)) return result;
  const QString folder = QDir::cleanPath(QDir(Folder).absolutePath());
  const QFileInfo fi(folder);
  const QString parent = fi.path();
  if (!QDir().mkpath(parent))
    return Refused(QString(), QStringLiteral("the folder %1 cannot be created").arg(parent));
  QTemporaryDir temp(parent + QStringLiteral("/.") + fi.fileName() +
                     QStringLiteral(".unpack-XXXXXX"));
  if (!temp.isValid())
    return Refused(QString(), QStringLiteral("no temporary folder in %1").arg(parent));
  if (!Unpack(zip, plan, QDir::cleanPath(temp.path()), Limits, result)) return result;
  if (!PutInPlace(temp.path(), folder, parent, result)) return result;
  result.OK = true;
  return result;
}
