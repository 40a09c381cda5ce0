// Applying stored models: the column matcher's rules, the four estimators against their models
// (after a round trip through the model files) and the result writer's storage.
#include "learning/modelapply.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "regression/mlbfile.h"
#include "statistics/mblearner.h"
#include "statistics/plsmodel.h"
#include "statistics/rndforest.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

// The table has to have its columns before they can be named. Names are counted from 0, columns
// from 1.
void NameColumns(TDataTable &t, const QStringList &Names, int Rows = 3) {
  t.Resize(int(Names.size()), Rows);
  for (int c = 1; c <= int(Names.size()); ++c) t.SetColName(c, Names[c - 1]);
}

// Want has one entry for each model name, in the model's order: the data column counted from 1, or
// 0 where none matches.
struct TMatchCase {
  const char *Name;
  QStringList Columns;
  QStringList ModelNames;
  TNameMatch Rule;
  std::vector<int> Want;
};

// Each case checks both results of the matcher, the column numbers and the list of names not
// found.
TEST(MatchModelColumns, FollowsEachRule) {
  const QStringList alc{QStringLiteral(" Alcohol "), QStringLiteral("ALCOHOL2")};
  // Blanks are trimmed from the column's name but not from the model's, so "temp " can never
  // match. Where several columns match, the last one wins: "x" and "X" in columns 1 and 3 give 3.
  // The two rules differ outside a to z, where just the lower-case rule joins the two forms of a
  // letter.
  const std::vector<TMatchCase> cases = {
      {"blanks around the column name", alc, {QStringLiteral("ALCOHOL")}, nmUpperAZ, {1}},
      {"a longer column name",
       {QStringLiteral("ALCOHOL2")},
       {QStringLiteral("ALCOHOL")},
       nmUpperAZ,
       {0}},
      {"the model name's blanks stay",
       {QStringLiteral("Temp")},
       {QStringLiteral("temp ")},
       nmLowerCase,
       {0}},
      {"lower-case rule", {QStringLiteral(" Temp ")}, {QStringLiteral("tEMP")}, nmLowerCase, {1}},
      {"the last of equal columns",
       {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("X")},
       {QStringLiteral("x"), QStringLiteral("Y")},
       nmUpperAZ,
       {3, 2}},
      {"only a to z change case",
       {QStringLiteral("\u00e4")},
       {QStringLiteral("\u00c4")},
       nmUpperAZ,
       {0}},
      {"other letters in lower case",
       {QStringLiteral("\u00e4")},
       {QStringLiteral("\u00c4")},
       nmLowerCase,
       {1}},
      {"an empty model", {QStringLiteral("a")}, {}, nmUpperAZ, {}},
  };
  for (const TMatchCase &c : cases) {
    TDataTable data;
    NameColumns(data, c.Columns);
    QStringList missing;
    EXPECT_EQ(MatchModelColumns(data, c.ModelNames, c.Rule, missing), c.Want) << c.Name;
    // The missing names are derived from the zeros in Want, so they have to appear in the model's
    // order and as the model spells them.
    QStringList wantMissing;
    for (size_t i = 0; i < c.Want.size(); ++i)
      if (c.Want[i] == 0) wantMissing << c.ModelNames[int(i)];
    EXPECT_EQ(missing, wantMissing) << c.Name;
  }
}

// The names follow in their given order, separated by commas, and a trailing full stop or blank of
// the message must not remain in front of the colon.
TEST(MatchModelColumns, NamesTheMissingOnesAfterTheMessage) {
  const QStringList missing{QStringLiteral("a"), QStringLiteral("b")};
  // A message written as a sentence loses its full stop to the colon.
  for (const char *message : {"Not found", "Not found.", "Not found. "})
    EXPECT_EQ(UnmatchedText(QLatin1String(message), missing), QStringLiteral("Not found: a, b"))
        << message;
}

// Column 1: x1, column 2: x2, one row per entry.
void TwoInputs(TDataTable &t, const std::vector<std::array<double, 2>> &Rows) {
  NameColumns(t, {QStringLiteral("x1"), QStringLiteral("x2")}, int(Rows.size()));
  for (size_t r = 0; r < Rows.size(); ++r)
    for (int c = 0; c < 2; ++c) t.SetElem(c + 1, int(r) + 1, Rows[r][size_t(c)]);
}

