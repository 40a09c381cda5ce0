// The dichotomization window.
#include "dataedit/frmdichotomize.h"

#include "controls/translator.h"
#include "dataedit/dichotomize.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmfillcontrols.h"
#include "dataedit/frmsignaltools.h"
#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "shell/currentdataset.h"
#include "shell/frmfilecommands.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Takes a choice of data, threshold and result values from the controls, runs the dichotomization
// on the current data table and keeps a copy of that table for an undo. The constructor builds and
// wires the controls, and SButDoDichoClick turns their states into options for the calculation.
// Refresh fits the inputs to the table and clones it into BakDat, which SButOopsClick clones back.
// As showing the window and a broadcast about values, headings or marks both lead to Refresh, the
// undo reaches back no further than the latest of these.
TFrmDichotomize::TFrmDichotomize(QWidget *parent)
    : QWidget(parent), BakDat(std::make_unique<TDataTable>()) {
  setObjectName(QStringLiteral("FrmDichotomize"));
  setWindowTitle(QStringLiteral("BF_Dichotomize Data"));
  auto *layout = new QVBoxLayout(this);
  auto *data = new QGroupBox(QStringLiteral("BF_Data to be Dichotomized"), this);
  auto *g = new QGridLayout(data);
  // The position in these arrays is the value that SButDoDichoClick casts to TDichoData, so a new
  // or moved entry needs the same change in that enum.
  const char *dataNames[] = {"RBbyColumn",  "RBByRow",      "RBMarkedData",
                             "RBEntireMat", "RBAllColwise", "RBAllRowwise"};
  const char *dataTexts[] = {"BF_Column",
                             "BF_Row",
                             "BF_Marked Data",
                             "BF_Entire Data Matrix",
                             "BF_All Data, Columnwise",
                             "BF_All Data, Rowwise"};
  for (int i = 0; i < 6; ++i) {
    RBData[size_t(i)] = new QRadioButton(QLatin1String(dataTexts[i]), data);
    RBData[size_t(i)]->setObjectName(QLatin1String(dataNames[i]));
  }
  // The upper limit of 1 holds until the first Refresh, which sets it to the size of the table.
  NIOCol = FillNumInput(data, "NIOCol", "", itInt, 1, 1, 1);
  NIORow = FillNumInput(data, "NIORow", "", itInt, 1, 1, 1);
  SButSelCol = FillButton(data, "SButSelCol", QStringLiteral("..."));
  SButSelRow = FillButton(data, "SButSelRow", QStringLiteral("..."));
  EdColName = new QLabel(data);
  EdRowName = new QLabel(data);
  for (QLabel *l : {EdColName, EdRowName}) l->setMinimumWidth(140);
  g->addWidget(RBData[0], 0, 0);
  g->addWidget(NIOCol, 0, 1);
  g->addWidget(SButSelCol, 0, 2);
  g->addWidget(EdColName, 0, 3);
  g->addWidget(RBData[1], 1, 0);
  g->addWidget(NIORow, 1, 1);
  g->addWidget(SButSelRow, 1, 2);
  g->addWidget(EdRowName, 1, 3);
  // The other four choices need no number, so each spans the whole grid width.
  for (int i = 2; i < 6; ++i) g->addWidget(RBData[size_t(i)], i, 0, 1, 4);
  RBData[0]->setChecked(true);
  layout->addWidget(data);

  auto *thresh = new QGroupBox(QStringLiteral("BF_Threshold to be Applied"), this);
  auto *tg = new QGridLayout(thresh);
  // Same rule as for the data choices: the position is cast to TDichoThreshold and compared with
  // dtUserDefined and dtQuantile below.
  const char *threshTexts[] = {"BF_User Defined", "BF_Mean", "BF_Quantile"};
  const char *threshNames[] = {"RBThreshUD", "RBThreshMean", "RBThreshQuant"};
  for (int i = 0; i < 3; ++i) {
    RBThresh[size_t(i)] = new QRadioButton(QLatin1String(threshTexts[i]), thresh);
    RBThresh[size_t(i)]->setObjectName(QLatin1String(threshNames[i]));
    tg->addWidget(RBThresh[size_t(i)], i, 0);
  }
  NIOThreshUD = FillNumInput(thresh, "NIOThreshUD", "", itFloat, 0, 1000, 0);
  NIOThreshQuant = FillNumInput(thresh, "NIOThreshQuant", "", itFloat, 0.01, 0.99, 0.5);
  NIOThreshQuant->SetButIncrem(0.01);
  tg->addWidget(NIOThreshUD, 0, 1);
  tg->addWidget(NIOThreshQuant, 2, 1);
  // setChecked raises no clicked signal, so the handler that enables the threshold inputs does not
  // run here and the user value is disabled by hand.
  RBThresh[2]->setChecked(true);
  NIOThreshUD->setEnabled(false);
  layout->addWidget(thresh);

  auto *result = new QGroupBox(QStringLiteral("BF_Dichotomous Result"), this);
  result->setObjectName(QStringLiteral("RGDichoRes"));
  auto *rh = new QHBoxLayout(result);
  RBResult[0] = new QRadioButton(QStringLiteral("0 / 1"), result);
  RBResult[1] = new QRadioButton(QStringLiteral("-1 / +1"), result);
  RBResult[0]->setChecked(true);
  rh->addWidget(RBResult[0]);
  rh->addWidget(RBResult[1]);
  layout->addWidget(result);

  auto *buttons = new QHBoxLayout;
  SButDoDicho = FillButton(this, "SButDoDicho", QStringLiteral("BF_DoIt"),
                           "BF_perform the dichotomization according to the current settings");
  SButOops = FillButton(this, "SButOops", QStringLiteral("BF_Undo"), "BF_undo the dichotomization");
  SButOops->setEnabled(false);
  buttons->addWidget(SButDoDicho);
  buttons->addWidget(SButOops);
  buttons->addLayout(HelpAndMDIButtons(this, QStringLiteral("dichotomize")));
  layout->addLayout(buttons);

  // A changed number also selects the choice it belongs to, so that the calculation uses the line
  // whose name is shown.
  NIOCol->OnChange = [this](QObject *) {
    RBData[0]->setChecked(true);
    UpdateNames();
  };
  NIORow->OnChange = [this](QObject *) {
    RBData[1]->setChecked(true);
    UpdateNames();
  };
  // clicked comes from the user and not from setChecked. Code that checks one of these buttons
  // itself, as the constructor and Refresh do, has to call EnableLineControls too.
  connect(RBData[0], &QRadioButton::clicked, this, [this] { EnableLineControls(true, false); });
  connect(RBData[1], &QRadioButton::clicked, this, [this] { EnableLineControls(false, true); });
  connect(RBData[2], &QRadioButton::clicked, this, [this] { EnableLineControls(false, false); });
  for (int i = 0; i < 3; ++i)
    connect(RBThresh[size_t(i)], &QRadioButton::clicked, this, [this, i] {
      // With the mean selected (i = 1) both inputs are disabled, since that threshold comes from
      // the data.
      NIOThreshUD->setEnabled(i == dtUserDefined);
      NIOThreshQuant->setEnabled(i == dtQuantile);
    });
  connect(SButSelCol, &QToolButton::clicked, this, [this] {
    TFrmSelVar *dialog = FrmSelVar();
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->InitSelVar(&CurrentDataTable(), false,
                       FillTr(QStringLiteral("Dichotomization - selecting the data colum")));
    // The dialog opens with the present column selected. Of the selection it returns, the first
    // entry, number 1, is taken; a dialog accepted with nothing selected changes nothing.
    dialog->PrepareSelectVars(NIOCol->IntegerValue());
    if (dialog->exec() == QDialog::Accepted && dialog->SelColCount() > 0)
      NIOCol->SetValue(dialog->GetSelCol(1));
    UpdateNames();
  });
  connect(SButSelRow, &QToolButton::clicked, this, [this] {
    TFrmSelObj *dialog = FrmSelObj();
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->InitSelObj(&CurrentDataTable(), false,
                       FillTr(QStringLiteral("Dichotomization - selecting the data row")));
    dialog->PrepareSelectObjs(NIORow->IntegerValue());
    if (dialog->exec() == QDialog::Accepted && dialog->SelRowCount() > 0)
      NIORow->SetValue(dialog->GetSelRow(1));
    UpdateNames();
  });
  connect(SButDoDicho, &QToolButton::clicked, this, [this] { SButDoDichoClick(); });
  connect(SButOops, &QToolButton::clicked, this, [this] { SButOopsClick(); });
  EnableLineControls(true, false);
  // Has to follow the creation of the controls, because it works on the captions they have by now.
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmDichotomize"), QStringLiteral("Dichotomize Data"),
                     fcFree);
}

