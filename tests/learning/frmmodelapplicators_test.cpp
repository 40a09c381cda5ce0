// The four model applicators opened from the main window on the wine data: loading (and a
// damaged file that keeps the previous model), the mismatch message, each storage mode and a
// cancelled choice, the estimates against the models, and screenshots.
#include "learning/frmapplypls.h"
#include "learning/frmmblmod.h"
#include "learning/frmmlrmod.h"
#include "learning/frmrfmod.h"

#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "learning/frmlearningwindows.h"
#include "matrix/matrix.h"
#include "regression/mlbfile.h"
#include "shell/broadcast.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"
#include "statistics/mblearner.h"
#include "statistics/plsmodel.h"
#include "statistics/rndforest.h"
#include "tests/learning/applicatorworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <cmath>

namespace {

// The four windows share one way of loading, applying and writing, so one fixture serves them. A
// test writes a model file, puts its path in ModelFile, opens the window and compares the written
// column with estimates it works out separately.
class Applicators_ : public ApplicatorWorld {
 protected:
  Applicators_() : ApplicatorWorld({"TFrmMLRmod", "TFrmApplyPLS", "TFrmRFmod", "TFrmMBLmod"}) {}
  template <class TForm>
  TForm *Open(const char *Command, const char *ClassName) {
    auto *w = OpenWindow<TForm>(Command, ClassName);
    // The callback reads ModelFile at the moment of the call, so a test switches files by
    // assigning a new path and loading again.
    if (w) w->OnChooseModelFile = [this] { return ModelFile; };
    return w;
  }
  // A file of Content named Name shows one message and keeps the loaded model, its list and
  // its file.
  void ExpectDamagedFileKeepsTheModel(TFrmModelApplicator &w, const char *Name,
                                      const QByteArray &Content) {
    // The helper needs a model already loaded, because it compares with the state before the
    // attempt and expects the apply button to be enabled afterwards.
    const QString good = ModelFile, loaded = w.ModelFile();
    const int rows = w.RLModVars->NrOfRows();
    QFile f(Path(QLatin1String(Name)));
    // A failed assertion here leaves the helper but not the calling test; ModelFile still holds
    // the good path at that point.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Content);
    f.close();
    ModelFile = f.fileName();
    // Earlier messages would otherwise be counted with the one expected from the damaged file.
    Shown.clear();
    w.SButOpenModelClick();
    EXPECT_EQ(Shown.size(), 1) << Name;
    EXPECT_EQ(w.RLModVars->NrOfRows(), rows) << Name;
    EXPECT_EQ(w.ModelFile(), loaded) << Name;
    EXPECT_TRUE(w.SBApplyModel->isEnabled()) << Name;
    // The good path is put back so that later loads in the test use the intact file.
    ModelFile = good;
  }
  // Columns 1, 2 and 7 of the wine data (Alcohol, Malic acid, Flavanoids).
  QStringList WineNames(const std::vector<int> &Columns) const {
    QStringList names;
    for (int c : Columns) names << CurrentDataTable().ColName(c);
    return names;
  }
  // Path that the replaced file dialog returns to whichever window is open.
  QString ModelFile;
};

// With three names the model is y = -3 + 0.5 a + 1.0 b + 1.5 c. For inputs 13, 2 and 3 that is -3
// + 6.5 + 2 + 4.5 = 10.
MLRMod WineLinearModel(const QStringList &Names) {
  MLRMod m = CreateMLRModel(int(Names.size()));
  for (int i = 1; i <= int(Names.size()); ++i) {
    // Names are stored in capitals, so applying the model works only if matching ignores case.
    SetMLRVarName(m, i, Names[i - 1].toUpper());
    SetMLRCoeff(m, i, 0.5 * i);
    SetMLRVarMeanVar(m, i, i, 4);
  }
  // The position after the last variable holds the constant term.
  SetMLRCoeff(m, int(Names.size()) + 1, -3);
  SetMLRTargetName(m, QStringLiteral("Proline"));
  return m;
}

TEST_F(Applicators_, LinearModelInEveryStorageModeAndAfterADamagedFile) {
  const std::vector<int> cols = {1, 2, 7};
  ModelFile = Path(QStringLiteral("wine.mlb"));
  QString error;
  ASSERT_TRUE(SaveMLRModel(WineLinearModel(WineNames(cols)), ModelFile, error));
  TFrmMLRmod *w = Open<TFrmMLRmod>("ApplyMLRModel", MLRModClass);
  ASSERT_TRUE(w);
  // Nothing can be applied until a model has been loaded.
  EXPECT_FALSE(w->SBApplyModel->isEnabled());
  w->SButOpenModel->click();
  ASSERT_TRUE(w->SBApplyModel->isEnabled()) << Shown.join('|').toStdString();
  // Three predictors give four rows, in step with the model's four coefficients.
  EXPECT_EQ(w->RLModVars->NrOfRows(), 4);
  EXPECT_EQ(w->LblTarget->text(), QStringLiteral("Proline"));
  EXPECT_FALSE(w->CBoxBinary->isVisible());

  ExpectDamagedFileKeepsTheModel(*w, "damaged.mlb", "not a model");
  EXPECT_EQ(w->ModelFile(), Path(QStringLiteral("wine.mlb")));

  TDataTable &data = CurrentDataTable();
  // The column count before applying is the fixed point for the test: the appended result lands at
  // columns + 1 and later serves as the reference for the other storage modes.
  const int columns = data.NrOfColumns();
  Shown.clear();
  w->SBApplyModel->click();
  ASSERT_EQ(data.NrOfColumns(), columns + 1);
  // For the linear model the title comes from the file name, wine.mlb; the forest and PLS windows
  // use the response name.
  EXPECT_EQ(data.ColName(columns + 1), QStringLiteral("[*] wine"));
  for (int r = 1; r <= data.NrOfRows(); ++r) {
    // The sum starts with the constant and adds the terms in model order. The comparison is exact,
    // and floating-point rounding depends on the order, so rearranging the terms could make it
    // fail.
    double y = -3;
    for (int i = 0; i < 3; ++i) y += 0.5 * (i + 1) * data.Elem(cols[size_t(i)], r);
    ASSERT_EQ(data.Elem(columns + 1, r), y) << r;
  }
  EXPECT_TRUE(Shown.join('|').contains(QStringLiteral("appended to the data matrix")));

  w->SetWriteMode(wmColumn);
  // Columns count from 1, so 0 can stand for a cancelled choice. Cancelling must pass without a
  // message.
  w->OnChooseTargetColumn = [] { return 0; };
  Shown.clear();
  w->SBApplyModel->click();
  EXPECT_TRUE(Shown.isEmpty());
  // Column 14 is overwritten in place, so the table does not grow.
  w->OnChooseTargetColumn = [] { return 14; };
  w->SBApplyModel->click();
  // The appended column bears the name already.
  EXPECT_EQ(data.ColName(14), QStringLiteral("[*] wine (2)"));
  EXPECT_EQ(data.Elem(14, 5), data.Elem(columns + 1, 5));

  TDataTable slot;
  w->SetWriteMode(wmClipboard);
  // The result goes into a local table that the window reaches through this callback. The mode
  // stays on the clipboard for the rest of the test, so the later clicks write here too.
  w->OnChooseSlot = [&](const QString &Name) {
    EXPECT_EQ(Name, QStringLiteral("[*] wine"));
    return &slot;
  };
  w->SBApplyModel->click();
  EXPECT_EQ(slot.NrOfColumns(), 1);
  EXPECT_EQ(slot.NrOfRows(), data.NrOfRows());
  EXPECT_EQ(slot.Elem(1, 9), data.Elem(columns + 1, 9));
  EXPECT_EQ(slot.RowName(9), data.RowName(9));
  // Writing to the clipboard leaves the data set at the size it had after the first append.
  EXPECT_EQ(data.NrOfColumns(), columns + 1);
  // Rows with an empty input are not estimated; the count reads as a person would write it.
  const std::pair<int, const char *> leftOut[] = {
      {1, "1 row could not be estimated; its result cells are empty."},
      {2, "2 rows could not be estimated; their result cells are empty."}};
  for (const auto &[rows, text] : leftOut) {
    // Column 2 is an input of the model. The second round empties rows 1 and 2, and row 1 is
    // already empty from the first, so the count is two.
    for (int r = 1; r <= rows; ++r) data.SetCellState(2, r, csEmpty);
    Shown.clear();
    w->SBApplyModel->click();
    EXPECT_TRUE(Shown.join('|').contains(QLatin1String(text))) << Shown.join('|').toStdString();
  }
  Screenshot(*w, QStringLiteral("applicator_mlr"));
}

TEST_F(Applicators_, AMismatchNamesTheMissingVariablesAndWritesNothing) {
  ModelFile = Path(QStringLiteral("m.mlb"));
  QString error;
  // One name exists in the data and two do not, so the message must list just the missing ones, in
  // model order and in the capitals they were stored with.
  ASSERT_TRUE(SaveMLRModel(WineLinearModel({"Alcohol", "Nothing", "Never"}), ModelFile, error));
  TFrmMLRmod *w = Open<TFrmMLRmod>("ApplyMLRModel", MLRModClass);
  ASSERT_TRUE(w);
  w->SButOpenModel->click();
  const int columns = CurrentDataTable().NrOfColumns();
  Shown.clear();
  w->SBApplyModel->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].endsWith(QStringLiteral(": NOTHING, NEVER"))) << Shown[0].toStdString();
  // The check comes before any writing, so a refused model leaves no half-finished column behind.
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), columns);
}

