// The PLS and PLS-DA window.
#include "regression/frmpls.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numspin.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/errors.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "regression/plscharts.h"
#include "regression/regressioncharts.h"
#include "shell/commdata.h"
#include "shell/configlaunchers.h"
#include "shell/currentdataset.h"
#include "shell/fileopener.h"
#include "shell/frmdatalist.h"
#include "shell/frmeditorkeys.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Fits a partial least squares model of the chosen responses on the chosen predictors, as a
// regression or as a discriminant analysis. SButCalcClick takes a setup from the table, has model
// and protocol computed through RunForResult, and then moves them into FSetup and FResult; FValid
// tells the displays that these two may be read. FTargVar, counted from 1, selects the response
// that the single-response charts show. A changed factor number or shown response goes through
// RequestCalc, which recalculates only when a model exists and postpones the work while another
// run is active. Changing mode or scaling discards the model.
const TVarListValues PLSValues{QStringLiteral("PLSDataFName"), QStringLiteral("PLSInVars"),
                               QStringLiteral("PLSTargetVars")};

// The values are tab indexes, so they must match the order in which BuildPages adds the pages:
// TSDiscrim is added second and is pgDiscrim, 1. SetLaunchMode and PageChanged depend on this.
enum TPLSPage : int {
  pgSummary,
  pgDiscrim,
  pgActEstim,
  pgResidPlot,
  pgResidDistri,
  pgCrossval,
  pgLoadingsX,
  pgRegCoeff,
  pgDetails
};
// Tab indexes within PgCtrlCvd, in the order of the chart table in BuildCrossValPage.
enum TCvdPage : int { cpError, cpTPRate, cpFPRate, cpMCC };
// The column of the response list that holds the radio buttons; its checked row becomes FTargVar.
constexpr int ShowColumn = 4;

QSpinBox *NewSpin(QWidget *Parent, const char *Name, int Low, int High, int Value) {
  auto *s = new TSpinField(Parent);
  s->setObjectName(QLatin1String(Name));
  s->setRange(Low, High);
  s->setValue(Value);
  // With tracking off, typing 12 reports one change to 12 when the entry is finished. Otherwise
  // the 1 would be reported first and could start a calculation of its own.
  s->setKeyboardTracking(false);
  return s;
}

// Sets a field without its change reaction.
void SetQuietly(QSpinBox *Spin, int Value) {
  // Restores the previous blocking state instead of simply unblocking, so a caller that has
  // already blocked the field keeps it blocked.
  const bool blocked = Spin->blockSignals(true);
  Spin->setValue(Value);
  Spin->blockSignals(blocked);
}

QLabel *Caption(QWidget *Parent, const QString &Key) {
  return new QLabel(TFrmModelWindow::Tr(Key), Parent);
}

}  // namespace

TFrmPLS::TFrmPLS(QWidget *parent)
    : TFrmModelWindow(QStringLiteral("TFrmPLS"), QStringLiteral("Partial Least Squares"), PLSValues,
                      parent) {
  setObjectName(QStringLiteral("FrmPLS"));
  setWindowTitle(QStringLiteral("BF_Partial Least Squares Regression"));
  resize(880, 640);
  connect(SButCalc, &QToolButton::clicked, this, &TFrmPLS::SButCalcClick);
  BuildTopPanel();
  RLInVars = NewVarList("RLInVars", QStringLiteral("MSG_PLS_CLICKDESCR"), true,
                        QStringLiteral("MSG_select_PLSdescriptors"));
  RLTargetVar = NewVarList("RLTargetVars", QStringLiteral("MSG_PLS_CLICKDEPVAR"), true,
                           QStringLiteral("MSG_select_PLSresponsevar"));
  RLTargetVar->SetNrOfColumns(ShowColumn);
  RLTargetVar->SetColName(ShowColumn, Tr(QStringLiteral("Show")));
  RLTargetVar->SetColCheckMode(ShowColumn, cmRadio);
  RLTargetVar->setMaximumHeight(150);
  // The handler gets the new state by reference, so the change is still under way while it runs.
  // Reading the checked row is put off to the event loop, when the radio column has settled.
  RLTargetVar->OnCheckedChange = [this](QObject *, bool &, int Col, int) {
    if (Col != ShowColumn) return;
    QTimer::singleShot(0, this, [this] {
      CheckShownResponse();
      if (FValid) RequestCalc();
    });
  };
  for (TReportListView *list : {RLInVars, RLTargetVar}) {
    list->SetCommonHeaderVisible(true);
    FitVarListColumns(list);
  }
  LeftColumn()->addWidget(RLInVars, 1);
  LeftColumn()->addWidget(RLTargetVar);
  SetListHeaders();
  // No fixed minimum width: the layout's, which follows the translated texts, holds.
  BuildPages();
  SetLaunchMode(lmRegression);
  // Lets the first call of SetLaunchMode from outside do its full work, even if it asks for
  // regression, which is already set. With the flag left on, that call would return early.
  FModeSet = false;
  SetBroadcastForm(this);
}

TFrmPLS::~TFrmPLS() = default;

