// TCurveFit rank statistics (Kendall's tau, Kruskal's gamma, Spearman's rho) and RanksWithTies.
#include "statistics/curvefit.h"

#include "foundation/kahansum.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// NaN sorts last, so that the order stays strict and weak whatever the data.
bool Before(double a, double b) {
  return std::isnan(b) ? !std::isnan(a) : a < b;
}

// ranks[i] is the 1-based ascending rank of values[i], runs of equal values sharing their mean
// rank; returns the sum of t^3 - t over the runs.
double MidRanks(const TDoubleArray &values, TDoubleArray &ranks) {
  const size_t n = values.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return Before(values[a], values[b]); });
  ranks.assign(n, 0);
  double ties = 0;
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && values[order[j]] == values[order[i]]) ++j;
    const double t = static_cast<double>(j - i), mean = (i + 1 + j) / 2.0;
    for (size_t k = i; k < j; ++k) ranks[order[k]] = mean;
    ties += t * t * t - t;
    i = j;
  }
  return ties;
}

// The pairs (i, j), i < j, of Kendall's tau and Kruskal's gamma; pairs tied in both x and y count
// in none of the four.
struct TPairCounts {
  int64_t Concordant = 0, Discordant = 0, TiedYOnly = 0, TiedXOnly = 0;
  double ScoreVar = 0;  // of C - D, see KendallScoreVariance
};

// Every pair compared through the product of its differences, as non-finite values need.
TPairCounts CountPairsPairwise(const double *x, const double *y, int n) {
  TPairCounts c;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double dx = x[i] - x[j], dy = y[i] - y[j], prod = dx * dy;
      if (prod > 0)
        ++c.Concordant;
      else if (prod < 0)
        ++c.Discordant;
      else if (dx != 0)
        ++c.TiedYOnly;
      else if (dy != 0)
        ++c.TiedXOnly;
    }
  return c;
}

// Sorts v ascending and returns the number of pairs i < j with v[i] > v[j]. Merges the ascending
// runs v already holds: y sorted within the runs of tied x, as class-like data give them, needs
// a few passes instead of log2(n).
int64_t SortCountingInversions(std::vector<uint64_t> &v) {
  const size_t n = v.size();
  std::vector<size_t> starts;  // of the runs, and n last
  for (size_t i = 0; i < n; ++i)
    if (i == 0 || v[i] < v[i - 1]) starts.push_back(i);
  starts.push_back(n);
  std::vector<uint64_t> buffer(n);
  int64_t inversions = 0;
  while (starts.size() > 2) {
    std::vector<size_t> merged;
    size_t r = 0;
    for (; r + 2 < starts.size(); r += 2) {
      const size_t lo = starts[r], mid = starts[r + 1], hi = starts[r + 2];
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi)
        if (v[j] < v[i]) {
          inversions += static_cast<int64_t>(mid - i);
          buffer[k++] = v[j++];
        } else {
          buffer[k++] = v[i++];
        }
      std::copy(v.begin() + std::ptrdiff_t(i), v.begin() + std::ptrdiff_t(mid),
                buffer.begin() + std::ptrdiff_t(k));
      std::copy(v.begin() + std::ptrdiff_t(j), v.begin() + std::ptrdiff_t(hi),
                buffer.begin() + std::ptrdiff_t(k + mid - i));
      merged.push_back(lo);
    }
    if (r + 1 < starts.size()) {  // an odd run out stays as it is
      std::copy(v.begin() + std::ptrdiff_t(starts[r]), v.end(),
                buffer.begin() + std::ptrdiff_t(starts[r]));
      merged.push_back(starts[r]);
    }
    merged.push_back(n);
    starts.swap(merged);
    v.swap(buffer);
  }
  return inversions;
}

// A key of a finite value whose unsigned order is the order of the values; -0 and 0 share it.
uint64_t OrderKey(double v) {
  v += 0.0;
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u >> 63 ? ~u : u | (uint64_t(1) << 63);
}

