// The 10^6 x 20 table of the data-tool benchmarks and their Python twins:
// sin(0.37 r + 0.011 c^2) + ((r 7919 + c 104729) mod 1000) / 1000 + 1.5 (r, c from 0), positive so
// that ln is defined.
#pragma once

#include "datatable/datatable.h"

#include <cmath>
#include <cstdint>

inline constexpr int WideRows = 1'000'000, WideCols = 20;

inline void FillWideTable(TDataTable &t) {
  t.Resize(WideCols, WideRows);
  for (int c = 1; c <= WideCols; ++c) {
    TDoubleArray v(WideRows);
    for (int r = 0; r < WideRows; ++r)
      v[size_t(r)] = std::sin(0.37 * r + 0.011 * (c - 1) * (c - 1)) +
                     double((int64_t(r) * 7919 + int64_t(c - 1) * 104729) % 1000) / 1000.0 + 1.5;
    t.CopyDataColumnFromArray(c, v);
  }
}
