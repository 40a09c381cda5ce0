// What the tests of the model windows share: a stand-in of the multicollinearity window, and
// answering the modal dialogs the windows open.
#pragma once

#include "controls/messagedialog.h"
#include "tests/shell/shellfixture.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class TFrmVarelo;
class TNTabEd;
class TReportListView;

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

// Runs Answer once the dialog that Dialog finds is shown (it runs modally meanwhile); the timer
// belongs to Owner.
void WhenVisible(QObject *Owner, std::function<QWidget *()> Dialog, std::function<void()> Answer);
// A left click on List; the variable dialog answers with Columns (empty: Cancel).
void ChooseColumns(QObject *Owner, TReportListView *List, const std::vector<int> &Columns);

// The main window with the data editor, a folder's windows and the multicollinearity stand-in
// registered, the wine data as the
// current data set (wine.asc), and every message box answered with Answer (else OK) and its text
// kept in Shown. ClassName is the tested window's, freed and unregistered at the end.
class ModelWindowWorld : public ShellWorld {
 protected:
  ModelWindowWorld(std::function<void()> Register, QString ClassName);
  ~ModelWindowWorld() override;
  void SetUp() override;
  void TearDown() override;
  void Choose(TReportListView *List, const std::vector<int> &Columns);
  void WhenVisible(std::function<QWidget *()> Dialog, std::function<void()> Answer);
  // Lets queued broadcasts arrive.
  static void Deliver();
  // Clicks Button of a window whose descriptor list holds Descriptors: the stand-in of the
  // multicollinearity window must have exactly those checked and its factors computed once.
  void ExpectVIFWindowMarks(QAbstractButton *Button, const std::vector<int> &Descriptors);
  // Clicks Button of a copy into the matrix clipboard, chooses slot 3 and gives its grid.
  TNTabEd *CopiedToSlot3(QAbstractButton *Button);

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
  TMsgDlgBtn Answer = mbOK;

 private:
  std::function<void()> FRegister;
  QString FClassName;
};