struct TKeyPair {
  uint64_t X, Y;
};

// Sorts by X, then Y: stable passes over the bytes, those of Y first, least significant first;
// a byte all keys share costs no pass (class-like values share most of theirs).
void SortKeyPairs(std::vector<TKeyPair> &v) {
  if (v.empty()) return;
  std::vector<TKeyPair> buffer(v.size());
  for (int pass = 0; pass < 16; ++pass) {
    const int shift = 8 * (pass % 8);
    const auto digit = [&](const TKeyPair &p) { return ((pass < 8 ? p.Y : p.X) >> shift) & 0xff; };
    std::array<size_t, 256> start{};
    for (const TKeyPair &p : v) ++start[digit(p)];
    if (start[digit(v[0])] == v.size()) continue;
    size_t offset = 0;
    for (size_t &c : start) offset += std::exchange(c, offset);
    for (const TKeyPair &p : v) buffer[start[digit(p)]++] = p;
    v.swap(buffer);
  }
}

// Sums over the runs of equal values (of length t) of t(t-1)(2t+5), t(t-1) and t(t-1)(t-2).
struct TTieSums {
  double V = 0, T1 = 0, T2 = 0;
  int64_t Pairs = 0;  // the pairs within the runs, sum of t(t-1)/2
};

// The sums of the runs of a sorted range of n, in their order.
template <class Equal>
TTieSums RunTieSums(size_t n, Equal equal) {
  TTieSums s;
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && equal(i, j)) ++j;
    const double t = static_cast<double>(j - i);
    s.Pairs += int64_t(j - i) * int64_t(j - i - 1) / 2;
    s.V += t * (t - 1) * (2 * t + 5);
    s.T1 += t * (t - 1);
    s.T2 += t * (t - 1) * (t - 2);
    i = j;
  }
  return s;
}

TTieSums TieSums(TDoubleArray v) {
  std::sort(v.begin(), v.end(), Before);
  return RunTieSums(v.size(), [&](size_t a, size_t b) { return v[b] == v[a]; });
}

// Variance of the score C - D of n pairs under independence, corrected for ties in x and in y.
double KendallScoreVariance(double n, const TTieSums &tx, const TTieSums &ty) {
  const double v0 = n * (n - 1) * (2 * n + 5);
  double var = (v0 - tx.V - ty.V) / 18 + tx.T1 * ty.T1 / (2 * n * (n - 1));
  if (n > 2) var += tx.T2 * ty.T2 / (9 * n * (n - 1) * (n - 2));
  return var;
}

// Knight's count in O(n log n) for finite values: sorted by x, then y, the discordant pairs are
// the inversions of y; the concordant ones are what the ties and inversions leave.
TPairCounts CountPairsSorted(const double *x, const double *y, int n) {
  std::vector<TKeyPair> xy(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) xy[size_t(i)] = {OrderKey(x[i]), OrderKey(y[i])};
  SortKeyPairs(xy);
  // The runs of the sorted keys are those of the sorted values (-0 and 0 share a key): they give
  // the tied pairs and the tie sums of the score's variance.
  const TTieSums tx = RunTieSums(size_t(n), [&](size_t a, size_t b) { return xy[a].X == xy[b].X; });
  const int64_t tiedBoth = RunTieSums(size_t(n), [&](size_t a, size_t b) {
                             return xy[a].X == xy[b].X && xy[a].Y == xy[b].Y;
                           }).Pairs;
  std::vector<uint64_t> ys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ys[size_t(i)] = xy[size_t(i)].Y;
  TPairCounts c;
  c.Discordant = SortCountingInversions(ys);
  const TTieSums ty = RunTieSums(size_t(n), [&](size_t a, size_t b) { return ys[a] == ys[b]; });
  const int64_t all = static_cast<int64_t>(n) * (n - 1) / 2;
  c.Concordant = all - tx.Pairs - ty.Pairs + tiedBoth - c.Discordant;
  c.TiedYOnly = ty.Pairs - tiedBoth;
  c.TiedXOnly = tx.Pairs - tiedBoth;
  c.ScoreVar = KendallScoreVariance(n, tx, ty);
  return c;
}

}  // namespace

