// TCrossValidator: random test sets drawn without repetition until every object was tested.
#include "statistics/crossvalidator.h"

#include "foundation/bitfield.h"
#include "foundation/random.h"
#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/contingency.h"
#include "statistics/errors.h"

#include <cmath>

namespace {

// Cross validates a model it never sees, by splitting the rows into test and training sets and
// leaving training and prediction to two callbacks. Execute draws a test set, has a model built
// from the remaining rows, then passes each test row to TestObject, which adds to one error sum
// and four counters per response column. The getters only derive figures from these accumulators,
// so they need a completed Execute first. ResetResults fills the accumulators with 0 to start a
// run and with -1 to mark them as not computed.
constexpr int kMaxFailedPasses = 100;

}  // namespace

TCrossValidator::TCrossValidator(QObject *owner)
    : QObject(owner),
      FPress(new TVector(this)),
      FTPCnt(new TIntVector(this)),
      FFPCnt(new TIntVector(this)),
      FTNCnt(new TIntVector(this)),
      FFNCnt(new TIntVector(this)),
      FXMat(new TMatrix(this)),
      FYMat(new TMatrix(this)) {
  ResetResults(1, -1);
}

TCrossValidator::~TCrossValidator() = default;

void TCrossValidator::ResetResults(int count, double value) {
  FPress->Resize(count);
  FPress->Fill(value);
  for (TIntVector *v : {FTPCnt, FFPCnt, FTNCnt, FFNCnt}) {
    v->Resize(count);
    v->Fill(static_cast<int32_t>(value));
  }
}

void TCrossValidator::SetSizeTestSet(int value) {
  FTestSize = std::max(1, value);
  ResetResults(FPress->NrOfElem(), -1);
}

void TCrossValidator::TestObject(int p, int percent) {
  const int m = FXMat->NrOfColumns(), l = FYMat->NrOfColumns();
  TDoubleArray predictors(m), response(l, 0.0), thresh(l, 0.0);
  for (int c = 0; c < m; ++c) predictors[c] = FXMat->Mat[c][p - 1];
  OnModelApplyRequest(this, percent, predictors, response, thresh);
  for (int e = 1; e <= l; ++e) {
    // The callback may resize its outputs; missing entries count as 0. With both missing, 0 >= 0
    // makes the object predicted positive.
    const double r = e <= static_cast<int>(response.size()) ? response[e - 1] : 0.0;
    const double t = e <= static_cast<int>(thresh.size()) ? thresh[e - 1] : 0.0;
    const double y = FYMat->Mat[e - 1][p - 1];
    FPress->Values()[e - 1] += (r - y) * (r - y);
    const bool predicted = r >= t;
    // The comparison with 1 is exact, so a target of 0.9 counts as negative.
    TIntVector *cnt = y == 1 ? (predicted ? FTPCnt : FFNCnt) : (predicted ? FFPCnt : FTNCnt);
    cnt->Values()[e - 1] += 1;
  }
}

