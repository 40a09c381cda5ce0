// The principal component regression window.
#include "regression/frmpcrcalc.h"

#include "charts/bakgndimg.h"
#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numspin.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "regression/frmpca.h"
#include "regression/pcacalc.h"
#include "regression/pcacharts.h"
#include "regression/pcrcharts.h"
#include "regression/regressioncharts.h"
#include "shell/commdata.h"
#include "shell/componentprojection.h"
#include "shell/currentdataset.h"
#include "shell/frmeditorkeys.h"
#include "shell/frmvarelo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Runs a component analysis on the chosen descriptors and regresses the target on the scores of
// the first k components. SButCalcClick checks the input, has the analysis and the projection
// computed through RunForResult, installs the run as the current analysis and settles k.
// NIONumPCChange then fits for that k, and later changes of k come in there too, so the analysis
// is not repeated. CalcandShowPCR fills FInput and Result, which the drawing methods read side by
// side, row by row. The TPCRPage values are tab indexes and have to follow the order in which
// BuildPages creates the pages.
enum TPCRPage : int { pgSummary, pgFit, pgHisto, pgResiduals, pgRegCoeff, pgDetails };

// Looks up every key that PCRReportKeys lists in advance, so PCRReport gets its translated texts
// as a plain table and needs no access to the window.
TReportTexts PCRTexts() {
  TReportTexts t;
  for (const QString &k : PCRReportKeys()) t.Texts.insert(k, TFrmModelWindow::Tr(k));
  return t;
}

}  // namespace

TFrmPCRCalc::TFrmPCRCalc(QWidget *parent)
    : TFrmModelWindow(QStringLiteral("TFrmPCRCalc"),
                      QStringLiteral("Principal Component Regression"),
                      {QStringLiteral("PCRDataFName"), QStringLiteral("PCRInVars"),
                       QStringLiteral("PCRTarget")},
                      parent) {
  setWindowTitle(Tr(QStringLiteral("BF_Principal Component Regression")));
  SButCalc->setText(Tr(QStringLiteral("BF_Calculate")));
  connect(SButCalc, &QToolButton::clicked, this, &TFrmPCRCalc::SButCalcClick);
  RLInVars = NewVarList("RLInVars", QStringLiteral("MSG_PCA_CLICKDESCR"), true,
                        QStringLiteral("MSG_select_PCAinvars"));
  RLInVars->SetCommonHeader(Tr(QStringLiteral("BF_List of Descriptors")));
  RLTargetVar = NewVarList("RLTargetVar", QStringLiteral("MSG_PCR_CLICKDEPVAR"), false,
                           QStringLiteral("MSG_select_PCRtarget"));
  RLTargetVar->SetCommonHeader(Tr(QStringLiteral("BF_Dependent Variable")));
  RLTargetVar->setMaximumHeight(90);
  LeftColumn()->addWidget(RLInVars, 1);
  LeftColumn()->addWidget(RLTargetVar);
  // A click on any of the three switches drops the shown results, because they were computed with
  // the previous scaling.
  const TPCAScalingSwitches scaling =
      NewPCAScalingSwitches(this, LeftColumn(), [this] { ResetInterfaceToNoData(); });
  OOButScaleScatter = scaling.Scatter;
  OOButScaleCovar = scaling.Covar;
  OOButScaleCorr = scaling.Corr;
  auto *pcs = new QHBoxLayout;
  LblNumPCs = new QLabel(Tr(QStringLiteral("BF_No. of PCs")), this);
  NIONumPCs = new TSpinField(this);
  NIONumPCs->setObjectName(QStringLiteral("NIONumPCs"));
  // 0 is a permitted value: NIONumPCChange then clears the marks and fits nothing. The upper end
  // is provisional; ShowCurrentPCRInfo replaces it with the number of components once an analysis
  // exists.
  NIONumPCs->setRange(0, 30);
  pcs->addWidget(LblNumPCs);
  pcs->addWidget(NIONumPCs, 1);
  LeftColumn()->addLayout(pcs);
  connect(NIONumPCs, &QSpinBox::valueChanged, this, &TFrmPCRCalc::NIONumPCChange);
  // The program sets the field with its signals blocked: what arrives here the user chose.
  connect(NIONumPCs, &QSpinBox::valueChanged, this, [this](int Value) { FChosenPCs = Value; });
  CBoxUseClassColors->setChecked(false);
  DptClColor = false;
  // No fixed minimum width: the layout's, which follows the translated texts, holds.
  BuildPages();
  // Has to come after BuildPages, because it dereferences the charts, RLPCA and MMProtocol, which
  // are null until then.
  ResetInterfaceToNoData();
  SetBroadcastForm(this);
}

