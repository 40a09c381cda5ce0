// Distances in the plane: point to rectangle, to line segment and to axis-parallel ellipse.
#include "foundation/geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Widened to double before multiplying, since the squares of large int offsets would overflow.
// Offsets 3 and 4 give 5; 1 and 1 give 1.41, rounded to 1.
int CornerDistance(int dx, int dy) {
  return static_cast<int>(std::lround(std::sqrt(double(dx) * dx + double(dy) * dy)));
}

// The root of the distance equation by bisection: at most 1075 steps exhaust a double.
double EllipseRoot(double r0, double z0, double z1, double g) {
  // Looks for the s with (w / (s + r0))^2 + (z1 / (s + 1))^2 = 1. The left side falls as s grows,
  // so one sign test per step tells which half holds the root.
  const double w = r0 * z0;
  double s0 = z1 - 1;
  // At s0 the second term alone is 1, so the root is not below it. At s = 0 the equation's error
  // is g, so a point inside has its root below 0; for one outside, the upper end relies on r0 >=
  // 1.
  double s1 = g < 0 ? 0 : std::sqrt(w * w + z1 * z1) - 1;
  double s = 0;
  for (int i = 0; i < 1075; ++i) {
    s = (s0 + s1) / 2;
    // The midpoint equals an end once no double lies between them, and further steps would change
    // nothing.
    if (s == s0 || s == s1) break;
    const double a = w / (s + r0);
    const double b = z1 / (s + 1);
    const double gs = a * a + b * b - 1;
    if (gs > 0) {
      s0 = s;
    } else if (gs < 0) {
      s1 = s;
    } else {
      break;
    }
  }
  return s;
}

// First quadrant, e0 >= e1 > 0, u and v >= 0.
double DistFirstQuadrant(double e0, double e1, double u, double v, double &x, double &y) {
  if (v > 0) {
    if (u > 0) {
      const double z0 = u / e0;
      const double z1 = v / e1;
      const double g = z0 * z0 + z1 * z1 - 1;
      if (g == 0) {
        x = u;
        y = v;
        return 0;
      }
      const double r0 = (e0 / e1) * (e0 / e1);
      const double s = EllipseRoot(r0, z0, z1, g);
      // For a circle with e0 = e1 = 1 and the point (3, 4), s tends to 4, giving x = 3/5, y = 4/5
      // and the distance 4.
      x = r0 * u / (s + r0);
      y = v / (s + 1);
      return std::hypot(x - u, y - v);
    }
    // On the shorter axis its end is nearest, for points inside and outside alike.
    x = 0;
    y = e1;
    return std::abs(v - e1);
  }
  const double denom = e0 * e0 - e1 * e1;
  // Close to the centre on the longer axis the nearest point lies off that axis: e0 = 5, e1 = 3, u
  // = 1.6 gives t = 0.5 and x = 2.5. A circle has denom = 0 and never gets in here, so nothing is
  // divided by 0.
  if (e0 * u < denom) {
    const double t = e0 * u / denom;
    x = e0 * t;
    y = e1 * std::sqrt(1 - t * t);
    return std::hypot(x - u, y);
  }
  x = e0;
  y = 0;
  return std::abs(u - e0);
}

}  // namespace

int DistPointToRect(QPoint P, const QRect &R) {
  const int x = P.x(), y = P.y();
  if (R.left() < x && x < R.right()) {
    if (y < R.top()) return R.top() - y;
    if (y > R.bottom()) return y - R.bottom();
    return 0;
  }
  // A point on the left or right edge fails the strict test above and gets 0 here.
  if (R.top() < y && y < R.bottom()) return x <= R.left() ? R.left() - x : x - R.right();
  return std::min({CornerDistance(x - R.left(), y - R.top()),
                   CornerDistance(x - R.right(), y - R.top()),
                   CornerDistance(x - R.left(), y - R.bottom()),
                   CornerDistance(x - R.right(), y - R.bottom())});
}

double DistPointToSegment(TPointDouble P, TPointDouble A, TPointDouble B) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double len = dx * dx + dy * dy;
  // t is the foot of the perpendicular as a fraction of A-B; -1 keeps c at A for a segment without
  // length. With A = (0, 0), B = (4, 0), P = (2, 3), t = 8/16 = 0.5 and the distance is 3.
  const double t = len == 0 ? -1 : ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / len;
  TPointDouble c = A;
  if (t > 1) {
    c = B;
  } else if (t >= 0) {
    c = {A.X + t * dx, A.Y + t * dy};
  }
  return std::hypot(P.X - c.X, P.Y - c.Y);
}

double DistPointToEllipse(TPointDouble P, TPointDouble &Nearest, double CenterX, double CenterY,
                          double HalfAxisX, double HalfAxisY) {
  double u = P.X - CenterX, v = P.Y - CenterY;
  double e0 = HalfAxisX, e1 = HalfAxisY;
  const bool swapped = HalfAxisY > HalfAxisX;
  // DistFirstQuadrant needs the longer half-axis first.
  if (swapped) {
    std::swap(u, v);
    std::swap(e0, e1);
  }
  double x = 0, y = 0;
  const double dist = DistFirstQuadrant(e0, e1, std::abs(u), std::abs(v), x, y);
  // The signs belong to the swapped u and v, so they go back on before x and y are exchanged
  // again.
  if (u < 0) x = -x;
  if (v < 0) y = -y;
  if (swapped) std::swap(x, y);
  Nearest = {x + CenterX, y + CenterY};
  return dist;
}
