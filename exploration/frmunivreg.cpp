// The univariate regression window: layout, data intake, the fits with their error handling, the
// type list and the column buttons, the estimate page.
#include "exploration/frmunivreg.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/minical.h"
#include "controls/numio.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/frmstatwindow.h"
#include "exploration/markbutton.h"
#include "exploration/plotinteraction.h"
#include "foundation/errors.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmeditorkeys.h"
#include "shell/frmselvar.h"
#include "shell/frmsimpleinput.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/mainwindowhooks.h"
#include "statistics/curvefit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

namespace {

// Without a translator the key comes back as it is, prefix included. With one, a leading "BF_" is
// cut first, so "BF_Results:" is looked up as "Results:", while keys such as "MSG_count" pass
// unchanged.
QString Tr(const QString &Key, const QStringList &Params = {}) {
  if (!Translator) return Key;
  return Translator->Translate(Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key, Params);
}

// Gives the report functions the same lookup as the window, so RegressionDetails and
// RegressionEstimate need not know the global translator.
const TTranslate ReportTranslate = [](const QString &Key, const QStringList &Params) {
  return Tr(Key, Params);
};

QLabel *NewLabel(QWidget *Parent, const char *Name, const QString &Text) {
  auto *l = new QLabel(Text, Parent);
  l->setObjectName(QLatin1String(Name));
  return l;
}

// The fixed-width font together with the missing line wrap keeps the columns of a report aligned;
// long lines scroll instead.
QPlainTextEdit *NewMemo(QWidget *Parent, const char *Name) {
  auto *m = new QPlainTextEdit(Parent);
  m->setObjectName(QLatin1String(Name));
  m->setReadOnly(true);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  InstallEditorKeyCommands(m);
  return m;
}

// The value is set before the caller can hook OnChange, so building an input cannot start a fit
// through the handlers added later.
TNumIO2 *NewSpinInput(QWidget *Parent, const char *Name, TInFormat Format, double Low, double High,
                      double Step, double Value) {
  TNumIO2 *n = NewStepNumIO2(Parent, Name, Format, Low, High, Step);
  n->SetValue(Value);
  n->SetHeight(24);
  // A caption stands beside it, or its left text widens this space.
  n->SetLeftSpace(0);
  return n;
}

// Fits of more pairs than this run on a worker (Theil-Sen is quadratic in the pairs, the
// smoothing spline solves a band system).
constexpr int WorkerPairs = 2000;

// Runs Work on a worker while the event queue runs, with the busy flag, the hourglass and the
// progress window; what Work throws is thrown again here.
void RunWithProgress(const std::function<void()> &Work) {
  // Written by the worker and read after join(), so the two threads never touch it at the same
  // time.
  std::exception_ptr error;
  CalculationRunning = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Held in an optional so that the progress window can be destroyed at a chosen point, before the
  // cursor is restored and before an error leaves the function.
  std::optional<TCalcProgressDisplay> display(std::in_place);
  QEventLoop loop;
  // Capturing by reference is sound because the thread is joined before this function returns,
  // whatever Work does.
  std::thread worker([&] {
    try {
      Work();
    } catch (...) {
      error = std::current_exception();
    }
    // Posted as an event, not called directly: a quick Work may end before exec() starts, and a
    // direct quit() would then be lost and the loop would run forever. The posted one waits in the
    // queue.
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  // Events are still delivered here, so other code of the program can run in the middle of a fit.
  // The FFitting flag of the window exists for that.
  loop.exec();
  worker.join();
  display.reset();
  QApplication::restoreOverrideCursor();
  CalculationRunning = false;
  // Rethrown in the calling thread once the flag, the cursor and the progress window are put back;
  // an exception leaving the thread function itself would end the program.
  if (error) std::rethrow_exception(error);
}

// Handed to the confidence input in showEvent. The levels ascend, lie closer together towards 100
// and all fit the input's range of 50 to 99.99.
constexpr double ConfidenceLevels[] = {80, 90, 95, 98, 99, 99.5, 99.8, 99.9, 99.95, 99.98, 99.99};

}  // namespace

TFrmUnivReg::TFrmUnivReg(QWidget *parent) : QWidget(parent) {
  setObjectName(QLatin1String(UnivRegWindowClass));
  setWindowTitle(QStringLiteral("BF_Univariate Regression"));
  resize(780, 500);
  Stats1 = new TCurveFit(this);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(BuildTypePanel());
  auto *right = new QVBoxLayout;
  TabbedNotebook1 = new QTabWidget(this);
  TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
  // Needs TabbedNotebook1 to exist, since each page is added to it as a tab.
  BuildCharts();
  right->addWidget(TabbedNotebook1, 1);
  right->addWidget(BuildActionPanel());
  layout->addLayout(right, 1);
  // Connected after the pages were added: the first addTab already changes the current index, and
  // PageChanged would otherwise run on a half-built window. The call with page 0 below makes up
  // for that missed signal.
  connect(TabbedNotebook1, &QTabWidget::currentChanged, this, [this](int p) { PageChanged(p); });
  // Runs after the panels are built, so that the "BF_" captions set until then are there to be
  // translated.
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QLatin1String(UnivRegWindowClass),
                     QStringLiteral("Simple Linear Regression"), fcFree);
  PageChanged(0);
  SetMouseAction(SButMarkData->MouseAction());
}

TFrmUnivReg::~TFrmUnivReg() = default;

QWidget *TFrmUnivReg::BuildTypePanel() {
  auto *panel = new QWidget(this);
  // As wide as its translated controls need (an explicit minimum width would override that).
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  // Builds the caption, name and three buttons of one axis and stores them in that axis's members.
  // The click handlers copy the abscissa flag because they outlive this call.
  const auto columnRow = [&](bool abscissa) {
    v->addWidget(NewLabel(panel, abscissa ? "LblXAxis" : "LblYAxis",
                          abscissa ? QStringLiteral("BF_independent Variable (X):")
                                   : QStringLiteral("BF_dependent Variable (Y):")));
    auto *row = new QHBoxLayout;
    QLabel *name = NewLabel(panel, abscissa ? "LblXax" : "LblYAx", {});
    name->setStyleSheet(QStringLiteral("font-weight: bold"));
    QToolButton *down = NewToolButton(panel, abscissa ? "SBSwitchDownAbs" : "SBSwitchDownOrd",
                                      QStringLiteral("\u25C0"),
                                      QStringLiteral("BF_switch to the previous obj/col"));
    QToolButton *up =
        NewToolButton(panel, abscissa ? "SBSwitchUpAbs" : "SBSwitchUpOrd", QStringLiteral("\u25B6"),
                      QStringLiteral("BF_switch to the next obj/col"));
    QToolButton *eye =
        NewToolButton(panel, abscissa ? "SBEyeDropX" : "SBEyeDropY", abscissa ? "X?" : "Y?",
                      QStringLiteral("BF_select an obj/col from matrix viewer"));
    connect(down, &QToolButton::clicked, this, [this, abscissa] { ColumnSwitch(abscissa, -1); });
    connect(up, &QToolButton::clicked, this, [this, abscissa] { ColumnSwitch(abscissa, 1); });
    connect(eye, &QToolButton::clicked, this, [this, abscissa] { EyeDrop(abscissa); });
    row->addWidget(name, 1);
    for (QToolButton *b : {down, up, eye}) row->addWidget(b);
    v->addLayout(row);
    (abscissa ? LblXax : LblYAx) = name;
    (abscissa ? SBSwitchDownAbs : SBSwitchDownOrd) = down;
    (abscissa ? SBSwitchUpAbs : SBSwitchUpOrd) = up;
    (abscissa ? SBEyeDropX : SBEyeDropY) = eye;
  };
  columnRow(true);
  columnRow(false);
  RLRegType = new TReportListView(panel);
  RLRegType->setObjectName(QStringLiteral("RLRegType"));
  RLRegType->SetNrOfColumns(1);
  RLRegType->SetColCheckMode(1, cmRadio);
  RLRegType->SetCommonHeaderVisible(false);
  RLRegType->SetDefaultRowHeight(19);
  // Thirteen rows of the 19 pixels set above make 247, and with the 30 added the list is at least
  // 277 pixels high.
  RLRegType->setMinimumHeight(13 * 19 + 30);
  // With radio marks a change can also mean that a row lost its mark; only the row that gained it
  // selects a type. The row is noted before the fit, so the click handler can tell that this click
  // was already dealt with.
  RLRegType->OnCheckedChange = [this](QObject *, bool &State, int, int Row) {
    if (!State) return;
    FMarkClicked = Row;
    TypeChecked(Row);
  };
  RLRegType->OnClick = [this](QObject *) {
    // The note in FMarkClicked is read and reset to 0 in one step, so it counts for one click
    // only.
    const int row = RLRegType->FirstSelectedRow();
    // The click on a check mark was taken by its change, which may have refused the type and
    // gone back to the line: the selection follows the type taken, the type is not tried again.
    if (std::exchange(FMarkClicked, 0) == row) {
      RLRegType->DeselectAllRows();
      // Types count from 0 and list rows from 1, hence the + 1 here and the Row - 1 in
      // TypeChecked.
      RLRegType->SetRowSelect(FFit.RegType + 1, true);
      return;
    }
    // A click beside the mark also selects the type. No selected row, or a row that is already
    // checked, causes no new fit.
    if (row >= 1 && !RLRegType->GetElemChecked(1, row)) SelectRegType(row);
  };
  v->addWidget(RLRegType, 1);
  auto *poly = new QHBoxLayout;
  poly->addWidget(NewLabel(panel, "LblPolyOrder", QStringLiteral("BF_order of polynomial")));
  NIOPolyorder = NewSpinInput(panel, "NIOPolyorder", itInt, 1, 10, 1, 3);
  NIOPolyorder->setToolTip(QStringLiteral("BF_order of polynomial"));
  NIOPolyorder->OnChange = [this](QObject *) { PolyOrderChanged(); };
  poly->addWidget(NIOPolyorder);
  v->addLayout(poly);
  auto *smooth = new QHBoxLayout;
  LblSmoothedSpl = NewLabel(panel, "LblSmoothedSpl", QStringLiteral("BF_Smoothing Factor"));
  NIOSplineSm = NewSpinInput(panel, "NIOSplineSm", itFixPoint, 0, 1, 0.01, 0);
  NIOSplineSm->OnChange = [this](QObject *) { RecalcRegression(); };
  // The window starts with the straight line, which has no smoothing factor. TypeChecked enables
  // both controls for the smoothed spline.
  LblSmoothedSpl->setEnabled(false);
  NIOSplineSm->setEnabled(false);
  smooth->addWidget(LblSmoothedSpl);
  smooth->addWidget(NIOSplineSm);
  v->addLayout(smooth);
  auto *quality = new QHBoxLayout;
  quality->addWidget(NewLabel(panel, "LblFitQual", QStringLiteral("BF_quality of fit:")));
  NLabFitQual = NewLabel(panel, "NLabFitQual", {});
  quality->addWidget(NLabFitQual, 1);
  v->addLayout(quality);
  auto *buttons = new QHBoxLayout;
  SButSaveAsScript =
      NewToolButton(panel, "SButSaveAsScript", QStringLiteral("Script"),
                    QStringLiteral("BF_save the regression equation as a script file"));
  connect(SButSaveAsScript, &QToolButton::clicked, this, [this] { BButSaveEquClick(); });
  SBHelp = NewToolButton(panel, "SBHelp", QStringLiteral("?"), QStringLiteral("BF_Help"));
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("simple_regression")); });
  OOButMDI = NewMDIToggle(this);
  OOButMDI->setParent(panel);
  OOButMDI->setText(QStringLiteral("BF_MDI Form"));
  OOButMDI->setToolTip(QStringLiteral("BF_attach the form to the Varelo desktop"));
  buttons->addWidget(SButSaveAsScript);
  buttons->addStretch();
  buttons->addWidget(SBHelp);
  buttons->addWidget(OOButMDI);
  v->addLayout(buttons);
  return panel;
}

