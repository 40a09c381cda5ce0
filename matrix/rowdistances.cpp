// Distances of one row to a run of rows, computed side by side.
#include "matrix/rowdistances.h"

#include <algorithm>
#include <cmath>

namespace {
// Sum over the columns, in column order, of Term(x[i], x[j]) for the partners j = j0..j0+m-1.
// Every pair keeps the order of terms of DistanceOfObjects, so the values are the same bits.
template <class TTerm>
void SumTerms(const TDouble2DArray &Mat, int i, int j0, int m, double *acc, TTerm Term) {
  std::fill(acc, acc + m, 0.0);
  for (const TDoubleArray &col : Mat) {
    const double x = col[i];
    const double *y = col.data() + j0;
    for (int k = 0; k < m; ++k) acc[k] += Term(x, y[k]);
  }
}

double Ratio(double a, double b) {
  return b == 0 ? 0 : a / b;
}
}  // namespace

double RowSumOfSquares(const TDouble2DArray &Mat, int r) {
  double s = 0;
  for (const TDoubleArray &col : Mat) s += col[r] * col[r];
  return s;
}

void RowDistances(const TDouble2DArray &Mat, TDistMode Mode, const double *sqr, int i, int j0,
                  int m, double *out) {
  switch (Mode) {
    case dmManhattan:
      SumTerms(Mat, i, j0, m, out, [](double x, double y) { return std::abs(x - y); });
      return;
    case dmEuclid:
      SumTerms(Mat, i, j0, m, out, [](double x, double y) { return (x - y) * (x - y); });
      for (int k = 0; k < m; ++k) out[k] = std::sqrt(out[k]);
      return;
    case dmEuclidSqr:
      SumTerms(Mat, i, j0, m, out, [](double x, double y) { return (x - y) * (x - y); });
      return;
    case dmJaccard:
      SumTerms(Mat, i, j0, m, out, [](double x, double y) { return x * y; });
      for (int k = 0; k < m; ++k) out[k] = Ratio(out[k], sqr[i] + sqr[j0 + k] - out[k]);
      return;
    case dmDice:
      SumTerms(Mat, i, j0, m, out, [](double x, double y) { return x * y; });
      for (int k = 0; k < m; ++k) out[k] = Ratio(2 * out[k], sqr[i] + sqr[j0 + k]);
      return;
    default:
      std::fill(out, out + m, 0.0);
  }
}