// Defined here because the header only declares TDataTable, while the unique_ptr needs the
// complete type to delete it.
TFrmDichotomize::~TFrmDichotomize() = default;

// Showing the window again takes a new copy, so a change made before it was hidden can no longer
// be undone.
void TFrmDichotomize::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  Refresh();
}

void TFrmDichotomize::EnableLineControls(bool Column, bool Row) {
  for (QWidget *w : std::initializer_list<QWidget *>{NIOCol, SButSelCol, EdColName})
    w->setEnabled(Column);
  for (QWidget *w : std::initializer_list<QWidget *>{NIORow, SButSelRow, EdRowName})
    w->setEnabled(Row);
}

// The numbers are checked against the table as it is now. With an empty table the column input
// still holds 1, which fails 1 <= 0 and gives the text for an invalid number.
void TFrmDichotomize::UpdateNames() {
  const TDataTable &t = CurrentDataTable();
  const int c = NIOCol->IntegerValue(), r = NIORow->IntegerValue();
  EdColName->setText(c >= 1 && c <= t.NrOfColumns()
                         ? u' ' + t.ColName(c)
                         : FillTr(QStringLiteral("(invalid column no.)")));
  EdRowName->setText(r >= 1 && r <= t.NrOfRows() ? u' ' + t.RowName(r)
                                                 : FillTr(QStringLiteral("(invalid row no.)")));
}

