// The memory-based learner window.
#include "learning/frmmbl.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "foundation/calcprogress.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "regression/regressioncharts.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdatalist.h"
#include "shell/frmeditorkeys.h"
#include "shell/progdirs.h"
#include "statistics/cfevaluator.h"
#include "statistics/curvefit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Runs nearest-neighbour estimates of response variables from predictor columns and shows them as
// charts, a text protocol, class metrics, a k-trace and a contingency table. A changed control
// reaches ParameterChanged, which copies the settings into FLearner and, with automatic
// calculation on, calls SButCalcClick. That copies the data table into the learner, runs the
// estimates on a worker and keeps them in FEst, FTarget and FValid, from which the drawing methods
// work. FLearner and FCFEval are shared, so PrepareMemory has to precede a run and LoadEvaluator
// has to precede reading the metrics.
const TVarListValues KNNValues{QStringLiteral("KNNDataFName"), QStringLiteral("KNNInVars"),
                               QStringLiteral("KNNTargetVars")};
constexpr int ShowColumn = 4;
constexpr int ResetNeighbors = 7;
// The values index PageNames, PageCaptions and the pages vector in BuildPages, so all of these
// have to keep the same order. pgContTab has to stay last, because it ends the loop that creates
// the pages.
enum TMBLPage : int { pgFit, pgResiduals, pgHisto, pgDetails, pgClassif, pgKTrace, pgContTab };
const char *const PageNames[] = {"TSActEstim", "TSResiduals", "TSHisto",  "TSDetails",
                                 "TSClassif",  "TSKTrace",    "TSContTab"};
const char *const PageCaptions[] = {
    "BF_Actual vs. Estimated",   "BF_Residuals", "BF_Distrib. of Resid.", "BF_Details",
    "BF_Classification Results", "BF_K-Trace",   "Contingency Table"};
const QString CRLF = QStringLiteral("\r\n");

// Handed to MBLWarning and MBLDetailsHeader as a plain function, so that they get translated text
// without needing a window object.
QString TrParams(const QString &Key, const QStringList &Params) {
  return TFrmModelWindow::Tr(Key, Params);
}

// A button of the chart's button column, above its stretch.
QButtonGroup *NewRadioGroup(QWidget *Parent, QVBoxLayout *Column, const char *Name,
                            const char *Caption, std::initializer_list<const char *> Items) {
  auto *box = new QGroupBox(TFrmModelWindow::Tr(QLatin1String(Caption)), Parent);
  box->setObjectName(QLatin1String(Name));
  auto *layout = new QVBoxLayout(box);
  auto *group = new QButtonGroup(box);
  // Button ids count up from 0 in the order of Items. ParameterChanged casts them straight to the
  // learner's enums, so reordering the captions would select a different model or distance.
  int id = 0;
  for (const char *item : Items) {
    auto *b = new QRadioButton(TFrmModelWindow::Tr(QLatin1String(item)), box);
    layout->addWidget(b);
    group->addButton(b, id++);
  }
  // Needs at least one item; with an empty list button(0) would be null.
  group->button(0)->setChecked(true);
  Column->addWidget(box);
  return group;
}

}  // namespace

// The order of steps matters: ResetInterfaceToNoData writes to the lists, charts, protocol and
// save button, so it has to run after all of them exist. The stored variable lists are not read
// here but when the window is first shown.
TFrmMBL::TFrmMBL(QWidget *parent)
    : TFrmModelWindow(QString::fromLatin1(MBLClass), QStringLiteral("Memory Based Learner"),
                      KNNValues, parent),
      FLearner(std::make_unique<TMemBasedLearner>()),
      FCFEval(std::make_unique<TCFEvaluator>()) {
  setObjectName(QStringLiteral("FrmMBL"));
  setWindowTitle(Tr(QStringLiteral("BF_Memory Based Learner (KNN)")));
  resize(880, 660);
  DptClColor = false;
  FLearner->ModelData->Clone(&CurrentDataTable());
  connect(SButCalc, &QToolButton::clicked, this, &TFrmMBL::SButCalcClick);
  SButSaveModel =
      NewButton("SButSaveModel", QStringLiteral("BF_Save Model"), QStringLiteral("BF_Save Model"));
  SButLoadModel =
      NewButton("SButLoadModel", QStringLiteral("BF_Load Model"), QStringLiteral("BF_Load Model"));
  connect(SButSaveModel, &QToolButton::clicked, this, &TFrmMBL::SButSaveModelClick);
  connect(SButLoadModel, &QToolButton::clicked, this, &TFrmMBL::SButLoadModelClick);
  QToolButton *setup = NewButton("SButSetup", QStringLiteral("BF_Plot Symbols"),
                                 QStringLiteral("BF_set up plot parameters"));
  connect(setup, &QToolButton::clicked, this, [this] { SetupPlotSymbols(); });
  BuildLeftColumn();
  BuildPages();
  TimerPb = new QTimer(this);
  TimerPb->setInterval(200);
  connect(TimerPb, &QTimer::timeout, this, &TFrmMBL::TimerPbTimer);
  ResetInterfaceToNoData();
  SetBroadcastForm(this);
}

TFrmMBL::~TFrmMBL() = default;

