// Zip entries through libzip, checked before and while they inflate.
#include "dataedit/zippackage.h"

#include <QFile>

#include <zip.h>

namespace {

zip_t *Archive(void *p) {
  return static_cast<zip_t *>(p);
}

}  // namespace

TZipEntry::TZipEntry(void *File, const QString &Name, int64_t Claimed)
    : FFile(File), FName(Name), FClaimed(Claimed) {}

TZipEntry::~TZipEntry() {
  zip_fclose(static_cast<zip_file_t *>(FFile));
}

// A failure is final: once Reason is set, later calls return -1 without touching libzip.
int64_t TZipEntry::Read(char *Dest, int64_t n) {
  if (!Reason.isEmpty()) return -1;
  auto *file = static_cast<zip_file_t *>(FFile);
  const zip_int64_t got = zip_fread(file, Dest, zip_uint64_t(n));
  if (got < 0) {
    Reason = FName + QStringLiteral(": ") + QString::fromUtf8(zip_file_strerror(file));
    return -1;
  }
  // A count of 0 means the end only when bytes were asked for, hence the test of n. With 100 bytes
  // claimed and 60 read, an end here is a failure, not a short entry.
  if (got == 0 && n > 0 && FRead < FClaimed) {
    Reason = FName + QStringLiteral(": the entry ends after %1 of the %2 bytes it claims")
                         .arg(FRead)
                         .arg(FClaimed);
    return -1;
  }
  FRead += got;
  // The bytes of this call are already in Dest, but the caller gets -1 instead of their count.
  // Dest itself is not overrun, since zip_fread writes at most n bytes.
  if (FRead > FClaimed) {
    Reason = FName + QStringLiteral(": the entry holds more than the ") +
             QString::number(FClaimed) + QStringLiteral(" bytes it claims");
    return -1;
  }
  return got;
}

TZipPackage::TZipPackage() = default;

TZipPackage::~TZipPackage() {
  // zip_discard closes the archive without writing anything back, which fits one opened read-only.
  if (FArchive) zip_discard(Archive(FArchive));
}

