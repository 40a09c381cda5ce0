// One-way analysis of variance of a data-table column over treatment groups (the values of another
// column or the rows' class numbers), Levene's test on the same groups, the critical F values and
// the texts of both tables and of the report.
#pragma once

#include "exploration/resulttexts.h"

#include <QStringList>

#include <array>
#include <vector>

class TDataTable;

enum TLeveneKind : int { lkAbsolute, lkSquared };

// Group number (0-based, in order of opening) of every key: a key joins the first group opened
// whose key differs from it by less than 1e-8, else opens the next group. O(n log k).
std::vector<int> GroupByKeys(const std::vector<double> &Keys, int &NGroups);

// Rows: treatments, error, total.
struct TAnovaTable {
  std::array<double, 3> SS{};
  std::array<int, 3> DF{};
  std::array<double, 2> MSS{};
  double F = 0;
  double p = 0;
  bool ZeroErrorMSS = false;  // F and p are then shown as "infinite"/"undef." and "-"
};

struct TAnovaResult {
  bool Valid = false;
  // A message key when the analysis failed with a message; empty for bad column numbers.
  QString ErrorKey;
  int NGroups = 0;
  int NUsed = 0;
  int LeftOut = 0;  // rows left out for a cell without a number
  TAnovaTable Anova;
  TAnovaTable Levene;
};

// TreatCol 0 groups by class numbers. Rows whose dependent cell (or, by column, treatment cell)
// holds no number are left out. Errors: "MSG_ANOVA_DEPVARCATEGORIAL", "MSG_ANOVA_NOGROUPS",
// "MSG_ANOVA_TOOMANYGROUPS" (as many groups as rows of the table, or as used values).
TAnovaResult CalcAnova(const TDataTable &Data, int TreatCol, int DepCol, TLeveneKind Kind);

// The F quantile at 1 - LevelPercent / 100 with k - 1 and N - k degrees of freedom; NaN when k <=
// 1, k >= N or the level is not strictly between 0 and 100.
double CriticalF(double LevelPercent, int NGroups, int NUsed);

// The six column headings; the three rows (treatments, error, total): their labels, and when
// Filled their numbers (4 significant digits; "infinite" or "undef." and "-" for F and p when the
// error mean square is 0).
QStringList AnovaHeadings(const TTextTr &Tr);
std::array<QStringList, 3> AnovaCells(const TAnovaTable &Table, bool Filled, const TTextTr &Tr);

struct TAnovaReportInput {
  QString DataFile;
  QString TreatmentName;  // the name field's text; unused when grouping by class numbers
  bool ByClassNumbers = false;
  QString DependentName;
  QString AnovaHeader;
  QString LeveneHeader;
  QString LeveneKindText;  // the chosen item of the Levene kind
};
// The report's lines; both tables empty (only their labels) when Result is not valid.
QStringList AnovaReport(const TAnovaReportInput &In, const TAnovaResult &Result, const TTextTr &Tr);
