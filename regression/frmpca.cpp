// The principal component analysis window.
#include "regression/frmpca.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numspin.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "foundation/decimalseparator.h"
#include "matrix/matrix.h"
#include "regression/pcacalc.h"
#include "regression/pcacharts.h"
#include "regression/pcareport.h"
#include "regression/regressioncharts.h"
#include "shell/commdata.h"
#include "shell/componentprojection.h"
#include "shell/currentdataset.h"
#include "shell/frmeditorkeys.h"
#include "shell/frmvarelo.h"
#include "statistics/eigenstore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

const TVarListValues PCAValues{QStringLiteral("PCADataFName"), QStringLiteral("PCAInVars"), {}};

// The values are compared with the tab index, so they must follow the order in which BuildPages
// creates the pages. PageChanged also relies on the plot pages lying together, from pgLoadings (1)
// to pgBiPlot (5).
enum TPCAPage : int {
  pgSummary,
  pgLoadings,
  pgScores,
  pgLoadLoad,
  pgScoreScore,
  pgBiPlot,
  pgDetails
};

// The analysis the plots show: the program's current one.
std::vector<int> CurrentPCAColumns() {
  // Component and variable numbers start at 1. Without a column vector each entry is 0, so the
  // result still has PCANumVars entries.
  std::vector<int> cols;
  for (int e = 1; e <= PCANumVars; ++e) cols.push_back(PCAVarCols ? PCAVarCols->Elem(e) : 0);
  return cols;
}

// Copies the column, row and title texts but keeps only the addresses of Eigen and Scores. Both
// must still exist when the report is formatted from the result.
TPCAReportInput ReportInput(const TEigenResult &Eigen, const std::vector<int> &Columns,
                            const TMatrix &Scores) {
  const TDataTable &data = CurrentDataTable();
  TPCAReportInput in;
  in.Eigen = &Eigen;
  for (int c : Columns) in.VarNames.push_back(data.ColName(c));
  for (int r = 1; r <= data.NrOfRows(); ++r) in.RowNames.push_back(data.RowName(r));
  in.Scores = &Scores;
  const char *const keys[] = {"MSG_PCAProt_Eigenvalues", "MSG_PCAProt_Loadings",
                              "MSG_PCAProt_Communalities", "MSG_PCAProt_Scores"};
  for (int i = 0; i < 4; ++i) in.Titles[i] = TFrmModelWindow::Tr(QLatin1String(keys[i]));
  return in;
}

}  // namespace

TFrmPCA::TFrmPCA(QWidget *parent)
    : TFrmModelWindow(QStringLiteral("TFrmPCA"), QStringLiteral("Principal Component Analysis"),
                      PCAValues, parent) {
  setObjectName(QStringLiteral("FrmPCA"));
  setWindowTitle(Tr(QStringLiteral("BF_Principal Component Analysis")));
  resize(820, 620);
  SButCalc->setToolTip(Tr(QStringLiteral("BF_perform the principal component analysis")));
  connect(SButCalc, &QToolButton::clicked, this, &TFrmPCA::BButCalcClick);
  SButCopyScores =
      NewButton("SButCopyScoresToAuxMat", QStringLiteral("BF_Copy Scores"),
                QStringLiteral("BF_copy the principal component scores to the matrix clipboard"));
  connect(SButCopyScores, &QToolButton::clicked, this, &TFrmPCA::SButCopyScoresToAuxMatClick);

  RLInVars = NewVarList("RLInVars", QStringLiteral("MSG_PCA_CLICKDESCR"), true,
                        QStringLiteral("MSG_select_PCAinvars"));
  RLInVars->SetCommonHeader(Tr(QStringLiteral("BF_List of Descriptors")));
  LeftColumn()->addWidget(RLInVars, 1);
  // A click on a scaling switch only clears the display through ResetInterfaceToNoData. It starts
  // no calculation, and the user has to press the button again to get results for the new scaling.
  const TPCAScalingSwitches scaling =
      NewPCAScalingSwitches(this, LeftColumn(), [this] { ResetInterfaceToNoData(); });
  OOButScaleScatter = scaling.Scatter;
  OOButScaleCovar = scaling.Covar;
  OOButScaleCorr = scaling.Corr;
  // No fixed minimum width: the layout's, which follows the translated texts, holds.
  BuildPages();
  ResetInterfaceToNoData();
  SetBroadcastForm(this);
}

