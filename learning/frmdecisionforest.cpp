// The random forest builder window.
#include "learning/frmdecisionforest.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/numcommit.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "foundation/spreadsums.h"
#include "learning/rndforestcharts.h"
#include "learning/rndforestreport.h"
#include "regression/regressioncharts.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const TVarListValues RFValues{QStringLiteral("RFDataFName"), QStringLiteral("RFInVars"),
                              QStringLiteral("RFTarget")};
// Start values that ResetInterfaceToNoData writes back into the two fields, not just defaults for
// the first opening.
constexpr int kInitialTrees = 75;
constexpr double kInitialR = 0.5;
// The cross hair's place after training, as a share of the largest importance.
constexpr double kInitialCrossHair = 0.6;
constexpr int kCheckColumn = 1;

// Indexes PageNames, PageCaptions and the tabs alike, so a new page needs its entry at the same
// place in both arrays. BuildPages loops up to pgDetails, which therefore has to stay the last
// value.
enum TRFPage : int { pgClass, pgFit, pgResid, pgImp, pgDetails };
const char *const PageNames[] = {"TSClassRes", "TSActEstim", "TSResid", "TSVarImp", "TSDetails"};
const char *const PageCaptions[] = {"BF_Classification Results", "BF_Actual vs. Estimated",
                                    "BF_Residuals", "BF_Variable Importance", "BF_Details"};

// The text of an exception without what precedes its first ":".
QString ExceptionReason(const QString &Message) {
  // "Training: no data" becomes "no data"; a message without a colon is kept whole. Just the first
  // colon counts, so later ones stay in the text.
  const qsizetype colon = Message.indexOf(QLatin1Char(':'));
  return (colon < 0 ? Message : Message.mid(colon + 1)).trimmed();
}

}  // namespace

// The forest and the evaluator are created in the initialiser list, before any method can
// dereference them. ResetInterfaceToNoData comes after both build steps because it writes into
// their fields, lists, charts and buttons.
TFrmDecisionForest::TFrmDecisionForest(QWidget *parent)
    : TFrmModelWindow(QString::fromLatin1(DecisionForestClass),
                      QStringLiteral("random decision forest"), RFValues, parent),
      FRFTrn(std::make_unique<TRndForest>()),
      FCFEval(std::make_unique<TCFEvaluator>()) {
  setObjectName(QStringLiteral("FrmDecisionForest"));
  setWindowTitle(QStringLiteral("BF_Decision Forest"));
  // No fixed minimum width: the layout's, which follows the translated texts, holds.
  resize(900, 660);
  connect(SButCalc, &QToolButton::clicked, this, &TFrmDecisionForest::SButCalcClick);
  SButSaveModel =
      NewButton("SButSaveModel", QStringLiteral("BF_Save Model"), QStringLiteral("BF_Save Model"));
  connect(SButSaveModel, &QToolButton::clicked, this, &TFrmDecisionForest::SButSaveModelClick);
  NewPlotSymbolsButton();
  CBoxUseClassColors->hide();
  BuildLeftColumn();
  BuildPages();
  ResetInterfaceToNoData();
  SetBroadcastForm(this);
}

void TFrmDecisionForest::BuildLeftColumn() {
  NewRegressionLists(QStringLiteral("MSG_RDF_SELDESCR"), QStringLiteral("MSG_SELECT_RFTARGET"));
  for (TReportListView *list : {RLInVars, RLTargetVar}) list->setMinimumWidth(250);
  RLInVars->SetEmptyMessage(Tr(QStringLiteral("MSG_RDF_SELDESCR")));
  RLTargetVar->SetEmptyMessage(Tr(QStringLiteral("MSG_SELECT_RFTARGET")));
  NIONTrees = NewNumField(this, "NIONTRees", itInt, 1, 500);
  NIOR = NewNumField(this, "NIOR", itFixPoint, 0.05, 0.7);
  AddParameterGrid(
      {{"LblNTrees", "BF_Number of trees", NIONTrees}, {"LblR", "BF_Sample fraction r", NIOR}});
  // Both fields shape the forest, so a change in either one makes the trained model out of step
  // with what the window shows; ParameterChanged deals with that.
  for (TNumIO *input : {NIONTrees, NIOR})
    input->OnChange = [this](QObject *) { ParameterChanged(); };
  LblRecalc = NewRecalcLabel("LblRecalc");
}

