// TMatrix members that sort with exchange events, search, difference and resample.
#include "matrix/matrix.h"

#include "foundation/random.h"
#include "matrixfixture.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
// One call of OnSortExchange. For what = 2 rows i and j were exchanged, for what = 1 columns.
// first and last bound the part of these lines that lies in the sorted block, and all numbers
// count from 1.
struct TExchange {
  int what, i, j, first, last;
  bool operator==(const TExchange &) const = default;
};

// Records the exchanges and moves a list of labels along, as the data table moves its names.
struct TExchangeLog {
  std::vector<TExchange> exchanges;
  std::vector<std::string> labels;

  // The handler keeps a pointer to this log, so the log must outlive any sorting of m. It replaces
  // a handler set before.
  void Watch(TMatrix &m) {
    m.OnSortExchange = [this](QObject *, uint8_t what, int i, int j, int first, int last) {
      exchanges.push_back({what, i, j, first, last});
      // Labels are optional. If given, there must be one for each line that can move, since i and
      // j index them directly.
      if (!labels.empty()) std::swap(labels[i - 1], labels[j - 1]);
    };
  }
};
}  // namespace

TEST(MatrixSort, SortRowsMovesWholeRowsAndReportsEachExchange) {
  TMatrix m;
  SetRows(m, {{3, 30, 300}, {1, 10, 100}, {2, 20, 200}, {1, 11, 111}});
  TExchangeLog log;
  log.labels = {"c", "a", "b", "a2"};
  log.Watch(m);
  TEventLog events;
  events.Watch(m);
  // Zeros as block limits stand for the whole matrix, so first and last are reported as 1 and 3.
  m.SortRows(1, true, 0, 0, 0, 0);
  // The whole sort logs a single C, however many exchanges it takes.
  EXPECT_EQ(events.events, "C");
  ASSERT_FALSE(log.exchanges.empty());
  for (const TExchange &e : log.exchanges) {
    EXPECT_EQ(e.what, 2);
    EXPECT_EQ(e.first, 1);
    EXPECT_EQ(e.last, 3);
    EXPECT_LT(e.i, e.j);
  }
  EXPECT_EQ(m.Mat[0], (TDoubleArray{1, 1, 2, 3}));
  for (int r = 1; r <= 4; ++r) {
    // The second column was built as ten times the key plus a digit, so floor(11 / 10) = 1 ties
    // each row to its key. The first letter of the label does the same for the names. Neither
    // check fixes the order of the two rows with key 1.
    EXPECT_EQ(std::floor(m.Elem(2, r) / 10), m.Elem(1, r)) << "row " << r << " stays together";
    EXPECT_EQ(log.labels[r - 1][0], "abc"[static_cast<int>(m.Elem(1, r)) - 1]);
  }
  m.SortRows(2, false, 0, 0, 0, 0);
  EXPECT_EQ(m.Mat[1], (TDoubleArray{30, 20, 11, 10}));
}

TEST(MatrixSort, SortKeyOutsideTheBlockMovesAlong) {
  TMatrix m;
  SetRows(m, {{3, 30, 9}, {1, 10, 8}, {2, 20, 7}});
  TExchangeLog log;
  log.Watch(m);
  // The limits are first column, first row, last column, last row. Key column 1 lies outside but
  // is rearranged with the block, while column 3 stays. The events still name only the block, 2 to
  // 2.
  m.SortRows(1, true, 2, 0, 2, 0);  // only column 2 is in the block
  EXPECT_EQ(m.Mat[0], (TDoubleArray{1, 2, 3}));
  EXPECT_EQ(m.Mat[1], (TDoubleArray{10, 20, 30}));
  EXPECT_EQ(m.Mat[2], (TDoubleArray{9, 8, 7})) << "outside the block";
  ASSERT_FALSE(log.exchanges.empty());
  for (const TExchange &e : log.exchanges) EXPECT_EQ(e, (TExchange{2, e.i, e.j, 2, 2}));
}

