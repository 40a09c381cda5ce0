// TVector files: list files, plain lists, ASC files and stream blocks, against golden files.
#include "matrix/vector.h"

#include "testhelpers.h"
#include "tests/common/filetesthelpers.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class VectorFiles : public FileTest {};

// The golden files pin the exact bytes, line ends included, so any change to the number format or
// to the CRLF endings shows up here.
TEST_F(VectorFiles, StoreOnFileWritesTheGoldenLists) {
  TVector v;
  SetValues(v, {1.5, -2});
  // The bounds 0, 0 stand for the whole vector. The value lines test below shows that the file
  // header then holds the real element numbers, such as "1 1" for one element.
  ASSERT_TRUE(v.StoreOnFile(0, 0, 3, Path("a.txt")));
  EXPECT_EQ(ReadBytes(Path("a.txt")), Golden("vector_list_p3.txt"));
  SetValues(v, {1.0 / 3, 2.0 / 3, 1, 4.0 / 3, 5.0 / 3});
  // The bounds come in reverse order, 3 before 1, and precision -1 asks for the exponent form with
  // five significant digits.
  ASSERT_TRUE(v.StoreOnFile(3, 1, -1, Path("b.txt")));
  EXPECT_EQ(ReadBytes(Path("b.txt")), Golden("vector_list_e13.txt"));
}

struct TListValueCase {
  const char *name;
  int precision;
  double value;
  const char *line;
};

class VectorListValue : public FileTest, public ::testing::WithParamInterface<TListValueCase> {};

TEST_P(VectorListValue, FormOfTheValueLine) {
  TVector v;
  SetValues(v, {GetParam().value});
  ASSERT_TRUE(v.StoreOnFile(0, 0, GetParam().precision, Path("v.txt")));
  EXPECT_EQ(ReadBytes(Path("v.txt")), QByteArray("1 1\r\n") + GetParam().line + "\r\n");
}

// Precisions from 0 up are numbers of decimals, capped at 20, so 30 writes 0.5 with twenty. -1 and
// -2 select the exponent forms with 5 and 18 digits, and anything lower counts as 2 decimals.
// 2.125 is exact in binary and still becomes 2.13, so a tie is rounded away from zero. In the
// exponent forms a blank takes the place of the minus sign. 1e40 does not fit a fixed form and
// falls back to ten characters, the blank included.
INSTANTIATE_TEST_SUITE_P(
    Precisions, VectorListValue,
    ::testing::Values(TListValueCase{"fiveDigits", -1, -1234.5678, "-1.2346E+0003"},
                      TListValueCase{"eighteenDigits", -2, 0.375, " 3.75000000000000000E-0001"},
                      TListValueCase{"belowMinusTwoIsTwo", -7, 2.125, "2.13"},
                      TListValueCase{"aboveTwentyIsTwenty", 30, 0.5, "0.50000000000000000000"},
                      TListValueCase{"noDecimals", 0, -2.6, "-3"},
                      TListValueCase{"hugeTakesTenCharacters", 3, 1e40, " 1.0E+0040"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(VectorFiles, LoadFromFileFillsTheAnnouncedElements) {
  const QString f = WriteFile("l.txt", "3 5\r\n30\r\n40\r\n50\r\n");
  TVector v;
  SetValues(v, {1, 2});
  // The header "3 5" names the first and last element to fill. With true the vector grows from 2
  // to 5 elements, and those ahead of the range keep their values.
  ASSERT_TRUE(v.LoadFromFile(f, true));
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1, 2, 30, 40, 50}));

  TVector four;
  SetValues(four, {1, 2, 3, 4});
  TEventLog log;
  log.Watch(four);
  // Elements 3 and 4 exist, but element 5 does not and growing is not allowed. The load is refused
  // as a whole instead of filling the part that fits, yet it still logs one C.
  EXPECT_FALSE(four.LoadFromFile(f, false));
  EXPECT_EQ(ValuesOf(four), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(log.events, "C");
}

TEST_F(VectorFiles, LoadFromFileStoresZeroForMissingAndSkipsBadValues) {
  TVector v;
  SetValues(v, {9, 9, 9, 9});
  // Blanks separate values as well as line ends do. Element 1 takes 1.5, "abc" uses up element 2
  // and leaves its 9, element 3 takes -20, and element 4 has no text left and is set to 0.
  ASSERT_TRUE(v.LoadFromFile(WriteFile("l.txt", "1 4\r\n1.5 abc\r\n-2e1"), false));
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1.5, 9, -20, 0}));
}