void TFrmMBL::BuildLeftColumn() {
  RLInVars = NewVarList("RLInVars", QStringLiteral("MSG_MBL_CLICKDESCR"), true,
                        QStringLiteral("MSG_select_MBLdescriptors"));
  RLTargetVar = NewVarList("RLTargetVars", QStringLiteral("MSG_MBL_CLICKDEPVAR"), true,
                           QStringLiteral("MSG_select_MBLresponsevar"));
  // The extra column carries a radio mark, which singles out one response for the charts while all
  // listed responses stay targets of the learner. ShownTarget reads the mark.
  RLTargetVar->SetNrOfColumns(ShowColumn);
  RLTargetVar->SetColName(ShowColumn, Tr(QStringLiteral("Show")));
  RLTargetVar->SetColCheckMode(ShowColumn, cmRadio);
  FitVarListColumns(RLTargetVar);
  RLTargetVar->setMaximumHeight(150);
  // The reaction is put off to the event loop, so that ParameterChanged runs after this callback
  // has returned and not in the middle of the list's own change of marks.
  RLTargetVar->OnCheckedChange = [this](QObject *, bool &, int Col, int) {
    if (Col == ShowColumn) QTimer::singleShot(0, this, &TFrmMBL::ParameterChanged);
  };
  LeftColumn()->addWidget(RLInVars, 1);
  LeftColumn()->addWidget(RLTargetVar);
  auto *row = new QHBoxLayout;
  row->addWidget(new QLabel(Tr(QStringLiteral("BF_Number of Neighbors")), this));
  NIONNb = new TNumIO(this);
  NIONNb->setObjectName(QStringLiteral("NIONNb"));
  NIONNb->SetInputFormat(itInt);
  NIONNb->SetRangeLow(1);
  NIONNb->SetRangeHigh(MBLMaxNeighbors);
  NIONNb->SetValue(ResetNeighbors);
  NIONNb->setMaximumWidth(60);
  // Attached after the first SetValue, so that the initial value cannot reach ParameterChanged,
  // which reads radio groups and check boxes that are only created further down.
  NIONNb->OnChange = [this](QObject *) { ParameterChanged(); };
  row->addWidget(NIONNb);
  row->addStretch(1);
  LeftColumn()->addLayout(row);
  RGLocalModel = NewRadioGroup(
      this, LeftColumn(), "RGLocalModel", "BF_Local Model",
      {"BF_Average", "BF_Weighted Average", "BF_Majority Vote", "BF_Local Regression"});
  RGDistance = NewRadioGroup(this, LeftColumn(), "RGDistance", "BF_Distance Measure",
                             {"BF_Euclidean", "BF_Manhattan"});
  // idClicked answers user clicks, not setChecked, so LoadModel can set the buttons from a file
  // without starting a calculation.
  for (QButtonGroup *g : {RGLocalModel, RGDistance})
    connect(g, &QButtonGroup::idClicked, this, [this] { ParameterChanged(); });
  const auto box = [this](const char *Name, const char *Text, bool On) {
    auto *b = new QCheckBox(Tr(QLatin1String(Text)), this);
    b->setObjectName(QLatin1String(Name));
    b->setChecked(On);
    LeftColumn()->addWidget(b);
    // clicked is likewise silent on setChecked. Code that changes a box itself, such as
    // PageChanged, has to call ParameterChanged when the learner should follow.
    connect(b, &QCheckBox::clicked, this, [this] { ParameterChanged(); });
    return b;
  };
  CBoxStandardizeData = box("CBoxStandardizeData", "BF_Use Standardized Data", false);
  CboxShowCVDData = box("CboxShowCVDData", "BF_Crossvalidated Results", true);
  CBoxAutoCalc = box("CBoxAutoCalc", "BF_Automatic Calculation", true);
}