// The model is y = 1.25 + 2 * x1 - 0.5 * x2, with the constant stored behind the last variable as
// coefficient 3. The second number after each mean is a variance: 4 and 0.25 stand for deviations
// of 2 and 0.5. Means and variances matter only once StdCoeffs is set.
MLRMod LinearModel() {
  MLRMod m = CreateMLRModel(2);
  SetMLRVarName(m, 1, QStringLiteral("x1"));
  SetMLRVarName(m, 2, QStringLiteral("x2"));
  SetMLRCoeff(m, 1, 2.0);
  SetMLRCoeff(m, 2, -0.5);
  SetMLRCoeff(m, 3, 1.25);
  SetMLRVarMeanVar(m, 1, 1.0, 4.0);
  SetMLRVarMeanVar(m, 2, 3.0, 0.25);
  return m;
}

// Matches the names, runs the estimator and strings the result columns together, one whole column
// after the other. Names without a match are not reported; their inputs enter as zeros.
std::vector<double> Estimates(const TDataTable &Data, const QStringList &Names,
                              const TBlockEstimator &Estimate, int Results = 1) {
  QStringList missing, resultNames;
  for (int j = 0; j < Results; ++j) resultNames << QString::number(j);
  const TModelEstimates e =
      EstimateRows(Data, MatchModelColumns(Data, Names, nmUpperAZ, missing), resultNames, Estimate);
  std::vector<double> all;
  for (const auto &col : e.Values) all.insert(all.end(), col.begin(), col.end());
  return all;
}

