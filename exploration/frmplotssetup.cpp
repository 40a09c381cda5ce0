// The plot window's set-up command: its parameters and chart settings into the set-up dialog,
// and on OK back into the window, which then redraws.
#include "charts/deridi.h"
#include "controls/colsel.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/onoffbut.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/frmplots.h"
#include "exploration/frmsetupplot.h"
#include "exploration/plotsetuplogic.h"
#include "foundation/formatting.h"
#include "shell/currentdataset.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Fills the shared set-up dialog from a plot window and, after OK, writes the choices to the plot
// parameters and the chart. SBSetupPlotClick runs TransferIn, the dialog and TransferOut in that
// order, then corrects the indices, refreshes the buttons, fits the zoom if it is automatic,
// stores the parameters and redraws. Button groups are held as arrays whose order equals the
// stored number, so reading and writing must use the same order. Painting is held back from the
// first change to the final display.
constexpr int DateMargin = 88, PlainMargin = 60;

// Ticks count from 1 and are read without naming a layer, so TransferIn makes layer 1 active
// before calling this.
std::vector<double> Ticks(const TDEridi &c, bool X) {
  std::vector<double> t;
  const int n = X ? c.TickNumX() : c.TickNumY();
  for (int i = 1; i <= n; ++i) t.push_back(X ? c.GetTickPosX(i) : c.GetTickPosY(i));
  return t;
}

// The position in the array is the numeric value of the kind, so it must match both the
// enumeration and the list in KindOfButtons. A value outside 0 to 7 falls back to the first
// button.
TOnOffBut *KindButton(TFrmSetupPlot &d, TKindOfDisp k) {
  TOnOffBut *b[] = {d.OOButColIdx,    d.OOButRowIdx, d.OOButColCol,       d.OOButRowRow,
                    d.OOButHistogram, d.OOButCumuFq, d.OOButNormProbPlot, d.OOButParetoPlot};
  return k >= 0 && k < 8 ? b[k] : d.OOButColIdx;
}

// The first button that is on decides; with none on, the result is kdColIdx.
TKindOfDisp KindOfButtons(const TFrmSetupPlot &d) {
  const TOnOffBut *b[] = {d.OOButColIdx,    d.OOButRowIdx, d.OOButColCol,       d.OOButRowRow,
                          d.OOButHistogram, d.OOButCumuFq, d.OOButNormProbPlot, d.OOButParetoPlot};
  for (int k = 0; k < 8; ++k)
    if (b[k]->OnOff()) return TKindOfDisp(k);
  return kdColIdx;
}

// The position is the attribute number 0 to 4 held in the masked bits of Ident.
std::array<TOnOffBut *, 5> AttribButtons(const TFrmSetupPlot &d) {
  return {d.OOButAttribNone, d.OOButAttribNumeric, d.OOButAttribDot, d.OOButAttribClassPoints,
          d.OOButAttribClNum};
}

