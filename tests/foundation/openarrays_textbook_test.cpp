// The factorisations and the Jacobi iteration against their textbook loop forms, bit for bit:
// the fast forms must give the very numbers (and pivot and tie orders) of the fixed algorithms.
#include "foundation/openarrays_eigen.h"
#include "foundation/openarrays_lu.h"

#include "foundation/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {
// Math-indexed square matrix a[row][col].
using TRows = std::vector<TDoubleArray>;

// Turns the column-first input into rows, so that the loops below can be read as in a textbook.
// The matrix must be square, as the row count is taken from the number of columns.
TRows RowsOf(const TDouble2DArray &cols) {
  const size_t n = cols.size();
  TRows a(n, TDoubleArray(n));
  for (size_t c = 0; c < n; ++c)
    for (size_t r = 0; r < n; ++r) a[r][c] = cols[c][r];
  return a;
}

// Crout with implicit scaling, pivot ties to the later row, pivot floor 1E-100, then one
// forward and back substitution per unit vector.
bool TextbookInvert(const TDouble2DArray &data, TDouble2DArray &inverse) {
  const int n = static_cast<int>(data.size());
  TRows a = RowsOf(data);
  TDoubleArray vv(n);
  TIntArray indx(n);
  for (int i = 0; i < n; ++i) {
    double big = 0;
    for (int j = 0; j < n; ++j) big = std::max(big, std::abs(a[i][j]));
    // A row of zeros makes the matrix singular, and its scale factor would be a division by zero.
    if (big == 0) return false;
    vv[i] = 1 / big;
  }
  bool ok = true;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      double sum = a[i][j];
      for (int k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
    }
    double big = 0;
    int imax = j;
    for (int i = j; i < n; ++i) {
      double sum = a[i][j];
      for (int k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
      // The candidate is weighed by its row's largest original entry, so a row of big numbers gets
      // no advantage. With >= a later row of equal weight replaces the earlier one; > would change
      // the row order and with it the last bits of the result.
      if (vv[i] * std::abs(sum) >= big) {
        big = vv[i] * std::abs(sum);
        imax = i;
      }
    }
    if (imax != j) {
      std::swap(a[imax], a[j]);
      // One direction is enough: the factor of row j is not read again, because later columns look
      // for pivots only below it.
      vv[imax] = vv[j];
    }
    indx[j] = imax;
    // A vanishing pivot is replaced so that the division below stays defined and the elimination
    // can finish; ok remembers that the matrix counts as singular, and inverse is then left
    // unassigned.
    if (std::abs(a[j][j]) < 1E-100) {
      a[j][j] = 1E-100;
      ok = false;
    }
    if (j != n - 1)
      for (int i = j + 1; i < n; ++i) a[i][j] /= a[j][j];
  }
  if (!ok) return false;
  inverse.assign(n, TDoubleArray(n));
  for (int col = 0; col < n; ++col) {
    TDoubleArray &b = inverse[col];
    // The unit vector is solved in place, so it becomes column col of the inverse, already in the
    // column-first layout of the input.
    b[col] = 1;
    // Holds the first row with a nonzero right-hand side. Rows before it contribute nothing, and
    // their products are skipped.
    int ii = -1;
    for (int i = 0; i < n; ++i) {
      const int ip = indx[i];
      // The row exchanges are replayed in the order in which the factorisation made them; another
      // order would permute the right-hand side differently.
      double sum = b[ip];
      b[ip] = b[i];
      if (ii >= 0)
        for (int k = ii; k < i; ++k) sum -= a[i][k] * b[k];
      else if (sum != 0)
        ii = i;
      b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
      double sum = b[i];
      for (int k = i + 1; k < n; ++k) sum -= a[i][k] * b[k];
      b[i] = sum / a[i][i];
    }
  }
  return true;
}

// Doolittle without pivoting: the upper row of step i, then the column below it.
TRows TextbookDoolittle(const TDouble2DArray &data) {
  const int n = static_cast<int>(data.size());
  TRows u = RowsOf(data);
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j)
      for (int k = 0; k < i; ++k) u[i][j] -= u[i][k] * u[k][j];
    // The multipliers go into the zeroed places below the diagonal, so one matrix carries both
    // factors; the unit diagonal of the lower one is not stored. A zero pivot leaves its column
    // undivided.
    for (int k = i + 1; k < n; ++k) {
      for (int l = 0; l < i; ++l) u[k][i] -= u[k][l] * u[l][i];
      if (u[i][i] != 0) u[k][i] /= u[i][i];
    }
  }
  return u;
}

void Rotate(double &p, double &q, double s, double tau) {
  // Both old values are copied first, since the new q needs the old p. With tau = s / (1 + c) the
  // lines equal c * g - s * h and s * g + c * h, written as small corrections to the old values.
  const double g = p, h = q;
  p = g - s * (h + g * tau);
  q = h + s * (g - h * tau);
}

