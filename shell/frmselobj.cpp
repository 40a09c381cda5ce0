// The object selection dialog.
#include "shell/frmselobj.h"

#include <QToolButton>

#include "controls/matview.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"

#include <QHBoxLayout>

// Lets the user pick rows of a table through the shared dialog frame. InitSelObj loads the table
// and the mode, PrepareSelectObjs can then flag rows, and the caller reads the result after the
// dialog closes.
TFrmSelObj::TFrmSelObj(QWidget *parent) : TFrmSelBase(parent, false) {
  setObjectName(QStringLiteral("FrmSelObj"));
  setWindowTitle(QStringLiteral("BF_Select an object"));
  FModel.SetSingleClickClearsAll(true);
  FTopBar->addStretch(1);
  // A double click on the list selects the row under it.
  FList->OnDblClick = [this](QObject *) {
    // Without a selected row the model is left alone and the dialog still closes.
    if (const int r = FList->FirstSelectedRow(); r > 0) FModel.DoubleClickItem(r);
    accept();
  };
}

void TFrmSelObj::InitSelObj(TDataTable *DataContainer, bool MultiSel, const QString &Caption) {
  InitSel(DataContainer, MultiSel, Caption, QStringLiteral("Class"), FillRowList);
}

void TFrmSelObj::PrepareSelectObjs(const TReportListView *VarList) {
  // The rows are flagged but not yet collected; OK or a choice in the list does that.
  Preselect(ListedNumbers(VarList), false);
}

void TFrmSelObj::PrepareSelectObjs(int varix) {
  Preselect({varix}, false);
}

void TFrmSelObj::SetSelRow(int ix, bool flag) {
  FModel.SetFlag(ix, flag);
  ShowFlags();
}

void TFrmSelObj::showEvent(QShowEvent *event) {
  // In single selection the items collected in an earlier showing are dropped before the dialog
  // appears.
  if (!MultiSelect()) FModel.ForgetCollected();
  TFrmSelBase::showEvent(event);
}

void TFrmSelObj::MatViewDoubleClick(int ix) {
  FModel.DoubleClickItem(ix);
  ShowFlags();
  accept();
}

QString TFrmSelObj::ItemName(int ix) const {
  return MatView1->DMatrix() ? MatView1->DMatrix()->RowName(ix) : QString();
}

std::vector<QWidget *> TFrmSelObj::MultiSelectControls() const {
  return {FSButAll, FSButInvert};
}

TFrmSelObj *FrmSelObj() {
  return SharedDialog<TFrmSelObj>(QStringLiteral("TFrmSelObj"));
}
