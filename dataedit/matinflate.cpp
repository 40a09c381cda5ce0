// zlib inflation of a compressed element, bounded by the element's own tag.
#include "dataedit/matinflate.h"

#include "dataedit/matvalues.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// Deflate never compresses better than about 1032 to 1.
constexpr int64_t MaxRatio = 1032;
// SkipTo inflates passed-over bytes into a stack buffer of this size, since a deflate stream
// cannot be sought.
constexpr int64_t SkipChunk = 65536;

}  // namespace

struct TMatInflater::TStream {
  // zlib's state points back at this z_stream, so it stays at one heap address from inflateInit to
  // inflateEnd.
  z_stream z{};
  bool ready = false;
  // Anything but Z_OK, Z_STREAM_END included, stops further inflate calls in InflateTo.
  int ret = Z_OK;  // the zlib code of the last call
  TStream() { ready = inflateInit(&z) == Z_OK; }
  ~TStream() {
    if (ready) inflateEnd(&z);
  }
};

TMatInflater::TMatInflater(const char *Src, int64_t Count, bool Swap)
    : FStream(std::make_unique<TStream>()), FCount(Count), FSwap(Swap) {
  FStream->z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Src));
  // avail_in is 32 bits wide; a larger Count is cut here and refused by Start.
  FStream->z.avail_in = uInt(std::clamp<int64_t>(Count, 0, UINT32_MAX));
}

TMatInflater::~TMatInflater() = default;

int64_t TMatInflater::Out() const {
  return int64_t(FStream->z.total_out);
}

// The next n bytes of output into Dest.
bool TMatInflater::InflateTo(char *Dest, int64_t n) {
  z_stream &z = FStream->z;
  const int64_t to = Out() + n;
  while (Out() < to && FStream->ret == Z_OK) {
    z.next_out = reinterpret_cast<Bytef *>(Dest + (n - (to - Out())));
    z.avail_out = uInt(std::min<int64_t>(to - Out(), int64_t(1) << 30));
    FStream->ret = inflate(&z, Z_NO_FLUSH);
  }
  // The byte count decides before the code does: the last byte wanted may arrive together with
  // Z_STREAM_END.
  if (Out() == to) return true;
  Reason = FStream->ret == Z_DATA_ERROR ? QStringLiteral("the compressed element is corrupt")
                                        : QStringLiteral("the compressed element ends early");
  return false;
}

bool TMatInflater::Start() {
  if (!FStream->ready || FCount > int64_t(UINT32_MAX)) {
    Reason = QStringLiteral("the compressed element cannot be inflated");
    return false;
  }
  FBuffer.resize(8);
  if (!InflateTo(FBuffer.data(), 8)) {
    Reason = QStringLiteral("the compressed element is corrupt or ends early");
    return false;
  }
  FFilled = 8;
  FSize = 8 + int64_t(MatNumber<uint32_t>(FBuffer.constData() + 4, FSwap));
  // The whole element, tag included, is held against the ratio: 100 compressed bytes may claim at
  // most 100 * 1032 + 64 = 103264.
  if (FSize > MaxInflatedElement || FSize > FCount * MaxRatio + 64) {
    Reason = QStringLiteral("the compressed element claims %1 bytes, more than it can hold")
                 .arg(FSize - 8);
    return false;
  }
  return true;
}

// The buffer grows only once it is full, so a false claim costs memory only as far as data really
// inflates. Growing may move it, so Data() has to be fetched again after each call.
bool TMatInflater::Fill(int64_t n) {
  while (FFilled < n) {
    if (FFilled == FBuffer.size())
      FBuffer.resize(qsizetype(
          std::min(FSize, std::max<int64_t>(int64_t(FBuffer.size()) * 4, FCount * 4 + 65536))));
    const int64_t step = std::min<int64_t>(n, FBuffer.size()) - FFilled;
    if (!InflateTo(FBuffer.data() + FFilled, step)) return false;
    FFilled += step;
  }
  return true;
}

bool TMatInflater::SkipTo(int64_t pos) {
  char scratch[SkipChunk];
  while (Out() < pos)
    if (!InflateTo(scratch, std::min(pos - Out(), SkipChunk))) return false;
  return true;
}

bool TMatInflater::Take(int64_t From, int64_t n, char *Dest) {
  // The part already in the buffer is copied, the rest inflated straight to Dest. With FFilled
  // 4096, From 4000 and n 200, 96 bytes are copied and 104 inflated.
  const int64_t buffered = std::clamp<int64_t>(FFilled - From, 0, n);
  if (buffered > 0) std::memcpy(Dest, FBuffer.constData() + From, size_t(buffered));
  return SkipTo(From + buffered) && InflateTo(Dest + buffered, n - buffered);
}

bool TMatInflater::Finish() {
  if (!SkipTo(FSize)) return false;
  // All bytes may be out while zlib has not yet read the end of the stream. Room for one more byte
  // makes it go on to the checksum; if that byte gets filled, the stream is longer than its tag
  // claims.
  if (FStream->ret == Z_OK) {
    char extra;
    FStream->z.next_out = reinterpret_cast<Bytef *>(&extra);
    FStream->z.avail_out = 1;
    FStream->ret = inflate(&FStream->z, Z_NO_FLUSH);
    if (FStream->z.avail_out == 0) {
      Reason = QStringLiteral("the compressed element inflates beyond its %1 bytes").arg(FSize - 8);
      return false;
    }
  }
  // A wrong checksum shows only once the last byte is out.
  if (FStream->ret == Z_DATA_ERROR) {
    Reason = QStringLiteral("the compressed element is corrupt");
    return false;
  }
  if (FStream->ret != Z_STREAM_END) {
    Reason = QStringLiteral("the compressed element ends before its checksum");
    return false;
  }
  return true;
}
