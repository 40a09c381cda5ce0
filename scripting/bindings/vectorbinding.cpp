// The script class TVector: every method but Create, Free and FindExact traced, no data flag.
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/classtables.h"
#include "scripting/bindings/scriptevents.h"

#include "matrix/vector.h"

namespace {

// Lets scripts use a numeric vector by mapping headings and property names to closures over its
// members. A closure reads its arguments by position, calls the member on V(c), sets the result
// and then writes var parameters back, so a heading and the positions in its closure must change
// together. Script objects pass a check that raises an error for released ones. The event
// properties store a script routine as the vector's handler, which the end of the run removes
// again. The finished table is built once and shared.
TVector &V(const TPsCall &c) {
  return ScriptSelf<TVector>(c);
}

// A script's nil comes back as nullptr. Combined answers it with -1; a released vector raises
// "Invalid object reference" before the member is called.
TVector *VArg(const TPsCall &c, int i) {
  return ScriptArg<TVector>(c, i);
}

// Add and Subtract report a size mismatch by -1 instead of the vector's error.
TPsNative Combined(void (TVector::*op)(const TVectorOf<double> *)) {
  // Wraps Add and Subtract, which return nothing in C++, into script functions with an integer
  // status.
  return [op](TPsCall &c) {
    const TVector *other = VArg(c, 0);
    // Tested before the member runs, so a refused call leaves the vector unchanged. With 5
    // elements here and 4 in the other vector the script gets -1; nil gives -1 too.
    if (!other || other->NrOfElem() != V(c).NrOfElem()) return c.SetInt(-1);
    (V(c).*op)(other);
    // Reached only when the member returned normally: 0 tells the script that the operation was
    // carried out.
    c.SetInt(0);
  };
}

// Statistics over (LowElem, HighElem) giving two reals into var parameters 2 and 3.
TPsNative TwoOut(void (TVector::*op)(int, int, double &, double &) const) {
  // Serves MeanVar, SkewKurt and SkewKurtSample, whose members share one signature.
  return [op](TPsCall &c) {
    // The members fill these by reference. Zeros reach the script if a member leaves them alone,
    // not the script's former values.
    double a = 0, b = 0;
    (V(c).*op)(int(c.Int(0)), int(c.Int(1)), a, b);
    // Two bounds come first, so the outputs are positions 2 and 3. In MeanVar (1, 10, m, v) the
    // mean goes to m and the variance to v.
    SetVarReal(c, 2, a);
    SetVarReal(c, 3, b);
  };
}

// Returns one row per script method. The trace text repeats the parameter names of the heading in
// braces, so a renamed parameter has to change in both strings.
std::vector<TBindingRow> Methods() {
  return {
      {"procedure AbsVal;", [](TPsCall &c) { V(c).AbsVal(); }, bkTraced, dfNone, "AbsVal;"},
      {"function Add (OtherVec: TVector): integer;", Combined(&TVector::Add), bkTraced, dfNone,
       "Add (OtherVec): {R}"},
      {"procedure Changed;", [](TPsCall &c) { V(c).Changed(); }, bkTraced, dfNone, "Changed;"},
      {"procedure Clear;", [](TPsCall &c) { V(c).Clear(); }, bkTraced, dfNone, "Clear;"},
      {"procedure Clone (VecSource: TVector);", [](TPsCall &c) { V(c).Clone(VArg(c, 0)); },
       bkTraced, dfNone, "Clone (VecSource)"},
      {"procedure CopyFrom (Src: TVector; SrcElemLo, SrcElemHi, DestElem: integer);",
       [](TPsCall &c) { V(c).CopyFrom(VArg(c, 0), int(c.Int(1)), int(c.Int(2)), int(c.Int(3))); },
       bkTraced, dfNone, "CopyFrom (Src,{SrcElemLo,SrcElemHi,DestElem});"},
      {"function CopyFrom1DArray (Src: TDoubleArray; SrcElemLo, SrcElemHi, DestElem: integer): "
       "integer;",
       [](TPsCall &c) {
         // CopyFrom is overloaded in C++ for vectors and arrays; the script has a separate name
         // for the array form. This form returns an integer, which is passed on, while the vector
         // form is bound as a procedure.
         c.SetInt(V(c).CopyFrom(ArrayArg<TDoubleArray>(c, 0), int(c.Int(1)), int(c.Int(2)),
                                int(c.Int(3))));
       },
       bkTraced, dfNone, "CopyFrom1DArray (Src,{SrcElemLo,SrcElemHi,DestElem}): {R}"},
      {"procedure CopyFrom2DArrayColumn (SrcArray: TDouble2DArray; Col, FirstRow, LastRow, "
       "DestElem: integer);",
       [](TPsCall &c) {
         // Position 1 is the column, followed by the first row, the last row and the target
         // element.
         V(c).CopyFrom2DArrayColumn(ArrayArg<TDouble2DArray>(c, 0), int(c.Int(1)), int(c.Int(2)),
                                    int(c.Int(3)), int(c.Int(4)));
       },
       bkTraced, dfNone, "CopyFrom2DArrayColumn (SrcArray,{Col,FirstRow,LastRow,DestElem});"},
      {"procedure CopyFrom2DArrayRow (SrcArray: TDouble2DArray; Row, FirstCol, LastCol, "
       "DestElem: integer);",
       [](TPsCall &c) {
         // The mirror image of the column variant: position 1 is now the row, and positions 2 and
         // 3 bound the columns. Both take four integers in a row, so the compiler would not notice
         // a mix-up.
         V(c).CopyFrom2DArrayRow(ArrayArg<TDouble2DArray>(c, 0), int(c.Int(1)), int(c.Int(2)),
                                 int(c.Int(3)), int(c.Int(4)));
       },
       bkTraced, dfNone, "CopyFrom2DArrayRow (SrcArray,{Row,FirstCol,LastCol,DestElem});"},
      {"procedure CopyTo1DArray (var DestArray: TDoubleArray; LowElem, HighElem, DestElem: "
       "integer);",
       [](TPsCall &c) {
         // The target is read from the script first, so elements that the copy does not touch are
         // still there when the whole array goes back.
         TDoubleArray a = ArrayArg<TDoubleArray>(c, 0);
         V(c).CopyToArray(a, int(c.Int(1)), int(c.Int(2)), int(c.Int(3)));
         // Hands the changed array to the script's variable; until here the member has worked on a
         // C++ copy.
         SetVarArray(c, 0, a);
       },
       bkTraced, dfNone, "CopyTo1DArray (DestArray,{LowElem,HighElem,DestElem});"},
      {"procedure CopyTo2DArray (var DestArray: TDouble2DArray; LowElem, HighElem, DestCol, "
       "DestRow: integer; AsColumn: boolean);",
       [](TPsCall &c) {
         TDouble2DArray a = ArrayArg<TDouble2DArray>(c, 0);
         // The two-dimensional overload, chosen by the type of a. The target column comes before
         // the target row, and the last argument decides whether the elements run down a column.
         V(c).CopyToArray(a, int(c.Int(1)), int(c.Int(2)), int(c.Int(3)), int(c.Int(4)), c.Bool(5));
         SetVarArray(c, 0, a);
       },
       bkTraced, dfNone,
       "CopyTo2DArray (DestArray,{LowElem,HighElem,DestCol,DestRow},{AsColumn:b});"},
      {"function Correlate (OtherVec: TVector; ElemShift: integer): double;",
       [](TPsCall &c) { c.SetReal(V(c).Correlate(VArg(c, 0), int(c.Int(1)))); }, bkTraced, dfNone,
       "Correlate (OtherVec,{ElemShift}): {R:r}"},
      {"procedure CRCofData (var CRC: string);",
       [](TPsCall &c) { SetVarStr(c, 0, V(c).CRCofData()); }, bkTraced, dfNone,
       "CRCOfData (\"{CRC:c10}...\");"},
      CreateRow<TVector>("constructor Create (AOwner: TComponent);"),
      {"function DotProduct (OtherVec: TVector): double;",
       [](TPsCall &c) { c.SetReal(V(c).DotProduct(VArg(c, 0))); }, bkTraced, dfNone,
       "DotProduct (OtherVec): {R:r}"},
      {"function EuclideanDistance (OtherVec: TVector): double;",
       [](TPsCall &c) { c.SetReal(V(c).EuclideanDistance(VArg(c, 0))); }, bkTraced, dfNone,
       "EuclideanDistance (OtherVec): {R:r}"},
      {"function ExportAsASC (FName: string; Precision: integer; Comment: string): Integer;",
       [](TPsCall &c) {
         // The return value of WriteFileArg becomes the script's integer, so the outcome of the
         // export reaches the script.
         c.SetInt(WriteFileArg(c, 0, [&](const QString &f) {
           // Writes to the name that WriteFileArg passes in, not to argument 0. Precision and
           // comment are read here, while c is still in scope.
           return V(c).ExportAsASC(f, int(c.Int(1)), c.Str(2));
         }));
       },
       bkTraced, dfNone, "ExportAsASC ({FName},{Precision},{Comment:s40}): {R}"},
      {"procedure Fill (value: double);", [](TPsCall &c) { V(c).Fill(c.Real(0)); }, bkTraced,
       dfNone, "Fill ({value:r});"},
      {"procedure FillRandomNormal (Mean, StdDev: double);",
       [](TPsCall &c) { V(c).FillRandomGauss(c.Real(0), c.Real(1)); }, bkTraced, dfNone,
       "FillRandomNormal ({Mean,StdDev:r});"},
      {"procedure FillRandomUniform (RangeLow, RangeHigh: double);",
       [](TPsCall &c) { V(c).FillRandomUniform(c.Real(0), c.Real(1)); }, bkTraced, dfNone,
       "FillRandomUniform ({RangeLow,RangeHigh:r});"},
      {"procedure FillSerial (Offset, Diff: double);",
       [](TPsCall &c) { V(c).FillSerial(c.Real(0), c.Real(1)); }, bkTraced, dfNone,
       "FillSerial ({Offset,Diff:r});"},
      {"function Find (LowElem, HighElem: integer; value: double): integer;",
       [](TPsCall &c) { c.SetInt(V(c).Find(int(c.Int(0)), int(c.Int(1)), c.Real(2))); }, bkTraced,
       dfNone, "Find ({LowElem,HighElem},{value:r}): {R}"},
      {"function FindExact (LowElem, HighElem: integer; Value: double): integer;",
       [](TPsCall &c) { c.SetInt(V(c).FindExact(int(c.Int(0)), int(c.Int(1)), c.Real(2))); },
       bkDirect},
      {"function FindInSortedVector (Ascending: boolean; Value: double): integer;",
       [](TPsCall &c) { c.SetInt(V(c).FindInSortedVector(c.Bool(0), c.Real(1))); }, bkTraced,
       dfNone, "FindInSortedVector ({Ascending:b},{Value:r}): {R}"},
      FreeRow("procedure Free;", "TVector"),
      {"function GeometricMean (LowElem, HighElem: integer): double;",
       [](TPsCall &c) { c.SetReal(V(c).GeometricMean(int(c.Int(0)), int(c.Int(1)))); }, bkTraced,
       dfNone, "GeometricMean ({LowElem,HighElem}): {R:r}"},
      {"function HarmonicMean (LowElem, HighElem: integer): double;",
       [](TPsCall &c) { c.SetReal(V(c).HarmonicMean(int(c.Int(0)), int(c.Int(1)))); }, bkTraced,
       dfNone, "HarmonicMean ({LowElem,HighElem}): {R:r}"},
      {"function Histogram (FirstElem, LastElem: longint; FirstBin, LastBin, BinWidth: double; "
       "var Histo: TIntArray; var Underflow, Overflow, MaxCnt: longint): boolean;",
       [](TPsCall &c) {
         // The array is taken over from the script because the member gets it by reference along
         // with the counters.
         TIntArray histo = ArrayArg<TIntArray>(c, 5);
         // The three counters start with the script's values, not with 0, so a counter that the
         // member does not set returns unchanged.
         int under = int(c.Int(6)), over = int(c.Int(7)), maxCnt = int(c.Int(8));
         c.SetBool(V(c).Histogram(int(c.Int(0)), int(c.Int(1)), c.Real(2), c.Real(3), c.Real(4),
                                  histo, under, over, maxCnt));
         // The four outputs are written back whether Histogram returned true or false. Their
         // positions, 5 to 8, follow the five input parameters.
         SetVarArray(c, 5, histo);
         SetVarInt(c, 6, under);
         SetVarInt(c, 7, over);
         SetVarInt(c, 8, maxCnt);
       },
       bkTraced, dfNone,
       "Histogram({FirstElem,LastElem},{FirstBin,LastBin,BinWidth:r},Histo,{Underflow,Overflow,"
       "MaxCnt}): {R:b}"},
      {"function ImportASC (FName: string; var Comment: string): integer;",
       [](TPsCall &c) {
         // Needs a named string for the reference parameter. It starts with the script's text,
         // which survives if the import sets no comment.
         QString comment = c.Str(1);
         // ReadFileArg supplies the file name to read; the integer of the import is the script's
         // result.
         c.SetInt(V(c).ImportASC(ReadFileArg(c, 0), comment));
         SetVarStr(c, 1, comment);
       },
       bkTraced, dfNone, "ImportASC ({FName},{Comment:s40}): {R}"},
      {"function Integrate (BoundLow,BoundHigh: double; Method: TIntegMethod): double;",
       [](TPsCall &c) { c.SetReal(V(c).Integrate(c.Real(0), c.Real(1), TIntegMethod(c.Int(2)))); },
       bkTraced, dfNone, "Integrate ({BoundLow,BoundHigh:r},{Method}): {R:r}"},
      {"function IsDichotomous (var v1, v2: double): boolean;",
       [](TPsCall &c) {
         // Unlike the quartiles, these two start with the script's own values. A script that set
         // v1 to 1 still finds 1 there if the member leaves it alone.
         double v1 = c.Real(0), v2 = c.Real(1);
         // The bool is the answer to the question; the two values are written back for either
         // answer.
         c.SetBool(V(c).IsDichotomous(v1, v2));
         SetVarReal(c, 0, v1);
         SetVarReal(c, 1, v2);
       },
       bkTraced, dfNone, "IsDichotomous ({v1,v2:r}): {R:b}"},
      {"function LoadFromStream (InStream: TMemoryStream; AdjustVectorSize: boolean): boolean;",
       [](TPsCall &c) {
         // The number format must be the one SaveToStream uses below. If only one of the two rows
         // were changed, scripts could no longer read back the vectors they stored.
         c.SetBool(V(c).LoadFromStream(&StreamArg(c, 0), c.Bool(1), rwExtended80));
       },
       bkTraced, dfNone, "LoadFromStream (Instream, {AdjustVectorSize:b}): {R:b}"},
      {"procedure MakeValidElemRange (var LowElem, HighElem: integer);",
       [](TPsCall &c) {
         // Both bounds enter with the script's values, may be corrected by the member and are then
         // written back.
         int lo = int(c.Int(0)), hi = int(c.Int(1));
         // The heading is a procedure, yet the member's integer is stored as the result, which the
         // trace text shows as {R}.
         c.SetInt(V(c).MakeValidElemRange(lo, hi));
         SetVarInt(c, 0, lo);
         SetVarInt(c, 1, hi);
       },
       bkTraced, dfNone, "MakeValidElemRange ({LowElem,HighElem}): {R}"},
      {"function MeanCenter: double;", [](TPsCall &c) { c.SetReal(V(c).MeanCenter()); }, bkTraced,
       dfNone, "MeanCenter: {R:r}"},
      {"procedure MeanVar (LowElem, HighElem: integer; var Mean, Variance: double);",
       TwoOut(&TVector::MeanVar), bkTraced, dfNone,
       "MeanVar ({LowElem,HighElem},{Mean,Variance:r});"},
      {"procedure MinMax (LowElem, HighElem: integer; var Minimum, Maximum: double; var MinIx, "
       "MaxIx: integer);",
       [](TPsCall &c) {
         // Outputs only: the script's former values are not read. Values and indexes need separate
         // locals, since the member takes them as double and int references.
         double mn = 0, mx = 0;
         int mnIx = 0, mxIx = 0;
         // The member's order equals that of the heading: minimum, maximum, then their indexes.
         // They return through positions 2 to 5.
         V(c).MinMax(int(c.Int(0)), int(c.Int(1)), mn, mx, mnIx, mxIx);
         SetVarReal(c, 2, mn);
         SetVarReal(c, 3, mx);
         SetVarInt(c, 4, mnIx);
         SetVarInt(c, 5, mxIx);
       },
       bkTraced, dfNone, "MinMax ({LowElem,HighElem},{Minimum,Maximum:r},{MinIx,MaxIx});"},
      {"procedure Mirror;", [](TPsCall &c) { V(c).Mirror(); }, bkTraced, dfNone, "Mirror;"},
      {"function Mode (LowElem, HighElem: integer): double;",
       [](TPsCall &c) { c.SetReal(V(c).Mode(int(c.Int(0)), int(c.Int(1)))); }, bkTraced, dfNone,
       "Mode ({LowElem,HighElem}): {R:r}"},
      {"function PearsonCorrCoeff (OtherVec: TVector): double;",
       [](TPsCall &c) { c.SetReal(V(c).PearsonCorrCoeff(VArg(c, 0))); }, bkTraced, dfNone,
       "PearsonCorrCoeff (OtherVec): {R:r}"},
      {"function Percentile (prob: double; LowElem, HighElem: integer): double;",
       [](TPsCall &c) { c.SetReal(V(c).Percentile(c.Real(0), int(c.Int(1)), int(c.Int(2)))); },
       bkTraced, dfNone, "Percentile ({prob:r},{LowElem,HighElem}): {R:r}"},
      {"procedure QNormalize (RefQuant: double; var Median, QuantDiff: double);",
       [](TPsCall &c) {
         // Median and QuantDiff are results, so they start at 0; only RefQuant at position 0 is an
         // input.
         double median = 0, diff = 0;
         V(c).QNormalize(c.Real(0), median, diff);
         SetVarReal(c, 1, median);
         SetVarReal(c, 2, diff);
       },
       bkTraced, dfNone, "QNormalize ({RefQuant,Median,QuantDiff:r});"},
      {"function Quartiles (LowElem, HighElem: integer; var Q1, Q2, Q3: double): boolean;",
       [](TPsCall &c) {
         // Zeros stand in for quartiles that the member does not set, for instance if it returns
         // false without computing them.
         double q1 = 0, q2 = 0, q3 = 0;
         c.SetBool(V(c).Quartiles(int(c.Int(0)), int(c.Int(1)), q1, q2, q3));
         // Two bounds precede the quartiles here, so they are positions 2 to 4; the matrix version
         // has four bounds and uses 4 to 6.
         SetVarReal(c, 2, q1);
         SetVarReal(c, 3, q2);
         SetVarReal(c, 4, q3);
       },
       bkTraced, dfNone, "Quartiles ({LowElem,HighElem},{Q1,Q2,Q3:r}): {R:b}"},
      {"function Resize (NElem: integer): boolean;",
       [](TPsCall &c) { c.SetBool(V(c).Resize(int(c.Int(0)))); }, bkTraced, dfNone,
       "Resize ({NElem}): {R:b}"},
      {"procedure SaveToStream (var OutStream: TMemoryStream; LowElem, HighElem: integer);",
       [](TPsCall &c) {
         // Fixed to the same rwExtended80 as LoadFromStream, which keeps the two rows readable for
         // each other. The bounds limit what is written to a range of elements.
         V(c).SaveToStream(&StreamArg(c, 0), int(c.Int(1)), int(c.Int(2)), rwExtended80);
       },
       bkTraced, dfNone, "SaveToStream (OutStream,{LowElem,HighElem})"},
      {"procedure ShuffleElems;", [](TPsCall &c) { V(c).ShuffleElems(); }, bkTraced, dfNone,
       "ShuffleElems;"},
      {"procedure SkewKurt (LowElem, HighElem: integer; var Skewness, Kurtosis: double);",
       TwoOut(&TVector::SkewKurt), bkTraced, dfNone,
       "SkewKurt ({LowElem,HighElem},{Skewness,Kurtosis:r});"},
      {"procedure SkewKurtSample (LowElem, HighElem: integer; var Skewness, Kurtosis: double);",
       TwoOut(&TVector::SkewKurtSample), bkTraced, dfNone,
       "SkewKurtSample ({LowElem,HighElem},{Skewness,Kurtosis:r});"},
      {"procedure SMult (scalar: double);", [](TPsCall &c) { V(c).SMult(c.Real(0)); }, bkTraced,
       dfNone, "SMult ({scalar:r});"},
      {"procedure SortElems (Ascending: boolean; RangeFirst, RangeLast: integer);",
       [](TPsCall &c) { V(c).SortElems(c.Bool(0), int(c.Int(1)), int(c.Int(2))); }, bkTraced,
       dfNone, "SortElems ({Ascending:b},{RangeFirst,RangeLast});"},
      {"procedure Standardize (var mean, stddev: double);",
       [](TPsCall &c) {
         // Mean and deviation are results of the call. The values that the script's variables held
         // before are not used as input.
         double mean = 0, sd = 0;
         V(c).Standardize(mean, sd);
         // The heading has no input parameters, so the outputs start at position 0.
         SetVarReal(c, 0, mean);
         SetVarReal(c, 1, sd);
       },
       bkTraced, dfNone, "Standardize ({mean,stddev:r});"},
      {"function Subtract (OtherVec: TVector): integer;", Combined(&TVector::Subtract), bkTraced,
       dfNone, "Subtract (OtherVec): {R}"},
      {"function Sum (LowElem, HighElem: integer): double;",
       [](TPsCall &c) { c.SetReal(V(c).Sum(int(c.Int(0)), int(c.Int(1)))); }, bkTraced, dfNone,
       "Sum ({LowElem,HighElem}): {R:r}"},
  };
}

// Getters set the result; setters read the new value from the last position. For the indexed Elem
// the index comes first, so v.Elem[3] := 2.5 arrives as 3 at position 0 and 2.5 at position 1.
std::vector<TPropertyRow> Properties() {
  // In the type text the value type stands before the index type: "double integer" is a real value
  // with one integer index. The two event rows need the field pointer, because EventProperty
  // assigns the handler function there directly.
  return {
      {"Elem", "double integer", [](TPsCall &c) { c.SetReal(V(c).GetVal(int(c.Int(0)))); },
       [](TPsCall &c) { V(c).SetVal(int(c.Int(0)), c.Real(1)); }},
      {"IsEmpty", "boolean", [](TPsCall &c) { c.SetBool(V(c).IsEmpty()); },
       [](TPsCall &c) { V(c).SetIsEmpty(c.Bool(0)); }},
      {"Leng", "double", [](TPsCall &c) { c.SetReal(V(c).Leng()); },
       [](TPsCall &c) { V(c).SetLeng(c.Real(0)); }},
      {"NrOfElem", "longint", [](TPsCall &c) { c.SetInt(V(c).NrOfElem()); },
       [](TPsCall &c) { V(c).SetNrOfElem(int(c.Int(0))); }},
      EventProperty<TVector>("OnSortExchange", "TSortExchgEvent", &TVector::OnSortExchange),
      EventProperty<TVector>("OnChange", "TNotifyEvent", &TVector::OnChange),
  };
}

}  // namespace

// Later calls return the same table by reference, so callers can keep it without copying.
const TClassBinding &TVectorBinding() {
  // Initialised on the first call. C++ guarantees that this happens once, even if two threads
  // arrive together.
  static const TClassBinding b{QStringLiteral("TVector"), Methods(), Properties()};
  return b;
}
