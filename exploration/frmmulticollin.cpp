// The multicollinearity window.
#include "exploration/frmmulticollin.h"

#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/registryhelpers.h"
#include "foundation/stringutils.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Text colours of the list rows: Black for a checked row, Silver for one left out of the
// calculation.
constexpr TColor Silver = 0xC0C0C0, Black = 0;
// The limit is exclusive: FillList tests n < AutoModeRows, so 25 columns recompute by themselves
// and 26 wait for the Calculate button.
constexpr int AutoModeRows = 26;
// Room for a VIF of 11 characters, also while the column still holds " - ".
constexpr int VIFColWidth = 70;
const QString MLRClassName = QStringLiteral("TFrmMLR");

}  // namespace

// Builds the controls and leaves the window idle. List column 0 holds the data column number, 1
// its display text, 2 the name, 3 the check mark and 4 the VIF; the other methods address the list
// by these numbers.
TFrmMultiCollin::TFrmMultiCollin(QWidget *parent)
    : TFrmStatWindow(QLatin1String(MultiCollinClass), QStringLiteral("Variance Inflation Factor"),
                     QStringLiteral("mlr_multicollinearity"), parent) {
  setWindowTitle(QStringLiteral("BF_Detection of Multicollinearities"));
  auto *buttons = new QHBoxLayout;
  SButCalc = NewToolButton(this, "SButCalc", QStringLiteral("BF_Calculate"),
                           QStringLiteral("BF_start the calculation"));
  SButAbort = NewToolButton(this, "SButAbort", QStringLiteral("BF_Abort"),
                            QStringLiteral("BF_abort the calculation"));
  SButSelectAll = NewToolButton(this, "SButSelectAll", QStringLiteral("BF_All"),
                                QStringLiteral("BF_select all variables"));
  SButDeselectAll = NewToolButton(this, "SButDeselectAll", QStringLiteral("BF_None"),
                                  QStringLiteral("BF_deselect all variables"));
  SButProtoc = NewToolButton(this, "SButProtoc", QStringLiteral("BF_Protocol"),
                             QStringLiteral("BF_show protocol"));
  SButCopyToMLR = NewToolButton(this, "SButCopyToMLR", QStringLiteral("MLR"),
                                QStringLiteral("BF_copy selected variables into MLR tool"));
  for (QToolButton *b :
       {SButCalc, SButAbort, SButSelectAll, SButDeselectAll, SButProtoc, SButCopyToMLR})
    buttons->addWidget(b);
  buttons->addStretch(1);
  connect(SButCalc, &QToolButton::clicked, this, &TFrmMultiCollin::RecalcVIFs);
  // The click just raises the flag handed to CalcVIFs. The run still ends through RunFinished,
  // which puts the buttons and the cursor back.
  connect(SButAbort, &QToolButton::clicked, this, [this] { FAbort = true; });
  connect(SButSelectAll, &QToolButton::clicked, this, [this] { SetAllMarks(true); });
  connect(SButDeselectAll, &QToolButton::clicked, this, [this] { SetAllMarks(false); });
  connect(SButProtoc, &QToolButton::clicked, this, &TFrmMultiCollin::SButProtocClick);
  connect(SButCopyToMLR, &QToolButton::clicked, this, &TFrmMultiCollin::SButCopyToMLRClick);
  Body()->addLayout(buttons);
  RLVars = new TReportListView(this);
  RLVars->setObjectName(QStringLiteral("RLVars"));
  RLVars->SetNrOfColumns(4);
  RLVars->SetCommonHeader(QStringLiteral("BF_List of Variables"));
  RLVars->SetCheckedCol(3, true);
  RLVars->SetColAlignment(4, taRightJustify);
  // Deferred to the next turn of the event loop, so the list has finished its own handling of the
  // mark before the marks are counted and read. With this as context object, a pending call is
  // dropped when the window goes.
  RLVars->OnCheckedChange = [this](QObject *, bool &, int, int) {
    QTimer::singleShot(0, this, &TFrmMultiCollin::CheckMarksChanged);
  };
  RLVars->OnBeforeRenderCell = [this](QObject *, int, int ARow, TColor &, TColor &, TColor &Font,
                                      TFontStyles &, QString &) {
    Font = RLVars->ElemChecked(3, ARow) ? Black : Silver;
  };
  Body()->addWidget(RLVars, 1);
  PBar = new QProgressBar(this);
  PBar->setObjectName(QStringLiteral("PBar"));
  PBar->setTextVisible(false);
  Body()->addWidget(PBar);
  // The worker stores its progress in an atomic and this timer copies it to the bar every 50 ms,
  // so the bar is touched on the GUI thread alone.
  FProgressTimer = new QTimer(this);
  FProgressTimer->setInterval(50);
  connect(FProgressTimer, &QTimer::timeout, this, [this] { PBar->setValue(FProgress); });
  resize(460, 560);
  // Has to come last: FillList uses the list, the progress bar and three of the buttons.
  FillList();
}

