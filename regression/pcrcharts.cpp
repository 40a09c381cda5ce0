// The eigenvalue chart's choice of components.
#include "regression/pcrcharts.h"

#include "charts/bakgndimg.h"
#include "charts/deridicore.h"
#include "regression/regressioncharts.h"

#include <algorithm>
#include <cmath>

namespace {

// Marks the border of the chosen components at k + 0.5, halfway between two whole component
// numbers, and turns a clicked x back into such a number.
constexpr TColor LightYellow = 12648447;
constexpr TColor Red = 0x0000FF;

}  // namespace

void MarkSelectedPCs(TDEridiCore &Chart, int k) {
  TBakGndImg &bg = Chart.BackGroundImg();
  if (k <= 0) {
    bg.SetAreaMode(bamNone);
    Chart.ShowGraf();
    return;
  }
  bg.SetAreaMode(bamLeft);
  bg.SetAreaColor(LightYellow);
  bg.SetAreaLeft(k + 0.5);
  bg.SetAreaRight(k + 0.5);
  // A line at the end of the item list is taken for the border of an earlier call, so nothing may
  // be drawn after it if the chart is to keep a single border.
  if (Chart.TypeOfLastItem() == tkLine) Chart.RemoveLastItem();
  Decoration(Chart, Red, psSolid, 3);
  Chart.Line(k + 0.5, -10.0, k + 0.5, 10.0);
  Chart.SetLineWidth(1);
  Chart.SetDataColor(0);
  DataItems(Chart);
  Chart.ShowGraf();
}

int ComponentsAtX(double X, int Dim) {
  // With Dim = 5, an x of 3.7 gives 3, 0.2 gives 1 and 9.1 gives 5; a Dim below 1 counts as 1,
  // which keeps the bounds of clamp in order.
  const double whole = std::floor(X);
  return int(std::clamp(whole, 1.0, double(std::max(Dim, 1))));
}
