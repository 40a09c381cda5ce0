// Growing, walking, checking and measuring random decision forests.
#include "statistics/rndforestgrow.h"

#include "foundation/processors.h"
#include "foundation/radixsort.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>

namespace {

constexpr double kForestFormat = 8;
// The trees begin behind these five elements, so a position inside Forest.Trees is that many less
// than its position in the stored array.
constexpr int kArrayHeader = 5;
// The left child of an inner node at k is at k + 3. A leaf takes two elements instead, so a scan
// over the nodes steps by 2 or 3.
constexpr int kInnerWidth = 3;
// Variable indices start at 0, so -1 in a node's first element can only be a leaf. It is a small
// whole number, which a double holds exactly, so comparing with == is sound.
constexpr double kLeafMark = -1;

// What a worker hands to the merging thread for one tree. OOB and OOBValues run in parallel: entry
// k of both belongs to the same sample.
struct TTreeOut {
  TDoubleArray Tree;
  TDoubleArray Importance;
  std::vector<int> OOB;
  TDoubleArray OOBValues;  // the tree's leaf value for each out-of-bag sample
};

// Var stays -1 until some variable offers a split, and Grow then writes a leaf. The infinite start
// lets the first finite score win.
struct TBestSplit {
  int Var = -1;
  double Threshold = 0;
  double Score = -std::numeric_limits<double>::infinity();
};

using TValuePair = std::pair<double, double>;

// Kept in the grower between nodes, so that their memory is reused. Each grower has its own, so
// threads do not share them.
struct TRadixBuffers {
  std::vector<std::pair<uint64_t, double>> Keys, Other;
};

// From this many values on a radix sort beats std::sort's comparisons.
constexpr size_t kRadixFrom = 512;

// Sorts Items by their first values. False (Items unchanged) when a value is NaN, which has no
// place in the order.
bool RadixSortByFirst(std::vector<TValuePair> &Items, TRadixBuffers &B) {
  const size_t m = Items.size();
  B.Keys.resize(m);
  TRadixDigits digits;
  for (size_t k = 0; k < m; ++k) {
    // Up to here only the buffers have been written; Items is overwritten after all values have
    // passed this test.
    if (std::isnan(Items[k].first)) return false;
    const uint64_t key = OrderedBits(Items[k].first);
    B.Keys[k] = {key, Items[k].second};
    digits.Count(key);
  }
  digits.Sort(B.Keys, B.Other);
  for (size_t k = 0; k < m; ++k) Items[k] = {FromOrderedBits(B.Keys[k].first), B.Keys[k].second};
  return true;
}

// Needs sorted Items: only then do equal values stand side by side.
bool HasEqualFirsts(const std::vector<TValuePair> &Items) {
  for (size_t k = 1; k < Items.size(); ++k)
    if (!(Items[k - 1].first < Items[k].first)) return true;
  return false;
}

// Grows one tree on its subsample; everything random comes from the tree's own engine.
class TTreeGrower {
 public:
  TTreeGrower(const TRFSamples &Data, int NClasses, double R, uint64_t Seed)
      : FX(*Data.X), FY(*Data.Y), FNClasses(NClasses), FRng(Seed), FR(R) {}

  TTreeOut Grow();

 private:
  // A node still to be written: the range Lo .. Hi-1 of FNode, and in Patch the tree element that
  // must receive the node's position. Patch is -1 for the root and for left children, which no
  // element points to.
  struct TPending {
    int Lo, Hi, Patch;
  };

  void DrawSubsample(TTreeOut &Out);
  TBestSplit FindSplit(int Lo, int Hi);
  void ScanVariable(int Var, int Lo, int Hi, double Centre, TBestSplit &Best, bool &Usable);
  bool IsPure(int Lo, int Hi, double &LeafValue);
  int Uniform(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRng); }

