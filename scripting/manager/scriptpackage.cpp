// Script packages: a private copy, entry names checked first, then the entries inflated under the
// caps into a temporary folder that takes the package folder's place.
#include "scripting/manager/scriptpackage.h"

#include "dataedit/zippackage.h"
#include "foundation/filesys.h"
#include "foundation/plainfileread.h"
#include "foundation/processors.h"
#include "scripting/library/scriptfilekinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Checks a script package and unpacks it from the private copy a TPackageCopy holds.
// CheckScriptPackage and UnpackScriptPackage both go through Planned, which turns the archive's
// directory into TPlannedEntry items or a refusal; the check ends there. The unpack continues with
// Unpack, whose workers share one TSharedRun, and with PutInPlace, which swaps the finished folder
// in by renaming. Refusals travel back in a TPackageResult. The TPackageCopy must outlive both
// calls, since its file goes with it. This constant is the size of each worker's read buffer, 1
// MiB.
constexpr qsizetype BlockBytes = qsizetype(1) << 20;
constexpr size_t MaxWorkers = 4;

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

// A rename does not copy between file systems, which is why the temporary folders are made beside
// the package folder.
bool Move(const QString &From, const QString &To) {
  return std::rename(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()) == 0;
}

// QFileInfo::exists follows links and is false for one whose target is missing; the second test
// makes such a link count as a taken name.
bool Exists(const QString &Path) {
  const QFileInfo fi(Path);
  return fi.exists() || fi.isSymLink();
}

// Only a Python package (".pypk") may hold Python files; a VrloPascal one would slip code past
// the confinement of its scripts.
bool PythonAllowed(const QString &Package) {
  return QFileInfo(Package).suffix().toLower() == QStringLiteral("pypk");
}

// Every entry name is checked, and the sizes the directory claims, before anything is written.
bool PlanEntries(const TZipPackage &Zip, bool Python, const TPackageLimits &Limits,
                 std::vector<TPlannedEntry> &Plan, TPackageResult &Result) {
  const int64_t count = Zip.EntryCount();
  // Tested first, so that the number of entries a package can make the loop below go through is
  // bounded.
  if (count > Limits.MaxEntries) {
    Result = Refused(QString(), QStringLiteral("the package holds %1 entries, more than %2")
                                    .arg(count)
                                    .arg(Limits.MaxEntries));
    return false;
  }
  QSet<QString> files;
  int64_t claimed = 0;
  for (int64_t i = 0; i < count; ++i) {
    TZipEntryInfo info;
    if (!Zip.EntryInfo(i, info)) {
      Result = Refused(QStringLiteral("entry %1").arg(i + 1), QStringLiteral("cannot be read"));
      return false;
    }
    QString reason;
    // Name keeps the archive's spelling for messages; Path is the checked form that is compared
    // and written.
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
    // PackageEntryPath keeps a trailing slash, and that slash alone marks a folder from here on.
    e.Directory = e.Path.endsWith(u'/');
    const bool python = !e.Directory && IsPythonFileName(e.Path);
    if (python && !Python) {
      Result = Refused(info.Name, QStringLiteral("a Python file, which a VrloPascal package may "
                                                 "not hold: it would run with all of the user's "
                                                 "rights"));
      return false;
    }
    if (python) Result.PythonFiles << e.Path;
    // Paths are compared after normalising, so "a//b.py" and "a/b.py" count as the same file. A
    // folder may be listed twice, since creating it again does no harm.
    if (!e.Directory && files.contains(e.Path)) {
      Result = Refused(info.Name, QStringLiteral("a second entry of the same name"));
      return false;
    }
    // These are only the sizes the archive states, so this is an early refusal; WriteEntry counts
    // the real bytes. With a limit of 100, claims of 60 and 50 are refused at the second entry,
    // where the sum reaches 110.
    claimed += info.ClaimedSize;
    if (info.ClaimedSize > Limits.MaxBytes || claimed > Limits.MaxBytes) {
      Result = Refused(info.Name, QStringLiteral("the package claims more than %1 bytes with this "
                                                 "entry (%2 bytes)")
                                      .arg(Limits.MaxBytes)
                                      .arg(info.ClaimedSize));
      return false;
    }
    files.insert(e.Path);
    Plan.push_back(e);
  }
  return true;
}

// What the workers of one unpack share: the bytes inflated so far, the files written and the
// first refusal, which stops the others.
struct TSharedRun {
  explicit TSharedRun(const TPackageLimits &L) : Limits(L) {}
  const TPackageLimits &Limits;
  std::atomic<int64_t> Total{0};
  std::atomic<int> Files{0};
  std::atomic<size_t> Next{0};
  std::atomic<bool> Stop{false};
  std::mutex Lock;
  TPackageResult Failure;

  // Only the first caller stores its refusal; later ones find Stop set already. It returns false
  // each time, so that a worker can report and leave in one statement.
  bool Fail(const QString &Entry, const QString &Reason) {
    const std::lock_guard<std::mutex> hold(Lock);
    if (!Stop.exchange(true)) Failure = Refused(Entry, Reason);
    return false;
  }
};

