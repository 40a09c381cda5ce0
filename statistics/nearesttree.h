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
  // Points: row-major, or Columns: one array of n values per coordinate. The tree keeps a copy.
  TNearestTree(const double *Points, int n, int p, bool Manhattan, int Length, double Cap);
  TNearestTree(const std::vector<const double *> &Columns, int n, bool Manhattan, int Length,
               double Cap);

  // Obj and Dist (Length each) receive the list, nearest first; places left empty hold point 0 at
  // distance Cap. Extra holds NExtra coordinates after the p ones. Safe on several threads.
  void Nearest(const double *Query, int *Obj, double *Dist, const double *Extra = nullptr,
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
  struct TBuildRoom;

  TNearestTree(int n, int p, bool Manhattan, int Length, double Cap);
  void BuildAll();
  int Build(int lo, int hi, TBuildRoom &Room, std::vector<TNode> &Nodes, int Depth);
  void Visit(int id, TSearch &s) const;
  void VisitLeaf(const TNode &Leaf, TSearch &s) const;
  // How far the query lies outside the node's region, summed over the axes as the distance sums
  // them (squares for the Euclidean distance): a lower bound of every point's sum.
  double RegionSum(const TSearch &s) const;
  // Whether a sum (squares for the Euclidean distance) stands for a distance beyond the last
  // entry of a full list.
  bool BeyondLast(double Sum, const TSearch &s) const;

  int FP;
  bool FManhattan;
  int FLength;
  double FCap;
  // The points' numbers and coordinates in the tree's order: a node's points lie together.
  std::vector<int> FIndex;
  std::vector<double> FOrdered;
  std::vector<TNode> FNodes;
};

// Calls Job(first, last) for consecutive runs of 0..Count-1 on up to Threads worker threads (0:
// the machine's cores; one run for a single thread or few items); each job must write only the
// places of its own items.
void ForEachQueryRun(int Count, const std::function<void(int First, int Last)> &Job,
                     int Threads = 0);
