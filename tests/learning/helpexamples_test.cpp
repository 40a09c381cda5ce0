// The worked examples of the learning pages: every number an example gives is the text that the
// window's own calculation prints for the bundled sample data (the numbers recomputed with numpy
// agree).
#include "foundation/formatting.h"
#include "learning/kmeanscalc.h"
#include "learning/mblcalc.h"
#include "learning/mcldacalc.h"
#include "learning/ridgecalc.h"
#include "matrix/matrix.h"
#include "regression/mlrreport.h"
#include "statistics/mblearner.h"

#include <algorithm>
#include <array>

#include "tests/common/helpexamples.h"
#include "tests/common/rowname.h"
#include "tests/regression/regressionfixture.h"

namespace helpexamples {

// The report of the discriminant functions of the three cultivars over the 13 measured columns.
QStringList MultiClassLDANumbers() {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  std::vector<int> columns;
  for (int c = 1; c <= 13; ++c) columns.push_back(c);
  const TMCLDAResult result = CalcMCLDA(data, columns);
  const QString report = MCLDAReport(data, columns, result, [](const QString &Key) { return Key; });
  const QStringList eigenvalues =
      Captured(report, "Eigenvalues \\*+\\s*\\n.*\\n\\s*(\\S+\\s+\\S+)\\s*$")
          .split(u' ', Qt::SkipEmptyParts);
  return {eigenvalues.value(0), eigenvalues.value(1), Captured(report, "^\\s+DC-1\\s+(\\S+)"),
          Captured(report, "^\\s+DC-2\\s+(\\S+)")};
}

constexpr int TotalPhenols = 6, Flavanoids = 7, Proanthocyanins = 9, OD280 = 12, Cultivar = 14;

// The cultivars crossvalidated by majority vote of k neighbours in the standardized 13 columns:
// the wines whose estimate is their cultivar.
QStringList NeighbourVotes() {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  TMemBasedLearner learner;
  learner.ModelData->Clone(&data);
  learner.SetAllVars(mblVarIgnore);
  for (int c = 1; c <= 13; ++c) learner.SetVarType(c, mblVarIndep);
  learner.SetVarType(Cultivar, mblVarTarget);
  learner.SetScalingMode(mblStandardized);
  learner.SetDistMode(mblDistEuclid);
  learner.SetLocalModel(mblLMMajority);
  QStringList printed;
  for (int k : {5, 1, 3}) {
    learner.SetNumNearestNb(k);
    const TMBLEstimates e = CalcMBLEstimates(learner, Cultivar, true, false, {});
    int correct = 0;
    for (size_t o = 0; o < e.Actual.size(); ++o) correct += e.Estimate[o] == e.Actual[o];
    printed << QString::number(correct);
  }
  // the page names one count for k = 1 and 3
  if (printed[1] != printed[2]) printed[1] += u'/' + printed[2];
  return printed.mid(0, 2);
}

// The coefficients the ridge report prints at lambda 0, raw descriptors.
QStringList RidgeCoefficients() {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  const std::vector<int> columns{TotalPhenols, OD280, Proanthocyanins};
  const TMLRSetup setup = TakeMLRSetup(data, columns, Flavanoids, false, false);
  const TRidgeReportPart part{0};
  const TRidgeResult result = CalcRidge(setup, part.Lambda);
  TMLRReportNames names;
  names.TargetName = data.ColName(Flavanoids);
  for (int c : columns) names.DescriptorNames.push_back(data.ColName(c));
  for (int r = 1; r <= data.NrOfRows(); ++r) names.RowNames.push_back(data.RowName(r));
  const QString report = MLRReport(
      setup, result, names, MakeReportTexts([](const QString &Key) { return Key; }), {}, &part);
  QStringList printed;
  for (const char *name : {"Total phenol", "OD280/OD315", "Proanthocyan"})
    printed << Captured(report, QStringLiteral("^\\s+\\S+\\s+") + QLatin1String(name) +
                                    QStringLiteral("\\S*\\s+(\\S+)"));
  return printed;
}

// Three clusters of the standardized 13 columns, the best of 20 seeded starts as Optimize keeps
// it: the sum the window shows, the cluster sizes (largest first) and the wines whose cluster is
// not that of most of their cultivar.
QStringList ClusterNumbers() {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  std::vector<int> columns;
  for (int c = 1; c <= 13; ++c) columns.push_back(c);
  const std::unique_ptr<TMatrix> matrix = KMeansData(data, columns, true);
  TKMeansResult best = KMeansRun(*matrix, 3, 1);
  for (int seed = 2; seed <= 20; ++seed)
    if (TKMeansResult r = KMeansRun(*matrix, 3, seed); r.SumSq < best.SumSq) best = r;
  TIntArray sizes = best.Sizes;
  std::sort(sizes.begin(), sizes.end(), std::greater<>());
  std::array<std::array<int, 4>, 4> together{};
  for (int r = 1; r <= data.NrOfRows(); ++r)
    ++together[size_t(data.Elem(Cultivar, r))][size_t(best.Members[size_t(r - 1)])];
  int apart = 0;
  for (size_t c = 1; c <= 3; ++c)
    apart += together[c][1] + together[c][2] + together[c][3] -
             *std::max_element(together[c].begin() + 1, together[c].end());
  return {FormatFloatSig(best.SumSq, 5), QString::number(sizes[0]), QString::number(sizes[1]),
          QString::number(sizes[2]), QString::number(apart)};
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpExamples,
    testing::Values(
        TExampleRow{"MultiClassLDA", "multiclass_lda",
                    "two DCs with eigenvalues {} and {}, that is {} % and {} % of the "
                    "separation.",
                    MultiClassLDANumbers},
        TExampleRow{"NearestNeighbours", "knn",
                    "with k = 5, {} of the 178 wines are classified correctly; k = 1 "
                    "and k = 3 give {}.",
                    NeighbourVotes},
        TExampleRow{
            "RidgeAtZero", "ridge_regression",
            "With λ = 0 the coefficients are those of the [MLR example](mlr_calc_model.md) ({}, {} "
            "and {} in the report)",
            RidgeCoefficients},
        TExampleRow{"KMeans", "kmeans_clustering",
                    "Optimize: the best sum is about {}, with clusters of {}, {} and {} wines. "
                    "After Assign Classes the clusters agree with the cultivars for all but {} "
                    "wines",
                    ClusterNumbers}),
    RowName<TExampleRow>);

}  // namespace helpexamples
