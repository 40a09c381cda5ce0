// TMat4D block statistics: sums, extremes, mean and variance, percentiles.
#include "foundation/errors.h"
#include "foundation/random.h"
#include "foundation/selection.h"
#include "foundation/spreadsums.h"
#include "matrix/mat4d.h"
#include "matrix/mat4dblock.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
// MinMax starts from this value and its negative, so an empty array is reported with Minimum above
// Maximum.
constexpr double NoMinimum = 1.7E38;
constexpr int ProbeCount = 15;
// Two different values can both reach 7 among 15 probes; the one drawn first is then taken.
constexpr int AbundantHits = 7;

// A rank at or beyond the end (prob near 100) gives the largest value.
int RankOf(double prob, int64_t n) {
  // Out-of-range requests are pulled in: -5 counts as 0 and 120 as 100.
  prob = std::clamp(prob, 0.0, 100.0);
  // The rank counts from 0. For n = 10, prob 50 gives rank 5, the sixth smallest value, while prob
  // 100 gives 10, which the next line lowers to 9. n must be at least 1, or the rank would be -1.
  const int64_t k = static_cast<int64_t>(std::nearbyint(double(n) * prob / 100));
  return static_cast<int>(std::min(k, n - 1));
}

// Picks one cell by four independent draws, so repeated calls can return the same cell again.
// Subtracting 1 turns the 1-based block bounds into store indices.
double RandomCell(const TMat4D &m, const TBlock4D &b) {
  const int x = b.X0 - 1 + Random(b.X1 - b.X0 + 1);
  const int y = b.Y0 - 1 + Random(b.Y1 - b.Y0 + 1);
  const int z = b.Z0 - 1 + Random(b.Z1 - b.Z0 + 1);
  const int t = b.T0 - 1 + Random(b.T1 - b.T0 + 1);
  return m.Mat[t][z][y][x];
}

// The first probe value that 7 of the 15 probes share, else the smallest probe.
double AbundantCandidate(const TMat4D &m, const TBlock4D &b) {
  double probes[ProbeCount];
  double smallest = 1.7E308;
  for (double &p : probes) {
    p = RandomCell(m, b);
    smallest = std::min(smallest, p);
  }
  // Copies are counted by exact equality, so a NaN probe never matches even itself and cannot be
  // chosen here.
  for (const double p : probes)
    if (std::count(std::begin(probes), std::end(probes), p) >= AbundantHits) return p;
  // A poor candidate does no harm to the result: Percentile checks it against the counts and
  // otherwise runs the full selection.
  return smallest;
}

// Returns an empty array with room for n values. Reserving up front makes a lack of memory surface
// here, as a matrix error, and spares the later push_back calls any reallocation.
TDoubleArray WorkArray(const TMat4D &m, int64_t n) {
  TDoubleArray values;
  try {
    values.reserve(static_cast<size_t>(n));
  } catch (const std::exception &) {
    RaiseComponentError<EQKTMatrixError>(&m, MsgNotEnoughMemory);
  }
  return values;
}

// Draws with replacement, so a sample may hold a cell more than once. Both callers make sure that
// SampleSize is positive and below the block's cell count.
TDoubleArray SampleCells(const TMat4D &m, const TBlock4D &b, int SampleSize) {
  TDoubleArray drawn = WorkArray(m, SampleSize);
  for (int i = 0; i < SampleSize; ++i) drawn.push_back(RandomCell(m, b));
  return drawn;
}
}  // namespace

double TMat4D::Sum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                   int LowTimeSlot, int HighTimeSlot) const {
  if (Mat.empty()) return 0;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeSlot, HighTimeSlot);
  double s = 0;
  Walk4D(*this, b, true, [&](int, int, int, int, double v) { s += v; });
  return s;
}

double TMat4D::SquaredSum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                          int HighLayer, int LowTimeSlot, int HighTimeSlot) const {
  if (Mat.empty()) return 0;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeSlot, HighTimeSlot);
  double s = 0;
  Walk4D(*this, b, true, [&](int, int, int, int, double v) { s += v * v; });
  return s;
}

