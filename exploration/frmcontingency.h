// TFrmContingency: the cross-tabulation of two categorical columns of the current data set, with
// the counts in a grid and the association measures and tests as an HTML page.
#pragma once

#include "exploration/contingencycalc.h"
#include "exploration/frmstatwindow.h"

class QTextBrowser;
class TNTabEd;
class TRotLabControl;

inline constexpr const char *ContingencyClass = "TFrmContingency";

class TFrmContingency : public TFrmStatWindow {
  Q_OBJECT

 public:
  explicit TFrmContingency(QWidget *parent = nullptr);

  int Varix1 = 0;
  int Varix2 = 0;
  TNTabEd *NTCounts = nullptr;
  QToolButton *SButSelVar1 = nullptr;
  QToolButton *SButSelVar2 = nullptr;
  TRotLabControl *RotLabV1 = nullptr;
  TRotLabControl *RotLabV2 = nullptr;
  QTextBrowser *HTMemo = nullptr;

  // CreateContingencyTable's code; nothing changes on a code other than 0.
  int AnalyzeContingency(int Col1, int Col2);
  // Choosing variable 1 or 2 from the dialog, and what follows the choice of column Col.
  void SButSelVarClick(int Which);
  void VariableChosen(int Which, int Col);

 protected:
  void DataChanged(int ChangeBits) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void SetVarCaption(int Which);
  void ClearResults();

  bool FShowingError = false;
};
