// TMatrix structural operations: removing, exchanging and mirroring columns and rows.
#include "matrix/matrix.h"

#include <algorithm>

bool TMatrix::RemoveColumn(int col) {
  if (col < 1 || col > FNCol || FNCol == 1) return false;
  Mat.erase(Mat.begin() + (col - 1));
  --FNCol;
  Changed();
  Resized();
  return true;
}

bool TMatrix::RemoveRow(int row) {
  if (row < 1 || row > FNRow || FNRow == 1) return false;
  for (TDoubleArray &column : Mat) column.erase(column.begin() + (row - 1));
  --FNRow;
  Changed();
  Resized();
  return true;
}

// Indices outside the matrix are the caller's fault; they are ignored rather than followed.
void TMatrix::ExchangeColumns(int c1, int c2) {
  if (c1 < 1 || c1 > FNCol || c2 < 1 || c2 > FNCol) return;
  std::swap(Mat[c1 - 1], Mat[c2 - 1]);
  Changed();
}

void TMatrix::ExchangeRows(int r1, int r2) {
  if (r1 < 1 || r1 > FNRow || r2 < 1 || r2 > FNRow) return;
  for (TDoubleArray &column : Mat) std::swap(column[r1 - 1], column[r2 - 1]);
  Changed();
}

void TMatrix::MirrorColumns() {
  std::reverse(Mat.begin(), Mat.end());
  Changed();
}

void TMatrix::MirrorRows() {
  for (TDoubleArray &column : Mat) std::reverse(column.begin(), column.end());
  Changed();
}
