// The scan charts of the random forest window.
#include "learning/rfscancharts.h"

#include "charts/deridicore.h"
#include "charts/scale.h"
#include "regression/regressioncharts.h"

namespace {
constexpr uint8_t ScanMarker = 26;
}

void DrawScanChart(TDEridiCore &Chart, const TRFScan &Scan, int Measure, TColor Color,
                   const QString &Caption, const QString &YCaption, double XHigh) {
  TDrawing d(Chart);
  Chart.SetCaption(Caption);
  Chart.ScaleY(1).SetCaption(YCaption);
  Decoration(Chart, Color);
  // Steps count from 1, as Mean and Value expect, while X and Reports are indexed from 0.
  for (int s = 1; s <= Scan.Steps(); ++s) {
    const double x = Scan.X[size_t(s - 1)], y = Scan.Mean(s, Measure);
    if (s == 1)
      Chart.MoveTo(x, y);
    else
      Chart.DrawTo(x, y);
  }
  // The number of repetitions is taken from each step's own reports, so steps may differ in it.
  for (int s = 1; s <= Scan.Steps(); ++s)
    for (int k = 1; k <= int(Scan.Reports[size_t(s - 1)].size()); ++k)
      Chart.MarkAt(Scan.X[size_t(s - 1)], Scan.Value(s, k, Measure), ScanMarker);
  // Must come before the automatic range: it fixes x, and its y range of 0 to 1 then gives way to
  // the fitted one.
  Chart.SetRange(1, 0, 0, XHigh, 1);
  Chart.AutoRangeYOnly(1, 2);
}
