// TMatrix copies from and to other matrices, vectors and plain arrays.
#include "matrix/matrix.h"

#include "matrix/checkedarith.h"
#include "matrix/matrixcopyrules.h"
#include "matrix/rangeclamp.h"
#include "matrix/vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Moves blocks and runs of cells between the column table Mat and matrices, vectors or plain
// arrays. Matrix and vector positions are 1-based, array indices 0-based. Overloads for real and
// integer arrays meet in shared templates, which check the source and return a code, while copies
// into vectors and 1-D arrays first let a planning helper adjust the range and decide whether to
// go on. Cells that would fall outside the destination are dropped.
void TMatrix::CopyFrom(const TMatrix *MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                       int SourceRowHi, int DestCol, int DestRow) {
  if (!MatSource || MatSource->FNCol < 1 || MatSource->FNRow < 1) return;
  ClampSourceBounds(SourceColLo, SourceColHi, MatSource->FNCol);
  ClampSourceBounds(SourceRowLo, SourceRowHi, MatSource->FNRow);
  // A copy within this matrix reads from a snapshot, so that overlapping blocks do not smear.
  TDouble2DArray snapshot;
  if (MatSource == this) snapshot = Mat;
  const TDouble2DArray &src = MatSource == this ? snapshot : MatSource->Mat;
  // Source row r lands on row r + rowShift, and r0..r1 are the rows that stay inside 1..FNRow.
  // With SourceRowLo 2 and DestRow 0 the shift is -2, so r0 is 3 and source row 3 lands on row 1.
  const int64_t rowShift = int64_t(DestRow) - SourceRowLo;
  const int r0 = static_cast<int>(std::max<int64_t>(SourceRowLo, 1 - rowShift));
  const int r1 = static_cast<int>(std::min<int64_t>(SourceRowHi, FNRow - rowShift));
  for (int c = SourceColLo; c <= SourceColHi && r0 <= r1; ++c) {
    const int64_t dc = int64_t(DestCol) + (c - SourceColLo);
    if (dc < 1 || dc > FNCol) continue;
    // The 1-based r1 serves as the exclusive 0-based end: rows 3 to 5 are the indices 2, 3 and 4.
    std::copy(src[c - 1].begin() + (r0 - 1), src[c - 1].begin() + r1,
              Mat[dc - 1].begin() + (r0 - 1 + rowShift));
  }
  // The event fires even when the block misses this matrix and no cell was written.
  Changed();
}

void TMatrix::CopyFromVec(TDims Dim, const TVector *Src, int FirstElem, int LastElem, int DestCol,
                          int DestRow) {
  if (!Src) return;
  Src->MakeValidElemRange(FirstElem, LastElem);
  const double *x = Src->Values();
  // A Dim other than dimX or dimY copies nothing, but Changed() still runs.
  for (int e = FirstElem; e <= LastElem && (Dim == dimX || Dim == dimY); ++e) {
    // dimX advances the column and dimY the row: with DestCol 3 and dimX the third element goes to
    // column 5, in row DestRow.
    const int64_t c = Dim == dimX ? int64_t(DestCol) + (e - FirstElem) : DestCol;
    const int64_t r = Dim == dimY ? int64_t(DestRow) + (e - FirstElem) : DestRow;
    if (c >= 1 && c <= FNCol && r >= 1 && r <= FNRow) Mat[c - 1][r - 1] = x[e - 1];
  }
  Changed();
}

void TMatrix::CopyFromVec(const TVector *Src, int FirstElem, int LastElem, int DestCol,
                          int DestRow) {
  // Without a direction the elements run down a column.
  CopyFromVec(dimY, Src, FirstElem, LastElem, DestCol, DestRow);
}

void TMatrix::CopyFromVec(const TVector *Src, int FirstElem, int LastElem, int DestCol, int DestRow,
                          bool AsColumn) {
  CopyFromVec(AsColumn ? dimY : dimX, Src, FirstElem, LastElem, DestCol, DestRow);
}

template <class A>
int TMatrix::CopyFrom1D(const A &Src, int FirstElem, int LastElem, int Col, int Row,
                        bool AsColumn) {
  const int code =
      CheckArraySource(static_cast<int>(Src.size()), FirstElem, LastElem, InRange(Col, Row));
  // A failed check returns its code before a cell is touched.
  if (code != 0) return code;
  bool written = false;
  for (int k = FirstElem; k <= LastElem; ++k) {
    // The offset is the array index itself, not the distance from FirstElem: with AsColumn, Row 1
    // and FirstElem 2, Src[2] goes to row 3.
    const int64_t c = AsColumn ? Col : int64_t(Col) + k;
    const int64_t r = AsColumn ? int64_t(Row) + k : Row;
    // Positions only grow with k, so once one is outside, the remaining ones are too.
    if (c > FNCol || r > FNRow) break;
    Mat[c - 1][r - 1] = Src[k];
    written = true;
  }
  // A copy that wrote nothing fires no event, yet still returns 0.
  if (written) Changed();
  return 0;
}

int TMatrix::CopyFromArray(const TDoubleArray &Src, int FirstElem, int LastElem, int Col, int Row,
                           bool AsColumn) {
  return CopyFrom1D(Src, FirstElem, LastElem, Col, Row, AsColumn);
}

int TMatrix::CopyFromArray(const TIntArray &Src, int FirstElem, int LastElem, int Col, int Row,
                           bool AsColumn) {
  return CopyFrom1D(Src, FirstElem, LastElem, Col, Row, AsColumn);
}