void TFrmPLS::BuildTopPanel() {
  SButSaveCoeffs =
      NewButton("SButSaveCoeffs", QStringLiteral("BF_Save Model"), QStringLiteral("BF_Save Model"));
  connect(SButSaveCoeffs, &QToolButton::clicked, this, &TFrmPLS::SButSaveCoeffsClick);
  SButSetup = NewButton("SButSetup", QStringLiteral("BF_Plot Symbols"),
                        QStringLiteral("BF_PLS Graphics Setup"));
  connect(SButSetup, &QToolButton::clicked, this, [this] { SetupPlotSymbols(); });
  // The position of the save button is where the factor and scaling controls are inserted further
  // down; counting up from it keeps them in their listed order and pushes the button behind them.
  const int at = ButtonRow()->indexOf(SButSaveCoeffs);
  auto *facLabel = Caption(this, QStringLiteral("BF_No. of Factors"));
  facLabel->setObjectName(QStringLiteral("NLabFact"));
  NIONFact = NewSpin(this, "NIONFact", 1, 20, 20);
  // Besides requesting a new model, this limits the loadings page to factors the model will have:
  // going from 6 to 4 while factor 5 is shown moves that field to 4. NIOFacLoadX is created later,
  // in BuildPages, so the field must not send a change before then.
  connect(NIONFact, &QSpinBox::valueChanged, this, [this](int v) {
    FNFacSel = v;
    NIOFacLoadX->setMaximum(std::max(v, 1));
    MarkPickedFactor(v);
    RequestCalc();
  });
  OOButScaleCovar = new QRadioButton(QStringLiteral("BF_mean centering"), this);
  OOButScaleCovar->setObjectName(QStringLiteral("OOButScaleCovar"));
  OOButScaleCorr = new QRadioButton(QStringLiteral("BF_standardization"), this);
  OOButScaleCorr->setObjectName(QStringLiteral("OOButScaleCorr"));
  OOButScaleCovar->setChecked(true);
  for (QRadioButton *b : {OOButScaleCovar, OOButScaleCorr})
    connect(b, &QRadioButton::clicked, this, [this] {
      // The model was computed with the other scaling. Discarding it clears FValid, which is also
      // what lets the calculate button become available again.
      ResetInterfaceToNoData();
      UpdateCalcEnabled();
    });
  int i = at;
  for (QWidget *w :
       std::initializer_list<QWidget *>{facLabel, NIONFact, OOButScaleCovar, OOButScaleCorr})
    ButtonRow()->insertWidget(i++, w);
}

QWidget *TFrmPLS::AddPage(const char *Name, const char *Caption) {
  auto *page = new QWidget;
  page->setObjectName(QLatin1String(Name));
  // Has to stay a QVBoxLayout, because BuildPages and BuildCrossValPage cast the page's layout to
  // that type without checking.
  new QVBoxLayout(page);
  Pages()->addTab(page, QLatin1String(Caption));
  return page;
}

void TFrmPLS::BuildPages() {
  QWidget *summary = AddPage("TSSummary", "BF_Summary");
  RLFacVars = new TReportListView(summary);
  RLFacVars->setObjectName(QStringLiteral("RLFacVars"));
  RLFacVars->SetNrOfColumns(5);
  RLFacVars->SetNrOfRows(0);
  const char *heads[] = {"Factor", "%Var.X", "Total Var.X", "%Var.Y", "Total Var.Y"};
  for (int c = 0; c < 5; ++c) {
    RLFacVars->SetColName(c + 1, Tr(QLatin1String(heads[c])));
    RLFacVars->AutoColWidth(c + 1, true, 12);
    RLFacVars->SetColWidths(c + 1,
                            std::max(RLFacVars->DefaultColWidth(), RLFacVars->ColWidths(c + 1)));
  }
  RLFacVars->setMaximumHeight(170);
  summary->layout()->addWidget(RLFacVars);
  RCVars = NewChart(summary, "RCVars", false);
  // The position is cut to a whole number, so a click at 3.7 picks 3 factors; PickFactors raises
  // anything below 1 to 1.
  RCVars->Chart->OnMouseDown = [this](QObject *, Qt::MouseButton b, Qt::KeyboardModifiers, int,
                                      int) {
    if (b == Qt::LeftButton) PickFactors(int(RCVars->Chart->MousePosX()));
  };

  QWidget *discrim = AddPage("TSDiscrim", "BF_Classification Results");
  RCClRes = NewChart(discrim, "RCClRes", true);
  // A tag is a table row here, shown as its number followed by the row's name.
  RCClRes->NameOfTag = [](int Tag) {
    return QString::number(Tag) + QStringLiteral(": ") + CurrentDataTable().RowName(Tag);
  };
  // The nearest whole number is taken as the response, so 2.6 selects the third one. Clicks beyond
  // the list, or without a model, are ignored.
  RCClRes->Chart->OnDblClick = [this](QObject *) {
    FLastMouseX = RCClRes->Chart->MousePosX();
    const int r = int(std::lround(FLastMouseX));
    if (!FValid || r < 1 || r > RLTargetVar->NrOfRows()) return;
    // The whole column is cleared first, so that exactly one response is checked when
    // CheckShownResponse looks for it.
    RLTargetVar->SetAllCheckmarksOfCol(ShowColumn, false);
    RLTargetVar->SetElemChecked(ShowColumn, r, true);
    CheckShownResponse();
    RequestCalc();
  };
  RCROC = NewChart(discrim, "RCROC", false);
  RCROC->NameOfTag = [](int) { return QString(); };
  // One row for the response name and ten for the metrics, as FillMetricsGrid writes them.
  SGStatus = new QTableWidget(11, 2, discrim);
  SGStatus->setObjectName(QStringLiteral("SGStatus"));
  SGStatus->horizontalHeader()->hide();
  SGStatus->verticalHeader()->hide();
  SGStatus->horizontalHeader()->setStretchLastSection(true);
  SGStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGStatus->setMaximumWidth(220);
  SGStatus->verticalHeader()->setDefaultSectionSize(22);
  SGStatus->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SGStatus, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    QMenu menu(this);
    QAction *copy = menu.addAction(Tr(QStringLiteral("BF_Copy to Clipboard")));
    // exec waits for the choice and returns null when the menu is dismissed, so nothing is copied
    // then. The text is made from FMetrics, not read back from the cells.
    if (menu.exec(SGStatus->mapToGlobal(at)) == copy)
      QApplication::clipboard()->setText(MetricsClipboardText(FMetrics));
  });
  RCROC->Row->addWidget(SGStatus);

  QWidget *fit = AddPage("TSActEstim", "BF_Actual vs. Estimated");
  RCFit = NewChart(fit, "RCFit", true);
  QWidget *resid = AddPage("TSResidPlot", "BF_Residuals");
  RCResiduals = NewChart(resid, "RCResiduals", true);
  QWidget *histo = AddPage("TSResidDistri", "BF_Distrib. of Resid.");
  RCHisto = NewChart(histo, "RCHisto", false);
  QWidget *cvd = AddPage("TSCrossval", "BF_Cross Validation");
  BuildCrossValPage(cvd);
  QWidget *loadx = AddPage("TSLoadingsX", "BF_Loadings X");
  auto *facRow = new QHBoxLayout;
  facRow->addWidget(Caption(loadx, QStringLiteral("BF_Factor")));
  NIOFacLoadX = NewSpin(loadx, "NIOFacLoadX", 1, 20, 1);
  facRow->addWidget(NIOFacLoadX);
  facRow->addStretch(1);
  static_cast<QVBoxLayout *>(loadx->layout())->addLayout(facRow);
  connect(NIOFacLoadX, &QSpinBox::valueChanged, this, [this] { DrawLoadings(); });
  RCLoadX = NewChart(loadx, "RCLoadX", false);
  QWidget *coeff = AddPage("TSRegCoeff", "BF_Reg.Coeffs.");
  RCRegCoeff = NewChart(coeff, "RCRegCoeff", false);
  // Tags count predictors from 1 while the name list starts at 0. value() returns an empty string
  // for a tag without a predictor.
  for (TModelChart *c : {RCLoadX, RCRegCoeff})
    c->NameOfTag = [this](int Tag) { return FSetup.PredNames.value(Tag - 1); };
  MMProtocol = NewReportPage();

  // Runs after all charts have been created, since a chart added later would not get the export
  // entry. The ROC chart is left out.
  for (const auto &c : Charts())
    if (c.get() != RCROC)
      c->AddMenuItems = [this](QMenu &Menu) {
        Menu.addAction(Tr(QStringLiteral("BF_Export Results")), this, [this] { ExportResults(); });
      };
  connect(Pages(), &QTabWidget::currentChanged, this, &TFrmPLS::PageChanged);
}