TEST_F(VectorFiles, LoadFromFileRefusesBadHeadersWithoutChange) {
  // In turn: a bound that is no number, a fractional bound, a bound beyond 32 bits, and two ranges
  // of some two thousand million elements in files with a single value. Growing is allowed in each
  // call, so the refusal comes from the header and not from the size of the vector.
  for (const char *text : {"x 3\r\n1\r\n", "1 2.5\r\n1\r\n", "1 99999999999\r\n",
                           "1 2000000000\r\n1\r\n", "-2000000000 5\r\n1\r\n"}) {
    TVector v;
    SetValues(v, {7, 7});
    TEventLog log;
    log.Watch(v);
    EXPECT_FALSE(v.LoadFromFile(WriteFile("bad.txt", text), true)) << text;
    EXPECT_EQ(ValuesOf(v), (std::vector<double>{7, 7})) << text;
    EXPECT_EQ(log.events, "") << text;
  }
  TVector v;
  EXPECT_FALSE(v.LoadFromFile(Path("none.txt"), true));
}

TEST_F(VectorFiles, AutoDetectCountsLinesWithDigits) {
  const QString f = WriteFile("p.txt", "1.5\r\n\r\nno number\r\n2 3\n-4e-1\r\n");
  TVector v;
  // Three elements take just the first three tokens, so 2, 3 and -4e-1 stay unread.
  ASSERT_TRUE(v.LoadFromFile(f, true, true));
  // three lines hold a digit; the tokens "no" and "number" do not convert and are skipped
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1.5, 0, 0}));
  TVector five;
  SetValues(five, {9, 9, 9, 9, 9});
  // Without growing, the number of lines does not limit the load: two lines hold digits but all
  // three values arrive, and the elements left over become 0.
  ASSERT_TRUE(five.LoadFromFile(WriteFile("q.txt", "1 2\r\n3\r\n"), false, true));
  EXPECT_EQ(ValuesOf(five), (std::vector<double>{1, 2, 3, 0, 0}));
}

TEST_F(VectorFiles, ExportAsASCWritesTheGoldenFile) {
  TVector v;
  SetValues(v, {1.5, -2});
  ASSERT_EQ(v.ExportAsASC(Path("v.asc"), 2, QStringLiteral("vec")), 0);
  EXPECT_EQ(ReadBytes(Path("v.asc")), Golden("vector.asc"));
}

TEST_F(VectorFiles, ExportAsASCTitleLine) {
  TVector v;
  ASSERT_EQ(v.ExportAsASC(Path("t.asc"), 2, QString()), 0);
  // the file's own name, not its folder
  EXPECT_TRUE(ReadBytes(Path("t.asc")).startsWith("Exported by QKT TVector component: t.asc\r\n"));
  // The title must stay on one line because the column count is expected on the next, so a line
  // break in it is written as a blank.
  ASSERT_EQ(v.ExportAsASC(Path("t.asc"), 2, QStringLiteral("two\nlines")), 0);
  EXPECT_TRUE(ReadBytes(Path("t.asc")).startsWith("two lines\r\n1\t"));
  EXPECT_EQ(v.ExportAsASC(Unwritable(), 2, QString()), -1);
}

TEST_F(VectorFiles, ImportASCReadsTheGoldenFile) {
  TVector v;
  QString comment;
  ASSERT_EQ(v.ImportASC(GoldenPath("vector.asc"), comment), 0);
  EXPECT_EQ(comment, QStringLiteral("vec"));
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1.5, -2}));
}

const char *const AscFlags = "\t;flags\r\n";

// Builds an ASC file from its parts: title, number of columns, number of rows, flags, then the
// body. Each header line after the title carries a tab and a remark, which the import has to pass
// over.
QByteArray Asc(const char *cols, const char *rows, const char *flags, const char *body) {
  return QByteArray("title\r\n") + cols + "\t;c\r\n" + rows + "\t;r\r\n" + flags + AscFlags + body;
}

struct TImportCase {
  const char *name;
  QByteArray text;
  int result;
  std::vector<double> values;  // NaN written as the value -999
};

class VectorImportASC : public FileTest, public ::testing::WithParamInterface<TImportCase> {};

TEST_P(VectorImportASC, ResultAndValues) {
  TVector v;
  // The starting value 7 tells a failure in the header, which leaves the vector alone, from one in
  // the rows, which leaves the rows read so far.
  SetValues(v, {7});
  QString comment;
  EXPECT_EQ(v.ImportASC(WriteFile("i.asc", GetParam().text), comment), GetParam().result);
  std::vector<double> got = ValuesOf(v);
  // A NaN is unequal to itself, so the comparison of the two lists could not succeed without this
  // replacement.
  for (double &x : got)
    if (std::isnan(x)) x = -999;
  EXPECT_EQ(got, GetParam().values);
}