void TFrmDecisionForest::BuildPages() {
  std::vector<QWidget *> pages;
  // Creates the pages in enum order, so that pages[pgFit] and tab pgFit are the same page.
  for (int i = 0; i <= pgDetails; ++i)
    pages.push_back(AddPage(Pages(), PageNames[i], QLatin1String(PageCaptions[i])));
  RLReps = new TReportListView(pages[pgClass]);
  RLReps->setObjectName(QStringLiteral("RLReps"));
  RLReps->SetNrOfColumns(3);
  RLReps->SetNrOfRows(9);
  RLReps->SetCommonHeaderVisible(true);
  RLReps->setMinimumHeight(250);
  RLReps->setMaximumHeight(250);
  auto *classRow = new QHBoxLayout;
  static_cast<QBoxLayout *>(pages[pgClass]->layout())->addLayout(classRow, 1);
  auto *left = new QWidget(pages[pgClass]);
  auto *right = new QWidget(pages[pgClass]);
  new QVBoxLayout(left);
  new QVBoxLayout(right);
  classRow->addWidget(left, 1);
  classRow->addWidget(right, 1);
  const char *labels[] = {"RelCls", "AvgCE",   "RMS",     "Avg", "AvgRel",
                          "",       "FP Rate", "TP Rate", "AUC"};
  // The sixth label is empty and makes a blank row between the five error measures and the three
  // ROC figures. FillErrorTable relies on this layout by row number.
  for (int r = 0; r < 9; ++r) RLReps->SetElem(1, r + 1, QLatin1String(labels[r]));
  RLReps->SetColName(1, QStringLiteral("Errors"));
  RLReps->SetColName(2, QStringLiteral("Training"));
  RLReps->SetColName(3, QStringLiteral("OOB Test"));
  RCClRes = NewChart(left, "RCClRes", true);
  RCClRes->ZoomToAll = [this] { DrawClassification(true); };
  right->layout()->addWidget(RLReps);
  RCROC = NewChart(right, "RCROC", false);
  RCFit = NewChart(pages[pgFit], "RCFit", true);
  RCFit->ZoomToAll = [this] { DrawFit(true); };
  RCResiduals = NewChart(pages[pgResid], "RCResiduals", true);
  RCResiduals->ZoomToAll = [this] { DrawResiduals(true); };
  SButCopyFit = NewChartButton(RCFit, "SButCopyFit", QStringLiteral("Y"),
                               QStringLiteral("BF_copy estimates to matrix clipboard"));
  SButCopyResid = NewChartButton(RCResiduals, "SButCopyResid", QStringLiteral("Y"),
                                 QStringLiteral("BF_copy estimates to matrix clipboard"));
  for (QToolButton *b : {SButCopyFit, SButCopyResid})
    connect(b, &QToolButton::clicked, this, &TFrmDecisionForest::CopyEstimates);
  BuildImportancePage(pages[pgImp]);
  MMReport = NewReportMemo(pages[pgDetails], "MMReport");
  BuildScanPages();
  // The importance page is the one that hides the status panel; the connection is made after the
  // pages are built, so adding tabs does not trigger it.
  connect(Pages(), &QTabWidget::currentChanged, this,
          [this](int Page) { StatusPanel()->setVisible(Page != pgImp); });
}

void TFrmDecisionForest::BuildImportancePage(QWidget *Page) {
  RLVarImp = new TReportListView(Page);
  RLVarImp->setObjectName(QStringLiteral("RLVarImp"));
  RLVarImp->SetNrOfColumns(3);
  RLVarImp->SetNrOfRows(0);
  RLVarImp->SetColCheckMode(kCheckColumn, cmBox);
  RLVarImp->setMinimumWidth(320);
  // Queued, so that DrawImportance runs after the list has finished handling the click;
  // ImportanceChecks then reads the settled state of the boxes.
  RLVarImp->OnCheckedChange = [this](QObject *, bool &, int, int) {
    QMetaObject::invokeMethod(
        this, [this] { DrawImportance(); }, Qt::QueuedConnection);
  };
  // Mouse events of a scrolling list go to its viewport, so the filter for the Shift-click has to
  // sit there and not on the list itself.
  RLVarImp->viewport()->installEventFilter(this);
  RCImpPlot = NewChart(Page, "RCImpPlot", false);
  RCImpPlot->Row->insertWidget(0, RLVarImp);
  SButReplaceDescr =
      NewChartButton(RCImpPlot, "SButReplaceDescr", QStringLiteral("D"),
                     QStringLiteral("BF_replace the descriptors by the checked ones"));
  SButDeselectAll = NewChartButton(RCImpPlot, "SButDeselectAll", QStringLiteral("0"),
                                   QStringLiteral("BF_deselect all"));
  SButInvert = NewChartButton(RCImpPlot, "SButInvert", QStringLiteral("~"),
                              QStringLiteral("BF_invert selection"));
  connect(SButReplaceDescr, &QToolButton::clicked, this, &TFrmDecisionForest::ReplaceDescriptors);
  // The bulk change is followed by its own redraw, so the chart follows the boxes without relying
  // on OnCheckedChange.
  connect(SButDeselectAll, &QToolButton::clicked, this, [this] {
    RLVarImp->SetAllCheckmarksOfCol(kCheckColumn, false);
    DrawImportance();
  });
  connect(SButInvert, &QToolButton::clicked, this, [this] {
    RLVarImp->InvertAllCheckmarksOfCol(kCheckColumn);
    DrawImportance();
  });
  TDEridi *chart = RCImpPlot->Chart;
  chart->CrossHairSetup(1, 0x808080, chHoriz, psSolid, 1);
  chart->SetMouseAction(maDragCrossH);
  // Dragging the horizontal line sets the boxes from its height, which in turn redraws the chart:
  // CrossHairPosY, CheckImportanceAbove, SetImportanceChecks, DrawImportance.
  chart->OnCrossHairMove = [this, chart](QObject *, int) {
    CheckImportanceAbove(chart->CrossHairPosY(1));
  };
}

