/*
 * Computes CRC-32 values through zlib and SHA-1 digests through QCryptographicHash. Files and
 * streams are read in small fixed blocks, so their size does not affect memory use. SHA1FromFile
 * passes its opened file to SHA1FromStream, which like SHA1FromString ends in SHA1Final. Failures
 * are reported differently: CRC32OfFile returns 0, the SHA-1 functions throw EQKTDStructError.
 */
#include "foundation/checksums.h"

#include "foundation/errors.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <bit>

// Two known entries stop the build if the table generator is changed wrongly; CRC32UpdateByte
// depends on that table, the functions below do not.
static_assert(CRC32Table[1] == 0x77073096u && CRC32Table[255] == 0x2D02EF8Du);
// SHA1FromString hashes the code units as they lie in memory.
static_assert(std::endian::native == std::endian::little);

uint32_t CRC32OfBuffer(std::span<const uint8_t> Data, int NumBytes) {
  // A negative count becomes 0 and one beyond the data is cut: 10 for a span of 4 bytes gives 4.
  const size_t n = std::clamp<int64_t>(NumBytes, 0, static_cast<int64_t>(Data.size()));
  return crc32_z(0, Data.data(), n);
}

uint32_t CRC32OfFile(const QString &FName) {
  QFile file(FName);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  // A null buffer makes zlib return its starting value.
  uLong crc = crc32_z(0, nullptr, 0);
  char block[4096];
  for (;;) {
    const qint64 n = file.read(block, sizeof block);
    if (n < 0) return 0;
    if (n == 0) return static_cast<uint32_t>(crc);
    crc = crc32_z(crc, reinterpret_cast<const Bytef *>(block), static_cast<size_t>(n));
  }
}

void SHA1Init(TSHA1Context &Ctx) {
  Ctx.Hash.reset();
}

void SHA1Update(TSHA1Context &Ctx, const uint8_t *Data, int Len) {
  if (Len > 0) Ctx.Hash.addData(QByteArrayView(Data, Len));
}

void SHA1Final(TSHA1Context &Ctx, TSHACode &Digest) {
  // The view points into the hash object, so the bytes must be copied out before the reset.
  const QByteArrayView result = Ctx.Hash.resultView();
  std::copy_n(result.data(), Digest.size(), Digest.begin());
  Ctx.Hash.reset();
}

TSHACode SHA1FromString(const QString &InString) {
  TSHA1Context ctx;
  // Two bytes per code unit, without the terminator: "AB" is hashed as 41 00 42 00 hex.
  ctx.Hash.addData(
      QByteArrayView(reinterpret_cast<const char *>(InString.utf16()), InString.size() * 2));
  TSHACode digest;
  SHA1Final(ctx, digest);
  return digest;
}

TSHACode SHA1FromStream(QIODevice &InStream) {
  TSHA1Context ctx;
  char block[1024];
  for (;;) {
    const qint64 n = InStream.read(block, sizeof block);
    if (n < 0)
      throw EQKTDStructError(
          RoutineErrorMessage(QStringLiteral("SHA1FromStream"),
                              QStringLiteral("read error: ") + InStream.errorString()));
    if (n == 0) break;
    ctx.Hash.addData(QByteArrayView(block, n));
  }
  TSHACode digest;
  SHA1Final(ctx, digest);
  return digest;
}

TSHACode SHA1FromFile(const QString &FName) {
  QFile file(FName);
  if (!file.open(QIODevice::ReadOnly))
    throw EQKTDStructError(RoutineErrorMessage(QStringLiteral("SHA1FromFile"),
                                               QStringLiteral("cannot open file \"") + FName +
                                                   QStringLiteral("\": ") + file.errorString()));
  return SHA1FromStream(file);
}

QString SHA1DigestToHex(const TSHACode &Digest) {
  const QByteArray bytes(reinterpret_cast<const char *>(Digest.data()), Digest.size());
  return QString::fromLatin1(bytes.toHex().toUpper());
}
