// Installing an importer's preview as the data set.
#include "dataedit/frmpreviewinstall.h"

#include "dataedit/frmdatawork.h"
#include "dataedit/frmmatrix.h"
#include "datatable/datatable.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/frmfilecommands.h"
#include "shell/frmshellwindows.h"
#include "shell/frmvarelo.h"
#include "shell/programservices.h"
#include "shell/windowregistry.h"

#include <QTabWidget>
#include <QTextBrowser>

// Resets what belonged to the old data set, swaps in a clone of Preview, and only then tells the
// other windows. Preview itself is not changed.
void InstallPreviewAsDataSet(QObject *Sender, const TDataTable &Preview) {
  CurrentDataFile = NoNameDataFile;
  if (FrmVarelo) FrmVarelo->setWindowTitle(VersionCaption());
  PCAValid = false;
  StoreDataChecksums();
  RevertFileName.clear();
  EnableRevert(false);
  {
    // The grid is paused just while the table beneath it is exchanged.
    const TPausedDataGrid paused;
    TDataTable copy;
    copy.Clone(&Preview);
    ReplaceCurrentDataTable(copy);
  }
  KeepMasterPage();
  CurrentDataComment.clear();
  auto *matrix = qobject_cast<TFrmMatrix *>(GlobalForm(QStringLiteral("TFrmMatrix")));
  // The matrix window may not exist, hence the null checks here and below.
  if (matrix) matrix->HtmlMemo->clear();
  ResetReportWindow();
  // Sent after the table, comment and report are renewed, so receivers find the new state.
  BroadcastToForms(Sender, bcEverything, 0);
  if (matrix) matrix->PCMat->setCurrentIndex(0);
  InfoBox(Translated(QStringLiteral("MSG_EXTRACTDATACOPIED")));
}
