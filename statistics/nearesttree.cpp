// The k-d tree of the nearest-neighbour lists and the runs of queries on worker threads.
#include "statistics/nearesttree.h"

#include "matrix/workpool.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

namespace {
// The order of the lists: nearer first, of equal distances the later point first. As the heap
// order it keeps the last candidate of the list on top.
template <class T>
bool Before(const T &a, const T &b) {
  return a.d < b.d || (a.d == b.d && a.obj > b.obj);
}

constexpr int kLeafSize = 16;
constexpr int kQueriesPerJob = 64;
}  // namespace

struct TNearestTree::TSearch {
  const double *q;
  const double *extra;
  int nExtra;
  std::vector<TCand> heap;
};

TNearestTree::TNearestTree(const double *Points, int n, int p, bool Manhattan, int Length,
                           double Cap)
    : FPoints(Points), FP(p), FManhattan(Manhattan), FLength(Length), FCap(Cap), FIndex(n) {
  std::iota(FIndex.begin(), FIndex.end(), 1);
  if (n > 0) Build(0, n);
}

int TNearestTree::Build(int lo, int hi) {
  const int id = int(FNodes.size());
  FNodes.push_back({lo, hi});
  if (hi - lo <= kLeafSize) return id;
  int axis = 0;
  double spread = -1;
  for (int c = 0; c < FP; ++c) {
    double mn = Point(FIndex[lo])[c], mx = mn;
    for (int i = lo + 1; i < hi; ++i) {
      mn = std::min(mn, Point(FIndex[i])[c]);
      mx = std::max(mx, Point(FIndex[i])[c]);
    }
    if (mx - mn > spread) spread = mx - mn, axis = c;
  }
  if (!(spread > 0)) return id;
  const int mid = (lo + hi) / 2;
  std::nth_element(FIndex.begin() + lo, FIndex.begin() + mid, FIndex.begin() + hi,
                   [&](int a, int b) { return Point(a)[axis] < Point(b)[axis]; });
  const double split = Point(FIndex[mid])[axis];
  const int left = Build(lo, mid);
  const int right = Build(mid, hi);
  FNodes[id].axis = axis;
  FNodes[id].split = split;
  FNodes[id].left = left;
  FNodes[id].right = right;
  return id;
}

double TNearestTree::Distance(const double *Query, int obj, const double *Extra, int NExtra) const {
  const double *z = Point(obj);
  double s = 0;
  if (FManhattan) {
    for (int c = 0; c < FP; ++c) s += std::fabs(Query[c] - z[c]);
    return s;
  }
  for (int c = 0; c < FP; ++c) s += (Query[c] - z[c]) * (Query[c] - z[c]);
  for (int c = 0; c < NExtra; ++c) s += Extra[c] * Extra[c];
  return std::sqrt(s);
}

void TNearestTree::Visit(int id, TSearch &s) const {
  const TNode &nd = FNodes[id];
  if (nd.axis < 0) {
    for (int i = nd.lo; i < nd.hi; ++i) {
      const TCand c = {Distance(s.q, FIndex[i], s.extra, s.nExtra), FIndex[i]};
      if (!(c.d <= FCap)) continue;
      if (s.heap.size() < size_t(FLength)) {
        s.heap.push_back(c);
        std::push_heap(s.heap.begin(), s.heap.end(), Before<TCand>);
      } else if (Before(c, s.heap.front())) {
        std::pop_heap(s.heap.begin(), s.heap.end(), Before<TCand>);
        s.heap.back() = c;
        std::push_heap(s.heap.begin(), s.heap.end(), Before<TCand>);
      }
    }
    return;
  }
  const double diff = s.q[nd.axis] - nd.split;
  Visit(diff < 0 ? nd.left : nd.right, s);
  // Points left of the split are <= split, right of it >= split; no distance across the split
  // falls below the one along its axis (the same rounding as Distance).
  const double bound = FManhattan ? std::fabs(diff) : std::sqrt(diff * diff);
  if (s.heap.size() < size_t(FLength) || !(bound > s.heap.front().d))
    Visit(diff < 0 ? nd.right : nd.left, s);
}

void TNearestTree::Nearest(const double *Query, int *Obj, double *Dist, const double *Extra,
                           int NExtra) const {
  TSearch s{Query, Extra, NExtra, {}};
  s.heap.reserve(FLength);
  if (!FNodes.empty()) Visit(0, s);
  std::sort_heap(s.heap.begin(), s.heap.end(), Before<TCand>);
  for (size_t j = 0; j < size_t(FLength); ++j) {
    Obj[j] = j < s.heap.size() ? s.heap[j].obj : 0;
    Dist[j] = j < s.heap.size() ? s.heap[j].d : FCap;
  }
}

void ForEachQueryRun(int Count, const std::function<void(int First, int Last)> &Job, int Threads) {
  const int jobs = (Count + kQueriesPerJob - 1) / kQueriesPerJob;
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = std::min(jobs, Threads > 0 ? Threads : cores);
  if (threads <= 1) {
    if (Count > 0) Job(0, Count - 1);
    return;
  }
  TWorkPool pool(
      jobs, [&](int j) { Job(j * kQueriesPerJob, std::min(Count, (j + 1) * kQueriesPerJob) - 1); });
  pool.Run(threads, false);
}
