// Chart helpers of the signal windows.
#include "dataedit/signalcharts.h"

#include "charts/deridicore.h"
#include "datatable/datatable.h"

#include <algorithm>
#include <cmath>

// Prepares value ranges for charts and draws columns or value series as broken polylines, with
// crosshairs and a background stripe to mark a stretch. Row numbers serve as x, so a rounded
// crosshair position is directly a row. The drawing functions only add to the chart they are given
// and leave its axis ranges alone.
void PadRange(double Min, double Max, double &Lo, double &Hi) {
  if (Min != Max) {
    Lo = Min - 0.05 * (Max - Min);
    Hi = Max + 0.05 * (Max - Lo);
  } else {
    Lo = Min - 1;
    Hi = Max + 1;
  }
}

void PaddedColumnRange(const TDataTable &Data, int Col, double &Lo, double &Hi) {
  double mn = 0, mx = 0;
  // The position is tested first, so the table is searched only with a valid column and at least
  // one row. No numbers leave 0 and 0, which PadRange widens to -1 .. 1.
  if (Col < 1 || Col > Data.NrOfColumns() || Data.NrOfRows() < 1 ||
      Data.MinMaxOfValidCells(Col, 1, Col, Data.NrOfRows(), mn, mx) <= 0)
    mn = mx = 0;
  PadRange(mn, mx, Lo, Hi);
}

int RoundEven(double x) {
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(x));
}

void StretchFromCrossHairs(double x1, double x2, int &First, int &Last) {
  const int a = RoundEven(x1), b = RoundEven(x2);
  First = std::min(a, b);
  Last = std::max(a, b);
}

void DrawColumnSignal(TDEridiCore &Chart, const TDataTable &Data, int Col, int FirstRow,
                      int LastRow, TColor Color) {
  if (Col < 1 || Col > Data.NrOfColumns()) return;
  FirstRow = std::max(FirstRow, 1);
  LastRow = std::min(LastRow, Data.NrOfRows());
  Chart.SetDataColor(Color);
  bool pen = false;
  for (int r = FirstRow; r <= LastRow; ++r) {
    if (!Data.IsNumber(Col, r)) {
      // Lifting the pen makes the next number start with MoveTo, so no line crosses the gap.
      pen = false;
      continue;
    }
    const double y = Data.Elem(Col, r);
    if (pen)
      Chart.DrawTo(double(r), y);
    else
      Chart.MoveTo(double(r), y);
    pen = true;
  }
}

void DrawColumnStretch(TDEridiCore &Chart, const TDataTable &Data, int Col, int First, int Last,
                       TColor Outside, TColor Inside) {
  // Sharing the boundary rows joins the pieces: First 10 and Last 20 draw 1..10, 10..20 and 20..N.
  DrawColumnSignal(Chart, Data, Col, 1, First, Outside);
  DrawColumnSignal(Chart, Data, Col, First, Last, Inside);
  DrawColumnSignal(Chart, Data, Col, Last, Data.NrOfRows(), Outside);
}

void DrawValues(TDEridiCore &Chart, double X0, const TDoubleArray &Values) {
  bool pen = false;
  for (size_t i = 0; i < Values.size(); ++i) {
    // A NaN still uses up its index, so later values keep their x.
    if (std::isnan(Values[i])) {
      pen = false;
      continue;
    }
    if (pen)
      Chart.DrawTo(X0 + double(i), Values[i]);
    else
      Chart.MoveTo(X0 + double(i), Values[i]);
    pen = true;
  }
}

void SetVerticalCrossHair(TDEridiCore &Chart, int n, TColor Color, TPenStyle LineType, double x) {
  Chart.CrossHairSetup(n, Color, chVert, LineType, 1);
  Chart.CrossHair(n).SetLayer(1);
  Chart.SetCrossHairPosX(n, x);
}

void SetBackgroundStripe(TDEridiCore &Chart, int Mode, TColor Color, double Left, double Right) {
  TBakGndImg &bg = Chart.BackGroundImg();
  bg.SetAreaMode(static_cast<TBGAreaMode>(Mode));
  bg.SetAreaColor(Color);
  // The crosshairs may have been dragged past each other, so the edges are put in order here.
  bg.SetAreaLeft(std::min(Left, Right));
  bg.SetAreaRight(std::max(Left, Right));
}

void StripeBetweenCrossHairs(TDEridiCore &Chart) {
  TBakGndImg &bg = Chart.BackGroundImg();
  // Mode and colour are read back and set again unchanged; only the edges move.
  SetBackgroundStripe(Chart, bg.AreaMode(), bg.AreaColor(), Chart.CrossHairPosX(1),
                      Chart.CrossHairPosX(2));
}