TEST(LinearEstimator, PlainStandardizedAndDiscriminant) {
  TDataTable data;
  TwoInputs(data, {{1, 3}, {2, 4}, {0, 0}});
  MLRMod m = LinearModel();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("m.mlb"));
  QString error;
  ASSERT_TRUE(SaveMLRModel(m, file, error));
  // Created with one variable on purpose unlike the file's two, so loading has to bring the model
  // to the size stored in the file.
  MLRMod loaded = CreateMLRModel(1);
  ASSERT_TRUE(LoadMLRModel(loaded, file));
  // The rows give 1.75, 3.25 and 1.25. Asking for classes with the second argument changes nothing
  // for a model that is not a discriminant one.
  EXPECT_EQ(Estimates(data, LinearModelNames(loaded), LinearEstimator(loaded, true)),
            (std::vector<double>{1.25 + 2 - 1.5, 1.25 + 4 - 2, 1.25}));

  // With standardized coefficients the row (1, 3) lies at the means and gives 1.25. For (2, 4) the
  // terms 1 and -1 cancel, giving 1.25 again; for (0, 0) they are -1 and 3, giving 3.25.
  m.StdCoeffs = 1;
  m.Lambda = 0.1;
  // At the stored means exactly the constant; elsewhere (x - mean) * b / sd.
  EXPECT_EQ(Estimates(data, LinearModelNames(m), LinearEstimator(m, false)),
            (std::vector<double>{1.25, 1.25 + 1 * 2 / 2.0 + 1 * -0.5 / 0.5,
                                 1.25 + -1 * 2 / 2.0 + -3 * -0.5 / 0.5}));

  // A value must exceed the threshold to get the second class value: 0.5 gives 0 and 0.5000001
  // gives 1. Without classes asked for, the raw value comes back.
  MLRMod lda = CreateMLRModel(1);
  SetMLRVarName(lda, 1, QStringLiteral("x1"));
  SetMLRCoeff(lda, 1, 1.0);
  lda.IsLDA = true;
  lda.OptThresh = 0.5;
  lda.DichoV1 = 0;
  lda.DichoV2 = 1;
  TDataTable around;
  TwoInputs(around, {{0.5, 0}, {0.5000001, 0}, {-2, 0}});
  EXPECT_EQ(Estimates(around, {QStringLiteral("x1")}, LinearEstimator(lda, true)),
            (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(Estimates(around, {QStringLiteral("x1")}, LinearEstimator(lda, false)),
            (std::vector<double>{0.5, 0.5000001, -2}));
}

// Rows pass in blocks: every row of a table longer than a block gets its own terms, a nominal
// column enters rounded as Elem reads it, a column without a match as zeros; the same over
// several blocks on several threads.
TEST(LinearEstimator, EveryRowOfALongTableAsElemReadsIt) {
  constexpr int rows = 20000;
  TDataTable data;
  NameColumns(data, {QStringLiteral("x1"), QStringLiteral("x2")}, rows);
  // A nominal column makes Elem round what is stored, so the estimator must not take the stored
  // halves as they are.
  data.SetMScaleType(2, stNominal);
  for (int r = 1; r <= rows; ++r) {
    data.SetElem(1, r, 0.001 * r);
    data.SetElem(2, r, r % 7 + 0.5);
  }
  const MLRMod m = LinearModel();
  QStringList missing;
  const std::vector<int> columns = MatchModelColumns(data, LinearModelNames(m), nmUpperAZ, missing);
  for (int threads : {1, 4}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    const TModelEstimates e =
        EstimateRows(data, columns, {"y"}, LinearEstimator(m, false), threads);
    // Column 0 stands for a model variable without a match in the data.
    const TModelEstimates one =
        EstimateRows(data, {1, 0}, {"y"}, LinearEstimator(m, false), threads);
    // Two columns that are copied (a category and a missing one) each keep a copy of their own.
    const TModelEstimates copied =
        EstimateRows(data, {2, 0}, {"y"}, LinearEstimator(m, false), threads);
    ASSERT_EQ(e.Rows(), rows);
    EXPECT_EQ(e.RowsNotEstimated(), 0);
    for (int r = 1; r <= rows; ++r) {
      const double x2 = data.Elem(2, r);
      // Makes sure that the rounding really takes place; halves go to the even neighbour, so 1.5
      // and 2.5 both read as 2. Otherwise the comparison below would not tell rounded input from
      // raw.
      ASSERT_EQ(x2, std::nearbyint(r % 7 + 0.5)) << r;
      // Compared for exact equality, so the expected value is built in the estimator's order:
      // constant, first term, second term.
      ASSERT_EQ(e.Values[0][size_t(r - 1)], 1.25 + 2 * (0.001 * r) + -0.5 * x2) << r;
      ASSERT_EQ(one.Values[0][size_t(r - 1)], 1.25 + 2 * (0.001 * r) + -0.5 * 0.0) << r;
      ASSERT_EQ(copied.Values[0][size_t(r - 1)], 1.25 + 2 * x2 + -0.5 * 0.0) << r;
    }
  }
}

// A model of 19 variables takes the passes of eight terms and the rest one by one: every row is
// the constant and the terms added in the model's order, bit for bit, on odd counts of rows.
TEST(LinearEstimator, ManyVariablesAddTheirTermsInTheModelsOrder) {
  // Nineteen is two passes of eight and three single terms, so both ways of adding are used.
  constexpr int vars = 19, rows = 1003;
  QStringList names;
  for (int c = 1; c <= vars; ++c) names << QStringLiteral("x%1").arg(c);
  TDataTable data;
  NameColumns(data, names, rows);
  MLRMod m = CreateMLRModel(vars);
  for (int c = 1; c <= vars; ++c) {
    SetMLRVarName(m, c, names[c - 1]);
    // Coefficients from about 0.01 to 10 and data up to 10000 give terms of very different size.
    // Their sum then rounds differently when the order changes, so a reordered addition is likely
    // to show in the exact comparison.
    SetMLRCoeff(m, c, std::cos(0.9 * c) * std::pow(10.0, c % 4 - 2));
    for (int r = 1; r <= rows; ++r)
      data.SetElem(c, r, std::sin(0.7 * r + c) * std::pow(10.0, (r + c) % 5));
  }
  SetMLRCoeff(m, vars + 1, 0.125);
  QStringList missing;
  const std::vector<int> columns = MatchModelColumns(data, names, nmUpperAZ, missing);
  const TModelEstimates e = EstimateRows(data, columns, {"y"}, LinearEstimator(m, false), 1);
  for (int r = 1; r <= rows; ++r) {
    // The expected sum starts with the constant and adds one term at a time; starting from 0 and
    // adding the constant last could differ in the final bits.
    double y = GetMLRConstant(m);
    for (int c = 1; c <= vars; ++c) y = y + GetMLRCoeff(m, c) * data.Elem(c, r);
    ASSERT_EQ(e.Values[0][size_t(r - 1)], y) << r;
  }
}

// A row with an empty input cell gets no estimate, whatever the cell stores, in every block of
// rows and on one thread or several; the estimator need not know of cell states.
TEST(EstimateRows, RowsWithAnEmptyInputAreNotEstimated) {
  constexpr int rows = 30000;
  TDataTable data;
  NameColumns(data, {QStringLiteral("x"), QStringLiteral("z")}, rows);
  // The last row is empty too, so that the end of the last block is covered along with the
  // scattered rows.
  const auto empty = [](int r) { return r % 1009 == 0 || r == rows; };
  for (int r = 1; r <= rows; ++r) {
    // The huge number in the empty cells would stand out in the results if the stored value were
    // used.
    data.SetElem(1, r, empty(r) ? 1e300 : r);
    data.SetElem(2, r, 1);
    data.SetIsEmpty(1, r, empty(r));
  }
  // The estimator ignores the flags in its last argument, so the marking of rows with empty cells
  // has to come from EstimateRows.
  const TBlockEstimator sums = [](const double *const *x, int count, double *const *out, char *) {
    for (int k = 0; k < count; ++k) out[0][k] = x[0][k] + x[1][k];
  };
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    // The inputs arrive in the order of the list, so the empty cells sit in the second input, not
    // the first.
    const TModelEstimates e = EstimateRows(data, {2, 1}, {"y"}, sums, threads);
    for (int r = 1; r <= rows; ++r) {
      ASSERT_EQ(e.Estimated[size_t(r - 1)], !empty(r)) << r;
      ASSERT_EQ(e.Values[0][size_t(r - 1)], empty(r) ? 0.0 : r + 1.0) << r;
    }
    // 30000 / 1009 gives 29 scattered rows, and the last row, no multiple of 1009, makes 30.
    EXPECT_EQ(e.RowsNotEstimated(), rows / 1009 + 1);
  }
}

