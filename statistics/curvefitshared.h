// Constants and small helpers shared by the curvefit*.cpp files.
#pragma once

#include "statistics/curvefit.h"

#include <cmath>

namespace curvefit {

// Magnitudes treated as zero for a reciprocal, and the value a sum takes in place of 1/0.
inline constexpr double kTiny = 1e-30;
inline constexpr double kSubst = 1.7e38;
// The value of a model where it is undefined.
inline constexpr double kBig = 1.7e308;

// Pearson r from the sums; 0 when a sum of squares is not positive or a centred one is 0.
inline long double PearsonOfSums(long double n, long double sx, long double sy, long double sxx,
                                 long double syy, long double sxy) {
  if (sxx <= 0 || syy <= 0) return 0;
  const long double cxx = sxx - sx * sx / n, cyy = syy - sy * sy / n;
  if (cxx == 0 || cyy == 0) return 0;
  return (sxy - sx * sy / n) / std::sqrt(std::fabs(cxx * cyy));
}

// Pairs a model needs before it is fitted; the polynomial fits check their order themselves.
inline int MinPairs(TRegModel model) {
  if (model == rmLinear) return 2;
  if (model >= rmParabolic && model <= rmCircle) return 3;
  return 0;
}

}  // namespace curvefit
