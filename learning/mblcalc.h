// What the memory-based learner window computes: the estimates of every object of the memory
// (leave-one-out or resubstitution) on several threads with their neighbour lines, the details
// text's header and warnings, the k-trace, the neighbour contingency
// table, and the matching of a loaded model's columns with the data set.
#pragma once

#include "foundation/basetypes.h"
#include "statistics/mblearner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDataTable;

using TMBLTr = std::function<QString(const QString &Key, const QStringList &Params)>;

// The estimates of one calculation; objects 0-based.
struct TMBLEstimates {
  int k = 0;
  // One row per object, one value per memory column: the estimates in the response columns,
  // the object's values in the predictor columns, 0 elsewhere (all 0 when the learner zeroed
  // the sensor).
  std::vector<TDoubleArray> Yhat;
  TIntArray ErrNum;
  // The shown response: actual and estimated value of every object.
  TDoubleArray Actual, Estimate;
  // The neighbour lines in object order, empty unless asked for.
  QString NeighbourLines;
  bool Aborted = false;
};

// Estimates every object of the learner's memory with its NumNearestNb neighbours, the object
// itself left out when LeaveOneOut, on up to Threads query threads (0: the machine's cores); the
// same results for any thread count. Progress (percent 5..100, from any thread) at most 50 times;
// CalcAbort is asked between objects (Aborted set, results incomplete).
TMBLEstimates CalcMBLEstimates(const TMemBasedLearner &Learner, int TargetCol, bool LeaveOneOut,
                               bool WithLines, const std::function<void(int Percent)> &Progress,
                               int Threads = 0);

// One neighbour line: object number, "[name]:", "**" for an error, k neighbours with their
// distances and the error's text; CR LF at the end.
QString MBLNeighbourLine(int Tag, const QString &Name, int MaxRowNameLen, int k,
                         const TIntArray &NearNix, const TDoubleArray &NearNDist, int ErrNum);
// The line of minus signs after the neighbour lines: k * 17 + Extra of them, at most 255.
QString MBLDashLine(int k, int Extra);

// The warning for these settings, translated; empty when none applies.
QString MBLWarning(TMBLLocalModel LocalModel, int Predictors, int k, int Objects, const TMBLTr &Tr);
// The details text up to the neighbour lines, for the learner's settings and k.
QString MBLDetailsHeader(const TMemBasedLearner &Learner, const QString &DataFileName, int k,
                         const TMBLTr &Tr);

// One value of the k-trace: RMS of actual - estimate and r squared.
struct TMBLKTracePoint {
  int k = 0;
  double RMS = 0, R2 = 0;
};
// The first k of the k-trace: 1, or predictors - 1 for local regression.
int MBLKTraceStart(TMBLLocalModel LocalModel, int Predictors);
// The trace for k = First .. Last: one neighbour search per object, the estimate of every k from
// its first k neighbours. Progress per k (from the calling thread); CalcAbort ends it between
// two k (the points so far stay).
std::vector<TMBLKTracePoint> MBLKTrace(const TMemBasedLearner &Learner, int TargetCol,
                                       bool LeaveOneOut, int First, int Last,
                                       const std::function<void(int Percent)> &Progress = {});

// The neighbour contingency table of a class column: the learner's code, the table with its
// sums, the row and column names, the adjusted Rand index and Goodman-Kruskal's lambdas.
struct TMBLContingency {
  int Code = 0;
  TInt2DArray Table;
  QStringList Names;
  double RandIx = 0, LambdaRow = 0, LambdaCol = 0;
};
TMBLContingency MBLContingency(TMemBasedLearner &Learner, int TargetCol, int k);
// The background of inner cell Count: white to 6455757 at Count / Total * (Columns - 1);
// white when Total is not positive.
TColor MBLContingencyCellColor(int Count, int Total, int Columns);

// The variable lists a loaded model gives on a data set: data-set columns whose trimmed,
// lower-case name equals a memory column's (once per occurrence), with that memory column.
struct TMBLMatchedColumn {
  int DataCol = 0, ModelCol = 0;
};
struct TMBLMatch {
  std::vector<TMBLMatchedColumn> Predictors, Responses;
  bool AllPredictorsFound = true;
};
TMBLMatch MatchMBLModelColumns(const TMemBasedLearner &Model, const TDataTable &Data);

// Writes the learner as ".mbl" with the window's comment and data identifier.
bool StoreMBLModel(TMemBasedLearner &Learner, const QString &FileName);
