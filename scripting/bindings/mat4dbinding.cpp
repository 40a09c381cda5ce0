// The script class TMat4D: traced members with the data flag of their table rows.
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/classtables.h"

#include "matrix/mat4d.h"
#include "matrix/matrix.h"

#include <array>

namespace {

// Lets scripts work on a matrix of columns, rows, layers and time slots. Handlers find their
// matrix with A, unpack the arguments by position, call the member and store its result in the
// call. A var parameter travels through a local variable that is written back after the member
// returns, so an exception in the member leaves the script's variable as it was. Members with a
// common signature share a factory that makes their handler, and shared text pieces keep
// declarations and traces alike.
TMat4D &A(const TPsCall &c) {
  return ScriptSelf<TMat4D>(c);
}

// The eight range values (columns, rows, layers, time slots) from argument k on.
std::array<int, 8> Block(const TPsCall &c, int k) {
  // Values stay in the order of the declaration, low before high for each dimension. With k = 1,
  // b[0] is argument 1 and b[7] is argument 8, so the first argument after the block is k + 8 = 9.
  std::array<int, 8> b{};
  for (int i = 0; i < 8; ++i) b[size_t(i)] = ArgI(c, k + i);
  return b;
}

// Spreads the array over eight separate parameters in the order Block filled it. The argument is
// repeated eight times, so pass a plain variable, not a call. The name is undefined again after
// Methods.
#define BLOCK(b) b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]

using TLayerStat = void (TMat4D::*)(TMatrix *, int, int, int, int, int, int, int, int, int) const;

// The statistic into a temporary matrix, then DestMat[c-1][r-1] := its cells.
TPsNative LayerStatToArray(TLayerStat op) {
  return [op](TPsCall &c) {
    TMatrix tmp;
    // DestMat is argument 0, the block takes 1 to 8 and NThreads is 9.
    const auto b = Block(c, 1);
    (A(c).*op)(&tmp, BLOCK(b), ArgI(c, 9));
    // The script's array is set only when the statistic is complete; its former contents are not
    // read.
    SetVarArray(c, 0, tmp.Mat);
  };
}

TPsNative ValidRange(int (TMat4D::*op)(int &, int &) const) {
  return [op](TPsCall &c) {
    // The member takes both limits by reference and may change them, so it gets local copies. They
    // go back to arguments 0 and 1 whatever the result code is.
    int lo = ArgI(c, 0), hi = ArgI(c, 1);
    c.SetInt((A(c).*op)(lo, hi));
    SetVarInt(c, 0, lo);
    SetVarInt(c, 1, hi);
  };
}

// Resize and ResizeAndClear share this form: sizes in the order columns, rows, layers, time slots,
// and a boolean result.
TPsNative Resized(bool (TMat4D::*op)(int, int, int, int)) {
  return
      [op](TPsCall &c) { c.SetBool((A(c).*op)(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3))); };
}

// The flag must fit the direction of the member: true for AppendToBinaryFile and SaveBinary, false
// for LoadBinaryNoFmtCheck and ReadBinary.
TPsNative SlotFile(int (TMat4D::*op)(const QString &, int, int), bool write) {
  return [op, write](TPsCall &c) {
    // The file name is a parameter here because the member must get the name that ReadFileArg or
    // WriteFileArg supplies, not the raw script argument. The references it captures are good only
    // during this call.
    const auto run = [&](const QString &f) { return (A(c).*op)(f, ArgI(c, 1), ArgI(c, 2)); };
    // Reading settles the name first and then runs the member; writing hands the member over as a
    // callback, so that WriteFileArg surrounds the whole write.
    c.SetInt(write ? WriteFileArg(c, 0, run) : run(ReadFileArg(c, 0)));
  };
}

// For members that reduce a block to one number. The block starts at argument 0, so a member with
// a parameter before it, such as Percentile, needs its own handler.
TPsNative BlockSum(double (TMat4D::*op)(int, int, int, int, int, int, int, int) const) {
  return [op](TPsCall &c) {
    const auto b = Block(c, 0);
    c.SetReal((A(c).*op)(BLOCK(b)));
  };
}

