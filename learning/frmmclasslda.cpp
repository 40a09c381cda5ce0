// The multi-class discriminant window.
#include "learning/frmmclasslda.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numspin.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "learning/mcldacharts.h"
#include "matrix/matrix.h"
#include "regression/pcacharts.h"
#include "regression/regressioncharts.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmeditorkeys.h"
#include "shell/frmvarelo.h"
#include "statistics/pca.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const TVarListValues MCLDAValues{
    QStringLiteral("MCLDADataFName"), QStringLiteral("MCLDAInVars"), {}};

// The values are compared with tab indices and passed to setCurrentIndex, so they must follow the
// order of the AddPage calls in BuildPages.
enum TMCLDAPage : int { pgSummary, pgLoadings, pgScores, pgDetails };

// The result in the form the component plots read: the directions as eigenvectors, the scores
// as a matrix of D columns.
TEigenResult AsEigenResult(const TMCLDAResult &R) {
  // DiscrimDirs holds one row per descriptor and one entry per function. The rows are laid end to
  // end: with rows of four entries, the second descriptor's entry for the third function lands at
  // index 6 of Vectors.
  TEigenResult e;
  e.Valid = R.Valid;
  e.Dim = int(R.DiscrimDirs.size());
  e.Values = R.Eigenvals;
  for (const TDoubleArray &row : R.DiscrimDirs)
    e.Vectors.insert(e.Vectors.end(), row.begin(), row.end());
  return e;
}

// Turns the scores, held per function and counted from 0, into a matrix with functions as columns
// and objects as rows, both counted from 1. The matrix keeps at least one cell even when there are
// no scores.
void FillScores(const TMCLDAResult &R, TMatrix &Scores) {
  const int rows = R.Scores.empty() ? 0 : int(R.Scores[0].size());
  Scores.Resize(std::max(R.NrFunctions, 1), std::max(rows, 1));
  for (int d = 1; d <= R.NrFunctions; ++d)
    for (int r = 1; r <= rows; ++r) Scores.SetElem(d, r, R.Scores[size_t(d - 1)][size_t(r - 1)]);
}

}  // namespace

TFrmMClassLDA::TFrmMClassLDA(QWidget *parent)
    : TFrmModelWindow(QString::fromLatin1(MClassLDAClass), QStringLiteral("Multi-Class LDA"),
                      MCLDAValues, parent) {
  setObjectName(QStringLiteral("FrmMClassLDA"));
  setWindowTitle(Tr(QStringLiteral("BF_Multi-Class Discriminant Analysis")));
  resize(820, 620);
  connect(SButCalc, &QToolButton::clicked, this, &TFrmMClassLDA::SButCalcClick);
  SButCopyScores = NewButton("SButCopyScores", QStringLiteral("BF_Copy Scores"),
                             QStringLiteral("BF_copy the LDA scores to the matrix clipboard"));
  connect(SButCopyScores, &QToolButton::clicked, this, &TFrmMClassLDA::SButCopyScoresClick);
  RLInVars = NewVarList("RLInVars", QStringLiteral("MSG_MCLDA_CLICKDESCR"), true,
                        QStringLiteral("MSG_select_MCLDAinvars"));
  RLInVars->SetCommonHeader(Tr(QStringLiteral("BF_List of Descriptors")));
  RLInVars->setMinimumWidth(230);  // room for the empty list's request
  LeftColumn()->addWidget(RLInVars, 1);
  // No fixed minimum width: the layout's, which follows the translated texts, holds.
  BuildPages();
  // Has to follow BuildPages, as it writes to the charts, list, protocol and selectors created
  // there.
  ResetInterfaceToNoData();
  SetBroadcastForm(this);
}

// The page gets its layout at once, so callers can add widgets through page->layout(), as the
// details page does.
QWidget *TFrmMClassLDA::AddPage(const char *Name, const char *Caption) {
  auto *page = new QWidget;
  page->setObjectName(QLatin1String(Name));
  new QVBoxLayout(page);
  Pages()->addTab(page, Tr(QLatin1String(Caption)));
  return page;
}

