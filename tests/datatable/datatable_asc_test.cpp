// ASC data files of the data table: the example byte for byte, round trips, headers, custom
// data, pasting, and damaged files that must leave the table as it was.
#include "datatable/datatable.h"

#include "filehelpers.h"
#include "tablehelpers.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a temporary folder of its own, which QTemporaryDir removes with the fixture. Path
// joins a name to that folder and creates nothing; WriteText returns the path it wrote to, so it
// can stand inside an import call.
class DataTableASC : public ::testing::Test {
 protected:
  QString Path(const char *name) const { return FDir.filePath(QString::fromLatin1(name)); }
  QString WriteText(const char *name, const QByteArray &text) {
    WriteBytes(Path(name), text);
    return Path(name);
  }
  QTemporaryDir FDir;
};

// The states an ASC file carries.
void KeepASCStates(TDataTable &t) {
  // Clears, in place, the state bits other than the three named here. It is applied to a copy of
  // the source table, which would otherwise differ from the file read back in states the file does
  // not carry.
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r)
      t.SetCellState(c, r, t.CellState(c, r) & (csNaN | csEmpty | csImputed));
}

}  // namespace

TEST_F(DataTableASC, WritesTheExampleByteForByte) {
  TDataTable t;
  FillTwoColumns(t);
  EXPECT_EQ(t.ExportAsASC(Path("out.asc"), 6), "");
  EXPECT_EQ(ReadBytes(Path("out.asc")), ReadBytes(FixturePath("twocolumns.asc")));
}

TEST_F(DataTableASC, ReadsTheExample) {
  TDataTable expected, t;
  FillTwoColumns(expected);
  TTableLog log;
  // The log is attached before the import, so the string holds the events of this import alone.
  // DataTableBadASC expects the same string from an import that fails.
  log.Watch(t);
  EXPECT_EQ(t.ImportASC(FixturePath("twocolumns.asc")), 0);
  EXPECT_EQ(log.Take(), "DCANSR");
  ExpectSameTable(expected, t);
  EXPECT_EQ(t.ElemNominal(2, 2), "dog");
}

TEST_F(DataTableASC, RoundTripsEveryStateAndAwkwardNames) {
  TDataTable src, fromFile, fromStream;
  FillAwkward(src);
  src.SetComment(src.Comment());
  ASSERT_EQ(src.ExportAsASC(Path("a.asc"), 6), "");
  ASSERT_EQ(fromFile.ImportASC(Path("a.asc")), 0);
  TDataTable expected;
  // The expectation starts as a copy of the source and is then brought to what the import must
  // give: the states are masked and the scale of column 4 is set by hand.
  expected.Assign(&src);
  KeepASCStates(expected);
  expected.SetMScaleType(4, stRatio);
  ExpectSameTable(expected, fromFile);
  EXPECT_EQ(fromFile.ColName(2), QString::fromUtf8("a \"b\" <c> & d"));
  const QByteArray text = ReadBytes(Path("a.asc"));
  // A quote inside a name is doubled without putting the name between quotes; it is the blank in
  // "two words" that calls for those.
  EXPECT_TRUE(text.contains("\tx\"\"y\t")) << text.toStdString();
  EXPECT_TRUE(text.contains("\t\"two words\"\t"));
  EXPECT_EQ(fromFile.NominalID(2, 2), "h<i>&");
  EXPECT_EQ(fromFile.NominalID(3, 0), QString::fromUtf8("Straße"));

  // The stream writer leaves imputed cells plain; its reader takes them as numbers.
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  EXPECT_EQ(src.ExportAsASC(buf, 6), "");
  // Writing leaves the buffer at its end, so it must be rewound before the reader gets it. The
  // position checked after the import shows that the reader used up the whole stream.
  buf.seek(0);
  ASSERT_EQ(fromStream.ImportASC(buf), 0);
  EXPECT_EQ(buf.pos(), buf.size());
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 5; ++r)
      EXPECT_EQ(fromStream.CellState(c, r), expected.CellState(c, r) & (csNaN | csEmpty));
}

