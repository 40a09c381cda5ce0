// TVector::Integrate: the samples at abscissae 1..n integrated between two real positions.
#include "matrix/vector.h"

#include <cmath>
#include <utility>

namespace {
// Rules on the whole samples x[d..e] (k = e - d >= 0), without the partial end strips.
double SimpsonInterior(const TVector &v, int d, int e) {
  auto x = [&](int i) { return v.GetVal(i); };
  // The weights of each rule add up to k, so a constant c gives c * k. From k = 5 on, the three
  // weights at either end add up to 2.5 and the samples between count once; at k = 5 the loop is
  // empty.
  switch (e - d) {
    case 0:
      return 0;
    case 1:
      return (x(d) + x(d + 1)) / 2;
    case 2:
      return x(d) / 3 + 4 * x(d + 1) / 3 + x(d + 2) / 3;
    case 3:
      return 3.0 / 8 * (x(d) + 3 * x(d + 1) + 3 * x(d + 2) + x(d + 3));
    case 4:
      return 2.0 / 45 * (7 * x(d) + 32 * x(d + 1) + 12 * x(d + 2) + 32 * x(d + 3) + 7 * x(d + 4));
    default: {
      double s = 3.0 / 8 * x(d) + 7.0 / 6 * x(d + 1) + 23.0 / 24 * x(d + 2);
      for (int i = d + 3; i <= e - 3; ++i) s += x(i);
      return s + 23.0 / 24 * x(e - 2) + 7.0 / 6 * x(e - 1) + 3.0 / 8 * x(e);
    }
  }
}
}  // namespace

double TVector::Integrate(double BoundLow, double BoundHigh, TIntegMethod Method) const {
  const int n = NrOfElem();
  // The negated test also sends NaN to 1.
  auto clampToAxis = [n](double b) { return !(b >= 1) ? 1.0 : (b > n ? double(n) : b); };
  double lo = clampToAxis(BoundLow), hi = clampToAxis(BoundHigh);
  if (lo > hi) std::swap(lo, hi);
  const double w = hi - lo;
  // From 2.25 to 4.5, d = 3, e = 4 and k = 1, with strips of 0.75 and 0.5 outside. From 2.3 to
  // 2.8, d = 3 and e = 2: k = -1 means both bounds lie between the same two samples.
  const int d = static_cast<int>(std::ceil(lo));
  const int e = static_cast<int>(std::trunc(hi));
  const int k = e - d;
  auto x = [&](int i) { return GetVal(i); };
  // The straight line through samples a and a + 1, at position t.
  auto line = [&](int a, double t) { return x(a) + (t - a) * (x(a + 1) - x(a)); };
  const double pl = d > lo ? (d - lo) * (line(d - 1, lo) + x(d)) / 2 : 0;
  // hi > e implies e < n, so line does not read past the last sample here.
  const double pr = hi > e ? (hi - e) * (x(e) + line(e, hi)) / 2 : 0;
  const double p = pl + pr;
  const double between = w * (line(e, lo) + line(e, hi)) / 2;
  switch (Method) {
    case imSimple: {
      if (k < 0) return (x(e) + x(d)) / 2 * w;
      double s = 0;
      for (int i = d; i <= e; ++i) s += x(i);
      // The mean of the whole samples is spread over the full width w, partial ends included.
      return s / (k + 1) * w;
    }
    case imTrapezoidal: {
      if (k < 0) return between;
      double s = p;
      for (int i = d; i < e; ++i) s += (x(i) + x(i + 1)) / 2;
      return s;
    }
    case imSimpson:
      return k < 0 ? between : p + SimpsonInterior(*this, d, e);
  }
  return 0;
}
