// The random forest window's R scan, tree scan and cross validation pages.
#include "learning/frmdecisionforest.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "foundation/random.h"
#include "learning/rfscancharts.h"
#include "learning/rndforestreport.h"
#include "shell/currentdataset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// TColor keeps red in its lowest byte and blue in its highest, the reverse of the usual RRGGBB
// notation, so swapping these two values would swap the curve colours of the two scans.
constexpr TColor ScanRed = 0x0000FF, ScanBlue = 0xFF0000;
constexpr TColor OverallRow = 13889023;

// The entries follow the order of RFErrorNames, and the draw methods turn the index back into a
// measure by adding 1, so a reordered list would chart the wrong error. The default is set here,
// before BuildScanPages connects the change signal, so no chart is drawn while its page is still
// being built.
QComboBox *ErrorList(QWidget *Parent, const char *Name) {
  auto *list = new QComboBox(Parent);
  list->setObjectName(QLatin1String(Name));
  for (const char *name : RFErrorNames) list->addItem(QLatin1String(name));
  list->setCurrentIndex(RFDefaultMeasure - 1);
  return list;
}

QLabel *Caption(QWidget *Parent, const char *Text) {
  return new QLabel(QLatin1String(Text), Parent);
}

// Rounds to the nearest whole number instead of truncating, so a field value held as 4.9999 still
// counts as 5.
int WholeValue(const TNumIO *Input) {
  return int(std::lround(Input->Value()));
}

}  // namespace

