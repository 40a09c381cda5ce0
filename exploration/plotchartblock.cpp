// Plot window state to and from chart blocks.
#include "exploration/plotchartblock.h"

#include "charts/deridicore.h"

namespace {

// Moves the state of a plot window between a chart block and its three live holders: the plot
// parameters, the chart core and the values only carried for the file. Restoring fills the
// parameters first and then sets up the chart between BeginLoading and Loaded, with the range
// last. Writing takes ranges, logarithmic flags and captions from the chart itself and the
// remaining fields from the parameters or the carried state.
constexpr int DateTimeLeftMargin = 88;
constexpr int NumericLeftMargin = 60;

}  // namespace

void ApplyChartBlock(const TIdtChartBlock &B, TPlotParams &P, TDEridiCore &Chart,
                     TPlotFileState &State) {
  P.KindOfDisp = TKindOfDisp(B.KindOfDisp);
  P.ModeDisp = TModeDisp(B.ModeDisp);
  P.ModeIx = uint8_t(B.ModeIx);
  P.LabelMode = B.LabelMode;
  P.Ident = uint8_t(B.Ident);
  P.IdentIx = B.IdentIx;
  // Index 0 is not copied: colours count from 1 to 8 and display indexes from 1 to 4.
  for (int i = 1; i <= 8; ++i) P.Colors[i] = B.Colors[i];
  for (int i = 1; i <= 4; ++i) P.DispIx[i] = B.DispIx[i];
  P.Caption = B.Caption;
  P.LogScaleX = B.LogX;
  P.LogScaleY = B.LogY;
  P.DTimeX = B.DTimeX;
  P.DTimeY = B.DTimeY;
  P.GridVisible = B.GridVisible;
  P.DataRange = TDataRange(B.DataRange);
  P.HistBinMode = THistoBinMode(B.HistBinMode);
  if (P.KindOfDisp == kdHisto) {
    if (P.HistBinMode == hbmExact) {
      P.HistAnchor = B.HistAnchor;
      // A distance of zero or less keeps the value already in the parameters, so an exact bin
      // width never becomes zero or negative here.
      if (B.HistDist > 0) P.HistDist = B.HistDist;
    } else {
      P.HistNumCh = B.HistNumCh;
    }
  }
  if (B.FixLabels) {
    P.FixLblX = B.XCaption;
    P.FixLblY = B.YCaption;
  }
  State.IsoHyScale = B.IsoHyScale;
  State.IsoDispMode = B.IsoDispMode;
  State.IsoHResol = B.IsoHResol;
  State.FreeItems = B.FreeItems;

  Chart.BeginLoading();
  Chart.ScalePropsX(1)->SetLogarithmic(B.LogX);
  Chart.ScalePropsY(1)->SetLogarithmic(B.LogY);
  Chart.ScalePropsX(1)->SetLabelType(B.DTimeX ? ftDateTime : ftNum);
  Chart.ScalePropsY(1)->SetLabelType(B.DTimeY ? ftDateTime : ftNum);
  Chart.ScalePropsX(1)->SetCaption(B.XCaption);
  Chart.ScalePropsY(1)->SetCaption(B.YCaption);
  Chart.SetMarginLeft(B.DTimeY ? DateTimeLeftMargin : NumericLeftMargin);
  Chart.SetGridStyle(B.GridVisible ? gsDotLines : gsNone);
  if (P.KindOfDisp == kdNProbPlt) Chart.SetMouseAction(maSelectRect);
  // A stored logarithmic range that is not positive falls back to the chart's own.
  const bool logOk =
      (!B.LogX || (B.XLow > 0 && B.XHigh > 0)) && (!B.LogY || (B.YLow > 0 && B.YHigh > 0));
  // One unusable range turns both axes linear: with LogX set and XLow = 0, the y axis loses its
  // logarithm too.
  if (!logOk) {
    Chart.ScalePropsX(1)->SetLogarithmic(false);
    Chart.ScalePropsY(1)->SetLogarithmic(false);
  }
  Chart.Loaded();
  // Both spans must be positive; an empty or reversed stored range, such as 5..5 on x alone,
  // leaves both axes of the chart as they are.
  if (B.XHigh > B.XLow && B.YHigh > B.YLow) Chart.SetRange(1, B.XLow, B.YLow, B.XHigh, B.YHigh);
}

TIdtChartBlock ChartBlockOf(const TPlotParams &P, const TDEridiCore &Chart,
                            const TPlotFileState &State) {
  TIdtChartBlock b;
  b.Used = true;
  const TScaleProps &x = *Chart.ScalePropsX(1), &y = *Chart.ScalePropsY(1);
  b.XLow = x.RangeLow();
  b.XHigh = x.RangeHigh();
  b.YLow = y.RangeLow();
  b.YHigh = y.RangeHigh();
  for (int i = 1; i <= 8; ++i) b.Colors[i] = P.Colors[i];
  b.ModeDisp = P.ModeDisp;
  b.ModeIx = P.ModeIx;
  b.Ident = P.Ident;
  b.IdentIx = P.IdentIx;
  b.KindOfDisp = P.KindOfDisp;
  for (int i = 1; i <= 4; ++i) b.DispIx[i] = P.DispIx[i];
  b.Caption = P.Caption;
  b.IsoHyScale = State.IsoHyScale;
  b.IsoDispMode = State.IsoDispMode;
  b.IsoHResol = State.IsoHResol;
  // Asked from the scale, so a block restored with the linear fallback is written back as linear.
  b.LogX = x.Logarithmic();
  b.LogY = y.Logarithmic();
  b.DTimeX = P.DTimeX;
  b.DTimeY = P.DTimeY;
  b.XCaption = x.Caption();
  b.YCaption = y.Caption();
  b.HistBinMode = P.HistBinMode;
  b.HistNumCh = P.HistNumCh;
  b.HistAnchor = P.HistAnchor;
  b.HistDist = P.HistDist;
  b.FreeItems = State.FreeItems;
  b.GridVisible = P.GridVisible;
  b.LabelMode = P.LabelMode;
  b.DataRange = P.DataRange;
  return b;
}
