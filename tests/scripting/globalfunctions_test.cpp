// The global script functions for arrays, matrices, signals and colours called from scripts:
// results, var outputs, trace lines and the edge cases of each family.
#include "scripting_helpers.h"

#include "foundation/random.h"
#include "shell/commdata.h"

namespace {

// Runs small generated scripts and compares what they print, line for line, with expected texts. A
// case gives declarations and statements; RunCase wraps them into a program and Check runs a list
// of such cases one after the other. With FuncMon on, a called function adds a trace line with its
// arguments and result, so those lines are part of the expected output, in order with the couts
// lines. Tests that need another outcome than completion, a seed, a clock or files call RunCase
// themselves.
struct TScriptCase {
  // Only used in failure messages, to tell which case of a list went wrong.
  const char *Name;
  // Declarations that continue the var section RunCase has opened, so they come without the word
  // var. Empty when r, r2, mn and vr are enough.
  const char *Vars;
  const char *Body;
  // The complete expected output: an extra or missing line fails the case just as a wrong one
  // does.
  std::vector<const char *> Lines;  // the script output
};

class GlobalFunctionsTest : public RunnerTest {
 protected:
  // Builds the program text around the case and returns the status of the run. The variables r,
  // r2, mn and vr are declared for every script, so a case must not declare them again.
  int RunCase(const QString &vars, const QString &body) {
    return Run(QStringLiteral("program t;\nvar r, r2: integer; mn, vr: double;\n") + vars +
               QStringLiteral("\nbegin\n") + body + QStringLiteral("\nend."));
  }
  void Check(const std::vector<TScriptCase> &cases) {
    for (const TScriptCase &c : cases) {
      // EXPECT instead of ASSERT, so that one broken case does not hide the results of those
      // behind it.
      EXPECT_EQ(RunCase(c.Vars, c.Body), srCompleted)
          << c.Name << ": " << Output.Text().toStdString() << Compiler.Text().toStdString();
      QStringList expected;
      for (const char *l : c.Lines) expected << QString::fromUtf8(l);
      EXPECT_EQ(Output.Lines(), expected) << c.Name;
    }
  }
};

// Printed whether the monitor is on or off, and before the trace line, since the function still
// does its work.
const char *const Deprecated =
    "CopyArrayColumn:  ***** WARNING: Function deprecated, see help for replacement *****";

// The first index is the column and the second the row. Resize2DArray(M, 5, 3) filled from 0 holds
// 3 * i + j in M[i][j], so row 2 runs from 2 to 14, and the end given as 0 is traced as 4, the
// last column. For column 1 of a 2 by 3 array the values are 3 to 5. Copying and converting round
// halves to the even number: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
TEST_F(GlobalFunctionsTest, ArraysAreCreatedCopiedAndConverted) {
  // Resizing keeps old cells and sets new ones to 0: "504" is the kept 5, a new 0 and the length
  // 4. Filling the diagonal clears the rest, so 2 + 0 is printed, not 3.5. Thresholds include
  // equality: of the values 0 to 3, two reach 2 and three reach 1, hence "23". A limit of 3 cell
  // positions returns 3 although four cells match. The index of SortVector gives each old position
  // its new one: 3, 1, 2 is sorted to 1, 2, 3, so I[0] is 2 and I[2] is 1.
  Check({
      {"a whole row",
       "M: TDouble2DArray; D: TDoubleArray;",
       "Resize2DArray(M, 5, 3); Fill2DArraySerial(M, 0, 1); SetLength(D, 5);\n"
       "FuncMon(true); r := Copy2DRowTo1DArray(M, 2, 0, 0, D, 0); FuncMon(false);\n"
       "couts(FloatToStr(D[0]) + ' ' + FloatToStr(D[4]));",
       {"FuncMon(TRUE)", "Copy2DRowTo1DArray (Src,[2,0,4],Dest,0): 0", "FuncMon(FALSE)", "2 14"}},
      {"a whole column",
       "M: TDouble2DArray; D: TDoubleArray;",
       "Resize2DArray(M, 2, 3); Fill2DArraySerial(M, 0, 1); SetLength(D, 3);\n"
       "FuncMon(true); r := Copy2DColTo1DArray(M, 1, 0, 0, D, 0); FuncMon(false);\n"
       "couts(FloatToStr(D[0]) + ' ' + FloatToStr(D[2]));",
       {"FuncMon(TRUE)", "Copy2DColTo1DArray (Src,[1,0,2],Dest,0): 0", "FuncMon(FALSE)", "3 5"}},
      {"deprecated, monitor off",
       "M: TDouble2DArray; D: TDoubleArray;",
       "Resize2DArray(M, 2, 3); r := CopyArrayColumn(M, 1, 0, 0, D); couts(IntToStr(Length(D)));",
       {Deprecated, "3"}},
      {"deprecated, monitor on",
       "M: TDouble2DArray; D: TDoubleArray;",
       "Resize2DArray(M, 2, 3); FuncMon(true); r := CopyArrayColumn(M, 1, 0, 0, D);",
       {"FuncMon(TRUE)", Deprecated, "CopyArrayColumn (SrcArr,[1,0,2],DstArr): 0"}},
      {"cell positions",
       "B: TBool2DArray; P: TInt2DArray;",
       "r := ListCellPositionsBool(B, true, 0, P); couts(IntToStr(r));\n"
       "ResizeBool2DArray(B, 2, 3); B[1][2] := true; B[0][1] := true;\n"
       "FuncMon(true); r := ListCellPositionsBool(B, true, 0, P); FuncMon(false);\n"
       "couts(IntToStr(r) + ' ' + IntToStr(P[0][0]) + IntToStr(P[1][0]) + ' ' + "
       "IntToStr(P[0][1]) + IntToStr(P[1][1]));\n"
       "r := ListCellPositionsBool(B, false, 3, P); couts(IntToStr(r) + IntToStr(Length(P[0])));",
       {"-1", "FuncMon(TRUE)", "ListCellPositionsBool: (Arr,TRUE,6,CellPos): 2", "FuncMon(FALSE)",
        "2 01 12", "33"}},
      {"random fill refused",
       "D: TDoubleArray;",
       "SetLength(D, 2); D[0] := 7; r := RandomFillVector(D, 0, 0, 0);\n"
       "couts(IntToStr(r) + ' ' + FloatToStr(D[0])); r := RandomFillVector(D, 2, 0, 1);\n"
       "couts(IntToStr(r) + ' ' + FloatToStr(D[0]));\n"
       "FuncMon(true); r := RandomFillVector(D, 1, 0, 1);",
       {"-2 7", "-1 7", "FuncMon(TRUE)", "RandomFillVector (Vec,[1.00,0.00,1.00]): 0"}},
      {"rounding to integers",
       "D: TDoubleArray; I: TIntArray;",
       "SetLength(D, 3); D[0] := 2.5; D[1] := 3.5; D[2] := -2.5; r := VectorCopyToInt(D, I);\n"
       "couts(IntToStr(I[0]) + ' ' + IntToStr(I[1]) + ' ' + IntToStr(I[2]));\n"
       "r := VectorCopyFromInt(I, D); couts(FloatToStr(D[1]));",
       {"2 4 -2", "4"}},
      {"resizing",
       "M: TDouble2DArray; S: TStrArray;",
       "Resize2DArray(M, 2, 2); M[1][1] := 5; Resize2DArray(M, 3, 4);\n"
       "couts(FloatToStr(M[1][1]) + FloatToStr(M[2][3]) + IntToStr(Length(M[2])));\n"
       "ResizeStr1DArray(S, 2); couts('[' + S[1] + ']');\n"
       "FuncMon(true); Resize2DArray(M, 0, 0); FuncMon(false); couts(IntToStr(Length(M)));",
       {"504", "[]", "FuncMon(TRUE)", "Resize2DArray (Mat,0,0)", "FuncMon(FALSE)", "0"}},
      {"procedures show their code",
       "M: TDouble2DArray; B: TBool2DArray;",
       "Resize2DArray(M, 2, 2); FuncMon(true); FillMatrix(M, 1.5); FillDiagMatrix(M, 2);\n"
       "FillBoolMatrix(B, true); FuncMon(false); couts(FloatToStr(M[0][0] + M[1][0]));",
       {"FuncMon(TRUE)", "FillMatrix (Mat,1.50): 0", "FillDiagMatrix (Mat,2.00): 0",
        "FillBoolMatrix (Mat,1): -1", "FuncMon(FALSE)", "2"}},
      {"dichotomize and threshold",
       "M: TDouble2DArray; B: TBool2DArray;",
       "Resize2DArray(M, 2, 2); Fill2DArraySerial(M, 0, 1);\n"
       "r := ConvertToBoolMatrix(M, 2, B); r2 := DichotomizeMatrix(M, 1, -1, 1);\n"
       "couts(IntToStr(r) + IntToStr(r2) + ' ' + FloatToStr(M[0][0]) + FloatToStr(M[1][1]));\n"
       "couts(BoolToStr(B[1][0], 0) + BoolToStr(B[0][1], 0));",
       {"23 -11", "TRUEFALSE"}},
      {"shared arrays",
       "M, N: TDouble2DArray;",
       "Resize2DArray(M, 2, 2); N := M; FillMatrix(N, 3); couts(FloatToStr(M[1][1]));",
       {"3"}},
      {"sorting with index",
       "D: TDoubleArray; I: TIntArray;",
       "SetLength(D, 3); D[0] := 3; D[1] := 1; D[2] := 2; r := SortVector(true, D, I);\n"
       "couts(FloatToStr(D[0]) + FloatToStr(D[2]) + ' ' + IntToStr(I[0]) + IntToStr(I[2]));",
       {"13 21"}},
  });
}

// A discarded function ends the script with srAborted, a status apart from srRunError. The missing
// "after" shows that no statement behind the call ran, and the abort flag is still set when the
// run is over.
TEST_F(GlobalFunctionsTest, DiscardedFunctionsStopTheRun) {
  EXPECT_EQ(RunCase("D: TDoubleArray;", "r := VectorCopy(D, 0, 0, 0, D); couts('after');"),
            srAborted);
  EXPECT_EQ(
      Output.Lines(),
      QStringList{"VectorCopy ***** ERROR: Function discarded, see help for replacement *****"});
  EXPECT_TRUE(ScriptAbortFlag);
}

// M gets columns of 3 and 2 cells, so M[1][2] does not exist. A function that took the length of
// M[0] for all columns would read past the end; the script must stop with an error instead.
TEST_F(GlobalFunctionsTest, RaggedArraysRaiseAScriptError) {
  const char *calls[] = {"r := ConvertToBoolMatrix(M, 0, B);", "r := MatrixSum(M, M, 1, 1, N);",
                         "r := MatrixTranspose(M);", "r := MeanVarMatrix(M, 0, 0, 1, 2, mn, vr);"};
  for (const char *call : calls) {
    const QString body =
        QStringLiteral("SetLength(M, 2); SetLength(M[0], 3); SetLength(M[1], 2);\n") +
        QString::fromLatin1(call);
    EXPECT_EQ(RunCase("M, N: TDouble2DArray; B: TBool2DArray;", body), srRunError) << call;
    EXPECT_TRUE(Output.Text().contains("array is not rectangular"))
        << call << Output.Text().toStdString();
  }
}

// The seed is set again before the second run, because the first one has used up numbers of the
// sequence. Without that the second run would go on where the first stopped.
TEST_F(GlobalFunctionsTest, RandomFillsRepeatWithTheSeed) {
  const char *body =
      "SetLength(D, 3); r := RandomFillVector(D, 1, 10, 2);\n"
      "couts(FloatToStr(D[0]) + ' ' + FloatToStr(D[2]));";
  SetRandSeed(85);
  ASSERT_EQ(RunCase("D: TDoubleArray;", body), srCompleted);
  // Copied before the next run, whose output takes its place.
  const QStringList first = Output.Lines();
  SetRandSeed(85);
  ASSERT_EQ(RunCase("D: TDoubleArray;", body), srCompleted);
  EXPECT_EQ(Output.Lines(), first);
}

// Where a cell cannot be computed, its old value stays: division uses A / (B + 1) here, so 2 / 2
// gives 1, while B = -1 would divide by 0 and leaves the 9, with 1 returned. MatrixMultElem gives
// 2 * A * (B + 1), thus 12 and 24, and MatrixSum 3 - 3 * 3 = -6. Variances divide by n - 1: for 1,
// 2, 3 the result is 1. A refused call leaves mn at its -7. Block corners and ring radii may be
// given in reverse; the ring holds 1, 2 and 4, with mean 7 / 3 = 2.33.
TEST_F(GlobalFunctionsTest, MatricesAndVectorsAreComputed) {
  // Assigned arrays share their data, so centring N changes M as well: column means 2 and 5 turn
  // M[0][0] into -1 and M[1][2] into 2. The analysis centres its input in the same way: the first
  // variable is 1, 2, 6, 7, 11, 12 with mean 6.5, so its first value becomes -5.5. Five class
  // numbers for six objects give -1. MinMaxVector reports the first of equal values: in 0, -2, 0
  // the maximum is at index 0. In DistanceOfObjects the objects are rows, (0,0) and (3,4), at
  // distance 5.
  Check({
      {"division leaves cells",
       "A, B, T: TDouble2DArray;",
       "Resize2DArray(A, 1, 2); A[0][0] := 2; A[0][1] := 4; Resize2DArray(B, 1, 2);\n"
       "B[0][0] := 1; B[0][1] := -1; Resize2DArray(T, 1, 2); T[0][1] := 9;\n"
       "r := MatrixDivElem(A, B, 1, 1, T);\n"
       "couts(IntToStr(r) + ' ' + FloatToStr(T[0][0]) + ' ' + FloatToStr(T[0][1]));\n"
       "Resize2DArray(B, 2, 2); r := MatrixSum(A, B, 1, 1, T); couts(IntToStr(r));",
       {"1 1 9", "-1"}},
      {"element-wise",
       "A, B, T: TDouble2DArray; I, J: TInt2DArray;",
       "Resize2DArray(A, 2, 1); A[0][0] := 2; A[1][0] := 3; B := A;\n"
       "r := MatrixMultElem(A, B, 2, 1, T); couts(FloatToStr(T[0][0]) + ' ' + "
       "FloatToStr(T[1][0]));\n"
       "r := MatrixSum(A, B, 1, -3, T); couts(FloatToStr(T[1][0]));\n"
       "MatrixMultScalar(A, 2, 1, T); couts(FloatToStr(T[1][0]));\n"
       "ResizeInt2DArray(I, 1, 1); I[0][0] := 4; r := MatrixSumInt(I, I, J); "
       "couts(IntToStr(J[0][0]));",
       {"12 24", "-6", "7", "8"}},
      {"square roots",
       "A: TDouble2DArray;",
       "Resize2DArray(A, 1, 2); A[0][0] := -4; A[0][1] := 9; r := MatrixSqrt(A);\n"
       "couts(IntToStr(r) + ' ' + FloatToStr(A[0][0]) + ' ' + FloatToStr(A[0][1]));\n"
       "MatrixAbs(A); couts(FloatToStr(A[0][0]));",
       {"-1 -4 3", "4"}},
      {"mean and variance of a vector",
       "D: TDoubleArray;",
       "SetLength(D, 3); D[0] := 1; D[1] := 2; D[2] := 3; mn := -7; vr := -7;\n"
       "r := MeanVarVector(D, 5, 3, mn, vr); couts(IntToStr(r) + ' ' + FloatToStr(mn));\n"
       "r := MeanVarVector(D, 0, 2, mn, vr);\n"
       "couts(IntToStr(r) + ' ' + FloatToStr(mn) + ' ' + FloatToStr(vr));",
       {"-2 -7", "0 2 1"}},
      {"a block in reverse order",
       "A: TDouble2DArray;",
       "Resize2DArray(A, 3, 2); Fill2DArraySerial(A, 1, 1);\n"
       "FuncMon(true); r := MeanVarMatrix(A, 2, 1, 0, 0, mn, vr);",
       {"FuncMon(TRUE)", "MeanVarMatrix (Data,[0,0,2,1],[3.50,3.50]): 0"}},
      {"rings",
       "A: TDouble2DArray;",
       "Resize2DArray(A, 3, 3); Fill2DArraySerial(A, 1, 1); mn := -7; vr := -7;\n"
       "r := MeanVarMatrixRing(A, 0, 0, 1, 1, mn, vr); couts(IntToStr(r) + ' ' + FloatToStr(mn));\n"
       "r := MeanVarMatrixRing(A, 5, 0, 0, 1, mn, vr); couts(IntToStr(r));\n"
       "FuncMon(true); r := MeanVarMatrixRing(A, 0, 0, 1, 0, mn, vr);",
       {"-2 -7", "-1", "FuncMon(TRUE)", "MeanVarMatrixRing (Data,[0,0,0,1],[2.33,2.33]): 0"}},
      {"extremes",
       "A: TDouble2DArray; D: TDoubleArray; i1, i2: integer;",
       "Resize2DArray(A, 4, 3); Fill2DArraySerial(A, 1, 1);\n"
       "FuncMon(true); r := MinMaxMatrix(A, 0, 0, 0, 0, mn, vr);\n"
       "r := MinMaxMatrix(A, 1, 1, 2, 2, mn, vr); FuncMon(false);\n"
       "SetLength(D, 3); D[1] := -2; r := MinMaxVector(D, 0, 2, mn, vr, i1, i2);\n"
       "couts(FloatToStr(mn) + ' ' + IntToStr(i1) + IntToStr(i2));",
       {"FuncMon(TRUE)", "MinMaxMatrix (Data,[0,0,3,2],[1.00,12.0]): 0",
        "MinMaxMatrix (Data,[1,1,2,2],[5.00,9.00]): 0", "FuncMon(FALSE)", "-2 10"}},
      {"norms and products",
       "D, E: TDoubleArray; P: TDouble2DArray;",
       "FuncMon(true); mn := VectorNorm(D); SetLength(D, 2); D[0] := 1; D[1] := 2;\n"
       "SetLength(E, 2); E[0] := 3; E[1] := 4; r := VectorDotProduct(D, E, mn); FuncMon(false);\n"
       "r := VectorMultiply(D, E, P); couts(FloatToStr(P[1][0]) + ' ' + "
       "FloatToStr(VectorNorm(E)));\n"
       "E[0] := -3; VectorAbs(E); couts(FloatToStr(E[0]));",
       {"FuncMon(TRUE)", "VectorNorm(Data):0.00", "VectorDotProduct(Vec1,Vec2,11.0): 0",
        "FuncMon(FALSE)", "6 5", "3"}},
      {"centring changes the value parameter",
       "M, N: TDouble2DArray; D: TDoubleArray;",
       "Resize2DArray(M, 2, 3); M[0][0] := 1; M[0][1] := 2; M[0][2] := 3; M[1][0] := 4;\n"
       "M[1][1] := 4; M[1][2] := 7; N := M; MeanCenterColumnsOfMatrix(N, D);\n"
       "couts(FloatToStr(M[0][0]) + ' ' + FloatToStr(M[1][2]) + ' ' + IntToStr(Length(D)) + ' ' +"
       " FloatToStr(D[1]));\n"
       "MeanCenterRowsOfMatrix(M, D); couts(IntToStr(Length(D)) + ' ' + FloatToStr(D[0]));",
       {"-1 2 2 5", "3 -1"}},
      {"discriminant analysis of three classes centres the shared data",
       "A: TDouble2DArray; C, Cnt: TIntArray; Ms, Vs, Dirs: TDouble2DArray; Ev: TDoubleArray;"
       " k: integer;",
       "Resize2DArray(A, 2, 6); SetLength(C, 6);\n"
       "for k := 0 to 5 do begin C[k] := k div 2 + 1; A[0][k] := k + 1 + 3 * (k div 2); end;\n"
       "A[1][0] := 1; A[1][1] := 3; A[1][2] := 2; A[1][3] := 4; A[1][4] := 1; A[1][5] := 2;\n"
       "FuncMon(true); r := MultiClassLDA(A, C, k, Cnt, Ms, Vs, Dirs, Ev); FuncMon(false);\n"
       "couts(FloatToStr(A[0][0]) + ' ' + IntToStr(Length(Ev)) + ' ' + IntToStr(Cnt[2]) + ' ' +"
       " IntToStr(Ord(Ev[0] >= Ev[1])));\n"
       "SetLength(C, 5); couts(IntToStr(MultiClassLDA(A, C, k, Cnt, Ms, Vs, Dirs, Ev)));",
       {"FuncMon(TRUE)",
        "MultiClassLDA (InData,ClassVec,3,ClCnt,ClMeans,ClVars,DiscrimDirs,EigenVals): 0",
        "FuncMon(FALSE)", "-5.5 2 2 1", "-1"}},
      {"transposition",
       "A: TDouble2DArray;",
       "Resize2DArray(A, 2, 3); Fill2DArraySerial(A, 0, 1); FuncMon(true); r := MatrixTranspose(A);"
       " FuncMon(false);\n"
       "couts(IntToStr(Length(A)) + IntToStr(Length(A[0])) + ' ' + FloatToStr(A[2][1]));",
       {"FuncMon(TRUE)", "MatrixTranspose (Data): 0", "FuncMon(FALSE)", "32 5"}},
      {"distance mode names",
       "A: TDouble2DArray;",
       "Resize2DArray(A, 2, 2); A[0][1] := 3; A[1][1] := 4;\n"
       "FuncMon(true); r := DistanceOfObjects(A, dmEuclid, 0, 1, 0, 1, mn);\n"
       "r := DistanceOfObjects(A, dmUserDef, 0, 1, 0, 1, mn);",
       {"FuncMon(TRUE)", "DistanceOfObjects (Mat,Euclidean,0,1,0,1,5.00): 0",
        "DistanceOfObjects (Mat,user defined,0,1,0,1,0.00): -1"}},
  });
}

// Results are printed without separators to keep the scripts short: "-1-2-3-4-40" is four refusals
// with a code each, a fifth call with -4 and the length 0 of K, which no refused call has filled.
// FFT takes lengths that are powers of two, so 6 gives -1, while arrays of 8 and 4 give -2; a
// single value is its own transform. Colour planes of different sizes are refused before H is
// given a size.
TEST_F(GlobalFunctionsTest, SignalsAndKernels) {
  // Pure red has hue 0, saturation 1 and intensity 1/3. Peak and bump positions count from 1, so
  // the peak at 3 has its height 5 in D[2] and the bump at 2, 2 its 4 in M[1][1]. The edge vector
  // sums along the second index: 3 + 4 + 5 = 12. Squash of 1000 reaches its limit 2 without an
  // overflow. The sigmoid is written into the caller's array although the parameter is passed by
  // value.
  Check({
      {"sinc kernel checks",
       "K: TDoubleArray;",
       "couts(IntToStr(CalcSincLPKernel(4, 0, 0.1, K)) + IntToStr(CalcSincLPKernel(1, 0, 0.1, K))"
       " + IntToStr(CalcSincLPKernel(51, 3, 0.1, K)) + IntToStr(CalcSincLPKernel(51, 0, 0.6, K))"
       " + IntToStr(CalcSincLPKernel(1000, 5, 0.7, K)) + IntToStr(Length(K)));\n"
       "couts(IntToStr(CalcSincBPKernel(5, 1, 0.1, 0.6, K)) + IntToStr(Length(K)));\n"
       "FuncMon(true); r := CalcSincBSKernel(5, 1, 0.1, 0.3, K); FuncMon(false);\n"
       "couts(IntToStr(Length(K)));",
       {"-1-2-3-4-40", "-40", "FuncMon(TRUE)",
        "CalcSincBSKernel ([5,1],[1.00E-01,0.30],FilterKernel): 0", "FuncMon(FALSE)", "5"}},
      {"Fourier sizes",
       "Re, Im: TDoubleArray;",
       "SetLength(Re, 6); SetLength(Im, 6); r := FFT(Re, Im, fwRectangle);\n"
       "SetLength(Re, 8); SetLength(Im, 4); r2 := FFT(Re, Im, fwHamming);\n"
       "couts(IntToStr(r) + IntToStr(r2));\n"
       "SetLength(Re, 1); SetLength(Im, 1); Re[0] := 2; FuncMon(true); r := FFT(Re, Im, "
       "fwRectangle);"
       " FuncMon(false);\n"
       "couts(IntToStr(r) + ' ' + FloatToStr(Re[0]));",
       {"-1-2", "FuncMon(TRUE)", "FFT (DataReal,DataImag,fwRectangle): 0", "FuncMon(FALSE)",
        "0 2"}},
      {"pure red",
       "Rd, G, B: TInt2DArray; H, S, I: TDouble2DArray;",
       "ResizeInt2DArray(Rd, 1, 1); ResizeInt2DArray(G, 1, 1); ResizeInt2DArray(B, 1, 2);\n"
       "Rd[0][0] := 255; couts(IntToStr(ConvertRGBtoHSI(Rd, G, B, H, S, I)) + "
       "IntToStr(Length(H)));\n"
       "ResizeInt2DArray(B, 1, 1); r := ConvertRGBtoHSI(Rd, G, B, H, S, I);\n"
       "couts(Format('%d %.4f %.4f %.4f', [r, H[0][0], S[0][0], I[0][0]]));",
       {"-10", "0 0.0000 1.0000 0.3333"}},
      {"sigmoid into the value parameter",
       "D: TDoubleArray;",
       "SetLength(D, 3); r := CreateSigmoidArray(D, 1, 0, 2, 2); couts(FloatToStr(D[1]));",
       {"1"}},
      {"generated peaks and bumps",
       "P: TPeakParamsList; D: TDoubleArray; M: TDouble2DArray;",
       "SetLength(P, 1); P[0][1] := 3; P[0][2] := 1; P[0][3] := 5; SetLength(D, 5);\n"
       "r := CreateGaussianPeaks(P, D); couts(IntToStr(r) + ' ' + FloatToStr(D[2]));\n"
       "Resize2DArray(M, 3, 3); r := CreateGaussianRBF(2, 2, 1, 4, M);\n"
       "couts(IntToStr(r) + ' ' + FloatToStr(M[1][1]));",
       {"0 5", "0 4"}},
      {"edge vectors and squash",
       "M: TDouble2DArray; I: TIntArray; D: TDoubleArray;",
       "Resize2DArray(M, 2, 3); Fill2DArraySerial(M, 0, 1);\n"
       "r := EdgeVector(M, orHoriz, eopSum, I, D); couts(IntToStr(r) + ' ' + FloatToStr(D[1]));\n"
       "couts(FloatToStr(Squash(1000, 0, 1, 2)));",
       {"0 12", "2"}},
  });
}

TEST_F(GlobalFunctionsTest, FeedbackReachesTheRunDriversProgress) {
  qint64 now = 0;
  // Each reading moves the clock on by 1000, so progress limited by time is due at every check and
  // the count does not depend on the speed of the machine.
  Runner.Clock = [&now] { return now += 1000; };
  int events[2];
  for (int feedback = 0; feedback < 2; ++feedback) {
    // The counter belongs to the fixture and would otherwise carry the events of the first run
    // into the second.
    Status.Events = 0;
    ASSERT_EQ(RunCase("K, D, T: TDouble2DArray;",
                      QStringLiteral("Resize2DArray(K, 3, 3); Resize2DArray(D, 200, 200);"
                                     " r := KernelConvolve(K, D, T, %1);")
                          .arg(feedback ? "true" : "false")),
              srCompleted);
    events[feedback] = Status.Events;
  }
  // A run raises events of its own even without feedback, so the two runs are compared, with a
  // margin of 10, instead of expecting none from the first.
  EXPECT_GT(events[1], events[0] + 10);
}

// Palettes have 500 colours counted from 1. Between black and white entry 250 is 255 * 249 / 499 =
// 127, which is 7F. With two levels the palette changes colour twice, from black to grey and from
// grey to white. A single colour is not enough and gives -1.
TEST_F(GlobalFunctionsTest, ColoursAndPalettes) {
  // The lowest byte of a colour is red, so $00332211 splits into 17, 34 and 51, RGB(17, 34, 51)
  // prints as 332211, and 00FFFF is yellow. A class number of -1 is refused with -1, and class 5
  // no longer has its set colour after the reset.
  Check({
      {"interpolated palettes",
       "P: TColorPalette; L: array of TColor; i, n: integer;",
       "SetLength(L, 1); couts(IntToStr(InterpolateColPal(P, 0, L)));\n"
       "r := InterpolateColPal(P, 0, [clBlack, clWhite]);\n"
       "couts(IntToStr(r) + ' ' + IntToHex(P[1], 6) + ' ' + IntToHex(P[250], 6) + ' ' +"
       " IntToHex(P[500], 6));\n"
       // two levels: black, the middle grey and white, the outer bands half as wide
       "r := InterpolateColPal(P, 2, [clBlack, clWhite]); n := 0;\n"
       "for i := 2 to 500 do if P[i] <> P[i - 1] then n := n + 1; couts(IntToStr(n));",
       {"-1", "0 000000 7F7F7F FFFFFF", "2"}},
      {"class colours",
       "",
       "FuncMon(true); r := GetClassColor(128); r2 := SetClassColor(-1, 0); FuncMon(false);\n"
       "r := SetClassColor(5, $123456); couts(IntToStr(r2) + ' ' + IntToHex(GetClassColor(5), "
       "6));\n"
       "ResetClassColors; couts(IntToStr(Ord(GetClassColor(5) = $123456)));",
       {"FuncMon(TRUE)", "GetClassColor (128): $00000000", "SetClassColor (-1,00000000): -1",
        "FuncMon(FALSE)", "-1 123456", "0"}},
      {"built-in palettes",
       "P: TColorPalette;",
       "couts(PredefColorPaletteName(cpBW) + ' ' + PredefColorPaletteName(cpMorgenStemning));\n"
       "P := PredefColorPalette(cpBW); couts(IntToHex(P[1], 6) + ' ' + IntToHex(P[500], 6));\n"
       "P := PredefColorPalette(cpBWThreshold);"
       " couts(IntToHex(P[1], 6) + ' ' + IntToHex(P[500], 6));",
       {"Black&White Morgenstemning", "000000 FFFFFF", "000000 00FFFF"}},
      {"colour arithmetic",
       "rd, gr, bl: byte;",
       "ColorToRGB($00332211, rd, gr, bl); couts(IntToStr(rd) + ' ' + IntToStr(gr) + ' ' +"
       " IntToStr(bl));\n"
       "couts(IntToHex(RGB(17, 34, 51), 6) + ' ' + IntToHex(ReverseRGBColor($332211), 6) + ' ' +"
       " ColorToHexStr(HexStrToColor('$ff')));\n"
       "couts(IntToStr(ColorToGrayValue($FFFFFF)) + ' ' + IntToHex(ColorToGrayColor(0), 6));",
       {"17 34 51", "332211 112233 000000FF", "255 000000"}},
  });
  // Class colours outlive a script. Resetting them here too keeps a changed colour from reaching
  // later tests if the script stopped before its own reset.
  ResetClassColors();
}

TEST_F(GlobalFunctionsTest, PalettesGoToFilesAndBack) {
  const char *vars = "P, Q: TColorPalette; i, n: integer;";
  // Saves a palette and loads it into a second variable. Counting the differing entries over all
  // 500 gives 0 only if every colour comes back exactly.
  ASSERT_EQ(
      RunCase(vars,
              "P := PredefColorPalette(cpRainbow); FuncMon(true);\n"
              "r := SaveColPalFile('pal.txt', P); r2 := LoadColPalFile('pal.txt', Q);\n"
              "FuncMon(false); n := 0; for i := 1 to 500 do if P[i] <> Q[i] then n := n + 1;\n"
              "couts(IntToStr(n) + ' ' + IntToStr(LoadColPalFile('none.txt', Q)));"),
      srCompleted)
      << Output.Text().toStdString();
  // The trace shows the save under a shorter name than the one the script calls, so the text has
  // to stay as it is here. The final -1 is the answer for a file that does not exist.
  EXPECT_EQ(Output.Lines(),
            (QStringList{"FuncMon(TRUE)", "SaveColPal(\"pal.txt\",ColPal): 0",
                         "LoadColPalFile(\"pal.txt\",ColPal): 0", "FuncMon(FALSE)", "0 -1"}));
  // The script finds this file by its bare name, so relative names are resolved against WorkDir.
  // Its header agrees with its three lines, but a palette needs 500 colours.
  QFile small(WorkDir + "small.txt");
  ASSERT_TRUE(small.open(QIODevice::WriteOnly));
  small.write("1 3\r\n00000001\r\n00000002\r\n00000003\r\n");
  small.close();
  // a header of 500 colours over three lines
  QFile claimed(WorkDir + "claimed.txt");
  ASSERT_TRUE(claimed.open(QIODevice::WriteOnly));
  // Here the header promises the right number and the lines fall short, so the loader cannot rely
  // on the header alone.
  claimed.write("1 500\r\n00000001\r\n00000002\r\n00000003\r\n");
  claimed.close();
  // Q[1] is set to 7 first, to show that both refused loads leave the caller's palette as it was,
  // even though each file holds some readable colours.
  ASSERT_EQ(RunCase(vars,
                    "Q[1] := 7; r := LoadColPalFile('small.txt', Q);"
                    " r2 := LoadColPalFile('claimed.txt', Q);"
                    " couts(IntToStr(r) + ' ' + IntToStr(r2) + ' ' + IntToStr(Q[1]));"),
            srCompleted);
  EXPECT_EQ(Output.Lines(), QStringList{"-2 -2 7"});
  // A path outside the working folder stops the script with an error, where a missing file in it
  // gives just a result code.
  EXPECT_EQ(RunCase(vars, "r := SaveColPalFile('/pal.txt', P);"), srRunError);
}

}  // namespace
