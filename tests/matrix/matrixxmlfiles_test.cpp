// TMatrix XML elements: the golden text, reading rules, id selection and damaged texts.
#include "matrix/matrix.h"

#include "foundation/textfile.h"
#include "testhelpers.h"
#include "tests/common/filetesthelpers.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The matrix of the golden element: 2 x 2, (1, 1) = 1.5, (2, 2) = -2.
void MakeAB(TMatrix &m) {
  m.Resize(2, 2);
  // The outer list runs over the columns and the inner one over the rows, so Mat[c - 1][r - 1] is
  // the cell (c, r). On this diagonal matrix the order does not show; the 2 x 1 and 3 x 2 matrices
  // further down depend on it.
  m.Mat = {{1.5, 0}, {0, -2}};
  // A marker that must not reach the golden text: an id passed to the writer wins over the stored
  // one. The file writer test replaces it, because there an empty id makes the writer fall back on
  // DataID.
  m.SetDataID(QStringLiteral("ignored"));
}

bool ReadText(TMatrix &m, const QByteArray &text, const QString &id) {
  // QBuffer takes a pointer to a byte array it may change, so the const text needs a local copy,
  // and that copy has to outlive the reading.
  QByteArray data = text;
  QBuffer in(&data);
  in.open(QIODevice::ReadOnly);
  return m.ReadFromXMLStream(in, id);
}

QByteArray Element(const char *id, const char *dim, const QByteArray &body) {
  return QByteArray(
             "\r\n<!-- TMatrix / QKT Component Suite -->\r\n<matrix sig=\"QKTCSuite\" "
             "vers=\"6.0\" dim=\"") +
         dim + "\" id=\"" + id + "\">\r\n" + body + "</matrix>\r\n";
}

class MatrixXML : public FileTest {};

TEST_F(MatrixXML, StreamWriterGivesTheGoldenText) {
  TMatrix m;
  MakeAB(m);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  // With false the text starts without an XML declaration, which is why the same golden bytes
  // serve the file writer test behind a declaration.
  ASSERT_TRUE(m.WriteToXMLStream(out, false, QStringLiteral("AB")));
  EXPECT_EQ(out.data(), Golden("matrix_ab.xml"));
}

TEST_F(MatrixXML, FileWriterAddsTheDeclaration) {
  TMatrix m;
  MakeAB(m);
  m.SetDataID(QStringLiteral("AB"));
  ASSERT_TRUE(m.SaveAsXMLFile(Path("m.xml"), QString()));
  EXPECT_EQ(ReadBytes(Path("m.xml")), "<?xml version=\"1.0\"?>\r\n" + Golden("matrix_ab.xml"));
  EXPECT_FALSE(m.SaveAsXMLFile(Unwritable(), QString()));
}

TEST_F(MatrixXML, ReadingTheGoldenTextIntoANewMatrix) {
  TMatrix m;
  TEventLog log;
  log.Watch(m);
  // An empty id accepts the next element whatever it is called. The id is stored in lower case, so
  // comparisons with DataID after a read must use lower case too.
  ASSERT_TRUE(ReadText(m, Golden("matrix_ab.xml"), QString()));
  EXPECT_EQ(m.Mat, (TDouble2DArray{{1.5, 0}, {0, -2}}));
  EXPECT_EQ(m.DataID(), QStringLiteral("ab"));
  EXPECT_EQ(log.events,
            "CR"
            "C"
            "C"
            "CR");  // resize, two cells, then change and resize
}

TEST_F(MatrixXML, CellsNotListedKeepTheirValues) {
  TMatrix m;
  m.Resize(2, 2);
  // The new size equals the old one, so the 7s survive the resize and then show which cells the
  // text left out: the zeros at (1, 2) and (2, 1) are not written.
  m.Fill(7);
  ASSERT_TRUE(ReadText(m, Golden("matrix_ab.xml"), QStringLiteral("ab")));
  EXPECT_EQ(m.Mat, (TDouble2DArray{{1.5, 7}, {7, -2}}));
}

