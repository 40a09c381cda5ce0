// The script class TFrmMLR: the multiple linear regression window driven as its user would,
// reached through FrmMLR once MLRGui opened it.
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "regression/frmmlr.h"
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/windowbindings/hostwindowhandles.h"
#include "scripting/windowbindings/pcamlrplsbindings.h"
#include "scripting/windowbindings/pcamlrplscommon.h"
#include "shell/currentdataset.h"

#include <QCheckBox>
#include <QTabWidget>

#include <algorithm>

namespace {

// Raises a script error when the user has closed the window, so the members below need no test of
// their own.
TFrmMLR &M(const TPsCall &c) {
  return ScriptWindow<TFrmMLR>(c);
}

// The cast holds because this function is handed only to the property rows of this class, whose
// instances are TFrmMLR windows.
void Redraw(TFrmModelWindow &w) {
  static_cast<TFrmMLR &>(w).RefreshAllMLRPlots();
}

// The switch as a click would set it: results reset, choice stored, Calculate re-evaluated.
void SetThroughOrigin(TFrmMLR &w, bool On) {
  w.OOButOffset->setChecked(On);
  // setChecked alone does not emit clicked in Qt, so handlers connected to that signal would not
  // run. It is emitted even when the switch already had the wanted state.
  emit w.OOButOffset->clicked(On);
}

std::vector<TPropertyRow> Properties() {
  // The shared rows of the model windows come first, then this window's own are added, and the
  // whole list is sorted.
  std::vector<TPropertyRow> rows = ModelWindowProperties(Redraw);
  rows.push_back({"ModelThroughOrigin", "boolean",
                  [](TPsCall &c) { c.SetBool(M(c).OOButOffset->isChecked()); },
                  [](TPsCall &c) { SetThroughOrigin(M(c), c.Bool(0)); }});
  // Scripts count the visible pages from 1, the helpers from 0. A written value is limited to 1 to
  // 7: 0 selects the first page and 12 is treated as 7.
  rows.push_back(
      {"ResultsTab", "integer", [](TPsCall &c) { c.SetInt(VisiblePageIndex(*M(c).Pages()) + 1); },
       [](TPsCall &c) { SelectVisiblePage(*M(c).Pages(), std::clamp(ArgI(c, 0), 1, 7) - 1); }});
  return SortedByName(std::move(rows));
}

TDEridi *ColoredChart(const TPsCall &c, int PlotType) {
  const TFrmMLR &w = M(c);
  TModelChart *const charts[] = {w.RCFit, w.RCClRes, w.RCHisto, w.RCResiduals, w.RCRegCoeff};
  // PlotType 1 to 5 follows the order of the array, so 3 is the histogram; another number gives
  // nullptr.
  return PlotType >= 1 && PlotType <= 5 ? charts[PlotType - 1]->Chart : nullptr;
}

// -1 no column of the data set; -2 a descriptor as well (it becomes the target all the same).
int LoadTargetVar(const TPsCall &c) {
  TFrmMLR &w = M(c);
  const int varix = ArgI(c, 0);
  if (varix < 1 || varix > CurrentDataTable().NrOfColumns()) return -1;
  // The descriptors are read before the target list is loaded. With descriptors 2 and 5, a varix
  // of 5 is loaded as the target and the result is -2; with 3 it is 0.
  const std::vector<int> descriptors = w.ListColumns(w.RLInVars);
  const bool both = std::find(descriptors.begin(), descriptors.end(), varix) != descriptors.end();
  LoadScriptVarList(w, w.RLTargetVar, {varix});
  return both ? -2 : 0;
}

std::vector<TBindingRow> Methods() {
  return {
      {"function Calculate: integer;",
       [](TPsCall &c) {
         // Calculation goes through the button's own click handler. The validity test is passed as
         // a function, so it need not be evaluated before the click.
         TFrmMLR &w = M(c);
         c.SetInt(CalculateResult(
             w, [&w] { w.SButCalcClick(); }, [&w] { return w.MLRValid(); }));
       },
       bkTraced, dfNone, "FrmMLR.Calculate(): {R}"},
      SetColorsRow(QStringLiteral("FrmMLR"), ColoredChart),
      VarListRow("function LoadDescriptors (VarList: TIntArray): integer;",
                 "FrmMLR.LoadDescriptors({VarList:list}): {R}",
                 [](const TPsCall &c, const TIntArray &cols) {
                   // The list is checked as a whole before loading, so a refused one leaves the
                   // window's descriptors as they were.
                   if (!ColumnsInDataSet(cols)) return -1;
                   LoadScriptVarList(M(c), M(c).RLInVars, cols);
                   return 0;
                 }),
      {"function LoadTargetVar (varix: integer): integer;",
       [](TPsCall &c) { c.SetInt(LoadTargetVar(c)); }, bkTraced, dfNone,
       "FrmMLR.LoadTargetVar({varix}): {R}"},
  };
}

}  // namespace

const TClassBinding &TFrmMLRBinding() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const TClassBinding b{QStringLiteral("TFrmMLR"), Methods(), Properties()};
  return b;
}
