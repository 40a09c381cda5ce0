// The memory-based learner applicator.
#include "learning/frmmblmod.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "statistics/mblearner.h"

#include <QFileInfo>
#include <QLabel>

namespace {

// One row per model column: name and the statistics of its numeric cells in the memory.
void FillMemoryList(TReportListView *List, const TMemBasedLearner &Learner, int VarType) {
  // Fills List from 1 while cols counts from 0: the column cols[0] of the memory stands in list
  // row 1. A model without columns of VarType gives a list of no rows.
  const std::vector<int> cols = MBLColumnsOfType(Learner, VarType);
  List->SetNrOfRows(int(cols.size()));
  for (int i = 0; i < int(cols.size()); ++i) {
    const TColumnStats s = NumericColumnStats(*Learner.ModelData, cols[size_t(i)]);
    List->SetElem(1, i + 1, Learner.ModelData->ColName(cols[size_t(i)]));
    const double values[] = {s.Min, s.Max, s.Mean, s.StdDev};
    // Minimum to standard deviation go to columns 2 to 5, behind the name in column 1. Their order
    // has to match the headings in the constructor's stats list.
    for (int k = 0; k < 4; ++k) List->SetElem(k + 2, i + 1, SigDigStr(values[k], 11, 4, true));
  }
}

}  // namespace

// The learner exists from the start, so Model() has an object to refer to before a file is loaded.
TFrmMBLmod::TFrmMBLmod(QWidget *parent)
    : TFrmModelApplicator(QString::fromLatin1(MBLModClass), QStringLiteral("MBL Applicator"),
                          QStringLiteral("BF_Apply an MBL Model"), parent),
      FLearner(std::make_unique<TMemBasedLearner>()) {
  LblModName = NewInfo("LblModName", QStringLiteral("BF_Name of Model:"));
  LblNNeihgb = NewInfo("LblNNeihgb", QStringLiteral("BF_Nr of Neighbors:"));
  LblScaling = NewInfo("LblScaling", QStringLiteral("BF_Scaling:"));
  LblLocModel = NewInfo("LblLocModel", QStringLiteral("BF_Model Type:"));
  LblDist = NewInfo("LblDist", QStringLiteral("BF_Distance Measure:"));
  const QStringList stats{"Minimum", "Maximum", "Mean", "Std.Dev."};
  RLModVars =
      NewModelList("RLModVars", QStringLiteral("BF_Independent Variables of the Model"), stats);
  RLModOutVars =
      NewModelList("RLModOutVars", QStringLiteral("BF_Response Variables of the Model"), stats);
}

TFrmMBLmod::~TFrmMBLmod() = default;

void TFrmMBLmod::BrowserOfModels(QString &Extension, QString &TitleKey, QString &Help) const {
  Extension = QStringLiteral("mbl");
  TitleKey = QStringLiteral("MSG_LOAD_MBLfile");
  Help = QStringLiteral("loading_mbl_files");
}

// Reads the file into a separate learner and swaps it in after a successful read. When the read
// fails, the user gets a message and the former model, its labels and its lists stay as they were.
bool TFrmMBLmod::LoadModel(const QString &FileName) {
  auto read = std::make_unique<TMemBasedLearner>();
  QString id;
  const int code = read->LoadModelBin(FileName, id);
  if (code != 0) {
    const QString why = code == TMemBasedLearner::mfNotAModel
                            ? QStringLiteral("missing MBL signature")
                            : QStringLiteral("file not accessible");
    MsgDialog(Tr(QStringLiteral("MSG_CANNOT_LOAD_MBL_MODEL"), {why}), mtError, {mbOK}, 0);
    return false;
  }
  FLearner = std::move(read);
  LblModName->setText(QFileInfo(FileName).fileName());
  LblNNeihgb->setText(QString::number(FLearner->NumNearestNb()));
  // The learner's mode numbers index these texts directly, counting from 0: a scaling mode of 1
  // shows "Standardized". A mode added to the learner needs its text here at the same position.
  const char *const models[] = {"Average", "Weighted Average", "Majority Vote", "Regression"};
  const char *const scalings[] = {"Unscaled", "Standardized"};
  const char *const distances[] = {"Euclidean", "Manhattan", "Mahalanobis"};
  LblLocModel->setText(QLatin1String(models[FLearner->LocalModel()]));
  LblScaling->setText(QLatin1String(scalings[FLearner->ScalingMode()]));
  LblDist->setText(QLatin1String(distances[FLearner->DistMode()]));
  FillMemoryList(RLModVars, *FLearner, mblVarIndep);
  FillMemoryList(RLModOutVars, *FLearner, mblVarTarget);
  return true;
}

// Names and estimator are taken from the learner held at this moment. LoadModel replaces that
// object, so a spec obtained earlier describes the previous model and has to be requested anew.
TFrmModelApplicator::TApplySpec TFrmMBLmod::ApplySpec() {
  TApplySpec spec;
  spec.Names = MBLColumnNames(*FLearner, MBLColumnsOfType(*FLearner, mblVarIndep));
  spec.ResultNames = MBLColumnNames(*FLearner, MBLColumnsOfType(*FLearner, mblVarTarget));
  spec.Estimator = MBLEstimator(*FLearner);
  return spec;
}

// Adds the range of columns when fewer were written than the model has results. The last column is
// counted inclusively: First 5 with 3 written columns names 5 and 7.
QString TFrmMBLmod::AppliedText(const TApplyOutcome &Outcome) const {
  QString text = StorageText(Outcome.Mode);
  if (Outcome.Written < Outcome.Results)
    text +=
        QStringLiteral(" (") +
        Tr(QStringLiteral("MSG_columns_written"),
           {QString::number(Outcome.First), QString::number(Outcome.First + Outcome.Written - 1)}) +
        QLatin1Char(')');
  return Tr(QStringLiteral("MSG_MBLmodel_applied"), {text});
}