TEST_F(Applicators_, ForestReproducesTheTrainedEstimates) {
  const std::vector<int> cols = {1, 2, 7, 10};
  TDataTable &data = CurrentDataTable();
  TRndForest f;
  // The training table is sized first, as the loops below fill existing cells.
  ASSERT_EQ(f.ResizeTrnData(int(cols.size()), data.NrOfRows()), 0);
  for (size_t j = 0; j < cols.size(); ++j) {
    f.TrnDataX()->SetColName(int(j) + 1, data.ColName(cols[j]));
    for (int r = 1; r <= data.NrOfRows(); ++r)
      f.TrnDataX()->SetElem(int(j) + 1, r, data.Elem(cols[j], r));
  }
  for (int r = 1; r <= data.NrOfRows(); ++r) f.SetTrnDataY(r, data.Elem(WineCultivarOne, r));
  f.SetIsClassifier(true);
  f.SetTargetVarName(QStringLiteral("Cultivar 1"));
  f.SetNTrees(30);
  f.SetRPar(0.5);
  // A fixed seed makes the forest the same in each run, so the number of differing rows below
  // cannot vary by chance.
  SetRandSeed(4);
  ASSERT_EQ(f.TrainRF(), rftOK);
  ModelFile = Path(QStringLiteral("wine.rdfm"));
  ASSERT_EQ(f.SaveOnDisk(ModelFile, false), 0);
  // The file's ten digits can move a split by a last digit: the loaded forest is the reference.
  TRndForest loaded;
  ASSERT_EQ(loaded.LoadFromDisk(ModelFile), 0);
  std::vector<double> want;
  int differ = 0;
  for (int r = 1; r <= data.NrOfRows(); ++r) {
    // The inputs must stand in the order used for training, because the forest receives values
    // without names.
    TDoubleArray x;
    for (int c : cols) x.push_back(data.Elem(c, r));
    want.push_back(loaded.Apply(x));
    differ += std::fabs(want.back() - f.YHat(r)) > 1e-9;
  }
  // Up to three rows may differ between the trained forest and its stored copy; more would mean
  // that the file loses more than last digits.
  EXPECT_LE(differ, 3);

  TFrmRFmod *w = Open<TFrmRFmod>("SbutApplyRF1", RFModClass);
  ASSERT_TRUE(w);
  w->SButOpenModelClick();
  ASSERT_TRUE(w->SBApplyModel->isEnabled()) << Shown.join('|').toStdString();
  EXPECT_EQ(w->LblModType->text(), QStringLiteral("Classifier"));
  // Four rows for four predictors: unlike the linear model, a forest has no constant to list.
  EXPECT_EQ(w->RLModVars->NrOfRows(), 4);
  const int columns = data.NrOfColumns();
  w->SBApplyModel->click();
  ASSERT_EQ(data.NrOfColumns(), columns + 1);
  EXPECT_EQ(data.ColName(columns + 1), QStringLiteral("[*] Cultivar 1"));
  // The window loads the same file as the reference, so the estimates must agree exactly.
  for (int r = 1; r <= data.NrOfRows(); ++r)
    ASSERT_EQ(data.Elem(columns + 1, r), want[size_t(r - 1)]);
  // The binary result is appended beside the first one, at columns + 2. An estimate equal to the
  // threshold gives 0, since the comparison is strict.
  w->CBoxBinary->setChecked(true);
  w->SBApplyModel->click();
  for (int r = 1; r <= data.NrOfRows(); ++r)
    ASSERT_EQ(data.Elem(columns + 2, r), want[size_t(r - 1)] > f.ClThresh() ? 1 : 0);
  Screenshot(*w, QStringLiteral("applicator_rf"));

  ExpectDamagedFileKeepsTheModel(*w, "bad.rdfm", "garbage\n");
  // The response label must also survive the failed load, which the helper does not check.
  EXPECT_EQ(w->LblTarget->text(), QStringLiteral("Cultivar 1"));
}