  // The samples are referenced, not copied, and must outlive the grower. Concurrent growers read
  // the same ones.
  const TDouble2DArray &FX;
  const TDoubleArray &FY;
  int FNClasses;
  // The order of draws is part of the result: subsample first, then per node a possible tie in
  // IsPure and the candidates in FindSplit. An added or moved draw gives other trees for the same
  // seeds.
  std::mt19937_64 FRng;
  double FR;
  std::vector<int> FNode;  // the subsample, each node a range of it
  std::vector<int> FVarPool;
  std::vector<std::pair<double, double>> FSorted;
  TRadixBuffers FRadix;
};

void TTreeGrower::DrawSubsample(TTreeOut &Out) {
  const int n = static_cast<int>(FY.size());
  // At least one sample is drawn, and at most all of them. With R = 0.5 and n = 5, 2.5 rounds away
  // from zero to 3, leaving two out of bag. There must be at least one sample, or the bounds of
  // clamp would cross.
  const int size = std::clamp(static_cast<int>(std::lround(FR * n)), 1, n);
  std::vector<int> all(n);
  std::iota(all.begin(), all.end(), 0);
  // A shuffle stopped after size steps: the front is a draw without replacement, and the rest is
  // exactly the out-of-bag set.
  for (int k = 0; k < size; ++k) std::swap(all[k], all[Uniform(k, n - 1)]);
  FNode.assign(all.begin(), all.begin() + size);
  Out.OOB.assign(all.begin() + size, all.end());
  std::sort(Out.OOB.begin(), Out.OOB.end());
}

