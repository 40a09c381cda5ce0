/*
 * Checks the Windows-1252 conversions in both directions, for single characters and whole strings.
 */
#include "foundation/codepage1252.h"

#include <gtest/gtest.h>

TEST(CodePage1252, EveryByteRoundTrips) {
  QByteArray all(256, 0);
  for (int b = 0; b < 256; ++b) all[b] = char(b);
  EXPECT_EQ(EncodeWin1252(DecodeWin1252(all)), all);
}

TEST(CodePage1252, HighRangeAndUnmappable) {
  EXPECT_EQ(Win1252ToChar(0x80), QChar(0x20AC));
  EXPECT_EQ(Win1252ToChar(0x9F), QChar(0x0178));
  EXPECT_EQ(Win1252ToChar(0xE9), QChar(0xE9));
  EXPECT_EQ(CharToWin1252(QChar(0x2014)), 0x97);
  // Byte 0x80 stands for U+20AC, so U+0080 has no byte and becomes '?'.
  EXPECT_EQ(CharToWin1252(QChar(0x0080)), '?');
  EXPECT_EQ(EncodeWin1252(u"a\u4e2d"), QByteArray("a?"));
}
