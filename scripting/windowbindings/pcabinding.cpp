// The script class TFrmPCA: the principal component analysis window driven as its user would,
// reached through FrmPCA once PCAGui opened it.
#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "regression/frmpca.h"
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/windowbindings/hostwindowhandles.h"
#include "scripting/windowbindings/pcamlrplsbindings.h"
#include "scripting/windowbindings/pcamlrplscommon.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/imageexport.h"

#include <QFileInfo>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

namespace {

TFrmPCA &P(const TPsCall &c) {
  return ScriptWindow<TFrmPCA>(c);
}

void Redraw(TFrmModelWindow &w) {
  static_cast<TFrmPCA &>(w).RefreshAllPCAPlots();
}

// The x (y) component of the score plot; a new one moves every page's x (y) component.
TPropertyRow AxisRow(const char *Name, QSpinBox *TFrmPCA::*Box, void (TFrmPCA::*Change)(int)) {
  return {QLatin1String(Name), QStringLiteral("integer"),
          [Box](TPsCall &c) { c.SetInt((P(c).*Box)->value()); },
          [Box, Change](TPsCall &c) {
            TFrmPCA &w = P(c);
            QSpinBox *box = w.*Box;
            {
              const QSignalBlocker quiet(box);
              box->setValue(std::max(1, std::min(ArgI(c, 0), CurrentDataTable().NrOfRows())));
            }
            (w.*Change)(box->value());
          }};
}

int ScalingOf(const TFrmPCA &w) {
  if (w.OOButScaleScatter->isChecked()) return 0;
  if (w.OOButScaleCovar->isChecked()) return 1;
  if (w.OOButScaleCorr->isChecked()) return 2;
  return -1;
}

// Without the switches' click handler: the results stay as they are.
void SetScaling(TFrmPCA &w, int Scaling) {
  QRadioButton *const switches[] = {w.OOButScaleScatter, w.OOButScaleCovar, w.OOButScaleCorr};
  if (Scaling >= 0 && Scaling <= 2) switches[Scaling]->setChecked(true);
}

std::vector<TPropertyRow> Properties() {
  std::vector<TPropertyRow> rows = ModelWindowProperties(Redraw);
  rows.push_back(AxisRow("PCXAxis", &TFrmPCA::NIOPC2ScoreX, &TFrmPCA::NIOPCXChange));
  rows.push_back(AxisRow("PCYAxis", &TFrmPCA::NIOPC2ScoreY, &TFrmPCA::NIOPCYChange));
  rows.push_back(
      {"ResultsTab", "integer", [](TPsCall &c) { c.SetInt(VisiblePageIndex(*P(c).Pages()) + 1); },
       [](TPsCall &c) { SelectVisiblePage(*P(c).Pages(), std::clamp(ArgI(c, 0), 1, 7) - 1); }});
  rows.push_back({"Scaling", "integer", [](TPsCall &c) { c.SetInt(ScalingOf(P(c))); },
                  [](TPsCall &c) { SetScaling(P(c), ArgI(c, 0)); }});
  return SortedByName(std::move(rows));
}

// The charts by the plot types of SavePlotAsImage.
TModelChart *SavedChart(const TFrmPCA &w, int PlotType) {
  TModelChart *const charts[] = {w.RCEigVal, w.RCScore1D, w.RCScore2D,
                                 w.RCLoad1D, w.RCLoad2D,  w.RCBiPlot};
  return PlotType >= 1 && PlotType <= 6 ? charts[PlotType - 1] : nullptr;
}

// The charts by the plot types of SetColors.
TDEridi *ColoredChart(const TPsCall &c, int PlotType) {
  const TFrmPCA &w = P(c);
  TModelChart *const charts[] = {w.RCEigVal, w.RCLoad1D,  w.RCScore1D,
                                 w.RCLoad2D, w.RCScore2D, w.RCBiPlot};
  return PlotType >= 1 && PlotType <= 6 ? charts[PlotType - 1]->Chart : nullptr;
}

// -1 another extension than .bmp, .png, .jpg; -3 no such plot type (nothing is written); -2 the
// image could not be drawn or written. The picture takes the window's present size, so a script
// that sets Width and Height names the picture's size too.
int SavePlotAsImage(const TPsCall &c) {
  const QString ext = QFileInfo(c.Str(0)).suffix().toLower();
  if (ext != u"bmp" && ext != u"png" && ext != u"jpg") return -1;
  TModelChart *chart = SavedChart(P(c), ArgI(c, 1));
  if (!chart) return -3;
  TScriptWriteFile file(c.Str(0));
  try {
    const TChartAtSize sized(*chart->Chart, ChartSizeForSaving(*chart));
    if (SaveChartImage(file.Path(), *chart->Chart, c.Bool(2), false, false, QString(), 0) !=
        imgDone)
      return -2;
    file.Commit();
    return 0;
  } catch (const std::exception &) {
    return -2;
  }
}

std::vector<TBindingRow> Methods() {
  return {
      {"function Calculate: integer;",
       [](TPsCall &c) {
         TFrmPCA &w = P(c);
         c.SetInt(CalculateResult(
             w, [&w] { w.BButCalcClick(); }, [&w] { return PCAValid && w.RLPCA->NrOfRows() > 0; }));
       },
       bkTraced, dfNone, "FrmPCA.Calculate(): {R}"},
      VarListRow("function LoadDescriptors (VarList: TIntArray): integer;",
                 "FrmPCA.LoadDescriptors({VarList:list}): {R}",
                 [](const TPsCall &c, const TIntArray &cols) {
                   if (!ColumnsInDataSet(cols)) return -1;
                   LoadScriptVarList(P(c), P(c).RLInVars, cols);
                   return 0;
                 }),
      {"function SavePlotAsImage (FName: string; PlotType: integer; BlkWhite: boolean): integer;",
       [](TPsCall &c) { c.SetInt(SavePlotAsImage(c)); }, bkTraced, dfNone,
       "FrmPCA.SavePlotAsImage (\"{FName}\",{PlotType},{BlkWhite:b}): {R}"},
      SetColorsRow(QStringLiteral("FrmPCA"), ColoredChart),
  };
}

}  // namespace

const TClassBinding &TFrmPCABinding() {
  static const TClassBinding b{QStringLiteral("TFrmPCA"), Methods(), Properties()};
  return b;
}
