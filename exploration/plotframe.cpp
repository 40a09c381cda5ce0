// The redraw frame, the range setting and the defaults of the plot window's displays.
#include "charts/chartmessage.h"
#include "charts/deridicore.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/plotdisplays.h"
#include "matrix/matrix.h"

#include <algorithm>

namespace {

// Runs a redraw from start to end: it suppresses painting, resets colours, items and labels, and
// hands over to the routine of the current kind of display. Separate steps compute the
// histogram-like kinds and fit the axis ranges to the data. Computing has to come before drawing
// for the histogram, cumulative frequency and Pareto chart, since their routines read the shared
// histogram data. The remaining functions derive titles, blocks and button states from the
// parameters and the table size.
constexpr int SnapPlaceholderKinds = 8;

}  // namespace

QString Tr(const char *Key) {
  return Translator->Translate(QString::fromLatin1(Key));
}

QString PlotTitleKey(int Kind) {
  // The position in this table is the kind's numeric value, so it must keep the order of
  // TKindOfDisp.
  static const char *const titles[] = {"Col/Idx Plot",
                                       "Row/Idx Plot",
                                       "Col/Col Plot",
                                       "Row/Row Plot",
                                       "Histogram",
                                       "Cumulative Frequency",
                                       "Normal Probability Plot",
                                       "Pareto Chart"};
  return Kind >= 0 && Kind < 8 ? QString::fromLatin1(titles[Kind]) : QString();
}

QString PlotWindowCaption(int PlotID, const QString &Caption) {
  // The blank is part of the test: "PLOT 2" stays as it is, while "Plots" in window 3 becomes
  // "Plot 3: Plots".
  if (Caption.toLower().startsWith(u"plot ")) return Caption;
  return QStringLiteral("Plot ") + QString::number(PlotID) + QStringLiteral(": ") + Caption;
}

TSwitchStates FollowIndex(int i, int N) {
  // An index outside 1..N counts as the nearer end: with N = 5, 0 acts like 1 and 9 like 5.
  if (i <= 1) return {false, true};
  if (i >= N) return {true, false};
  return {true, true};
}

void SetScaleLabels(TDEridiCore &Chart, TFigType XType, TFigType YType, int MinTicks) {
  Chart.ScalePropsX(1)->SetMinTicks(MinTicks);
  Chart.ScalePropsY(1)->SetMinTicks(MinTicks);
  Chart.ScalePropsX(1)->SetLabelType(XType);
  Chart.ScalePropsY(1)->SetLabelType(YType);
}

TFigType AxisLabelType(const TDataTable &Table, int Col, bool DateTime) {
  // A categorial column shows no figures even when date/time labels are asked for.
  if (Col > 0 && Table.IsCategorial(Col)) return ftNoFigs;
  return DateTime ? ftDateTime : ftNum;
}

void ShowNoDataMessage(TPlotContext &Ctx, const QString &Key) {
  PlaceChartMessage(Ctx.Chart, Translator->Translate(Key), {0x000080, std::nullopt, 4, 4});
}

void SetZoomRange(TDEridiCore &Chart, const TPlotParams &Params, const TZoomRequest &R) {
  if (!Params.AutoZoom) return;
  // Without this a constant column would give an empty range. With both ends at 7 and a margin of
  // 0.05 the axis runs from 6.95 to 7.05.
  const double dx = R.XHi - R.XLo == 0 ? 1 : R.XHi - R.XLo;
  const double dy = R.YHi - R.YLo == 0 ? 1 : R.YHi - R.YLo;
  const double m = R.Margin;
  double xlo = R.XLo - m * dx, xhi = R.XHi + m * dx;
  double ylo = R.YLo - m * dy, yhi = R.YHi + m * dy;
  // A margin taken from the extent could push the lower end below zero, which a logarithm can't
  // show. For 10..1000 and 0.05 it would be -39.5; scaling each end gives 9.5..1050 instead.
  if (Chart.ScalePropsX(1)->Logarithmic()) {
    xlo = (1 - m) * R.XLo;
    xhi = (1 + m) * R.XHi;
  }
  if (Chart.ScalePropsY(1)->Logarithmic()) {
    ylo = (1 - m) * R.YLo;
    yhi = (1 + m) * R.YHi;
  }
  Chart.SetRange(1, xlo, ylo, xhi, yhi);
}

