// Watch expressions: their parts and indices, and their texts in a paused debug run for plain
// variables and for each class with a renderer.
#include "scripting/editor/watcheval.h"
#include "scripting/bindings/classtables.h"
#include "tests/scripteditor/watch_helpers.h"
#include "tests/scripting/scripting_helpers.h"

#include <map>

namespace {

// Checks how a watch expression is split into parts and what text it shows while a script is
// paused. The parse test calls ParseWatchExpression directly: its result is the number of parts,
// -1 for brackets that do not pair up and -2 for a seventh index. The WatchRun tests go through a
// real debug run: Watch queues the expressions of a table under a script line, Debug runs the
// script and collects the texts, and ExpectTexts compares them by position. So Watch has to come
// before Debug, and ExpectTexts needs the same line and table as Watch.
TEST(WatchExpression, PartsIndicesAndErrors) {
  TWatchExpr w;
  EXPECT_EQ(ParseWatchExpression(QStringLiteral("ChartBook.Charts[2].Caption"), w), 3);
  EXPECT_EQ(w.Parts, QStringList({"chartbook", "charts", "caption"}));
  // There is one count per part, so the index of charts sits at Indices[1][0] and the parts
  // without brackets count 0.
  EXPECT_EQ(w.IndexCounts, std::vector<int>({0, 1, 0}));
  EXPECT_EQ(w.Indices[1][0], 2);
  EXPECT_EQ(ParseWatchExpression(QStringLiteral("dtab.elem[3, x]"), w), 2);
  EXPECT_EQ(w.IndexCounts[1], 2);
  EXPECT_EQ(w.Indices[1][0], 3);
  // An index that is not a plain number is stored as -1, with its source text kept in IndexTexts.
  EXPECT_EQ(w.Indices[1][1], -1);
  EXPECT_EQ(w.IndexTexts[1][1], "x");
  EXPECT_EQ(ParseWatchExpression(QStringLiteral("m4.elem[1,2,3,4,5,6]"), w), 2);
  EXPECT_EQ(w.IndexCounts[1], 6);
  EXPECT_EQ(ParseWatchExpression(QStringLiteral("m4.elem[1,2,3,4,5,6,7]"), w), -2);
  EXPECT_EQ(ParseWatchExpression(QStringLiteral("mat.elem[1,2"), w), -1);
  EXPECT_EQ(ParseWatchExpression(QStringLiteral("mat.elem]1,2["), w), -1);
  // The inner bracket closes a[1] while the outer one stays open, so finding some closing bracket
  // is not enough.
  EXPECT_EQ(ParseWatchExpression(QStringLiteral("mat.elem[a[1], 2"), w), -1);
  // an index may be an expression with brackets, dots and commas of its own
  EXPECT_EQ(ParseWatchExpression(QStringLiteral("DStore.Elem[idx[j, 1], p.X + 1]"), w), 2);
  EXPECT_TRUE(w.IsPath);
  EXPECT_EQ(w.Parts, QStringList({"dstore", "elem"}));
  EXPECT_EQ(w.IndexCounts[1], 2);
  EXPECT_EQ(w.IndexTexts[1][0], "idx[j, 1]");
  EXPECT_EQ(w.IndexTexts[1][1], "p.X + 1");
  // Arithmetic or outer parentheses are valid without forming a path: the result stays positive
  // and IsPath tells the two kinds apart.
  for (const char *expr : {"dtab.nrofrows * 2", "j + 1.5", "(j)", "mat.elem[1, 2] - 1"}) {
    EXPECT_GT(ParseWatchExpression(QLatin1String(expr), w), 0) << expr;
    EXPECT_FALSE(w.IsPath) << expr;
  }
}

struct TEvalWatchCase {
  const char *Expr;
  const char *Text;
};

// A debug run that stops at the lines of Stops and reads the watches there.
class WatchRun : public RunnerTest {
 protected:
  // Expression -> text at the first stop at the given line.
  std::map<int, QStringList> Stops;
  // Holds the texts of a line in the order in which its expressions were queued in Stops.
  std::map<int, QStringList> Texts;