// The vector grows with the rows read, and a failing row leaves its element as it was. With "abc"
// in row 3 of 5 the result is 1, 2 and a new 0, while "1,5" in row 1 leaves the old 7. An
// impossible row count such as 2000000000 is refused up front with -2, but 4 announced rows with 3
// present fail only on reading, with -6.
INSTANTIATE_TEST_SUITE_P(
    Files, VectorImportASC,
    ::testing::Values(
        TImportCase{"plain",
                    Asc("1", "3", "FALSE FALSE FALSE FALSE", "1\r\n-2.5\r\n3e2\r\n"),
                    0,
                    {1, -2.5, 300}},
        TImportCase{"missingValues",
                    Asc("1", "3", "FALSE FALSE FALSE FALSE", "NAN\r\n###\r\n1\r\n"),
                    0,
                    {-999, -999, 1}},
        TImportCase{
            "namesAndAttributes",
            Asc("1", "2", "TRUE TRUE TRUE FALSE", "\"col one\"\r\n1 \"row a\" 5\r\n2 rowb 6\r\n"),
            0,
            {5, 6}},
        TImportCase{"twoColumns", Asc("2", "1", "FALSE FALSE FALSE FALSE", "1 2\r\n"), -7, {7}},
        TImportCase{
            "badAttribute", Asc("1", "2", "TRUE FALSE FALSE FALSE", "1 5\r\nx 6\r\n"), -5, {5, 0}},
        TImportCase{"badValueInRowThree",
                    Asc("1", "5", "FALSE FALSE FALSE FALSE", "1\r\n2\r\nabc\r\n4\r\n5\r\n"),
                    -6,
                    {1, 2, 0}},
        TImportCase{"commaIsNoDecimalPoint",
                    Asc("1", "2", "FALSE FALSE FALSE FALSE", "1,5\r\n2\r\n"),
                    -6,
                    {7}},
        TImportCase{"truncated",
                    Asc("1", "4", "FALSE FALSE FALSE FALSE", "1\r\n2\r\n3\r\n"),
                    -6,
                    {1, 2, 3, 0}},
        TImportCase{"badColumnCount", Asc("x", "1", "FALSE FALSE FALSE FALSE", "1\r\n"), -1, {7}},
        TImportCase{"badRowCount", Asc("1", "-4", "FALSE FALSE FALSE FALSE", "1\r\n"), -2, {7}},
        TImportCase{"badFlag", Asc("1", "1", "FALSE MAYBE FALSE FALSE", "1\r\n"), -3, {7}},
        TImportCase{"rowCountBeyondTheFile",
                    Asc("1", "2000000000", "FALSE FALSE FALSE FALSE", "1\r\n"),
                    -2,
                    {7}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(VectorFiles, ImportASCOfAMissingFileIsMinusEight) {
  TVector v;
  QString comment;
  EXPECT_EQ(v.ImportASC(Path("none.asc"), comment), -8);
}

TEST_F(VectorFiles, StreamBlocksMatchTheGoldenBytes) {
  TVector v;
  SetValues(v, {10, 20.5, -30.25, 40, 50});
  for (auto [width, golden] : {std::pair{rwExtended80, "vector_block_ext80.bin"},
                               std::pair{rwDouble, "vector_block_double.bin"}}) {
    // A null pointer makes SaveToStream create the buffer and hand it back through the argument;
    // the caller then has to delete it.
    QBuffer *out = nullptr;
    ASSERT_TRUE(v.SaveToStream(out, 2, 4, width));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->data(), Golden(golden));
    delete out;
  }
}

TEST_F(VectorFiles, LoadFromStreamFillsTheBlock) {
  for (auto [width, golden] : {std::pair{rwExtended80, "vector_block_ext80.bin"},
                               std::pair{rwDouble, "vector_block_double.bin"}}) {
    QByteArray bytes = Golden(golden);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TVector v;
    TEventLog log;
    log.Watch(v);
    ASSERT_TRUE(v.LoadFromStream(&in, true, width));
    // The block stores its element numbers 2 to 4, so the values return to their old places and
    // element 1 is filled with 0. The 10 and 50 outside the block were not saved.
    EXPECT_EQ(ValuesOf(v), (std::vector<double>{0, 20.5, -30.25, 40}));
    EXPECT_EQ(log.events.back(), 'C');
    // The load must stop exactly at the end of its block, or a second block in the same stream
    // could not be read.
    EXPECT_TRUE(in.atEnd());
  }
}

TEST_F(VectorFiles, LoadFromStreamRefusesShortAndOversizedBlocks) {
  const QByteArray golden = Golden("vector_block_double.bin");
  QByteArray huge = golden;
  const double hi = 2e9;
  // A block of doubles starts with its two bounds. Byte 8 is the upper one, so this announces
  // elements up to 2e9 with only three values behind it.
  std::memcpy(huge.data() + 8, &hi, 8);
  QByteArray nan = golden;
  const double notANumber = NAN;
  std::memcpy(nan.data(), &notANumber, 8);
  // The block has two bounds and three values of 8 bytes, 40 in all. 12 bytes end inside the upper
  // bound and 39 inside the last value. The whole block must be known to be present before the
  // vector is touched.
  for (const QByteArray &bytes : {QByteArray(), golden.left(12), golden.left(39), huge, nan}) {
    QByteArray data = bytes;
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    TVector v;
    SetValues(v, {7, 7, 7, 7});
    TEventLog log;
    log.Watch(v);
    EXPECT_FALSE(v.LoadFromStream(&in, true));
    EXPECT_EQ(ValuesOf(v), (std::vector<double>{7, 7, 7, 7}));
    EXPECT_EQ(log.events, "");
  }
  TVector v;
  EXPECT_FALSE(v.LoadFromStream(nullptr, true));
  // The cast picks the overload that writes to a stream of the caller. A null QBuffer variable
  // would instead be given a new buffer.
  EXPECT_FALSE(v.SaveToStream(static_cast<QIODevice *>(nullptr), 0, 0));
}

TEST_F(VectorFiles, LoadFromStreamIntoAShortVectorIsFalse) {
  QByteArray bytes = Golden("vector_block_double.bin");
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  TVector v;
  SetValues(v, {7, 7, 7});
  TEventLog log;
  log.Watch(v);
  // The block reaches element 4 and the vector ends at 3. As with list files, this refusal changes
  // no value but logs a C.
  EXPECT_FALSE(v.LoadFromStream(&in, false));
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{7, 7, 7}));
  EXPECT_EQ(log.events, "C");
}