// The worker uses FSnapshot, FAbort and FProgress, so it must be joined before the members die;
// destroying a joinable std::thread would also end the program. RunFinished can no longer run
// after this, hence the cursor of an unfinished run is restored here.
TFrmMultiCollin::~TFrmMultiCollin() {
  FAbort = true;
  if (FWorker.joinable()) FWorker.join();
  if (FWorking) QApplication::restoreOverrideCursor();
}

void TFrmMultiCollin::showEvent(QShowEvent *event) {
  TFrmStatWindow::showEvent(event);
  if (FShown) return;
  FShown = true;
  FitColumns();
}

void TFrmMultiCollin::resizeEvent(QResizeEvent *event) {
  TFrmStatWindow::resizeEvent(event);
  FitColumns();
}

// Matches the list to the current data table and chooses the mode. Rows that existed before keep
// their VIF text; with 8 old and 10 new rows, rows 9 and 10 get the dash.
void TFrmMultiCollin::FillList() {
  const TDataTable &data = CurrentDataTable();
  const int n = data.NrOfColumns(), old = RLVars->NrOfRows();
  RLVars->SetSuppressPaint(true);
  RLVars->SetNrOfRows(n);
  RLVars->SetColName(1, QStringLiteral("###"));
  RLVars->SetColName(2, QStringLiteral("Variable"));
  RLVars->SetColName(3, QStringLiteral("Incl."));
  RLVars->SetColName(4, QStringLiteral("VIF"));
  for (int r = 1; r <= n; ++r) {
    RLVars->SetElem(0, r, QString::number(r));
    RLVars->SetElem(1, r, RightString(QString::number(r), 4));
    RLVars->SetElem(2, r, data.ColName(r));
    if (r > old) RLVars->SetElem(4, r, QStringLiteral(" - "));
  }
  RLVars->SetSuppressPaint(false);
  FAuto = n < AutoModeRows;
  SButCalc->setVisible(!FAuto);
  SButAbort->setVisible(FAuto);
  SButAbort->setEnabled(false);
  PBar->setValue(0);
  SButCopyToMLR->setEnabled(WindowClassRegistered(MLRClassName) &&
                            RLVars->CountCheckedElemsInCol(3) > 0);
}

// Column 2 is sized last, because the room left for the names depends on the widths of the other
// columns.
void TFrmMultiCollin::FitColumns() {
  for (int c : {1, 3, 4}) RLVars->AutoColWidth(c, true, 4, 400);
  RLVars->SetColWidths(4, std::max(RLVars->ColWidths(4), VIFColWidth));
  RLVars->ExpandColWidth(2, 28);
}

void TFrmMultiCollin::CheckMarksChanged() {
  SButCopyToMLR->setEnabled(WindowClassRegistered(MLRClassName) &&
                            RLVars->CountCheckedElemsInCol(3) > 0);
  // The font colour of a row follows its check mark, so the rows must be painted again.
  RLVars->update();
  if (FAuto) RecalcVIFs();
}

void TFrmMultiCollin::SetAllMarks(bool Checked) {
  RLVars->SetAllCheckmarksOfCol(3, Checked);
  CheckMarksChanged();
}

