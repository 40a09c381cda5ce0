// Empty cells in the range a tool reads.
#include "dataedit/emptycells.h"

#include "datatable/datatable.h"

#include <algorithm>

// Searches a block of the table for an empty cell and supplies the parameters for the message
// about it.
std::optional<TCellPos> FirstEmptyCell(const TDataTable &Data, int ColLo, int RowLo, int ColHi,
                                       int RowHi) {
  ColLo = std::max(ColLo, 1);
  RowLo = std::max(RowLo, 1);
  ColHi = std::min(ColHi, Data.NrOfColumns());
  RowHi = std::min(RowHi, Data.NrOfRows());
  // A block outside the table, such as ColLo 5 with 3 columns, makes no pass and counts as having
  // no empty cell.
  for (int c = ColLo; c <= ColHi; ++c)
    for (int r = RowLo; r <= RowHi; ++r)
      if (Data.IsEmpty(c, r)) return TCellPos{c, r};
  return std::nullopt;
}

QStringList EmptyCellParams(const TDataTable &Data, const TCellPos &Cell) {
  return {Data.ColName(Cell.Col), QString::number(Cell.Row)};
}