template <class A>
int TMatrix::CopyFrom2D(const A &Src, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                        int Col, int Row) {
  const int nc = static_cast<int>(Src.size());
  const int code = CheckArraySource2D(nc, nc ? static_cast<int>(Src[0].size()) : 0, SrcColLo,
                                      SrcRowLo, SrcColHi, SrcRowHi, InRange(Col, Row));
  if (code != 0) return code;
  bool written = false;
  for (int c = SrcColLo; c <= SrcColHi && int64_t(Col) + c <= FNCol; ++c) {
    const auto &column = Src[c];
    // Source indices count from (Col, Row): with Col 2 and Row 3, Src[0][1] goes to column 2, row
    // 4.
    double *dest = Mat[Col + c - 1].data() + (Row - 1);
    // The last row obeys the requested range, the length of this source column, which may differ
    // from the first, and the matrix: with FNRow 10 and Row 4 the limit is 6, which lands on row
    // 10.
    const int last = std::min({SrcRowHi, static_cast<int>(column.size()) - 1, FNRow - Row});
    for (int r = SrcRowLo; r <= last; ++r) dest[r] = column[r], written = true;
  }
  if (written) Changed();
  return 0;
}

int TMatrix::CopyFromArray(const TDouble2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                           int SrcRowHi, int Col, int Row) {
  return CopyFrom2D(Src, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, Col, Row);
}

int TMatrix::CopyFromArray(const TInt2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                           int SrcRowHi, int Col, int Row) {
  return CopyFrom2D(Src, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, Col, Row);
}

int TMatrix::CopyToArray(TDouble2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi,
                         int SrcRowHi, int DestCol, int DestRow) const {
  return CopyMatToArray(*this, Dest, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, DestCol, DestRow);
}

int TMatrix::CopyToArray(TInt2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                         int DestCol, int DestRow) const {
  return CopyMatToArray(*this, Dest, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, DestCol, DestRow);
}

int TMatrix::DuplicateDataAsArray(TDouble2DArray &Dest) const {
  // An empty Dest is refused and stays empty; any other is replaced whole and takes the size of
  // Mat.
  if (Dest.empty()) return -1;
  Dest = Mat;
  return 0;
}

// ColumnWise: Fixed is the column and First..Last rows; otherwise Fixed is the row.
void TMatrix::CopyToVec(TVector *DestVec, bool ColumnWise, int Fixed, int First, int Last,
                        int DestElem, bool HasDestElem) {
  if (!DestVec) return;
  const int ne = DestVec->NrOfElem();
  // The plan rewrites Fixed, First, Last and DestElem in place; when it returns false the vector
  // keeps its values.
  if (!PlanCopyToVec(*this, ColumnWise, Fixed, First, Last, ne, DestElem, HasDestElem)) return;
  // Elements that the run does not cover end up as 0.
  std::fill_n(DestVec->Values(), ne, 0.0);
  DestVec->SetIsEmpty(false);
  // A row has its cells spread over separate columns, so the run is gathered before it is stored
  // in one call.
  TDoubleArray run(Last - First + 1);
  for (int i = First; i <= Last; ++i)
    run[i - First] = ColumnWise ? Mat[Fixed - 1][i - 1] : Mat[i - 1][Fixed - 1];
  DestVec->StoreRun(DestElem, run.data(), static_cast<int64_t>(run.size()));
  DestVec->Changed();
}

void TMatrix::CopyColToVec(TVector *DestVec, int Col, int FirstRow, int LastRow) {
  // Without a destination element the plan always succeeds and cuts the run to the vector: 3
  // elements and rows 2 to 9 copy rows 2 to 4.
  CopyToVec(DestVec, true, Col, FirstRow, LastRow, 1, false);
}

void TMatrix::CopyColToVec(TVector *DestVec, int Col, int FirstRow, int LastRow, int DestElem) {
  // With a destination element, a run that misses the vector leaves it alone: DestElem 6 in a
  // vector of 5 returns before the zeroing.
  CopyToVec(DestVec, true, Col, FirstRow, LastRow, DestElem, true);
}

void TMatrix::CopyRowToVec(TVector *DestVec, int Row, int FirstCol, int LastCol) {
  CopyToVec(DestVec, false, Row, FirstCol, LastCol, 1, false);
}

void TMatrix::CopyRowToVec(TVector *DestVec, int Row, int FirstCol, int LastCol, int DestElem) {
  CopyToVec(DestVec, false, Row, FirstCol, LastCol, DestElem, true);
}

void TMatrix::CopyTo1D(TDoubleArray &Dest, bool ColumnWise, int Fixed, int First, int Last,
                       int DestElem) const {
  const int64_t len = static_cast<int64_t>(Dest.size());
  if (!PlanCopyTo1D(*this, ColumnWise, Fixed, First, Last, len, DestElem)) return;
  std::fill(Dest.begin(), Dest.end(), 0.0);
  for (int i = First; i <= Last; ++i) {
    const int64_t ix = int64_t(DestElem) + (i - First);
    // A start before the array loses only its first cells: with DestElem -2, cell First + 2 is the
    // first one stored, at index 0.
    if (ix >= 0 && ix < len) Dest[ix] = ColumnWise ? Mat[Fixed - 1][i - 1] : Mat[i - 1][Fixed - 1];
  }
}

void TMatrix::CopyColTo1DArray(TDoubleArray &Dest, int Col, int FirstRow, int LastRow,
                               int DestElem) const {
  CopyTo1D(Dest, true, Col, FirstRow, LastRow, DestElem);
}

void TMatrix::CopyRowTo1DArray(TDoubleArray &Dest, int Row, int FirstCol, int LastCol,
                               int DestElem) const {
  CopyTo1D(Dest, false, Row, FirstCol, LastCol, DestElem);
}
