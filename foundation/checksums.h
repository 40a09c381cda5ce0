// CRC-32 (IEEE 802.3) of bytes, buffers and files, and SHA-1 digests of texts, streams and files.
#pragma once

#include <QCryptographicHash>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

class QIODevice;

// The reflected CRC-32 table of the polynomial EDB88320 hex.
inline constexpr std::array<uint32_t, 256> CRC32Table = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[n] = c;
  }
  return table;
}();

// One table step of a CRC-32 register; neither presets nor complements. A register started at
// FFFFFFFF hex, fed every byte in order and complemented at the end holds the standard CRC-32.
inline uint32_t CRC32UpdateByte(uint8_t b, uint32_t crc) {
  return CRC32Table[(crc ^ b) & 0xFF] ^ (crc >> 8);
}

// CRC-32 of the first NumBytes bytes of Data (at most all of them); 0 for NumBytes <= 0.
uint32_t CRC32OfBuffer(std::span<const uint8_t> Data, int NumBytes);

// CRC-32 of the whole file; 0 when it cannot be opened or read (also the CRC-32 of an empty file).
uint32_t CRC32OfFile(const QString &FName);

// A SHA-1 digest: H0..H4, each most significant byte first.
using TSHACode = std::array<uint8_t, 20>;

// One digest computation in progress, for callers that feed their bytes in pieces.
struct TSHA1Context {
  QCryptographicHash Hash{QCryptographicHash::Sha1};
};

void SHA1Init(TSHA1Context &Ctx);
// Absorbs Len bytes; nothing for Len <= 0.
void SHA1Update(TSHA1Context &Ctx, const uint8_t *Data, int Len);
// Writes the digest of everything absorbed and clears the context.
void SHA1Final(TSHA1Context &Ctx, TSHACode &Digest);

// Digest of the text's UTF-16 code units, each low byte first (2 * length bytes).
TSHACode SHA1FromString(const QString &InString);

// Digest of the bytes from the stream's position to its end; the stream is left at its end.
// EQKTDStructError when a read fails.
TSHACode SHA1FromStream(QIODevice &InStream);

// Digest of the whole file; EQKTDStructError when it cannot be opened or read.
TSHACode SHA1FromFile(const QString &FName);

// 40 upper-case hexadecimal digits, the bytes in index order.
QString SHA1DigestToHex(const TSHACode &Digest);
