// Divide and conquer as dstedc and dlaed0 take it, with the merges (dlaed1's deflation, dlaed3's
// secular equation and its products) written out so that their steps can be shared: at 500
// variables the last merge alone is most of dstedc's time, and LAPACK runs it on one thread.
#include "statistics/tridiagonaleigen.h"

#include "foundation/largeblocks.h"
#include "matrix/alignedcells.h"
#include "statistics/blasthreads.h"
#include "statistics/jobteam.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

extern "C" {
void dstedc_(const char *compz, const int *n, double *d, double *e, double *z, const int *ldz,
             double *work, const int *lwork, int *iwork, const int *liwork, int *info, size_t);
void dlaed2_(int *k, const int *n, const int *n1, double *d, double *q, const int *ldq, int *indxq,
             double *rho, double *z, double *dlamda, double *w, double *q2, int *indx, int *indxc,
             int *indxp, int *coltyp, int *info);
void dlaed4_(const int *n, const int *i, const double *d, const double *z, double *delta,
             const double *rho, double *dlam, int *info);
void dlamrg_(const int *n1, const int *n2, const double *a, const int *dtrd1, const int *dtrd2,
             int *index);
double dnrm2_(const int *n, const double *x, const int *incx);
void dgemm_(const char *transa, const char *transb, const int *m, const int *n, const int *k,
            const double *alpha, const double *a, const int *lda, const double *b, const int *ldb,
            const double *beta, double *c, const int *ldc, size_t, size_t);
double dlanst_(const char *norm, const int *n, const double *d, const double *e, size_t);
void dlascl_(const char *type, const int *kl, const int *ku, const double *cfrom, const double *cto,
             const int *m, const int *n, double *a, const int *lda, int *info, size_t);
double dlamch_(const char *cmach, size_t);
}

namespace {

// Subproblems of at most this order go to dstedc whole.
constexpr int LeafOrder = 96;
// Merges from this order on share their steps among the threads; smaller ones run whole, beside
// the other merges of their level.
constexpr int SharedMergeFrom = 192;
// Roots, weights and vectors per job, and the columns of one job's matrix product.
constexpr int RowsPerJob = 16;
constexpr int ProductColumns = 64;

// Runs Job(0 .. Jobs - 1): on the threads of a pool, or one after another on the caller.
using TRunner = std::function<bool(int Jobs, const std::function<void(int)> &Job)>;

int JobsFor(int Count, int PerJob) {
  return (Count + PerJob - 1) / PerJob;
}

// Scratch space left uninitialised, in huge pages where whole ones fit.
TAlignedCells Scratch(size_t Count) {
  TAlignedCells cells = NewAlignedCells(std::max<size_t>(Count, 1));
  AdviseHugePages(cells.get(), Count * sizeof(double));
  return cells;
}

// One merge of dlaed0's tree: the order-Size problem at Start of its block, torn after Cut rows.
struct TMergeNode {
  int Start, Size, Cut, Depth;
  double Rho;
};

// The merge of two solved halves, as dlaed1 does it: q (ldq) holds the halves' eigenvectors in
// its diagonal blocks, d their eigenvalues, indxq the permutations that sort each half; on return
// they hold the merged problem's, indxq sorting d. q2 and s: room for Size^2 values each.
class TMerge {
 public:
  TMerge(const TMergeNode &Node, double *d, double *q, int ldq, int *indxq, double *q2, double *s)
      : FM(Node.Size),
        FN1(Node.Cut),
        FLdq(ldq),
        FRho(Node.Rho),
        FD(d),
        FQ(q),
        FQ2(q2),
        FS(s),
        FIndxq(indxq),
        FDlamda(size_t(FM)),
        FW(size_t(FM)),
        FIndxc(size_t(FM)),
        FCtot{0, 0, 0} {}

  bool Run(const TRunner &Share) {
    if (!Deflate()) return false;
    if (FK == 0) {
      std::iota(FIndxq, FIndxq + FM, 1);
      return true;
    }
    std::atomic<bool> failed{false};
    if (!Share(JobsFor(FK, RowsPerJob),
               [&](int b) {
                 if (!Roots(b * RowsPerJob)) failed = true;
               }) ||
        failed)
      return false;
    if (FK >= 3 && !Share(JobsFor(FK, RowsPerJob), [&](int b) { Weights(b * RowsPerJob); }))
      return false;
    if (!Share(JobsFor(FK, RowsPerJob), [&](int b) { Vectors(b * RowsPerJob); })) return false;
    const int blocks = JobsFor(FK, ProductColumns);
    if (!Share(2 * blocks, [&](int b) { Product(b / blocks == 0, (b % blocks) * ProductColumns); }))
      return false;
    const int n2 = FM - FK, one = 1, back = -1;
    dlamrg_(&FK, &n2, FD, &one, &back, FIndxq);
    return true;
  }

