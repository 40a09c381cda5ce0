// The script class TMatrix: members MakeValidColRange to WriteToXMLStream.
#include "scripting/bindings/matrixbinding.h"

#include "scripting/library/scriptstate.h"

namespace {

// Builds the table rows through which scripts call a matrix. A row joins a script heading to a
// native closure, the call kind, a data flag and the text for the trace. The small factories cover
// shapes that several members share: they capture a member pointer and return a closure that reads
// the script's arguments by position, calls the member on the matrix M(c) and hands results back.
// Positions count from 0 in heading order, so heading and closure have to change together. Var
// parameters travel through C++ locals and reach the script only by the SetVar calls after the
// member returns.
TPsNative ValidRange(int (TMatrix::*op)(int &, int &) const) {
  return [op](TPsCall &c) {
    // The member takes both bounds by reference, so they are read into locals first: it sees the
    // script's current values and may correct them in place.
    int lo = ArgI(c, 0), hi = ArgI(c, 1);
    // The member's int goes into the result although both headings using this helper are
    // procedures; their trace texts refer to it as {R}.
    c.SetInt((M(c).*op)(lo, hi));
    // Without the two write-backs the corrected bounds would stay in the locals and the script
    // would keep its old values.
    SetVarInt(c, 0, lo);
    SetVarInt(c, 1, hi);
  };
}

// For members whose single argument is a vector. The pointer from VecArg goes straight to the
// member, so there is no write-back step here.
TPsNative WithVector(void (TMatrix::*op)(TVector *)) {
  return [op](TPsCall &c) { (M(c).*op)(VecArg(c, 0)); };
}

// As WithVector, but with two vectors: argument 0 becomes the first pointer and argument 1 the
// second, in the order of the headings (Means, StdDevs).
TPsNative WithTwoVectors(void (TMatrix::*op)(TVector *, TVector *)) {
  return [op](TPsCall &c) { (M(c).*op)(VecArg(c, 0), VecArg(c, 1)); };
}

// Argument 0 is the real RefQuant, so the two vectors sit at positions 1 and 2. The member type
// fixes this order for the column and the row variant alike.
TPsNative QNormalized(void (TMatrix::*op)(double, TVector *, TVector *)) {
  return [op](TPsCall &c) { (M(c).*op)(c.Real(0), VecArg(c, 1), VecArg(c, 2)); };
}

// A block statistic giving two reals into var parameters 4 and 5.
TPsNative TwoOut(void (TMatrix::*op)(int, int, int, int, double &, double &) const) {
  // The four block bounds are passed in heading order: low column, low row, high column, high row.
  return [op](TPsCall &c) {
    // Starting from 0 gives the script defined numbers even if the member leaves an output
    // untouched. The script's former values are not read.
    double a = 0, b = 0;
    (M(c).*op)(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), a, b);
    // The bounds fill positions 0 to 3, so the outputs begin at 4. In MeanVar (1, 1, 3, 20, m, v)
    // the mean goes to m at position 4 and the variance to v at position 5.
    SetVarReal(c, 4, a);
    SetVarReal(c, 5, b);
  };
}

// RemoveRow and RemoveColumn count as a change only when they removed something.
TPsNative Removed(bool (TMatrix::*op)(int)) {
  // The rows for RemoveColumn and RemoveRow carry dfNone because the change is flagged here, where
  // the outcome is known.
  return [op](TPsCall &c) {
    const bool removed = (M(c).*op)(ArgI(c, 0));
    // A failed removal leaves the flag as it was. It is not reset to false, since an earlier call
    // may already have set it.
    if (removed) DataChangedByScript = true;
    c.SetBool(removed);
  };
}

// Shared by SortCols and SortRows. Position 0 is the index of the sort key, position 1 the
// direction, and positions 2 to 5 the block bounds in the order low column, low row, high column,
// high row.
TPsNative Sorted(void (TMatrix::*op)(int, bool, int, int, int, int)) {
  return [op](TPsCall &c) {
    (M(c).*op)(ArgI(c, 0), c.Bool(1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4), ArgI(c, 5));
  };
}