void TFrmDecisionForest::BuildScanPages() {
  // Builds the part the two scan pages share. The widgets come back through the reference
  // parameters, which are bound to the window's own members, and the page is returned so that the
  // caller can put its chart on it.
  const auto scanPage = [this](const char *Name, const char *Title, const char *Rep,
                               const char *List, const char *Start, const char *StartText,
                               TNumIO *&Reps, QComboBox *&Errors, QToolButton *&Button) {
    QWidget *page = NewResultPage(Name, Title);
    auto *row = new QHBoxLayout;
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
    Reps = NewNumField(page, Rep, itInt, 1, 20, 5, 2, 60);
    Errors = ErrorList(page, List);
    Button = new QToolButton(page);
    Button->setObjectName(QLatin1String(Start));
    Button->setText(QLatin1String(StartText));
    // The error choice has a line of its own: one row was wider than the default window in French.
    auto *errorRow = new QHBoxLayout;
    static_cast<QVBoxLayout *>(page->layout())->addLayout(errorRow);
    row->addWidget(Caption(page, "BF_Repetitions"));
    row->addWidget(Reps);
    row->addWidget(Button);
    row->addStretch(1);
    errorRow->addWidget(Caption(page, "BF_error to be displayed in the chart"));
    errorRow->addWidget(Errors);
    errorRow->addStretch(1);
    return page;
  };
  QWidget *r = scanPage("TSRScan", "BF_R Scan", "NIORScanRep", "CBoxErrTypesRscan", "SButRScan",
                        "BF_Start R Scan", NIORScanRep, CBoxErrTypesRscan, SButRScan);
  RCRScan = NewChart(r, "RCRScan", false);
  QWidget *t = scanPage("TSTreeScan", "BF_Tree Scan", "NIOTreeScnReps", "CBoxErrTypesTreescan",
                        "SButTreeScan", "BF_Start Tree Scan", NIOTreeScnReps, CBoxErrTypesTreescan,
                        SButTreeScan);
  RCTreeScan = NewChart(t, "RCTreeScan", false);
  connect(SButRScan, &QToolButton::clicked, this, &TFrmDecisionForest::SButRScanClick);
  connect(SButTreeScan, &QToolButton::clicked, this, &TFrmDecisionForest::SButTreeScanClick);
  // Choosing another error redraws from the stored scan and trains nothing. The connection follows
  // NewChart because the slot dereferences the chart.
  connect(CBoxErrTypesRscan, &QComboBox::currentIndexChanged, this, [this] { DrawRScan(); });
  connect(CBoxErrTypesTreescan, &QComboBox::currentIndexChanged, this, [this] { DrawTreeScan(); });

  QWidget *c = NewResultPage("TSCrossVal", "BF_Cross Validation");
  auto *row = new QHBoxLayout;
  static_cast<QVBoxLayout *>(c->layout())->addLayout(row);
  NIOTstSize = NewNumField(c, "NIOTstSize", itInt, 1, 1000, 2, 2, 60);
  NIOCvdRep = NewNumField(c, "NIOCvdRep", itInt, 1, 20, 5, 2, 60);
  auto *tenth = new QToolButton(c);
  tenth->setText(QStringLiteral("10%"));
  tenth->setObjectName(QStringLiteral("SBut10Pct"));
  auto *quarter = new QToolButton(c);
  quarter->setText(QStringLiteral("25%"));
  quarter->setObjectName(QStringLiteral("SBut25Pct"));
  // The row count is read at each click, so the size follows the current table. The division drops
  // the fraction: 57 rows give 5 here and 14 for the 25% button.
  connect(tenth, &QToolButton::clicked, this,
          [this] { NIOTstSize->SetValue(CurrentDataTable().NrOfRows() / 10); });
  connect(quarter, &QToolButton::clicked, this,
          [this] { NIOTstSize->SetValue(CurrentDataTable().NrOfRows() / 4); });
  SButCrossVal = new QToolButton(c);
  SButCrossVal->setObjectName(QStringLiteral("SButCrossVal"));
  SButCrossVal->setText(QStringLiteral("BF_Start Cross Validation"));
  SButAbortCvd = new QToolButton(c);
  SButAbortCvd->setObjectName(QStringLiteral("SButAbortCvd"));
  SButAbortCvd->setText(QStringLiteral("BF_Abort"));
  SButAbortCvd->setEnabled(false);
  for (QWidget *w :
       std::initializer_list<QWidget *>{Caption(c, "BF_Test Set Size"), NIOTstSize, tenth, quarter,
                                        Caption(c, "BF_Repetitions"), NIOCvdRep})
    row->addWidget(w);
  row->addStretch(1);
  // Start and abort on a line of their own, so the row fits the default window in Spanish.
  auto *actions = new QHBoxLayout;
  static_cast<QVBoxLayout *>(c->layout())->addLayout(actions);
  actions->addWidget(SButCrossVal);
  actions->addWidget(SButAbortCvd);
  actions->addStretch(1);
  RLCvdRes = new TReportListView(c);
  RLCvdRes->setObjectName(QStringLiteral("RLCvdRes"));
  RLCvdRes->SetCommonHeaderVisible(true);
  RLCvdRes->SetCommonHeader(QStringLiteral("RMS(CV)"));
  // Columns and rows are only a starting shape; ShowCrossValidation resizes the list to fit its
  // table.
  RLCvdRes->SetNrOfColumns(3);
  RLCvdRes->SetNrOfRows(0);
  c->layout()->addWidget(RLCvdRes);
  connect(SButCrossVal, &QToolButton::clicked, this, &TFrmDecisionForest::SButCrossValClick);
  // The cross validation polls FAbortCvd through its hooks, while CalcAbort is the flag the scans
  // poll. FAbortCvd is atomic because this slot sets it while the worker reads it. The button
  // turns itself off, so one run takes one abort.
  connect(SButAbortCvd, &QToolButton::clicked, this, [this] {
    SButAbortCvd->setEnabled(false);
    FAbortCvd = true;
    CalcAbort = true;
  });
}

// Both scans and the cross validation start here. On success FRFTrn holds the data of the current
// lists, so whatever the forest was trained on before is replaced.
bool TFrmDecisionForest::PrepareScan() {
  const std::vector<int> columns = ListColumns(RLInVars);
  const std::vector<int> targets = ListColumns(RLTargetVar);
  // The order of the tests matters: targets.front() may only be read once the list is known not to
  // be empty.
  if (Running() || columns.empty() || targets.empty() || RefusesEmptyCell(columns, targets.front()))
    return false;
  FOutColumn = targets.front();
  DecideModelType(false);
  return FillTrainingData(columns, FOutColumn);
}

