// The two blocks of the statistical tests: the cells marked A and B in a data table, gathered
// column by column, their statistics, how they pair, the class groups of a block, and the mark
// cycle of a heading click.
#pragma once

#include "datatable/datatable.h"
#include "foundation/basetypes.h"

#include <QString>

#include <cstdint>
#include <vector>

class TVector;

// A value of a block and the cell it came from (1-based data column and row).
struct TBlockCell {
  int Col = 0;
  int Row = 0;
  double Value = 0;
};

// Count, mean and sample standard deviation (0 below 3 values); quartiles by the (n + 1) p rule.
struct TBlockStats {
  int Count = 0;
  double Mean = 0, StdDev = 0;
  double Q1 = 0, Q2 = 0, Q3 = 0;
};

struct TStatBlocks {
  // Block 1 is A, block 2 is B; the cells in collection order.
  std::vector<TBlockCell> Cells[2];
  TBlockStats Stats[2];
  // Cells that are not empty and carry both marks (they belong to both blocks).
  int OverlapCount = 0;
  // Empty cells that carry a block's mark: left out.
  int LeftOut[2] = {0, 0};

  const std::vector<TBlockCell> &CellsOf(int Block) const { return Cells[Block - 1]; }
  const TBlockStats &StatsOf(int Block) const { return Stats[Block - 1]; }
  int Count(int Block) const { return Stats[Block - 1].Count; }
  TDoubleArray Values(int Block) const;
};

// Vector holds Values (at least one) as its elements 1..n.
void FillVector(TVector &Vector, const TDoubleArray &Values);

// The mark bit of block 1 (A) or 2 (B).
uint8_t BlockMark(int Block);

// Every cell that carries a block's mark and is not empty, column by column and within a column
// row by row; a value that is not a number counts with its stored value. The marked empty cells
// are counted apart.
TStatBlocks CollectBlockData(const TDataTable &Data);

enum TPairLayout { plNoMatch = 0, plTwoRows = 1, plTwoColumns = 2, plOverlap = 3 };

// The bounding box of a block's cells (first > last when the block is empty).
struct TBlockBox {
  int FirstCol = 0, LastCol = 0, FirstRow = 0, LastRow = 0;
};

struct TPairCheck {
  TPairLayout Layout = plNoMatch;
  TBlockBox Box[2];
  // For two columns (rows) over the same span whose marks differ: the first cell without the
  // mark its partner carries (Col 0 otherwise), and the block whose mark it lacks (1 A, 2 B).
  int UnmarkedCol = 0, UnmarkedRow = 0, UnmarkedBlock = 0;
  int PartnerCol = 0, PartnerRow = 0;
};

// Whether A and B form pairs: overlapping cells first, then two columns over the same rows, then
// two rows over the same columns, the marks of the partner cells agreeing.
TPairCheck CheckPairLayout(const TDataTable &Data, const TStatBlocks &Blocks);

// The pairs of a two-row or two-column layout: each cell marked A with its partner in B, where
// both hold numbers. LeftOut counts the marked pairs with an empty cell. Empty for other layouts.
struct TBlockPairs {
  TDoubleArray A, B;
  int LeftOut = 0;
};
TBlockPairs FormPairs(const TDataTable &Data, const TPairCheck &Check);

// The error box of a paired test: "MSG_test_exact_overlap", "MSG_ROWCOLS_DONOTMATCH", or, where
// marks differ along the span, the first cell without its partner's mark by column and row
// name, and why: "MSG_PAIR_UNMARKED_EMPTY" for an empty cell (which a marking by value passes
// by), "MSG_PAIR_UNMARKED_CELL" for one holding a value. Passed for pairs in two rows or columns.
TInputRefusal PairLayoutRefusal(const TDataTable &Data, const TPairCheck &Check);

// Count, means and sample deviations of A (x) and B (y), of the differences, and Pearson's r
// (deviations and r 0 below three pairs).
struct TPairStats {
  int Count = 0;
  double MeanA = 0, MeanB = 0, SdA = 0, SdB = 0, MeanDiff = 0, SdDiff = 0, R = 0;
};
TPairStats PairStatistics(const TBlockPairs &Pairs);

// The values of a block grouped by the class number of their rows: groups numbered in the order
// the classes first occur, reading row by row and within a row column by column. Every one of the
// table's Levels classes is a group: classes the block lacks follow as empty groups.
struct TClassGroups {
  TDouble2DArray Values;
  TIntArray Sizes;
};
TClassGroups GroupByClass(const TDataTable &Data, int Block, int Levels);

// The next marks of a row or column whose lead cell has LeadState: none, A, B, both, none.
uint8_t NextHeadingMarks(uint8_t LeadState);

// The line a heading click changes: row Row when Col is 0, column Col when Row is 0, nothing
// when both are 0 (the class column's heading); and the marks it gets.
struct THeadingClick {
  int Col = 0, Row = 0;
  uint8_t Marks = 0;
};
// A click on grid cell (GridCol, GridRow) of the tests grid (row names in grid column 0, class
// numbers in grid column 1, headings in grid row 0): a row name cycles the marks of its row led by
// its first cell, a column heading those of its column led by its cell in row 1. False for a
// click elsewhere.
bool HeadingClickOf(const TDataTable &Data, int GridCol, int GridRow, THeadingClick &Click);
// Every cell of the clicked line keeps its other bits and gets the click's marks.
void ApplyHeadingMarks(TDataTable &Data, const THeadingClick &Click);
