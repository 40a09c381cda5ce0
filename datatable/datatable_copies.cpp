// TDataTable bulk copies of values to and from arrays, vectors and matrices.
#include "datatable/datatable.h"

#include "datatable/datatable_internal.h"
#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace {
// Turns a cell value into the destination's element type. A double passes through unchanged, and
// an integer type gets RoundToInt32 of it, so 2.7 is rounded rather than cut off by a cast.
template <class T>
T Converted(double v) {
  if constexpr (std::is_same_v<T, double>)
    return v;
  else
    return RoundToInt32(v);
}

template <class V>
int VectorCount(const V *v) {
  return v ? v->NrOfElem() : 0;
}

// The value handed out in place of a cell that holds no number.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Dst[0 .. n - 1] holds the raw values of rows RowLo .. RowLo + n - 1 of column Col: those of the
// cells without a number become NaN.
template <class T>
void NoNumbersAsNaN(const TDataTable &t, int Col, int RowLo, int n, T *Dst) {
  // The test runs after the bulk copy and only overwrites the exceptions. An integer destination
  // gets whatever RoundToInt32 makes of NaN, because an int32 has no NaN of its own. With n zero
  // or negative nothing is written.
  for (int f = 0; f < n; ++f)
    if (!t.IsNumber(Col, RowLo + f)) Dst[f] = Converted<T>(NaN);
}
}  // namespace

// The state decides before the value is looked at, so the number still stored under a cell without
// a number never gets out this way. CopyLinePart reads its cells through here.
double TDataTable::NumberOrNaN(int ACol, int ARow) const {
  return IsNumber(ACol, ARow) ? Elem(ACol, ARow) : NaN;
}

// ---- whole columns and rows out of the table ----

int TDataTable::CopyDataColumnToArray(int Col, TDoubleArray &Dest) const {
  // This whole-column copy takes the stored values as they are and does not ask for the cell
  // states; the overload with row bounds gives NaN for cells without a number. Dest keeps its
  // contents when Col is refused.
  if (!InCols(Col)) return -1;
  Dest.assign(Values(Col), Values(Col) + FNrOfRows);
  return 0;
}

int TDataTable::CopyDataRowToArray(int Row, TDoubleArray &Dest) const {
  if (!InRows(Row)) return -1;
  Dest.resize(FNrOfCols);
  // A row lies across the column arrays, so it is gathered one element per column, with the
  // 1-based row shifted to the 0-based index.
  for (int c = 1; c <= FNrOfCols; ++c) Dest[c - 1] = Values(c)[Row - 1];
  return 0;
}

int TDataTable::CopyDataColumnToVector(int Col, TVector *Dest) const {
  if (!InCols(Col)) return -1;
  // The column is tested before the destination, so a bad column together with a null vector gives
  // -1, not -4.
  if (!Dest) return -4;
  TDoubleArray values;
  CopyDataColumnToArray(Col, values);
  // The vector is asked for at least one element even when the table has no rows; the run stored
  // after it then has length 0.
  Dest->Resize(std::max<int>(values.size(), 1));
  Dest->StoreRun(1, values.data(), static_cast<int64_t>(values.size()));
  Dest->Changed();
  return 0;
}

int TDataTable::CopyDataRowToVector(int Row, TVector *Dest) const {
  if (!InRows(Row)) return -1;
  if (!Dest) return -4;
  TDoubleArray values;
  CopyDataRowToArray(Row, values);
  // As with the columns, a table without columns still asks for a vector of one element, and the
  // stored run is empty.
  Dest->Resize(std::max<int>(values.size(), 1));
  Dest->StoreRun(1, values.data(), static_cast<int64_t>(values.size()));
  Dest->Changed();
  return 0;
}

