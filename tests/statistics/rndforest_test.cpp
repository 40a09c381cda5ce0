// TRndForest: limits, refusals, the forest walk and errors against ALGLIB's own forests, the
// same forest for any thread count, the variable importance and abort.
#include "statistics/rndforest.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "tests/statistics/rndforestfixture.h"

#include <dataanalysis.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Trains random forests on small synthetic data and checks their parameters, refusals,
// predictions, error measures and importances. A training needs its data sized and filled, then
// the kind of forest, tree count and sampling ratio set, and then TrainRF, whose hooks carry
// thread count, progress and abort. Samples and variables count from 1 in TRndForest, but from 0
// in the plain arrays handed to Apply or to ALGLIB. The random generator is shared, so tests that
// compare forests or rely on error limits seed it before training. Comparisons between our own
// forests are exact, those with ALGLIB's error measures allow for rounding.
TEST(RndForest, StartsAsSpecifiedAndLimitsItsParameters) {
  TRndForest f;
  EXPECT_EQ(f.Author(), QStringLiteral("N.N."));
  EXPECT_EQ(f.ClThresh(), 0.5);
  EXPECT_EQ(f.NTrees(), 0);
  EXPECT_EQ(f.RPar(), 0.0);
  EXPECT_EQ(f.Version(), 1);
  EXPECT_FALSE(f.IsClassifier());
  struct Case {
    int Trees;
    double R;
    int WantTrees;
    double WantR;
  };
  // Tree counts are held within 1..500 and the ratio within 0.05..0.7: 1000 and 0.9 become 500 and
  // 0.7, while 75 and 0.5 pass unchanged.
  for (const Case &c : {Case{0, 0.01, 1, 0.05}, Case{1000, 0.9, 500, 0.7}, Case{-3, 0.3, 1, 0.3},
                        Case{75, 0.5, 75, 0.5}}) {
    f.SetNTrees(c.Trees);
    f.SetRPar(c.R);
    EXPECT_EQ(f.NTrees(), c.WantTrees) << c.Trees;
    EXPECT_EQ(f.RPar(), c.WantR) << c.R;
  }
}

TEST(RndForest, ArrayPropertiesReadZeroOutsideAndIgnoreWritesOutside) {
  TRndForest f;
  // A refused size returns -1 and leaves the sample count at 0.
  EXPECT_EQ(f.ResizeTrnData(0, 10), -1);
  EXPECT_EQ(f.ResizeTrnData(3, 0), -1);
  EXPECT_EQ(f.NSamples(), 0);
  ASSERT_EQ(f.ResizeTrnData(2, 4), 0);
  EXPECT_EQ(f.NSamples(), 4);
  EXPECT_EQ(f.TrnDataX()->NrOfColumns(), 2);
  EXPECT_EQ(f.TrnDataX()->NrOfRows(), 4);
  // With 4 samples, 0 and 5 are the nearest indexes outside. Writing there must neither fail nor
  // touch a neighbour.
  f.SetTrnDataY(0, 7);
  f.SetTrnDataY(5, 7);
  f.SetTrnDataY(4, 3);
  f.SetYHat(5, 1);
  EXPECT_EQ(f.TrnDataY(0), 0);
  EXPECT_EQ(f.TrnDataY(4), 3);
  EXPECT_EQ(f.YHat(5), 0);
  EXPECT_EQ(f.VarImp(0), 0);
  EXPECT_EQ(f.Apply({1.0}), 0);  // no forest, wrong length
}

TEST(RndForest, RefusesTargetsItCannotTrainAndKeepsItsState) {
  struct Case {
    const char *Name;
    bool Classifier;
    double Y0, Y1;
    double R;
    int Want;
    bool EmptyCell = false;
  };
  // A classifier needs the targets 0 and 1. A single class has its own code, while other class
  // numbers are refused like the remaining bad inputs.
  for (const Case &c : {Case{"all ones", true, 1, 1, 0.5, rftNotDichotomous},
                        Case{"classes 1 and 2", true, 1, 2, 0.5, rftRefused},
                        Case{"r never set", false, 0, 1, 0, rftRefused},
                        Case{"an empty cell", false, 0, 1, 0.5, rftRefused, true}}) {
    TRndForest f;
    FillTwoBlobs(f, 20, 3);
    if (c.EmptyCell) f.TrnDataX()->SetIsEmpty(2, 7, true);
    // Replaces the targets set by FillTwoBlobs, odd samples getting Y0 and even ones Y1, so it has
    // to come after the fill.
    for (int i = 1; i <= f.NSamples(); ++i) f.SetTrnDataY(i, i % 2 ? c.Y0 : c.Y1);
    f.SetIsClassifier(c.Classifier);
    f.SetNTrees(5);
    // Calling SetRPar with 0 would lift the ratio to 0.05. Only by skipping the call does it stay
    // at its initial 0, which training refuses.
    if (c.R > 0) f.SetRPar(c.R);
    EXPECT_EQ(f.TrainRF(), c.Want) << c.Name;
    // A refusal must leave no trace: no trees, no importances and no estimates.
    EXPECT_EQ(f.Forest().NTrees, 0) << c.Name;
    EXPECT_EQ(f.NVarImp(), 0) << c.Name;
    EXPECT_EQ(f.YHat(1), 0) << c.Name;
  }
  TRndForest empty;
  empty.SetNTrees(3);
  empty.SetRPar(0.5);
  EXPECT_EQ(empty.TrainRF(), rftRefused);
}

