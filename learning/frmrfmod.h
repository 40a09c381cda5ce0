// TFrmRFmod, the applicator of stored random forests (".rdfm"); a classifier can store class
// numbers 0 and 1 instead of class-1 shares.
#pragma once

#include "learning/frmmodelapplicator.h"

#include <memory>

class TRndForest;

inline constexpr const char *RFModClass = "TFrmRFmod";

class TFrmRFmod : public TFrmModelApplicator {
  Q_OBJECT

 public:
  explicit TFrmRFmod(QWidget *parent = nullptr);
  ~TFrmRFmod() override;
  const TRndForest &Model() const { return *FForest; }

  QLabel *LblTarget, *LblModName, *LblNTrees, *LblRPar, *LblModType, *LblClThresh;

 protected:
  bool LoadModel(const QString &FileName) override;
  TApplySpec ApplySpec() override;
  QString AppliedText(const TApplyOutcome &Outcome) const override;
  void BrowserOfModels(QString &Extension, QString &TitleKey, QString &Help) const override;
  QString HelpTopic() const override { return QStringLiteral("apply_rfmodel"); }

 private:
  std::unique_ptr<TRndForest> FForest;
};