// The selector offers just 1 until SetSelectors widens its range after a calculation. Each new box
// goes to the front of the button row, so the x box, created after the y box, stands to its left.
QSpinBox *TFrmMClassLDA::NewSelector(TModelChart *Chart, const char *Name, const QString &Label) {
  auto *box = new TSpinField(Chart->Chart->parentWidget());
  box->setObjectName(QLatin1String(Name));
  box->setRange(1, 1);
  box->setValue(1);
  box->setPrefix(Label);
  Chart->Buttons->insertWidget(0, box);
  return box;
}

void TFrmMClassLDA::BuildPages() {
  QWidget *summary = AddPage("TSSummary", "BF_Summary");
  RLMcLDA = new TReportListView(summary);
  RLMcLDA->setObjectName(QStringLiteral("RLMcLDA"));
  RLMcLDA->SetNrOfColumns(3);
  RLMcLDA->SetNrOfRows(0);
  RLMcLDA->setMinimumWidth(240);
  RLMcLDA->setMaximumWidth(240);
  for (int c = 1; c <= 3; ++c) RLMcLDA->SetColWidths(c, 70);
  RCEigVal = NewSummaryChart(summary, RLMcLDA, "MSG_MCLDA_infocont");
  RCEigVal->NameOfTag = [](int Tag) { return QStringLiteral("DC") + QString::number(Tag); };

  RCLoad1D = NewChart(AddPage("TSLoadings", "BF_Loadings"), "RCLoad1D", false);
  RCScore2D = NewChart(AddPage("TSScoreScore", "BF_Score/Score"), "RCScore2D", true);
  NIOPCLoadX = NewSelector(RCLoad1D, "NIOPCLoadX", Tr(QStringLiteral("BF_DC No.")) + u' ');
  NIOPC2ScoreY = NewSelector(RCScore2D, "NIOPC2ScoreY", QStringLiteral("y: "));
  NIOPC2ScoreX = NewSelector(RCScore2D, "NIOPC2ScoreX", QStringLiteral("x: "));
  connect(NIOPCLoadX, &QSpinBox::valueChanged, this, &TFrmMClassLDA::FunctionXChange);
  connect(NIOPC2ScoreX, &QSpinBox::valueChanged, this, &TFrmMClassLDA::FunctionXChange);
  connect(NIOPC2ScoreY, &QSpinBox::valueChanged, this, &TFrmMClassLDA::FunctionYChange);

  SBSetupScore = new QToolButton(RCScore2D->Chart->parentWidget());
  SBSetupScore->setObjectName(QStringLiteral("RCScore2DSetup"));
  SBSetupScore->setText(QStringLiteral("S"));
  SBSetupScore->setToolTip(Tr(QStringLiteral("BF_set up plot parameters")));
  // Inserting at count - 1 keeps the last item of the button row in its place at the end.
  RCScore2D->Buttons->insertWidget(RCScore2D->Buttons->count() - 1, SBSetupScore);
  connect(SBSetupScore, &QToolButton::clicked, this, [this] { SetupPlotSymbols(); });
  RCScore2D->AddMenuItems = [this](QMenu &menu) {
    menu.addAction(Tr(QStringLiteral("BF_Remove Marked Objects")), this,
                   &TFrmMClassLDA::PopMenRemoveMarkedObjectsClick);
  };
  // A tag is the position among the calculated descriptors, not a column number of the data table.
  // With MCLDASelCols holding 2, 5 and 7, tag 2 gives the name of column 5.
  RCLoad1D->NameOfTag = [this](int Tag) {
    return Tag >= 1 && Tag <= int(MCLDASelCols.size())
               ? CurrentDataTable().ColName(MCLDASelCols[size_t(Tag - 1)])
               : QString();
  };
  RCLoad1D->LabelOfTag = [](int) { return QStringLiteral("Var.: "); };
  // Reads the tagged descriptor's entry for the function now plotted. LoadIx1 is held within 1 and
  // the number of descriptors before it serves as an index; without a valid result or a matching
  // tag the value is 0.
  RCLoad1D->YOfTag = [this](int Tag) {
    const int d = std::clamp(LoadIx1, 1, std::max(int(MCLDASelCols.size()), 1));
    return FResult.Valid && Tag >= 1 && Tag <= int(FResult.DiscrimDirs.size())
               ? FResult.DiscrimDirs[size_t(Tag - 1)][size_t(d - 1)]
               : 0.0;
  };

  QWidget *details = AddPage("TSDetails", "BF_Details");
  MMProtocol = new QPlainTextEdit(details);
  MMProtocol->setObjectName(QStringLiteral("MMProtocol"));
  MMProtocol->setLineWrapMode(QPlainTextEdit::NoWrap);
  MMProtocol->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
  InstallEditorKeyCommands(MMProtocol);
  details->layout()->addWidget(MMProtocol);
  // Connected after the pages are in place, because adding the first tab already changes the
  // current page and would call PageChanged on a half-built window.
  connect(Pages(), &QTabWidget::currentChanged, this, &TFrmMClassLDA::PageChanged);
}

