// The growing-network selection against numpy/scipy (data/gen_grownet.py), its thread-count
// independence, ties, the fixed start column, the step limits, abort and the protocol.
#include "learning/grownet.h"

#include "foundation/random.h"
#include "tests/regression/regressionfixture.h"

#include <gtest/gtest.h>

namespace {

TGrowSetup WineSetup(int Threads) {
  TDataTable table;
  EXPECT_TRUE(LoadWineWithCultivarOne(table));
  std::vector<int> all;
  for (int c = 1; c <= 14; ++c) all.push_back(c);
  TGrowSetup s;
  s.Columns = TableColumns(table, all);
  s.Target = WineProline;
  s.Net = {5, 0.5, 0.5};
  s.Threads = Threads;
  return s;
}

TEST(GrowNet, WineStepsMatchTheIndependentPathOnAnyThreadCount) {
  const auto ref = ReadReference("grownet_ref.txt").value(QStringLiteral("wine_grow_steps"));
  ASSERT_EQ(ref.size(), 13u * 3);
  for (int threads : {1, 4}) {
    const std::vector<TGrowStep> steps = GrowNetwork(WineSetup(threads), {});
    ASSERT_EQ(steps.size(), 13u) << threads;  // 14 columns: at most 13 steps
    for (size_t k = 0; k < steps.size(); ++k) {
      EXPECT_EQ(steps[k].Column, int(ref[3 * k])) << "step " << k + 1;
      EXPECT_NEAR(steps[k].Sigma, ref[3 * k + 1], 1e-6 * ref[3 * k + 1]) << "step " << k + 1;
      EXPECT_NEAR(steps[k].R2, ref[3 * k + 2], 1e-8) << "step " << k + 1;
    }
  }
}

TEST(GrowNet, FixedStartColumnIsStepOneAndTheTargetCountsAsNone) {
  TGrowSetup s = WineSetup(2);
  s.FixedColumn = 3;
  TGrowHooks hooks;
  int lastStep = 0;
  hooks.OnStep = [&](int Step, const TGrowStep &) { lastStep = Step; };
  std::atomic<bool> abort = false;
  hooks.Abort = &abort;
  hooks.OnCandidate = [&](int Step, int, int) {
    if (Step == 2) abort = true;
  };
  const std::vector<TGrowStep> steps = GrowNetwork(s, hooks);
  ASSERT_GE(steps.size(), 1u);
  EXPECT_EQ(steps[0].Column, 3);
  EXPECT_GT(steps[0].R2, 0);
  // Aborted within step 2: at most that step, from the candidates before the first skipped one.
  EXPECT_LE(steps.size(), 2u);
  EXPECT_EQ(lastStep, int(steps.size()));
  s.FixedColumn = WineProline;
  abort = false;
  hooks.OnCandidate = [&](int Step, int, int) {
    if (Step == 1) abort = true;
  };
  const std::vector<TGrowStep> none = GrowNetwork(s, hooks);
  ASSERT_LE(none.size(), 1u);
  if (!none.empty()) {
    EXPECT_NE(none[0].Column, WineProline);
  }
}

TEST(GrowNet, TiesGoToTheFirstColumnAndRunsStopAfter32Steps) {
  SetRandSeed(80);
  TGrowSetup s;
  s.Net = {3, 0.5, 0.5};
  s.Threads = 3;
  const int rows = 9;
  for (int c = 0; c < 40; ++c) {
    TDoubleArray col(rows);
    for (double &v : col) v = Random();
    s.Columns.push_back(col);
  }
  s.Columns[5] = s.Columns[2];  // columns 3 and 6 are equal
  s.Target = 1;
  const TGrowStep first = GrowStep(s, {}, 1, {});
  const TRbfFit three = EvalFeatureSet(s, {3});
  if (first.Column == 3 || first.Column == 6) {
    EXPECT_EQ(first.Column, 3);
  }
  EXPECT_EQ(EvalFeatureSet(s, {6}).R2(), three.R2());
  EXPECT_EQ(GrowNetwork(s, {}).size(), size_t(GrowMaxSteps));
}

TEST(GrowNet, FStatistic) {
  EXPECT_EQ(GrowFStatistic(100, 2, 1 - 1e-9), GrowFInfinite);
  EXPECT_DOUBLE_EQ(GrowFStatistic(100, 2, 0.5), 97 * 1.0 / 2);
}

TEST(GrowNet, ProtocolLines) {
  TGrowProtocolInput in;
  in.DataFile = QStringLiteral("wine.asc");
  in.Setup = WineSetup(1);
  for (int c = 1; c <= 14; ++c) in.ColumnNames << QStringLiteral("c%1").arg(c);
  in.ColumnNames[9] = QStringLiteral("Color intensity, long");
  TGrowStep step;
  step.Column = 10;
  step.Sigma = 160.44009541049729;
  step.R2 = 0.74042677924821565;
  in.Steps = {step};
  const QStringList l = GrowNetProtocol(in);
  ASSERT_EQ(l.size(), 16);
  EXPECT_EQ(l[1], QStringLiteral("Feature selection by growing RBF-network: wine.asc"));
  EXPECT_EQ(l[4], QStringLiteral("                     Hidden neurons: 5"));
  EXPECT_EQ(l[7], QStringLiteral("     Number of objects in data file: 178"));
  EXPECT_EQ(l[8], QStringLiteral("          Number of input variables: 13"));
  EXPECT_EQ(l[9], QStringLiteral(" Variable selected as target output: #13 c13"));
  // Column 10 (colour intensity) correlates 0.3161 with proline; its deviation is 2.3183.
  EXPECT_EQ(l[14], QStringLiteral(
                       "   10  Color intensity  160.4401    0.7404         0.3161      2.3183"));
  EXPECT_EQ(l[15], QString(77, QLatin1Char('=')));
}

// The first 30 wines, five columns and proline, times 2^Exponent.
TGrowSetup SmallWineSetup(int Exponent) {
  TGrowSetup s = WineSetup(1);
  TColumnValues columns;
  for (const int c : {1, 2, 3, 4, 5, WineProline}) {
    TDoubleArray v(s.Columns[size_t(c - 1)].begin(), s.Columns[size_t(c - 1)].begin() + 30);
    for (double &x : v) x = std::ldexp(x, Exponent);
    columns.push_back(std::move(v));
  }
  s.Columns = std::move(columns);
  s.Target = 6;
  s.Net = {4, 0.5, 0.5};
  return s;
}

// Tiny and huge data: every step's net is the one the RBF network trains on the chosen columns,
// with finite estimates (its targets over their variance once overflowed the centre search),
// and the protocol shows each column's deviation scaled.
TEST(GrowNet, TinyAndHugeDataGiveFiniteNets) {
  const QString unscaledLine = GrowNetProtocol({{}, SmallWineSetup(0), {}, {{2, 1, 0.5, {}}}})[14];
  for (const int exponent : {-520, 500}) {
    const TGrowSetup setup = SmallWineSetup(exponent);
    const std::vector<TGrowStep> steps = GrowNetwork(setup, {});
    ASSERT_EQ(steps.size(), 5u) << exponent;
    std::vector<int> chosen;
    for (const TGrowStep &step : steps) {
      chosen.push_back(step.Column);
      const TRbfFit direct = EvalFeatureSet(setup, chosen);
      ASSERT_TRUE(std::isfinite(step.Sigma) && step.Sigma > 0) << exponent;
      ASSERT_EQ(step.Fit.Estimated.size(), 30u);
      for (size_t r = 0; r < 30; ++r) {
        ASSERT_TRUE(std::isfinite(step.Fit.Estimated[r])) << exponent << " row " << r;
        EXPECT_EQ(step.Fit.Estimated[r], direct.Estimated[r]) << exponent << " row " << r;
      }
    }
    TGrowProtocolInput in{{}, setup, {}, {{2, 1, 0.5, {}}}};
    const QString line = GrowNetProtocol(in)[14];
    // The last field: column 2's deviation, shown with four digits.
    const double s = line.section(u' ', -1).toDouble(),
                 want = unscaledLine.section(u' ', -1).toDouble();
    EXPECT_NEAR(std::ldexp(s, -exponent), want, 5e-4 * want) << line.toStdString();
  }
}

}  // namespace
