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

// Fourteen rows in the manner of airquality: Ozone and Solar.R with empty cells, Temp and Month
// full (data/gen_pairsignificance.py holds the same values).
inline void FillAirSample(TDataTable &t) {
  constexpr double E = -1;  // an empty cell
  const double cols[4][14] = {{41, 16, 12, 38, E, 28, 23, 14, E, E, 9, E, E, E},
                              {190, 118, 149, 313, E, E, 299, 99, 19, 194, E, 256, 290, 274},
                              {57, 62, 64, 60, 66, 66, 65, 69, 71, 79, 74, 79, 76, 78},
                              {5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8}};
  const char *names[4] = {"Ozone", "Solar.R", "Temp", "Month"};
  t.Resize(4, 14);
  for (int c = 1; c <= 4; ++c) {
    t.SetColName(c, QString::fromLatin1(names[c - 1]));
    for (int r = 1; r <= 14; ++r)
      if (cols[c - 1][r - 1] == E)
        t.SetCellState(c, r, csEmpty);
      else
        t.SetElem(c, r, cols[c - 1][r - 1]);
  }
}