bool TCrossValidator::Execute() {
  if (!FXMat || !FYMat) throw EQKTStatisError("TCrossValidator.Execute: data matrix not assigned");
  if (FXMat->NrOfRows() != FYMat->NrOfRows())
    throw EQKTStatisError("TCrossValidator.Execute: number of rows of XMat and YMat not equal");
  if (!OnModelApplyRequest)
    throw EQKTStatisError("TCrossValidator: OnModelApplyRequest event is not assigned");
  if (!OnModelCreateRequest)
    throw EQKTStatisError("TCrossValidator: OnModelCreateRequest event is not assigned");
  const int n = FXMat->NrOfRows();
  // Lowers the stored size for later runs too: with n = 10, a size of 8 becomes 6, leaving four
  // rows for training.
  if (FTestSize > n / 2 + 1) FTestSize = n / 2 + 1;
  TBitFld tested, current;
  tested.SetSize(n);
  current.SetSize(n);
  tested.Clear();
  ResetResults(FYMat->NrOfColumns(), 0);
  int testedCount = 0, failedPasses = 0;
  bool abort = false;
  FIsRunning = true;
  const auto percent = [&] { return static_cast<int>(std::lround(testedCount * 100.0 / n)); };
  TRandomEngine &engine = FEngine ? *FEngine : RandomEngine();
  while (!abort) {
    current.Clear();
    const int untested = n - tested.CountTrueBits();
    // The last pass takes whatever is left: 10 objects with size 3 give sets of 3, 3, 3 and 1.
    if (FTestSize >= untested) {
      for (int p = 1; p <= n; ++p)
        if (!tested.GetBit(p)) current.SetBit(p, true), tested.SetBit(p, true);
    } else {
      for (int k = 0; k < FTestSize; ++k) {
        // Random(n) + 1, from the generator of the run.
        int p = std::uniform_int_distribution<int>(0, n - 1)(engine) + 1;
        while (tested.GetBit(p)) p = p % n + 1;
        tested.SetBit(p, true);
        current.SetBit(p, true);
      }
    }
    TIntArray testList, objectList;
    for (int p = 1; p <= n; ++p) (current.GetBit(p) ? testList : objectList).push_back(p);
    bool success = false;
    OnModelCreateRequest(this, percent(), objectList, success);
    if (success) {
      failedPasses = 0;
      for (int p : testList) {
        if (abort) break;
        ++testedCount;
        TestObject(p, percent());
        if (OnCheckAbort) OnCheckAbort(this, abort);
      }
    } else {
      // Returns the objects to the pool for a later draw; otherwise they would count as tested
      // without having contributed to the sums.
      for (int p : testList) tested.SetBit(p, false);
      abort = ++failedPasses >= kMaxFailedPasses;
      if (!abort && OnCheckAbort) OnCheckAbort(this, abort);
    }
    if (tested.CountTrueBits() >= n) break;
  }
  FIsRunning = false;
  // Partial sums are discarded, even if the abort came after the last object.
  if (abort) ResetResults(FYMat->NrOfColumns(), -1);
  return !abort;
}

double TCrossValidator::GetRMSEP(int ix) const {
  const double press = FPress->GetVal(ix);
  if (press < 0 || ix < 1 || ix > FPress->NrOfElem()) return -1.0;
  // Each object is tested once in a completed run, so the row count is the number of squared
  // errors. It is read now, so XMat must keep its rows after the run.
  return std::sqrt(press / FXMat->NrOfRows());
}

int TCrossValidator::GetTPCnt(int ix) const {
  return FTPCnt->GetVal(ix);
}
int TCrossValidator::GetTNCnt(int ix) const {
  return FTNCnt->GetVal(ix);
}
int TCrossValidator::GetFPCnt(int ix) const {
  return FFPCnt->GetVal(ix);
}
int TCrossValidator::GetFNCnt(int ix) const {
  return FFNCnt->GetVal(ix);
}

double TCrossValidator::GetTPRate(int ix) const {
  const double tp = GetTPCnt(ix), fn = GetFNCnt(ix);
  // Without positives this gives 0 and GetFNRate 1, so the two still add up to 1; the
  // negative-class rates do likewise.
  return tp + fn == 0 ? 0.0 : tp / (tp + fn);
}
double TCrossValidator::GetFPRate(int ix) const {
  const double fp = GetFPCnt(ix), tn = GetTNCnt(ix);
  return tn + fp == 0 ? 1.0 : fp / (tn + fp);
}
double TCrossValidator::GetTNRate(int ix) const {
  const double fp = GetFPCnt(ix), tn = GetTNCnt(ix);
  return tn + fp == 0 ? 0.0 : tn / (tn + fp);
}
double TCrossValidator::GetFNRate(int ix) const {
  const double tp = GetTPCnt(ix), fn = GetFNCnt(ix);
  return tp + fn == 0 ? 1.0 : fn / (tp + fn);
}
double TCrossValidator::GetMCC(int ix) const {
  return CalcMCC(GetTPCnt(ix), GetFPCnt(ix), GetTNCnt(ix), GetFNCnt(ix));
}
