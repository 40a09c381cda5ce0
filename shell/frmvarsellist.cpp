// The window of the variable-set repository.
#include "shell/frmvarsellist.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "foundation/numtotext.h"
#include "shell/commdata.h"
#include "shell/frmselbase.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"
#include "shell/varlists.h"
#include "shell/varsetrepos.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The menu is a child of view and each command is connected with view as its context, so the menu
// and the connections go away together with the list.
void AddMenu(QWidget *view,
             const std::vector<std::pair<const char *, std::function<void()>>> &items) {
  auto *menu = new QMenu(view);
  for (const auto &[caption, command] : items)
    QObject::connect(menu->addAction(QString::fromLatin1(caption)), &QAction::triggered, view,
                     command);
  // Only under this policy does Qt emit customContextMenuRequested. The signal gives a position
  // relative to the widget, while popup wants screen coordinates, hence mapToGlobal.
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, view,
                   [menu, view](const QPoint &pos) { menu->popup(view->mapToGlobal(pos)); });
}

}  // namespace

// Builds the controls and wires them up, but loads no sets: the lists are filled in showEvent, so
// the dialog can be created before the repository has content.
TFrmVarselList::TFrmVarselList(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmVarselList"));
  setWindowTitle(QStringLiteral("BF_Variable Repository"));
  resize(760, 420);
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  auto *help = new QToolButton(this);
  help->setText(QStringLiteral("?"));
  help->setToolTip(QStringLiteral("BF_Help"));
  connect(help, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("varselrepos")); });
  SButOK = new QToolButton(this);
  SButOK->setObjectName(QStringLiteral("SButOK"));
  SButOK->setText(QStringLiteral("OK"));
  SButOK->setToolTip(QStringLiteral("BF_transfer the selected variable set"));
  connect(SButOK, &QToolButton::clicked, this, &QDialog::accept);
  auto *filterLabel = new QLabel(QStringLiteral("BF_Filter"), this);
  EdFilter = new QLineEdit(this);
  EdFilter->setObjectName(QStringLiteral("EdFilter"));
  LblCount = new QLabel(QStringLiteral("0 [0]"), this);
  CBoxMatchByName = new QCheckBox(QStringLiteral("Match Variables by Name"), this);
  CBoxMatchByName->setObjectName(QStringLiteral("CBoxMatchByName"));
  for (QWidget *w : std::initializer_list<QWidget *>{help, SButOK, filterLabel, EdFilter, LblCount})
    top->addWidget(w);
  top->addStretch(1);
  top->addWidget(CBoxMatchByName);
  layout->addLayout(top);
  // textChanged also fires when code sets the text, so a filter set through Filter() takes effect
  // like a typed one.
  connect(EdFilter, &QLineEdit::textChanged, this, [this] { FilterChanged(); });

  auto *splitter = new QSplitter(this);
  RLVSelRepos = new TReportListView(splitter);
  RLVSelRepos->setObjectName(QStringLiteral("RLVSelRepos"));
  RLVSelRepos->SetRowSelectMode(1);
  RLVarSet = new TReportListView(splitter);
  RLVarSet->setObjectName(QStringLiteral("RLVarSet"));
  RLVarSet->SetCommonHeaderVisible(true);
  RLVarSet->SetNrOfColumns(2);
  // Fixes the order: the repository stays on the left, the entries of one set on the right,
  // matching the sizes given below.
  splitter->addWidget(RLVSelRepos);
  splitter->addWidget(RLVarSet);
  splitter->setSizes({480, 260});
  layout->addWidget(splitter, 1);
  // Column widths are worked out while filling, so a moved splitter refills the list. The refill
  // ends in FilterChanged, which keeps the filter in force.
  connect(splitter, &QSplitter::splitterMoved, this, [this] { FillReposList(); });

  RLVSelRepos->OnClick = [this](QObject *) { ShowSet(RLVSelRepos->FirstSelectedRow()); };
  // ShowSet has to run before accept, because ChosenEntries reads the right-hand list and the
  // caller asks for it once the dialog has closed.
  RLVSelRepos->OnDblClick = [this](QObject *) {
    ShowSet(RLVSelRepos->FirstSelectedRow());
    accept();
  };
  // The identifier in column 2 gets an edit format of its own; it is the one cell that
  // RenameSelectedSet reads back after the row editor.
  RLVSelRepos->OnRequestEditFormat = [](QObject *, int col, int, QString &format) {
    format = col == 2 ? QStringLiteral("[s][400]") : QStringLiteral("[#s]");
  };
  AddMenu(RLVSelRepos, {{"BF_Change the name of the variable set", [this] { RenameSelectedSet(); }},
                        {"BF_Delete the selected variable set", [this] { DeleteSelectedSet(); }}});
  AddMenu(RLVarSet, {{"BF_Copy List of Variables into Windows Clipboard",
                      [this] { CopyListOfVariables(); }}});
}

