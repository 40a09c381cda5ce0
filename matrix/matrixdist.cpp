// TMatrix distances and similarities between rows, singly and as a full distance matrix.
#include "matrix/matrix.h"

#include "foundation/openarrays_search.h"

namespace {
bool IsRow(const TMatrix &m, int row) {
  return row >= 1 && row <= m.NrOfRows();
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
  const int n = FNRow;
  TDoubleArray row;
  for (int i = 1; i < n; ++i) {
    DMat->SetVal(i, i, 0);
    if (Mode == dmUserDef) {
      row.resize(n - i);
      for (int j = i + 1; j <= n; ++j) row[j - i - 1] = DistanceOfObjects(Mode, i, j);
    } else {
      DistancesToObjects(Mat, Mode, i - 1, i, n - 1, 0, FNCol - 1, row);
    }
    for (int j = i + 1; j <= n; ++j) {
      DMat->SetVal(i, j, row[j - i - 1]);
      DMat->SetVal(j, i, row[j - i - 1]);
    }
  }
  DMat->SetVal(n, n, 0);
  return 0;
}
