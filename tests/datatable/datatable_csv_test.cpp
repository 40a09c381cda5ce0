// CSV exchange of the data table: export layout and quoting, the text hook, the decimal
// separator, and an import that replaces the whole table from any of the recognised encodings.
#include "datatable/datatable.h"

#include "datatable/csvexport.h"
#include "datatable/csvimport.h"
#include "datatable/textchunks.h"
#include "filehelpers.h"
#include "foundation/decimalseparator.h"
#include "tablehelpers.h"
#include "tablewriters.h"
#include "tests/common/readfailurecheck.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace {

class DataTableCSV : public ::testing::Test {
 protected:
  // The decimal separator is shared by the whole program, so a test that chooses the comma would
  // change how later tests read and write numbers. TearDown also runs after a failed assertion and
  // puts the point back.
  void TearDown() override { SetDecimalSeparator(u'.'); }
  QString Path(const char *name) const { return FDir.filePath(QString::fromLatin1(name)); }
  QString WriteText(const char *name, const QByteArray &text) {
    WriteBytes(Path(name), text);
    return Path(name);
  }
  QTemporaryDir FDir;
};

}  // namespace

TEST_F(DataTableCSV, ExportLayoutAndQuoting) {
  TDataTable t;
  t.Resize(3, 2);
  t.SetComment("my data");
  t.SetColName(1, "a,b");
  t.SetColName(2, "say \"hi\"");
  t.SetColName(3, "plain");
  t.SetRowName(1, "r 1");
  t.SetRowAttrib(2, 7);
  t.SetElem(1, 1, 1.5);
  t.SetCellState(1, 2, csNaN);
  // The column gets a single identifier. The untouched cell in row 1 shows it, while the 7 set in
  // row 2 has no identifier and is exported as Nominal-7.
  t.AddNominalID(2, "x\"y");
  t.SetElem(2, 2, 7);
  t.SetCellState(3, 1, csEmpty);
  t.SetElem(3, 2, -2);
  // csvUnknown means the comma when writing. Numbers are padded to 10 characters at precision 4. A
  // field is quoted when it holds the delimiter or a quote, but not for a blank, as "r 1" shows.
  // The csNaN cell gives NAN and the csEmpty cell an empty field.
  ASSERT_EQ(t.ExportAsCSV(Path("a.csv"), 4, csvUnknown, true, true, true, true), "");
  EXPECT_EQ(ReadBytes(Path("a.csv")),
            "my data\r\n"
            ",Attribute,\"a,b\",\"say \"\"hi\"\"\",plain\r\n"
            "r 1,0,     1.500,\"x\"\"y\",\r\n"
            "R-2,7,NAN,Nominal-7,    -2.000\r\n");

  std::vector<std::pair<int, int>> calls;
  // The hook gets each line by reference before it is written and may replace it, so the file
  // holds the hook's texts. Mode 1 with index 0 is the heading line, mode 2 a row with its number.
  t.OnExportText = [&](QObject *, int mode, int index, QString &text) {
    calls.emplace_back(mode, index);
    text = QStringLiteral("L%1").arg(index);
  };
  ASSERT_EQ(t.ExportAsCSV(Path("b.csv"), 4, csvSemicolon, true, false), "");
  EXPECT_EQ(ReadBytes(Path("b.csv")), "L0\r\nL1\r\nL2\r\n");
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {2, 2}}));
  EXPECT_NE(t.ExportAsCSV(Path("none/x.csv"), 4, csvComma, true, false), "");
}

TEST_F(DataTableCSV, CommaDecimalSeparator) {
  SetDecimalSeparator(u',');
  TDataTable t;
  t.Resize(2, 1);
  t.SetElem(1, 1, 2.25);
  t.SetElem(2, 1, 3);
  // Delimiter and decimal separator are the same character here, so the numbers must be quoted, or
  // 2,25 would fall into two fields. They read back as numbers in spite of the quotes and the
  // padding.
  ASSERT_EQ(t.ExportAsCSV(Path("c.csv"), 3, csvComma, false, false), "");
  EXPECT_EQ(ReadBytes(Path("c.csv")), "\"     2,25\",\"     3,00\"\r\n");
  TDataTable back;
  EXPECT_EQ(back.ImportFromCSV(Path("c.csv"), csvComma, false, false), 0);
  EXPECT_EQ(back.Elem(1, 1), 2.25);
  EXPECT_EQ(back.MScaleType(1), stInterval);

  // With the comma as decimal separator 1.5 is a text, which makes column 1 nominal; the point is
  // not accepted as a second separator.
  EXPECT_EQ(back.ImportFromCSV(WriteText("d.csv", "1.5;2,5\n"), csvSemicolon, false, false), 0);
  EXPECT_EQ(back.MScaleType(1), stNominal);
  EXPECT_EQ(back.ElemNominal(1, 1), "1.5");
  EXPECT_EQ(back.Elem(2, 1), 2.5);
}

TEST_F(DataTableCSV, ImportReplacesEverything) {
  TDataTable t;
  FillAwkward(t);
  TTableLog log;
  log.Watch(t);
  // The last line is the widest: a row name and four fields, the fourth one empty behind the
  // trailing comma. The table therefore gets 4 columns, the unnamed one called C-4. The blank line
  // makes no row, which leaves 3. The code -2 goes with the empty cells and is no refusal, as the
  // table has been replaced.
  const QString path = WriteText("r.csv",
                                 ",x,y,z\r\n"
                                 "a,1,\"q\"\"t\"\"\",2.5e3\r\n"
                                 "\r\n"
                                 "b,NAN\r\n"
                                 "c,3,,4,\r\n");
  EXPECT_EQ(t.ImportFromCSV(path, csvComma, true, true), -2);
  EXPECT_EQ(log.Take(), "DCANSR");
  ASSERT_EQ(t.NrOfColumns(), 4);
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.Comment(), "");
  EXPECT_EQ(t.ColName(1), "x");
  EXPECT_EQ(t.ColName(4), "C-4");
  EXPECT_EQ(t.RowName(2), "b");
  EXPECT_EQ(t.ColAttrib(2), 0);
  EXPECT_EQ(t.RowAttrib(1), 0);
  EXPECT_EQ(t.MScaleType(1), stInterval);
  EXPECT_EQ(t.MScaleType(2), stNominal);
  EXPECT_EQ(t.ElemNominal(2, 1), "q\"t\"");
  EXPECT_EQ(t.MScaleType(4), stInterval);
  EXPECT_EQ(t.NominalID(4, 0), "");
  EXPECT_EQ(t.Elem(3, 1), 2500);
  EXPECT_EQ(t.CellState(1, 2), csNaN);
  // The short row lacks cells, the empty field and the trailing delimiter give empty cells.
  for (int c = 2; c <= 4; ++c) EXPECT_TRUE(t.IsEmpty(c, 2)) << c;
  EXPECT_EQ(t.CellState(1, 3), 0);
  EXPECT_TRUE(t.IsEmpty(2, 3));
  EXPECT_EQ(t.Elem(3, 3), 4);
  EXPECT_TRUE(t.IsEmpty(4, 3));
  EXPECT_EQ(t.CellState(1, 1), 0);
}

