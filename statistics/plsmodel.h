// TPLSModel: a partial least squares model (SIMPLS) with its training data, class thresholds for
// discriminant models, cross validation, and the binary coefficient file .plsm.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/readfailure.h"

#include <QObject>
#include <QString>

#include <cstdint>

class QIODevice;
class TMatrix;
class TVector;

enum TPLSSclMode : int { scmCenter = 0, scmStandardize = 1 };

// Index arguments of the per-object and per-variable accessors start at 1; indices outside are
// ignored (reads give 0 or ""). Names are cut to 50 characters.
class TPLSModel : public QObject {
  Q_OBJECT

 public:
  explicit TPLSModel(QObject *owner = nullptr);
  ~TPLSModel() override;

  // Owned. Resizing XMat resizes the object and predictor arrays with it.
  TMatrix *XMat() const { return FXMat; }
  TMatrix *YMat() const { return FYMat; }
  // Copy size and values.
  void SetXMat(const TMatrix *value);
  void SetYMat(const TMatrix *value);
  int Factors() const { return FNFact; }
  // A negative value is stored as 0.
  void SetFactors(int value) { FNFact = value < 0 ? 0 : value; }
  TPLSSclMode ScalingMode() const { return FScalMod; }
  void SetScalingMode(TPLSSclMode value) { FScalMod = value; }
  bool IsDiscriminantModel() const { return FIsDAModel; }
  void SetIsDiscriminantModel(bool value) { FIsDAModel = value; }

  TMatrix *RegCoeff() const { return FRegCoeffs; }
  TMatrix *ScoreX() const { return FScoreX; }
  TMatrix *ScoreY() const { return FScoreY; }
  TMatrix *LoadX() const { return FLoadX; }
  TMatrix *LoadY() const { return FLoadY; }
  TMatrix *WgtX() const { return FWgtX; }
  TMatrix *OrthoLd() const { return FOrthoLd; }
  TVector *VarX() const { return FVarX; }
  TVector *VarY() const { return FVarY; }
  TVector *ClassifThreshold() const { return FCfThresh; }
  TVector *CvdRmsEP() const { return FCvdRmsEP; }
  TVector *CvdMCC() const { return FCvdMCC; }
  TVector *CvdFPRate() const { return FCvdFPRate; }
  TVector *CvdTPRate() const { return FCvdTPRate; }

  QString NamePredictor(int ix) const { return GetPredName(ix); }
  QString GetPredName(int ix) const;
  void SetPredName(int ix, const QString &value);
  QString NameResponse(int ix) const { return GetRespoName(ix); }
  QString GetRespoName(int ix) const;
  // Resizes the response names to the columns of YMat first when they differ.
  void SetRespoName(int ix, const QString &value);
  QString NameObj(int ix) const { return GetObjName(ix); }
  QString GetObjName(int ix) const;
  void SetObjName(int ix, const QString &value);
  uint8_t ObjAttrib(int ix) const { return GetObjAtt(ix); }
  uint8_t GetObjAtt(int ix) const;
  void SetObjAtt(int ix, uint8_t value);
  void SetObjAttribs(uint8_t Attrib);
  int ObjTag(int ix) const { return GetObjTag(ix); }
  int GetObjTag(int ix) const;
  void SetObjTag(int ix, int value);
  void SetObjTags(int Tag);

  TOnPercentDoneEvent OnPercentDone;
  TOnCheckAbortEvent OnCheckCVDAbort;

  int MaxFactors() const;
  // SIMPLS on XMat and YMat (its EQKTMath2Error passes through); a discriminant model then
  // takes for each response the threshold of best informedness over its training objects.
  void CalculateModel();
  // YHat (responses x rows of XData) := the constant term (last row of RegCoeff) plus the
  // coefficients times the columns of XData.
  void Predict(const TMatrix *XData, TMatrix *YHat) const;
  void Predict(const TDoubleArray &XData, TDoubleArray &YHat) const;
  // The mean cross-validated RMSEP over the responses, or -1 (the four Cvd vectors stay -1).
  // Class thresholds come from the training objects of each pass only. Afterwards the model
  // holds that of the last training set.
  double CrossValidateModel(int SizeTestSet);

  // Raises EQKTFileSysError when the file cannot be written (an existing file then stays).
  void SaveModelCoefficients(const QString &FileName, const QString &Comment) const;
  // The result codes of LoadModelCoefficients.
  enum TCoeffFileResult : int {
    cfOK = 0,
    cfUnreadable = -1,       // not readable, a read error or sizes the file cannot hold
    cfNotCoefficients = -2,  // not a coefficient file
    cfShortHeader = -3       // the file ends inside the header
  };
  // A TCoeffFileResult; LastReadFailure() then tells where. Factors and IsDiscriminantModel are
  // reset first; the rest changes only on success. XMat and YMat then hold minimum, maximum, mean
  // and deviation of each variable in rows 1..4.
  int LoadModelCoefficients(const QString &FileName, QString &Comment);
  const TReadFailure &LastReadFailure() const { return FReadFailure; }
  // The model as text lines at the current position of an open device; false when not written.
  bool AppendModelParamsToFile(QIODevice &F, const QString &Comment) const;

 private:
  void FollowXMatSize();
  void RunSIMPLS(const TMatrix *X, const TMatrix *Y);
  // For a discriminant model: the threshold of best informedness per response over X and Y.
  void DeriveThresholds(const TMatrix *X, const TMatrix *Y);

  TMatrix *FXMat;
  TMatrix *FYMat;
  int FNFact = 3;
  TPLSSclMode FScalMod = scmCenter;
  bool FIsDAModel = false;
  TMatrix *FRegCoeffs, *FScoreX, *FScoreY, *FLoadX, *FLoadY, *FWgtX, *FOrthoLd;
  TVector *FVarX, *FVarY, *FCfThresh;
  TVector *FCvdRmsEP, *FCvdMCC, *FCvdFPRate, *FCvdTPRate;
  TStrArray FXNames, FYNames, FObjNames;
  std::vector<uint8_t> FObjAtt;
  TIntArray FObjTag;
  TReadFailure FReadFailure;
};
