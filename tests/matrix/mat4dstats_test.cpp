// Tests of the TMat4D block statistics and the per-pixel statistics on worker threads.
#include "matrix/mat4d.h"

#include "foundation/calcprogress.h"
#include "foundation/random.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "tests/common/scaledsamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {
// A 1 x 1 array with the values along its layers (one time slot).
void SetPixel(TMat4D &m, std::initializer_list<double> values) {
  // The new size comes from the number of values, so cells left by an earlier SetPixel do not
  // count. Indices into Mat are zero-based and run time slot, layer, row, column.
  m.Resize(1, 1, static_cast<int>(values.size()), 1);
  int l = 0;
  for (const double v : values) m.Mat[0][l++][0][0] = v;
}
}  // namespace

// With no cells at all, the bounds (0, 0) still mean the whole range, so a scan visits nothing and
// hands back what it started from: zero for the sums, and extremes that lie crosswise, the minimum
// above the maximum.
TEST(Mat4DStats, EmptyStoreGivesTheStartValues) {
  TMat4D m;
  m.Mat.clear();
  m.SetMatExtentsAfterExternalMatChange();
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(m.SquaredSum(0, 0, 0, 0, 0, 0, 0, 0), 0);
  double lo, hi, mean, var;
  m.MinMax(0, 0, 0, 0, 0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, 1.7E38);
  EXPECT_EQ(hi, -1.7E38);
  m.MeanVar(0, 0, 0, 0, 0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(var, 0);
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0), 0);
}

TEST(Mat4DStats, SumsExtremesMeanAndVariance) {
  TMat4D m;
  m.Resize(2, 2, 2, 2);
  m.FillSerial(1, 1);  // 1 .. 16
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 136);
  EXPECT_EQ(m.SquaredSum(0, 0, 0, 0, 0, 0, 0, 0), 1496);
  // Bounds come in pairs for columns, rows, layers and time slots. Column 2 of row 1 and layer 1
  // holds 2 in slot 1. Slot 2 starts after 8 cells, so the same cell there holds 8 + 2 = 10.
  EXPECT_EQ(m.Sum(2, 2, 1, 1, 1, 1, 0, 0), 2 + 10);
  double lo, hi, mean, var;
  m.MinMax(0, 0, 0, 0, 0, 0, 2, 2, lo, hi);
  EXPECT_EQ(lo, 9);
  EXPECT_EQ(hi, 16);
  // The block holds 1 and 9, so the mean is 5. The variance pinned for two cells is 1, not the 32
  // that (16 + 16) / (n - 1) would give. The three values 1, 2, 3 below do follow that formula: (1
  // + 0 + 1) / 2 = 1.
  m.MeanVar(1, 1, 1, 1, 1, 1, 0, 0, mean, var);  // two cells
  EXPECT_EQ(mean, 5);
  EXPECT_EQ(var, 1);
  SetPixel(m, {1, 2, 3});
  m.MeanVar(0, 0, 0, 0, 0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 2);
  EXPECT_EQ(var, 1);
  // Both values lie above the start value of the minimum, so no cell replaces it and 1.7E38 comes
  // back although the array does not hold it.
  SetPixel(m, {2E38, 2E38});
  m.MinMax(0, 0, 0, 0, 0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, 1.7E38);
  EXPECT_EQ(hi, 2E38);
}

TEST(Mat4DStats, BlockScansAdvanceTheGlobalProgressPerPixel) {
  TMat4D m;
  m.Resize(3, 2, 4, 1);
  // The counter is global and other tests advance it too, so the difference is what counts. It
  // grows by 3 x 2 = 6 pixels, and the four layers do not multiply it.
  const double before = CalcProgressCount.load();
  m.Sum(0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(CalcProgressCount.load() - before, 6);
}

TEST(Mat4DStats, PercentileRanksAndClampsProb) {
  TMat4D m;
  m.Resize(5, 2, 1, 1);
  for (int c = 1; c <= 5; ++c)
    for (int r = 1; r <= 2; ++r) m.Mat[0][0][r - 1][c - 1] = 10 * c + r;  // 10 distinct values
  // A fixed seed makes random draws during the selection the same on each run.
  SetRandSeed(1);
  EXPECT_EQ(m.Percentile(-5, 0, 0, 0, 0, 0, 0, 0, 0), 11);
  EXPECT_EQ(m.Percentile(250, 0, 0, 0, 0, 0, 0, 0, 0), 52);
  // Probability 100 of ten values gives rank 10, one past the last index 9, and must still answer
  // the largest value.
  EXPECT_EQ(m.Percentile(100, 0, 0, 0, 0, 0, 0, 0, 0), 52);
  // Ranks count from zero. The sorted values start 11, 12, 21, 22, 31, 32, so index 5 is 32.
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0), 32);  // rank round(5) = 5
  EXPECT_EQ(m.Percentile(50, 2, 2, 0, 0, 0, 0, 0, 0), 22);  // two cells, rank 1
}