// ---- state

void TFrmDecisionForest::FirstShown() {
  // The lists come first because DecideModelType reads the target from them, and the reset comes
  // last because it picks the opening tab by whether the classification page is visible. The false
  // suppresses the message about an unsuitable target while the window opens.
  ReloadVarLists();
  UpdateCalcEnabled();
  DecideModelType(false);
  ResetInterfaceToNoData();
}

void TFrmDecisionForest::LaunchFromMainWindow() {
  setWindowTitle(Tr(QStringLiteral("Random Forest")));
  ResetInterfaceToNoData();
  UpdateUnmarkButtons();
}

void TFrmDecisionForest::UpdateCalcEnabled() {
  SButCalc->setEnabled(!Running() && BothListsChosen());
}

void TFrmDecisionForest::ResetInterfaceToNoData() {
  // A regression forest has no visible classification page, so the window then opens on the fit.
  Pages()->setCurrentIndex(Pages()->isTabVisible(pgClass) ? pgClass : pgFit);
  // From here on the drawing, copying and saving methods return at once, although the forest
  // object still holds its last training.
  FRFValid = false;
  const QString notYet = Tr(QStringLiteral("MSG_RF_NOTYETCALC"));
  for (TModelChart *c : {RCResiduals, RCFit, RCROC, RCImpPlot, RCClRes})
    ShowChartMessage(*c->Chart, notYet);
  RLVarImp->SetNrOfRows(0);
  RLReps->SetNrOfRows(9);
  // Column 1 keeps the row labels written by BuildPages; just the two value columns are emptied.
  for (int r = 1; r <= 9; ++r)
    for (int c = 2; c <= 3; ++c) RLReps->SetElem(c, r, QString());
  NIONTrees->setEnabled(true);
  // The user's number of trees and sample fraction are lost here: ReplaceDescriptors, which calls
  // this method, also returns to 75 trees and 0.5.
  NIONTrees->SetValue(kInitialTrees);
  NIOR->SetValue(kInitialR);
  SButSaveModel->setEnabled(false);
  for (QToolButton *b : {SButCopyFit, SButCopyResid, SButReplaceDescr}) b->setEnabled(false);
  MMReport->setPlainText(Tr(QStringLiteral("MSG_RF_NOTYETCALC_SHORT")));
}

// UpdateCalcEnabled has to run first, since the label's visibility is taken from the button.
// Saving is blocked because the forest was trained with other parameters; the charts stay, as
// FRFValid is not cleared.
void TFrmDecisionForest::ParameterChanged() {
  UpdateCalcEnabled();
  SButSaveModel->setEnabled(false);
  LblRecalc->setVisible(SButCalc->isEnabled());
}

void TFrmDecisionForest::ListUsed(TReportListView *List) {
  // The target alone decides the model type, so a change of descriptors skips this test. Here the
  // user has just made a choice, and the message about an unsuitable target is wanted.
  if (List == RLTargetVar) DecideModelType(true);
  LblRecalc->setVisible(SButCalc->isEnabled());
}

