// The four distribution displays: histogram, Pareto chart, cumulative frequency and normal
// probability plot, drawn from the counts of the last computation.
#include "charts/deridicore.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/plotdisplays.h"
#include "foundation/formatting.h"
#include "shell/charthelpers.h"
#include "statistics/continuousdistributions.h"

#include <cmath>

namespace {

// Draws the histogram, Pareto chart, cumulative frequency and normal probability plot into layer 1
// of the chart, the Pareto chart adding a percentage curve on layer 2. Each display first sets
// title, captions and buttons through one common step, then shows a message or draws its items.
// Three of them read counts that must already stand in the context's histogram data, while the
// probability plot calculates its points while drawing. They rely on the redraw frame having
// cleared items, labels and the settings an earlier display changed.
constexpr uint8_t HistoItemClass = 99;
constexpr TColor Grey = 0x808080;
constexpr TColor Red = 0x0000FF;
constexpr TColor LabelBackground = 0xF0FBFF;  // 255, 251, 240
constexpr uint8_t NProbSymbol = 7;
constexpr uint8_t ParetoSymbol = 26;
constexpr double InvSqrt2Pi = 0.3989422804014327;

// DispIx holds first column, first row, last column and last row at 1 to 4, the order in which
// StoreBlock writes them.
TPlotBlock StoredBlock(const TPlotParams &p) {
  return {p.DispIx[1], p.DispIx[2], p.DispIx[3], p.DispIx[4]};
}

// The abscissa text of the four displays; EntireMatrix for the cumulative frequency and the
// normal probability plot.
QString BlockText(const TPlotContext &Ctx, bool EntireMatrix) {
  const TPlotParams &p = Ctx.Params;
  const TDataTable &t = Ctx.Table;
  const TPlotBlock b = StoredBlock(p);
  const int C = t.NrOfColumns(), R = t.NrOfRows();
  if (p.DataRange == hrMarkedData) return Tr("Marked Data");
  // The order of the tests decides the text. With 5 columns and 20 rows, columns 2..2 and rows
  // 1..20 give the name of column 2, while columns 2..3 give "C=2..3, R=1..20". In a table of one
  // column the full block takes the column's name and never reaches the entire matrix test.
  if (b.LowX == b.HighX && b.LowY == 1 && b.HighY == R) return t.ColName(b.LowX).trimmed();
  if (b.LowY == b.HighY && b.LowX == 1 && b.HighX == C) return t.RowName(b.LowY).trimmed();
  if (EntireMatrix && b.LowX == 1 && b.LowY == 1 && b.HighX == C && b.HighY == R)
    return Tr("Entire Matrix");
  return QStringLiteral("C=%1..%2, R=%3..%4").arg(b.LowX).arg(b.HighX).arg(b.LowY).arg(b.HighY);
}

// The axis captions, unless LabelMode keeps the user's (1).
void SetDistributionCaptions(TPlotContext &Ctx, bool EntireMatrix, const QString &YPrefix) {
  if (Ctx.Params.LabelMode == 1) return;
  const QString T = BlockText(Ctx, EntireMatrix);
  Ctx.Chart.ScalePropsX(1)->SetCaption(T);
  // An empty prefix selects the z-score caption; otherwise the block text follows in brackets, as
  // in "cnt [C=2..3, R=1..20]".
  Ctx.Chart.ScalePropsY(1)->SetCaption(YPrefix.isEmpty() ? Tr("z-score")
                                                         : YPrefix + " [" + T + "]");
}

// Titles, captions and buttons common to the four displays.
void BeginDistribution(TPlotContext &Ctx, bool EntireMatrix, const QString &YPrefix) {
  const TPlotParams &p = Ctx.Params;
  Ctx.Title = Translator->Translate(PlotTitleKey(p.KindOfDisp));
  Ctx.Chart.SetCaption(p.Caption);
  SetDistributionCaptions(Ctx, EntireMatrix, YPrefix);
  Ctx.Buttons = {};
  // The shown column is in DispIx[1], but the shown row is in DispIx[2], since a row's block
  // starts at column 1.
  if (p.DataRange == hrColumn)
    Ctx.Buttons.Abs = FollowIndex(p.DispIx[1], Ctx.Table.NrOfColumns());
  else if (p.DataRange == hrRow && p.KindOfDisp != kdPareto)
    Ctx.Buttons.Abs = FollowIndex(p.DispIx[2], Ctx.Table.NrOfRows());
  Ctx.Buttons.EyeDropX = p.DataRange == hrColumn || p.DataRange == hrRow;
}

// The abscissa's label type: no figures for a nominal or ordinal column shown alone.
TFigType DistributionXType(const TPlotContext &Ctx) {
  const TPlotParams &p = Ctx.Params;
  // Column 0 skips the categorial test, so blocks, rows and marked data get figures or date/time
  // labels.
  return AxisLabelType(Ctx.Table, p.DataRange == hrColumn ? p.DispIx[1] : 0, p.DTimeX);
}

QString NoDataKey(const TPlotParams &p) {
  return p.DataRange == hrMarkedData ? QStringLiteral("MSG_PLOT_NOMARKEDDATA")
                                     : QStringLiteral("MSG_PLOT_NODATA");
}

void FlowLabel(TDEridiCore &c, int Ix, double x, double y, const QString &Text, TColor Color) {
  // The fixed index must differ between labels shown together; the histogram uses 1 and 2. Labels
  // of an earlier redraw are gone, as DrawPlot clears them all.
  c.SetTextLabel(Ix, x, y, Color, Text, 0);
  TCustomTextLabel &l = c.TextLabel(Ix);
  l.SetAttachToData(tlamBoth);
  l.SetVerticalAlignment(vaTop);
  l.SetColorBkg(LabelBackground);
  l.SetMode(tlShadow);
  l.SetShadowDx(5);
  l.SetShadowDy(3);
  l.SetVisible(true);
}

}  // namespace

