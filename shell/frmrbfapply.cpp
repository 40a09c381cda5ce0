// Applying a stored RBF network to the data set from the main window.
#include "shell/frmvarelo.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowhelp.h"
#include "shell/progdirs.h"
#include "shell/rbfapply.h"

#include <QApplication>

namespace {

QString Tr(const QString &key, const QStringList &params = {}) {
  return Translator->Translate(key, params);
}

// The network's inputs matched to columns and a target chosen: the rows written. False when
// nothing was written (the net not loaded, its inputs not found, no target chosen).
bool ApplyChosenModel(const QString &FileName) {
  TRbfModel model;
  if (QString error; !LoadModel(RbfModelService, FileName, model, error)) {
    MsgDialog(Tr(QStringLiteral("MSG_rbfmodel_not_loaded"), {FileName, error}), mtError, {mbOK}, 0);
    return false;
  }
  const TInputMatch match =
      MatchModelInputs(CurrentDataTable(), model.InputNames, model.KeptNameLength);
  if (!match.Missing.isEmpty()) {
    MsgDialog(Tr(QStringLiteral("MSG_RBF_INPUTS_NOT_FOUND"), {match.Missing.join(QStringLiteral(", "))}),
              mtError, {mbOK}, 0);
    return false;
  }
  if (!match.Shared.isEmpty()) {
    MsgDialog(Tr(QStringLiteral("MSG_RBF_INPUT_PREFIX_SHARED"),
                 {match.Shared, QString::number(model.KeptNameLength),
                  match.SharedBy.join(QStringLiteral(", "))}),
              mtError, {mbOK}, 0);
    return false;
  }
  // The chosen column is overwritten, which its title says.
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("apply_rbf_models");
  dialog->InitSelVar(&CurrentDataTable(), false, Tr(QStringLiteral("MSG_select_target")));
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return false;
  PCAValid = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ApplyModelToRows(CurrentDataTable(), model, match.Columns, dialog->GetSelCol(1));
  QApplication::restoreOverrideCursor();
  return true;
}

}  // namespace

void TFrmVarelo::ApplyRBFModelClick() {
  const QString filter = Tr(QStringLiteral("RBF Model")) + QStringLiteral(" (*.rbb);;") +
                         Tr(QStringLiteral("All Files")) + QStringLiteral(" (*)");
  const QString caption = Tr(QStringLiteral("MSG_select_RBFmod"));
  const THelpForDialogs help(QStringLiteral("apply_rbf_models"));
  const QString name = ChooseAnyFile(caption, filter);
  // Only written rows are announced: the announcement discards the trained models of other
  // windows.
  if (name.isEmpty() || !ApplyChosenModel(name)) return;
  BroadcastToForms(this, bcEverything, 0);
}
