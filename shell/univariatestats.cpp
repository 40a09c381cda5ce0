#include "shell/univariatestats.h"

#include "datatable/datatable.h"
#include "foundation/numerics.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "shell/commdata.h"
#include "statistics/normalitytests.h"
#include "statistics/serialcorr.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

bool MarkSelected(int Selector, uint8_t State) {
  switch (Selector) {
    case 0:
      return true;
    case -1:
      return State & csMarkA;
    case -2:
      return State & csMarkB;
    case -3:
      return State & (csMarkA | csMarkB);
    case -4:
      return (State & (csMarkA | csMarkB)) == (csMarkA | csMarkB);
    default:
      return false;
  }
}

// Calls Take(value) for each selected numeric cell: columns of a row before the next row.
template <class F>
void VisitColumnCells(const TDataTable &t, int Selector, int ClassNr, F Take) {
  if (Selector > 0) {
    if (Selector > t.NrOfColumns()) return;
    // Elem's values: rounded in nominal and ordinal columns, as stored in the others.
    const double *v = t.NumericData()->Mat[Selector - 1].data();
    const bool rounded = t.IsCategorial(Selector);
    for (int r = 1; r <= t.NrOfRows(); ++r)
      if ((ClassNr < 0 || t.RowAttrib(r) == ClassNr) && t.IsNumber(Selector, r))
        Take(rounded ? t.Elem(Selector, r) : v[r - 1]);
    return;
  }
  for (int r = 1; r <= t.NrOfRows(); ++r)
    for (int c = 1; c <= t.NrOfColumns(); ++c) {
      const uint8_t s = t.CellState(c, r);
      if (!(s & csNotNumber) && MarkSelected(Selector, s)) Take(t.Elem(c, r));
    }
}

// Rows of a column before the next column.
template <class F>
void VisitRowCells(const TDataTable &t, int Selector, F Take) {
  if (Selector > 0) {
    if (Selector > t.NrOfRows()) return;
    for (int c = 1; c <= t.NrOfColumns(); ++c)
      if (t.IsNumber(c, Selector)) Take(t.Elem(c, Selector));
    return;
  }
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r) {
      const uint8_t s = t.CellState(c, r);
      if (!(s & csNotNumber) && MarkSelected(Selector, s)) Take(t.Elem(c, r));
    }
}

template <class Visit>
void Pass1(TUnivariateResult &R, Visit visit) {
  R = TUnivariateResult{};
  // Locals, which the compiler keeps in registers; fields of R might share memory with the values.
  double sum = 0, lo = DBL_MAX, hi = -DBL_MAX;
  TCompensatedSum exact;
  int64_t n = 0;
  visit([&](double x) {
    ++n;
    sum += x;
    exact.Add(x);
    if (x < lo) lo = x;
    if (x > hi) hi = x;
  });
  R.Sum = sum;
  R.NumData = static_cast<double>(n);
  // The mean from the compensated sum, which keeps the digits of a large common offset.
  R.Mean = n == 0 ? 0 : exact.Value() / double(n);
  R.Minimum = n == 0 ? 0 : lo;
  R.Maximum = n == 0 ? 0 : hi;
  // Numbers near the largest double: their sum overflows, their mean need not.
  if (n > 0 && !std::isfinite(R.Mean) && std::isfinite(lo) && std::isfinite(hi)) {
    const int k = BinaryExponent(std::max(std::fabs(lo), std::fabs(hi)));
    TCompensatedSum scaled;
    visit([&](double x) { scaled.Add(std::ldexp(x, -k)); });
    R.Mean = std::ldexp(scaled.Value() / double(n), k);
  }
}

// The power of two that brings values of this magnitude near 1 before they are squared (or
// raised to the fourth), so that huge and tiny data keep their spread; 0 for ordinary data,
// whose sums stay as they always were.
int MomentScale(const TUnivariateResult &R) {
  const double big = std::max(std::fabs(R.Minimum), std::fabs(R.Maximum));
  if (big == 0 || !std::isfinite(big)) return 0;
  const int k = std::ilogb(big);
  return std::abs(k) > 240 ? k : 0;
}

