// The distribution, test, special-function, array and signal functions called from scripts:
// each call's result and var outputs against the library's own call on the same inputs, its
// trace line, and the cases where the script functions add or change codes.
#include "stattest_helpers.h"

#include "foundation/openarrays_rescale.h"
#include "foundation/openarrays_search.h"
#include "foundation/openarrays_sort.h"
#include "foundation/openarrays_stats.h"
#include "foundation/random.h"
#include "foundation/spreadsums.h"
#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "scripting/library/scriptstate.h"
#include "statistics/contingency.h"
#include "statistics/continuousdistributions.h"
#include "statistics/curvefit.h"
#include "statistics/discretedistributions.h"
#include "statistics/filters.h"
#include "statistics/meantests.h"
#include "statistics/normalitytests.h"
#include "statistics/outliertests.h"
#include "statistics/ranktests.h"
#include "statistics/serialcorr.h"
#include "statistics/specialfunctions.h"
#include "statistics/svd.h"

#include <functional>
#include <memory>

namespace {

// Compares script calls with direct library calls on the same inputs, driven by tables. Each
// TCallCase pairs script text with a lambda that computes the expected values, and the five tests
// feed one table each to Check. Check runs the script with the monitor on, matches the first line
// against the expected beginning of the trace and the remaining lines against the lambda's values,
// by position. The constants below feed both sides: ArrayCode writes them into the script and the
// lambdas read them directly, so a changed constant moves both together.
const TDoubleArray A = {4.2, 5.1, 3.9, 6.3, 5.5, 4.8, 5.9, 4.4, 5.0, 6.1, 3.7, 5.3};
// Ten values against the twelve of A: tests of two independent samples take both as they are,
// while the correlation cases cut A to its first ten to get pairs.
const TDoubleArray B = {5.6, 6.2, 4.9, 7.1, 6.0, 5.8, 6.6, 5.2, 6.9, 6.4};
// One level for each value of A, in three groups of four; the length must follow A.
const TIntArray Groups = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
// The value 7.9 stands far from the others, which lie between 4.1 and 4.6, and gives the outlier
// tests something to find.
const TDoubleArray Outlying = {4.2, 4.5, 4.4, 4.3, 4.6, 7.9, 4.1, 4.4, 4.5, 4.3};
// Seven true and five false values, used by the sign test and the runs test.
const TBoolArray Signs = {true, false, true, true, false, false,
                          true, false, true, true, false, true};
// Three inner arrays of seven values; the outer index is the column when the data is copied into a
// TMatrix.
const TDouble2DArray Blocks = {{7.0, 9.9, 8.5, 5.1, 10.3, 7.7, 6.2},
                               {5.3, 5.7, 4.7, 3.5, 7.7, 6.1, 5.0},
                               {4.9, 7.6, 5.5, 2.8, 8.4, 6.6, 4.8}};
// The last column and last row hold sums: 12 + 5 + 7 = 24 across, 12 + 4 = 16 down, 44 in the
// corner. Whoever changes a count must change its sums as well.
const TInt2DArray WithMargins = {{12, 5, 7, 24}, {4, 10, 6, 20}, {16, 15, 13, 44}};
// The same layout for two by two counts: 12 + 5 = 17, 4 + 10 = 14 and 31 in total.
const TInt2DArray TwoByTwoMargins = {{12, 5, 17}, {4, 10, 14}, {16, 15, 31}};
// Bare counts without sums, the form that the FisherExactTest and Prob2x2Contingency cases pass.
const TInt2DArray TwoByTwo = {{8, 2}, {1, 5}};
// Also without sums. The larger counts lie on the diagonal, so the two groupings agree for the
// most part.
const TInt2DArray Crossed = {{5, 1, 0}, {1, 4, 1}, {0, 2, 6}};

TDoubleArray Serial(int n, double a, double b) {
  TDoubleArray v(static_cast<size_t>(n));
  // A sine of height a on a line that starts at 10 and climbs 0.1 per step. It uses no random
  // numbers, so two calls with the same arguments give the same array and a case may call it once
  // for the script and again for the library.
  for (int i = 0; i < n; ++i) v[size_t(i)] = 10 + a * std::sin(b * i) + 0.1 * i;
  return v;
}
const TDoubleArray Long = Serial(24, 3, 1.7);
const TDoubleArray Xs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Roughly twice Xs with small deviations, so the fitted lines have residuals that are not zero.
const TDoubleArray Ys = {2.1, 3.9, 6.2, 7.8, 10.1, 12.2, 13.8, 16.1, 18.3, 19.7};

template <class V, class A>
std::unique_ptr<V> VecOf(const A &d) {
  auto v = std::make_unique<V>();
  v->Resize(int(d.size()));
  // The vector classes count from 1, the arrays from 0, so d[0] goes to element 1.
  for (size_t i = 0; i < d.size(); ++i) v->SetVal(int(i) + 1, d[i]);
  return v;
}
TVector &Vec(const TDoubleArray &d) {
  // The static pointer keeps the vector alive after the return, but the next call of Vec destroys
  // it. Use the reference at once and do not call Vec twice within one expression.
  static std::unique_ptr<TVector> v;
  v = VecOf<TVector>(d);
  return *v;
}
TIntVector &IntVec(const TIntArray &d) {
  // Holds its vector apart from the one in Vec, so Anova1F and LeveneTest can take one of each in
  // the same call.
  static std::unique_ptr<TIntVector> v;
  v = VecOf<TIntVector>(d);
  return *v;
}

// One script call with its expectations. Shown lists the expressions the script prints, and Direct
// must return as many values in the same order; whole numbers and booleans are converted to double
// for that. Trace may end anywhere in the line, so a case can leave out digits it does not want to
// fix.
struct TCallCase {
  QString Setup, Call;
  QStringList Shown;
  std::function<TValues()> Direct;
  QString Trace;  // the beginning of the trace line
};

std::vector<TCallCase> DistributionCases() {
  // These calls need no arrays, so their setups are empty. The first trace includes its result,
  // 77520, while others stop after the arguments or at the opening bracket. Arguments appear as
  // the trace rounds them: 0.975 is expected as 0.97.
  return {
      {"",
       "I1 := BinomCoeff(20, 7);",
       {"I1"},
       [] { return TValues{double(BinomCoeff(20, 7))}; },
       "BinomCoeff (20,7): 77520"},
      {"",
       "R := BinomDistriDensity(20, 0.3, 5);",
       {"R"},
       [] { return TValues{BinomDistriDensity(20, 0.3, 5)}; },
       "BinomDistriDensity (20,0.30,5): "},
      {"",
       "R := BinomDistriIntegral(20, 0.3, 5);",
       {"R"},
       [] { return TValues{BinomDistriIntegral(20, 0.3, 5)}; },
       "BinomDistriIntegral ("},
      {"",
       "I1 := BinomDistriQuantile(20, 0.3, 0.6, X1);",
       {"I1", "X1"},
       [] {
         // The function returns the count and hands back a probability through its last argument,
         // so the case shows two values, I1 and X1.
         double p = 0;
         const int k = BinomDistriQuantile(20, 0.3, 0.6, p);
         return TValues{double(k), p};
       },
       "BinomDistriQuantile (20,0.30,0.60,"},
      {"",
       "R := CalcFishQ(1.5, 2.5, 0.7, 0.9);",
       {"R"},
       [] { return TValues{CalcFishQ(1.5, 2.5, 0.7, 0.9)}; },
       "CalcFishQ ([1.50,2.50,0.70,0.90]): "},
      {"",
       "R := Chi2DistriDensity(3.2, 4);",
       {"R"},
       [] { return TValues{Chi2DistriDensity(3.2, 4)}; },
       "Chi2DistriDensity (3.20,4): "},
      {"",
       "R := Chi2DistriIntegral(3.2, 4);",
       {"R"},
       [] { return TValues{Chi2DistriIntegral(3.2, 4)}; },
       "Chi2DistriIntegral ("},
      {"",
       "R := Chi2DistriQuantile(0.9, 4);",
       {"R"},
       [] { return TValues{Chi2DistriQuantile(0.9, 4)}; },
       "Chi2DistriQuantile (0.90,4): "},
      {"",
       "R := ConfidenceInterval(0.05, 1.3, 12);",
       {"R"},
       [] { return TValues{ConfidenceInterval(0.05, 1.3, 12)}; },
       "ConfidenceInterval (5.00E-02,1.30,12): "},
      {"",
       "R := FDistriDensity(2.1, 3, 12);",
       {"R"},
       [] { return TValues{FDistriDensity(2.1, 3, 12)}; },
       "FDistriDensity (2.10,3,12): "},
      {"",
       "R := FDistriIntegral(2.1, 3, 12);",
       {"R"},
       [] { return TValues{FDistriIntegral(2.1, 3, 12)}; },
       "FDistriIntegral ("},
      {"",
       "R := FDistriQuantile(0.95, 3, 12);",
       {"R"},
       [] { return TValues{FDistriQuantile(0.95, 3, 12)}; },
       "FDistriQuantile (0.95,3,12): "},
      {"",
       "R := LillieforsPValue(12, 0.18);",
       {"R"},
       [] { return TValues{LillieforsPValue(12, 0.18)}; },
       "LillieforsPValue (12,0.18): "},
      {"",
       "R := LillieforsQuantile(12, 0.05);",
       {"R"},
       [] { return TValues{LillieforsQuantile(12, 0.05)}; },
       "LillieforsQuantile ("},
      {"",
       "R := LnBinomCoeff(40, 13);",
       {"R"},
       [] { return TValues{LnBinomCoeff(40, 13)}; },
       "LnBinomCoeff (40,13): "},
      {"",
       "R := nDistriDensity(0.7);",
       {"R"},
       [] { return TValues{nDistriDensity(0.7)}; },
       "nDistriDensity (0.70): "},
      {"",
       "R := nDistriIntegral(0.7);",
       {"R"},
       [] { return TValues{nDistriIntegral(0.7)}; },
       "nDistriIntegral ("},
      {"",
       "R := nDistriQuantile(0.83);",
       {"R"},
       [] { return TValues{nDistriQuantile(0.83)}; },
       "nDistriQuantile (0.83): "},
      {"",
       "R := ShapiroWilkIntegral(0.93, 12, 0);",
       {"R"},
       [] { return TValues{ShapiroWilkIntegral(0.93, 12, 0)}; },
       "ShapiroWilkIntegral (0.93,12,0): "},
      {"",
       "R := tDistriDensity(1.3, 9);",
       {"R"},
       [] { return TValues{tDistriDensity(1.3, 9)}; },
       "tDistriDensity (1.30,9): "},
      {"",
       "R := tDistriIntegral(1.3, 9);",
       {"R"},
       [] { return TValues{tDistriIntegral(1.3, 9)}; },
       "tDistriIntegral ("},
      {"",
       "R := tDistriQuantile(0.975, 9);",
       {"R"},
       [] { return TValues{tDistriQuantile(0.975, 9)}; },
       "tDistriQuantile (0.97,9): "},
      {"",
       "R := UDistriDensity(20, 6, 8);",
       {"R"},
       [] { return TValues{UDistriDensity(20, 6, 8)}; },
       "UDistriDensity (20,6,8): "},
      {"",
       "R := UDistriIntegral(20, 6, 8);",
       {"R"},
       [] { return TValues{UDistriIntegral(20, 6, 8)}; },
       "UDistriIntegral ("},
      {"",
       "I1 := UDistriQuantile(6, 8, 0.3);",
       {"I1"},
       [] { return TValues{double(UDistriQuantile(6, 8, 0.3))}; },
       "UDistriQuantile (6,8,0.30): "},
  };
}

std::vector<TCallCase> MeanTestCases() {
  // Trace beginnings stop before the first var output, as those digits are already compared
  // through the shown values.
  return {
      {ArrayCode("D1", A) + ArrayCode("N1", Groups),
       "R := Anova1F(D1, N1, X1, X2, X3, I1, I2, I3, X4);",
       {"R", "X1", "X2", "X3", "I1", "I2", "I3", "X4"},
       [] {
         // Seven outputs follow the result. The script declares them as X1 to X3, I1 to I3 and X4,
         // and the returned list keeps that order although the types alternate.
         double a, b, c, f;
         int d1, d2, d3;
         const double p = Anova1F(Vec(A), IntVec(Groups), a, b, c, d1, d2, d3, f);
         return TValues{p, a, b, c, double(d1), double(d2), double(d3), f};
       },
       "Anova1F (Data,TmLevel,"},
      {ArrayCode("D1", A) + ArrayCode("N1", Groups),
       "R := LeveneTest(D1, N1, X1);",
       {"R", "X1"},
       [] {
         // The library takes its vector classes here, while the script passes plain arrays; Vec
         // and IntVec bridge the difference on the direct side.
         double f;
         const double p = LeveneTest(Vec(A), IntVec(Groups), f);
         return TValues{p, f};
       },
       "LeveneTest (Data,TmLevel,"},
      {ArrayCode("M1", Blocks),
       "R := FriedmanTest(M1, X1);",
       {"R", "X1"},
       [] {
         // Builds the matrix the library wants from the nested arrays, outer index as column and
         // both counted from 1: Blocks[2][3], which is 2.8, goes to column 3, row 4.
         TMatrix m;
         m.Resize(3, 7);
         for (int c = 0; c < 3; ++c)
           for (int r = 0; r < 7; ++r) m.SetVal(c + 1, r + 1, Blocks[size_t(c)][size_t(r)]);
         double chi2;
         const double p = FriedmanTest(m, chi2);
         return TValues{p, chi2};
       },
       "FriedmanTest (Data,"},
      {ArrayCode("D1", A),
       "R := Perform1SampleChi2Test(D1, 0.8, false, X1, X2, X3, I1);",
       {"R", "X1", "X2", "X3", "I1"},
       [] {
         // The outputs are left unset because the library call fills them before they are read;
         // the result itself comes first in the list.
         double m, s, c;
         int df;
         const double p = Perform1SampleChi2Test(A, 0.8, false, m, s, c, df);
         return TValues{p, m, s, c, double(df)};
       },
       "Perform1SampleChi2Test (Data,0.80,FALSE,"},
      {ArrayCode("D1", A),
       "R := Perform1SampleTTest(D1, 5.2, true, X1, X2, X3, I1);",
       {"R", "X1", "X2", "X3", "I1"},
       [] {
         // Differs from the case before in its flag, true here, so both settings of that argument
         // pass through a trace, as FALSE there and TRUE here.
         double m, s, t;
         int df;
         const double p = Perform1SampleTTest(A, 5.2, true, m, s, t, df);
         return TValues{p, m, s, t, double(df)};
       },
       "Perform1SampleTTest (Data,5.20,TRUE,"},
      {ArrayCode("D1", A) + ArrayCode("D2", B),
       "R := Perform2SampleTTest(D1, D2, ttHeteroScedastic, false, X1, X2, X3, X4, X5, X6, X7, "
       "I1);",
       {"R", "X1", "X2", "X3", "X4", "X5", "X6", "X7", "I1"},
       [] {
         // The array stands for the seven floating-point outputs X1 to X7; v[0] belongs to X1, and
         // df comes last like I1 in the script.
         double v[7];
         int df;
         const double p = Perform2SampleTTest(A, B, ttHeteroScedastic, false, v[0], v[1], v[2],
                                              v[3], v[4], v[5], v[6], df);
         return TValues{p, v[0], v[1], v[2], v[3], v[4], v[5], v[6], double(df)};
       },
       "Perform2SampleTTest (Data1,Data2,ttHeteroScedastic,FALSE,"},
      {ArrayCode("D1", A) + ArrayCode("D2", B),
       "R := PerformFTest(D1, D2, true, X1, X2, X3, X4, X5, I1, I2);",
       {"R", "X1", "X2", "X3", "X4", "X5", "I1", "I2"},
       [] {
         // Five floating-point outputs and then two whole ones, so d1 and d2 are matched with I1
         // and I2.
         double v[5];
         int d1, d2;
         const double p = PerformFTest(A, B, true, v[0], v[1], v[2], v[3], v[4], d1, d2);
         return TValues{p, v[0], v[1], v[2], v[3], v[4], double(d1), double(d2)};
       },
       "PerformFTest (Data1,Data2,TRUE,"},
      {ArrayCode("M1", Blocks) + ArrayCode("N1", TIntArray{7, 7, 7}),
       "R := BartlettTest(M1, N1, X1);",
       {"R", "X1"},
       [] {
         // The second argument gives the number of values in each of the three inner arrays. The
         // trace writes these out as 7,7,7 where the data appears by name.
         double chi2;
         const double p = BartlettTest(Blocks, {7, 7, 7}, chi2);
         return TValues{p, chi2};
       },
       "Bartletttest (Data,7,7,7,"},
  };
}

std::vector<TCallCase> RankAndNormalityCases() {
  // Mixes calls whose result is a probability in R with calls that return a code in I1 or I4; the
  // direct side lists that result first in both kinds.
  return {
      {ArrayCode("D1", A) + ArrayCode("D2", B),
       "I1 := MedianTest(D1, D2, X1, X2, X3, X4, X5);",
       {"I1", "X1", "X2", "X3", "X4", "X5"},
       [] {
         // The code r comes first as I1, then the five outputs in the order of the call.
         double v[5];
         const int r = MedianTest(A, B, v[0], v[1], v[2], v[3], v[4]);
         return TValues{double(r), v[0], v[1], v[2], v[3], v[4]};
       },
       "MedianTest (DataGrp1,DataGrp2,"},
      {ArrayCode("D1", A),
       "R := PerformLillieforsTest(D1, false);",
       {"R", "D1[0]"},
       [] {
         // The library gets a copy, as A is constant. The second expected value is A[0], that is
         // 4.2, so the script function must leave the caller's D1 in its order whatever the
         // routine does with its own data.
         TDoubleArray a = A;
         return TValues{PerformLillieforsTest(a, false), A[0]};
       },
       "PerformLillieforsTest (Data,FALSE): "},
      {ArrayCode("D1", A) + ArrayCode("D2", B),
       "R := PerformMannWhitneyUTest(D1, D2, false, X1);",
       {"R", "X1"},
       [] {
         // The result is the probability and the statistic arrives in u, so R precedes X1.
         double u;
         const double p = PerformMannWhitneyUTest(A, B, false, u);
         return TValues{p, u};
       },
       "PerformMannWhitneyUTest (Data1,Data2,FALSE,"},
      {ArrayCode("D1", A),
       "I1 := ShapiroWilkTest(D1, 0, X1, X2);",
       {"I1", "X1", "X2"},
       [] {
         // The sign is turned because the script function reports the library's codes as negative
         // numbers; 0 is not affected.
         double p, w = 0;
         const int r = ShapiroWilkTest(A, 0, p, w);
         return TValues{double(-r), p, w};
       },
       "ShapiroWilkTest (Data,0,"},
      {ArrayCode("D1", Serial(12, 1, 0.9)) + ArrayCode("D2", Serial(12, 1.3, 0.4)),
       "I1 := WilcoxonSignedRankTest(D1, D2, 0.05, false, X1, X2, X3, X4);",
       {"I1", "X1", "X2", "X3", "X4"},
       [] {
         // Serial is called with the arguments used in the setup and so rebuilds the same pair of
         // arrays. A change to one place needs the same change in the other.
         double v[4];
         const int r = WilcoxonSignedRankTest(Serial(12, 1, 0.9), Serial(12, 1.3, 0.4), 0.05, false,
                                              v[0], v[1], v[2], v[3]);
         return TValues{double(r), v[0], v[1], v[2], v[3]};
       },
       "WilcoxonSignedRankTest (data1,data2,5.00E-02,FALSE,"},
      {ArrayCode("D1", Outlying),
       "I1 := DeanDixonTest(D1, Dot050, X1);",
       {"I1", "X1"},
       [] {
         // The critical-value level Dot050 is passed by name on both sides; the trace renders it
         // as 0.050.
         double s;
         const int r = DeanDixonTest(Outlying, Dot050, s);
         return TValues{double(r), s};
       },
       "DeanDixonTest (Data,0.050,"},
      {"",
       "R := DeanDixonCriticalValues(10, Dot010);",
       {"R"},
       [] { return TValues{DeanDixonCriticalValues(10, Dot010)}; },
       "DeanDixonCriticalValues (10,0.010): "},
      {"",
       "B1 := DurbinWatsonCrit5pct(30, 2, X1, X2);",
       {"Ord(B1)", "X1", "X2"},
       [] {
         // A boolean cannot be shown as a number directly, so the script prints Ord(B1), which is
         // 1 for true and 0 for false, to match double(r).
         double l, u;
         const bool r = DurbinWatsonCrit5pct(30, 2, l, u);
         return TValues{double(r), l, u};
       },
       "DurbinWatsonCrit5pct (30,2,"},
      {ArrayCode("D1", A),
       "R := DurbinWatsonTest(D1);",
       {"R"},
       [] { return TValues{DurbinWatsonTest(A)}; },
       "DurbinWatsonTest (Residuals): "},
      {ArrayCode("D1", A),
       "R := PercentileVector(30, D1);",
       {"R"},
       [] { return TValues{PercentileVector(30, A)}; },
       "PercentileVector (30.0,Data): "},
      {ArrayCode("N1", TIntArray{8, 12, 15, 9, 6}) + ArrayCode("N2", TIntArray{10, 10, 10, 10, 10}),
       "I4 := PerformChi2DistComp(N1, N2, X1, X2, I1, I2, I3);",
       {"I4", "X1", "X2", "I1", "I2", "I3"},
       [] {
         // The result goes to I4 because I1 to I3 receive the three whole-number outputs. Observed
         // and expected counts both add up to 50.
         double c, p;
         int df, no, ne;
         const int r =
             PerformChi2DistComp({8, 12, 15, 9, 6}, {10, 10, 10, 10, 10}, c, p, df, no, ne);
         return TValues{double(r), c, p, double(df), double(no), double(ne)};
       },
       "PerformChi2DistComp (CountObserved,CountExpected,["},
      {ArrayCode("D1", Xs) + ArrayCode("D2", Ys),
       "I1 := LinReg(D1, D2, X1, X2, X3, X4);",
       {"I1", "X1", "X2", "X3", "X4"},
       [] {
         // Here the expected values are assembled from a curve fit and a deviation, since the
         // script's LinReg has no single library call to compare with.
         TCurveFit fit;
         for (size_t i = 0; i < Xs.size(); ++i) fit.EnterStatValue(Xs[i], Ys[i]);
         double k, d, q, sd;
         fit.CalcLinFit(k, d, q);
         // The residuals about the means.
         TDoubleArray x = Xs, res = Ys;
         // A least-squares line passes through the two means, here 5.5 and 11.02. With both arrays
         // centred, the residual is therefore just y - k * x and the intercept d drops out.
         CentreOnMean(x);
         CentreOnMean(res);
         for (size_t i = 0; i < Xs.size(); ++i) res[i] -= k * x[i];
         // The bounds are inclusive, so the last index is size minus 1, here 9.
         StdDevOf1DArray(res, 0, int(res.size()) - 1, sd);
         // CalcLinFit fills k, d and q, but the script returns the residual deviation before q;
         // the order here follows X1 to X4.
         return TValues{0, k, d, sd, q};
       },
       "LinReg (XVals,YVals,["},
  };
}

std::vector<TCallCase> HostTestCases() {
  // The trace beginnings are literal and need not equal the script's spelling: BinomSigntest is
  // traced as BinomSignTest, and CorrTest as Corrtest with no space before the bracket. Keep them
  // as they are when editing a case.
  return {
      {ArrayCode("C1", Crossed),
       "R := AdjustedRandIx(C1);",
       {"R"},
       [] { return TValues{AdjustedRandIx(Crossed)}; },
       "AdjustedRandIx (ContTab): "},
      {ArrayCode("Q1", Signs),
       "R := BinomSigntest(Q1, 0.5);",
       {"R"},
       [] { return TValues{BinomSigntest(Signs, 0.5)}; },
       "BinomSignTest (Data,0.50): "},
      {ArrayCode("D1", Long),
       "R := CalcAndTestKurtosis(D1, false, X1, X2, X3);",
       {"R", "X1", "X2", "X3"},
       [] {
         // Runs on the 24 values of Long; the flag is false here and true in the skewness case
         // that follows.
         double m, g, z;
         const double p = CalcAndTestKurtosis(Long, false, m, g, z);
         return TValues{p, m, g, z};
       },
       "CalcAndTestKurtosis (Data,FALSE,"},
      {ArrayCode("D1", Long),
       "R := CalcAndTestSkewness(D1, true, X1, X2, X3);",
       {"R", "X1", "X2", "X3"},
       [] {
         double m, g, z;
         const double p = CalcAndTestSkewness(Long, true, m, g, z);
         return TValues{p, m, g, z};
       },
       "CalcAndTestSkewness (Data,TRUE,"},
      {ArrayCode("C1", WithMargins),
       "I1 := Chi2OfContTab(C1, X1, X2);",
       {"I1", "X1", "X2"},
       [] {
         // The table goes in with its sums, on the script side and on the direct side alike.
         double c, p;
         const int r = Chi2OfContTab(WithMargins, c, p);
         return TValues{double(r), c, p};
       },
       "Chi2OfContTab (ContTab,"},
      {ArrayCode("C1", TwoByTwoMargins),
       "I1 := Chi2OfContTabYates(C1, X1, X2);",
       {"I1", "X1", "X2"},
       [] {
         // Takes the two by two table with sums; the bare TwoByTwo has another layout and is not
         // interchangeable with it.
         double c, p;
         const int r = Chi2OfContTabYates(TwoByTwoMargins, c, p);
         return TValues{double(r), c, p};
       },
       "Chi2OfContTabYates (ContTab,"},
      {ArrayCode("D1", TDoubleArray(A.begin(), A.begin() + 10)) + ArrayCode("D2", B),
       "I1 := CorrTest(D1, D2, 0.2, X1, X2);",
       {"I1", "X1", "X2"},
       [] {
         // Cuts A to ten values because the coefficient needs one partner in B for each. The setup
         // makes the same cut for D1.
         double r, p;
         const int c = CorrTest(TDoubleArray(A.begin(), A.begin() + 10), B, 0.2, r, p);
         return TValues{double(c), r, p};
       },
       "Corrtest(Data1,Data2,0.2000,"},
      {ArrayCode("C1", TwoByTwo),
       "I1 := FisherExactTest(C1, X1, X2, X3);",
       {"I1", "X1", "X2", "X3"},
       [] {
         // Three probabilities come back besides the code, in the order X1 to X3.
         double l, h, t;
         const int r = FisherExactTest(TwoByTwo, l, h, t);
         return TValues{double(r), l, h, t};
       },
       "FisherExactTest (FreqTab,["},
      {ArrayCode("D1", A),
       "R := GiniCoeff(D1);",
       {"R"},
       [] { return TValues{GiniCoeff(A)}; },
       "GiniCoeff (Data): "},
      {ArrayCode("C1", WithMargins),
       "I1 := GoodmanLambda(C1, X1, X2);",
       {"I1", "X1", "X2"},
       [] {
         // The code has its own variable because r and c are the two outputs; it is returned first
         // to match I1.
         double r, c;
         const int code = GoodmanLambda(WithMargins, r, c);
         return TValues{double(code), r, c};
       },
       "GoodmanLambda (ContTab,"},
      {"",
       "R := GrubbsCriticalValues(12, 0.05, true);",
       {"R"},
       [] { return TValues{GrubbsCriticalValues(12, 0.05, true)}; },
       "GrubbsCriticalValues (12,0.050,TRUE): "},
      {ArrayCode("D1", Outlying),
       "I2 := GrubbsTest(D1, 0.05, X1, I1);",
       {"I2", "X1", "I1"},
       [] {
         // I1 receives the whole-number output o, so the code itself is stored in I2 and shown
         // first.
         double s;
         int o;
         const int r = GrubbsTest(Outlying, 0.05, s, o);
         return TValues{double(r), s, double(o)};
       },
       "GrubbsTest (Data,5.00E-02,"},
      {"",
       "R := KSPValue(12, 0.25);",
       {"R"},
       [] { return TValues{KSPValue(12, 0.25)}; },
       "KSPValue (12,0.25): "},
      {"",
       "R := KSQuantile(12, Dot05);",
       {"R"},
       [] { return TValues{KSQuantile(12, Dot05)}; },
       "KSQuantile (12,0.050): "},
      {ArrayCode("D1", A),
       "R := MeanAbsDevVector(D1, 1, X1);",
       {"R", "X1"},
       [] {
         double c = 0;
         const double r = MeanAbsDevVector(A, 1, c);
         return TValues{r, c};
       },
       "MeanAbsDevVector (Data,1,"},
      {ArrayCode("D1", TDoubleArray(A.begin(), A.begin() + 10)) + ArrayCode("D2", B),
       "I1 := PearsonCorrCoeff(D1, D2, X1);",
       {"I1", "X1"},
       [] {
         // Uses the same ten pairs as the CorrTest case, but with one output and no level.
         double r;
         const int c = PearsonCorrCoeff(TDoubleArray(A.begin(), A.begin() + 10), B, r);
         return TValues{double(c), r};
       },
       "PearsonCorrCoeff(Data1,Data2,"},
      {ArrayCode("D1", A),
       "R := PerformKSNormalityTest(D1, false);",
       {"R", "D1[0]"},
       [] {
         // As in the Lilliefors case, the library works on a copy and the shown D1[0] must still
         // be 4.2 after the script call.
         TDoubleArray a = A;
         return TValues{PerformKSNormalityTest(a, false), A[0]};
       },
       "PerformKSNormalityTest (Data,FALSE): "},
      {ArrayCode("D1", A) + ArrayCode("D2", B),
       "R := PerformMannSiegelTukeyTest(D1, D2, X1);",
       {"R", "X1"},
       [] {
         // The script calls this function PerformMannSiegelTukeyTest, while the library routine
         // and the trace line leave out the Mann. The three names in this case are therefore not
         // meant to match.
         double u;
         const double p = PerformSiegelTukeyTest(A, B, u);
         return TValues{p, u};
       },
       "PerformSiegelTukeyTest (Data1,Data2,"},
      {ArrayCode("C1", TwoByTwo),
       "I1 := Prob2x2Contingency(C1, X1);",
       {"I1", "X1"},
       [] {
         // The code comes first and the probability second, as I1 and X1.
         double p;
         const int r = Prob2x2Contingency(TwoByTwo, p);
         return TValues{double(r), p};
       },
       "Prob2x2Contingency (FreqTab,"},
      {ArrayCode("Q1", Signs),
       "R := RunsTest(Q1);",
       {"R"},
       [] {
         // The library delivers the probability through its last argument, whereas the script
         // function returns it as its result; one value is therefore compared.
         double p;
         RunsTest(Signs, p);
         return TValues{p};
       },
       "RunsTest (Data): "},
      {ArrayCode("D1", A),
       "R := RunsTestSerial(D1);",
       {"R"},
       [] {
         // The same turn from output to result as in RunsTest, here with the numbers of A in place
         // of booleans.
         double p;
         RunsTestSerial(A, p);
         return TValues{p};
       },
       "RunsTestSerial (Data): "},
      {ArrayCode("D1", Xs) + ArrayCode("D2", Ys),
       "I1 := TheilSenEstimator(D1, D2, X1, X2, X3, X4, X5, X6);",
       {"I1", "X1", "X2", "X3", "X4", "X5", "X6"},
       [] {
         // Six outputs follow the code; v[0] to v[5] must stay in the order X1 to X6.
         double v[6];
         const int r = TheilSenEstimator(Xs, Ys, v[0], v[1], v[2], v[3], v[4], v[5]);
         return TValues{double(r), v[0], v[1], v[2], v[3], v[4], v[5]};
       },
       "TheilSenEstimator (DataX,DataY,"},
  };
}

std::vector<TCallCase> SpecialAndArrayCases() {
  // The repeated 2 separates the two checks below: the array never falls, so IsMonotone is TRUE,
  // but it does not rise at every step, so IsStrictlyMonotone is FALSE. The lambdas capture it by
  // value because they run after this function has returned.
  const TDoubleArray sorted = {1, 2, 2, 3, 5};
  return {
      {"", "R := Erf(0.4);", {"R"}, [] { return TValues{Erf(0.4)}; }, "Erf (0.40): "},
      {"",
       "R := ErfApprox(0.4);",
       {"R"},
       [] { return TValues{ErfApprox(0.4)}; },
       "ErfApprox (0.40): "},
      {"",
       "R := FisherTransform(0.3);",
       {"R"},
       [] { return TValues{FisherTransform(0.3)}; },
       "FisherTransform (0.30): "},
      {"",
       "R := FisherTransformInv(0.3);",
       {"R"},
       [] { return TValues{FisherTransformInv(0.3)}; },
       "FisherTransformInv (0.30): "},
      {"",
       "R := HyperGeoDistriDensity(0.4, 50, 10, 3);",
       {"R"},
       [] { return TValues{HyperGeoDistriDensity(0.4, 50, 10, 3)}; },
       "HyperGeoDistriDensity (0.40,50,10,3): "},
      {"",
       "R := IncompleteBeta(0.3, 2.5, 4);",
       {"R"},
       [] { return TValues{IncompleteBeta(0.3, 2.5, 4)}; },
       "IncompleteBeta (0.30,2.50,4.00): "},
      {"",
       "R := IncompleteGamma(2.5, 3);",
       {"R"},
       [] { return TValues{IncompleteGamma(2.5, 3)}; },
       "IncompleteGamma (2.50,3.00): "},
      {"",
       "R := LnBeta(2.5, 3.5);",
       {"R"},
       [] { return TValues{LnBeta(2.5, 3.5)}; },
       "LnBeta (2.50,3.50): "},
      {"", "R := LnGamma(4.7);", {"R"}, [] { return TValues{LnGamma(4.7)}; }, "LnGamma (4.70): "},
      {ArrayCode("D1", sorted),
       "B1 := IsMonotone(D1);",
       {"Ord(B1)"},
       [sorted] { return TValues{double(IsMonotone(sorted))}; },
       "IsMonotone (Data): TRUE"},
      {ArrayCode("D1", sorted),
       "B1 := IsStrictlyMonotone(D1);",
       {"Ord(B1)"},
       [sorted] { return TValues{double(IsStrictlyMonotone(sorted))}; },
       "IsStrictlyMonotone (Data): FALSE"},
      {ArrayCode("M1", Blocks),
       "I1 := RescaleMatrix(M1, 2, 2, 3, 5, sctStandardize, X1, X2);",
       {"I1", "M1[1][2]", "M1[0][0]", "X1", "X2"},
       [] {
         // The call rescales the array it is given, so it works on a copy; Blocks is constant and
         // feeds other cases. The code, two elements and both parameters are compared, which
         // covers the changed data as well as the outputs.
         TDouble2DArray m = Blocks;
         double p1 = 0, p2 = 0;
         const int r = RescaleMatrix(m, 2, 2, 3, 5, sctStandardize, p1, p2);
         return TValues{double(r), m[1][2], m[0][0], p1, p2};
       },
       "RescaleMatrix (Arr,2,2,3,5,sctStandardize,"},
      {ArrayCode("D1", A) + "X1 := 10; X2 := 0;",
       "I1 := RescaleVector(D1, 0, 0, sctRange, X1, X2);",
       {"I1", "D1[3]", "X1", "X2"},
       [] {
         TDoubleArray a = A;
         // The two parameters carry values into the call and out of it. They must start as the
         // setup sets X1 and X2, 10 and 0, or the two sides would scale differently.
         double p1 = 10, p2 = 0;
         const int r = RescaleVector(a, 0, 0, sctRange, p1, p2);
         return TValues{double(r), a[3], p1, p2};
       },
       "RescaleVector (Arr,0,0,sctRange,"},
  };
}

// Holds the one routine through which the five tables are run. Its assertions end the current
// case, not the loop in the test, so a failing call does not hide the cases after it.
class StatFunctionsTest : public RunnerTest {
 protected:
  // Runs the case with the monitor on: its trace line, then the shown values.
  void Check(const TCallCase &c) {
    // Names the script call in each failure message, since many cases share the same lines below.
    SCOPED_TRACE(c.Call.toStdString());
    // Must be set before the run, because the trace line expected at index 0 is written while the
    // script executes.
    Runner.MonitorCalls = true;
    // Stops the case if the script fails to compile or run, as its output would then hold messages
    // where values are expected.
    ASSERT_EQ(Run(CallScript(c.Setup, c.Call, c.Shown)), 0) << Output.Text().toStdString();
    const QStringList lines = Output.Lines();
    // One trace line and one line per shown value: the Anova1F case shows eight values and needs
    // nine lines. The tests run many cases on one fixture, so this also relies on Output starting
    // empty with each run. Checking the count first keeps the indexing below in range.
    ASSERT_EQ(lines.size(), c.Shown.size() + 1) << Output.Text().toStdString();
    EXPECT_TRUE(lines[0].startsWith(c.Trace)) << lines[0].toStdString();
    const TValues expected = c.Direct();
    // Guards against a table entry whose lambda returns more or fewer values than it shows, before
    // expected is indexed.
    ASSERT_EQ(expected.size(), size_t(c.Shown.size()));
    for (int i = 0; i < c.Shown.size(); ++i)
      EXPECT_TRUE(SameValue(ShownValue(lines[i + 1]), expected[size_t(i)]))
          << c.Shown[i].toStdString() << ": " << lines[i + 1].toStdString() << " vs "
          << expected[size_t(i)];
  }
};

TEST_F(StatFunctionsTest, DistributionsAsTheLibraryComputesThem) {
  // The table is a temporary that lives until the loop ends, so c and the lambda in it stay valid
  // during Check.
  for (const TCallCase &c : DistributionCases()) Check(c);
}

TEST_F(StatFunctionsTest, TestsOfMeansAndVariancesThroughVectorsAndMatrices) {
  // These cases go through Vec and IntVec on the direct side, one case at a time, so the static
  // vectors are replaced only after their last use.
  for (const TCallCase &c : MeanTestCases()) Check(c);
}

TEST_F(StatFunctionsTest, RankNormalityOutlierAndRegressionTests) {
  for (const TCallCase &c : RankAndNormalityCases()) Check(c);
}

TEST_F(StatFunctionsTest, HostTestsAndMeasures) {
  for (const TCallCase &c : HostTestCases()) Check(c);
}

TEST_F(StatFunctionsTest, SpecialFunctionsAndArrays) {
  for (const TCallCase &c : SpecialAndArrayCases()) Check(c);
}

}  // namespace