void TFrmUnivReg::BuildCharts() {
  // Chart is a reference to the member pointer, so the new chart is stored there before
  // ConnectChart gets it. The order of the calls below fixes the page indexes that PageChanged
  // receives: 0 regression, 1 residuals, 2 histogram, 3 details, 4 estimates.
  const auto chartPage = [this](const char *Name, const char *Caption, TDEridi *&Chart,
                                const char *ChartName) {
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(Name));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    Chart = new TDEridi(page);
    Chart->setObjectName(QLatin1String(ChartName));
    Chart->setMinimumSize(200, 150);
    Chart->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(Chart, 1);
    TabbedNotebook1->addTab(page, QLatin1String(Caption));
    ConnectChart(Chart);
    return page;
  };
  chartPage("PgRegression", "BF_Regression", RCRegress, "RCRegress");
  chartPage("PgResiduals", "BF_Residuals", RCResid, "RCResid");
  chartPage("PgHisto", "BF_Distribution of Residuals", RCHisto, "RCHisto");
  auto *details = new QWidget;
  details->setObjectName(QStringLiteral("PgDetails"));
  auto *dv = new QVBoxLayout(details);
  dv->setContentsMargins(2, 2, 2, 2);
  MManova = NewMemo(details, "MManova");
  dv->addWidget(MManova);
  TabbedNotebook1->addTab(details, QStringLiteral("BF_Details"));
  TabbedNotebook1->addTab(BuildEstimatePage(), QStringLiteral("BF_Calculate"));
  // The curve follows the new range from the kept coefficients; the exponential model's range
  // check decides again.
  RCRegress->OnZoomPan = [this](QObject *) {
    // After a refused fit there is no curve to follow the range, and the values in FFit need not
    // belong to the current pairs.
    if (!FFitShown) return;
    // For the exponential model the out-of-range message may have to appear or give way to the
    // charts, so the residuals are redrawn too. For the other models they do not depend on the
    // visible range and the curve is enough.
    if (FFit.RegType == rtExponential)
      ShowCurveAndResiduals();
    else
      DrawCurve();
  };
}

