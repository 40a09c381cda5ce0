// TFrmScatterPlots: the scatter-plot matrix window. The checked variables of the data matrix are
// shown pairwise in a 5 x 5 grid of small charts (scrolled through more variables), the diagonal
// as frequency spikes; a lasso inks rows in every cell, inked rows become marks of the data
// matrix, and a double click opens the bivariate report. The cell logic lives in scattermatrix.h.
#pragma once

#include "exploration/scattermatrix.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <array>

class QLabel;
class QScrollBar;
class QToolButton;
class TColSel;
class TDEridi;
class TReportListView;

inline constexpr const char *ScatterPlotsWindowClass = "TFrmScatterPlots";

class TFrmScatterPlots : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmScatterPlots(QWidget *parent = nullptr);
  ~TFrmScatterPlots() override;

  // The grid of charts and headers (once).
  void InitGUI();
  // What every launch does: scroll ranges, the inked set from the rows that carry marks, the cells.
  void Launched();
  void FormResize();
  void ShowHeaders();
  void ShowVars();
  // The assigned variables from the checked rows of the list, then headers, cells and layout.
  void RLVarsCheckedChange();
  void BroadcastReceived(int ChangeBits, int NewData) override;

  void MarkInkedObjects(uint8_t Bit);
  void UninkClick();
  void UnMarkClick();
  // Inks the rows inside Polygon (world units of chart (I, J)); Add keeps the inked ones.
  void InkPolygon(int I, int J, const TPDblArray &Polygon, bool Add);
  // The bivariate report of the active cell's variables after chart (I, J) was double-clicked.
  void CellDoubleClicked(int I, int J);

  const TScatterLayout &Layout() const { return FLayout; }
  const std::vector<bool> &MarkedObjs() const { return FInked; }
  int InkedCount() const;
  TDEridi *Cell(int I, int J) const { return ScatPlt[I - 1][J - 1]; }
  int LastActiveX = 1, LastActiveY = 1;
  TColor InkColor = 0x00FF00;
  bool CtrlKeyDown = false;

  std::array<std::array<TDEridi *, ScatterCells>, ScatterCells> ScatPlt{};
  std::array<QLabel *, ScatterCells> HeaderCols{}, HeaderRows{};
  QWidget *PnlCmd = nullptr, *PnlHead = nullptr;
  QScrollBar *SBarVarX = nullptr, *SBarVarY = nullptr;
  TReportListView *RLVars = nullptr;
  QToolButton *SButAllVars = nullptr, *SButNoVars = nullptr, *OOButReg = nullptr;
  QToolButton *OOButConnectedDots = nullptr, *SButCrossCorrTab = nullptr;
  QToolButton *SButMarkAInkedObjs = nullptr, *SButMarkBInkedObjs = nullptr;
  QToolButton *SButUnink = nullptr, *SButUnMark = nullptr, *SButHelp = nullptr;
  QToolButton *OOButMDI = nullptr;
  QLabel *NLabX = nullptr, *NLabY = nullptr, *NLInkedObjs = nullptr;
  TColSel *CSelMarkColor = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  // Tracks Ctrl on the charts: a key press with Ctrl sets CtrlKeyDown, any release clears it.
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  void BuildCommandPanel();
  void ConnectChart(TDEridi *Chart, int I, int J);
  void ActivateCell(int I, int J);
  void ResetVariables();
  void SetAllChecks(bool All);
  void InkedChanged();
  bool AnyMarks() const;
  TColor CellColor(int I, int J) const;

  TScatterLayout FLayout;
  std::vector<bool> FInked;
  bool FGridBuilt = false;
};