void CalcForKind(TPlotContext &Ctx) {
  const TPlotParams &p = Ctx.Params;
  const TPlotBlock block{p.DispIx[1], p.DispIx[2], p.DispIx[3], p.DispIx[4]};
  const bool marked = p.DataRange == hrMarkedData;
  switch (p.KindOfDisp) {
    case kdHisto:
      CalcHistogram(Ctx.Table, p, block, marked, Ctx.Histo);
      // Relies on CalcHistogram having filled Zoom; the range changes only while AutoZoom is on.
      SetZoomRange(Ctx.Chart, p, *Ctx.Histo.Zoom);
      break;
    case kdCumuFq:
      // Sets no range here; FitZoomToData applies the computed zoom afterwards.
      CalcCumuFq(Ctx.Table, p, block, marked, Ctx.Histo);
      break;
    case kdPareto:
      CalcParetoHisto(Ctx.Table, p, block, marked, Ctx.Histo);
      // The ranges of both layers are expected together. They are set directly, so neither
      // AutoZoom nor a margin affects them.
      if (Ctx.Histo.ParetoLayer1) {
        const TZoomRequest &a = *Ctx.Histo.ParetoLayer1, &b = *Ctx.Histo.ParetoLayer2;
        Ctx.Chart.SetRange(1, a.XLo, a.YLo, a.XHi, a.YHi);
        Ctx.Chart.SetRange(2, b.XLo, b.YLo, b.XHi, b.YHi);
      }
      break;
    default:
      break;
  }
}

void FitZoomToData(TPlotContext &Ctx) {
  const TPlotParams &p = Ctx.Params;
  const TDataTable &t = Ctx.Table;
  const TMatrix &m = *t.NumericData();
  const int C = t.NrOfColumns(), R = t.NrOfRows();
  double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
  // MinMax takes first column, first row, last column and last row, so a column's extent fixes c
  // and a row's extent fixes r.
  auto colExtent = [&](int c, double &lo, double &hi) { m.MinMax(c, 1, c, R, lo, hi); };
  auto rowExtent = [&](int r, double &lo, double &hi) { m.MinMax(1, r, C, r, lo, hi); };
  switch (p.KindOfDisp) {
    case kdColIdx:
      xlo = 1, xhi = R;
      colExtent(p.DispIx[1], ylo, yhi);
      break;
    case kdRowIdx:
      xlo = 1, xhi = C;
      rowExtent(p.DispIx[1], ylo, yhi);
      break;
    case kdColCol:
      colExtent(p.DispIx[1], xlo, xhi);
      colExtent(p.DispIx[2], ylo, yhi);
      break;
    case kdRowRow:
      rowExtent(p.DispIx[1], xlo, xhi);
      rowExtent(p.DispIx[2], ylo, yhi);
      break;
    case kdHisto:
    case kdPareto:
      // CalcForKind has already set the range for these two, so the common zoom at the end must
      // not run.
      CalcForKind(Ctx);
      return;
    case kdCumuFq:
      CalcForKind(Ctx);
      SetZoomRange(Ctx.Chart, p, *Ctx.Histo.Zoom);
      return;
    case kdNProbPlt: {
      m.MinMax(p.DispIx[1], p.DispIx[2], p.DispIx[3], p.DispIx[4], xlo, xhi);
      // Counts the cells of the block, filled or not: columns 2..3 and rows 1..20 give 40. A
      // reversed block counts as 0 instead of a negative number.
      const int n =
          std::max(0, p.DispIx[3] - p.DispIx[1] + 1) * std::max(0, p.DispIx[4] - p.DispIx[2] + 1);
      yhi = NProbRangeHalfHeight(n);
      ylo = -yhi;
      break;
    }
    default:
      return;
  }
  // This mode always shows the zero line: 3..8 becomes 0..8 and -8..-3 becomes -8..0, while an
  // extent that spans zero stays as it is.
  if (p.KindOfDisp <= kdRowRow && p.ModeDisp == mdLinSpec) {
    if (ylo > 0 && yhi > 0) ylo = 0;
    if (ylo < 0 && yhi < 0) yhi = 0;
  }
  SetZoomRange(Ctx.Chart, p, {xlo, ylo, xhi, yhi, 0.05});
}

void DrawPlot(TPlotContext &Ctx, bool Zoom11) {
  TDEridiCore &c = Ctx.Chart;
  const TPlotParams &p = Ctx.Params;
  // Remembered and put back at the end, so a caller that has already suppressed painting keeps it
  // suppressed.
  const bool wasSuppressed = c.SuppressPaint();
  c.SetSuppressPaint(true);
  c.SetActiveLayer(1);
  c.CrossHair(1).SetLayer(1);
  c.SetDataColor(p.Colors[1]);
  c.SetFillColor(p.Colors[4]);
  for (auto *s : {static_cast<TScaleProps *>(c.ScalePropsX(1)),
                  static_cast<TScaleProps *>(c.ScalePropsY(1))}) {
    s->SetColorScale(p.Colors[2]);
    s->SetFontColor(p.Colors[2]);
  }
  c.SetChartColor(p.Colors[3]);
  c.SetWindColor(p.Colors[8]);
  c.SetGridColor(p.Colors[5]);
  c.SetCaption(QString());
  // The Pareto chart widens this margin and shows the second y scale; both are reset here, or the
  // next kind of display would inherit them.
  c.SetMarginRight(16);
  c.ScalePropsY(2)->SetVisible(false);
  c.ClearGraf();
  // The distribution displays leave their own item class as the default, so it has to return to 0
  // before new items are drawn.
  c.SetClassDefault(0);
  c.ClearAllTextLabels();
  switch (p.KindOfDisp) {
    case kdColIdx:
      DrawColIdxPlot(Ctx, Zoom11);
      break;
    case kdRowIdx:
      DrawRowIdxPlot(Ctx, Zoom11);
      break;
    case kdColCol:
      DrawColColPlot(Ctx, Zoom11);
      break;
    case kdRowRow:
      DrawRowRowPlot(Ctx, Zoom11);
      break;
    case kdHisto:
      DrawHistogram(Ctx);
      break;
    case kdCumuFq:
      DrawCumuFq(Ctx, Zoom11);
      break;
    case kdNProbPlt:
      // With marked data as the source the mouse gets no action, in line with AllowedMarkButtons,
      // which disables marking there.
      if (p.DataRange == hrMarkedData) c.SetMouseAction(maNone);
      DrawNProbPlot(Ctx, Zoom11);
      break;
    case kdPareto:
      DrawParetoChart(Ctx);
      break;
    default:
      break;
  }
  if (p.FSnapObj && p.KindOfDisp < SnapPlaceholderKinds) {
    c.SetDataColor(p.Colors[4]);
    c.MoveTo(0.0, 0.0);
  }
  c.SetSuppressPaint(wasSuppressed);
}

