// The asymmetric Whittaker smoother: scipy references, block layout, weights and bad parameters.
#include "foundation/whittaker.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TDoubleArray ToArray(const QJsonArray &a) {
  TDoubleArray v;
  for (const QJsonValue &x : a) v.push_back(x.toDouble());
  return v;
}

// A repeatable test signal: a slow sine, a jitter between 0 and 1.0, and a peak of 4 at points 5,
// 102, 199 and so on.
TDoubleArray Signal(int n) {
  TDoubleArray y(n);
  for (int i = 0; i < n; ++i)
    y[i] = std::sin(i * 0.05) + ((i * 37) % 11) * 0.1 + (i % 97 == 5 ? 4.0 : 0.0);
  return y;
}

TEST(WhittakerSmooth, AgreesWithScipy) {
  QFile f((VareloTestData() + QStringLiteral("/whittaker.json")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QJsonArray cases = QJsonDocument::fromJson(f.readAll()).array();
  // Unreadable JSON would give an empty array and the loop would check nothing, so the count is
  // asserted first.
  ASSERT_EQ(cases.size(), 6);
  for (const QJsonValue &c : cases) {
    const QJsonObject o = c.toObject();
    SCOPED_TRACE(o[QStringLiteral("name")].toString().toStdString());
    const TDoubleArray y = ToArray(o[QStringLiteral("y")].toArray());
    const TDoubleArray expected = ToArray(o[QStringLiteral("z")].toArray());
    TDoubleArray z;
    ASSERT_TRUE(WhittakerSmooth(
        y, z, o[QStringLiteral("upper")].toBool(), o[QStringLiteral("p")].toDouble(),
        o[QStringLiteral("lambda")].toDouble(), o[QStringLiteral("iter")].toInt()));
    ASSERT_EQ(z.size(), expected.size());
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], expected[i], 1e-9) << "point " << i;
  }
}

// A straight line has no curvature for the penalty to act on, so even lambda 1e5 must return it
// unchanged.
TEST(WhittakerSmooth, StraightLineIsKept) {
  TDoubleArray y(50), z;
  for (int i = 0; i < 50; ++i) y[i] = 3 - 0.25 * i;
  for (double lambda : {0.0, 1.0, 1e5}) {
    ASSERT_TRUE(WhittakerSmoothBlock(y, z, false, 0.01, lambda, 1));
    for (int i = 0; i < 50; ++i) EXPECT_NEAR(z[i], y[i], 1e-9) << lambda;
  }
}

// With p = 0.5 points above and below the curve both weigh 0.5, so later passes change nothing.
// Halving all weights has the same solution as doubling lambda: 0.5 with 40 equals 1 with 80, the
// unit weights of a single pass.
TEST(WhittakerSmooth, HalfWeightsDoubleLambda) {
  const TDoubleArray y = Signal(120);
  TDoubleArray halfWeights, doubled;
  ASSERT_TRUE(WhittakerSmoothBlock(y, halfWeights, true, 0.5, 40, 3));
  ASSERT_TRUE(WhittakerSmoothBlock(y, doubled, true, 0.5, 80, 1));
  for (int i = 0; i < 120; ++i) EXPECT_NEAR(halfWeights[i], doubled[i], 1e-10);
}

// With p = 0.01 the curve is pulled to one side of the data, below it for false and above it for
// true. More than 270 of the 300 points must lie on the expected side.
TEST(WhittakerSmooth, LowerEnvelopeStaysBelowPeaks) {
  const TDoubleArray y = Signal(300);
  TDoubleArray plain, lower, upper;
  ASSERT_TRUE(WhittakerSmooth(y, plain, false, 0.01, 500, 1));
  ASSERT_TRUE(WhittakerSmooth(y, lower, false, 0.01, 500, 8));
  ASSERT_TRUE(WhittakerSmooth(y, upper, true, 0.01, 500, 8));
  int below = 0, above = 0;
  for (int i = 0; i < 300; ++i) {
    below += y[i] >= lower[i];
    above += y[i] <= upper[i];
    EXPECT_LT(lower[i], upper[i]);
  }
  EXPECT_GT(below, 270);
  EXPECT_GT(above, 270);
}

