// What the random forest window shows besides its charts: the rows of the importance list,
// the check marks a cross hair or a Shift-click sets, the width of the importance lines and
// the plain-text report.
#pragma once

#include "foundation/basetypes.h"
#include "learning/rndforestscans.h"
#include "statistics/rndforest.h"

#include <QString>

#include <functional>
#include <vector>

// One descriptor or the target: data column, scale name (translated) and column name.
struct TRFVariable {
  int Column = 0;
  QString Scale, Name;
};

// The importance list's entry text: scale name, " - " and the column name.
QString ImportanceEntry(const TRFVariable &V);
// The importance as the list shows it.
QString ImportanceText(double Importance);
// Line width of the importance chart: 3 up to 9 descriptors, 2 up to 49, else 1.
int ImportanceLineWidth(int Descriptors);
// The rows a cross hair at Height checks: those whose importance exceeds it.
std::vector<bool> RowsAboveHeight(const TDoubleArray &Importance, double Height);
// A Shift-click on row Current after a click on row Last checks Last .. Current (either order).
void CheckRowRange(std::vector<bool> &Checked, int Last, int Current);

struct TRFReportInput {
  QString DataFileName;
  std::vector<TRFVariable> Descriptors;
  TRFVariable Target;
  bool IsClassifier = false;
  TRFReport Errors;
  double TPRate = 0, FPRate = 0, AUC = 0;
  // The importance list's rows: entry text and importance text, in list order.
  std::vector<std::pair<QString, QString>> Importance;
  // The window's stores; a scan enters with more than one step, the validation with a run.
  const TRFScan *TreeScan = nullptr, *RScan = nullptr;
  const TRFCrossValidation *CrossValidation = nullptr;
};

// The cross-validation table: headers ("Run", then mean and deviation of every measure), the
// "Overall" row over the completed runs and one row per run.
struct TRFCvdTable {
  QStringList Heads;
  std::vector<QStringList> Rows;
};
TRFCvdTable CrossValidationTable(const TRFCrossValidation &Cvd);

// The report with CR LF line ends; Tr translates a key.
QString RandomForestReport(const TRFReportInput &In,
                           const std::function<QString(const QString &)> &Tr);
