#include "foundation/nicesteps.h"

#include <cmath>

namespace {
// Mantissa 1, 2 or 5 and minor count for the fractional decade f in [0, 1).
double NiceMantissa(double f, uint16_t &NumMinor) {
  if (f < std::log10(2.0) + 1e-10) {
    NumMinor = 5;
    return 1;
  }
  if (f < std::log10(5.0) + 1e-10) {
    NumMinor = 4;
    return 2;
  }
  NumMinor = 5;
  return 5;
}
}  // namespace

void CalcNiceSteps(int NumIntervals, double &FirstTick, double &Step, double RangeStart,
                   double RangeEnd, uint16_t &NumMinor) {
  if (RangeStart == RangeEnd) {
    FirstTick = RangeStart;
    Step = 0;
    NumMinor = 1;
    return;
  }
  const double s = RangeStart < RangeEnd ? 1 : -1;
  const double g = std::abs(RangeEnd - RangeStart);
  if (NumIntervals == 0) {
    Step = 1;
    FirstTick = std::trunc(RangeStart) - 1;
    NumMinor = g <= 10 ? 5 : 1;
  } else {
    double h = std::log10(g / NumIntervals);
    const double f = std::abs(h - std::trunc(h));
    if (f < 1e-10 || f > 0.9999999999) h = std::nearbyint(h);
    const double decade = std::floor(h);
    Step = s * NiceMantissa(h - decade, NumMinor) * std::pow(10.0, decade);
    FirstTick = (std::trunc(RangeStart / Step) - 1) * Step;
  }
  // Far from zero a step can be too small to move the tick; stop there rather than loop forever.
  while (s * (RangeStart - FirstTick) > 0.001 * std::abs(Step) && FirstTick + Step != FirstTick)
    FirstTick += Step;
}
