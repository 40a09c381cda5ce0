// Tiles of 8 columns c against 8 or 16 columns j: per row, the eight values of c are broadcast and
// multiplied with the row's run of j values; each lane adds one product to one element. Built
// without fused multiply-adds, so that the plain loop of the column path gives the same bits.
#include "matrix/squaretiles.h"

#include "foundation/largeblocks.h"

#include <immintrin.h>

// GCC 12's own AVX-512 unpack and shuffle start from an "undefined" register and warn about it.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <algorithm>

namespace {

const bool HaveWidest = __builtin_cpu_supports("avx512f");
const bool HaveWide = __builtin_cpu_supports("avx2");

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

// The tiles of NCols columns: for each group, the panels from its own on.
int TileCount(int NCols) {
  const int panels = (NCols + 15) / 16;
  int tiles = 0;
  for (int g = 0; g < (NCols + GroupColumns - 1) / GroupColumns; ++g)
    tiles += panels - GroupColumns * g / 16;
  return tiles;
}

}  // namespace

TSquareRanges SquareRowRanges(int NRows, int NCols) {
  constexpr int64_t budget = int64_t(64) << 20;
  const int64_t rangeBytes = int64_t(TileCount(NCols)) * GroupColumns * 16 * sizeof(double);
  const int most = int(std::clamp<int64_t>(budget / std::max<int64_t>(rangeBytes, 1), 1, 64));
  TSquareRanges r;
  if (NRows < 1) return r;
  const int wanted = std::clamp((NRows + 511) / 512, 1, most);
  const int blocks = ((NRows + wanted - 1) / wanted + SquareBlockRows - 1) / SquareBlockRows;
  r.Rows = blocks * SquareBlockRows;
  r.Count = (NRows + r.Rows - 1) / r.Rows;
  return r;
}

void SquareColumnByRanges(const TDouble2DArray &Columns, int NRows, double Norm, int c,
                          TDouble2DArray &Res) {
  const int n = static_cast<int>(Columns.size());
  const TSquareRanges ranges = SquareRowRanges(NRows, n);
  const double *x = Columns[size_t(c)].data();
  // Four sums side by side, each in its own order of terms.
  for (int j = c; j < n; j += 4) {
    const int m = std::min(4, n - j);
    const double *y[4];
    for (int q = 0; q < 4; ++q) y[q] = Columns[size_t(j + std::min(q, m - 1))].data();
    double t[4] = {0, 0, 0, 0};
    for (int r0 = 0; r0 < NRows; r0 += ranges.Rows) {
      const int r1 = std::min(NRows, r0 + ranges.Rows);
      double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
      for (int k = r0; k < r1; ++k) {
        s0 += x[k] * y[0][k];
        s1 += x[k] * y[1][k];
        s2 += x[k] * y[2][k];
        s3 += x[k] * y[3][k];
      }
      t[0] += s0;
      t[1] += s1;
      t[2] += s2;
      t[3] += s3;
    }
    for (int q = 0; q < m; ++q)
      Res[size_t(c)][size_t(j + q)] = Res[size_t(j + q)][size_t(c)] = t[q] / Norm;
  }
}

bool TSquareTiles::Start(int NCols, int NRows) {
  FSums.reset();
  FTiles.clear();
  FCols = NCols;
  FPanels = (FCols + 15) / 16;
  FRows = NRows;
  if (!(HaveWidest || HaveWide) || NRows < 1 || NCols < 1) return false;
  FRanges = SquareRowRanges(NRows, NCols);
  for (int g = 0; g < (FCols + GroupColumns - 1) / GroupColumns; ++g)
    for (int p = GroupColumns * g / 16; p < FPanels; ++p) FTiles.push_back({g, p});
  // Not cleared: each job clears the sums it adds to.
  const size_t sums = size_t(FRanges.Count) * FTiles.size() * GroupColumns * 16;
  FSums = NewAlignedCells(sums);
  AdviseHugePages(FSums.get(), sums * sizeof(double));
  return true;
}

void TSquareTiles::PackBlock(const TDouble2DArray &Columns, int Row, int Rows, int FirstPanel,
                             double *To) const {
  for (int c = 16 * FirstPanel; c < FPanels * 16; c += 8) {
    double *to = To + static_cast<size_t>(c / 16) * SquareBlockRows * 16 + c % 16;
    const int have = std::clamp(FCols - c, 0, 8);
    const double *x[8] = {};
    for (int a = 0; a < have; ++a) x[a] = Columns[size_t(c + a)].data() + Row;
    if (have == 8 && HaveWidest) {
      PackOctet(x, 0, Rows, to);
    } else if (have == 8 && HaveWide) {
      PackQuartet(x, 0, Rows, to);
      PackQuartet(x + 4, 0, Rows, to + 4);
    } else {
      PackPartialOctet(x, have, 0, Rows, to);
    }
  }
}

void TSquareTiles::AddRange(const TDouble2DArray &Columns, int Range, int First, int End,
                            TAlignedCells &Buffer) {
  constexpr int Cells = GroupColumns * 16;
  if (First >= End) return;
  if (!Buffer) Buffer = NewAlignedCells(size_t(FPanels) * SquareBlockRows * 16);
  const auto panel = [&](int p) { return Buffer.get() + size_t(p) * SquareBlockRows * 16; };
  std::fill_n(Sums(Range, First), size_t(End - First) * Cells, 0.0);
  const int firstPanel = GroupColumns * FTiles[size_t(First)].Group / 16;
  const int from = Range * FRanges.Rows, to = std::min(FRows, from + FRanges.Rows);
  for (int row = from; row < to; row += SquareBlockRows) {
    const int rows = std::min(SquareBlockRows, to - row);
    PackBlock(Columns, row, rows, firstPanel, Buffer.get());
    for (int t = First; t < End; ++t) {
      const int c0 = GroupColumns * FTiles[size_t(t)].Group, p = FTiles[size_t(t)].Panel;
      // The last panel's second run holds only padding when the columns end within its first 8.
      const bool both = p + 1 < FPanels || FCols - 16 * p > 8;
      const double *x = panel(c0 / 16), *y = panel(p);
      if (HaveWidest)
        (both ? AddTile<2> : AddTile<1>)(x, c0 % 16, y, 0, rows, Sums(Range, t), 16);
      else
        (both ? AddTileWide<2> : AddTileWide<1>)(x, c0 % 16, y, 0, rows, Sums(Range, t), 16);
    }
  }
}

void TSquareTiles::Store(double Norm, int First, int End, TDouble2DArray &Res) const {
  constexpr int Cells = GroupColumns * 16;
  for (int t = First; t < End; ++t) {
    double total[Cells] = {};
    for (int r = 0; r < FRanges.Count; ++r) {
      const double *sums = Sums(r, t);
      for (int k = 0; k < Cells; ++k) total[k] += sums[k];
    }
    const int c0 = GroupColumns * FTiles[size_t(t)].Group, j0 = 16 * FTiles[size_t(t)].Panel;
    for (int c = c0; c < std::min(FCols, c0 + GroupColumns); ++c)
      for (int j = std::max(c, j0); j < std::min(FCols, j0 + 16); ++j)
        Res[size_t(c)][size_t(j)] = Res[size_t(j)][size_t(c)] =
            total[(c - c0) * 16 + j - j0] / Norm;
  }
}
