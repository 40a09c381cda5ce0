// Selection of the k-th smallest value (quickselect).
#pragma once

#include <span>

// The value that would stand at index k if Data[First..Last] were sorted ascending; reorders that
// range. 0 when Last < First. Bounds outside Data are moved into it; a k outside First..Last gives
// the value that stood at Data[First].
double SelectKthSmallest(std::span<double> Data, int k, int First, int Last);

// The k-th smallest (0-based) of all of Data, selected among the elements that differ from
// TieValue, the ties counted in at their rank. Data is not changed.
double SelectKthSmallestWithTies(std::span<const double> Data, int k, double TieValue, int First);
