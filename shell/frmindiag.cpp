/*
 * Builds an input dialog with an empty area for controls and an OK button, and turns Enter and
 * Escape in the installed controls into accept and reject.
 */
#include "shell/frmindiag.h"

#include "controls/numcommit.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TFrmInDiag::TFrmInDiag(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmInDiag"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto *layout = new QVBoxLayout(this);
  FArea = new QWidget(this);
  FArea->setObjectName(QStringLiteral("PnlComponents"));
  layout->addWidget(FArea, 1);
  AddOKButton(this, QStringLiteral("BF_apply changes"));
}

void TFrmInDiag::InstallKeyHandler(QWidget *Edit) {
  if (Edit) Edit->installEventFilter(this);
}

bool TFrmInDiag::eventFilter(QObject *watched, QEvent *event) {
  if (watched != this && IsEnterKey(event)) {
    accept();
    return true;
  }
  // Escape in a number field that is still being edited goes on to the field and does not cancel
  // here.
  if (watched != this && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !NumberFieldEditing(watched)) {
    reject();
    return true;
  }
  return TSmallDialog::eventFilter(watched, event);
}