// Each selector goes to the front of the button bar, so of two selectors on one chart the one
// created last stands leftmost. That is why BuildPages creates y before x. The range of 1 to 20 is
// provisional, as SetSelectorLimits later adapts the maximum to the analysis.
QSpinBox *TFrmPCA::NewSelector(TModelChart *Chart, const char *Name, const QString &Label,
                               int Value) {
  auto *box = new TSpinField(Chart->Chart->parentWidget());
  box->setObjectName(QLatin1String(Name));
  box->setRange(1, 20);
  box->setValue(Value);
  box->setPrefix(Label);
  Chart->Buttons->insertWidget(0, box);
  return box;
}

// The order matters here: the charts come first because the selectors and buttons are put into
// their button bars, and the signal connections come after the selectors have their start values,
// so that building the window triggers no redraw.
void TFrmPCA::BuildPages() {
  QWidget *summary = NewResultPage("TSSummary", "BF_Summary");
  RLPCA = NewPCASummaryList(summary);
  RCEigVal = NewSummaryChart(summary, RLPCA, "MSG_PCA_infocont");

  RCLoad1D = NewChart(NewResultPage("TSLoadings", "BF_Loadings"), "RCLoad1D", false);
  RCScore1D = NewChart(NewResultPage("TSScores", "BF_Scores"), "RCScore1D", true);
  RCLoad2D = NewChart(NewResultPage("TSLoadLoad", "BF_Loading/Loading"), "RCLoad2D", false);
  RCScore2D = NewChart(NewResultPage("TSScoreScore", "BF_Score/Score"), "RCScore2D", true);
  RCBiPlot = NewChart(NewResultPage("TSBiPlot", "BF_Bi-plot"), "RCBiPLot", false);
  RCBiPlot->Chart->installEventFilter(this);
  RCBiPlot->UnMark = new QToolButton(RCBiPlot->Chart->parentWidget());
  RCBiPlot->UnMark->setObjectName(QStringLiteral("RCBiPLotUnMark"));
  RCBiPlot->UnMark->setText(QStringLiteral("x"));
  RCBiPlot->UnMark->setToolTip(Tr(QStringLiteral("BF_remove all marks")));
  // Placed second for now. The two selectors inserted later at position 0 push it to the fourth
  // place, behind x, y and the item that was first before.
  RCBiPlot->Buttons->insertWidget(1, RCBiPlot->UnMark);
  connect(RCBiPlot->UnMark, &QToolButton::clicked, this, [this] { RemoveAllMarks(); });

  NIOPCLoadX = NewSelector(RCLoad1D, "NIOPCLoadX", QStringLiteral("x: "), LoadIx1);
  NIOPCScoreX = NewSelector(RCScore1D, "NIOPCScoreX", QStringLiteral("x: "), ScoreIx1);
  NIOPC2LoadY = NewSelector(RCLoad2D, "NIOPC2LoadY", QStringLiteral("y: "), LoadIx2);
  NIOPC2LoadX = NewSelector(RCLoad2D, "NIOPC2LoadX", QStringLiteral("x: "), LoadIx1);
  NIOPC2ScoreY = NewSelector(RCScore2D, "NIOPC2ScoreY", QStringLiteral("y: "), ScoreIx2);
  NIOPC2ScoreX = NewSelector(RCScore2D, "NIOPC2ScoreX", QStringLiteral("x: "), ScoreIx1);
  NIOBiPlotY = NewSelector(RCBiPlot, "NIOBiPlotY", QStringLiteral("y: "), LoadIx2);
  NIOBiPlotX = NewSelector(RCBiPlot, "NIOBiPlotX", QStringLiteral("x: "), LoadIx1);
  for (QSpinBox *x : {NIOPCLoadX, NIOPCScoreX, NIOPC2LoadX, NIOPC2ScoreX, NIOBiPlotX})
    connect(x, &QSpinBox::valueChanged, this, &TFrmPCA::NIOPCXChange);
  for (QSpinBox *y : {NIOPC2LoadY, NIOPC2ScoreY, NIOBiPlotY})
    connect(y, &QSpinBox::valueChanged, this, &TFrmPCA::NIOPCYChange);

  // Holds addresses of the member pointers, so the loop can create the three buttons and store
  // them in their fields in one go.
  const std::pair<TModelChart *, QToolButton **> setups[] = {
      {RCScore1D, &SBSetupScore1D}, {RCScore2D, &SBSetupScore2D}, {RCBiPlot, &SBSetupBiPlot}};
  for (auto [chart, button] : setups) {
    *button = new QToolButton(chart->Chart->parentWidget());
    (*button)->setObjectName(chart->Chart->objectName() + QStringLiteral("Setup"));
    (*button)->setText(QStringLiteral("S"));
    (*button)->setToolTip(Tr(QStringLiteral("BF_set up plot parameters")));
    // The index count() - 1 puts the button in front of the item that is last in the bar, which
    // therefore stays at the end.
    chart->Buttons->insertWidget(chart->Buttons->count() - 1, *button);
    connect(*button, &QToolButton::clicked, this, [this] { SetupPlotSymbols(); });
    chart->AddMenuItems = [this](QMenu &menu) {
      menu.addAction(Tr(QStringLiteral("BF_Remove Marked Objects")), this,
                     &TFrmPCA::PopMenRemoveMarkedObjectsClick);
    };
  }
  // Translates a point's tag into a column name. The sign is dropped because the bi-plot tags its
  // variables with negative numbers: tag -3 gives the name of the third variable of the analysis.
  // A tag outside 1 to PCANumVars, or a missing column vector, gives an empty string. The lookup
  // happens at call time and so follows the current analysis.
  const auto variableName = [](int Tag) {
    const int j = std::abs(Tag);
    return j >= 1 && j <= PCANumVars && PCAVarCols ? CurrentDataTable().ColName(PCAVarCols->Elem(j))
                                                   : QString();
  };
  const auto varLabel = [](int) { return QStringLiteral("Var.: "); };
  for (TModelChart *c : {RCLoad1D, RCLoad2D}) {
    c->NameOfTag = variableName;
    c->LabelOfTag = varLabel;
  }
  // LoadIx1 and LoadIx2 are read when the value is asked for, not when the function is set up, so
  // the value shown follows the selectors.
  RCLoad1D->YOfTag = [this](int Tag) { return GetPCAResult(LoadIx1, Tag); };
  RCLoad2D->YOfTag = [this](int Tag) { return GetPCAResult(LoadIx2, Tag); };
  // The bi-plot holds two kinds of points in one tag space: negative tags are variables, the
  // others are row numbers of the data table. LabelOfTag below must use the same split.
  RCBiPlot->NameOfTag = [variableName](int Tag) {
    return Tag < 0 ? variableName(Tag) : CurrentDataTable().RowName(Tag);
  };
  RCBiPlot->LabelOfTag = [](int Tag) {
    return Tag < 0 ? QStringLiteral("Var.: ") : QStringLiteral("Obj.: ");
  };
  RCBiPlot->HoverMarksOnly = true;
  RCEigVal->NameOfTag = [](int Tag) { return QStringLiteral("PC") + QString::number(Tag); };

  MMProtocol = NewReportPage();
  // Connected only after the pages exist, because adding the first tab already changes the current
  // index. The direct call below sets up the start page instead.
  connect(Pages(), &QTabWidget::currentChanged, this, &TFrmPCA::PageChanged);
  PageChanged(pgSummary);
}

