// Rows sampled for automatic column widths, so that a million rows are not all formatted.
#pragma once

#include <vector>

// Every row of a short table; of a long one the first and last rows and rows spread evenly
// between them, ascending and without repeats (1-based).
std::vector<int> SampledRows(int NrOfRows, int MaxSamples = 2000);