// Rows an estimator refuses, scattered over several blocks of rows and in blocks of their own,
// are the ones flagged and hold 0; every other row keeps its estimate, on one thread or several
// (more than blocks among them).
TEST(EstimateRows, RefusedRowsOfEveryBlockAreFlaggedAndZero) {
  constexpr int rows = 30000;
  TDataTable data;
  NameColumns(data, {QStringLiteral("x")}, rows);
  for (int r = 1; r <= rows; ++r) data.SetElem(1, r, r);
  // Multiples of 997 are scattered, while rows 16501 to 25000 form a long run without a single
  // estimate.
  const auto refused = [](int r) { return r % 997 == 0 || (r > 16500 && r <= 25000); };
  // An estimator sees positions within its block, not row numbers. The input therefore holds the
  // row number, by which the refused rows are recognised.
  const TBlockEstimator halves = [&](const double *const *x, int count, double *const *out,
                                     char *estimated) {
    for (int k = 0; k < count; ++k) {
      // A value is written even for rows refused in the next line, so the zero expected for them
      // must be put there afterwards. Flags arrive set, and an estimator just clears them.
      out[0][k] = x[0][k] / 2;
      if (refused(int(x[0][k]))) estimated[k] = 0;
    }
  };
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    const TModelEstimates e = EstimateRows(data, {1}, {"y"}, halves, threads);
    ASSERT_EQ(e.Rows(), rows);
    // Counted in the loop over the same rule, so the total must agree with the flags however the
    // blocks are shared among threads.
    int expectedRefused = 0;
    for (int r = 1; r <= rows; ++r) {
      const bool no = refused(r);
      expectedRefused += no ? 1 : 0;
      ASSERT_EQ(e.Estimated[size_t(r - 1)], !no) << r;
      ASSERT_EQ(e.Values[0][size_t(r - 1)], no ? 0.0 : r / 2.0) << r;
    }
    EXPECT_EQ(e.RowsNotEstimated(), expectedRefused);
  }
}