  template <size_t N>
  void Watch(int Line, const TEvalWatchCase (&Cases)[N]) {
    // This appends, so two tables queued for one line would run together and fail the size check
    // in ExpectTexts.
    for (const auto &c : Cases) Stops[Line] << c.Expr;
  }
  int Debug(const QString &source) { return DebugWatches(Runner, source, Stops, Texts); }
  template <size_t N>
  void ExpectTexts(int Line, const TEvalWatchCase (&Cases)[N]) {
    // For a line the run never reached, operator[] creates an empty list. The fatal size check
    // reports that and keeps the loop from indexing past the end.
    ASSERT_EQ(Texts[Line].size(), N);
    for (size_t i = 0; i < N; ++i) EXPECT_EQ(Texts[Line][int(i)], Cases[i].Text) << Cases[i].Expr;
  }
  static void SetUpTestSuite() { AddScriptBindingsApi(); }
};

const char *Objects = R"(program w;
var mat, nomat: TMatrix; vec: TVector; sl: TStringList; dtab: TDataTable; bf: TBitFld;
  aa: TAssocArray; m4: TMat4D; st: T2DArrayStack; fm: TFeatureMatrix; cf: TCurveFit;
  mbl: TMemBasedLearner; n: integer; arr: TDouble2DArray; ms: TMemoryStream;
procedure Inner;
var x: integer;
begin
  x := 42;
  x := x + 1;
end;
begin
  mat := TMatrix.Create(nil); mat.Resize(3, 4); mat.Elem[2, 3] := 1.5; mat.DataID := 'ab';
  vec := TVector.Create(nil); vec.Resize(25); for n := 1 to 25 do vec.Elem[n] := n;
  sl := TStringList.Create; sl.Add('first'); sl.Add('second');
  dtab := TDataTable.Create(nil); dtab.Resize(2, 3); dtab.Elem[1, 2] := 2.25;
  dtab.ColName[2] := 'pH'; dtab.Comment := 'c';
  bf := TBitFld.Create(nil); bf.Size := 12; bf.Bit[3] := true;
  aa := TAssocArray.Create(nil); aa.Add('k', 7);
  m4 := TMat4D.Create(nil); m4.Resize(2, 2, 2, 2); m4.Elem[1, 2, 1, 2] := 3;
  st := T2DArrayStack.Create(nil); SetLength(arr, 1, 1); st.Push(arr, 'first');
  fm := TFeatureMatrix.Create(nil); fm.Resize(2, 3);
  cf := TCurveFit.Create(nil); cf.EnterStatValue(1, 2); cf.EnterStatValue(2, 4);
  mbl := TMemBasedLearner.Create(nil); ms := TMemoryStream.Create;
  Inner;
  n := 0;
end.)";

TEST_F(WatchRun, TextsOfPlainVariablesAndObjects) {
  // The stop comes before the line is executed, so x is still 42. The global n keeps 25, the last
  // value of the loop that filled vec. An index on a plain variable is ignored.
  const TEvalWatchCase local[] = {
      {"x", "42"}, {"x[3]", "42"}, {"n", "25"}, {"unknown", "(unknown identifier)"}};
  // Resize takes columns before rows, so mat has 3 columns and 4 rows. Bounds differ by class:
  // mat.elem[9,9] reads as 0, while dtab.elem[0,1] is an invalid parameter. String lists count
  // from 0, so with two entries index 2 is outside. A vector list stops after 20 of the 25
  // elements. With size 12 the bit field shows bits 0 to 12, thirteen letters with the T in fourth
  // place for bit 3, and bit 13 is refused.
  const TEvalWatchCase global[] = {
      {"mat", "class TMATRIX"},
      {"MAT.NrOfRows", "4"},
      {"mat.nrofcolumns", "3"},
      {"mat.elem[2,3]", "1.5000"},
      {"mat.elem[9,9]", "0.0000"},
      {"mat.elem[2]", "(syntax error)"},
      {"mat.dataid", "'ab'"},
      {"mat.foo", "(unknown property)"},
      {"mat.elem[1,2,3,4,5,6,7]", "(syntax error)"},
      {"mat.elem[1,2", "(syntax error)"},
      {"nomat", "nil"},
      {"nomat.nrofrows", "nil"},
      {"vec.nrofelem", "25"},
      {"vec.elem[2]", "2.0000"},
      {"vec.elem",
       "[1.000,2.000,3.000,4.000,5.000,6.000,7.000,8.000,9.000,10.00,11.00,12.00,13.00,14.00,"
       "15.00,16.00,17.00,18.00,19.00,20.00,...]"},
      {"vec.isempty", "FALSE"},
      {"sl", "class TSTRINGLIST"},
      {"sl.strings[0]", "'first'"},
      {"sl.lines[1]", "'second'"},
      {"sl.strings[-1]", "(invalid parameter)"},
      {"sl.strings[2]", "(invalid parameter)"},
      {"sl.count", "2"},
      {"sl.text", "[first][second]"},
      {"sl.casesensitive", "FALSE"},
      {"dtab.elem[1,2]", "2.2500"},
      {"dtab.elem[0,1]", "(invalid parameter)"},
      {"dtab.foo", "(unknown property)"},
      {"dtab.colname[2]", "'pH'"},
      {"dtab.nrofrows", "3"},
      {"dtab.comment", "c"},
      {"dtab.isempty[2,1]", "FALSE"},
      {"dtab.isnumber[1,2]", "TRUE"},
      {"dtab.colattrib", "[0,0]"},
      {"bf.size", "12"},
      {"bf.bit[3]", "TRUE"},
      {"bf.bit[13]", "(invalid parameter)"},
      {"bf.bit", "FFFTFFFFFF FFF"},
      {"aa.numentries", "1"},
      {"aa.keys[1]", "'k'"},
      {"aa.values[1]", "7"},
      {"aa.keys[2]", "(invalid parameter)"},
      {"m4.nroftimeslots", "2"},
      {"m4.elem[1,2,1,2]", "3.0000"},
      {"m4.elem[1,2,1]", "(syntax error)"},
      {"st.numentries", "1"},
      {"st.arrayname[1]", "'first'"},
      {"fm.nfeatures", "2"},
      {"fm.nobjects", "3"},
      {"fm.featprops[1].featkind", "'undefined'"},
      {"fm.featprops[3].featkind", "(invalid parameter)"},
      {"cf.numdata", "2"},
      {"cf.datay[2]", "4.0000"},
      {"cf.datax", "[1.000,2.000]"},
      {"mbl.distmode", "'mblDistEuclid'"},
      {"mbl.modeldata.nrofrows", "1"},
      {"mbl.modeldata", "(syntax error)"},
      {"ms", "class TMEMORYSTREAM"},
      {"ms.size", "(unknown identifier)"},
  };
  Watch(9, local);
  Watch(25, global);
  ASSERT_EQ(Debug(QString::fromLatin1(Objects)), 0) << Output.Lines().join('\n').toStdString();
  ExpectTexts(9, local);
  ExpectTexts(25, global);
}

