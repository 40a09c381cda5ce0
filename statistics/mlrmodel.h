// TMLRModel: a small multiple linear regression with a constant term and its fit statistics.
#pragma once

#include "foundation/basetypes.h"

#include <QObject>
#include <QString>

class TMatrix;
class TVector;

class TMLRModel : public QObject {
  Q_OBJECT

 public:
  explicit TMLRModel(QObject *owner = nullptr);

  // Owned; one column per input variable, one row per observation.
  TMatrix *XData() const { return FXData; }
  TVector *YData() const { return FYData; }
  // Copies size and values.
  void SetXData(const TMatrix *value);
  void SetYData(const TVector *value);
  double FitR2() const { return FFitR2; }
  double FStat() const { return FStatistic; }
  const QString &OutVarName() const { return FOutVarName; }
  void SetOutVarName(const QString &value) { FOutVarName = value; }
  int NumData() const { return FNData; }
  // A value above 0 sizes the rows of XData and the elements of YData; others are ignored.
  void SetNumData(int value);
  int NrInVars() const { return FNrInVars; }
  // varix 1..NrInVars; names are cut to 50 characters; outside: ignored, reads give "".
  QString InVarName(int varix) const { return GetInVarName(varix); }
  QString GetInVarName(int varix) const;
  void SetInVarName(int varix, const QString &value);
  // varix 0 is the constant term; 0 outside 0..NrInVars.
  double RegCoeffs(int varix) const { return GetWeight(varix); }
  double GetWeight(int varix) const;

  double ApplyModel(const TVector *Sensor) const;
  // 0, or -1 when the rows of XData differ from the elements of YData. A failing solver keeps
  // the previous weights and statistics.
  int CalculateModel();
  // This class keeps no files: both do nothing and answer false.
  bool StoreModel(const QString &FName) const;
  bool LoadModel(const QString &FName);

  // Not used by the model's own methods.
  TMatrix *MLRTRange;

 private:
  TStrArray FInVarNames{"V1"};
  QString FOutVarName = "Target";
  TDoubleArray FWeights{0.0, 0.0};
  int FNrInVars = 1;
  double FFitR2 = 0.0;
  double FStatistic = 0.0;
  int FNData = 0;
  TMatrix *FXData;
  TVector *FYData;
  bool FForceZeroIcpt = false;
};
