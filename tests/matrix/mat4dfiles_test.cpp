// TMat4D record files: golden file, time-slot ranges, refusals before allocating, cell reader.
#include "matrix/mat4d.h"

#include "matrix/matrix.h"
#include "testhelpers.h"
#include "tests/common/filetesthelpers.h"
#include "tests/common/readfailurecheck.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
// Tests the binary record file of TMat4D: saving, loading, appending, reading a single layer and
// handing cells to a callback. The file is a 4096-byte header followed by the cells as doubles in
// records of 4096 bytes, and damaged headers are built by hand to provoke refusals. Two rules run
// through the tests: a refused call leaves the array or the file as it was, and the reason can be
// asked for afterwards with a byte offset. Time slots are chosen by a first and last number, where
// 0, 0 takes the whole array.
class Mat4DFiles : public FileTest {};

// The golden array: cell number k in store order holds k / 4 - 3.
void FillGolden(TMat4D &m) {
  m.Resize(2, 2, 3, 4);
  // Quarters are exact in binary, so values can be compared with ==; the 48 cells run from -3 to
  // 47 / 4 - 3 = 8.75.
  m.FillSerial(-3, 0.25);
  m.SetDataID(QStringLiteral("Stack 1"));
}

// Builds a header with no cells behind it: columns, rows, layers and time slots as little-endian
// 32-bit integers at bytes 0, 4, 8 and 12, and the format at byte 272. The remaining bytes are
// zero.
QByteArray HeaderWith(int nc, int nr, int nl, int nt, int format) {
  QByteArray h(4096, '\0');
  const int values[4] = {nc, nr, nl, nt};
  for (int i = 0; i < 4; ++i) qToLittleEndian<qint32>(values[i], h.data() + 4 * i);
  qToLittleEndian<qint32>(format, h.data() + 272);
  return h;
}
}  // namespace

TEST_F(Mat4DFiles, SaveWritesTheGoldenFileAndLoadReadsIt) {
  TMat4D m;
  FillGolden(m);
  EXPECT_EQ(m.SaveBinary(Path("m.bin"), 0, 0), 0);
  EXPECT_EQ(ReadBytes(Path("m.bin")), Golden("mat4d_2x2x3x4.bin"));
  int nc = 0, nr = 0, nl = 0, nt = 0, fmt = 0;
  QString id;
  EXPECT_TRUE(m.ReadBinaryHeader(Path("m.bin"), nc, nr, nl, nt, id, fmt));
  EXPECT_EQ((std::vector<int>{nc, nr, nl, nt, fmt}), (std::vector<int>{2, 2, 3, 4, 1}));
  EXPECT_EQ(id, "Stack 1");

  TMat4D back;
  TEventLog log;
  log.Watch(back);
  EXPECT_EQ(back.LoadBinary(GoldenPath("mat4d_2x2x3x4.bin"), 3, 0), 0);  // 0 selects all
  // The resize reports itself, but filling the cells adds no event of its own.
  EXPECT_EQ(log.events, "CR");
  EXPECT_EQ(back.DataID(), "Stack 1");
  EXPECT_EQ(back.CRCofData(), m.CRCofData());
  log.events.clear();
  EXPECT_EQ(back.LoadBinary(GoldenPath("mat4d_2x2x3x4.bin"), 0, 0), 0);
  EXPECT_EQ(log.events, "");  // same size: no resize, no event
}

