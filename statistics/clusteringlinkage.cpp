// Agglomerative hierarchical clustering: the closest pair of clusters merges, step by step.
#include "statistics/clustering.h"

#include "foundation/calcprogress.h"
#include "foundation/largeblocks.h"
#include "foundation/processors.h"
#include "matrix/intmatrix.h"
#include "matrix/rowdistances.h"
#include "matrix/vector.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace {

[[gnu::always_inline]] inline double LanceWilliamsOf(TClusterMethod Method, double alpha,
                                                     double duk, double dvk, double duv, double nu,
                                                     double nv, double nk) {
  switch (Method) {
    case cmSingleLink:
      return std::min(duk, dvk);
    case cmCompleteLink:
      return std::max(duk, dvk);
    case cmWard:
      return ((nu + nk) * duk + (nv + nk) * dvk - nk * duv) / (nu + nv + nk);
    case cmAvgLink:
      return (duk + dvk) / 2;
    case cmFlexLink:
      return alpha * (duk + dvk) + (1 - 2 * alpha) * duv;
    case cmUpgma:
      return (nu * duk + nv * dvk) / (nu + nv);
  }
  return 0;
}

}  // namespace

double LanceWilliams(TClusterMethod Method, double alpha, double duk, double dvk, double duv,
                     double nu, double nv, double nk) {
  return LanceWilliamsOf(Method, alpha, duk, dvk, duv, nu, nv, nk);
}

namespace {

// The distances between the active clusters (the pairs i < j, one slot per cluster) and, for every
// active cluster i, its nearest later cluster: the smallest distance to an active j > i, of equal
// ones the smallest j. The rows wait in a heap ordered by (distance, i), so its top is the pair a
// search of all pairs would take: the smallest distance, of equal ones the first pair in (i, j)
// order. A row whose nearest cluster merged or left keeps its old distance as a lower bound and
// is searched again only when it comes to the top.
class TClusterDistances {
 public:
  // The distances are not cleared: each row's job writes its own, so that the threads share the
  // page faults of the large block.
  explicit TClusterDistances(int n)
      : FD(TLargeBlockAllocator<double>().allocate(Cells(n)), TRelease{Cells(n)}),
        FBase(n),
        FActive(n),
        FMin(n),
        FNb(n),
        FExact(n),
        FPlace(n, -1) {
    std::ptrdiff_t block = 0;
    for (int i = 0; i < n; ++i) {
      const int b = i / kLanes, first = b * kLanes + 1;
      FBase[i] = block - std::ptrdiff_t(first) * kLanes + i % kLanes;
      if (i % kLanes == kLanes - 1 || i == n - 1) block += std::ptrdiff_t(n - first) * kLanes;
    }
    std::iota(FActive.begin(), FActive.end(), 0);
  }

  // Fill(i, j0, m, out) writes the distances of row i to the rows j0..j0+m-1 into out; each row
  // is searched while it is still in the cache. Blocks of rows run on Threads threads in jobs of
  // about equal pair counts (one thread: on the calling one). False when aborted.
  template <class TFill>
  bool Prepare(TFill Fill, int Threads) {
    const int n = int(FActive.size());
    const int jobs = Threads > 1 ? 8 * Threads : 1;
    std::vector<int> first(jobs + 1, n - 1);
    first[0] = 0;
    const double pairs = double(n) * (n - 1) / 2;
    for (int i = kLanes, job = 1; i + 1 < n && job < jobs; i += kLanes)
      if (double(CondensedIndex(n, i, i + 1)) >= pairs * job / jobs) first[job++] = i;
    const auto rows = [&](int job) {
      // Partners a block at a time keep the partial sums in the first-level cache.
      constexpr int partners = 256;
      double block[partners];
      for (int i = first[job]; i < first[job + 1]; ++i) {
        double *row = FD.get() + FBase[i];
        for (int j0 = i + 1; j0 < n; j0 += partners) {
          const int m = std::min(partners, n - j0);
          Fill(i, j0, m, block);
          for (int k = 0; k < m; ++k) row[std::ptrdiff_t(j0 + k) * kLanes] = block[k];
        }
        Search(i);
      }
    };
    if (jobs == 1) {
      rows(0);
    } else if (!TWorkPool(jobs, rows).Run(Threads, true)) {
      return false;
    }
    for (int i = 0; i + 1 < n; ++i) {
      FPlace[i] = int(FHeap.size());
      FHeap.push_back(i);
    }
    for (int p = int(FHeap.size()) / 2; p >= 0; --p) Down(p);
    return !CalcAbort;
  }

