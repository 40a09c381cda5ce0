// dsyevd's steps one by one: reduction to tridiagonal form (shared among threads for large
// matrices), divide and conquer on it (its merges shared), and the back-transformation by the
// reduction's block reflectors, which takes a third of the time. The reflectors' triangular
// factors are formed once, in parallel, and then all of them are applied, in dormql's order, to
// one block of columns after another, the blocks shared among the threads.
#include "statistics/symmetriceigen.h"

#include "matrix/workpool.h"
#include "statistics/blasthreads.h"
#include "statistics/jobteam.h"
#include "statistics/tridiagonaleigen.h"
#include "statistics/tridiagonalreduction.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

extern "C" {
void dsyevd_(const char *jobz, const char *uplo, const int *n, double *a, const int *lda, double *w,
             double *work, const int *lwork, int *iwork, const int *liwork, int *info, size_t,
             size_t);
void dlarft_(const char *direct, const char *storev, const int *n, const int *k, const double *v,
             const int *ldv, const double *tau, double *t, const int *ldt, size_t, size_t);
void dlarfb_(const char *side, const char *trans, const char *direct, const char *storev,
             const int *m, const int *n, const int *k, const double *v, const int *ldv,
             const double *t, const int *ldt, double *c, const int *ldc, double *work,
             const int *ldwork, size_t, size_t, size_t, size_t);
int ilaenv_(const int *ispec, const char *name, const char *opts, const int *n1, const int *n2,
            const int *n3, const int *n4, size_t, size_t);
}

namespace {

// Below this order the solver is one dsyevd call.
constexpr int SplitFrom = 128;
// The back-transformation's jobs: blocks of columns from the first, their width set by the order
// alone, whatever the number of threads. A BLAS kernel takes a call's columns in groups, and the
// sums of a column can differ in the last bits from one width of call to another; in blocks at
// fixed places every column passes through calls of one shape. Above 1000 rows the wider blocks
// take a tenth less time.
int BlockColumns(int n) {
  return n > 1000 ? 128 : 64;
}

// dsyevd's factor for a matrix whose largest element lies outside [2^-485, 2^485] (the square
// roots of the smallest and largest safely scaled numbers), 1 otherwise.
double ScaleFactor(const TDoubleArray &a, int n) {
  double big = 0.0;
  for (int c = 0; c < n; ++c)
    for (int r = 0; r <= c; ++r) big = std::max(big, std::fabs(a[size_t(c) * n + r]));
  const double small = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
  const double rmin = std::sqrt(small), rmax = std::sqrt(1.0 / small);
  if (big > 0.0 && big < rmin) return rmin / big;
  if (big > rmax) return rmax / big;
  return 1.0;
}

// Z = Q Z for the Q of dsytrd("U"), Q = H(n-1) ... H(1), as dormtr and dormql compute it: the
// reflectors in blocks of nb (H(1) first), each block with its triangular factor T; the reflector
// vectors are in the columns 2 .. n of a, above the diagonal. From SplitFrom rows on nb (at most
// 64) lies below n - 1, where dormql takes this blocked path.
class TBackTransform {
 public:
  TBackTransform(const TDoubleArray &a, int n, const TDoubleArray &tau) : FA(a), FN(n), FTau(tau) {
    const int spec = 1, m = n - 1, none = -1;
    FNB = std::min(64, ilaenv_(&spec, "DORMQL", "LN", &m, &n, &m, &none, 6, 2));
    FBlocks = (m + FNB - 1) / FNB;
    FT.assign(size_t(FBlocks) * FNB * FNB, 0.0);
  }
  int Blocks() const { return FBlocks; }

  void FormFactor(int b) {
    const int i = b * FNB, ib = std::min(FNB, FN - 1 - i), order = i + ib;
    dlarft_("B", "C", &order, &ib, V(i), &FN, &FTau[size_t(i)], &FT[size_t(b) * FNB * FNB], &FNB, 1,
            1);
  }

  // Columns C .. C + Cols - 1 of z (n rows), its first n - 1 rows changed.
  void Apply(double *z, int Cols) const {
    TDoubleArray work(size_t(Cols) * FNB);
    for (int b = 0; b < FBlocks; ++b) {
      const int i = b * FNB, ib = std::min(FNB, FN - 1 - i), rows = i + ib;
      dlarfb_("L", "N", "B", "C", &rows, &Cols, &ib, V(i), &FN, &FT[size_t(b) * FNB * FNB], &FNB, z,
              &FN, work.data(), &Cols, 1, 1, 1, 1);
    }
  }

 private:
  const double *V(int i) const { return FA.data() + size_t(i + 1) * FN; }

  const TDoubleArray &FA;
  int FN, FNB = 1, FBlocks = 0;
  const TDoubleArray &FTau;
  TDoubleArray FT;
};

bool BackTransform(const TDoubleArray &a, int n, const TDoubleArray &tau, TDoubleArray &z,
                   int NThreads) {
  TBackTransform q(a, n, tau);
  const int width = BlockColumns(n), blocks = (n + width - 1) / width;
  return RunQuietJobs(q.Blocks(), NThreads, [&](int b) { q.FormFactor(b); }) &&
         RunQuietJobs(blocks, NThreads, [&](int b) {
           const int first = b * width;
           q.Apply(z.data() + size_t(first) * n, std::min(width, n - first));
         });
}

}  // namespace

bool DsyevdInOneCall(TDoubleArray &a, int n, TDoubleArray &w) {
  KeepBlasInCallingThread();
  int info = 0, lwork = -1, liwork = -1, isize = 0;
  double size = 0.0;
  dsyevd_("V", "U", &n, a.data(), &n, w.data(), &size, &lwork, &isize, &liwork, &info, 1, 1);
  if (info != 0) return false;
  lwork = static_cast<int>(size);
  liwork = isize;
  TDoubleArray work(lwork);
  std::vector<int> iwork(liwork);
  dsyevd_("V", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, iwork.data(), &liwork, &info,
          1, 1);
  return info == 0;
}

bool SymmetricEigen(TDoubleArray &a, int n, TDoubleArray &w, int NThreads,
                    int SerialReductionBelow) {
  KeepBlasInCallingThread();
  if (n < SplitFrom) return DsyevdInOneCall(a, n, w);
  const double sigma = ScaleFactor(a, n);
  if (sigma != 1.0)
    for (double &x : a) x *= sigma;
  TDoubleArray e(size_t(n), 0.0), tau(size_t(n), 0.0), z;
  // The reduction's team meets thousands of times: it takes only the idle cores, lest it wait for
  // its own helpers to get one. Its result is the same on any number of threads.
  const int team = std::min(NThreads, 1 + IdleCores());
  if (!TridiagonaliseOnThreads(a, n, w, e, tau, team, SerialReductionBelow) ||
      !TridiagonalEigenOnThreads(n, w, e, z, team) || !BackTransform(a, n, tau, z, NThreads))
    return false;
  a.swap(z);
  if (sigma != 1.0)
    for (double &x : w) x *= 1.0 / sigma;
  return true;
}
