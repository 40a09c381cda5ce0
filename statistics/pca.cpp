// Principal component analysis, the eigen store and its readers.
#include "statistics/pca.h"

#include "foundation/calcprogress.h"
#include "foundation/largeblocks.h"
#include "foundation/processors.h"
#include "matrix/matrix.h"
#include "statistics/covariance.h"
#include "statistics/eigenstore.h"
#include "statistics/errors.h"
#include "statistics/symmetriceigen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

struct TEigenJob {
  int n = 0;
  TDoubleArray a, w;
  std::promise<bool> solved;
};

// A solver running in its own thread; the thread is joined when the worker ends.
struct TEigenWorker {
  std::future<bool> Solved;
  std::jthread Thread;
};

// The worker of an aborted decomposition. The solver cannot be interrupted, so it runs on to its
// end; the next decomposition and, at the latest, the program's end join it.
TEigenWorker &AbandonedWorker() {
  static TEigenWorker worker;
  return worker;
}

// Calls the progress hook about every 50 ms until the solver is done; false on an abort.
bool Watch(std::future<bool> &solved) {
  for (;;) {
    NotifyCalcProgress();
    if (CalcAbort) return false;
    if (solved.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready) return true;
  }
}

// Runs the solver in a worker while this thread keeps calling the progress hook, so that the
// user interface stays alive and an abort returns at once.
bool SolveWatched(const std::shared_ptr<TEigenJob> &job) {
  TEigenWorker &abandoned = AbandonedWorker();
  if (abandoned.Thread.joinable()) {
    if (!Watch(abandoned.Solved)) return false;
    abandoned.Thread.join();
  }
  const int threads = UsableProcessorCount();
  TEigenWorker worker{job->solved.get_future(), std::jthread([job, threads] {
                        job->solved.set_value(SymmetricEigen(job->a, job->n, job->w, threads));
                      })};
  if (!Watch(worker.Solved)) {
    abandoned = std::move(worker);
    return false;
  }
  worker.Thread.join();
  return worker.Solved.get();
}

// Largest-magnitude component positive, so that results do not depend on the solver's signs.
void NormaliseSign(double *v, size_t n) {
  size_t big = 0;
  for (size_t i = 1; i < n; ++i)
    if (std::fabs(v[i]) > std::fabs(v[big])) big = i;
  if (v[big] < 0.0)
    for (size_t i = 0; i < n; ++i) v[i] = -v[i];
}

// Moves the solver result into Result, eigenvalues decreasing; equal ones keep the solver's
// order, so a zero matrix keeps the unit vectors in place.
void StoreDescending(const TDoubleArray &w, TDoubleArray &z, size_t n, TEigenResult &Result) {
  std::vector<size_t> order(n);
  for (size_t j = 0; j < n; ++j) order[j] = j;
  std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return w[i] > w[j]; });
  for (size_t c = 0; c < n; ++c) {
    double *v = &z[order[c] * n];
    NormaliseSign(v, n);
    Result.Values[c] = w[order[c]];
    for (size_t r = 0; r < n; ++r) Result.Vectors[r * n + c] = v[r];
  }
}

// Runs a computation into a fresh result and lets it replace the store when it succeeds.
template <class Compute>
bool IntoStore(Compute compute) {
  TEigenResult result;
  if (!compute(result)) return false;
  EigenStore() = std::move(result);
  return true;
}

}  // namespace

double TEigenResult::Value(int EVIx, int VarIx) const {
  const int n = Dim;
  if (n == 0 || VarIx < 0 || VarIx > n || EVIx < 1 || EVIx > n) return 0.0;
  if (VarIx == 0) return Values[EVIx - 1];
  return Vectors[static_cast<size_t>(VarIx - 1) * n + (EVIx - 1)];
}

TEigenResult &EigenStore() {
  static TEigenResult store;
  return store;
}

void RaiseEigenMemory() {
  throw EQKTMath2Error(QStringLiteral("CalcEigVec: not enough memory"));
}

void ResizeEigenResult(TEigenResult &Result, int n) {
  Result = TEigenResult{};
  try {
    Result.Values.assign(n, 0.0);
    ReserveLarge(Result.Vectors, static_cast<size_t>(n) * n);
    Result.Vectors.assign(static_cast<size_t>(n) * n, 0.0);
  } catch (const std::bad_alloc &) {
    Result = TEigenResult{};
    RaiseEigenMemory();
  }
  Result.Dim = n;
}

bool FailEigen(TEigenResult &Result, const char *Reason) {
  Result.Valid = false;
  Result.Message = QString::fromLatin1(Reason);
  return false;
}

bool CalcPCA(const TDouble2DArray &Data, int LoCol, int HiCol, int LoRow, int HiRow, int Mode,
             bool NormEV, TEigenResult &Result) {
  Result = TEigenResult{};
  const int p = HiCol - LoCol + 1;
  if (p < 1) return FailEigen(Result, "no column to analyse");
  TDoubleArray block;
  size_t used = 0;
  if (!CovCorrOfBlock(Data, LoCol, HiCol, LoRow, HiRow, Mode, p, p, block, used))
    return FailEigen(Result, CalcAbort ? "aborted" : "the covariance matrix cannot be formed");
  // Missing or infinite data leave nothing to decompose.
  if (!std::all_of(block.begin(), block.end(), [](double x) { return std::isfinite(x); }))
    return FailEigen(Result, "the data hold values that are not finite");
  const size_t n = p;
  auto job = std::make_shared<TEigenJob>();
  job->n = p;
  try {
    if (used == n) {
      job->a = std::move(block);
    } else {
      // A column range beyond the data leaves zero rows and columns in the work matrix.
      job->a.assign(n * n, 0.0);
      for (size_t c = 0; c < used; ++c)
        std::copy_n(block.begin() + c * used, used, job->a.begin() + c * n);
      TDoubleArray().swap(block);
    }
    job->w.assign(n, 0.0);
  } catch (const std::bad_alloc &) {
    RaiseEigenMemory();
  }
  CalcAbort = false;
  ResizeEigenResult(Result, p);
  if (!SolveWatched(job))
    return FailEigen(Result, CalcAbort ? "aborted" : "the decomposition failed");
  AdvanceCalcProgress();
  StoreDescending(job->w, job->a, n, Result);
  double sum = 0.0;
  for (double v : Result.Values) sum += std::fabs(v);
  if (NormEV && sum != 0.0)
    for (double &v : Result.Values) v /= sum;
  Result.Valid = true;
  return true;
}

bool CalcPCA(const TDouble2DArray &Data, int LoCol, int HiCol, int LoRow, int HiRow, int Mode,
             bool NormEV) {
  return IntoStore(
      [&](TEigenResult &r) { return CalcPCA(Data, LoCol, HiCol, LoRow, HiRow, Mode, NormEV, r); });
}

bool CalcPCA(const TMatrix *DataMat, int LoCol, int HiCol, int LoRow, int HiRow, int Mode,
             bool NormEV) {
  return DataMat && CalcPCA(DataMat->Mat, LoCol, HiCol, LoRow, HiRow, Mode, NormEV);
}

bool CalcEigVec(TDouble2DArray &M) {
  return IntoStore([&](TEigenResult &r) { return CalcEigVec(M, r); });
}

double GetPCAResult(int EVIx, int VarIx) {
  return EigenStore().Value(EVIx, VarIx);
}

int GetPCADim() {
  return EigenStore().Dim;
}
