// The variable selection window.
#include "regression/frmmlrvarsel.h"

#include "controls/messagedialog.h"
#include "controls/numspin.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/processors.h"
#include "foundation/registryhelpers.h"
#include "regression/varselreport.h"
#include "shell/commdata.h"
#include "shell/configlaunchers.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"
#include "shell/launchers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <thread>

namespace {

// Searches for good sets of descriptors for a linear regression and hands the chosen one to the
// regression window. Checkmarks in the variable list say which columns are forced in, left out or
// the target, and RLVarSelCheckedChange keeps the three consistent. SButVarSelClick turns them
// into a TVarSelProblem, runs the survey and the search on a worker and receives rows and messages
// back through queued calls. Afterwards list row r shows Rows[r - 1], which the copy to the
// regression window relies on. CalcAbort is the shared flag that stops a run, set by the abort
// button or by a change of the data.
enum TVarSelCol : int { colIncl = 2, colExcl = 3, colTarget = 4 };
// The order of the mode group; the searches are numbered differently.
const TVarSelSearch ModeOfItem[] = {vssForward, vssBackward, vssStepwise, vssCombinations,
                                    vssAnnealing};
// Same order as ModeOfItem: the index of a text is also its button's id and the position of its
// search.
const char *const ModeTexts[] = {"BF_Forward Selection", "BF_Backward Elimination",
                                 "BF_Stepwise Regression", "BF_All Possible Combinations",
                                 "BF_Simulated Annealing"};
// The index is the button id, which goes to the search as the criterion number and picks the text
// for the report.
const char *const CritTexts[] = {"RMS", "min|t|", "AIC", "BIC", "F value", "r2"};
const char *const FeatHeaders[] = {"Model Variables", "RMS", "min|t|", "AIC", "BIC", "F", "r2"};
// The low byte is red and the high byte blue: 0x38 is 56, 0x4F is 79 and 0x7A is 122.
constexpr TColor TargetBack = 0x7A4F38;  // red 56, green 79, blue 122
constexpr TColor Silver = 0xC0C0C0;
constexpr TColor White = 0xFFFFFF;

// Translates all report keys in one go, so the report functions get finished texts.
TReportTexts VarSelTexts() {
  TReportTexts t;
  for (const QString &k : VarSelReportKeys()) t.Texts.insert(k, TFrmModelWindow::Tr(k));
  return t;
}

}  // namespace

TFrmMLRVarsel::TFrmMLRVarsel(QWidget *parent)
    : TFrmModelWindow(QStringLiteral("TFrmMLRVarsel"), QStringLiteral("MLR Variable Selection"), {},
                      parent) {
  setWindowTitle(Tr(QStringLiteral("BF_Multiple Linear Regression - Variable Selection")));
  // The width's minimum is the layout's, which follows the translated texts.
  setMinimumHeight(465);
  StatusPanel()->hide();
  // The start button is the base window's calculate button under another name and text; both
  // pointers refer to the same object.
  SButStartVarsel = SButCalc;
  SButStartVarsel->setObjectName(QStringLiteral("SButStartVarsel"));
  SButStartVarsel->setText(Tr(QStringLiteral("BF_Start")));
  SButStartVarsel->setToolTip(
      Tr(QStringLiteral("BF_select a target variable and start the selection process")));
  // Kept enabled without a target as well, because SButVarSelClick checks for one and tells the
  // user.
  SButStartVarsel->setEnabled(true);
  connect(SButStartVarsel, &QToolButton::clicked, this, &TFrmMLRVarsel::SButVarSelClick);
  SBABort = NewButton("SBABort", Tr(QStringLiteral("BF_Abort")),
                      Tr(QStringLiteral("BF_abort the selection process")));
  SBABort->setEnabled(false);
  // Only raises the flag. The run ends when the worker notices it, and the buttons change back in
  // SButVarSelClick after that.
  connect(SBABort, &QToolButton::clicked, this, [] { CalcAbort = true; });
  SButProtoc = NewButton("SButProtoc", Tr(QStringLiteral("BF_Report")),
                         Tr(QStringLiteral("BF_show protocol of forward selection")));
  SButProtoc->setEnabled(false);
  connect(SButProtoc, &QToolButton::clicked, this, [] { FrmProtoc()->ShowTextOnly(); });
  SButCopyToMLR = NewButton("SButCopyToMLR", Tr(QStringLiteral("BF_Copy to MLR")),
                            Tr(QStringLiteral("BF_copy selected variables into MLR tool")));
  SButCopyToMLR->setEnabled(false);
  connect(SButCopyToMLR, &QToolButton::clicked, this, &TFrmMLRVarsel::SButCopyToMLRClick);
  BuildControls();
  SetBroadcastForm(this);
}

