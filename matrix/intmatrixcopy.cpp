// TIntMatrix copies from and to other integer matrices, integer vectors and plain arrays. Cells
// are read through GetVal and written through SetVal, so both storage modes take part.
#include "matrix/intmatrix.h"

#include "matrix/checkedarith.h"
#include "matrix/intvector.h"
#include "matrix/matrixcopyrules.h"
#include "matrix/rangeclamp.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace {
// Lets one copy template serve both element types: integers pass unchanged, reals are rounded half
// to even, so 2.5 gives 2 and 3.5 gives 4.
template <class T>
int32_t ToCell(T x) {
  if constexpr (std::is_integral_v<T>)
    return x;
  else
    return CheckedRoundToInt(x);
}
}  // namespace

// ColumnWise: Fixed is the column and First..Last rows; otherwise Fixed is the row.
void TIntMatrix::CopyToVec(TIntVector *DestVec, bool ColumnWise, int Fixed, int First, int Last,
                           int DestElem, bool HasDestElem) const {
  if (!DestVec) return;
  const int ne = DestVec->NrOfElem();
  // The plan is settled before the vector is touched, so a refused copy leaves its old contents
  // and fires no event.
  if (!PlanCopyToVec(*this, ColumnWise, Fixed, First, Last, ne, DestElem, HasDestElem)) return;
  // The whole vector is zeroed, not just the target range, so elements that the run does not cover
  // end up 0.
  std::fill_n(DestVec->Values(), ne, 0);
  DestVec->SetIsEmpty(false);
  // The run is indexed from 0 whatever First is: rows 3 to 5 fill run[0] to run[2]. Reading
  // through GetVal supplies 0 for cells that a sparse matrix does not store.
  TIntArray run(Last - First + 1);
  for (int i = First; i <= Last; ++i)
    run[i - First] = ColumnWise ? GetVal(Fixed, i) : GetVal(i, Fixed);
  DestVec->StoreRun(DestElem, run.data(), static_cast<int64_t>(run.size()));
  DestVec->Changed();
}

void TIntMatrix::CopyRowToVec(TIntVector *DestVec, int Row, int FirstCol, int LastCol) const {
  // The 1 is passed with HasDestElem false, which lets the plan tell this form from a caller who
  // explicitly asks for element 1.
  CopyToVec(DestVec, false, Row, FirstCol, LastCol, 1, false);
}

void TIntMatrix::CopyRowToVec(TIntVector *DestVec, int Row, int FirstCol, int LastCol,
                              int DestElem) const {
  CopyToVec(DestVec, false, Row, FirstCol, LastCol, DestElem, true);
}

void TIntMatrix::CopyColToVec(TIntVector *DestVec, int Col, int FirstRow, int LastRow) const {
  CopyToVec(DestVec, true, Col, FirstRow, LastRow, 1, false);
}

void TIntMatrix::CopyColToVec(TIntVector *DestVec, int Col, int FirstRow, int LastRow,
                              int DestElem) const {
  CopyToVec(DestVec, true, Col, FirstRow, LastRow, DestElem, true);
}

void TIntMatrix::CopyTo1D(TIntArray &Dest, bool ColumnWise, int Fixed, int First, int Last,
                          int DestElem) const {
  const int64_t len = static_cast<int64_t>(Dest.size());
  if (!PlanCopyTo1D(*this, ColumnWise, Fixed, First, Last, len, DestElem)) return;
  // Dest keeps its length; once the plan is accepted, everything outside the copied range becomes
  // 0.
  std::fill(Dest.begin(), Dest.end(), 0);
  for (int i = First; i <= Last; ++i) {
    // Computed in 64 bits so that a large DestElem cannot overflow. Dest counts from 0: with
    // DestElem 4 and First 2, cell 3 goes to Dest[5], and is dropped if Dest has only 5 elements.
    const int64_t ix = int64_t(DestElem) + (i - First);
    if (ix >= 0 && ix < len) Dest[ix] = ColumnWise ? GetVal(Fixed, i) : GetVal(i, Fixed);
  }
}

void TIntMatrix::CopyColTo1DArray(TIntArray &Dest, int Col, int FirstRow, int LastRow,
                                  int DestElem) const {
  CopyTo1D(Dest, true, Col, FirstRow, LastRow, DestElem);
}

void TIntMatrix::CopyRowTo1DArray(TIntArray &Dest, int Row, int FirstCol, int LastCol,
                                  int DestElem) const {
  CopyTo1D(Dest, false, Row, FirstCol, LastCol, DestElem);
}

int TIntMatrix::CopyToArray(TDouble2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi,
                            int SrcRowHi, int DestCol, int DestRow) const {
  return CopyMatToArray(*this, Dest, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, DestCol, DestRow);
}

int TIntMatrix::CopyToArray(TInt2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi,
                            int SrcRowHi, int DestCol, int DestRow) const {
  return CopyMatToArray(*this, Dest, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, DestCol, DestRow);
}

int TIntMatrix::DuplicateDataAsArray(TInt2DArray &Dest) const {
  // Only the state on entry counts: a caller has to pass a Dest with at least one column, even
  // though its size and contents are then replaced.
  if (Dest.empty()) return -1;
  Dest = Mat;
  return 0;
}