void TFrmPCRCalc::BuildPages() {
  QWidget *summary = NewResultPage("TSSummary", "BF_Summary");
  RLPCA = NewPCASummaryList(summary);
  RLPCA->SetRowSelectMode(2);
  RCEigVal = NewSummaryChart(summary, RLPCA, "MSG_PCA_infocont");
  // On this chart a tag is the component number, so tag 3 reads "PC3".
  RCEigVal->NameOfTag = [](int Tag) { return QStringLiteral("PC") + QString::number(Tag); };
  RCEigVal->Chart->OnMouseDown = [this](QObject *, Qt::MouseButton b, Qt::KeyboardModifiers, int,
                                        int) {
    if (b == Qt::LeftButton) RCEigValMouseDown(RCEigVal->Chart->MousePosX());
  };
  RCFit = NewChart(NewResultPage("TSActEstim", "BF_Actual vs. Estimated"), "RCFit", true);
  RCHisto =
      NewChart(NewResultPage("TSResidDistri", "BF_Distribution of Residuals"), "RCHisto", false);
  RCResiduals = NewChart(NewResultPage("TSResiduals", "BF_Residuals"), "RCResiduals", true);
  RCRegCoeff = NewChart(NewResultPage("TSRegCoeff", "BF_Reg.Coeffs."), "RCRegCoeff", false);
  // Tags here are positions within the analysis, counted from 1, not table columns; PCAVarCols
  // translates them. With columns 2, 5 and 7 analysed, tag 2 gives the name of column 5. A tag
  // outside 1 to PCANumVars gives an empty name.
  RCRegCoeff->NameOfTag = [](int Tag) {
    return Tag >= 1 && Tag <= PCANumVars && PCAVarCols
               ? CurrentDataTable().ColName(PCAVarCols->Elem(Tag))
               : QString();
  };
  RCRegCoeff->LabelOfTag = [](int) { return QStringLiteral("Var.: "); };
  // Only these two charts plot one point per table row, so only they offer to remove marked rows.
  for (TModelChart *c : {RCFit, RCResiduals})
    c->AddMenuItems = [this](QMenu &menu) {
      menu.addAction(Tr(QStringLiteral("BF_Remove Marked Objects")), this,
                     &TFrmPCRCalc::PopMenRemoveMarkedObjectsClick);
    };
  MMProtocol = NewReportPage();
  connect(Pages(), &QTabWidget::currentChanged, this, &TFrmPCRCalc::PageChanged);
  // The connection reports later page changes only, so the panel's state for the first page is set
  // by hand.
  PageChanged(pgSummary);
}

bool TFrmPCRCalc::eventFilter(QObject *Watched, QEvent *Event) {
  return TFrmModelWindow::eventFilter(Watched, Event);
}

void TFrmPCRCalc::PageChanged(int Page) {
  StatusPanel()->setVisible(Page == pgFit || Page == pgResiduals || Page == pgRegCoeff);
  CBoxUseClassColors->setVisible(Page != pgRegCoeff);
}

// FRestored limits the reset and the reading of the stored lists to the first time the window is
// shown. Showing it again keeps the lists and results as they were.
void TFrmPCRCalc::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  if (FRestored) return;
  FRestored = true;
  ResetInterfaceToNoData();
  RestoreVarListsFromSettings();
  UpdateCalcEnabled();
}

