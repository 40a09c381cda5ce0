// Baseline estimation of signals (spectra, chromatograms) by four methods, the moving averages
// of a signal around one of its points, and the rows or columns of the data matrix read as
// signal vectors. Used by the baseline correction window and by the script function of the
// same name.
#pragma once

#include "foundation/basetypes.h"

class TDataTable;

// The estimation methods, in the order scripts declare them.
enum TBLCorrType : int { bcPolynomial = 0, bcPenSpline = 1, bcLieber = 2, bcEilers = 3 };

// Result codes of EstimateBaseLineOfSignal.
enum TBaseLineResult : int {
  blOK = 0,
  blIndexOutside = -1,    // FirstIx or LastIx outside the array
  blNearSingular = -2,    // the polynomial through the pivots cannot be fitted
  blPivotsOutside = -3,   // no pivot, or the first before FirstIx or the last after LastIx
  blSmootherFailed = -4,  // the Whittaker smoother refused its parameters or could not solve
  blTooShort = -6         // fewer than six points in FirstIx..LastIx
};

// Estimates the baseline of Data[FirstIx..LastIx] (indices from 0; both 0 means the whole
// signal). BaseLine gets the length of Data, 0 outside the stretch. Polynomial and spline go
// through the pivots (indices into Data, ascending), each at the moving average of NbHood
// neighbours on each side; the polynomial has order PolyOrder, the spline's smoothing factor is
// Stiffness. Lieber clips the stretch NIter times at a polynomial of order PolyOrder. Eilers is
// the asymmetric Whittaker smoother (Asymmetry, Smoothing, NIter; NegPeaks follows the upper
// envelope). Returns a TBaseLineResult; with a code other than blOK, BaseLine is left alone
// (blIndexOutside, blTooShort) or all 0. Never throws.
int EstimateBaseLineOfSignal(const TDoubleArray &Data, int FirstIx, int LastIx,
                             TBLCorrType CorrType, double Stiffness, double Asymmetry, int NbHood,
                             int PolyOrder, int NIter, int Smoothing, bool NegPeaks,
                             const TIntArray &Pivots, TDoubleArray &BaseLine);

// (x[k] + sum over i = 1..n of x[k - i] + x[k + i]) / (2n + 1), every index k ± i raised to Low
// and then lowered to High (the end values repeat). x must hold Low..High.
double MovingAverageAt(const TDoubleArray &x, int k, int n, int Low, int High);

// Mode 0: the vectors are the columns of Table (a vector's elements are its rows); mode 1: the
// rows. The cell of element Index of vector Vector; 0 for another mode or outside the table.
double GetDataVectorElem(int Mode, int Vector, int Index, const TDataTable &Table);
double GetDataVectorElem(int Mode, int Vector, int Index);
// Number of vectors (columns for mode 0, rows for mode 1) and their length; 0 for another mode.
int DataVectorCount(int Mode, const TDataTable &Table);
int DataVectorCount(int Mode);
int DataVectorLength(int Mode, const TDataTable &Table);
int DataVectorLength(int Mode);
// The moving average of half-width n at element k of a vector of the current data matrix: the
// vector number held in 1..count, the neighbours k ± i held in 1..length, element k read as it
// is. Any mode but 0 reads rows.
double MatrixMovingAverage(int Mode, int Vector, int k, int n, const TDataTable &Table);
double MatrixMovingAverage(int Mode, int Vector, int k, int n);
