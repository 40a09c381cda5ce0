// k-means, average-linkage centres and hierarchical clustering.
#include "statistics/clustering.h"

#include "foundation/calcprogress.h"
#include "foundation/combsortby.h"
#include "foundation/processors.h"
#include "foundation/random.h"
#include "matrix/intmatrix.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "statistics/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

const std::array<QString, 6> ClusterMethodNames = {
    QStringLiteral("single linkage"),    QStringLiteral("complete linkage"),
    QStringLiteral("Ward's method"),     QStringLiteral("average linkage"),
    QStringLiteral("flexible strategy"), QStringLiteral("unweighted pair group")};

namespace {

constexpr int kMaxKMeansPasses = 1000;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Objects as contiguous rows: X[r * Stride + c], zeros after the p variables of a row.
struct TRowData {
  int n = 0;
  int p = 0;
  int Stride = 0;
  std::vector<double> X;
  const double *Row(int r) const { return X.data() + size_t(r) * Stride; }
  double *Row(int r) { return X.data() + size_t(r) * Stride; }
};

// Rows padded to a multiple of Align variables.
TRowData RowsOf(const TMatrix *Data, int FirstRow, int LastRow, int Align = 1) {
  TRowData d;
  d.n = LastRow - FirstRow + 1;
  d.p = Data->NrOfColumns();
  d.Stride = (d.p + Align - 1) / Align * Align;
  d.X.assign(size_t(d.n) * d.Stride, 0.0);
  for (int c = 0; c < d.p; ++c) {
    const TDoubleArray &col = Data->Mat[c];
    for (int r = 0; r < d.n; ++r) d.X[size_t(r) * d.Stride + c] = col[FirstRow - 1 + r];
  }
  return d;
}

double SqrDist(const double *a, const double *b, int p) {
  double s = 0;
  for (int c = 0; c < p; ++c) {
    const double d = a[c] - b[c];
    s += d * d;
  }
  return s;
}

void KMeansError(const char *msg) {
  throw EQKTMath2Error(
      RoutineErrorMessage(QStringLiteral("kMeansClustering"), QString::fromLatin1(msg)));
}

// The objects in blocks of kLanes rows, each block variable after variable:
// X[(b * p + c) * kLanes + lane]; the lanes after the last row hold zeros.
constexpr int kLanes = 16;
struct TRowBlocks {
  int n = 0;
  int p = 0;
  int Blocks = 0;
  std::vector<double> X;
  const double *Block(int b) const { return X.data() + size_t(b) * p * kLanes; }
};

TRowBlocks BlocksOf(const TRowData &x) {
  TRowBlocks d;
  d.n = x.n;
  d.p = x.p;
  d.Blocks = (x.n + kLanes - 1) / kLanes;
  d.X.assign(size_t(d.Blocks) * d.p * kLanes, 0.0);
  for (int r = 0; r < x.n; ++r)
    for (int c = 0; c < x.p; ++c)
      d.X[(size_t(r / kLanes) * d.p + c) * kLanes + r % kLanes] = x.Row(r)[c];
  return d;
}

// Four lanes of a block; loads need no alignment.
typedef double TLanes4 __attribute__((vector_size(32), aligned(8)));

// The nearest centre of every lane of a block: each squared distance summed over the variables in
// their order, as SqrDist does (no fused multiply-adds), the first of equal distances taken; with
// its squared distance and the smallest of the other centres' (equal to it on a tie). The
// sixteen sums stay in registers while the variables pass.
[[gnu::target_clones("avx512f", "avx2", "default")]] void NearestCentres(const double *X, int p,
                                                                         const double *Centres,
                                                                         int K, int *Best,
                                                                         double *BestDist,
                                                                         double *Second) {
  static_assert(kLanes == 16);
  double sums[kLanes];
  for (int l = 0; l < kLanes; ++l) {
    BestDist[l] = Second[l] = kInf;
    Best[l] = 0;
  }
  for (int k = 0; k < K; ++k) {
    const double *m = Centres + size_t(k) * p;
    TLanes4 s0 = {}, s1 = {}, s2 = {}, s3 = {};
    for (int c = 0; c < p; ++c) {
      const TLanes4 *v = reinterpret_cast<const TLanes4 *>(X + size_t(c) * kLanes);
      const TLanes4 mc = {m[c], m[c], m[c], m[c]};
      const TLanes4 d0 = v[0] - mc, d1 = v[1] - mc, d2 = v[2] - mc, d3 = v[3] - mc;
      s0 += d0 * d0;
      s1 += d1 * d1;
      s2 += d2 * d2;
      s3 += d3 * d3;
    }
    __builtin_memcpy(sums, &s0, sizeof s0);
    __builtin_memcpy(sums + 4, &s1, sizeof s1);
    __builtin_memcpy(sums + 8, &s2, sizeof s2);
    __builtin_memcpy(sums + 12, &s3, sizeof s3);
    for (int l = 0; l < kLanes; ++l) {
      const bool nearer = sums[l] < BestDist[l];
      Second[l] = nearer ? BestDist[l] : (sums[l] < Second[l] ? sums[l] : Second[l]);
      BestDist[l] = nearer ? sums[l] : BestDist[l];
      Best[l] = nearer ? k : Best[l];
    }
  }
}

// Bounds that let a block keep its clusters without its distances (Hamerly's): per object an
// upper bound of the distance to its centre and a lower bound of the distances to the others,
// moved by the centres' drifts; per centre half the distance to its nearest other centre. An
// object keeps its cluster only when its bound clears both by a margin far above the rounding
// of the sums, so its nearest centre is the one the full search finds.
struct TKMeansBounds {
  bool Valid = false;
  std::vector<double> Upper, Lower;  // per object
  std::vector<double> Drift, Half;   // per centre
  int FarthestDrift = -1;
  double Drift1 = 0, Drift2 = 0;  // largest drift (of FarthestDrift) and the next
  double Tolerance = 0;           // absolute part of the margin
};

constexpr double kRelMargin = 1e-9;

double Dist(const double *a, const double *b, int p) {
  return std::sqrt(SqrDist(a, b, p));
}

// Drifts of the centres from Old (unmoved ones exactly 0) and their half distances.
void PrepareBounds(const TRowData &Old, const TRowData &Centres, const std::vector<char> &Moved,
                   TKMeansBounds &B) {
  const int K = Centres.n, p = Centres.p;
  B.Drift.assign(size_t(K), 0.0);
  B.Half.assign(size_t(K), kInf);
  B.FarthestDrift = -1;
  B.Drift1 = B.Drift2 = 0;
  for (int k = 0; k < K; ++k) {
    const double d =
        Moved[size_t(k)] ? Dist(Old.Row(k), Centres.Row(k), p) * (1 + kRelMargin) : 0.0;
    B.Drift[size_t(k)] = d;
    if (!(d <= B.Drift1)) {
      B.Drift2 = B.Drift1;
      B.Drift1 = d;
      B.FarthestDrift = k;
    } else if (!(d <= B.Drift2)) {
      B.Drift2 = d;
    }
  }
  for (int k = 0; k < K; ++k)
    for (int j = k + 1; j < K; ++j) {
      const double h = 0.5 * Dist(Centres.Row(k), Centres.Row(j), p) * (1 - kRelMargin);
      B.Half[size_t(k)] = std::min(B.Half[size_t(k)], h);
      B.Half[size_t(j)] = std::min(B.Half[size_t(j)], h);
    }
}

// Moves the bounds of object r by the drifts; true when it keeps its cluster.
bool KeepsCluster(TKMeansBounds &B, const std::vector<int> &memb, size_t r) {
  const int a = memb[r];
  const double u = B.Upper[r] += B.Drift[size_t(a)];
  const double lo = B.Lower[r] -= a == B.FarthestDrift ? B.Drift2 : B.Drift1;
  const double bound = std::max(B.Half[size_t(a)], lo);
  // Written so that a NaN never keeps.
  return u + kRelMargin * (u + bound) + B.Tolerance < bound;
}

// The objects of one share whose bounds do not keep their clusters, searched sixteen at a time:
// whole blocks as they are, single objects gathered into a block of their own (each lane is
// searched on its own, so the company does not matter).
class TBlockSearch {
 public:
  TBlockSearch(const TRowData &x, const TRowData &centres, std::vector<int> &memb,
               std::vector<char> &Moved, TKMeansBounds &B)
      : x(x), centres(centres), memb(memb), Moved(Moved), B(B), Packed(size_t(x.p) * kLanes, 0.0) {}