TEST_F(DataTableASC, HeaderFlagsAndScales) {
  TDataTable t;
  t.Resize(2, 1);
  ASSERT_EQ(t.ExportAsASC(Path("i.asc"), 2), "");
  const QByteArray text = ReadBytes(Path("i.asc"));
  EXPECT_TRUE(text.contains("TRUE TRUE TRUE FALSE\t"));
  EXPECT_FALSE(text.contains("<VARTYPES>"));

  // One column that is stUnknown brings in the VARTYPES block, which lists that column alone. The
  // empty comment makes the writer put its own first line with the file name.
  t.SetMScaleType(2, stUnknown);
  t.SetComment("");
  ASSERT_EQ(t.ExportAsASC(Path("u.asc"), 2), "");
  const QByteArray typed = ReadBytes(Path("u.asc"));
  // the file's name without the folders the user keeps it in
  EXPECT_TRUE(typed.startsWith("Exported by QKT DataTable component: u.asc\r\n"));
  EXPECT_TRUE(typed.contains("<VARTYPES>\r\n2 Unknown \r\n</VARTYPES>\r\n"));
  TDataTable back;
  ASSERT_EQ(back.ImportASC(Path("u.asc")), 0);
  EXPECT_EQ(back.MScaleType(2), stInterval);
}

TEST_F(DataTableASC, WideImputedNumberAndExponentForm) {
  TDataTable t;
  t.SetElem(1, 1, 123456789012.5);
  // An imputed number stands in parentheses. With three decimals this one takes 16 characters and
  // must not be cut; it is exact in binary, hence the exact comparison after the import.
  t.SetCellState(1, 1, csImputed);
  ASSERT_EQ(t.ExportAsASC(Path("w.asc"), 3), "");
  EXPECT_TRUE(ReadBytes(Path("w.asc")).contains("\tR-1\t(123456789012.500)\r\n"));
  TDataTable back;
  ASSERT_EQ(back.ImportASC(Path("w.asc")), 0);
  EXPECT_EQ(back.Elem(1, 1), 123456789012.5);
  EXPECT_TRUE(back.IsImputed(1, 1));

  t.SetElem(1, 1, -2.5e-7);
  // With three fixed decimals, as above, -2.5e-7 would come out as zero. The negative precision
  // gives the exponent form, which keeps the digits 2.5.
  ASSERT_EQ(t.ExportAsASC(Path("e.asc"), -2), "");
  ASSERT_EQ(back.ImportASC(Path("e.asc")), 0);
  EXPECT_DOUBLE_EQ(back.Elem(1, 1), -2.5e-7);
}

TEST_F(DataTableASC, NamesOverTwoLinesAndThreeFlags) {
  // The header promises three columns but the line of names holds two, so the reader has to go on
  // to the next line for w. There are three flags where the writer puts down four, and the row
  // attribute 7.5 is rounded to 8.
  const QString path = WriteText("n.asc",
                                 "t\r\n3\r\n1\r\nTRUE TRUE TRUE\r\n\tx \"y z\"\r\n w\r\n"
                                 "7.5 r1 1 2 3\r\n");
  TDataTable t;
  ASSERT_EQ(t.ImportASC(path), 0);
  EXPECT_EQ(t.ColName(2), "y z");
  EXPECT_EQ(t.ColName(3), "w");
  EXPECT_EQ(t.RowAttrib(1), 8);
  EXPECT_EQ(t.Elem(3, 1), 3);
  EXPECT_EQ(t.MScaleType(1), stInterval);
}

TEST_F(DataTableASC, CustomDataBothWays) {
  TDataTable t;
  FillTwoColumns(t);
  // The first index is the column: cust[0] holds the keys and cust[1] their values, so alpha
  // belongs to the first value. The last value is empty and must still come back as an entry.
  const TStr2DArray cust = {{"alpha", "a<b>", "x"}, {QString::fromUtf8("1 & <2> é"), "v", ""}};
  ASSERT_EQ(t.ExportAsASC(Path("c.asc"), 6, cust), "");
  const QByteArray text = ReadBytes(Path("c.asc"));
  EXPECT_TRUE(text.contains("<alpha>1 &amp; &lt;2&gt; &#233;</alpha>\r\n"));
  TDataTable back;
  TStr2DArray got;
  ASSERT_EQ(back.ImportASC(Path("c.asc"), got), 0);
  EXPECT_EQ(got, cust);
  EXPECT_EQ(back.MScaleType(2), stNominal);
  EXPECT_EQ(back.NominalID(2, 1), "dog");

  // One column instead of two is reported as an error, yet the table itself has been written, as
  // the next import shows. That import must also empty got, which still holds the pairs read
  // before.
  EXPECT_EQ(t.ExportAsASC(Path("d.asc"), 6, TStr2DArray{{"k"}}),
            "CustData does not have two columns");
  ASSERT_EQ(back.ImportASC(Path("d.asc"), got), 0);
  EXPECT_TRUE(got.empty());
}

