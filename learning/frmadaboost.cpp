// The AdaBoost window: lists, settings, Calculate and the result pages.
#include "learning/frmadaboost.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "regression/regressioncharts.h"
#include "shell/currentdataset.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const TVarListValues AdaBValues{QStringLiteral("AdaBDataFName"), QStringLiteral("AdaBInVars"),
                                QStringLiteral("AdaBTarget")};

// Tab indices, used by setCurrentIndex, setTabVisible and PageChanged. BuildPages must add its
// pages in this order, and BuildScanPages then appends the tree scan before the learning-rate
// scan; a page moved there but not here would make the code hide or select the wrong tab.
enum TAdaBPage : int { pgFit, pgClassification, pgHisto, pgResiduals, pgTreeScan, pgLRateScan };

// TColor keeps red in its lowest byte, so 128 (0x000080) is a half-bright red.
constexpr TColor DarkRed = 128;

}  // namespace

// The order of the steps matters: ResetInterfaceToNoData writes into the charts, the axis list,
// the copy buttons and the metrics grid, so it can run only after BuildPages has created them.
TFrmAdaBoost::TFrmAdaBoost(QWidget *parent)
    : TFrmModelWindow(QString::fromLatin1(AdaBoostClass), QStringLiteral("Adaboost Model"),
                      AdaBValues, parent) {
  setObjectName(QStringLiteral("FrmAdaBoost"));
  setWindowTitle(QStringLiteral("BF_Create an Adaboost Model"));
  // The width's minimum is the layout's, which follows the translated texts.
  setMinimumHeight(658);
  DptMark = 26;
  DptClColor = true;
  DptSymbol = 0;
  DptBaseCol = 0;
  SButCalc->setToolTip(QStringLiteral("BF_calculate MLR model"));
  connect(SButCalc, &QToolButton::clicked, this, &TFrmAdaBoost::SButCalcClick);
  SButSetup = NewPlotSymbolsButton();
  BuildLeftColumn();
  BuildPages();
  ResetInterfaceToNoData();
  SetBroadcastForm(this);
}

void TFrmAdaBoost::BuildLeftColumn() {
  NewRegressionLists(QStringLiteral("MSG_select_AdaBoostInvars"),
                     QStringLiteral("MSG_select_AdaBoostTargetvar"));
  RLInVars->SetEmptyMessage(Tr(QStringLiteral("MSG_ADAB_CLICKDESCR")));
  RLTargetVar->SetEmptyMessage(Tr(QStringLiteral("MSG_ADAB_CLICKDEPVAR")));
  for (TReportListView *list : {RLInVars, RLTargetVar}) {
    list->SetColor(TReportListView::rlcEmptyMsg, DarkRed);
    list->setMinimumWidth(250);
  }
  NIONTRees = NewNumField(this, "NIONTRees", itInt, 5, 500, 50);
  NIOTreeDepth = NewNumField(this, "NIOTreeDepth", itInt, 1, 10, 2);
  NIOLearnRate = NewNumField(this, "NIOLearnRate", itFixPoint, 0.1, 5.0, 1.0);
  AddParameterGrid({{nullptr, "BF_#Trees", NIONTRees},
                    {nullptr, "BF_Tree Depth", NIOTreeDepth},
                    {nullptr, "BF_Lrn.Rate", NIOLearnRate}});
}