void TFrmPLS::BuildCrossValPage(QWidget *Page) {
  auto *top = new QHBoxLayout;
  SButCrossVal = new QToolButton(Page);
  SButCrossVal->setObjectName(QStringLiteral("SButCrossVal"));
  SButCrossVal->setText(QStringLiteral("BF_Start Cross Validation"));
  SButAbort = new QToolButton(Page);
  SButAbort->setObjectName(QStringLiteral("SButAbort"));
  SButAbort->setText(QStringLiteral("BF_Abort"));
  SButProtoc = new QToolButton(Page);
  SButProtoc->setObjectName(QStringLiteral("SButProtoc"));
  SButProtoc->setText(QStringLiteral("BF_Protocol"));
  NIOTstSize = NewSpin(Page, "NIOTstSize", 1, 2, 2);
  NIOCvdRep = NewSpin(Page, "NIOCvdRep", 1, 1000, 5);
  NIOFirstFact = NewSpin(Page, "NIOFirstFact", 1, 20, 1);
  top->addWidget(SButCrossVal);
  top->addWidget(SButAbort);
  top->addWidget(SButProtoc);
  // The settings get a row of their own: beside the buttons they squeezed their captions.
  auto *settings = new QHBoxLayout;
  for (auto [key, spin] : {std::pair{"BF_Size of Test Set", NIOTstSize},
                           {"BF_No. of Repetitions", NIOCvdRep},
                           {"BF_Starting Factor", NIOFirstFact}}) {
    auto *label = Caption(Page, QLatin1String(key));
    label->setObjectName(QLatin1String(spin->objectName().toLatin1() + "Label"));
    settings->addWidget(label);
    settings->addWidget(spin);
  }
  settings->addStretch(1);
  PBar1 = new QProgressBar(Page);
  PBar1->setObjectName(QStringLiteral("PBar1"));
  PBar1->setRange(0, 100);
  PBar1->setValue(0);
  top->addWidget(PBar1, 1);
  auto *layout = static_cast<QVBoxLayout *>(Page->layout());
  layout->addLayout(top);
  layout->addLayout(settings);
  auto *body = new QHBoxLayout;
  layout->addLayout(body, 1);
  RLCrossVal = new TReportListView(Page);
  RLCrossVal->setObjectName(QStringLiteral("RLCrossVal"));
  RLCrossVal->SetNrOfColumns(3);
  RLCrossVal->SetNrOfRows(1);
  const char *heads[] = {"#Fact", "Mean Error", "StdDev Error"};
  for (int c = 0; c < 3; ++c) RLCrossVal->SetColName(c + 1, Tr(QLatin1String(heads[c])));
  for (int c = 1; c <= 3; ++c) RLCrossVal->AutoColWidth(c, true, 12);
  RLCrossVal->setMinimumWidth(RLCrossVal->WidthShowingColumns());
  RLCrossVal->setMaximumWidth(std::max(230, RLCrossVal->WidthShowingColumns()));
  body->addWidget(RLCrossVal);
  PgCtrlCvd = new QTabWidget(Page);
  PgCtrlCvd->setObjectName(QStringLiteral("PgCtrlCvd"));
  body->addWidget(PgCtrlCvd, 1);
  // Each entry names a tab page, its chart, its caption and the member that receives the chart, so
  // the loop can fill the four pointers. The order of the entries fixes the tab indexes that
  // TCvdPage names.
  const struct {
    const char *Page, *Chart, *Caption;
    TModelChart **Into;
  } charts[] = {{"TSCvdError", "RCCvdError", "BF_RMS(EP)", &RCCvdError},
                {"TSTPRate", "RCTPRates", "BF_TP-Rate", &RCTPRates},
                {"TSFPRate", "RCFPRates", "BF_FP-Rate", &RCFPRates},
                {"TSMCC", "RCMCC", "BF_MCC", &RCMCC}};
  for (const auto &c : charts) {
    auto *p = new QWidget;
    p->setObjectName(QLatin1String(c.Page));
    new QVBoxLayout(p);
    PgCtrlCvd->addTab(p, QLatin1String(c.Caption));
    *c.Into = NewChart(p, c.Chart, false);
    // The legend's margin comes on top of the plot's own minimum width.
    (*c.Into)->Chart->SetMarginRight(130);
    (*c.Into)->Chart->setMinimumWidth((*c.Into)->Chart->minimumWidth() + 130);
    (*c.Into)->NameOfTag = [](int) { return QString(); };
    (*c.Into)->Chart->OnMouseDown = [this, chart = *c.Into](QObject *, Qt::MouseButton b,
                                                            Qt::KeyboardModifiers, int, int) {
      // Picks are ignored during a cross validation, because a pick changes the number of factors
      // and requests a new model.
      if (b == Qt::LeftButton && !FCvdRunning) PickFactors(int(chart->Chart->MousePosX()));
    };
  }
  connect(SButCrossVal, &QToolButton::clicked, this, &TFrmPLS::SButCrossValClick);
  connect(SButAbort, &QToolButton::clicked, this, &TFrmPLS::SButAbortClick);
  connect(SButProtoc, &QToolButton::clicked, this, [] { FrmProtoc()->ShowTextOnly(); });
  // There is nothing to validate, abort or read before a model exists; SButCalcClick enables the
  // start button after a successful run.
  SButCrossVal->setEnabled(false);
  SButAbort->setEnabled(false);
  SButProtoc->setEnabled(false);
  // Escape, which closes the window when it is idle, aborts a running cross validation.
  for (QShortcut *key : findChildren<QShortcut *>(QString(), Qt::FindDirectChildrenOnly))
    if (key->key() == QKeySequence(Qt::Key_Escape))
      connect(key, &QShortcut::activated, this, [this] {
        if (FCvdRunning && SButAbort->isEnabled()) SButAbortClick();
      });
}