// Handlers such as HistoModeClick are called directly after their buttons are set, so that the
// dependent parts of the dialog match the loaded values.
void TransferIn(TFrmSetupPlot &d, const TPlotParams &p, TDEridi &c) {
  const std::vector<TColSel *> sels = d.ColorSelectors();
  // Colours are shifted by one: selector 0 edits Colors[1], and Colors[0] is not offered.
  for (size_t i = 0; i < sels.size(); ++i) sels[i]->SetSelColor(p.Colors[i + 1]);
  d.SymbolIx = p.ModeIx;
  const TScaleProps &sx = *c.ScalePropsX(1), &sy = *c.ScalePropsY(1);
  d.EdLowX->setText(strff(sx.RangeLow(), 1, 5));
  d.EdHighX->setText(strff(sx.RangeHigh(), 1, 5));
  d.EdLowY->setText(strff(sy.RangeLow(), 1, 5));
  d.EdHighY->setText(strff(sy.RangeHigh(), 1, 5));
  // The active layer is switched just for reading the ticks and then put back, so Cancel leaves
  // the chart as it was.
  const int layer = c.ActiveLayer();
  c.SetActiveLayer(1);
  RoundRangeToTicks(Ticks(c, true), sx.RangeLow(), sx.RangeHigh(), d.RndXLow, d.RndXHigh);
  RoundRangeToTicks(Ticks(c, false), sy.RangeLow(), sy.RangeHigh(), d.RndYLow, d.RndYHigh);
  c.SetActiveLayer(layer);
  d.CBoxClassifiedHisto->setChecked(p.ClassifHisto);
  // The dialog shows one more than is stored: 19 appears as 20, and TransferOut subtracts the one
  // again.
  d.NIOHistoRes->SetValue(p.HistNumCh + 1);
  d.NIO2HistoAngle->SetValue(p.HistoAngle);
  d.NIO2HistoDepth->SetValue(p.HistoDepth);
  d.NIOOrigin->SetValue(p.HistAnchor);
  d.NIOBinWidth->SetValue(p.HistDist);
  d.CBoxShowDens->setChecked(p.HistoShowD);
  d.NIO2HistoDepthChange();
  // Clamped because the masked bits may hold a number beyond the five buttons, which would index
  // past the array.
  AttribButtons(d)[size_t(std::clamp(int(p.Ident & IdentAttribMask), 0, 4))]->SetOnOff(true);
  d.CBoxClColors->setChecked(p.Ident & IdentClassColors);
  switch (p.ModeDisp) {
    case mdSymbols:
      d.OOButModePoints->SetOnOff(true);
      break;
    case mdLinSpec:
      d.OOButModeSpectrum->SetOnOff(true);
      break;
    case mdClassLines:
      d.OOButModeClassifLine->SetOnOff(true);
      break;
    default:
      d.OOButModeLines->SetOnOff(true);
  }
  p.ModeDisp == mdSymbols ? d.OOButModePointsClick() : d.OOButNonPointClick();
  KindButton(d, p.KindOfDisp)->SetOnOff(true);
  // The data range applies to the four distribution kinds, which lie together at the end of the
  // enumeration.
  if (p.KindOfDisp >= kdHisto && p.KindOfDisp <= kdPareto) {
    TOnOffBut *ranges[] = {d.OOButDataRngCols, d.OOButDataRngRows, d.OOButDataRngAll,
                           d.OOButDataRngMarked};
    ranges[std::clamp(int(p.DataRange), 0, 3)]->SetOnOff(true);
  }
  if (p.KindOfDisp == kdHisto || p.KindOfDisp == kdPareto) {
    (p.HistBinMode == hbmFixBinNum ? d.OOButFixBinNum
     : p.HistBinMode == hbmExact   ? d.OOButExactClasses
                                   : d.OOButOptiClasses)
        ->SetOnOff(true);
    d.HistoModeClick();
  }
  // The type of plot before the zoom: the normal probability plot and the Pareto chart force the
  // auto zoom.
  d.AdjustForKind();
  // A fixed zoom is chosen only if AdjustForKind left its button enabled; otherwise the automatic
  // zoom is taken even when p.AutoZoom is false.
  if (p.AutoZoom || !d.OOButFixedZoom->Enabled()) {
    d.OOButAutoZoom->SetOnOff(true);
    d.AutoZoomClick();
  } else {
    d.OOButFixedZoom->SetOnOff(true);
    d.FixedZoomClick();
  }
  (sx.Logarithmic() ? d.OOButLogAbs : d.OOButLinearAbs)->SetOnOff(true);
  if (p.DTimeX) d.OOButDTimeX->SetOnOff(true);
  (sy.Logarithmic() ? d.OOButLogOrd : d.OObutLinearOrd)->SetOnOff(true);
  if (p.DTimeY) d.OOButDTimeY->SetOnOff(true);
  // The four index and pair plots come first in the enumeration.
  const bool xy = p.KindOfDisp <= kdRowRow;
  // A logarithmic scale needs both bounds above zero: 0.1 to 10 enables the button, 0 to 10 does
  // not.
  d.OOButLogAbs->SetEnabled(xy && sx.RangeLow() > 0 && sx.RangeHigh() > 0);
  d.OOButLogOrd->SetEnabled(xy && sy.RangeLow() > 0 && sy.RangeHigh() > 0);
  d.CBGridOn->setChecked(p.GridVisible);
  d.CBoxAvoidDupSy->setChecked(c.AvoidDuplicateMarks());
  (p.LabelMode == 1   ? d.OOButLModePersist
   : p.LabelMode == 0 ? d.OOButLModeNum
                      : d.OOButLmodeNames)
      ->SetOnOff(true);
}