int TDataTable::DuplicateDataAsArray(TDouble2DArray &Dest) const {
  // Dest must hold at least one column on entry, otherwise it is refused with -1. After that its
  // former shape does not matter, since it is resized to the table's columns and each column to
  // the table's rows.
  if (Dest.empty()) return -1;
  Dest.resize(FNrOfCols);
  for (int c = 1; c <= FNrOfCols; ++c) {
    Dest[c - 1].assign(Values(c), Values(c) + FNrOfRows);
    // The raw column is already in place; this pass replaces the cells without a number, which the
    // one-dimensional whole-column copy does not do.
    NoNumbersAsNaN(*this, c, 1, FNrOfRows, Dest[c - 1].data());
  }
  return 0;
}

// ---- part of a column or row into an existing destination ----

namespace {
// Destinations of the part copies: a 0-based array or a 1-based vector, taking converted values.
template <class T>
struct TArrayDest {
  std::vector<T> &d;
  // An array counts as missing when it has no elements, since the copy never enlarges it.
  bool Missing() const { return d.empty(); }
  int Lo() const { return 0; }
  int Hi() const { return static_cast<int>(d.size()) - 1; }
  // There is no bounds test here: at + values.size() must not pass the end of d. CopyLinePart
  // ensures this by cutting the part before it calls.
  void Store(int at, const TDoubleArray &values) {
    for (size_t k = 0; k < values.size(); ++k) d[at + k] = Converted<T>(values[k]);
  }
};

template <class V>
struct TVectorDest {
  V *v;
  bool Missing() const { return !v; }
  int Lo() const { return 1; }
  int Hi() const { return v->NrOfElem(); }
  void Store(int at, const TDoubleArray &values) {
    // The values are converted into a buffer of the vector's own element type first, so that they
    // go in as one run and the vector announces a single change.
    std::vector<typename V::TElem> conv(values.size());
    for (size_t k = 0; k < values.size(); ++k) conv[k] = Converted<typename V::TElem>(values[k]);
    v->StoreRun(at, conv.data(), static_cast<int64_t>(conv.size()));
    v->Changed();
  }
};

// Part of column Fixed (AsColumn) or row Fixed, values as NumberOrNaN reads them, from DestElem on:
// -4 no destination, -1 bad Fixed, -2 a bound outside the line, -3 DestElem outside the
// destination, in this order; the part is cut to what fits.
template <class Dest>
int CopyLinePart(const TDataTable &t, Dest dest, bool AsColumn, int Fixed, int First, int Last,
                 int DestElem) {
  // This test must come first, because Hi() of a vector destination dereferences the pointer.
  if (dest.Missing()) return -4;
  const int count = AsColumn ? t.NrOfRows() : t.NrOfColumns();
  const int fixedCount = AsColumn ? t.NrOfColumns() : t.NrOfRows();
  // Both bounds zero stand for the whole line. A single zero is not special and ends in -2, as
  // does a line of length 0, where Last becomes 0.
  if (First == 0 && Last == 0) First = 1, Last = count;
  if (Fixed < 1 || Fixed > fixedCount) return -1;
  if (First < 1 || First > count || Last < 1 || Last > count) return -2;
  if (DestElem < dest.Lo() || DestElem > dest.Hi()) return -3;
  // Reversed bounds are accepted, but the values are still delivered in ascending order.
  if (First > Last) std::swap(First, Last);
  // Cuts the part to the room from DestElem on. With a 5-element array, DestElem 3 and cells 2 to
  // 10, Hi() - DestElem is 1, so Last becomes 3 and two values go to elements 3 and 4.
  Last = std::min(Last, First + (dest.Hi() - DestElem));
  TDoubleArray values(Last - First + 1);
  for (int i = First; i <= Last; ++i)
    values[i - First] = AsColumn ? t.NumberOrNaN(Fixed, i) : t.NumberOrNaN(i, Fixed);
  dest.Store(DestElem, values);
  return 0;
}
}  // namespace