bool TFrmPCA::eventFilter(QObject *Watched, QEvent *Event) {
  // The bi-plot's plotting area stays square: its width follows its height.
  if (Watched == RCBiPlot->Chart && Event->type() == QEvent::Resize) {
    // With a height of 500, top and bottom margins of 20 and 40 and side margins of 60 and 20, the
    // side is 440 and the width limit 520. The limit is never set below the chart's minimum width.
    // It depends on the height and margins alone, so a resize that changes only the width yields
    // the same limit again.
    TDEridi &c = *RCBiPlot->Chart;
    const int side = c.height() - c.MarginTop() - c.MarginBottom();
    c.setMaximumWidth(std::max(side + c.MarginLeft() + c.MarginRight(), c.minimumWidth()));
  }
  return TFrmModelWindow::eventFilter(Watched, Event);
}

// The class colour switch is hidden on the two loading pages, whose points stand for variables and
// not for rows. Opening the details page is what moves a waiting report into the text field.
void TFrmPCA::PageChanged(int Page) {
  StatusPanel()->setVisible(Page >= pgLoadings && Page <= pgBiPlot);
  const bool loadings = Page == pgLoadings || Page == pgLoadLoad;
  CBoxUseClassColors->setVisible(!loadings);
  if (Page == pgDetails) ShowReportIfDue();
}

