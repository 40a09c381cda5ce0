// Models stored by their builder windows on the wine data and applied by the applicator windows
// to the same data: the linear models of the regression window (with constant and through the
// origin), its discriminant mode and the ridge window (both modes), PLS regression and PLS-DA,
// forest classifier and regression. The applied estimates reproduce the builders' own; those of
// the forest also ALGLIB's dfprocess on the stored trees. Independently, stored linear models
// against numpy's estimates from their numbers and memory-based learners against
// scikit-learn's KNeighborsRegressor (data/gen_applied.py).
#include "learning/frmapplypls.h"
#include "learning/frmdecisionforest.h"
#include "learning/frmmblmod.h"
#include "learning/frmmlrmod.h"
#include "learning/frmrfmod.h"
#include "learning/frmridgereg.h"

#include "controls/numio2.h"
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "matrix/vector.h"
#include "regression/frmmlr.h"
#include "regression/frmpls.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "statistics/mblearner.h"
#include "statistics/plsmodel.h"
#include "statistics/rndforest.h"
#include "tests/common/eventwait.h"
#include "tests/common/testpaths.h"
#include "tests/learning/applicatorworld.h"
#include "tests/regression/regressionfixture.h"

#include <QCheckBox>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <dataanalysis.h>

#include <algorithm>
#include <cmath>

namespace {

// Each test sends a model through a file: a builder window or a learner stores it, an applicator
// window loads it and appends its estimates to the same table. Applied does the loading and
// appending and returns the new column, which ExpectColumn compares row by row. Builder results
// are copied out before their window closes. As every application changes the shared table,
// CloseWindow and Calculate let pending announcements through before the next model is calculated.
class SavedModels : public ApplicatorWorld {
 protected:
  SavedModels()
      : ApplicatorWorld({"TFrmMLR", "TFrmRidgeReg", "TFrmPLS", "TFrmDecisionForest", "TFrmMLRmod",
                         "TFrmApplyPLS", "TFrmRFmod", "TFrmMBLmod"}) {}
  void SetUp() override {
    ApplicatorWorld::SetUp();
    WorkDir = Path(QString());
  }
  // Closes w and waits until it is freed and the broadcasts of the data it changed are heard.
  static void CloseWindow(QWidget *w) {
    // The guarded pointer turns null when the widget is destroyed, which may happen some time
    // after close returns. A failed wait ends only this helper, not the calling test.
    QPointer<QWidget> p(w);
    w->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.isNull(); }, EventWaitLimitMs));
    Deliver();
  }
  // Calculates in a builder window without a late announcement of earlier data changes.
  static void Calculate(QAbstractButton *Button) {
    // The order matters: an announcement of changed values that arrived after the click would
    // reset the fresh model. The columns appended by an earlier applicator are such a change.
    Deliver();
    QuietDataEditor();
    Button->click();
  }
  // Loads File into the applicator and appends its results; the first new column, 0 when
  // nothing was appended.
  int Applied(TFrmModelApplicator &w, const QString &File) {
    // File is captured by value because the hook stays in the window after this call has returned.
    w.OnChooseModelFile = [File] { return File; };
    w.SButOpenModelClick();
    // The apply button is enabled only once a model is loaded, so a failed load ends here with 0.
    if (!w.SBApplyModel->isEnabled()) return 0;
    w.SetWriteMode(wmAppend);
    const int columns = CurrentDataTable().NrOfColumns();
    w.SBApplyModelClick();
    // New columns go to the end: with 14 columns before and 15 after, the result is 15. Callers
    // assert that it is above 0 before they use it.
    return CurrentDataTable().NrOfColumns() > columns ? columns + 1 : 0;
  }
  // Column Col of the data against Want (one value per row) within Tolerance of its size.
  static void ExpectColumn(int Col, const std::vector<double> &Want, double Tolerance,
                           const char *What) {
    const TDataTable &data = CurrentDataTable();
    // The sizes must agree before the loop, which reads Want[r - 1] for row r. A tolerance of 0
    // asks for equality and is used for class columns.
    ASSERT_EQ(int(Want.size()), data.NrOfRows()) << What;
    for (int r = 1; r <= data.NrOfRows(); ++r) {
      const double want = Want[size_t(r - 1)];
      ASSERT_NEAR(data.Elem(Col, r), want, Tolerance * (1 + std::fabs(want))) << What << " " << r;
    }
  }
};