// Resetting the window state undoes a minimized, maximized or full-screen state before the dialog
// is shown.
void TFrmVarselList::SetSelectionMode(bool Selecting) {
  setWindowState(Qt::WindowNoState);
  SButOK->setEnabled(Selecting);
  CBoxMatchByName->setEnabled(Selecting);
}

// Reads the displayed cells, not VarSetList, so the result is the set shown last, even if another
// row has been selected since without a click. List rows and columns count from 1.
std::vector<TVarSetEntry> TFrmVarselList::ChosenEntries() const {
  std::vector<TVarSetEntry> entries;
  for (int r = 1; r <= RLVarSet->NrOfRows(); ++r)
    entries.push_back({RLVarSet->GetElem(1, r), RLVarSet->GetElem(2, r)});
  return entries;
}

bool TFrmVarselList::MatchByName() const {
  return CBoxMatchByName->isChecked();
}

// Rebuilds the left list from VarSetList. Column 1 gets the position plus 1, the key by which
// SetIndexOfRow finds the set again after sorting; painting is held back until the rows are
// complete.
void TFrmVarselList::FillReposList() {
  RLVSelRepos->SetSuppressPaint(true);
  RLVSelRepos->Clear();
  RLVSelRepos->SetNrOfColumns(3);
  RLVSelRepos->SetColName(1, QStringLiteral("##"));
  RLVSelRepos->SetColName(2, QStringLiteral("Identifier"));
  RLVSelRepos->SetColName(3, QStringLiteral("Variables"));
  RLVSelRepos->SetNrOfRows(int(VarSetList.size()));
  for (int i = 0; i < VarSetList.size(); ++i) {
    RLVSelRepos->SetElem(1, i + 1, Decimal(i + 1, 3));
    RLVSelRepos->SetElem(2, i + 1, VarSetIdentifier(VarSetList[i]));
    RLVSelRepos->SetElem(3, i + 1, VarSetSummary(VarSetList[i]));
  }
  RLVSelRepos->AutoColWidth(1, true, 20);
  RLVSelRepos->AutoColWidth(2, true, 8);
  RLVSelRepos->ExpandColWidth(3, 4);
  RLVSelRepos->SetSuppressPaint(false);
  RLVarSet->SetCommonHeader(QStringLiteral("Dataset:"));
  RLVarSet->SetColName(1, QStringLiteral("Index"));
  RLVarSet->SetColName(2, QStringLiteral("Name of Variables"));
  RLVarSet->AutoColWidth(1, true, 8);
  RLVarSet->AutoColWidth(2, true, 8);
  // The new rows know nothing of the text in EdFilter, so the filter, the sorting and the count
  // are applied again.
  FilterChanged();
}

// With a filter text the identifier and variables columns are searched and sorting by the user is
// switched off. An empty text enables all rows again, sorts by number and gives sorting back.
void TFrmVarselList::FilterChanged() {
  const QString filter = EdFilter->text();
  if (!filter.isEmpty()) {
    RLVSelRepos->FilterAndSort(filter, {2, 3}, true, fmSimple, -1, true);
    RLVSelRepos->SetSortEnabled(false);
    RLVSelRepos->SetTopRow(1);
  } else {
    RLVSelRepos->EnableAllRows();
    RLVSelRepos->Sort(1, 2, true);
    RLVSelRepos->SetSortEnabled(true);
  }
  // The label shows matching rows, then all rows in brackets: a filter that leaves 3 of 12 sets
  // gives "3 [12]", an empty one "12 [12]".
  const int enabled = filter.isEmpty() ? RLVSelRepos->NrOfRows() : RLVSelRepos->NumEnabledRows();
  LblCount->setText(QString::number(enabled) + QStringLiteral(" [") +
                    QString::number(RLVSelRepos->NrOfRows()) + u']');
}

