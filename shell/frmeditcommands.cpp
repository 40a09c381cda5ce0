// The Edit menu's commands on the data matrix: the dialogs and messages around the table
// operations of editcommands.h, and the entries that hand over to the matrix window.
#include "controls/messagedialog.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/editcommands.h"
#include "shell/frmdataedit.h"
#include "shell/frmfilecommands.h"
#include "shell/frmprotoc.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmshellwindows.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowcalls.h"
#include "shell/launchers.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

// The data editor's grid neither paints nor reports changes while a command changes the table,
// and the table's listeners hear one whole change at the end (which the data editor does not
// pass on): the command ends with one broadcast of its own.
class TQuietGrid {
 public:
  // Without a data editor FGrid stays null and only the table update is held. The grid's earlier
  // setting is remembered so that the destructor can put it back.
  TQuietGrid()
      : FGrid(FrmDataEdit ? FrmDataEdit->DContainer : nullptr), FOnce(CurrentDataTable(), tcWhole) {
    if (FGrid) {
      FWas = FGrid->SuppressPaint();
      FGrid->SetSuppressPaint(true);
    }
  }
  // Restores the setting that was found instead of plain false, so an inner guard does not end the
  // suppression of an outer one. This body runs before the member FOnce is destroyed, so the grid
  // may paint again by the time the table reports its whole change.
  ~TQuietGrid() {
    if (FGrid) FGrid->SetSuppressPaint(FWas);
  }
  // A copy would restore the grid's setting a second time, possibly while another command still
  // needs it quiet.
  TQuietGrid(const TQuietGrid &) = delete;
  TQuietGrid &operator=(const TQuietGrid &) = delete;

 private:
  TNTabEd *FGrid;
  bool FWas = false;
  TTableUpdate FOnce;
};

// The hourglass while a selection dialog is prepared.
class TBusyCursor {
 public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore; the destructor
  // guarantees it on early returns and exceptions too.
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Fills the shared selection dialog with the current table's columns. The hourglass ends on
// return, so the pointer is normal again when the caller runs exec(). Callers don't delete the
// dialog, and the next command that prepares it sets it up anew.
TFrmSelVar *PreparedSelVar(const char *HelpTopic, bool Multi, const char *CaptionKey) {
  TBusyCursor busy;
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QLatin1String(HelpTopic);
  dialog->InitSelVar(&CurrentDataTable(), Multi, Translated(QLatin1String(CaptionKey)));
  return dialog;
}

TFrmSelObj *PreparedSelObj(const char *HelpTopic, bool Multi, const char *CaptionKey) {
  TBusyCursor busy;
  TFrmSelObj *dialog = FrmSelObj();
  dialog->HelpTopic = QLatin1String(HelpTopic);
  dialog->InitSelObj(&CurrentDataTable(), Multi, Translated(QLatin1String(CaptionKey)));
  return dialog;
}

// The columns (rows) ticked in the dialog, 1-based.
std::vector<int> ChosenColumns(const TFrmSelVar *dialog) {
  std::vector<int> cols;
  for (int i = 1; i <= dialog->SelColCount(); ++i) cols.push_back(dialog->GetSelCol(i));
  return cols;
}

std::vector<int> ChosenRows(const TFrmSelObj *dialog) {
  std::vector<int> rows;
  for (int i = 1; i <= dialog->SelRowCount(); ++i) rows.push_back(dialog->GetSelRow(i));
  return rows;
}

// Turns 1-based numbers into one flag per column or row. Numbers outside 1 to Count are dropped
// and duplicates do no harm: Items {2, 5} with Count 4 gives false, true, false, false.
std::vector<bool> Flags(const std::vector<int> &Items, int Count) {
  std::vector<bool> flags(std::max(Count, 0), false);
  for (int i : Items)
    if (i >= 1 && i <= Count) flags[i - 1] = true;
  return flags;
}

// The grid of the data editor clamps what the zeroing commands write.
void ValueRange(double &Low, double &High) {
  // Both limits stay 0 when there is no data editor to ask.
  Low = High = 0;
  if (FrmDataEdit && FrmDataEdit->DContainer) {
    Low = FrmDataEdit->DContainer->VRangeLow();
    High = FrmDataEdit->DContainer->VRangeHigh();
  }
}

QObject *MatrixWindow() {
  return GlobalForm(QLatin1String(MatrixWindowClass));
}

// The matrix window on one of its pages, its scaling button off, shown normally.
QObject *MatrixWindowOnPage(const char *Page) {
  QObject *form = MatrixWindow();
  if (!form) return nullptr;
  // The page's direct parent is not the tab widget, since QTabWidget keeps its pages in an inner
  // stacked widget. The loop therefore climbs until it meets the first QTabWidget, and an unknown
  // page name leaves the current tab as it is.
  if (auto *page = form->findChild<QWidget *>(QLatin1String(Page)))
    for (QWidget *w = page->parentWidget(); w; w = w->parentWidget())
      if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        tabs->setCurrentWidget(page);
        break;
      }
  if (auto *button = form->findChild<QWidget *>(QStringLiteral("SBToggleScal")))
    button->setEnabled(false);
  // showNormal() also brings back a minimized or maximized window at its normal size.
  if (auto *w = qobject_cast<QWidget *>(form)) w->showNormal();
  return form;
}

