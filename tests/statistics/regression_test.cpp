// Column regression, ridge regression, VIFs and SIMPLS against statsmodels, sklearn and numpy.
#include "statistics/regression.h"
#include "foundation/calcprogress.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "modelsfixture.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs column regression, variance inflation factors, ridge regression and SIMPLS on reference
// data and on tiny tables whose answers can be worked out by hand. Data loads a named fixture
// block into a matrix, ModelsVector supplies the expected numbers, and ExpectVector compares them
// with a result vector. GetVal and SetVal take column, then row, counted from 1, while Mat is
// indexed by column and row from 0. The last test changes the global progress hook and abort flag
// and has to put both back before it ends.
void Data(const std::string &name, TMatrix &M) {
  BlockToMatrix(ModelsBlock(name), M);
}

// A failed ASSERT returns from this helper only, so the calling test goes on after a wrong length.
// The index is shifted by 1 because TVector counts from 1 and the reference array from 0.
void ExpectVector(const TVector &v, const TDoubleArray &ref, double tol) {
  ASSERT_EQ(v.NrOfElem(), static_cast<int>(ref.size()));
  for (size_t i = 0; i < ref.size(); ++i) EXPECT_NEAR(v.GetVal(int(i) + 1), ref[i], tol) << i;
}

TEST(MultiLinRegOfColumns, MatchesStatsmodelsOLS) {
  TMatrix D;
  Data("mlr_data", D);
  TVector coeffs, delta;
  double sd = 0, F = 0, rss = 0;
  bool ns = true;
  // Columns 1 to 3 explain column 4. With false the fit has an intercept, hence 4 coefficients.
  // The flag starts as true so that the check below proves the call has written it.
  const double R = MultiLinRegOfColumns(&D, {1, 2, 3}, 4, false, sd, F, rss, &coeffs, &delta, ns);
  const TDoubleArray stats = ModelsVector("mlr_stats");
  EXPECT_FALSE(ns);
  EXPECT_NEAR(R, stats[0], 1e-12);
  EXPECT_NEAR(F, stats[1], 1e-8);
  EXPECT_NEAR(rss, stats[2], 1e-10);
  EXPECT_NEAR(sd, stats[3], 1e-12);
  ExpectVector(coeffs, ModelsVector("mlr_coeffs"), 1e-12);
  const TDoubleArray se = ModelsVector("mlr_se");
  // delta holds the standard errors without the residual scale. Multiplying by sigma, with 4
  // fitted parameters taken off the degrees of freedom, gives the values statsmodels reports.
  const double sigma = std::sqrt(rss / (D.NrOfRows() - 4));
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(sigma * delta.GetVal(i), se[i - 1], 1e-12);
}

TEST(MultiLinRegOfColumns, ExactRelationWithAndWithoutIntercept) {
  TMatrix D;
  D.Resize(3, 6);
  for (int r = 1; r <= 6; ++r) {
    D.SetVal(1, r, r);
    // The squares modulo 5 run 1, 4, 4, 1, 0, 1, so this column is no multiple of the first and
    // both coefficients are determined.
    D.SetVal(2, r, r * r % 5);
    D.SetVal(3, r, 2.0 * r - 3.0 * (r * r % 5));
  }
  TVector coeffs;
  double sd = 0, F = 0, rss = 0;
  bool ns = false;
  EXPECT_NEAR(MultiLinRegOfColumns(&D, {1, 2}, 3, true, sd, F, rss, &coeffs, nullptr, ns), 1.0,
              1e-12);
  // An exact fit leaves no residual variance to divide by, so F takes this fixed ceiling.
  EXPECT_EQ(F, 99999999.0);
  ASSERT_EQ(coeffs.NrOfElem(), 2);
  EXPECT_NEAR(coeffs.GetVal(1), 2.0, 1e-12);
  EXPECT_NEAR(coeffs.GetVal(2), -3.0, 1e-12);
  // Without explaining columns only the intercept remains, and F is 0.
  MultiLinRegOfColumns(&D, {}, 3, false, sd, F, rss, &coeffs, nullptr, ns);
  EXPECT_EQ(coeffs.NrOfElem(), 1);
  EXPECT_EQ(F, 0.0);
}