 private:
  double &Q(int r, int c) const { return FQ[size_t(c) * FLdq + r]; }

  // z from the last row of the first half's vectors and the first of the second's, then
  // dlaed2's deflation: the FK values left for the secular equation, their vectors packed in q2.
  bool Deflate() {
    std::vector<double> z(static_cast<size_t>(FM));
    for (int j = 0; j < FN1; ++j) z[size_t(j)] = Q(FN1 - 1, j);
    for (int j = FN1; j < FM; ++j) z[size_t(j)] = Q(FN1, j);
    std::vector<int> indx(static_cast<size_t>(FM)), indxp(indx.size()), coltyp(indx.size());
    int info = 0;
    dlaed2_(&FK, &FM, &FN1, FD, FQ, &FLdq, FIndxq, &FRho, z.data(), FDlamda.data(), FW.data(), FQ2,
            indx.data(), FIndxc.data(), indxp.data(), coltyp.data(), &info);
    std::copy(coltyp.begin(), coltyp.begin() + 3, FCtot);
    return info == 0;
  }

  // dlaed4 for roots From .. From + RowsPerJob - 1: the root in d, its differences to the poles
  // in the first FK rows of its column of q.
  bool Roots(int From) {
    for (int j = From; j < std::min(FK, From + RowsPerJob); ++j) {
      int index = j + 1, info = 0;
      dlaed4_(&FK, &index, FDlamda.data(), FW.data(), &Q(0, j), &FRho, &FD[size_t(j)], &info);
      if (info != 0) return false;
    }
    return true;
  }

  // Gu and Eisenstat's weights, which make the vectors orthogonal to working precision: each a
  // product over the roots in dlaed3's order.
  void Weights(int From) {
    for (int i = From; i < std::min(FK, From + RowsPerJob); ++i) {
      double w = Q(i, i);
      const double pole = FDlamda[size_t(i)];
      for (int j = 0; j < FK; ++j)
        if (j != i) w *= Q(i, j) / (pole - FDlamda[size_t(j)]);
      FW[size_t(i)] = std::copysign(std::sqrt(-w), FW[size_t(i)]);
    }
  }

  // The rank-one problem's eigenvectors, rows in dlaed2's column-type order, into s (ld FK).
  void Vectors(int From) {
    std::vector<double> t(static_cast<size_t>(FK));
    const int one = 1;
    for (int j = From; j < std::min(FK, From + RowsPerJob); ++j) {
      double *s = FS + size_t(j) * FK;
      if (FK <= 2) {
        for (int i = 0; i < FK; ++i) s[i] = Q(FIndxc[size_t(i)] - 1, j);
        continue;
      }
      for (int i = 0; i < FK; ++i) t[size_t(i)] = FW[size_t(i)] / Q(i, j);
      const double norm = dnrm2_(&FK, t.data(), &one);
      for (int i = 0; i < FK; ++i) s[i] = t[size_t(FIndxc[size_t(i)] - 1)] / norm;
    }
  }

  // The merged vectors of columns From .. From + ProductColumns - 1, rows of the first half
  // (Upper) or of the second: the packed vectors of types 1 and 2 or 2 and 3 times s.
  void Product(bool Upper, int From) {
    const int cols = std::min(FK - From, ProductColumns);
    const int rows = Upper ? FN1 : FM - FN1,
              inner = Upper ? FCtot[0] + FCtot[1] : FCtot[1] + FCtot[2];
    const int firstRow = Upper ? 0 : FN1;
    if (inner == 0) {
      for (int c = From; c < From + cols; ++c) std::fill_n(&Q(firstRow, c), rows, 0.0);
      return;
    }
    const double *packed = Upper ? FQ2 : FQ2 + size_t(FN1) * (FCtot[0] + FCtot[1]);
    const double *s = FS + size_t(From) * FK + (Upper ? 0 : FCtot[0]);
    const double one = 1.0, zero = 0.0;
    dgemm_("N", "N", &rows, &cols, &inner, &one, packed, &rows, s, &FK, &zero, &Q(firstRow, From),
           &FLdq, 1, 1);
  }