// Does nothing while the matrix window does not exist.
void RunOnMatrixWindow(const char *Method) {
  if (QObject *form = MatrixWindow()) InvokeFormMethod(form, Method);
}

// The edit button pressed down, then its command.
void EditHeadings(const char *Page, const char *Button, const char *Method) {
  QObject *form = MatrixWindowOnPage(Page);
  if (!form) return;
  if (auto *button = form->findChild<QToolButton *>(QLatin1String(Button))) {
    // Qt ignores setChecked() on a button that is not checkable, so this has to come first. The
    // button is already down when the method is invoked.
    button->setCheckable(true);
    button->setChecked(true);
  }
  InvokeFormMethod(form, Method);
}

}  // namespace

// The common end of commands that alter the current data set. The PCA is marked invalid before the
// broadcast, so no receiver can take the old result for a current one. NewData is 0 because the
// data set is still the same one; a command that replaces it, such as SerializeDataMatrixClick,
// broadcasts 1 itself.
void TFrmVarelo::DataChanged() {
  PCAValid = false;
  BroadcastToForms(this, bcEverything, 0);
}

void TFrmVarelo::TransposeMatrix1Click() {
  if (MsgDialogPosHelpKeyword(Translated(QStringLiteral("MSG_really_transpose")), mtConfirmation,
                              {mbYes, mbCancel, mbHelp}, QStringLiteral("transpose_matrix"), -1, -1,
                              HomeDir + QStringLiteral("varelo.chm")) != mrYes)
    return;
  // Both guards live inside the try block, so the cursor and the grid's painting are restored
  // before the handler shows its message. After a failure nothing is broadcast.
  try {
    TBusyCursor busy;
    TQuietGrid quiet;
    TransposeTable(CurrentDataTable());
  } catch (const std::exception &) {
    ErrorBox(Translated(QStringLiteral("MSG_cannot_transpose")));
    return;
  }
  DataChanged();
}

void TFrmVarelo::MenDelColsClick() {
  TFrmSelVar *dialog = PreparedSelVar("delete_data", true, "MSG_select_del_col");
  if (dialog->exec() != QDialog::Accepted) return;
  TDataTable &data = CurrentDataTable();
  // Checked before the confirmation, so the user is never asked to confirm a deletion that would
  // leave no column.
  if (dialog->SelColCount() >= data.NrOfColumns()) {
    ErrorBox(Translated(QStringLiteral("MSG_CANNOT_DELETE_ALL_COLUMNS")));
    return;
  }
  if (!ConfirmBox(Translated(QStringLiteral("MSG_confirm_deletion")))) return;
  TQuietGrid quiet;
  // The flags use the column numbers as they were before the deletion, so the selection does not
  // depend on how later columns move up.
  DeleteColumns(data, Flags(ChosenColumns(dialog), data.NrOfColumns()));
  DataChanged();
}

void TFrmVarelo::MenDelRowsClick() {
  TFrmSelObj *dialog = PreparedSelObj("delete_data", true, "MSG_select_del_row");
  if (dialog->exec() != QDialog::Accepted) return;
  TDataTable &data = CurrentDataTable();
  // Like the columns: a data set keeps at least one row.
  if (dialog->SelRowCount() >= data.NrOfRows()) {
    ErrorBox(Translated(QStringLiteral("MSG_CANNOT_DELETE_ALL_ROWS")));
    return;
  }
  if (!ConfirmBox(Translated(QStringLiteral("MSG_confirm_deletion")))) return;
  TQuietGrid quiet;
  DeleteRows(data, Flags(ChosenRows(dialog), data.NrOfRows()));
  data.UnmarkAllCells();
  DataChanged();
}

namespace {

// What differs between the four deletions by marks. Columns chooses columns or rows, and Marked
// chooses whether the marked or the unmarked ones go. The three keys are translated, while Status
// is shown as it stands. The callers fill the fields by position, so their order matters.
struct TMarkedDeletion {
  bool Columns, Marked;
  const char *NoneKey, *Status, *OneKey, *ManyKey;
};

}  // namespace