// Entry points into the plan, which must neither grow nor go away while jobs exist.
struct TFileJob {
  const TPlannedEntry *Entry;
  QString Target;
};

// Inflates one file entry into its target, counting its bytes as they come.
bool WriteEntry(TZipPackage &Zip, const TFileJob &Job, QByteArray &Block, TSharedRun &Run) {
  const TPlannedEntry &e = *Job.Entry;
  QString reason;
  std::unique_ptr<TZipEntry> entry = Zip.OpenEntryAt(e.Index, reason);
  if (!entry) return Run.Fail(e.Name, WithoutName(reason, e.Name));
  QFile out(Job.Target);
  // NewOnly makes the open fail when the file exists already, so two entries that the file system
  // treats as one name cannot overwrite each other.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    return Run.Fail(e.Name, out.errorString());
  for (;;) {
    // Asked before each block, so a refusal elsewhere also ends the work on a large file soon.
    if (Run.Stop) return false;
    const int64_t got = entry->Read(Block.data(), Block.size());
    if (got < 0) return Run.Fail(e.Name, WithoutName(entry->Reason, e.Name));
    if (got == 0) break;
    // The atomic addition yields the new total over all workers, and it is tested before the
    // write. With a limit of 100 and 90 bytes counted, a block of 20 gives 110 and is never
    // written.
    if ((Run.Total += got) > Run.Limits.MaxBytes)
      return Run.Fail(
          e.Name,
          QStringLiteral("the package unpacks to more than %1 bytes").arg(Run.Limits.MaxBytes));
    if (out.write(Block.constData(), got) != got) return Run.Fail(e.Name, out.errorString());
  }
  // Flushing comes before the time is set, because a later write would change the modification
  // time again. It also brings out write errors still held back by buffering.
  if (!out.flush()) return Run.Fail(e.Name, out.errorString());
  // The scripts keep the time they were packed with, which the list shows.
  if (e.Modified.isValid()) out.setFileTime(e.Modified, QFileDevice::FileModificationTime);
  ++Run.Files;
  return true;
}

// One worker: its own handle on the archive (libzip's are not shared between threads) and the
// next file entry until none is left or another worker refused one.
void InflateFiles(const QString &Package, const std::vector<TFileJob> &Jobs, TSharedRun &Run) {
  TZipPackage zip;
  QString reason;
  if (!zip.Open(Package, reason)) {
    Run.Fail(QString(), reason);
    return;
  }
  QByteArray block(BlockBytes, Qt::Uninitialized);
  // The atomic increment gives each index to one worker only. Next may run past the number of
  // jobs, since every worker takes one index too many before it stops.
  for (size_t i; !Run.Stop && (i = Run.Next++) < Jobs.size();)
    if (!WriteEntry(zip, Jobs[i], block, Run)) return;
}

// The folders first, in the package's order, then the files on a few threads.
bool Unpack(const QString &Package, const std::vector<TPlannedEntry> &Plan, const QString &Root,
            const TPackageLimits &Limits, TPackageResult &Result) {
  std::vector<TFileJob> jobs;
  for (const TPlannedEntry &e : Plan) {
    const QString target = QDir::cleanPath(Root + u'/' + e.Path);
    // A second guard after the name checks: the cleaned target must still lie below Root. The
    // added slash keeps a neighbour such as "root2" from passing as "root".
    if (!target.startsWith(Root + u'/')) {
      Result = Refused(e.Name, QStringLiteral("the entry lies outside the package folder"));
      return false;
    }
    // An archive need not list its folders, so the parent of each file is created as well. As this
    // happens before the threads start, the workers only create files.
    const QString dir = e.Directory ? target : QFileInfo(target).path();
    if (!QDir().mkpath(dir)) {
      Result = Refused(e.Name, QStringLiteral("the folder %1 cannot be created").arg(dir));
      return false;
    }
    if (!e.Directory) jobs.push_back({&e, target});
  }
  TSharedRun run(Limits);
  const size_t workers = std::clamp<size_t>(UsableProcessorCount(), 1, MaxWorkers);
  {
    std::vector<std::jthread> threads;
    // Counting starts at 1 because the calling thread is a worker too: with four allowed and two
    // jobs, one thread is started. With no file jobs the caller still opens the archive once.
    for (size_t w = 1; w < std::min(workers, jobs.size()); ++w)
      threads.emplace_back([&] { InflateFiles(Package, jobs, run); });
    InflateFiles(Package, jobs, run);
  }
  // The threads were joined when the block above closed, so the counters are final and Failure can
  // be read without the lock.
  Result.Files = run.Files;
  if (!run.Stop) return true;
  Result = run.Failure;
  return false;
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
  // QTemporaryDir creates its folder for the owner alone; the installed folder gets read and enter
  // rights for everyone, and write rights for its owner only.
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
  // Moves the old folder aside first, so it can be brought back if the next rename fails.
  if (!old.isValid() || !Move(Folder, old.path())) {
    Result = Refused(QString(), QStringLiteral("the folder %1 cannot be replaced").arg(Folder));
    return false;
  }
  if (!Move(Temp, Folder)) {
    Move(old.path(), Folder);
    Result = Refused(QString(), QStringLiteral("the folder %1 cannot be replaced").arg(Folder));
    return false;
  }
  // Runs only when the new folder is in place. What remains under the old path is removed when the
  // temporary folder object goes out of scope.
  KeepOldFiles(old.path(), Folder);
  return true;
}

