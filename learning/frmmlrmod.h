// TFrmMLRmod, the applicator of stored linear models (".mlb" of the regression, discriminant and
// ridge windows); a discriminant can store class values instead of the estimates.
#pragma once

#include "learning/frmmodelapplicator.h"
#include "regression/mlbfile.h"

inline constexpr const char *MLRModClass = "TFrmMLRmod";

class TFrmMLRmod : public TFrmModelApplicator {
  Q_OBJECT

 public:
  explicit TFrmMLRmod(QWidget *parent = nullptr);
  const MLRMod &Model() const { return FModel; }

  QLabel *LblTarget, *LblModName, *LblFStat, *LblR2, *LblStdDev, *LblLambda, *LblStdCoeffs,
      *LblIsLDA, *LblThresh;

 protected:
  bool LoadModel(const QString &FileName) override;
  TApplySpec ApplySpec() override;
  QString AppliedText(const TApplyOutcome &Outcome) const override;
  void BrowserOfModels(QString &Extension, QString &TitleKey, QString &Help) const override;
  QString HelpTopic() const override;

 private:
  void ShowModel();
  MLRMod FModel;
};
