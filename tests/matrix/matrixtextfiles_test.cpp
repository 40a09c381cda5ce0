// TMatrix text block, table of numbers, ASC files with custom data, and stream blocks.
#include "matrix/intmatrix.h"
#include "matrix/matrix.h"

#include "testhelpers.h"
#include "tests/common/filetesthelpers.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// cell (c, r) = c + r / 10
void Fill3x2(TMatrix &m) {
  m.Resize(3, 2);
  m.Mat = {{1.1, 1.2}, {2.1, 2.2}, {3.1, 3.2}};
}

class MatrixText : public FileTest {};

TEST_F(MatrixText, StoreOnFileWritesTheGoldenBlock) {
  TMatrix m;
  Fill3x2(m);
  ASSERT_TRUE(m.StoreOnFile(2, 1, 3, 2, Path("s.txt")));
  EXPECT_EQ(ReadBytes(Path("s.txt")), Golden("matrix_store.txt"));
  EXPECT_FALSE(m.StoreOnFile(0, 0, 0, 0, Unwritable()));
}

TEST_F(MatrixText, StoreOnFileFollowsThePrecisionAndClampsTheBlock) {
  TMatrix m;
  Fill3x2(m);
  m.SetPrecision(1, 6);
  m.SetPrecision(2, 2);
  ASSERT_TRUE(m.StoreOnFile(-5, 2, 1, 99, Path("s.txt")));
  // The block shrinks to the single cell in column 1, row 2. The first header line holds the first
  // and last row, the second the first and last column. The cell gets the 2 decimals set for index
  // 2, not the 6 set for index 1.
  EXPECT_EQ(ReadBytes(Path("s.txt")), "2 2\r\n1 1\r\n  1.20 \r\n");
}

TEST_F(MatrixText, LoadFromFileResizesToTheUpperBounds) {
  TMatrix m;
  TEventLog log;
  log.Watch(m);
  // The file holds rows 2 to 3 of column 1. The matrix grows to the last row and column named, not
  // to the size of the block, so row 1 exists and stays 0.
  ASSERT_TRUE(m.LoadFromFile(WriteFile("l.txt", "2 3\r\n1 1\r\n5\r\n6\r\n"), true));
  EXPECT_EQ(m.Mat, (TDouble2DArray{{0, 5, 6}}));
  // The middle run has one C for each cell read; the CR before it comes with the resize, the CR
  // after it closes the load.
  EXPECT_EQ(log.events,
            "CR"
            "CC"
            "CR");
}

TEST_F(MatrixText, LoadFromFileRoundTripAndBadTokens) {
  TMatrix m;
  Fill3x2(m);
  ASSERT_TRUE(m.StoreOnFile(0, 0, 0, 0, Path("s.txt")));
  TMatrix back;
  ASSERT_TRUE(back.LoadFromFile(Path("s.txt"), true));
  EXPECT_EQ(back.NrOfColumns(), 3);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) EXPECT_NEAR(back.Elem(c, r), m.Elem(c, r), 1e-6);

  // The 9 tells the cells that were skipped from those that were written. The block is row 1,
  // columns 1 to 3: "abc" leaves its cell at 9, while the value missing at the end of the file is
  // stored as 0.
  back.Fill(9);
  ASSERT_TRUE(back.LoadFromFile(WriteFile("b.txt", "1 1\r\n1 3\r\n1 abc"), false));
  EXPECT_EQ(back.Mat, (TDouble2DArray{{1, 9}, {9, 9}, {0, 9}}));
}

TEST_F(MatrixText, LoadFromFileRefusals) {
  struct TCase {
    const char *text;
    bool adjust;
    std::string events;
  };
  // The first block is readable but reaches row 3 of a matrix that may not grow, and still raises
  // the closing CR. The others fail in the header, before any event: a bound that is no number, or
  // a cell count the file cannot hold. 50000 x 50000 is 2.5e9 and no longer fits a signed 32-bit
  // count.
  for (const TCase &c :
       {TCase{"1 3\r\n1 1\r\n1 2 3", false, "CR"}, TCase{"x 1\r\n1 1\r\n", true, ""},
        TCase{"1 2000000000\r\n1 1\r\n", true, ""}, TCase{"1 50000\r\n1 50000\r\n", true, ""},
        // (2^32 - 1)^2 cells, more than a 64-bit count holds
        TCase{"-2147483648 2147483646\r\n-2147483648 2147483646\r\n", false, ""}}) {
    TMatrix m;
    m.Mat[0][0] = 7;
    TEventLog log;
    log.Watch(m);
    EXPECT_FALSE(m.LoadFromFile(WriteFile("r.txt", c.text), c.adjust)) << c.text;
    EXPECT_EQ(m.Mat, TDouble2DArray{{7}}) << c.text;
    EXPECT_EQ(log.events, c.events) << c.text;
  }
  TMatrix m;
  EXPECT_FALSE(m.LoadFromFile(Path("none.txt"), true));
  EXPECT_FALSE(m.LoadFromFile(Path("none.txt"), true, true));
}

