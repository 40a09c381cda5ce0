// The data-file browser.
#include "shell/frmdatalist.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "foundation/registryhelpers.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/commdata.h"
#include "shell/datafilescan.h"
#include "shell/frmselbase.h"
#include "shell/frmvarelo.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Without a translator the key itself is shown and the parameters are dropped.
QString Tr(const QString &key, const QStringList &params = {}) {
  return Translator ? Translator->Translate(key, params) : key;
}

void SetStatus(const QString &first, const QString &second) {
  if (!FrmVarelo) return;
  FrmVarelo->StatusPanel(0)->setText(first);
  FrmVarelo->StatusPanel(1)->setText(second);
}

QToolButton *Button(QWidget *parent, const char *name, const QString &text, const char *hint) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolTip(QLatin1String(hint));
  return b;
}

}  // namespace

// One dialog serves for opening files, for naming a file to save and for picking from a given
// list. SetUIMode chooses the use; ScanDataFiles or LoadDataFromTokenizedStringList fills the
// rows. OKClick or AnyFilesClick then puts the choice in Filename, which done() empties again
// unless the dialog was accepted.
TFrmDataList::TFrmDataList(QWidget *parent) : QDialog(parent), FScan(new TDataFileScan(this)) {
  setObjectName(QStringLiteral("FrmDataList"));
  setWindowTitle(QStringLiteral("BF_List of available data files"));
  resize(800, 480);
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  auto *help = Button(this, "SButHelp", QStringLiteral("?"), "BF_Help");
  SButOK = Button(this, "SButOK", QStringLiteral("OK"), "BF_OK");
  SButAnyFiles =
      Button(this, "SButAnyFiles", QStringLiteral("..."), "BF_Use Standard Windows Dialog");
  FLblFilter = new QLabel(QStringLiteral("BF_Filter:"), this);
  EdFilter = new QLineEdit(this);
  EdFilter->setObjectName(QStringLiteral("EdFilter"));
  LblFltNum = new QLabel(QStringLiteral("0 [0]"), this);
  LblFltNum->setObjectName(QStringLiteral("LblFltNum"));
  for (QWidget *w : std::initializer_list<QWidget *>{help, SButOK, SButAnyFiles, FLblFilter,
                                                     EdFilter, LblFltNum})
    top->addWidget(w);
  layout->addLayout(top);

  PnlFName = new QWidget(this);
  PnlFName->setObjectName(QStringLiteral("PnlFName"));
  auto *names = new QHBoxLayout(PnlFName);
  names->setContentsMargins(0, 0, 0, 0);
  EdFName = new QLineEdit(PnlFName);
  EdFName->setObjectName(QStringLiteral("EdFName"));
  EdComment = new QLineEdit(PnlFName);
  EdComment->setObjectName(QStringLiteral("EdComment"));
  names->addWidget(new QLabel(QStringLiteral("BF_Filename:"), PnlFName));
  names->addWidget(EdFName, 2);
  names->addWidget(new QLabel(QStringLiteral("BF_Comment:"), PnlFName));
  names->addWidget(EdComment, 1);
  layout->addWidget(PnlFName);

  RLDataFiles = new TReportListView(this);
  RLDataFiles->setObjectName(QStringLiteral("RLDataFiles"));
  RLDataFiles->SetNrOfColumns(2);
  RLDataFiles->SetRowSelectMode(1);
  layout->addWidget(RLDataFiles, 1);

  connect(help, &QToolButton::clicked, this, [this] { ShowHelpTopic(HelpTopicId); });
  connect(SButOK, &QToolButton::clicked, this, [this] { OKClick(); });
  connect(SButAnyFiles, &QToolButton::clicked, this, [this] { AnyFilesClick(); });
  connect(EdFilter, &QLineEdit::textChanged, this, [this] { FilterChanged(); });
  // Return in either field confirms the dialog. The event filter is needed here for Escape, which
  // eventFilter treats alike in each widget it watches.
  for (QLineEdit *edit : {EdFName, EdComment}) {
    connect(edit, &QLineEdit::returnPressed, this, [this] { OKClick(); });
    edit->installEventFilter(this);
  }
  EdFilter->installEventFilter(this);
  RLDataFiles->installEventFilter(this);
  // A greyed row cannot be picked.
  RLDataFiles->OnSelectCell = [this](QObject *, int, int gridRow, bool &canSelect) {
    // Turns the grid row into a list row counted from 1: with one heading row, grid row 1 is list
    // row 1. ChooseRow uses the reverse.
    canSelect = RLDataFiles->GetRowEnabled(gridRow - RLDataFiles->CountHeadRows() + 1);
    // Kept for OnDblClick. eventFilter clears it at each mouse press, so a press below the rows,
    // where no cell is selected, leaves it false.
    FPressOnRow = canSelect;
  };
  RLDataFiles->OnClick = [this](QObject *) { RowChosen(); };
  // A double click on a greyed row or below the rows chooses nothing.
  RLDataFiles->OnDblClick = [this](QObject *) {
    if (FPressOnRow) OKClick();
  };
  // Mouse presses reach the viewport and not the list itself, so it needs a filter of its own.
  RLDataFiles->viewport()->installEventFilter(this);

  auto *menu = new QMenu(this);
  QAction *copy = menu->addAction(QStringLiteral("BF_Copy Filename to Clipboard"));
  connect(copy, &QAction::triggered, this, [this] { CopyFNameToClipboard(); });
  RLDataFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RLDataFiles, &QWidget::customContextMenuRequested, this, [this, menu, copy](QPoint pos) {
    copy->setEnabled(RLDataFiles->FirstSelectedRow() > 0);
    menu->popup(RLDataFiles->mapToGlobal(pos));
  });

  FScan->OnProgress = [this](int count, const QString &folder) { ScanProgress(count, folder); };
  FScan->OnFinished = [this](const std::vector<TDataFileEntry> &e) { ScanFinished(e); };
}