// Counts the candidates first, so that with nothing to remove the user gets a message instead of a
// question. The removal then returns its own number, which the closing message reports.
static void DeleteByMarks(TFrmVarelo &Main, const TMarkedDeletion &D) {
  TDataTable &data = CurrentDataTable();
  // The second argument selects the state to look for: with Marked false the unmarked columns or
  // rows are counted.
  const size_t count =
      D.Columns ? MarkedColumns(data, D.Marked).size() : MarkedRows(data, D.Marked).size();
  if (count == 0) return InfoBox(Translated(QLatin1String(D.NoneKey)));
  if (!ConfirmBox(Translated(QStringLiteral("MSG_confirm_deletion")))) return;
  int n = 0;
  {
    TBusyCursor busy;
    TQuietGrid quiet;
    Main.StatusPanel(1)->setText(QLatin1String(D.Status));
    n = D.Columns ? (D.Marked ? data.RemoveMarkedColumns(0, 0, MarkMask)
                              : data.RemoveUnmarkedColumns(0, 0, MarkMask))
                  : (D.Marked ? data.RemoveMarkedRows(0, 0, MarkMask)
                              : data.RemoveUnmarkedRows(0, 0, MarkMask));
    Main.ResetStatusBar();
    // When the unmarked ones are removed, the kept columns or rows retain their marks.
    if (D.Marked) data.UnmarkAllCells();
    // Still inside the block, so the grid stays quiet during the broadcast. The block ends before
    // the message box, which therefore appears with a normal cursor.
    Main.DataChanged();
  }
  // One removal has a message of its own; for 3 the text is "3 ", the translated ManyKey and a
  // full stop.
  InfoBox(n == 1 ? Translated(QLatin1String(D.OneKey))
                 : QString::number(n) + u' ' + Translated(QLatin1String(D.ManyKey)) + u'.');
}

void TFrmVarelo::DeleteMarkedColumnsClick() {
  DeleteByMarks(*this, {true, true, "MSG_mark_novar", "removing marked column....",
                        "MSG_one_var_removed", "MSG_vars_removed"});
}

void TFrmVarelo::DeleteMarkedRowsClick() {
  DeleteByMarks(*this, {false, true, "MSG_mark_noobj", "removing marked objects ....",
                        "MSG_one_obj_removed", "MSG_objs_removed"});
}

void TFrmVarelo::MenDeleteUnmarkedColumnsClick() {
  DeleteByMarks(*this, {true, false, "MSG_unmark_novar", "removing unmarked variables....",
                        "MSG_one_var_removed", "MSG_vars_removed"});
}

void TFrmVarelo::MenDeleteUnmarkedRowsClick() {
  DeleteByMarks(*this, {false, false, "MSG_unmark_noobj", "removing unmarked objects ....",
                        "MSG_one_obj_removed", "MSG_objs_removed"});
}

// Asks for source and destination with the same dialog, run twice with only its title changed in
// between. Cancelling either run, or choosing nothing, leaves the table untouched.
void TFrmVarelo::menCopyColClick() {
  StatPanels[1]->setText(Translated(QStringLiteral("MSG_select_source_col")));
  TFrmSelVar *dialog = PreparedSelVar("copy_data", false, "MSG_copy_col_source");
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  // Must be read before the second exec(), in which the user's new choice replaces this one.
  const int src = dialog->GetSelCol(1);
  StatPanels[1]->setText(Translated(QStringLiteral("MSG_select_dest_col")));
  dialog->setWindowTitle(Translated(QStringLiteral("MSG_copy_col_dest")));
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  TQuietGrid quiet;
  // The broadcast is sent only if CopyColumn reports success.
  if (CopyColumn(CurrentDataTable(), src, dialog->GetSelCol(1))) DataChanged();
}

// Works like menCopyColClick, with rows: the source number is saved before the dialog runs again
// for the destination.
void TFrmVarelo::MenCopyRowClick() {
  StatPanels[1]->setText(Translated(QStringLiteral("MSG_select_src_row")));
  TFrmSelObj *dialog = PreparedSelObj("copy_data", false, "MSG_copy_row_src");
  if (dialog->exec() != QDialog::Accepted || dialog->SelRowCount() < 1) return;
  const int src = dialog->GetSelRow(1);
  StatPanels[1]->setText(Translated(QStringLiteral("MSG_select_dest_row")));
  dialog->setWindowTitle(Translated(QStringLiteral("MSG_copy_row_dest")));
  if (dialog->exec() != QDialog::Accepted || dialog->SelRowCount() < 1) return;
  TQuietGrid quiet;
  if (CopyRow(CurrentDataTable(), src, dialog->GetSelRow(1))) DataChanged();
}