  // The pair to merge next, u < v.
  void Closest(int &u, int &v, double &d) {
    for (;;) {
      const int i = FHeap.front();
      if (FExact[i]) {
        u = i;
        v = FNb[i];
        d = FMin[i];
        return;
      }
      Search(i);
      Down(0);
    }
  }

  // The union of u and v lives on in v, its distance to every other active cluster k being
  // Union(d(k, u), d(k, v), k); u leaves.
  template <class TUnion>
  void Merge(int u, int v, TUnion Union) {
    Remove(u);
    const auto uAt = std::lower_bound(FActive.begin(), FActive.end(), u);
    const int below = int(uAt - FActive.begin());
    FActive.erase(uAt);
    const int *active = FActive.data();
    const int beforeV =
        int(std::lower_bound(FActive.begin() + below, FActive.end(), v) - FActive.begin());
    const int m = int(FActive.size());
    // Rows before u hold both distances, rows between u and v the one to v; the cache lines of
    // the rows sixteen blocks further on are fetched meanwhile.
    constexpr int ahead = 16 * kLanes;
    for (int q = 0; q < below; ++q) {
      const int f = active[std::min(q + ahead, beforeV - 1)];
      __builtin_prefetch(&At(f, v), 1);
      if (f < u) __builtin_prefetch(&At(f, u));
      const int k = active[q];
      double &dkv = At(k, v);
      dkv = Union(At(k, u), dkv, k);
      Lowered(k, u, v, dkv);
    }
    for (int q = below; q < beforeV; ++q) {
      __builtin_prefetch(&At(active[std::min(q + ahead, beforeV - 1)], v), 1);
      const int k = active[q];
      double &dkv = At(k, v);
      dkv = Union(At(u, k), dkv, k);
      Lowered(k, u, v, dkv);
    }
    // The rows after v: v's own row, searched as it is updated (as Search does).
    if (beforeV + 1 == m) return;  // v is the last cluster, which has no row in the heap
    int best = active[beforeV + 1];
    double bestDist = std::numeric_limits<double>::quiet_NaN();
    for (int q = beforeV + 1; q < m; ++q) {
      const int k = active[q];
      double &dvk = At(v, k);
      dvk = Union(At(u, k), dvk, k);
      if (q == beforeV + 1 || dvk < bestDist) {
        bestDist = dvk;
        best = k;
      }
    }
    FMin[v] = bestDist;
    FNb[v] = best;
    FExact[v] = true;
    Up(FPlace[v]);
    Down(FPlace[v]);
  }

 private:
  // Row k < v after its distance to v became d and u left.
  void Lowered(int k, int u, int v, double d) {
    const double min = FMin[k];
    if (d < min) {
      FMin[k] = d;
      FNb[k] = v;
      FExact[k] = true;
      Up(FPlace[k]);
      return;
    }
    // Without branches: which case holds depends on the data.
    const int nb = FNb[k];
    const bool exact = FExact[k];
    FExact[k] = exact && (nb == v ? d == min : nb != u);
    FNb[k] = exact && d == min && v < nb ? v : nb;
  }

  // The exact nearest later cluster of row i (which has one).
  void Search(int i) {
    auto q = std::upper_bound(FActive.begin(), FActive.end(), i);
    int best = *q;
    double bestDist = At(i, best);
    for (++q; q != FActive.end(); ++q)
      if (At(i, *q) < bestDist) {
        bestDist = At(i, *q);
        best = *q;
      }
    FMin[i] = bestDist;
    FNb[i] = best;
    FExact[i] = true;
  }

