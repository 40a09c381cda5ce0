// Convolution kernels, sinc kernels, the moving kernel filter, derivatives and generators.
#include "statistics/filters.h"

#include "hypothesisfixture.h"
#include "matrix/vector.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// The two indices grow differently, by 10 per row and quadratically along a row, so a shift along
// the wrong index shows up: d[2][3] is 29 and d[3][2] is 34.
TDouble2DArray Ramp(int n1, int n2) {
  TDouble2DArray d(n1, TDoubleArray(n2));
  for (int u = 0; u < n1; ++u)
    for (int w = 0; w < n2; ++w) d[u][w] = u * 10 + w * w;
  return d;
}

void FillVector(TVector &v, int n, const std::function<double(int)> &f) {
  v.Resize(n);
  // f receives the index counted from 1, as GetVal uses it, while Values() is addressed from 0.
  for (int i = 1; i <= n; ++i) v.Values()[i - 1] = f(i);
}

// |gain| of a kernel at a frequency (fraction of the sampling rate).
double Gain(const TDoubleArray &k, double f) {
  // This sums the Fourier transform of the kernel at one frequency. At f = 0 it is the absolute
  // sum of the coefficients, and taking the modulus removes the delay of a kernel whose centre is
  // not at index 0.
  double re = 0, im = 0;
  for (size_t i = 0; i < k.size(); ++i) {
    re += k[i] * std::cos(2 * std::numbers::pi * f * i);
    im += k[i] * std::sin(2 * std::numbers::pi * f * i);
  }
  return std::hypot(re, im);
}

}  // namespace

TEST(KernelConvolve, CorrelatesInsideAndClampsAtTheBorder) {
  const TDouble2DArray kernel = {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}};  // picks In[u][w + 1]
  const TDouble2DArray in = Ramp(5, 6);
  TDouble2DArray out;
  int calls = 0;
  EXPECT_EQ(KernelConvolve(kernel, in, out, [&](QObject *, int) { ++calls; }), 0);
  // The lopsided kernel separates correlation from convolution, which would flip it and pick w -
  // 1. In the last column w + 1 is clamped to 5, so the border value is repeated.
  for (int u = 0; u < 5; ++u)
    for (int w = 0; w < 6; ++w) EXPECT_EQ(out[u][w], in[u][std::min(w + 1, 5)]) << u << w;
  EXPECT_EQ(calls, 12);  // step (5-3)(6-3)/100 -> 1, one call per interior point
}

TEST(KernelConvolve, SmallDataAndCodes) {
  const TDouble2DArray box(3, TDoubleArray(3, 1.0));
  TDouble2DArray out;
  int calls = 0;
  EXPECT_EQ(KernelConvolve(box, {{1, 2}, {3, 4}}, out, [&](QObject *, int) { ++calls; }), 0);
  EXPECT_EQ(calls, 0);
  // (0, 0): clamped neighbourhood 1 1 2 / 1 1 2 / 3 3 4.
  EXPECT_EQ(out[0][0], 18);
  // Here the clamped neighbourhood is 1 2 2 / 3 4 4 / 3 4 4, with the sum 27. No point of the 2 x
  // 2 data is interior, which is why the progress callback is not called.
  EXPECT_EQ(out[1][1], 27);
  TDouble2DArray untouched = {{7}};
  // The three refused kernels get different codes: 2 x 2 gives -3, 4 x 5 gives -2 and 3 x 5 gives
  // -1. The first leaves the output array as it was.
  EXPECT_EQ(KernelConvolve({{1, 1}, {1, 1}}, Ramp(4, 4), untouched, nullptr), -3);
  EXPECT_EQ(untouched[0][0], 7);
  EXPECT_EQ(KernelConvolve(TDouble2DArray(4, TDoubleArray(5, 1)), Ramp(4, 4), out, nullptr), -2);
  EXPECT_EQ(KernelConvolve(TDouble2DArray(3, TDoubleArray(5, 1)), Ramp(4, 4), out, nullptr), -1);
}

TEST(EdgeKernels, CompassAndKirsch) {
  TDouble2DArray flat(5, TDoubleArray(5, 3.0)), out;
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(ApplyCompassKernel(k, flat, out, nullptr), 0);
    EXPECT_EQ(out[2][2], 0) << k;  // both kinds of kernel sum to 0
    EXPECT_EQ(ApplyKirschKernel(k, flat, out, nullptr), 0);
    EXPECT_EQ(out[2][2], 0) << k;
  }
  // Kernel numbers run from 0 to 7; the values just outside are refused with -1.
  EXPECT_EQ(ApplyCompassKernel(8, flat, out, nullptr), -1);
  EXPECT_EQ(ApplyKirschKernel(-1, flat, out, nullptr), -1);
  // Kirsch 0 weighs the third row: a step along the first index answers there.
  TDouble2DArray step(5, TDoubleArray(5, 0.0));
  for (int w = 0; w < 5; ++w) step[3][w] = step[4][w] = 1;
  ApplyKirschKernel(0, step, out, nullptr);
  EXPECT_EQ(out[2][2], 15);
  ApplyCompassKernel(0, step, out, nullptr);
  // Around [2][2] only the row below holds ones, so the result is the sum of the kernel's third
  // row: 3 here and 15 for the Kirsch kernel above.
  EXPECT_EQ(out[2][2], 3);
}

