#include "shell/univariatestats.h"

#include "datatable/datatable.h"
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
    for (int r = 1; r <= t.NrOfRows(); ++r)
      if ((ClassNr < 0 || t.RowAttrib(r) == ClassNr) && t.IsNumber(Selector, r))
        Take(t.Elem(Selector, r));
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
  R.Minimum = DBL_MAX;
  R.Maximum = -DBL_MAX;
  int64_t n = 0;
  visit([&](double x) {
    ++n;
    R.Sum += x;
    if (x < R.Minimum) R.Minimum = x;
    if (x > R.Maximum) R.Maximum = x;
  });
  R.NumData = static_cast<double>(n);
  if (n == 0) R.Minimum = R.Maximum = 0;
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

template <class Visit>
void Pass2(TUnivariateResult &R, Visit visit) {
  R.Mean = R.Variance = R.Skewness = R.PSkewness = R.Kurtosis = R.PKurtosis = R.Mode = 0;
  R.Q1 = R.Q2 = R.Q3 = 0;
  R.SumSqr = R.SumCub = R.SumQuad = 0;
  if (R.NumData == 0) return;
  const double n = R.NumData;
  R.Mean = R.Sum / n;
  TDoubleArray values;
  values.reserve(static_cast<size_t>(n));
  visit([&](double x) {
    values.push_back(x);
    const double d = x - R.Mean, d2 = d * d;
    R.SumSqr += d2;
    R.SumCub += d2 * d;
    R.SumQuad += d2 * d2;
  });
  if (R.SumSqr != 0) {
    R.Variance = R.SumSqr / (n - 1);
    if (n > 2) R.Skewness = R.SumCub / R.Variance / std::sqrt(R.Variance) * n / (n - 1) / (n - 2);
    if (n > 3)
      R.Kurtosis =
          n * (R.SumQuad / (R.Variance * R.Variance)) * (n + 1) / (n - 1) / (n - 2) / (n - 3) -
          3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
  }
  TVector v;
  v.SetNrOfElem(static_cast<int>(values.size()));
  std::copy(values.begin(), values.end(), v.Values());
  v.Quartiles(1, v.NrOfElem(), R.Q1, R.Q2, R.Q3);
  double moment = 0, gamma = 0, z = 0;
  R.PSkewness = CalcAndTestSkewness(values, false, moment, gamma, z);
  R.PKurtosis = CalcAndTestKurtosis(values, false, moment, gamma, z);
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
