/*
 * Checks the stream helpers against in-memory buffers, and the mixed text and binary file stream
 * against files in a temporary directory. Buffer tests compare the raw bytes written, or wrap
 * fixed bytes in a TInput and read them back. Reads move the stream position, so the order of
 * calls within a test is part of what is checked. Where a file is written first, an inner block
 * destroys the writer before a reader opens the same path.
 */
#include "foundation/streams.h"

#include "foundation/errors.h"
#include "foundation/intoverflow.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A read-only buffer over the given bytes.
struct TInput {
  // Must stay declared before buf: members are initialised in declaration order, and buf keeps a
  // pointer to this array.
  QByteArray data;
  QBuffer buf;
  explicit TInput(QByteArray bytes) : data(std::move(bytes)), buf(&data) {
    buf.open(QIODevice::ReadOnly);
  }
};

}  // namespace

TEST(StreamWrite, TextIsOneBytePerCharacter) {
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(WriteStrToStream(buf, QString(10000, u'x')));
  EXPECT_EQ(buf.size(), 10000);
  buf.buffer().clear();
  // The position is still 10000 after the clear, so without the seek the line would not start at
  // byte 0.
  buf.seek(0);
  EXPECT_TRUE(WriteLnToStream(buf, QStringLiteral("é€")));
  EXPECT_EQ(buf.buffer(), QByteArray("\xE9\x80\r\n"));
}

TEST(StreamWrite, EuroSurvivesTheRoundTrip) {
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  WriteStrToStream(buf, QStringLiteral("€"));
  buf.seek(0);
  EXPECT_EQ(ReadStreamToString(buf), QStringLiteral("€"));
}

TEST(StreamWrite, FailedWriteSaysSo) {
  QBuffer buf;
  buf.open(QIODevice::ReadOnly);
  EXPECT_FALSE(WriteStrToStream(buf, QStringLiteral("a")));
  EXPECT_FALSE(WriteIntToStream(buf, 1));
}

TEST(StreamBinary, LittleEndianRoundTrip) {
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  WriteIntToStream(buf, 0x01020304);
  WriteExtendedToStream(buf, -2.5);
  EXPECT_EQ(buf.buffer().left(4), QByteArray("\x04\x03\x02\x01"));
  buf.seek(0);
  // Starts as true so that a successful read has to clear it.
  bool error = true;
  EXPECT_EQ(ReadIntFromStream(buf, error), 0x01020304);
  EXPECT_FALSE(error);
  EXPECT_EQ(ReadExtendedFromStream(buf, error), -2.5);
  EXPECT_FALSE(error);
  ReadIntFromStream(buf, error);
  EXPECT_TRUE(error);
}

TEST(StreamBinary, ShortDataKeepsTheBytesRead) {
  TInput in(QByteArray("\x34\x12", 2));
  bool error = false;
  // The missing upper bytes count as zero, so 34 12 gives 0x1234, and only the flag tells that the
  // data ran out.
  EXPECT_EQ(ReadIntFromStream(in.buf, error), 0x1234);
  EXPECT_TRUE(error);
  EXPECT_TRUE(in.buf.atEnd());
}

TEST(ReadLineFromStream, KeepsControlCharactersButNotTheLineEnd) {
  TInput in("a\tb\r\n");
  bool eos = true;
  EXPECT_EQ(ReadLineFromStream(in.buf, eos, 0), QStringLiteral("a\tb"));
  EXPECT_FALSE(eos);
  // eos reports a line ended by the end of the data, not by CR LF, so one empty line is still read
  // here.
  EXPECT_EQ(ReadLineFromStream(in.buf, eos, 0), QString());
  EXPECT_TRUE(eos);
}

TEST(ReadLineFromStream, ModeTwoEndsAtCrThenAtLf) {
  TInput in("ab\r\ncd");
  bool eos = false;
  EXPECT_EQ(ReadLineFromStream(in.buf, eos, 2), QStringLiteral("ab"));
  // The CR ended the first line, so the LF behind it ends an empty one.
  EXPECT_EQ(ReadLineFromStream(in.buf, eos, 2), QString());
  EXPECT_EQ(ReadLineFromStream(in.buf, eos, 2), QStringLiteral("cd"));
  EXPECT_TRUE(eos);
}

TEST(ReadDecimalFromStream, SkipsBlanksAndConsumesTheEnd) {
  TInput in(" \r\n-42x+7");
  EXPECT_EQ(ReadDecimalFromStream(in.buf), -42);
  // The x at offset 6 ends the number and is consumed with it, which leaves the position at 7.
  EXPECT_EQ(in.buf.pos(), 7);
  EXPECT_EQ(ReadDecimalFromStream(in.buf), 7);
  EXPECT_EQ(ReadDecimalFromStream(in.buf), 0);
  TInput big("99999999999");
  EXPECT_THROW(ReadDecimalFromStream(big.buf), EIntOverflow);
}