void TCurveFit::CountKendallPairs() {
  FKendallConcord = FKendallDiscord = FKendallTies1 = FKendallTies2 = 0;
  FKendallScoreVar = 0;
  if (FNumData > 2) {
    const double *x = FData->Mat[0].data(), *y = FData->Mat[1].data();
    const bool finite = std::all_of(x, x + FNumData, [](double v) { return std::isfinite(v); }) &&
                        std::all_of(y, y + FNumData, [](double v) { return std::isfinite(v); });
    TPairCounts counts =
        finite ? CountPairsSorted(x, y, FNumData) : CountPairsPairwise(x, y, FNumData);
    if (!finite)
      counts.ScoreVar = KendallScoreVariance(FNumData, TieSums(Column(1)), TieSums(Column(2)));
    FKendallScoreVar = counts.ScoreVar;
    FKendallConcord = counts.Concordant;
    FKendallDiscord = counts.Discordant;
    FKendallTies1 = counts.TiedYOnly;
    FKendallTies2 = counts.TiedXOnly;
  }
  FKendallValid = true;
}

double TCurveFit::KendallsTau(double &p) {
  if (!FKendallValid) CountKendallPairs();
  p = -1;
  const double C = static_cast<double>(FKendallConcord), Dc = static_cast<double>(FKendallDiscord);
  const double D = std::sqrt((C + Dc + FKendallTies1) * (C + Dc + FKendallTies2));
  if (D == 0) return 0;
  const double varS = FKendallScoreVar;
  if (FNumData > 2 && varS > 0) p = std::erfc(std::fabs(C - Dc) / std::sqrt(2 * varS));
  return (C - Dc) / D;
}

double TCurveFit::KruskalGamma() {
  if (!FKendallValid) CountKendallPairs();
  const int64_t sum = FKendallConcord + FKendallDiscord;
  return sum == 0 ? 0.0 : static_cast<double>(FKendallConcord - FKendallDiscord) / sum;
}

double TCurveFit::SpearmanRankCorr() const {
  if (FNumData < 3) return 0;
  TDoubleArray rx, ry;
  const double tiesX = MidRanks(Column(1), rx), tiesY = MidRanks(Column(2), ry);
  return SpearmanOfRanks(rx.data(), ry.data(), FNumData, tiesX, tiesY);
}

double SpearmanOfRanks(const double *rx, const double *ry, int n, double TiesX, double TiesY) {
  if (n < 3) return 0;
  const double Tx = TiesX / 12, Ty = TiesY / 12;
  TKahanSum D;
  for (int i = 0; i < n; ++i) D.Add((rx[i] - ry[i]) * (rx[i] - ry[i]));
  const double N = double(n) * (double(n) * double(n) - 1);
  if (Tx == 0 && Ty == 0) return 1 - 6 * D.Sum() / N;
  if (12 * Tx == N || 12 * Ty == N) return 0;
  return (N - 6 * (D.Sum() + Tx + Ty)) / std::sqrt((N - 12 * Tx) * (N - 12 * Ty));
}

double RanksWithTies(const TVector *source, TVector *destination) {
  if (source == nullptr || destination == nullptr) return 0;
  const TDoubleArray values(source->Values(), source->Values() + source->NrOfElem());
  TDoubleArray ranks;
  const double ties = MidRanks(values, ranks);
  destination->Resize(static_cast<int>(ranks.size()));
  std::copy(ranks.begin(), ranks.end(), destination->Values());
  destination->SetIsEmpty(false);
  destination->Changed();
  return ties;
}
