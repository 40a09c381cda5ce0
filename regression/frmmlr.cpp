// The multiple linear regression window.
#include "regression/frmmlr.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "regression/mlrreport.h"
#include "regression/regressioncharts.h"
#include "shell/commdata.h"
#include "shell/configlaunchers.h"
#include "shell/currentdataset.h"
#include "shell/fileopener.h"
#include "shell/frmdatalist.h"
#include "shell/frmvarelo.h"
#include "shell/launchers.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Runs the regression window and its second mode, linear discriminant analysis. The constructor
// builds the lists, switches and pages, and SetLaunchMode then shows the pages of one mode. A
// click on calculate copies the input into a TMLRSetup, clears the old results, runs CalcMLR and
// the report through RunForResult, and moves setup and result into FSetup and FResult. FValid
// tells whether those two belong to what is shown: the drawing methods return at once while it is
// false, so it has to be set before ShowResults. The mode has no field of its own; it is read back
// from the visibility of the classification page.
const TVarListValues MLRValues{QStringLiteral("MLRDataFName"), QStringLiteral("MLRInVars"),
                               QStringLiteral("MLRTarget")};
// Holds the text "TRUE" or "FALSE" under MainRegKey. Only the exact text "TRUE" switches the model
// through the origin back on.
const QString ThroughZeroValue = QStringLiteral("MLRModelThroughZero");

// The values double as tab indices, so their order must match both PageNames and the order of the
// AddPage calls in BuildPages. A page inserted in the middle has to be inserted in all three
// places.
enum TMLRPage : int { pgFit, pgClassification, pgHisto, pgResiduals, pgCoeffs, pgDetails };
const char *const PageNames[] = {"TSActEstim",  "TSDiscrim",  "TSResidDistri",
                                 "TSResidPlot", "TSRegCoeff", "TSDetails"};
// Returns the untranslated key; callers pass it through Tr. The short form goes where there is
// little room or plain text is enough, such as the ROC chart and the report memo.
QString NotYetKey(bool Discriminant, bool Short) {
  if (Discriminant)
    return Short ? QStringLiteral("MSG_LDA_NOTYETCALC_SHORT")
                 : QStringLiteral("MSG_LDA_NOTYETCALC");
  return Short ? QStringLiteral("MSG_MLR_NOTYETCALC_SHORT") : QStringLiteral("MSG_MLR_NOTYETCALC");
}

}  // namespace

// The lists and OOButOffset must exist before SetLaunchMode runs, because it changes the switch
// and resets the pages built by BuildPages.
TFrmMLR::TFrmMLR(QWidget *parent)
    : TFrmModelWindow(QString::fromLatin1(MLRClass), QStringLiteral("Multiple Linear Regression"),
                      MLRValues, parent) {
  setObjectName(QStringLiteral("FrmMLR"));
  setWindowTitle(QStringLiteral("BF_Calculate MLR Model"));
  resize(800, 620);
  connect(SButCalc, &QToolButton::clicked, this, &TFrmMLR::SButCalcClick);
  SButBuildModel =
      NewButton("SButBuildModel", QStringLiteral("BF_Save Model"), QStringLiteral("BF_Save Model"));
  connect(SButBuildModel, &QToolButton::clicked, this, &TFrmMLR::BButBuildModelClick);
  SButForwSel = NewButton("SButForwSel", QStringLiteral("BF_Variable Selection"),
                          QStringLiteral("BF_automatic variable selection"));
  connect(SButForwSel, &QToolButton::clicked, this, &TFrmMLR::OpenVarSelWindow);
  SButVIF =
      NewButton("SButVIF", QStringLiteral("VIF"),
                QStringLiteral("BF_checking for multicollinearities of independent variables"));
  connect(SButVIF, &QToolButton::clicked, this, &TFrmMLR::OpenVIFWindow);
  SButSetup = NewPlotSymbolsButton();

  NewRegressionLists(QStringLiteral("MSG_select_MLRinvars"),
                     QStringLiteral("MSG_select_MLRtarget"));
  OOButOffset = NewChoiceSwitch("OOButOffset", QStringLiteral("BF_model through origin"));
  BuildPages();
  SetLaunchMode(lmRegression);
  // Cleared again so that the first mode set after construction passes the early return in
  // SetLaunchMode, even when it is regression once more.
  FModeSet = false;
  SetBroadcastForm(this);
}

