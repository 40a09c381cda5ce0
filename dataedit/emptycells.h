// Empty cells in the range a tool reads: the first one found, and the refusal that names it for
// the tools whose result has no meaning with a hole in the signal.
#pragma once

#include <QStringList>

#include <optional>

class TDataTable;

struct TCellPos {
  int Col = 0;
  int Row = 0;
};

// The first empty cell of the block (columns outer, then rows, both ascending); bounds are
// clamped to the table.
std::optional<TCellPos> FirstEmptyCell(const TDataTable &Data, int ColLo, int RowLo, int ColHi,
                                       int RowHi);

// The key of the refusal, MSG_SIGNAL_EMPTYCELL, and its parameters: the column's name and the
// row's number.
inline constexpr const char *EmptyCellKey = "MSG_SIGNAL_EMPTYCELL";
QStringList EmptyCellParams(const TDataTable &Data, const TCellPos &Cell);
