// TPLSModel: model computation, prediction, class thresholds and cross validation.
#include "statistics/plsmodel.h"

#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/cfevaluator.h"
#include "statistics/crossvalidator.h"
#include "statistics/errors.h"
#include "statistics/regression.h"

#include <algorithm>

namespace {

// Fits a partial least squares model to the X and Y matrices the object owns, predicts responses
// from the resulting coefficients, and cross-validates the fit. CalculateModel and the training
// step of cross validation take the same path: RunSIMPLS overwrites the shared coefficient, score
// and loading members, then DeriveThresholds predicts the training objects with those fresh
// coefficients to place the class thresholds. Predict therefore needs a finished fit. Object and
// predictor arrays follow the size of the X matrix through its resize callback, while response
// names are sized when one is set.
constexpr int kMaxNameLength = 50;

template <class A>
auto ReadAt(const A &a, int ix) -> typename A::value_type {
  // Positions start at 1: with 3 entries, ix 1 to 3 read a[0] to a[2], while 0 and 4 give a
  // value-initialised result.
  return ix >= 1 && ix <= static_cast<int>(a.size()) ? a[ix - 1] : typename A::value_type();
}

template <class A, class V>
void WriteAt(A &a, int ix, const V &value) {
  if (ix >= 1 && ix <= static_cast<int>(a.size())) a[ix - 1] = value;
}

// The listed rows (from 1) of Src.
void CopyRows(const TMatrix *Src, const TIntArray &rows, TMatrix *Dst) {
  // An empty row list still makes one row, which the loop below does not fill.
  Dst->Resize(Src->NrOfColumns(), std::max<int>(1, rows.size()));
  // Mat is indexed by column, then row, and counts from 0, hence the -1 on the listed row numbers.
  for (int c = 0; c < Src->NrOfColumns(); ++c)
    for (size_t k = 0; k < rows.size(); ++k) Dst->Mat[c][k] = Src->Mat[c][rows[k] - 1];
  Dst->Changed();
}

void FillVector(TVector *v, int count, double value) {
  v->Resize(std::max(1, count));
  v->Fill(value);
}

}  // namespace

TPLSModel::TPLSModel(QObject *owner)
    : QObject(owner),
      FXMat(new TMatrix(this)),
      FYMat(new TMatrix(this)),
      FRegCoeffs(new TMatrix(this)),
      FScoreX(new TMatrix(this)),
      FScoreY(new TMatrix(this)),
      FLoadX(new TMatrix(this)),
      FLoadY(new TMatrix(this)),
      FWgtX(new TMatrix(this)),
      FOrthoLd(new TMatrix(this)),
      FVarX(new TVector(this)),
      FVarY(new TVector(this)),
      FCfThresh(new TVector(this)),
      FCvdRmsEP(new TVector(this)),
      FCvdMCC(new TVector(this)),
      FCvdFPRate(new TVector(this)),
      FCvdTPRate(new TVector(this)) {
  // -1 marks "no cross validation result", as opposed to a true error or rate of 0.
  for (TVector *v : {FCvdRmsEP, FCvdMCC, FCvdFPRate, FCvdTPRate}) v->Fill(-1);
  // The callback captures this, so it must be removed before the arrays it resizes are destroyed.
  FXMat->OnResize = [this](QObject *) { FollowXMatSize(); };
  // FXMat already had its size before the callback was attached, so the arrays are matched once by
  // hand.
  FollowXMatSize();
}

TPLSModel::~TPLSModel() {
  // FXMat is a child that the QObject base deletes after this class's own arrays are gone; a
  // resize callback that late would touch destroyed vectors.
  FXMat->OnResize = nullptr;
}

// Resizing keeps the entries that still fit; added objects start with attribute 0, tag 0 and an
// empty name. Running it twice for the same size changes nothing.
void TPLSModel::FollowXMatSize() {
  const size_t rows = FXMat->NrOfRows(), cols = FXMat->NrOfColumns();
  FObjAtt.resize(rows, 0);
  FObjTag.resize(rows, 0);
  FObjNames.resize(rows);
  FXNames.resize(cols);
}