// Points on the loadings page are variables rather than objects, so the label changes with the
// page and the class colour option disappears. LblObj may be null, hence the test.
void TFrmMClassLDA::PageChanged(int Page) {
  StatusPanel()->setVisible(Page != pgSummary && Page != pgDetails);
  CBoxUseClassColors->setVisible(Page != pgLoadings && Page != pgDetails);
  if (LblObj)
    LblObj->setText(Page == pgLoadings || Page == pgDetails ? QStringLiteral("Var.:")
                                                            : QStringLiteral("Obj.:"));
}

// A full change that does not bring new data discards the result and ends here, without the base
// class. A change of classes also discards it but is still passed on, and with NewData 1 the base
// class handles the message alone.
void TFrmMClassLDA::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData != 1 && ChangeBits == bcEverything) {
    ResetInterfaceToNoData();
    return;
  }
  // New class numbers make the results those of other classes.
  if (NewData != 1 && (ChangeBits & bcClasses)) ResetInterfaceToNoData();
  TFrmModelWindow::BroadcastReceived(ChangeBits, NewData);
}

void TFrmMClassLDA::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  RestoreVarListsFromSettings();
  UpdateCalcEnabled();
  RLMcLDA->SetColName(1, QStringLiteral("DC No."));
  RLMcLDA->SetColName(2, QStringLiteral("% Var."));
  RLMcLDA->SetColName(3, QStringLiteral("Total Var."));
  Pages()->setCurrentIndex(pgScores);
  // Called directly as well, since setCurrentIndex sends no signal when the scores page is already
  // the current one.
  PageChanged(pgScores);
}

void TFrmMClassLDA::resizeEvent(QResizeEvent *event) {
  TFrmModelWindow::resizeEvent(event);
  // Without a result the charts hold just the message, which is drawn again for the new size. The
  // test matters: a reset would throw away a valid result on each resize.
  if (!FResult.Valid) ResetInterfaceToNoData();
}

void TFrmMClassLDA::UpdateCalcEnabled() {
  SButCalc->setEnabled(RLInVars->NrOfRows() > 0);
}

// Lowering the maximum may pull a box's value down, and the signal for that would overwrite the
// chosen function numbers and redraw. Blocking it keeps LoadIx1, ScoreIx1 and ScoreIx2 untouched.
void TFrmMClassLDA::SetSelectors(int High) {
  for (QSpinBox *b : {NIOPCLoadX, NIOPC2ScoreX, NIOPC2ScoreY}) {
    const QSignalBlocker quiet(b);
    b->setMaximum(std::max(High, 1));
  }
}

// Drops the result and puts messages in place of the charts and lists. The chosen function numbers
// survive, although the boxes fall back to 1; SButCalcClick brings them back, limited to the
// functions then available.
void TFrmMClassLDA::ResetInterfaceToNoData() {
  const QString notYet = Tr(QStringLiteral("MSG_MCLDA_NOTYETCALC"));
  for (TModelChart *c : {RCEigVal, RCLoad1D, RCScore2D}) ShowChartMessage(*c->Chart, notYet);
  RCLoad1D->Chart->TextLabel(1).SetShadowDx(4);
  RCLoad1D->Chart->TextLabel(1).SetShadowDy(4);
  RLMcLDA->SetNrOfRows(0);
  RLMcLDA->SetEmptyMessage(Tr(QStringLiteral("MSG_MCLDA_NOTYETCALC_SHORT")));
  MMProtocol->setPlainText(Tr(QStringLiteral("MSG_MCLDA_NOTYETCALC_SHORT")));
  for (QToolButton *b : {SButCopyScores, SBSetupScore}) b->setEnabled(false);
  SetSelectors(1);
  FResult = TMCLDAResult();
}

