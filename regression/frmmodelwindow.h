// TFrmModelWindow, the frame every model window of the regression and learning folders builds
// on: window list, desktop toggle, help, the descriptor and target lists with their selection
// dialog, clipboard and settings, the reaction to data-change broadcasts, the result charts'
// services (hover read-out, marking, zoom and pan, copy and save, plot symbols), the copy of a
// result column into the matrix clipboard, and long work on a worker with the progress window.
#pragma once

#include "foundation/basetypes.h"
#include "regression/mlbfile.h"
#include "shell/broadcast.h"
#include "shell/charthelpers.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class TDEridi;
class TNTabEd;
class TNumIO;
class TReportListView;

// The settings value names of a window's choice ("MLRDataFName", "MLRInVars", "MLRTarget").
struct TVarListValues {
  QString DataFName, InVars, Target;
};

// One result chart with its buttons: marking (modes 0..3), remove all marks, 1:1, pan, zoom
// window, zoom by dragging, and the chart's pop-up menu (copy, save as file).
struct TModelChart {
  TDEridi *Chart = nullptr;
  QToolButton *Mark = nullptr;  // nullptr for charts without marking
  QToolButton *UnMark = nullptr;
  QToolButton *OneToOne = nullptr;
  QHBoxLayout *Row = nullptr;      // chart and buttons, for what a page shows beside them
  QVBoxLayout *Buttons = nullptr;  // the button column, for the window's own buttons
  int MarkMode = 0;
  bool MarkWasDown = false;
  // The read-out's name of the item under the mouse by its tag: the data row's name unless the
  // window says otherwise.
  std::function<QString(int Tag)> NameOfTag;
  // The read-out's text before the name ("Obj.: " when not set), its y value (the item's y when
  // not set), and whether it looks at marks only.
  std::function<QString(int Tag)> LabelOfTag;
  std::function<double(int Tag)> YOfTag;
  bool HoverMarksOnly = false;
  // The window's own entries of the chart's pop-up menu, after copy and save.
  std::function<void(QMenu &Menu)> AddMenuItems;
  // What "1:1" does when the window redraws the chart itself; else the chart is fitted to all
  // its items.
  std::function<void()> ZoomToAll;
};

// A labelled number field of a window's settings; a null LabelName leaves the label unnamed.
struct TParameterRow {
  const char *LabelName;
  const char *Text;
  TNumIO *Input;
};