  int FM, FN1, FLdq, FK = 0;
  double FRho, *FD, *FQ, *FQ2, *FS;
  int *FIndxq;
  std::vector<double> FDlamda, FW;
  std::vector<int> FIndxc;
  int FCtot[3];
};

// Tears the problem at Start (Size rows) in halves down to leaves, as dlaed0 does: each merge's
// Rho is the off-diagonal element at its cut, taken from the diagonal on both sides.
void Tear(int Start, int Size, int Depth, double *d, const double *e, std::vector<int> &Leaves,
          std::vector<TMergeNode> &Merges) {
  if (Size <= LeafOrder) {
    Leaves.push_back(Start);
    Leaves.push_back(Size);
    return;
  }
  const int cut = Size / 2;
  const double rho = e[Start + cut - 1];
  d[Start + cut - 1] -= std::fabs(rho);
  d[Start + cut] -= std::fabs(rho);
  Tear(Start, cut, Depth + 1, d, e, Leaves, Merges);
  Tear(Start + cut, Size - cut, Depth + 1, d, e, Leaves, Merges);
  Merges.push_back({Start, Size, cut, Depth, rho});
}

// Solves the unreduced, scaled block of order m at d, e, its vectors into q (ldq), which holds
// zeros; indxq (m) then sorts d.
bool DivideAndConquer(int m, double *d, double *e, double *q, int ldq, int *indxq, TJobTeam &Team) {
  std::vector<int> leaves;
  std::vector<TMergeNode> merges;
  Tear(0, m, 0, d, e, leaves, merges);
  std::atomic<bool> failed{false};
  Team.Share(int(leaves.size() / 2), [&](int i) {
    const int start = leaves[size_t(2 * i)], size = leaves[size_t(2 * i + 1)];
    if (!DstedcInOneCall(size, d + start, e + start, q + size_t(start) * ldq + start, ldq))
      failed = true;
    std::iota(indxq + start, indxq + start + size, 1);
  });
  if (failed) return false;
  // The merges of a level in turn from the deepest; room for their work at Start times the
  // level's widest, which keeps the merges of one level apart.
  std::stable_sort(merges.begin(), merges.end(),
                   [](const TMergeNode &a, const TMergeNode &b) { return a.Depth > b.Depth; });
  const TAlignedCells q2 = Scratch(size_t(m) * m), s = Scratch(size_t(m) * m);
  const TRunner alone = [](int Jobs, const std::function<void(int)> &Job) {
    for (int i = 0; i < Jobs; ++i) Job(i);
    return true;
  };
  const TRunner shared = [&](int Jobs, const std::function<void(int)> &Job) {
    Team.Share(Jobs, [&Job](int i) { Job(i); });
    return true;
  };
  for (size_t first = 0; first < merges.size();) {
    size_t last = first;
    int widest = 0;
    for (; last < merges.size() && merges[last].Depth == merges[first].Depth; ++last)
      widest = std::max(widest, merges[last].Size);
    const auto merge = [&](size_t i, const TRunner &run) {
      const TMergeNode &node = merges[i];
      const size_t room = size_t(node.Start) * widest;
      TMerge work(node, d + node.Start, q + size_t(node.Start) * ldq + node.Start, ldq,
                  indxq + node.Start, q2.get() + room, s.get() + room);
      if (!work.Run(run)) failed = true;
    };
    if (widest >= SharedMergeFrom)
      for (size_t i = first; i < last && !failed; ++i) merge(i, shared);
    else
      Team.Share(int(last - first), [&](int i) { merge(first + size_t(i), alone); });
    if (failed) return false;
    first = last;
  }
  return true;
}

// The columns and values of the block at Start (m rows) in the order indxq gives, as dlaed0 leaves
// them.
void Reorder(int n, int Start, int m, const int *indxq, TDoubleArray &d, TDoubleArray &z,
             TJobTeam &Team) {
  const TAlignedCells vectors = Scratch(size_t(m) * m);
  std::vector<double> values(static_cast<size_t>(m));
  const int chunks = JobsFor(m, ProductColumns);
  Team.Share(chunks, [&](int b) {
    for (int i = b * ProductColumns; i < std::min(m, (b + 1) * ProductColumns); ++i) {
      const int from = Start + indxq[i] - 1;
      values[size_t(i)] = d[size_t(from)];
      std::copy_n(&z[size_t(from) * n + Start], m, vectors.get() + size_t(i) * m);
    }
  });
  std::copy(values.begin(), values.end(), d.begin() + Start);
  Team.Share(chunks, [&](int b) {
    for (int i = b * ProductColumns; i < std::min(m, (b + 1) * ProductColumns); ++i)
      std::copy_n(vectors.get() + size_t(i) * m, m, &z[size_t(Start + i) * n + Start]);
  });
}

// Solves the unreduced block at Start (m > 1 rows) in place, scaled to a largest element of 1 as
// dstedc scales it.
bool SolveBlock(int n, int Start, int m, TDoubleArray &d, TDoubleArray &e, TDoubleArray &z,
                TJobTeam &Team) {
  double *db = &d[size_t(Start)], *eb = &e[size_t(Start)], *zb = &z[size_t(Start) * n + Start];
  if (m <= LeafOrder) return DstedcInOneCall(m, db, eb, zb, n);
  const int zeroBands = 0, one = 1, offDiagonal = m - 1;
  const double unit = 1.0, norm = dlanst_("M", &m, db, eb, 1);
  int info = 0;
  dlascl_("G", &zeroBands, &zeroBands, &norm, &unit, &m, &one, db, &m, &info, 1);
  dlascl_("G", &zeroBands, &zeroBands, &norm, &unit, &offDiagonal, &one, eb, &offDiagonal, &info,
          1);
  std::vector<int> indxq(static_cast<size_t>(m));
  if (!DivideAndConquer(m, db, eb, zb, n, indxq.data(), Team)) return false;
  Reorder(n, Start, m, indxq.data(), d, z, Team);
  dlascl_("G", &zeroBands, &zeroBands, &unit, &norm, &m, &one, db, &m, &info, 1);
  return info == 0;
}

// The values in ascending order, the vectors with them; equal values keep their order.
void SortValues(int n, TDoubleArray &d, TDoubleArray &z) {
  if (std::is_sorted(d.begin(), d.begin() + n)) return;
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return d[size_t(a)] < d[size_t(b)]; });
  TDoubleArray values(static_cast<size_t>(n)), vectors(size_t(n) * n);
  for (int i = 0; i < n; ++i) {
    values[size_t(i)] = d[size_t(order[size_t(i)])];
    std::copy_n(&z[size_t(order[size_t(i)]) * n], n, &vectors[size_t(i) * n]);
  }
  std::copy(values.begin(), values.end(), d.begin());
  z.swap(vectors);
}

}  // namespace

