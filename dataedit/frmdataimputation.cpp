// The data imputation window.
#include "dataedit/frmdataimputation.h"

#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmfillcontrols.h"
#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "shell/currentdataset.h"
#include "shell/frmfilecommands.h"
#include "shell/frmwindowframe.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows how many cells are empty or imputed in each column or row of the current data table and
// fills the empty ones of the ticked lines. Ticks in the list decide what SButImputeClick hands to
// ImputeTable, which works on a copy on a worker thread. A backup taken just before that serves
// the undo button. Impute, undo and reset all end in AfterChange, which tells the other windows
// and rebuilds the list from the table. The direction buttons decide whether a line number means a
// column or a row, so the list is rebuilt whenever the user clicks one.
constexpr int ColNumber = 1, ColName = 2, ColData = 3;
// Used both for the minimum width and for stretching the name column, so that the two agree.
constexpr int NameRightMargin = 10;

// A line without positions gives 0 instead of a division by zero. 100.0 forces floating-point
// arithmetic: 3 of 40 is 7.5, not 7.
QString Percent(int Count, int Positions) {
  return strff(Positions > 0 ? 100.0 * Count / Positions : 0, 1, 1);
}

}  // namespace

TFrmDataImputation::TFrmDataImputation(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmDataImputation"));
  setWindowTitle(QStringLiteral("BF_Imputation of Missing Data"));
  auto *layout = new QHBoxLayout(this);
  RLVars = CheckList(this, "RLVars", ColData);
  RLVars->OnCheckedChange = [this](QObject *, bool &, int, int) { UpdateImputeButton(); };
  layout->addWidget(RLVars, 1);
  auto *side = new QVBoxLayout;
  auto *dir = new QGroupBox(this);
  auto *dv = new QVBoxLayout(dir);
  RButColumnwise = new QRadioButton(QStringLiteral("BF_Columnwise"), dir);
  RButColumnwise->setObjectName(QStringLiteral("RButColumnwise"));
  RButRowwise = new QRadioButton(QStringLiteral("BF_Rowwise"), dir);
  RButRowwise->setObjectName(QStringLiteral("RButRowwise"));
  RButColumnwise->setChecked(true);
  dv->addWidget(RButColumnwise);
  dv->addWidget(RButRowwise);
  side->addWidget(dir);
  // Radio buttons exclude each other among the children of one parent, so a group box of its own
  // keeps the method independent of the direction.
  auto *meth = new QGroupBox(this);
  meth->setObjectName(QStringLiteral("RGImpuMeth"));
  auto *mv = new QVBoxLayout(meth);
  // The place of a text is the method's number: SButImputeClick casts the index of the checked
  // button to TImputeMethod, so the order here and in that enum must agree. InitVarList rewrites
  // entries 1 and 2 to suit the direction.
  const char *texts[] = {"BF_Mean Fill", "BF_Propagate Down", "BF_Propagate Up",
                         "BF_Linear Interpolation"};
  for (int i = 0; i < 4; ++i) {
    RGImpuMeth[size_t(i)] = new QRadioButton(QLatin1String(texts[i]), meth);
    mv->addWidget(RGImpuMeth[size_t(i)]);
  }
  RGImpuMeth[0]->setChecked(true);
  side->addWidget(meth);
  CBoxAddNoise = new QCheckBox(QStringLiteral("BF_Add Gaussian Noise"), this);
  CBoxAddNoise->setObjectName(QStringLiteral("CBoxAddNoise"));
  NIONoise = FillNumInput(this, "NIONoise", "BF_Amplitude", itFloat, 0.01, 2, 0.1);
  NIONoise->SetButIncrem(0.01);
  // Matches the unticked box at the start; from then on the toggled connection below keeps the two
  // in step.
  NIONoise->setEnabled(false);
  side->addWidget(CBoxAddNoise);
  side->addWidget(NIONoise);
  SButSelectAll = FillButton(this, "SButSelectAll", QStringLiteral("BF_Select All"));
  SButDeselectAll = FillButton(this, "SButDeselectAll", QStringLiteral("BF_Deselect All"));
  SButImpute =
      FillButton(this, "SButImpute", QStringLiteral("BF_Impute"), "BF_perform data imputation");
  SButOops = FillButton(this, "SButOops", QStringLiteral("BF_Undo"), "BF_undo the imputation");
  SButEmptyImp = FillButton(this, "SButEmptyImp", QStringLiteral("BF_Reset"),
                            "BF_reset all imputed cells to empty state");
  SButImpute->setEnabled(false);
  // There is nothing to undo until SButImputeClick has taken a backup.
  SButOops->setEnabled(false);
  auto *sel = new QHBoxLayout;
  sel->addWidget(SButSelectAll);
  sel->addWidget(SButDeselectAll);
  side->addLayout(sel);
  auto *act = new QHBoxLayout;
  for (QToolButton *b : {SButImpute, SButOops, SButEmptyImp}) act->addWidget(b);
  side->addLayout(act);
  side->addStretch();
  side->addLayout(HelpAndMDIButtons(this, QStringLiteral("data_imputation")));
  layout->addLayout(side);

  // Qt emits clicked for the user's click but not for setChecked, so presetting a button in code
  // does not rebuild the list.
  for (QRadioButton *b : {RButColumnwise, RButRowwise})
    connect(b, &QRadioButton::clicked, this, [this] { InitVarList(); });
  connect(CBoxAddNoise, &QCheckBox::toggled, NIONoise, &QWidget::setEnabled);
  connect(SButSelectAll, &QToolButton::clicked, this, [this] {
    // The marks are set in the list's data object, so the list is notified with Changed and the
    // button is updated by hand.
    RLVars->FRLData->SetAllMarks(ColData, true, true);
    RLVars->Changed();
    UpdateImputeButton();
  });
  connect(SButDeselectAll, &QToolButton::clicked, this, [this] {
    RLVars->FRLData->SetAllMarks(ColData, false, false);
    RLVars->Changed();
    UpdateImputeButton();
  });
  connect(SButImpute, &QToolButton::clicked, this, [this] { SButImputeClick(); });
  connect(SButOops, &QToolButton::clicked, this, [this] { SButOopsClick(); });
  connect(SButEmptyImp, &QToolButton::clicked, this, [this] { SButEmptyImpClick(); });
  // Has to follow the building of the controls, as it can only reach children that exist by then.
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmDataImputation"), QStringLiteral("Data Imputation"),
                     fcFree);
  resize(620, 420);
}