void TFrmDataList::ScanDataFiles(const QString &Ext, const QString &InitialDir,
                                 const QString &MsgCaption) {
  FListGiven = false;
  FScannedExt = Ext.toLower();
  setWindowTitle(Tr(MsgCaption, {Tr(DataFileKindName(FScannedExt)), WorkDir}));
  // A folder that does not exist leaves the rows shown so far in place.
  if (!QFileInfo(InitialDir).isDir()) {
    MsgDialog(Tr(QStringLiteral("MSG_INVALID_DIRECTORY"), {InitialDir}), mtError, {mbOK}, 0);
    return;
  }
  // The running scan is stopped before the rows are cleared, so that its results do not land in
  // the new list.
  FScan->Cancel();
  RLDataFiles->Clear();
  RLDataFiles->SetNrOfColumns(2);
  RLDataFiles->SetColName(1, Tr(QStringLiteral("Filename")));
  RLDataFiles->SetColName(2, Tr(QStringLiteral("Date Modified")));
  // Ends in a slash from here on, because OKClick puts the file name straight behind it.
  FIniDir = InitialDir.endsWith(u'/') ? InitialDir : InitialDir + u'/';
  FScan->Start(FIniDir, DataFileKinds(FScannedExt));
}

bool TFrmDataList::Scanning() const {
  return FScan->Running();
}

void TFrmDataList::WaitForScan() {
  FScan->WaitForFinished();
}

void TFrmDataList::ScanProgress(int Count, const QString &Folder) {
  SetStatus(QString::number(Count), QStringLiteral("scanning directories: ") + Folder);
}

void TFrmDataList::ScanFinished(const std::vector<TDataFileEntry> &Entries) {
  RLDataFiles->SetSuppressPaint(true);
  RLDataFiles->SetNrOfRows(int(Entries.size()));
  // List rows count from 1, the entries from 0.
  for (int r = 1; r <= int(Entries.size()); ++r) {
    RLDataFiles->SetElem(1, r, Entries[r - 1].RelPath);
    RLDataFiles->SetElem(2, r, Entries[r - 1].Modified);
  }
  FitColumns();
  if (!SuppressSort) SortNewestFirst();
  RLDataFiles->SetSuppressPaint(false);
  SetStatus(QString(), QString());
  // Comes last, so that a filter typed during the scan is applied to the new rows, and the count
  // and the OK button follow.
  FilterChanged();
}