void TFrmVarelo::MenCopyToClInfClick() {
  TFrmSelVar *dialog = PreparedSelVar("copy_data", false, "MSG_copy_to_class_info");
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  TDataTable &data = CurrentDataTable();
  const int col = dialog->GetSelCol(1);
  // At most 15 characters of the column's name are kept; MenCopyFromClInfClick passes them on when
  // the class numbers are copied back into a column.
  ClassInfoClipName = data.ColName(col).left(15);
  const int base = ClassOffsetBase(data, col);
  int offset = 0;
  // A negative base lets the user decide on a shift. With base -3, Yes gives offset 3, No keeps
  // offset 0, and Cancel leaves the class numbers unwritten. A base of 0 or more asks nothing.
  if (base < 0) {
    const int answer = MsgDialog(Translated(QStringLiteral("MSG_shift_data")), mtConfirmation,
                                 {mbYes, mbNo, mbCancel}, 0);
    if (answer == mrCancel) return;
    if (answer == mrYes) offset = -base;
  }
  TQuietGrid quiet;
  ColumnToClassNumbers(data, col, offset);
  DataChanged();
}

void TFrmVarelo::MenCopyFromClInfClick() {
  TFrmSelVar *dialog = PreparedSelVar("copy_data", false, "MSG_copy_from_class_info");
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  TQuietGrid quiet;
  ClassNumbersToColumn(CurrentDataTable(), dialog->GetSelCol(1), ClassInfoClipName);
  DataChanged();
}

namespace {

// The messages of the zeroing commands: n columns (rows) written, or none.
void ReportZeroed(TFrmVarelo &Main, int n, bool Columns) {
  // With nothing written there is no broadcast, and a valid PCA stays valid.
  if (n == 0)
    return InfoBox(Translated(Columns ? QStringLiteral("MSG_NOCOLSSELECTED")
                                      : QStringLiteral("MSG_NOROWSSELECTED")));
  InfoBox(Translated(
      Columns ? QStringLiteral("MSG_MARKEDCOLSSETZERO") : QStringLiteral("MSG_MARKEDROWSSETZERO"),
      {QString::number(n)}));
  // Sent after the message box is closed, so the other windows are told only then.
  Main.DataChanged();
}

// The guard ends on return, so the grid can paint again before ReportZeroed opens its message. The
// result is the number of columns written, which chooses that message.
int ZeroCols(const std::vector<int> &Cols) {
  TQuietGrid quiet;
  double low, high;
  ValueRange(low, high);
  return ZeroColumns(CurrentDataTable(), Cols, low, high);
}

// The row counterpart of ZeroCols, with the same limits from the data editor's grid.
int ZeroRowsOf(const std::vector<int> &Rows) {
  TQuietGrid quiet;
  double low, high;
  ValueRange(low, high);
  return ZeroRows(CurrentDataTable(), Rows, low, high);
}

}  // namespace

void TFrmVarelo::MenSetZeroColumnsClick() {
  TFrmSelVar *dialog = PreparedSelVar("set_data_to_zero", true, "MSG_SELECT_RESET_COL");
  if (dialog->exec() != QDialog::Accepted) return;
  ReportZeroed(*this, ZeroCols(ChosenColumns(dialog)), true);
}

void TFrmVarelo::MenSetZeroRowsClick() {
  TFrmSelObj *dialog = PreparedSelObj("set_data_to_zero", true, "MSG_SELECT_RESET_ROW");
  if (dialog->exec() != QDialog::Accepted) return;
  ReportZeroed(*this, ZeroRowsOf(ChosenRows(dialog)), false);
}

// Takes the columns from the marks in the table, without a selection dialog or a confirmation.
void TFrmVarelo::MenSetZeroMarkedColsClick() {
  ReportZeroed(*this, ZeroCols(MarkedColumns(CurrentDataTable())), true);
}

void TFrmVarelo::MenSetZeroMarkesRowsClick() {
  ReportZeroed(*this, ZeroRowsOf(MarkedRows(CurrentDataTable())), false);
}

void TFrmVarelo::MenSetZeroMarkedCellsClick() {
  int n = 0;
  {
    TQuietGrid quiet;
    // Returns the number of cells filled; 0 leads to the message that none is marked, and no
    // broadcast follows.
    n = CurrentDataTable().FillMarkedCells(0, MarkMask);
  }
  if (n == 0) return InfoBox(Translated(QStringLiteral("MSG_NOCELLSMARKED")));
  InfoBox(Translated(QStringLiteral("MSG_MARKEDCELLSSETZERO"), {QString::number(n)}));
  // The open windows show the zeros too.
  DataChanged();
}