// ---- modes and lists

bool TFrmPLS::Discriminant() const {
  // The visibility of the classification tab is itself the mode; no separate flag exists. Hiding
  // or showing that tab anywhere else would switch between regression and discriminant analysis.
  return Pages()->isTabVisible(pgDiscrim);
}

int TFrmPLS::LaunchMode() const {
  return Discriminant() ? lmDiscriminant : lmRegression;
}

void TFrmPLS::SetLaunchMode(int Mode) {
  const bool discriminant = Mode == lmDiscriminant;
  // Asking again for the current mode must not throw away a finished model, so the method leaves
  // early unless the mode has yet to be set for the first time.
  if (FModeSet && discriminant == Discriminant()) return;
  FModeSet = true;
  // Switched before the rest because Discriminant() reads it. Regression shows the fit and
  // residual pages; discriminant analysis shows the classification page and the three rate pages
  // of the cross validation instead.
  Pages()->setTabVisible(pgDiscrim, discriminant);
  for (int page : {pgActEstim, pgResidDistri, pgResidPlot})
    Pages()->setTabVisible(page, !discriminant);
  for (int page : {cpTPRate, cpFPRate, cpMCC}) PgCtrlCvd->setTabVisible(page, discriminant);
  setWindowTitle(Tr(discriminant ? QStringLiteral("PLS Discriminant Analysis")
                                 : QStringLiteral("Partial Least Squares Regression")));
  // Results of one mode have no meaning on the pages of the other, so the window starts empty
  // after a switch.
  ResetInterfaceToNoData();
}

QString TFrmPLS::HelpTopic() const {
  return Discriminant() ? QStringLiteral("plsda_create_model") : QStringLiteral("pls_create_model");
}

void TFrmPLS::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  // Only the first showing loads the stored lists; later ones keep the lists and the model.
  if (FRestored) return;
  FRestored = true;
  RestoreFromRegistry();
}

void TFrmPLS::closeEvent(QCloseEvent *event) {
  // The window has to stay open while a cross validation runs. The user must abort it or let it
  // end before closing.
  if (FCvdRunning) {
    event->ignore();
    return;
  }
  TFrmModelWindow::closeEvent(event);
}

void TFrmPLS::resizeEvent(QResizeEvent *event) {
  TFrmModelWindow::resizeEvent(event);
  // The zoom of the band chart is worked out again for the new size; without a model, or in
  // regression mode, there are no bands to fit.
  if (FValid && Discriminant()) ZoomBandChart(*RCClRes->Chart);
}

void TFrmPLS::BroadcastReceived(int ChangeBits, int NewData) {
  TFrmModelWindow::BroadcastReceived(ChangeBits, NewData);
  // New data is left entirely to the base class. Only changed headings or variables need the list
  // headers, the shown response and the factor limits brought up to date here.
  if (NewData == 1 || !(ChangeBits & (bcHeadings | bcMLRVariables))) return;
  SetListHeaders();
  CheckShownResponse();
  AdjustFactorRanges();
}

// The order matters: the lists are emptied and refilled first, because the headers count their
// rows, the shown response is one of those rows, and the factor limit depends on the number of
// predictors.
void TFrmPLS::RestoreFromRegistry() {
  ResetInterfaceToNoData();
  RLInVars->SetNrOfRows(0);
  RLTargetVar->SetNrOfRows(0);
  RestoreVarListsFromSettings();
  SetListHeaders();
  CheckShownResponse();
  AdjustFactorRanges();
  // The scaling is not among the restored settings, so it returns to mean centring.
  OOButScaleCovar->setChecked(true);
  // At most half the rows plus one may form the test set: 21 rows give 21 / 2 + 1 = 11.
  NIOTstSize->setMaximum(CurrentDataTable().NrOfRows() / 2 + 1);
  // Response 0 writes the metric labels and leaves their values blank.
  FillMetricsGrid(0);
  UpdateCalcEnabled();
}

void TFrmPLS::StorePLSVarsInRegistry() {
  StoreVarListsInSettings();
}

// Both headers state how many columns are chosen out of how many the table has, so this has to run
// after each change of a list or of the table. The column widths are fitted again at the same
// time.
void TFrmPLS::SetListHeaders() {
  const QString all = QString::number(CurrentDataTable().NrOfColumns());
  RLTargetVar->SetCommonHeader(Tr(QStringLiteral("List of Response Variables [<%1%> of <%2%>]"),
                                  {QString::number(RLTargetVar->NrOfRows()), all}));
  RLInVars->SetCommonHeader(Tr(QStringLiteral("List of Predictor Variables [<%1%> of <%2%>]"),
                               {QString::number(RLInVars->NrOfRows()), all}));
  for (TReportListView *list : {RLInVars, RLTargetVar}) FitVarListColumns(list);
}

// Keeps FTargVar pointing at a row of the response list. If no row is checked, or the checked one
// lies outside the list, the first is checked and used; an empty list gives 1.
void TFrmPLS::CheckShownResponse() {
  if (RLTargetVar->NrOfRows() < 1) {
    FTargVar = 1;
    return;
  }
  int row = RLTargetVar->FirstCheckedElemInCol(ShowColumn);
  if (row < 1 || row > RLTargetVar->NrOfRows()) {
    row = 1;
    RLTargetVar->SetElemChecked(ShowColumn, 1, true);
  }
  FTargVar = row;
}

