/*
 * Copies, converts, fills and accumulates nested arrays in which the first index of a table is the
 * column. The public functions check their input, mostly through shared templates, and return 0 or
 * a negative code. Copies between a table and a vector go through line helpers that take the
 * direction as a flag, so rows and columns follow the same rules. Integer offsets and integer
 * series throw EIntOverflow instead of wrapping, and do so before the caller's result changes. The
 * reciprocals are different: their -2 comes after the whole array has been processed.
 */
#include "foundation/openarrays_copy.h"

#include "foundation/intoverflow.h"
#include "foundation/openarrays_extents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using openarrays::InRange;
using openarrays::InRangeOf;
using openarrays::IsEmpty2D;
using openarrays::NrColsOf;
using openarrays::NrRowsOf;

namespace {
// An empty input is refused before the assignment, so target keeps its old contents.
template <class V>
int CloneVector(const V &in, V &target) {
  if (in.empty()) return -1;
  target = in;
  return 0;
}

template <class T>
int CloneTable(const std::vector<std::vector<T>> &in, std::vector<std::vector<T>> &target) {
  if (IsEmpty2D(in)) return -1;
  target = in;
  return 0;
}

// Sizes dst to the source table and sets every cell to convert(source cell).
template <class S, class D, class F>
int ConvertTable(const std::vector<std::vector<S>> &src, std::vector<std::vector<D>> &dst,
                 F convert) {
  // One row count serves the whole table, so the source must be rectangular: a column shorter than
  // nr would be read past its end.
  const int nc = NrColsOf(src), nr = NrRowsOf(src);
  if (nr == 0) return -1;
  std::vector<std::vector<D>> out(nc, std::vector<D>(nr));
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) out[c][r] = convert(src[c][r]);
  // The result is handed over only when complete, so a failed allocation leaves dst as it was.
  dst = std::move(out);
  return 0;
}

template <class V, class T>
int FillVector(V &arr, T value) {
  if (arr.empty()) return -1;
  std::fill(arr.begin(), arr.end(), value);
  return 0;
}

// Each column is filled over its own length, so columns of different lengths are filled
// completely.
template <class T, class U>
int FillTable(std::vector<std::vector<T>> &mat, U value) {
  if (IsEmpty2D(mat)) return -1;
  for (auto &col : mat) std::fill(col.begin(), col.end(), value);
  return 0;
}

// Running value over every innermost element in index order.
void FillRunning(TDoubleArray &v, double &value, double diff) {
  // value is a reference: it leaves the loop holding the next number, and the following vector
  // continues from there.
  for (double &x : v) {
    x = value;
    value += diff;
  }
}

// Each call strips one level of nesting until the overload for TDoubleArray takes over, so one
// template serves two, three and four dimensions. With start 10 and diff 1, a table of 2 columns
// and 3 rows gets 10, 11, 12 and then 13, 14, 15.
template <class Nested>
void FillRunning(std::vector<Nested> &v, double &value, double diff) {
  for (auto &inner : v) FillRunning(inner, value, diff);
}

// Reciprocal of x, IndefVal for 0; NaN (and overflow noted) where 1/x is not finite.
double Reciprocal(double x, double indef, bool &overflow) {
  if (x == 0) return indef;
  const double r = 1 / x;
  // A tiny x such as 1e-310 is not 0, yet its reciprocal exceeds the range of a double. A NaN
  // input passes through as NaN without setting the flag.
  if (std::isinf(r) && std::isfinite(x)) {
    overflow = true;
    return std::numeric_limits<double>::quiet_NaN();
  }
  return r;
}

// A column (column = true, fixed = its index) or a row of a table, element k along it.
double LineCell(const TDouble2DArray &a, bool column, int fixed, int k) {
  return column ? a[fixed][k] : a[k][fixed];
}

// Checks of the copies out of a line: -1 empty, -2 bad bounds along it, -3 bad fixed index.
int CheckLine(const TDouble2DArray &src, bool column, int fixed, int lo, int hi) {
  if (IsEmpty2D(src)) return -1;
  const int along = column ? NrRowsOf(src) : NrColsOf(src);
  const int across = column ? NrColsOf(src) : NrRowsOf(src);
  // The order of the tests decides the code: bad bounds along the line give -2 even when the fixed
  // index is wrong as well.
  if (hi < lo || !InRange(lo, along) || !InRange(hi, along)) return -2;
  if (!InRange(fixed, across)) return -3;
  return 0;
}

