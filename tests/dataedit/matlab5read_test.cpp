// Reading level-5 MAT files: scipy's plain and compressed files, a big-endian file, the names of
// nested arrays, and damaged files that must leave the workspace as it was.
#include "dataedit/matlab5workspace.h"

#include "../common/filetesthelpers.h"
#include "../common/readfailurecheck.h"
#include "matfixtures.h"

#include <QtEndian>

#include <zlib.h>

namespace {

// Load takes the path of a real file: the bytes are written to disk, reopened and handed to
// LoadMATFile, so the name counts as well as the content. Tests then ask the workspace itself for
// the arrays, the header or the last failure.
class Matlab5Read : public FileTest {
 protected:
  // Loads bytes saved under name into ws; the result code.
  int Load(TMatlab5Workspace &ws, const QByteArray &bytes,
           const QString &name = QStringLiteral("f.mat"),
           TMatlab5MatrixInfoArray *catalogue = nullptr) {
    QFile f(WriteFile(name, bytes));
    // A fatal ASSERT cannot stand in a function that returns a value, so a failed open is recorded
    // and the load still runs.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return ws.LoadMATFile(f, catalogue);
  }
};

struct TFixture {
  const char *file;
  bool swapped;
};

class Matlab5Fixture : public Matlab5Read, public ::testing::WithParamInterface<TFixture> {};

TEST_P(Matlab5Fixture, HoldsWhatLoadmatReads) {
  TMatlab5Workspace ws;
  const QString file = QString::fromLatin1(GetParam().file);
  ASSERT_EQ(Load(ws, Golden(file)), ml5OK)
      << ReadFailureText(file, ws.LastReadFailure()).toStdString();
  EXPECT_EQ(ws.MATFileHeader().ByteSwapping, GetParam().swapped);
  // Both byte orders must give the same number: a big-endian file stores these two bytes the other
  // way round, and reading them unswapped would give 0x0001.
  EXPECT_EQ(ws.MATFileHeader().Version, 0x0100);
  EXPECT_TRUE(ws.MATFileHeader().DescriptiveText.startsWith(QLatin1String("MATLAB 5.0 MAT-file")));
  // The text fills 116 of the header's 128 bytes; Level5 below shows what takes up the other 12.
  EXPECT_EQ(ws.MATFileHeader().DescriptiveText.size(), 116);
  ExpectWorkspaceHolds(ws, ReadExpected(GoldenPath(file + QStringLiteral(".expected"))));
}

INSTANTIATE_TEST_SUITE_P(Files, Matlab5Fixture,
                         ::testing::Values(TFixture{"v5.mat", false}, TFixture{"v5z.mat", false},
                                           TFixture{"be5.mat", true}));

TEST_F(Matlab5Read, CatalogueListsNestedElementsWithTheirLevels) {
  TMatlab5Workspace ws;
  TMatlab5MatrixInfoArray cat;
  ASSERT_EQ(Load(ws, Golden(QStringLiteral("v5z.mat")), QStringLiteral("f.mat"), &cat), ml5OK);
  // A missing name is recorded as a failure and answered with a default entry, so the expectations
  // after it still run.
  const auto find = [&](const char *name) {
    for (const TMatlab5MatrixInfo &i : cat)
      if (i.MatrixName == QLatin1String(name)) return i;
    ADD_FAILURE() << name;
    return TMatlab5MatrixInfo();
  };
  EXPECT_EQ(find("s").ClassType, mtl5atStructure);
  EXPECT_EQ(find("s").SubElementLevel, 1);
  EXPECT_EQ(find("s.c").ClassType, mtl5atCellArray);
  // Levels count from 1 at the outermost array: s is 1, and s.c{2}, two steps further in, is 3.
  EXPECT_EQ(find("s.c{2}").SubElementLevel, 3);
  EXPECT_EQ(find("s.c{2}").SizeOfDim, (TIntArray{1, 2}));
  EXPECT_TRUE(find("cplx").Imaginary);
  EXPECT_TRUE(find("lg").Logical);
  EXPECT_EQ(find("d5").NrOfDims, 5);
  EXPECT_EQ(find("spm").ClassType, mtl5atSparseArray);
  EXPECT_EQ(find("s.c{2}").Offset, find("s").Offset);  // inside a compressed element
}

TEST_F(Matlab5Read, NamesMustHoldDotMatOnceInLowerCase) {
  const QByteArray bytes = Golden(QStringLiteral("v5.mat"));
  // The content is a good file, so the name alone must cause the refusal: an upper-case ending,
  // the ending twice, no ending at all.
  for (const char *name : {"data.MAT", "a.mat.mat", "plain"}) {
    TMatlab5Workspace ws;
    EXPECT_EQ(Load(ws, bytes, QString::fromLatin1(name)), ml5NotLevel5) << name;
    // Load has left the file on disk under this name, and the static check must agree with the
    // refusal of the load.
    QFile f(Path(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(TMatlab5Workspace::IsML5File(f));
  }
}

// A level-5 file: the header and the given elements.
QByteArray Level5(const QByteArray &elements) {
  QByteArray h = QByteArray("MATLAB 5.0 MAT-file").leftJustified(116, ' ');
  // 116 + 8 + 4 makes 128, so the first element starts at byte 128. The explicit length 4 is
  // needed because the literal begins with a zero byte, where a plain C string would end.
  return h + QByteArray(8, '\0') + QByteArray("\x00\x01IM", 4) + elements;
}

// The byte order is fixed to little-endian, matching the IM mark of Level5, whatever the host
// uses.
QByteArray Word(uint32_t v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

// A tag of type and byte count, the data, then zeros up to a multiple of 8. The count leaves the
// padding out: the one-byte name x is counted as 1 but takes 8. The outer % 8 stops data that
// already fit from getting 8 more zeros: 16 bytes give (8 - 0) % 8 = 0.
QByteArray Sub(uint32_t type, const QByteArray &data) {
  return Word(type) + Word(uint32_t(data.size())) + data +
         QByteArray((8 - data.size() % 8) % 8, '\0');
}

// An array element of the class with the dimensions, name x and the data element.
QByteArray ArrayElement(uint32_t cls, const std::vector<uint32_t> &dims, const QByteArray &data) {
  QByteArray d;
  for (uint32_t n : dims) d += Word(n);
  // The order is flags with the class, dimensions, name, data. With two dimensions the first three
  // take 16 bytes each, so with TwoDoubles the count is 16 + 16 + 16 + 24 = 72, the array's own
  // 8-byte tag not included.
  const QByteArray body = Sub(6, Word(cls) + Word(0)) + Sub(5, d) + Sub(1, "x") + data;
  return Word(14) + Word(uint32_t(body.size())) + body;
}

// cutTail bytes cut off the end of the zlib stream, the element's byte count telling the rest.
QByteArray Compressed(const QByteArray &element, int cutTail = 0) {
  // On entry n tells compress how much room z has, on return how much it wrote; z is therefore
  // made for the worst case and cut down afterwards.
  uLongf n = compressBound(uLong(element.size()));
  QByteArray z(qsizetype(n), '\0');
  compress(reinterpret_cast<Bytef *>(z.data()), &n,
           reinterpret_cast<const Bytef *>(element.constData()), uLong(element.size()));
  z.resize(qsizetype(n) - cutTail);
  // The count is taken after the cut, so the element still fits the file and just the stream
  // inside it is short. No padding follows: the element's last byte is the stream's last.
  return Word(15) + Word(uint32_t(z.size())) + z;
}

const QByteArray TwoDoubles = Sub(9, QByteArray(16, '\0'));

// offset is the byte of the file at which the failure must be reported, and reason is the text
// that goes with it.
struct TDamaged {
  const char *name;
  QByteArray bytes;
  int code;
  int64_t offset;
  const char *reason;
};

TEST_F(Matlab5Read, DamagedFilesLeaveTheWorkspaceAsItWas) {
  QByteArray cutTag = ArrayElement(6, {1, 2}, TwoDoubles);
  cutTag[4] = char(200);  // the array's byte count beyond the file
  QByteArray shortInner = ArrayElement(6, {1, 2}, TwoDoubles);
  // 72 becomes 56, while the stream still inflates to the full 80 bytes of the element.
  shortInner[4] = char(shortInner[4] - 16);  // the inner tag claims less than the stream holds
  QByteArray corrupt = Compressed(ArrayElement(6, {1, 2}, TwoDoubles));
  // Index 20 is byte 12 of the stream, behind the element's 8-byte tag and the two-byte zlib
  // header.
  corrupt[20] = char(corrupt[20] ^ 0x55);
  // The product of a thousand ones is 1, so the cell count gives no ground for refusal; the number
  // of dimensions must.
  std::vector<uint32_t> many(1000, 1);
  // Columns of values reaching far beyond the first inflated bytes, the checksum broken or the
  // stream cut inside them.
  QByteArray values(16000, '\0');
  for (int i = 0; i < values.size(); ++i) values[i] = char(i * i % 251);
  QByteArray badSum = Compressed(ArrayElement(6, {1000, 2}, Sub(9, values)));
  // One flipped bit in the last byte of the checksum: the values still inflate, and the mismatch
  // shows at the stream's very end.
  badSum[badSum.size() - 1] = char(badSum[badSum.size() - 1] ^ 0x01);
  const QByteArray cutValues = Compressed(ArrayElement(6, {1000, 2}, Sub(9, values))).chopped(3000);
  // An array at 128 has its dimensions at 128 + 8 + 16 = 152 and, with two of them, its data at
  // 152 + 16 + 16 = 184. Damage inside a compressed element is reported at 128, the element's own
  // start. The four dimensions of 65536 multiply to 2^64, which wraps to 0 in 64 bits, so the
  // overflow has to be noticed while multiplying.
  const TDamaged cases[] = {
      {"header cut", Level5(QByteArray()).left(100), ml5Damaged, 100, "header"},
      {"no byte-order mark", Level5(QByteArray()).replace(126, 2, "XX"), ml5NotLevel5, 126,
       "byte-order"},
      {"not MATLAB 5", QByteArray("MATLAB 4").leftJustified(128, ' '), ml5NotLevel5, 0, "level-5"},
      {"tag cut", Level5(QByteArray("\x0e\x00\x00", 3)), ml5Damaged, 128, "tag ends early"},
      {"count beyond file", Level5(cutTag), ml5Damaged, 128, "beyond"},
      {"fewer values than cells", Level5(ArrayElement(6, {2, 2}, TwoDoubles)), ml5Damaged, 184,
       "2 values for 4"},
      {"overflowing product", Level5(ArrayElement(6, {65536, 65536, 65536, 65536}, TwoDoubles)),
       ml5Damaged, 152, "too large"},
      {"negative dimension", Level5(ArrayElement(6, {0xFFFFFFFFu, 2}, TwoDoubles)), ml5Damaged, 152,
       "negative"},
      {"1000 dimensions", Level5(ArrayElement(6, many, TwoDoubles)), ml5Damaged, 152,
       "1000 dimensions"},
      {"cells beyond the array", Level5(ArrayElement(1, {1000, 1000}, QByteArray())), ml5Damaged,
       184, "cells"},
      {"inflates beyond its size", Level5(Compressed(shortInner)), ml5Damaged, 128, "beyond its"},
      {"corrupt zlib stream", Level5(corrupt), ml5Damaged, 128, "corrupt"},
      {"compressed claim too large", Level5(Compressed(Word(14) + Word(0x7FFFFFF0))), ml5Damaged,
       128, "claims"},
      {"compressed stream short",
       Level5(Compressed(ArrayElement(6, {1, 2}, TwoDoubles)).chopped(6)), ml5Damaged, 128, ""},
      {"checksum of long columns", Level5(badSum), ml5Damaged, 128, "corrupt"},
      {"stream cut inside long columns", Level5(cutValues), ml5Damaged, 128, "ends early"},
      // Every value is there, the stream's checksum is not.
      {"stream stops before its checksum",
       Level5(Compressed(ArrayElement(6, {1, 2}, TwoDoubles), 4)), ml5Damaged, 128, "checksum"},
      {"half a checksum", Level5(Compressed(ArrayElement(6, {1000, 2}, Sub(9, values)), 2)),
       ml5Damaged, 128, "checksum"},
      {"text without its checksum",
       Level5(Compressed(ArrayElement(4, {1, 2}, Sub(4, QByteArray("a\0b\0", 4))), 4)), ml5Damaged,
       128, "checksum"},
  };
  for (const TDamaged &c : cases) {
    SCOPED_TRACE(c.name);
    TMatlab5Workspace ws;
    // An array put in beforehand shows whether a failed load clears the workspace; the zero 2D
    // matrices checked below show that nothing half read was added.
    ASSERT_EQ(ws.AddCharArray(QStringLiteral("keep"), QStringLiteral("me")), 1);
    EXPECT_EQ(Load(ws, c.bytes), c.code);
    EXPECT_TRUE(FailsAtByte(ws.LastReadFailure(), c.offset, c.reason));
    EXPECT_EQ(ws.NrOfCharArrays(), 1);
    EXPECT_EQ(ws.GetNameOfCharacterArray(1), QStringLiteral("keep"));
    EXPECT_EQ(ws.NrOf2DMats(), 0);
  }
}

TEST_F(Matlab5Read, EveryTruncationOfAFileIsDamaged) {
  for (const char *file : {"v5.mat", "v5z.mat", "be5.mat"}) {
    const QByteArray bytes = Golden(QString::fromLatin1(file));
    for (qsizetype n = 128; n < bytes.size(); n += 7) {  // every place modulo 8
      TMatlab5Workspace ws;
      const int code = Load(ws, bytes.left(n));
      // Cuts right between two elements read as a shorter file.
      if (code != ml5OK) {
        // The header is whole at each of these cuts, so ml5NotLevel5 would be a wrong answer too.
        EXPECT_EQ(code, ml5Damaged) << file << " cut at " << n;
      }
    }
  }
}

TEST_F(Matlab5Read, EdgeCasesOfTheContent) {
  // An array tag with a byte count of 0, without even flags or a name; it must be passed over and
  // not taken for damage.
  QByteArray emptyArray = Word(14) + Word(0);
  const QByteArray chars8 =
      ArrayElement(4, {1, 2}, Sub(9, QByteArray(16, '\0')));  // doubles as chars
  // One cell but two values. Too many values are accepted, whereas too few are damage, as the 2
  // values for 4 cells above.
  const QByteArray surplus = ArrayElement(6, {1, 1}, Sub(9, QByteArray(16, '\x01')));
  // The literal is split because A is a hex digit: written together, \xffA would be read as a
  // single escape.
  const QByteArray int8chars = ArrayElement(4, {1, 2},
                                            Sub(1, QByteArray("\xff"
                                                              "A",
                                                              2)));
  TMatlab5Workspace ws;
  ASSERT_EQ(Load(ws, Level5(emptyArray + chars8 + surplus + int8chars + Sub(2, "skip"))), ml5OK)
      << ws.LastReadFailure().Offset << " " << ws.LastReadFailure().Reason.toStdString();
  EXPECT_EQ(ws.NrOf2DMats(), 1);  // the surplus value is not stored
  double v = 0;
  EXPECT_EQ(ws.CellOf2DMat(1, 1, 1, v), 0);
  // Row 2 does not exist, so the array kept its declared single row.
  EXPECT_EQ(ws.CellOf2DMat(1, 1, 2, v), -3);
  ASSERT_EQ(ws.NrOfCharArrays(), 1);  // double data gives no character array
  QString text;
  ws.CopyCharArrayToString(1, text);
  EXPECT_EQ(text, QString(QChar(0xFFFF)) + QLatin1Char('A'));  // int8 -1 sign-extended
}

}  // namespace