// Shared by Resize and ResizeAndClear: new column count first, row count second. The member's bool
// becomes the script's result.
TPsNative Resized(bool (TMatrix::*op)(int, int)) {
  return [op](TPsCall &c) { c.SetBool((M(c).*op)(ArgI(c, 0), ArgI(c, 1))); };
}

}  // namespace

// Returns the rows by value. The heading decides the positions that a closure reads, and the names
// in braces in the trace text are the parameter names of that heading, so renaming a parameter
// means editing both strings.
std::vector<TBindingRow> MatrixMethodsFromM() {
  return {
      {"procedure MakeValidColRange (var LowCol, HighCol: integer);",
       ValidRange(&TMatrix::MakeValidColRange), bkTraced, dfNone,
       "MakeValidColRange ({LowCol,HighCol}): {R}"},
      {"procedure MakeValidRowRange (var LowRow, HighRow: integer);",
       ValidRange(&TMatrix::MakeValidRowRange), bkTraced, dfNone,
       "MakeValidRowRange ({LowRow,HighRow}): {R}"},
      {"procedure MeanCenterColumns (Means: TVector);", WithVector(&TMatrix::MeanCenterColumns),
       bkTraced, dfProgramData, "MeanCenterColumns (Means);"},
      {"procedure MeanCenterRows (Means: TVector);", WithVector(&TMatrix::MeanCenterRows), bkTraced,
       dfProgramData, "MeanCenterRows (Means);"},
      {"procedure MeanVar (LowCol, LowRow, HighCol, HighRow: integer; var Mean, Variance: "
       "double);",
       TwoOut(&TMatrix::MeanVar), bkTraced, dfNone,
       "MeanVar ({LowCol,LowRow,HighCol,HighRow},{Mean,Variance:r});"},
      {"procedure MeanVec (Dim: TDims; Means: TVector);",
       [](TPsCall &c) { M(c).MeanVec(TDims(c.Int(0)), VecArg(c, 1)); }, bkTraced, dfNone,
       "MeanVec ({Dim},Means);"},
      {"procedure MinMax (LowCol, LowRow, HighCol, HighRow: integer; var Minimum, Maximum: "
       "double);",
       TwoOut(&TMatrix::MinMax), bkTraced, dfNone,
       "MinMax ({LowCol,LowRow,HighCol,HighRow},{Minimum,Maximum:r});"},
      {"procedure MirrorColumns;", [](TPsCall &c) { M(c).MirrorColumns(); }, bkTraced, dfAlways,
       "MirrorColumns;"},
      {"procedure MirrorRows;", [](TPsCall &c) { M(c).MirrorRows(); }, bkTraced, dfAlways,
       "MirrorRows;"},
      {"function Multiply (MatB, MatRes: TMatrix): boolean;",
       [](TPsCall &c) {
         // Multiply is overloaded for matrices and vectors. The cast to a const matrix pointer
         // selects the matrix form; scripts reach the other one under the name MultiplyVector.
         c.SetBool(M(c).Multiply(static_cast<const TMatrix *>(MArg(c, 0)), MArg(c, 1)));
       },
       bkTraced, dfNone, "Multiply (MatB, MatRes): {R:b}"},
      {"function MultiplyTransposed (MatB, MatRes: TMatrix): boolean;",
       [](TPsCall &c) { c.SetBool(M(c).MultiplyTransposed(MArg(c, 0), MArg(c, 1))); }, bkTraced,
       dfNone, "MultiplyTransposed (MatB, MatRes): {R:b}"},
      {"function MultiplyVector (VecB, VecRes: TVector): boolean;",
       [](TPsCall &c) {
         // The same C++ name as in the Multiply row, here with the vector overload picked by the
         // cast. The script language sees two differently named functions instead of one
         // overloaded one.
         c.SetBool(M(c).Multiply(static_cast<const TVector *>(VecArg(c, 0)), VecArg(c, 1)));
       },
       bkTraced, dfNone, "MultiplyVector (VecB, VecRes): {R:b}"},
      {"function Norm (nt: TNormType): double;",
       [](TPsCall &c) { c.SetReal(M(c).Norm(TNormType(c.Int(0)))); }, bkTraced, dfNone,
       "Norm ({nt}): {R:r}"},
      {"function Percentile (prob: double; LowCol, LowRow, HighCol, HighRow: integer; "
       "SampleSize: integer): double;",
       [](TPsCall &c) {
         // prob comes first in this heading, which shifts the block bounds to positions 1 to 4 and
         // puts SampleSize at 5, unlike the statistics served by TwoOut.
         c.SetReal(M(c).Percentile(c.Real(0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4),
                                   ArgI(c, 5)));
       },
       bkTraced, dfNone,
       "Percentile ({prob:r},[{LowCol,LowRow,HighCol,HighRow,SampleSize}]): {R:r}"},
      {"procedure QNormalizeColumns (RefQuant: double; Medians, QuantDiffs: TVector);",
       QNormalized(&TMatrix::QNormalizeColumns), bkTraced, dfProgramData,
       "QNormalizeColumns ({RefQuant:r2},Medians, QuantDiffs);"},
      {"procedure QNormalizeRows (RefQuant: double; Medians, QuantDiffs: TVector);",
       QNormalized(&TMatrix::QNormalizeRows), bkTraced, dfProgramData,
       "QNormalizeRows ({RefQuant:r2},Medians, QuantDiffs);"},
      {"function Quartiles (LowCol, LowRow, HighCol, HighRow: integer; var Q1, Q2, Q3: double): "
       "boolean;",
       [](TPsCall &c) {
         // Three outputs do not fit TwoOut, so the row has its own closure. The zeros are what the
         // script receives for a quartile that the member does not set.
         double q1 = 0, q2 = 0, q3 = 0;
         // The bool tells the script whether the call succeeded. The three write-backs below run
         // in either case.
         c.SetBool(M(c).Quartiles(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), q1, q2, q3));
         SetVarReal(c, 4, q1);
         SetVarReal(c, 5, q2);
         SetVarReal(c, 6, q3);
       },
       bkTraced, dfNone, "Quartiles ([{LowCol,LowRow,HighCol,HighRow}],[{Q1,Q2,Q3:r}]): {R:b}"},
      {"function ReadBinaryHeader (FName: string; var NrColumns, NrRows: integer; var DataID: "
       "string; var Format: integer): boolean;",
       [](TPsCall &c) {
         // The var parameters enter with the script's own values instead of zeros, so one that the
         // member leaves alone goes back unchanged. FName is position 0, which makes the format
         // position 4.
         int cols = ArgI(c, 1), rows = ArgI(c, 2), format = ArgI(c, 4);
         // The identifier is passed by reference as well, so it needs a named string that outlives
         // the call.
         QString id = c.Str(3);
         // ReadFileArg turns argument 0 into the file to read. The write-backs follow whether the
         // member returns true or false.
         c.SetBool(M(c).ReadBinaryHeader(ReadFileArg(c, 0), cols, rows, id, format));
         SetVarInt(c, 1, cols);
         SetVarInt(c, 2, rows);
         SetVarStr(c, 3, id);
         SetVarInt(c, 4, format);
       },
       bkTraced, dfNone,
       "ReadBinaryHeader (\"{FName:p60}\",[{NrColumns,NrRows}],\"{DataID:u}\",{Format}): {R:b}"},
      {"function ReadFromXMLStream (InStream: TStream; DataID: string): boolean;",
       [](TPsCall &c) { c.SetBool(M(c).ReadFromXMLStream(StreamArg(c, 0), c.Str(1))); }, bkTraced,
       dfProgramData, "ReadFromXMLStream (InStream,{DataID}): {R:b}"},
      // TextFile is no type of the script language: the compiler drops these two heads, as it
      // drops every head naming an unknown type, and nothing runs for them.
      {"function ReadFromOpenXMLFile (var InFile: TextFile; DataID: string): boolean;", nullptr,
       bkTraced, dfProgramData, "ReadFromOpenXMLFile (Infile,{DataID}): {R:b}"},
      {"function RemoveColumn (col: integer): boolean;", Removed(&TMatrix::RemoveColumn), bkTraced,
       dfNone, "RemoveColumn ({col}):{R:b}"},
      {"function RemoveRow (row: integer): boolean;", Removed(&TMatrix::RemoveRow), bkTraced,
       dfNone, "RemoveRow ({row}):{R:b}"},
      {"function ResampleExtMat (SrcMat: TMatrix; colpct, rowpct: double; BootStrap: boolean; "
       "var RndColIx, RndRowIx: TIntArray): integer;",
       [](TPsCall &c) {
         // Both index arrays are copied out of the script, because the member needs C++ arrays
         // that it can change by reference.
         TIntArray cols = ArrayArg<TIntArray>(c, 4), rows = ArrayArg<TIntArray>(c, 5);
         // The integer result is set before the arrays go back; positions 4 and 5 must match the
         // ones read above.
         c.SetInt(M(c).ResampleExtMat(MArg(c, 0), c.Real(1), c.Real(2), c.Bool(3), cols, rows));
         SetVarArray(c, 4, cols);
         SetVarArray(c, 5, rows);
       },
       bkTraced, dfProgramData,
       "ResampleExtMat (SrcMat,{colpct,rowpct:r},{BootStrap:b},RndColIx, RndRowIx): {R}"},
      {"function Resize (Nc, Nr: longint): boolean;", Resized(&TMatrix::Resize), bkTraced, dfAlways,
       "Resize ({Nc,Nr:r}): {R:b}"},
      {"function ResizeAndClear (Nc, Nr: longint): boolean;", Resized(&TMatrix::ResizeAndClear),
       bkTraced, dfAlways, "ResizeAndClear ({Nc,Nr:r}): {R:b}"},
      {"procedure SaveAsXMLFile (FName: string; DataID: string);",
       [](TPsCall &c) {
         // WriteFileArg calls the lambda with the name to write to. The member must use that f and
         // not the script's argument 0. Since the heading is a procedure, the outcome is not set
         // as a script result.
         WriteFileArg(c, 0, [&](const QString &f) { return M(c).SaveAsXMLFile(f, c.Str(1)); });
       },
       bkTraced, dfNone,
       "SaveAsXMLFile (\"{FName:p60}\",\"{DataID}\");"},
      {"procedure SaveBinary (FName: string);",
       [](TPsCall &c) {
         // Same pattern as SaveAsXMLFile, without a data identifier.
         WriteFileArg(c, 0, [&](const QString &f) { return M(c).SaveBinary(f); });
       },
       bkTraced, dfNone,
       "SaveBinary (\"{FName:p60}\");"},
      {"procedure SaveToStream (var OutStream: TMemoryStream; LoC,LoR,HiC,HiR: integer);",
       [](TPsCall &c) {
         // The number format is fixed to rwExtended80 here; the heading offers scripts no
         // parameter for it. The member wants a pointer, hence the address of the stream
         // reference.
         M(c).SaveToStream(&StreamArg(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4),
                           rwExtended80);
       },
       bkTraced, dfNone, "SaveToStream (OutStream,[{LoC,LoR,HiC,HiR}]);"},
      {"procedure SkewKurt (LowCol, LowRow, HighCol, HighRow: integer; var Skewness, Kurtosis: "
       "double);",
       TwoOut(&TMatrix::SkewKurt), bkTraced, dfNone,
       "SkewKurt ({LowCol,LowRow,HighCol,HighRow},{Skewness,Kurtosis:r});"},
      {"procedure SkewKurtSample (LowCol, LowRow, HighCol, HighRow: integer; var Skewness, "
       "Kurtosis: double);",
       TwoOut(&TMatrix::SkewKurtSample), bkTraced, dfNone,
       "SkewKurtSample ({LowCol,LowRow,HighCol,HighRow},{Skewness,Kurtosis:r});"},
      {"procedure SAdd (Scalar: double);", [](TPsCall &c) { M(c).SAdd(c.Real(0)); }, bkTraced,
       dfProgramData, "SAdd ({Scalar:r});"},
      {"procedure SMult (Scalar: double);", [](TPsCall &c) { M(c).SMult(c.Real(0)); }, bkTraced,
       dfProgramData, "SMult ({Scalar:r});"},
      {"procedure SortCols (SortRowIx: integer; Ascending: boolean; LowCol, LowRow, HighCol, "
       "HighRow: integer);",
       Sorted(&TMatrix::SortCols), bkTraced, dfAlways,
       "SortCols ({SortRowIx},{Ascending:b},{LowCol,LowRow,HighCol,HighRow});"},
      {"procedure SortRows (SortColIx: integer; Ascending: boolean; LowCol, LowRow, HighCol, "
       "HighRow: integer);",
       Sorted(&TMatrix::SortRows), bkTraced, dfAlways,
       "SortRows ({SortColIx},{Ascending:b},{LowCol,LowRow,HighCol,HighRow});"},
      {"function Square (MatRes: TMatrix; Norm: double): boolean;",
       [](TPsCall &c) { c.SetBool(M(c).Square(MArg(c, 0), c.Real(1))); }, bkTraced, dfNone,
       "Square (MatRes,{Norm:r}): {R:b}"},
      {"procedure StandardizeColumns (Means, StdDevs: TVector);",
       WithTwoVectors(&TMatrix::StandardizeColumns), bkTraced, dfProgramData,
       "StandardizeColumns (means,stddevs);"},
      {"procedure StandardizeRows (Means, StdDevs: TVector);",
       WithTwoVectors(&TMatrix::StandardizeRows), bkTraced, dfProgramData,
       "StandardizeRows (means,stddevs);"},
      {"function StoreOnFile (LoC,LoR,HiC,HiR: integer; FileName:string): boolean;",
       [](TPsCall &c) {
         // The file name is the last parameter of this heading, so WriteFileArg is told position 4
         // instead of 0. What it returns becomes the script's boolean.
         c.SetBool(WriteFileArg(c, 4, [&](const QString &f) {
           // The bounds are read inside the lambda, which captures c by reference; that works
           // because the lambda is used within this statement.
           return M(c).StoreOnFile(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), f);
         }));
       },
       bkTraced, dfNone, "StoreOnFile ({LoC,LoR,HiC,HiR},\"{FileName:p60}\"): {R:b}"},
      {"function Subtract (MatB: TMatrix): boolean;",
       [](TPsCall &c) { c.SetBool(M(c).Subtract(MArg(c, 0))); }, bkTraced, dfProgramData,
       "Subtract (MatB): {R:b}"},
      {"function Sum (LoC,LoR,HiC,HiR: integer): double;",
       [](TPsCall &c) { c.SetReal(M(c).Sum(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3))); },
       bkTraced, dfNone, "Sum ({LoC,LoR,HiC,HiR}): {R:r2}"},
      {"function Transpose: boolean;", [](TPsCall &c) { c.SetBool(M(c).Transpose()); }, bkTraced,
       dfProgramData, "Transpose (): {R:b}"},
      {"function TransposeAndMultiplyMatrix (MatB, MatRes: TMatrix): boolean;",
       [](TPsCall &c) {
         // TransposeAndMultiply is overloaded like Multiply, and the cast selects the matrix form.
         c.SetBool(M(c).TransposeAndMultiply(static_cast<const TMatrix *>(MArg(c, 0)), MArg(c, 1)));
       },
       bkTraced, dfNone, "TransposeAndMultiplyMatrix (MatB, MatRes): {R:b}"},
      {"function TransposeAndMultiplyVector (VecB: TVector; VecRes: TVector): boolean;",
       [](TPsCall &c) {
         // The vector form of the same overloaded member, under its own script name.
         c.SetBool(
             M(c).TransposeAndMultiply(static_cast<const TVector *>(VecArg(c, 0)), VecArg(c, 1)));
       },
       bkTraced, dfNone, "TransposeAndMultiplyVector (VecB, VecRes): {R:b}"},
      {"function Trace: double;", [](TPsCall &c) { c.SetReal(M(c).Trace()); }, bkTraced, dfNone,
       "Trace: {R:r}"},
      {"procedure WriteToOpenXMLFile(var OutFile : TextFile; CreateHeader: boolean; DataID: "
       "string);",
       nullptr, bkTraced, dfNone, "WriteToOpenXMLFile (OutFile,{CreateHeader:b},{DataID});"},
      {"procedure WriteToXMLStream (OutStream: TStream; CreateHeader: boolean; DataID: string);",
       [](TPsCall &c) { M(c).WriteToXMLStream(StreamArg(c, 0), c.Bool(1), c.Str(2)); }, bkTraced,
       dfNone, "WriteToXMLStream (OutStream,{CreateHeader:b},{DataID});"},
  };
}