// The copy opened and its entries planned: false with the refusal in Result.
bool Planned(const TPackageCopy &Package, const TPackageLimits &Limits,
             std::vector<TPlannedEntry> &Plan, TPackageResult &Result) {
  QString reason = Package.Reason();
  TZipPackage zip;
  // For a failed copy the archive is not opened and the copy's own reason is reported; otherwise
  // Open supplies it.
  if (Package.Ok() && zip.Open(Package.Path(), reason))
    return PlanEntries(zip, PythonAllowed(Package.Path()), Limits, Plan, Result);
  Result = Refused(QString(), reason);
  return false;
}

}  // namespace

QString TPackageResult::Message() const {
  return Entry.isEmpty() ? Reason : Entry + QStringLiteral(": ") + Reason;
}

QString PackageEntryPath(const QString &Name, QString &Reason) {
  QString name = Name;
  // Comes before the checks, so that "\x" is caught as absolute and "a\..\b" as leading out.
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
  // Whole parts are compared, so "..b" is allowed. For example ".\a//b/" becomes "a/b/", and "./"
  // leaves no parts and is refused as empty.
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

TPackageCopy::TPackageCopy(const QString &Package, const TPackageLimits &Limits) {
  // A folder of the system's temporary place, which only this user may enter.
  FDir =
      std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/varelo-package-XXXXXX"));
  // The copy keeps the package's file name because PythonAllowed reads the extension from it.
  QFile out(FDir->filePath(FileNameOfPath(Package)));
  if (!FDir->isValid() || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    FReason = QStringLiteral("the package cannot be copied (%1)").arg(out.errorString());
    return;
  }
  const TPlainFileRead r =
      ReadPlainFile(Package, Limits.MaxPackageBytes,
                    [&](const char *Data, int64_t Size) { return out.write(Data, Size) == Size; });
  // FPath is set only when all bytes have been handed over. Ok() looks at FReason alone, so every
  // way out that is not a success has to set a reason.
  if (r == prOk && out.flush()) {
    FPath = out.fileName();
    return;
  }
  switch (r) {
    case prNotOpened:
      FReason = QStringLiteral("the package cannot be opened");
      break;
    case prNoPlainFile:
      FReason = QStringLiteral("the package is no file");
      break;
    case prTooLarge:
      FReason = QStringLiteral("the package is larger than %1 bytes").arg(Limits.MaxPackageBytes);
      break;
    case prReadFailed:
      FReason = QStringLiteral("the package cannot be read");
      break;
    // Also reached when the read went well but the flush failed, hence the error text of the
    // output file.
    default:
      FReason = QStringLiteral("the package cannot be copied (%1)").arg(out.errorString());
  }
}

// Defined here, where QTemporaryDir is a complete type, as the unique_ptr needs it to delete the
// folder.
TPackageCopy::~TPackageCopy() = default;

TPackageResult CheckScriptPackage(const TPackageCopy &Package, const TPackageLimits &Limits) {
  std::vector<TPlannedEntry> plan;
  TPackageResult result;
  result.OK = Planned(Package, Limits, plan, result);
  return result;
}

TPackageResult UnpackScriptPackage(const TPackageCopy &Package, const QString &Folder,
                                   const TPackageLimits &Limits) {
  std::vector<TPlannedEntry> plan;
  TPackageResult result;
  // Plans again instead of relying on an earlier check, so the function keeps its rules when
  // called on its own.
  if (!Planned(Package, Limits, plan, result)) return result;
  const QString folder = QDir::cleanPath(QDir(Folder).absolutePath());
  const QFileInfo fi(folder);
  const QString parent = fi.path();
  if (!QDir().mkpath(parent))
    return Refused(QString(), QStringLiteral("the folder %1 cannot be created").arg(parent));
  // For a folder "tools" this is ".tools.unpack-" with a random ending in the same parent. Each
  // early return below removes it with all that was unpacked.
  QTemporaryDir temp(parent + QStringLiteral("/.") + fi.fileName() +
                     QStringLiteral(".unpack-XXXXXX"));
  if (!temp.isValid())
    return Refused(QString(), QStringLiteral("no temporary folder in %1").arg(parent));
  if (!Unpack(Package.Path(), plan, QDir::cleanPath(temp.path()), Limits, result)) return result;
  if (!PutInPlace(temp.path(), folder, parent, result)) return result;
  result.OK = true;
  return result;
}
