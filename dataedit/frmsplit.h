// TFrmSplit, the window that divides the data set into ASC files of the work directory: by
// columns, by rows, or into test and training sets.
#pragma once

#include "shell/broadcast.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;
class TNumIO2;

class TFrmSplit : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmSplit(QWidget *parent = nullptr);

  std::array<QRadioButton *, 3> RGSplitMode{}, RGSelMode{};
  TNumIO2 *NIONrData = nullptr;
  QLabel *LblNrData = nullptr, *LblSize = nullptr;
  QCheckBox *CBoxAllTestsets = nullptr;
  QLineEdit *EdFNameTemplate = nullptr;
  QListWidget *LBSizes = nullptr;
  QToolButton *SButExecute = nullptr, *SBHelp = nullptr;

  int SplitMode() const;
  int SelMode() const;
  // The number field's limit follows the mode, then the preview.
  void RGSplitModeClick();
  void UpdatePreview();
  void BButDoitClick();

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  bool event(QEvent *e) override;
};
