// TMatrix block statistics: moments, sums, extremes, quartiles and percentiles, means, histograms,
// value counts, correlation, edge vectors and dichotomisation.
#include "matrix/matrix.h"

#include "foundation/combsort.h"
#include "foundation/errors.h"
#include "foundation/openarrays_stats.h"
#include "foundation/random.h"
#include "foundation/spreadsums.h"
#include "matrix/histogrambins.h"
#include "matrix/intvector.h"
#include "matrix/matrixblock.h"

#include <cmath>
#include <limits>
#include <new>

namespace {
// Computes statistics of a block of cells, or of the whole matrix, without changing it. The block
// methods take 1-based bounds by value, let ClampBlock turn them into a valid TCellBlock, and then
// visit its cells or pass them to a shared routine. Where ClampBlock refuses the block, the
// methods here that call it directly fall back to a neutral result such as 0 or an empty count.
// MeanVec, Correlate, EdgeVector and Dichotomize work on the full matrix instead.
constexpr double NoMinimum = 1.7E38;

TCentredSums SpreadSums(const TMatrix &m, const TCellBlock &b) {
  // The summing routine is handed a way to walk the block, so no copy of the cells is made here.
  return DeviationSumsOf([&](auto &&visit) { ForEachCell(m, b, visit); });
}
}  // namespace

void TMatrix::MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double &Mean,
                      double &Variance) const {
  Mean = Variance = 0;
  TCellBlock b;
  if (!ClampBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return;
  // The block bounds are 1-based and inclusive; the array routine gets them 0-based, still
  // inclusive.
  MeanVarOf2DArray(Mat, b.LowCol - 1, b.LowRow - 1, b.HighCol - 1, b.HighRow - 1, Mean, Variance);
}

void TMatrix::MeanVec(TDims Dim, TVector *Means) const {
  // On a bad Dim or an empty matrix Means keeps its old contents.
  if (!Means || (Dim != dimX && Dim != dimY) || FNCol < 1 || FNRow < 1) return;
  const bool columns = Dim == dimX;
  TDoubleArray sums(columns ? FNCol : FNRow, 0.0);
  // One walk in storage order serves both directions. Columns {1, 3} and {5, 7} give the means 2
  // and 6 for dimX, and 3 and 5 for dimY.
  for (int c = 0; c < FNCol; ++c)
    for (int r = 0; r < FNRow; ++r) sums[columns ? c : r] += Mat[c][r];
  for (double &s : sums) s /= columns ? FNRow : FNCol;
  StoreValues(Means, sums);
}

double TMatrix::Sum(int LoC, int LoR, int HiC, int HiR) const {
  TCellBlock b;
  double s = 0;
  if (ClampBlock(*this, LoC, LoR, HiC, HiR, b)) ForEachCell(*this, b, [&](double x) { s += x; });
  return s;
}

// Starting from the infinities (rather than from +-1.7E38) keeps larger cells from being missed.
void TMatrix::MinMax(int LowCol, int LowRow, int HighCol, int HighRow, double &Minimum,
                     double &Maximum) const {
  // These values stay when the block is refused, so a caller can recognise that case by Minimum
  // being greater than Maximum.
  Minimum = NoMinimum;
  Maximum = -NoMinimum;
  TCellBlock b;
  if (!ClampBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return;
  Minimum = std::numeric_limits<double>::infinity();
  Maximum = -Minimum;
  // NaN cells fail both comparisons and are passed over; a block of nothing but NaN leaves the two
  // infinities.
  ForEachCell(*this, b, [&](double x) {
    if (x < Minimum) Minimum = x;
    if (x > Maximum) Maximum = x;
  });
}

bool TMatrix::Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double &Q1, double &Q2,
                        double &Q3) const {
  return BlockQuartiles(*this, LowCol, LowRow, HighCol, HighRow, Q1, Q2, Q3);
}

// A rank at or beyond the end of the list (prob near 100) gives the largest cell.
double TMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const {
  return BlockPercentile(*this, prob, LowCol, LowRow, HighCol, HighRow);
}

// The draws come from the program-wide generator, so a set seed repeats them.
double TMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                           int SampleSize) const {
  TCellBlock b;
  if (!ClampBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return 0;
  // A sample size that is not positive, or that reaches the cell count, gains nothing over the
  // exact percentile, so the full block is used.
  if (SampleSize <= 0 || SampleSize >= b.Count())
    return Percentile(prob, LowCol, LowRow, HighCol, HighRow);
  // std::clamp would let a NaN through, hence the separate test.
  prob = std::isnan(prob) ? 0 : std::clamp(prob, 0.0, 100.0);
  const TDoubleArray drawn = DrawBlockSample(*this, b, SampleSize);
  int negatives = 0, zeros = 0;
  for (double x : drawn) {
    negatives += x < 0;
    zeros += x == 0;
  }
  const double p = prob / 100;
  // If the rank falls strictly inside the run of zeros, the answer is 0 without ranking the
  // sample. With 100 draws, 30 negative and 50 zero, this holds for prob between 30 and 80; the
  // two limits themselves go through PercentileVector.
  if (double(negatives) / SampleSize < p && p < double(negatives + zeros) / SampleSize) return 0;
  return PercentileVector(prob, drawn);
}

void TMatrix::SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double &Skewness,
                       double &Kurtosis) const {
  Skewness = Kurtosis = 0;
  TCellBlock b;
  if (!ClampBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return;
  MomentSkewKurt(SpreadSums(*this, b), Skewness, Kurtosis);
}

void TMatrix::SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double &Skewness,
                             double &Kurtosis) const {
  // The moments of the block go into locals first, then the cell count is used to turn them into
  // the sample estimates. The outputs stay 0 if the block is refused.
  double S, K;
  SkewKurt(LowCol, LowRow, HighCol, HighRow, S, K);
  Skewness = Kurtosis = 0;
  TCellBlock b;
  if (!ClampBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return;
  SampleSkewKurt(static_cast<double>(b.Count()), S, K, Skewness, Kurtosis);
}

double TMatrix::GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return BlockGeometricMean(*this, LowCol, LowRow, HighCol, HighRow);
}

