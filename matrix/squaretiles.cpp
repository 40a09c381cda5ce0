// Tiles of 8 columns c against 8 or 16 columns j: per row, the eight values of c are broadcast and
// multiplied with the row's run of j values; each lane adds one product to one element. Rows go
// in blocks that stay in the core's cache while every tile of the call uses them. Built without
// fused multiply-adds (which would change the last bits).
#include "matrix/squaretiles.h"

#include "foundation/calcprogress.h"
#include "matrix/workpool.h"

#include <immintrin.h>

// GCC 12's own AVX-512 unpack and shuffle start from an "undefined" register and warn about it.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <algorithm>

namespace {

const bool HaveWidest = __builtin_cpu_supports("avx512f");
const bool HaveWide = __builtin_cpu_supports("avx2");

// The copy may cost at most this much memory.
constexpr size_t MaxPackedCells = size_t(1) << 26;
constexpr int BlockRows = 128;

// Rows k0 .. k1 - 1 of the panel rows x (columns c0 .. c0 + 7 at offset cx) and y (NV runs of 8)
// added into the sums s (8 rows of the given stride).
template <int NV>
[[gnu::target("avx512f")]] void AddTile(const double *x, int cx, const double *y, int k0, int k1,
                                        double *s, int stride) {
  __m512d acc[GroupColumns][NV];
#pragma GCC unroll 8
  for (int a = 0; a < GroupColumns; ++a)
#pragma GCC unroll 2
    for (int v = 0; v < NV; ++v) acc[a][v] = _mm512_loadu_pd(s + a * stride + 8 * v);
  for (int k = k0; k < k1; ++k) {
    const double *xr = x + 16 * k + cx, *yr = y + 16 * k;
    __m512d yv[NV];
#pragma GCC unroll 2
    for (int v = 0; v < NV; ++v) yv[v] = _mm512_loadu_pd(yr + 8 * v);
#pragma GCC unroll 8
    for (int a = 0; a < GroupColumns; ++a) {
      const __m512d xv = _mm512_set1_pd(xr[a]);
#pragma GCC unroll 2
      for (int v = 0; v < NV; ++v) acc[a][v] = _mm512_add_pd(acc[a][v], _mm512_mul_pd(xv, yv[v]));
    }
  }
#pragma GCC unroll 8
  for (int a = 0; a < GroupColumns; ++a)
#pragma GCC unroll 2
    for (int v = 0; v < NV; ++v) _mm512_storeu_pd(s + a * stride + 8 * v, acc[a][v]);
}

// As AddTile with half as wide registers: the tile in parts of four columns c against eight j,
// each part small enough for the sixteen registers.
template <int NV>
[[gnu::target("avx2")]] void AddTileWide(const double *x, int cx, const double *y, int k0, int k1,
                                         double *s, int stride) {
  for (int c0 = 0; c0 < GroupColumns; c0 += 4)
    for (int v = 0; v < NV; ++v) {
      __m256d acc[4][2];
#pragma GCC unroll 4
      for (int a = 0; a < 4; ++a)
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h)
          acc[a][h] = _mm256_loadu_pd(s + (c0 + a) * stride + 8 * v + 4 * h);
      for (int k = k0; k < k1; ++k) {
        const double *xr = x + 16 * k + cx + c0, *yr = y + 16 * k + 8 * v;
        const __m256d y0 = _mm256_loadu_pd(yr), y1 = _mm256_loadu_pd(yr + 4);
#pragma GCC unroll 4
        for (int a = 0; a < 4; ++a) {
          const __m256d xv = _mm256_broadcast_sd(xr + a);
          acc[a][0] = _mm256_add_pd(acc[a][0], _mm256_mul_pd(xv, y0));
          acc[a][1] = _mm256_add_pd(acc[a][1], _mm256_mul_pd(xv, y1));
        }
      }
#pragma GCC unroll 4
      for (int a = 0; a < 4; ++a)
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h)
          _mm256_storeu_pd(s + (c0 + a) * stride + 8 * v + 4 * h, acc[a][h]);
    }
}