void TransferOut(const TFrmSetupPlot &d, TPlotParams &p, TDEridi &c) {
  p.AutoZoom = d.OOButAutoZoom->OnOff();
  p.ClassifHisto = d.CBoxClassifiedHisto->isChecked();
  p.HistNumCh = int(std::lround(d.NIOHistoRes->Value())) - 1;
  p.HistoAngle = int(std::lround(d.NIO2HistoAngle->Value()));
  p.HistoDepth = int(std::lround(d.NIO2HistoDepth->Value()));
  p.HistoShowD = d.CBoxShowDens->isChecked();
  const TOnOffBut *ranges[] = {d.OOButDataRngCols, d.OOButDataRngRows, d.OOButDataRngAll,
                               d.OOButDataRngMarked};
  // With no button on, the former data range is kept.
  for (int i = 0; i < 4; ++i)
    if (ranges[i]->OnOff()) {
      p.DataRange = TDataRange(i);
      break;
    }
  p.HistBinMode = d.OOButFixBinNum->OnOff()      ? hbmFixBinNum
                  : d.OOButExactClasses->OnOff() ? hbmExact
                                                 : hbmOpti;
  p.HistAnchor = d.NIOOrigin->Value();
  p.HistDist = d.NIOBinWidth->Value();
  const std::vector<TColSel *> sels = d.ColorSelectors();
  for (size_t i = 0; i < sels.size(); ++i) p.Colors[i + 1] = sels[i]->SelColor();
  p.ModeDisp = d.OOButModePoints->OnOff()        ? mdSymbols
               : d.OOButModeSpectrum->OnOff()    ? mdLinSpec
               : d.OOButModeClassifLine->OnOff() ? mdClassLines
                                                 : mdLines;
  // LabelMode is coded 1 for persistent, 0 for numbers and -1 for names, as TransferIn reads it.
  p.LabelMode = d.OOButLModePersist->OnOff() ? 1 : d.OOButLModeNum->OnOff() ? 0 : -1;
  const auto attribs = AttribButtons(d);
  int attrib = 0;
  for (int i = 0; i < 5; ++i)
    if (attribs[size_t(i)]->OnOff()) attrib = i;
  // Ident is rebuilt from the attribute number and the class colour flag, so both must be read
  // before this line.
  p.Ident = uint8_t(attrib | (d.CBoxClColors->isChecked() ? IdentClassColors : 0));
  p.ModeIx = uint8_t(d.SymbolIx);
  p.DTimeX = d.OOButDTimeX->OnOff();
  p.DTimeY = d.OOButDTimeY->OnOff();
  c.CrossHair(1).SetColor(p.Colors[6]);
  c.ScalePropsX(1)->SetLabelType(p.DTimeX ? ftDateTime : ftNum);
  c.ScalePropsY(1)->SetLabelType(p.DTimeY ? ftDateTime : ftNum);
  // Date labels on the ordinate are wider than numbers and get 88 instead of 60 pixels.
  c.SetMarginLeft(p.DTimeY ? DateMargin : PlainMargin);
  p.LogScaleX = d.OOButLogAbs->OnOff();
  p.LogScaleY = d.OOButLogOrd->OnOff();
  c.ScalePropsX(1)->SetLogarithmic(p.LogScaleX);
  c.ScalePropsY(1)->SetLogarithmic(p.LogScaleY);
  p.GridVisible = d.CBGridOn->isChecked();
  c.SetGridStyle(p.GridVisible ? gsDotLines : gsNone);
  c.SetAvoidDuplicateMarks(d.CBoxAvoidDupSy->isChecked());
  // Typed bounds are applied only if CheckFixedRanges returns no message; otherwise the chart
  // keeps its range. The test uses the logarithmic settings just chosen, so these are set first.
  if (!p.AutoZoom) {
    TRectDouble r;
    if (CheckFixedRanges(d.EdLowX->text(), d.EdHighX->text(), d.EdLowY->text(), d.EdHighY->text(),
                         p.LogScaleX, p.LogScaleY, r)
            .isEmpty())
      c.SetRange(1, r.Left, r.Top, r.Right, r.Bottom);
  }
  p.KindOfDisp = KindOfButtons(d);
}

}  // namespace

