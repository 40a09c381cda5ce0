// Distances of one row to a run of rows, computed side by side.
#include "matrix/rowdistances.h"

#include <algorithm>
#include <cmath>

namespace {
// Sum over the columns, in column order, of Term(x[i], x[j]) for the partners j = j0..j0+m-1.
// Every pair keeps the order of terms of DistanceOfObjects, so the values are the same bits.
template <class TTerm>
[[gnu::always_inline]] inline void SumTerms(const TDouble2DArray &Mat, int i, int j0, int m,
                                            double *acc, TTerm Term) {
  std::fill(acc, acc + m, 0.0);
  const size_t p = Mat.size();
  size_t c = 0;
  // Four columns a pass keep the partial sums in registers; each pair still adds in column order.
  for (; c + 4 <= p; c += 4) {
    const double x0 = Mat[c][i], x1 = Mat[c + 1][i], x2 = Mat[c + 2][i], x3 = Mat[c + 3][i];
    const double *y0 = Mat[c].data() + j0, *y1 = Mat[c + 1].data() + j0,
                 *y2 = Mat[c + 2].data() + j0, *y3 = Mat[c + 3].data() + j0;
    for (int k = 0; k < m; ++k) {
      double a = acc[k];
      a += Term(x0, y0[k]);
      a += Term(x1, y1[k]);
      a += Term(x2, y2[k]);
      a += Term(x3, y3[k]);
      acc[k] = a;
    }
  }
  for (; c < p; ++c) {
    const double x = Mat[c][i];
    const double *y = Mat[c].data() + j0;
    for (int k = 0; k < m; ++k) acc[k] += Term(x, y[k]);
  }
}

double Ratio(double a, double b) {
  return b == 0 ? 0 : a / b;
}

// Built for the wider vector units too, picked when the program starts. Cloned functions stay
// inside their file: clang names the picker of an outside one apart from the function, and the
// callers in other files would not find it.
[[gnu::target_clones("avx2", "default")]] void ClonedRowDistances(const TDouble2DArray &Mat,
                                                                  TDistMode Mode, const double *sqr,
                                                                  int i, int j0, int m,
                                                                  double *out) {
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
}  // namespace

double RowSumOfSquares(const TDouble2DArray &Mat, int r) {
  double s = 0;
  for (const TDoubleArray &col : Mat) s += col[r] * col[r];
  return s;
}

std::vector<double> RowSquaresFor(const TDouble2DArray &Mat, TDistMode Mode, int Rows) {
  std::vector<double> sqr;
  if ((Mode == dmJaccard || Mode == dmDice) && !Mat.empty()) {
    sqr.resize(Rows);
    for (int r = 0; r < Rows; ++r) sqr[r] = RowSumOfSquares(Mat, r);
  }
  return sqr;
}

void RowDistances(const TDouble2DArray &Mat, TDistMode Mode, const double *sqr, int i, int j0,
                  int m, double *out) {
  ClonedRowDistances(Mat, Mode, sqr, i, j0, m, out);
}
