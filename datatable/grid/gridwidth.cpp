// Rows sampled for automatic column widths.
#include "datatable/grid/gridwidth.h"

#include <algorithm>

// Takes about a quarter of the samples from each end of a long table and spreads the rest evenly
// over the rows between.
std::vector<int> SampledRows(int NrOfRows, int MaxSamples) {
  std::vector<int> rows;
  if (NrOfRows <= 0) return rows;
  if (NrOfRows <= MaxSamples) {
    rows.resize(NrOfRows);
    for (int r = 0; r < NrOfRows; ++r) rows[r] = r + 1;
    return rows;
  }
  const int edge = MaxSamples / 4;
  for (int r = 1; r <= edge; ++r) rows.push_back(r);
  const int middle = MaxSamples - 2 * edge;
  // Dividing by middle + 1 keeps the spread rows clear of the end block: 10000 rows with 2000
  // samples give 508 to 9491, before 9501.
  const double step = static_cast<double>(NrOfRows - 2 * edge) / (middle + 1);
  for (int k = 1; k <= middle; ++k) rows.push_back(edge + static_cast<int>(k * step));
  for (int r = NrOfRows - edge + 1; r <= NrOfRows; ++r) rows.push_back(r);
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}
