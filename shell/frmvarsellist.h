// TFrmVarselList, the window of the variable-set repository: the stored sets with a filter on
// the left, the entries of the set clicked last on the right. Opened modally, either to pick a
// set for the variable selection dialog or to browse, rename and delete sets.
#pragma once

#include "shell/selectionmodel.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TReportListView;

class TFrmVarselList : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmVarselList(QWidget *parent = nullptr);

  // Selection: OK and "Match Variables by Name" enabled; browsing: both disabled.
  void SetSelectionMode(bool Selecting);
  // After OK: the entries shown on the right (index, name) and the check box.
  std::vector<TVarSetEntry> ChosenEntries() const;
  bool MatchByName() const;

  void FillReposList();
  void FilterChanged();
  // Shows the entries of the set in list row Row.
  void ShowSet(int Row);
  // The first selected set: rename (through the row editor) or delete; the file is saved.
  void RenameSelectedSet();
  void DeleteSelectedSet();
  void CopyListOfVariables();

  TReportListView *ReposList() const { return RLVSelRepos; }
  TReportListView *SetList() const { return RLVarSet; }
  QLineEdit *Filter() const { return EdFilter; }
  QLabel *CountLabel() const { return LblCount; }

 protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  // The repository line of a list row (its "##" cell), -1 when none.
  int SetIndexOfRow(int Row) const;
  void ReportSaveError(const QString &Error);

  TReportListView *RLVSelRepos = nullptr, *RLVarSet = nullptr;
  QToolButton *SButOK = nullptr;
  QCheckBox *CBoxMatchByName = nullptr;
  QLineEdit *EdFilter = nullptr;
  QLabel *LblCount = nullptr;
};

TFrmVarselList *FrmVarselList();
