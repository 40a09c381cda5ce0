// The script debugger of the VrloPascal editor: the debug panel with its buttons and watch list,
// the Debug menu, the debug entries of the first tab's context menu, the coloured lines of the
// first tab and the engine's pause, line and breakpoint events.
#pragma once

#include <QElapsedTimer>
#include <QObject>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;
class TFrmScriptEdit;
class TReportListView;
class TPSScriptDebugger;
class TScriptCodeEditor;

class TScriptDebugControl : public QObject {
  Q_OBJECT

 public:
  // Builds the panel (PnlDebug) into Parent and the menu entries into Editor's menu bar.
  TScriptDebugControl(TFrmScriptEdit &Editor, QWidget *Parent);
  ~TScriptDebugControl() override;

  QWidget *Panel() const { return PnlDebug; }
  TReportListView *WatchList() const { return RLWatch; }
  // Set by the debug start: the next run of the editor goes to the debugger.
  bool DebugMode = false;
  // A debug run exists (paused included).
  bool DebugRunning() const;
  int ActiveLine() const { return FActiveLine; }

  // Command handlers.
  void SButDebugStartClick();
  void MenDebugStepClick();
  void MenDebugTraceIntoClick();
  void MenDebugAbortClick();
  void ToggleBreakpoint();
  void RemoveAllBreakpoints();
  void RunToCurrentLine();
  void AddWatch(bool AskName);
  void EditWatch();
  void RemoveSelectedWatches();
  void CopyAllWatches();
  void PasteWatches();
  // Continue a paused run (the Run button during a debug run). The engine hears it at once, so
  // a second request in the same pause cannot be taken for a new pause.
  void Resume();

  // The editor's hooks: a run ended, the tab changed, breakpoints no longer fit the tab, a tab
  // was reloaded, the window was shown or is closing.
  void ResetDebugControls();
  void TabChanged();
  void ClearBreakpoints();
  // Tab got its text anew from its file: the first tab keeps the breakpoints of the lines it
  // still has.
  void TextReloaded(int Tab);
  // Tab was saved under a new name: the first tab's breakpoints go with it.
  void TabRenamed(int Tab, const QString &OldName);
  void LoadWatches();
  void SaveWatches() const;
  void RefreshWatches();
  QStringList WatchExpressions() const;
  QStringList WatchValues() const;
  // Markers and text colour of the first tab's lines.
  void PaintLines();
  // The splitter beside the panel (when the panel's parent is one) moved: the panel's buttons
  // are repainted.
  void Splitter3Moved();

 protected:
  // Delete and Enter in the watch list; the panel's resize fits the columns.
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  void BuildPanel(QWidget *Parent);
  void BuildMenus();
  TScriptCodeEditor *FirstEditor() const;
  TPSScriptDebugger &Engine() const;
  void SyncFileName() const;
  void Idle();
  void LineInfo();
  void BreakpointReached();
  // Makes this control the receiver of the engine's events.
  void Install();
  // The temporary breakpoint of Run To Current Line goes at any stop of the run.
  void DropRunToLine();
  void ShowExecutionPoint(int Row);
  void FitWatchColumns();
  void SetWatchExpressions(const QStringList &Exprs);
  void UpdateRemoveButton();

  TFrmScriptEdit &FEditor;
  QWidget *PnlDebug = nullptr;
  QToolButton *SButDebugStart = nullptr, *SButF8 = nullptr, *SButF7 = nullptr;
  QToolButton *SButToggleBreakpt = nullptr, *SButAddWatch = nullptr, *SbutRemoveWatch = nullptr;
  QLabel *LblDebugActive = nullptr;
  TReportListView *RLWatch = nullptr;
  QAction *MenDebugStep = nullptr, *MenDebugTraceInto = nullptr, *MenDebugAbort = nullptr;
  QAction *PopMenSetBreakPoint = nullptr, *PopMenRemoveAllBreakpts = nullptr;
  QAction *PopMenRunToCurrentLine = nullptr, *PopMenAddWatch = nullptr;
  QTimer *FIdleTimer = nullptr;  // bounds the waits of a paused run
  QElapsedTimer FSincePaint;
  unsigned FFreeLines = 0;
  // statements reached, and the one the watch values were last computed at
  uint64_t FStatements = 0, FRefreshedAt = ~uint64_t(0);
  qsizetype FFitLength = -1;  // the longest value text when the columns were last fitted
  bool FResume = false;
  int FActiveLine = 0;
  int F4ActiveLine = 0;
};
