// The charts of the univariate regression.
#include "exploration/univregcharts.h"

#include "charts/chartmessage.h"
#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "statistics/continuousdistributions.h"

#include <algorithm>

namespace {

// Draws the data points, fitted curve, residuals and residual histogram of a univariate
// regression. Each of these drawing functions holds painting off through a TQuietChart until it
// returns. Points belong to item class 0 and the curve to UnivRegCurveClass, so a new fit can
// replace the curve without redrawing the points. DrawPoint and Polyline are shared by the data
// and residual charts.
constexpr TColor Black = 0x000000, Red = 0x0000FF, Navy = 0x800000, Yellow = 0x00FFFF;
constexpr TColor Cream = 0xF0FBFF;  // red 255, green 251, blue 240

// Painting held off while it lives.
class TQuietChart {
 public:
  // The earlier state is remembered, so that a caller who already holds painting off finds it
  // still off afterwards.
  explicit TQuietChart(TDEridiCore &Chart) : C(Chart), FSaved(Chart.SuppressPaint()) {
    C.SetSuppressPaint(true);
  }
  // Runs on every way out of a drawing function, early returns included.
  ~TQuietChart() {
    C.ShowGraf();
    C.SetSuppressPaint(FSaved);
  }
  TQuietChart(const TQuietChart &) = delete;
  TQuietChart &operator=(const TQuietChart &) = delete;

 private:
  TDEridiCore &C;
  bool FSaved;
};

void DrawPoint(TDEridiCore &Chart, const TUnivRegLook &Look, int Row, double x, double y) {
  // Works on a copy, so that the marks setting of one row does not carry over to the next point.
  TDataPointStyle style = Look.Style;
  uint8_t marks = 0;
  int cls = 0;
  if (Look.Data) {
    // Keeps only the top two bits of the cell state: 0x85 becomes 0x80. Without a data table the
    // point has no marks and class 0.
    marks = Look.Data->CellState(Look.YCol, Row) & 0xC0;
    style.ShowMarks = Look.Data->IfRowHasCellState(Row, 0xC0);
    cls = Look.Data->RowAttrib(Row);
  }
  PlotDataPoint(Chart, style, Row, x, y, marks, cls);
}

template <class P, class X, class Y>
void Polyline(TDEridiCore &Chart, const std::vector<P> &Points, X xOf, Y yOf) {
  Chart.SetDataColor(Black);
  bool first = true;
  for (const P &p : Points) {
    // Each segment carries the row of the point it leads to.
    Chart.SetDataTag(p.Row);
    // The first point only moves the pen, as drawing would add a line from wherever it stood
    // before.
    if (first)
      Chart.MoveTo(xOf(p), yOf(p));
    else
      Chart.DrawTo(xOf(p), yOf(p));
    first = false;
  }
}

// Adds 5 % of the span on both sides: 0 to 10 becomes -0.5 to 10.5. A constant value gets 1 on
// each side, 4 becoming 3 to 5, so the range is never empty. The limits are taken by value, which
// lets a caller pass the same variables as input and output.
void WidenedRange(double lo, double hi, double &outLo, double &outHi) {
  const double span = hi - lo;
  outLo = span > 0 ? lo - 0.05 * span : lo - 1;
  outHi = span > 0 ? hi + 0.05 * span : hi + 1;
}

}  // namespace

void DrawRegressionPoints(TDEridiCore &Chart, const TUnivRegLook &Look,
                          const std::vector<TRegPair> &Pairs) {
  TQuietChart quiet(Chart);
  Chart.ClearGraf();
  Chart.ClearAllTextLabels();
  Chart.SetClassDefault(0);
  Chart.SetDataColor(Black);
  // The connecting line goes first so that the points lie on top of it. It follows the order of
  // Pairs, which is not sorted here.
  if (Look.Connect)
    Polyline(
        Chart, Pairs, [](const TRegPair &p) { return p.X; }, [](const TRegPair &p) { return p.Y; });
  for (const TRegPair &p : Pairs) DrawPoint(Chart, Look, p.Row, p.X, p.Y);
}

void SetRegressionDataRange(TDEridiCore &Chart, const std::vector<TRegPair> &Pairs) {
  // Without pairs the chart keeps its range; the starting extremes of 1e100 would otherwise end up
  // as the range.
  if (Pairs.empty()) return;
  double xLo = 1e100, xHi = -1e100, yLo = 1e100, yHi = -1e100;
  for (const TRegPair &p : Pairs) {
    xLo = std::min(xLo, p.X);
    xHi = std::max(xHi, p.X);
    yLo = std::min(yLo, p.Y);
    yHi = std::max(yHi, p.Y);
  }
  WidenedRange(xLo, xHi, xLo, xHi);
  WidenedRange(yLo, yHi, yLo, yHi);
  Chart.SetRange(1, xLo, yLo, xHi, yHi);
}

