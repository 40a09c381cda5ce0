// The linear model applicator.
#include "learning/frmmlrmod.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>

#include <cmath>

// Shows a stored linear model in labels and a variable list, then hands its estimator to the base
// class, which runs it over the data rows. FModel is the shared state: LoadModel replaces it,
// ShowModel displays it, and HelpTopic and ApplySpec read it. The small model created here is only
// a placeholder; the base keeps its apply button disabled until a load has succeeded, so ApplySpec
// is not reached from that button before then.
TFrmMLRmod::TFrmMLRmod(QWidget *parent)
    : TFrmModelApplicator(QString::fromLatin1(MLRModClass),
                          QStringLiteral("MLR/RR Model Applicator"),
                          QStringLiteral("BF_Apply an MLR, LDA or RR Model"), parent),
      FModel(CreateMLRModel(10)) {
  LblTarget = NewInfo("LblTarget", QStringLiteral("BF_Target Variable:"));
  LblModName = NewInfo("LblModName", QStringLiteral("BF_Name of Model:"));
  LblFStat = NewInfo("LblFStat", QStringLiteral("BF_F Statistic:"));
  LblR2 = NewInfo("LblR2", QStringLiteral("r2:"));
  LblStdDev = NewInfo("LblStdDev", QStringLiteral("BF_Std.Dev.:"));
  LblLambda = NewInfo("LblLambda", QStringLiteral("BF_Lambda:"));
  LblStdCoeffs = NewInfo("LblStdCoeffs", QStringLiteral("BF_Std. Coefficients:"));
  LblIsLDA = NewInfo("LblIsLDA", QStringLiteral("BF_Discriminant Model:"));
  LblThresh = NewInfo("LblThresh", QStringLiteral("BF_Threshold:"));
  for (QLabel *l : {LblLambda, LblStdCoeffs, LblIsLDA, LblThresh}) SetInfoVisible(l, false);
  CBoxBinary->setText(QStringLiteral("BF_Create Dichotomous Results"));
  CBoxBinary->setChecked(true);
  RLModVars = NewModelList("RLModVars", QStringLiteral("BF_Independent Variables of the Model"),
                           {"Minimum", "Maximum", "Mean", "Std.Dev.", "Coefficient"});
}

void TFrmMLRmod::BrowserOfModels(QString &Extension, QString &TitleKey, QString &Help) const {
  Extension = QStringLiteral("mlb");
  TitleKey = QStringLiteral("MSG_LOADMLBFILE");
  Help = QStringLiteral("loading_mlb_files");
}

// IsLDA is tested first, so a discriminant with a nonzero Lambda still opens the discriminant
// topic.
QString TFrmMLRmod::HelpTopic() const {
  if (FModel.IsLDA) return QStringLiteral("lda_apply_model");
  return FModel.Lambda != 0 ? QStringLiteral("rr_apply_model") : QStringLiteral("mlr_apply_model");
}

bool TFrmMLRmod::LoadModel(const QString &FileName) {
  // Reading into a local model means a failed load leaves both FModel and the display as they
  // were.
  MLRMod read = CreateMLRModel(1);
  if (!LoadMLRModel(read, FileName)) {
    MsgDialog(Tr(QStringLiteral("MSG_MLB_NOT_LOADED"), {FileName}), mtError, {mbOK}, 0);
    return false;
  }
  FModel = std::move(read);
  // Uses the parameter because ModelFile() still names the previous file here; the base updates it
  // after this method returns true.
  LblModName->setText(QFileInfo(FileName).fileName());
  ShowModel();
  return true;
}

void TFrmMLRmod::ShowModel() {
  QString kind = QStringLiteral("Multiple Linear Regression");
  const bool ridge = FModel.Lambda != 0;
  if (ridge) {
    kind = QStringLiteral("Ridge Regression");
    LblLambda->setText(SigDigStr(FModel.Lambda, 10, 5, true));
    LblStdCoeffs->setText(Tr(FModel.StdCoeffs == 1 ? QStringLiteral("yes") : QStringLiteral("no")));
  }
  SetInfoVisible(LblLambda, ridge);
  SetInfoVisible(LblStdCoeffs, ridge);
  // This later test overrides the ridge title. A model with both properties is titled as a
  // discriminant but shows the ridge rows as well.
  if (FModel.IsLDA) {
    kind = QStringLiteral("Linear Discriminant Analysis");
    LblIsLDA->setText(Tr(QStringLiteral("yes")));
    LblThresh->setText(SigDigStr(FModel.OptThresh, 10, 5, true));
  }
  SetInfoVisible(LblIsLDA, FModel.IsLDA);
  SetInfoVisible(LblThresh, FModel.IsLDA);
  CBoxBinary->setVisible(FModel.IsLDA);
  LblTarget->setText(GetMLRTargetName(FModel));
  LblR2->setText(SigDigStr(FModel.RSqr, 10, 5, true));
  LblStdDev->setText(SigDigStr(FModel.StdDev, 10, 5, true));
  LblFStat->setText(strffShowing(FModel.FStat, 1, 4));

  // Row 1 holds the offset, so variable i sits in row i + 1; three variables give four rows.
  RLModVars->SetNrOfRows(FModel.NrVars + 1);
  RLModVars->SetElem(1, 1, Tr(QStringLiteral("Offset")));
  // The offset has no range, mean or deviation, so columns 2 to 5 get a dash and only the
  // coefficient column 6 is filled.
  for (int c = 2; c <= 5; ++c) RLModVars->SetElem(c, 1, QStringLiteral("-"));
  RLModVars->SetElem(6, 1, strffShowing(GetMLRConstant(FModel), 10, -2).trimmed());
  for (int i = 1; i <= FModel.NrVars; ++i) {
    double mean = 0, var = 0, lo = 0, hi = 0;
    GetMLRVarMeanVar(FModel, i, mean, var);
    GetMLRVarRange(FModel, i, lo, hi);
    RLModVars->SetElem(1, i + 1, GetMLRVarName(FModel, i));
    // The order must match the headers set in the constructor: index 0 goes to column 2. The model
    // delivers a variance, hence the root for the deviation.
    const double values[] = {lo, hi, mean, std::sqrt(var)};
    for (int c = 0; c < 4; ++c) RLModVars->SetElem(c + 2, i + 1, SigDigStr(values[c], 11, 4, true));
    RLModVars->SetElem(6, i + 1, strffShowing(GetMLRCoeff(FModel, i), 10, -2).trimmed());
  }
  setWindowTitle(Tr(QStringLiteral("MSG_CAPT_MODELAPP"), {kind}));
}

TFrmModelApplicator::TApplySpec TFrmMLRmod::ApplySpec() {
  TApplySpec spec;
  spec.Names = LinearModelNames(FModel);
  spec.ResultNames = QStringList{QFileInfo(StripFileExt(ModelFile())).fileName()};
  // The check box is read at each application, so switching between estimates and classes needs no
  // reload of the model.
  spec.Estimator = LinearEstimator(FModel, CBoxBinary->isChecked());
  // Allows Estimate in the base class to ask for several threads.
  spec.Stateless = true;
  return spec;
}

QString TFrmMLRmod::AppliedText(const TApplyOutcome &Outcome) const {
  return Tr(QStringLiteral("MSG_MLRmodel_applied"), {StorageText(Outcome.Mode)});
}