void TFrmPCA::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  // The variable list is restored on the first show only. Later shows keep the selection, the
  // results and the page as the user left them.
  if (FRestored) return;
  FRestored = true;
  ResetInterfaceToNoData();
  LoadPCAVarsFromRegistry();
  Pages()->setCurrentIndex(pgSummary);
}

int TFrmPCA::ScalingCode() const {
  // Positional initialisation: the three buttons must be given in the order in which
  // TPCAScalingSwitches declares its fields.
  return TPCAScalingSwitches{OOButScaleScatter, OOButScaleCovar, OOButScaleCorr}.Code();
}

void TFrmPCA::UpdateCalcEnabled() {
  SButCalc->setEnabled(RLInVars->NrOfRows() > 0);
}

void TFrmPCA::StorePCAVarsInRegistry() {
  StoreVarListsInSettings();
}

void TFrmPCA::LoadPCAVarsFromRegistry() {
  RestoreVarListsFromSettings();
  UpdateCalcEnabled();
}

// ---- reset and plots

void TFrmPCA::SetSelectorLimits(bool AllEight, int High) {
  std::vector<QSpinBox *> boxes = {NIOPCLoadX,  NIOPCScoreX,  NIOPC2LoadX,
                                   NIOPC2LoadY, NIOPC2ScoreX, NIOPC2ScoreY};
  // With AllEight false the two bi-plot selectors keep their limits, as happens on a reset.
  if (AllEight) boxes.insert(boxes.end(), {NIOBiPlotX, NIOBiPlotY});
  for (QSpinBox *b : boxes) {
    // Lowering the maximum can change the value of a box. Unblocked, that would run NIOPCXChange
    // or NIOPCYChange, overwrite the chosen components and redraw.
    const QSignalBlocker quiet(b);
    // Components are counted from 1, so the limit stays at 1 even if High is 0.
    b->setMaximum(std::max(High, 1));
  }
}

// Resets the display only; PCAValid and the stored analysis are not touched. A report still
// waiting for its page is dropped, otherwise opening the details page would replace the message
// with the old text.
void TFrmPCA::ResetInterfaceToNoData() {
  const QString notYet = Tr(QStringLiteral("MSG_PCA_NOTYETCALC"));
  for (TModelChart *c : {RCEigVal, RCLoad1D, RCScore1D, RCLoad2D, RCScore2D, RCBiPlot})
    ShowChartMessage(*c->Chart, notYet);
  RLPCA->SetNrOfRows(0);
  RLPCA->SetEmptyMessage(Tr(QStringLiteral("MSG_PCA_NOTYETCALC_SHORT")));
  FReport.clear();
  FReportPending = false;
  MMProtocol->setPlainText(Tr(QStringLiteral("MSG_PCA_NOTYETCALC_SHORT")));
  for (QToolButton *b : {SButCopyScores, SBSetupScore1D, SBSetupScore2D}) b->setEnabled(false);
  SetSelectorLimits(false, 1);
}