TPsNative TwoOut(void (TMat4D::*op)(int, int, int, int, int, int, int, int, double &, double &)
                     const) {
  return [op](TPsCall &c) {
    const auto b = Block(c, 0);
    // Both start at 0, so the script gets a defined number even where the member leaves one unset.
    double x = 0, y = 0;
    (A(c).*op)(BLOCK(b), x, y);
    // Arguments 8 and 9 follow the block in the order of the member's last two parameters: mean
    // then variance for MeanVar, minimum then maximum for MinMax.
    SetVarReal(c, 8, x);
    SetVarReal(c, 9, y);
  };
}

// The brace is left open on purpose, so that a row can add names to the same group. The text that
// follows must close it: Sum goes on with "}", the layer statistics with ",NThreads}".
const char *const BlockText =
    "{LowCol,HighCol,LowRow,HighRow,LowLayer,HighLayer,LowTimeSlot,HighTimeSlot";

// Fits only declarations that spell the eight parameters exactly as BlockText does. CountValues
// and Cut say LowTimeslot and HighTimeslot, with a small s, and therefore write out their own
// trace text.
QString Trace(const char *before, const char *after) {
  return QString::fromLatin1(before) + QString::fromLatin1(BlockText) + QString::fromLatin1(after);
}

std::vector<TBindingRow> Methods() {
  // The %1 takes the kind of statistic: "Mean" declares MeanOfLayersToArray.
  const QString layerStatDecl = QStringLiteral(
      "procedure %1OfLayersToArray (var DestMat: TDouble2DArray; LowCol, HighCol, LowRow, "
      "HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot, NThreads: integer);");
  // One word feeds both the declaration and the trace text, so the two cannot drift apart. The
  // declaration is captured by reference, which holds because the helper is used only inside this
  // function.
  auto layerStat = [&](const char *kind, TLayerStat op) {
    const QString k = QString::fromLatin1(kind);
    return TBindingRow{layerStatDecl.arg(k), LayerStatToArray(op), bkTraced, dfNone,
                       k + Trace("OfLayersToArray (DestMat,", ",NThreads});")};
  };
  // The member pointer is captured by value in the handler, since the row outlives this helper.
  auto mirror = [](const char *name, void (TMat4D::*op)()) {
    const QString n = QString::fromLatin1(name);
    return TBindingRow{QStringLiteral("procedure %1;").arg(n), [op](TPsCall &c) { (A(c).*op)(); },
                       bkTraced, dfAlways, n + "();"};
  };
  // Some script names differ from the member they reach: LoadBinary calls LoadBinaryNoFmtCheck,
  // and the OfLayersToArray procedures call the OfLayersToMatrix members. Argument numbers count
  // from 0 in the order of the declaration, var parameters included, so a new parameter in the
  // middle shifts all the numbers after it.
  return {
      CreateRow<TMat4D>("constructor Create (AOwner: TComponent);"),
      {"function AccumulateLayer (Layer, TimeSlot: integer; Src: TDouble2DArray): integer;",
       [](TPsCall &c) {
         c.SetInt(A(c).AccumulateLayer(ArgI(c, 0), ArgI(c, 1), ArrayArg<TDouble2DArray>(c, 2)));
       },
       bkTraced, dfNone, "AccumulateLayer ({Layer,TimeSlot},Src): {R}"},
      {"function AppendToBinaryFile (FName: string; TSlotStart, TSlotEnd: integer): integer;",
       SlotFile(&TMat4D::AppendToBinaryFile, true), bkTraced, dfNone,
       "AppendToBinaryFile (\"{FName}\",{TSlotStart,TSlotEnd}): {R}"},
      {"procedure Assign (Source: TMat4D);",
       [](TPsCall &c) {
         const TMat4D *src = ScriptArg<TMat4D>(c, 0);
         // A nil source leaves the matrix untouched and gives -1; a finished copy gives 0.
         if (!src) return c.SetInt(-1);
         A(c).Assign(src);
         c.SetInt(0);
       },
       bkTraced, dfNone, "Assign (Source): {R}"},
      {"procedure Clone (MatSource: TMat4D);",
       [](TPsCall &c) { A(c).Clone(ScriptArg<TMat4D>(c, 0)); }, bkTraced, dfNone, "Clone (MatSrc)"},
      {"function ConvertLinTo3DAddr (LinAddr: integer; var ix, iy, il: integer): boolean;",
       [](TPsCall &c) {
         // The locals start with the script's own values, so a coordinate the member does not set
         // goes back unchanged. The write-back also happens when the result is false.
         int ix = ArgI(c, 1), iy = ArgI(c, 2), il = ArgI(c, 3);
         c.SetBool(A(c).ConvertLinTo3DAddr(ArgI(c, 0), ix, iy, il));
         SetVarInt(c, 1, ix);
         SetVarInt(c, 2, iy);
         SetVarInt(c, 3, il);
       },
       bkTraced, dfNone, "ConvertLinTo3DAddr ({ix,iy,il}): {R:b}"},
      {"function CopyArrayToTimeSlot (SrcMat: TDouble3DArray; SrcLowCol, SrcHighCol, SrcLowRow, "
       "SrcHighRow, SrcLowLay, SrcHighLay, TimeSlot, DestCol, DestRow, DestLayer: integer): "
       "integer;",
       [](TPsCall &c) {
         // Arguments 1 to 6 bound the source block, 7 is the time slot and 8 to 10 are the
         // destination column, row and layer.
         c.SetInt(A(c).CopyArrayToTimeSlot(ArrayArg<TDouble3DArray>(c, 0), ArgI(c, 1), ArgI(c, 2),
                                           ArgI(c, 3), ArgI(c, 4), ArgI(c, 5), ArgI(c, 6),
                                           ArgI(c, 7), ArgI(c, 8), ArgI(c, 9), ArgI(c, 10)));
       },
       bkTraced, dfAlways,
       "CopyArrayToTimeSlot (SrcMat,{SrcLowCol,SrcHighCol,SrcLowRow,SrcHighRow,SrcLowLay,"
       "SrcHighLay,TimeSlot},[{DestCol,DestRow,DestLayer}]): {R}"},
      {"function CopyTimeSlotToArray (var DestMat: TDouble3DArray; LowCol, HighCol, LowRow, "
       "HighRow, LowLay, HighLay, TimeSlot: integer): integer;",
       [](TPsCall &c) {
         // The member works on a local that starts as the script's array, and SetVarArray hands it
         // back as argument 0. This happens whatever result code the member returns.
         TDouble3DArray dest = ArrayArg<TDouble3DArray>(c, 0);
         c.SetInt(A(c).CopyTimeSlotToArray(dest, ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4),
                                           ArgI(c, 5), ArgI(c, 6), ArgI(c, 7)));
         SetVarArray(c, 0, dest);
       },
       bkTraced, dfNone,
       "CopyTimeSlotToArray (DestMat,{LowCol,HighCol,LowRow,HighRow,LowLay,HighLay,TimeSlot}): "
       "{R}"},
      {"function CopyArrayToLayer (SrcArray: TDouble2DArray; Col, Row, Layer, TimeSlot: "
       "integer): integer;",
       [](TPsCall &c) {
         c.SetInt(A(c).CopyArrayToLayer(ArrayArg<TDouble2DArray>(c, 0), ArgI(c, 1), ArgI(c, 2),
                                        ArgI(c, 3), ArgI(c, 4)));
       },
       bkTraced, dfNone, "CopyArrayToLayer (SrcArray,{Col,Row,Layer,TimeSlot}): {R}"},
      {"procedure CopyFrom (MatSource: TMat4D; SrcLowCol, SrcHighCol, SrcLowRow, SrcHighRow, "
       "SrcLowLayer, SrcHighLayer, SrcLowTSlot, SrcHighTSlot, DestCol, DestRow, DestLayer, "
       "DestTSlot: integer);",
       [](TPsCall &c) {
         // The source matrix is argument 0, so the block fills 1 to 8 and the destination starts
         // at 9.
         const auto b = Block(c, 1);
         A(c).CopyFrom(ScriptArg<TMat4D>(c, 0), BLOCK(b), ArgI(c, 9), ArgI(c, 10), ArgI(c, 11),
                       ArgI(c, 12));
       },
       bkTraced, dfAlways,
       "CopyFrom (MatSource,{SrcLowCol,SrcHighCol,SrcLowRow,SrcHighRow,SrcLowLayer,SrcHighLayer,"
       "SrcLowTSlot,SrcHighTSlot,DestCol,DestRow,DestLayer,DestTSlot});"},
      {"function CopyLayerToArray (var DestArray: TDouble2DArray; LowCol, HighCol, LowRow, "
       "HighRow, Layer, TimeSlot: integer): integer;",
       [](TPsCall &c) {
         TDouble2DArray dest = ArrayArg<TDouble2DArray>(c, 0);
         c.SetInt(A(c).CopyLayerToArray(dest, ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4),
                                        ArgI(c, 5), ArgI(c, 6)));
         // Needed after the call, since the member has filled only the local array.
         SetVarArray(c, 0, dest);
       },
       bkTraced, dfNone,
       "CopyLayerToArray (DestArray,{LowCol,HighCol,LowRow,HighRow,Layer,TimeSlot}): {R}"},
      {"function Copy1DArrayToPixel (Src: TDoubleArray; Col, Row, FirstLayer, TimeSlot: "
       "integer): integer;",
       [](TPsCall &c) {
         c.SetInt(A(c).Copy1DArrayToPixel(ArrayArg<TDoubleArray>(c, 0), ArgI(c, 1), ArgI(c, 2),
                                          ArgI(c, 3), ArgI(c, 4)));
       },
       bkTraced, dfNone, "Copy1DArrayToPixel (Src,{Col,Row,FirstLayer,TimeSlot}): {R}"},
      {"function CopyPixelTo1DArray (var Dest: TDoubleArray; Col, Row, TimeSlot: integer): "
       "integer;",
       [](TPsCall &c) {
         // Same path as the other copies to arrays: take the script's array, let the member work
         // on it, write it back.
         TDoubleArray dest = ArrayArg<TDoubleArray>(c, 0);
         c.SetInt(A(c).CopyPixelTo1DArray(dest, ArgI(c, 1), ArgI(c, 2), ArgI(c, 3)));
         SetVarArray(c, 0, dest);
       },
       bkTraced, dfNone, "CopyPixelTo1DArray (Dest,{Col,Row,TimeSlot}): {R}"},
      {"function CountValues (LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, "
       "LowTimeslot, HighTimeslot: integer; RangeLow, RangeHigh: double): integer;",
       [](TPsCall &c) {
         const auto b = Block(c, 0);
         // The two limits of the value range follow the block as arguments 8 and 9.
         c.SetInt(A(c).CountValues(BLOCK(b), c.Real(8), c.Real(9)));
       },
       bkTraced, dfNone,
       "CountValues ({LowCol,HighCol,LowRow,HighRow,LowLayer,HighLayer,LowTimeslot,"
       "HighTimeslot},[{RangeLow,RangeHigh:r}]): {R}"},
      {"function CalcCRC (Sampling: integer; var CRC256: string): integer;",
       [](TPsCall &c) {
         const int sampling = ArgI(c, 0);
         // The sampling must be at least 1. With 0 or less no checksum is computed, the string
         // becomes empty and the result is -1; as the string is set in both cases, the script
         // never keeps an earlier checksum by mistake.
         SetVarStr(c, 1, sampling > 0 ? A(c).CRCofData(sampling) : QString());
         c.SetInt(sampling > 0 ? 0 : -1);
       },
       bkTraced, dfNone, "CalcCRC ({Sampling},\"{CRC256:c10}...\"): {R}"},
      {"procedure Cut (LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeslot, "
       "HighTimeslot: integer);",
       [](TPsCall &c) {
         const auto b = Block(c, 0);
         A(c).Cut(BLOCK(b));
       },
       bkTraced, dfNone,
       "Cut ({LowCol,HighCol,LowRow,HighRow,LowLayer,HighLayer,LowTimeslot,HighTimeslot});"},
      FreeRow("procedure Free;", "TMat4D"),
      {"procedure Fill (value: double);", [](TPsCall &c) { A(c).Fill(c.Real(0)); }, bkTraced,
       dfAlways, "Fill ({value:r});"},
      {"procedure FillDiag (value: double);", [](TPsCall &c) { A(c).FillDiag(c.Real(0)); },
       bkTraced, dfAlways, "FillDiag ({value:r});"},
      {"function FillLayer (Layer, TimeSlot: integer; Mode: integer; par1, par2: double): "
       "integer;",
       [](TPsCall &c) {
         c.SetInt(A(c).FillLayer(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), c.Real(3), c.Real(4)));
       },
       bkTraced, dfNone, "FillLayer ({Layer,TimeSlot,Mode},{par1,par2:r}): {R}"},
      {"procedure FillSerial (Offset, Diff: double);",
       [](TPsCall &c) { A(c).FillSerial(c.Real(0), c.Real(1)); }, bkTraced, dfNone,
       "FillSerial ({Offset,Diff:r});"},
      {"procedure Find (LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, "
       "HighTimeSlot: integer; Value: double; var ColIx, RowIx, LayerIx, TimeSlotIx: integer);",
       [](TPsCall &c) {
         const auto b = Block(c, 0);
         // Starts at zero instead of at the script's values: the four var parameters are pure
         // output here, and what they held before the call is lost.
         int ix[4] = {};
         A(c).Find(BLOCK(b), c.Real(8), ix[0], ix[1], ix[2], ix[3]);
         // The block takes arguments 0 to 7 and the value 8, so ColIx is 9 and TimeSlotIx, with k
         // = 3, is 12.
         for (int k = 0; k < 4; ++k) SetVarInt(c, 9 + k, ix[k]);
       },
       bkTraced, dfNone, Trace("Find (", "},{Value:r},[{ColIx,RowIx,LayerIx,TimeSlotIx}]);")},
      {"function Lin3DAddr (ix, iy, il: integer): integer;",
       [](TPsCall &c) { c.SetInt(A(c).Lin3DAddr(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2))); }, bkTraced,
       dfNone, "Lin3DAddr ({ix,iy,il}): {R}"},
      {"function LoadBinary (FName: string; TSlotStart, TSlotEnd: integer): integer;",
       SlotFile(&TMat4D::LoadBinaryNoFmtCheck, false), bkTraced, dfNone,
       "LoadBinary (\"{FName}\",{TSlotStart,TSlotEnd}): {R}"},
      {"function MakeValidColRange (var LowCol, HighCol: integer): integer;",
       ValidRange(&TMat4D::MakeValidColRange), bkTraced, dfNone,
       "MakeValidColRange ({LowCol,HighCol}): {R}"},
      {"function MakeValidRowRange (var LowRow, HighRow: integer): integer;",
       ValidRange(&TMat4D::MakeValidRowRange), bkTraced, dfNone,
       "MakeValidRowRange ({LowRow,HighRow}): {R}"},
      {"function MakeValidLayerRange (var LowLayer, HighLayer: integer): integer;",
       ValidRange(&TMat4D::MakeValidLayerRange), bkTraced, dfNone,
       "MakeValidLayerRange ({LowLayer,HighLayer}): {R}"},
      {"function MakeValidTSlotRange (var LowTSlot, HighTSlot: integer): integer;",
       ValidRange(&TMat4D::MakeValidTSlotRange), bkTraced, dfNone,
       "MakeValidTSlotRange ({LowTSlot,HighTSlot}): {R}"},
      layerStat("Maximum", &TMat4D::MaximumOfLayersToMatrix),
      layerStat("Mean", &TMat4D::MeanOfLayersToMatrix),
      {"procedure MeanVar (LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, "
       "HighTimeSlot: integer; var Mean, Variance: double);",
       TwoOut(&TMat4D::MeanVar), bkTraced, dfNone, Trace("MeanVar (", "},[{Mean,Variance:r}]);")},
      {"function MemoryConsumed: double;", [](TPsCall &c) { c.SetReal(A(c).MemoryConsumed()); },
       bkDirect},
      layerStat("Minimum", &TMat4D::MinimumOfLayersToMatrix),
      {"procedure MinMax (LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, "
       "HighTimeSlot: integer; var Minimum, Maximum: double);",
       TwoOut(&TMat4D::MinMax), bkTraced, dfNone, Trace("MinMax (", "},[{Minimum,Maximum:r}]);")},
      mirror("MirrorColumns", &TMat4D::MirrorColumns),
      mirror("MirrorRows", &TMat4D::MirrorRows),
      mirror("MirrorLayers", &TMat4D::MirrorLayers),
      mirror("MirrorTimeSlots", &TMat4D::MirrorTimeSlots),
      {"function MultiplyLayersByArray (FactorArray: TDouble2DArray; LowCol, HighCol, LowRow, "
       "HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot: integer): integer;",
       [](TPsCall &c) {
         // The factor array comes first, which moves the block to arguments 1 to 8.
         const auto b = Block(c, 1);
         c.SetInt(A(c).MultiplyLayersByArray(ArrayArg<TDouble2DArray>(c, 0), BLOCK(b)));
       },
       bkTraced, dfAlways, Trace("MultiplyLayersByArray (FactorArray,", "}): {R}")},
      {"function Percentile (prob: double; LowCol, HighCol, LowRow, HighRow, LowLayer, "
       "HighLayer, LowTimeSlot, HighTimeSlot: integer; SampleSize: integer): double;",
       [](TPsCall &c) {
         // The probability is argument 0, the block 1 to 8 and the sample size 9.
         const auto b = Block(c, 1);
         c.SetReal(A(c).Percentile(c.Real(0), BLOCK(b), ArgI(c, 9)));
       },
       bkTraced, dfNone, Trace("Percentile ({prob:r},", "},{SampleSize}): {R:r}")},
      {"function ReadBinary (FName: string; TSlotStart, TSlotEnd: integer): integer;",
       SlotFile(&TMat4D::ReadBinary, false), bkTraced, dfNone,
       "ReadBinary (\"{FName}\",{TSlotStart,TSlotEnd}): {R}"},
      {"function ReadBinaryHeader (FName: string; var NrColumns, NrRows, NrLayers, NrTimeSlots: "
       "integer; var DataID: string; var Format: integer): boolean;",
       [](TPsCall &c) {
         // The var parameters are loaded first, so header values the member does not set return to
         // the script as they were. The sizes are arguments 1 to 4, DataID is 5 and Format 6.
         int n[4] = {ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4)};
         int format = ArgI(c, 6);
         QString id = c.Str(5);
         c.SetBool(A(c).ReadBinaryHeader(ReadFileArg(c, 0), n[0], n[1], n[2], n[3], id, format));
         // Runs for a false result too; the script then gets whatever the member left in the
         // locals, so it should look at the result before using them.
         for (int k = 0; k < 4; ++k) SetVarInt(c, 1 + k, n[k]);
         SetVarStr(c, 5, id);
         SetVarInt(c, 6, format);
       },
       bkTraced, dfNone,
       "ReadBinaryHeader (\"{FName}\",{NrColumns,NrRows,NrLayers,NrTimeSlots},\"{DataID}\","
       "{Format}): {R:b}"},
      {"procedure Resample (XDiv, XOffset, YDiv, YOffset, ZDiv, ZOffset, TDiv, TOffset: integer; "
       "Average: boolean);",
       [](TPsCall &c) {
         // Block serves here only to carry eight integers: they are pairs of divisor and offset
         // for X, Y, Z and T, not low and high limits.
         const auto b = Block(c, 0);
         A(c).Resample(BLOCK(b), c.Bool(8));
       },
       bkTraced, dfAlways,
       "Resample ({XDiv,XOffset,YDiv,YOffset,ZDiv,ZOffset,TDiv,TOffset},{Average:b});"},
      {"function Resize (Nc, Nr, Nl, Nt: longint): boolean;", Resized(&TMat4D::Resize), bkTraced,
       dfAlways, "Resize ({Nc,Nr,Nl,Nt:r}): {R:b}"},
      {"function ResizeAndClear (Nc, Nr, Nl, Nt: longint): boolean;",
       Resized(&TMat4D::ResizeAndClear), bkTraced, dfAlways,
       "ResizeAndClear ({Nc,Nr,Nl,Nt:r}): {R:b}"},
      {"function SaveBinary (FName: string; TSlotStart, TSlotEnd: integer): integer;",
       SlotFile(&TMat4D::SaveBinary, true), bkTraced, dfNone,
       "SaveBinary (\"{FName}\",{TSlotStart,TSlotEnd}): {R}"},
      {"function SquaredSum (LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, "
       "LowTimeSlot, HighTimeSlot: integer): double;",
       BlockSum(&TMat4D::SquaredSum), bkTraced, dfNone, Trace("SquaredSum (", "}): {R:r}")},
      layerStat("StdDev", &TMat4D::StdDevOfLayersToMatrix),
      {"function Sum (LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, "
       "HighTimeSlot: integer): double;",
       BlockSum(&TMat4D::Sum), bkTraced, dfNone, Trace("Sum (", "}): {R:r}")},
      {"function Transpose: boolean;", [](TPsCall &c) { c.SetBool(A(c).Transpose()); }, bkTraced,
       dfNone, "Transpose (): {R:b}"},
  };
}

