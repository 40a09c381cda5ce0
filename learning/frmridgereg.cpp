// The ridge regression window.
#include "learning/frmridgereg.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "foundation/processors.h"
#include "foundation/registryhelpers.h"
#include "learning/ridgecharts.h"
#include "regression/mlrreport.h"
#include "regression/regressioncharts.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>

namespace {

// Fits ridge regressions for chosen columns and a lambda between 0 and 1, and shows fit,
// residuals, coefficients, a ridge trace and a cross validation over a grid of lambdas.
// SButCalcClick takes a setup from the lists, calculates, and keeps FSetup and FResult as a pair
// that the drawing and saving methods read while FValid is set. The trace has its own pair,
// FTraceSetup and FTrace, filled when its page is first opened. The lambda input and the cross
// hairs of three charts follow each other, and moving either can start a new calculation.
const TVarListValues RRValues{QStringLiteral("RRDataFName"), QStringLiteral("RRInVars"),
                              QStringLiteral("RRTarget")};
const QString StandardizedValue = QStringLiteral("RRModelThroughZero");

// The values are tab indexes as well as indexes into PageNames and PageCaptions, so all three must
// keep the same order. BuildPages counts up to pgCV, which therefore has to stay last.
enum TRidgePage : int { pgFit, pgHisto, pgResiduals, pgCoeffs, pgDetails, pgTrace, pgCV };
const char *const PageNames[] = {"TSActEstim", "TSResidDistri", "TSResidPlot", "TSRegCoeff",
                                 "TSDetails",  "TSRidgeTrace",  "TSCrossVal"};
const char *const PageCaptions[] = {"BF_Actual vs. Estimated",
                                    "BF_Distribution of Residuals",
                                    "BF_Residuals",
                                    "BF_Reg.Coeffs.",
                                    "BF_Details",
                                    "BF_Ridge Trace",
                                    "BF_Cross Validation"};
constexpr double InitialCrossHair = 0.2;

}  // namespace

TFrmRidgeReg::TFrmRidgeReg(QWidget *parent)
    : TFrmModelWindow(QString::fromLatin1(RidgeRegClass), QStringLiteral("Ridge Regression"),
                      RRValues, parent) {
  setObjectName(QStringLiteral("FrmRidgeReg"));
  setWindowTitle(QStringLiteral("BF_Calculate Ridge Regression Model"));
  // No fixed minimum width: the layout's, which follows the translated texts, holds.
  resize(820, 640);
  connect(SButCalc, &QToolButton::clicked, this, &TFrmRidgeReg::SButCalcClick);
  SButSaveModel =
      NewButton("SButSaveModel", QStringLiteral("BF_Save Model"), QStringLiteral("BF_Save Model"));
  connect(SButSaveModel, &QToolButton::clicked, this, &TFrmRidgeReg::SButSaveModelClick);
  SButVIF =
      NewButton("SButVIF", QStringLiteral("VIF"),
                QStringLiteral("BF_checking for multicollinearities of independent variables"));
  connect(SButVIF, &QToolButton::clicked, this, [this] { OpenVIFWindow(ListColumns(RLInVars)); });
  // From here the order matters: ConnectCrossHairs and the reset work on charts and lists that the
  // two build methods create.
  NewPlotSymbolsButton();
  BuildLeftColumn();
  BuildPages();
  ConnectCrossHairs();
  ResetInterfaceToNoData();
  SetBroadcastForm(this);
}

