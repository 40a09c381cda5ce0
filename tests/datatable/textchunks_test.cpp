// A text passed over in chunks of whole lines, from a file through a small buffer or from memory.
#include "datatable/textchunks.h"

#include "filehelpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one pass delivered. The bytes are copied out of the callback's pointers, so they can be
// checked after the pass.
struct TPass {
  QByteArray Text;
  std::vector<int64_t> Offsets;
  std::vector<QByteArray> Chunks;
};

TPass PassOver(TTextChunks &text, int stopAfter = -1) {
  TPass pass;
  text.ForEach([&](const char *b, const char *e, int64_t offset) {
    pass.Offsets.push_back(offset);
    pass.Chunks.emplace_back(b, e - b);
    pass.Text.append(b, e - b);
    // False ends the pass. The chunk has been recorded by then, so stopAfter = 2 yields two
    // chunks; the default -1 never equals a count and lets the pass run through.
    return int(pass.Chunks.size()) != stopAfter;
  });
  return pass;
}

struct TChunkCase {
  const char *What;
  QByteArray Text;
  int ChunkBytes;
};

class TextChunks : public ::testing::TestWithParam<TChunkCase> {};

// Every byte once, in order; each chunk but the last ends a line, and its offset is its place.
TEST_P(TextChunks, GiveTheWholeTextInPiecesOfWholeLines) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("t.csv"));
  WriteBytes(name, "BOM" + GetParam().Text);
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The 3 skips the bytes "BOM" written before the text. Offsets and Size count from there, so the
  // first chunk has offset 0. The second round checks that a pass can be repeated from the start.
  TTextChunks text(file, 3, GetParam().ChunkBytes);
  for (int round = 0; round < 2; ++round) {
    const TPass pass = PassOver(text);
    EXPECT_EQ(pass.Text, GetParam().Text);
    EXPECT_EQ(text.Size(), GetParam().Text.size());
    int64_t at = 0;
    for (size_t k = 0; k < pass.Chunks.size(); ++k) {
      EXPECT_EQ(pass.Offsets[k], at);
      at += pass.Chunks[k].size();
      if (k + 1 < pass.Chunks.size()) EXPECT_TRUE(pass.Chunks[k].endsWith('\n')) << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextChunks,
    ::testing::Values(TChunkCase{"empty", "", 4}, TChunkCase{"one line, no line feed", "1,2", 4},
                      TChunkCase{"lines across chunks", "1,2\n33,44\n5\n\n666,7\n", 4},
                      TChunkCase{"a line longer than the buffer", "1\n123456789012,3\n4\n", 4},
                      TChunkCase{"carriage returns, last line open", "a\r\nbb\r\nccc", 5},
                      TChunkCase{"one chunk", "1,2\n3,4\n", 1 << 20}),
    [](const auto &info) {
      std::string name = info.param.What;
      // Test names may not contain blanks or punctuation, so these become underscores. The cast
      // keeps negative char values away from isalnum, for which they are undefined.
      for (char &c : name)
        if (!std::isalnum(uint8_t(c))) c = '_';
      return name;
    });

TEST(TextChunksStop, AStoppedPassSaysSoAndAFailedReadDoesNot) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("t.csv"));
  WriteBytes(name, "1\n2\n3\n4\n");
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Two bytes hold one line, such as "1\n", so stopping after two chunks gives two lines. The next
  // pass starts over and resets Stopped.
  TTextChunks text(file, 0, 2);
  EXPECT_EQ(PassOver(text, 2).Text, "1\n2\n");
  EXPECT_TRUE(text.Stopped());
  EXPECT_EQ(PassOver(text).Text, "1\n2\n3\n4\n");
  EXPECT_FALSE(text.Stopped());
  file.close();
  // With the file closed, ForEach itself returns false. Stopped stays false, which lets a caller
  // tell a failed read from a pass that its callback ended.
  EXPECT_FALSE(text.ForEach([](const char *, const char *, int64_t) { return true; }));
  EXPECT_FALSE(text.Stopped());
}

TEST(TextChunksMemory, ATextInMemoryIsOneChunk) {
  // Text in memory needs no buffer, so it comes as a single chunk even though its last line is
  // open.
  TTextChunks text(QByteArray("1\n2"));
  const TPass pass = PassOver(text);
  ASSERT_EQ(pass.Chunks.size(), 1u);
  EXPECT_EQ(pass.Text, "1\n2");
  EXPECT_EQ(text.Size(), 3);
}

}  // namespace