  bool Before(int a, int b) const { return FMin[a] < FMin[b] || (FMin[a] == FMin[b] && a < b); }
  void Put(int p, int row) {
    FHeap[p] = row;
    FPlace[row] = p;
  }
  void Up(int p) {
    const int row = FHeap[p];
    while (p > 0 && Before(row, FHeap[(p - 1) / 2])) {
      Put(p, FHeap[(p - 1) / 2]);
      p = (p - 1) / 2;
    }
    Put(p, row);
  }
  void Down(int p) {
    const int size = int(FHeap.size());
    if (p >= size) return;
    const int row = FHeap[p];
    for (;;) {
      int c = 2 * p + 1;
      if (c >= size) break;
      if (c + 1 < size && Before(FHeap[c + 1], FHeap[c])) ++c;
      if (!Before(FHeap[c], row)) break;
      Put(p, FHeap[c]);
      p = c;
    }
    Put(p, row);
  }
  void Remove(int row) {
    const int p = FPlace[row];
    if (p < 0) return;
    FPlace[row] = -1;
    const int last = FHeap.back();
    FHeap.pop_back();
    if (last == row) return;
    Put(p, last);
    Up(p);
    Down(FPlace[last]);
  }

  // Rows in blocks of kLanes, each block column after column, so that the distances of a cluster
  // to the rows of a block share a cache line when a merge updates them.
  static constexpr int kLanes = 4;
  static size_t Cells(int n) {
    size_t cells = 0;
    for (int first = 1; first < n; first += kLanes) cells += size_t(n - first) * kLanes;
    return cells;
  }
  // The distance of i < j.
  double &At(int i, int j) { return FD[FBase[i] + std::ptrdiff_t(j) * kLanes]; }

  struct TRelease {
    size_t Count;
    void operator()(double *p) const { TLargeBlockAllocator<double>().deallocate(p, Count); }
  };
  std::unique_ptr<double[], TRelease> FD;
  std::vector<std::ptrdiff_t> FBase;
  std::vector<int> FActive;  // ascending
  std::vector<double> FMin;  // distance to the nearest later cluster, or a lower bound of it
  std::vector<int> FNb;
  std::vector<char> FExact;  // FMin and FNb are exact
  std::vector<int> FHeap, FPlace;
};

// Leaf order of the dendrogram: the children of the last merge, every inner node replaced by
// (second child, first child) until only leaves remain; inner nodes at the mean of their children.
void PlaceNodes(const TInt2DArray &Merges, int n, TVector *Positions) {
  std::vector<double> pos(2 * n - 1, 0.0);
  std::vector<int> stack = {Merges[1][n - 2], Merges[0][n - 2]};
  int place = 0;
  while (!stack.empty()) {
    const int node = stack.back();
    stack.pop_back();
    if (node <= n) {
      pos[node - 1] = ++place;
    } else {
      stack.push_back(Merges[0][node - n - 1]);
      stack.push_back(Merges[1][node - n - 1]);
    }
  }
  for (int s = 1; s < n; ++s)
    pos[n + s - 1] = (pos[Merges[0][s - 1] - 1] + pos[Merges[1][s - 1] - 1]) / 2;
  std::copy(pos.begin(), pos.end(), Positions->Values());
  Positions->Changed();
}

// The steps as they are found: merged slots u < v (the union lives on in v) and the height.
class TMergeSteps {
 public:
  explicit TMergeSteps(int n) : FN(n), Merges(3, TIntArray(n - 1, 0)), Heights(n - 1), FNumber(n) {
    for (int i = 0; i < n; ++i) FNumber[i] = i + 1;
  }
  void Add(int u, int v, double height) {
    Merges[0][FStep] = FNumber[u];
    Merges[1][FStep] = FNumber[v];
    Merges[2][FStep] = FN + FStep + 1;
    Heights[FStep] = height;
    FNumber[v] = FN + ++FStep;
  }

 private:
  const int FN;
  int FStep = 0;

 public:
  TInt2DArray Merges;
  std::vector<double> Heights;