// Sorting moves rows, so a row number says nothing about the position in VarSetList; the number in
// column 1 does. With 12 sets, "12" gives index 11, while "13", "0" or a cell that is no whole
// number gives -1. A Row below 1 is turned away before the cell is read.
int TFrmVarselList::SetIndexOfRow(int Row) const {
  int number = 0;
  if (Row < 1 || !WholeIntOfText(RLVSelRepos->GetElem(1, Row), number)) return -1;
  return number >= 1 && number <= VarSetList.size() ? number - 1 : -1;
}

// A row without a valid set leaves the right-hand list as it was. The line is held by reference,
// so VarSetList must not change until the list is filled.
void TFrmVarselList::ShowSet(int Row) {
  const int ix = SetIndexOfRow(Row);
  if (ix < 0) return;
  const QString &line = VarSetList[ix];
  const std::vector<TVarSetEntry> entries = VarSetEntries(line);
  RLVarSet->SetSuppressPaint(true);
  RLVarSet->SetCommonHeader(QStringLiteral("Dataset: ") + VarSetIdentifier(line));
  RLVarSet->SetNrOfRows(int(entries.size()));
  RLVarSet->SetColName(2, QStringLiteral("Name of Variables [%1]").arg(entries.size()));
  for (int r = 1; r <= int(entries.size()); ++r) {
    RLVarSet->SetElem(1, r, entries[r - 1].Index);
    RLVarSet->SetElem(2, r, entries[r - 1].Name);
  }
  RLVarSet->AutoColWidth(1, true, 8);
  RLVarSet->ExpandColWidth(2, 4);
  RLVarSet->SetSuppressPaint(false);
}

void TFrmVarselList::ReportSaveError(const QString &Error) {
  MsgDialog(Translator->Translate(QStringLiteral("MSG_fileaccess_error"),
                                  {WorkDir + VarSetFileName, Error}),
            mtError, {mbOK}, 0);
}

// The index is taken before the row editor opens, so it does not depend on what is edited. The
// editor writes into the list row itself, from which the new identifier is then read; anything but
// OK ends here without touching the repository.
void TFrmVarselList::RenameSelectedSet() {
  const int row = RLVSelRepos->FirstSelectedRow();
  const int ix = SetIndexOfRow(row);
  if (ix < 0) return;
  if (RLVSelRepos->EditRowEntries(row, -1, -1, QStringLiteral("Please edit the identifier"),
                                  QStringLiteral("OK"), QStringLiteral("Cancel")) != mrOk)
    return;
  if (QString error; !RenameVarSet(ix, RLVSelRepos->GetElem(2, row), error)) ReportSaveError(error);
  // Refilling also after a failed save replaces the typed text by what VarSetList really holds.
  FillReposList();
}

void TFrmVarselList::DeleteSelectedSet() {
  const int ix = SetIndexOfRow(RLVSelRepos->FirstSelectedRow());
  if (ix < 0) return;
  if (QString error; !DeleteVarSet(ix, error)) ReportSaveError(error);
  // The numbers in column 1 must follow the new positions: once set 3 is gone, the former set 4
  // has index 2 and has to show 3, or the next command would hit the wrong set.
  FillReposList();
}

void TFrmVarselList::CopyListOfVariables() {
  CopyVarListToClipboard(*RLVarSet->FRLData, 1, 2, true);
}

// Filling at each show picks up sets stored since the dialog was last open. Translator may still
// be null.
void TFrmVarselList::showEvent(QShowEvent *event) {
  if (Translator) Translator->TranslateComponent(this);
  FillReposList();
  QDialog::showEvent(event);
}

// QDialog rejects on Escape, so the key is swallowed here unless CloseOnEscape is set and no
// calculation is running. Other keys pass through unchanged.
void TFrmVarselList::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && !(CloseOnEscape && !CalculationRunning)) return;
  QDialog::keyPressEvent(event);
}

TFrmVarselList *FrmVarselList() {
  return SharedDialog<TFrmVarselList>(QStringLiteral("TFrmVarselList"));
}