// Rebuilds the five plots from the stored analysis, or puts a message into them if there is no
// valid one. The scores are computed anew on each call. The view holds pointers to local data, so
// it is good only for the drawing calls in this method.
void TFrmPCA::RefreshAllPCAPlots() {
  const std::array<TModelChart *, 5> plots = {RCLoad1D, RCScore1D, RCLoad2D, RCScore2D, RCBiPlot};
  if (!PCAValid) {
    for (TModelChart *c : plots) ShowInvalidPCS(*c->Chart, Tr(QStringLiteral("MSG_INVALID_PCS")));
    return;
  }
  const TDataTable &data = CurrentDataTable();
  TMatrix scores;
  CurrentPCAScores(data, scores);
  TPCAView view;
  view.Eigen = &EigenStore();
  view.Columns = CurrentPCAColumns();
  view.DataColumns = data.NrOfColumns();
  view.Scores = &scores;
  view.Data = &data;
  view.Style = PointStyle();
  view.PC = Tr(QStringLiteral("PC"));
  view.RowIndex = Tr(QStringLiteral("row index"));
  view.VarIndex = Tr(QStringLiteral("Var-Index"));
  // The ranges the user chose stay: each builder keeps the chart's ranges.
  std::vector<std::array<double, 4>> ranges;
  for (TModelChart *c : plots) {
    const TDEridi &ch = *c->Chart;
    // Stored as low x, low y, high x, high y, the argument order of SetRange, so that the loop at
    // the end can pass the four values straight on.
    ranges.push_back({ch.ScaleX(1).RangeLow(), ch.ScaleY(1).RangeLow(), ch.ScaleX(1).RangeHigh(),
                      ch.ScaleY(1).RangeHigh()});
  }
  DrawLoadingPlot1D(*RCLoad1D->Chart, view, LoadIx1);
  DrawScorePlot1D(*RCScore1D->Chart, view, ScoreIx1);
  DrawLoadingPlot2D(*RCLoad2D->Chart, view, LoadIx1, LoadIx2);
  DrawScorePlot2D(*RCScore2D->Chart, view, ScoreIx1, ScoreIx2);
  // Only the bi-plot gets its component numbers through ClampComponent.
  DrawBiplot(*RCBiPlot->Chart, view, ClampComponent(view, LoadIx1), ClampComponent(view, LoadIx2));
  for (size_t i = 0; i < plots.size(); ++i) {
    const auto &r = ranges[i];
    plots[i]->Chart->SetRange(1, r[0], r[1], r[2], r[3]);
  }
}

// Must follow RefreshAllPCAPlots, which writes the previous ranges back and supplies the points
// AutoRange works on. The one-dimensional loading plot spans the columns of the whole data table
// with one unit to spare: 12 columns give an x axis from 0 to 13.
void TFrmPCA::SetInitialRanges() {
  RCLoad1D->Chart->SetRange(1, 0.0, -1.0, CurrentDataTable().NrOfColumns() + 1.0, 1.0);
  RCLoad2D->Chart->SetRange(1, -1.1, -1.1, 1.1, 1.1);
  RCScore1D->Chart->AutoRange(1, 3);
  RCScore2D->Chart->AutoRange(1, 3);
  RCBiPlot->Chart->SetRange(1, -1.1, -1.1, 1.1, 1.1);
}

// Rescaling concerns the score plots only, as their extent changes with the component. The loading
// plots and the bi-plot keep the range they had.
void TFrmPCA::RedrawCharts(bool Rescale) {
  RefreshAllPCAPlots();
  if (Rescale && PCAValid) {
    RCScore1D->Chart->AutoRange(1, 3);
    RCScore2D->Chart->AutoRange(1, 3);
  }
}

// Uses the same ranges as SetInitialRanges, so a change to one belongs in the other too. The
// eigenvalue chart, and any chart without a valid analysis, is left to the base class.
void TFrmPCA::ZoomChartToAll(TModelChart &Chart) {
  if (!PCAValid || &Chart == RCEigVal) {
    TFrmModelWindow::ZoomChartToAll(Chart);
    return;
  }
  TDEridi &c = *Chart.Chart;
  if (&Chart == RCLoad1D)
    c.SetRange(1, 0.0, -1.0, CurrentDataTable().NrOfColumns() + 1.0, 1.0);
  else if (&Chart == RCLoad2D || &Chart == RCBiPlot)
    c.SetRange(1, -1.1, -1.1, 1.1, 1.1);
  else
    c.AutoRange(1, 3);
  c.ShowGraf();
}