int TDataTable::CopyDataColumnToArray(TDoubleArray &Dest, int Col, int FirstRow, int LastRow,
                                      int DestElem) const {
  return CopyLinePart(*this, TArrayDest<double>{Dest}, true, Col, FirstRow, LastRow, DestElem);
}

int TDataTable::CopyDataColumnToArray(TIntArray &Dest, int Col, int FirstRow, int LastRow,
                                      int DestElem) const {
  return CopyLinePart(*this, TArrayDest<int32_t>{Dest}, true, Col, FirstRow, LastRow, DestElem);
}

int TDataTable::CopyDataColumnToVector(TVector *Dest, int Col, int FirstRow, int LastRow,
                                       int DestElem) const {
  return CopyLinePart(*this, TVectorDest<TVector>{Dest}, true, Col, FirstRow, LastRow, DestElem);
}

int TDataTable::CopyDataColumnToVector(TIntVector *Dest, int Col, int FirstRow, int LastRow,
                                       int DestElem) const {
  return CopyLinePart(*this, TVectorDest<TIntVector>{Dest}, true, Col, FirstRow, LastRow, DestElem);
}

int TDataTable::CopyDataRowToArray(TDoubleArray &Dest, int Row, int FirstCol, int LastCol,
                                   int DestElem) const {
  return CopyLinePart(*this, TArrayDest<double>{Dest}, false, Row, FirstCol, LastCol, DestElem);
}

int TDataTable::CopyDataRowToArray(TIntArray &Dest, int Row, int FirstCol, int LastCol,
                                   int DestElem) const {
  return CopyLinePart(*this, TArrayDest<int32_t>{Dest}, false, Row, FirstCol, LastCol, DestElem);
}

int TDataTable::CopyDataRowToVector(TVector *Dest, int Row, int FirstCol, int LastCol,
                                    int DestElem) const {
  return CopyLinePart(*this, TVectorDest<TVector>{Dest}, false, Row, FirstCol, LastCol, DestElem);
}

int TDataTable::CopyDataRowToVector(TIntVector *Dest, int Row, int FirstCol, int LastCol,
                                    int DestElem) const {
  return CopyLinePart(*this, TVectorDest<TIntVector>{Dest}, false, Row, FirstCol, LastCol,
                      DestElem);
}

// ---- slices ----

namespace {
// Collects every Step-th element of a line through read, which gets 1-based positions, and returns
// how many were taken. A negative result is a refusal and leaves Dst as it was.
template <class Read>
int Slice(bool FixedOk, int Count, int First, int Last, int Step, Read read, TDoubleArray &Dst) {
  int res = 0;
  // Later tests overwrite earlier ones, so with several bad arguments the step (-3) wins over the
  // bounds (-2), and those win over the fixed column or row (-1).
  if (!FixedOk) res = -1;
  if (First < 1 || First > Count || Last < 1 || Last > Count) res = -2;
  if (Step < 1) res = -3;
  if (res < 0) return res;
  if (First > Last) std::swap(First, Last);
  Dst.clear();
  // The exact count: from 2 to 9 in steps of 3 it is 7 / 3 + 1 = 3, for the positions 2, 5 and 8.
  Dst.reserve((Last - First) / Step + 1);
  // The counter is 64 bits wide so that adding a large Step to a position near the int limit
  // cannot overflow before the comparison ends the loop.
  for (int64_t i = First; i <= Last; i += Step) Dst.push_back(read(static_cast<int>(i)));
  return static_cast<int>(Dst.size());
}
}  // namespace

int TDataTable::SliceCol(int Col, int FirstRow, int LastRow, int Step, TDoubleArray &DstVec) const {
  // The lambda may index the column without a test of its own, since Slice returns before calling
  // it when the column or a row bound is bad.
  return Slice(
      InCols(Col), FNrOfRows, FirstRow, LastRow, Step,
      [&](int r) { return IsNumber(Col, r) ? Values(Col)[r - 1] : NaN; }, DstVec);
}

