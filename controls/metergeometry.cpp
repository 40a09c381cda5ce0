// Meter geometry: the layouts' centres and radii, and the value conversions.
#include "controls/metergeometry.h"

#include "controls/drawing/pixelpaint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Turns a size and layout into a centre and radius, and maps values to angles and points and back.
// The forward conversions run through Fraction, the linear or logarithmic share of the range, and
// ValueAt inverts it. Two angle systems are in use: needle angles count clockwise from straight
// down, drawing angles counter-clockwise from the right.
constexpr double Deg = std::numbers::pi / 180;
}  // namespace

double TMeterScale::Fraction(double v) const {
  // Values of 0 or below have no logarithm and fall back to the linear formula. With limits 1 and
  // 1000, the value 10 lies at one third.
  const bool useLog = Logarithmic && v > 0 && Min > 0 && Max > 0;
  const double span = useLog ? std::log(Max) - std::log(Min) : Max - Min;
  if (span == 0) return 0;
  return useLog ? (std::log(v) - std::log(Min)) / span : (v - Min) / span;
}

double TMeterScale::Clip(double v) const {
  // Taking the smaller limit as lower bound keeps std::clamp defined when Min exceeds Max; the
  // result is then Max.
  return std::clamp(v, std::min(Min, Max), Max);
}

double TMeterScale::NeedleAngle(double value) const {
  return 180.0 - Angle / 2.0 + Angle * Fraction(Clip(value));
}

double TMeterScale::DrawAngle(double v) const {
  return Angle / 2.0 + 90 - Angle * Fraction(v);
}

QPoint TMeterScale::At(double phi, double r) const {
  return {RoundInt(CenterX + std::cos(phi * Deg) * r), RoundInt(CenterY - std::sin(phi * Deg) * r)};
}

QPoint TMeterScale::PixelOf(double value, double pctradius) const {
  const double a = (-90 - NeedleAngle(value)) * Deg, r = pctradius / 100 * Radius;
  return {RoundInt(std::cos(a) * r + CenterX), RoundInt(CenterY - std::sin(a) * r)};
}

bool TMeterScale::ValueAt(int x, int y, double &value) const {
  const int dx = x - CenterX, dy = y - CenterY;
  // The centre has no direction and counts as straight up, the middle of the sweep. Distance from
  // the centre is not tested.
  double a = dx == 0 && dy == 0 ? 270 : std::atan2(double(dy), double(dx)) / Deg;
  if (a < 0) a += 360;
  double e = a - 90;
  if (e < 0) e += 360;
  const double start = 180 - Angle / 2.0;
  value = 0;
  if (e < start || e > 180 + Angle / 2.0) return false;
  const double q = (e - start) / Angle;
  value = Logarithmic && Min > 0 && Max > 0
              ? std::exp((std::log(Max) - std::log(Min)) * q + std::log(Min))
              : Min + q * (Max - Min);
  return true;
}

int MeterSweepAngle(TMeterLayout Layout) {
  static constexpr int angles[] = {90, 120, 180, 270, 300, 360};
  return angles[std::clamp(int(Layout), 0, 5)];
}

void ComputeMeterGeometry(TMeterScale &s, TMeterLayout Layout, int W, int H, int TRim, int SRim,
                          int BRim) {
  s.Angle = MeterSweepAngle(Layout);
  s.CenterX = W / 2;
  const double free = H - TRim - BRim - 16;
  switch (Layout) {
    case mlCirc90:
    case mlCirc120: {
      // 1 / sin 45 and 1 / sin 60: the arc's ends reach less than a radius sideways, so the radius
      // may exceed half the width.
      const double factor = Layout == mlCirc90 ? 1.414 : 1.1547;
      s.CenterY = H - BRim - 8;
      s.Radius = std::min(double(H - BRim - TRim - 16), (W / 2.0 - SRim - 8) * factor);
      return;
    }
    case mlCirc180:
      s.CenterY = H - BRim - 8;
      s.Radius = std::min(double(W / 2 - SRim - 8), free);
      return;
    default: {
      // Height of the arc in radii: 1 above the centre plus cos 45 or cos 30 below it, or a full
      // 2.
      const double divisor = Layout == mlCirc270 ? 1.7071 : Layout == mlCirc300 ? 1.866 : 2.0;
      s.Radius = std::min(double(W / 2 - SRim - 8), free / divisor);
      s.CenterY = RoundInt(TRim + 8 + s.Radius);
    }
  }
}
