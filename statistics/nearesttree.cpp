// The k-d tree of the nearest-neighbour lists and the runs of queries on worker threads.
#include "statistics/nearesttree.h"

#include "foundation/processors.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <new>
#include <numeric>
#include <thread>

namespace {
// The order of the lists: nearer first, of equal distances the later point first.
template <class T>
bool Before(const T &a, const T &b) {
  return a.d < b.d || (a.d == b.d && a.obj > b.obj);
}

constexpr int kLeafSize = 16;
constexpr int kQueriesPerJob = 64;
// From this many points the tree's eight subtrees below the third level are built on threads.
constexpr int kThreadedFrom = 20000;
constexpr int kThreadedDepth = 3;
}  // namespace

struct TNearestTree::TSearch {
  const double *q;
  const double *extra;
  int nExtra;
  // The list so far, in its order.
  std::vector<TCand> list;
  // How far the query lies outside the region of the node being visited, per axis (0 inside).
  std::vector<double> outside;
};

// The split's keys and a node's points in their new order, at the node's places.
struct TNearestTree::TBuildRoom {
  struct TKey {
    double key;
    int place;
  };
  // Left uninitialised: every node writes its places before it reads them.
  std::unique_ptr<TKey[]> keys;
  std::unique_ptr<double[]> points;
  std::unique_ptr<int[]> numbers;
  // Subtrees left to be built on threads (their first and last place, the node that stands for
  // them).
  std::vector<std::array<int, 3>> later;
};

TNearestTree::TNearestTree(int n, int p, bool Manhattan, int Length, double Cap)
    : FP(p), FManhattan(Manhattan), FLength(Length), FCap(Cap), FIndex(n),
      FOrdered(size_t(n) * p) {
  std::iota(FIndex.begin(), FIndex.end(), 1);
}

TNearestTree::TNearestTree(const double *Points, int n, int p, bool Manhattan, int Length,
                           double Cap)
    : TNearestTree(n, p, Manhattan, Length, Cap) {
  std::copy_n(Points, FOrdered.size(), FOrdered.begin());
  BuildAll();
}

TNearestTree::TNearestTree(const std::vector<const double *> &Columns, int n, bool Manhattan,
                           int Length, double Cap)
    : TNearestTree(n, int(Columns.size()), Manhattan, Length, Cap) {
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < FP; ++c) FOrdered[size_t(r) * FP + c] = Columns[size_t(c)][r];
  BuildAll();
}

// The levels above kThreadedDepth are built on the calling thread, the subtrees below them on
// threads, each into nodes of its own that are then appended in the subtrees' order: the tree is
// the same on any number of threads.
void TNearestTree::BuildAll() {
  const int n = int(FIndex.size());
  if (n == 0) return;
  TBuildRoom room;
  room.keys.reset(new TBuildRoom::TKey[size_t(n)]);
  room.points.reset(new double[FOrdered.size()]);
  room.numbers.reset(new int[size_t(n)]);
  // Leaves hold at least half of kLeafSize points, so there are fewer than n / 4 nodes.
  FNodes.reserve(size_t(n) / 4 + 2);
  const bool threaded = n >= kThreadedFrom;
  Build(0, n, room, FNodes, threaded ? 0 : -1);
  if (room.later.empty()) return;
  std::vector<std::vector<TNode>> subtrees(room.later.size());
  const int cores = UsableProcessorCount();
  if (!RunQuietJobs(int(subtrees.size()), cores, [&](int t) {
        const auto &[lo, hi, stand] = room.later[size_t(t)];
        Build(lo, hi, room, subtrees[size_t(t)], -1);
      }))
    throw std::bad_alloc();
  for (size_t t = 0; t < subtrees.size(); ++t) {
    std::vector<TNode> &nodes = subtrees[t];
    // Local node j > 0 becomes offset + j; the root takes the place of the node standing for it.
    const int offset = int(FNodes.size()) - 1;
    for (TNode &nd : nodes)
      if (nd.axis >= 0) nd.left += offset, nd.right += offset;
    FNodes[size_t(room.later[t][2])] = nodes.front();
    FNodes.insert(FNodes.end(), nodes.begin() + 1, nodes.end());
  }
}