// Cyclic Jacobi on the upper triangle, rotating in place; v[m][k] is component m of vector k.
int TextbookJacobi(const TDouble2DArray &data, TRows &v, TDoubleArray &d) {
  const int n = static_cast<int>(data.size());
  TRows a = RowsOf(data);
  v.assign(n, TDoubleArray(n, 0));
  TDoubleArray b(n), z(n, 0);
  d.resize(n);
  for (int i = 0; i < n; ++i) {
    v[i][i] = 1;
    b[i] = d[i] = a[i][i];
  }
  for (int pass = 1; pass <= 100; ++pass) {
    double sm = 0;
    for (int i = 0; i < n - 1; ++i)
      for (int j = i + 1; j < n; ++j) sm += std::abs(a[i][j]);
    // Convergence that is noticed only at the start of pass 100 is still reported as a failure.
    if (sm == 0) return pass == 100 ? -2 : 0;
    // The first three passes rotate only entries above a fifth of the off-diagonal sum over n
    // squared; later ones take every nonzero entry not dropped below.
    const double tresh = pass < 4 ? 0.2 * sm / (static_cast<double>(n) * n) : 0.0;
    for (int i = 0; i < n - 1; ++i)
      for (int j = i + 1; j < n; ++j) {
        const double g = 200 * std::abs(a[i][j]);
        // After four passes an entry is simply cleared once 200 times its size no longer changes
        // either diagonal value in double precision.
        if (pass > 4 && std::abs(d[i]) + g == std::abs(d[i]) &&
            std::abs(d[j]) + g == std::abs(d[j])) {
          a[i][j] = 0;
        } else if (std::abs(a[i][j]) > tresh) {
          double h = d[j] - d[i], t;
          // When the diagonal difference dwarfs the entry, theta squared could overflow, so the
          // tangent is taken as the plain quotient.
          if (std::abs(h) + g == std::abs(h)) {
            t = a[i][j] / h;
          } else {
            const double theta = h / (2 * a[i][j]);
            t = 1 / (std::abs(theta) + std::sqrt(theta * theta + 1));
            if (theta < 0) t = -t;
          }
          const double c = 1 / std::sqrt(t * t + 1), s = t * c, tau = s / (1 + c);
          h = t * a[i][j];
          z[i] -= h;
          z[j] += h;
          d[i] -= h;
          d[j] += h;
          a[i][j] = 0;
          // Only the upper triangle is kept, so the partners of i and j are reached in three
          // stretches, with the indices ordered so that the row stays below the column: before i,
          // between i and j, and after j.
          for (int k = 0; k < i; ++k) Rotate(a[k][i], a[k][j], s, tau);
          for (int k = i + 1; k < j; ++k) Rotate(a[i][k], a[k][j], s, tau);
          for (int k = j + 1; k < n; ++k) Rotate(a[i][k], a[j][k], s, tau);
          for (int m = 0; m < n; ++m) Rotate(v[m][i], v[m][j], s, tau);
        }
      }
    // The diagonal is rebuilt from the pass's summed corrections, which keeps rounding errors of
    // the single updates from piling up in d.
    for (int i = 0; i < n; ++i) {
      b[i] += z[i];
      d[i] = b[i];
      z[i] = 0;
    }
  }
  return -2;
}

// Random entries; with few distinct values, pivot choices meet ties.
TDouble2DArray RandomMatrix(int n, bool symmetric, int levels) {
  TDouble2DArray a(n, TDoubleArray(n));
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) a[c][r] = levels ? Random(levels) - levels / 2 : Random() - 0.5;
  // One half is copied onto the other, so the symmetry is exact to the last bit.
  if (symmetric)
    for (int c = 0; c < n; ++c)
      for (int r = 0; r < c; ++r) a[r][c] = a[c][r];
  return a;
}
}  // namespace

TEST(OpenArraysTextbook, InvertMatrixBitForBit) {
  SetRandSeed(99);
  int inverted = 0;
  for (int trial = 0; trial < 30; ++trial) {
    const int n = 1 + trial % 17;
    const TDouble2DArray a = RandomMatrix(n, false, trial % 3 == 0 ? 3 : 0);
    TDouble2DArray expected, got = a;
    const bool ok = TextbookInvert(a, expected);
    // Both sides must agree on which matrices are singular; for those there is no inverse to
    // compare.
    ASSERT_EQ(InvertMatrix(got), ok ? 0 : -3) << trial;
    if (!ok) continue;
    ++inverted;
    ASSERT_EQ(got, expected) << trial;
  }
  // Without this the test could pass while hardly comparing any inverse.
  EXPECT_GT(inverted, 20);
}

TEST(OpenArraysTextbook, LUdecompositionBitForBit) {
  SetRandSeed(7);
  for (int trial = 0; trial < 20; ++trial) {
    const int n = 1 + trial % 12;
    const TDouble2DArray a = RandomMatrix(n, false, 0);
    const TRows u = TextbookDoolittle(a);
    TDouble2DArray l, up;
    ASSERT_EQ(LUdecomposition(a, l, up), 0);
    // Below the diagonal the entry comes from the lower factor, elsewhere from the upper one. Both
    // are column-first, hence [c][r] against [r][c].
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) ASSERT_EQ(r > c ? l[c][r] : up[c][r], u[r][c]) << trial;
  }
}

TEST(OpenArraysTextbook, JacobiBitForBit) {
  SetRandSeed(5);
  for (int trial = 0; trial < 12; ++trial) {
    // Sizes run from 2 to 35; every fourth trial draws from few values, so that equal entries
    // occur.
    const int n = 2 + 3 * trial;
    const TDouble2DArray a = RandomMatrix(n, true, trial % 4 == 0 ? 5 : 0);
    TRows v;
    TDoubleArray d;
    const int expected = TextbookJacobi(a, v, d);
    TDouble2DArray vecs;
    TDoubleArray vals;
    ASSERT_EQ(EigenDecomposition(a, false, vecs, vals), expected) << trial;
    // Values and vectors are compared unsorted, so the order in which the iteration leaves them
    // must match too.
    ASSERT_EQ(vals, d) << trial;
    ASSERT_EQ(vecs, v) << trial;
  }
}