void TFrmAdaBoost::BuildPages() {
  QWidget *fit = NewResultPage("TSActEstim", "BF_Actual vs. Estimated");
  RCFit = NewChart(fit, "RCFit", true);
  RCFit->ZoomToAll = [this] { DrawFit(true); };
  SButCopyFit = NewChartButton(RCFit, "SButCopyFit", QStringLiteral("Y"),
                               QStringLiteral("BF_copy estimated values to matrix clipboard"));

  QWidget *classes = NewResultPage("TSDiscrim", "BF_Classification Results");
  RCROC = NewChart(classes, "RCROC", false);
  SGStatus = NewMetricsGrid(RCROC, 7);
  RCClRes = NewChart(classes, "RCClRes", true);
  RCClRes->ZoomToAll = [this] {
    if (!FResults.AdaboostValid) return;
    RCClRes->Chart->SetRange(1, -1, FResults.DichoV1, 3, FResults.DichoV2);
    RCClRes->Chart->AutoRangeYOnly(1, 5);
  };
  SButCopyFitCl = NewChartButton(RCClRes, "SButCopyFitCl", QStringLiteral("Y"),
                                 QStringLiteral("BF_copy estimated values to matrix clipboard"));
  RCClRes->NameOfTag = [](int Tag) {
    return QString::number(Tag) + QStringLiteral(": ") + CurrentDataTable().RowName(Tag);
  };
  RCROC->NameOfTag = [](int) { return QString(); };

  QWidget *histo = NewResultPage("TSResidDistri", "BF_Distribution of Residuals");
  RCHisto = NewChart(histo, "RCHisto", false);

  QWidget *resid = NewResultPage("TSResidPlot", "BF_Residuals");
  RLXVars =
      NewResidualAxisList(resid, QStringLiteral("BF_X-Axis"), [this] { DrawResiduals(true); });
  RCResiduals = NewChart(resid, "RCResiduals", true);
  RCResiduals->ZoomToAll = [this] { DrawResiduals(true); };
  SButCopyResid = NewChartButton(RCResiduals, "SButCopyResid", QStringLiteral("R"),
                                 QStringLiteral("BF_copy residuals to matrix clipboard"));

  for (QToolButton *b : {SButCopyFit, SButCopyFitCl})
    connect(b, &QToolButton::clicked, this, [this] {
      CopyColumnToMatClipboard(QStringLiteral("Adab.Y-Hat"), {}, FResults.EstY, RowsWithTarget());
    });
  connect(SButCopyResid, &QToolButton::clicked, this, [this] {
    CopyColumnToMatClipboard(QStringLiteral("MLR Residuals"), QStringLiteral("Residuals"),
                             FResults.ResidVec, RowsWithTarget());
  });
  BuildScanPages();
  // Connected last: QTabWidget emits currentChanged when its first tab is added, and PageChanged
  // would then run in a half-built window.
  connect(Pages(), &QTabWidget::currentChanged, this, &TFrmAdaBoost::PageChanged);
}

void TFrmAdaBoost::PageChanged(int Page) {
  StatusPanel()->setVisible(Page != pgHisto && Page != pgLRateScan);
  CBoxUseClassColors->setVisible(Page != pgClassification && Page != pgTreeScan);
}

// Rounds to the nearest whole number instead of cutting off, so 49.9999 gives 50 and not 49.
int TFrmAdaBoost::WholeValue(const TNumIO *Input) {
  return int(std::lround(Input->Value()));
}

// ---- state

bool TFrmAdaBoost::Classification() const {
  // The mode has no field of its own: the visibility of this tab is the state. DecideMode sets it,
  // and Fit, UpdateCalcEnabled, the drawing code and the scans read it here, so whoever shows or
  // hides the tab also switches between classifier and regressor.
  return Pages()->isTabVisible(pgClassification);
}

QString TFrmAdaBoost::HelpTopic() const {
  return QStringLiteral("adaboost");
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored; it must not wipe the results, and neither must a show during a run. Otherwise the
// order counts: the restored target list feeds DecideMode, and the mode feeds UpdateCalcEnabled.
void TFrmAdaBoost::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  if (event->spontaneous() || Running()) return;
  ResetInterfaceToNoData();
  RestoreVarListsFromSettings();
  DecideMode();
  UpdateCalcEnabled();
}

void TFrmAdaBoost::DecideMode() {
  const std::vector<int> target = ListColumns(RLTargetVar);
  Pages()->setTabVisible(pgClassification,
                         !target.empty() && CurrentDataTable().IsDichotomousColumn(target.front()));
}

void TFrmAdaBoost::UpdateCalcEnabled() {
  const std::vector<int> target = ListColumns(RLTargetVar);
  double v1 = 0, v2 = 0;
  // A regression target needs no further test here. In classification mode the column must also
  // pass CheckDichotomousColumn; v1 and v2 just receive the two values and are not used further.
  const bool targetFits =
      !Classification() ||
      (!target.empty() && CurrentDataTable().CheckDichotomousColumn(target.front(), v1, v2));
  SButCalc->setEnabled(!Running() && RLInVars->NrOfRows() > 0 && RLTargetVar->NrOfRows() > 0 &&
                       targetFits);
}

