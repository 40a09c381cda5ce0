// What the signal windows share.
#include "dataedit/frmsignaltools.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/emptycells.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmdatawork.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/frmsaveimg.h"
#include "shell/imageexport.h"
#include "shell/mainwindowhooks.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <memory>
#include <utility>

// Gives the signal windows their common services: refusing blocks with empty cells, choosing a
// clipboard slot, exporting charts, and marking a long computation as busy. The refusal functions
// build on one another, from the search for a gap through its text to the message. TSignalBusy
// ties the global busy and abort flags, the cursor, the progress display and the paused grid to
// one object's lifetime, and its Report is to be polled between steps.
QString SignalTr(const QString &Key, const QStringList &Params) {
  return Translator ? Translator->Translate(Key, Params) : Key;
}

QString EmptyCellRefusal(const TDataTable &Data, int ColLo, int RowLo, int ColHi, int RowHi) {
  return EmptyCellRefusal(Data, FirstEmptyCell(Data, ColLo, RowLo, ColHi, RowHi));
}

// An empty string means that there is no gap, which is also how TRefusalNotice::Take recognises an
// accepted range.
QString EmptyCellRefusal(const TDataTable &Data, const std::optional<TCellPos> &Gap) {
  return Gap ? SignalTr(QLatin1String(EmptyCellKey), EmptyCellParams(Data, *Gap)) : QString();
}

bool RefuseEmptyCells(const TDataTable &Data, int ColLo, int RowLo, int ColHi, int RowHi) {
  return RefuseEmptyCells(Data, FirstEmptyCell(Data, ColLo, RowLo, ColHi, RowHi));
}

bool RefuseEmptyCells(const TDataTable &Data, const std::optional<TCellPos> &Gap) {
  if (Gap) MsgDialog(EmptyCellRefusal(Data, Gap), mtError, {mbOK}, 0);
  return Gap.has_value();
}

bool TRefusalNotice::Take(const QString &Refusal, int Col) {
  if (Refusal.isEmpty()) {
    // The status line is cleared only if this notice had written to it, so texts from elsewhere
    // stay.
    if (!FText.isEmpty()) SetMainStatus(1, QString());
    FText.clear();
    return false;
  }
  FText = Refusal;
  SetMainStatus(1, Refusal);
  // Taken before the dialog: a recomputation while it is open does not show it again.
  const bool first = std::exchange(FCol, Col) != Col;
  // Refusals for columns 3, 3, 5, 3 open the message on the first, third and fourth call, while
  // the status line is set on all four. An accepted range does not reset FCol, so a later refusal
  // in the same column stays in the status line.
  if (first) MsgDialog(Refusal, mtError, {mbOK}, 0);
  return true;
}

QToolButton *SignalToolButton(QWidget *Owner, const char *Name, const QString &Text,
                              const char *Hint, bool Checkable) {
  auto *b = new QToolButton(Owner);
  b->setObjectName(QLatin1String(Name));
  b->setText(Text);
  b->setToolTip(QString::fromUtf8(Hint));
  b->setCheckable(Checkable);
  return b;
}

TNTabEd *AskClipboardSlot(const QString &DefaultName) {
  const QString name = QStringLiteral("TFrmAuxmSel");
  auto *chooser = qobject_cast<TFrmAuxmSel *>(GlobalForm(name));
  if (!chooser) chooser = qobject_cast<TFrmAuxmSel *>(CreateRegisteredForm(name));
  // A null result thus stands for a missing chooser as well as for a cancel.
  if (!chooser) return nullptr;
  chooser->EdName->setText(SignalTr(DefaultName));
  if (chooser->exec() != QDialog::Accepted) return nullptr;
  return chooser->SelectedAuxMat;
}

void SaveChartAsImage(TCustomDEridi &Chart, bool CrossHairOption) {
  TFrmSaveImg *dialog = FrmSaveImg();
  if (!dialog) return;
  dialog->LblCaption->setEnabled(true);
  dialog->EdCaption->setEnabled(true);
  dialog->CBoxBlackWhite->setEnabled(true);
  dialog->CBoxInclCrossH->setEnabled(CrossHairOption);
  if (!dialog->Execute(Chart.Caption())) return;
  // The crosshair box may still be checked while it is disabled, so the option is tested again
  // here.
  ReportImageExport(SaveChartImage(dialog->FullFileName(), Chart, dialog->BlackWhite(),
                                   CrossHairOption && dialog->IncludeCrossHairs(),
                                   dialog->AdjustBackground(), dialog->CaptionText(),
                                   dialog->BackgroundColor(), dialog->Resolution()));
}

void InstallChartPopup(TCustomDEridi *Chart, bool CrossHairOption) {
  // As a child of the chart the menu is deleted with it, and the connections end with their
  // context objects, so the captured pointers do not outlive the chart.
  auto *menu = new QMenu(Chart);
  menu->setObjectName(QStringLiteral("PopMenRC"));
  QAction *copy = menu->addAction(SignalTr(QStringLiteral("BF_Copy to Clipboard")));
  copy->setObjectName(QStringLiteral("PopMenCopytoClipboard"));
  QAction *save = menu->addAction(SignalTr(QStringLiteral("BF_Save as File")));
  save->setObjectName(QStringLiteral("PopMenSaveasFile"));
  QObject::connect(copy, &QAction::triggered, Chart, [Chart] { Chart->CopyToClipboard(false); });
  QObject::connect(save, &QAction::triggered, Chart,
                   [Chart, CrossHairOption] { SaveChartAsImage(*Chart, CrossHairOption); });
  // Without this policy Qt does not emit customContextMenuRequested.
  Chart->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(Chart, &QWidget::customContextMenuRequested, menu,
                   [Chart, menu](const QPoint &p) { menu->popup(Chart->mapToGlobal(p)); });
}

void SetMainStatus(int Panel, const QString &Text) {
  if (OnMainStatusText) OnMainStatusText(Panel, Text);
}

// Members are destroyed in reverse order: the grid resumes first, then the progress session ends.
struct TSignalBusy::TImpl {
  explicit TImpl(int Total) : Session(Total) {}
  TCalcProgressSession Session;
  TPausedDataGrid Grid;
};

// Not meant for nesting: the end of an inner object would clear the busy flag while the outer
// computation still runs.
TSignalBusy::TSignalBusy(int Total) {
  CalculationRunning = true;
  AbortCalculation = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FImpl = std::make_unique<TImpl>(Total);
}

TSignalBusy::~TSignalBusy() {
  // Explicit, because the member would otherwise be destroyed after this body, when the busy flag
  // is already down.
  FImpl.reset();
  QApplication::restoreOverrideCursor();
  CalculationRunning = false;
  AbortCalculation = false;
}

bool TSignalBusy::Report(int Done) {
  ShowCalcProgress(Done);
  // Read after the display call, so an abort pressed while events are handled there counts at
  // once.
  return !AbortCalculation;
}
