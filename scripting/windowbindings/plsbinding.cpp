// The script class TFrmPLS: the partial least squares window (regression or discriminant
// analysis) driven as its user would, reached through FrmPLS once PLSGui opened it.
#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "regression/frmpls.h"
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/windowbindings/hostwindowhandles.h"
#include "scripting/windowbindings/pcamlrplsbindings.h"
#include "scripting/windowbindings/pcamlrplscommon.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/imageexport.h"

#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace {

TFrmPLS &L(const TPsCall &c) {
  return ScriptWindow<TFrmPLS>(c);
}

void Redraw(TFrmModelWindow &w) {
  static_cast<TFrmPLS &>(w).RefreshAllPLSPlots();
}

enum TPLSScalingMode : int { scmCenter, scmStandardize };

void SetScalingMode(TFrmPLS &w, int Mode) {
  if (Mode == scmCenter || Mode == scmStandardize) {
    w.OOButScaleCovar->setChecked(Mode == scmCenter);
    w.OOButScaleCorr->setChecked(Mode == scmStandardize);
  }
  w.RefreshAllPLSPlots();
}

// The page numbers of ResultsTab (the design order of the pages, 60 .. 63 the cross-validation
// page with its sub-page) as indices among the visible pages of each mode; -1 selects nothing.
int VisiblePageOfNumber(bool Discriminant, int Number, int &SubPage) {
  SubPage = -1;
  if (Number >= 60 && Number <= 63) {
    if (!Discriminant && Number > 60) return -1;
    SubPage = Number - 60;
    return Discriminant ? 2 : 4;
  }
  static const int discriminant[10] = {-1, 0, 1, -1, -1, -1, -1, 3, 4, 5};
  static const int regression[10] = {-1, 0, -1, 1, 2, 3, -1, 5, 6, 7};
  if (Number < 1 || Number > 9) return -1;
  return (Discriminant ? discriminant : regression)[Number];
}

void SetResultsTab(TFrmPLS &w, int Number) {
  int sub = -1;
  const int page = VisiblePageOfNumber(w.Discriminant(), Number, sub);
  if (page >= 0) {
    SelectVisiblePage(*w.Pages(), page);
    if (sub >= 0) SelectVisiblePage(*w.PgCtrlCvd, sub);
  }
}

std::vector<TPropertyRow> Properties() {
  std::vector<TPropertyRow> rows = ModelWindowProperties(Redraw);
  rows.push_back({"NFact", "integer", [](TPsCall &c) { c.SetInt(L(c).NIONFact->value()); },
                  [](TPsCall &c) {
                    TFrmPLS &w = L(c);
                    w.NIONFact->setValue(std::max(1, std::min(ArgI(c, 0), w.RLInVars->NrOfRows())));
                  }});
  rows.push_back({"ResultsTab", "integer",
                  [](TPsCall &c) { c.SetInt(VisiblePageIndex(*L(c).Pages()) + 1); },
                  [](TPsCall &c) { SetResultsTab(L(c), ArgI(c, 0)); }});
  rows.push_back(
      {"ScalingMode", "TPLSSclMode",
       [](TPsCall &c) { c.SetInt(L(c).OOButScaleCovar->isChecked() ? scmCenter : scmStandardize); },
       [](TPsCall &c) { SetScalingMode(L(c), ArgI(c, 0)); }});
  return SortedByName(std::move(rows));
}

// The charts by the numbers of SaveChart (Save) or of SetColors.
TDEridi *ChartOf(const TFrmPLS &w, int Number, bool Save) {
  TModelChart *const saved[] = {w.RCVars,  w.RCClRes,    w.RCFit,     w.RCResiduals,
                                w.RCHisto, w.RCCvdError, w.RCTPRates, w.RCFPRates,
                                w.RCMCC,   w.RCLoadX,    w.RCRegCoeff};
  TModelChart *const colored[] = {w.RCFit,      w.RCClRes,    w.RCHisto,   w.RCResiduals,
                                  w.RCRegCoeff, w.RCCvdError, w.RCTPRates, w.RCFPRates,
                                  w.RCMCC,      w.RCLoadX,    w.RCVars};
  if (Number < 1 || Number > 11) return nullptr;
  return (Save ? saved : colored)[Number - 1]->Chart;
}

int LoadTargetVars(const TPsCall &c, const TIntArray &Columns) {
  TFrmPLS &w = L(c);
  if (!ColumnsInDataSet(Columns)) return -1;
  if (w.Discriminant() && !ColumnsAreZeroOne(Columns)) return -2;
  LoadScriptVarList(w, w.RLTargetVar, Columns);
  return 0;
}