QWidget *TFrmUnivReg::BuildEstimatePage() {
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("PgCalculate"));
  auto *grid = new QGridLayout(page);
  grid->addWidget(NewLabel(page, "LblEnterX", QStringLiteral("BF_enter x value here:")), 0, 0);
  NumX = new TNumIO(page);
  NumX->setObjectName(QStringLiteral("NumX"));
  NumX->SetInputFormat(itExp);
  NumX->SetRangeLow(-1e38);
  NumX->SetRangeHigh(1e38);
  NumX->setText(QStringLiteral(" 0.00000E+00"));
  connect(NumX, &QLineEdit::returnPressed, this, [this] { BButDoCalcClick(); });
  grid->addWidget(NumX, 0, 1);
  SButDatepick = NewToolButton(
      page, "SButDatepick", QStringLiteral("Dt"),
      QStringLiteral("BF_pick a date from a calendar and convert it to a date value"));
  connect(SButDatepick, &QToolButton::clicked, this, [this] {
    TFrmCalendar &calendar = FrmCalendar();
    calendar.setWindowState(Qt::WindowNoState);
    // A cancelled calendar leaves the x value untouched.
    if (calendar.exec() == QDialog::Accepted) NumX->SetValue(calendar.AuxCalendar->Date());
  });
  grid->addWidget(SButDatepick, 0, 2);
  NIOConfLev = NewSpinInput(page, "NIOConfLev", itFixPoint, 50, 99.99, 1, 95);
  NIOConfLev->SetLeftText(QStringLiteral("BF_Confidence Level"));
  NIOConfLev->SetRightText(QStringLiteral("%"));
  // Undoes the zero left space from NewSpinInput, because this input carries its caption itself.
  NIOConfLev->SetLeftSpace(110);
  grid->addWidget(NIOConfLev, 0, 3);
  grid->addWidget(NewLabel(page, "LblResults", QStringLiteral("BF_Results:")), 1, 0);
  BButDoCalc = NewToolButton(page, "BButDoCalc", QStringLiteral("BF_Calculate"), {});
  BButClear = NewToolButton(page, "BButClear", QStringLiteral("BF_Clear"), {});
  connect(BButDoCalc, &QToolButton::clicked, this, [this] { BButDoCalcClick(); });
  // Estimates are appended one after another, so this button is what empties the list between
  // series.
  connect(BButClear, &QToolButton::clicked, this, [this] { MMEst->clear(); });
  grid->addWidget(BButDoCalc, 1, 1, Qt::AlignLeft);
  grid->addWidget(BButClear, 1, 2);
  MMEst = NewMemo(page, "MMEst");
  grid->addWidget(MMEst, 2, 0, 1, 5);
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(2, 1);
  return page;
}

