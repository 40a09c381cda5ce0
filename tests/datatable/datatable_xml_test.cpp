// The XML element of the data table: the example byte for byte, escaping, several tables in one
// text, validation by xmllint, and damaged input that leaves the table as it was.
#include "datatable/datatable.h"

#include "filehelpers.h"
#include "foundation/textfile.h"
#include "tablehelpers.h"
#include "tests/common/eventwait.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes data tables as XML and reads them back through files, strings and streams. Most tests
// fill a table with a helper, write it or build a text by hand, then compare the table that was
// read with the expected one. Reading from a string uses a position that counts from 1 and moves
// on past the table just read, so several tables can follow one another. Damaged texts run as
// parameterized cases, which check that the table is unchanged and that the failure names its line
// and reason.
class DataTableXML : public ::testing::Test {
 protected:
  QString Path(const char *name) const { return FDir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir FDir;
};

// The table of the XML example: no names for rows 2 and 3, row 3 of class 2.
void FillXMLExample(TDataTable &t) {
  FillTwoColumns(t);
  t.SetRowName(2, "");
  t.SetRowAttrib(1, 0);
  t.SetRowAttrib(2, 0);
  t.SetElem(1, 2, 0);
  t.SetCellState(1, 2, 0);
  t.SetCellState(1, 3, 0);
}

QString TextOf(TDataTable &t, const QString &id, bool header) {
  QBuffer buf;
  // Latin-1 turns each byte into exactly one character, so a position in the returned string is
  // also a position in the written bytes.
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(t.WriteToXMLStream(buf, header, 6, id));
  return QString::fromLatin1(buf.data());
}

}  // namespace

TEST_F(DataTableXML, WritesTheExampleByteForByte) {
  TDataTable t;
  FillXMLExample(t);
  // The id and the 6 decimals must match those in the fixture file, or the byte comparison fails.
  ASSERT_TRUE(t.SaveAsXMLFile(Path("x.xml"), 6, "data1"));
  EXPECT_EQ(ReadBytes(Path("x.xml")), ReadBytes(FixturePath("twocolumns.xml")));
}

TEST_F(DataTableXML, ReadsTheExample) {
  TDataTable expected, t;
  FillXMLExample(expected);
  TTableLog log;
  log.Watch(t);
  // The id is given in capitals although the file has it as "data1": the lookup ignores case.
  ASSERT_TRUE(t.LoadFromXMLFile(FixturePath("twocolumns.xml"), "DATA1"));
  EXPECT_EQ(log.Take(), "DSNACR");
  ExpectSameTable(expected, t);
}

