// TMatrix statistics and normalisation: the edge cases of the rules, and the moments and
// correlation against numpy/scipy.
#include "matrix/matrix.h"

#include "foundation/errors.h"
#include "foundation/random.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "matrixfixture.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// One column holding the values.
void SetColumn(TMatrix &m, std::initializer_list<double> values) {
  SetColumns(m, {TDoubleArray(values)});
}

// Both matrices are static and refilled from the fixture on each call, so changes to the cells do
// not leak into the next test. A second call with the same key also resets the matrix behind a
// reference obtained earlier. Any key but "matrix" shares the second one.
TMatrix &FixtureMatrix(const char *key = "matrix") {
  static TMatrix m, other;
  TMatrix &target = std::string(key) == "matrix" ? m : other;
  SetColumns(target, ColumnsOf(LinalgFixture()["stats"].toObject()[key]));
  return target;
}

double Ref(const char *key) {
  return LinalgFixture()["stats"].toObject()[key].toDouble();
}

// The tolerance is relative for references above 1 in size and absolute below, so that a reference
// near zero does not demand an impossible match.
void ExpectClose(double got, double want, const char *what) {
  EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << what;
}

// The call has to throw EQKTMatrixError with exactly this message. Another type of exception is
// not caught here and fails the test through the framework.
template <class F>
void ExpectMatrixError(F &&f, const QString &message) {
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const EQKTMatrixError &e) {
    EXPECT_EQ(e.Message(), message);
  }
}
}  // namespace

TEST(MatrixStats, MeanVarRule) {
  TMatrix m;
  double mean, var;
  SetColumn(m, {1, 3});
  // Two cells are a special case with the variance fixed at 1; dividing the squared deviations, 1
  // + 1, by n - 1 would give 2. From three cells on n - 1 is the divisor: 2 / 2 = 1 for 1, 2, 3
  // and 5 / 3 for the four cells below.
  m.MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 2.0);
  EXPECT_EQ(var, 1.0);
  SetColumn(m, {1, 2, 3});
  m.MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 2.0);
  EXPECT_EQ(var, 1.0);
  SetRows(m, {{1, 3}, {2, 4}});
  m.MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 2.5);
  EXPECT_DOUBLE_EQ(var, 5.0 / 3);
  // Bounds outside the matrix are clamped: row -5 becomes 1, column 9 becomes 2 and row 99 becomes
  // 2. The cells are 3 and 4.
  m.MeanVar(2, -5, 9, 99, mean, var);  // column 2, every row
  EXPECT_EQ(mean, 3.5);
}

TEST(MatrixStats, MomentsAgreeWithScipy) {
  const TMatrix &m = FixtureMatrix();
  double mean, var, skew, kurt;
  m.MeanVar(0, 0, 0, 0, mean, var);
  ExpectClose(mean, Ref("mean"), "mean");
  ExpectClose(var, Ref("variance"), "variance");
  // The fixture holds 210 cells, so the sum follows from the mean without a reference of its own.
  ExpectClose(m.Sum(0, 0, 0, 0), Ref("mean") * 210, "sum");
  m.SkewKurt(0, 0, 0, 0, skew, kurt);
  ExpectClose(skew, Ref("skew"), "skewness");
  ExpectClose(kurt, Ref("kurt"), "kurtosis");
  m.SkewKurtSample(0, 0, 0, 0, skew, kurt);
  ExpectClose(skew, Ref("skewSample"), "sample skewness");
  ExpectClose(kurt, Ref("kurtSample"), "sample kurtosis");
  ExpectClose(m.GeometricMean(0, 0, 0, 0), Ref("geometric"), "geometric mean");
  ExpectClose(m.HarmonicMean(0, 0, 0, 0), Ref("harmonic"), "harmonic mean");
  double q[3];
  ASSERT_TRUE(m.Quartiles(0, 0, 0, 0, q[0], q[1], q[2]));
  const QJsonArray want = LinalgFixture()["stats"].toObject()["quartiles"].toArray();
  for (int i = 0; i < 3; ++i) ExpectClose(q[i], want[i].toDouble(), "quartile");
  // The key "other" selects the second static matrix; asking for "matrix" again would correlate m
  // with itself.
  ExpectClose(m.Correlate(&FixtureMatrix("other")), Ref("correlation"), "correlation");
}

