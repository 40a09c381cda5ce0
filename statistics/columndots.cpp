// The dot products of column pairs in tiles of pairs held in vector registers: each group of four
// lanes holds the four partial sums of one pair (AVX-512 registers two pairs), so the tiles add
// the same terms in the same order as the plain loop. No fused multiply-add is enabled, which
// would change the last bits.
#include "statistics/columndots.h"

#include <immintrin.h>

#include <algorithm>
#include <vector>

// GCC 12's own AVX-512 insert and broadcast start from an "undefined" register and warn about it.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

const bool HaveWide = __builtin_cpu_supports("avx2");
const bool HaveWidest = __builtin_cpu_supports("avx512f");

// The lanes of a partial-sum register with the tail rows added into s0.
[[gnu::target("avx2")]] double Finish(__m256d acc, const double *x, const double *y, size_t from,
                                      size_t n) {
  alignas(32) double s[4];
  _mm256_store_pd(s, acc);
  for (size_t r = from; r < n; ++r) s[0] += x[r] * y[r];
  return (s[0] + s[1]) + (s[2] + s[3]);
}

// NX columns x against four columns y.
template <int NX>
[[gnu::target("avx2")]] void DotTile(const double *const *x, const double *const *y, size_t n,
                                     double (*out)[4]) {
  __m256d acc[NX][4];
#pragma GCC unroll 8
  for (int a = 0; a < NX; ++a)
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) acc[a][b] = _mm256_setzero_pd();
  size_t r = 0;
  for (; r + 4 <= n; r += 4) {
    __m256d u[NX];
#pragma GCC unroll 2
    for (int a = 0; a < NX; ++a) u[a] = _mm256_loadu_pd(x[a] + r);
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) {
      const __m256d v = _mm256_loadu_pd(y[b] + r);
#pragma GCC unroll 2
      for (int a = 0; a < NX; ++a) acc[a][b] = _mm256_add_pd(acc[a][b], _mm256_mul_pd(u[a], v));
    }
  }
  for (int a = 0; a < NX; ++a)
    for (int b = 0; b < 4; ++b) out[a][b] = Finish(acc[a][b], x[a], y[b], r, n);
}

// Rows R0 .. R1 - 1 (multiples of four) of four columns x (two to a register) against four
// columns y, added into the partial sums State: [pair of x columns][y column][8 lanes].
[[gnu::target("avx512f")]] void AddTile4x4(const double *const *x, const double *const *y,
                                           size_t R0, size_t R1, double *State) {
  __m512d acc[2][4];
#pragma GCC unroll 2
  for (int a = 0; a < 2; ++a)
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) acc[a][b] = _mm512_loadu_pd(State + 8 * (4 * a + b));
  for (size_t r = R0; r < R1; r += 4) {
    __m512d u[2];
#pragma GCC unroll 2
    for (int a = 0; a < 2; ++a)
      u[a] = _mm512_insertf64x4(_mm512_zextpd256_pd512(_mm256_loadu_pd(x[2 * a] + r)),
                                _mm256_loadu_pd(x[2 * a + 1] + r), 1);
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) {
      const __m512d v = _mm512_broadcast_f64x4(_mm256_loadu_pd(y[b] + r));
#pragma GCC unroll 2
      for (int a = 0; a < 2; ++a) acc[a][b] = _mm512_add_pd(acc[a][b], _mm512_mul_pd(u[a], v));
    }
  }
#pragma GCC unroll 2
  for (int a = 0; a < 2; ++a)
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) _mm512_storeu_pd(State + 8 * (4 * a + b), acc[a][b]);
}

// As AddTile4x4 with half as wide registers, one pair of x columns at a time, on the same state.
[[gnu::target("avx2")]] void AddTile4x4Wide(const double *const *x, const double *const *y,
                                            size_t R0, size_t R1, double *State) {
  for (int a = 0; a < 2; ++a) {
    __m256d acc[2][4];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h)
#pragma GCC unroll 4
      for (int b = 0; b < 4; ++b) acc[h][b] = _mm256_loadu_pd(State + 8 * (4 * a + b) + 4 * h);
    for (size_t r = R0; r < R1; r += 4) {
      const __m256d u0 = _mm256_loadu_pd(x[2 * a] + r), u1 = _mm256_loadu_pd(x[2 * a + 1] + r);
#pragma GCC unroll 4
      for (int b = 0; b < 4; ++b) {
        const __m256d v = _mm256_loadu_pd(y[b] + r);
        acc[0][b] = _mm256_add_pd(acc[0][b], _mm256_mul_pd(u0, v));
        acc[1][b] = _mm256_add_pd(acc[1][b], _mm256_mul_pd(u1, v));
      }
    }
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h)
#pragma GCC unroll 4
      for (int b = 0; b < 4; ++b) _mm256_storeu_pd(State + 8 * (4 * a + b) + 4 * h, acc[h][b]);
  }
}

