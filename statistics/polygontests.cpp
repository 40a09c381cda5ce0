// Point in polygon and polygon extent.
#include "statistics/polygontests.h"

#include <algorithm>
#include <utility>

namespace {

// The crossing value of the edge from a to b for the point q: 0 on the edge, -1 for a crossing
// of the ray to the right of q, 1 otherwise.
int CrossingValue(TPointDouble q, TPointDouble a, TPointDouble b) {
  if (q.Y == a.Y && q.Y == b.Y) {
    const bool between = (a.X <= q.X && q.X <= b.X) || (b.X <= q.X && q.X <= a.X);
    return between ? 0 : 1;
  }
  if (a.Y > b.Y) std::swap(a, b);
  if (q.X == a.X && q.Y == a.Y) return 0;
  if (q.Y <= a.Y || q.Y > b.Y) return 1;
  const double delta = (a.X - q.X) * (b.Y - q.Y) - (a.Y - q.Y) * (b.X - q.X);
  if (delta > 0) return -1;
  if (delta < 0) return 1;
  return 0;
}

}  // namespace

bool IsPointInPolygon(const TPDblArray &Polygon, double X, double Y) {
  if (Polygon.empty()) return false;
  const TPointDouble q{X, Y};
  int t = -CrossingValue(q, Polygon.back(), Polygon.front());
  for (size_t i = 1; i < Polygon.size() && t != 0; ++i)
    t *= CrossingValue(q, Polygon[i - 1], Polygon[i]);
  return t == 1;
}

void PolygonExtent(const TPDblArray &Polygon, double &MinX, double &MinY, double &MaxX,
                   double &MaxY) {
  MinX = MinY = MaxX = MaxY = 0;
  if (Polygon.empty()) return;
  MinX = MaxX = Polygon[0].X;
  MinY = MaxY = Polygon[0].Y;
  for (const TPointDouble &p : Polygon) {
    MinX = std::min(MinX, p.X);
    MaxX = std::max(MaxX, p.X);
    MinY = std::min(MinY, p.Y);
    MaxY = std::max(MaxY, p.Y);
  }
}