void TFrmMLRVarsel::BuildControls() {
  RLVarSel = new TReportListView(this);
  RLVarSel->setObjectName(QStringLiteral("RLVarSel"));
  // One text column, then the three check columns numbered by TVarSelCol.
  RLVarSel->SetNrOfColumns(4);
  RLVarSel->SetCommonHeader(Tr(QStringLiteral("BF_List of Variables")));
  RLVarSel->SetRowSelectMode(2);
  RLVarSel->setMinimumWidth(300);
  for (int c = colIncl; c <= colTarget; ++c) RLVarSel->SetCheckedCol(c, true);
  RLVarSel->OnCheckedChange = [this](QObject *, bool &, int Col, int Row) {
    RLVarSelCheckedChange(Col, Row);
  };
  RLVarSel->OnBeforeRenderCell = [this](QObject *, int ACol, int ARow, TColor &Pen, TColor &Brush,
                                        TColor &Font, TFontStyles &Styles, QString &) {
    // Rows outside the list, such as the header, keep their default look.
    if (ARow < 1 || ARow > RLVarSel->NrOfRows()) return;
    // The target is tested first because its row also carries the Excl. check and would otherwise
    // be drawn in the grey of an excluded variable.
    if (RLVarSel->ElemChecked(colTarget, ARow)) {
      Pen = Brush = TargetBack;
      Font = White;
      Styles |= fsBold;
    } else if (ACol == 1 && RLVarSel->ElemChecked(colIncl, ARow)) {
      Font = 0;
      Styles |= fsBold;
    } else if (ACol == 1 && RLVarSel->ElemChecked(colExcl, ARow)) {
      Font = Silver;
    }
  };
  RLVarSel->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RLVarSel, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
    QMenu menu;
    menu.addAction(Tr(QStringLiteral("BF_Include Selected Variables")), this,
                   &TFrmMLRVarsel::IncludeSelected);
    menu.addAction(Tr(QStringLiteral("BF_Exclude Selected Variables")), this,
                   &TFrmMLRVarsel::ExcludeSelected);
    menu.addAction(Tr(QStringLiteral("BF_Clear All Checkmarks")), this,
                   &TFrmMLRVarsel::ClearAllCheckmarks);
    menu.exec(RLVarSel->mapToGlobal(At));
  });
  LeftColumn()->addWidget(RLVarSel, 1);

  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("TSSelection"));
  auto *layout = new QVBoxLayout(page);
  auto *options = new QHBoxLayout;
  layout->addLayout(options);
  RGSelMode = new QGroupBox(Tr(QStringLiteral("BF_Selection Mode")), page);
  RGSelMode->setObjectName(QStringLiteral("RGSelMode"));
  auto *modes = new QVBoxLayout(RGSelMode);
  SelModeButtons = new QButtonGroup(this);
  // The ids 0 to 4 are used as indices into ModeOfItem, so they must follow the order of the
  // texts.
  for (int i = 0; i < 5; ++i) {
    auto *b = new QRadioButton(Tr(QLatin1String(ModeTexts[i])), RGSelMode);
    SelModeButtons->addButton(b, i);
    modes->addWidget(b);
  }
  // Stepwise regression is the default, and also what Mode() falls back to.
  SelModeButtons->button(2)->setChecked(true);
  connect(SelModeButtons, &QButtonGroup::idClicked, this, [this] { RGSelModeClick(); });
  options->addWidget(RGSelMode);
  auto *right = new QVBoxLayout;
  options->addLayout(right);
  RGSelCrit = new QGroupBox(Tr(QStringLiteral("BF_Selection Criterion")), page);
  RGSelCrit->setObjectName(QStringLiteral("RGSelCrit"));
  auto *crits = new QGridLayout(RGSelCrit);
  SelCritButtons = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    auto *b = new QRadioButton(QLatin1String(CritTexts[i]), RGSelCrit);
    SelCritButtons->addButton(b, i);
    // Fills a grid of three rows column by column: button 4, "F value", lands in row 1 of column
    // 1.
    crits->addWidget(b, i % 3, i / 3);
  }
  SelCritButtons->button(1)->setChecked(true);
  right->addWidget(RGSelCrit);
  auto *cooling = new QHBoxLayout;
  LblCoolingRate = new QLabel(Tr(QStringLiteral("BF_Cooling Rate")), page);
  NIOSimuAnnAlpha = new TRealSpinField(page);
  NIOSimuAnnAlpha->setObjectName(QStringLiteral("NIOSimuAnnAlpha"));
  NIOSimuAnnAlpha->setRange(0.01, 0.2);
  NIOSimuAnnAlpha->setSingleStep(0.01);
  NIOSimuAnnAlpha->setDecimals(2);
  NIOSimuAnnAlpha->setValue(0.02);
  cooling->addWidget(LblCoolingRate);
  cooling->addWidget(NIOSimuAnnAlpha);
  cooling->addStretch(1);
  right->addLayout(cooling);
  OOButOffset = new QCheckBox(Tr(QStringLiteral("BF_model through origin")), page);
  OOButOffset->setObjectName(QStringLiteral("OOButOffset"));
  OOButOffset->setToolTip(Tr(QStringLiteral("BF_force model through origin")));
  right->addWidget(OOButOffset);
  auto *target = new QHBoxLayout;
  target->addWidget(new QLabel(Tr(QStringLiteral("BF_Target Variable:")), page));
  LblTargetVar = new QLabel(page);
  LblTargetVar->setObjectName(QStringLiteral("LblTargetVar"));
  QFont bold = LblTargetVar->font();
  bold.setBold(true);
  LblTargetVar->setFont(bold);
  target->addWidget(LblTargetVar, 1);
  right->addLayout(target);
  right->addStretch(1);
  options->addStretch(1);

  RLFeats = new TReportListView(page);
  RLFeats->setObjectName(QStringLiteral("RLFeats"));
  RLFeats->SetNrOfColumns(7);
  RLFeats->SetCommonHeader(Tr(QStringLiteral("BF_Selected Models")));
  RLFeats->SetRowSelectMode(1);
  for (int c = 1; c <= 7; ++c) RLFeats->SetColName(c, Tr(QLatin1String(FeatHeaders[c - 1])));
  RLFeats->SetNrOfRows(0);
  // Until models fill it, each column is as wide as its header.
  for (int c = 1; c <= 7; ++c) RLFeats->AutoColWidth(c, true, 12);
  // A model can be copied only if the selected list row has an entry in Rows. Rows is empty while
  // a search runs, so rows arriving live cannot be copied yet.
  RLFeats->OnSelectedChange = [this](QObject *) {
    SButCopyToMLR->setEnabled(!Running() && RLFeats->NumSelectedRows() > 0 &&
                              RLFeats->FirstSelectedRow() <= int(Rows.size()));
  };
  layout->addWidget(RLFeats, 1);
  LblFeedback = new QLabel(page);
  LblFeedback->setObjectName(QStringLiteral("LblFeedback"));
  layout->addWidget(LblFeedback);
  Pages()->addTab(page, Tr(QStringLiteral("BF_Selected Models")));
  SetTargetLabel();
  // Called by hand because setChecked does not emit idClicked; without it the annealing controls
  // would show beside the stepwise default.
  RGSelModeClick();
}