template <class A>
int TIntMatrix::CopyFrom1D(const A &Src, int FirstElem, int LastElem, int Col, int Row,
                           bool AsColumn) {
  // The start cell has to lie within the current size in both modes, so a sparse matrix of size 0
  // x 0 takes nothing.
  const bool inside = Col >= 1 && Col <= FNCol && Row >= 1 && Row <= FNRow;
  const int code = CheckArraySource(static_cast<int>(Src.size()), FirstElem, LastElem, inside);
  if (code != 0) return code;
  for (int k = FirstElem; k <= LastElem; ++k) {
    // The offset is k itself, not k - FirstElem: with Col 2 and FirstElem 3, a row-wise copy puts
    // Src[3] into column 5.
    const int64_t c = AsColumn ? Col : int64_t(Col) + k;
    const int64_t r = AsColumn ? int64_t(Row) + k : Row;
    // Positions only grow with k, so the first one past the edge ends the copy; the cells stored
    // so far stay and the result is still 0.
    if (c > FNCol || r > FNRow) break;
    SetVal(static_cast<int>(c), static_cast<int>(r), ToCell(Src[k]));
  }
  return 0;
}

int TIntMatrix::CopyFromArray(const TDoubleArray &Src, int FirstElem, int LastElem, int Col,
                              int Row, bool AsColumn) {
  return CopyFrom1D(Src, FirstElem, LastElem, Col, Row, AsColumn);
}

int TIntMatrix::CopyFromArray(const TIntArray &Src, int FirstElem, int LastElem, int Col, int Row,
                              bool AsColumn) {
  return CopyFrom1D(Src, FirstElem, LastElem, Col, Row, AsColumn);
}

template <class A>
int TIntMatrix::CopyFrom2D(const A &Src, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                           int Col, int Row) {
  const int nc = static_cast<int>(Src.size());
  const bool inside = Col >= 1 && Col <= FNCol && Row >= 1 && Row <= FNRow;
  // The row count comes from the first column, and an empty Src is passed as 0 rows so that Src[0]
  // is not touched.
  const int code = CheckArraySource2D(nc, nc ? static_cast<int>(Src[0].size()) : 0, SrcColLo,
                                      SrcRowLo, SrcColHi, SrcRowHi, inside);
  if (code != 0) return code;
  for (int c = SrcColLo; c <= SrcColHi && int64_t(Col) + c <= FNCol; ++c) {
    const auto &column = Src[c];
    // Columns of Src may differ in length, so the last row is worked out for each one. With
    // SrcRowHi 9, a column of 6 entries, FNRow 8 and Row 5 it is min(9, 5, 3) = 3, which lands on
    // row 8.
    const int last = std::min({SrcRowHi, static_cast<int>(column.size()) - 1, FNRow - Row});
    for (int r = SrcRowLo; r <= last; ++r) SetVal(Col + c, Row + r, ToCell(column[r]));
  }
  return 0;
}

int TIntMatrix::CopyFromArray(const TDouble2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                              int SrcRowHi, int Col, int Row) {
  return CopyFrom2D(Src, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, Col, Row);
}

int TIntMatrix::CopyFromArray(const TInt2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                              int SrcRowHi, int Col, int Row) {
  return CopyFrom2D(Src, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, Col, Row);
}

void TIntMatrix::CopyFrom(const TIntMatrix *MatSource, int SourceColLo, int SourceRowLo,
                          int SourceColHi, int SourceRowHi, int DestCol, int DestRow) {
  if (!MatSource || MatSource->FNCol < 1 || MatSource->FNRow < 1) return;
  // Adjusts the by-value parameters in place; the loops and the destination offsets below use the
  // clamped bounds, so the first column actually read lands on DestCol.
  ClampSourceBounds(SourceColLo, SourceColHi, MatSource->FNCol);
  ClampSourceBounds(SourceRowLo, SourceRowHi, MatSource->FNRow);
  // The block is read before anything is written, so that a copy within this matrix does not
  // smear.
  TIntArray cells;
  for (int c = SourceColLo; c <= SourceColHi; ++c)
    for (int r = SourceRowLo; r <= SourceRowHi; ++r) cells.push_back(MatSource->GetVal(c, r));
  size_t k = 0;
  // Has to visit the cells in the same order as the reading loop, since k alone links a value to
  // its position. k also advances for a skipped cell, which keeps the later ones aligned.
  for (int c = SourceColLo; c <= SourceColHi; ++c)
    for (int r = SourceRowLo; r <= SourceRowHi; ++r, ++k) {
      const int64_t dc = int64_t(DestCol) + (c - SourceColLo);
      const int64_t dr = int64_t(DestRow) + (r - SourceRowLo);
      // Only positions below 1 or beyond int are dropped here: with SourceColLo 3 and DestCol 0,
      // column 3 is skipped and column 4 lands on 1. The far edge is left to SetVal, which ignores
      // outside cells in a dense matrix and grows a sparse one.
      if (dc >= 1 && dc <= INT32_MAX && dr >= 1 && dr <= INT32_MAX)
        SetVal(static_cast<int>(dc), static_cast<int>(dr), cells[k]);
    }
  Changed();
}
