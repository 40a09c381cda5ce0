// The world of the model-window tests: the main window with its start windows on the wine data,
// the regression windows registered, message boxes answered and collected, the variable dialog
// driven, and screenshots.
#pragma once

#include "controls/messagedialog.h"
#include "shell/frmvarelo.h"
#include "tests/shell/shellfixture.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class TDEridi;
class TNTabEd;
class TReportListView;
struct TModelChart;

// The multicollinearity window as the model windows see it: a list of every column of the data
// set with check marks in column 3, and RecalcVIFs.
class TMultiCollinStandIn : public QWidget {
  Q_OBJECT

 public:
  TMultiCollinStandIn();
  Q_INVOKABLE void RecalcVIFs() { ++Recalculations; }
  TReportListView *RLVars;
  int Recalculations = 0;
};

class ModelWindowWorld : public ShellWorld {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The windows of a higher folder, registered before the main window is built.
  virtual void RegisterFolderWindows() {}

  // A left click on List; the variable dialog answers with Columns (empty: Cancel).
  void Choose(TReportListView *List, const std::vector<int> &Columns);
  // Runs Answer once the dialog that Dialog finds is shown (it runs modally meanwhile).
  void WhenVisible(std::function<QWidget *()> Dialog, std::function<void()> Answer);
  void Screenshot(QWidget &w, const QString &Name);
  // Lets queued broadcasts arrive.
  static void Deliver();
  // The data editor announces a test's own data changes after a delay; one arriving during a
  // slow calculation (a loaded machine) would discard its run.
  static void QuietDataEditor();
  // Registers the multicollinearity stand-in, clicks Button of a window whose descriptor list
  // holds Descriptors, and expects exactly those checked and the factors computed once.
  void ExpectVIFWindowMarks(QAbstractButton *Button, const std::vector<int> &Descriptors);
  // Zooms Chart (drawn by its window, rescaled) into a corner, clicks its "1:1" and expects the
  // window's view again.
  static void ExpectOneToOneRedraws(const TModelChart &Chart);
  // The header as Chart lays it out at its present size, trimmed where it does not fit.
  static QString DrawnCaption(TDEridi &Chart);
  // Clicks Button of a copy into the matrix clipboard, chooses slot 3 and gives its grid.
  TNTabEd *CopiedToSlot3(QAbstractButton *Button);

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
  TMsgDlgBtn Answer = mbOK;
};
