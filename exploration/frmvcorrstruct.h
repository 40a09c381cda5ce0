// TFrmVCorrStruct: the correlation structure of the variables. The variables are clustered
// (Ward's method) over the objects the user selects, each variable's profile standardized first,
// and shown as a dendrogram that can be cut into groups of variables.
#pragma once

#include "exploration/frmdendrotools.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <vector>

inline constexpr const char *VCorrStructWindowClass = "TFrmVCorrStruct";

class TFrmVCorrStruct : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmVCorrStruct(QWidget *parent = nullptr);

  TReportListView *RLInVars = nullptr;
  QToolButton *SButNewVar = nullptr, *SBAssignClasses = nullptr, *SBHelp = nullptr;
  QToolButton *OOButMDI = nullptr;
  TDendroMouseButtons MouseButtons;
  QButtonGroup *RGDistance = nullptr, *RGOrientation = nullptr;
  QProgressBar *ProgressBar1 = nullptr;
  QLabel *NLabObjName = nullptr, *LblNoObjs = nullptr;
  TDendrogram *DG1 = nullptr;

  // The object-selection dialog, then the table and the tree of the chosen objects.
  void SelectObjects();
  // Takes Rows as the objects (the dialog's choice) and clusters.
  void UseObjects(const std::vector<int> &Rows);
  // Cuts the tree at Distance; false after the message when it would give too many groups.
  bool CutAt(double Distance);
  std::vector<int> ListedRows() const;

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  QWidget *BuildPanel();
  void ConnectDendrogram();
  void ShowDendrogramControls(bool Show);
  void Recluster();
  void SetMouseMode(TMouseActMode Mode);
  void AssignToggled(bool Down);
  void DistanceChanged(int Item);
  // The chosen measure; with empty cells among the listed objects the window's own measure of
  // each pair's complete objects. True when that own measure was set already, so that setting it
  // did not cluster again.
  bool ApplyDistance(bool Squared);

  QWidget *FControls = nullptr;
  bool FClosePending = false;
};
