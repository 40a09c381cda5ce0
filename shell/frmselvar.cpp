// The variable selection dialog.
#include "shell/frmselvar.h"

#include "controls/matview.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/frmvarsellist.h"
#include "shell/progdirs.h"
#include "shell/varsetrepos.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

// Lets the user pick columns of a table, adding an every n-th choice and named variable sets to
// the shared dialog frame. InitSelVar loads the table, PrepareSelectVars can then preselect
// columns, and the selection is read back through the model. Sets from the repository are matched
// against the names in the list, marked there and copied to the model by ListToFlags.
TFrmSelVar::TFrmSelVar(QWidget *parent) : TFrmSelBase(parent, true) {
  setObjectName(QStringLiteral("FrmSelVar"));
  ToolButton(FSButNth, "SButNth", QStyle::SP_FileDialogListView, "BF_select every n-th variable",
             [this] { SelectEveryNth(); });
  NIO2Div = new TNumIO2(this);
  NIO2Div->setObjectName(QStringLiteral("NIO2Div"));
  NIO2Div->SetInputFormat(itInt);
  NIO2Div->SetLeftText(QStringLiteral("n="));
  NIO2Div->SetRangeLow(2);
  NIO2Div->SetRangeHigh(50);
  NIO2Div->SetValue(5);
  NIO2Div->setFixedWidth(90);
  FTopBar->addWidget(NIO2Div);
  ToolButton(FSButRepos, "SButRepos", QStyle::SP_DirOpenIcon,
             "BF_select a set of variables from the repository",
             [this] { SelectVarSetFromRepository(); });
  FTopBar->addStretch(1);

  auto *menu = new QMenu(this);
  connect(menu->addAction(QStringLiteral("BF_Store Variable Set in Repository")),
          &QAction::triggered, this, [this] { StoreVarSetInRepository(); });
  FMenSelectSet = menu->addAction(QStringLiteral("BF_Select a Variable Set from Repository"));
  connect(FMenSelectSet, &QAction::triggered, this, [this] { SelectVarSetFromRepository(); });
  for (QWidget *view : {static_cast<QWidget *>(MatView1), static_cast<QWidget *>(FList)}) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // One menu serves both views. The position arrives in the coordinates of the view that was
    // clicked, so that view is captured to convert it.
    connect(view, &QWidget::customContextMenuRequested, this,
            [menu, view](const QPoint &pos) { menu->popup(view->mapToGlobal(pos)); });
  }
}

namespace {

// The columns with their scales in the user's language.
void FillTranslatedColumnList(TRLData &List, const TDataTable &Data) {
  FillColumnList(List, Data);
  // Replaces column 2 in place; InitSel measures the columns after this, so the widths fit the
  // translated words.
  for (int r = 1; r <= List.NrOfRows(); ++r)
    List.SetElem(2, r, Translator->Translate(List.GetElem(2, r)));
}

}  // namespace

void TFrmSelVar::InitSelVar(TDataTable *DataContainer, bool MultiSel, const QString &Caption) {
  InitSel(DataContainer, MultiSel, Caption, QStringLiteral("Type"), FillTranslatedColumnList);
}

void TFrmSelVar::PrepareSelectVars(const TReportListView *VarList) {
  // Unlike the object dialog, the columns are collected at once, without waiting for OK.
  Preselect(ListedNumbers(VarList), true);
}

void TFrmSelVar::PrepareSelectVars(int varix) {
  Preselect({varix}, true);
}

void TFrmSelVar::SetSelCol(int ix, bool flag) {
  FModel.SetFlag(ix, flag);
  // Collecting here keeps the collected columns in step with the flag, which SetSelRow in the
  // object dialog leaves undone.
  FModel.Collect();
  ShowFlags();
}

void TFrmSelVar::SelectEveryNth() {
  FModel.SelectEveryNth(NIO2Div->IntegerValue());
  ShowFlags();
}

void TFrmSelVar::StoreVarSetInRepository() {
  std::vector<std::pair<int, QString>> columns;
  // Pairs each selected list row, which is the column number, with the name in list column 3: rows
  // 2 and 5 give 2 and 5 with their names.
  for (int r = 1; r <= FList->NrOfRows(); ++r)
    if (FList->RowSelected(r)) columns.emplace_back(r, FList->GetElem(3, r));
  // A failure is reported with the file's path and the reason; the selection stays as it was.
  if (QString error; !AddVarSet(MakeVarSetLine(CurrentDataFile, columns), error))
    MsgDialog(Translator->Translate(QStringLiteral("MSG_fileaccess_error"),
                                    {WorkDir + VarSetFileName, error}),
              mtError, {mbOK}, 0);
}

void TFrmSelVar::SelectVarSetFromRepository() {
  TFrmVarselList *repos = FrmVarselList();
  repos->SetSelectionMode(true);
  // Cancelling leaves the present selection untouched.
  if (repos->exec() != QDialog::Accepted) return;
  QStringList names;
  for (int r = 1; r <= FList->NrOfRows(); ++r) names << FList->GetElem(3, r);
  // The chosen set replaces the earlier selection instead of adding to it.
  FList->DeselectAllRows();
  // names holds every row in list order, and the numbers returned are used directly as list rows,
  // which count from 1.
  for (int ix : MatchVarSet(repos->ChosenEntries(), names, repos->MatchByName()))
    FList->SetRowSelect(ix, true);
  ListToFlags();
  FList->ChangedSelection();
}

// The index is not needed: the first click of the pair has already passed its release through
// FModel.Click, so the column is chosen before the dialog closes.
void TFrmSelVar::MatViewDoubleClick(int) {
  accept();
}

QString TFrmSelVar::ItemName(int ix) const {
  return MatView1->DMatrix() ? MatView1->DMatrix()->ColName(ix) : QString();
}

std::vector<QWidget *> TFrmSelVar::MultiSelectControls() const {
  // A QAction is not a widget and cannot be part of the returned list, so it is switched here. The
  // pointer is null until the constructor has built the menu.
  if (FMenSelectSet) FMenSelectSet->setEnabled(MultiSelect());
  std::vector<QWidget *> controls = {FSButAll, FSButInvert};
  if (FSButNth)
    controls.insert(controls.end(), {FSButNth, static_cast<QWidget *>(NIO2Div), FSButRepos});
  return controls;
}

TFrmSelVar *FrmSelVar() {
  return SharedDialog<TFrmSelVar>(QStringLiteral("TFrmSelVar"));
}