// Rebuilds the loading and score plots from FResult. With PCAValid false both show a message
// instead, so SButCalcClick sets the flag before it calls this.
void TFrmMClassLDA::RedrawCharts(bool Rescale) {
  if (!FResult.Valid) return;
  if (!PCAValid) {
    for (TModelChart *c : {RCLoad1D, RCScore2D})
      ShowInvalidPCS(*c->Chart, Tr(QStringLiteral("MSG_INVALID_PCS")));
    return;
  }
  const TDataTable &data = CurrentDataTable();
  const TEigenResult eigen = AsEigenResult(FResult);
  TMatrix scores;
  FillScores(FResult, scores);
  TPCAView view;
  // The view points to the local eigen and scores, so it must not be used after this method
  // returns.
  view.Eigen = &eigen;
  view.Columns = MCLDASelCols;
  view.DataColumns = data.NrOfColumns();
  view.Scores = &scores;
  view.Data = &data;
  view.Style = PointStyle();
  view.PC = Tr(QStringLiteral("DC"));
  view.RowIndex = Tr(QStringLiteral("object index"));
  view.VarIndex = Tr(QStringLiteral("Var-Index"));
  TDEridi &load = *RCLoad1D->Chart, &score = *RCScore2D->Chart;
  // Both ranges are read before the plots are rebuilt and put back afterwards. The loading plot
  // keeps its range in either case, the score plot just when Rescale is false.
  const double lr[4] = {load.ScaleX(1).RangeLow(), load.ScaleY(1).RangeLow(),
                        load.ScaleX(1).RangeHigh(), load.ScaleY(1).RangeHigh()};
  const double sr[4] = {score.ScaleX(1).RangeLow(), score.ScaleY(1).RangeLow(),
                        score.ScaleX(1).RangeHigh(), score.ScaleY(1).RangeHigh()};
  DrawLoadingPlot1D(load, view, LoadIx1);
  // A single function leaves nothing for a second axis, so its scores are plotted alone. ScoreIx2
  // is 1 in that case, set by SButCalcClick.
  if (FResult.NrFunctions > 1)
    DrawScorePlot2D(score, view, ScoreIx1, ScoreIx2);
  else
    DrawScorePlot1D(score, view, ScoreIx2);
  load.SetRange(1, lr[0], lr[1], lr[2], lr[3]);
  if (Rescale)
    score.AutoRange(1, 3);
  else
    score.SetRange(1, sr[0], sr[1], sr[2], sr[3]);
}

// The eigenvalue chart, and any chart without a result, is left to the base class. The loading
// plot gets a fixed frame reaching one column beyond the table: six data columns give 0 to 7
// across, with -1 to 1 upwards.
void TFrmMClassLDA::ZoomChartToAll(TModelChart &Chart) {
  if (!FResult.Valid || &Chart == RCEigVal) {
    TFrmModelWindow::ZoomChartToAll(Chart);
    return;
  }
  if (&Chart == RCLoad1D)
    Chart.Chart->SetRange(1, 0.0, -1.0, CurrentDataTable().NrOfColumns() + 1.0, 1.0);
  else
    Chart.Chart->AutoRange(1, 3);
  Chart.Chart->ShowGraf();
}

// The loading plot and the x axis of the score plot share one function number, so a change in
// either box is copied to the other. The blocker stops that copy from calling this method again.
void TFrmMClassLDA::FunctionXChange(int Value) {
  LoadIx1 = ScoreIx1 = Value;
  for (QSpinBox *b : {NIOPCLoadX, NIOPC2ScoreX}) {
    const QSignalBlocker quiet(b);
    b->setValue(Value);
  }
  RedrawCharts(true);
}

