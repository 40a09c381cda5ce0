// The correlation function of two signal columns: Pearson's coefficient of the overlapping pairs
// at each shift, the thinned shifts of the chart, the full table of the matrix clipboard, and
// the computation of many shifts on worker threads.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class TDataTable;

// The two signals as values with a flag per row: a cell counts when it holds a number; a column
// beyond the table has no numbers. Values of cells that do not count are 0.
struct TSignalPair {
  int N = 0;  // rows of the table
  TDoubleArray X, Y;
  std::vector<uint8_t> ValidX, ValidY;
  // Every counting value is finite (the masked sums apply).
  bool Finite = true;
  // Powers of two the sums take the signals times, so that their squares neither overflow nor
  // underflow (r is the same).
  double ScaleX = 1, ScaleY = 1;
};
TSignalPair ReadSignalPair(const TDataTable &Data, int F1Ix, int F2Ix);

// How many cells do not count: of signal 1 in rows First..Last, of signal 2 in all rows. Every
// pair one of them belongs to is left out.
struct TUncounted {
  int X = 0, Y = 0;
};
TUncounted UncountedCells(const TSignalPair &S, int First, int Last);

// Pearson's coefficient of the pairs (row r of signal 1, row r + Shift of signal 2) for the rows
// r = First..Last whose two cells count and whose partner row lies in 1..N; 0 without pairs, for
// a signal of zero energy and for a constant stretch.
double CorrCoeffAtShift(const TSignalPair &S, int Shift, int First, int Last);

// The chart's shifts: from -(N div 2) while below N div 2, step max(1, round(|shift| / 250)).
std::vector<int> ChartShifts(int N);
// The clipboard's shifts k - 1 - N div 2 for k = 1..N.
std::vector<int> TableShifts(int N);

// Asked about every 50 ms while shifts are computed (Done of Total); false stops the work.
using TCorrPoll = std::function<bool(int Done, int Total)>;

// Result[i] = CorrCoeffAtShift(Shifts[i]) for the shifts handed out in order to Threads workers
// (0: one per core). Gives the number of leading shifts computed (all unless Poll stopped it);
// the values beyond are undefined. The values do not depend on the number of threads.
int CorrCoeffsAtShifts(const TSignalPair &S, const std::vector<int> &Shifts, int First, int Last,
                       std::vector<double> &Result, const TCorrPoll &Poll = {}, int Threads = 0);

// A column name for a label of 10 characters: a longer one keeps its first 8 and "..".
QString ShortColumnName(const QString &Name);

// Rows named "R-k" with attribute 0; column 1 "shift" with attribute 0 holds k - 1 - N div 2,
// column 2 "r(F1Ix,F2Ix)" the coefficients. Table becomes 2 x Shifts.size().
void StoreCorrFunction(TDataTable &Table, const std::vector<int> &Shifts,
                       const std::vector<double> &Coeffs, int F1Ix, int F2Ix);