// The partial sums with the rows From .. n - 1 added into each pair's first lane, combined.
void FinishTile4x4(const double *State, const double *const *x, const double *const *y, size_t From,
                   size_t n, double (*out)[4]) {
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 4; ++b)
      for (int h = 0; h < 2; ++h) {
        const double *xs = x[2 * a + h];
        double lanes[4];
        std::copy_n(State + 8 * (4 * a + b) + 4 * h, 4, lanes);
        for (size_t t = From; t < n; ++t) lanes[0] += xs[t] * y[b][t];
        out[2 * a + h][b] = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
      }
}

// Rows First .. First + NX - 1 into Rows (Width elements a row).
template <int NX>
void WideRows(const std::vector<const double *> &cols, size_t n, size_t first, size_t width,
              double *rows) {
  const double *x[NX];
  for (int a = 0; a < NX; ++a) x[a] = cols[first + a];
  const size_t end = first + NX;
  size_t k = 0;
  for (; k + 4 <= end; k += 4) {
    double tile[NX][4];
    DotTile<NX>(x, &cols[k], n, tile);
    for (int a = 0; a < NX; ++a)
      for (int b = 0; b < 4; ++b)
        if (k + b <= first + a) rows[a * width + k + b] = tile[a][b];
  }
  for (; k < end; ++k)
    for (int a = 0; a < NX; ++a)
      if (k <= first + a) rows[a * width + k] = ColumnDot(x[a], cols[k], n);
}

// Rows go in blocks of this many, so that a tile's columns stay in the first-level cache while
// every group of four rows meets them; the partial sums carry over from block to block, so the
// terms are added as in one pass.
constexpr size_t BlockRows = 512;

// Rows First .. First + Count - 1 (Count a multiple of four, at most 16) on AVX2 or AVX-512.
void WideBlockRows(const std::vector<const double *> &cols, size_t n, size_t first, int count,
                   size_t width, double *rows) {
  const int groups = count / 4;
  const size_t end = first + count, tiles = end / 4, whole = n / 4 * 4;
  // Group g needs the tiles up to the one holding its last row's diagonal.
  const auto needed = [&](int g) { return (first + 4 * g + 3) / 4 + 1; };
  constexpr size_t Sums = 64;
  std::vector<double> acc(groups * tiles * Sums, 0.0);
  for (size_t r0 = 0; r0 < whole; r0 += BlockRows) {
    const size_t r1 = std::min(whole, r0 + BlockRows);
    for (size_t t = 0; t < tiles; ++t)
      for (int g = 0; g < groups; ++g)
        if (t < needed(g))
          (HaveWidest ? AddTile4x4 : AddTile4x4Wide)(&cols[first + 4 * g], &cols[4 * t], r0, r1,
                                                     &acc[(g * tiles + t) * Sums]);
  }
  for (int g = 0; g < groups; ++g)
    for (size_t t = 0; t < std::min(tiles, needed(g)); ++t) {
      double tile[4][4];
      FinishTile4x4(&acc[(g * tiles + t) * Sums], &cols[first + 4 * g], &cols[4 * t], whole, n,
                    tile);
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
          if (4 * t + b <= first + 4 * g + a) rows[(4 * g + a) * width + 4 * t + b] = tile[a][b];
    }
  // Columns past the last whole tile.
  for (int a = 0; a < count; ++a)
    for (size_t k = 4 * tiles; k <= first + a; ++k)
      rows[a * width + k] = ColumnDot(cols[first + a], cols[k], n);
}

}  // namespace

// Four partial sums let the compiler keep the loop in vector registers.
double ColumnDot(const double *x, const double *y, size_t n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  size_t r = 0;
  for (; r + 4 <= n; r += 4) {
    s0 += x[r] * y[r];
    s1 += x[r + 1] * y[r + 1];
    s2 += x[r + 2] * y[r + 2];
    s3 += x[r + 3] * y[r + 3];
  }
  for (; r < n; ++r) s0 += x[r] * y[r];
  return (s0 + s1) + (s2 + s3);
}

int ColumnDotRowsAtOnce() {
  return HaveWide || HaveWidest ? 16 : 2;
}

void ColumnDotRows(const std::vector<const double *> &Columns, size_t n, size_t First, int Count,
                   double *Rows) {
  const size_t width = First + Count;
  int done = 0;
  if ((HaveWide || HaveWidest) && Count >= 4) {
    done = Count / 4 * 4;
    WideBlockRows(Columns, n, First, done, width, Rows);
  }
  for (; HaveWide && done + 2 <= Count; done += 2)
    WideRows<2>(Columns, n, First + done, width, Rows + done * width);
  if (HaveWide && done < Count) {
    WideRows<1>(Columns, n, First + done, width, Rows + done * width);
    ++done;
  }
  for (int a = done; a < Count; ++a)
    for (size_t k = 0; k <= First + a; ++k)
      Rows[a * width + k] = ColumnDot(Columns[First + a], Columns[k], n);
}