TEST(PLSEstimator, ReproducesThePredictionsAndThresholds) {
  // A fixed seed makes the random predictors, and with them the model, the same in every run.
  SetRandSeed(5);
  TPLSModel m;
  const int n = 30;
  m.XMat()->Resize(3, n);
  m.YMat()->Resize(2, n);
  m.XMat()->FillRandomGauss(0, 1);
  for (int r = 1; r <= n; ++r) {
    // Both responses are classes of 0 and 1: the first depends on p1 alone, the second on the sign
    // of p2 - p3. A discriminant model needs such responses for its thresholds.
    m.YMat()->SetVal(1, r, m.XMat()->GetVal(1, r) > 0 ? 1 : 0);
    m.YMat()->SetVal(2, r, m.XMat()->GetVal(2, r) - m.XMat()->GetVal(3, r) > 0 ? 1 : 0);
  }
  for (int i = 1; i <= 3; ++i) m.SetPredName(i, QStringLiteral("p%1").arg(i));
  m.SetRespoName(1, QStringLiteral("a"));
  m.SetRespoName(2, QStringLiteral("b"));
  m.SetIsDiscriminantModel(true);
  m.SetFactors(2);
  m.CalculateModel();
  TMatrix yhat;
  // The original model's own predictions are the reference for what the loaded one estimates.
  m.Predict(m.XMat(), &yhat);

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("m.plsm"));
  m.SaveModelCoefficients(file, QStringLiteral("c"));
  TPLSModel loaded;
  QString comment;
  ASSERT_EQ(loaded.LoadModelCoefficients(file, comment), 0);
  EXPECT_EQ(PLSPredictorNames(loaded), (QStringList{"p1", "p2", "p3"}));
  EXPECT_EQ(PLSResponseNames(loaded), (QStringList{"a", "b"}));

  TDataTable data;
  // The columns stand in another order than the model's, with other case and blanks. Matching p1,
  // p2, p3 must give columns 2, 3 and 1, and taking the columns by position would mix up the
  // predictors.
  NameColumns(data, {"P3", " p1", "p2"}, n);
  for (int r = 1; r <= n; ++r) {
    data.SetElem(1, r, m.XMat()->GetVal(3, r));
    data.SetElem(2, r, m.XMat()->GetVal(1, r));
    data.SetElem(3, r, m.XMat()->GetVal(2, r));
  }
  QStringList missing;
  const std::vector<int> cols =
      MatchModelColumns(data, PLSPredictorNames(loaded), nmLowerCase, missing);
  const QStringList names = PLSResponseNames(loaded);
  // The same loaded model is used both ways: raw gives the predicted values, bin the classes.
  const TModelEstimates raw = EstimateRows(data, cols, names, PLSEstimator(loaded, false));
  const TModelEstimates bin = EstimateRows(data, cols, names, PLSEstimator(loaded, true));
  for (int j = 1; j <= 2; ++j)
    for (int r = 1; r <= n; ++r) {
      const double y = yhat.GetVal(j, r);
      EXPECT_DOUBLE_EQ(raw.Values[size_t(j - 1)][size_t(r - 1)], y);
      // Each response has its own threshold, and a value equal to it counts as class 0.
      EXPECT_EQ(bin.Values[size_t(j - 1)][size_t(r - 1)],
                y > loaded.ClassifThreshold()->Elem(j) ? 1.0 : 0.0);
    }
}