TEST(MatrixStats, SkewKurtOfFewCells) {
  TMatrix m;
  double skew, kurt;
  SetColumn(m, {1, 2, 4});
  // The sample formulas need at least four cells, because the one for the kurtosis divides by n -
  // 3. With three cells both results are set to 0, the skewness as well.
  m.SkewKurtSample(0, 0, 0, 0, skew, kurt);
  EXPECT_EQ(skew, 0.0);
  EXPECT_EQ(kurt, 0.0);
  SetColumn(m, {5});
  m.SkewKurt(0, 0, 0, 0, skew, kurt);
  EXPECT_EQ(skew, 0.0);
  EXPECT_EQ(kurt, 0.0);
  // Equal cells have no variance to divide by; the results are 0 instead of NaN.
  SetColumn(m, {2, 2, 2, 2});
  m.SkewKurt(0, 0, 0, 0, skew, kurt);
  EXPECT_EQ(skew, 0.0);
  EXPECT_EQ(kurt, 0.0);
}

struct TQuartileCase {
  const char *name;
  std::vector<double> values;
  double q1, q2, q3;
};

class MatrixQuartiles : public ::testing::TestWithParam<TQuartileCase> {};

// The quartiles lie at the positions (n + 1) / 4, (n + 1) / 2 and 3(n + 1) / 4 of the sorted
// cells, with linear interpolation between neighbours. Eight cells give 2.25, 4.5 and 6.75.
// Positions outside the list take the end cell: with two cells 0.75 becomes the first and 2.25 the
// second.
TEST_P(MatrixQuartiles, NPlusOneRule) {
  const TQuartileCase &c = GetParam();
  TMatrix m;
  SetColumns(m, {c.values});
  double q1, q2, q3;
  ASSERT_TRUE(m.Quartiles(0, 0, 0, 0, q1, q2, q3));
  EXPECT_DOUBLE_EQ(q1, c.q1);
  EXPECT_DOUBLE_EQ(q2, c.q2);
  EXPECT_DOUBLE_EQ(q3, c.q3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixQuartiles,
    ::testing::Values(TQuartileCase{"One", {7}, 7, 7, 7}, TQuartileCase{"Two", {2, 1}, 1, 1.5, 2},
                      TQuartileCase{"Three", {3, 1, 2}, 1, 2, 3},
                      TQuartileCase{"Eight", {8, 7, 6, 5, 4, 3, 2, 1}, 2.25, 4.5, 6.75}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MatrixStats, PercentileByRankWithoutInterpolation) {
  TMatrix m;
  SetColumn(m, {4, 1, 3, 2});
  // The rank is the percentage of the cell count, counted from 0 in the sorted cells: 50 % of 4 is
  // rank 2, the cell 3 of 1, 2, 3, 4. It is not averaged with its neighbour, so this differs from
  // the median 2.5 of Quartiles.
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0), 3.0);
  EXPECT_EQ(m.Percentile(0, 0, 0, 0, 0), 1.0);
  EXPECT_EQ(m.Percentile(-20, 0, 0, 0, 0), 1.0);
  // Rank 4 lies beyond the list: the largest cell, not the first one.
  EXPECT_EQ(m.Percentile(100, 0, 0, 0, 0), 4.0);
  EXPECT_EQ(m.Percentile(250, 0, 0, 0, 0), 4.0);
  // The last argument is the sample size. Neither 0 nor the full number of cells changes the
  // result.
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0), 3.0);
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 4), 3.0);
  // The checksum depends on the order of the cells, so a sort done in place would show up against
  // a fresh matrix with the same values.
  EXPECT_EQ(m.CRCofData(), [] {
    TMatrix same;
    SetColumn(same, {4, 1, 3, 2});
    return same.CRCofData();
  }()) << "the block is copied, not reordered";
}

TEST(MatrixStats, SampledPercentileFallsIntoTheRunOfZeros) {
  TMatrix m;
  m.Resize(10, 10);
  m.Fill(0);
  m.Fill(10, 10, 0, 0, 1);  // 90 zeros, 10 ones
  // The sample is random, so the seed makes the run repeatable. Zeros far outnumber the ones,
  // which puts the middle of 50 sampled cells among the zeros.
  SetRandSeed(3);
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 50), 0.0);
  m.Fill(1);
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 50), 1.0);
}

