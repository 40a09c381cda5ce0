// The PLS model applicator.
#include "learning/frmapplypls.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "foundation/formatting.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/plsmodel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

namespace {

// One row per variable: name, then minimum, maximum, mean and deviation (rows 1..4 of Stats).
void FillStatsList(TReportListView *List, const QStringList &Names, const TMatrix &Stats) {
  // Names count from 0, list rows and matrix from 1. Column 1 takes the name and statistic k goes
  // to column k + 1, so the mean (k = 3) stands in column 4. Column 6 of the response list is left
  // for LoadModel.
  List->SetNrOfRows(int(Names.size()));
  for (int i = 1; i <= int(Names.size()); ++i) {
    List->SetElem(1, i, Names[i - 1]);
    for (int k = 1; k <= 4; ++k) List->SetElem(k + 1, i, strffShowing(Stats.Elem(i, k), 1, 4));
  }
}

}  // namespace

// FModel starts as a new model object and not as null, so Model() and ApplySpec can dereference it
// before a file has been loaded. The binary box stays disabled until LoadModel meets a
// discriminant model.
TFrmApplyPLS::TFrmApplyPLS(QWidget *parent)
    : TFrmModelApplicator(QString::fromLatin1(ApplyPLSClass),
                          QStringLiteral("PLS Model Applicator"),
                          QStringLiteral("BF_Apply a PLS Model"), parent),
      FModel(std::make_unique<TPLSModel>()) {
  SButOpenModel->setText(QStringLiteral("BF_Load PLS Model"));
  LblModName = NewInfo("LblModName", QStringLiteral("BF_Name of Model:"));
  LblComment = NewInfo("LblComment", QStringLiteral("BF_Comment:"));
  LblNFact = NewInfo("LblNFact", QStringLiteral("BF_Number of Factors:"));
  LblDAModel = NewInfo("LblDAModel", QStringLiteral("BF_Discriminant Model:"));
  CBoxBinary->setText(QStringLiteral("BF_Create Binary Results"));
  CBoxBinary->setEnabled(false);
  CBoxBinary->show();
  const QStringList stats{"Minimum", "Maximum", "Mean", "Std.Dev."};
  RLModVars =
      NewModelList("RLModInVars", QStringLiteral("BF_Independent Variables of the Model"), stats);
  RLModOutVars = NewModelList("RLModOutVars", QStringLiteral("BF_Response Variables of the Model"),
                              QStringList(stats) << QStringLiteral("CF Thresh."));
}

// Defined here, where TPLSModel is a complete type: the header merely declares it, and unique_ptr
// cannot delete an incomplete type.
TFrmApplyPLS::~TFrmApplyPLS() = default;

void TFrmApplyPLS::BrowserOfModels(QString &Extension, QString &TitleKey, QString &Help) const {
  Extension = QStringLiteral("plsm");
  TitleKey = QStringLiteral("MSG_loadPLSfile");
  Help = QStringLiteral("loading_plsm_files");
}

bool TFrmApplyPLS::LoadModel(const QString &FileName) {
  // The file is read into a new object that replaces FModel only after success, so a file that
  // fails leaves the previous model, the labels and the lists as they were.
  auto read = std::make_unique<TPLSModel>();
  QString comment;
  const int code = read->LoadModelCoefficients(FileName, comment);
  if (code != 0) {
    const char *key = code == TPLSModel::cfShortHeader       ? "MSG_INVALID_PLS_MODEL"
                      : code == TPLSModel::cfNotCoefficients ? "MSG_NOT_A_PLS_MODEL"
                      : code == TPLSModel::cfUnreadable      ? "MSG_PLS_FILENOTFOUND"
                                                             : "MSG_UNKNOWN_PLS_ERROR";
    MsgDialog(Tr(QLatin1String(key)), mtError, {mbOK}, 0);
    return false;
  }
  FModel = std::move(read);
  const bool da = FModel->IsDiscriminantModel();
  LblModName->setText(QFileInfo(FileName).fileName());
  LblComment->setText(comment);
  LblNFact->setText(QString::number(FModel->Factors()));
  LblDAModel->setText(Tr(da ? QStringLiteral("yes") : QStringLiteral("no")));
  CBoxBinary->setEnabled(da);
  // Disabling the box does not untick it, and ApplySpec reads its tick without asking whether it
  // is enabled.
  if (!da) CBoxBinary->setChecked(false);
  FillStatsList(RLModVars, PLSPredictorNames(*FModel), *FModel->XMat());
  const QStringList responses = PLSResponseNames(*FModel);
  FillStatsList(RLModOutVars, responses, *FModel->YMat());
  // Column 6 follows the name and the four statistics. The threshold is fetched for discriminant
  // models alone; other models get "--" and ClassifThreshold() is not touched.
  for (int j = 1; j <= int(responses.size()); ++j)
    RLModOutVars->SetElem(
        6, j, da ? strffShowing(FModel->ClassifThreshold()->Elem(j), 1, 4) : QStringLiteral("--"));
  return true;
}

TFrmModelApplicator::TApplySpec TFrmApplyPLS::ApplySpec() {
  TApplySpec spec;
  spec.Names = PLSPredictorNames(*FModel);
  spec.Rule = nmLowerCase;
  spec.MismatchKey = QStringLiteral("MSG_PLS_vars_dont_match");
  spec.ResultNames = PLSResponseNames(*FModel);
  // The tick is read when the specification is made, so ticking the box later does not change one
  // already handed out.
  spec.Estimator = PLSEstimator(*FModel, CBoxBinary->isChecked());
  spec.Stateless = true;
  spec.RefuseOverlap = true;
  return spec;
}

// The range includes both ends: First 8 and Written 3 give "8..10", and a single result gives
// "8..8".
QString TFrmApplyPLS::AppliedText(const TApplyOutcome &Outcome) const {
  return Tr(QStringLiteral("MSG_PLSAPPLIED"),
            {QString::number(Outcome.First) + QStringLiteral("..") +
             QString::number(Outcome.First + Outcome.Written - 1)});
}
