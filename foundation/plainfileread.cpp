// Plain files read by blocks through one descriptor opened without blocking.
#include "foundation/plainfileread.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Judges and reads the file through one descriptor, so the file that fstat checked is the very one
// whose bytes reach Sink, whatever is put at the name meanwhile. Type and size are checked before
// the first read.
constexpr qsizetype BlockBytes = qsizetype(1) << 20;

// Closes the descriptor on every way out.
struct TFd {
  int Fd;
  ~TFd() {
    if (Fd >= 0) close(Fd);
  }
};

}  // namespace

TPlainFileRead ReadPlainFile(const QString &Name, int64_t MaxBytes,
                             const std::function<bool(const char *, int64_t)> &Sink, bool NoLink) {
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (NoLink ? O_NOFOLLOW : 0);
  const TFd f{open(QFile::encodeName(Name).constData(), flags)};
  if (f.Fd < 0) return prNotOpened;
  struct stat st {};
  if (fstat(f.Fd, &st) != 0 || !S_ISREG(st.st_mode)) return prNoPlainFile;
  if (st.st_size > MaxBytes) return prTooLarge;
  QByteArray block(BlockBytes, Qt::Uninitialized);
  int64_t total = 0;
  for (;;) {
    const ssize_t got = read(f.Fd, block.data(), size_t(block.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return prReadFailed;
    if (got == 0) return prOk;
    // Counted before the block is handed on, so Sink never gets more than MaxBytes in total, even
    // when the file grew after the size check.
    if ((total += got) > MaxBytes) return prTooLarge;
    if (!Sink(block.constData(), got)) return prStopped;
  }
}
