// What a command script asks of the windows: the chart slots, the main window's caption and
// buttons, the Davedor window and the analysis windows and services of the higher folders. The
// interpreter is logic; the main window implements this with the window registry. A method that
// answers false could not reach its window (not registered, or lacking the member): the command
// then fails with "unknown command".
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <array>
#include <optional>

class TDataTable;

// What one "chart" line changes in a plot window; unset fields stay as they are.
struct TChartChanges {
  std::array<std::optional<TColor>, 5> Colors;  // 1 data, 2 scale, 3 background, 4 fill
  std::optional<int> Width, Height, Left, Top;
  std::array<std::optional<int>, 5> DispIx;  // 1..4
  std::optional<int> ModeDisp, KindOfDisp, DataRange, HistNumCh, HistBinMode;
  std::optional<int> HistoAngle, HistoDepth;
  std::optional<bool> HistoShowD;
  std::optional<double> HistAnchor, HistDist;
};

// "correlfunc": the values given (clamped already).
struct TCorrFuncRequest {
  std::optional<int> F1Ix, F2Ix;
  std::optional<bool> ShowF1, ShowF2, ShowScatter;
};

// "filter": the filter engine's arguments; ClipSlot 1..8 when OverWriteMode is 2.
struct TFilterRequest {
  int FiltMode = 0;
  int FiltLeng = 0;
  bool ColNotRow = true;
  TIntArray VarList;
  int First = 0, Last = 0;
  int OverWriteMode = 0;
  int ClipSlot = 0;
};

// "rrcalc": the items given.
struct TRidgeRequest {
  std::optional<TIntArray> IVar;
  std::optional<int> DVar;
  std::optional<double> Lambda;
};

class TCommandScriptHost {
 public:
  virtual ~TCommandScriptHost() = default;

  // The data grid's painting, off for the whole run.
  virtual void SuppressDataPaint(bool On) = 0;
  // A queued announcement from the main window.
  virtual void Broadcast(int ChangeBits, int NewData) = 0;
  // The main window's caption, its Revert button, the comment view of the matrix window
  // (showing CurrentDataComment).
  virtual void SetCaption(const QString &Caption) = 0;
  virtual void EnableRevert(bool On) = 0;
  virtual void ShowDataComment() = 0;
  // The report window starts over for a new data set.
  virtual void StartNewReport() = 0;
  // Pending window messages handled once.
  virtual void PumpMessages() = 0;
  // Asked before a command replaces the data set: when the data changed since they were last
  // loaded or saved, the save question (Yes saves them first); false when the user cancelled it.
  virtual bool ConfirmReplaceData() = 0;

  // Plot windows can be built at all.
  virtual bool PlotWindowsAvailable() const = 0;
  // CreateNewChart: the slot opened (or already open), 0 when none was.
  virtual int NewChart(int Slot) = 0;
  virtual bool ChartOpen(int Slot) const = 0;
  virtual void ArrangeWindows() = 0;
  // Frees the plot windows and empties their slots.
  virtual void FreeAllCharts() = 0;
  // Applies the changes and redraws the window with its zoom reset.
  virtual bool ApplyChart(int Slot, const TChartChanges &Changes) = 0;
  virtual bool ZoomChart(int Slot) = 0;

  // The Davedor window hidden (Visible false, its menu item unchecked) or shown and checked.
  virtual void ShowDavedor(bool Visible) = 0;
  // At 200, 200, 440 x 198, its menu item enabled and its text cleared; then, when Pos is not
  // empty, placed at that side of the desktop ("left", "right", "top", any other: bottom).
  virtual void PlaceDavedor(const QString &Pos, int Size) = 0;
  virtual void SetDavedorHtml(const QString &Html) = 0;

  virtual bool OpenCorrFunc(const TCorrFuncRequest &Request) = 0;
  virtual bool OpenMLR() = 0;
  virtual bool OpenStatTests() = 0;
  virtual bool OpenRot3D(int X, int Y, int Z) = 0;
  virtual bool OpenRidgeReg(const TRidgeRequest *Request) = 0;
  virtual bool Filter(const TFilterRequest &Request, TDataTable &Coeffs) = 0;

  // The formula window for a block: false when there is none. ExecuteFormula answers 0 or a
  // negative code with its message; EndFormulas frees a window that BeginFormulas built.
  virtual bool BeginFormulas() = 0;
  virtual int ExecuteFormula(const QString &Formula, QString &ErrMsg) = 0;
  virtual void EndFormulas() = 0;
};
