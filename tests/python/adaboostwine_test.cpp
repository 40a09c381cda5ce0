// The AdaBoost calculation through the embedded interpreter on the wine data: with numpy's global
// generator seeded alike, the fitted values equal those of scikit-learn run outside the program
// (tests/learning/data/gen_adaboost.py); the script texts byte for byte; X reaches Python as rows x
// descriptors; a run that changes nothing in the data set announces nothing, one that changes a
// value does.
#include "datatable/datatable.h"
#include "learning/adaboostcalc.h"
#include "scripting/python/pythonapi.h"
#include "scripting/python/pythonbridge.h"
#include "scripting/python/pythontexts.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/scriptservice.h"
#include "tests/regression/regressionfixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Fits AdaBoost models through the embedded interpreter on the wine table and checks the fitted
// values, the script texts, the matrix layout and the change announcements. The fixture registers
// the scripting services and reloads the table, since the fits are reached through ScriptService()
// and the table is shared. CheckAdaBoostInput and AdaBoostData turn column numbers into the input
// of a fit, which then goes to CalculateAdaBoost or straight to RunAdaBoostFit. The reference
// values are read on the first call and kept for later ones, with the name of the fit as key.
const QMap<QString, std::vector<double>> &Ref() {
  static const QMap<QString, std::vector<double>> ref =
      ReadReference("../../learning/data/adaboost_wine.txt");
  return ref;
}

// Keeps the change bits in order of arrival, so a test can check both how many announcements came
// and of which kind.
class TAnnouncements : public QObject, public TBroadcastReceiver {
 public:
  void BroadcastReceived(int ChangeBits, int) override { Bits.push_back(ChangeBits); }
  std::vector<int> Bits;
};

class AdaBoostWine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SklearnPresent);
    RegisterPythonScripting();
    // The current table outlives a test, and one test here writes 99 into its first cell, so every
    // test starts from a fresh load.
    ASSERT_TRUE(LoadWineWithCultivarOne(CurrentDataTable()));
    CurrentDataComment = CurrentDataTable().Comment();
  }
  // numpy's global generator, which scikit-learn draws from, as the generator seeds it.
  static void Seed() {
    TDouble2DArray none;
    QString error;
    // The seed is set by a script run of its own and must still hold in the next run, because
    // numpy's generator belongs to the interpreter and not to one script.
    ASSERT_EQ(ExecutePyScript(QStringLiteral("import numpy as np\nnp.random.seed(0)\n"), nullptr,
                              true, {}, {}, {}, none, error),
              0)
        << error.toStdString();
  }
};

TEST_F(AdaBoostWine, FittedValuesEqualScikitLearnOutsideTheProgram) {
  struct TCase {
    const char *Fit;
    std::vector<int> Descriptors;
    int Target;
    bool Classification;
    TAdaBoostParams Params;
  };
  const TScriptService &s = ScriptService();
  for (const TCase &c : {TCase{"class_fit", {1, 2}, WineCultivarOne, true, {10, 1, 0.5}},
                         TCase{"reg_fit", {2, 7, 10, 13}, 1, false, {50, 2, 1.0}}}) {
    const TAdaBoostInput in = CheckAdaBoostInput(CurrentDataTable(), c.Descriptors, c.Target);
    const TAdaBoostData d = AdaBoostData(CurrentDataTable(), in);
    // Seeded inside the loop because a fit draws from the generator and moves it on; with one seed
    // before the loop, the second case would start from another state than its reference.
    Seed();
    TAdaBoostResults r;
    QString error;
    ASSERT_TRUE(CalculateAdaBoost(r, c.Classification ? s.AdaBoostClassifier : s.AdaBoostRegressor,
                                  d, c.Params, in.NrSelcol(), c.Classification, error))
        << error.toStdString();
    // Compared without tolerance. An unknown name would give an empty vector here and so fail.
    EXPECT_EQ(r.EstY, Ref()[c.Fit]) << c.Fit;
  }
}

