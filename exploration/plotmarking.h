// Marking data cells of the data matrix by a polygon drawn on a plot window's chart: which cells
// a rectangle or lasso encloses depends on the kind of display.
#pragma once

#include "foundation/basetypes.h"

#include <cstdint>

class TDataTable;
class TDEridiCore;
class TPlotParams;

// Toggles Bit (mark A 0x40 or mark B 0x80) in the cells whose plotted points lie in Polygon (world
// coordinates of the chart): index and x-y plots test each point against the polygon, the
// histogram, cumulative frequency and Pareto chart only the polygon's x extent, the normal
// probability plot its bounding box against the chart's symbols (their tags are rows). The table
// announces the change once. Answers the number of cells toggled; Bit 0 or an empty polygon
// toggles nothing.
int MarkDataInPolygon(TDataTable &Table, const TPlotParams &Params, const TDEridiCore &Chart,
                      const TPDblArray &Polygon, uint8_t Bit);

// The four corners of a rectangle given by its low and high x and y, as the marking polygon.
TPDblArray RectanglePolygon(double LoX, double LoY, double HiX, double HiY);
