// TMatrix arithmetic: cell-wise and scalar operations, products, transposition and the threaded
// cross-product matrix Square.
#include "matrix/matrix.h"

#include "foundation/calcprogress.h"
#include "foundation/random.h"
#include "matrix/squaretiles.h"
#include "matrix/vector.h"
#include "matrixfixture.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {
// Checks matrix arithmetic against small hand-worked results and against slower routes to the same
// answer. Products are compared with explicit transposes. The threaded Square is held to its
// one-thread result, to the plain column path and to sums in long double. Where the order of
// summation is fixed, checksums of the cells demand equal bits; elsewhere a tolerance applies.
// Progress and abort travel through global variables, so tests that set them use the fixture that
// puts them back.
void ExpectCells(const TMatrix &m, const TDouble2DArray &want, double tol = 0) {
  // The wanted values are listed by column. Both sizes must match first, because the loops index
  // the matrix by the extents of the list.
  ASSERT_EQ(m.NrOfColumns(), static_cast<int>(want.size()));
  ASSERT_EQ(m.NrOfRows(), static_cast<int>(want[0].size()));
  for (size_t c = 0; c < want.size(); ++c)
    for (size_t r = 0; r < want[c].size(); ++r)
      EXPECT_NEAR(m.Mat[c][r], want[c][r], tol * std::max(1.0, std::fabs(want[c][r])))
          << "cell " << c + 1 << ", " << r + 1;
}

void FillRandom(TMatrix &m, int nc, int nr, uint64_t seed) {
  // Seeding on each call ties the cells to the seed alone, whichever tests ran before.
  SetRandSeed(seed);
  m.Resize(nc, nr);
  m.FillRandomUniform(-3, 5);
}

// Resets the global progress state that the tests change.
class MatrixSquare : public ::testing::Test {
 protected:
  void TearDown() override {
    // An abort flag left set would make a later Square return false at once.
    CalcAbort = false;
    OnCalcProgress = nullptr;
  }
};
}  // namespace

TEST(MatrixArith, CellwiseAndScalarOperations) {
  TMatrix a, b, big;
  SetRows(a, {{1, 2}, {3, 4}});
  SetRows(b, {{10, 20}, {30, 40}});
  big.Resize(3, 2);
  TEventLog log;
  log.Watch(a);
  EXPECT_FALSE(a.Add(nullptr));
  EXPECT_FALSE(a.Add(&big));
  EXPECT_FALSE(a.Subtract(&big));
  EXPECT_EQ(log.events, "");
  EXPECT_TRUE(a.Add(&b));
  // SetRows takes rows but the check takes columns, so the rows 11, 22 and 33, 44 appear here as
  // 11, 33 and 22, 44.
  ExpectCells(a, {{11, 33}, {22, 44}});
  EXPECT_TRUE(a.Subtract(&b));
  ExpectCells(a, {{1, 3}, {2, 4}});
  a.SMult(-2);
  a.SAdd(1);
  ExpectCells(a, {{-1, -5}, {-3, -7}});
  // One letter for each of the four operations that worked; the three refused calls left no trace.
  EXPECT_EQ(log.events, "CCCC");
}

TEST(MatrixArith, EMultResizesTheResult) {
  TMatrix a, b, res, other;
  SetRows(a, {{1, 2, 3}, {4, 5, 6}});
  SetRows(b, {{2, 2, 2}, {-1, 0, 1}});
  other.Resize(2, 3);
  EXPECT_FALSE(a.EMult(&other, &res));
  EXPECT_FALSE(a.EMult(&b, nullptr));
  TEventLog log;
  log.Watch(a);
  EXPECT_TRUE(a.EMult(&b, &res));
  ExpectCells(res, {{2, -4}, {4, 0}, {6, 6}});
  // The event comes from the left operand, although its cells do not change.
  EXPECT_EQ(log.events, "C");
}