// One linear model to build and apply. Name is also the name of the stored file and, through it,
// of the column of estimates.
struct TLinearCase {
  const char *Name;
  const char *Command;  // "MenRidgeReg" for the ridge window
  int Target;
  // Only the regression window uses ThroughOrigin and only the ridge window uses Standardized.
  bool ThroughOrigin, Standardized;
};

TEST_F(SavedModels, LinearModelsReproduceTheirBuildersEstimates) {
  const TLinearCase cases[] = {
      {"mlr_const", "CreateModel1", WineProline, false, false},
      {"mlr_origin", "CreateModel1", WineProline, true, false},
      {"lda", "MenCalcLDA", WineCultivarOne, false, false},
      {"ridge_raw", "MenRidgeReg", WineProline, false, false},
      {"ridge_std", "MenRidgeReg", WineProline, false, true},
  };
  for (const TLinearCase &c : cases) {
    const QString file = Path(QLatin1String(c.Name) + QStringLiteral(".mlb"));
    TMLRResult result;
    if (QLatin1String(c.Command) == u"MenRidgeReg") {
      auto *w = OpenWindow<TFrmRidgeReg>(c.Command, "TFrmRidgeReg");
      ASSERT_TRUE(w) << c.Name;
      Choose(w->RLInVars, WineDescriptors);
      Choose(w->RLTargetVar, {c.Target});
      // The boxes are toggled only when they differ from the case. A window may open with a choice
      // left from an earlier case, and a blind click would then turn it the wrong way.
      if (w->CBStandardized->isChecked() != c.Standardized) w->CBStandardized->click();
      w->NIOLambda->SetValue(0.1);
      Calculate(w->SButCalc);
      ASSERT_TRUE(w->MLRValid()) << c.Name;
      // The result is copied because the window that owns it is closed before the comparison.
      result = w->Result();
      w->OnChooseModelFile = [&](const QString &) { return file; };
      w->SButSaveModel->click();
      CloseWindow(w);
    } else {
      auto *w = OpenWindow<TFrmMLR>(c.Command, "TFrmMLR");
      ASSERT_TRUE(w) << c.Name;
      Choose(w->RLInVars, WineDescriptors);
      Choose(w->RLTargetVar, {c.Target});
      if (w->OOButOffset->isChecked() != c.ThroughOrigin) w->OOButOffset->click();
      Calculate(w->SButCalc);
      ASSERT_TRUE(w->MLRValid()) << c.Name << Shown.join('|').toStdString();
      // The field is 0 for a model through the origin and 1 for one with a constant.
      EXPECT_EQ(w->Result().ofs, c.ThroughOrigin ? 0 : 1) << c.Name;
      result = w->Result();
      w->OnChooseModelFile = [&](const QString &) { return file; };
      w->SButBuildModel->click();
      CloseWindow(w);
    }
    auto *a = OpenWindow<TFrmMLRmod>("ApplyMLRModel", MLRModClass);
    ASSERT_TRUE(a);
    // With the box off, the first run appends the estimates themselves; the classes are asked for
    // separately below.
    a->CBoxBinary->setChecked(false);
    const int col = Applied(*a, file);
    ASSERT_GT(col, 0) << c.Name << Shown.join('|').toStdString();
    EXPECT_EQ(CurrentDataTable().ColName(col), QStringLiteral("[*] ") + QLatin1String(c.Name));
    ExpectColumn(col, result.EstY, 1e-9, c.Name);
    if (a->Model().IsLDA) {
      a->CBoxBinary->setChecked(true);
      // The mode is still append, so the second run writes to the column after the estimates, col
      // + 1.
      a->SBApplyModelClick();
      std::vector<double> classes;
      // The expected classes come from the builder's own threshold. An estimate equal to it falls
      // to DichoV1, since the comparison is strict.
      for (double y : result.EstY)
        classes.push_back(y > result.OptThresh ? result.DichoV2 : result.DichoV1);
      ExpectColumn(col + 1, classes, 0, c.Name);
    }
    CloseWindow(a);
  }
}