TEST_F(MatrixXML, ZeroMatrixHasNoCellsAndKeepsTheSize) {
  TMatrix zeros;
  zeros.Resize(3, 3);
  // An undefined value counts as zero for the writer, so this matrix still yields no cell at all.
  zeros.Mat[1][1] = NAN;
  QBuffer out;
  out.open(QIODevice::ReadWrite);
  ASSERT_TRUE(zeros.WriteToXMLStream(out, true, QStringLiteral("z")));
  EXPECT_FALSE(out.data().contains("<cell"));
  out.seek(0);
  TMatrix m;
  m.Mat[0][0] = 4;
  // The counts take effect when the first cell is met. An element without cells therefore reads
  // successfully but leaves a 1 x 1 matrix at 1 x 1, with its old value 4.
  ASSERT_TRUE(m.ReadFromXMLStream(out, QString()));
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 1);
  EXPECT_EQ(m.Elem(1, 1), 4.0);
}

TEST_F(MatrixXML, ElementsAreChosenByIdWithoutCase) {
  const QByteArray text =
      Element("ab", "2",
              "<numcols>1</numcols><numrows>1</numrows><cell ix=\"1\" iy=\"1\">1</cell>") +
      Element("XY", "2",
              "<numcols>1</numcols><numrows>1</numrows><cell ix=\"1\" iy=\"1\">2</cell>");
  TMatrix m;
  ASSERT_TRUE(ReadText(m, text, QStringLiteral("xy")));
  EXPECT_EQ(m.Elem(1, 1), 2.0);
  EXPECT_EQ(m.DataID(), QStringLiteral("xy"));

  TMatrix other;
  other.SetDataID(QStringLiteral("keep"));
  TEventLog log;
  log.Watch(other);
  // A search without a match must leave the target untouched: no event, no new size and the old
  // DataID.
  EXPECT_FALSE(ReadText(other, text, QStringLiteral("zz")));
  EXPECT_EQ(other.DataID(), QStringLiteral("keep"));
  EXPECT_EQ(log.events, "");
}

TEST_F(MatrixXML, ConsecutiveElementsOfOneStream) {
  TMatrix a, b;
  a.Resize(2, 1);
  a.Mat = {{1}, {2}};
  b.Resize(1, 2);
  b.Mat = {{3, 4}};
  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  ASSERT_TRUE(a.WriteToXMLStream(stream, true, QStringLiteral("a")));
  ASSERT_TRUE(b.WriteToXMLStream(stream, false, QStringLiteral("b")));
  stream.seek(0);
  TMatrix m;
  // A successful read stops behind its element, so the next call with an empty id finds the
  // following one. The third call meets the end of the stream and returns false.
  ASSERT_TRUE(m.ReadFromXMLStream(stream, QString()));
  EXPECT_EQ(m.Mat, a.Mat);
  ASSERT_TRUE(m.ReadFromXMLStream(stream, QString()));
  EXPECT_EQ(m.Mat, b.Mat);
  EXPECT_EQ(m.DataID(), QStringLiteral("b"));
  EXPECT_FALSE(m.ReadFromXMLStream(stream, QString()));
}

// The field cells holds the whole matrix expected after the read, whether it succeeds or not,
// because a failed read keeps what it has stored so far.
struct TDamagedCase {
  const char *name;
  QByteArray text;
  bool result;
  TDouble2DArray cells;
};

class MatrixXMLDamaged : public ::testing::TestWithParam<TDamagedCase> {};

TEST_P(MatrixXMLDamaged, ReadsWhatComesBeforeTheDamage) {
  TMatrix m;
  // The 9 tells how far a read came. {{9}} means that the matrix was not even resized, {{9, 0},
  // {0, 0}} that it was resized but cell (1, 1) was not stored.
  m.Mat[0][0] = 9;
  EXPECT_EQ(ReadText(m, GetParam().text, QString()), GetParam().result);
  EXPECT_EQ(m.Mat, GetParam().cells);
}

