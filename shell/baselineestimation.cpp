// Baseline estimation and moving averages of signals.
#include "shell/baselineestimation.h"

#include "datatable/datatable.h"
#include "foundation/polynomial.h"
#include "foundation/whittaker.h"
#include "shell/currentdataset.h"
#include "statistics/curvefit.h"

#include <algorithm>
#include <exception>

namespace {

// A centred polynomial of Order through the pairs of Fit (centred on the mean of x); false
// when it cannot be fitted. NearSingular tells whether the system was nearly singular.
bool FitCentred(TCurveFit &Fit, int Order, TDoubleArray &Coeffs, double &Shift,
                bool &NearSingular) {
  double fitQual = 0;
  // Both outputs are reset before the call, because LieberBaseLine passes the same shift variable
  // again in each pass.
  NearSingular = false;
  Shift = 0;
  try {
    return Fit.CalcCenteredPolyFit(Order, Coeffs, Shift, fitQual, NearSingular);
  } catch (const std::exception &) {
    // An exception becomes the same false as a refused fit, so callers have a single failure path
    // to handle.
    return false;
  }
}

void EnterPivots(TCurveFit &Fit, const TDoubleArray &Data, const TIntArray &Pivots, int NbHood,
                 int FirstIx, int LastIx) {
  // The x value is the pivot's index in Data, not its rank among the pivots, so the fitted curve
  // can be evaluated directly at a data index. Neighbours are held within FirstIx..LastIx, which
  // keeps points outside the stretch out of the averages.
  for (int p : Pivots) Fit.EnterStatValue(p, MovingAverageAt(Data, p, NbHood, FirstIx, LastIx));
}

int PolynomialBaseLine(const TDoubleArray &Data, int FirstIx, int LastIx, int NbHood, int PolyOrder,
                       const TIntArray &Pivots, TDoubleArray &BaseLine) {
  TCurveFit fit;
  EnterPivots(fit, Data, Pivots, NbHood, FirstIx, LastIx);
  TDoubleArray coeffs;
  double shift = 0;
  bool nearSingular = false;
  // A nearly singular system counts as a failure here even when the fit itself reports success;
  // BaseLine has not been written at this point.
  if (!FitCentred(fit, PolyOrder, coeffs, shift, nearSingular) || nearSingular)
    return blNearSingular;
  for (int i = FirstIx; i <= LastIx; ++i)
    BaseLine[i] = EvalPolynomialShifted(coeffs, PolyOrder, i, shift);
  return blOK;
}

int SplineBaseLine(const TDoubleArray &Data, int FirstIx, int LastIx, int NbHood, double Stiffness,
                   const TIntArray &Pivots, TDoubleArray &BaseLine) {
  TCurveFit fit;
  EnterPivots(fit, Data, Pivots, NbHood, FirstIx, LastIx);
  fit.SetSplineSmoothingFactor(Stiffness);
  for (int i = FirstIx; i <= LastIx; ++i) {
    double fitQual = 0;
    bool valid = false;
    try {
      const double y = fit.SmoothedSpline(i, fitQual, valid);
      // A point without a valid spline value, or one whose evaluation throws, becomes 0 and the
      // loop goes on, so one bad point does not discard the rest of the curve.
      BaseLine[i] = valid ? y : 0.0;
    } catch (const std::exception &) {
      BaseLine[i] = 0;
    }
  }
  return blOK;
}

// The stretch clipped NIter times at its own polynomial fit, then fitted once more.
int LieberBaseLine(const TDoubleArray &Data, int FirstIx, int LastIx, int PolyOrder, int NIter,
                   TDoubleArray &BaseLine) {
  // Clipping works on this copy and leaves Data as it is. The + 1 includes LastIx: 10..19 gives n
  // = 10 points.
  TDoubleArray v(Data.begin() + FirstIx, Data.begin() + LastIx + 1);
  const int n = int(v.size());
  TDoubleArray coeffs;
  double shift = 0;
  TCurveFit fit;
  for (int pass = 0; pass <= NIter; ++pass) {
    // Each pass enters all n points afresh, because clipping has changed their values; x is
    // counted 1..n within the stretch, not by data index.
    fit.Init();
    for (int k = 1; k <= n; ++k) fit.EnterStatValue(k, v[k - 1]);
    bool nearSingular = false;  // not reported by this method
    if (!FitCentred(fit, PolyOrder, coeffs, shift, nearSingular)) return blNearSingular;
    // Passes 0 to NIter - 1 fit and clip, the last one only fits, so the coefficients belong to
    // the data as last clipped. NIter = 3 means four fits and three clippings.
    if (pass == NIter) break;
    // Points above the polynomial are lowered to it and those below stay, so peaks pull less on
    // the next fit.
    for (int k = 1; k <= n; ++k)
      v[k - 1] = std::min(v[k - 1], EvalPolynomialShifted(coeffs, PolyOrder, k, shift));
  }
  // The index is turned back into the x of the fit: i = FirstIx gives 1, i = LastIx gives n.
  for (int i = FirstIx; i <= LastIx; ++i)
    BaseLine[i] = EvalPolynomialShifted(coeffs, PolyOrder, i - FirstIx + 1, shift);
  return blOK;
}

int EilersBaseLine(const TDoubleArray &Data, int FirstIx, int LastIx, double Asymmetry,
                   int Smoothing, int NIter, bool NegPeaks, TDoubleArray &BaseLine) {
  const TDoubleArray y(Data.begin() + FirstIx, Data.begin() + LastIx + 1);
  TDoubleArray z;
  if (!WhittakerSmooth(y, z, NegPeaks, Asymmetry, Smoothing, NIter)) return blSmootherFailed;
  // The copy relies on the smoother returning as many values as y holds; more would run past
  // LastIx.
  std::copy(z.begin(), z.end(), BaseLine.begin() + FirstIx);
  return blOK;
}

}  // namespace