void TFrmMBL::BuildPages() {
  std::vector<QWidget *> pages;
  for (int i = 0; i <= pgContTab; ++i)
    pages.push_back(NewResultPage(PageNames[i], PageCaptions[i]));
  RCFit = NewChart(pages[pgFit], "RCFit", true);
  RCResiduals = NewChart(pages[pgResiduals], "RCResiduals", true);
  RCHisto = NewChart(pages[pgHisto], "RCHisto", false);
  RCFit->AddMenuItems = [this](QMenu &Menu) {
    Menu.addAction(Tr(QStringLiteral("BF_Mark Nearest Neighbors")), this,
                   &TFrmMBL::MarkNearestNeighbors);
  };
  // The tag of a point is its data row. Looking up the name also records that row in DisplayedObj,
  // which is how MarkNearestNeighbors knows the object the user last pointed at.
  RCFit->NameOfTag = [this](int Tag) {
    DisplayedObj = Tag;
    return CurrentDataTable().RowName(Tag);
  };
  MMProtocol = new QPlainTextEdit(pages[pgDetails]);
  MMProtocol->setObjectName(QStringLiteral("MMProtocol"));
  MMProtocol->setLineWrapMode(QPlainTextEdit::NoWrap);
  MMProtocol->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
  InstallEditorKeyCommands(MMProtocol);
  pages[pgDetails]->layout()->addWidget(MMProtocol);
  RCClRes = NewChart(pages[pgClassif], "RCClRes", true);
  const QString copyHint = Tr(QStringLiteral("BF_copy estimated values to matrix clipboard"));
  SButCopyFit = NewChartButton(RCFit, "SButCopyFit", QStringLiteral("Y"), copyHint);
  SButCopyClRes = NewChartButton(RCClRes, "SButCopyClRes", QStringLiteral("Y"), copyHint);
  for (QToolButton *b : {SButCopyFit, SButCopyClRes})
    connect(b, &QToolButton::clicked, this, &TFrmMBL::CopyEstimates);
  // The handler already installed on the chart is kept before it is replaced, because the new one
  // still passes some moves on to it.
  const auto frameHover = RCClRes->Chart->OnMouseMoveInChart;
  RCClRes->Chart->OnMouseMoveInChart = [this, frameHover](QObject *Sender, bool InChart,
                                                          Qt::KeyboardModifiers Shift, double X,
                                                          double Y) {
    LastMouseX = X;
    LastMouseY = Y;
    // Outside the plot area, or while the zoom state is not normal, the earlier handler does the
    // work; ClassifHover would otherwise take over the moves it needs.
    if (!InChart || RCClRes->Chart->ZoomState() != zsNormal)
      frameHover(Sender, InChart, Shift, X, Y);
    else
      ClassifHover(X, Y);
  };
  RCROC = NewChart(pages[pgClassif], "RCROC", false);
  SGStatus = new QTableWidget(11, 2, pages[pgClassif]);
  SGStatus->setObjectName(QStringLiteral("SGStatus"));
  SGStatus->horizontalHeader()->hide();
  SGStatus->verticalHeader()->hide();
  SGStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGStatus->horizontalHeader()->setStretchLastSection(true);
  SGStatus->setMaximumWidth(200);
  SGStatus->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SGStatus, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
    QMenu menu(this);
    QAction *copy = menu.addAction(Tr(QStringLiteral("BF_Copy to Clipboard")));
    if (menu.exec(SGStatus->viewport()->mapToGlobal(At)) == copy)
      QGuiApplication::clipboard()->setText(MetricsClipboardText());
  });
  connect(SGStatus, &QTableWidget::cellClicked, SGStatus, &QTableWidget::clearSelection);
  RCROC->Row->addWidget(SGStatus);
  RCKTrace = NewChart(pages[pgKTrace], "RCKTrace", false);
  SButCalcKTrace = new QToolButton(pages[pgKTrace]);
  SButCalcKTrace->setObjectName(QStringLiteral("SButCalcKTrace"));
  SButCalcKTrace->setText(QStringLiteral("k"));
  SButCalcKTrace->setToolTip(Tr(QStringLiteral("BF_calculate the k trace")));
  SButAbort = new QToolButton(pages[pgKTrace]);
  SButAbort->setObjectName(QStringLiteral("SButAbort"));
  SButAbort->setText(QStringLiteral("X"));
  SButAbort->setToolTip(Tr(QStringLiteral("BF_abort the calculations")));
  SButAbort->setEnabled(false);
  // Both buttons go in at position 0, so the one inserted last, the calculation button, ends up
  // above the abort button.
  RCKTrace->Buttons->insertWidget(0, SButAbort);
  RCKTrace->Buttons->insertWidget(0, SButCalcKTrace);
  connect(SButCalcKTrace, &QToolButton::clicked, this, &TFrmMBL::SButCalcKTraceClick);
  connect(SButAbort, &QToolButton::clicked, this, [] { CalcAbort = true; });
  // A left click in the k-trace picks the neighbour count under the mouse. M2R turns the pixel
  // position into layer 1 coordinates, and x is rounded and clamped: 12.6 gives 13, and -0.4 gives
  // 1. Without a trace the axis carries no counts, so the click is ignored.
  RCKTrace->Chart->OnMouseUp = [this](QObject *, Qt::MouseButton B, Qt::KeyboardModifiers, int X,
                                      int Y) {
    if (B != Qt::LeftButton || FKTrace.empty()) return;
    double x = 0, y = 0;
    RCKTrace->Chart->M2R(1, X, Y, x, y);
    NIONNb->SetValue(std::clamp(int(std::lround(x)), 1, MBLMaxNeighbors));
    ParameterChanged();
  };
  QWidget *cont = pages[pgContTab];
  LblContInvalid = new QLabel(Tr(QStringLiteral("BF_MSG_CONTING_INVALIDVAR")), cont);
  NTContTab = new QTableWidget(cont);
  NTContTab->setObjectName(QStringLiteral("NTContTab"));
  LblRangix = new QLabel(cont);
  LblGoodmLambda = new QLabel(cont);
  auto *save = new QToolButton(cont);
  save->setText(QStringLiteral("S"));
  save->setToolTip(Tr(QStringLiteral("BF_store the contingency table on disk")));
  connect(save, &QToolButton::clicked, this, &TFrmMBL::SButSaveModelClick);
  auto *labels = new QHBoxLayout;
  for (QWidget *w : {static_cast<QWidget *>(LblRangix), static_cast<QWidget *>(LblGoodmLambda),
                     static_cast<QWidget *>(save)})
    labels->addWidget(w);
  labels->addStretch(1);
  // Relies on NewResultPage giving the page a QVBoxLayout; the cast is not checked at run time.
  auto *layout = static_cast<QVBoxLayout *>(cont->layout());
  layout->addWidget(LblContInvalid);
  layout->addLayout(labels);
  layout->addWidget(NTContTab, 1);
  // Connected last, since a tab widget also reports a change of page when its first tab is added,
  // and PageChanged uses controls that have to exist by then.
  connect(Pages(), &QTabWidget::currentChanged, this, &TFrmMBL::PageChanged);
}

// ---- lists, parameters and pages

int TFrmMBL::ShownTarget() const {
  // Returns the data column of the response marked in the Show column, or 0 when no valid row is
  // marked. Cell 0 of a list row holds that column number, so marked row 2 with the value 9 there
  // gives 9.
  const int row = RLTargetVar->FirstCheckedElemInCol(ShowColumn);
  if (row < 1 || row > RLTargetVar->NrOfRows()) return 0;
  return RLTargetVar->FRLData->GetAsNumber(0, row);
}

void TFrmMBL::SetListHeaders() {
  const QString all = QString::number(CurrentDataTable().NrOfColumns());
  RLInVars->SetCommonHeader(Tr(QStringLiteral("List of Predictor Variables [<%1%> of <%2%>]"),
                               {QString::number(RLInVars->NrOfRows()), all}));
  RLTargetVar->SetCommonHeader(Tr(QStringLiteral("List of Response Variables [<%1%> of <%2%>]"),
                                  {QString::number(RLTargetVar->NrOfRows()), all}));
  for (TReportListView *list : {RLInVars, RLTargetVar}) FitVarListColumns(list);
}

// Keeps the rule that a non-empty response list has a shown target: if no row is marked, row 1 is.
// The learner's variable types are then brought in line with the lists.
void TFrmMBL::ListUsed(TReportListView *List) {
  SetListHeaders();
  if (RLTargetVar->NrOfRows() > 0 && RLTargetVar->FirstCheckedElemInCol(ShowColumn) < 1)
    RLTargetVar->SetElemChecked(ShowColumn, 1, true);
  AssignVarTypes();
}

bool TFrmMBL::OpensDialogAt(TReportListView *List, const QPoint &At) const {
  // A click in the Show column of the response list sets the radio mark and must not open the
  // selection dialog as well.
  return List != RLTargetVar || List->MouseCell(At.x(), At.y()).x() != ShowColumn;
}

void TFrmMBL::StoreChoice() {
  StoreVarListsInSettings();
}

