// The random decision forest itself: its flat array, the tree grower (subsample without
// replacement, random candidate variables, Gini or squared-error splits, split-size importance,
// out-of-bag votes), evaluation and the forest's error measures.
#pragma once

#include "foundation/basetypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// The forest as a flat array: every tree starts with its own length; a leaf is (-1, value), an
// inner node (variable index, threshold, position of the right child counted from the tree's
// first element) with its left child right behind it. Values below the threshold go left.
struct TDecisionForest {
  int NVars = 0;
  int NClasses = 0;  // 1 regression, 2 two-class classifier
  int NTrees = 0;
  int BufSize = 0;
  TDoubleArray Trees;
};

// Errors of a forest on a set of samples, as ALGLIB defines them; the first two are 0 for
// regression.
struct TRFErrors {
  double RelClsError = 0, AvgCE = 0, RMSError = 0, AvgError = 0, AvgRelError = 0;
};

// Samples as columns: X[v][i] is variable v of sample i.
struct TRFSamples {
  const TDouble2DArray *X = nullptr;
  const TDoubleArray *Y = nullptr;  // class numbers 0/1 or regression targets
  int NSamples() const { return Y ? static_cast<int>(Y->size()) : 0; }
};

struct TRFGrowSettings {
  int NClasses = 1;
  int NTrees = 1;
  double R = 0.5;
  int Threads = 0;  // 0: the machine's cores
  // Called on the calling thread after each finished tree with the count so far.
  std::function<void(int TreesDone)> OnTreeDone;
  // Polled between trees; when set the growing stops and gives false.
  const std::atomic<bool> *Abort = nullptr;
};

struct TRFGrowth {
  TDecisionForest Forest;
  TDoubleArray Importance;  // sum of nL * nR per variable
  // Out of bag: per sample the summed tree outputs (NClasses each) and the number of trees.
  TDoubleArray OOBSums;
  TIntArray OOBCounts;
};

// One seed per tree, the trees grown on Settings.Threads threads; the result does not depend on
// the thread count. False when aborted.
bool GrowRandomForest(const TRFSamples &Data, const TRFGrowSettings &Settings,
                      const std::vector<uint64_t> &Seeds, TRFGrowth &Result);

// The forest's output for X (NVars values): per class the share of trees voting for it, or the
// mean of the trees' values. Y gets NClasses values.
void ForestProcess(const TDecisionForest &Forest, const double *X, TDoubleArray &Y);

// The forest laid out for evaluating many samples: a node of 16 bytes, the trees one after
// another. Gives ForestProcess's values.
class TForestEvaluator {
 public:
  explicit TForestEvaluator(const TDecisionForest &Forest);
  int NClasses() const { return FClasses; }
  // Count samples as columns (X[v][i] is variable v of sample i); Y gets NClasses values per
  // sample, sample after sample. Every tree passes over all samples before the next one starts,
  // so a tree stays in the cache; each sample's sums still run in tree order.
  void Evaluate(const double *const *X, int Count, double *Y) const;

 private:
  struct TNode {
    double Value;   // the threshold, or a leaf's value
    int32_t Var;    // -1 for a leaf
    int32_t Right;  // index of the right child; the left one follows its node
  };
  std::vector<TNode> FNodes;
  std::vector<size_t> FRoots;
  int FClasses = 1;
};

// ALGLIB's errors of outputs against targets: Outputs holds NClasses values per sample; samples
// with Use false are left out (all used when Use is empty).
TRFErrors ForestErrors(int NClasses, const TDoubleArray &Outputs, const TDoubleArray &Targets,
                       const std::vector<bool> &Use = {});

// The stored array: 8, NVars, NClasses, NTrees, BufSize, then the trees.
TDoubleArray ForestToArray(const TDecisionForest &Forest);
// False (Forest unchanged) unless the array is a forest that can be evaluated safely: first
// element 8, counts and tree lengths inside BufSize, node kinds, child positions inside their
// tree, variable indices, class leaves 0 .. NClasses-1.
bool ForestFromArray(const TDoubleArray &RA, TDecisionForest &Forest);