void TFrmPCRCalc::UpdateCalcEnabled() {
  SButCalc->setEnabled(RLInVars->NrOfRows() > 0 && RLTargetVar->NrOfRows() > 0);
}

// Packs the three buttons into the structure shared with the component analysis window, so both
// windows derive the code by the same Code() method.
int TFrmPCRCalc::CurrentScaling() const {
  return TPCAScalingSwitches{OOButScaleScatter, OOButScaleCovar, OOButScaleCorr}.Code();
}

// Clears displays, Result and the score cache but leaves FChosenPCs alone, so a number the user
// chose is still there for the next calculation. The component field stays disabled until
// SButCalcClick has finished one.
void TFrmPCRCalc::ResetInterfaceToNoData() {
  const QString text = Tr(QStringLiteral("MSG_PCR_NOTYETCALC"));
  for (TModelChart *c : {RCEigVal, RCFit, RCHisto, RCResiduals, RCRegCoeff}) {
    c->Chart->BackGroundImg().SetAreaMode(bamNone);
    ShowChartMessage(*c->Chart, text);
  }
  RLPCA->SetNrOfRows(0);
  RLPCA->SetEmptyMessage(Tr(QStringLiteral("MSG_PCR_NOTYETCALC_SHORT")));
  MMProtocol->setPlainText(Tr(QStringLiteral("MSG_PCR_NOTYETCALC_SHORT")));
  NIONumPCs->setEnabled(false);
  LblNumPCs->setEnabled(false);
  Result = TPCRResult();
  // -1 marks the cached scores as belonging to no analysis, so Scores() projects again before they
  // are used.
  FScoresVersion = -1;
}