int TDataTable::SliceRow(int Row, int FirstCol, int LastCol, int Step, TDoubleArray &DstVec) const {
  return Slice(
      InRows(Row), FNrOfCols, FirstCol, LastCol, Step,
      [&](int c) { return IsNumber(c, Row) ? Values(c)[Row - 1] : NaN; }, DstVec);
}

// ---- blocks into a matrix or a two-dimensional array ----

namespace {
// A normalised source block of the table.
struct TBlock {
  // Bounds are 1-based and inclusive, as in the table.
  int ColLo, RowLo, ColHi, RowHi;
};
}  // namespace

namespace {
// The source block normalised: 0, or -2 when the columns, -3 when the rows were clamped (or the
// rows given reversed).
int NormalisedSource(const TDataTable &t, int &ColLo, int &RowLo, int &ColHi, int &RowHi) {
  // The columns go first: when they already fail, the rows are not examined and stay as given.
  if (t.MakeValidColRange(ColLo, ColHi) < 0) return -2;
  if (t.MakeValidRowRange(RowLo, RowHi) < 0) return -3;
  return 0;
}
}  // namespace

int TDataTable::CopyDataToMatrix(TMatrix *Dest, int SrcColLo, int SrcRowLo, int SrcColHi,
                                 int SrcRowHi, int DestCol, int DestRow) const {
  if (!Dest) return -1;
  // Any non-zero result ends the call, so a block that had to be clamped is reported and not
  // copied.
  if (const int res = NormalisedSource(*this, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi)) return res;
  if (DestCol < 1 || DestCol > Dest->NrOfColumns() || DestRow < 1 || DestRow > Dest->NrOfRows())
    return -4;
  // The block is cut to the room right of and below the target cell. Five source columns going to
  // column 4 of a matrix with 6 columns leave min(5, 3) = 3.
  const int nc = std::min(SrcColHi - SrcColLo + 1, Dest->NrOfColumns() - DestCol + 1);
  const int nr = std::min(SrcRowHi - SrcRowLo + 1, Dest->NrOfRows() - DestRow + 1);
  for (int d = 0; d < nc && nr > 0; ++d) {
    // Mat holds one array per column, so each column of the block is one contiguous run; the
    // 1-based positions are shifted to 0-based here.
    double *dst = Dest->Mat[DestCol - 1 + d].data() + DestRow - 1;
    std::copy_n(Values(SrcColLo + d) + SrcRowLo - 1, nr, dst);
    NoNumbersAsNaN(*this, SrcColLo + d, SrcRowLo, nr, dst);
  }
  Dest->Changed();
  return 0;
}

namespace {
// The target position is 0-based here, while the block b is 1-based. The caller must have made
// sure that Dest has a first column, because its length is read for the range test.
template <class T>
int CopyBlockToArray(const TDataTable &t, std::vector<std::vector<T>> &Dest, TBlock b, int DestCol,
                     int DestRow) {
  if (DestCol < 0 || DestCol >= static_cast<int>(Dest.size()) || DestRow < 0 ||
      DestRow >= static_cast<int>(Dest[0].size()))
    return -4;
  const int rows = static_cast<int>(Dest[0].size());
  const int nc = std::min(b.ColHi - b.ColLo + 1, static_cast<int>(Dest.size()) - DestCol);
  const int nr = std::min(b.RowHi - b.RowLo + 1, rows - DestRow);
  const TMatrix *m = t.NumericData();
  for (int d = 0; d < nc; ++d) {
    auto &col = Dest[DestCol + d];
    const double *src = m->Mat[b.ColLo - 1 + d].data() + b.RowLo - 1;
    // The columns of Dest may differ in length, so each is cut by its own size. With nr 4 and
    // DestRow 3 a column of 5 elements takes 2 values; one of 2 elements gives -1 and both loops
    // do nothing.
    const int n = std::min(nr, static_cast<int>(col.size()) - DestRow);
    for (int f = 0; f < n; ++f) col[DestRow + f] = Converted<T>(src[f]);
    NoNumbersAsNaN(t, b.ColLo + d, b.RowLo, n, col.data() + DestRow);
  }
  return 0;
}
}  // namespace

