// The result charts of the regression windows.
#include "regression/regressioncharts.h"

#include "charts/chartmessage.h"
#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "statistics/continuousdistributions.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Draws the result charts of a regression into a chart core and prepares the point lists they
// need. Each builder starts with a TDrawing, its own or that of the builder it calls, which
// empties the chart and holds painting until drawing ends. Decoration and DataItems set the class,
// pen and width for the items added after them, so the order of calls matters. FitPoints and
// ResidualPoints turn a result into TRowPoint lists, and DrawRowPoint places such a point with its
// row number.
constexpr TColor Black = 0x000000, Maroon = 0x000080, Navy = 0x800000, Red = 0x0000FF,
                 Yellow = 0x00FFFF, Grey = 0x808080, Green = 0x008000, Orange = 0x00A5FF,
                 Silver = 0xC0C0C0, Blue = 0xFF0000, Cream = 0xF0FBFF, White = 0xFFFFFF;
constexpr TColor LightBackground = 0xE9F3F9;  // red 249, green 243, blue 233

// AutoRangeYOnly has to run first, because the y limits passed to SetRange are read back from the
// scale it has just fitted.
void FitYOnly(TDEridiCore &C, double xLo, double xHi) {
  C.AutoRangeYOnly(1, 5);
  C.SetRange(1, xLo, C.ScaleY(1).RangeLow(), xHi, C.ScaleY(1).RangeHigh());
}

void Captions(TDEridiCore &C, const QString &X, const QString &Y, const QString &Caption) {
  C.ScalePropsX(1)->SetCaption(X);
  C.ScalePropsY(1)->SetCaption(Y);
  C.SetCaption(Caption);
}

}  // namespace

TColor CurveColor(int Index) {
  // As 0x00BBGGRR: black, blue, green, red, orange, grey, brown, magenta, navy, lime, turquoise,
  // teal, violet, yellow, purple, pink.
  static constexpr std::array<TColor, 16> colors = {
      0x000000, 0xFF0000, 0x008000, 0x0000FF, 0x0080FF, 0x808080, 0x404080, 0xFF00FF,
      0x800000, 0x00FF00, 0xC5CD18, 0x808000, 0xFF0080, 0x41E1EE, 0x800080, 0x8000FF};
  // Indexes out of range take the nearest end and do not wrap: 0 gives black like 1, and 20 gives
  // the sixteenth colour.
  return colors[size_t(std::clamp(Index, 1, 16) - 1)];
}

// The earlier state is saved before painting is switched off, so a caller that already holds
// painting still holds it afterwards.
TDrawing::TDrawing(TDEridiCore &Chart) : C(Chart), FSaved(Chart.SuppressPaint()) {
  C.SetSuppressPaint(true);
  C.ClearGraf();
  C.ClearAllTextLabels();
  // Otherwise the handler set by DrawCoefficientChart would stay and write coefficient names under
  // the axis of the next chart.
  C.OnScaleTickDrawn = nullptr;
  C.SetChartColor(White);
  C.SetLineWidth(1);
  C.SetPenStyle(psSolid);
  C.SetClassDefault(DataItemClass);
}

// Runs on early returns too, as in DrawResidualHistogram without a normal curve.
TDrawing::~TDrawing() {
  C.ShowGraf();
  C.SetSuppressPaint(FSaved);
}

// The settings stay in force until they are set again. Tag 0 cannot be mistaken for a row, since
// rows count from 1.
void Decoration(TDEridiCore &C, TColor Color, TPenStyle Pen, int Width) {
  C.SetClassDefault(DecorationClass);
  C.SetDataTag(0);
  C.SetDataColor(Color);
  C.SetPenStyle(Pen);
  C.SetLineWidth(uint8_t(Width));
}

// Colour and tag stay as they were, so callers that draw their own lines or marks set both
// afterwards.
void DataItems(TDEridiCore &C) {
  C.SetClassDefault(DataItemClass);
  C.SetPenStyle(psSolid);
  C.SetLineWidth(1);
}

void DrawRowPoint(TDEridiCore &Chart, const TPointLook &Look, const TRowPoint &P) {
  TDataPointStyle style = Look.Style;
  uint8_t marks = 0;
  int cls = 0;
  if (Look.Data) {
    marks = Look.Data->CellState(Look.MarkColumn, P.Row) & 0xC0;
    // The mark bits come from one cell but ShowMarks from the whole row, so a row marked only in
    // another column has ShowMarks set with marks at 0.
    style.ShowMarks = Look.Data->IfRowHasCellState(P.Row, 0xC0);
    cls = Look.Data->RowAttrib(P.Row);
  }
  PlotDataPoint(Chart, style, P.Row, P.X, P.Y, marks, cls);
}

