// Small helpers shared by the statistical test routines.
#include "statistics/testsupport.h"

#include "foundation/spreadsums.h"
#include "matrix/vector.h"
#include "statistics/curvefit.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

double SampleMeanVar(const double *x, int n, double &mean, double &variance) {
  // A negative n is taken as an empty sample, so the pointer is never read in that case.
  const TSpreadSums s = ArraySpreadSums(x, std::max(n, 0));
  mean = s.MeanX;
  variance = s.VarianceX();
  return s.StdDevX();
}

double Deviations(const double *x, int n, TDoubleArray &dev) {
  // The copy is complete before dev is assigned, so x may point into dev's own buffer.
  TDoubleArray v(x, x + std::max(n, 0));
  CentreOnMean(v);
  dev = std::move(v);
  return ArraySpreadSums(dev.data(), long(dev.size())).StdDevX();
}

double TailProb(double lower, double upper, bool OneSided) {
  const double tail = std::min(lower, upper);
  // Both tails can exceed one half, for instance when each includes the observed value: 0.7 and
  // 0.6 would double to 1.2, hence the cap at 1.
  return OneSided ? tail : std::min(1.0, 2 * tail);
}

double MidRanks(const TDoubleArray &values, TDoubleArray &ranks) {
  ranks.clear();
  if (values.empty()) return 0;
  TVector source, destination;
  source.Resize(static_cast<int>(values.size()));
  std::copy(values.begin(), values.end(), source.Values());
  const double ties = RanksWithTies(&source, &destination);
  // RanksWithTies works on vector objects, so the values pass through two temporaries and only the
  // ranks are copied back.
  ranks.assign(destination.Values(), destination.Values() + destination.NrOfElem());
  return ties;
}

}  // namespace testsupport