void TFrmVarelo::MirrorColumnsClick() {
  // Stays in force until the method returns, so the grid is also quiet during the broadcast.
  TQuietGrid quiet;
  CurrentDataTable().MirrorColumns();
  DataChanged();
}

void TFrmVarelo::MirrorRowsClick() {
  TQuietGrid quiet;
  CurrentDataTable().MirrorRows();
  DataChanged();
}

// Turns the matrix into a new, unnamed data set. The size limit is checked before the question, so
// the user confirms only what can be carried out. Any answer but Yes leaves everything as it was.
void TFrmVarelo::SerializeDataMatrixClick() {
  TDataTable &data = CurrentDataTable();
  if (!CanSerialize(data, SerializeCap)) {
    ErrorBox(Translated(QStringLiteral("MSG_CANNOT_SERIALIZE"), {QString::number(SerializeCap)}));
    return;
  }
  if (MsgDialogPosHelpKeyword(Translated(QStringLiteral("MSG_really_serialize")), mtConfirmation,
                              {mbYes, mbCancel, mbHelp}, QStringLiteral("serialize_matrix"), -1, -1,
                              HomeDir + QStringLiteral("varelo.chm")) != mrYes)
    return;
  {
    TBusyCursor busy;
    TQuietGrid quiet;
    data.Serialize(true, true);
  }
  // From here the state tied to the previous data set is reset: file name, window title, PCA,
  // checksums, revert file and report window.
  CurrentDataFile = NoNameDataFile;
  setWindowTitle(QStringLiteral("Varelo - Version ") + ProgramVersionText());
  PCAValid = false;
  // Has to follow Serialize(), so that the checksums belong to the new matrix.
  StoreDataChecksums();
  RevertFileName.clear();
  EnableRevert(false);
  ResetReportWindow();
  // NewData is 1 here, unlike in DataChanged, because receivers must treat the matrix as a new
  // data set. It comes after the resets, so they find the new state.
  BroadcastToForms(this, bcEverything, 1);
  InfoBox(Translated(QStringLiteral("MSG_serialization_done")));
}

void TFrmVarelo::MenEditColHeadingsClick() {
  EditHeadings("TSColumns", "SbutEditCols", "SbutEditColsClick");
}

void TFrmVarelo::MenEditRowHeadingsClick() {
  EditHeadings("TSRows", "SbutEditRows", "SbutEditRowsClick");
}

void TFrmVarelo::MenEditCommentClick() {
  // The editing method is invoked only after the comment page has been brought to the front.
  if (QObject *form = MatrixWindowOnPage("TSComment"))
    InvokeFormMethod(form, "SButCommentEditClick");
}

// Needs the matrix window, whose row page is shown first. The dialog is created for this one call
// and deleted by the unique_ptr; a registered form that is not a QDialog is not run.
void TFrmVarelo::CopytoRowHeadingsClick() {
  if (!MatrixWindowOnPage("TSRows")) return;
  std::unique_ptr<QObject> form(NewRegisteredForm(QStringLiteral("TFrmCopyColToHd")));
  if (auto *dialog = qobject_cast<QDialog *>(form.get())) dialog->exec();
}

void TFrmVarelo::MenEditResetDataClick() {
  RunOnMatrixWindow("SButClearClick");
}

// The same command as MenEditResetDataClick: both leave the clearing to the matrix window.
void TFrmVarelo::BFFileNew1Click() {
  RunOnMatrixWindow("SButClearClick");
}

void TFrmVarelo::ResizeDataMatrix1Click() {
  RunOnMatrixWindow("BButResizeClick");
}

// Overwrites column 2 with the running sum of column 1. Values 2, 3, 5 in column 1 give 2, 5, 10
// in column 2. With fewer than two columns there is no place for the result, and nothing happens.
void TFrmVarelo::Integral1Click() {
  TDataTable &data = CurrentDataTable();
  if (data.NrOfColumns() < 2) return;
  double sum = 0;
  {
    TQuietGrid quiet;
    TTableUpdate once(data);
    for (int r = 1; r <= data.NrOfRows(); ++r) {
      sum += data.Elem(1, r);
      data.SetElem(2, r, sum);
    }
  }
  // The block above has ended, so the table has already reported its change and the grid can paint
  // when the other windows are told.
  DataChanged();
}

// Only brings the main window forward: raise() lifts it above the others, and activateWindow()
// asks for the keyboard focus.
void TFrmVarelo::cliDemonParamsChange() {
  raise();
  activateWindow();
}
