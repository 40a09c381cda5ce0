// zlib inflation of a compressed element, bounded by the element's own tag.
#include "dataedit/matinflate.h"

#include "dataedit/matvalues.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace {

// Deflate never compresses better than about 1032 to 1.
constexpr int64_t MaxRatio = 1032;

struct TInflater {
  z_stream z{};
  bool ready = false;
  TInflater() { ready = inflateInit(&z) == Z_OK; }
  ~TInflater() {
    if (ready) inflateEnd(&z);
  }
};

// Inflates into Out from the output already made up to byte `to`; the zlib code of the last call.
int InflateInto(TInflater &inf, QByteArray &Out, int64_t to) {
  int ret = Z_OK;
  while (int64_t(inf.z.total_out) < to && ret == Z_OK) {
    const int64_t from = int64_t(inf.z.total_out);
    inf.z.next_out = reinterpret_cast<Bytef *>(Out.data() + from);
    inf.z.avail_out = uInt(std::min<int64_t>(to - from, int64_t(1) << 30));
    ret = inflate(&inf.z, Z_NO_FLUSH);
  }
  return ret;
}

}  // namespace

bool InflateMatElement(const char *Src, int64_t Count, bool Swap, QByteArray &Out,
                       QString &reason) {
  TInflater inf;
  if (!inf.ready || Count > int64_t(UINT32_MAX)) {
    reason = QStringLiteral("the compressed element cannot be inflated");
    return false;
  }
  inf.z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Src));
  inf.z.avail_in = uInt(Count);
  QByteArray out(8, Qt::Uninitialized);
  int ret = InflateInto(inf, out, 8);
  if (int64_t(inf.z.total_out) < 8) {
    reason = QStringLiteral("the compressed element is corrupt or ends early");
    return false;
  }
  const int64_t limit = 8 + int64_t(MatNumber<uint32_t>(out.constData() + 4, Swap));
  if (limit > MaxInflatedElement || limit > Count * MaxRatio + 64) {
    reason = QStringLiteral("the compressed element claims %1 bytes, more than it can hold")
                 .arg(limit - 8);
    return false;
  }
  while (ret == Z_OK && int64_t(inf.z.total_out) < limit) {
    out.resize(
        qsizetype(std::min(limit, std::max<int64_t>(int64_t(out.size()) * 4, Count * 4 + 65536))));
    ret = InflateInto(inf, out, out.size());
  }
  if (int64_t(inf.z.total_out) < limit) {
    reason = ret == Z_DATA_ERROR ? QStringLiteral("the compressed element is corrupt")
                                 : QStringLiteral("the compressed element ends early");
    return false;
  }
  if (ret == Z_OK) {
    char extra;
    inf.z.next_out = reinterpret_cast<Bytef *>(&extra);
    inf.z.avail_out = 1;
    ret = inflate(&inf.z, Z_NO_FLUSH);
    if (inf.z.avail_out == 0) {
      reason = QStringLiteral("the compressed element inflates beyond its %1 bytes").arg(limit - 8);
      return false;
    }
    if (ret == Z_DATA_ERROR) {
      reason = QStringLiteral("the compressed element is corrupt");
      return false;
    }
  }
  out.resize(qsizetype(limit));
  Out = std::move(out);
  return true;
}
