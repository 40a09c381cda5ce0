// The reports of the random forest, the multi-class discriminant analysis, the RBF network, the
// growing RBF network and the Kohonen map on data scaled by 1e-4 and 1e4: every number shows at
// least four significant digits.
#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/random.h"
#include "learning/grownet.h"
#include "learning/kohonen.h"
#include "learning/kohonenview.h"
#include "learning/mcldacalc.h"
#include "learning/rbfcalc.h"
#include "learning/rbfnet.h"
#include "learning/rndforestreport.h"
#include "learning/rndforestscans.h"
#include "matrix/matrix.h"
#include "statistics/rndforest.h"
#include "tests/common/reportdigits.h"
#include "tests/common/rowname.h"
#include "tests/regression/regressionfixture.h"

#include <QDateTime>

#include <cmath>

namespace {

// 30 rows of three descriptors and a noisy target near a plane in them, all multiplied by Scale;
// the rows in three classes of ten along the first descriptor.
void FillScaledLearningTable(TDataTable &Table, double Scale) {
  // Index 0 to 3 here becomes table column 1 to 4; column 4 is the target.
  std::vector<std::vector<double>> cols(4);
  for (int i = 1; i <= 30; ++i) {
    const double a = std::cos(0.9 * i), b = std::sin(1.3 * i);
    // The row number dominates the sine term of at most 3, so this column rises with the rows, and
    // blocks of ten rows differ in it.
    cols[0].push_back(Scale * (i + 3 * std::sin(2.1 * i)));
    cols[1].push_back(Scale * a);
    cols[2].push_back(Scale * b);
    cols[3].push_back(Scale * (2 + 0.5 * i - 0.3 * a + 0.1 * b + 3 * std::sin(1.7 * i)));
  }
  FillTable(Table, cols);
  // Integer division gives rows 1 to 10 class 1, rows 11 to 20 class 2 and rows 21 to 30 class 3.
  for (int r = 1; r <= Table.NrOfRows(); ++r) Table.SetRowAttrib(r, 1 + (r - 1) / 10);
}

// Columns First..Last of T as the columns of a matrix.
void ScaledLearningMatrix(const TDataTable &T, int First, int Last, TMatrix &M) {
  // Resize takes the columns first. First and Last are both included, so 4, 4 gives a matrix of
  // one column.
  M.Resize(Last - First + 1, T.NrOfRows());
  for (int c = First; c <= Last; ++c)
    for (int r = 1; r <= T.NrOfRows(); ++r) M.SetElem(c - First + 1, r, T.Elem(c, r));
}

// Goes to the reports as their text function and returns the key unchanged, so the lines under
// test hold the keys themselves.
QString SameKey(const QString &Key) {
  return Key;
}

// A forest on the descriptors with its two scans and a cross validation; a classifier learns
// whether the target lies above its median.
template <bool Classifier>
QStringList ScaledForestLines(const TDataTable &T) {
  SetRandSeed(21);
  TRndForest f;
  // EXPECT is used in these helpers because ASSERT needs a function that returns void.
  EXPECT_EQ(f.ResizeTrnData(3, T.NrOfRows()), 0);
  for (int r = 1; r <= T.NrOfRows(); ++r) {
    for (int c = 1; c <= 3; ++c) f.TrnDataX()->SetElem(c, r, T.Elem(c, r));
    // Row 15 supplies the threshold. The comparison is strict, so row 15 itself falls into class
    // 0, and the classes are 0 and 1 at either scale.
    f.SetTrnDataY(r, Classifier ? double(T.Elem(4, r) > T.Elem(4, 15)) : T.Elem(4, r));
  }
  f.SetIsClassifier(Classifier);
  f.SetNTrees(20);
  f.SetRPar(0.6);
  EXPECT_EQ(f.TrainRF(), rftOK);
  TRFScanHooks hooks;
  hooks.Seed = 4;
  // The test sets come from this engine with its own seed, not from the program-wide generator.
  TRandomEngine testSets(8);
  hooks.TestSets = &testSets;
  const TRFScan rscan = RunRScan(f, 5, 1, hooks);
  const TRFScan treeScan = RunTreeScan(f, 0.6, 1, hooks);
  const TRFCrossValidation cvd = RunForestCrossValidation(f, Classifier, 0.6, 10, 5, 3, hooks);
  // The scans ran on this same forest with their own tree counts and R values, so it is trained
  // once more before its report, predictions and importances are read.
  EXPECT_EQ(f.TrainRF(), rftOK);
  TRFReportInput in;
  for (int c = 1; c <= 3; ++c) in.Descriptors.push_back({c, QStringLiteral("Interval"), "x"});
  in.Target = {4, QStringLiteral("Interval"), QStringLiteral("y")};
  in.IsClassifier = Classifier;
  in.Errors = f.Report();
  if (Classifier) {
    int tp = 0, fp = 0, positives = 0;
    for (int r = 1; r <= f.NSamples(); ++r) {
      const bool positive = f.TrnDataY(r) > 0.5, predicted = f.YHat(r) >= 0.5;
      // Adding a bool counts 1 for true. A prediction of exactly 0.5 counts as positive.
      positives += positive;
      tp += positive && predicted;
      fp += !positive && predicted;
    }
    in.TPRate = double(tp) / positives;
    in.FPRate = double(fp) / (f.NSamples() - positives);
    // A fixed number, not worked out from the forest.
    in.AUC = 0.9375;
  }
  // Descriptors are stored from index 0, while VarImp takes the column from 1.
  for (int c = 1; c <= 3; ++c)
    in.Importance.emplace_back(ImportanceEntry(in.Descriptors[size_t(c - 1)]),
                               ImportanceText(f.VarImp(c)));
  // The input holds pointers to these local results, so the report has to be built before the
  // function returns.
  in.RScan = &rscan;
  in.TreeScan = &treeScan;
  in.CrossValidation = &cvd;
  return RandomForestReport(in, SameKey).split(QStringLiteral("\r\n"));
}

QStringList ScaledMCLDALines(const TDataTable &T) {
  // The descriptor columns are named in the call; the classes come with the table, as the row
  // attributes set when it was filled.
  const TMCLDAResult r = CalcMCLDA(T, {1, 2, 3});
  EXPECT_TRUE(r.Valid);
  return MCLDAReport(T, {1, 2, 3}, r, SameKey).split(QStringLiteral("\r\n"));
}

QStringList ScaledRbfLines(const TDataTable &T) {
  SetRandSeed(5);
  TMatrix x, y;
  ScaledLearningMatrix(T, 1, 3, x);
  ScaledLearningMatrix(T, 4, 4, y);
  TRbfNet net;
  // Three inputs and one output match the columns of x and y; training needs both matrices to fit
  // the net.
  EXPECT_TRUE(net.Resize(3, 5, 1));
  net.SetSlope(0.5);
  net.SetRadius(0.75);
  EXPECT_TRUE(net.TrainIt(&x, &y, true));
  // the title line holds the date and time
  return net.ProtocolLines(QStringLiteral("net"), &x, &y, QDateTime()).mid(2);
}

QStringList ScaledGrowNetLines(const TDataTable &T) {
  SetRandSeed(6);
  TGrowProtocolInput in;
  in.Setup.Columns = TableColumns(T, {1, 2, 3, 4});
  // The target is the fourth of the columns handed over, and the names below follow the same
  // order.
  in.Setup.Target = 4;
  in.Setup.Net = {5, 0.25, 0.5};
  in.Setup.Threads = 1;
  in.ColumnNames = {"x1", "x2", "x3", "y"};
  // The steps go into the input that also holds the setup, as the protocol is written from both.
  in.Steps = GrowNetwork(in.Setup, {});
  EXPECT_FALSE(in.Steps.empty());
  return GrowNetProtocol(in);
}

QStringList ScaledKohonenLines(const TDataTable &T) {
  SetRandSeed(7);
  TKohonen map;
  map.SetSizeX(3);
  map.SetSizeY(2);
  TMatrix data;
  // All four columns go in, the target too: the map learns without a target.
  ScaledLearningMatrix(T, 1, 4, data);
  map.SetTrainData(data);
  // Standardising works on the data the map holds, so it comes after SetTrainData and before the
  // training.
  map.StandardizeData();
  map.SetNrOfTrnSteps(40);
  map.Trainit();
  return KohonenWeightReport(map.State(), {"x1", "x2", "x3", "y"}).split(QStringLiteral("\r\n"));
}

// A parameter names the case and gives the scale and the function that turns a table into report
// lines.
class LearningReportsScaled : public testing::TestWithParam<TScaledReport> {};

TEST_P(LearningReportsScaled, ShowFourSignificantDigits) {
  TDataTable t;
  FillScaledLearningTable(t, GetParam().scale);
  const QStringList lines = GetParam().lines(t);
  // An empty or very short report would have no findings and pass unnoticed.
  ASSERT_GT(lines.size(), 10);
  // The steps of the R scan are its parameter (0.040, 0.060, ...), not results.
  QStringList steps;
  // Builds the text as it stands in the report: 0.060 padded to 8 characters and followed by 4
  // blanks, 12 in all.
  for (double r : RScanSteps()) steps << strff(r, 1, 3).leftJustified(8) + QStringLiteral("    ");
  // Any finding fails the case, and the whole report is then printed with it.
  EXPECT_EQ(ScaledReportFindings(GetParam(), lines, steps), QStringList())
      << lines.join(u'\n').toStdString();
}

// The forest function is a template, so its two kinds fit the same parameter type as the other
// functions. The fourth field is set for the forests and keeps its default elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Scales, LearningReportsScaled,
    testing::Values(TScaledReport{"RegressionForestSmall", 1e-4, ScaledForestLines<false>, true},
                    TScaledReport{"RegressionForestLarge", 1e4, ScaledForestLines<false>, true},
                    TScaledReport{"ClassificationForestSmall", 1e-4, ScaledForestLines<true>, true},
                    TScaledReport{"DiscriminantSmall", 1e-4, ScaledMCLDALines},
                    TScaledReport{"DiscriminantLarge", 1e4, ScaledMCLDALines},
                    TScaledReport{"RbfNetSmall", 1e-4, ScaledRbfLines},
                    TScaledReport{"RbfNetLarge", 1e4, ScaledRbfLines},
                    TScaledReport{"GrowingNetSmall", 1e-4, ScaledGrowNetLines},
                    TScaledReport{"GrowingNetLarge", 1e4, ScaledGrowNetLines},
                    TScaledReport{"KohonenSmall", 1e-4, ScaledKohonenLines},
                    TScaledReport{"KohonenLarge", 1e4, ScaledKohonenLines}),
    RowName<TScaledReport>);

}  // namespace