// The limit follows from the number of predictors and rows, and is raised to 1 so that the fields
// keep a usable range with empty lists.
void TFrmPLS::AdjustFactorRanges() {
  const int limit =
      std::max(1, PLSFactorLimit(RLInVars->NrOfRows(), CurrentDataTable().NrOfRows()));
  for (QSpinBox *s : {NIONFact, NIOFirstFact}) {
    // Lowering a maximum can change the value, which for NIONFact would request a calculation;
    // blocking prevents that. The loadings field below stays unblocked because a change there only
    // redraws.
    const bool blocked = s->blockSignals(true);
    s->setMaximum(limit);
    s->blockSignals(blocked);
  }
  NIOFacLoadX->setRange(1, limit);
  // Without results the field stands at 20, within the new limit.
  if (!FValid) SetQuietly(NIONFact, 20);
}

void TFrmPLS::ListUsed(TReportListView *List) {
  SetListHeaders();
  AdjustFactorRanges();
  // A response list that has just been filled has no radio button set, so the first row gets it
  // before CheckShownResponse reads the column.
  if (List == RLTargetVar && RLTargetVar->NrOfRows() > 0 &&
      RLTargetVar->FirstCheckedElemInCol(ShowColumn) < 1)
    RLTargetVar->SetElemChecked(ShowColumn, 1, true);
  CheckShownResponse();
  // The lists no longer describe the model that was calculated, so cross validation has to wait
  // for the next calculation.
  SButCrossVal->setEnabled(false);
}

// In the response list a click on the radio column chooses the shown response and must not open
// the selection dialog as well. The x of the returned cell is its column.
bool TFrmPLS::OpensDialogAt(TReportListView *List, const QPoint &At) const {
  return List != RLTargetVar || List->MouseCell(At.x(), At.y()).x() != ShowColumn;
}

// An existing model disables the button, since pressing it again would give the same result.
// Everything that makes the model stale clears FValid and thereby opens it again.
void TFrmPLS::UpdateCalcEnabled() {
  SButCalc->setEnabled(!FCvdRunning && !FValid && RLInVars->NrOfRows() > 0 &&
                       RLTargetVar->NrOfRows() > 0);
}

void TFrmPLS::PageChanged(int Page) {
  StatusPanel()->setVisible(Page != pgSummary && Page != pgResidDistri && Page != pgCrossval &&
                            Page != pgDetails);
  LblX->setVisible(Page != pgDiscrim);
  // On the loadings and coefficient pages a point stands for a predictor, elsewhere for a table
  // row, and the label in front of its name follows that.
  LblObj->setText(Page == pgLoadingsX || Page == pgRegCoeff ? QStringLiteral("Var.:")
                                                            : QStringLiteral("Obj.:"));
  CBoxUseClassColors->setVisible(Page != pgDiscrim && Page != pgLoadingsX && Page != pgRegCoeff);
}

// ---- reset

void TFrmPLS::ResetInterfaceToNoData() {
  Pages()->setCurrentIndex(pgSummary);
  // Makes the next calculation build the factor summary anew; calculations after that one keep it.
  FFirst = true;
  // Cleared before the displays change, so a redraw or request arriving from here on finds no
  // model.
  FValid = false;
  const QString notYet = Tr(QStringLiteral("MSG_PLS_NOTYETCALC"));
  for (const auto &c : Charts()) ShowChartMessage(*c->Chart, notYet);
  ShowChartMessage(*RCROC->Chart, Tr(QStringLiteral("MSG_PLS_NOTYETCALC_SHORT")));
  RCResiduals->Chart->CrossHairSetup(1, 0x808080, chOff, psSolid, 1);
  RLFacVars->SetNrOfRows(0);
  RLFacVars->SetEmptyMessage(Tr(QStringLiteral("MSG_PLS_NOTYETCALC_SHORT")));
  ClearCvdTable(1);
  MMProtocol->setPlainText(Tr(QStringLiteral("MSG_PLS_NOTYETCALC_SHORT")));
  // Set quietly, because the field's change handler would draw the old factor summary over the
  // message just shown. The field clamps 20 to its own maximum, so the next calculation begins
  // with as many factors as are allowed.
  SetQuietly(NIONFact, 20);
  NIONFact->setEnabled(false);
  SButSaveCoeffs->setEnabled(false);
  SButCrossVal->setEnabled(false);
  UpdateCalcEnabled();
}

// ---- calculation

void TFrmPLS::RequestCalc() {
  // Before the first calculation, and after a reset, changes only adjust the settings; the user
  // starts the work with the button.
  if (!FValid) return;
  if (Running()) {
    // The last request wins; it runs when the current one ends.
    FCalcPending = true;
    return;
  }
  SButCalcClick();
}

