/*
 * Drives the Base64 and Ascii85 codecs through in-memory devices and compares the output with
 * fixtures, known texts and round trips. Encode and Decode set up a fresh pair of buffers for each
 * call; Decoded adds the check that the result code is 0. The encoders report a refused write by
 * throwing, whereas the decoders report bad input through a negative return value, and bytes
 * written before the error stay in the output.
 */
#include "foundation/codecs.h"

#include "foundation/errors.h"
#include "tests/common/testpaths.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// 45 bytes fill one 60-character Base64 line and 48 bytes one Ascii85 line, so several sizes sit
// around those breaks; six are multiples of 4 and reach the Ascii85 comparison.
const int kSizes[] = {1, 2, 3, 4, 5, 8, 44, 45, 46, 47, 48, 90, 91, 96, 1000, 1001};

QByteArray Fixture(const QString &name) {
  QFile f((VareloTestData() + QStringLiteral("/")) + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

using TEncoder = void (*)(QIODevice &, QIODevice &, bool);
using TDecoder = int (*)(QIODevice &, QIODevice &);

QByteArray Encode(TEncoder encode, QByteArray in, bool lineBreaks) {
  QBuffer src(&in), dst;
  src.open(QIODevice::ReadOnly);
  dst.open(QIODevice::WriteOnly);
  encode(src, dst, lineBreaks);
  return dst.data();
}

QByteArray Decode(TDecoder decode, QByteArray in, int &result) {
  QBuffer src(&in), dst;
  src.open(QIODevice::ReadOnly);
  dst.open(QIODevice::WriteOnly);
  result = decode(src, dst);
  return dst.data();
}

QByteArray Decoded(TDecoder decode, const QByteArray &in) {
  int result = 99;
  QByteArray out = Decode(decode, in, result);
  EXPECT_EQ(result, 0) << in.left(40).toStdString();
  return out;
}

}  // namespace

TEST(Base64, MatchesTheBase64Tool) {
  for (int n : kSizes) {
    const QString stem = QStringLiteral("codec_%1").arg(n);
    const QByteArray data = Fixture(stem + ".bin");
    QByteArray expected = Fixture(stem + ".b64");
    expected.replace("\n", "\r\n");
    EXPECT_EQ(Encode(EncodeBase64, data, true), expected) << n;
    EXPECT_EQ(Encode(EncodeBase64, data, false), QByteArray(expected).replace("\r\n", "")) << n;
  }
}

TEST(Base64, KnownTextsAndLineLengths) {
  EXPECT_EQ(Encode(EncodeBase64, "Man", false), "TWFu");
  EXPECT_EQ(Encode(EncodeBase64, "M", false), "TQ==");
  EXPECT_EQ(Encode(EncodeBase64, "Ma", false), "TWE=");
  EXPECT_EQ(Encode(EncodeBase64, "", true), "");
  EXPECT_EQ(Encode(EncodeBase64, QByteArray(45, 'x'), true).size(), 62);
  const QByteArray two = Encode(EncodeBase64, QByteArray(46, 'x'), true);
  EXPECT_EQ(two.indexOf("\r\n"), 60);
  EXPECT_EQ(two.size(), 60 + 2 + 4 + 2);
}

TEST(Base64, RoundTripsEveryLength) {
  QByteArray data;
  for (int n = 0; n <= 200; ++n) {
    for (bool breaks : {false, true})
      EXPECT_EQ(Decoded(DecodeBase64, Encode(EncodeBase64, data, breaks)), data) << n;
    data += char(n * 37 + 11);
  }
}

TEST(Base64, BadInput) {
  int result = 0;
  EXPECT_EQ(Decode(DecodeBase64, "TWFu TWFu", result), "");
  EXPECT_EQ(result, -1);
  // Padding ends a group, not the input, and missing padding at the end is accepted.
  EXPECT_EQ(Decoded(DecodeBase64, "QQ==QQ=="), "AA");
  EXPECT_EQ(Decoded(DecodeBase64, "TWFuTQ"), "ManM");
  // A bad character in the second run of 88 keeps the bytes of the first run.
  const QByteArray first = Encode(EncodeBase64, QByteArray(66, 'a'), false);
  ASSERT_EQ(first.size(), 88);
  // The valid TWFu shares its run with the bad character, so its three bytes are lost too.
  EXPECT_EQ(Decode(DecodeBase64, first + "TWFu\x01", result), QByteArray(66, 'a'));
  EXPECT_EQ(result, -1);
}

TEST(Ascii85, MatchesPythonForWholeGroups) {
  for (int n : kSizes) {
    // A partial group is written as a plain number with one digit more than it has bytes: "A" is
    // 65 = 0 * 85 + 65, giving "!b". Python pads with zero bytes on the right first, so only whole
    // groups can match it.
    if (n % 4 != 0) continue;
    const QString stem = QStringLiteral("codec_%1").arg(n);
    EXPECT_EQ(Encode(EncodeAscii85, Fixture(stem + ".bin"), false), Fixture(stem + ".a85") + "~>")
        << n;
  }
}

TEST(Ascii85, KnownTextsAndPartialGroups) {
  EXPECT_EQ(Encode(EncodeAscii85, "Man ", false), "9jqo^~>");
  EXPECT_EQ(Encode(EncodeAscii85, QByteArray(8, '\0'), false), "zz~>");
  EXPECT_EQ(Encode(EncodeAscii85, "", true), "~>");
  EXPECT_EQ(Encode(EncodeAscii85, "A", false), "!b~>");
  EXPECT_EQ(Encode(EncodeAscii85, QByteArray(3, '\0'), false), "!!!!~>");
  const QByteArray lines = Encode(EncodeAscii85, QByteArray(48, 'q'), true);
  EXPECT_EQ(lines.size(), 60 + 2 + 2);
  EXPECT_EQ(lines.right(4), "\r\n~>");
  // Zero groups do not count towards the line length.
  EXPECT_EQ(Encode(EncodeAscii85, QByteArray(4, '\0') + QByteArray(48, 'q'), true).indexOf("\r\n"),
            61);
}

TEST(Ascii85, RoundTripsEveryLength) {
  QByteArray data;
  for (int n = 0; n <= 200; ++n) {
    for (bool breaks : {false, true})
      EXPECT_EQ(Decoded(DecodeAscii85, Encode(EncodeAscii85, data, breaks)), data) << n;
    // Five zero bytes in every nine make some whole groups zero, such as bytes 0 to 3 and 28 to
    // 31, so the 'z' form is decoded as well.
    data += n % 9 < 5 ? '\0' : char(n * 53 + 7);
  }
}

TEST(Ascii85, BadInput) {
  int result = 0;
  EXPECT_EQ(Decode(DecodeAscii85, "9jqo^~>9jqo^", result), "Man ");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Decode(DecodeAscii85, "9jqo^", result), "Man ");
  Decode(DecodeAscii85, "9j{o^", result);
  EXPECT_EQ(result, -1);
  Decode(DecodeAscii85, "9jzo^", result);
  EXPECT_EQ(result, -2);
  // Five 'u' digits are 85^5 - 1 = 4437053124, above the 32-bit range; that group is dropped and
  // decoding goes on, but the result still reports -3.
  EXPECT_EQ(Decode(DecodeAscii85, "uuuuu9jqo^", result), "Man ");
  EXPECT_EQ(result, -3);
  EXPECT_EQ(Decode(DecodeAscii85, "9j\r\nqo^~", result), "Man ");
  EXPECT_EQ(result, 0);
}

TEST(Codecs, RefusedWritesRaise) {
  QByteArray in("Man ");
  QBuffer src(&in), dst;
  src.open(QIODevice::ReadOnly);
  dst.open(QIODevice::ReadOnly);
  EXPECT_THROW(EncodeBase64(src, dst, false), EQKTDStructError);
  // The failed call may have consumed src; rewinding offers the second encoder the same four
  // bytes.
  src.seek(0);
  EXPECT_THROW(EncodeAscii85(src, dst, false), EQKTDStructError);
}
