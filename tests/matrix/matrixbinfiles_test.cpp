// TMatrix binary record files: golden bytes, refused and damaged headers, progress, and the
// files of the open-array routines.
#include "matrix/matrix.h"

#include "foundation/openarrays_files.h"
#include "matrix/intmatrix.h"
#include "testhelpers.h"
#include "tests/common/filetesthelpers.h"
#include "tests/common/readfailurecheck.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The golden matrix: cell (c, r) = c + r / 10.
const TDouble2DArray Golden3x2 = {{1.1, 1.2}, {2.1, 2.2}, {3.1, 3.2}};

// Golden is the reference content, and Patched derives damaged variants from it, so each refusal
// test differs from an accepted file only in the field or length it names. The layout the tests
// rely on is a header of 4096 bytes with little-endian int32 fields: columns at 0, rows at 4,
// layers at 8, time slots at 12 and cell format at 272. The cells follow as doubles.
class MatrixBinary : public FileTest {
 protected:
  // The golden file with one int32 field changed (or cut to length when length >= 0).
  QString Patched(int offset, int32_t value, qsizetype length = -1) {
    // A negative offset leaves the header fields alone and a negative length keeps the whole file,
    // while length 0 gives an empty one. The field is written before the cut, so the offset need
    // only lie inside the full golden file. The output name is the same for each call, so use a
    // returned path before calling again.
    QByteArray bytes = Golden("matrix_3x2.bin");
    if (offset >= 0) qToLittleEndian<int32_t>(value, bytes.data() + offset);
    if (length >= 0) bytes.truncate(length);
    return WriteFile("patched.bin", bytes);
  }
};

// Resize sets the extents before Mat is replaced, so both agree on 3 x 2 when the file is written.
// The comparison covers the whole file, padding included.
TEST_F(MatrixBinary, SaveBinaryWritesTheGoldenRecords) {
  TMatrix m;
  m.Resize(3, 2);
  m.Mat = Golden3x2;
  m.SetDataID(QStringLiteral("sample1"));
  ASSERT_TRUE(m.SaveBinary(Path("m.bin")));
  EXPECT_EQ(ReadBytes(Path("m.bin")), Golden("matrix_3x2.bin"));
  EXPECT_FALSE(m.SaveBinary(Unwritable()));
}

TEST_F(MatrixBinary, RecordCountFollowsTheCells) {
  // Cells fill whole records of 4096 bytes after the header. 32 x 16 = 512 doubles fill one record
  // exactly, giving 4096 + 4096 = 8192 bytes. 27 x 19 = 513 doubles need a second record for the
  // last cell, giving 12288.
  for (auto [nc, nr, bytes] : {std::tuple{32, 16, 8192}, std::tuple{27, 19, 12288}}) {
    TMatrix m;
    m.Resize(nc, nr);
    ASSERT_TRUE(m.SaveBinary(Path("n.bin")));
    EXPECT_EQ(ReadBytes(Path("n.bin")).size(), bytes) << nc * nr;
  }
}

TEST_F(MatrixBinary, LoadBinaryReadsTheGoldenFile) {
  TMatrix m;
  TEventLog log;
  log.Watch(m);
  ASSERT_EQ(m.LoadBinary(GoldenPath("matrix_3x2.bin")), 0);
  EXPECT_EQ(m.Mat, Golden3x2);
  EXPECT_EQ(m.DataID(), QStringLiteral("sample1"));
  // A load logs "CR" and then six more C, as many as the 3 x 2 matrix has cells.
  EXPECT_EQ(log.events, "CR" + std::string(6, 'C'));
}

// One damaged header and the code LoadBinary must return for it. Offset, value and length go
// straight to Patched, so -1 as offset or length switches that change off.
struct THeaderCase {
  const char *name;
  int offset;
  int32_t value;
  qsizetype length;
  int result;
};

class MatrixBinaryRefused : public MatrixBinary,
                            public ::testing::WithParamInterface<THeaderCase> {};

// The new matrix has a single cell, set to 7. The log starts after the cell and the ID are set, so
// it would hold only events of the refused load. The patched files descend from the golden one,
// whose ID is "sample1", so "old" must survive even where the ID in the file is readable.
TEST_P(MatrixBinaryRefused, LeavesTheMatrixUnchanged) {
  const THeaderCase &c = GetParam();
  TMatrix m;
  m.Mat[0][0] = 7;
  m.SetDataID(QStringLiteral("old"));
  TEventLog log;
  log.Watch(m);
  EXPECT_EQ(m.LoadBinary(Patched(c.offset, c.value, c.length)), c.result);
  EXPECT_EQ(m.Mat, TDouble2DArray{{7}});
  EXPECT_EQ(m.DataID(), QStringLiteral("old"));
  EXPECT_EQ(log.events, "");
}

