// TFrmUniVarStat: the univariate statistics window. Three pages describe the ticked variables
// (optionally per class) or the marked cells: descriptor tables, percentiles and frequencies,
// and box plots. The pages are computed on a worker (univstats.h) with the progress window.
#pragma once

#include "exploration/univstats.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QPlainTextEdit;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class TBoxPlot;
class TDataTable;
class TNTabEd;
class TReportListView;

inline constexpr const char *UniVarStatWindowClass = "TFrmUniVarStat";

class TFrmUniVarStat : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmUniVarStat(QWidget *parent = nullptr);
  ~TFrmUniVarStat() override;

  // The grid whose columns are offered; the opener sets it to the data editor's grid.
  TNTabEd *UsedSpreadSheet = nullptr;

  QToolButton *OOButAllVar = nullptr, *OOButMarkedData = nullptr, *OOButClassifiedData = nullptr;
  QComboBox *CBoxSigProb = nullptr;
  TReportListView *RLVars = nullptr;
  QToolButton *SButSelectAll = nullptr, *SButDeselectAll = nullptr, *SButTile = nullptr;
  QToolButton *OOButMDI = nullptr, *SBHelp = nullptr;
  QTabWidget *PageControl1 = nullptr;
  QTextBrowser *HtmlMemo = nullptr;
  QPlainTextEdit *MMFrequencies = nullptr;
  TBoxPlot *BoxPlotProtoc = nullptr;

  // The opening of a command: the grid refilled (variables 1..3 ticked), page Page shown, the
  // pages computed once the window shows.
  void OpenOnPage(int Page);
  // Refills the variable grid from the data matrix, variables 1..3 ticked.
  void InitVarSel();
  // All three pages for the current range.
  void Recalculate();
  // Box plots of the listed columns in list order, one box each, without classes.
  void ShowBoxPltVarList(const std::vector<int> &VarList);
  // Ticks variables 1..20 at most (after the question when there are more).
  void SButSelectAllClick();
  void SButDeselectAllClick();
  void SButTileClick();
  void SetVariableTicked(int Col, bool Ticked);
  std::vector<int> TickedColumns() const;
  // The classes of the box columns (0 without classes), for the box colours.
  int BoxClasses() const { return FBoxClasses; }

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  QWidget *BuildTopBar();
  void BuildPages();
  void RangeChanged();
  void UpdateClassifiedVisibility();
  void FitVarColumns();
  void BoxPlotMenu(const QPoint &At);
  TUnivStatsRequest Request() const;
  void ShowResults(const QString &Html, const QStringList &Frequencies);
  // The boxes of the filled table: colours, width, range.
  void ShowBoxes(bool Marked, int Classes);

  std::unique_ptr<TDataTable> FBoxTable;
  int FBoxClasses = 0;
  bool FBoxesMarked = false;
  bool FCalculating = false, FRecalcPending = false, FFilling = false;
};