TEST(SincKernels, GainsAndClamping) {
  TDoubleArray lp, lpClamped, lpHalf, hp, bs, bp;
  CalcSincLPKernel(51, 1, 0.1, lp);
  ASSERT_EQ(lp.size(), 51u);
  // The coefficients sum to 1, so a constant signal passes unchanged.
  EXPECT_NEAR(std::accumulate(lp.begin(), lp.end(), 0.0), 1, 1e-12);
  for (int i = 0; i < 25; ++i) EXPECT_NEAR(lp[i], lp[50 - i], 1e-12);
  EXPECT_LT(Gain(lp, 0.3), 0.01);
  // A cutoff above half the sampling rate is clamped to 0.5, so both calls must produce the same
  // coefficients.
  CalcSincLPKernel(21, 0, 0.7, lpClamped);
  CalcSincLPKernel(21, 0, 0.5, lpHalf);
  EXPECT_EQ(lpClamped, lpHalf);
  EXPECT_NEAR(std::accumulate(lpClamped.begin(), lpClamped.end(), 0.0), 1, 1e-12);
  CalcSincHPKernel(51, 2, 0.1, hp);
  EXPECT_NEAR(Gain(hp, 0), 0, 1e-12);
  EXPECT_NEAR(Gain(hp, 0.4), 1, 0.01);
  // The band limits are given here with the larger one first; the stopped band is still 0.1 to
  // 0.3, as the gain at 0.2 shows.
  CalcSincBSKernel(101, 2, 0.3, 0.1, bs);
  EXPECT_NEAR(Gain(bs, 0), 1, 0.01);
  EXPECT_LT(Gain(bs, 0.2), 0.01);
  EXPECT_NEAR(Gain(bs, 0.45), 1, 0.01);
  CalcSincBPKernel(101, 2, 0.1, 0.3, bp);
  EXPECT_NEAR(Gain(bp, 0.2), 1, 0.01);
  EXPECT_LT(Gain(bp, 0.02), 0.01);
}

TEST(MovingKernelfilter, FiltersTheRangeWithRepeatedEnds) {
  TVector src, dst, kernel;
  FillVector(src, 12, [](int i) { return i * i; });
  FillVector(kernel, 3, [](int) { return 1.0 / 3; });
  FillVector(dst, 12, [](int) { return -1.0; });
  MovingKernelfilter(&src, 8, 3, &dst, &kernel);  // reversed bounds are ordered
  // Results are stored from element 1 of the destination, wherever the range begins: element 1
  // belongs to src(3) = 9. Its missing left neighbour is replaced by 9 itself, not by src(2) = 4.
  EXPECT_NEAR(dst.GetVal(1), (9 + 9 + 16) / 3.0, 1e-12);
  EXPECT_NEAR(dst.GetVal(2), (9 + 16 + 25) / 3.0, 1e-12);
  EXPECT_NEAR(dst.GetVal(6), (49 + 64 + 64) / 3.0, 1e-12);
  // The range 3 to 8 gives six results, so element 7 keeps its old value.
  EXPECT_EQ(dst.GetVal(7), -1);
  TVector small;
  FillVector(small, 4, [](int i) { return i; });
  EXPECT_NO_THROW(MovingKernelfilter(&small, 1, 4, &dst, &kernel));
  // The range has to be longer than the kernel: four elements are enough for three coefficients,
  // three are not.
  EXPECT_THROW(MovingKernelfilter(&small, 2, 4, &dst, &kernel), EQKTMath2Error);
  EXPECT_THROW(MovingKernelfilter(nullptr, 1, 4, &dst, &kernel), EQKTMath2Error);
}

TEST(Derivatives, PolynomialsAreExact) {
  TVector src, dst;
  FillVector(src, 20, [](int i) { return 3.0 * i; });
  dst.Resize(20);
  FirstDeriv(&src, 1, 20, 5, &dst);
  // The loop includes both ends, where no full window of 5 points fits, so the end values have to
  // be exact as well.
  for (int i = 1; i <= 20; ++i) EXPECT_NEAR(dst.GetVal(i), 3, 1e-12) << i;
  FillVector(src, 30, [](int i) { return double(i) * i; });
  for (int L = 5; L <= 25; L += 2) {
    dst.Resize(30);
    SecondDeriv(&src, 1, 30, L, &dst);
    for (int i = 1; i <= 30; ++i) EXPECT_NEAR(dst.GetVal(i), 2, 1e-9) << L << " " << i;
  }
}

