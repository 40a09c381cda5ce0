// The k-means window's calculations.
#include "learning/kmeanscalc.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/processors.h"
#include "foundation/random.h"
#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "statistics/clustering.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// Prepares the data for k-means clustering, runs it from one or many random starts and measures
// the clusters found. KMeansData builds the matrix that the runs and the distance table read.
// KMeansOptimize spreads its starts over threads with TParallelStarts when that pays, otherwise it
// calls KMeansRun in a loop; both ways pass through ResultOf and keep the smallest sum of squares.
// Seeds come from one program-wide generator, so the order in which they are drawn is part of the
// result.
std::unique_ptr<TMatrix> KMeansData(const TDataTable &Data, const std::vector<int> &Columns,
                                    bool Standardize,
                                    const std::function<void(int Percent)> &Progress) {
  auto m = std::make_unique<TMatrix>();
  const int nv = int(Columns.size()), n = Data.NrOfRows();
  m->SetNrOfColumns(nv);
  m->SetNrOfRows(n);
  for (int v = 1; v <= nv; ++v) {
    for (int r = 1; r <= n; ++r) m->SetElem(v, r, Data.Elem(Columns[size_t(v - 1)], r));
    // Whole percents, rounded down: three columns report 33, 66 and 100. Without columns the loop
    // does not run, so nothing is divided by zero.
    if (Progress) Progress(v * 100 / nv);
  }
  if (Standardize) m->StandardizeColumns(nullptr, nullptr);
  return m;
}

int KMeansSeed() {
  return std::abs(Random(1'000'000));
}

namespace {

TKMeansResult ResultOf(int Seed, double SumSq, const TMatrix &Centers, const TIntVector &Members,
                       const TIntVector &Sizes) {
  TKMeansResult r;
  r.Seed = Seed;
  r.SumSq = SumSq;
  r.Centers.assign(Centers.NrOfRows(), TDoubleArray(Centers.NrOfColumns()));
  // The matrix takes the variable first and counts from 1, the result takes the cluster first and
  // counts from 0: Elem(2, 3) goes to Centers[2][1].
  for (int c = 1; c <= Centers.NrOfRows(); ++c)
    for (int v = 1; v <= Centers.NrOfColumns(); ++v) r.Centers[c - 1][v - 1] = Centers.Elem(v, c);
  for (int i = 1; i <= Members.NrOfElem(); ++i) r.Members.push_back(Members.Elem(i));
  for (int i = 1; i <= Sizes.NrOfElem(); ++i) r.Sizes.push_back(Sizes.Elem(i));
  return r;
}

// The random starts of Optimize side by side, one thread each (the passes of one start are too
// short to share). Helpers take the starts in order and each draws its seed and start rows from
// the program-wide generator in that order, so the generator, the seeds and the result are those
// of one start after another; the calling thread only reports. An abort, asked before every
// start, lets the starts already taken finish: the starts done are always the first ones.
class TParallelStarts {
 public:
  TParallelStarts(const TMatrix &Data, int K, int Starts, const std::function<bool()> &Abort)
      : Objects(Data), K(K), Abort(Abort), Done(size_t(Starts)), Failed(size_t(Starts)) {}

  // Progress gets the number of starts finished after each.
  void Run(int Threads, const std::function<void(int Finished)> &Progress) {
    {
      std::vector<std::jthread> helpers;
      for (int t = 0; t < Threads; ++t) helpers.emplace_back([this] { Work(); });
      // Declared after the helpers, so it is destroyed first: the mutex is free when the jthreads
      // join at the end of the block. In the other order the join would wait for helpers that wait
      // for the mutex.
      std::unique_lock lock(Mutex);
      for (int reported = 0;;) {
        for (; reported < Finished; ++reported) {
          // Progress runs without the lock, so helpers can go on meanwhile. Starts that finish
          // during the call are picked up by the loop condition, and each number is reported once
          // and in order.
          lock.unlock();
          if (Progress) Progress(reported + 1);
          lock.lock();
        }
        // Checked under the same lock that guards the counters, so no change can slip in between
        // this test and the wait. A spurious wake-up only repeats the loop.
        if (AllEnded()) break;
        Changed.wait(lock);
      }
    }
    // The helpers have joined, so no lock is needed. With several failures the one of the earliest
    // start is raised.
    for (const std::exception_ptr &e : Failed)
      if (e) std::rethrow_exception(e);
  }
  // The best of the starts done, the first on equal sums; Tries their number.
  TKMeansResult Best() {
    TKMeansResult best;
    int tries = 0;
    for (std::optional<TKMeansResult> &r : Done) {
      if (!r) break;
      // Sums of 12, 9 and 9 give the second start with Tries 3.
      if (tries++ == 0 || r->SumSq < best.SumSq) best = std::move(*r);
    }
    best.Tries = tries;
    return best;
  }

 private:
  // Ended counts failed starts too, so a failure cannot leave Run waiting. After a stop the starts
  // still running must end first.
  bool AllEnded() const { return Ended == int(Done.size()) || (Stop && Running == 0); }

