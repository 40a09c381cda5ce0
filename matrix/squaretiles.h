// X'X in vector tiles, and the order in which every path sums its elements: the rows go in
// ranges of whole blocks, each element of a range summed term by term in row order from 0, and
// the ranges' sums added in range order to 0. The ranges depend on the size of the matrix only,
// so every path, thread count and processor gives the same bits; ranges of rows let the threads
// share the rows without waiting for one another.
#pragma once

#include "foundation/basetypes.h"
#include "matrix/alignedcells.h"

#include <vector>

// Rows of one block of the vector tiles; a range holds whole blocks.
constexpr int SquareBlockRows = 128;

struct TSquareRanges {
  int Rows = 0;   // rows of each range but the last
  int Count = 0;  // ranges
};
// At most 64 ranges of at least 512 rows, fewer where their sums would take much memory.
TSquareRanges SquareRowRanges(int NRows, int NCols);

// Pairs (c, j), j = c .. n - 1, of column c (from 0) summed in that order, divided by Norm, into
// both halves of Res; the path of processors without AVX2.
void SquareColumnByRanges(const TDouble2DArray &Columns, int NRows, double Norm, int c,
                          TDouble2DArray &Res);

// Columns of one tile's broadcast side: a group of columns of one panel.
constexpr int GroupColumns = 8;

// A tile pairs one group of columns c with the 16 columns j of one panel at or after the group's
// own (panels of 16 columns, the last padded with zero columns); tiles are numbered group by
// group. A job sums one range of rows into the sums of a run of tiles: block after block of rows,
// each copied first into the job's own buffer (row after row within a panel), so that a tile
// reads its cells in one run from the core's cache.
class TSquareTiles {
 public:
  // False when the processor lacks AVX2; then nothing is kept.
  bool Start(int NCols, int NRows);
  int Ranges() const { return FRanges.Count; }
  int Tiles() const { return int(FTiles.size()); }
  // The sums of range Range for the tiles First .. End - 1; Buffer is the calling thread's own.
  void AddRange(const TDouble2DArray &Columns, int Range, int First, int End,
                TAlignedCells &Buffer);
  // Res[c][j] and Res[j][c], j >= c, of the tiles First .. End - 1 become the ranges' sums
  // divided by Norm.
  void Store(double Norm, int First, int End, TDouble2DArray &Res) const;

 private:
  struct TTile {
    int Group, Panel;
  };
  void PackBlock(const TDouble2DArray &Columns, int Row, int Rows, int FirstPanel,
                 double *To) const;
  double *Sums(int Range, int Tile) const {
    return FSums.get() + (size_t(Range) * FTiles.size() + size_t(Tile)) * GroupColumns * 16;
  }

  int FRows = 0, FCols = 0, FPanels = 0;
  TSquareRanges FRanges;
  std::vector<TTile> FTiles;
  TAlignedCells FSums;
};