void TFrmRidgeReg::BuildLeftColumn() {
  NewRegressionLists(QStringLiteral("MSG_select_RRInvars"), QStringLiteral("MSG_select_RRtarget"));
  CBStandardized =
      NewChoiceSwitch("CBStandardized", QStringLiteral("BF_standardized coefficients"));
  auto *row = new QHBoxLayout;
  auto *label = new QLabel(QStringLiteral("BF_Lambda"), this);
  label->setObjectName(QStringLiteral("LblLambda"));
  row->addWidget(label);
  // The float format takes a text as it is typed (it may be cleared and typed anew); a value set
  // by the program or the step buttons shows three decimals.
  NIOLambda = new TNumIO2(this);
  NIOLambda->setObjectName(QStringLiteral("NIOLambda"));
  NIOLambda->SetInputFormat(itFloat);
  NIOLambda->SetFixPointDecPlaces(3);
  NIOLambda->SetRangeLow(0);
  NIOLambda->SetRangeHigh(1);
  NIOLambda->SetLeftSpace(0);
  NIOLambda->SetButVisible(true);
  NIOLambda->SetButHeight(23);
  NIOLambda->SetButIncrem(0.01);
  NIOLambda->SetValue(0.01);
  // Connected only after the start value is set, because LambdaEdited moves cross hairs on charts
  // that BuildPages creates later.
  NIOLambda->OnChange = [this](QObject *) { LambdaEdited(); };
  row->addWidget(NIOLambda);
  row->addStretch(1);
  LeftColumn()->addLayout(row);
}

void TFrmRidgeReg::BuildPages() {
  std::vector<QWidget *> pages;
  for (int i = 0; i <= pgCV; ++i)
    pages.push_back(AddPage(Pages(), PageNames[i], QLatin1String(PageCaptions[i])));
  RCFit = NewChart(pages[pgFit], "RCFit", true);
  RCFit->ZoomToAll = [this] { DrawFit(true); };
  RCHisto = NewChart(pages[pgHisto], "RCHisto", false);
  RLXVars = NewResidualAxisList(pages[pgResiduals], QStringLiteral("BF_X-Axis"),
                                [this] { DrawResiduals(true); });
  RCResiduals = NewChart(pages[pgResiduals], "RCResiduals", true);
  RCResiduals->ZoomToAll = [this] { DrawResiduals(true); };
  SButCopyResid = NewChartButton(RCResiduals, "SButCopyResid", QStringLiteral("R"),
                                 QStringLiteral("BF_copy residuals to matrix clipboard"));
  connect(SButCopyResid, &QToolButton::clicked, this, [this] {
    CopyColumnToMatClipboard(QStringLiteral("MLR Residuals"), Tr(QStringLiteral("Residuals")),
                             FResult.Residuals, FResult.Used);
  });
  RCRegCoeff = NewChart(pages[pgCoeffs], "RCRegCoeff", false);
  RCRegCoeff->ZoomToAll = [this] { RCRegCoeff->Chart->AutoRange(1, 3); };
  // Tags count the coefficients from 1, so tag 1 names SelColumns[0]. The names come from the
  // setup of the shown result, not from the lists, which may have been changed since. Other tags
  // give an empty name.
  RCRegCoeff->NameOfTag = [this](int Tag) {
    return Tag >= 1 && Tag <= int(FSetup.SelColumns.size())
               ? CurrentDataTable().ColName(FSetup.SelColumns[size_t(Tag - 1)])
               : QString();
  };
  MMProtocol = NewReportMemo(pages[pgDetails], "MMProtocol");
  BuildTracePage(pages[pgTrace]);
  BuildCVPage(pages[pgCV]);
  connect(Pages(), &QTabWidget::currentChanged, this, &TFrmRidgeReg::PageChanged);
}

