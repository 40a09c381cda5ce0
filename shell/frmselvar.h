// TFrmSelVar, the modal dialog in which the user picks one column or a set of columns of a data
// table; one instance for the whole program, reached through FrmSelVar().
#pragma once

#include "shell/frmselbase.h"

class QMenu;
class TNumIO2;

class TFrmSelVar : public TFrmSelBase {
  Q_OBJECT

 public:
  explicit TFrmSelVar(QWidget *parent = nullptr);

  // The table stays the caller's; it must outlive the dialog's use of it.
  void InitSelVar(TDataTable *DataContainer, bool MultiSel, const QString &Caption);
  // Selects the numbers in column 0 of the list's rows (empty cells skipped) or one column, and
  // scrolls the dialog's list to the first of them.
  void PrepareSelectVars(const TReportListView *VarList);
  void PrepareSelectVars(int varix);

  int SelColCount() const { return FModel.SelCount(); }
  int GetSelCol(int ix) const { return FModel.SelItem(ix); }
  bool TestSelCol(int ix) const { return FModel.Flag(ix); }
  void SetSelCol(int ix, bool flag);
  void SetMultiSelect(bool Value) { ApplyMultiSelect(Value); }

  // The repository commands of the pop-up menu.
  void StoreVarSetInRepository();
  void SelectVarSetFromRepository();
  void SelectEveryNth();
  TNumIO2 *Divisor() const { return NIO2Div; }

 protected:
  void MatViewDoubleClick(int ix) override;
  QString ItemName(int ix) const override;
  std::vector<QWidget *> MultiSelectControls() const override;

 private:
  TNumIO2 *NIO2Div = nullptr;
  QToolButton *FSButNth = nullptr, *FSButRepos = nullptr;
  QAction *FMenSelectSet = nullptr;
};

// The program's variable selection dialog, built on first use when the program body has not
// built it.
TFrmSelVar *FrmSelVar();
