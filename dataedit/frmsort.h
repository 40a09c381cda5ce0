// TFrmSort, the sorting window: the criterion, the direction and the block of the data matrix
// to sort, with a picture of the table, the block and the key.
#pragma once

#include "shell/broadcast.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QToolButton;
class TNumIO2;
class TSortPicture;

class TFrmSort : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmSort(QWidget *parent = nullptr);

  QRadioButton *RBAscending = nullptr, *RBDescending = nullptr;
  QRadioButton *RBbyColumn = nullptr, *RBbyRow = nullptr, *RBbyClassNumber = nullptr,
               *RBSortRowName = nullptr, *RBSortColName = nullptr;
  TNumIO2 *NIOCol = nullptr, *NIORow = nullptr;
  QToolButton *SButSelCol = nullptr, *SButSelRow = nullptr;
  QLineEdit *EdColName = nullptr, *EdRowName = nullptr;
  QSlider *TBCol1 = nullptr, *TBCol2 = nullptr, *TBRow1 = nullptr, *TBRow2 = nullptr;
  QToolButton *SBSRAll = nullptr, *SBSRCrit = nullptr, *SButDoit = nullptr, *SBHelp = nullptr;
  TSortPicture *RcSelRange = nullptr;
  QLabel *LblRange = nullptr;
  // The table cell under the mouse in the picture, kept within the table.
  int LastValidMousePosX = 1, LastValidMousePosY = 1;

  // The block becomes the whole table; limits, names and picture follow the data matrix.
  void FormShow();
  void BButDoitClick();
  void SBSRAllClick();
  void SBSRCritClick();
  // The picture's cell (Col, Row) under the mouse; Pressed: the left button is down.
  void RcSelRangeMouse(double Col, double Row, bool Pressed);

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *BuildCriteria();
  QWidget *BuildRange();
  void CriterionClick();
  void KeyChanged();
  void SelectKey(bool Column);
  void UpdatePicture();
};
