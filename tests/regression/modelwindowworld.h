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

class TReportListView;

class ModelWindowWorld : public ShellWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A left click on List; the variable dialog answers with Columns (empty: Cancel).
  void Choose(TReportListView *List, const std::vector<int> &Columns);
  // Runs Answer once the dialog that Dialog finds is shown (it runs modally meanwhile).
  void WhenVisible(std::function<QWidget *()> Dialog, std::function<void()> Answer);
  void Screenshot(QWidget &w, const QString &Name);
  // Lets queued broadcasts arrive.
  static void Deliver();

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
  TMsgDlgBtn Answer = mbOK;
};