TEST_F(DataTableXML, RoundTripValidatedByXmllint) {
  TDataTable src, back;
  FillAwkward(src);
  ASSERT_TRUE(src.SaveAsXMLFile(Path("a.xml"), 8, "Id \"<&>\""));
  const QByteArray bytes = ReadBytes(Path("a.xml"));
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"));
  EXPECT_TRUE(bytes.contains("<col ix=\"2\">a &quot;b&quot; &lt;c&gt; &amp; d</col>"));
  // The id is escaped in the file but looked up in its plain form, so the reader must resolve the
  // entities before it compares.
  EXPECT_TRUE(bytes.contains("id=\"Id &quot;&lt;&amp;&gt;&quot;\""));
  ASSERT_TRUE(back.LoadFromXMLFile(Path("a.xml"), "ID \"<&>\""));
  ExpectSameTable(src, back);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(back.ColAttrib(c), src.ColAttrib(c));
  EXPECT_EQ(back.MScaleType(4), stRatio);

  const QString xmllint = QStandardPaths::findExecutable("xmllint");
  // Skipping leaves the test at once, so the round trip checks have to stand above this line to
  // run on machines without xmllint.
  if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed";
  for (const QString &file : {Path("a.xml"), FixturePath("twocolumns.xml")}) {
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), file});
    // Wait before asking for the exit code, which has no meaning while the process runs. The wait
    // also fails if xmllint could not be started.
    ASSERT_TRUE(p.waitForFinished(EventWaitLimitMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
}

// A table of few values beyond what a file may declare without vouching for it: the writer adds
// zero cells until the file vouches, and the file stays far smaller than the storage.
TEST_F(DataTableXML, LargeSparseTableReadsBack) {
  constexpr int side = 3000;
  {
    // The inner block frees the source table before the second one of the same size is read.
    TDataTable src;
    src.Resize(side, side);
    src.SetElem(side, 2, 4.5);
    ASSERT_TRUE(src.SaveAsXMLFile(Path("big.xml"), 3, "big"));
  }
  // 3000 * 3000 is 9,000,000 cells, so the file must stay below 4,500,000 bytes, less than half a
  // byte per cell.
  EXPECT_LT(QFileInfo(Path("big.xml")).size(), int64_t(side) * side / 2);
  TDataTable back;
  ASSERT_TRUE(back.LoadFromXMLFile(Path("big.xml"), "big"))
      << back.LastReadFailure().Reason.toStdString();
  EXPECT_EQ(back.NrOfColumns(), side);
  EXPECT_EQ(back.NrOfRows(), side);
  EXPECT_EQ(back.Elem(side, 2), 4.5);
  EXPECT_EQ(back.Elem(1, 1), 0);
}

TEST_F(DataTableXML, TwoTablesInOneText) {
  TDataTable a, b, t;
  a.Resize(1, 2);
  a.SetElem(1, 2, 5);
  FillTwoColumns(b);
  const QString text = TextOf(a, "First", true) + TextOf(b, "Second", false);
  int at = 1;
  ASSERT_TRUE(t.ReadFromXMLString(text, at, ""));
  EXPECT_EQ(t.Elem(1, 2), 5);
  ASSERT_TRUE(t.ReadFromXMLString(text, at, ""));
  EXPECT_EQ(t.NrOfColumns(), 2);
  // A position just past the whole text would be size + 1. The reader stops right behind the end
  // tag, which leaves the 2 characters of the final line break unread.
  EXPECT_EQ(at, text.size() + 1 - 2);
  // Starting over from the front with the second id makes the reader pass over the first table.
  at = 1;
  ASSERT_TRUE(t.ReadFromXMLString(text, at, "second"));
  EXPECT_EQ(t.NominalID(2, 1), "dog");

  QBuffer buf;
  // The data must be set before the buffer is opened, because QBuffer ignores setData while it is
  // open.
  buf.setData(text.toLatin1());
  buf.open(QIODevice::ReadOnly);
  ASSERT_TRUE(t.ReadFromXMLStream(buf, "FIRST"));
  EXPECT_EQ(t.NrOfColumns(), 1);
}

TEST_F(DataTableXML, ScalesStatesAndComments) {
  TDataTable t;
  t.Resize(2, 1);
  EXPECT_FALSE(TextOf(t, "", false).contains("vardef"));
  // One column with another scale is enough to have both described: column 1 gets its own vardef
  // although it is still interval.
  t.SetMScaleType(2, stUnknown);
  t.SetCellState(1, 1, csNaN | csMarkB);
  // Storing a value leaves the state flags in place, so the cell is written with both its state,
  // 129, and the number 3.
  t.SetElem(1, 1, 3);
  const QString text = TextOf(t, "", false);
  EXPECT_TRUE(text.contains("<vardef col=\"1\" type=\"interval\">\r\n</vardef>\r\n"));
  EXPECT_TRUE(text.contains("<vardef col=\"2\" type=\"unknown\">\r\n</vardef>\r\n"));
  EXPECT_TRUE(text.contains("<cell col=\"1\" row=\"1\" state=\"129\">    3.000000</cell>"));
  TDataTable back;
  int at = 1;
  ASSERT_TRUE(back.ReadFromXMLString(text, at, ""));
  EXPECT_EQ(back.MScaleType(2), stUnknown);
  EXPECT_EQ(back.CellState(1, 1), csNaN | csMarkB);
}

TEST_F(DataTableXML, OlderUnescapedFilesStillRead) {
  // The bare < and & must come through as plain characters, and line ends of a single line feed
  // are accepted although the writer uses CR LF.
  const QString text = QStringLiteral(
      "<datatable sig=\"QKTCSuite\" vers=\"1.0\" id=\"x\">\n"
      "<comment>a < b & c</comment>\n<size cols=\"1\" rows=\"1\" />\n"
      "<colnames default=\"\">\n<col ix=\"1\">R&D</col>\n</colnames>\n"
      "<vardef col=\"1\" type=\"nominal\">\n<idf ix=\"3\">x&y</idf>\n</vardef>\n</datatable>\n");
  TDataTable t;
  int at = 1;
  ASSERT_TRUE(t.ReadFromXMLString(text, at, ""));
  EXPECT_EQ(t.Comment(), "a < b & c");
  EXPECT_EQ(t.ColName(1), "R&D");
  EXPECT_EQ(t.NominalID(1, 3), "x&y");
}

// One damaged text. The name becomes the end of the test name, so it must be unique and made of
// letters, digits or underscores; the body follows a start tag that the test supplies.
struct TBadXML {
  const char *name;
  const char *body;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one inherited from DataTableXML.
class DataTableBadXML : public DataTableXML, public ::testing::WithParamInterface<TBadXML> {};

TEST_P(DataTableBadXML, RefusedAndTheTableKept) {
  TDataTable t, before;
  FillTwoColumns(t);
  before.Assign(&t);
  TTableLog log;
  // The log is attached after the table is filled, so it can hold only what the refused read
  // causes.
  log.Watch(t);
  const QString text =
      QStringLiteral("<datatable sig=\"QKTCSuite\" vers=\"1.0\" id=\"x\">\n") + GetParam().body;
  int at = 1;
  EXPECT_FALSE(t.ReadFromXMLString(text, at, ""));
  EXPECT_EQ(log.Take(), "");
  ExpectSameTable(before, t);
}

// Each text breaks one rule. HugeSize asks for 100000 * 100000 = 10,000,000,000 cells, more than a
// 32-bit integer can count, so a product taken in that type would overflow. State 300 doesn't fit
// into 8 bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, DataTableBadXML,
    ::testing::Values(
        TBadXML{"Truncated", "<size cols=\"2\" rows=\"2\" />\n<datacells default=\"0\">\n"},
        TBadXML{"NoEndTag", "<size cols=\"2\" rows=\"2\" />\n"},
        TBadXML{"UnknownElement", "<size cols=\"1\" rows=\"1\" />\n<other/>\n</datatable>\n"},
        TBadXML{"BadInteger", "<size cols=\"1x\" rows=\"1\" />\n</datatable>\n"},
        TBadXML{"HugeSize", "<size cols=\"100000\" rows=\"100000\" />\n</datatable>\n"},
        TBadXML{"NegativeSize", "<size cols=\"-1\" rows=\"3\" />\n</datatable>\n"},
        TBadXML{"BadState",
                "<size cols=\"1\" rows=\"1\" />\n<datacells default=\"0\">\n"
                "<cell col=\"1\" row=\"1\" state=\"300\">1</cell>\n</datacells>\n</datatable>\n"},
        TBadXML{"BadIndex",
                "<size cols=\"1\" rows=\"1\" />\n<colnames default=\"\">\n<col ix=\"one\">a</col>\n"
                "</colnames>\n</datatable>\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DataTableXML, NoMatchingTable) {
  TDataTable t;
  TTableLog log;
  log.Watch(t);
  int at = 1;
  EXPECT_FALSE(t.ReadFromXMLString("<other/>\n", at, ""));
  EXPECT_FALSE(t.LoadFromXMLFile(FixturePath("twocolumns.xml"), "data2"));
  EXPECT_FALSE(t.LoadFromXMLFile(Path("none.xml"), ""));
  EXPECT_EQ(log.Take(), "");
  // Saving doesn't create missing folders; it reports failure instead.
  EXPECT_FALSE(t.SaveAsXMLFile(Path("no/such/dir.xml"), 6, ""));
}

namespace {

struct TXMLFault {
  const char *name;
  const char *body;
  int line;
  const char *reason;
};

class DataTableXMLFault : public DataTableXML, public ::testing::WithParamInterface<TXMLFault> {};

}  // namespace

// Lines count from the start of the text; the start tag stands on line 2.
TEST_P(DataTableXMLFault, NamesTheLineOfTheElement) {
  const TXMLFault &c = GetParam();
  const QString text = QStringLiteral(
                           "<?xml version=\"1.0\"?>\n"
                           "<datatable sig=\"QKTCSuite\" vers=\"1.0\" id=\"x\">\n") +
                       QLatin1String(c.body);
  TDataTable fromText, fromFile;
  int at = 1;
  EXPECT_FALSE(fromText.ReadFromXMLString(text, at, ""));
  // The file receives the same text as the string read, so one expected line and reason serve for
  // both ways of reading.
  WriteBytes(Path("f.xml"), text.toLatin1());
  EXPECT_FALSE(fromFile.LoadFromXMLFile(Path("f.xml"), ""));
  for (const TDataTable *t : {&fromText, &fromFile})
    EXPECT_TRUE(FailsAt(t->LastReadFailure(), c.line, 0, c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DataTableXMLFault,
    ::testing::Values(
        TXMLFault{"BadSize",
                  "<comment>c</comment>\n<size cols=\"1x\" rows=\"1\" />\n</datatable>\n", 4,
                  "the <size> element is damaged, expected whole numbers cols and rows"},
        TXMLFault{"BadState",
                  "<size cols=\"1\" rows=\"1\" />\n\n<datacells default=\"0\">\n"
                  "<cell col=\"1\" row=\"1\" state=\"300\">1</cell>\n</datacells>\n</datatable>\n",
                  5, "the <datacells> element is damaged"},
        TXMLFault{"UnknownElement", "<size cols=\"1\" rows=\"1\" />\n<other/>\n</datatable>\n", 4,
                  "expected </datatable>, found an unknown element"},
        TXMLFault{"NoEndTag", "<size cols=\"2\" rows=\"2\" />\n", 3, "expected </datatable>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DataTableXML, MissingTableSaysWhichOne) {
  TDataTable t;
  EXPECT_FALSE(t.LoadFromXMLFile(FixturePath("twocolumns.xml"), "data2"));
  EXPECT_EQ(t.LastReadFailure().Reason, "no <datatable> element with the id \"data2\"");
  EXPECT_FALSE(t.LoadFromXMLFile(Path("none.xml"), ""));
  EXPECT_EQ(t.LastReadFailure().Reason, "the file does not exist");
  // The same table object has just failed twice, so this shows that a successful load clears the
  // stored failure.
  EXPECT_TRUE(t.LoadFromXMLFile(FixturePath("twocolumns.xml"), ""));
  EXPECT_FALSE(t.LastReadFailure().IsSet());
}
