// Script packages (".ispk", ".pypk": zip archives) unpacked into their folder below the script
// directory from a private copy taken first: every entry name is checked before anything is
// written, sizes are counted while they inflate, and the folder appears only when the whole
// package has been unpacked.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QTemporaryDir;

struct TPackageLimits {
  int64_t MaxEntries = 10000;
  int64_t MaxBytes = int64_t(1) << 30;         // all entries together, as they inflate
  int64_t MaxPackageBytes = int64_t(1) << 30;  // the package file itself
};

// A package as it was when chosen: copied through one open of the chosen file into a folder of
// this user's alone, so that what is checked, confirmed and unpacked is the same, whatever
// another user puts at the chosen name meanwhile. The copy goes when the object does.
class TPackageCopy {
 public:
  // Ok() is false, with Reason(), unless Package is a plain file of at most MaxPackageBytes.
  explicit TPackageCopy(const QString &Package, const TPackageLimits &Limits = {});
  ~TPackageCopy();
  TPackageCopy(const TPackageCopy &) = delete;
  TPackageCopy &operator=(const TPackageCopy &) = delete;

  bool Ok() const { return FReason.isEmpty(); }
  const QString &Reason() const { return FReason; }
  // The copy, named as the package is (its extension says what it may hold).
  const QString &Path() const { return FPath; }

 private:
  std::unique_ptr<QTemporaryDir> FDir;
  QString FPath, FReason;
};

// The outcome of an unpack; on a refusal Entry names the entry (empty when the archive itself
// is at fault) and Reason says why. PythonFiles: the paths of the package's Python files, which
// run with all of the user's rights.
struct TPackageResult {
  bool OK = false;
  QString Entry, Reason;
  int Files = 0;
  QStringList PythonFiles;
  // "Entry: Reason", or the reason alone.
  QString Message() const;
};

// The path below the package folder that an entry name stands for ("\" counts as "/"; empty and
// "." parts are dropped; a trailing "/" is kept); empty with Reason for an absolute name, a
// drive letter, a ".." part, a control character or a name that is nothing but separators.
QString PackageEntryPath(const QString &Name, QString &Reason);

// The checks of UnpackScriptPackage before it writes anything, and nothing written: OK with the
// package's PythonFiles, or the refusal (also that of a copy that failed).
TPackageResult CheckScriptPackage(const TPackageCopy &Package, const TPackageLimits &Limits = {});

// Unpacks every entry of Package into Folder. Nothing is written before all entry names have
// passed (links and special files are refused, no two entries may name the same path, and a
// VrloPascal package, any but ".pypk", may hold no Python file: ".py", ".pth", ".so" and the
// like); the entries go (on up to four threads) to a temporary folder beside Folder, which
// becomes Folder when complete. An existing Folder is replaced, and its files that the package does
// not hold are kept. On a refusal the temporary folder is removed and Folder is left as it was.
TPackageResult UnpackScriptPackage(const TPackageCopy &Package, const QString &Folder,
                                   const TPackageLimits &Limits = {});