void ShowChartMessage(TDEridiCore &Chart, const QString &Text) {
  TDrawing d(Chart);
  Captions(Chart, {}, {}, {});
  PlaceChartMessage(Chart, Text, {Maroon, std::nullopt, 4, 4});
}

void DrawFitChart(TDEridiCore &Chart, const TPointLook &Look, const std::vector<TRowPoint> &Points,
                  bool Rescale, const QString &XCaption, const QString &YCaption) {
  TDrawing d(Chart);
  Chart.ScalePropsX(1)->SetCaption(XCaption);
  Chart.ScalePropsY(1)->SetCaption(YCaption);
  Chart.ScalePropsX(1)->SetMinTicks(2);
  Chart.ScalePropsY(1)->SetMinTicks(3);
  DataItems(Chart);
  for (const TRowPoint &p : Points) DrawRowPoint(Chart, Look, p);
  // The 1:1 line is added after this, so it takes no part in the fit and its ends follow the
  // limits then in force.
  if (Rescale) Chart.AutoRange(1, 5);
  const double a = std::max(Chart.ScaleX(1).RangeLow(), Chart.ScaleY(1).RangeLow());
  const double b = std::max(Chart.ScaleX(1).RangeHigh(), Chart.ScaleY(1).RangeHigh());
  Decoration(Chart, Black);
  Chart.Line(a, a, b, b);
}

int HistogramBins(int Rows) {
  // 100 rows give 10 bins, 20 rows give round(4.47) = 4 and so the minimum of 7, and 20000 rows
  // give 141 and so the maximum of 100.
  return std::clamp(int(std::lround(std::sqrt(double(std::max(Rows, 0))))), 7, 100);
}

std::vector<int> HistogramCounts(const TDoubleArray &Values, double Min, double Max, int Bins) {
  std::vector<int> counts(size_t(std::max(Bins, 1)), 0);
  const double w = (Max - Min) / Bins;
  for (double v : Values) {
    // The maximum itself lands one past the end and the clamp brings it back: with Min 0, Max 7
    // and 7 bins, w is 1 and the value 7 gives bin 8, then 7.
    int bin = w > 0 ? int((v - Min) / w) + 1 : 1;
    bin = std::clamp(bin, 1, Bins);
    ++counts[size_t(bin - 1)];
  }
  return counts;
}

void DrawResidualHistogram(TDEridiCore &Chart, const TDoubleArray &Residuals,
                           const THistogramSpec &S) {
  TDrawing d(Chart);
  Captions(Chart, S.XCaption, S.YCaption, {});
  const int m = HistogramBins(S.Rows);
  const std::vector<int> counts = HistogramCounts(Residuals, S.MinResid, S.MaxResid, m);
  const double w = (S.MaxResid - S.MinResid) / m;
  // HistogramBins returns at least 7, so counts is not empty and the iterator can be dereferenced.
  const int most = *std::max_element(counts.begin(), counts.end());
  Decoration(Chart, Black);
  Chart.SetFillColor(Yellow);
  for (int b = 0; b < m; ++b)
    Chart.Rectangle(S.MinResid + b * w, 0.0, S.MinResid + (b + 1) * w, double(counts[size_t(b)]));
  const double span = S.MaxResid - S.MinResid;
  const double lo = S.MinResid - 0.05 * span, hi = S.MaxResid + 0.05 * span;
  // With equal limits the span is 0, and widening by 1 on both sides keeps the range from
  // collapsing. The extra 1 on top keeps the highest bar below the edge.
  Chart.SetRange(1, span > 0 ? lo : lo - 1, 0, span > 0 ? hi : hi + 1, most + 1);
  // The negated comparison also skips the curve for a NaN deviation, which a test for <= 0 would
  // let through.
  if (!(S.StdDevDiff > 0)) return;
  Decoration(Chart, Navy, psDot);
  for (int i = 0; i <= 100; ++i) {
    const double x = lo + i * (hi - lo) / 100;
    const double u = (x - S.MeanDiff) / S.StdDevDiff;
    // The curve is scaled to the highest bar, not to the number of values: the normal density
    // peaks at about 0.399, so its top lies near 0.8 times that bar.
    const double y = 2.0 * most * nDistriDensity(u);
    if (i == 0)
      Chart.MoveTo(x, y);
    else
      Chart.DrawTo(x, y);
  }
}

