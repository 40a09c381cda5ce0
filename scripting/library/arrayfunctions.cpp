// Global script functions that create, fill, resize, copy, convert, mask, shuffle and sort the
// plain dynamic arrays of the script language.
#include "foundation/masks.h"
#include "foundation/openarrays.h"
#include "foundation/random.h"
#include "foundation/randomdraws.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"

#include <cmath>
#include <limits>

namespace {

using D1 = TDoubleArray;
using D2 = TDouble2DArray;
using I1 = TIntArray;
using I2 = TInt2DArray;
using B1 = TBoolArray;
using B2 = TBool2DArray;

// Shows the pattern of most natives here: read the var array into a C++ vector, let the numeric
// routine change that copy, then write it back with StoreArray. The present content is read first
// because the routine receives dst as an in-out argument. The write-back happens whatever code the
// routine returned.
void NBoolToNumMatrix(TPsCall &c) {
  D2 dst = ArgArray<D2>(c, 3);
  c.SetInt(BoolToNumMatrix(ArgArray<B2>(c, 0), c.Real(1), c.Real(2), dst));
  StoreArray(c.Arg(3), dst);
}

void NBoolToNumVector(TPsCall &c) {
  D1 dst = ArgArray<D1>(c, 3);
  c.SetInt(BoolToNumVector(ArgArray<B1>(c, 0), c.Real(1), c.Real(2), dst));
  StoreArray(c.Arg(3), dst);
}

void NClone1DArray(TPsCall &c) {
  D1 dst = ArgArray<D1>(c, 1);
  c.SetInt(Clone1DArray(ArgArray<D1>(c, 0), dst));
  StoreArray(c.Arg(1), dst);
}

// The routine's own return value is not used; the script gets 0 every time, as the trace text also
// states.
void NClone2DArray(TPsCall &c) {
  D2 dst = ArgArray<D2>(c, 1);
  Clone2DArray(ArgArray<D2>(c, 0), dst);
  StoreArray(c.Arg(1), dst);
  c.SetInt(0);
}

// A cell equal to the threshold counts as true. With threshold 2 the columns (1, 2) and (3, 0)
// become (false, true) and (true, false), and the result is the number of true cells, 2. An empty
// matrix stores an empty mask and returns 0.
void NConvertToBoolMatrix(TPsCall &c) {
  // Must come before the loops: the mask gets the height of the first column for all its columns,
  // so a longer column would be written past its end.
  RequireRectangular(c.Arg(0));
  const D2 data = ArgArray<D2>(c, 0);
  const double threshold = c.Real(1);
  B2 out(data.size(), B1(data.empty() ? 0 : data[0].size()));
  int count = 0;
  for (size_t col = 0; col < data.size(); ++col) {
    for (size_t r = 0; r < data[col].size(); ++r) {
      out[col][r] = threshold <= data[col][r];
      count += out[col][r] ? 1 : 0;
    }
  }
  StoreArray(c.Arg(2), out);
  c.SetInt(count);
}

void NCopy1Dto1DArray(TPsCall &c) {
  D1 dst = ArgArray<D1>(c, 4);
  c.SetInt(Copy1Dto1DArray(ArgArray<D1>(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), dst));
  StoreArray(c.Arg(4), dst);
}

// Both bounds 0 stand for the whole column (row): the last bound becomes wholeLast, and the
// trace shows the bound used.
int WholeRangeBound(TPsCall &c, int firstArg, int wholeLast) {
  // With a first column of 5 rows, bounds 0 and 0 give the last bound 4, while 2 and 0 keep 0 as
  // given. Bounds 0 and 0 can thus not mean "the first element only". For an empty array wholeLast
  // is -1, and that value goes on to the copy routine.
  const int first = ArgI(c, firstArg), last = ArgI(c, firstArg + 1);
  if (first != 0 || last != 0) return last;
  // Only the upper bound needs replacing in the trace, since the lower one is 0 already. The
  // script's variable keeps its value.
  ShowInTrace(c, firstArg + 1, TPsValue::Int(wholeLast));
  return wholeLast;
}

// The row count comes from the first column, whichever column is copied. The returned bound is
// passed on in place of the script's argument; the lower bound and the target position go through
// as given.
void NCopy2DColTo1DArray(TPsCall &c) {
  const int last = WholeRangeBound(c, 2, RowsOf(c.Arg(0)) - 1);
  D1 dst = ArgArray<D1>(c, 4);
  c.SetInt(Copy2DColTo1DArray(ArgArray<D2>(c, 0), ArgI(c, 1), ArgI(c, 2), last, dst, ArgI(c, 5)));
  StoreArray(c.Arg(4), dst);
}

// Along a row the upper bound is a column index, so the whole range comes from the number of
// columns and needs no look at their lengths.
void NCopy2DRowTo1DArray(TPsCall &c) {
  const int last = WholeRangeBound(c, 2, ColsOf(c.Arg(0)) - 1);
  D1 dst = ArgArray<D1>(c, 4);
  c.SetInt(Copy2DRowTo1DArray(ArgArray<D2>(c, 0), ArgI(c, 1), ArgI(c, 2), last, dst, ArgI(c, 5)));
  StoreArray(c.Arg(4), dst);
}

// The target is read in full before the call because the copy is placed at DstCol, DstRow within
// it; the write-back then returns the complete matrix, cells outside the copied block included.
void NCopy2Dto2DArray(TPsCall &c) {
  D2 dst = ArgArray<D2>(c, 7);
  c.SetInt(Copy2Dto2DArray(ArgArray<D2>(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4),
                           ArgI(c, 5), ArgI(c, 6), dst));
  StoreArray(c.Arg(7), dst);
}

void NCopyArrayColumn(TPsCall &c) {
  const int last = WholeRangeBound(c, 2, RowsOf(c.Arg(0)) - 1);
  D1 dst = ArgArray<D1>(c, 4);
  c.SetInt(CopyArrayColumn(ArgArray<D2>(c, 0), ArgI(c, 1), ArgI(c, 2), last, dst));
  StoreArray(c.Arg(4), dst);
}

void NCopyArrayRow(TPsCall &c) {
  const int last = WholeRangeBound(c, 2, ColsOf(c.Arg(0)) - 1);
  D1 dst = ArgArray<D1>(c, 4);
  c.SetInt(CopyArrayRow(ArgArray<D2>(c, 0), ArgI(c, 1), ArgI(c, 2), last, dst));
  StoreArray(c.Arg(4), dst);
}

using TVectorToTable = int (*)(const D1 &, int, int, int, int, D2 &);
// Shared by three script functions whose first six parameters have the same order: source, two
// element bounds, column, row, target table. The routine passed in decides the direction. A
// function with another parameter order can't use this helper.
void CopyVectorToTable(TPsCall &c, TVectorToTable copy) {
  D2 dst = ArgArray<D2>(c, 5);
  c.SetInt(copy(ArgArray<D1>(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4), dst));
  StoreArray(c.Arg(5), dst);
}

void NCopyToArrayColumn(TPsCall &c) {
  CopyVectorToTable(c, CopyToArrayColumn);
}

void NCopyToArrayRow(TPsCall &c) {
  CopyVectorToTable(c, CopyToArrayRow);
}

// AsColumn is the seventh parameter, after the target, so it doesn't disturb the positions the
// helper reads. It does nothing but choose between the two routines used by the older
// CopyToArrayColumn and CopyToArrayRow.
void NCopy1DTo2DArray(TPsCall &c) {
  CopyVectorToTable(c, c.Bool(6) ? CopyToArrayColumn : CopyToArrayRow);
}

// The shape arrives as an ordinal and is cast directly, so the script's TShapeKind and the C++
// enumeration must list their names in the same order.
void NCreateMaskShape(TPsCall &c) {
  B2 mask = ArgArray<B2>(c, 0);
  c.SetInt(CreateMaskShape(mask, TShapeKind(c.Int(1)), ArgArray<I1>(c, 2)));
  StoreArray(c.Arg(0), mask);
}

// Works directly on the script's cells instead of a copy, so columns of unequal length are no
// problem and other references to the array see the change. With threshold 5, low 0 and high 1 the
// cells 3, 5, 8 become 0, 1, 1 and the result is 2, the number of cells set to high.
void NDichotomizeMatrix(TPsCall &c) {
  const double threshold = c.Real(1), low = c.Real(2), high = c.Real(3);
  int count = 0;
  for (const TPsValue &col : Items(c.Arg(0))) {
    for (TPsValue &cell : MutableItems(col)) {
      const bool isHigh = threshold <= RealOf(cell);
      count += isHigh ? 1 : 0;
      PutReal(cell, isHigh ? high : low);
    }
  }
  c.SetInt(count);
}

void NDiscretizeMatrix(TPsCall &c) {
  D2 data = ArgArray<D2>(c, 0);
  c.SetInt(DiscretizeMatrix(data, ArgI(c, 1), c.Real(2), c.Real(3), c.Real(4), c.Real(5)));
  StoreArray(c.Arg(0), data);
}

// Overwrites the elements in place and keeps the length. For a nil array MutableItems hands out an
// empty list, so nothing happens.
void NFill1DArray(TPsCall &c) {
  const double value = c.Real(1);
  for (TPsValue &x : MutableItems(c.Arg(0))) PutReal(x, value);
}

void NFill1DArraySerial(TPsCall &c) {
  D1 arr = ArgArray<D1>(c, 0);
  c.SetInt(Fill1DArraySerial(arr, c.Real(1), c.Real(2)));
  StoreArray(c.Arg(0), arr);
}

void NFill2DArraySerial(TPsCall &c) {
  D2 mat = ArgArray<D2>(c, 0);
  c.SetInt(Fill2DArraySerial(mat, c.Real(1), c.Real(2)));
  StoreArray(c.Arg(0), mat);
}

void NFill2DIntArraySerial(TPsCall &c) {
  I2 arr = ArgArray<I2>(c, 0);
  c.SetInt(Fill2DIntArraySerial(arr, ArgI(c, 1), ArgI(c, 2)));
  StoreArray(c.Arg(0), arr);
}

// The script declares this as a procedure, so it has no result to set. The routine's code is shown
// in the trace line only, through ShowResultInTrace; NFillDiagMatrix and NFillMatrix do the same.
void NFillBoolMatrix(TPsCall &c) {
  B2 mat = ArgArray<B2>(c, 0);
  const int code = FillBoolMatrix(mat, c.Bool(1));
  StoreArray(c.Arg(0), mat);
  ShowResultInTrace(c, code);
}

void NFillDiagMatrix(TPsCall &c) {
  D2 mat = ArgArray<D2>(c, 0);
  const int code = FillDiagMatrix(mat, c.Real(1));
  StoreArray(c.Arg(0), mat);
  ShowResultInTrace(c, code);
}

void NFillMatrix(TPsCall &c) {
  D2 mat = ArgArray<D2>(c, 0);
  const int code = FillMatrix(mat, c.Real(1));
  StoreArray(c.Arg(0), mat);
  ShowResultInTrace(c, code);
}

void NFillMatrixMasked(TPsCall &c) {
  D2 mat = ArgArray<D2>(c, 0);
  c.SetInt(FillMatrixMasked(mat, c.Real(1), ArgArray<B2>(c, 2)));
  StoreArray(c.Arg(0), mat);
}

// The four edges are var parameters: their present values go into the routine, and what it leaves
// in them goes back to the script. Locals are needed in between because the routine takes plain
// int references, while the script holds its own value cells.
void NFloodFillMatrix(TPsCall &c) {
  D2 data = ArgArray<D2>(c, 4);
  int top = ArgI(c, 5), bot = ArgI(c, 6), left = ArgI(c, 7), right = ArgI(c, 8);
  c.SetInt(
      FloodFillMatrix(ArgI(c, 0), ArgI(c, 1), c.Real(2), c.Real(3), data, top, bot, left, right));
  StoreArray(c.Arg(4), data);
  SetVarInt(c, 5, top);
  SetVarInt(c, 6, bot);
  SetVarInt(c, 7, left);
  SetVarInt(c, 8, right);
}

void NInvertBoolMatrix(TPsCall &c) {
  B2 mat = ArgArray<B2>(c, 0);
  c.SetInt(InvertBoolMatrix(mat));
  StoreArray(c.Arg(0), mat);
}

// Collects the cells equal to value, column by column and from the first row down within each. For
// columns (true, false) and (true, true) and value true, CellPos gets the columns 0, 1, 1 in its
// first array and the rows 0, 0, 1 in its second, and the result is 3. With a limit of 2 the
// search ends after the second hit.
void NListCellPositionsBool(TPsCall &c) {
  const B2 arr = ArgArray<B2>(c, 0);
  // Leaves before CellPos is written, so on -1 the script's array keeps its old content. The test
  // also has to precede the use of arr[0] below.
  if (arr.empty()) {
    c.SetInt(-1);
    return;
  }
  RequireRectangular(c.Arg(0));
  const bool value = c.Bool(1);
  // The product is the true number of cells only because the matrix has just been checked to be
  // rectangular.
  const int total = int(arr.size() * arr[0].size());
  int maxCount = ArgI(c, 2);
  // Zero, a negative limit and one above the number of cells all mean "list every match". The
  // trace then shows the limit really used.
  if (maxCount <= 0 || maxCount > total) {
    maxCount = total;
    ShowInTrace(c, 2, TPsValue::Int(maxCount));
  }
  // There are two inner arrays from the start, so a search without a match stores two empty arrays
  // and returns 0, which differs from the -1 for an empty matrix.
  I2 pos(2);
  // The limit is tested in both loops: the inner test stops within a column, the outer one keeps
  // the search from going on in the next.
  for (size_t col = 0; col < arr.size() && int(pos[0].size()) < maxCount; ++col) {
    for (size_t r = 0; r < arr[col].size() && int(pos[0].size()) < maxCount; ++r) {
      if (arr[col][r] != value) continue;
      pos[0].push_back(int(col));
      pos[1].push_back(int(r));
    }
  }
  StoreArray(c.Arg(3), pos);
  c.SetInt(int(pos[0].size()));
}

void NMatrixCopyFromInt(TPsCall &c) {
  D2 dst = ArgArray<D2>(c, 1);
  MatrixCopyFromInt(ArgArray<I2>(c, 0), dst);
  StoreArray(c.Arg(1), dst);
  c.SetInt(0);
}

void NMatrixCopyToInt(TPsCall &c) {
  I2 dst = ArgArray<I2>(c, 1);
  MatrixCopyToInt(ArgArray<D2>(c, 0), dst);
  StoreArray(c.Arg(1), dst);
  c.SetInt(0);
}

// Mode 0 uniform around Mean over Range, Mode 1 normal with Mean and standard deviation Range;
// -2 Range <= 0, -1 another mode, and then nothing changes.
void RandomFill(TPsCall &c, bool matrix) {
  // In mode 0 a draw of 0.25 with Mean 10 and Range 4 gives 10 + 1 - 2 = 9; the last term centres
  // the interval on Mean, so the values lie around 10 and not above it.
  const int mode = ArgI(c, 1);
  const double mean = c.Real(2), range = c.Real(3);
  // Range is tested first, so a call with both a bad range and an unknown mode returns -2.
  const int code = range <= 0 ? -2 : (mode != 0 && mode != 1 ? -1 : 0);
  c.SetInt(code);
  if (code != 0) return;
  auto draw = [&] {
    return mode == 0 ? mean + range * Random() - range / 2 : mean + range * RandomGauss();
  };
  // Fills one vector in place with a new draw for each element. A matrix is filled by calling it
  // for every column, so the columns may differ in length and the order of the draws is column by
  // column.
  auto fill = [&](const TPsValue &vec) {
    for (TPsValue &x : MutableItems(vec)) PutReal(x, draw());
  };
  if (!matrix) {
    fill(c.Arg(0));
    return;
  }
  for (const TPsValue &col : Items(c.Arg(0))) fill(col);
}

void NRandomFillMatrix(TPsCall &c) {
  RandomFill(c, true);
}

void NRandomFillVector(TPsCall &c) {
  RandomFill(c, false);
}

void NReciprocalMatrix(TPsCall &c) {
  D2 mat = ArgArray<D2>(c, 0);
  c.SetInt(ReciprocalMatrix(mat, c.Real(1)));
  StoreArray(c.Arg(0), mat);
}

void NReciprocalVector(TPsCall &c) {
  D1 vec = ArgArray<D1>(c, 0);
  c.SetInt(ReciprocalVector(vec, c.Real(1)));
  StoreArray(c.Arg(0), vec);
}

// A negative size raises the script's range error, as SetLength does.
int CheckedSize(const TPsCall &c, int i) {
  // Sizes above 67108864 (1 shifted left by 26) raise the same error as negative ones. The test is
  // made on the 64-bit value; narrowing to int first could turn a huge size into a small valid
  // one.
  const int64_t n = c.Int(i);
  if (n < 0 || n > (1 << 26))
    throw EPsScriptError(QStringLiteral("ERangeError"), QStringLiteral("Range check error"));
  return int(n);
}

template <class T>
void Resize2D(TPsCall &c, const T &fill) {
  // Both sizes are checked before the matrix is read, so an error leaves the script's array as it
  // was. The type of fill selects the element type, which is why the callers pass 0.0, false or
  // int32_t(0) and not a plain 0 for all.
  const int nx = CheckedSize(c, 1), ny = CheckedSize(c, 2);
  auto mat = ArgArray<std::vector<std::vector<T>>>(c, 0);
  // Cells within both the old and the new size keep their values. Going from 2 columns of 3 rows
  // to 3 columns of 2 rows, the first two columns lose their last row. The third starts empty, and
  // the loop below brings it to 2 cells of fill.
  mat.resize(size_t(nx));
  for (auto &col : mat) col.resize(size_t(ny), fill);
  // A changed length makes StoreArray create a new block, so another reference to the old array
  // keeps the old size. If only SizeY changes, the outer block stays and such a reference sees the
  // new columns.
  StoreArray(c.Arg(0), mat);
}

void NResize1DArray(TPsCall &c) {
  D1 vec = ArgArray<D1>(c, 0);
  // Elements beyond the old length become 0; a smaller size drops the tail. A bad size raises its
  // error here, before anything is written back.
  vec.resize(size_t(CheckedSize(c, 1)), 0.0);
  StoreArray(c.Arg(0), vec);
}

void NResize2DArray(TPsCall &c) {
  Resize2D(c, 0.0);
}

void NResizeBool2DArray(TPsCall &c) {
  Resize2D(c, false);
}

void NResizeInt2DArray(TPsCall &c) {
  Resize2D(c, int32_t(0));
}

void NResizeStr1DArray(TPsCall &c) {
  TStrArray arr = ArgArray<TStrArray>(c, 0);
  arr.resize(size_t(CheckedSize(c, 1)), QStringLiteral(""));
  StoreArray(c.Arg(0), arr);
}

void NShuffleIntArray(TPsCall &c) {
  I1 data = ArgArray<I1>(c, 0);
  c.SetInt(ShuffleIntArray(data));
  StoreArray(c.Arg(0), data);
}

// Both arrays are in-out arguments of the routine and both are written back. If the routine
// returns an index of another length than the script passed, the script's variable gets a new
// block.
void NSortVector(TPsCall &c) {
  D1 data = ArgArray<D1>(c, 1);
  I1 index = ArgArray<I1>(c, 2);
  c.SetInt(SortVector(c.Bool(0), data, index));
  StoreArray(c.Arg(1), data);
  StoreArray(c.Arg(2), index);
}

// Needs no loop of its own: reading integer elements as a vector of doubles already converts them,
// because RealOf takes the integer part of a value that is not real.
void NVectorCopyFromInt(TPsCall &c) {
  StoreArray(c.Arg(1), ArgArray<D1>(c, 0));
  c.SetInt(0);
}

void NVectorCopyToInt(TPsCall &c) {
  // The input is copied before the target is written, so the length of the result follows the
  // source and the old content of TargetVec plays no part.
  const D1 in = ArgArray<D1>(c, 0);
  I1 out(in.size());
  // Both limits are exact as doubles. Clamping to them comes before the cast, because casting a
  // double outside the range of the integer type is undefined in C++: 3E9 becomes 2147483647 and
  // -3E9 becomes -2147483648.
  constexpr double lo = std::numeric_limits<int32_t>::min(),
                   hi = std::numeric_limits<int32_t>::max();
  // halves go to the even neighbour (the default rounding mode)
  for (size_t k = 0; k < in.size(); ++k)
    out[k] = int32_t(std::nearbyint(std::clamp(in[k], lo, hi)));
  StoreArray(c.Arg(1), out);
  c.SetInt(0);
}

// Builds an entry from the head alone. The native is made by DiscardedNative from the routine name
// found in the head, so these names have no N function above.
TScriptHead Discarded(const char *head) {
  const QString h = QString::fromLatin1(head);
  return {h, DiscardedNative(HeadRoutineName(h)), QString(), false, true};
}

// Takes the entry by value and returns it with the flag set. The native and the trace text stay,
// so the routine remains callable and only its mark differs.
TScriptHead Deprecated(TScriptHead h) {
  h.Deprecated = true;
  return h;
}

}  // namespace