TEST_F(VectorFiles, TwoBlocksFollowEachOtherInOneStream) {
  TVector a, b, back;
  SetValues(a, {1, 2, 3});
  SetValues(b, {-1e300, 5e-324});
  QBuffer *out = nullptr;
  ASSERT_TRUE(a.SaveToStream(out, 0, 0, rwExtended80));
  // The pointer is no longer null, so this block is appended to the buffer made by the first call.
  ASSERT_TRUE(b.SaveToStream(out, 0, 0, rwExtended80));
  // Writing leaves the position at the end of the buffer, so it must be set back before reading.
  out->seek(0);
  ASSERT_TRUE(back.LoadFromStream(out, true, rwExtended80));
  EXPECT_EQ(ValuesOf(back), ValuesOf(a));
  // The same target shrinks from three elements to two. 5e-324 is the smallest positive double and
  // must survive the way through the 80-bit form.
  ASSERT_TRUE(back.LoadFromStream(out, true, rwExtended80));
  EXPECT_EQ(ValuesOf(back), (std::vector<double>{-1e300, 5e-324}));
  delete out;
}

}  // namespace

TEST_F(VectorFiles, ImportASCNamesThePlaceOfAFailure) {
  const TFaultCase cases[] = {
      {"BadValue", "t\r\n1\r\n3\r\nFALSE FALSE FALSE\r\n1\r\n2\r\n3,5\r\n", ascBadCell, 7, 1,
       "a cell is \"3,5\""},
      {"TwoColumns", "t\r\n2\r\n3\r\nFALSE FALSE FALSE\r\n", ascNotOneColumn, 2, 1,
       "the header says 2 columns, a vector file has 1"},
      {"RowsMissing", "t\r\n1\r\n3\r\nFALSE FALSE FALSE\r\n1\r\n2\r\n", ascBadCell, 6, 0,
       "the data end inside row 3 of 3"},
  };
  for (const TFaultCase &c : cases) {
    TVector v;
    QString comment;
    EXPECT_EQ(v.ImportASC(WriteFile("v.asc", c.text), comment), c.code) << c.name;
    EXPECT_TRUE(FailsAt(v.LastReadFailure(), c.line, c.field, c.reason)) << c.name;
  }
}