TEST(MatrixStats, MeansOfPositiveCells) {
  TMatrix m;
  SetColumn(m, {1, 4});
  // For 1 and 4 the geometric mean is the root of 4, and the harmonic mean is 2 / (1 + 1/4) = 1.6.
  // A zero makes the geometric mean 0 but is an error for the harmonic one, which would divide by
  // it.
  EXPECT_DOUBLE_EQ(m.GeometricMean(0, 0, 0, 0), 2.0);
  EXPECT_DOUBLE_EQ(m.HarmonicMean(0, 0, 0, 0), 1.6);
  SetColumn(m, {1, 0, 4});
  EXPECT_EQ(m.GeometricMean(0, 0, 0, 0), 0.0);
  m.setObjectName("Mat1");
  ExpectMatrixError([&] { m.HarmonicMean(0, 0, 0, 0); },
                    "Component \"Mat1\": negative or zero argument passed to HarmonicMean");
  SetColumn(m, {1, -1});
  ExpectMatrixError([&] { m.GeometricMean(0, 0, 0, 0); },
                    "Component \"Mat1\": negative argument passed to GeometricMean");
}

TEST(MatrixStats, ExtremesAndCounts) {
  TMatrix m;
  SetRows(m, {{3, -2}, {5e300, 0}});
  double mn, mx;
  m.MinMax(0, 0, 0, 0, mn, mx);
  EXPECT_EQ(mn, -2.0);
  EXPECT_EQ(mx, 5e300);
  m.MinMax(1, 2, 1, 2, mn, mx);
  EXPECT_EQ(mn, 5e300) << "cells beyond 1.7E38 are found";
  // Both limits are included: -2, 0 and 3 count, 5e300 does not.
  EXPECT_EQ(m.CountValues(0, 0, 0, 0, -2, 3), 3);
  EXPECT_EQ(m.CountValues(2, 2, 0, 0, -1, 1), 1);
  TBool2DArray flags;
  // Only cells above the threshold are set, so the cell equal to 0 stays false. The flags are
  // indexed like Mat, by column first.
  EXPECT_EQ(m.Dichotomize(0, flags), 2);
  EXPECT_EQ(flags, (TBool2DArray{{true, true}, {false, false}}));
}

TEST(MatrixStats, ColumnAndRowMeans) {
  TMatrix m;
  SetRows(m, {{1, 2, 3}, {3, 4, 5}});
  TVector means;
  m.MeanVec(dimX, &means);
  EXPECT_EQ(ValuesOf(means), (std::vector<double>{2, 3, 4}));
  m.MeanVec(dimY, &means);
  EXPECT_EQ(ValuesOf(means), (std::vector<double>{2, 4}));
  // dimL is neither columns nor rows: the vector keeps the two elements of the previous call.
  m.MeanVec(dimL, &means);
  EXPECT_EQ(means.NrOfElem(), 2);
}

TEST(MatrixStats, HistogramBins) {
  TMatrix m;
  SetColumn(m, {0, 0.5, 9.99, 10.5, 11, -0.1, 3});
  TIntArray histo;
  int under, over, maxCnt;
  // The bins start at 0, 1, ... 10, so the last one covers [10, 11): 10.5 still counts there,
  // while 11 is over and -0.1 under. The fullest bin holds 0 and 0.5.
  ASSERT_TRUE(m.Histogram(0, 0, 0, 0, 0, 10, 1, histo, under, over, maxCnt));
  ASSERT_EQ(histo.size(), 11u);
  EXPECT_EQ(histo[0], 2);
  EXPECT_EQ(histo[3], 1);
  EXPECT_EQ(histo[9], 1);
  EXPECT_EQ(histo[10], 1);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(maxCnt, 2);
  // Too many bins and a bin width of 0 are refused before the result is touched; the histogram
  // keeps its 11 bins.
  EXPECT_FALSE(m.Histogram(0, 0, 0, 0, 0, 1000, 1, histo, under, over, maxCnt));
  EXPECT_FALSE(m.Histogram(0, 0, 0, 0, 0, 10, 0, histo, under, over, maxCnt));
  EXPECT_EQ(histo.size(), 11u);
  // Two bins [0, 1) and [1, 2); 2.2 lies below LastBin + BinWidth but past the last bin.
  SetColumn(m, {0.5, 1.5, 2.2});
  ASSERT_TRUE(m.Histogram(0, 0, 0, 0, 0, 1.4, 1, histo, under, over, maxCnt));
  EXPECT_EQ(histo, (TIntArray{1, 1}));
  EXPECT_EQ(over, 1);
  TIntVector vec;
  ASSERT_TRUE(m.Histogram(0, 0, 0, 0, 0, 1.4, 1, &vec, under, over, maxCnt));
  EXPECT_EQ(ValuesOf(vec), (std::vector<double>{1, 1}));
  EXPECT_FALSE(m.Histogram(0, 0, 0, 0, 0, 1000, 1, &vec, under, over, maxCnt));
  EXPECT_EQ(vec.NrOfElem(), 2);
}

