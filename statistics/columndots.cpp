// The dot products of column pairs in tiles of pairs held in vector registers: each group of four
// lanes holds the four partial sums of one pair (AVX-512 registers two pairs), so the tiles add
// the same terms in the same order as the plain loop. No fused multiply-add is enabled, which
// would change the last bits.
#include "statistics/columndots.h"

#include <immintrin.h>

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

// Four columns x (two to a register) against four columns y.
[[gnu::target("avx512f")]] void DotTile4x4(const double *const *x, const double *const *y, size_t n,
                                           double (*out)[4]) {
  __m512d acc[2][4];
#pragma GCC unroll 2
  for (int a = 0; a < 2; ++a)
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) acc[a][b] = _mm512_setzero_pd();
  size_t r = 0;
  for (; r + 4 <= n; r += 4) {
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
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 4; ++b) {
      alignas(64) double s[8];
      _mm512_store_pd(s, acc[a][b]);
      for (int h = 0; h < 2; ++h) {
        const double *xs = x[2 * a + h];
        double *lanes = s + 4 * h;
        for (size_t t = r; t < n; ++t) lanes[0] += xs[t] * y[b][t];
        out[2 * a + h][b] = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
      }
    }
}

// Tiles of NX rows against four columns (the four-row tile on AVX-512).
template <int NX>
void Tile(const double *const *x, const double *const *y, size_t n, double (*out)[4]) {
  if constexpr (NX == 4)
    DotTile4x4(x, y, n, out);
  else
    DotTile<NX>(x, y, n, out);
}

template <int NX>
void WideRows(const std::vector<const double *> &cols, size_t n, size_t first, double *rows) {
  const size_t width = first + NX;
  const double *x[NX];
  for (int a = 0; a < NX; ++a) x[a] = cols[first + a];
  size_t k = 0;
  for (; k + 4 <= width; k += 4) {
    double tile[NX][4];
    Tile<NX>(x, &cols[k], n, tile);
    for (int a = 0; a < NX; ++a)
      for (int b = 0; b < 4; ++b)
        if (k + b <= first + a) rows[a * width + k + b] = tile[a][b];
  }
  for (; k < width; ++k)
    for (int a = 0; a < NX; ++a)
      if (k <= first + a) rows[a * width + k] = ColumnDot(x[a], cols[k], n);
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
  return HaveWidest ? 4 : 2;
}

void ColumnDotRows(const std::vector<const double *> &Columns, size_t n, size_t First, int Count,
                   double *Rows) {
  if (HaveWidest && Count == 4) {
    WideRows<4>(Columns, n, First, Rows);
    return;
  }
  if (HaveWide && Count <= 2) {
    if (Count == 2)
      WideRows<2>(Columns, n, First, Rows);
    else
      WideRows<1>(Columns, n, First, Rows);
    return;
  }
  const size_t width = First + Count;
  for (int a = 0; a < Count; ++a)
    for (size_t k = 0; k <= First + a; ++k)
      Rows[a * width + k] = ColumnDot(Columns[First + a], Columns[k], n);
}