void TFrmMLRVarsel::showEvent(QShowEvent *event) {
  TFrmModelWindow::showEvent(event);
  // The list is filled on the first showing only, so showing the window again keeps the
  // checkmarks.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TFrmMLRVarsel::changeEvent(QEvent *event) {
  // Every activation disables the report button until the next run ends.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !Running())
    SButProtoc->setEnabled(false);
  TFrmModelWindow::changeEvent(event);
}

// Rebuilds the variable list from the current table and clears all checkmarks. Besides the first
// showing, it runs when a broadcast reports that everything has changed.
void TFrmMLRVarsel::FormShow() {
  const TDataTable &data = CurrentDataTable();
  RLVarSel->SetColName(1, Tr(QStringLiteral("Variable")));
  RLVarSel->SetColName(colIncl, Tr(QStringLiteral("Incl.")));
  RLVarSel->SetColName(colExcl, Tr(QStringLiteral("Excl.")));
  RLVarSel->SetColName(colTarget, Tr(QStringLiteral("Target")));
  // One row for each table column, so a row number is also the column number. The checks, the
  // search and the copy to the regression window all depend on this.
  RLVarSel->SetNrOfRows(data.NrOfColumns());
  for (int r = 1; r <= data.NrOfColumns(); ++r) {
    RLVarSel->SetElem(0, r, QString::number(r));
    RLVarSel->SetElem(1, r, QString::number(r) + QStringLiteral(" - ") + data.ColName(r));
    for (int c = colIncl; c <= colTarget; ++c) RLVarSel->SetElemChecked(c, r, false);
  }
  // The check columns' designed widths, grown to their translated headers.
  const QFontMetrics fm(RLVarSel->font());
  // With a header 40 pixels wide, the Incl. column becomes 40 + 12 = 52 instead of 38.
  for (auto [c, least] : {std::pair{colIncl, 38}, {colExcl, 38}, {colTarget, 51}})
    RLVarSel->SetColWidths(c, std::max(least, fm.horizontalAdvance(RLVarSel->Header(c)) + 12));
  // The name column takes its width last, when those of the check columns are settled.
  RLVarSel->ExpandColWidth(1, 28);
  TargetVar = 0;
  SetTargetLabel();
}