void TFrmDataList::SetUIMode(int mode) {
  FUIMode = mode;
  // The browser is shared: a comment typed for a saved model is not the next file's.
  EdComment->clear();
  if (mode >= 1 && mode <= 5) {
    // Modes 1, 2 and 5 list files and show the filter; 3 and 4 are lists without it. Modes 2 and 5
    // ask for a name to save under.
    const bool files = mode == 1 || mode == 2 || mode == 5;
    const bool saving = mode == 2 || mode == 5;
    SButAnyFiles->setVisible(files);
    SButOK->setEnabled(saving);
    for (QWidget *w : std::initializer_list<QWidget *>{FLblFilter, EdFilter, LblFltNum})
      w->setVisible(files);
    EdFName->setReadOnly(!saving);
    // This visibility is also the state that Saving() reads, so showing or hiding the panel
    // elsewhere would change what OK and Return do.
    PnlFName->setVisible(saving);
    RLDataFiles->SetNrOfColumns(mode == 4 ? 1 : 2);
    // In mode 5 AnyFilesClick takes an existing file without the overwrite question.
    CheckOverWrite = mode != 5;
  }
  resize(800, height());
  FitColumns();
}

void TFrmDataList::LoadDataFromTokenizedStringList(const QStringList &Lines,
                                                   const QString &MsgCaption) {
  // A scan still running would otherwise replace the given rows when it ends.
  FScan->Cancel();
  // With no folder OKClick returns the entry just as it stands in the list.
  FIniDir.clear();
  FListGiven = true;
  setWindowTitle(Tr(MsgCaption));
  RLDataFiles->SetSuppressPaint(true);
  RLDataFiles->SetNrOfRows(int(Lines.size()));
  // Rows greyed by the filter of an earlier file list would stand greyed in this one.
  RLDataFiles->EnableAllRows();
  RLDataFiles->DeselectAllRows();
  for (int r = 1; r <= int(Lines.size()); ++r) {
    // The text before the first # goes to column 1 and the next part to column 2. "a#b#c" gives a
    // and b; a line without # leaves column 2 empty.
    const QStringList parts = Lines[r - 1].split(u'#');
    RLDataFiles->SetElem(1, r, parts.value(0));
    RLDataFiles->SetElem(2, r, parts.value(1));
  }
  FitColumns();
  RLDataFiles->SetSuppressPaint(false);
}

bool TFrmDataList::FilterShown() const {
  // isHidden() reports the choice SetUIMode made even before the dialog is on screen, when
  // isVisible() would still be false.
  return !EdFilter->isHidden();
}

void TFrmDataList::FilterChanged() {
  const QString filter = EdFilter->text();
  const int all = RLDataFiles->NrOfRows();
  if (!filter.isEmpty()) {
    // The matches come first, newest first, so the keys reach them before any greyed row.
    RLDataFiles->FilterAndSort(filter, {1}, true, fmSimple, SuppressSort ? -1 : 2, false);
    // Sorting by a heading would mix the greyed rows in among the matches, so it is off while a
    // filter is set.
    RLDataFiles->SetSortEnabled(false);
    RLDataFiles->SetTopRow(1);
    LblFltNum->setText(FilterCountText(RLDataFiles->NumEnabledRows(), all));
  } else {
    RLDataFiles->EnableAllRows();
    if (!SuppressSort) {
      SortNewestFirst();
      RLDataFiles->SetSortEnabled(true);
    }
    LblFltNum->setText(FilterCountText(all, all));
  }
  if (RLDataFiles->FirstSelectedRow() == 0) RLDataFiles->DeselectAllRows();
  UpdateOK();
}

bool TFrmDataList::Saving() const {
  return !PnlFName->isHidden();
}

void TFrmDataList::UpdateOK() {
  // A name can be typed when saving, so OK is ready at once; otherwise a row has to be selected.
  SButOK->setEnabled(Saving() || RLDataFiles->FirstSelectedRow() > 0);
}