TEST(MatrixSort, SortColsByARow) {
  TMatrix m;
  SetRows(m, {{5, 30, 9, 1}, {1, 2, 3, 4}});
  TExchangeLog log;
  log.labels = {"p", "q", "r", "s"};
  log.Watch(m);
  m.SortCols(1, true, 0, 0, 0, 0);
  EXPECT_EQ(m.Mat, (TDouble2DArray{{1, 4}, {5, 1}, {9, 3}, {30, 2}}));
  EXPECT_EQ(log.labels, (std::vector<std::string>{"s", "p", "r", "q"}));
  for (const TExchange &e : log.exchanges) EXPECT_EQ(e, (TExchange{1, e.i, e.j, 1, 2}));
  // Columns 2 to 4 are sorted downwards by row 1, giving 30, 9, 5, while the column with 1 stays
  // in front.
  m.SortCols(1, false, 2, 2, 4, 2);  // key row 1 is outside the block of row 2
  EXPECT_EQ(m.Mat, (TDouble2DArray{{1, 4}, {30, 2}, {9, 3}, {5, 1}}));
}

// With one row or one column in the block there is nothing to exchange, and key column 5 does not
// exist in a matrix of two columns. In each case neither an event nor an exchange may be reported.
TEST(MatrixSort, ABlockOfOneLineIsLeftAlone) {
  TMatrix m;
  SetRows(m, {{3, 1}, {1, 2}});
  TExchangeLog log;
  log.Watch(m);
  TEventLog events;
  events.Watch(m);
  m.SortRows(1, true, 0, 2, 0, 2);
  m.SortCols(1, true, 2, 0, 2, 0);
  m.SortRows(5, true, 0, 0, 0, 0);
  EXPECT_EQ(events.events, "");
  EXPECT_TRUE(log.exchanges.empty());
}

TEST(MatrixSearch, FindNearestCell) {
  TMatrix m;
  SetRows(m, {{2, 3}, {9, 2}});
  int c, r;
  // Here the first two arguments bound the columns and the next two the rows, unlike the block
  // limits of the sort routines. Three cells are 0.5 away from 2.5, and the first in column order
  // wins.
  m.Find(0, 0, 0, 0, 2.5, c, r);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 1);
  m.Find(2, 2, 0, 0, 2.5, c, r);  // 3 and 2 are equally near: the first in column order
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 1);
  m.Find(0, 0, 0, 0, 100, c, r);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 2);
}

struct TSortedCase {
  const char *name;
  bool ascending;
  double value;
  int row;
};

class MatrixFindInSortedColumn : public ::testing::TestWithParam<TSortedCase> {};

TEST_P(MatrixFindInSortedColumn, NearestRow) {
  const TSortedCase &c = GetParam();
  TMatrix m;
  // Column 1 holds only zeros, so a search that ignored the column number would go wrong.
  SetColumns(m, {{0, 0, 0, 0}, c.ascending ? TDoubleArray{1, 3, 5, 7} : TDoubleArray{7, 5, 3, 1}});
  EXPECT_EQ(m.FindInSortedColumn(2, c.ascending, c.value), c.row);
}