void TFrmMLR::BuildPages() {
  QWidget *fit = AddPage(Pages(), PageNames[pgFit], QStringLiteral("BF_Actual vs. Estimated"));
  RCFit = NewChart(fit, "RCFit", true);
  // A zoom to all is a full redraw with fresh scales, so the chart's hook just calls the drawing
  // method with Rescale set.
  RCFit->ZoomToAll = [this] { DrawFit(true); };
  SButCopyEst = NewChartButton(RCFit, "SButCopyEst", QStringLiteral("Y"),
                               QStringLiteral("BF_copy estimated values to matrix clipboard"));

  QWidget *classes =
      AddPage(Pages(), PageNames[pgClassification], QStringLiteral("BF_Classification Results"));
  RCClRes = NewChart(classes, "RCClRes", true);
  RCClRes->ZoomToAll = [this] { DrawClassification(); };
  SButCopyEstLDA = NewChartButton(RCClRes, "SButCopyEstLDA", QStringLiteral("Y"),
                                  QStringLiteral("BF_copy estimated values to matrix clipboard"));
  RCROC = NewChart(classes, "RCROC", false);
  SGStatus = NewMetricsGrid(RCROC, 7);

  QWidget *histo =
      AddPage(Pages(), PageNames[pgHisto], QStringLiteral("BF_Distribution of Residuals"));
  RCHisto = NewChart(histo, "RCHisto", false);

  QWidget *resid = AddPage(Pages(), PageNames[pgResiduals], QStringLiteral("BF_Residuals"));
  RLXVars = NewResidualAxisList(resid, QString(), [this] { DrawResiduals(true); });
  RCResiduals = NewChart(resid, "RCResiduals", true);
  RCResiduals->ZoomToAll = [this] { DrawResiduals(true); };
  SButCopyResid = NewChartButton(RCResiduals, "SButCopyResid", QStringLiteral("R"),
                                 QStringLiteral("BF_copy residuals to matrix clipboard"));
  RCCooksD = NewChart(resid, "RCCooksD", true);
  RCCooksD->ZoomToAll = [this] { DrawCooks(RCCooksD->Chart->CrossHairPosY(1), true); };
  SButMarkInfluential = NewChartButton(RCCooksD, "SButMarkInfluential", QStringLiteral("!"),
                                       QStringLiteral("BF_mark the influential data points"));
  // While the cross-hair is dragged, the chart is redrawn with the new threshold but without
  // rescaling. Rescaling here would set the cross-hair position from inside its own move handler.
  RCCooksD->Chart->OnCrossHairMove = [this](QObject *, int) {
    DrawCooks(RCCooksD->Chart->CrossHairPosY(1), false);
  };

  QWidget *coeffs = AddPage(Pages(), PageNames[pgCoeffs], QStringLiteral("BF_Regr.Coeffs."));
  RCRegCoeff = NewChart(coeffs, "RCRegCoeff", false);

  // Tags count from 1 into the descriptors of the last calculation, not into the table's columns.
  // With SelColumns {4, 7}, tag 2 gives the name of column 7; a tag outside the range gives an
  // empty name.
  RCRegCoeff->NameOfTag = [this](int Tag) {
    return Tag >= 1 && Tag <= int(FSetup.SelColumns.size())
               ? CurrentDataTable().ColName(FSetup.SelColumns[size_t(Tag - 1)])
               : QString();
  };
  // Here the tag is the row number itself, so row 5 reads as "5: " followed by its row name.
  RCClRes->NameOfTag = [](int Tag) {
    return QString::number(Tag) + QStringLiteral(": ") + CurrentDataTable().RowName(Tag);
  };
  RCROC->NameOfTag = [](int) { return QString(); };

  QWidget *details = AddPage(Pages(), PageNames[pgDetails], QStringLiteral("BF_Details"));
  MemoReport = NewReportMemo(details, "MemoReport");

  // The copy buttons read FResult at the time of the click, so one connection serves each later
  // calculation. They are disabled whenever the results are reset.
  connect(SButCopyEst, &QToolButton::clicked, this, [this] {
    CopyColumnToMatClipboard(QStringLiteral("MLR Y-Hat"), {}, FResult.EstY, FResult.Used);
  });
  connect(SButCopyEstLDA, &QToolButton::clicked, this, [this] {
    CopyColumnToMatClipboard(QStringLiteral("LDA Y-Hat"), {}, FResult.EstY, FResult.Used);
  });
  connect(SButCopyResid, &QToolButton::clicked, this, [this] {
    CopyColumnToMatClipboard(QStringLiteral("MLR Residuals"), QStringLiteral("Residuals"),
                             FResult.Residuals, FResult.Used);
  });
  connect(SButMarkInfluential, &QToolButton::clicked, this, &TFrmMLR::MarkInfluentialClick);
  // The class colour switch stays hidden in discriminant mode on whichever page is chosen, and in
  // regression mode on the coefficients page.
  connect(Pages(), &QTabWidget::currentChanged, this, [this](int page) {
    StatusPanel()->setVisible(page == pgFit || page == pgClassification || page == pgResiduals ||
                              page == pgCoeffs);
    CBoxUseClassColors->setVisible(!Discriminant() && page != pgClassification && page != pgCoeffs);
  });
}