void TFrmPLS::SButCalcClick() {
  if (FCvdRunning) return;
  if (Running()) {
    // Remembers only that a request came, not how many. The end of the running calculation starts
    // one more, which reads the settings as they are then.
    FCalcPending = true;
    return;
  }
  const std::vector<int> preds = ListColumns(RLInVars), resps = ListColumns(RLTargetVar);
  if (preds.empty() || resps.empty()) return;
  const TDataTable &data = CurrentDataTable();
  const TPLSCheck check = CheckPLSInput(data, preds, resps, Discriminant());
  if (!check.Passed()) {
    MsgDialog(Tr(check.ErrorKey, check.ErrorParams), mtError, {mbOK}, 0);
    return;
  }
  // Only a warning: the calculation goes on after the message.
  if (!check.ResponsesAmongPredictors.isEmpty())
    MsgDialog(Tr(QStringLiteral("MSG_PLS_RESPONSEAMONGPREDICTORS"),
                 {check.ResponsesAmongPredictors.join(QStringLiteral(", "))}),
              mtWarning, {mbOK}, 0);
  if (FrmVarelo)
    FrmVarelo->StatusPanel(1)->setText(Tr(QStringLiteral("calculating PLS model")) +
                                       QStringLiteral("..."));
  // Collected before the worker starts, so names, response values and factor number belong to one
  // state of the table and the controls.
  TPLSSetup setup =
      TakePLSSetup(data, preds, resps, NIONFact->value(),
                   OOButScaleCovar->isChecked() ? scmCenter : scmStandardize, Discriminant());
  // The setup may hold another number of factors than was asked for. The field shows the one
  // really used, quietly, so that the correction does not request another calculation.
  if (setup.Factors != NIONFact->value()) SetQuietly(NIONFact, setup.Factors);
  const QString header =
      Tr(Discriminant() ? QStringLiteral("MSG_PLSDA_Header") : QStringLiteral("MSG_PLS_Header"));
  // The worker writes into locals, so the displays can go on reading FSetup and FResult of the
  // previous model. If the run does not complete, that model simply stays.
  TPLSResult result;
  QString protocol;
  const bool done = RunForResult(
      [&] { result = CalcPLSWithProtocol(setup, header, CurrentDataFile, protocol); });
  // The status no longer says the model is being calculated once it is.
  ResetStatusAfterWork();
  if (done) {
    FSetup = std::move(setup);
    FResult = std::move(result);
    // Set once setup and result are both in place, since the drawing methods use them together.
    FValid = true;
    CheckShownResponse();
    // The summary keeps the factors of the first run after a reset. If that had 8 and the user
    // picks 3, the model is recalculated with 3, but the table still lists 8 with 3 marked, so a
    // larger number can be picked again.
    if (FFirst) {
      FSummary = FactorSummary(*FResult.Model, FSetup.Factors);
      DrawSummary();
    }
    RefreshAllPLSPlots();
    if (Discriminant()) DrawROC(FTargVar);
    DrawHistogram();
    MMProtocol->setPlainText(protocol);
    SetQuietly(NIONFact, FSetup.Factors);
    NIONFact->setEnabled(true);
    NIOFacLoadX->setMaximum(FSetup.Factors);
    FFirst = false;
    SButCalc->setEnabled(false);
    SButSaveCoeffs->setEnabled(true);
    SButCrossVal->setEnabled(true);
    UpdateUnmarkButtons();
    // A cross validation belongs to the model it ran on: the new one has none yet.
    ClearCvdTable(1);
    for (TModelChart *c : {RCCvdError, RCTPRates, RCFPRates, RCMCC})
      ShowChartMessage(*c->Chart, Tr(QStringLiteral("MSG_PLSCVD_START")));
  }
  // Serves requests that arrived during the run, whether or not it succeeded. The timer starts the
  // new calculation from the event loop, so this call ends first and calculations do not nest.
  if (FCalcPending) {
    FCalcPending = false;
    QTimer::singleShot(0, this, &TFrmPLS::SButCalcClick);
  }
}

// Common target of the clicks on the variance and cross validation charts. The cross validation
// button serves as the sign that a finished model is there to be changed.
void TFrmPLS::PickFactors(int Factors) {
  if (!SButCrossVal->isEnabled()) return;
  FNFacSel = std::max(1, Factors);
  SetQuietly(NIONFact, FNFacSel);
  // Uses the field's value, not the clicked number, because the field has limited it: with a
  // maximum of 7, a click at 9 leaves 7 here.
  NIOFacLoadX->setMaximum(std::max(NIONFact->value(), 1));
  MarkPickedFactor(FNFacSel);
  RequestCalc();
}

// ---- displays

const TDoubleArray &TFrmPLS::Actual(int Response) const {
  // Converts the 1-based response to an index and pulls it into range: response 5 of 3 gives index
  // 2. At least one response must be stored, so callers need a calculated setup.
  return FSetup.Y[size_t(std::clamp(Response, 1, int(FSetup.Y.size())) - 1)];
}

const TDoubleArray &TFrmPLS::Estimate(int Response) const {
  return FResult.YHat[size_t(std::clamp(Response, 1, int(FResult.YHat.size())) - 1)];
}

QString TFrmPLS::ResponseName(int Response) const {
  return FSetup.RespNames.value(Response - 1);
}

void TFrmPLS::DrawSummary() {
  // The list counts rows and columns from 1, the summary and the cell array from 0, hence the
  // added ones.
  RLFacVars->SetNrOfRows(int(FSummary.size()));
  for (size_t f = 0; f < FSummary.size(); ++f) {
    const TFactorSummaryRow &r = FSummary[f];
    const QString cells[] = {r.Factor, r.PctX, r.CumX, r.PctY, r.CumY};
    for (int c = 0; c < 5; ++c) RLFacVars->SetElem(c + 1, int(f + 1), cells[c]);
  }
  MarkPickedFactor(FNFacSel);
}

// Marks factors 1 to Picked, not just the last, because a model with 3 factors uses the first,
// second and third. Does nothing until a summary exists.
void TFrmPLS::MarkPickedFactor(int Picked) {
  if (FSummary.empty()) return;
  DrawExplainedVariance(*RCVars->Chart, FSummary, Picked, Tr(QStringLiteral("BF_Factor No.")),
                        Tr(QStringLiteral("BF_% Explained Variance")));
  RLFacVars->DeselectAllRows();
  for (int r = 1; r <= std::min(Picked, RLFacVars->NrOfRows()); ++r)
    RLFacVars->SetRowSelect(r, true);
}

// Draws what depends on the shown response, the loadings and the bands. SButCalcClick adds the
// histogram and, in discriminant mode, the ROC curve itself.
void TFrmPLS::RefreshAllPLSPlots() {
  if (!FValid) return;
  DrawFit(true);
  DrawLoadings();
  DrawCoefficients();
  DrawResiduals(true);
  DrawBands();
}

void TFrmPLS::DrawFit(bool Rescale) {
  const TDoubleArray &y = Actual(FTargVar), &e = Estimate(FTargVar);
  std::vector<TRowPoint> points;
  double rxyNum = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
  const double n = double(y.size());
  // Two passes are needed: the first collects the points and the sums for the means, the second
  // the products of the deviations from those means.
  for (size_t i = 0; i < y.size(); ++i) {
    points.push_back({int(i + 1), y[i], e[i]});
    sx += y[i];
    sy += e[i];
  }
  for (size_t i = 0; i < y.size(); ++i) {
    rxyNum += (y[i] - sx / n) * (e[i] - sy / n);
    sxx += (y[i] - sx / n) * (y[i] - sx / n);
    syy += (e[i] - sy / n) * (e[i] - sy / n);
  }
  // The correlation of actual and estimated values. For 1, 2, 3 estimated as 1, 2, 2 the sums are
  // 1, 2 and 2/3, so r is 1 / sqrt(4/3) = 0.866 and the caption shows 0.75. Constant values or
  // fewer than three rows give 0 instead of a division by zero.
  const double r = sxx > 0 && syy > 0 && n > 2 ? rxyNum / std::sqrt(sxx * syy) : 0.0;
  const TDataTable &data = CurrentDataTable();
  const int col = FSetup.Responses[size_t(FTargVar - 1)];
  DrawFitChart(*RCFit->Chart, {&data, col, PointStyle()}, points, Rescale,
               Tr(QStringLiteral("MSG_actualvaluesof"), {ResponseName(FTargVar)}),
               Tr(QStringLiteral("MSG_estimatedvaluesof"), {ResponseName(FTargVar)}));
  RCFit->Chart->SetCaption(QStringLiteral("r-sqr = ") + strff(r * r, 1, 6));
}