// -1 stands for the cell format, -2 for layers or time slots and -3 for a size that is not
// positive, too large or not covered by the file. For example, 3 x 1000 cells need 24000 bytes
// where 4096 follow the header, and the cut to 4096 + 40 bytes leaves 40 of the 48 bytes that six
// cells need.
INSTANTIATE_TEST_SUITE_P(Headers, MatrixBinaryRefused,
                         ::testing::Values(THeaderCase{"formatTwo", 272, 2, -1, -1},
                                           THeaderCase{"layers", 8, 4, -1, -2},
                                           THeaderCase{"timeSlots", 12, 1, -1, -2},
                                           THeaderCase{"negativeColumns", 0, -3, -1, -3},
                                           THeaderCase{"zeroRows", 4, 0, -1, -3},
                                           THeaderCase{"moreRowsThanTheFileHolds", 4, 1000, -1, -3},
                                           THeaderCase{"beyondTheCellLimit", 0, 1 << 30, -1, -3},
                                           THeaderCase{"emptyFile", -1, 0, 0, -3},
                                           THeaderCase{"cutHeader", -1, 0, 100, -3},
                                           THeaderCase{"cutCells", -1, 0, 4096 + 40, -3}),
                         [](const auto &info) { return std::string(info.param.name); });

// With both fields wrong the layers decide the result: format 2 alone gives -1, but together with
// 4 layers it gives -2. A file that does not exist has its own code, -5.
TEST_F(MatrixBinary, FormatTwoWithLayersIsMinusTwo) {
  QByteArray bytes = Golden("matrix_3x2.bin");
  qToLittleEndian<int32_t>(2, bytes.data() + 272);
  qToLittleEndian<int32_t>(4, bytes.data() + 8);
  TMatrix m;
  EXPECT_EQ(m.LoadBinary(WriteFile("f.bin", bytes)), -2);
  EXPECT_EQ(m.LoadBinary(Path("none.bin")), -5);
}

TEST_F(MatrixBinary, ReadBinaryHeader) {
  TMatrix m;
  // The golden header holds none of these start values, so an output written by a failed read
  // would show.
  int nc = -9, nr = -9, format = -9;
  QString id = QStringLiteral("untouched");
  EXPECT_FALSE(m.ReadBinaryHeader(Path("none.bin"), nc, nr, id, format));
  EXPECT_FALSE(m.ReadBinaryHeader(Patched(-1, 0, 100), nc, nr, id, format));
  EXPECT_EQ(nc, -9);
  EXPECT_EQ(id, QStringLiteral("untouched"));
  EXPECT_TRUE(m.ReadBinaryHeader(GoldenPath("matrix_3x2.bin"), nc, nr, id, format));
  EXPECT_EQ(nc, 3);
  EXPECT_EQ(nr, 2);
  EXPECT_EQ(id, QStringLiteral("sample1"));
  EXPECT_EQ(format, 1);
  EXPECT_FALSE(m.ReadBinaryHeader(Patched(8, 5), nc, nr, id, format));
  EXPECT_EQ(format, 1);
}

// Percentages reported while saving and loading a matrix of nc x nr cells.
std::vector<int> Reports(TMatrix &m, bool load, const QString &path) {
  std::vector<int> got;
  m.OnPercentDone = [&](QObject *, int p) { got.push_back(p); };
  if (load)
    m.LoadBinary(path);
  else
    m.SaveBinary(path);
  return got;
}

TEST_F(MatrixBinary, ProgressRoundsHalvesToEven) {
  TMatrix m;
  m.Resize(2, 4);
  // Each of the 8 cells adds 12.5 percent. 12.5 rounds to 12 and 37.5 to 38, the even neighbour
  // each time, and likewise 62.5 to 62 and 87.5 to 88.
  const std::vector<int> eight = {12, 25, 38, 50, 62, 75, 88, 100};
  EXPECT_EQ(Reports(m, false, Path("p.bin")), eight);
  TMatrix back;
  EXPECT_EQ(Reports(back, true, Path("p.bin")), eight);
}

TEST_F(MatrixBinary, ProgressOfALargeMatrixComesAHundredTimes) {
  TMatrix m;
  m.Resize(7, 150);  // 1050 cells, a report every 10 cells
  const std::vector<int> got = Reports(m, false, Path("p.bin"));
  // 1050 / 10 = 105 reports. The first comes at 10 cells, 0.95 percent, which rounds to 1. The
  // hundredth comes at 1000 cells, 95.2 percent, and the last at 1050.
  ASSERT_EQ(got.size(), 105u);
  EXPECT_EQ(got.front(), 1);
  EXPECT_EQ(got[99], 95);
  EXPECT_EQ(got.back(), 100);
  TMatrix back;
  EXPECT_EQ(Reports(back, true, Path("p.bin")), got);
}

TEST_F(MatrixBinary, DataIdIsCutTo255Characters) {
  TMatrix m;
  // The ID has 301 characters, and the leading é takes two bytes in UTF-8. A cut at 255 such bytes
  // would keep only 254 characters, so the comparison with left(255) shows that characters are
  // counted.
  m.SetDataID(QStringLiteral("é") + QString(300, u'x'));
  ASSERT_TRUE(m.SaveBinary(Path("id.bin")));
  TMatrix back;
  ASSERT_EQ(back.LoadBinary(Path("id.bin")), 0);
  EXPECT_EQ(back.DataID(), m.DataID().left(255));
}