TEST_F(SavedModels, PLSRegressionAndDiscriminantReproduceTheirEstimates) {
  TDataTable &data = CurrentDataTable();
  const std::vector<int> predictors = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12};
  struct TCase {
    const char *Name, *Command;
    int Response;
  };
  for (const TCase &c :
       {TCase{"pls", "MenPLSReg", WineProline}, TCase{"plsda", "SButPLSDA1", WineCultivarOne}}) {
    auto *w = OpenWindow<TFrmPLS>(c.Command, "TFrmPLS");
    ASSERT_TRUE(w) << c.Name;
    Choose(w->RLInVars, predictors);
    Choose(w->RLTargetVar, {c.Response});
    Calculate(w->SButCalc);
    ASSERT_TRUE(w->Valid()) << c.Name << Shown.join('|').toStdString();
    // Estimates and threshold are both read out before the window closes, as they belong to its
    // model.
    const std::vector<double> yhat = w->YHat()[0];
    const double threshold = w->PLSMod()->ClassifThreshold()->Elem(1);
    const QString file = Path(QLatin1String(c.Name) + QStringLiteral(".plsm"));
    w->OnChooseModelFile = [&](const QString &) { return file; };
    w->SButSaveCoeffs->click();
    CloseWindow(w);

    auto *a = OpenWindow<TFrmApplyPLS>("MenApplyPLSModel1", ApplyPLSClass);
    ASSERT_TRUE(a);
    const int col = Applied(*a, file);
    ASSERT_GT(col, 0) << c.Name << Shown.join('|').toStdString();
    // Here the column is named after the response, not after the file as with the linear models.
    EXPECT_EQ(data.ColName(col), QStringLiteral("[*] ") + data.ColName(c.Response));
    ExpectColumn(col, yhat, 1e-9, c.Name);
    // Classes are offered only for the model with the two-valued response; for proline the box
    // stays disabled.
    EXPECT_EQ(a->CBoxBinary->isEnabled(), c.Response == WineCultivarOne);
    if (a->CBoxBinary->isEnabled()) {
      a->CBoxBinary->setChecked(true);
      a->SBApplyModelClick();
      std::vector<double> classes;
      for (double y : yhat) classes.push_back(y > threshold ? 1 : 0);
      ExpectColumn(col + 1, classes, 0, c.Name);
    }
    CloseWindow(a);
  }
}

// ALGLIB's forest with the trees of Forest: built by ALGLIB on data of the same shape, which
// sets up its buffers, then given Forest's trees.
void AlglibForestOf(const TDecisionForest &Forest, alglib::decisionforest &Df) {
  // The four made-up rows only have to be acceptable to the builder. Their last column runs 0, 1,
  // 0, 1, which are valid class numbers for two classes and plain targets for a regression. The
  // numbers of variables and classes are the real ones, because they stay in the structure.
  alglib::real_2d_array xy;
  xy.setlength(4, Forest.NVars + 1);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j <= Forest.NVars; ++j) xy(i, j) = j < Forest.NVars ? i + j : i % 2;
  alglib::ae_int_t info = 0;
  alglib::dfreport rep;
  alglib::dfbuildrandomdecisionforest(xy, 4, Forest.NVars, Forest.NClasses, 1, 1.0, info, Df, rep);
  alglib_impl::decisionforest *p = Df.c_ptr();
  ASSERT_EQ(info, 1);
  // Forest's trees are taken over as they are, so ALGLIB must have chosen the format with this
  // number. Any other layout would be read wrongly.
  ASSERT_EQ(p->forestformat, 0);
  alglib::real_1d_array trees;
  trees.setcontent(alglib::ae_int_t(Forest.Trees.size()), Forest.Trees.data());
  // After the swap the structure owns the real trees, and the made-up one is released with the
  // local array.
  alglib_impl::ae_swap_vectors(trees.c_ptr(), &p->trees);
  // The count and the buffer size still describe the single made-up tree and must be changed along
  // with the contents.
  p->ntrees = Forest.NTrees;
  p->bufsize = Forest.BufSize;
}

