// TFrmHCA: the hierarchical cluster analysis of the objects over chosen variables. The dendrogram
// clusters on its worker (aborted through the abort button); the tree is cut into classes by a
// distance or by subtrees, the classes go to the data matrix, and the merges are reported and
// saved as a Newick file. The texts and sums live in hcareport.h.
#pragma once

#include "exploration/frmdendrotools.h"
#include "exploration/hcareport.h"
#include "shell/broadcast.h"
#include "statistics/clustering.h"

#include <QWidget>

#include <vector>

class TNumIO2;

inline constexpr const char *HCAWindowClass = "TFrmHCA";

class TFrmHCA : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmHCA(QWidget *parent = nullptr);

  TReportListView *RLInVars = nullptr;
  QButtonGroup *RGClustMeth = nullptr, *RGDistance = nullptr, *RGDataScaling = nullptr;
  QButtonGroup *RGOrientation = nullptr;
  TNumIO2 *NIOAlpha = nullptr;
  QToolButton *SButCalc = nullptr, *SButAbortCalc = nullptr;
  QToolButton *SButAssignClassesDist = nullptr, *SButAssignClassesSubTree = nullptr;
  QToolButton *SButReset = nullptr, *SButTransferDendro = nullptr, *SButSaveNewick = nullptr;
  QToolButton *SButProtoc = nullptr, *SBHelp = nullptr, *OOButMDI = nullptr;
  TDendroMouseButtons MouseButtons;
  QLabel *LblDGnotUTDT = nullptr, *NLabSSDist = nullptr, *NLabObjName = nullptr;
  QProgressBar *ProgBar1 = nullptr;
  TDendrogram *DG1 = nullptr;

  // Takes Columns as the listed variables (the dialog's choice) and reloads the table.
  void UseVariables(const std::vector<int> &Columns);
  std::vector<int> ListedColumns() const;
  // Clusters the table (the variables' table of the current data first when it was dropped).
  void SButCalcClick();
  // Cuts at Distance; false after the message when it would give too many classes.
  bool AssignByDistance(double Distance);
  // The node ClustIx and its objects get a new class number (not the root).
  void AssignSubTree(int ClustIx);
  // The classes to the data matrix; false (nothing written) without a tree of the current data.
  bool SButTransferDendroClick();
  void SButProtocClick();
  QString NewickText() const;
  // Writes the Newick file and shows the success message; false after the error message.
  bool SaveNewickTo(const QString &FName);
  void SButSaveNewickClick();
  // True while the tree belongs to the current data set.
  bool TreeIsCurrent() const { return FTreeIsCurrent; }

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  QWidget *BuildPanel();
  QWidget *BuildActions();
  void ConnectDendrogram();
  void SelectVariables();
  void PasteVariables();
  void VarListMenu(const QPoint &At);
  void FillList(const std::vector<int> &Columns);
  void FitListColumns();
  void LoadTable();
  void ParametersChanged();
  void SetBusy(bool Busy);
  void SetMouseMode(TMouseActMode Mode);
  void ShowSumOfSquares();
  void DendroDone();
  void StoreList();

  bool FTreeIsCurrent = false;
  bool FListLoaded = false;  // from the registry, at the first show
  // A new data set arrived during a calculation: its table is built before the next one.
  bool FTableStale = false;
  bool FAborted = false;
  // The settings the current tree was calculated with (the radio groups may have moved since).
  THCAReportHead FTreeHead;
  // The data rows of the dendrogram's objects, and the data matrix's row count when loaded.
  std::vector<int> FObjectRows;
  int FLoadedRows = 0;
  int ObjectRow(int Obj) const;
  int LeftOut() const { return FLoadedRows - int(FObjectRows.size()); }
};