// A scan or cross validation works on the window's own forest, so the normal calculation runs
// again to bring forest and displayed results back to the window's settings. The save button is
// turned off last, so that the calculation cannot leave it enabled.
void TFrmDecisionForest::FinishScan() {
  SButCalcClick();
  SButSaveModel->setEnabled(false);
}

void TFrmDecisionForest::SButRScanClick() {
  RunScan(false);
}

void TFrmDecisionForest::SButTreeScanClick() {
  RunScan(true);
}

void TFrmDecisionForest::RunScan(bool Trees) {
  if (!PrepareScan()) return;
  const int reps = WholeValue(Trees ? NIOTreeScnReps : NIORScanRep);
  // The fields are read before the worker starts, since Qt widgets may only be used from the GUI
  // thread.
  const int trees = WholeValue(NIONTrees);
  const double r = NIOR->Value();
  TRFScanHooks hooks;
  hooks.Abort = &CalcAbort;
  hooks.Seed = RandomEngine()();
  hooks.Threads = TrainThreads;
  const int total = int(Trees ? TreeScanSteps().size() : RScanSteps().size()) * reps;
  int done = 0;
  // Multiplying before dividing keeps the integer percentage: with 50 trainings in total the third
  // posts 300 / 50 = 6, whereas 3 / 50 would give 0.
  hooks.OnTrained = [&](int, int) { PostProgress(100 * ++done / total); };
  TRFScan scan;
  bool aborted = false;
  // The lambda fills scan, aborted and done by reference, so these locals must stay alive until
  // the worker has ended.
  const bool finished = RunOnWorker([&] {
    scan = Trees ? RunTreeScan(*FRFTrn, r, reps, hooks) : RunRScan(*FRFTrn, trees, reps, hooks);
    aborted = CalcAbort;  // cleared as the run ends
  });
  if (!finished) return;
  if (scan.Result != rftOK && !aborted)
    MsgDialog(Tr(QStringLiteral("MSG_RF_TRAINING_REFUSED")), mtError, {mbOK}, 0);
  (Trees ? FTreeScan : FRScan) = std::move(scan);
  Trees ? DrawTreeScan() : DrawRScan();
  if (!aborted) {
    FinishScan();
    return;
  }
  // The scan trained over the window's forest; retraining it now would start the long work the
  // user has just stopped.
  FRFValid = false;
  SButSaveModel->setEnabled(false);
  SButReplaceDescr->setEnabled(false);
  LblRecalc->show();
}

void TFrmDecisionForest::DrawRScan() {
  const int measure = CBoxErrTypesRscan->currentIndex() + 1;
  // The x range grows with the steps held: none gives 0.06, ten give 0.26, so an aborted scan
  // still fills its chart.
  DrawScanChart(
      *RCRScan->Chart, FRScan, measure, ScanRed,
      QStringLiteral("RScan (NTree = ") + QString::number(WholeValue(NIONTrees)) + QLatin1Char(')'),
      CBoxErrTypesRscan->currentText(), 0.06 + 0.02 * FRScan.Steps());
}

void TFrmDecisionForest::DrawTreeScan() {
  const int measure = CBoxErrTypesTreescan->currentIndex() + 1;
  // The x range ends at the first number of trees not scanned.
  const std::vector<int> trees = TreeScanSteps();
  const int steps = FTreeScan.Steps();
  // After three steps trees[3], the fourth entry, is the limit. A complete scan has no next entry,
  // so the test avoids reading past the end and 200 is used.
  const double xHigh = steps < int(trees.size()) ? trees[size_t(steps)] : 200;
  DrawScanChart(*RCTreeScan->Chart, FTreeScan, measure, ScanBlue,
                QStringLiteral("Tree Scan (R = ") + strff(NIOR->Value(), 6, 3) + QLatin1Char(')'),
                CBoxErrTypesTreescan->currentText(), xHigh);
}

