// A k-d tree for the nearest-neighbour lists of many query points.
#pragma once

#include <functional>
#include <vector>

// Over n points of p coordinates (row-major; numbered 1..n), it finds for a query exactly the list
// a linear search over the points in number order gives when a candidate goes before the first
// entry not below it and the last entry drops out: the Length smallest distances up to Cap
// (never "not a number"), of equal ones the later point first. The distance is the Euclidean or
// the Manhattan one; a query may carry extra coordinates beyond p, whose squares are added after
// the p terms (Euclidean only), as for points with zeros there.
class TNearestTree {
 public:
  // Points must outlive the tree.
  TNearestTree(const double *Points, int n, int p, bool Manhattan, int Length, double Cap);

  // Obj and Dist (Length each) receive the list, nearest first; places left empty hold point 0 at
  // distance Cap. Extra holds NExtra coordinates after the p ones. Safe on several threads.
  void Nearest(const double *Query, int *Obj, double *Dist, const double *Extra = nullptr,
               int NExtra = 0) const;
  // The distance of a query (with its extra coordinates) to point obj, as the search takes it.
  double Distance(const double *Query, int obj, const double *Extra = nullptr,
                  int NExtra = 0) const;

 private:
  struct TNode {
    int lo, hi, axis = -1, left = -1, right = -1;
    double split = 0;
  };
  struct TCand {
    double d;
    int obj;
  };
  struct TSearch;

  const double *Point(int obj) const { return FPoints + size_t(obj - 1) * FP; }
  int Build(int lo, int hi);
  void Visit(int id, TSearch &s) const;

  const double *FPoints;
  int FP;
  bool FManhattan;
  int FLength;
  double FCap;
  std::vector<int> FIndex;
  std::vector<TNode> FNodes;
};

// Calls Job(first, last) for consecutive runs of 0..Count-1 on up to Threads worker threads (0:
// the machine's cores; one run for a single thread or few items); each job must write only the
// places of its own items.
void ForEachQueryRun(int Count, const std::function<void(int First, int Last)> &Job,
                     int Threads = 0);