void TFrmMClassLDA::FunctionYChange(int Value) {
  ScoreIx2 = Value;
  RedrawCharts(true);
}

// Checks the input, calculates into local variables and takes the result over once it is finished
// and valid. An aborted or failed run therefore does not overwrite FResult.
void TFrmMClassLDA::SButCalcClick() {
  if (Running()) {
    MsgDialog(Tr(QStringLiteral("MSG_calc_running")), mtInformation, {mbOK}, 0);
    return;
  }
  const TDataTable &data = CurrentDataTable();
  const std::vector<int> cols = ListColumns(RLInVars);
  const TInputRefusal error = CheckMCLDAInput(data, cols);
  if (!error.Passed()) {
    MsgDialog(Tr(error.Key, error.Params), mtError, {mbOK}, 0);
    return;
  }
  Pages()->setCurrentIndex(pgScores);
  const QString calcText = Tr(QStringLiteral("MSG_calc_MCLDA"));
  if (FrmVarelo && FrmVarelo->StatusPanel(1)) FrmVarelo->StatusPanel(1)->setText(calcText);
  const int total = MCLDAExpectedCount(data.NrOfRows(), int(cols.size()));
  // The counter is not set to zero here, so progress is measured from its present value. Starting
  // at 500 with 200 steps expected, a count of 600 shows 50 percent; the cap at 100 covers runs
  // that take more steps than expected.
  const double start = CalcProgressCount.load();
  OnCalcProgress = [this, start, total](double Count) {
    PostProgress(int(std::min(100.0, (Count - start) * 100 / total)));
  };
  TMCLDAResult result;
  QString report;
  // Result and report are written to locals, so charts redrawn in the meantime still read the
  // former FResult. The report is made just for results that will be shown, with more than one
  // class.
  const bool done = RunForResult([&] {
    result = CalcMCLDA(data, cols);
    if (result.Valid && result.NClasses > 1)
      report = MCLDAReport(data, cols, result, [](const QString &k) { return Tr(k); });
  });
  // Removed ahead of the exits below, so that no later calculation reports its progress through
  // this window's callback.
  OnCalcProgress = nullptr;
  ResetStatusAfterWork();
  if (!done) return;
  if (!result.Valid) {
    MsgDialog(Tr(QStringLiteral("MSG_MCLDA_ERROR"), {MCLDAErrorText(result.Code)}), mtError, {mbOK},
              0);
    return;
  }
  if (result.NClasses == 1) {
    LoadIx1 = ScoreIx1 = ScoreIx2 = 1;
    NIOPC2ScoreY->setEnabled(false);
    NIOPCLoadX->setEnabled(false);
    NIOPC2ScoreX->hide();
    MsgDialog(Tr(QStringLiteral("MSG_MCLDA_ONLY1CLASS")), mtError, {mbOK}, 0);
    return;
  }
  // The columns and the result have to change together, because point names and loadings are
  // looked up through both by the same tag.
  MCLDASelCols = cols;
  FResult = std::move(result);
  const int D = FResult.NrFunctions;
  if (D > 1) {
    // Equal axes would plot a function against itself, so y moves one up: 1 and 1 become 1 and 2.
    if (ScoreIx2 == ScoreIx1) ScoreIx2 = ScoreIx1 + 1;
  } else {
    LoadIx1 = ScoreIx1 = ScoreIx2 = 1;
  }
  // An earlier run may have had more functions: a choice of 3 becomes 2 when just two are left.
  LoadIx1 = std::min(LoadIx1, D);
  ScoreIx1 = std::min(ScoreIx1, D);
  ScoreIx2 = std::min(ScoreIx2, D);
  NIOPC2ScoreY->setEnabled(D > 1);
  NIOPCLoadX->setEnabled(D > 1);
  NIOPC2ScoreX->setVisible(D > 1);
  PCAValid = true;
  // The limits must be raised before the values are set below, since a box still limited to 1
  // would cut a 2 back to 1.
  SetSelectors(D);
  const std::pair<QSpinBox *, int> shown[] = {
      {NIOPCLoadX, LoadIx1}, {NIOPC2ScoreY, ScoreIx2}, {NIOPC2ScoreX, ScoreIx1}};
  for (auto [box, value] : shown) {
    // With its signal on, each box would write its value back to the function numbers and redraw
    // the charts before the others are up to date.
    const QSignalBlocker quiet(box);
    box->setValue(value);
  }
  for (QToolButton *b : {SButCopyScores, SBSetupScore}) b->setEnabled(true);
  RedrawCharts(true);
  // RedrawCharts puts the loading plot's old range back even when rescaling, so a new result needs
  // its full range set here.
  RCLoad1D->Chart->SetRange(1, 0.0, -1.0, data.NrOfColumns() + 1.0, 1.0);
  RCScore2D->Chart->AutoRange(1, 3);
  UpdateUnmarkButtons();
  ShowSummary();
  MMProtocol->setPlainText(report);
}