TEST_F(SavedModels, ForestsReproduceTheBuilderAndALGLIB) {
  TDataTable &data = CurrentDataTable();
  for (int target : {WineCultivarOne, WineProline}) {
    auto *w = OpenWindow<TFrmDecisionForest>("MenCreateRandomForest", DecisionForestClass);
    ASSERT_TRUE(w);
    w->TrainThreads = 2;
    Choose(w->RLInVars, WineDescriptors);
    Choose(w->RLTargetVar, {target});
    // The seed is set just before the calculation, so that each target gets the same random draws
    // in each run and the number of deviating rows below stays within its limit.
    SetRandSeed(23);
    Calculate(w->SButCalc);
    ASSERT_TRUE(w->RFValid()) << Shown.join('|').toStdString();
    const QString file = Path(QStringLiteral("forest%1.rdfm").arg(target));
    w->OnChooseModelFile = [&](const QString &) { return file; };
    w->SButSaveModel->click();
    // The builder's estimates are collected while its window is still open.
    std::vector<double> builder;
    for (int r = 1; r <= data.NrOfRows(); ++r) builder.push_back(w->RFTrn()->YHat(r));
    CloseWindow(w);

    auto *a = OpenWindow<TFrmRFmod>("SbutApplyRF1", RFModClass);
    ASSERT_TRUE(a);
    const int col = Applied(*a, file);
    ASSERT_GT(col, 0) << Shown.join('|').toStdString();
    // The file keeps ten digits: leaf means move in the last of them, and a threshold midway
    // between two values (2.89 and 2.91 give 2.9000000000000004) that is read back as a third
    // (2.9) sends that row the other way.
    int differ = 0;
    for (int r = 1; r <= data.NrOfRows(); ++r) {
      const double want = builder[size_t(r - 1)];
      // The comparison counts rows instead of asserting, as a few may take another branch after
      // the rounding in the file.
      differ += std::fabs(data.Elem(col, r) - want) > 1e-9 * (1 + std::fabs(want));
    }
    EXPECT_LE(differ, 12) << target;

    alglib::decisionforest df;
    AlglibForestOf(a->Model().Forest(), df);
    // For two classes this picks y[1], the share of the second class. A regression forest has a
    // class count of 1, so y[0] is its estimate.
    const int classes = a->Model().Forest().NClasses;
    alglib::real_1d_array x, y;
    x.setlength(alglib::ae_int_t(WineDescriptors.size()));
    std::vector<double> alglibEstimates;
    for (int r = 1; r <= data.NrOfRows(); ++r) {
      for (size_t j = 0; j < WineDescriptors.size(); ++j)
        x[alglib::ae_int_t(j)] = data.Elem(WineDescriptors[j], r);
      alglib::dfprocess(df, x, y);
      alglibEstimates.push_back(y[classes - 1]);
    }
    // Both sides now work on the trees as read from the file, so the rounding no longer matters
    // and the tolerance can be close to nothing.
    ExpectColumn(col, alglibEstimates, 1e-15, "dfprocess");
    if (target == WineCultivarOne) {
      a->CBoxBinary->setChecked(true);
      a->SBApplyModelClick();
      std::vector<double> binary;
      for (double v : alglibEstimates) binary.push_back(v > a->Model().ClThresh() ? 1 : 0);
      ExpectColumn(col + 1, binary, 0, "binary");
    }
    CloseWindow(a);
  }
}