void TFrmMBL::UpdateCalcEnabled() {
  const bool both = RLInVars->NrOfRows() > 0 && RLTargetVar->NrOfRows() > 0;
  SButCalc->setEnabled(both);
  NIONNb->setEnabled(both);
  SButCalcKTrace->setEnabled(both);
}

// Copies the controls into the learner and recalculates if automatic calculation is on, the
// calculate button is enabled and nothing is running. During LoadModel it does nothing, because
// the controls are then being filled from the learner and half-set values would be written back.
void TFrmMBL::ParameterChanged() {
  if (FLoading) return;
  FLearner->SetNumNearestNb(int(NIONNb->Value()));
  FLearner->SetLocalModel(TMBLLocalModel(RGLocalModel->checkedId()));
  // A loaded Mahalanobis model keeps its distance until a button is picked.
  if (RGDistance->checkedId() >= 0) FLearner->SetDistMode(TMBLDistMode(RGDistance->checkedId()));
  FLearner->SetScalingMode(CBoxStandardizeData->isChecked() ? mblStandardized : mblUnscaled);
  if (CBoxAutoCalc->isChecked() && SButCalc->isEnabled() && !Running()) SButCalcClick();
}

// Adapts the shared controls to the page. The local model group is blocked on the contingency
// page, and class colours are blocked on the classification and k-trace pages; the classification
// page also switches them off.
void TFrmMBL::PageChanged(int Page) {
  StatusPanel()->setVisible(Page != pgHisto && Page != pgDetails && Page != pgContTab);
  const bool cont = Page == pgContTab;
  RGLocalModel->buttons().first()->parentWidget()->setEnabled(!cont);
  CBoxUseClassColors->setEnabled(Page != pgClassif && Page != pgKTrace);
  if (Page == pgClassif) CBoxUseClassColors->setChecked(false);
  // The contingency table belongs to resubstitution; the box's click reaction follows.
  CboxShowCVDData->setEnabled(!cont);
  // Entering the contingency page with the box ticked unticks it, and leaving that page ticks it
  // again. setChecked does not emit clicked, so the learner update and the recalculation are
  // started by hand.
  if (CboxShowCVDData->isChecked() == cont) {
    CboxShowCVDData->setChecked(!cont);
    ParameterChanged();
  }
}

void TFrmMBL::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  // The stored lists are restored on the first show only; later shows keep the user's current
  // choice and results.
  if (FRestored) return;
  FRestored = true;
  ResetInterfaceToNoData();
  RestoreVarListsFromSettings();
  ListUsed(RLTargetVar);
  NIONNb->SetValue(FLearner->NumNearestNb());
  UpdateCalcEnabled();
  UpdateUnmarkButtons();
}

// Puts the window in the state before any calculation. FValid goes to false, so the drawing and
// copying methods return early, and the neighbour count goes back to 7 in both the control and the
// learner to keep the two equal.
void TFrmMBL::ResetInterfaceToNoData() {
  Pages()->setCurrentIndex(pgFit);
  FValid = false;
  const QString notYet = Tr(QStringLiteral("MSG_MBL_NOTYETCALC"));
  for (TModelChart *c : {RCFit, RCResiduals, RCHisto, RCClRes}) ShowChartMessage(*c->Chart, notYet);
  RCResiduals->Chart->CrossHairSetup(1, 0, chOff, psSolid, 1);
  NIONNb->SetValue(ResetNeighbors);
  FLearner->SetNumNearestNb(ResetNeighbors);
  MMProtocol->setPlainText(Tr(QStringLiteral("BF_MSG_MBL_NOTYETCALC_SHORT")));
  SButSaveModel->setEnabled(false);
  SButCopyFit->setEnabled(false);
  SButCopyClRes->setEnabled(false);
  UpdateCalcEnabled();
}

// ---- calculation

void TFrmMBL::AssignVarTypes() {
  // All variables are set to ignored first, so a column taken out of a list loses its earlier
  // role. Responses are assigned last, so a column present in both lists ends up as a target.
  FLearner->SetAllVars(mblVarIgnore);
  for (int c : ListColumns(RLInVars)) FLearner->SetVarType(c, mblVarIndep);
  for (int c : ListColumns(RLTargetVar)) FLearner->SetVarType(c, mblVarTarget);
}

// Has to run before each calculation: it replaces the learner's model data with the current table
// and then sets the neighbour count and the variable types for those columns. After LoadModelBin
// it also overwrites the rows read from the file.
void TFrmMBL::PrepareMemory() {
  FLearner->ModelData->Clone(&CurrentDataTable());
  FLearner->SetNumNearestNb(int(NIONNb->Value()));
  AssignVarTypes();
}

QString TFrmMBL::Warning() const {
  return MBLWarning(FLearner->LocalModel(), FLearner->CountIndependentVars(),
                    FLearner->NumNearestNb(), FLearner->ModelData->NrOfRows(), TrParams);
}

// Calculates on the worker into a local result and takes it over only after a complete run. On
// failure or abort it returns false, and FEst, FTarget and FValid still describe the previous run
// together. Progress false leaves the bar to the caller.
bool TFrmMBL::RunEstimates(int Target, bool Progress) {
  const bool loo = CboxShowCVDData->isChecked();
  TMBLEstimates e;
  const TMemBasedLearner &learner = *FLearner;
  std::function<void(int)> progress;
  if (Progress) progress = [this](int percent) { PostProgress(percent); };
  if (!RunOnWorker([&] { e = CalcMBLEstimates(learner, Target, loo, true, progress); }) ||
      e.Aborted)
    return false;
  FEst = std::move(e);
  FTarget = Target;
  // With target 0 the run can still supply protocol text, but there is no response to draw, so the
  // result counts as not valid for the charts.
  FValid = Target > 0;
  return true;
}

// Every object enters the estimates: an empty cell has no number to give them.
bool TFrmMBL::RefusesEmptyMemoryCell() {
  return RefusesEmptyCell(ListColumns(RLInVars)) || RefusesEmptyCell(ListColumns(RLTargetVar));
}

