// Inflating the compressed elements of level-5 MAT files within the size their inner tag claims.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

// The largest inflated element read (a level-5 variable holds less than 2 GiB).
inline constexpr int64_t MaxInflatedElement = int64_t(1) << 31;

// Inflates the zlib stream of one compressed element, front to back: a complete element is its
// 8-byte tag (in the byte order Swap says) and the byte count that tag claims. The first bytes
// can be kept in a buffer that grows in chunks, never beyond that count; later ones go straight
// to the caller's memory. Every step answers false with Reason for a corrupt or short stream.
class TMatInflater {
 public:
  TMatInflater(const char *Src, int64_t Count, bool Swap);
  ~TMatInflater();

  // Inflates the tag; false also for a claim beyond MaxInflatedElement or beyond what Count
  // compressed bytes can hold.
  bool Start();
  // The tag and its claimed count (after Start).
  int64_t Size() const { return FSize; }
  // The first n bytes of the element (n <= Size()) into the buffer; only before any Take.
  bool Fill(int64_t n);
  const char *Data() const { return FBuffer.constData(); }
  // The element's bytes [From, From + n) into Dest; From does not lie before the end of the
  // previous Take, the bytes in between are passed over.
  bool Take(int64_t From, int64_t n, char *Dest);
  // The rest of the element passed over; false also when the stream holds more than Size().
  bool Finish();

  QString Reason;

 private:
  struct TStream;
  bool InflateTo(char *Dest, int64_t n);
  bool SkipTo(int64_t pos);
  int64_t Out() const;

  std::unique_ptr<TStream> FStream;
  const int64_t FCount;
  const bool FSwap;
  int64_t FSize = 0;
  QByteArray FBuffer;
  int64_t FFilled = 0;  // the bytes of FBuffer inflated
};
