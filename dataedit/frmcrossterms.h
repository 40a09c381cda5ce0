// TFrmCrossTerms, the window that computes squares, mixed products and third-order terms of
// chosen variables and appends them to the data matrix or stores them in the matrix clipboard.
#pragma once

#include "foundation/basetypes.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TReportListView;

class TFrmCrossTerms : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmCrossTerms(QWidget *parent = nullptr);

  TReportListView *RLInVars = nullptr;
  // Squared variables, second order mixed terms, third order terms.
  std::array<QCheckBox *, 3> CLBoxTerms{};
  QLabel *LblTermCnt = nullptr;
  std::array<QRadioButton *, 2> RGWriteMode{};
  QToolButton *SButApply = nullptr;
  int TermCnt = 0;

  // The chosen columns, in list order.
  const TIntArray &Variables() const { return FVars; }
  void SetVariables(const TIntArray &Cols);
  void SelectVariables();
  void SButApplyClick();
  // A new data set empties the list; changed headings or columns show in it, and columns
  // gone from the data matrix leave it.
  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  unsigned Kinds() const;
  void UpdateTermCount();
  TIntArray FVars;
};