void TFrmPCA::NIOPCXChange(int Value) {
  // Loadings and scores share one x component. Choosing 3 in any of the five x selectors sets both
  // indexes to 3, copies the 3 to the other boxes with their signals blocked, and redraws once.
  // Without the blocking each box would call this method again. NIOPCYChange does the same for y.
  ScoreIx1 = LoadIx1 = Value;
  for (QSpinBox *b : {NIOPCLoadX, NIOPCScoreX, NIOPC2LoadX, NIOPC2ScoreX, NIOBiPlotX}) {
    const QSignalBlocker quiet(b);
    b->setValue(Value);
  }
  RedrawCharts(true);
}

void TFrmPCA::NIOPCYChange(int Value) {
  ScoreIx2 = LoadIx2 = Value;
  for (QSpinBox *b : {NIOPC2LoadY, NIOPC2ScoreY, NIOBiPlotY}) {
    const QSignalBlocker quiet(b);
    b->setValue(Value);
  }
  RedrawCharts(true);
}

// ---- calculation

void TFrmPCA::BButCalcClick() {
  if (Running()) {
    MsgDialog(Tr(QStringLiteral("MSG_calc_running")), mtInformation, {mbOK}, 0);
    return;
  }
  const TDataTable &data = CurrentDataTable();
  TPCARun run;
  run.Columns = ListColumns(RLInVars);
  const TInputRefusal error = CheckPCAInput(data, run.Columns);
  if (!error.Passed()) {
    MsgDialog(Tr(error.Key, error.Params), mtError, {mbOK}, 0);
    return;
  }
  Pages()->setCurrentIndex(pgSummary);
  const QString calcText = Tr(QStringLiteral("MSG_calc_PCA"));
  if (FrmVarelo && FrmVarelo->StatusPanel(1)) FrmVarelo->StatusPanel(1)->setText(calcText);
  run.Scaling = ScalingCode();
  const TDouble2DArray matD = PCAWorkMatrix(data, run.Columns);
  const int total = PCAProgressTotal(data.NrOfRows(), int(run.Columns.size()));
  // The counter is not reset for a run, so progress is measured from its value at the start. With
  // a start of 500 and a total of 200, a count of 600 gives 50 percent. The cap at 100 covers a
  // count that exceeds the estimated total.
  const double start = CalcProgressCount.load();
  OnCalcProgress = [this, start, total](double Count) {
    PostProgress(int(std::min(100.0, (Count - start) * 100 / total)));
  };
  // The names are collected before the calculation starts. The empty matrix is only a placeholder
  // whose address is gone after this statement; the calculation sets Scores to the real matrix
  // before the report is built.
  TPCAReportInput names = ReportInput(run.Eigen, run.Columns, TMatrix());
  const QChar decimal = DecimalSeparator();
  bool calculated = false;
  QString report;
  // The function works on local variables by reference, among them run, names and report. The
  // scores matrix lives only inside it, which is why the report is formatted there and handed out
  // as text.
  const bool done = RunForResult([&] {
    calculated = CalcPCARun(matD, run);
    if (!calculated) return;
    TMatrix scores;
    ProjectOntoLoadings(*data.NumericData(), scores, run.Scaling, run.Eigen, run.Columns);
    names.Eigen = &run.Eigen;
    names.Scores = &scores;
    report = CreatePCAProtocString(names, u' ', decimal);
  });
  // The callback refers to this window and to the start value of this run, so it is removed as
  // soon as the run ends, before the check for failure.
  OnCalcProgress = nullptr;
  ResetStatusAfterWork();
  ProgressTotal = total;
  if (!done || !calculated) return;
  // Taken before run is moved away, since its column list can no longer be relied on afterwards.
  const int n = int(run.Columns.size());
  InstallPCARun(std::move(run));
  SetSelectorLimits(true, n);
  const std::pair<QSpinBox *, int> shown[] = {{NIOPCLoadX, LoadIx1},    {NIOPCScoreX, ScoreIx1},
                                              {NIOPC2LoadX, LoadIx1},   {NIOPC2LoadY, LoadIx2},
                                              {NIOPC2ScoreY, ScoreIx2}, {NIOPC2ScoreX, ScoreIx1},
                                              {NIOBiPlotX, LoadIx1},    {NIOBiPlotY, LoadIx2}};
  // A reset lowers six of the boxes to 1 without changing the indexes. Now that the limits are
  // raised again, the boxes are set back to the components the plots use. Blocking the signals
  // avoids a redraw per box.
  for (auto [box, value] : shown) {
    const QSignalBlocker quiet(box);
    box->setValue(value);
  }
  for (QToolButton *b : {SButCopyScores, SBSetupScore1D, SBSetupScore2D}) b->setEnabled(true);
  RefreshAllPCAPlots();
  SetInitialRanges();
  UpdateUnmarkButtons();
  // Set before ShowCurrentPCAInfo, which would otherwise calculate the scores and format the
  // report a second time.
  FReport = report;
  FReportPending = true;
  ShowCurrentPCAInfo();
}

