// Baseline estimation edge cases and the moving averages of signals.
#include "shell/baselineestimation.h"

#include "datatable/datatable.h"

#include <gtest/gtest.h>

namespace {

// Runs EstimateBaseLineOfSignal with fixed smoothing settings, so that a test names just the
// range, the method and, where they matter, the pivots, iterations and order. The tests below
// check the returned code together with what is left in the output array, since a refused call may
// leave it untouched, or sized and filled with zeros. The later tests need no baseline: they check
// the moving averages and the reading of a table by columns or by rows.
int Estimate(const TDoubleArray &x, int first, int last, TBLCorrType type, TDoubleArray &bl,
             const TIntArray &pivots = {0, 3, 7}, int niter = 5, int order = 2) {
  return EstimateBaseLineOfSignal(x, first, last, type, 0.01, 0.01, 1, order, niter, 100, false,
                                  pivots, bl);
}

struct TCodeCase {
  const char *Name;
  int First, Last;
  TBLCorrType Type;
  TIntArray Pivots;
  int Expected;
};

class BaseLineCodes : public testing::TestWithParam<TCodeCase> {};

TEST_P(BaseLineCodes, GiveTheirResult) {
  const TCodeCase &c = GetParam();
  const TDoubleArray x = {1, 2, 3, 4, 5, 6, 7, 8};
  // A value no estimate would leave here, to tell an untouched array from a resized one.
  TDoubleArray bl = {42};
  EXPECT_EQ(Estimate(x, c.First, c.Last, c.Type, bl, c.Pivots), c.Expected);
  if (c.Expected == blIndexOutside || c.Expected == blTooShort) {
    EXPECT_EQ(bl, TDoubleArray{42});  // untouched
  } else {
    // Even a failed fit or a refused pivot leaves an array as long as the signal.
    EXPECT_EQ(bl.size(), x.size());
  }
}

// First and last both 0 mean the whole signal. The range 5 to 9 is both too short and beyond index
// 7, and the index error wins. Two pivots cannot fix the three coefficients of order 2, hence
// blNearSingular.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseLineCodes,
    testing::Values(TCodeCase{"WholeSignal", 0, 0, bcPolynomial, {0, 3, 7}, blOK},
                    TCodeCase{"FourApart", 1, 5, bcPolynomial, {1, 3, 5}, blTooShort},
                    TCodeCase{"OutsideBeatsShort", 5, 9, bcEilers, {}, blIndexOutside},
                    TCodeCase{"NegativeFirst", -1, 7, bcLieber, {}, blIndexOutside},
                    TCodeCase{"PivotBeforeFirst", 1, 7, bcPolynomial, {0, 3, 7}, blPivotsOutside},
                    TCodeCase{"PivotAfterLast", 0, 6, bcPenSpline, {0, 3, 7}, blPivotsOutside},
                    TCodeCase{"NoPivotPolynomial", 0, 7, bcPolynomial, {}, blPivotsOutside},
                    TCodeCase{"NoPivotSpline", 0, 7, bcPenSpline, {}, blPivotsOutside},
                    TCodeCase{"EilersIgnoresPivots", 0, 7, bcEilers, {}, blOK},
                    TCodeCase{"TooFewPivotsForOrder", 0, 7, bcPolynomial, {0, 7}, blNearSingular}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(BaseLineEstimation, ConstantSignalGivesItsValueWithEveryPolynomialMethod) {
  const TDoubleArray x(20, 3.5);
  for (TBLCorrType type : {bcPolynomial, bcPenSpline, bcLieber, bcEilers}) {
    TDoubleArray bl;
    ASSERT_EQ(Estimate(x, 2, 17, type, bl, {2, 9, 17}), blOK) << type;
    // The baseline covers the full signal, but outside the range 2 to 17 it stays 0.
    for (int i = 0; i < 20; ++i)
      EXPECT_NEAR(bl[i], i >= 2 && i <= 17 ? 3.5 : 0.0, 1e-9) << type << " at " << i;
  }
}

TEST(BaseLineEstimation, LieberWithoutIterationsIsAPlainFit) {
  const TDoubleArray x = {0, 1, 0, 5, 0, 1, 0, 1, 0, 1};
  TDoubleArray bl;
  // Order 0 fits a constant, so the result is the mean: the values add up to 9, over 10 points
  // 0.9.
  ASSERT_EQ(Estimate(x, 0, 0, bcLieber, bl, {}, 0, 0), blOK);
  for (double v : bl) EXPECT_NEAR(v, 0.9, 1e-12);
  ASSERT_EQ(Estimate(x, 0, 0, bcLieber, bl, {}, 3, 0), blOK);
  EXPECT_LT(bl[0], 0.9);  // clipping lowers it
}

TEST(BaseLineEstimation, EilersRefusalLeavesZeros) {
  const TDoubleArray x(10, 1.0);
  TDoubleArray bl;
  EXPECT_EQ(EstimateBaseLineOfSignal(x, 0, 0, bcEilers, 0, 1.5, 0, 0, 3, 100, false, {}, bl),
            blSmootherFailed);
  EXPECT_EQ(bl, TDoubleArray(10, 0.0));
}

TEST(MovingAverage, EndValuesRepeat) {
  const TDoubleArray x = {1, 2, 3, 4};
  // Indices -2 to 2 read 1, 1, 1, 2, 3: 8 / 5 = 1.6.
  EXPECT_DOUBLE_EQ(MovingAverageAt(x, 0, 2, 0, 3), 1.6);
  EXPECT_DOUBLE_EQ(MovingAverageAt(x, 3, 1, 0, 3), (3 + 4 + 4) / 3.0);
  EXPECT_DOUBLE_EQ(MovingAverageAt(x, 2, 0, 0, 3), 3);
}

TEST(DataVectors, ColumnsAndRowsOfTheTable) {
  TDataTable t;
  t.Resize(3, 4);
  // Each value tells its place: 23 is column 2, row 3.
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) t.SetElem(c, r, 10 * c + r);
  EXPECT_EQ(DataVectorCount(0, t), 3);
  EXPECT_EQ(DataVectorLength(0, t), 4);
  EXPECT_EQ(DataVectorCount(1, t), 4);
  EXPECT_EQ(DataVectorLength(1, t), 3);
  // Mode 0 takes columns as vectors and mode 1 rows; 2 and 5 have none.
  EXPECT_EQ(DataVectorCount(2, t), 0);
  EXPECT_EQ(DataVectorLength(5, t), 0);
  EXPECT_EQ(GetDataVectorElem(0, 2, 3, t), 23);
  EXPECT_EQ(GetDataVectorElem(1, 2, 3, t), 32);
  EXPECT_EQ(GetDataVectorElem(7, 2, 3, t), 0);
  // Column 2 at row 1, half-width 1: rows 1, 1, 2.
  EXPECT_DOUBLE_EQ(MatrixMovingAverage(0, 2, 1, 1, t), (21 + 21 + 22) / 3.0);
  // The vector is held in 1..3; mode 5 reads rows.
  EXPECT_DOUBLE_EQ(MatrixMovingAverage(0, 9, 4, 1, t), (34 + 33 + 34) / 3.0);
  // Row 2 at columns 2, 1 and 3.
  EXPECT_DOUBLE_EQ(MatrixMovingAverage(5, 2, 2, 1, t), (22 + 12 + 32) / 3.0);
}

}  // namespace
