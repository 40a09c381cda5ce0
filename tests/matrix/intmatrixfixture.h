// Helpers of the integer matrix tests: quick set-up of a dense or sparse TIntMatrix.
#pragma once

#include "matrix/intmatrix.h"

#include <initializer_list>
#include <memory>

// m takes the rows given, as they would be written on paper, without events.
inline void SetIntRows(TIntMatrix &m, std::initializer_list<std::initializer_list<int>> rows) {
  const int nr = static_cast<int>(rows.size()), nc = static_cast<int>(rows.begin()->size());
  m.Mat.assign(nc, TIntArray(nr, 0));
  int r = 0;
  for (const auto &row : rows) {
    int c = 0;
    for (int x : row) m.Mat[c++][r] = x;
    ++r;
  }
  m.SetMatExtentsAfterExternalMatChange();
}

inline std::unique_ptr<TIntMatrix> Sparse(int AllocBy = 0) {
  return std::unique_ptr<TIntMatrix>(TIntMatrix::CreateSparse(nullptr, AllocBy));
}