TEST_F(Applicators_, PLSRefusesTargetsOverItsPredictorsAndReportsTheColumnsWritten) {
  TDataTable &data = CurrentDataTable();
  const std::vector<int> cols = {1, 2, 7};
  TPLSModel m;
  m.XMat()->Resize(3, data.NrOfRows());
  m.YMat()->Resize(2, data.NrOfRows());
  for (int r = 1; r <= data.NrOfRows(); ++r) {
    // Matrix positions count from 1, column first, while cols counts from 0.
    for (int j = 0; j < 3; ++j) m.XMat()->SetVal(j + 1, r, data.Elem(cols[size_t(j)], r));
    m.YMat()->SetVal(1, r, data.Elem(WineProline, r));
    m.YMat()->SetVal(2, r, data.Elem(4, r));
  }
  // Lower-case names require the same matching without regard to case as the capitals in the
  // linear model.
  for (int j = 0; j < 3; ++j) m.SetPredName(j + 1, data.ColName(cols[size_t(j)]).toLower());
  m.SetRespoName(1, QStringLiteral("Proline"));
  m.SetRespoName(2, QStringLiteral("Ash"));
  m.SetFactors(2);
  m.CalculateModel();
  TMatrix yhat;
  // The reference comes from the model in memory, before saving, so the test also covers the way
  // through the coefficient file.
  m.Predict(m.XMat(), &yhat);
  ModelFile = Path(QStringLiteral("wine.plsm"));
  m.SaveModelCoefficients(ModelFile, QStringLiteral("two responses"));

  TFrmApplyPLS *w = Open<TFrmApplyPLS>("MenApplyPLSModel1", ApplyPLSClass);
  ASSERT_TRUE(w);
  w->SButOpenModelClick();
  ASSERT_TRUE(w->SBApplyModel->isEnabled()) << Shown.join('|').toStdString();
  EXPECT_EQ(w->LblComment->text(), QStringLiteral("two responses"));
  EXPECT_FALSE(w->CBoxBinary->isEnabled());
  EXPECT_EQ(w->RLModOutVars->NrOfRows(), 2);
  // The damaged file opens with a PLS line, and must be refused all the same.
  ExpectDamagedFileKeepsTheModel(*w, "bad.plsm", "PLS\nnot a model\n");
  EXPECT_EQ(w->RLModOutVars->NrOfRows(), 2);

  w->SetWriteMode(wmColumn);
  // Two responses starting at column 6 would fill 6 and 7. Column 7 is a predictor, so the request
  // is refused and the message ends with that number.
  w->OnChooseTargetColumn = [] { return 6; };
  Shown.clear();
  w->SBApplyModel->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].endsWith(QStringLiteral(" 7"))) << Shown[0].toStdString();
  const int last = data.NrOfColumns();
  // Starting at the last column leaves room for one of the two responses. The first is written,
  // the table does not grow, and the message must report the range really filled.
  w->OnChooseTargetColumn = [last] { return last; };
  Shown.clear();
  w->SBApplyModel->click();
  EXPECT_EQ(data.NrOfColumns(), last);
  EXPECT_EQ(data.ColName(last), QStringLiteral("[*] Proline"));
  for (int r = 1; r <= data.NrOfRows(); ++r)
    ASSERT_DOUBLE_EQ(data.Elem(last, r), yhat.GetVal(1, r));
  ASSERT_EQ(Shown.size(), 1);
  // arg replaces both markers with the same number, so a last column of 15 gives 15..15.
  EXPECT_TRUE(Shown[0].contains(QStringLiteral("%1..%1").arg(last))) << Shown[0].toStdString();
  Screenshot(*w, QStringLiteral("applicator_pls"));
}