// Recomputes the scores and formats the text in the calling thread. ShowCurrentPCAInfo needs it
// when no report is waiting, for instance when it is called without a preceding run in this
// window.
QString TFrmPCA::ReportOfCurrentAnalysis() const {
  TMatrix scores;
  CurrentPCAScores(CurrentDataTable(), scores);
  const TPCAReportInput in = ReportInput(EigenStore(), CurrentPCAColumns(), scores);
  return CreatePCAProtocString(in, u' ', DecimalSeparator());
}

void TFrmPCA::ShowCurrentPCAInfo() {
  setWindowTitle(Tr(QStringLiteral("MSG_InfoPCA")) + QStringLiteral(" (") +
                 Tr(PCAScalingNameKey(PCAScaling)) + QStringLiteral(")"));
  ShowPCASummary(RLPCA, *RCEigVal->Chart, OOButScaleCorr->isChecked());
  // A report from the worker waits for its page; otherwise the current analysis is formatted here.
  if (!FReportPending) {
    FReport = ReportOfCurrentAnalysis();
    FReportPending = true;
  }
  // If the details page is already open, no page change will come to fetch the report, so it is
  // shown at once.
  if (Pages()->currentIndex() == pgDetails) ShowReportIfDue();
}

// Hands the report over once. The text is then released and the flag cleared, so further visits to
// the page do not fill the field again.
void TFrmPCA::ShowReportIfDue() {
  if (!FReportPending) return;
  MMProtocol->setPlainText(FReport);
  FReport.clear();
  FReportPending = false;
}

// ---- scores, marked objects

void TFrmPCA::SButCopyScoresToAuxMatClick() {
  if (!PCAValid) return;
  TNTabEd *slot = ChooseMatClipboardSlot(QStringLiteral("PCA Scores"));
  if (!slot) return;
  const TDataTable &data = CurrentDataTable();
  TMatrix scores;
  // Runs before the slot is resized, so a failure here leaves its table as it is.
  if (!RunOnWorker([&] { CurrentPCAScores(data, scores); })) return;
  const int n = PCANumVars, rows = data.NrOfRows();
  TDoubleArray values;
  // Index 0 of a component holds its eigenvalue, while indexes from 1 up hold the loadings. The
  // eigenvalues go into the column names.
  for (int c = 1; c <= n; ++c) values.push_back(GetPCAResult(c, 0));
  const std::vector<QString> names = PCAScoreColumnNames(values);
  slot->SetSuppressPaint(true);
  // Components become columns and objects become rows. The size must be set before names and
  // elements are written. Painting is held back until the table is completely filled.
  slot->Redimension(n, rows);
  for (int c = 1; c <= n; ++c) {
    slot->Data->SetColAttrib(c, 0);
    // Columns count from 1 but the name vector from 0, so column 1 takes names[0].
    slot->Data->SetColName(c, names[size_t(c - 1)]);
  }
  for (int r = 1; r <= rows; ++r) {
    slot->Data->SetRowAttrib(r, data.RowAttrib(r));
    slot->Data->SetRowName(r, data.RowName(r));
    for (int c = 1; c <= n; ++c) {
      slot->Data->SetElem(c, r, scores.Elem(c, r));
      slot->Data->SetCellState(c, r, 0);
    }
  }
  slot->SetSuppressPaint(false);
  slot->setVisible(true);
}

// The recalculation goes through the normal button handler and thus uses the variable list and
// scaling set at that moment, including its input checks. Without the main window nothing is
// deleted or recalculated.
void TFrmPCA::PopMenRemoveMarkedObjectsClick() {
  if (!FrmVarelo) return;
  FrmVarelo->DeleteMarkedRowsClick();
  // After the broadcast of the deletion, which resets the displays.
  QMetaObject::invokeMethod(this, &TFrmPCA::BButCalcClick, Qt::QueuedConnection);
}

