// TMatrix::Square: the cross-product matrix X'X of the columns, on a pool of worker threads.
#include "matrix/matrix.h"

#include "foundation/calcprogress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// How often the waiting caller calls the progress hook (and so sees an abort) while no column
// finishes.
constexpr std::chrono::milliseconds ProgressInterval{50};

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

// Workers take the next column until none is left or the caller stops them; each finished column
// adds 1 to the progress counter and wakes the caller.
class TSquarePool {
 public:
  TSquarePool(const TDouble2DArray &src, int nr, double norm, TDouble2DArray &res)
      : FSrc(src), FNr(nr), FNorm(norm), FRes(res), FN(static_cast<int>(src.size())) {}

  // False when aborted; every worker has ended when it returns.
  bool Run(int nThreads) {
    std::vector<std::jthread> workers;
    workers.reserve(nThreads);
    for (int t = 0; t < nThreads; ++t) workers.emplace_back([this] { Work(); });
    // Rounds: the hook, the abort check, then sleep until a column is done or the interval ends.
    bool aborted = false;
    std::unique_lock lock(FLock);
    for (;;) {
      lock.unlock();
      NotifyCalcProgress();
      aborted = CalcAbort.load();
      lock.lock();
      if (aborted || FDone == FN) break;
      FWake.wait_for(lock, ProgressInterval);
    }
    FStop = true;
    lock.unlock();
    workers.clear();
    NotifyCalcProgress();
    return !aborted && FDone == FN;
  }

 private:
  void Work() {
    for (;;) {
      if (FStop.load() || CalcAbort.load()) return;
      const int c = FNext.fetch_add(1);
      if (c >= FN) return;
      SquareColumn(FSrc, FNr, FNorm, c, FRes);
      CalcProgressCount.fetch_add(1.0);
      {
        std::lock_guard guard(FLock);
        ++FDone;
      }
      FWake.notify_one();
    }
  }

  const TDouble2DArray &FSrc;
  const int FNr;
  const double FNorm;
  TDouble2DArray &FRes;
  const int FN;
  std::atomic<int> FNext{0};
  std::atomic<bool> FStop{false};
  int FDone = 0;
  std::mutex FLock;
  std::condition_variable FWake;
};
}  // namespace

bool TMatrix::Square(TMatrix *MatRes, double Norm, int NThreads) const {
  if (!MatRes || MatRes == this) return false;
  const int n = FNCol;
  MatRes->Resize(n, n);
  if (n < 1 || FNRow < 1) return true;
  const int threads = std::clamp(NThreads, 1, n);
  if (threads == 1) {
    for (int c = 0; c < n; ++c) {
      if (CalcAbort.load()) return false;
      AdvanceCalcProgress();
      SquareColumn(Mat, FNRow, Norm, c, MatRes->Mat);
    }
    return true;
  }
  TSquarePool pool(Mat, FNRow, Norm, MatRes->Mat);
  return pool.Run(threads);
}

bool TMatrix::Square(TMatrix *MatRes, double Norm) const {
  return Square(MatRes, Norm, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}
