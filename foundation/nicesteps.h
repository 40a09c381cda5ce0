// Round ("nice") steps for dividing an axis range into intervals.
#pragma once

#include <cstdint>

// Step: +-1, 2 or 5 times a power of ten near (RangeEnd - RangeStart)/NumIntervals, signed as the
// range runs; FirstTick: the first multiple of Step at RangeStart or beyond it towards RangeEnd
// (tolerance a thousandth of a step); NumMinor: minor intervals per step. NumIntervals 0 gives
// Step 1. An empty range gives FirstTick = RangeStart, Step 0, NumMinor 1.
void CalcNiceSteps(int NumIntervals, double &FirstTick, double &Step, double RangeStart,
                   double RangeEnd, uint16_t &NumMinor);