// Line elements lo..hi into dest from destElem on, cut at dest's end; -4 destElem outside dest.
int CopyLineCut(const TDouble2DArray &src, bool column, int fixed, int lo, int hi,
                TDoubleArray &dest, int destElem) {
  if (const int res = CheckLine(src, column, fixed, lo, hi)) return res;
  if (!InRangeOf(destElem, dest)) return -4;
  // Cutting is no error and still returns 0. Elements 2 to 6 into a dest of 4 from destElem 1 give
  // min(5, 3) = 3 copied elements.
  const int count = std::min(hi - lo + 1, static_cast<int>(dest.size()) - destElem);
  for (int i = 0; i < count; ++i) dest[destElem + i] = LineCell(src, column, fixed, lo + i);
  return 0;
}

// Line elements lo..hi into dst, sized to them.
int CopyLineSized(const TDouble2DArray &src, bool column, int fixed, int lo, int hi,
                  TDoubleArray &dst) {
  if (const int res = CheckLine(src, column, fixed, lo, hi)) return res;
  // The elements are collected in a separate vector first, so dst may even be a column of src.
  TDoubleArray out(hi - lo + 1);
  for (int k = lo; k <= hi; ++k) out[k - lo] = LineCell(src, column, fixed, k);
  dst = std::move(out);
  return 0;
}

// src[first..last] (0, 0: all) down a column or along a row of dst from a cell, cut at the edge.
// -2 the cell is outside dst (before -1), -1 the element bounds are outside src.
int CopyIntoLine(const TDoubleArray &src, int first, int last, int col, int row,
                 TDouble2DArray &dst, bool column) {
  if (!InRange(col, NrColsOf(dst)) || !InRange(row, NrRowsOf(dst))) return -2;
  // With an empty src this makes last -1, which the next check refuses. Otherwise 0, 0 stands for
  // the whole vector, so this pair cannot ask for the first element alone.
  if (first == 0 && last == 0) last = static_cast<int>(src.size()) - 1;
  if (!InRangeOf(first, src) || !InRangeOf(last, src)) return -1;
  const int room = column ? NrRowsOf(dst) - row : NrColsOf(dst) - col;
  // A last below first passes the checks but gives a count of 0 or less, so nothing is copied and
  // the result is 0.
  const int count = std::min(last - first + 1, room);
  for (int i = 0; i < count; ++i) (column ? dst[col][row + i] : dst[col + i][row]) = src[first + i];
  return 0;
}
}  // namespace

int Clone1DArray(const TDoubleArray &InVec, TDoubleArray &TargetVec) {
  return CloneVector(InVec, TargetVec);
}

int Clone2DArray(const TDouble2DArray &InVec, TDouble2DArray &TargetVec) {
  return CloneTable(InVec, TargetVec);
}

int Clone3DArray(const TDouble3DArray &InArr, TDouble3DArray &TargetArr) {
  // The tests run from the outside in, so each level is known to have a first element before the
  // next is looked at. Only that first branch is examined.
  if (InArr.empty() || InArr[0].empty() || InArr[0][0].empty()) return -1;
  TargetArr = InArr;
  return 0;
}

int Clone4DArray(const TDouble4DArray &InArr, TDouble4DArray &TargetArr) {
  if (InArr.empty() || InArr[0].empty() || InArr[0][0].empty() || InArr[0][0][0].empty()) return -1;
  TargetArr = InArr;
  return 0;
}

int Clone1DIntArray(const TIntArray &InVec, TIntArray &TargetVec) {
  return CloneVector(InVec, TargetVec);
}

int Clone2DIntArray(const TInt2DArray &InMat, TInt2DArray &TargetMat) {
  return CloneTable(InMat, TargetMat);
}

int MatrixCopyToInt(const TDouble2DArray &InMat, TInt2DArray &TargetMat) {
  return ConvertTable(InMat, TargetMat, [](double x) {
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    // NaN needs its own case, as clamp would let it through to a cast that is undefined for it.
    if (std::isnan(x)) return 0;
    // Clamping comes before the cast, so 1e12 becomes 2147483647. In the default rounding mode
    // halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(std::clamp(x, lo, hi)));
  });
}

int MatrixCopyFromInt(const TInt2DArray &InMat, TDouble2DArray &TargetMat) {
  return ConvertTable(InMat, TargetMat, [](int32_t x) { return static_cast<double>(x); });
}

int BoolToNumVector(const TBoolArray &Src, double FalseValue, double TrueValue, TDoubleArray &Dst) {
  if (Src.empty()) return -1;
  Dst.resize(Src.size());
  for (size_t i = 0; i < Src.size(); ++i) Dst[i] = Src[i] ? TrueValue : FalseValue;
  return 0;
}