void TPLSModel::SetXMat(const TMatrix *value) {
  FXMat->Clone(value);
  FollowXMatSize();
}
void TPLSModel::SetYMat(const TMatrix *value) {
  FYMat->Clone(value);
}

QString TPLSModel::GetPredName(int ix) const {
  return ReadAt(FXNames, ix);
}
void TPLSModel::SetPredName(int ix, const QString &value) {
  WriteAt(FXNames, ix, value.left(kMaxNameLength));
}
QString TPLSModel::GetRespoName(int ix) const {
  return ReadAt(FYNames, ix);
}
void TPLSModel::SetRespoName(int ix, const QString &value) {
  // SetYMat leaves the response names alone, so their count may lag behind the columns of FYMat
  // until this point.
  if (FYNames.size() != static_cast<size_t>(FYMat->NrOfColumns()))
    FYNames.resize(FYMat->NrOfColumns());
  WriteAt(FYNames, ix, value.left(kMaxNameLength));
}
QString TPLSModel::GetObjName(int ix) const {
  return ReadAt(FObjNames, ix);
}
void TPLSModel::SetObjName(int ix, const QString &value) {
  WriteAt(FObjNames, ix, value.left(kMaxNameLength));
}
uint8_t TPLSModel::GetObjAtt(int ix) const {
  return ReadAt(FObjAtt, ix);
}
void TPLSModel::SetObjAtt(int ix, uint8_t value) {
  WriteAt(FObjAtt, ix, value);
}
void TPLSModel::SetObjAttribs(uint8_t Attrib) {
  std::fill(FObjAtt.begin(), FObjAtt.end(), Attrib);
}
int TPLSModel::GetObjTag(int ix) const {
  return ReadAt(FObjTag, ix);
}
void TPLSModel::SetObjTag(int ix, int value) {
  WriteAt(FObjTag, ix, value);
}
void TPLSModel::SetObjTags(int Tag) {
  std::fill(FObjTag.begin(), FObjTag.end(), Tag);
}

int TPLSModel::MaxFactors() const {
  // With 30 objects and 200 predictors the limit is 30. SetFactors does not apply this limit.
  return std::min(FXMat->NrOfColumns(), FXMat->NrOfRows());
}

void TPLSModel::RunSIMPLS(const TMatrix *X, const TMatrix *Y) {
  SIMPLS(X, Y, FNFact, FScalMod == scmStandardize, FScoreX, FScoreY, FLoadX, FLoadY, FWgtX,
         FOrthoLd, FVarX, FVarY, FRegCoeffs);
}

void TPLSModel::DeriveThresholds(const TMatrix *X, const TMatrix *Y) {
  // Reset even for a non-discriminant model, so thresholds of an earlier fit cannot linger.
  FillVector(FCfThresh, Y->NrOfColumns(), 0.0);
  if (!FIsDAModel) return;
  TMatrix yhat;
  // Uses the current FRegCoeffs, so RunSIMPLS must have run on the same X and Y just before.
  Predict(X, &yhat);
  TCFEvaluator eval;
  for (int c = 1; c <= Y->NrOfColumns(); ++c) {
    eval.CopyTrueFromMatrix(c, Y);
    eval.CopyEstFromMatrix(c, &yhat);
    TDouble2DArray roc;
    int best = 0;
    double auc = 0, tMCC = 0, tAcc = 0, tInf = 0;
    // Of these outputs just tInf, the threshold of best informedness, is kept.
    eval.OptimizeThresholds(roc, best, auc, tMCC, tAcc, tInf);
    FCfThresh->SetVal(c, tInf);
  }
}

void TPLSModel::CalculateModel() {
  RunSIMPLS(FXMat, FYMat);
  DeriveThresholds(FXMat, FYMat);
}