void DrawResidualChart(TDEridiCore &Chart, const TPointLook &Look,
                       const std::vector<TRowPoint> &Points, const TResidualSpec &S, bool Rescale) {
  TDrawing d(Chart);
  Captions(Chart, S.XCaption, {}, S.Caption);
  if (S.ByRowNumber) Chart.SetChartColor(LightBackground);
  Chart.CrossHairSetup(1, Grey, chHoriz, psSolid, 1);
  DataItems(Chart);
  for (const TRowPoint &p : Points) DrawRowPoint(Chart, Look, p);
  if (!Rescale) return;
  // By row number x is fixed, so rows without a point keep their place on the axis.
  if (S.ByRowNumber)
    FitYOnly(Chart, -1, S.Rows + 2);
  else
    Chart.AutoRange(1, 5);
}

void DrawCooksChart(TDEridiCore &Chart, const std::vector<TRowPoint> &Points, int Rows,
                    double Threshold, bool Rescale) {
  TDrawing d(Chart);
  Chart.SetChartColor(LightBackground);
  DataItems(Chart);
  // Has to follow DataItems, which sets the width back to 1.
  Chart.SetLineWidth(3);
  for (const TRowPoint &p : Points) {
    Chart.SetDataTag(p.Row);
    Chart.SetDataColor(p.Y > Threshold ? Red : Black);
    Chart.Line(p.X, 0.0, p.X, p.Y);
  }
  if (Rescale) FitYOnly(Chart, -1, Rows + 2);
}

void DrawCoefficientChart(TDEridiCore &Chart, const TDoubleArray &Coeffs,
                          const std::vector<QString> &Names, const QString &Caption,
                          TColor BarColor) {
  TDrawing d(Chart);
  Captions(Chart, {}, {}, Caption);
  DataItems(Chart);
  Chart.SetLineWidth(3);
  Chart.SetDataColor(BarColor);
  for (size_t i = 0; i < Coeffs.size(); ++i) {
    // The tag is the 1-based position of the coefficient, not a table row.
    Chart.SetDataTag(int(i + 1));
    Chart.Line(double(i + 1), 0.0, double(i + 1), Coeffs[i]);
  }
  Chart.AutoRange(1, 5);
  // x reaches half a unit beyond the outer bars, so 5 coefficients span 0.5 to 5.5.
  Chart.SetRange(1, 0.5, Chart.ScaleY(1).RangeLow(), double(Coeffs.size()) + 0.5,
                 Chart.ScaleY(1).RangeHigh());
  Chart.ScalePropsX(1)->SetLabelType(ftNoFigs);
  // Names is captured by value because ticks can be painted after this function and its arguments
  // are gone.
  Chart.OnScaleTickDrawn = [Names](QObject *, QPainter &Canvas, TScaleType Type, double Pos, int X,
                                   int Y) {
    if (Type != sctXB && Type != sctXT) return;
    const double whole = std::round(Pos);
    // Ticks may fall between bars, for example at 1.5, where no name belongs. The bounds are
    // checked before whole - 1 is used as an index.
    if (std::fabs(Pos - whole) > 0.1 || whole < 1 || whole > double(Names.size())) return;
    QString name = Names[size_t(whole - 1)];
    if (name.size() > 10) name = name.left(10) + QStringLiteral("...");
    const int w = Canvas.fontMetrics().horizontalAdvance(name);
    // drawText takes the baseline, so the ascent is added to bring the top of the text to Y + 7.
    Canvas.drawText(X - w / 2, Y + 7 + Canvas.fontMetrics().ascent(), name);
  };
}

TClassCounts CountClasses(const std::vector<TRowPoint> &Points, double V1, double V2,
                          double Threshold) {
  TClassCounts c;
  const double middle = (V1 + V2) / 2;
  for (const TRowPoint &p : Points) {
    const bool high = p.Y > Threshold;
    // An estimate equal to the threshold counts for the point's own class: at threshold 0.5, an
    // estimate of 0.5 goes to UpperHigh or LowerLow. DrawClassificationChart colours by the same
    // rule, so the two must change together.
    if (p.X > middle)
      ++(p.Y >= Threshold ? c.UpperHigh : c.UpperLow);
    else
      ++(high ? c.LowerHigh : c.LowerLow);
  }
  return c;
}

