// TFrmStatTests: the statistical tests window. The user marks blocks A and B in the window's copy
// of the data matrix; the marks travel to the data matrix and back; each test button writes its
// report into the report window.
#pragma once

#include "shell/broadcast.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QGridLayout;
class QToolButton;
class TNTabEd;
struct TStatTestDef;
struct TStatTestResult;

inline constexpr const char *StatTestsWindowClass = "TFrmStatTests";

class TFrmStatTests : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmStatTests(QWidget *parent = nullptr);
  ~TFrmStatTests() override;

  TNTabEd *NTabData = nullptr;
  QCheckBox *CBMarkOutliers = nullptr;
  QToolButton *OOButMDI = nullptr;

  // Runs the test of the button with that object name as a click does.
  void RunTest(const TStatTestDef &Def);
  // Heading clicks on grid cell (GridCol, GridRow): marks of a row or column cycle.
  void HeadingClick(int GridCol, int GridRow);
  void SButInvertMarkAClick();
  void SButInvertMarkBClick();
  void SButExchangeABClick();
  // The grid again from the data matrix.
  void ReloadGrid();

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *BuildTestPanel();
  QWidget *BuildMarkPanel();
  void AddMarkButton(QGridLayout *Grid, int Row, int Col, const char *Name, const QString &Text,
                     const QString &Hint, const std::function<void()> &Action);
  void SetUpGrid();
  // Copies every cell state of the grid into the data matrix.
  void NTabDataChangeCellState();
  void ShowResult(const TStatTestResult &Result);
  void ApplyOutlierMarks(const TStatTestResult &Result);

  QToolButton *FHelp = nullptr;
  bool FBusy = false;
  bool FCloseWhenIdle = false;
};

// A new window, on the desktop centred in it while the main window exists.
TFrmStatTests *NewStatTestsWindow();
