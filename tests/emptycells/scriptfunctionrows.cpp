// The rows of the nets over the script's global functions that compute from numbers: each runs
// one call in a script on arrays read from the net's table (the numbers of its columns) and shows
// the result and every output with all their digits.
#include "netrows.h"
#include "tests/scripting/stattest_helpers.h"

#include <QTemporaryDir>

#include <string>

namespace netrows {

namespace {

// The numbers of column Col, top to bottom.
TDoubleArray ColumnNumbers(const TDataTable &Data, int Col) {
  // Cells without a number are skipped, so after a gap the index no longer tells the row: with row
  // 2 empty, v[1] holds row 3. A column with a gap gives a shorter array than a full one, which
  // matters to calls that pair two arrays by index.
  TDoubleArray v;
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if (Data.IsNumber(Col, r)) v.push_back(Data.Elem(Col, r));
  return v;
}

// The script's variables: D1, D2, D3 the numbers of columns 1, 4 and 5, E1 those of the empty
// cell's column, F3 the three one after the other; M1 the three as columns of a table; N1 the
// treatment levels of column 3 and N2 the sample sizes 12, 12, 12 (levels and counts, not data, so
// they are not scaled); U the data's unit (5.1 in the first cell). Show, ShowA, ShowN and ShowM
// write a number, an array, an integer array and a table with 17 digits.
QString Prelude(const TDataTable &Data) {
  // Show starts each line with "= ", the mark by which RunScript tells results from other output.
  // Integers pass through the same Show as doubles, so a count prints as plain digits, and an
  // empty array prints no line. Seventeen significant digits tell any two different doubles apart.
  // The main "begin" stays open here: the statements added below and the row's own code follow it,
  // and RunScript adds the closing "end.".
  QString s = QStringLiteral(
      "var R, X1, X2, X3, X4, X5, X6, U: double; I1, I2, I3: integer; B1: boolean;\n"
      " D1, D2, D3, E1, F1, F2, F3: TDoubleArray; N1, N2, K1: TIntArray; M1, M2, M3, M4: "
      "TDouble2DArray; M5: TDouble2DArray; C1: TInt2DArray; Q2: TBool2DArray; i: integer;\n"
      "procedure Show(x: double); begin couts('= ' + Format('%.17g', [x])); end;\n"
      "procedure ShowA(a: TDoubleArray); var k: integer; begin for k := 0 to Length(a) - 1 do "
      "Show(a[k]); end;\n"
      "procedure ShowN(a: TIntArray); var k: integer; begin for k := 0 to Length(a) - 1 do "
      "Show(a[k]); end;\n"
      "procedure ShowM(m: TDouble2DArray); var k: integer; begin for k := 0 to Length(m) - 1 do "
      "ShowA(m[k]); end;\n"
      "begin\n");
  s += ArrayCode(QStringLiteral("D1"), ColumnNumbers(Data, 1)) + u'\n';
  s += ArrayCode(QStringLiteral("D2"), ColumnNumbers(Data, 4)) + u'\n';
  s += ArrayCode(QStringLiteral("D3"), ColumnNumbers(Data, 5)) + u'\n';
  s += ArrayCode(QStringLiteral("E1"), ColumnNumbers(Data, EmptyCol)) + u'\n';
  // The outer index is the column and the inner one the object: M1[1][4] is the fifth number of
  // D2. Calls that take index ranges of M1 therefore run to 2 in one direction and to 11 in the
  // other.
  s += QStringLiteral("SetLength(M1, 3); M1[0] := D1; M1[1] := D2; M1[2] := D3;\n");
  // Integer division gives blocks of four: i = 0 to 3 become level 1, 4 to 7 level 2 and 8 to 11
  // level 3.
  s += QStringLiteral("SetLength(N1, 12); for i := 0 to 11 do N1[i] := i div 4 + 1;\n");
  s += QStringLiteral("SetLength(N2, 3); N2[0] := 12; N2[1] := 12; N2[2] := 12;\n");
  // F3 holds D1 at 0 to 11, D2 at 12 to 23 and D3 at 24 to 35. The loop reads twelve numbers from
  // each array, so columns 1, 4 and 5 need at least twelve numbers each.
  s += QStringLiteral(
      "SetLength(F3, 36); for i := 0 to 11 do begin F3[i] := D1[i]; "
      "F3[12 + i] := D2[i]; F3[24 + i] := D3[i]; end;\n");
  // If the whole table is multiplied by 10, the first cell is 51 and U becomes 10. Constants
  // written as a multiple of U then grow with the data, and the call still asks the same question.
  // The cell at column 1, row 1 must hold a number for this.
  s += QStringLiteral("U := %1 / 5.1;\n").arg(QString::number(Data.Elem(1, 1), 'g', 17));
  return s;
}

// One run of Code after the prelude: its shown lines, or what went wrong.
QString RunScript(const TDataTable &Data, const QString &Code) {
  // These objects are built on the first run and serve all later ones, so the folder lasts as long
  // as the program. The runner is declared last because it is constructed from the three before
  // it; statics are destroyed in reverse order, so it also goes first.
  static QTemporaryDir dir;
  static TScriptOutput compiler, output;
  static TRecordedStatus status;
  static TScriptRunner runner{compiler, output, status};
  // The three folders are set together, and only while WorkDir is empty: a folder chosen earlier
  // stays in force. The trailing slash lets file names be appended directly.
  if (WorkDir.isEmpty()) WorkDir = ScratchDir = ScriptDir = dir.path() + u'/';
  // Both outputs are shared between runs. Without clearing them, the lines of the previous row
  // would appear in the result of this one.
  compiler.Clear();
  output.Clear();
  // The line break before "end." keeps it apart from the last statement of Code. The whole text is
  // then split at its line breaks, since the runner takes a list of lines.
  const QString source = Prelude(Data) + Code + QStringLiteral("\nend.");
  const int code =
      runner.CompileAndExecuteScript(QStringLiteral("net.iscr"), source.split(u'\n'), true);
  // The completion code is the first line of every result, so a run that ends differently shows a
  // difference even if it printed the same numbers.
  QStringList shown{QString::number(code)};
  // Lines without the mark are passed over. "= 5.1" is shown as "5.1", while the marker line
  // written for a bar is replaced by the trimmed OriginPart, so that the reader of the result
  // finds the split where it expects it.
  for (const QString &line : output.Lines())
    if (line.startsWith(QStringLiteral("= ")))
      shown << (line == QStringLiteral("= at-the-origin") ? OriginPart.trimmed() : line.mid(2));
  // After a run that did not complete, the compiler's messages and the entire output follow,
  // including the lines dropped above, so the cause can be read from the result itself.
  if (code != srCompleted) shown << compiler.Text() << output.Text();
  return shown.join(u'\n');
}

// Routine serves twice: as part of the row's name and, in NettedScriptFunctions, as the name of
// the function covered. Variant tells apart several rows of one routine and may be empty if there
// is just one.
struct TFunctionRow {
  std::string Routine, Variant;
  QString Code;  // the call and the Show statements
};

// The statements that show the arguments named, each a number (x), an array (@a), an integer
// array (%a) or a table (#m).
// A bar: what follows depends on the data's origin by nature (the net's OriginPart).
QString Shown(const QStringList &Names) {
  // The order of Names is the order of the result's lines. {"I1", "@F1"} becomes "Show(I1);
  // ShowA(F1); ". The text after the prefix goes into the script as it stands, so an element such
  // as M4[0][1] can be named as well as a variable.
  QString s;
  for (const QString &n : Names) {
    if (n == u'|')
      s += QStringLiteral("couts('= at-the-origin'); ");
    else if (n.startsWith(u'@'))
      s += QStringLiteral("ShowA(%1); ").arg(n.mid(1));
    else if (n.startsWith(u'%'))
      s += QStringLiteral("ShowN(%1); ").arg(n.mid(1));
    else if (n.startsWith(u'#'))
      s += QStringLiteral("ShowM(%1); ").arg(n.mid(1));
    else
      s += QStringLiteral("Show(%1); ").arg(n);
  }
  return s;
}

// Builds a row whose code is the call on its own line, followed by the statements that print its
// outputs. Names has to list each output worth comparing, because a variable left out never
// reaches the result.
TFunctionRow Call(const std::string &Routine, const std::string &Variant, const QString &Call,
                  const QStringList &Names) {
  return {Routine, Variant, Call + u'\n' + Shown(Names)};
}

// Builds the list anew on each call, first the fixed rows and then those generated in loops over
// script constants. Rows may reuse R, X1, K1 or M2 freely, as RunScript compiles each one behind
// its own prelude. For the same reason a call that changes its arguments cannot disturb the data
// of another row.
std::vector<TFunctionRow> FunctionRows() {
  // A constant measured against the data is multiplied by U: the 5.5 of Perform1SampleTTest
  // becomes 55 when the first cell is 51. Numbers without the data's unit, such as the percentage
  // 30 of PercentileVector, stand bare. Outputs that shift with the origin are named last, behind
  // a bar, even if this breaks the parameter order: LinReg shows X1, X3 and X4 before X2. Calls
  // that work in place get a copy or a second variable, which is then shown.
  std::vector<TFunctionRow> rows = {
      // Tests of one and two samples; reference values in the data's unit.
      Call("Anova1F", "", "R := Anova1F(D1, N1, X1, X2, X3, I1, I2, I3, X4);",
           {"R", "X1", "X2", "X3", "I1", "I2", "I3", "X4"}),
      Call("BartlettTest", "", "R := BartlettTest(M1, N2, X1);", {"R", "X1"}),
      Call("CalcAndTestKurtosis", "", "R := CalcAndTestKurtosis(F3, false, X1, X2, X3);",
           {"R", "X1", "X2", "X3"}),
      Call("CalcAndTestSkewness", "", "R := CalcAndTestSkewness(D2, false, X1, X2, X3);",
           {"R", "X1", "X2", "X3"}),
      Call("CalcFishQ", "", "R := CalcFishQ(D1[0], D2[0], D1[1], D2[1]);", {"R"}),
      Call("ConfidenceInterval", "", "R := ConfidenceInterval(0.05, D1[2], 12);", {"R"}),
      Call("CorrTest", "", "I1 := CorrTest(D1, D2, 0.3, X1, X2);", {"I1", "X1", "X2"}),
      Call("DeanDixonTest", "", "I1 := DeanDixonTest(D2, Dot050, X1);", {"I1", "X1"}),
      Call("DurbinWatsonTest", "", "R := DurbinWatsonTest(D3);", {"R"}),
      Call("FriedmanTest", "", "R := FriedmanTest(M1, X1);", {"R", "X1"}),
      Call("GiniCoeff", "", "R := GiniCoeff(D2);", {"R"}),
      Call("GrubbsTest", "", "I1 := GrubbsTest(D2, 0.05, X1, I2);", {"I1", "X1", "I2"}),
      Call("IsMonotone", "",
           "B1 := IsMonotone(D1); I1 := Ord(B1) + 2 * Ord(IsStrictlyMonotone(D1));", {"I1"}),
      Call("IsStrictlyMonotone", "", "I1 := Ord(IsStrictlyMonotone(M1[0]));", {"I1"}),
      Call("LeveneTest", "", "R := LeveneTest(D2, N1, X1);", {"R", "X1"}),
      Call("LinReg", "", "I1 := LinReg(D1, D2, X1, X2, X3, X4);",
           {"I1", "X1", "X3", "X4", "|", "X2"}),
      Call("MeanAbsDevVector", "Mean", "R := MeanAbsDevVector(D1, 0, X1);", {"R", "X1"}),
      Call("MeanAbsDevVector", "Median", "R := MeanAbsDevVector(D1, 1, X1);", {"R", "X1"}),
      Call("MedianTest", "", "I1 := MedianTest(D1, D2, X1, X2, X3, X4, X5);",
           {"I1", "X1", "X2", "X3", "X4", "X5"}),
      Call("MultiLinReg", "",
           "SetLength(M2, 2); M2[0] := D1; M2[1] := D3; "
           "I1 := MultiLinReg(M2, D2, F1, F2);",
           {"I1", "F1[1]", "F1[2]", "F2[1]", "F2[2]", "|", "F1[0]", "F2[0]"}),
      Call("Perform2SampleTTest", "Paired",
           "R := Perform2SampleTTest(D1, D2, ttPaired, false, X1, X2, X3, X4, X5, X6, R, I1);",
           {"R", "X1", "X2", "X3", "X4", "X5", "X6", "I1"}),
      Call("Perform2SampleTTest", "Pooled",
           "R := Perform2SampleTTest(D1, D2, ttHomoScedastic, true, X1, X2, X3, X4, X5, X6, R, "
           "I1);",
           {"R", "X1", "X2", "X3", "X4", "X5", "X6", "I1"}),
      Call("Perform2SampleTTest", "Welch",
           "R := Perform2SampleTTest(D1, E1, ttHeteroScedastic, false, X1, X2, X3, X4, X5, X6, "
           "R, I1);",
           {"R", "X1", "X2", "X3", "X4", "X5", "X6", "I1"}),
      Call("PearsonCorrCoeff", "", "I1 := PearsonCorrCoeff(D1, D2, X1);", {"I1", "X1"}),
      Call("PercentileVector", "", "R := PercentileVector(30, D2);", {"R"}),
      Call("Perform1SampleChi2Test", "",
           "R := Perform1SampleChi2Test(D1, 0.8 * U, false, X1, X2, X3, I1);",
           {"R", "X1", "X2", "X3", "I1"}),
      Call("Perform1SampleTTest", "",
           "R := Perform1SampleTTest(D1, 5.5 * U, false, X1, X2, X3, I1);",
           {"R", "X1", "X2", "X3", "I1"}),
      Call("PerformFTest", "", "R := PerformFTest(D1, D2, false, X1, X2, X3, X4, X5, I1, I2);",
           {"R", "X1", "X2", "X3", "X4", "X5", "I1", "I2"}),
      Call("PerformKSNormalityTest", "", "R := PerformKSNormalityTest(D1, false);", {"R"}),
      Call("PerformLillieforsTest", "", "R := PerformLillieforsTest(D2, false);", {"R"}),
      Call("PerformMannSiegelTukeyTest", "", "R := PerformMannSiegelTukeyTest(D1, D2, X1);",
           {"R", "X1"}),
      Call("PerformMannWhitneyUTest", "", "R := PerformMannWhitneyUTest(D1, D2, false, X1);",
           {"R", "X1"}),
      Call("RunsTestSerial", "", "R := RunsTestSerial(D2);", {"R"}),
      Call("ShapiroWilkTest", "", "I1 := ShapiroWilkTest(D2, 0, X1, X2);", {"I1", "X1", "X2"}),
      // Ascending x (D1 sorted) against D2 sorted; the intercepts depend on the origin.
      Call("TheilSenEstimator", "",
           "F1 := Copy(D1, 0, 12); F2 := Copy(D2, 0, 12); I1 := SortVector(true, F1, K1); "
           "I1 := SortVector(true, F2, K1); I1 := TheilSenEstimator(F1, F2, X1, X2, X3, X4, X5, "
           "X6);",
           {"I1", "X1", "X3", "X4", "|", "X2", "X5", "X6"}),
      Call("WilcoxonSignedRankTest", "",
           "I1 := WilcoxonSignedRankTest(D1, D2, 0.05, false, X1, X2, X3, X4);",
           {"I1", "X1", "X2", "X3", "X4"}),
      // Matrices and vectors.
      Call("ClassScatterMatrices", "",
           "I1 := ClassScatterMatrices(M1, N1, I2, K1, M2, M3, M4, M5);",
           {"I1", "I2", "%K1", "#M2", "#M3", "#M4", "#M5"}),
      Call("MultiClassLDA", "",
           "I1 := MultiClassLDA(M1, N1, I2, K1, M2, M3, M4, F1); "
           // An eigenvector's sign is arbitrary: each direction (M4[variable][direction]) with
           // its first component >= 0.
           "for i := 0 to 1 do if M4[0][i] < 0 then for I3 := 0 to 2 do M4[I3][i] := -M4[I3][i];",
           // The third direction and eigenvalue of three classes vanish: rounding noise.
           {"I1", "I2", "%K1", "#M2", "#M3", "M4[0][0]", "M4[1][0]", "M4[2][0]", "M4[0][1]",
            "M4[1][1]", "M4[2][1]", "F1[0]", "F1[1]"}),
      Call("Determinant", "",
           "SetLength(M2, 2); M2[0] := Copy(D1, 0, 2); M2[1] := Copy(D2, 3, 2); "
           "R := Determinant(M2);",
           {"R"}),
      Call("EigenDecomposition", "",
           "SetLength(M2, 3); for i := 0 to 2 do SetLength(M2[i], 3); "
           "M2[0][0] := D1[0]; M2[1][1] := D1[1]; M2[2][2] := D1[2]; M2[0][1] := D2[0]; "
           "M2[1][0] := D2[0]; M2[0][2] := D2[1]; M2[2][0] := D2[1]; M2[1][2] := D2[2]; "
           "M2[2][1] := D2[2]; I1 := EigenDecomposition(M2, true, M3, F1);",
           {"I1", "#M3", "@F1"}),
      Call("VectorDotProduct", "", "I1 := VectorDotProduct(D1, D2, X1);", {"I1", "X1"}),
      Call("DistanceOfObjects", "Euclid", "I1 := DistanceOfObjects(M1, dmEuclid, 0, 4, 0, 2, X1);",
           {"I1", "X1"}),
      Call("DistanceOfObjects", "Manhattan",
           "I1 := DistanceOfObjects(M1, dmManhattan, 2, 7, 0, 2, X1);", {"I1", "X1"}),
      Call("FrequDistOfMatrix", "",
           "SetLength(M2, 1); M2[0] := D2; SetLength(Q2, 1); SetLength(Q2[0], 12); "
           "I1 := FrequDistOfMatrix(M2, Q2, 0, 0, 0, 11, 1 * U, 6 * U, 0.5 * U, K1, I2, I3, i);",
           {"I1", "%K1", "I2", "I3", "i"}),
      Call("InvertMatrix", "",
           "SetLength(M2, 2); M2[0] := Copy(D1, 0, 2); M2[1] := Copy(D2, 3, 2); "
           "I1 := InvertMatrix(M2);",
           {"I1", "#M2"}),
      Call("LUdecomposition", "",
           "SetLength(M2, 2); M2[0] := Copy(D1, 0, 2); "
           "M2[1] := Copy(D2, 3, 2); I1 := LUdecomposition(M2, M3, M4);",
           {"I1", "#M3", "#M4"}),
      Call("LUPdecomposition", "",
           "SetLength(M2, 2); M2[0] := Copy(D1, 0, 2); "
           "M2[1] := Copy(D2, 3, 2); I1 := LUPdecomposition(M2, M3, M4, C1, I2);",
           {"I1", "#M3", "#M4", "I2"}),
      Call("MinMaxMatrix", "", "I1 := MinMaxMatrix(M1, 0, 0, 2, 11, X1, X2);", {"I1", "X1", "X2"}),
      Call("MinMaxVector", "", "I1 := MinMaxVector(D2, 0, 0, X1, X2, I2, I3);",
           {"I1", "X1", "X2", "I2", "I3"}),
      Call("FFT", "", "F1 := Copy(D1, 0, 8); SetLength(F2, 8); I1 := FFT(F1, F2, fwRectangle);",
           {"I1", "@F1", "@F2"}),
      Call("MeanCenterColumnsOfMatrix", "",
           "M2 := M1; SetLength(F1, 3); MeanCenterColumnsOfMatrix(M2, F1);", {"@F1", "#M2"}),
      Call("MeanCenterRowsOfMatrix", "",
           "M2 := M1; SetLength(F1, 12); MeanCenterRowsOfMatrix(M2, F1);", {"@F1", "#M2"}),
      Call("MeanVarMatrix", "", "I1 := MeanVarMatrix(M1, 0, 0, 1, 11, X1, X2);",
           {"I1", "X1", "X2"}),
      Call("MeanVarMatrixRing", "", "I1 := MeanVarMatrixRing(M1, 1, 6, 0, 4, X1, X2);",
           {"I1", "X1", "X2"}),
      Call("MeanVarVector", "", "I1 := MeanVarVector(D2, 0, 11, X1, X2);", {"I1", "X1", "X2"}),
      Call("NormalizeColumns", "", "M2 := M1; I1 := NormalizeColumns(M2);", {"I1", "#M2"}),
      Call("NormalizeRows", "", "M2 := M1; I1 := NormalizeRows(M2);", {"I1", "#M2"}),
      Call("VarInflatFact", "",
           "SetLength(K1, 3); K1[0] := 0; K1[1] := 1; K1[2] := 2; "
           "I1 := VarInflatFact(M1, K1, F1, false);",
           {"I1", "@F1"}),
      Call("VectorNorm", "", "R := VectorNorm(D2);", {"R"}),
      // Rescaling, signals and densities.
      Call("EstimateProbDensity", "",
           "I1 := EstimateProbDensity(D1, F1, 4 * U, 8 * U, 1, 0.5 * U, 40, I2, I3, false);",
           {"I1", "@F1", "I2", "I3"}),
      Call("DeriveSignal", "", "F1 := Copy(D2, 0, 12); I1 := DeriveSignal(F1, 1, 5);",
           {"I1", "@F1"}),
      Call("KFilterSignal", "",
           "SetLength(F2, 3); F2[0] := 0.25; F2[1] := 0.5; F2[2] := 0.25; "
           "F1 := Copy(D2, 0, 12); I1 := KFilterSignal(F1, F2);",
           {"I1", "@F1"}),
      Call("KFilterSignalEdgeSpecial", "",
           "SetLength(F2, 5); for i := 0 to 4 do F2[i] := 0.2; F1 := Copy(D2, 0, 12); "
           "I1 := KFilterSignalEdgeSpecial(F1, 2, F2);",
           {"I1", "@F1"}),
      Call("EstimateBaseLineOfSignal", "",
           "SetLength(K1, 4); K1[0] := 0; K1[1] := 10; K1[2] := 20; K1[3] := 35; "
           "I1 := EstimateBaseLineOfSignal(F3, 0, 35, bcPolynomial, 1, 0.01, "
           "3, 2, 3, 0, false, K1, F1);",
           {"I1", "@F1"}),
  };
  // Three operations in two orientations give six rows. The names of the script constants form the
  // variant, as in "eopMeanorVert", so no two rows share a name. K1 is passed with length 0.
  for (const char *op : {"eopMean", "eopStdDev", "eopSum"})
    for (const char *orient : {"orVert", "orHoriz"})
      rows.push_back(Call(
          "EdgeVector", std::string(op) + orient,
          QStringLiteral("SetLength(K1, 0); I1 := EdgeVector(M1, %1, %2, K1, F1);").arg(orient, op),
          {"I1", "@F1"}));
  // Each entry is both a constant in the script's text and the variant in the row's name, so it
  // must be spelled as the script knows it.
  const char *modes[] = {"sctMeanCenter", "sctStandardize", "sctConstSum",  "sctConstSquaredSum",
                         "sctMaxAbs",     "sctRange",       "sctQNormalize"};
  // Each mode gives two rows, one for a vector and one for a matrix, with the same targets.
  for (const char *mode : modes) {
    // Targets without a unit: the range 0 .. 1, the 75th percentile, a sum, a sum of squares and
    // a largest magnitude of 1.
    const QString targets = QString::fromLatin1(mode) == "sctRange"        ? "X1 := 0; X2 := 1;"
                            : QString::fromLatin1(mode) == "sctQNormalize" ? "X1 := 75; X2 := 0;"
                                                                           : "X1 := 1; X2 := 0;";
    // The targets go in as X1 and X2 rather than as literals, so that the values they hold after
    // the call can be shown too. In the template %2, the assignments, stands before %1, the mode;
    // the numbers, not the positions, decide which argument goes where. The scaling works on F1, a
    // copy of D2.
    rows.push_back(Call("RescaleVector", mode,
                        QStringLiteral("F1 := Copy(D2, 0, 12); %2 "
                                       "I1 := RescaleVector(F1, 0, 0, %1, X1, X2);")
                            .arg(mode, targets),
                        {"I1", "X1", "X2", "@F1"}));
    rows.push_back(Call("RescaleMatrix", mode,
                        QStringLiteral("M2 := M1; %2 "
                                       "I1 := RescaleMatrix(M2, 0, 0, 0, 0, %1, X1, X2);")
                            .arg(mode, targets),
                        {"I1", "X1", "X2", "#M2"}));
  }
  return rows;
}

}  // namespace

// Turns each function row into a row of the net. No script runs here: that happens when the net
// calls the stored function with a table, and it can do so repeatedly with different tables.
std::vector<TNetRow> ScriptFunctionRows() {
  std::vector<TNetRow> rows;
  for (const TFunctionRow &f : FunctionRows()) {
    // The names read "ScriptFunction_GiniCoeff" or, with a variant,
    // "ScriptFunction_DistanceOfObjects_Euclid".
    std::string name = "ScriptFunction_" + f.Routine;
    if (!f.Variant.empty()) name += "_" + f.Variant;
    // The code is captured by value. The list returned by FunctionRows lives only until the loop
    // ends, so a captured reference to f would dangle by the time the net calls the function.
    rows.push_back({name, "", ruListwise, false,
                    [code = f.Code](const TDataTable &d) { return RunScript(d, code); }});
  }
  return rows;
}

// Reads the names from the same list that makes the rows, so the two cannot drift apart. Variants
// fall together in the set: the three rows of Perform2SampleTTest give one name.
QSet<QString> NettedScriptFunctions() {
  QSet<QString> names;
  for (const TFunctionRow &f : FunctionRows()) names.insert(QString::fromStdString(f.Routine));
  return names;
}

}  // namespace netrows
