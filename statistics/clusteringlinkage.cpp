// Agglomerative hierarchical clustering: the closest pair of clusters merges, step by step.
#include "statistics/clustering.h"

#include "foundation/calcprogress.h"
#include "matrix/intmatrix.h"
#include "matrix/rowdistances.h"
#include "matrix/vector.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// The distances between the active clusters (condensed, one slot per cluster) and, for every
// active cluster i, its nearest later cluster: the smallest distance to an active j > i, of equal
// ones the smallest j. The rows wait in a heap ordered by (distance, i), so its top is the pair a
// search of all pairs would take: the smallest distance, of equal ones the first pair in (i, j)
// order. A row whose nearest cluster merged or left keeps its old distance as a lower bound and
// is searched again only when it comes to the top.
class TClusterDistances {
 public:
  TClusterDistances(std::vector<double> &&D, int n)
      : FD(std::move(D)),
        FN(n),
        FBase(n),
        FNext(n + 1),
        FPrev(n + 1),
        FMin(n),
        FNb(n),
        FExact(n),
        FPlace(n, -1) {
    for (int i = 0; i < n; ++i) {
      FBase[i] = std::ptrdiff_t(CondensedIndex(n, i, i + 1)) - (i + 1);
      FNext[i] = i + 1;
      FPrev[i + 1] = i;
    }
    FFirst = 0;
    for (int i = 0; i + 1 < n; ++i) {
      Search(i);
      FPlace[i] = int(FHeap.size());
      FHeap.push_back(i);
    }
    for (int p = int(FHeap.size()) / 2; p >= 0; --p) Down(p);
  }

  // Distance of the active clusters i != j.
  double &Dist(int i, int j) { return i < j ? FD[FBase[i] + j] : FD[FBase[j] + i]; }
  int First() const { return FFirst; }
  // The active cluster after i, or n.
  int After(int i) const { return FNext[i]; }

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

  // After the distances of v to every other active cluster were replaced by those of the union
  // of u and v, which lives on in v; u leaves.
  void Merged(int u, int v) {
    Remove(u);
    if (u == FFirst)
      FFirst = FNext[u];
    else
      FNext[FPrev[u]] = FNext[u];
    FPrev[FNext[u]] = FPrev[u];
    for (int k = FFirst; k < v; k = FNext[k]) {
      const double d = FD[FBase[k] + v];
      if (d < FMin[k]) {
        FMin[k] = d;
        FNb[k] = v;
        FExact[k] = true;
        Up(FPlace[k]);
      } else if (!FExact[k]) {
        continue;
      } else if (FNb[k] == v) {
        FExact[k] = d == FMin[k];
      } else if (FNb[k] == u) {
        FExact[k] = false;
      } else if (d == FMin[k] && v < FNb[k]) {
        FNb[k] = v;
      }
    }
    if (FPlace[v] >= 0) {
      Search(v);
      Up(FPlace[v]);
      Down(FPlace[v]);
    }
  }

 private:
  // The exact nearest later cluster of row i (which has one).
  void Search(int i) {
    const double *row = FD.data() + FBase[i];
    int best = FNext[i];
    double bestDist = row[best];
    for (int j = FNext[best]; j < FN; j = FNext[j])
      if (row[j] < bestDist) {
        bestDist = row[j];
        best = j;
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

  std::vector<double> FD;
  const int FN;
  std::vector<std::ptrdiff_t> FBase;  // FD[FBase[i] + j] is the pair i < j
  std::vector<int> FNext, FPrev;      // the active clusters as a linked list
  int FFirst = 0;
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

// The search of the closest pair and the Lance-Williams update, step by step.
bool MergeBySearch(std::vector<double> &&D, int n, TClusterMethod Method, double alpha,
                   QObject *Sender, const TClusterProgressProc &Progress, TMergeSteps &Steps) {
  TClusterDistances C(std::move(D), n);
  std::vector<int> size(n, 1);
  for (int s = 1; s < n; ++s) {
    if (CalcAbort) return false;
    AdvanceCalcProgress();
    if (Progress) Progress(Sender, CalcProgressCount, double(s) / n * 100);
    int u, v;
    double duv;
    C.Closest(u, v, duv);
    for (int k = C.First(); k < n; k = C.After(k)) {
      if (k == u || k == v) continue;
      double &dkv = C.Dist(k, v);
      dkv = LanceWilliams(Method, alpha, C.Dist(k, u), dkv, duv, size[u], size[v], size[k]);
    }
    Steps.Add(u, v, duv);
    size[v] += size[u];
    C.Merged(u, v);
  }
  return true;
}

}  // namespace

double LanceWilliams(TClusterMethod Method, double alpha, double duk, double dvk, double duv,
                     double nu, double nv, double nk) {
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
    for (int s = 1; s < n; ++s) {
      AdvanceCalcProgress();
      if (Progress) Progress(Sender, CalcProgressCount, double(s) / n * 100);
    }
  } else if (!CalcAbort) {
    std::vector<double> dist;
    const TOnCalcDistanceEvent savedEvent = Data->OnCalcDistance;
    Data->OnCalcDistance = DistEvent;
    Data->CalcCondensedDist(DistMode, dist);
    Data->OnCalcDistance = savedEvent;
    done = MergeBySearch(std::move(dist), n, Method, alpha, Sender, Progress, steps);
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
