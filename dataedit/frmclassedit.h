// TFrmClassEdit, the class editor: the class numbers of all rows as a one-column grid beside
// their histogram, changed in bulk (all, selected or marked rows) and written back by Update.
#pragma once

#include "shell/broadcast.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;
class TDEridi;
class TFrmClassVars;
class TNTabEd;
class TNumIO2;

class TFrmClassEdit : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmClassEdit(QWidget *parent = nullptr);
  ~TFrmClassEdit() override;

  TNTabEd *NTClass = nullptr;
  std::vector<int> ClBackup;
  QLabel *LblSelCnt = nullptr, *LblMarkCnt = nullptr;
  TDEridi *RCHisto = nullptr;
  QCheckBox *CBLogAxis = nullptr;
  QGroupBox *GBMarked = nullptr;
  TNumIO2 *NIOSetAll = nullptr, *NIOSetSel = nullptr, *NIOSetMarked = nullptr;
  TNumIO2 *NIOMapFrom = nullptr, *NIOMapTo = nullptr;

  // Which rows a command of a group changes.
  enum TRowGroup : int { rgAll, rgSelected, rgMarked };
  void IncClick(TRowGroup Rows);
  void DecClick(TRowGroup Rows);
  void SetClassClick(TRowGroup Rows);
  void MapClassClick();
  void RemapClick();
  void ExtractClick();
  void SButUpdateClick();
  void SButRevertClick();
  void LoadClassColumn();
  void UpdateMarkedDataControls();
  void DrawHistogram();
  void FormShow();

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *BuildAllGroup();
  QGroupBox *BuildRowsGroup(const char *Name, const char *Title, TRowGroup Rows, TNumIO2 *&Input);
  std::vector<bool> RowsOf(TRowGroup Rows) const;
  // Runs Command on the class column with painting paused, then redraws the histogram.
  template <class F>
  void Command(F f);
  void ShowSelectedCount();

  TFrmClassVars *FClassVars = nullptr;
};
