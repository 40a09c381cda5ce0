// The edge cases of the bound classes: trace lines, data flags, the mends of the stack's file
// members and of the program's data matrix, and arrays shared with the caller.
#include "bindings_helpers.h"

#include "datatable/datatable.h"
#include "foundation/arraystack.h"
#include "foundation/matrixbinfile.h"
#include "matrix/mat4d.h"
#include "matrix/matrix.h"
#include "shell/currentdataset.h"

#include <QDir>

namespace {

// Runs short scripts on the bound classes and checks three results: the trace lines in Output, the
// numbers Keep hands to Kept, and the flag DataChangedByScript. The table drives EdgeCase, which
// wraps each body in the declarations below and the creation of five objects, while the other
// tests pass whole scripts. RunOk empties Kept before a run. The script providers, the program's
// matrix stack and the current data table outlive a single test, so fixtures and tests put them
// back themselves.
const char *const Decls =
    "var m, n: TMatrix; v, w: TVector; c: TMat4D; a: TDoubleArray; a2: TDouble2DArray;"
    " ix: TIntArray; h: TIntArray; x, y: double; i, j, k, l: integer; s: string; ok: boolean;\n";

// One script body with its expected trace and flag. The body is placed between the Create calls
// and "end.", so it must end its own last statement.
struct TEdgeCase {
  // Becomes part of the test's name, so it has to be unique and limited to letters, digits and
  // underscores.
  const char *Name;
  const char *Body;
  QStringList Output;  // a line ending in "*" matches as a prefix
  // The state of the flag after the whole body, so a Resize counts too unless DStoreLikeReset
  // follows it.
  bool DataChanged;
};

// Lists the lines each body must trace, in order. Keep, DStoreLikeReset and writes to Elem appear
// in no list, so they must stay silent. Values show rounded: 1 + 2 + 3 + 4 prints as 1.0E+01,
// while the trace 1 + 4 prints as 5.00. The distance case compares the rows (0, 0) and (3, 4),
// hence 5.0. In the equal-size vector case 1, 2, 3 plus ones gives 2, 3, 4 with the sum 9, whereas
// unequal sizes return -1 and leave the sum at 3. A write to Elem outside the matrix still sets
// the flag.
const TEdgeCase EdgeCases[] = {
    {"MatrixFillSetsTheFlag",
     "m.Resize(3, 2); FuncMon(true); m.Fill(1, 3, 1, 2, 0.5);",
     {"Resize (3.00,2.00): TRUE", "FuncMon(TRUE)", "Fill (1,3,1,2,0.50);"},
     true},
    {"MatrixFillSerialLeavesTheFlag", "m.FillSerial(0, 1);", {"FillSerial (0.00,1.00);"}, false},
    {"MatrixSumAndTrace",
     "m.Resize(2, 2); m.Elem[1,1] := 1; m.Elem[2,1] := 2; m.Elem[1,2] := 3; m.Elem[2,2] := 4;"
     " FuncMon(false); FuncMon(true); x := m.Sum(1, 1, 2, 2); x := m.Trace;",
     {"Resize (2.00,2.00): TRUE", "FuncMon(FALSE)", "FuncMon(TRUE)", "Sum (1,1,2,2): 1.0E+01",
      "Trace: 5.00"},
     true},
    {"MatrixResizeWritesRealSizes", "ok := m.Resize(3, 4);", {"Resize (3.00,4.00): TRUE"}, true},
    {"GeometricMeanOfANegativeCellGivesMinusOne",
     "m.Resize(2, 2); m.Elem[1, 1] := -1; x := m.GeometricMean(1, 1, 2, 2); couts('on');",
     {"Resize (2.00,2.00): TRUE", "GeometricMean ([1,1,2,2]): -1.00", "on"},
     true},
    {"RemoveRowOutsideLeavesTheFlag",
     "n.Resize(2, 3); DStoreLikeReset; ok := n.RemoveRow(99);",
     {"Resize (2.00,3.00): TRUE", "RemoveRow (99):FALSE"},
     false},
    {"RemoveRowInsideSetsTheFlag",
     "n.Resize(2, 3); DStoreLikeReset; ok := n.RemoveRow(2);",
     {"Resize (2.00,3.00): TRUE", "RemoveRow (2):TRUE"},
     true},
    {"DistanceWithTwoDigits",
     "m.Resize(2, 2); m.Elem[1, 2] := 3; m.Elem[2, 2] := 4; DStoreLikeReset;"
     " x := m.DistanceOfObjects(dmEuclid, 1, 2);",
     {"Resize (2.00,2.00): TRUE", "DistanceOfObjects (dmEuclid,1,2): 5.0"},
     false},
    {"EdgeVectorListsTenIndices",
     "SetLength(ix, 12); for i := 0 to 11 do ix[i] := 1; i := m.EdgeVector(orVert, eopSum, ix,"
     " v);",
     {"EdgeVector (orVert,[1,1,1,1,1,1,1,1,1,1,...],eopSum,Dest): 0"},
     false},
    {"LoadFromXMLFileShowsNameAndIdentifier",
     "ok := m.LoadFromXMLFile('/a/b/c.xml', 'set1');",
     {"LoadFromXMLFile (\"/a/b/c.xml\",\"set1\"): FALSE"},
     false},
    {"LoadFromXMLFileShortensLongNames",
     "ok := m.LoadFromXMLFile('/first/second/third/fourth/fifth/sixth/seventh/eighth/ninth/c.xml', "
     "'');",
     {"LoadFromXMLFile (\"/../../third/fourth/fifth/sixth/seventh/eighth/ninth/c.xml\",\"\"): "
      "FALSE"},
     false},
    {"OnlyReadingLeavesTheFlag",
     "x := m.Elem[1, 1]; i := m.NrOfColumns; x := m.Determinant; m.MinMax(0, 0, 0, 0, x, y);",
     {"Determinant: 0.00", "MinMax (0,0,0,0,0.00,0.00);"},
     false},
    {"ElemWriteOutsideSetsTheFlag", "m.Elem[5, 5] := 1;", {}, true},
    {"VectorAddOfOtherSizes",
     "v.NrOfElem := 3; w.NrOfElem := 4; v.Fill(1); Keep(v.Add(w)); Keep(v.Subtract(w));"
     " Keep(v.Sum(1, 3));",
     {"Fill (1.00);", "Add (OtherVec): -1", "Subtract (OtherVec): -1", "Sum (1,3): 3.00"},
     false},
    {"VectorAddOfEqualSizes",
     "v.NrOfElem := 3; w.NrOfElem := 3; v.FillSerial(1, 1); w.Fill(1); Keep(v.Add(w));"
     " Keep(v.Sum(1, 3)); Keep(v.Subtract(w));",
     {"FillSerial (1.00,1.00);", "Fill (1.00);", "Add (OtherVec): 0", "Sum (1,3): 9.00",
      "Subtract (OtherVec): 0"},
     false},
    {"VectorMinMaxWithPositions",
     "v.NrOfElem := 3; v.Elem[1] := 5; v.Elem[2] := 1; v.Elem[3] := 9;"
     " v.MinMax(1, 3, x, y, i, j); x := v.Mode(1, 3);",
     {"MinMax (1,3,1.00,9.00,2,3);", "Mode (1,3): 1.00"},
     false},
    {"VectorHistogramAndIntegral",
     "v.NrOfElem := 10; v.FillSerial(0, 0.5); ok := v.Histogram(1, 10, 0, 5, 1, h, i, j, k);"
     " x := v.Integrate(0, 1, imTrapezoidal); i := v.FindExact(1, 10, 1.5);",
     {"FillSerial (0.00,0.50);", "Histogram(1,10,0.00,5.00,1.00,Histo,0,0,2): TRUE",
      "Integrate (0.00,1.00,imTrapezoidal): 0.00"},
     false},
    {"Mat4DReadingLeavesTheFlag",
     "x := c.Elem[1, 1, 1, 1]; x := c.Sum(0, 0, 0, 0, 0, 0, 0, 0);"
     " c.Find(0, 0, 0, 0, 0, 0, 0, 0, 1, i, j, k, l);",
     {"Sum (0,0,0,0,0,0,0,0): 0.00", "Find (0,0,0,0,0,0,0,0,1.00,[1,1,1,1]);"},
     false},
    {"Mat4DDataIDSetsTheFlag", "c.DataID := 'x';", {}, true},
    {"Mat4DSizeSetsTheFlag", "c.NrOfLayers := 3;", {}, true},
    {"Mat4DMirrorSetsTheFlag", "c.MirrorLayers;", {"MirrorLayers();"}, true},
    {"Mat4DQuietMembersLeaveTheFlag",
     "c.FillSerial(1, 1); SetLength(a2, 1, 1); i := c.AccumulateLayer(1, 1, a2);"
     " i := c.CopyArrayToLayer(a2, 1, 1, 1, 1); c.Cut(0, 0, 0, 0, 0, 0, 0, 0);"
     " ok := c.Transpose; i := c.FillLayer(1, 1, 0, 1, 0);",
     {"FillSerial (1.00,1.00);", "AccumulateLayer (1,1,Src): 0",
      "CopyArrayToLayer (SrcArray,1,1,1,1): 0", "Cut (0,0,0,0,0,0,0,0);", "Transpose (): TRUE",
      "FillLayer (1,1,0,1.00,0.00): 0"},
     false},
};

class EdgeCase : public BindingsTest, public ::testing::WithParamInterface<TEdgeCase> {
 protected:
  // The base constructor has already added the bindings and Keep, so this provider joins them.
  EdgeCase() {
    // resets the flag in the middle of a script, so that a case shows what one member does
    TScriptApiProvider p;
    p.Name = QStringLiteral("edge reset");
    p.LibraryHeads = {
        {"procedure DStoreLikeReset;", [](TPsCall &) { DataChangedByScript = false; }, QString()}};
    AddScriptApiProvider(std::move(p));
  }
  // The name must match the one registered above, or the provider would stay registered after the
  // case.
  ~EdgeCase() override { RemoveScriptApiProvider(QStringLiteral("edge reset")); }
};

TEST_P(EdgeCase, TraceAndFlag) {
  const TEdgeCase &e = GetParam();
  // The call to arg applies to the second literal alone, because a member call binds tighter than
  // +. The declarations are therefore not searched for a place marker.
  RunOk(QString::fromLatin1(Decls) +
        QStringLiteral("begin m := TMatrix.Create(nil); n := TMatrix.Create(nil);"
                       " v := TVector.Create(nil); w := TVector.Create(nil);"
                       " c := TMat4D.Create(nil); %1 end.")
            .arg(QString::fromLatin1(e.Body)));
  const QStringList lines = Output.Lines();
  // A surplus line fails here as well as a lacking one, and the loop below can index both lists
  // without a check.
  ASSERT_EQ(lines.size(), e.Output.size()) << lines.join(" | ").toStdString();
  for (int i = 0; i < lines.size(); ++i) {
    if (e.Output[i].endsWith(u'*'))
      EXPECT_TRUE(lines[i].startsWith(e.Output[i].chopped(1))) << lines[i].toStdString();
    else
      EXPECT_EQ(lines[i], e.Output[i]);
  }
  // Nothing in this test clears the flag beforehand, so the cases expecting false rely on each run
  // starting with it cleared.
  EXPECT_EQ(DataChangedByScript, e.DataChanged);
}

INSTANTIATE_TEST_SUITE_P(Bindings, EdgeCase, ::testing::ValuesIn(EdgeCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// With all elements 0 there is no direction to stretch, so setting Leng to 3 still reads back 0.
// With elements 2 and 0 the length is 2, and setting it to 4 doubles the first element to 4. The
// empty mark is gone once values have been written.
TEST_F(BindingsTest, VectorEmptyMarkAndLengthValues) {
  RunOk(
      "var v: TVector; begin v := TVector.Create(nil); v.NrOfElem := 2; v.IsEmpty := true;"
      " Keep(Ord(v.IsEmpty)); v.Leng := 3; Keep(v.Leng); v.Elem[1] := 2;"
      " Keep(Ord(v.IsEmpty)); v.Leng := 4; Keep(v.Elem[1]); end.",
      false);
  EXPECT_EQ(Kept, std::vector<double>({1, 0, 0, 4}));
}

// The matrix has 2 columns and 3 rows filled column by column, so column 2 is 4, 5, 6. The array
// keeps its length of 2 and the 6 is dropped. Reading b[1] as 5 shows that a and b still share one
// array; a copy that gave a new storage would break that. Row 3 then gives 3 and 6.
TEST_F(BindingsTest, CopiesIntoAValueArrayAreSeenByTheCaller) {
  RunOk(
      "var m: TMatrix; a, b: TDoubleArray; begin m := TMatrix.Create(nil); m.Resize(2, 3);"
      " m.FillSerial(1, 1); SetLength(a, 2); b := a; m.CopyColTo1DArray(a, 2, 1, 3, 0);"
      " Keep(Length(a)); Keep(a[0]); Keep(b[1]); m.CopyRowTo1DArray(a, 3, 1, 2, 0);"
      " Keep(a[0]); Keep(a[1]); end.",
      false);
  EXPECT_EQ(Kept, std::vector<double>({2, 4, 5, 3, 6}));
}

// The array starts as 5 by 7 and must come back as 3 by 2, with the columns as the first index.
// The leading 0 is the call's own result.
TEST_F(BindingsTest, DuplicateDataAsArrayGivesTheMatrixShape) {
  RunOk(
      "var m: TMatrix; a: TDouble2DArray; begin m := TMatrix.Create(nil); m.Resize(3, 2);"
      " SetLength(a, 5, 7); Keep(m.DuplicateDataAsArray(a)); Keep(Length(a));"
      " Keep(Length(a[2])); end.",
      false);
  EXPECT_EQ(Kept, std::vector<double>({0, 3, 2}));
}

TEST_F(BindingsTest, UnmarkedChangesOfTheProgramsDataMatrixSetTheFlag) {
  // the program's data matrix is the value matrix of DStore, bound before each run
  CurrentDataTable().Resize(2, 2);
  // A reference into the table, not a copy: the script has to change the program's own matrix for
  // the flag to be set.
  TMatrix &data = *CurrentDataTable().NumericData();
  TScriptApiProvider p;
  p.Name = QStringLiteral("data matrix");
  // The getter captures a local by reference, so the provider must be removed before this test
  // returns.
  p.Variables = {{"DataMat", "TMatrix", true, [&] { return static_cast<void *>(&data); }}};
  AddScriptApiProvider(std::move(p));
  // Each call gets a run of its own, so a flag set by one cannot hide that another leaves it
  // alone.
  for (const char *call : {"DataMat.FillSerial(1, 1)", "DataMat.SMult(2)", "DataMat.Transpose",
                           "DataMat.ExchangeRows(1, 2)", "DataMat.NrOfRows := 3"}) {
    RunOk(QStringLiteral("begin %1; end.").arg(QString::fromLatin1(call)), false);
    EXPECT_TRUE(DataChangedByScript) << call;
  }
  // The same kind of calls on a matrix the script created must leave the flag false, even though
  // the run before ended with it true.
  RunOk("var m: TMatrix; begin m := TMatrix.Create(nil); m.FillSerial(1, 1); m.SMult(2); end.",
        false);
  EXPECT_FALSE(DataChangedByScript);
  // Freeing the program's matrix from a script is turned into a warning and the run still
  // completes, since the table goes on using the object.
  RunOk("begin DataMat.Free; end.", false);
  EXPECT_EQ(Output.Lines(), QStringList({"TMatrix.Free: ***** WARNING: the object belongs to the "
                                         "program and is not freed *****"}));
  RemoveScriptApiProvider(QStringLiteral("data matrix"));
  // The table is shared by the whole process, so it is emptied for the tests that follow.
  CurrentDataTable().Clear();
}

TEST_F(BindingsTest, ExchangeOutsideTheMatrixRaises) {
  EXPECT_EQ(Run("var m: TMatrix; begin m := TMatrix.Create(nil); m.ExchangeRows(1, 5); end."), -1);
  EXPECT_TRUE(Output.Text().startsWith("Index out of range")) << Output.Text().toStdString();
}

class StackFiles : public BindingsTest {
 protected:
  // MatStack in a script is this same program-wide stack. It is cleared before and after, so
  // entries cannot pass between tests.
  StackFiles() { ProgramMatStack().Clear(); }
  ~StackFiles() override { ProgramMatStack().Clear(); }
};

TEST_F(StackFiles, AFailedPopToFileLeavesTheStackAsItWas) {
  // A directory under the target name makes opening the file for writing fail.
  QDir(WorkDir).mkpath("folder.bin");
  RunOk(
      "var a: TDouble2DArray; begin SetLength(a, 2, 2); a[1][1] := 3;"
      " Keep(MatStack.Push(a, 'kept')); Keep(MatStack.PopToFile('folder.bin'));"
      " Keep(MatStack.NumEntries); Keep(MatStack.PopToFile('top.bin'));"
      " Keep(MatStack.NumEntries); end.");
  // Push gives 1, the failed pop gives -2 and the count stays 1; the second pop gives 0 and leaves
  // the stack empty.
  EXPECT_EQ(Kept, std::vector<double>({1, -2, 1, 0, 0}));
  EXPECT_EQ(Output.Lines(), QStringList({"Push (Arr,\"kept\"): 1", "PopToFile (folder.bin): -2",
                                         "PopToFile (top.bin): 0"}));
  EXPECT_TRUE(QFile::exists(WorkDir + "top.bin"));
}

TEST_F(StackFiles, FileMembersFollowTheWriteRule) {
  EXPECT_EQ(Run("var a: TDouble2DArray; begin SetLength(a, 1, 1); MatStack.Push(a, 'x');"
                " MatStack.PopToFile('/proc/outside.bin'); end."),
            -1);
  EXPECT_TRUE(Output.Text().contains("Scripts may not write")) << Output.Text().toStdString();
  // The write rule is applied before the entry is taken off, so the refused call loses no data.
  // This entry also gives SaveArray a valid index in the next run.
  EXPECT_EQ(ProgramMatStack().NumEntries(), 1);
  EXPECT_EQ(Run("begin MatStack.SaveArray(1, '../outside.bin'); end."), -1);
}

TEST_F(StackFiles, PushFromFileRefusesCountsTheFileCannotHold) {
  TMatBinHeader header;
  // The header promises 10,000,000,000 cells while the file ends right after it. The load has to
  // compare the counts with the file and return -2, the same result as for a file that does not
  // exist.
  header.NrColumns = 100000;
  header.NrRows = 100000;
  QFile f(WorkDir + "huge.bin");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(WriteMatBinHeader(f, header));
  // Closing writes out the buffered header before the script opens the file.
  f.close();
  RunOk(
      "begin Keep(MatStack.PushFromFile('huge.bin')); Keep(MatStack.PushFromFile('none.bin'));"
      " Keep(MatStack.NumEntries); end.",
      false);
  EXPECT_EQ(Kept, std::vector<double>({-2, -2, 0}));
}

TEST_F(BindingsTest, Mat4DLoadBinaryAcceptsAnyFormatNumber) {
  TMat4D cube;
  cube.Resize(2, 2, 2, 1);
  cube.FillSerial(1, 1);
  const QString name = WorkDir + "cube.bin";
  ASSERT_EQ(cube.SaveBinary(name, 0, 0), 0);
  QFile f(name);
  // ReadWrite keeps the saved content; WriteOnly alone would truncate the file and lose the cells.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(MatBinFormatAt);
  // The number 2 as four bytes, lowest first, written over the format field alone.
  const char two[4] = {2, 0, 0, 0};
  f.write(two, 4);
  f.close();
  TMat4D strict;
  // The class itself refuses the changed number, which shows that it is the script member that
  // accepts it. The cube holds 1 to 8, so its last cell reads 8.
  EXPECT_NE(strict.LoadBinary(name, 0, 0), 0);
  RunOk(
      "var c: TMat4D; begin c := TMat4D.Create(nil); Keep(c.LoadBinary('cube.bin', 0, 0));"
      " Keep(c.Elem[2, 2, 2, 1]); end.",
      false);
  EXPECT_EQ(Kept, std::vector<double>({0, 8}));
}

}  // namespace
