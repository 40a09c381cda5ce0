// File, Load, IDT Format: the data-file browser lists the native data files of the work
// directory; changed data are offered for saving first.
#include "shell/frmvarelo.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/commdata.h"
#include "shell/datachecksums.h"
#include "shell/frmdatalist.h"
#include "shell/helptopics.h"
#include "shell/idtfile_dataset.h"
#include "shell/progdirs.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

namespace {

// False when the command should stop: the user cancelled, or chose to save and then cancelled
// the save or it failed.
bool OfferToSaveChangedData(QWidget *owner) {
  if (!DataChangedSinceSave()) return true;
  const QPoint at = owner->mapToGlobal(QPoint(50, 130));
  const int answer = MsgDialogPos(Translator->Translate(QStringLiteral("MSG_DATACHANGED_SAVEIT")),
                                  mtConfirmation, {mbYes, mbNo, mbCancel}, 0, at.x(), at.y());
  if (answer == mrNo) return true;
  if (answer != mrYes) return false;
  QString ext = QFileInfo(CurrentDataFile).suffix().toLower();
  if (ext.isEmpty()) ext = QStringLiteral("idt");
  TUnivSaveDialog dialog(owner);
  dialog.SetParentWnd(owner);
  dialog.SetParameters(
      QStringLiteral("fext=\"%1\" helptopic=\"%2\"").arg(ext, HelpTopicForFileType(ext)));
  if (!dialog.Execute()) return false;
  CurrentDataFile = dialog.FileName();
  QString error;
  if (SaveVrloFile(CurrentDataFile, &error)) return true;
  MsgDialog(Translator->Translate(QStringLiteral("MSG_fileaccess_error"), {CurrentDataFile, error}),
            mtError, {mbOK}, 0);
  return false;
}

}  // namespace

void TFrmVarelo::LoadIDT1Click() {
  if (!OfferToSaveChangedData(this)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFrmDataList *browser = FrmDataList();
  browser->HelpTopicId = QStringLiteral("loading_idt_files");
  browser->ScanDataFiles(QStringLiteral("idt"), WorkDir, QStringLiteral("MSG_loadIDTfile"));
  browser->SetUIMode(1);
  StatPanels[0]->setText(QStringLiteral("-"));
  StatPanels[1]->setText(Translator->Translate(QStringLiteral("MSG_loadIDTfile")));
  QApplication::restoreOverrideCursor();
  if (browser->exec() == QDialog::Accepted && !browser->Filename.isEmpty())
    LoadIDTFile(browser->Filename, true);
  StatPanels[0]->clear();
  StatPanels[1]->clear();
}
