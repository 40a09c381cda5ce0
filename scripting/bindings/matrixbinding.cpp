// The script class TMatrix: members Create to LUdecomposition, the properties and the table.
#include "scripting/bindings/matrixbinding.h"

#include "scripting/bindings/classtables.h"
#include "scripting/bindings/scriptevents.h"
#include "scripting/library/scriptstate.h"

namespace {

// A copy of a matrix row or column into a value parameter's array, which keeps its length.
TPsNative CopyTo1D(void (TMatrix::*op)(TDoubleArray &, int, int, int, int) const) {
  // The matrix function works on a local copy of the script's array. Dest is declared without var,
  // so the result cannot go back through SetVarArray; WriteElementsInPlace puts the elements into
  // the array the script already holds.
  return [op](TPsCall &c) {
    TDoubleArray dest = ArrayArg<TDoubleArray>(c, 0);
    (M(c).*op)(dest, ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4));
    WriteElementsInPlace(c, 0, dest);
  };
}

TPsNative CopyToVec(void (TMatrix::*op)(TVector *, int, int, int, int)) {
  // A TVector is an object, so the matrix function writes straight into the script's vector and no
  // step to copy the result back is needed, unlike in CopyTo1D.
  return [op](TPsCall &c) {
    (M(c).*op)(VecArg(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4));
  };
}

// A guarded statistic: any failure gives -1.
TPsNative GuardedMean(double (TMatrix::*op)(int, int, int, int) const) {
  return [op](TPsCall &c) {
    // The try block also encloses the reading of the object and of the four bounds, so an
    // exception from there ends as -1 too and does not stop the script.
    try {
      c.SetReal((M(c).*op)(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3)));
    } catch (...) {
      c.SetReal(-1);
    }
  };
}

// Shared by the two random fills, which differ only in the meaning of the two reals: lower and
// upper limit for FillRandomUniform, mean and standard deviation for FillRandomNormal.
TPsNative FillBlock(void (TMatrix::*op)(int, int, int, int, double, double)) {
  return [op](TPsCall &c) {
    (M(c).*op)(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), c.Real(4), c.Real(5));
  };
}

TPsNative Product(bool (TMatrix::*op)(const TMatrix *, TMatrix *)) {
  // Parameter 0 is the second operand and parameter 1 the matrix that takes the result. Both are
  // passed as pointers to the script's own objects, so the result needs no copying back.
  return [op](TPsCall &c) { c.SetBool((M(c).*op)(MArg(c, 0), MArg(c, 1))); };
}

// n must be the count that belongs to op: columns for ExchangeColumns, rows for ExchangeRows.
// Indices run from 1 to n, so with 5 columns the pair 1 and 5 is accepted, while 0 or 6 raises
// ERangeError before anything is moved.
void Exchange(TPsCall &c, void (TMatrix::*op)(int, int), int n) {
  const int a = ArgI(c, 0), b = ArgI(c, 1);
  // outside indices would reach past the storage
  if (a < 1 || b < 1 || a > n || b > n)
    throw EPsScriptError(QStringLiteral("ERangeError"), QStringLiteral("Index out of range"));
  (M(c).*op)(a, b);
}

}  // namespace