void TFrmUnivReg::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for example when a minimized window is
  // restored; nothing has to be set up again then.
  if (event->spontaneous()) return;
  NIOConfLev->ButtonPivots().assign(std::begin(ConfidenceLevels), std::end(ConfidenceLevels));
  // The list is filled on the first show and left alone later, so hiding and showing the window
  // keeps the user's choice.
  if (RLRegType->NrOfRows() != NumRegTypes) {
    RLRegType->SetNrOfRows(NumRegTypes);
    RLRegType->SetColName(1, Tr(QStringLiteral("Model Function")));
    for (int r = 1; r <= NumRegTypes; ++r)
      RLRegType->SetElem(1, r, Tr(QLatin1String(RegTypeNames[size_t(r - 1)])));
    RLRegType->ExpandColWidth(1, 2);
    // The type may have been set by OpenWithColumns before the list had rows, so its mark is set
    // here.
    RLRegType->SetElemChecked(1, FFit.RegType + 1, true);
  }
}

// ---- data and fits

TUnivRegData TFrmUnivReg::RegData() const {
  // Put together anew on each call, so names and the categorial flag follow the current columns.
  // One categorial column of the two is enough to set the flag.
  const TDataTable &data = CurrentDataTable();
  return {data.ColName(xaxidx), data.ColName(yaxidx),
          data.IsCategorial(xaxidx) || data.IsCategorial(yaxidx), FPairs};
}

