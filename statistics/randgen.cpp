// The table, its fillers and the rejection sampler of TRandGen.
#include "statistics/randgen.h"

#include "foundation/errors.h"
#include "foundation/numerics.h"
#include "foundation/random.h"
#include "statistics/continuousdistributions.h"
#include "statistics/errors.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// Draws random numbers from a table of relative heights spread over an interval. A filler
// evaluates its density at the bin starts, and Random then samples the table by rejection. Set the
// borders and resolution before filling: moving a border later stretches the stored shape, and a
// new resolution discards it. Heights act as acceptance probabilities, so a table exceeding 1
// needs Normalize or Standardize before drawing.
constexpr int MaxTrials = 100001;
}

TRandGen::TRandGen(QObject *owner) : QObject(owner) {
  Allocate(500, MsgNotEnoughMemory);
}

void TRandGen::Allocate(int n, const QString &failure) {
  try {
    // Built aside and swapped in afterwards, so a failed allocation leaves the old table intact.
    TDoubleArray table(size_t(n), 1.0);
    FDistVec.swap(table);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTStatisError>(this, failure);
  }
  FResolution = n;
}

void TRandGen::SetResolution(int value) {
  Allocate(std::clamp(value, 10, 4000), QStringLiteral("not enough memory"));
}

double TRandGen::BinStart(int i) const {
  // With borders 0 and 10 and 500 bins, bin 251 starts at 250 * 10 / 500 = 5.
  return FLowBorder + (i - 1) * (FHighBorder - FLowBorder) / FResolution;
}

double TRandGen::Random() {
  const double *d = FDistVec.data() - 1;  // 1-based
  int i = 1;
  double a = 0;
  // The limit ends the search even for a table of zeros; the last candidate is then returned
  // although it was rejected.
  for (int trial = 0; trial < MaxTrials; ++trial) {
    i = ::Random(FResolution) + 1;
    a = ::Random();
    // Interpolates between neighbouring bin starts: heights 0.4 and 0.8 with a = 0.25 give 0.5.
    // The last bin has no successor and falls linearly to 0 at the high border.
    const double c = i < FResolution ? d[i] + a * (d[i + 1] - d[i]) : d[i] * (1 - a);
    // A height of 1 or more is accepted without drawing another random number.
    if (c >= 1 || ::Random() < c) break;
  }
  return FLowBorder + (i - 1 + a) * (FHighBorder - FLowBorder) / FResolution;
}

double TRandGen::Lambda(int ix) const {
  if (ix < 1) return FLowBorder;
  if (ix > FResolution) return FHighBorder;
  return BinStart(ix);
}

int TRandGen::IndexOfLambda(double Lambda) const {
  if (Lambda < FLowBorder) return 0;
  if (Lambda > FHighBorder) return FResolution + 1;
  // Avoids dividing by the zero width.
  if (FHighBorder == FLowBorder) return 1;
  return FloorInt((Lambda - FLowBorder) * FResolution / (FHighBorder - FLowBorder)) + 1;
}

double TRandGen::Probability(int Idx) const {
  return Idx >= 1 && Idx <= FResolution ? FDistVec[size_t(Idx - 1)] : 0.0;
}

void TRandGen::SetProbability(int Idx, double Value) {
  if (Idx >= 1 && Idx <= FResolution) FDistVec[size_t(Idx - 1)] = std::clamp(Value, 0.0, 1.0);
}

void TRandGen::Normalize() {
  double lo = 1.7e38, hi = -1.7e38;
  for (const double e : FDistVec) {
    lo = std::min(lo, e);
    hi = std::max(hi, e);
  }
  // Equal entries would divide by zero below. Otherwise 2, 4, 6 become 0, 0.5, 1.
  if (lo == hi) return;
  for (double &e : FDistVec) e = (e - lo) / (hi - lo);
}

bool TRandGen::Standardize() {
  double hi = -1.7e38;
  for (const double e : FDistVec) hi = std::max(hi, e);
  if (hi == 0) return false;
  // Unlike Normalize this does not shift, so ratios survive: 2 and 4 become 0.5 and 1.
  for (double &e : FDistVec) e /= hi;
  return true;
}

template <class F>
void TRandGen::Fill(F density) {
  for (int i = 1; i <= FResolution; ++i) FDistVec[size_t(i - 1)] = density(BinStart(i));
}

void TRandGen::NormalDistri(double m, double s) {
  Fill([m, s](double x) {
    const double z = (x - m) / s;
    // The normalising factor is left out, so the curve peaks at 1 and suits Random without
    // rescaling. With s = 0, z is NaN at m and infinite elsewhere, which gives 0.
    return std::isnan(z) ? 1.0 : std::exp(-0.5 * z * z);  // s = 0: a spike at m
  });
}

void TRandGen::tDistri(int df) {
  Fill([df](double x) { return tDistriDensity(x, df); });
}

void TRandGen::Chi2Distri(int df) {
  // Negative bin starts get 0 without calling the density.
  Fill([df](double x) { return x < 0 ? 0.0 : Chi2DistriDensity(x, df); });
}

void TRandGen::FDistri(int df1, int df2) {
  Fill([df1, df2](double x) { return x <= 0 ? 0.0 : FDistriDensity(x, df1, df2); });
}

void TRandGen::WeibullDistri(double beta, double eta) {
  Fill([beta, eta](double x) { return WeibullDistriDensity(x, beta, eta); });
}

void TRandGen::UniformDistri() {
  std::fill(FDistVec.begin(), FDistVec.end(), 1.0);
}