  void Block(const double *X, int r0, int lanes) {
    int rows[kLanes];
    for (int l = 0; l < lanes; ++l) rows[l] = r0 + l;
    Search(X, rows, lanes);
  }
  void Object(int r) {
    Pending[Count++] = r;
    if (Count == kLanes) Flush();
  }
  void Flush() {
    if (Count == 0) return;
    for (int l = 0; l < Count; ++l) {
      const double *v = x.Row(Pending[l]);
      for (int c = 0; c < x.p; ++c) Packed[size_t(c) * kLanes + l] = v[c];
    }
    Search(Packed.data(), Pending, Count);
    Count = 0;
  }

 private:
  void Search(const double *X, const int *Rows, int lanes) {
    int best[kLanes];
    double bestDist[kLanes], second[kLanes];
    NearestCentres(X, x.p, centres.X.data(), centres.n, best, bestDist, second);
    for (int l = 0; l < lanes; ++l) {
      const size_t r = size_t(Rows[l]);
      B.Upper[r] = std::sqrt(bestDist[l]);
      B.Lower[r] = std::sqrt(second[l]);
      int &m = memb[r];
      if (m == best[l]) continue;
      if (m >= 0) Moved[size_t(m)] = 1;
      Moved[size_t(best[l])] = 1;
      m = best[l];
    }
  }

