// Entries of a zip archive read under caps: the size the directory claims, a ratio to the
// compressed size, and the bytes actually inflated, so a damaged archive or a zip bomb gives a
// reason instead of exhausting memory.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>

// No entry the program reads is larger than this.
inline constexpr int64_t ZipMaxEntryBytes = int64_t(1) << 31;
// Beyond ZipRatioFreeBytes an entry may inflate to at most ZipMaxRatio times its compressed size.
inline constexpr int64_t ZipRatioFreeBytes = int64_t(16) << 20;
inline constexpr int64_t ZipMaxRatio = 200;

class TZipEntry {
 public:
  ~TZipEntry();
  TZipEntry(const TZipEntry &) = delete;
  TZipEntry &operator=(const TZipEntry &) = delete;

  // Up to n bytes into Dest: the count, 0 at the end, -1 after a failure (Reason tells).
  int64_t Read(char *Dest, int64_t n);
  int64_t ClaimedSize() const { return FClaimed; }
  int64_t BytesRead() const { return FRead; }
  QString Reason;

 private:
  friend class TZipPackage;
  TZipEntry(void *File, const QString &Name, int64_t Claimed);
  void *FFile;
  QString FName;
  int64_t FClaimed, FRead = 0;
};

// What the central directory says of one entry, before anything of it is read.
struct TZipEntryInfo {
  QString Name;  // as stored (UTF-8, or CP437 converted)
  int64_t ClaimedSize = 0;
  QDateTime Modified;        // invalid when the entry has none
  bool IsDirectory = false;  // the name ends with "/"
  bool IsLink = false;       // a symbolic link made on a Unix system
  bool IsSpecial = false;    // a device, pipe or socket made on a Unix system
};

class TZipPackage {
 public:
  TZipPackage();
  ~TZipPackage();
  TZipPackage(const TZipPackage &) = delete;
  TZipPackage &operator=(const TZipPackage &) = delete;

  // False with Reason when the file is no readable zip archive.
  bool Open(const QString &FName, QString &Reason);
  bool Has(const QString &Name) const;
  // The entries by index 0..EntryCount()-1; false for an index outside or an unreadable entry.
  int64_t EntryCount() const;
  bool EntryInfo(int64_t Index, TZipEntryInfo &Info) const;
  // The open entry, or nullptr with Reason when it is missing, encrypted or its claimed size
  // breaks the caps.
  std::unique_ptr<TZipEntry> OpenEntry(const QString &Name, QString &Reason);
  std::unique_ptr<TZipEntry> OpenEntryAt(int64_t Index, QString &Reason);
  // A whole small entry (at most MaxBytes); false with Reason.
  bool ReadAll(const QString &Name, int64_t MaxBytes, QByteArray &Out, QString &Reason);

 private:
  void *FArchive = nullptr;
};