TEST_F(DataTableCSV, QuotedFieldsAndDetection) {
  TDataTable t;
  // As many blanks as commas: the blank wins the tie.
  ASSERT_EQ(t.ImportFromCSV(WriteText("b.csv", "1,2 3\n5,6 7\n"), csvUnknown, false, false), 0);
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.ElemNominal(1, 1), "1,2");
  // Text behind a closing quote starts a new field, so "a"b gives a and b. The semicolon inside
  // x;y parts nothing, and a quote still open at the end of the file is closed there, without the
  // final line break.
  ASSERT_EQ(
      t.ImportFromCSV(WriteText("q.csv", "\"a\"b;\"x;y\";\"open\n"), csvUnknown, false, false), 0);
  ASSERT_EQ(t.NrOfColumns(), 4);
  EXPECT_EQ(t.ElemNominal(1, 1), "a");
  EXPECT_EQ(t.ElemNominal(2, 1), "b");
  EXPECT_EQ(t.ElemNominal(3, 1), "x;y");
  EXPECT_EQ(t.ElemNominal(4, 1), "open");
  // With the blank as delimiter a run of blanks counts as one, and blanks at either end of the
  // line open no field; otherwise this line would give more than 2 columns.
  ASSERT_EQ(t.ImportFromCSV(WriteText("s.csv", "  1   2 \n"), csvBlank, false, false), 0);
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.Elem(2, 1), 2);
  ASSERT_EQ(t.ImportFromCSV(WriteText("one.csv", "7\n8\n"), csvUnknown, false, false), 0);
  EXPECT_EQ(t.NrOfColumns(), 1);
  EXPECT_EQ(t.Elem(1, 2), 8);
}

TEST_F(DataTableCSV, LineWindowAndArgumentErrors) {
  TDataTable t;
  const QString path = WriteText("w.csv", "skip\nh1,h2\n1,2\n3,4\n5,6\n");
  ASSERT_EQ(t.ImportFromCSV(path, csvComma, 1, 4, true, false), 0);
  EXPECT_EQ(t.ColName(2), "h2");
  EXPECT_EQ(t.NrOfRows(), 2);
  EXPECT_EQ(t.Elem(1, 2), 3);

  TDataTable before;
  before.Assign(&t);
  TTableLog log;
  log.Watch(t);
  // A last line of 2 is not after 2 skipped lines, so nothing would be left to read. A last line
  // of 0 sets no limit, so the next call fails for its negative skip alone.
  EXPECT_EQ(t.ImportFromCSV(path, csvComma, 2, 2, false, false), -4);
  EXPECT_EQ(t.ImportFromCSV(path, csvComma, -1, 0, false, false), -3);
  EXPECT_EQ(t.ImportFromCSV(Path("missing.csv"), csvComma, false, false), -5);
  // A refused CSV import fires no event, whereas a failed ASC import does. The change handler must
  // also still be in place afterwards.
  EXPECT_EQ(log.Take(), "");
  ExpectSameTable(before, t);
  ASSERT_TRUE(t.OnChange);
}

// The table is sized from the count of lines before any is read: headings, skipped lines and
// blank lines must still leave exactly the rows read.
TEST_F(DataTableCSV, RowsReadWithHeadingsSkipsAndBlankLines) {
  struct TCase {
    const char *text;
    // last counts file lines with the headings among them, and 0 sets no limit. lastValue belongs
    // to the last column of the last row and is not looked at when there are no rows.
    int skip, last;
    bool headings;
    int cols, rows;
    double lastValue;
  };
  const TCase cases[] = {
      {"h1,h2\n", 0, 0, true, 2, 0, 0},          {"h1,h2\n\n\n", 0, 0, true, 2, 0, 0},
      {"h1,h2\n1,2\n", 0, 0, true, 2, 1, 2},     {"\nh1,h2\n1,2\n\n3,4\n", 0, 0, true, 2, 2, 4},
      {"x\ny\nh1\n7\n8\n", 2, 0, true, 1, 2, 8}, {"1,2\n3,4", 0, 0, false, 2, 2, 4},
      {"h1\n5\n6\n7\n", 0, 3, true, 1, 2, 6},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.text);
    TDataTable t;
    const QString path = WriteText("rows.csv", c.text);
    ASSERT_EQ(t.ImportFromCSV(path, csvComma, c.skip, c.last, c.headings, false), 0);
    EXPECT_EQ(t.NrOfColumns(), c.cols);
    EXPECT_EQ(t.NrOfRows(), c.rows);
    if (c.rows > 0) EXPECT_EQ(t.Elem(c.cols, c.rows), c.lastValue);
  }
}

TEST_F(DataTableCSV, TooManyIdentifiers) {
  QByteArray text;
  // A nominal column holds 151 identifiers: id0 to id150 fill it, and id151 in row 152 finds no
  // room. Its row stays, the cell is left empty and the code is -1.
  for (int i = 0; i < 152; ++i) text += "id" + QByteArray::number(i) + "\n";
  TDataTable t;
  EXPECT_EQ(t.ImportFromCSV(WriteText("n.csv", text), csvComma, false, false), -1);
  EXPECT_EQ(t.CountNominalIDs(1), 151);
  EXPECT_TRUE(t.IsEmpty(1, 152));
  EXPECT_EQ(t.ElemNominal(1, 151), "id150");
}

