// The tests of the statistical tests window, one table row each: the button, its group on the
// panel, what the blocks must hold before anything is asked, the number it asks for, and the
// report it computes from a data table. A new test is a new row and its report function.
#pragma once

#include "datatable/datatable.h"
#include "exploration/stattestreport.h"

#include <QPointF>

#include <functional>
#include <utility>
#include <vector>

class TDataTable;
struct TStatBlocks;

// The number a test asks for before it runs.
enum TRefInput { riNone, riMean, riStdDev, riCorrelation };
// What the blocks must hold for the test to start ("MSG_NEEDMOREDATA" otherwise).
enum TBlockNeed {
  bnNone,        // the test checks for itself
  bnEither,      // A or B holds a value
  bnBoth,        // A and B hold values
  bnMoreThanOne  // A or B holds more than one value
};

struct TStatTestInput {
  const TDataTable *Data = nullptr;
  double RefValue = 0;  // the reference mean, standard deviation or correlation asked for
  bool MarkOutliers = false;
  TTranslate Translate;
  // Called by a test that can take long, before its work, with the progress steps it will add to
  // CalcProgressCount; it watches CalcAbort, and an aborted test's result is of no use.
  std::function<void(double Steps)> OnProgressTotal;
};

struct TStatTestResult {
  explicit TStatTestResult(TTranslate Translate = {}) : Report(std::move(Translate)) {}
  // An error box instead of (or after) the report: its key and parameters.
  QString ErrorKey;
  QStringList ErrorParams;
  // Report.Started(): the report window is reset to these lines; shown only with ShowReport.
  TTestReport Report;
  bool ShowReport = false;
  // The outlier tests' marks: every mark removed, then mark A on these cells (column, row).
  bool ResetMarks = false;
  std::vector<std::pair<int, int>> MarkA;
  // The report's chart (the correlation test): one mark a point, and its caption.
  std::vector<QPointF> ChartPoints;
  QString ChartCaption;
};

struct TStatTestDef {
  const char *Button;   // object name of the button
  const char *Caption;  // its "BF_" caption
  int Group;            // index into StatTestGroups()
  TBlockNeed Need;
  bool NeedWarns;  // the missing-data box is a warning, not an error
  TRefInput Ask;
  TStatTestResult (*Run)(const TStatTestInput &Input);
  // Further conditions checked before the number is asked for: the error box, or passed when
  // the test may go on.
  TInputRefusal (*Check)(const TDataTable &Data) = nullptr;
  const char *Hint = nullptr;  // its "BF_" tooltip
};

// The tests in panel order.
const std::vector<TStatTestDef> &StatTests();
// The "BF_" labels of the rows of buttons (a group of two rows leaves the second label empty).
const std::vector<const char *> &StatTestGroups();
// The row of the outlier tests, where the check box "mark outliers" follows them.
inline constexpr int StatTestOutlierGroup = 5;
const TStatTestDef *FindStatTest(const QString &Button);

// "MSG_NEEDMOREDATA" when the blocks lack what Need asks for, else empty.
QString BlockNeedError(TBlockNeed Need, const TStatBlocks &Blocks);
// The error box of a test before anything is asked: its Need, then its Check.
TInputRefusal StartError(const TStatTestDef &Def, const TDataTable &Data);

// The caption key of the dialog that asks for the reference value.
QString RefInputCaption(TRefInput Ask);
