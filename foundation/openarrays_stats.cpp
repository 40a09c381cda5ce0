/*
 * Computes summary statistics of vectors and of tables stored as lists of columns. Positioned
 * extremes run through one accumulator that a shared block scan feeds; ranks are selected in a
 * working copy; means and variances are taken from spread sums; and the per-row or per-column
 * statistics of real and integer tables share one template. The public functions mostly check
 * bounds, set defined outputs for a refusal and then hand over to these helpers. No state survives
 * a call, so the functions can be called in any order.
 */
#include "foundation/openarrays_stats.h"

#include "foundation/openarrays_extents.h"
#include "foundation/selection.h"
#include "foundation/spreadsums.h"

#include <algorithm>
#include <cmath>
#include <limits>

using openarrays::InRange;
using openarrays::InRangeOf;
using openarrays::IsEmpty2D;
using openarrays::NrColsOf;
using openarrays::NrRowsOf;

namespace {
// Running extremes with positions; the first of equal extremes is kept.
template <class T>
struct TExtremes {
  // These two have no default: whoever creates the struct must supply starting values. The
  // positions stay 0 until a value beats the start.
  T Min, Max;
  int MinCol = 0, MinRow = 0, MaxCol = 0, MaxRow = 0;

  void Take(T x, int col, int row) {
    // Two independent tests rather than an else, because the first value taken may be both the new
    // minimum and the new maximum. NaN fails both and is passed over.
    if (x < Min) {
      Min = x;
      MinCol = col;
      MinRow = row;
    }
    if (x > Max) {
      Max = x;
      MaxCol = col;
      MaxRow = row;
    }
  }
};

template <class T>
int MinMaxOfBlock(const std::vector<std::vector<T>> &data, int lowCol, int lowRow, int highCol,
                  int highRow, TExtremes<T> &e) {
  // On either refusal e keeps its starting values. Bounds are inclusive, and a reversed pair
  // passes the checks but scans nothing.
  if (IsEmpty2D(data)) return -1;
  const int nc = NrColsOf(data), nr = NrRowsOf(data);
  if (!InRange(lowCol, nc) || !InRange(highCol, nc) || !InRange(lowRow, nr) ||
      !InRange(highRow, nr))
    return -2;
  for (int c = lowCol; c <= highCol; ++c)
    for (int r = lowRow; r <= highRow; ++r) e.Take(data[c][r], c, r);
  return 0;
}

// Extremes of a block with their positions, starting from the given values.
template <class T, class Out>
int BlockExtremes(const std::vector<std::vector<T>> &data, int lowCol, int lowRow, int highCol,
                  int highRow, T startMin, T startMax, Out &min, Out &max, int &minCol, int &minRow,
                  int &maxCol, int &maxRow) {
  TExtremes<T> e{startMin, startMax};
  const int res = MinMaxOfBlock(data, lowCol, lowRow, highCol, highRow, e);
  // Copied out even when the scan was refused, so the caller then finds the starting values and
  // zero positions.
  min = e.Min;
  max = e.Max;
  minCol = e.MinCol;
  minRow = e.MinRow;
  maxCol = e.MaxCol;
  maxRow = e.MaxRow;
  return res;
}

// Rank k element of a working copy of Data[first..last] (bounds valid, first <= last).
double RankOfRange(const TDoubleArray &data, int first, int last, int k) {
  // Selection reorders its array, hence the copy. The rank k counts from 0 within the copy, not
  // from the start of data.
  TDoubleArray work(data.begin() + first, data.begin() + last + 1);
  return SelectKthSmallest(work, k, 0, static_cast<int>(work.size()) - 1);
}

// Round(m*prob/100), halves to even, with prob clamped to 0..100 and the rank at most m-1.
int PercentileRank(int m, double prob) {
  // NaN is tested first because clamp would let it through, and converting NaN to int is
  // undefined.
  prob = std::isnan(prob) ? 0 : std::clamp(prob, 0.0, 100.0);
  // With m = 10, prob 25 gives 2.5 and so rank 2, while prob 100 gives 10, which is cut to 9, the
  // last valid rank.
  return std::min(static_cast<int>(std::nearbyint(m * prob / 100)), m - 1);
}

// Count, sum, extremes and the values an edge statistic runs over; the deviation comes from the
// scaled, centred sums, which keep the digits of tiny and huge values and of values with a large
// common offset.
struct TEdgeAccu {
  int N = 0;
  double Sum = 0;
  double Min = MinMaxStartValue, Max = -MinMaxStartValue;
  // Must be set before the first Take; otherwise Values stays empty and the deviation has nothing
  // to run over.
  bool KeepValues = false;  // for the deviation only
  TDoubleArray Values;

