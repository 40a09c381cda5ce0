// The PLS window's own charts.
#include "regression/plscharts.h"

#include "charts/deridicore.h"
#include "foundation/colors.h"
#include "regression/plsclassif.h"

#include <QPainter>

#include <cmath>

namespace {

// Draws the explained-variance, band and cross-validation charts into a chart core. Complete
// redraws run between Begin, which suppresses painting and empties the chart, and End, which shows
// the result and permits painting again. In between, Pen sets the look that the following items
// take over, so the order of calls decides both colour and stacking. The functions that add a
// cross-validation mark or mean line work on the existing chart and leave showing it to the
// caller. Colours hold blue in the high byte and red in the low one.
constexpr TColor Black = 0x000000, Red = 0x0000FF, Blue = 0xFF0000, Grey = 0x808080,
                 Green = 0x008000, Orange = 0x00A5FF, Cream = 0xF0FBFF, White = 0xFFFFFF,
                 Shade = 0xF0E8E0;

// Needs a matching End on the way out, or painting stays suppressed.
void Begin(TDEridiCore &C, TColor Background) {
  C.SetSuppressPaint(true);
  C.ClearGraf();
  C.ClearAllTextLabels();
  C.SetChartColor(Background);
  C.SetPenStyle(psSolid);
  C.SetLineWidth(1);
}

void End(TDEridiCore &C) {
  C.ShowGraf();
  C.SetSuppressPaint(false);
}

// Also resets the item class to decoration and the tag to 0, so code that draws data items has to
// set these after calling Pen.
void Pen(TDEridiCore &C, TColor Color, TPenStyle Style = psSolid, int Width = 1) {
  C.SetClassDefault(DecorationClass);
  C.SetDataTag(0);
  C.SetDataColor(Color);
  C.SetPenStyle(Style);
  C.SetLineWidth(uint8_t(Width));
}

void Polyline(TDEridiCore &C, const std::vector<TFactorSummaryRow> &Rows, bool X, TColor Color) {
  Pen(C, Color);
  // The first shown factor starts the line wherever it stands; hidden factors are passed over
  // without a stroke.
  bool first = true;
  for (size_t f = 0; f < Rows.size(); ++f) {
    if (!(X ? Rows[f].ShowX : Rows[f].ShowY)) continue;
    const double y = X ? Rows[f].ValueX : Rows[f].ValueY;
    if (first)
      C.MoveTo(double(f + 1), y);
    else
      C.DrawTo(double(f + 1), y);
    first = false;
  }
  // The marks get a pass of their own, so none comes between MoveTo and the strokes that continue
  // from it.
  for (size_t f = 0; f < Rows.size(); ++f)
    if (X ? Rows[f].ShowX : Rows[f].ShowY)
      C.MarkAt(double(f + 1), X ? Rows[f].ValueX : Rows[f].ValueY, 26);
}

void Count(TDEridiCore &C, double x, double y, int n, int dx, int dy, TAlignment a) {
  C.Text(x, y, 8, QString::number(n), dx, dy, a);
}

}  // namespace

void DrawExplainedVariance(TDEridiCore &C, const std::vector<TFactorSummaryRow> &Rows, int Picked,
                           const QString &XCaption, const QString &YCaption) {
  Begin(C, White);
  C.ScalePropsX(1)->SetCaption(XCaption);
  C.ScalePropsY(1)->SetCaption(YCaption);
  C.SetCaption({});
  const double xHigh = double(Rows.size()) + 0.5;
  // The shading goes in before the curves, which would otherwise lie beneath it; the border line
  // follows after them.
  if (Picked > 0) {
    Pen(C, Shade);
    C.SetFillColor(Shade);
    C.Rectangle(0.0, 0.0, Picked + 0.5, 100.0);
  }
  Polyline(C, Rows, true, Blue);
  Polyline(C, Rows, false, Red);
  if (Picked > 0) {
    Pen(C, Red, psSolid, 3);
    C.Line(Picked + 0.5, 0.0, Picked + 0.5, 100.0);
  }
  // Without rows xHigh is only 0.5; the lower bound of 1.5 still leaves room for one factor.
  C.SetRange(1, 0, 0, std::max(xHigh, 1.5), 100);
  End(C);
}

void AddBandLabel(TDEridiCore &C, double X, double Y, const QString &Name) {
  const int label = C.AddTextLabel(X, Y, Black, BandLabel(Name), 0);
  // A number below 1 stands for no label, so there is nothing to style.
  if (label < 1) return;
  TCustomTextLabel &l = C.TextLabel(label);
  l.SetMode(tlShadow);
  l.SetVerticalAlignment(vaCenter);
  l.SetShadowDx(3);
  l.SetShadowDy(2);
}

int BandChartXHigh(const TDEridiCore &C) {
  // A plot area 420 pixels wide gives 5.25 and so 5 bands; a very narrow one still gives 1, which
  // keeps the x range from collapsing.
  return std::max(1, int(std::lround((C.Width() - C.MarginLeft() - C.MarginRight()) / 80.0)));
}

void ZoomBandChart(TDEridiCore &C) {
  C.SetRange(1, 0, -0.35, BandChartXHigh(C), 1.65);
}