// Blocks of 1000 points start at 0, 200 and 400 (the last one to the end), blended over
// 250-348 and 450-548.
TEST(WhittakerSmooth, LongSignalGoesInBlendedBlocks) {
  const TDoubleArray y = Signal(1000);
  TDoubleArray z;
  ASSERT_TRUE(WhittakerSmooth(y, z, false, 0.05, 200, 3));
  TDoubleArray expected(1000), r;
  const int starts[] = {0, 200, 400};
  for (int start : starts) {
    // The first two blocks span 400 points, the last one 600.
    const int end = start == 400 ? 1000 : start + 400;
    ASSERT_TRUE(WhittakerSmoothBlock(TDoubleArray(y.begin() + start, y.begin() + end), r, false,
                                     0.05, 200, 3));
    for (int j = 0; j < end - start; ++j) {
      // The weight of the new block rises from 0 at j = 50 to 0.98 at j = 148. In the block at
      // 200, j = 100 is point 300 and takes half from each block. Below j = 50 the earlier block's
      // values stay, so the blocks must be handled in ascending order.
      const double t = (j - 50) / 100.0;
      if (start == 0 || j >= 149) {
        expected[start + j] = r[j];
      } else if (j >= 50) {
        expected[start + j] = (1 - t) * expected[start + j] + t * r[j];
      }
    }
  }
  // Compared without tolerance, so the blend above has to be computed in the same way as in the
  // smoother; a rearranged formula could differ in the last bit.
  EXPECT_EQ(z, expected);

  // At 600 points the signal still goes through as a single block.
  const TDoubleArray y600 = Signal(600);
  TDoubleArray whole, block;
  ASSERT_TRUE(WhittakerSmooth(y600, whole, false, 0.05, 200, 2));
  ASSERT_TRUE(WhittakerSmoothBlock(y600, block, false, 0.05, 200, 2));
  EXPECT_EQ(whole, block);
}

// Zero passes succeed and give zeros, replacing the four old values of z. Two points are too few
// to have any curvature and come back as they are.
TEST(WhittakerSmooth, ShortSignalsAndNoPasses) {
  TDoubleArray z{9, 9, 9, 9};
  ASSERT_TRUE(WhittakerSmooth(Signal(700), z, false, 0.1, 10, 0));
  EXPECT_EQ(z, TDoubleArray(700, 0.0));
  ASSERT_TRUE(WhittakerSmoothBlock({}, z, false, 0.1, 10, 2));
  EXPECT_TRUE(z.empty());
  ASSERT_TRUE(WhittakerSmoothBlock({1.5, -2}, z, false, 0.1, 10, 2));
  EXPECT_EQ(z, (TDoubleArray{1.5, -2}));
}

// The smoother takes p strictly between 0 and 1 and a finite lambda that is not negative. A
// refusal still sizes the output like the input and fills it with NaN.
TEST(WhittakerSmooth, BadParametersGiveNaN) {
  const TDoubleArray y = Signal(40);
  for (auto [p, lambda] : {std::pair{0.0, 1.0},
                           {1.0, 1.0},
                           {1.5, 1.0},
                           {NAN, 1.0},
                           {0.1, -1.0},
                           {0.1, double(NAN)},
                           {0.1, double(INFINITY)}}) {
    TDoubleArray z;
    EXPECT_FALSE(WhittakerSmooth(y, z, false, p, lambda, 2)) << p << " " << lambda;
    // all_of is true for an empty range, so the size has to be checked first.
    ASSERT_EQ(z.size(), 40u);
    EXPECT_TRUE(std::all_of(z.begin(), z.end(), [](double v) { return std::isnan(v); }));
  }
}

TEST(BandCholeskySolve, FactorAndRefusal) {
  // Row i holds the diagonal element and its two right neighbours, so a[i][k] is element (i, i +
  // k). The zeros at the end lie outside the matrix.
  const TBandMatrix a{{4, 2, 1}, {5, 1, 0.5}, {6, 2, 0}, {7, 0, 0}};
  TBandMatrix u;
  ASSERT_TRUE(BandCholeskySolve(a, u, 4));
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k <= 2 && i + k < 4; ++k) {
      const int j = i + k;
      double s = 0;
      // Multiplies the transposed factor by the factor. The sum starts at j - 2 because elements
      // further from the diagonal are not stored: for i = 1, j = 2 it is u[0][1] * u[0][2] +
      // u[1][0] * u[1][1], which must give 1.
      for (int m = std::max(0, j - 2); m <= i; ++m) s += u[m][i - m] * u[m][j - m];
      EXPECT_NEAR(s, a[i][k], 1e-12) << i << "," << j;
    }
  }
  // The matrix {1, 2; 2, 1} is not positive definite: its second pivot would be 1 - 2 * 2 = -3.
  EXPECT_FALSE(BandCholeskySolve({{1, 2, 0}, {1, 0, 0}}, u, 2));
}

}  // namespace