// xaxidx and yaxidx must be set before; their initial 0 is no column, as columns count from 1.
void TFrmUnivReg::OpenWithColumns() {
  FFit.RegType = rtLinear;
  ReenterData();
}

void TFrmUnivReg::ReenterData() {
  // A running fit reads Stats1, perhaps on the worker, and Init() would take its data away. The
  // request is kept and RecalcRegression carries it out at its end.
  if (FFitting) {
    FReenterPending = true;
    return;
  }
  const TDataTable &data = CurrentDataTable();
  Stats1->Init();
  FPairs = CompletePairs(data, xaxidx, yaxidx);
  if (OnMainStatusText) {
    // Rows that gave no complete pair: 100 rows and 97 pairs report 3. With none left out the
    // status text is emptied, which removes an earlier message.
    const int leftOut = data.NrOfRows() - int(FPairs.size());
    OnMainStatusText(1, leftOut > 0
                            ? Tr(QStringLiteral("MSG_PAIRS_LEFT_OUT"), {QString::number(leftOut)})
                            : QString());
  }
  // Stats1 and FPairs must hold the same pairs: the fit reads the former, while the points and the
  // residuals are made from the latter.
  for (const TRegPair &p : FPairs) Stats1->EnterStatValue(p.X, p.Y);
  DrawRegressionPoints(*RCRegress, Look(), FPairs);
  // Must come before the refit, which reads the visible x range from this chart to draw the curve
  // and to check the exponential model.
  SetRegressionDataRange(*RCRegress, FPairs);
  SButUnMarkData->setEnabled(AnyCellMarked(data));
  RecalcRegression();
}

// The positions come from the pairs already read; a change of the values themselves needs
// ReenterData.
void TFrmUnivReg::RedrawDataPoints() {
  DrawRegressionPoints(*RCRegress, Look(), FPairs);
  RecalcRegression();
}

TUnivRegLook TFrmUnivReg::Look() const {
  TUnivRegLook look;
  // A plain pointer to the current table, so the result is meant for the drawing call at hand and
  // not for keeping.
  look.Data = &CurrentDataTable();
  look.YCol = yaxidx;
  look.Style.ColorByClass = DptClColor;
  look.Style.LabelMode = TPointLabelMode(DptSymbol);
  look.Style.Symbol = uint8_t(DptMark);
  look.Style.Color = DptBaseCol;
  look.Connect = CBoxConnect->isChecked();
  return look;
}