void DrawPLSBands(TDEridiCore &C, const TPointLook &Look, const std::vector<TPLSBand> &Bands,
                  const QString &Caption) {
  Begin(C, Cream);
  C.ScalePropsX(1)->SetCaption({});
  C.ScalePropsY(1)->SetCaption({});
  C.SetCaption({});
  for (size_t b = 0; b < Bands.size(); ++b) {
    const TPLSBand &band = Bands[b];
    // Band b is centred on x = b + 1 and reaches 0.4 to either side, which leaves a gap of 0.2 to
    // its neighbour.
    const double q = double(b + 1), t = band.Threshold;
    Pen(C, Grey);
    C.SetFillColor(White);
    C.Rectangle(q - 0.4, -0.2, q + 0.4, 1.2);
    AddBandLabel(C, q, 1.4, band.Name);
    Pen(C, Grey, psDot);
    C.Line(q - 0.4, 0.0, q + 0.4, 0.0);
    C.Line(q - 0.4, 1.0, q + 0.4, 1.0);
    C.Line(q, -0.2, q, 1.2);
    Pen(C, Red, psDot);
    C.Line(q - 0.4, t, q + 0.4, t);
    // Pen left the decoration class and a dotted style behind; the points need the data item class
    // and a solid outline.
    C.SetClassDefault(DataItemClass);
    C.SetPenStyle(psSolid);
    // Works on a copy, so the caller's look stays as it is and each band gets its own mark column.
    TPointLook look = Look;
    look.MarkColumn = band.Column;
    look.Style.ColorByClass = false;
    look.Style.LabelMode = plSymbol;
    look.Style.Symbol = 26;
    for (size_t i = 0; i < band.Actual.size() && i < band.Estimate.size(); ++i) {
      const bool pos = ActualPositive(band.Actual[i]);
      const bool right = BandCorrect(band.Actual[i], band.Estimate[i], t);
      // An actual 1 estimated at 0.4 with a threshold of 0.5 is wrong: it turns orange and stands
      // at q - 0.1, on the side of the positives.
      look.Style.Color = right ? (pos ? Green : Grey) : Orange;
      DrawRowPoint(C, look, {int(i + 1), pos ? q - 0.1 : q + 0.1, band.Estimate[i]});
    }
    const TBandCounts n = CountBand(band.Actual, band.Estimate, t);
    Pen(C, Black);
    // Each count stands near its points: missed positives have low estimates on the left, false
    // positives high ones on the right.
    Count(C, q - 0.4, 0.0, n.FalseNeg, 4, -8, taLeftJustify);
    Count(C, q - 0.4, 1.0, n.TruePos, 4, 8, taLeftJustify);
    Count(C, q + 0.4, 1.0, n.FalsePos, -4, 8, taRightJustify);
    Count(C, q + 0.4, 0.0, n.TrueNeg, -4, -8, taRightJustify);
  }
  C.SetCaption(Caption);
  ZoomBandChart(C);
  End(C);
}

TColor CvdCurveColor(int Response) {
  // Response 17 starts again with the colour of response 1, and numbers below 1 are treated as 1.
  return CurveColor((std::max(Response, 1) - 1) % 16 + 1);
}

void ClearCvdChart(TDEridiCore &C, int XHigh, const QString &Caption) {
  Begin(C, White);
  C.SetCaption(Caption);
  C.SetRange(1, 0, 0, XHigh, 1);
  End(C);
}

void AddCvdMark(TDEridiCore &C, int Response, int Factor, double Value) {
  Pen(C, CvdCurveColor(Response));
  // Has to follow Pen, which sets the decoration class and tag 0. The tag carries the factor of
  // the mark.
  C.SetClassDefault(DataItemClass);
  C.SetDataTag(Factor);
  C.MarkAt(double(Factor), Value, 26);
}

void AddCvdMeanLine(TDEridiCore &C, int Response, int Factor, double Previous, double Mean) {
  Pen(C, CvdCurveColor(Response));
  C.Line(double(Factor - 1), Previous, double(Factor), Mean);
}

void InstallCvdLegend(TDEridiCore &C, const QString &Title, const QStringList &Names) {
  // The handler runs after this function has returned, so it holds its own copies of Title and
  // Names. The chart is held by reference, which works because the handler is stored in that same
  // chart.
  C.OnScalesRendered = [&C, Title, Names](QObject *, QPainter &Canvas, int, int) {
    const int x = C.Width() - C.MarginRight() + 8, top = C.MarginTop();
    Canvas.drawText(x, top + 20, Title);
    for (int j = 0; j < Names.size(); ++j) {
      // Entries are 20 pixels apart, and the 7 by 7 square is centred on x and top + 58 + 20 * j.
      // The colour index j + 1 ties the entry to the marks of that response.
      Canvas.fillRect(x - 3, top + 58 + 20 * j - 3, 7, 7, TColorToQColor(CvdCurveColor(j + 1)));
      Canvas.drawText(x + 8, top + 50 + 20 * j + Canvas.fontMetrics().ascent() / 2, Names[j]);
    }
  };
}