TPlotDefaults PlotDefaultsOf(const TPlotParams &Params, const TDataTable &Table, bool LogX) {
  TPlotDefaults d;
  const int kind = Params.KindOfDisp;
  d.Title = Translator->Translate(PlotTitleKey(kind));
  // Depends on the histogram-like kinds being adjacent, from kdHisto to kdPareto; the comparisons
  // with kdRowRow rely on the same order.
  d.HistoLike = kind >= kdHisto && kind <= kdPareto;
  if (kind == kdColIdx || kind == kdRowIdx) d.XDecimals = LogX ? -2 : 0;
  if (kind == kdHisto || kind == kdPareto) d.YDecimals = 0;
  d.OrdEnabled = kind <= kdRowRow;
  d.AbsEnabled = kind >= kdColCol && kind <= kdPareto;
  if (!d.HistoLike) return d;
  const int C = Table.NrOfColumns(), R = Table.NrOfRows();
  d.Compute = true;
  switch (Params.DataRange) {
    case hrColumn:
      // For column 3 of a table with 50 rows the block is 3, 1, 3, 50. StoreBlock puts the column
      // back into DispIx[1], and a row into DispIx[2], so calling this again finds the same line.
      d.Block = {Params.DispIx[1], 1, Params.DispIx[1], R};
      break;
    case hrRow:
      d.Block = {1, Params.DispIx[2], C, Params.DispIx[2]};
      break;
    case hrAll:
      d.Block = {1, 1, C, R};
      d.AbsEnabled = false;
      break;
    default:
      d.Block = {1, 1, C, R};
      // For marked data only the probability plot still asks to be processed; the block is then
      // just the whole table.
      d.Compute = kind == kdNProbPlt;
      d.AbsEnabled = false;
      d.MarkDataEnabled = false;
  }
  return d;
}

void StoreBlock(TPlotParams &Params, TKindOfDisp Kind, const TPlotBlock &Block,
                const TDataTable &Table) {
  Params.KindOfDisp = Kind;
  const TPlotBlock b = NormalizedBlock(Block, Table);
  // The leading 0 fills the unused element, as the indexes count from 1.
  Params.DispIx = {0, b.LowX, b.LowY, b.HighX, b.HighY};
}

void ClampDisplayedLines(TPlotParams &Params, const TDataTable &Table) {
  const TKindOfDisp kind = Params.KindOfDisp;
  if (kind > kdRowRow) return;
  const bool rows = kind == kdRowIdx || kind == kdRowRow;
  // An empty table still gives an upper limit of 1, because std::clamp needs a lower bound no
  // greater than the upper one.
  const int count = std::max(1, rows ? Table.NrOfRows() : Table.NrOfColumns());
  // Only the entries in use are moved: two for the x-y kinds, one for the index kinds.
  const int shown = kind == kdColCol || kind == kdRowRow ? 2 : 1;
  for (int i = 1; i <= shown; ++i)
    Params.DispIx[size_t(i)] = std::clamp(Params.DispIx[size_t(i)], 1, count);
}

TMarkButtonStates AllowedMarkButtons(const TPlotParams &Params) {
  TMarkButtonStates s;
  switch (Params.KindOfDisp) {
    case kdHisto:
      s.UnmarkEnabled = true;
      break;
    case kdCumuFq:
    case kdPareto:
      s.MarkEnabled = false;
      s.UnmarkEnabled = false;
      break;
    case kdNProbPlt:
      s.MarkEnabled = Params.DataRange != hrMarkedData;
      // The mark button is pressed exactly when marking is allowed, so switching to marked data
      // also releases it.
      s.MarkDown = s.MarkEnabled;
      break;
    default:
      s.MarkEnabled = Params.KindOfDisp <= kdRowRow;
  }
  return s;
}
