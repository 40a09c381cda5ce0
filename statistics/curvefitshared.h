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

// Pairs a model needs before it is fitted; the polynomial fits check their order themselves.
inline int MinPairs(TRegModel model) {
  if (model == rmLinear) return 2;
  if (model >= rmParabolic && model <= rmCircle) return 3;
  return 0;
}

}  // namespace curvefit
