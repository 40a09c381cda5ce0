#include "statistics/columndots.h"
#include "statistics/covariance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TDouble2DArray Columns(size_t p, size_t n) {
  TDouble2DArray data(p, TDoubleArray(n));
  for (size_t c = 0; c < p; ++c)
    for (size_t r = 0; r < n; ++r) data[c][r] = std::sin(1.3 * r + 0.7 * c * c) * (1 + c);
  return data;
}

std::vector<const double *> Pointers(const TDouble2DArray &data) {
  std::vector<const double *> cols;
  for (const TDoubleArray &c : data) cols.push_back(c.data());
  return cols;
}

// Tiles, groups of rows, blocks of rows (512 at a time), tails of rows and tails of columns must
// add exactly the terms of the plain loop.
TEST(ColumnDots, RowsGiveTheBitsOfThePlainLoop) {
  for (size_t n : {1, 3, 4, 5, 8, 9, 17, 64, 1030}) {
    for (size_t p : {1, 2, 3, 4, 5, 7, 9, 19, 22}) {
      const TDouble2DArray data = Columns(p, n);
      const auto cols = Pointers(data);
      for (size_t first = 0; first < p; ++first) {
        for (int count = 1; count <= 16 && first + count <= p; ++count) {
          const size_t width = first + count;
          std::vector<double> rows(count * width, -1.0);
          ColumnDotRows(cols, n, first, count, rows.data());
          for (int a = 0; a < count; ++a)
            for (size_t k = 0; k <= first + a; ++k)
              EXPECT_EQ(rows[a * width + k], ColumnDot(cols[first + a], cols[k], n))
                  << "n " << n << " p " << p << " row " << first + a << " column " << k;
        }
      }
    }
  }
}

// Against sums in long double: |error| <= n u sum |x y| for every element, on data whose terms
// cancel (mixed signs, magnitudes spread over eight decades).
TEST(ColumnDots, RowsStayWithinTheRoundingBound) {
  const size_t n = 1537, p = 21;
  TDouble2DArray data(p, TDoubleArray(n));
  for (size_t c = 0; c < p; ++c)
    for (size_t r = 0; r < n; ++r)
      data[c][r] = std::sin(0.37 * r + 0.011 * c * c) * std::pow(10.0, double((r * 7 + c) % 9) - 4);
  const auto cols = Pointers(data);
  std::vector<double> rows(p * p);
  ColumnDotRows(cols, n, 0, static_cast<int>(p), rows.data());
  const double u = std::ldexp(1.0, -53);
  for (size_t i = 0; i < p; ++i)
    for (size_t k = 0; k <= i; ++k) {
      long double exact = 0, magnitude = 0;
      for (size_t r = 0; r < n; ++r) {
        exact += static_cast<long double>(data[i][r]) * data[k][r];
        magnitude += std::fabs(static_cast<long double>(data[i][r]) * data[k][r]);
      }
      EXPECT_LE(std::fabs(static_cast<double>(rows[i * p + k] - exact)),
                static_cast<double>(n * u * magnitude))
          << i << ", " << k;
    }
}

// Large enough to be shared among threads: still the per-pair sums about the column means.
TEST(ColumnDots, SharedCovarianceMatchesThePerPairSums) {
  const size_t p = 203, n = 301;
  const TDouble2DArray data = Columns(p, n);
  TDouble2DArray result(p, TDoubleArray(p));
  ASSERT_TRUE(CalcCovCorrMatrix(data, result, 0, 0, 0, 0, covCovariance));
  TDouble2DArray centred = data;
  for (TDoubleArray &c : centred) {
    double mean = 0;
    for (double x : c) mean += x;
    mean /= n;
    for (double &x : c) x -= mean;
  }
  const auto cols = Pointers(centred);
  for (size_t i = 0; i < p; i += 17)
    for (size_t k = 0; k < p; k += 13)
      EXPECT_EQ(result[i][k], ColumnDot(cols[i], cols[k], n) / (n - 1)) << i << ", " << k;
}

}  // namespace