// Each node splits at the median of its widest axis; its points are moved so that the halves lie
// on either side of it. At Depth kThreadedDepth a node to be split is left for later.
int TNearestTree::Build(int lo, int hi, TBuildRoom &Room, std::vector<TNode> &Nodes, int Depth) {
  const int id = int(Nodes.size());
  Nodes.push_back({lo, hi});
  if (hi - lo <= kLeafSize) return id;
  if (Depth == kThreadedDepth) {
    Room.later.push_back({lo, hi, id});
    return id;
  }
  int axis = 0;
  double spread = -1;
  for (int c = 0; c < FP; ++c) {
    double mn = FOrdered[size_t(lo) * FP + c], mx = mn;
    for (int i = lo + 1; i < hi; ++i) {
      mn = std::min(mn, FOrdered[size_t(i) * FP + c]);
      mx = std::max(mx, FOrdered[size_t(i) * FP + c]);
    }
    if (mx - mn > spread) spread = mx - mn, axis = c;
  }
  if (!(spread > 0)) return id;
  const int mid = (lo + hi) / 2;
  TBuildRoom::TKey *keys = Room.keys.get();
  for (int i = lo; i < hi; ++i) keys[i] = {FOrdered[size_t(i) * FP + axis], i};
  std::nth_element(keys + lo, keys + mid, keys + hi,
                   [](const auto &a, const auto &b) { return a.key < b.key; });
  for (int j = lo; j < hi; ++j) Room.numbers[j] = FIndex[size_t(keys[j].place)];
  for (int c = 0; c < FP; ++c)
    for (int j = lo; j < hi; ++j)
      Room.points[size_t(j) * FP + c] = FOrdered[size_t(keys[j].place) * FP + c];
  std::copy(Room.points.get() + size_t(lo) * FP, Room.points.get() + size_t(hi) * FP,
            FOrdered.begin() + size_t(lo) * FP);
  std::copy(Room.numbers.get() + lo, Room.numbers.get() + hi, FIndex.begin() + lo);
  const double split = FOrdered[size_t(mid) * FP + axis];
  const int next = Depth < 0 ? -1 : Depth + 1;
  const int left = Build(lo, mid, Room, Nodes, next);
  const int right = Build(mid, hi, Room, Nodes, next);
  Nodes[size_t(id)].axis = axis;
  Nodes[size_t(id)].split = split;
  Nodes[size_t(id)].left = left;
  Nodes[size_t(id)].right = right;
  return id;
}

double TNearestTree::RegionSum(const TSearch &s) const {
  double b = 0;
  if (FManhattan) {
    for (int c = 0; c < FP; ++c) b += std::fabs(s.outside[size_t(c)]);
    return b;
  }
  for (int c = 0; c < FP; ++c) b += s.outside[size_t(c)] * s.outside[size_t(c)];
  return b;
}

bool TNearestTree::BeyondLast(double Sum, const TSearch &s) const {
  if (s.list.size() < size_t(FLength)) return false;
  const double last = s.list.back().d;
  if (FManhattan) return Sum > last;
  // A sum of squares this far beyond the last entry's square cannot have a root at or below it;
  // tiny distances, whose squares lose digits, take the root.
  if (last > 1e-150) return Sum > last * last * (1 + 1e-14);
  return std::sqrt(Sum) > last;
}

void TNearestTree::VisitLeaf(const TNode &Leaf, TSearch &s) const {
  std::vector<TCand> &list = s.list;
  for (int i = Leaf.lo; i < Leaf.hi; ++i) {
    const double *z = &FOrdered[size_t(i) * FP];
    double d = 0;
    if (FManhattan) {
      for (int c = 0; c < FP; ++c) d += std::fabs(s.q[c] - z[c]);
    } else {
      for (int c = 0; c < FP; ++c) d += (s.q[c] - z[c]) * (s.q[c] - z[c]);
      for (int c = 0; c < s.nExtra; ++c) d += s.extra[c] * s.extra[c];
      if (BeyondLast(d, s)) continue;
      d = std::sqrt(d);
    }
    const TCand c = {d, FIndex[size_t(i)]};
    const bool full = list.size() == size_t(FLength);
    if (!(c.d <= FCap) || (full && !Before(c, list.back()))) continue;
    if (full) list.pop_back();
    list.insert(std::upper_bound(list.begin(), list.end(), c, Before<TCand>), c);
  }
}

void TNearestTree::Visit(int id, TSearch &s) const {
  const TNode &nd = FNodes[size_t(id)];
  if (nd.axis < 0) return VisitLeaf(nd, s);
  const double diff = s.q[nd.axis] - nd.split;
  Visit(diff < 0 ? nd.left : nd.right, s);
  // Points left of the split are <= split, right of it >= split, so the query lies at least
  // |diff| outside the far side along the axis, and further than before: the region's sum adds
  // the same terms in the same order as the distance, each no larger, so it never exceeds the
  // distance's sum as rounded.
  double &outside = s.outside[size_t(nd.axis)];
  const double before = outside;
  outside = diff;
  if (!BeyondLast(RegionSum(s), s)) Visit(diff < 0 ? nd.right : nd.left, s);
  outside = before;
}

void TNearestTree::Nearest(const double *Query, int *Obj, double *Dist, const double *Extra,
                           int NExtra) const {
  TSearch s{Query, Extra, NExtra, {}, std::vector<double>(size_t(FP), 0.0)};
  s.list.reserve(size_t(FLength) + 1);
  if (!FNodes.empty()) Visit(0, s);
  for (size_t j = 0; j < size_t(FLength); ++j) {
    Obj[j] = j < s.list.size() ? s.list[j].obj : 0;
    Dist[j] = j < s.list.size() ? s.list[j].d : FCap;
  }
}

void ForEachQueryRun(int Count, const std::function<void(int First, int Last)> &Job, int Threads) {
  const int jobs = (Count + kQueriesPerJob - 1) / kQueriesPerJob;
  const int cores = UsableProcessorCount();
  const int threads = std::min(jobs, Threads > 0 ? Threads : cores);
  if (threads <= 1) {
    if (Count > 0) Job(0, Count - 1);
    return;
  }
  TWorkPool pool(
      jobs, [&](int j) { Job(j * kQueriesPerJob, std::min(Count, (j + 1) * kQueriesPerJob) - 1); });
  pool.Run(threads, false);
}