void TFrmDataList::RowChosen() {
  // When saving, this offers the name of the picked file for overwriting or editing.
  if (const int r = RLDataFiles->FirstSelectedRow(); r > 0)
    EdFName->setText(RLDataFiles->GetElem(1, r));
  UpdateOK();
}

// The starting row counts too. With rows 2 and 3 of 5 greyed, row 2 and step 1 give 4, row 3 and
// step -1 give 1. 0 means that there is none, also when the start lies outside the list.
int TFrmDataList::EnabledRowFrom(int row, int step) const {
  for (int r = row; r >= 1 && r <= RLDataFiles->NrOfRows(); r += step)
    if (RLDataFiles->GetRowEnabled(r)) return r;
  return 0;
}

void TFrmDataList::ChooseRow(int row) {
  // Accepts the 0 of EnabledRowFrom, so callers need not test for an empty list or one without
  // matches.
  if (row <= 0) return;
  RLDataFiles->SelectRow(row);
  RLDataFiles->SetCurrentGridRow(row - 1 + RLDataFiles->CountHeadRows());
  const int visible = std::max(1, RLDataFiles->VisibleRowCount());
  if (row < RLDataFiles->TopRow()) RLDataFiles->SetTopRow(row);
  // Scrolls just far enough: with 10 visible rows from row 1 on, choosing row 15 makes row 6 the
  // top one and 15 the last.
  if (row >= RLDataFiles->TopRow() + visible) RLDataFiles->SetTopRow(row - visible + 1);
  RowChosen();
}

void TFrmDataList::KeepOrChooseFirstMatch() {
  if (RLDataFiles->FirstSelectedRow() == 0) ChooseRow(EnabledRowFrom(1, 1));
}

// Up, Down, the page keys, Home and End move among the rows that are not greyed.
bool TFrmDataList::MoveSelection(int key) {
  const int n = RLDataFiles->NrOfRows();
  const int current = RLDataFiles->FirstSelectedRow();
  // One row less than is visible, so a page step keeps a row of the old page in view; at least 1
  // in a very low list.
  const int page = std::max(1, RLDataFiles->VisibleRowCount() - 1);
  int target = 0;
  if (current == 0 && key != Qt::Key_End) {
    target = EnabledRowFrom(1, 1);
  } else if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
    // Counts only rows that are not greyed. Page Down with a step of 9 and three matches left
    // stops at the last of them; with none left target stays 0 and the selection does not move.
    for (int moves = key == Qt::Key_Down ? 1 : page, r = current; moves > 0; --moves)
      if (const int next = EnabledRowFrom(r + 1, 1); next > 0) target = r = next;
  } else if (key == Qt::Key_Up || key == Qt::Key_PageUp) {
    for (int moves = key == Qt::Key_Up ? 1 : page, r = current; moves > 0; --moves)
      if (const int next = EnabledRowFrom(r - 1, -1); next > 0) target = r = next;
  } else if (key == Qt::Key_Home) {
    target = EnabledRowFrom(1, 1);
  } else if (key == Qt::Key_End) {
    target = EnabledRowFrom(n, -1);
  } else {
    return false;
  }
  ChooseRow(target);
  return true;
}

// Return in the filter: the one row a filter leaves is loaded; otherwise the first match is
// picked, and a second Return loads it.
void TFrmDataList::FilterReturn() {
  if (Saving()) {
    EdFName->setFocus();
    EdFName->selectAll();
    return;
  }
  const int first = EnabledRowFrom(1, 1);
  if (first == 0) return;
  // Looks for a second match behind the first; without one there is nothing to choose between.
  const bool single = EnabledRowFrom(first + 1, 1) == 0;
  if (single || RLDataFiles->FirstSelectedRow() > 0) {
    if (RLDataFiles->FirstSelectedRow() == 0) ChooseRow(first);
    OKClick();
    return;
  }
  ChooseRow(first);
  // The second Return then arrives at the list, where eventFilter calls OKClick.
  RLDataFiles->setFocus();
}

void TFrmDataList::SortNewestFirst() {
  // Column 2 holds the modification date that ScanFinished put there.
  RLDataFiles->Sort(2, 1, false, true);
}