// ---- modes

bool TFrmMLR::Discriminant() const {
  // The tab's visibility is the only record of the mode. Code that hides or shows this page for
  // another reason would switch the mode too.
  return Pages()->isTabVisible(pgClassification);
}

int TFrmMLR::LaunchMode() const {
  return Discriminant() ? lmDiscriminant : lmRegression;
}

void TFrmMLR::SetLaunchMode(int Mode) {
  // Any value other than lmDiscriminant counts as regression.
  const bool discriminant = Mode == lmDiscriminant;
  // Opening the window again in its mode brings it back with its lists and results.
  if (FModeSet && discriminant == Discriminant()) return;
  FModeSet = true;
  // The coefficients and details pages are not touched, as both modes use them.
  for (int page : {pgFit, pgHisto, pgResiduals}) Pages()->setTabVisible(page, !discriminant);
  Pages()->setTabVisible(pgClassification, discriminant);
  OOButOffset->setVisible(!discriminant);
  // The switch is hidden in discriminant mode, but SButCalcClick still reads it; a check left
  // behind would force the discriminant model through the origin.
  if (discriminant) OOButOffset->setChecked(false);
  CBoxUseClassColors->setVisible(!discriminant);
  setWindowTitle(Tr(discriminant ? QStringLiteral("Linear Discriminant Analysis")
                                 : QStringLiteral("Multiple Linear Regression")));
  // Must follow the change of the tabs, because the reset asks Discriminant() which page to select
  // and which messages to show.
  ResetInterfaceToNoData();
}

QString TFrmMLR::HelpTopic() const {
  return Discriminant() ? QStringLiteral("lda_calc_model") : QStringLiteral("mlr_calc_model");
}

void TFrmMLR::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  // Only the first showing restores the stored choice; hiding and showing the window later keeps
  // its lists and results.
  if (FRestored) return;
  FRestored = true;
  RestoreFromRegistry();
}

void TFrmMLR::RestoreFromRegistry() {
  ResetInterfaceToNoData();
  ReloadVarLists();
  // A stored "TRUE" is ignored in discriminant mode, where the switch has to stay off.
  OOButOffset->setChecked(!Discriminant() &&
                          GetRegValue(HKEY_CURRENT_USER, MainRegKey, ThroughZeroValue) ==
                              QLatin1String("TRUE"));
  UpdateCalcEnabled();
}