TEST_F(Mat4DFiles, TimeSlotRanges) {
  TMat4D m;
  FillGolden(m);
  // A first slot beyond the 4 present is refused before the file is created, while a last slot
  // that is too high is cut: 2 to 99 saves slots 2 to 4.
  EXPECT_EQ(m.SaveBinary(Path("s.bin"), 5, 5), -1);
  EXPECT_FALSE(QFile::exists(Path("s.bin")));
  EXPECT_EQ(m.SaveBinary(Path("s.bin"), 2, 99), 0);
  int nc, nr, nl, nt, fmt;
  QString id;
  m.ReadBinaryHeader(Path("s.bin"), nc, nr, nl, nt, id, fmt);
  EXPECT_EQ(nt, 3);

  TMat4D part;
  EXPECT_EQ(part.LoadBinary(GoldenPath("mat4d_2x2x3x4.bin"), 3, 9), 0);
  EXPECT_EQ(part.NrOfTimeSlots(), 2);
  // Loaded slots are numbered anew from 1, so slot 3 of the file becomes slot 1 here.
  EXPECT_EQ(part.GetVal(1, 1, 1, 1), m.GetVal(1, 1, 1, 3));
  EXPECT_EQ(part.GetVal(2, 2, 3, 2), m.GetVal(2, 2, 3, 4));
  EXPECT_EQ(part.LoadBinary(GoldenPath("mat4d_2x2x3x4.bin"), 5, 5), -4);
  // Reversed slots are refused, not exchanged, and the array keeps its two slots from the load
  // before.
  EXPECT_EQ(part.LoadBinary(GoldenPath("mat4d_2x2x3x4.bin"), 3, 2), -4);
  EXPECT_EQ(part.NrOfTimeSlots(), 2);

  std::vector<int> seenSlots;
  part.OnReadElement = [&](QObject *, int, int, int, int it, double) { seenSlots.push_back(it); };
  EXPECT_EQ(part.ReadBinary(GoldenPath("mat4d_2x2x3x4.bin"), 3, 4), 0);
  // The callback runs once for each of the 2 x 2 x 3 cells in both slots, with slots counted from
  // 1 inside the chosen range.
  EXPECT_EQ(seenSlots.size(), 24u);
  EXPECT_EQ(seenSlots.front(), 1);
  EXPECT_EQ(seenSlots.back(), 2);
  EXPECT_EQ(part.ReadBinary(GoldenPath("mat4d_2x2x3x4.bin"), 5, 0), -1);
}

TEST_F(Mat4DFiles, LoadRefusesBadHeadersBeforeAllocating) {
  TMat4D m;
  m.Resize(3, 1, 1, 1);
  // Three cells of 9 make the sum of 27 that must survive the refusals below.
  m.Fill(9);
  EXPECT_EQ(m.LoadBinary(Path("none.bin"), 0, 0), -5);
  EXPECT_EQ(m.LoadBinary(GoldenPath("mat4d_format2.bin"), 0, 0), -1);
  EXPECT_EQ(m.LoadBinary(WriteFile("z.bin", HeaderWith(2, 2, 0, 1, 1)), 0, 0), -2);
  EXPECT_EQ(m.LoadBinary(WriteFile("neg.bin", HeaderWith(-2, 2, 1, 1, 1)), 0, 0), -2);
  // 3.2E9 bytes announced: refused by the size rule, nothing allocated.
  EXPECT_EQ(m.LoadBinary(WriteFile("big.bin", HeaderWith(20000, 20000, 1, 1, 1)), 0, 0), -6);
  // Within the size rule but far more than the file holds.
  EXPECT_EQ(m.LoadBinary(WriteFile("short.bin", HeaderWith(10000, 10000, 2, 1, 1)), 0, 0), -3);
  // The last header asked for 10000 x 10000 x 2 x 8 = 1.6E9 bytes, under the limit of 2^31 - 1, so
  // it was the comparison with the file length that stopped it.
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 27);
  // The same file was refused with -1 above because of its format; without that check it loads.
  EXPECT_EQ(m.LoadBinaryNoFmtCheck(GoldenPath("mat4d_format2.bin"), 0, 0), 0);
  EXPECT_EQ(m.NrOfTimeSlots(), 4);
}

TEST_F(Mat4DFiles, RecordCountsFollowTheCells) {
  TMat4D m;
  // 16 x 16 x 2 = 512 doubles fill one record of 4096 bytes exactly, so the file must have the
  // header and one record, with no empty record behind. A second slot adds one more.
  m.Resize(16, 16, 2, 1);
  EXPECT_EQ(m.SaveBinary(Path("one.bin"), 0, 0), 0);
  EXPECT_EQ(QFileInfo(Path("one.bin")).size(), 2 * 4096);
  m.SetNrOfTimeSlots(2);
  EXPECT_EQ(m.SaveBinary(Path("two.bin"), 0, 0), 0);
  EXPECT_EQ(QFileInfo(Path("two.bin")).size(), 3 * 4096);
  EXPECT_EQ(m.SaveBinary(Unwritable(), 0, 0), -3);
}

TEST_F(Mat4DFiles, ReadLayerChecksAndReadsOneLayer) {
  TMat4D golden;
  FillGolden(golden);
  TMat4D m;
  m.Resize(2, 3, 3, 4);
  // The array has 3 rows and the file 2, and a layer cannot be read into an array of another size.
  EXPECT_EQ(m.ReadLayer(GoldenPath("mat4d_2x2x3x4.bin"), 1, 1), -3);
  EXPECT_EQ(m.ReadLayer(Path("none.bin"), 1, 1), -4);
  m.Resize(2, 2, 3, 2);
  // The file holds slot 3 but the array has just 2, so the number must fit both.
  EXPECT_EQ(m.ReadLayer(GoldenPath("mat4d_2x2x3x4.bin"), 1, 3), -1);
  EXPECT_EQ(m.ReadLayer(GoldenPath("mat4d_2x2x3x4.bin"), 4, 1), -2);
  TEventLog log;
  log.Watch(m);
  EXPECT_EQ(m.ReadLayer(GoldenPath("mat4d_2x2x3x4.bin"), 2, 2), 0);
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(m.GetVal(2, 2, 2, 2), golden.GetVal(2, 2, 2, 2));
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 2, 2, 2, 2), golden.Sum(0, 0, 0, 0, 2, 2, 2, 2));
  // Reading layer 2 of slot 2 must leave slot 1 at its zeros.
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 1, 1), 0);
}