void TFrmPlots::SBSetupPlotClick() {
  ShowStatistics(false);
  TFrmSetupPlot &d = *FrmSetupPlot();
  TPlotParams &p = *FPlotParams;
  TransferIn(d, p, *DEridi1);
  // Cancel returns before any parameter or chart setting has been changed.
  if (d.exec() != QDialog::Accepted) return;
  TDEridi &c = *DEridi1;
  // The former state is remembered, not assumed to be false, so a caller that already holds back
  // painting is not overruled.
  const bool suppressed = c.SuppressPaint();
  c.SetSuppressPaint(true);
  SBSwitchUpAbs->setToolTip(Translator->Translate(QStringLiteral("MSG_HintUpAbs")));
  SBSwitchDownAbs->setToolTip(Translator->Translate(QStringLiteral("MSG_HintDownAbs")));
  SBSwitchUpOrd->setToolTip(Translator->Translate(QStringLiteral("MSG_HintUpOrd")));
  SBSwitchDownOrd->setToolTip(Translator->Translate(QStringLiteral("MSG_HintDownOrd")));
  TransferOut(d, p, c);
  NLabAtt->setVisible(p.KindOfDisp == kdColIdx || p.KindOfDisp == kdColCol);
  const TDataTable &t = CurrentDataTable();
  // Comes before the button states and the zoom, which depend on the displayed indices; a new kind
  // of plot may leave old indices outside the table.
  ClampDisplayIndices(p, t);
  SetBlurButState();
  SetPlotDefaults();
  SetAllowedButtonStates();
  // Fitted after the parameters are transferred and the defaults set, so the zoom matches the new
  // kind of plot.
  if (p.AutoZoom) {
    TPlotContext ctx = Context();
    FitZoomToData(ctx);
  }
  StorePlotParamsInReg();
  // True for plots that draw their values from several columns at once: the two row kinds, and
  // histogram to normal probability plot unless the range is a single column.
  const bool acrossRow =
      p.KindOfDisp == kdRowIdx || p.KindOfDisp == kdRowRow ||
      (p.KindOfDisp >= kdHisto && p.KindOfDisp <= kdNProbPlt && p.DataRange != hrColumn);
  bool categorical = false;
  // Columns count from 1, and the search stops at the first categorical one.
  for (int col = 1; col <= t.NrOfColumns() && !categorical; ++col)
    categorical = t.IsCategorial(col);
  // Only a warning; the plot is drawn all the same.
  if (acrossRow && categorical)
    MsgDialog(Translator->Translate(QStringLiteral("MSG_MIXED_SCALETYPES")), mtWarning, {mbOK}, 0);
  DisplayOneWindow(true);
  // Painting is released after the display, so the intermediate states are not shown.
  c.SetSuppressPaint(suppressed);
}