// The abundant value is answered only where it really holds the rank: here it is the largest
// value, so the lower ranks must come from the selection.
TEST(Mat4DStats, AbundantShortcutNeverReturnsAWrongRank) {
  TMat4D m;
  m.Resize(101, 10, 1, 1);
  m.Fill(7);
  for (int c = 1; c <= 10; ++c) m.Mat[0][0][0][c - 1] = c - 20;  // ten values below the 1000 sevens
  // Several seeds send the selection down different random paths. The sorted cells hold -19 to -10
  // at ranks 0 to 9 and 7 from rank 10 on, so rank 0 is -19 and rank 505 of 1010 is 7, whatever
  // the draws.
  for (int seed = 1; seed <= 5; ++seed) {
    SetRandSeed(seed);
    EXPECT_EQ(m.Percentile(0, 0, 0, 0, 0, 0, 0, 0, 0), -19);
    EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0), 7);
  }
  m.Fill(0);
  for (int c = 1; c <= 10; ++c) m.Mat[0][0][0][c - 1] = c;  // ten values above the zeros
  SetRandSeed(2);
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(m.Percentile(100, 0, 0, 0, 0, 0, 0, 0, 0), 10);
}

TEST(Mat4DStats, SampledPercentiles) {
  TMat4D m;
  m.Resize(4, 4, 2, 2);
  m.FillSerial(1, 1);  // 64 distinct values
  SetRandSeed(5);
  const double full = m.Percentile(30, 0, 0, 0, 0, 0, 0, 0, 0);
  // A sample size of zero, below zero, or not less than the 64 cells means a full scan. Passing
  // 1.0 as the abundant value must not change the answer either, since just one cell holds it.
  for (const int size : {0, 64, 100, -3}) {
    EXPECT_EQ(m.Percentile(30, 0, 0, 0, 0, 0, 0, 0, 0, size), full) << size;
    EXPECT_EQ(m.Percentile(30, 0, 0, 0, 0, 0, 0, 0, 0, size, 1.0), full) << size;
  }
  const double sampled = m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0, 20);
  EXPECT_GE(sampled, 1);
  EXPECT_LE(sampled, 64);
  // The cells hold whole numbers, so a fractional result would mean that two ranks had been
  // interpolated.
  EXPECT_EQ(sampled, std::floor(sampled));
  m.Fill(3);
  m.SetVal(1, 1, 1, 1, 1);
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0, 20, 3.0), 3);
}

TEST(Mat4DLayers, ReductionsOfOnePixel) {
  TMat4D m;
  m.Resize(1, 1, 2, 3);
  // Slots run fastest: layer 1 gets 1, 2, 3 and layer 2 gets 4, 5, 6. The reductions take the six
  // values as one set, so the mean is 21 / 6 = 3.5.
  double v = 1;
  for (int l = 1; l <= 2; ++l)
    for (int t = 1; t <= 3; ++t) m.Mat[t - 1][l - 1][0][0] = v++;
  TMatrix d;
  m.MeanOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(d.GetVal(1, 1), 3.5);
  m.MaximumOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(d.GetVal(1, 1), 6);
  m.MinimumOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(d.GetVal(1, 1), 1);
  m.StdDevOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  // The divisor is n, not n - 1: 91 / 6 - 3.5^2 = 35 / 12.
  EXPECT_DOUBLE_EQ(d.GetVal(1, 1), std::sqrt(35.0 / 12));
  // Equal values: rounding may leave Q / n - mean^2 a little off 0, never a NaN.
  for (const double same : {0.1, 0.3, 0.7, 1.1, 1E10 / 3}) {
    m.Fill(same);
    m.StdDevOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    // A comparison with NaN is false, so this line catches a root of a negative number as well as
    // a negative result.
    EXPECT_GE(d.GetVal(1, 1), 0) << same;
    EXPECT_LT(d.GetVal(1, 1), 1E-7 * same) << same;
  }
  m.Fill(-2E38);
  m.MaximumOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(d.GetVal(1, 1), -1.7E38);
}