int EstimateBaseLineOfSignal(const TDoubleArray &Data, int FirstIx, int LastIx,
                             TBLCorrType CorrType, double Stiffness, double Asymmetry, int NbHood,
                             int PolyOrder, int NIter, int Smoothing, bool NegPeaks,
                             const TIntArray &Pivots, TDoubleArray &BaseLine) {
  const int len = int(Data.size());
  // For an empty signal LastIx becomes -1 here, and the next test refuses it since FirstIx = 0 is
  // not below len = 0.
  if (FirstIx == 0 && LastIx == 0) LastIx = len - 1;
  if (FirstIx < 0 || FirstIx >= len || LastIx < 0 || LastIx >= len) return blIndexOutside;
  if (LastIx - FirstIx < 5) return blTooShort;
  // Sets the length and the zeros outside the stretch; the four methods write inside it and do not
  // resize. Data and BaseLine must be different arrays, or this would wipe the signal before it is
  // read.
  BaseLine.assign(len, 0.0);
  const bool pivotMethod = CorrType == bcPolynomial || CorrType == bcPenSpline;
  // Comparing the first and last pivot is enough only because the pivots are in ascending order.
  // The empty test has to come first, as front and back need an element.
  if (pivotMethod && (Pivots.empty() || Pivots.front() < FirstIx || Pivots.back() > LastIx))
    return blPivotsOutside;
  int result = blOK;
  switch (CorrType) {
    case bcPolynomial:
      result = PolynomialBaseLine(Data, FirstIx, LastIx, NbHood, PolyOrder, Pivots, BaseLine);
      break;
    case bcPenSpline:
      result = SplineBaseLine(Data, FirstIx, LastIx, NbHood, Stiffness, Pivots, BaseLine);
      break;
    case bcLieber:
      result = LieberBaseLine(Data, FirstIx, LastIx, PolyOrder, NIter, BaseLine);
      break;
    case bcEilers:
      result =
          EilersBaseLine(Data, FirstIx, LastIx, Asymmetry, Smoothing, NIter, NegPeaks, BaseLine);
      break;
  }
  if (result != blOK) BaseLine.assign(len, 0.0);
  return result;
}

double MovingAverageAt(const TDoubleArray &x, int k, int n, int Low, int High) {
  const auto at = [&](int ix) { return x[std::min(std::max(ix, Low), High)]; };
  // The centre is read without clamping, so k itself must be a valid index of x.
  double sum = x[k];
  // Repeated end values count in full, so the divisor stays 2n + 1. With x = 3, 6, 9, k = 0, n = 1
  // and limits 0..2 the sum is 3 + 3 + 6 = 12 and the result 4.
  for (int i = 1; i <= n; ++i) sum += at(k - i) + at(k + i);
  return sum / (2 * n + 1);
}

double GetDataVectorElem(int Mode, int Vector, int Index, const TDataTable &Table) {
  // Elem takes the column first and the row second, hence the swapped arguments in the two modes.
  if (Mode == 0) return Table.Elem(Vector, Index);
  if (Mode == 1) return Table.Elem(Index, Vector);
  return 0;
}

double GetDataVectorElem(int Mode, int Vector, int Index) {
  return GetDataVectorElem(Mode, Vector, Index, CurrentDataTable());
}

int DataVectorCount(int Mode, const TDataTable &Table) {
  return Mode == 0 ? Table.NrOfColumns() : Mode == 1 ? Table.NrOfRows() : 0;
}

int DataVectorCount(int Mode) {
  return DataVectorCount(Mode, CurrentDataTable());
}

int DataVectorLength(int Mode, const TDataTable &Table) {
  return Mode == 0 ? Table.NrOfRows() : Mode == 1 ? Table.NrOfColumns() : 0;
}

int DataVectorLength(int Mode) {
  return DataVectorLength(Mode, CurrentDataTable());
}

double MatrixMovingAverage(int Mode, int Vector, int k, int n, const TDataTable &Table) {
  // Other modes are folded to 1 first, because the count and length functions would return 0 for
  // them and spoil the limits below.
  const int mode = Mode == 0 ? 0 : 1;
  const int count = DataVectorCount(mode, Table), length = DataVectorLength(mode, Table);
  // Raising to 1 comes before lowering to count, so an empty table gives vector 0, which lies
  // outside the table and reads as 0.
  Vector = std::min(std::max(Vector, 1), count);
  const auto at = [&](int ix) {
    return GetDataVectorElem(mode, Vector, std::min(std::max(ix, 1), length), Table);
  };
  double sum = GetDataVectorElem(mode, Vector, k, Table);
  for (int i = 1; i <= n; ++i) sum += at(k - i) + at(k + i);
  return sum / (2 * n + 1);
}

double MatrixMovingAverage(int Mode, int Vector, int k, int n) {
  return MatrixMovingAverage(Mode, Vector, k, n, CurrentDataTable());
}
