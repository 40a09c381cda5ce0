// Watch expressions on the chart book in a paused debug run: the book, a chart, a parameter table
// (with a password column) and a memo, each with its index rules and error texts.
#include "scripting/editor/watchchartbook.h"
#include "tests/chartbook/chartbook_helpers.h"
#include "tests/scripteditor/watch_helpers.h"

namespace {

// A script fills the chart book with known values and halts under the debugger at its last
// statement. There DebugWatches evaluates the listed expressions in one stop and returns their
// texts under the line number. The test then compares answer and case by position, so the order of
// the list matters. The script, the stop line and the expected texts belong together: a changed
// value or an added line in the script needs the others adjusted.
const char *Book = R"(program cb;
var n: integer; s: string;
begin
  ChartBook.TabCaption[2] := 'Spectrum';
  ChartBook.Charts[2].Caption := 'peaks';
  ChartBook.Charts[2].GridDx := 0.5;
  ChartBook.Charts[2].MouseAction := maPan;
  ChartBook.Charts[2].LayerVisible[3] := false;
  ChartBook.Charts[2].DataColor := clRed;
  ChartBook.Tables[1].NrOfColumns := 2;
  ChartBook.Tables[1].NrOfRows := 3;
  ChartBook.Tables[1].Header[1] := 'user';
  ChartBook.Tables[1].Elem[1, 1] := 'ann';
  ChartBook.Tables[1].Elem[1, 2] := '2.5';
  ChartBook.Tables[1].Elem[2, 1] := 'secret';
  ChartBook.Tables[1].Elem[2, 2] := '1234';
  ChartBook.Tables[1].ColumnIsPwd[2] := true;
  ChartBook.Tables[1].Options := [goVertLine, goEditing];
  ChartBook.Tables[1].Color := clYellow;
  ChartBook.Tables[1].CommonHeaderAlignment := taCenter;
  ChartBook.Tables[1].RowSelected[2] := true;
  ChartBook.Tables[2].NrOfRows := 25;
  ChartBook.Memos[3].Lines.Add('first');
  ChartBook.Memos[3].Lines.Add('second');
  ChartBook.Memos[3].WordWrap := true;
  ChartBook.Memos[3].ScrollBars := ssVertical;
  for n := 1 to 21 do s := s + '0123456789';
  ChartBook.Memos[4].Lines.Add(s);
  n := 0;
end.)";
// Counted from 1 at the program line, this is the line "n := 0;". That assignment only offers a
// place to stop after the last value is set. A line added above it moves the number by one.
constexpr int StopLine = 29;

class ChartBookWatch : public ChartbookTest {
 protected:
  // GoogleTest builds a new fixture for each test, so the registration is done before the test
  // body runs its script.
  ChartBookWatch() { RegisterChartBookWatch(); }
};

struct TWatchCase {
  // Names may be in any case. Cells take the column first, then the row: elem[1,2] is column 1,
  // row 2 and holds '2.5'.
  const char *Expr;
  // The exact text shown: strings and single enum values in quotes, sets in brackets without
  // quotes, real numbers with four decimals, colours as hex with their name. A flag list stops
  // after 20 entries, so the 25 rows of table 2 give twenty TRUE and then "...".
  const char *Text;
};

