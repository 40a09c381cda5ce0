// TMatrix::Square: the cross-product matrix X'X of the columns, on a pool of worker threads.
#include "matrix/matrix.h"

#include "foundation/calcprogress.h"
#include "foundation/processors.h"
#include "matrix/squaretiles.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

// X'X on the vector tiles: the jobs are the row ranges, each whole or, when there are too few
// for the threads, in parts of the tiles; each thread packs its blocks of rows into a buffer of
// its own, so no thread waits for another until the ranges' sums are added up.
// Progress: one per column in all, whole numbers, as the jobs end.
bool SquareOnTiles(const TDouble2DArray &src, TSquareTiles &tiles, double Norm, int NThreads,
                   TDouble2DArray &res) {
  const int count = tiles.Tiles(), ranges = tiles.Ranges(), n = static_cast<int>(src.size());
  const int parts = std::clamp((2 * NThreads + ranges - 1) / ranges, 1, count);
  const int jobs = ranges * parts;
  const int threads = std::clamp(NThreads, 1, jobs);
  const auto share = [](int total, int i, int of) { return int(int64_t(total) * i / of); };
  std::atomic<int> next{0}, done{0};
  const auto lane = [&](bool caller) {
    TAlignedCells buffer;
    for (int j = next++; j < jobs && !CalcAbort.load(); j = next++) {
      const int part = j % parts;
      tiles.AddRange(src, j / parts, share(count, part, parts), share(count, part + 1, parts),
                     buffer);
      const int d = ++done;
      const double step = share(n, d, jobs) - share(n, d - 1, jobs);
      if (caller)
        AdvanceCalcProgress(step);
      else
        CalcProgressCount.fetch_add(step);
    }
  };
  const auto store = [&](int i) {
    tiles.Store(Norm, share(count, i, threads), share(count, i + 1, threads), res);
  };
  if (threads == 1) {
    lane(true);
    if (CalcAbort.load()) return false;
    store(0);
    return true;
  }
  if (!TWorkPool(threads, [&](int) { lane(false); }).Run(threads, true)) return false;
  // The result fills in place: the progress hook must not let a window paint it meanwhile.
  const TQuietCalcProgress quiet;
  return TWorkPool(threads, store).Run(threads, false);
}

}  // namespace

bool TMatrix::Square(TMatrix *MatRes, double Norm, int NThreads) const {
  if (!MatRes || MatRes == this) return false;
  const int n = FNCol;
  MatRes->Resize(n, n);
  if (n < 1 || FNRow < 1) return true;
  if (CalcAbort.load()) return false;
  TSquareTiles tiles;
  if (tiles.Start(n, FNRow)) return SquareOnTiles(Mat, tiles, Norm, NThreads, MatRes->Mat);
  const int threads = std::clamp(NThreads, 1, n);
  if (threads == 1) {
    for (int c = 0; c < n; ++c) {
      if (CalcAbort.load()) return false;
      AdvanceCalcProgress();
      SquareColumnByRanges(Mat, FNRow, Norm, c, MatRes->Mat);
    }
    return true;
  }
  // Each finished column adds 1 to the progress counter.
  TWorkPool pool(n, [&](int c) {
    SquareColumnByRanges(Mat, FNRow, Norm, c, MatRes->Mat);
    CalcProgressCount.fetch_add(1.0);
  });
  return pool.Run(threads, true);
}

bool TMatrix::Square(TMatrix *MatRes, double Norm) const {
  return Square(MatRes, Norm, UsableProcessorCount());
}