void TFrmUnivReg::RecalcRegression() {
  if (FFitting) {
    // Several requests during one fit collapse into a single refit afterwards.
    FRefitPending = true;
    return;
  }
  FFitting = true;
  // Kept aside because FallBackToLinear overwrites FFit.RegType, and the test below must know
  // which type failed.
  const TRegType type = FFit.RegType;
  std::optional<QString> error;
  // There are three outcomes: true with the fit shown, false with an error text when the fit
  // threw, and false without one when RunFit already told the user. In the last case the chosen
  // type stays and the pages show no fit.
  bool shown = TryFit(type, error);
  if (error) {
    MsgDialog(Tr(QStringLiteral("MSG_Regression_NumError")) + QStringLiteral(": ") + Tr(*error) +
                  QLatin1Char('.'),
              mtError, {mbOK}, 0);
    FallBackToLinear();
    // Every page shows the line the type list went back to; when the line fails too (a constant
    // x), the pages show no fit rather than the one before.
    std::optional<QString> lineError;
    // A line that has just failed is not tried a second time. If the fallback fails, its text is
    // dropped, so the user sees one message and not two.
    shown = type != rtLinear && TryFit(rtLinear, lineError);
  }
  if (!shown) ShowNoFit();
  // Cleared this late because the message boxes above also process events; a broadcast arriving
  // meanwhile must still be postponed.
  FFitting = false;
  if (FReenterPending || FRefitPending) {
    // Re-reading the data ends in a refit, so it also covers a pending refit.
    const bool reenter = FReenterPending;
    FReenterPending = FRefitPending = false;
    // Queued so that this call returns first; a direct call would nest one fit inside another for
    // each request.
    QMetaObject::invokeMethod(
        this, [this, reenter] { reenter ? ReenterData() : RecalcRegression(); },
        Qt::QueuedConnection);
  }
}

bool TFrmUnivReg::TryFit(TRegType Type, std::optional<QString> &Error) {
  try {
    return RunFit(Type);
  } catch (const std::exception &e) {
    QString text = dynamic_cast<const EQKTError *>(&e) ? static_cast<const EQKTError &>(e).Message()
                                                       : QString::fromLocal8Bit(e.what());
    // Drops the part up to the first colon: "Unit: matrix is singular" becomes "matrix is
    // singular". A text without a colon is kept whole. The rest then serves as a translation key
    // in RecalcRegression.
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0) text = text.mid(colon + 1);
    Error = text.trimmed();
    return false;
  }
}

// Sets the type and brings the controls in line with it, but fits nothing; RecalcRegression does
// that next.
void TFrmUnivReg::FallBackToLinear() {
  FFit.RegType = rtLinear;
  RLRegType->SetAllCheckmarksOfCol(1, false);
  RLRegType->DeselectAllRows();
  RLRegType->SetRowSelect(1, true);
  RLRegType->SetElemChecked(1, 1, true);
  NIOSplineSm->setEnabled(false);
  LblSmoothedSpl->setEnabled(false);
  NIOConfLev->setEnabled(true);
  NIOPolyorder->setFocus();
}

// Long fits run on a worker while the progress window shows.
bool TFrmUnivReg::RunFit(TRegType Type) {
  // Rounded and limited to 1 to 10, so 3.4 gives 3. Order and smoothing are read here because
  // widgets may be used in the GUI thread only, not inside work.
  const int order = std::clamp(int(std::lround(NIOPolyorder->Value())), 1, 10);
  const double smoothing = NIOSplineSm->Value();
  const bool polynomial = Type == rtPolynom || Type == rtShiftedPoly;
  // The fit fills a copy. If it throws or is refused, FFit keeps its former content.
  TUnivRegFit fit = FFit;
  bool fitted = false;
  const auto work = [&] { fitted = FitUnivReg(*Stats1, Type, order, smoothing, fit); };
  // Exactly 2000 pairs still run directly, 2001 go to the worker. Other types stay in this thread
  // whatever their size.
  if ((Type == rtTheilSen || Type == rtSmoothedSpline) && Stats1->NumData() > WorkerPairs) {
    // The event loop of RunWithProgress would otherwise let the user change inputs of this window
    // during the fit. The destructor of the guard enables it again even when the fit throws.
    setEnabled(false);
    struct TEnable {
      QWidget *W;
      ~TEnable() { W->setEnabled(true); }
    } enable{this};
    RunWithProgress(work);
  } else {
    work();
  }
  if (!fitted) {
    MsgDialog(Tr(QStringLiteral("MSG_INVALIDPOLYNOMIALFIT")), mtError, {mbOK}, 0);
    return false;
  }
  FFit = fit;
  ShowFitResults();
  // The warning comes after the results are shown: such a fit is kept and counts as successful.
  if (polynomial && FFit.NearSingular)
    MsgDialog(Tr(QLatin1String(Type == rtPolynom ? "MSG_NearSingular" : "MSG_NearSingularShifted")),
              mtWarning, {mbOK}, 0);
  return true;
}