TEST_F(MatrixText, AutoDetectTakesColumnsFromTheFirstLine) {
  TMatrix m;
  m.Resize(3, 3);
  m.Fill(9);
  // Blanks and tabs both separate values, and the three values of the first line set the column
  // count. The unreadable "abc" leaves the 9 in column 2, row 2.
  ASSERT_TRUE(m.LoadFromFile(WriteFile("a.txt", "1.5 2\t3\r\n4 abc 6\r\n7 8 9\r\n"), true, true));
  EXPECT_EQ(m.Mat, (TDouble2DArray{{1.5, 4, 7}, {2, 9, 8}, {3, 6, 9}}));
  TMatrix fresh;
  // Blanks around a line add no columns, and a bare line feed ends a line too. The last line is
  // one value short, which leaves 0 in column 2.
  ASSERT_TRUE(fresh.LoadFromFile(WriteFile("b.txt", " 1 2 \n3 4\n5"), true, true));
  EXPECT_EQ(fresh.Mat, (TDouble2DArray{{1, 3, 5}, {2, 4, 0}}));
}

TEST_F(MatrixText, ExportAsASCWritesTheGoldenFiles) {
  TMatrix m;
  m.Resize(2, 1);
  m.Mat = {{1.5}, {-2.25}};
  ASSERT_EQ(m.ExportAsASC(Path("m.asc"), 3, QStringLiteral("test")), 0);
  EXPECT_EQ(ReadBytes(Path("m.asc")), Golden("matrix_2x1.asc"));
  // The first list holds the keys and the second the values at the same positions. The characters
  // & and < need escaping in the tagged text, and the accented letters test the encoding.
  const TStr2DArray cust = {{QStringLiteral("unit"), QStringLiteral("a&b")},
                            {QStringLiteral("mg<l"), QStringLiteral("été")}};
  ASSERT_EQ(m.ExportAsASC(Path("c.asc"), 3, QStringLiteral("test"), cust), 0);
  EXPECT_EQ(ReadBytes(Path("c.asc")), Golden("matrix_2x1_custdata.asc"));
}

TEST_F(MatrixText, ExportAsASCCustomDataShapes) {
  TMatrix m;
  // Two empty lists are a valid shape without entries, so no block is written and the export
  // succeeds.
  EXPECT_EQ(m.ExportAsASC(Path("a.asc"), 3, QString(), {{}, {}}), 0);
  EXPECT_FALSE(ReadBytes(Path("a.asc")).contains("CUSTDATA"));
  // A key list without a value list gives -2, but the matrix itself has been written by then; the
  // file exists and lacks only the custom data. Its first line names the file without the
  // directory.
  EXPECT_EQ(m.ExportAsASC(Path("b.asc"), 3, QString(), {{QStringLiteral("k")}}), -2);
  const QByteArray b = ReadBytes(Path("b.asc"));
  EXPECT_TRUE(b.startsWith("Exported by QKT TMatrix component: b.asc\r\n"));
  EXPECT_FALSE(b.contains("CUSTDATA"));
  EXPECT_EQ(m.ExportAsASC(Unwritable(), 3, QString()), -1);
}

TEST_F(MatrixText, ImportASCReadsTheGoldenFiles) {
  TMatrix m;
  QString comment;
  // An old entry must not survive the import of a file that has no custom data.
  TStr2DArray cust = {{QStringLiteral("stale")}};
  ASSERT_EQ(m.ImportASC(GoldenPath("matrix_2x1.asc"), comment, cust), 0);
  EXPECT_EQ(comment, QStringLiteral("test"));
  EXPECT_EQ(m.Mat, (TDouble2DArray{{1.5}, {-2.25}}));
  EXPECT_TRUE(cust.empty());
  ASSERT_EQ(m.ImportASC(GoldenPath("matrix_2x1_custdata.asc"), comment, cust), 0);
  EXPECT_EQ(cust, (TStr2DArray{{QStringLiteral("unit"), QStringLiteral("a&b")},
                               {QStringLiteral("mg<l"), QStringLiteral("été")}}));
}