void TFrmDataList::FitColumns() {
  if (RLDataFiles->NrOfColumns() >= 2) {
    // Column 2 is fitted to its content first, so that the file names can expand into the width it
    // leaves.
    RLDataFiles->AutoColWidth(2, true, 8);
    RLDataFiles->ExpandColWidth(1, 4);
  } else {
    RLDataFiles->ExpandColWidth(1, 4);
  }
}

void TFrmDataList::OKClick() {
  if (Saving()) {
    // A relative name, typed or picked from the list, names a file of the folder shown.
    Filename = EdFName->text();
    // With the folder "data/" the name "run1" becomes "data/run1", while an absolute path stays as
    // typed. An empty name stays empty and does not turn into the bare folder.
    if (!FIniDir.isEmpty() && !Filename.trimmed().isEmpty() && QFileInfo(Filename).isRelative())
      Filename = FIniDir + Filename;
  } else {
    const int r = RLDataFiles->FirstSelectedRow();
    // Without a selected row the dialog is still accepted, with an empty Filename.
    Filename = r > 0 ? FIniDir + RLDataFiles->GetElem(1, r) : QString();
  }
  accept();
}

void TFrmDataList::CopyFNameToClipboard() {
  const int r = RLDataFiles->FirstSelectedRow();
  if (r <= 0) return;
  WriteActionLog(1, QStringLiteral("[ ] FrmDataList.CopyFNameClipboard"));
  // Copies the name as listed, without the folder in FIniDir.
  QApplication::clipboard()->setText(RLDataFiles->GetElem(1, r));
}

void TFrmDataList::AnyFilesClick() {
  if (Saving()) {
    TUnivSaveDialog dialog(this);
    dialog.SetForbiddenDir(ScratchDir);
    dialog.SetFileName(EdFName->text());
    // For the extension "abc" this gives filter="ABC Files|*.abc".
    dialog.SetParameters(QStringLiteral("filter=\"") + FScannedExt.toUpper() +
                         QStringLiteral(" Files|*.") + FScannedExt + u'"');
    dialog.SetParentWnd(this);
    dialog.OnOverwrite = [this](QObject *, const QString &name, TModalResult &reply) {
      reply = CheckOverWrite ? MsgDialog(Tr(QStringLiteral("MSG_file_overwrite"), {name}),
                                         mtConfirmation, {mbYes, mbNo, mbCancel}, 0)
                             : mrYes;
    };
    dialog.OnForbiddenDir = [](QObject *, const QString &, TModalResult &reply) {
      reply = MsgDialog(Tr(QStringLiteral("MSG_WORKTEMP_FORBIDDEN")), mtConfirmation,
                        {mbYes, mbNo, mbCancel}, 0);
    };
    // Cancelling the save dialog returns to this browser, which stays open.
    if (!dialog.Execute()) return;
    EdFName->setText(dialog.FileName());
    Filename = dialog.FileName();
    accept();
    return;
  }
  QString patterns;
  // The kinds "abc" and "xyz" give "*.abc *.xyz "; the last blank is trimmed off below.
  for (const QString &kind : DataFileKinds(FScannedExt))
    patterns += QStringLiteral("*.") + kind + u' ';
  const QString last = GetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("LastDataDir"));
  const QString name = QFileDialog::getOpenFileName(
      FrmVarelo ? static_cast<QWidget *>(FrmVarelo) : this, QString(),
      last.isEmpty() ? WorkDir : last,
      FScannedExt.toUpper() + QStringLiteral(" Files (") + patterns.trimmed() + u')');
  if (name.isEmpty()) return;
  // If the registry refuses the value, only the remembered folder is lost; the chosen file is
  // still accepted.
  try {
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("LastDataDir"),
                QFileInfo(name).absolutePath() + u'/');
  } catch (const ERegistryException &) {
  }
  // The file dialog gives a full path, so FIniDir is not put in front of it.
  Filename = name;
  accept();
}