TEST(MatrixArith, ProductsCheckSizesAndLeaveTheResultAloneOnRefusal) {
  TMatrix a, b, wrong, res;
  SetRows(a, {{1, 2}, {3, 4}, {5, 6}});       // 2 columns, 3 rows
  SetRows(b, {{1, 0, 2, -1}, {3, 1, 0, 2}});  // 4 columns, 2 rows
  wrong.Resize(4, 3);
  res.Fill(7);
  EXPECT_FALSE(a.Multiply(&wrong, &res));
  EXPECT_FALSE(a.Multiply(&b, nullptr));
  // The result may not be an operand, since writing it would destroy cells that are still to be
  // read.
  EXPECT_FALSE(a.Multiply(&b, &a));
  EXPECT_EQ(res.NrOfColumns(), 1);
  EXPECT_EQ(res.Elem(1, 1), 7.0);
  TEventLog log, resLog;
  log.Watch(a);
  resLog.Watch(res);
  ASSERT_TRUE(a.Multiply(&b, &res));
  // rows: (1*1+2*3, 1*0+2*1, 1*2+2*0, 1*-1+2*2), ...
  ExpectCells(res, {{7, 15, 23}, {2, 4, 6}, {2, 6, 10}, {3, 5, 7}});
  EXPECT_EQ(log.events, "C");
  // The resize fires CR, then each of the 4 x 3 cells written fires its own change.
  EXPECT_EQ(resLog.events, "CR" + std::string(12, 'C'));
}

TEST(MatrixArith, TransposedProductsAgreeWithExplicitTransposes) {
  TMatrix a, b, c, at, bt, want, got;
  FillRandom(a, 4, 6, 1);
  FillRandom(b, 4, 5, 2);
  FillRandom(c, 3, 6, 3);
  // MultiplyTransposed needs equal column counts (4 and 4) and TransposeAndMultiply equal row
  // counts (6 and 6). The two refusals at the end swap the partners to break these rules.
  ASSERT_TRUE(a.MultiplyTransposed(&b, &got));
  bt.Clone(&b);
  bt.Transpose();
  ASSERT_TRUE(a.Multiply(&bt, &want));
  ExpectCells(got, want.Mat, 1e-14);
  ASSERT_TRUE(a.TransposeAndMultiply(&c, &got));
  at.Clone(&a);
  at.Transpose();
  ASSERT_TRUE(at.Multiply(&c, &want));
  ExpectCells(got, want.Mat, 1e-14);
  EXPECT_FALSE(a.MultiplyTransposed(&c, &got));
  EXPECT_FALSE(a.TransposeAndMultiply(&b, &got));
}

TEST(MatrixArith, VectorProducts) {
  TMatrix a;
  SetRows(a, {{1, 2}, {3, 4}, {5, 6}});
  TVector x, y, res;
  SetValues(x, {1, -1});
  SetValues(y, {1, 0, 2});
  // The vector needs one value per column of a: the first row gives 1 - 2 = -1. The transposed
  // product needs one per row: 1 * 1 + 2 * 5 = 11.
  ASSERT_TRUE(a.Multiply(&x, &res));
  EXPECT_EQ(ValuesOf(res), (std::vector<double>{-1, -1, -1}));
  ASSERT_TRUE(a.TransposeAndMultiply(&y, &res));
  EXPECT_EQ(ValuesOf(res), (std::vector<double>{11, 14}));
  EXPECT_FALSE(a.Multiply(&y, &res));
  EXPECT_FALSE(a.TransposeAndMultiply(&x, &res));
  EXPECT_FALSE(a.Multiply(&x, &x));
}

