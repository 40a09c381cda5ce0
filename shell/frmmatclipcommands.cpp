// The Matrix Clipboard menu: parts of the data matrix stored in a slot of the matrix clipboard,
// which lives in a higher folder and is reached by its class names.
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/scanning.h"
#include "shell/currentdataset.h"
#include "shell/editcommands.h"
#include "shell/frmfilecommands.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmsimpleinput.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowcalls.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

namespace {

const QString ChooserClass = QStringLiteral("TFrmAuxmSel");
const QString ClipboardClass = QStringLiteral("TFrmAuxmats");

// A form that already exists is reused; otherwise the registry builds it. An exception from that
// is reported here and turned into nullptr, so callers only have to test the pointer.
QObject *Chooser() {
  if (QObject *form = GlobalForm(ChooserClass)) return form;
  try {
    return CreateRegisteredForm(ChooserClass);
  } catch (const std::exception &e) {
    ShowWindowNotOpened(ChooserClass, e);
    return nullptr;
  }
}

// The slot's table after the chooser closed with OK under the name typed there (DefaultName
// proposed); nullptr when cancelled.
TNTabEd *ChosenSlot(QObject *Form, const char *DefaultName) {
  // A null Form from a failed Chooser() takes the same early return as a form without an EdName
  // field, because both pointers are then null.
  auto *dialog = qobject_cast<QDialog *>(Form);
  auto *name = Form ? Form->findChild<QLineEdit *>(QStringLiteral("EdName")) : nullptr;
  if (!dialog || !name) {
    ReportFailedFormCall(Form, QStringLiteral("EdName"));
    return nullptr;
  }
  // The proposed name is set again before each run, so a name typed for an earlier slot does not
  // come back.
  name->setText(Translated(QLatin1String(DefaultName)));
  if (dialog->exec() != QDialog::Accepted) return nullptr;
  // The property is read only after OK. A value that is missing or is not a TNTabEd ends as
  // nullptr, which StoreInMatClipboard treats like a cancel.
  return qobject_cast<TNTabEd *>(FormProperty(Form, "SelectedAuxMat").value<QObject *>());
}

}  // namespace

// Common last step of the store commands: they work out the columns and rows, and this method asks
// for the slot and copies. DefaultName is a text key that ChosenSlot translates. Nothing is
// written until the chooser has closed with OK.
void TFrmVarelo::StoreInMatClipboard(const std::vector<int> &Cols, const std::vector<int> &Rows,
                                     bool WithComment, const char *DefaultName) {
  TNTabEd *slot = ChosenSlot(Chooser(), DefaultName);
  if (!slot || !slot->Data) return;
  // Marks belong to the data matrix; not-a-number, empty and imputed travel with the cells.
  ExtractTable(CurrentDataTable(), Cols, Rows, 0x3F, WithComment, *slot->Data);
  // The slot is shown only after its table has been filled.
  slot->setVisible(true);
}

void TFrmVarelo::MenMatClipdbStoreMatrixClick() {
  const TDataTable &data = CurrentDataTable();
  // The one store command that passes true for WithComment; the partial copies below pass false.
  StoreInMatClipboard(AllColumns(data), AllRows(data), true, "whole matrix");
}

void TFrmVarelo::MenMatClipdbStoreColsClick() {
  // Fetching the chooser first avoids leading the user through the column selection when no slot
  // could be asked for afterwards. StoreInMatClipboard fetches it again for the actual use.
  if (!Chooser()) return;
  TFrmSelVar *dialog = FrmSelVar();
  // The wait cursor covers only the filling of the dialog. It has to be restored before exec(), or
  // the user would make the selection under it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  dialog->HelpTopic = QStringLiteral("store_in_clipboard");
  dialog->InitSelVar(&CurrentDataTable(), true,
                     Translated(QStringLiteral("MSG_select_copyclip_col")));
  QApplication::restoreOverrideCursor();
  if (dialog->exec() != QDialog::Accepted) return;
  std::vector<int> cols;
  // Selected columns are counted from 1: with SelColCount() at 3, GetSelCol(1), GetSelCol(2) and
  // GetSelCol(3) are read, and their order is kept in cols.
  for (int i = 1; i <= dialog->SelColCount(); ++i) cols.push_back(dialog->GetSelCol(i));
  StoreInMatClipboard(cols, AllRows(CurrentDataTable()), false, "selected columns");
}