TEST_F(MatrixText, CustomDataRoundTrip) {
  // 2500 entries make a long block, and the values contain quotes, markup characters and a line
  // break, all of which have to come back unchanged.
  TStr2DArray cust(2);
  for (int i = 0; i < 2500; ++i) {
    cust[0].push_back(QStringLiteral("key%1").arg(i));
    cust[1].push_back(QStringLiteral("v<%1> & \"é\"\r\nnext").arg(i));
  }
  cust[0][7] = QStringLiteral("Upper<Key>");
  TMatrix m;
  ASSERT_EQ(m.ExportAsASC(Path("c.asc"), 2, QString(), cust), 0);
  TStr2DArray back;
  QString comment;
  ASSERT_EQ(m.ImportASC(Path("c.asc"), comment, back), 0);
  // Keys are returned in lower case, so the round trip is not exact for a key with capitals.
  // Values keep their case.
  cust[0][7] = QStringLiteral("upper<key>");
  EXPECT_EQ(back, cust);
}

TEST_F(MatrixText, OlderCustomDataWithoutEscapesStillReads) {
  // Opening and closing tags match without regard to case, so <A> closed by </a> is read as key
  // "a". A line without tags and a pair with different names are skipped, and nothing behind
  // </custdata> is read.
  const QByteArray text = Golden("matrix_2x1.asc") +
                          "<CustData>\r\n<A>plain text</a>\r\nnoise\r\n<b>x</c>\r\n</custdata>\r\n"
                          "<late>after</late>\r\n";
  TMatrix m;
  QString comment;
  TStr2DArray cust;
  ASSERT_EQ(m.ImportASC(WriteFile("o.asc", text), comment, cust), 0);
  EXPECT_EQ(cust, (TStr2DArray{{QStringLiteral("a")}, {QStringLiteral("plain text")}}));
}

// The header has four lines: comment, column count, row count and flags. The column count comes
// first, unlike in the text block, where the rows lead. What follows the tab on the last three
// lines is a remark the reader has to ignore.
QByteArray Asc(const char *cols, const char *rows, const char *flags, const char *body) {
  return QByteArray("t\r\n") + cols + "\t;c\r\n" + rows + "\t;r\r\n" + flags + "\t;f\r\n" + body;
}

struct TImportCase {
  const char *name;
  QByteArray text;
  int result;
  TDouble2DArray cells;  // NaN written as -999
};

class MatrixImportASC : public FileTest, public ::testing::WithParamInterface<TImportCase> {};

TEST_P(MatrixImportASC, ResultAndCells) {
  TMatrix m;
  // The 7 shows whether a failed import reached the matrix: it is still there when the header was
  // refused.
  m.Mat[0][0] = 7;
  QString comment;
  EXPECT_EQ(m.ImportASC(WriteFile("i.asc", GetParam().text), comment), GetParam().result);
  TDouble2DArray got = m.Mat;
  // NaN is unequal to itself, so the comparison of the arrays would fail even for the right cells.
  for (auto &col : got)
    for (double &x : col)
      if (std::isnan(x)) x = -999;
  EXPECT_EQ(got, GetParam().cells);
}

const char *const NoFlags = "FALSE FALSE FALSE FALSE";

