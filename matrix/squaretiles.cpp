// Tiles of 8 columns c against 8 or 16 columns j: per row, the eight values of c are broadcast and
// multiplied with the row's run of j values; each lane adds one product to one element. The rows of
// a slab go in blocks that stay in the core's cache while every tile of the call uses them. Built
// without fused multiply-adds (which would change the last bits).
#include "matrix/squaretiles.h"

#include <immintrin.h>

// GCC 12's own AVX-512 unpack and shuffle start from an "undefined" register and warn about it.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <algorithm>

namespace {

const bool HaveWidest = __builtin_cpu_supports("avx512f");
const bool HaveWide = __builtin_cpu_supports("avx2");

// A slab of the copy takes at most about this much memory (and at least one block of rows).
constexpr size_t SlabBytes = size_t(8) << 20;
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
[[gnu::target("avx512f")]] void PackOctet(const double *const *x, int k0, int k1, double *To) {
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

// As PackOctet for four columns with half as wide registers: 4 x 4 blocks.
[[gnu::target("avx2")]] void PackQuartet(const double *const *x, int k0, int k1, double *To) {
  int k = k0;
  for (; k + 4 <= k1; k += 4) {
    __m256d r[4];
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) r[c] = _mm256_loadu_pd(x[c] + k);
    // Pairs of columns 0, 1 and 2, 3 of rows 0 and 2 (lo) or 1 and 3 (hi).
    const __m256d lo01 = _mm256_unpacklo_pd(r[0], r[1]), hi01 = _mm256_unpackhi_pd(r[0], r[1]);
    const __m256d lo23 = _mm256_unpacklo_pd(r[2], r[3]), hi23 = _mm256_unpackhi_pd(r[2], r[3]);
    _mm256_store_pd(To + 16 * k, _mm256_permute2f128_pd(lo01, lo23, 0x20));
    _mm256_store_pd(To + 16 * (k + 1), _mm256_permute2f128_pd(hi01, hi23, 0x20));
    _mm256_store_pd(To + 16 * (k + 2), _mm256_permute2f128_pd(lo01, lo23, 0x31));
    _mm256_store_pd(To + 16 * (k + 3), _mm256_permute2f128_pd(hi01, hi23, 0x31));
  }
  for (; k < k1; ++k)
    for (int c = 0; c < 4; ++c) To[16 * k + c] = x[c][k];
}

// As PackOctet for the last columns (or without AVX-512): Have of them (0 to 8), the rest zero.
void PackPartialOctet(const double *const *x, int Have, int k0, int k1, double *To) {
  for (int k = k0; k < k1; ++k)
    for (int c = 0; c < 8; ++c) To[16 * k + c] = c < Have ? x[c][k] : 0.0;
}

}  // namespace

bool TPackedRows::Start(int NCols, int NRows) {
  FCells.reset();
  FTiles.clear();
  FCols = NCols;
  FPanels = (FCols + 15) / 16;
  FRows = NRows;
  if (!(HaveWidest || HaveWide) || NRows < 1 || NCols < 1) return false;
  const size_t rowBytes = sizeof(double) * 16 * FPanels;
  const int blocks = static_cast<int>(std::max<size_t>(1, SlabBytes / rowBytes / BlockRows));
  FSlabRows = std::min(blocks * BlockRows, (NRows + BlockRows - 1) / BlockRows * BlockRows);
  // Not cleared: each block of rows is written whole (padding too) by PackBlock. Panel rows start
  // on cache lines.
  FCells = NewAlignedCells(size_t(FSlabRows) * 16 * FPanels);
  for (int g = 0; g < (FCols + GroupColumns - 1) / GroupColumns; ++g)
    for (int p = GroupColumns * g / 16; p < FPanels; ++p) FTiles.push_back({g, p});
  FSums.assign(FTiles.size() * GroupColumns * 16, 0.0);
  return true;
}

int TPackedRows::SlabBlocks(int Slab) const {
  const int rows = std::min(FSlabRows, FRows - Slab * FSlabRows);
  return (rows + BlockRows - 1) / BlockRows;
}

void TPackedRows::PackBlock(const TDouble2DArray &Columns, int Slab, int Block) {
  const int first = Slab * FSlabRows + Block * BlockRows;
  const int k0 = Block * BlockRows, k1 = k0 + std::min(BlockRows, FRows - first);
  for (int c = 0; c < FPanels * 16; c += 8) {
    double *to = FCells.get() + static_cast<size_t>(c / 16) * FSlabRows * 16 + c % 16;
    const int have = std::clamp(FCols - c, 0, 8);
    // The columns from the slab's first row on, so that row k of the slab is their row k.
    const double *x[8] = {};
    for (int a = 0; a < have; ++a) x[a] = Columns[size_t(c + a)].data() + (first - k0);
    if (have == 8 && HaveWidest) {
      PackOctet(x, k0, k1, to);
    } else if (have == 8 && HaveWide) {
      PackQuartet(x, k0, k1, to);
      PackQuartet(x + 4, k0, k1, to + 4);
    } else {
      PackPartialOctet(x, have, k0, k1, to);
    }
  }
}

void TPackedRows::AddSlab(int Slab, int First, int End) {
  constexpr int Cells = GroupColumns * 16;
  const int rows = std::min(FSlabRows, FRows - Slab * FSlabRows);
  for (int k0 = 0; k0 < rows; k0 += BlockRows) {
    const int k1 = std::min(rows, k0 + BlockRows);
    for (int t = First; t < End; ++t) {
      const int c0 = GroupColumns * FTiles[size_t(t)].Group, p = FTiles[size_t(t)].Panel;
      double *tile = FSums.data() + size_t(t) * Cells;
      // The last panel's second run holds only padding when the columns end within its first 8.
      const bool both = p + 1 < FPanels || FCols - 16 * p > 8;
      const double *x = Panel(c0 / 16), *y = Panel(p);
      if (HaveWidest)
        (both ? AddTile<2> : AddTile<1>)(x, c0 % 16, y, k0, k1, tile, 16);
      else
        (both ? AddTileWide<2> : AddTileWide<1>)(x, c0 % 16, y, k0, k1, tile, 16);
    }
  }
}

void TPackedRows::Store(double Norm, TDouble2DArray &Res) const {
  constexpr int Cells = GroupColumns * 16;
  for (size_t t = 0; t < FTiles.size(); ++t) {
    const int c0 = GroupColumns * FTiles[t].Group, j0 = 16 * FTiles[t].Panel;
    const double *tile = FSums.data() + t * Cells;
    for (int c = c0; c < std::min(FCols, c0 + GroupColumns); ++c)
      for (int j = std::max(c, j0); j < std::min(FCols, j0 + 16); ++j)
        Res[c][j] = Res[j][c] = tile[(c - c0) * 16 + j - j0] / Norm;
  }
}