// Runs the whole calculation: checks for empty cells, refreshes the learner, estimates, then
// updates the protocol, the charts and the contingency table. A run already in progress or an
// empty cell in a listed column ends it before anything is changed.
void TFrmMBL::SButCalcClick() {
  if (Running() || RefusesEmptyMemoryCell()) return;
  const int target = ShownTarget();
  PrepareMemory();
  // The header is built after PrepareMemory, so it describes the settings used in this run, but it
  // is shown only once the estimates have succeeded.
  QString protocol =
      MBLDetailsHeader(*FLearner, CurrentDataFile, FLearner->NumNearestNb(), TrParams);
  if (!RunEstimates(target)) return;
  FProtocol = protocol + FEst.NeighbourLines + MBLDashLine(FEst.k, 11) + CRLF;
  MMProtocol->setPlainText(FProtocol);
  ShowResults();
  ShowContingencyTable();
}

void TFrmMBL::ShowResults() {
  // Saving needs only the learner and is allowed without a shown target, whereas copying estimates
  // needs valid ones.
  SButSaveModel->setEnabled(true);
  SButCopyFit->setEnabled(FValid);
  SButCopyClRes->setEnabled(FValid);
  if (!FValid) return;
  RedrawCharts(true);
  RCClRes->Chart->AutoRange(1, 5);
  UpdateUnmarkButtons();
}

// Calculates the fit quality for a range of neighbour counts on the worker. It takes over whatever
// points the trace holds afterwards, which may be none, and DrawKTrace copes with an empty trace.
void TFrmMBL::SButCalcKTraceClick() {
  if (Running() || RefusesEmptyMemoryCell()) return;
  PrepareMemory();
  const int target = ShownTarget();
  if (target < 1) return;
  const bool loo = CboxShowCVDData->isChecked();
  // The neighbour count cannot exceed the number of rows: with 30 rows the trace ends at 30 at the
  // latest, even if MBLMaxNeighbors is larger.
  const int kmax = std::min(MBLMaxNeighbors, FLearner->ModelData->NrOfRows());
  const int first = MBLKTraceStart(FLearner->LocalModel(), RLInVars->NrOfRows());
  std::vector<TMBLKTracePoint> trace;
  const TMemBasedLearner &learner = *FLearner;
  SButCalcKTrace->setEnabled(false);
  SButAbort->setEnabled(true);
  // The abort button raises this flag and nothing in this window lowers it again, so a press from
  // an earlier run has to be cleared before the new one starts.
  CalcAbort = false;
  RunOnWorker([&] {
    trace = MBLKTrace(learner, target, loo, first, kmax,
                      [this](int percent) { PostProgress(percent); });
  });
  SButAbort->setEnabled(false);
  SButCalcKTrace->setEnabled(true);
  FKTrace = std::move(trace);
  RCKTrace->Chart->SetCaption(Tr(QStringLiteral("k-Trace of")) + QLatin1Char(' ') +
                              CurrentDataTable().ColName(target));
  DrawKTrace();
}

// ---- drawing

void TFrmMBL::RedrawCharts(bool Rescale) {
  // Redraws from FEst without calculating. Rescale reaches the fit and residual charts; the
  // histogram and the classification charts are drawn without it.
  if (!FValid) return;
  DrawFit(Rescale);
  DrawResiduals(Rescale);
  DrawHistogram();
  DrawClassification();
}

void TFrmMBL::DrawFit(bool Rescale) {
  const TDataTable &data = CurrentDataTable();
  std::vector<TRowPoint> points;
  // FEst may have more or fewer rows than the table has now, so the loop stops at the shorter of
  // the two. Rows are counted from 1 and the vectors from 0, hence r - 1.
  for (int r = 1; r <= int(FEst.Actual.size()) && r <= data.NrOfRows(); ++r)
    if (data.IsNumber(FTarget, r) && !data.IsEmpty(FTarget, r))
      points.push_back({r, FEst.Actual[r - 1], FEst.Estimate[r - 1]});
  const QString name = data.ColName(FTarget);
  DrawFitChart(*RCFit->Chart, {&data, FTarget, PointStyle()}, points, Rescale,
               Tr(QStringLiteral("MSG_actualvaluesof"), {name}),
               Tr(QStringLiteral("MSG_estimatedvaluesof"), {name}));
  TCurveFit stats;
  for (size_t i = 0; i < FEst.Actual.size(); ++i)
    stats.EnterStatValue(FEst.Actual[i], FEst.Estimate[i]);
  // The caption shows the square of the correlation between actual and estimated values, so r =
  // 0.9 appears as 0.81. It is taken over all pairs in FEst, not just the plotted ones.
  const double r = stats.CorrCoeff();
  RCFit->Chart->SetCaption(QStringLiteral("r-sqr = ") + strff(r * r, 1, 6));
  ShowWarningLabel(*RCFit->Chart, Warning());
}

void TFrmMBL::DrawResiduals(bool Rescale) {
  const TDataTable &data = CurrentDataTable();
  std::vector<TRowPoint> points;
  TDoubleArray diff;
  for (int r = 1; r <= int(FEst.Actual.size()) && r <= data.NrOfRows(); ++r) {
    // A residual is actual minus estimated: 5.0 against an estimate of 4.2 gives 0.8, so points
    // above the zero line were estimated too low. The x axis is the estimate, not the actual
    // value.
    diff.push_back(FEst.Actual[r - 1] - FEst.Estimate[r - 1]);
    if (data.IsNumber(FTarget, r) && !data.IsEmpty(FTarget, r))
      points.push_back({r, FEst.Estimate[r - 1], diff.back()});
  }
  TCurveFit stats;
  for (size_t i = 0; i < FEst.Actual.size(); ++i)
    stats.EnterStatValue(FEst.Actual[i], FEst.Estimate[i]);
  TResidualSpec spec;
  spec.Rows = data.NrOfRows();
  spec.XCaption = data.ColName(FTarget) + QStringLiteral(" [estim.]");
  spec.Caption = QStringLiteral("s= ") + ShownNumber(stats.StdDevDiff());
  DrawResidualChart(*RCResiduals->Chart, {&data, FTarget, PointStyle()}, points, spec, Rescale);
  RCResiduals->Chart->ScalePropsY(1)->SetCaption(
      Tr(QStringLiteral("MSG_residualsof"), {data.ColName(FTarget)}));
  ShowWarningLabel(*RCResiduals->Chart, Warning());
}

