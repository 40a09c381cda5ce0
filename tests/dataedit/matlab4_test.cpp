// Level-4 MAT files: scipy's file of several precisions, a big-endian file, the name test and
// damaged headers that leave the outputs as they were.
#include "dataedit/matlab4.h"

#include "../common/filetesthelpers.h"
#include "../common/readfailurecheck.h"
#include "matfixtures.h"

#include <QtEndian>

namespace {

// Byte arrays, whole sample files as well as headers built by hand, are written to a file and read
// back through the level-4 functions. Counting comes first and yields the start of each matrix,
// and loading or header reading then takes one of these offsets. The damaged cases preset all
// outputs and check that a failing call has not touched them.
class Matlab4 : public FileTest {
 protected:
  // The fixture owns the opened file, and the next call replaces it, so a reference from an
  // earlier call must not be used afterwards. The name is a parameter because IsML4File judges it
  // too.
  QFile *Open(const QByteArray &bytes, const QString &name = QStringLiteral("f.mat")) {
    FFile = std::make_unique<QFile>(WriteFile(name, bytes));
    EXPECT_TRUE(FFile->open(QIODevice::ReadOnly));
    return FFile.get();
  }
  std::unique_ptr<QFile> FFile;
};

class Matlab4Fixture : public Matlab4, public ::testing::WithParamInterface<const char *> {};

// Every matrix of the file, loaded through the offsets of the count, against loadmat's arrays.
TEST_P(Matlab4Fixture, CountsAndLoadsWhatLoadmatReads) {
  const QString file = QString::fromLatin1(GetParam());
  QFile &f = *Open(Golden(file));
  EXPECT_TRUE(IsML4File(f));
  std::vector<int64_t> offsets;
  const std::vector<TExpectedArray> expected =
      ReadExpected(GoldenPath(file + QStringLiteral(".expected")));
  ASSERT_EQ(CountML4Matrices(f, offsets), int(expected.size()));
  EXPECT_EQ(offsets[0], 0);
  for (size_t m = 0; m < expected.size(); ++m) {
    TDouble2DArray data;
    QString name;
    ASSERT_EQ(LoadML4Matrix(f, offsets[m], data, name), ml4OK);
    EXPECT_EQ(name, expected[m].Name);
    const int rows = expected[m].Dims[0];
    ASSERT_EQ(int(data.size()), expected[m].Dims[1]);
    for (size_t k = 0; k < expected[m].Values.size(); ++k)
      EXPECT_EQ(data[k / rows][k % rows], expected[m].Values[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Matlab4Fixture, ::testing::Values("v4.mat", "be4.mat"));

TEST_F(Matlab4, HeaderInfoOfAnInt16Matrix) {
  QFile &f = *Open(Golden(QStringLiteral("v4.mat")));
  std::vector<int64_t> offsets;
  ASSERT_EQ(CountML4Matrices(f, offsets), 6);
  TMatlab4MatrixInfo info;
  ASSERT_EQ(GetML4MatrixInfo(f, offsets[2], info), ml4OK);
  EXPECT_EQ(info.DataFormat, mtl4dfInt16);
  EXPECT_EQ(info.MatrixName, QStringLiteral("i16"));
  // The length includes the closing zero byte: three letters and one more.
  EXPECT_EQ(info.NameLength, 4);
  // The size covers the name as well as the values: 4 bytes of name and nine values of 2 bytes
  // make 22.
  EXPECT_EQ(info.DataSize, 4 + 9 * 2);
  // The file is left directly behind the header of five 4-byte numbers, where the name begins.
  EXPECT_EQ(f.pos(), offsets[2] + 20);
  ASSERT_EQ(GetML4MatrixInfo(f, offsets[4], info), ml4OK);
  EXPECT_TRUE(info.Imaginary);
}

TEST_F(Matlab4, NamesMustHoldDotMatOnceInLowerCase) {
  const QByteArray bytes = Golden(QStringLiteral("v4.mat"));
  EXPECT_FALSE(IsML4File(*Open(bytes, QStringLiteral("data.MAT"))));
  EXPECT_FALSE(IsML4File(*Open(bytes, QStringLiteral("a.mat.mat"))));
  // The name is acceptable here, but 8 bytes cannot hold a 20-byte header.
  EXPECT_FALSE(IsML4File(*Open(QByteArray("abcdefgh"), QStringLiteral("t.mat"))));
}

// Writes the five header numbers in little-endian order whatever the byte order of the machine.
QByteArray Header(int32_t type, int32_t rows, int32_t cols, int32_t imagf, int32_t namlen) {
  QByteArray b(20, '\0');
  const int32_t w[5] = {type, rows, cols, imagf, namlen};
  for (int k = 0; k < 5; ++k) qToLittleEndian(w[k], b.data() + 4 * k);
  return b;
}

struct TDamaged4 {
  const char *name;
  QByteArray bytes;
  int code;
  const char *reason;
};

TEST_F(Matlab4, DamagedHeadersLeaveTheOutputsAsTheyWere) {
  // A complete matrix with one value: 20 bytes of header, 2 of name and 8 of data. The cut cases
  // shorten it to 12 and 29 bytes.
  const QByteArray one = Header(0, 1, 1, 0, 2) + QByteArray("a\0", 2) + QByteArray(8, '\0');
  // Apart from the cut ones, each case spoils a header field or claims more bytes than follow.
  // With both counts at INT32_MAX, rows times columns times 8 bytes exceeds the 64-bit range, so
  // the counts must be refused before such a product is trusted.
  const TDamaged4 cases[] = {
      {"type code 100", Header(100, 1, 1, 0, 2) + QByteArray(10, '\0'), ml4BadHeader,
       "type code 100"},
      {"precision 6", Header(60, 1, 1, 0, 2) + QByteArray(10, '\0'), ml4BadHeader, "type code"},
      {"VAX numbers", Header(2000, 1, 1, 0, 2) + QByteArray(10, '\0'), ml4Damaged, "VAX"},
      {"Cray numbers", Header(4000, 1, 1, 0, 2) + QByteArray(10, '\0'), ml4Damaged, "Cray"},
      {"header cut", one.left(12), ml4Damaged, "header ends early"},
      {"values cut", one.chopped(1), ml4Damaged, "beyond the end"},
      {"name beyond the file", Header(0, 0, 0, 0, 1000), ml4Damaged, "beyond the end"},
      {"negative rows", Header(0, -1, 1, 0, 2) + QByteArray(10, '\0'), ml4Damaged, "bad counts"},
      {"no name", Header(0, 1, 1, 0, 0) + QByteArray(8, '\0'), ml4Damaged, "bad counts"},
      {"huge counts", Header(0, INT32_MAX, INT32_MAX, 0, 2) + QByteArray(10, '\0'), ml4Damaged,
       "bad counts"},
      {"imaginary part missing", Header(0, 1, 1, 1, 2) + QByteArray(10, '\0'), ml4Damaged,
       "beyond the end"},
  };
  for (const TDamaged4 &c : cases) {
    SCOPED_TRACE(c.name);
    QFile &f = *Open(c.bytes);
    TMatlab4MatrixInfo info;
    info.MatrixName = QStringLiteral("before");
    TReadFailure failure;
    EXPECT_EQ(GetML4MatrixInfo(f, 0, info, &failure), c.code);
    EXPECT_TRUE(FailsAtByte(failure, 0, c.reason));
    EXPECT_EQ(info.MatrixName, QStringLiteral("before"));
    // The preset 7 shows that a count failing at the first header does not even clear the list.
    std::vector<int64_t> offsets{7};
    EXPECT_EQ(CountML4Matrices(f, offsets), c.code);
    EXPECT_EQ(offsets, std::vector<int64_t>{7});
    TDouble2DArray data{{1.0}};
    QString name = QStringLiteral("before");
    EXPECT_EQ(LoadML4Matrix(f, 0, data, name), c.code);
    EXPECT_EQ(data, TDouble2DArray{{1.0}});
    EXPECT_EQ(name, QStringLiteral("before"));
  }
}

TEST_F(Matlab4, ALaterBadHeaderEndsTheCount) {
  const QByteArray bytes = Golden(QStringLiteral("v4.mat"));
  std::vector<int64_t> offsets;
  for (const QByteArray &tail :
       {QByteArray("garbage that is not a header"), Header(3000, 1, 1, 0, 2), QByteArray("x")}) {
    // Once good matrices have been found, a bad header ends the count without an error, and the
    // six before it are still reported.
    EXPECT_EQ(CountML4Matrices(*Open(bytes + tail), offsets), 6);
  }
}

}  // namespace
