// The ridge window's trace and cross-validation charts.
#include "learning/ridgecharts.h"

#include "charts/deridicore.h"
#include "foundation/colors.h"
#include "regression/regressioncharts.h"

#include <QPainter>

#include <algorithm>

namespace {

// Plots ridge regression results over lambda: one curve per descriptor in a coefficient chart and
// a p-value chart, and the mean error markers of the cross validation. DrawRidgeTrace sends both
// trace charts through DrawCurve and InstallLegend, which ask RidgeTraceColor with the same index
// k + 1, so a curve and its legend entry match in colour. The legend hangs on the chart's
// OnScalesRendered callback instead of being drawn with the curves.
constexpr TColor Maroon = 0x000080, Grey = 0x808080;
constexpr uint8_t TraceMarker = 7;

// The legend right of the plot area: a line in the descriptor's colour and its name.
void InstallLegend(TDEridiCore &Chart, const std::vector<QString> &Names, const QString &Legend) {
  Chart.SetMarginRight(std::max(Chart.MarginRight(), 130));
  // The callback outlives this call, so it copies Names and Legend and keeps a plain pointer to
  // the chart that holds it. Width and margins are read when it runs, not now.
  TDEridiCore *c = &Chart;
  Chart.OnScalesRendered = [c, Names, Legend](QObject *, QPainter &Canvas, int, int) {
    const int x = c->Width() - c->MarginRight() + 8, top = c->MarginTop();
    const int ascent = Canvas.fontMetrics().ascent();
    Canvas.save();
    Canvas.setPen(Qt::black);
    Canvas.drawText(x, top + 20 + ascent, Legend);
    for (size_t k = 0; k < Names.size(); ++k) {
      // Entries are 20 pixels apart: for k = 2 the line lies at top + 98 and the text starts at
      // top + 90. drawText expects a baseline, hence the added ascent.
      const int dy = 20 * int(k);
      Canvas.setPen(QPen(TColorToQColor(RidgeTraceColor(int(k + 1))), 2));
      Canvas.drawLine(x, top + 58 + dy, x + 12, top + 58 + dy);
      Canvas.setPen(Qt::black);
      Canvas.drawText(x + 16, top + 50 + dy + ascent, Names[k]);
    }
    Canvas.restore();
  };
}

// One descriptor's line through the fitted lambdas; a failed lambda leaves a gap in the markers.
void DrawCurve(TDEridiCore &Chart, const std::vector<TRidgeTracePoint> &Trace, size_t k,
               bool PValues) {
  Chart.SetDataColor(RidgeTraceColor(int(k + 1)));
  Chart.SetDataTag(int(k + 1));
  bool first = true;
  double lastX = 0, lastY = 0;
  for (const TRidgeTracePoint &t : Trace) {
    // Skipping leaves lastX and lastY at the last good point, so the next line bridges the failed
    // lambda.
    if (!t.Ok) continue;
    const double y = PValues ? t.PValues[k] : t.Coeffs[k];
    if (!first) Chart.Line(lastX, lastY, t.Lambda, y);
    Chart.MarkAt(t.Lambda, y, TraceMarker);
    first = false;
    lastX = t.Lambda;
    lastY = y;
  }
}

}  // namespace

void SetLambdaCrossHair(TDEridiCore &Chart, double X) {
  Chart.CrossHairSetup(1, Maroon, chVert, psSolid, 1);
  Chart.CrossHairSetPos(1, X, 0);
}

void DrawRidgeTrace(TDEridiCore &Coeffs, TDEridiCore &Significance,
                    const std::vector<TRidgeTracePoint> &Trace, const std::vector<QString> &Names,
                    const QString &Legend) {
  double smallest = 1;
  {
    TDrawing d(Coeffs);
    for (size_t k = 0; k < Names.size(); ++k) DrawCurve(Coeffs, Trace, k, false);
    Coeffs.AutoRange(1, 2);
  }
  {
    TDrawing d(Significance);
    // Room for the decimals of the smallest p values.
    Significance.SetMarginLeft(std::max(Significance.MarginLeft(), 130));
    Significance.ScalePropsY(1)->SetLogarithmic(false);
    for (size_t k = 0; k < Names.size(); ++k) DrawCurve(Significance, Trace, k, true);
    for (const TRidgeTracePoint &t : Trace)
      for (double p : t.PValues) smallest = std::min(smallest, p);
    Significance.SetClassDefault(DecorationClass);
    // Descriptor tags start at 1, so tag 0 keeps the 5 % line apart from the curves.
    Significance.SetDataTag(0);
    Significance.SetDataColor(Grey);
    Significance.SetPenStyle(psDot);
    Significance.Line(0.0, 0.05, 1.0, 0.05);
    Significance.SetPenStyle(psSolid);
    ShowSignificanceRange(Significance);
    // A smallest p of 1e-9 lowers the axis to 1e-9, while 2e-6 keeps the standard 5e-7. The floor
    // of 1e-15 keeps the limit positive when a p value is 0, which a logarithmic axis needs.
    if (smallest < 1e-6) Significance.SetRange(1, 0, std::max(smallest, 1e-15), 1, 1.5);
  }
  InstallLegend(Coeffs, Names, Legend);
  InstallLegend(Significance, Names, Legend);
}

void ShowSignificanceRange(TDEridiCore &Significance) {
  // The positive range comes before the switch to logarithmic, as 0 has no logarithm.
  Significance.SetRange(1, 0, 5e-7, 1, 1.5);
  Significance.ScalePropsY(1)->SetLogarithmic(true);
}

void DrawRidgeCVChart(TDEridiCore &Chart, const std::vector<TRidgeCVPoint> &Points,
                      const QString &XCaption, const QString &YCaption) {
  TDrawing d(Chart);
  Chart.SetMarginLeft(std::max(Chart.MarginLeft(), 70));
  Chart.ScalePropsX(1)->SetCaption(XCaption);
  Chart.ScalePropsY(1)->SetCaption(YCaption);
  Chart.SetDataColor(0);
  for (const TRidgeCVPoint &p : Points) Chart.MarkAt(p.Lambda, p.Mean, TraceMarker);
  // Without points there is nothing to fit; the captions are already set.
  if (Points.empty()) return;
  Chart.AutoRangeYOnly(1, 2);
  // Sets x to 0..1 and hands back the y limits just fitted, so it must follow AutoRangeYOnly.
  Chart.SetRange(1, 0, Chart.ScaleY(1).RangeLow(), 1, Chart.ScaleY(1).RangeHigh());
}