TEST_F(SavedModels, StoredLinearModelsGiveNumpysEstimates) {
  const QMap<QString, std::vector<double>> ref = ReadReference("applied_ref.txt");
  // One applicator serves all five models. Its appended columns pile up, so the column is taken
  // anew from Applied each time.
  auto *a = OpenWindow<TFrmMLRmod>("ApplyMLRModel", MLRModClass);
  ASSERT_TRUE(a);
  for (const char *name : {"mlr_const", "mlr_origin", "lda", "ridge_raw", "ridge_std"}) {
    a->CBoxBinary->setChecked(false);
    // These models come from the test data and not from a builder window, so an error shared by
    // storing and loading cannot hide here.
    const int col = Applied(*a, (VareloTestData() + QStringLiteral("/wine_")) + QLatin1String(name) +
                                    QStringLiteral(".mlb"));
    ASSERT_GT(col, 0) << name << Shown.join('|').toStdString();
    // The tolerance is tighter than for the round trip, as both sides start from the same stored
    // numbers.
    ExpectColumn(col, ref[QStringLiteral("lin_") + QLatin1String(name)], 1e-12, name);
    if (a->Model().IsLDA) {
      a->CBoxBinary->setChecked(true);
      a->SBApplyModelClick();
      ExpectColumn(col + 1, ref[QStringLiteral("lin_lda_classes")], 0, name);
    }
  }
}

TEST_F(SavedModels, MemoryBasedLearnersGiveScikitLearnsNeighbourAverages) {
  const QMap<QString, std::vector<double>> ref = ReadReference("applied_ref.txt");
  const TDataTable &data = CurrentDataTable();
  auto *a = OpenWindow<TFrmMBLmod>("SButApplyMBL1", MBLModClass);
  ASSERT_TRUE(a);
  for (TMBLScalingMode scaling : {mblUnscaled, mblStandardized}) {
    const QString name =
        scaling == mblUnscaled ? QStringLiteral("unscaled") : QStringLiteral("standardized");
    TMemBasedLearner l;
    // Every second row is used for the model: 178 rows give (178 + 1) / 2 = 89 objects, taken from
    // rows 1, 3, 5 and so on to 177.
    const int objects = (data.NrOfRows() + 1) / 2;
    l.ModelData->Resize(5, objects);
    for (int j = 0; j < 5; ++j) {
      // The first four columns are the descriptors and the fifth is the target. The loop counts
      // from 0, the model's columns from 1.
      const int c = j < 4 ? WineDescriptors[size_t(j)] : WineProline;
      l.ModelData->SetColName(j + 1, data.ColName(c));
      for (int o = 1; o <= objects; ++o) l.ModelData->SetElem(j + 1, o, data.Elem(c, 2 * o - 1));
      l.SetVarType(j + 1, j < 4 ? mblVarIndep : mblVarTarget);
    }
    l.SetNumNearestNb(5);
    l.SetScalingMode(scaling);
    const QString file = Path(name + QStringLiteral(".mbl"));
    ASSERT_TRUE(l.StoreModelBin(file, QStringLiteral("wine")));
    const int col = Applied(*a, file);
    ASSERT_GT(col, 0) << Shown.join('|').toStdString();
    const std::vector<double> &want = ref[QStringLiteral("mbl_") + name];
    // The row numbers in this list are left out of the comparison. With neighbours at equal
    // distance the average depends on which of them is taken, and two implementations may choose
    // differently.
    const std::vector<double> &ties = ref[QStringLiteral("mbl_") + name + QStringLiteral("_ties")];
    ASSERT_EQ(int(want.size()), data.NrOfRows());
    for (int r = 1; r <= data.NrOfRows(); ++r)
      if (std::find(ties.begin(), ties.end(), r) == ties.end()) {
        // The tolerance is purely relative, which suits the reference averages of proline, as they
        // lie well above zero.
        ASSERT_NEAR(data.Elem(col, r), want[size_t(r - 1)], 1e-9 * want[size_t(r - 1)])
            << name.toStdString() << " " << r;
      }
  }
}

}  // namespace
