// X'X in vector tiles: every element is summed term by term in row order, as the plain loop sums
// it, so the tiles give its bits. Used where the processor has AVX2 or AVX-512.
#pragma once

#include "foundation/basetypes.h"
#include "matrix/alignedcells.h"

#include <vector>

// Columns of one tile's broadcast side: a group of columns of one panel.
constexpr int GroupColumns = 8;

// The rows of the columns go through a copy one slab of rows at a time: in panels of 16 columns
// (row after row within a panel, padded with zero columns), so that a tile reads its cells in one
// run. A slab stays in the shared cache while the tiles read it, and the copy is small enough to
// be reused without page faults. A tile pairs one group of columns c with the 16 columns j of one
// panel at or after the group's own; tiles are numbered group by group, and each keeps its sums
// from slab to slab, so the terms are added as in one pass over the rows.
class TPackedRows {
 public:
  // False when the processor lacks AVX2; then nothing is kept.
  bool Start(int NCols, int NRows);
  int Slabs() const { return (FRows + FSlabRows - 1) / FSlabRows; }
  // Blocks of rows of one slab, each copied by one call of PackBlock.
  int SlabBlocks(int Slab) const;
  void PackBlock(const TDouble2DArray &Columns, int Slab, int Block);
  int Tiles() const { return int(FTiles.size()); }
  // Adds the rows of the slab last packed into the sums of the tiles First .. End - 1.
  void AddSlab(int Slab, int First, int End);
  // Res[c][j] and Res[j][c], j >= c, become the sums divided by Norm.
  void Store(double Norm, TDouble2DArray &Res) const;

 private:
  struct TTile {
    int Group, Panel;
  };
  const double *Panel(int p) const {
    return FCells.get() + static_cast<size_t>(p) * FSlabRows * 16;
  }

  int FRows = 0, FCols = 0, FPanels = 0, FSlabRows = 0;
  std::vector<TTile> FTiles;
  std::vector<double> FSums;
  TAlignedCells FCells;
};