TEST(ForestEstimator, ReproducesTheBuildersEstimatesAfterLoading) {
  for (const bool classifier : {true, false}) {
    // Seeded anew for each round, so the regression forest does not depend on the random numbers
    // the classifier has used up.
    SetRandSeed(7);
    TRndForest f;
    const int n = 60;
    ASSERT_EQ(f.ResizeTrnData(2, n), 0);
    f.TrnDataX()->SetColName(1, QStringLiteral("Alcohol"));
    f.TrnDataX()->SetColName(2, QStringLiteral("Ash"));
    for (int i = 1; i <= n; ++i) {
      const double a = Random() - 0.5, b = Random() - 0.5;
      f.TrnDataX()->SetElem(1, i, a);
      f.TrnDataX()->SetElem(2, i, b);
      // The classifier learns whether a + b is positive; the regression target weighs the inputs
      // differently, so exchanged inputs would change its estimates.
      f.SetTrnDataY(i, classifier ? (a + b > 0 ? 1 : 0) : a - 2 * b);
    }
    f.SetIsClassifier(classifier);
    f.SetNTrees(20);
    f.SetRPar(0.6);
    ASSERT_EQ(f.TrainRF(), rftOK);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f.rdfm"));
    ASSERT_EQ(f.SaveOnDisk(file, false), 0);
    TRndForest loaded;
    ASSERT_EQ(loaded.LoadFromDisk(file), 0);
    ASSERT_EQ(ForestInputNames(loaded), (QStringList{"Alcohol", "Ash"}));

    TDataTable data;
    // The two inputs are exchanged against the training table, so the estimates agree only if the
    // columns are found by name.
    NameColumns(data, {"ASH", "alcohol"}, n);
    for (int i = 1; i <= n; ++i) {
      data.SetElem(1, i, f.TrnDataX()->Elem(2, i));
      data.SetElem(2, i, f.TrnDataX()->Elem(1, i));
    }
    QStringList missing;
    const std::vector<int> cols =
        MatchModelColumns(data, ForestInputNames(loaded), nmUpperAZ, missing);
    const TModelEstimates raw = EstimateRows(data, cols, {"t"}, ForestEstimator(loaded, false));
    const TModelEstimates bin = EstimateRows(data, cols, {"t"}, ForestEstimator(loaded, true));
    // The text file keeps ten significant digits.
    for (int i = 1; i <= n; ++i) {
      const double y = raw.Values[0][size_t(i - 1)];
      EXPECT_NEAR(y, f.YHat(i), 1e-9 * std::max(1.0, std::fabs(y))) << classifier;
      // Asking for classes affects a classifier only, where a value above 0.5 becomes 1 and 0.5
      // itself 0. A regression forest returns its estimate unchanged.
      const double want = classifier ? (y > 0.5 ? 1 : 0) : y;
      EXPECT_EQ(bin.Values[0][size_t(i - 1)], want) << classifier;
    }
  }
}

// Predictor x, target y = 10 x, an ignored column between them.
void FillLearner(TMemBasedLearner &l, int Objects) {
  // The ignored column keeps the target's column number, 3, apart from its place among the used
  // variables, so a mix-up of the two would show.
  l.ModelData->Resize(3, Objects);
  l.ModelData->SetColName(1, QStringLiteral("x"));
  l.ModelData->SetColName(2, QStringLiteral("skip"));
  l.ModelData->SetColName(3, QStringLiteral("y"));
  for (int r = 1; r <= Objects; ++r) {
    l.ModelData->SetElem(1, r, r);
    l.ModelData->SetElem(2, r, 1000);
    l.ModelData->SetElem(3, r, 10.0 * r);
  }
  l.SetVarType(1, mblVarIndep);
  l.SetVarType(3, mblVarTarget);
}