  void Take(double x) {
    ++N;
    Sum += x;
    if (KeepValues) Values.push_back(x);
    if (x < Min) Min = x;
    if (x > Max) Max = x;
  }

  // Without any value taken, the minimum and maximum are the starting values and the sum is 0. The
  // deviation is 0 for fewer than three values.
  double Result(TEdgeOp op, int meanCount) const {
    switch (op) {
      case eopMin:
        return Min;
      case eopMax:
        return Max;
      case eopSum:
        return Sum;
      case eopMean:
        return meanCount > 0 ? Sum / meanCount : 0;
      case eopStdDev:
        return N < 3 ? 0 : ArraySpreadSums(Values.data(), long(Values.size())).StdDevX();
    }
    return 0;
  }
};

// isIntSource picks the mean divisor of the integer form for orHoriz (the table's row count).
template <class T>
int EdgeVectorOf(const std::vector<std::vector<T>> &src, TOrientation orient, TEdgeOp op,
                 const TIntArray &edgeIx, TDoubleArray &dest, bool isIntSource) {
  if (IsEmpty2D(src)) return -1;
  const int nc = NrColsOf(src), nr = NrRowsOf(src);
  const bool vert = orient == orVert;
  // One output per row means stepping across the columns, and the other way round; nAcross is
  // therefore the bound for the entries of edgeIx.
  const int nOut = vert ? nr : nc, nAcross = vert ? nc : nr;
  TIntArray all;
  if (edgeIx.empty()) {
    all.resize(nAcross);
    for (int i = 0; i < nAcross; ++i) all[i] = i;
  }
  // Binds to one of two existing arrays, so all must outlive the loop below.
  const TIntArray &ix = edgeIx.empty() ? all : edgeIx;
  int result = 0;
  TDoubleArray out(nOut);
  for (int k = 0; k < nOut; ++k) {
    TEdgeAccu accu;
    accu.KeepValues = op == eopStdDev;
    for (int i : ix) {
      // A bad index marks the result but does not stop the work: the statistic is still formed
      // from the remaining indices and dest is still replaced.
      if (!InRange(i, nAcross)) {
        result = -2;
        continue;
      }
      // With vert, k is the row and i the column; otherwise the roles change, since src is indexed
      // by column first.
      accu.Take(static_cast<double>(vert ? src[i][k] : src[k][i]));
    }
    const int meanCount = vert ? nc : (isIntSource ? nr : accu.N);
    out[k] = accu.Result(op, meanCount);
  }
  dest = std::move(out);
  return result;
}
}  // namespace

int MinMaxOf1DArray(const TDoubleArray &Data, double &Min, double &Max) {
  Min = MinMaxStartValue;
  Max = -MinMaxStartValue;
  if (Data.empty()) return -1;
  // Starting from an element instead of the constants gives the right answer even for an array
  // holding only infinities.
  Min = Max = Data[0];
  for (double x : Data) {
    if (x < Min) Min = x;
    if (x > Max) Max = x;
  }
  return 0;
}

int MinMaxOf2DArray(const TDouble2DArray &Data, double &Min, double &Max) {
  Min = MinMaxStartValue;
  Max = -MinMaxStartValue;
  if (IsEmpty2D(Data)) return -1;
  TExtremes<double> e{Data[0][0], Data[0][0]};
  // The return code can be ignored: the table is not empty and the bounds are derived from its own
  // size.
  MinMaxOfBlock(Data, 0, 0, NrColsOf(Data) - 1, NrRowsOf(Data) - 1, e);
  Min = e.Min;
  Max = e.Max;
  return 0;
}

int MinMaxVector(const TDoubleArray &Data, int First, int Last, double &min, double &max,
                 int &MinIdx, int &MaxIdx) {
  TExtremes<double> e{MinMaxStartValue, -MinMaxStartValue};
  min = e.Min;
  max = e.Max;
  MinIdx = MaxIdx = 0;
  if (Data.empty()) return -1;
  if (!InRangeOf(First, Data) || !InRangeOf(Last, Data)) return -2;
  // The index travels in the column slot of the accumulator, with the row fixed at 0, and is read
  // back from MinCol and MaxCol.
  for (int i = First; i <= Last; ++i) e.Take(Data[i], i, 0);
  min = e.Min;
  max = e.Max;
  MinIdx = e.MinCol;
  MaxIdx = e.MaxCol;
  return 0;
}