void TFrmMLRVarsel::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData == 1) {
    TFrmModelWindow::BroadcastReceived(ChangeBits, NewData);
    return;
  }
  // The values under a running search changed: its results would belong to the old ones.
  if ((ChangeBits & bcValues) && ValuesChangedDuringRun()) CalcAbort = true;
  // Compares with the whole mask, so only a broadcast with every bit set rebuilds the list. A
  // partial change must not get here, as FormShow would discard the user's checkmarks.
  if ((ChangeBits & bcEverything) == bcEverything) {
    FormShow();
    return;
  }
  // Only the texts are renewed and the checkmarks stay. Both bounds are checked because the list
  // and the table may differ in length at this moment.
  if (ChangeBits & bcHeadings) {
    const TDataTable &data = CurrentDataTable();
    for (int r = 1; r <= RLVarSel->NrOfRows() && r <= data.NrOfColumns(); ++r)
      RLVarSel->SetElem(1, r, QString::number(r) + QStringLiteral(" - ") + data.ColName(r));
    SetTargetLabel();
  }
}

// Reads the checkmark, not TargetVar, which is set only when a search starts. Without a checked
// row the label shows the text for an undefined target.
void TFrmMLRVarsel::SetTargetLabel() {
  const int t = RLVarSel->FirstCheckedElemInCol(colTarget);
  const TDataTable &data = CurrentDataTable();
  LblTargetVar->setText(t >= 1 && t <= data.NrOfColumns() ? data.ColName(t)
                                                          : Tr(QStringLiteral("(undefined)")));
}

