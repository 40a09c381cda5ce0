// TMatrix arithmetic: cell-wise and scalar operations, products with matrices and vectors,
// transposition.
#include "matrix/matrix.h"

#include "foundation/errors.h"
#include "matrix/vector.h"

#include <new>

namespace {
// Computes sums, products and transposes on a table of columns, Mat[column][row], with 0-based
// indices. Scalar operations, sums and differences work in place, while products first fill a
// local table and only then resize and store the result object. A null argument or a size that
// does not fit returns false before a cell changes. Changed() runs after the cells are in their
// final state.
bool SameSize(const TMatrix &a, const TMatrix &b) {
  return a.NrOfColumns() == b.NrOfColumns() && a.NrOfRows() == b.NrOfRows();
}

// y[0..n) += f * x[0..n): each y[i] receives its terms in the order of the calls.
void AddScaled(double *y, const double *x, double f, int n) {
  for (int i = 0; i < n; ++i) y[i] += f * x[i];
}

double Dot(const double *x, const double *y, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += x[i] * y[i];
  return s;
}

// Column c of the result (c < nOut) is the sum over k of Self's column k times coef(c, k).
template <class Coef>
TDouble2DArray CombineColumns(const TMatrix &self, int nOut, Coef coef) {
  const int nr = self.NrOfRows();
  // AddScaled only accumulates, so the cells must start at 0; a matrix without columns gives a
  // result of zeros.
  TDouble2DArray cells(nOut, TDoubleArray(nr, 0.0));
  for (int c = 0; c < nOut; ++c)
    for (int k = 0; k < self.NrOfColumns(); ++k)
      AddScaled(cells[c].data(), self.Mat[k].data(), coef(c, k), nr);
  return cells;
}

// Resizes res to nc x nr and stores the [column][row] values through SetVal.
void StoreCells(TMatrix *res, const TDouble2DArray &cells) {
  // An empty table has no cells[0] to measure, so its row count is taken as 0.
  const int nc = static_cast<int>(cells.size()), nr = nc ? static_cast<int>(cells[0].size()) : 0;
  res->Resize(nc, nr);
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) res->SetVal(c + 1, r + 1, cells[c][r]);
}

void StoreElems(TVector *res, const TDoubleArray &values) {
  res->Resize(static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) res->SetVal(static_cast<int>(i) + 1, values[i]);
}
}  // namespace

bool TMatrix::Add(const TMatrix *MatB) {
  if (!MatB || !SameSize(*this, *MatB)) return false;
  // Adding a matrix to itself is allowed and doubles it, since each cell is read before it is
  // written.
  for (int c = 0; c < FNCol; ++c) AddScaled(Mat[c].data(), MatB->Mat[c].data(), 1.0, FNRow);
  Changed();
  return true;
}

bool TMatrix::Subtract(const TMatrix *MatB) {
  if (!MatB || !SameSize(*this, *MatB)) return false;
  for (int c = 0; c < FNCol; ++c) AddScaled(Mat[c].data(), MatB->Mat[c].data(), -1.0, FNRow);
  Changed();
  return true;
}

void TMatrix::SMult(double Scalar) {
  for (TDoubleArray &column : Mat)
    for (double &x : column) x *= Scalar;
  Changed();
}

void TMatrix::SAdd(double Scalar) {
  for (TDoubleArray &column : Mat)
    for (double &x : column) x += Scalar;
  Changed();
}

bool TMatrix::EMult(const TMatrix *MatB, TMatrix *MatRes) {
  if (!MatB || !MatRes || !SameSize(*this, *MatB)) return false;
  // The products form in a copy, so MatRes may be this matrix or MatB.
  TDouble2DArray cells = Mat;
  for (int c = 0; c < FNCol; ++c)
    for (int r = 0; r < FNRow; ++r) cells[c][r] *= MatB->Mat[c][r];
  StoreCells(MatRes, cells);
  Changed();
  return true;
}

bool TMatrix::Multiply(const TMatrix *MatB, TMatrix *MatRes) {
  // The inner sizes must agree: 3 columns x 2 rows times 4 columns x 3 rows gives 4 columns x 2
  // rows.
  if (!MatB || !MatRes || MatRes == this || MatRes == MatB || FNCol != MatB->FNRow) return false;
  StoreCells(MatRes,
             CombineColumns(*this, MatB->FNCol, [&](int c, int k) { return MatB->Mat[c][k]; }));
  Changed();
  return true;
}

bool TMatrix::MultiplyTransposed(const TMatrix *MatB, TMatrix *MatRes) {
  if (!MatB || !MatRes || MatRes == this || MatRes == MatB || FNCol != MatB->FNCol) return false;
  // Swapping the indices of MatB reads it as transposed without building the transpose, which is
  // why the column counts must match.
  StoreCells(MatRes,
             CombineColumns(*this, MatB->FNRow, [&](int c, int k) { return MatB->Mat[k][c]; }));
  Changed();
  return true;
}

bool TMatrix::TransposeAndMultiply(const TMatrix *MatB, TMatrix *MatRes) const {
  if (!MatB || !MatRes || MatRes == this || MatRes == MatB || FNRow != MatB->FNRow) return false;
  TDouble2DArray cells(MatB->FNCol, TDoubleArray(FNCol));
  // Cell (c, r) is the dot product of column r here and column c of MatB, so both are read as
  // contiguous runs.
  for (int c = 0; c < MatB->FNCol; ++c)
    for (int r = 0; r < FNCol; ++r) cells[c][r] = Dot(Mat[r].data(), MatB->Mat[c].data(), FNRow);
  StoreCells(MatRes, cells);
  return true;
}

bool TMatrix::Multiply(const TVector *VecB, TVector *VecRes) {
  if (!VecB || !VecRes || VecRes == VecB || FNCol != VecB->NrOfElem()) return false;
  const double *b = VecB->Values();
  // The vector acts as a matrix of one column, so the result is column 0 of the combination.
  StoreElems(VecRes, CombineColumns(*this, 1, [b](int, int k) { return b[k]; })[0]);
  Changed();
  return true;
}

bool TMatrix::TransposeAndMultiply(const TVector *VecB, TVector *VecRes) const {
  if (!VecB || !VecRes || VecRes == VecB || FNRow != VecB->NrOfElem()) return false;
  TDoubleArray values(FNCol);
  for (int c = 0; c < FNCol; ++c) values[c] = Dot(VecB->Values(), Mat[c].data(), FNRow);
  StoreElems(VecRes, values);
  return true;
}

bool TMatrix::Transpose() {
  TDouble2DArray t;
  try {
    // The new table is allocated before Mat is touched, so a failed allocation leaves the cells
    // and counts as they were.
    t.assign(FNRow, TDoubleArray(FNCol));
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTMatrixError>(this, MsgNotEnoughMemory);
  }
  for (int c = 0; c < FNCol; ++c)
    for (int r = 0; r < FNRow; ++r) t[r][c] = Mat[c][r];
  Mat = std::move(t);
  // The counts must follow the table before the events run, or handlers would see sizes that do
  // not match Mat.
  std::swap(FNCol, FNRow);
  Changed();
  Resized();
  return true;
}
