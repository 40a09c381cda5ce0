// TIntMatrix arithmetic: cell-wise and scalar operations and the products with matrices and
// vectors, all overflow-checked.
#include "matrix/intmatrix.h"

#include "matrix/checkedarith.h"
#include "matrix/intvector.h"

namespace {
// Accepts nullptr, so callers can pass an unchecked operand; a true answer also means there is a
// column 0 to index.
bool Dense(const TIntMatrix *m) {
  return m && !m->IsSparse() && !m->Mat.empty();
}

// Compares the stored counts, not the tables, although the callers then index Mat by those counts.
bool SameSize(const TIntMatrix &a, const TIntMatrix &b) {
  return a.NrOfColumns() == b.NrOfColumns() && a.NrOfRows() == b.NrOfRows();
}

// cells[c][r] := f(c, r) for an nc x nr result, computed whole before anything is stored.
template <class F>
TInt2DArray Compute(int nc, int nr, F &&f) {
  // The result grows in a table of its own, so an overflow raised by f discards only that table
  // and leaves the matrices as they were.
  TInt2DArray cells(nc, TIntArray(nr, 0));
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) cells[c][r] = f(c, r);
  return cells;
}

// Sum over k = 0..n-1 of a(k) * b(k), checked.
template <class A, class B>
int CheckedDot(int n, A &&a, B &&b) {
  int s = 0;
  // Products are added in order of k and every partial sum has to fit: terms 2000000000,
  // 2000000000, -2000000000 raise at the second, though the total would fit. With n = 0 the result
  // is 0.
  for (int k = 0; k < n; ++k) s = CheckedAdd(s, CheckedMul(a(k), b(k)));
  return s;
}

// Needs at least one column in cells, because the row count comes from cells[0]. As the cells are
// already complete, res may be one of the operands. Resize comes first because a dense SetVal
// ignores positions outside the matrix.
void StoreCells(TIntMatrix *res, const TInt2DArray &cells) {
  const int nc = static_cast<int>(cells.size()), nr = static_cast<int>(cells[0].size());
  res->Resize(nc, nr);
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) res->SetVal(c + 1, r + 1, cells[c][r]);
}

void StoreElems(TIntVector *res, const TIntArray &values) {
  res->Resize(static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) res->SetVal(static_cast<int>(i) + 1, values[i]);
}
}  // namespace

bool TIntMatrix::Add(const TIntMatrix *MatB) {
  if (!MatB || FIsSparse || Mat.empty()) return false;
  // Sparse elements are added on a copy, so an overflow at a later element leaves Mat without a
  // partial sum.
  TInt2DArray cells = Mat;
  if (MatB->IsSparse()) {
    // The element bounds are compared instead of the nominal size; this check keeps the unchecked
    // indexing in the loop inside the table.
    if (FNCol < MatB->SparseHighCol() || FNRow < MatB->SparseHighRow()) return false;
    for (const TSpMatElemInt &e : MatB->SpMat) {
      // Elements count from 1 and the table from 0: an element at column 3, row 2 is added to
      // cells[2][1].
      int &x = cells[e.colidx - 1][e.rowidx - 1];
      x = CheckedAdd(x, e.value);
    }
  } else {
    if (!SameSize(*this, *MatB) || MatB->Mat.empty()) return false;
    cells =
        Compute(FNCol, FNRow, [&](int c, int r) { return CheckedAdd(Mat[c][r], MatB->Mat[c][r]); });
  }
  Mat = std::move(cells);
  Changed();
  return true;
}

bool TIntMatrix::Subtract(const TIntMatrix *MatB) {
  // MatB may be this matrix itself, since both operands are read to the end before Mat is
  // replaced; every cell then becomes 0.
  if (!Dense(this) || !Dense(MatB) || !SameSize(*this, *MatB)) return false;
  Mat = Compute(FNCol, FNRow, [&](int c, int r) { return CheckedSub(Mat[c][r], MatB->Mat[c][r]); });
  Changed();
  return true;
}

void TIntMatrix::SMult(int Scalar) {
  // Without a table nothing is computed, yet Changed() still runs.
  if (!Mat.empty())
    Mat = Compute(FNCol, FNRow, [&](int c, int r) { return CheckedMul(Mat[c][r], Scalar); });
  Changed();
}