TEST_F(DataTableASC, CellCapCutsTheRowsWhileReading) {
  TDataTable t;
  t.Resize(3, 10);
  for (int r = 1; r <= 10; ++r) {
    t.SetRowName(r, QStringLiteral("r%1").arg(r));
    t.SetRowAttrib(r, r);
    for (int c = 1; c <= 3; ++c) t.SetElem(c, r, 10 * r + c);
  }
  t.SetMScaleType(3, stNominal);
  t.SetNominalID(3, 1, "dog");
  ASSERT_EQ(t.ExportAsASC(Path("cap.asc"), 6), "");
  // The cap counts cells and rows are kept whole: with 3 columns a cap of 29 leaves 29 / 3 = 9
  // rows, 12 leaves 4 and 2 leaves none, while the columns stay. A cap of 30 just holds the table
  // and cuts nothing; 0 means no cap.
  struct Case {
    int64_t cap;
    int rows;
    bool cut;
  };
  for (const Case c : {Case{0, 10, false}, Case{30, 10, false}, Case{29, 9, true},
                       Case{12, 4, true}, Case{2, 0, true}}) {
    TDataTable back;
    // Starts as the opposite of the expected answer, so an import that does not set the flag fails
    // the check.
    bool cut = !c.cut;
    ASSERT_EQ(back.ImportASC(Path("cap.asc"), c.cap, cut), 0) << c.cap;
    EXPECT_EQ(cut, c.cut) << c.cap;
    ASSERT_EQ(back.NrOfRows(), c.rows) << c.cap;
    ASSERT_EQ(back.NrOfColumns(), 3) << c.cap;
    if (c.rows > 0) {
      // The last kept row is the file's own, not one read past the cap.
      EXPECT_EQ(back.Elem(2, c.rows), 10 * c.rows + 2) << c.cap;
      EXPECT_EQ(back.RowName(c.rows), QStringLiteral("r%1").arg(c.rows)) << c.cap;
      EXPECT_EQ(back.RowAttrib(c.rows), c.rows) << c.cap;
    }
    EXPECT_EQ(back.NominalID(3, 1), "dog") << c.cap;  // the types after the rows still read
  }
  TDataTable keep;
  keep.Resize(2, 2);
  bool cut = true;
  // The single row would fit the cap of 3 cells, but the header promises 10 rows. The import must
  // fail all the same, clear the flag and keep the 2 by 2 table.
  WriteText("short.asc", "t\r\n3\r\n10\r\nFALSE FALSE FALSE\r\n1 2 3\r\n");
  EXPECT_NE(keep.ImportASC(Path("short.asc"), 3, cut), 0);
  EXPECT_FALSE(cut);
  EXPECT_EQ(keep.NrOfRows(), 2);
}

TEST_F(DataTableASC, FailedSaveSays) {
  TDataTable t;
  EXPECT_NE(t.ExportAsASC(Path("no/such/folder/x.asc"), 6), "");
  ASSERT_TRUE(QDir(FDir.path()).mkdir("folder"));
  EXPECT_NE(t.ExportAsASC(Path("folder"), 6), "");
  EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
}

struct TBadASC {
  const char *name;
  QByteArray text;
  int code;
};

class DataTableBadASC : public DataTableASC, public ::testing::WithParamInterface<TBadASC> {};

// Sends the same bytes through a file and through a buffer and compares the table with a copy
// taken beforehand. The events are fired although the import fails, so a listener cannot take them
// as a sign of success.
TEST_P(DataTableBadASC, GivesItsCodeAndKeepsTheTable) {
  TDataTable t, before;
  FillTwoColumns(t);
  before.Assign(&t);
  TTableLog log;
  log.Watch(t);
  EXPECT_EQ(t.ImportASC(WriteText("bad.asc", GetParam().text)), GetParam().code);
  EXPECT_EQ(log.Take(), "DCANSR");
  ExpectSameTable(before, t);
  QBuffer buf;
  buf.setData(GetParam().text);
  buf.open(QIODevice::ReadOnly);
  EXPECT_EQ(t.ImportASC(buf), GetParam().code);
  ExpectSameTable(before, t);
}