void TFrmMBL::DrawHistogram() {
  TDoubleArray resid;
  TCurveFit stats;
  for (size_t i = 0; i < FEst.Actual.size(); ++i) {
    resid.push_back(FEst.Actual[i] - FEst.Estimate[i]);
    stats.EnterStatValue(FEst.Actual[i], FEst.Estimate[i]);
  }
  // Without residuals there is no minimum or maximum, and dereferencing the result of min_element
  // on an empty range would be undefined.
  if (resid.empty()) return;
  THistogramSpec spec;
  spec.Rows = int(resid.size());
  spec.MinResid = *std::min_element(resid.begin(), resid.end());
  spec.MaxResid = *std::max_element(resid.begin(), resid.end());
  spec.MeanDiff = stats.MeanDiff();
  spec.StdDevDiff = stats.StdDevDiff();
  spec.XCaption = Tr(QStringLiteral("MSG_residualsof"), {CurrentDataTable().ColName(FTarget)});
  spec.YCaption = Tr(QStringLiteral("MSG_count"));
  DrawResidualHistogram(*RCHisto->Chart, resid, spec);
  RCHisto->Chart->SetCaption(Tr(QStringLiteral("BF_Distribution of the Residuals")));
  ShowWarningLabel(*RCHisto->Chart, Warning());
}

// Loads the actual and estimated values of one response into the shared FCFEval and returns them
// as a band for the chart. The ROC points, the best index and the AUC come back through the
// reference parameters. Each call replaces the evaluator's data, so metrics read later belong to
// the column loaded last.
TMBLBand TFrmMBL::LoadEvaluator(int Column, TDouble2DArray &ROC, int &Best, double &AUC) {
  TMBLBand band;
  band.Name = CurrentDataTable().ColName(Column);
  band.Column = Column;
  const TDataTable &memory = *FLearner->ModelData;
  const int n = std::min(int(FEst.Yhat.size()), memory.NrOfRows());
  TCFEvaluator &e = *FCFEval;
  e.SetNData(n);
  for (int r = 1; r <= n; ++r) {
    const TDoubleArray &row = FEst.Yhat[size_t(r - 1)];
    band.Actual.push_back(memory.Elem(Column, r));
    // Yhat is indexed by row and then by data column, both from 0. A row too short to reach the
    // column gives 0.0, which keeps both vectors at n entries.
    band.Estimate.push_back(Column <= int(row.size()) ? row[size_t(Column - 1)] : 0.0);
    e.SetTrueData(r, band.Actual.back());
    e.SetEstimData(r, band.Estimate.back());
  }
  double acc = 0, info = 0;
  // The checks depend on one another: there must be rows, then two distinct class values, and only
  // then is the threshold optimised, where a return of 0 means success. If one fails, the band
  // counts as not dichotomous.
  band.Dichotomous = n > 0 && e.GetActualDichoValues(band.Low, band.High) &&
                     e.OptimizeThresholds(ROC, Best, AUC, band.Threshold, acc, info) == 0;
  return band;
}

// Draws a band for each listed response, then the ROC curve and the metrics table for the shown
// one. A response that is not dichotomous has no ROC curve, so the chart shows a message and the
// table is emptied.
void TFrmMBL::DrawClassification() {
  TDouble2DArray roc;
  int best = 0;
  double auc = 0;
  std::vector<TMBLBand> bands;
  for (int c : ListColumns(RLTargetVar)) bands.push_back(LoadEvaluator(c, roc, best, auc));
  DrawMBLBands(*RCClRes->Chart, {&CurrentDataTable(), FTarget, PointStyle()}, bands,
               Tr(QStringLiteral("classification results")),
               {Tr(QStringLiteral("variable")), Tr(QStringLiteral("is not")),
                Tr(QStringLiteral("dichot."))});
  // The loop above leaves the evaluator and roc, best and auc filled for the last listed response,
  // so the shown one is loaded once more. Without this the curve and metrics could belong to
  // another variable.
  const TMBLBand shown = LoadEvaluator(FTarget, roc, best, auc);
  const QString name = shown.Name;
  if (!shown.Dichotomous) {
    ShowChartMessage(*RCROC->Chart, Tr(QStringLiteral("variable")) + QLatin1Char('\n') + name +
                                        QLatin1Char('\n') + Tr(QStringLiteral("is not")) +
                                        QLatin1Char('\n') + Tr(QStringLiteral("dichotomous")));
    SGStatus->clearContents();
    return;
  }
  TCFEvaluator &e = *FCFEval;
  // The rates, accuracy and correlation below are read from the evaluator after this call, so they
  // hold for the threshold of the shown response.
  e.CalcConfusionMatrix(shown.Threshold);
  DrawROCChart(*RCROC->Chart, roc, best, Tr(QStringLiteral("ROC Curve of the variable"), {name}),
               Tr(QStringLiteral("BF_FP rate")), Tr(QStringLiteral("BF_TP rate")), rcFromOrigin);
  const char *labels[] = {"Threshold", "TP Rate",  "FP Rate", "TN Rate",     "FN Rate",
                          "Gini G1",   "Accuracy", "AUC",     "Matthews CC", "BM Informedness"};
  // The order has to match labels. Gini is derived from the AUC: 0.85 gives 2 * 0.85 - 1 = 0.70,
  // and 0.5, no better than chance, gives 0.
  const double values[] = {shown.Threshold,  e.TpRate(),      e.FpRate(),   e.TnRate(),
                           e.FnRate(),       2 * auc - 1,     e.Accuracy(), auc,
                           e.MatthewsCorr(), e.Informedness()};
  SGStatus->setItem(0, 1, new QTableWidgetItem(name));
  for (int i = 0; i < 10; ++i) {
    SGStatus->setItem(i + 1, 0, new QTableWidgetItem(Tr(QLatin1String(labels[i]))));
    SGStatus->setItem(i + 1, 1, new QTableWidgetItem(strffShowing(values[i], 1, 4)));
  }
  // The labels whole ("BM Informedness" was cut); the values take the rest.
  SGStatus->resizeColumnToContents(0);
}

