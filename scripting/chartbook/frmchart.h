// The chartbook: the scripts' output window of eight pages, each with a chart, a parameter table
// and a memo, and TChartBook, the handle scripts reach it through.
#pragma once

#include "scripting/host/hostapi.h"
#include "scripting/library/scriptoutput.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolButton;
class TDEridi;
class TFrmChart;
class TReportListView;

inline constexpr int ChartBookPages = 8;

// The script handle of the window; indexes are page numbers 1..8.
class TChartBook : public QObject {
 public:
  explicit TChartBook(TFrmChart &Form) : FForm(Form) {}

  // Reads outside 2..8 give page 1.
  TDEridi *GetChart(int i) const;
  TReportListView *GetTable(int i) const;
  TScriptMemo *GetMemo(int i) const;
  QString GetTabCaption(int i) const;
  // Writes outside 1..8 do nothing; a write names one of the window's own eight charts (tables,
  // memos) or is ignored, so that the window never holds an object a script frees.
  void SetChart(int i, TDEridi *Chart);
  void SetTable(int i, TReportListView *Table);
  void SetMemo(int i, TScriptMemo *Memo);
  void SetTabCaption(int i, const QString &Caption);

  // Lays out page Idx and shows the window: 0, or -1 for Idx outside 1..8 (the window is still
  // shown). Traced while the function monitor is on.
  int Configure(int Idx, bool CVis, bool TVis, bool MVis, int TabMemWidth, int TableHeight);
  void Reset();
  void Resize(int wid, int hgt);

  TFrmChart &Form() const { return FForm; }

 private:
  TFrmChart &FForm;
};

class TFrmChart : public QWidget {
 public:
  explicit TFrmChart(QWidget *parent = nullptr);
  ~TFrmChart() override;

  struct TPage {
    QWidget *Sheet = nullptr;
    QSplitter *SplitChart = nullptr;  // chart | panel
    TDEridi *DEridi = nullptr;
    QWidget *PnlText = nullptr;
    QSplitter *SplitMemo = nullptr;  // table / memo
    TReportListView *RLTable = nullptr;
    QPlainTextEdit *MemoView = nullptr;
    std::unique_ptr<TScriptOutput> MemoLines;
    std::unique_ptr<TScriptMemo> Memo;
    // Docking wishes of the last Configure, applied whenever the splitters get their size
    // (-1: none).
    int PanelWidth = -1;
    int TableHeight = -1;
  };

  // Pages by number 1..8 (no range check).
  TPage &Page(int i) { return FPages[size_t(i - 1)]; }
  const TPage &Page(int i) const { return FPages[size_t(i - 1)]; }
  // The per-page references the script handle reads and writes.
  TDEridi *&ChartRef(int i) { return FCharts[size_t(i - 1)]; }
  TReportListView *&TableRef(int i) { return FTables[size_t(i - 1)]; }
  TScriptMemo *&MemoRef(int i) { return FMemos[size_t(i - 1)]; }

  TChartBook &ChartBook() { return FChartBook; }
  QTabWidget *PG = nullptr;
  QLabel *NLabX = nullptr;
  QLabel *NLabY = nullptr;
  enum TChartButton { cb11, cbZoomIn, cbZoomOut, cbZoomWind, cbPan, cbDragCursor, cbZoomDrag };
  std::array<QToolButton *, 7> ChartButtons{};

  void ConfigureCB(int Idx, bool CVis, bool TVis, bool MVis, int TabMemWidth, int TableHeight);
  void ResetPages();
  // Enables the chart buttons and labels when a tab is visible and the active page's chart shows.
  void SetButtonEnabledState();
  // The page-change handler: cursor position, pressed button, button states.
  void PGChange();
  // The page (1..8) a chart of this window sits on; 0 for another chart.
  int PageOfChart(const QObject *Chart) const;
  // Makes page i visible and the active page.
  void ShowPage(int i);
  void ShowCursorPos(const TDEridi &Chart);

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void BuildPage(int i);
  void ApplyDocking(TPage &p);
  void BuildToolBar(class QVBoxLayout *outer, class QHBoxLayout *body);
  void ChartButtonClick(TChartButton which);
  TDEridi *ActiveChart() const;

  std::array<TPage, ChartBookPages> FPages;
  std::array<TDEridi *, ChartBookPages> FCharts{};
  std::array<TReportListView *, ChartBookPages> FTables{};
  std::array<TScriptMemo *, ChartBookPages> FMemos{};
  TChartBook FChartBook{*this};
};

// The program's chartbook window, created at start through the window registry; nullptr
// before.
TFrmChart *ProgramChartbook();
// Registers TFrmChart in the window registry (built at start).
void RegisterChartbookWindow();