TEST(MatrixStats, CorrelateChecksTheSizes) {
  TMatrix m, other;
  SetRows(m, {{1, 2}, {3, 5}});
  EXPECT_DOUBLE_EQ(m.Correlate(&m), 1.0);
  other.Fill(4);
  SetRows(other, {{4, 4}, {4, 4}});
  EXPECT_EQ(m.Correlate(&other), 0.0) << "constant";
  other.Resize(2, 3);
  m.setObjectName("A");
  ExpectMatrixError([&] { m.Correlate(&other); }, "Component \"A\": matrices do not match");
  SetRows(m, {{1, 2}});
  SetRows(other, {{2, 4}});
  // Two cells always lie on a line, so the result is 0 although the values are proportional.
  EXPECT_EQ(m.Correlate(&other), 0.0) << "two cells";
}

TEST(MatrixStats, EdgeVectors) {
  TMatrix m;
  SetRows(m, {{1, 10}, {2, 20}, {3, 30}, {4, 40}});
  TVector dest;
  // orHoriz gives one element per column, and the list selects the rows. The sum over the listed
  // rows is divided by all four rows: (1 + 2) / 4 = 0.75 and (10 + 20) / 4 = 7.5.
  EXPECT_EQ(m.EdgeVector(orHoriz, eopMean, {1, 2}, &dest), 0);
  EXPECT_EQ(ValuesOf(dest), (std::vector<double>{0.75, 7.5}));
  EXPECT_EQ(m.EdgeVector(orHoriz, eopMean, {0}, &dest), -2);
  EXPECT_EQ(ValuesOf(dest), (std::vector<double>{0, 0}));
  EXPECT_EQ(m.EdgeVector(orVert, eopStdDev, &dest), 0);
  EXPECT_EQ(ValuesOf(dest), (std::vector<double>{0, 0, 0, 0}));
  // An index outside the matrix is skipped and reported as -2, but the valid ones still count: the
  // result is column 2 alone.
  EXPECT_EQ(m.EdgeVector(orVert, eopMax, {2, 5}, &dest), -2);
  EXPECT_EQ(ValuesOf(dest), (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(m.EdgeVector(orHoriz, eopMin, &dest), 0);
  EXPECT_EQ(ValuesOf(dest), (std::vector<double>{1, 10}));
  // A row listed twice is added twice: 4 + 4 and 40 + 40.
  EXPECT_EQ(m.EdgeVector(orHoriz, eopSum, {4, 4}, &dest), 0);
  EXPECT_EQ(ValuesOf(dest), (std::vector<double>{8, 80}));
  EXPECT_EQ(m.EdgeVector(orHoriz, eopSum, nullptr), -1);
}

TEST(MatrixStats, WithoutCellsTheNeutralResults) {
  TMatrix m;
  m.Mat.clear();
  // Writing to Mat directly leaves the stored extents behind. Whenever the size changes this call
  // has to follow, before any method uses the matrix.
  m.SetMatExtentsAfterExternalMatChange();
  // The 9 marks outputs that a method fails to write.
  double a = 9, b = 9, c = 9;
  m.MeanVar(0, 0, 0, 0, a, b);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  m.MinMax(0, 0, 0, 0, a, b);
  // Without cells the extremes keep their starting values, so the minimum is larger than the
  // maximum.
  EXPECT_EQ(a, 1.7E38);
  EXPECT_EQ(b, -1.7E38);
  EXPECT_FALSE(m.Quartiles(0, 0, 0, 0, a, b, c));
  EXPECT_EQ(m.Sum(0, 0, 0, 0), 0.0);
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0), 0.0);
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 3), 0.0);
  EXPECT_EQ(m.GeometricMean(0, 0, 0, 0), 0.0);
  EXPECT_EQ(m.HarmonicMean(0, 0, 0, 0), 0.0);
  EXPECT_EQ(m.CountValues(0, 0, 0, 0, 0, 1), 0);
  TVector dest;
  EXPECT_EQ(m.EdgeVector(orHoriz, eopSum, &dest), -1);
}