double TMatrix::HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return BlockHarmonicMean(*this, LowCol, LowRow, HighCol, HighRow);
}

bool TMatrix::Histogram(int LoX, int LoY, int HiX, int HiY, double FirstBin, double LastBin,
                        double BinWidth, TIntArray &Histo, int &Underflow, int &Overflow,
                        int &MaxCnt) const {
  THistogramBins bins{FirstBin, LastBin, BinWidth, Histo, Underflow, Overflow, MaxCnt};
  // Unusable bins end the call before any cell is read. A refused block, by contrast, still
  // returns true, with no cells counted.
  if (!bins.Start()) return false;
  TCellBlock b;
  if (ClampBlock(*this, LoX, LoY, HiX, HiY, b))
    ForEachCell(*this, b, [&](double x) { bins.Count(x); });
  return true;
}

bool TMatrix::Histogram(int LoX, int LoY, int HiX, int HiY, double FirstBin, double LastBin,
                        double BinWidth, TIntVector *Histo, int &Underflow, int &Overflow,
                        int &MaxCnt) const {
  TIntArray counts;
  const bool ok = Histogram(LoX, LoY, HiX, HiY, FirstBin, LastBin, BinWidth, counts, Underflow,
                            Overflow, MaxCnt);
  // The counts are delivered whatever ok says, so the return value has to be checked separately.
  DeliverHistogram(counts, Histo);
  return ok;
}

int TMatrix::CountValues(int LowCol, int HighCol, int LowRow, int HighRow, double RangeLow,
                         double RangeHigh) const {
  TCellBlock b;
  int count = 0;
  if (ClampBlock(*this, LowCol, LowRow, HighCol, HighRow, b))
    ForEachCell(*this, b, [&](double x) { count += RangeLow <= x && !(x > RangeHigh); });
  return count;
}

double TMatrix::Correlate(const TMatrix *OtherMat) const {
  if (!OtherMat || OtherMat->FNCol != FNCol || OtherMat->FNRow != FNRow)
    RaiseComponentError<EQKTMatrixError>(this, QStringLiteral("matrices do not match"));
  // The product is taken in double because two large dimensions could overflow an int. Two pairs
  // with differing values would correlate perfectly whatever they are, so 0 is returned instead.
  if (double(FNCol) * FNRow <= 2) return 0;
  return PairSpreadSums([&](auto visit) {
           for (int c = 0; c < FNCol; ++c)
             for (int r = 0; r < FNRow; ++r) visit(Mat[c][r], OtherMat->Mat[c][r]);
         })
      .Correlation();
}

int TMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, const TIntArray &EdgeIx,
                        TVector *Dest) const {
  if (!Dest || Mat.empty() || FNCol < 1 || FNRow < 1) return -1;
  TIntArray ix(EdgeIx);
  // Turns the caller's 1-based indexes into 0-based ones on a copy, with -1 for anything not
  // positive: 3, 0, -4 becomes 2, -1, -1.
  for (int32_t &i : ix) i = i > 0 ? i - 1 : -1;
  // The mean divides by the count of the other dimension, whatever the number of listed cells.
  TDoubleArray values;
  // A mean is requested as a plain sum and divided afterwards, by the row count for orHoriz and by
  // the column count otherwise.
  const int result = ::EdgeVector(Mat, Orient, EdgeOp == eopMean ? eopSum : EdgeOp, ix, values);
  if (EdgeOp == eopMean)
    for (double &v : values) v /= Orient == orHoriz ? FNRow : FNCol;
  StoreValues(Dest, values);
  return result;
}

int TMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector *Dest) const {
  return EdgeVector(Orient, EdgeOp, TIntArray(), Dest);
}

int TMatrix::Dichotomize(double Threshold, TBool2DArray &ResultArray) const {
  // Old contents and size are discarded. Cells equal to the threshold, and NaN cells, stay false
  // and are not counted.
  ResultArray.assign(FNCol, TBoolArray(FNRow, false));
  int count = 0;
  for (int c = 0; c < FNCol; ++c)
    for (int r = 0; r < FNRow; ++r)
      if (Mat[c][r] > Threshold) {
        ResultArray[c][r] = true;
        ++count;
      }
  return count;
}