// Residuals are the estimate minus the actual value, plotted against the row number. Their sum of
// squares goes into the caption together with the numbers of rows and factors.
void TFrmPLS::DrawResiduals(bool Rescale) {
  const TDoubleArray &y = Actual(FTargVar), &e = Estimate(FTargVar);
  std::vector<TRowPoint> points;
  double ss = 0;
  for (size_t i = 0; i < y.size(); ++i) {
    points.push_back({int(i + 1), double(i + 1), e[i] - y[i]});
    ss += (e[i] - y[i]) * (e[i] - y[i]);
  }
  TResidualSpec spec;
  spec.ByRowNumber = true;
  spec.Rows = int(y.size());
  spec.Caption = ResidualSCaption(ss, int(y.size()), FSetup.Factors);
  const TDataTable &data = CurrentDataTable();
  DrawResidualChart(*RCResiduals->Chart,
                    {&data, FSetup.Responses[size_t(FTargVar - 1)], PointStyle()}, points, spec,
                    false);
  RCResiduals->Chart->ScalePropsY(1)->SetCaption(
      Tr(QStringLiteral("MSG_residualsof"), {ResponseName(FTargVar)}));
  RCResiduals->Chart->ScalePropsX(1)->SetCaption(Tr(QStringLiteral("BF_Obj.No.")));
  if (Rescale) {
    // The vertical range has to be found first, because the next call passes it back unchanged and
    // sets only the horizontal one. That runs from 0 to one past the last row, 0 to 21 for 20
    // rows, so neither end point sits on the frame.
    RCResiduals->Chart->AutoRangeYOnly(1, 5);
    RCResiduals->Chart->SetRange(1, 0, RCResiduals->Chart->ScaleY(1).RangeLow(),
                                 double(y.size() + 1), RCResiduals->Chart->ScaleY(1).RangeHigh());
  }
}

void TFrmPLS::DrawHistogram() {
  const TDoubleArray &y = Actual(FTargVar), &e = Estimate(FTargVar);
  TDoubleArray resid(y.size());
  for (size_t i = 0; i < y.size(); ++i) resid[i] = e[i] - y[i];
  THistogramSpec h;
  h.Rows = int(resid.size());
  // An empty list has no smallest or largest element to dereference, so 0 stands in for both
  // extremes.
  h.MinResid = resid.empty() ? 0 : *std::min_element(resid.begin(), resid.end());
  h.MaxResid = resid.empty() ? 0 : *std::max_element(resid.begin(), resid.end());
  // From the scale-safe sums: the squares of tiny or huge residuals are no doubles.
  const TSpreadSums s = ArraySpreadSums(resid.data(), long(resid.size()));
  h.MeanDiff = s.MeanX;
  // With fewer than three residuals the deviation is reported as 0.
  h.StdDevDiff = resid.size() >= 3 ? s.StdDevX() : 0.0;
  h.XCaption = Tr(QStringLiteral("MSG_residualsof"), {ResponseName(FTargVar)});
  h.YCaption = Tr(QStringLiteral("MSG_count"));
  DrawResidualHistogram(*RCHisto->Chart, resid, h);
  RCHisto->Chart->SetCaption(Tr(QStringLiteral("BF_Distribution of the Residuals")));
}

void TFrmPLS::DrawLoadings() {
  if (!FValid) return;
  const TMatrix &load = *FResult.Model->LoadX();
  const int f = std::max(NIOFacLoadX->value(), 1);
  TDoubleArray values;
  // The first index of the loadings matrix is the factor and the second the predictor, so this
  // collects one factor across all predictors.
  for (int i = 1; i <= load.NrOfRows(); ++i) values.push_back(load.Elem(f, i));
  DrawCoefficientChart(*RCLoadX->Chart, values,
                       std::vector<QString>(FSetup.PredNames.begin(), FSetup.PredNames.end()), {});
}

void TFrmPLS::DrawCoefficients() {
  const TMatrix &coeff = *FResult.Model->RegCoeff();
  TDoubleArray values;
  // The loop stops before the last row, which holds the intercept. With 4 predictors the matrix
  // has 5 rows: 1 to 4 are plotted and row 5 goes into the caption.
  for (int i = 1; i < coeff.NrOfRows(); ++i) values.push_back(coeff.Elem(FTargVar, i));
  DrawCoefficientChart(*RCRegCoeff->Chart, values,
                       std::vector<QString>(FSetup.PredNames.begin(), FSetup.PredNames.end()),
                       Tr(QStringLiteral("Intercept")) + QStringLiteral(": ") +
                           strff(coeff.Elem(FTargVar, coeff.NrOfRows()), 1, 4));
}

// Unlike the other charts this one shows all responses at once, each with its own classification
// threshold, so it does not depend on FTargVar.
void TFrmPLS::DrawBands() {
  if (!Discriminant()) return;
  std::vector<TPLSBand> bands;
  for (int j = 1; j <= int(FSetup.Y.size()); ++j)
    bands.push_back({ResponseName(j), FSetup.Responses[size_t(j - 1)],
                     FResult.Model->ClassifThreshold()->Elem(j), Actual(j), Estimate(j)});
  DrawPLSBands(*RCClRes->Chart, {&CurrentDataTable(), 0, PointStyle()}, bands,
               Tr(QStringLiteral("classification results")));
}

