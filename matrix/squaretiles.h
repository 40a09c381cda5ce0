// X'X in vector tiles: every element is summed term by term in row order, as the plain loop sums
// it, so the tiles give its bits. Used where the processor has AVX-512.
#pragma once

#include "foundation/basetypes.h"

#include <memory>
#include <vector>

// The rows of the columns in panels of 16 columns (row after row within a panel, padded with zero
// columns), so that a tile reads its cells in one run.
class TPackedRows {
 public:
  // False when the processor lacks AVX-512 or the copy would be too large; then nothing is kept.
  // Blocks of rows are copied on up to NThreads threads.
  bool Pack(const TDouble2DArray &Columns, int NRows, int NThreads);
  int Groups() const { return (FCols + 3) / 4; }
  // Column groups (four columns each) First .. End - 1 with every later column: Res[c][j] and
  // Res[j][c] become the sum over the rows of x_c x_j, divided by Norm. Stops early, leaving the
  // elements unwritten, when CalcAbort is set.
  void SquareGroups(int First, int End, double Norm, TDouble2DArray &Res) const;

 private:
  const double *Panel(int p) const { return FCells.get() + static_cast<size_t>(p) * FRows * 16; }

  int FRows = 0, FCols = 0, FPanels = 0;
  std::unique_ptr<double[]> FCells;
};

// Group ranges of about equal work (group g pairs with the columns from 4g on): Parts + 1 bounds.
std::vector<int> BalancedGroupRanges(int Groups, int Columns, int Parts);