int TDataTable::CopyDataToArray(TDouble2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi,
                                int SrcRowHi, int DestCol, int DestRow) const {
  if (Dest.empty() || Dest[0].empty()) return -1;
  if (const int res = NormalisedSource(*this, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi)) return res;
  return CopyBlockToArray(*this, Dest, {SrcColLo, SrcRowLo, SrcColHi, SrcRowHi}, DestCol, DestRow);
}

int TDataTable::CopyDataToArray(TInt2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi,
                                int SrcRowHi, int DestCol, int DestRow) const {
  if (Dest.empty() || Dest[0].empty()) return -1;
  if (const int res = NormalisedSource(*this, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi)) return res;
  return CopyBlockToArray(*this, Dest, {SrcColLo, SrcRowLo, SrcColHi, SrcRowHi}, DestCol, DestRow);
}

int TDataTable::CopyCellsToVector(int LowCol, int LowRow, int HighCol, int HighRow,
                                  uint8_t CellState, TVector *DestVect) const {
  // Gathers the numbers of a block column by column, each from top to bottom, into DestVect and
  // returns their count.
  if (!DestVect) return -1;
  // The results are ignored on purpose of the flow: a range that had to be clamped is searched as
  // clamped, whereas CopyDataToMatrix refuses it.
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  TDoubleArray found;
  found.reserve(static_cast<size_t>(std::max(HighCol - LowCol + 1, 0)) *
                std::max(HighRow - LowRow + 1, 0));
  for (int c = LowCol; c <= HighCol; ++c) {
    const uint8_t *s = States(c);
    const double *v = Values(c);
    // Cells without a number are left out whatever the mask says. 0xFF accepts every remaining
    // cell, even one with no state bit set; any other mask needs at least one bit in common, so a
    // mask of 0 finds nothing.
    for (int r = LowRow - 1; r < HighRow; ++r)
      if ((s[r] & csNotNumber) == 0 && (CellState == 0xFF || (s[r] & CellState) != 0))
        found.push_back(v[r]);
  }
  // The vector has at least one element, so finding nothing leaves a single 0 in it. Only the
  // returned count tells this apart from one found cell with the value 0.
  DestVect->Resize(std::max<int>(found.size(), 1));
  DestVect->Fill(0);
  DestVect->StoreRun(1, found.data(), static_cast<int64_t>(found.size()));
  DestVect->Changed();
  return static_cast<int>(found.size());
}

// ---- into the table ----