// The third column adds up the shares so far: shares of 60, 30 and 10 percent show totals of 60,
// 90 and 100.
void TFrmMClassLDA::ShowSummary() {
  setWindowTitle(Tr(QStringLiteral("MSG_InfoMCLDA")));
  const int D = FResult.NrFunctions;
  RLMcLDA->SetNrOfRows(D);
  double running = 0;
  for (int d = 1; d <= D; ++d) {
    const double share = FResult.Shares[size_t(d - 1)];
    running += share;
    RLMcLDA->SetElem(0, d, QString::number(d));
    // Padded to two places, so that a 9 lines up under the last digit of a 10.
    RLMcLDA->SetElem(1, d, QStringLiteral("%1").arg(d, 2));
    RLMcLDA->SetElem(2, d, PercentShowing(share, 5));
    RLMcLDA->SetElem(3, d, PercentShowing(running, 6));
  }
  DrawMCLDAEigenChart(*RCEigVal->Chart, FResult.Eigenvals, D, int(MCLDASelCols.size()),
                      CurrentDataTable().NrOfRows(), Tr(QStringLiteral("BF_Component No.")),
                      Tr(QStringLiteral("BF_lg(Eigenvalue)")),
                      Tr(QStringLiteral("MSG_MCLDA_infocont")));
  RCEigVal->Chart->ShowGraf();
}

// Copies the scores with one column per function and one row per object, along with the row names
// and attributes. The table's row numbers index the scores directly, so the result must belong to
// the table as it stands. Nothing is written without a result or a chosen slot.
void TFrmMClassLDA::SButCopyScoresClick() {
  if (!FResult.Valid) return;
  TNTabEd *slot = ChooseMatClipboardSlot(QStringLiteral("MC-LDA Scores"));
  if (!slot) return;
  const TDataTable &data = CurrentDataTable();
  const int D = FResult.NrFunctions, rows = data.NrOfRows();
  // Painting stays off while the cells are filled and must be switched on again before the slot is
  // shown.
  slot->SetSuppressPaint(true);
  slot->Redimension(D, rows);
  for (int d = 1; d <= D; ++d) {
    slot->Data->SetColAttrib(d, 0);
    // The name carries the function's number and its share. The last percent sign has no digit
    // after it, so arg leaves it in the text.
    slot->Data->SetColName(
        d, QStringLiteral("DC-%1(%2%)").arg(d).arg(strff(FResult.Shares[size_t(d - 1)], 1, 2)));
  }
  for (int r = 1; r <= rows; ++r) {
    slot->Data->SetRowAttrib(r, data.RowAttrib(r));
    slot->Data->SetRowName(r, data.RowName(r));
    for (int d = 1; d <= D; ++d) {
      slot->Data->SetElem(d, r, FResult.Scores[size_t(d - 1)][size_t(r - 1)]);
      slot->Data->SetCellState(d, r, 0);
    }
  }
  slot->SetSuppressPaint(false);
  slot->setVisible(true);
}

void TFrmMClassLDA::PopMenRemoveMarkedObjectsClick() {
  if (!FrmVarelo) return;
  FrmVarelo->DeleteMarkedRowsClick();
  // Queued, so the recalculation starts from the event loop, after the deletion and the menu's
  // call have returned.
  QMetaObject::invokeMethod(this, &TFrmMClassLDA::SButCalcClick, Qt::QueuedConnection);
}