TEST(FindTextInStream, StopsBehindTheFirstOccurrence) {
  QByteArray data(100000, 'x');
  data.insert(70000, "<EndOfBlock>");
  data.append("<endofblock>");
  TInput in(data);
  in.buf.seek(10);
  int status = -5;
  const QString got = FindTextInStream(in.buf, QStringLiteral("<endofblock>"), status);
  EXPECT_EQ(status, 0);
  // The text returned runs from the start position 10 through the match, whose 12 characters begin
  // at 70000.
  EXPECT_EQ(got.size(), 70000 - 10 + 12);
  EXPECT_TRUE(got.endsWith(QStringLiteral("<EndOfBlock>")));
  EXPECT_EQ(in.buf.pos(), 70012);
  FindTextInStream(in.buf, QStringLiteral("missing"), status);
  EXPECT_EQ(status, -1);
}

TEST(FindTextInStream, OccurrenceAcrossChunkBorders) {
  // The first needle ends right before offset 65536, the second straddles it, the third starts on
  // it, and the last straddles 131072, which is twice 65536.
  for (int at : {65530, 65535, 65536, 131070}) {
    QByteArray data(200000, 'y');
    data.replace(at, 6, "needle");
    TInput in(data);
    int status = -1;
    FindTextInStream(in.buf, QStringLiteral("NEEDLE"), status);
    EXPECT_EQ(status, 0) << at;
    EXPECT_EQ(in.buf.pos(), at + 6) << at;
  }
}

class MixedFStreamTest : public testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path() const { return dir.filePath(QStringLiteral("mixed.bin")); }
};

TEST_F(MixedFStreamTest, MixesTextAndBinaryValues) {
  {
    TMixedFStream out(Path(), fmCreate);
    out.WriteLn(QStringLiteral("head\ter"));
    out.WriteDouble(3.25);
    out.WriteInteger(-9);
    out.WriteByte(200);
    out.Write(QStringLiteral(" 12.5e1 -17;"));
  }
  TMixedFStream in(Path(), fmOpenRead | fmShareDenyWrite);
  bool error = true;
  EXPECT_EQ(in.ReadLn(0), QStringLiteral("head\ter"));
  EXPECT_EQ(in.ReadDouble(error), 3.25);
  EXPECT_EQ(in.ReadInteger(error), -9);
  EXPECT_EQ(in.ReadByte(error), 200);
  EXPECT_FALSE(error);
  EXPECT_DOUBLE_EQ(in.ReadFPNum(true, dsDot), 125);
  // Reading -17 also consumes the semicolon, so the stream is at its end afterwards.
  EXPECT_EQ(in.ReadDecimal(), -17);
  EXPECT_TRUE(in.Eos());
  in.ReadByte(error);
  EXPECT_TRUE(error);
  in.ReadExtended(error);
  EXPECT_TRUE(error);
}

TEST_F(MixedFStreamTest, ReadLnDropsControlsAndSplitsCrLfInModeTwo) {
  {
    TMixedFStream out(Path(), fmCreate);
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    out.Write(
        QStringLiteral("a\x01"
                       "b\r\nc"));
  }
  TMixedFStream in(Path(), fmOpenRead);
  EXPECT_EQ(in.ReadLn(2), QStringLiteral("ab"));
  EXPECT_EQ(in.ReadLn(2), QString());
  EXPECT_EQ(in.ReadLn(2), QStringLiteral("c"));
  EXPECT_TRUE(in.Eos());
}

TEST_F(MixedFStreamTest, OpenModesNeedAnExistingFile) {
  for (uint16_t mode : {fmOpenRead, fmOpenWrite, fmOpenReadWrite})
    EXPECT_THROW(TMixedFStream(dir.filePath(QStringLiteral("none")), mode), EQKTFileSysError);
}

TEST_F(MixedFStreamTest, OpenForWritingOverwritesInPlace) {
  {
    TMixedFStream out(Path(), fmCreate);
    out.Write(QStringLiteral("abcdef"));
  }
  {
    TMixedFStream out(Path(), fmOpenWrite | fmShareExclusive);
    out.Write(QStringLiteral("XY"));
  }
  TMixedFStream in(Path(), fmOpenRead);
  EXPECT_EQ(in.ReadLn(0), QStringLiteral("XYcdef"));
}
