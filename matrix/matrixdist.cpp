// TMatrix distances and similarities between rows, singly and as a full distance matrix.
#include "matrix/matrix.h"

#include "foundation/openarrays_search.h"
#include "matrix/rowdistances.h"

#include <algorithm>
#include <cmath>

namespace {
bool IsRow(const TMatrix &m, int row) {
  return row >= 1 && row <= m.NrOfRows();
}

// Pairs are computed a block of partner rows at a time, so the partial sums stay in the cache.
constexpr int kPartnerBlock = 256;

// Calls Store(i, j0, m, values) for every block of row i (0-based) against its later rows.
template <class TStore>
void ForEachDistanceBlock(const TMatrix &M, TDistMode Mode, TStore Store) {
  const int n = M.NrOfRows();
  const std::vector<double> sqr = RowSquaresFor(M.Mat, Mode, n);
  double block[kPartnerBlock];
  for (int i = 0; i + 1 < n; ++i)
    for (int j0 = i + 1; j0 < n; j0 += kPartnerBlock) {
      const int m = std::min(kPartnerBlock, n - j0);
      BlockDistances(M, Mode, sqr.data(), i, j0, m, block);
      Store(i, j0, m, block);
    }
}
}  // namespace

double TMatrix::DistanceOfObjects(TDistMode Mode, int obj1, int obj2) const {
  double dist = 0;
  if (Mode == dmUserDef) {
    if (OnCalcDistance) OnCalcDistance(const_cast<TMatrix *>(this), obj1, obj2, dist);
    return dist;
  }
  if (FNCol < 1) return 0;
  if (IsRow(*this, obj1) && IsRow(*this, obj2)) {
    ::DistanceOfObjects(Mat, Mode, obj1 - 1, obj2 - 1, 0, FNCol - 1, dist);
    return dist;
  }
  // A row outside the matrix reads as zeros.
  TDouble2DArray pair(FNCol, TDoubleArray(2, 0.0));
  for (int c = 0; c < FNCol; ++c) {
    if (IsRow(*this, obj1)) pair[c][0] = Mat[c][obj1 - 1];
    if (IsRow(*this, obj2)) pair[c][1] = Mat[c][obj2 - 1];
  }
  ::DistanceOfObjects(pair, Mode, 0, 1, 0, FNCol - 1, dist);
  return dist;
}

int TMatrix::CalcDistMat(TDistMode Mode, TMatrix *DMat) const {
  if (!DMat) return -3;
  if (DMat->NrOfColumns() != FNRow) return -2;
  if (DMat->NrOfRows() != FNRow) return -1;
  TDouble2DArray &D = DMat->Mat;
  ForEachDistanceBlock(*this, Mode, [&](int i, int j0, int m, const double *values) {
    std::copy(values, values + m, D[i].begin() + j0);
  });
  // The other half by tiles, so that reads and writes both stay in the cache.
  constexpr int tile = 64;
  for (int i0 = 0; i0 < FNRow; i0 += tile)
    for (int j0 = i0; j0 < FNRow; j0 += tile)
      for (int i = i0; i < std::min(i0 + tile, FNRow); ++i) {
        D[i][i] = 0;
        for (int j = std::max(j0, i + 1); j < std::min(j0 + tile, FNRow); ++j) D[j][i] = D[i][j];
      }
  DMat->Changed();
  return 0;
}

void TMatrix::CalcCondensedDist(TDistMode Mode, TLargeDoubleArray &D) const {
  const size_t n = size_t(FNRow);
  D.resize(n * (n - (n > 0)) / 2);
  ForEachDistanceBlock(*this, Mode, [&](int i, int j0, int m, const double *values) {
    std::copy(values, values + m, D.begin() + CondensedIndex(n, i, j0));
  });
}