namespace {
// Elements 0..n-1 of src to the cells from (Col, Row) down (AsColumn) or to the right; cells
// outside the table are dropped.
template <class Src>
void WriteLine(TDataTable &t, const Src *src, int64_t n, int Col, int Row, bool AsColumn) {
  // Only values are written here, neither cell states nor an announcement; the callers call
  // ChangedData once after their last line.
  TMatrix *m = t.NumericData();
  if (AsColumn) {
    if (Col < 1 || Col > t.NrOfColumns()) return;
    double *dst = m->Mat[Col - 1].data();
    for (int64_t k = 0; k < n; ++k) {
      // Computed in 64 bits, since k is, so a start far down plus a long source cannot overflow
      // before the range test.
      const int64_t r = Row + k;
      if (r >= 1 && r <= t.NrOfRows()) dst[r - 1] = static_cast<double>(src[k]);
    }
  } else {
    if (Row < 1 || Row > t.NrOfRows()) return;
    for (int64_t k = 0; k < n; ++k) {
      const int64_t c = Col + k;
      if (c >= 1 && c <= t.NrOfColumns()) m->Mat[c - 1][Row - 1] = static_cast<double>(src[k]);
    }
  }
}

// The common rules of the one-dimensional copies into the table, over elements Lo..Hi.
template <class Src>
int CopyElements(TDataTable &t, const Src *data, int Lo, int Hi, int First, int Last, int Col,
                 int Row, bool AsColumn) {
  // Both bounds zero stand for all elements. For an array, where Lo is 0, this means that element
  // 0 alone cannot be asked for by 0 and 0.
  if (First == 0 && Last == 0) First = Lo, Last = Hi;
  if (First < Lo || First > Hi || Last < Lo || Last > Hi) return -4;
  if (Col < 1 || Col > t.NrOfColumns() || Row < 1 || Row > t.NrOfRows()) return -5;
  if (First > Last) std::swap(First, Last);
  // data points at element Lo, so First is made relative to it: element 3 of a 1-based vector is
  // at data + 2. What runs past the table's edge is dropped by WriteLine, and the result is still
  // 0.
  WriteLine(t, data + (First - Lo), Last - First + 1, Col, Row, AsColumn);
  t.ChangedData();
  return 0;
}

template <class A>
int CopyArray2D(TDataTable &t, const A &Src, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                int Col, int Row) {
  if (Src.empty() || Src[0].empty()) return -1;
  const int nc = static_cast<int>(Src.size()), nr = static_cast<int>(Src[0].size());
  // Only the upper bound needs setting, as the lower one is 0 already. Columns 0 to 0 therefore
  // mean all columns, and the rows follow the same rule.
  if (SrcColLo == 0 && SrcColHi == 0) SrcColHi = nc - 1;
  if (SrcRowLo == 0 && SrcRowHi == 0) SrcRowHi = nr - 1;
  if (SrcColLo < 0 || SrcColLo >= nc || SrcColHi < 0 || SrcColHi >= nc) return -2;
  if (SrcRowLo < 0 || SrcRowLo >= nr || SrcRowHi < 0 || SrcRowHi >= nr) return -3;
  if (Col < 1 || Col > t.NrOfColumns() || Row < 1 || Row > t.NrOfRows()) return -5;
  for (int i = SrcColLo; i <= SrcColHi; ++i) {
    // The row bounds were tested against the first column only, so a shorter column is cut to its
    // own end here; the table cells it cannot fill keep their values.
    const int hi = std::min(SrcRowHi, static_cast<int>(Src[i].size()) - 1);
    if (hi >= SrcRowLo)
      WriteLine(t, Src[i].data() + SrcRowLo, hi - SrcRowLo + 1, Col + i - SrcColLo, Row, true);
  }
  t.ChangedData();
  return 0;
}
}  // namespace

int TDataTable::CopyDataColumnFromArray(int Col, const TDoubleArray &SrcArray) {
  if (!InCols(Col)) return -1;
  // The shorter of the two lengths counts: surplus elements are ignored, and rows beyond the array
  // keep their values.
  std::copy_n(SrcArray.begin(), std::min<size_t>(FNrOfRows, SrcArray.size()), Values(Col));
  ChangedData();
  return 0;
}

int TDataTable::CopyDataColumnFromVector(int Col, const TVector *SrcVec) {
  if (!InCols(Col) || !SrcVec) return -1;
  std::copy_n(SrcVec->Values(), std::min(FNrOfRows, SrcVec->NrOfElem()), Values(Col));
  ChangedData();
  return 0;
}

int TDataTable::CopyDataRowFromArray(int Row, const TDoubleArray &SrcArray) {
  if (!InRows(Row)) return -1;
  // A row is not contiguous in memory, so it goes through WriteLine instead of a block copy.
  WriteLine(*this, SrcArray.data(), std::min<int64_t>(FNrOfCols, SrcArray.size()), 1, Row, false);
  ChangedData();
  return 0;
}

