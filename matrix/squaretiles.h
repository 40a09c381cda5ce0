// X'X in vector tiles: every element is summed term by term in row order, as the plain loop sums
// it, so the tiles give its bits. Used where the processor has AVX2 or AVX-512.
#pragma once

#include "foundation/basetypes.h"

#include <memory>
#include <new>
#include <vector>

// Columns of one tile's broadcast side: a group of columns of one panel.
constexpr int GroupColumns = 8;

// The rows of the columns in panels of 16 columns (row after row within a panel, padded with zero
// columns), so that a tile reads its cells in one run. A tile pairs one group of columns c with
// the 16 columns j of one panel at or after the group's own; tiles are numbered group by group.
class TPackedRows {
 public:
  // False when the processor lacks AVX2 or the copy would be too large; then nothing is kept.
  // Blocks of rows are copied on up to NThreads threads.
  bool Pack(const TDouble2DArray &Columns, int NRows, int NThreads);
  int Tiles() const { return int(FTiles.size()); }
  // Tiles First .. End - 1: Res[c][j] and Res[j][c], j >= c, become the sum over the rows of
  // x_c x_j, divided by Norm. Returns how many columns got their last elements (a group's last
  // tile is its last panel's). Stops early, leaving the elements unwritten, when CalcAbort is set.
  int SquareTiles(int First, int End, double Norm, TDouble2DArray &Res) const;

 private:
  struct TTile {
    int Group, Panel;
  };
  struct TAlignedDelete {
    void operator()(double *p) const { ::operator delete[](p, std::align_val_t(64)); }
  };
  const double *Panel(int p) const { return FCells.get() + static_cast<size_t>(p) * FRows * 16; }

  int FRows = 0, FCols = 0, FPanels = 0;
  std::vector<TTile> FTiles;
  std::unique_ptr<double[], TAlignedDelete> FCells;
};