void TIntMatrix::SAdd(int Scalar) {
  if (!Mat.empty())
    Mat = Compute(FNCol, FNRow, [&](int c, int r) { return CheckedAdd(Mat[c][r], Scalar); });
  Changed();
}

bool TIntMatrix::EMult(const TIntMatrix *MatB, TIntMatrix *MatRes) {
  if (!Dense(this) || !Dense(MatB) || !MatRes || !SameSize(*this, *MatB)) return false;
  const TInt2DArray cells =
      Compute(FNCol, FNRow, [&](int c, int r) { return CheckedMul(Mat[c][r], MatB->Mat[c][r]); });
  StoreCells(MatRes, cells);
  Changed();
  return true;
}

bool TIntMatrix::Multiply(const TIntMatrix *MatB, TIntMatrix *MatRes) {
  // Sizes read as columns x rows: Self 2 x 3 times MatB 4 x 2 fits, as Self's 2 columns meet
  // MatB's 2 rows, and gives 4 x 3.
  if (!Dense(this) || !Dense(MatB) || !MatRes || FNCol != MatB->FNRow) return false;
  const TInt2DArray cells = Compute(MatB->FNCol, FNRow, [&](int c, int r) {
    return CheckedDot(
        FNCol, [&](int k) { return Mat[k][r]; }, [&](int k) { return MatB->Mat[c][k]; });
  });
  StoreCells(MatRes, cells);
  Changed();
  return true;
}

bool TIntMatrix::MultiplyTransposed(const TIntMatrix *MatB, TIntMatrix *MatRes) {
  if (!Dense(this) || !Dense(MatB) || !MatRes || FNCol != MatB->FNCol) return false;
  // No transposed copy is built: row c of MatB serves as column c of MatB', so the result has as
  // many columns as MatB has rows.
  const TInt2DArray cells = Compute(MatB->FNRow, FNRow, [&](int c, int r) {
    return CheckedDot(
        FNCol, [&](int k) { return Mat[k][r]; }, [&](int k) { return MatB->Mat[k][c]; });
  });
  StoreCells(MatRes, cells);
  Changed();
  return true;
}

bool TIntMatrix::TransposeAndMultiply(const TIntMatrix *MatB, TIntMatrix *MatRes) const {
  if (!Dense(this) || !Dense(MatB) || !MatRes || FNRow != MatB->FNRow) return false;
  // Row r of Self' is column r of Self, so both factors run down a stored column and k counts
  // rows.
  const TInt2DArray cells = Compute(MatB->FNCol, FNCol, [&](int c, int r) {
    return CheckedDot(
        FNRow, [&](int k) { return Mat[r][k]; }, [&](int k) { return MatB->Mat[c][k]; });
  });
  StoreCells(MatRes, cells);
  return true;
}

bool TIntMatrix::Multiply(const TIntVector *VecB, TIntVector *VecRes) {
  // The vector acts as a column with one element per column of Self; the result has one per row.
  // Collecting the values first allows VecRes to be VecB.
  if (!Dense(this) || !VecB || !VecRes || FNCol != VecB->NrOfElem()) return false;
  TIntArray values(FNRow);
  for (int r = 0; r < FNRow; ++r)
    values[r] = CheckedDot(
        FNCol, [&](int k) { return VecB->Values()[k]; }, [&](int k) { return Mat[k][r]; });
  StoreElems(VecRes, values);
  Changed();
  return true;
}

bool TIntMatrix::TransposeAndMultiply(const TIntVector *VecB, TIntVector *VecRes) const {
  // Here VecB needs one element per row of Self, and the result gets one per column.
  if (!Dense(this) || !VecB || !VecRes || FNRow != VecB->NrOfElem()) return false;
  TIntArray values(FNCol);
  for (int c = 0; c < FNCol; ++c)
    values[c] = CheckedDot(
        FNRow, [&](int k) { return VecB->Values()[k]; }, [&](int k) { return Mat[c][k]; });
  StoreElems(VecRes, values);
  return true;
}