int TDataTable::CopyDataRowFromVector(int Row, const TVector *SrcVec) {
  if (!InRows(Row) || !SrcVec) return -1;
  WriteLine(*this, SrcVec->Values(), std::min(FNrOfCols, SrcVec->NrOfElem()), 1, Row, false);
  ChangedData();
  return 0;
}

int TDataTable::CopyDataFromVector(const TVector *Src, int FirstElem, int LastElem, int Col,
                                   int Row, bool AsColumn) {
  if (!Src) return -1;
  // Vectors count their elements from 1, so an empty one gives the range 1 to 0 and is refused
  // with -4.
  return CopyElements(*this, Src->Values(), 1, Src->NrOfElem(), FirstElem, LastElem, Col, Row,
                      AsColumn);
}

int TDataTable::CopyDataFromVector(const TIntVector *Src, int FirstElem, int LastElem, int Col,
                                   int Row, bool AsColumn) {
  if (!Src) return -1;
  return CopyElements(*this, Src->Values(), 1, Src->NrOfElem(), FirstElem, LastElem, Col, Row,
                      AsColumn);
}

int TDataTable::CopyDataFromArray(const TDoubleArray &Src, int FirstElem, int LastElem, int Col,
                                  int Row, bool AsColumn) {
  if (Src.empty()) return -1;
  // Arrays count from 0; the empty case was turned away above, so the upper bound is at least 0.
  return CopyElements(*this, Src.data(), 0, static_cast<int>(Src.size()) - 1, FirstElem, LastElem,
                      Col, Row, AsColumn);
}

int TDataTable::CopyDataFromArray(const TIntArray &Src, int FirstElem, int LastElem, int Col,
                                  int Row, bool AsColumn) {
  if (Src.empty()) return -1;
  return CopyElements(*this, Src.data(), 0, static_cast<int>(Src.size()) - 1, FirstElem, LastElem,
                      Col, Row, AsColumn);
}

int TDataTable::CopyDataFromArray(const TDouble2DArray &Src, int SrcColLo, int SrcRowLo,
                                  int SrcColHi, int SrcRowHi, int Col, int Row) {
  return CopyArray2D(*this, Src, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, Col, Row);
}

int TDataTable::CopyDataFromArray(const TInt2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                                  int SrcRowHi, int Col, int Row) {
  return CopyArray2D(*this, Src, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, Col, Row);
}

int TDataTable::CopyDataFromMatrix(const TMatrix *MatSrc, int SrcColLo, int SrcRowLo, int SrcColHi,
                                   int SrcRowHi, int DstCol, int DstRow) {
  if (!MatSrc || !InTable(DstCol, DstRow)) return -1;
  // The source bounds are normalised against the matrix and the results ignored, so a clamped
  // block is copied without a negative code.
  MatSrc->MakeValidColRange(SrcColLo, SrcColHi);
  MatSrc->MakeValidRowRange(SrcRowLo, SrcRowHi);
  const int nc = std::min(SrcColHi - SrcColLo + 1, FNrOfCols - DstCol + 1);
  const int nr = std::min(SrcRowHi - SrcRowLo + 1, FNrOfRows - DstRow + 1);
  // A block of the table's own matrix may overlap its target: then it is read first.
  TDouble2DArray block;
  const TDouble2DArray *src = &MatSrc->Mat;
  // Copying columns 1 and 2 to column 2 shows the need: the first step overwrites column 2, which
  // the second step still has to read for column 3. The copy takes the whole matrix, so the source
  // indices stay the same.
  if (MatSrc == FNumericData) {
    block = MatSrc->Mat;
    src = &block;
  }
  for (int d = 0; d < nc && nr > 0; ++d)
    std::copy_n((*src)[SrcColLo - 1 + d].data() + SrcRowLo - 1, nr,
                Values(DstCol + d) + DstRow - 1);
  ChangedData();
  return 0;
}