// The estimator must give the mean of the neighbours' targets. For 1.1 these are 10, 20 and 30,
// mean 20; for 4.9 they are 50, 40 and 30, mean 40.
TEST(MBLEstimator, AveragesTheNeighboursAndLeavesUnestimableRowsOut) {
  TMemBasedLearner l;
  FillLearner(l, 5);
  l.SetNumNearestNb(3);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("m.mbl"));
  ASSERT_TRUE(l.StoreModelBin(file, QStringLiteral("id")));
  TMemBasedLearner loaded;
  QString id;
  ASSERT_EQ(loaded.LoadModelBin(file, id), 0);
  // The column lists come from the loaded model, so the variable types must have survived the file
  // as well.
  const std::vector<int> in = MBLColumnsOfType(loaded, mblVarIndep);
  EXPECT_EQ(MBLColumnNames(loaded, in), QStringList{"x"});
  EXPECT_EQ(MBLColumnNames(loaded, MBLColumnsOfType(loaded, mblVarTarget)), QStringList{"y"});

  TDataTable data;
  NameColumns(data, {"X"}, 2);
  data.SetElem(1, 1, 1.1);  // neighbours 1, 2, 3
  data.SetElem(1, 2, 4.9);  // neighbours 5, 4, 3
  QStringList missing;
  const std::vector<int> cols =
      MatchModelColumns(data, MBLColumnNames(loaded, in), nmUpperAZ, missing);
  TModelEstimates e = EstimateRows(data, cols, {"y"}, MBLEstimator(loaded));
  EXPECT_EQ(e.Values[0], (std::vector<double>{20, 40}));
  EXPECT_EQ(e.RowsNotEstimated(), 0);

  // Three neighbours out of three objects are too many, so neither row gets an estimate. The
  // matched columns can be used again because the predictor is the same.
  TMemBasedLearner few;
  FillLearner(few, 3);
  few.SetNumNearestNb(3);
  e = EstimateRows(data, cols, {"y"}, MBLEstimator(few));
  EXPECT_EQ(e.RowsNotEstimated(), 2);

  // A constant predictor leaves the Mahalanobis distance without an inverse covariance.
  TMemBasedLearner singular;
  FillLearner(singular, 5);
  // The constant column becomes a predictor, so its variance and covariances are 0 and the
  // covariance matrix is singular.
  singular.SetVarType(2, mblVarIndep);
  singular.SetDistMode(mblDistMahalanobis);
  TDataTable two;
  NameColumns(two, {"x", "skip"}, 2);
  TDoubleArray sensor{1.1, 1000, 0};
  // The direct call confirms that the learner reports an error here; the estimator has to turn
  // that code into rows not estimated.
  EXPECT_NE(singular.ApplyModel(sensor, 0, 0), 0);
  e = EstimateRows(two, {1, 2}, {"y"}, MBLEstimator(singular));
  EXPECT_EQ(e.RowsNotEstimated(), 2);
}

// Row 2 is marked as not estimated but still holds 2 and 5. The writers have to go by the flag and
// not by the value.
TModelEstimates TwoResults() {
  TModelEstimates e;
  e.Names = QStringList{"a", "b"};
  e.Values = {{1, 2, 3}, {4, 5, 6}};
  e.Estimated = {true, false, true};
  return e;
}

TEST(WriteEstimates, NumbersEmptyCellsAndTheLastColumn) {
  TDataTable data;
  NameColumns(data, {"p", "q", "r"});
  // The target column starts with empty cells and a nominal scale, both of which the writing has
  // to undo: an estimated cell must lose its empty state, and 2.75 would read as a whole number on
  // a nominal scale.
  for (int r = 1; r <= 3; ++r) data.SetCellState(3, r, csEmpty);
  data.SetMScaleType(3, stNominal);
  TModelEstimates fractions = TwoResults();
  fractions.Values[0][2] = 2.75;
  // Two results are offered from column 3 on, but the table ends there. One column is written,
  // which is the number returned, and the table is not widened.
  EXPECT_EQ(WriteEstimates(data, 3, std::move(fractions)), 1);
  EXPECT_EQ(data.Elem(3, 3), 2.75);
  EXPECT_EQ(WriteEstimates(data, 3, TwoResults()), 1);
  EXPECT_EQ(data.NrOfColumns(), 3);
  EXPECT_EQ(data.ColName(3), QStringLiteral("[*] a"));
  EXPECT_EQ(data.ColName(2), QStringLiteral("q"));
  EXPECT_EQ(data.Elem(3, 1), 1);
  EXPECT_EQ(data.CellState(3, 1), 0);
  // The row without an estimate becomes an empty cell, while its neighbours have a plain state.
  EXPECT_EQ(data.CellState(3, 2), csEmpty);
  EXPECT_EQ(data.CellState(3, 3), 0);
  EXPECT_EQ(data.Elem(3, 3), 3);

  // Appending, in contrast, adds a column for each result and returns the number of the first new
  // one.
  EXPECT_EQ(AppendEstimates(data, TwoResults()), 4);
  EXPECT_EQ(data.NrOfColumns(), 5);
  EXPECT_EQ(data.ColName(5), QStringLiteral("[*] b"));
  EXPECT_EQ(data.Elem(5, 3), 6);
  // The columns in front keep their values.
  EXPECT_EQ(data.Elem(1, 1), 0);
}