// Ties each Pascal head to its native and its trace text. The parameter order in the head has to
// match the positions the native reads, counted from 0 with each name of a group on its own: in
// BoolToNumMatrix, Src is 0, FalseValue 1, TrueValue 2 and Dst 3, hence Arg(3) in the native.
// Nothing in this code compares the two, so a changed head needs the same change in its native.
// The names in the trace text have to follow as well.
void AddArrayFunctionsApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("library arrays");
  p.LibraryHeads = {
      {"function BoolToNumMatrix (Src: TBool2DArray; FalseValue, TrueValue: double; var Dst: "
       "TDouble2DArray): integer;",
       NBoolToNumMatrix, "BoolToNumMatrix (Src,{FalseValue,TrueValue:r},Dst): {R}"},
      {"function BoolToNumVector (Src: TBoolArray; FalseValue, TrueValue: double; var Dst: "
       "TDoubleArray): integer;",
       NBoolToNumVector, "BoolToNumVector (Src,{FalseValue,TrueValue:r},Dst): {R}"},
      {"function Clone1DArray (InVec: TDoubleArray; var TargetVec: TDoubleArray): integer;",
       NClone1DArray, "Clone1DArray (InVec,TargetVec): {R}"},
      {"function Clone2DArray (InVec: TDouble2DArray; var TargetVec: TDouble2DArray): integer;",
       NClone2DArray, "Clone2DArray (InMat,TargetMat): 0"},
      {"function ConvertToBoolMatrix(Data: TDouble2DArray; Threshold: double; var OutMat: "
       "TBool2DArray): integer;",
       NConvertToBoolMatrix, "ConvertToBoolMatrix (Data,{Threshold:r},OutMat): {R}"},
      {"function Copy1Dto1DArray (InVec: TDoubleArray; SrcElemLo, SrcElemHi, DstElem: integer; var "
       "TargetVec: TDoubleArray): integer;",
       NCopy1Dto1DArray, "Copy1Dto1DArray (InVec,{SrcElemLo,SrcElemHi,DstElem},TargetVec): {R}"},
      {"function Copy1DTo2DArray (Src: TDoubleArray; FirstElem, LastELem, Col, Row: integer; var "
       "Dest: TDouble2DArray; AsColumn: boolean): integer;",
       NCopy1DTo2DArray,
       "Copy1Dto2DArray (Src,{FirstElem,LastELem,Col,Row},DstArr,{AsColumn:b}): {R}"},
      {"function Copy2DColTo1DArray (Src: TDouble2DArray; Col, FirstRow, LastRow: integer; var "
       "Dest: TDoubleArray; DestElem: integer): integer;",
       NCopy2DColTo1DArray,
       "Copy2DColTo1DArray (Src,[{Col,FirstRow,LastRow}],Dest,{DestElem}): {R}"},
      {"function Copy2DRowTo1DArray (Src: TDouble2DArray; Row, FirstCol, LastCol: integer; var "
       "Dest: TDoubleArray; DestElem: integer): integer;",
       NCopy2DRowTo1DArray,
       "Copy2DRowTo1DArray (Src,[{Row,FirstCol,LastCol}],Dest,{DestElem}): {R}"},
      {"function Copy2Dto2DArray (Src: TDouble2DArray; SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, "
       "DstCol, DstRow: integer; var Dst: TDouble2DArray): integer;",
       NCopy2Dto2DArray,
       "Copy2Dto2DArray (Src,{SrcColLo,SrcRowLo,SrcColHi,SrcRowHi,DstCol,DstRow},Dst): {R}"},
      Deprecated({"function CopyArrayColumn (SrcArr: TDouble2DArray; Col, RowLo, RowHi: integer; "
                  "var DstArr: TDoubleArray): integer;",
                  NCopyArrayColumn, "CopyArrayColumn (SrcArr,[{Col,RowLo,RowHi}],DstArr): {R}"}),
      Deprecated({"function CopyArrayRow (SrcArr: TDouble2DArray; Row, ColLo, ColHi: integer; var "
                  "DstArr: TDoubleArray): integer;",
                  NCopyArrayRow, "CopyArrayRow (SrcArr,[{Row,ColLo,ColHi}],DstArr): {R}"}),
      Deprecated({"function CopyToArrayColumn (SrcVec: TDoubleArray; FirstElem, LastELem, CellCol, "
                  "CellRow: integer; var DstArr: TDouble2DArray): integer;",
                  NCopyToArrayColumn,
                  "CopyToArrayColumn (SrcVec,{FirstElem,LastELem,CellCol,CellRow},DstArr): {R}"}),
      Deprecated({"function CopyToArrayRow (SrcVec: TDoubleArray; FirstElem, LastELem, CellCol, "
                  "CellRow: integer; var DstArr: TDouble2DArray): integer;",
                  NCopyToArrayRow,
                  "CopyToArrayRow (SrcVec,{FirstElem,LastELem,CellCol,CellRow},DstArr): {R}"}),
      {"function CreateMaskShape (var MaskArray: TBool2DArray; Shape: TShapeKind; Params: "
       "TIntArray): integer;",
       NCreateMaskShape, "CreateMaskShape (MaskArray,Shape,{Params:all}): {R}"},
      {"function DichotomizeMatrix (var Data: TDouble2DArray; Threshold, TargetLow, TargetHigh: "
       "double): integer;",
       NDichotomizeMatrix, "DichotomizeMatrix (Data,[{Threshold,TargetLow,TargetHigh:r}]): {R}"},
      {"function DiscretizeMatrix (var Data: TDouble2DArray; NLevels: integer; InLow, InHigh, "
       "OutLow, OutHigh: double): integer;",
       NDiscretizeMatrix,
       "DiscretizeMatrix (Data,{NLevels},[{InLow,InHigh,OutLow,OutHigh:r}]): {R}"},
      {"procedure Fill1DArray (var Arr: TDoubleArray; Value: double);", NFill1DArray,
       "Fill1DArray (Arr,{Value:r})"},
      {"function Fill1DArraySerial (var Arr: TDoubleArray; Offset, Diff: double): integer;",
       NFill1DArraySerial, "Fill1DArraySerial (Arr,[{Offset,Diff:r}]): {R}"},
      {"function Fill2DArraySerial (var Mat: TDouble2DArray; Offset, Diff: double): integer;",
       NFill2DArraySerial, "Fill2DArraySerial (Mat,{Offset:r}): {R}"},
      {"function Fill2DIntArraySerial (var Arr: TInt2DArray; Offset, Diff: integer): integer;",
       NFill2DIntArraySerial, "Fill2DIntArraySerial (Arr,[{Offset,Diff}]): {R}"},
      {"procedure FillBoolMatrix (var Mat: TBool2DArray; Value: boolean);", NFillBoolMatrix,
       "FillBoolMatrix (Mat,{Value:b1}): {R}"},
      {"procedure FillDiagMatrix (var Mat: TDouble2DArray; Diag: double);", NFillDiagMatrix,
       "FillDiagMatrix (Mat,{Diag:r}): {R}"},
      {"procedure FillMatrix (var Mat: TDouble2DArray; Value: double);", NFillMatrix,
       "FillMatrix (Mat,{Value:r}): {R}"},
      {"function FillMatrixMasked (var Mat: TDouble2DArray; Value: double; MaskArray: "
       "TBool2DArray): integer;",
       NFillMatrixMasked, "FillMatrixMasked (Mat,{Value:r},MaskArray): {R}"},
      {"function FloodFillMatrix (px, py: integer; Tolerance: double; Target: double; var Data: "
       "TDouble2DArray; var ATop, ABot, ALeft, ARight: integer): integer;",
       NFloodFillMatrix,
       "FloodFillMatrix ({px,py},{Tolerance,Target:r},Data, {ATop,ABot,ALeft,ARight}): {R}"},
      {"function InvertBoolMatrix (var Mat: TBool2DArray): integer;", NInvertBoolMatrix,
       "InvertBoolMatrix (Mat): {R}"},
      {"function ListCellPositionsBool (Arr: TBool2DArray; value: boolean; MaxCellCnt: integer; "
       "var CellPos: TInt2dArray): integer;",
       NListCellPositionsBool, "ListCellPositionsBool: (Arr,{value:b},{MaxCellCnt},CellPos): {R}"},
      Discarded(
          "function MatrixClone (InMat: TDouble2DArray; var TargetMat: TDouble2DArray): integer;"),
      Discarded("function MatrixCopy (Src: TDouble2DArray; SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, "
                "DstCol, DstRow: integer; var Dst: TDouble2DArray): integer;"),
      {"function MatrixCopyFromInt (InMat: TInt2DArray; var TargetMat: TDouble2DArray): integer;",
       NMatrixCopyFromInt, "MatrixCopyFromInt (InMat,TargetMat): 0"},
      {"function MatrixCopyToInt (InMat: TDouble2DArray; var TargetMat: TInt2DArray): integer;",
       NMatrixCopyToInt, "MatrixCopyToInt (InMat,TargetMat): 0"},
      {"function RandomFillMatrix (var Mat: TDouble2DArray; Mode: integer; Mean, Range: double): "
       "integer;",
       NRandomFillMatrix, "RandomFillMatrix (Mat,[{Mode,Mean,Range:r}]): {R}"},
      {"function RandomFillVector (var Vec: TDoubleArray; Mode: integer; Mean, Range: double): "
       "integer;",
       NRandomFillVector, "RandomFillVector (Vec,[{Mode,Mean,Range:r}]): {R}"},
      {"function ReciprocalMatrix (var Mat: TDouble2DArray; IndefVal: double): integer;",
       NReciprocalMatrix, "ReciprocalMatrix (Mat,{IndefVal:r}): {R}"},
      {"function ReciprocalVector (var Vec: TDoubleArray; IndefVal: double): integer;",
       NReciprocalVector, "ReciprocalVector (Vec,{IndefVal:r}): {R}"},
      {"procedure Resize1DArray (var Vec: TDoubleArray; Size: integer);", NResize1DArray,
       "Resize1DArray (Vec,{Size})"},
      {"procedure Resize2DArray (var Mat: TDouble2DArray; SizeX, SizeY: integer);", NResize2DArray,
       "Resize2DArray (Mat,{SizeX},{SizeY})"},
      {"procedure ResizeBool2DArray (var Mat: TBool2DArray; SizeX, SizeY: integer);",
       NResizeBool2DArray, "ResizeBool2DArray (Mat,{SizeX},{SizeY})"},
      {"procedure ResizeInt2DArray (var Mat: TInt2DArray; SizeX, SizeY: integer);",
       NResizeInt2DArray, "ResizeInt2DArray (Mat,{SizeX},{SizeY})"},
      {"procedure ResizeStr1DArray (var StrArr: TStrArray; Size: integer);", NResizeStr1DArray,
       "ResizeStr1DArray (StrArr,{Size})"},
      {"function ShuffleIntArray (var Data: TIntArray): integer;", NShuffleIntArray,
       "ShuffleIntArray (Data): {R}"},
      {"function SortVector (Ascending: boolean; var Data: TDoubleArray; var Index: TIntArray): "
       "integer;",
       NSortVector, "SortVector ({Ascending:b},Data,Index): {R}"},
      Discarded(
          "function VectorClone (InVec: TDoubleArray; var TargetVec: TDoubleArray): integer;"),
      Discarded("function VectorCopy (InVec: TDoubleArray; SrcElemLo, SrcElemHi, DstElem: integer; "
                "var TargetVec: TDoubleArray): integer;"),
      {"function VectorCopyFromInt (InVec: TIntArray; var TargetVec: TDoubleArray): integer;",
       NVectorCopyFromInt, "VectorCopyFromInt (InVec,TargetVec): 0"},
      {"function VectorCopyToInt (InVec: TDoubleArray; var TargetVec: TIntArray): integer;",
       NVectorCopyToInt, "VectorCopyToInt (InVec,TargetVec): 0"},
  };
  // The list is complete at this point and is moved out, so p must not be used after it.
  AddScriptApiProvider(std::move(p));
}