void TFrmAdaBoost::ListUsed(TReportListView *List) {
  // DecideMode goes first because UpdateCalcEnabled asks Classification(). A change in the
  // descriptor list leaves the mode alone.
  if (List == RLTargetVar) DecideMode();
  UpdateCalcEnabled();
}

// Clearing AdaboostValid takes the results out of use: the drawing methods return at once while it
// is false, and FillStatusGrid at the end passes no values. The numbers in FResults are not erased
// here, so code that reads them must test the flag first.
void TFrmAdaBoost::ResetInterfaceToNoData() {
  Pages()->setCurrentIndex(pgFit);
  FResults.AdaboostValid = false;
  RLXVars->SetNrOfRows(0);
  const QString notYet = Tr(QStringLiteral("MSG_ADAB_NOTYETCALC"));
  for (TModelChart *c : {RCFit, RCResiduals, RCHisto}) ShowChartMessage(*c->Chart, notYet);
  ShowChartMessage(*RCClRes->Chart, Tr(QStringLiteral("MSG_LDA_NOTYETCALC")));
  ShowChartMessage(*RCROC->Chart, Tr(QStringLiteral("MSG_LDA_NOTYETCALC_SHORT")));
  RCResiduals->Chart->CrossHairSetup(1, 0x808080, chOff, psSolid, 1);
  for (QToolButton *b : {SButCopyFit, SButCopyFitCl, SButCopyResid}) b->setEnabled(false);
  FillStatusGrid();
}

// The braces fill TAdaBoostParams by position, so the order here has to follow its fields: number
// of trees, depth, learning rate.
TAdaBoostParams TFrmAdaBoost::Params() const {
  return {WholeValue(NIONTRees), WholeValue(NIOTreeDepth), NIOLearnRate->Value()};
}

TAdaBoostFit TFrmAdaBoost::Fit() const {
  const TScriptService &s = ScriptService();
  return Classification() ? s.AdaBoostClassifier : s.AdaBoostRegressor;
}

// Entry r - 1 stands for table row r, so row 3 is has[2]. The column comes from FInput, which
// CheckInput must have filled with a real target before this is called.
std::vector<bool> TFrmAdaBoost::RowsWithTarget() const {
  const TDataTable &data = CurrentDataTable();
  std::vector<bool> has(size_t(data.NrOfRows()));
  for (int r = 1; r <= data.NrOfRows(); ++r)
    has[size_t(r - 1)] = (data.CellState(FInput.OutColumn, r) & csNotNumber) == 0;
  return has;
}

// EstY must hold an entry for each table row, rows without a target included, because it is
// indexed by the table row and not by a running count. The row number travels with the point, so a
// point can be traced back to its row although others were skipped.
std::vector<TRowPoint> TFrmAdaBoost::FittedPoints() const {
  const TDataTable &data = CurrentDataTable();
  std::vector<TRowPoint> points;
  const std::vector<bool> has = RowsWithTarget();
  for (int r = 1; r <= int(has.size()); ++r)
    if (has[size_t(r - 1)])
      points.push_back({r, data.Elem(FInput.OutColumn, r), FResults.EstY[size_t(r - 1)]});
  return points;
}

// ---- calculation

bool TFrmAdaBoost::CheckInput() {
  const std::vector<int> targets = ListColumns(RLTargetVar);
  // Column 0 stands for no target chosen. The verdict is in FInput.Check, and the drawing code
  // later reads the same FInput for the target column and the number of descriptors.
  FInput = CheckAdaBoostInput(CurrentDataTable(), ListColumns(RLInVars),
                              targets.empty() ? 0 : targets[0]);
  if (FInput.Check == abcNoDescriptor) {
    PBar->hide();
    MsgDialog(Tr(QStringLiteral("MSG_ADAB_NODESCRIPTOR")), mtError, {mbOK}, 0);
    return false;
  }
  // A warning and no refusal: the run goes on with the target among the descriptors unless the
  // switch below rejects the input.
  if (FInput.TargetAmongDescriptors)
    MsgDialog(Tr(QStringLiteral("MSG_ADAB_INDEPVARSCONTAINTARGET")), mtWarning, {mbOK}, 0);
  switch (FInput.Check) {
    case abcTooManyVars:
      // The first number is numcellsmin - 2, the second the count selected: with numcellsmin 10
      // and 9 descriptors the message gets 8 and 9.
      MsgDialog(Tr(QStringLiteral("MSG_ADAB_TOOMANYVARS"),
                   {QString::number(FInput.numcellsmin - 2), QString::number(FInput.NrSelcol())}),
                mtError, {mbOK}, 0);
      return false;
    case abcNoTarget:
      MsgDialog(Tr(QStringLiteral("MSG_ADAB_NOTARGET")), mtError, {mbOK}, 0);
      return false;
    case abcEmptyCell:
      MsgDialog(Tr(FInput.EmptyCell.Key, FInput.EmptyCell.Params), mtError, {mbOK}, 0);
      return false;
    case abcNonEqualRows:
      MsgDialog(Tr(QStringLiteral("MSG_ADAB_NONEQUALROWS")), mtError, {mbOK}, 0);
      return false;
    default:
      return true;
  }
}

