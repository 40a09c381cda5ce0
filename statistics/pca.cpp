// Principal component analysis, the eigen store and its readers.
#include "statistics/pca.h"

#include "foundation/calcprogress.h"
#include "matrix/matrix.h"
#include "statistics/covariance.h"
#include "statistics/eigenstore.h"
#include "statistics/errors.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <new>
#include <thread>
#include <vector>

extern "C" void dsyevr_(const char *jobz, const char *range, const char *uplo, const int *n,
                        double *a, const int *lda, const double *vl, const double *vu,
                        const int *il, const int *iu, const double *abstol, int *m, double *w,
                        double *z, const int *ldz, int *isuppz, double *work, const int *lwork,
                        int *iwork, const int *liwork, int *info, size_t, size_t, size_t);

namespace {

// All eigenvalues (ascending) and eigenvectors (column j of Z, column-major) of the symmetric
// matrix a (column-major, destroyed) by LAPACK's relatively robust representations.
bool SymmetricEigen(TDoubleArray &a, int n, TDoubleArray &w, TDoubleArray &z) {
  const double none = 0.0;
  const int one = 1;
  int found = 0, info = 0, lwork = -1, liwork = -1, iworkSize = 0;
  double workSize = 0.0;
  std::vector<int> isuppz(2 * static_cast<size_t>(n));
  dsyevr_("V", "A", "U", &n, a.data(), &n, &none, &none, &one, &one, &none, &found, w.data(),
          z.data(), &n, isuppz.data(), &workSize, &lwork, &iworkSize, &liwork, &info, 1, 1, 1);
  if (info != 0) return false;
  lwork = static_cast<int>(workSize);
  liwork = iworkSize;
  TDoubleArray work(lwork);
  std::vector<int> iwork(liwork);
  dsyevr_("V", "A", "U", &n, a.data(), &n, &none, &none, &one, &one, &none, &found, w.data(),
          z.data(), &n, isuppz.data(), work.data(), &lwork, iwork.data(), &liwork, &info, 1, 1, 1);
  return info == 0 && found == n;
}

struct TEigenJob {
  int n = 0;
  TDoubleArray a, w, z;
  std::promise<bool> solved;
};

// Runs the solver in a worker while this thread keeps calling the progress hook, so that the
// user interface stays alive and an abort returns at once; an abandoned worker finishes on its
// own job and frees it.
bool SolveWatched(const std::shared_ptr<TEigenJob> &job) {
  std::future<bool> result = job->solved.get_future();
  std::thread worker(
      [job] { job->solved.set_value(SymmetricEigen(job->a, job->n, job->w, job->z)); });
  for (;;) {
    NotifyCalcProgress();
    if (CalcAbort) {
      worker.detach();
      return false;
    }
    if (result.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready) break;
  }
  worker.join();
  return result.get();
}

// Largest-magnitude component positive, so that results do not depend on the solver's signs.
void NormaliseSign(double *v, size_t n) {
  size_t big = 0;
  for (size_t i = 1; i < n; ++i)
    if (std::fabs(v[i]) > std::fabs(v[big])) big = i;
  if (v[big] < 0.0)
    for (size_t i = 0; i < n; ++i) v[i] = -v[i];
}

// Moves the solver result into the store, eigenvalues decreasing; equal ones keep the solver's
// order, so a zero matrix keeps the unit vectors in place.
void StoreDescending(const TDoubleArray &w, TDoubleArray &z, size_t n) {
  std::vector<size_t> order(n);
  for (size_t j = 0; j < n; ++j) order[j] = j;
  std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return w[i] > w[j]; });
  TEigenStore &store = EigenStore();
  for (size_t c = 0; c < n; ++c) {
    double *v = &z[order[c] * n];
    NormaliseSign(v, n);
    store.Values[c] = w[order[c]];
    for (size_t r = 0; r < n; ++r) store.Vectors[r * n + c] = v[r];
  }
}

}  // namespace

TEigenStore &EigenStore() {
  static TEigenStore store;
  return store;
}

void RaiseEigenMemory() {
  throw EQKTMath2Error(QStringLiteral("CalcEigVec: not enough memory"));
}

void ResizeEigenStore(int n) {
  TEigenStore &store = EigenStore();
  try {
    store.Values.assign(n, 0.0);
    store.Vectors.assign(static_cast<size_t>(n) * n, 0.0);
  } catch (const std::bad_alloc &) {
    store.Values.clear();
    store.Vectors.clear();
    store.Dim = 0;
    RaiseEigenMemory();
  }
  store.Dim = n;
}

bool CalcPCA(const TDouble2DArray &Data, int LoCol, int HiCol, int LoRow, int HiRow, int Mode,
             bool NormEV) {
  const int p = HiCol - LoCol + 1;
  if (p < 1) return false;
  TDoubleArray block;
  size_t used = 0;
  if (!CovCorrOfBlock(Data, LoCol, HiCol, LoRow, HiRow, Mode, p, p, block, used)) return false;
  // Missing or infinite data leave nothing to decompose.
  if (!std::all_of(block.begin(), block.end(), [](double x) { return std::isfinite(x); }))
    return false;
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
    job->z.assign(n * n, 0.0);
  } catch (const std::bad_alloc &) {
    RaiseEigenMemory();
  }
  CalcAbort = false;
  ResizeEigenStore(p);
  if (!SolveWatched(job)) return false;
  AdvanceCalcProgress();
  StoreDescending(job->w, job->z, n);
  TEigenStore &store = EigenStore();
  double sum = 0.0;
  for (double v : store.Values) sum += std::fabs(v);
  if (NormEV && sum != 0.0)
    for (double &v : store.Values) v /= sum;
  return true;
}

bool CalcPCA(const TMatrix *DataMat, int LoCol, int HiCol, int LoRow, int HiRow, int Mode,
             bool NormEV) {
  return DataMat && CalcPCA(DataMat->Mat, LoCol, HiCol, LoRow, HiRow, Mode, NormEV);
}

double GetPCAResult(int EVIx, int VarIx) {
  const TEigenStore &store = EigenStore();
  const int n = store.Dim;
  if (n == 0 || VarIx < 0 || VarIx > n || EVIx < 1 || EVIx > n) return 0.0;
  if (VarIx == 0) return store.Values[EVIx - 1];
  return store.Vectors[static_cast<size_t>(VarIx - 1) * n + (EVIx - 1)];
}

int GetPCADim() {
  return EigenStore().Dim;
}