  const TRowData &x;
  const TRowData &centres;
  std::vector<int> &memb;
  std::vector<char> &Moved;
  TKMeansBounds &B;
  std::vector<double> Packed;
  int Pending[kLanes];
  int Count = 0;
};

// Blocks First..Last-1 assigned; Moved flags the clusters that lost or gained an object.
void AssignBlocks(const TRowBlocks &xb, const TRowData &x, const TRowData &centres, int First,
                  int Last, std::vector<int> &memb, std::vector<char> &Moved, TKMeansBounds &B) {
  TBlockSearch search(x, centres, memb, Moved, B);
  for (int b = First; b < Last; ++b) {
    const int r0 = b * kLanes, lanes = std::min(kLanes, xb.n - r0);
    if (!B.Valid) {
      search.Block(xb.Block(b), r0, lanes);
      continue;
    }
    int open[kLanes], count = 0;
    for (int l = 0; l < lanes; ++l)
      if (!KeepsCluster(B, memb, size_t(r0 + l))) open[count++] = r0 + l;
    if (count == kLanes) {
      search.Block(xb.Block(b), r0, lanes);
      continue;
    }
    for (int i = 0; i < count; ++i) search.Object(open[i]);
  }
  search.Flush();
}

// Below this many squared differences per pass the threads cost more than they save.
constexpr double kThreadedWork = 1e6;

int AssignThreads(const TRowBlocks &x, int K) {
  if (double(x.n) * K * x.p < kThreadedWork) return 1;
  return std::clamp(UsableProcessorCount(), 1, std::max(1, x.Blocks));
}

// Work(t, First, Last) for the even shares t of 0..Count-1 on Threads threads (the calling one
// among them).
template <typename F>
void InShares(int Count, int Threads, const F &Work) {
  const auto share = [&](int t) {
    Work(t, int(int64_t(Count) * t / Threads), int(int64_t(Count) * (t + 1) / Threads));
  };
  std::vector<std::jthread> helpers;
  for (int t = 1; t < Threads; ++t) helpers.emplace_back(share, t);
  share(0);
}

// One assignment pass over the objects in shares of blocks (each object is assigned on its own,
// so the result does not depend on the number of threads); true when any object changed its
// cluster (0-based numbers). Moved flags the clusters that lost or gained an object.
bool AssignObjects(const TRowBlocks &x, const TRowData &rows, const TRowData &centres, int Threads,
                   std::vector<int> &memb, std::vector<char> &Moved, TKMeansBounds &B) {
  std::vector<std::vector<char>> moved(size_t(Threads), std::vector<char>(size_t(centres.n), 0));
  InShares(x.Blocks, Threads, [&](int t, int First, int Last) {
    AssignBlocks(x, rows, centres, First, Last, memb, moved[size_t(t)], B);
  });
  Moved.assign(size_t(centres.n), 0);
  for (const std::vector<char> &m : moved)
    for (size_t k = 0; k < m.size(); ++k) Moved[k] |= m[k];
  return std::find(Moved.begin(), Moved.end(), 1) != Moved.end();
}

// Rows are padded to whole vectors of four for the sums.
constexpr int kSumWidth = 4;

// Sums (x.Stride of them) of the rows Rows[0..Count-1] in their order, one pass over the rows.
[[gnu::target_clones("avx2", "default")]] void SumRows(const TRowData &x, const int *Rows,
                                                       int Count, double *Sums) {
  const int vectors = x.Stride / kSumWidth;
  TLanes4 *acc = reinterpret_cast<TLanes4 *>(Sums);
  for (int j = 0; j < vectors; ++j) acc[j] = TLanes4{};
  for (int i = 0; i < Count; ++i) {
    const TLanes4 *v = reinterpret_cast<const TLanes4 *>(x.Row(Rows[i]));
    for (int j = 0; j < vectors; ++j) acc[j] += v[j];
  }
}

// The centres of the Moved clusters as the means of their objects (the others keep the same
// objects, so their means stay): each sum runs over the cluster's objects in their order, so
// neither the number of threads (a share of the clusters each) nor the grouping changes it.
// Empty clusters get zeros.
void UpdateCentres(const TRowData &x, const std::vector<int> &memb, const std::vector<char> &Moved,
                   TRowData &centres, std::vector<int> &sizes, int Threads) {
  const int K = centres.n;
  std::fill(sizes.begin(), sizes.end(), 0);
  for (int m : memb) ++sizes[size_t(m)];
  std::vector<int> start(size_t(K) + 1, 0), order(memb.size());
  for (int k = 0; k < K; ++k) start[size_t(k) + 1] = start[size_t(k)] + sizes[size_t(k)];
  std::vector<int> next(start.begin(), start.end() - 1);
  for (size_t r = 0; r < memb.size(); ++r) order[size_t(next[size_t(memb[r])]++)] = int(r);
  std::vector<int> moved;
  for (int k = 0; k < K; ++k)
    if (Moved[size_t(k)]) moved.push_back(k);
  const int count = int(moved.size());
  InShares(count, std::clamp(Threads, 1, count), [&](int, int First, int Last) {
    std::vector<double> sums(size_t(x.Stride));
    for (int i = First; i < Last; ++i) {
      const int k = moved[size_t(i)];
      SumRows(x, order.data() + start[size_t(k)], sizes[size_t(k)], sums.data());
      for (int j = 0; j < x.p; ++j)
        centres.Row(k)[j] = sizes[size_t(k)] > 0 ? sums[size_t(j)] / sizes[size_t(k)] : 0.0;
    }
  });
}

// Renumbers the clusters by decreasing size (the comb sort of the integer row sort decides ties)
// and writes the outputs.
void StoreKMeansResult(const TRowData &centres, const std::vector<int> &memb,
                       const std::vector<int> &sizes, TMatrix *Centers, TIntVector *ClassMemb,
                       TIntVector *ClustSize) {
  const std::vector<int32_t> order =
      CombSortOrder<int>(std::span<const int>(sizes), [](int a, int b) { return a < b; });
  std::vector<int> newNumber(sizes.size());
  for (size_t k = 0; k < order.size(); ++k) newNumber[order[k]] = int(k) + 1;
  for (size_t k = 0; k < order.size(); ++k) {
    ClustSize->Values()[k] = sizes[order[k]];
    const double *c = centres.Row(order[k]);
    for (int j = 0; j < centres.p; ++j) Centers->Mat[j][k] = c[j];
  }
  for (size_t r = 0; r < memb.size(); ++r) ClassMemb->Values()[r] = newNumber[memb[r]];
  ClustSize->Changed();
  Centers->Changed();
  ClassMemb->Changed();
}

}  // namespace

