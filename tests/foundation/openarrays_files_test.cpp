// Binary and text files of plain tables, against golden files built from the record layout.
#include "foundation/openarrays_files.h"

#include "foundation/matrixbinfile.h"
#include "tests/common/filetesthelpers.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The golden table: cell (c, r) = c + r / 10.
const TDouble2DArray Table3x2 = {{1.1, 1.2}, {2.1, 2.2}, {3.1, 3.2}};

// Damaged variants of the golden table come from here: the golden bytes are taken into memory, one
// header field is overwritten and the result goes to a separate file, so the golden file stays
// intact for the tests that compare against it.
class OpenArrayFiles : public FileTest {
 protected:
  // The golden file with one int32 header field changed.
  QString PatchedGolden(int offset, int32_t value) {
    QByteArray bytes = Golden("matrix_3x2.bin");
    // Header integers are little-endian on disk, so the value is converted rather than copied and
    // a big-endian host would write the same bytes. The offset counts bytes from the start and
    // must leave four bytes inside the array; nothing here checks that.
    qToLittleEndian<int32_t>(value, bytes.data() + offset);
    return WriteFile("patched.bin", bytes);
  }
};

TEST_F(OpenArrayFiles, SaveMatrixBinWritesTheGoldenRecords) {
  ASSERT_TRUE(SaveMatrixBin(Path("m.bin"), Table3x2, QStringLiteral("sample1")));
  EXPECT_EQ(ReadBytes(Path("m.bin")), Golden("matrix_3x2.bin"));
}

TEST_F(OpenArrayFiles, LoadMatrixBinReadsTheGoldenFile) {
  TDouble2DArray m;
  QString id;
  ASSERT_EQ(LoadMatrixBin(GoldenPath("matrix_3x2.bin"), m, id, true), 0);
  EXPECT_EQ(m, Table3x2);
  EXPECT_EQ(id, QStringLiteral("sample1"));
}

TEST_F(OpenArrayFiles, RecordCountFollowsTheCells) {
  // 32 columns of 16 rows are 512 doubles, exactly 4096 bytes; with the 4096-byte header record
  // that makes 8192. A 17th row raises the data to 4352 bytes, which spill into a second data
  // record, hence 12288.
  for (auto [rows, bytes] : {std::pair{16, 8192}, std::pair{17, 12288}}) {
    const TDouble2DArray table(32, TDoubleArray(size_t(rows), 1.0));
    ASSERT_TRUE(SaveMatrixBin(Path("n.bin"), table, QString()));
    EXPECT_EQ(ReadBytes(Path("n.bin")).size(), bytes) << rows;
  }
}

TEST_F(OpenArrayFiles, LongDataIdKeepsItsFirst255Characters) {
  // Three characters replace three, so the length stays 300. The é takes two bytes in UTF-8, so a
  // limit counted in UTF-8 bytes would cut earlier than the 255 characters expected back.
  const QString id = QString(300, u'x').replace(0, 3, QStringLiteral("éab"));
  ASSERT_TRUE(SaveMatrixBin(Path("m.bin"), Table3x2, id));
  TDouble2DArray m;
  QString back;
  ASSERT_EQ(LoadMatrixBin(Path("m.bin"), m, back, true), 0);
  EXPECT_EQ(back, id.left(255));
}

TEST_F(OpenArrayFiles, RefusedHeadersChangeNothing) {
  struct TCase {
    int offset;
    int32_t value;
    bool checkFormat;
    int result;
  };
  // The value at offset 12 is refused even with the format check off, while the 2 at offset 272 is
  // refused because the check is on. Bad values at offsets 0 and 4 give -2, the same code as a
  // truncated file.
  for (const TCase c :
       {TCase{8, 4, true, -1}, TCase{12, 1, false, -1}, TCase{272, 2, true, -1},
        TCase{0, -3, true, -2}, TCase{4, 100000, true, -2}, TCase{0, 1 << 30, true, -2}}) {
    // Old contents in both outputs show that a refused load assigns neither of them, not even the
    // id.
    TDouble2DArray m = {{7}};
    QString id = QStringLiteral("old");
    EXPECT_EQ(LoadMatrixBin(PatchedGolden(c.offset, c.value), m, id, c.checkFormat), c.result)
        << c.offset << " " << c.value;
    EXPECT_EQ(m, TDouble2DArray{{7}});
    EXPECT_EQ(id, QStringLiteral("old"));
  }
}

TEST_F(OpenArrayFiles, FormatTwoReadsAsDoublesWithoutTheCheck) {
  TDouble2DArray m;
  QString id;
  EXPECT_EQ(LoadMatrixBin(PatchedGolden(272, 2), m, id, false), 0);
  EXPECT_EQ(m, Table3x2);
}

TEST_F(OpenArrayFiles, MissingAndTruncatedFilesGiveMinusTwo) {
  TDouble2DArray m = {{7}};
  QString id;
  EXPECT_EQ(LoadMatrixBin(Path("none.bin"), m, id, true), -2);
  const QByteArray golden = Golden("matrix_3x2.bin");
  // The lengths cut the file at different stages: nothing at all, part of the header, the header
  // without data, and five of the six doubles (40 of 48 bytes).
  for (qsizetype length : {qsizetype(0), qsizetype(100), qsizetype(4096), qsizetype(4096 + 40)}) {
    WriteBytes(Path("short.bin"), golden.left(length));
    EXPECT_EQ(LoadMatrixBin(Path("short.bin"), m, id, true), -2) << length;
  }
  EXPECT_EQ(m, TDouble2DArray{{7}});
}

TEST_F(OpenArrayFiles, EmptyTableIsNotSaved) {
  EXPECT_FALSE(SaveMatrixBin(Path("e.bin"), {}, QString()));
  // One column without rows counts as empty too. The check below proves that the refusal comes
  // before a file is created.
  EXPECT_FALSE(SaveMatrixBin(Path("e.bin"), {{}}, QString()));
  EXPECT_FALSE(QFile::exists(Path("e.bin")));
}

TEST_F(OpenArrayFiles, ShortColumnsAreFilledWithZeros) {
  // The second column has one value where the first has two, so its missing cell is stored as 0
  // and the table comes back rectangular.
  ASSERT_TRUE(SaveMatrixBin(Path("r.bin"), {{1, 2}, {3}}, QString()));
  TDouble2DArray m;
  QString id;
  ASSERT_EQ(LoadMatrixBin(Path("r.bin"), m, id, true), 0);
  EXPECT_EQ(m, (TDouble2DArray{{1, 2}, {3, 0}}));
}

TEST_F(OpenArrayFiles, WriteMatrixTextFileWritesTheGoldenText) {
  ASSERT_EQ(WriteMatrixTextFile(Path("t.txt"), {{1.5}, {-2}}, QStringLiteral("a\tb")), 0);
  EXPECT_EQ(ReadBytes(Path("t.txt")), Golden("matrix_text.txt"));
}

TEST_F(OpenArrayFiles, WriteMatrixTextFileErrors) {
  EXPECT_EQ(WriteMatrixTextFile(Path("t.txt"), {}, QString()), -1);
  // An empty table and an empty file name share the code -1; a directory that does not exist gives
  // -2.
  EXPECT_EQ(WriteMatrixTextFile(QString(), {{1}}, QString()), -1);
  EXPECT_FALSE(QFile::exists(Path("t.txt")));
  EXPECT_EQ(WriteMatrixTextFile(Path("no/such/dir/t.txt"), {{1}}, QString()), -2);
}

}  // namespace
