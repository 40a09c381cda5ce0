// Applying a stored model to the data set: the model's variables found among the data columns by
// name, the estimates of every row, and their storage in data columns or a clipboard slot. The
// four applicator windows (linear, PLS, random forest, memory-based learner) share these.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDataTable;
class TMemBasedLearner;
class TPLSModel;
class TRndForest;
struct MLRMod;

// How a model name meets a column name (the column's name has its outer blanks removed).
enum TNameMatch {
  nmUpperAZ,   // both with the letters a to z turned to upper case
  nmLowerCase  // both in lower case
};

// The data column of each model name (1-based), 0 where none matches; of several matching
// columns the last one. Missing gets the names without a column.
std::vector<int> MatchModelColumns(const TDataTable &Data, const QStringList &Names,
                                   TNameMatch Rule, QStringList &Missing);
// Message followed by ":" and the missing names, each after a blank, separated by commas; a full
// stop or blanks at the message's end give way to the colon.
QString UnmatchedText(const QString &Message, const QStringList &Missing);

// The estimates of every data row: one column of values per result.
struct TModelEstimates {
  QStringList Names;                        // the result columns' names
  std::vector<std::vector<double>> Values;  // 0 in the rows not estimated
  // Per row 1, or 0 for a row without an estimate, which is stored as an empty cell; bytes
  // rather than bits, so that the rows without one are found a word at a time.
  std::vector<char> Estimated;
  int Rows() const { return static_cast<int>(Estimated.size()); }
  int RowsNotEstimated() const;
};

// Estimates Count rows at once: Inputs[i] holds the rows' values of the i-th matched column (in
// model order), Results[j] receives their values of result j; Estimated (all 1 on entry) gets 0
// for a row that cannot be estimated. Whole columns at a time keep the data streaming through
// the cache instead of gathering every row's cells.
using TBlockEstimator = std::function<void(const double *const *Inputs, int Count,
                                           double *const *Results, char *Estimated)>;

// Every row of Data through Estimate, in blocks of rows; a row with an empty input cell gets no
// estimate, whatever its cell stores. A column outside the table enters as zeros. With Threads above 1, runs of blocks
// are estimated at once on up to that many threads, which an estimator that keeps state of its
// own between calls must not be given; the estimates are the same.
TModelEstimates EstimateRows(const TDataTable &Data, const std::vector<int> &Columns,
                             const QStringList &ResultNames, const TBlockEstimator &Estimate,
                             int Threads = 1);

// The estimators of the four model kinds. Inputs are in the order of the model's names below.
// Linear: the constant plus the terms; a discriminant with Dichotomous gives DichoV2 above the
// threshold, DichoV1 at or below it.
TBlockEstimator LinearEstimator(const MLRMod &Model, bool Dichotomous);
QStringList LinearModelNames(const MLRMod &Model);
// PLS: one result per response; Binary gives 1 above the response's threshold, else 0.
TBlockEstimator PLSEstimator(const TPLSModel &Model, bool Binary);
QStringList PLSPredictorNames(const TPLSModel &Model);
QStringList PLSResponseNames(const TPLSModel &Model);
// Random forest: the class-1 share or the mean; Binary gives 1 above ClThresh, else 0.
TBlockEstimator ForestEstimator(const TRndForest &Forest, bool Binary);
QStringList ForestInputNames(const TRndForest &Forest);
// Memory-based learner: one result per response column, no object left out; rows the learner
// cannot estimate (k not below its objects, a singular local regression, a singular covariance
// of the Mahalanobis distance) are not estimated. The learner must not change while in use.
TBlockEstimator MBLEstimator(const TMemBasedLearner &Learner);
// The model columns of one type (1-based) and their names.
std::vector<int> MBLColumnsOfType(const TMemBasedLearner &Learner, int VarType);
QStringList MBLColumnNames(const TMemBasedLearner &Learner, const std::vector<int> &Columns);

// The name a result column gets.
QString ResultColumnName(const QString &Name);
// Name, or Name followed by " (2)", " (3)", ... when a column of Table other than Col bears it.
QString UniqueColumnName(const TDataTable &Table, int Col, const QString &Name);
// Writes the estimates into Table from column First on, named by ResultColumnName (made unique
// among the table's columns by UniqueColumnName); written
// cells are numbers, rows without an estimate empty (holding 0); a nominal or ordinal column
// becomes an interval column. Columns beyond the table's last are dropped; the number of columns
// written. The table's listeners hear of it once. The values are moved into the table where they
// fill whole columns; Estimates is left with unspecified values.
int WriteEstimates(TDataTable &Table, int First, TModelEstimates &&Estimates);
// Appends one column per result and writes them; the first new column.
int AppendEstimates(TDataTable &Table, TModelEstimates &&Estimates);
// Slot becomes results x rows of Data, cleared, with Data's row names, and receives the
// estimates.
void WriteEstimatesToSlot(TDataTable &Slot, const TDataTable &Data, TModelEstimates &&Estimates);
// The columns of Used that lie in First .. First + Count - 1, ascending, once each.
std::vector<int> ColumnsInRange(const std::vector<int> &Used, int First, int Count);

// Minimum, maximum, mean and standard deviation (n - 1) of the numeric cells of a column; all 0
// without such cells.
struct TColumnStats {
  double Min = 0, Max = 0, Mean = 0, StdDev = 0;
};
TColumnStats NumericColumnStats(const TDataTable &Table, int Col);
