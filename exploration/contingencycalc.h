// The contingency analysis of two categorical columns: the count table with its titles and the
// results page of association measures and tests.
#pragma once

#include "exploration/resulttexts.h"
#include "foundation/basetypes.h"

class TDataTable;

struct TContingencyResult {
  // [category of column 1][category of column 2], sums in the last entries, N in the last cell.
  TInt2DArray Table;
  // The ordinal of entry 0 of each dimension (the lowest counted).
  int Low1 = 0;
  int Low2 = 0;
  // One title per category of column 1 (grid columns) and of column 2 (grid rows), then "Sum".
  QStringList ColTitles;
  QStringList RowTitles;
  TResultRows Rows;
};

// The title of category Ordinal of Col: its nominal identifier, else "nom: " (nominal column) or
// "ord: " and the number.
QString CategoryTitle(const TDataTable &Data, int Col, int Ordinal);

// CreateContingencyTable's code (0; -1 a bad column; -2 a column neither nominal nor ordinal; -3 a
// value outside the categories); Result is filled only on 0. Rows whose cell in either column holds
// no number are not counted.
int AnalyzeContingency(const TDataTable &Data, int Col1, int Col2, TContingencyResult &Result,
                       const TTextTr &Tr);