// All checks come before the first change of state, so a refused call leaves the previous results
// on show. They are needed here although the button is disabled for empty lists, because
// PopMenRemoveMarkedObjectsClick also calls this method.
void TFrmPCRCalc::SButCalcClick() {
  if (Running()) {
    MsgDialog(Tr(QStringLiteral("MSG_calc_running")), mtInformation, {mbOK}, 0);
    return;
  }
  const TDataTable &data = CurrentDataTable();
  TPCARun run;
  run.Columns = ListColumns(RLInVars);
  if (run.Columns.empty()) {
    MsgDialog(Tr(QStringLiteral("MSG_PCR_NODESCRIPTOR")), mtError, {mbOK}, 0);
    return;
  }
  const std::vector<int> target = ListColumns(RLTargetVar);
  // A column number from the list is only usable while it lies within 1 to the table's column
  // count; later steps read the target's cells and name by that number.
  if (target.empty() || target[0] < 1 || target[0] > data.NrOfColumns()) {
    MsgDialog(Tr(QStringLiteral("MSG_PCR_NOTARGET")), mtError, {mbOK}, 0);
    return;
  }
  const TInputRefusal error = CheckPCAInput(data, run.Columns);
  if (!error.Passed()) {
    MsgDialog(Tr(error.Key, error.Params), mtError, {mbOK}, 0);
    return;
  }
  // The regression takes every row of the scores: an empty target cell has no number for it.
  if (RefusesEmptyCell({}, target[0])) return;
  const QString calcText = Tr(QStringLiteral("MSG_calc_PCA"));
  if (FrmVarelo && FrmVarelo->StatusPanel(1)) FrmVarelo->StatusPanel(1)->setText(calcText);
  run.Scaling = CurrentScaling();
  const TDouble2DArray matD = PCAWorkMatrix(data, run.Columns);
  const int total = PCRProgressTotal(int(run.Columns.size()));
  // CalcProgressCount keeps counting across calculations, so progress is measured from its value
  // at the start. With start 500 and total 200, a count of 600 gives (600 - 500) * 100 / 200 = 50
  // percent; the minimum keeps an overshoot at 100.
  const double start = CalcProgressCount.load();
  OnCalcProgress = [this, start, total](double Count) {
    PostProgress(int(std::min(100.0, (Count - start) * 100 / total)));
  };
  bool calculated = false;
  // The worker projects into FScores, which nothing reads while it runs.
  FScoresVersion = -1;
  // The lambda works on locals by reference, so RunForResult must not return before it has ended.
  // The projection reads the table's own numeric data, which must therefore stay unchanged during
  // the run.
  const bool done = RunForResult([&] {
    calculated = CalcPCARun(matD, run);
    if (calculated)
      ProjectOntoLoadings(*data.NumericData(), FScores, run.Scaling, run.Eigen, run.Columns);
  });
  // The handler holds this run's start count and total, so it is removed before another
  // calculation could report through it.
  OnCalcProgress = nullptr;
  ResetStatusAfterWork();
  ProgressTotal = total;
  // Without a finished analysis nothing is installed, and the earlier one stays current. Only the
  // score cache is lost, and Scores() rebuilds it when asked.
  if (!done || !calculated) return;
  InstallPCARun(std::move(run));
  // Read after the installation, so the cache carries the version of the analysis its scores were
  // projected with and Scores() need not project a second time.
  FScoresVersion = PCAVersion;
  ShowCurrentPCRInfo();
  Pages()->setCurrentIndex(pgSummary);
  TDoubleArray values;
  // Index 0 of a component's results is its eigenvalue; the loadings follow from index 1.
  for (int i = 1; i <= GetPCADim(); ++i) values.push_back(GetPCAResult(i, 0));
  // A number the user chose stays while the new analysis has that many components: the model
  // is the one asked for, not the proposal.
  int k = FChosenPCs;
  // With 5 chosen and only 3 components now, the proposal takes over and the choice is forgotten;
  // a choice of 2 would stay.
  if (k < 1 || k > GetPCADim()) {
    k = PCRProposedComponents(values);
    FChosenPCs = 0;
  }
  {
    // Blocked because the field's second handler would record the proposal in FChosenPCs as if the
    // user had made it.
    const QSignalBlocker quiet(NIONumPCs);
    NIONumPCs->setValue(k);
  }
  // Called directly because the signal was blocked. Even unblocked, an unchanged number would send
  // no signal, yet the new analysis needs a new fit.
  NIONumPCChange(k);
  NIONumPCs->setEnabled(true);
  LblNumPCs->setEnabled(true);
}

void TFrmPCRCalc::ShowCurrentPCRInfo() {
  setWindowTitle(Tr(QStringLiteral("Principal Component Regression")) + QStringLiteral(" (") +
                 Tr(PCAScalingNameKey(PCAScaling)) + QStringLiteral(")"));
  RCEigVal->Chart->BackGroundImg().SetAreaMode(bamNone);
  ShowPCASummary(RLPCA, *RCEigVal->Chart, PCAScaling == pcaStandardize);
  // Lowering the maximum can move the value and send valueChanged: with 5 components a field at 8
  // drops to 5. Blocking keeps that from starting a fit or counting as the user's choice.
  const QSignalBlocker quiet(NIONumPCs);
  NIONumPCs->setMaximum(std::max(GetPCADim(), 1));
}

// Projects again only when PCAVersion has moved on, for instance after another window installed an
// analysis. The reference stays valid as long as the window lives, but its contents change with
// the next projection.
const TMatrix &TFrmPCRCalc::Scores() {
  if (FScoresVersion != PCAVersion) {
    CurrentPCAScores(CurrentDataTable(), FScores);
    FScoresVersion = PCAVersion;
  }
  return FScores;
}

