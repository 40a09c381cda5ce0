// Test helper: a report grid of cols x rows whose cell (c, r) holds "c.r", filled with painting
// held as windows fill their lists.
#pragma once

#include "controls/reportlistview.h"

inline void FillReportList(TReportListView &v, int cols, int rows) {
  v.SetSuppressPaint(true);
  v.SetNrOfColumns(cols);
  v.SetNrOfRows(rows);
  for (int c = 1; c <= cols; ++c)
    for (int r = 1; r <= rows; ++r) v.SetElem(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
  v.SetSuppressPaint(false);
}