void TFrmUnivReg::ShowFitResults() {
  // Set first, because EnableFitCommands and ShowResiduals read it.
  FFitShown = true;
  EnableFitCommands();
  NLabFitQual->setText(ShownNumber(FFit.FitQual));
  ShowColumnNames();
  ShowCurveAndResiduals();
  MManova->setPlainText(RegressionDetails(RegData(), FFit, *Stats1, ReportTranslate).join('\n'));
}

void TFrmUnivReg::ShowNoFit() {
  FFitShown = false;
  EnableFitCommands();
  NLabFitQual->clear();
  ShowColumnNames();
  ClearCurveAndResiduals();
  for (TDEridi *c : {RCRegress, RCResid, RCHisto}) c->ClearAllTextLabels();
  SetRegressionCaptions(*RCResid, {}, {});
  SetRegressionCaptions(*RCHisto, {}, {});
  // Emptied along with the chart, so no residuals of an earlier fit stay behind.
  FResiduals.clear();
  MManova->clear();
}

void TFrmUnivReg::EnableFitCommands() {
  const bool spline = FFit.RegType == rtNaturalSpline || FFit.RegType == rtSmoothedSpline;
  // Neither spline can be saved as a script, but estimates are offered for every type once a fit
  // is shown.
  SButSaveAsScript->setEnabled(FFitShown && !spline);
  BButDoCalc->setEnabled(FFitShown);
}

void TFrmUnivReg::ShowColumnNames() {
  const TDataTable &data = CurrentDataTable();
  SetRegressionCaptions(*RCRegress, data.ColName(xaxidx), data.ColName(yaxidx));
  LblXax->setText(data.ColName(xaxidx));
  LblYAx->setText(data.ColName(yaxidx));
}

void TFrmUnivReg::ShowCurveAndResiduals() {
  const double lo = RCRegress->ScaleX(1).RangeLow(), hi = RCRegress->ScaleX(1).RangeHigh();
  // FFitShown stays true in this case, so zooming to a range the model can cover brings curve and
  // residuals back.
  if (FFit.RegType == rtExponential && ExponentialOutOfRange(FFit, lo, hi)) {
    ShowOutOfRange();
    return;
  }
  DrawCurve();
  ShowResiduals();
}

void TFrmUnivReg::DrawCurve() {
  // The curve is computed for the visible x range and not for that of the data, so it spans the
  // whole axis after a zoom.
  const double lo = RCRegress->ScaleX(1).RangeLow(), hi = RCRegress->ScaleX(1).RangeHigh();
  DrawFittedCurve(*RCRegress, CurvePoints(FFit, *Stats1, lo, hi));
}

void TFrmUnivReg::ShowResiduals() {
  if (!FFitShown) return;
  const TDataTable &data = CurrentDataTable();
  FResiduals = DefinedResiduals(FPairs, FFit, *Stats1);
  TResidualChartSpec spec;
  spec.ByObjNo = ResidObjX;
  // For columns X = "Height" and Y = "Weight" the caption reads "Weight [estim.] = f(Height)",
  // unless the object numbers form the x axis.
  spec.XCaption = ResidObjX ? QStringLiteral("Obj.No.")
                            : data.ColName(yaxidx) + QStringLiteral(" [estim.] = f(") +
                                  data.ColName(xaxidx) + QLatin1Char(')');
  spec.YCaption = Tr(QStringLiteral("MSG_residualsof"), {data.ColName(yaxidx)});
  DrawUnivRegResiduals(*RCResid, Look(), FResiduals, spec);
  DrawUnivRegHistogram(*RCHisto, ResidualHistogram(FResiduals, data.NrOfRows()), spec.YCaption,
                       Tr(QStringLiteral("MSG_count")));
}