const QByteArray Size22 = "<numcols>2</numcols>\r\n<numrows>2</numrows>\r\n";

// An index that is merely outside, such as ix 3 of 2 columns, drops the cell and reading goes on,
// while one that does not fit an int ends it with false. The counts 100000 x 100000 give 10^10
// cells, above the limit of 2^28, and are refused before the resize. A number is read up to the
// first character that does not belong to it, so "1,5" gives 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, MatrixXMLDamaged,
    ::testing::Values(
        TDamagedCase{"unknownTagStops",
                     Element("a", "2",
                             Size22 + "<cell ix=\"1\" iy=\"1\">1</cell>\r\n<bogus/>\r\n"
                                      "<cell ix=\"2\" iy=\"2\">2</cell>\r\n"),
                     false,
                     {{1, 0}, {0, 0}}},
        TDamagedCase{"endsBeforeTheClosingTag",
                     Element("a", "2", Size22 + "<cell ix=\"1\" iy=\"2\">3</cell>\r\n").chopped(11),
                     false,
                     {{9, 3}, {0, 0}}},
        TDamagedCase{"threeDimensionsAreNotAccepted",
                     Element("a", "3", Size22 + "<cell ix=\"1\" iy=\"1\">1</cell>\r\n"),
                     false,
                     {{9}}},
        TDamagedCase{"cellsOutsideAreDropped",
                     Element("a", "2",
                             Size22 + "<cell ix=\"3\" iy=\"1\">1</cell>\r\n"
                                      "<cell ix=\"2\" iy=\"1\">abc</cell>\r\n"),
                     true,
                     {{9, 0}, {0, 0}}},
        TDamagedCase{"sizeBeyondTheLimit",
                     Element("a", "2",
                             "<numcols>100000</numcols><numrows>100000</numrows>"
                             "<cell ix=\"1\" iy=\"1\">1</cell>"),
                     false,
                     {{9}}},
        TDamagedCase{"overflowingIndex",
                     Element("a", "2", Size22 + "<cell ix=\"99999999999\" iy=\"1\">1</cell>"),
                     false,
                     {{9, 0}, {0, 0}}},
        TDamagedCase{"commaIsNoDecimalPoint",
                     Element("a", "2", Size22 + "<cell ix=\"1\" iy=\"1\">1,5</cell>"),
                     true,
                     {{1, 0}, {0, 0}}},
        TDamagedCase{
            "noRoot", QByteArray("<matrix id=\"a\">\r\n<numcols>1</numcols>"), false, {{9}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MatrixXML, ValuesAndIdsSurviveTheFile) {
  TMatrix m;
  m.Resize(3, 2);
  m.Mat = {{1.0 / 3, 1e20}, {-1.5e-7, 123456789012345.0}, {0.1, -7}};
  const QString id = QStringLiteral("R&D <\"é\">\n1");
  ASSERT_TRUE(m.SaveAsXMLFile(Path("v.xml"), id));
  const QByteArray bytes = ReadBytes(Path("v.xml"));
  // Markup characters, the line break and the letter outside ASCII are all written as references;
  // é is U+00E9, hence 233.
  EXPECT_TRUE(bytes.contains("id=\"R&amp;D &lt;&quot;&#233;&quot;&gt;&#10;1\""));
  EXPECT_TRUE(bytes.contains(">0.333333333333333<"));
  EXPECT_TRUE(bytes.contains(">1E20<"));
  EXPECT_TRUE(bytes.contains(">-1.5E-7<"));
  TMatrix back;
  ASSERT_TRUE(back.LoadFromXMLFile(Path("v.xml"), QStringLiteral("r&d <\"é\">\n1")));
  EXPECT_EQ(back.DataID(), QStringLiteral("r&d <\"é\">\n1"));
  // Values are written with 15 significant digits, so 1/3 comes back as the shorter decimal and
  // differs from m. The loop below therefore starts at column 2, whose 123456789012345 has just 15
  // digits and survives exactly.
  EXPECT_EQ(back.Elem(1, 1), 0.333333333333333);
  for (int c = 2; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) EXPECT_EQ(back.Elem(c, r), m.Elem(c, r)) << c << r;
  EXPECT_EQ(back.Elem(1, 2), 1e20);
}

TEST_F(MatrixXML, OlderUnescapedIdsStillRead) {
  TMatrix m;
  // A bare ampersand is not well-formed XML, yet the reader has to take it literally and still
  // match the id.
  ASSERT_TRUE(ReadText(m, Element("R&D", "2", Size22), QStringLiteral("r&d")));
  EXPECT_EQ(m.DataID(), QStringLiteral("r&d"));
}

TEST_F(MatrixXML, OpenTextFileForms) {
  TMatrix m;
  MakeAB(m);
  QFile out(Path("t.xml"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  ASSERT_TRUE(m.WriteToOpenXMLFile(out, false, QStringLiteral("one")));
  ASSERT_TRUE(m.WriteToOpenXMLFile(out, false, QStringLiteral("two")));
  // Closing flushes what QFile has buffered; before that, the second handle on the file might miss
  // the end of the text.
  out.close();
  TTextFile in(Path("t.xml"));
  TMatrix back;
  ASSERT_TRUE(back.ReadFromOpenXMLFile(in, QStringLiteral("two")));
  EXPECT_EQ(back.Mat, m.Mat);
  EXPECT_EQ(back.DataID(), QStringLiteral("two"));
  EXPECT_FALSE(back.LoadFromXMLFile(Path("none.xml"), QString()));
}

}  // namespace

// Lines count from the start of the stream or file; the element's start tag stands on line 3.
TEST_F(MatrixXML, FailuresNameTheLineOfTheElement) {
  struct Case {
    const char *name;
    QByteArray text;
    int line;
    const char *reason;
  };
  const Case cases[] = {
      {"UnknownTag",
       Element("m", "2", "<numcols>2</numcols>\r\n<numrows>2</numrows>\r\n<bogus/>\r\n"), 6,
       "expected </matrix>, found an unknown element"},
      {"TooLarge",
       Element("m", "2",
               "<numcols>100000</numcols>\r\n<numrows>100000</numrows>\r\n"
               "<cell ix=\"1\" iy=\"1\">1</cell>\r\n"),
       6, "the counts announce more than 2^28 cells"},
      {"Truncated", Element("m", "2", "<numcols>1</numcols>\r\n").chopped(11), 4,
       "found an unknown element or the end of the data"},
  };
  for (const Case &c : cases) {
    TMatrix fromStream, fromFile;
    EXPECT_FALSE(ReadText(fromStream, c.text, QString())) << c.name;
    EXPECT_FALSE(fromFile.LoadFromXMLFile(WriteFile("f.xml", c.text), QString())) << c.name;
    // Stream and file reading must report the same place and reason.
    for (const TMatrix *m : {&fromStream, &fromFile})
      EXPECT_TRUE(FailsAt(m->LastReadFailure(), c.line, 0, c.reason)) << c.name;
  }
  TMatrix m;
  // An element with another dim is passed over like one with another id, so the failure is a
  // search without result.
  EXPECT_FALSE(ReadText(m, Element("m", "3", ""), QStringLiteral("m")));
  EXPECT_EQ(m.LastReadFailure().Reason, "no <matrix dim=\"2\"> element with the id \"m\"");
  EXPECT_FALSE(m.LoadFromXMLFile(Path("none.xml"), QString()));
  EXPECT_EQ(m.LastReadFailure().Reason, "the file cannot be opened");
  // The successful read must also clear the failure left by the call before it.
  EXPECT_TRUE(ReadText(m, Element("m", "2", "<numcols>1</numcols>\r\n"), QString()));
  EXPECT_FALSE(m.LastReadFailure().IsSet());
}
