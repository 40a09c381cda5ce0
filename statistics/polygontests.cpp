// Point in polygon and polygon extent.
#include "statistics/polygontests.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The crossing value of the edge from a to b for the point q: 0 on the edge, -1 for a crossing
// of the ray to the right of q, 1 otherwise.
int CrossingValue(TPointDouble q, TPointDouble a, TPointDouble b) {
  // A horizontal edge at the height of q either contains q or counts as no crossing; its
  // neighbours decide the parity.
  if (q.Y == a.Y && q.Y == b.Y) {
    const bool between = (a.X <= q.X && q.X <= b.X) || (b.X <= q.X && q.X <= a.X);
    return between ? 0 : 1;
  }
  // With a as the lower end, the result no longer depends on the direction in which the edge is
  // traversed.
  if (a.Y > b.Y) std::swap(a, b);
  // The lower end needs its own test because the next line excludes its height; at the upper end
  // delta becomes 0.
  if (q.X == a.X && q.Y == a.Y) return 0;
  // The height range is open below and closed above, so a vertex where the outline passes upwards
  // counts once, and a peak counts twice and cancels.
  if (q.Y <= a.Y || q.Y > b.Y) return 1;
  // The sign tells the side of the edge. For a = (0, 0), b = (0, 2) and q = (-1, 1), delta is 1 +
  // 1 = 2, so the ray to the right crosses.
  const double delta = (a.X - q.X) * (b.Y - q.Y) - (a.Y - q.Y) * (b.X - q.X);
  if (delta > 0) return -1;
  if (delta < 0) return 1;
  return 0;
}

}  // namespace

bool IsPointInPolygon(const TPDblArray &Polygon, double X, double Y) {
  if (Polygon.empty()) return false;
  const TPointDouble q{X, Y};
  // Begins with the closing edge from last to first vertex. The minus sign makes an odd number of
  // crossings end at 1; a 0 from an edge holding the point ends the loop.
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

// Only a reference to Polygon is kept, so the array must outlive the index and stay unchanged.
TPolygonIndex::TPolygonIndex(const TPDblArray &Polygon) : FPolygon(Polygon) {
  const size_t n = Polygon.size();
  if (n == 0) return;
  PolygonExtent(Polygon, FMinX, FMinY, FMaxX, FMaxY);
  // Without finite extremes no buckets can be computed; FIndexed stays false and Contains falls
  // back to the full test.
  if (!std::isfinite(FMinX) || !std::isfinite(FMinY) || !std::isfinite(FMaxX) ||
      !std::isfinite(FMaxY))
    return;
  const int buckets = int(std::min<size_t>(n, 1 << 16));
  const double h = FMaxY - FMinY;
  // Scale 0 puts every edge of a flat polygon into bucket 0.
  FScale = h > 0 && std::isfinite(buckets / h) ? buckets / h : 0;
  FStart.assign(size_t(buckets) + 1, 0);
  auto range = [&](size_t i, int &lo, int &hi) {
    const TPointDouble &a = Polygon[i == 0 ? n - 1 : i - 1], &b = Polygon[i];
    lo = Bucket(std::min(a.Y, b.Y));
    hi = Bucket(std::max(a.Y, b.Y));
  };
  int lo, hi;
  for (size_t i = 0; i < n; ++i) {
    range(i, lo, hi);
    // Counts are stored one place ahead, so the running sum turns bucket counts 2, 1, 3 into
    // starts 0, 2, 3, 6.
    for (int b = lo; b <= hi; ++b) ++FStart[size_t(b) + 1];
  }
  for (int b = 0; b < buckets; ++b) FStart[size_t(b) + 1] += FStart[size_t(b)];
  FEdges.resize(size_t(FStart.back()));
  // The write positions advance in a copy, as FStart must keep the bucket starts.
  std::vector<int> fill(FStart.begin(), FStart.end() - 1);
  for (size_t i = 0; i < n; ++i) {
    range(i, lo, hi);
    for (int b = lo; b <= hi; ++b) FEdges[size_t(fill[size_t(b)]++)] = int(i);
  }
  FIndexed = true;
}

// Monotone in Y, so an edge spanning Y is listed in Y's bucket.
int TPolygonIndex::Bucket(double Y) const {
  const double b = std::floor((Y - FMinY) * FScale);
  // FStart has one entry more than there are buckets. With 4 buckets over heights 0 to 8, Y = 8
  // computes 4 and is held at bucket 3.
  const int last = int(FStart.size()) - 2;
  return b <= 0 ? 0 : (b >= last ? last : int(b));
}

bool TPolygonIndex::Contains(double X, double Y) const {
  if (!FIndexed) return IsPointInPolygon(FPolygon, X, Y);
  // Written as a negated conjunction so that a NaN coordinate is also rejected.
  if (!(X >= FMinX && X <= FMaxX && Y >= FMinY && Y <= FMaxY)) return false;
  const size_t n = FPolygon.size();
  const TPointDouble q{X, Y};
  const int b = Bucket(Y);
  // Stands for the leading minus in IsPointInPolygon; the edges left out would each contribute a
  // factor of 1.
  int t = -1;
  for (int k = FStart[size_t(b)]; k < FStart[size_t(b) + 1] && t != 0; ++k) {
    const size_t i = size_t(FEdges[size_t(k)]);
    t *= CrossingValue(q, FPolygon[i == 0 ? n - 1 : i - 1], FPolygon[i]);
  }
  return t == 1;
}