// One long line beside many short ones: the rectangle would be far larger than the file.
TEST_F(DataTableCSV, RaggedFileBeyondCellBound) {
  // Builds one line of the given number of fields and 2000 lines of one field. With 400 fields,
  // 4,800 bytes become 400 x 2001 = 800,400 cells, which is accepted; with 2000 fields, 8,000
  // bytes would become 4,002,000 cells, which is refused with the old table kept.
  const auto ragged = [](int fields) {
    QByteArray text = "1";
    for (int i = 1; i < fields; ++i) text += ",1";
    text += '\n';
    for (int i = 0; i < 2000; ++i) text += "2\n";
    return text;
  };
  TDataTable t;
  ASSERT_EQ(t.ImportFromCSV(WriteText("fits.csv", ragged(400)), csvComma, false, false), 0);
  EXPECT_EQ(t.NrOfColumns(), 400);
  EXPECT_EQ(t.NrOfRows(), 2001);

  TDataTable before;
  before.Assign(&t);
  TTableLog log;
  log.Watch(t);
  EXPECT_EQ(t.ImportFromCSV(WriteText("huge.csv", ragged(2000)), csvComma, false, false), -6);
  EXPECT_EQ(log.Take(), "");
  ExpectSameTable(before, t);
}

TEST_F(DataTableCSV, Encodings) {
  const QString text = QString::fromUtf8("Größe;b\r\n1;é\r\n");
  // An encoder made without flags writes no byte-order mark, so the mark is put in front by hand;
  // an empty one gives a file without a mark.
  const auto encoded = [&](QStringEncoder::Encoding e, const QByteArray &mark) {
    QStringEncoder enc(e);
    return mark + QByteArray(enc(text));
  };
  // The UTF-32 mark begins with the two bytes of the UTF-16 one, so the reader must not settle for
  // the shorter match; its length is passed because it contains zero bytes. In the last file F6
  // and DF form no valid UTF-8, which tells it from the UTF-8 file without a mark. Its literal is
  // split before the e, which would otherwise count as a hex digit.
  const std::vector<std::pair<const char *, QByteArray>> files = {
      {"utf8.csv", encoded(QStringEncoder::Utf8, "\xEF\xBB\xBF")},
      // as R and pandas write it
      {"utf8nomark.csv", encoded(QStringEncoder::Utf8, "")},
      {"utf16le.csv", encoded(QStringEncoder::Utf16LE, "\xFF\xFE")},
      {"utf16be.csv", encoded(QStringEncoder::Utf16BE, "\xFE\xFF")},
      {"utf32le.csv", encoded(QStringEncoder::Utf32LE, QByteArray("\xFF\xFE\0\0", 4))},
      {"cp1252.csv",
       "Gr\xF6\xDF"
       "e;b\r\n1;\xE9\r\n"},
  };
  for (const auto &[name, bytes] : files) {
    TDataTable t;
    int percent = -1;
    t.OnPercentDone = [&](QObject *, int p) { percent = p; };
    ASSERT_EQ(t.ImportFromCSV(WriteText(name, bytes), csvUnknown, true, false), 0) << name;
    EXPECT_EQ(t.ColName(1), QString::fromUtf8("Größe")) << name;
    EXPECT_EQ(t.ElemNominal(2, 1), QString::fromUtf8("é")) << name;
    EXPECT_EQ(t.Elem(1, 1), 1) << name;
    EXPECT_EQ(percent, 100) << name;
  }
}

TEST_F(DataTableCSV, RoundTrip) {
  TDataTable t, back;
  t.Resize(3, 4);
  // Column 2 gets whole numbers and the others small fractions, such as 1 - 0.00125 = 0.99875 in
  // column 1, row 1, which precision 8 keeps. The name m;n holds the delimiter and comes back
  // whole only if it is quoted.
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) t.SetElem(c, r, (c - 2) * r * 1.25e-3 + r);
  t.SetColName(2, "m;n");
  ASSERT_EQ(t.ExportAsCSV(Path("t.csv"), 8, csvSemicolon, true, true), "");
  ASSERT_EQ(back.ImportFromCSV(Path("t.csv"), csvSemicolon, true, true), 0);
  ExpectSameTable(t, back);
}

TEST_F(DataTableCSV, MisEncodedFilesStillRead) {
  TDataTable t;
  // FF and FE occur in no valid UTF-8 text. Each becomes one question mark in the heading, and the
  // delimiter behind them still parts the fields.
  ASSERT_EQ(t.ImportFromCSV(WriteText("bad8.csv", "\xEF\xBB\xBFh\xFF\xFE;x\n1;2\n"), csvSemicolon,
                            true, false),
            0);
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.ColName(1), "h??");
  EXPECT_EQ(t.Elem(2, 1), 2);
  // Eleven bytes of UTF-16: the mark, four whole characters and half of a fifth. The length is
  // given because the literal contains zeros, and the literal is split because a \0 followed by a
  // digit would be read as one octal escape.
  ASSERT_EQ(t.ImportFromCSV(WriteText("odd16.csv", QByteArray("\xFF\xFE"
                                                              "1\0;\0"
                                                              "2\0\n\0"
                                                              "3",
                                                              11)),
                            csvSemicolon, false, false),
            0);
  EXPECT_EQ(t.Elem(2, 1), 2);
  EXPECT_EQ(t.NrOfRows(), 1);  // the half character at the end is dropped
  // An empty file is no table at all: refused, the table as it was.
  ASSERT_EQ(t.ImportFromCSV(WriteText("empty.csv", ""), csvUnknown, true, true), ciUnreadable);
  EXPECT_EQ(t.LastReadFailure().Reason, "the file is empty");
  EXPECT_EQ(t.NrOfRows(), 1);
  EXPECT_EQ(t.NrOfColumns(), 2);
}

