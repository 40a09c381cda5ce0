// Tiles of 4 columns c against 8 or 16 columns j: per row, the four values of c are broadcast and
// multiplied with the row's run of j values; each lane adds one product to one element. Rows go
// in blocks that stay in the core's cache while every group of the call uses them. Built without
// fused multiply-adds (which would change the last bits).
#include "matrix/squaretiles.h"

#include "foundation/calcprogress.h"
#include "matrix/workpool.h"

#include <immintrin.h>

#include <algorithm>

namespace {

const bool HaveWidest = __builtin_cpu_supports("avx512f");

// The copy may cost at most this much memory.
constexpr size_t MaxPackedCells = size_t(1) << 26;
constexpr int BlockRows = 256;

// Rows k0 .. k1 - 1 of the panel rows x (columns c0 .. c0 + 3 at offset cx) and y (NV runs of 8)
// added into the sums s (4 rows of the given stride).
template <int NV>
[[gnu::target("avx512f")]] void AddTile(const double *x, int cx, const double *y, int k0, int k1,
                                        double *s, int stride) {
  __m512d acc[4][NV];
#pragma GCC unroll 4
  for (int a = 0; a < 4; ++a)
#pragma GCC unroll 2
    for (int v = 0; v < NV; ++v) acc[a][v] = _mm512_loadu_pd(s + a * stride + 8 * v);
  for (int k = k0; k < k1; ++k) {
    const double *xr = x + 16 * k + cx, *yr = y + 16 * k;
    __m512d yv[NV];
#pragma GCC unroll 2
    for (int v = 0; v < NV; ++v) yv[v] = _mm512_loadu_pd(yr + 8 * v);
#pragma GCC unroll 4
    for (int a = 0; a < 4; ++a) {
      const __m512d xv = _mm512_set1_pd(xr[a]);
#pragma GCC unroll 2
      for (int v = 0; v < NV; ++v) acc[a][v] = _mm512_add_pd(acc[a][v], _mm512_mul_pd(xv, yv[v]));
    }
  }
#pragma GCC unroll 4
  for (int a = 0; a < 4; ++a)
#pragma GCC unroll 2
    for (int v = 0; v < NV; ++v) _mm512_storeu_pd(s + a * stride + 8 * v, acc[a][v]);
}

}  // namespace

bool TPackedRows::Pack(const TDouble2DArray &Columns, int NRows, int NThreads) {
  FCells.reset();
  FCols = static_cast<int>(Columns.size());
  FPanels = (FCols + 15) / 16;
  FRows = NRows;
  const size_t cells = static_cast<size_t>(FPanels) * 16 * std::max(NRows, 0);
  if (!HaveWidest || NRows < 1 || cells > MaxPackedCells) return false;
  // Not cleared here: each block of rows is written whole (padding too) by the thread that packs
  // it, which also takes the page faults.
  FCells.reset(new double[cells]);
  const int blocks = (NRows + BlockRows - 1) / BlockRows;
  TWorkPool pool(blocks, [&](int b) {
    const int k0 = b * BlockRows, k1 = std::min(NRows, k0 + BlockRows);
    for (int p = 0; p < FPanels; ++p) {
      double *panel = FCells.get() + static_cast<size_t>(p) * FRows * 16;
      for (int c = 16 * p; c < 16 * p + 16; ++c) {
        double *to = panel + c % 16;
        if (c < FCols) {
          const double *x = Columns[c].data();
          for (int k = k0; k < k1; ++k) to[16 * k] = x[k];
        } else {
          for (int k = k0; k < k1; ++k) to[16 * k] = 0.0;
        }
      }
    }
  });
  pool.Run(std::clamp(NThreads, 1, blocks), false);
  return true;
}

void TPackedRows::SquareGroups(int First, int End, double Norm, TDouble2DArray &Res) const {
  // Group g's sums start at column j0(g) = its panel's first column; 4 rows of stride width - j0.
  const int width = FPanels * 16;
  std::vector<size_t> offset(End - First + 1, 0);
  for (int g = First; g < End; ++g)
    offset[g - First + 1] = offset[g - First] + 4 * static_cast<size_t>(width - (4 * g) / 16 * 16);
  std::vector<double> s(offset.back(), 0.0);
  for (int k0 = 0; k0 < FRows; k0 += BlockRows) {
    if (CalcAbort.load()) return;
    const int k1 = std::min(FRows, k0 + BlockRows);
    for (int g = First; g < End; ++g) {
      const int c0 = 4 * g, p0 = c0 / 16, stride = width - p0 * 16;
      double *sums = s.data() + offset[g - First];
      for (int p = p0; p < FPanels; ++p) {
        double *tile = sums + (p - p0) * 16;
        // The last panel's second run holds only padding when the columns end within its first 8.
        if (p + 1 < FPanels || FCols - 16 * p > 8)
          AddTile<2>(Panel(p0), c0 % 16, Panel(p), k0, k1, tile, stride);
        else
          AddTile<1>(Panel(p0), c0 % 16, Panel(p), k0, k1, tile, stride);
      }
    }
  }
  for (int g = First; g < End; ++g) {
    const int j0 = (4 * g) / 16 * 16, stride = width - j0;
    const double *sums = s.data() + offset[g - First];
    for (int a = 0; a < 4 && 4 * g + a < FCols; ++a) {
      const int c = 4 * g + a;
      for (int j = c; j < FCols; ++j) Res[c][j] = Res[j][c] = sums[a * stride + (j - j0)] / Norm;
    }
  }
}

std::vector<int> BalancedGroupRanges(int Groups, int Columns, int Parts) {
  std::vector<double> work(Groups + 1, 0.0);
  for (int g = 0; g < Groups; ++g) work[g + 1] = work[g] + (Columns - 4 * g);
  std::vector<int> bounds{0};
  for (int part = 1; part < Parts; ++part) {
    const double target = work.back() * part / Parts;
    const int g =
        static_cast<int>(std::lower_bound(work.begin(), work.end(), target) - work.begin());
    if (g > bounds.back() && g < Groups) bounds.push_back(g);
  }
  bounds.push_back(Groups);
  return bounds;
}
