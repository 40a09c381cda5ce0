// The shell's shared dialogs reached through the window registry.
#include "dataedit/frmshelldialogs.h"

#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/matrixwindowops.h"
#include "shell/frmwindowcalls.h"
#include "shell/windowregistry.h"

#include <QDialog>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <memory>

namespace {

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
  return !OnDataChangedSaveQuestion || OnDataChangedSaveQuestion();
}

bool AskMatrixSize(const QPoint &Pos, int &Columns, int &Rows) {
  QObject *form = GlobalForm(QStringLiteral("TFrm2NumIn"));
  auto *dialog = qobject_cast<QDialog *>(form);
  TNumIO2 *first = dialog ? dialog->findChild<TNumIO2 *>(QStringLiteral("NIO1")) : nullptr;
  TNumIO2 *second = dialog ? dialog->findChild<TNumIO2 *>(QStringLiteral("NIO2")) : nullptr;
  if (!first || !second) {
    ReportFailedFormCall(form, QStringLiteral("NIO1, NIO2"));
    return false;
  }
  dialog->setProperty("HelpTopicID", QStringLiteral("resizing_the_data_matrix"));
  dialog->setWindowTitle(Tr(QStringLiteral("Resizing the Data Matrix")));
  dialog->move(Pos);
  SetUpSizeInput(*first, Tr(QStringLiteral("No. of Columns")), Columns);
  SetUpSizeInput(*second, Tr(QStringLiteral("No. of Rows")), Rows);
  if (dialog->exec() != QDialog::Accepted) return false;
  Columns = first->IntegerValue();
  Rows = second->IntegerValue();
  return true;
}

bool EditCommentText(QString &Html) {
  std::unique_ptr<QObject> form(NewRegisteredForm(QStringLiteral("TFrmEditor")));
  auto *dialog = qobject_cast<QDialog *>(form.get());
  auto *memo = dialog ? dialog->findChild<QPlainTextEdit *>(QStringLiteral("MmScript")) : nullptr;
  if (!memo) {
    ReportFailedFormCall(form.get(), QStringLiteral("MmScript"));
    return false;
  }
  if (Translator) Translator->TranslateComponent(dialog);
  dialog->setWindowTitle(Tr(QStringLiteral("Comment on the Data")));
  dialog->setProperty("HelpContext", QStringLiteral("comment_edit"));
  memo->setPlainText(Html);
  if (dialog->exec() != QDialog::Accepted) return false;
  Html = memo->toPlainText();
  return true;
}

void ResetReports() {
  auto *report = qobject_cast<QWidget *>(GlobalForm(QStringLiteral("TFrmProtoc")));
  if (!report) return;
  if (auto *frame = qobject_cast<QMdiSubWindow *>(report->parentWidget()))
    frame->showMinimized();
  else
    report->showMinimized();
  QMetaObject::invokeMethod(report, "Init", Qt::DirectConnection, Q_ARG(QString, QString()));
}