std::vector<int> KMeansStartRows(int Rows, int K, int Seed) {
  std::vector<int> rows(size_t(std::max(K, 0)));
  if (Seed > 0) SetRandSeed(uint64_t(Seed));
  for (int k = 0; k < K; ++k) rows[size_t(k)] = Seed > 0 ? Random(Rows) : k;
  return rows;
}

double kMeansClustering(const TMatrix *Data, int K, int Seed, TMatrix *Centers,
                        TIntVector *ClassMemb, TIntVector *ClustSize) {
  const int n = Data->NrOfRows();
  if (n < K) KMeansError("number of clusters is greater than number of objects");
  if (K < 1) KMeansError("number of clusters must be at least 1");
  const std::vector<int> start = KMeansStartRows(n, K, Seed);
  return kMeansClusteringFrom(TKMeansObjects(*Data), start, 0, Centers, ClassMemb, ClustSize);
}

struct TKMeansLayout {
  TRowData Rows;
  TRowBlocks Blocks;
  // Every centre lies within the largest norm R of the objects (or at 0): distances are below
  // 2R, and their rounding below this.
  double Tolerance = 0;
};

TKMeansObjects::TKMeansObjects(const TMatrix &Data) {
  auto layout = std::make_unique<TKMeansLayout>();
  layout->Rows = RowsOf(&Data, 1, Data.NrOfRows(), kSumWidth);
  const TRowData &x = layout->Rows;
  layout->Blocks = BlocksOf(x);
  const std::vector<double> origin(size_t(x.p), 0.0);
  for (int r = 0; r < x.n; ++r)
    layout->Tolerance = std::max(layout->Tolerance, Dist(x.Row(r), origin.data(), x.p));
  layout->Tolerance *= 2 * 1e-10;
  FLayout = std::move(layout);
}