TEST(MatrixArith, TransposeInPlace) {
  TMatrix a;
  SetRows(a, {{1, 2, 3}, {4, 5, 6}});
  TEventLog log;
  log.Watch(a);
  EXPECT_TRUE(a.Transpose());
  EXPECT_EQ(log.events, "CR");
  // The list looks like the input because it is read by column here: the former rows have become
  // columns.
  ExpectCells(a, {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(a.NrOfColumns(), 2);
  EXPECT_EQ(a.NrOfRows(), 3);
}

class MatrixSquareThreads : public MatrixSquare, public ::testing::WithParamInterface<int> {};

TEST_P(MatrixSquareThreads, SmallExampleWithNorm) {
  TMatrix a, res;
  SetRows(a, {{1, 3}, {2, 4}});
  TEventLog log;
  log.Watch(res);
  ASSERT_TRUE(a.Square(&res, 2, GetParam()));
  // The cells are products of columns divided by the norm: (1 + 4) / 2 = 2.5, (3 + 8) / 2 = 5.5
  // and (9 + 16) / 2 = 12.5.
  ExpectCells(res, {{2.5, 5.5}, {5.5, 12.5}});
  EXPECT_EQ(log.events, "CR");
}

// Within one range of rows and over several of them.
TEST_P(MatrixSquareThreads, EqualsTheSingleThreadedResultBitForBit) {
  for (const int rows : {211, 3000}) {
    TMatrix a, one, many;
    FillRandom(a, 37, rows, 4);
    ASSERT_TRUE(a.Square(&one, 3.5, 1));
    const double before = CalcProgressCount.load();
    ASSERT_TRUE(a.Square(&many, 3.5, GetParam()));
    // Progress grows by one per column, so 37 is expected for both row counts and for any number
    // of threads.
    EXPECT_EQ(CalcProgressCount.load() - before, 37.0) << rows;
    EXPECT_EQ(many.CRCofData(), one.CRCofData()) << rows;
  }
}

// 0 is taken as one thread.
INSTANTIATE_TEST_SUITE_P(NThreads, MatrixSquareThreads, ::testing::Values(1, 2, 7, 0),
                         [](const auto &info) {
                           std::string name("N");
                           // GoogleTest takes just letters, digits and underscores in these names,
                           // giving N7 for seven threads.
                           name += std::to_string(info.param);
                           return name;
                         });

TEST_F(MatrixSquare, AgreesWithNumpyAndTransposeAndMultiply) {
  const QJsonObject c = LinalgFixture()["stats"].toObject();
  TMatrix a, res, tm;
  SetColumns(a, ColumnsOf(c["matrix"]));
  ASSERT_TRUE(a.Square(&res, 3.0));
  ExpectCells(res, ColumnsOf(c["square"]), 1e-13);
  ASSERT_TRUE(a.Square(&res, 1.0));
  ASSERT_TRUE(a.TransposeAndMultiply(&a, &tm));
  // With norm 1 both routes must give the same bits, which also ties the summation order of
  // TransposeAndMultiply to that of Square.
  EXPECT_EQ(res.CRCofData(), tm.CRCofData());
  EXPECT_FALSE(a.Square(nullptr, 1.0));
  EXPECT_FALSE(a.Square(&a, 1.0));
}

// The column path, which processors without AVX2 take, in the order of the row ranges.
QString SquareByColumns(const TMatrix &a, double Norm) {
  TMatrix res;
  // The size must be set first, because the column function is handed the bare cell array.
  res.Resize(a.NrOfColumns(), a.NrOfColumns());
  for (int c = 0; c < a.NrOfColumns(); ++c)
    SquareColumnByRanges(a.Mat, a.NrOfRows(), Norm, c, res.Mat);
  return res.CRCofData();
}

// Column groups, partial tiles of the last columns, row blocks and ranges must sum as the column
// path does, on any number of threads.
TEST_F(MatrixSquare, EqualsTheColumnPathForEveryTileShape) {
  for (int cols : {1, 3, 4, 5, 8, 9, 16, 17, 23, 40}) {
    for (int rows : {1, 2, 255, 256, 257, 600, 1300}) {
      TMatrix a, res;
      // The seed differs from shape to shape, and the reference is computed once for the three
      // thread counts.
      FillRandom(a, cols, rows, cols * 1000 + rows);
      const QString want = SquareByColumns(a, 1.0);
      for (const int threads : {1, 3, 8}) {
        ASSERT_TRUE(a.Square(&res, 1.0, threads));
        EXPECT_EQ(res.CRCofData(), want)
            << cols << " columns, " << rows << " rows, " << threads << " threads";
      }
    }
  }
  // Many ranges, the last one partial, with a run of tiles split among threads.
  TMatrix a, res;
  FillRandom(a, 520, 2000, 7);
  ASSERT_TRUE(a.Square(&res, 1.0, 3));
  EXPECT_EQ(res.CRCofData(), SquareByColumns(a, 1.0));
}

// Whole blocks, every row in exactly one range, at most 64 ranges, and fewer for many columns.
TEST(MatrixSquareRanges, CoverTheRowsInWholeBlocks) {
  for (const int cols : {1, 200, 2000, 6000})
    for (const int rows : {1, 127, 128, 511, 513, 20000, 1000000}) {
      const TSquareRanges r = SquareRowRanges(rows, cols);
      EXPECT_EQ(r.Rows % SquareBlockRows, 0) << rows << " x " << cols;
      // Together with the next line this fixes the count: the ranges reach the last row, and one
      // fewer would not. With 128 rows per range, 129 rows need exactly two. The 64-bit products
      // keep large values from overflowing.
      EXPECT_GE(int64_t(r.Rows) * r.Count, rows) << rows << " x " << cols;
      EXPECT_LT(int64_t(r.Rows) * (r.Count - 1), rows) << rows << " x " << cols;
      EXPECT_LE(r.Count, cols >= 6000 ? 1 : 64) << rows << " x " << cols;
    }
}

// Against sums in long double: |error| <= n u sum |x y| per element, terms of both signs spread
// over eight decades.
TEST_F(MatrixSquare, StaysWithinTheRoundingBound) {
  const int cols = 19, rows = 1300;
  TMatrix a, res;
  a.Resize(cols, rows);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r)
      a.Mat[c][r] = std::sin(0.37 * r + 0.011 * c * c) * std::pow(10.0, (r * 7 + c) % 9 - 4);
  ASSERT_TRUE(a.Square(&res, 1.0, 4));
  // The unit roundoff of double, 2^-53. With 1300 rows the permitted error is about 1.4e-13 of the
  // summed magnitudes, so cancellation between the signs does not tighten the bound.
  const double u = std::ldexp(1.0, -53);
  for (int i = 0; i < cols; ++i)
    for (int k = 0; k < cols; ++k) {
      long double exact = 0, magnitude = 0;
      for (int r = 0; r < rows; ++r) {
        exact += static_cast<long double>(a.Mat[i][r]) * a.Mat[k][r];
        magnitude += std::fabs(static_cast<long double>(a.Mat[i][r]) * a.Mat[k][r]);
      }
      EXPECT_LE(std::fabs(static_cast<double>(res.Mat[i][k] - exact)),
                static_cast<double>(rows * u * magnitude))
          << i << ", " << k;
    }
}

TEST_F(MatrixSquare, AbortBeforeTheCallComputesNothing) {
  TMatrix a, res;
  FillRandom(a, 5, 8, 5);
  CalcAbort = true;
  const double before = CalcProgressCount.load();
  EXPECT_FALSE(a.Square(&res, 1, 1));
  // The threaded route must see the flag before a worker finishes a column, or the counter would
  // move.
  EXPECT_FALSE(a.Square(&res, 1, 3));
  EXPECT_EQ(CalcProgressCount.load(), before);
}

TEST_F(MatrixSquare, AbortFromTheProgressHookJoinsEveryWorker) {
  TMatrix a, res;
  FillRandom(a, 600, 400, 6);
  std::thread::id hookThread;
  OnCalcProgress = [&](double) {
    // The hook must run on the calling thread, which is checked after the call. Its first run sets
    // the abort.
    hookThread = std::this_thread::get_id();
    CalcAbort = true;
  };
  const double before = CalcProgressCount.load();
  EXPECT_FALSE(a.Square(&res, 1, 4));
  EXPECT_EQ(hookThread, std::this_thread::get_id());
  const double done = CalcProgressCount.load() - before;
  EXPECT_LE(done, 600.0);
  // The counter is read a second time: a worker still running after Square returned could have
  // moved it.
  EXPECT_EQ(CalcProgressCount.load() - before, done);
  // Every worker has ended: a full run afterwards adds its own one per column and no more.
  OnCalcProgress = nullptr;
  // Without this the second run would stop at once, as in the test above.
  CalcAbort = false;
  const double again = CalcProgressCount.load();
  EXPECT_TRUE(a.Square(&res, 1, 4));
  EXPECT_EQ(CalcProgressCount.load() - again, 600.0);
}