int BoolToNumMatrix(const TBool2DArray &Src, double FalseValue, double TrueValue,
                    TDouble2DArray &Dst) {
  return ConvertTable(Src, Dst, [&](bool b) { return b ? TrueValue : FalseValue; });
}

int OffsetIntArray(const TIntArray &Data, int Offset, TIntArray &Dest) {
  if (Data.empty()) return -1;
  // The sums go into a separate array, so an overflow part way leaves Dest untouched.
  TIntArray out(Data.size());
  for (size_t i = 0; i < Data.size(); ++i)
    if (__builtin_add_overflow(Data[i], Offset, &out[i])) throw EIntOverflow();
  Dest = std::move(out);
  return 0;
}

int ThresholdIntArray(const TIntArray &Data, int Threshold, TBoolArray &Dest) {
  if (Data.empty()) return -1;
  Dest.resize(Data.size());
  // The comparison is strict: an element equal to Threshold gives false.
  for (size_t i = 0; i < Data.size(); ++i) Dest[i] = Data[i] > Threshold;
  return 0;
}

int Fill1DArray(TDoubleArray &Arr, double Value) {
  return FillVector(Arr, Value);
}

int FillMatrix(TDouble2DArray &Mat, double Value) {
  return FillTable(Mat, Value);
}

int FillBoolMatrix(TBool2DArray &Mat, bool Value) {
  return FillTable(Mat, Value);
}

int Fill1DIntArray(TIntArray &Arr, int Value) {
  return FillVector(Arr, Value);
}

int Fill2DIntArray(TInt2DArray &Mat, int Value) {
  return FillTable(Mat, Value);
}

int Fill1DArraySerial(TDoubleArray &Arr, double Offset, double Diff) {
  if (Arr.empty()) return -1;
  // Each element is computed from its index, so rounding errors do not add up along the vector as
  // they can in a running sum.
  for (size_t i = 0; i < Arr.size(); ++i) Arr[i] = Offset + static_cast<double>(i) * Diff;
  return 0;
}

int Fill2DArraySerial(TDouble2DArray &Mat, double Offset, double Diff) {
  if (IsEmpty2D(Mat)) return -1;
  // Offset is this function's own copy and serves as the running value, so the caller's variable
  // does not move.
  FillRunning(Mat, Offset, Diff);
  return 0;
}

int Fill2DIntArraySerial(TInt2DArray &Arr, int Offset, int Diff) {
  if (IsEmpty2D(Arr)) return -1;
  int64_t cells = 0;
  for (const auto &col : Arr) cells += static_cast<int64_t>(col.size());
  // The sequence is monotone: when its last number fits, all do.
  const int64_t last = Offset + (cells - 1) * static_cast<int64_t>(Diff);
  // The check comes before the first write, so Arr is unchanged when this throws.
  if (last < std::numeric_limits<int32_t>::min() || last > std::numeric_limits<int32_t>::max())
    throw EIntOverflow();
  // The running value is 64 bits wide because it is advanced once more after the last cell, which
  // may already hold the largest 32-bit number.
  int64_t value = Offset;
  for (auto &col : Arr)
    for (int32_t &x : col) {
      x = static_cast<int32_t>(value);
      value += Diff;
    }
  return 0;
}

int Fill3DArraySerial(TDouble3DArray &Arr, double Offset, double Diff) {
  if (Arr.empty() || Arr[0].empty() || Arr[0][0].empty()) return -1;
  FillRunning(Arr, Offset, Diff);
  return 0;
}

int Fill4DArraySerial(TDouble4DArray &Arr, double Offset, double Diff) {
  if (Arr.empty() || Arr[0].empty() || Arr[0][0].empty() || Arr[0][0][0].empty()) return -1;
  FillRunning(Arr, Offset, Diff);
  return 0;
}

int Copy1Dto1DArray(const TDoubleArray &InVec, int SrcElemLo, int SrcElemHi, int DstElem,
                    TDoubleArray &TargetVec) {
  if (InVec.empty() || TargetVec.empty()) return -1;
  // A block that does not fit is refused with -2 and nothing is written, unlike the copies between
  // a table and a vector, which cut at the edge.
  if (!InRangeOf(SrcElemLo, InVec) || !InRangeOf(SrcElemHi, InVec) ||
      !InRangeOf(DstElem, TargetVec) || SrcElemHi < SrcElemLo ||
      DstElem + (SrcElemHi - SrcElemLo + 1) > static_cast<int>(TargetVec.size()))
    return -2;
  // Forward element by element, as the caller may pass one array as both source and target.
  for (int i = 0; i <= SrcElemHi - SrcElemLo; ++i) TargetVec[DstElem + i] = InVec[SrcElemLo + i];
  return 0;
}

