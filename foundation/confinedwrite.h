// Writing a file below a folder so that neither a link on the way nor a second link to the file
// can send the bytes elsewhere, whatever another user does in a shared folder meanwhile.
#pragma once

#include <QString>

#include <memory>
#include <optional>

// A file as the system knows it, whatever names lead to it. The system gives a removed file's
// inode number to the next new file, so the birth time (0 where the file system keeps none) tells
// a file put at the name since from the one that was there.
struct TFileIdentity {
  quint64 Dev = 0, Ino = 0;
  qint64 BirthNs = 0;
  friend bool operator==(const TFileIdentity &, const TFileIdentity &) = default;
};

// The identity of the plain file Name in the folder Dir (not following a link; an empty Name: the
// file Dir itself is open on); none for anything else or an error.
std::optional<TFileIdentity> FileIdentityAt(int Dir, const char *Name);

// The folders from Root down are opened one at a time without following a link (openat2 with
// RESOLVE_BENEATH and RESOLVE_NO_SYMLINKS where the kernel has it, else O_NOFOLLOW on each step);
// the existing file is opened and checked (a plain file with a single link) before anything is
// written. The writer then writes into a private folder made beside the file, which holds the old
// file as its second link: a writer that changes the file in place changes that file, one that
// writes a new file (as a save through a temporary file does) has it renamed over the old name by
// Commit. A missing folder on the way stays missing for the writer, and a folder at the name stays
// a folder, so that the writer fails as it would.
class TConfinedWrite {
 public:
  // Root: an existing folder named by its real path (no links in it); Rel: the file's path below
  // Root, "/"-separated, without "." or ".." parts.
  TConfinedWrite(const QString &Root, const QString &Rel);
  // The same below the folder RootDir holds open (RootName names it in messages). With Expected,
  // a file at the name must be that file: one put there since is refused.
  TConfinedWrite(int RootDir, const QString &RootName, const QString &Rel,
                 std::optional<TFileIdentity> Expected = std::nullopt);
  ~TConfinedWrite();
  TConfinedWrite(const TConfinedWrite &) = delete;
  TConfinedWrite &operator=(const TConfinedWrite &) = delete;

  // False with Error when the way or the existing file is refused; Path is empty then.
  bool Ok() const;
  const QString &Error() const;
  // The name the writer opens (under /proc/self/fd), with the file's own name and extension.
  const QString &Path() const;
  // Puts a new file the writer left in place of the old one; nothing when the writer changed the
  // old file in place or wrote nothing. False with Error when the rename failed.
  bool Commit();
  // After Commit: the file now at the name, when there is one.
  std::optional<TFileIdentity> Written() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> d;
};

// Makes the missing folders of Rel below Root (Root as above), refusing a link on the way; false
// with Error when a part is a link or no folder, or cannot be made.
bool MakeFoldersBeneath(const QString &Root, const QString &Rel, QString &Error);
bool MakeFoldersBeneath(int RootDir, const QString &RootName, const QString &Rel, QString &Error);
// Removes the plain file Rel below Root; false with Error when the way holds a link, the name is no
// plain file or it cannot be removed. A link at the name is refused, never followed.
bool RemoveFileBeneath(const QString &Root, const QString &Rel, QString &Error);
// The same below the folder RootDir holds open; with Expected, only when the file is that file.
bool RemoveFileBeneath(int RootDir, const QString &RootName, const QString &Rel, QString &Error,
                       std::optional<TFileIdentity> Expected = std::nullopt);

// Tests: open the folders step by step with O_NOFOLLOW, as on kernels without openat2.
inline bool ConfinedWriteStepwise = false;