bool TZipPackage::Open(const QString &FName, QString &Reason) {
  int error = 0;
  zip_t *archive =
      zip_open(QFile::encodeName(FName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  // Without an archive there is no handle to ask for the error text, so it is built from the bare
  // code and released again with zip_error_fini.
  if (!archive) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    Reason = QStringLiteral("no readable zip archive (") +
             QString::fromUtf8(zip_error_strerror(&e)) + u')';
    zip_error_fini(&e);
    return false;
  }
  FArchive = archive;
  return true;
}

bool TZipPackage::Has(const QString &Name) const {
  return FArchive && zip_name_locate(Archive(FArchive), Name.toUtf8().constData(), 0) >= 0;
}

int64_t TZipPackage::EntryCount() const {
  return FArchive ? int64_t(zip_get_num_entries(Archive(FArchive), 0)) : 0;
}

bool TZipPackage::EntryInfo(int64_t Index, TZipEntryInfo &Info) const {
  if (Index < 0 || Index >= EntryCount()) return false;
  zip_stat_t st;
  zip_stat_init(&st);
  // A field of zip_stat_t means something only when its bit in valid is set. A missing name makes
  // the entry unreadable, while a missing size or time falls back to 0 or an invalid date.
  if (zip_stat_index(Archive(FArchive), zip_uint64_t(Index), 0, &st) != 0 ||
      !(st.valid & ZIP_STAT_NAME))
    return false;
  Info.Name = QString::fromUtf8(st.name);
  Info.ClaimedSize = (st.valid & ZIP_STAT_SIZE) ? int64_t(st.size) : 0;
  Info.Modified =
      (st.valid & ZIP_STAT_MTIME) ? QDateTime::fromSecsSinceEpoch(st.mtime) : QDateTime();
  Info.IsDirectory = Info.Name.endsWith(u'/');
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  Info.IsLink = Info.IsSpecial = false;
  if (zip_file_get_external_attributes(Archive(FArchive), zip_uint64_t(Index), 0, &system,
                                       &attributes) == 0 &&
      system == ZIP_OPSYS_UNIX) {
    // Unix systems keep the file mode in the upper 16 bits, and 0170000 masks its type. Attributes
    // 0xA1FF0000 give the mode 0120777 and the type 0120000, a link. Type 0 means none was
    // recorded, so it counts as neither link nor special.
    const unsigned type = (attributes >> 16) & 0170000;
    Info.IsLink = type == 0120000;
    Info.IsSpecial = type != 0 && type != 0100000 && type != 0040000 && !Info.IsLink;
  }
  return true;
}

std::unique_ptr<TZipEntry> TZipPackage::OpenEntry(const QString &Name, QString &Reason) {
  const zip_int64_t ix =
      FArchive ? zip_name_locate(Archive(FArchive), Name.toUtf8().constData(), 0) : -1;
  if (ix < 0) {
    Reason = Name + QStringLiteral(": the entry is missing");
    return nullptr;
  }
  return OpenEntryAt(ix, Reason);
}

std::unique_ptr<TZipEntry> TZipPackage::OpenEntryAt(int64_t Index, QString &Reason) {
  TZipEntryInfo info;
  // EntryInfo also guards the libzip calls below: without an open archive EntryCount is 0, so it
  // refuses any index. The message counts entries from 1.
  if (!EntryInfo(Index, info)) {
    Reason = QStringLiteral("entry %1: the entry cannot be read").arg(Index + 1);
    return nullptr;
  }
  const QString &Name = info.Name;
  const auto ix = zip_uint64_t(Index);
  zip_stat_t st;
  zip_stat_init(&st);
  // Both sizes are required, because the caps below cannot be checked without them.
  if (zip_stat_index(Archive(FArchive), ix, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
      !(st.valid & ZIP_STAT_COMP_SIZE)) {
    Reason = Name + QStringLiteral(": the entry's sizes cannot be read");
    return nullptr;
  }
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
    Reason = Name + QStringLiteral(": the entry is encrypted (a protected file)");
    return nullptr;
  }
  const auto size = int64_t(st.size), packed = int64_t(st.comp_size);
  // 40 MiB packed into 100 KiB is a ratio of 409 and is refused; 10 MiB from 1 KiB passes, being
  // under the free size. The lower bound of 1 avoids a division by zero for an entry claiming no
  // compressed bytes.
  if (size > ZipMaxEntryBytes ||
      (size > ZipRatioFreeBytes && size / std::max<int64_t>(packed, 1) > ZipMaxRatio)) {
    Reason = Name + QStringLiteral(": the entry claims ") + QString::number(size) +
             QStringLiteral(" bytes from ") + QString::number(packed) +
             QStringLiteral(" compressed ones, more than is sensible");
    return nullptr;
  }
  zip_file_t *file = zip_fopen_index(Archive(FArchive), ix, 0);
  if (!file) {
    Reason = Name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(Archive(FArchive)));
    return nullptr;
  }
  // The constructor is private and open only to this friend class, so std::make_unique could not
  // call it. The entry now owns file and closes it in its destructor.
  return std::unique_ptr<TZipEntry>(new TZipEntry(file, Name, size));
}

bool TZipPackage::ReadAll(const QString &Name, int64_t MaxBytes, QByteArray &Out, QString &Reason) {
  std::unique_ptr<TZipEntry> entry = OpenEntry(Name, Reason);
  if (!entry) return false;
  // Checked before Out is sized, so an oversized claim costs no allocation.
  if (entry->ClaimedSize() > MaxBytes) {
    Reason = Name + QStringLiteral(": the entry is larger than ") + QString::number(MaxBytes) +
             QStringLiteral(" bytes");
    return false;
  }
  Out.resize(qsizetype(entry->ClaimedSize()));
  int64_t filled = 0;
  for (;;) {
    char probe;
    const int64_t room = Out.size() - filled;
    // Once Out is full, one more byte is asked for, to make libzip reach the end of the entry,
    // where it compares the checksum. With 100 bytes claimed, the probe gives 0 at a proper end,
    // while a 101st byte makes Read fail. An entry of size 0 goes straight to the probe.
    const int64_t got = room > 0 ? entry->Read(Out.data() + filled, room) : entry->Read(&probe, 1);
    if (got < 0) {
      Reason = entry->Reason;
      return false;
    }
    if (got == 0) break;
    filled += got;
  }
  Out.truncate(qsizetype(filled));
  return true;
}
