// The shell's shared dialogs as the data-editing windows use them.
#include "dataedit/frmshelldialogs.h"

#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/matrixwindowops.h"
#include "shell/frmeditor.h"
#include "shell/frmfilecommands.h"
#include "shell/frmnumin.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowcalls.h"
#include "shell/windowregistry.h"

#include <QPlainTextEdit>

namespace {

// Prepares dialogs that belong to the shell for the data-editing windows, runs them modally and
// passes their entries back through reference parameters. Those parameters are written after
// acceptance only, so a cancelled dialog leaves the caller's values as they were.
QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

void SetUpSizeInput(TNumIO2 &Input, const QString &Label, int Value) {
  Input.setFixedHeight(34);
  Input.SetGaugeVisible(true);
  Input.SetInputFormat(itInt);
  Input.SetLeftText(Label);
  Input.SetRangeLow(0);
  Input.SetRangeHigh(ResizeInputLimit(Value));
  Input.SetValue(Value);
}

}  // namespace

bool AskSaveBeforeReplacing() {
  return AskSaveChangedData();
}

bool AskMatrixSize(int &Columns, int &Rows) {
  // The form is looked up by name rather than made here, so caption, help topic and both inputs
  // are set on every call. A missing form and one of another class both give a null pointer, and
  // the caller sees either as a cancel.
  QObject *form = GlobalForm(QStringLiteral("TFrm2NumIn"));
  auto *dialog = qobject_cast<TFrm2NumIn *>(form);
  if (!dialog) {
    ReportFailedFormCall(form, QStringLiteral("NIO1, NIO2"));
    return false;
  }
  TNumIO2 *first = dialog->NIO1, *second = dialog->NIO2;
  dialog->HelpTopicID = QStringLiteral("resizing_the_data_matrix");
  dialog->setWindowTitle(Tr(QStringLiteral("Resizing the Data Matrix")));
  SetUpSizeInput(*first, Tr(QStringLiteral("No. of Columns")), Columns);
  SetUpSizeInput(*second, Tr(QStringLiteral("No. of Rows")), Rows);
  if (dialog->exec() != QDialog::Accepted) return false;
  Columns = first->IntegerValue();
  Rows = second->IntegerValue();
  return true;
}

bool EditCommentText(QString &Html) {
  // Made for each edit and freed afterwards.
  TFrmEditor dialog(FrmVarelo);
  dialog.Translate();
  dialog.setWindowTitle(Tr(QStringLiteral("Comment on the Data")));
  dialog.HelpContext = QStringLiteral("comment_edit");
  // Plain text in both directions: markup in Html is shown as typed characters and comes back
  // unrendered.
  dialog.MmScript->setPlainText(Html);
  if (dialog.exec() != QDialog::Accepted) return false;
  Html = dialog.MmScript->toPlainText();
  return true;
}