void TPLSModel::Predict(const TMatrix *XData, TMatrix *YHat) const {
  const int q = FRegCoeffs->NrOfColumns(), last = FRegCoeffs->NrOfRows();
  const int n = XData->NrOfRows(), p = XData->NrOfColumns();
  // YHat is resized before XData is read, so the two must be different matrices.
  YHat->Resize(q, n);
  for (int c = 0; c < q; ++c) {
    const TDoubleArray &b = FRegCoeffs->Mat[c];
    TDoubleArray &out = YHat->Mat[c];
    // Starts every row at the constant term, then adds one predictor column at a time.
    // Coefficients {2, -1} with constant 5 and a row (3, 4) give 5 + 6 - 4 = 7.
    std::fill(out.begin(), out.end(), b[last - 1]);
    for (int k = 0; k < p && k < last; ++k) {
      const TDoubleArray &x = XData->Mat[k];
      for (int r = 0; r < n; ++r) out[r] += b[k] * x[r];
    }
  }
  YHat->Changed();
}

void TPLSModel::Predict(const TDoubleArray &XData, TDoubleArray &YHat) const {
  TMatrix x, yhat;
  // A single object becomes a matrix of one row, so both overloads share the same arithmetic.
  x.Resize(std::max<int>(1, XData.size()), 1);
  for (size_t k = 0; k < XData.size(); ++k) x.Mat[k][0] = XData[k];
  Predict(&x, &yhat);
  YHat.resize(yhat.NrOfColumns());
  for (size_t c = 0; c < YHat.size(); ++c) YHat[c] = yhat.Mat[c][0];
}

double TPLSModel::CrossValidateModel(int SizeTestSet) {
  TCrossValidator cv;
  // The validator works on copies, whereas the callbacks below read the training rows from FXMat
  // and FYMat.
  cv.XMat()->Clone(FXMat);
  cv.YMat()->Clone(FYMat);
  cv.SetSizeTestSet(SizeTestSet);
  TMatrix trainX, trainY;
  cv.OnModelCreateRequest = [&](QObject *, int PercentDone, const TIntArray &ObjectList,
                                bool &Success) {
    CopyRows(FXMat, ObjectList, &trainX);
    CopyRows(FYMat, ObjectList, &trainY);
    try {
      // Fits into this object's own result members, which is why the full model is lost afterwards
      // and CalculateModel must run again to restore it.
      RunSIMPLS(&trainX, &trainY);
      DeriveThresholds(&trainX, &trainY);
      Success = true;
    } catch (const EQKTError &) {
      // A failed fit is reported to the validator through the flag; exceptions not derived from
      // EQKTError still pass through.
      Success = false;
    }
    if (OnPercentDone) OnPercentDone(this, PercentDone);
  };
  cv.OnModelApplyRequest = [&](QObject *, int PercentDone, const TDoubleArray &Predictors,
                               TDoubleArray &Response, TDoubleArray &Thresh) {
    // Relies on the model left by the latest create request, whose thresholds were derived from
    // the same training rows.
    Predict(Predictors, Response);
    // Responses of a non-discriminant model keep threshold 0.
    Thresh.assign(Response.size(), 0.0);
    for (size_t e = 0; e < Thresh.size(); ++e)
      if (FIsDAModel) Thresh[e] = FCfThresh->GetVal(static_cast<int>(e) + 1);
    if (OnPercentDone) OnPercentDone(this, PercentDone);
  };
  cv.OnCheckAbort = [this](QObject *, bool &Abort) {
    if (OnCheckCVDAbort) OnCheckCVDAbort(this, Abort);
  };
  const int q = FYMat->NrOfColumns();
  // Cleared before the run, so a failed or aborted one cannot leave figures from an earlier
  // validation.
  for (TVector *v : {FCvdRmsEP, FCvdMCC, FCvdFPRate, FCvdTPRate}) FillVector(v, q, -1);
  if (!cv.Execute()) return -1;
  double sum = 0.0;
  for (int e = 1; e <= q; ++e) {
    FCvdRmsEP->SetVal(e, cv.GetRMSEP(e));
    FCvdMCC->SetVal(e, cv.GetMCC(e));
    FCvdFPRate->SetVal(e, cv.GetFPRate(e));
    FCvdTPRate->SetVal(e, cv.GetTPRate(e));
    sum += cv.GetRMSEP(e);
  }
  // Unweighted mean over the responses: RMSEPs of 0.2 and 0.4 give 0.3.
  return sum / q;
}