TKMeansObjects::~TKMeansObjects() = default;

int TKMeansObjects::Rows() const {
  return FLayout->Rows.n;
}

double kMeansClusteringFrom(const TKMeansObjects &Objects, const std::vector<int> &StartRows,
                            int Threads, TMatrix *Centers, TIntVector *ClassMemb,
                            TIntVector *ClustSize) {
  const TRowData &x = Objects.Layout().Rows;
  const TRowBlocks &blocks = Objects.Layout().Blocks;
  const int n = x.n, K = int(StartRows.size());
  if (n < K) KMeansError("number of clusters is greater than number of objects");
  if (K < 1) KMeansError("number of clusters must be at least 1");
  if (Centers->NrOfColumns() != x.p || Centers->NrOfRows() != K) Centers->Resize(x.p, K);
  if (ClassMemb->NrOfElem() != n) ClassMemb->Resize(n);
  if (ClustSize->NrOfElem() != K) ClustSize->Resize(K);

  TRowData centres;
  centres.n = K;
  centres.p = x.p;
  centres.Stride = x.p;
  centres.X.resize(size_t(K) * x.p);
  for (int k = 0; k < K; ++k) {
    const int r = StartRows[size_t(k)];
    std::copy(x.Row(r), x.Row(r) + x.p, centres.Row(k));
  }
  // No earlier assignment counts: the first pass always changes, so the centres come from the data.
  std::vector<int> memb(n, -1);
  std::vector<int> sizes(K, 0);
  const int threads =
      Threads > 0 ? std::min(Threads, std::max(1, blocks.Blocks)) : AssignThreads(blocks, K);
  std::vector<char> moved;
  TKMeansBounds bounds;
  bounds.Upper.resize(size_t(n));
  bounds.Lower.resize(size_t(n));
  bounds.Tolerance = Objects.Layout().Tolerance;
  TRowData old = centres;
  int pass = 0;
  bool changed;
  do {
    ++pass;
    AdvanceCalcProgress();
    changed = AssignObjects(blocks, x, centres, threads, memb, moved, bounds);
    // After the first pass every centre is the mean of its objects, zeros for none.
    if (pass == 1) moved.assign(size_t(K), 1);
    if (!changed) break;
    old.X = centres.X;
    UpdateCentres(x, memb, moved, centres, sizes, threads);
    PrepareBounds(old, centres, moved, bounds);
    bounds.Valid = true;
  } while (changed && pass <= kMaxKMeansPasses && !CalcAbort);
  if (CalcAbort) return 0;

  double total = 0;
  for (int r = 0; r < n; ++r) total += SqrDist(x.Row(r), centres.Row(memb[r]), x.p);
  StoreKMeansResult(centres, memb, sizes, Centers, ClassMemb, ClustSize);
  if (pass > kMaxKMeansPasses) KMeansError("max. number of iterations exceeded");
  return total;
}

double kMeansClusteringSeeded(const TMatrix *Data, int K, int Seed, TMatrix *Centers,
                              TIntVector *ClassMemb, TIntVector *ClustSize) {
  return kMeansClustering(Data, K, Seed, Centers, ClassMemb, ClustSize);
}