TEST_F(Applicators_, MBLEstimatesFromItsMemoryAndLeavesUnestimableRowsEmpty) {
  TDataTable &data = CurrentDataTable();
  TMemBasedLearner l;
  // The model remembers the first 20 objects, yet it is applied to all rows of the data set.
  const int objects = 20;
  l.ModelData->Resize(2, objects);
  // The predictor takes its name from the data column, since applying the model looks it up by
  // name.
  l.ModelData->SetColName(1, data.ColName(1));
  l.ModelData->SetColName(2, QStringLiteral("Proline"));
  for (int r = 1; r <= objects; ++r) {
    l.ModelData->SetElem(1, r, data.Elem(1, r));
    l.ModelData->SetElem(2, r, data.Elem(WineProline, r));
  }
  l.SetVarType(1, mblVarIndep);
  l.SetVarType(2, mblVarTarget);
  l.SetNumNearestNb(3);
  ModelFile = Path(QStringLiteral("wine.mbl"));
  ASSERT_TRUE(l.StoreModelBin(ModelFile, QStringLiteral("wine")));

  TFrmMBLmod *w = Open<TFrmMBLmod>("SButApplyMBL1", MBLModClass);
  ASSERT_TRUE(w);
  w->SButOpenModelClick();
  ASSERT_TRUE(w->SBApplyModel->isEnabled()) << Shown.join('|').toStdString();
  EXPECT_EQ(w->LblNNeihgb->text(), QStringLiteral("3"));
  EXPECT_EQ(w->LblDist->text(), QStringLiteral("Euclidean"));
  ExpectDamagedFileKeepsTheModel(*w, "bad.mbl", QByteArray(300, '\x01'));
  EXPECT_EQ(w->LblNNeihgb->text(), QStringLiteral("3"));
  const int columns = data.NrOfColumns();
  w->SBApplyModel->click();
  ASSERT_EQ(data.NrOfColumns(), columns + 1);
  for (int r = 1; r <= data.NrOfRows(); ++r) {
    // The array has one place for the predictor and one for the response. The 0 is a filler that
    // ApplyModel overwrites with the estimate.
    TDoubleArray sensor{data.Elem(1, r), 0};
    ASSERT_EQ(l.ApplyModel(sensor, 0, 0), 0);
    ASSERT_EQ(data.Elem(columns + 1, r), sensor[1]) << r;
  }
  Screenshot(*w, QStringLiteral("applicator_mbl"));

  w->SetWriteMode(wmClipboard);
  // A null table stands for a cancelled choice of slot and must pass in silence.
  w->OnChooseSlot = [](const QString &) { return nullptr; };
  Shown.clear();
  w->SBApplyModel->click();
  EXPECT_TRUE(Shown.isEmpty());

  // Asking for 20 neighbours from a memory of 20 objects leaves no row that can be estimated. The
  // changed model goes into the same file, so the window has to load it again.
  l.SetNumNearestNb(objects);
  ASSERT_TRUE(l.StoreModelBin(ModelFile, QStringLiteral("wine")));
  w->SButOpenModelClick();
  w->SetWriteMode(wmAppend);
  Shown.clear();
  w->SBApplyModel->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains(QString::number(data.NrOfRows()))) << Shown[0].toStdString();
  // The first run wrote columns + 1 and the cancelled one added nothing, so this result is at
  // columns + 2. The column is still appended, with empty cells.
  EXPECT_TRUE(data.IsEmpty(columns + 2, 1));
}

TEST_F(Applicators_, ANewDataSetClosesEveryApplicator) {
  // A QPointer turns null when its widget is destroyed, so the test can look at the windows after
  // they close without touching freed memory.
  std::vector<QPointer<QWidget>> shown = {Open<TFrmMLRmod>("ApplyMLRModel", MLRModClass),
                                          Open<TFrmApplyPLS>("MenApplyPLSModel1", ApplyPLSClass),
                                          Open<TFrmRFmod>("SbutApplyRF1", RFModClass),
                                          Open<TFrmMBLmod>("SButApplyMBL1", MBLModClass)};
  // With 0 the broadcast reports changed values, and the applicators stay open because their
  // models do not depend on them. With 1, as below, it announces a new data set and they close.
  BroadcastToForms(nullptr, bcValues, 0);
  Deliver();
  for (const QPointer<QWidget> &w : shown) {
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
  }
  BroadcastToForms(nullptr, bcValues, 1);
  Deliver();
  // A closed window may be hidden or already destroyed; either counts as closed.
  for (const QPointer<QWidget> &w : shown) EXPECT_TRUE(!w || !w->isVisible());
}

}  // namespace
