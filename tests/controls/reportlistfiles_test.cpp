// The report list's files: XML (golden file, escaping, ids, bad sources), CSV both ways, text
// lines into a column and the HTML table.
#include "controls/reportlistdata.h"

#include "foundation/codepage1252.h"
#include "tests/common/testpaths.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An unopened file and an empty one both come back as an empty array, so a test that needs the
// difference has to check the writer's result or QFile::exists itself.
QByteArray ReadAll(const QString &name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The function must stay void because ASSERT_TRUE returns from it; a failure ends this helper, not
// the test that called it. Opening with WriteOnly cuts an existing file to nothing first, and the
// closing at the end of scope flushes the bytes before the caller reads them.
void WriteAll(const QString &name, const QByteArray &bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// GoogleTest builds a new fixture for each test, so every test starts with a fresh store and an
// empty directory that is deleted together with its files.
struct RLFilesFixture : ::testing::Test {
  QTemporaryDir dir;
  TRLData d;
  QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

  // Two columns (a check-box column and a plain one) with a key column, marks, escapes and an
  // umlaut.
  void MakeSample() {
    d.SetNrOfColumns(2);
    d.SetNrOfRows(3);
    d.SetComment("R&D <notes>");
    d.SetCommonHeader("Results");
    d.SetColName(1, "Use");
    d.SetColName(2, "Name");
    d.SetColumnFormat(2, "[s][400]");
    d.SetCheckedCol(1, true);
    // SetElem takes the column before the row. Column 0 is the key column and lies outside the two
    // columns counted above.
    d.SetElem(0, 1, "17");
    d.SetElem(1, 1, "yes");
    d.SetElemChecked(1, 1, true);
    // Row 2 has no text in column 1, so this mark can survive a save only if marks are kept for
    // empty cells too.
    d.SetElemChecked(1, 2, true);
    d.SetElem(2, 1, "a < b & c");
    d.SetElem(2, 2, QString::fromUtf8("M\u00fcller"));
    // Row 3 stays without text and without mark in column 1; it is the counter-example to the
    // marked empty cell of row 2.
    d.SetElem(1, 3, "");
  }
};

TEST_F(RLFilesFixture, FileWriterMatchesGoldenFile) {
  MakeSample();
  d.SetDataID("Sales");
  ASSERT_TRUE(d.SaveAsXMLFile(Path("out.xml"), QString()));
  // The comparison is byte for byte: a change of line ends, element order or encoding in the
  // writer needs a new golden file.
  EXPECT_EQ(ReadAll(Path("out.xml")), ReadAll((VareloTestData() + QStringLiteral("/reportlist_golden.xml"))));
}

TEST_F(RLFilesFixture, XMLRoundTripThroughFileAndStream) {
  MakeSample();
  ASSERT_TRUE(d.SaveAsXMLFile(Path("rt.xml"), "t1"));
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  ASSERT_TRUE(d.WriteToXMLStream(buf, true, "t1"));
  EXPECT_TRUE(buf.data().contains("a &lt; b &amp; c")) << "the stream writer escapes too";
  // The stream holds Windows-1252 bytes, in which the umlaut is one byte; UTF-8 would write two
  // and the search would fail.
  EXPECT_TRUE(buf.data().contains(EncodeWin1252(QString::fromUtf8("M\u00fcller"))));
  // Source 0 is the file, 1 the stream and 2 the decoded text of the file. Each pass reads into a
  // new store, so nothing of an earlier pass can satisfy the checks.
  for (int source = 0; source < 3; ++source) {
    TRLData back;
    bool ok = false;
    // The id is asked for in upper case although it was saved as "t1", so this pass also proves
    // that ids match regardless of case.
    if (source == 0) ok = back.LoadFromXMLFile(Path("rt.xml"), "T1");
    if (source == 1) {
      // Writing left the buffer's position at its end; without going back to the start the reader
      // would find no data.
      buf.seek(0);
      ok = back.ReadFromXMLStream(buf, "t1");
    }
    if (source == 2) ok = back.ReadFromXMLString(DecodeWin1252(ReadAll(Path("rt.xml"))), "");
    SCOPED_TRACE(source);
    ASSERT_TRUE(ok) << back.LastXMLError().toStdString();
    EXPECT_EQ(back.DataID(), "t1");
    EXPECT_EQ(back.NrOfColumns(), 2);
    EXPECT_EQ(back.NrOfRows(), 3);
    EXPECT_EQ(back.Comment(), "R&D <notes>");
    EXPECT_EQ(back.Elem(0, 1), "17");
    EXPECT_EQ(back.Elem(2, 1), "a < b & c");
    EXPECT_EQ(back.Elem(2, 2), QString::fromUtf8("M\u00fcller"));
    EXPECT_EQ(back.ColumnFormat(2), "[s][400]");
    EXPECT_EQ(back.ColumnCheckMode(1), cmBox);
    EXPECT_TRUE(back.ElemChecked(1, 1));
    EXPECT_EQ(back.Elem(1, 1), "yes");
    EXPECT_TRUE(back.ElemChecked(1, 2)) << "a marked empty cell";
    EXPECT_FALSE(back.ElemChecked(1, 3));
  }
}

TEST_F(RLFilesFixture, ReadingPicksTableById) {
  // Two tables stand among foreign text. The second one mixes upper-case and lower-case tags and
  // breaks the line between two attributes, and the reader has to accept both.
  const QString xml =
      "header text\n"
      "<replist sig=\"QKTCSuite\" vers=\"1070\" id=\"sales\">\n<numcols>1</numcols>\n"
      "<numrows>1</numrows>\n<cell ix=\"1\" iy=\"1\">first</cell>\n</replist>\n"
      "<!-- between -->\n"
      "<REPLIST sig=\"QKTCSuite\" vers=\"1070\" id=\"Costs\">\n<NUMCOLS>2</NUMCOLS><numrows>2"
      "</numrows>\n<cell ix=\"2\"\n iy=\"2\">second</cell></replist>\n";
  ASSERT_TRUE(d.ReadFromXMLString(xml, "costs"));
  // The source spells the id "Costs", but the store reports it in lower case.
  EXPECT_EQ(d.DataID(), "costs");
  EXPECT_EQ(d.Elem(2, 2), "second");
  ASSERT_TRUE(d.ReadFromXMLString(xml, ""));
  EXPECT_EQ(d.Elem(1, 1), "first");
  // The changed cell tells an untouched store from one that was read again: a new read of the
  // first table would bring back "first".
  d.SetElem(1, 1, "kept");
  EXPECT_FALSE(d.ReadFromXMLString(xml, "other"));
  EXPECT_EQ(d.Elem(1, 1), "kept") << "no matching table leaves the store alone";
}

TEST_F(RLFilesFixture, BadSourcesReadAsFailures) {
  // The head opens the table and each case adds the rest. "ends early" leaves out the closing tag
  // on purpose.
  const QString head = "<replist sig=\"QKTCSuite\" id=\"\">\n";
  struct Case {
    const char *name;
    QString body;
  } cases[] = {
      {"unknown element", "<numcols>1</numcols><other>x</other></replist>"},
      {"ends early", "<numcols>1</numcols><cell ix=\"1\" iy=\"1\">x</cell>"},
      {"huge rows", "<numcols>1000</numcols><numrows>2000000000</numrows></replist>"},
      {"huge columns", "<numrows>100000</numrows><numcols>100000</numcols></replist>"},
      {"overflow", "<numrows>99999999999</numrows></replist>"},
  };
  for (const Case &c : cases) {
    TRLData t;
    EXPECT_FALSE(t.ReadFromXMLString(head + c.body, "")) << c.name;
    // Even after a refusal the size left in the store must stay within 67,108,864 cells. The
    // product is formed in 64 bits because the sizes asked for go far beyond 32 bits: 100000 x
    // 100000 is already 10,000,000,000.
    EXPECT_LE(int64_t(t.NrOfRows()) * t.NrOfColumns(), int64_t(1) << 26) << c.name;
  }
  // One store now fails from text, stream and file in turn, so a failed read must leave it fit for
  // the next attempt.
  TRLData t;
  EXPECT_FALSE(t.ReadFromXMLString(head + "<numcols>1</numcols><other>x</other></replist>", ""));
  EXPECT_TRUE(t.LastXMLError().startsWith("invalid XML tag: "));
  QBuffer buf;
  buf.setData((head + "<other/></replist>").toLatin1());
  buf.open(QIODevice::ReadOnly);
  EXPECT_FALSE(t.ReadFromXMLStream(buf, ""));
  EXPECT_FALSE(t.LoadFromXMLFile(Path("missing.xml"), ""));
}

TEST_F(RLFilesFixture, MaskedColumnIsNotExportedInTheClear) {
  MakeSample();
  // The text is stored before the column is masked, so masking has to cover cells that were
  // already filled.
  d.SetElem(2, 3, "pw123");
  d.SetColumnMasked(2, true);
  ASSERT_TRUE(d.SaveAsXMLFile(Path("m.xml"), ""));
  ASSERT_EQ(d.ExportCSV(Path("m.csv"), csvSemicolon, true, false, 0, 0, 0, 0), 0);
  ASSERT_TRUE(d.ExportHTMLTable(Path("m.html"), 1, 1, 2, 3, {}, 1, 0, 0, true, "", "", ""));
  for (const char *f : {"m.xml", "m.csv", "m.html"}) {
    const QByteArray bytes = ReadAll(Path(f));
    // Two checks are needed: a missing or empty export would also lack the plain text, and the
    // asterisks prove that the column was really written.
    EXPECT_FALSE(bytes.contains("pw123")) << f;
    EXPECT_TRUE(bytes.contains("******")) << f;
  }
}

TEST_F(RLFilesFixture, CSVExportQuotingAndRanges) {
  d.SetNrOfColumns(2);
  d.SetNrOfRows(2);
  d.SetColName(1, "x,y");
  d.SetElem(1, 1, "a,b");
  d.SetElem(2, 1, "\"x");
  d.SetElem(1, 2, "plain");
  d.SetCommonHeader("All");
  std::vector<int> modes;
  // The handler can change the text it is given, and it notes the mode of each call. It appends
  // its sign in mode 2 alone, which shows in the output where that call takes place.
  d.OnExportText = [&](QObject *, int mode, int, QString &text) {
    modes.push_back(mode);
    if (mode == 2) text += "!";
  };
  ASSERT_EQ(d.ExportCSV(Path("a.csv"), csvComma, true, true, 0, 0, 0, 0), 0);
  // The name x,y is quoted for its comma and the nameless column 2 appears as C-2. The cell "x has
  // its quote doubled and is then enclosed, giving """x". The exclamation mark follows the closing
  // quote and ends the line, so mode 2 hands over a finished row after quoting.
  EXPECT_EQ(ReadAll(Path("a.csv")), "All\r\n\"x,y\",C-2\r\n\"a,b\",\"\"\"x\"!\r\nplain,!\r\n");
  // Four lines were written with three calls, two of them in mode 2, one for each data row.
  EXPECT_EQ(modes, std::vector<int>({1, 2, 2}));
  // Row 3 lies beyond the two rows, hence -2. The next call has the same range and an unknown
  // delimiter and returns -3, so the delimiter is judged first. Neither call may leave a file
  // behind.
  EXPECT_EQ(d.ExportCSV(Path("b.csv"), csvComma, false, false, 1, 1, 2, 3), -2);
  EXPECT_EQ(d.ExportCSV(Path("b.csv"), csvUnknown, false, false, 1, 1, 2, 3), -3);
  EXPECT_FALSE(QFile::exists(Path("b.csv")));
  // The handler would add its sign to the rows of the next file, and it refers to the local
  // vector, while the store lives on after this function.
  d.OnExportText = nullptr;
  ASSERT_EQ(d.ExportCSV(Path("c.csv"), csvComma, false, false, 0, 0, 0, 0), 0);
  TRLData back;
  ASSERT_EQ(back.ImportCSV(Path("c.csv"), csvComma, false), 0);
  EXPECT_EQ(back.Elem(1, 1), "a,b");
  EXPECT_EQ(back.Elem(2, 1), "\"x") << "a quote reads back as written";
}

// The name becomes part of the test's name, for which GoogleTest accepts only letters, digits and
// underscores.
struct DetectCase {
  const char *name;
  const char *content;
  int columns;
};

class RLCSVDetect : public ::testing::TestWithParam<DetectCase> {};

TEST_P(RLCSVDetect, SplitsAtMostFrequentDelimiter) {
  QTemporaryDir dir;
  const QString name = dir.filePath("d.csv");
  WriteAll(name, GetParam().content);
  TRLData d;
  // With csvUnknown the import has to find the delimiter from the content itself.
  ASSERT_EQ(d.ImportCSV(name, csvUnknown, false), 0);
  EXPECT_EQ(d.NrOfColumns(), GetParam().columns);
}

// In the first case four semicolons outweigh one comma, so "c,d" stays one field and three columns
// result. In "a b c;d" two blanks outweigh one semicolon. Text without a delimiter becomes a
// single column.
INSTANTIATE_TEST_SUITE_P(
    Files, RLCSVDetect,
    ::testing::Values(DetectCase{"semicolons", "a;b;c,d\r\ne;f;g\r\n", 3},
                      DetectCase{"tie_goes_to_semicolon", "a;b,c\r\n", 2},
                      DetectCase{"blanks", "a b c;d\n", 3},
                      DetectCase{"tabs", "a\tb\tc\n", 3},
                      DetectCase{"none", "abc\ndef\n", 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RLFilesFixture, CSVImportHeadersQuotesAndMarks) {
  // The first line gives the headers and the other two become rows. Four quotes inside a quoted
  // field stand for two, a semicolon within quotes does not split, and the third field of the last
  // line widens the list to three columns.
  WriteAll(Path("h.csv"), "n1;n2\r\n\"a\"\"\"\"b\";2\r\n\"x;y\";z;extra\r\n");
  ASSERT_EQ(d.ImportCSV(Path("h.csv"), csvSemicolon, true), 0);
  EXPECT_EQ(d.NrOfRows(), 2);
  EXPECT_EQ(d.NrOfColumns(), 3);
  EXPECT_EQ(d.Header(1), "n1");
  // The header line names two columns, so the third one shows its default name.
  EXPECT_EQ(d.Header(3), "C-3");
  EXPECT_EQ(d.Elem(1, 1), "a\"\"b");
  EXPECT_EQ(d.Elem(1, 2), "x;y");
  EXPECT_EQ(d.Elem(3, 2), "extra");
  EXPECT_EQ(d.ImportCSV(Path("none.csv"), csvSemicolon, true), -1);
  // The failed import leaves the rows of the previous one in place.
  EXPECT_EQ(d.NrOfRows(), 2);
}

TEST_F(RLFilesFixture, CSVImportReadsByteOrderMarks) {
  const QString text = QString::fromUtf8("\u00e4;b\n");
  // The length is given explicitly for the two bytes of the little-endian UTF-16 mark.
  QByteArray utf16 = QByteArray("\xFF\xFE", 2);
  // The low byte goes first, as the mark announces: the umlaut U+00E4 is written as E4 00 and the
  // semicolon as 3B 00.
  for (QChar c : text) utf16 += QByteArray(1, char(c.unicode() & 0xFF)) + QByteArray(1, char(c.unicode() >> 8));
  WriteAll(Path("u16.csv"), utf16);
  WriteAll(Path("u8.csv"), "\xEF\xBB\xBF" + text.toUtf8());
  for (const char *f : {"u16.csv", "u8.csv"}) {
    ASSERT_EQ(d.ImportCSV(Path(f), csvSemicolon, false), 0) << f;
    EXPECT_EQ(d.Elem(1, 1), QString::fromUtf8("\u00e4")) << f;
    EXPECT_EQ(d.Elem(2, 1), "b") << f;
  }
}

TEST_F(RLFilesFixture, CSVImportRefusesMoreCellsThanTheFileHolds) {
  // The first line makes 300001 fields and the short ones bring the rows to 100001. That would be
  // about 30 billion cells from a file of 500001 bytes.
  QByteArray bytes(300000, ',');
  bytes += "\n";
  for (int i = 0; i < 100000; ++i) bytes += "x\n";
  WriteAll(Path("big.csv"), bytes);
  d.SetNrOfRows(3);
  EXPECT_EQ(d.ImportCSV(Path("big.csv"), csvComma, false), -4);
  // The refusal comes before the store is resized, so the old row count survives.
  EXPECT_EQ(d.NrOfRows(), 3);
}

TEST_F(RLFilesFixture, LoadLinesIntoColumn) {
  d.SetNrOfColumns(2);
  d.SetNrOfRows(5);
  WriteAll(Path("l.txt"), "one\r\ntwo\r\nthree\r\n");
  // Column 0 is not a target: nothing is loaded and the result is 0, which differs from the -1 of
  // a file that cannot be opened.
  EXPECT_EQ(d.LoadLinesFromFile(0, 1, Path("l.txt")), 0);
  EXPECT_EQ(d.NrOfRows(), 5);
  // Three lines from row 10 on fill rows 10 to 12, so the list grows from 5 to 12 rows. The result
  // is the number of lines loaded.
  EXPECT_EQ(d.LoadLinesFromFile(2, 10, Path("l.txt")), 3);
  EXPECT_EQ(d.NrOfRows(), 12);
  EXPECT_EQ(d.Elem(2, 10), "one");
  EXPECT_EQ(d.Elem(2, 12), "three");
  EXPECT_EQ(d.LoadLinesFromFile(2, 1, Path("l.txt")), 3);
  EXPECT_EQ(d.NrOfRows(), 12) << "lines that fit keep the row count";
  EXPECT_EQ(d.LoadLinesFromFile(1, 1, Path("nofile.txt")), -1);
}

TEST_F(RLFilesFixture, HTMLTableIsAppended) {
  WriteAll(Path("t.html"), "<html>\r\n");
  d.SetNrOfColumns(2);
  d.SetNrOfRows(2);
  d.SetColName(1, "A<1>");
  d.SetElem(1, 1, "x&y");
  d.SetElem(2, 2, "z");
  // The handler gets the cell's text after escaping, since the tags it adds here reach the file as
  // markup and not as escaped text.
  d.OnBeforeHTMLExport = [](QObject *, QString &text, int col, int row) {
    if (col == 2 && row == 2) text = "<b>" + text + "</b>";
  };
  ASSERT_TRUE(d.ExportHTMLTable(Path("t.html"), 1, 1, 2, 2, {}, 1, 2, 3, true, "h", "", "tc"));
  // The old first line shows that the export appends. Names and cells are escaped, empty cells
  // become a non-breaking space, and the cells without a class name get no class attribute.
  EXPECT_EQ(ReadAll(Path("t.html")),
            "<html>\r\n"
            "<TABLE class=\"tc\" border=1 cellspacing=2 cellpadding=3>\r\n"
            "<tr><td class=\"h\">A&lt;1&gt;</td><td class=\"h\">C-2</td></tr>\r\n"
            "<tr><td>x&amp;y</td><td>&nbsp;</td></tr>\r\n"
            "<tr><td>&nbsp;</td><td><b>z</b></td></tr>\r\n"
            "</TABLE>\r\n");
  // The list names the columns to export: column 1 holds "x&y", yet the one cell written is the
  // empty one of column 2. An empty list, as above, exports the whole range.
  ASSERT_TRUE(d.ExportHTMLTable(Path("s.html"), 1, 1, 2, 1, {2}, 0, 0, 0, false, "", "", ""));
  EXPECT_EQ(ReadAll(Path("s.html")),
            "<TABLE border=0 cellspacing=0 cellpadding=0>\r\n<tr><td>&nbsp;</td></tr>\r\n"
            "</TABLE>\r\n");
}

}  // namespace

TEST_F(RLFilesFixture, XMLFailuresNameTheLineInEverySource) {
  const QString text =
      "<?xml version=\"1.0\"?>\n<replist sig=\"QKTCSuite\" id=\"\">\n"
      "<numcols>1</numcols>\n\n<other>x</other>\n</replist>\n";
  WriteAll(Path("bad.xml"), text.toLatin1());
  QBuffer buf;
  buf.setData(text.toLatin1());
  buf.open(QIODevice::ReadOnly);
  TRLData fromText, fromStream, fromFile;
  EXPECT_FALSE(fromText.ReadFromXMLString(text, ""));
  EXPECT_FALSE(fromStream.ReadFromXMLStream(buf, ""));
  EXPECT_FALSE(fromFile.LoadFromXMLFile(Path("bad.xml"), ""));
  for (const TRLData *t : {&fromText, &fromStream, &fromFile}) {
    EXPECT_EQ(t->LastReadFailure().Line, 5);
    EXPECT_EQ(t->LastReadFailure().Reason,
              "expected </replist>, found an unknown element or the end of the data");
  }
  EXPECT_FALSE(fromText.ReadFromXMLString(text, "other"));
  EXPECT_EQ(fromText.LastReadFailure().Reason, "no <replist> element with the id \"other\"");
  EXPECT_FALSE(
      fromText.ReadFromXMLString("<replist sig=\"QKTCSuite\" id=\"\">\n<numcols>1000</numcols>\n"
                                 "<numrows>2000000000</numrows>\n</replist>",
                                 ""));
  EXPECT_EQ(fromText.LastReadFailure().Line, 3);
  EXPECT_TRUE(fromText.ReadFromXMLString("<replist sig=\"QKTCSuite\" id=\"\">\n</replist>\n", ""));
  // A successful read clears the failure that the earlier reads left in the same store.
  EXPECT_FALSE(fromText.LastReadFailure().IsSet());
}

TEST_F(RLFilesFixture, CSVImportSaysWhyItRefused) {
  // The named results are the same values that the tests above state as numbers: -1 for a file
  // that is not opened and -4 for too many cells.
  EXPECT_EQ(d.ImportCSV(Path("none.csv"), csvSemicolon, true), rliNotOpened);
  EXPECT_EQ(d.LastReadFailure().Reason, "the file cannot be opened");
  QByteArray bytes(300000, ',');
  bytes += "\n";
  for (int i = 0; i < 100000; ++i) bytes += "x\n";
  WriteAll(Path("big.csv"), bytes);
  EXPECT_EQ(d.ImportCSV(Path("big.csv"), csvComma, false), rliTooLarge);
  // The message counts fields, not delimiters: 300000 commas separate 300001 fields, and the comma
  // line itself is one of the 100001 rows.
  EXPECT_EQ(d.LastReadFailure().Reason,
            "100001 rows of 300001 fields are more cells than a file of its length can hold");
  EXPECT_EQ(d.LoadLinesFromFile(1, 1, Path("none.txt")), rllNotOpened);
}