void DrawFittedCurve(TDEridiCore &Chart, const std::vector<TCurvePoint> &Curve) {
  TQuietChart quiet(Chart);
  // Takes away only the previous curve. This relies on the class default set below, which gives
  // the new curve's items the same class.
  Chart.RemoveItemsByClass(UnivRegCurveClass);
  Chart.ClearAllTextLabels();
  Chart.SetClassDefault(UnivRegCurveClass);
  // Resets the tag, since drawing the points may have left a row number that would then stick to
  // the curve.
  Chart.SetDataTag(0);
  Chart.SetDataColor(Red);
  for (const TCurvePoint &p : Curve) {
    // A point with Move set starts a new branch, so the curve can have gaps.
    if (p.Move)
      Chart.MoveTo(p.X, p.Y);
    else
      Chart.DrawTo(p.X, p.Y);
  }
  // Back to class 0, or items drawn later would vanish with the next curve.
  Chart.SetClassDefault(0);
}

void SetRegressionCaptions(TDEridiCore &Chart, const QString &XName, const QString &YName) {
  Chart.ScalePropsX(1)->SetCaption(XName);
  Chart.ScalePropsY(1)->SetCaption(YName);
}

void DrawUnivRegResiduals(TDEridiCore &Chart, const TUnivRegLook &Look,
                          const std::vector<TResidual> &Residuals, const TResidualChartSpec &Spec) {
  TQuietChart quiet(Chart);
  Chart.ClearGraf();
  Chart.ClearAllTextLabels();
  Chart.CrossHairSetup(1, Black, chHoriz, psSolid, 1);
  Chart.SetClassDefault(0);
  Chart.SetDataColor(Black);
  // Used for both the line and the points, so the two always agree on whether x is the row number
  // or the estimate.
  const auto xOf = [&Spec](const TResidual &r) {
    return Spec.ByObjNo ? double(r.Row) : r.Estimate;
  };
  if (Look.Connect) Polyline(Chart, Residuals, xOf, [](const TResidual &r) { return r.E; });
  for (const TResidual &r : Residuals) DrawPoint(Chart, Look, r.Row, xOf(r), r.E);
  Chart.ScalePropsX(1)->SetCaption(Spec.XCaption);
  Chart.ScalePropsY(1)->SetCaption(Spec.YCaption);
  Chart.AutoRange(1, 2);
}

void DrawUnivRegHistogram(TDEridiCore &Chart, const TResidHistogram &H, const QString &XCaption,
                          const QString &YCaption) {
  TQuietChart quiet(Chart);
  Chart.ClearGraf();
  Chart.ClearAllTextLabels();
  Chart.SetClassDefault(0);
  Chart.SetDataColor(Black);
  Chart.SetFillColor(Yellow);
  // Bar i reaches from Min + i * Width to the start of the next: with Min -2 and Width 0.5, bar 3
  // covers -0.5 to 0.
  for (size_t i = 0; i < H.Counts.size(); ++i)
    Chart.Rectangle(H.Min + double(i) * H.Width, 0.0, H.Min + double(i + 1) * H.Width,
                    double(H.Counts[i]));
  const double span = H.Max - H.Min;
  const double lo = H.Min - 0.05 * span;
  Chart.SetRange(1, lo, 0, H.Max + 0.05 * span, H.MaxCount + 1);
  Chart.ScalePropsX(1)->SetCaption(XCaption);
  Chart.ScalePropsY(1)->SetCaption(YCaption);
  // Written as a negation so that a NaN deviation also ends here. The bars stay, without a normal
  // curve.
  if (!(H.StdDev > 0)) return;
  Chart.SetDataColor(Navy);
  Chart.SetPenStyle(psDot);
  for (int i = 0; i <= 100; ++i) {
    // The 101 points cover the widened x range exactly: for residuals from 0 to 10 they run from
    // -0.5 to 10.5 in steps of 0.11.
    const double x = lo + i * 1.1 * span / 100;
    // The height follows the tallest bar and not the area of the bars. The density peaks near 0.4,
    // so a MaxCount of 20 puts the top of the curve at about 16.
    const double y = nDistriDensity((x - H.Mean) / H.StdDev) * 2 * H.MaxCount;
    if (i == 0)
      Chart.MoveTo(x, y);
    else
      Chart.DrawTo(x, y);
  }
  // Restores the solid pen, so that later drawing is not dotted.
  Chart.SetPenStyle(psSolid);
}

void ShowCentredMessage(TDEridiCore &Chart, const QString &Text) {
  PlaceChartMessage(Chart, Text, {Black, Cream, 5, 3});
}
