// Row and column comb sorts of TMatrix blocks, with and without an exchange listener.
#include "matrix/matrixsort.h"
#include "matrix/matrix.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {
using TReport = std::tuple<int, int, int, int, int>;

// Without a listener the sort finds the order on the keys alone; both ways must agree.
class MatrixSort : public testing::TestWithParam<bool> {
 protected:
  std::vector<TReport> reports;
  // With a false parameter OnSortExchange stays unset, which selects the sort on the keys alone.
  void Listen(TMatrix &m) {
    if (GetParam())
      m.OnSortExchange = [this](QObject *, uint8_t w, int i, int j, int f, int l) {
        reports.emplace_back(w, i, j, f, l);
      };
  }
};
}  // namespace

TEST_P(MatrixSort, RowsByAColumnMoveEveryColumn) {
  TMatrix m;
  m.Resize(2, 3);
  m.Mat = {{3, 1, 2}, {30, 10, 20}};
  Listen(m);
  int changes = 0;
  m.OnChange = [&](QObject *) { ++changes; };
  // Mat is indexed by column, then row. The four zeros stand for the whole matrix and the key
  // column counts from 1: the keys 3, 1, 2 come out as 1, 2, 3 and carry 30, 10, 20 along.
  SortMatrixRows(m, 1, true, 0, 0, 0, 0);
  EXPECT_EQ(m.Mat, (TDouble2DArray{{1, 2, 3}, {10, 20, 30}}));
  EXPECT_EQ(changes, 1);
  if (GetParam()) {
    ASSERT_FALSE(reports.empty());
    for (const TReport &r : reports) {
      // A row sort reports 2 in w, a column sort 1; f and l are the first and last column moved.
      EXPECT_EQ(std::get<0>(r), 2);
      EXPECT_EQ(std::get<3>(r), 1);
      EXPECT_EQ(std::get<4>(r), 2);
    }
  }
  SortMatrixRows(m, 2, false, 0, 0, 0, 0);
  EXPECT_EQ(m.Mat, (TDouble2DArray{{3, 2, 1}, {30, 20, 10}}));
}

TEST_P(MatrixSort, KeyColumnOutsideTheBlockStaysAligned) {
  TMatrix m;
  m.Resize(3, 4);
  m.Mat = {{4, 3, 2, 1}, {40, 30, 20, 10}, {400, 300, 200, 100}};
  Listen(m);
  // The block is column 2, rows 2 to 4. Key column 1 lies outside it but its rows 2 to 4 move too,
  // or the keys would no longer belong to their cells. Row 1 and column 3 stay.
  SortMatrixRows(m, 1, true, 2, 2, 2, 4);
  EXPECT_EQ(m.Mat, (TDouble2DArray{{4, 1, 2, 3}, {40, 10, 20, 30}, {400, 300, 200, 100}}));
}

TEST_P(MatrixSort, OneRowBlockAndBadKeyDoNothing) {
  TMatrix m;
  m.Resize(2, 2);
  m.Mat = {{2, 1}, {4, 3}};
  Listen(m);
  int changes = 0;
  m.OnChange = [&](QObject *) { ++changes; };
  // Three calls without work: a block of row 2 alone, key column 3 of two, and key row 0.
  SortMatrixRows(m, 1, true, 0, 2, 0, 2);
  SortMatrixRows(m, 3, true, 0, 0, 0, 0);
  SortMatrixCols(m, 0, true, 0, 0, 0, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(m.Mat, (TDouble2DArray{{2, 1}, {4, 3}}));
}

TEST_P(MatrixSort, ColumnsByARow) {
  TMatrix m;
  m.Resize(3, 2);
  m.Mat = {{3, 30}, {1, 10}, {2, 20}};
  Listen(m);
  SortMatrixCols(m, 1, true, 0, 0, 0, 0);
  EXPECT_EQ(m.Mat, (TDouble2DArray{{1, 10}, {2, 20}, {3, 30}}));
  if (GetParam()) {
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(std::get<0>(reports[0]), 1);
  }
  // Only row 2 of the block moves, the key row outside it moves along.
  SortMatrixCols(m, 1, false, 0, 2, 0, 2);
  EXPECT_EQ(m.Mat, (TDouble2DArray{{3, 30}, {2, 20}, {1, 10}}));
}

INSTANTIATE_TEST_SUITE_P(Listener, MatrixSort, testing::Bool(),
                         [](const auto &info) { return info.param ? "Reported" : "Silent"; });