// The error texts tell three cases apart. A missing index, a wrong number of indexes or a path
// that ends too early is a syntax error, an index out of range is an invalid parameter, and a name
// not found is an unknown property. Some flag properties of a table are the exception: columnispwd
// without an index shows the whole list.
TEST_F(ChartBookWatch, PropertiesOfTheBookAndItsPages) {
  // Column 2 of table 1 is a password column. Its filled cells show six stars whatever their
  // length, so 'secret' and '1234' look the same, and asnumber hides the number too. An empty cell
  // still shows as ''.
  const TWatchCase cases[] = {
      {"chartbook", "class TCHARTBOOK"},
      {"chartbook.tabcaption[2]", "'Spectrum'"},
      {"chartbook.tabcaption[9]", "(invalid parameter)"},
      {"chartbook.tabcaption", "(syntax error)"},
      {"chartbook.pages[1]", "(unknown property)"},
      // charts
      {"ChartBook.Charts[2].Caption", "'peaks'"},
      {"chartbook.charts[2].griddx", "0.5000"},
      {"chartbook.charts[2].mouseaction", "'maPan'"},
      {"chartbook.charts[1].mouseaction", "'maDragCrossH'"},
      {"chartbook.charts[2].gridstyle", "'gsNone'"},
      {"chartbook.charts[2].align", "'alNone'"},
      {"chartbook.charts[2].layervisible[3]", "FALSE"},
      {"chartbook.charts[2].layervisible[2]", "TRUE"},
      {"chartbook.charts[2].layervisible[17]", "(invalid parameter)"},
      {"chartbook.charts[2].layervisible", "(syntax error)"},
      {"chartbook.charts[2].classvisible[0]", "TRUE"},
      {"chartbook.charts[2].classvisible[256]", "(invalid parameter)"},
      {"chartbook.charts[2].datacolor", "$000000FF (clRed)"},
      {"chartbook.charts[2].activelayer", "1"},
      {"chartbook.charts[2].crosshair[1]", "TCrossHair"},
      {"chartbook.charts[2].scalepropsy", "TScalePropsVert"},
      {"chartbook.charts[2].foo", "(unknown property)"},
      {"chartbook.charts[0].caption", "(invalid parameter)"},
      {"chartbook.charts[9].caption", "(invalid parameter)"},
      {"chartbook.charts.caption", "(syntax error)"},
      {"chartbook.charts[1,2].caption", "(syntax error)"},
      {"chartbook.charts[2]", "(syntax error)"},
      // tables
      {"chartbook.tables[1].nrofcolumns", "2"},
      {"chartbook.tables[1].nrofrows", "3"},
      {"chartbook.tables[1].header[1]", "'user'"},
      {"chartbook.tables[1].header[3]", "(invalid parameter)"},
      {"chartbook.tables[1].elem[1,1]", "'ann'"},
      {"chartbook.tables[1].elem[1,3]", "''"},
      {"chartbook.tables[1].elem[2,1]", "'******'"},
      {"chartbook.tables[1].elem[2,2]", "'******'"},
      {"chartbook.tables[1].elem[2,3]", "''"},
      {"chartbook.tables[1].asnumber[1,2]", "2.5000"},
      {"chartbook.tables[1].asnumber[2,2]", "******"},
      {"chartbook.tables[1].elem[3,1]", "(invalid parameter)"},
      {"chartbook.tables[1].elem[1,0]", "(invalid parameter)"},
      {"chartbook.tables[1].elem[1]", "(syntax error)"},
      {"chartbook.tables[1].columnispwd[2]", "TRUE"},
      {"chartbook.tables[1].columnispwd", "[FALSE,TRUE]"},
      {"chartbook.tables[1].rowselected", "[FALSE,TRUE,FALSE]"},
      {"chartbook.tables[1].rowselected[4]", "(invalid parameter)"},
      {"chartbook.tables[2].rowenabled",
       "[TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,"
       "TRUE,TRUE,TRUE,...]"},
      {"chartbook.tables[1].options", "[goVertLine,goEditing]"},
      {"chartbook.tables[2].options", "[]"},
      {"chartbook.tables[1].color", "$0000FFFF (clYellow)"},
      {"chartbook.tables[2].color", "$00FFFFFF (clWhite)"},
      {"chartbook.tables[1].commonheaderalignment", "'taCenter'"},
      {"chartbook.tables[1].commonheader", "'Parameter List'"},
      {"chartbook.tables[1].columnalignment[1]", "'taLeftJustify'"},
      {"chartbook.tables[1].columnalignment", "(syntax error)"},
      {"chartbook.tables[1].columncheckmode[2]", "'cmNone'"},
      {"chartbook.tables[1].colwidths[3]", "(invalid parameter)"},
      {"chartbook.tables[1].foo", "(unknown property)"},
      // memos
      {"chartbook.memos[3].lines.count", "2"},
      {"chartbook.memos[3].lines.strings[1]", "'second'"},
      {"chartbook.memos[3].lines.strings[2]", "(invalid parameter)"},
      {"chartbook.memos[3].lines.text", "[first][second]"},
      {"chartbook.memos[3].lines", "(syntax error)"},
      {"chartbook.memos[3].text", "'first\r\nsecond'"},
      {"chartbook.memos[3].wordwrap", "TRUE"},
      {"chartbook.memos[3].readonly", "FALSE"},
      {"chartbook.memos[3].scrollbars", "'ssVertical'"},
      {"chartbook.memos[3].alignment", "'taLeftJustify'"},
      {"chartbook.memos[3].font", "'Courier New'; Size: 10"},
      {"chartbook.memos[4].lines.count", "1"},
      {"chartbook.memos[5].text", "''"},
  };
  std::map<int, QStringList> stops, texts;
  // Appending keeps the order of the cases, which is the only link between an answer and its case.
  for (const auto &c : cases) stops[StopLine] << c.Expr;
  // a long memo text is cut to its first 200 characters
  stops[StopLine] << QStringLiteral("chartbook.memos[4].text");
  // The result must be 0; otherwise the script's output and the compiler's messages are printed to
  // show why the run failed.
  ASSERT_EQ(DebugWatches(Runner, QString::fromLatin1(Book), stops, texts), 0)
      << Output.Lines().join('\n').toStdString() << Compiler.Lines().join('\n').toStdString();
  // If the stop was never reached, the lookup adds an empty list, and the size check below reports
  // it.
  const QStringList &got = texts[StopLine];
  // One more than the cases, for the long memo text added at the end. A wrong size must end the
  // test, since the loop would index past the list.
  ASSERT_EQ(got.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(got[int(i)], cases[i].Text) << cases[i].Expr;
  // The script joins ten digits 21 times, giving 210 characters. The watch keeps 200 of them,
  // which is 20 repeats, and puts the two dots inside the closing quote.
  EXPECT_EQ(got.last(), u'\'' + QStringLiteral("0123456789").repeated(20) + QStringLiteral("..'"));
}

}  // namespace
