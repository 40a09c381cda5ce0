// TMatrix fills: constant, diagonal and random values, written to the columns directly.
#include "matrix/matrix.h"

#include "foundation/openarrays_copy.h"
#include "foundation/random.h"
#include "foundation/randomdraws.h"

#include <algorithm>

// Overwrites a rectangle of cells, or the main diagonal, with constant or random values. The
// constant and random fills go through FillBlock, which clamps the ranges, calls the generator
// once per cell, column by column, and reports a single change at the end. Overloads without
// bounds pass 0 for all four. That loop order decides which cell gets which random draw.
template <class Gen>
void TMatrix::FillBlock(int LowCol, int HighCol, int LowRow, int HighRow, Gen &&gen) {
  if (Mat.empty() || FNRow < 1) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  for (int c = LowCol - 1; c < HighCol; ++c) {
    double *column = Mat[c].data();
    for (int r = LowRow - 1; r < HighRow; ++r) column[r] = gen();
  }
  Changed();
}

void TMatrix::Fill(double value) {
  Fill(0, 0, 0, 0, value);
}

void TMatrix::Fill(int LowCol, int HighCol, int LowRow, int HighRow, double value) {
  FillBlock(LowCol, HighCol, LowRow, HighRow, [value] { return value; });
}

void TMatrix::FillDiag(double value) {
  if (Mat.empty() || FNRow < 1) return;
  // The shorter side sets the count: 3 columns of 5 rows get three cells, and cells off the
  // diagonal keep their values.
  for (int i = 0; i < std::min(FNCol, FNRow); ++i) Mat[i][i] = value;
  Changed();
}

void TMatrix::FillRandomUniform(double RangeLow, double RangeHigh) {
  FillRandomUniform(0, 0, 0, 0, RangeLow, RangeHigh);
}

void TMatrix::FillRandomUniform(int LowCol, int HighCol, int LowRow, int HighRow, double RangeLow,
                                double RangeHigh) {
  const double span = RangeHigh - RangeLow;
  // With the range 10 to 20, a draw of 0.25 gives 10 + 0.25 * 10 = 12.5.
  FillBlock(LowCol, HighCol, LowRow, HighRow, [&] { return RangeLow + Random() * span; });
}

void TMatrix::FillRandomGauss(double Mean, double StdDev) {
  FillRandomGauss(0, 0, 0, 0, Mean, StdDev);
}

void TMatrix::FillRandomGauss(int LowCol, int HighCol, int LowRow, int HighRow, double Mean,
                              double StdDev) {
  FillBlock(LowCol, HighCol, LowRow, HighRow, [&] { return Mean + StdDev * RandomGauss(); });
}

void TMatrix::FillSerial(double Offset, double Diff) {
  Fill2DArraySerial(Mat, Offset, Diff);
}