// Five valid lines: the comment, 2 columns, 2 rows, four flags and the names. What a case appends
// to them therefore fails in the rows or in the VARTYPES block.
const QByteArray Head = "t\r\n2\r\n2\r\nTRUE TRUE TRUE TRUE\r\n\ta b\r\n";

// In HugeTable the 3 columns are accepted by themselves, but 3 x 900000000 makes 2.7 billion
// cells, so the row count gets the blame with -2. In Truncated the last row ends after one of its
// two values, which counts as a bad cell (-6) and not as a bad attribute (-5).
INSTANTIATE_TEST_SUITE_P(
    Files, DataTableBadASC,
    ::testing::Values(
        TBadASC{"NoColumnCount", "t\r\nx\r\n2\r\nTRUE TRUE TRUE\r\n", -1},
        TBadASC{"ZeroColumns", "t\r\n0\r\n2\r\nTRUE TRUE TRUE\r\n", -1},
        TBadASC{"NoRowCount", "t\r\n2\r\n-3\r\nTRUE TRUE TRUE\r\n", -2},
        TBadASC{"BadFlag", "t\r\n2\r\n2\r\nTRUE YES TRUE\r\n", -3},
        TBadASC{"HugeColumnCount", "t\r\n2000000000\r\n1\r\nTRUE TRUE TRUE\r\n1 r 1\r\n", -1},
        TBadASC{"HugeTable", "t\r\n3\r\n900000000\r\nTRUE TRUE TRUE\r\n1 r 1\r\n", -2},
        TBadASC{"BadAttribute", Head + "1 r1 1 2\r\nx r2 3 4\r\n", -5},
        TBadASC{"BadCell", Head + "1 r1 1 2\r\n1 r2 3 four\r\n", -6},
        TBadASC{"Truncated", Head + "1 r1 1 2\r\n1 r2 3", -6},
        TBadASC{"OpenVarTypes", Head + "1 r1 1 2\r\n1 r2 3 4\r\n<VARTYPES>\r\n2 Nominal <0=a>", -9},
        TBadASC{"BadVarTypeColumn",
                Head + "1 r1 1 2\r\n1 r2 3 4\r\n<VARTYPES>\r\nx Nominal\r\n</VARTYPES>\r\n", -9},
        TBadASC{"BadOrdinal",
                Head + "1 r1 1 2\r\n1 r2 3 4\r\n<VARTYPES>\r\n2 Nominal <z=a>\r\n</VARTYPES>\r\n",
                -9}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DataTableASC, MissingFileAndClipboardCodes) {
  TDataTable t;
  EXPECT_EQ(t.ImportASC(Path("none.asc")), -8);
  EXPECT_EQ(t.ReadFromASC(Path("none.asc"), 1, 1, true), -8);
  // The cast picks the clipboard overload; a null clipboard is answered with a code, by import and
  // paste alike.
  EXPECT_EQ(t.ImportASC(static_cast<const QClipboard *>(nullptr)), -7);
  EXPECT_EQ(t.ReadFromASC(static_cast<const QClipboard *>(nullptr), 1, 1, false), -7);
}

TEST_F(DataTableASC, PasteIntoTheTable) {
  TDataTable t;
  t.Resize(3, 3);
  t.SetCellState(3, 2, csMarkA);
  const QString path = WriteText("p.asc",
                                 "t\r\n2\r\n2\r\nTRUE TRUE TRUE TRUE\r\n\tu v\r\n"
                                 "4 r1 1 2\r\n5 r2 3 4\r\n<VARTYPES>\r\n1 Ordinal <0=lo>\r\n"
                                 "</VARTYPES>\r\n");
  // With the corner at column 3, row 2, the file's first column fills the table's last one and its
  // second falls outside and is dropped. The final false leaves names and row attributes alone,
  // and the mark on the cell stays.
  EXPECT_EQ(t.ReadFromASC(path, 3, 2, false), 0);
  EXPECT_EQ(t.Elem(3, 2), 1);
  EXPECT_EQ(t.Elem(3, 3), 3);
  EXPECT_EQ(t.CellState(3, 2), csMarkA);
  EXPECT_EQ(t.ColName(3), "C-3");
  EXPECT_EQ(t.RowAttrib(2), 0);

  // Row 0 as the corner puts the file's first row above the table, where it is skipped, so r2 with
  // 3 and 4 lands in row 1. The final true brings names, row attributes and scales along, the
  // scale of file column 1 going to table column 2.
  EXPECT_EQ(t.ReadFromASC(path, 2, 0, true), 0);
  EXPECT_EQ(t.Elem(2, 1), 3);
  EXPECT_EQ(t.Elem(3, 1), 4);
  EXPECT_EQ(t.ColName(2), "u");
  EXPECT_EQ(t.ColName(3), "v");
  EXPECT_EQ(t.RowName(1), "r2");
  EXPECT_EQ(t.RowAttrib(1), 5);
  EXPECT_EQ(t.MScaleType(2), stOrdinal);
  EXPECT_EQ(t.NominalID(2, 0), "lo");
  EXPECT_EQ(t.MScaleType(3), stInterval);

  // Markers are refused and nothing is pasted.
  TDataTable before;
  before.Assign(&t);
  EXPECT_EQ(t.ReadFromASC(FixturePath("twocolumns.asc"), 1, 1, true), -6);
  ExpectSameTable(before, t);

  // Bare line feeds and a decimal comma are accepted too. The header says one column, so the
  // second name on the line is ignored.
  QBuffer buf;
  buf.setData("t\n1\n1\nTRUE TRUE TRUE\n\tname rest\n1 r 2,5\n");
  buf.open(QIODevice::ReadOnly);
  EXPECT_EQ(t.ReadFromASC(buf, 1, 1, true), 0);
  EXPECT_EQ(t.Elem(1, 1), 2.5);
  EXPECT_EQ(t.ColName(1), "name");
}

namespace {

class DataTableASCFault : public DataTableASC, public ::testing::WithParamInterface<TFaultCase> {};

const QByteArray Head3 = "t\r\n3\r\n2\r\nTRUE TRUE TRUE TRUE\r\n\ta b c\r\n";
const QByteArray Row6 = "1 r1 1 2 3\r\n";

}  // namespace

// Checks the code together with the recorded place, where field 0 stands for the line as a whole.
// The good import at the end must wipe the record, or an old failure would be shown for it.
TEST_P(DataTableASCFault, NamesTheLineTheFieldAndTheReason) {
  const TFaultCase &c = GetParam();
  TDataTable t;
  EXPECT_EQ(t.ImportASC(WriteText("bad.asc", c.text)), c.code);
  EXPECT_TRUE(FailsAt(t.LastReadFailure(), c.line, c.field, c.reason));
  EXPECT_EQ(t.ImportASC(FixturePath("twocolumns.asc")), ascOK);
  EXPECT_FALSE(t.LastReadFailure().IsSet());
}

// Fields count from 1 with the attribute and the row name included, and a quoted name is one
// field, so 1,5 behind "r 2" is field 5. The codes for rows of a wrong length fit values being
// taken across line ends: ShortRow uses up the next line's 1 as its third value and finds r2 where
// an attribute belongs, while LongRow takes its extra 9 as the next attribute.
INSTANTIATE_TEST_SUITE_P(
    Files, DataTableASCFault,
    ::testing::Values(
        TFaultCase{"BadColumnCount", "t\r\nx\r\n2\r\nTRUE TRUE TRUE\r\n", ascBadColumnCount, 2, 1,
                   "the column count is \"x\""},
        TFaultCase{"ZeroRows", "t\r\n2\r\n0\r\nTRUE TRUE TRUE\r\n", ascBadRowCount, 3, 1,
                   "the row count is \"0\""},
        TFaultCase{"BadFlag", "t\r\n2\r\n2\r\nTRUE yes TRUE\r\n", ascBadFlag, 4, 2,
                   "flag 2 is \"yes\", expected TRUE or FALSE"},
        TFaultCase{"HugeTable", "t\r\n3\r\n900000000\r\nTRUE TRUE TRUE\r\n1 r 1\r\n",
                   ascBadRowCount, 3, 1, "more cells than the data can hold"},
        TFaultCase{"BadCell", Head3 + Row6 + "1 r2 4 x 6\r\n", ascBadCell, 7, 4,
                   "a cell is \"x\", expected a number"},
        TFaultCase{"BadCellBehindQuotedName", Head3 + Row6 + "1 \"r 2\" 4 5 1,5\r\n", ascBadCell, 7,
                   5, "a cell is \"1,5\""},
        TFaultCase{"BadAttribute", Head3 + Row6 + "z r2 4 5 6\r\n", ascBadRowAttribute, 7, 1,
                   "the row attribute is \"z\", expected a number"},
        TFaultCase{"ShortRow", Head3 + "1 r1 1 2\r\n1 r2 4 5 6\r\n", ascBadRowAttribute, 6, 0,
                   "a row has 2 values, the header says 3"},
        TFaultCase{"LongRow", Head3 + "1 r1 1 2 3 9\r\n1 r2 4 5 6\r\n", ascBadCell, 6, 0,
                   "a row has 4 values, the header says 3"},
        TFaultCase{"ShortLastRow", Head3 + Row6 + "1 r2 4 5", ascBadCell, 7, 0,
                   "a row has 2 values, the header says 3"},
        TFaultCase{"RowsMissing", "t\r\n3\r\n3\r\nTRUE TRUE TRUE\r\n\ta b c\r\n" + Row6 + Row6,
                   ascBadRowAttribute, 7, 0, "the data end inside row 3 of 3"},
        TFaultCase{"DamagedVarTypes",
                   Head3 + Row6 + Row6 + "<VARTYPES>\r\nx Nominal\r\n</VARTYPES>\r\n",
                   ascBadVarTypes, 9, 0, "the <VARTYPES> line \"x Nominal\" is damaged"},
        TFaultCase{"OpenVarTypes", Head3 + Row6 + Row6 + "<VARTYPES>\r\n2 Nominal <0=a>\r\n",
                   ascBadVarTypes, 9, 0, "does not end with </VARTYPES>"},
        TFaultCase{"MissingVarTypes", Head3 + Row6 + Row6, ascBadVarTypes, 7, 0,
                   "no <VARTYPES> block follows"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DataTableASC, MissingSourcesAndPastedFilesSayWhy) {
  TDataTable t;
  t.Resize(3, 3);
  EXPECT_EQ(t.ImportASC(Path("none.asc")), ascNoFile);
  EXPECT_EQ(t.LastReadFailure().Reason, "the file does not exist");
  EXPECT_EQ(t.ImportASC(static_cast<const QClipboard *>(nullptr)), ascNoClipboardText);
  EXPECT_EQ(t.LastReadFailure().Reason, "the clipboard holds no text");
  // Pasting refuses the markers: the place is that of the marker.
  EXPECT_EQ(t.ReadFromASC(WriteText("p.asc", Head3 + "1 r1 1 NAN 3\r\n" + Row6), 1, 1, false),
            ascBadCell);
  // NAN is field 4, behind the attribute, the row name and the value 1.
  EXPECT_EQ(ReadFailureText("p.asc", t.LastReadFailure()),
            "p.asc, line 6, field 4: a cell is \"NAN\", expected a number");
}

// Line breaks and tabs in names and identifiers stand in the file as references, so that no row
// line or <VARTYPES> line breaks; names without them, an "&" among them, are written as before.
TEST_F(DataTableASC, ControlCharactersAsReferences) {
  TDataTable t, back;
  t.Resize(2, 2);
  t.SetColName(1, "two\nlines");
  t.SetColName(2, "R&D");
  t.SetRowName(1, "a\tb c");
  // Plain text that looks like a reference to a tab. Its ampersand must itself be written as a
  // reference (character 38), or the import would turn the start of the name into a tab.
  t.SetRowName(2, "&#9; as text");
  t.SetMScaleType(2, stNominal);
  t.SetNominalID(2, 0, "x\r\ny");
  ASSERT_EQ(t.ExportAsASC(Path("c.asc"), 6), "");
  const QByteArray text = ReadBytes(Path("c.asc"));
  EXPECT_TRUE(text.contains("\ttwo&#10;lines\tR&D\r\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("\t\"a&#9;b c\"\t"));
  EXPECT_TRUE(text.contains("\t\"&#38;#9; as text\"\t"));
  EXPECT_TRUE(text.contains("2 Nominal <0=x&#13;&#10;y>\r\n"));
  ASSERT_EQ(back.ImportASC(Path("c.asc")), 0);
  EXPECT_EQ(back.ColName(1), "two\nlines");
  EXPECT_EQ(back.ColName(2), "R&D");
  EXPECT_EQ(back.RowName(1), "a\tb c");
  EXPECT_EQ(back.RowName(2), "&#9; as text");
  EXPECT_EQ(back.NominalID(2, 0), "x\r\ny");
}
