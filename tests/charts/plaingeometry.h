// A chart of 280 x 200 pixels with margins 50, 10, 16, 32 and no shadow: the plot area spans
// control pixels 50..270 and 16..168.
#pragma once

#include "charts/deridicore.h"

inline void SetPlainGeometry(TDEridiCore &chart) {
  chart.SetShadowWidth(0);
  chart.SetMarginLeft(50);
  chart.SetMarginRight(10);
  chart.SetMarginTop(16);
  chart.SetMarginBottom(32);
  chart.SetBounds(0, 0, 280, 200);
}