void TFrmDecisionForest::SButCrossValClick() {
  if (!PrepareScan()) return;
  const TRFTargetKind kind = ForestTargetKind(*FRFTrn);
  // This only informs; the run goes on, and as kind is not rtkClassifier the forest is validated
  // as a regression.
  if (kind == rtkNotZeroOne)
    MsgDialog(Tr(QStringLiteral("MSG_TARGET_NOT_DICHO")), mtInformation, {mbOK}, 0);
  const std::initializer_list<QWidget *> commands{SButCalc,     SButSaveModel, SButRScan,
                                                  SButTreeScan, SButCrossVal,  NIOR,
                                                  NIONTrees,    NIOTstSize,    NIOCvdRep};
  // Locked during the run so that no second training can start on the forest the worker is using.
  for (QWidget *w : commands) w->setEnabled(false);
  SButAbortCvd->setEnabled(true);
  // Cleared before each run, otherwise the abort of an earlier run would stop this one at once.
  FAbortCvd = false;
  TRFScanHooks hooks;
  hooks.Abort = &FAbortCvd;
  // Drawn before the generator is copied below; drawn afterwards, this step would be lost when the
  // copy is written back.
  hooks.Seed = RandomEngine()();
  hooks.Threads = TrainThreads;
  // The run draws its test sets from a copy of the program-wide generator, which takes the
  // copy's state afterwards: the draws are those the generator itself would have made.
  TRandomEngine testSets = RandomEngine();
  hooks.TestSets = &testSets;
  hooks.OnProgress = [this](int Percent) { PostProgress(Percent); };
  const double r = NIOR->Value();
  const int trees = WholeValue(NIONTrees), testSize = WholeValue(NIOTstSize),
            runs = WholeValue(NIOCvdRep);
  TRFCrossValidation cvd;
  const bool done = RunOnWorker(
      [&] {
        cvd = RunForestCrossValidation(*FRFTrn, kind == rtkClassifier, r, trees, testSize, runs,
                                       hooks);
      },
      false);
  // Written back before FinishScan and also when the run did not complete, so test sets already
  // drawn are not repeated.
  RandomEngine() = testSets;
  SButAbortCvd->setEnabled(false);
  for (QWidget *w : commands) w->setEnabled(true);
  // The previous cross validation and its table stay as they were.
  if (!done) return;
  FCvd = std::move(cvd);
  ShowCrossValidation();
  FinishScan();
}

void TFrmDecisionForest::ShowCrossValidation() {
  const TRFCvdTable table = CrossValidationTable(FCvd);
  const int columns = int(table.Heads.size());
  RLCvdRes->SetNrOfColumns(columns);
  RLCvdRes->SetNrOfRows(int(table.Rows.size()));
  // List columns and rows count from 1, the table's vectors from 0, so Rows[0][0] lands in column
  // 1 of row 1.
  for (int c = 1; c <= columns; ++c) RLCvdRes->SetColName(c, table.Heads[c - 1]);
  // The number shown counts the runs held in the result, not the value in the repetitions field.
  RLCvdRes->SetCommonHeader(QStringLiteral("RMS(CV) - NRep = ") +
                            QString::number(FCvd.Runs.size()));
  for (size_t r = 0; r < table.Rows.size(); ++r)
    for (int c = 1; c <= columns; ++c) RLCvdRes->SetElem(c, int(r + 1), table.Rows[r][c - 1]);
  for (int c = 1; c <= columns; ++c) RLCvdRes->AutoColWidth(c, true, 12);
  RLCvdRes->SetColorHigh(OverallRow);
  // The highlighted row keeps the normal text colour, so only its highlight colour sets it apart.
  RLCvdRes->SetColor(TReportListView::rlcHighText, RLCvdRes->ColorText());
  RLCvdRes->SetHighLightRow(1);
  RLCvdRes->SetTopRow(1);
}
