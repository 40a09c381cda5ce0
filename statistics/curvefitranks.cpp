// TCurveFit rank statistics (Kendall's tau, Kruskal's gamma, Spearman's rho) and RanksWithTies.
#include "statistics/curvefit.h"

#include "foundation/kahansum.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/specialfunctions.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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

}  // namespace

void TCurveFit::CountKendallPairs() {
  FKendallConcord = FKendallDiscord = FKendallTies1 = FKendallTies2 = 0;
  if (FNumData > 2) {
    const double *x = FData->Mat[0].data(), *y = FData->Mat[1].data();
    for (int i = 0; i < FNumData; ++i)
      for (int j = i + 1; j < FNumData; ++j) {
        const double dx = x[i] - x[j], dy = y[i] - y[j], prod = dx * dy;
        if (prod > 0)
          ++FKendallConcord;
        else if (prod < 0)
          ++FKendallDiscord;
        else if (dx != 0)
          ++FKendallTies1;
        else if (dy != 0)
          ++FKendallTies2;
      }
  }
  FKendallValid = true;
}

double TCurveFit::KendallsTau(double &p) {
  if (!FKendallValid) CountKendallPairs();
  p = 0;
  const double C = static_cast<double>(FKendallConcord), Dc = static_cast<double>(FKendallDiscord);
  const double D = std::sqrt((C + Dc + FKendallTies1) * (C + Dc + FKendallTies2));
  if (D == 0) return 0;
  const double n = FNumData, tau = (C - Dc) / D;
  const double sigma = std::sqrt((4 * n + 10) / (9 * n * (n - 1)));
  p = 1 - ErfApprox(std::fabs(tau / sigma) / std::sqrt(2.0));
  return tau;
}

double TCurveFit::KruskalGamma() {
  if (!FKendallValid) CountKendallPairs();
  const int64_t sum = FKendallConcord + FKendallDiscord;
  return sum == 0 ? 0.0 : static_cast<double>(FKendallConcord - FKendallDiscord) / sum;
}

double TCurveFit::SpearmanRankCorr() const {
  if (FNumData < 3) return 0;
  TDoubleArray rx, ry;
  const double Tx = MidRanks(Column(1), rx) / 12, Ty = MidRanks(Column(2), ry) / 12;
  TKahanSum D;
  for (int i = 0; i < FNumData; ++i) D.Add((rx[i] - ry[i]) * (rx[i] - ry[i]));
  const double n = FNumData, N = n * (n * n - 1);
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