bool DstedcInOneCall(int n, double *d, double *e, double *z, int ldz) {
  KeepBlasInCallingThread();
  int info = 0, lwork = -1, liwork = -1, isize = 0;
  double size = 0.0;
  dstedc_("I", &n, d, e, z, &ldz, &size, &lwork, &isize, &liwork, &info, 1);
  if (info != 0) return false;
  lwork = static_cast<int>(size);
  liwork = isize;
  std::vector<double> work(static_cast<size_t>(lwork));
  std::vector<int> iwork(static_cast<size_t>(liwork));
  dstedc_("I", &n, d, e, z, &ldz, work.data(), &lwork, iwork.data(), &liwork, &info, 1);
  return info == 0;
}

bool TridiagonalEigenOnThreads(int n, TDoubleArray &d, TDoubleArray &e, TDoubleArray &z,
                               int NThreads) {
  KeepBlasInCallingThread();
  ReserveLarge(z, size_t(n) * n);
  z.assign(size_t(n) * n, 0.0);
  if (n <= LeafOrder) return DstedcInOneCall(n, d.data(), e.data(), z.data(), n);
  // Independent blocks where an off-diagonal element is negligible beside its diagonal
  // neighbours, by dstedc's rule.
  const double eps = dlamch_("E", 1);
  TJobTeam team(std::max(0, NThreads - 1));
  for (int start = 0; start < n;) {
    int finish = start;
    while (finish < n - 1 &&
           std::fabs(e[size_t(finish)]) > eps * std::sqrt(std::fabs(d[size_t(finish)])) *
                                              std::sqrt(std::fabs(d[size_t(finish) + 1])))
      ++finish;
    const int m = finish - start + 1;
    if (m == 1)
      z[size_t(start) * n + start] = 1.0;
    else if (!SolveBlock(n, start, m, d, e, z, team))
      return false;
    start = finish + 1;
  }
  SortValues(n, d, z);
  return true;
}