#undef BLOCK

// Makes the writers of the four size properties. These have no index, so the new value is argument
// 0.
TPsNative SizeWrite(void (TMat4D::*op)(int)) {
  return [op](TPsCall &c) { (A(c).*op)(ArgI(c, 0)); };
}

// The type text gives the value type and then the index types. Elem has four indices, so its
// writer finds column, row, layer and time slot in arguments 0 to 3 and the new value in argument
// 4; a property without an index finds it in argument 0.
std::vector<TPropertyRow> Properties() {
  return {
      {"DataID", "string", [](TPsCall &c) { c.SetStr(A(c).DataID()); },
       [](TPsCall &c) { A(c).SetDataID(c.Str(0)); }, dfAlways},
      {"NrOfColumns", "integer", [](TPsCall &c) { c.SetInt(A(c).NrOfColumns()); },
       SizeWrite(&TMat4D::SetNrOfColumns), dfAlways},
      {"NrOfRows", "integer", [](TPsCall &c) { c.SetInt(A(c).NrOfRows()); },
       SizeWrite(&TMat4D::SetNrOfRows), dfAlways},
      {"NrOfLayers", "integer", [](TPsCall &c) { c.SetInt(A(c).NrOfLayers()); },
       SizeWrite(&TMat4D::SetNrOfLayers), dfAlways},
      {"NrOfTimeSlots", "integer", [](TPsCall &c) { c.SetInt(A(c).NrOfTimeSlots()); },
       SizeWrite(&TMat4D::SetNrOfTimeSlots), dfAlways},
      {"Elem", "double integer integer integer integer",
       [](TPsCall &c) { c.SetReal(A(c).GetVal(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3))); },
       [](TPsCall &c) { A(c).SetVal(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), c.Real(4)); },
       dfAlways},
  };
}

}  // namespace

const TClassBinding &TMat4DBinding() {
  // Both tables are built at the first call and then shared by all callers for the rest of the
  // program.
  static const TClassBinding b{QStringLiteral("TMat4D"), Methods(), Properties()};
  return b;
}
