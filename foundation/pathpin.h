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
  // The file Name (which need not exist yet): its folder, opened now as the name leads to it, and
  // the file's identity when it is a plain file. The last part is never followed: a link there
  // is pinned as a link (IsLink), and a write through the pin refuses it. An empty pin when the
  // folder cannot be opened.
  static TPathPin File(const QString &Name);

  bool IsEmpty() const { return !d; }
  bool IsFile() const;
  // The file's name was a symbolic link when it was pinned.
  bool IsLink() const;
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

// A file opened for reading as it is now, and pinned so: its folder is opened as the user's name
// leads to it and the file beneath that folder without following a link. A link, or anything but
// a plain file (a FIFO would block the reader), at the name is refused. Readers open Path(),
// which reaches the very file opened whatever is put at its name meanwhile; Pin() holds its
// folder and its identity.
class TPinnedRead {
 public:
  explicit TPinnedRead(const QString &Name);
  ~TPinnedRead();
  TPinnedRead(const TPinnedRead &) = delete;
  TPinnedRead &operator=(const TPinnedRead &) = delete;

  bool Ok() const { return FFd >= 0; }
  // Refused because nothing is at the name.
  bool Missing() const { return FMissing; }
  // Why the file is not read, to stand beside its name in a message.
  const QString &Error() const { return FError; }
  // The name under /proc/self/fd for the readers; empty when refused.
  const QString &Path() const { return FPath; }
  const TPathPin &Pin() const { return FPin; }

 private:
  TPathPin FPin;
  int FFd = -1;
  bool FMissing = false;
  QString FError, FPath;
};