// A moderate stand-in for the large case: load and per-pixel means in one store.
TEST_F(Mat4DFiles, LoadAndLayerMeansOfAModerateArray) {
  TMat4D m;
  m.Resize(200, 150, 12, 1);
  m.FillSerial(0, 1E-3);
  ASSERT_EQ(m.SaveBinary(Path("big.bin"), 0, 0), 0);
  TMat4D back;
  ASSERT_EQ(back.LoadBinary(Path("big.bin"), 0, 0), 0);
  TMatrix means, ref;
  back.MeanOfLayersToMatrix(&means, 0, 0, 0, 0, 0, 0, 0, 0, 4);
  m.MeanOfLayersToMatrix(&ref, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  // The means are compared exactly, although one call passes 4 and the other 1 as last argument
  // and one array has been through the file; neither may change a bit of the result.
  EXPECT_EQ(means.Mat, ref.Mat);
}

TEST_F(Mat4DFiles, AppendGivesTheFileASaveWouldWrite) {
  TMat4D m;
  m.Resize(10, 10, 3, 2);
  m.FillSerial(1, 1);
  ASSERT_EQ(m.SaveBinary(Path("a.bin"), 1, 1), 0);
  // One slot has 300 values and leaves its record partly filled. The append has to go on inside
  // that record, where 212 more values fit, before it starts the next. The slot count in the
  // header must grow too, or the bytes would differ from those of a full save.
  EXPECT_EQ(m.AppendToBinaryFile(Path("a.bin"), 2, 2), 0);
  ASSERT_EQ(m.SaveBinary(Path("both.bin"), 0, 0), 0);
  EXPECT_EQ(ReadBytes(Path("a.bin")), ReadBytes(Path("both.bin")));
  EXPECT_EQ(QFileInfo(Path("a.bin")).size(), 3 * 4096);  // 512 values, then the other 88

  TMat4D other;
  other.Resize(10, 10, 4, 2);
  EXPECT_EQ(other.AppendToBinaryFile(Path("a.bin"), 0, 0), -2);
  // The array also has 4 layers against 3 in the file, but the bad slot is reported first.
  EXPECT_EQ(other.AppendToBinaryFile(Path("a.bin"), 3, 0), -1);
  EXPECT_EQ(m.AppendToBinaryFile(Path("a.bin"), 3, 3), -1);
  EXPECT_EQ(m.AppendToBinaryFile(Path("none.bin"), 0, 0), -3);
  EXPECT_EQ(ReadBytes(Path("a.bin")), ReadBytes(Path("both.bin")));
}

TEST_F(Mat4DFiles, FaultsPointAtTheHeaderField) {
  const QString golden = GoldenPath("mat4d_2x2x3x4.bin");
  // A read that must fail, with its return code, the byte offset blamed and a piece of the reason
  // text.
  struct Case {
    const char *name;
    std::function<int(TMat4D &)> read;
    int result;
    int64_t at;
    const char *reason;
  };
  // The offset is that of the header number at fault: 8 for layers and 12 for time slots. Where
  // several numbers are wrong together, as with the total size, it is 0, the start of the
  // dimensions.
  const Case cases[] = {
      {"NoLayers",
       [&](TMat4D &m) { return m.LoadBinary(WriteFile("z.bin", HeaderWith(2, 2, 0, 1, 1)), 0, 0); },
       mbrBadDimensions, 8, "the header holds 0 layers, expected at least 1"},
      {"StartBeyondTheFile", [&](TMat4D &m) { return m.LoadBinary(golden, 9, 0); }, mbrBadSlotRange,
       12, "time slot 9 is asked for, the file holds 4"},
      {"TooLarge",
       [&](TMat4D &m) {
         return m.LoadBinary(WriteFile("big.bin", HeaderWith(20000, 20000, 1, 1, 1)), 0, 0);
       },
       mbrTooLarge, 0, "more than 2^31 - 1 bytes"},
      {"ReadBinaryBeyondTheFile", [&](TMat4D &m) { return m.ReadBinary(golden, 5, 0); }, srRefused,
       12, "time slot 5 is asked for"},
      {"LayerOfOtherSize",
       [&](TMat4D &m) {
         m.Resize(2, 3, 3, 4);
         return m.ReadLayer(golden, 1, 1);
       },
       lrOtherSize, 0, "the file has 2 columns and 2 rows, the array 2 and 3"},
      {"LayerBeyond",
       [&](TMat4D &m) {
         m.Resize(2, 2, 3, 4);
         return m.ReadLayer(golden, 4, 1);
       },
       lrBadLayer, 8, "layer 4 is asked for, the file holds 3 and the array 3"},
      {"TimeSlotBeyond",
       [&](TMat4D &m) {
         m.Resize(2, 2, 3, 2);
         return m.ReadLayer(golden, 1, 3);
       },
       lrBadTimeSlot, 12, "time slot 3 is asked for, the file holds 4 and the array 2"},
  };
  for (const Case &c : cases) {
    // A new array for each case, so a failure kept from an earlier case cannot satisfy the check.
    TMat4D m;
    EXPECT_EQ(c.read(m), c.result) << c.name;
    EXPECT_TRUE(FailsAtByte(m.LastReadFailure(), c.at, c.reason)) << c.name;
  }
}

TEST_F(Mat4DFiles, WritersNameTheReasonOfAFailure) {
  TMat4D m;
  FillGolden(m);
  // Holds slot 1 alone; the bytes are kept to show that the refused appends below do not touch the
  // file.
  ASSERT_EQ(m.SaveBinary(Path("g.bin"), 1, 1), swOK);
  const QByteArray saved = ReadBytes(Path("g.bin"));
  TMat4D layers;
  layers.Resize(2, 2, 2, 1);
  using TWrite = std::function<int(TMat4D &)>;
  // A write that must fail. The array is named because the failure is kept in the object that
  // tried to write; an offset of -1 means that no place in a file is to blame.
  struct TCase {
    const char *name;
    TMat4D *array;
    TWrite write;
    int code;
    int64_t at;
    const char *reason;
  };
  // The file of 5 bytes is blamed at offset 5, its end, and the differing sizes at 0. In the last
  // case both the layer count and the slot are wrong, and the slot is what gets reported.
  const TCase cases[] = {
      {"SaveBeyondTheSlots", &m, [&](TMat4D &a) { return a.SaveBinary(Path("s.bin"), 5, 5); },
       swBadSlotRange, -1, "time slot 5 is asked for, the array holds 4"},
      {"SaveUnwritable", &m, [&](TMat4D &a) { return a.SaveBinary(Unwritable(), 0, 0); },
       swNotWritten, -1, "the file cannot be written"},
      {"AppendToNoFile", &m,
       [&](TMat4D &a) { return a.AppendToBinaryFile(Path("none.bin"), 2, 2); }, swNotWritten, -1,
       "the file does not exist"},
      {"AppendToAShortFile", &m,
       [&](TMat4D &a) { return a.AppendToBinaryFile(WriteFile("short.bin", "12345"), 2, 2); },
       swNotWritten, 5, "the file has 5 bytes, less than its header of 4096 bytes"},
      {"AppendOtherLayers", &layers,
       [&](TMat4D &a) { return a.AppendToBinaryFile(Path("g.bin"), 1, 1); }, swOtherSize, 0,
       "the file has 2 x 2 x 3 cells a time slot, the array 2 x 2 x 2"},
      {"AppendBeyondTheSlots", &layers,
       [&](TMat4D &a) { return a.AppendToBinaryFile(Path("g.bin"), 3, 3); }, swBadSlotRange, -1,
       "time slot 3 is asked for, the array holds 1"},
  };
  // The two arrays are shared by the cases, so each failed call must replace the failure stored by
  // the one before.
  for (const TCase &c : cases) {
    EXPECT_EQ(c.write(*c.array), c.code) << c.name;
    const TReadFailure &f = c.array->LastWriteFailure();
    EXPECT_EQ(f.Offset, c.at) << c.name;
    EXPECT_TRUE(f.Reason.contains(QLatin1String(c.reason)))
        << c.name << ": " << f.Reason.toStdString();
  }
  EXPECT_EQ(ReadBytes(Path("g.bin")), saved);
  // m still carries a failure from the cases above, which a successful append has to clear.
  ASSERT_EQ(m.AppendToBinaryFile(Path("g.bin"), 2, 2), swOK);
  EXPECT_FALSE(m.LastWriteFailure().IsSet());
}