  void Work() {
    TQuietCalcProgress quiet;
    for (;;) {
      int i, seed;
      std::vector<int> rows;
      {
        std::lock_guard lock(Mutex);
        // Abort is called on a helper thread with the mutex held, so calls never overlap. Once it
        // has returned true, Stop spares the other helpers the question.
        if (Stop || Taken == int(Done.size()) || (Abort && Abort())) {
          Stop = true;
          Changed.notify_all();
          return;
        }
        i = Taken++;
        // Raised under the lock that took the start; otherwise AllEnded could see a stop with
        // nothing running while this start was about to begin.
        ++Running;
        seed = KMeansSeed();
        rows = KMeansStartRows(Objects.Rows(), K, seed);
      }
      std::optional<TKMeansResult> r;
      std::exception_ptr failure;
      // The clustering runs outside the lock. An exception must not leave the thread function,
      // which would terminate the program, so it is kept for Run to raise.
      try {
        TMatrix centers;
        TIntVector members, sizes;
        const double sum = kMeansClusteringFrom(Objects, rows, 1, &centers, &members, &sizes);
        r = ResultOf(seed, sum, centers, members, sizes);
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard lock(Mutex);
      --Running;
      ++Ended;
      if (failure) {
        Failed[size_t(i)] = failure;
        Stop = true;
      } else {
        Done[size_t(i)] = std::move(r);
        ++Finished;
      }
      Changed.notify_all();
    }
  }

  const TKMeansObjects Objects;
  const int K;
  // Only a reference: the caller's function must outlive this object.
  const std::function<bool()> &Abort;
  std::vector<std::optional<TKMeansResult>> Done;
  std::vector<std::exception_ptr> Failed;
  std::mutex Mutex;
  std::condition_variable Changed;
  // Guarded by Mutex, with Taken = Running + Ended. Three taken, one of them running and one
  // failed, give Ended 2 and Finished 1.
  int Taken = 0, Running = 0, Ended = 0, Finished = 0;
  bool Stop = false;
};

}  // namespace

TKMeansResult KMeansRun(const TMatrix &Data, int K, int Seed) {
  TMatrix centers;
  TIntVector members, sizes;
  const double sum = kMeansClusteringSeeded(&Data, K, Seed, &centers, &members, &sizes);
  return ResultOf(Seed, sum, centers, members, sizes);
}

TKMeansResult KMeansOptimize(const TMatrix &Data, int K, int Repeats,
                             const std::function<bool()> &Abort,
                             const std::function<void(int Percent)> &Progress) {
  // Drawn even when it is not used in the end; drawing it later would shift the seeds of all
  // starts.
  const int firstSeed = KMeansSeed();
  const int starts = std::max(Repeats - 1, 0);
  const int threads = std::min(UsableProcessorCount(), starts);
  TKMeansResult best;
  int tries = 0;
  if (threads > 1 && K >= 1 && K <= Data.NrOfRows()) {
    TParallelStarts parallel(Data, K, starts, Abort);
    parallel.Run(threads, [&](int finished) {
      // One more than the starts finished, as in the loop below: with Repeats 10 the nine starts
      // report from 18 up to 90.
      if (Progress) Progress((finished + 1) * 100 / (Repeats + 1));
    });
    best = parallel.Best();
    tries = best.Tries;
  } else {
    // One start, or a K the routine refuses (raised by the first start).
    for (int i = 1; i < Repeats && !(Abort && Abort()); ++i) {
      TKMeansResult r = KMeansRun(Data, K, KMeansSeed());
      // The first start is taken whatever its sum, because best.SumSq begins at 0 and no sum of
      // squares is below that.
      if (tries++ == 0 || r.SumSq < best.SumSq) best = std::move(r);
      if (Progress) Progress((i + 1) * 100 / (Repeats + 1));
    }
  }
  // Reached with Repeats of 1 or less or an abort before the first start, so the caller still gets
  // a clustering.
  if (tries == 0) best = KMeansRun(Data, K, firstSeed);
  best.Tries = tries;
  return best;
}

TDouble2DArray KMeansDistanceTable(const TMatrix &Data, const TKMeansResult &R) {
  const int k = int(R.Centers.size()), nv = Data.NrOfColumns(), n = Data.NrOfRows();
  TDouble2DArray d(k, TDoubleArray(k, 0.0));
  const auto dist = [nv](auto &&a, auto &&b) {
    double s = 0;
    for (int v = 0; v < nv; ++v) s += (a(v) - b(v)) * (a(v) - b(v));
    return std::sqrt(s);
  };
  for (int r = 1; r <= n && r <= int(R.Members.size()); ++r) {
    const int c = R.Members[size_t(r - 1)] - 1;
    // An object without a valid cluster adds no distance but still counts in the divisor n below.
    if (c < 0 || c >= k) continue;
    d[c][c] +=
        dist([&](int v) { return Data.Elem(v + 1, r); }, [&](int v) { return R.Centers[c][v]; });
  }
  for (int a = 0; a < k; ++a) {
    // Divided by all objects, not by the cluster's own: distances summing to 6 among 12 rows give
    // 0.5, even if the cluster has 3 members.
    if (n > 0) d[a][a] /= n;
    for (int b = a + 1; b < k; ++b)
      d[a][b] = d[b][a] =
          dist([&](int v) { return R.Centers[a][v]; }, [&](int v) { return R.Centers[b][v]; });
  }
  return d;
}