void TFrmAdaBoost::SButCalcClick() {
  if (Running() || !CheckInput()) return;
  const TAdaBoostData data = AdaBoostData(CurrentDataTable(), FInput);
  const TAdaBoostFit fit = Fit();
  const bool classification = Classification();
  bool ok = false;
  // Preset for an empty fit function: the lambda then leaves ok false, and this text reaches the
  // message box.
  QString error = QStringLiteral("Python is not available");
  bool aborted = false;
  const bool done = RunInPlace([&] {
    if (fit)
      ok = CalculateAdaBoost(FResults, fit, data, Params(), FInput.NrSelcol(), classification,
                             error);
    aborted = CalcAbort.load();
  });
  UpdateUnmarkButtons();
  // An aborted fit has said so in the status bar; its KeyboardInterrupt is no error.
  if (!done || (!ok && aborted)) return;
  if (!ok) {
    MsgDialog(Tr(QStringLiteral("MSG_ADABOOST_ERROR"), {error}), mtError, {mbOK}, 0);
    return;
  }
  // The list is filled first; its rows 1 and 2 are then overwritten with the translated texts for
  // the estimates and the row number, which DrawResiduals meets as axis -1 and 0.
  FillResidualAxisList(RLXVars, FInput.SelColumns);
  RLXVars->SetElem(2, 1, Tr(QStringLiteral("y-hat")));
  RLXVars->SetElem(2, 2, Tr(QStringLiteral("Obj.No.")));
  for (QToolButton *b : {SButCopyFit, SButCopyFitCl, SButCopyResid}) b->setEnabled(true);
  DrawResiduals(true);
  DrawFit(true);
  DrawHistogram();
  DrawClassification(true);
}

// ---- drawing

void TFrmAdaBoost::RedrawCharts(bool Rescale) {
  // The histogram is absent here because it takes no point style: marks and colours do not alter
  // it, so SButCalcClick draws it once after a fit.
  DrawResiduals(Rescale);
  DrawFit(Rescale);
  DrawClassification(Rescale);
}

void TFrmAdaBoost::RefreshAllMLRPlots() {
  RedrawCharts(false);
}

void TFrmAdaBoost::DrawFit(bool Rescale) {
  if (!FResults.AdaboostValid) return;
  const TDataTable &data = CurrentDataTable();
  TDEridi &c = *RCFit->Chart;
  DrawFitChart(c, {&data, FInput.OutColumn, PointStyle()}, FittedPoints(), Rescale,
               Tr(QStringLiteral("Actual Data")), Tr(QStringLiteral("Estimated Data")));
  c.SetCaption(QStringLiteral("r2 = ") + strff(FResults.RXY * FResults.RXY, 1, 6));
}

