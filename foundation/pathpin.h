// A file or folder held as it was when the user loaded or chose it. Another user of a shared folder
// may put a link or another folder at its name afterwards; a write meant for it then goes beneath
// the folder held open, and the change of the name shows, so the write can be refused.
#pragma once

#include "foundation/confinedwrite.h"

#include <QString>

#include <memory>
#include <optional>

// The real location of a path whose last parts may not exist yet: the deepest existing ancestor
// with its links resolved, followed by the rest; empty for a dangling link.
QString RealPath(const QString &Path);

class TPathPin {
 public:
  TPathPin() = default;
  // The folder Name, opened now; an empty pin when it is no folder.
  static TPathPin Folder(const QString &Name);
  // The file Name (which need not exist yet): the folder it really lies in, opened now, and the
  // file's identity when it is a plain file; an empty pin when that folder cannot be opened.
  static TPathPin File(const QString &Name);

  bool IsEmpty() const { return !d; }
  bool IsFile() const;
  // The name as pinned (absolute, cleaned), and the folder it gives: itself for a folder, the
  // file's folder for a file.
  const QString &Name() const;
  QString NameFolder() const;
  // Where it really lay when pinned: the folder held open, and the file in it (for a folder, the
  // same as RealDir).
  const QString &RealDir() const;
  const QString &Real() const;
  // The folder held open (an O_PATH descriptor).
  int Dir() const;
  // The file at Real as last known; copies of a pin share it.
  std::optional<TFileIdentity> Identity() const;
  void SetIdentity(std::optional<TFileIdentity> Identity);
  // The name that now leads elsewhere than when pinned, empty when none does: NameFolder, the
  // folder held open by its real name, and with File the file's name itself.
  QString Moved(bool File) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> d;
};