TEST(MatrixNormalize, StandardizeColumnsAgreesWithNumpy) {
  TMatrix &m = FixtureMatrix();
  TVector means, devs;
  TEventLog log;
  log.Watch(m);
  m.StandardizeColumns(&means, &devs);
  // The whole operation raises one change, not one per column or cell.
  EXPECT_EQ(log.events, "C");
  const QJsonObject c = LinalgFixture()["stats"].toObject();
  ASSERT_EQ(means.NrOfElem(), 7);
  for (int i = 0; i < 7; ++i) {
    ExpectClose(means.Elem(i + 1), c["columnMeans"][i].toDouble(), "mean");
    ExpectClose(devs.Elem(i + 1), c["columnStdDevs"][i].toDouble(), "deviation");
    double mean, var;
    m.MeanVar(i + 1, 0, i + 1, 0, mean, var);
    EXPECT_NEAR(mean, 0, 1e-14);
    EXPECT_NEAR(var, 1, 1e-13);
  }
  // The matrix is static and outlives log, so the handler has to be removed before log goes out of
  // scope.
  m.OnChange = nullptr;
}

TEST(MatrixNormalize, RowsAndShortLines) {
  TMatrix m;
  SetRows(m, {{1, 3}, {2, 2}, {0, 9}});
  TVector means, devs;
  m.StandardizeRows(&means, &devs);
  // Two cells: the variance counts as 1, so a row is only centred.
  EXPECT_EQ(ValuesOf(means), (std::vector<double>{2, 2, 4.5}));
  EXPECT_EQ(ValuesOf(devs), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(m.Mat, (TDouble2DArray{{-1, 0, -4.5}, {1, 0, 4.5}}));
  SetRows(m, {{1, 3}, {2, 2}, {0, 9}});
  m.MeanCenterColumns(&means);
  EXPECT_EQ(ValuesOf(means), (std::vector<double>{1, 14.0 / 3}));
  // The vector for the means is optional. After centring, the two cells of a row must cancel.
  m.MeanCenterRows(nullptr);
  for (int r = 1; r <= 3; ++r) EXPECT_NEAR(m.Elem(1, r) + m.Elem(2, r), 0.0, 1e-15);
}

TEST(MatrixNormalize, QuantileNormalisationUsesTheMiddleCellAsMedian) {
  TMatrix m;
  SetColumns(m, {{1, 2, 3}, {1, 2, 3, 10, 20}});
  // The columns need equal lengths; the resize pads the first one with 3, which makes its median
  // and its 75th percentile the same cell value.
  m.Mat[0].resize(5, 3);  // column 1: 1, 2, 3, 3, 3
  m.SetMatExtentsAfterExternalMatChange();
  TVector medians, diffs;
  m.QNormalizeColumns(75, &medians, &diffs);
  // Column 2: median 3, the 75th percentile is rank Round(3.75) = 4, the cell 20.
  EXPECT_EQ(ValuesOf(medians), (std::vector<double>{3, 3}));
  EXPECT_EQ(ValuesOf(diffs), (std::vector<double>{0, 17}));
  EXPECT_EQ(m.Mat[0], (TDoubleArray{1, 2, 3, 3, 3})) << "no spread: unchanged";
  // Each cell becomes (cell - median) / difference, here (20 - 3) / 17.
  EXPECT_DOUBLE_EQ(m.Mat[1][4], 1.0);
  SetColumn(m, {30, 10, 20});
  m.QNormalizeColumns(90, &medians, &diffs);
  EXPECT_EQ(medians.Elem(1), 20.0) << "the middle of three, not the largest";
  // Rank Round(2.7) = 3 lies past the three cells and falls back to the largest: 30 - 20 = 10.
  EXPECT_EQ(diffs.Elem(1), 10.0);
  TMatrix wide;
  wide.Resize(2, 5);
  wide.FillRandomUniform(0, 1);
  wide.QNormalizeRows(75, &medians, &diffs);
  EXPECT_EQ(medians.NrOfElem(), 5);
  EXPECT_EQ(diffs.NrOfElem(), 5);
}