bool TFrmDataImputation::Rowwise() const {
  return RButRowwise->isChecked();
}

// The constructor leaves the list empty; it is filled here, and again at every later showing, so
// changes made while the window was hidden are picked up.
void TFrmDataImputation::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  InitVarList();
}

// Rebuilds headings, counts and ticks from the table for the chosen direction. Ticks on lines that
// still have empty cells are not touched by the loop; the others are cleared.
void TFrmDataImputation::InitVarList() {
  const TDataTable &t = CurrentDataTable();
  const bool rw = Rowwise();
  RGImpuMeth[1]->setText(
      FillTr(rw ? QStringLiteral("Propagate Right") : QStringLiteral("Propagate Down")));
  RGImpuMeth[2]->setText(
      FillTr(rw ? QStringLiteral("Propagate Left") : QStringLiteral("Propagate Up")));
  const int lines = rw ? t.NrOfRows() : t.NrOfColumns();
  RLVars->SetSuppressPaint(true);
  RLVars->SetNrOfColumns(3);
  RLVars->SetNrOfRows(lines);
  RLVars->SetColCheckMode(ColData, cmBox);
  RLVars->SetCommonHeader(
      FillTr(rw ? QStringLiteral("List of Observations") : QStringLiteral("List of Variables")));
  RLVars->SetColName(ColNumber, QStringLiteral("###"));
  RLVars->SetColName(ColName,
                     FillTr(rw ? QStringLiteral("Observation") : QStringLiteral("Variable")));
  RLVars->SetColName(ColData, FillTr(QStringLiteral("Data to be imputed")));
  for (int k = 1; k <= lines; ++k) {
    const TLineCounts n = CountLine(t, rw, k);
    // Padded with zeros to four digits: 7 becomes 0007, while 12345 is shown in full.
    RLVars->SetElem(ColNumber, k, QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0')));
    RLVars->SetElem(ColName, k, rw ? t.RowName(k) : t.ColName(k));
    QString text;
    // Empty cells take precedence: a line of 40 positions with 2 empty and 3 imputed cells reports
    // only 2 missing, which is 5 percent. The imputed count appears once no cell is empty.
    if (n.Empty >= 1)
      text = QString::number(n.Empty) + u' ' + FillTr(QStringLiteral("missing")) +
             QStringLiteral(" (") + Percent(n.Empty, n.Positions) + QStringLiteral("%)");
    else if (n.Imputed >= 1)
      text = QString::number(n.Imputed) + u' ' + FillTr(QStringLiteral("imputed")) +
             QStringLiteral(" (") + Percent(n.Imputed, n.Positions) + QStringLiteral("%)");
    else
      text = FillTr(QStringLiteral("(no missing values)"));
    RLVars->SetElem(ColData, k, text);
    RLVars->SetRowEnabled(k, n.Empty >= 1);
    // A line that has just been filled may still carry its tick; without this it would go on
    // counting as chosen.
    if (n.Empty == 0) RLVars->SetElemChecked(ColData, k, false);
  }
  // The two outer columns get their widths first, because the name column is stretched afterwards
  // to suit them.
  for (int c : {ColNumber, ColData}) RLVars->AutoColWidth(c, true, 24);
  // The stretched name column never gets so narrow that its heading is cut, however long the
  // other columns are in the language shown.
  RLVars->setMinimumWidth(RLVars->WidthShowingHeading(ColName, NameRightMargin));
  RLVars->ExpandColWidth(ColName, NameRightMargin);
  RLVars->SetSuppressPaint(false);
  // The loop may have cleared the last tick, so the button has to be looked at again.
  UpdateImputeButton();
}

void TFrmDataImputation::UpdateImputeButton() {
  SButImpute->setEnabled(!CheckedRows(RLVars, ColData).empty());
}

void TFrmDataImputation::AfterChange() {
  UpdateImputeButton();
  BroadcastToForms(this, bcValues, 0);
  InitVarList();
}

void TFrmDataImputation::SButImputeClick() {
  // Asked first, so the user does not answer the question about categorial variables only to be
  // refused afterwards.
  if (RefusedWhileBusy()) return;
  const bool rw = Rowwise();
  // Read before the work starts, since AfterChange rebuilds the list and clears the ticks of
  // filled lines.
  const TIntArray lines = CheckedRows(RLVars, ColData);
  TDataTable &t = CurrentDataTable();
  const QString categorial = CategorialTargets(t, rw, lines);
  if (!categorial.isEmpty() &&
      MsgDialog(Translated(QStringLiteral("MSG_CATVARS_USE_ORDINALS"), {categorial}),
                mtConfirmation, {mbYes, mbCancel}, 0) != mrYes)
    return;
  TImputeOptions o;
  o.Rowwise = rw;
  for (int i = 0; i < 4; ++i)
    if (RGImpuMeth[size_t(i)]->isChecked()) o.Method = TImputeMethod(i);
  // An unticked box means amplitude 0, whatever number still stands in the disabled field.
  o.Noise = CBoxAddNoise->isChecked() ? NIONoise->Value() : 0;
  // Must come before the change, as the backup has to see the table with its cells still empty.
  EmptyBackup.Take(t);
  SButOops->setEnabled(true);
  TIntArray skipped;
  // Capturing by reference works because ChangeDataOnWorker returns only after the worker has
  // ended; skipped is therefore complete when the loop below reads it.
  ChangeDataOnWorker([&](TDataTable &copy) { skipped = ImputeTable(copy, lines, o); });
  for (const int line : skipped)
    MsgDialog(Translated(QStringLiteral("MSG_IMPUTE_MIN2VALS"),
                         {FillTr(rw ? QStringLiteral("object") : QStringLiteral("variable")),
                          QString::number(line)}),
              mtError, {mbOK}, 0);
  AfterChange();
}

void TFrmDataImputation::SButOopsClick() {
  TDataTable &t = CurrentDataTable();
  // If the backup no longer fits the table, nothing is changed and the button stays enabled.
  if (!EmptyBackup.Fits(t)) {
    ErrorBox(Translated(QStringLiteral("MSG_IMPUTE_UNDO_SIZE")));
    return;
  }
  EmptyBackup.Undo(t);
  SButOops->setEnabled(false);
  AfterChange();
}

void TFrmDataImputation::SButEmptyImpClick() {
  if (!ConfirmBox(Translated(QStringLiteral("MSG_RESETIMPUTEDVALS")))) return;
  ResetImputedCells(CurrentDataTable());
  // The backup belongs to the state before the reset, so it is no longer offered.
  SButOops->setEnabled(false);
  AfterChange();
}

void TFrmDataImputation::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData == 1) {
    CloseFramedWindow(this);
    return;
  }
  // A change of values or marks also covers headings, because InitVarList writes the names too. A
  // change of headings alone replaces just the names and leaves counts and ticks as they are.
  if (ChangeBits & (bcValues | bcMarks)) {
    InitVarList();
  } else if (ChangeBits & bcHeadings) {
    const TDataTable &t = CurrentDataTable();
    RLVars->SetSuppressPaint(true);
    for (int k = 1; k <= RLVars->NrOfRows(); ++k)
      RLVars->SetElem(ColName, k, Rowwise() ? t.RowName(k) : t.ColName(k));
    RLVars->SetSuppressPaint(false);
  }
}