// Builds ten lines of label, tab and value from table rows 1 to 10. Row 0 holds the variable name
// and is left out. Cells without an item, as after clearContents, give empty text, so the line
// count stays the same.
QString TFrmMBL::MetricsClipboardText() const {
  QString out;
  const auto text = [this](int Row, int Col) {
    const QTableWidgetItem *item = SGStatus->item(Row, Col);
    return item ? item->text() : QString();
  };
  for (int r = 1; r <= 10; ++r) out += text(r, 0) + u'\t' + text(r, 1) + CRLF;
  return out;
}

void TFrmMBL::ClassifHover(double X, double Y) {
  TDEridi &c = *RCClRes->Chart;
  double dist = 0;
  // A negative index means that nothing was found. Point marks are tried first and text items
  // second, so an object is still found where the chart holds it as text.
  int ix = c.FindNearestItemScreen(X, Y, tkMarkAt, DataItemClass, dist);
  if (ix < 0) ix = c.FindNearestItemScreen(X, Y, tkText, DataItemClass, dist);
  if (ix < 0) return;
  const TrcChartItem item = c.GetItemParams(ix);
  // The item's tag is the data row, so it serves both as the number shown and as the key for the
  // row name.
  LblObj->setText(QString::number(item.Tag) + QStringLiteral(": ") +
                  CurrentDataTable().RowName(item.Tag));
  LblY->setText(QStringLiteral("Y: ") + QString::number(item.y, 'g', 6));
}

void TFrmMBL::CopyEstimates() {
  if (!FValid) return;
  const TDataTable &data = CurrentDataTable();
  std::vector<bool> has;
  // One flag per estimate tells which rows have a numeric actual value in the target column. Rows
  // beyond the present end of the table get false, and the && order keeps the cells there from
  // being read.
  for (int r = 1; r <= int(FEst.Estimate.size()); ++r)
    has.push_back(r <= data.NrOfRows() && data.IsNumber(FTarget, r) && !data.IsEmpty(FTarget, r));
  CopyColumnToMatClipboard(QStringLiteral("MLB Y-Hat"), QStringLiteral("Y-Hat"), FEst.Estimate,
                           has);
}

// Fills the table from the learner for the shown target and the neighbour count in the control. A
// code other than 0 means that no table can be formed; the table and its measures are then hidden
// and a message is shown instead.
void TFrmMBL::ShowContingencyTable() {
  const int target = ShownTarget();
  FCont = MBLContingency(*FLearner, target, int(NIONNb->Value()));
  const bool ok = FCont.Code == 0;
  NTContTab->setVisible(ok);
  LblRangix->setVisible(ok);
  LblGoodmLambda->setVisible(ok);
  LblContInvalid->setVisible(!ok);
  if (!ok) return;
  const int size = int(FCont.Table.size());
  NTContTab->setRowCount(size);
  NTContTab->setColumnCount(size);
  NTContTab->setHorizontalHeaderLabels(FCont.Names);
  NTContTab->setVerticalHeaderLabels(FCont.Names);
  // The last row and column hold the sums, so the bottom right cell is the grand total: with three
  // classes size is 4 and the total is at [3][3]. It scales the colours of the inner cells.
  const int total = FCont.Table[size - 1][size - 1];
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) {
      auto *item = new QTableWidgetItem(QString::number(FCont.Table[r][c]));
      const bool sum = r == size - 1 || c == size - 1;
      // Sum cells get a fixed colour, with the corner set apart from the rest of the border. Only
      // inner cells are coloured by their share, so the large sums do not distort the picture.
      const TColor color = sum ? (r == c ? 0xFFFFFF : 13481613)
                               : MBLContingencyCellColor(FCont.Table[r][c], total, size);
      item->setBackground(TColorToQColor(color));
      NTContTab->setItem(r, c, item);
    }
  LblRangix->setText(QStringLiteral("Rand-Ix(adj) = ") + strffShowing(FCont.RandIx, 1, 4));
  LblGoodmLambda->setText(QStringLiteral("Lambda: R=") + strffShowing(FCont.LambdaRow, 1, 4) +
                          QStringLiteral(" C=") + strffShowing(FCont.LambdaCol, 1, 4));
}

void TFrmMBL::DrawKTrace() {
  TDEridi &c = *RCKTrace->Chart;
  {
    // The braces end the life of this object before the axis ranges are set below.
    const TDrawing drawing(c);
    // RMS in blue on layer 1, r squared in red on layer 2.
    for (const TMBLKTracePoint &p : FKTrace) {
      c.SetActiveLayer(1);
      c.SetDataColor(0xFF0000);
      c.MarkAt(double(p.k), p.RMS, 7);
      c.SetActiveLayer(2);
      c.SetDataColor(0x0000FF);
      c.MarkAt(double(p.k), p.R2, 7);
    }
    c.SetActiveLayer(1);
  }
  // The x axis runs from 0 to the k of the last point, or to 1 for an empty trace, so the range
  // never has zero width. Both layers get the same x range, which keeps the two curves aligned,
  // and each then fits its own y range.
  const double kmax = FKTrace.empty() ? 1.0 : double(FKTrace.back().k);
  for (int layer : {1, 2}) {
    c.SetRange(layer, 0, 0, kmax, 20);
    c.AutoRangeYOnly(layer, 2);
  }
  c.update();
}

// ---- marks