// Rows k0 .. k1 - 1 of eight columns into the panel rows at To (stride 16): 8 x 8 blocks turned
// in registers, so each panel row gets its eight values in one store.
[[gnu::target("avx512f")]] void PackOctet(const TDoubleArray *Cols, int k0, int k1, double *To) {
  const double *x[8];
  for (int c = 0; c < 8; ++c) x[c] = Cols[c].data();
  int k = k0;
  for (; k + 8 <= k1; k += 8) {
    __m512d r[8], t[8];
#pragma GCC unroll 8
    for (int c = 0; c < 8; ++c) {
      _mm_prefetch(reinterpret_cast<const char *>(x[c] + k + 64), _MM_HINT_T0);
      r[c] = _mm512_loadu_pd(x[c] + k);
    }
#pragma GCC unroll 4
    for (int c = 0; c < 8; c += 2) {
      t[c] = _mm512_unpacklo_pd(r[c], r[c + 1]);
      t[c + 1] = _mm512_unpackhi_pd(r[c], r[c + 1]);
    }
    // t[c] holds the pairs of columns c & ~1, c | 1 of rows 0,2,4,6 (c even) or 1,3,5,7 (c odd);
    // then r[h] and r[2 + h] gather columns 0-3 (r[4 + h], r[6 + h] columns 4-7) of rows h, h + 4
    // and h + 2, h + 6.
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      r[h] = _mm512_shuffle_f64x2(t[h], t[2 + h], 0x88);
      r[2 + h] = _mm512_shuffle_f64x2(t[h], t[2 + h], 0xdd);
      r[4 + h] = _mm512_shuffle_f64x2(t[4 + h], t[6 + h], 0x88);
      r[6 + h] = _mm512_shuffle_f64x2(t[4 + h], t[6 + h], 0xdd);
    }
    // So r[q] and r[4 + q] hold columns 0-3 and 4-7 of rows q and q + 4.
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
      _mm512_store_pd(To + 16 * (k + q), _mm512_shuffle_f64x2(r[q], r[4 + q], 0x88));
      _mm512_store_pd(To + 16 * (k + q + 4), _mm512_shuffle_f64x2(r[q], r[4 + q], 0xdd));
    }
  }
  for (; k < k1; ++k)
    for (int c = 0; c < 8; ++c) To[16 * k + c] = x[c][k];
}

// As PackOctet for the last columns (or without AVX-512): Have of them (0 to 8), the rest zero.
void PackPartialOctet(const TDoubleArray *Cols, int Have, int k0, int k1, double *To) {
  for (int k = k0; k < k1; ++k)
    for (int c = 0; c < 8; ++c) To[16 * k + c] = c < Have ? Cols[c][size_t(k)] : 0.0;
}

}  // namespace

bool TPackedRows::Pack(const TDouble2DArray &Columns, int NRows, int NThreads) {
  FCells.reset();
  FCols = static_cast<int>(Columns.size());
  FPanels = (FCols + 15) / 16;
  FRows = NRows;
  const size_t cells = static_cast<size_t>(FPanels) * 16 * std::max(NRows, 0);
  if (!(HaveWidest || HaveWide) || NRows < 1 || cells > MaxPackedCells) return false;
  // Not cleared here: each block of rows is written whole (padding too) by the thread that packs
  // it, which also takes the page faults. Panel rows start on cache lines.
  FCells.reset(new (std::align_val_t(64)) double[cells]);
  const int blocks = (NRows + BlockRows - 1) / BlockRows;
  TWorkPool pool(blocks, [&](int b) {
    const int k0 = b * BlockRows, k1 = std::min(NRows, k0 + BlockRows);
    for (int c = 0; c < FPanels * 16; c += 8) {
      double *to = FCells.get() + static_cast<size_t>(c / 16) * FRows * 16 + c % 16;
      if (c + 8 <= FCols && HaveWidest)
        PackOctet(&Columns[size_t(c)], k0, k1, to);
      else
        PackPartialOctet(&Columns[size_t(c)], std::clamp(FCols - c, 0, 8), k0, k1, to);
    }
  });
  pool.Run(std::clamp(NThreads, 1, blocks), false);
  FTiles.clear();
  for (int g = 0; g < (FCols + GroupColumns - 1) / GroupColumns; ++g)
    for (int p = GroupColumns * g / 16; p < FPanels; ++p) FTiles.push_back({g, p});
  return true;
}

int TPackedRows::SquareTiles(int First, int End, double Norm, TDouble2DArray &Res) const {
  constexpr int Cells = GroupColumns * 16;
  std::vector<double> s(size_t(End - First) * Cells, 0.0);
  for (int k0 = 0; k0 < FRows; k0 += BlockRows) {
    if (CalcAbort.load()) return 0;
    const int k1 = std::min(FRows, k0 + BlockRows);
    for (int t = First; t < End; ++t) {
      const int c0 = GroupColumns * FTiles[size_t(t)].Group, p = FTiles[size_t(t)].Panel;
      double *tile = s.data() + size_t(t - First) * Cells;
      // The last panel's second run holds only padding when the columns end within its first 8.
      const bool both = p + 1 < FPanels || FCols - 16 * p > 8;
      const double *x = Panel(c0 / 16), *y = Panel(p);
      if (HaveWidest)
        (both ? AddTile<2> : AddTile<1>)(x, c0 % 16, y, k0, k1, tile, 16);
      else
        (both ? AddTileWide<2> : AddTileWide<1>)(x, c0 % 16, y, k0, k1, tile, 16);
    }
  }
  int columns = 0;
  for (int t = First; t < End; ++t) {
    const int c0 = GroupColumns * FTiles[size_t(t)].Group, j0 = 16 * FTiles[size_t(t)].Panel;
    const double *tile = s.data() + size_t(t - First) * Cells;
    for (int c = c0; c < std::min(FCols, c0 + GroupColumns); ++c)
      for (int j = std::max(c, j0); j < std::min(FCols, j0 + 16); ++j)
        Res[c][j] = Res[j][c] = tile[(c - c0) * 16 + j - j0] / Norm;
    if (j0 + 16 >= FCols) columns += std::min(FCols, c0 + GroupColumns) - c0;
  }
  return columns;
}