void TFrmDataList::showEvent(QShowEvent *event) {
  RLDataFiles->SetSortEnabled(!SuppressSort);
  if (Translator) Translator->TranslateComponent(this);
  RLDataFiles->SetLeftCol(1);
  RLDataFiles->SetColWidths(2, 130);
  RLDataFiles->ExpandColWidth(1, 4);
  if (!SuppressSort) SortNewestFirst();
  if (FilterShown()) {
    // Called directly because setText signals only a changed text: an empty stored filter in an
    // empty field would otherwise leave the count and the OK button out of date.
    FilterChanged();
    EdFilter->setText(GetRegValue(HKEY_CURRENT_USER, MainRegKey, FilterValueName()));
  }
  QDialog::showEvent(event);
  // Repeated after the base class has handled the show event, for the size the dialog then has.
  FitColumns();
  if (FUIMode == 2 || FUIMode == 5) {
    EdFName->setFocus();
    EdFName->selectAll();
  } else if (FilterShown()) {
    EdFilter->setFocus();
  } else if (FListGiven) {
    // A given list opens on its first row, ready for Return.
    RLDataFiles->DeselectAllRows();
    ChooseRow(EnabledRowFrom(1, 1));
    // Needed for an empty list, where ChooseRow returns before it reaches UpdateOK.
    UpdateOK();
    RLDataFiles->setFocus();
  }
}

void TFrmDataList::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  FitColumns();
}

void TFrmDataList::EscapePressed() {
  // With CloseOnEscape off or a calculation running, the first Escape only empties the filter and
  // the next one closes; with an empty filter one is enough.
  if (CloseOnEscape && !CalculationRunning)
    reject();
  else if (!EdFilter->text().isEmpty())
    EdFilter->clear();
  else
    reject();
}

void TFrmDataList::keyPressEvent(QKeyEvent *event) {
  // Reached when the focus is on a widget without the event filter, such as a button.
  if (event->key() == Qt::Key_Escape) {
    EscapePressed();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TFrmDataList::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusIn && watched == RLDataFiles && !Saving()) {
    // Tabbing into the list picks its first match, so OK is ready.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // A mouse click also brings the focus, but then the clicked row is to be chosen and not the
    // first one.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) KeepOrChooseFirstMatch();
  }
  if (event->type() == QEvent::MouseButtonPress && watched == RLDataFiles->viewport())
    FPressOnRow = false;
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto *key = static_cast<QKeyEvent *>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (key->key() == Qt::Key_Escape) {
    EscapePressed();
    return true;
  }
  if (watched == EdFilter) {
    // Returning true keeps the key from the dialog, whose own handling of Return could press a
    // button.
    if (enter) {
      FilterReturn();
      return true;
    }
    if (key->key() == Qt::Key_Down) {
      RLDataFiles->setFocus();
      KeepOrChooseFirstMatch();
      return true;
    }
  }
  if (watched == RLDataFiles) {
    if (enter) {
      // Return is used up even while OK is disabled, so it cannot set off anything else in the
      // dialog.
      if (SButOK->isEnabled()) OKClick();
      return true;
    }
    // Both columns fit the width: sideways keys would only scroll the file names away.
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) return true;
    // Combinations with Alt or Meta are left to the rest of the dialog.
    if (!(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && MoveSelection(key->key()))
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Each kind of file keeps its own filter: a filter typed for one kind would grey every file of
// another.
QString TFrmDataList::FilterValueName() const {
  // A semicolon in the list of kinds becomes an underscore: "abc;xyz" is stored under
  // "DataListFilter_abc_xyz".
  QString kinds = FScannedExt;
  return kinds.isEmpty() ? QStringLiteral("DataListFilter")
                         : QStringLiteral("DataListFilter_") + kinds.replace(u';', u'_');
}

void TFrmDataList::done(int r) {
  // Accepting and rejecting both pass through here, so the filter is stored either way. A registry
  // error is swallowed, as it must not keep the dialog from closing.
  try {
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, FilterValueName(), EdFilter->text());
  } catch (const ERegistryException &) {
  }
  // After a cancelled dialog a caller thus finds no name, not even one left from an earlier use.
  if (r != Accepted) Filename.clear();
  QDialog::done(r);
}

TFrmDataList *FrmDataList() {
  return SharedDialog<TFrmDataList>(QStringLiteral("TFrmDataList"));
}
