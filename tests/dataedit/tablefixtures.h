// Small tables for the data-editing tests.
#pragma once

#include "datatable/datatable.h"

#include <QString>

// Columns named C1.., rows R1.., value c * 100 + r in every cell.
inline void FillNumbered(TDataTable &t, int cols, int rows, const QString &prefix = "C") {
  t.Resize(cols, rows);
  for (int c = 1; c <= cols; ++c) {
    t.SetColName(c, prefix + QString::number(c));
    for (int r = 1; r <= rows; ++r) t.SetElem(c, r, c * 100 + r);
  }
  for (int r = 1; r <= rows; ++r) t.SetRowName(r, QStringLiteral("R") + QString::number(r));
}

inline bool AnyMarked(const TDataTable &t) {
  return t.NrOfColumns() > 0 && t.NrOfRows() > 0 &&
         t.IfAnyCellHasCellState(1, 1, t.NrOfColumns(), t.NrOfRows(), csMarkA | csMarkB);
}