void DrawHistogram(TPlotContext &Ctx) {
  const TPlotParams &p = Ctx.Params;
  const THistoData &h = Ctx.Histo;
  TDEridiCore &c = Ctx.Chart;
  BeginDistribution(Ctx, false, QStringLiteral("cnt"));
  if (h.NData == 0) {
    ShowNoDataMessage(Ctx, NoDataKey(p));
    return;
  }
  c.SetDataColor(p.Colors[1]);
  c.SetFillColor(p.Colors[4]);
  c.SetDataTag(0);
  const TFigType xType = DistributionXType(Ctx);
  SetScaleLabels(c, xType, ftNum);
  // The last bin is included, so NumBins + 1 bars appear. With LeftHist 10, BinWidth 2 and NumBins
  // 4 they start at 10, 12, 14, 16 and 18, and the last ends at 20.
  for (int b = 0; b <= h.NumBins; ++b) {
    const double x0 = h.LeftHist + b * h.BinWidth;
    if (!p.ClassifHisto) {
      c.Bar3D(x0, 0, x0 + h.BinWidth, h.HistoBinCount(b), p.HistoDepth, p.HistoAngle);
      continue;
    }
    // Stacks one bar per class, each starting where the previous one ended: class counts 3, 0 and
    // 2 give bars 0..3 and 3..5, with the empty class skipped.
    int sum = 0;
    for (int k = 0; k < HistoClasses; ++k) {
      const int n = h.Histo[b][k];
      if (n <= 0) continue;
      c.SetFillColor(ClassColors[k]);
      c.Bar3D(x0, sum, x0 + h.BinWidth, sum + n, p.HistoDepth, p.HistoAngle);
      sum += n;
    }
  }
  c.SetClassDefault(HistoItemClass);
  // The curve divides by the standard deviation, so it needs a positive one, and it has no meaning
  // over categories shown without figures.
  if (p.HistoShowD && xType != ftNoFigs && h.HistoStdDev > 0) {
    const double s = h.HistoStdDev;
    // Scales the normal density to counts, giving the curve the same area as NData counts in bars
    // of this width. For 100 values, width 2 and deviation 4 the peak is 100 * 2 * 0.3989 / 4,
    // about 19.9.
    const double A = h.NData * h.BinWidth * InvSqrt2Pi / s;
    auto f = [&](double x) { return A * std::exp(-0.5 * std::pow((x - h.HistoMean) / s, 2)); };
    // The curve spans the current axis range in 500 steps rather than just the bins, so the range
    // has to be set before drawing.
    const double lo = c.ScalePropsX(1)->RangeLow(), hi = c.ScalePropsX(1)->RangeHigh();
    c.MoveTo(lo, f(lo));
    for (int i = 0; i <= 500; ++i) {
      const double x = lo + i * (hi - lo) / 500;
      c.DrawTo(x, f(x));
    }
  }
  c.SetDataColor(p.Colors[1]);
  if (h.HistoUFL) FlowLabel(c, 1, h.LeftHist, h.HistoBinCount(0), "UFL", p.Colors[1]);
  if (h.HistoOFL)
    FlowLabel(c, 2, h.LeftHist + h.NumBins * h.BinWidth, h.HistoBinCount(h.NumBins), "OFL",
              p.Colors[1]);
}

