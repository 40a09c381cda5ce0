// The grid of the 128 plot symbols that the symbol picker shows: which symbol each cell holds,
// which cell a point of the grid's chart falls in, and the drawing of the grid.
#pragma once

#include <cstdint>

class TDEridiCore;

inline constexpr int SymbolCells = 128;
inline constexpr int SymbolGridColumns = 12;  // the square root of 128 rounded, plus 1
inline constexpr int SymbolGridRows = SymbolCells / SymbolGridColumns + 1;

// The symbol code of cell i (0..127): the default class symbols for the first 58 cells, the code
// i itself after them.
uint8_t SymbolOfCell(int i);
// The cell under a world point of the grid's chart (nearest column and row); -1 outside the
// 128 cells.
int SymbolCellAt(double x, double y);
// Ranges, the frame of the cell showing MarkerType (none when no cell shows it) and the 128
// symbols.
void DrawSymbolGrid(TDEridiCore &Chart, int MarkerType);