// Reads the marks, copies the data and starts the worker; RunFinished later shows the results on
// the GUI thread. All checks that can refuse a run come before FWorking is set.
void TFrmMultiCollin::RecalcVIFs() {
  // Calls during a run collapse into one: five clicks leave a single further run, which reads the
  // marks as they are when it starts.
  if (FWorking) {
    FRunQueued = true;
    return;
  }
  const TDataTable &data = CurrentDataTable();
  // Both vectors follow the list, entry r - 1 for row r. RunFinished depends on this order when it
  // writes the results back by position.
  std::vector<int> cols;
  std::vector<bool> included;
  for (int r = 1; r <= RLVars->NrOfRows(); ++r) {
    cols.push_back(int(RLVars->FRLData->GetAsNumber(0, r)));
    included.push_back(RLVars->ElemChecked(3, r));
  }
  RLVars->SetSuppressPaint(true);
  for (int r = 1; r <= RLVars->NrOfRows(); ++r) RLVars->SetElem(4, r, QStringLiteral(" - "));
  RLVars->SetSuppressPaint(false);
  const int m = int(std::count(included.begin(), included.end(), true));
  // With m rows, a regression with a constant on the other m - 1 variables fits exactly and 1 - R²
  // becomes zero. So 10 checked columns need at least 11 rows; a table without rows is refused
  // even with nothing checked.
  if (m >= data.NrOfRows()) {
    ShowError(QStringLiteral("MSG_VIF_toomanyvars"),
              {QString::number(m), QString::number(data.NrOfRows())});
    return;
  }
  FWorking = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PBar->setRange(0, RLVars->NrOfRows());
  PBar->setValue(0);
  SButAbort->setEnabled(true);
  if (!FAuto) {
    SButCalc->hide();
    SButAbort->show();
  }
  // Reset before the thread starts, or an abort of the previous run would carry over to this one.
  FAbort = false;
  FProgress = 0;
  // The copy is made here on the GUI thread, so the data table may change while the worker reads
  // its own snapshot.
  FSnapshot = std::make_unique<TDataTable>();
  FSnapshot->Clone(&data);
  FProgressTimer->start();
  // cols and included are captured by value because they go out of scope while the thread runs.
  FWorker = std::thread([this, cols, included] {
    TVIFResult res =
        CalcVIFs(*FSnapshot, cols, included, FAbort, [this](int row) { FProgress = row; });
    // Queued, so RunFinished runs in the GUI thread's event loop and not on the worker.
    QMetaObject::invokeMethod(
        this, [this, res] { RunFinished(res); }, Qt::QueuedConnection);
  });
}

void TFrmMultiCollin::RunFinished(const TVIFResult &Result) {
  // Posting the call was the worker's last step, so this wait is short. The join must precede both
  // the release of the snapshot and the next assignment to FWorker.
  FWorker.join();
  FSnapshot.reset();
  FProgressTimer->stop();
  RLVars->SetSuppressPaint(true);
  // The list may have been refilled with fewer rows during the run, so both lengths bound the
  // loop: of 12 results, 10 rows take the first 10.
  for (size_t i = 0; i < Result.Entries.size() && int(i) < RLVars->NrOfRows(); ++i)
    RLVars->SetElem(4, int(i) + 1, VIFText(Result.Entries[i], Translation()));
  FitColumns();
  RLVars->SetSuppressPaint(false);
  PBar->setValue(0);
  SButAbort->setEnabled(false);
  if (!FAuto) {
    SButAbort->hide();
    SButCalc->show();
  }
  QApplication::restoreOverrideCursor();
  // Cleared before the queued run is started; otherwise RecalcVIFs would merely queue itself
  // again.
  FWorking = false;
  if (FRunQueued) {
    FRunQueued = false;
    RecalcVIFs();
  }
}

// New values refill the whole list, names included, so headings need handling only when they
// change alone. A new name does not alter a VIF, and those texts stay.
void TFrmMultiCollin::DataChanged(int ChangeBits) {
  if (ChangeBits & bcValues) {
    FillList();
    if (FAuto) RecalcVIFs();
  } else if (ChangeBits & bcHeadings) {
    const TDataTable &data = CurrentDataTable();
    for (int r = 1; r <= RLVars->NrOfRows(); ++r) RLVars->SetElem(2, r, data.ColName(r));
  }
}

void TFrmMultiCollin::SButProtocClick() {
  TFrmProtoc *report = FrmProtoc();
  if (!report) return;
  report->Init(QString());
  report->SetHelpTopicID(QStringLiteral("mlr_multicollinearity"));
  // The report takes the texts shown in the list, so a checked row without a result appears with
  // its dash.
  std::vector<TVIFReportRow> rows;
  for (int r = 1; r <= RLVars->NrOfRows(); ++r)
    if (RLVars->ElemChecked(3, r))
      rows.push_back({RLVars->Elem(1, r), RLVars->Elem(2, r), RLVars->Elem(4, r)});
  report->Lines() << VIFReport(CurrentDataFile, rows, int(rows.size()),
                               CurrentDataTable().NrOfRows(), Translation());
  report->ShowTextOnly();
}

void TFrmMultiCollin::SButCopyToMLRClick() {
  std::vector<int> cols;
  for (int r = 1; r <= RLVars->NrOfRows(); ++r)
    if (RLVars->ElemChecked(3, r)) cols.push_back(int(RLVars->FRLData->GetAsNumber(0, r)));
  // File name and variable list are stored before the launch and the broadcast, so whoever reads
  // them in response finds the new selection. The name goes in without its path and in lower case.
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("MLRDataFName"),
              QFileInfo(CurrentDataFile).fileName().toLower());
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("MLRInVars"), VarListText(cols));
  if (FrmVarelo) FrmVarelo->LaunchWindow({"", "TFrmMLR", 720, 620, "Multiple Linear Regression"});
  BroadcastToForms(this, bcMLRVariables, 0);
}