void TFrmPLS::DrawROC(int Response) {
  if (!FValid || !Discriminant()) return;
  const double t = FResult.Model->ClassifThreshold()->Elem(Response);
  TPLSROC roc = PLSROCCurve(Actual(Response), Estimate(Response), t);
  // The operating point is appended behind the curve's own points, and its index is passed on for
  // the chart to single it out: after 12 curve points it has index 12. Both coordinate lists must
  // grow together.
  roc.Points[0].push_back(roc.OperatingFP);
  roc.Points[1].push_back(roc.OperatingTP);
  DrawROCChart(*RCROC->Chart, roc.Points, int(roc.Points[0].size()) - 1,
               Tr(QStringLiteral("ROC Curve of the variable"), {ResponseName(Response)}),
               Tr(QStringLiteral("BF_false positive rate")),
               Tr(QStringLiteral("BF_true positive rate")));
  FillMetricsGrid(Response);
}

// Response 0, or a window without a model, gives default metrics. They are kept in FMetrics
// because the clipboard entry of the grid reads them from there.
void TFrmPLS::FillMetricsGrid(int Response) {
  FMetrics =
      Response >= 1 && FValid ? PLSMetrics(Actual(Response), Estimate(Response)) : TPLSMetrics{};
  const auto cell = [this](int row, int col, const QString &text) {
    // The table takes ownership of the new item and deletes the one it replaces, so refilling the
    // grid leaks nothing.
    SGStatus->setItem(row, col, new QTableWidgetItem(text));
  };
  cell(0, 0, QString());
  cell(0, 1, Response >= 1 ? ResponseName(Response) : QString());
  const QStringList values = MetricsTexts(FMetrics);
  // Row 0 holds the response name, so metric i stands in row i + 1. Labels and values must both
  // supply ten entries in the same order.
  for (int i = 0; i < 10; ++i) {
    cell(i + 1, 0, MetricsLabels()[i]);
    cell(i + 1, 1, Response >= 1 ? values[i] : QString());
  }
  // The labels whole ("BM Informedness" was cut); the values take the rest.
  SGStatus->resizeColumnToContents(0);
}

// The band and residual charts have ranges of their own, which the general zoom would not
// reproduce.
void TFrmPLS::ZoomChartToAll(TModelChart &Chart) {
  if (&Chart == RCClRes)
    ZoomBandChart(*RCClRes->Chart);
  else if (&Chart == RCResiduals && FValid)
    DrawResiduals(true);
  else
    TFrmModelWindow::ZoomChartToAll(Chart);
}

// ---- files

void TFrmPLS::ExportResults() {
  if (!FValid) return;
  int filter = 1;
  QString name;
  // A handler set from outside replaces the dialog and supplies the filter number through the
  // reference as well: 1 for the ASC format, 2 for comma separated values.
  if (OnChooseExportFile) {
    name = OnChooseExportFile(filter);
  } else {
    const QString asc = Tr(QStringLiteral("Varelo ASC Format")) + QStringLiteral(" (*.asc)");
    const QString csv = Tr(QStringLiteral("Comma Separated Values")) + QStringLiteral(" (*.csv)");
    QString chosenFilter;
    name = QFileDialog::getSaveFileName(this, {}, WorkDir + QStringLiteral("/*.asc"),
                                        asc + QStringLiteral(";;") + csv, &chosenFilter);
    filter = chosenFilter == csv ? 2 : 1;
  }
  // An empty name means that the dialog was cancelled, so nothing is written or reported.
  if (name.isEmpty()) return;
  TPLSExport e;
  e.RespNames = FSetup.RespNames;
  e.Y = FSetup.Y;
  e.YHat = FResult.YHat;
  // Values come from the stored setup but row names from the current table, so the table must
  // still have the rows the model was calculated on.
  for (int r = 1; r <= FSetup.Rows(); ++r) e.RowNames << CurrentDataTable().RowName(r);
  const QString error = ExportPLSResults(e, name, filter, TCSVDelimiters(CSVSeparator));
  if (!error.isEmpty())
    MsgDialog(Tr(QStringLiteral("MSG_fileaccess_error"), {PLSExportFileName(name, filter), error}),
              mtError, {mbOK}, 0);
}

void TFrmPLS::SButSaveCoeffsClick() {
  if (!FResult.Model) return;
  // Proposes the data file's name with the model extension, so a data file sample.asc leads to
  // sample.plsm.
  const QString proposed = QFileInfo(StripFileExt(CurrentDataFile)).fileName() + ".plsm";
  QString chosen, comment;
  if (OnChooseModelFile) {
    chosen = OnChooseModelFile(proposed);
  } else {
    TFrmDataList *browser = FrmDataList();
    browser->ScanDataFiles(QStringLiteral("plsm"), WorkDir, QStringLiteral("MSG_STORE_MODEL"));
    browser->SetUIMode(5);
    browser->EdFName->setText(proposed);
    if (browser->exec() != QDialog::Accepted) return;
    chosen = browser->Filename;
    comment = browser->EdComment->text();
  }
  // A null string counts as a cancelled choice and ends quietly; a name that is merely blank gets
  // a warning.
  if (chosen.trimmed().isEmpty()) {
    if (chosen.isNull()) return;
    MsgDialog(Tr(QStringLiteral("MSG_filesave_noname")), mtWarning, {mbOK}, 0);
    return;
  }
  // Directory and extension of the entered name are dropped, so the model is placed in the working
  // directory with the extension plsm whatever was typed.
  const QString file =
      FileNameInWorkDir(QFileInfo(StripFileExt(chosen)).fileName() + QStringLiteral(".plsm"));
  // An existing file is replaced only after an explicit yes; any other answer leaves it untouched.
  if (QFileInfo::exists(file) && MsgDialog(Tr(QStringLiteral("MSG_file")) + QStringLiteral(" \"") +
                                               QFileInfo(file).fileName() + QStringLiteral("\" ") +
                                               Tr(QStringLiteral("MSG_exists_replace")),
                                           mtWarning, {mbYes, mbNo}, 0) != mrYes)
    return;
  // A failed write arrives as an exception and becomes a message naming the file; the model in
  // memory remains and can be saved again. The comment stays empty when the name came from the
  // outside handler.
  try {
    FResult.Model->SaveModelCoefficients(file, comment);
  } catch (const EQKTError &e) {
    MsgDialog(Tr(QStringLiteral("MSG_fileaccess_error"), {file, e.Message()}), mtError, {mbOK}, 0);
  }
}
