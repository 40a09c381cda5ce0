// Constructions, intersections, evaluation and clipping of TSLine.
#include "statistics/sline.h"

#include <cmath>
#include <numbers>
#include <vector>

// Keeps a line as the coefficients of A*x + B*y + C = 0, so vertical lines need no special form.
// The constructions overwrite all three coefficients without normalising them, and Distance
// divides by the length of (A, B) itself. CalcX and CalcY share Solve, whose handling of a zero
// divisor depends on FSubstInf; ClipBox switches that flag on while it runs.
TSLine::TSLine(QObject *owner) : QObject(owner) {}

void TSLine::Fail(const char *msg) {
  throw EQKTSLineError(QString::fromLatin1(msg));
}

void TSLine::SetParA(double value) {
  // The check looks at the other coefficient as it stands, so order matters: from the x axis (0,
  // 1) to a vertical line (1, 0), A has to be set before B.
  if (value == 0 && FParB == 0) Fail("parameter A and B must not both be zero");
  FParA = value;
}

void TSLine::SetParB(double value) {
  if (value == 0 && FParA == 0) Fail("parameter A and B must not both be zero");
  FParB = value;
}

bool TSLine::LineFrom2Points(double P1X, double P1Y, double P2X, double P2Y) {
  if (P1X == P2X && P1Y == P2Y) return false;
  // The direction (B, -A) runs from P1 to P2: (0, 1) and (2, 5) give -4x + 2y - 2 = 0, direction
  // (2, 4).
  FParA = P1Y - P2Y;
  FParB = P2X - P1X;
  FParC = P1X * P2Y - P2X * P1Y;
  return true;
}

void TSLine::LineThroughPoint(double px, double py, double angle) {
  FParA = -std::sin(angle);
  FParB = std::cos(angle);
  FParC = -FParA * px - FParB * py;
}

void TSLine::LineFromSlopeIcpt(double k, double d) {
  FParA = k;
  FParB = -1;
  FParC = d;
}

void TSLine::NormalLine(double px, double py, const TSLine &OtherLine) {
  // Both values are read before any member is written, so OtherLine may be this line itself.
  const double a = -OtherLine.FParB;
  const double b = OtherLine.FParA;
  FParA = a;
  FParB = b;
  FParC = -a * px - b * py;
}

void TSLine::ParallelLine(double px, double py, const TSLine &OtherLine) {
  const double a = OtherLine.FParA;
  const double b = OtherLine.FParB;
  FParA = a;
  FParB = b;
  FParC = -a * px - b * py;
}

bool TSLine::InterSection(const TSLine &OtherLine, double &x, double &y) const {
  const double det = FParA * OtherLine.FParB - OtherLine.FParA * FParB;
  if (det == 0) return false;
  x = (FParB * OtherLine.FParC - OtherLine.FParB * FParC) / det;
  y = (OtherLine.FParA * FParC - FParA * OtherLine.FParC) / det;
  return true;
}

double TSLine::AngleBetweenLines(const TSLine &OtherLine) const {
  const double q = FParA * OtherLine.FParA + FParB * OtherLine.FParB;
  if (q == 0) return std::numbers::pi / 2;
  return std::fabs(std::atan((FParA * OtherLine.FParB - OtherLine.FParA * FParB) / q));
}

double TSLine::Distance(double px, double py) const {
  return (FParA * px + FParB * py + FParC) / std::sqrt(FParA * FParA + FParB * FParB);
}

double TSLine::Solve(double numerator, double divisor, const char *msg) const {
  if (divisor == 0) {
    if (!FSubstInf) Fail(msg);
    // The quotient becomes huge with the numerator's sign, but a zero numerator still gives 0.
    divisor = 1e-100;
  }
  return numerator / divisor;
}

double TSLine::CalcX(double y) const {
  return Solve(-y * FParB - FParC, FParA, "cannot calculate x");
}

double TSLine::CalcY(double x) const {
  return Solve(-x * FParA - FParC, FParB, "cannot calculate y");
}

void TSLine::CalcKDForm(double &k, double &d) const {
  if (FParB == 0) Fail("cannot convert to k-d-form if ParB is zero");
  k = -FParA / FParB;
  d = -FParC / FParB;
}

double TSLine::Slope() const {
  if (FParB == 0) Fail("slope is infinite");
  return -FParA / FParB;
}

double TSLine::Intercept() const {
  if (FParB == 0) Fail("cannot calculate intercept (line is parallel to y axis)");
  return -FParC / FParB;
}

double TSLine::Direction() const {
  constexpr double pi = std::numbers::pi;
  double a;
  if (FParB != 0)
    a = std::atan(-FParA / FParB);
  else
    a = FParA <= 0 ? -pi / 2 : pi / 2;
  // atan covers only the right half plane; B <= 0 adds half a turn, and a falling line with B > 0
  // a full one: A = B = 1 gives -pi/4, then 7*pi/4.
  if (FParB <= 0) return a + pi;
  return FParA <= 0 ? a : a + 2 * pi;
}

bool TSLine::ClipBox(double bllx, double blly, double burx, double bury, double &x1, double &y1,
                     double &x2, double &y2) {
  const bool saved = FSubstInf;
  FSubstInf = true;
  struct TPoint {
    double x, y;
  };
  std::vector<TPoint> found;
  const auto consider = [&](double x, double y, bool inside) {
    if (!inside) return;
    // A line through a corner meets two borders there: y = x in the box 0..10 yields (0, 0) and
    // (10, 10) twice each.
    for (const TPoint &p : found)
      if (p.x == x && p.y == y) return;
    found.push_back({x, y});
  };
  for (const double x : {bllx, burx}) {
    const double y = CalcY(x);
    consider(x, y, y >= blly && y <= bury);
  }
  for (const double y : {blly, bury}) {
    const double x = CalcX(y);
    consider(x, y, x >= bllx && x <= burx);
  }
  FSubstInf = saved;
  if (found.empty()) return false;
  x1 = found[0].x;
  y1 = found[0].y;
  const TPoint &second = found.size() > 1 ? found[1] : found[0];
  x2 = second.x;
  y2 = second.y;
  return true;
}
