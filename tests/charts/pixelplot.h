// A 400 x 300 chart whose plot area x 50..390, y 16..268 maps one world unit to one pixel,
// x 0..340 to the right and y 0..252 upwards: gestures in pixels give ranges in whole numbers.
#pragma once

#include "charts/deridicore.h"

inline void UsePixelPlot(TDEridiCore &chart) {
  chart.SetMarginLeft(50);
  chart.SetMarginRight(10);
  chart.SetMarginTop(16);
  chart.SetMarginBottom(32);
  chart.SetShadowWidth(0);
  chart.SetBounds(0, 0, 400, 300);
  chart.SetRange(1, 0, 0, 340, 252);
}
