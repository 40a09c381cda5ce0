// TTextFile: characters, peeks and lines served across the blocks it reads, and Reset.
#include "foundation/textfile.h"

#include "tests/common/filetesthelpers.h"

#include <gtest/gtest.h>

namespace {

class TextFile : public FileTest {};

TEST_F(TextFile, LinesAndCharactersAcrossBlocks) {
  // a line that ends right behind the first 64 KiB block, CR LF split between two blocks
  QByteArray bytes(65535, 'a');
  bytes += "\r\nsecond\xE9\nlast";
  const QString f = WriteFile("t.txt", bytes);
  TTextFile F(f);
  EXPECT_EQ(F.ReadLine(), QString(65535, u'a'));
  QChar c;
  ASSERT_TRUE(F.PeekChar(c));
  EXPECT_EQ(c, u's');
  ASSERT_TRUE(F.ReadChar(c));
  EXPECT_EQ(c, u's');
  EXPECT_EQ(F.ReadLine(), QStringLiteral("econdé"));
  EXPECT_FALSE(F.Eof());
  EXPECT_EQ(F.ReadLine(), QStringLiteral("last"));
  EXPECT_TRUE(F.Eof());
  EXPECT_FALSE(F.ReadChar(c));
  EXPECT_FALSE(F.PeekChar(c));
  EXPECT_EQ(F.ReadLine(), QString());
  F.Reset();
  EXPECT_FALSE(F.Eof());
  ASSERT_TRUE(F.ReadChar(c));
  EXPECT_EQ(c, u'a');
}

TEST_F(TextFile, ClosedAndMissingFiles) {
  TTextFile F;
  QChar c;
  EXPECT_TRUE(F.Eof());
  EXPECT_FALSE(F.ReadChar(c));
  EXPECT_FALSE(F.Open(Path("none.txt")));
  EXPECT_TRUE(F.Eof());
  ASSERT_TRUE(F.Open(WriteFile("x.txt", "xy")));
  ASSERT_TRUE(F.ReadChar(c));
  F.Close();
  EXPECT_TRUE(F.Eof());
  EXPECT_FALSE(F.ReadChar(c));
}

}  // namespace