void TMat4D::MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                    int LowTimeSlot, int HighTimeSlot, double &Minimum, double &Maximum) const {
  Minimum = NoMinimum;
  Maximum = -NoMinimum;
  if (Mat.empty()) return;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeSlot, HighTimeSlot);
  Walk4D(*this, b, true, [&](int, int, int, int, double v) {
    // Two separate tests, not an else-if: the first value usually has to set both bounds, and in a
    // block of one cell it is the only chance to do so.
    if (v < Minimum) Minimum = v;
    if (v > Maximum) Maximum = v;
  });
}

void TMat4D::MeanVar(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                     int LowTimeSlot, int HighTimeSlot, double &Mean, double &Variance) const {
  Mean = Variance = 0;
  if (Mat.empty()) return;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeSlot, HighTimeSlot);
  // SpreadSums is handed a walk over the block and not an array, so the values are visited in
  // place, without the copy that Percentile makes.
  const TSpreadSums s = SpreadSums(
      [&](auto visit) { Walk4D(*this, b, true, [&](int, int, int, int, double v) { visit(v); }); });
  MeanVarOrOne(s, Mean, Variance);
}

// The abundant candidate answers without a selection only when the rank falls among its own
// copies (between the cells below it and those above it), so the shortcut is always exact.
double TMat4D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot) const {
  if (Mat.empty()) return 0;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeSlot, HighTimeSlot);
  // The random probes decide only whether the shortcut can be taken; the value returned does not
  // depend on them.
  const double candidate = AbundantCandidate(*this, b);
  const int64_t n = b.Count();
  TDoubleArray work = WorkArray(*this, n);
  int64_t equal = 0, below = 0;
  // One walk both fills the copy and counts the cells equal to and below the candidate, so the
  // counts and the copy describe the same cells.
  Walk4D(*this, b, false, [&](int, int, int, int, double v) {
    work.push_back(v);
    equal += v == candidate;
    below += v < candidate;
  });
  const int k = RankOf(prob, n);
  // With 40 cells below the candidate and 60 equal to it, the candidate holds ranks 40 to 99 of
  // 100: prob 50 is answered at once, prob 30 needs the selection.
  if (k >= below && k < below + equal) return candidate;
  // The selection works on the copy, so the matrix itself keeps its order.
  return SelectKthSmallest(work, k, 0, static_cast<int>(n - 1));
}

double TMat4D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                          int SampleSize) const {
  if (Mat.empty()) return 0;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeSlot, HighTimeSlot);
  // A size of zero or less, or one that covers the block, means the exact percentile; the bounds
  // passed on are already clamped.
  if (SampleSize <= 0 || SampleSize >= b.Count())
    return Percentile(prob, b.X0, b.X1, b.Y0, b.Y1, b.Z0, b.Z1, b.T0, b.T1);
  TDoubleArray drawn = SampleCells(*this, b, SampleSize);
  // The rank refers to the sample and not to the block: prob 25 of 200 drawn cells is rank 50. The
  // result is an estimate that can differ between calls.
  return SelectKthSmallest(drawn, RankOf(prob, SampleSize), 0, SampleSize - 1);
}

double TMat4D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                          int SampleSize, double AbundantVal) const {
  if (Mat.empty()) return 0;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeSlot, HighTimeSlot);
  // AbundantVal plays no part in the exact calculation, which finds its own candidate.
  if (SampleSize <= 0 || SampleSize >= b.Count())
    return Percentile(prob, b.X0, b.X1, b.Y0, b.Y1, b.Z0, b.Z1, b.T0, b.T1);
  const TDoubleArray drawn = SampleCells(*this, b, SampleSize);
  return SelectKthSmallestWithTies(drawn, RankOf(prob, SampleSize), AbundantVal, 0);
}