// Keeps three rules: there is at most one target, the target is always excluded and never
// included, and no variable is both included and excluded. If row 2 is the target and row 5 is
// checked as target, row 2 loses Target and Excl. while row 5 gains Excl. and loses Incl.
void TFrmMLRVarsel::RLVarSelCheckedChange(int Col, int Row) {
  const bool on = RLVarSel->ElemChecked(Col, Row);
  const bool isTarget = RLVarSel->ElemChecked(colTarget, Row);
  if (Col == colTarget) {
    for (int r = 1; r <= RLVarSel->NrOfRows(); ++r)
      if (r != Row && RLVarSel->ElemChecked(colTarget, r)) {
        RLVarSel->SetElemChecked(colTarget, r, false);
        RLVarSel->SetElemChecked(colExcl, r, false);
      }
    // Follows the target check both ways, so unchecking the target frees the variable again.
    RLVarSel->SetElemChecked(colExcl, Row, on);
    if (on) RLVarSel->SetElemChecked(colIncl, Row, false);
    SetTargetLabel();
  } else if (Col == colExcl) {
    // Excl. cannot be taken off the target; the check is put back at once. In the same way a check
    // on Incl. is undone below.
    if (isTarget)
      RLVarSel->SetElemChecked(colExcl, Row, true);
    else if (on)
      RLVarSel->SetElemChecked(colIncl, Row, false);
  } else if (Col == colIncl && on) {
    if (isTarget)
      RLVarSel->SetElemChecked(colIncl, Row, false);
    else
      RLVarSel->SetElemChecked(colExcl, Row, false);
  }
  RLVarSel->update();
}

void TFrmMLRVarsel::IncludeSelected() {
  for (int r : RLVarSel->GetSelectedRows()) {
    RLVarSel->SetElemChecked(colIncl, r, true);
    RLVarSel->SetElemChecked(colExcl, r, false);
    // Including a variable also ends its role as target, which is why the label is refreshed
    // afterwards.
    RLVarSel->SetElemChecked(colTarget, r, false);
  }
  SetTargetLabel();
  RLVarSel->update();
}

// Leaves the target check alone: a target row already has Excl. set and Incl. clear, so it stays
// the target and the label needs no refresh.
void TFrmMLRVarsel::ExcludeSelected() {
  for (int r : RLVarSel->GetSelectedRows()) {
    RLVarSel->SetElemChecked(colExcl, r, true);
    RLVarSel->SetElemChecked(colIncl, r, false);
  }
  RLVarSel->update();
}

void TFrmMLRVarsel::ClearAllCheckmarks() {
  for (int c = colIncl; c <= colTarget; ++c) RLVarSel->SetAllCheckmarksOfCol(c, false);
  SetTargetLabel();
  RLVarSel->update();
}

// The criterion and the cooling rate are shown for simulated annealing only.
void TFrmMLRVarsel::RGSelModeClick() {
  const bool annealing = Mode() == vssAnnealing;
  RGSelCrit->setVisible(annealing);
  NIOSimuAnnAlpha->setVisible(annealing);
  LblCoolingRate->setVisible(annealing);
}

TVarSelSearch TFrmMLRVarsel::Mode() const {
  const int id = SelModeButtons->checkedId();
  // checkedId is -1 when no button is checked; index 2 then gives stepwise regression.
  return ModeOfItem[id >= 0 && id < 5 ? id : 2];
}

// Abort is enabled exactly when the other controls are not. Ending a run enables the copy button
// too, so the caller has to set its proper state afterwards.
void TFrmMLRVarsel::SetRunning(bool Running) {
  for (QWidget *w : std::initializer_list<QWidget *>{SButStartVarsel, SButProtoc, OOButOffset,
                                                     RGSelMode, SButCopyToMLR})
    w->setEnabled(!Running);
  SBABort->setEnabled(Running);
  if (Running) SButCopyToMLR->setEnabled(false);
}

// Serves both the rows that arrive during the search and the final refill. Cells 0 to 6 go to
// columns 1 to 7.
void TFrmMLRVarsel::AddResultRow(const TVarSelRow &Row) {
  const int r = RLFeats->AddRow();
  for (int c = 0; c < 7; ++c) RLFeats->SetElem(c + 1, r, Row.Cells.value(c));
  // The columns are fitted once, at the second row, and not again for each new row.
  if (r == 2) FitResultColumns();
}

void TFrmMLRVarsel::FitResultColumns() {
  // The figure columns shrink to their contents first; the model column then takes the space left
  // over, but at least 120.
  for (int c = 2; c <= 7; ++c) RLFeats->AutoColWidth(c, true, 2);
  RLFeats->ExpandColWidth(1, 8);
  RLFeats->SetColWidths(1, std::max(RLFeats->ColWidths(1), 120));
}