// Faults in the header give -1, -2 or -3 and leave the matrix alone. Faults in the body give -5
// for a row attribute and -6 for a cell, and keep what was read: the matrix ends with the failing
// row, whose unread cells are 0. In "commaInRowTwo" the 3 of row 2 is kept, "1,5" leaves 0 and row
// 3 is dropped. A quoted name with a blank counts as one item.
INSTANTIATE_TEST_SUITE_P(
    Files, MatrixImportASC,
    ::testing::Values(
        TImportCase{
            "plain", Asc("2", "2", NoFlags, "\t1\t2\r\n\t3\t4e1\r\n"), 0, {{1, 3}, {2, 40}}},
        TImportCase{"missingValues", Asc("2", "1", NoFlags, "NAN ###\r\n"), 0, {{-999}, {-999}}},
        TImportCase{"namesAndAttributes",
                    Asc("2", "2", "TRUE TRUE TRUE FALSE",
                        "\"first col\" second\r\n1 \"row one\" 5 6\r\n2 r2 7 8\r\n"),
                    0,
                    {{5, 7}, {6, 8}}},
        TImportCase{"commaInRowTwo",
                    Asc("2", "3", NoFlags, "1 2\r\n3 1,5\r\n5 6\r\n"),
                    -6,
                    {{1, 3}, {2, 0}}},
        TImportCase{"badAttribute",
                    Asc("1", "2", "TRUE FALSE FALSE FALSE", "1 5\r\nx 6\r\n"),
                    -5,
                    {{5, 0}}},
        TImportCase{"truncated", Asc("2", "2", NoFlags, "1 2\r\n3"), -6, {{1, 3}, {2, 0}}},
        TImportCase{"badColumnCount", Asc("0", "1", NoFlags, "1\r\n"), -1, {{7}}},
        TImportCase{"badFlag", Asc("1", "1", "FALSE FALSE yes FALSE", "1\r\n"), -3, {{7}}},
        TImportCase{"sizeBeyondTheFile", Asc("40000", "40000", NoFlags, "1\r\n"), -2, {{7}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MatrixText, ImportASCOfAMissingFileIsMinusEight) {
  TMatrix m;
  QString comment;
  EXPECT_EQ(m.ImportASC(Path("none.asc"), comment), -8);
}

TEST_F(MatrixText, StreamBlockMatchesTheGoldenBytes) {
  TMatrix m;
  m.Resize(2, 2);
  m.Mat = {{1.5, 3e-300}, {-2, 1e300}};
  // Given a null QBuffer pointer, SaveToStream creates the buffer and hands it to the caller, who
  // has to delete it.
  QBuffer *out = nullptr;
  ASSERT_TRUE(m.SaveToStream(out, 0, 0, 0, 0, rwExtended80));
  EXPECT_EQ(out->data(), Golden("matrix_block_ext80.bin"));
  out->seek(0);
  TMatrix back;
  TEventLog log;
  log.Watch(back);
  ASSERT_TRUE(back.LoadFromStream(out, true, rwExtended80));
  EXPECT_EQ(back.Mat, m.Mat);
  EXPECT_EQ(log.events,
            "CR"
            "CCCC"
            "CR");
  delete out;
}

TEST_F(MatrixText, StreamBlockOfDoublesPlacesThePart) {
  TMatrix m;
  Fill3x2(m);
  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  ASSERT_TRUE(m.SaveToStream(&stream, 2, 2, 3, 2));
  // Four bounds precede the cells, each stored as a number of the same size: 4 bounds + 2 cells =
  // 6 doubles.
  EXPECT_EQ(stream.size(), 6 * 8);
  stream.seek(0);
  TMatrix back;
  ASSERT_TRUE(back.LoadFromStream(&stream, true));
  // The stored bounds put the part back at columns 2 to 3, row 2; the cells in front of it are
  // created as 0.
  EXPECT_EQ(back.Mat, (TDouble2DArray{{0, 0}, {0, 2.2}, {0, 3.2}}));
}

TEST_F(MatrixText, LoadFromStreamRefusals) {
  TMatrix src;
  Fill3x2(src);
  QBuffer good;
  good.open(QIODevice::ReadWrite);
  ASSERT_TRUE(src.SaveToStream(&good, 0, 0, 0, 0));
  QByteArray huge = good.data();
  const double hi = 1e9;
  // The second bound, at byte 8, is the last row. Raised to 1e9, it announces far more cells than
  // the stream holds.
  std::memcpy(huge.data() + 8, &hi, 8);
  // The whole block has (4 + 6) * 8 = 80 bytes. 24 bytes end before the fourth bound and 79 cut
  // the last cell. All three must be refused before the matrix is resized or an event is raised.
  for (const QByteArray &bytes : {good.data().left(24), good.data().left(79), huge}) {
    QByteArray data = bytes;
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    TMatrix m;
    TEventLog log;
    log.Watch(m);
    EXPECT_FALSE(m.LoadFromStream(&in, true));
    EXPECT_EQ(log.events, "");
    EXPECT_EQ(m.NrOfRows(), 1);
  }
  QByteArray data = good.data();
  QBuffer in(&data);
  in.open(QIODevice::ReadOnly);
  TMatrix small;
  TEventLog log;
  log.Watch(small);
  EXPECT_FALSE(small.LoadFromStream(&in, false));
  // A complete block that does not fit is refused later than a damaged one, so the closing CR is
  // raised here as well.
  EXPECT_EQ(log.events, "CR");
  EXPECT_FALSE(small.LoadFromStream(nullptr, true));
  EXPECT_FALSE(small.SaveToStream(static_cast<QIODevice *>(nullptr), 0, 0, 0, 0));
}

}  // namespace

namespace {

const QByteArray PlainHead = "t\r\n2\r\n2\r\nFALSE FALSE FALSE\r\n";

}  // namespace

// Both matrix classes read through one reader: the same place for the same file.
TEST_F(MatrixText, ImportASCNamesThePlaceOfAFailure) {
  // Each case ends with the expected line, field and reason. Lines and fields count from 1, and
  // the tab in front of a row opens no field: in "\t3\tabc" the bad cell is field 2. Field 0 means
  // the line as a whole, as for a row with too few values.
  const TFaultCase cases[] = {
      {"BadCell", PlainHead + "\t1\t2\r\n\t3\tabc\r\n", ascBadCell, 6, 2,
       "a cell is \"abc\", expected a number, NAN or ###"},
      {"ShortRow", PlainHead + "\t1\r\n\t3\t4\r\n", ascBadCell, 5, 0,
       "a row has 1 value, the header says 2"},
      {"BadAttribute", "t\r\n2\r\n2\r\nTRUE FALSE FALSE\r\n1\t1\t2\r\nx\t3\t4\r\n",
       ascBadRowAttribute, 6, 1, "the row attribute is \"x\", expected a number"},
      {"BadFlag", "t\r\n2\r\n2\r\nFALSE FALSE NO\r\n", ascBadFlag, 4, 3, "flag 3 is \"NO\""},
      {"TooManyCells", "t\r\n9\r\n9\r\nFALSE FALSE FALSE\r\n\t1\r\n", ascBadRowCount, 3, 1,
       "the header announces 9 rows of 9 columns, more than the file can hold"},
  };
  for (const TFaultCase &c : cases) {
    const QString path = WriteFile("p.asc", c.text);
    QString comment;
    TMatrix m;
    TIntMatrix im;
    EXPECT_EQ(m.ImportASC(path, comment), c.code) << c.name;
    EXPECT_EQ(im.ImportASC(path, comment), c.code) << c.name;
    for (const TReadFailure &f : {m.LastReadFailure(), im.LastReadFailure()})
      EXPECT_TRUE(FailsAt(f, c.line, c.field, c.reason)) << c.name;
  }
  QString comment;
  TMatrix m;
  EXPECT_EQ(m.ImportASC(Path("none.asc"), comment), ascNoFile);
  EXPECT_EQ(m.LastReadFailure().Reason, "the file does not exist");
  // The same matrix has just failed on the missing file; a successful import has to clear that
  // failure.
  ASSERT_EQ(m.ImportASC(WriteFile("g.asc", PlainHead + "\t1\t2\r\n\t3\t4\r\n"), comment), ascOK);
  EXPECT_FALSE(m.LastReadFailure().IsSet());
}

// Both matrix classes read text blocks through one reader: the same place for the same file.
TEST_F(MatrixText, LoadFromFileNamesThePlaceOfAFailure) {
  // The code is 0 in these cases because LoadFromFile returns only true or false. The load may not
  // resize, yet the block of 2000000000 cells is reported as too large for the file and not as too
  // large for the matrix: the size of the data is checked first.
  const TFaultCase cases[] = {
      {"BadFirstRow", "x 1\r\n1 1\r\n", 0, 1, 1,
       "the first row of the block is not a whole number"},
      {"BadLastColumn", "1 1\r\n1 1.5\r\n", 0, 2, 2,
       "the last column of the block is not a whole number"},
      {"MoreThanTheFileHolds", "1 2000000000\r\n1 1\r\n", 0, 1, 0,
       "the block of 2000000000 cells is more than the data can hold"},
      {"BeyondTheMatrix", "1 3\r\n1 2\r\n1 2\r\n3 4\r\n5 6\r\n", 0, 1, 0,
       "the block reaches row 3 and column 2, the matrix has 1 rows and 1 columns"},
  };
  for (const TFaultCase &c : cases) {
    const QString path = WriteFile("b.txt", c.text);
    TMatrix m;
    TIntMatrix im;
    EXPECT_FALSE(m.LoadFromFile(path, false)) << c.name;
    EXPECT_FALSE(im.LoadFromFile(path, false)) << c.name;
    for (const TReadFailure &f : {m.LastReadFailure(), im.LastReadFailure()})
      EXPECT_TRUE(FailsAt(f, c.line, c.field, c.reason)) << c.name;
  }
  TMatrix m;
  EXPECT_FALSE(m.LoadFromFile(Path("none.txt"), true));
  // A file that cannot be opened has no place to name, so line and field are 0.
  EXPECT_TRUE(FailsAt(m.LastReadFailure(), 0, 0, "the file cannot be opened"));
  EXPECT_FALSE(m.LoadFromFile(Path("none.txt"), true, true));
  EXPECT_TRUE(FailsAt(m.LastReadFailure(), 0, 0, "the file cannot be opened"));
  ASSERT_TRUE(m.LoadFromFile(WriteFile("g.txt", "1 1\r\n1 1\r\n5\r\n"), false));
  EXPECT_FALSE(m.LastReadFailure().IsSet());
}

namespace {
// The stream block of the whole matrix.
template <class M>
QByteArray StreamBytes(const M &m) {
  // A function that returns a value cannot use ASSERT_TRUE, hence EXPECT_TRUE; a failed save is
  // recorded and the test goes on.
  QBuffer out;
  out.open(QIODevice::ReadWrite);
  EXPECT_TRUE(m.SaveToStream(&out, 0, 0, 0, 0));
  return out.data();
}
}  // namespace

TEST_F(MatrixText, LoadFromStreamNamesTheByteOfAFailure) {
  TMatrix src;
  Fill3x2(src);
  TIntMatrix isrc;
  isrc.Resize(3, 2);
  const QByteArray good = StreamBytes(src), igood = StreamBytes(isrc);
  QByteArray huge = good;
  const double hi = 1e9;
  std::memcpy(huge.data() + 8, &hi, 8);
  struct TCase {
    const char *name;
    QByteArray reals, ints;
    bool adjust;
    int64_t realAt, intAt;
    const char *reason;
  };
  // The real block uses 8 bytes per number and the integer block 4, which makes each offset of the
  // second half that of the first. A bound is reported at its own start: the last column is the
  // fourth number, at byte 24 or 12. Faults of the block as a whole are reported right behind the
  // four bounds, at 32 or 16, even if the data ends much later, as at byte 79.
  const TCase cases[] = {
      {"EndsInTheBounds", good.left(24), igood.left(12), true, 24, 12,
       "the last column of the block is not a whole number"},
      {"EndsInTheCells", good.left(79), igood.left(39), true, 32, 16,
       "the block of 6 cells is more than the data can hold"},
      {"BeyondTheMatrix", good, igood, false, 32, 16,
       "the block reaches row 2 and column 3, the matrix has 1 rows and 1 columns"},
  };
  for (const TCase &c : cases) {
    // QBuffer works on a QByteArray it can modify, so each case gets its own copies, which must
    // outlive the buffers.
    QByteArray reals = c.reals, ints = c.ints;
    QBuffer in(&reals), iin(&ints);
    in.open(QIODevice::ReadOnly);
    iin.open(QIODevice::ReadOnly);
    TMatrix m;
    TIntMatrix im;
    EXPECT_FALSE(m.LoadFromStream(&in, c.adjust)) << c.name;
    EXPECT_FALSE(im.LoadFromStream(&iin, c.adjust)) << c.name;
    EXPECT_TRUE(FailsAtByte(m.LastReadFailure(), c.realAt, c.reason)) << c.name;
    EXPECT_TRUE(FailsAtByte(im.LastReadFailure(), c.intAt, c.reason)) << c.name;
  }
  QBuffer in(&huge);
  in.open(QIODevice::ReadOnly);
  TMatrix m;
  EXPECT_FALSE(m.LoadFromStream(&in, true));
  // 1e9 rows by 3 columns are 3e9 cells; the message shows that the count did not wrap at 32 bits.
  EXPECT_TRUE(FailsAtByte(m.LastReadFailure(), 32, "the block of 3000000000 cells"));
  EXPECT_FALSE(m.LoadFromStream(nullptr, true));
  EXPECT_EQ(m.LastReadFailure().Reason, "there is no stream to read");
  QByteArray whole = good;
  QBuffer all(&whole);
  all.open(QIODevice::ReadOnly);
  // Loading a good block with the matrix that has just failed twice must clear the failure.
  ASSERT_TRUE(m.LoadFromStream(&all, true));
  EXPECT_FALSE(m.LastReadFailure().IsSet());
}