double DensityMode(TVector &Values, const TUnivariateResult &R) {
  TVector density;
  int lowIx = 0, highIx = 0;
  const double span = R.Maximum - R.Minimum;
  if (span <= 0 || EstimateProbDensity(Values, density, R.Minimum, R.Maximum, 1, span / 20, 1000,
                                       lowIx, highIx, nullptr) < 0)
    return R.Minimum;
  return R.Minimum + (highIx - 1) * span / 1000;
}

// The moments and their tests in one run over the values, which are kept for the quartiles and
// the mode; the sums are those the tests would compute from the values themselves.
template <class Visit>
void Pass2(TUnivariateResult &R, Visit visit) {
  R.Variance = R.StdDev = R.Skewness = R.PSkewness = R.Kurtosis = R.PKurtosis = R.Mode = 0;
  R.Q1 = R.Q2 = R.Q3 = 0;
  R.SumSqr = R.SumCub = R.SumQuad = 0;
  if (R.NumData == 0) return;
  const double n = R.NumData;
  TVector v;
  v.SetNrOfElem(static_cast<int>(n));
  double *values = v.Values();
  const int64_t size = v.NrOfElem();
  int64_t taken = 0;
  // Deviations of values scaled by 2^-k (exact); skewness, kurtosis and their tests do not
  // depend on the scale, the sums of powers are scaled back.
  const int k = MomentScale(R);
  const double mean = std::ldexp(R.Mean, -k);
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0, quad = 0;
  visit([&](double x) {
    if (taken < size) values[taken++] = x;
    const double d = std::ldexp(x, -k) - mean, d2 = d * d;
    s1 += d;
    s2 += d2;
    s3 += d2 * d;
    s4 += d * d * d * d;
    quad += d2 * d2;
  });
  R.SumSqr = std::ldexp(s2, 2 * k), R.SumCub = std::ldexp(s3, 3 * k);
  R.SumQuad = std::ldexp(quad, 4 * k);
  const TDeviationSums sums{n, n < 2 ? 0 : s2 / (n - 1), s1, s2, s3, s4};
  R.StdDev = 0;
  if (s2 != 0) {
    const double variance = s2 / (n - 1);
    R.Variance = std::ldexp(variance, 2 * k);
    R.StdDev = std::ldexp(std::sqrt(variance), k);
    if (n > 2) R.Skewness = s3 / variance / std::sqrt(variance) * n / (n - 1) / (n - 2);
    if (n > 3)
      R.Kurtosis = n * (quad / (variance * variance)) * (n + 1) / (n - 1) / (n - 2) / (n - 3) -
                   3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
  }
  v.Quartiles(1, v.NrOfElem(), R.Q1, R.Q2, R.Q3);
  double moment = 0, gamma = 0, z = 0;
  R.PSkewness = TestSkewness(sums, false, moment, gamma, z);
  R.PKurtosis = TestKurtosis(sums, false, moment, gamma, z);
  if (UnivDenseEst) R.Mode = DensityMode(v, R);
}

}  // namespace

void CalcColumnStatsPass1(int Selector, int ClassNr, const TDataTable &Table,
                          TUnivariateResult &Result) {
  Pass1(Result, [&](auto take) { VisitColumnCells(Table, Selector, ClassNr, take); });
}

void CalcColumnStatsPass2(int Selector, int ClassNr, const TDataTable &Table,
                          TUnivariateResult &Result) {
  Pass2(Result, [&](auto take) { VisitColumnCells(Table, Selector, ClassNr, take); });
}

void CalcRowStatsPass1(int Selector, const TDataTable &Table, TUnivariateResult &Result) {
  Pass1(Result, [&](auto take) { VisitRowCells(Table, Selector, take); });
}

void CalcRowStatsPass2(int Selector, const TDataTable &Table, TUnivariateResult &Result) {
  Pass2(Result, [&](auto take) { VisitRowCells(Table, Selector, take); });
}