// A classifier exactly when the target holds the two values 0 and 1.
void TFrmDecisionForest::DecideModelType(bool Announce) {
  const std::vector<int> target = ListColumns(RLTargetVar);
  double low = 0, high = 0;
  const bool dicho =
      !target.empty() && CurrentDataTable().CheckDichotomousColumn(target.front(), low, high);
  // The values 0 and 1 give a classifier. A column holding 1 and 2 is two-valued too but is fitted
  // as a regression, and the user is told so if Announce is set. A target with more values becomes
  // a regression without a message.
  const bool classifier = dicho && low == 0 && high == 1;
  FRFTrn->SetIsClassifier(classifier);
  Pages()->setTabVisible(pgClass, classifier);
  if (dicho && !classifier && Announce)
    MsgDialog(Tr(QStringLiteral("MSG_TARGET_NOT_DICHO")), mtInformation, {mbOK}, 0);
}

// ---- calculation

bool TFrmDecisionForest::FillTrainingData(const std::vector<int> &Columns, int Target) {
  const TDataTable &data = CurrentDataTable();
  const int rows = data.NrOfRows();
  TRndForest &f = *FRFTrn;
  // The training table must have its size before cells are written. A refusal returns false, which
  // SButCalcClick turns into an exception.
  if (f.ResizeTrnData(int(Columns.size()), rows) != 0) return false;
  TDataTable &x = *f.TrnDataX();
  // Descriptors are renumbered from 1 in the order of Columns: with table columns 3 and 7 the
  // forest sees 1 and 2, and VarImp(2) belongs to column 7. FColumns keeps the way back.
  for (size_t j = 0; j < Columns.size(); ++j) {
    const int c = Columns[j];
    x.SetColName(int(j + 1), data.ColName(c));
    for (int r = 1; r <= rows; ++r) {
      x.SetElem(int(j + 1), r, data.Elem(c, r));
      // The state is copied along with the number, so the forest's own table carries the same cell
      // marks as the source.
      x.SetCellState(int(j + 1), r, data.CellState(c, r));
    }
  }
  for (int r = 1; r <= rows; ++r) f.SetTrnDataY(r, data.Elem(Target, r));
  f.SetTargetVarName(data.ColName(Target));
  // Rounded and not cut off, so a field value of 74.9999 still means 75 trees.
  f.SetNTrees(int(std::lround(NIONTrees->Value())));
  f.SetRPar(NIOR->Value());
  return true;
}

void TFrmDecisionForest::SButCalcClick() {
  // Comes before the first look at the fields, as FillTrainingData reads the number of trees and
  // the sample fraction from them.
  CommitNumberFields(this);
  const std::vector<int> columns = ListColumns(RLInVars);
  const std::vector<int> targets = ListColumns(RLTargetVar);
  // The forest trains on every row: an empty cell has no number to give it.
  if (Running() || columns.empty() || targets.empty() || RefusesEmptyCell(columns, targets.front()))
    return;
  FOutColumn = targets.front();
  // The type is settled again from the current data, as cells may have changed since the target
  // was chosen, and it must be fixed before the training starts.
  DecideModelType(false);
  // Parameters and buttons are locked for the whole run; the block after the try statement
  // releases them on each way out.
  for (QWidget *w :
       std::initializer_list<QWidget *>{SButCalc, SButSaveModel, NIOR, NIONTrees, SButReplaceDescr})
    w->setEnabled(false);
  LblRecalc->hide();
  // Stands as the answer if the worker does not get as far as TrainRF.
  int result = rftRefused;
  bool done = false, aborted = false;
  try {
    if (!FillTrainingData(columns, FOutColumn)) throw EQKTError(QStringLiteral("no data"));
    const int trees = FRFTrn->NTrees();
    TRFTrainHooks hooks;
    hooks.Abort = &CalcAbort;
    hooks.Threads = TrainThreads;
    // The seeds for the trees are drawn in one go before the worker starts, so the draw does not
    // depend on the number of threads.
    hooks.Seeds = TRndForest::DrawTreeSeeds(trees);
    // Whole percent: 30 of 75 trees give 40. NTrees is at least 1 by the field's lower limit, so
    // the division holds.
    hooks.OnTreeDone = [this, trees](int Done) { PostProgress(100 * Done / trees); };
    if (FrmVarelo)
      FrmVarelo->StatusPanel(1)->setText(
          Tr(QStringLiteral("training the random decision forest....")));
    done = RunOnWorker([&] {
      result = FRFTrn->TrainRF(hooks);
      aborted = CalcAbort;  // cleared as the run ends
    });
    ResetStatusAfterWork();
    if (done && result == rftOK) {
      // Taken over after success and before the results are shown: the importance list, the report
      // and ReplaceDescriptors translate forest positions into table columns through FColumns.
      FColumns = columns;
      ShowTrainingResults();
    } else if (done && !aborted) {
      // Reached when the run took place but TrainRF gave something other than rftOK without an
      // abort; an aborted run gets the label below instead of a message box.
      MsgDialog(Tr(QStringLiteral("MSG_RF_TRAINING_REFUSED")), mtError, {mbOK}, 0);
    }
  } catch (const std::exception &e) {
    // An exception may leave the forest half filled, so the results are declared invalid before
    // the message appears.
    FRFValid = false;
    MsgDialog(Tr(QStringLiteral("MSG_CANNOT_COMPLETE_RFTRAINING"),
                 {ExceptionReason(QString::fromUtf8(e.what()))}),
              mtError, {mbOK}, 0);
  }
  // Runs after success, refusal, abort and exception alike. Saving and replacing depend on
  // FRFValid, while the calculate button is left to UpdateCalcEnabled, which looks at the lists.
  NIOR->setEnabled(true);
  NIONTrees->setEnabled(true);
  SButSaveModel->setEnabled(FRFValid);
  SButReplaceDescr->setEnabled(FRFValid);
  UpdateCalcEnabled();
  UpdateUnmarkButtons();
  // The label asks for another calculation when the run was aborted or did not take place. After
  // an exception done may still be false, which shows it as well.
  LblRecalc->setVisible(!done || aborted);
}