void TFrmRidgeReg::BuildTracePage(QWidget *Page) {
  PCTrace = new QTabWidget(Page);
  PCTrace->setObjectName(QStringLiteral("PCTrace"));
  Page->layout()->addWidget(PCTrace);
  QWidget *parameters = AddPage(PCTrace, "TSParameters", QStringLiteral("BF_Parameters"));
  QWidget *significance = AddPage(PCTrace, "TSSignificance", QStringLiteral("BF_Significance"));
  RCRTrace = NewChart(parameters, "RCRTrace", false);
  RCSigLevTrace = NewChart(significance, "RCSigLevTrace", false);
  for (TModelChart *c : {RCRTrace, RCSigLevTrace})
    c->ZoomToAll = [c] { c->Chart->AutoRange(1, 2); };
  SButSetLambda = new QToolButton(parameters);
  SButSetLambda->setObjectName(QStringLiteral("SButSetLambda"));
  SButSetLambda->setText(QStringLiteral("λ"));
  SButSetLambda->setToolTip(
      QStringLiteral("BF_mouse action: set lambda by moving the cross hair cursor"));
  RCRTrace->Buttons->insertWidget(0, SButSetLambda);
  SButPPM = new QToolButton(significance);
  SButPPM->setObjectName(QStringLiteral("SButPPM"));
  SButPPM->setText(QStringLiteral("ppm"));
  RCSigLevTrace->Buttons->insertWidget(0, SButPPM);
  // Both trace charts get the same mouse action, so dragging lambda works on either page after one
  // click.
  connect(SButSetLambda, &QToolButton::clicked, this, [this] {
    for (TModelChart *c : {RCRTrace, RCSigLevTrace}) c->Chart->SetMouseAction(maDragCrossH);
  });
  // Brings the parameter chart back to its full range while the significance chart gets its
  // special one. The button is enabled only while the significance page, index 1, is in front.
  connect(SButPPM, &QToolButton::clicked, this, [this] {
    RCRTrace->Chart->AutoRange(1, 2);
    ShowSignificanceRange(*RCSigLevTrace->Chart);
  });
  SButPPM->setEnabled(false);
  connect(PCTrace, &QTabWidget::currentChanged, this,
          [this](int page) { SButPPM->setEnabled(page == 1); });
}

void TFrmRidgeReg::BuildCVPage(QWidget *Page) {
  auto *controls = new QHBoxLayout;
  static_cast<QBoxLayout *>(Page->layout())->addLayout(controls);
  const auto label = [&](const char *Name, const char *Text) {
    auto *l = new QLabel(QLatin1String(Text), Page);
    l->setObjectName(QLatin1String(Name));
    controls->addWidget(l);
  };
  label("LblTstSize", "BF_Size of test set");
  NIOTstSize = NewNumField(Page, "NIOTstSize", itInt, 1, 1, 2, 3, 80);
  controls->addWidget(NIOTstSize);
  label("LblCvdRep", "BF_Repetitions");
  NIOCvdRep = NewNumField(Page, "NIOCvdRep", itInt, 1, 300, 5, 3, 80);
  controls->addWidget(NIOCvdRep);
  // Leaving out one row at a time gives the same splits in every repetition, so a test size of 1
  // sets the repetitions to 1 and locks them. StartCrossValidation applies the same rule.
  NIOTstSize->OnChange = [this](QObject *) {
    const bool loo = int(NIOTstSize->Value()) == 1;
    if (loo) NIOCvdRep->SetValue(1);
    NIOCvdRep->setEnabled(!loo);
  };
  BButStartCV = new QPushButton(QStringLiteral("BF_Start Cross Validation"), Page);
  BButStartCV->setObjectName(QStringLiteral("BButStartCV"));
  BButAbortCV = new QPushButton(QStringLiteral("BF_Abort"), Page);
  BButAbortCV->setObjectName(QStringLiteral("BButAbortCV"));
  BButAbortCV->setEnabled(false);
  controls->addStretch(1);
  // Start and abort on a line of their own, so the row fits the default window in French.
  auto *actions = new QHBoxLayout;
  static_cast<QBoxLayout *>(Page->layout())->addLayout(actions);
  actions->addWidget(BButStartCV);
  actions->addWidget(BButAbortCV);
  actions->addStretch(1);
  connect(BButStartCV, &QPushButton::clicked, this, &TFrmRidgeReg::StartCrossValidation);
  // CalcAbort too, so that the status bar says the run was aborted.
  connect(BButAbortCV, &QPushButton::clicked, this, [this] { FAbortCVD = CalcAbort = true; });
  RCCvdError = NewChart(Page, "RCCvdError", false);
  RLCrossVal = new TReportListView(Page);
  RLCrossVal->setObjectName(QStringLiteral("RLCrossVal"));
  RLCrossVal->SetNrOfColumns(3);
  RLCrossVal->SetNrOfRows(0);
  RLCrossVal->SetCommonHeader(QStringLiteral("BF_Overall RMSEP"));
  RLCrossVal->SetColName(1, QStringLiteral("Lambda"));
  RLCrossVal->SetColName(2, QStringLiteral("RMS(CV)"));
  RLCrossVal->SetColName(3, QStringLiteral("Std.Dev."));
  RLCrossVal->setMinimumWidth(RLCrossVal->WidthShowingColumns());
  RLCrossVal->setMaximumWidth(std::max(230, RLCrossVal->WidthShowingColumns()));
  RCCvdError->Row->addWidget(RLCrossVal);
}