TEST_F(MatrixBinary, OpenArrayFilesAreInterchangeable) {
  ASSERT_TRUE(SaveMatrixBin(Path("a.bin"), Golden3x2, QStringLiteral("arr")));
  TMatrix m;
  ASSERT_EQ(m.LoadBinary(Path("a.bin")), 0);
  EXPECT_EQ(m.Mat, Golden3x2);
  EXPECT_EQ(m.DataID(), QStringLiteral("arr"));

  // A new ID and a changed cell, column 3 of row 2, keep the second file from matching the first,
  // so the way back from TMatrix to the open arrays is checked on its own data.
  m.SetDataID(QStringLiteral("mat"));
  m.Mat[2][1] = -5;
  ASSERT_TRUE(m.SaveBinary(Path("m.bin")));
  TDouble2DArray table;
  QString id;
  ASSERT_EQ(LoadMatrixBin(Path("m.bin"), table, id, true), 0);
  EXPECT_EQ(table, m.Mat);
  EXPECT_EQ(id, QStringLiteral("mat"));
}

}  // namespace

namespace {

// Adds to the result code the place and the wording of the fault. The field at is the byte offset
// the failure must name, and reason may be just a part of the message, as "which the 4136 bytes"
// is.
struct TBinFault {
  const char *name;
  int offset;
  int32_t value;
  qsizetype length;
  int result;
  int64_t at;
  const char *reason;
};

class MatrixBinaryFault : public MatrixBinary, public ::testing::WithParamInterface<TBinFault> {};

}  // namespace

TEST_P(MatrixBinaryFault, PointsAtTheHeaderField) {
  const TBinFault &c = GetParam();
  TMatrix m;
  EXPECT_EQ(m.LoadBinary(Patched(c.offset, c.value, c.length)), c.result);
  EXPECT_TRUE(FailsAtByte(m.LastReadFailure(), c.at, c.reason));
}

// A wrong field is reported at its own offset. A size the file cannot hold is reported at byte 0,
// and a cut header at the byte where the data ends, here 100.
INSTANTIATE_TEST_SUITE_P(
    Headers, MatrixBinaryFault,
    ::testing::Values(
        TBinFault{"formatTwo", 272, 2, -1, mbrBadFormat, 272,
                  "the cell format is 2 (32-bit integers), expected 1 (doubles)"},
        TBinFault{"layers", 8, 4, -1, mbrBadDimensions, 8,
                  "the header holds 4 layers, expected none"},
        TBinFault{"timeSlots", 12, 1, -1, mbrBadDimensions, 12, "1 time slots, expected none"},
        TBinFault{"moreRowsThanTheFileHolds", 4, 1000, -1, mbrBadSize, 0,
                  "the header announces 3 columns, 1000 rows (cells of 8 bytes), which the 8192 "
                  "bytes of the file cannot hold"},
        TBinFault{"cutHeader", -1, 0, 100, mbrBadSize, 100,
                  "the file has 100 bytes, less than its header of 4096 bytes"},
        TBinFault{"cutCells", -1, 0, 4096 + 40, mbrBadSize, 0, "which the 4136 bytes"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MatrixBinary, IntegerMatrixAndOpenArraysNameTheirFault) {
  TIntMatrix im;
  // The golden file holds doubles, format 1, so the integer matrix, which expects format 2,
  // refuses it. The same file loads into a TMatrix.
  EXPECT_EQ(im.LoadBinary(GoldenPath("matrix_3x2.bin")), mbrBadFormat);
  EXPECT_EQ(ReadFailureText("matrix_3x2.bin", im.LastReadFailure()),
            "matrix_3x2.bin, byte 272: the cell format is 1 (doubles), expected 2 (32-bit "
            "integers)");
  EXPECT_EQ(im.LoadBinary(Path("none.bin")), mbrNoFile);
  EXPECT_EQ(im.LastReadFailure().Reason, "the file does not exist");

  TDouble2DArray table;
  QString id;
  TReadFailure failure;
  EXPECT_EQ(LoadMatrixBin(Patched(8, 2), table, id, true, &failure), lmbRefused);
  EXPECT_TRUE(FailsAtByte(failure, 8, "the header holds 2 layers, expected none"));
  // Only 8 bytes of cells remain, one of six, which counts as unreadable, whereas the layers above
  // count as refused.
  EXPECT_EQ(LoadMatrixBin(Patched(-1, 0, 4096 + 8), table, id, true, &failure), lmbUnreadable);
  EXPECT_TRUE(FailsAtByte(failure, 0, "cannot hold"));
  // The failure still holds the fault of the call before, so a successful load must clear it.
  EXPECT_EQ(LoadMatrixBin(GoldenPath("matrix_3x2.bin"), table, id, true, &failure), lmbOK);
  EXPECT_FALSE(failure.IsSet());
}