void DrawParetoChart(TPlotContext &Ctx) {
  const TPlotParams &p = Ctx.Params;
  const THistoData &h = Ctx.Histo;
  TDEridiCore &c = Ctx.Chart;
  BeginDistribution(Ctx, false, QStringLiteral("cnt"));
  // A positive state picks its message from the table, so it must not exceed 2; entry 0 is not
  // reached that way. State 0 without data takes the message that fits the data range.
  if (h.ParetoState > 0 || h.NData == 0) {
    static const char *const keys[] = {"MSG_PLOT_NOMARKEDDATA", "MSG_PLOT_NONOMINALDATA",
                                       "MSG_PLOT_ONLYONECOLALLOWED"};
    ShowNoDataMessage(Ctx,
                      h.ParetoState > 0 ? QString::fromLatin1(keys[h.ParetoState]) : NoDataKey(p));
    return;
  }
  c.SetDataColor(p.Colors[1]);
  c.SetFillColor(p.Colors[4]);
  c.SetDataTag(0);
  // Layer 2 follows the x range of layer 1, which keeps the percentage points above the bars they
  // belong to.
  c.JointLayers().SetXControlledBy(2, 1);
  TScalePropsVert &y2 = *c.ScalePropsY(2);
  y2.SetScaleLocation(slRight);
  y2.SetVisible(true);
  y2.SetCaption(QStringLiteral("[%]"));
  // Above the axis, ending at it, level with the first y scale's caption.
  y2.SetCaptionPosX(0);
  y2.SetCaptionPosY(-16);
  y2.SetCaptionAlignment(taRightJustify);
  c.SetMarginRight(40);
  c.ScalePropsX(1)->SetLabelType(ftNoFigs);
  c.ScalePropsX(1)->SetMinTicks(5);
  c.ScalePropsY(1)->SetLabelType(ftNum);
  c.ScalePropsY(1)->SetMinTicks(3);
  const auto &counts = h.ParetoHist.Mat[0];
  const auto &ordinals = h.ParetoHist.Mat[1];
  for (int k = 1; k <= h.NumBins; ++k) {
    const int n = counts[k - 1];
    // Bars are centred on k * BinWidth, where the curve's points also stand: with width 1 the
    // first bar covers 0.5..1.5 and its point is at 1.
    c.Bar3D(h.BinWidth * (k - 0.5), 0, h.BinWidth * (k + 0.5), n, p.HistoDepth, p.HistoAngle);
    c.Text(k * h.BinWidth, double(n), 8, Ctx.Table.NominalID(h.ParetoColumn, ordinals[k - 1]), 0,
           -8, taCenter);
  }
  c.SetClassDefault(HistoItemClass);
  c.SetActiveLayer(2);
  // Starts at the first bar's own share, so the curve does not rise from zero. Counts 5, 3 and 2
  // of 10 values give 50, 80 and 100.
  c.MoveTo(h.BinWidth, 100.0 * counts[0] / h.NData);
  double sum = 0;
  for (int k = 1; k <= h.NumBins; ++k) {
    sum += 100.0 * counts[k - 1] / h.NData;
    c.DrawTo(k * h.BinWidth, sum);
    c.MarkAt(k * h.BinWidth, sum, ParetoSymbol);
  }
  // Back to layer 1, so that later drawing and the crosshair use counts instead of percentages.
  c.SetActiveLayer(1);
  c.CrossHair(1).SetLayer(1);
  c.SetDataColor(p.Colors[1]);
}