// Paused inside loops: indices are expressions over the run's variables, the routine's own first,
// and a watch that is no path is an expression of its own.
TEST_F(WatchRun, IndicesAndExpressionsUseTheRunsVariables) {
  const char *source = R"(program loops;
var dtab: TDataTable; idx: array of integer; i, j: integer; r: double;
procedure Scan(t: TDataTable);
var c: integer;
begin
  for c := 1 to 2 do
    r := t.Elem[c, 1];
end;
begin
  dtab := TDataTable.Create(nil); dtab.Resize(3, 4);
  dtab.ColName[1] := 'Alcohol'; dtab.ColName[2] := 'Malic'; dtab.ColName[3] := 'Ash';
  dtab.Elem[1, 2] := 13.2; dtab.Elem[2, 3] := 1.78; dtab.Elem[3, 4] := 2.5;
  SetLength(idx, 2); idx[0] := 3; idx[1] := 2;
  for j := 1 to 2 do
    for i := 2 to 3 do
      r := dtab.Elem[j, i];
  Scan(dtab);
end.)";
  // (j + 5) div 2 is 3 and so names 'Ash'; idx[j] is idx[1] = 2 and gives 'Malic'. Paths and
  // expressions print differently: the cell 13.2 shows as 13.2000 when read as a path, but ten
  // times it shows as 132, and booleans are TRUE in one and True in the other.
  const TEvalWatchCase inLoop[] = {
      // j = 1, i = 2
      {"dtab.ColName[j]", "'Alcohol'"},
      {"dtab.colname[1]", "'Alcohol'"},
      {"dtab.Elem[j, i]", "13.2000"},
      {"dtab.Elem[j + 1, i + 1]", "1.7800"},
      {"dtab.ColName[(j + 5) div 2]", "'Ash'"},
      {"dtab.ColName[idx[j]]", "'Malic'"},
      {"dtab.ColName[idx[j - 1]]", "'Ash'"},
      {"dtab.Elem[idx[0], dtab.NrOfRows]", "2.5000"},
      {"dtab.IsEmpty[j, i]", "FALSE"},
      {"dtab.ColName[j * 4]", "(invalid parameter)"},
      {"dtab.ColName[r]", "(invalid parameter)"},
      {"dtab.ColName[q]", "(unknown identifier)"},
      {"dtab.Elem[j, i", "(syntax error)"},
      {"j + 1", "2"},
      {"i * j - 5", "-3"},
      {"-j", "-1"},
      {"(j = 1) and (i > 1)", "True"},
      {"not (j = 1)", "False"},
      {"dtab.NrOfRows * 2", "8"},
      {"dtab.Elem[j, i] * 10", "132"},
      // one row past the end is an error, as in the run, never 0
      {"dtab.Elem[j, i + 3] * 10", "(Row index 5 out of range (the table has 4 rows))"},
      {"dtab.Elem[j, dtab.NrOfRows + 1]", "(invalid parameter)"},
      {"idx[j]", "2"},
      {"idx[j + 5]", "(invalid parameter)"},
      {"i div (j - 1)", "(Division by zero)"},
      {"j +", "(syntax error)"},
  };
  // Here c is local to Scan and j is global, so c * 10 + j is 10 + 2. The cell t.Elem[3, 4], read
  // through the parameter, prints as 2.5 without the padding to four decimals.
  const TEvalWatchCase inRoutine[] = {
      // c = 1, j = 2 after its loop
      {"dtab.ColName[c]", "'Alcohol'"},
      {"c * 10 + j", "12"},
      {"t.Elem[c + 2, c + 3]", "2.5"},
  };
  Watch(16, inLoop);
  Watch(7, inRoutine);
  ASSERT_EQ(Debug(QString::fromLatin1(source)), 0) << Output.Lines().join('\n').toStdString();
  ExpectTexts(16, inLoop);
  ExpectTexts(7, inRoutine);
}

}  // namespace
