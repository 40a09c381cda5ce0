// What a plot window does on a data-change announcement: one refresh per group of change bits,
// each of this window only (every plot window receives the announcement itself).
#pragma once

#include <vector>

struct TPlotRefresh {
  bool Defaults = false;  // the defaults of the kind of display first
  bool Zoom11 = false;    // the ranges fitted to the data
};

// Everything (0xFFFF): defaults and a fitted redraw. Otherwise in this order: values (bit 1),
// preferences (0x400), headings or regression variables (8, 0x10), class colours, class numbers
// or marks (2, 4, 0x20; fitted only for a cumulative frequency of the marked data).
std::vector<TPlotRefresh> PlotRefreshesOf(int ChangeBits, bool CumuFqOfMarkedData);
