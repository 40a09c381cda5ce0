// The random forest applicator.
#include "learning/frmrfmod.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "foundation/formatting.h"
#include "statistics/rndforest.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

#include <cmath>

// Shows a stored random forest and supplies what is needed to run it over the data. The base class
// works through the overrides: BrowserOfModels describes the file to ask for, LoadModel reads it
// and fills the labels and the variable list, ApplySpec turns the forest into names and an
// estimator, and AppliedText words the outcome. They share FForest, which holds an empty forest
// from construction on, so dereferencing it is valid even before the first load.
TFrmRFmod::TFrmRFmod(QWidget *parent)
    : TFrmModelApplicator(QString::fromLatin1(RFModClass),
                          QStringLiteral("Random Forest Applicator"),
                          QStringLiteral("BF_Apply a Random Forest Model"), parent),
      FForest(std::make_unique<TRndForest>()) {
  SButOpenModel->setToolTip(QStringLiteral("BF_open a stored MLR model"));
  SBApplyModel->setToolTip(QStringLiteral("BF_apply the currently loaded MLR model to the data"));
  LblTarget = NewInfo("LblTarget", QStringLiteral("BF_Target Variable:"));
  LblModName = NewInfo("LblModName", QStringLiteral("BF_Name of Model:"));
  LblNTrees = NewInfo("LblNTrees", QStringLiteral("BF_Nr of Trees:"));
  LblRPar = NewInfo("LblRPar", QStringLiteral("BF_R-Value:"));
  LblModType = NewInfo("LblModType", QStringLiteral("BF_Model Type:"));
  LblClThresh = NewInfo("LblClThresh", QStringLiteral("BF_Classifier Threshold"));
  CBoxBinary->setText(QStringLiteral("BF_store binary results"));
  RLModVars = NewModelList("RLModVars", QStringLiteral("BF_Independent Variables of the Model"),
                           {"Minimum", "Maximum", "Mean", "Std.Dev.", "Var.Imp."});
}

// Defaulted here because the header only forward-declares TRndForest, and unique_ptr needs the
// complete type to delete it.
TFrmRFmod::~TFrmRFmod() = default;

void TFrmRFmod::BrowserOfModels(QString &Extension, QString &TitleKey, QString &Help) const {
  Extension = QStringLiteral("rdfm");
  TitleKey = QStringLiteral("MSG_LOAD_RDFMFILE");
  Help = QStringLiteral("loading_rdfm_files");
}

bool TFrmRFmod::LoadModel(const QString &FileName) {
  // Reading into a separate forest keeps the previous model and its display intact when the load
  // fails.
  auto read = std::make_unique<TRndForest>();
  const int code = read->LoadFromDisk(FileName);
  if (code != 0) {
    QString text = Tr(QStringLiteral("MSG_CANNOT_RF_MODEL"), {QString::number(code)});
    if (!read->LoadFailure().isEmpty()) text += QStringLiteral("\n") + read->LoadFailure();
    MsgDialog(text, mtError, {mbOK}, 0);
    return false;
  }
  FForest = std::move(read);
  const bool classifier = FForest->IsClassifier();
  LblModName->setText(QFileInfo(FileName).fileName());
  LblModType->setText(classifier ? QStringLiteral("Classifier") : QStringLiteral("Regression"));
  LblClThresh->setText(strffShowing(FForest->ClThresh(), 1, 4));
  // The threshold and the switch for binary results have a meaning for classifiers only, so both
  // are hidden for a regression forest.
  SetInfoVisible(LblClThresh, classifier);
  CBoxBinary->setVisible(classifier);
  CBoxBinary->setChecked(false);
  LblTarget->setText(FForest->TargetVarName());
  LblNTrees->setText(QString::number(FForest->NTrees()));
  LblRPar->setText(ShownNumber(FForest->RPar(), 3));
  const QStringList names = ForestInputNames(*FForest);
  RLModVars->SetNrOfRows(int(names.size()));
  const TDouble2DArray &pars = FForest->InVarPars;
  for (int j = 0; j < int(names.size()); ++j) {
    RLModVars->SetElem(1, j + 1, names[j]);
    // Column 1 holds the name, so parameter row k lands in column k + 2. Row 3 holds a variance
    // and is shown as its root under "Std.Dev.": a stored 4 appears as 2. Missing entries count as
    // 0.
    for (int k = 0; k < 4 && k < int(pars.size()); ++k) {
      const double v = j < int(pars[k].size()) ? pars[k][size_t(j)] : 0.0;
      RLModVars->SetElem(k + 2, j + 1, SigDigStr(k == 3 ? std::sqrt(v) : v, 11, 4, true));
    }
    RLModVars->SetElem(6, j + 1, strffShowing(FForest->VarImp(j + 1), 1, 4));
  }
  return true;
}

TFrmModelApplicator::TApplySpec TFrmRFmod::ApplySpec() {
  TApplySpec spec;
  spec.Names = ForestInputNames(*FForest);
  spec.ResultNames = QStringList{FForest->TargetVarName()};
  // The switch is read here, so a later change of it needs a new spec to take effect.
  spec.Estimator = ForestEstimator(*FForest, CBoxBinary->isChecked());
  return spec;
}

QString TFrmRFmod::AppliedText(const TApplyOutcome &Outcome) const {
  return Tr(QStringLiteral("MSG_RFMODEL_APPLIED"), {StorageText(Outcome.Mode)});
}