// No scaling is the fallback, so the Scatter button itself is never queried, and a state with no
// button checked gives the same code.
int TPCAScalingSwitches::Code() const {
  if (Covar->isChecked()) return pcaMeanCentering;
  if (Corr->isChecked()) return pcaStandardize;
  return pcaNoScaling;
}

TPCAScalingSwitches NewPCAScalingSwitches(QWidget *Parent, QVBoxLayout *Into,
                                          const std::function<void()> &OnClick) {
  TPCAScalingSwitches s;
  auto *group = new QButtonGroup(Parent);
  // Pairs each field's address with its texts, so the loop can fill the struct. The buttons belong
  // to Parent; the returned struct merely points to them and must not be used after Parent is
  // gone.
  const std::tuple<QRadioButton **, const char *, const char *> switches[] = {
      {&s.Scatter, "BF_no scaling", "OOButScaleScatter"},
      {&s.Covar, "BF_mean centering", "OOButScaleCovar"},
      {&s.Corr, "BF_standardize", "OOButScaleCorr"}};
  for (auto [field, text, name] : switches) {
    auto *b = new QRadioButton(TFrmModelWindow::Tr(QLatin1String(text)), Parent);
    b->setObjectName(QLatin1String(name));
    group->addButton(b);
    Into->addWidget(b);
    *field = b;
    QObject::connect(b, &QRadioButton::clicked, Parent, OnClick);
  }
  // setChecked does not emit clicked, so OnClick is not run here. This matters because TFrmPCA
  // calls this function before its charts exist, and its handler would access them.
  s.Corr->setChecked(true);
  return s;
}

TReportListView *NewPCASummaryList(QWidget *Page) {
  auto *list = new TReportListView(Page);
  list->setObjectName(QStringLiteral("RLPCA"));
  list->SetNrOfColumns(3);
  list->SetNrOfRows(0);
  list->SetColName(1, TFrmModelWindow::Tr(QStringLiteral("PC No.")));
  list->SetColName(2, TFrmModelWindow::Tr(QStringLiteral("% Var.")));
  list->SetColName(3, TFrmModelWindow::Tr(QStringLiteral("Total Var.")));
  // At least 70 pixels, and as wide as the translated heading.
  int width = 24;
  for (int c = 1; c <= 3; ++c) {
    list->AutoColWidth(c, true, 12);
    list->SetColWidths(c, std::max(70, list->ColWidths(c)));
    width += list->ColWidths(c);
  }
  // Equal minimum and maximum fix the width. Three columns of 70 plus the extra 24 make 234, which
  // is raised to 240; widths of 70, 70 and 95 give 259.
  list->setMinimumWidth(std::max(240, width));
  list->setMaximumWidth(std::max(240, width));
  return list;
}

// Fills the list and the chart from the stored analysis, so a run must be installed first. List
// rows count from 1 and the vector from 0; column 0 takes the row number and the three named
// columns follow.
void ShowPCASummary(TReportListView *List, TDEridi &Chart, bool Standardized) {
  const std::vector<TPCASummaryRow> rows = PCASummaryRows();
  List->SetNrOfRows(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = int(i + 1);
    List->SetElem(0, r, QString::number(r));
    List->SetElem(1, r, rows[i].Number);
    List->SetElem(2, r, rows[i].Share);
    List->SetElem(3, r, rows[i].Cumulative);
  }
  TDoubleArray values;
  for (int i = 1; i <= GetPCADim(); ++i) values.push_back(GetPCAResult(i, 0));
  TEigenChartTexts texts;
  texts.XCaption = TFrmModelWindow::Tr(QStringLiteral("BF_Component No."));
  texts.YCaption = TFrmModelWindow::Tr(QStringLiteral("BF_lg(Eigenvalue)"));
  texts.Caption = TFrmModelWindow::Tr(QStringLiteral("MSG_PCA_infocont"));
  DrawEigenvalueChart(Chart, values, CurrentDataTable().NrOfRows(), Standardized, texts);
}