class TFrmModelWindow : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  // ClassName is the registry's name of the window, ListCaption its entry in the window list.
  TFrmModelWindow(const QString &ClassName, const QString &ListCaption,
                  const TVarListValues &Values, QWidget *parent = nullptr);
  ~TFrmModelWindow() override;

  void BroadcastReceived(int ChangeBits, int NewData) override;
  const std::vector<std::unique_ptr<TModelChart>> &Charts() const { return FCharts; }
  // The translated text of Key; a caption key is translated without its "BF_" prefix.
  static QString Tr(const QString &Key, const QStringList &Params = {});

  // The plot settings of the data charts.
  int DptMark = 7;
  bool DptClColor = true;
  int DptSymbol = 0;
  TColor DptBaseCol = 0;
  TDataPointStyle PointStyle() const;

  TReportListView *RLInVars = nullptr;
  TReportListView *RLTargetVar = nullptr;
  QToolButton *SButCalc = nullptr;
  QToolButton *SBHelp = nullptr;
  QToolButton *OOButMDI = nullptr;
  QProgressBar *PBar = nullptr;
  QLabel *LblObj = nullptr, *LblX = nullptr, *LblY = nullptr;
  QCheckBox *CBoxUseClassColors = nullptr;

  // The result pages.
  QTabWidget *Pages() const { return FPages; }
  // The lists' column numbers (column 0), in list order.
  std::vector<int> ListColumns(const TReportListView *List) const;
  // A calculation that needs a number in every cell of the columns and of the target (0: none)
  // refuses an empty one with a message naming it; true when it refused.
  bool RefusesEmptyCell(std::vector<int> Columns, int Target = 0);
  // Stores the data file's name and both lists under the window's value names.
  void StoreVarListsInSettings();
  // Rebuilds both lists from the settings when they belong to the current data file; otherwise
  // the lists stay as they are.
  void RestoreVarListsFromSettings();
  // Both lists emptied, then rebuilt from the settings where they belong to the data file.
  void ReloadVarLists();
  // Both lists hold columns.
  bool BothListsChosen() const;
  // What OK in List's variable dialog does, for columns chosen otherwise (a script): List shows
  // Columns (number, scale, name) in their order, the header follows, the results are reset, the
  // choice is stored and Calculate re-evaluated. Columns must be columns of the data set.
  void LoadVarList(TReportListView *List, const std::vector<int> &Columns);

  // Long work: false with the information "MSG_calc_running" while any calculation runs; else
  // runs Work on a worker with the busy flag, the hourglass and the progress window, and answers
  // true when it finished (its exceptions are shown; they give false). False too when the
  // values changed meanwhile (bit 1 for a change made after the run began; the late announcement
  // of an earlier one leaves the run) or the window was closed: both abort the run. Progress
  // percentages the worker posts move PBar. A window whose own bar and Abort button show the run
  // passes ProgressWindow false: then the program's progress window stays hidden.
  bool RunOnWorker(const std::function<void()> &Work, bool ProgressWindow = true);
  // RunOnWorker for work whose result replaces the window's: false too when the run was aborted,
  // even where the work ran to its end anyway, so that the last result stays.
  bool RunForResult(const std::function<void()> &Work);
  // The same for Work that runs on this thread and lets the events through while it waits (a
  // fit in the Python interpreter's thread).
  bool RunInPlace(const std::function<void()> &Work);
  bool Running() const { return FRunning; }
  // Whether the values changed since the current run began: a values announcement that arrives
  // during a run may tell of a change made before it, which the run already has.
  bool ValuesChangedDuringRun() const { return FRunning && FValueChanges != FValueChangesAtRun; }
  // After long work: the status bar idle, but for its first panel, which keeps what the
  // progress display said as the work ended (that it was aborted).
  static void ResetStatusAfterWork();
  // What a worker calls to move PBar (thread-safe); reports that come faster than the window
  // takes them leave one update pending, with the latest value.
  void PostProgress(int Percent);
  // Called by PostProgress on the worker before it posts: a test holds the worker there until
  // the window has taken its click, so that the click lands in a known place of the run.
  static inline std::function<void(TFrmModelWindow *Window, int Percent)> OnWorkerReport;

 protected:
  // The window's own reactions.
  virtual void ResetResults() = 0;
  virtual void UpdateCalcEnabled() = 0;
  virtual void RedrawCharts(bool Rescale) = 0;
  virtual QString HelpTopic() const = 0;
  // "1:1": the chart's ZoomToAll, else the chart fitted to all its data.
  virtual void ZoomChartToAll(TModelChart &Chart);
  // Stores the choice after the user changed a list (the lists; windows add their switches).
  virtual void StoreChoice() { StoreVarListsInSettings(); }
  // After every use of List's dialog or clipboard, changed or not (Calculate re-evaluated).
  virtual void ListUsed(TReportListView *List) {}
  // Once, when the window is first shown.
  virtual void FirstShown() {}
  // Whether a left-button release at At (viewport pixels) over List opens its dialog.
  virtual bool OpensDialogAt(TReportListView *List, const QPoint &At) const { return true; }

  // A list for descriptors (multiple selection) or the target (one column).
  TReportListView *NewVarList(const char *Name, const QString &EmptyKey, bool Multiple,
                              const QString &DialogCaptionKey);
  // The number, the scale and any column a window adds fit their texts, the name fills the
  // rest, and the list is never so narrow that the name's heading is cut, in any language. Long
  // names widen it only as far as the window can grow beside its whole tab bar; beyond, they
  // scroll.
  void FitVarListColumns(TReportListView *List);
  // The row of buttons: Calculate first, the window's own, then progress, MDI and help.
  QHBoxLayout *ButtonRow() const { return FButtonRow; }
  // RLInVars and RLTargetVar of a regression window in the left column, with the selection
  // dialogs' captions.
  void NewRegressionLists(const QString &DescriptorCaptionKey, const QString &TargetCaptionKey);
  // A switch of the left column whose change resets, stores the choice and re-evaluates Calculate.
  QCheckBox *NewChoiceSwitch(const char *Name, const QString &Text);
  // The column of lists and switches at the left of the result pages.
  QVBoxLayout *LeftColumn() const { return FLeft; }
  // The window's settings in the left column: a grid of labels and number fields, one a row.
  void AddParameterGrid(std::initializer_list<TParameterRow> Rows);

  QToolButton *NewButton(const char *Name, const QString &Text, const QString &Hint);
  // "Plot Symbols", which opens the plot-symbol dialog.
  QToolButton *NewPlotSymbolsButton();
  // A page of Tabs with a vertical layout, its caption as given.
  static QWidget *AddPage(QTabWidget *Tabs, const char *Name, const QString &Caption);
  // A result page with a vertical layout, its caption key translated.
  QWidget *NewResultPage(const char *Name, const char *Caption);
  // The page "BF_Details" with the report memo (fixed-width font, no wrapping, editor keys).
  QPlainTextEdit *NewReportPage();
  // The report memo of NewReportPage on a page of the window's own.
  QPlainTextEdit *NewReportMemo(QWidget *Page, const char *Name);
  // A result chart on Page with its buttons; Marking adds the marking buttons.
  TModelChart *NewChart(QWidget *Page, const char *Name, bool Marking);
  // The eigenvalue chart of a summary page, List on its left: its header, the translated
  // CaptionKey, has a line of its own and is drawn whole.
  TModelChart *NewSummaryChart(QWidget *Page, QWidget *List, const char *CaptionKey);
  // A button of the window's own in Chart's button column.
  QToolButton *NewChartButton(TModelChart *Chart, const char *Name, const QString &Text,
                              const QString &Hint);
  // The hidden dark-red "please recalculate" line at the foot of the left column.
  QLabel *NewRecalcLabel(const char *Name);
  // The grid of the classification metrics beside Chart: Rows rows of label and value, no
  // headers, no selection, no editing.
  QTableWidget *NewMetricsGrid(TModelChart *Chart, int Rows);
  // The classifier's metrics (TP rate, FP rate, AUC, threshold, accuracy, Matthews CC) in Grid
  // under the target's name; without a fit (Values null) the labels stand alone.
  static void FillClassifierMetrics(QTableWidget *Grid, const QString &Target,
                                    const std::array<double, 6> *Values);
  // The status panel (object, x, y, class colours) below the result pages.
  QWidget *StatusPanel() const { return FStatus; }

  // Enables every "remove all marks" button exactly when any cell of the data set is marked.
  void UpdateUnmarkButtons();
  // Marks (or unmarks) after a change: charts redrawn, buttons updated, bit 32 broadcast.
  void MarksChanged();
  // The plot-symbol dialog; true after OK (the charts are then redrawn re-scaled).
  bool SetupPlotSymbols();
  // One column of per-row results into a slot of the matrix clipboard: rows with a value get
  // it, the others an empty cell. ProposedName is translated; ColumnName empty takes the name
  // entered in the chooser.
  void CopyColumnToMatClipboard(const QString &ProposedName, const QString &ColumnName,
                                const TDoubleArray &Values, const std::vector<bool> &HasValue);
  void SaveChartAsFile(TModelChart &Chart);
  // The linear model file to write: the data-file browser (or Chooser, given the proposed name)
  // on the work directory, ".mlb" added, an existing file replaced only after Yes; empty when
  // the user gives up.
  QString ChooseLinearModelFile(const std::function<QString(const QString &)> &Chooser);
  // The same for a model file with Extension ("rdfm"), the browser titled with TitleKey.
  QString ChooseModelFile(const QString &Extension, const QString &TitleKey,
                          const std::function<QString(const QString &)> &Chooser);
  // Writes Model to the chosen file, with an error box when that fails.
  void StoreLinearModel(const MLRMod &Model,
                        const std::function<QString(const QString &)> &Chooser);
  // The input check of the regression windows on the lists: messages for its errors and for a
  // target among the descriptors; true when it passed.
  bool CheckRegressionInput(std::vector<int> &Columns, int &Target);
  // The x axes of a residual chart: the estimate ("-1"), the row number ("0") and each descriptor
  // column; row 1 selected. ResidualAxis is the selected one (the estimate when none is).
  void FillResidualAxisList(TReportListView *List, const std::vector<int> &Columns);
  static int ResidualAxis(const TReportListView *List);
  // The list of those axes ("RLXVars") on Page, headed by CommonHeader unless it is empty;
  // Picked runs after a click.
  TReportListView *NewResidualAxisList(QWidget *Page, const QString &CommonHeader,
                                       const std::function<void()> &Picked);
  // The multicollinearity window with Columns marked and its factors computed.
  void OpenVIFWindow(const std::vector<int> &Columns);
  // The matrix-clipboard chooser with ProposedName (translated) as heading: the chosen slot, or
  // nullptr when cancelled; EnteredName gets the heading the user left.
  TNTabEd *ChooseMatClipboardSlot(const QString &ProposedName, QString *EnteredName = nullptr);
  // "List of Descriptors [<%1%> of <%2%>]" over every multiple-choice list.
  void SetDescriptorHeader();
  // Clears the mouse traces and every mark of the data set (charts, buttons, broadcast).
  void RemoveAllMarks();

  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  // A shown window whose layout comes to need more room (a list widened for long names) grows
  // its frame: the page tabs and the right edge would be cut otherwise.
  bool event(QEvent *event) override;

 private:
  void ChooseVariables(TReportListView *List);
  void ListClipboardMenu(TReportListView *List, const QPoint &At);
  void ChartMenu(TModelChart &Chart, const QPoint &At);
  void MarkButtonClicked(TModelChart &Chart);
  void ApplyMarkMode(TModelChart &Chart);
  void ToggleMarks(TModelChart &Chart, const TPDblArray &Polygon);
  void Hover(TModelChart &Chart, bool InChart, double X, double Y);
  bool RunBusy(const std::function<void()> &Work, bool OnWorker, bool ProgressWindow);
  // The width the left column may take with the rest of the window at its least.
  int LeftColumnRoom();

  QString FClassName;
  TVarListValues FValues;
  QHBoxLayout *FButtonRow = nullptr;
  QHBoxLayout *FBody = nullptr;
  QVBoxLayout *FLeft = nullptr;
  QTabWidget *FPages = nullptr;
  QWidget *FStatus = nullptr;
  std::vector<std::unique_ptr<TModelChart>> FCharts;
  std::vector<TReportListView *> FMultiple, FSingle;
  QHash<TReportListView *, QString> FDialogCaptions;
  bool FRunning = false;
  bool FShown = false;
  bool FFitting = false;
  bool FDiscarded = false;
  // The changes of the data set's values heard so far, and their number as the run began.
  quint64 FValueChanges = 0, FValueChangesAtRun = 0;
  bool FCloseWhenDone = false;
  std::atomic<int> FPostedPercent{0};
  std::atomic<bool> FProgressPosted{false};
};
