// Repeated cross validation of PLS models over the numbers of factors: the factor range, the run
// with its log of every recorded value, the mean table, the protocol lines, and the log written
// as ASC, CSV or fixed-width text.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

class TPLSModel;

struct TCvdSettings {
  int TestSize = 2, Repetitions = 5, FirstFactor = 1;
  int Predictors = 0, Objects = 0;
  int FactorCap = 10000;  // the program-wide cap of the next run
};
// The highest factor: predictors, at most objects - test size, at most the cap.
int CvdHighestFactor(const TCvdSettings &S);
// The repetitions per factor: 1 when the test size is 1 or less.
int CvdRepetitions(const TCvdSettings &S);
// A start is possible when the starting factor is at most the highest factor + 1.
bool CvdStartFits(const TCvdSettings &S);

// The quantities recorded per response, in the order of the log's columns 5..8.
enum TCvdQuantity : int { cqRMSEP = 0, cqTPRate = 1, cqFPRate = 2, cqMCC = 3 };
inline constexpr int CvdLogColumns = 8;
// Log column c (0-based) holds one quantity for all rows.
using TCvdLog = TDouble2DArray;
const QStringList &CvdLogColumnNames();

// One recorded repetition: Values[quantity][response].
struct TCvdRepetition {
  int Factor = 0, Repeat = 0;
  double Mean = 0;
  TDouble2DArray Values;
};
struct TCvdListRow {
  int Factor = 0;
  double Mean = 0, StdDev = 0;
  size_t Repetitions = 0;  // completed; below three StdDev is not computed
};

class TPLSCrossValidation {
 public:
  TPLSCrossValidation(const TCvdSettings &Settings, int Responses);

  // Called on the running thread after each recorded repetition and each finished factor (an
  // abort before the first repetition of a factor completed finishes none).
  std::function<void(const TCvdRepetition &)> OnRepetition;
  std::function<void(const TCvdListRow &, bool Completed)> OnFactorDone;
  // Seconds since the start, for the log; 0 when empty.
  std::function<double()> Seconds;

  // Runs on Model (data and scaling set) until done or Abort is set (the model's abort query
  // must answer Abort too). Errors of the model pass through; the state then stays as reached.
  void Run(TPLSModel &Model, const std::atomic<bool> &Abort);

  int FirstFactor() const { return FSet.FirstFactor; }
  int HighestFactor() const { return FHighest; }
  int Repetitions() const { return FReps; }
  const TCvdLog &Log() const { return FLog; }
  // The factors with at least one completed repetition.
  const std::vector<TCvdListRow> &ListRows() const { return FRows; }
  // Mean of quantity q of response j (0-based) at factor f.
  double Mean(int q, int j, int f) const;
  bool Aborted() const { return FAborted; }
  // The last factor whose repetitions all ran.
  int LastCompleteFactor() const { return FLastComplete; }
  int Responses() const { return FResponses; }

 private:
  void RecordRepetition(TPLSModel &Model, int Factor, int Repeat, double m);

  TCvdSettings FSet;
  int FResponses;
  int FHighest, FReps;
  TCvdLog FLog;
  int FLogRow = 0;
  std::vector<TCvdListRow> FRows;
  TDouble3DArray FMeans;  // [quantity][response][factor - 1]
  bool FAborted = false;
  int FLastComplete = 0;
};

using TCvdTranslate = std::function<QString(const QString &)>;
// The protocol's head: rules, title and time, file, sizes, the table head.
QStringList CvdProtocolHead(const TCvdTranslate &Tr, const QString &Time, const QString &DataFile,
                            const TCvdSettings &S);
// The line of one finished factor.
QString CvdProtocolFactorLine(const TCvdListRow &Row);
// The means per response and the closing lines.
QStringList CvdProtocolTail(const TCvdTranslate &Tr, const TPLSCrossValidation &Run,
                            const QStringList &RespNames, bool Discriminant);

// The log by the lower-case extension: ".asc", ".csv", else text. -1 for an empty name or no
// log, -2 when the file cannot be written (ErrorText says why; the old file stays), 0.
int SaveCvdLog(const TCvdLog &Log, const QString &FileName, TCSVDelimiters Delimiter,
               QString &ErrorText);