// Marks the first Value components and then fits the model with them. The number is stored even
// when no valid analysis exists, and the method ends there in that case.
void TFrmPCRCalc::NIONumPCChange(int Value) {
  NumPcSelected = Value;
  if (!PCAValid) return;
  MarkSelectedPCs(*RCEigVal->Chart, NumPcSelected);
  // Cleared first, because going from 5 to 3 has to unmark rows 4 and 5.
  RLPCA->DeselectAllRows();
  for (int r = 1; r <= NumPcSelected && r <= RLPCA->NrOfRows(); ++r) RLPCA->SetRowSelect(r, true);
  RLPCA->update();
  if (NumPcSelected <= 0) return;
  const std::vector<int> target = ListColumns(RLTargetVar);
  // The target is looked up and checked again, since a change of the field can come long after the
  // calculation that first checked it.
  if (!target.empty() && !RefusesEmptyCell({}, target[0])) CalcandShowPCR(target[0]);
}

void TFrmPCRCalc::RCEigValMouseDown(double X) {
  if (!PCAValid) return;
  // Goes through the field with its signals on, so a click counts as the user's choice and starts
  // the fit just as typing does. Clicking the number already set changes nothing.
  NIONumPCs->setValue(ComponentsAtX(X, GetPCADim()));
}

// Needs a valid current analysis and a target column without empty cells. FInput is a member
// because the fit, residual and histogram displays read its Y values after this method has
// returned.
void TFrmPCRCalc::CalcandShowPCR(int Target) {
  const TDataTable &data = CurrentDataTable();
  FInput = TPCRInput();
  FInput.Scores = &Scores();
  const int n = FInput.Scores->NrOfRows(), dim = GetPCADim();
  // Table rows count from 1 and the vector from 0, so row 1 is stored in Y[0].
  FInput.Y.resize(size_t(n));
  for (int r = 1; r <= n; ++r) FInput.Y[size_t(r - 1)] = data.NumericData()->GetVal(Target, r);
  // One row per component and one column per variable, both shifted down by one from the 1-based
  // GetPCAResult.
  FInput.Loadings.assign(size_t(dim), TDoubleArray(size_t(dim)));
  for (int i = 1; i <= dim; ++i) {
    FInput.Eigenvalues.push_back(GetPCAResult(i, 0));
    for (int j = 1; j <= dim; ++j)
      FInput.Loadings[size_t(i - 1)][size_t(j - 1)] = GetPCAResult(i, j);
  }
  // Clears an abort request left over from an earlier calculation before this one begins.
  CalcAbort = false;
  TPCRResult r = CalcPCR(FInput, NumPcSelected);
  if (!r.Valid) return;
  Result = std::move(r);
  DrawResidualChart(true);
  DrawFitChart(true);
  TPCRReportNames names;
  names.DataFileName = CurrentDataFile;
  names.ScalingName = Tr(PCAScalingNameKey(CurrentScaling()));
  names.TargetColumn = Target;
  names.TargetName = data.ColName(Target);
  for (int j = 1; j <= dim; ++j) {
    // Turns the position within the analysis into the table column; without a column list the
    // position itself serves as the column.
    const int col = PCAVarCols ? PCAVarCols->Elem(j) : j;
    names.Columns.push_back(col);
    names.ColumnNames.push_back(data.ColName(col));
  }
  MMProtocol->setPlainText(PCRReport(FInput, Result, names, PCRTexts()));
  DrawCoefficients();
  DrawHistogram();
}

TPointLook TFrmPCRCalc::Look() const {
  const std::vector<int> target = ListColumns(RLTargetVar);
  return {&CurrentDataTable(), target.empty() ? 0 : target[0], PointStyle()};
}

// Plots the actual value across and the estimate upwards, one point per row. The drawing call
// needs its leading colons, because this method hides the free function of the same name. The
// caption shows the square of Result.RXY.
void TFrmPCRCalc::DrawFitChart(bool Rescale) {
  if (!Result.Valid) return;
  const TPointLook look = Look();
  std::vector<TRowPoint> points;
  for (int r = 1; r <= Result.n; ++r)
    points.push_back({r, FInput.Y[size_t(r - 1)], Result.Est[size_t(r - 1)]});
  ::DrawFitChart(*RCFit->Chart, look, points, Rescale, Tr(QStringLiteral("Actual Values")),
                 Tr(QStringLiteral("Estimated Values")));
  RCFit->Chart->SetCaption(QStringLiteral("r-sqr = ") + ShownNumber(Result.RXY * Result.RXY, 6));
}