void TFrmDecisionForest::ShowTrainingResults() {
  // Set first, because the drawing and checking methods called below return at once without it.
  // The later order counts too: the importance list must be filled before its boxes are set, and
  // the classifier evaluated before its chart and the report use the threshold.
  FRFValid = true;
  // A test set takes at most half the objects and one more, as the cross validation draws it.
  const int largestTestSet = std::max(1, FRFTrn->NSamples() / 2 + 1);
  // With 100 objects the limit is 51, and with a single one it is 1. A larger value left over from
  // an earlier data set is pulled down to the new limit.
  NIOTstSize->SetRangeHigh(largestTestSet);
  if (NIOTstSize->Value() > largestTestSet) NIOTstSize->SetValue(largestTestSet);
  FillImportanceList();
  for (QToolButton *b : {SButCopyFit, SButCopyResid}) b->setEnabled(true);
  DrawResiduals(true);
  DrawFit(true);
  if (FRFTrn->IsClassifier()) {
    EvaluateClassifier();
    DrawClassification(true);
  }
  MMReport->setPlainText(Report());
  // The boxes are set by an explicit call with the same height, so that they match the line
  // whether or not placing it raises OnCrossHairMove.
  RCImpPlot->Chart->SetCrossHairPosY(1, kInitialCrossHair);
  CheckImportanceAbove(kInitialCrossHair);
}

void TFrmDecisionForest::EvaluateClassifier() {
  TCFEvaluator &e = *FCFEval;
  const int n = FRFTrn->NSamples();
  e.SetNData(n);
  // The evaluator gets pairs of true and estimated values under the same 1-based number, as the
  // forest counts its samples.
  for (int i = 1; i <= n; ++i) {
    e.SetTrueData(i, FRFTrn->TrnDataY(i));
    e.SetEstimData(i, FRFTrn->YHat(i));
  }
  e.OptimizeThresholds(FROCCoords, FBestROC, FAUC, FThreshMMC, FThreshAccuracy, FThreshInfo);
  FDichoV1 = e.DichoV1();
  FDichoV2 = e.DichoV2();
  // Of the three thresholds found, the one named for MMC is put to use. It is handed to the forest
  // as well, so the charts, the error table, the report and the forest work with one threshold.
  FOptThresh = FThreshMMC;
  FRFTrn->SetClThresh(FOptThresh);
}

// ---- importance

void TFrmDecisionForest::FillImportanceList() {
  const TDataTable &data = CurrentDataTable();
  const int n = int(FColumns.size());
  RLVarImp->SetNrOfRows(n);
  RLVarImp->SetCommonHeader(RLInVars->CommonHeader());
  RLVarImp->SetColName(1, QStringLiteral("##"));
  RLVarImp->SetColName(
      2, (Tr(QStringLiteral("Type")) + QStringLiteral(" - ") + Tr(QStringLiteral("Caption")))
             .left(60));
  RLVarImp->SetColName(3, Tr(QStringLiteral("Var.Imp.")));
  for (int i = 1; i <= n; ++i) {
    // List row i, forest descriptor i and FColumns[i - 1] belong together; sorting or filtering
    // the rows would break VarImp(i) and ReplaceDescriptors.
    const int col = FColumns[size_t(i - 1)];
    RLVarImp->SetElem(0, i, QString::number(i));
    RLVarImp->SetElem(1, i, QString::number(col));
    // Columns 2 and 3 are more than display: Report copies their texts into its importance table.
    RLVarImp->SetElem(
        2, i, ImportanceEntry({col, Tr(ScaleName(data.MScaleType(col))), data.ColName(col)}));
    RLVarImp->SetElem(3, i, ImportanceText(FRFTrn->VarImp(i)));
  }
  for (int c = 1; c <= 3; ++c) RLVarImp->AutoColWidth(c, true, 12, 260);
}