namespace {

struct TCSVFault {
  const char *name;
  QByteArray text;
  int skip, last, code, line, field;
  const char *reason;
};

class DataTableCSVFault : public DataTableCSV, public ::testing::WithParamInterface<TCSVFault> {};

// A header line, then rows r0.. whose second field is the identifier id0, id1, ...
QByteArray ManyIdentifiers(int n) {
  QByteArray text = ",x\n";
  for (int i = 0; i < n; ++i)
    text += "r" + QByteArray::number(i) + ",id" + QByteArray::number(i) + "\n";
  return text;
}

}  // namespace

// The place of the first cell left empty (the code is the last event's) with the number of such
// cells: file lines count the skipped ones, fields the row name.
TEST_P(DataTableCSVFault, NamesTheLineAndField) {
  const TCSVFault &c = GetParam();
  TDataTable t;
  EXPECT_EQ(t.ImportFromCSV(WriteText("f.csv", c.text), csvComma, c.skip, c.last, true, true),
            c.code);
  EXPECT_TRUE(FailsAt(t.LastReadFailure(), c.line, c.field, c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DataTableCSVFault,
    ::testing::Values(
        TCSVFault{"EmptyFieldsAreNoLoss", "junk\n,a,b\nr1,1,2\nr2,,4\nr3,NA,\n", 1, 0,
                  ciEmptyField, 0, 0, ""},
        TCSVFault{"TextsInColumnsOfNumbers", ",a,b\nr1,x,2\n\nr2,3,y\nr3,4,5\n", 0, 0,
                  ciNotANumber, 2, 2,
                  "\"x\" is no number, in a column of numbers, the first of 2 cells left empty"},
        TCSVFault{"EmptyFieldThenTooManyIdentifiers",
                  ManyIdentifiers(153).replace("r0,id0", "r0,"), 0, 0, ciTooManyIDs, 154, 2,
                  "\"id152\" would be the 152nd nominal identifier of its column, which holds 151 "
                  "(the cell is left empty)"},
        TCSVFault{"IdentifiersBeforeTheFirstNumber", ManyIdentifiers(152) + "rx,7\n", 0, 0,
                  ciNotANumber, 2, 2,
                  "\"id0\" is no number, in a column of numbers, the first of 152 cells left "
                  "empty"},
        TCSVFault{"TooManyIdentifiers", ManyIdentifiers(152), 0, 0, ciTooManyIDs, 153, 2,
                  "\"id151\" would be the 152nd nominal identifier"},
        TCSVFault{"NegativeSkip", "1\n", -1, 0, ciNegativeLines, 0, 0, "must not be negative"},
        TCSVFault{"LastBeforeSkip", "1\n", 3, 2, ciLastLineNotAfterSkip, 0, 0,
                  "the last line to import (2) is not after the 3 lines to skip"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// A cell of a foreign file as it must read: a value, an identifier or a state without value.
struct TCellRead {
  int col, row;
  // The state is compared in each case. The value counts when the state is 0 and no identifier is
  // given; with id set the text is compared instead.
  double value;
  uint8_t state = 0;
  const char *id = nullptr;
};

struct TForeignFile {
  const char *name, *file;
  TCSVDelimiters delimiter;
  bool rowHeaders;
  // The code and the place are independent: the code may be ciEmptyField while line and field name
  // a text that was lost. Columns not listed in nominal must come out as stInterval.
  int code, line, field;  // the first cell whose text was lost; 0: none
  const char *reason;
  std::vector<int> nominal;
  std::vector<TCellRead> cells;
};

class DataTableCSVForeign : public DataTableCSV, public ::testing::WithParamInterface<TForeignFile> {};

constexpr double Inf = HUGE_VAL;

}  // namespace

// Files from R, pandas and a spreadsheet: a column that holds numbers keeps them, its texts
// become empty cells and are named; missing-value marks are empty cells without a word.
TEST_P(DataTableCSVForeign, KeepsNumericColumnsNumeric) {
  const TForeignFile &c = GetParam();
  TDataTable t;
  EXPECT_EQ(t.ImportFromCSV(FixturePath(c.file), c.delimiter, true, c.rowHeaders), c.code);
  EXPECT_TRUE(FailsAt(t.LastReadFailure(), c.line, c.field, c.reason));
  EXPECT_EQ(t.LastReadFailure().IsSet(), c.line > 0);
  for (int col = 1; col <= t.NrOfColumns(); ++col) {
    const bool nominal = std::count(c.nominal.begin(), c.nominal.end(), col) > 0;
    EXPECT_EQ(t.MScaleType(col), nominal ? stNominal : stInterval) << t.ColName(col).toStdString();
  }
  for (const TCellRead &cell : c.cells) {
    SCOPED_TRACE(QStringLiteral("column %1, row %2").arg(cell.col).arg(cell.row).toStdString());
    EXPECT_EQ(t.CellState(cell.col, cell.row), cell.state);
    if (cell.id) {
      EXPECT_EQ(t.ElemNominal(cell.col, cell.row), QLatin1String(cell.id));
    } else if (cell.state == 0) {
      EXPECT_EQ(t.Elem(cell.col, cell.row), cell.value);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DataTableCSVForeign,
    ::testing::Values(
        TForeignFile{"RWriteCsv",
                     "r_writecsv.csv",
                     csvComma,
                     true,
                     ciEmptyField,
                     0,
                     0,
                     "",
                     {5},
                     {{1, 5, 0, csEmpty},
                      {2, 6, 0, csEmpty},
                      {3, 1, 7.4},
                      {3, 2, 8},
                      {4, 7, 65},
                      {5, 1, 0, 0, "clear"},
                      {5, 3, 0, csEmpty},
                      {6, 1, 0.5},
                      {6, 2, Inf},
                      {6, 3, -Inf},
                      {6, 4, 0, csEmpty},
                      {6, 5, 0, csEmpty},
                      {6, 6, 1e-300}}},
        // Read with the decimal point, the decimal commas are texts in columns of numbers.
        TForeignFile{"RWriteCsv2WithThePoint",
                     "r_writecsv2.csv",
                     csvSemicolon,
                     true,
                     ciNotANumber,
                     2,
                     4,
                     "\"7,4\" is no number, in a column of numbers, the first of 8 cells left empty",
                     {5},
                     {{3, 1, 0, csEmpty},
                      {3, 2, 8},
                      {3, 7, 0, csEmpty},
                      {6, 1, 0, csEmpty},
                      {6, 2, Inf},
                      {6, 6, 1e-300},
                      {6, 7, 0, csEmpty}}},
        TForeignFile{"PandasToCsv",
                     "pandas_tocsv.csv",
                     csvComma,
                     true,
                     ciEmptyField,
                     5,
                     3,
                     "\"n/a\" is no number, in a column of numbers (the cell is left empty)",
                     {3},
                     {{1, 1, 386.1},
                      {1, 3, 0, csEmpty},
                      {1, 4, 0.1471},
                      {1, 5, Inf},
                      {2, 2, -Inf},
                      {2, 4, 0, csEmpty},
                      {3, 3, 0, csEmpty},
                      {3, 4, 0, 0, "M"},
                      {4, 1, 1e-300},
                      {4, 4, 0, csEmpty},
                      {4, 5, 5e-324}}},
        TForeignFile{"PandasTextFrame",
                     "pandas_astype_str.csv",
                     csvComma,
                     false,
                     ciEmptyField,
                     5,
                     2,
                     "\"n/a\" is no number, in a column of numbers (the cell is left empty)",
                     {3},
                     {{1, 3, 0, csEmpty},
                      {1, 5, Inf},
                      {3, 3, 0, 0, "None"},
                      {4, 4, 0, csEmpty},
                      {4, 5, 5e-324}}},
        // LibreOffice's default export: error cells as shown, texts quoted where needed.
        TForeignFile{"SpreadsheetExport",
                     "spreadsheet_export.csv",
                     csvComma,
                     false,
                     ciEmptyField,
                     3,
                     3,
                     "\"#DIV/0!\" is no number, in a column of numbers, the first of 2 cells left "
                     "empty",
                     {1, 2, 5},
                     {{2, 1, 0, 0, "2024-03-01"},
                      {3, 1, 7.5},
                      {3, 2, 0, csEmpty},
                      {3, 3, -1.5},
                      {4, 2, 1.25},
                      {4, 3, 0, csEmpty},
                      {4, 4, 0, csEmpty},
                      {5, 2, 0, 0, "cold, wet"},
                      {5, 4, 0, csEmpty}}}),
    [](const auto &info) { return std::string(info.param.name); });

// R's write.csv2 with the decimal comma chosen: every number read, nothing lost; the comma never
// parts the fields when the delimiter is detected, though it is the most frequent character.
TEST_F(DataTableCSV, TheDecimalCommaChosen) {
  for (const TCSVDelimiters d : {csvSemicolon, csvUnknown}) {
    SCOPED_TRACE(int(d));
    TDataTable t;
    // The decimal comma comes with the options of this call and not from SetDecimalSeparator. The
    // code reports the empty cells, but no text was lost, so no failure is recorded.
    EXPECT_EQ(
        ImportFromCSVWithProgress(t, FixturePath("r_writecsv2.csv"), {d, u',', true, true}, {}),
        ciEmptyField);
    EXPECT_FALSE(t.LastReadFailure().IsSet());
    ASSERT_EQ(t.NrOfColumns(), 6);
    EXPECT_EQ(t.MScaleType(3), stInterval);
    EXPECT_EQ(t.Elem(3, 1), 7.4);
    EXPECT_EQ(t.Elem(3, 3), 12.6);
    EXPECT_EQ(t.Elem(6, 1), 0.5);
    EXPECT_EQ(t.Elem(6, 2), Inf);
    EXPECT_EQ(t.Elem(6, 6), 1e-300);
    EXPECT_EQ(t.Elem(6, 7), 2.5);
  }
  // Each line holds three commas and two semicolons, so the more frequent character would be the
  // comma. As the decimal separator it is ruled out, and the semicolons give three columns.
  TDataTable t;
  EXPECT_EQ(ImportFromCSVWithProgress(t, WriteText("c.csv", "1,5;2,25;3,125\n4,5;5,25;6,125\n"),
                                      {csvUnknown, u',', false, false}, {}),
            ciOK);
  ASSERT_EQ(t.NrOfColumns(), 3);
  EXPECT_EQ(t.Elem(3, 2), 6.125);
}

// The save dialog's choices: the separators, the digits, UTF-8 after a byte-order mark; the rows'
// progress; a stop leaves the file as it was.
TEST_F(DataTableCSV, ExportWithTheChoicesOfTheSaveDialog) {
  TDataTable t;
  t.Resize(2, 3);
  t.SetColName(1, QString::fromUtf8("Größe"));
  for (int r = 1; r <= 3; ++r) {
    t.SetElem(1, r, r / 3.0);
    t.SetElem(2, r, r * 1000.5);
  }
  const QString file = Path("x.csv");
  std::vector<int> percents;
  // Besides the separators and the 5 digits the options ask for UTF-8 and headings, but no row
  // names. The callback gets the rounded percentage after each of the three rows (33, 67, 100) and
  // returns true to go on.
  ASSERT_EQ(ExportAsCSVWithProgress(t, file, {csvSemicolon, u',', 5, true, true, false},
                                    [&](int p) {
                                      percents.push_back(p);
                                      return true;
                                    }),
            "");
  const QByteArray bytes = ReadBytes(file);
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                               "Gr\xC3\xB6\xC3\x9F"
                               "e;C-2\r\n"))
      << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("0,33333;")) << bytes.toStdString();
  EXPECT_EQ(percents, (std::vector<int>{33, 67, 100}));
  TDataTable back;
  ASSERT_EQ(ImportFromCSVWithProgress(back, file, {csvSemicolon, u',', true, false}, {}), ciOK);
  EXPECT_EQ(back.ColName(1), QString::fromUtf8("Größe"));
  EXPECT_EQ(back.Elem(1, 1), 0.33333);
  EXPECT_EQ(back.Elem(2, 3), 3001.5);

  // Without UTF-8 the file has no mark and one byte for each letter, F6 for ö and DF for ß. Its
  // bytes are kept to compare them with the file after the stopped export.
  ASSERT_EQ(ExportAsCSVWithProgress(t, file, {csvComma, u'.', 5, false, true, false}, {}), "");
  const QByteArray written = ReadBytes(file);
  EXPECT_TRUE(written.startsWith("Gr\xF6\xDF"
                                 "e,C-2\r\n"));
  EXPECT_TRUE(written.contains("0.33333,")) << written.toStdString();
  // A callback that returns false stops the export. The file must then still hold the comma
  // version, neither cut short nor replaced by the one with tabs.
  EXPECT_EQ(ExportAsCSVWithProgress(t, file, {csvTab, u'.', 5, false, true, false},
                                    [](int) { return false; }),
            "writing was stopped");
  EXPECT_EQ(ReadBytes(file), written);
}

// The marks of missing values and infinities, unquoted; quoted they are texts.
TEST_F(DataTableCSV, MissingValueMarksAndInfinities) {
  TDataTable t;
  // Columns 1 and 2 hold numbers and marks and become interval columns, 3 and 4 hold texts and
  // become nominal. Unquoted NAN in capitals gives csNaN, as the writer puts it down; NA, nan, NaN
  // and na give empty cells, blanks around them ignored. An empty pair of quotes is an empty cell
  // too, but NA, inf and NAN in quotes stay identifiers.
  ASSERT_EQ(t.ImportFromCSV(WriteText("m.csv",
                                      "1,NA,x,\"NA\"\n"
                                      "nan,inf,NAN,\"inf\"\n"
                                      "NaN,-Infinity,,\n"
                                      " na ,+INF,y,\"\"\n"
                                      "4,   ,\"NAN\",b\n"),
                            csvComma, false, false),
            ciEmptyField);
  EXPECT_FALSE(t.LastReadFailure().IsSet());
  const std::vector<std::pair<int, uint8_t>> states1 = {
      {1, 0}, {2, csEmpty}, {3, csEmpty}, {4, csEmpty}, {5, 0}};
  for (const auto &[row, state] : states1) EXPECT_EQ(t.CellState(1, row), state) << row;
  EXPECT_EQ(t.Elem(1, 5), 4);
  EXPECT_EQ(t.MScaleType(2), stInterval);
  EXPECT_TRUE(t.IsEmpty(2, 1));
  EXPECT_EQ(t.Elem(2, 2), Inf);
  EXPECT_EQ(t.Elem(2, 3), -Inf);
  EXPECT_EQ(t.Elem(2, 4), Inf);
  EXPECT_TRUE(t.IsEmpty(2, 5));
  EXPECT_EQ(t.MScaleType(3), stNominal);
  EXPECT_EQ(t.CellState(3, 2), csNaN);
  EXPECT_TRUE(t.IsEmpty(3, 3));
  EXPECT_EQ(t.ElemNominal(3, 5), "NAN");
  EXPECT_EQ(t.MScaleType(4), stNominal);
  EXPECT_EQ(t.ElemNominal(4, 1), "NA");
  EXPECT_EQ(t.ElemNominal(4, 2), "inf");
  EXPECT_TRUE(t.IsEmpty(4, 3));
  EXPECT_TRUE(t.IsEmpty(4, 4));
}

// A file as pandas writes signed zeros, infinities, NaN and the edges of the double range, as
// floats and as texts: every number reads bit for bit, NaN is a missing value.
TEST_F(DataTableCSV, PandasSignedZerosAndInfinities) {
  TDataTable t;
  ASSERT_EQ(t.ImportFromCSV(FixturePath("pandas_signs.csv"), csvComma, true, true), ciEmptyField);
  const double expected[] = {-0.0,
                             0.0,
                             Inf,
                             -Inf,
                             0,
                             1.0 / 3,
                             9007199254740992.0,
                             1e-7,
                             5e-324,
                             std::numeric_limits<double>::max()};
  ASSERT_EQ(t.NrOfRows(), int(std::size(expected)));
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(t.MScaleType(c), stInterval);
    for (int r = 1; r <= t.NrOfRows(); ++r) {
      SCOPED_TRACE(QStringLiteral("column %1, row %2").arg(c).arg(r).toStdString());
      const bool missing = r == 5;
      EXPECT_EQ(t.CellState(c, r), missing ? csEmpty : 0);
      // Row 5 is the missing value, so its entry in expected is a mere placeholder. The bits are
      // compared because -0.0 == 0.0 holds, and a lost sign in row 1 would pass an ordinary
      // comparison.
      if (!missing)
        EXPECT_EQ(std::bit_cast<uint64_t>(t.Elem(c, r)), std::bit_cast<uint64_t>(expected[r - 1]));
    }
  }
}

// What the writer puts down reads back: identifiers that look like marks, not-a-number and empty
// cells, infinities, a column of identifiers beside one of numbers.
TEST_F(DataTableCSV, OwnFilesWithMarksAndIdentifiersReadBack) {
  TDataTable t, back;
  t.Resize(2, 5);
  // Without quotes around them these texts would be read as missing values or infinities, or be
  // parted at the semicolon.
  const char *ids[] = {"NA", "inf", "NAN", "x;y", "nan"};
  for (int r = 1; r <= 5; ++r) {
    t.SetElem(2, r, t.AddNominalID(2, QLatin1String(ids[r - 1])));
    t.SetElem(1, r, r * 0.25);
  }
  t.SetCellState(1, 2, csNaN);
  t.SetCellState(1, 3, csEmpty);
  t.SetElem(1, 4, Inf);
  t.SetElem(1, 5, -Inf);
  ASSERT_EQ(t.ExportAsCSV(Path("own.csv"), 6, csvSemicolon, true, true), "");
  // The code comes from cell (1, 3), which was empty before the export. Nothing was lost on the
  // way, so no failure is set.
  EXPECT_EQ(back.ImportFromCSV(Path("own.csv"), csvSemicolon, true, true), ciEmptyField);
  EXPECT_FALSE(back.LastReadFailure().IsSet());
  ExpectSameTable(t, back);
}

// The progress counts the bytes of the file taken into the table; stopping it changes nothing.
TEST_F(DataTableCSV, ProgressCountsTheBytesAndStopsTheImport) {
  QByteArray text = "x,y\n";
  for (int i = 0; i < 5000; ++i) text += QByteArray::number(i) + ",2.5\n";
  const QString file = WriteText("p.csv", text);
  TDataTable t;
  std::vector<int64_t> done;
  ASSERT_EQ(ImportFromCSVWithProgress(t, file, {csvComma, u'.', true, false},
                                      [&](int64_t Done, int64_t Total) {
                                        EXPECT_EQ(Total, text.size());
                                        done.push_back(Done);
                                        return true;
                                      }),
            ciOK);
  EXPECT_EQ(t.NrOfRows(), 5000);
  // The number of calls is bounded from below alone, so the step between reports may change. The
  // counts must never fall, and the last one must lie within one percent of the file's size.
  EXPECT_GE(done.size(), 150u);
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  EXPECT_GT(done.back(), text.size() * 99 / 100);
  // Stopped while reading the bytes, or later while taking the lines.
  for (const int stopAt : {1, 100}) {
    SCOPED_TRACE(stopAt);
    int calls = 0;
    // The callback returns false on call number stopAt. As calls must then equal stopAt, the
    // import asks no further once it is refused, and the table still holds the 5000 rows of the
    // complete import above.
    EXPECT_EQ(ImportFromCSVWithProgress(t, file, {csvComma, u'.', true, false},
                                        [&](int64_t, int64_t) { return ++calls < stopAt; }),
              ciAborted);
    EXPECT_EQ(calls, stopAt);
    EXPECT_EQ(t.NrOfRows(), 5000);
    EXPECT_EQ(t.Elem(1, 5000), 4999);
    EXPECT_EQ(t.LastReadFailure().Reason, "reading was stopped");
  }
}

TEST_F(DataTableCSV, UnreadableAndOversizedFilesSayWhy) {
  TDataTable t;
  EXPECT_EQ(t.ImportFromCSV(Path("missing.csv"), csvComma, false, false), ciUnreadable);
  EXPECT_EQ(t.LastReadFailure().Reason, "the file does not exist");
  // A wide second line beside many short ones.
  QByteArray text = "2\n1";
  for (int i = 1; i < 2000; ++i) text += ",1";
  text += '\n';
  for (int i = 0; i < 2000; ++i) text += "2\n";
  EXPECT_EQ(t.ImportFromCSV(WriteText("wide.csv", text), csvComma, false, false), ciTooLarge);
  EXPECT_EQ(t.LastReadFailure().Line, 2);
  EXPECT_GT(t.LastReadFailure().Field, 1);
  ASSERT_EQ(t.ImportFromCSV(WriteText("good.csv", "1,2\n"), csvComma, false, false), ciOK);
  EXPECT_FALSE(t.LastReadFailure().IsSet());
}

// The file is read a few MB at a time: lines across the chunks' ends are read whole.
TEST_F(DataTableCSV, AFileOfSeveralChunksReadsEveryLine) {
  QByteArray text = "n,half\n";
  constexpr int rows = 500'000;
  for (int i = 0; i < rows; ++i)
    text += QByteArray::number(i) + ',' + QByteArray::number(i / 2.0, 'f', 1) + '\n';
  // Guards the test itself: should the chunk size grow beyond this file, the file would fit into
  // one chunk and no line would cross an end.
  ASSERT_GT(text.size(), TTextChunks::DefaultChunkBytes);
  TDataTable t;
  ASSERT_EQ(t.ImportFromCSV(WriteText("big.csv", text), csvComma, true, false), ciOK);
  ASSERT_EQ(t.NrOfRows(), rows);
  ASSERT_EQ(t.NrOfColumns(), 2);
  // Compares by hand and stops at the first wrong row instead of running two assertions for each
  // of 500,000 rows. Halves are exact both in binary and with one decimal, so no tolerance is
  // needed.
  for (int r = 1; r <= rows; ++r)
    if (t.Elem(1, r) != r - 1 || t.Elem(2, r) != (r - 1) / 2.0) FAIL() << "row " << r;
  EXPECT_FALSE(t.LastReadFailure().IsSet());
}

namespace {

// A file's shape as it must read: the size, texts of column 2 by row, and the failure named.
struct TRecordShape {
  const char *name;
  QByteArray text;  // empty: the fixture File
  const char *file;
  bool rowHeaders;
  int cols, rows;
  // The list starts at row 1 and may be shorter than the table; rows beyond it are not compared.
  std::vector<const char *> texts;
  int line, field;
  const char *reason;
};

class DataTableCSVRecords : public DataTableCSV,
                            public ::testing::WithParamInterface<TRecordShape> {};

}  // namespace

// A quoted field may hold line breaks; a line whose field count is not the header's is named
// with the first such line, its count and how many lines differ.
TEST_P(DataTableCSVRecords, KeepTheirShape) {
  const TRecordShape &c = GetParam();
  const QString path = c.file ? FixturePath(c.file) : WriteText("f.csv", c.text);
  TDataTable t;
  t.ImportFromCSV(path, csvComma, true, c.rowHeaders);
  EXPECT_EQ(t.NrOfColumns(), c.cols);
  EXPECT_EQ(t.NrOfRows(), c.rows);
  for (size_t r = 0; r < c.texts.size(); ++r)
    EXPECT_EQ(t.ElemNominal(2, int(r) + 1), QString::fromUtf8(c.texts[r])) << "row " << r + 1;
  EXPECT_TRUE(FailsAt(t.LastReadFailure(), c.line, c.field, c.reason));
  EXPECT_EQ(t.LastReadFailure().IsSet(), c.line > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DataTableCSVRecords,
    ::testing::Values(
        TRecordShape{"RWriteCsvLineBreak", {}, "r_linebreak.csv", true, 3, 4,
                     {"plain", "two\nlines", "say \"hi\"", "end"}, 0, 0, ""},
        TRecordShape{"CrLfAndEmptyLinesInQuotes", ",x,t\r\nr1,1,\"a\r\n\r\nb\"\r\nr2,2,c\r\n",
                     nullptr, true, 2, 2, {"a\r\n\r\nb", "c"}, 0, 0, ""},
        TRecordShape{"SeveralBreaksAndAQuoteAtTheLineEnd",
                     ",x,t\nr1,1,\"a\nb\nc \"\"q\"\"\"\nr2,2,\"\"\"\n\"\"\"\n", nullptr, true, 2, 2,
                     {"a\nb\nc \"q\"", "\"\n\""}, 0, 0, ""},
        TRecordShape{"AQuoteNeverClosedRunsToTheEnd", ",x,t\nr1,1,a\nr2,2,\"b\nr3,3,c\n", nullptr,
                     true, 2, 2, {"a", "b\nr3,3,c"}, 0, 0, ""},
        TRecordShape{"PandasFieldCounts", {}, "pandas_fieldcounts.csv", false, 4, 6, {}, 5, 0,
                     "4 fields where the header has 3, the first of 2 lines of another count"},
        TRecordShape{"BrokenRecordCountsAsOneLine", ",x,t\nr1,1,\"a\nb\",9\nr2,2,c\n", nullptr, true,
                     3, 2, {"a\nb", "c"}, 2, 0,
                     "4 fields where the header has 3 (the only such line)"},
        TRecordShape{"BesideLostTexts", ",x,t\nr1,1,a\nr2,b,c,d\n", nullptr, true, 3, 2, {}, 3, 2,
                     "\"b\" is no number, in a column of numbers (the cell is left empty); "
                     "line 3 has 4 fields where the header has 3 (the only such line)"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// A file from another program: the texts its column 2 must hold, the code of its load and the
// remarks on what it kept that the file may not mean.
struct TForeignTexts {
  const char *name;
  const char *file;
  bool rowHeaders;
  int code;
  // The texts of column 2 from row 1 down, left empty where the file is judged by its remarks.
  // Those must agree in number, order and wording.
  std::vector<const char *> notes;
  std::vector<const char *> remarks;
};

// Runs each file with each entry of TableWriters, so a writer added to that list is tested with
// these files without further code.
class DataTableCSVForeignTexts
    : public DataTableCSV,
      public ::testing::WithParamInterface<std::tuple<TForeignTexts, TTableWriterCase>> {};

}  // namespace

// Texts that R and pandas quote (quotes, line breaks, separators, a tab, letters beyond ASCII)
// read whole; texts that share their first 10 characters, a last column of nothing and a name
// used twice are kept and named in the remarks. The program's own files of what was read, in
// every format, give it back.
TEST_P(DataTableCSVForeignTexts, ReadWholeAndComeBackFromEveryWriter) {
  const auto &[c, writer] = GetParam();
  TDataTable t, back;
  ASSERT_EQ(t.ImportFromCSV(FixturePath(c.file), csvComma, true, c.rowHeaders), c.code);
  EXPECT_FALSE(t.LastReadFailure().IsSet());
  for (size_t r = 0; r < c.notes.size(); ++r)
    EXPECT_EQ(t.ElemNominal(2, int(r) + 1), QString::fromUtf8(c.notes[r])) << "row " << r + 1;
  // Remarks are kept apart from failures: IsSet must be false even where a remark is expected.
  // Their number is asserted first because the loop below uses one index for both lists.
  const QStringList remarks = t.LastReadFailure().Remarks;
  ASSERT_EQ(remarks.size(), qsizetype(c.remarks.size())) << remarks.join(u'\n').toStdString();
  for (size_t i = 0; i < c.remarks.size(); ++i) EXPECT_EQ(remarks[qsizetype(i)], c.remarks[i]);
  // A CSV file carries no comment.
  if (std::string(writer.Name) != "csv")
    t.SetComment(QString::fromUtf8("from \"%1\" é").arg(QLatin1String(c.file)));
  // The table read back is compared with t and not with the foreign file, so texts that became one
  // value in the first import are not expected to come apart again.
  ASSERT_TRUE(writer.Trip(t, Path("own"), 6, back));
  ExpectSameTable(t, back);
  for (int r = 1; r <= t.NrOfRows(); ++r)
    EXPECT_EQ(back.ElemNominal(2, r), t.ElemNominal(2, r)) << "row " << r;
}

// The first ten characters of a time stamp are its date, so 2024-03-01 08:30:00 and 2024-03-01
// 17:30:00 both shrink to 2024-03-01 and become one value. Five stamps on two dates therefore give
// 2 values, and the five times of ssconvert give 1. The trailing separator opens a fourth column
// with neither name nor value, which goes with the code ciEmptyField.
INSTANTIATE_TEST_SUITE_P(
    Files, DataTableCSVForeignTexts,
    ::testing::Combine(
        ::testing::Values(
            TForeignTexts{"RWriteCsv",
                          "r_linebreak.csv",
                          true,
                          ciOK,
                          {"plain", "two\nlines", "say \"hi\"", "end"},
                          {}},
            TForeignTexts{"PandasQuoteAll",
                          "pandas_quoteall.csv",
                          true,
                          ciOK,
                          {"plain", "say \"hi\"", "two\nlines", "a,b;c", "tab\there", "Müller"},
                          {}},
            TForeignTexts{"PandasStamps",
                          "pandas_stamps.csv",
                          false,
                          ciOK,
                          {},
                          {"column 1 \"stamp\": the texts \"2024-03-01 08:30:00\" and \"2024-03-01 "
                           "17:30:00\" became one nominal value, which keeps 10 characters and "
                           "does not tell capitals from small letters; 5 different texts became "
                           "2 values"}},
            TForeignTexts{"SsconvertTimes",
                          "ssconvert_times.csv",
                          false,
                          ciOK,
                          {},
                          {"column 1 \"time\": the texts \"2024/03/01 08:30:15\" and \"2024/03/01 "
                           "08:45:15\" became one nominal value, which keeps 10 characters and "
                           "does not tell capitals from small letters; 5 different texts became "
                           "1 value"}},
            TForeignTexts{"CsvModuleTrailingSeparator",
                          "csvmodule_trailing.csv",
                          false,
                          ciEmptyField,
                          {},
                          {"column 4 has neither a name nor a value: the lines end with the "
                           "separator",
                           "columns 1 and 3 are both named \"x\""}}),
        ::testing::ValuesIn(TableWriters)),
    [](const auto &info) {
      // Neither name is unique by itself among the combinations, and gtest requires unique test
      // names, so the two are joined.
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).Name;
    });