void TFrmAdaBoost::DrawResiduals(bool Rescale) {
  if (!FResults.AdaboostValid) return;
  const TDataTable &data = CurrentDataTable();
  const int axis = ResidualAxis(RLXVars);
  const std::vector<bool> has = RowsWithTarget();
  std::vector<TRowPoint> points;
  for (int r = 1; r <= int(has.size()); ++r) {
    if (!has[size_t(r - 1)]) continue;
    // Axis -1 puts the estimate on x, 0 the row number, and a positive value the table column of
    // that number.
    const double x = axis == -1  ? FResults.EstY[size_t(r - 1)]
                     : axis == 0 ? double(r)
                                 : data.Elem(axis, r);
    points.push_back({r, x, FResults.ResidVec[size_t(r - 1)]});
  }
  TDEridi &c = *RCResiduals->Chart;
  TResidualSpec spec;
  spec.ByRowNumber = axis == 0;
  spec.Rows = data.NrOfRows();
  if (axis > 0) {
    spec.XCaption = data.ColName(axis);
    // The deviation does not depend on the x axis, so for a descriptor axis the caption already on
    // the chart is passed back and stays.
    spec.Caption = c.Caption();
  } else {
    spec.XCaption = Tr(axis == 0 ? QStringLiteral("Obj.No.") : QStringLiteral("y-hat"));
    // With as many descriptors as numcellsmin, say 12 and 12, the caption is fixed as s=0 and
    // AdaBoostResidualDeviation is not called.
    spec.Caption =
        FInput.NrSelcol() == FInput.numcellsmin
            ? QStringLiteral("s=0")
            : QStringLiteral("s=") + ShownNumber(AdaBoostResidualDeviation(
                                         FResults, FInput.numcellsmin, FInput.NrSelcol(), 0));
  }
  DrawResidualChart(c, {&data, FInput.OutColumn, PointStyle()}, points, spec, Rescale);
}

void TFrmAdaBoost::DrawHistogram() {
  if (!FResults.AdaboostValid) return;
  const TDataTable &data = CurrentDataTable();
  TDoubleArray residuals;
  const std::vector<bool> has = RowsWithTarget();
  for (size_t i = 0; i < has.size(); ++i)
    if (has[i]) residuals.push_back(FResults.ResidVec[i]);
  THistogramSpec spec;
  spec.Rows = data.NrOfRows();
  spec.MinResid = FResults.MinResid;
  spec.MaxResid = FResults.MaxResid;
  spec.MeanDiff = FResults.Stats.MeanDiff();
  spec.StdDevDiff = FResults.Stats.StdDevDiff();
  spec.XCaption = Tr(QStringLiteral("MSG_residualsof"), {data.ColName(FInput.OutColumn)});
  spec.YCaption = Tr(QStringLiteral("MSG_count"));
  DrawResidualHistogram(*RCHisto->Chart, residuals, spec);
}

void TFrmAdaBoost::DrawClassification(bool Rescale) {
  if (!FResults.AdaboostValid || !Classification() || FInput.OutColumn == 0) return;
  const TDataTable &data = CurrentDataTable();
  const QString target = data.ColName(FInput.OutColumn);
  TClassBandSpec spec{FResults.DichoV1, FResults.DichoV2, FResults.OptThresh, target,
                      Tr(QStringLiteral("classification results"))};
  TDEridi &c = *RCClRes->Chart;
  // The ends of x are saved before DrawClassificationChart can change the scales. Without
  // rescaling they are put back, while y takes the range the chart has after drawing, so it is the
  // zoom in x that a redraw preserves.
  const double xLo = c.ScaleX(1).RangeLow(), xHi = c.ScaleX(1).RangeHigh();
  DrawClassificationChart(c, {&data, FInput.OutColumn, PointStyle()}, FittedPoints(), spec);
  if (!Rescale) c.SetRange(1, xLo, c.ScaleY(1).RangeLow(), xHi, c.ScaleY(1).RangeHigh());
  DrawROCChart(*RCROC->Chart, FResults.ROCCoords, FResults.BestROC,
               Tr(QStringLiteral("ROC Curve of the variable"), {target}),
               Tr(QStringLiteral("BF_false positive rate")),
               Tr(QStringLiteral("BF_true positive rate")));
  FResults.CFEval.CalcConfusionMatrix(FResults.OptThresh);
  FillStatusGrid();
}

void TFrmAdaBoost::FillStatusGrid() {
  const bool valid = FResults.AdaboostValid && Classification() && FInput.OutColumn > 0;
  const TCFEvaluator &e = FResults.CFEval;
  // The array is built even without valid results, but then a null pointer and an empty name are
  // passed on, so stale numbers do not reach the grid.
  const std::array<double, 6> values = {e.TpRate(),         e.FpRate(),   FResults.AUC,
                                        FResults.OptThresh, e.Accuracy(), e.MatthewsCorr()};
  FillClassifierMetrics(SGStatus, valid ? CurrentDataTable().ColName(FInput.OutColumn) : QString(),
                        valid ? &values : nullptr);
}