void DrawClassificationChart(TDEridiCore &Chart, const TPointLook &Look,
                             const std::vector<TRowPoint> &Points, const TClassBandSpec &S) {
  TDrawing d(Chart);
  Captions(Chart, {}, {}, S.Caption);
  // V1 has to be the lower class value. With 0 and 1 the box runs from -0.2 to 1.2 and the label
  // is placed at 1.4.
  const double lo = S.V1 - 0.2, hi = S.V2 + 0.2;
  Decoration(Chart, Grey);
  Chart.SetFillColor(Cream);
  Chart.Rectangle(0.4, lo, 1.6, hi);
  QString name = S.TargetName;
  // Dots become line breaks except for one at the very end, so "a.b." gives the lines "a" and
  // "b.".
  for (qsizetype i = 0; i + 1 < name.size(); ++i)
    if (name[i] == u'.') name[i] = u'\n';
  const int label = Chart.AddTextLabel(1.0, S.V2 + 0.4, Maroon, name, 0);
  if (label > 0) {
    Chart.TextLabel(label).SetMode(tlShadow);
    Chart.TextLabel(label).SetShadowDx(2);
    Chart.TextLabel(label).SetShadowDy(2);
  }
  Decoration(Chart, Grey, psDot);
  Chart.Line(0.4, S.V1, 1.6, S.V1);
  Chart.Line(0.4, S.V2, 1.6, S.V2);
  Chart.Line(1.0, lo, 1.0, hi);
  Decoration(Chart, Red);
  Chart.Line(0.4, S.Threshold, 1.6, S.Threshold);
  Chart.Text(1.6, S.Threshold, 8, QStringLiteral(" ") + QString::number(S.Threshold, 'f', 3));
  DataItems(Chart);
  const double middle = (S.V1 + S.V2) / 2;
  for (const TRowPoint &p : Points) {
    const bool upper = p.X > middle;
    const bool right = upper ? p.Y >= S.Threshold : p.Y <= S.Threshold;
    // The actual value only chooses the side. The counts below stand on the matching sides, upper
    // at 0.4 and lower at 1.6.
    const TRowPoint at{p.Row, upper ? 0.9 : 1.1, p.Y};
    // Works on a copy, so that the colour can show right or wrong without changing the caller's
    // look.
    TPointLook look = Look;
    look.Style.ColorByClass = false;
    look.Style.LabelMode = plSymbol;
    look.Style.Symbol = 26;
    look.Style.Color = right ? (upper ? Green : Grey) : Orange;
    DrawRowPoint(Chart, look, at);
  }
  const TClassCounts n = CountClasses(Points, S.V1, S.V2, S.Threshold);
  Decoration(Chart, Black);
  Chart.Text(0.4, S.V1, 8, QString::number(n.UpperLow), -4, 0, taRightJustify);
  Chart.Text(0.4, S.V2, 8, QString::number(n.UpperHigh), -4, 0, taRightJustify);
  Chart.Text(1.6, S.V1, 8, QString::number(n.LowerLow), 4, 0, taLeftJustify);
  Chart.Text(1.6, S.V2, 8, QString::number(n.LowerHigh), 4, 0, taLeftJustify);
  // The y range takes in the estimates, the band and the label above it.
  Chart.AutoRangeYOnly(1, 5);
  Chart.SetRange(1, -1, std::min(Chart.ScaleY(1).RangeLow(), lo - 0.1), 3,
                 std::max(Chart.ScaleY(1).RangeHigh(), S.V2 + 0.6));
}

