/*
 * Computes small scalar functions and interpolates in a table of pivots, with defined results
 * where the plain formula has none. No state is kept, so a result depends on the arguments alone.
 * Unusable tables and integers out of range end in exceptions, while the undefined points of
 * logarithm, binary exponent and tangent give 0.
 */
#include "foundation/numerics.h"

#include "foundation/errors.h"
#include "foundation/intoverflow.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
[[noreturn]] void RaiseInterpolError(const char *msg) {
  throw EQKTMath1Error(
      RoutineErrorMessage(QStringLiteral("InterpolXYTable"), QString::fromLatin1(msg)));
}

int CheckedInt32(double r) {
  // The negated test also catches NaN, which fails both comparisons. It must precede the cast,
  // which is undefined for values that do not fit.
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    throw EIntOverflow();
  return static_cast<int>(r);
}
}  // namespace

double Squash(double x, double offset, double slope, double amplitude) {
  const double e = -2 * slope * (x - offset) / amplitude;
  if (std::abs(e) < 200) return amplitude * (2 / (1 + std::exp(e)) - 1);
  return e <= 0 ? amplitude : -amplitude;
}

double InterpolXYTable(const TDouble2DArray &XYTable, bool Extrapolate, double Arg) {
  const int n = XYTable.empty() ? 0 : static_cast<int>(XYTable[0].size());
  if (n < 2) RaiseInterpolError("pivot array must contain at least 2 rows");
  if (XYTable.size() != 2) RaiseInterpolError("pivot array must contain 2 columns");
  const TDoubleArray &X = XYTable[0];
  const TDoubleArray &Y = XYTable[1];
  if (Y.size() < X.size()) RaiseInterpolError("pivot array must contain a Y value for every X");
  // The line through pivots a and b, anchored at a.
  const auto line = [&](int a, int b) {
    return Y[a] + (Arg - X[a]) * (Y[a] - Y[b]) / (X[a] - X[b]);
  };
  // Only the two end pivots decide the direction; the pivots between them are taken to follow it.
  const bool ascending = X[0] <= X[n - 1];
  const bool beforeFirst = ascending ? Arg < X[0] : Arg > X[0];
  const bool afterLast = ascending ? Arg > X[n - 1] : Arg < X[n - 1];
  if (beforeFirst) return Extrapolate ? line(0, 1) : 0;
  if (afterLast) return Extrapolate ? line(n - 1, n - 2) : 0;
  if (Arg == X[0]) return Y[0];
  if (Arg == X[n - 1]) return Y[n - 1];
  // The search starts at the low end, so the pivot found is the first one not below Arg and its
  // predecessor is below it. The two X values therefore differ and line() does not divide by 0,
  // even with repeated inner pivots.
  if (ascending) {
    for (int i = 1; i < n; ++i)
      if (Arg <= X[i]) return line(i, i - 1);
  } else {
    for (int i = n - 2; i >= 0; --i)
      if (Arg <= X[i]) return line(i, i + 1);
  }
  return std::numeric_limits<double>::quiet_NaN();  // Arg is NaN
}

double Log10Checked(double x) {
  return x <= 0 ? 0 : std::log10(x);
}

int BinaryExponent(double x) {
  return std::isfinite(x) && x != 0 ? std::ilogb(x) : 0;
}

double Tangent(double x) {
  const double c = std::cos(x);
  return c == 0 ? 0 : std::sin(x) / c;
}

int SignAsInt(double x) {
  return x < 0 ? -1 : 1;
}

bool IsInRange(double x, double Bound1, double Bound2) {
  return Bound1 <= Bound2 ? x >= Bound1 && x <= Bound2 : x >= Bound2 && x <= Bound1;
}

int FloorInt(double x) {
  return CheckedInt32(std::floor(x));
}

int CeilInt(double x) {
  return CheckedInt32(std::ceil(x));
}