// Estimates of more rows than the table holds fill its rows only; the results of a row not
// estimated are stored as 0 in an empty cell.
TEST(WriteEstimates, MoreRowsThanTheTableFillItsRows) {
  TDataTable data;
  NameColumns(data, {"p", "q"}, 2);
  // This value lies in the row without an estimate and must give way to 0, not stay behind under
  // the empty mark.
  data.SetElem(1, 2, 7);
  // Both results fit into the two columns, so 2 is returned; the third row of the estimates is
  // dropped and the table does not grow.
  EXPECT_EQ(WriteEstimates(data, 1, TwoResults()), 2);
  EXPECT_EQ(data.NrOfRows(), 2);
  EXPECT_EQ(data.Elem(1, 1), 1);
  EXPECT_EQ(data.Elem(2, 1), 4);
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(data.Elem(c, 2), 0) << c;
    EXPECT_EQ(data.CellState(c, 2), csEmpty) << c;
  }
}

// Results appended twice, or a result named as a column already is, are told apart by a number;
// a column written again keeps its own name.
TEST(WriteEstimates, NamesStayUnique) {
  TDataTable data;
  NameColumns(data, {"p", "[*] a"});
  // The name "[*] a" is already taken by column 2, so the first new column gets " (2)" while "[*]
  // b" is still free. The second time the numbers go on to " (3)" and " (2)".
  EXPECT_EQ(AppendEstimates(data, TwoResults()), 3);
  EXPECT_EQ(AppendEstimates(data, TwoResults()), 5);
  const QStringList want{"p", "[*] a", "[*] a (2)", "[*] b", "[*] a (3)", "[*] b (2)"};
  for (int c = 1; c <= data.NrOfColumns(); ++c) EXPECT_EQ(data.ColName(c), want[c - 1]) << c;
  // When column 3 is written again its present name does not count as taken, otherwise it would
  // move on to a higher number each time.
  EXPECT_EQ(WriteEstimates(data, 3, TwoResults()), 2);
  EXPECT_EQ(data.ColName(3), QStringLiteral("[*] a (2)"));
  EXPECT_EQ(data.ColName(4), QStringLiteral("[*] b"));
}

TEST(WriteEstimates, IntoAClipboardSlot) {
  TDataTable data;
  NameColumns(data, {"p"});
  data.SetRowName(2, QStringLiteral("second"));
  TDataTable slot;
  // The slot starts larger than the result in both directions, so columns, rows and values left
  // over from its former content would show.
  NameColumns(slot, {"old", "old", "old"}, 7);
  slot.SetElem(3, 7, 9);
  // The row names come from the data table the estimates belong to, the values from the estimates
  // alone.
  WriteEstimatesToSlot(slot, data, TwoResults());
  EXPECT_EQ(slot.NrOfColumns(), 2);
  EXPECT_EQ(slot.NrOfRows(), 3);
  EXPECT_EQ(slot.RowName(2), QStringLiteral("second"));
  EXPECT_EQ(slot.ColName(1), QStringLiteral("[*] a"));
  EXPECT_EQ(slot.Elem(2, 3), 6);
  EXPECT_EQ(slot.CellState(2, 2), csEmpty);
}

TEST(ColumnsInRange, OverlapOfTargetsAndPredictors) {
  // The range starts at column 2 and is 2 columns long, so it covers 2 and 3. Column 5 lies
  // outside, and the repeated 3 is given once.
  EXPECT_EQ(ColumnsInRange({5, 2, 3, 3}, 2, 2), (std::vector<int>{2, 3}));
  // Columns 1 and 4 lie just beside the range on either side, so nothing overlaps.
  EXPECT_EQ(ColumnsInRange({1, 4}, 2, 2), (std::vector<int>{}));
}

}  // namespace
