// The world-to-pixel mapping of one layer as plain numbers, for loops over many items.
#pragma once

#include <algorithm>
#include <cmath>

// A pixel coordinate: rounded to the nearest (ties to even), limited to the int range; NaN gives 0.
// Adding and taking away 1.5 * 2^52 rounds as nearbyint does, without a library call.
inline int RoundPixel(double p) {
  if (std::isnan(p)) return 0;
  constexpr double Shift = 6755399441055744.0;
  return int((std::clamp(p, -2147483647.0, 2147483647.0) + Shift) - Shift);
}

// pixel = k * u + d with u the value, or its logarithm on a logarithmic axis; values not above
// 1e-100 on a logarithmic axis go to the pixel given for them.
struct TLayerPixelMap {
  double kx = 0, dx = 0, ky = 0, dy = 0;
  bool LogX = false, LogY = false;
  double LowPixelX = 0, LowPixelY = 0;

  int MapX(double x) const {
    if (!LogX) return RoundPixel(kx * x + dx);
    return RoundPixel(x > 1e-100 ? kx * std::log(x) + dx : LowPixelX);
  }
  int MapY(double y) const {
    if (!LogY) return RoundPixel(ky * y + dy);
    return RoundPixel(y > 1e-100 ? ky * std::log(y) + dy : LowPixelY);
  }
};
