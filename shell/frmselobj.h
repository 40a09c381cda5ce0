// TFrmSelObj, the modal dialog in which the user picks one row or a set of rows of a data table;
// one instance for the whole program, reached through FrmSelObj(). In single selection a click
// leaves exactly the clicked row selected.
#pragma once

#include "shell/frmselbase.h"

class TFrmSelObj : public TFrmSelBase {
  Q_OBJECT

 public:
  explicit TFrmSelObj(QWidget *parent = nullptr);

  // The table stays the caller's; it must outlive the dialog's use of it.
  void InitSelObj(TDataTable *DataContainer, bool MultiSel, const QString &Caption);
  void PrepareSelectObjs(const TReportListView *VarList);
  void PrepareSelectObjs(int varix);

  int SelRowCount() const { return FModel.SelCount(); }
  int GetSelRow(int ix) const { return FModel.SelItem(ix); }
  bool TestSelRow(int ix) const { return FModel.Flag(ix); }
  // Flags the row without collecting it.
  void SetSelRow(int ix, bool flag);
  void SetMultiSelect(bool Value) { ApplyMultiSelect(Value); }

 protected:
  void MatViewDoubleClick(int ix) override;
  QString ItemName(int ix) const override;
  std::vector<QWidget *> MultiSelectControls() const override;
  void showEvent(QShowEvent *event) override;
};

TFrmSelObj *FrmSelObj();
