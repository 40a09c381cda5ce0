// Comb sorts of doubles and integers, in place, one progress step per pass.
#pragma once

#include <cstdint>
#include <span>

// Each pass adds 1 to CalcProgressCount and calls OnCalcProgress when it is set.
void CombSortDoubles(std::span<double> Data, bool Ascending);
void CombSortInts(std::span<int32_t> Data, bool Ascending);
