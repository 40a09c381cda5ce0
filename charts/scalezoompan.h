// Range arithmetic of a mouse pan or zoom along one axis, shared by the axis scale and the chart.
#pragma once

#include "foundation/basetypes.h"

// New range for a drag from (AnchorX, AnchorY) to (X, Y) that started on the range
// AnchorLow..AnchorHigh; RangeLow..RangeHigh is the current range. True for maPan, maZoom and
// maZoomDrag; other actions leave the outputs untouched and give false.
bool ScaleZoomPan(int X, int Y, int AnchorX, int AnchorY, int Width, int Height, int MarginLeft,
                  int MarginRight, int MarginTop, int MarginBottom, double AnchorLow,
                  double AnchorHigh, TMouseActMode MouseAction, TScaleType ScaleType,
                  bool Logarithmic, double RangeLow, double RangeHigh, double &NewLow,
                  double &NewHigh);