std::vector<bool> TFrmDecisionForest::ImportanceChecks() const {
  std::vector<bool> checked;
  for (int r = 1; r <= RLVarImp->NrOfRows(); ++r)
    checked.push_back(RLVarImp->ElemChecked(kCheckColumn, r));
  return checked;
}

void TFrmDecisionForest::SetImportanceChecks(const std::vector<bool> &Checked) {
  // The boxes are set one after another and the chart is drawn once at the end.
  for (size_t r = 0; r < Checked.size(); ++r)
    RLVarImp->SetElemChecked(kCheckColumn, int(r + 1), Checked[r]);
  DrawImportance();
}

void TFrmDecisionForest::CheckImportanceAbove(double Height) {
  if (!FRFValid) return;
  TDoubleArray imp;
  for (int i = 1; i <= RLVarImp->NrOfRows(); ++i) imp.push_back(FRFTrn->VarImp(i));
  // The boxes are replaced as a whole, so ticks made by hand are lost as soon as the line is
  // moved.
  SetImportanceChecks(RowsAboveHeight(imp, Height));
}

void TFrmDecisionForest::DrawImportance() {
  if (!FRFValid) return;
  TDoubleArray imp;
  // The importances are fetched anew from the forest, not parsed from the list, where they stand
  // as formatted text.
  for (int i = 1; i <= RLVarImp->NrOfRows(); ++i) imp.push_back(FRFTrn->VarImp(i));
  DrawImportanceChart(*RCImpPlot->Chart, imp, ImportanceChecks(),
                      Tr(QStringLiteral("Variable Importance Plot")));
  RCImpPlot->Chart->update();
}

// A Shift-click in the position column after a click there checks the rows between.
bool TFrmDecisionForest::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == RLVarImp->viewport() && Event->type() == QEvent::MouseButtonRelease) {
    const auto *mouse = static_cast<QMouseEvent *>(Event);
    // MouseCell gives the column in x and the row in y. Rows start at 1, so a click on the header
    // or outside the rows goes to the else branch.
    const QPoint cell = RLVarImp->MouseCell(int(mouse->position().x()), int(mouse->position().y()));
    if (cell.x() == 1 && cell.y() >= 1) {
      // After a click in row 3, a Shift-click in row 7 hands 3 and 7 to CheckRowRange. The anchor
      // then moves to 7, so a further Shift-click in row 9 starts from there.
      if ((mouse->modifiers() & Qt::ShiftModifier) && FLastImpRow > 0) {
        std::vector<bool> checked = ImportanceChecks();
        CheckRowRange(checked, FLastImpRow, cell.y());
        SetImportanceChecks(checked);
      }
      FLastImpRow = cell.y();
    } else {
      // 0 means no anchor: a click elsewhere in the list ends the range, and the next Shift-click
      // merely sets a new start.
      FLastImpRow = 0;
    }
  }
  // The event is passed on in each case, so the list still handles the click itself.
  return TFrmModelWindow::eventFilter(Watched, Event);
}

void TFrmDecisionForest::ReplaceDescriptors() {
  const TDataTable &data = CurrentDataTable();
  std::vector<int> columns;
  // The boxes are read before the reset further down, which empties RLVarImp and with it the
  // selection.
  const std::vector<bool> checked = ImportanceChecks();
  for (size_t r = 0; r < checked.size(); ++r)
    if (checked[r]) columns.push_back(FColumns[r]);
  // Brings the descriptors into table order. With nothing checked the vector is empty and the
  // descriptor list ends up empty too.
  std::sort(columns.begin(), columns.end());
  RLInVars->SetNrOfRows(int(columns.size()));
  for (size_t i = 0; i < columns.size(); ++i) {
    const int row = int(i + 1), col = columns[i];
    RLInVars->SetElem(0, row, QString::number(col));
    RLInVars->SetElem(1, row, QString::number(col));
    RLInVars->SetElem(2, row, Tr(ScaleName(data.MScaleType(col))));
    RLInVars->SetElem(3, row, data.ColName(col));
  }
  SetDescriptorHeader();
  ResetInterfaceToNoData();
  // The choice is stored after the list has been rewritten, and the label is set after
  // UpdateCalcEnabled because it copies the button's state.
  StoreChoice();
  UpdateCalcEnabled();
  LblRecalc->setVisible(SButCalc->isEnabled());
}