int Copy2Dto2DArray(const TDouble2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                    int SrcRowHi, int DstCol, int DstRow, TDouble2DArray &Dst) {
  if (IsEmpty2D(Src) || IsEmpty2D(Dst)) return -1;
  const int snc = NrColsOf(Src), snr = NrRowsOf(Src), dnc = NrColsOf(Dst), dnr = NrRowsOf(Dst);
  // The target must hold the whole block: 3 columns placed from DstCol 2 into a table of 4 need 2
  // + 3 = 5 and give -2.
  if (!InRange(DstCol, dnc) || !InRange(DstRow, dnr) || !InRange(SrcColLo, snc) ||
      !InRange(SrcColHi, snc) || !InRange(SrcRowLo, snr) || !InRange(SrcRowHi, snr) ||
      SrcRowHi < SrcRowLo || SrcColHi < SrcColLo || DstCol + (SrcColHi - SrcColLo + 1) > dnc ||
      DstRow + (SrcRowHi - SrcRowLo + 1) > dnr)
    return -2;
  for (int i = 0; i <= SrcColHi - SrcColLo; ++i)
    for (int j = 0; j <= SrcRowHi - SrcRowLo; ++j)
      Dst[DstCol + i][DstRow + j] = Src[SrcColLo + i][SrcRowLo + j];
  return 0;
}

int Copy2DColTo1DArray(const TDouble2DArray &Src, int Col, int FirstRow, int LastRow,
                       TDoubleArray &Dest, int DestElem) {
  return CopyLineCut(Src, true, Col, FirstRow, LastRow, Dest, DestElem);
}

int Copy2DRowTo1DArray(const TDouble2DArray &Src, int Row, int FirstCol, int LastCol,
                       TDoubleArray &Dest, int DestElem) {
  return CopyLineCut(Src, false, Row, FirstCol, LastCol, Dest, DestElem);
}

int CopyArrayColumn(const TDouble2DArray &SrcArr, int Col, int RowLo, int RowHi,
                    TDoubleArray &DstArr) {
  return CopyLineSized(SrcArr, true, Col, RowLo, RowHi, DstArr);
}

int CopyArrayRow(const TDouble2DArray &SrcArr, int Row, int ColLo, int ColHi,
                 TDoubleArray &DstArr) {
  return CopyLineSized(SrcArr, false, Row, ColLo, ColHi, DstArr);
}

int CopyToArrayColumn(const TDoubleArray &SrcVec, int FirstElem, int LastElem, int CellCol,
                      int CellRow, TDouble2DArray &DstArr) {
  return CopyIntoLine(SrcVec, FirstElem, LastElem, CellCol, CellRow, DstArr, true);
}

int CopyToArrayRow(const TDoubleArray &SrcVec, int FirstElem, int LastElem, int CellCol,
                   int CellRow, TDouble2DArray &DstArr) {
  return CopyIntoLine(SrcVec, FirstElem, LastElem, CellCol, CellRow, DstArr, false);
}

int ReciprocalVector(TDoubleArray &Vec, double IndefVal) {
  if (Vec.empty()) return -1;
  bool overflow = false;
  // The loop goes on after an overflow, so -2 means that all elements were replaced and at least
  // one of them is now NaN.
  for (double &x : Vec) x = Reciprocal(x, IndefVal, overflow);
  return overflow ? -2 : 0;
}

int ReciprocalMatrix(TDouble2DArray &Mat, double IndefVal) {
  if (IsEmpty2D(Mat)) return -1;
  bool overflow = false;
  for (auto &col : Mat)
    for (double &x : col) x = Reciprocal(x, IndefVal, overflow);
  return overflow ? -2 : 0;
}

int AccumulateVector(TDoubleArray &Vec, const TDoubleArray &Src, double Wgt) {
  if (Vec.empty() || Src.empty()) return -1;
  // Equal sizes are required because the loop indexes both vectors by the length of Vec. A Wgt of
  // -1 subtracts Src.
  if (Vec.size() != Src.size()) return -2;
  for (size_t i = 0; i < Vec.size(); ++i) Vec[i] += Wgt * Src[i];
  return 0;
}

int AccumulateMatrix(TDouble2DArray &Mat, const TDouble2DArray &Src, double Wgt) {
  if (IsEmpty2D(Mat) || IsEmpty2D(Src)) return -1;
  const int nc = NrColsOf(Mat), nr = NrRowsOf(Mat);
  // Both dimensions must agree, so a transposed table of the same cell count is refused before Mat
  // changes.
  if (nc != NrColsOf(Src) || nr != NrRowsOf(Src)) return -2;
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) Mat[c][r] += Wgt * Src[c][r];
  return 0;
}
