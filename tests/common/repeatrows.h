// Large data for the tests of long work: a data set's rows repeated.
#pragma once

#include "datatable/datatable.h"

#include <limits>

// Table's rows repeated up to Rows rows, each copy slightly changed but in the columns from
// Exact on (classes), which are copied as they are.
inline void RepeatRows(TDataTable &Table, int Rows, int Exact = std::numeric_limits<int>::max()) {
  const int rows = Table.NrOfRows();
  Table.SetNrOfRows(Rows);
  for (int r = rows + 1; r <= Rows; ++r)
    for (int c = 1; c <= Table.NrOfColumns(); ++c)
      Table.SetElem(c, r,
                    Table.Elem(c, (r - 1) % rows + 1) * (c >= Exact ? 1 : 1 + 1e-3 * (r % 7)));
}