TEST(Derivatives, AgreeWithScipySavgol) {
  const QJsonValue ref = HypothesisRef("savgol");
  const TDoubleArray y = Doubles(ref["y"]);
  TVector src, dst;
  FillVector(src, static_cast<int>(y.size()), [&](int i) { return y[i - 1]; });
  for (const QJsonValue &row : ref["rows"].toArray()) {
    // The reference rows begin at the first point with a full window. For L = 5, m is 2 and d1[0]
    // is compared with element 3.
    const int L = row["L"].toInt(), m = L / 2;
    const TDoubleArray d1 = Doubles(row["d1"]), d2 = Doubles(row["d2"]);
    dst.Resize(src.NrOfElem());
    FirstDeriv(&src, 1, src.NrOfElem(), L, &dst);
    for (size_t i = 0; i < d1.size(); ++i)
      EXPECT_NEAR(dst.GetVal(int(i) + m + 1), d1[i], 1e-10) << L;
    SecondDeriv(&src, 1, src.NrOfElem(), L, &dst);
    for (size_t i = 0; i < d2.size(); ++i)
      EXPECT_NEAR(dst.GetVal(int(i) + m + 1), d2[i], 1e-10) << L;
  }
}

TEST(Derivatives, Refusals) {
  TVector src, dst;
  FillVector(src, 10, [](int i) { return i; });
  struct TCase {
    int first, last, L;
    const char *message;
  };
  // The first case has exactly as many elements as the polynomial length, 5, and is already
  // refused: the range has to be longer. The others try a length that is too short and one that is
  // even.
  for (const TCase &c : {TCase{1, 5, 5,
                               "FirstDeriv: specified range for calculation is smaller "
                               "than the length of the polynomial"},
                         TCase{1, 10, 3, "FirstDeriv: length of polynomial is out of range"},
                         TCase{1, 10, 6, "FirstDeriv: length of polynomial must be odd"}}) {
    try {
      FirstDeriv(&src, c.first, c.last, c.L, &dst);
      ADD_FAILURE() << c.message;
    } catch (const EQKTMath2Error &e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  try {
    SecondDeriv(&src, 1, 5, 5, &dst);
    ADD_FAILURE();
  } catch (const EQKTMath2Error &e) {
    EXPECT_STREQ(e.what(),
                 "SecondDeriv: specified range for smoothing is smaller than the length "
                 "of the polynomial");
  }
  EXPECT_THROW(SecondDeriv(&src, 1, 10, 5, nullptr), EQKTMath2Error);
  // The destination is not resized: writes beyond its end are dropped.
  TVector shortDst;
  shortDst.Resize(3);
  EXPECT_NO_THROW(FirstDeriv(&src, 1, 10, 5, &shortDst));
  EXPECT_EQ(shortDst.NrOfElem(), 3);
  // The source rises by 1 per element, so the slope is 1 at the last element that fits.
  EXPECT_NEAR(shortDst.GetVal(3), 1, 1e-12);
}

TEST(Generators, PeaksBasisFunctionAndSigmoid) {
  TDoubleArray signal(10, -1);
  // Each peak is given as position counted from 1, width and height, and adds height * exp(-((x -
  // position) / width)^2). The initial -1 is overwritten, not added to. At x = 5 the first peak
  // gives 5 * exp(-1) and the second exp(-9).
  EXPECT_EQ(CreateGaussianPeaks({{3, 2, 5}, {8, 1, 1}}, signal), 0);
  EXPECT_NEAR(signal[2], 5 + std::exp(-25.0), 1e-12);
  EXPECT_NEAR(signal[4], 5 * std::exp(-1.0) + std::exp(-9.0), 1e-12);
  TDoubleArray tiny(2, -1);
  EXPECT_EQ(CreateGaussianPeaks({{1, 1, 1}}, tiny), -2);
  EXPECT_EQ(CreateGaussianPeaks({}, signal), -1);
  TDouble2DArray grid(4, TDoubleArray(3, 0));
  EXPECT_EQ(CreateGaussianRBF(2, 3, 2, 10, grid), 0);
  EXPECT_EQ(grid[1][2], 10);
  // The centre (2, 3) also counts from 1 and is grid[1][2]. From there grid[0][0] is 1 and 2 steps
  // away, so the exponent is -(1 + 4) / 2^2.
  EXPECT_NEAR(grid[0][0], 10 * std::exp(-(1.0 + 4.0) / 4), 1e-12);
  TDouble2DArray line(1, TDoubleArray(3, 0));
  EXPECT_EQ(CreateGaussianRBF(1, 1, 1, 1, line), -2);
  EXPECT_EQ(CreateGaussianRBF(1, 1, 0, 1, grid), -1);
  TDoubleArray s(5);
  EXPECT_EQ(CreateSigmoidArray(s, 2, 1, 4, 3), 0);
  // At the midpoint x = 3 the curve is at half its height: 1 + 4 / 2 = 3. At x = 5 the slope 2
  // times the distance 2 gives the exponent -4.
  EXPECT_EQ(s[2], 3);
  EXPECT_NEAR(s[4], 1 + 4 / (1 + std::exp(-4.0)), 1e-12);
  TDoubleArray two(2);
  EXPECT_EQ(CreateSigmoidArray(two, 1, 0, 1, 0), -1);
}