void TFrmMBL::MarkNearestNeighbors() {
  // DisplayedObj stays below 1 until a point has been named, and without calculated neighbours
  // there is nothing to mark; in both cases existing marks are left alone.
  if (DisplayedObj < 1 || !FLearner->CalcNNOfModelData()) return;
  TDataTable &data = CurrentDataTable();
  // Clears marks A and B in the whole table first, so those of an earlier object do not mix with
  // the new ones. The mask leaves the other state bits of each cell as they are.
  for (int col = 1; col <= data.NrOfColumns(); ++col)
    for (int r = 1; r <= data.NrOfRows(); ++r)
      data.SetCellState(col, r, data.CellState(col, r) & ~(csMarkA | csMarkB));
  // Goes one past the neighbour count: entry 1 gets mark A and the rest mark B, so with 7
  // neighbours up to 8 rows are marked. Entries outside the table are skipped.
  for (int j = 1; j <= FLearner->NumNearestNb() + 1; ++j) {
    const int obj = FLearner->kNNOfModelData(j, DisplayedObj);
    if (obj < 1 || obj > data.NrOfRows()) continue;
    for (int col = 1; col <= data.NrOfColumns(); ++col)
      data.SetCellState(col, obj, data.CellState(col, obj) | (j == 1 ? csMarkA : csMarkB));
  }
  MarksChanged();
}

// ---- the model file

void TFrmMBL::SButSaveModelClick() {
  const QString file = ChooseModelFile(QStringLiteral("mbl"), QStringLiteral("MSG_STORE_MBLMODEL"),
                                       OnChooseModelFile);
  if (file.isEmpty()) return;
  // Takes the roles from the lists once more just before writing, so the stored model matches the
  // variables on screen.
  AssignVarTypes();
  if (!StoreMBLModel(*FLearner, file))
    MsgDialog(Tr(QStringLiteral("MSG_MBLMODEL_NOTSTORED"), {file}), mtError, {mbOK}, 0);
}

void TFrmMBL::SButLoadModelClick() {
  QString file;
  // A set hook supplies the file name in place of the dialog. Either way, a blank name ends the
  // action without loading.
  if (OnChooseModelFile) {
    file = OnChooseModelFile(QString());
  } else {
    TFrmDataList *browser = FrmDataList();
    browser->HelpTopicId = QStringLiteral("loading_mbl_files");
    browser->ScanDataFiles(QStringLiteral("mbl"), WorkDir, QStringLiteral("MSG_LOAD_MBLFILE"));
    browser->SetUIMode(1);
    if (browser->exec() != QDialog::Accepted) return;
    file = browser->Filename;
  }
  if (!file.trimmed().isEmpty()) LoadModel(file);
}

// Moves the bar as a sign of activity rather than measured progress: 0, 10 and so on up to 90,
// then back to 0. At 200 ms a tick, one round takes two seconds.
void TFrmMBL::TimerPbTimer() {
  const int next = PBar->value() + 10;
  PBar->setValue(next >= 100 ? 0 : next);
}

// Reads a model file, sets the controls and lists from it and estimates the current table with
// those settings. If the file cannot be read, the controls stay as they are; if a predictor is not
// found in the table, the lists are filled but no estimate is made.
void TFrmMBL::LoadModel(const QString &FileName) {
  PBar->setValue(0);
  PBar->show();
  TimerPb->start();
  // Stops the timer and hides the bar on every way out, including the early returns for an
  // unreadable file and for predictors that do not match.
  const auto done = qScopeGuard([this] {
    TimerPb->stop();
    PBar->hide();
  });
  QString id;
  const int code = FLearner->LoadModelBin(FileName, id);
  if (code != 0) {
    MsgDialog(Tr(QStringLiteral("MSG_MBLMODEL_INVALID"), {QString::number(code)}), mtError, {mbOK},
              0);
    return;
  }
  // From here until the flag is cleared ParameterChanged returns at once, so filling the controls
  // one after another cannot overwrite the loaded settings or start a calculation.
  FLoading = true;
  NIONNb->SetValue(FLearner->NumNearestNb());
  // Mahalanobis is not offered: no distance button stays checked until the user picks one.
  RGDistance->setExclusive(false);
  for (QAbstractButton *b : RGDistance->buttons())
    b->setChecked(RGDistance->id(b) == int(FLearner->DistMode()));
  RGDistance->setExclusive(true);
  RGLocalModel->button(FLearner->LocalModel())->setChecked(true);
  const TDataTable &data = CurrentDataTable();
  // Has to happen before PrepareMemory, which replaces the model's own columns with those of the
  // current table. The scale types and names read below also come from the model and would be lost
  // after that.
  const TMBLMatch match = MatchMBLModelColumns(*FLearner, data);
  for (auto [list, columns] :
       {std::pair{RLInVars, &match.Predictors}, std::pair{RLTargetVar, &match.Responses}}) {
    list->SetNrOfRows(int(columns->size()));
    for (int i = 0; i < int(columns->size()); ++i) {
      const TMBLMatchedColumn &m = (*columns)[size_t(i)];
      // Cells 0 and 1 take the column number in the current table, not the one in the model.
      // ShownTarget later reads cell 0, so a model column 3 found at table column 5 has to be
      // listed as 5.
      list->SetElem(0, i + 1, QString::number(m.DataCol));
      list->SetElem(1, i + 1, QString::number(m.DataCol));
      list->SetElem(2, i + 1, Tr(ScaleName(FLearner->ModelData->MScaleType(m.ModelCol))));
      list->SetElem(3, i + 1, FLearner->ModelData->ColName(m.ModelCol));
    }
  }
  if (RLTargetVar->NrOfRows() > 0) RLTargetVar->SetElemChecked(ShowColumn, 1, true);
  SetListHeaders();
  FLoading = false;
  if (!match.AllPredictorsFound) {
    MsgDialog(Tr(QStringLiteral("MSG_PREDS_DONT_MATCH")), mtError, {mbOK}, 0);
    UpdateCalcEnabled();
    return;
  }
  CBoxStandardizeData->setChecked(FLearner->ScalingMode() == mblStandardized);
  const int target = ShownTarget();
  // The estimates run on the rows of the current table: the loaded settings stay, but the model
  // data is replaced here.
  PrepareMemory();
  // The timer moves the bar meanwhile.
  if (target > 0 && RunEstimates(target, false)) {
    FProtocol += FEst.NeighbourLines + MBLDashLine(FEst.k, 6) + CRLF;
    MMProtocol->setPlainText(FProtocol);
    ShowResults();
  }
  UpdateCalcEnabled();
}