// Squares of values near 1e-160 fall below the normal doubles, near 1e150 beyond the largest.
TEST(Mat4DLayers, StdDevOfValuesFarFromOneIsTheScaledStdDev) {
  TMat4D m;
  m.Resize(2, 1, 3, 4);
  const std::vector<double> &v = TwelveValues();
  const TSpreadSums want = ArraySpreadSums(v.data(), long(v.size()));
  for (const double f : FarScales()) {
    for (int l = 1; l <= 3; ++l)
      for (int t = 1; t <= 4; ++t) {
        // Layers are the outer order: layer 2, slot 3 takes v[6].
        m.Mat[t - 1][l - 1][0][0] = v[size_t((l - 1) * 4 + t - 1)] * f;
        // The second pixel stays constant, so its deviation must be exactly 0 beside a neighbour
        // of extreme scale.
        m.Mat[t - 1][l - 1][0][1] = 1;
      }
    TMatrix d;
    m.StdDevOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    // The reference divides by n - 1 = 11 and the layer statistic by n = 12, hence the factor
    // sqrt(11 / 12).
    EXPECT_TRUE(ScaledNear(d.GetVal(1, 1), want.StdDevX() * std::sqrt(11.0 / 12), f)) << f;
    EXPECT_EQ(d.GetVal(2, 1), 0) << f;
  }
}

TEST(Mat4DLayers, DestinationTakesTheBlockAndOnlyNewValues) {
  TMat4D m;
  m.Resize(5, 4, 3, 2);
  m.FillSerial(0, 1);
  TMatrix d;
  d.Resize(9, 9);
  d.Fill(42);
  int changes = 0;
  // The handler is set after Resize and Fill so that their events are not counted.
  d.OnChange = [&](QObject *) { ++changes; };
  // The row bounds 4 and 2 are reversed and taken as 2 to 4. Serial values grow with the layer, so
  // the maximum over layers 1 and 2 sits in layer 2; pixel (2, 2) gives 1 + 5 + 20 = 26.
  m.MaximumOfLayersToMatrix(&d, 2, 3, 4, 2, 1, 2, 1, 1, 4);
  EXPECT_EQ(d.NrOfColumns(), 2);
  EXPECT_EQ(d.NrOfRows(), 3);
  // Pixel (c, r) at layer 2, slot 1 is (c - 1) + 5 (r - 1) + 20.
  for (int c = 2; c <= 3; ++c)
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(d.GetVal(c - 1, r - 1), c - 1 + 5 * (r - 1) + 20);
  EXPECT_GE(changes, 1);
}

// Rounding makes the sums depend on their order; each pixel keeps one order on any thread count.
TEST(Mat4DLayers, ThreadCountDoesNotChangeAnyValue) {
  TMat4D m;
  m.Resize(37, 29, 7, 3);
  SetRandSeed(11);
  m.FillRandomGauss(1E6, 1E3);
  using TStat = void (TMat4D::*)(TMatrix *, int, int, int, int, int, int, int, int, int) const;
  // The casts give the list one element type, so one loop can run the four reductions.
  for (const TStat stat :
       {TStat(&TMat4D::MeanOfLayersToMatrix), TStat(&TMat4D::MaximumOfLayersToMatrix),
        TStat(&TMat4D::MinimumOfLayersToMatrix), TStat(&TMat4D::StdDevOfLayersToMatrix)}) {
    TMatrix one, two, eight, defaults;
    (m.*stat)(&one, 2, 36, 0, 0, 2, 7, 0, 0, 1);
    (m.*stat)(&two, 2, 36, 0, 0, 2, 7, 0, 0, 2);
    (m.*stat)(&eight, 2, 36, 0, 0, 2, 7, 0, 0, 8);
    (m.*stat)(&defaults, 2, 36, 0, 0, 2, 7, 0, 0, 64);
    // The cells are compared for equality without a tolerance, so a changed order of summation in
    // any worker shows up here.
    EXPECT_EQ(one.Mat, two.Mat);
    EXPECT_EQ(one.Mat, eight.Mat);
    EXPECT_EQ(one.Mat, defaults.Mat);
  }
  // And the single-threaded value is the plain sum in the stated order.
  TMatrix mean;
  m.MeanOfLayersToMatrix(&mean, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  double s = 0;
  for (int l = 1; l <= 7; ++l)
    for (int t = 1; t <= 3; ++t) s += m.GetVal(5, 6, l, t);
  EXPECT_EQ(mean.GetVal(5, 6), s / 21);
}

TEST(Mat4DLayers, WorkersReportTheirShareOfProgress) {
  TMat4D m;
  m.Resize(8, 10, 2, 1);
  for (const int threads : {1, 4}) {
    const double before = CalcProgressCount.load();
    int hookCalls = 0;
    OnCalcProgress = [&](double) { ++hookCalls; };
    TMatrix d;
    m.MeanOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, threads);
    // The hook refers to the local hookCalls, so it must be gone before that variable leaves
    // scope.
    OnCalcProgress = nullptr;
    // The layer reductions add 100 per call in total, not one per pixel as the block scans do. The
    // tolerance covers the rounding of shares added by several workers.
    EXPECT_NEAR(CalcProgressCount.load() - before, 100, 1E-9) << threads;
    EXPECT_GE(hookCalls, 1);
  }
}
