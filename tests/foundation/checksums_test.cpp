/*
 * Checks the CRC-32 and SHA-1 routines against known check values, reference sums kept with the
 * test data, and each other. ReadSumList turns a sum file into rows of checksum and file name, and
 * ReadFixture loads the named file for the in-memory variants. CrcByteByByte and DigestInPieces
 * rebuild a result from the incremental calls for comparison with the one-shot routines.
 * Unreadable input is reported differently: the CRC file routine gives 0, the SHA-1 file and
 * stream routines throw EQKTDStructError.
 */
#include "foundation/checksums.h"

#include "foundation/basetypes.h"
#include "foundation/errors.h"
#include "foundation/random.h"
#include "tests/common/testpaths.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {
const QString kData = VareloTestData();

TBytes BytesOf(const QByteArray &a) {
  return TBytes(a.begin(), a.end());
}

// A failed open records a test failure but does not stop the test; the caller then gets an empty
// array.
QByteArray ReadFixture(const QString &name) {
  QFile f(kData + "/" + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

// Lines "<checksum>  <file name>" as written by sha1sum.
std::vector<std::pair<QString, QString>> ReadSumList(const QString &name) {
  std::vector<std::pair<QString, QString>> rows;
  for (const QByteArray &line : ReadFixture(name).split('\n')) {
    const qsizetype sep = line.indexOf("  ");
    // The empty piece after the last newline has no separator (indexOf gives -1) and is skipped.
    if (sep > 0) rows.emplace_back(QString::fromLatin1(line.left(sep)), line.mid(sep + 2));
  }
  EXPECT_FALSE(rows.empty()) << name.toStdString();
  return rows;
}

// CRC32UpdateByte does only the table step, so the register must start with all bits set and be
// inverted at the end; for no bytes this gives ~0xFFFFFFFF = 0.
uint32_t CrcByteByByte(const TBytes &bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (uint8_t b : bytes) crc = CRC32UpdateByte(b, crc);
  return ~crc;
}

TSHACode DigestInPieces(const QByteArray &data, int piece) {
  TSHA1Context ctx;
  SHA1Init(ctx);
  // A zero-length update must leave the digest unchanged.
  SHA1Update(ctx, reinterpret_cast<const uint8_t *>(data.data()), 0);
  // The last piece is cut to what is left: 130 bytes in pieces of 64 go in as 64, 64 and 2.
  for (qsizetype i = 0; i < data.size(); i += piece)
    SHA1Update(ctx, reinterpret_cast<const uint8_t *>(data.data()) + i,
               static_cast<int>(std::min<qsizetype>(piece, data.size() - i)));
  TSHACode digest;
  SHA1Final(ctx, digest);
  return digest;
}
}  // namespace

TEST(CRC32, TableAndCheckValue) {
  EXPECT_EQ(CRC32UpdateByte(1, 0), 0x77073096u);
  EXPECT_EQ(CRC32UpdateByte(255, 0), 0x2D02EF8Du);
  const TBytes check = BytesOf("123456789");
  EXPECT_EQ(CRC32OfBuffer(check, 9), 0xCBF43926u);
  EXPECT_EQ(CrcByteByByte(check), 0xCBF43926u);
}

TEST(CRC32, BufferCountsOnlyTheGivenBytes) {
  const TBytes bytes = BytesOf("123456789xyz");
  EXPECT_EQ(CRC32OfBuffer(bytes, 9), 0xCBF43926u);
  EXPECT_EQ(CRC32OfBuffer(bytes, 0), 0u);
  EXPECT_EQ(CRC32OfBuffer(bytes, -4), 0u);
  EXPECT_EQ(CRC32OfBuffer(bytes, 1000), CRC32OfBuffer(bytes, 12));  // capped at the data
  EXPECT_EQ(CRC32OfBuffer({}, 5), 0u);
}

// The register pattern of the containers and the buffer routine agree on any data.
TEST(CRC32, ByteStepsMatchTheBufferRoutine) {
  SetRandSeed(17);
  for (int n : {1, 2, 7, 64, 1000}) {
    TBytes bytes(n);
    for (uint8_t &b : bytes) b = static_cast<uint8_t>(Random(256));
    EXPECT_EQ(CrcByteByByte(bytes), CRC32OfBuffer(bytes, n)) << n;
  }
}

TEST(CRC32, FilesMatchZlibReference) {
  for (const auto &[crc, name] : ReadSumList("crc32.txt")) {
    EXPECT_EQ(CRC32OfFile(kData + "/" + name), crc.toUInt(nullptr, 16)) << name.toStdString();
    EXPECT_EQ(CRC32OfBuffer(BytesOf(ReadFixture(name)), 1 << 30), crc.toUInt(nullptr, 16));
  }
}

TEST(CRC32, UnreadableFilesGiveZero) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Zero is also the CRC-32 of empty data, so the return value alone cannot tell a caller that
  // reading failed.
  EXPECT_EQ(CRC32OfFile(dir.filePath("missing.bin")), 0u);
  EXPECT_EQ(CRC32OfFile(dir.path()), 0u);  // a folder
  EXPECT_EQ(CRC32OfFile(QString()), 0u);
  QFile locked(dir.filePath("locked.bin"));
  ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
  locked.write("data");
  locked.close();
  locked.setPermissions(QFile::WriteOwner);
  if (!QFile(locked.fileName()).open(QIODevice::ReadOnly)) {  // root reads it anyway
    EXPECT_EQ(CRC32OfFile(locked.fileName()), 0u);
  }
}