// Checks the input, runs the search on a worker and writes the report. Each way out while the
// window exists goes through finish, which unlocks the controls; a return added without it would
// leave them disabled.
void TFrmMLRVarsel::SButVarSelClick() {
  if (Running()) return;
  const TDataTable &data = CurrentDataTable();
  const int n = data.NrOfRows(), nv = RLVarSel->NrOfRows();
  const TVarSelSearch mode = Mode();
  SetRunning(true);
  RLFeats->SetNrOfRows(0);
  Rows.clear();
  for (int c = 2; c <= 7; ++c) RLFeats->SetColWidths(c, 48);
  RLFeats->ExpandColWidth(1, 8);
  const auto finish = [this] {
    RLFeats->FitAllColWidths(1, true, 24, 200, 8);
    // Filling leaves the lists' column narrow in a small window; it keeps its text's width.
    RLFeats->SetColWidths(1, std::max(RLFeats->ColWidths(1),
                                      std::min(RLFeats->DetermineMaxColWidth(1, true) + 24, 200)));
    // Enables the report and copy buttons as well, so states that differ must be set after finish,
    // as the end of this method does.
    SetRunning(false);
    LblFeedback->clear();
  };
  TargetVar = 0;
  for (int r = 1; r <= nv; ++r)
    if (RLVarSel->ElemChecked(colTarget, r)) TargetVar = r;
  if (TargetVar == 0) {
    MsgDialog(Tr(QStringLiteral("MSG_varsel_notarget")), mtError, {mbOK}, 0);
    finish();
    return;
  }
  std::vector<int> included;
  std::vector<bool> excluded(size_t(nv), false);
  for (int r = 1; r <= nv; ++r) {
    // The target counts as excluded whatever its checkmarks say, so it can never become a
    // descriptor of itself. Row r is at index r - 1.
    excluded[size_t(r - 1)] = RLVarSel->ElemChecked(colExcl, r) || r == TargetVar;
    if (RLVarSel->ElemChecked(colIncl, r) && !excluded[size_t(r - 1)]) included.push_back(r);
  }
  // c is 1 for the intercept and 0 through the origin, a counts the variables forced in and k
  // those the search is free to choose.
  const int c = OOButOffset->isChecked() ? 0 : 1, a = int(included.size());
  const int k = int(std::count(excluded.begin(), excluded.end(), false)) - a;
  // Backward elimination starts from the full model and needs more rows than coefficients. With a
  // + k = 7 and an intercept, 8 rows are refused and 9 are enough.
  if (mode == vssBackward && n <= a + k + c) {
    MsgDialog(Tr(QStringLiteral("MSG_varsel_backsel_toomanyvars"),
                 {QString::number(a + k), QString::number(n)}),
              mtError, {mbOK}, 0);
    SButProtoc->setEnabled(true);
    finish();
    return;
  }
  // The number of subsets doubles with each free variable: 12 have 4096, 13 already 8192. From 13
  // on the user has to agree, and any answer but yes ends the run.
  if (mode == vssCombinations && k > 12 &&
      MsgDialog(Tr(QStringLiteral("MSG_varsel_fullcombinations_toomany")), mtConfirmation,
                {mbYes, mbCancel}, 0) != mrYes) {
    SButProtoc->setEnabled(true);
    finish();
    return;
  }
  const TReportTexts texts = VarSelTexts();
  std::vector<QString> names;
  for (int col = 1; col <= nv; ++col) names.push_back(data.ColName(col));
  TFrmProtoc *protoc = FrmProtoc();
  // The protocol is started afresh before the head is written; later parts of this method append
  // to it.
  protoc->Init(QString());
  protoc->SetHelpTopicID(QStringLiteral("mlr_variable_selection"));
  protoc->Lines() << VarSelReportHead(texts, QFileInfo(CurrentDataFile).fileName(), n,
                                      data.NrOfColumns(), TargetVar, names[size_t(TargetVar - 1)]);
  LblFeedback->setText(Tr(QStringLiteral("checking for missing values")) + QStringLiteral("..."));
  const std::vector<int> mismatched = MismatchedMissingColumns(data, TargetVar, excluded);
  // Such a column is taken out in three places: the checkmarks for the user, and excluded and
  // included for the search. The problem is built from the last two, so this must come before
  // VarSelProblemOf.
  for (int col : mismatched) {
    RLVarSel->SetElemChecked(colExcl, col, true);
    RLVarSel->SetElemChecked(colIncl, col, false);
    excluded[size_t(col - 1)] = true;
    included.erase(std::remove(included.begin(), included.end(), col), included.end());
  }
  if (!mismatched.empty()) {
    protoc->Lines() << VarSelMissingLines(texts, mismatched, names);
    MsgDialog(Tr(QStringLiteral("MSG_varsel_varstruc2")), mtInformation, {mbOK}, 0);
  }
  TVarSelProblem problem =
      VarSelProblemOf(data, TargetVar, included, excluded, OOButOffset->isChecked());
  problem.Threads = UsableProcessorCount();
  // Counted again because mismatched columns may have been excluded since k was computed. It
  // includes the variables forced in, which are subtracted for freeCount.
  const int open = int(std::count(excluded.begin(), excluded.end(), false));
  // The survey for collinear variables runs only with fewer open variables than rows.
  const bool survey = open < n;
  const int freeCount = open - int(problem.Included.size());
  const int maxFits = VarSelProgressMax(mode, freeCount, int(problem.Included.size()), n);
  const int criterion = SelCritButtons->checkedId();
  const double alpha = NIOSimuAnnAlpha->value();
  LblFeedback->setText(Tr(survey ? QStringLiteral("checking for collinear variables")
                                 : QStringLiteral("performing variable selection")) +
                       QStringLiteral("..."));
  // The window may be destroyed while RunOnWorker waits. The pointer then becomes null, which the
  // queued calls and the code after the run test before touching any member.
  QPointer<TFrmMLRVarsel> self(this);
  TVarSelListener listener;
  // The scale of the progress bar changes with the phase: the number of variables during the
  // survey, then the expected number of fits. OnProgress refers to this variable, so the switch
  // takes effect at once.
  int total = survey ? nv : maxFits;
  listener.OnProgress = [this, &total](int Fits) {
    // 45 of 60 fits give 75 percent. The product is formed in 64 bits because 30 million fits
    // times 100 would overflow an int; the lower bound of 1 prevents a division by zero, and the
    // cap holds when there are more fits than expected.
    PostProgress(int(std::min<long long>(100, (long long)Fits * 100 / std::max(total, 1))));
  };
  // Called during the search on the worker, so the row is copied into a queued call and added to
  // the list on the window's thread.
  listener.OnRow = [self](const TVarSelRow &Row) {
    QMetaObject::invokeMethod(
        self.data(),
        [self, Row] {
          if (self) self->AddResultRow(Row);
        },
        Qt::QueuedConnection);
  };
  listener.OnAnnealProgress = [this](double Percent) { PostProgress(int(Percent)); };
  // Translated before the run, so the worker only joins text: columns 2 and 5 are added as " | 2 |
  // 5 | ".
  const QString combText = Tr(QStringLiteral("current variable combination: "));
  listener.OnCombination = [self, combText](const std::vector<int> &Cols) {
    QString s = combText + QStringLiteral(" | ");
    for (int col : Cols) s += QString::number(col) + QStringLiteral(" | ");
    QMetaObject::invokeMethod(
        self.data(),
        [self, s] {
          if (self) self->LblFeedback->setText(s);
        },
        Qt::QueuedConnection);
  };
  TDoubleArray r2;
  std::vector<TVarSelRow> rows;
  bool aborted = false;
  const QString searchText =
      Tr(QStringLiteral("performing variable selection")) + QStringLiteral("...");
  const bool done = RunOnWorker([&] {
    if (survey) {
      r2 = CollinearitySurvey(problem, listener);
      total = maxFits;
      QMetaObject::invokeMethod(
          self.data(),
          [self, searchText] {
            if (self) self->LblFeedback->setText(searchText);
          },
          Qt::QueuedConnection);
    }
    // An abort during the survey ends the run here, before the search starts. One that comes later
    // is reported by the search itself through aborted.
    if (CalcAbort.load()) {
      aborted = true;
      return;
    }
    rows = RunVarSelSearch(problem, mode, criterion, alpha, listener, aborted);
  });
  // Must come first after the run: everything below uses members of the window.
  if (!self) return;
  if (survey) protoc->Lines() << VarSelSurveyLines(texts, problem, TargetVar, r2, names);
  if (done && !aborted) {
    protoc->Lines() << VarSelTableTitle(texts, mode);
    // The rows as the search leaves them (annealing's sorted by F).
    Rows = std::move(rows);
    // The rows shown live are dropped and listed again in their final order. A sorted result would
    // otherwise leave list rows that do not match Rows, and the wrong model would be copied.
    RLFeats->SetNrOfRows(0);
    for (const TVarSelRow &row : Rows) AddResultRow(row);
    const int chosen = ChooseBestVarSelRow(mode, Rows, n);
    protoc->Lines() << VarSelTableLines(
        texts, mode,
        [&] {
          QStringList h;
          for (int col = 1; col <= 7; ++col) h << RLFeats->Header(col);
          // The criterion is -1 when no button is checked, so it is limited to the range of
          // CritTexts.
          return h;
        }(),
        Rows, chosen, QLatin1String(CritTexts[std::clamp(criterion, 0, 5)]),
        NIOSimuAnnAlpha->text());
    if (chosen >= 0) {
      // chosen counts from 0 and list rows from 1; a negative value means no choice. For chosen =
      // 14, row 15 is selected and row 5 becomes the top row, leaving ten rows visible above it;
      // for chosen = 3 the top row stays at 1.
      RLFeats->SelectRow(chosen + 1);
      RLFeats->SetTopRow(std::max(chosen + 1 - 10, 1));
    }
  } else {
    Rows = std::move(rows);
    const int r = RLFeats->AddRow();
    RLFeats->SetElem(1, r, Tr(QStringLiteral("variable selection aborted")));
    protoc->Lines() << VarSelAbortLines(texts);
  }
  // Remembered for the copy, because the user may pick another mode before copying and
  // HandOverInVars needs to know whether these rows came from annealing.
  LastMode = mode;
  finish();
  SButProtoc->setEnabled(true);
  // Set after finish, which has just enabled the button. Copying is offered only after a complete
  // run with a model selected.
  SButCopyToMLR->setEnabled(RLFeats->NumSelectedRows() > 0 &&
                            RLFeats->FirstSelectedRow() <= int(Rows.size()) && done && !aborted);
}