// ---- lambda and the cross hairs

double TFrmRidgeReg::Lambda() const {
  // Calculations take lambda from here rather than from the input itself, so a value outside the
  // range is cut to it: 1.5 counts as 1.
  return std::clamp(NIOLambda->Value(), 0.0, 1.0);
}

void TFrmRidgeReg::ConnectCrossHairs() {
  for (TModelChart *c : {RCRTrace, RCSigLevTrace, RCCvdError}) {
    // The start position is set before this method installs the move handlers, so it does not
    // reach the lambda input through them.
    SetLambdaCrossHair(*c->Chart, InitialCrossHair);
    // These tags refer to the setup the trace was calculated with. Using FSetup would give wrong
    // names after a calculation with other columns.
    c->NameOfTag = [this](int Tag) {
      return Tag >= 1 && Tag <= int(FTraceSetup.SelColumns.size())
                 ? CurrentDataTable().ColName(FTraceSetup.SelColumns[size_t(Tag - 1)])
                 : QString();
    };
  }
  for (TModelChart *c : {RCRTrace, RCSigLevTrace}) {
    TDEridi *chart = c->Chart;
    chart->SetMouseAction(maDragCrossH);
    // On the trace charts a drag only updates the lambda; the calculation waits for the mouse
    // button to be released, and only if the mouse was set to drag the cross hair.
    chart->OnCrossHairMove = [this, chart](QObject *, int) {
      LambdaFromCrossHair(chart->CrossHairPosX(1), false);
    };
    chart->OnMouseUp = [this, chart](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
      if (chart->MouseAction() == maDragCrossH && SButCalc->isEnabled()) SButCalcClick();
    };
  }
  TDEridi *cv = RCCvdError->Chart;
  // The cross validation chart recalculates during the drag itself. Moves that arrive while a
  // calculation is running are merged into one later run by FRecalcPending.
  cv->OnCrossHairMove = [this, cv](QObject *, int) {
    LambdaFromCrossHair(cv->CrossHairPosX(1), true);
  };
}

void TFrmRidgeReg::LambdaFromCrossHair(double X, bool Recalculate) {
  // Ends the loop in which a cross hair set by MoveCrossHairs would report its move and come back
  // here.
  if (FMovingCrossHairs) return;
  NIOLambda->SetValue(std::clamp(X, 0.0, 1.0));
  MoveCrossHairs(X);
  if (Recalculate && SButCalc->isEnabled()) SButCalcClick();
}

void TFrmRidgeReg::MoveCrossHairs(double X) {
  // Moved by code, the cross hairs do not write the input back.
  const QScopedValueRollback moving(FMovingCrossHairs, true);
  for (TModelChart *c : {RCRTrace, RCSigLevTrace, RCCvdError}) {
    // Charts already at X, such as the one being dragged, are left alone and need no repaint.
    if (c->Chart->CrossHairPosX(1) == X) continue;
    c->Chart->SetCrossHairPosX(1, X);
    c->Chart->update();
  }
}

void TFrmRidgeReg::LambdaEdited() {
  // Lambda is read again after the calculation, so the cross hairs go to what the input holds by
  // then, even if it was edited meanwhile.
  if (SButCalc->isEnabled()) SButCalcClick();
  MoveCrossHairs(Lambda());
}

