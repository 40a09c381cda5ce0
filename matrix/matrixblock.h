// Helpers of the TMatrix statistics and searches: a clamped block of cells and the walk over it,
// and the delivery of results into a vector.
#pragma once

#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <cstdint>

// 1-based bounds, clamped into the matrix and put in order.
struct TCellBlock {
  int LowCol = 1, HighCol = 0, LowRow = 1, HighRow = 0;

  int Cols() const { return HighCol - LowCol + 1; }
  int Rows() const { return HighRow - LowRow + 1; }
  int64_t Count() const { return int64_t(Cols()) * Rows(); }
};

// False (an empty block) when the matrix has no cells.
inline bool ClampBlock(const TMatrix &m, int LowCol, int LowRow, int HighCol, int HighRow,
                       TCellBlock &b) {
  b = TCellBlock();
  if (m.Mat.empty() || m.NrOfColumns() < 1 || m.NrOfRows() < 1) return false;
  m.MakeValidColRange(LowCol, HighCol);
  m.MakeValidRowRange(LowRow, HighRow);
  b = TCellBlock{LowCol, HighCol, LowRow, HighRow};
  return true;
}

// visit(x) for every cell of the block, columns outer and rows inner.
template <class F>
void ForEachCell(const TMatrix &m, const TCellBlock &b, F &&visit) {
  for (int c = b.LowCol - 1; c < b.HighCol; ++c) {
    const double *column = m.Mat[c].data();
    for (int r = b.LowRow - 1; r < b.HighRow; ++r) visit(column[r]);
  }
}

// The cells of the block in that order; EQKTMatrixError "not enough memory on heap" when the list
// cannot be had.
TDoubleArray BlockValues(const TMatrix &m, const TCellBlock &b);

// Dest gets the values' count and the values; one OnChange of Dest. Nothing for nullptr.
inline void StoreValues(TVector *Dest, const TDoubleArray &values) {
  if (!Dest || values.empty()) return;
  Dest->Resize(static_cast<int>(values.size()));
  Dest->StoreRun(1, values.data(), static_cast<int64_t>(values.size()));
  Dest->Changed();
}