void TFrmDichotomize::Refresh() {
  const TDataTable &t = CurrentDataTable();
  // An empty table would give an upper limit of 0, below the lower limit of 1.
  NIOCol->SetRangeHigh(std::max(1, t.NrOfColumns()));
  NIORow->SetRangeHigh(std::max(1, t.NrOfRows()));
  UpdateNames();
  // Once BakDat is overwritten below, it equals the table and there is nothing left to undo.
  SButOops->setEnabled(false);
  const bool marks =
      t.NrOfColumns() > 0 && t.NrOfRows() > 0 &&
      t.IfAnyCellHasCellState(1, 1, t.NrOfColumns(), t.NrOfRows(), csMarkA | csMarkB);
  RBData[2]->setEnabled(marks);
  // A checked button stays checked when it is disabled, and SButDoDichoClick would still read it,
  // so the choice falls back to the column.
  if (!marks && RBData[2]->isChecked()) {
    RBData[0]->setChecked(true);
    EnableLineControls(true, false);
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  BakDat->Clone(&t);
  QApplication::restoreOverrideCursor();
}

namespace {
// The thresholds taken and the cells left as they were, for the status line.
QString DichotomizationNote(const TDichoResult &Result) {
  const std::vector<double> &t = Result.Thresholds;
  QStringList notes;
  if (t.size() == 1)
    notes << Translated(QStringLiteral("MSG_DICHOTOM_THRESHOLD"), {FormatFloatSig(t.front(), 4)});
  else if (t.size() > 1)
    notes << Translated(
        QStringLiteral("MSG_DICHOTOM_THRESHOLDS"),
        {QString::number(t.size()), FormatFloatSig(*std::min_element(t.begin(), t.end()), 4),
         FormatFloatSig(*std::max_element(t.begin(), t.end()), 4)});
  if (Result.LeftEmpty > 0)
    notes << Translated(QStringLiteral("MSG_DICHOTOM_LEFTEMPTY"),
                        {QString::number(Result.LeftEmpty)});
  return notes.join(u' ');
}
}  // namespace

void TFrmDichotomize::SButDoDichoClick() {
  if (RefusedWhileBusy()) return;
  TDichoOptions o;
  for (int i = 0; i < 6; ++i)
    if (RBData[size_t(i)]->isChecked()) o.Data = TDichoData(i);
  for (int i = 0; i < 3; ++i)
    if (RBThresh[size_t(i)]->isChecked()) o.Threshold = TDichoThreshold(i);
  // Every choice except the row passes the column number, also those that cover more than one
  // line.
  o.Index = o.Data == ddRow ? NIORow->IntegerValue() : NIOCol->IntegerValue();
  o.UserValue = NIOThreshUD->Value();
  o.Quantile = NIOThreshQuant->Value();
  // With 0 / 1 selected, Low keeps the default of TDichoOptions.
  if (RBResult[1]->isChecked()) o.Low = -1;
  // The worker's lambda fills this local by reference and the lines after the call read it, so
  // ChangeDataOnWorker must have finished when it returns.
  TDichoResult result;
  // The worker's copy takes the table's place also after a failure: cells changed before it stay
  // changed, and the undo is there for them.
  ChangeDataOnWorker([&](TDataTable &copy) { result = Dichotomize(copy, o); });
  BroadcastToForms(this, bcValues, 0);
  SButOops->setEnabled(true);
  SetMainStatus(1, DichotomizationNote(result));
  // An error takes precedence: skipped parts are reported only when there was none.
  if (!result.Error.isEmpty())
    ErrorBox(Translated(QStringLiteral("MSG_DICHOTOM_ERROR"), {FillTr(result.Error)}));
  else if (!result.Skipped.isEmpty())
    InfoBox(Translated(QStringLiteral("MSG_DICHOTOM_PARTIAL"),
                       {result.Skipped.join(QStringLiteral(", "))}));
}

// The undo has one step, so the button is disabled until the next calculation. The broadcast names
// everything, because the clone replaces the whole table and not just values.
void TFrmDichotomize::SButOopsClick() {
  if (RefusedWhileBusy()) return;
  SButOops->setEnabled(false);
  CurrentDataTable().Clone(BakDat.get());
  BroadcastToForms(this, bcEverything, 0);
}

void TFrmDichotomize::BroadcastReceived(int ChangeBits, int NewData) {
  // Returns before the bits are looked at, so that no copy of the table is taken for a window that
  // is closing.
  if (NewData == 1) {
    CloseFramedWindow(this);
    return;
  }
  if (ChangeBits & (bcValues | bcHeadings | bcMarks)) Refresh();
}
