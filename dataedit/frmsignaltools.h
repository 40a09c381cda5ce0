// What the signal windows share: texts through the translator, the matrix clipboard slot a
// result goes to, the copy and save commands of their charts' popup menu, the busy state of a
// long computation, and the status panels of the main window.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QToolButton;
class QWidget;
class TCustomDEridi;
class TDataTable;
struct TCellPos;
class TNTabEd;

// The translation of Key with its placeholders filled (Key itself without a translator).
QString SignalTr(const QString &Key, const QStringList &Params = {});

// A tool button of the signal windows: object name, text and hint (the hint a key).
QToolButton *SignalToolButton(QWidget *Owner, const char *Name, const QString &Text,
                              const char *Hint, bool Checkable = false);

// The slot chooser with its name field preset to DefaultName (translated); the chosen slot's
// grid after OK, nullptr when cancelled.
TNTabEd *AskClipboardSlot(const QString &DefaultName);

// The chart's popup menu "BF_Copy to Clipboard" and "BF_Save as File": the copy in colour, the
// save-image dialog with the chart's caption (crosshair option as given), the result reported.
void InstallChartPopup(TCustomDEridi *Chart, bool CrossHairOption);
// The save-image dialog for Chart and the export; a failure is shown with its code.
void SaveChartAsImage(TCustomDEridi &Chart, bool CrossHairOption);

// The refusal of a block that holds an empty cell, naming the first one and pointing to the
// imputation; empty when the block has none.
QString EmptyCellRefusal(const TDataTable &Data, int ColLo, int RowLo, int ColHi, int RowHi);
// The refusal naming Gap; empty without one.
QString EmptyCellRefusal(const TDataTable &Data, const std::optional<TCellPos> &Gap);
// Shows that refusal as an error; true when the block holds an empty cell.
bool RefuseEmptyCells(const TDataTable &Data, int ColLo, int RowLo, int ColHi, int RowHi);
bool RefuseEmptyCells(const TDataTable &Data, const std::optional<TCellPos> &Gap);

// The refusal of a view that recomputes as the range moves: shown as a message once per
// column, in the status line every time, the status line cleared once a range is accepted.
class TRefusalNotice {
 public:
  // Takes the refusal of the current range of Col (empty when there is none); true when refused.
  bool Take(const QString &Refusal, int Col);
  const QString &Text() const { return FText; }

 private:
  QString FText;
  int FCol = 0;
};

// Text of status panel 0 or 1 of the main window (nothing without one).
void SetMainStatus(int Panel, const QString &Text);

// While it lives: the busy flag is set, the abort flag cleared, the hourglass shown and the
// progress window shown for Total steps; the data editor's grid does not repaint.
class TSignalBusy {
 public:
  explicit TSignalBusy(int Total);
  ~TSignalBusy();
  TSignalBusy(const TSignalBusy &) = delete;
  TSignalBusy &operator=(const TSignalBusy &) = delete;
  // Shows Done steps of the total, lets the event queue run; false once Abort was pressed.
  bool Report(int Done);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