void DrawCumuFq(TPlotContext &Ctx, bool Zoom11) {
  const TPlotParams &p = Ctx.Params;
  const THistoData &h = Ctx.Histo;
  TDEridiCore &c = Ctx.Chart;
  BeginDistribution(Ctx, true, QStringLiteral("p"));
  c.SetDataColor(p.Colors[1]);
  c.SetFillColor(p.Colors[4]);
  c.MoveTo(h.LeftHist, 0.0);
  SetScaleLabels(c, DistributionXType(Ctx), ftNum);
  if (h.NData == 0) {
    ShowNoDataMessage(Ctx, NoDataKey(p));
  } else if (h.NData > CumuFqRawValues) {
    // Above the limit for raw values the curve is summed from the bin counts, with one point at
    // the left edge of each bin.
    double sum = 0;
    for (int b = 0; b <= MaxHistoBin; ++b) {
      sum += double(h.HistoBinCount(b)) / h.NData;
      c.DrawTo(h.LeftHist + b * h.BinWidth, sum);
    }
  } else {
    // Up to the limit each value gets its own point: four values reach 0.25, 0.5, 0.75 and 1. The
    // stored values must be in ascending order, since i / NData is taken as the share up to the
    // i-th.
    for (int i = 1; i <= h.NData; ++i) c.DrawTo(h.CumuFq[i - 1], double(i) / h.NData);
  }
  // The margin of 0.05 makes a linear y axis run from -0.05 to 1.05.
  if (Zoom11) SetZoomRange(c, p, {h.LeftHist, 0, h.LeftHist + 1002 * h.BinWidth, 1, 0.05});
}