// ---- settings, pages and reset

void TFrmRidgeReg::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  // Settings are restored at the first showing only; showing the window again keeps its lists and
  // results.
  if (FRestored) return;
  FRestored = true;
  RestoreFromRegistry();
}

void TFrmRidgeReg::RestoreFromRegistry() {
  ResetInterfaceToNoData();
  ReloadVarLists();
  // Only the text TRUE, in upper or lower case, switches the option on; any other stored text
  // leaves it off.
  CBStandardized->setChecked(GetRegValue(HKEY_CURRENT_USER, MainRegKey, StandardizedValue)
                                 .compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
  // The test set cannot be larger than the table. With no rows the limit stays at 1, so that the
  // range remains valid.
  NIOTstSize->SetRangeHigh(std::max(1, CurrentDataTable().NrOfRows()));
  UpdateCalcEnabled();
}

void TFrmRidgeReg::StoreRRVarsInRegistry() {
  StoreVarListsInSettings();
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, StandardizedValue,
              CBStandardized->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  // A command script fills the lists itself and then stores them.
  UpdateCalcEnabled();
}

void TFrmRidgeReg::UpdateCalcEnabled() {
  SButCalc->setEnabled(RLInVars->NrOfRows() > 0 && RLTargetVar->NrOfRows() > 0);
  // The VIF window looks at the independent variables alone, so no target is required, but its
  // window class must be registered.
  SButVIF->setEnabled(WindowClassRegistered(QStringLiteral("TFrmMultiCollin")) &&
                      RLInVars->NrOfRows() > 0);
}

void TFrmRidgeReg::PageChanged(int Page) {
  StatusPanel()->setVisible(Page == pgFit || Page == pgResiduals || Page == pgCoeffs);
  CBoxUseClassColors->setVisible(Page != pgCoeffs);
  // The trace is calculated on demand, at the first visit after a reset. The zero timer lets the
  // page change finish before the calculation starts.
  if (Page == pgTrace && !FTraceValid && SButCalc->isEnabled())
    QTimer::singleShot(0, this, &TFrmRidgeReg::CalcRidgeTrace);
}

void TFrmRidgeReg::ResetInterfaceToNoData() {
  Pages()->setCurrentIndex(pgFit);
  // Clearing the two flags is what withdraws the results: the draw methods and saving check
  // FValid, and PageChanged calculates the trace again once FTraceValid is false. FSetup and
  // FResult keep their old contents.
  FValid = false;
  FTraceValid = false;
  SButSaveModel->setEnabled(false);
  SButCopyResid->setEnabled(false);
  RLXVars->SetNrOfRows(0);
  const QString notYet = Tr(QStringLiteral("MSG_RR_NOTYETCALC"));
  for (TModelChart *c : {RCFit, RCHisto, RCResiduals, RCRegCoeff})
    ShowChartMessage(*c->Chart, notYet);
  // Without residuals the line is switched off; DrawResiduals sets it up again as a horizontal
  // one.
  RCResiduals->Chart->CrossHairSetup(1, 0, chOff, psSolid, 1);
  ShowChartMessage(*RCRTrace->Chart, Tr(QStringLiteral("MSG_RTRACE_NOTYETCALC")));
  ShowChartMessage(*RCSigLevTrace->Chart, Tr(QStringLiteral("MSG_RTRACE_NOTYETCALC")));
  MMProtocol->setPlainText(Tr(QStringLiteral("MSG_RR_NOTYETCALC_SHORT")));
}

// ---- drawing

void TFrmRidgeReg::DrawResiduals(bool Rescale) {
  // Redraws can be asked for before there is a result, when FSetup and FResult hold nothing to
  // draw.
  if (!FValid) return;
  const TDataTable &data = CurrentDataTable();
  TDEridi &c = *RCResiduals->Chart;
  DrawResultResiduals(c, {&data, FSetup.OutColumn, PointStyle()}, FSetup, FResult,
                      ResidualAxis(RLXVars), Rescale);
  c.CrossHairSetup(1, 0x808080, chHoriz, psSolid, 1);
}

void TFrmRidgeReg::DrawFit(bool Rescale) {
  if (!FValid) return;
  const TDataTable &data = CurrentDataTable();
  DrawFitChart(*RCFit->Chart, {&data, FSetup.OutColumn, PointStyle()}, FitPoints(FSetup, FResult),
               Rescale, Tr(QStringLiteral("Actual Data")), Tr(QStringLiteral("Estimated Data")));
  // The caption shows the squared correlation: an RXY of 0.9 gives "r2 = 0.810000".
  RCFit->Chart->SetCaption(QStringLiteral("r2 = ") +
                           QString::number(FResult.RXY * FResult.RXY, 'f', 6));
}

void TFrmRidgeReg::RedrawCharts(bool Rescale) {
  DrawResiduals(Rescale);
  DrawFit(Rescale);
}

std::vector<QString> TFrmRidgeReg::DescriptorNames(const TMLRSetup &Setup) const {
  // The names follow the order of SelColumns, which is also the order of the coefficients, so
  // position i means the same variable in charts and report.
  std::vector<QString> names;
  for (int c : Setup.SelColumns) names.push_back(CurrentDataTable().ColName(c));
  return names;
}

void TFrmRidgeReg::ShowResults() {
  // The axis list has to be filled first, because DrawResiduals reads the chosen x-axis from it.
  FillResidualAxisList(RLXVars, FSetup.SelColumns);
  RedrawCharts(true);
  const int p = int(FSetup.SelColumns.size());
  // vecX holds the p coefficients followed by the intercept at index p: with three variables, 0 to
  // 2 are drawn and 3 goes into the text. Standardized results show no intercept.
  DrawCoefficientChart(
      *RCRegCoeff->Chart, TDoubleArray(FResult.vecX.begin(), FResult.vecX.begin() + p),
      DescriptorNames(FSetup),
      FResult.Standardized ? QString()
                           : Tr(QStringLiteral("Intercept")) + QStringLiteral(": ") +
                                 QString::number(FResult.vecX[size_t(p)], 'f', 4),
      0x000000);
  DrawResultHistogram(
      *RCHisto->Chart, FSetup, FResult,
      Tr(QStringLiteral("MSG_residualsof"), {CurrentDataTable().ColName(FSetup.OutColumn)}),
      Tr(QStringLiteral("MSG_count")));
  RCHisto->Chart->SetCaption(Tr(QStringLiteral("BF_Distribution of the Residuals")));
  SButSaveModel->setEnabled(true);
  SButCopyResid->setEnabled(true);
}

// ---- calculation

bool TFrmRidgeReg::InputChecked(TMLRSetup &Setup) {
  std::vector<int> columns;
  int target = 0;
  // When the check fails, Setup stays as it was and the callers give up without touching their
  // earlier results.
  if (!CheckRegressionInput(columns, target)) return false;
  Setup = TakeMLRSetup(CurrentDataTable(), columns, target, CBStandardized->isChecked(), false);
  return true;
}

void TFrmRidgeReg::SButCalcClick() {
  if (Running()) {
    // A lambda dragged or typed during a calculation is taken up when it ends.
    FRecalcPending = true;
    return;
  }
  TMLRSetup setup;
  if (!InputChecked(setup)) return;
  const TDataTable &data = CurrentDataTable();
  const TReportTexts texts = MakeReportTexts([](const QString &key) { return Tr(key); });
  TMLRReportNames names;
  // All names are gathered before the run, so the calculation works on local copies instead of
  // reading the table and the window.
  names.DataFileName = CurrentDataFile;
  names.TargetName = data.ColName(setup.OutColumn);
  names.DescriptorNames = DescriptorNames(setup);
  for (int r = 1; r <= data.NrOfRows(); ++r) names.RowNames.push_back(data.RowName(r));
  // Lambda is read once, so the fit and its report agree even if the input is changed during the
  // run.
  const TRidgeReportPart part{Lambda()};
  TRidgeResult result;
  QString report;
  const auto progress = [this](int percent) { PostProgress(percent); };
  // The run fills local variables only. The report is written in the same run, but only for a
  // valid fit, since it needs the result.
  const bool done = RunForResult([&] {
    result = CalcRidge(setup, part.Lambda, progress);
    if (result.Valid) report = MLRReport(setup, result, names, texts, progress, &part);
  });
  UpdateUnmarkButtons();
  // A run that did not finish ends without a message here, while a finished one without a valid
  // fit is reported. In both cases the previous result stays on display.
  if (done && !result.Valid) MsgDialog(Tr(QStringLiteral("MSG_RR_CALCFAILED")), mtError, {mbOK}, 0);
  if (done && result.Valid) {
    // Setup and result are replaced together, and before ShowResults, because the draw methods
    // combine the two and return early unless FValid is set.
    FSetup = std::move(setup);
    FResult = std::move(result);
    FValid = true;
    if (FResult.NearSingular)
      MsgDialog(Tr(QStringLiteral("MSG_MLR_NEARSINGULAR")), mtWarning, {mbOK}, 0);
    MMProtocol->setPlainText(report);
    ShowResults();
  }
  // However many requests came in during the run, one more calculation follows, with the lambda
  // then in the input. The timer starts it after this call has returned instead of nesting it.
  if (FRecalcPending) {
    FRecalcPending = false;
    QTimer::singleShot(0, this, &TFrmRidgeReg::SButCalcClick);
  }
}

void TFrmRidgeReg::CalcRidgeTrace() {
  TMLRSetup setup;
  if (Running() || !InputChecked(setup)) return;
  std::vector<TRidgeTracePoint> trace;
  // A positive TraceThreads sets the number of threads; otherwise the usable processors decide.
  const int threads =
      TraceThreads > 0 ? TraceThreads : UsableProcessorCount();
  // An unfinished or empty trace is dropped, and FTraceValid stays unset, so the next visit to the
  // page tries again.
  if (!RunOnWorker([&] { trace = RidgeTrace(setup, threads); }) || trace.empty()) return;
  FTraceSetup = std::move(setup);
  FTrace = std::move(trace);
  FTraceValid = true;
  DrawRidgeTrace(*RCRTrace->Chart, *RCSigLevTrace->Chart, FTrace, DescriptorNames(FTraceSetup),
                 Tr(QStringLiteral("Legend:")));
  // The cross hairs are set anew after drawing, at the position of the cross validation chart,
  // which this method does not redraw.
  for (TModelChart *c : {RCRTrace, RCSigLevTrace})
    SetLambdaCrossHair(*c->Chart, RCCvdError->Chart->CrossHairPosX(1));
  // FTraceValid is already set here, so the page change this may cause does not start another
  // trace.
  Pages()->setCurrentIndex(pgTrace);
}

// ---- cross validation

void TFrmRidgeReg::SetCVRunning(bool On) {
  FCVRunning = On;
  BButAbortCV->setEnabled(On);
  BButStartCV->setEnabled(!On);
  // Everything that could change the setup or start a calculation is locked during the run. With
  // the other pages disabled as well, PageChanged cannot ask for a trace.
  for (QWidget *w : {static_cast<QWidget *>(RLInVars), static_cast<QWidget *>(RLTargetVar),
                     static_cast<QWidget *>(CBStandardized), static_cast<QWidget *>(NIOLambda),
                     static_cast<QWidget *>(SButCalc)})
    w->setEnabled(!On);
  for (int page = 0; page < Pages()->count(); ++page)
    if (page != pgCV) Pages()->setTabEnabled(page, !On);
  // The cross hair must not be dragged during the run, because its handler would write to the
  // locked lambda input.
  RCCvdError->Chart->SetMouseAction(On ? maNone : maDragCrossH);
}

void TFrmRidgeReg::AddCVRow(const TRidgeCVPoint &Point) {
  FCV.push_back(Point);
  const int row = int(FCV.size());
  // The table grows in steps of 100 rows, so row 101 extends it to 200. StartCrossValidation cuts
  // the unused rows off at the end.
  if (row > RLCrossVal->NrOfRows()) RLCrossVal->SetNrOfRows(RLCrossVal->NrOfRows() + 100);
  RLCrossVal->SetElem(1, row, QString::number(Point.Lambda, 'f', 4));
  RLCrossVal->SetElem(2, row, strffShowing(Point.Mean, 1, 4));
  RLCrossVal->SetElem(3, row, SpreadShowing(Point.StdDev, Point.RMSEPs.size(), 3));
  // Keeps the newest row in view with the four before it: row 10 puts row 6 on top, and rows 1 to
  // 5 leave the table at its start.
  RLCrossVal->SetTopRow(std::max(1, row - 4));
  DrawRidgeCVChart(*RCCvdError->Chart, FCV, Tr(QStringLiteral("BF_Lambda")),
                   Tr(QStringLiteral("BF_RMS(EP)")));
}

void TFrmRidgeReg::StartCrossValidation() {
  TMLRSetup setup;
  if (Running() || !InputChecked(setup)) return;
  // Reset before the worker starts; an abort left from the last run would otherwise end this one
  // at once.
  FAbortCVD = false;
  FCV.clear();
  RLCrossVal->SetNrOfRows(100);
  DrawRidgeCVChart(*RCCvdError->Chart, FCV, Tr(QStringLiteral("BF_Lambda")),
                   Tr(QStringLiteral("BF_RMS(EP)")));
  SetCVRunning(true);
  const int testSize = std::max(1, int(NIOTstSize->Value()));
  const int repeats = testSize == 1 ? 1 : std::max(1, int(NIOCvdRep->Value()));
  const TDoubleArray &grid = RidgeLambdaGrid();
  // The same test is used between lambdas and handed to RidgeCrossValidate, so an abort need not
  // wait for a whole lambda to finish.
  const std::function<bool()> abort = [this] { return FAbortCVD.load() || CalcAbort.load(); };
  RunOnWorker([&] {
    for (size_t k = 0; k < grid.size() && !abort(); ++k) {
      TRidgeCVPoint point = RidgeCrossValidate(setup, grid[k], testSize, repeats, abort);
      PostProgress(int(100 * (k + 1) / grid.size()));
      // A point without any RMSEP has no mean to show, so it ends the run and adds no row.
      if (point.RMSEPs.empty()) break;
      // AddCVRow changes widgets and FCV, so it is queued to the window's thread. The point is
      // captured by value because the worker's variable is gone when the call runs.
      QMetaObject::invokeMethod(
          this, [this, point] { AddCVRow(point); }, Qt::QueuedConnection);
    }
  });
  // Rows posted by the worker arrive before the run is over.
  QCoreApplication::sendPostedEvents(this);
  // Trimming must follow the delivery of the posted rows, since FCV has its final size only then.
  // After an abort the finished lambdas stay in the table.
  RLCrossVal->SetNrOfRows(int(FCV.size()));
  SetCVRunning(false);
}

void TFrmRidgeReg::closeEvent(QCloseEvent *event) {
  // Closing is refused during a cross validation, because the worker still reads this window's
  // abort flag and posts rows to it. The run has to end or be aborted first.
  if (FCVRunning) {
    MsgDialog(Tr(QStringLiteral("MSG_CANNOT_CLOSE_CVDRR")), mtInformation, {mbOK}, 0);
    event->ignore();
    return;
  }
  TFrmModelWindow::closeEvent(event);
}

// ---- the model file

void TFrmRidgeReg::SButSaveModelClick() {
  // The stored model is built from the setup and result on display, so later changes to the lists
  // or the lambda input do not enter the file.
  if (FValid)
    StoreLinearModel(RidgeModelOfResult(CurrentDataTable(), FSetup, FResult), OnChooseModelFile);
}