// ---- drawing

void TFrmDecisionForest::DrawFit(bool Rescale) {
  if (!FRFValid) return;
  const TDataTable &data = CurrentDataTable();
  std::vector<TRowPoint> points;
  // The values are those of the training copy, so later edits in the table do not shift the
  // points. The table is asked just whether the target cell still holds a number.
  for (int r = 1; r <= FRFTrn->NSamples(); ++r)
    if (data.IsNumber(FOutColumn, r) && !data.IsEmpty(FOutColumn, r))
      points.push_back({r, FRFTrn->TrnDataY(r), FRFTrn->YHat(r)});
  DrawFitChart(*RCFit->Chart, {&data, FOutColumn, PointStyle()}, points, Rescale,
               Tr(QStringLiteral("Actual Data")), Tr(QStringLiteral("Estimated Data")));
}

void TFrmDecisionForest::DrawResiduals(bool Rescale) {
  if (!FRFValid) return;
  const TDataTable &data = CurrentDataTable();
  std::vector<TRowPoint> points;
  TDoubleArray residuals;
  const int n = FRFTrn->NSamples();
  for (int r = 1; r <= n; ++r) {
    // Estimate minus actual value: an estimate of 0.8 for a true 1 gives -0.2, so points below
    // zero are underestimated.
    const double d = FRFTrn->YHat(r) - FRFTrn->TrnDataY(r);
    residuals.push_back(d);
    points.push_back({r, double(r), d});
  }
  TResidualSpec spec;
  spec.ByRowNumber = true;
  spec.Rows = n;
  // The divisor passed is n - 1. The vector is moved into the call and must not be used after this
  // line; the chart works from points instead.
  spec.Caption =
      QStringLiteral("s=") + ShownNumber(RootOfSquaresOver(std::move(residuals), n - 1));
  DrawResidualChart(*RCResiduals->Chart, {&data, FOutColumn, PointStyle()}, points, spec, Rescale);
  // Follows DrawResidualChart so that this text is the one that remains on the y axis.
  RCResiduals->Chart->ScalePropsY(1)->SetCaption(
      Tr(QStringLiteral("CPT_RDF_RESIDS"), {data.ColName(FOutColumn)}));
}

void TFrmDecisionForest::DrawClassification(bool Rescale) {
  if (!FRFValid || !FRFTrn->IsClassifier()) return;
  const TDataTable &data = CurrentDataTable();
  const QString target = data.ColName(FOutColumn);
  DrawROCChart(*RCROC->Chart, FROCCoords, FBestROC,
               Tr(QStringLiteral("ROC Curve of the variable"), {target}),
               Tr(QStringLiteral("False Positive Rate")), Tr(QStringLiteral("True Positive Rate")),
               rcOriginToCorner);
  // Must precede FillErrorTable at the end, which takes both rates from the evaluator.
  FCFEval->CalcConfusionMatrix(FOptThresh);
  std::vector<TRowPoint> points;
  for (int r = 1; r <= FRFTrn->NSamples(); ++r)
    points.push_back({r, FRFTrn->TrnDataY(r), FRFTrn->YHat(r)});
  TClassBandSpec spec{FDichoV1, FDichoV2, FOptThresh, target,
                      Tr(QStringLiteral("classification results"))};
  // The visible range is noted before DrawClassificationChart can change it. Without rescaling
  // both axes are put back, so a change of marks or symbols keeps the user's zoom.
  const double xLo = RCClRes->Chart->ScaleX(1).RangeLow(),
               xHi = RCClRes->Chart->ScaleX(1).RangeHigh();
  const double yLo = RCClRes->Chart->ScaleY(1).RangeLow(),
               yHi = RCClRes->Chart->ScaleY(1).RangeHigh();
  DrawClassificationChart(*RCClRes->Chart, {&data, FOutColumn, PointStyle()}, points, spec);
  if (!Rescale) RCClRes->Chart->SetRange(1, xLo, yLo, xHi, yHi);
  FillErrorTable();
}

