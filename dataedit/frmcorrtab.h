// TFrmCorrTab, the correlation table window: one pairwise measure between all columns of the
// data matrix with indications, report, the bivariate report of a pair and a copy to the matrix
// clipboard.
#pragma once

#include "foundation/basetypes.h"
#include "shell/broadcast.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class TNTabEd;
class TNumIO2;

class TFrmCorrTab : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmCorrTab(QWidget *parent = nullptr);

  int CorrMode = 2;  // TCorrMode
  QString HelpTopic;
  // The rows each cell of the table was computed from (NumberPairCounts).
  TInt2DArray PairCounts;
  TNTabEd *NTabCorr = nullptr;
  QMenu *PopMenCorrTab = nullptr;
  QComboBox *CBoxCorrMode = nullptr;
  TNumIO2 *NIOThreshold = nullptr, *NIOLevSig = nullptr;
  QLabel *LblPercent = nullptr, *PnlFb = nullptr, *LblBlue = nullptr, *LblRed = nullptr;
  QToolButton *SButClearMarks = nullptr, *SButMaxMin = nullptr, *SButProtoc = nullptr,
              *SBHelp = nullptr;

  // Clears the indications, sets the window up for Mode and computes the table.
  Q_INVOKABLE void InitializeCorrTabForm(int Mode);
  // The table from the current data matrix; false when the user aborted (the table is then
  // left empty).
  bool CalcCorrTab();
  // Names from the data columns, 4 decimals, and widths that show every text whole.
  void LoadHeadings();
  void FitColumnWidths();
  void SButFindExtremesClick();
  void SButSigCorrClick();
  void SButMaxMinClick();
  void SButClearMarksClick();
  void SButProtocClick();
  // The bivariate report of the pair in table column Col, row Row.
  void ShowPairReport(int Col, int Row);
  void CopytoMatrixClipboard1Click();

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void ColorInputs(bool Threshold, bool Significance);
  void RenderCell(int Col, int Row, QString &Text, uint32_t &ColorText, uint32_t &ColorBakg,
                  QFont &Font);
};