void TFrmUnivReg::ClearCurveAndResiduals() {
  // Removes the curve alone; the data points stay, while the other two charts are emptied.
  RCRegress->RemoveItemsByClass(UnivRegCurveClass);
  RCResid->ClearGraf();
  RCResid->CrossHair(1).SetMode(chOff);
  RCHisto->ClearGraf();
}

void TFrmUnivReg::ShowOutOfRange() {
  ClearCurveAndResiduals();
  const QString text = Tr(QStringLiteral("MSG_FUNC_OUTOFRANGE"));
  for (TDEridi *c : {RCRegress, RCResid, RCHisto}) ShowCentredMessage(*c, text);
}

// ---- type list and inputs

void TFrmUnivReg::SelectRegType(int Row) {
  RLRegType->SetElemChecked(1, Row, true);
  TypeChecked(Row);
}

void TFrmUnivReg::TypeChecked(int Row) {
  // A row outside the list would give a type that does not exist.
  if (Row < 1 || Row > NumRegTypes) return;
  FFit.RegType = TRegType(Row - 1);
  const bool natural = FFit.RegType == rtNaturalSpline, smoothed = FFit.RegType == rtSmoothedSpline;
  // The controls are set before the fit, since a failing fit resets them through FallBackToLinear
  // and must have the last word.
  NIOSplineSm->setEnabled(smoothed);
  LblSmoothedSpl->setEnabled(smoothed);
  NIOConfLev->setEnabled(!natural && !smoothed);
  RecalcRegression();
}

void TFrmUnivReg::PolyOrderChanged() {
  // A new order makes sense for the two polynomial types only. From any other type the window
  // switches to the plain polynomial, while a shifted one stays selected.
  if (FFit.RegType != rtShiftedPoly && FFit.RegType != rtPolynom) {
    SelectRegType(rtPolynom + 1);
    return;
  }
  RecalcRegression();
}

void TFrmUnivReg::ColumnSwitch(bool Abscissa, int Step) {
  int &col = Abscissa ? xaxidx : yaxidx;
  // Stops at the ends: column 1 with step -1 gives 0 and is put back to 1. The inner max keeps the
  // upper bound at 1 for a table without columns, because std::clamp needs its lower bound not to
  // exceed the upper.
  col = std::clamp(col + Step, 1, std::max(1, CurrentDataTable().NrOfColumns()));
  ReenterData();
}

void TFrmUnivReg::EyeDrop(bool Abscissa) {
  TFrmSelVar *dialog = FrmSelVar();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), false,
                     Tr(QLatin1String(Abscissa ? "Univariate Regression - X-Axis"
                                               : "Univariate Regression - Y-Axis")));
  dialog->SetSelCol(Abscissa ? xaxidx : yaxidx, true);
  QApplication::restoreOverrideCursor();
  // Cancelling or selecting nothing keeps the column. Selections count from 1, so the index equal
  // to the count takes the last one when several are selected.
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  (Abscissa ? xaxidx : yaxidx) = dialog->GetSelCol(dialog->SelColCount());
  ReenterData();
}

void TFrmUnivReg::BButDoCalcClick() {
  // Keys typed after a refused one make no x: the field gives its x back and says why.
  if (NumX->Refusing()) return NumX->Commit();
  const std::optional<double> x = NumX->Number();
  if (!x) {
    MsgDialog(Tr(QStringLiteral("MSG_X_NOT_A_NUMBER"), {NumX->text().trimmed()}), mtError, {mbOK},
              0);
    // The text stays in the field, so the user can correct it.
    NumX->setFocus(Qt::TabFocusReason);
    return;
  }
  const QStringList lines =
      RegressionEstimate(RegData(), FFit, *Stats1, *x, NIOConfLev->Value(), ReportTranslate);
  for (const QString &line : lines) MMEst->appendPlainText(line);
}

void TFrmUnivReg::closeEvent(QCloseEvent *event) {
  // The running fit still uses this window and its child Stats1, so closing has to wait until it
  // has ended.
  if (FFitting) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TFrmUnivReg::BroadcastReceived(int ChangeBits, int NewData) {
  // This value closes the window whatever the change bits say. Otherwise any set bit re-reads the
  // pairs, and ReenterData itself postpones that during a fit.
  if (NewData == 1) {
    CloseFramedWindow(this);
    return;
  }
  if (ChangeBits != 0) ReenterData();
}
