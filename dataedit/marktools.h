// The data editor's marking and navigation tools on the current table: marks by threshold, at the
// extremes and at random, the selection status texts, and where the corner and centre jumps
// scroll. Grid coordinates are the editor's: data column c in grid column c + 1, data row r in
// grid row r.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

class TDataTable;

// A block of data cells, corners included; empty when a last index is below its first.
struct TCellBlock {
  int FirstCol = 1, FirstRow = 1, LastCol = 0, LastRow = 0;
  int Width() const { return LastCol - FirstCol + 1; }
  int Height() const { return LastRow - FirstRow + 1; }
  bool operator==(const TCellBlock &) const = default;
};

// The data cells of a grid selection (grid columns Left..Right, rows Top..Bottom).
TCellBlock SelectedBlock(int Left, int Top, int Right, int Bottom);
// The block of the threshold and extreme tools: the whole table when the selection is one cell.
TCellBlock ToolBlock(const TDataTable &Data, int Left, int Top, int Right, int Bottom);

// Removes every mark, then marks A each cell of the block holding a number at or above (Above)
// or at or below Threshold. Cells holding no number stay unmarked. Gives the number marked.
int MarkByThreshold(TDataTable &Data, const TCellBlock &Block, double Threshold, bool Above);
// Removes every mark, then marks A each number cell of the block equal to its maximum (minimum).
// The first of them, column by column, is (Col, Row); false when the block holds no number.
bool MarkExtremes(TDataTable &Data, const TCellBlock &Block, bool Maximum, int &Col, int &Row);

// How many of Cells a random marking marks: Size percent of them (limited to 0..100) or Size
// cells, both rounded to the nearest integer and limited to 0..Cells.
int RandomMarkCount(bool Percent, double Size, int Cells);
// Exactly Count cells of the block, drawn at random, get Mark (csMarkA or csMarkB); the others
// of the block lose it. The other mark is not touched.
void MarkRandomly(TDataTable &Data, const TCellBlock &Block, int Count, uint8_t Mark);

// The size input when switching to absolute (rounded) and to percent (at most 100).
double AbsoluteRandSize(double Size);
double PercentRandSize(double Size);

// The four status values of a grid selection: range "c1/r1-c2/r2", cells, columns, rows.
std::array<QString, 4> SelectionStatus(int Left, int Top, int Right, int Bottom);
// The column and row at the start of the range text; false when it does not start so.
bool ReadRangeStart(const QString &RangeText, int &Col, int &Row);

enum TGridCorner : int { gcTopLeft, gcTopRight, gcBottomLeft, gcBottomRight };

// Where a jump scrolls (first visible data column and row) and the grid cell it selects.
struct TGridJump {
  int LeftCol = 1, TopRow = 1;
  int SelCol = 2, SelRow = 1;
};
TGridJump CornerJump(TGridCorner Corner, int NrCols, int NrRows, int VisibleCols, int VisibleRows);
// The first visible column (row) that centres Start: half the visible count before it, moved back
// so that the window is filled to the table's end, and not below 1.
int CentredStart(int Start, int Count, int Visible);