int MinMaxOf2DArrayRange(const TDouble2DArray &Data, int LowCol, int LowRow, int HighCol,
                         int HighRow, double &Min, double &Max, int &MinCol, int &MinRow,
                         int &MaxCol, int &MaxRow) {
  return BlockExtremes(Data, LowCol, LowRow, HighCol, HighRow, MinMaxStartValue, -MinMaxStartValue,
                       Min, Max, MinCol, MinRow, MaxCol, MaxRow);
}

int MinMaxOfInt2DArrayRange(const TInt2DArray &Data, int LowCol, int LowRow, int HighCol,
                            int HighRow, int &Min, int &Max, int &MinCol, int &MinRow, int &MaxCol,
                            int &MaxRow) {
  // No cell can lie beyond the ends of the int32_t range, so they serve as starting values for any
  // data.
  return BlockExtremes(Data, LowCol, LowRow, HighCol, HighRow, std::numeric_limits<int32_t>::max(),
                       std::numeric_limits<int32_t>::min(), Min, Max, MinCol, MinRow, MaxCol,
                       MaxRow);
}

int MinOfInt2DArray(const TInt2DArray &Data) {
  int32_t m = std::numeric_limits<int32_t>::max();
  if (IsEmpty2D(Data)) return m;
  for (const auto &col : Data)
    for (int32_t x : col) m = std::min(m, x);
  return m;
}

int MeanVarOf1DArray(const TDoubleArray &Data, int First, int Last, double &Mean,
                     double &Variance) {
  Mean = Variance = 0;
  if (Data.empty()) return -1;
  if (!InRangeOf(First, Data) || !InRangeOf(Last, Data) || Last < First) return -2;
  // The sums read Last - First + 1 consecutive elements from a pointer, which is why a reversed
  // range is refused above.
  MeanVarOrOne(ArraySpreadSums(Data.data() + First, Last - First + 1), Mean, Variance);
  return 0;
}

int MeanVarOf2DArray(const TDouble2DArray &Data, int FirstCol, int FirstRow, int LastCol,
                     int LastRow, double &Mean, double &Variance) {
  Mean = Variance = 0;
  if (IsEmpty2D(Data)) return -1;
  const int nc = NrColsOf(Data), nr = NrRowsOf(Data);
  if (!InRange(FirstCol, nc) || !InRange(LastCol, nc) || !InRange(FirstRow, nr) ||
      !InRange(LastRow, nr) || LastCol < FirstCol || LastRow < FirstRow)
    return -2;
  // The lambda hands each cell of the block to the visitor it is given, so the columns need not be
  // gathered into one flat array here.
  const TSpreadSums s = SpreadSums([&](auto visit) {
    for (int c = FirstCol; c <= LastCol; ++c)
      for (int r = FirstRow; r <= LastRow; ++r) visit(Data[c][r]);
  });
  MeanVarOrOne(s, Mean, Variance);
  return 0;
}

int StdDevOf1DArray(const TDoubleArray &Data, int First, int Last, double &StdDev) {
  StdDev = 0;
  if (Data.empty()) return -1;
  if (!InRangeOf(First, Data) || !InRangeOf(Last, Data) || Last < First) return -2;
  if (First == Last) return 0;
  StdDev = ArraySpreadSums(Data.data() + First, Last - First + 1).StdDevX();
  return 0;
}

// CentralPoint is an output for modes 0 and 1 and an input for mode 2. For {1, 2, 6} mode 0 sets
// it to 3 and returns (2 + 1 + 3) / 3 = 2.
double MeanAbsDevVector(const TDoubleArray &Data, int Mode, double &CentralPoint) {
  if (Data.empty() || Mode < 0 || Mode > 2) return 0;
  if (Mode == 0) {
    double sum = 0;
    for (double x : Data) sum += x;
    CentralPoint = sum / static_cast<double>(Data.size());
  } else if (Mode == 1) {
    CentralPoint = MedianOf1DArray(Data);
  }
  double dev = 0;
  for (double x : Data) dev += std::abs(x - CentralPoint);
  return dev / static_cast<double>(Data.size());
}

double PercentileVector(double prob, const TDoubleArray &Data) {
  if (Data.empty()) return 0;
  const int n = static_cast<int>(Data.size());
  return RankOfRange(Data, 0, n - 1, PercentileRank(n, prob));
}

