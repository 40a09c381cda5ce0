// TMatrix distances and similarities between rows, and the distance matrix against
// scipy.spatial.distance.pdist.
#include "matrix/matrix.h"

#include "matrixfixture.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Pairs a distance mode with the array in the "distances" object of the fixture that it must
// reproduce. The name becomes the suffix of the test name.
struct TModeCase {
  const char *name;
  TDistMode mode;
  const char *reference;  // key of the fixture
};

class MatrixDistMat : public ::testing::TestWithParam<TModeCase> {};
}  // namespace

// Rows are counted from 1. Between rows 1 and 2 the differences are 3 and 4, hence 5, 7 and 25.
TEST(MatrixDistance, TwoRows) {
  TMatrix m;
  SetRows(m, {{0, 0}, {3, 4}, {1, 2}});
  EXPECT_EQ(m.DistanceOfObjects(dmEuclid, 1, 2), 5.0);
  EXPECT_EQ(m.DistanceOfObjects(dmManhattan, 1, 2), 7.0);
  EXPECT_EQ(m.DistanceOfObjects(dmEuclidSqr, 1, 2), 25.0);
  // x.y = 11, x.x = 25, y.y = 5
  EXPECT_DOUBLE_EQ(m.DistanceOfObjects(dmJaccard, 2, 3), 11.0 / 19);
  // Dice is 2 x.y / (x.x + y.y) = 22 / 30, and Jaccard above is x.y / (x.x + y.y - x.y) = 11 / 19.
  // Two rows of zeros would make both denominators 0, and the result is then 0.
  EXPECT_DOUBLE_EQ(m.DistanceOfObjects(dmDice, 2, 3), 22.0 / 30);
  EXPECT_EQ(m.DistanceOfObjects(dmJaccard, 1, 1), 0.0) << "rows of zeros";
  EXPECT_EQ(m.DistanceOfObjects(dmDice, 1, 1), 0.0) << "rows of zeros";
  EXPECT_EQ(m.DistanceOfObjects(dmEuclid, 2, 99), 5.0) << "a row outside reads as zeros";
  EXPECT_EQ(m.DistanceOfObjects(dmManhattan, 0, 3), 3.0);
  EXPECT_EQ(m.DistanceOfObjects(dmJaccard, -1, 7), 0.0);
}

TEST(MatrixDistance, UserDefinedMeasure) {
  TMatrix m;
  SetRows(m, {{1}, {2}, {4}});
  // Without a handler the user-defined measure gives 0.
  EXPECT_EQ(m.DistanceOfObjects(dmUserDef, 1, 2), 0.0);
  int calls = 0;
  m.OnCalcDistance = [&](QObject *sender, int r1, int r2, double &d) {
    EXPECT_EQ(sender, &m);
    ++calls;
    // The value encodes both row numbers in the order they were passed, so 301 means r1 = 3 and r2
    // = 1.
    d = 100 * r1 + r2;
  };
  EXPECT_EQ(m.DistanceOfObjects(dmUserDef, 3, 1), 301.0);
  TMatrix d;
  d.Resize(3, 3);
  calls = 0;
  ASSERT_EQ(m.CalcDistMat(dmUserDef, &d), 0);
  // Three rows have three pairs, and the handler is asked once for each, lower row first. The
  // value is mirrored, so 102 stands in both cells, and the diagonal is 0 without a call.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(d.Mat, (TDouble2DArray{{0, 102, 103}, {102, 0, 203}, {103, 203, 0}}));
}

// The matrix has 4 rows, so the result must be 4 x 4 beforehand, as CalcDistMat does not resize
// it. Wrong columns give -2, wrong rows -1 and a null pointer -3.
TEST(MatrixDistance, DistanceMatrixOfTheWrongSizeIsRefused) {
  TMatrix m, d;
  m.Resize(2, 4);
  d.Resize(3, 4);
  TEventLog log;
  log.Watch(d);
  EXPECT_EQ(m.CalcDistMat(dmEuclid, &d), -2);
  d.Resize(4, 3);
  // Drops what the Resize above logged, so that the last check sees only the refused calls after
  // it.
  log.events.clear();
  EXPECT_EQ(m.CalcDistMat(dmEuclid, &d), -1);
  EXPECT_EQ(m.CalcDistMat(dmEuclid, nullptr), -3);
  EXPECT_EQ(log.events, "");
}

TEST_P(MatrixDistMat, AgreesWithScipy) {
  const QJsonObject c = LinalgFixture()["distances"].toObject();
  TMatrix m, d;
  SetColumns(m, ColumnsOf(c["matrix"]));
  const int n = m.NrOfRows();
  d.Resize(n, n);
  // With -1 in each cell beforehand, a cell that CalcDistMat failed to write, on the diagonal too,
  // does not pass for a distance of 0.
  d.Fill(-1);
  ASSERT_EQ(m.CalcDistMat(GetParam().mode, &d), 0);
  const TDouble2DArray want = ColumnsOf(c[GetParam().reference]);
  ASSERT_EQ(static_cast<int>(want.size()), n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      EXPECT_NEAR(d.Mat[i][j], want[i][j], 1e-13 * std::max(1.0, std::fabs(want[i][j])))
          << "objects " << i + 1 << ", " << j + 1;
}

INSTANTIATE_TEST_SUITE_P(Modes, MatrixDistMat,
                         ::testing::Values(TModeCase{"Euclid", dmEuclid, "euclidean"},
                                           TModeCase{"Manhattan", dmManhattan, "cityblock"},
                                           TModeCase{"EuclidSqr", dmEuclidSqr, "sqeuclidean"},
                                           TModeCase{"Jaccard", dmJaccard, "jaccard"},
                                           TModeCase{"Dice", dmDice, "dice"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MatrixDistance, DistanceMatrixHoldsThePairMeasures) {
  // More rows than one block of partners, values of mixed sign and size.
  TMatrix m;
  m.Resize(7, 300);
  // The factor is 0.1, 1 or 10 depending on the column, so the sums mix terms of different size
  // and the result depends on the order of adding.
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < 300; ++r) m.Mat[c][r] = std::sin(0.7 * r + c) * std::pow(10.0, c % 3 - 1);
  for (TDistMode mode : {dmJaccard, dmManhattan, dmEuclid, dmEuclidSqr, dmDice}) {
    TMatrix d;
    d.Resize(300, 300);
    ASSERT_EQ(m.CalcDistMat(mode, &d), 0);
    TLargeDoubleArray condensed;
    m.CalcCondensedDist(mode, condensed);
    ASSERT_EQ(condensed.size(), 300u * 299 / 2);
    for (int i = 0; i < 300; ++i)
      for (int j = 0; j < 300; ++j) {
        // The diagonal is 0 by rule and not by formula: for Jaccard and Dice a row that is not all
        // zeros gives 1 with itself. Both halves are compared with the same pair value, which also
        // proves the symmetry.
        const double want =
            i == j ? 0 : m.DistanceOfObjects(mode, std::min(i, j) + 1, std::max(i, j) + 1);
        // Equality is exact, so CalcDistMat and CalcCondensedDist must round just as
        // DistanceOfObjects does. A faster summation in one of them alone can break this.
        ASSERT_EQ(d.Mat[i][j], want) << "mode " << mode << ", objects " << i + 1 << ", " << j + 1;
        // The condensed form holds each pair once, 300 * 299 / 2 = 44850 values, and
        // CondensedIndex takes indices from 0 with i < j.
        if (i < j) {
          ASSERT_EQ(condensed[CondensedIndex(300, i, j)], want);
        }
      }
  }
}