double kMeansClusteringFirstK(const TMatrix *Data, int K, TMatrix *Centers, TIntVector *ClassMemb) {
  TIntVector sizes;
  return kMeansClustering(Data, K, 0, Centers, ClassMemb, &sizes);
}

int EstimateKMeansIterations(int Objects, int Clusters, int Variables) {
  const double o = Objects;
  const double v = 0.18232 * std::sqrt(o * Clusters) - 108 - 0.00092427 * o -
                   0.00017557 * o * Variables + 0.38775 * std::sqrt(o * Variables);
  return std::max(20, int(std::nearbyint(v)));
}

namespace {

// The nearest following row of every active row: distance and position (-1 for none). Kept up to
// date across merges, it finds the same pair as a scan of all pairs in row order (smallest
// distance, then the smallest first row, then the smallest second row) without one.
struct TNearestFollowers {
  std::vector<double> D;
  std::vector<int> J;

  void Recompute(const TRowData &x, int i, int Active) {
    D[i] = kInf;
    J[i] = -1;
    for (int j = i + 1; j < Active; ++j) Offer(i, j, SqrDist(x.Row(i), x.Row(j), x.p));
  }
  void Offer(int i, int j, double d) {
    if (d < D[i] || (d == D[i] && J[i] >= 0 && j < J[i])) {
      D[i] = d;
      J[i] = j;
    }
  }
};

}  // namespace

void CalcAvgLinkCenters(const TMatrix *Data, int FirstRow, int LastRow, int NumCenters,
                        TMatrix *Centers, double &MeanDist) {
  MeanDist = 0;
  FirstRow = std::max(FirstRow, 1);
  LastRow = std::min(LastRow, Data->NrOfRows());
  if (LastRow < FirstRow || NumCenters < 1) return;
  TRowData x = RowsOf(Data, FirstRow, LastRow);
  std::vector<double> w(x.n, 1.0);
  int a = x.n;  // active rows 0..a-1
  TNearestFollowers nn{std::vector<double>(x.n), std::vector<int>(x.n)};
  // Quadratic in the rows: on many rows this alone takes seconds.
  for (int i = 0; i < a && !CalcAbort; ++i) nn.Recompute(x, i, a);
  while (a > NumCenters && !CalcAbort) {
    AdvanceCalcProgress();
    int bi = -1;
    double best = kInf;
    for (int i = 0; i < a; ++i)
      if (nn.D[i] < best) {
        best = nn.D[i];
        bi = i;
      }
    if (bi < 0) break;  // only NaN distances are left
    const int bj = nn.J[bi], last = a - 1;
    double *ri = x.Row(bi);
    const double *rj = x.Row(bj);
    for (int c = 0; c < x.p; ++c) ri[c] = (w[bi] * ri[c] + w[bj] * rj[c]) / (w[bi] + w[bj]);
    w[bi] += w[bj];
    std::copy(x.Row(last), x.Row(last) + x.p, x.Row(bj));
    w[bj] = w[last];
    --a;
    // Rows whose nearest follower changed place or content search anew; the others only need
    // to look at the two changed rows.
    for (int k = 0; k < a; ++k) {
      const int nk = nn.J[k];
      if (k == bi || k == bj || nk == bi || nk == bj || nk == last) {
        nn.Recompute(x, k, a);
        continue;
      }
      if (bi > k) nn.Offer(k, bi, SqrDist(x.Row(k), x.Row(bi), x.p));
      if (bj > k && bj < a) nn.Offer(k, bj, SqrDist(x.Row(k), x.Row(bj), x.p));
    }
  }
  const int nc = std::min(NumCenters, a);
  const int pc = std::min(Centers->NrOfColumns(), x.p);
  for (int k = 0; k < nc && k < Centers->NrOfRows(); ++k)
    for (int c = 0; c < pc; ++c) Centers->Mat[c][k] = x.Row(k)[c];
  Centers->Changed();
  if (nc < 2) return;
  double sum = 0;
  for (int k = 0; k < nc; ++k) {
    double nearest = kInf;
    for (int j = 0; j < nc; ++j)
      if (j != k) nearest = std::min(nearest, SqrDist(x.Row(k), x.Row(j), x.p));
    sum += std::sqrt(nearest);
  }
  MeanDist = sum / nc;
}