// Sets LeafValue for impure nodes too, because Grow needs it when no variable can split them. The
// range must not be empty, as the regression branch reads its first sample and divides by its
// size.
bool TTreeGrower::IsPure(int Lo, int Hi, double &LeafValue) {
  if (FNClasses > 1) {
    int ones = 0;
    for (int k = Lo; k < Hi; ++k) ones += FY[FNode[k]] > 0.5 ? 1 : 0;
    const int zeros = Hi - Lo - ones;
    // The majority class; an even split is decided by a draw. That draw happens even if the node
    // is split afterwards and the value goes unused.
    LeafValue = ones > zeros ? 1 : (zeros > ones ? 0 : Uniform(0, 1));
    return ones == 0 || zeros == 0;
  }
  double sum = 0, low = FY[FNode[Lo]], high = low;
  for (int k = Lo; k < Hi; ++k) {
    const double y = FY[FNode[k]];
    sum += y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  LeafValue = sum / (Hi - Lo);
  return low == high;
}

// Classifier: the largest sum over both children of (class count)^2 / size, i.e. the smallest
// weighted Gini impurity; regression: the largest sum of (deviation sum)^2 / size, i.e. the
// smallest squared error. Thresholds lie midway between adjacent distinct values.
void TTreeGrower::ScanVariable(int Var, int Lo, int Hi, double Centre, TBestSplit &Best,
                               bool &Usable) {
  const TDoubleArray &x = FX[Var];
  // For regression Centre is the node's mean, so the score equals the drop in squared error.
  // Targets 1, 1, 5, 5 become -2, -2, 2, 2, and a cut in the middle scores 16/2 + 16/2 = 16, the
  // node's whole squared error.
  const auto gather = [&] {
    FSorted.clear();
    for (int k = Lo; k < Hi; ++k) FSorted.emplace_back(x[FNode[k]], FY[FNode[k]] - Centre);
  };
  gather();
  // Equal values can end in another order than std::sort leaves them; that changes the sums
  // below only for regression targets.
  bool sorted = FSorted.size() >= kRadixFrom && RadixSortByFirst(FSorted, FRadix);
  // The radix sort has already rearranged FSorted, so it is gathered again in node order.
  // std::sort then gets the same input as if the radix sort had not been tried.
  if (sorted && FNClasses == 1 && HasEqualFirsts(FSorted)) {
    sorted = false;
    gather();
  }
  if (!sorted)
    std::sort(FSorted.begin(), FSorted.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
  // A variable with one value throughout the node cannot separate anything, and FindSplit does not
  // count it among the wanted ones.
  Usable = FSorted.front().first < FSorted.back().first;
  if (!Usable) return;
  const int m = Hi - Lo;
  double total = 0;
  for (const auto &p : FSorted) total += p.second;
  double left = 0;
  for (int k = 0; k + 1 < m; ++k) {
    left += FSorted[k].second;
    // Equal values cannot be parted by a threshold. For 1, 2, 2, 3 only the cuts after the first
    // and third element are scored. The sum above is updated before the skip, so it stays
    // complete.
    if (!(FSorted[k].first < FSorted[k + 1].first)) continue;
    const double nl = k + 1, nr = m - nl;
    double score;
    if (FNClasses > 1) {
      // Deviations from Centre 0 are the class numbers themselves.
      const double l1 = left, r1 = total - left, l0 = nl - l1, r0 = nr - r1;
      // Two ones left and two zeros right give 4/2 + 4/2 = 4, the node size and the highest
      // possible score; a one and a zero on both sides give 1 + 1 = 2.
      score = (l0 * l0 + l1 * l1) / nl + (r0 * r0 + r1 * r1) / nr;
    } else {
      score = left * left / nl + (total - left) * (total - left) / nr;
    }
    // Strictly greater, so among equal scores the lowest threshold of the variable drawn first is
    // kept.
    if (score > Best.Score) {
      const double a = FSorted[k].first, b = FSorted[k + 1].first;
      double threshold = a + (b - a) / 2;
      // Between neighbouring doubles the midpoint can round down to a. Since values below the
      // threshold go left, a itself would then go right; taking b keeps a left and b right.
      if (!(threshold > a)) threshold = b;
      Best = {Var, threshold, score};
    }
  }
}

// Candidate variables are drawn without replacement until max(nvars div 2, 1) of them vary in
// the node or none is left.
TBestSplit TTreeGrower::FindSplit(int Lo, int Hi) {
  const int nVars = static_cast<int>(FX.size());
  // Five variables give two candidates, and a single variable still gives one.
  const int wanted = std::max(nVars / 2, 1);
  double centre = 0;
  if (FNClasses == 1) {
    for (int k = Lo; k < Hi; ++k) centre += FY[FNode[k]];
    centre /= Hi - Lo;
  }
  FVarPool.resize(nVars);
  // The pool starts afresh for each node, so the candidates depend only on the engine's state and
  // not on earlier swaps.
  std::iota(FVarPool.begin(), FVarPool.end(), 0);
  TBestSplit best;
  int usable = 0;
  for (int k = 0; k < nVars && usable < wanted; ++k) {
    std::swap(FVarPool[k], FVarPool[Uniform(k, nVars - 1)]);
    bool varies = false;
    ScanVariable(FVarPool[k], Lo, Hi, centre, best, varies);
    usable += varies ? 1 : 0;
  }
  // Var is still -1 when no variable varies, which happens if the node's samples agree in all of
  // them.
  return best;
}

// Writes the nodes depth first from an explicit stack instead of recursing. One split yields, for
// example, [8, v, threshold, 6, -1, a, -1, b]: length 8, the left leaf at 4 and the right one at
// 6.
TTreeOut TTreeGrower::Grow() {
  TTreeOut out;
  out.Importance.assign(FX.size(), 0.0);
  DrawSubsample(out);
  TDoubleArray &tree = out.Tree;
  // Holds the place of the tree's length, which is known only at the end; the nodes therefore
  // start at position 1.
  tree.push_back(0);
  std::vector<TPending> pending{{0, static_cast<int>(FNode.size()), -1}};
  while (!pending.empty()) {
    const TPending node = pending.back();
    pending.pop_back();
    // A right child's position is known only now, after the whole left subtree has been written.
    if (node.Patch >= 0) tree[node.Patch] = static_cast<double>(tree.size());
    double leafValue = 0;
    TBestSplit split;
    if (!IsPure(node.Lo, node.Hi, leafValue)) split = FindSplit(node.Lo, node.Hi);
    if (split.Var < 0) {
      tree.push_back(kLeafMark);
      tree.push_back(leafValue);
      continue;
    }
    const TDoubleArray &x = FX[split.Var];
    // Only this node's range is reordered, so ranges still waiting on the stack stay valid. The
    // threshold lies above one value of the node and not above another, so both children get
    // samples and the growing ends.
    const auto mid = std::partition(FNode.begin() + node.Lo, FNode.begin() + node.Hi,
                                    [&](int i) { return x[i] < split.Threshold; });
    const int midIx = static_cast<int>(mid - FNode.begin());
    // The counts become doubles before multiplying, as their product can exceed an int.
    out.Importance[split.Var] +=
        static_cast<double>(midIx - node.Lo) * static_cast<double>(node.Hi - midIx);
    tree.push_back(split.Var);
    tree.push_back(split.Threshold);
    tree.push_back(0);
    // The right child goes on the stack first, so that the left one is popped next and lands
    // directly behind its node. Size minus one is the zero just pushed, the element to patch.
    pending.push_back({midIx, node.Hi, static_cast<int>(tree.size()) - 1});
    pending.push_back({node.Lo, midIx, -1});
  }
  tree[0] = static_cast<double>(tree.size());
  std::vector<double> sample(FX.size());
  for (int i : out.OOB) {
    for (size_t v = 0; v < FX.size(); ++v) sample[v] = FX[v][i];
    // Child positions count from the tree's first element, which is index 0 here, so they serve as
    // indices without an offset.
    size_t k = 1;
    while (tree[k] != kLeafMark)
      k = sample[static_cast<size_t>(tree[k])] < tree[k + 1] ? k + kInnerWidth
                                                             : static_cast<size_t>(tree[k + 2]);
    out.OOBValues.push_back(tree[k + 1]);
  }
  return out;
}

// Adds one finished tree to the result, in tree order.
void MergeTree(TTreeOut &Tree, int NClasses, TRFGrowth &Result) {
  // Called only on the thread that runs GrowRandomForest. Regression sums are rounded, so merging
  // in tree order is what keeps them the same for any thread count.
  TDecisionForest &f = Result.Forest;
  f.Trees.insert(f.Trees.end(), Tree.Tree.begin(), Tree.Tree.end());
  ++f.NTrees;
  for (size_t v = 0; v < Tree.Importance.size(); ++v) Result.Importance[v] += Tree.Importance[v];
  for (size_t k = 0; k < Tree.OOB.size(); ++k) {
    const int i = Tree.OOB[k];
    const double value = Tree.OOBValues[k];
    // A classifier's leaf value is a class number and selects the counter: sample 3 voting for
    // class 1 of 2 raises element 7.
    if (NClasses > 1)
      Result.OOBSums[static_cast<size_t>(i) * NClasses + static_cast<size_t>(value)] += 1;
    else
      Result.OOBSums[i] += value;
    ++Result.OOBCounts[i];
  }
}

// Walks one tree from its first element Offs to its leaf value.
double TreeValue(const TDoubleArray &T, size_t Offs, const double *X) {
  // Stored child positions are relative to the tree, hence Offs is added to them. A NaN variable
  // fails the comparison and goes right.
  size_t k = Offs + 1;
  while (T[k] != kLeafMark)
    k = X[static_cast<size_t>(T[k])] < T[k + 1] ? k + kInnerWidth
                                                : Offs + static_cast<size_t>(T[k + 2]);
  return T[k + 1];
}

// NaN fails the comparisons and infinity fails the finite bounds. Callers rely on this before
// casting to an integer type, which is undefined for values out of range.
bool IsWhole(double v, double Low, double High) {
  return v >= Low && v <= High && v == std::floor(v);
}

// One tree at RA[Start]: its nodes, read one after another, fill it exactly; every child lies
// behind its node and starts a node of the same tree.
bool TreeIsSound(const TDoubleArray &RA, size_t Start, size_t Length, int NVars, int NClasses) {
  // Right children lie ahead of the scan, so they are collected and compared with the node starts
  // once all of these are known.
  std::vector<char> isNode(Length, 0);
  std::vector<size_t> rightChildren;
  size_t k = 1;
  while (k < Length) {
    isNode[k] = 1;
    const double kind = RA[Start + k];
    if (kind == kLeafMark) {
      if (k + 1 >= Length) return false;
      const double value = RA[Start + k + 1];
      if (NClasses > 1 ? !IsWhole(value, 0, NClasses - 1) : !std::isfinite(value)) return false;
      k += 2;
      continue;
    }
    if (!IsWhole(kind, 0, NVars - 1) || k + kInnerWidth >= Length) return false;
    const double right = RA[Start + k + 2];
    // The right child must lie behind the left one: for a node at 1 the left child is at 4 and the
    // right at 5 or later. Positions thus grow along a walk, so it must end.
    if (!IsWhole(right, static_cast<double>(k + kInnerWidth) + 1, static_cast<double>(Length - 1)))
      return false;
    rightChildren.push_back(static_cast<size_t>(right));
    k += kInnerWidth;
  }
  if (k != Length) return false;
  // A position inside a node, such as its threshold, would be read as a node kind.
  return std::all_of(rightChildren.begin(), rightChildren.end(),
                     [&](size_t r) { return isNode[r] != 0; });
}

}  // namespace

bool GrowRandomForest(const TRFSamples &Data, const TRFGrowSettings &Settings,
                      const std::vector<uint64_t> &Seeds, TRFGrowth &Result) {
  const int nTrees = static_cast<int>(Seeds.size());
  const int n = Data.NSamples();
  const int nc = Settings.NClasses;
  int threads = Settings.Threads > 0 ? Settings.Threads
                                     : UsableProcessorCount();
  // More threads than trees would have nothing to do. The inner max keeps the bounds of clamp in
  // order when there are no seeds.
  threads = std::clamp(threads, 1, std::max(nTrees, 1));
  // One slot per tree, filled by a worker and emptied by the calling thread, both under the mutex.
  std::vector<std::unique_ptr<TTreeOut>> done(nTrees);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  {
    // Declared after the state the workers capture by reference. Leaving this block joins them,
    // also on the early return, so that state outlives them.
    std::vector<std::jthread> workers;
    for (int w = 0; w < threads; ++w)
      workers.emplace_back([&] {
        // The atomic counter gives out a tree number once. Stop is looked at only between trees,
        // so an abort waits for the trees being grown.
        for (int t = next++; t < nTrees && !stop; t = next++) {
          auto tree =
              std::make_unique<TTreeOut>(TTreeGrower(Data, nc, Settings.R, Seeds[t]).Grow());
          // The tree is grown before the lock is taken, so workers hold each other up only while
          // storing.
          std::lock_guard lock(mutex);
          done[t] = std::move(tree);
          ready.notify_all();
        }
      });
    // Collected apart from Result, which therefore keeps its old content on an abort.
    TRFGrowth growth;
    growth.Forest.NVars = static_cast<int>(Data.X->size());
    growth.Forest.NClasses = nc;
    growth.Importance.assign(Data.X->size(), 0.0);
    growth.OOBSums.assign(static_cast<size_t>(n) * nc, 0.0);
    growth.OOBCounts.assign(n, 0);
    for (int t = 0; t < nTrees && !stop; ++t) {
      std::unique_ptr<TTreeOut> tree;
      {
        std::unique_lock lock(mutex);
        // A wake-up may announce some other tree, so the slot is tested again.
        while (!done[t]) {
          if (Settings.Abort && *Settings.Abort) {
            stop = true;
            break;
          }
          // The time limit lets Abort be noticed while no tree is finished.
          ready.wait_for(lock, std::chrono::milliseconds(20));
        }
        tree = std::move(done[t]);
      }
      if (!tree) break;
      MergeTree(*tree, nc, growth);
      if (Settings.OnTreeDone) Settings.OnTreeDone(t + 1);
      // An abort seen after the last tree still gives false.
      if (Settings.Abort && *Settings.Abort) stop = true;
    }
    if (stop) return false;
    growth.Forest.BufSize = static_cast<int>(growth.Forest.Trees.size());
    Result = std::move(growth);
  }
  return true;
}

void ForestProcess(const TDecisionForest &Forest, const double *X, TDoubleArray &Y) {
  // A forest without trees gives zeros, and the return below avoids dividing by zero. If three of
  // four trees vote for class 1, Y is 0.25, 0.75.
  Y.assign(std::max(Forest.NClasses, 1), 0.0);
  if (Forest.NTrees <= 0) return;
  size_t offs = 0;
  for (int t = 0; t < Forest.NTrees; ++t) {
    const double value = TreeValue(Forest.Trees, offs, X);
    if (Forest.NClasses > 1)
      Y[static_cast<size_t>(value)] += 1;
    else
      Y[0] += value;
    offs += static_cast<size_t>(Forest.Trees[offs]);
  }
  for (double &y : Y) y /= Forest.NTrees;
}

TForestEvaluator::TForestEvaluator(const TDecisionForest &Forest)
    : FClasses(std::max(Forest.NClasses, 1)) {
  const TDoubleArray &T = Forest.Trees;
  // A node takes at least two elements, so this room suffices for all of them.
  FNodes.reserve(T.size() / 2);
  std::vector<int32_t> index;
  size_t offs = 0;
  for (int t = 0; t < Forest.NTrees; ++t) {
    const size_t length = static_cast<size_t>(T[offs]);
    const size_t root = FNodes.size();
    FRoots.push_back(root);
    // Maps an element position within the tree to the node's number in FNodes, which counts
    // through all trees.
    index.assign(length, -1);
    for (size_t k = 1; k < length; k += T[offs + k] == kLeafMark ? 2 : kInnerWidth) {
      index[k] = static_cast<int32_t>(FNodes.size());
      const bool leaf = T[offs + k] == kLeafMark;
      FNodes.push_back({T[offs + k + 1], leaf ? -1 : static_cast<int32_t>(T[offs + k]), -1});
    }
    // The second pass visits the nodes in the order they were added, so i keeps step with k. In
    // the eight-element example at Grow the nodes at 1, 4 and 6 are numbers 0, 1 and 2, and the
    // stored 6 becomes 2.
    for (size_t k = 1, i = root; k < length; k += T[offs + k] == kLeafMark ? 2 : kInnerWidth, ++i)
      if (FNodes[i].Var >= 0) FNodes[i].Right = index[static_cast<size_t>(T[offs + k + 2])];
    offs += length;
  }
}

void TForestEvaluator::Evaluate(const double *const *X, int Count, double *Y) const {
  const size_t nc = static_cast<size_t>(FClasses);
  std::fill_n(Y, static_cast<size_t>(Count) * nc, 0.0);
  if (FRoots.empty()) return;
  // Samples in blocks whose variables stay in the cache while all trees pass.
  constexpr int kBlock = 4096;
  const TNode *nodes = FNodes.data();
  for (int first = 0; first < Count; first += kBlock) {
    const int last = std::min(Count, first + kBlock);
    for (const size_t root : FRoots)
      for (int i = first; i < last; ++i) {
        const TNode *node = nodes + root;
        while (node->Var >= 0)
          node = X[node->Var][i] < node->Value ? node + 1 : nodes + node->Right;
        if (nc > 1)
          Y[static_cast<size_t>(i) * nc + static_cast<size_t>(node->Value)] += 1;
        else
          Y[i] += node->Value;
      }
  }
  // Dividing once, after the sums in tree order, repeats the arithmetic of ForestProcess and so
  // its rounding.
  const double trees = static_cast<double>(FRoots.size());
  for (size_t k = 0; k < static_cast<size_t>(Count) * nc; ++k) Y[k] /= trees;
}

TRFErrors ForestErrors(int NClasses, const TDoubleArray &Outputs, const TDoubleArray &Targets,
                       const std::vector<bool> &Use) {
  TRFErrors e;
  int count = 0, relCount = 0;
  for (size_t i = 0; i < Targets.size(); ++i) {
    if (!Use.empty() && !Use[i]) continue;
    ++count;
    const double *y = &Outputs[i * NClasses];
    const double target = Targets[i];
    if (NClasses > 1) {
      const int k = static_cast<int>(std::lround(target));
      // Among equal shares the lowest class number wins.
      int best = 0;
      for (int j = 1; j < NClasses; ++j)
        if (y[j] > y[best]) best = j;
      e.RelClsError += best != k ? 1 : 0;
      // A share of 0 would make the logarithm infinite; the smallest normal double limits one
      // sample's contribution to about 708.
      e.AvgCE -= std::log(y[k] != 0 ? y[k] : std::numeric_limits<double>::min());
      for (int j = 0; j < NClasses; ++j) {
        const double d = j == k ? y[j] - 1 : y[j];
        e.RMSError += d * d;
        e.AvgError += std::fabs(d);
        // For a classifier the relative error counts only the target's own class. Outputs 0.25,
        // 0.75 with target 1 give 0.25 here, and also 0.25 for the average and root mean square
        // errors.
        if (j == k) {
          e.AvgRelError += std::fabs(d);
          ++relCount;
        }
      }
    } else {
      const double d = y[0] - target;
      e.RMSError += d * d;
      e.AvgError += std::fabs(d);
      // Zero targets have no relative error and are left out of its divisor too.
      if (target != 0) {
        e.AvgRelError += std::fabs(d / target);
        ++relCount;
      }
    }
  }
  if (count == 0) return e;
  e.RelClsError /= count;
  e.AvgCE /= count;
  e.RMSError = std::sqrt(e.RMSError / (static_cast<double>(count) * NClasses));
  e.AvgError /= static_cast<double>(count) * NClasses;
  if (relCount > 0) e.AvgRelError /= relCount;
  return e;
}

TDoubleArray ForestToArray(const TDecisionForest &Forest) {
  TDoubleArray ra{kForestFormat, static_cast<double>(Forest.NVars),
                  static_cast<double>(Forest.NClasses), static_cast<double>(Forest.NTrees),
                  static_cast<double>(Forest.BufSize)};
  ra.insert(ra.end(), Forest.Trees.begin(), Forest.Trees.end());
  return ra;
}

bool ForestFromArray(const TDoubleArray &RA, TDecisionForest &Forest) {
  // The size is tested first, because the header elements are read right after it.
  if (RA.size() < kArrayHeader || RA[0] != kForestFormat) return false;
  constexpr double kMaxCount = std::numeric_limits<int>::max();
  if (!IsWhole(RA[1], 1, kMaxCount) || !IsWhole(RA[2], 1, 2) || !IsWhole(RA[3], 1, kMaxCount) ||
      RA[4] != static_cast<double>(RA.size() - kArrayHeader))
    return false;
  const int nVars = static_cast<int>(RA[1]), nClasses = static_cast<int>(RA[2]);
  const int nTrees = static_cast<int>(RA[3]);
  const size_t bufSize = RA.size() - kArrayHeader;
  size_t offs = 0;
  for (int t = 0; t < nTrees; ++t) {
    if (offs >= bufSize) return false;
    const double length = RA[kArrayHeader + offs];
    // The smallest tree is its length and one leaf, three elements. The upper bound keeps the tree
    // inside the array before TreeIsSound reads it.
    if (!IsWhole(length, 3, static_cast<double>(bufSize - offs))) return false;
    if (!TreeIsSound(RA, kArrayHeader + offs, static_cast<size_t>(length), nVars, nClasses))
      return false;
    offs += static_cast<size_t>(length);
  }
  // Elements left over behind the last tree make the array invalid.
  if (offs != bufSize) return false;
  Forest = {nVars, nClasses, nTrees, static_cast<int>(bufSize),
            TDoubleArray(RA.begin() + kArrayHeader, RA.end())};
  return true;
}