TEST(VarInflatFact, MatchesStatsmodels) {
  TMatrix D;
  Data("vif_data", D);
  TDoubleArray vifs;
  int calls = 0, last = 0;
  // The progress callback runs once for each of the 4 columns and ends at 100 percent.
  EXPECT_EQ(VarInflatFact(&D, {1, 2, 3, 4}, vifs, [&](QObject *, int pct) { ++calls, last = pct; }),
            0);
  const TDoubleArray ref = ModelsVector("vif_values");
  ASSERT_EQ(vifs.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(vifs[i], ref[i], 1e-10);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(last, 100);
}

TEST(VarInflatFact, IdenticalColumnsSingleColumnAndBadNumbers) {
  TMatrix D;
  Data("vif_data", D);
  // Overwrites column 2 with column 1. Each then explains the other fully, 1 / (1 - R²) has no
  // finite value, and the result is held at 1000000.
  D.CopyFrom(&D, 1, 1, 1, D.NrOfRows(), 2, 1);
  TDoubleArray vifs;
  EXPECT_EQ(VarInflatFact(&D, {1, 2}, vifs, nullptr), 0);
  EXPECT_EQ(vifs, (TDoubleArray{1000000.0, 1000000.0}));
  // A single column has no others to be regressed on: the call succeeds but leaves the caller's
  // array as it was.
  vifs = {7.0};
  EXPECT_EQ(VarInflatFact(&D, {3}, vifs, nullptr), 0);
  EXPECT_EQ(vifs, TDoubleArray{7.0});
  vifs.clear();
  // The refused column 9 turns the return value into -1 and leaves 0 at its own place, while the
  // factor of column 1 is still delivered.
  EXPECT_EQ(VarInflatFact(&D, {1, 3, 9, 4}, vifs, nullptr), -1);
  EXPECT_GT(vifs[0], 1.0);
  EXPECT_EQ(vifs[2], 0.0);
}

TEST(RidgeReg, MatchesSklearnOnStandardisedColumns) {
  TMatrix all, X;
  Data("ridge_data", all);
  X.Resize(3, all.NrOfRows());
  X.CopyFrom(&all, 1, 1, 3, all.NrOfRows(), 1, 1);
  TVector y, coeffs, delta, means, sds;
  y.Resize(all.NrOfRows());
  all.CopyColToVec(&y, 4, 1, all.NrOfRows());
  const double lambda = ModelsVector("ridge_lambda")[0];
  bool ns = true;
  // The standardised form has no intercept, so delta has 3 elements, one per column. RidgeReg
  // below goes back to raw units and adds the intercept as a fourth.
  ASSERT_TRUE(RidgeRegStd(&X, &y, &coeffs, lambda, &delta, &means, &sds, ns));
  ExpectVector(coeffs, ModelsVector("ridge_std_coeffs"), 1e-10);
  EXPECT_EQ(delta.NrOfElem(), 3);
  EXPECT_EQ(means.NrOfElem(), 3);
  ASSERT_TRUE(RidgeReg(&X, &y, &coeffs, lambda, &delta, ns));
  ExpectVector(coeffs, ModelsVector("ridge_coeffs"), 1e-10);
  EXPECT_EQ(delta.NrOfElem(), 4);
  // The caller's X must come back unscaled, although the fit works on standardised columns.
  EXPECT_EQ(X.GetVal(1, 1), all.GetVal(1, 1));
}

TEST(RidgeReg, LambdaZeroIsLeastSquaresAndNegativeRaises) {
  TMatrix all, X;
  Data("mlr_data", all);
  X.Resize(3, all.NrOfRows());
  X.CopyFrom(&all, 1, 1, 3, all.NrOfRows(), 1, 1);
  TVector y, coeffs;
  y.Resize(all.NrOfRows());
  all.CopyColToVec(&y, 4, 1, all.NrOfRows());
  bool ns = false;
  // Without a penalty ridge regression is ordinary least squares, so the coefficients of the
  // column regression serve as reference.
  ASSERT_TRUE(RidgeReg(&X, &y, &coeffs, 0.0, nullptr, ns));
  ExpectVector(coeffs, ModelsVector("mlr_coeffs"), 1e-11);
  try {
    RidgeReg(&X, &y, &coeffs, -1.0, nullptr, ns);
    FAIL();
  } catch (const EQKTMath2Error &e) {
    EXPECT_EQ(e.Message(), "RidgeReg: Lambda must not be negative");
  }
  EXPECT_THROW(RidgeRegStd(&X, &y, &coeffs, -1e-9, nullptr, nullptr, nullptr, ns), EQKTMath2Error);
}

// Owns the nine results SIMPLS writes through pointers, so a test passes only the inputs and then
// reads what it needs.
struct TSimplsOutputs {
  TMatrix ScoreX, ScoreY, LoadX, LoadY, WgtX, OrthoLd, RegCoeff;
  TVector VarX, VarY;
  void Run(const TMatrix &X, const TMatrix &Y, int A, bool standardise) {
    SIMPLS(&X, &Y, A, standardise, &ScoreX, &ScoreY, &LoadX, &LoadY, &WgtX, &OrthoLd, &VarX, &VarY,
           &RegCoeff);
  }
};

struct TSimplsCase {
  // Serves both as the key of the reference block and as the suffix of the test name, so it may
  // hold only letters, digits and underscores.
  const char *name;
  bool standardise;
};

class SimplsReference : public testing::TestWithParam<TSimplsCase> {};

TEST_P(SimplsReference, CoefficientsMatchTextbookSimpls) {
  TMatrix X, Y;
  Data("simpls_x", X);
  Data("simpls_y", Y);
  TSimplsOutputs o;
  o.Run(X, Y, 3, GetParam().standardise);
  const TDouble2DArray ref = ModelsBlock(GetParam().name);
  ASSERT_EQ(o.RegCoeff.NrOfColumns(), 2);
  // Six slopes and the intercept for each of the two responses.
  ASSERT_EQ(o.RegCoeff.NrOfRows(), 7);
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 7; ++r) EXPECT_NEAR(o.RegCoeff.Mat[c][r], ref[c][r], 1e-9) << c << r;
  EXPECT_EQ(o.ScoreX.NrOfColumns(), 3);
  EXPECT_EQ(o.ScoreX.NrOfRows(), 30);
  EXPECT_EQ(o.LoadY.NrOfRows(), 2);
  // Scores are orthonormal and the explained fractions add up to at most 1.
  double cross = 0, norm = 0;
  // Spot checks: the first and third score columns are orthogonal, and the second has length 1.
  for (int r = 0; r < 30; ++r)
    cross += o.ScoreX.Mat[0][r] * o.ScoreX.Mat[2][r],
        norm += o.ScoreX.Mat[1][r] * o.ScoreX.Mat[1][r];
  EXPECT_NEAR(cross, 0.0, 1e-12);
  EXPECT_NEAR(norm, 1.0, 1e-12);
  double sum = 0;
  for (int j = 1; j <= 3; ++j) sum += o.VarX.GetVal(j);
  EXPECT_GT(sum, 0.0);
  EXPECT_LE(sum, 1.0 + 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Scalings, SimplsReference,
                         testing::Values(TSimplsCase{"simpls_center_3", false},
                                         TSimplsCase{"simpls_std_3", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SIMPLS, FactorLimitAndOneVariable) {
  TMatrix X, Y;
  Data("simpls_x", X);
  Data("simpls_y", Y);
  TSimplsOutputs o;
  EXPECT_NO_THROW(o.Run(X, Y, 6, false));
  try {
    // The data has six X variables, and no more factors than that can be extracted.
    o.Run(X, Y, 7, false);
    FAIL();
  } catch (const EQKTMath2Error &e) {
    EXPECT_EQ(e.Message(), "number of factors too high (max=6)");
  }
  TMatrix x1, y1;
  x1.Resize(1, 5);
  y1.Resize(1, 5);
  // The means are 4 and 6.6, the sums of products 48 and 30: slope 48 / 30 = 1.6, intercept 6.6 -
  // 1.6 * 4 = 0.2. Although the run standardises, the coefficients come back in raw units.
  const double xs[] = {1, 2, 4, 5, 8}, ys[] = {2, 3, 7, 8, 13};
  for (int r = 0; r < 5; ++r) x1.Mat[0][r] = xs[r], y1.Mat[0][r] = ys[r];
  o.Run(x1, y1, 1, true);
  // Least squares: slope 1.6, intercept 0.2 for these points.
  EXPECT_NEAR(o.RegCoeff.GetVal(1, 1), 1.6, 1e-12);
  EXPECT_NEAR(o.RegCoeff.GetVal(1, 2), 0.2, 1e-12);
}

TEST(SIMPLS, AbortInsideTheDecompositionRaises) {
  TMatrix X, Y;
  Data("simpls_x", X);
  Data("simpls_y", Y);
  TSimplsOutputs o;
  // The first progress report raises the abort flag. SIMPLS has no message of its own for this and
  // reports the unfinished decomposition as a near singular matrix.
  OnCalcProgress = [](double) { CalcAbort = true; };
  try {
    o.Run(X, Y, 2, false);
    // ADD_FAILURE lets the test run on to the resets below. FAIL would return here and leave the
    // hook and the flag set for later tests.
    ADD_FAILURE();
  } catch (const EQKTMath2Error &e) {
    EXPECT_EQ(e.Message(), "near singular covariance matrix");
  }
  OnCalcProgress = nullptr;
  CalcAbort = false;
}

}  // namespace
