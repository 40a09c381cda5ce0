// The distribution calculator's numbers: the upper-tail probability of a value and the critical
// values of a level of significance for the normal, chi-square, t, F and binomial distributions,
// the sampled density with its area of rejection, and the rows of the probability tables.
#pragma once

#include <QString>

#include <vector>

enum TDistKind : int { dkNormal, dkChi2, dkStudentT, dkF, dkBinomial };

// At most this many sampled points per curve and table.
inline constexpr int MaxDistPoints = 20001;
inline constexpr int MaxBinomSampleSize = 1'000'000;

struct TDistArgs {
  int Df1 = 5;
  int Df2 = 5;
  int SampleSize = 15;     // binomial n
  double PPercent = 50.0;  // binomial p in percent
  // The probability half's value (z, chi-square, t, F, or the binomial k); TextValid false when
  // the field's text is no number.
  double Value = 0;
  bool TextValid = true;
  // The critical half's level and sides.
  double Alpha = 0.05;
  bool TwoSided = false;
};

struct TDistCurve {
  std::vector<double> X;
  std::vector<double> Density;  // the probability P(i) for the binomial
  std::vector<double> Cumul;
  std::vector<double> Upper;  // the upper tail beyond x, computed directly (not 1 - Cumul)
};

struct TDistHalf {
  bool Valid = false;
  double Result = 0;  // probability half: the upper-tail probability
  double Upper = 0;   // the value, or the (upper) critical value
  double Lower = 0;   // the lower critical value of a two-sided result
  bool TwoSided = false;
  TDistCurve Curve;
  // Whether x lies in the area of rejection (above Upper, or below Lower when two-sided).
  bool InArea(double x) const { return x > Upper || (TwoSided && x < Lower); }
};

// The chart ranges a page change sets: x from XLow to XHigh, y up to YHigh (from 0).
struct TDistRange {
  double XLow, XHigh, YHigh;
};
TDistRange PageRange(TDistKind Kind);

// The halves, sampled at the hundredths of XLow .. XHigh (chi-square up to max(20, 3 df), F from
// 0.01, the binomial at 0 .. n); fewer, evenly spaced points when more than MaxDistPoints.
TDistHalf ProbabilityHalf(TDistKind Kind, const TDistArgs &Args, double XLow, double XHigh);
TDistHalf CriticalHalf(TDistKind Kind, const TDistArgs &Args, double XLow, double XHigh);

// One table row per sampled point whose density exceeds 1e-6: k (4 decimals), probability,
// cumulated probability and alpha (5 decimals).
struct TDistTableRow {
  double X;
  QString Cells[4];
};
std::vector<TDistTableRow> DistTableRows(const TDistCurve &Curve);
// The row whose x is nearest to Value (the first of equals); -1 for no rows.
int NearestTableRow(const std::vector<TDistTableRow> &Rows, double Value);
// The name of the distribution in the table header ("Normal Distribution", ...).
QString DistributionName(TDistKind Kind);