void TFrmVarelo::MenMatClipdbStoreRowsClick() {
  if (!Chooser()) return;
  TFrmSelObj *dialog = FrmSelObj();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  dialog->HelpTopic = QStringLiteral("store_in_clipboard");
  dialog->InitSelObj(&CurrentDataTable(), true,
                     Translated(QStringLiteral("MSG_select_copyclip_row")));
  QApplication::restoreOverrideCursor();
  if (dialog->exec() != QDialog::Accepted) return;
  std::vector<int> rows;
  // Same counting from 1 as for the columns; the rows are then combined with all columns of the
  // matrix.
  for (int i = 1; i <= dialog->SelRowCount(); ++i) rows.push_back(dialog->GetSelRow(i));
  StoreInMatClipboard(AllColumns(CurrentDataTable()), rows, false, "selected rows");
}

void TFrmVarelo::MenMatClipdbStoreClassesClick() {
  auto *list = qobject_cast<TFrmCheckLB *>(GlobalForm(QStringLiteral("TFrmCheckLB")));
  // The check list is only looked up, not built. Testing it first means the chooser is not created
  // when there is no list to show.
  if (!list || !Chooser()) return;
  const TDataTable &data = CurrentDataTable();
  list->HelpContext = QStringLiteral("store_in_clipboard");
  list->setWindowTitle(Translated(QStringLiteral("Selecting Class Numbers")));
  list->CLB->clear();
  const std::vector<int> counts = ClassCounts(data);
  // Classes without objects get no entry, so an entry's position and its class number can differ.
  // Counts of 4, 0 and 7 give two entries, "0 (4 objects)" and "2 (7 objects)".
  for (int k = 0; k < int(counts.size()); ++k)
    if (counts[k] > 0)
      list->AddEntry(QStringLiteral("%1 (%2 %3)")
                         .arg(k)
                         .arg(counts[k])
                         .arg(Translated(QStringLiteral("objects"))),
                     false);
  if (list->exec() != QDialog::Accepted) return;
  // Indexed by class number, not by list position, and as long as counts.
  std::vector<bool> chosen(counts.size(), false);
  for (int i = 0; i < list->CLB->count(); ++i)
    if (list->Checked(i)) {
      int pos = 1;
      // The class number is read back from the front of the entry's text, since the position does
      // not tell it: in the example above the second entry has i = 1 but yields k = 2.
      const int k = ScanIntAt(list->CLB->item(i)->text(), pos);
      // The range test keeps a number outside the counted classes from writing beyond chosen.
      if (k >= 0 && k < int(chosen.size())) chosen[k] = true;
    }
  StoreInMatClipboard(AllColumns(data), RowsOfClasses(data, chosen), false, "selected classes");
}

void TFrmVarelo::MenMatClipdbStoreMarkedColsClick() {
  const TDataTable &data = CurrentDataTable();
  const std::vector<int> cols = MarkedColumns(data);
  // Tested before StoreInMatClipboard, so the user sees the message instead of being asked for a
  // slot that would receive nothing.
  if (cols.empty()) return ErrorBox(Translated(QStringLiteral("MSG_no_columns_marked_copy")));
  StoreInMatClipboard(cols, AllRows(data), false, "MSG_slot_marked_columns");
}

void TFrmVarelo::MenMatClipdbStoreMarkedRowsClick() {
  const TDataTable &data = CurrentDataTable();
  const std::vector<int> rows = MarkedRows(data);
  if (rows.empty()) return ErrorBox(Translated(QStringLiteral("MSG_no_rows_marked")));
  StoreInMatClipboard(AllColumns(data), rows, false, "MSG_slot_marked_rows");
}

void TFrmVarelo::MenMatrixClipboardClick() {
  QObject *form = GlobalForm(ClipboardClass);
  // The buttons are brought up to date before the window comes forward; if that call fails, the
  // window stays where it is.
  if (!form || !InvokeFormMethod(form, "SetButtonStates")) return;
  // The desktop frame is what was minimised or hidden, not the window inside it.
  BringWindowToFront(qobject_cast<QWidget *>(form));
}

void TFrmVarelo::MenClearMatClipbdClick() {
  QObject *form = GlobalForm(ClipboardClass);
  // The question is asked only when the clipboard window exists, and the clearing itself is left
  // to that window's own method.
  if (form && ConfirmBox(Translated(QStringLiteral("MSG_CLEARCLIPBOARD"))))
    InvokeFormMethod(form, "ClearMatrixClipBoard");
}

void TFrmVarelo::MenLoadDataMatrixfromClipbdClick() {
  // Loading is the matrix window's job: its button handler is called by name, and without that
  // window the command does nothing.
  if (QObject *form = GlobalForm(QLatin1String(MatrixWindowClass)))
    InvokeFormMethod(form, "SButStackLoadClick");
}
