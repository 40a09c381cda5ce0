// TCrossValidator: random-subset cross validation of any model through model-building and
// model-applying events.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/random.h"

#include <QObject>

#include <functional>

class TIntVector;
class TMatrix;
class TVector;

using TOnModelCreateRequestEvent = std::function<void(QObject *Sender, int PercentDone,
                                                      const TIntArray &ObjectList, bool &Success)>;
using TOnModelApplyRequestEvent =
    std::function<void(QObject *Sender, int PercentDone, const TDoubleArray &Predictors,
                       TDoubleArray &Response, TDoubleArray &Thresh)>;

// Objects are the rows of XMat and YMat. A response of exactly 1 marks a positive object; an
// object is predicted positive when its response is at least its threshold.
class TCrossValidator : public QObject {
  Q_OBJECT

 public:
  explicit TCrossValidator(QObject *owner = nullptr);
  ~TCrossValidator() override;

  int SizeTestSet() const { return FTestSize; }
  // At least 1; marks every result as not computed (-1).
  void SetSizeTestSet(int value);
  bool IsExecuting() const { return FIsRunning; }
  // Owned; callers copy their data in (Assign or Clone).
  TMatrix *XMat() const { return FXMat; }
  TMatrix *YMat() const { return FYMat; }

  TOnModelApplyRequestEvent OnModelApplyRequest;
  TOnModelCreateRequestEvent OnModelCreateRequest;
  TOnCheckAbortEvent OnCheckAbort;
  // The generator of the test sets (not owned): the program-wide one when none is set, so a run
  // off the user-interface thread draws from a generator of its own.
  void SetRandomEngine(TRandomEngine *Engine) { FEngine = Engine; }

  // Runs the validation; false when aborted (every result then -1). Raises EQKTStatisError when
  // the matrices differ in rows or an event is unassigned. 100 training failures in a row count
  // as an abort; OnCheckAbort is asked after every test object and every failed training.
  bool Execute();

  // ix is the response column from 1; -1 while not computed.
  double GetRMSEP(int ix) const;
  int GetTPCnt(int ix) const;
  int GetTNCnt(int ix) const;
  int GetFPCnt(int ix) const;
  int GetFNCnt(int ix) const;
  double GetTPRate(int ix) const;
  double GetFPRate(int ix) const;
  double GetTNRate(int ix) const;
  double GetFNRate(int ix) const;
  double GetMCC(int ix) const;
  double RMSEP(int ix) const { return GetRMSEP(ix); }
  int TPCnt(int ix) const { return GetTPCnt(ix); }
  int TNCnt(int ix) const { return GetTNCnt(ix); }
  int FPCnt(int ix) const { return GetFPCnt(ix); }
  int FNCnt(int ix) const { return GetFNCnt(ix); }
  double TPRate(int ix) const { return GetTPRate(ix); }
  double FPRate(int ix) const { return GetFPRate(ix); }
  double TNRate(int ix) const { return GetTNRate(ix); }
  double FNRate(int ix) const { return GetFNRate(ix); }
  double MatthewsCorr(int ix) const { return GetMCC(ix); }

 private:
  void ResetResults(int count, double value);
  // Applies the model to one test object and accumulates its errors and counts.
  void TestObject(int p, int percent);

  int FTestSize = 2;
  TVector *FPress;
  bool FIsRunning = false;
  TIntVector *FTPCnt, *FFPCnt, *FTNCnt, *FFNCnt;
  TMatrix *FXMat;
  TMatrix *FYMat;
  TRandomEngine *FEngine = nullptr;
};