// ALGLIB's forest in the stored array layout.
TDoubleArray AlglibArray(const alglib::decisionforest &df) {
  // c_ptr gives access to ALGLIB's own structure without copying it, so the pointer is good only
  // as long as df lives.
  const alglib_impl::decisionforest *p = df.c_ptr();
  // The loop below reads the trees as plain doubles, which holds only for format 0.
  EXPECT_EQ(p->forestformat, 0);
  TDoubleArray ra{8, double(p->nvars), double(p->nclasses), double(p->ntrees), double(p->bufsize)};
  for (alglib_impl::ae_int_t i = 0; i < p->bufsize; ++i) ra.push_back(p->trees.ptr.p_double[i]);
  return ra;
}

// The parameter is the number of classes: 2 trains a classifier, 1 a regression.
class AlglibForest : public ::testing::TestWithParam<int> {};

TEST_P(AlglibForest, WalkAndErrorsMatchAlglib) {
  const int nClasses = GetParam();
  constexpr int n = 300, nVars = 4;
  SetRandSeed(11);
  alglib::real_2d_array xy;
  xy.setlength(n, nVars + 1);
  for (int i = 0; i < n; ++i) {
    double s = 0;
    for (int v = 0; v < nVars; ++v) {
      xy[i][v] = Random() * 4 - 2;
      s += xy[i][v] * (v + 1);
    }
    // The noise blurs the class border and the regression target, so the errors compared below are
    // not all trivially 0.
    xy[i][nVars] = nClasses > 1 ? (s + Random() * 2 > 1 ? 1 : 0) : s + Random();
  }
  alglib::ae_int_t info = 0;
  alglib::decisionforest df;
  alglib::dfreport rep;
  alglib::dfbuildrandomdecisionforest(xy, n, nVars, nClasses, 25, 0.5, info, df, rep);
  ASSERT_EQ(info, 1);
  TDecisionForest ours;
  ASSERT_TRUE(ForestFromArray(AlglibArray(df), ours));

  // The evaluator of many samples at once gives the walk's bits.
  TDouble2DArray columns(nVars, TDoubleArray(n));
  std::vector<const double *> columnStarts;
  for (int v = 0; v < nVars; ++v) {
    for (int i = 0; i < n; ++i) columns[v][i] = xy[i][v];
    columnStarts.push_back(columns[v].data());
  }
  // Outputs lie sample by sample: class k of sample i is at i * nClasses + k, so with 2 classes
  // sample 3 takes places 6 and 7.
  TDoubleArray all(size_t(n) * nClasses);
  TForestEvaluator(ours).Evaluate(columnStarts.data(), n, all.data());

  TDoubleArray outputs, targets, y;
  alglib::real_1d_array x, ya;
  x.setlength(nVars);
  for (int i = 0; i < n; ++i) {
    for (int v = 0; v < nVars; ++v) x[v] = xy[i][v];
    alglib::dfprocess(df, x, ya);
    ForestProcess(ours, x.getcontent(), y);
    // Against ALGLIB a few units in the last place are allowed. Our two evaluators are compared
    // exactly in the next line.
    for (int k = 0; k < nClasses; ++k) ASSERT_DOUBLE_EQ(y[k], ya[k]) << i;
    for (int k = 0; k < nClasses; ++k) ASSERT_EQ(all[size_t(i) * nClasses + k], y[k]) << i;
    outputs.insert(outputs.end(), y.begin(), y.end());
    targets.push_back(xy[i][nVars]);
  }
  // ForestErrors sees only the collected outputs and targets, both in sample order, whereas ALGLIB
  // runs its forest over xy again.
  const TRFErrors e = ForestErrors(nClasses, outputs, targets);
  EXPECT_NEAR(e.RelClsError, alglib::dfrelclserror(df, xy, n), 1e-12);
  EXPECT_NEAR(e.AvgCE, alglib::dfavgce(df, xy, n), 1e-9);
  EXPECT_NEAR(e.RMSError, alglib::dfrmserror(df, xy, n), 1e-12);
  EXPECT_NEAR(e.AvgError, alglib::dfavgerror(df, xy, n), 1e-12);
  EXPECT_NEAR(e.AvgRelError, alglib::dfavgrelerror(df, xy, n), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(ClassifierAndRegression, AlglibForest, ::testing::Values(2, 1));

TEST(RndForest, TrainsTheSameForestOnAnyNumberOfThreads) {
  for (bool classifier : {true, false}) {
    TRndForest reference;
    // The 1 has to come first: that pass also trains the reference which the passes with 2 and 8
    // threads are compared with.
    for (int threads : {1, 2, 8}) {
      TRndForest f;
      FillTwoBlobs(f, 200, 5);
      f.SetIsClassifier(classifier);
      if (!classifier)
        for (int i = 1; i <= f.NSamples(); ++i)
          f.SetTrnDataY(i, f.TrnDataX()->Elem(1, i) + f.TrnDataX()->Elem(3, i));
      f.SetNTrees(30);
      f.SetRPar(0.5);
      // Seeding right before training gives each forest the same random sequence, whatever was
      // drawn earlier. The reference below is seeded in the same way.
      SetRandSeed(5);
      TRFTrainHooks hooks;
      hooks.Threads = threads;
      ASSERT_EQ(f.TrainRF(hooks), rftOK);
      if (threads == 1) {
        FillTwoBlobs(reference, 200, 5);
        reference.SetIsClassifier(classifier);
        reference.SetNTrees(30);
        reference.SetRPar(0.5);
        for (int i = 1; i <= f.NSamples(); ++i) reference.SetTrnDataY(i, f.TrnDataY(i));
        SetRandSeed(5);
        ASSERT_EQ(reference.TrainRF(hooks), rftOK);
      }
      // Equality is exact on purpose. Trees stored in order of completion, or random numbers drawn
      // in an order set by the threads, would show up here.
      EXPECT_EQ(f.Forest().Trees, reference.Forest().Trees) << threads;
      for (int v = 1; v <= 5; ++v) EXPECT_EQ(f.VarImp(v), reference.VarImp(v)) << threads;
      EXPECT_EQ(f.Report().OOBRMSError, reference.Report().OOBRMSError) << threads;
      EXPECT_EQ(f.YHat(7), reference.YHat(7)) << threads;
    }
  }
}

TEST(RndForest, TrainingFillsEstimatesReportAndImportance) {
  TRndForest f;
  FillTwoBlobs(f, 150, 4);
  f.SetIsClassifier(true);
  f.SetNTrees(40);
  f.SetRPar(0.5);
  SetRandSeed(3);
  int treesSeen = 0;
  TRFTrainHooks hooks;
  hooks.OnTreeDone = [&](int done) { treesSeen = done; };
  ASSERT_EQ(f.TrainRF(hooks), rftOK);
  EXPECT_EQ(treesSeen, 40);
  EXPECT_EQ(f.Forest().NTrees, 40);
  // Importances are scaled so that the strongest variable gets exactly 1.
  double top = 0;
  for (int v = 1; v <= 4; ++v) top = std::max(top, f.VarImp(v));
  EXPECT_EQ(top, 1.0);
  for (int i = 1; i <= f.NSamples(); ++i) {
    TDoubleArray x;
    for (int v = 1; v <= 4; ++v) x.push_back(f.TrnDataX()->Elem(v, i));
    // The estimates stored by training must equal a later walk through the finished forest.
    EXPECT_EQ(f.YHat(i), f.Apply(x));
  }
  EXPECT_LT(f.Report().RelClsError, 0.05);
  // Out-of-bag errors judge each sample only by trees that were not trained on it, so they are
  // expected above the nearly perfect error on the training data.
  EXPECT_GT(f.Report().OOBRelClsError, 0.0);
  EXPECT_LT(f.Report().OOBRelClsError, 0.3);
  TDoubleArray shortVector(3, 0.0);
  EXPECT_EQ(f.Apply(shortVector), 0);
  // Apply without arguments asks this callback for its input. The array arrives with one place per
  // variable, as the callback writes by index. Sample 1 is supplied, so the result must be its
  // stored estimate.
  f.OnDataRequest = [&](QObject *sender, TDoubleArray &values) {
    EXPECT_EQ(sender, &f);
    for (int v = 0; v < 4; ++v) values[v] = f.TrnDataX()->Elem(v + 1, 1);
  };
  EXPECT_EQ(f.Apply(), f.YHat(1));
}

// FNV-1a over the bytes of the forest's array.
uint64_t ForestHash(const TDecisionForest &Forest) {
  // The unsigned product wraps modulo 2^64, as FNV-1a requires. Hashing bytes instead of values
  // makes even 0.0 and -0.0 differ, and ties the result to the byte order of the machine.
  uint64_t h = 14695981039346656037ull;
  for (const double v : Forest.Trees) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (const unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
  return h;
}

// One kind of forest with the fingerprint it must reproduce. The hashes belong to the data, seed,
// tree count and ratio used in the test, so changing one of these calls for new hashes.
struct TGrownCase {
  const char *Name;
  bool Classifier;
  uint64_t Hash;  // of the forest this data and seed have always grown
};

class GrownForest : public ::testing::TestWithParam<TGrownCase> {};

// Nodes large enough for the sort of many values, in a variable of distinct values, one with
// many equal ones (a tenth) and one of only three values: the forest must be the one the plain
// comparison sort grows, bit for bit.
TEST_P(GrownForest, IsTheForestTheDataAlwaysGrew) {
  constexpr int n = 3000;
  TRndForest f;
  ASSERT_EQ(f.ResizeTrnData(3, n), 0);
  for (int i = 1; i <= n; ++i) {
    // b moves in steps of 0.1 between -5 and 5, at most 101 values for 3000 samples, and c cycles
    // through 0, 1, -1. Both give long runs of ties, where a sort with another order of equal
    // values could change the forest.
    const double a = std::sin(0.37 * i) * 10, b = std::round(std::cos(0.11 * i) * 50) / 10,
                 c = i % 3 - 1.0;
    f.TrnDataX()->SetElem(1, i, a);
    f.TrnDataX()->SetElem(2, i, b);
    f.TrnDataX()->SetElem(3, i, c);
    const double s = a + 2 * b - 3 * c + std::sin(1.7 * i);
    f.SetTrnDataY(i, GetParam().Classifier ? (s > 0 ? 1 : 0) : s);
  }
  f.SetIsClassifier(GetParam().Classifier);
  f.SetNTrees(8);
  f.SetRPar(0.5);
  SetRandSeed(21);
  ASSERT_EQ(f.TrainRF(), rftOK);
  EXPECT_EQ(ForestHash(f.Forest()), GetParam().Hash);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GrownForest,
                         ::testing::Values(TGrownCase{"classifier", true, 8249381190399610446ull},
                                           TGrownCase{"regression", false,
                                                      11268951576984232622ull}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(RndForest, TheTwoVariablesOfTheTargetRankFirst) {
  TRndForest f;
  constexpr int n = 400, nVars = 10;
  // The seed comes before the data here, so inputs and training draw from one sequence and the
  // ranking below is repeatable.
  SetRandSeed(8);
  f.ResizeTrnData(nVars, n);
  for (int i = 1; i <= n; ++i) {
    for (int v = 1; v <= nVars; ++v) f.TrnDataX()->SetElem(v, i, Random());
    // Variable 4 weighs three times as much as variable 9 and the other eight not at all, hence
    // the expected order: 4, then 9, then the rest.
    f.SetTrnDataY(i, 3 * f.TrnDataX()->Elem(4, i) + f.TrnDataX()->Elem(9, i));
  }
  f.SetNTrees(60);
  f.SetRPar(0.5);
  ASSERT_EQ(f.TrainRF(), rftOK);
  EXPECT_EQ(f.VarImp(4), 1.0);
  for (int v = 1; v <= nVars; ++v)
    if (v != 4 && v != 9) {
      EXPECT_LT(f.VarImp(v), f.VarImp(9)) << v;
    }
}

TEST(RndForest, ConstantInputsGiveNoSplitAndZeroImportance) {
  TRndForest f;
  f.ResizeTrnData(2, 6);
  for (int i = 1; i <= 6; ++i) {
    f.TrnDataX()->SetElem(1, i, 1);
    f.TrnDataX()->SetElem(2, i, 2);
    // The targets differ, so a split would be worthwhile, but no input offers a threshold to split
    // at.
    f.SetTrnDataY(i, i);
  }
  f.SetNTrees(3);
  f.SetRPar(0.5);
  ASSERT_EQ(f.TrainRF(), rftOK);
  EXPECT_EQ(f.VarImp(1), 0);
  EXPECT_EQ(f.VarImp(2), 0);
  EXPECT_EQ(f.Forest().BufSize, 9);  // three single leaves
}

TEST(RndForest, AbortBetweenTreesLeavesNoResult) {
  TRndForest f;
  FillTwoBlobs(f, 100, 3);
  f.SetIsClassifier(true);
  f.SetNTrees(50);
  f.SetRPar(0.5);
  // Atomic because the flag is set in the progress callback while training threads may be reading
  // it.
  std::atomic<bool> abort{false};
  TRFTrainHooks hooks;
  hooks.Abort = &abort;
  hooks.OnTreeDone = [&](int done) {
    // Stops after the third of 50 trees, so finished trees exist at that moment and the checks
    // below prove that they are discarded.
    if (done == 3) abort = true;
  };
  EXPECT_EQ(f.TrainRF(hooks), rftAborted);
  EXPECT_EQ(f.Forest().NTrees, 0);
  EXPECT_EQ(f.NVarImp(), 0);
}

}  // namespace