// Hands the model over through the settings: file name, target and descriptors go into the values
// that the regression window names in MLRValues. The window is then opened and the change
// broadcast.
void TFrmMLRVarsel::SButCopyToMLRClick() {
  // Stores the bare file name in lower case, without its folder.
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("MLRDataFName"),
              QFileInfo(CurrentDataFile).fileName().toLower());
  int target = 0;
  for (int r = 1; r <= RLVarSel->NrOfRows(); ++r)
    if (RLVarSel->ElemChecked(colTarget, r)) target = r;
  // Without a checked target the stored value is left as it was.
  if (target > 0)
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("MLRTarget"),
                QString::number(target));
  const int row = RLFeats->FirstSelectedRow();
  // The same bounds as for enabling the button, so a list row without a model behind it never
  // indexes Rows.
  if (row >= 1 && row <= int(Rows.size()))
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("MLRInVars"),
                HandOverInVars(Rows[size_t(row - 1)].Columns, LastMode == vssAnnealing));
  // Setting the property only stores the number; the regression window changes its pages when its
  // launch hook applies it.
  if (FrmVarelo)
    FrmVarelo->LaunchWindow(
        {"", MLRClass, 720, 620, "Multiple Linear Regression"}, {},
        [](QObject *Form, bool) { Form->setProperty("LaunchMode", lmRegression); });
  // Comes last, so that receivers find the new values already stored.
  BroadcastToForms(this, bcMLRVariables, 0);
}