void TFrmDecisionForest::FillErrorTable() {
  const TRFReport &e = FRFTrn->Report();
  RLReps->SetCommonHeader(CurrentDataTable().ColName(FOutColumn));
  RLReps->SetColName(1, Tr(QStringLiteral("Errors")));
  RLReps->SetColName(2, Tr(QStringLiteral("Training")));
  RLReps->SetColName(3, Tr(QStringLiteral("OOB Test")));
  // The order follows the labels from BuildPages. The 0 at index 5 fills the place of the blank
  // row and is not shown.
  const double training[] = {e.RelClsError,     e.AvgCE,           e.RMSError,
                             e.AvgError,        e.AvgRelError,     0,
                             FCFEval->FpRate(), FCFEval->TpRate(), FAUC};
  const double oob[] = {e.OOBRelClsError, e.OOBAvgCE, e.OOBRMSError, e.OOBAvgError,
                        e.OOBAvgRelError};
  // The array oob has five entries, so the test r < 5 also keeps the index in bounds. The lower
  // rows have no out-of-bag figure here and stay empty.
  for (int r = 0; r < 9; ++r) {
    RLReps->SetElem(2, r + 1, r == 5 ? QString() : strffShowing(training[r], 1, 4));
    RLReps->SetElem(3, r + 1, r < 5 ? strffShowing(oob[r], 1, 4) : QString());
  }
}

void TFrmDecisionForest::RedrawCharts(bool Rescale) {
  DrawFit(Rescale);
  DrawResiduals(Rescale);
  DrawClassification(Rescale);
}

QString TFrmDecisionForest::Report() const {
  const TDataTable &data = CurrentDataTable();
  TRFReportInput in;
  in.DataFileName = CurrentDataFile;
  const auto variable = [&](int col) {
    return TRFVariable{col, Tr(ScaleName(data.MScaleType(col))), data.ColName(col)};
  };
  for (int c : FColumns) in.Descriptors.push_back(variable(c));
  in.Target = variable(FOutColumn);
  in.IsClassifier = FRFTrn->IsClassifier();
  in.Errors = FRFTrn->Report();
  if (in.IsClassifier) {
    // Calculated here again so that the rates belong to FOptThresh, whatever the evaluator was
    // last asked for.
    FCFEval->CalcConfusionMatrix(FOptThresh);
    in.TPRate = FCFEval->TpRate();
    in.FPRate = FCFEval->FpRate();
    in.AUC = FAUC;
  }
  // Needs a filled importance list, which is why ShowTrainingResults calls FillImportanceList long
  // before it asks for the report.
  for (int r = 1; r <= RLVarImp->NrOfRows(); ++r)
    in.Importance.emplace_back(RLVarImp->Elem(2, r), RLVarImp->Elem(3, r));
  // The three scan results are passed as pointers to members and not copied; the report is
  // composed before this method returns.
  in.TreeScan = &FTreeScan;
  in.RScan = &FRScan;
  in.CrossValidation = &FCvd;
  return RandomForestReport(in, [](const QString &Key) { return Tr(Key); });
}

// ---- copy and save

void TFrmDecisionForest::CopyEstimates() {
  if (!FRFValid) return;
  const int n = FRFTrn->NSamples();
  TDoubleArray values(n);
  for (int r = 1; r <= n; ++r) values[size_t(r - 1)] = FRFTrn->YHat(r);
  // The mask is true throughout because the forest trains on complete rows and so has an estimate
  // for each of them.
  CopyColumnToMatClipboard(QStringLiteral("RF Y-Hat"), QString(), values,
                           std::vector<bool>(size_t(n), true));
}

void TFrmDecisionForest::SButSaveModelClick() {
  if (!FRFValid) return;
  const QString file = ChooseModelFile(QStringLiteral("rdfm"), QStringLiteral("MSG_STORE_RFMODEL"),
                                       OnChooseModelFile);
  // An empty name means that no file was chosen, which ends the action without a message.
  if (file.isEmpty()) return;
  if (FRFTrn->SaveOnDisk(file, false) != 0)
    MsgDialog(Tr(QStringLiteral("MSG_RF_MODEL_NOT_SAVED"), {file}), mtError, {mbOK}, 0);
}

void TFrmDecisionForest::closeEvent(QCloseEvent *event) {
  // The worker writes into FRFTrn and into local variables of SButCalcClick, so the window has to
  // stay until the run is over; the user is told and the event is refused.
  if (Running()) {
    MsgDialog(Tr(QStringLiteral("MSG_CANNOTCLOSE_UNDERPROGRESS")), mtInformation, {mbOK}, 0);
    event->ignore();
    return;
  }
  TFrmModelWindow::closeEvent(event);
}
