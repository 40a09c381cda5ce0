// A small tree for the dendrogram's drawing and mouse tests.
#pragma once

#include "charts/dendrogrammodel.h"

#include <vector>

// One variable; the values give distinct merge heights.
inline void FillTree(TDendrogramModel &d, const std::vector<double> &x) {
  d.SetSuppressClustAnal(true);
  d.Data->SetNrOfColumns(1);
  d.Data->SetNrOfRows(static_cast<int>(x.size()));
  for (size_t i = 0; i < x.size(); ++i) d.Data->SetElem(1, static_cast<int>(i) + 1, x[i]);
  d.SetSuppressClustAnal(false);
}

// Six objects in three pairs: 1-2, 3-4 and 5-6 join first.
inline const std::vector<double> SixObjects = {0, 1, 10, 12, 30, 33.5};