double PercentileVectorRange(const TDoubleArray &Data, int First, int Last, double prob) {
  if (Data.empty()) return 0;
  const int n = static_cast<int>(Data.size());
  // Clamping comes before the exchange. With 10 elements, First = 12 and Last = 3 become 9 and 3,
  // then 3 and 9; prob 50 of these 7 values gives 3.5, so rank 4.
  First = std::clamp(First, 0, n - 1);
  Last = std::clamp(Last, 0, n - 1);
  if (Last < First) std::swap(First, Last);
  return RankOfRange(Data, First, Last, PercentileRank(Last - First + 1, prob));
}

double MedianOf1DArray(const TDoubleArray &Data) {
  if (Data.empty()) return 0;
  const int n = static_cast<int>(Data.size());
  // Not the same as the 50th percentile: for 7 values n / 2 is rank 3, the exact middle, while
  // PercentileRank rounds 3.5 to 4.
  return RankOfRange(Data, 0, n - 1, n / 2);
}

int EdgeVector(const TDouble2DArray &Src, TOrientation Orient, TEdgeOp EdgeOp,
               const TIntArray &EdgeIx, TDoubleArray &Dest) {
  return EdgeVectorOf(Src, Orient, EdgeOp, EdgeIx, Dest, false);
}

int EdgeVectorInt(const TInt2DArray &Src, TOrientation Orient, TEdgeOp EdgeOp,
                  const TIntArray &EdgeIx, TDoubleArray &Dest) {
  return EdgeVectorOf(Src, Orient, EdgeOp, EdgeIx, Dest, true);
}

int EdgeVectorAll(const TDouble2DArray &Src, TOrientation Orient, TEdgeOp EdgeOp,
                  TDoubleArray &Dest) {
  return EdgeVector(Src, Orient, EdgeOp, {}, Dest);
}

int EdgeVectorIntAll(const TInt2DArray &Src, TOrientation Orient, TEdgeOp EdgeOp,
                     TDoubleArray &Dest) {
  return EdgeVectorInt(Src, Orient, EdgeOp, {}, Dest);
}

int FrequDistOfMatrix(const TDouble2DArray &Data, const TBool2DArray &Mask, int LoX, int LoY,
                      int HiX, int HiY, double FirstBin, double LastBin, double BinWidth,
                      TIntArray &FrequDist, int &Underflow, int &Overflow, int &MaxCnt) {
  const int nc = NrColsOf(Data), nr = NrRowsOf(Data);
  if (!InRange(LoX, nc) || !InRange(HiX, nc) || !InRange(LoY, nr) || !InRange(HiY, nr)) return -1;
  if (HiX < LoX || HiY < LoY) return -2;
  // Written as a negated comparison so that NaN is refused as well; the tests of BinWidth and bins
  // use the same form.
  if (!(FirstBin < LastBin)) return -3;
  if (!(BinWidth > 0)) return -4;
  if (NrColsOf(Mask) != nc || NrRowsOf(Mask) != nr) return -6;
  // The added 1 is the bin that begins at LastBin: 0 to 10 with width 2 gives 6 bins, the last one
  // covering 10 up to but not including 12.
  const double bins = std::nearbyint(std::abs(LastBin - FirstBin) / BinWidth) + 1;
  // Has to precede the conversion to int, which is undefined for an infinite or huge quotient.
  if (!(bins <= 1000)) return -5;
  const int n = static_cast<int>(bins);
  if (LoX == 0 && LoY == 0 && HiX == 0 && HiY == 0) {
    HiX = nc - 1;
    HiY = nr - 1;
  }
  FrequDist.assign(n, 0);
  Underflow = Overflow = MaxCnt = 0;
  for (int c = LoX; c <= HiX; ++c)
    for (int r = LoY; r <= HiY; ++r) {
      if (Mask[c][r]) continue;
      const double x = Data[c][r];
      // May be negative or NaN here; it is used as an index only after the tests below have ruled
      // that out.
      const double k = std::floor((x - FirstBin) / BinWidth);
      if (x < FirstBin) {
        ++Underflow;
      } else if (x < LastBin + BinWidth && k < n) {
        // Both limits matter when the width does not divide the range. From 0 to 10 with width 4
        // there are 3 bins, and 13 is below 14 but has k = 3, so it overflows. From 0 to 11 there
        // are 4 bins, and 15.5 has k = 3 but is not below 15, so it overflows too. A NaN cell also
        // ends as overflow.
        MaxCnt = std::max(MaxCnt, ++FrequDist[static_cast<int>(k)]);
      } else {
        ++Overflow;
      }
    }
  return 0;
}