// The first part of the method table; Methods below appends the second part to it. Each row pairs
// a Pascal declaration with its host function, and the numbers given to ArgI, MArg and the like
// are positions in that declaration, counted from 0. A parameter inserted into a declaration
// therefore shifts every number after it.
std::vector<TBindingRow> MatrixMethodsToL() {
  return {
      CreateRow<TMatrix>("constructor Create (AOwner: TComponent);"),
      {"function Add (MatB: TMatrix): boolean;",
       [](TPsCall &c) { c.SetBool(M(c).Add(MArg(c, 0))); }, bkTraced, dfProgramData,
       "Add (MatB): {R:b}"},
      {"function Balance (Tolerance: double): boolean;",
       [](TPsCall &c) { c.SetBool(M(c).Balance(c.Real(0))); }, bkTraced, dfProgramData,
       "Balance: ({Tolerance:r}): {R:b}"},
      {"function CalcDistMat (Mode: TDistMode; DMat: TMatrix): integer;",
       [](TPsCall &c) { c.SetInt(M(c).CalcDistMat(TDistMode(c.Int(0)), MArg(c, 1))); }, bkTraced,
       dfNone, "CalcDistMat ({Mode}, DMat): {R}"},
      {"function CalcHatMatrix (var HatMat: TMatrix): integer;",
       [](TPsCall &c) { c.SetInt(M(c).CalcHatMatrix(MArg(c, 0))); }, bkTraced, dfNone,
       "CalcHatMatrix (HatMat): {R}"},
      {"procedure Changed;", [](TPsCall &c) { M(c).Changed(); }, bkTraced, dfNone, "Changed;"},
      {"function CholeskyDecomp (var MatL: TMatrix): boolean;",
       [](TPsCall &c) { c.SetBool(M(c).CholeskyDecomp(MArg(c, 0))); }, bkTraced, dfProgramData,
       "CholeskyDecomp (MatL): {R:b}"},
      {"procedure CRCofData (var CRC: string);",
       [](TPsCall &c) { SetVarStr(c, 0, M(c).CRCofData()); }, bkTraced, dfNone,
       "CRCOfData (\"{CRC:c10}...\");"},
      {"procedure CopyColTo1DArray (Dest: TDoubleArray; Col, FirstRow, LastRow, DestElem: "
       "integer);",
       CopyTo1D(&TMatrix::CopyColTo1DArray), bkTraced, dfNone,
       "CopyColTo1DArray (Dest,{Col,FirstRow,LastRow,DestElem});"},
      {"procedure CopyColToVec (DestVec: TVector; Col, FirstRow, LastRow, DestElem: integer);",
       CopyToVec(&TMatrix::CopyColToVec), bkTraced, dfNone,
       "CopyColToVec (DestVec,{Col,FirstRow,LastRow,DestElem});"},
      {"procedure CopyFrom (MatSource: TMatrix; SourceColLo, SourceRowLo, SourceColHi, "
       "SourceRowHi, DestCol, DestRow: integer);",
       [](TPsCall &c) {
         // Blocks are given in two different orders in this table. Here it is low column, low row,
         // high column, high row; Fill, CountValues and Find take both columns first. Columns 1 to
         // 3 and rows 2 to 5 are thus 1, 2, 3, 5 here, but 1, 3, 2, 5 there. The integers carry no
         // hint of a mix-up, so check the declaration when adding a row.
         M(c).CopyFrom(MArg(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4), ArgI(c, 5),
                       ArgI(c, 6));
       },
       bkTraced, dfAlways,
       "CopyFrom (MatSource,{SourceColLo,SourceRowLo,SourceColHi,SourceRowHi,DestCol,DestRow});"},
      {"function CopyFrom1DArray (Src: TDoubleArray; FirstElem, LastElem, Col, Row: integer; "
       "AsColumn: boolean): integer;",
       [](TPsCall &c) {
         // CopyFrom1DArray and CopyFrom2DArray both end in CopyFromArray; the array type given to
         // ArrayArg and the arguments after it select the overload.
         c.SetInt(M(c).CopyFromArray(ArrayArg<TDoubleArray>(c, 0), ArgI(c, 1), ArgI(c, 2),
                                     ArgI(c, 3), ArgI(c, 4), c.Bool(5)));
       },
       bkTraced, dfProgramData,
       "CopyFrom1DArray (Src,{FirstElem,LastElem,Col,Row},{AsColumn:b}): {R}"},
      {"function CopyFrom2DArray (Src: TDouble2DArray; SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, "
       "Col, Row: integer): integer;",
       [](TPsCall &c) {
         c.SetInt(M(c).CopyFromArray(ArrayArg<TDouble2DArray>(c, 0), ArgI(c, 1), ArgI(c, 2),
                                     ArgI(c, 3), ArgI(c, 4), ArgI(c, 5), ArgI(c, 6)));
       },
       bkTraced, dfProgramData,
       "CopyFrom2DArray (Src,{SrcColLo,SrcRowLo,SrcColHi,SrcRowHi,Col,Row}): {R}"},
      {"procedure CopyRowTo1DArray (Dest: TDoubleArray; Row, FirstCol, LastCol, DestCell: "
       "integer);",
       CopyTo1D(&TMatrix::CopyRowTo1DArray), bkTraced, dfNone,
       "CopyRowTo1DArray (Dest,{Row,FirstCol,LastCol,DestCell});"},
      {"function CopyTo2DArray (var Dest: TDouble2DArray; SrcColLo, SrcRowLo, SrcColHi, "
       "SrcRowHi, DestCol, DestRow: integer): integer;",
       [](TPsCall &c) {
         // Dest starts as a copy of the script's array, so CopyToArray sees its present size and
         // contents. It goes back whole after the call, whatever the result code says.
         TDouble2DArray dest = ArrayArg<TDouble2DArray>(c, 0);
         c.SetInt(M(c).CopyToArray(dest, ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4), ArgI(c, 5),
                                   ArgI(c, 6)));
         SetVarArray(c, 0, dest);
       },
       bkTraced, dfNone,
       "CopyTo2DArray (Dest,{SrcColLo,SrcRowLo,SrcColHi,SrcRowHi,DestCol,DestRow}): {R}"},
      {"function Correlate (OtherMat: TMatrix): double;",
       [](TPsCall &c) { c.SetReal(M(c).Correlate(MArg(c, 0))); }, bkTraced, dfNone,
       "Correlate (OtherMat): {R:r}"},
      {"procedure Clone (MatSource: TMatrix);", [](TPsCall &c) { M(c).Clone(MArg(c, 0)); },
       bkTraced, dfProgramData, "Clone (MatSource)"},
      {"procedure CopyFromVec (Src: TVector; FirstElem, LastElem, DestCol, DestRow: integer; "
       "AsColumn: boolean);",
       [](TPsCall &c) {
         M(c).CopyFromVec(VecArg(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4), c.Bool(5));
       },
       bkTraced, dfProgramData,
       "CopyFromVec (Src,[{FirstElem,LastElem,DestCol,DestRow}],{AsColumn:b});"},
      {"procedure CopyRowToVec (DestVec: TVector; Row, FirstCol, LastCol, DestCell: integer);",
       CopyToVec(&TMatrix::CopyRowToVec), bkTraced, dfNone,
       "CopyRowToVec (DestVec,{Row,FirstCol,LastCol,DestCell});"},
      {"function CountValues (LowCol, HighCol, LowRow, HighRow: integer; RangeLow, RangeHigh: "
       "double): integer;",
       [](TPsCall &c) {
         // The bounds come as a pair of columns and then a pair of rows, followed by the value
         // range in parameters 4 and 5.
         c.SetInt(M(c).CountValues(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), c.Real(4),
                                   c.Real(5)));
       },
       bkTraced, dfNone,
       "CountValues ({LowCol,HighCol,LowRow,HighRow},[{RangeLow,RangeHigh:r}]): {R}"},
      {"function Dichotomize (Threshold: double; var ResultArray: TBool2DArray): integer;",
       [](TPsCall &c) {
         // ResultArray is parameter 1, behind the threshold. As a var parameter it is read into a
         // local array, handed to Dichotomize and written back whatever the returned number is.
         TBool2DArray flags = ArrayArg<TBool2DArray>(c, 1);
         c.SetInt(M(c).Dichotomize(c.Real(0), flags));
         SetVarArray(c, 1, flags);
       },
       bkTraced, dfNone, "Dichotomize ({Threshold:r},ResultArray): {R}"},
      {"function DuplicateDataAsArray (var Dest: TDouble2DArray): integer;",
       [](TPsCall &c) {
         // The array is sized from the matrix and not from the script's Dest, whose old contents
         // are dropped. The outer index is the column and the inner one the row: a matrix of 3
         // columns and 2 rows gives 3 arrays of 2 elements.
         TDouble2DArray dest(size_t(M(c).NrOfColumns()), TDoubleArray(size_t(M(c).NrOfRows())));
         c.SetInt(M(c).DuplicateDataAsArray(dest));
         SetVarArray(c, 0, dest);
       },
       bkTraced, dfNone, "DuplicateDataAsArray (Dest): {R}"},
      {"function Determinant: double;", [](TPsCall &c) { c.SetReal(M(c).Determinant()); }, bkTraced,
       dfNone, "Determinant: {R:r}"},
      {"function Diff (Order: integer; Mode: TApplyColRow): integer;",
       [](TPsCall &c) { c.SetInt(M(c).Diff(ArgI(c, 0), TApplyColRow(c.Int(1)))); }, bkTraced,
       dfProgramData, "Diff ({Order},{Mode}): {R}"},
      {"function DistanceOfObjects (Mode: TDistMode; obj1, obj2: integer): double;",
       [](TPsCall &c) {
         // Mode is cast from the script's integer as it stands, so TDistMode must have the same
         // numbering on both sides; CalcDistMat relies on this as well.
         c.SetReal(M(c).DistanceOfObjects(TDistMode(c.Int(0)), ArgI(c, 1), ArgI(c, 2)));
       },
       bkTraced, dfNone, "DistanceOfObjects ({Mode},{obj1,obj2}): {R:r2}"},
      {"function EMult (MatB, MatRes: TMatrix): boolean;", Product(&TMatrix::EMult), bkTraced,
       dfNone, "EMult (MatB, MatRes): {R:b}"},
      {"function EdgeVector (Orient: TOrientation; EdgeOp: TEdgeOp; EdgeIx: TIntArray; var "
       "Dest: TVector): integer;",
       [](TPsCall &c) {
         // Dest is a var parameter in the declaration, yet nothing is written back: the vector
         // object itself is filled through the pointer. The template of this row names EdgeIx
         // before EdgeOp, the reverse of the declaration, which works because placeholders go by
         // name and not by position.
         c.SetInt(M(c).EdgeVector(TOrientation(c.Int(0)), TEdgeOp(c.Int(1)),
                                  ArrayArg<TIntArray>(c, 2), VecArg(c, 3)));
       },
       bkTraced, dfNone, "EdgeVector ({Orient},{EdgeIx:list},{EdgeOp},Dest): {R}"},
      {"procedure ExchangeColumns (c1,c2: integer);",
       [](TPsCall &c) { Exchange(c, &TMatrix::ExchangeColumns, M(c).NrOfColumns()); }, bkTraced,
       dfProgramData, "ExchangeColumns ({c1,c2});"},
      {"procedure ExchangeRows (r1,r2: integer);",
       [](TPsCall &c) { Exchange(c, &TMatrix::ExchangeRows, M(c).NrOfRows()); }, bkTraced,
       dfProgramData, "ExchangeRows ({r1,r2});"},
      {"function ExportAsASC (FName: string; Precision: integer; Comment: string; CustData: "
       "TStr2DArray): Integer;",
       [](TPsCall &c) {
         // WriteFileArg takes the name from parameter 0 and calls the lambda with the name to
         // write to, so the export must use f. The precision, the comment and the custom data are
         // read inside the lambda, that is, only when WriteFileArg runs it. What the lambda
         // returns comes back as the script's result.
         c.SetInt(WriteFileArg(c, 0, [&](const QString &f) {
           return M(c).ExportAsASC(f, ArgI(c, 1), c.Str(2), ArrayArg<TStr2DArray>(c, 3));
         }));
       },
       bkTraced, dfNone, "ExportAsASC (\"{FName}\",{Precision},{Comment:s40},CustData): {R}"},
      {"procedure Fill (LowCol, HighCol, LowRow, HighRow: integer; value: double);",
       [](TPsCall &c) { M(c).Fill(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), c.Real(4)); },
       bkTraced, dfAlways, "Fill ({LowCol,HighCol,LowRow,HighRow},{value:r});"},
      {"procedure FillDiag (value: double);", [](TPsCall &c) { M(c).FillDiag(c.Real(0)); },
       bkTraced, dfAlways, "FillDiag ({value:r});"},
      {"procedure FillRandomUniform (LowCol, HighCol, LowRow, HighRow: integer; RangeLow, "
       "RangeHigh: double);",
       FillBlock(&TMatrix::FillRandomUniform), bkTraced, dfAlways,
       "FillRandomUniform ({LowCol,HighCol,LowRow,HighRow},{RangeLow,RangeHigh:r});"},
      {"procedure FillRandomNormal (LowCol, HighCol, LowRow, HighRow: integer; Mean, StdDev: "
       "double);",
       FillBlock(&TMatrix::FillRandomGauss), bkTraced, dfAlways,
       "FillRandomNormal ({LowCol,HighCol,LowRow,HighRow},{Mean,StdDev:r});"},
      {"procedure FillSerial (Offset, Diff: double);",
       [](TPsCall &c) { M(c).FillSerial(c.Real(0), c.Real(1)); }, bkTraced, dfProgramData,
       "FillSerial ({Offset,Diff:r});"},
      {"procedure Find (LowCol, HighCol, LowRow, HighRow: integer; Value: double; var ColIx, "
       "RowIx: integer);",
       [](TPsCall &c) {
         // Unlike the var parameters of Histogram, these do not start with the script's values. If
         // Find sets neither, the script gets 0 and 0, and its earlier contents of ColIx and RowIx
         // are lost in any case.
         int col = 0, row = 0;
         M(c).Find(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), c.Real(4), col, row);
         SetVarInt(c, 5, col);
         SetVarInt(c, 6, row);
       },
       bkTraced, dfNone, "Find ({LowCol,HighCol,LowRow,HighRow},{Value:r},[{ColIx,RowIx}]);"},
      {"function FindInSortedColumn (Col: integer; ColIsAscending: boolean; Value: double): "
       "integer;",
       [](TPsCall &c) { c.SetInt(M(c).FindInSortedColumn(ArgI(c, 0), c.Bool(1), c.Real(2))); },
       bkTraced, dfNone, "FindInSortedColumn ({Col},{ColIsAscending:b},{Value:r}): {R}"},
      FreeRow("procedure Free;", "TMatrix"),
      {"function GeometricMean (LowCol, LowRow, HighCol, HighRow: integer): double;",
       GuardedMean(&TMatrix::GeometricMean), bkTraced, dfNone,
       "GeometricMean ([{LowCol,LowRow,HighCol,HighRow}]): {R:r}"},
      {"function HarmonicMean (LowCol, LowRow, HighCol, HighRow: integer): double;",
       GuardedMean(&TMatrix::HarmonicMean), bkTraced, dfNone,
       "HarmonicMean ([{LowCol,LowRow,HighCol,HighRow}]): {R:r}"},
      {"function Histogram (LoX, LoY, HiX, HiY: longint; FirstBin, LastBin, BinWidth: double; "
       "var Histo: TIntArray; var Underflow, Overflow, MaxCnt: longint): boolean;",
       [](TPsCall &c) {
         // The four var parameters follow four integer bounds and three reals, hence the positions
         // 7 to 10. Each starts with the script's value and is written back even when Histogram
         // returns false, so anything it did not set comes back unchanged.
         TIntArray histo = ArrayArg<TIntArray>(c, 7);
         int under = ArgI(c, 8), over = ArgI(c, 9), maxCnt = ArgI(c, 10);
         c.SetBool(M(c).Histogram(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), c.Real(4),
                                  c.Real(5), c.Real(6), histo, under, over, maxCnt));
         SetVarArray(c, 7, histo);
         SetVarInt(c, 8, under);
         SetVarInt(c, 9, over);
         SetVarInt(c, 10, maxCnt);
       },
       bkTraced, dfNone,
       "Histogram({LoX,LoY,HiX,HiY},{FirstBin,LastBin,BinWidth:r},Histo,{Underflow,Overflow,"
       "MaxCnt}): {R:b}"},
      {"function ImportASC (FName: string; var Comment: string; var CustData: TStr2DArray): "
       "integer;",
       [](TPsCall &c) {
         // Comment and CustData start with the script's contents and go back after the import
         // whatever its result code is, so what ImportASC does not touch is kept.
         QString comment = c.Str(1);
         TStr2DArray cust = ArrayArg<TStr2DArray>(c, 2);
         // The name passes through ReadFileArg, as in the other loading methods that take a file
         // name; it is the counterpart of WriteFileArg, but hands back a name and needs no lambda.
         c.SetInt(M(c).ImportASC(ReadFileArg(c, 0), comment, cust));
         SetVarStr(c, 1, comment);
         SetVarArray(c, 2, cust);
       },
       bkTraced, dfProgramData, "ImportASC ({FName},{Comment:s40},CustData): {R}"},
      {"function Invert: boolean;", [](TPsCall &c) { c.SetBool(M(c).Invert()); }, bkTraced,
       dfProgramData, "Invert (): {R:b}"},
      {"function LoadBinary (FName: string): integer;",
       [](TPsCall &c) { c.SetInt(M(c).LoadBinary(ReadFileArg(c, 0))); }, bkTraced, dfProgramData,
       "LoadBinary (\"{FName:p60}\"): {R}"},
      {"function LoadFromFile (FileName: string; AdjustMatrixSize, AutoDetect: boolean): "
       "boolean;",
       [](TPsCall &c) { c.SetBool(M(c).LoadFromFile(ReadFileArg(c, 0), c.Bool(1), c.Bool(2))); },
       bkTraced, dfProgramData,
       "LoadFromFile (\"{FileName:p60}\",{AdjustMatrixSize:b},{AutoDetect:b}): {R:b}"},
      {"function LoadFromStream (InStream: TMemoryStream; AdjustMatrixSize: boolean): boolean;",
       [](TPsCall &c) {
         // The number format is fixed to rwExtended80, since the script's declaration has no
         // parameter for it. A stream holding numbers in another format cannot be announced as
         // such from a script.
         c.SetBool(M(c).LoadFromStream(&StreamArg(c, 0), c.Bool(1), rwExtended80));
       },
       bkTraced, dfProgramData, "LoadFromStream (InStream,{AdjustMatrixSize:b}): {R:b}"},
      {"function LoadFromXMLFile (FName: string; DataID: string): boolean;",
       [](TPsCall &c) { c.SetBool(M(c).LoadFromXMLFile(ReadFileArg(c, 0), c.Str(1))); }, bkTraced,
       dfProgramData, "LoadFromXMLFile (\"{FName:p60}\",\"{DataID}\"): {R:b}"},
      {"function LUdecomposition (var MatL, MatU: TMatrix): boolean;",
       [](TPsCall &c) { c.SetBool(M(c).LUdecomposition(MArg(c, 0), MArg(c, 1))); }, bkTraced,
       dfNone, "LUdecomposition (MatL, MatU): {R:b}"},
  };
}

