// k-means, average-linkage centres and hierarchical clustering.
#include "statistics/clustering.h"

#include "foundation/calcprogress.h"
#include "foundation/combsortby.h"
#include "foundation/random.h"
#include "matrix/intmatrix.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "statistics/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

const std::array<QString, 6> ClusterMethodNames = {
    QStringLiteral("single linkage"),    QStringLiteral("complete linkage"),
    QStringLiteral("Ward's method"),     QStringLiteral("average linkage"),
    QStringLiteral("flexible strategy"), QStringLiteral("unweighted pair group")};

namespace {

constexpr int kMaxKMeansPasses = 1000;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Objects as contiguous rows: X[r * p + c].
struct TRowData {
  int n = 0;
  int p = 0;
  std::vector<double> X;
  const double *Row(int r) const { return X.data() + size_t(r) * p; }
  double *Row(int r) { return X.data() + size_t(r) * p; }
};

TRowData RowsOf(const TMatrix *Data, int FirstRow, int LastRow) {
  TRowData d;
  d.n = LastRow - FirstRow + 1;
  d.p = Data->NrOfColumns();
  d.X.resize(size_t(d.n) * d.p);
  for (int c = 0; c < d.p; ++c) {
    const TDoubleArray &col = Data->Mat[c];
    for (int r = 0; r < d.n; ++r) d.X[size_t(r) * d.p + c] = col[FirstRow - 1 + r];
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

// One assignment pass; true when any object changed its cluster (0-based numbers).
bool AssignObjects(const TRowData &x, const TRowData &centres, std::vector<int> &memb) {
  bool changed = false;
  for (int r = 0; r < x.n; ++r) {
    int best = 0;
    double bestDist = kInf;
    for (int k = 0; k < centres.n; ++k) {
      const double d = SqrDist(x.Row(r), centres.Row(k), x.p);
      if (d < bestDist) {
        bestDist = d;
        best = k;
      }
    }
    if (memb[r] != best) {
      memb[r] = best;
      changed = true;
    }
  }
  return changed;
}

void UpdateCentres(const TRowData &x, const std::vector<int> &memb, TRowData &centres,
                   std::vector<int> &sizes) {
  std::fill(centres.X.begin(), centres.X.end(), 0.0);
  std::fill(sizes.begin(), sizes.end(), 0);
  for (int r = 0; r < x.n; ++r) {
    double *c = centres.Row(memb[r]);
    const double *v = x.Row(r);
    for (int j = 0; j < x.p; ++j) c[j] += v[j];
    ++sizes[memb[r]];
  }
  for (int k = 0; k < centres.n; ++k)
    if (sizes[k] > 0)
      for (int j = 0; j < x.p; ++j) centres.Row(k)[j] /= sizes[k];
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

double kMeansClustering(const TMatrix *Data, int K, int Seed, TMatrix *Centers,
                        TIntVector *ClassMemb, TIntVector *ClustSize) {
  const int n = Data->NrOfRows();
  if (n < K) KMeansError("number of clusters is greater than number of objects");
  if (K < 1) KMeansError("number of clusters must be at least 1");
  const TRowData x = RowsOf(Data, 1, n);
  if (Centers->NrOfColumns() != x.p || Centers->NrOfRows() != K) Centers->Resize(x.p, K);
  if (ClassMemb->NrOfElem() != n) ClassMemb->Resize(n);
  if (ClustSize->NrOfElem() != K) ClustSize->Resize(K);

  TRowData centres;
  centres.n = K;
  centres.p = x.p;
  centres.X.resize(size_t(K) * x.p);
  if (Seed > 0) SetRandSeed(uint64_t(Seed));
  for (int k = 0; k < K; ++k) {
    const int r = Seed > 0 ? Random(n) : k;
    std::copy(x.Row(r), x.Row(r) + x.p, centres.Row(k));
  }
  // No earlier assignment counts: the first pass always changes, so the centres come from the data.
  std::vector<int> memb(n, -1);
  std::vector<int> sizes(K, 0);
  int pass = 0;
  bool changed;
  do {
    ++pass;
    AdvanceCalcProgress();
    changed = AssignObjects(x, centres, memb);
    if (changed) UpdateCentres(x, memb, centres, sizes);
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
  for (int i = 0; i < a; ++i) nn.Recompute(x, i, a);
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