void DrawNProbPlot(TPlotContext &Ctx, bool Zoom11) {
  const TPlotParams &p = Ctx.Params;
  const TDataTable &t = Ctx.Table;
  TDEridiCore &c = Ctx.Chart;
  BeginDistribution(Ctx, true, QString());
  SetScaleLabels(c, DistributionXType(Ctx), ftNum);
  c.SetGridStyle(gsNone);
  c.SetDataTag(0);
  c.SetDataColor(p.Colors[1]);
  const bool marked = p.DataRange == hrMarkedData;
  const TNProbResult r = CalcNProbPlot(t, StoredBlock(p), marked);
  const int n = int(r.Points.size());
  if (n == 0) {
    ShowNoDataMessage(Ctx, NoDataKey(p));
    return;
  }
  TDataPointStyle markStyle;
  markStyle.ShowMarks = true;
  // Caches one answer per row, with one extra entry because rows count from 1. The table is asked
  // only while the entry is negative, which saves repeated row scans when a block has many
  // columns.
  std::vector<char> rowMarked(t.NrOfRows() + 1, -1);
  for (const TNProbPoint &pt : r.Points) {
    char &known = rowMarked[pt.Row];
    if (known < 0) known = t.IfRowHasCellState(pt.Row, csMarkA | csMarkB);
    // Points in a row with marked cells are drawn with the state of their own cell. In marked mode
    // every point takes the plain symbol, as marks would not tell them apart.
    if (known && !marked && !t.IsEmpty(pt.Col, pt.Row)) {
      PlotDataPoint(c, markStyle, pt.Row, pt.Value, pt.Z, t.CellState(pt.Col, pt.Row), 0);
    } else {
      c.SetDataTag(pt.Row);
      c.SetDataColor(p.Colors[1]);
      c.MarkAt(pt.Value, pt.Z, NProbSymbol);
    }
  }
  c.SetDataTag(0);
  if (Zoom11) {
    // The range is symmetric about z = 0, which puts the 50 % level in the middle of the plot.
    const double h = NProbRangeHalfHeight(n);
    SetZoomRange(c, p, {r.Lowest, -h, r.Highest, h, 0.05});
  }
  c.SetClassDefault(HistoItemClass);
  // Read after the zoom, because the fitted line, the percent ticks and the mean lines below all
  // end at these edges.
  const double lo = c.ScalePropsX(1)->RangeLow(), hi = c.ScalePropsX(1)->RangeHigh();
  const double ylo = c.ScalePropsY(1)->RangeLow();
  const double q = r.FitValid ? r.FitQuality : 0;
  if (r.FitValid) {
    c.SetDataColor(Red);
    c.Line(lo, r.Slope * lo + r.Intercept, hi, r.Slope * hi + r.Intercept);
  }
  c.SetDataColor(Grey);
  static const double percents[] = {0.001, 0.01, 0.1, 1, 10, 50};
  static const char *const lowLabels[] = {"0.001 %", "0.01 %", "0.1%", "1 %", "10 %", "50 %"};
  static const char *const highLabels[] = {"99.999 %", "99.99 %", "99.9 %", "99 %", "90 %", "50 %"};
  // Each step draws a mirrored pair of ticks: low percentages at the right edge, high ones at the
  // left. For k = 3, 1 % lies at z = -2.33 and 99 % at 2.33; for k = 5 both are 50 % at z = 0.
  for (int k = 0; k < 6; ++k) {
    const double zLow = nDistriQuantile(percents[k] / 100);
    const double zHigh = nDistriQuantile(1 - percents[k] / 100);
    c.MoveTo(hi, zLow);
    c.DrawToRelPix(-8, 0);
    c.Text(hi, zLow, 8, QString::fromLatin1(lowLabels[k]), -10, 0, taRightJustify);
    c.MoveTo(lo, zHigh);
    c.DrawToRelPix(8, 0);
    c.Text(lo, zHigh, 8, QString::fromLatin1(highLabels[k]), 10, 0, taLeftJustify);
  }
  c.SetTextAlignment(taLeftJustify);
  c.SetFillColor(p.Colors[3]);
  c.SetPenStyle(psDot);
  c.MoveTo(lo, 0.0);
  // Starts 40 pixels inside the edge, so the dotted line does not cross the tick and the 50 %
  // label there.
  c.MoveToRelPix(40, 0);
  c.DrawTo(r.Mean, 0.0);
  c.MoveTo(hi, 0.0);
  c.MoveToRelPix(-40, 0);
  c.DrawTo(r.Mean, 0.0);
  c.Line(r.Mean, 0.0, r.Mean, ylo);
  c.Text(r.Mean, ylo, 8, " m=" + ReportNumber(r.Mean, 4), 4, -10, taLeftJustify);
  c.SetFillColor(Grey);
  c.SetPenStyle(psSolid);
  const double m = r.Mean, s = r.StdDev, h = ylo + 1.3;
  // Two arrows from the midpoint make one double-headed arrow per side. With mean 10 and deviation
  // 2 they run from 11 to 10 and 12, and from 9 to 10 and 8, at 1.3 z units above the lower edge.
  c.Arrow(m + s / 2, h, m, h, 10);
  c.Arrow(m + s / 2, h, m + s, h, 10);
  c.Arrow(m - s / 2, h, m, h, 10);
  c.Arrow(m - s / 2, h, m - s, h, 10);
  c.Line(m + s, h - 0.2, m + s, h + 0.2);
  c.Line(m - s, h - 0.2, m - s, h + 0.2);
  c.Text(m, h, 8, " s=" + ReportNumber(s, 4), 4, -12, taLeftJustify);
  c.Text(m, 0.0, 8, " r2=" + ReportNumber(q, 5), 4, 12, taLeftJustify);
}