void DrawROCChart(TDEridiCore &Chart, const TDouble2DArray &ROC, int BestROC, const QString &Label,
                  const QString &XCaption, const QString &YCaption, TROCCurve Curve) {
  TDrawing d(Chart);
  Captions(Chart, XCaption, YCaption, {});
  Decoration(Chart, Silver);
  Chart.Line(0.0, 0.0, 1.0, 1.0);
  // The shorter row sets the count, and fewer than two rows give 0, so the loops below do not
  // index a missing row.
  const size_t n = ROC.size() >= 2 ? std::min(ROC[0].size(), ROC[1].size()) : 0;
  // The curve is a decoration, so that pointing finds the marks of the points.
  if (Curve != rcMarks) {
    Decoration(Chart, Blue);
    Chart.MoveTo(0.0, 0.0);
    for (size_t i = 0; i < n; ++i) Chart.DrawTo(ROC[0][i], ROC[1][i]);
    if (Curve == rcOriginToCorner) Chart.DrawTo(1.0, 1.0);
  }
  DataItems(Chart);
  Chart.SetDataColor(Blue);
  for (size_t i = 0; i < n; ++i) {
    // The tag is the 0-based index into ROC, not a table row.
    Chart.SetDataTag(int(i));
    Chart.MarkAt(ROC[0][i], ROC[1][i], 7);
  }
  // The best point is drawn again over its blue mark with the same tag. An index outside the
  // points, such as -1, draws no red mark.
  if (BestROC >= 0 && size_t(BestROC) < n) {
    Chart.SetDataColor(Red);
    Chart.SetDataTag(BestROC);
    Chart.MarkAt(ROC[0][size_t(BestROC)], ROC[1][size_t(BestROC)], 9);
  }
  Chart.AutoRange(1, 5);
  Chart.SetTextLabel(1, 0.97, 0.02, Maroon, Label, 0);
  TCustomTextLabel &l = Chart.TextLabel(1);
  l.SetAttachToData(tlamBoth);
  l.SetAlignment(taRightJustify);
  l.SetVerticalAlignment(vaBottom);
  l.SetMode(tlShadow);
  l.SetShadowDx(4);
  l.SetShadowDy(4);
}

std::vector<TRowPoint> FitPoints(const TMLRSetup &S, const TMLRResult &R) {
  std::vector<TRowPoint> points;
  for (size_t i = 0; i < S.UsedRows.size(); ++i) {
    const int r = S.UsedRows[i];
    // Y runs parallel to UsedRows, while EstY is indexed by table row. With UsedRows {2, 5} the
    // second point takes Y[1] and EstY[4].
    points.push_back({r, S.Y[i], R.EstY[size_t(r - 1)]});
  }
  return points;
}

std::vector<TRowPoint> ResidualPoints(const TDataTable &Data, const TMLRSetup &S,
                                      const TMLRResult &R, int Axis) {
  std::vector<TRowPoint> points;
  for (int r : S.UsedRows) {
    const double x = Axis == -1  ? R.EstY[size_t(r - 1)]
                     : Axis == 0 ? double(r)
                                 : Data.Elem(Axis, r);
    points.push_back({r, x, R.Residuals[size_t(r - 1)]});
  }
  return points;
}

void DrawResultResiduals(TDEridiCore &Chart, const TPointLook &Look, const TMLRSetup &S,
                         const TMLRResult &R, int Axis, bool Rescale) {
  const int n = int(S.UsedRows.size()), k = int(S.SelColumns.size());
  // When the used rows equal the selected columns plus R.ofs, for example 5 = 4 + 1, no degrees of
  // freedom are left and StdError is not read.
  const QString s = n == k + R.ofs
                        ? QStringLiteral("s=0")
                        : QStringLiteral("s=") + ShownNumber(R.StdError);
  TResidualSpec spec;
  spec.ByRowNumber = Axis == 0;
  spec.Rows = S.Rows;
  spec.XCaption = Axis >= 1 && Look.Data ? Look.Data->ColName(Axis) : QString();
  spec.Caption = Axis >= 1 ? QString() : s;
  DrawResidualChart(Chart, Look, ResidualPoints(*Look.Data, S, R, Axis), spec, Rescale);
}

void DrawResultHistogram(TDEridiCore &Chart, const TMLRSetup &S, const TMLRResult &R,
                         const QString &XCaption, const QString &YCaption) {
  THistogramSpec h;
  h.Rows = S.Rows;
  h.MinResid = R.MinResid;
  h.MaxResid = R.MaxResid;
  h.MeanDiff = R.MeanDiff;
  h.StdDevDiff = R.StdDevDiff;
  h.XCaption = XCaption;
  h.YCaption = YCaption;
  TDoubleArray residuals;
  // Residuals is indexed by table row, so the unused rows are left out here, before the bins are
  // counted.
  for (int r : S.UsedRows) residuals.push_back(R.Residuals[size_t(r - 1)]);
  DrawResidualHistogram(Chart, residuals, h);
}
