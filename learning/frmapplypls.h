// TFrmApplyPLS, the applicator of stored PLS models and PLS-DA classifiers (".plsm"); a
// discriminant model can store 0/1 class decisions.
#pragma once

#include "learning/frmmodelapplicator.h"

#include <memory>

class TPLSModel;

inline constexpr const char *ApplyPLSClass = "TFrmApplyPLS";

class TFrmApplyPLS : public TFrmModelApplicator {
  Q_OBJECT

 public:
  explicit TFrmApplyPLS(QWidget *parent = nullptr);
  ~TFrmApplyPLS() override;
  const TPLSModel &Model() const { return *FModel; }

  QLabel *LblModName, *LblComment, *LblNFact, *LblDAModel;

 protected:
  bool LoadModel(const QString &FileName) override;
  TApplySpec ApplySpec() override;
  QString AppliedText(const TApplyOutcome &Outcome) const override;
  void BrowserOfModels(QString &Extension, QString &TitleKey, QString &Help) const override;
  QString HelpTopic() const override { return QStringLiteral("pls_apply_model"); }

 private:
  std::unique_ptr<TPLSModel> FModel;
};