TEST(AdaBoostTexts, ScriptsByteForByte) {
  const QString head = QStringLiteral(
      "import varelo as vr\r\nfrom varelo import *\r\nimport numpy as np\r\nimport pickle\r\n");
  const QString tail = QStringLiteral("bdt.fit(X, y)\r\nZ = bdt.predict(X)\r\nvr.resmat = Z");
  const QString xy = QStringLiteral("X = vr.matx\r\ny = np.ravel(vr.maty)\r\n");
  struct TCase {
    bool Classifier;
    int Depth, Trees;
    double Rate;
    // The line with the parameters: four lines of head, two sklearn imports and the two lines of
    // xy come before it.
    const char *Line9;
  };
  // The rate is written with two decimals, so 0.1 becomes 0.10 and 2.5 becomes 2.50. Only the
  // classifier names an algorithm.
  const TCase cases[] = {
      {true, 2, 50, 0.1,
       "bdt = AdaBoostClassifier(DecisionTreeClassifier(max_depth=2), algorithm=\"SAMME\", "
       "n_estimators=50, learning_rate=0.10)"},
      {true, 10, 5, 2.5,
       "bdt = AdaBoostClassifier(DecisionTreeClassifier(max_depth=10), algorithm=\"SAMME\", "
       "n_estimators=5, learning_rate=2.50)"},
      {false, 1, 500, 0.1,
       "bdt = AdaBoostRegressor(DecisionTreeRegressor(max_depth=1), n_estimators=500, "
       "learning_rate=0.10)"},
      {false, 3, 17, 2.5,
       "bdt = AdaBoostRegressor(DecisionTreeRegressor(max_depth=3), n_estimators=17, "
       "learning_rate=2.50)"},
  };
  for (const TCase &c : cases) {
    const QString kind = c.Classifier ? QStringLiteral("Classifier") : QStringLiteral("Regressor");
    // The tail has no line end of its own: the classifier's text closes with one, the regressor's
    // does not.
    const QString expected = head + QStringLiteral("from sklearn.ensemble import AdaBoost") + kind +
                             QStringLiteral("\r\nfrom sklearn.tree import DecisionTree") + kind +
                             QStringLiteral("\r\n") + xy + QLatin1String(c.Line9) +
                             QStringLiteral("\r\n") + tail +
                             (c.Classifier ? QStringLiteral("\r\n") : QString());
    const QString text = c.Classifier ? AdaBoostClassifierText(c.Depth, c.Trees, c.Rate)
                                      : AdaBoostRegressorText(c.Depth, c.Trees, c.Rate);
    EXPECT_EQ(text.toLatin1(), expected.toLatin1()) << c.Line9;
  }
}

TEST_F(AdaBoostWine, XReachesPythonAsRowsByDescriptors) {
  const TAdaBoostInput in = CheckAdaBoostInput(CurrentDataTable(), {2, 7, 10}, 1);
  const TAdaBoostData d = AdaBoostData(CurrentDataTable(), in);
  TDoubleArray fitted;
  QString error;
  // The fit comes first because the script below reads the vr.matx and vr.maty that it leaves
  // behind.
  ASSERT_EQ(RunAdaBoostFit(ScriptService().AdaBoostRegressor, d, {5, 1, 1.0}, fitted, error), 0)
      << error.toStdString();
  TDouble2DArray res = DataSetResultMatrix();
  // Entries 0 and 1 take the shape of X, entry 2 one of its elements, and entries 3 and 4 the
  // shape of y; the rest of the 178 stay zero.
  ASSERT_EQ(ExecutePyScript(QStringLiteral("import varelo as vr\nfrom varelo import *\n"
                                           "import numpy as np\nvr.resmat = np.zeros(178)\n"
                                           "vr.resmat[0:2] = vr.matx.shape\n"
                                           "vr.resmat[2] = vr.matx[4, 1]\n"
                                           "vr.resmat[3:5] = vr.maty.shape\n"),
                            nullptr, false, {}, {}, {}, res, error),
            0)
      << error.toStdString();
  EXPECT_EQ(res[0][0], 178);
  EXPECT_EQ(res[0][1], 3);
  // Python counts from 0 and the table from 1: matx[4, 1] is the fifth row of the second chosen
  // descriptor, column 7, hence Elem(7, 5).
  EXPECT_EQ(res[0][2], CurrentDataTable().Elem(7, 5));
  EXPECT_EQ(res[0][3], 178);
  EXPECT_EQ(res[0][4], 1);
}

TEST_F(AdaBoostWine, OnlyARunThatChangesTheDataSetAnnouncesIt) {
  TAnnouncements listener;
  SetChartWindow(1, &listener);
  const TAdaBoostInput in = CheckAdaBoostInput(CurrentDataTable(), {1, 2}, WineCultivarOne);
  const TAdaBoostData d = AdaBoostData(CurrentDataTable(), in);
  TDoubleArray fitted;
  QString error;
  ASSERT_EQ(RunAdaBoostFit(ScriptService().AdaBoostClassifier, d, {5, 1, 1.0}, fitted, error), 0);
  // Pending events are handled first, so that an announcement still waiting in the queue would be
  // seen by the check.
  QCoreApplication::processEvents();
  EXPECT_TRUE(listener.Bits.empty());
  TDouble2DArray res = DataSetResultMatrix();
  ASSERT_EQ(ExecutePyScript(QStringLiteral("import varelo as vr\nfrom varelo import *\n"
                                           "import numpy as np\nvr.dstore[0, 0] = 99\n"),
                            nullptr, false, {}, {}, {}, res, error),
            0);
  QCoreApplication::processEvents();
  // One changed cell gives exactly one announcement, with the bits for everything.
  EXPECT_EQ(listener.Bits, (std::vector<int>{bcEverything}));
  // The listener is a local object, so the chart window entry must not keep pointing to it after
  // the test.
  SetChartWindow(1, nullptr);
}

}  // namespace