namespace {

// Each row gives the name, the type followed by the index types, the getter, the setter and, where
// needed, a df flag. In a setter the new value comes after the indices: for Elem the two indices
// are parameters 0 and 1 and the value is 2, for Precision the value is 1, and for NrOfColumns,
// which has no index, it is 0.
std::vector<TPropertyRow> Properties() {
  return {
      {"Elem", "double integer integer",
       [](TPsCall &c) { c.SetReal(M(c).GetVal(ArgI(c, 0), ArgI(c, 1))); },
       [](TPsCall &c) { M(c).SetVal(ArgI(c, 0), ArgI(c, 1), c.Real(2)); }, dfAlways},
      {"NrOfColumns", "integer", [](TPsCall &c) { c.SetInt(M(c).NrOfColumns()); },
       [](TPsCall &c) { M(c).SetNrOfColumns(ArgI(c, 0)); }, dfProgramData},
      {"NrOfRows", "integer", [](TPsCall &c) { c.SetInt(M(c).NrOfRows()); },
       [](TPsCall &c) { M(c).SetNrOfRows(ArgI(c, 0)); }, dfProgramData},
      {"DataID", "string", [](TPsCall &c) { c.SetStr(M(c).DataID()); },
       [](TPsCall &c) { M(c).SetDataID(c.Str(0)); }},
      {"Precision", "integer integer", [](TPsCall &c) { c.SetInt(M(c).GetFPrecis(ArgI(c, 0))); },
       [](TPsCall &c) { M(c).SetFPrecis(ArgI(c, 0), ArgI(c, 1)); }},
      EventProperty<TMatrix>("OnCalcDistance", "TOnCalcDistanceEvent", &TMatrix::OnCalcDistance),
      EventProperty<TMatrix>("OnChange", "TNotifyEvent", &TMatrix::OnChange),
      EventProperty<TMatrix>("OnPercentDone", "TOnPercentDoneEvent", &TMatrix::OnPercentDone),
      EventProperty<TMatrix>("OnSortExchange", "TSortExchgEvent", &TMatrix::OnSortExchange),
  };
}

// Joins the two parts of the table, Create to LUdecomposition first, so the rows keep the order of
// the declarations.
std::vector<TBindingRow> Methods() {
  std::vector<TBindingRow> rows = MatrixMethodsToL();
  // The vector returned by MatrixMethodsFromM is a temporary that lives until the loop ends, so
  // its rows can be moved out without copying their strings and closures.
  for (TBindingRow &row : MatrixMethodsFromM()) rows.push_back(std::move(row));
  return rows;
}

}  // namespace

const TClassBinding &TMatrixBinding() {
  // Both tables are assembled once, at the first call. Later calls return the same object, so a
  // reference or a pointer to it stays valid for the rest of the run.
  static const TClassBinding b{QStringLiteral("TMatrix"), Methods(), Properties()};
  return b;
}
