// TMatrix::Square: the cross-product matrix X'X of the columns, on a pool of worker threads.
#include "matrix/matrix.h"

#include "foundation/calcprogress.h"
#include "matrix/squaretiles.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {
// Pairs (c, j), j = c..n-1 (0-based), of the products of column c, written to both halves of res.
// Four sums run side by side; each keeps its own order of terms, so the values do not depend on
// how the columns are shared among threads.
void SquareColumn(const TDouble2DArray &src, int nr, double norm, int c, TDouble2DArray &res) {
  const int n = static_cast<int>(src.size());
  const double *x = src[c].data();
  int j = c;
  for (; j + 4 <= n; j += 4) {
    const double *y0 = src[j].data(), *y1 = src[j + 1].data(), *y2 = src[j + 2].data(),
                 *y3 = src[j + 3].data();
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (int k = 0; k < nr; ++k) {
      s0 += x[k] * y0[k];
      s1 += x[k] * y1[k];
      s2 += x[k] * y2[k];
      s3 += x[k] * y3[k];
    }
    const double s[4] = {s0, s1, s2, s3};
    for (int q = 0; q < 4; ++q) res[c][j + q] = res[j + q][c] = s[q] / norm;
  }
  for (; j < n; ++j) {
    const double *y = src[j].data();
    double s = 0;
    for (int k = 0; k < nr; ++k) s += x[k] * y[k];
    res[c][j] = res[j][c] = s / norm;
  }
}

// X'X on the vector tiles, slab after slab of rows: the threads share the copy's blocks of rows,
// then ranges of tiles (more ranges than threads, so that a slow thread holds up the others less).
// Progress: the columns times the share of rows done, whole numbers, one per column in all.
bool SquareOnTiles(const TDouble2DArray &src, TPackedRows &packed, double Norm, int NThreads,
                   TDouble2DArray &res) {
  const int tiles = packed.Tiles(), slabs = packed.Slabs(), n = static_cast<int>(src.size());
  const int threads = std::clamp(NThreads, 1, tiles);
  const int parts = std::min(tiles, 4 * threads);
  double progress = 0;
  for (int s = 0; s < slabs; ++s) {
    if (CalcAbort.load()) return false;
    const int blocks = packed.SlabBlocks(s);
    const auto pack = [&](int b) { packed.PackBlock(src, s, b); };
    const auto add = [&](int i) {
      packed.AddSlab(s, int(int64_t(tiles) * i / parts), int(int64_t(tiles) * (i + 1) / parts));
    };
    if (threads == 1) {
      for (int b = 0; b < blocks; ++b) pack(b);
      for (int i = 0; i < parts; ++i) add(i);
    } else if (!TWorkPool(blocks, pack).Run(std::min(threads, blocks), true) ||
               !TWorkPool(parts, add).Run(threads, true)) {
      return false;
    }
    const double done = std::floor(double(n) * (s + 1) / slabs);
    AdvanceCalcProgress(done - progress);
    progress = done;
  }
  packed.Store(Norm, res);
  return true;
}

}  // namespace

bool TMatrix::Square(TMatrix *MatRes, double Norm, int NThreads) const {
  if (!MatRes || MatRes == this) return false;
  const int n = FNCol;
  MatRes->Resize(n, n);
  if (n < 1 || FNRow < 1) return true;
  if (CalcAbort.load()) return false;
  TPackedRows packed;
  if (packed.Start(n, FNRow)) return SquareOnTiles(Mat, packed, Norm, NThreads, MatRes->Mat);
  const int threads = std::clamp(NThreads, 1, n);
  if (threads == 1) {
    for (int c = 0; c < n; ++c) {
      if (CalcAbort.load()) return false;
      AdvanceCalcProgress();
      SquareColumn(Mat, FNRow, Norm, c, MatRes->Mat);
    }
    return true;
  }
  // Each finished column adds 1 to the progress counter.
  TWorkPool pool(n, [&](int c) {
    SquareColumn(Mat, FNRow, Norm, c, MatRes->Mat);
    CalcProgressCount.fetch_add(1.0);
  });
  return pool.Run(threads, true);
}

bool TMatrix::Square(TMatrix *MatRes, double Norm) const {
  return Square(MatRes, Norm, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}