 private:
  std::vector<int> FNumber;
};

// Single linkage from the minimum spanning tree (Prim's algorithm, the distances computed as they
// are needed). When the tree's edge lengths all differ, every step of the pair search has exactly
// one closest pair of clusters, joined by the shortest tree edge left, and the minima are the
// lengths themselves; so the steps come out as the search would take them. False, with nothing
// added, when two edges are equally long or a distance is not a number (the search then decides).
bool SingleLinkageByTree(const TMatrix &Data, TDistMode Mode, TMergeSteps &Steps) {
  struct TEdge {
    double d;
    int a, b;
  };
  const int n = Data.NrOfRows();
  // The objects not yet in the tree stay in places 0..left-1 of these copies.
  TDouble2DArray x = Data.Mat;
  std::vector<double> sqr(n), dist(n), best(n, std::numeric_limits<double>::infinity());
  if (Mode == dmJaccard || Mode == dmDice)
    for (int r = 0; r < n; ++r) sqr[r] = RowSumOfSquares(x, r);
  std::vector<int> obj(n), from(n, 0);
  std::iota(obj.begin(), obj.end(), 0);
  std::vector<TEdge> edges;
  edges.reserve(n - 1);
  bool nan = false;
  for (int left = n - 1; left > 0; --left) {
    if (CalcAbort) return false;
    // The object in place left has just joined the tree.
    if (Data.NrOfColumns() > 0)
      RowDistances(x, Mode, sqr.data(), left, 0, left, dist.data());
    else
      std::fill(dist.begin(), dist.end(), 0.0);
    int pick = 0;
    for (int q = 0; q < left; ++q) {
      nan |= std::isnan(dist[q]);
      if (dist[q] < best[q]) {
        best[q] = dist[q];
        from[q] = obj[left];
      }
      if (best[q] < best[pick]) pick = q;
    }
    edges.push_back({best[pick], from[pick], obj[pick]});
    const int last = left - 1;
    for (TDoubleArray &col : x) std::swap(col[pick], col[last]);
    std::swap(sqr[pick], sqr[last]);
    std::swap(obj[pick], obj[last]);
    std::swap(best[pick], best[last]);
    std::swap(from[pick], from[last]);
  }
  if (nan) return false;
  std::sort(edges.begin(), edges.end(), [](const TEdge &x, const TEdge &y) { return x.d < y.d; });
  for (size_t e = 1; e < edges.size(); ++e)
    if (edges[e].d == edges[e - 1].d) return false;
  // Union-find over the objects; a cluster's slot is its highest object.
  std::vector<int> parent(n), slot(n);
  for (int i = 0; i < n; ++i) parent[i] = slot[i] = i;
  auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const TEdge &e : edges) {
    const int ra = root(e.a), rb = root(e.b);
    const int u = std::min(slot[ra], slot[rb]), v = std::max(slot[ra], slot[rb]);
    Steps.Add(u, v, e.d);
    parent[ra] = rb;
    slot[rb] = v;
  }
  return true;
}

// The distances of the rows of Data; a user's measure is asked on the calling thread, one pair at
// a time.
bool PrepareDistances(const TMatrix &Data, TDistMode Mode, TClusterDistances &D) {
  const int n = Data.NrOfRows();
  const std::vector<double> sqr = RowSquaresFor(Data.Mat, Mode, n);
  const auto fill = [&](int i, int j0, int m, double *out) {
    BlockDistances(Data, Mode, sqr.data(), i, j0, m, out);
  };
  // Below this many pairs the threads would cost more than they save.
  constexpr double minPairsForThreads = 1 << 18;
  const bool threads = Mode != dmUserDef && double(n) * (n - 1) / 2 >= minPairsForThreads;
  return D.Prepare(fill, threads ? UsableProcessorCount() : 1);
}

