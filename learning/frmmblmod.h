// TFrmMBLmod, the applicator of stored memory-based learner models (".mbl"): the responses of
// every data row estimated from the model's memory.
#pragma once

#include "learning/frmmodelapplicator.h"

#include <memory>

class TMemBasedLearner;

inline constexpr const char *MBLModClass = "TFrmMBLmod";

class TFrmMBLmod : public TFrmModelApplicator {
  Q_OBJECT

 public:
  explicit TFrmMBLmod(QWidget *parent = nullptr);
  ~TFrmMBLmod() override;
  const TMemBasedLearner &Model() const { return *FLearner; }

  QLabel *LblModName, *LblNNeihgb, *LblScaling, *LblLocModel, *LblDist;

 protected:
  bool LoadModel(const QString &FileName) override;
  TApplySpec ApplySpec() override;
  QString AppliedText(const TApplyOutcome &Outcome) const override;
  void BrowserOfModels(QString &Extension, QString &TitleKey, QString &Help) const override;
  QString HelpTopic() const override { return QStringLiteral("apply_mblmodel"); }

 private:
  std::unique_ptr<TMemBasedLearner> FLearner;
};