// In 1, 3, 5, 7 the value 4 is equally far from rows 2 and 3, and row 3 is returned. The
// descending column 7, 5, 3, 1 also gives row 3, so a tie depends on the row number and not on the
// size of the cell. Values beyond either end give the end row.
INSTANTIATE_TEST_SUITE_P(Cases, MatrixFindInSortedColumn,
                         ::testing::Values(TSortedCase{"TieGoesToTheHigherRow", true, 4, 3},
                                           TSortedCase{"AboveTheEnd", true, 9, 4},
                                           TSortedCase{"Exact", true, 5, 3},
                                           TSortedCase{"BelowTheStart", true, -3, 1},
                                           TSortedCase{"ExactAtTheStart", true, 1, 1},
                                           TSortedCase{"Descending", false, 3.2, 3},
                                           TSortedCase{"DescendingTie", false, 4, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// values is the series expected afterwards. For a refused order it is the unchanged input.
struct TDiffCase {
  const char *name;
  int order;
  TApplyColRow mode;
  int result;
  TDoubleArray values;
};

class MatrixDiff : public ::testing::TestWithParam<TDiffCase> {};

TEST_P(MatrixDiff, DifferencesOfAnOrder) {
  const TDiffCase &c = GetParam();
  TMatrix m;
  SetColumns(m, {{1, 4, 9, 16}});
  // For the row mode the series is laid along a row and turned back after the call, so both modes
  // compare against column 1. The log is attached after the first turn and read before the second,
  // so it sees only Diff.
  if (c.mode == apRows) m.Transpose();
  TEventLog log;
  log.Watch(m);
  EXPECT_EQ(m.Diff(c.order, c.mode), c.result);
  EXPECT_EQ(log.events, c.result == 0 ? "CRCR" : "");
  if (c.mode == apRows) m.Transpose();
  EXPECT_EQ(m.Mat[0], c.values);
}

// Each order shortens the series by one: 1, 4, 9, 16 becomes 3, 5, 7, then 2, 2, then 0. Order 4
// would leave nothing and gives -2. Order 11 is also more than the rows allow but gives -1, so the
// range of the order is checked first.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixDiff,
    ::testing::Values(TDiffCase{"First", 1, apColumns, 0, {3, 5, 7}},
                      TDiffCase{"Second", 2, apColumns, 0, {2, 2}},
                      TDiffCase{"Third", 3, apColumns, 0, {0}},
                      TDiffCase{"AlongRows", 2, apRows, 0, {2, 2}},
                      TDiffCase{"OrderZero", 0, apColumns, -1, {1, 4, 9, 16}},
                      TDiffCase{"OrderEleven", 11, apColumns, -1, {1, 4, 9, 16}},
                      TDiffCase{"OrderOfAllRows", 4, apColumns, -2, {1, 4, 9, 16}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MatrixResample, AllColumnsInOrderAndTheRowsShuffled) {
  TMatrix src, m;
  src.Resize(3, 20);
  src.FillSerial(1, 1);
  // The index arrays need at least one element on entry, as an empty one is refused with -5. The
  // call resizes them to the selection.
  TIntArray cols(1), rows(1);
  SetRandSeed(8);
  TEventLog log;
  log.Watch(m);
  ASSERT_EQ(m.ResampleExtMat(&src, 100, 100, false, cols, rows), 0);
  EXPECT_EQ(cols, (TIntArray{1, 2, 3}));
  ASSERT_EQ(rows.size(), 20u);
  // Sorting a copy shows that each source row occurs exactly once, while rows keeps the shuffled
  // order needed below.
  TIntArray sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i + 1);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(m.Elem(c, r), src.Elem(c, rows[r - 1]));
  EXPECT_EQ(log.events.substr(0, 2), "CR");
  EXPECT_EQ(log.events.substr(log.events.size() - 2), "CR");
}

TEST(MatrixResample, BootstrapAndPartialSelections) {
  TMatrix src, m;
  src.Resize(10, 8);
  src.FillSerial(0, 1);
  TIntArray cols(1), rows(1);
  SetRandSeed(9);
  // 30 percent of 10 columns are 3 and 50 percent of 8 rows are 4. The bootstrap may draw a line
  // more than once, so the cells are checked only through the returned indices.
  ASSERT_EQ(m.ResampleExtMat(&src, 30, 50, true, cols, rows), 0);
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.NrOfRows(), 4);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(m.Elem(c, r), src.Elem(cols[c - 1], rows[r - 1]));
  TIntArray empty;
  EXPECT_EQ(m.ResampleExtMat(&src, 150, 50, false, cols, rows), -1);
  // With both percentages out of range the result is -2, the code for the rows, so they are
  // checked before the columns. One percent of 8 rows is less than a row and gets the same code.
  EXPECT_EQ(m.ResampleExtMat(&src, 150, 150, false, cols, rows), -2);
  EXPECT_EQ(m.ResampleExtMat(&src, 50, 1, false, cols, rows), -2);
  EXPECT_EQ(m.ResampleExtMat(&src, 50, 50, false, empty, rows), -5);
  EXPECT_EQ(m.ResampleExtMat(nullptr, 50, 50, false, cols, rows), -3);
  EXPECT_EQ(m.NrOfColumns(), 3);
}