// The search of the closest pair and the Lance-Williams update, step by step.
// M is the method, or -1 for Method.
template <int M>
bool MergeBySearch(TClusterDistances &C, int n, TClusterMethod Method, double alpha,
                   QObject *Sender, const TClusterProgressProc &Progress, TMergeSteps &Steps) {
  std::vector<int> size(n, 1);
  for (int s = 1; s < n; ++s) {
    if (CalcAbort) return false;
    AdvanceCalcProgress();
    if (Progress) Progress(Sender, CalcProgressCount, double(s) / n * 100);
    int u, v;
    double duv;
    C.Closest(u, v, duv);
    const double nu = size[u], nv = size[v];
    C.Merge(u, v, [&](double duk, double dvk, int k) {
      return LanceWilliamsOf(M < 0 ? Method : TClusterMethod(M), alpha, duk, dvk, duv, nu, nv,
                             size[k]);
    });
    Steps.Add(u, v, duv);
    size[v] += size[u];
  }
  return !CalcAbort;
}

bool MergeBySearchWith(TClusterMethod Method, TClusterDistances &D, int n, double alpha,
                       QObject *Sender, const TClusterProgressProc &Progress, TMergeSteps &Steps) {
  switch (Method) {
    case cmSingleLink:
      return MergeBySearch<cmSingleLink>(D, n, Method, alpha, Sender, Progress, Steps);
    case cmCompleteLink:
      return MergeBySearch<cmCompleteLink>(D, n, Method, alpha, Sender, Progress, Steps);
    case cmWard:
      return MergeBySearch<cmWard>(D, n, Method, alpha, Sender, Progress, Steps);
    case cmAvgLink:
      return MergeBySearch<cmAvgLink>(D, n, Method, alpha, Sender, Progress, Steps);
    case cmFlexLink:
      return MergeBySearch<cmFlexLink>(D, n, Method, alpha, Sender, Progress, Steps);
    case cmUpgma:
      return MergeBySearch<cmUpgma>(D, n, Method, alpha, Sender, Progress, Steps);
  }
  return MergeBySearch<-1>(D, n, Method, alpha, Sender, Progress, Steps);
}

}  // namespace

int HierarchicalClustering(QObject *Sender, TMatrix *Data, TDistMode DistMode,
                           TClusterMethod Method, double alpha, TIntMatrix *MergeMat,
                           TVector *Heights, TVector *Positions,
                           const TClusterProgressProc &Progress,
                           const TOnCalcDistanceEvent &DistEvent) {
  if (Progress) Progress(Sender, CalcProgressCount, 0);
  alpha = std::clamp(alpha, 0.5, 1.0);
  const int n = Data->NrOfRows();
  if (n < 2) return 0;

  if (Heights->NrOfElem() != n - 1) Heights->Resize(n - 1);
  if (Positions->NrOfElem() != 2 * n - 1) Positions->Resize(2 * n - 1);
  if (MergeMat->NrOfColumns() != 3 || MergeMat->NrOfRows() != n - 1) MergeMat->Resize(3, n - 1);
  CalcAbort = false;
  TMergeSteps steps(n);
  bool done = Method == cmSingleLink && DistMode != dmUserDef &&
              SingleLinkageByTree(*Data, DistMode, steps);
  if (done) {
    for (int s = 1; s < n && !CalcAbort; ++s) {
      AdvanceCalcProgress();
      if (Progress) Progress(Sender, CalcProgressCount, double(s) / n * 100);
    }
    done = !CalcAbort;
  } else if (!CalcAbort) {
    TClusterDistances dist(n);
    const TOnCalcDistanceEvent savedEvent = Data->OnCalcDistance;
    Data->OnCalcDistance = DistEvent;
    done = PrepareDistances(*Data, DistMode, dist);
    Data->OnCalcDistance = savedEvent;
    done = done && MergeBySearchWith(Method, dist, n, alpha, Sender, Progress, steps);
  }
  if (!done) {
    Positions->Clear();
    Heights->Clear();
    MergeMat->Fill(0);
    return -1;
  }
  MergeMat->CopyFromArray(steps.Merges, 0, 0, 2, n - 2, 1, 1);
  std::copy(steps.Heights.begin(), steps.Heights.end(), Heights->Values());
  Heights->Changed();
  PlaceNodes(steps.Merges, n, Positions);
  return 0;
}