// Each failing check sets the result, so the last one decides; only a call that passes them all
// runs the cross validation, capped at MaxFact factors for that run.
int PerformCrossVal(const TPsCall &c) {
  TFrmPLS &w = L(c);
  const int minFact = ArgI(c, 0), maxFact = ArgI(c, 1), size = ArgI(c, 2), reps = ArgI(c, 3);
  const int rows = CurrentDataTable().NrOfRows();
  int result = 0;
  if (minFact < 1 || minFact > maxFact) result = -1;
  if (size == 0) result = -2;
  // a negative size is a percentage of the rows, rounded halves to even
  const int n = size < 0 ? int(std::nearbyint(rows * size * -0.01)) : size;
  if (n > rows / 2) result = -3;
  if (reps < 1 || reps > 100) result = -4;
  if (w.Discriminant()) {
    const std::vector<int> targets = w.ListColumns(w.RLTargetVar);
    if (!ColumnsAreZeroOne(TIntArray(targets.begin(), targets.end()))) result = -5;
  }
  if (result != 0) return result;
  w.NIOTstSize->setValue(n);
  w.NIOFirstFact->setValue(minFact);
  w.NIOCvdRep->setValue(reps);
  PLSMaxCrossValCount = maxFact;
  w.SButCrossValClick();
  // a window without a model starts nothing: the cap must not reach the next run
  PLSMaxCrossValCount = 10000;
  return 0;
}

// -1 no file name; -2 no such chart; -3 an extension the image export refuses; -4 the file could
// not be written.
int SaveChart(const TPsCall &c) {
  int result = c.Str(1).isEmpty() ? -1 : 0;
  TDEridi *chart = ChartOf(L(c), ArgI(c, 0), true);
  if (!chart) result = -2;
  if (result != 0) return result;
  LayOutChartForSaving(*chart);
  const int saved = WriteFileArg(c, 1, [&](const QString &f) {
    return SaveChartImage(f, *chart, c.Bool(2), c.Bool(3), c.Bool(4), c.Str(5), TColor(c.Int(6)));
  });
  return saved == imgDone ? 0 : saved - 2;
}

// -1 no file name or no cross validation yet; a file that cannot be written raises.
int SaveCvdLog(const TPsCall &c) {
  TFrmPLS &w = L(c);
  if (c.Str(0).isEmpty()) return -1;
  QString error;
  const int result = WriteFileArg(c, 0, [&](const QString &f) {
    return ::SaveCvdLog(w.CvdLog, f, TCSVDelimiters(CSVSeparator), error);
  });
  if (result == -2) throw EPsScriptError(QStringLiteral("EInOutError"), error);
  return result;
}

std::vector<TBindingRow> Methods() {
  return {
      {"function Calculate: integer;",
       [](TPsCall &c) {
         TFrmPLS &w = L(c);
         c.SetInt(CalculateResult(
             w, [&w] { w.SButCalcClick(); }, [&w] { return w.Valid(); }));
       },
       bkTraced, dfNone, "FrmPLS.Calculate(): {R}"},
      SetColorsRow(QStringLiteral("FrmPLS"),
                   [](const TPsCall &c, int PlotType) { return ChartOf(L(c), PlotType, false); }),
      VarListRow("function LoadDescriptors (VarList: TIntArray): integer;",
                 "FrmPLS.LoadDescriptors({VarList:list}): {R}",
                 [](const TPsCall &c, const TIntArray &cols) {
                   if (!ColumnsInDataSet(cols)) return -1;
                   LoadScriptVarList(L(c), L(c).RLInVars, cols);
                   return 0;
                 }),
      VarListRow("function LoadTargetVars (VarList: TIntArray): integer;",
                 "FrmPLS.LoadTargetVars({VarList:list}): {R}", LoadTargetVars),
      {"function PerformCrossVal (MinFact, MaxFact, SizeTestset, NRep: integer): integer;",
       [](TPsCall &c) { c.SetInt(PerformCrossVal(c)); }, bkTraced, dfNone,
       "FrmPLS.PerformCrossVal ({MinFact,MaxFact,SizeTestset,NRep}): {R}"},
      {"function SaveCvdLog (FName: string): integer;", [](TPsCall &c) { c.SetInt(SaveCvdLog(c)); },
       bkTraced, dfNone, "FrmPLS.SaveCvdLog (\"{FName}\"): {R}"},
      {"function SaveChart (Cht: integer; FName: string; BlackWht, InclCrossH, AdjustBGColor: "
       "boolean; Caption: string; BGColor: TColor): integer;",
       [](TPsCall &c) { c.SetInt(SaveChart(c)); }, bkTraced, dfNone,
       "FrmPLS.SaveChart ({Cht},\"{FName}\",{BlackWht,InclCrossH,AdjustBGColor:b},\"{Caption}\","
       "{BGColor:h8}): {R}"},
  };
}

}  // namespace

const TClassBinding &TFrmPLSBinding() {
  static const TClassBinding b{QStringLiteral("TFrmPLS"), Methods(), Properties()};
  return b;
}