TEST(SHA1, TextsAsUtf16) {
  QFile f(kData + "/sha1_texts.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  int rows = 0;
  for (const QByteArray &line : f.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    const qsizetype tab = line.indexOf('\t');
    const QString text = QString::fromUtf8(line.mid(tab + 1));
    EXPECT_EQ(SHA1DigestToHex(SHA1FromString(text)), QString::fromLatin1(line.left(tab)))
        << line.toStdString();
    ++rows;
  }
  EXPECT_EQ(rows, 8);
  // The text is hashed as UTF-16 code units, so "abc" gives another digest than the three bytes 61
  // 62 63 do in the stream test; an empty text hashes no bytes in either form.
  EXPECT_EQ(SHA1DigestToHex(SHA1FromString("abc")), "9F04F41A848514162050E3D68C1A7ABB441DC2B5");
  EXPECT_EQ(SHA1DigestToHex(SHA1FromString("")), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

// Sizes around the padding boundaries and the read blocks, against sha1sum.
TEST(SHA1, FilesStreamsAndPiecesMatchSha1sum) {
  for (const auto &[sum, name] : ReadSumList("sha1sums.txt")) {
    const QString expected = sum.toUpper();
    EXPECT_EQ(SHA1DigestToHex(SHA1FromFile(kData + "/" + name)), expected) << name.toStdString();
    QByteArray content = ReadFixture(name);
    QBuffer buffer(&content);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(SHA1DigestToHex(SHA1FromStream(buffer)), expected);
    EXPECT_TRUE(buffer.atEnd());
    // SHA-1 works on 64-byte blocks: pieces of 63 drift across the block boundary, 64 stays
    // aligned with it, and 1000 spans several blocks in one call.
    for (int piece : {1, 63, 64, 1000})
      EXPECT_EQ(SHA1DigestToHex(DigestInPieces(content, piece)), expected) << piece;
  }
}

// Hashing begins at the current position, so from offset 2 only "abc" is read. The stream is left
// at its end, and the second call therefore hashes nothing and gives the empty digest.
TEST(SHA1, StreamStartsAtItsPosition) {
  QByteArray content = "xxabc";
  QBuffer buffer(&content);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  buffer.seek(2);
  EXPECT_EQ(SHA1DigestToHex(SHA1FromStream(buffer)), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(buffer.pos(), 5);
  EXPECT_EQ(SHA1DigestToHex(SHA1FromStream(buffer)), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  EXPECT_EQ(buffer.pos(), 5);
}

// SHA1Init must reset both the chaining state and the byte count; anything left from "junk" would
// change the second digest.
TEST(SHA1, ContextIsReusableAfterFinal) {
  TSHA1Context ctx;
  SHA1Init(ctx);
  SHA1Update(ctx, reinterpret_cast<const uint8_t *>("junk"), 4);
  TSHACode first;
  SHA1Final(ctx, first);
  SHA1Init(ctx);
  SHA1Update(ctx, reinterpret_cast<const uint8_t *>("abc"), 3);
  TSHACode digest;
  SHA1Final(ctx, digest);
  EXPECT_EQ(SHA1DigestToHex(digest), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(SHA1, ErrorsReachTheCaller) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString missing = dir.filePath("missing.bin");
  try {
    SHA1FromFile(missing);
    ADD_FAILURE();
  } catch (const EQKTDStructError &e) {
    EXPECT_TRUE(e.Message().startsWith("SHA1FromFile: cannot open file \"" + missing + "\""))
        << e.Message().toStdString();
  }
  QBuffer closed;
  EXPECT_THROW(SHA1FromStream(closed), EQKTDStructError);
}

TEST(SHA1, DigestToHexIsFortyUpperCaseDigits) {
  TSHACode d;
  // The bytes run A0, AD, BA and wrap past 255: i = 8 gives 264, stored as 08, which needs its
  // leading zero for the text to keep 40 digits.
  for (int i = 0; i < 20; ++i) d[i] = static_cast<uint8_t>(i * 13 + 0xA0);
  const QString hex = SHA1DigestToHex(d);
  EXPECT_EQ(hex.size(), 40);
  EXPECT_EQ(hex.left(6), "A0ADBA");
  EXPECT_EQ(hex, hex.toUpper());
  EXPECT_EQ(SHA1DigestToHex(TSHACode{}), QString(40, '0'));
}