void TFrmMLR::StoreMLRVarsInRegistry() {
  StoreVarListsInSettings();
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, ThroughZeroValue,
              OOButOffset->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

// The flag from CalcAllowed is dropped here, since this only sets button states. The message about
// an unsuitable target comes from ListUsed, so it appears on a user's choice and not on every
// update.
void TFrmMLR::UpdateCalcEnabled() {
  bool notDichotomous = false;
  SButCalc->setEnabled(CalcAllowed(notDichotomous));
  // The neighbour windows are reached by class name, so their buttons are enabled only when that
  // class is registered. The VIF check also needs at least one descriptor.
  SButForwSel->setEnabled(WindowClassRegistered(QStringLiteral("TFrmMLRVarsel")));
  SButVIF->setEnabled(WindowClassRegistered(QStringLiteral("TFrmMultiCollin")) &&
                      RLInVars->NrOfRows() > 0);
}

// An empty target list is passed on as column 0, which is no valid column because columns count
// from 1. TargetNotDichotomous is an output that ListUsed turns into a message.
bool TFrmMLR::CalcAllowed(bool &TargetNotDichotomous) const {
  const std::vector<int> target = ListColumns(RLTargetVar);
  return MLRCalcAllowed(CurrentDataTable(), Discriminant(), RLTargetVar->NrOfRows(),
                        RLInVars->NrOfRows(), target.empty() ? 0 : target.front(),
                        TargetNotDichotomous);
}

// CalcAllowed is called for its flag alone; its return value does not matter here. Changes to the
// descriptor list, or in regression mode, raise no message.
void TFrmMLR::ListUsed(TReportListView *List) {
  if (List != RLTargetVar || !Discriminant()) return;
  bool notDichotomous = false;
  CalcAllowed(notDichotomous);
  if (notDichotomous) MsgDialog(Tr(QStringLiteral("MSG_LDA_NOTDICHOTARGET")), mtError, {mbOK}, 0);
}

// ---- reset and drawing

void TFrmMLR::ResetInterfaceToNoData() {
  // FSetup and FResult keep their old contents; clearing FValid is what puts them out of use. It
  // must be cleared before FillStatusGrid, which would otherwise fill the grid with the old
  // figures.
  const bool d = Discriminant();
  Pages()->setCurrentIndex(d ? pgClassification : pgFit);
  FValid = false;
  SButBuildModel->setEnabled(false);
  for (QToolButton *b : {SButCopyEst, SButCopyEstLDA, SButCopyResid, SButMarkInfluential})
    b->setEnabled(false);
  RLXVars->SetNrOfRows(0);
  const QString notYet = Tr(NotYetKey(false, false));
  for (TModelChart *c : {RCFit, RCHisto, RCResiduals, RCCooksD})
    ShowChartMessage(*c->Chart, notYet);
  // The coefficients chart is shared, so its message follows the mode. The other charts belong to
  // one mode and get that mode's message even while hidden.
  ShowChartMessage(*RCRegCoeff->Chart, d ? Tr(NotYetKey(true, false)) : notYet);
  ShowChartMessage(*RCClRes->Chart, Tr(NotYetKey(true, false)));
  ShowChartMessage(*RCROC->Chart, Tr(NotYetKey(true, true)));
  MemoReport->setPlainText(Tr(NotYetKey(d, true)));
  FillStatusGrid();
}

// Without a valid result the grid gets an empty name and a null pointer in place of the figures.
void TFrmMLR::FillStatusGrid() {
  const std::array<double, 6> values = {FResult.TPRate,    FResult.FPRate,   FResult.AUC,
                                        FResult.OptThresh, FResult.Accuracy, FResult.MCC};
  FillClassifierMetrics(SGStatus, FValid ? CurrentDataTable().ColName(FSetup.OutColumn) : QString(),
                        FValid ? &values : nullptr);
}

void TFrmMLR::FillResidualAxes() {
  FillResidualAxisList(RLXVars, FSetup.SelColumns);
}

void TFrmMLR::DrawResiduals(bool Rescale) {
  if (!FValid) return;
  const TDataTable &data = CurrentDataTable();
  DrawResultResiduals(*RCResiduals->Chart, {&data, FSetup.OutColumn, PointStyle()}, FSetup, FResult,
                      ResidualAxis(RLXVars), Rescale);
}

void TFrmMLR::DrawCooks(double Threshold, bool Rescale) {
  if (!FValid) return;
  std::vector<TRowPoint> points;
  // CooksDist has a place for each table row, used or not, so row r is read at r - 1: row 12 is at
  // index 11.
  for (int r : FSetup.UsedRows) points.push_back({r, double(r), FResult.CooksDist[size_t(r - 1)]});
  TDEridi &c = *RCCooksD->Chart;
  DrawCooksChart(c, points, FSetup.Rows, Threshold, Rescale);
  c.SetCaption(Tr(QStringLiteral("BF_Cook's D")));
  c.ScalePropsX(1)->SetCaption(Tr(QStringLiteral("BF_Obj.No.")));
  c.CrossHairSetup(1, 0x808080, chHoriz, psSolid, 1);
  // In a drag the threshold came from the cross-hair, so the position is written only on a full
  // redraw. Dragging is then offered unless the chart's Mark button is checked.
  if (Rescale) {
    c.CrossHairSetPos(1, 0, Threshold);
    if (!RCCooksD->Mark->isChecked()) c.SetMouseAction(maDragCrossH);
  }
}

void TFrmMLR::DrawClassification() {
  if (!FValid || !Discriminant()) return;
  const TDataTable &data = CurrentDataTable();
  std::vector<TRowPoint> points;
  // Y is packed to the used rows while EstY follows the table rows. With UsedRows {1, 3, 4}, i = 1
  // means row 3, its actual value is Y[1] and its estimate EstY[2]. Mixing the two indices would
  // pair values of different rows.
  for (size_t i = 0; i < FSetup.UsedRows.size(); ++i) {
    const int r = FSetup.UsedRows[i];
    points.push_back({r, FSetup.Y[i], FResult.EstY[size_t(r - 1)]});
  }
  TClassBandSpec spec;
  spec.V1 = FResult.DichoV1;
  spec.V2 = FResult.DichoV2;
  spec.Threshold = FResult.OptThresh;
  spec.TargetName = data.ColName(FSetup.OutColumn);
  spec.Caption = Tr(QStringLiteral("classification results"));
  DrawClassificationChart(*RCClRes->Chart, {&data, FSetup.OutColumn, PointStyle()}, points, spec);
  DrawROCChart(*RCROC->Chart, FResult.ROCCoords, FResult.BestROC,
               Tr(QStringLiteral("ROC Curve of the variable"), {spec.TargetName}),
               Tr(QStringLiteral("BF_false positive rate")),
               Tr(QStringLiteral("BF_true positive rate")));
  FillStatusGrid();
}

void TFrmMLR::DrawFit(bool Rescale) {
  if (!FValid) return;
  const TDataTable &data = CurrentDataTable();
  DrawFitChart(*RCFit->Chart, {&data, FSetup.OutColumn, PointStyle()}, FitPoints(FSetup, FResult),
               Rescale, Tr(QStringLiteral("Actual Data")), Tr(QStringLiteral("Estimated Data")));
}

void TFrmMLR::RedrawCharts(bool Rescale) {
  if (!FValid) return;
  DrawResiduals(Rescale);
  // The starting threshold is one over the number of descriptors, for example 0.2 for five.
  DrawCooks(1.0 / double(FSetup.SelColumns.size()), Rescale);
  DrawFit(Rescale);
  // Safe to call in either mode, as DrawClassification returns when the window is in regression
  // mode.
  DrawClassification();
}

void TFrmMLR::RefreshAllMLRPlots() {
  RedrawCharts(true);
}

// ---- calculation

void TFrmMLR::SButCalcClick() {
  if (Running()) {
    MsgDialog(Tr(QStringLiteral("MSG_calc_running")), mtInformation, {mbOK}, 0);
    return;
  }
  std::vector<int> columns;
  int target = 0;
  if (!CheckRegressionInput(columns, target)) return;
  const TDataTable &data = CurrentDataTable();
  // Everything the calculation needs is gathered here, before the worker starts: the setup, the
  // names and the translated texts. The worker's lambda then uses these locals and needs neither
  // the table nor the lists.
  TMLRSetup setup = TakeMLRSetup(data, columns, target, OOButOffset->isChecked(), Discriminant());
  // Comes after the input check, so a rejected input leaves the earlier results standing. A run
  // that is stopped or fails leaves the window without results.
  ResetInterfaceToNoData();
  const TReportTexts texts = MakeReportTexts([](const QString &key) { return Tr(key); });
  TMLRReportNames names;
  names.DataFileName = CurrentDataFile;
  names.TargetName = data.ColName(target);
  for (int c : columns) names.DescriptorNames.push_back(data.ColName(c));
  // Names are taken for all rows, not just the used ones, so the list can be indexed by row
  // number.
  for (int r = 1; r <= data.NrOfRows(); ++r) names.RowNames.push_back(data.RowName(r));
  TMLRResult result;
  QString report;
  const auto progress = [this](int percent) { PostProgress(percent); };
  const bool done = RunForResult([&] {
    result = CalcMLR(setup, progress);
    if (result.Valid) report = MLRReport(setup, result, names, texts, progress);
  });
  UpdateUnmarkButtons();
  if (!done) return;
  if (!result.Valid) {
    MsgDialog(Tr(QStringLiteral("MSG_MLR_CALCFAILED")), mtError, {mbOK}, 0);
    return;
  }
  // The members are replaced only after success, and FValid follows them, since ShowResults draws
  // nothing while it is false. A near-singular result is kept and shown after a warning.
  FSetup = std::move(setup);
  FResult = std::move(result);
  FValid = true;
  if (FResult.NearSingular)
    MsgDialog(Tr(QStringLiteral("MSG_MLR_NEARSINGULAR")), mtWarning, {mbOK}, 0);
  MemoReport->setPlainText(report);
  ShowResults();
}

void TFrmMLR::ShowResults() {
  // The axis list comes first, because DrawResiduals asks it which variable to plot against.
  FillResidualAxes();
  RefreshAllMLRPlots();
  RCFit->Chart->SetCaption(QStringLiteral("r2 = ") +
                           QString::number(RSquared(FResult, FResult.ofs), 'f', 6));
  const int k = int(FSetup.SelColumns.size());
  std::vector<QString> names;
  for (int c : FSetup.SelColumns) names.push_back(CurrentDataTable().ColName(c));
  // vecX holds the k coefficients and, when ofs is 1, the intercept behind them. With three
  // descriptors the bars are vecX[0] to vecX[2] and the intercept is vecX[3]; through the origin
  // that element is not read and the text is empty.
  DrawCoefficientChart(*RCRegCoeff->Chart,
                       TDoubleArray(FResult.vecX.begin(), FResult.vecX.begin() + k), names,
                       FResult.ofs == 1 ? Tr(QStringLiteral("Intercept")) + QStringLiteral(": ") +
                                              QString::number(FResult.vecX[size_t(k)], 'f', 4)
                                        : QString());
  DrawResultHistogram(
      *RCHisto->Chart, FSetup, FResult,
      Tr(QStringLiteral("MSG_residualsof"), {CurrentDataTable().ColName(FSetup.OutColumn)}),
      Tr(QStringLiteral("MSG_count")));
  SButBuildModel->setEnabled(true);
  for (QToolButton *b : {SButCopyEst, SButCopyEstLDA, SButCopyResid, SButMarkInfluential})
    b->setEnabled(true);
}

void TFrmMLR::MarkInfluentialClick() {
  if (!FValid) return;
  TDataTable &data = CurrentDataTable();
  const double limit = RCCooksD->Chart->CrossHairPosY(1);
  // Both mark bits are cleared in every cell first, so a state of 0xC5 becomes 0x05. The XOR below
  // then sets 0x40, giving 0x45; without the clearing it would remove the mark from rows that
  // already had it.
  for (int col = 1; col <= data.NrOfColumns(); ++col)
    for (int r = 1; r <= data.NrOfRows(); ++r)
      data.SetCellState(col, r, data.CellState(col, r) & ~0xC0);
  // Only rows that took part in the calculation are tested, and a distance equal to the limit is
  // not marked. The mark goes on all cells of the row.
  for (int r : FSetup.UsedRows)
    if (FResult.CooksDist[size_t(r - 1)] > limit)
      for (int col = 1; col <= data.NrOfColumns(); ++col)
        data.SetCellState(col, r, data.CellState(col, r) ^ 0x40);
  MarksChanged();
}

// ---- the model file

void TFrmMLR::BButBuildModelClick() {
  if (FValid)
    StoreLinearModel(MLRModelOfResult(CurrentDataTable(), FSetup, FResult), OnChooseModelFile);
}

// ---- neighbours

void TFrmMLR::OpenVIFWindow() {
  // Passes the descriptors now in the list, which may differ from those of the last calculation.
  // The qualified name is needed because this method hides the base method of the same name.
  TFrmModelWindow::OpenVIFWindow(ListColumns(RLInVars));
}

void TFrmMLR::OpenVarSelWindow() {
  if (FrmVarelo) FrmVarelo->LaunchWindow({"", "TFrmMLRVarsel", 0, 0, "MLR Variable Selection"});
}