// A residual is the estimate minus the actual value, so an actual 10 estimated as 12 gives +2,
// above zero. The horizontal position is the row number.
void TFrmPCRCalc::DrawResidualChart(bool Rescale) {
  if (!Result.Valid) return;
  const TPointLook look = Look();
  std::vector<TRowPoint> points;
  for (int r = 1; r <= Result.n; ++r)
    points.push_back({r, double(r), Result.Est[size_t(r - 1)] - FInput.Y[size_t(r - 1)]});
  TResidualSpec spec;
  spec.ByRowNumber = true;
  spec.Rows = Result.n;
  spec.XCaption = Tr(QStringLiteral("BF_Obj.No."));
  spec.Caption = QStringLiteral("s=") + ShownNumber(Result.s);
  ::DrawResidualChart(*RCResiduals->Chart, look, points, spec, Rescale);
}

// Has no validity check of its own and relies on CalcandShowPCR calling it after a successful fit.
// The extremes, mean and deviation come from Result; only the single residuals are recomputed
// here.
void TFrmPCRCalc::DrawHistogram() {
  const std::vector<int> target = ListColumns(RLTargetVar);
  THistogramSpec h;
  h.Rows = Result.n;
  h.MinResid = Result.DeltMin;
  h.MaxResid = Result.DeltMax;
  h.MeanDiff = Result.MeanDiff;
  h.StdDevDiff = Result.StdDevDiff;
  h.XCaption = Tr(QStringLiteral("MSG_residualsof"),
                  {target.empty() ? QString() : CurrentDataTable().ColName(target[0])});
  h.YCaption = Tr(QStringLiteral("MSG_count"));
  TDoubleArray residuals;
  for (int r = 1; r <= Result.n; ++r)
    residuals.push_back(Result.Est[size_t(r - 1)] - FInput.Y[size_t(r - 1)]);
  DrawResidualHistogram(*RCHisto->Chart, residuals, h);
}

// Result.Beta follows the order of the analysed variables, so PCAVarCols supplies the names. The
// intercept is the last element of Result.vecX and goes into the caption instead of being plotted
// with the coefficients.
void TFrmPCRCalc::DrawCoefficients() {
  std::vector<QString> names;
  for (int j = 1; j <= int(Result.Beta.size()); ++j)
    names.push_back(PCAVarCols ? CurrentDataTable().ColName(PCAVarCols->Elem(j)) : QString());
  DrawCoefficientChart(*RCRegCoeff->Chart, Result.Beta, names,
                       Tr(QStringLiteral("Intercept")) + QStringLiteral(": ") +
                           ShownNumber(Result.vecX.empty() ? 0 : Result.vecX.back(), 4),
                       0);
}

void TFrmPCRCalc::RedrawCharts(bool Rescale) {
  if (!Result.Valid) return;
  DrawResidualChart(Rescale);
  DrawFitChart(Rescale);
}

void TFrmPCRCalc::ZoomChartToAll(TModelChart &Chart) {
  // Fit and residuals are rescaled together even if only one was asked for; the other charts use
  // the general zoom.
  if (Result.Valid && (&Chart == RCFit || &Chart == RCResiduals)) {
    RedrawCharts(true);
    return;
  }
  TFrmModelWindow::ZoomChartToAll(Chart);
}

void TFrmPCRCalc::PopMenRemoveMarkedObjectsClick() {
  if (!FrmVarelo) return;
  FrmVarelo->DeleteMarkedRowsClick();
  // Queued, so the calculation starts from the event loop after this menu handler has returned, on
  // the rows then left in the table.
  QMetaObject::invokeMethod(this, &TFrmPCRCalc::SButCalcClick, Qt::QueuedConnection);
}
